#pragma once

#include <cstdint>

#include "skill_anims/kit/work_area.h"

// The gathered beam that skills 17, 19, 21 and 24 share: rays in slots 0-15
// (goal the muzzle point, ParamA thickness, ParamB 0 growing / 1 drawn back),
// the muzzle ball in slot 20 (ParamA pulse, ParamB pulse rising) and the beam
// head in slot 21 (ParamA hit).
constexpr int kBeamMuzzleSlot = 20, kBeamHeadSlot = 21;
// Ray k runs once `count` exceeds 2k + 1: it grows by 0.2 to 2, then stands
// at its goal and shrinks by 0.2 to 0.
void RunRays(int count);
// The head shows and moves; its first touch of the target sets the target's
// pose to 2.
void FireBeamHead(int32_t side);
// The muzzle's scale += step, held at `top`; answers 1 (and holds it at 0)
// when it would fall below 0.
int ScaleMuzzle(double step, double top);
// The recoil while the beam fires: the actor's picture moves back by its size
// class a frame, to 5 size classes at most, and the muzzle (32 x size + 64
// in front of it) and the aura (32 x size) follow its centre in x.
void RecoilBehindMuzzle(int32_t side);
// The way back: forward by its size class a frame up to its place.
void ComeBackFromRecoil(int32_t side);
// Added at 255: the muzzle ball (cell of beamEnd.png) at pulse x scale, and
// while the head shows, the same cell at the head and the beam (cell of
// beam.png) stretched from the muzzle to the head.
void DrawMuzzleAndBeam(int cell);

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

// The mirrors that fire beams, with the sound of their first rising frame
// (108 for skill 302).
int MirrorBeamStep(int32_t side, uint8_t riseSound);
// The beam of mirror k (0-3), while its level (ParamA) shows: added at it,
// laser.png cell 2 with its point (0, 5) on the mirror, its length (ParamB)
// and width (ParamC) as scales, at the mirror's angle.
void DrawMirrorBeam(int k);

void SetLevels(int first, int count, float level);

// --- The band of wind ------------------------------------------------------------------
// `copies` copies of one image in SkillAnimPos[1001..1000 + copies], 1080 x d
// apart behind the first at x 480, at height y; the common scale 4 in
// SkillAnimScale[1001], the level SkillAnimAlpha[1001] at 0 and the speed
// (speed x d) in SkillAnimParamA[1001].
void SetUpWindBand(int32_t side, int copies, double y, double speed);
// Every copy moves along x by the band's speed.
void MoveWindBand(int copies);
// While the band's level truncates above 0: blend alpha at it, each copy with
// DrawImageRotated at its position cut to whole pixels, the band's scale,
// angle 0, mirrored for side 1. `bilinear` switches the sampling first.
void DrawWindBand(int32_t side, int image, int copies, bool bilinear);

// Beams converging on `goal` from a circle, in slots first..first + count - 1:
// beam j starts on a random point 244 pixels from the goal (its angle the
// direction from the goal to it), with a random thickness factor (ParamB),
// state 0 growing (ParamC) and start frame 2j + 1 (ParamD).
void SetUpConvergingBeams(int first, int count, Vec2 goal);
// Frame t of the beams: each one started before t grows by `step` a frame
// and, once past 2.0 (it reaches the goal), is 2.0 and done (state 1); a done
// one moves to its goal and retracts by `step` a frame (state 2) down to 0
// (done again). True when a beam reached its full length in this frame.
bool ConvergingBeamsFrame(int first, int count, int32_t t, double step);
// Converging beam j of SetUpConvergingBeams in `slot`; with `floatAngle` its
// random angle and the angle's cosine and sine are rounded to f32 first.
void SetUpConvergingBeam(int slot, int j, Vec2 goal, bool floatAngle);
// A beam's end in slot `end` (size SkillAnimScale, pulse factor ParamB and
// its direction ParamC) and its tip in slot `tip` (velocity, level, struck
// flag ParamB). One call with the phase's raised counter e: the end pulses;
// before `start` it swells by `swell` (a float step) up to `cap`, with sound
// 74 on e = 1 when `chargeSound`; for `length` calls from `start` the tip is
// shown and runs on (sound 73 on its first call), its first touch of the
// target setting the hit pose; after that the end shrinks by `shrink`.
// Answers true on the call the end has shrunk to 0.
struct BeamCourse {
    int32_t start, length;
    float swell;
    double shrink, cap;
    bool chargeSound;
};
bool BeamFrame(int32_t side, int end, int tip, int32_t e, const BeamCourse& course);
// 60 frames of the beams in slots 0..count - 1 (ConvergingBeamsFrame with
// `step`); a frame in which a beam reaches its full length sets the target's
// hit pose and requests sound 82. The next phase begins on the 61st call.
void StrikingBeamsPhase(int32_t side, int count, double step);
// Beams 0..count - 1 for that phase, standing at angle `upright` in a row
// across the target's centre: beam i at x = centre - 96d + spacing x d x i,
// starting at (x, fromY) with its goal (x, toY); thickness factor 1 (ParamB),
// state 0 (ParamC), start frame 10i + 1 (ParamD), length 0, level 255.
void SetUpStraightBeams(int32_t side, int count, double spacing, float fromY, float toY, float upright);
