// What an effect leaves for the next turn or the next battle, carried by the
// real end of turn and battle set-up rather than written by hand: a charge
// counted down to its strike, the chain of protected turns that the
// protection chance reads, the marks of one turn cleared, and a new battle
// starting without the last one's chain.
#include <gtest/gtest.h>

#include "battle/battle_phase.h"
#include "battle/damage.h"
#include "battle/skill_exec.h"
#include "battle/skill_usability.h"
#include "effect_harness.h"
#include "skill_rules/skill_rules.h"

namespace {

// The end-of-turn phase, side 0 first in the switch-in order, until the next turn starts.
void RunEndOfTurn(EffectHarness& h) { ASSERT_TRUE(h.battle.RunEndOfTurn()); }

// The protection check with the next draw forced to `draw`.
int ProtectionCheck(EffectHarness& h, uint16_t id, uint32_t draw) {
    SetNextDraws({draw});
    return h.Check(id);
}

TEST(TurnHandOvers, AChargeStrikesOnTheTurnAfterTheEndOfTurnCountedItDown) {
    for (const uint16_t id : {uint16_t(55), uint16_t(145), uint16_t(166), uint16_t(169), uint16_t(235)}) {
        SCOPED_TRACE(testing::Message() << "effect " << id);
        EffectHarness h;
        const int counter = MultiTurnCounterIndex(id);
        EffectUse use = h.Use(id, 100);
        ASSERT_EQ(GetMultiTurnCounter(h.User(), counter), kCharging);
        ASSERT_FALSE(use.messages.empty());

        RunEndOfTurn(h);
        EXPECT_EQ(GetMultiTurnCounter(h.User(), counter), kChargeStrikeTurn);
        use = h.Use(id, 100);
        EXPECT_EQ(use.check, 1);
        EXPECT_TRUE(use.messages.empty()) << use.FirstText();
        EXPECT_EQ(GetMultiTurnCounter(h.User(), counter), kNotCharging);
        EXPECT_EQ(h.Target().flinched, id == 55 ? 1 : 0);

        // The strike leaves nothing to count down: the turn after charges anew.
        RunEndOfTurn(h);
        EXPECT_EQ(GetMultiTurnCounter(h.User(), counter), kNotCharging);
        EXPECT_EQ(h.Target().flinched, 0);
        use = h.Use(id, 100);
        EXPECT_EQ(GetMultiTurnCounter(h.User(), counter), kCharging);
    }
}

// A protection raised in a turn lengthens the chain at its end; the next
// protection then works with a draw below 100 / 3; a turn without one
// breaks the chain. The mirage protects without counting.
TEST(TurnHandOvers, ProtectionsInARowGrowTheChainThatTheNextChanceReads) {
    for (const uint16_t id : {uint16_t(167), uint16_t(168), uint16_t(179), uint16_t(230)}) {
        SCOPED_TRACE(testing::Message() << "effect " << id);
        EffectHarness h;
        SetNextDraws({99});
        ASSERT_EQ(h.Use(id, 100).check, 1);
        RunEndOfTurn(h);
        EXPECT_EQ(h.User().protectChain, 1);
        EXPECT_EQ(h.User().borderUp | h.User().thornsUp | h.User().endureUp | h.User().forceShieldUp, 0);

        EXPECT_EQ(ProtectionCheck(h, id, 33), 0);
        EXPECT_EQ(ProtectionCheck(h, id, 32), 1);
        h.Apply(id, 100);
        RunEndOfTurn(h);
        EXPECT_EQ(h.User().protectChain, 2);
        EXPECT_EQ(ProtectionCheck(h, id, 20), 0);
        EXPECT_EQ(ProtectionCheck(h, id, 19), 1);

        RunEndOfTurn(h);  // nothing raised this turn
        EXPECT_EQ(h.User().protectChain, 0);
        EXPECT_EQ(ProtectionCheck(h, id, 99), 1);
    }
    EffectHarness h;
    h.Use(180, 100);
    EXPECT_EQ(h.User().mirageUp, 1);
    RunEndOfTurn(h);
    EXPECT_EQ(h.User().mirageUp, 0);
    EXPECT_EQ(h.User().protectChain, 0);
}

TEST(TurnHandOvers, TheChainOfProtectedTurnsStartsAfreshInTheNextBattle) {
    {
        EffectHarness first;
        SetNextDraws({99});
        first.Use(167, 100);
        RunEndOfTurn(first);
        ASSERT_EQ(first.User().protectChain, 1);
        SetNextDraws({0});
        first.Use(167, 100);
        ASSERT_EQ(first.User().borderUp, 1);
    }
    EffectHarness second;
    EXPECT_EQ(second.User().protectChain, 0);
    EXPECT_EQ(second.User().borderUp, 0);
    EXPECT_EQ(ProtectionCheck(second, 167, 99), 1);
}

// A strike series cut off by the end of its battle (strikes still to come)
// does not go on in the next battle: the next use draws a new series.
TEST(TurnHandOvers, AStrikeSeriesCutOffByTheBattlesEndStartsAfreshInTheNext) {
    {
        EffectHarness first;
        SetNextDraws({3});  // five strikes
        first.Use(53, 100);
        ASSERT_EQ(first.User().hitCount, 4);
    }
    EffectHarness second;
    EXPECT_EQ(second.User().hitCount, 0);
    SetNextDraws({0});  // two strikes
    const EffectUse use = second.Use(53, 100);
    EXPECT_EQ(use.draws, 1);
    EXPECT_EQ(second.User().hitCount, 1);
}

// The effects that hold a doll on the field, read by the leave test: the
// restraint for two ends of turn, the user's block on the opposing doll, the
// Fountain of Life on the user and a binding on the target.
TEST(TurnHandOvers, HeldOnTheFieldUntilTheRestraintRunsOut) {
    EffectHarness h;
    h.Target().ability = 376;
    h.Use(60, 100);
    ASSERT_EQ(h.User().restrictTurns, 2);
    EXPECT_EQ(CanBattlerLeave(0), 0);
    RunEndOfTurn(h);
    EXPECT_EQ(h.battle.LastMessage(), "Alpha is completely restricted!");
    EXPECT_EQ(CanBattlerLeave(0), 0);
    RunEndOfTurn(h);
    EXPECT_EQ(h.battle.LastMessage(), "Alpha was freed from the\\nrestriction!");
    EXPECT_EQ(CanBattlerLeave(0), 1);

    struct Hold {
        uint16_t id;
        int heldSide;
    };
    for (const Hold& hold : {Hold{183, 1}, Hold{178, 0}, Hold{149, 1}}) {
        SCOPED_TRACE(testing::Message() << "effect " << hold.id);
        EffectHarness fresh;
        ASSERT_EQ(CanBattlerLeave(hold.heldSide), 1);
        fresh.User().chosenSkill = 904;  // the binding skill
        fresh.Use(hold.id, 100);
        EXPECT_EQ(CanBattlerLeave(hold.heldSide), 0);
        EXPECT_EQ(CanBattlerLeave(1 - hold.heldSide), 1);
    }
}

// The Power Spot acts at the second end of turn after it was called; one
// called again while it is pending acts at the end of the turn after that.
TEST(TurnHandOvers, APowerSpotHealsTwoEndsOfTurnLaterAndAQueuedOneTheTurnAfter) {
    EffectHarness h;
    h.UserSlot().hp = 10;  // of 110
    h.Use(187, 100);
    h.Use(187, 100);
    RunEndOfTurn(h);
    EXPECT_EQ(h.UserSlot().hp, 10);
    RunEndOfTurn(h);
    EXPECT_EQ(h.UserSlot().hp, 65);
    EXPECT_EQ(h.battle.LastMessage(), "Alpha received the grace of the\\nPower Spot!");
    RunEndOfTurn(h);
    EXPECT_EQ(h.UserSlot().hp, 110);
    const size_t shown = h.battle.Messages().size();
    RunEndOfTurn(h);
    EXPECT_EQ(h.battle.Messages().size(), shown);
}

// The user's charge doubles its next Electric skill; a magnetic field turns
// the target's attacking skills Electric.
TEST(TurnHandOvers, AChargeAndAMagneticFieldReachTheNextSkills) {
    constexpr uint16_t kStrike = 905;
    constexpr uint8_t kElectric = 8, kFire = 2;
    EffectHarness h;
    h.User().chosenSkill = kStrike;
    h.Target().chosenSkill = kStrike;
    ScopedSkill skill(kStrike, kElectric, kCategoryFocus, 0, 50);
    const int plain = CalcDamage(nullptr, nullptr, nullptr, 0, 100, 0, nullptr, 0);
    h.Use(200, 100);
    ASSERT_EQ(h.User().charged, 1);
    EXPECT_EQ(CalcDamage(nullptr, nullptr, nullptr, 0, 100, 0, nullptr, 0), 2 * plain);

    skill.record().type = kFire;
    ASSERT_EQ(GetEffectiveSkillRecord(1, kStrike).type, kFire);
    h.Use(209, 100);
    EXPECT_EQ(GetEffectiveSkillRecord(1, kStrike).type, kElectric);
    skill.record().category = kCategoryStatus;
    EXPECT_EQ(GetEffectiveSkillRecord(1, kStrike).type, kFire);
}

// A flinch and a forced recharge last into the end of their turn only.
TEST(TurnHandOvers, AFlinchEndsWithItsTurnAndARechargeCountsDown) {
    EffectHarness h;
    h.Use(18, 100);
    ASSERT_EQ(h.Target().flinched, 1);
    h.Use(50, 100);
    ASSERT_EQ(h.User().rechargeTurns, 2);
    RunEndOfTurn(h);
    EXPECT_EQ(h.Target().flinched, 0);
    EXPECT_EQ(h.User().rechargeTurns, 1);
    RunEndOfTurn(h);
    EXPECT_EQ(h.User().rechargeTurns, 0);
}

// Marks that the effects leave on a doll, read by the opponent's next skill:
// the evasion mark doubles the power of effect 105 against it, Fighting
// immunity zeroes Fighting skills, and the reversed elemental barrier turns
// the type chart over (twice: back as it was).
TEST(TurnHandOvers, MarksReachTheOpponentsNextSkill) {
    constexpr uint16_t kStrike = 905;
    EffectHarness h;
    GetBattler(1).chosenSkill = kStrike;
    auto damageBy = [&](uint16_t effect, uint8_t power) {
        ScopedSkill skill(kStrike, 8, kCategoryFocus, effect, power);
        return CalcDamage(nullptr, nullptr, nullptr, 1, 100, 0, nullptr, 0);
    };
    const int doubled = damageBy(0, 100);
    ASSERT_EQ(damageBy(105, 50), damageBy(0, 50));
    h.Use(80, 100);
    ASSERT_EQ(h.User().evasionMark, 1);
    EXPECT_EQ(damageBy(105, 50), doubled);

    constexpr uint8_t kFighting = 13, kFire = 2;
    auto effectiveness = [&](uint8_t type) {
        ScopedSkill skill(kStrike, type, kCategoryFocus, 0, 50);
        return CalcTypeEffectiveness(1, nullptr, kStrike, nullptr);
    };
    const double fire = effectiveness(kFire);
    ASSERT_NE(effectiveness(kFighting), 0.0);
    h.Use(241, 100);
    EXPECT_EQ(effectiveness(kFighting), 0.0);
    EXPECT_EQ(effectiveness(kFire), fire);

    ASSERT_NE(fire, 1.0);  // Fire against the Nature type is not neutral
    h.Use(244, 100, 1);    // the opponent reverses side 0's elemental barrier
    EXPECT_EQ(effectiveness(kFire), 1.0 / fire);
    h.Use(244, 100, 1);
    EXPECT_EQ(effectiveness(kFire), fire);
}

}  // namespace
