// The one registry of effect handlers, built at compile time.
#include <array>

#include "battle/skill_exec.h"
#include "data/effect_ids.h"
#include "skill_rules/handlers.h"
#include "skill_rules/registry_rows.h"
#include "skill_rules/skill_rules.h"

namespace {

// Turns the compile-time list of effect rows into tables indexed by effect id, then runs a skill's
// check and apply handlers through them. RegisterSkillRules copies the registry into g_tables and
// sets the hooks, so it has to come before any run call. An apply handler keeps its step in
// g_tables between calls, and RunSkillRuleApply records the effect and side that the draw
// functions read later.
struct RuleRow {
    int id;
    SkillRuleCheck check;
    SkillRuleApply apply;
    const char* checkName;
    const char* applyName;
};

// Stringifying the handlers keeps the names reported by GetSkillRuleNames in step with the
// functions.
#define RULE_ROW(id, check, apply) RuleRow{id, check, apply, #check, #apply}

constexpr RuleRow kRows[] = {
#include "skill_rules/registry_rows.inc"
};

#undef RULE_ROW

static_assert(FindRepeatedEffectRow(kRows) == -1, "registry_rows.inc has a second row for one effect");

constexpr RuleRow kNoRule = {0, ReturnZero, ReturnZero, "ReturnZero", "ReturnZero"};

// Fills the whole table with kNoRule first, so an effect without a row still has callable
// handlers. Such an entry keeps id 0, so its id doesn't tell its place. A row id outside the table
// stops compilation, as this runs in a constant expression.
constexpr std::array<RuleRow, kEffectIdCount> BuildRegistry() {
    std::array<RuleRow, kEffectIdCount> table{};
    for (RuleRow& row : table) row = kNoRule;
    for (const RuleRow& row : kRows) table[size_t(row.id)] = row;
    return table;
}

constexpr std::array<RuleRow, kEffectIdCount> kRegistry = BuildRegistry();

SkillRuleTables g_tables;

// Step 0 is where a handler such as ApplyNoSkillsLeft begins; ApplySealTwoSkills leaves kStepDone
// behind, so without this reset a later handler would start from that step. ruleFrame is left
// alone.
void ResetRuleSteps() {
    g_tables.ruleStep = 0;
    g_tables.subStep = 0;
}

}  // namespace

SkillRuleTables& GetSkillRuleTables() { return g_tables; }

SkillRuleNames GetSkillRuleNames(uint32_t effectId) {
    // An id past the end gets the names of effect 0.
    const RuleRow& row = kRegistry[effectId < kEffectIdCount ? effectId : 0];
    return {row.checkName, row.applyName};
}

void RegisterSkillRules() {
    g_tables.currentEffectId = 0;
    g_tables.currentSide = 0;
    for (int id = 0; id < kEffectIdCount; ++id) {
        g_tables.loadRules[id] = EffectNoop;
        g_tables.releaseRules[id] = EffectNoop;
        g_tables.checkRules[id] = kRegistry[size_t(id)].check;
        g_tables.drawFrontRules[id] = EffectNoopDraw;
        g_tables.drawBackRules[id] = EffectNoopDraw;
        g_tables.applyRules[id] = kRegistry[size_t(id)].apply;
    }
    SkillRuleHooks& hooks = GetSkillRuleHooks();
    hooks.RunSkillRuleCheck = [](uint16_t effectId, int side) { return RunSkillRuleCheck(effectId, side); };
    hooks.RunSkillRuleApply = [](uint16_t effectId, int side, int chance) {
        return RunSkillRuleApply(effectId, side, chance);
    };
    hooks.ResetSkillRuleSteps = ResetRuleSteps;
}

int RunSkillRuleCheck(uint16_t effectId, int32_t side) {
    // Cleared even when the id is out of range.
    g_tables.ruleFrame = 0;
    if (effectId >= kEffectIdCount) return 0;
    SkillRuleCheck check = g_tables.checkRules[effectId];
    return check ? check(side) : 0;
}

// Handlers return 1 while they hold a message and 0 once finished, so one apply can take many
// calls.
int RunSkillRuleApply(uint16_t effectId, int32_t side, int32_t chance) {
    if (effectId >= kEffectIdCount) {
        g_tables.currentEffectId = 0;
        g_tables.currentSide = 0;
        return 0;
    }
    g_tables.currentEffectId = effectId;
    g_tables.currentSide = side;
    SkillRuleApply apply = g_tables.applyRules[effectId];
    return apply ? apply(side, chance) : 0;
}

void CallSkillRuleLoadSlots() {
    // Goes through every effect's slot, not just the current one.
    for (SkillRuleOp load : g_tables.loadRules)
        if (load) load();
}

void CallSkillRuleReleaseSlots() {
    for (SkillRuleOp release : g_tables.releaseRules)
        if (release) release();
}

void DrawSkillRuleBack() {
    if (g_tables.currentEffectId < kEffectIdCount && g_tables.drawBackRules[g_tables.currentEffectId])
        g_tables.drawBackRules[g_tables.currentEffectId](g_tables.currentSide);
}

void DrawSkillRuleFront() {
    if (g_tables.currentEffectId < kEffectIdCount && g_tables.drawFrontRules[g_tables.currentEffectId])
        g_tables.drawFrontRules[g_tables.currentEffectId](g_tables.currentSide);
}
