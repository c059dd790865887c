// match-server: the matching server of network battles, for the tests and for
// players who run their own.
//
//   match-server --port PORT [--key K] [--max-clients N]
//
// PORT 0 picks a free port. The first line on standard output is always
// "listening on PORT". K is the key of the challenge answer (default: the
// game's build setting GAME_MATCH_KEY). Log lines go to standard error.
//
// Each client gets the 66-byte greeting (tag, the code it may wait under, a
// challenge, the player counts) and must answer within 30 seconds with the
// right answer and a request kind: 1 random match, 2 wait under the greeting's
// code, 3 join the player waiting under a code. Paired players both get the
// 57-byte match message (the game id, opposite connecting-side flags, one
// seed from the system's random source); from then on every byte is relayed
// between them. A random match never pairs a player who asked not to be
// recorded with one who always records. Buffers are bounded (a reader that
// falls behind slows its writer down), a waiting or relayed link that stays
// silent past its limit is closed, and when one side of a pair leaves, what it
// sent is still delivered before the other side is closed.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle_scene/battle_records.h"
#include "battle_scene/network_session.h"

namespace {

constexpr size_t kBufferLimit = 64 * 1024;
constexpr int64_t kReplyLimitMs = 30 * 1000;
constexpr int64_t kPartnerLimitMs = 30 * 60 * 1000;
constexpr int64_t kRelayIdleLimitMs = 10 * 60 * 1000;
constexpr int64_t kFlushLimitMs = 10 * 1000;
constexpr int64_t kRecentMs = 20 * 60 * 1000;
constexpr int64_t kHourMs = 60 * 60 * 1000;

int64_t NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::fprintf(stderr, "match-server: ");
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
}

uint32_t RandomWord() {
    uint32_t value = 0;
    while (getrandom(&value, sizeof value, 0) != sizeof value)
        if (errno != EINTR) return uint32_t(NowMs()) * 2654435761u;
    return value;
}

enum class State { Greeted, Waiting, Relaying, Closing };

struct Client {
    int fd = -1;
    int id = 0;
    std::string address;
    State state = State::Greeted;
    int64_t deadline = 0;    // of the current state
    uint32_t challenge = 0;
    uint32_t code = 0;       // the code it may wait under
    uint8_t requestKind = 0;
    uint8_t recording = 0;
    std::vector<uint8_t> in;   // received and not yet used (greeted) or not yet forwarded
    std::vector<uint8_t> out;  // to send
    int partner = -1;          // fd of the partner while relaying
    bool eof = false;
};

struct Server {
    int listenFd = -1;
    uint32_t key = 0;
    size_t maxClients = 256;
    int nextId = 1;
    std::map<int, std::unique_ptr<Client>> clients;
    std::deque<int64_t> arrivals;  // times of greetings answered, for the counts

    Client* Find(int fd) {
        auto it = clients.find(fd);
        return it == clients.end() ? nullptr : it->second.get();
    }

    void Close(Client& c, const char* why) {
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

    void Accept() {
        for (;;) {
            sockaddr_in addr{};
            socklen_t length = sizeof addr;
            const int fd = accept4(listenFd, reinterpret_cast<sockaddr*>(&addr), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) return;
            char text[INET_ADDRSTRLEN] = "?";
            inet_ntop(AF_INET, &addr.sin_addr, text, sizeof text);
            if (clients.size() >= maxClients) {
                Log("refused %s: %zu clients already", text, clients.size());
                close(fd);
                continue;
            }
            int on = 1;
            setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            auto c = std::make_unique<Client>();
            c->fd = fd;
            c->id = nextId++;
            c->address = text;
            c->deadline = NowMs() + kReplyLimitMs;
            c->challenge = RandomWord();
            c->code = RandomWord() % 100000000u;
            Greet(*c);
            Log("client %d (%s) connected", c->id, text);
            clients[fd] = std::move(c);
        }
    }

    void Greet(Client& c) {
        const int64_t now = NowMs();
        while (!arrivals.empty() && now - arrivals.front() > kHourMs) arrivals.pop_front();
        int recent = 0;
        for (int64_t t : arrivals) recent += now - t <= kRecentMs;
        MatchRequest m{};
        m.tag = kMatchRequestTag;
        m.code = c.code;
        m.challenge = c.challenge;
        m.playersRecent = int16_t(recent < 32767 ? recent : 32767);
        m.playersHour = int16_t(arrivals.size() < 32767 ? arrivals.size() : 32767);
        const auto* bytes = reinterpret_cast<const uint8_t*>(&m);
        c.out.insert(c.out.end(), bytes, bytes + sizeof m);
    }

    // A greeted client's reply: checked, then the client waits or is paired.
    void TakeReply(Client& c) {
        if (c.in.size() < sizeof(MatchRequest)) return;
        MatchRequest m;
        std::memcpy(&m, c.in.data(), sizeof m);
        c.in.erase(c.in.begin(), c.in.begin() + sizeof m);
        if (m.tag != kMatchRequestTag) return Close(c, "wrong tag in the reply");
        if (m.challenge != MatchChallengeAnswer(c.challenge, key)) return Close(c, "wrong challenge answer");
        if (m.requestKind < 1 || m.requestKind > 3) return Close(c, "unknown request kind");
        if (!c.in.empty()) return Close(c, "bytes after the reply before a match");
        c.requestKind = m.requestKind;
        c.recording = m.recordingPreference <= 2 ? m.recordingPreference : 0;
        if (m.requestKind == 3) c.code = m.code;
        arrivals.push_back(NowMs());
        c.state = State::Waiting;
        c.deadline = NowMs() + kPartnerLimitMs;
        Log("client %d waits: kind %u%s", c.id, unsigned(c.requestKind),
            c.requestKind == 1 ? "" : (" code " + std::to_string(c.code)).c_str());
        if (Client* partner = FindPartner(c)) Pair(*partner, c);
        else if (c.requestKind == 3) Close(c, "nobody waits under that code");
    }

    static bool RecordingAgrees(uint8_t a, uint8_t b) { return !((a == 1 && b == 2) || (a == 2 && b == 1)); }

    Client* FindPartner(const Client& c) {
        for (auto& [fd, other] : clients) {
            Client& o = *other;
            if (&o == &c || o.fd < 0 || o.state != State::Waiting) continue;
            if (c.requestKind == 1 && o.requestKind == 1 && RecordingAgrees(c.recording, o.recording)) return &o;
            if (c.requestKind == 3 && o.requestKind == 2 && o.code == c.code) return &o;
        }
        return nullptr;
    }

    // `first` waited longer: it counts as the listening side.
    void Pair(Client& first, Client& second) {
        const uint32_t seed = RandomWord();
        for (Client* c : {&first, &second}) {
            MatchFound f{};
            std::strncpy(f.gameId, kBattleGameId, sizeof f.gameId);
            f.connectingSide = c == &first ? 0 : 1;
            f.sharedSeed = seed;
            const auto* bytes = reinterpret_cast<const uint8_t*>(&f);
            c->out.insert(c->out.end(), bytes, bytes + sizeof f);
            c->state = State::Relaying;
            c->deadline = NowMs() + kRelayIdleLimitMs;
        }
        first.partner = second.fd;
        second.partner = first.fd;
        Log("clients %d and %d paired", first.id, second.id);
    }

    // Moves what a relaying client sent into its partner's queue, as far as
    // the partner's buffer takes it.
    void Forward(Client& c) {
        Client* p = Find(c.partner);
        if (!p || c.in.empty()) return;
        const size_t room = kBufferLimit > p->out.size() ? kBufferLimit - p->out.size() : 0;
        const size_t n = std::min(room, c.in.size());
        p->out.insert(p->out.end(), c.in.begin(), c.in.begin() + long(n));
        c.in.erase(c.in.begin(), c.in.begin() + long(n));
    }

    void Read(Client& c) {
        uint8_t buffer[4096];
        while (c.in.size() < kBufferLimit) {
            const size_t want = std::min(sizeof buffer, kBufferLimit - c.in.size());
            const ssize_t n = recv(c.fd, buffer, want, 0);
            if (n > 0) {
                c.in.insert(c.in.end(), buffer, buffer + n);
                if (c.state == State::Relaying) c.deadline = NowMs() + kRelayIdleLimitMs;
                continue;
            }
            if (n == 0) c.eof = true;
            else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) c.eof = true;
            return;
        }
    }

    void Write(Client& c) {
        while (!c.out.empty()) {
            const ssize_t n = send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
            if (n > 0) {
                c.out.erase(c.out.begin(), c.out.begin() + n);
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
            c.eof = true;
            c.out.clear();
            return;
        }
    }

    void Step(Client& c, short events) {
        if (events & (POLLOUT | POLLERR | POLLHUP)) Write(c);
        if (events & (POLLIN | POLLERR | POLLHUP)) Read(c);
        if (c.state == State::Greeted) TakeReply(c);
        if (c.fd < 0) return;
        if (c.state == State::Waiting && !c.in.empty()) return Close(c, "bytes while waiting for a partner");
        if (c.state == State::Relaying) Forward(c);
        if (c.state == State::Closing && c.out.empty()) return Close(c, "its partner left");
        if (c.eof && (c.state != State::Relaying || c.in.empty())) return Close(c, "it left");
        if (NowMs() > c.deadline) return Close(c, "time limit");
    }

    void Run() {
        for (;;) {
            std::vector<pollfd> fds;
            fds.push_back({listenFd, POLLIN, 0});
            for (auto& [fd, c] : clients) {
                short events = 0;
                if (c->in.size() < kBufferLimit && !c->eof && c->state != State::Closing) events |= POLLIN;
                if (!c->out.empty()) events |= POLLOUT;
                fds.push_back({fd, events, 0});
            }
            if (poll(fds.data(), fds.size(), 1000) < 0 && errno != EINTR) {
                Log("poll failed: %s", std::strerror(errno));
                return;
            }
            if (fds[0].revents & POLLIN) Accept();
            for (size_t i = 1; i < fds.size(); ++i)
                if (Client* c = Find(fds[i].fd); c && c->fd >= 0) Step(*c, fds[i].revents);
            // A forward may have filled a partner's queue, or room may have
            // opened in it: every relaying client moves on once more.
            for (auto& [fd, c] : clients)
                if (c->fd >= 0 && c->state == State::Relaying) Forward(*c);
            for (auto it = clients.begin(); it != clients.end();)
                it = it->second->fd < 0 ? clients.erase(it) : std::next(it);
        }
    }
};

int Usage(const char* why) {
    std::fprintf(stderr, "match-server: %s\nusage: match-server --port PORT [--key K] [--max-clients N]\n", why);
    return 2;
}

bool ParseNumber(const char* text, unsigned long long high, unsigned long long& out) {
    if (!text || !*text || *text == '-') return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtoull(text, &end, 0);
    return errno == 0 && *end == 0 && out <= high;
}

}  // namespace

int main(int argc, char** argv) {
    Server server;
    server.key = GetMatchServer().key;
    long port = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[++i] : nullptr;
        unsigned long long n = 0;
        if (arg == "--port") {
            if (!ParseNumber(value, 65535, n)) return Usage("--port needs 0-65535");
            port = long(n);
        } else if (arg == "--key") {
            if (!ParseNumber(value, UINT32_MAX, n)) return Usage("--key needs a 32-bit number (decimal or 0x hex)");
            server.key = uint32_t(n);
        } else if (arg == "--max-clients") {
            if (!ParseNumber(value, 100000, n) || n < 2) return Usage("--max-clients needs 2-100000");
            server.maxClients = size_t(n);
        } else {
            return Usage(("unknown argument " + arg).c_str());
        }
    }
    if (port < 0) return Usage("--port PORT is required");
    std::signal(SIGPIPE, SIG_IGN);
    server.listenFd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    int on = 1;
    setsockopt(server.listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t length = sizeof addr;
    if (server.listenFd < 0 || bind(server.listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(server.listenFd, 64) != 0 ||
        getsockname(server.listenFd, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
        std::fprintf(stderr, "match-server: port %ld can't be listened on: %s\n", port, std::strerror(errno));
        return 1;
    }
    std::printf("listening on %u\n", unsigned(ntohs(addr.sin_port)));
    std::fflush(stdout);
    server.Run();
    return 1;
}
