// Skill animations of the block 521-527 (skill 524 is a member of the fanned
// triple volley).
#pragma once

#include <cstdint>

// Eight shadows rise one after another from the ground line between the two
// dolls, the last under the target, while the target's picture darkens.
int SkillAnimStep521(int32_t side);
void SkillAnimDrawFront521(int32_t side);
// Four spinning crescents fly from in front of the actor at the target, one
// straight, three with a random spread.
int SkillAnimStep522(int32_t side);
void SkillAnimDrawFront522(int32_t side);
// After a charge-up aura, two volleys of four balls fan out at the target;
// each ball stops and fades where it hits, and each hit darkens the target.
int SkillAnimStep523(int32_t side);
void SkillAnimDrawFront523(int32_t side);
// The screen darkens, then the actor's half of the screen is covered in black
// and the target's half gets a black background behind the dolls.
int SkillAnimStep525(int32_t side);
void SkillAnimDrawBack525(int32_t side);
void SkillAnimDrawFront525(int32_t side);
// Under a half darkening four light orbs fade in around the actor and fly at
// the target, all arriving together (draw-back: DrawScreenDarken).
int SkillAnimStep526(int32_t side);
void SkillAnimDrawFront526(int32_t side);
// A shadow fades in on the ground under the target and shrinks away while the
// target's picture turns black and back.
int SkillAnimStep527(int32_t side);
void SkillAnimDrawBack527(int32_t side);
// 524: the fanned triple volley (kit/fanned_volley.h) in its own cell.
void SkillAnimDrawFront524(int32_t side);
