// Fuzz target: what a network peer sends during a battle. The input arrives
// as the peer's turn word and command packets while the exchange waits for
// them, on battle state left as the battle start leaves it.
#include <algorithm>
#include <cstdint>

#include "battle/battle_phase.h"
#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle_net/battle_records.h"
#include "battle_net/command_exchange.h"
#include "battle_net/network_session.h"
#include "platform/log.h"
#include "platform/network.h"
#include "support/fake_network.h"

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
    GetBattleState().battleType = BattleNetwork;
    ResetCommandExchange();
    if (data && size) FakeNetPeerSend(peer, data, int(size));
    // A few turn starts and decisions, each taking what has arrived. All of
    // the input arrives at once: a wait that lacks bytes ends the run (no
    // more will come), and so does an error (the rest only shows its text).
    const int link = NetworkSession.connection;
    const CommandExchangeRecord& x = CommandExchange;
    for (int round = 0; round < 8; ++round) {
        GetBattlePhaseQueue()[0] = uint8_t(BattlePhase::PhaseTurnStart);
        BattleTurnStartExchange();  // sends this side's word and takes the peer's
        if (x.turnStep != 0) break;
        int r = 1;
        for (int frame = 0; frame < 4 && r == 1; ++frame) {
            r = ExchangeBattleCommand();
            if (x.commandStep >= 2 || (r == 1 && GetNetWorkDataLength(link) < int(sizeof(CommandPacket)))) break;
        }
        const CommandPacket& p = GetCommandPacket(1);
        if (!IsCommandPacketWellFormed(p)) __builtin_trap();
        if (r != 0) break;
    }
    ResetCommandExchange();
    UseFakeNetwork(false);
    NetworkSession = NetworkSessionRecord{};
    TakeLogLines();
    return 0;
}
