// The routines most effects are built from: lowering or changing a target's
// stage, inflicting an ailment with a chance or as a status skill, and the
// tests and message holding they share.
#include "skill_rules/shared.h"

#include <cstdio>

#include "battle/ailments.h"
#include "battle/battle_random.h"
#include "battle/battle_services.h"
#include "battle/battler.h"
#include "battle/skill_exec.h"
#include "skill_rules/skill_rules.h"
#include "data/ability_ids.h"

namespace {

// The routines' steps in run order; each routine's failure ending is
// kStepFailure and its end kStepDone.
enum LowerStatStep : int32_t { kTestLowering, kLowerStage };
enum SecondaryStatStep : int32_t { kDrawStatChance, kMoveDrawnStat };
enum ChanceAilmentStep : int32_t { kDrawAilmentChance, kShowRecharge, kPickAilment, kInflictDrawnAilment };
enum InflictAilmentStep : int32_t { kTestInflict, kInflictAilment };

// Values the routines keep between frames; every use overwrites them.
struct RoutineScratch {
    int stat;            // the stat of ApplySecondaryStatChange
    int draw;            // the chance draw of ApplyChanceAilment
    int ailment;         // the ailment ApplyChanceAilment inflicts
    int pickedAilment;   // its random pick
    int lastTest;        // the last answer of CanInflictAilment
    int lastInflict;     // the last answer of InflictAilmentWithMessage
};
RoutineScratch g_scratch;
uint8_t g_glowDone;

bool TargetOnField(int32_t side) { return IsBattlerActive(EffectTarget(side)); }

int32_t& SubStep() { return GetSkillRuleTables().subStep; }

// One frame of the failure ending on ruleFrame; the routine ends with it.
int FailureFrame() {
    if (HoldFailure()) return 1;
    SubStep() = kStepDone;
    return 0;
}

int EndRoutine() {
    SubStep() = kStepDone;
    return 0;
}

}  // namespace

Battler& EffectUser(int32_t side) { return GetBattler(UserSide(side)); }
Battler& EffectTarget(int32_t side) { return GetBattler(TargetSide(side)); }

bool BarrierHolds(int32_t side) {
    return EffectTarget(side).magicBarrier != 0 && EffectUser(side).ability != kAbilityBarrierPiercer;
}

bool ShieldHolds(int32_t side) {
    return EffectTarget(side).ability == kAbilityShield && IgnoresOpponentAbility(UserSide(side)) == 0;
}

void NormaliseTargetAilments(int32_t side) {
    PuppetSlot& slot = BattlerSlot(EffectTarget(side));
    for (int pass = 0; pass < 2; ++pass) {
        if (slot.ailment1 == 0 && slot.ailment2 != 0) {
            slot.ailment1 = slot.ailment2;
            slot.ailment2 = 0;
        }
    }
}

int AnswerCheck(int answer) {
    GetSkillSharedState().effectSucceeded = uint8_t(answer ? 1 : 0);
    GetSkillRuleTables().ruleFrame = 0;
    return answer ? 1 : 0;
}

int DrawPercent() { return BattleRandom(99); }

bool StageCanMove(const Battler& battler, int amount, int stat, const Battler& opponent) {
    return ChangeStatStage(battler, amount, stat, 1, opponent.ability) != 0;
}

void EffectName(char out[32], int side) { FormatBattlerName(out, UserSide(side), GetBattler(UserSide(side)).shownName); }

int HoldRuleMessage(const char* text) { return StepBattleMessage(text, GetSkillRuleTables().ruleFrame); }

int HoldFailure(int32_t& frames) { return StepBattleMessage("But the skill failed.", frames); }
int HoldFailure() { return HoldFailure(GetSkillRuleTables().ruleFrame); }

uint8_t& SharedGlowDone() { return g_glowDone; }

void BeginStageChange() { GetBattleState().statChangeStep = 0; }

int RunGroupedStageChange(int stat, int side, int amount, uint8_t showRefusal, uint8_t selfInflicted) {
    return RunStatStageChange(stat, side, amount, showRefusal, g_glowDone == 0 ? 1 : 0, selfInflicted, &g_glowDone);
}

// --- Lowering the target's stage ---------------------------------------------------

int CheckLowerTargetStat(int32_t side, int stat, int amount) {
    const Battler& target = EffectTarget(side);
    int answer = 1;
    if (BarrierHolds(side) || !IsBattlerActive(target)) answer = 0;
    else if (!StageCanMove(target, amount, stat, EffectUser(side))) answer = 0;
    else if (target.waterVeilTurns > 0 && amount < 0) answer = 0;
    return AnswerCheck(answer);
}

// Does not read effectSucceeded: a drop refused for its limit or Water Veil
// still runs, and the stage change shows why.
int ApplyLowerTargetStat(int32_t side, int stat, int amount) {
    for (;;) {
        switch (SubStep()) {
        case kTestLowering:
            GetSkillRuleTables().ruleFrame = 0;
            if (!TargetOnField(side) || BarrierHolds(side)) {
                SubStep() = kStepFailure;
                continue;
            }
            BeginStageChange();
            SubStep() = kLowerStage;
            continue;
        case kLowerStage:
            if (RunStatStageChange(stat, TargetSide(side), amount, 1, 1, 0, nullptr)) return 1;
            return EndRoutine();
        case kStepFailure:
            return FailureFrame();
        default:
            return 0;
        }
    }
}

// --- A damaging skill's chance to move the target's stage ---------------------------

int ApplySecondaryStatChange(int32_t side, int stat, int amount, int32_t chance) {
    for (;;) {
        switch (SubStep()) {
        case kDrawStatChance: {
            g_scratch.stat = stat;
            GetSkillRuleTables().ruleFrame = 0;
            if (GetSkillSharedState().effectSucceeded == 0) {
                SubStep() = kStepFailure;
                continue;
            }
            // The chance draw comes last, only when nothing refused before it.
            if (!TargetOnField(side) || BarrierHolds(side) || EffectTarget(side).waterVeilTurns > 0 ||
                ShieldHolds(side) || DrawPercent() >= chance)
                return EndRoutine();
            if (g_scratch.stat == 0) g_scratch.stat = BattleRandom(4) + 1;
            BeginStageChange();
            SubStep() = kMoveDrawnStat;
            continue;
        }
        case kMoveDrawnStat:
            if (RunStatStageChange(g_scratch.stat, TargetSide(side), amount, 0, 1, 0, nullptr)) return 1;
            return EndRoutine();
        case kStepFailure:
            return FailureFrame();
        default:
            return 0;
        }
    }
}

// --- A damaging skill's chance to inflict an ailment --------------------------------

int ApplyChanceAilment(int32_t side, int ailment, int32_t chance, uint8_t recoil) {
    SkillRuleTables& tables = GetSkillRuleTables();
    char name[32], text[128];
    for (;;) {
        switch (SubStep()) {
        case kDrawAilmentChance: {
            // The chance is drawn on every use, before anything is tested.
            g_scratch.draw = DrawPercent();
            g_scratch.ailment = ailment;
            tables.ruleFrame = 0;
            if (GetSkillSharedState().effectSucceeded == 0) {
                SubStep() = kStepFailure;
                continue;
            }
            Battler& user = EffectUser(side);
            if (recoil && user.ability != kAbilityNoRecoil && TakesIndirectDamage(user)) {
                const int dealt = user.damageThisTurn / 3;
                DamageBattlerHP(user, dealt < 1 ? 1 : dealt);
                SubStep() = kShowRecharge;
                continue;
            }
            SubStep() = kPickAilment;
            return 1;
        }
        case kShowRecharge:
            EffectName(name, UserSide(side));
            std::snprintf(text, sizeof text, "%s must recharge!", name);
            if (HoldRuleMessage(text)) return 1;
            SubStep() = kPickAilment;
            continue;
        case kPickAilment: {
            tables.ruleFrame = 0;
            if (!TargetOnField(side) || ShieldHolds(side) || BarrierHolds(side) || EffectTarget(side).rainbowTurns > 0)
                return EndRoutine();
            // The random ailment is drawn even when the skill names its own.
            static constexpr int kRandomAilments[3] = {AilmentParalyzed, AilmentBlinded, AilmentScared};
            g_scratch.pickedAilment = kRandomAilments[BattleRandom(2)];
            if (g_scratch.ailment == 0) g_scratch.ailment = g_scratch.pickedAilment;
            g_scratch.lastTest = CanInflictAilment(TargetSide(side), g_scratch.ailment, 0, 0);
            if ((g_scratch.lastTest != InflictOk && g_scratch.lastTest != InflictUpgrade) || g_scratch.draw >= chance)
                return EndRoutine();
            GetBattleState().ailmentStep = 0;
            SubStep() = kInflictDrawnAilment;
            continue;
        }
        case kInflictDrawnAilment:
            g_scratch.lastInflict = InflictAilmentWithMessage(g_scratch.ailment, TargetSide(side), 0);
            if (g_scratch.lastInflict == 1) return 1;
            return EndRoutine();
        case kStepFailure:
            return FailureFrame();
        default:
            return 0;
        }
    }
}

// --- Status skills that inflict an ailment -----------------------------------------

int CheckInflictAilment(int32_t side, int ailment, int second) {
    GetSkillSharedState().effectSucceeded = 1;
    GetSkillRuleTables().ruleFrame = 0;
    if (EffectTarget(side).rainbowTurns > 0 || BarrierHolds(side) || !TargetOnField(side)) return AnswerCheck(0);
    const int target = TargetSide(side);
    const int code = CanInflictAilment(target, ailment, 0, second);
    g_scratch.lastTest = code;
    // An ability that prevents it: the apply runs and shows the ability's refusal.
    if (code == InflictAbilityProtects) return 0;
    auto inflictable = [](int c) { return c == InflictOk || c == InflictUpgrade; };
    if (second == AilmentConfusion) {
        return AnswerCheck(inflictable(CanInflictAilment(target, ailment, 0, 0)) ||
                           CanInflictAilment(target, AilmentConfusion, 0, 0) == InflictOk);
    }
    return AnswerCheck(inflictable(code));
}

int ApplyInflictAilment(int32_t side, int ailment, int second) {
    for (;;) {
        switch (SubStep()) {
        case kTestInflict:
            GetSkillRuleTables().ruleFrame = 0;
            if (GetSkillSharedState().effectSucceeded == 0) {
                SubStep() = kStepFailure;
                continue;
            }
            GetBattleState().ailmentStep = 0;
            SubStep() = kInflictAilment;
            continue;
        case kInflictAilment:
            g_scratch.lastInflict = InflictAilmentWithMessage(ailment, TargetSide(side), second);
            if (g_scratch.lastInflict == 1) return 1;
            return EndRoutine();
        case kStepFailure:
            return FailureFrame();
        default:
            return 0;
        }
    }
}

SkillRuleTables& RuleTables() { return GetSkillRuleTables(); }

bool RuleCheckFailed() { return GetSkillSharedState().effectSucceeded == 0; }

int FinishRule() {
    RuleTables().ruleStep = kStepDone;
    return 0;
}

int FailThenFinish() {
    if (HoldFailure()) return 1;
    return FinishRule();
}
