/*
 * Steps and draws the skill animations numbered 201 to 210, whose state lies in shared SkillAnim
 * arrays indexed by slot. A step function advances one frame per call, moving, scaling and fading
 * slots and posing the two battlers, and the draw functions then turn those slots into pictures.
 * Skills 201, 202, 203 and 209 pass four phase functions to ThreePhaseStep, while 204, 205 and 210
 * run their own switch on SkillAnimPhase and others lean on shared volley helpers. The same slot
 * or parameter means something different in different skills, so a set-up must run before its
 * draws, and slot numbers must agree between step and draw.
 */
#include "skill_anims/anims_201_210.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/plants.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/volleys.h"
#include "skill_anims/own_images.h"

namespace {

// --- Skill 202 ----------------------------------------------------------------------------
// Vine pairs i = 0..11: vine a in slot i (base point Goal, orbit angle ParamA,
// layer flag ParamB, launch frame ParamC), vine b in slot 12 + i (orbit angle
// ParamA). Ring A's particles in slots 31-33, ring B's in 41-43 (start
// offset ParamA).
constexpr int kVinePairs = 12, kVineB = 12, kRingA = 30, kRingB = 40;

// --- Skill 205 ----------------------------------------------------------------------------
// The ball in slot 0 (ParamA launched, ParamB hit) with its trail in 1-3;
// beams in 10-25 (ParamA thickness, ParamB grown, ParamC shrinking, ParamD
// start frame); petals in 30-37 (ParamA cell, ParamB cell timer); the
// gathering orb in slot 40 at S (Goal of slot 40).
constexpr int kBall = 0, kTrail = 1, kBeams = 10, kPetals = 30, kOrb = 40;

}  // namespace

// ================================ Skill 201 ===============================================
// Plants L and R in slots 0 and 1: ParamA cell, ParamB cell timer.

namespace {

// Fade.
void Close201(int32_t side) {
    Battler& actor = AnimActor(side);
    Battler& target = AnimTarget(side);
    // The counter is tested before it is raised, so this block runs on the first call of the phase
    // alone, provided the phase is entered with the counter at 0. Forcing spriteY to 0 keeps any
    // lift left over from Open201 from outlasting the skill.
    if (SkillAnimFrame++ == 0) {
        SetDollPose(actor, PoseNormal);
        target.spriteY = 0.0f;
    }
    TurnChargeAura();
    // The aura sets the length of this phase: it ends when ShrinkChargeAura reports true, not at a
    // fixed frame.
    if (ShrinkChargeAura(1.0f, 16.0)) FinishAnimSteps();
}

// Roots the two plants on the ground line, 20 pixels per unit of the target's size to either side
// of its centre. Scale, level, cell and cell timer must start at 0 because the later phases only
// add to them.
void SetUp201(int32_t side) {
    Battler& actor = AnimActor(side);
    Battler& target = AnimTarget(side);
    const Vec2 t = DollCentre(target);
    const double st = SizeOf(target);
    SkillAnimPos[0] = Vec2{float(double(t.x) - 20.0 * st), float(kGroundLine)};
    SkillAnimPos[1] = Vec2{float(double(t.x) + 20.0 * st), float(kGroundLine)};
    for (int i = 0; i < 2; ++i) {
        SkillAnimScale[i] = SkillAnimAlpha[i] = SkillAnimAngle[i] = 0.0f;
        SkillAnimParamA[i] = SkillAnimParamB[i] = 0.0f;
    }
    StartChargeAura(GroundAuraPlace(t.x));
    PlaySoundEffect(138);
    SetDollPose(actor, PoseActing);
    EnterFirstPhase();
}

// Grow, then hold.
void Open201(int32_t side) {
    Battler& target = AnimTarget(side);
    const int f = ++SkillAnimFrame;
    // The three ramps are tuned to the same 16 frames: the target is lifted 16 x 10 = 160 pixels,
    // the scale reaches 16 x 0.25 = 4 and the level 16 x 15.9375 = 255. A new length needs new
    // increments for all of them. Frames 17 to 45 then change nothing, which gives the hold.
    if (f <= 16) {
        target.spriteY = float(double(target.spriteY) - 10.0);
        SetDollPose(target, PoseHit);
        for (int i = 0; i < 2; ++i) {
            SkillAnimScale[i] += 0.25;
            if (SkillAnimScale[i] > 4.0f) SkillAnimScale[i] = 4.0f;
            RaiseLevel(SkillAnimAlpha[i], 15.9375);
        }
        GrowChargeAura(1.0f, 16.0, 256.0);
        TurnChargeAura();
    }
    if (f >= 46) {
        PlaySoundEffect(SoundHit);
        AdvanceAnimPhase();
    }
}

// Drop.
void Body201(int32_t side) {
    Battler& target = AnimTarget(side);
    const int f = ++SkillAnimFrame;
    TurnChargeAura();
    // Falling is four times as fast as rising: a lift of 160 is gone after 160 / 40 = 4 frames.
    // The clamp stops the target at its resting height for the other frames of the phase.
    target.spriteY = float(double(target.spriteY) + 40.0);
    if (target.spriteY > 0.0f) target.spriteY = 0.0f;
    for (int i = 0; i < 2; ++i) {
        // A cell lasts four calls, so cells 1 to 4 come up on calls 4, 8, 12 and 16. On call 20
        // the last cell is already showing, so the plant is hidden instead of stepping past it;
        // that is the same call on which the phase ends.
        SkillAnimParamB[i] += 1.0;
        if (SkillAnimParamB[i] < 4.0f) continue;
        SkillAnimParamB[i] = 0.0f;
        if (SkillAnimParamA[i] >= 4.0f) SkillAnimAlpha[i] = 0.0f;
        else SkillAnimParamA[i] += 1.0;
    }
    if (f >= 20) AdvanceAnimPhase();
}

}  // namespace

// The four phase functions share one signature, so a swapped argument would still compile; keep
// the order set-up, open, body, close.
int SkillAnimStep201(int32_t side) {
    return ThreePhaseStep(side, SetUp201, Open201, Body201, Close201);
}

void SkillAnimDrawBack201(int32_t) { DrawGroundAuraBack(SkillEffectSheets.mgc6[3]); }

void SkillAnimDrawFront201(int32_t) {
    BeginAnimDraw();
    for (int i = 0; i < 2; ++i) {
        SetBlendMode(kBlendAlpha, LevelOf(SkillAnimAlpha[i]));
        // The second plant is the mirrored one, as the last argument i is the flip flag, and its
        // pivot x is 21 where the first has 63. Pivot and flip belong together: changing one alone
        // would shift that plant off its root point.
        DrawImageRotated2F(SkillAnimPos[i].x, SkillAnimPos[i].y, i == 0 ? 63.0f : 21.0f, 66.0f,
                           double(SkillAnimScale[i]), 0.0, TanburuPlantImage[int(SkillAnimParamA[i]) % 5], 1, i);
    }
    EndAnimDraw();
}

// ================================ Skill 202 ===============================================

namespace {

// Fade, 16 frames.
void Close202(int32_t side) {
    Battler& actor = AnimActor(side);
    Battler& target = AnimTarget(side);
    const double st = SizeOf(target);
    const int f = ++SkillAnimFrame;
    TurnChargeAura();
    ShrinkChargeAura(float(st), 4.0);
    // One loop covers both vines of the pairs because kVineB equals kVinePairs, which makes slots
    // 0 to 23 contiguous. Sixteen steps of 15.9375 take off a full 255, which matches the 16 frame
    // limit below.
    for (int v = 0; v < 2 * kVinePairs; ++v) LowerLevel(SkillAnimAlpha[v], 15.9375);
    if (f >= 16) {
        SetDollPose(actor, PoseNormal);
        FinishAnimSteps();
    }
}

// Starts the two vines of a pair half a turn apart on a flat ellipse around the target, with their
// roles swapped by direction. Launch frames are 10 apart, so pair 0 starts at frame 0 and pair 11
// at frame 110, inside the 120 frames of Body202.
void SetUp202(int32_t side) {
    Battler& target = AnimTarget(side);
    const double d = AnimDirection(side), st = SizeOf(target);
    const Vec2 t = DollCentre(target);
    for (int i = 0; i < kVinePairs; ++i) {
        SkillAnimGoal[i] = Vec2{t.x, 426.0f};
        SkillAnimParamA[i] = float(d > 0.0 ? PI : 0.0);
        SkillAnimParamA[kVineB + i] = float(d > 0.0 ? 0.0 : PI);
        for (int v : {i, kVineB + i}) {
            PlaceOnEllipse(v, SkillAnimGoal[i], 32.0 * st, 8.0 * st, SkillAnimParamA[v]);
            SkillAnimScale[v] = 3.0f;
            SkillAnimAlpha[v] = 0.0f;
        }
        SkillAnimParamB[i] = 1.0f;
        SkillAnimParamC[i] = float(10 * i);
    }
    const Vec2 g = GroundAuraPlace(t.x);
    for (int k = 1; k <= 3; ++k)
        for (int ring : {kRingA, kRingB}) {
            const int slot = ring + k;
            const double radius = ring == kRingA ? 100 + GetRandom(50) : 300 + GetRandom(100);
            // The angle stays within half a turn, so the sine is not negative and the particles
            // start level with the aura's place or above it.
            const double psi = double(GetRandom(180)) * PI / 180.0;
            const double cx = radius * std::cos(psi), cy = radius * std::sin(psi);
            SkillAnimPos[slot] = Vec2{float(double(g.x) - cx), float(double(g.y) - cy)};
            // The velocity is a sixteenth of the offset subtracted above, so 16 moves bring a
            // particle exactly to the aura's place. Open202 relies on this when it hides a
            // particle 16 frames after its start.
            SkillAnimVel[slot] = Vec2{float(cx / 16.0), float(cy / 16.0)};
            SkillAnimScale[slot] = 4.0f;
            SkillAnimAlpha[slot] = 0.0f;
            SkillAnimParamA[slot] = float(4 * k);
        }
    StartChargeAura(g);
    EnterFirstPhase();
}

// Gather, frames 1-61.
void Open202(int32_t side) {
    Battler& actor = AnimActor(side);
    Battler& target = AnimTarget(side);
    const double st = SizeOf(target);
    const int f = ++SkillAnimFrame;
    if (f == 1) {
        PlaySoundEffect(71);
        SetDollPose(actor, PoseActing);
    } else if (f <= 16) {
        GrowChargeAura(float(st), 4.0, 48.0);
        TurnChargeAura();
    } else if (f <= 60) {
        TurnChargeAura();
        // Time is counted from the end of the aura's growth. A particle with start offset 12
        // appears and makes its first move at g = 12, makes its 16th at g = 27 and is hidden at g
        // = 28, which is frame 44, well before the gathering ends. Later moves go on unseen.
        const int g = f - 16;
        for (int ring : {kRingA, kRingB})
            for (int slot = ring + 1; slot <= ring + 3; ++slot) {
                const int s = int(SkillAnimParamA[slot]);
                if (g < s) continue;
                MoveSprite(slot);
                if (g == s) SkillAnimAlpha[slot] = 255.0f;
                if (g >= s + 16) SkillAnimAlpha[slot] = 0.0f;
            }
    } else {
        for (int ring : {kRingA, kRingB})
            for (int slot = ring + 1; slot <= ring + 3; ++slot) SkillAnimAlpha[slot] = 0.0f;
        SetDollPose(target, PoseHit);
        AdvanceAnimPhase();
    }
}

// Spiral, frames 0-119.
void Body202(int32_t side) {
    Battler& target = AnimTarget(side);
    const double d = AnimDirection(side), st = SizeOf(target);
    const int c = SkillAnimFrame++;
    TurnChargeAura();
    if (c == 0) PlaySoundEffect(SoundCharge);
    const float baseX = DollCentre(target).x;
    for (int i = 0; i < kVinePairs; ++i) {
        // Pairs not yet launched keep level 0 and their starting height. Pair 0 climbs for all 120
        // frames, pair 11 only for the last 10, so at the end the pairs are strung out one above
        // the other, and pair 11 has reached level 159.375 rather than 255.
        if (double(SkillAnimParamC[i]) > double(c)) continue;
        RaiseLevel(SkillAnimAlpha[i], 15.9375);
        RaiseLevel(SkillAnimAlpha[kVineB + i], 15.9375);
        SkillAnimGoal[i].x = baseX;
        SkillAnimGoal[i].y = float(double(SkillAnimGoal[i].y) - st);
        // Placement and layer flag use the angle before it is advanced below, so that the flag
        // belongs to the position drawn in this frame.
        PlaceOnEllipse(i, SkillAnimGoal[i], 32.0 * st, 8.0 * st, SkillAnimParamA[i]);
        PlaceOnEllipse(kVineB + i, SkillAnimGoal[i], 32.0 * st, 8.0 * st, SkillAnimParamA[kVineB + i]);
        // One flag serves both vines. Their angles start as PI and 0 and change by equal and
        // opposite steps, so they keep a sum of PI, apart from whole turns, and have equal sines:
        // both vines are in front of the target or behind it together. Giving them different
        // speeds would break this.
        SetLayerFlag(SkillAnimParamB[i], SkillAnimParamA[i]);
        // A step of PI / 20 makes a full turn in 40 frames, so pair 0 circles three times.
        SkillAnimParamA[i] = float(double(SkillAnimParamA[i]) - d * PI / 20.0);
        SkillAnimParamA[kVineB + i] = float(double(SkillAnimParamA[kVineB + i]) + d * PI / 20.0);
        WrapOrbitAngle(SkillAnimParamA[i]);
        WrapOrbitAngle(SkillAnimParamA[kVineB + i]);
    }
    if (c + 1 >= 120) AdvanceAnimPhase();
}

}  // namespace

int SkillAnimStep202(int32_t side) {
    return ThreePhaseStep(side, SetUp202, Open202, Body202, Close202);
}

namespace {
// The vine pairs whose layer flag is `front`: vine a in cell 3, vine b in
// cell 12 of tyuudama.png.
void DrawVines(float front) {
    for (int i = 0; i < kVinePairs; ++i) {
        // This is an exact comparison of floats, so the flag must hold precisely 0 or 1; a pair
        // with another value would show in neither layer.
        if (SkillAnimParamB[i] != front) continue;
        DrawSlot(i, kBlendAdd, SkillEffectSheets.tyuudama[3], 0.0);
        DrawSlot(kVineB + i, kBlendAdd, SkillEffectSheets.tyuudama[12], 0.0);
    }
}
}  // namespace

void SkillAnimDrawBack202(int32_t) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Ground, kBlendAdd, SkillEffectSheets.mgc5[3]);
    DrawVines(0.0f);
    EndAnimDraw();
}

void SkillAnimDrawFront202(int32_t) {
    BeginAnimDraw();
    DrawVines(1.0f);
    for (int slot = kRingA + 1; slot <= kRingA + 3; ++slot) DrawSlot(slot, kBlendAdd, SkillEffectSheets.tyuudama[3], 0.0);
    for (int slot = kRingB + 1; slot <= kRingB + 3; ++slot) DrawSlot(slot, kBlendAdd, SkillEffectSheets.tyuudama[12], 0.0);
    EndAnimDraw();
}

// ================================ Skill 203 ===============================================
// The charge sprite: slot 0 (ParamB cell timer, ParamC cell index). The shot:
// slot 1 (ParamA launched, ParamB hit, ParamF pivot x).

namespace {

// End.
void Close203(int32_t side) {
    Battler& actor = AnimActor(side);
    SetDollPose(actor, PoseNormal);
    FinishAnimSteps();
}

// Charge and shot share one starting point, in front of the actor but at the height of the
// target's centre. The shot's velocity has no vertical part, so this height is what makes it meet
// the target.
void SetUp203(int32_t side) {
    Battler& actor = AnimActor(side);
    const Vec2 p = FrontOf(side, DollCentre(AnimTarget(side)).y);
    SkillAnimPos[0] = SkillAnimPos[1] = p;
    SkillAnimScale[0] = 4.0f;
    SkillAnimAlpha[0] = 255.0f;
    SkillAnimParamB[0] = SkillAnimParamC[0] = 0.0f;
    SkillAnimVel[1] = Vec2{float(46.0 * AnimDirection(side)), 0.0f};
    SkillAnimAngle[1] = 0.0f;
    SkillAnimScale[1] = 3.0f;
    SkillAnimAlpha[1] = 0.0f;
    SkillAnimParamA[1] = SkillAnimParamB[1] = 0.0f;
    SkillAnimParamF[1] = side == 1 ? 105.0f : 64.0f;
    PlaySoundEffect(79);
    SetDollPose(actor, PoseActing);
    EnterFirstPhase();
}

// Charge.
void Open203(int32_t side) {
    const int f = ++SkillAnimFrame;
    if (CycleCell(SkillAnimParamB[0], SkillAnimParamC[0], 3)) PlaySoundEffect(79);
    // The charge sprite must be hidden here, as the shot has its own slot and appears on the first
    // frame of the next phase.
    if (f >= 36) {
        SkillAnimAlpha[0] = 0.0f;
        AdvanceAnimPhase();
    }
}

// Shot.
void Body203(int32_t side) {
    const int f = ++SkillAnimFrame;
    // The move comes before the shot is shown, so it is first seen one step, 46 pixels, away from
    // the charge.
    MoveSprite(1);
    if (f == 1) {
        SkillAnimParamA[1] = 1.0f;
        SkillAnimAlpha[1] = 255.0f;
        PlaySoundEffect(89);
    }
    // ParamB works as a latch. The shot is not stopped by the hit and flies on through the target,
    // so without the latch sound and pose could be triggered again on later frames.
    if (SkillAnimParamB[1] == 0.0f && HitsTarget(side, 1)) {
        SkillAnimParamB[1] = 1.0f;
        PlaySoundEffect(141);
        SetDollPose(AnimTarget(side), PoseHit);
    }
    if (f >= 60) AdvanceAnimPhase();
}

}  // namespace

int SkillAnimStep203(int32_t side) {
    return ThreePhaseStep(side, SetUp203, Open203, Body203, Close203);
}

void SkillAnimDrawFront203(int32_t side) { DrawChargedShot(side, 0, SkillEffectSheets.toukokyokushi_2[0]); }

// ================================ Skill 204 ===============================================
// Orbs 0-3: ParamA radius, ParamB orbit angle.

namespace {
// Shrinks the radius by radiusStep, turns the orbs by a hundredth of a full circle and places them
// around the target. The target's centre is read on every call, so the orbs follow it if it moves.
// A step of 0 gives pure circling.
void PlaceOrbitingOrbs(int32_t side, double radiusStep) {
    const Vec2 t = DollCentre(AnimTarget(side));
    const double d = AnimDirection(side);
    for (int k = 0; k < 4; ++k) {
        SkillAnimParamA[k] = float(double(SkillAnimParamA[k]) - radiusStep);
        SkillAnimParamB[k] = float(double(SkillAnimParamB[k]) + 0.02 * PI * d);
        Vec2 v;
        PolarToVector(v, SkillAnimParamB[k], SkillAnimParamA[k]);
        SkillAnimPos[k] = Vec2{float(double(t.x) + double(v.x)), float(double(t.y) + double(v.y))};
    }
}
}  // namespace

// Runs its phases on one call per frame and returns 1 until the phase is none of those listed. The
// orbs circle through phases 2, 3 and 4, which is 31 + 89 + 30 = 150 calls or one and a half
// turns.
int SkillAnimStep204(int32_t side) {
    Battler& actor = AnimActor(side);
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    switch (SkillAnimPhase) {
    case 0: {
        const Vec2 t = DollCentre(AnimTarget(side));
        for (int k = 0; k < 4; ++k) {
            SkillAnimParamA[k] = 120.0f;
            SkillAnimParamB[k] = float(double(k) * PI / 2.0 * AnimDirection(side));
            Vec2 v;
            PolarToVector(v, SkillAnimParamB[k], SkillAnimParamA[k]);
            SkillAnimPos[k] = Vec2{float(double(t.x) + double(v.x)), float(double(t.y) + double(v.y))};
            SkillAnimScale[k] = 4.0f;
            SkillAnimAlpha[k] = 0.0f;
        }
        tint = 0.0f;
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        [[fallthrough]];
    }
    case 1:  // tint up; the frame counter waits
        // Returning here keeps the orbs hidden until the screen is dark enough, after about 102 /
        // 3.4 = 30 calls. The call that finds the tint at 102 falls through and already makes the
        // first circling step.
        if (tint < 102.0f) {
            tint += 3.4;
            return 1;
        }
        tint = 102.0f;
        PlaySoundEffect(148);
        AdvanceAnimPhase();
        [[fallthrough]];
    case 2: {  // circle in, 31 frames
        const int f = ++SkillAnimFrame;
        SetDollPose(actor, PoseActing);
        // Thirty additions of 8.5 reach 255. The 31st would give 263.5, but the same call sets the
        // levels back to 255 below, so the excess is not drawn.
        for (int k = 0; k < 4; ++k) SkillAnimAlpha[k] += 8.5;
        PlaceOrbitingOrbs(side, 0.0);
        if (f >= 31) {
            SetDollPose(AnimTarget(side), PoseHit);
            for (int k = 0; k < 4; ++k) SkillAnimAlpha[k] = 255.0f;
            AdvanceAnimPhase();
        }
        return 1;
    }
    case 3:  // close in, 89 frames
        // Starting from 120, 89 steps of 1 leave a radius of 31 for the fade.
        PlaceOrbitingOrbs(side, 1.0);
        if (++SkillAnimFrame >= 89) AdvanceAnimPhase();
        return 1;
    case 4:  // fade out, 30 frames
        for (int k = 0; k < 4; ++k) LowerLevel(SkillAnimAlpha[k], 8.5);
        // The radius drops by about 40 in 30 frames, from 31 to about -9. It passes zero on the
        // 24th frame, when the level is down to 255 - 24 x 8.5 = 51, so the orbs cross the
        // target's centre while faint.
        PlaceOrbitingOrbs(side, 1.3333334);
        if (++SkillAnimFrame >= 30) AdvanceAnimPhase();
        return 1;
    case 5:  // untint
        tint -= 3.4;
        if (tint <= 0.0f) {
            for (int k = 0; k < 4; ++k) SkillAnimAlpha[k] = 0.0f;
            tint = 0.0f;
            SetDollPose(actor, PoseNormal);
            FinishAnimSteps();
        }
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawFront204(int32_t side) {
    BeginAnimDraw();
    for (int k = 0; k < 4; ++k) DrawSlot(k, kBlendAdd, SkillEffectSheets.oodama2[3], 0.0, side == 1 ? 1 : 0);
    EndAnimDraw();
}

// ================================ Skill 205 ===============================================

int SkillAnimStep205(int32_t side) {
    Battler& actor = AnimActor(side);
    const double sa = SizeOf(actor);
    switch (SkillAnimPhase) {
    case 0: {
        const Vec2 s = FrontOf(side, DollCentre(AnimTarget(side)).y);
        SkillAnimPos[kBall] = s;
        SkillAnimVel[kBall] = Vec2{float(46.0 * AnimDirection(side)), 0.0f};
        SkillAnimAngle[kBall] = float(PI / 2.0 * AnimDirection(side));
        SkillAnimScale[kBall] = 4.0f;
        SkillAnimAlpha[kBall] = 0.0f;
        SkillAnimParamA[kBall] = SkillAnimParamB[kBall] = 0.0f;
        for (int t = kTrail; t < kTrail + 3; ++t) SkillAnimPos[t] = s;
        for (int m = 0; m < 16; ++m) {
            const int b = kBeams + m;
            const double theta = double(GetRandom(360)) * PI / 180.0;
            // The beams start on a ring of radius 244 around the gathering point. This number is
            // tied to the scale limit 2 and the pivot 122 used in drawing, since 122 x 2 = 244.
            SkillAnimPos[b] = Vec2{float(double(s.x) + 244.0 * std::cos(theta)),
                                   float(double(s.y) + 244.0 * std::sin(theta))};
            SkillAnimAngle[b] = float(AngleTo(s, SkillAnimPos[b]));
            // The thickness is a fraction of the beam's length scale; the draw multiplies the two,
            // so a beam thins as it shortens.
            SkillAnimParamA[b] = float(double(10 + GetRandom(32)) / 42.0);
            SkillAnimScale[b] = 0.0f;
            SkillAnimParamB[b] = SkillAnimParamC[b] = 0.0f;
            // Start frames are staggered by two. As the test in phase 1 is strict, beam 0 first
            // grows on frame 2 and beam 15 on frame 32, which leaves time to grow and shrink
            // before frame 60.
            SkillAnimParamD[b] = float(2 * m + 1);
        }
        const Vec2 t = DollCentre(AnimTarget(side));
        for (int p = kPetals; p < kPetals + 8; ++p) {
            SkillAnimPos[p] = t;
            const double vx = double(GetRandom(10)) - 5.0;
            // Negative y is up on screen, so the petals are thrown upward before the pull in phase
            // 3 brings them down.
            const double vy = -double(GetRandom(5) + 5);
            SkillAnimVel[p] = Vec2{float(vx), float(vy)};
            SkillAnimScale[p] = 4.0f;
            SkillAnimAlpha[p] = 0.0f;
            SkillAnimParamA[p] = SkillAnimParamB[p] = 0.0f;
        }
        SkillAnimGoal[kOrb] = SkillAnimPos[kOrb] = s;
        SkillAnimScale[kOrb] = SkillAnimAlpha[kOrb] = 0.0f;
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        [[fallthrough]];
    }
    case 1: {  // gather, frames 1-60
        const int f = ++SkillAnimFrame;
        if (f == 1) {
            SkillAnimAlpha[kOrb] = 255.0f;
            PlaySoundEffect(41);
        }
        // The orb grows evenly from 0 on frame 1 to 59/60 of the actor's size on frame 60, the
        // frame on which it is hidden.
        SkillAnimScale[kOrb] = float(double(f - 1) / 60.0 * sa);
        for (int b = kBeams; b < kBeams + 16; ++b) {
            if (!(double(SkillAnimParamD[b]) < double(f))) continue;
            if (SkillAnimParamB[b] == 0.0f) {
                SkillAnimScale[b] += 0.2;
                if (SkillAnimScale[b] > 2.0f) {
                    SkillAnimScale[b] = 2.0f;
                    SkillAnimParamB[b] = 1.0f;
                }
            } else {
                // From now on the beam is anchored at the orb instead of on the ring, so it
                // shrinks into the orb. ParamC must change in the same step, because the draw then
                // moves the pivot to the other end of the picture to match.
                SkillAnimPos[b] = SkillAnimGoal[kOrb];
                SkillAnimParamC[b] = 1.0f;
                SkillAnimScale[b] -= 0.2;
                if (SkillAnimScale[b] < 0.0f) SkillAnimScale[b] = 0.0f;
            }
        }
        if (f >= 60) {
            SkillAnimAlpha[kOrb] = 0.0f;
            SetDollPose(actor, PoseActing);
            AdvanceAnimPhase();
        }
        return 1;
    }
    case 2: {  // shot, at most 89 frames
        const int f = ++SkillAnimFrame;
        // The trail is shifted from its far end, so that no position is overwritten before it has
        // been passed on. Slot kTrail takes the ball's place before the ball moves; the copies
        // thus lag one, two and three frames, 46 pixels apart.
        for (int t = kTrail + 2; t > kTrail; --t) SkillAnimPos[t] = SkillAnimPos[t - 1];
        SkillAnimPos[kTrail] = SkillAnimPos[kBall];
        // A ball that has hit stays where it is, and within three frames the trail closes up on
        // it.
        if (SkillAnimParamB[kBall] == 0.0f) MoveSprite(kBall);
        if (f == 1) {
            SkillAnimParamA[kBall] = 1.0f;
            SkillAnimAlpha[kBall] = 255.0f;
            PlaySoundEffect(89);
        }
        if (SkillAnimParamB[kBall] == 0.0f && HitsTarget(side, kBall)) {
            SkillAnimParamB[kBall] = 1.0f;
            PlaySoundEffect(SoundHit);
            SetDollPose(AnimTarget(side), PoseHit);
        }
        bool over = f >= 89;
        if (SkillAnimParamB[kBall] != 0.0f) {
            // The fade starts on the very call of the hit and takes 16 calls, as 255 - 16 x 16 =
            // -1 is the first value below zero. The limit of 89 frames ends the phase for a ball
            // that hits nothing.
            SkillAnimAlpha[kBall] -= 16.0;
            if (SkillAnimAlpha[kBall] < 0.0f) {
                SkillAnimAlpha[kBall] = 0.0f;
                over = true;
            }
        }
        if (over) AdvanceAnimPhase();
        return 1;
    }
    case 3: {  // petals, 60 frames
        const int f = ++SkillAnimFrame;
        if (f == 1) {
            for (int p = kPetals; p < kPetals + 8; ++p) SkillAnimAlpha[p] = 255.0f;
            PlaySoundEffect(149);
        }
        for (int p = kPetals; p < kPetals + 8; ++p) {
            MoveSprite(p);
            // The pull is added after the move, so a petal's first step uses its full starting
            // speed. One thrown with y speed -8 stops rising after 8 / 0.5 = 16 frames.
            SkillAnimVel[p].y += 0.5;
            CycleCell(SkillAnimParamB[p], SkillAnimParamA[p], 3);
            // The tilt depends on the petal's x position, not on time, and stays within PI / 8
            // either way, so a petal sways as it drifts sideways.
            SkillAnimAngle[p] = float(std::sin(double(SkillAnimPos[p].x) / 64.0) * PI / 8.0);
        }
        if (f >= 60) AdvanceAnimPhase();
        return 1;
    }
    case 4:  // end
        for (int p = kPetals; p < kPetals + 8; ++p) SkillAnimAlpha[p] = 0.0f;
        SetDollPose(actor, PoseNormal);
        FinishAnimSteps();
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawFront205(int32_t side) {
    const SkillEffectSheetsRecord& s = SkillEffectSheets;
    const int flip = side == 1 ? 1 : 0;
    BeginAnimDraw();
    SetBlendMode(kBlendAdd, 255);
    for (int b = kBeams; b < kBeams + 16; ++b) {
        const double scale = SkillAnimScale[b];
        const bool shrinking = SkillAnimParamC[b] != 0.0f;
        // A growing beam is pinned at pivot x 0 on the ring, a shrinking one at pivot x 122 on the
        // orb. At scale 2 the pivot change spans 244 pixels, just the distance its position jumps.
        DrawImageRotated3F(SkillAnimPos[b].x, SkillAnimPos[b].y, shrinking ? 122.0f : 0.0f, 5.0f, scale,
                           double(SkillAnimParamA[b]) * scale, double(SkillAnimAngle[b]), s.laser[12], 1);
    }
    if (LevelOf(SkillAnimAlpha[kOrb]) > 0)
        DrawImageRotatedF(SkillAnimGoal[kOrb].x, SkillAnimGoal[kOrb].y, double(SkillAnimScale[kOrb]), 0.0, s.oodama[12],
                          1, flip);
    const int level = LevelOf(SkillAnimAlpha[kBall]);
    if (level > 0) {
        const int cell = s.hadoudan_2[18 + (SkillAnimFrame / 4) % 3];
        const double scale = SkillAnimScale[kBall], angle = SkillAnimAngle[kBall];
        SetBlendMode(kBlendAdd, level);
        DrawImageRotatedF(SkillAnimPos[kBall].x, SkillAnimPos[kBall].y, scale, angle, cell, 1, flip);
        for (int t = 0; t < 3; ++t) {
            // Copies further back are fainter: at level 255 they are drawn at 127, 63 and 42.
            SetBlendMode(kBlendAdd, level / (2 * (t + 1)));
            DrawImageRotatedF(SkillAnimPos[kTrail + t].x, SkillAnimPos[kTrail + t].y, scale, angle, cell, 1, flip);
        }
    }
    for (int p = kPetals; p < kPetals + 8; ++p)
        if (LevelOf(SkillAnimAlpha[p]) > 0)
            DrawImageRotatedF(SkillAnimPos[p].x, SkillAnimPos[p].y, double(SkillAnimScale[p]),
                              double(SkillAnimAngle[p]), s.hanabira[3 + int(SkillAnimParamA[p]) % 3], 1);
    EndAnimDraw();
}

// ================================ Skill 206 ===============================================

int SkillAnimStep206(int32_t side) { return LanceVolleyStep(side, false, 30); }

void SkillAnimDrawFront206(int32_t side) {
    DrawLanceVolley(side, SkillEffectSheets.mgc6[3], GrassJavelinImage, SkillEffectSheets.yari[3], true);
}

// ================================ Skill 207 ===============================================
// The pod in slot 0, seeds 1-5.

void SkillAnimDrawFront207(int32_t) { DrawPodAndSeeds(3); }

// ================================ Skill 208 ===============================================

int SkillAnimStep208(int32_t side) {
    // The values are given by position, so their order has to follow the fields of
    // FrontVolleyValues.
    return FrontVolleyStep(side, FrontVolleyValues{12.0, 9, 90, true, 71});
}

void SkillAnimDrawFront208(int32_t) {
    BeginAnimDraw();
    // The aura is drawn first so that the kunai lie on top of it.
    DrawUprightAura(SkillEffectSheets.mgc6[3]);
    DrawSpriteLayer(0, 2, kBlendAdd, SkillEffectSheets.kunai[3]);
    EndAnimDraw();
}

// ================================ Skill 209 ===============================================
// Petals 0-8: base point Goal, ParamA orbit angle, ParamB layer flag (1
// front), ParamC launch frame, ParamD cell, ParamE cell timer. The storm
// picture's two copies in slots 20 and 21 (level in slot 20).

namespace {
constexpr int kStorm = 20;

// Moves both storm copies together, so their distance of 880 pixels stays fixed. All three phases
// after the set-up call it; leaving it out of one would make the storm stand still there.
void ScrollStorm() {
    SkillAnimPos[kStorm].y -= 4.0;
    SkillAnimPos[kStorm + 1].y -= 4.0;
}
}  // namespace

namespace {

// Fade, 16 frames.
void Close209(int32_t side) {
    Battler& actor = AnimActor(side);
    ScrollStorm();
    const int f = ++SkillAnimFrame;
    LowerLevel(SkillAnimAlpha[kStorm], 15.9375);
    for (int i = 0; i < 9; ++i) LowerLevel(SkillAnimAlpha[i], 15.9375);
    if (f >= 16) {
        SkillAnimAlpha[kStorm] = 0.0f;
        for (int i = 0; i < 9; ++i) SkillAnimAlpha[i] = 0.0f;
        SetDollPose(actor, PoseNormal);
        FinishAnimSteps();
    }
}

void SetUp209(int32_t side) {
    PetalSwirlSetUp(side);
    // There is no wrap-around. The phases take 32 + 90 + 16 = 138 calls, a scroll of 552 pixels,
    // which is less than the 880 between the copies. Beyond 220 calls the second copy would pass
    // the first one's starting place with no third copy to follow it.
    SkillAnimPos[kStorm] = Vec2{480.0f, 278.0f};
    SkillAnimPos[kStorm + 1] = Vec2{480.0f, 1158.0f};
    SkillAnimScale[kStorm] = SkillAnimScale[kStorm + 1] = 4.0f;
    SkillAnimAlpha[kStorm] = 0.0f;
    EnterFirstPhase();
}

// Storm in.
void Open209(int32_t side) {
    Battler& actor = AnimActor(side);
    ScrollStorm();
    if (++SkillAnimFrame == 1) SetDollPose(actor, PoseActing);
    // The step is 255 / 32, which a float holds exactly, so the 32nd raise lands on 255 without
    // rounding. The second test ends the phase on that value whatever RaiseLevel returned.
    if (RaiseLevel(SkillAnimAlpha[kStorm], 7.96875) || SkillAnimAlpha[kStorm] == 255.0f) {
        PlaySoundEffect(149);
        SetDollPose(AnimTarget(side), PoseHit);
        AdvanceAnimPhase();
    }
}

// Swirl, frames 0-89.
void Body209(int32_t side) {
    ScrollStorm();
    // The swirl gets a frame number that starts at 0, hence the later c + 1: the phase ends after
    // 90 calls, with c = 89 the last one played.
    const int c = SkillAnimFrame++;
    PetalSwirlFrame(side, c);
    if (c + 1 >= 90) AdvanceAnimPhase();
}

}  // namespace

int SkillAnimStep209(int32_t side) {
    return ThreePhaseStep(side, SetUp209, Open209, Body209, Close209);
}

void SkillAnimDrawBack209(int32_t) {
    BeginAnimDraw();
    const int level = LevelOf(SkillAnimAlpha[kStorm]);
    if (level > 0) {
        SetBlendMode(kBlendAlpha, level);
        // Both copies use the level of slot kStorm, so the fade has to touch just that slot.
        for (int c = kStorm; c < kStorm + 2; ++c)
            DrawImageRotated(int(std::lround(SkillAnimPos[c].x)), int(std::lround(SkillAnimPos[c].y)), 4.0, 0.0,
                             SakurafubukiImage, 1);
    }
    DrawSwirlPetals(0.0f, 9, kBlendAlpha, 3);
    EndAnimDraw();
}

void SkillAnimDrawFront209(int32_t) {
    BeginAnimDraw();
    // Sixteen elements, as the layer family draws; the step uses nine and the
    // rest stay at level 0 behind the layer flag.
    DrawSwirlPetals(1.0f, 16, kBlendAlpha, 3);
    EndAnimDraw();
}

// ================================ Skill 210 ===============================================
// Flowers 0-5 (ParamA launch delay), their glows in 10-15; the aim point in
// Goal of slot 0.

int SkillAnimStep210(int32_t side) {
    Battler& actor = AnimActor(side);
    constexpr int kGlow = 10;
    switch (SkillAnimPhase) {
    case 0: {
        const Vec2 a = DollCentre(actor);
        const double d = AnimDirection(side);
        // The aim point is taken once here and not refreshed, so the flowers fly to where the
        // target stood at the start.
        SkillAnimGoal[0] = DollCentre(AnimTarget(side));
        for (int k = 0; k < 6; ++k) {
            // Flower 0 sits straight above the actor, at angle -PI / 2, and the rest follow at 60
            // degree steps, turning the other way when the direction is reversed. Flower 3 is
            // therefore directly below.
            const double w = PI * double(k) / 3.0 * d - PI / 2.0;
            SkillAnimPos[k] = SkillAnimPos[kGlow + k] =
                Vec2{float(double(a.x) + 256.0 * std::cos(w)), float(double(a.y) + 256.0 * std::sin(w))};
            SkillAnimScale[k] = SkillAnimScale[kGlow + k] = 4.0f;
            SkillAnimAlpha[k] = SkillAnimAlpha[kGlow + k] = 0.0f;
            SkillAnimParamA[k] = float(10 * k);
        }
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        [[fallthrough]];
    }
    case 1: {  // appear, frames 0-63
        const int f = SkillAnimFrame++;
        if (f == 0) {
            PlaySoundEffect(149);
            SetDollPose(actor, PoseActing);
        } else if (f < 32) {
            // The flowers get 31 steps of 7 and wait at 217 while the glows rise in the second
            // half to 32 x 7 = 224. Frame 63 snaps both to 255 before anything is drawn from that
            // call.
            for (int k = 0; k < 6; ++k) SkillAnimAlpha[k] += 7.0;
        } else {
            for (int k = 0; k < 6; ++k) SkillAnimAlpha[kGlow + k] += 7.0;
        }
        if (f == 63) {
            for (int k = 0; k < 6; ++k) {
                SkillAnimAlpha[k] = SkillAnimAlpha[kGlow + k] = 255.0f;
                // Aiming has to wait for no movement, as the flowers rest until the volley; at
                // speed 32 they start one by one according to ParamA.
                AimSprite(k, SkillAnimGoal[0], 32.0);
            }
            AdvanceAnimPhase();
        }
        return 1;
    }
    case 2: {  // volley, at most 240 frames
        const int c = SkillAnimFrame++;
        // This limit ends the volley even if a flower misses and flies on with its level still up.
        if (c >= 240) {
            for (int k = 0; k < 6; ++k) SkillAnimAlpha[k] = SkillAnimAlpha[kGlow + k] = 0.0f;
            AdvanceAnimPhase();
            return 1;
        }
        // Lives for this call alone, so several flowers that hit in the same frame share one
        // sound.
        OncePerCallSound hit;
        bool anyShown = false;
        for (int k = 0; k < 6; ++k) {
            // The level test drops flowers that have already hit, which would otherwise go on
            // moving and could hit again.
            if (double(SkillAnimParamA[k]) <= double(c) && SkillAnimAlpha[k] > 0.0f) {
                MoveSprite(k);
                SkillAnimPos[kGlow + k] = SkillAnimPos[k];
                if (HitsTarget(side, k)) {
                    hit.Play(68);
                    SetDollPose(AnimTarget(side), PoseHit);
                    SkillAnimAlpha[k] = SkillAnimAlpha[kGlow + k] = 0.0f;
                }
            }
            // Flowers still waiting for their launch have level 255 and count as shown, so the
            // phase cannot end before the last one has flown.
            anyShown = anyShown || LevelOf(SkillAnimAlpha[k]) > 0;
        }
        if (!anyShown) AdvanceAnimPhase();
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

void SkillAnimDrawFront210(int32_t) {
    BeginAnimDraw();
    for (int k = 0; k < 6; ++k) {
        DrawSlot(k, kBlendAdd, HanadanImage[0], 0.0);
        // The 10 must match kGlow, which is local to SkillAnimStep210 and cannot be used here.
        DrawSlot(10 + k, kBlendAdd, SkillEffectSheets.tyuudama[3], 0.0);
    }
    EndAnimDraw();
}

