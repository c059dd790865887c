// The game's random numbers: a Mersenne Twister (MT19937) with the seeding
// routine of the original 1998 reference code. Battles, network peers and
// replays all depend on drawing the same sequence from the same seed, so the
// generator is written out here rather than taken from the standard library
// (std::mt19937 seeds differently).
#pragma once

#include <cstdint>

// One generator. The global one below serves the main thread; a second thread
// (the save writer) owns its own record so it never disturbs the main
// thread's sequence.
struct RandomState {
    uint32_t mt[624];
    int index;  // next word to hand out; 625 = never seeded
};

// The state of a generator that was never seeded; its first draw seeds it
// with 4357.
constexpr RandomState kUnseededRandom = {{}, 625};

void SeedRandom(RandomState& state, uint32_t seed);
// The next tempered 32-bit output.
uint32_t NextRandomWord(RandomState& state);
// 0..max inclusive: (next output * (max + 1)) >> 32. One output is drawn on
// every call; a negative max answers 0.
int GetRandom(RandomState& state, int max);

// The shared generator of the main thread: the rules' draws (doll making,
// drops, the new game) and the cosmetic ones (loading particles, title stars)
// all come from it, in the order they are made. Functions that draw take a
// `RandomState&` that defaults to it, so a caller can hand in another.
RandomState& SharedRandom();

// The same on the shared generator (main thread only).
void SeedRandom(uint32_t seed);
uint32_t NextRandomWord();
int GetRandom(int max);
