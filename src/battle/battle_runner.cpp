#include "battle/battle_runner.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "battle/battle_phase.h"
#include "battle/battle_random.h"
#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/command_packet.h"
#include "platform/random.h"

namespace {

int FastHold() { return 0; }

// One side's bytes as the rules compute them: what the scene's pictures keep
// in the battler (the sprite drawing state and the HP panel's bar widths)
// moves with every frame drawn and with each animation's end, and is not drawn
// at all headless, so it counts as zeros.
void WriteRulesSide(BattleSide side, uint8_t out[kBattleSideBytes]) {
    Battler& b = side.battler;
    uint8_t* const start = reinterpret_cast<uint8_t*>(&b);
    std::memset(start + offsetof(Battler, spriteX), 0, offsetof(Battler, barrierGlowA) - offsetof(Battler, spriteX));
    std::memset(b.hpBar, 0, sizeof b.hpBar);
    WriteBattleSide(side, out);
}

constexpr uint64_t kHashStart = 1469598103934665603ull;

void HashBytes(const uint8_t* bytes, size_t size, uint64_t& hash) {
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
}

void HashSide(const BattleSide& side, uint64_t& hash) {
    uint8_t bytes[kBattleSideBytes];
    WriteRulesSide(side, bytes);
    HashBytes(bytes, sizeof bytes, hash);
}

constexpr int32_t kTurnsOnFieldTold = 2;

template <class T>
void AppendBytes(std::string& out, const T& record) {
    out.append(reinterpret_cast<const char*>(&record), sizeof record);
}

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

bool RunOneBattleFrame() {
    const bool last = GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseReturnScene);
    RunBattlePhaseFrame();
    return last;
}

void TakeBattleRunResult(BattleRunResult& run) {
    const BattleState& state = GetBattleState();
    run.turns = state.turnCount;
    run.draws = state.randomDraws;
    run.result = state.lastBattleResult;
}

std::string TakeBattleTurnState() {
    std::string state;
    state.reserve(2 * kBattleSideBytes + sizeof(BattleState) + sizeof(RandomState) + 256);
    uint8_t bytes[kBattleSideBytes];
    for (int s = 0; s < 2; ++s) {
        BattleSide side = GetBattleSide(s);
        // The rules tell only 0, 1 and more turns on the field apart.
        side.battler.turnsOnField = std::min(side.battler.turnsOnField, kTurnsOnFieldTold);
        WriteRulesSide(side, bytes);
        state.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    AppendBytes(state, GetFieldState());
    BattleState working = GetBattleState();
    working.turnCount = 0;
    working.randomDraws = 0;
    std::memset(working.aiSeenBySide0, 0, sizeof working.aiSeenBySide0);
    AppendBytes(state, working);
    state.append(reinterpret_cast<const char*>(GetBattlePhaseQueue()), kPhaseQueueSize);
    AppendBytes(state, GetCommandPacket(0));
    AppendBytes(state, GetCommandPacket(1));
    const BattleRandomTable& table = GetBattleRandomTable();
    AppendBytes(state, table.drawIndex);
    AppendBytes(state, table.seedIndex);
    AppendBytes(state, SharedRandom());
    AppendBytes(state, GetEmptyPuppetSlot());
    return state;
}

bool BattleLoopWatch::AtTurnStart(int turn) {
    // Turn starts before turn 33 are never compared: their state is not taken.
    return AddTurnStart(turn, turn < kSteadyTurn ? std::string() : TakeBattleTurnState());
}

bool BattleLoopWatch::Same(int a, int b) const {
    const size_t i = size_t(a - startTurn_), j = size_t(b - startTurn_);
    return keys_[i] == keys_[j] && states_[i] == states_[j];
}

bool BattleLoopWatch::AddTurnStart(int turn, std::string state) {
    if (states_.empty()) startTurn_ = turn;
    if (turn != startTurn_ + int(states_.size())) return false;  // turn starts come one by one
    if (turn < kSteadyTurn) {
        states_.emplace_back();
        keys_.push_back(0);
        return false;
    }
    uint64_t key = kHashStart;
    HashBytes(reinterpret_cast<const uint8_t*>(state.data()), state.size(), key);
    states_.push_back(std::move(state));
    keys_.push_back(key);
    std::vector<int>& earlier = turnsByKey_[key];
    // The shortest stretch first: the latest equal turn start.
    for (auto u = earlier.rbegin(); u != earlier.rend(); ++u) {
        const int p = turn - *u;
        const int first = turn - 2 * p;
        if (first < kSteadyTurn || first < startTurn_) break;  // longer stretches start earlier still
        bool twice = true;
        for (int k = first; k < turn - p && twice; ++k) twice = Same(k, k + p);
        if (twice && Same(*u, turn)) {
            firstTurn = first;
            lastTurn = first + p - 1;
            return true;
        }
    }
    earlier.push_back(turn);
    return false;
}

void UseFastHeadlessMessages(bool fast) {
    static int (*const defaultHold)() = GetBattleSceneServices().MessageHoldFrames;
    GetBattleSceneServices().MessageHoldFrames = fast ? FastHold : defaultHold;
}
