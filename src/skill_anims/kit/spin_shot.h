// The triple spinning shot: a charge aura opens in front of the acting doll,
// three spinning shots leave it 10 frames apart and fly straight at the
// target's height, each stops and fades where it strikes, and the strike of
// the third sets off a six-cell burst on the target; then the aura closes.
//
// Members: 664 (uzudan.png cell 12, added) and 809 (uzudan.png cell 6,
// subtracted); both draw the burst from breakshot.png, which 664 loads.
#pragma once

#include <cstdint>

#include "skill_anims/kit/work_area.h"

// The course of both members: their registry rows name it as their step.
int SpinShotStep(int32_t side);
// The aura in `auraImage` (added), the shots in `shotImage` and blend
// `shotMode`, the burst from the six `burstCells` (mirrored on side 1).
void DrawSpinShotFront(int32_t side, int auraImage, int shotImage, int shotMode, const int32_t* burstCells);

// breakshot.png: 6 cells of 64 x 64 in one row.
extern int32_t BreakShotImages[6];
