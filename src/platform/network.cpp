#include "platform/network.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <map>
#include <utility>
#include <algorithm>

#include "platform/log.h"

namespace {

enum ConnState : int { Connecting = 0, Established = 1, Lost = 2 };

struct Connection {
    int fd = -1;        // the socket (real network)
    int link = -1;      // the fake link (fake network)
    ConnState state = Connecting;
    std::deque<uint8_t> in;
    std::vector<uint8_t> out;
    uint8_t ip[4] = {};
};

std::map<int, Connection> g_connections;
int g_nextHandle = 1;
std::deque<int> g_accepted;
std::deque<int> g_lost;
int g_listenFd = -1;
int g_listenPort = -1;
bool g_fake = false;

// ---- The fake network's records ----
struct FakeHost {
    uint8_t ip[4];
    int port;
    int acceptFrames;
};
struct FakePiece {
    int frames;
    std::vector<uint8_t> bytes;
};
struct FakeLink {
    int handle = -1;           // the game's handle
    int connectFrames = 0;     // frames until a connect is accepted; -1 never
    std::deque<FakePiece> toGame;
    std::vector<uint8_t> fromGame;
    bool closedByPeer = false;
    bool vanished = false;
    bool closedByGame = false;
};
std::vector<FakeHost> g_fakeHosts;
std::vector<FakeLink> g_fakeLinks;
int g_newestFakePeer = -1;

void MarkLost(int handle, Connection& c) {
    if (c.state == Lost) return;
    c.state = Lost;
    if (c.fd >= 0) {
        close(c.fd);
        c.fd = -1;
    }
    c.out.clear();
    g_lost.push_back(handle);
}

int AddConnection(Connection c) {
    const int handle = g_nextHandle++;
    g_connections.emplace(handle, std::move(c));
    return handle;
}

void SetKeepAlive(int fd) {
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    int idle = 30, interval = 10, count = 3;
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

void FlushOut(int handle, Connection& c) {
    while (!c.out.empty() && c.fd >= 0) {
        const ssize_t n = send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            c.out.erase(c.out.begin(), c.out.begin() + n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
        MarkLost(handle, c);
        return;
    }
}

void PumpReal() {
    if (g_listenFd >= 0) {
        for (;;) {
            sockaddr_in addr{};
            socklen_t len = sizeof addr;
            const int fd = accept4(g_listenFd, reinterpret_cast<sockaddr*>(&addr), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) break;
            SetKeepAlive(fd);
            Connection c;
            c.fd = fd;
            c.state = Established;
            std::memcpy(c.ip, &addr.sin_addr.s_addr, 4);
            g_accepted.push_back(AddConnection(std::move(c)));
        }
    }
    for (auto& [handle, c] : g_connections) {
        if (c.fd < 0) continue;
        if (c.state == Connecting) {
            pollfd p{c.fd, POLLOUT, 0};
            if (poll(&p, 1, 0) <= 0) continue;
            int error = 0;
            socklen_t len = sizeof error;
            getsockopt(c.fd, SOL_SOCKET, SO_ERROR, &error, &len);
            if (error != 0 || (p.revents & (POLLERR | POLLHUP))) {
                MarkLost(handle, c);
                continue;
            }
            c.state = Established;
        }
        uint8_t buffer[4096];
        for (;;) {
            const ssize_t n = recv(c.fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0) {
                c.in.insert(c.in.end(), buffer, buffer + n);
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
            MarkLost(handle, c);  // closed by the peer (0) or failed
            break;
        }
        FlushOut(handle, c);
    }
}

void PumpFake() {
    for (size_t id = 0; id < g_fakeLinks.size(); ++id) {
        FakeLink& link = g_fakeLinks[id];
        auto it = g_connections.find(link.handle);
        if (it == g_connections.end()) continue;
        Connection& c = it->second;
        if (c.state == Connecting) {
            if (link.connectFrames != 0) continue;
            c.state = Established;
        }
        if (c.state != Established) continue;
        while (!link.vanished && !link.toGame.empty() && link.toGame.front().frames <= 0) {
            const auto& bytes = link.toGame.front().bytes;
            c.in.insert(c.in.end(), bytes.begin(), bytes.end());
            link.toGame.pop_front();
        }
        if (!link.vanished) {
            link.fromGame.insert(link.fromGame.end(), c.out.begin(), c.out.end());
        }
        c.out.clear();
        if (link.closedByPeer && link.toGame.empty()) MarkLost(link.handle, c);
    }
}

void Pump() {
    if (g_fake)
        PumpFake();
    else
        PumpReal();
}

Connection* Find(int handle) {
    auto it = g_connections.find(handle);
    return it == g_connections.end() ? nullptr : &it->second;
}

}  // namespace

int ConnectNetWork(const uint8_t ip[4], int port) {
    if (port <= 0 || port > 65535) return -1;
    Connection c;
    std::memcpy(c.ip, ip, 4);
    if (g_fake) {
        FakeLink link;
        link.connectFrames = -1;
        for (const FakeHost& host : g_fakeHosts)
            if (std::memcmp(host.ip, ip, 4) == 0 && host.port == port) link.connectFrames = host.acceptFrames;
        const int handle = AddConnection(std::move(c));
        link.handle = handle;
        g_fakeLinks.push_back(std::move(link));
        g_connections[handle].link = int(g_fakeLinks.size() - 1);
        g_newestFakePeer = int(g_fakeLinks.size() - 1);
        return handle;
    }
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    SetKeepAlive(fd);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    std::memcpy(&addr.sin_addr.s_addr, ip, 4);
    const int r = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    c.fd = fd;
    if (r == 0)
        c.state = Established;
    else if (errno != EINPROGRESS) {
        const int handle = AddConnection(std::move(c));
        MarkLost(handle, g_connections[handle]);
        return handle;
    }
    return AddConnection(std::move(c));
}

int PreparePortListenNetWork(int port) {
    StopListenNetWork();
    if (port <= 0 || port > 65535) return -1;
    if (g_fake) {
        g_listenPort = port;
        return 0;
    }
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 8) != 0) {
        LogPrintf("Port %d can't be listened on: %s\n", port, std::strerror(errno));
        close(fd);
        return -1;
    }
    g_listenFd = fd;
    g_listenPort = port;
    return 0;
}

int StopListenNetWork() {
    if (g_listenFd >= 0) close(g_listenFd);
    g_listenFd = -1;
    g_listenPort = -1;
    return 0;
}

int GetNewAcceptNetWork() {
    Pump();
    while (!g_accepted.empty()) {
        const int handle = g_accepted.front();
        g_accepted.pop_front();
        if (Find(handle)) return handle;
    }
    return -1;
}

int GetLostNetWork() {
    Pump();
    while (!g_lost.empty()) {
        const int handle = g_lost.front();
        g_lost.pop_front();
        if (Find(handle)) return handle;
    }
    return -1;
}

int GetNetWorkAcceptState(int handle) {
    Pump();
    const Connection* c = Find(handle);
    if (!c) return -1;
    return c->state == Established ? 1 : 0;
}

int GetNetWorkDataLength(int handle) {
    Pump();
    const Connection* c = Find(handle);
    return c ? int(c->in.size()) : -1;
}

int NetWorkRecv(int handle, void* buffer, int length) {
    Connection* c = Find(handle);
    if (!c || length < 0 || size_t(length) > c->in.size()) return -1;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    std::copy(c->in.begin(), c->in.begin() + length, out);
    c->in.erase(c->in.begin(), c->in.begin() + length);
    return 0;
}

int NetWorkSend(int handle, const void* buffer, int length) {
    Connection* c = Find(handle);
    if (!c || c->state == Lost || length < 0) return -1;
    const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
    c->out.insert(c->out.end(), bytes, bytes + length);
    Pump();
    return 0;
}

int CloseNetWork(int handle) {
    auto it = g_connections.find(handle);
    if (it == g_connections.end()) return -1;
    Connection& c = it->second;
    if (c.fd >= 0) {
        if (c.state == Established) FlushOut(handle, c);
        if (c.fd >= 0) close(c.fd);
    }
    if (c.link >= 0 && size_t(c.link) < g_fakeLinks.size()) {
        FakeLink& link = g_fakeLinks[size_t(c.link)];
        if (c.state == Established && !link.vanished)
            link.fromGame.insert(link.fromGame.end(), c.out.begin(), c.out.end());
        link.closedByGame = true;
        link.handle = -1;
    }
    g_connections.erase(it);
    return 0;
}

int GetNetWorkIP(int handle, uint8_t ip[4]) {
    const Connection* c = Find(handle);
    if (!c) return -1;
    std::memcpy(ip, c->ip, 4);
    return 0;
}

void ResetNetwork() {
    while (!g_connections.empty()) CloseNetWork(g_connections.begin()->first);
    StopListenNetWork();
    g_accepted.clear();
    g_lost.clear();
}

// ---- The fake network ----------------------------------------------------------------

void UseFakeNetwork(bool on) {
    ResetNetwork();
    g_fake = on;
    g_fakeHosts.clear();
    g_fakeLinks.clear();
    g_newestFakePeer = -1;
}

void AdvanceFakeNetwork() {
    for (FakeLink& link : g_fakeLinks) {
        if (link.connectFrames > 0) --link.connectFrames;
        for (FakePiece& piece : link.toGame)
            if (piece.frames > 0) --piece.frames;
    }
    Pump();
}

void AddFakeNetHost(const uint8_t ip[4], int port, int acceptFrames) {
    FakeHost host{};
    std::memcpy(host.ip, ip, 4);
    host.port = port;
    host.acceptFrames = acceptFrames < 0 ? 0 : acceptFrames;
    g_fakeHosts.push_back(host);
}

int TakeFakeNetPeer() { return g_newestFakePeer; }

int FakeNetDial(const uint8_t ip[4], int port) {
    if (!g_fake || g_listenPort < 0 || port != g_listenPort) return -1;
    Connection c;
    std::memcpy(c.ip, ip, 4);
    c.state = Established;
    c.link = int(g_fakeLinks.size());
    const int handle = AddConnection(std::move(c));
    FakeLink link;
    link.handle = handle;
    g_fakeLinks.push_back(std::move(link));
    g_accepted.push_back(handle);
    return int(g_fakeLinks.size() - 1);
}

void FakeNetPeerSend(int peer, const void* data, int length, int delayFrames) {
    if (peer < 0 || size_t(peer) >= g_fakeLinks.size() || length <= 0) return;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    g_fakeLinks[size_t(peer)].toGame.push_back({delayFrames, std::vector<uint8_t>(bytes, bytes + length)});
}

std::vector<uint8_t> FakeNetPeerTake(int peer) {
    if (peer < 0 || size_t(peer) >= g_fakeLinks.size()) return {};
    Pump();
    return std::exchange(g_fakeLinks[size_t(peer)].fromGame, {});
}

void FakeNetPeerClose(int peer) {
    if (peer >= 0 && size_t(peer) < g_fakeLinks.size()) g_fakeLinks[size_t(peer)].closedByPeer = true;
}

void FakeNetPeerVanish(int peer) {
    if (peer >= 0 && size_t(peer) < g_fakeLinks.size()) g_fakeLinks[size_t(peer)].vanished = true;
}

bool FakeNetPeerClosedByGame(int peer) {
    return peer >= 0 && size_t(peer) < g_fakeLinks.size() && g_fakeLinks[size_t(peer)].closedByGame;
}

int FakeNetOpenLinkCount() {
    int n = 0;
    for (const FakeLink& link : g_fakeLinks) n += link.closedByGame ? 0 : 1;
    return n;
}

int PickFreeTcpPort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t length = sizeof addr;
    int port = -1;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0)
        port = ntohs(addr.sin_port);
    close(fd);
    return port;
}
