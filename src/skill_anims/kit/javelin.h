// The javelin course: a charge aura grows in front of the acting doll, three
// javelins leave it 10 frames apart and fly straight across the field at 46
// pixels a frame (64 above the target's centre, 64 below, the last through
// it); the last one's first hit plays a four-cell impact on the target; then
// the aura shrinks away.
//
// Members: 553 (yadan.png cell 11, aura mgc6.png cell 11, impact dokuya.png,
// sound 45 on the last hit) and 603 (yari.png cell 10, mgc6.png cell 10,
// shadowjavelin.png, sound 47).
#pragma once

#include <cstdint>

#include "skill_anims/kit/work_area.h"

// The shared course; `lastHitSound` is requested when the last javelin hits.
int JavelinStep(int32_t side, uint8_t lastHitSound);
// The aura in `auraImage`, the impact from the four `impactCells` (mirrored
// on side 1), the javelins in `javelinImage`.
void DrawJavelinFront(int32_t side, int auraImage, const int32_t* impactCells, int javelinImage);

// dokuya.png: 4 cells of 24 x 29 in one row; shadowjavelin.png: 4 of 44 x 40.
extern int32_t DokuyaImages[4];
extern int32_t ShadowJavelinImages[4];
