// The opponent's choices in scripted situations.
#include <gtest/gtest.h>

#include <functional>

#include "battle/command_packet.h"
#include "battle/ailments.h"
#include "data/ability_ids.h"
#include "battle/battle_runner.h"
#include "battle/opponent_ai.h"
#include "battle/skill_exec.h"
#include "battle/turn_order.h"
#include "data/battle_command_ids.h"
#include "data/effect_ids.h"
#include "data/item_ids.h"
#include "data/skill_ids.h"
#include "data/type_ids.h"
#include "rules_fixture.h"
#include "skill_rules/skill_rules.h"

namespace {

// An operator battle of one puppet against a party of three, both sent out.
struct AIBattle : HeadlessBattle {
    explicit AIBattle(uint8_t aiLevel, uint32_t seed = 7)
        : HeadlessBattle({{kPlainSpecies, 50, 0, "Alpha"}},
                         {{kPlainSpecies, 50, 0, "Beta"}, {kPlainSpecies, 50, 0, "Gamma"},
                          {kPlainSpecies, 50, 0, "Delta"}},
                         seed, BattleOperator) {
        SendOutFirst();
        GetFieldState() = FieldState{};
        GetBattleState().aiLevel = aiLevel;
        for (int s = 0; s < 2; ++s) ResetCommandPacket(GetCommandPacket(s));
    }
};

TEST(OpponentAI, AWildPuppetWithoutUsableSkillsUsesTheNoSkillsLeftSkill) {
    SentOutBattle battle;
    for (int k = 0; k < 4; ++k) battle.B(1).skillSP[k] = 0;
    ChooseOpponentCommand();
    EXPECT_EQ(battle.B(1).chosenSkill, kSkillNoSkillsLeft);
    EXPECT_EQ(GetCommandPacket(1).skillId, kSkillNoSkillsLeft);
    EXPECT_EQ(GetCommandPacket(1).argument, -1);
    EXPECT_EQ(battle.Draws(), 0);
}

TEST(OpponentAI, AWildPuppetPicksAUsableSkillWithOneDraw) {
    SentOutBattle battle;
    battle.B(1).skillSP[0] = 0;  // only slot 1 is usable
    ChooseOpponentCommand();
    EXPECT_EQ(battle.B(1).commandArg, 1);
    EXPECT_EQ(battle.B(1).chosenSkill, 2);
    EXPECT_EQ(battle.Draws(), 1);
}

TEST(OpponentAI, ALevel0OperatorNeverSwitches) {
    for (uint32_t seed = 1; seed < 30; ++seed) {
        AIBattle battle(0, seed);
        ChooseOpponentCommand();
        EXPECT_EQ(GetCommandPacket(1).menuCommand, 0);
        EXPECT_GE(GetBattler(1).commandArg, 0);
    }
}

TEST(OpponentAI, StrategiesTakeTheSkillThatHitsHardest) {
    // Skill 1 cannot touch the Nature puppet (type 3); skill 2 hits it twice as hard (type 1).
    ScopedSkill useless(1, 3, kCategoryFocus, 0, 60);
    ScopedSkill strong(2, 1, kCategoryFocus, 0, 60);
    for (uint8_t level : {1, 2}) {
        AIBattle battle(level);
        ChooseOpponentCommand();
        EXPECT_EQ(GetCommandPacket(1).menuCommand, 0) << int(level);
        EXPECT_EQ(GetBattler(1).chosenSkill, 2) << int(level);
        EXPECT_EQ(GetBattler(1).commandArg, 1) << int(level);
        EXPECT_EQ(battle.frames, 0);
    }
}

TEST(OpponentAI, AHopelessActivePuppetSwitchesOutWhenItMayLeave) {
    // The player's skill hits Beta four times over (type 6 against Water/Wind);
    // Beta's own skills do nothing to the player, the others are untouched;
    // Gamma, faster and tougher, is the better choice by more than the noise.
    HeadlessBattle battle({{kPlainSpecies, 50, 0, "Alpha"}},
                          {{kFormSpecies, 50, 0, "Beta"}, {kPlainSpecies, 70, 0, "Gamma"}}, 7, BattleOperator);
    battle.SendOutFirst();
    GetBattleState().aiLevel = 1;
    ScopedSkill steel(1, 6, kCategoryFocus, 0, 120);
    ScopedSkill nothing(2, 3, kCategoryFocus, 0, 10);
    Battler& beta = GetBattler(1);
    beta.skills[0] = beta.skills[1] = 2;
    BattlerSlot(beta).hp = 20;
    ChooseOpponentCommand();
    EXPECT_EQ(GetCommandPacket(1).menuCommand, 1);
    EXPECT_EQ(GetCommandPacket(1).switchSlot, 1);
    EXPECT_EQ(beta.command, 1);
}

TEST(OpponentAI, AReplacementIsNeverAFaintedOrEmptySlot) {
    AIBattle battle(1);
    GetBattleSide(1).slots[1].puppet.hp = 0;  // Gamma fainted
    for (uint8_t level : {0, 1, 2}) {
        GetBattleState().aiLevel = level;
        ASSERT_EQ(SelectAIStrategy(), 0);
        EXPECT_EQ(GetCommandPacket(1).switchSlot, 2) << int(level);
    }
    // Nobody left with HP but the active puppet (the empty slots too).
    for (int k = 2; k < 6; ++k) GetBattleSide(1).slots[k].puppet.hp = 0;
    EXPECT_EQ(SelectAIStrategy(), -1);
    EXPECT_EQ(GetCommandPacket(1).switchSlot, 255);
}

// An operator's empty slots are refilled with the rest and so have HP; with
// strategy B a reserve whose every skill is spent ranks below them, and is
// still the one sent out, never a doll that isn't there.
TEST(OpponentAI, AnEmptySlotWithHPIsNeverSentOutInPlaceOfASpentReserve) {
    for (uint8_t level : {1, 2}) {
        AIBattle battle(level);
        BattleSide& side = GetBattleSide(1);
        side.slots[1].puppet.hp = 0;  // Gamma fainted
        for (int k = 0; k < 4; ++k) side.slots[2].puppet.spLeft[k] = 0;  // Delta has nothing left to use
        for (int k = 3; k < 6; ++k) side.slots[k].puppet.hp = 11;
        ASSERT_EQ(SelectAIStrategy(), 0);
        EXPECT_EQ(GetCommandPacket(1).switchSlot, 2) << int(level);
    }
}

TEST(OpponentAI, InANetworkBattleNothingIsChosen) {
    AIBattle battle(1);
    GetBattleState().battleType = BattleNetwork;
    GetCommandPacket(1).switchSlot = 255;
    EXPECT_EQ(SelectAIStrategy(), 0);
    EXPECT_EQ(GetCommandPacket(1).switchSlot, 255);
    ChooseOpponentCommand();
    EXPECT_EQ(GetBattler(1).commandArg, -1);
}

TEST(OpponentAI, ModeZeroRankingHasNoNoiseAndTiesKeepTheLowerCode) {
    AIBattle battle(1);
    ChooseEnemyCommandA(AiChoosingReplacement);
    const BattleState& state = GetBattleState();
    for (int i = 1; i < 10; ++i) {
        const int a = state.aiRanking[i - 1], b = state.aiRanking[i];
        EXPECT_GE(state.aiFinalScore[a], state.aiFinalScore[b]);
        if (state.aiFinalScore[a] == state.aiFinalScore[b]) {
            EXPECT_LT(a, b);
        }
    }
    // Empty slots 3-5 score -10000 (the -1 is the noise term of mode 0).
    EXPECT_EQ(state.aiFinalScore[7], -10001);
}

TEST(OpponentAI, AnAilmentSkillScoresMovingFirstByStrategy) {
    // Beta's skill 1 poisons; the check fails while Alpha's
    // rainbow keeps ailments off. Strategy A gives +2 for moving first whatever the
    // check says, strategy B only together with its +5.
    ScopedSkill poison(1, 1, kCategoryStatus, kEffectInflictPoison, 0);
    struct Case {
        bool strategyB, betaFirst, checkFails;
        int score;
    };
    const Case cases[] = {
        {false, true, false, -20 + 6 + 2}, {false, true, true, -20 - 50 + 2}, {false, false, true, -20 - 50},
        {true, true, false, 5 + 2},        {true, true, true, -50},
    };
    RegisterSkillRules();
    for (const Case& c : cases) {
        HeadlessBattle battle({{kPlainSpecies, 50}}, {{kPlainSpecies, c.betaFirst ? 60 : 40}}, 7, BattleOperator);
        battle.SendOutFirst();
        GetBattler(1).skills[0] = 1;
        if (c.checkFails) GetBattler(0).rainbowTurns = 3;
        if (c.strategyB) ChooseEnemyCommandB(AiChoosingCommand);
        else ChooseEnemyCommandA(AiChoosingCommand);
        EXPECT_EQ(GetBattleState().aiEval[0].skillScore[0], c.score)
            << (c.strategyB ? "B" : "A") << (c.betaFirst ? ", first" : ", second")
            << (c.checkFails ? ", check fails" : ", check passes");
    }
    ResetSkillRuleHooks();
}

TEST(OpponentAI, ScoringLeavesTheTurnOrderItDecidedLast) {
    // Side 1's puppets are all faster: the AI's own comparisons put side 1
    // first, over the live order that had side 0 first by priority.
    HeadlessBattle battle({{kPlainSpecies, 40}}, {{kPlainSpecies, 60}, {kPlainSpecies, 60}}, 7, BattleOperator);
    battle.SendOutFirst();
    DecideTurnOrder(nullptr, nullptr, nullptr, nullptr, 1, 0, false);
    ChooseEnemyCommandB(AiChoosingCommand);
    EXPECT_EQ(GetBattleState().turnFirst, &GetBattleSide(1));
    EXPECT_EQ(GetBattler(0).turnOrderIndex, 1);
    EXPECT_EQ(GetBattler(1).turnOrderIndex, 0);
}

TEST(OpponentAI, IncomingDamageIsEstimatedInTheOrderOfTheSkillScored) {
    // Beta takes 0.9 of the damage while it moves second (ability 271, which
    // also puts it last). The live order still has Beta first from an earlier
    // turn; the estimates must use the order decided for the skill scored.
    ScopedSkill hit(1, 1, kCategoryFocus, 0, 60);
    HeadlessBattle battle({{kPlainSpecies, 50}}, {{kPlainSpecies, 50}}, 7, BattleOperator);
    battle.SendOutFirst();
    Battler& alpha = GetBattler(0);
    Battler& beta = GetBattler(1);
    for (int k = 0; k < 4; ++k) alpha.skills[k] = 1;  // the predicted skill is skill 1
    beta.skills[0] = 1, beta.skills[1] = 0;
    beta.ability = kAbilityMovesLast;
    beta.turnOrderIndex = 0, alpha.turnOrderIndex = 1;
    ChooseEnemyCommandA(AiChoosingReplacement);
    const BattleState::AISlotEval& ev = GetBattleState().aiEval[0];
    EXPECT_EQ(ev.incomingDamage, 59);  // 66 in the stale order
    // Beta's skill: moving second, 60 power against the same puppet, and the
    // damage it takes below half its HP: no bonus for moving first.
    EXPECT_EQ(ev.skillScore[0], 5);
    // The live order is the one decided last: Beta second.
    EXPECT_EQ(beta.turnOrderIndex, 1);
}

TEST(OpponentAI, TwoSkillsOfOnePuppetInDifferentOrdersAreEachScoredWithTheDamageOfTheirOwnOrder) {
    // Beta raises its FoDef with a quick skill (priority 1: Beta first, it
    // takes Alpha's full 66) and with a plain one (Beta last by ability 271,
    // taking 0.9 of it: 59). At 125 HP the raise scores +4 while Beta keeps
    // more than half of it, else +2; both after the -20 of strategy A.
    ScopedSkill hit(1, 1, kCategoryFocus, 0, 60);
    ScopedSkill quick(2, 1, kCategoryStatus, kEffectFoDefUp, 0, 1);
    ScopedSkill plain(3, 1, kCategoryStatus, kEffectFoDefUp, 0, 0);
    RegisterSkillRules();
    for (const bool quickFirst : {true, false}) {
        SCOPED_TRACE(quickFirst ? "quick skill in slot 0" : "quick skill in slot 1");
        HeadlessBattle battle({{kPlainSpecies, 50}}, {{kPlainSpecies, 50}}, 7, BattleOperator);
        battle.SendOutFirst();
        Battler& alpha = GetBattler(0);
        Battler& beta = GetBattler(1);
        for (int k = 0; k < 4; ++k) alpha.skills[k] = 1;  // the predicted skill is skill 1
        const int q = quickFirst ? 0 : 1, p = 1 - q;
        beta.skills[q] = 2, beta.skills[p] = 3, beta.skills[2] = beta.skills[3] = 0;
        beta.ability = kAbilityMovesLast;
        BattlerSlot(beta).hp = 125;
        ChooseEnemyCommandA(AiChoosingReplacement);
        const BattleState::AISlotEval& ev = GetBattleState().aiEval[0];
        EXPECT_EQ(ev.skillScore[q], -20 + 2);
        EXPECT_EQ(ev.skillScore[p], -20 + 4);
        EXPECT_EQ(ev.incomingDamage, 59);  // in the order of the better, plain skill
    }
    ResetSkillRuleHooks();
}

TEST(OpponentAI, HoldingAnAlreadyHeldPlayerCountsOnlyTheFirstRuleAfterTheTable) {
    // Beta's skill 1 holds Alpha to its last skill (effect 173); Beta is
    // badly poisoned, which costs the active puppet's status skills points,
    // except this one while Alpha is held already.
    ScopedSkill hold(1, 1, kCategoryStatus, kEffectHoldToLastSkill, 0);
    struct Case {
        int8_t lockTurns;
        int score;
    };
    // Held: -20, -50 for the failing check, and nothing else. Not held: the
    // row's failing check sets the score to 0, and the poison count costs 2
    // after the table.
    const Case cases[] = {{1, -20 - 50}, {0, 0 - 2}};
    RegisterSkillRules();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.lockTurns));
        HeadlessBattle battle({{kPlainSpecies, 60}}, {{kPlainSpecies, 40}}, 7, BattleOperator);
        battle.SendOutFirst();
        Battler& alpha = GetBattler(0);
        Battler& beta = GetBattler(1);
        alpha.skills[0] = alpha.skills[1] = 1;
        alpha.lockTurns = c.lockTurns, alpha.lockSlot = 0, alpha.lastUsedSlot = 0;
        beta.skills[0] = 1, beta.skills[1] = 0;
        beta.badPoisonCount = 3;
        PuppetSlot& slot = BattlerSlot(beta);
        slot.ailment1 = AilmentBadlyPoisoned;
        ChooseEnemyCommandA(AiChoosingReplacement);
        EXPECT_EQ(GetBattleState().aiEval[0].skillScore[0], c.score);
    }
    ResetSkillRuleHooks();
}

TEST(OpponentAI, TheAttacksOnlyAndDeathBondSkillsScoreByOrderAndPrediction) {
    // Beta's skill 1 carries the effect; Alpha's skills are all skill 2, the
    // predicted one. Strategy A, so a status skill starts at -20; the checks
    // of both effects pass against a fresh Alpha.
    struct Case {
        const char* what;
        uint16_t effect;
        bool betaFirst;
        uint8_t predictedCategory;  // of skill 2
        int betaHp;                 // -1 full
        int score;
    };
    const Case cases[] = {
        {"174, first against a status skill", kEffectAttacksOnly, true, kCategoryStatus, -1, -20 + 10},
        {"174, second, the player has a status skill", kEffectAttacksOnly, false, kCategoryStatus, -1, -20 + 6},
        {"174, first against an attack", kEffectAttacksOnly, true, kCategoryFocus, -1, -20},
        {"181, first, the attack knocks Beta out", kEffectDeathBond, true, kCategoryFocus, 5, -20 + 11},
        {"181, first, Beta survives", kEffectDeathBond, true, kCategoryFocus, -1, -20},
        {"181, second, the attack takes half", kEffectDeathBond, false, kCategoryFocus, 70, -20 + 11},
        {"181, second, the attack knocks Beta out", kEffectDeathBond, false, kCategoryFocus, 40, -20},
    };
    RegisterSkillRules();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedSkill effect(1, 1, kCategoryStatus, c.effect, 0);
        ScopedSkill predicted(2, 1, c.predictedCategory, 0, c.predictedCategory == kCategoryStatus ? 0 : 40);
        HeadlessBattle battle({{kPlainSpecies, 50}}, {{kPlainSpecies, c.betaFirst ? 60 : 40}}, 7, BattleOperator);
        battle.SendOutFirst();
        for (int k = 0; k < 4; ++k) GetBattler(0).skills[k] = 2;
        GetBattler(0).chosenSkill = 2;
        GetBattler(1).skills[0] = 1, GetBattler(1).skills[1] = 0;
        if (c.betaHp >= 0) BattlerSlot(GetBattler(1)).hp = int16_t(c.betaHp);
        ChooseEnemyCommandA(AiChoosingReplacement);
        const BattleState::AISlotEval& ev = GetBattleState().aiEval[0];
        EXPECT_EQ(ev.skillScore[0], c.score) << "incoming " << ev.incomingDamage;
    }
    ResetSkillRuleHooks();
}

}  // namespace

namespace {

// Beta (side 1, alone) against Alpha, strategy A choosing a replacement (no
// noise): Beta's skill slots hold `skills`, Alpha's four slots the predicted
// skill 2. Returns Beta's evaluation.
BattleState::AISlotEval ScoreBeta(int alphaLevel, PuppetSpec betaSpec, std::initializer_list<uint16_t> skills,
                                  const std::function<void(Battler& alpha, Battler& beta)>& setUp = nullptr,
                                  bool strategyB = false) {
    HeadlessBattle battle({{kPlainSpecies, alphaLevel}}, {betaSpec}, 7, BattleOperator);
    battle.SendOutFirst();
    Battler& alpha = GetBattler(0);
    Battler& beta = GetBattler(1);
    for (int k = 0; k < 4; ++k) alpha.skills[k] = 2;
    alpha.chosenSkill = 2;
    int k = 0;
    for (uint16_t s : skills) beta.skillSP[k] = 10, beta.skills[k++] = s;
    for (; k < 4; ++k) beta.skills[k] = 0;
    if (setUp) setUp(alpha, beta);
    if (strategyB) ChooseEnemyCommandB(AiChoosingReplacement);
    else ChooseEnemyCommandA(AiChoosingReplacement);
    return GetBattleState().aiEval[0];
}

}  // namespace

TEST(OpponentAI, TheSleepHealScoresByHPOrderIncomingDamageAndItems) {
    // Beta's skill 1 is the sleep heal (effect 177). Strategy A: -20 for a
    // status skill first; the heal's check passes below full HP. Skill 2 is
    // the player's predicted skill: a status skill (no incoming damage) or a
    // strong attack that takes more than half of Beta's HP.
    struct Case {
        const char* what;
        bool betaFirst;
        int hp;  // 0 half of max HP, 1 one above half, 2 full
        bool strongAttack;
        uint16_t puppetItem;
        uint16_t battlerItem;
        bool weakened;
        int score;
    };
    const Case cases[] = {
        {"first, at half", true, 0, false, 0, 0, false, -20 + 2 + 6},
        {"second, at half", false, 0, false, 0, 0, false, -20 + 6},
        {"second, above half", false, 1, false, 0, 0, false, -20},
        {"first, above half", true, 1, false, 0, 0, false, -20 + 2},
        {"first, at full HP", true, 2, false, 0, 0, false, 0},
        {"second, the attack takes over half", false, 0, true, 0, 0, false, 0},
        {"the same holding the cure-all", false, 0, true, kCureAllItem, 0, false, -20 + 6},
        {"the same with the cure-stop in the battler", false, 0, true, 0, kCureStopItem, false, -20 + 6},
        {"the cure-stop only in the puppet does not count", false, 0, true, kCureStopItem, 0, false, 0},
        // Weakened also fails the check (-50 before the table).
        {"second, at half, Weakened", false, 0, false, 0, 0, true, -20 - 50 + 6 - 50},
    };
    RegisterSkillRules();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedSkill heal(1, 1, kCategoryStatus, kEffectRest, 0);
        ScopedSkill predicted(2, 1, c.strongAttack ? kCategoryFocus : kCategoryStatus, 0, c.strongAttack ? 250 : 0);
        const BattleState::AISlotEval ev = ScoreBeta(50, {kPlainSpecies, c.betaFirst ? 60 : 40, c.puppetItem}, {1}, [&](Battler&, Battler& beta) {
            const int max = GetBattlerMaxHP(beta);
            PuppetSlot& slot = BattlerSlot(beta);
            slot.hp = int16_t(c.hp == 0 ? max / 2 : c.hp == 1 ? max / 2 + 1 : max);
            beta.heldItem = c.battlerItem;
            if (c.weakened) slot.ailment1 = AilmentWeakened;
        });
        EXPECT_EQ(ev.skillScore[0], c.score) << "incoming " << ev.incomingDamage;
    }
    ResetSkillRuleHooks();
}

TEST(OpponentAI, TheSleepHealMarksTheSlotAsHealingForThePlayersBestAttack) {
    // The player's skill does no damage (m = 0): +5, and +1 more with a
    // healing skill among the slot's scored skills.
    ScopedSkill heal(1, 1, kCategoryStatus, kEffectRest, 0);
    ScopedSkill other(3, 1, kCategoryStatus, kEffectFoDefUp, 0);
    ScopedSkill predicted(2, 1, kCategoryStatus, 0, 0);
    RegisterSkillRules();
    const int withHeal = ScoreBeta(50, {kPlainSpecies, 40}, {1}).slotScore;
    const int without = ScoreBeta(50, {kPlainSpecies, 40}, {3}).slotScore;
    EXPECT_EQ(withHeal - without, 1);
    ResetSkillRuleHooks();
}

TEST(OpponentAI, TheSpeedSimulationTriesTheStagesOfEachRaise) {
    // Skill 1 raises Speed by one (effect 11: two stages tried), skill 3 by
    // two (effect 43: one stage tried), skill 4 raises FoDef (no stage tried).
    // All three fall in the same status row, so only the Speed test tells
    // them apart: +2 when Beta's Speed with the stages tried is above Alpha's.
    ScopedSkill speed1(1, 1, kCategoryStatus, kEffectSpeedUp, 0);
    ScopedSkill predicted(2, 1, kCategoryStatus, 0, 0);
    ScopedSkill speed2(3, 1, kCategoryStatus, kEffectSpeedUp2, 0);
    ScopedSkill none(4, 1, kCategoryStatus, kEffectFoDefUp, 0);
    RegisterSkillRules();
    struct Case {
        int betaLevel;
        int oneStage, twoStages;  // expected bonus of skill 3 and of skill 1
    };
    // Alpha at level 50 against Beta at 45 (x1.5 is enough), 30 (only x2
    // is) and 60 (already faster: everything tried scores, even no stage).
    const Case cases[] = {{45, 2, 2}, {30, 0, 2}, {60, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.betaLevel);
        int8_t stageAfter = -1;
        int alphaSpeed = 0, betaSpeed = 0;
        const BattleState::AISlotEval ev = ScoreBeta(50, {kPlainSpecies, c.betaLevel}, {1, 3, 4}, [&](Battler& a, Battler& b) {
            alphaSpeed = GetEffectiveStat(a, StatSpeed, 0, 1, 0);
            betaSpeed = GetEffectiveStat(b, StatSpeed, 0, 1, 0);
        });
        stageAfter = GetBattler(1).statStages[StatSpeed];
        if (c.betaLevel == 45) {
            ASSERT_TRUE(betaSpeed < alphaSpeed && betaSpeed * 3 / 2 > alphaSpeed) << betaSpeed << " " << alphaSpeed;
        }
        if (c.betaLevel == 30) {
            ASSERT_TRUE(betaSpeed * 3 / 2 <= alphaSpeed && betaSpeed * 2 > alphaSpeed) << betaSpeed << " " << alphaSpeed;
        }
        const int noStage = c.betaLevel == 60 ? 2 : 0;
        EXPECT_EQ(ev.skillScore[0] - ev.skillScore[2], c.twoStages - noStage);
        EXPECT_EQ(ev.skillScore[1] - ev.skillScore[2], c.oneStage - noStage);
        EXPECT_EQ(stageAfter, 0);  // the stage is put back
    }
    ResetSkillRuleHooks();
}

TEST(OpponentAI, APuppetsScoreFollowsThePlayersBestAttackAndTheIncomingDamage) {
    // Beta (active) and Gamma (a candidate) are alike and slower than Alpha;
    // their skills (1 and 2: effect 61) score the same whatever comes in, so
    // the slot scores move only with the player's best attack m (slot step
    // 11) and the incoming damage of the predicted skill, here the same skill
    // (step 12).
    ScopedSkill pass1(1, 1, kCategoryStatus, kEffectWithdrawPassStages, 0);
    ScopedSkill pass2(2, 1, kCategoryStatus, kEffectWithdrawPassStages, 0);
    ScopedSkill attack(3, 1, kCategoryFocus, 0, 60);
    RegisterSkillRules();
    auto run = [](int hp, bool strategyB) {
        HeadlessBattle battle({{kPlainSpecies, 50}}, {{kPlainSpecies, 40, 0, "Beta"}, {kPlainSpecies, 40, 0, "Gamma"}}, 7,
                              BattleOperator);
        battle.SendOutFirst();
        for (int k = 0; k < 4; ++k) GetBattler(0).skills[k] = 3;
        GetBattler(0).chosenSkill = 3;
        if (hp > 0)
            for (int s = 0; s < 2; ++s) GetBattleSide(1).slots[s].puppet.hp = int16_t(hp);
        if (strategyB) ChooseEnemyCommandB(AiChoosingReplacement);
        else ChooseEnemyCommandA(AiChoosingReplacement);
        return std::pair{GetBattleState().aiEval[0], GetBattleState().aiEval[1]};
    };
    const int d = run(-1, false).first.incomingDamage;
    ASSERT_GT(d, 0);
    struct Case {
        const char* what;
        int hp;
        int active, candidate;  // slot scores, without the candidate's cost and best skill
    };
    const Case cases[] = {
        {"m below half the HP", 2 * d + 2, 2, 2},
        {"m at half the HP", 2 * d, 1 - 2, 1 - 2 - 3},
        {"m just below the HP", d + 1, 1 - 2, 1 - 2 - 3},
        {"m at the HP", d, -2, -2 - 10},
    };
    for (bool strategyB : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (strategyB ? ", B" : ", A"));
            const auto [active, candidate] = run(c.hp, strategyB);
            ASSERT_EQ(active.incomingDamage, d);
            EXPECT_EQ(active.slotScore, c.active);
            // A candidate costs 10 (4 with strategy B) and adds its best
            // skill's score: -20, or 0 with strategy B, which gives status
            // skills no -20.
            EXPECT_EQ(candidate.slotScore, c.candidate + (strategyB ? -4 : -10 - 20));
        }
    }
    ResetSkillRuleHooks();
}

TEST(OpponentAI, WhenThePlayerSwitchesTheIncomingDamageIsTheBestAttack) {
    // Alpha's slots are empty, so its best attack m is 0 while the predicted
    // skill (its chosen skill after four empty picks) hurts Beta.
    ScopedSkill pass1(1, 1, kCategoryStatus, kEffectWithdrawPassStages, 0);
    ScopedSkill attack(3, 1, kCategoryFocus, 0, 60);
    RegisterSkillRules();
    for (bool switches : {false, true}) {
        SCOPED_TRACE(switches);
        HeadlessBattle battle({{kPlainSpecies, 50}, {kPlainSpecies, 50}}, {{kPlainSpecies, 40, 0, "Beta"}}, 7,
                              BattleOperator);
        battle.SendOutFirst();
        for (int k = 0; k < 4; ++k) GetBattler(0).skills[k] = 0;
        GetBattler(0).chosenSkill = 3;
        GetBattler(1).skills[0] = 1, GetBattler(1).skills[1] = 0;
        if (switches) GetCommandPacket(0).menuCommand = BattleCommandParty, GetCommandPacket(0).switchSlot = 1;
        ChooseEnemyCommandA(AiChoosingReplacement);
        const BattleState::AISlotEval& ev = GetBattleState().aiEval[0];
        if (switches) {
            EXPECT_EQ(ev.incomingDamage, 0);
        } else {
            EXPECT_GT(ev.incomingDamage, 0);
        }
    }
    ResetSkillRuleHooks();
}

TEST(OpponentAI, LeavingSkillsScoreWhenASwitchIsAttractive) {
    // Beta's skill 4 hits and withdraws (effect 60), or is a plain hit;
    // Gamma's skills 1 and 2 are plain status skills. Alpha has no skill that
    // hurts. With strategy B, Gamma scores -4 + 5 (its status skill) + 5 (m
    // = 0) = 6 or more: a switch is attractive; with strategy A it scores far
    // below (-10, -20 for a status skill), and so does a fainted Gamma.
    // Beta, in slot 0, is weighed before Gamma's slot is scored: the first
    // evaluation of the battle finds Gamma's slot at 0, the second finds what
    // the first gave it.
    ScopedSkill status1(1, 1, kCategoryStatus, 0, 0);
    ScopedSkill status2(2, 1, kCategoryStatus, 0, 0);
    RegisterSkillRules();
    struct Case {
        const char* what;
        bool strategyB, betaFirst, gammaFainted, playerSwitches;
        int bonus;
    };
    const Case cases[] = {
        {"B, first", true, true, false, false, 7},
        {"B, second", true, false, false, false, 3},
        {"B, second, the player's switch anticipated", true, false, false, true, 7},
        {"B, Gamma fainted", true, true, true, false, 0},
        {"A, no switch attractive", false, true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int first[2], second[2];
        for (uint16_t effect : {uint16_t(0), kEffectHitAndWithdraw}) {
            ScopedSkill hit(4, 1, kCategoryFocus, effect, 40);
            HeadlessBattle battle({{kPlainSpecies, 50}, {kPlainSpecies, 50}},
                                  {{kPlainSpecies, c.betaFirst ? 60 : 40, 0, "Beta"}, {kPlainSpecies, 50, 0, "Gamma"}},
                                  7, BattleOperator);
            battle.SendOutFirst();
            for (int k = 0; k < 4; ++k) GetBattler(0).skills[k] = 1;
            GetBattler(0).chosenSkill = 1;
            GetBattler(1).skills[0] = 4, GetBattler(1).skills[1] = 0;
            if (c.gammaFainted) GetBattleSide(1).slots[1].puppet.hp = 0;
            if (c.playerSwitches) GetCommandPacket(0).menuCommand = BattleCommandParty, GetCommandPacket(0).switchSlot = 1;
            for (int* score : {first, second}) {
                if (c.strategyB) ChooseEnemyCommandB(AiChoosingReplacement);
                else ChooseEnemyCommandA(AiChoosingReplacement);
                score[effect == 0 ? 0 : 1] = GetBattleState().aiEval[0].skillScore[0];
            }
        }
        EXPECT_EQ(first[1] - first[0], 0);
        EXPECT_EQ(second[1] - second[0], c.bonus);
    }
    ResetSkillRuleHooks();
}

TEST(OpponentAI, TheVoidTypeMarkAPassLeavesOnThePlayerCarriesIntoTheNextPass) {
    // Alpha's Void skill 1 turns Fire by its ability; skill 2 is Fire anyway.
    // Strategy B picking a replacement predicts Alpha's chosen skill 1: the
    // pass estimates 1 and 2 for Beta, then 1 again from what it kept. The
    // mark that last estimate leaves on Alpha is copied by the next pass,
    // whose estimates of Alpha's damage then count it (x1.3).
    ScopedSkill voidHit(1, TypeVoid, kCategoryFocus, 0, 60);
    ScopedSkill fireHit(2, TypeFire, kCategoryFocus, 0, 60);
    HeadlessBattle battle({{kPlainSpecies, 50}}, {{kPlainSpecies, 50}}, 7, BattleOperator);
    battle.SendOutFirst();
    Battler& alpha = GetBattler(0);
    Battler& beta = GetBattler(1);
    alpha.ability = kFirstVoidTypeAbility;  // Void skills become Fire
    alpha.skills[0] = 1, alpha.skills[1] = 2, alpha.skills[2] = alpha.skills[3] = 0;
    alpha.chosenSkill = 1;
    alpha.typeChangedByAbility = 0;
    beta.skills[0] = 2, beta.skills[1] = beta.skills[2] = beta.skills[3] = 0;
    ChooseEnemyCommandB(AiChoosingReplacement);
    const int unmarked = GetBattleState().aiEval[0].incomingDamage;
    EXPECT_EQ(alpha.typeChangedByAbility, 1);
    ChooseEnemyCommandB(AiChoosingReplacement);
    const int marked = GetBattleState().aiEval[0].incomingDamage;
    EXPECT_EQ(unmarked, 66);
    EXPECT_EQ(marked, 85);  // 66 x 1.3
}

namespace {

// A turn of an operator battle: Beta, faster, hits with a skill that brings
// it back (a replacement is chosen in the middle of the turn) and Gamma,
// slower than Alpha, comes out; Alpha then uses a skill that works only for
// the doll acting first. Returns the turn's messages.
struct MidTurnReplacement {
    std::vector<std::string> messages;
    BattleSide* first = nullptr;
    int32_t index0 = -1, index1 = -1;
};

MidTurnReplacement PlayMidTurnReplacement() {
    ScopedSkill mirage(101, 1, kCategoryStatus, kEffectMirage, 0);
    ScopedSkill withdraw(102, 1, kCategoryFocus, kEffectHitAndWithdraw, 20);
    RegisterSkillRules();
    HeadlessBattle battle({{kPlainSpecies, 50, 0, "Alpha"}},
                          {{kPlainSpecies, 60, 0, "Beta"}, {kPlainSpecies, 40, 0, "Gamma"}}, 7, BattleOperator);
    UseFastHeadlessMessages(true);
    GetBattleState().aiLevel = 0;
    EXPECT_TRUE(battle.StepToPhase(BattlePhase::PhaseCommand, 20000));
    Battler& alpha = GetBattler(0);
    Battler& beta = GetBattler(1);
    alpha.skills[0] = 101, beta.skills[0] = 102;
    for (int k = 1; k < 4; ++k) alpha.skills[k] = beta.skills[k] = 0;
    ClearHeadlessBattleLog();
    MidTurnReplacement out;
    EXPECT_TRUE(battle.StepToPhase(BattlePhase::PhaseEndOfTurn, 20000));
    out.messages = battle.Messages();
    out.first = GetBattleState().turnFirst;
    out.index0 = GetBattler(0).turnOrderIndex;
    out.index1 = GetBattler(1).turnOrderIndex;
    ResetSkillRuleHooks();
    return out;
}

}  // namespace

TEST(OpponentAI, AReplacementChosenMidTurnLeavesTheOrderOfItsLastEvaluation) {
    // The scoring's last order is Gamma's (slower than Alpha): Alpha acts
    // first, and its skill works.
    const MidTurnReplacement r = PlayMidTurnReplacement();
    const std::vector<std::string> expected = {
        "Enemy Beta used Skill102!", "The skill passed through the barrier!", "Enemy Beta has returned to\\nRival!",
        "Rival sent out Gamma!",     "Alpha used Skill101!",                  "Alpha shrouded itself in a\\nmirage!"};
    EXPECT_EQ(r.messages, expected);
    EXPECT_EQ(r.first, &GetBattleSide(0));
    EXPECT_EQ(r.index0, 0);
    EXPECT_EQ(r.index1, 1);
}
