// Effects that rewrite a doll's ability or element types for the rest of its
// stay on the field: exchanging abilities, taking over or giving one, a fixed
// ability, copying the target's traits, and types from a skill, from the
// target or a fixed one. Every ability change shows the ability banners and
// is followed by the entry abilities of the dolls whose ability changed.
#include <cstdint>
#include <cstdio>

#include "battle/ability_triggers.h"
#include "battle/battle_services.h"
#include "battle/battler.h"
#include "battle/skill_exec.h"
#include "data/ability_ids.h"
#include "data/skill_doll.h"
#include "data/type_ids.h"
#include "skill_rules/announced_effects.h"
#include "skill_rules/handlers.h"
#include "skill_rules/shared.h"
#include "skill_rules/skill_rules.h"

namespace {

// These two steps sit well above the numbers the local step enums count from 0, so in the switches
// below they reach the default branch, which hands them to MessageThenEntries.
constexpr int32_t kStepMessage = 20;
constexpr int32_t kStepEntry = 21;

bool TargetOnField(int32_t side) { return IsBattlerActive(EffectTarget(side)); }

// A type outside 0 to kTypeCount - 1 is shown under the name of entry 0, so the table is never
// read out of range.
const char* TypeName(int type) { return kTypeNames[type >= 0 && type < kTypeCount ? type : 0]; }

// --- Banners ------------------------------------------------------------------------------

void RestartBanner(int side) { GetBattleState().bannerFrames[side] = 0; }

// One frame of waiting on a side's banner: the banner's own frames, then 16
// more counted in ruleFrame. True when the wait is over.
bool BannerWaitOver(int side) {
    // Callers must enter a wait with ruleFrame at 0. While the banner still answers 1, the counter
    // is not touched.
    SkillRuleTables& tables = RuleTables();
    if (GetBattleSceneServices().StepAbilityBanner(1, side) == 1) return false;
    // The count goes up before the test: the first 15 calls after the banner's own frames see 1 to
    // 15 and answer false, the 16th sees 16 and answers true. The reset below leaves the counter
    // ready for the next wait.
    if (++tables.ruleFrame <= 15) return false;
    tables.ruleFrame = 0;
    return true;
}

void ReleaseBanner(int side) { GetBattleSceneServices().StepAbilityBanner(0, side); }

// --- The entry abilities after a change ---------------------------------------------------

struct EntryStage {
    // Only the first `count` entries are read; the second is -1 when a single doll is queued.
    int sides[2];
    int count;
    int index;
    // Set from the moment a doll's entry ability starts until it ends, so the start-up work in
    // StepEntryStage happens once per doll and not on every frame.
    bool running;
};
EntryStage g_entry;

// Side 0 is a real side, so a negative `second` marks "one doll only". BeginEntryStage(1) gives
// sides {1, -1} and count 1; BeginEntryStage(1, 0) gives count 2 and runs side 1 before side 0.
void BeginEntryStage(int first, int second = -1) {
    g_entry = {{first, second}, second < 0 ? 1 : 2, 0, false};
}

// The entry ability of each doll in turn, skipping one whose entry ability
// has already run; 1 while one runs, 0 when all are done.
int StepEntryStage() {
    BattleState& state = GetBattleState();
    // The loop lets one call pass from a finished or skipped doll straight to the next, so no
    // frame is lost between them. With count 0 it ends at once.
    while (g_entry.index < g_entry.count) {
        const int side = g_entry.sides[g_entry.index];
        if (!g_entry.running) {
            state.routineStep = 0;
            state.routineFrames = 0;
            // The flag is looked at only before a doll starts. If it becomes set while the entry
            // ability is running, the ability is still carried through to its end.
            if (GetBattler(side).entryAbilityDone) {
                ++g_entry.index;
                continue;
            }
            g_entry.running = true;
        }
        if (RunEntryAbility(side) == 1) return 1;
        g_entry.running = false;
        ++g_entry.index;
    }
    // The shared routine counters are left at 0, also when every doll was skipped or none was
    // queued.
    state.routineStep = 0;
    state.routineFrames = 0;
    return 0;
}

// The failure ending on ruleStep kStepFailure; true while it runs.
bool FailureRunning() {
    // Once the hold ends, this moves ruleStep to kStepDone and the callers answer 0 in the same
    // call.
    if (HoldFailure()) return true;
    RuleTables().ruleStep = kStepDone;
    return false;
}

// The message step, then the entry stage; 1 while running, 0 at the end.
template <typename Text, typename StartEntry>
int MessageThenEntries(Text text, StartEntry startEntry) {
    // The two steps are plain ifs in sequence, so the entry stage begins in the same call in which
    // the message ends. `startEntry` runs exactly once, because ruleStep leaves kStepMessage right
    // after it; it must fill g_entry before StepEntryStage reads it.
    SkillRuleTables& tables = RuleTables();
    if (tables.ruleStep == kStepMessage) {
        // The text is built again on each frame of the message. The size matches the limit of 160
        // that the text builders give to snprintf.
        char out[160];
        text(out);
        if (HoldRuleMessage(out)) return 1;
        startEntry();
        tables.ruleStep = kStepEntry;
    }
    if (tables.ruleStep == kStepEntry && StepEntryStage()) return 1;
    tables.ruleStep = kStepDone;
    return 0;
}

// `out` must hold 160 bytes. The names fill the format in the order of the two sides given.
void TwoNames(char* out, const char* format, int first, int second) {
    char a[32], b[32];
    EffectName(a, first);
    EffectName(b, second);
    std::snprintf(out, 160, format, a, b);
}

}  // namespace

// --- Checks -------------------------------------------------------------------------

int CheckSwapAbilities(int32_t s) {
    // Both abilities move, so both must be copyable. Equal abilities are refused, since exchanging
    // them would change nothing.
    const uint16_t mine = EffectUser(s).ability, theirs = EffectTarget(s).ability;
    return AnswerCheck(TargetOnField(s) && IsAbilityCopyable(mine) && IsAbilityCopyable(theirs) && mine != theirs);
}

int CheckTakeAbility(int32_t s) {
    // The two tests look at different dolls: the target's ability has to be copyable because it is
    // read, the user's replaceable because it is overwritten. CheckGiveAbility is the mirror
    // image.
    const uint16_t mine = EffectUser(s).ability, theirs = EffectTarget(s).ability;
    return AnswerCheck(TargetOnField(s) && IsAbilityCopyable(theirs) && IsAbilityReplaceable(mine) && mine != theirs);
}

int CheckAbilityActive(int32_t s) {
    const Battler& target = EffectTarget(s);
    // A magic barrier on the target refuses this effect whatever the user's ability is, unlike in
    // CheckWaterType. A target that already has kAbilityActive is refused too.
    return AnswerCheck(TargetOnField(s) && IsAbilityReplaceable(target.ability) && target.magicBarrier == 0 &&
                       target.ability != kAbilityActive);
}

int CheckGiveAbility(int32_t s) {
    const uint16_t mine = EffectUser(s).ability, theirs = EffectTarget(s).ability;
    return AnswerCheck(TargetOnField(s) && IsAbilityCopyable(mine) && IsAbilityReplaceable(theirs) && mine != theirs);
}

int CheckFirstSkillType(int32_t s) {
    const uint16_t first = EffectUser(s).skills[0];
    // An empty first slot (id 0) is refused before its skill data is looked up. A first skill
    // without a type is refused as well, as it would leave the user with no type at all.
    return AnswerCheck(first != 0 && GetSkillData(first).type != TypeNone);
}

int CheckCopyTypes(int32_t s) {
    const Battler& user = EffectUser(s);
    const Battler& target = EffectTarget(s);
    // The types are compared slot by slot, so order matters: a user with types A/B and a target
    // with B/A count as different and the copy is allowed. A target with neither type set is
    // refused.
    return AnswerCheck(TargetOnField(s) && (target.type1 != TypeNone || target.type2 != TypeNone) &&
                       (user.type1 != target.type1 || user.type2 != target.type2));
}

int CheckWaterType(int32_t s) {
    const Battler& target = EffectTarget(s);
    // Only a target that is purely Water is refused. One with Water and a second type passes,
    // because the effect would still take the second type away. A magic barrier blocks the effect
    // unless the user has kAbilityBarrierPiercer.
    return AnswerCheck(TargetOnField(s) && !(target.type1 == TypeWater && target.type2 == TypeNone) &&
                       (target.magicBarrier == 0 || EffectUser(s).ability == kAbilityBarrierPiercer));
}

// --- Effect 190: the two abilities exchanged ---------------------------------------------

namespace {
// It has to outlive a single call: it is written when the target's ability is overwritten and read
// some frames later, when the user receives it.
uint16_t g_exchangedAbility;  // the target's ability while the exchange runs
}

int ApplySwapAbilities(int32_t side, int32_t) {
    enum SwapStep : int32_t { kShowBothBanners, kGiveTargetUsersAbility, kGiveUserTargetsAbility, kReleaseBothBanners };
    SkillRuleTables& tables = RuleTables();
    // The function is called again each frame and resumes from ruleStep. `continue` enters the
    // next step within the same call, while `return 1` gives the frame back to the battle.
    const int user = UserSide(side), target = TargetSide(side);
    for (;;) {
        switch (tables.ruleStep) {
        case kShowBothBanners:
            // BannerWaitOver counts in ruleFrame, so it must start from 0 here.
            tables.ruleFrame = 0;
            if (GetSkillSharedState().effectSucceeded == 0) {
                tables.ruleStep = kStepFailure;
                continue;
            }
            RestartBanner(user);
            RestartBanner(target);
            tables.ruleStep = kGiveTargetUsersAbility;
            continue;
        case kGiveTargetUsersAbility: {
            // The user's banner alone decides when this step ends. The target's banner is stepped
            // as well, before the early return, so that both advance on every frame; its answer is
            // not used.
            const bool over = BannerWaitOver(user);
            GetBattleSceneServices().StepAbilityBanner(1, target);
            if (!over) return 1;
            Battler& t = GetBattler(target);
            // The target's ability is saved before it is overwritten. With user 5 and target 9, 9
            // is saved, the target becomes 5, and the next step gives the user 9.
            g_exchangedAbility = t.ability;
            t.ability = GetBattler(user).ability;
            // Without this, StepEntryStage would skip the doll if its earlier entry ability had
            // already run.
            t.entryAbilityDone = 0;
            // The banner starts over now that the ability behind it has changed, and the next step
            // waits for this second showing.
            RestartBanner(target);
            tables.ruleStep = kGiveUserTargetsAbility;
            return 1;
        }
        case kGiveUserTargetsAbility: {
            if (!BannerWaitOver(target)) return 1;
            Battler& u = GetBattler(user);
            u.ability = g_exchangedAbility;
            u.entryAbilityDone = 0;
            RestartBanner(user);
            tables.ruleStep = kReleaseBothBanners;
            return 1;
        }
        // Both banners are held until the user's second showing is over, then released together
        // before the message.
        case kReleaseBothBanners:
            if (!BannerWaitOver(user)) return 1;
            ReleaseBanner(target);
            ReleaseBanner(user);
            tables.ruleStep = kStepMessage;
            continue;
        case kStepFailure:
            return FailureRunning() ? 1 : 0;
        default:
            return MessageThenEntries(
                [&](char* out) {
                    char name[32];
                    EffectName(name, user);
                    std::snprintf(out, 160, "%s swapped their Abilities\\nwith its target!", name);
                },
                [] {
                    // The switch-in order: the doll that came out first goes first.
                    const BattleSide* first = GetBattleState().switchFirst;
                    // Any value other than side 1, null included, gives side 0 the first turn. The
                    // order is therefore always 1 then 0, or 0 then 1.
                    const int firstSide = first == &GetBattleSide(1) ? 1 : 0;
                    BeginEntryStage(firstSide, 1 - firstSide);
                });
        }
    }
}

// --- Effects 199, 211, 210: one doll's ability replaced -------------------------------------

namespace {

// Where the new ability comes from: the target, the user, or kAbilityActive itself.
enum class AbilityFrom : uint8_t { Target, User, Active };

// One row describes a whole effect for ApplyAbilityChange, so the three effects share the same
// steps and differ only in this data.
struct AbilityChange {
    uint8_t changesTarget;  // whose ability changes: the target's, else the user's
    AbilityFrom from;
    // When 0, the changed doll's entryAbilityDone is also left as it was.
    uint8_t entryStage;     // the changed doll's entry ability runs afterwards
    const char* format;     // names the changed doll, then the other
};

constexpr AbilityChange kTakeOver = {0, AbilityFrom::Target, 1, "%s's Ability was taken over by\\n%s!"};
constexpr AbilityChange kGive = {1, AbilityFrom::User, 1, "%s's Ability was taken over by\\n%s!"};
// This format uses only the first name. TwoNames still passes both, and snprintf ignores the
// surplus argument.
constexpr AbilityChange kBecomeActive = {1, AbilityFrom::Active, 0, "%s's ability became Active!"};

int ApplyAbilityChange(int32_t side, const AbilityChange& c) {
    enum AbilityChangeStep : int32_t { kShowChangedBanner, kReplaceAbility, kReleaseChangedBanner };
    SkillRuleTables& tables = RuleTables();
    const int changed = c.changesTarget ? TargetSide(side) : UserSide(side);
    // Sides are 0 and 1, so the subtraction gives the opposite one.
    const int other = 1 - changed;
    for (;;) {
        switch (tables.ruleStep) {
        case kShowChangedBanner:
            tables.ruleFrame = 0;
            if (GetSkillSharedState().effectSucceeded == 0) {
                tables.ruleStep = kStepFailure;
                continue;
            }
            RestartBanner(changed);
            tables.ruleStep = kReplaceAbility;
            continue;
        case kReplaceAbility: {
            if (!BannerWaitOver(changed)) return 1;
            Battler& b = GetBattler(changed);
            // In both rows that copy an ability, the source is the doll that does not change, so
            // it can be read here directly, without the saved copy the exchange needs. For
            // AbilityFrom::Active the reference is bound but its ability is not used.
            const Battler& source = c.from == AbilityFrom::Target ? EffectTarget(side) : EffectUser(side);
            b.ability = c.from == AbilityFrom::Active ? kAbilityActive : source.ability;
            if (c.entryStage) b.entryAbilityDone = 0;
            RestartBanner(changed);
            tables.ruleStep = kReleaseChangedBanner;
            return 1;
        }
        case kReleaseChangedBanner:
            if (!BannerWaitOver(changed)) return 1;
            ReleaseBanner(changed);
            tables.ruleStep = kStepMessage;
            continue;
        case kStepFailure:
            return FailureRunning() ? 1 : 0;
        default:
            return MessageThenEntries([&](char* out) { TwoNames(out, c.format, changed, other); },
                                      [&] {
                                          // The empty record has count 0, so StepEntryStage
                                          // answers 0 at once and the effect ends in the same call
                                          // as its message.
                                          if (c.entryStage) BeginEntryStage(changed);
                                          else g_entry = {};
                                      });
        }
    }
}

}  // namespace

int ApplyTakeAbility(int32_t s, int32_t) { return ApplyAbilityChange(s, kTakeOver); }
int ApplyGiveAbility(int32_t s, int32_t) { return ApplyAbilityChange(s, kGive); }
int ApplyAbilityActive(int32_t s, int32_t) { return ApplyAbilityChange(s, kBecomeActive); }

// --- Effect 229: the target's traits copied --------------------------------------------

namespace {

// The destination takes over the source's types, stats and stages but HP,
// skills (with 5 SP each) and, when `replace`, its ability (or none, unless
// `copy`).
void CopyBattlerTraits(Battler& dest, const Battler& source, bool copy, bool replace) {
    // There are three outcomes: without `replace` the old ability stays, whatever `copy` says;
    // with both the source's ability is taken; with `replace` alone the ability becomes 0.
    if (replace) dest.ability = copy ? source.ability : 0;
    dest.type1 = source.type1;
    dest.type2 = source.type2;
    // Both ends of the range are included. HP lies outside it, so the destination keeps its own.
    for (int stat = StatFoAtk; stat <= StatSpeed; ++stat) {
        dest.stats[stat] = source.stats[stat];
        dest.statStages[stat] = source.statStages[stat];
    }
    dest.critStage = source.critStage;
    dest.evasionStage = source.evasionStage;
    dest.accuracyStage = source.accuracyStage;
    dest.skillCount = source.skillCount;
    // All four slots are overwritten, even those beyond skillCount, so none of the destination's
    // former skills remains. Empty slots get 5 SP too.
    for (int slot = 0; slot < 4; ++slot) {
        dest.skills[slot] = source.skills[slot];
        dest.skillSP[slot] = 5;
        dest.skillFlags[slot] = 0;
    }
    if (BattlerSlot(dest).hp == 0) dest.fainted = 1;
}

}  // namespace

int ApplyCopyTraits(int32_t side, int32_t) {
    SkillRuleTables& tables = RuleTables();
    // The copy happens within one call, with no banner waits. The ifs that follow are reached in
    // the same call, so the message or the failure starts on the same frame.
    if (tables.ruleStep == kStepChange) {
        tables.ruleFrame = 0;
        if (GetSkillSharedState().effectSucceeded == 0) {
            tables.ruleStep = kStepFailure;
        } else {
            Battler& user = EffectUser(side);
            const Battler& target = EffectTarget(side);
            // Both answers are worked out before the copy begins, so the user is judged by the
            // ability it had until now.
            CopyBattlerTraits(user, target, IsAbilityCopyable(target.ability), IsAbilityReplaceable(user.ability));
            // This is cleared even when the user kept its own ability, so that ability's entry
            // effect can run again after the message.
            user.entryAbilityDone = 0;
            tables.ruleStep = kStepMessage;
        }
    }
    if (tables.ruleStep == kStepFailure) return FailureRunning() ? 1 : 0;
    return MessageThenEntries(
        [&](char* out) { TwoNames(out, "%s's stat changes became\\nthe same as %s!", UserSide(side), TargetSide(side)); },
        [&] { BeginEntryStage(UserSide(side)); });
}

// --- Effects 204, 205, 220: new element types ----------------------------------------------

namespace {

using M = MustBeOnField;
using N = NamesIn;

// The types are read from the doll itself, so the text tells the new types only if it is built
// after the change.
void TypeText(char* out, int side) {
    char name[32];
    EffectName(name, side);
    const Battler& b = GetBattler(side);
    if (b.type2 != TypeNone)
        std::snprintf(out, 160, "%s became \\n%s/%s-Type!", name, TypeName(b.type1), TypeName(b.type2));
    else std::snprintf(out, 160, "%s became %s-Type!", name, TypeName(b.type1));
}

constexpr AnnouncedEffect kTypeOfFirstSkill = {0,
                                               M::Nobody,
                                               [](int32_t s) {
                                                   // CheckFirstSkillType has to have passed for slot 0
                                                   // to hold a skill with a type. The second type is
                                                   // dropped, so the user ends with exactly one.
                                                   Battler& user = EffectUser(s);
                                                   user.windTypeLost = 0;
                                                   user.type1 = GetSkillData(user.skills[0]).type;
                                                   user.type2 = TypeNone;
                                               },
                                               nullptr,
                                               N::None,
                                               [](char* out, int32_t s) { TypeText(out, UserSide(s)); }};
constexpr AnnouncedEffect kTargetsTypes = {
    0, M::Nobody,
    [](int32_t s) {
        Battler& user = EffectUser(s);
        user.windTypeLost = 0;
        // Each slot is copied to the same slot, in line with the ordered comparison in
        // CheckCopyTypes: straight after this, the same check would refuse a repeat.
        user.type1 = EffectTarget(s).type1;
        user.type2 = EffectTarget(s).type2;
    },
    nullptr, N::None, [](char* out, int32_t s) { TypeText(out, UserSide(s)); }};
constexpr AnnouncedEffect kWaterType = {0,
                                        M::Nobody,
                                        [](int32_t s) {
                                            // This is the one row of the three that changes the
                                            // target, so its text names the target's side.
                                            // Afterwards the target is purely Water, which
                                            // CheckWaterType refuses.
                                            Battler& target = EffectTarget(s);
                                            target.windTypeLost = 0;
                                            target.type1 = TypeWater;
                                            target.type2 = TypeNone;
                                        },
                                        nullptr,
                                        N::None,
                                        [](char* out, int32_t s) { TypeText(out, TargetSide(s)); }};

}  // namespace

int ApplyFirstSkillType(int32_t s, int32_t) { return ApplyAnnouncedEffect(s, kTypeOfFirstSkill); }
int ApplyCopyTypes(int32_t s, int32_t) { return ApplyAnnouncedEffect(s, kTargetsTypes); }
int ApplyWaterType(int32_t s, int32_t) { return ApplyAnnouncedEffect(s, kWaterType); }
