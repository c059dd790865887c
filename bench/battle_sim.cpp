// Whole battles of the two demo parties, AI against AI (strategy A for side
// 0, strategy B for side 1), headless, one seed after another: battles per
// second on one core.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "archive/data_file.h"
#include "battle/battle_runner.h"
#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/battler.h"
#include "data/data_paths.h"
#include "data/puppet.h"
#include "demo_folder.h"
#include "platform/files.h"
#include "platform/log.h"
#include "skill_rules/skill_rules.h"

namespace {

// Indexed by side, then by slot; Prepare fills it once and every battle's sides are filled from
// it.
PuppetSlot g_parties[2][6];

// Reads six StoredPuppet records in a single read, so the file must hold at least six; a failed
// open or a short read ends the whole program, as no battle could be played without both parties.
void ReadParty(const char* file, PuppetSlot out[6]) {
    const std::string path = DataFilePath(kPartyScriptFolder, file);
    UseGameArchiveSettings();
    std::vector<StoredPuppet> stored(6);
    const int handle = OpenDataFile(path.c_str());
    if (handle == 0 || ReadDataFile(stored.data(), int64_t(stored.size() * sizeof(StoredPuppet)), handle) !=
                           int64_t(stored.size() * sizeof(StoredPuppet))) {
        std::fprintf(stderr, "%s can't be read\n", path.c_str());
        std::exit(1);
    }
    CloseDataFile(handle);
    for (int k = 0; k < 6; ++k) CopySlotRecord(&stored[size_t(k)], out[k], 1);
}

// The library may call a benchmark function several times while it settles the iteration count;
// the static initialiser keeps the demo data from being written and read again on each call.
void Prepare() {
    static const bool ready = [] {
        SetLogEcho(false);
        // Comes before the ReadParty calls, which read from the folder written here.
        SetGameFolder(WriteDemoFolder("bench_battle_sim"));
        ReadParty(kDemoPartyAFile, g_parties[0]);
        ReadParty(kDemoPartyBFile, g_parties[1]);
        RegisterSkillRules();
        return true;
    }();
    (void)ready;
    UseFastHeadlessMessages(true);
}

void BM_DemoBattleAIAgainstAI(benchmark::State& state) {
    Prepare();
    // Restarts at 1 on each call, so a run of 500 iterations plays seeds 1 to 500.
    uint32_t seed = 1;
    int64_t turns = 0;
    for (auto _ : state) {
        ClearHeadlessBattleLog();
        FillBattleSide(0, "Player", g_parties[0]);
        FillBattleSide(1, "Opponent", g_parties[1]);
        StartBattleRules(BattleOperator, FieldScene, 0, seed++);
        GetBattleState().aiLevel = 2;
        SetHeadlessPlayer(0, 1);
        const BattleRunResult run = RunBattleToEnd(500000);
        if (!run.finished) state.SkipWithError("a battle ran past the frame cap");
        turns += run.turns;
        benchmark::DoNotOptimize(run);
    }
    // One item is one battle, which makes the reported items per second battles per second.
    state.SetItemsProcessed(state.iterations());
    state.counters["turns_per_battle"] = double(turns) / double(state.iterations() ? state.iterations() : 1);
}
BENCHMARK(BM_DemoBattleAIAgainstAI)->Unit(benchmark::kMicrosecond);

}  // namespace
