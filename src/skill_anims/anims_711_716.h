// Skill animations of ids 711-716 (716 is an orb ring burst, kit/orb_ring.h).
#pragma once

#include <cstdint>

// A charge aura opens in front of the actor; four balls, one big and three
// small, fly at the target one after another and fade where they strike
// (skill 701's course without the spin). Loads with 701's callback.
int SkillAnimStep711(int32_t side);
void SkillAnimDrawFront711(int32_t side);
// Under a darkening sixteen rays shoot into the target's centre and are drawn
// in; then sixteen glowing balls swell around the target and fade, each
// striking it.
int SkillAnimStep712(int32_t side);
void SkillAnimDrawFront712(int32_t side);
// A charge aura and a mirror in front of the actor; four broad beams fan out
// from the mirror toward the target, sweep up and down and narrow away.
int SkillAnimStep713(int32_t side);
void SkillAnimDrawFront713(int32_t side);
// Eight coloured orbs circle on a flat ring above the target; the ring closes
// in and sinks to the ground, where each orb raises a swaying light pillar.
int SkillAnimStep714(int32_t side);
void SkillAnimDrawFront714(int32_t side);
// Under a pink tint thirty-two lights of random size stream from in front of
// the actor at the target in a slight fan and fade where they strike.
int SkillAnimStep715(int32_t side);
void SkillAnimDrawFront715(int32_t side);
// 716: the orb ring burst (kit/orb_ring.h), slow; the target tinted and hit.
int SkillAnimStep716(int32_t side);
void SkillAnimDrawBack716(int32_t side);
void SkillAnimDrawFront716(int32_t side);
