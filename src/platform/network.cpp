/*
 * Keeps TCP connections in a map from handle to connection, each with a buffer of received bytes
 * and one of bytes to send. Pump moves data between sockets and buffers and queues the handles of
 * accepted and lost connections; most queries call it first and then read only the buffers and
 * queues. A lost connection stays in the map until CloseNetWork, so its error and remaining bytes
 * can still be read. With a transport set, Pump, connecting, listening and closing go through it
 * instead, sharing the same map and queues.
 */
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
#include "platform/network_internal.h"

namespace {

using Connection = NetConnection;

std::map<int, Connection> g_connections;
int g_nextHandle = 1;
// This queue and g_lost may name handles that were closed meanwhile; the functions that take from
// them skip those.
std::deque<int> g_accepted;
std::deque<int> g_lost;
int g_listenFd = -1;
int g_listenPort = -1;
const NetTransport* g_transport = nullptr;  // nullptr: the sockets

// `error`: the system's reason (errno), 0 when the peer closed the link.
void MarkLost(int handle, Connection& c, int error) {
    if (c.state == NetLost) return;
    c.state = NetLost;
    c.error = error;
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
    // Probing starts after 30 idle seconds; three unanswered probes 10 seconds apart end the link,
    // about 60 seconds in all.
    int idle = 30, interval = 10, count = 3;
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
    // Turns off the delay that gathers small writes, so short messages leave at once.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

void FlushOut(int handle, Connection& c) {
    while (!c.out.empty() && c.fd >= 0) {
        // MSG_NOSIGNAL turns a write to a closed link into an EPIPE error instead of a SIGPIPE
        // that would end the program.
        const ssize_t n = send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            // The socket may take only part: of 10000 bytes it might accept 4096, and the loop
            // then offers the other 5904.
            c.out.erase(c.out.begin(), c.out.begin() + n);
            continue;
        }
        // The socket is full or the call was interrupted; the rest stays queued for the next pump.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
        MarkLost(handle, c, n < 0 ? errno : EPIPE);
        return;
    }
}

void PumpReal() {
    if (g_listenFd >= 0) {
        for (;;) {
            sockaddr_in addr{};
            socklen_t len = sizeof addr;
            const int fd = accept4(g_listenFd, reinterpret_cast<sockaddr*>(&addr), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
            // With nobody waiting, the non-blocking listener fails at once, which ends the loop.
            if (fd < 0) break;
            SetKeepAlive(fd);
            Connection c;
            c.fd = fd;
            c.state = NetEstablished;
            std::memcpy(c.ip, &addr.sin_addr.s_addr, 4);
            g_accepted.push_back(AddConnection(std::move(c)));
        }
    }
    // Connections accepted above are already in the map, so their first bytes are read in this
    // same pass. MarkLost doesn't erase entries, which keeps the iteration valid.
    for (auto& [handle, c] : g_connections) {
        if (c.fd < 0) continue;
        if (c.state == NetConnecting) {
            pollfd p{c.fd, POLLOUT, 0};
            // Not writable yet means that the handshake is still running; bytes queued meanwhile
            // wait in `out`.
            if (poll(&p, 1, 0) <= 0) continue;
            int error = 0;
            socklen_t len = sizeof error;
            // A finished non-blocking connect reports its outcome through SO_ERROR: 0 for success,
            // otherwise the reason.
            getsockopt(c.fd, SOL_SOCKET, SO_ERROR, &error, &len);
            if (error != 0 || (p.revents & (POLLERR | POLLHUP))) {
                MarkLost(handle, c, error != 0 ? error : ECONNREFUSED);
                continue;
            }
            c.state = NetEstablished;
        }
        uint8_t buffer[4096];
        for (;;) {
            const ssize_t n = recv(c.fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0) {
                c.in.insert(c.in.end(), buffer, buffer + n);
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
            MarkLost(handle, c, n < 0 ? errno : 0);  // closed by the peer (0) or failed
            break;
        }
        // After a loss above, the descriptor is -1 and this does nothing.
        FlushOut(handle, c);
    }
}

void Pump() {
    if (g_transport)
        g_transport->pump();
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
    if (g_transport) return g_transport->connect(ip, port);
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    SetKeepAlive(fd);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    // The address bytes come first byte first, which is already network order, so only the port
    // needs htons.
    std::memcpy(&addr.sin_addr.s_addr, ip, 4);
    const int r = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    c.fd = fd;
    if (r == 0)
        c.state = NetEstablished;
    else if (errno != EINPROGRESS) {
        // Saved at once, since later calls may overwrite errno. An immediate failure still yields
        // a handle, already marked lost, so the caller learns of it through GetLostNetWork and
        // GetNetWorkError like any later failure.
        const int error = errno;
        const int handle = AddConnection(std::move(c));
        MarkLost(handle, g_connections[handle], error);
        return handle;
    }
    return AddConnection(std::move(c));
}

int PreparePortListenNetWork(int port) {
    // Comes before the port check, so a call that fails leaves nothing listening.
    StopListenNetWork();
    if (port <= 0 || port > 65535) return -1;
    if (g_transport) {
        if (g_transport->listen(port) != 0) return -1;
        g_listenPort = port;
        return 0;
    }
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int on = 1;
    // Lets the port be taken again while old connections on it are still in TIME_WAIT.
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
    return c->state == NetEstablished ? 1 : 0;
}

int GetNetWorkError(int handle) {
    Pump();
    const Connection* c = Find(handle);
    return c && c->state == NetLost ? c->error : 0;
}

int GetNetWorkDataLength(int handle) {
    Pump();
    const Connection* c = Find(handle);
    return c ? int(c->in.size()) : -1;
}

// Does not pump, so it works on the same bytes that the last GetNetWorkDataLength counted. It is
// all or nothing: asking for 10 when 8 wait returns -1 and leaves the 8.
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
    if (!c || c->state == NetLost || length < 0) return -1;
    const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
    c->out.insert(c->out.end(), bytes, bytes + length);
    Pump();
    // 0 means that the bytes were queued, not that they arrived; the pump just above may even have
    // found the link lost.
    return 0;
}

int CloseNetWork(int handle) {
    auto it = g_connections.find(handle);
    if (it == g_connections.end()) return -1;
    Connection& c = it->second;
    if (c.fd >= 0) {
        if (c.state == NetEstablished) FlushOut(handle, c);
        // Checked again because FlushOut may have lost the link and closed the descriptor itself.
        if (c.fd >= 0) close(c.fd);
    }
    if (g_transport) g_transport->close(handle, c);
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
    // Cleared after the closing loop, because a failed last flush can still add handles to g_lost.
    g_accepted.clear();
    g_lost.clear();
}

void SetNetTransport(const NetTransport* transport) {
    // Runs while the old transport is still set, so that it receives the close calls for its own
    // connections.
    ResetNetwork();
    g_transport = transport;
}

NetConnection* FindNetConnection(int handle) { return Find(handle); }

int AddNetConnection(NetConnection connection) { return AddConnection(std::move(connection)); }

void MarkNetConnectionLost(int handle) {
    if (Connection* c = Find(handle)) MarkLost(handle, *c, 0);
}

// For a transport: the handle should come from AddNetConnection, as GetNewAcceptNetWork drops
// handles it can't find.
void QueueNetAccepted(int handle) { g_accepted.push_back(handle); }

int NetListenPort() { return g_listenPort; }

int PickFreeTcpPort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t length = sizeof addr;
    int port = -1;
    // The port in `addr` is 0, which asks the system to choose; getsockname then reads the choice
    // back. The socket is closed before returning, so the caller can bind the port.
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0)
        port = ntohs(addr.sin_port);
    close(fd);
    return port;
}
