// Fuzz target: what a network peer sends during a session, on the demo data
// (so that real species, skills and rule checks apply). The input's first 996
// bytes are the peer's full party record, delivered in pieces of up to 500
// bytes, one per frame, to a direct connection; when they pass, the next 996
// bytes (or, without them, the first ones again) arrive as its picked party.
// This side plays the rule set the peer's record names (when it is one), so
// that records of every rule set reach the checks of their fields.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "battle_net/battle_records.h"
#include "battle_net/network_session.h"
#include "data/progress.h"
#include "demo_folder.h"
#include "platform/log.h"
#include "platform/network.h"
#include "support/fake_network.h"

namespace {

uint32_t g_ruleSet = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        SetLogEcho(false);
        UseDemoDataTables();
        GetNetworkSessionLink().ruleSet = [] { return g_ruleSet; };
        Progress.listenPort = 10800;  // the port a direct connection dials
        return true;
    }();
    (void)ready;
    if (!data) return 0;
    constexpr size_t kRecord = sizeof(BattlePartyRecord);
    const size_t full = std::min(size, kRecord);
    g_ruleSet = 0;
    if (full == kRecord) {
        uint32_t rule;
        std::memcpy(&rule, data + offsetof(BattlePartyRecord, ruleSet), 4);
        if (rule <= 2) g_ruleSet = rule;
    }
    UseFakeNetwork(true);
    const uint8_t ip[4] = {10, 0, 0, 2};
    AddFakeNetHost(ip, int(Progress.listenPort), 0);
    NetworkSession = NetworkSessionRecord{};
    std::memcpy(NetworkSession.targetAddress, ip, 4);
    StartNetworkSession(NetworkDirect);
    const int peer = TakeFakeNetPeer();
    for (size_t at = 0; at < full; at += 500)
        FakeNetPeerSend(peer, data + at, int(std::min<size_t>(500, full - at)), int(at / 500) + 1);
    int result = NetworkWaiting;
    for (int frame = 0; frame < 6 && result == NetworkWaiting; ++frame) {
        AdvanceFakeNetwork();
        result = NetworkSessionStep();
    }
    if (result == NetworkSucceeded) {
        NetworkSession.picks[0] = 0;
        ExchangePickedParty();
        const uint8_t* picked = size >= 2 * kRecord ? data + kRecord : data;
        if (size >= kRecord) FakeNetPeerSend(peer, picked, int(kRecord));
        for (int frame = 0; frame < 3; ++frame) {
            AdvanceFakeNetwork();
            if (ExchangePickedParty() != 1) break;
        }
        NetworkSession.picksSent = 0;
    }
    TearDownNetworkSession();
    UseFakeNetwork(false);
    TakeLogLines();
    return 0;
}
