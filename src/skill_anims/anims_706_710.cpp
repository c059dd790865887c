/*
 * Plays five skill animations as small phase machines over slot arrays such as SkillAnimPos,
 * SkillAnimVel and SkillAnimAlpha, which they all share. Phase 0 fills the slots and restarts the
 * frame counter; later calls move the sprites, test hits, set doll poses and start sounds. Skills
 * 706, 709 and 710 switch on SkillAnimPhase themselves and return 0 once it is kDonePhase, while
 * 707 and 708 hand their phase functions to ChargedShotStep. The draw functions take what they
 * show from the slots, so a skill's set-up must come before its drawing.
 */
#include "skill_anims/anims_706_710.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/beams.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/shot_courses.h"

namespace {

// pi rounded to a float, and half of it rounded again: the angle constants
// some of these animations step with.
const double kHalfPiF = double(float(PI * 0.5));

// x += v, y += v: a point moved by a velocity, each part rounded once.
void Advance(Vec2& p, Vec2 v) {
    p.x = float(double(p.x) + double(v.x));
    p.y = float(double(p.y) + double(v.y));
}

// --- 706 -------------------------------------------------------------------------------
// Beams 0-4: Goal the top point, ParamB thickness, ParamC state (0 rising,
// 1 struck, 2 withdrawing), ParamD start frame. The flower in slot 100.
constexpr int kRisingBeams = 5;
constexpr int kFlower = 100;

void SetUp706(int32_t side) {
    const Battler& target = AnimTarget(side);
    const Vec2 t = DollCentre(target);
    SetUpStraightBeams(side, kRisingBeams, 48.0, float(kGroundLine), 64.0f, float(kHalfPiF));
    // The start height grows with the doll: size 2 gives y = -48. The fall speed of 8 set below
    // stays unused until Fall706 has faded the flower in.
    SkillAnimPos[kFlower] = Vec2{t.x, float(-24.0 * double(DollSize(target)))};
    SkillAnimVel[kFlower] = Vec2{0.0f, 8.0f};
    SkillAnimScale[kFlower] = 4.0f;
    SkillAnimAlpha[kFlower] = 0.0f;
    SkillAnimAngle[kFlower] = 0.0f;
    PlaySoundEffect(149);
    SetDollPose(AnimActor(side), PoseActing);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// The flower turns, fades in where it is and then falls to the ground line.
void Fall706() {
    SkillAnimAngle[kFlower] = float(double(SkillAnimAngle[kFlower]) + double(0.1f));
    float& level = SkillAnimAlpha[kFlower];
    // Steps of 8.5 bring the level from 0 to exactly 255 in 30 calls; only the 31st call reaches
    // the else branch and starts the fall.
    if (level < 255.0f) {
        level = float(double(level) + 8.5);
    } else {
        level = 255.0f;
        MoveSprite(kFlower);
    }
    // Landing ends this phase, not a frame count. The level drops to 0 in the same call, so the
    // flower is out before the beams start.
    if (double(SkillAnimPos[kFlower].y) >= kGroundLine) {
        level = 0.0f;
        AdvanceAnimPhase();
    }
}

// A beam reaching its full length strikes: the target's hit pose, and the
// sound once a call.
void Beams706(int32_t side) { StrikingBeamsPhase(side, kRisingBeams, double(0.2f)); }

// --- 707 -------------------------------------------------------------------------------
// Fireballs 0-2: Goal the base point (the course without its wave), ParamB
// launch frame, ParamC struck, ParamD picture timer, ParamF picture 0-2.
constexpr int kFireballs = 3;

void SetUp707(int32_t side) {
    const Vec2 p = UprightAuraPlace(side);
    const Vec2 t = DollCentre(AnimTarget(side));
    for (int i = 0; i < kFireballs; ++i) {
        // Goal and position start on the same point; Flight707 then moves Goal in a straight line
        // and rebuilds the position from it.
        SkillAnimPos[i] = SkillAnimGoal[i] = p;
        AimSprite(i, t, 8.0);
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
        // Launch frames 0, 12 and 24.
        SkillAnimParamB[i] = float(12 * i);
        SkillAnimParamC[i] = SkillAnimParamD[i] = SkillAnimParamF[i] = 0.0f;
    }
    StartChargeAura(p);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// FlyAtTarget drives the course through two callbacks: the first moves or shows a fireball, the
// second puts out one that has hit. The sound objects are made anew each call and shared by the
// three fireballs, so launches or hits that coincide sound once.
void Flight707(int32_t side, int32_t f) {
    const double sign = AnimDirection(side);
    OncePerCallSound launch, hit;
    FlyAtTarget(
        side, kFireballs, f,
        [&](int k, bool move) {
            const int32_t start = int32_t(SkillAnimParamB[k]);
            if (move) {
                // The wave is added to the straight base point, not to the last position, so
                // offsets cannot pile up. A period is 2 pi / 0.125, about 50 frames: 12 frames
                // after launch the sine of 1.5 is almost 1 and the ball stands nearly 32 pixels
                // off its line. The sign mirrors the wave.
                Advance(SkillAnimGoal[k], SkillAnimVel[k]);
                SkillAnimPos[k] = SkillAnimGoal[k];
                const float wave = float(std::sin(double(f - start) * 0.125 * sign));
                SkillAnimPos[k].y = float(double(SkillAnimPos[k].y) + 32.0 * double(wave));
                // A moving call ends here, so the launch and the picture cycle run only in calls
                // without move.
                return;
            }
            if (f == start) {
                SkillAnimAlpha[k] = 255.0f;
                launch.Play(75);
            }
            // The picture keeps cycling after a hit.
            CycleCells(SkillAnimParamD[k], SkillAnimParamF[k], 0, 3);
        },
        [&](int k) {
            SkillAnimAlpha[k] = 0.0f;
            hit.Play(68);
        },
        0, false);
}

// --- 708 -------------------------------------------------------------------------------
// The small ball in slot 0 (Goal its hit point, ParamB launch frame, ParamC
// struck), the big ball in slot 100 (ParamB shown, ParamC struck, ParamD
// bounced).
constexpr int kBigBall = 100;

void SetUp708(int32_t side) {
    const Battler& target = AnimTarget(side);
    const Vec2 t = DollCentre(target);
    const Vec2 p = UprightAuraPlace(side);
    const double sign = AnimDirection(side);
    SkillAnimPos[0] = p;
    // Aims the first hop at the ground halfway to the target, in about 32 frames under a gravity
    // of 1. With the ground 160 below the start the vertical speed is 5 - 16 = -11; 32 moves give
    // -352 + 496 = 144, and the 33rd, at speed 21, gives 165 and so crosses the ground line.
    SkillAnimVel[0] = Vec2{float((double(t.x) - double(p.x)) * 0.5 * 0.03125),
                           float((kGroundLine - double(p.y)) * 0.03125 - 16.0)};
    SkillAnimScale[0] = 4.0f;
    SkillAnimAlpha[0] = 0.0f;
    SkillAnimParamB[0] = 0.0f;
    SkillAnimParamC[0] = 0.0f;
    // Aimed at the hit point, which is not set yet: the ball keeps the angle
    // toward the screen's corner.
    SkillAnimAngle[0] = float(AngleTo(p, SkillAnimGoal[0]) + kHalfPiF);
    // The 12 pixels beside the centre decide the sideways rebound in Balls708; straight above the
    // centre the ball would only bounce up and down.
    SkillAnimPos[kBigBall] = Vec2{float(double(t.x) - sign * 12.0), -128.0f};
    SkillAnimVel[kBigBall] = Vec2{0.0f, 0.0f};
    SkillAnimScale[kBigBall] = 4.0f;
    SkillAnimAlpha[kBigBall] = 0.0f;
    SkillAnimParamB[kBigBall] = SkillAnimParamC[kBigBall] = SkillAnimParamD[kBigBall] = 0.0f;
    StartChargeAura(p);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// Runs the small ball every call and the big ball only once the small one has struck. The small
// ball goes on moving after its hit, but at level 0.
void Balls708(int32_t side) {
    const int32_t f = SkillAnimFrame;
    // The phase lasts 150 frames whether or not anything has hit.
    if (f >= 150) {
        AdvanceAnimPhase();
        return;
    }
    TurnChargeAura();
    Battler& target = AnimTarget(side);
    const Vec2 t = DollCentre(target);
    const double sign = AnimDirection(side);
    bool lobbed = false;
    if (f == int32_t(SkillAnimParamB[0])) {
        SkillAnimAlpha[0] = 255.0f;
        PlaySoundEffect(71);
        lobbed = true;
    }
    Vec2& ball = SkillAnimPos[0];
    Vec2& v = SkillAnimVel[0];
    MoveSprite(0);
    // The hit point lies 8 pixels ahead of the ball's centre and has to follow each move, since
    // the test below reads it.
    SkillAnimGoal[0] = Vec2{float(double(ball.x) + sign * 8.0), ball.y};
    // Gravity comes after the move here; the set-up's launch speed counts on this order.
    v.y = float(double(v.y) + 1.0);
    if (double(ball.y) > kGroundLine) {
        // Put back on the ground line, the ball gets a new hop that brings it near the target's
        // centre in about 32 frames, by the same sum as the first. Its sideways speed is aimed
        // again only while it has not struck.
        ball.y = float(kGroundLine);
        v.y = float((double(t.y) - kGroundLine) * 0.03125 - 16.0);
        if (SkillAnimParamC[0] == 0.0f) v.x = float((double(t.x) - double(ball.x)) * 0.03125);
    }
    if (HitTestDollImage(target, SkillAnimGoal[0].x, SkillAnimGoal[0].y, 0.0) && SkillAnimParamC[0] == 0.0f) {
        SkillAnimParamC[0] = 1.0f;
        SkillAnimAlpha[0] = 0.0f;
    }
    // This early exit must count the frame too, or a ball that never hits would keep the phase
    // from reaching 150.
    if (SkillAnimParamC[0] == 0.0f) {
        SkillAnimFrame = f + 1;
        return;
    }
    // Shown once, in the very call of the small ball's hit. Its sound is dropped if the lob sound
    // started in that call.
    if (SkillAnimParamB[kBigBall] == 0.0f) {
        SkillAnimAlpha[kBigBall] = 255.0f;
        SkillAnimParamB[kBigBall] = 1.0f;
        if (!lobbed) PlaySoundEffect(113);
    }
    Vec2& big = SkillAnimPos[kBigBall];
    Vec2& bv = SkillAnimVel[kBigBall];
    // Gravity comes before the move here, so the fall covers 1, 2, 3 and so on: 15 calls make 120
    // pixels, from -128 to -8.
    bv.y = float(double(bv.y) + 1.0);
    MoveSprite(kBigBall);
    // 36 pixels at scale 4; the ground test below uses the same distance.
    const double reach = 9.0 * double(SkillAnimScale[kBigBall]);
    Vec2 top;
    SubtractScalarVec2(top, big, float(reach));
    if (HitTestDollImage(target, top.x, top.y, 0.0) && SkillAnimParamC[kBigBall] == 0.0f) {
        // The upward speed of 12 loses 1 before each move, so the ball climbs 11 + 10 + ... + 1 =
        // 66 pixels. Sideways, a centre 12 pixels away gives a speed of 1.2 away from it. ParamC
        // keeps this to one rebound.
        bv.y = -12.0f;
        bv.x = float(double(bv.x) - double(0.1f) * (double(t.x) - double(big.x)));
        SkillAnimParamC[kBigBall] = 1.0f;
        PlaySoundEffect(SoundHit);
        SetDollPose(target, PoseHit);
    }
    // The ball turns when its centre is less than 36 pixels above the ground line. ParamD allows
    // this once; on the next fall it passes through the line.
    if (kGroundLine - reach < double(big.y) && SkillAnimParamD[kBigBall] == 0.0f) {
        bv.y = -12.0f;
        SkillAnimParamD[kBigBall] = 1.0f;
    }
    SkillAnimFrame = f + 1;
}

// --- 709 -------------------------------------------------------------------------------
// Hearts 0-7: Vel the offset from the ring centre, ParamA the orbit angle,
// ParamB the tilt. The ring in slot 100: Goal its centre, Vel its step,
// ParamA the direction and ParamB the distance to the target.
constexpr int kHearts = 8;
constexpr int kRing = 100;

// The hearts get no position here: the first Orbit709 call places them, in the same step that
// first raises their level.
void SetUp709(int32_t side) {
    const Vec2 a = DollCentre(AnimActor(side)), t = DollCentre(AnimTarget(side));
    const double sign = AnimDirection(side);
    SkillAnimGoal[kRing] = a;
    SkillAnimParamA[kRing] = float(AngleTo(a, t));
    const double dx = double(t.x) - double(a.x), dy = double(t.y) - double(a.y);
    SkillAnimParamB[kRing] = float(std::sqrt(dy * dy + dx * dx));
    // One sixtieth of the way to the target per step: a distance of 300 gives 5 pixels.
    PolarToVector(SkillAnimVel[kRing], SkillAnimParamA[kRing], float(double(SkillAnimParamB[kRing]) / 60.0));
    for (int i = 0; i < kHearts; ++i) {
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimScale[i] = 4.0f;
        // Hearts stand 45 degrees apart starting from -90; with sign 1, heart 2 is at 0 degrees.
        // The sign reverses the order round the ring.
        SkillAnimParamA[i] = float(-kPiF / 2.0 + double(i) * kPiF / 4.0 * sign);
        SkillAnimParamB[i] = side == 1 ? 0.0f : float(PI);
        SkillAnimAngle[i] = float(double(SkillAnimParamA[i]) + double(SkillAnimParamB[i]));
    }
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// The ring turns about 3.6 degrees a frame and the hearts stand on it.
void Orbit709(int32_t side) {
    // Angles build up, but positions are rebuilt from the ring's centre at radius 120, so the
    // hearts follow the centre wherever phase 2 has moved it. Their Vel is an offset, not a speed,
    // and must not be fed to MoveSprite.
    const double turn = PI * double(0.02f) * AnimDirection(side);
    const Vec2 c = SkillAnimGoal[kRing];
    for (int i = 0; i < kHearts; ++i) {
        float& w = SkillAnimParamA[i];
        w = float(double(w) + turn);
        PolarToVector(SkillAnimVel[i], w, 120.0f);
        SkillAnimPos[i] = c;
        Advance(SkillAnimPos[i], SkillAnimVel[i]);
        SkillAnimAngle[i] = float(double(w) + double(SkillAnimParamB[i]));
    }
}

// --- 710 -------------------------------------------------------------------------------
// Kunai 0-3: ParamA aim, ParamB move frame, ParamC speed, ParamD distance to
// the target.
constexpr int kKunai = 4;

void SetUp710(int32_t side) {
    const Vec2 a = DollCentre(AnimActor(side)), t = DollCentre(AnimTarget(side));
    const double sign = AnimDirection(side);
    // Two kunai start 100 pixels to one side of the actor and two to the other, each at its own
    // height; the sign mirrors the group.
    const double offsets[kKunai][2] = {{-sign * 100.0, -128.0}, {-sign * 100.0, 32.0}, {sign * 100.0, -192.0},
                                       {sign * 100.0, 96.0}};
    for (int i = 0; i < kKunai; ++i) {
        Vec2& p = SkillAnimPos[i];
        p = Vec2{float(double(a.x) + offsets[i][0]), float(double(a.y) + offsets[i][1])};
        SkillAnimParamA[i] = float(AngleTo(p, t));
        const double dx = double(t.x) - double(p.x), dy = double(t.y) - double(p.y);
        SkillAnimParamD[i] = float(std::sqrt(dy * dy + dx * dx));
        // The others fly at the speed that brings them in with the first; a
        // first that starts on the target's centre leaves them all at its 36
        // (its distance 0 would divide by zero).
        if (i == 0 || SkillAnimParamD[0] == 0.0f) SkillAnimParamC[i] = 36.0f;
        else SkillAnimParamC[i] = float(double(SkillAnimParamD[i]) * 36.0 / double(SkillAnimParamD[0]));
        // Speed in proportion to distance gives equal flight times: with distances 360 and 540 the
        // speeds are 36 and 54, ten moves each.
        PolarToVector(SkillAnimVel[i], SkillAnimParamA[i], SkillAnimParamC[i]);
        SkillAnimAngle[i] = float(double(SkillAnimParamA[i]) + kHalfPiF);
        SkillAnimScale[i] = 4.0f;
        // All four wait until the 21st call of Flight710.
        SkillAnimParamB[i] = 21.0f;
        SkillAnimAlpha[i] = 0.0f;
    }
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// The spin of pi / 16 a call makes one full turn in 32 calls, so each kunai comes back to the
// angle it was given in the set-up.
void SpinIn710(int32_t side) {
    if (SkillAnimFrame++ == 0) SetDollPose(AnimActor(side), PoseActing);
    const double spin = double(float(PI * 0.03125 * 2.0));
    for (int i = 0; i < kKunai; ++i) {
        SkillAnimAngle[i] = float(double(SkillAnimAngle[i]) + spin);
        SkillAnimAlpha[i] = float(double(SkillAnimAlpha[i]) + kFadeStep);
    }
    if (SkillAnimFrame < 32) return;
    AdvanceAnimPhase();
    for (int i = 0; i < kKunai; ++i) {
        // Written afresh from the aim, which removes the rounding gathered over 32 additions. The
        // levels go to 0 and return at 255 on the first call of Flight710.
        SkillAnimAngle[i] = float(double(SkillAnimParamA[i]) + kHalfPiF);
        SkillAnimAlpha[i] = 0.0f;
    }
}

// Counts from 1 and relies on the counter having been restarted, as the kunai are shown only when
// n is 1. They move in calls 21 to 44, at most 24 moves.
void Flight710(int32_t side) {
    const int32_t n = ++SkillAnimFrame;
    if (n >= 45) {
        SkillAnimPhase = 3;
        return;
    }
    Battler& target = AnimTarget(side);
    // A radius of 100 pixels around the target's centre whatever its size.
    const double extra = 100.0 - 32.0 * double(DollSize(target));
    OncePerCallSound launch, hit;
    for (int i = 0; i < kKunai; ++i) {
        if (n == 1) {
            SkillAnimAlpha[i] = 255.0f;
            launch.Play(71);
        }
        if (float(n) >= SkillAnimParamB[i]) MoveSprite(i);
        // The level doubles as the struck flag: a kunai put out by its hit is not counted again,
        // though it keeps moving. The test also runs during the wait, so one that starts within
        // the radius goes out at once.
        if (HitsTarget(side, i, extra) && SkillAnimAlpha[i] != 0.0f) {
            SkillAnimAlpha[i] = 0.0f;
            hit.Play(68);
            SetDollPose(target, PoseHit);
        }
    }
}

}  // namespace

// ================================ Skill 706 ===============================================

int SkillAnimStep706(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SetUp706(side);
        return 1;
    case 1:
        Fall706();
        return 1;
    case 2:
        Beams706(side);
        return 1;
    case 3:
        // The closing call still returns 1; the caller sees 0 on the next one.
        SkillAnimPhase = kDonePhase;
        SetDollPose(AnimActor(side), PoseNormal);
        SkillAnimAlpha[kFlower] = 0.0f;
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawFront706(int32_t side) {
    BeginAnimDraw();
    // A rising beam hangs from its ground point, a withdrawing one from its
    // top point.
    DrawConvergingBeams(0, kRisingBeams, SkillEffectSheets.laser[1], 1.5, true);
    // Drawn after the beams, so it lies over them; mirrored for side 1.
    DrawSlotSprite(kFlower, kBlendAlpha, NarakuNoHanaImage, SkillAnimScale[kFlower], SkillAnimAngle[kFlower],
                   side == 1 ? 1 : 0);
    EndAnimDraw();
}


// ================================ Skill 707 ===============================================

int SkillAnimStep707(int32_t side) {
    const auto flight = [](int32_t s) {
        const int32_t f = SkillAnimFrame;
        // The cap leaves the third fireball, launched on frame 24, 66 calls (24 to 89) to arrive.
        if (f >= 90) {
            AdvanceAnimPhase();
            return;
        }
        TurnChargeAura();
        Flight707(s, f);
        SkillAnimFrame = f + 1;
    };
    return ChargedShotStep(side, SetUp707, flight, [](int32_t s) { CloseAuraClearing(s, kFireballs); }, true);
}

void SkillAnimDrawFront707(int32_t) {
    BeginAnimDraw();
    DrawUprightAura(SkillEffectSheets.mgc6[13]);
    // ParamF runs from 0 to 2, which picks cells 3 to 5 of the sheet.
    for (int i = 0; i < kFireballs; ++i)
        DrawSlotSprite(i, kBlendAdd, SkillEffectSheets.hinotama[3 + int(SkillAnimParamF[i])], SkillAnimScale[i],
                       SkillAnimAngle[i]);
    EndAnimDraw();
}

// ================================ Skill 708 ===============================================

int SkillAnimStep708(int32_t side) {
    // The closing is told of one slot, the small ball's, so the big ball in slot 100 needs its own
    // clearing.
    return ChargedShotStep(
        side,
        SetUp708,
        Balls708,
        [](int32_t side) {
            // The big ball goes out with the small one.
            if (CloseAuraClearing(side, 1)) SkillAnimAlpha[kBigBall] = 0.0f;
        });
}

void SkillAnimDrawFront708(int32_t side) {
    BeginAnimDraw();
    DrawUprightAura(SkillEffectSheets.mgc5[13]);
    const int flip = side == 1 ? 1 : 0;
    DrawSlotSprite(0, kBlendAdd, SkillEffectSheets.tyuudama[1], SkillAnimScale[0], SkillAnimAngle[0], flip);
    DrawSlotSprite(kBigBall, kBlendAdd, SkillEffectSheets.oodama[1], SkillAnimScale[kBigBall], 0.0, flip);
    EndAnimDraw();
}

// ================================ Skill 709 ===============================================

int SkillAnimStep709(int32_t side) {
    const int32_t n = SkillAnimFrame;
    switch (SkillAnimPhase) {
    case 0:
        SetUp709(side);
        return 1;
    case 1:
        // The call that changes phase returns without turning the ring, so the hearts stand still
        // for that one call.
        if (n > 32) {
            PlaySoundEffect(89);
            SetDollPose(AnimActor(side), PoseActing);
            AdvanceAnimPhase();
            return 1;
        }
        // 255 / 15.9375 = 16, so the hearts are full after 16 calls and circle the actor at full
        // level for the rest of the phase.
        for (int i = 0; i < kHearts; ++i) RaiseLevel(SkillAnimAlpha[i], 15.9375);
        Orbit709(side);
        SkillAnimFrame = n + 1;
        return 1;
    case 2:
        if (n > 60) {
            PlaySoundEffect(SoundHit);
            SetDollPose(AnimTarget(side), PoseHit);
            AdvanceAnimPhase();
            return 1;
        }
        // The centre moves first, so that Orbit709 places the hearts around the new centre in the
        // same call.
        Advance(SkillAnimGoal[kRing], SkillAnimVel[kRing]);
        Orbit709(side);
        SkillAnimFrame = n + 1;
        return 1;
    case 3:
        if (n > 63) {
            SkillAnimFrame = 0;
            for (int i = 0; i < kHearts; ++i) SkillAnimAlpha[i] = 0.0f;
            SetDollPose(AnimActor(side), PoseNormal);
            SkillAnimPhase = kDonePhase;
            return 1;
        }
        // The hearts circle at full level up to frame 32 and lose kFadeStep on frames 33 to 63;
        // whatever is left is cleared when the phase ends.
        if (n > 32)
            for (int i = 0; i < kHearts; ++i) SkillAnimAlpha[i] = float(double(SkillAnimAlpha[i]) - kFadeStep);
        Orbit709(side);
        SkillAnimFrame = n + 1;
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawFront709(int32_t) {
    BeginAnimDraw();
    // The second argument is the last slot itself, not a count, hence the - 1.
    DrawSpriteLayer(0, kHearts - 1, kBlendAdd, SkillEffectSheets.heart[13]);
    EndAnimDraw();
}

// ================================ Skill 710 ===============================================

int SkillAnimStep710(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SetUp710(side);
        return 1;
    case 1:
        SpinIn710(side);
        return 1;
    case 2:
        Flight710(side);
        return 1;
    case 3:
        // A single call that gives the actor its normal pose back; the target's hit pose is left
        // as Flight710 set it.
        SetDollPose(AnimActor(side), PoseNormal);
        SkillAnimPhase = kDonePhase;
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawFront710(int32_t) {
    BeginAnimDraw();
    DrawSpriteLayer(0, kKunai - 1, kBlendAdd, SkillEffectSheets.kunai[13]);
    EndAnimDraw();
}
