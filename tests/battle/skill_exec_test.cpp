// One skill use through the executor, with the rule tables registered: the
// messages, the SP, the damage and the random draws of an action.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "battle_fixture.h"
#include "battle/command_packet.h"
#include "battle/damage.h"
#include "battle/skill_exec.h"
#include "data/ability_ids.h"
#include "data/effect_ids.h"
#include "data/skill_ids.h"
#include "skill_rules/skill_rules.h"
#include "support/table_edits.h"

namespace {

class SkillExecution : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSkillRules();
        battle = std::make_unique<HeadlessBattle>(std::vector<PuppetSpec>{{kPlainSpecies, 50, 0, "Alpha"}},
                                                  std::vector<PuppetSpec>{{kPlainSpecies, 50, 0, "Beta"}}, 3);
        battle->SendOutFirst();
        BattleState& state = GetBattleState();
        state.turnFirst = &GetBattleSide(0);
        state.turnSecond = &GetBattleSide(1);
        GetSkillActionState().actionStep = 0;
        for (int s = 0; s < 2; ++s) {
            GetBattler(s).chosenSkill = 1;  // power 40, accuracy 100 (named by the default name table)
            GetBattler(s).commandArg = 0;
        }
        uint8_t* queue = GetBattlePhaseQueue();
        queue[0] = uint8_t(BattlePhase::PhaseSkillFirst);
        queue[1] = uint8_t(BattlePhase::PhaseSkillSecond);
    }
    void TearDown() override { ResetSkillRuleHooks(); }

    // Runs side 0's action to its end; answers the battle random draws it made.
    int RunFirstAction() {
        const int before = GetBattleState().randomDraws;
        EXPECT_GT(battle->RunRoutine([] { return ExecuteSkillAction(0, 0); }, 5000), 0);
        return GetBattleState().randomDraws - before;
    }
    bool Shown(const std::string& text) const {
        const auto& m = battle->Messages();
        return std::find(m.begin(), m.end(), text) != m.end();
    }

    std::unique_ptr<HeadlessBattle> battle;
};

// Skill 1's record, put back however the test ends.
struct KeptSkill1 {
    SkillRecord saved = GetSkillData(1);
    ~KeptSkill1() { EditSkillDataForTest(1) = saved; }
};

TEST_F(SkillExecution, ADamagingSkillSpendsSPDealsDamageAndDrawsHitCriticalAndRandomFactor) {
    const int hpBefore = BattlerSlot(GetBattler(1)).hp;
    // Hit, critical roll and random factor, and one draw each of the
    // incoming-skill, defender-hit and after-hit ability checks, which draw
    // even when no ability acts.
    EXPECT_EQ(RunFirstAction(), 6);
    EXPECT_TRUE(Shown("Alpha used Skill001!"));
    EXPECT_LT(BattlerSlot(GetBattler(1)).hp, hpBefore);
    EXPECT_EQ(GetBattler(0).skillSP[0], 9);
    EXPECT_EQ(BattlerSlot(GetBattler(0)).spLeft[0], 9);
    EXPECT_EQ(GetBattler(0).actedThisTurn, 1);
    EXPECT_EQ(GetBattler(0).skillUsed, 1);
    EXPECT_EQ(GetBattler(1).skillReceived, 1);
    EXPECT_EQ(GetFieldState().lastSkillUsed, 1);
    EXPECT_EQ(GetBattlePhaseQueue()[0], uint8_t(BattlePhase::PhaseSkillSecond));  // popped
    EXPECT_EQ(GetSkillActionState().actionStep, 0);
    EXPECT_EQ(GetSkillSharedState().firstStrike, 0);
    EXPECT_EQ(GetHeadlessBattleLog().skillAnims, std::vector<int>{1});
}

TEST_F(SkillExecution, AGuardedSkillStillDrawsTheCriticalRollAndTheRandomFactor) {
    GetBattler(1).borderUp = 1;
    const int hpBefore = BattlerSlot(GetBattler(1)).hp;
    EXPECT_EQ(RunFirstAction(), 3);  // no hit check; the incoming-skill ability check draws
    EXPECT_TRUE(Shown("Enemy Beta's barrier blocked the\\nattack!"));
    EXPECT_EQ(BattlerSlot(GetBattler(1)).hp, hpBefore);
    EXPECT_TRUE(GetHeadlessBattleLog().skillAnims.empty());
}

TEST_F(SkillExecution, AnImmuneTargetIsNotAffectedAndTheDrawsStillHappen) {
    GetBattler(1).fightImmune = 1;
    EditSkillDataForTest(1).type = 13;
    const int hpBefore = BattlerSlot(GetBattler(1)).hp;
    EXPECT_EQ(RunFirstAction(), 3);
    EditSkillDataForTest(1).type = 0;
    EXPECT_TRUE(Shown("Enemy Beta wasn't affected..."));
    EXPECT_EQ(BattlerSlot(GetBattler(1)).hp, hpBefore);
}

TEST_F(SkillExecution, ASkillWithoutRuleFailsItsCheckAndEndsWithoutDamage) {
    EditSkillDataForTest(1).effectId = 300;
    const int hpBefore = BattlerSlot(GetBattler(1)).hp;
    EXPECT_EQ(RunFirstAction(), 1);  // only the incoming-skill ability check
    EditSkillDataForTest(1).effectId = 0;
    EXPECT_TRUE(Shown("Alpha used Skill001!"));
    EXPECT_EQ(BattlerSlot(GetBattler(1)).hp, hpBefore);
}

TEST_F(SkillExecution, TheAnimationSwitchHidesAnimationsExceptInNetworkBattles) {
    GetBattleSceneServices().hideSkillAnimations = 1;
    RunFirstAction();
    EXPECT_TRUE(GetHeadlessBattleLog().skillAnims.empty());

    GetBattleState().battleType = BattleNetwork;
    GetBattler(0).actedThisTurn = 0;
    GetBattlePhaseQueue()[0] = uint8_t(BattlePhase::PhaseSkillFirst);
    RunFirstAction();
    EXPECT_EQ(GetHeadlessBattleLog().skillAnims, std::vector<int>{1});
}

TEST_F(SkillExecution, TakingOverTheLastSkillRunsThatSkillOnce) {
    // Skill 1 takes over the battle's last skill, skill 2, a status skill
    // that raises the user's FoAtk; neither shows an animation or a message
    // of its own, so the whole pass fits in one frame.
    const SkillRecord saved1 = GetSkillData(1), saved2 = GetSkillData(2);
    SkillRecord& copier = EditSkillDataForTest(1);
    copier.effectId = 185, copier.category = kCategoryStatus, copier.power = 0, copier.accuracy = 0;
    SkillRecord& raise = EditSkillDataForTest(2);
    raise.effectId = 7, raise.category = kCategoryStatus, raise.power = 0, raise.accuracy = 0, raise.targetKind = 0;
    GetFieldState().lastSkillUsed = 2;
    RunFirstAction();
    EditSkillDataForTest(1) = saved1;
    EditSkillDataForTest(2) = saved2;
    // The pass runs skill 2's record, not skill 1's again.
    const auto& m = battle->Messages();
    EXPECT_EQ(std::count(m.begin(), m.end(), "Alpha used Skill001!"), 1);
    EXPECT_TRUE(Shown("Alpha's FoAtk rose!"));
    EXPECT_EQ(GetBattler(0).statStages[1], 1);
    EXPECT_EQ(GetBattler(0).skillUsed, 2);
    EXPECT_EQ(GetFieldState().lastSkillUsed, 2);
    EXPECT_EQ(GetBattler(0).skillSP[0], 9);  // the taken-over pass spends nothing
}

TEST_F(SkillExecution, ABouncedSkillHitsItsUserAndEndsAsTheBouncersAction) {
    // Skill 1 lowers the target's FoAtk; Beta, moving second, sends it back
    // with its mirage. From the bounce on Beta is the acting side, up to the
    // action's end: the acted flag, the last skill and slot are Beta's, and
    // Beta's own action of the turn then ends at once.
    KeptSkill1 kept;
    SkillRecord& drop = EditSkillDataForTest(1);
    drop.effectId = 12, drop.category = kCategoryStatus, drop.power = 0, drop.accuracy = 0, drop.targetKind = 1;
    Battler& alpha = GetBattler(0);
    Battler& beta = GetBattler(1);
    beta.mirageUp = 1;
    beta.chosenSkill = 2;
    beta.commandArg = 1;
    beta.skillUsed = 0;
    beta.lastUsedSlot = -1;
    alpha.skillUsed = 0;
    alpha.lastUsedSlot = -1;
    alpha.lockTurns = 2, alpha.lockSlot = 1;  // Alpha is locked into slot 1
    RunFirstAction();
    EXPECT_TRUE(Shown("Enemy Beta bounced Skill001 back!"));
    EXPECT_TRUE(Shown("Alpha's FoAtk fell!"));
    EXPECT_EQ(alpha.statStages[StatFoAtk], -1);
    EXPECT_EQ(beta.statStages[StatFoAtk], 0);
    EXPECT_EQ(alpha.skillSP[0], 9);  // the user spent the SP
    // The end of the action is the bouncer's.
    EXPECT_EQ(beta.actedThisTurn, 1);
    EXPECT_EQ(beta.skillUsed, 2);
    EXPECT_EQ(beta.lastUsedSlot, 1);
    EXPECT_EQ(alpha.skillReceived, 2);
    EXPECT_EQ(GetFieldState().lastSkillUsed, 2);
    EXPECT_EQ(alpha.actedThisTurn, 0);
    EXPECT_EQ(alpha.skillUsed, 0);
    EXPECT_EQ(alpha.lastUsedSlot, -1);
    // Both sides' locks are applied, as after any action.
    EXPECT_EQ(alpha.commandArg, 1);
    EXPECT_EQ(alpha.chosenSkill, alpha.skills[1]);
    EXPECT_EQ(GetSkillActionState().skillBounced, 0);
    EXPECT_EQ(GetBattlePhaseQueue()[0], uint8_t(BattlePhase::PhaseSkillSecond));
    // Beta's own action: it has acted, so it ends at once without a draw.
    const int drawsBefore = GetBattleState().randomDraws;
    EXPECT_GT(battle->RunRoutine([] { return ExecuteSkillAction(1, 0); }, 5000), 0);
    EXPECT_FALSE(Shown("Enemy Beta used Skill002!"));
    EXPECT_EQ(GetBattleState().randomDraws, drawsBefore);
    EXPECT_EQ(beta.skillSP[1], GetSkillData(beta.skills[1]).sp);
}

TEST_F(SkillExecution, AStatusSkillIsBouncedOnlyWhenAimedAtTheOpponentOrBounceable) {
    struct Case {
        uint8_t targetKind;
        bool bounced;
    };
    const Case cases[] = {{kTargetOpponent, true}, {kTargetBounceable, true}, {0, false}, {2, false}};
    KeptSkill1 kept;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.targetKind));
        SetUp();
        SkillRecord& drop = EditSkillDataForTest(1);
        drop.effectId = kEffectFoAtkDown, drop.category = kCategoryStatus, drop.power = 0, drop.accuracy = 0;
        drop.targetKind = c.targetKind;
        GetBattler(1).mirageUp = 1;
        RunFirstAction();
        EXPECT_EQ(Shown("Enemy Beta bounced Skill001 back!"), c.bounced);
        EXPECT_EQ(GetBattler(0).statStages[StatFoAtk], c.bounced ? -1 : 0);
    }
}

TEST_F(SkillExecution, LeavingAWildBattleByASkillEndsItThroughTheEscapeText) {
    struct Case {
        uint16_t effect;
        uint8_t category;
        const char* effectText;
        const char* escapeText;
        BattlePhase next;  // after the escape phase
    };
    const Case cases[] = {
        {57, kCategoryStatus, "Enemy Beta was blown away!", "Wild Rival ran away!", BattlePhase::PhaseWrapUp},
        {58, kCategoryFocus, "Enemy Beta was blown away!", "Wild Rival ran away!", BattlePhase::PhaseWrapUp},
        {60, kCategoryFocus, "Alpha ran away!", "Ran away from Wild Rival!", BattlePhase::PhaseResult},
        {86, kCategoryStatus, "Alpha ran away!", "Ran away from Wild Rival!", BattlePhase::PhaseResult},
    };
    KeptSkill1 kept;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "effect " << c.effect);
        SetUp();
        SkillRecord& r = EditSkillDataForTest(1);
        r.effectId = c.effect, r.category = c.category, r.targetKind = 1;
        if (c.category == kCategoryStatus) r.power = 0, r.accuracy = 0;
        RunFirstAction();
        EXPECT_TRUE(Shown(c.effectText));
        ASSERT_EQ(GetBattlePhaseQueue()[0], uint8_t(BattlePhase::PhaseEscape));
        const int before = GetBattleState().randomDraws;
        ASSERT_TRUE(battle->StepUntil([] { return GetBattlePhaseQueue()[0] != uint8_t(BattlePhase::PhaseEscape); },
                                      500));
        EXPECT_TRUE(Shown(c.escapeText));
        EXPECT_EQ(GetBattlePhaseQueue()[0], uint8_t(c.next));
        // The player's own escape rolls (sure to succeed); a doll blown away does not.
        EXPECT_EQ(GetBattleState().randomDraws - before, c.next == BattlePhase::PhaseResult ? 1 : 0);
        EditSkillDataForTest(1) = kept.saved;
    }
}

TEST_F(SkillExecution, ASkillThatTakesItsUserAwayStaysWithItsUserOnTheFieldWhenBounced) {
    // The user of these skills leaves the field with them; bounced back, the
    // skill is the bouncer's to answer, so its first user neither leaves nor
    // faints, and it acts again the next turn.
    struct Bounce {
        const char* how;
        void (*raise)(Battler& bouncer);
    };
    const Bounce bounces[] = {
        {"mirage", [](Battler& b) { b.mirageUp = 1; }},
        {"ability", [](Battler& b) { b.ability = kAbilityBouncesSkills; }},
    };
    KeptSkill1 kept;
    for (const uint16_t effect :
         {kEffectHalfDefence, kEffectSelfFaintWeaken, kEffectWhiteLilyDance, kEffectSideGuards}) {
        for (const Bounce& bounce : bounces) {
            SCOPED_TRACE(testing::Message() << "effect " << effect << ", bounced by " << bounce.how);
            SetUp();
            SkillRecord& r = EditSkillDataForTest(1);
            r.effectId = effect, r.category = kCategoryStatus, r.power = 0, r.accuracy = 0, r.targetKind = 1;
            Battler& alpha = GetBattler(0);
            bounce.raise(GetBattler(1));
            const int hpBefore = BattlerSlot(alpha).hp;
            RunFirstAction();
            EXPECT_TRUE(Shown("Enemy Beta bounced Skill001 back!"));
            EXPECT_EQ(alpha.hiddenA, 0);
            EXPECT_TRUE(IsBattlerActive(alpha));
            EXPECT_EQ(BattlerSlot(alpha).hp, hpBefore);
            EXPECT_EQ(GetBattler(1).hiddenA, 0);
            EXPECT_TRUE(IsBattlerActive(GetBattler(1)));
            // The next turn: Alpha acts again.
            GetHeadlessBattleLog().messages.clear();
            alpha.actedThisTurn = 0;
            alpha.chosenSkill = 1, alpha.commandArg = 0;
            GetBattler(1).mirageUp = 0, GetBattler(1).ability = 0;
            GetBattlePhaseQueue()[0] = uint8_t(BattlePhase::PhaseSkillFirst);
            RunFirstAction();
            EXPECT_TRUE(Shown("Alpha used Skill001!"));
            EditSkillDataForTest(1) = kept.saved;
        }
    }
}

TEST_F(SkillExecution, ASkillThatTakesItsUserAwayLeavesItsUserOnTheFieldWhenItHasNoSPLeft) {
    KeptSkill1 kept;
    for (const uint16_t effect :
         {kEffectHalfDefence, kEffectSelfFaintWeaken, kEffectWhiteLilyDance, kEffectSideGuards}) {
        SCOPED_TRACE(testing::Message() << "effect " << effect);
        SetUp();
        SkillRecord& r = EditSkillDataForTest(1);
        r.effectId = effect, r.category = kCategoryStatus, r.power = 0, r.accuracy = 0, r.targetKind = 1;
        Battler& alpha = GetBattler(0);
        alpha.skillSP[0] = 0;
        const int hpBefore = BattlerSlot(alpha).hp;
        RunFirstAction();
        EXPECT_TRUE(Shown("Alpha didn't have any SP left for\\nSkill001!"));
        EXPECT_EQ(alpha.hiddenA, 0);
        EXPECT_TRUE(IsBattlerActive(alpha));
        EXPECT_EQ(BattlerSlot(alpha).hp, hpBefore);
        EditSkillDataForTest(1) = kept.saved;
    }
}

TEST_F(SkillExecution, ALockedBattlerIsHeldToItsSlotUnlessItsOwnChoiceWasTheNoSkillsLeftSkill) {
    // At the end of Alpha's action each locked battler takes its locked slot
    // (slot 1, skill 2) as its choice, in the battler and in its packet;
    // whether it does is its own choice's matter, not the other battler's.
    struct Case {
        const char* what;
        int locked;  // the locked side
        uint16_t alphaSkill, betaSkill;
        bool held;
    };
    const Case cases[] = {
        {"Beta locked, chose the no-skills-left skill", 1, 1, kSkillNoSkillsLeft, false},
        {"Beta locked, Alpha used the no-skills-left skill", 1, kSkillNoSkillsLeft, 1, true},
        {"Alpha locked, used the no-skills-left skill", 0, kSkillNoSkillsLeft, 1, false},
        {"Alpha locked, Beta chose the no-skills-left skill", 0, 1, kSkillNoSkillsLeft, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const uint16_t chosen[2] = {c.alphaSkill, c.betaSkill};
        for (int s = 0; s < 2; ++s) {
            Battler& b = GetBattler(s);
            b.chosenSkill = chosen[s];
            b.commandArg = chosen[s] == kSkillNoSkillsLeft ? -1 : 0;
            CommandPacket& packet = GetCommandPacket(s);
            packet.argument = b.commandArg;
            packet.skillId = b.chosenSkill;
        }
        Battler& locked = GetBattler(c.locked);
        locked.lockTurns = 2, locked.lockSlot = 1;
        const uint16_t ownSkill = locked.chosenSkill;
        const int32_t ownArg = locked.commandArg;
        RunFirstAction();
        const CommandPacket& packet = GetCommandPacket(c.locked);
        EXPECT_EQ(locked.chosenSkill, c.held ? locked.skills[1] : ownSkill);
        EXPECT_EQ(locked.commandArg, c.held ? 1 : ownArg);
        EXPECT_EQ(packet.skillId, c.held ? locked.skills[1] : ownSkill);
        EXPECT_EQ(packet.argument, c.held ? 1 : ownArg);
    }
}

TEST_F(SkillExecution, APuppetThatHasActedFinishesAtOnce) {
    GetBattler(0).actedThisTurn = 1;
    EXPECT_EQ(RunFirstAction(), 0);
    EXPECT_TRUE(battle->Messages().empty());
}

TEST_F(SkillExecution, AKnockedOutTargetFaints) {
    BattlerSlot(GetBattler(1)).hp = 1;
    RunFirstAction();
    EXPECT_TRUE(Shown("Enemy Beta has fainted!"));
    EXPECT_EQ(GetBattler(1).fainted, 1);
    EXPECT_EQ(GetBattler(1).onField, 0);
    // The opponent has no puppet left: the battle's closing phases follow.
    EXPECT_EQ(GetBattlePhaseQueue()[0], uint8_t(BattlePhase::PhaseResult));
}

// Every two-turn effect has a charge counter of its own; asking for any
// other effect's counter is an error, never some other counter.
TEST(MultiTurnCounters, OnlyTheTwoTurnEffectsHaveACounterEachOfTheirOwn) {
    std::set<int> used;
    for (int e = 0; e < 1024; ++e) {
        const int index = MultiTurnCounterIndex(uint16_t(e));
        if (!IsTwoTurnEffect(uint16_t(e))) {
            EXPECT_EQ(index, kNoMultiTurnCounter) << e;
            continue;
        }
        EXPECT_GE(index, 0) << e;
        EXPECT_LT(index, kMultiTurnCounterCount) << e;
        EXPECT_TRUE(used.insert(index).second) << e;
    }
    EXPECT_EQ(int(used.size()), int(kMultiTurnCounterCount));

    Battler b{};
    for (int i = 0; i < kMultiTurnCounterCount; ++i) SetMultiTurnCounter(b, i, 10 + i);
    EXPECT_EQ(b.windTurns, 10 + kWindCounter);
    EXPECT_EQ(b.concentrateTurns, 10 + kConcentrateCounter);
    EXPECT_EQ(b.lightTurns, 10 + kLightCounter);
    EXPECT_EQ(b.shadowTurns, 10 + kShadowCounter);
    EXPECT_EQ(b.mistTurns, 10 + kMistCounter);
    for (int i = 0; i < kMultiTurnCounterCount; ++i) EXPECT_EQ(GetMultiTurnCounter(b, i), 10 + i);
    // No counter: reads as not charging and writes nothing.
    SetMultiTurnCounter(b, kNoMultiTurnCounter, kCharging);
    EXPECT_EQ(GetMultiTurnCounter(b, kNoMultiTurnCounter), kNotCharging);
    EXPECT_EQ(b.windTurns, 10 + kWindCounter);
}

TEST_F(SkillExecution, AStatusSkillPowersUpEffect228OnlyInItsOwnTurnAndBattle) {
    // Alpha's skill 1 raises its FoAtk; Beta answers with skill 2, which is
    // stronger after a Status skill of its target's side in the same turn.
    KeptSkill1 kept;
    const SkillRecord saved2 = GetSkillData(2);
    SkillRecord& raise = EditSkillDataForTest(1);
    raise.effectId = kEffectFoAtkUp, raise.category = kCategoryStatus, raise.power = 0, raise.accuracy = 0;
    raise.targetKind = 0;
    EditSkillDataForTest(2).effectId = kEffectAfterStatus;
    // Beta's damage to Alpha when Beta moves second and Alpha has chosen a skill.
    const auto betaDamage = [] {
        Battler& alpha = GetBattler(0);
        Battler& beta = GetBattler(1);
        alpha.chosenSkill = 1;
        beta.turnOrderIndex = 1;
        alpha.turnOrderIndex = 0;
        return int(CalcDamage(&GetBattleSide(1), &beta, &alpha, 1, 100, 0, &GetBattleSide(0), 2));
    };
    const auto turnStart = [this] {
        GetBattlePhaseQueue()[0] = uint8_t(BattlePhase::PhaseTurnStart);
        battle->StepFrame();
        ASSERT_EQ(GetBattlePhaseQueue()[0], uint8_t(BattlePhase::PhaseCommand));
    };
    turnStart();
    const int plain = betaDamage();
    EXPECT_EQ(plain, 33);
    GetBattler(0).chosenSkill = 1, GetBattler(0).commandArg = 0;
    GetBattlePhaseQueue()[0] = uint8_t(BattlePhase::PhaseSkillFirst);
    RunFirstAction();
    ASSERT_TRUE(Shown("Alpha's FoAtk rose!"));
    const int powered = betaDamage();
    EXPECT_EQ(powered, 49);
    // The next turn: no Status skill yet.
    turnStart();
    EXPECT_EQ(betaDamage(), plain);
    // A Status skill in this turn, then a new battle: the earlier battle's
    // skill counts for nothing there.
    GetBattler(0).chosenSkill = 1, GetBattler(0).commandArg = 0;
    GetBattlePhaseQueue()[0] = uint8_t(BattlePhase::PhaseSkillFirst);
    RunFirstAction();
    EXPECT_EQ(betaDamage(), powered);
    SetUp();
    EXPECT_EQ(betaDamage(), plain);
    EditSkillDataForTest(2) = saved2;
}

}  // namespace
