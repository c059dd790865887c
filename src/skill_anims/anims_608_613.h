// Skill animations of the block 608-613: flames (hinotama.png), beams and a
// claw mark. None has images of its own.
#pragma once

#include <cstdint>

// The screen darkens, dolls included; five flames fade in one after another
// on a pentagon around the target, flicker, and burst into eight sparks each.
int SkillAnimStep608(int32_t side);
void SkillAnimDrawFront608(int32_t side);
// Under a darkening sixteen flames shoot from behind the actor across the
// screen at random heights over the target.
int SkillAnimStep609(int32_t side);
void SkillAnimDrawFront609(int32_t side);
// After a charge aura eight flames swing along wavy paths from the actor to
// the target.
int SkillAnimStep610(int32_t side);
void SkillAnimDrawFront610(int32_t side);
// After a charge aura three beams fly at the target; a claw mark shows on it
// when they hit.
int SkillAnimStep611(int32_t side);
void SkillAnimDrawFront611(int32_t side);
// Four flames spread out from the target along the diagonals and fly back to
// the actor.
int SkillAnimStep612(int32_t side);
void SkillAnimDrawFront612(int32_t side);
// Eight flames come up at the actor one after another and circle around it.
int SkillAnimStep613(int32_t side);
void SkillAnimDrawFront613(int32_t side);
