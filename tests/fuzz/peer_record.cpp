// Fuzz target: what a network peer sends during a session. The input is
// delivered, in pieces, as the peer's full party record to a direct
// connection, and then as its picked party.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "battle_scene/battle_records.h"
#include "battle_scene/network_session.h"
#include "platform/log.h"
#include "platform/network.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (SetLogEcho(false), true);
    (void)quiet;
    UseFakeNetwork(true);
    const uint8_t ip[4] = {10, 0, 0, 2};
    AddFakeNetHost(ip, 10800, 0);
    NetworkSession = NetworkSessionRecord{};
    std::memcpy(NetworkSession.targetAddress, ip, 4);
    StartNetworkSession(NetworkDirect);
    const int peer = TakeFakeNetPeer();
    // Pieces of up to 500 bytes, one per frame.
    for (size_t at = 0; data && at < size; at += 500)
        FakeNetPeerSend(peer, data + at, int(std::min<size_t>(500, size - at)), int(at / 500) + 1);
    int result = NetworkWaiting;
    for (int frame = 0; frame < 12 && result == NetworkWaiting; ++frame) {
        AdvanceFakeNetwork();
        result = NetworkSessionStep();
    }
    if (result == NetworkSucceeded) {
        NetworkSession.picks[0] = 0;
        ExchangePickedParty();
        // The rest of the input, once more, as the picked party.
        if (data && size >= sizeof(BattlePartyRecord)) FakeNetPeerSend(peer, data, int(sizeof(BattlePartyRecord)));
        for (int frame = 0; frame < 3; ++frame) {
            AdvanceFakeNetwork();
            if (ExchangePickedParty() != 1) break;
        }
        NetworkSession.picksSent = 0;
    }
    TearDownNetworkSession();
    UseFakeNetwork(false);
    return 0;
}
