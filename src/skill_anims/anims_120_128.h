// Skill animations of ids 120-128, the last of the fire block: burning balls
// circling the target (120), burning grass and rising balls (121), the beast
// summon (122), a three-shot volley from above the actor's head (123), two
// eruptions (124), three fire balls at the target's feet (125), bursting fire
// bubbles (126), three lines of talismans (127) and plain orbs circling the
// target (128).
#pragma once

#include <cstdint>

#include "skill_anims/anims_051_059.h"  // DiamondFanVolleyStep, the step of skill 127

extern int32_t SuzakuImage[2];  // suzaku.png, 2 x 1 cells of 118 x 102: the beast, its ground glow

// The beast summon: the beast over the screen's centre and its glow on the
// ground fade in over a darkened field, hold, and fade out. The step of
// skill 122 and of the skills that summon another beast; its draw-front
// draws cell 0 (the beast) and cell 1 (the glow) of `sheet`.
void DrawBeastSummon(const int32_t* sheet);

// The three-shot volley from above the actor's head, each shot's launch
// requesting `launchSound` (75 for skill 123); its draw-front the flat aura
// of `auraImage` and the shots from cells 0-2 of `shotCells`.
int ThreeShotVolleyStep(int32_t side, uint8_t launchSound);
// The same volley with its shots drawn at `angleOffset` from their direction
// (-pi / 2 for skill 123), at `scale` (3), their cells either counted from
// the launch (cell (frames since launch / 2) mod 3 in ParamB) or, with
// `cellCycle`, the usual 4-frame cycle of cells 0-2 (cell ParamB, timer ParamC).
struct ThreeShotValues {
    uint8_t launchSound;
    double angleOffset, scale;
    bool cellCycle;
};
int ThreeShotVolleyStep(int32_t side, const ThreeShotValues& values);
void DrawThreeShotVolley(int auraImage, const int32_t* shotCells);

// The sprite-list layer: elements 0..count - 1, each while its level shows,
// added at it, cell ParamA of `sheet` at its position and scale, angle 0.
void DrawSpriteList(int count, const int32_t* sheet);


int SkillAnimStep120(int32_t side);
void SkillAnimDrawBack120(int32_t side);
void SkillAnimDrawFront120(int32_t side);

int SkillAnimStep121(int32_t side);
void SkillAnimDrawFront121(int32_t side);

int SkillAnimStep122(int32_t side);
void SkillAnimDrawFront122(int32_t side);
void SkillAnimLoad122();
void SkillAnimFree122();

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
