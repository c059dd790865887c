/*
 * Pins down which side goes first, both in a turn and when puppets are sent in, and how many
 * battle random draws each decision costs. A test builds its battle through the fixture, which
 * fills the global battle state, then adjusts stages, items, abilities or terrain and calls the
 * deciding function. The outcome is read back from that same state as side pointers and order
 * indices. Draw counts are checked beside the order, because two machines playing from one seed
 * agree only while they draw equally often.
 */
#include <gtest/gtest.h>

#include "battle/turn_order.h"
#include "battle/battle_random.h"
#include "rules_fixture.h"

namespace {

// The value of the next draw of the table, without drawing it.
int PeekNextBit() {
    // The table is taken by value and put back together with the draw count, so the bit read here
    // is the very one the next decision gets. Without that, the peek would use the bit up and the
    // tie check would compare against the wrong draw.
    const BattleRandomTable saved = GetBattleRandomTable();
    const int32_t draws = GetBattleState().randomDraws;
    const int bit = BattleRandom(1);
    GetBattleRandomTable() = saved;
    GetBattleState().randomDraws = draws;
    return bit;
}

int FirstSide() { return GetBattleState().turnFirst->sideIndex; }

TEST(TurnOrder, AnEqualTieFollowsTheDrawnBitInALocalBattle) {
    for (uint32_t seed = 1; seed <= 16; ++seed) {
        SentOutBattle battle(0, 0, seed);
        const int bit = PeekNextBit();
        DecideTurnOrder(nullptr, nullptr, nullptr, nullptr, 0, 0, true);
        EXPECT_EQ(FirstSide(), bit == 0 ? 0 : 1);
        EXPECT_EQ(GetBattleState().turnSecond->sideIndex, 1 - FirstSide());
        EXPECT_EQ(battle.B(FirstSide()).turnOrderIndex, 0);
        EXPECT_EQ(battle.B(1 - FirstSide()).turnOrderIndex, 1);
        EXPECT_EQ(battle.Draws(), 1);
    }
}

// The host sees its own puppet as side 0 with host flag 1; the guest sees the
// same two puppets the other way round with host flag 0. From one seed both
// must put the same puppet first, turn after turn.
TEST(TurnOrder, TiesAreMirroredByTheHostFlagSoBothMachinesAgree) {
    for (uint32_t seed = 1; seed <= 32; ++seed) {
        std::string hostFirst, guestFirst;
        for (int machine = 0; machine < 2; ++machine) {
            const char* own = machine == 0 ? "Host" : "Guest";
            const char* peer = machine == 0 ? "Guest" : "Host";
            HeadlessBattle battle({{kPlainSpecies, 50, 0, own}}, {{kPlainSpecies, 50, 0, peer}}, seed, BattleNetwork);
            battle.SendOutFirst();
            GetBattleSide(0).hostFlag = machine == 0 ? 1 : 0;
            GetBattleSide(1).hostFlag = machine == 0 ? 0 : 1;
            std::string& firsts = machine == 0 ? hostFirst : guestFirst;
            // Equal speeds make both decisions of a turn ties, so each machine settles ten of them
            // from its seed. The host flags must be in place before the first.
            for (int turn = 0; turn < 5; ++turn) {
                DecideSwitchInOrder();
                // Names are collected instead of side indices, because the same puppet is side 0
                // on one machine and side 1 on the other. A turn adds "HostGuest," when the host's
                // puppet wins the switch-in tie and the guest's the turn tie.
                firsts += GetBattleState().switchFirst->battler.shownName;
                DecideTurnOrder(nullptr, nullptr, nullptr, nullptr, 0, 0, true);
                firsts += GetBattleState().turnFirst->battler.shownName;
                firsts += ",";
            }
        }
        EXPECT_EQ(hostFirst, guestFirst) << "seed " << seed;
    }
}

struct OrderCase {
    const char* what;
    int8_t priority0, priority1;
    uint16_t item0, item1;
    uint16_t ability0, ability1;
    int8_t speedStage0, speedStage1;
    uint8_t tailwind1;
    uint8_t terrain;
    int expectedFirst;
};

// Rows print by what tells them apart (printed as raw bytes, the padding
// would be read unwritten).
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.what; }

class TurnOrderCases : public ::testing::TestWithParam<OrderCase> {};

TEST_P(TurnOrderCases, DecideByPriorityItemAbilityThenSpeedAndAlwaysDrawOnce) {
    const OrderCase& c = GetParam();
    SentOutBattle battle(c.item0, c.item1);
    battle.B(0).ability = c.ability0;
    battle.B(1).ability = c.ability1;
    battle.B(0).statStages[StatSpeed] = c.speedStage0;
    battle.B(1).statStages[StatSpeed] = c.speedStage1;
    battle.B(1).tailwindTurns = c.tailwind1;
    GetFieldState().terrain = c.terrain;
    DecideTurnOrder(nullptr, nullptr, nullptr, nullptr, c.priority0, c.priority1, true);
    EXPECT_EQ(FirstSide(), c.expectedFirst) << c.what;
    EXPECT_EQ(battle.Draws(), 1) << c.what;
}

// Several rows set speed against the expected winner: in the first, side 1 is two stages faster,
// yet priority 1 against 0 puts side 0 first. In the last two, side 1's doubled speed passes side
// 0's one-stage lead, and terrain 4 then reverses that order.
INSTANTIATE_TEST_SUITE_P(
    Orders, TurnOrderCases,
    ::testing::Values(
        OrderCase{"higher priority", 1, 0, 0, 0, 1, 1, 0, 2, 0, 0, 0},
        OrderCase{"priority beats item 281 and ability 271", 1, 0, 281, 0, 271, 1, 0, 0, 0, 0, 0},
        OrderCase{"item 281 moves last", 0, 0, 281, 0, 1, 1, 2, 0, 0, 0, 1},
        OrderCase{"both hold 281: A's decides", 0, 0, 281, 281, 1, 1, 0, 2, 0, 0, 1},
        OrderCase{"ability 271 moves last", 0, 0, 0, 0, 1, 271, 0, 2, 0, 0, 0},
        OrderCase{"both 271: speed decides", 0, 0, 0, 0, 271, 271, 0, 2, 0, 0, 1},
        OrderCase{"faster first", 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0},
        OrderCase{"Genbu: slower first", 0, 0, 0, 0, 1, 1, 1, 0, 0, 4, 1},
        OrderCase{"tailwind doubles speed", 0, 0, 0, 0, 1, 1, 1, 0, 3, 0, 1},
        OrderCase{"Genbu after tailwind", 0, 0, 0, 0, 1, 1, 1, 0, 3, 4, 0}));

TEST(TurnOrder, WithoutTheDrawFlagNothingIsDrawnAndATieGoesToSide0) {
    SentOutBattle battle;
    DecideTurnOrder(nullptr, nullptr, nullptr, nullptr, 0, 0, false);
    EXPECT_EQ(FirstSide(), 0);
    EXPECT_EQ(battle.Draws(), 0);
}

TEST(SwitchInOrder, DrawsOnlyOnASpeedTie) {
    SentOutBattle battle;
    battle.B(1).statStages[StatSpeed] = 1;
    DecideSwitchInOrder();
    EXPECT_EQ(battle.Draws(), 0);
    EXPECT_EQ(GetBattleState().switchFirst, &GetBattleSide(1));
    EXPECT_EQ(battle.B(1).switchOrderIndex, 0);
    EXPECT_EQ(battle.B(0).switchOrderIndex, 1);
    GetFieldState().terrain = TerrainGenbu;
    DecideSwitchInOrder();
    EXPECT_EQ(GetBattleState().switchFirst, &GetBattleSide(0));
    // With both stages at 0 again the speeds tie, and this third call makes the one draw. The
    // count runs on through the test, so the Genbu call before it drew nothing.
    battle.B(1).statStages[StatSpeed] = 0;
    DecideSwitchInOrder();
    EXPECT_EQ(battle.Draws(), 1);
}

TEST(TurnOrder, EachHeadlessTurnDrawsTheWildPickAndOneBitWhenSpeedsDiffer) {
    HeadlessBattle battle({{kPlainSpecies, 60}}, {{kPlainSpecies, 40}}, 5);
    ASSERT_TRUE(battle.StepToPhase(BattlePhase::PhaseCommand, 2000));
    for (int turn = 0; turn < 3; ++turn) {
        // Taken once the command phase is reached, which leaves out the draws of the opening. The
        // switch-in order adds none to the two expected below, since levels 60 and 40 give
        // different speeds.
        const int before = GetBattleState().randomDraws;
        battle.StepFrame();  // the wild puppet's pick, then both orders
        EXPECT_EQ(GetBattleState().randomDraws - before, 2);
        EXPECT_EQ(GetBattleState().turnFirst, &GetBattleSide(0));
        ASSERT_TRUE(battle.StepToPhase(BattlePhase::PhaseCommand, 2000));
    }
}

}  // namespace
