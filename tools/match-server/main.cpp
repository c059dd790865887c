// match-server: the matching server of network battles, for the tests and for
// players who run their own.
//
//   match-server --port PORT [--key K] [--max-clients N] [--max-per-address N]
//
// PORT 0 picks a free port. The first line on standard output is always
// "listening on PORT". K is the key of the challenge answer (default: the
// game's build setting GAME_MATCH_KEY). One address may hold at most
// --max-per-address connections (default 16), and at most 4 of them may wait
// for a partner. Log lines go to standard error. What the server does is told
// in match_server.h.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "battle_net/network_session.h"
#include "match_server.h"

namespace {

const char* const kUsage = "usage: match-server --port PORT [--key K] [--max-clients N] [--max-per-address N]\n";

int Usage(const char* why) {
    std::fprintf(stderr, "match-server: %s\n%s", why, kUsage);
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
    match_server::Server server;
    server.key = GetMatchServer().key;
    long port = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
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
            server.limits.maxClients = size_t(n);
        } else if (arg == "--max-per-address") {
            if (!ParseNumber(value, 100000, n) || n < 1) return Usage("--max-per-address needs 1-100000");
            server.limits.perAddress = size_t(n);
        } else {
            return Usage(("unknown argument " + arg).c_str());
        }
    }
    if (port < 0) return Usage("--port PORT is required");
    std::signal(SIGPIPE, SIG_IGN);
    const int listening = server.Listen(0, int(port));
    if (listening < 0) {
        std::fprintf(stderr, "match-server: port %ld can't be listened on: %s\n", port, std::strerror(errno));
        return 1;
    }
    std::printf("listening on %d\n", listening);
    std::fflush(stdout);
    while (server.Turn(1000) >= 0) {
    }
    return 1;
}
