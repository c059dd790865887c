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

// The course of every member: their registry rows name it as their step.
int VolleyStep(int32_t side);
// Slots 0-8 as sprites of fuda.png `cell`, in blend `mode`.
void DrawVolleyFront(int cell, int mode);
