// What the effect handlers share: the user and target of an acting side, the
// Magic Barrier and shield tests, held messages, the failure ending, and the
// six routines that lower, change and inflict on the target. The routines keep
// their position in the tables' subStep (the executor sets it to 0 when a
// skill's apply stage begins) and leave it at kStepDone when they have ended.
// An apply handler's ruleStep keeps the same two values: kStepFailure while
// it holds the failure text, kStepDone when it has finished.
#pragma once

#include <cstdint>

struct Battler;
struct SkillRuleTables;

constexpr int32_t kStepFailure = 9;
constexpr int32_t kStepDone = 10;
// The steps of the many handlers that change the battlers on their first
// frame (where every apply begins) and then show the outcome: a held message
// or an inflicted ailment.
enum ChangeThenShowStep : int32_t { kStepChange, kStepShow };

// The acting side's battler and its opponent.
inline int UserSide(int32_t side) { return side == 1 ? 1 : 0; }
inline int TargetSide(int32_t side) { return side == 1 ? 0 : 1; }
Battler& EffectUser(int32_t side);
Battler& EffectTarget(int32_t side);

// The target's Magic Barrier holds: it is up and the user's ability is not kAbilityBarrierPiercer.
bool BarrierHolds(int32_t side);
// The target's kAbilityShield shields it, unless the user ignores its ability.
bool ShieldHolds(int32_t side);
// Moves a lone second ailment of the target's active puppet into the first byte.
void NormaliseTargetAilments(int32_t side);

// A check's answer: written to effectSucceeded, ruleFrame set to 0.
int AnswerCheck(int answer);
// One draw of 0-99 from the battle random table.
int DrawPercent();
// Whether `stat` of a battler could still move by `amount` (its own
// kAbilityInvertsOwnChanges and the opposing kAbilityInvertsFoeChanges
// turning the direction).
bool StageCanMove(const Battler& battler, int amount, int stat, const Battler& opponent);

// "%s" for side 0, "Enemy %s" for side 1.
void EffectName(char out[32], int side);
// One frame of a held message counted in ruleFrame; 1 running, 0 done.
int HoldRuleMessage(const char* text);
// One frame of "But the skill failed." held on `frames`; 1 running, 0 done.
int HoldFailure(int32_t& frames);
int HoldFailure();

// The rule tables and their protocol values.
SkillRuleTables& RuleTables();
// The last check handler failed (effectSucceeded 0).
bool RuleCheckFailed();
// Leaves the apply stage's step counter at kStepDone; answers 0.
int FinishRule();
// One frame of the held failure text, then the rule finishes; 1 while holding.
int FailThenFinish();

// The battle-wide byte that a group of stage changes shares, so that the
// group glows once: cleared before the group, set by the first glow.
uint8_t& SharedGlowDone();
// Starts one stage change: statChangeStep back to 0.
void BeginStageChange();
// One frame of a stage change within a glow group: showGlow is on while the
// group has not glowed yet.
int RunGroupedStageChange(int stat, int side, int amount, uint8_t showRefusal, uint8_t selfInflicted);

// --- The shared routines ------------------------------------------------------------
// Check: the target's stage `stat` can be lowered by `amount` (negative).
int CheckLowerTargetStat(int32_t side, int stat, int amount);
// Apply: lowers the target's stage, showing the limit text or refusal when it cannot move.
int ApplyLowerTargetStat(int32_t side, int stat, int amount);
// Apply of a damaging skill: with the chance, the target's `stat` (0: a random
// one of FoAtk-Speed) moves by `amount`, silently refused.
int ApplySecondaryStatChange(int32_t side, int stat, int amount, int32_t chance);
// Apply of a damaging skill: with the chance, the ailment (0: a random one of
// Paralyzed, Blinded, Scared); with `recoil`, the user first takes a third of
// the damage it dealt.
int ApplyChanceAilment(int32_t side, int ailment, int32_t chance, uint8_t recoil);
// Check of a status skill inflicting `ailment` (and `second`, 0 for none).
int CheckInflictAilment(int32_t side, int ailment, int second);
int ApplyInflictAilment(int32_t side, int ailment, int second);
