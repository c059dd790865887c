// Guards and marks: the protection chance, and the effects that set one flag
// or counter on a doll (endure, mirage, Force Shield, Fountain of Life,
// butterflies, the death bond, a magnetic field, off-guard, Fighting immunity,
// the reversed elemental barrier) or ask the skill execution to run another
// skill (the battle's last skill, the target's chosen skill, White Lily Dance).
// Also the announced-effect routine that these and the restriction, type and
// countdown effects share.
#include <cstdint>
#include <cstdio>

#include "battle/battle_services.h"
#include "battle/battler.h"
#include "battle/skill_exec.h"
#include "data/ability_ids.h"
#include "data/effect_ids.h"
#include "data/skill_doll.h"
#include "skill_rules/announced_effects.h"
#include "skill_rules/handlers.h"
#include "skill_rules/shared.h"
#include "skill_rules/skill_rules.h"

// --- The announced-effect routine ---------------------------------------------------

namespace {

bool NeededDollOnField(int32_t side, MustBeOnField needs) {
    switch (needs) {
    case MustBeOnField::User: return IsBattlerActive(EffectUser(side));
    case MustBeOnField::Target: return IsBattlerActive(EffectTarget(side));
    default: return true;
    }
}

void FormatAnnouncement(char out[160], int32_t side, const AnnouncedEffect& e) {
    if (e.text) {
        e.text(out, side);
        return;
    }
    char user[32], target[32];
    EffectName(user, UserSide(side));
    EffectName(target, TargetSide(side));
    switch (e.names) {
    case NamesIn::User: std::snprintf(out, 160, e.format, user); break;
    case NamesIn::Target: std::snprintf(out, 160, e.format, target); break;
    case NamesIn::UserTarget: std::snprintf(out, 160, e.format, user, target); break;
    case NamesIn::TargetUser: std::snprintf(out, 160, e.format, target, user); break;
    default: std::snprintf(out, 160, "%s", e.format ? e.format : ""); break;
    }
}

}  // namespace

int ApplyAnnouncedEffect(int32_t side, const AnnouncedEffect& e) {
    if (e.normaliseTarget) NormaliseTargetAilments(side);
    SkillRuleTables& tables = GetSkillRuleTables();
    if (tables.ruleStep == kStepChange) {
        tables.ruleFrame = 0;
        if (GetSkillSharedState().effectSucceeded == 0 || (e.refuses && e.refuses(side))) {
            tables.ruleStep = kStepFailure;
        } else if (!NeededDollOnField(side, e.needs)) {
            tables.ruleStep = kStepDone;
            return 0;
        } else {
            e.act(side);
            if (!e.format && !e.text) {
                tables.ruleStep = kStepDone;
                return 0;
            }
            tables.ruleStep = kStepShow;
        }
    }
    if (tables.ruleStep == kStepFailure) {
        if (HoldFailure()) return 1;
        tables.ruleStep = kStepDone;
        return 0;
    }
    if (tables.ruleStep != kStepShow) return 0;
    char text[160];
    FormatAnnouncement(text, side, e);
    if (HoldRuleMessage(text)) return 1;
    tables.ruleStep = kStepDone;
    return 0;
}

const char* SlotSkillName(const Battler& battler, int slot) {
    return GetSkillData(slot >= 0 && slot < 4 ? battler.skills[slot] : 0).name;
}

// --- Checks -------------------------------------------------------------------------

namespace {

// A draw below 100 / (2 x the chain of protected turns + 1).
int DrawProtectionChance(int32_t side) {
    const int64_t chain = EffectUser(side).protectChain;
    const int64_t limit = 100 / (2 * chain + 1);
    return AnswerCheck(DrawPercent() < limit);
}

bool UserOnField(int32_t side) { return IsBattlerActive(EffectUser(side)); }
bool TargetOnField(int32_t side) { return IsBattlerActive(EffectTarget(side)); }
bool ActsSecond(int32_t side) { return EffectUser(side).turnOrderIndex == 1; }
// The target's Magic Barrier does not stop it (or kAbilityBarrierPiercer passes it).
bool BarrierPassed(int32_t side) {
    return EffectTarget(side).magicBarrier == 0 || EffectUser(side).ability == kAbilityBarrierPiercer;
}

}  // namespace

// The protection chance: 100 % at first, then 33, 20, 14 ... percent. The draw
// is made also when the opponent's AI asks to score the skill.
int CheckProtectionChance(int32_t side) { return DrawProtectionChance(side); }

int CheckFountainOfLife(int32_t s) { return AnswerCheck(UserOnField(s) && EffectUser(s).fountainOfLife == 0); }

// Bracing only works for the doll that acts first against one that has not
// acted yet; only then is the chance drawn.
int CheckEndure(int32_t s) {
    if (ActsSecond(s) || EffectTarget(s).actedThisTurn) return AnswerCheck(0);
    return DrawProtectionChance(s);
}

int CheckMirage(int32_t s) { return AnswerCheck(!ActsSecond(s)); }

int CheckDeathBond(int32_t) {
    GetSkillSharedState().effectSucceeded = 1;
    return 1;
}

// The battle's last skill can be taken over unless it guards or takes over itself.
int CheckUseLastSkill(int32_t s) {
    const uint16_t last = GetFieldState().lastSkillUsed;
    if (!TargetOnField(s) || last == 0) return AnswerCheck(0);
    switch (GetSkillData(last).effectId) {
    case kEffectBlowAway:
    case kEffectBlowAwayHit:
    case kEffectSupernaturalBorder:
    case kEffectThornedIvy:
    case kEffectEndure:
    case kEffectUseLastSkill: return AnswerCheck(0);
    default: return AnswerCheck(1);
    }
}

int CheckWhiteLilyDance(int32_t s) {
    if (EffectUser(s).ability == kAbilityNoOneHitKnockOut ||
        (TargetOnField(s) && EffectTarget(s).ability == kAbilityNoOneHitKnockOut))
        return AnswerCheck(0);
    return AnswerCheck(1);
}

// The target's chosen skill can be used first: a damaging one, not this one.
int CheckUseFoeSkillFirst(int32_t s) {
    const Battler& target = EffectTarget(s);
    if (!TargetOnField(s) || target.chosenSkill == 0 || ActsSecond(s)) return AnswerCheck(0);
    const SkillRecord& chosen = GetSkillData(target.chosenSkill);
    return AnswerCheck(chosen.category != kCategoryStatus && chosen.effectId != kEffectUseFoeSkillFirst);
}

int CheckMagneticField(int32_t s) { return AnswerCheck(TargetOnField(s) && BarrierPassed(s)); }
int CheckTargetFlinches(int32_t s) { return AnswerCheck(TargetOnField(s) && BarrierPassed(s)); }

// No ability passes the Magic Barrier here.
int CheckTargetOffGuard(int32_t s) {
    const Battler& target = EffectTarget(s);
    return AnswerCheck(TargetOnField(s) && target.stanceTurns == 0 && target.magicBarrier == 0);
}

int CheckButterflies(int32_t s) { return AnswerCheck(UserOnField(s) && EffectUser(s).butterflyFlit == 0); }
int CheckFightImmune(int32_t s) { return AnswerCheck(UserOnField(s) && EffectUser(s).fightImmune == 0); }
int CheckReverseElements(int32_t s) { return AnswerCheck(UserOnField(s) || TargetOnField(s)); }

// --- Applies: one mark and its announcement --------------------------------------------

namespace {

using M = MustBeOnField;
using N = NamesIn;

constexpr AnnouncedEffect kForceShield = {
    1, M::Nobody,
    [](int32_t s) {
        EffectUser(s).forceShieldUp = 1;
        EffectUser(s).stanceTurns = 1;
    },
    "%s activated its Force Shield!", N::User};
constexpr AnnouncedEffect kFountainOfLife = {1, M::User, [](int32_t s) { EffectUser(s).fountainOfLife = 1; },
                                             "%s surrounded itself with a\\nFountain of Life!", N::User};
constexpr AnnouncedEffect kEndure = {1, M::Nobody, [](int32_t s) { EffectUser(s).endureUp = 1; },
                                     "%s braced itself to endure the\\nattack!", N::User};
constexpr AnnouncedEffect kMirage = {1, M::Nobody, [](int32_t s) { EffectUser(s).mirageUp = 1; },
                                     "%s shrouded itself in a\\nmirage!", N::User};
constexpr AnnouncedEffect kDeathBond = {1, M::Nobody, [](int32_t s) { EffectUser(s).deathBond = 1; },
                                        "The dead calls upon %s...", N::User};
// The skill execution then runs the battle's last skill as the user's.
constexpr AnnouncedEffect kCopyLastSkill = {1, M::Nobody,
                                            [](int32_t s) {
                                                EffectUser(s).copyLastSkill = 1;
                                                GetBattleSceneServices().ClearMessageWindow();
                                            },
                                            nullptr, N::None};
// The skill execution takes the user off the field; the side's next doll
// comes out to the dance.
constexpr AnnouncedEffect kWhiteLily = {1, M::Nobody, [](int32_t s) { EffectUser(s).whiteLilyPending = 1; }, nullptr,
                                        N::None};
// The skill execution then runs the target's chosen skill as the user's.
constexpr AnnouncedEffect kCopyFoeSkill = {1, M::Nobody, [](int32_t s) { EffectUser(s).copyFoeSkill = 2; }, nullptr,
                                           N::None};
constexpr AnnouncedEffect kMagneticField = {1, M::Target, [](int32_t s) { EffectTarget(s).magneticField = 1; },
                                            "A strong magnetic field appeared around\\n%s!", N::Target};
constexpr AnnouncedEffect kOffGuard = {0, M::Target, [](int32_t s) { EffectTarget(s).stanceTurns = 2; },
                                       "%s is now off-guard!", N::Target};
constexpr AnnouncedEffect kButterflies = {1, M::User, [](int32_t s) { EffectUser(s).butterflyFlit = 1; },
                                          "Butterflies are dancing around\\n%s!", N::User};
constexpr AnnouncedEffect kFightImmune = {0, M::Nobody, [](int32_t s) { EffectUser(s).fightImmune = 1; },
                                          "%s is unaffected by Fighting\\nType!", N::User};
constexpr AnnouncedEffect kElementReversed = {
    0, M::Nobody,
    [](int32_t s) {
        uint8_t& reversed = EffectTarget(s).elementReversed;
        reversed = reversed == 0 ? 1 : 0;
    },
    "%s's elemental barrier is\\nreversed!", N::Target};

}  // namespace

int ApplyFountainOfLife(int32_t s, int32_t) { return ApplyAnnouncedEffect(s, kFountainOfLife); }
int ApplyEndure(int32_t s, int32_t) { return ApplyAnnouncedEffect(s, kEndure); }
int ApplyMirage(int32_t s, int32_t) { return ApplyAnnouncedEffect(s, kMirage); }
int ApplyDeathBond(int32_t s, int32_t) { return ApplyAnnouncedEffect(s, kDeathBond); }
int ApplyUseLastSkill(int32_t s, int32_t) { return ApplyAnnouncedEffect(s, kCopyLastSkill); }
int ApplyWhiteLilyDance(int32_t s, int32_t) { return ApplyAnnouncedEffect(s, kWhiteLily); }
int ApplyUseFoeSkillFirst(int32_t s, int32_t) { return ApplyAnnouncedEffect(s, kCopyFoeSkill); }
int ApplyMagneticField(int32_t s, int32_t) { return ApplyAnnouncedEffect(s, kMagneticField); }
int ApplyTargetOffGuard(int32_t s, int32_t) { return ApplyAnnouncedEffect(s, kOffGuard); }
int ApplyButterflies(int32_t s, int32_t) { return ApplyAnnouncedEffect(s, kButterflies); }
int ApplyForceShield(int32_t s, int32_t) { return ApplyAnnouncedEffect(s, kForceShield); }
int ApplyFightImmune(int32_t s, int32_t) { return ApplyAnnouncedEffect(s, kFightImmune); }
int ApplyReverseElements(int32_t s, int32_t) { return ApplyAnnouncedEffect(s, kElementReversed); }

// --- Effect 223: the target flinches -------------------------------------------------
// Behind a Magic Barrier nothing happens, one frame later; no message either way.
int ApplyTargetFlinches(int32_t side, int32_t) {
    NormaliseTargetAilments(side);
    SkillRuleTables& tables = GetSkillRuleTables();
    if (tables.ruleStep == kStepChange) {
        tables.ruleFrame = 0;
        if (GetSkillSharedState().effectSucceeded == 0) {
            tables.ruleStep = kStepFailure;
        } else if (BarrierHolds(side)) {
            tables.ruleStep = kStepDone;
            return 1;
        } else {
            if (IsBattlerActive(EffectTarget(side))) EffectTarget(side).flinched = 1;
            tables.ruleStep = kStepDone;
            return 0;
        }
    }
    if (tables.ruleStep == kStepFailure && HoldFailure()) return 1;
    tables.ruleStep = kStepDone;
    return 0;
}
