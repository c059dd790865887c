// Skill animations of the block 601-607 (603 throws the javelins of the
// javelin template).
#pragma once

#include <cstdint>

// The screen darkens; eighteen beams and balls rise one after another from
// the ground line under the target while a large sprite flickers at its feet.
int SkillAnimStep601(int32_t side);
void SkillAnimDrawFront601(int32_t side);
// The screen goes dark and the actor's picture vanishes; eight beams strike
// down around the target and sink into the ground; the actor fades in, out
// and in again. Drawn by skill 169's beam layer.
int SkillAnimStep602(int32_t side);
// Twelve beams, six from above and six from below the target, fade in and
// rush vertically across it.
int SkillAnimStep604(int32_t side);
void SkillAnimDrawFront604(int32_t side);
// Six flames fall from above the target and bounce off it and the ground.
int SkillAnimStep605(int32_t side);
void SkillAnimDrawFront605(int32_t side);
// After a charge aura an orb is lobbed at the target, bouncing on the ground;
// on the hit a dark cloud swirls on the target.
int SkillAnimStep606(int32_t side);
void SkillAnimDrawFront606(int32_t side);
// Under a darkening three orbs fade in around the target one after another,
// stay, and fade out.
int SkillAnimStep607(int32_t side);
void SkillAnimDrawFront607(int32_t side);
// Three shadow javelins (kit/javelin.h): sound 47 on the last hit.
int SkillAnimStep603(int32_t side);
void SkillAnimDrawFront603(int32_t side);
