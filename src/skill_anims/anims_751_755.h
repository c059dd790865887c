// Skill animations of the block 751-755: notes and beams, drawn in front of
// the dolls from the shared sheets only.
#pragma once

#include <cstdint>

// Five broad beams light up across the screen at the target's height;
// sixteen thin beams converge on the actor's front from a circle, a wide aura
// grows there and ten large notes fly from the actor through the target.
int SkillAnimStep751(int32_t side);
void SkillAnimDrawFront751(int32_t side);
// Twelve notes rain down on the target, bounce off its picture and off the
// ground; then one giant note drops on it.
int SkillAnimStep752(int32_t side);
void SkillAnimDrawFront752(int32_t side);
// A charge aura, five beams of one colour and three notes through the target.
int SkillAnimStep753(int32_t side);
void SkillAnimDrawFront753(int32_t side);
// Two flames fly out from the actor along the diagonals towards the target's
// side and each fires five notes at the target, one after another.
int SkillAnimStep754(int32_t side);
void SkillAnimDrawFront754(int32_t side);
// An orb hangs above the target in a flat ring of eight notes; the ring
// closes in while a ground aura opens, eight light pillars fan down from the
// orb and twenty-four sparks and notes burst out and fall.
int SkillAnimStep755(int32_t side);
void SkillAnimDrawFront755(int32_t side);
