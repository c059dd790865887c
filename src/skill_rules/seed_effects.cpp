// Effects that put an ailment, a seed or a countdown on a doll: status skills
// inflicting an ailment and a second one, a drain seed, Stopped after a
// delay, the three-turn calamity, moving the user's own ailments onto the
// target, and the reaper's mark bought with half the user's HP. The end of
// the turn drains, counts down and strikes.
#include <cstdint>
#include <cstdio>

#include "battle/ailments.h"
#include "battle/battler.h"
#include "battle/skill_exec.h"
#include "data/type_ids.h"
#include "skill_rules/announced_effects.h"
#include "skill_rules/handlers.h"
#include "skill_rules/shared.h"
#include "skill_rules/skill_rules.h"

// --- Status skills that inflict (ailment, second ailment) ---------------------------
int CheckInflictShock(int32_t s) { return CheckInflictAilment(s, AilmentShocked, 0); }
int ApplyInflictShock(int32_t s, int32_t) { return ApplyInflictAilment(s, AilmentShocked, 0); }
int CheckInflictPoisonBlind(int32_t s) { return CheckInflictAilment(s, AilmentPoisoned, AilmentBlinded); }
int ApplyInflictPoisonBlind(int32_t s, int32_t) { return ApplyInflictAilment(s, AilmentPoisoned, AilmentBlinded); }
int CheckInflictPoisonScare(int32_t s) { return CheckInflictAilment(s, AilmentPoisoned, AilmentScared); }
int ApplyInflictPoisonScare(int32_t s, int32_t) { return ApplyInflictAilment(s, AilmentPoisoned, AilmentScared); }
int CheckInflictBurnScare(int32_t s) { return CheckInflictAilment(s, AilmentBurned, AilmentScared); }
int ApplyInflictBurnScare(int32_t s, int32_t) { return ApplyInflictAilment(s, AilmentBurned, AilmentScared); }
int CheckInflictBlindConfusion(int32_t s) { return CheckInflictAilment(s, AilmentBlinded, AilmentConfusion); }
int ApplyInflictBlindConfusion(int32_t s, int32_t) { return ApplyInflictAilment(s, AilmentBlinded, AilmentConfusion); }

namespace {

bool TargetOnField(int32_t side) { return IsBattlerActive(EffectTarget(side)); }
bool IsNatureType(const Battler& b) { return b.type1 == TypeNature || b.type2 == TypeNature; }

void NormaliseAilments(PuppetSlot& slot) {
    if (slot.ailment1 == 0 && slot.ailment2 != 0) {
        slot.ailment1 = slot.ailment2;
        slot.ailment2 = 0;
    }
}

void NameText(char* out, const char* format, int side) {
    char name[32];
    EffectName(name, side);
    std::snprintf(out, 160, format, name);
}

}  // namespace

// --- Checks -------------------------------------------------------------------------

int CheckDrainSeed(int32_t s) {
    const Battler& target = EffectTarget(s);
    return AnswerCheck(TargetOnField(s) && target.drainSeeded == 0 && !IsNatureType(target) && !BarrierHolds(s));
}

// Only a target that could be Stopped right now gets the delayed Stopped.
int CheckDelayedStop(int32_t s) {
    const Battler& target = EffectTarget(s);
    return AnswerCheck(!BarrierHolds(s) && TargetOnField(s) && target.delayedAilmentTurns < 1 &&
                       target.rainbowTurns == 0 && CanInflictAilment(TargetSide(s), AilmentStopped, 0, 0) == InflictOk);
}

int CheckCalamity(int32_t s) {
    return AnswerCheck(IsBattlerActive(EffectUser(s)) &&
                       (EffectUser(s).calamityTurns <= 0 || EffectTarget(s).calamityTurns <= 0));
}

// The user's own ailments, as the target would get them.
int CheckPassAilments(int32_t s) {
    PuppetSlot& own = BattlerSlot(EffectUser(s));
    NormaliseAilments(own);
    if (own.ailment1 == 0 || BarrierHolds(s)) return AnswerCheck(0);
    return CheckInflictAilment(s, own.ailment1, own.ailment2);
}

int CheckReaperMark(int32_t s) { return AnswerCheck(TargetOnField(s) && EffectTarget(s).shinigamiMark == 0); }

// --- Effect 182: a drain seed --------------------------------------------------------------
// A Nature-type target is unaffected, whatever the check said.
int ApplyDrainSeed(int32_t side, int32_t) {
    NormaliseTargetAilments(side);
    SkillRuleTables& tables = RuleTables();
    enum DrainSeedStep : int32_t { kPlantSeed, kUnaffected, kSeeded };
    if (tables.ruleStep == kPlantSeed) {
        tables.ruleFrame = 0;
        if (IsNatureType(EffectTarget(side))) {
            tables.ruleStep = kUnaffected;
        } else if (GetSkillSharedState().effectSucceeded == 0) {
            tables.ruleStep = kStepFailure;
        } else if (!TargetOnField(side)) {
            return FinishRule();
        } else {
            EffectTarget(side).drainSeeded = 1;
            tables.ruleStep = kSeeded;
        }
    }
    char text[160];
    switch (tables.ruleStep) {
    case kUnaffected:
        NameText(text, "%s wasn't affected...", TargetSide(side));
        break;
    case kSeeded:
        NameText(text, "%s was seeded!", TargetSide(side));
        break;
    case kStepFailure:
        if (HoldFailure()) return 1;
        return FinishRule();
    default:
        return 0;
    }
    if (HoldRuleMessage(text)) return 1;
    return FinishRule();
}

// --- Effects 188 and 198: countdowns ---------------------------------------------------

namespace {

using M = MustBeOnField;
using N = NamesIn;

constexpr AnnouncedEffect kDelayedStop = {1, M::Target, [](int32_t s) { EffectTarget(s).delayedAilmentTurns = 2; },
                                          "%s will be Stopped next turn!", N::Target, nullptr, BarrierHolds};

// A countdown already running goes on.
constexpr AnnouncedEffect kCalamity = {
    0, M::Nobody,
    [](int32_t s) {
        if (EffectUser(s).calamityTurns < 1) EffectUser(s).calamityTurns = 4;
        if (EffectTarget(s).calamityTurns < 1) EffectTarget(s).calamityTurns = 4;
    },
    "All Puppets that heard the voice will faint\\nin 3 turns!", N::None};

}  // namespace

int ApplyDelayedStop(int32_t s, int32_t) { return ApplyAnnouncedEffect(s, kDelayedStop); }
int ApplyCalamity(int32_t s, int32_t) { return ApplyAnnouncedEffect(s, kCalamity); }

// --- Effect 203: the user's ailments moved onto the target --------------------------------

namespace {
uint8_t g_movedAilments[2];  // the user's ailments as the move began
}

// The user is cured and the move announced also when the target refused them.
int ApplyPassAilments(int32_t side, int32_t) {
    enum PassAilmentsStep : int32_t { kTakeOwnAilments, kInflictOwnAilments, kAnnounceMove };
    SkillRuleTables& tables = RuleTables();
    PuppetSlot& own = BattlerSlot(EffectUser(side));
    for (;;) {
        switch (tables.ruleStep) {
        case kTakeOwnAilments:
            tables.ruleFrame = 0;
            if (GetSkillSharedState().effectSucceeded == 0) {
                tables.ruleStep = kStepFailure;
                continue;
            }
            NormaliseAilments(own);
            g_movedAilments[0] = own.ailment1;
            g_movedAilments[1] = own.ailment2;
            tables.ruleStep = kInflictOwnAilments;
            continue;
        case kInflictOwnAilments:
            if (ApplyInflictAilment(side, g_movedAilments[0], g_movedAilments[1]) == 1) return 1;
            own.ailment1 = own.ailment2 = 0;
            own.slotExtra = 0;
            tables.ruleFrame = 0;
            tables.ruleStep = kAnnounceMove;
            continue;
        case kAnnounceMove: {
            char user[32], target[32], text[160];
            EffectName(user, UserSide(side));
            EffectName(target, TargetSide(side));
            std::snprintf(text, sizeof text, "%s moved its status onto\\n%s!", user, target);
            if (HoldRuleMessage(text)) return 1;
            return FinishRule();
        }
        case kStepFailure:
            if (HoldFailure()) return 1;
            return FinishRule();
        default:
            return 0;
        }
    }
}

// --- Effect 206: half the user's HP for the reaper's mark -------------------------------
int ApplyReaperMark(int32_t side, int32_t) {
    enum ReaperMarkStep : int32_t { kMarkTarget, kShowHPCut, kShowPossessed };
    NormaliseTargetAilments(side);
    SkillRuleTables& tables = RuleTables();
    char text[160];
    switch (tables.ruleStep) {
    case kMarkTarget:
        tables.ruleFrame = 0;
        if (GetSkillSharedState().effectSucceeded == 0) {
            tables.ruleStep = kStepFailure;
            return HoldFailure() ? 1 : FinishRule();
        }
        if (!TargetOnField(side)) return FinishRule();
        EffectTarget(side).shinigamiMark = 1;
        DamageBattlerHP(EffectUser(side), GetBattlerMaxHP(EffectUser(side)) / 2);
        tables.ruleStep = kShowHPCut;
        [[fallthrough]];
    case kShowHPCut:
        NameText(text, "%s cut its HP to call the\\nreaper on its opponent!", UserSide(side));
        if (HoldRuleMessage(text)) return 1;
        // The second text begins a frame later.
        tables.ruleStep = kShowPossessed;
        return 1;
    case kShowPossessed:
        NameText(text, "%s has been possessed by the\\nreaper...", TargetSide(side));
        if (HoldRuleMessage(text)) return 1;
        return FinishRule();
    case kStepFailure:
        return HoldFailure() ? 1 : FinishRule();
    default:
        return 0;
    }
}
