#pragma once

#include <cstdint>

#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"

// The burst at the actor's feet as a whole draw callback: position
// SkillAnimPos[0], scale SkillAnimScale[0], level SkillAnimAlpha[0], counter
// SkillAnimParamB[0]; cells firstCell..firstCell + 2 of bale.png.
void DrawFootBurst(int firstCell);
// The burst's own phase: 12 frames at 255 (sound 88 in the first), then the
// fall by 24 a frame; 1 in the call whose counter passes 36.
int RunFootBurst();
// The burst's closing phase with the ground aura; 1 when the aura is gone
// (burst counter, level and radius then 0).
int CloseFootBurst(int32_t side);
// The burst's set-up: at the ground line 8 x size above the actor's feet,
// scale size, level and counter 0, the ground aura started below the actor.
void SetUpFootBurst(int32_t side);
// The back pillars (0 and 2) of the first wave over a ground aura of `aura`.
void DrawPillarsBack(int aura);
// The burst at the actor's feet over a ground aura: set-up, a 16-frame charge
// (whose first frame runs in the set-up call when `setUpRunsCharge`), the
// burst and the closing. The step of skill 41.
int FootBurstStep(int32_t side, bool setUpRunsCharge);

void DrawPillar(int i);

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

// The blooming ring's layer: the ground aura of `image` added at the ring's level.
void DrawGroundRingBack(int image);

// The hanging lights: the light of `slot`, if visible, in blend `mode` at its
// level, hung by its top centre (135, 0) at its position and scale.
void DrawHangingLight(int slot, int mode, int image);
// Two lights hung over the screen: the step of skills 277 and 469, with the
// back light in slot kBackLightSlot and the front light in kFrontLightSlot.
int HangingLightsStep(int32_t side);
constexpr int kBackLightSlot = 1001;
constexpr int kFrontLightSlot = 1002;

// Frame c of those three rings on a doll of size class `size`: ring i shows
// (level 255) when c equals starts[i]; while shown it shrinks by size / 30 a
// frame and, once at half the size or below, loses 12 of level a frame. The
// level (SkillAnimAlpha) is not held at 0: it stops at its first value below
// 0, and the layer no longer draws the ring. Also the rings of skill 815.
void ShrinkingRingsFrame(int c, double size, const float* starts);

// --- The column of light over the field ----------------------------------------------
// Slot 0: the column at (480, 0), its width factor in SkillAnimScale[0] and
// level in SkillAnimAlpha[0]; the screen darkening in SkillAnimAlpha[1001],
// the white flash in SkillAnimAlpha[1002].
// The step of skills 380 and 455.
int LightColumnStep(int32_t side);
// The same with cells 0 (the column) and 3 (its pool) of another spotlight
// sheet of 4 cells.
void DrawLightColumnFront(const int32_t* spotlightCells);

// The course of those emblems, shared with skills 734 and 735: the actor
// acting, the picture of slot 0 at (480, y) at scale 4 fades in by 15.9375 a
// frame (with the screen tint level when `darken`), `sound` at full level,
// 90 frames each calling `frame` after the counter's increment, then a fade
// out by 15 a frame and the actor back to normal.
using EmblemFrame = void (*)(int32_t side);
int EmblemStep(int32_t side, float y, uint8_t sound, bool darken, EmblemFrame frame);

// The ground aura under the target, which later skills also open: one call of
// its charge (4 x the target's size a frame up to 48 x its size, the actor
// acting from the first frame; on the 16th the next phase begins and the
// answer is true), and one call of its closing (turning, and shrinking by 4 x
// the target's size; at radius 0 the steps are over, phase 4).
bool GroundAuraCharge(int32_t side);
void CloseGroundAura(int32_t side);

// The three rings of light in slots 50-52 (ParamB the count on which each
// lights), which later skills also burst: one frame at the count f, a ring
// lighting at level 255 on its count (with `startSound` unless 0), growing by
// `growth` a call while lit and, from `fadeFrom` on, losing 12 a call. A
// spent ring rests at level 0 (it neither grows nor draws). Their layer adds
// `image` at their levels and scales.
constexpr int kLightRingSlot = 50;
constexpr int kLightRingCount = 3;
// The rings set up at `at`, unlit and unscaled, ring j lighting on the count
// firstCount + 10j; and every ring put out (level 0).
void SetUpLightRings(Vec2 at, int firstCount);
void PutOutLightRings();
void LightRingsFrame(int32_t f, double growth, double fadeFrom, uint8_t startSound);
void DrawLightRings(int32_t image);
