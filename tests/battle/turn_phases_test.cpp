// The escape, item, switch and result phases and the battle-end test.
#include <gtest/gtest.h>

#include "battle/battle_random.h"
#include "battle/command_packet.h"
#include "battle/turn_phases.h"
#include "rules_fixture.h"

namespace {

// The phase queue holds bytes, so an enumerator is converted before it is stored there or compared
// with the current phase.
uint8_t P(BattlePhase phase) { return uint8_t(phase); }

// The value the next battle random draw will use.
uint32_t PeekNextDraw() {
    const BattleRandomTable& t = GetBattleRandomTable();
    // A draw moves the index on before it reads, so the coming value sits one place past
    // drawIndex. From 127 the index wraps to 0, where the table is refilled first and the value
    // stored now would not be the one drawn; the check below reports that case.
    const int next = (t.drawIndex + 1) % 128;
    EXPECT_NE(next, 0) << "the next draw refills the table";
    return t.values[next];
}

struct EscapeCase {
    int s0, s1;
    bool sure;
    int chance;
};

// Rows print by what tells them apart (printed as raw bytes, the padding
// would be read unwritten).
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << "speeds " << c.s0 << "," << c.s1; }

class EscapeChances : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeChances, FollowTheSpeedDifference) {
    const EscapeCase& c = GetParam();
    EXPECT_EQ(EscapeChance(c.s0, c.s1, c.sure), c.chance);
}

// The chance is (s0 + 16 - s1) x 5 with a floor of 10. Equal speeds give 16 x 5 = 80, and 65
// against 60 gives 21 x 5 = 105, which no roll from 0 to 99 can miss. At 10 against 90 the sum is
// -320 and the floor applies, unless the sure flag makes it 100.
INSTANTIATE_TEST_SUITE_P(Table, EscapeChances,
                         ::testing::Values(EscapeCase{60, 60, false, 80},     // equal speeds
                                           EscapeCase{45, 60, false, 10},     // 15 slower: (45+16-60)x5 = 5, at least 10
                                           EscapeCase{65, 60, false, 105},    // always succeeds
                                           EscapeCase{10, 90, false, 10},     // far slower
                                           EscapeCase{10, 90, true, 100}));   // sure escape

TEST(EscapePhase, TheRollDecidesAndAFailureSpendsTheTurnAndKeepsTheBattleGoing) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SentOutBattle battle(0, 0, seed);
        battle.B(1).statStages[StatSpeed] = 4;  // side 1 far faster: chance 10
        GetCommandPacket(0).leaveFlag = 1;
        // The first entry is the phase being run and the second the one that follows it. A failed
        // escape moves on to the second entry, while a successful one goes to the result phase
        // instead.
        uint8_t* q = GetBattlePhaseQueue();
        q[0] = P(BattlePhase::PhaseEscape);
        q[1] = P(BattlePhase::PhaseItemFirst);
        const int chance = EscapeChance(GetEffectiveStat(battle.B(0), StatSpeed, 0, 1, 0),
                                        GetEffectiveStat(battle.B(1), StatSpeed, 0, 1, 0), false);
        // Stops the test if the fixture's speeds no longer reach the floor, since the outcome
        // predicted next is worked out from this chance.
        ASSERT_EQ(chance, 10);
        // Must be read before the phase runs and uses the draw. The roll is the value modulo 100
        // and has to be below the chance: 207 gives 7 and escapes, 210 gives 10 and does not.
        const bool escapes = int(PeekNextDraw() % 100) < chance;
        ASSERT_TRUE(battle.StepUntil([&] { return battle.Phase() != P(BattlePhase::PhaseEscape); }, 200));
        EXPECT_EQ(battle.Draws(), 1);
        if (escapes) {
            EXPECT_EQ(battle.LastMessage(), "Ran away from Wild Rival!");
            EXPECT_EQ(battle.Phase(), P(BattlePhase::PhaseResult));
        } else {
            EXPECT_EQ(battle.LastMessage(), "Can't run away!");
            EXPECT_EQ(battle.Phase(), P(BattlePhase::PhaseItemFirst));
            EXPECT_EQ(battle.B(0).actedThisTurn, 1);
            // The flag has to be cleared on failure, because CheckBattleEnd takes a set leave flag
            // in a wild battle as the end. With it cleared, the next check returns 1 and the
            // battle goes on.
            EXPECT_EQ(GetCommandPacket(0).leaveFlag, 0);
            EXPECT_EQ(CheckBattleEnd(), 1);
        }
    }
}

TEST(EscapePhase, AWildPuppetRunningAwayGoesStraightToTheWrapUp) {
    SentOutBattle battle;
    GetCommandPacket(1).leaveFlag = 1;
    GetBattlePhaseQueue()[0] = P(BattlePhase::PhaseEscape);
    ASSERT_TRUE(battle.StepUntil([&] { return battle.Phase() != P(BattlePhase::PhaseEscape); }, 200));
    EXPECT_EQ(battle.LastMessage(), "Wild Rival ran away!");
    EXPECT_EQ(battle.Phase(), P(BattlePhase::PhaseWrapUp));
    EXPECT_EQ(GetHeadlessBattleLog().sounds.front(), 43);
    EXPECT_EQ(battle.Draws(), 0);
}

struct SealCase {
    uint16_t item;
    int level;
    bool holds340, inProgress;
    int chance;
};

void PrintTo(const SealCase& c, std::ostream* os) {
    *os << "item " << c.item << " level " << c.level << " holds340 " << c.holds340 << " in progress " << c.inProgress;
}

class SealChances : public ::testing::TestWithParam<SealCase> {};

TEST_P(SealChances, FollowLevelItemAndHeldItem) {
    const SealCase& c = GetParam();
    EXPECT_EQ(SealChance(c.item, c.level, c.holds340, c.inProgress), c.chance);
}

// The base is 2000 minus 30 per level, with a minimum of 100: level 10 gives 1700, level 70 gives
// -100 and so 100. Item 534 ignores the level and yields a value ten below the largest signed
// 32-bit number. A seal in progress outranks even that and gives 0.
INSTANTIATE_TEST_SUITE_P(Table, SealChances,
                         ::testing::Values(SealCase{531, 70, false, false, 100},   // 2000 - 2100: the minimum
                                           SealCase{533, 70, false, false, 200},
                                           SealCase{531, 10, false, false, 1700},
                                           SealCase{532, 10, true, false, 5100},   // 1700 x2 x1.5
                                           SealCase{534, 99, false, false, 2147483637},
                                           SealCase{534, 5, false, true, 0}));     // a seal in progress

// A wild battle in which side 0 throws a sealing item at side 1.
struct SealBattle : SentOutBattle {
    explicit SealBattle(uint16_t item, uint32_t seed = 7) : SentOutBattle(0, 0, seed) {
        // Reports every item as category 5, so whichever item a test passes is handled as a
        // sealing item.
        GetBattleSceneServices().GetItemCategory = [](uint16_t) { return 5; };
        GetCommandPacket(0).itemId = item;
        // Side 0 is placed first so that its item is used in PhaseItemFirst, the phase that Run
        // steps through.
        GetBattleState().switchFirst = &GetBattleSide(0);
        GetBattleState().switchSecond = &GetBattleSide(1);
        uint8_t* q = GetBattlePhaseQueue();
        q[0] = P(BattlePhase::PhaseItemFirst);
        q[1] = P(BattlePhase::PhaseItemSecond);
    }
    // ASSERT_TRUE needs a function returning void, and its failure leaves only Run. The calling
    // test still goes on to its own checks.
    void Run() {
        ASSERT_TRUE(StepUntil([&] { return Phase() != P(BattlePhase::PhaseItemFirst); }, 500));
    }
};

TEST(ItemPhase, ASealInProgressAlwaysFailsButStillDrawsTwice) {
    SealBattle battle(534);
    battle.B(1).sealTurns = 3;
    battle.Run();
    // Both draws are made although the chance is 0, so later random results do not depend on
    // whether the seal could have worked.
    EXPECT_EQ(battle.Draws(), 2);
    EXPECT_EQ(battle.LastMessage(), "But the sealing failed...");
    // The running count of 3 stays as it was; a successful seal would have set it to 500.
    EXPECT_EQ(battle.B(1).sealTurns, 3);
    EXPECT_EQ(battle.B(0).actedThisTurn, 1);
}

TEST(ItemPhase, Item534SealsForCertainWithACountOf500) {
    SealBattle battle(534);
    battle.Run();
    EXPECT_EQ(battle.Draws(), 2);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(battle.Messages()[0].rfind("Player used ", 0), 0u);  // the fixture has no item names
    EXPECT_EQ(battle.LastMessage(), "Gotcha! Sealed Beta!");
    EXPECT_EQ(battle.B(1).sealTurns, 500);
}

TEST(ItemPhase, SealingAnotherTrainersPuppetIsRefusedWithoutDraws) {
    SealBattle battle(531);
    // Changed after the fixture has set up its wild battle and before Run. The refusal comes ahead
    // of the sealing roll, which is why no draw is counted.
    GetBattleState().battleType = BattleOperator;
    battle.Run();
    EXPECT_EQ(battle.Draws(), 0);
    EXPECT_EQ(battle.LastMessage(), "You can't seal another trainer's Puppet!");
}

TEST(CommandPackets, OnlyValidSlotsArgumentsAndItemsAreAccepted) {
    SentOutBattle battle;
    // Only item 525 counts as a sealing item here, so item 1 is refused for its category.
    GetBattleSceneServices().GetItemCategory = [](uint16_t item) { return item == 525 ? 5 : 0; };
    struct Case {
        uint8_t switchSlot;
        int32_t argument;
        uint16_t item;
        bool valid;
    };
    // Switch slots 5 and 255 pass and 6 does not. Arguments pass from -1 up to the last skill the
    // puppet really has, so 2 fails although it lies below the refused 4.
    const Case cases[] = {
        {255, -1, 0, true},  {5, -1, 0, true},    {6, -1, 0, false},    {255, 1, 0, true},
        {255, 2, 0, false},  // the puppet has no third skill
        {255, 4, 0, false},  {255, -2, 0, false}, {255, 0, 525, true},  {255, 0, 1, false},
        {255, 0, 1500, false},
    };
    for (const Case& c : cases) {
        CommandPacket& p = GetCommandPacket(1);
        // The packet is shared battle state reused by each row; without the reset, fields left by
        // the row before could decide the answer.
        ResetCommandPacket(p);
        p.switchSlot = c.switchSlot;
        p.argument = c.argument;
        p.itemId = c.item;
        EXPECT_EQ(IsCommandPacketValid(1), c.valid)
            << int(c.switchSlot) << " " << c.argument << " " << c.item;
    }
}

TEST(SwitchPhase, AChosenSwitchStillDrawsOnceAndKeepsTheChosenSlot) {
    HeadlessBattle battle({{kPlainSpecies, 50, 0, "A"}, {kPlainSpecies, 50, 0, "B"}, {kPlainSpecies, 50, 0, "C"}},
                          {{kPlainSpecies}}, 3);
    battle.SendOutFirst();
    GetBattleState().switchFirst = &GetBattleSide(0);
    GetBattleState().switchSecond = &GetBattleSide(1);
    GetBattler(0).command = 1;
    // Party slots count from 0, so 2 is C, and B is the other puppet that could come in.
    GetCommandPacket(0).switchSlot = 2;
    GetBattlePhaseQueue()[0] = P(BattlePhase::PhaseSwitchFirst);
    GetBattlePhaseQueue()[1] = P(BattlePhase::PhaseSendOut);
    ASSERT_TRUE(battle.StepToPhase(BattlePhase::PhaseSendOut, 500));
    EXPECT_EQ(GetBattleState().randomDraws, 1);
    EXPECT_EQ(battle.Messages().front(), "A! Come back!");
    // The draw is made even though the player has chosen, but its result must not replace the
    // choice, or B could be sent out instead of C.
    EXPECT_EQ(GetCommandPacket(0).switchSlot, 2);
    EXPECT_EQ(GetBattler(0).onField, 0);
    ASSERT_TRUE(battle.StepUntil([&] { return battle.Phase() != P(BattlePhase::PhaseSendOut); }, 500));
    EXPECT_STREQ(GetBattler(0).shownName, "C");
    EXPECT_EQ(battle.Messages().back(), "Go! C!");
}

struct EndCase {
    BattleType type;
    uint8_t leave0, leave1;
    bool wiped0, wiped1;
    int32_t stamp0, stamp1;
    int goesOn;
    uint8_t result;
};

// The flags are uint8_t, which a stream would write as characters, hence the casts to int.
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << "type " << int(c.type) << " leaves " << int(c.leave0) << "," << int(c.leave1) << " wiped " << c.wiped0
        << "," << c.wiped1 << " stamps " << c.stamp0 << "," << c.stamp1;
}

class BattleEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(BattleEnd, DecidesTheResult) {
    const EndCase& c = GetParam();
    SentOutBattle battle;
    GetBattleState().battleType = c.type;
    GetCommandPacket(0).leaveFlag = c.leave0;
    GetCommandPacket(1).leaveFlag = c.leave1;
    // Putting this one puppet at 0 HP is enough for CheckBattleEnd to count the whole side as
    // beaten.
    if (c.wiped0) battle.Slot(0).hp = 0;
    if (c.wiped1) battle.Slot(1).hp = 0;
    battle.B(0).faintStamp = c.stamp0;
    battle.B(1).faintStamp = c.stamp1;
    EXPECT_EQ(CheckBattleEnd(), c.goesOn);
    EXPECT_EQ(GetBattleState().lastBattleResult, c.result);
}

// Results are from side 0's view: 1 won, 2 lost, 0 tied. When both sides are wiped out the lower
// stamp fell first and loses, so stamps 0 and 1 give 2, and equal stamps give 0. The result can
// read 1 while the battle still goes on, as in the last row, so the end is told by the return
// value.
INSTANTIATE_TEST_SUITE_P(
    Table, BattleEnd,
    ::testing::Values(EndCase{BattleNetwork, 0, 0, true, true, 0, 1, 0, 2},   // side 0's last fell first: lost
                      EndCase{BattleNetwork, 0, 0, true, true, 1, 0, 0, 1},
                      EndCase{BattleNetwork, 0, 0, true, true, 0, 0, 0, 0},
                      EndCase{BattleNetwork, 1, 1, false, false, 0, 0, 0, 0},  // both surrender
                      EndCase{BattleNetwork, 0, 1, false, false, 0, 0, 0, 1},
                      EndCase{BattleNetwork, 0, 0, false, false, 0, 0, 1, 0},  // equal ratios: a tie so far
                      EndCase{BattleWild, 0, 0, true, false, 0, 0, 0, 2},
                      EndCase{BattleWild, 0, 0, false, true, 0, 0, 0, 1},
                      EndCase{BattleWild, 1, 0, false, false, 0, 0, 0, 1},     // ran away
                      EndCase{BattleWild, 0, 0, false, false, 0, 0, 1, 1}));

}  // namespace
