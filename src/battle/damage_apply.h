// A strike's damage with its survivals, texts and reactions, the faint check,
// and the held items that act on their own. All frame-stepped: 1 while
// running, 0 when done; the caller sets the step (damageStep, faintStep,
// reactionStep of SkillSharedState) to 0 before the first call.
#pragma once

#include <cstdint>

#include "battle/battle_state.h"
#include "data/skill_doll.h"

int ApplySkillDamage(int side);
// 10 when a special wild battle ends instead of a faint.
int CheckFaint(int side);

// Moves the active puppet's held item into its slot's consumed item.
void ConsumeHeldItem(Battler& battler);
int BoostItemReaction(int side);
int WeakenItemReaction(int side, const SkillRecord& skill);
int AfterHitItemReaction(int side);
// By switch-order index: 0 the side in switchFirst, 1 in switchSecond.
int HeldItemReaction(int order);
int EndOfTurnItemReaction(int order);
