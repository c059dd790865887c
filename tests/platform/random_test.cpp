#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "platform/random.h"

namespace {

// A straight transcription of the 1998 reference code (sgenrand and genrand),
// kept apart from the generator under test.
struct ReferenceTwister {
    uint32_t mt[624];
    int mti = 625;

    void Seed(uint32_t seed) {
        for (int i = 0; i < 624; i++) {
            mt[i] = seed & 0xffff0000u;
            seed = 69069 * seed + 1;
            mt[i] |= (seed & 0xffff0000u) >> 16;
            seed = 69069 * seed + 1;
        }
        mti = 624;
    }

    uint32_t Next() {
        static const uint32_t mag01[2] = {0x0, 0x9908b0dfu};
        uint32_t y;
        if (mti >= 624) {
            int kk;
            if (mti == 625) Seed(4357);
            for (kk = 0; kk < 624 - 397; kk++) {
                y = (mt[kk] & 0x80000000u) | (mt[kk + 1] & 0x7fffffffu);
                mt[kk] = mt[kk + 397] ^ (y >> 1) ^ mag01[y & 0x1];
            }
            for (; kk < 623; kk++) {
                y = (mt[kk] & 0x80000000u) | (mt[kk + 1] & 0x7fffffffu);
                mt[kk] = mt[kk + (397 - 624)] ^ (y >> 1) ^ mag01[y & 0x1];
            }
            y = (mt[623] & 0x80000000u) | (mt[0] & 0x7fffffffu);
            mt[623] = mt[396] ^ (y >> 1) ^ mag01[y & 0x1];
            mti = 0;
        }
        y = mt[mti++];
        y ^= (y >> 11);
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= (y >> 18);
        return y;
    }
};

std::vector<uint32_t> FirstWords(RandomState& state, int count) {
    std::vector<uint32_t> words;
    for (int i = 0; i < count; ++i) words.push_back(NextRandomWord(state));
    return words;
}

}  // namespace

TEST(Random, FirstOutputsMatchTheReferenceForSeeds1And4357) {
    struct Case {
        uint32_t seed;
        std::vector<uint32_t> words;
    };
    const Case cases[] = {
        {1, {0xd3f6b9e5u, 0xef284157u, 0x0d3639c7u, 0x22f28abfu, 0xc8061f7eu, 0x57974ebcu, 0xd0d92ee3u, 0xe0db49c9u}},
        {4357, {0xaae64ac3u, 0x5e7c47dau, 0xb98e8121u, 0xb010f327u, 0x92da86b4u, 0xcf8f28c4u, 0x4565c353u, 0xd6781b71u}},
    };
    for (const Case& c : cases) {
        RandomState state = kUnseededRandom;
        SeedRandom(state, c.seed);
        EXPECT_EQ(FirstWords(state, 8), c.words) << "seed " << c.seed;

        // Past several regenerations of the 624-word block as well.
        ReferenceTwister reference;
        reference.Seed(c.seed);
        SeedRandom(state, c.seed);
        for (int i = 0; i < 3000; ++i) ASSERT_EQ(NextRandomWord(state), reference.Next()) << "seed " << c.seed << " draw " << i;
    }
}

TEST(Random, NeverSeededGeneratorStartsFromSeed4357) {
    RandomState fresh = kUnseededRandom;
    RandomState seeded = kUnseededRandom;
    SeedRandom(seeded, 4357);
    EXPECT_EQ(FirstWords(fresh, 700), FirstWords(seeded, 700));
}

TEST(Random, GetRandomScalesTheNextOutputIntoZeroToMax) {
    // Seed 99, one draw each with max 0, 2^31 - 1, 359 and 2000000000, twice.
    const int maxes[8] = {0, 2147483647, 359, 2000000000, 0, 2147483647, 359, 2000000000};
    const int golden[8] = {0, 1132380372, 144, 1785055606, 0, 445013035, 68, 1867774989};
    RandomState draws = kUnseededRandom;
    SeedRandom(draws, 99);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(GetRandom(draws, maxes[i]), golden[i]) << i;
    for (int i = 0; i < 2000; ++i) {
        const int max = i % 360;
        const int got = GetRandom(draws, max);
        ASSERT_GE(got, 0);
        ASSERT_LE(got, max);
    }
}

TEST(Random, NegativeMaxAnswersZeroButStillDraws) {
    RandomState a = kUnseededRandom, b = kUnseededRandom;
    SeedRandom(a, 7);
    SeedRandom(b, 7);
    for (int max : {-1, -2, -1000, int(0x80000000u)}) {
        EXPECT_EQ(GetRandom(a, max), 0) << max;
        NextRandomWord(b);
    }
    EXPECT_EQ(NextRandomWord(a), NextRandomWord(b));  // the sequence stays in step
}

TEST(Random, GlobalGeneratorAndASecondThreadsOwnStateDoNotDisturbEachOther) {
    SeedRandom(12345u);
    RandomState expected = kUnseededRandom;
    SeedRandom(expected, 12345u);

    std::thread writer([] {
        RandomState own = kUnseededRandom;
        SeedRandom(own, 1);
        for (int i = 0; i < 100000; ++i) GetRandom(own, 255);
    });
    std::vector<int> drawn, wanted;
    for (int i = 0; i < 1000; ++i) {
        drawn.push_back(GetRandom(1000));
        wanted.push_back(GetRandom(expected, 1000));
    }
    writer.join();
    EXPECT_EQ(drawn, wanted);
    SeedRandom(12345u);
    EXPECT_EQ(GetRandom(1000), wanted[0]);
}
