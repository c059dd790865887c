#pragma once

#include <cstdint>

#include "framework/constants.h"
#include "skill_anims/kit/work_area.h"

// The sound of the sound waves going out.
constexpr uint8_t kWaveSound = 71;

// The two sound waves in slots 0 and 1, which later skills also send: set-up
// (96 px above and below the actor's centre, at its front), one frame of
// growth of the waves in slots 0..count - 1 (a wave starts again once its
// scale passes 4), and their layer in noise.png (loaded by 764's load
// callback): mirrored, wave 0 is flipped on side 0 and wave 1 on side 1;
// otherwise none is.
void SetUpSoundWaves(int32_t side);
void SoundWaveFrame(int count = 2);
void DrawSoundWaveLayer(int32_t side, int count = 2, bool mirrored = true);
// One call of 60 of the two waves sent twice, the sound (kWaveSound) going again with
// the second pair on call 30; true on the call after, which begins the next
// phase.
bool SoundWavesTwiceFrame();

extern int32_t NoiseImage;

// One count f (from 1) of the wave notes in slots 0..count - 1, which 777's
// notes ride too (SkillAnimGoal the point on the straight line, Vel its step,
// ParamB the count on which each leaves, ParamC 1 once it has struck): each
// note that has left rides its line, swaying 32 px either way (down first on
// side 0), and comes on with tone 83 + i on its count; every note tilts with
// its screen x (pi/8 x sin(-x/64), with `floatTilt` the sine taken of and
// rounded to floats). With `strikes` a note's first touch of the target shows
// it hit, with sound 68 once a call.
void WaveNotesFrame(int32_t side, int count, int32_t f, bool strikes, bool floatTilt);

// pi/8 x the sine of `arg`, the argument and the sine taken as floats.
float SwingOf(double arg);
// The tilt of a note at screen x: up to pi/8 either way as x goes.
float SwingAt(float x);

// A note's swing: its angle follows the sine of phase / 64 (pi / 8 either
// way) and the phase moves on by `speed`. SwingNote swings the note of a slot
// whose phase is SkillAnimParamB and speed SkillAnimParamC.
void SwingByPhase(float& angle, float& phase, float speed);
inline void SwingNote(int slot) { SwingByPhase(SkillAnimAngle[slot], SkillAnimParamB[slot], SkillAnimParamC[slot]); }
// Three swinging notes in slots 0-2 over `centre`: 96 pixels apart along
// `direction`, 96 above the centre and the middle one 112, at level 0 and
// scale 4, upright, the middle one swinging the other way (speed -8, the
// others 8).
void SetUpSwingingTrio(Vec2 centre, double direction);
// One call of the trio coming in: each note swings and, while below 255,
// rises by 8.5.
void SwingTrioIn();
// A falling note: 4 pixels lower a call, its angle following its height.
void FallSwinging(int slot);
