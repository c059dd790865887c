// Guards and marks.
#include <cstdint>

#include "battle/battler.h"
#include "skill_rules/handlers.h"
#include "skill_rules/shared.h"

// The protection chance: a draw below 100 / (2 x the user's chain of
// protected turns + 1), so 100 % at first, then 33, 20, 14 ... percent. The
// draw is made also when the opponent's AI asks to score the skill.
int SkillRuleCheck167(int32_t side) {
    const int64_t chain = EffectUser(side).protectChain;
    const int64_t limit = 100 / (2 * chain + 1);
    return AnswerCheck(DrawPercent() < limit);
}
