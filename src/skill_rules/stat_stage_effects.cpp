// Effects on stat stages: raises of the user's own stages, drops of the
// target's, the stage price or bonus of damaging skills, random raises, and the
// effects that exchange, average, copy, clear or invert stages and stats. The
// stage arithmetic, limits, ability reactions, glow and texts are those of
// RunStatStageChange; the handlers decide which stages move, by how much and
// in which order.
#include <cstdio>

#include "battle/battle_random.h"
#include "battle/battle_services.h"
#include "battle/battler.h"
#include "battle/skill_exec.h"
#include "skill_rules/handlers.h"
#include "skill_rules/shared.h"
#include "skill_rules/skill_rules.h"
#include "data/ability_ids.h"

namespace {

// How a change of a list glows: on its own (no shared byte), within the
// list's group, or opening a new group (the shared byte cleared first).
enum GlowMode : uint8_t { GlowAlone, GlowGrouped, GlowNewGroup };

// One change of a list. Stat 0 is the stat the handler chose at its start,
// amount 0 the amount it chose.
struct StageStep {
    uint8_t stat;
    int8_t amount;
    uint8_t glow;
};

// A list of stage changes and when they may run.
struct StageRecipe {
    uint8_t onTarget;       // the target's stages, else the user's
    uint8_t selfInflicted;  // caused by the doll itself: no protection against drops
    uint8_t showRefusal;    // limit texts and refusals shown
    uint8_t needsSuccess;   // the failure ending when the check failed
    uint8_t needsTarget;    // ends silently when the target is off the field
    uint8_t chance;         // acts only when a draw is below the chance
    uint8_t randomStat;     // after the chance, the stat is one of FoAtk-Speed at random
    uint8_t count;
    StageStep steps[5];
};

// Values chosen at a handler's start and kept between its frames.
int g_keptStat;
int g_keptAmount;

constexpr StageStep Step(uint8_t stat, int8_t amount, uint8_t glow = GlowGrouped) { return {stat, amount, glow}; }

// The user's own stages as a status skill changes them: it runs whether or
// not its check passed, and shows the limit texts.
template <typename... Steps>
constexpr StageRecipe SelfChanges(Steps... steps) {
    return {0, 1, 1, 0, 0, 0, 0, uint8_t(sizeof...(steps)), {steps...}};
}
// The user's own stages as the price or bonus of a damaging skill: only after
// a passed check, silent at a limit.
template <typename... Steps>
constexpr StageRecipe DamagingSelfChanges(uint8_t usesChance, Steps... steps) {
    return {0, 1, 0, 1, 0, usesChance, 0, uint8_t(sizeof...(steps)), {steps...}};
}

int ChangeSide(int32_t side, const StageRecipe& r) { return r.onTarget ? TargetSide(side) : UserSide(side); }

void BeginStep(const StageStep& step) {
    BeginStageChange();
    if (step.glow == GlowNewGroup) SharedGlowDone() = 0;
}

// The steps of a recipe in run order: its start (the tests and draws), then
// its changes, the first on kFirstStageChange and each next one a step later.
// A handler's text after the changes comes on kTextAfterChanges, past
// kStepDone where the recipe ends.
enum StageRecipeStep : int32_t { kStartRecipe, kFirstStageChange, kTextAfterChanges = 11 };

// Whether ruleStep is on one of the list's changes.
bool OnStageChange(int32_t step, const StageRecipe& r) {
    return step >= kFirstStageChange && step < kFirstStageChange + r.count;
}

// The changes of the list, one after another; 0 once the last has ended
// (ruleStep then the step after it).
int RunStageSteps(int32_t side, const StageRecipe& r) {
    SkillRuleTables& tables = RuleTables();
    while (OnStageChange(tables.ruleStep, r)) {
        const StageStep& step = r.steps[tables.ruleStep - kFirstStageChange];
        const int stat = step.stat ? step.stat : g_keptStat;
        const int amount = step.amount ? step.amount : g_keptAmount;
        const int running =
            step.glow == GlowAlone
                ? RunStatStageChange(stat, ChangeSide(side, r), amount, r.showRefusal, 1, r.selfInflicted, nullptr)
                : RunGroupedStageChange(stat, ChangeSide(side, r), amount, r.showRefusal, r.selfInflicted);
        if (running) return 1;
        if (OnStageChange(++tables.ruleStep, r)) BeginStep(r.steps[tables.ruleStep - kFirstStageChange]);
    }
    return 0;
}

void StartStageSteps(const StageRecipe& r) {
    SharedGlowDone() = 0;
    RuleTables().ruleStep = kFirstStageChange;
    BeginStep(r.steps[0]);
}

int FailureStep() {
    if (HoldFailure()) return 1;
    RuleTables().ruleStep = kStepDone;
    return 0;
}

int ApplyStageRecipe(int32_t side, int32_t chance, const StageRecipe& r) {
    SkillRuleTables& tables = RuleTables();
    if (tables.ruleStep == kStartRecipe) {
        tables.ruleFrame = 0;
        if (r.needsSuccess && GetSkillSharedState().effectSucceeded == 0) {
            tables.ruleStep = kStepFailure;
        } else {
            if (r.needsTarget && !IsBattlerActive(EffectTarget(side))) return FinishRule();
            if (r.chance && DrawPercent() >= chance) return FinishRule();
            if (r.randomStat) g_keptStat = BattleRandom(4) + 1;
            StartStageSteps(r);
        }
    }
    if (tables.ruleStep == kStepFailure) return FailureStep();
    if (tables.ruleStep == kStepDone) return 0;
    if (RunStageSteps(side, r)) return 1;
    return FinishRule();
}

// The recipes of the many handlers that differ only in their changes.
template <typename... Steps>
int ApplySelfChanges(int32_t side, int32_t chance, Steps... steps) {
    return ApplyStageRecipe(side, chance, SelfChanges(steps...));
}
int ApplySelfRaise(int32_t side, int32_t chance, uint8_t stat, int8_t amount) {
    return ApplySelfChanges(side, chance, Step(stat, amount, GlowAlone));
}
template <typename... Steps>
int ApplyDamagingSelfChanges(int32_t side, int32_t chance, uint8_t usesChance, Steps... steps) {
    return ApplyStageRecipe(side, chance, DamagingSelfChanges(usesChance, steps...));
}

// A check that passes as soon as one of the listed stages of the user can move.
struct StageTest {
    uint8_t stat;
    int8_t amount;
};
template <size_t N>
int CheckSelfStages(int32_t side, const StageTest (&tests)[N]) {
    for (const StageTest& t : tests)
        if (StageCanMove(EffectUser(side), t.amount, t.stat, EffectTarget(side))) return AnswerCheck(1);
    return AnswerCheck(0);
}
int CheckSelfRaise(int32_t side, int stat) { return AnswerCheck(StageCanMove(EffectUser(side), 1, stat, EffectTarget(side))); }

// One frame of a handler that fails (or acts once and holds a text): at its
// start, `failed` takes the failure ending, else `act` runs; then the text.
template <typename Act, typename Text>
int ActThenAnnounce(bool failed, Act act, Text text) {
    SkillRuleTables& tables = RuleTables();
    if (tables.ruleStep == kStepChange) {
        tables.ruleFrame = 0;
        if (failed) {
            tables.ruleStep = kStepFailure;
        } else {
            act();
            tables.ruleStep = kStepShow;
        }
    }
    if (tables.ruleStep == kStepFailure) return FailureStep();
    if (tables.ruleStep != kStepShow) return 0;
    char message[160];
    text(message);
    if (HoldRuleMessage(message)) return 1;
    return FinishRule();
}

// "...%s..." with the name of one side.
void NameText(char out[160], const char* format, int side) {
    char name[32];
    EffectName(name, side);
    std::snprintf(out, 160, format, name);
}
// "...%s...%s..." with the user's name, then the target's.
void TwoNameText(char out[160], const char* format, int32_t side) {
    char user[32], target[32];
    EffectName(user, UserSide(side));
    EffectName(target, TargetSide(side));
    std::snprintf(out, 160, format, user, target);
}

bool BothOnField(int32_t side) { return IsBattlerActive(EffectUser(side)) && IsBattlerActive(EffectTarget(side)); }

// The stages of two stats exchanged between user and target.
int ApplyStageExchange(int32_t side, int statA, int statB, const char* format) {
    return ActThenAnnounce(
        RuleCheckFailed() || !BothOnField(side),
        [&] {
            Battler& user = EffectUser(side);
            Battler& target = EffectTarget(side);
            for (int stat : {statA, statB}) {
                const int mine = GetStatStage(stat, user), theirs = GetStatStage(stat, target);
                SetStatStage(user, theirs, stat);
                SetStatStage(target, mine, stat);
            }
        },
        [&](char* out) { NameText(out, format, UserSide(side)); });
}

// Two stats of user and target both become their average.
int ApplyStatAverage(int32_t side, int statA, int statB, const char* format) {
    return ActThenAnnounce(
        RuleCheckFailed() || !BothOnField(side),
        [&] {
            Battler& user = EffectUser(side);
            Battler& target = EffectTarget(side);
            for (int stat : {statA, statB}) {
                const int16_t sum = int16_t(user.stats[stat] + target.stats[stat]);
                user.stats[stat] = target.stats[stat] = int16_t(sum / 2);
            }
        },
        [&](char* out) { NameText(out, format, UserSide(side)); });
}

// Effects 84 and 85: a random stat that can still rise (draws of 0..bound, plus
// one; StatNull and StatCritRate are failed tries); Speed after 1025 failed tries.
int ApplyRandomRaise(int32_t side, int bound, int amount) {
    SkillRuleTables& tables = RuleTables();
    if (tables.ruleStep == kStartRecipe) {
        tables.ruleFrame = 0;
        if (RuleCheckFailed()) {
            tables.ruleStep = kStepFailure;
        } else {
            int failed = 0;
            for (;;) {
                if (failed >= 1025) {
                    g_keptStat = StatSpeed;
                    break;
                }
                const int stat = BattleRandom(bound) + 1;
                if (stat != StatNull && stat != StatCritRate && StageCanMove(EffectUser(side), 1, stat, EffectTarget(side))) {
                    g_keptStat = stat;
                    break;
                }
                ++failed;
            }
            g_keptAmount = amount;
            tables.ruleStep = kFirstStageChange;
            BeginStageChange();
        }
    }
    if (tables.ruleStep == kStepFailure) return FailureStep();
    if (tables.ruleStep == kStepDone) return 0;
    // Silent at a limit, with its own glow.
    static constexpr StageRecipe kRaise = {0, 1, 0, 0, 0, 0, 0, 1, {Step(0, 0, GlowAlone)}};
    if (RunStageSteps(side, kRaise)) return 1;
    return FinishRule();
}

}  // namespace

// --- Single-stat self raises -------------------------------------------------------
int CheckFoAtkCanRise(int32_t s) { return CheckSelfRaise(s, StatFoAtk); }
int CheckFoDefCanRise(int32_t s) { return CheckSelfRaise(s, StatFoDef); }
int CheckSpAtkCanRise(int32_t s) { return CheckSelfRaise(s, StatSpAtk); }
int CheckSpDefCanRise(int32_t s) { return CheckSelfRaise(s, StatSpDef); }
int CheckSpeedCanRise(int32_t s) { return CheckSelfRaise(s, StatSpeed); }
int CheckEvasionCanRise(int32_t s) { return CheckSelfRaise(s, StatEvasion); }
int CheckCritRateUp2(int32_t s) { return CheckSelfRaise(s, StatCritRate); }

int ApplyFoAtkUp(int32_t s, int32_t c) { return ApplySelfRaise(s, c, StatFoAtk, 1); }
int ApplyFoDefUp(int32_t s, int32_t c) { return ApplySelfRaise(s, c, StatFoDef, 1); }
int ApplySpAtkUp(int32_t s, int32_t c) { return ApplySelfRaise(s, c, StatSpAtk, 1); }
int ApplySpDefUp(int32_t s, int32_t c) { return ApplySelfRaise(s, c, StatSpDef, 1); }
int ApplySpeedUp(int32_t s, int32_t c) { return ApplySelfRaise(s, c, StatSpeed, 1); }
int ApplyFoAtkUp2(int32_t s, int32_t c) { return ApplySelfRaise(s, c, StatFoAtk, 2); }
int ApplyFoDefUp2(int32_t s, int32_t c) { return ApplySelfRaise(s, c, StatFoDef, 2); }
int ApplySpAtkUp2(int32_t s, int32_t c) { return ApplySelfRaise(s, c, StatSpAtk, 2); }
int ApplySpDefUp2(int32_t s, int32_t c) { return ApplySelfRaise(s, c, StatSpDef, 2); }
int ApplySpeedUp2(int32_t s, int32_t c) { return ApplySelfRaise(s, c, StatSpeed, 2); }
int ApplySpAtkUp3(int32_t s, int32_t c) { return ApplySelfRaise(s, c, StatSpAtk, 3); }
int ApplyFoDefUp3(int32_t s, int32_t c) { return ApplySelfRaise(s, c, StatFoDef, 3); }
int ApplyEvasionUp(int32_t s, int32_t c) { return ApplySelfRaise(s, c, StatEvasion, 1); }
int ApplyCritRateUp2(int32_t s, int32_t c) { return ApplySelfRaise(s, c, StatCritRate, 2); }

// Evasion +2, with the user's evasion mark set first (also at the limit).
int ApplyEvasionUp2Mark(int32_t s, int32_t c) {
    static constexpr StageRecipe r = SelfChanges(Step(StatEvasion, 2, GlowAlone));
    if (RuleTables().ruleStep == kStartRecipe) EffectUser(s).evasionMark = 1;
    return ApplyStageRecipe(s, c, r);
}

// --- Multi-stat self changes --------------------------------------------------------
int CheckSpAtkSpDefSpeedUp(int32_t s) { return CheckSelfStages(s, {{StatSpAtk, 1}, {StatSpDef, 1}, {StatSpeed, 1}}); }
int CheckSpAtkSpDefUp(int32_t s) { return CheckSelfStages(s, {{StatSpAtk, 1}, {StatSpDef, 1}}); }
int CheckSpAtkSpeedUp(int32_t s) { return CheckSelfStages(s, {{StatSpAtk, 1}, {StatSpeed, 1}}); }
int CheckAttacksSpeedUp2DefencesDown(int32_t s) {
    return CheckSelfStages(s, {{StatFoAtk, 1}, {StatSpAtk, 1}, {StatSpeed, 1}, {StatFoDef, -1}, {StatSpDef, -1}});
}
int CheckFoAtkFoDefUpSpeedDown(int32_t s) { return CheckSelfStages(s, {{StatFoAtk, 1}, {StatFoDef, 1}, {StatSpeed, -1}}); }
int CheckFoAtkFoDefUp(int32_t s) { return CheckSelfStages(s, {{StatFoAtk, 1}, {StatFoDef, 1}}); }
int CheckFoAtkSpeedCanRise(int32_t s) { return CheckSelfStages(s, {{StatFoAtk, 1}, {StatSpeed, 1}}); }
int CheckFoDefSpDefUp(int32_t s) { return CheckSelfStages(s, {{StatFoDef, 1}, {StatSpDef, 1}}); }
int CheckFoAtkFoDefAccuracyUp(int32_t s) { return CheckSelfStages(s, {{StatFoAtk, 1}, {StatFoDef, 1}, {StatAccuracy, 1}}); }
int CheckFoAtkAccuracyUp(int32_t s) { return CheckSelfStages(s, {{StatFoAtk, 1}, {StatAccuracy, 1}}); }

int ApplySpAtkSpDefSpeedUp(int32_t s, int32_t c) {
    return ApplySelfChanges(s, c, Step(StatSpAtk, 1), Step(StatSpDef, 1), Step(StatSpeed, 1));
}
int ApplySpAtkSpDefUp(int32_t s, int32_t c) { return ApplySelfChanges(s, c, Step(StatSpAtk, 1), Step(StatSpDef, 1)); }
int ApplySpAtkSpeedUp(int32_t s, int32_t c) { return ApplySelfChanges(s, c, Step(StatSpAtk, 1), Step(StatSpeed, 1)); }
int ApplyFoAtkFoDefUp(int32_t s, int32_t c) { return ApplySelfChanges(s, c, Step(StatFoAtk, 1), Step(StatFoDef, 1)); }
int ApplyFoAtkSpeedUp(int32_t s, int32_t c) { return ApplySelfChanges(s, c, Step(StatFoAtk, 1), Step(StatSpeed, 1)); }
int ApplyFoDefSpDefUp(int32_t s, int32_t c) { return ApplySelfChanges(s, c, Step(StatFoDef, 1), Step(StatSpDef, 1)); }
int ApplyFoAtkUpSpeedUp2(int32_t s, int32_t c) {
    return ApplySelfChanges(s, c, Step(StatFoAtk, 1), Step(StatSpeed, 2));
}
int ApplyFoAtkFoDefAccuracyUp(int32_t s, int32_t c) {
    return ApplySelfChanges(s, c, Step(StatFoAtk, 1), Step(StatFoDef, 1), Step(StatAccuracy, 1));
}
int ApplyFoAtkAccuracyUp(int32_t s, int32_t c) {
    return ApplySelfChanges(s, c, Step(StatFoAtk, 1), Step(StatAccuracy, 1));
}
// Speed falls with a glow of its own, whatever the first two did.
int ApplyFoAtkFoDefUpSpeedDown(int32_t s, int32_t c) {
    return ApplySelfChanges(s, c, Step(StatFoAtk, 1), Step(StatFoDef, 1), Step(StatSpeed, -1, GlowAlone));
}

// Three raises by 2 glowing once, then two drops glowing once.
int ApplyAttacksSpeedUp2DefencesDown(int32_t s, int32_t c) {
    static constexpr StageRecipe r = {0, 1, 1, 0, 0, 0, 0, 5,
                                      {Step(StatFoAtk, 2), Step(StatSpAtk, 2), Step(StatSpeed, 2),
                                       Step(StatFoDef, -1, GlowNewGroup), Step(StatSpDef, -1)}};
    return ApplyStageRecipe(s, c, r);
}

// --- Target drops -------------------------------------------------------------------
int CheckFoAtkDown(int32_t s) { return CheckLowerTargetStat(s, StatFoAtk, -1); }
int ApplyFoAtkDown(int32_t s, int32_t) { return ApplyLowerTargetStat(s, StatFoAtk, -1); }
int CheckFoDefDown(int32_t s) { return CheckLowerTargetStat(s, StatFoDef, -1); }
int ApplyFoDefDown(int32_t s, int32_t) { return ApplyLowerTargetStat(s, StatFoDef, -1); }
int CheckSpAtkDown(int32_t s) { return CheckLowerTargetStat(s, StatSpAtk, -1); }
int ApplySpAtkDown(int32_t s, int32_t) { return ApplyLowerTargetStat(s, StatSpAtk, -1); }
int CheckSpDefDown(int32_t s) { return CheckLowerTargetStat(s, StatSpDef, -1); }
int ApplySpDefDown(int32_t s, int32_t) { return ApplyLowerTargetStat(s, StatSpDef, -1); }
int CheckSpeedDown(int32_t s) { return CheckLowerTargetStat(s, StatSpeed, -1); }
int ApplySpeedDown(int32_t s, int32_t) { return ApplyLowerTargetStat(s, StatSpeed, -1); }
int CheckFoAtkDown2(int32_t s) { return CheckLowerTargetStat(s, StatFoAtk, -2); }
int ApplyFoAtkDown2(int32_t s, int32_t) { return ApplyLowerTargetStat(s, StatFoAtk, -2); }
int CheckFoDefDown2(int32_t s) { return CheckLowerTargetStat(s, StatFoDef, -2); }
int ApplyFoDefDown2(int32_t s, int32_t) { return ApplyLowerTargetStat(s, StatFoDef, -2); }
int CheckSpAtkDown2(int32_t s) { return CheckLowerTargetStat(s, StatSpAtk, -2); }
int ApplySpAtkDown2(int32_t s, int32_t) { return ApplyLowerTargetStat(s, StatSpAtk, -2); }
int CheckSpDefDown2(int32_t s) { return CheckLowerTargetStat(s, StatSpDef, -2); }
int ApplySpDefDown2(int32_t s, int32_t) { return ApplyLowerTargetStat(s, StatSpDef, -2); }
int CheckSpeedDown2(int32_t s) { return CheckLowerTargetStat(s, StatSpeed, -2); }
int ApplySpeedDown2(int32_t s, int32_t) { return ApplyLowerTargetStat(s, StatSpeed, -2); }

// --- Secondary target changes of damaging skills -----------------------------------
int ApplyFoAtkDownHit(int32_t s, int32_t c) { return ApplySecondaryStatChange(s, StatFoAtk, -1, c); }
int ApplyFoDefDownHit(int32_t s, int32_t c) { return ApplySecondaryStatChange(s, StatFoDef, -1, c); }
int ApplySpAtkDownHit(int32_t s, int32_t c) { return ApplySecondaryStatChange(s, StatSpAtk, -1, c); }
int ApplySpDefDownHit(int32_t s, int32_t c) { return ApplySecondaryStatChange(s, StatSpDef, -1, c); }
int ApplySpeedDownHit(int32_t s, int32_t c) { return ApplySecondaryStatChange(s, StatSpeed, -1, c); }
int ApplyRandomStatDownHit(int32_t s, int32_t c) { return ApplySecondaryStatChange(s, 0, -1, c); }
int ApplySpDefDown2Hit(int32_t s, int32_t c) { return ApplySecondaryStatChange(s, StatSpDef, -2, c); }
int ApplyAccuracyDownHit(int32_t s, int32_t c) { return ApplySecondaryStatChange(s, StatAccuracy, -1, c); }

// --- Self changes of damaging skills ------------------------------------------------
int ApplyFoAtkUpHit(int32_t s, int32_t c) { return ApplyDamagingSelfChanges(s, c, 1, Step(StatFoAtk, 1, GlowAlone)); }
int ApplyFoDefUpHit(int32_t s, int32_t c) { return ApplyDamagingSelfChanges(s, c, 1, Step(StatFoDef, 1, GlowAlone)); }
int ApplySpAtkUpHit(int32_t s, int32_t c) { return ApplyDamagingSelfChanges(s, c, 1, Step(StatSpAtk, 1, GlowAlone)); }
int ApplySpDefUpHit(int32_t s, int32_t c) { return ApplyDamagingSelfChanges(s, c, 1, Step(StatSpDef, 1, GlowAlone)); }
int ApplySpeedUpHit(int32_t s, int32_t c) { return ApplyDamagingSelfChanges(s, c, 1, Step(StatSpeed, 1, GlowAlone)); }
int ApplyOwnDefencesDownHit(int32_t s, int32_t c) {
    return ApplyDamagingSelfChanges(s, c, 0, Step(StatFoDef, -1), Step(StatSpDef, -1));
}
int ApplyOwnSpAtkDown2Hit(int32_t s, int32_t c) {
    return ApplyDamagingSelfChanges(s, c, 0, Step(StatSpAtk, -2, GlowAlone));
}
int ApplyOwnFoAtkFoDefDownHit(int32_t s, int32_t c) {
    return ApplyDamagingSelfChanges(s, c, 0, Step(StatFoAtk, -1), Step(StatFoDef, -1));
}
int ApplyAllStatsUpHit(int32_t s, int32_t c) {
    return ApplyDamagingSelfChanges(s, c, 1, Step(StatFoAtk, 1), Step(StatFoDef, 1), Step(StatSpAtk, 1),
                                    Step(StatSpDef, 1), Step(StatSpeed, 1));
}

// With the chance, one random stat of FoAtk-Speed +1.
int ApplyRandomStatUpHit(int32_t s, int32_t c) {
    static constexpr StageRecipe r = {0, 1, 0, 1, 0, 1, 1, 1, {Step(0, 1, GlowAlone)}};
    return ApplyStageRecipe(s, c, r);
}

// --- Random raises ------------------------------------------------------------------
int CheckRandomStatUp2(int32_t s) {
    return CheckSelfStages(s, {{StatFoAtk, 1}, {StatFoDef, 1}, {StatSpAtk, 1}, {StatSpDef, 1}, {StatSpeed, 1},
                               {StatAccuracy, 1}, {StatEvasion, 1}});
}
int ApplyRandomStatUp2(int32_t s, int32_t) { return ApplyRandomRaise(s, 8, 2); }
int CheckRandomStatUp(int32_t s) {
    return CheckSelfStages(s, {{StatFoAtk, 1}, {StatFoDef, 1}, {StatSpAtk, 1}, {StatSpDef, 1}, {StatSpeed, 1}});
}
int ApplyRandomStatUp(int32_t s, int32_t) { return ApplyRandomRaise(s, 4, 1); }

// --- Effect 87: half the max HP for FoAtk at its top -------------------------------
namespace {
bool CanPayHalfHP(int32_t side) {
    const Battler& user = EffectUser(side);
    return GetBattlerMaxHP(user) / 2 < BattlerSlot(user).hp;
}
}  // namespace

int CheckHalfHPForFoAtk(int32_t s) {
    return AnswerCheck(StageCanMove(EffectUser(s), 1, StatFoAtk, EffectTarget(s)) && CanPayHalfHP(s));
}

// Tests the HP again and ignores the check: no HP is paid when FoAtk is at its top.
int ApplyHalfHPForFoAtk(int32_t s, int32_t c) {
    static constexpr StageRecipe r = SelfChanges(Step(StatFoAtk, 13));
    SkillRuleTables& tables = RuleTables();
    if (tables.ruleStep == kStartRecipe) {
        tables.ruleFrame = 0;
        if (!CanPayHalfHP(s)) {
            tables.ruleStep = kStepFailure;
        } else {
            Battler& user = EffectUser(s);
            if (ChangeStatStage(user, 1, StatFoAtk, 1, EffectTarget(s).ability) > 0)
                DamageBattlerHP(user, GetBattlerMaxHP(user) / 2);
        }
    }
    return ApplyStageRecipe(s, c, r);
}

// --- Effect 89: the target's FoAtk and SpAtk -2 ------------------------------------
int CheckSelfFaintWeaken(int32_t s) {
    const Battler& target = EffectTarget(s);
    return AnswerCheck(!BarrierHolds(s) && IsBattlerActive(target) && target.ability != kAbilityNoOneHitKnockOut &&
                       EffectUser(s).ability != kAbilityNoOneHitKnockOut);
}

int ApplySelfFaintWeaken(int32_t s, int32_t c) {
    static constexpr StageRecipe r = {1, 0, 1, 1, 1, 0, 0, 2, {Step(StatFoAtk, -2), Step(StatSpAtk, -2)}};
    NormaliseTargetAilments(s);
    return ApplyStageRecipe(s, c, r);
}

// --- Effect 131: the target's stages back to 0 (Crit Rate kept) ---------------------
int ApplyResetTargetStages(int32_t s, int32_t) {
    SkillRuleTables& tables = RuleTables();
    if (tables.ruleStep == kStepChange && !RuleCheckFailed() && (!IsBattlerActive(EffectTarget(s)) || BarrierHolds(s))) {
        tables.ruleFrame = 0;
        return FinishRule();
    }
    return ActThenAnnounce(
        RuleCheckFailed(),
        [&] {
            Battler& target = EffectTarget(s);
            for (int stat = StatFoAtk; stat <= StatEvasion; ++stat) SetStatStage(target, 0, stat);
        },
        [&](char* out) { NameText(out, "%s's status changes have\\nreturned to normal!", TargetSide(s)); });
}

// --- Stage and stat exchanges -------------------------------------------------------
int CheckBothOnField(int32_t s) { return AnswerCheck(BothOnField(s)); }
int ApplySwapAttackStages(int32_t s, int32_t) {
    return ApplyStageExchange(s, StatFoAtk, StatSpAtk, "%s switched all changes to\\nits FoAtk and SpAtk with its target!");
}
int ApplyAverageAttacks(int32_t s, int32_t) {
    return ApplyStatAverage(s, StatFoAtk, StatSpAtk, "%s shared its power with its\\ntarget!");
}
int ApplySwapDefenceStages(int32_t s, int32_t) {
    return ApplyStageExchange(s, StatFoDef, StatSpDef, "%s switched all changes to\\nits FoDef and SpDef with its target!");
}
int ApplyAverageDefences(int32_t s, int32_t) {
    return ApplyStatAverage(s, StatFoDef, StatSpDef, "%s shared its guard with its\\ntarget!");
}

// Always works.
int CheckAlwaysPasses(int32_t) { return AnswerCheck(1); }

// Both dolls' stages of FoAtk to Evasion back to 0; Crit Rate stays.
int ApplyClearAllStages(int32_t s, int32_t) {
    return ActThenAnnounce(
        RuleCheckFailed(),
        [&] {
            for (int stat = StatFoAtk; stat <= StatEvasion; ++stat) {
                SetStatStage(EffectUser(s), 0, stat);
                SetStatStage(EffectTarget(s), 0, stat);
            }
        },
        [](char* out) { std::snprintf(out, 160, "All stat changes were eliminated!"); });
}

// SpDef +1 whatever the check said, then the user is charged.
int ApplyChargeSpDefUp(int32_t s, int32_t c) {
    static constexpr StageRecipe r = SelfChanges(Step(StatSpDef, 1, GlowAlone));
    SkillRuleTables& tables = RuleTables();
    if (tables.ruleStep < kStepDone) {
        if (ApplyStageRecipe(s, c, r)) return 1;
        EffectUser(s).charged = 1;
        tables.ruleStep = kTextAfterChanges;
    }
    if (tables.ruleStep != kTextAfterChanges) return 0;
    char text[160];
    NameText(text, "%s charged up electric energy!", UserSide(s));
    if (HoldRuleMessage(text)) return 1;
    return FinishRule();
}

// FoAtk and SpAtk +1, or +2 in Calm or Aurora (unless suppressed).
int CheckAttacksUpInWeather(int32_t s) { return CheckSelfStages(s, {{StatFoAtk, 1}, {StatSpAtk, 1}}); }
int ApplyAttacksUpInWeather(int32_t s, int32_t c) {
    static constexpr StageRecipe r = SelfChanges(Step(StatFoAtk, 0), Step(StatSpAtk, 0));
    if (RuleTables().ruleStep == kStartRecipe) {
        const FieldState& field = GetFieldState();
        const bool strong = (field.weather == WeatherCalm || field.weather == WeatherAurora) && field.weatherSuppressed == 0;
        g_keptAmount = strong ? 2 : 1;
    }
    return ApplyStageRecipe(s, c, r);
}

// The user's own FoAtk and FoDef stats exchanged.
int CheckSwapOwnFoAtkFoDef(int32_t s) { return AnswerCheck(IsBattlerActive(EffectUser(s))); }
int ApplySwapOwnFoAtkFoDef(int32_t s, int32_t) {
    return ActThenAnnounce(
        RuleCheckFailed() || !IsBattlerActive(EffectUser(s)),
        [&] {
            Battler& user = EffectUser(s);
            const int16_t foAtk = user.stats[StatFoAtk];
            user.stats[StatFoAtk] = user.stats[StatFoDef];
            user.stats[StatFoDef] = foAtk;
        },
        [&](char* out) { NameText(out, "%s switched its FoAtk and\\nFoDef!", UserSide(s)); });
}

// The target's stages copied onto the user (Crit Rate not).
int ApplyCopyStages(int32_t s, int32_t) {
    return ActThenAnnounce(
        RuleCheckFailed(),
        [&] {
            for (int stat = StatHP; stat <= StatEvasion; ++stat)
                SetStatStage(EffectUser(s), GetStatStage(stat, EffectTarget(s)), stat);
        },
        [&](char* out) { TwoNameText(out, "%s copied %s's\\nstat changes!", s); });
}

// The target's stages inverted (Crit Rate not); its stage snapshot follows.
int ApplyInvertStages(int32_t s, int32_t) {
    return ActThenAnnounce(
        RuleCheckFailed(),
        [&] {
            Battler& target = EffectTarget(s);
            int8_t* snapshot = GetSkillSharedState().statSnapshot[TargetSide(s)];
            for (int stat = StatHP; stat <= StatEvasion; ++stat) {
                SetStatStage(target, -GetStatStage(stat, target), stat);
                snapshot[stat] = int8_t(GetStatStage(stat, target));
            }
        },
        [&](char* out) { TwoNameText(out, "%s inverted %s's\\nstatus changes!", s); });
}

// The user's own Speed -1, or FoAtk -2, after a passed check.
int ApplyOwnSpeedDownHit(int32_t s, int32_t c) {
    static constexpr StageRecipe r = {0, 1, 0, 1, 0, 0, 0, 1, {Step(StatSpeed, -1, GlowAlone)}};
    return ApplyStageRecipe(s, c, r);
}
int ApplyOwnFoAtkDown2Hit(int32_t s, int32_t c) {
    static constexpr StageRecipe r = {0, 1, 0, 1, 0, 0, 0, 1, {Step(StatFoAtk, -2, GlowAlone)}};
    return ApplyStageRecipe(s, c, r);
}

// --- Effect 232: the target's FoAtk and SpAtk +2, then the reaper's curse ------------
int CheckBoostAndCurse(int32_t s) {
    const Battler& target = EffectTarget(s);
    if (!IsBattlerActive(target)) return AnswerCheck(0);
    if (target.shinigamiMark == 0) return AnswerCheck(1);
    return AnswerCheck(StageCanMove(target, 1, StatFoAtk, EffectUser(s)) ||
                       StageCanMove(target, 1, StatSpAtk, EffectUser(s)));
}

int ApplyBoostAndCurse(int32_t s, int32_t) {
    static constexpr StageRecipe r = {1, 1, 1, 1, 1, 0, 0, 2, {Step(StatFoAtk, 2), Step(StatSpAtk, 2)}};
    NormaliseTargetAilments(s);
    SkillRuleTables& tables = RuleTables();
    Battler& target = EffectTarget(s);
    if (tables.ruleStep == kStartRecipe) {
        tables.ruleFrame = 0;
        if (RuleCheckFailed()) tables.ruleStep = kStepFailure;
        else if (!IsBattlerActive(target)) return FinishRule();
        else StartStageSteps(r);
    }
    if (tables.ruleStep == kStepFailure) return FailureStep();
    if (OnStageChange(tables.ruleStep, r)) {
        if (RunStageSteps(s, r)) return 1;
        GetBattleSceneServices().ClearMessageWindow();
        // Possessed once: a second use raises the stats without a second curse.
        if (target.shinigamiMark != 0) return FinishRule();
        target.shinigamiMark = 1;
        tables.ruleFrame = 0;
        tables.ruleStep = kTextAfterChanges;
    }
    if (tables.ruleStep != kTextAfterChanges) return 0;
    char text[160];
    NameText(text, "%s has been possessed by the\\nreaper...", TargetSide(s));
    if (HoldRuleMessage(text)) return 1;
    return FinishRule();
}

// --- Effect 233: +2 to the stat the user's mark names -----------------------------
int CheckMarkedStatUp2(int32_t s) {
    return CheckSelfRaise(s, DecodeBattlerRecord(EffectUser(s)).mark);
}
int ApplyMarkedStatUp2(int32_t s, int32_t c) {
    static constexpr StageRecipe r = SelfChanges(Step(0, 2, GlowAlone));
    if (RuleTables().ruleStep == kStartRecipe) g_keptStat = DecodeBattlerRecord(EffectUser(s)).mark;
    return ApplyStageRecipe(s, c, r);
}
