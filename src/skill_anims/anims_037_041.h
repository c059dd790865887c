// The pillars of light (skills 37 and 38) and the burst at the actor's feet
// (skill 41) as the later skills 46, 50, 67, 69 and 70 use them: the steps
// and layers that those skills share, and the routines their variants are
// made of.
#pragma once

#include <cstdint>

// Pillars rise around the actor and withdraw into the sky, then come down as
// beams onto the target. Skill 37's beams fall straight and time out after 90
// calls; skill 38's slant toward the target's centre and time out after 60.
int SkillAnimStep037(int32_t side);
int SkillAnimStep038(int32_t side);
// The back pillars (0 and 2) of the first wave over a ground aura of `aura`.
void DrawPillarsBack(int aura);
void SkillAnimDrawFront037(int32_t side);

// A burst of light at the actor's feet over a ground aura: the burst in slot 0
// (position, scale, level, and its counter in SkillAnimParamB[0]).
int SkillAnimStep041(int32_t side);
void SkillAnimDrawBack041(int32_t side);

// The burst's own phase: 12 frames at 255 (sound 88 in the first), then the
// fall by 24 a frame; 1 in the call whose counter passes 36.
int RunFootBurst();
// The burst's closing phase with the ground aura; 1 when the aura is gone
// (burst counter, level and radius then 0).
int CloseFootBurst(int32_t side);
// The burst as the draw-front layers show it, from cells `firstCell` to
// `firstCell` + 2 of bale.png (bilinear, alpha 255 and nearest afterwards).
void DrawFootBurst(int firstCell);
// A draw-back of nothing but the ground aura (slot `slot`) in blend add.
void DrawGroundAuraBack(int image, int slot = 1000);
