#include <gtest/gtest.h>

#include <vector>

#include "battle/battle_random.h"
#include "battle/battle_state.h"
#include "platform/random.h"

namespace {

constexpr int kFullRange = 2147483647;  // a draw of the whole value

struct SeedCase {
    uint32_t seed;
    int first[3];   // the first three draws: entries 1, 2, 3 of the block
    int last;       // the 127th draw: entry 127
    int refilled;   // the 128th draw: entry 0 of the regenerated block
};

// Worked out from the reference generator (1998 seeding): the seed list is
// drawn from the seed, the block from entry 1 of the seed list, and every
// value is the generator's output shifted right by one. Seed 0 leaves the
// generator all zero, so every value of its table is 0.
const SeedCase kSeedCases[] = {
    {0, {0, 0, 0}, 0, 0},
    {1, {98700385, 414039694, 1719049811}, 918552349, 680779850},
    {22103, {1298881239, 614349760, 924084181}, 1527153934, 620219672},
    {0xFFFFFFFFu, {758057307, 617812422, 943617975}, 507950198, 686862092},
};

class BattleRandomSeeds : public ::testing::TestWithParam<SeedCase> {};

TEST_P(BattleRandomSeeds, DrawsStartAtEntryOneAndRepeatEvery128) {
    const SeedCase& c = GetParam();
    SeedBattleRandom(c.seed);
    std::vector<int> draws;
    for (int i = 0; i < 256; ++i) draws.push_back(BattleRandom(kFullRange));

    EXPECT_EQ(draws[0], c.first[0]);
    EXPECT_EQ(draws[1], c.first[1]);
    EXPECT_EQ(draws[2], c.first[2]);
    EXPECT_EQ(draws[126], c.last);
    EXPECT_EQ(draws[127], c.refilled);  // the refill regenerates the same block
    EXPECT_EQ(draws[128], c.first[0]);
    for (int i = 0; i < 128; ++i) ASSERT_EQ(draws[i + 128], draws[i]) << "draw " << i;
    EXPECT_EQ(GetBattleState().randomDraws, 256);
}

TEST_P(BattleRandomSeeds, SmallRangesTakeTheValueModuloTheRange) {
    const SeedCase& c = GetParam();
    SeedBattleRandom(c.seed);
    EXPECT_EQ(BattleRandom(99), c.first[0] % 100);
    EXPECT_EQ(BattleRandom(1), c.first[1] % 2);
    EXPECT_EQ(BattleRandom(15), c.first[2] % 16);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BattleRandomSeeds, ::testing::ValuesIn(kSeedCases));

TEST(BattleRandom, ZeroAndNegativeRangesAnswerZeroButStillDraw) {
    SeedBattleRandom(22103);
    EXPECT_EQ(BattleRandom(0), 0);
    EXPECT_EQ(BattleRandom(-5), 0);
    EXPECT_EQ(GetBattleState().randomDraws, 2);
    EXPECT_EQ(BattleRandom(kFullRange), kSeedCases[2].first[2]);  // two values were used up
}

TEST(BattleRandom, TheSameSeedGivesTheSameSequenceWhateverRanBetween) {
    SeedBattleRandom(77);
    std::vector<int> first;
    for (int i = 0; i < 300; ++i) first.push_back(BattleRandom(1000));

    for (int i = 0; i < 5000; ++i) GetRandom(12345);  // the game's generator is shared
    SeedBattleRandom(77);
    EXPECT_EQ(GetBattleState().randomDraws, 0);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(BattleRandom(1000), first[size_t(i)]) << "draw " << i;
}

TEST(BattleRandom, RefillingReseedsFromTheSecondSeedEveryTime) {
    SeedBattleRandom(5);
    BattleRandomTable& table = GetBattleRandomTable();
    const std::vector<uint32_t> block(table.values, table.values + 128);
    for (int i = 0; i < 3; ++i) {
        RefillBattleRandom();
        EXPECT_EQ(std::vector<uint32_t>(table.values, table.values + 128), block);
        EXPECT_EQ(table.drawIndex, 0);
        EXPECT_EQ(table.seedIndex, 0);
    }
}

}  // namespace
