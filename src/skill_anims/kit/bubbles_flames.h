#pragma once

#include <cstdint>
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/work_area.h"

// The eruption, requesting `eruptionSound` as it breaks out (71 for skill 1).
int EruptionStep(int32_t side, uint8_t eruptionSound);
void SkillAnimDrawBack001(int32_t side);

extern int32_t EnkusaImage[9];      // enkusa.png, 1 x 9 cells of 16 x 32 (also drawn by skill 121)
// Five tiles of burning grass in slots first..first + 4, in a row under the
// target from 128 before it (toward the actor) in steps of 64, at y 474:
// tile 0 the row's near end (cells 0-2), tiles 1-3 its middle (3-5), tile 4
// its far end (6-8). A frame cycles each tile's cells every 4 frames within
// its three and ramps its level by `levelStep` (up to 255 or down to 0); the
// layer adds them at their levels, scale 4, mirrored for side 1.
void SetUpGrassRow(int first, int32_t side);
void BurnGrassRow(int first, double levelStep);
void DrawGrassRow(int first, int32_t side);
// Sixteen fire bubbles in slots first..first + 15 around the target's centre,
// started 5 frames apart: they grow by 1/8 a frame, show over their first 8
// frames and burst (sound 68, the target hit) 64 frames after their start.
void SetUpFireBubbles(int first, int32_t side);
void FireBubblesFrame(int first, int32_t side, int counter);
void DrawFireBubbles(int first);

// A puddle: while the slot's level shows, `image` alpha-blended at it onto the
// flat rectangle of half sizes hx x scale and hy x scale about the slot's
// position, corners truncated.
void DrawPuddle(int slot, int image, double hx, double hy);

// Shared with skills 561 and 736: the aura (cell 11 of mgc5.png, or
// `auraImage`) in `form`, then the puddle in slot kPuddleSlot (cell 9 of
// doku.png, or `puddleImage`) while it has a scale and a level.
constexpr int kPuddleSlot = 1;
void DrawAuraAndPuddle(AuraForm form);
void DrawAuraAndPuddle(AuraForm form, int auraImage, int puddleImage);

// Shared with skill 736, on the slots of 561 (0 the drop, 1 the puddle, 2 the
// splash, 3-10 the bubbles, the aura of slot 1000 standing above the target):
// one frame of the drop's course, the first stage that applies: the drop
// forms, falls, splashes (the aura shrinking, the puddle spreading, the
// target's picture turning purple when `tintTarget`), then the bubbles rise.
void DropCourseFrame(int32_t side, bool tintTarget);
// The drop (cell 0 of `cells`), the splash (cells 1-8) while it plays, in the
// blend and sampling left before, then the bubbles added with `bubbleImage`.
void DrawDropSplashBubbles(const int32_t* cells, int bubbleImage);
