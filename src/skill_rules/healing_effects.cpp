// Effects that give HP back or spend it: the half-HP heal (one of them also
// setting the Wind type aside until the end of the turn), the drain, the
// Magic Barrier bought with a quarter of the user's HP, the rest into
// Stopped, and sharing HP with the target. On Suzaku terrain the heals and
// the drain turn into a loss of HP, unless the user has kAbilitySuzakuHealer.
#include <cstdio>

#include "battle/ailments.h"
#include "battle/battle_services.h"
#include "battle/battler.h"
#include "data/ability_ids.h"
#include "data/item_ids.h"
#include "data/puppet.h"
#include "data/type_ids.h"
#include "skill_rules/handlers.h"
#include "skill_rules/shared.h"
#include "skill_rules/skill_rules.h"

namespace {

int HoldNamed(const char* format, int side) {
    char name[32], text[128];
    EffectName(name, side);
    std::snprintf(text, sizeof text, format, name);
    return HoldRuleMessage(text);
}

// Suzaku terrain hurts healers that lack kAbilitySuzakuHealer.
bool SuzakuHurts(const Battler& user) {
    return GetFieldState().terrain == TerrainSuzaku && user.ability != kAbilitySuzakuHealer;
}

// Steps shared by the heals: the HP change, the sparkle, then the text (or
// the text of the Suzaku loss).
enum HealStep : int32_t { HealChangeHP = 0, HealSparkle = 1, HealText = 2, HealSuzakuText = 3 };

// One frame of the recovery sparkle; then the heal's text follows.
int SparkleThenText(const char* format, int32_t side) {
    SkillRuleTables& tables = RuleTables();
    if (tables.ruleStep == HealSparkle) {
        if (GetBattleSceneServices().StepRecoveryEffect()) return 1;
        tables.ruleStep = HealText;
    }
    if (HoldNamed(format, UserSide(side))) return 1;
    return FinishRule();
}

// The half-HP heal; with `setsAsideWind` the Wind type is set aside as well.
// It does not read the check's answer: the Suzaku loss comes even at full HP.
int ApplyHalfHeal(int32_t side, bool setsAsideWind) {
    SkillRuleTables& tables = RuleTables();
    Battler& user = EffectUser(side);
    if (tables.ruleStep == HealChangeHP) {
        tables.ruleFrame = 0;
        if (SuzakuHurts(user)) {
            DamageBattlerHP(user, GetBattlerMaxHP(user) / 4);
            tables.ruleStep = HealSuzakuText;
        } else if (BattlerHealthState(user) != 0) {
            tables.ruleStep = kStepFailure;
        } else {
            HealBattlerHP(user, GetBattlerMaxHP(user) / 2);
            if (setsAsideWind) {
                if (user.type1 == TypeWind) {
                    user.type1 = user.type2;
                    user.type2 = TypeNone;
                    user.windTypeLost = 1;
                }
                if (user.type2 == TypeWind) {
                    user.type2 = TypeNone;
                    user.windTypeLost = 1;
                }
            }
            StartRecoveryEffect(UserSide(side), 0);
            tables.ruleStep = HealSparkle;
        }
    }
    switch (tables.ruleStep) {
    case HealSparkle:
    case HealText:
        return SparkleThenText("%s is healed!", side);
    case HealSuzakuText:
        if (HoldNamed("%s has lost HP due to Suzaku!", UserSide(side))) return 1;
        return FinishRule();
    case kStepFailure:
        return FailThenFinish();
    default:
        return 0;
    }
}

// The barrier's price: a quarter of max HP (at least 1) off the HP, not below
// 0; the barrier holds a quarter of max HP (no minimum).
void PayHPForMagicBarrier(Battler& battler) {
    const int quarter = GetBattlerMaxHP(battler) / 4;
    PuppetSlot& slot = BattlerSlot(battler);
    const int hp = slot.hp - (quarter < 1 ? 1 : quarter);
    slot.hp = int16_t(hp < 0 ? 0 : hp);
    battler.barrierStrength = uint16_t(quarter);
    battler.magicBarrier = 1;
}

}  // namespace

// --- Half-HP heals ---------------------------------------------------------------------------

// Works on Suzaku terrain (where it hurts), else for a puppet that can be healed.
int CheckCanHealHalf(int32_t side) {
    const Battler& user = EffectUser(side);
    return AnswerCheck(SuzakuHurts(user) || BattlerHealthState(user) == 0);
}

int ApplyHealHalf(int32_t s, int32_t) { return ApplyHalfHeal(s, false); }
int ApplyHealHalfSetAsideWind(int32_t s, int32_t) { return ApplyHalfHeal(s, true); }

// --- Drain --------------------------------------------------------------------------------------

int ApplyDrainHalf(int32_t side, int32_t) {
    SkillRuleTables& tables = RuleTables();
    Battler& user = EffectUser(side);
    if (tables.ruleStep == HealChangeHP) {
        tables.ruleFrame = 0;
        if (RuleCheckFailed()) {
            tables.ruleStep = kStepFailure;
        } else {
            const int dealt = int16_t(user.damageThisTurn);
            if (EffectTarget(side).ability == kAbilityAbsorbsPoison || dealt == 0) return FinishRule();
            int amount = dealt / 2 < 1 ? 1 : dealt / 2;
            if (SuzakuHurts(user) && !PuppetSlotHasAilment(AilmentWeakened, BattlerSlot(user))) {
                const int quarter = GetBattlerMaxHP(user) / 4;
                DamageBattlerHP(user, amount < quarter ? amount : quarter);
                tables.ruleStep = HealSuzakuText;
            } else {
                // A Weakened user on Suzaku is refused here, without a loss.
                if (BattlerHealthState(user) != 0) return FinishRule();
                if (BattlerHasItem(user, kDrainBoostItem)) amount = int(amount * 1.3);
                if (user.ability == kAbilityDrainBoost) amount = int(amount * 1.3);
                HealBattlerHP(user, amount);
                StartRecoveryEffect(UserSide(side), 0);
                tables.ruleStep = HealSparkle;
            }
        }
    }
    switch (tables.ruleStep) {
    case HealSparkle:
    case HealText:
        return SparkleThenText("%s drained enemy's health!", side);
    case HealSuzakuText:
        if (HoldNamed("%s has lost HP due to Suzaku!", UserSide(side))) return 1;
        return FinishRule();
    case kStepFailure:
        return FailThenFinish();
    default:
        return 0;
    }
}

// --- Magic Barrier --------------------------------------------------------------------------------

// Needs more HP than the price, and no barrier up yet.
int CheckMagicBarrier(int32_t side) {
    const Battler& user = EffectUser(side);
    return AnswerCheck(GetBattlerMaxHP(user) / 4 < BattlerSlot(user).hp && user.magicBarrier == 0);
}

int ApplyMagicBarrier(int32_t side, int32_t) {
    enum BarrierStep : int32_t { PayHP, Glow, Text };
    SkillRuleTables& tables = RuleTables();
    Battler& user = EffectUser(side);
    NormaliseTargetAilments(side);
    switch (tables.ruleStep) {
    case PayHP:
        tables.ruleFrame = 0;
        if (RuleCheckFailed()) {
            tables.ruleStep = kStepFailure;
            return FailThenFinish();
        }
        PayHPForMagicBarrier(user);
        user.barrierGlowA = 0.0f;
        user.barrierGlowB = 255.0f;
        tables.ruleStep = Glow;
        return 1;
    case Glow:
        user.barrierGlowA += 0.0625f;
        if (user.barrierGlowA < 1.0f) return 1;
        user.barrierGlowA = 1.0f;
        tables.ruleStep = Text;
        [[fallthrough]];
    case Text:
        if (HoldNamed("%s created a Magic Barrier!", UserSide(side))) return 1;
        return FinishRule();
    case kStepFailure:
        return FailThenFinish();
    default:
        return 0;
    }
}

// --- Rest -------------------------------------------------------------------------------------------

// A puppet on the field, not Stopped, without kAbilityActive, that can be healed,
// and off Suzaku terrain unless it has kAbilitySuzakuHealer. Never at full HP.
int CheckRest(int32_t side) {
    const Battler& user = EffectUser(side);
    PuppetSlot& slot = BattlerSlot(user);
    const bool rests = IsBattlerActive(user) && !PuppetSlotHasAilment(AilmentStopped, slot) &&
                       user.ability != kAbilityActive && BattlerHealthState(user) == 0 &&
                       (GetFieldState().terrain != TerrainSuzaku || user.ability == kAbilitySuzakuHealer);
    return AnswerCheck(rests);
}

// Stopped is written directly, without the ailment rules' protections.
int ApplyRest(int32_t side, int32_t) {
    enum RestStep : int32_t { StopUser, Icon, Sparkle, Text };
    SkillRuleTables& tables = RuleTables();
    const int user = UserSide(side);
    PuppetSlot& slot = BattlerSlot(EffectUser(side));
    for (;;) {
        switch (tables.ruleStep) {
        case StopUser:
            tables.ruleFrame = 0;
            if (RuleCheckFailed()) {
                tables.ruleStep = kStepFailure;
                continue;
            }
            slot.ailment2 = AilmentNone;
            slot.ailment1 = AilmentStopped;
            slot.slotExtra = 3;
            ResetAilmentAnimation();
            tables.ruleStep = Icon;
            continue;
        case Icon:
            if (GetBattleSceneServices().PlayAilmentAnimation(AilmentStopped, user)) return 1;
            ResetAilmentAnimation();
            HealPuppetSlot(999, slot);
            StartRecoveryEffect(user, 0);
            tables.ruleStep = Sparkle;
            continue;
        case Sparkle:
            if (GetBattleSceneServices().StepRecoveryEffect()) return 1;
            tables.ruleStep = Text;
            continue;
        case Text:
            if (HoldNamed("%s took a rest and healed\\nitself!", user)) return 1;
            return FinishRule();
        case kStepFailure:
            return FailThenFinish();
        default:
            return 0;
        }
    }
}

// --- Shared life ------------------------------------------------------------------------------------

int CheckShareHP(int32_t side) { return AnswerCheck(!BarrierHolds(side) && IsBattlerActive(EffectTarget(side))); }

// Both puppets get half the sum of their HP (at least 1), each capped at its own max HP.
int ApplyShareHP(int32_t side, int32_t) {
    SkillRuleTables& tables = RuleTables();
    if (tables.ruleStep == kStepChange) {
        tables.ruleFrame = 0;
        PuppetSlot& mine = BattlerSlot(EffectUser(side));
        PuppetSlot& theirs = BattlerSlot(EffectTarget(side));
        const int sum = mine.hp + theirs.hp;
        if (RuleCheckFailed() || BarrierHolds(side) || mine.hp < 1 || sum < 1) {
            tables.ruleStep = kStepFailure;
        } else {
            const int half = sum / 2 < 1 ? 1 : sum / 2;
            SetPuppetHP(mine, half);
            SetPuppetHP(theirs, half);
            tables.ruleStep = kStepShow;
        }
    }
    if (tables.ruleStep == kStepFailure) return FailThenFinish();
    if (tables.ruleStep != kStepShow) return 0;
    if (HoldNamed("%s shared its life with its\\ntarget!", UserSide(side))) return 1;
    return FinishRule();
}
