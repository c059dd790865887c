// Fuzz target: what the matching server sends the game: its greeting, the
// match message and then the peer's bytes. The first input byte picks the
// kind of matching (random, waiting under a code, joining a code); the rest
// arrives from the server, in pieces of up to 100 bytes, one per frame.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "battle_net/network_session.h"
#include "platform/log.h"
#include "platform/network.h"
#include "support/fake_network.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (SetLogEcho(false), true);
    (void)quiet;
    if (!data || size < 1) return 0;
    static const NetworkKind kinds[3] = {NetworkRandomMatch, NetworkCodeHost, NetworkCodeJoin};
    const NetworkKind kind = kinds[data[0] % 3];
    ++data, --size;
    UseFakeNetwork(true);
    MatchServerSetting& server = GetMatchServer();
    const MatchServerSetting saved = server;
    server.available = true;
    const uint8_t ip[4] = {10, 0, 0, 9};
    std::memcpy(server.address, ip, 4);
    server.port = kDefaultMatchPort;
    server.key = 0x5EED1234;
    AddFakeNetHost(ip, kDefaultMatchPort, 0);
    NetworkSession = NetworkSessionRecord{};
    NetworkSession.matchCode = 12345678;
    StartNetworkSession(kind);
    int result = NetworkWaiting;
    int peer = -1;
    for (int frame = 0; frame < 4 && peer < 0 && result == NetworkWaiting; ++frame) {
        AdvanceFakeNetwork();
        result = NetworkSessionStep();
        peer = TakeFakeNetPeer();
    }
    if (peer >= 0) {
        for (size_t at = 0; at < size; at += 100)
            FakeNetPeerSend(peer, data + at, int(std::min<size_t>(100, size - at)), int(at / 100) + 1);
        const int frames = int(size / 100) + 8;
        for (int frame = 0; frame < frames && result == NetworkWaiting; ++frame) {
            AdvanceFakeNetwork();
            result = NetworkSessionStep();
        }
    }
    TearDownNetworkSession();
    UseFakeNetwork(false);
    server = saved;
    TakeLogLines();
    return 0;
}
