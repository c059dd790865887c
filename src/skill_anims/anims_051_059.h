// Skill animations of the block 51-59: a ring of lights, a flickering aura, a
// sparkle in a band of light, rings climbing the target, parting rings,
// diamond volleys and sweeping beams.
#pragma once

#include <cstdint>

#include "framework/constants.h"

int SkillAnimStep051(int32_t side);
void SkillAnimDrawFront051(int32_t side);
int SkillAnimStep052(int32_t side);
void SkillAnimDrawFront052(int32_t side);
int SkillAnimStep053(int32_t side);
void SkillAnimDrawBack053(int32_t side);
void SkillAnimDrawFront053(int32_t side);
int SkillAnimStep054(int32_t side);
void SkillAnimDrawBack054(int32_t side);
void SkillAnimDrawFront054(int32_t side);
int SkillAnimStep055(int32_t side);
void SkillAnimDrawBack055(int32_t side);
void SkillAnimDrawFront055(int32_t side);
int SkillAnimStep056(int32_t side);
void SkillAnimDrawFront056(int32_t side);
int SkillAnimStep057(int32_t side);
void SkillAnimDrawFront057(int32_t side);
int SkillAnimStep058(int32_t side);
int SkillAnimStep059(int32_t side);
void SkillAnimDrawFront059(int32_t side);

// --- Routines that later skills reuse ------------------------------------------------------
// Skill 58's three lines of three diamonds fanned out from the actor's front
// toward the target, at `scale` (2 for skill 58).
int DiamondFanVolleyStep(int32_t side, double scale);

// The ring of eight lights around the actor (slots 0-7: start frame ParamA,
// cell ParamB). Skill 60 shows its sprites with another sound, adds sound 68
// to the ring's first frame and ramps the screen tint level with it.
struct LightRingVariant {
    uint8_t showSound;
    uint8_t firstFrameSound;  // 0: none
    bool tintsScreen;
};
int RunLightRing(int32_t side, const LightRingVariant& variant);
// Each sprite of the ring if visible in `mode`, its cell of `sheet`, mirrored
// for side 1.
void DrawLightRing(int32_t side, const int32_t* sheet, int mode);

// The sparkle (kiran.png cells 0-2) in `slot`: cell ParamA, cell timer ParamB,
// cell step ParamC, turned back ParamD. Placed at level 0, scale 4.
void StartSparkle(int slot, Vec2 position);
// Cells 0, 1, 2, 1, six frames each; 1 (level then 0) when back at cell 0.
int RunSparkleCycle(int slot);
void DrawSparkleFront(int slot);
// The same sprite with its cell taken from `cells` in place of kiran.png.
void DrawSparkleFront(int slot, const int32_t* cells);

// The trail rings of sixteen points (slots 0-15): points 0, 4, 8 and 12 as
// `image` of kabe.png with its point (28, pivotY) on theirs; `levels` null
// draws them at 255, else at those levels (skipped at 0 or below); in blend
// `mode` (18 add, 17 alpha).
void DrawTrailRings(int image, float pivotY, const float* levels, int mode = 18);
// Points 15..1 take the position and scale of the point before them.
void ShiftTrail();

// A beam from `from` to `to` at `angle`, `halfWidth` each side, as a quad of
// `image` (add at 255 is left to the caller).
void DrawBeamQuad(int image, Vec2 from, Vec2 to, double angle, double halfWidth);
// Each beam k's far end swings to from.y + 256 sin((step x k + 3f) degrees)
// (step 90 unless given) and is aimed at again (slots first..first+count-1:
// start Pos, end Goal, Angle).
void SweepBeams(int first, int count, int f, double degreesPerBeam = 90.0);
