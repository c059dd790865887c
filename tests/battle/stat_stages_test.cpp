/*
 * Runs stat stage changes frame by frame in a headless battle, then compares the stored stage with
 * the messages, sounds, banners and frame counts left behind. A routine is called again until it
 * reports that it has finished, and its progress between calls sits in the shared battle state, so
 * the step is set to 0 before a run. Abilities and turn counters are written straight into the
 * battlers to bring a rule into play. The last tests call the stage and HP functions directly,
 * without a routine.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle_fixture.h"

namespace {

// Full-width digits as the game writes stage counts (code page 932).
std::string Wide(int digit) { return std::string{char(0x82), char(0x4F + digit)}; }

class StatStages : public ::testing::Test {
protected:
    StatStages() : battle({{kPlainSpecies, 50, 0, "Alpha"}}, {{kPlainSpecies, 50, 0, "Beta"}}, 1) {
        battle.SendOutFirst();
    }
    // Runs a whole stat change on `side` and answers the frames it took.
    int Change(int side, int stat, int amount, uint8_t showRefusal = 1, uint8_t showGlow = 0, uint8_t self = 0) {
        GetBattleState().statChangeStep = 0;
        // RunStatStageChange takes the stat before the side, the reverse of Change. Both are
        // passed as int, so swapping them would still compile.
        return battle.RunRoutine([&] { return RunStatStageChange(stat, side, amount, showRefusal, showGlow, self, nullptr); });
    }
    HeadlessBattle battle;
};

struct StageCase {
    int side;
    int stat;
    int start;
    int amount;
    int stored;
    std::string message;  // "" = none
};

// Rows print by what tells them apart (printed as raw bytes, the padding
// would be read unwritten).
void PrintTo(const StageCase& c, std::ostream* os) {
    *os << "side " << c.side << " stat " << c.stat << " from " << c.start << " by " << c.amount;
}

// StatStages is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class StatStageChanges : public StatStages, public ::testing::WithParamInterface<StageCase> {};

TEST_P(StatStageChanges, ChangeTheStageWithItsText) {
    const StageCase& c = GetParam();
    Battler& b = GetBattler(c.side);
    SetStatStage(b, c.start, c.stat);
    EXPECT_GT(Change(c.side, c.stat, c.amount), 0);
    EXPECT_EQ(GetStatStage(c.stat, b), c.stored);
    if (c.message.empty()) {
        EXPECT_TRUE(battle.Messages().empty());
    } else {
        // ASSERT stops the test here if there is no message, so the index below cannot read an
        // empty vector.
        ASSERT_EQ(battle.Messages().size(), 1u);
        EXPECT_EQ(battle.Messages()[0], c.message);
    }
}

// The text counts the stages really gained or lost: Evasion from -3 by -6 stops at -6 and reads as
// a fall of 3. Crit Rate runs from 0 to 2, so 1 plus 4 stores 2 and reads as a rise of one stage.
// The doubled backslash puts a backslash and an n in the text, not a line break.
INSTANTIATE_TEST_SUITE_P(
    Texts, StatStageChanges,
    ::testing::Values(StageCase{0, StatFoAtk, 0, 1, 1, "Alpha's FoAtk rose!"},
                      StageCase{0, StatFoAtk, 5, 2, 6, "Alpha's FoAtk rose!"},  // only one stage was left
                      StageCase{0, StatSpeed, 0, 2, 2, "Alpha's Speed rose by " + Wide(2) + " stages!"},
                      StageCase{1, StatSpDef, 0, -1, -1, "Enemy Beta's SpDef fell!"},
                      StageCase{1, StatEvasion, -3, -6, -6, "Enemy Beta's Evasion fell by " + Wide(3) + " stages!"},
                      StageCase{0, StatAccuracy, 6, 1, 6, "Alpha's Accuracy can't go any\\nhigher!"},
                      StageCase{0, StatCritRate, 0, -1, 0, "Alpha's Crit Rate can't go any\\nlower!"},
                      StageCase{0, StatCritRate, 1, 4, 2, "Alpha's Crit Rate rose!"}));

TEST_F(StatStages, ARefusalWithoutItsMessageFinishesAtOnce) {
    SetStatStage(GetBattler(0), 6, StatFoDef);
    // The fourth argument turns the refusal text off, so there is nothing to hold and the single
    // call counts as one frame.
    EXPECT_EQ(Change(0, StatFoDef, 1, 0), 1);
    EXPECT_TRUE(battle.Messages().empty());
}

TEST_F(StatStages, AMessageIsHeldForTheHoldTimeThenTheWindowIsCleared) {
    EXPECT_EQ(Change(0, StatFoAtk, 1), 1 + 31);  // the change, then 31 frames of a 30-frame hold
    EXPECT_EQ(GetHeadlessBattleLog().windowClears, 1);
}

TEST_F(StatStages, TheGlowRisesHoldsAndFallsWithTheSoundOfItsDirection) {
    uint8_t done = 0;
    Battler& b = GetBattler(1);
    // This test calls ChangeStatWithMessage itself to look at the glow after each frame. That
    // routine has its own step, which Change does not reset.
    GetBattleState().statMessageStep = 0;
    float highest = 0;
    const int frames = battle.RunRoutine([&] {
        const int r = ChangeStatWithMessage(1, StatSpAtk, -2, 1, 1, &done);
        highest = std::max(highest, b.statGlowLevel);
        // The kind is checked just while the routine is running and done is unset, because it is
        // back to 0 by the end.
        if (r == 1 && done == 0) {
            EXPECT_EQ(b.statGlowKind, 2);
        }
        return r;
    });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(highest, 255.0f);
    EXPECT_EQ(b.statGlowKind, 0);
    EXPECT_EQ(b.statGlowLevel, 0.0f);
    EXPECT_EQ(GetHeadlessBattleLog().sounds, std::vector<int>{59});
    // The change, 10 frames rising, 31 at 255, 11 falling, the message held.
    EXPECT_EQ(frames, 1 + 10 + 31 + 11 + 31);
}

TEST_F(StatStages, WaterVeilRefusesADropUnlessItIsSelfInflicted) {
    Battler& b = GetBattler(0);
    b.waterVeilTurns = 3;
    Change(0, StatFoDef, -1);
    EXPECT_EQ(GetStatStage(StatFoDef, b), 0);
    EXPECT_EQ(battle.Messages(), std::vector<std::string>{"Alpha's Water Veil prevents\\nstat drops!"});
    Change(0, StatFoDef, -1, 1, 0, 1);
    EXPECT_EQ(GetStatStage(StatFoDef, b), -1);
}

TEST_F(StatStages, AbilityInversionTurnsADropIntoARaiseThatWaterVeilAllows) {
    Battler& b = GetBattler(1);
    b.ability = 264;
    b.waterVeilTurns = 3;
    // The drop is inverted before Water Veil judges it, so the veil sees a raise and the stage
    // goes from 0 to 1.
    Change(1, StatSpeed, -1);
    EXPECT_EQ(GetStatStage(StatSpeed, b), 1);
    GetBattler(0).ability = 380;  // the opponent's inversion cancels the own one
    Change(1, StatSpeed, 1);
    EXPECT_EQ(GetStatStage(StatSpeed, b), 2);
    // These two calls differ in the fourth argument alone, and the sign of the answer follows it:
    // -1 with 1, and 1 with 0.
    EXPECT_EQ(ChangeStatStage(b, 1, StatSpeed, 1, 0), -1);
    EXPECT_EQ(ChangeStatStage(b, 1, StatSpeed, 0, 0), 1);
    EXPECT_EQ(GetStatStage(StatSpeed, b), 2);  // asking changes nothing
}

TEST_F(StatStages, AbilityDoublingDoublesTheAmount) {
    GetBattler(0).ability = 310;
    Change(0, StatSpAtk, 1);
    EXPECT_EQ(GetStatStage(StatSpAtk, GetBattler(0)), 2);
}

TEST_F(StatStages, GuardingAbilityShowsItsBannerAndKeepsTheStage) {
    GetBattler(1).ability = 261;
    Change(1, StatFoAtk, -1);
    EXPECT_EQ(GetStatStage(StatFoAtk, GetBattler(1)), 0);
    // The banner is logged with side 1, the holder of the ability, not the side that caused the
    // drop.
    EXPECT_EQ(GetHeadlessBattleLog().banners, std::vector<int>{1});
    EXPECT_EQ(battle.Messages(), std::vector<std::string>{"Beta's FoAtk has dropped!"});
}

TEST_F(StatStages, AnOpponentWithTheSameGuardingAbilityGetsThrough) {
    GetBattler(1).ability = 261;
    GetBattler(0).ability = 261;
    Change(1, StatFoAtk, -1);
    EXPECT_EQ(GetStatStage(StatFoAtk, GetBattler(1)), -1);
}

TEST_F(StatStages, AccuracyGuardIsIgnoredByAnOpponentThatIgnoresAbilities) {
    GetBattler(0).ability = 280;
    Change(0, StatAccuracy, -1);
    EXPECT_EQ(GetStatStage(StatAccuracy, GetBattler(0)), 0);
    // The stage is still 0 after the refusal, so the -1 below comes from the second attempt alone.
    GetBattler(1).ability = 293;
    Change(0, StatAccuracy, -1);
    EXPECT_EQ(GetStatStage(StatAccuracy, GetBattler(0)), -1);
}

TEST_F(StatStages, ADropAnswersWithASharpRaiseForTheRetaliatingAbility) {
    GetBattler(0).ability = 262;
    Change(0, StatSpeed, -1);
    EXPECT_EQ(GetStatStage(StatSpeed, GetBattler(0)), -1);
    EXPECT_EQ(GetStatStage(StatFoAtk, GetBattler(0)), 2);
    EXPECT_EQ(battle.Messages(),
              (std::vector<std::string>{"Alpha's Speed fell!", "Alpha's FoAtk rose by " + Wide(2) + " stages!"}));
    GetBattler(0).ability = 263;
    // SpAtk has not been touched so far, so a stage of 0 shows that no raise followed.
    Change(0, StatSpeed, -1, 1, 0, 1);  // self-inflicted: no answer
    EXPECT_EQ(GetStatStage(StatSpAtk, GetBattler(0)), 0);
}

TEST_F(StatStages, StatTypesWithoutAStageChangeNothing) {
    // The casts give the list one element type, which a range-for over braces needs when
    // enumerators and plain numbers are mixed.
    for (int stat : {int(StatHP), int(StatNull), 10, -1}) {
        GetBattleState().statChangeStep = 0;
        EXPECT_EQ(RunStatStageChange(stat, 0, 1, 1, 1, 0, nullptr), 0);
        EXPECT_EQ(AddStatStage(GetBattler(0), 1, stat), 0);
        EXPECT_EQ(GetStatStage(stat, GetBattler(0)), 0);
    }
    EXPECT_TRUE(battle.Messages().empty());
}

TEST_F(StatStages, StagesAreSummedInOneSignedByteThenClamped) {
    Battler& b = GetBattler(0);
    SetStatStage(b, 200, StatFoAtk);  // 200 is -56 in a signed byte
    EXPECT_EQ(GetStatStage(StatFoAtk, b), -6);
    // The answer is the change made, not the new stage. -6 plus 250 is 244, which is -12 in a
    // signed byte and clamps back to -6, a change of 0. Next, -6 plus 20 is 14, clamps to 6 and
    // answers 12.
    EXPECT_EQ(AddStatStage(b, 250, StatFoAtk), 0);  // -6 + 250 wraps to -12
    EXPECT_EQ(AddStatStage(b, 20, StatFoAtk), 12);
}

TEST_F(StatStages, HPLossIsAtLeastOneAndStopsAtZero) {
    Battler& b = GetBattler(0);
    const int maxHP = GetBattlerMaxHP(b);
    EXPECT_EQ(maxHP, 110);
    // Amounts below 1 count as 1, so 110 falls to 109 and then 108. The answer is the HP really
    // lost, which is why 500 gives 108.
    EXPECT_EQ(DamageBattlerHP(b, 0), 1);
    EXPECT_EQ(DamageBattlerHP(b, -7), 1);
    EXPECT_EQ(BattlerSlot(b).hp, 108);
    EXPECT_EQ(DamageBattlerHP(b, 500), 108);
    EXPECT_EQ(BattlerSlot(b).hp, 0);
    EXPECT_FALSE(IsBattlerActive(b));
}

TEST_F(StatStages, HealingIsAtLeastOneAndStopsAtMaxHP) {
    Battler& b = GetBattler(0);
    // The minimum of one does not apply at full HP. From 100, healing 0 gives 101, and healing 50
    // has room for 9.
    EXPECT_EQ(HealBattlerHP(b, 10), 0);  // already full
    BattlerSlot(b).hp = 100;
    EXPECT_EQ(HealBattlerHP(b, 0), 1);
    EXPECT_EQ(HealBattlerHP(b, 50), 9);
    EXPECT_EQ(BattlerSlot(b).hp, 110);
}

TEST_F(StatStages, HealthStateAndActivity) {
    Battler& b = GetBattler(0);
    EXPECT_EQ(BattlerHealthState(b), 1);
    BattlerSlot(b).hp = 50;
    EXPECT_EQ(BattlerHealthState(b), 0);
    BattlerSlot(b).ailment2 = 12;  // moved into the empty first byte
    // Asking for the state also tidies the slot: the ailment has moved to ailment1 afterwards.
    EXPECT_EQ(BattlerHealthState(b), 2);
    EXPECT_EQ(BattlerSlot(b).ailment1, 12);
    b.hiddenB = 1;
    EXPECT_FALSE(IsBattlerActive(b));
    // Being inactive is judged before the ailment, which is still set here.
    EXPECT_EQ(BattlerHealthState(b), -1);
}

}  // namespace
