// Skill animations of ids 266-278, the end of the earth block: orbs circling
// the target (266), traps dropped beside it (267), a band of sand sweeping the
// screen (268), lobbed mud balls (269), stones raining on the target (270,
// 272), fans of earth orbs (271), a diamond volley of talismans (273), a
// double spiral around the actor (274), an earth beast (275), eruptions under
// a quaking field (276), two golden lights over the screen (277) and a ball of
// earth thrown from above the actor's head (278).
#pragma once

#include <cstdint>

int SkillAnimStep266(int32_t side);
void SkillAnimDrawFront266(int32_t side);

int SkillAnimStep267(int32_t side);
void SkillAnimDrawBack267(int32_t side);
void SkillAnimDrawFront267(int32_t side);

// The sand band moves and is drawn as the wind band (SetUpWindBand,
// MoveWindBand, DrawWindBand).
int SkillAnimStep268(int32_t side);
void SkillAnimDrawBack268(int32_t side);

int SkillAnimStep269(int32_t side);
void SkillAnimDrawFront269(int32_t side);

// Six stones rain on the target for `rainFrames` frames and bounce once off
// the floor, away from the target's centre; each with a random picture
// (ParamD, 0-4) when `pictures`.
int SkillAnimStep270(int32_t side);
void SkillAnimDrawFront270(int32_t side);

int SkillAnimStep271(int32_t side);
void SkillAnimDrawFront271(int32_t side);

int SkillAnimStep272(int32_t side);
void SkillAnimDrawFront272(int32_t side);

void SkillAnimDrawFront273(int32_t side);

int SkillAnimStep274(int32_t side);
void SkillAnimDrawBack274(int32_t side);
void SkillAnimDrawFront274(int32_t side);

void SkillAnimDrawFront275(int32_t side);

int SkillAnimStep276(int32_t side);
void SkillAnimDrawBack276(int32_t side);
void SkillAnimDrawFront276(int32_t side);

void SkillAnimDrawBack277(int32_t side);
void SkillAnimDrawFront277(int32_t side);

int SkillAnimStep278(int32_t side);
void SkillAnimDrawBack278(int32_t side);
void SkillAnimDrawFront278(int32_t side);
