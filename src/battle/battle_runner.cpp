#include "battle/battle_runner.h"

#include <cstddef>
#include <cstring>

#include "battle/battle_phase.h"
#include "battle/battle_services.h"
#include "battle/battle_state.h"

namespace {

int FastHold() { return 0; }

// One side's bytes into the hash, as the rules compute them: what the
// scene's pictures keep in the battler (the sprite drawing state and the HP
// panel's bar widths) moves with every frame drawn and with each animation's
// end, and is not drawn at all headless, so it counts as zeros.
void HashSide(BattleSide side, uint64_t& hash) {
    Battler& b = side.battler;
    uint8_t* const start = reinterpret_cast<uint8_t*>(&b);
    std::memset(start + offsetof(Battler, spriteX), 0, offsetof(Battler, barrierGlowA) - offsetof(Battler, spriteX));
    std::memset(b.hpBar, 0, sizeof b.hpBar);
    uint8_t bytes[kBattleSideBytes];
    WriteBattleSide(side, bytes);
    for (uint8_t byte : bytes) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
}

constexpr uint64_t kHashStart = 1469598103934665603ull;

}  // namespace

uint64_t HashBattleSides() {
    uint64_t hash = kHashStart;
    for (int side = 0; side < 2; ++side) HashSide(GetBattleSide(side), hash);
    return hash;
}

namespace {

// A side reference of a battler (0 none, else 1 + 6 * side + slot) as the
// other program sees it.
uint32_t MirrorSlotRef(uint32_t ref) {
    if (ref == 0 || ref > 12) return ref;
    const uint32_t side = (ref - 1) / 6, slot = (ref - 1) % 6;
    return 1 + 6 * (1 - side) + slot;
}

}  // namespace

uint64_t HashBattleSidesAsHostSees() {
    if (GetBattleSide(0).hostFlag == 0) return HashBattleSides();
    uint64_t hash = kHashStart;
    for (int position = 0; position < 2; ++position) {
        BattleSide side = GetBattleSide(1 - position);
        side.sideIndex = position;
        side.battler.sideIndex = position;
        side.battler.activeSlot = MirrorSlotRef(side.battler.activeSlot);
        side.battler.consumedItemRef = MirrorSlotRef(side.battler.consumedItemRef);
        HashSide(side, hash);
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
