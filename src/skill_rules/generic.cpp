// The default entries and the generic handlers: a skill whose damage is all
// there is to it.
#include "battle/battle_services.h"
#include "battle/battler.h"
#include "battle/skill_exec.h"
#include "skill_rules/handlers.h"
#include "skill_rules/skill_rules.h"

void EffectNoop() {}
void EffectNoopDraw(int32_t) {}
int ReturnZero(int32_t) { return 0; }
int ReturnZero(int32_t, int32_t) { return 0; }

// Works while the opposing puppet is on the field.
int CheckTargetOnField(int32_t side) {
    const int answer = IsBattlerActive(GetBattler(side == 1 ? 0 : 1)) ? 1 : 0;
    GetSkillSharedState().effectSucceeded = uint8_t(answer);
    GetSkillRuleTables().ruleFrame = 0;
    return answer;
}

// The same rule, for the damaging skills with a chance effect.
int CheckChanceTargetOnField(int32_t side) { return CheckTargetOnField(side); }

// Nothing more to do after the damage; "But the skill failed." when the check failed.
int ApplyDamageOnly(int32_t, int32_t) {
    if (GetSkillSharedState().effectSucceeded == 1) return 0;
    const BattleSceneServices& scene = GetBattleSceneServices();
    SkillRuleTables& tables = GetSkillRuleTables();
    if (scene.RunMessageTypewriter("But the skill failed.", 0, 0) == kMessageStillTyping) return 1;
    ++tables.ruleFrame;
    if (tables.ruleFrame <= scene.MessageHoldFrames()) return 1;
    scene.ClearMessageWindow();
    tables.ruleFrame = 0;
    return 0;
}
