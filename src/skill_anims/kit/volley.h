// The fanned triple volley: the acting doll throws nine small sprites at the
// target in three volleys of three (phase-2 frames 1, 9 and 17), each volley
// fanned over three directions pi/16 apart around the line from the throwing
// point to the target's centre. A sprite that touches the target's picture
// vanishes and the target takes its hit pose. The run always takes 105
// running calls and answers 0 on the 106th.
//
// Its members differ only in the sprite's cell of fuda.png and its blend mode:
// 524, 566, 623, 680, 741, 782 (blend alpha) and 817 (subtracted). None has a
// draw-back or images of its own.
#pragma once

#include <cstdint>

#include "skill_anims/kit/work_area.h"

// The shared course of every member; the four step callbacks are this.
int VolleyStep(int32_t side);
// Slots 0-8 as sprites of fuda.png `cell`, in blend `mode`.
void DrawVolleyFront(int cell, int mode);

int SkillAnimStep524(int32_t side);  // also 566
int SkillAnimStep623(int32_t side);  // also 680
int SkillAnimStep741(int32_t side);  // also 782
int SkillAnimStep817(int32_t side);
void SkillAnimDrawFront524(int32_t side);
void SkillAnimDrawFront566(int32_t side);
void SkillAnimDrawFront623(int32_t side);
void SkillAnimDrawFront680(int32_t side);
void SkillAnimDrawFront741(int32_t side);
void SkillAnimDrawFront782(int32_t side);
void SkillAnimDrawFront817(int32_t side);
