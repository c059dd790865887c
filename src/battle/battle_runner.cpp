#include "battle/battle_runner.h"

#include "battle/battle_phase.h"
#include "battle/battle_services.h"
#include "battle/battle_state.h"

namespace {

int FastHold() { return 0; }

}  // namespace

uint64_t HashBattleSides() {
    uint64_t hash = 1469598103934665603ull;
    uint8_t bytes[kBattleSideBytes];
    for (int side = 0; side < 2; ++side) {
        WriteBattleSide(GetBattleSide(side), bytes);
        for (uint8_t b : bytes) {
            hash ^= b;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

BattleRunResult RunBattleToEnd(int maxFrames, const std::function<void()>& afterFrame) {
    BattleRunResult run;
    while (run.frames < maxFrames) {
        const bool last = GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseReturnScene);
        RunBattlePhaseFrame();
        ++run.frames;
        if (afterFrame) afterFrame();
        if (last) {
            run.finished = true;
            break;
        }
    }
    const BattleState& state = GetBattleState();
    run.turns = state.turnCount;
    run.draws = state.randomDraws;
    run.result = state.lastBattleResult;
    return run;
}

void UseFastHeadlessMessages(bool fast) {
    static int (*const defaultHold)() = GetBattleSceneServices().MessageHoldFrames;
    GetBattleSceneServices().MessageHoldFrames = fast ? FastHold : defaultHold;
}
