// Skill animations of ids 20-29: drifting balls (20), a charged beam with
// escort shots (21), four orbs (22), a ground shock wave (23), a beam gathered
// from light streaks (24), two marks and two dashed streaks (25), the lance
// volley (26), a red lunge (27), twin blades (28) and scales thrown from
// above the head (29). Several are templates that later skills use with
// other values.
#pragma once

#include <cstdint>

#include "platform/draw.h"

extern int32_t GatotsuImage[4];  // gatotsu.png, 4 x 1 cells of 37 x 36

// The ground shock wave: where it starts (490 - yPerSize x size), its speed,
// its scale per size class, the second sound of its first frame (0: none) and
// the frame in which it strikes the target.
struct ShockWaveValues {
    double yPerSize, speed, scalePerSize;
    uint8_t secondSound;
    int strikeFrame;
};
int ShockWaveStep(int32_t side, const ShockWaveValues& values);
// Its pieces: the wave placed at level 0 in slot 0, and one frame of its run
// (counter f from 1: moved, its cell toggled, shown with the sounds in frame
// 1, the target struck in the strike frame).
void ShockWaveSetUp(int32_t side, const ShockWaveValues& values);
void ShockWaveRunFrame(int32_t side, int f, const ShockWaveValues& values);
// The wave of slot 0, cells[toggle] of its sheet, mirrored for side 1.
void DrawShockWave(int32_t side, const int32_t* cells);

int SkillAnimStep020(int32_t side);
void SkillAnimDrawBack020(int32_t side);
void SkillAnimDrawFront020(int32_t side);
int SkillAnimStep021(int32_t side);
void SkillAnimDrawFront021(int32_t side);
int SkillAnimStep022(int32_t side);
void SkillAnimDrawFront022(int32_t side);
int SkillAnimStep023(int32_t side);
void SkillAnimDrawFront023(int32_t side);
int SkillAnimStep024(int32_t side);
void SkillAnimDrawFront024(int32_t side);
int SkillAnimStep025(int32_t side);
void SkillAnimDrawFront025(int32_t side);
// The lance volley: the impact flash turned along the lances' flight (or
// upright) and the impact's sound (142 for skill 26). The impact sound is
// held back in a call that requested a launch sound, unless it has a guard
// of its own (`impactOwnGuard`).
int LanceVolleyStep(int32_t side, bool flashAlongFlight, uint8_t impactSound, bool impactOwnGuard = false);
// Its draw-front: the upright aura, the flash (cells 0-3, mirrored for side 1
// when asked) and the three lances (added, or in blend `lanceMode`).
void DrawLanceVolley(int32_t side, int auraImage, const int32_t* flashCells, int lanceImage, bool mirrorFlash,
                     int lanceMode = kBlendAdd);
// The blade volley of skill 28: `count` blades from the actor's front at the
// target's height + dy[i], launched 10 frames apart (set-up), then the volley
// (in phase `phaseOfVolley`) and the standard fade. A hit blade stops and
// fades; with `hitReleasesNext` its hit launches the next blade at once; with
// `clearLevels` the fade's end sets the blades' levels to 0.
int SkillAnimStep026(int32_t side);
void SkillAnimDrawFront026(int32_t side);
void SkillAnimLoad026();
void SkillAnimFree026();
int SkillAnimStep027(int32_t side);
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
// Phases 2 (the volley) and 3 (the standard fade); 0 past them.
int BladeVolleyPhases(int32_t side, const BladeVolleyValues& values);
// The whole step: set-up, the standard charge, the volley and the fade.
int BladeVolleyStep(int32_t side, const BladeVolleyValues& values);
int SkillAnimStep028(int32_t side);
void SkillAnimDrawFront028(int32_t side);
// Three projectiles from above the actor's head at `scale`, 9 frames apart,
// under a ground aura (skill 29 at scale 4).
int OverheadShotsStep(int32_t side, double scale);
int SkillAnimStep029(int32_t side);
void SkillAnimDrawFront029(int32_t side);
// Skill 29's layer: the flat aura of `auraImage` and the three shots of slots
// 0-2 added at their levels, `shotImage` at their position, scale and angle.
void DrawFlatAuraShots(int auraImage, int shotImage);
