// Fuzz target: a replay file as the network menu and the battle read it:
// the header, the two records, the two sides and then the turn words and
// packets until the file ends or is refused.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "battle/battle_phase.h"
#include "battle/battle_state.h"
#include "battle_scene/battle_records.h"
#include "battle_scene/command_exchange.h"
#include "battle_scene/replay_files.h"
#include "platform/files.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (SetLogEcho(false), true);
    (void)quiet;
    // A folder of its own, removed when the program ends.
    static char folderName[] = "/tmp/fuzz_replay_XXXXXX";
    static const bool made = [] {
        if (!mkdtemp(folderName)) return false;
        std::atexit([] { std::filesystem::remove_all(folderName); });
        return true;
    }();
    if (!made) return 0;
    const std::string folder = folderName;
    SetGameFolder(folder);
    CreateGameFolder("save");
    CreateGameFolder(kReplayFolder);
    const std::string path = folder + "/save/replay/input.rep";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (data && size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    ListReplayFiles();
    if (OpenReplayFile("input.rep", ReplayPlayback) == 1) {
        BattlePartyRecord own{}, peer{};
        ReadReplayRecords(own, peer);
        static BattleSide a, b;
        InitBattleSide(a);
        InitBattleSide(b);
        ReadReplaySides(a, b);
        GetBattleState().battleType = 4;
        ResetCommandExchange();
        for (int round = 0; round < 64; ++round) {
            GetBattlePhaseQueue()[0] = uint8_t(BattlePhase::PhaseTurnStart);
            for (int frame = 0; frame < 300 && GetBattlePhaseQueue()[0] == 5; ++frame) BattleTurnStartExchange();
            int r = 1;
            for (int frame = 0; frame < 300 && r == 1; ++frame) r = ExchangeBattleCommand();
            if (r == -1) break;
        }
        CloseReplayFile();
    }
    std::remove(path.c_str());
    return 0;
}
