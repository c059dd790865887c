// Skill animations of the block 756-763: a flying emblem, and notes shot,
// raised from the ground and dropped from above; stars over the target and
// its jumps; the target's throb.
#pragma once

#include <cstdint>

// A large spinning emblem fades in on the actor, flies to the target in 60
// frames and fades out there (its own image, mirrored on side 1).
int SkillAnimStep756(int32_t side);
void SkillAnimDrawFront756(int32_t side);
// After an upright aura grows at the actor, 32 notes shoot at the target in a
// narrow fan, one every five frames, and fade where they strike.
int SkillAnimStep757(int32_t side);
void SkillAnimDrawFront757(int32_t side);
// After a short wait eight notes rise from the ground in a row from the actor
// toward the target.
int SkillAnimStep758(int32_t side);
void SkillAnimDrawFront758(int32_t side);
// Under a darkened screen an upright aura grows at the actor, an orb flies off
// level and four notes fall from above the target's head, swinging.
int SkillAnimStep759(int32_t side);
void SkillAnimDrawFront759(int32_t side);
// A ground aura opens under the target and twelve notes rise there in three
// rows (the middle row in the opposite order).
int SkillAnimStep760(int32_t side);
void SkillAnimDrawFront760(int32_t side);
// Under an orange tint three stars swing above the target; then it jumps
// twice. The stars' draw-front also serves skill 805.
int SkillAnimStep761(int32_t side);
void SkillAnimDrawFront761(int32_t side);
// A ground aura opens under the target, three notes rise there and the
// target's picture throbs. The notes' draw-front also serves 770 and 783.
int SkillAnimStep762(int32_t side);
void SkillAnimDrawFront762(int32_t side);
// Eight notes fall from the top of the screen at fixed columns, swinging.
int SkillAnimStep763(int32_t side);
void SkillAnimDrawFront763(int32_t side);

// 760's draw-back: nothing but the ground aura (mgc6.png cell 14) in blend add.
void SkillAnimDrawBack760(int32_t side);
