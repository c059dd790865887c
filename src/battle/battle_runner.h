// Whole battles without a scene: the phase machine run frame by frame from a
// battle start to its return phase, for headless programs (the battle
// simulator, tests, benchmarks).
#pragma once

#include <cstdint>
#include <functional>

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

// Runs frames until the return phase (19) has run or `maxFrames` frames have
// passed. `afterFrame` (may be empty) is called after every frame.
BattleRunResult RunBattleToEnd(int maxFrames, const std::function<void()>& afterFrame = {});

// Message hold of 0 frames for the headless defaults: a held message ends on
// the frame after it is typed. Holding changes no draw and no result.
void UseFastHeadlessMessages(bool fast);
