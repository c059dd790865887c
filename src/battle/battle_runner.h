// Whole battles without a scene: the phase machine run frame by frame from a
// battle start to its return phase, for headless programs (the battle
// simulator, tests, benchmarks).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// A 64-bit FNV-1a hash of both sides' 1443 bytes, side 0 first, with what
// only the pictures keep in each battler (the sprite state, the HP bar widths)
// as zeros.
uint64_t HashBattleSides();
// The same hash as the host of a network battle sees the sides (its own side
// first): on the host, and in local battles, HashBattleSides; the connecting
// program mirrors its sides (order, side indexes and slot references), so
// both programs hash the same bytes.
uint64_t HashBattleSidesAsHostSees();

struct BattleRunResult {
    bool finished = false;  // the return phase ran within the frame cap
    int frames = 0;
    int turns = 0;
    int draws = 0;
    uint8_t result = 0;     // 1 won, 2 lost, 0 draw (side 0's view)
};

// Runs one frame of the battle: true when it was the battle's last (the
// return phase ran).
bool RunOneBattleFrame();
// The run's turns, draws and result, from the battle's state.
void TakeBattleRunResult(BattleRunResult& run);

// Runs frames until the return phase (19) has run or `maxFrames` frames have
// passed, and stops early after a frame for which `goOn()` answers false (the
// result then reads unfinished). A template, so that what watches the frames
// is called inline: a run that nothing watches costs nothing per frame.
template <typename GoOn>
BattleRunResult RunBattleWhile(int maxFrames, GoOn&& goOn) {
    BattleRunResult run;
    while (run.frames < maxFrames) {
        const bool last = RunOneBattleFrame();
        ++run.frames;
        const bool more = goOn();
        if (last) {
            run.finished = true;
            break;
        }
        if (!more) break;
    }
    TakeBattleRunResult(run);
    return run;
}
// The same to the end; `afterFrame()` is called after every frame.
template <typename AfterFrame>
BattleRunResult RunBattleToEnd(int maxFrames, AfterFrame&& afterFrame) {
    return RunBattleWhile(maxFrames, [&] {
        afterFrame();
        return true;
    });
}
inline BattleRunResult RunBattleToEnd(int maxFrames) {
    return RunBattleWhile(maxFrames, [] { return true; });
}

// Finds a battle that can never end because its turns repeat for ever.
//
// At every turn start (after the frame on which the turn count went up, before
// either side has chosen) it takes the state that the battle goes on from: both
// sides as the per-turn hash takes them (but for the turns each active doll has
// been on the field, which the rules tell apart only as 0, 1 or more: they
// count as at most 2), the field, the battle's working values but for its two
// counts (turns started, draws made), the phase queue, both command packets,
// the position in the battle random table (whose values are the same for the
// whole battle) and the shared generator that the AI levels draw from. The
// per-turn hash alone cannot show a loop: a doll that stays out changes it
// every turn. The rules are deterministic, so two equal turn starts play on
// alike, but for two things the taken state leaves out:
//   - the turn count, which strategy B weighs until turn 33 (from then on its
//     weight stays the same): only turn starts from turn 33 on are compared;
//   - the marks that side 0's AI keeps of the dolls it has seen
//     (aiSeenBySide0: the taken state has them as zeros), which only ever
//     grow: a stretch counts once it has been played twice over, every turn
//     start of the second pass equal to the one a stretch earlier, so the
//     second pass has seen no doll the first had not.
// So a battle loops once the turns N to M (p = M - N + 1 turns, N at least 33)
// were played twice in a row: the turn starts N to M + 1 equal, one by one,
// the turn starts p turns later. What else the rules keep (the steps of their
// routines) is over at a turn start.
class BattleLoopWatch {
public:
    static constexpr int kSteadyTurn = 33;
    // Call once at every turn start of one battle; true once the battle is
    // shown to loop, with the stretch that repeats in firstTurn..lastTurn.
    bool AtTurnStart(int turn);
    // The same with the turn start's state given (tests).
    bool AddTurnStart(int turn, std::string state);
    int firstTurn = 0, lastTurn = 0;

private:
    bool Same(int a, int b) const;
    int startTurn_ = 0;                 // the turn of states_[0]
    std::vector<std::string> states_;   // one per turn start, in turn order
    std::vector<uint64_t> keys_;        // their hashes
    std::unordered_map<uint64_t, std::vector<int>> turnsByKey_;
};
// The state AtTurnStart takes (see above), as bytes.
std::string TakeBattleTurnState();

// Message hold of 0 frames for the headless defaults: a held message ends on
// the frame after it is typed. Holding changes no draw and no result.
void UseFastHeadlessMessages(bool fast);
