/*
 * Drives the frames and draws the layers of nine battle skill animations. A step call does one
 * frame's work, chosen by SkillAnimPhase and SkillAnimFrame, and leaves places, scales, levels and
 * parameters in shared slot arrays; the draw functions turn those slots into images. Skills 52 and
 * 53 write out their own phases, while the others hand set-up, body and closing functions to the
 * kit's phase runners or leave the whole run to a kit routine. Slots and parameters change meaning
 * from skill to skill, so the set-up has to fill them before anything else reads them.
 */
#include "skill_anims/anims_051_059.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/auras.h"
#include "skill_anims/kit/beams.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/volleys.h"

namespace {

// The closing of the upright aura: the actor's pose back in its first frame;
// once the aura has shrunk away the steps are over.
void StandardClose(int32_t side) {
    Battler& actor = AnimActor(side);
    if (++SkillAnimFrame == 1) SetDollPose(actor, PoseNormal);
    TurnChargeAura();
    if (ShrinkChargeAura(DollSize(actor), 3.0)) FinishAnimSteps();
}

}  // namespace

int SkillAnimStep051(int32_t side) { return RunLightRing(side, LightRingVariant{71, 0, false}); }
void SkillAnimDrawFront051(int32_t side) { DrawLightRing(side, SkillEffectSheets.tyuudama, kBlendAdd); }

// --- Skill 52 ----------------------------------------------------------------------------------
// The sprite in slot 0: cell ParamA, cell timer ParamB, cycles ParamC.
int SkillAnimStep052(int32_t side) {
    Battler& actor = AnimActor(side);
    // Frames 1 to 23 squeeze the doll by 23 steps, about 0.19 on each axis, and frame 24 holds.
    // Frames 25 to 48 take 24 steps back, one more than went in, so a width that began at 1 would
    // end near 1.008.
    const double stretch = 0.2 / 24.0;
    switch (SkillAnimPhase) {
    case 0:
        SkillAnimPos[0] = DollCentre(actor);
        SkillAnimScale[0] = DollSize(actor);
        SkillAnimAngle[0] = 0.0f;
        SkillAnimAlpha[0] = 0.0f;
        SkillAnimParamA[0] = SkillAnimParamB[0] = SkillAnimParamC[0] = 0.0f;
        SkillAnimFrame = 0;
        AdvanceAnimPhase();
        return 1;
    case 1: {
        const int f = ++SkillAnimFrame;
        if (f == 1) {
            PlaySoundEffect(71);
            SetDollPose(actor, PoseActing);
        }
        if (f <= 23) {
            actor.spriteScaleX -= stretch;
            actor.spriteScaleY += stretch;
        } else if (f >= 25) {
            actor.spriteScaleX += stretch;
            actor.spriteScaleY -= stretch;
        }
        if (f == 48) {
            PlaySoundEffect(88);
            // Setting both scales to exactly 1 removes that extra step and the float rounding.
            actor.spriteScaleX = actor.spriteScaleY = 1.0f;
            SkillAnimAlpha[0] = 255.0f;
            AdvanceAnimPhase();
        }
        return 1;
    }
    case 2:
        // The test comes before the increment, so the phase ends on the call that finds 60. Two
        // cycles of 7 cells at 4 frames each take 56 frames; the sprite stays dark for the rest.
        if (SkillAnimFrame == 60) {
            AdvanceAnimPhase();
            return 1;
        }
        SkillAnimParamB[0] += 1.0;
        if (SkillAnimParamB[0] >= 4.0f) {
            SkillAnimParamB[0] = 0.0f;
            SkillAnimParamA[0] += 1.0;
            if (SkillAnimParamA[0] >= 7.0f) {
                SkillAnimParamA[0] = 0.0f;
                SkillAnimParamC[0] += 1.0;
            }
        }
        if (SkillAnimParamC[0] >= 2.0f) SkillAnimAlpha[0] = 0.0f;
        ++SkillAnimFrame;
        return 1;
    case 3:
        SetDollPose(actor, PoseNormal);
        SkillAnimAlpha[0] = 0.0f;
        FinishAnimSteps();
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawFront052(int32_t side) {
    BeginAnimDraw();
    const int level = LevelOf(SkillAnimAlpha[0]);
    if (level > 0) {
        SetBlendMode(kBlendAdd, level);
        DrawImageRotatedF(SkillAnimPos[0].x, SkillAnimPos[0].y, double(SkillAnimScale[0]), 0.0,
                          SkillEffectSheets.aura[int(SkillAnimParamA[0])], 1, side == 1 ? 1 : 0);
    }
    EndAnimDraw();
}

// The sparkle in slot 0, the band in slot 1 (thickness ParamA).
int SkillAnimStep053(int32_t side) {
    Battler& actor = AnimActor(side);
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    float& thickness = SkillAnimParamA[1];
    switch (SkillAnimPhase) {
    case 0: {
        const double s = DollSize(actor);
        const Vec2 c = DollCentre(actor);
        StartSparkle(0, Vec2{float(double(c.x) + 16.0 * s * AnimDirection(side)), float(double(c.y) - 8.0 * s)});
        SkillAnimPos[1] = Vec2{0.0f, float(double(c.y) - 8.0 * s)};
        thickness = 0.0f;
        SkillAnimAlpha[1] = 255.0f;
        tint = 0.0f;
        SkillAnimFrame = 0;
        AdvanceAnimPhase();
        return 1;
    }
    case 1:
        if (++SkillAnimFrame == 1) {
            PlaySoundEffect(10);
            SetDollPose(actor, PoseActing);
        }
        thickness += 0.0625;
        tint += 4.0;
        if (tint > 64.0f) tint = 64.0f;
        // Sixteen steps have brought the band to 1 and the tint to 64. The band then doubles at
        // once, as the sparkle's level is set to 255.
        if (SkillAnimFrame == 16) {
            thickness = 2.0f;
            SkillAnimAlpha[0] = 255.0f;
            AdvanceAnimPhase();
        }
        return 1;
    case 2:
        if (RunSparkleCycle(0)) AdvanceAnimPhase();
        return 1;
    case 3:
        if (++SkillAnimFrame == 1) SetDollPose(actor, PoseNormal);
        thickness -= 0.0625;
        if (thickness < 0.0f) thickness = 0.0f;
        LowerLevel(tint, 4.0);
        // From 2 the band needs 32 frames to close, while the tint needs 16 from 64, so the band
        // sets the length. The equality tests work because both values stop at 0 instead of
        // passing it.
        if (thickness == 0.0f && tint == 0.0f) FinishAnimSteps();
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawBack053(int32_t) {
    BeginAnimDraw();
    // The subtracted tint goes first, so the band is laid over the darkened field and is not
    // darkened itself.
    DrawTintLayer(255, 255, 255, kBlendSubtract);
    const int level = LevelOf(SkillAnimAlpha[1]);
    if (level > 0) {
        SetBlendMode(kBlendAlpha, level);
        DrawImageRotated3F(SkillAnimPos[1].x, SkillAnimPos[1].y, 61.0f, 5.0f, 64.0, double(SkillAnimParamA[1]), 0.0,
                           SkillEffectSheets.laser[5], 1, 0);
    }
    EndAnimDraw();
}

void SkillAnimDrawFront053(int32_t) { DrawSparkleFront(0); }

namespace {

void Close054(int32_t side) {
    Battler& actor = AnimActor(side);
    const Battler& target = AnimTarget(side);
    const double t = DollSize(target);
    if (++SkillAnimFrame == 1) SetDollPose(actor, PoseNormal);
    // 15.9375 is 255 / 16, so a level of 255 is gone after sixteen frames.
    for (int k = 0; k <= 14; ++k) SkillAnimParamD[k] -= 15.9375;
    TurnChargeAura();
    if (ShrinkChargeAura(float(t), 4.0)) FinishAnimSteps();
}

// Stacks sixteen rings of scale 0 at the target's ground place. Slot 0 is the head that Body054
// grows and lifts; ParamD goes to DrawTrailRings in both layers.
void SetUp054(int32_t side) {
    const Battler& target = AnimTarget(side);
    const Vec2 ground = GroundAuraPlace(DollCentre(target).x);
    for (int k = 0; k < 16; ++k) {
        SkillAnimPos[k] = ground;
        SkillAnimScale[k] = 0.0f;
        SkillAnimParamD[k] = k == 0 ? 0.0f : 255.0f;
    }
    StartChargeAura(ground);
    EnterFirstPhase();
}

void Open054(int32_t side) {
    const Battler& target = AnimTarget(side);
    const double t = DollSize(target);
    ChargeAuraFrame(side, float(t), 4.0, 48.0);
}

// Grows the head ring to the target's size over frames 1 to 16, then lifts it by 4 times that size
// on frames 17 to 31. For a size of 2 that is 8 pixels a frame, 120 in all.
void Body054(int32_t side) {
    const Battler& target = AnimTarget(side);
    const double t = DollSize(target);
    const int f = ++SkillAnimFrame;
    if (f >= 32) {
        AdvanceAnimPhase();
        // Frame 32 is already the closing's first frame, so no frame passes with nothing moving.
        // Close054 needs the counter back at 0 by now.
        Close054(side);
        return;
    }
    if (f == 1) PlaySoundEffect(88);
    TurnChargeAura();
    // Only slot 0 is changed below; the rings behind it are left to ShiftTrail, which runs before
    // the head moves on.
    ShiftTrail();
    if (f <= 16) {
        SkillAnimScale[0] += t / 16.0;
        if (SkillAnimScale[0] > t) SkillAnimScale[0] = float(t);
    } else {
        SkillAnimPos[0].y -= 4.0 * t;
    }
}

}  // namespace

int SkillAnimStep054(int32_t side) {
    return ThreePhaseStep(side, SetUp054, Open054, Body054, Close054, true);
}

void SkillAnimDrawBack054(int32_t) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Ground, kBlendAdd, SkillEffectSheets.mgc5[12]);
    DrawTrailRings(SkillEffectSheets.kabe[1], 13.0f, SkillAnimParamD);
    EndAnimDraw();
}

void SkillAnimDrawFront054(int32_t) {
    BeginAnimDraw();
    DrawTrailRings(SkillEffectSheets.kabe[0], 1.0f, SkillAnimParamD);
    EndAnimDraw();
}

// --- Skill 55: two rings part -----------------------------------------------------------------------
// Aura A in slot 1000, aura B in slot 1002; their speed in ParamA[1000].
constexpr int kSecondAura = 1002;

namespace {

void Close055(int32_t side) {
    Battler& actor = AnimActor(side);
    const float s = DollSize(actor);
    if (++SkillAnimFrame == 1) SetDollPose(actor, PoseNormal);
    int closed = 0;
    for (int slot : {kAuraSlot, kSecondAura}) {
        TurnChargeAura(slot);
        SkillAnimScale[slot] -= 2.0 * double(s);
        if (SkillAnimScale[slot] <= 0.0f) ++closed;
    }
    if (closed == 2) {
        // The last step may have gone below 0, so both scales are put back to it.
        SkillAnimScale[kAuraSlot] = SkillAnimScale[kSecondAura] = 0.0f;
        FinishAnimSteps();
    }
}

void SetUp055(int32_t side) {
    Battler& actor = AnimActor(side);
    const float s = DollSize(actor);
    StartChargeAura(DollCentre(actor));
    StartChargeAura(DollCentre(actor), kSecondAura);
    // This one speed serves both rings, in opposite directions. With a size of 2 it is 1.5 pixels
    // a frame, so after the 32 frames of Open055 each ring is 48 pixels from the centre.
    SkillAnimParamA[kAuraSlot] = float(24.0 * double(s) / 32.0);
    EnterFirstPhase();
}

void Open055(int32_t side) {
    Battler& actor = AnimActor(side);
    const float s = DollSize(actor);
    if (++SkillAnimFrame == 1) {
        PlaySoundEffect(88);
        SetDollPose(actor, PoseActing);
    }
    SkillAnimPos[kAuraSlot].y += SkillAnimParamA[kAuraSlot];
    SkillAnimPos[kSecondAura].y -= SkillAnimParamA[kAuraSlot];
    for (int slot : {kAuraSlot, kSecondAura}) {
        GrowChargeAura(s, 2.0, 48.0, slot);
        TurnChargeAura(slot);
    }
    if (SkillAnimFrame == 32) AdvanceAnimPhase();
}

void Body055(int32_t side) {
    // The rings turn for 32 frames; the 33rd call only changes the phase, so the closing starts
    // one call later.
    if (++SkillAnimFrame > 32) {
        AdvanceAnimPhase();
        return;
    }
    TurnChargeAura();
    TurnChargeAura(kSecondAura);
}

}  // namespace

int SkillAnimStep055(int32_t side) {
    return ThreePhaseStep(side, SetUp055, Open055, Body055, Close055, true);
}

void SkillAnimDrawBack055(int32_t) { DrawGroundAuraBack(SkillEffectSheets.mgc5[1]); }
void SkillAnimDrawFront055(int32_t) { DrawGroundAuraBack(SkillEffectSheets.mgc5[1], kSecondAura); }

// --- Skills 56 and 58: diamond volleys ------------------------------------------------------------
// Diamonds in slots 0-8 (launch frame ParamA).

int SkillAnimStep056(int32_t side) { return DiamondVolley(side, DiamondLines::Rows, 2.0); }
int SkillAnimStep058(int32_t side) { return DiamondFanVolleyStep(side, 2.0); }
// The slot bounds are inclusive: 0 to 8 covers nine diamonds.
void SkillAnimDrawFront056(int32_t) { DrawSpriteFront(0, 8, kBlendAdd, SkillEffectSheets.hisigata[0]); }

// --- Skill 57: a fan that homes in -----------------------------------------------------------------
// Diamonds in slots 0-7 (direction ParamA).
namespace {

// Spreads eight diamonds evenly about the line to the target, PI / 8 apart: k = 0 lies 7 PI / 16
// to one side and k = 7 as far to the other. The drawing angle is the flight direction plus a
// quarter turn.
void SetUp057(int32_t side) {
    const double s = DollSize(AnimActor(side));
    const Vec2 start = Muzzle(side);
    const double aim = AngleTo(start, DollCentre(AnimTarget(side)));
    for (int k = 0; k < 8; ++k) {
        const double direction = aim - 7.0 * PI / 16.0 + k * PI / 8.0;
        SkillAnimPos[k] = start;
        SkillAnimParamA[k] = float(direction);
        PolarToVector(SkillAnimVel[k], float(direction), float(3.0 * s));
        SkillAnimAngle[k] = float(direction + PI / 2.0);
        SkillAnimScale[k] = float(s / 2.0);
        SkillAnimAlpha[k] = 0.0f;
    }
    StartChargeAura(start);
    EnterFirstPhase();
}

// The fan's last frame is the closing's first.
void Close057(int32_t side) {
    // This has to precede StandardClose, which raises the counter: only on the first closing frame
    // is it still 0.
    if (SkillAnimFrame == 0)
        for (int k = 0; k < 8; ++k) SkillAnimAlpha[k] = 0.0f;
    StandardClose(side);
}

// The diamonds fan out on frames 1 to 9, stand still on 10 to 24 and fly at the target from 25.
// The aim is taken once, at frame 9, so a target that moves later is not followed.
void Fan057(int32_t side) {
    const int f = ++SkillAnimFrame;
    if (f >= 90) {
        AdvanceAnimPhase();
        Close057(side);
        return;
    }
    OncePerCallSound shown, hit;
    const Vec2 aimAt = DollCentre(AnimTarget(side));
    TurnChargeAura();
    for (int k = 0; k < 8; ++k) {
        // Frame 9 still moves by the fan velocity, which is replaced just below. The aimed flight
        // covers frames 25 to 89 at 16 pixels each, 1040 pixels at most.
        if (f <= 9) MoveSprite(k);
        if (f == 1) {
            SkillAnimAlpha[k] = 255.0f;
            shown.Play(71);
        }
        if (f == 9) {
            SkillAnimParamA[k] = float(AngleTo(SkillAnimPos[k], aimAt));
            PolarToVector(SkillAnimVel[k], SkillAnimParamA[k], 16.0f);
        }
        if (f == 25) {
            SkillAnimAngle[k] = float(double(SkillAnimParamA[k]) + PI / 2.0);
            shown.Play(71);
        }
        if (f >= 25) MoveSprite(k);
    }
    PutOutStruckShots(side, 8, hit);
}

}  // namespace

int SkillAnimStep057(int32_t side) { return ChargedShotStep(side, SetUp057, Fan057, Close057, true); }

void SkillAnimDrawFront057(int32_t) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Upright, kBlendAdd, SkillEffectSheets.mgc6[0]);
    DrawSpriteLayer(0, 7, kBlendAdd, SkillEffectSheets.hisigata[0]);
    EndAnimDraw();
}

namespace {

// Lays four beams of width 0 from the muzzle, PI / 16 apart and symmetric about the aim, so the
// outer two are 3 PI / 32 off it. They end 960 pixels away.
void SetUp059(int32_t side) {
    const Vec2 start = Muzzle(side);
    const double aim = AngleTo(start, DollCentre(AnimTarget(side)));
    for (int k = 0; k < 4; ++k) {
        const double direction = aim - 3.0 * PI / 32.0 + k * PI / 16.0;
        Vec2 reach;
        PolarToVector(reach, float(direction), 960.0f);
        SkillAnimPos[k] = start;
        SkillAnimGoal[k] = Vec2{float(double(start.x) + double(reach.x)), float(double(start.y) + double(reach.y))};
        SkillAnimAngle[k] = float(AngleTo(start, SkillAnimGoal[k]));
        SkillAnimParamA[k] = 0.0f;
    }
    StartChargeAura(start);
    EnterFirstPhase();
}

// The sweep's last frame is the closing's first.
void Sweep059(int32_t side) {
    const int f = ++SkillAnimFrame;
    if (f >= 90) {
        AdvanceAnimPhase();
        StandardClose(side);
        return;
    }
    SweepBeams(0, 4, f);
    TurnChargeAura();
    if (f == 1) PlaySoundEffect(82);
    if (f == 10) SetDollPose(AnimTarget(side), PoseHit);
    for (int k = 0; k < 4; ++k) {
        float& w = SkillAnimParamA[k];
        if (f < 60) {
            // The width reaches 20 at frame 5. From frame 80 it loses 2 a frame and is 0 at frame
            // 89, the last before the closing, so the beams do not vanish while still wide.
            w += 4.0;
            if (w > 20.0f) w = 20.0f;
        } else if (f >= 80) {
            w -= 2.0;
            if (w < 0.0f) w = 0.0f;
        }
    }
}

}  // namespace

int SkillAnimStep059(int32_t side) { return ChargedShotStep(side, SetUp059, Sweep059, StandardClose, true); }

void SkillAnimDrawFront059(int32_t) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Upright, kBlendAdd, SkillEffectSheets.mgc6[0]);
    SetBlendMode(kBlendAdd, 255);
    for (int k = 0; k < 4; ++k)
        DrawBeamQuad(SkillEffectSheets.laser[0], SkillAnimPos[k], SkillAnimGoal[k], SkillAnimAngle[k],
                     SkillAnimParamA[k]);
    EndAnimDraw();
}
