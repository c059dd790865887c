/*
 * Moves and draws the light beams, mirrors, ring trails and wind bands that several skills share.
 * Everything that lasts from frame to frame sits in the SkillAnim arrays, indexed by slot: a
 * set-up fills the slots, a frame function advances them once per call, and a drawing function
 * turns them into images without writing to those arrays. Rays, trail points, mirrors and striking
 * beams all use the slots from 0 up, so two of these families cannot run at once. The gathered
 * beam and the trail get no set-up here, so their callers must clear levels, scales and state
 * flags first. MirrorBeamStep differs in running its whole course itself, driven by
 * SkillAnimPhase.
 */
#include "skill_anims/kit/beams.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_state.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/work_area.h"

namespace {

// --- The rays, muzzle and beam of skills 17 and 19 ----------------------------------------
// Rays 0-15: goal the muzzle point, ParamA thickness, ParamB 0 growing /
// 1 drawn back. The muzzle: ParamA pulse, ParamB pulse rising. The beam
// head: ParamA hit.
constexpr int kRay = 0, kRays = 16, kMuzzle = kBeamMuzzleSlot, kHead = kBeamHeadSlot;

}  // namespace

void RunRays(int count) {
    for (int k = 0; k < kRays; ++k) {
        // Staggers the rays by two counts: ray 0 first moves at count 2, ray 3 at count 8.
        if (count <= 2 * k + 1) continue;
        const int r = kRay + k;
        if (SkillAnimParamB[r] == 0.0f) {
            SkillAnimScale[r] += 0.2;
            if (SkillAnimScale[r] > 2.0f) {
                SkillAnimScale[r] = 2.0f;
                SkillAnimParamB[r] = 1.0f;
            }
        } else {
            // While growing, the ray keeps its outer position; from here on it stands at the
            // muzzle point, so the shrinking looks like light drawn in. ParamB stays 1, so a ray
            // runs once until it is set up again.
            SkillAnimPos[r] = SkillAnimGoal[r];
            LowerLevel(SkillAnimScale[r], 0.2);
        }
    }
}

void FireBeamHead(int32_t side) {
    SkillAnimAlpha[kHead] = 255.0f;
    MoveSprite(kHead);
    Battler& target = AnimTarget(side);
    // ParamA is a latch: after the first touch neither the hit test nor the pose change runs
    // again, though the head keeps moving. The test uses the position MoveSprite has just
    // produced.
    if (SkillAnimParamA[kHead] == 0.0f && HitTestDollImage(target, SkillAnimPos[kHead].x, SkillAnimPos[kHead].y, 0.0)) {
        SkillAnimParamA[kHead] = 1.0f;
        SetDollPose(target, PoseHit);
    }
}

// One function serves both directions, a negative step shrinking the muzzle. Landing exactly on 0
// still answers 0: from 1.0 with step -0.5 the calls give 0.5, 0.0 and then 1 on the third.
int ScaleMuzzle(double step, double top) {
    float& s = SkillAnimScale[kMuzzle];
    s += step;
    if (s > float(top)) s = float(top);
    if (s >= 0.0f) return 0;
    s = 0.0f;
    return 1;
}

void RecoilBehindMuzzle(int32_t side) {
    Battler& actor = AnimActor(side);
    const double size = ActorSize(side), d = AnimDirection(side);
    // spriteX is an offset that goes negative for either side; only the muzzle and aura positions
    // need the direction d. At size 2 it stops at -10 after five calls.
    actor.spriteX = float(double(actor.spriteX) - size);
    if (double(actor.spriteX) < -5.0 * size) actor.spriteX = float(-5.0 * size);
    // Read after the picture has moved, so muzzle and aura follow in the same frame. At size 2
    // they lie 128 and 64 in front of this centre.
    const Vec2 a = DollCentre(actor);
    SkillAnimPos[kMuzzle].x = float(double(a.x) + (size * 32.0 + 64.0) * d);
    SkillAnimPos[kAuraSlot].x = float(double(a.x) + size * 32.0 * d);
}

// Undoes the recoil offset only; the muzzle and aura stay where they were last put. A full recoil
// takes five calls to undo.
void ComeBackFromRecoil(int32_t side) {
    Battler& actor = AnimActor(side);
    actor.spriteX = float(double(actor.spriteX) + ActorSize(side));
    if (actor.spriteX > 0.0f) actor.spriteX = 0.0f;
}

void DrawMuzzleAndBeam(int cell) {
    const SkillEffectSheetsRecord& s = SkillEffectSheets;
    SetBlendMode(kBlendAdd, 255);
    const Vec2 m = SkillAnimPos[kMuzzle], h = SkillAnimPos[kHead];
    const double width = double(SkillAnimParamA[kMuzzle]) * double(SkillAnimScale[kMuzzle]);
    DrawImageRotatedF(m.x, m.y, width, 0.0, s.beamEnd[cell], 1);
    if (LevelOf(SkillAnimAlpha[kHead]) > 0) {
        DrawImageRotatedF(h.x, h.y, width, 0.0, s.beamEnd[cell], 1);
        // The quarter turn lays the image's vertical axis along x, and the pivot at row 16 makes a
        // scale of distance / 16 end at the head: from x 300 to 620 the scale is 20, and 16 x 20 =
        // 320. A head to the left gives a negative scale, which flips the beam that way. Only x
        // counts, so the beam stays level at the muzzle's height.
        DrawImageRotated3F(m.x, m.y, 32.0f, 16.0f, width * 0.8, (double(h.x) - double(m.x)) / 16.0, PI / 2.0,
                           s.beam[cell], 1);
    }
}

// --- Skill 54: rings climb the target --------------------------------------------------------------
// Trail points in slots 0-15 (level ParamD: the head's falls below 0).
void ShiftTrail() {
    // Runs from the tail down, so each point takes its neighbour's old value; going upwards would
    // spread point 0 over the whole trail. Point 0 keeps its value and is the caller's to move.
    for (int k = 15; k >= 1; --k) {
        SkillAnimPos[k] = SkillAnimPos[k - 1];
        SkillAnimScale[k] = SkillAnimScale[k - 1];
    }
}

void DrawTrailRings(int image, float pivotY, const float* levels, int mode) {
    for (int k : {0, 4, 8, 12}) {
        // `levels` is indexed by point number, not by ring, so it must reach at least index 12.
        const int level = levels ? LevelOf(levels[k]) : 255;
        if (level <= 0) continue;
        SetBlendMode(mode, level);
        DrawImageRotated2F(SkillAnimPos[k].x, SkillAnimPos[k].y, 28.0f, pivotY, double(SkillAnimScale[k]), 0.0, image,
                           1, 0);
    }
}

// --- Skill 59: four sweeping beams ----------------------------------------------------------------
// Beams in slots 0-3: start Pos, far end Goal, Angle, half-width ParamA.
void SweepBeams(int first, int count, int f, double degreesPerBeam) {
    for (int k = 0; k < count; ++k) {
        const int i = first + k;
        // Three degrees a frame make a full swing last 120 frames. With 90 degrees per beam, beam
        // 1 at f = 10 stands at 120 degrees, about 222 below its start. The angle is taken
        // afterwards because it depends on this new end.
        SkillAnimGoal[i].y = float(double(SkillAnimPos[i].y) + 256.0 * std::sin((degreesPerBeam * k + 3.0 * f) * PI / 180.0));
        SkillAnimAngle[i] = float(AngleTo(SkillAnimPos[i], SkillAnimGoal[i]));
    }
}

void DrawBeamQuad(int image, Vec2 from, Vec2 to, double angle, double halfWidth) {
    // Offsets at right angles to the beam, one for each long edge: at angle 0 and half-width 8
    // they are 8 up and 8 down. The angle is not checked against the two points, so a mismatched
    // one slants the ends.
    const double ax = halfWidth * std::cos(angle - PI / 2.0), ay = halfWidth * std::sin(angle - PI / 2.0);
    const double bx = halfWidth * std::cos(angle + PI / 2.0), by = halfWidth * std::sin(angle + PI / 2.0);
    // The corners go round the outline, out along one edge and back along the other; another order
    // would cross the quad over itself.
    DrawImageQuadF(float(from.x + ax), float(from.y + ay), float(to.x + ax), float(to.y + ay), float(to.x + bx),
                   float(to.y + by), float(from.x + bx), float(from.y + by), image, 1);
}

namespace {

// 2/15 as a 32-bit float.
constexpr double kBeamWidthStep = double(2.0f / 15.0f);

}  // namespace

void SetLevels(int first, int count, float level) {
    for (int i = first; i < first + count; ++i) SkillAnimAlpha[i] = level;
}

// Answers 1 for every call in phases 0 to 3, including the one that finishes the steps, and 0 in
// any other phase.
int MirrorBeamStep(int32_t side, uint8_t riseSound) {
    Battler& actor = AnimActor(side);
    switch (SkillAnimPhase) {
    case 0: {
        const double d = AnimDirection(side);
        const Vec2 a = DollCentre(actor), t = DollCentre(AnimTarget(side));
        for (int k = 0; k < 4; ++k) {
            // The factors are 0, 1, 3 and 4 eighths of a turn; skipping 2 leaves a gap straight
            // behind the actor. For d = 1 the mirrors stand above, above left, below left and
            // below, 150 from the centre.
            const double dir = -PI / 2.0 * d - double(k < 2 ? k : k + 1) * PI / 4.0;
            SkillAnimPos[k] = Vec2{float(double(a.x) + 150.0 * std::cos(dir)), float(double(a.y) + 150.0 * std::sin(dir))};
            SkillAnimScale[k] = 4.0f;
            SkillAnimAlpha[k] = 0.0f;
            SkillAnimAngle[k] =
                float(std::atan2(double(t.y) - double(SkillAnimPos[k].y), double(t.x) - double(SkillAnimPos[k].x)));
            // The beam's level stays at 255 for the whole course; its width, ParamC, is what makes
            // it appear and vanish.
            SkillAnimParamA[k] = 255.0f;
            SkillAnimParamB[k] = 10.0f;
            SkillAnimParamC[k] = 0.0f;
        }
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        return 1;
    }
    case 1:  // the mirrors rise
        if (PhaseOver(30)) {
            SetLevels(0, 4, 255.0f);
            PlaySoundEffect(82);
            SetDollPose(AnimTarget(side), PoseHit);
            return 1;
        }
        if (++SkillAnimFrame == 1) {
            PlaySoundEffect(riseSound);
            SetDollPose(actor, PoseActing);
        }
        // 30 frames of 8.5 make exactly 255, the level set when the phase ends.
        for (int k = 0; k < 4; ++k) SkillAnimAlpha[k] += 8.5;
        return 1;
    case 2:  // the beams widen
        if (PhaseOver(60)) return 1;
        ++SkillAnimFrame;
        for (int k = 0; k < 4; ++k) {
            // The width reaches 4 after about 30 frames of 2/15 and is held there for the rest of
            // the 60.
            SkillAnimParamC[k] += kBeamWidthStep;
            if (SkillAnimParamC[k] > 4.0f) SkillAnimParamC[k] = 4.0f;
        }
        return 1;
    case 3:  // mirrors and beams fade
        if (PhaseOver(30)) {
            SetLevels(0, 4, 0.0f);
            SetDollPose(actor, PoseNormal);
            FinishAnimSteps();
            return 1;
        }
        ++SkillAnimFrame;
        // Both steps mirror the rise, so over 30 frames the mirrors' 255 and the beams' width of 4
        // run out together.
        for (int k = 0; k < 4; ++k) {
            SkillAnimAlpha[k] -= 8.5;
            SkillAnimParamC[k] -= kBeamWidthStep;
        }
        return 1;
    default:
        return 0;
    }
}

void DrawMirrorBeam(int k) {
    const int beam = LevelOf(SkillAnimParamA[k]);
    if (beam <= 0) return;
    SetBlendMode(kBlendAdd, beam);
    // With the pivot at x 0, the length scale stretches the beam only away from the mirror.
    DrawImageRotated3F(SkillAnimPos[k].x, SkillAnimPos[k].y, 0.0f, 5.0f, double(SkillAnimParamB[k]),
                       double(SkillAnimParamC[k]), double(SkillAnimAngle[k]), SkillEffectSheets.laser[2], 1);
}

void SetUpWindBand(int32_t side, int copies, double y, double speed) {
    const double d = AnimDirection(side);
    // The copies trail behind the direction of travel: for d = 1 they stand at 480, -600, -1680.
    // Each takes the position of its own slot, while scale, level and speed are kept once, in the
    // first.
    for (int j = 0; j < copies; ++j) SkillAnimPos[kScreenTintSlot + j] = Vec2{float(480.0 - 1080.0 * d * j), float(y)};
    SkillAnimScale[kScreenTintSlot] = 4.0f;
    SkillAnimAlpha[kScreenTintSlot] = 0.0f;
    SkillAnimParamA[kScreenTintSlot] = float(speed * d);
}

void MoveWindBand(int copies) {
    for (int j = 0; j < copies; ++j) SkillAnimPos[kScreenTintSlot + j].x += double(SkillAnimParamA[kScreenTintSlot]);
}

void DrawWindBand(int32_t side, int image, int copies, bool bilinear) {
    if (bilinear) BeginAnimDraw();
    const int level = LevelOf(SkillAnimAlpha[kScreenTintSlot]);
    if (level > 0) {
        SetBlendMode(kBlendAlpha, level);
        for (int j = 0; j < copies; ++j) {
            const Vec2 p = SkillAnimPos[kScreenTintSlot + j];
            DrawImageRotated(int(p.x), int(p.y), double(SkillAnimScale[kScreenTintSlot]), 0.0, image, 1,
                             side == 1 ? 1 : 0);
        }
    }
    // Reached on every path, also when the level is 0 or `bilinear` is false.
    EndAnimDraw();
}

void SetUpConvergingBeams(int first, int count, Vec2 goal) {
    // Passes the beam's index within the group, not its slot, so the start frames count from 1
    // wherever the group lies.
    for (int i = first; i < first + count; ++i) SetUpConvergingBeam(i, i - first, goal, false);
}

// With step 0.25 a beam started at frame 1 first grows at t = 2, stands at exactly 2.0 at t = 9
// and is reported at t = 10, since only passing 2.0 counts. Two beams arriving in one frame give a
// single true.
bool ConvergingBeamsFrame(int first, int count, int32_t t, double step) {
    bool reached = false;
    for (int i = first; i < first + count; ++i) {
        if (!(SkillAnimParamD[i] < float(t))) continue;
        float& scale = SkillAnimScale[i];
        if (SkillAnimParamC[i] == 0.0f) {
            scale += step;
            if (scale > 2.0f) {
                scale = 2.0f;
                SkillAnimParamC[i] = 1.0f;
                reached = true;
            }
        } else {
            // Anchored at the goal, it withdraws into it.
            SkillAnimPos[i] = SkillAnimGoal[i];
            // State 2 lasts while the beam withdraws. A spent beam goes through here on each later
            // call, staying at scale 0 and state 1, and never reports again because only state 0
            // can.
            SkillAnimParamC[i] = 2.0f;
            scale -= step;
            if (scale < 0.0f) {
                scale = 0.0f;
                SkillAnimParamC[i] = 1.0f;
            }
        }
    }
    return reached;
}

void SetUpConvergingBeam(int slot, int j, Vec2 goal, bool floatAngle) {
    SkillAnimGoal[slot] = goal;
    // The angle is drawn before the thickness; swapping the two GetRandom calls would change the
    // beams that a given random sequence yields.
    const double t = double(GetRandom(360)) * PI / 180.0;
    double c = std::cos(t), s = std::sin(t);
    if (floatAngle) {
        // The cosine and sine rounded to floats. They pass through volatile
        // floats: GCC 12 at -O2 merges this branch's sin/cos call with the
        // one above and drops the rounding, which moved skill 712's rays by
        // a unit in the last place in optimised builds only.
        const float tf = float(t);
        const volatile float cf = float(std::cos(double(tf)));
        const volatile float sf = float(std::sin(double(tf)));
        c = double(cf);
        s = double(sf);
    }
    SkillAnimPos[slot] = Vec2{float(double(goal.x) + 244.0 * c), float(double(goal.y) + 244.0 * s)};
    // A draw of 11 gives 21 / 42 = 0.5; the 10 added keeps the thinnest beam at about 0.24.
    SkillAnimParamB[slot] = float(double(GetRandom(32) + 10) / 42.0);  // thickness
    SkillAnimParamC[slot] = 0.0f;                                      // growing
    SkillAnimParamD[slot] = float(2 * j + 1);                          // start frame
    // Measured from the stored, rounded positions, so it must follow the assignment of Pos.
    SkillAnimParamA[slot] = SkillAnimAngle[slot] = float(AngleTo(SkillAnimGoal[slot], SkillAnimPos[slot]));
    SkillAnimScale[slot] = 0.0f;
}

// With start 16 and length 30, the end swells for e = 1 to 15, holds its size while the tip runs
// for 16 to 45, and shrinks from 46. The caller must raise e by one a call, as both sounds depend
// on an exact match, and clear the tip's ParamB beforehand.
bool BeamFrame(int32_t side, int end, int tip, int32_t e, const BeamCourse& course) {
    PulseFactor(SkillAnimParamB[end], SkillAnimParamC[end]);
    float& size = SkillAnimScale[end];
    if (e < course.start) {
        if (course.chargeSound && e == 1) PlaySoundEffect(SoundCharge);
        size += double(course.swell);
        if (double(size) > course.cap) size = float(course.cap);
    } else if (e < course.start + course.length) {
        if (e == course.start) PlaySoundEffect(SoundFire);
        SkillAnimAlpha[tip] = 255.0f;
        MoveSprite(tip);
        if (HitsTarget(side, tip) && SkillAnimParamB[tip] == 0.0f) {
            SkillAnimParamB[tip] = 1.0f;
            SetDollPose(AnimTarget(side), PoseHit);
        }
    } else {
        size -= course.shrink;
        // A size of exactly 0 is not yet the end; the answer comes on the call that would go below
        // it.
        if (size < 0.0f) {
            size = 0.0f;
            return true;
        }
    }
    return false;
}

void StrikingBeamsPhase(int32_t side, int count, double step) {
    const int32_t f = SkillAnimFrame;
    if (f >= 60) {
        AdvanceAnimPhase();
        return;
    }
    // Takes the frame before its increment, so t runs from 0 to 59. Straight beam i, starting at
    // 10i + 1, therefore has 58 - 10i calls to grow and withdraw: only 8 for beam 5.
    if (ConvergingBeamsFrame(0, count, f, step)) {
        SetDollPose(AnimTarget(side), PoseHit);
        PlaySoundEffect(82);
    }
    SkillAnimFrame = f + 1;
}

void SetUpStraightBeams(int32_t side, int count, double spacing, float fromY, float toY, float upright) {
    const double sign = AnimDirection(side);
    const double tx = DollCentre(AnimTarget(side)).x;
    for (int i = 0; i < count; ++i) {
        // The row begins 96 before the target's centre, seen along d, and runs past it. Five beams
        // 48 apart are centred: for d = 1 and a centre of 700 they stand at 604 to 796.
        const float x = float(tx - sign * 96.0 + sign * spacing * i);
        SkillAnimPos[i] = Vec2{x, fromY};
        SkillAnimGoal[i] = Vec2{x, toY};
        SkillAnimParamB[i] = 1.0f;
        SkillAnimParamC[i] = 0.0f;
        SkillAnimParamD[i] = float(10 * i + 1);
        SkillAnimAngle[i] = upright;
        SkillAnimScale[i] = 0.0f;
        SkillAnimAlpha[i] = 255.0f;
    }
}
