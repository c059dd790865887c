// Skill animations of ids 813-820 (817 is a fanned volley, kit/fanned_volley.h;
// 820 an orb ring, kit/orb_ring.h). Of 813-819 none loads an image of its own: 814 draws skill 462's
// shield, 816 and 818 skill 458's arc and skill 571's column picture.
#pragma once

#include <cstdint>

// 813: the screen darkens while eight small orbs appear one after another on
// a circle around the target; they turn dark and fade. 129 calls running.
int SkillAnimStep813(int32_t side);
void SkillAnimDrawFront813(int32_t side);
// 814: two shields fade in on the target, fly apart and fade, reappear 480
// pixels to both sides of the actor, close in on it and fade there; the
// target is never touched. 110 calls running, its last phase is 5.
int SkillAnimStep814(int32_t side);
void SkillAnimDrawFront814(int32_t side);
// 815: three rings shrink away on the target one after another while its
// picture squashes and stretches (drawn with skill 316's rings). 64 calls.
int SkillAnimStep815(int32_t side);
// 816 and 818: the column of 571 falls over the whole screen under a wide
// arc of light; 816 glows, 818 darkens over a faint white. One step for
// both, 186 calls running.
int SkillAnimStep816(int32_t side);
void SkillAnimDrawFront816(int32_t side);
void SkillAnimDrawBack818(int32_t side);
void SkillAnimDrawFront818(int32_t side);
// 819: after an upright aura three dark whirls shoot from the actor at the
// target's height, each as soon as the one before hits or ten frames after
// it, and fade as they fly on.
int SkillAnimStep819(int32_t side);
void SkillAnimDrawFront819(int32_t side);
// 817: the fanned triple volley (kit/fanned_volley.h) in its own cell.
void SkillAnimDrawFront817(int32_t side);
// 820: the orb ring (kit/orb_ring.h), five times faster, both dolls tinted,
// its own picture as the aura; nothing in front.
int SkillAnimStep820(int32_t side);
void SkillAnimDrawBack820(int32_t side);
