// Active abilities: frame-stepped trigger routines run at fixed moments of the
// battle (send-out, before and after a skill, when hit, at the end of a turn,
// on form and stage changes). Each shows the holder's ability banner, then
// acts. All share the battle state's routineStep and routineFrames: the
// caller sets both to 0 before starting one; one runs at a time, and one
// that finds nothing to do finishes at once. Routines that draw a battle
// random value at their start do so whether or not anything triggers.
#pragma once

#include <cstdint>

// Abilities that cannot be overwritten or taken away (311, 377, 379, 382).
bool IsAbilityReplaceable(uint16_t ability);
// Abilities that cannot be copied (also 284 and 313).
bool IsAbilityCopyable(uint16_t ability);

// Each answers 1 while running and 0 when done, unless stated.
int RunEntryAbility(int side);
int RunHalfHPFormTrigger(int side);
int RunAppearanceFormTrigger(int side, uint8_t category);
int RunStatsFormTrigger(int side, uint8_t category, uint16_t effectId);
int RunCalmCountdown(int side);
// The skill aimed at `side`: 0 nothing happened, kIncomingCaught the skill is
// nullified, kIncomingCaughtReacted nullified with a reaction, 1 running.
enum IncomingSkillAnswer : int { kIncomingCaught = 10, kIncomingCaughtReacted = 20 };
int RunIncomingSkillAbility(int side);
// 0 when the ability (0: the side's own) nullifies the skill on that side, else 1.
int AbilityBlocksSkill(uint16_t ability, int side, uint16_t skillId);
int RunAfterHitAbility(int attackerSide);
int RunFastBreakAbility(int side);
int RunDefenderHitAbility(int side, uint8_t critical, double effectiveness);
int RunEndOfTurnAbility(int side);
// `order` 0 or 1: the side at that place of the switch-in order.
int RunStatMirrorAbility(int order);
