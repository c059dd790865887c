// Fuzz target: what clients send the matching server. Two clients (on socket
// pairs) are greeted; the input is a run of pieces, each a header byte (bit 0:
// which client; bit 1: put the right challenge answer into a reply; bit 2: the
// client hangs up after it), a length byte and that many bytes, delivered as
// read from the client's socket, with a server turn after each.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "battle_net/network_session.h"
#include "match_server.h"

namespace {

constexpr uint32_t kKey = 0x5EED1234;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    match_server::Server server;
    server.quiet = true;
    server.key = kKey;
    int pairs[2][2];
    int fds[2];
    for (int i = 0; i < 2; ++i) {
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pairs[i]) != 0) return 0;
        fds[i] = pairs[i][0];
        server.Adopt(fds[i], i == 0 ? "10.0.0.1" : "10.0.0.2");
    }
    size_t at = 0;
    std::vector<uint8_t> piece;
    while (data && at + 2 <= size) {
        const uint8_t header = data[at];
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        piece.assign(data + at + 2, data + at + 2 + length);
        at += 2 + length;
        match_server::Client* c = server.Find(fds[header & 1]);
        if (!c || c->fd < 0) continue;
        if ((header & 2) && piece.size() >= sizeof(MatchRequest)) {
            const uint32_t answer = MatchChallengeAnswer(c->challenge, kKey);
            std::memcpy(piece.data() + offsetof(MatchRequest, challenge), &answer, 4);
        }
        server.Received(*c, piece.data(), piece.size());
        if (header & 4) {
            if (match_server::Client* again = server.Find(fds[header & 1]); again && again->fd >= 0)
                server.Ended(*again);
        }
        server.Turn(0);
    }
    for (auto& pair : pairs) close(pair[1]);
    return 0;
}
