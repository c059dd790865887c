// Effects that restrict what the opposing doll may do in the following turns:
// hold it to its last skill, allow only attacking skills, keep it from
// leaving, seal its last skill or two random ones, take SP off its last
// skill, or forbid it the same skill twice in a row. The handlers only set
// the counters and slots; the skill usability test, the command menu and the
// AI enforce them, and the end of the turn counts them down.
#include <cstdint>
#include <cstdio>

#include "battle/battle_random.h"
#include "battle/battler.h"
#include "battle/skill_exec.h"
#include "battle/skill_usability.h"
#include "data/effect_ids.h"
#include "data/skill_doll.h"
#include "skill_rules/announced_effects.h"
#include "skill_rules/handlers.h"
#include "skill_rules/shared.h"
#include "skill_rules/skill_rules.h"

namespace {

bool TargetOnField(int32_t side) { return IsBattlerActive(EffectTarget(side)); }

bool SlotHoldsSkill(const Battler& battler, int slot) { return slot >= 0 && slot < 4 && battler.skills[slot] != 0; }

void TargetAndSkillText(char* out, const char* format, int32_t side, int slot) {
    char name[32];
    EffectName(name, TargetSide(side));
    std::snprintf(out, 160, format, name, SlotSkillName(EffectTarget(side), slot));
}

}  // namespace

// --- Checks -------------------------------------------------------------------------

// Its last skill may be held to unless it is refused for anything but being
// repeated, or is this skill itself.
int CheckHoldToLastSkill(int32_t s) {
    Battler& target = EffectTarget(s);
    if (!TargetOnField(s) || target.lockTurns >= 1 || target.lastUsedSlot == -1) return AnswerCheck(0);
    const int code = CheckSkillUsable(target, target.lastUsedSlot, 0, EffectUser(s).ability);
    if (code != SkillUsable && code != SkillClaimed) return AnswerCheck(0);
    return AnswerCheck(GetSkillData(target.skills[target.lastUsedSlot]).effectId != kEffectHoldToLastSkill);
}

int CheckAttacksOnly(int32_t s) { return AnswerCheck(TargetOnField(s) && EffectTarget(s).tauntTurns < 1); }
int CheckBlockLeaving(int32_t s) { return AnswerCheck(TargetOnField(s) && EffectUser(s).noLeave == 0); }

int CheckSealLastSkill(int32_t s) {
    const Battler& target = EffectTarget(s);
    return AnswerCheck(TargetOnField(s) && target.curseTurns < 1 && target.lastUsedSlot != -1);
}

// A slot number outside 0-3 (a damaged record) holds no skill and has no SP.
int CheckReduceSP(int32_t s) {
    const Battler& target = EffectTarget(s);
    const int slot = target.lastUsedSlot;
    return AnswerCheck(TargetOnField(s) && SlotHoldsSkill(target, slot) && target.skillSP[slot] > 0);
}

int CheckClaim(int32_t s) { return AnswerCheck(TargetOnField(s) && EffectTarget(s).claimFlag == 0); }

// Two skills to seal: the slots counted from the first while they hold one.
int CheckSealTwoSkills(int32_t s) {
    const Battler& target = EffectTarget(s);
    int skills = 0;
    while (skills < 4 && target.skills[skills] != 0) ++skills;
    return AnswerCheck(TargetOnField(s) && skills >= 2 && target.curseTurns < 1);
}

// --- Applies ------------------------------------------------------------------------

namespace {

using M = MustBeOnField;
using N = NamesIn;

// Three turns, four when the user came out second.
constexpr AnnouncedEffect kLock = {
    1, M::Target,
    [](int32_t s) {
        Battler& target = EffectTarget(s);
        target.lockTurns = EffectUser(s).switchOrderIndex == 1 ? 4 : 3;
        target.lockSlot = target.lastUsedSlot;
    },
    nullptr, N::None,
    [](char* out, int32_t s) {
        TargetAndSkillText(out, "%s is carried away and can\\nonly use %s!", s, EffectTarget(s).lockSlot);
    }};
constexpr AnnouncedEffect kTaunt = {1, M::Target, [](int32_t s) { EffectTarget(s).tauntTurns = 3; },
                                    "%s is too excited and can only\\nuse attacking Skills!", N::Target};
// The user's flag holds the opposing doll.
constexpr AnnouncedEffect kNoLeave = {1, M::Target, [](int32_t s) { EffectUser(s).noLeave = 1; },
                                      "%s can't be switched out!", N::Target};
constexpr AnnouncedEffect kCurse = {
    1, M::Target,
    [](int32_t s) {
        Battler& target = EffectTarget(s);
        target.curseTurns = 4;
        target.cursedSlotA = target.lastUsedSlot;
    },
    nullptr, N::None,
    [](char* out, int32_t s) {
        TargetAndSkillText(out, "%s has had their\\n%s cursed!", s, EffectTarget(s).cursedSlotA);
    }};
// A side-1 target is named "Enemy" alone here.
constexpr AnnouncedEffect kDrainSP = {
    0, M::Nobody, [](int32_t s) { AddSkillSP(EffectTarget(s).lastUsedSlot, EffectTarget(s), -4); }, nullptr, N::None,
    [](char* out, int32_t s) {
        const Battler& target = EffectTarget(s);
        std::snprintf(out, 160, "%s's %s\\nSP is reduced!", TargetSide(s) == 1 ? "Enemy" : target.shownName,
                      SlotSkillName(target, target.lastUsedSlot));
    }};
constexpr AnnouncedEffect kClaim = {0, M::Nobody, [](int32_t s) { EffectTarget(s).claimFlag = 1; }, "%s claimed %s!",
                                    N::UserTarget};

}  // namespace

int ApplyHoldToLastSkill(int32_t s, int32_t) { return ApplyAnnouncedEffect(s, kLock); }
int ApplyAttacksOnly(int32_t s, int32_t) { return ApplyAnnouncedEffect(s, kTaunt); }
int ApplyBlockLeaving(int32_t s, int32_t) { return ApplyAnnouncedEffect(s, kNoLeave); }
int ApplySealLastSkill(int32_t s, int32_t) { return ApplyAnnouncedEffect(s, kCurse); }
int ApplyReduceSP(int32_t s, int32_t) { return ApplyAnnouncedEffect(s, kDrainSP); }
int ApplyClaim(int32_t s, int32_t) { return ApplyAnnouncedEffect(s, kClaim); }

// --- Effect 225: two random skills sealed ------------------------------------------------

namespace {

constexpr int kSealMisses = 1024;

// Draws slots 0-3 until `fits` accepts one, storing each draw; false after
// kSealMisses misses (the last drawn slot stays stored).
template <typename Store, typename Fits>
bool DrawSealedSlot(Store store, Fits fits) {
    for (int misses = 0;;) {
        const int slot = BattleRandom(3);
        store(slot);
        if (fits(slot)) return true;
        if (++misses >= kSealMisses) return false;
    }
}

}  // namespace

int ApplySealTwoSkills(int32_t side, int32_t) {
    NormaliseTargetAilments(side);
    SkillRuleTables& tables = GetSkillRuleTables();
    Battler& target = EffectTarget(side);
    if (tables.ruleStep == kStepChange) {
        tables.ruleFrame = 0;
        if (GetSkillSharedState().effectSucceeded == 0) {
            tables.ruleStep = kStepFailure;
        } else if (!TargetOnField(side)) {
            tables.ruleStep = kStepDone;
            return 0;
        } else {
            target.curseTurns = 4;
            const bool sealed =
                DrawSealedSlot([&](int slot) { target.cursedSlotA = slot; },
                               [&](int slot) { return SlotHoldsSkill(target, slot); }) &&
                DrawSealedSlot([&](int slot) { target.cursedSlotB = slot; },
                               [&](int slot) { return SlotHoldsSkill(target, slot) && slot != target.cursedSlotA; });
            tables.ruleStep = sealed ? int32_t(kStepShow) : kStepFailure;
        }
    }
    if (tables.ruleStep == kStepFailure) {
        if (HoldFailure()) return 1;
    } else if (tables.ruleStep == kStepShow) {
        char name[32], text[160];
        EffectName(name, TargetSide(side));
        std::snprintf(text, sizeof text, "%s's %s\\nand %s are sealed!", name, SlotSkillName(target, target.cursedSlotA),
                      SlotSkillName(target, target.cursedSlotB));
        if (HoldRuleMessage(text)) return 1;
    }
    tables.ruleStep = kStepDone;
    return 0;
}
