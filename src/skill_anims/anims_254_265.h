// Skill animations of ids 254-265, the middle of the earth block: a rock
// lance volley (254), seven beams of coloured light (255), four rocks that
// circle the target and crash into it (256), rock spikes out of the ground
// (257), a staggered volley of grains under a brown tint (258), three thrown
// stones (259), orbs spiralling up around the target (260), one thrown stone
// (261), big orbs that fall and erupt from the ground (262), a wave of light
// bars along the floor (263), a fan of coloured grains (264) and stones that
// rain on the target and bounce off it (265).
#pragma once

#include <cstdint>

int SkillAnimStep254(int32_t side);
void SkillAnimDrawFront254(int32_t side);
int SkillAnimStep255(int32_t side);
void SkillAnimDrawFront255(int32_t side);
int SkillAnimStep256(int32_t side);
void SkillAnimDrawFront256(int32_t side);
int SkillAnimStep257(int32_t side);
void SkillAnimDrawBack257(int32_t side);
void SkillAnimDrawFront257(int32_t side);
int SkillAnimStep258(int32_t side);
void SkillAnimDrawBack258(int32_t side);
void SkillAnimDrawFront258(int32_t side);
int SkillAnimStep259(int32_t side);
void SkillAnimDrawFront259(int32_t side);
int SkillAnimStep260(int32_t side);
void SkillAnimDrawBack260(int32_t side);
void SkillAnimDrawFront260(int32_t side);
// The single stone of skill 261 is the master of a draw layer: the upright
// aura of `auraImage` added at 255, then the stone of slot 0, if visible, in
// blend `mode` at its level, `image` at its position, scale and angle,
// mirrored for side 1.
int SkillAnimStep261(int32_t side);
void SkillAnimDrawFront261(int32_t side);
int SkillAnimStep262(int32_t side);
void SkillAnimDrawFront262(int32_t side);
int SkillAnimStep263(int32_t side);
void SkillAnimDrawFront263(int32_t side);
int SkillAnimStep264(int32_t side);
void SkillAnimDrawFront264(int32_t side);
int SkillAnimStep265(int32_t side);
void SkillAnimDrawFront265(int32_t side);
