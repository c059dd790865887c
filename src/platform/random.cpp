#include "platform/random.h"

namespace {

constexpr int kWords = 624;
constexpr int kShift = 397;
constexpr uint32_t kMatrixA = 0x9908b0dfu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7fffffffu;
constexpr uint32_t kDefaultSeed = 4357;

RandomState g_random = kUnseededRandom;

uint32_t Twist(uint32_t upper, uint32_t lower, uint32_t far) {
    uint32_t y = (upper & kUpperMask) | (lower & kLowerMask);
    return far ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
}

void Regenerate(RandomState& s) {
    for (int k = 0; k < kWords; ++k)
        s.mt[k] = Twist(s.mt[k], s.mt[(k + 1) % kWords], s.mt[(k + kShift) % kWords]);
    s.index = 0;
}

}  // namespace

void SeedRandom(RandomState& state, uint32_t seed) {
    // Each word is the previous one times 69069, in 32 bits. Seed 0 therefore
    // leaves every word 0 and the generator answers 0 for ever; peers and
    // replays must compute the same, so it stays that way.
    state.mt[0] = seed;
    for (int i = 1; i < kWords; ++i) state.mt[i] = 69069u * state.mt[i - 1];
    state.index = kWords;
}

uint32_t NextRandomWord(RandomState& state) {
    if (state.index < 0 || state.index > kWords) SeedRandom(state, kDefaultSeed);
    if (state.index == kWords) Regenerate(state);
    uint32_t y = state.mt[state.index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    return y;
}

int GetRandom(RandomState& state, int max) {
    uint64_t word = NextRandomWord(state);
    if (max < 0) return 0;
    return static_cast<int>((word * (static_cast<uint64_t>(max) + 1u)) >> 32);
}

RandomState& SharedRandom() { return g_random; }

void SeedRandom(uint32_t seed) { SeedRandom(g_random, seed); }
uint32_t NextRandomWord() { return NextRandomWord(g_random); }
int GetRandom(int max) { return GetRandom(g_random, max); }
