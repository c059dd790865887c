// Skill animations of ids 30-41: smaller ground shock waves (30, 31), a
// stream of orbs (32), fans of orbs and scales (33, 36), a spinning triangle
// (34), orbs turning into aimed shots (35), pillars of light that rise around
// the actor and then strike the target (37, 38), three aimed scales (39), a
// shaking red flash (40) and a burst at the actor's feet (41).
#pragma once

#include <cstdint>

#include "platform/draw.h"

extern int32_t TriEffectImage;  // trieffect.png

// The hit-and-fade volley of `count` projectiles from slot 0 (ParamA launch
// frame, ParamB hit), ending in the fade once the counter reaches `timeOut`;
// each launch requests `launchSound`. With `hitLaunchesNext` the first hit of
// a projectile sends the next one off at once when it is still waiting.
// From its launch on a projectile turns by `turn` a frame.
void HitAndFadeVolley(int32_t side, int count, int timeOut, uint8_t launchSound = 71, bool hitLaunchesNext = false,
                      double turn = 0.0);
// The step of the hit-and-fade volley templates: the set-up (`setUp`, then
// the charge aura at the actor's front), the standard charge, the volley and
// the standard fade, which ends with the `count` levels at 0.
int HitAndFadeVolleyStep(int32_t side, void (*setUp)(int32_t), int count, int timeOut, uint8_t launchSound = 71,
                         bool hitLaunchesNext = false, double turn = 0.0);
// Skill 36's set-up: `waves` fans of three shots from the actor's front,
// 10 frames apart, at 24 a frame, turned across their aim.
void ScaleFanWavesSetUp(int32_t side, int waves);
// Skill 39's set-up: three shots from the actor's front toward the target,
// spread at random by up to 3 x size(target) degrees, at `speed`, launched
// 10 frames apart, turned across their aim (or at angle 0).
void AimedShotsSetUp(int32_t side, double speed, bool turnedAcross);
// Skill 32's set-up: `count` shots from the actor's front toward the target,
// spread at random by up to 2.5 x size(target) degrees, at `speed`, scale
// `scale` (0: 1 + GetRandom(10)), launched `launchStep` frames apart, with a
// random colour cell (ParamC) when asked.
void OrbStreamSetUp(int32_t side, int count, double speed, double scale, int launchStep, bool colourCells);
// The upright aura and `count` shots added (or in blend `mode`) at their
// levels: cell ParamC of `images` each, or images[0] for all; at their angles
// or at 0.
void DrawAuraAndShots(int auraImage, int count, const int32_t* images, bool perSlotCell, bool withAngle,
                      int mode = kBlendAdd);

// The burst at the actor's feet, read by its draw layers: position
// SkillAnimPos[0], scale SkillAnimScale[0], level SkillAnimAlpha[0], counter
// SkillAnimParamB[0]. Cells firstCell..firstCell + 2 of bale.png.
void DrawFeetBurst(int firstCell);
// The same burst as a whole draw callback.
void DrawFootBurst(int firstCell);
// The burst's own phase: 12 frames at 255 (sound 88 in the first), then the
// fall by 24 a frame; 1 in the call whose counter passes 36.
int RunFootBurst();
// The burst's closing phase with the ground aura; 1 when the aura is gone
// (burst counter, level and radius then 0).
int CloseFootBurst(int32_t side);
// The back pillars (0 and 2) of the first wave over a ground aura of `aura`.
void DrawPillarsBack(int aura);

// The burst at the actor's feet over a ground aura: set-up, a 16-frame charge
// (whose first frame runs in the set-up call when `setUpRunsCharge`), the
// burst and the closing. The step of skill 41.
int FootBurstStep(int32_t side, bool setUpRunsCharge);

int SkillAnimStep030(int32_t side);
void SkillAnimDrawFront030(int32_t side);
void SkillAnimDrawFront031(int32_t side);
int SkillAnimStep032(int32_t side);
void SkillAnimDrawFront032(int32_t side);
// Skill 33's set-up: `groups` fans of four orbs (slots 4g + j) from the
// actor's front, launched 10 frames apart, at `speed` (3 and 46 for skill 33).
void OrbFanGroupsSetUp(int32_t side, int groups, double speed);
int SkillAnimStep033(int32_t side);
void SkillAnimDrawFront033(int32_t side);
// The spinning shot of skill 34 (slot 0): it appears at the actor's centre,
// its level rising by `levelStep` in the first 30 calls and turning by
// 0.04 pi x d in the first `spinFrames`; the call numbered `launchFrame`
// requests `launchSound`, sets the actor acting and starts the 60-frame
// flight to the target's centre; then the fade by 4 a frame after 30 calls.
struct SpinFlightValues {
    int spinFrames, launchFrame;
    double levelStep;
    uint8_t launchSound;
};
int SpinFlightStep(int32_t side, const SpinFlightValues& values);
int SkillAnimStep034(int32_t side);
void SkillAnimDrawFront034(int32_t side);
// Skill 34's layer with another image: slot 0, if visible, added at its
// position, scale and angle, mirrored for side 1.
void DrawSpinningSprite(int32_t side, int image);
void SkillAnimLoad034();
void SkillAnimFree034();
int SkillAnimStep035(int32_t side);
void SkillAnimDrawFront035(int32_t side);
int SkillAnimStep036(int32_t side);
void SkillAnimDrawFront036(int32_t side);
int SkillAnimStep037(int32_t side);
int SkillAnimStep038(int32_t side);
void SkillAnimDrawBack037(int32_t side);
void SkillAnimDrawFront037(int32_t side);
int SkillAnimStep039(int32_t side);
void SkillAnimDrawFront039(int32_t side);
int SkillAnimStep040(int32_t side);
int SkillAnimStep041(int32_t side);
void SkillAnimDrawBack041(int32_t side);
void SkillAnimDrawFront041(int32_t side);
