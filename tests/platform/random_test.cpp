/*
 * Checks the kit's random generator against a second implementation of the same algorithm, against
 * fixed values and against itself. The tests build their states from kUnseededRandom, mostly seed
 * them, and compare what is drawn. The number of draws matters throughout, because one too many or
 * too few shifts every later value. Only the last test uses the global generator, which it
 * compares with a local state given the same seed.
 */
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
    // The index of the next word to hand out. 624 means the block is used up, 625 that no seed was
    // ever given.
    int mti = 625;

    void Seed(uint32_t seed) {
        mt[0] = seed;
        // Each word is the one before times 69069, cut to 32 bits, so seed 0 fills the block with
        // zeros. The loop leaves mti at 624, which makes the next draw renew the block first.
        for (mti = 1; mti < 624; mti++) mt[mti] = 69069 * mt[mti - 1];
    }

    uint32_t Next() {
        static const uint32_t mag01[2] = {0x0, 0x9908b0dfu};
        uint32_t y;
        if (mti >= 624) {
            int kk;
            if (mti == 625) Seed(4357);
            // The block is renewed in place, in rising order. The first 227 words mix in a word
            // 397 places on that is still old; from 227 on, the index wraps back to words already
            // renewed in this pass, so the order can't change.
            for (kk = 0; kk < 624 - 397; kk++) {
                y = (mt[kk] & 0x80000000u) | (mt[kk + 1] & 0x7fffffffu);
                mt[kk] = mt[kk + 397] ^ (y >> 1) ^ mag01[y & 0x1];
            }
            for (; kk < 623; kk++) {
                y = (mt[kk] & 0x80000000u) | (mt[kk + 1] & 0x7fffffffu);
                mt[kk] = mt[kk + (397 - 624)] ^ (y >> 1) ^ mag01[y & 0x1];
            }
            // The last word has no neighbour after it and pairs with mt[0], which is already new.
            y = (mt[623] & 0x80000000u) | (mt[0] & 0x7fffffffu);
            mt[623] = mt[396] ^ (y >> 1) ^ mag01[y & 0x1];
            mti = 0;
        }
        y = mt[mti++];
        // These steps change only the copy in y; the stored word stays as it is for the next
        // renewal.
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

TEST(Random, FirstOutputsMatchThe1998ReferenceForSeeds1And4357And0) {
    struct Case {
        uint32_t seed;
        std::vector<uint32_t> words;
    };
    const Case cases[] = {
        {1, {0xe2450886u, 0xf94c56fau, 0x81f0eeafu, 0xe30e8878u, 0xb07a203cu, 0xf179224eu, 0xedc4f1c4u, 0x7cd78bffu}},
        // The known answers published with the 1998 code.
        {4357, {0xd13c8af5u, 0xffc27482u, 0x82a6958bu, 0x21ac240au, 0x09110bbau, 0xfe127bc0u, 0xa02e7212u, 0x10060698u}},
        // Seed 0 leaves the state all zero: the generator answers 0 for ever.
        {0, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        RandomState state = kUnseededRandom;
        SeedRandom(state, c.seed);
        EXPECT_EQ(FirstWords(state, 8), c.words) << "seed " << c.seed;

        // Past several regenerations of the 624-word block as well.
        ReferenceTwister reference;
        reference.Seed(c.seed);
        // Seeded again because the check above drew eight words, and both generators must start
        // level.
        SeedRandom(state, c.seed);
        for (int i = 0; i < 3000; ++i) ASSERT_EQ(NextRandomWord(state), reference.Next()) << "seed " << c.seed << " draw " << i;
    }
}

TEST(Random, NeverSeededGeneratorStartsFromSeed4357) {
    RandomState fresh = kUnseededRandom;
    RandomState seeded = kUnseededRandom;
    SeedRandom(seeded, 4357);
    // 700 draws go past the first 624 words, so the second block is compared too.
    EXPECT_EQ(FirstWords(fresh, 700), FirstWords(seeded, 700));
}

TEST(Random, GetRandomScalesTheNextOutputIntoZeroToMax) {
    // Seed 99, one draw each with max 0, 2^31 - 1, 359 and 2000000000, twice.
    const int maxes[8] = {0, 2147483647, 359, 2000000000, 0, 2147483647, 359, 2000000000};
    const int golden[8] = {0, 213409993, 260, 834871790, 0, 1050821797, 233, 676404632};
    RandomState draws = kUnseededRandom;
    SeedRandom(draws, 99);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(GetRandom(draws, maxes[i]), golden[i]) << i;
    for (int i = 0; i < 2000; ++i) {
        // The limits run from 0 to 359, and the limit itself is an allowed answer.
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
    // The edges are -1, where max + 1 is 0, and the lowest int, whose negation doesn't fit in an
    // int.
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
        // These draws run beside the global ones below; a shared state would shift that sequence.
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
