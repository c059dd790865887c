/*
 * Multiplies the type chart's factors for a skill against the defender's two types, taking null
 * battlers from the given side and its opposite.
 */
#include "battle/pending_b2.h"

#include "battle/skill_usability.h"
#include "data/skill_doll.h"
#include "data/tables.h"

// Stand-in: the type chart alone.
long double CalcTypeEffectiveness(int side, Battler* attacker, uint16_t skillId, Battler* defender) {
    // Folds any other value to 0, so 1 - s stays a valid side.
    const int s = side == 1 ? 1 : 0;
    if (!attacker) attacker = &GetBattler(s);
    if (!defender) defender = &GetBattler(1 - s);
    (void)attacker;
    const uint8_t type = skillId ? GetSkillData(skillId).type : GetEffectiveSkillRecord(s, 0).type;
    const TypeChart& chart = GetTypeChart();
    // Out-of-range types count as neutral and never index the chart; factors 2.0 and 0.5 would
    // cancel to 1.0.
    auto cell = [&](uint8_t t) { return type < kTypeCount && t < kTypeCount ? chart.chart[type][t] : 1.0; };
    return (long double)cell(defender->type1) * cell(defender->type2);
}
