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
int ApplyPoison(int32_t s, int32_t c) { return ApplyChanceAilment(s, AilmentPoisoned, c, 0); }
int ApplyBurn(int32_t s, int32_t c) { return ApplyChanceAilment(s, AilmentBurned, c, 0); }
int ApplyBlind(int32_t s, int32_t c) { return ApplyChanceAilment(s, AilmentBlinded, c, 0); }
int ApplyScare(int32_t s, int32_t c) { return ApplyChanceAilment(s, AilmentScared, c, 0); }
int ApplyParalyze(int32_t s, int32_t c) { return ApplyChanceAilment(s, AilmentParalyzed, c, 0); }
int ApplyStop(int32_t s, int32_t c) { return ApplyChanceAilment(s, AilmentStopped, c, 0); }
int ApplyConfuse(int32_t s, int32_t c) { return ApplyChanceAilment(s, AilmentConfusion, c, 0); }
int ApplyWeakenHit(int32_t s, int32_t c) { return ApplyChanceAilment(s, AilmentWeakened, c, 0); }
int ApplyBadlyPoisonHit(int32_t s, int32_t c) { return ApplyChanceAilment(s, AilmentBadlyPoisoned, c, 0); }
// AilmentNone takes the place of a fixed ailment here; the chance is handed on just as in the
// handlers around it.
int ApplyRandomAilmentHit(int32_t s, int32_t c) { return ApplyChanceAilment(s, AilmentNone, c, 0); }
// The same call as ApplyParalyze except for the last argument: 1 marks the skills that also have
// recoil, 0 those that don't.
int ApplyParalyzeRecoil(int32_t s, int32_t c) { return ApplyChanceAilment(s, AilmentParalyzed, c, 1); }
int ApplyBurnRecoil(int32_t s, int32_t c) { return ApplyChanceAilment(s, AilmentBurned, c, 1); }
int ApplyScareRecoil(int32_t s, int32_t c) { return ApplyChanceAilment(s, AilmentScared, c, 1); }

// --- Status skills that inflict (ailment, second ailment) ---------------------------
int CheckInflictPoison(int32_t s) { return CheckInflictAilment(s, AilmentPoisoned, 0); }
// The second parameter is unnamed because a status skill has no percentage to pass on. Check and
// apply must name the same ailments, or the check would answer for a different ailment than the
// one inflicted.
int ApplyInflictPoison(int32_t s, int32_t) { return ApplyInflictAilment(s, AilmentPoisoned, 0); }
int CheckInflictBurn(int32_t s) { return CheckInflictAilment(s, AilmentBurned, 0); }
int ApplyInflictBurn(int32_t s, int32_t) { return ApplyInflictAilment(s, AilmentBurned, 0); }
int CheckInflictBlind(int32_t s) { return CheckInflictAilment(s, AilmentBlinded, 0); }
int ApplyInflictBlind(int32_t s, int32_t) { return ApplyInflictAilment(s, AilmentBlinded, 0); }
int CheckInflictScare(int32_t s) { return CheckInflictAilment(s, AilmentScared, 0); }
int ApplyInflictScare(int32_t s, int32_t) { return ApplyInflictAilment(s, AilmentScared, 0); }
int CheckInflictParalysis(int32_t s) { return CheckInflictAilment(s, AilmentParalyzed, 0); }
int ApplyInflictParalysis(int32_t s, int32_t) { return ApplyInflictAilment(s, AilmentParalyzed, 0); }
int CheckInflictStop(int32_t s) { return CheckInflictAilment(s, AilmentStopped, 0); }
int ApplyInflictStop(int32_t s, int32_t) { return ApplyInflictAilment(s, AilmentStopped, 0); }
int CheckInflictConfusion(int32_t s) { return CheckInflictAilment(s, AilmentConfusion, 0); }
int ApplyInflictConfusion(int32_t s, int32_t) { return ApplyInflictAilment(s, AilmentConfusion, 0); }
int CheckBadlyPoison(int32_t s) { return CheckInflictAilment(s, AilmentBadlyPoisoned, 0); }
int ApplyBadlyPoison(int32_t s, int32_t) { return ApplyInflictAilment(s, AilmentBadlyPoisoned, 0); }
int CheckInflictHeavyBurn(int32_t s) { return CheckInflictAilment(s, AilmentHeavilyBurned, 0); }
int ApplyInflictHeavyBurn(int32_t s, int32_t) { return ApplyInflictAilment(s, AilmentHeavilyBurned, 0); }
int CheckInflictWeakness(int32_t s) { return CheckInflictAilment(s, AilmentWeakened, 0); }
int ApplyInflictWeakness(int32_t s, int32_t) { return ApplyInflictAilment(s, AilmentWeakened, 0); }
// With two ailments the order of the arguments matters too: keep it the same in the check and in
// the apply.
int CheckInflictBurnBlind(int32_t s) { return CheckInflictAilment(s, AilmentBurned, AilmentBlinded); }
int ApplyInflictBurnBlind(int32_t s, int32_t) { return ApplyInflictAilment(s, AilmentBurned, AilmentBlinded); }
int CheckInflictScareConfusion(int32_t s) { return CheckInflictAilment(s, AilmentScared, AilmentConfusion); }
int ApplyInflictScareConfusion(int32_t s, int32_t) { return ApplyInflictAilment(s, AilmentScared, AilmentConfusion); }
int CheckInflictParalysisConfusion(int32_t s) { return CheckInflictAilment(s, AilmentParalyzed, AilmentConfusion); }
int ApplyInflictParalysisConfusion(int32_t s, int32_t) {
    return ApplyInflictAilment(s, AilmentParalyzed, AilmentConfusion);
}

// --- Effect 147: poison, only while the user holds no item --------------------------
namespace {
// One counter serves both sides and outlives the call, so it has to be zeroed each time the
// failure step is entered.
int32_t g_poisonFailureFrames;  // frames its failure text has been held
}

// The user's held item must be 0, which means none. When that holds, CheckTargetOnField gives the
// answer, and it also stores effectSucceeded for the apply and zeroes ruleFrame.
int CheckPoisonWithoutItem(int32_t side) {
    if (!IsBattlerActive(EffectTarget(side)) || GetBattlerHeldItem(EffectUser(side)) != 0) return AnswerCheck(0);
    return CheckTargetOnField(side);
}

// Runs once per frame on ruleStep: 1 means call again next frame, 0 means finished. A continue
// enters the next step within the same frame. ruleStep must be 0 on the first call, since
// kTestHeldItem is 0.
int ApplyPoisonWithoutItem(int32_t side, int32_t chance) {
    enum PoisonWithoutItemStep : int32_t { kTestHeldItem, kChancePoison };
    SkillRuleTables& tables = GetSkillRuleTables();
    for (;;) {
        switch (tables.ruleStep) {
        case kTestHeldItem:
            // The item is read again because the check ran earlier: a user that has come to hold
            // one since then gets the failure ending, even though the check passed.
            if (GetSkillSharedState().effectSucceeded == 0 || GetBattlerHeldItem(EffectUser(side)) != 0) {
                g_poisonFailureFrames = 0;
                tables.ruleStep = kStepFailure;
                continue;
            }
            tables.ruleStep = kChancePoison;
            continue;
        case kChancePoison:
            // The step stays on kChancePoison while the shared routine answers 1, so it is called
            // again each frame until it has finished.
            if (ApplyChanceAilment(side, AilmentPoisoned, chance, 0) == 1) return 1;
            tables.ruleStep = kStepDone;
            return 0;
        case kStepFailure:
            if (HoldFailure(g_poisonFailureFrames)) return 1;
            tables.ruleStep = kStepDone;
            return 0;
        // Reached once the step is kStepDone, so a further call changes nothing.
        default:
            return 0;
        }
    }
}

// --- Effect 165: Calm or Heavy Fog ends, then a chance of confusion -----------------
int ApplyClearsFog(int32_t side, int32_t chance) {
    enum ClearsFogStep : int32_t { kClearFog, kShowFogCleared, kDrawConfusion, kPlayConfusion, kAnnounceConfusion };
    SkillRuleTables& tables = GetSkillRuleTables();
    // Done on every call, before the step is looked at, not just on the first frame.
    NormaliseTargetAilments(side);
    Battler& target = EffectTarget(side);
    for (;;) {
        switch (tables.ruleStep) {
        case kClearFog: {
            tables.ruleFrame = 0;
            if (GetSkillSharedState().effectSucceeded == 0) {
                tables.ruleStep = kStepFailure;
                continue;
            }
            FieldState& field = GetFieldState();
            // Any other weather stays as it is, and the effect goes straight to the confusion
            // draw.
            if (field.weather == WeatherHeavyFog || field.weather == WeatherCalm) {
                field.weather = WeatherNone;
                field.weatherTurns = 0;
                // Reset before ShowWeatherChange is first called, so that a step left from an
                // earlier weather change isn't picked up.
                GetBattleState().weatherShowStep = 0;
                tables.ruleStep = kShowFogCleared;
            } else {
                tables.ruleStep = kDrawConfusion;
            }
            // Both branches give up the rest of this frame; the next step starts on the following
            // call. Only the failure branch above carries on at once.
            return 1;
        }
        case kShowFogCleared:
            if (ShowWeatherChange()) return 1;
            tables.ruleFrame = 0;
            tables.ruleStep = kDrawConfusion;
            continue;
        case kDrawConfusion: {
            ResetAilmentAnimation();
            tables.ruleFrame = 0;
            // This break leaves the switch, not the loop, and so reaches the shared ending below
            // without a message. It comes before the draw, so a barrier uses up no random number.
            if (BarrierHolds(side)) break;
            // Drawn before the tests below, so a random number is used even when the target is off
            // the field or can't be confused. Moving it behind them would shift every later draw
            // of the battle.
            const int draw = DrawPercent();
            // The draw must be below the chance: with a chance of 30, a draw of 29 confuses and 30
            // does not. A target that is already confused keeps its remaining turns. ShieldHolds
            // is asked only once the draw has succeeded.
            if (!IsBattlerActive(target) || CanInflictAilment(TargetSide(side), AilmentConfusion, 0, 0) != InflictOk ||
                draw >= chance || ShieldHolds(side) || target.confusionTurns > 0)
                break;
            tables.ruleStep = kPlayConfusion;
            continue;
        }
        case kPlayConfusion:
            if (GetBattleSceneServices().PlayAilmentAnimation(AilmentConfusion, TargetSide(side))) return 1;
            ResetAilmentAnimation();
            // Set once, after the animation has ended, because the step moves on in the same call.
            // The + 1 keeps the count above zero, since zero means not confused: a random 0 gives
            // 1 turn.
            target.confusionTurns = BattleRandom(4) + 1;
            tables.ruleStep = kAnnounceConfusion;
            continue;
        case kAnnounceConfusion: {
            char name[32], text[128];
            // The text is built anew each frame because the buffers don't outlast the call, while
            // the message is held over many frames.
            EffectName(name, TargetSide(side));
            std::snprintf(text, sizeof text, "%s is confused!", name);
            if (HoldRuleMessage(text)) return 1;
            break;
        }
        case kStepFailure:
            if (HoldFailure()) return 1;
            break;
        default:
            return 0;
        }
        // The common ending for a barrier, a failed draw, the finished announcement and the
        // finished failure text. Steps still running return 1 before they get here.
        tables.ruleStep = kStepDone;
        return 0;
    }
}
