// Skill animations of the block 706-710.
#pragma once

#include <cstdint>

// A flower fades in high above the target and falls to the ground; five
// beams then shoot up one after another across the target and withdraw
// upward.
int SkillAnimStep706(int32_t side);
void SkillAnimDrawFront706(int32_t side);
// The flower (narakunohana.png); skill 806 draws it too.
// A charge aura opens in front of the actor; three flickering fireballs drift
// at the target on a wavy course and vanish where they hit.
int SkillAnimStep707(int32_t side);
void SkillAnimDrawFront707(int32_t side);
// A charge aura opens in front of the actor; a small ball is lobbed and
// bounces into the target, then a big ball drops from above the screen onto
// the target, rebounds off it and once off the ground.
int SkillAnimStep708(int32_t side);
void SkillAnimDrawFront708(int32_t side);
// Eight hearts fade in on a turning ring around the actor; the ring moves
// onto the target and the hearts fade.
int SkillAnimStep709(int32_t side);
void SkillAnimDrawFront709(int32_t side);
// Four kunai spin in around the actor, turn toward the target, wait and fly
// at it so that they arrive together.
int SkillAnimStep710(int32_t side);
void SkillAnimDrawFront710(int32_t side);

