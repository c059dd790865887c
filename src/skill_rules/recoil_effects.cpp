// Recoil on the user after its damage (a share of the damage dealt, or a
// third of its max HP for the skill of a puppet without usable skills), and
// the checks that decide whether a damaging skill may be used at all.
#include <cstdio>

#include "battle/battle_services.h"
#include "battle/battler.h"
#include "data/ability_ids.h"
#include "data/effect_ids.h"
#include "data/skill_doll.h"
#include "skill_rules/handlers.h"
#include "skill_rules/shared.h"
#include "skill_rules/skill_rules.h"

namespace {

int HoldRecharge(int32_t side) {
    char name[32], text[128];
    EffectName(name, UserSide(side));
    std::snprintf(text, sizeof text, "%s must recharge!", name);
    return HoldRuleMessage(text);
}

// What sets one recoil apart: the share of the damage dealt, and whether a
// user off the field is spared.
struct RecoilRow {
    uint8_t divisor;
    uint8_t needsUserOnField;
};

// The user loses its share of the damage it dealt (at least 1);
// kAbilityNoRecoil and kAbilityNoIndirectDamage spare it.
int ApplyRecoil(int32_t side, const RecoilRow& row) {
    SkillRuleTables& tables = RuleTables();
    if (tables.ruleStep == kStepChange) {
        tables.ruleFrame = 0;
        if (RuleCheckFailed()) {
            tables.ruleStep = kStepFailure;
        } else {
            Battler& user = EffectUser(side);
            if (user.ability == kAbilityNoRecoil || !TakesIndirectDamage(user)) return FinishRule();
            if (row.needsUserOnField && !IsBattlerActive(user)) return FinishRule();
            const int share = int16_t(user.damageThisTurn) / row.divisor;
            DamageBattlerHP(user, share < 1 ? 1 : share);
            tables.ruleStep = kStepShow;
        }
    }
    if (tables.ruleStep == kStepFailure) return FailThenFinish();
    if (tables.ruleStep != kStepShow) return 0;
    if (HoldRecharge(side)) return 1;
    return FinishRule();
}

bool TargetOnField(int32_t side) { return IsBattlerActive(EffectTarget(side)); }
bool NeitherRefusesOneHitKnockOut(int32_t side) {
    return EffectUser(side).ability != kAbilityNoOneHitKnockOut &&
           EffectTarget(side).ability != kAbilityNoOneHitKnockOut;
}
uint8_t CategoryOf(uint16_t skill) { return GetSkillData(skill).category; }

// A check on the category of the skill that hit the user this turn:
// `category` itself, or with `except` any category but it.
struct HitByRow {
    uint8_t category;
    uint8_t except;
};

int CheckHitBy(int32_t side, const HitByRow& row) {
    const Battler& user = EffectUser(side);
    const uint8_t category = CategoryOf(user.skillReceived);
    const bool matches = row.except ? category != row.category : category == row.category;
    return AnswerCheck(TargetOnField(side) && user.valueThisTurn > 0 && matches);
}

}  // namespace

// --- Recoil ------------------------------------------------------------------------------------

constexpr RecoilRow kRecoilThird = {3, 0};
constexpr RecoilRow kRecoilHalf = {2, 0};
constexpr RecoilRow kRecoilQuarter = {4, 1};

int ApplyRecoilThird(int32_t s, int32_t) { return ApplyRecoil(s, kRecoilThird); }
int ApplyRecoilHalf(int32_t s, int32_t) { return ApplyRecoil(s, kRecoilHalf); }
int ApplyRecoilQuarter(int32_t s, int32_t) { return ApplyRecoil(s, kRecoilQuarter); }

// The skill of a puppet with no usable skill left: a third of the user's max HP.
int CheckNoSkillsLeft(int32_t side) { return AnswerCheck(TargetOnField(side)); }

int ApplyNoSkillsLeft(int32_t side, int32_t) {
    enum NoSkillsLeftStep : int32_t { PayThird, Text, Closing };
    SkillRuleTables& tables = RuleTables();
    switch (tables.ruleStep) {
    case PayThird: {
        tables.ruleFrame = 0;
        if (RuleCheckFailed()) {
            tables.ruleStep = kStepFailure;
            return FailThenFinish();
        }
        Battler& user = EffectUser(side);
        const int third = GetBattlerMaxHP(user) / 3;
        DamageBattlerHP(user, third < 1 ? 1 : third);
        tables.ruleStep = Text;
        [[fallthrough]];
    }
    case Text:
        if (HoldRecharge(side)) return 1;
        GetBattleSceneServices().ClearMessageWindow();
        tables.ruleStep = Closing;
        return 1;
    case Closing:
        return FinishRule();
    case kStepFailure:
        return FailThenFinish();
    default:
        return 0;
    }
}

// --- Conditions of damaging skills ---------------------------------------------------------------

// Effects 88 and 134: not while either puppet has kAbilityNoOneHitKnockOut.
int CheckSelfFaintAllowed(int32_t side) {
    return AnswerCheck(TargetOnField(side) && NeitherRefusesOneHitKnockOut(side));
}

// Only before a target that has not acted and chose no Status skill.
int CheckBeforeFoeAttacks(int32_t side) {
    const Battler& target = EffectTarget(side);
    return AnswerCheck(TargetOnField(side) && target.actedThisTurn == 0 &&
                       CategoryOf(target.chosenSkill) != kCategoryStatus);
}

// Only when the user lost no HP to the opponent this turn.
int CheckUnhurtOnly(int32_t side) {
    return AnswerCheck(TargetOnField(side) && EffectUser(side).valueThisTurn < 1);
}

// Only after the user was hurt this turn by a Focus skill, a Spread skill, or either.
int CheckReturnFocus(int32_t s) { return CheckHitBy(s, {kCategoryFocus, 0}); }
int CheckReturnSpread(int32_t s) { return CheckHitBy(s, {kCategorySpread, 0}); }
int CheckReturnHalf(int32_t s) { return CheckHitBy(s, {kCategoryStatus, 1}); }

// Not while either puppet has kAbilityNoOneHitKnockOut, nor in Calm that is not suppressed.
int CheckOneHitKnockOut(int32_t side) {
    const FieldState& field = GetFieldState();
    return AnswerCheck(TargetOnField(side) && NeitherRefusesOneHitKnockOut(side) &&
                       (field.weather != WeatherCalm || field.weatherSuppressed != 0));
}

int ApplyOneHitKnockOut(int32_t, int32_t) {
    SkillRuleTables& tables = RuleTables();
    if (RuleCheckFailed() && HoldFailure()) return 1;
    GetBattleSceneServices().ClearMessageWindow();
    tables.ruleFrame = 0;
    return FinishRule();
}

// Only while the user has less HP than the target.
int CheckEvenHP(int32_t side) {
    return AnswerCheck(TargetOnField(side) && BattlerSlot(EffectUser(side)).hp < BattlerSlot(EffectTarget(side)).hp);
}

// Only once every other skill of the user has been used since its send-out.
int CheckLastResort(int32_t side) {
    const Battler& user = EffectUser(side);
    bool others = false, allUsed = true;
    for (int slot = 0; slot < 4; ++slot) {
        if (user.skills[slot] == 0 || GetSkillData(user.skills[slot]).effectId == kEffectLastResort) continue;
        others = true;
        if (user.skillFlags[slot] == 0) allUsed = false;
    }
    return AnswerCheck(TargetOnField(side) && others && allUsed);
}
