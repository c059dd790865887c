// Effects that shape the following actions: a flinch, a forced recharge,
// strike series (two to five strikes, or exactly two), the charge turn of
// two-turn skills, the off-guard stance, a binding, a rampage that ends in
// confusion and a random skill while Stopped. The handlers only set the
// counters and flags and show their texts; the skill execution, the command
// choice and the end of turn act on them later.
#include <cstdio>

#include "battle/ailments.h"
#include "battle/battle_random.h"
#include "battle/battle_services.h"
#include "battle/battler.h"
#include "battle/skill_exec.h"
#include "battle/skill_usability.h"
#include "data/ability_ids.h"
#include "data/puppet.h"
#include "data/skill_doll.h"
#include "skill_rules/handlers.h"
#include "skill_rules/shared.h"
#include "skill_rules/skill_rules.h"

namespace {

constexpr int32_t kColourWhite = 0xFFFFFF;  // the library colour of 255, 255, 255
constexpr int32_t kColourBlack = 0;

// kStepChange of most handlers: ruleFrame back to 0 and, after a failed check, the
// failure ending from the next call on. True when the handler goes on.
bool StartOrFail() {
    RuleTables().ruleFrame = 0;
    if (!RuleCheckFailed()) return true;
    RuleTables().ruleStep = kStepFailure;
    return false;
}

// Holds a text naming one side's puppet.
int HoldNamed(const char* format, int side) {
    char name[32], text[128];
    EffectName(name, side);
    std::snprintf(text, sizeof text, format, name);
    return HoldRuleMessage(text);
}

}  // namespace

// --- Flinch and recharge ----------------------------------------------------------------

// Draws before asking whether the target is still on the field.
int ApplyFlinch(int32_t side, int32_t chance) {
    NormaliseTargetAilments(side);
    if (RuleTables().ruleStep == kStepChange) {
        if (!StartOrFail()) return FailThenFinish();
        if (BarrierHolds(side) || ShieldHolds(side)) return FinishRule();
        const int draw = DrawPercent();
        if (IsBattlerActive(EffectTarget(side)) && draw < chance) EffectTarget(side).flinched = 1;
        return FinishRule();
    }
    if (RuleTables().ruleStep == kStepFailure) return FailThenFinish();
    return 0;
}

// Effects 105 and 106: no draw for a target off the field or behind a barrier.
int ApplyFlinchIfReachable(int32_t side, int32_t chance) {
    NormaliseTargetAilments(side);
    if (RuleTables().ruleStep == kStepChange) {
        if (!StartOrFail()) return FailThenFinish();
        if (!IsBattlerActive(EffectTarget(side)) || BarrierHolds(side)) return FinishRule();
        if (!ShieldHolds(side) && DrawPercent() < chance) EffectTarget(side).flinched = 1;
        return FinishRule();
    }
    if (RuleTables().ruleStep == kStepFailure) return FailThenFinish();
    return 0;
}

// Only on the user's first turn on the field.
int CheckFirstTurnFlinch(int32_t side) {
    return AnswerCheck(IsBattlerActive(EffectTarget(side)) && EffectUser(side).turnsOnField <= 1);
}

int ApplyRechargeNextTurn(int32_t side, int32_t) {
    NormaliseTargetAilments(side);
    if (RuleTables().ruleStep == kStepChange) {
        if (!StartOrFail()) return FailThenFinish();
        EffectUser(side).rechargeTurns = 2;
        return FinishRule();
    }
    if (RuleTables().ruleStep == kStepFailure) return FailThenFinish();
    return 0;
}

// --- Strike series ------------------------------------------------------------------------
namespace {

// How a series starts: two to five strikes by a draw (kAbilityMaxHits: five, the
// draw still made), or exactly two without one.
enum SeriesLength : uint8_t { SeriesDrawn, SeriesOfTwo };

int g_strikesMade;  // strikes of the running series so far

// Runs after every strike of the skill. While strikes remain and nothing has
// left or been ordered out, it ends at once and the executor strikes again;
// the last strike shows the count.
int ApplyStrikeSeries(int32_t side, SeriesLength length) {
    enum StrikeSeriesStep : int32_t { kCountStrike, kShowStrikeCount };
    SkillRuleTables& tables = RuleTables();
    for (;;) {
        switch (tables.ruleStep) {
        case kCountStrike: {
            if (!StartOrFail()) continue;
            Battler& user = EffectUser(side);
            Battler& target = EffectTarget(side);
            if (user.hitCount < 1) {
                if (length == SeriesDrawn) {
                    user.hitCount = BattleRandom(3) + 2;
                    if (user.ability == kAbilityMaxHits) user.hitCount = 5;
                } else {
                    user.hitCount = 2;
                }
                g_strikesMade = 0;
            }
            --user.hitCount;
            ++g_strikesMade;
            if (user.hitCount >= 1 && IsBattlerActive(user) && IsBattlerActive(target) && user.command == LeaveNone &&
                target.command == LeaveNone)
                return FinishRule();
            user.hitCount = 0;
            tables.ruleStep = kShowStrikeCount;
            continue;
        }
        case kShowStrikeCount: {
            char text[64];
            std::snprintf(text, sizeof text, "Hit %d time(s)!", g_strikesMade);
            if (HoldRuleMessage(text)) return 1;
            return FinishRule();
        }
        case kStepFailure:
            return FailThenFinish();
        default:
            return 0;
        }
    }
}

}  // namespace

int ApplyMultiHit(int32_t s, int32_t) { return ApplyStrikeSeries(s, SeriesDrawn); }
int ApplyTwoStrikes(int32_t s, int32_t) { return ApplyStrikeSeries(s, SeriesOfTwo); }

// --- Two-turn skills ----------------------------------------------------------------------
namespace {

// What sets one two-turn skill apart.
struct ChargeRow {
    MultiTurnCounter counter;  // which charge counter
    uint8_t vanishes;          // the puppet darkens and vanishes, else the white flash
    uint8_t flinchOnStrike;    // the strike may make the target flinch
    uint8_t raisesFoDef;       // the charge raises the user's FoDef by 1
    uint8_t atOnceWeather;     // the weather (not suppressed) in which the skill strikes in the
                               // action that charged it, with no turn between; WeatherNone: none
    const char* text;          // the charge text with the user's name
};

constexpr ChargeRow kWind = {kWindCounter, 0, 1, 0, WeatherNone, "Wind swirls around %s!"};
constexpr ChargeRow kConcentrate = {kConcentrateCounter, 0, 0, 1, WeatherNone, "%s is concentrating!"};
constexpr ChargeRow kLight = {kLightCounter, 0, 0, 0, WeatherAurora, "%s absorbed light!"};
constexpr ChargeRow kShadow = {kShadowCounter, 1, 0, 0, WeatherNone, "%s hid in the shadows!"};
constexpr ChargeRow kMist = {kMistCounter, 0, 0, 0, WeatherHeavyFog, "Mist is swirling around %s!"};

constexpr int kChargeHoldFrames = 30;  // frames at full level after the one that reached it

enum ChargeStep : int32_t {
    ChargeStrikeOrStart = 0,
    ChargeRise = 1,
    ChargeHold = 2,
    ChargeFall = 3,
    ChargeText = 4,
    ChargeRaise = 5,
};

int32_t g_chargeFrames;  // frames held at full level

// The charge turn never fails; the strike turn needs the target on the field.
int CheckCharge(int32_t side, const ChargeRow& row) {
    if (GetMultiTurnCounter(EffectUser(side), row.counter) == kNotCharging) return AnswerCheck(1);
    return AnswerCheck(IsBattlerActive(EffectTarget(side)));
}

// One frame of a level rising by kLevelStep up to kFullLevel, or falling by it down to 0.
constexpr float kFullLevel = 255.0f;
constexpr float kLevelStep = 24.0f;
float Rise(float level) { return level + kLevelStep < kFullLevel ? level + kLevelStep : kFullLevel; }
float Fall(float level) { return level - kLevelStep > 0.0f ? level - kLevelStep : 0.0f; }

int ApplyCharge(int32_t side, int32_t chance, const ChargeRow& row) {
    SkillRuleTables& tables = RuleTables();
    Battler& user = EffectUser(side);
    for (;;) {
        switch (tables.ruleStep) {
        case ChargeStrikeOrStart:
            if (!StartOrFail()) continue;
            if (GetMultiTurnCounter(user, row.counter) > kNotCharging) {
                // The strike turn: the strike itself is the skill's damage.
                SetMultiTurnCounter(user, row.counter, kNotCharging);
                if (row.flinchOnStrike && !BarrierHolds(side) && !ShieldHolds(side)) {
                    const int draw = DrawPercent();
                    Battler& target = EffectTarget(side);
                    if (target.fainted == 0 && target.onField != 0 && draw < chance) target.flinched = 1;
                }
                return FinishRule();
            }
            if (row.vanishes) user.spriteColour = kColourBlack;
            else user.tintColour = kColourWhite;
            g_chargeFrames = 0;
            tables.ruleStep = ChargeRise;
            continue;
        case ChargeRise: {
            const float level = Rise(row.vanishes ? user.spriteFade : user.tintLevel);
            if (row.vanishes) user.spriteFade = level;
            else user.tintLevel = level;
            if (level == kFullLevel) tables.ruleStep = ChargeHold;
            return 1;
        }
        case ChargeHold:
            if (++g_chargeFrames > kChargeHoldFrames) tables.ruleStep = ChargeFall;
            return 1;
        case ChargeFall: {
            const float level = Fall(row.vanishes ? user.spriteAlpha : user.tintLevel);
            if (row.vanishes) user.spriteAlpha = level;
            else user.tintLevel = level;
            if (level > 0.0f) return 1;
            const FieldState& field = GetFieldState();
            const bool strikesAtOnce = row.atOnceWeather != WeatherNone && field.weatherSuppressed == 0 &&
                                       field.weather == row.atOnceWeather;
            SetMultiTurnCounter(user, row.counter, strikesAtOnce ? kChargeStrikesAtOnce : kCharging);
            tables.ruleStep = ChargeText;
            return 1;
        }
        case ChargeText:
            if (HoldNamed(row.text, UserSide(side))) return 1;
            if (!row.raisesFoDef) return FinishRule();
            BeginStageChange();
            tables.ruleStep = ChargeRaise;
            continue;
        case ChargeRaise:
            if (RunStatStageChange(StatFoDef, UserSide(side), 1, 1, 1, 1, nullptr)) return 1;
            return FinishRule();
        case kStepFailure:
            return FailThenFinish();
        default:
            return 0;
        }
    }
}

}  // namespace

int CheckWindCharge(int32_t s) { return CheckCharge(s, kWind); }
int ApplyWindCharge(int32_t s, int32_t c) { return ApplyCharge(s, c, kWind); }
int CheckConcentrate(int32_t s) { return CheckCharge(s, kConcentrate); }
int ApplyConcentrate(int32_t s, int32_t c) { return ApplyCharge(s, c, kConcentrate); }
int CheckAbsorbLight(int32_t s) { return CheckCharge(s, kLight); }
int ApplyAbsorbLight(int32_t s, int32_t c) { return ApplyCharge(s, c, kLight); }
int CheckShadowHide(int32_t s) { return CheckCharge(s, kShadow); }
int ApplyShadowHide(int32_t s, int32_t c) { return ApplyCharge(s, c, kShadow); }
int CheckMistCharge(int32_t s) { return CheckCharge(s, kMist); }
int ApplyMistCharge(int32_t s, int32_t c) { return ApplyCharge(s, c, kMist); }

// --- Off-guard stance ----------------------------------------------------------------------

int ApplyOwnOffGuard(int32_t side, int32_t) {
    SkillRuleTables& tables = RuleTables();
    if (tables.ruleStep == kStepChange) {
        if (!StartOrFail()) return FailThenFinish();
        if (BarrierHolds(side)) return FinishRule();
        EffectUser(side).stanceTurns = 2;
        tables.ruleStep = kStepShow;
    }
    if (tables.ruleStep == kStepFailure) return FailThenFinish();
    if (tables.ruleStep != kStepShow) return 0;
    if (HoldNamed("%s is now off-guard!", UserSide(side))) return 1;
    return FinishRule();
}

int ApplyOffGuardHit(int32_t side, int32_t chance) {
    SkillRuleTables& tables = RuleTables();
    if (tables.ruleStep == kStepChange) {
        if (!StartOrFail()) return FailThenFinish();
        if (!IsBattlerActive(EffectTarget(side))) return FinishRule();
        if (DrawPercent() >= chance) return FinishRule();
        EffectTarget(side).stanceTurns = 2;
        tables.ruleStep = kStepShow;
    }
    if (tables.ruleStep == kStepFailure) return FailThenFinish();
    if (tables.ruleStep != kStepShow) return 0;
    if (HoldNamed("%s is now off-guard!", TargetSide(side))) return 1;
    return FinishRule();
}

// --- Binding ------------------------------------------------------------------------------------

// Never renews a running binding; kAbilityBarrierPiercer does not pass the barrier here.
int ApplyBind(int32_t side, int32_t) {
    SkillRuleTables& tables = RuleTables();
    Battler& target = EffectTarget(side);
    if (tables.ruleStep == kStepChange) {
        if (!StartOrFail()) return FailThenFinish();
        if (!IsBattlerActive(target) || target.magicBarrier != 0 || target.bindTurns >= 1) return FinishRule();
        target.bindTurns = BattleRandom(1) + 4;
        target.bindSkill = EffectUser(side).chosenSkill;
        tables.ruleStep = kStepShow;
    }
    if (tables.ruleStep == kStepFailure) return FailThenFinish();
    if (tables.ruleStep != kStepShow) return 0;
    char name[32], text[160];
    EffectName(name, TargetSide(side));
    std::snprintf(text, sizeof text, "%s has been constricted by\\n%s!", name, GetSkillData(target.bindSkill).name);
    if (HoldRuleMessage(text)) return 1;
    return FinishRule();
}

// --- Rampage ---------------------------------------------------------------------------------------

// The first use draws 1 or 2 further uses; the following ones count down
// without a draw; the last confuses the user.
int ApplyRampage(int32_t side, int32_t) {
    SkillRuleTables& tables = RuleTables();
    Battler& user = EffectUser(side);
    if (tables.ruleStep == kStepChange) {
        if (!StartOrFail()) return FailThenFinish();
        if (user.drunkTurns < 1) {
            if (user.ability != kAbilityRampageGuard) user.drunkTurns = BattleRandom(1) + 1;
            return FinishRule();
        }
        if (--user.drunkTurns > 0) return FinishRule();
        ResetAilmentAnimation();
        GetBattleState().ailmentStep = 0;
        tables.ruleStep = kStepShow;
    }
    if (tables.ruleStep == kStepFailure) return FailThenFinish();
    if (tables.ruleStep != kStepShow) return 0;
    if (InflictAilmentWithMessage(AilmentConfusion, UserSide(side), 0) == 1) return 1;
    return FinishRule();
}

// --- A random skill while Stopped ---------------------------------------------------------------

int CheckRandomSkills(int32_t side) {
    Battler& user = EffectUser(side);
    PuppetSlot& slot = BattlerSlot(user);
    PuppetSlotHasAilment(AilmentNone, slot);  // a lone second ailment moves into the first byte
    return AnswerCheck(CountUsableSkills(user, 1, EffectTarget(side).ability) != 0 && slot.ailment1 == AilmentStopped);
}

int ApplyRandomSkills(int32_t side, int32_t) {
    if (RuleTables().ruleStep == kStepChange) {
        if (!StartOrFail()) return FailThenFinish();
        EffectUser(side).randomSkillTurns = 2;
        return FinishRule();
    }
    if (RuleTables().ruleStep == kStepFailure) return FailThenFinish();
    return 0;
}
