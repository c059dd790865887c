// Skill animations of the block 43-50: effects at the actor's own doll (a
// spotlight, plasters, hops and rings, bursts at its feet, a sparkle in a
// white glow, shaking, vanishing).
#pragma once

#include <cstdint>

#include "skill_anims/kit/work_area.h"

// The spotlight: L in SkillAnimPos[0] and the spread S in SkillAnimScale[0]
// (the draw-front also serves skill 220, which fills both itself).
int SkillAnimStep043(int32_t side);
void SkillAnimDrawBack043(int32_t side);
void SkillAnimDrawFront043(int32_t side);
// Three plasters stick to the actor, which squashes and springs back.
int SkillAnimStep044(int32_t side);
void SkillAnimDrawFront044(int32_t side);
// Two hops, then two rings spread from the actor.
int SkillAnimStep045(int32_t side);
void SkillAnimDrawFront045(int32_t side);
// The burst at the feet (step 041) in other cells.
void SkillAnimDrawBack046(int32_t side);
void SkillAnimDrawFront046(int32_t side);
// A white glow darkening the field and a sparkle.
int SkillAnimStep047(int32_t side);
void SkillAnimDrawFront047(int32_t side);
// Shaking while turning red (no layers).
int SkillAnimStep048(int32_t side);
// Vanishing and returning (no layers).
int SkillAnimStep049(int32_t side);
// The burst at the feet while the actor swells.
int SkillAnimStep050(int32_t side);
void SkillAnimDrawFront050(int32_t side);

