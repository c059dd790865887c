/*
 * Plays a run of skill animations over one shared set of arrays, indexed by slot: position,
 * velocity, scale, angle, level and free parameters. A step function changes them by one frame per
 * call and the draw functions turn them into pictures, so both must agree on what a slot holds.
 * Longer animations give a set-up, an opening, a body and a close to ThreePhaseStep, or switch on
 * SkillAnimPhase; short ones hand their numbers to a shared routine. The set-up must come first,
 * because later phases read the flags and counters it fills.
 */
#include "skill_anims/anims_266_278.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/auras.h"
#include "skill_anims/kit/beams.h"
#include "skill_anims/kit/falls.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/orbits.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/plants.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/summons.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/volleys.h"
#include "skill_anims/own_images.h"

// ================================ Skill 266 ===============================================

int SkillAnimStep266(int32_t side) { return CirclingOrbsStep(side, 89, 0); }
void SkillAnimDrawFront266(int32_t side) { DrawCirclingOrbs(side, kBlendAdd, SkillEffectSheets.oodama[4]); }

// ================================ Skill 267 ===============================================

int SkillAnimStep267(int32_t side) { return FallingSeedsStep(side, 2.0, 0.0, true); }
void SkillAnimDrawBack267(int32_t) { DrawGroundRingBack(SkillEffectSheets.mgc6[4]); }
void SkillAnimDrawFront267(int32_t) { DrawSpriteFront(0, 2, kBlendAlpha, SkillEffectSheets.maintrap); }

// ================================ Skill 268 ===============================================
// The band of three copies as the wind band keeps it (slots 1001-1003).

namespace {
// Set-up, movement and drawing take this same count; a different number in one of them would leave
// copies unmoved or undrawn.
constexpr int kBandCopies = 3;
}  // namespace

namespace {

// Fade out.
void Close268(int32_t side) {
    Battler& actor = AnimActor(side);
    float& level = SkillAnimAlpha[kScreenTintSlot];
    // The band keeps moving while it fades, so it doesn't freeze on screen before it is gone.
    MoveWindBand(kBandCopies);
    level = float(double(level) - kFadeStep);
    if (level <= 0.0f) {
        level = 0.0f;
        SetDollPose(actor, PoseNormal);
        FinishAnimSteps();
    }
}

void SetUp268(int32_t side) {
    SetUpWindBand(side, kBandCopies, 278.0, 8.0);
    EnterFirstPhase();
}

// Fade in.
void Open268(int32_t side) {
    Battler& actor = AnimActor(side);
    float& level = SkillAnimAlpha[kScreenTintSlot];
    // The counter is tested before it is raised, so the sound and the pose come on the first call
    // of the phase only.
    if (SkillAnimFrame++ == 0) {
        PlaySoundEffect(146);
        SetDollPose(actor, PoseActing);
    }
    MoveWindBand(kBandCopies);
    level = float(double(level) + kFadeStep);
    // The level ends the phase here, not the frame count, so the length of the fade follows from
    // kFadeStep. Clamping to 255 gives the close an exact starting level.
    if (level >= 255.0f) {
        level = 255.0f;
        AdvanceAnimPhase();
    }
}

// Sweep.
void Body268(int32_t side) {
    MoveWindBand(kBandCopies);
    // Raised before the test, so a count that starts from 0 ends the sweep on the 60th call.
    if (++SkillAnimFrame >= 60) AdvanceAnimPhase();
}

}  // namespace

int SkillAnimStep268(int32_t side) {
    return ThreePhaseStep(side, SetUp268, Open268, Body268, Close268);
}

void SkillAnimDrawBack268(int32_t side) { DrawWindBand(side, KousaImage, kBandCopies, true); }

// ================================ Skill 269 ===============================================

int SkillAnimStep269(int32_t side) { return LobbedMudBallsStep(side); }
void SkillAnimDrawFront269(int32_t) { DrawMudBalls(SkillEffectSheets.mgc5[4], &SkillEffectSheets.doroyukidama[0]); }

// ================================ Skills 270 and 272 ======================================
// Stones 0-5: ParamA launch frame, ParamB hit the target, ParamC bounced off
// the floor, ParamD picture.

namespace {
constexpr int kStones = 6;
}  // namespace

// Runs its own phases: 0 places the stones, 1 poses the actor, 2 rains, 3 restores the pose and
// ends. A result of 1 means that a phase was run, 0 that the phase number is past the last one.
static int StoneRainStep(int32_t side, int rainFrames, bool pictures) {
    Battler& actor = AnimActor(side);
    Battler& target = AnimTarget(side);
    switch (SkillAnimPhase) {
    case 0: {
        const double tx = DollCentre(target).x, st = DollSize(target);
        for (int i = 0; i < kStones; ++i) {
            // The sideways spread grows with the target: at size 2 a draw of 5 gives 2 * (5 - 15),
            // so 20 pixels left of its centre. The stones wait at y -128, above the top edge of
            // the screen.
            SkillAnimPos[i] = Vec2{float(tx + st * double(GetRandom(30) - 15)), -128.0f};
            SkillAnimVel[i] = Vec2{0.0f, 0.0f};
            SkillAnimAngle[i] = 0.0f;
            SkillAnimScale[i] = 4.0f;
            SkillAnimAlpha[i] = 0.0f;
            // Launches are four frames apart: 0, 4, 8, 12, 16 and 20.
            SkillAnimParamA[i] = float(4 * i);
            SkillAnimParamB[i] = SkillAnimParamC[i] = 0.0f;
            // Without `pictures` the slot keeps whatever value it had, so only a draw function
            // whose step asked for pictures may use ParamD as an index.
            if (pictures) SkillAnimParamD[i] = float(GetRandom(5));
        }
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        return 1;
    }
    case 1:
        SetDollPose(actor, PoseActing);
        AdvanceAnimPhase();
        return 1;
    case 2:
        // No phase change is made here: StoneRainFrame gets the frame limit and has to move on to
        // phase 3 itself.
        StoneRainFrame(side, kStones, rainFrames, false);
        return 1;
    case 3:
        SetDollPose(actor, PoseNormal);
        FinishAnimSteps();
        return 1;
    default:
        return 0;
    }
}

int SkillAnimStep270(int32_t side) { return StoneRainStep(side, 100, true); }

void SkillAnimDrawFront270(int32_t) {
    BeginAnimDraw();
    // Drawn slot by slot because the stones differ in picture; skill 272 has one picture for the
    // whole range and can use DrawSpriteFront.
    for (int i = 0; i < kStones; ++i)
        DrawSlotSprite(i, kBlendAlpha, SkillEffectSheets.ishi[int(SkillAnimParamD[i])], double(SkillAnimScale[i]),
                       double(SkillAnimAngle[i]));
    EndAnimDraw();
}

int SkillAnimStep272(int32_t side) { return StoneRainStep(side, 150, false); }
void SkillAnimDrawFront272(int32_t) { DrawSpriteFront(0, kStones - 1, kBlendAdd, SkillEffectSheets.tyuudama[4]); }

// ================================ Skill 271 ===============================================

namespace {
// Fixes the 2 and the 24.0, so that the set-up takes the side alone and can be passed to
// HitAndFadeVolleyStep as a callback.
void TwoEarthOrbFans(int32_t side) { OrbFanGroupsSetUp(side, 2, 24.0); }
}  // namespace

int SkillAnimStep271(int32_t side) { return HitAndFadeVolleyStep(side, TwoEarthOrbFans, 8, 60, 92); }
void SkillAnimDrawFront271(int32_t) {
    DrawAuraAndShots(SkillEffectSheets.mgc6[4], 8, &SkillEffectSheets.tyuudama[4], false, false);
}

// ================================ Skill 273 ===============================================

void SkillAnimDrawFront273(int32_t) { DrawSpriteFront(0, 8, kBlendAlpha, SkillEffectSheets.fuda[4]); }

// ================================ Skill 274 ===============================================

int SkillAnimStep274(int32_t side) { return SpiralPairsStep(side, true, 112); }
void SkillAnimDrawBack274(int32_t) { DrawSpiralBack(SkillEffectSheets.mgc5[4], SkillEffectSheets.tyuudama[4]); }
void SkillAnimDrawFront274(int32_t) { DrawSpiralFront(SkillEffectSheets.tyuudama[4]); }

// ================================ Skill 275 ===============================================

void SkillAnimDrawFront275(int32_t) { DrawBeastSummon(KouryuuImages); }

// ================================ Skill 276 ===============================================
// Eruptions 0-4: ParamA frame counter, ParamB cell, ParamC start delay. The
// darkening: level SkillAnimAlpha[10], ParamA[10] 1 while rising; the shake
// amplitude in ParamB[10]. The flattened aura in slot 1000.

namespace {
// Slot 10 lies clear of eruption slots 0-4, whose ParamA and ParamB have other meanings. Keep
// kDark at or above kEruptions if more are added.
constexpr int kEruptions = 5, kDark = 10;
}  // namespace

namespace {

// Settle.
void Close276(int32_t side) {
    Battler& actor = AnimActor(side);
    Battler& target = AnimTarget(side);
    float& dark = SkillAnimAlpha[kDark];
    LowerLevel(dark, 16.0);
    ClearFieldShake();
    target.spriteX = target.spriteY = target.spriteAngle = 0.0f;
    TurnChargeAura();
    SetDollPose(actor, PoseNormal);
    // The aura decides when the animation ends: the lines above repeat on each call until
    // ShrinkChargeAura returns nonzero, which does no harm as they assign fixed values or lower a
    // level.
    if (ShrinkChargeAura(1.0f, 16.0) != 0) FinishAnimSteps();
}

void SetUp276(int32_t side) {
    Battler& target = AnimTarget(side);
    float& dark = SkillAnimAlpha[kDark];
    float& rising = SkillAnimParamA[kDark];
    float& amplitude = SkillAnimParamB[kDark];
    const Vec2 g{DollCentre(target).x, float(kGroundLine)};
    for (int i = 0; i < kEruptions; ++i) {
        // Angles of 18, 54, 90, 126 and 162 degrees put the eruptions on the lower half of a flat
        // ellipse around the ground point, from right to left. Eruption 0 lies about 152 pixels
        // right and 25 down, eruption 2 straight below by 80.
        const double e = PI / 10.0 + double(i) * PI / 5.0;
        SkillAnimPos[i] = Vec2{float(double(g.x) + 160.0 * std::cos(e)), float(double(g.y) + 80.0 * std::sin(e))};
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamA[i] = SkillAnimParamB[i] = 0.0f;
        // Turns the order round by side: for side 0 the leftmost, number 4, has delay 0 and number
        // 0 has 64; for the other side the rightmost starts first.
        SkillAnimParamC[i] = float(side == 0 ? 16 * (4 - i) : 16 * i);
    }
    dark = 0.0f;
    rising = 1.0f;
    amplitude = 32.0f;
    StartChargeAura(g);
    EnterFirstPhase();
}

// Charge.
void Open276(int32_t side) {
    Battler& actor = AnimActor(side);
    if (SkillAnimFrame == 0) SetDollPose(actor, PoseActing);
    GrowChargeAura(1.0f, 16.0, 256.0);
    TurnChargeAura();
    // Sixteen calls at 16 a call match the 256 given to GrowChargeAura, so a change to one number
    // needs the other changed too.
    if (++SkillAnimFrame >= 16) AdvanceAnimPhase();
}

// Quake, frames 1-179.
void Body276(int32_t side) {
    Battler& target = AnimTarget(side);
    float& dark = SkillAnimAlpha[kDark];
    float& rising = SkillAnimParamA[kDark];
    float& amplitude = SkillAnimParamB[kDark];
    if (SkillAnimFrame >= 179) {
        // The phase moves on before Close276 runs, because that call may already finish the
        // animation and a later phase change would disturb it.
        AdvanceAnimPhase();
        Close276(side);  // the settle begins in this call
        return;
    }
    const int n = ++SkillAnimFrame;
    TurnChargeAura();
    if (n == 1) PlaySoundEffect(80);
    // From 32 the shake dies away in about 160 frames, before the quake ends; the clamp keeps it
    // from swinging up again with a negative amplitude.
    amplitude = float(double(amplitude) - 0.2);
    if (amplitude < 0.0f) amplitude = 0.0f;
    const double half = double(amplitude) / 2.0;
    // The integer division flips the sign every two frames: frame 1 is up, 2 and 3 down, 4 and 5
    // up. On frame 2 the amplitude is 31.6, so the field moves by 15.8.
    SetFieldShake(0.0f, float((n / 2) % 2 == 1 ? half : -half));
    if (rising != 0.0f) {
        // Sixteen steps of 8 reach 128 on frame 16; frame 17 would pass it, so it clears `rising`
        // instead. The return below holds back the hit pose and the eruptions until frame 18.
        if (double(dark) + 8.0 > 128.0) {
            dark = 128.0f;
            rising = 0.0f;
        } else {
            dark = float(double(dark) + 8.0);
        }
        return;
    }
    SetDollPose(target, PoseHit);
    for (int i = 0; i < kEruptions; ++i) {
        // Delay 0 passes from frame 17 but is first looked at on frame 18. Delays 16, 32, 48 and
        // 64 start on frames 33, 49, 65 and 81.
        if (!(double(SkillAnimParamC[i]) + 16.0 < double(n))) continue;
        SkillAnimAlpha[i] = 255.0f;
        SkillAnimParamA[i] += 1.0;
        // A cell lasts four counts: 4-7 show cell 1, 24-27 show cell 6.
        SkillAnimParamB[i] = float(int(SkillAnimParamA[i]) / 4);
        // The counter goes on rising after the end, so cell and level are forced on each later
        // frame. Otherwise the cell would pass 6 and index beyond the pictures used here, and the
        // level set above would show the eruption again.
        if (SkillAnimParamA[i] >= 28.0f) {
            SkillAnimParamB[i] = 6.0f;
            SkillAnimAlpha[i] = 0.0f;
        }
    }
}

}  // namespace

int SkillAnimStep276(int32_t side) {
    return ThreePhaseStep(side, SetUp276, Open276, Body276, Close276, true);
}

void SkillAnimDrawBack276(int32_t) {
    if (LevelOf(SkillAnimAlpha[kDark]) > 0) DrawTintLayer(128, 64, 0, kBlendAlpha, kDark);
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Ground, kBlendAdd, SkillEffectSheets.mgc6[1]);
    EndAnimDraw();
}

void SkillAnimDrawFront276(int32_t) {
    BeginAnimDraw();
    for (int i = 0; i < kEruptions; ++i) {
        const int level = LevelOf(SkillAnimAlpha[i]);
        if (level <= 0) continue;
        const double s = SkillAnimScale[i];
        SetBlendMode(kBlendAdd, level);
        // Image point (15, 86) sits on the slot's position and the height is stretched to twice
        // the width, 8 against 4, so the column towers over its spot on the ground.
        DrawImageRotated3F(SkillAnimPos[i].x, SkillAnimPos[i].y, 15.0f, 86.0f, s, 2.0 * s, 0.0,
                           SkillEffectSheets.funka[int(SkillAnimParamB[i])], 1);
    }
    EndAnimDraw();
}

// ================================ Skill 277 ===============================================
// The back light in slot 1001, the front light in slot 1002.

void SkillAnimDrawBack277(int32_t) { DrawHangingLight(kBackLightSlot, kBlendAlpha, Ougon1Image); }
void SkillAnimDrawFront277(int32_t) { DrawHangingLight(kFrontLightSlot, kBlendAdd, Ougon2Image); }

// ================================ Skill 278 ===============================================
// The ball in slot 0 (ParamB hit), the flash in slot 1 (ParamA started,
// ParamB its frames), the darkening's level in SkillAnimAlpha[2].

namespace {
constexpr int kBall = 0, kFlash = 1, kEarthDark = 2;
}  // namespace

namespace {

// Fade.
void Close278(int32_t side) {
    Battler& actor = AnimActor(side);
    float& dark = SkillAnimAlpha[kEarthDark];
    // From 255 the flash needs 30 calls at 8.5 and the darkening 32 at 8, so the flash is gone
    // first. After a miss it is still 0.
    LowerLevel(SkillAnimAlpha[kFlash], 8.5);
    dark = float(double(dark) - 8.0);
    if (dark <= 0.0f) {
        // Needed after a miss, when the ball is still at full level; a hit has already hidden it.
        SkillAnimAlpha[kBall] = 0.0f;
        dark = 0.0f;
        SetDollPose(actor, PoseNormal);
        FinishAnimSteps();
    }
}

void SetUp278(int32_t side) {
    Battler& actor = AnimActor(side);
    Battler& target = AnimTarget(side);
    float& dark = SkillAnimAlpha[kEarthDark];
    const Vec2 a = DollCentre(actor);
    // The height above the actor scales with its size: 128 pixels at size 2. The aim below is
    // taken from this raised point, so the ball flies through the target's centre.
    const Vec2 p{a.x, float(double(a.y) - 64.0 * double(DollSize(actor)))};
    const double theta = AngleTo(p, DollCentre(target));
    SkillAnimPos[kBall] = p;
    PolarToVector(SkillAnimVel[kBall], float(theta), 32.0f);
    // A quarter turn is added because the picture's own upright direction is not the zero angle of
    // the flight.
    SkillAnimAngle[kBall] = float(theta + PI / 2.0);
    SkillAnimScale[kBall] = 0.0f;
    SkillAnimAlpha[kBall] = 255.0f;
    SkillAnimParamA[kBall] = 1.0f;
    SkillAnimParamB[kBall] = 0.0f;
    SkillAnimPos[kFlash] = Vec2{480.0f, 278.0f};
    SkillAnimScale[kFlash] = 4.0f;
    SkillAnimAlpha[kFlash] = 0.0f;
    SkillAnimParamA[kFlash] = SkillAnimParamB[kFlash] = 0.0f;
    dark = 0.0f;
    EnterFirstPhase();
}

// The ball grows.
void Open278(int32_t side) {
    Battler& actor = AnimActor(side);
    float& dark = SkillAnimAlpha[kEarthDark];
    if (SkillAnimFrame++ == 0) SetDollPose(actor, PoseActing);
    // Sixteen calls of 15.9375 make 255, so full darkness is reached halfway through the growth.
    RaiseLevel(dark, 15.9375);
    // Grows from 0 to 8 over the 32 calls. The velocity is already set but not applied until the
    // throw.
    SkillAnimScale[kBall] += 0.25;
    if (SkillAnimFrame >= 32) AdvanceAnimPhase();
}

// The throw, frames 1-119.
void Body278(int32_t side) {
    Battler& target = AnimTarget(side);
    // Upper limit for the throw: it ends a ball that misses, and cuts the flash short if the hit
    // comes after frame 60.
    if (SkillAnimFrame >= 119) {
        AdvanceAnimPhase();
        return;
    }
    const int n = ++SkillAnimFrame;
    MoveSprite(kBall);
    if (n == 1) PlaySoundEffect(89);
    // ParamB lets the hit count once. The ball goes on moving unseen, and without the flag it
    // would restart the sound and the pose.
    if (SkillAnimParamB[kBall] == 0.0f &&
        HitTestDollImage(target, SkillAnimPos[kBall].x, SkillAnimPos[kBall].y, 0.0)) {
        SkillAnimParamB[kBall] = 1.0f;
        PlaySoundEffect(154);
        SetDollPose(target, PoseHit);
        SkillAnimAlpha[kBall] = 0.0f;
        SkillAnimParamA[kFlash] = 1.0f;
    }
    if (SkillAnimParamA[kFlash] != 0.0f) {
        RaiseLevel(SkillAnimAlpha[kFlash], 31.0);
        // Counts from the frame of the hit itself, so a hit on frame 20 ends the throw on frame
        // 79.
        SkillAnimParamB[kFlash] += 1.0;
        if (SkillAnimParamB[kFlash] >= 60.0f) AdvanceAnimPhase();
    }
}

}  // namespace

int SkillAnimStep278(int32_t side) {
    return ThreePhaseStep(side, SetUp278, Open278, Body278, Close278);
}

void SkillAnimDrawBack278(int32_t) {
    BeginAnimDraw();
    // The tint comes first, so the flash lies over the darkened background and is not dimmed by
    // it.
    DrawTintLayer(96, 52, 17, kBlendAlpha, kEarthDark);
    const int level = LevelOf(SkillAnimAlpha[kFlash]);
    if (level > 0) {
        SetBlendMode(kBlendAlpha, level);
        DrawImageRotated(int(SkillAnimPos[kFlash].x), int(SkillAnimPos[kFlash].y), double(SkillAnimScale[kFlash]), 0.0,
                         LostCrysisImage, 1);
    }
    EndAnimDraw();
}

void SkillAnimDrawFront278(int32_t) {
    BeginAnimDraw();
    DrawSlotSprite(kBall, kBlendAdd, SkillEffectSheets.oodama2[4], double(SkillAnimScale[kBall]),
                   double(SkillAnimAngle[kBall]));
    EndAnimDraw();
}
