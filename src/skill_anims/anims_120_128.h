// Skill animations of ids 120-128, the last of the fire block: burning balls
// circling the target (120), burning grass and rising balls (121), the beast
// summon (122), a three-shot volley from above the actor's head (123), two
// eruptions (124), three fire balls at the target's feet (125), bursting fire
// bubbles (126), three lines of talismans (127) and plain orbs circling the
// target (128).
#pragma once

#include <cstdint>

int SkillAnimStep120(int32_t side);
void SkillAnimDrawBack120(int32_t side);
void SkillAnimDrawFront120(int32_t side);

int SkillAnimStep121(int32_t side);
void SkillAnimDrawFront121(int32_t side);

void SkillAnimDrawFront122(int32_t side);

int SkillAnimStep123(int32_t side);
void SkillAnimDrawFront123(int32_t side);

int SkillAnimStep124(int32_t side);
void SkillAnimDrawFront124(int32_t side);

int SkillAnimStep125(int32_t side);
void SkillAnimDrawFront125(int32_t side);

int SkillAnimStep126(int32_t side);
void SkillAnimDrawFront126(int32_t side);

int SkillAnimStep127(int32_t side);
void SkillAnimDrawFront127(int32_t side);

int SkillAnimStep128(int32_t side);
void SkillAnimDrawBack128(int32_t side);
void SkillAnimDrawFront128(int32_t side);
