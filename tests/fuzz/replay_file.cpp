// Fuzz target: a replay file as the network menu and the battle read it:
// the header, the two records, the two sides and then the turn words and
// packets until the file ends or is refused.
#include <cstdint>
#include <string>

#include "battle/battle_phase.h"
#include "battle/battle_state.h"
#include "battle_net/battle_records.h"
#include "battle_net/command_exchange.h"
#include "battle_net/replay_files.h"
#include "fuzz_folder.h"
#include "platform/files.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (SetLogEcho(false), true);
    (void)quiet;
    static const bool made = [] {
        FuzzGameFolder();
        CreateGameFolder("save");
        CreateGameFolder(kReplayFolder);
        return true;
    }();
    (void)made;
    WriteFuzzFile("save/replay/input.rep", data, size);
    ListReplayFiles();
    if (OpenReplayFile("input.rep", ReplayPlayback) == 1) {
        BattlePartyRecord own{}, peer{};
        ReadReplayRecords(own, peer);
        static BattleSide a, b;
        InitBattleSide(a);
        InitBattleSide(b);
        ReadReplaySides(a, b);
        GetBattleState().battleType = BattleReplay;
        ResetCommandExchange();
        // Playback reads as it goes: a read that fails shows its error and
        // ends the battle, so the run stops once the exchange reaches it.
        const CommandExchangeRecord& x = CommandExchange;
        for (int round = 0; round < 64; ++round) {
            GetBattlePhaseQueue()[0] = uint8_t(BattlePhase::PhaseTurnStart);
            for (int frame = 0; frame < 300 && GetBattlePhaseQueue()[0] == 5 && x.turnStep < 2; ++frame)
                BattleTurnStartExchange();
            if (x.turnStep >= 2) break;
            int r = 1;
            for (int frame = 0; frame < 300 && r == 1 && x.commandStep < 2; ++frame) r = ExchangeBattleCommand();
            if (r != 0) break;
        }
        CloseReplayFile();
    }
    TakeLogLines();
    return 0;
}
