/*
 * Accepts players, checks their answer to a challenge, pairs them and passes bytes between the
 * two, all from one poll loop over nonblocking sockets. Turn polls, accepts, then steps each
 * polled client: write, read, and Serve, which acts on the client's state. A client goes from
 * Greeted to Waiting or straight to Relaying, and to Closing once its partner has gone. Bytes
 * travel from one client's `in` to the other's `out`; partners know each other by descriptor and
 * look each other up in `clients`. Closing sets the descriptor to -1, and the entry itself goes at
 * the end of the turn.
 */
#include "match_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "battle_net/battle_records.h"
#include "battle_net/network_session.h"

namespace match_server {
namespace {

// Holds for `in` and `out` separately, so a pair has up to four such queues, 256 KiB together.
constexpr size_t kBufferLimit = 64 * 1024;
constexpr int64_t kReplyLimitMs = 30 * 1000;
constexpr int64_t kPartnerLimitMs = 30 * 60 * 1000;
constexpr int64_t kRelayIdleLimitMs = 10 * 60 * 1000;
constexpr int64_t kFlushLimitMs = 10 * 1000;
constexpr int64_t kRecentMs = 20 * 60 * 1000;
constexpr int64_t kHourMs = 60 * 60 * 1000;

// Deadlines and arrival times are compared with each other only, so the monotonic clock serves:
// setting the system's date can't expire a client or keep it alive.
int64_t NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

uint32_t RandomWord() {
    uint32_t value = 0;
    while (getrandom(&value, sizeof value, 0) != sizeof value)
        if (errno != EINTR) return uint32_t(NowMs()) * 2654435761u;
    return value;
}

// Only 1 against 2 clashes, in either order. 0 agrees with everything, and equal preferences
// agree.
bool RecordingAgrees(uint8_t a, uint8_t b) { return !((a == 1 && b == 2) || (a == 2 && b == 1)); }

}  // namespace

Server::~Server() {
    for (auto& [fd, c] : clients)
        if (c->fd >= 0) close(c->fd);
    if (listenFd >= 0) close(listenFd);
}

void Server::Log(const char* format, ...) {
    if (quiet) return;
    va_list args;
    va_start(args, format);
    std::fprintf(stderr, "match-server: ");
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
}

// On failure the socket stays in `listenFd` for the destructor to close, so errno still tells the
// caller what failed.
int Server::Listen(uint32_t address, int port) {
    listenFd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listenFd < 0) return -1;
    int on = 1;
    // Lets a restarted server bind its port while connections of the previous run linger in
    // TIME_WAIT.
    setsockopt(listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(address);
    socklen_t length = sizeof addr;
    if (bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listenFd, 64) != 0 ||
        getsockname(listenFd, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
        return -1;
    // getsockname has overwritten `addr` with the bound address, so a request for port 0 answers
    // the port the system picked.
    return ntohs(addr.sin_port);
}

Client* Server::Find(int fd) {
    auto it = clients.find(fd);
    return it == clients.end() ? nullptr : it->second.get();
}

size_t Server::FromAddress(const std::string& address, bool waitingOnly) const {
    size_t n = 0;
    for (const auto& [fd, c] : clients)
        n += c->fd >= 0 && c->address == address && (!waitingOnly || c->state == State::Waiting);
    return n;
}

// Leaves the client in the map, since callers may be looping over it or still hold `c`; after a
// call that can close, check `fd` before going on. The partner's link is cut because the system
// may soon give this descriptor number to a stranger.
void Server::Close(Client& c, const char* why) {
    Log("client %d (%s) closed: %s", c.id, c.address.c_str(), why);
    if (Client* p = Find(c.partner)) {
        p->partner = -1;
        // The partner gets what was already sent to it, then is closed.
        p->state = State::Closing;
        p->deadline = NowMs() + kFlushLimitMs;
    }
    close(c.fd);
    c.fd = -1;
}

void Server::Accept() {
    for (;;) {
        sockaddr_in addr{};
        socklen_t length = sizeof addr;
        // Read and Write loop until the socket has no more to give or take, so an accepted socket
        // must be nonblocking or one client would stall the rest.
        const int fd = accept4(listenFd, reinterpret_cast<sockaddr*>(&addr), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        char text[INET_ADDRSTRLEN] = "?";
        inet_ntop(AF_INET, &addr.sin_addr, text, sizeof text);
        if (!Adopt(fd, text)) continue;
        int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
        // Small relayed messages leave at once instead of being held back to be merged with later
        // ones.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
}

// Takes over `fd` in either case: a refused one is closed here, so the caller must not close it
// again. The greeting is only queued; a later turn sends it when the socket can be written.
Client* Server::Adopt(int fd, const std::string& address) {
    // Closed clients leave the map at the end of a turn; they count no more.
    size_t open = 0;
    for (const auto& [key, c] : clients) open += c->fd >= 0;
    if (open >= limits.maxClients) {
        Log("refused %s: %zu clients already", address.c_str(), open);
        close(fd);
        return nullptr;
    }
    if (FromAddress(address, false) >= limits.perAddress) {
        Log("refused %s: %zu connections from it already", address.c_str(), limits.perAddress);
        close(fd);
        return nullptr;
    }
    auto c = std::make_unique<Client>();
    c->fd = fd;
    c->id = nextId++;
    c->address = address;
    c->deadline = NowMs() + kReplyLimitMs;
    c->challenge = RandomWord();
    // Keeps the code to eight decimal digits: 4294967295 becomes 94967295.
    c->code = RandomWord() % 100000000u;
    Greet(*c);
    Log("client %d (%s) connected", c->id, address.c_str());
    Client* added = c.get();
    clients[fd] = std::move(c);
    return added;
}

// Arrivals are appended in time order, so the expired ones are all at the front. With answers 70,
// 40 and 5 minutes old, the first is dropped, the hour's count is 2 and the recent count 1.
void Server::Greet(Client& c) {
    const int64_t now = NowMs();
    while (!arrivals.empty() && now - arrivals.front() > kHourMs) arrivals.pop_front();
    int recent = 0;
    for (int64_t t : arrivals) recent += now - t <= kRecentMs;
    MatchRequest m{};
    m.tag = kMatchRequestTag;
    m.code = c.code;
    m.challenge = c.challenge;
    // The fields are 16 bits wide and signed: a count of 40000 is sent as 32767 rather than
    // wrapping to a negative number.
    m.playersRecent = int16_t(recent < 32767 ? recent : 32767);
    m.playersHour = int16_t(arrivals.size() < 32767 ? arrivals.size() : 32767);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&m);
    c.out.insert(c.out.end(), bytes, bytes + sizeof m);
}

// A greeted client's reply: checked, then the client waits or is paired.
void Server::TakeReply(Client& c) {
    // A reply may come in pieces; until it is whole the client stays Greeted, under the deadline
    // set when it connected.
    if (c.in.size() < sizeof(MatchRequest)) return;
    MatchRequest m;
    std::memcpy(&m, c.in.data(), sizeof m);
    c.in.erase(c.in.begin(), c.in.begin() + sizeof m);
    if (m.tag != kMatchRequestTag) return Close(c, "wrong tag in the reply");
    if (m.challenge != MatchChallengeAnswer(c.challenge, key)) return Close(c, "wrong challenge answer");
    if (m.requestKind < 1 || m.requestKind > 3) return Close(c, "unknown request kind");
    if (!c.in.empty()) return Close(c, "bytes after the reply before a match");
    c.requestKind = m.requestKind;
    // An unknown preference counts as 0, which agrees with every other.
    c.recording = m.recordingPreference <= 2 ? m.recordingPreference : 0;
    // A joining client's own greeting code gives way to the one it asks for, which FindPartner
    // compares with the codes of waiting clients.
    if (m.requestKind == 3) c.code = m.code;
    arrivals.push_back(NowMs());
    if (Client* partner = FindPartner(c)) return Pair(*partner, c);
    if (c.requestKind == 3) return Close(c, "nobody waits under that code");
    // This client is still Greeted and not in the count: with a limit of 4 the fourth finds three
    // waiting and may stay, the fifth is refused.
    if (FromAddress(c.address, true) >= limits.waitingPerAddress)
        return Close(c, "too many clients of its address wait already");
    c.state = State::Waiting;
    c.deadline = NowMs() + kPartnerLimitMs;
    Log("client %d waits: kind %u%s", c.id, unsigned(c.requestKind),
        c.requestKind == 1 ? "" : (" code " + std::to_string(c.code)).c_str());
}

// Candidates come in descriptor order, not by time waited. Kind 1 meets only kind 1 and kind 3
// only kind 2, so a client of kind 2 finds nobody itself and always goes on to wait.
Client* Server::FindPartner(const Client& c) {
    for (auto& [fd, other] : clients) {
        Client& o = *other;
        if (&o == &c || o.fd < 0 || o.state != State::Waiting) continue;
        if (c.requestKind == 1 && o.requestKind == 1 && RecordingAgrees(c.recording, o.recording)) return &o;
        if (c.requestKind == 3 && o.requestKind == 2 && o.code == c.code) return &o;
    }
    return nullptr;
}

// `first` waited longer: it counts as the listening side.
void Server::Pair(Client& first, Client& second) {
    const uint32_t seed = RandomWord();
    for (Client* c : {&first, &second}) {
        MatchFound f{};
        std::strncpy(f.gameId, kBattleGameId, sizeof f.gameId);
        f.connectingSide = c == &first ? 0 : 1;
        f.sharedSeed = seed;
        const auto* bytes = reinterpret_cast<const uint8_t*>(&f);
        // Appended behind any unsent rest of the greeting, so the client reads both messages in
        // order.
        c->out.insert(c->out.end(), bytes, bytes + sizeof f);
        c->state = State::Relaying;
        c->deadline = NowMs() + kRelayIdleLimitMs;
    }
    first.partner = second.fd;
    second.partner = first.fd;
    Log("clients %d and %d paired", first.id, second.id);
}

// Moves what a relaying client sent into its partner's queue, as far as the
// partner's buffer takes it.
void Server::Forward(Client& c) {
    Client* p = Find(c.partner);
    if (!p || c.in.empty()) return;
    // The comparison keeps the unsigned difference from wrapping. With 60000 bytes queued there is
    // room for 5536: of 8000 received, 2464 stay in `in` until the partner has taken some.
    const size_t room = kBufferLimit > p->out.size() ? kBufferLimit - p->out.size() : 0;
    const size_t n = std::min(room, c.in.size());
    p->out.insert(p->out.end(), c.in.begin(), c.in.begin() + long(n));
    c.in.erase(c.in.begin(), c.in.begin() + long(n));
}

void Server::Read(Client& c) {
    uint8_t buffer[4096];
    // Once `in` is full, further bytes stay in the system's socket buffer, and when that fills TCP
    // holds the sender back.
    while (c.in.size() < kBufferLimit) {
        const size_t want = std::min(sizeof buffer, kBufferLimit - c.in.size());
        const ssize_t n = recv(c.fd, buffer, want, 0);
        if (n > 0) {
            c.in.insert(c.in.end(), buffer, buffer + n);
            if (c.state == State::Relaying) c.deadline = NowMs() + kRelayIdleLimitMs;
            continue;
        }
        // The end is only noted here; Serve decides when to close, as bytes already received may
        // still have to reach the partner.
        if (n == 0) c.eof = true;
        else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) c.eof = true;
        return;
    }
}

void Server::Write(Client& c) {
    while (!c.out.empty()) {
        const ssize_t n = send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
        if (n > 0) {
            c.out.erase(c.out.begin(), c.out.begin() + n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
        // Dropping the queue stops Turn from polling for a write that can't succeed, and lets
        // Serve close the client.
        c.eof = true;
        c.out.clear();
        return;
    }
}

void Server::Received(Client& c, const uint8_t* data, size_t size) {
    if (c.fd < 0 || c.eof) return;
    c.in.insert(c.in.end(), data, data + size);
    if (c.state == State::Relaying) c.deadline = NowMs() + kRelayIdleLimitMs;
    Serve(c);
}

void Server::Ended(Client& c) {
    if (c.fd < 0) return;
    c.eof = true;
    Serve(c);
}

// What follows what was read or written: the reply taken, bytes forwarded, and
// the client closed when it is done.
void Server::Serve(Client& c) {
    // The order matters: the reply may close the client, hence the check after it, or change its
    // state, which the later lines then act on.
    if (c.state == State::Greeted) TakeReply(c);
    if (c.fd < 0) return;
    if (c.state == State::Waiting && !c.in.empty()) return Close(c, "bytes while waiting for a partner");
    if (c.state == State::Relaying) Forward(c);
    if (c.state == State::Closing && c.out.empty()) return Close(c, "its partner left");
    // A relaying client that left stays until its last bytes are in the partner's queue; in any
    // other state nothing is owed to anyone.
    if (c.eof && (c.state != State::Relaying || c.in.empty())) return Close(c, "it left");
    if (NowMs() > c.deadline) return Close(c, "time limit");
}

void Server::Step(Client& c, short events) {
    if (events & (POLLERR | POLLHUP)) c.hungUp = true;
    if (events & (POLLOUT | POLLERR | POLLHUP)) Write(c);
    if (events & (POLLIN | POLLERR | POLLHUP)) Read(c);
    // Runs even without events, which is how deadlines are noticed on silent clients.
    Serve(c);
}

int Server::Turn(int timeoutMs) {
    // `keys` repeats the descriptors because an entry of `fds` may hold -1 instead; both must grow
    // together.
    std::vector<pollfd> fds;
    std::vector<int> keys;
    fds.push_back({listenFd, POLLIN, 0});
    keys.push_back(listenFd);
    for (auto& [fd, c] : clients) {
        short events = 0;
        if (c->in.size() < kBufferLimit && !c->eof && c->state != State::Closing) events |= POLLIN;
        if (!c->out.empty()) events |= POLLOUT;
        // A client that has hung up (or ended) and has nothing to read into
        // or send only waits for its partner to take what it sent: its socket
        // would answer every poll at once, so it is left out until there is
        // room again (poll skips negative descriptors).
        fds.push_back({events == 0 && (c->eof || c->hungUp) ? -1 : fd, events, 0});
        keys.push_back(fd);
    }
    const int ready = poll(fds.data(), fds.size(), timeoutMs);
    // An interrupted poll is no failure: the events are all still 0, so the turn only does its
    // checks and answers 0, and the caller can look for a stop request.
    if (ready < 0 && errno != EINTR) {
        Log("poll failed: %s", std::strerror(errno));
        return -1;
    }
    // Comes before the steps, so a new socket can't get the number of a client closed later in
    // this turn and overwrite its entry. Clients added here are first polled next turn.
    if (fds[0].revents & POLLIN) Accept();
    for (size_t i = 1; i < fds.size(); ++i)
        if (Client* c = Find(keys[i]); c && c->fd >= 0) Step(*c, fds[i].revents);
    // A forward may have filled a partner's queue, or room may have opened in
    // it: every relaying client moves on once more, and one that has ended is
    // closed once all it sent is passed on.
    for (auto& [fd, c] : clients)
        if (c->fd >= 0 && c->state == State::Relaying) {
            Forward(*c);
            if (c->eof && c->in.empty()) Close(*c, "it left");
        }
    for (auto it = clients.begin(); it != clients.end();)
        it = it->second->fd < 0 ? clients.erase(it) : std::next(it);
    return ready < 0 ? 0 : ready;
}

}  // namespace match_server
