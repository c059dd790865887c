// Skill animations of the block 614-619: flames (hinotama.png), notes, a
// turning picture, a full-field picture and squashed orbs.
#pragma once

#include <cstdint>

// The whole picture darkens a little, dolls included; a large picture fades
// in above the field and turns slowly with a flickering flame over its centre.
int SkillAnimStep614(int32_t side);
void SkillAnimDrawFront614(int32_t side);
// Two flames circle the actor on a flat ellipse, passing behind and in front
// of it; they fade while a flat disc spreads on the ground under the target.
int SkillAnimStep615(int32_t side);
void SkillAnimDrawBack615(int32_t side);
void SkillAnimDrawFront615(int32_t side);
// After a charge aura three notes fly to the middle of the screen, turn into
// flames there, and the flames fly on into the target's centre.
int SkillAnimStep616(int32_t side);
void SkillAnimDrawFront616(int32_t side);
// A picture covering the whole field fades in behind the dolls, stays for a
// second and fades out.
int SkillAnimStep617(int32_t side);
void SkillAnimDrawBack617(int32_t side);
// One flame fades in on the target's far side and drifts into its centre.
int SkillAnimStep618(int32_t side);
void SkillAnimDrawFront618(int32_t side);
// After a charge aura three squashed orbs fly one after another straight at
// the target at its own height; each stops and fades where it strikes.
int SkillAnimStep619(int32_t side);
void SkillAnimDrawFront619(int32_t side);
