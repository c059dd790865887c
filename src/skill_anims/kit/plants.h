#pragma once

#include <cstdint>

#include "skill_anims/kit/work_area.h"

// Seeds that burst out of the target and fly back: the step of skills 207
// and 409.
int SeedBurstStep(int32_t side);
// Skill 207's layer in the colour of `cell`: the upright aura (mgc6.png), the
// pod (oodama.png) of slot 0 and the seeds (tyuudama.png) of slots 1-5.
void DrawPodAndSeeds(int cell);
// The swirl of skill 209's nine petals (slots 0-8: base point Goal, orbit
// angle ParamA, layer flag ParamB (1 front), launch frame ParamC, cell
// ParamD, cell timer ParamE) on the ellipse 256 x 64 about a base that rises
// from (480, 426) by 4 a frame: the set-up, and one swirl frame numbered c.
void PetalSwirlSetUp(int32_t side);
void PetalSwirlFrame(int32_t side, int c);
// The petals of the layer `front` (0 back, 1 front) in blend `mode` at their
// levels: cell firstCell + their cell of hanabira.png, angle 0.
void DrawSwirlPetals(float front, int elements, int mode, int firstCell);

double SizeOf(const Battler& b);
// An orbit angle kept within -pi..pi.
void WrapOrbitAngle(float& angle);
// A cell timer counting frames: the cell advances every 4 frames through
// `count` cells and starts over; answers 1 when it wrapped to cell 0.
int CycleCell(float& timer, float& cell, int count);
// Spiral elements around a rising base point: position = base + (rx cos w,
// ry sin w); the layer flag (ParamB: 1 front, 0 back) follows the sign of w.
void PlaceOnEllipse(int slot, Vec2 base, double rx, double ry, float angle);
void SetLayerFlag(float& flag, float angle);

// The storm of leaves: sixteen leaves fly through the target from behind the
// actor under the green tint (slots 0-15: cell ParamA, cell timer ParamB,
// hit ParamC, launch frame ParamD, first cell ParamE). With `randomCells`
// each leaf takes cells 0-2 or 6-8 at random (else 3-5); `actorActs` sets
// the actor acting at the set-up.
int LeafStormStep(int32_t side, bool randomCells, bool actorActs);
// Each leaf while its level shows, alpha-blended at it: its cell of
// hanabira.png at its position, scale and angle (a whole draw callback).
void DrawLeafStorm();
// The forest's draw: slot 0 while its level shows, added at it, `image`
// turned about its point (pivotX, 150) at the slot's scale.
void DrawForestBack(int image, float pivotX);
// Sparks that ripen into pods around the target: the step of skills 214 and
// 453.
int RipeningPodsStep(int32_t side);
// Its layers: the ring on the target added at 255 in `image`, and the pods
// and their sparks added at their levels in `image`.
void DrawPodRing(int image);
void DrawPodsAndSparks(int image);
// Skill 219's three objects falling beside the target, drawn at `scale` and
// `angle`, and the ring that blooms under it; the ring's last fade ends below
// level 0, or at 0 already with `endAtZero`.
int FallingSeedsStep(int32_t side, double scale, double angle, bool endAtZero);

// The level while below `top`: += step, held at `top`.
void RaiseTo(float& level, double step, double top);

// Skill 230's three seeds thrown in arcs that bounce on the ground; with
// `bounceOffTarget` a seed that hits the target keeps its level and bounces
// off it (vertical speed -0.8 times itself, horizontal halved) instead of
// vanishing.
int BouncingSeedStep(int32_t side, bool bounceOffTarget);
