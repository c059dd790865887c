/*
 * Steps and draws a run of wind skill animations, one frame per call. A step function switches on
 * SkillAnimPhase: phase 0 fills slots of the shared SkillAnim arrays, and the later phases count
 * SkillAnimFrame, change those slots and set doll poses and sounds. The draw functions turn the
 * same slots into pictures, so slot numbers and counts in a step and its draw must agree. Skills
 * with the same course share one local step fed with other values, while others pass tables or a
 * set-up function to the volley steps of the kit.
 */
#include "skill_anims/anims_363_380.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/auras.h"
#include "skill_anims/kit/beams.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/volleys.h"
#include "skill_anims/own_images.h"

namespace {

// The ring turns; on side 0 it is set back to 0 once it reaches a full turn
// (on side 1 the angle runs negative and is never set back).
void TurnRing(int32_t side, double turn) {
    SkillAnimAngle[0] += turn * PI * AnimDirection(side);
    // The overshoot is dropped, not carried over. With a turn of 0.06 the 34th frame reaches 2.04
    // pi and the ring goes back to 0, so it jumps by 0.04 pi there.
    if (double(SkillAnimAngle[0]) >= 2.0 * PI) SkillAnimAngle[0] = 0.0f;
}

}  // namespace

// ================================ Skill 363 ===============================================
// Orbs 0-11 (ParamA: the ring angle) around the ring's centre in slot 12.

namespace {

// The centre takes the slot right after the orbs, so loops and draws over 0 to 11 leave it out: it
// steers the ring but is never a picture.
constexpr int kRingOrbs = 12, kRingCentre = 12;

// Every orb's ring angle grows by 0.04 pi x d and the orb is put 120 from
// the ring's centre along it.
void TurnOrbRing(int32_t side) {
    for (int i = 0; i < kRingOrbs; ++i) {
        // The angle is not wrapped. Skill 363 calls this 33 + 61 + 64 = 158 times, which adds up
        // to 6.32 pi, so the value stays small.
        SkillAnimParamA[i] += 0.04 * PI * AnimDirection(side);
        Vec2 off;
        PolarToVector(off, SkillAnimParamA[i], 120.0f);
        // The place is rebuilt from the centre instead of being moved on, so the orbs need no
        // velocity of their own and follow wherever slot 12 goes.
        SkillAnimPos[i] = Vec2{SkillAnimPos[kRingCentre].x + off.x, SkillAnimPos[kRingCentre].y + off.y};
    }
}

}  // namespace

// Gathers the ring around the actor, carries it to the target and lets it spin there. Only the
// centre has a velocity; TurnOrbRing derives the orbs from it. The call that ends a phase does
// just the change of phase, so the ring stands still for that frame.
int SkillAnimStep363(int32_t side) {
    Battler& actor = AnimActor(side);
    switch (SkillAnimPhase) {
    case 0: {
        const Vec2 a = DollCentre(actor), t = DollCentre(AnimTarget(side));
        const double dx = double(t.x) - double(a.x), dy = double(t.y) - double(a.y);
        SkillAnimPos[kRingCentre] = a;
        // A sixtieth of the distance per frame: dolls 600 apart give a speed of 10. If both
        // centres coincide, atan2(0, 0) gives 0 and the length is 0, so the ring stays in place.
        PolarToVector(SkillAnimVel[kRingCentre], float(std::atan2(dy, dx)), float(std::sqrt(dx * dx + dy * dy) / 60.0));
        for (int i = 0; i < kRingOrbs; ++i) {
            // Orbs stand 30 degrees apart with orb 0 straight above the centre, and d mirrors
            // their order. Orb 3 is at angle 0 for d = 1 and at -pi for d = -1, so it is on the
            // target's side either way.
            SkillAnimParamA[i] = float(double(i) * (PI / 6.0) * AnimDirection(side) - PI / 2.0);
            SkillAnimScale[i] = 4.0f;
            SkillAnimAngle[i] = 0.0f;
            SkillAnimAlpha[i] = 0.0f;
            SkillAnimPos[i] = a;
        }
        AdvanceAnimPhase();
        return 1;
    }
    case 1:  // gather
        if (SkillAnimFrame >= 33) {
            PlaySoundEffect(89);
            SetDollPose(actor, PoseActing);
            AdvanceAnimPhase();
            return 1;
        }
        // 15.9375 is 255 / 16, so 16 raises add up to full brightness and the other 17 frames of
        // the gathering show only the turning.
        for (int i = 0; i < kRingOrbs; ++i) RaiseLevel(SkillAnimAlpha[i], 15.9375);
        TurnOrbRing(side);
        ++SkillAnimFrame;
        return 1;
    case 2:  // travel
        if (SkillAnimFrame >= 61) {
            // The hit is timed by the frame count alone; no collision is tested, so a change of
            // the travel speed has to be matched here.
            PlaySoundEffect(SoundHit);
            SetDollPose(AnimTarget(side), PoseHit);
            AdvanceAnimPhase();
            return 1;
        }
        // The centre moves before the orbs are placed, otherwise the ring would trail one frame
        // behind it.
        MoveSprite(kRingCentre);
        TurnOrbRing(side);
        ++SkillAnimFrame;
        return 1;
    case 3:  // spin
        if (SkillAnimFrame >= 64) {
            // Frames 49 to 63 make 15 lowerings, about 239 of 255, so this reset removes the last
            // faint rest.
            for (int i = 0; i < kRingOrbs; ++i) SkillAnimAlpha[i] = 0.0f;
            SetDollPose(actor, PoseNormal);
            FinishAnimSteps();
            return 1;
        }
        TurnOrbRing(side);
        if (SkillAnimFrame >= 49)
            for (int i = 0; i < kRingOrbs; ++i) LowerLevel(SkillAnimAlpha[i], 15.9375);
        ++SkillAnimFrame;
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawFront363(int32_t) {
    BeginAnimDraw();
    DrawSpriteLayer(0, kRingOrbs - 1, kBlendAdd, SkillEffectSheets.tyuudama[1], false);
    EndAnimDraw();
}

// ================================ Skill 364 ===============================================
// Skill 28's two blades, 32 above and below the target's height, each waiting
// for its own launch frame.

int SkillAnimStep364(int32_t side) {
    // The tables are static because the volley values hold pointers to them, which must stay valid
    // beyond this call.
    static const double kDy[2] = {-32.0, 32.0};
    static const int kLaunch[2] = {0, 10};
    return BladeVolleyStep(side, {2, kDy, kLaunch, PI / 2.0, 0.0, 79, false, false});
}

// The count of 2 has to match the number of blades the step sets up.
void SkillAnimDrawFront364(int32_t) {
    DrawAuraAndShots(SkillEffectSheets.mgc6[6], 2, &SkillEffectSheets.shot[3], false, true);
}

// ================================ Skills 365 and 376 ======================================

// --- A band of wind sweeping across the screen behind the dolls -----------------------
// The wind band (SetUpWindBand) of `copies` copies at height y, moving by
// `speed` x d: it fades in by 255/32 a frame (the first frame requests
// `sound` and sets the actor acting), sweeps for 60 frames and fades out the
// same way. Skills 365 and 376.
static int WindSweepStep(int32_t side, int copies, double y, double speed, uint8_t sound) {
    Battler& actor = AnimActor(side);
    // One level serves the whole band: it sits in the alpha of the tint slot, not in the slots of
    // the single copies.
    float& level = SkillAnimAlpha[kScreenTintSlot];
    switch (SkillAnimPhase) {
    case 0:
        SetUpWindBand(side, copies, y, speed);
        AdvanceAnimPhase();
        return 1;
    case 1:
        if (SkillAnimFrame++ == 0) {
            PlaySoundEffect(sound);
            SetDollPose(actor, PoseActing);
        }
        MoveWindBand(copies);
        // 255 / 32 is 7.96875, which a float holds exactly, so the 32nd frame lands on 255 and
        // ends the phase without a rounding rest.
        level += kFadeStep;
        if (level >= 255.0f) {
            level = 255.0f;
            AdvanceAnimPhase();
        }
        return 1;
    case 2:
        if (SkillAnimFrame >= 60) {
            AdvanceAnimPhase();
            return 1;
        }
        MoveWindBand(copies);
        ++SkillAnimFrame;
        return 1;
    case 3:
        // The band keeps moving while it fades. It moves in 32 + 60 + 32 = 124 frames altogether;
        // only the set-up and the call that ends the sweep leave it standing.
        MoveWindBand(copies);
        level -= kFadeStep;
        if (level <= 0.0f) {
            level = 0.0f;
            SetDollPose(actor, PoseNormal);
            FinishAnimSteps();
        }
        return 1;
    default:
        return 0;
    }
}

// The 5 copies set up here must be the 5 drawn below, and the same holds for the 7 of skill 376.
int SkillAnimStep365(int32_t side) { return WindSweepStep(side, 5, 278.0, 32.0, 147); }
void SkillAnimDrawBack365(int32_t side) { DrawWindBand(side, ShinsokuairraidImage, 5, true); }

int SkillAnimStep376(int32_t side) {
    // The height is worked out on each call, but WindSweepStep uses it only in phase 0, so a later
    // movement of the actor's doll does not shift the band.
    return WindSweepStep(side, 7, double(DollCentre(AnimActor(side)).y), 48.0, 150);
}
void SkillAnimDrawBack376(int32_t side) { DrawWindBand(side, TachikazeImage, 7, true); }

// ================================ Skill 366 ===============================================
// The whirlwind in slot 0 (ParamA its cell, ParamB the cell timer); the flight
// of the target's picture in slot 1: ParamA the angle, ParamB the radius,
// ParamC the base height.

int SkillAnimStep366(int32_t side) {
    Battler& actor = AnimActor(side);
    Battler& target = AnimTarget(side);
    const double d = AnimDirection(side);
    switch (SkillAnimPhase) {
    case 0:
        SkillAnimPos[0] = Vec2{DollCentre(target).x, float(kGroundLine)};
        SkillAnimScale[0] = 4.0f;
        SkillAnimAngle[0] = 0.0f;
        SkillAnimAlpha[0] = 0.0f;
        SkillAnimParamA[0] = SkillAnimParamB[0] = 0.0f;
        // Side 0 starts at pi with a radius that runs negative, side 1 at 0 with one that runs
        // positive. The product r cos a is the same for both, so the doll first swings to the
        // right on either side, and only the sine part changes its sign.
        SkillAnimParamA[1] = float(side == 1 ? 0.0 : PI);
        SkillAnimParamB[1] = SkillAnimParamC[1] = 0.0f;
        AdvanceAnimPhase();
        return 1;
    case 1:  // charge
        if (++SkillAnimFrame == 1) SetDollPose(actor, PoseActing);
        if (SkillAnimFrame >= 16) AdvanceAnimPhase();
        return 1;
    case 2: {  // whirl
        const int f = SkillAnimFrame;
        if (f >= 120) {
            AdvanceAnimPhase();
            return 1;
        }
        if (f == 0) {
            SkillAnimAlpha[0] = 255.0f;
            PlaySoundEffect(81);
        }
        CycleCells(SkillAnimParamB[0], SkillAnimParamA[0], 0, 3);
        // The base height rises 2 a frame, since y grows downward: after 80 frames the doll
        // circles around a point 160 above its normal place.
        SkillAnimParamC[1] -= 2.0;
        const double a = SkillAnimParamA[1], r = SkillAnimParamB[1];
        target.spriteX = float(r * std::cos(a));
        // The sine part is quartered, which flattens the circle into an ellipse seen from the
        // side.
        target.spriteY = float(double(SkillAnimParamC[1]) + 0.25 * r * std::sin(a));
        SkillAnimParamA[1] = float(a - PI / 20.0 * d);
        // The radius grows by 2 a frame to 160 at frame 80 and by 12 from then on, which throws
        // the doll outward.
        SkillAnimParamB[1] = float(r - (f < 80 ? 2.0 : 12.0) * d);
        if (f < 80) SetDollPose(target, PoseHit);
        // 255 is a mark beyond the limit of 120, so the next call ends the phase. At frame 97 the
        // radius is 364 and the angle has moved 153 degrees past a whole number of turns, giving
        // an offset near -324, the first beyond 300. The limit of 120 ends the flight if this test
        // never holds.
        SkillAnimFrame = f >= 80 && (target.spriteX < -300.0f || target.spriteX > 300.0f) ? 255 : f + 1;
        return 1;
    }
    case 3:  // end
        SetDollPose(actor, PoseNormal);
        FinishAnimSteps();
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawFront366(int32_t) {
    BeginAnimDraw();
    const int level = LevelOf(SkillAnimAlpha[0]), cell = int(SkillAnimParamA[0]);
    // Cell 0 counts as an empty picture: while the cell stands at 0, nothing is drawn even at full
    // level.
    if (level > 0 && cell != 0) {
        SetBlendMode(kBlendAlpha, level);
        const double scale = SkillAnimScale[0];
        // The picture is stretched 4 times in width but only twice in height, and its point (62,
        // 142) is held on the ground line.
        DrawImageRotated3F(SkillAnimPos[0].x, SkillAnimPos[0].y, 62.0f, 142.0f, scale, scale / 2.0, 0.0,
                           SkillEffectSheets.tatumaki[cell], 1, 0);
    }
    EndAnimDraw();
}

// ================================ Skill 367 ===============================================
// Orbs 0-1: ParamA the orbit angle, ParamB the orbit height, ParamC mirrored,
// ParamD in front of the dolls.

namespace {

// 255 / 16, so 16 steps take an orb from nothing to full level or back.
constexpr float kLevelStep16 = 15.9375f;

// Puts orb k on an ellipse 32 wide and 8 high to either side, scaled by the doll's size. The
// actor's centre is read anew each time, so the x follows the doll, while the height comes from
// ParamB alone.
void PlaceOrbitingOrb(int32_t side, int k) {
    const double s = DollSize(AnimActor(side)), a = SkillAnimParamA[k];
    SkillAnimPos[k] = Vec2{float(double(DollCentre(AnimActor(side)).x) + 32.0 * s * std::cos(a)),
                           float(double(SkillAnimParamB[k]) + 8.0 * s * std::sin(a))};
}

void DrawOrbitingOrbs(bool front) {
    BeginAnimDraw();
    for (int k = 0; k < 2; ++k) {
        // The flag in ParamD selects the pass, so an orb is drawn either behind or in front of the
        // dolls, never in both passes of a frame.
        if ((SkillAnimParamD[k] != 0.0f) != front) continue;
        const int level = LevelOf(SkillAnimAlpha[k]);
        if (level <= 0) continue;
        SetBlendMode(kBlendAdd, level);
        DrawImageRotatedF(SkillAnimPos[k].x, SkillAnimPos[k].y, double(SkillAnimScale[k]), double(SkillAnimAngle[k]),
                          SkillEffectSheets.fazer[5], 1, SkillAnimParamC[k] != 0.0f ? 1 : 0);
    }
    EndAnimDraw();
}

}  // namespace

int SkillAnimStep367(int32_t side) {
    Battler& actor = AnimActor(side);
    const double s = DollSize(actor), d = AnimDirection(side);
    switch (SkillAnimPhase) {
    case 0:
        for (int k = 0; k < 2; ++k) {
            // The orbs start half a turn apart. Both then turn by the same step, so they stay
            // opposite each other.
            SkillAnimParamA[k] = float(k == 0 ? 0.0 : -PI * d);
            SkillAnimParamB[k] = float(double(DollCentre(actor).y) - 24.0 * s);
            PlaceOrbitingOrb(side, k);
            SkillAnimScale[k] = 4.0f;
            SkillAnimAngle[k] = float(PI / 2.0);
            SkillAnimAlpha[k] = 0.0f;
            SkillAnimParamC[k] = 0.0f;
            SkillAnimParamD[k] = 1.0f;
        }
        AdvanceAnimPhase();
        // Falling through lets the set-up call do the first fade step as well, so no frame is
        // spent on set-up alone.
        [[fallthrough]];
    case 1:  // fade in
        if (SkillAnimFrame >= 16) {
            PlaySoundEffect(79);
            AdvanceAnimPhase();
            return 1;
        }
        SetDollPose(actor, PoseActing);
        for (int k = 0; k < 2; ++k) RaiseLevel(SkillAnimAlpha[k], kLevelStep16);
        ++SkillAnimFrame;
        return 1;
    case 2:  // orbit
        if (SkillAnimFrame >= 89) {
            AdvanceAnimPhase();
            return 1;
        }
        for (int k = 0; k < 2; ++k) {
            // The orbs sink by half the doll's size factor each frame. Over 89 frames that is 44.5
            // sizes, from 24 above the actor's centre to 20.5 below its first height.
            SkillAnimParamB[k] += s / 2.0;
            PlaceOrbitingOrb(side, k);
            const double a = SkillAnimParamA[k];
            // A positive angle has a positive sine and so the lower, nearer half of the ellipse,
            // which belongs in front. At exactly 0 the flag keeps its last value.
            if (a > 0.0) SkillAnimParamD[k] = 1.0f;
            if (a < 0.0) SkillAnimParamD[k] = 0.0f;
            // Beyond a quarter turn the cosine is negative and the orb is left of the actor. The
            // rotation and the mirroring switch together there, so the picture faces the other way
            // on the way back.
            const bool far = std::fabs(a) > PI / 2.0;
            SkillAnimAngle[k] = float(far ? PI / 2.0 : -PI / 2.0);
            SkillAnimParamC[k] = far ? 0.0f : 1.0f;
            double next = double(SkillAnimParamA[k]) - PI / 20.0 * d;
            // The angle must stay between -pi and pi, because the tests above read its sign and
            // size. On side 0 orb 1 goes from -pi to -1.05 pi, is wrapped to 0.95 pi and so comes
            // to the front in the next frame.
            if (next < -PI) next += 2.0 * PI;
            if (next > PI) next -= 2.0 * PI;
            SkillAnimParamA[k] = float(next);
        }
        ++SkillAnimFrame;
        return 1;
    case 3:  // fade out
        if (SkillAnimFrame >= 16) {
            SkillAnimAlpha[0] = SkillAnimAlpha[1] = 0.0f;
            SetDollPose(actor, PoseNormal);
            FinishAnimSteps();
            return 1;
        }
        for (int k = 0; k < 2; ++k) LowerLevel(SkillAnimAlpha[k], kLevelStep16);
        ++SkillAnimFrame;
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawBack367(int32_t) { DrawOrbitingOrbs(false); }
void SkillAnimDrawFront367(int32_t) { DrawOrbitingOrbs(true); }

// ================================ Skills 368 and 369 ======================================

static int WindRingStep(int32_t side, const WindRingValues& v) {
    Battler& actor = AnimActor(side);
    switch (SkillAnimPhase) {
    case 0:
        SkillAnimPos[0] = DollCentre(actor);
        SkillAnimScale[0] = 4.0f;
        SkillAnimAngle[0] = 0.0f;
        SkillAnimAlpha[0] = 0.0f;
        AdvanceAnimPhase();
        return 1;
    case 1: {
        const int f = SkillAnimFrame++;
        if (f == 0) {
            PlaySoundEffect(v.startSound);
            SetDollPose(actor, PoseActing);
        }
        bool full = false;
        // With endAtFull the level decides when the phase ends, otherwise the frame count does.
        // Skill 368 rises by 4 in frames 0 to 29, stands at 120 and waits until frame 60; skill
        // 369 reaches 255 in its 32nd frame.
        if (v.endAtFull) {
            SkillAnimAlpha[0] += v.levelStep;
            if (double(SkillAnimAlpha[0]) >= 255.0) {
                SkillAnimAlpha[0] = 255.0f;
                full = true;
            }
        } else if (f < v.riseFrames) {
            SkillAnimAlpha[0] += v.levelStep;
        }
        TurnRing(side, v.turn);
        if (v.endAtFull ? full : f >= v.appearLast) AdvanceAnimPhase();
        return 1;
    }
    case 2:
        if (SkillAnimFrame >= 30) {
            AdvanceAnimPhase();
            return 1;
        }
        TurnRing(side, v.turn);
        ++SkillAnimFrame;
        return 1;
    case 3:
        TurnRing(side, v.turn);
        // The first 30 calls only turn the ring. The fade then starts from whatever level the
        // appearing left: 120 at 4 a frame is gone in 30 frames.
        if (++SkillAnimFrame >= 31) {
            SkillAnimAlpha[0] -= v.fadeStep;
            if (SkillAnimAlpha[0] <= 0.0f) {
                SkillAnimAlpha[0] = 0.0f;
                SetDollPose(actor, PoseNormal);
                FinishAnimSteps();
            }
        }
        return 1;
    default:
        return 0;
    }
}

int SkillAnimStep368(int32_t side) { return WindRingStep(side, WindRingValues{147, 4.0, 30, 60, false, 0.04, 4.0}); }
void SkillAnimDrawFront368(int32_t side) { DrawSpinningSprite(side, JunpuuImage); }

int SkillAnimStep369(int32_t side) {
    // The two zeros are riseFrames and appearLast, which are not read while endAtFull is true.
    return WindRingStep(side, WindRingValues{23, kFadeStep, 0, 0, true, 0.06, kFadeStep});
}
void SkillAnimDrawFront369(int32_t side) { DrawSpinningSprite(side, IdatenImage); }

// ================================ Skills 370 and 379 ======================================

namespace {
// 128 / 60, so a picture needs about 60 frames to reach its highest level of 128, roughly half
// transparent.
const double kCalmStep = 32.0 / 15.0;
}  // namespace

int SkillAnimStep370(int32_t side) {
    Battler& actor = AnimActor(side);
    switch (SkillAnimPhase) {
    case 0:
        for (int k = 0; k < 2; ++k) {
            SkillAnimPos[k] = Vec2{480.0f, 0.0f};
            SkillAnimScale[k] = 4.0f;
            SkillAnimAngle[k] = 0.0f;
            SkillAnimAlpha[k] = 0.0f;
        }
        AdvanceAnimPhase();
        return 1;
    case 1:
        if (SkillAnimFrame++ == 0) {
            PlaySoundEffect(105);
            SetDollPose(actor, PoseActing);
        }
        SkillAnimAlpha[0] += kCalmStep;
        // The second picture starts only after the first has reached 128, since phase 2 is entered
        // from here.
        if (double(SkillAnimAlpha[0]) >= 128.0) {
            SkillAnimAlpha[0] = 128.0f;
            AdvanceAnimPhase();
        }
        return 1;
    case 2:
        if (SkillAnimFrame >= 120) {
            AdvanceAnimPhase();
            return 1;
        }
        // The phase lasts 120 frames but the rise only about 60; the hold at 128 makes the rest a
        // pause with both pictures standing.
        SkillAnimAlpha[1] += kCalmStep;
        if (double(SkillAnimAlpha[1]) > 128.0) SkillAnimAlpha[1] = 128.0f;
        ++SkillAnimFrame;
        return 1;
    case 3:
        SkillAnimAlpha[0] -= kCalmStep;
        SkillAnimAlpha[1] -= kCalmStep;
        // Both must be down before either is reset. They start from the same 128, so they normally
        // arrive together.
        if (SkillAnimAlpha[0] <= 0.0f && SkillAnimAlpha[1] <= 0.0f) {
            SkillAnimAlpha[0] = SkillAnimAlpha[1] = 0.0f;
            SetDollPose(actor, PoseNormal);
            FinishAnimSteps();
        }
        return 1;
    default:
        return 0;
    }
}

// Each picture whose level truncates above 0: blend alpha at it, drawn with
// its point (135, 0) (picture 1) or (135, 83.5) (picture 2) on its position,
// scale 4, mirrored for side 1.
static void DrawCalmPictures(int32_t side, const int32_t* pictures) {
    // Both pictures share the position (480, 0), so the pivot alone separates them: the first has
    // its top edge at 0, the second at -83.5 x 4 = -334.
    static const float kPivotY[2] = {0.0f, 83.5f};
    BeginAnimDraw();
    for (int k = 0; k < 2; ++k) {
        const int level = LevelOf(SkillAnimAlpha[k]);
        if (level <= 0) continue;
        SetBlendMode(kBlendAlpha, level);
        DrawImageRotated2F(SkillAnimPos[k].x, SkillAnimPos[k].y, 135.0f, kPivotY[k], 4.0, 0.0, pictures[k], 1,
                           side == 1 ? 1 : 0);
    }
    EndAnimDraw();
}

void SkillAnimDrawBack370(int32_t side) { DrawCalmPictures(side, NagiImage); }

void SkillAnimDrawBack379(int32_t side) { DrawCalmPictures(side, SeionImage); }

// ================================ Skill 371 ===============================================
// Skill 159's volley: slower shots, 5 frames apart, for 60 frames whatever
// stays visible.

int SkillAnimStep371(int32_t side) { return FrontVolleyStep(side, FrontVolleyValues{12.0, 5, 60, false, 71}); }
// The last slot is included, so 0 to 2 are three shots.
void SkillAnimDrawFront371(int32_t) { DrawSpriteFront(0, 2, kBlendAdd, SkillEffectSheets.fazer[5]); }

// ================================ Skill 372 ===============================================
// Skill 28's blade volley with three waves of two scales, 10 frames apart,
// at 24 a frame; the closing leaves their levels as they are.

int SkillAnimStep372(int32_t side) {
    static const double kDy[6] = {-32.0, 32.0, -32.0, 32.0, -32.0, 32.0};
    static const int kLaunch[6] = {0, 0, 10, 10, 20, 20};
    BladeVolleyValues v{6, kDy, kLaunch, PI / 2.0, 0.0, 71, false, false};
    // These two are set by name because the list above stops before them. The count of 6 is
    // repeated in the draw function below.
    v.keepLevels = true;
    v.speed = 24.0;
    return BladeVolleyStep(side, v);
}

void SkillAnimDrawFront372(int32_t side) {
    DrawMirroredVolley(side, SkillEffectSheets.mgc6[6], 6, SkillEffectSheets.uroko[6]);
}

// ================================ Skill 375 ===============================================

void SkillAnimDrawFront375(int32_t) { DrawSpriteFront(0, 8, kBlendAlpha, SkillEffectSheets.fuda[6]); }

// ================================ Skill 377 ===============================================
// Balls 0-2: ParamA launch frame, ParamB hit.

int SkillAnimStep377(int32_t side) {
    Battler& actor = AnimActor(side);
    switch (SkillAnimPhase) {
    case 0: {
        // The order is reversed by side because a larger angle points down when flying right and
        // up when flying left. Ball 2 on side 0 and ball 0 on side 1 are the lowest, and they
        // leave first.
        static const int kLaunch[2][3] = {{17, 9, 1}, {1, 9, 17}};
        const Vec2 c = DollCentre(actor);
        const Vec2 s{float(double(c.x) + 32.0 * double(DollSize(actor)) * AnimDirection(side)), c.y};
        const double a = AngleTo(s, DollCentre(AnimTarget(side)));
        for (int k = 0; k < 3; ++k) {
            const double direction = a + PI / 16.0 * double(k - 1);
            SkillAnimPos[k] = s;
            PolarToVector(SkillAnimVel[k], float(direction), 32.0f);
            SkillAnimAngle[k] = float(direction + PI / 2.0);
            SkillAnimScale[k] = 2.0f;
            SkillAnimAlpha[k] = 0.0f;
            SkillAnimParamA[k] = float(kLaunch[side == 1 ? 1 : 0][k]);
            SkillAnimParamB[k] = 0.0f;
        }
        AdvanceAnimPhase();
        [[fallthrough]];
    }
    case 1:  // charge
        if (++SkillAnimFrame == 1) SetDollPose(actor, PoseActing);
        if (SkillAnimFrame >= 16) AdvanceAnimPhase();
        return 1;
    case 2: {  // flight
        // The count starts at 1, matching the launch frames 1, 9 and 17; a launch frame of 0 would
        // never be met by the equality test below, and the ball would stay hidden.
        const int c = ++SkillAnimFrame;
        if (c >= 70) {
            SetDollPose(actor, PoseNormal);
            for (int k = 0; k < 3; ++k) SkillAnimAlpha[k] = 0.0f;
            FinishAnimSteps();
            // This end answers 0 in the closing call itself, whereas skill 363, for example, still
            // answers 1 there.
            return 0;
        }
        OncePerCallSound launch, hit;
        for (int k = 0; k < 3; ++k) {
            if (double(c) < double(SkillAnimParamA[k])) continue;
            // The ball moves before it is shown, so it first appears one step of 32 away from its
            // start.
            MoveSprite(k);
            if (c == int(SkillAnimParamA[k])) {
                SkillAnimAlpha[k] = 255.0f;
                launch.Play(79);
            }
        }
        for (int k = 0; k < 3; ++k) {
            if (SkillAnimParamB[k] != 0.0f || !HitsTarget(side, k)) continue;
            SkillAnimParamB[k] = 1.0f;
            hit.Play(68);
            SetDollPose(AnimTarget(side), PoseHit);
        }
        return 1;
    }
    default:
        return 0;
    }
}

void SkillAnimDrawFront377(int32_t) { DrawSpriteFront(0, 2, kBlendAdd, SkillEffectSheets.hadoudan_3[6]); }

// ================================ Skill 378 ===============================================
// Blades 0-2: ParamA launch frame, ParamB hit, ParamC cell, ParamD launched;
// blade k's trail in slots 3 + 3k (newest) to 5 + 3k. The band of eight
// copies in slots 1001-1008.

namespace {

constexpr int kBlades378 = 3, kBandCopies378 = 8;

// Blade 0 uses 3 to 5, blade 1 uses 6 to 8 and blade 2 uses 9 to 11, clear of the blades
// themselves in 0 to 2.
int TrailSlot(int blade, int age) { return 3 + 3 * blade + age; }

}  // namespace

// Throws blades one after another over a moving band. Each blade is released by the hit of the one
// before it, not by a timetable.
int SkillAnimStep378(int32_t side) {
    Battler& actor = AnimActor(side);
    Battler& target = AnimTarget(side);
    float& bandLevel = SkillAnimAlpha[kScreenTintSlot];
    switch (SkillAnimPhase) {
    case 0: {
        const double d = AnimDirection(side), st = DollSize(target);
        const Vec2 c = DollCentre(actor), t = DollCentre(target);
        const float x = float(double(c.x) + 32.0 * double(DollSize(actor)) * d);
        for (int k = 0; k < kBlades378; ++k) {
            SkillAnimPos[k] = Vec2{x, float(double(t.y) + st * double(GetRandom(31) - 16))};
            SkillAnimVel[k] = Vec2{float(46.0 * d), 0.0f};
            SkillAnimAngle[k] = float(PI / 2.0 * d);
            SkillAnimScale[k] = 2.0f;
            SkillAnimAlpha[k] = 0.0f;
            // 255 lies beyond the 89 frames of the flight, so it means waiting: blades 1 and 2
            // leave only when a hit rewrites this value.
            SkillAnimParamA[k] = k == 0 ? 1.0f : 255.0f;
            SkillAnimParamB[k] = SkillAnimParamC[k] = SkillAnimParamD[k] = 0.0f;
            for (int j = 0; j < 3; ++j) SkillAnimPos[TrailSlot(k, j)] = SkillAnimPos[k];
        }
        SetUpWindBand(side, kBandCopies378, 278.0, 48.0);
        AdvanceAnimPhase();
        [[fallthrough]];
    }
    case 1:  // charge
        if (++SkillAnimFrame == 1) SetDollPose(actor, PoseActing);
        MoveWindBand(kBandCopies378);
        RaiseLevel(bandLevel, 15.9375);
        if (SkillAnimFrame >= 16) AdvanceAnimPhase();
        return 1;
    case 2: {  // flight
        if (SkillAnimFrame + 1 > 89) {
            AdvanceAnimPhase();
            return 1;
        }
        const int c = ++SkillAnimFrame;
        MoveWindBand(kBandCopies378);
        OncePerCallSound launch, hit;
        for (int k = 0; k < kBlades378; ++k) {
            SkillAnimParamC[k] = SkillAnimParamC[k] >= 2.0f ? 0.0f : SkillAnimParamC[k] + 1.0f;
            // The trail is shifted from the oldest place to the newest, as the other order would
            // copy one position into all three. The newest takes the blade's place before it
            // moves.
            SkillAnimPos[TrailSlot(k, 2)] = SkillAnimPos[TrailSlot(k, 1)];
            SkillAnimPos[TrailSlot(k, 1)] = SkillAnimPos[TrailSlot(k, 0)];
            SkillAnimPos[TrailSlot(k, 0)] = SkillAnimPos[k];
            if (double(c) >= double(SkillAnimParamA[k])) {
                MoveSprite(k);
                // The launch test stays true in later frames, so ParamD keeps the level and the
                // sound to the first one.
                if (SkillAnimParamD[k] == 0.0f) {
                    SkillAnimParamD[k] = 1.0f;
                    SkillAnimAlpha[k] = 255.0f;
                    launch.Play(71);
                }
            }
            if (SkillAnimParamB[k] == 0.0f && HitsTarget(side, k)) {
                SkillAnimParamB[k] = 1.0f;
                // Frame 1 is already past, so the next blade starts in this same call when the
                // loop reaches it. If a blade misses, those after it stay hidden.
                if (k + 1 < kBlades378) SkillAnimParamA[k + 1] = 1.0f;
                hit.Play(68);
                SetDollPose(target, PoseHit);
            }
            // A blade that has hit fades while it flies on, gone after 16 frames at 16 each.
            if (SkillAnimParamB[k] != 0.0f) LowerLevel(SkillAnimAlpha[k], 16.0);
        }
        return 1;
    }
    case 3:  // end
        MoveWindBand(kBandCopies378);
        bandLevel -= 15.9375;
        SetDollPose(actor, PoseNormal);
        // From 255 the 16th lowering gives exactly 0, which does not pass this test; the 17th goes
        // below it and ends the skill. Blades that missed keep their level until then.
        if (bandLevel < 0.0f) {
            bandLevel = 0.0f;
            for (int k = 0; k < kBlades378; ++k) SkillAnimAlpha[k] = 0.0f;
            FinishAnimSteps();
        }
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawFront378(int32_t side) {
    BeginAnimDraw();
    const int flip = side == 1 ? 1 : 0;
    for (int k = 0; k < kBlades378; ++k) {
        const int level = LevelOf(SkillAnimAlpha[k]);
        if (level <= 0) continue;
        const int image = SkillEffectSheets.hadoudan_3[12 + int(SkillAnimParamC[k])];
        const double scale = SkillAnimScale[k], angle = SkillAnimAngle[k];
        SetBlendMode(kBlendAdd, level);
        DrawImageRotatedF(SkillAnimPos[k].x, SkillAnimPos[k].y, scale, angle, image, 1, flip);
        for (int j = 0; j < 3; ++j) {
            // Integer division dims the trail with age: a blade at 255 has copies at 127, 63 and
            // 42. They share its cell and angle, and vanish with it.
            SetBlendMode(kBlendAdd, level / (2 * (j + 1)));
            const Vec2 p = SkillAnimPos[TrailSlot(k, j)];
            DrawImageRotatedF(p.x, p.y, scale, angle, image, 1, flip);
        }
    }
    EndAnimDraw();
}

// ================================ Skill 373 ===============================================
// Skill 34's spinning flight with a longer appearing: it turns through the
// switching call 61, which requests sound 79.

int SkillAnimStep373(int32_t side) { return SpinFlightStep(side, SpinFlightValues{61, 61, 8.0, 79}); }
void SkillAnimDrawFront373(int32_t side) { DrawSpinningSprite(side, SayoarashiImage); }

// ================================ Skill 374 ===============================================
// A ball: ParamA launch frame, ParamB hit.

// --- Wind balls thrown in a fan -------------------------------------------------------
// `count` balls from the actor's front (its body radius toward the opponent)
// toward the target's centre, fanned `fanStep` x d apart about that line,
// at `speed`, turned across their flight, scale 4, launched `launchStep`
// frames apart from 0. Skill 374's set-up.
static void WindBallFanSetUp(int32_t side, int count, double fanStep, double speed, int launchStep) {
    const Battler& actor = AnimActor(side);
    const Vec2 c = DollCentre(actor);
    const double d = AnimDirection(side);
    const Vec2 s{float(double(c.x) + 32.0 * double(DollSize(actor)) * d), c.y};
    const double a = AngleTo(s, DollCentre(AnimTarget(side)));
    for (int k = 0; k < count; ++k) {
        // The integer division centres an odd count: 3 balls get -1, 0 and 1, so the middle one
        // flies straight at the target. A count of 4 would give -1 to 2. The factor d keeps ball 0
        // uppermost on both sides.
        const double direction = a + fanStep * double(k - (count - 1) / 2) * d;
        SkillAnimPos[k] = s;
        PolarToVector(SkillAnimVel[k], float(direction), float(speed));
        SkillAnimAngle[k] = float(direction + PI / 2.0);
        SkillAnimScale[k] = 4.0f;
        SkillAnimAlpha[k] = 0.0f;
        SkillAnimParamA[k] = float(launchStep * k);
        SkillAnimParamB[k] = 0.0f;
    }
}

namespace {
// Binds the values of skill 374 into a function that takes only the side, the form in which the
// volley step receives its set-up. A launch step of 0 releases the three balls together; the 3 is
// repeated in the step and the draw.
void WindBallFan374(int32_t side) { WindBallFanSetUp(side, 3, PI / 20.0, 32.0, 0); }
}  // namespace

int SkillAnimStep374(int32_t side) { return HitAndFadeVolleyStep(side, WindBallFan374, 3, 60, 79); }
void SkillAnimDrawFront374(int32_t) {
    DrawAuraAndShots(SkillEffectSheets.mgc6[6], 3, &SkillEffectSheets.kazeuzudan[6], false, true);
}

// ================================ Skill 380 ===============================================

namespace {
constexpr int kTint = 1001, kFlash = 1002;
}  // namespace

void DrawScreenDarkenAndSprite(int32_t) {
    BeginAnimDraw();
    // Subtracting white takes the same amount from each colour channel, so the screen darkens
    // without changing its hue.
    DrawTintLayer(255, 255, 255, kBlendSubtract, kTint);
    // Only the x of slot 0 is used; the picture is put on the ground line whatever height the slot
    // has.
    if (SkillAnimScale[0] > 0.0f && LevelOf(SkillAnimAlpha[0]) > 0)
        DrawImageRotated2F(SkillAnimPos[0].x, float(kGroundLine), 28.0f, 0.0f, double(SkillAnimScale[0]), 0.0,
                           SkillEffectSheets.spotlight[3], 1, 0);
    EndAnimDraw();
}

void SkillAnimDrawFront380(int32_t) { DrawLightColumnFront(Spotlight2Images); }

