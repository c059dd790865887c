#pragma once

#include <cstdint>

#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"

// The lance volley: the impact flash turned along the lances' flight (or
// upright) and the impact's sound (142 for skill 26). The impact sound is
// held back in a call that requested a launch sound, unless it has a guard
// of its own (`impactOwnGuard`).
int LanceVolleyStep(int32_t side, bool flashAlongFlight, uint8_t impactSound, bool impactOwnGuard = false);
// Its draw-front: the upright aura, the flash (cells 0-3, mirrored for side 1
// when asked) and the three lances (added, or in blend `lanceMode`).
void DrawLanceVolley(int32_t side, int auraImage, const int32_t* flashCells, int lanceImage, bool mirrorFlash,
                     int lanceMode = kBlendAdd);
// The blade volley of skill 28 and the skills that throw blades the same way:
// `count` blades (slots 0..count - 1) from the actor's front at the target's
// height + dy[i], 46 pixels a frame, scale 4, at `angle` x d, launched at
// their launch frames with `launchSound`; from its launch on a blade turns by
// `turn` x d a frame. A hit blade fades by 16 a frame (and keeps flying when
// `moveAfterHit`); with `hitReleasesNext` a hit launches the next blade at
// once. The charge aura stands where the blades start.
struct BladeVolleyValues {
    int count;
    const double* dy;
    const int* launch;
    double angle, turn;
    uint8_t launchSound;
    bool hitReleasesNext, moveAfterHit;
    // The fade leaves the blades' levels as they are (else it clears them).
    bool keepLevels = false;
    // Pixels a frame, and the volley's frames at most.
    double speed = 46.0;
    int frames = 90;
    // The sound of a hit.
    uint8_t hitSound = 68;
    // A hit blade fades by 16 a frame (else it keeps its level).
    bool fadeHit = true;
};
void BladeVolleySetUp(int32_t side, const BladeVolleyValues& values);
// Phase 2, the volley (to phase 3 after `frames`, or early once no blade is
// shown), and phase 3, the standard fade.
void BladeVolley(int32_t side, const BladeVolleyValues& values);
void BladeVolleyFade(int32_t side, const BladeVolleyValues& values);
// The whole step: set-up, the standard charge, the volley and the fade.
int BladeVolleyStep(int32_t side, const BladeVolleyValues& values);
// Each shown shot of slots 0..count - 1 that touches the target goes out:
// sound 68 (once a call through `hit`) and the target's hit pose. Answers
// whether any of them still has a level.
bool PutOutStruckShots(int32_t side, int count, OncePerCallSound& hit);
// Frame c of shots 0..count - 1 (ParamA their launch frame) that go out as
// they strike: the charge aura turns, every launched shot moves and shows at
// full level on its launch frame (`launchSound`, once a call), then the
// struck ones go out (PutOutStruckShots, whose answer this is).
bool LaunchThenStrikeFrame(int32_t side, int c, int count, uint8_t launchSound);
// Three projectiles from above the actor's head at `scale`, 9 frames apart,
// under a ground aura (skill 29 at scale 4), each launch requesting
// `launchSound`. `eachFrame`, when given, runs after every flight frame with
// its number (skill 418 turns its sparks' cells there).
int OverheadShotsStep(int32_t side, double scale, uint8_t launchSound = 71, void (*eachFrame)(int frame) = nullptr);
// Skill 29's layer: the flat aura of `auraImage` and the three shots of slots
// 0-2 added at their levels, `shotImage` at their position, scale and angle.
void DrawFlatAuraShots(int auraImage, int shotImage);

// In front of the actor at the body radius: (centre.x + 32 x size x d, y).
float FrontX(int32_t side, double extra = 0.0);
void DrawSlotAsIs(int slot, int mode, int image);

// The step of the hit-and-fade volley templates: the set-up (`setUp`, then
// the charge aura at the actor's front), the standard charge, the volley and
// the standard fade, which ends with the `count` levels at 0. The volley of
// `count` projectiles from slot 0 (ParamA launch frame, ParamB hit) gives way
// to the fade once the counter reaches `timeOut`; each launch requests
// `launchSound`. Every projectile moves and launches before any is tested.
// With `hitLaunchesNext` the first hit of a projectile sends the next one off
// at once when it is still waiting: launched, moved and heard (after the
// hit) in that same frame. From its launch on a projectile turns by `turn` a
// frame.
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
// Skill 33's set-up: `groups` fans of four orbs (slots 4g + j) from the
// actor's front, launched 10 frames apart, at `speed` (3 and 46 for skill 33).
void OrbFanGroupsSetUp(int32_t side, int groups, double speed);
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
// Skill 34's layer with another image: slot 0, if visible, added at its
// position, scale and angle, mirrored for side 1.
void DrawSpinningSprite(int32_t side, int image);


// --- Routines that later skills reuse ------------------------------------------------------
// Skill 58's three lines of three diamonds fanned out from the actor's front
// toward the target, at `scale` (2 for skill 58).
int DiamondFanVolleyStep(int32_t side, double scale);

// The muzzle in front of the actor and the aim from it at the target.
Vec2 Muzzle(int32_t side);
enum class DiamondLines { Fan, Rows };
int DiamondVolley(int32_t side, DiamondLines lines, double scale);

// The three-shot volley from above the actor's head (skill 123): the shots
// drawn across their direction at scale 3, each shot's launch requesting
// `launchSound` (75 for skill 123), its cell counted from its launch (cell
// (frames since launch / 2) mod 3 in ParamB); its draw-front the flat aura of
// `auraImage` and the shots from cells 0-2 of `shotCells`.
int ThreeShotVolleyStep(int32_t side, uint8_t launchSound);
void DrawThreeShotVolley(int auraImage, const int32_t* shotCells);

// The volley of shots from the actor's front: its speed, the frames between
// launches, the frame at which the volley gives way to the fade, whether it
// ends early once no shot is visible, and the launch sound. Each shot is
// tested as soon as it has moved, before the next one moves.
struct FrontVolleyValues {
    double speed;
    int launchSpacing;
    int limit;
    bool endWhenNoneVisible;
    uint8_t launchSound;
};
int FrontVolleyStep(int32_t side, const FrontVolleyValues& values);

// Its layer: the charge sprite (cell firstChargeCell + its cell index of
// toukokyokushi_1.png) and the shot (`shotImage` about its pivot, mirrored
// for side 1), each added at its level.
void DrawChargedShot(int32_t side, int firstChargeCell, int shotImage);

// The slot, when its level truncates above 0, in blend `mode` at that level.
void DrawSlot(int slot, int mode, int image, double angle, int flip = 0);

// The upright aura added at 255, then the same mirrored elements.
void DrawMirroredVolley(int32_t side, int auraImage, int count, int image);

void DrawMirroredElements(int32_t side, int count, int image);
