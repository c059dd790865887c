// Effects that inflict ailments: a chance of one as the side effect of a
// damaging skill, or one (or two) as the whole point of a status skill; and
// two of their own (poison only without a held item; clearing Calm or Heavy
// Fog before a chance of confusion).
#include <cstdio>

#include "battle/ailments.h"
#include "battle/battle_random.h"
#include "battle/battle_services.h"
#include "battle/battler.h"
#include "battle/skill_exec.h"
#include "battle/weather.h"
#include "skill_rules/handlers.h"
#include "skill_rules/shared.h"
#include "skill_rules/skill_rules.h"

// --- Chance ailments of damaging skills (ailment, recoil) ----------------------------
int SkillRuleApply001(int32_t s, int32_t c) { return ApplyChanceAilment(s, AilmentPoisoned, c, 0); }
int SkillRuleApply002(int32_t s, int32_t c) { return ApplyChanceAilment(s, AilmentBurned, c, 0); }
int SkillRuleApply003(int32_t s, int32_t c) { return ApplyChanceAilment(s, AilmentBlinded, c, 0); }
int SkillRuleApply004(int32_t s, int32_t c) { return ApplyChanceAilment(s, AilmentScared, c, 0); }
int SkillRuleApply005(int32_t s, int32_t c) { return ApplyChanceAilment(s, AilmentParalyzed, c, 0); }
int SkillRuleApply006(int32_t s, int32_t c) { return ApplyChanceAilment(s, AilmentStopped, c, 0); }
int SkillRuleApply017(int32_t s, int32_t c) { return ApplyChanceAilment(s, AilmentConfusion, c, 0); }
int SkillRuleApply094(int32_t s, int32_t c) { return ApplyChanceAilment(s, AilmentWeakened, c, 0); }
int SkillRuleApply095(int32_t s, int32_t c) { return ApplyChanceAilment(s, AilmentBadlyPoisoned, c, 0); }
int SkillRuleApply096(int32_t s, int32_t c) { return ApplyChanceAilment(s, AilmentNone, c, 0); }
int SkillRuleApply098(int32_t s, int32_t c) { return ApplyChanceAilment(s, AilmentParalyzed, c, 1); }
int SkillRuleApply099(int32_t s, int32_t c) { return ApplyChanceAilment(s, AilmentBurned, c, 1); }
int SkillRuleApply108(int32_t s, int32_t c) { return ApplyChanceAilment(s, AilmentScared, c, 1); }

// --- Status skills that inflict (ailment, second ailment) ---------------------------
INFLICT_EFFECT(020, AilmentPoisoned, 0)
INFLICT_EFFECT(021, AilmentBurned, 0)
INFLICT_EFFECT(022, AilmentBlinded, 0)
INFLICT_EFFECT(023, AilmentScared, 0)
INFLICT_EFFECT(024, AilmentParalyzed, 0)
INFLICT_EFFECT(025, AilmentStopped, 0)
INFLICT_EFFECT(026, AilmentConfusion, 0)
INFLICT_EFFECT(027, AilmentBadlyPoisoned, 0)
INFLICT_EFFECT(028, AilmentHeavilyBurned, 0)
INFLICT_EFFECT(101, AilmentWeakened, 0)
INFLICT_EFFECT(102, AilmentBurned, AilmentBlinded)
INFLICT_EFFECT(103, AilmentScared, AilmentConfusion)
INFLICT_EFFECT(104, AilmentParalyzed, AilmentConfusion)

// --- Effect 147: poison, only while the user holds no item --------------------------
namespace {
int32_t g_frames147;  // frames its failure text has been held
}

int SkillRuleCheck147(int32_t side) {
    if (!IsBattlerActive(EffectTarget(side)) || GetBattlerHeldItem(EffectUser(side)) != 0) return AnswerCheck(0);
    return SkillRuleCheck000(side);
}

int SkillRuleApply147(int32_t side, int32_t chance) {
    SkillRuleTables& tables = GetSkillRuleTables();
    for (;;) {
        switch (tables.ruleStep) {
        case 0:
            if (GetSkillSharedState().effectSucceeded == 0 || GetBattlerHeldItem(EffectUser(side)) != 0) {
                g_frames147 = 0;
                tables.ruleStep = 9;
                continue;
            }
            tables.ruleStep = 1;
            continue;
        case 1:
            if (ApplyChanceAilment(side, AilmentPoisoned, chance, 0) == 1) return 1;
            tables.ruleStep = kStepDone;
            return 0;
        case 9:
            if (HoldFailure(g_frames147)) return 1;
            tables.ruleStep = kStepDone;
            return 0;
        default:
            return 0;
        }
    }
}

// --- Effect 165: Calm or Heavy Fog ends, then a chance of confusion -----------------
int SkillRuleApply165(int32_t side, int32_t chance) {
    SkillRuleTables& tables = GetSkillRuleTables();
    NormaliseTargetAilments(side);
    Battler& target = EffectTarget(side);
    for (;;) {
        switch (tables.ruleStep) {
        case 0: {
            tables.ruleFrame = 0;
            if (GetSkillSharedState().effectSucceeded == 0) {
                tables.ruleStep = 9;
                continue;
            }
            FieldState& field = GetFieldState();
            if (field.weather == WeatherHeavyFog || field.weather == WeatherCalm) {
                field.weather = WeatherNone;
                field.weatherTurns = 0;
                GetBattleState().weatherShowStep = 0;
                tables.ruleStep = 1;
            } else {
                tables.ruleStep = 2;
            }
            return 1;
        }
        case 1:
            if (ShowWeatherChange()) return 1;
            tables.ruleFrame = 0;
            tables.ruleStep = 2;
            continue;
        case 2: {
            ResetAilmentAnimation();
            tables.ruleFrame = 0;
            if (BarrierHolds(side)) break;
            const int draw = DrawPercent();
            if (!IsBattlerActive(target) || CanInflictAilment(TargetSide(side), AilmentConfusion, 0, 0) != InflictOk ||
                draw >= chance || ShieldHolds(side) || target.confusionTurns > 0)
                break;
            tables.ruleStep = 3;
            continue;
        }
        case 3:
            if (GetBattleSceneServices().PlayAilmentAnimation(AilmentConfusion, TargetSide(side))) return 1;
            ResetAilmentAnimation();
            target.confusionTurns = BattleRandom(4) + 1;
            tables.ruleStep = 4;
            continue;
        case 4: {
            char name[32], text[128];
            EffectName(name, TargetSide(side));
            std::snprintf(text, sizeof text, "%s is confused!", name);
            if (HoldRuleMessage(text)) return 1;
            break;
        }
        case 9:
            if (HoldFailure()) return 1;
            break;
        default:
            return 0;
        }
        tables.ruleStep = kStepDone;
        return 0;
    }
}
