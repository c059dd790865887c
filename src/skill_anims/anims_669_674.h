// Skill animations of the block 669-674.
#pragma once

#include <cstdint>

// Two beams strike down from the top of the screen onto the target, the
// second thicker and later.
int SkillAnimStep669(int32_t side);
void SkillAnimDrawFront669(int32_t side);
// Under a red tint nine beams shoot up from the ground line, the middle one
// first and then pair after pair outward.
int SkillAnimStep670(int32_t side);
void SkillAnimDrawFront670(int32_t side);
// A mark shows at the target's feet; three light spikes grow up out of the
// ground under and beside the target, one after another, and draw back up.
int SkillAnimStep671(int32_t side);
void SkillAnimDrawFront671(int32_t side);
// After a charge aura five shots fan out toward the target.
int SkillAnimStep672(int32_t side);
void SkillAnimDrawFront672(int32_t side);
// After a charge aura two shots at two heights fly at the target; the second
// leaves early when the first strikes (drawn by 654's draw-front).
int SkillAnimStep673(int32_t side);
// After a charge aura four fists with fading trails fly at the target one
// after another, each leaving when the one before it strikes.
int SkillAnimStep674(int32_t side);
void SkillAnimDrawFront674(int32_t side);
