// Fuzz target: what a network peer sends during a battle. The input arrives
// as the peer's turn word and command packets while the exchange waits for
// them, on battle state left as the battle start leaves it.
#include <algorithm>
#include <cstdint>

#include "battle/battle_phase.h"
#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle_scene/command_exchange.h"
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
    NetworkSession.connection = ConnectNetWork(ip, 10800);
    const int peer = TakeFakeNetPeer();
    AdvanceFakeNetwork();
    InitBattleSides();
    GetBattleState().battleType = 3;
    ResetCommandExchange();
    if (data && size) FakeNetPeerSend(peer, data, int(size));
    // A few turn starts and decisions, each taking what has arrived.
    for (int round = 0; round < 8; ++round) {
        GetBattlePhaseQueue()[0] = uint8_t(BattlePhase::PhaseTurnStart);
        for (int frame = 0; frame < 100 && CommandExchange.turnStep != 0; ++frame) BattleTurnStartExchange();
        BattleTurnStartExchange();
        for (int frame = 0; frame < 100; ++frame)
            if (ExchangeBattleCommand() != 1) break;
        const CommandPacket& p = GetCommandPacket(1);
        if (!IsCommandPacketWellFormed(p)) __builtin_trap();
    }
    ResetCommandExchange();
    UseFakeNetwork(false);
    NetworkSession = NetworkSessionRecord{};
    return 0;
}
