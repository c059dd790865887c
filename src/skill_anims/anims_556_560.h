// Skill animations of the block 556-560.
#pragma once

#include <cstdint>

// Twelve light spikes fade in above and below the target in two rows, shoot
// vertically through it and fade while a three-cell slash mark plays on it.
int SkillAnimStep556(int32_t side);
void SkillAnimDrawFront556(int32_t side);
// A ground aura spreads under the target (the ground aura draw-back 516);
// eight bubbles then rise from the ground line, each after a random delay.
int SkillAnimStep557(int32_t side);
void SkillAnimDrawFront557(int32_t side);
// The screen darkens; eight smoke puffs appear one after another and circle
// the target on a flat ellipse while rising, passing in front of and behind
// the doll.
int SkillAnimStep558(int32_t side);
void SkillAnimDrawBack558(int32_t side);
void SkillAnimDrawFront558(int32_t side);
// Sixteen pairs of puffs circle the target in opposite directions over a
// ground aura.
int SkillAnimStep559(int32_t side);
void SkillAnimDrawBack559(int32_t side);
void SkillAnimDrawFront559(int32_t side);
// A flat ring opens on the ground under the target, holds, then widens
// further while flattening away (drawn in front by DrawEmptyLayer: nothing).
int SkillAnimStep560(int32_t side);
void SkillAnimDrawBack560(int32_t side);
