// Skill animations of ids 166-180, water and mud: a geyser that hurls the
// target (166), lobbed drops (167), a burst at the actor's feet (168), a rain
// of beams (169), curtains of rain (170), waves rolling away (171), a rising
// double spiral of spheres (172), a pool with a cracking floor (173), a beast
// over a darkened screen (174), three shots from above the head (175), three
// blades (176), bubbles (177), bouncing mud balls (178), three lines of
// talismans (179) and a field of mud splashes (180). Several are templates that later skills
// play with other values.
#pragma once

#include <cstdint>

// Bilinear sampling, blend alpha at 255, nothing drawn.
void DrawEmptyLayer(int32_t side);

int SkillAnimStep166(int32_t side);
void SkillAnimDrawBack166(int32_t side);
void SkillAnimDrawFront166(int32_t side);

int SkillAnimStep167(int32_t side);
void SkillAnimDrawFront167(int32_t side);

int SkillAnimStep168(int32_t side);
void SkillAnimDrawFront168(int32_t side);

int SkillAnimStep169(int32_t side);
void SkillAnimDrawFront169(int32_t side);

int SkillAnimStep170(int32_t side);
void SkillAnimDrawBack170(int32_t side);
void SkillAnimDrawFront170(int32_t side);

int SkillAnimStep171(int32_t side);
void SkillAnimDrawBack171(int32_t side);

int SkillAnimStep172(int32_t side);
void SkillAnimDrawBack172(int32_t side);
void SkillAnimDrawFront172(int32_t side);

int SkillAnimStep173(int32_t side);
void SkillAnimDrawBack173(int32_t side);

void SkillAnimDrawFront174(int32_t side);

int SkillAnimStep175(int32_t side);
void SkillAnimDrawFront175(int32_t side);

int SkillAnimStep176(int32_t side);
void SkillAnimDrawFront176(int32_t side);

int SkillAnimStep177(int32_t side);
void SkillAnimDrawFront177(int32_t side);

void SkillAnimDrawFront178(int32_t side);

void SkillAnimDrawFront179(int32_t side);

int SkillAnimStep180(int32_t side);
void SkillAnimDrawFront180(int32_t side);
