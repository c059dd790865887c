// Skill animations of the block 801-806.
#pragma once

#include <cstdint>

// The screen darkens and the actor glows white; sixteen thin beams shoot in
// toward a point at the actor's x and the target's height and pull back; a
// pulsing flash grows there and fades while a probe sweeps at the target.
int SkillAnimStep801(int32_t side);
void SkillAnimDrawFront801(int32_t side);
// Sixteen thin beams shoot in toward the target and pull back while sixteen
// bubbles swell on it one after another and burst.
int SkillAnimStep802(int32_t side);
void SkillAnimDrawFront802(int32_t side);
// Twenty-eight orbs fly from the actor into a column at the middle of the
// screen, four waves of seven, then slide sideways across the target.
int SkillAnimStep803(int32_t side);
void SkillAnimDrawFront803(int32_t side);
// The actor fades out, three light streaks dash across the screen from it,
// and it fades back in.
int SkillAnimStep804(int32_t side);
void SkillAnimDrawFront804(int32_t side);
// Three stars of falling size hang above the actor and swing under a rising
// orange tint, then dive spinning at the target (drawn by skill 761's
// draw-front).
int SkillAnimStep805(int32_t side);
// The orange tint at the screen tint level.
void SkillAnimDrawBack805(int32_t side);
// The screen darkens; eight flowers circle above the target on a flat
// ellipse, draw in and sink to the ground, each raises a swaying light
// pillar, and they fade.
int SkillAnimStep806(int32_t side);
void SkillAnimDrawFront806(int32_t side);
