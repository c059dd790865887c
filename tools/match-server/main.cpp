// match-server: the matching server of network battles, for the tests and for
// players who run their own.
//
//   match-server --port PORT [--key K] [--max-clients N] [--max-per-address N]
//
// PORT 0 picks a free port. The first line on standard output is always
// "listening on PORT". K is the key of the challenge answer (default: the
// game's build setting GAME_MATCH_KEY). One address may hold at most
// --max-per-address connections (default 16), and at most 4 of them may wait
// for a partner. Numbers are decimal ("010" is ten) or hexadecimal after 0x;
// an option given twice keeps its last value. Log lines go to standard error.
// It serves until Ctrl-C, SIGTERM or SIGHUP, then closes every connection,
// logs which signal stopped it and exits with 128 + the signal. What the
// server does is told in match_server.h.

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "battle_net/network_session.h"
#include "match_server.h"
#include "tool_args.h"
#include "tool_stop.h"

namespace {

const char* const kUsage =
    "usage: match-server --port PORT [--key K] [--max-clients N] [--max-per-address N]\n"
    "  numbers are decimal or 0x hex; an option given twice keeps its last value\n";

int Usage(const std::string& why) {
    std::fprintf(stderr, "match-server: %s\n%s", why.c_str(), kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    match_server::Server server;
    server.key = GetMatchServer().key;
    long long port = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        struct Option {
            const char* name;
            long long low, high;
            const char* needs;
        };
        static const Option kOptions[] = {
            {"--port", 0, 65535, "0-65535"},
            {"--key", 0, UINT32_MAX, "a 32-bit number (decimal or 0x hex)"},
            {"--max-clients", 2, 100000, "2-100000"},
            {"--max-per-address", 1, 100000, "1-100000"},
        };
        const Option* option = nullptr;
        for (const Option& o : kOptions)
            if (arg == o.name) option = &o;
        if (!option) return Usage("unknown argument " + arg);
        if (i + 1 >= argc) return Usage(arg + " needs a value");
        long long n = 0;
        if (!ParseInt(argv[++i], option->low, option->high, n))
            return Usage(arg + " needs " + option->needs + ", not \"" + argv[i] + "\"");
        if (arg == "--port") port = n;
        else if (arg == "--key") server.key = uint32_t(n);
        else if (arg == "--max-clients") server.limits.maxClients = size_t(n);
        else server.limits.perAddress = size_t(n);
    }
    if (port < 0) return Usage("--port PORT is required");
    std::signal(SIGPIPE, SIG_IGN);
    // A signal breaks off the wait of a turn (poll is never restarted), so the
    // loop sees it at once.
    CatchStopSignals();
    const int listening = server.Listen(0, int(port));
    if (listening < 0) {
        std::fprintf(stderr, "match-server: port %lld can't be listened on: %s\n", port, std::strerror(errno));
        return 1;
    }
    std::printf("listening on %d\n", listening);
    std::fflush(stdout);
    while (!StopRequested())
        if (server.Turn(1000) < 0) return 1;
    size_t open = 0;
    for (auto& [fd, c] : server.clients)
        if (c->fd >= 0) {
            server.Close(*c, "the server stopped");
            ++open;
        }
    std::fprintf(stderr, "match-server: stopped by %s; %zu connection%s closed\n", StopSignalName(), open,
                 open == 1 ? "" : "s");
    return StopExitCode();
}
