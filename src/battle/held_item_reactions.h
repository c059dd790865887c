// Held items that act on their own at fixed moments of a turn: a type booster
// used up by the attacker before the strike, a type-resisting item used up by
// the target, the ejecting items after a hit, the pinch and cure items after
// every action, at send-out and at the turn's end, and the turn's-end items.
// All frame-stepped: 1 while running, 0 when done; the caller sets
// reactionStep (SkillSharedState) to 0 before the first call.
#pragma once

#include <cstdint>

#include "battle/battle_state.h"
#include "data/skill_doll.h"

// Moves the active puppet's held item into its slot's consumed item.
void ConsumeHeldItem(Battler& battler);
int BoostItemReaction(int side);
int WeakenItemReaction(int side, const SkillRecord& skill);
int AfterHitItemReaction(int side);
// By switch-order index: 0 the side in switchFirst, 1 in switchSecond.
int HeldItemReaction(int order);
int EndOfTurnItemReaction(int order);

// The item ring on a side's doll: started while `sub` is 0, then stepped;
// 1 while it runs, 0 (and `sub` back to 0) when it is over.
int StepItemRing(int side, int32_t& sub);
// Either doll out has the ability that stops held items from acting.
bool HeldItemsStopped();
