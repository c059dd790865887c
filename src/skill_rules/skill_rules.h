// The skill rule tables: for every effect id 0-1023 a check handler (asked once
// before a skill's accuracy and damage) and an apply handler (run frame by
// frame after the damage), plus load, release and draw slots that do nothing.
// RegisterSkillRules fills them once at start-up, after the skill animation
// tables, and hands the dispatch to the battle's skill execution.
#pragma once

#include <cstdint>

constexpr int kEffectIdCount = 1024;

using SkillRuleOp = void (*)();
using SkillRuleDraw = void (*)(int32_t side);
using SkillRuleCheck = int (*)(int32_t side);
using SkillRuleApply = int (*)(int32_t side, int32_t chance);

struct SkillRuleTables {
    SkillRuleOp loadRules[kEffectIdCount];
    SkillRuleOp releaseRules[kEffectIdCount];
    SkillRuleCheck checkRules[kEffectIdCount];
    SkillRuleDraw drawFrontRules[kEffectIdCount];
    SkillRuleDraw drawBackRules[kEffectIdCount];
    SkillRuleApply applyRules[kEffectIdCount];
    // The handler protocol.
    uint16_t currentEffectId;  // effect id of the last apply
    int32_t currentSide;       // acting side of the last apply
    int32_t ruleStep;          // step of the running apply handler
    int32_t ruleFrame;         // frames a finished handler message has been held
    int32_t subStep;           // step of the shared effect routines
};
SkillRuleTables& GetSkillRuleTables();

// Names of the handlers registered for an effect id (ids of 1024 or more read 0).
struct SkillRuleNames {
    const char* check;
    const char* apply;
};
SkillRuleNames GetSkillRuleNames(uint32_t effectId);

// Fills the six tables, each entry once, and connects the skill execution.
void RegisterSkillRules();
// The check of an effect id (ruleFrame set to 0 first; 1024 or more gives 0).
int RunSkillRuleCheck(uint16_t effectId, int32_t side);
// One frame of an effect id's apply; 1024 or more clears the current effect and gives 0.
int RunSkillRuleApply(uint16_t effectId, int32_t side, int32_t chance);
// The battle scene's calls: every effect id's load slot when it loads its
// resources and every release slot when it releases them; the current
// effect's draw-back and draw-front slots every frame, behind and in front
// of the dolls.
void CallSkillRuleLoadSlots();
void CallSkillRuleReleaseSlots();
void DrawSkillRuleBack();
void DrawSkillRuleFront();

// The default entries.
void EffectNoop();
void EffectNoopDraw(int32_t side);
int ReturnZero(int32_t side);
int ReturnZero(int32_t side, int32_t chance);
