// Skill animations of the block 501-510.
#pragma once

#include <cstdint>

#include "framework/constants.h"

// Sixteen beams of light converge on the screen centre under a picture fading
// in over the field, then two rows of glowing orbs swell outward from it.
int SkillAnimStep501(int32_t side);
void SkillAnimDrawBack501(int32_t side);
void SkillAnimDrawFront501(int32_t side);
// A dark orb charges in front of the actor, a pulsing one grows farther out
// and a dark beam shoots from it across the target.
int SkillAnimStep502(int32_t side);
void SkillAnimDrawFront502(int32_t side);
// After a dark aura, three glowing orbs fly at the target one after another;
// each hit darkens the target's picture.
int SkillAnimStep503(int32_t side);
void SkillAnimDrawFront503(int32_t side);
// Four glowing rings spread from the actor along the diagonals, then dart at
// the target and vanish as they hit.
int SkillAnimStep504(int32_t side);
void SkillAnimDrawFront504(int32_t side);
// After a dark aura, three volleys of three growing rings roll at the target.
int SkillAnimStep505(int32_t side);
void SkillAnimDrawFront505(int32_t side);
// The screen darkens while an orb swells above the actor; it flies at the
// target and on the hit a picture fades in over the field and out again.
int SkillAnimStep506(int32_t side);
void SkillAnimDrawBack506(int32_t side);
void SkillAnimDrawFront506(int32_t side);
// After a dark aura, a dark arrow rises in a spinning arc and turns into a
// second arrow that flies at the target.
int SkillAnimStep507(int32_t side);
void SkillAnimDrawFront507(int32_t side);
// After a dark aura, three small dark orbs fly at the target ten frames apart.
int SkillAnimStep508(int32_t side);
void SkillAnimDrawFront508(int32_t side);
// A dark picture fades in over the field and a wide aura gathers behind the
// actor; eighteen streaks of light shoot through the actor at the target and
// on off the screen.
int SkillAnimStep509(int32_t side);
void SkillAnimDrawBack509(int32_t side);
void SkillAnimDrawFront509(int32_t side);
// A ring gathers under the target, a pillar of light falls on it and sixteen
// pairs of small lights spiral up around it while the screen darkens a little.
int SkillAnimStep510(int32_t side);
void SkillAnimDrawBack510(int32_t side);
void SkillAnimDrawFront510(int32_t side);

