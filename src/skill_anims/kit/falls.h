#pragma once

#include <cstdint>

#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"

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

// The falling column: while the level of slot `first` shows, `count` copies
// of one whole image from slot `first` on, alpha-blended at that level at
// their positions truncated, all at the scale of slot `first`, angle 0.
void DrawFallingColumn(int image, int first, int count);
// The ice block of a slot (ParamA its age, ParamB its crack): at the
// target's centre, unseen; one frame of its growth, cracking and melting
// (answers 1 when its level has run out); its cells of touketu.png.
void IceBlockSetUp(int32_t side, int slot);
int IceBlockFrame(int32_t side, int slot);
void DrawIceBlock(int slot);

// The course of 571's column, shared with skills 816 and 818: the set-up
// first fills SkillAnimParamA of slots 0..unreadRandoms - 1 with random
// values (0-30) that nothing reads and requests `secondSound` (0: none) after
// the column's own sound; the rest is 571's step.
int FallingColumnStep(int32_t side, int unreadRandoms, uint8_t secondSound);

// The ground bounce: an element below the ground line is put on it and its
// vertical speed turned up at 0.8 of itself.
void GroundBounce(int slot);
// The mud balls' layer: the upright aura of `auraImage`, then each ball still
// flying or bursting, alpha-blended, cell (its cell) of `cells`.
void DrawMudBalls(int auraImage, const int32_t* cells);

void DrawAt(int slot, int mode, int image, double angle, int flip = 0);

// One frame of the rain of stones 0..count - 1 (ParamA launch frame, ParamB
// hit the target, ParamC bounced off the floor) for `rainFrames` frames: each
// shows on its launch frame (sound 113 once a call) and falls faster by 1 a
// frame; its first touch of the target plays sound 68 and sets the hit pose,
// and it rebounds from the floor (speed -12). With `bounceOffTarget` it also
// rebounds from the target and is pushed away from its centre line there,
// otherwise it flies on and is pushed away when it meets the floor.
void StoneRainFrame(int32_t side, int count, int rainFrames, bool bounceOffTarget);

// The iron ball dropped on the target (slot 100) after `pieces` metal pieces
// (slots 0..pieces - 1, at most 16) fall and scatter; the ball starts
// falling on drop frame `ballLaunch`, and the actor's red tint rises by
// `tintRise` a charge frame up to 128 (0: it stays at 0). Once the landed
// ball has faded the drop ends and the next call is the closing's first
// frame; after a drop that runs out its 239 frames, the call that finds them
// done also does the first closing frame when `endFrameAtOnce` (else it only
// ends the drop).
int IronBallDropStep(int32_t side, int pieces, int ballLaunch, double tintRise, bool endFrameAtOnce);

// The twelve pictures of the column in blend `mode` at `level`, each centred
// on whole pixels at the column's common scale.
void DrawFallingColumn(int mode, int level);

extern int32_t SannruiImage;

// The tiles of a column in slots first..first + count - 1 move down by the
// first tile's SkillAnimVel y (up when it is negative).
void MoveColumnTiles(int first, int count);
