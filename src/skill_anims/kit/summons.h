#pragma once

#include <cstdint>

#include "skill_anims/kit/work_area.h"

// The beast summon: the beast over the screen's centre and its glow on the
// ground fade in over a darkened field, hold, and fade out. The step of
// skill 122 and of the skills that summon another beast; its draw-front
// draws cell 0 (the beast) and cell 1 (the glow) of `sheet`.
void DrawBeastSummon(const int32_t* sheet);
int BeastSummonStep(int32_t side);
