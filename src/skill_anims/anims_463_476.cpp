/*
 * Runs and draws a set of skill animations, one frame per call, as small state machines over
 * shared per-slot arrays of position, level, scale and spare parameters. Nearly all the step
 * functions written out here hand ThreePhaseStep a set-up and three phase callbacks, while the two
 * cage skills share a switch of their own. SkillAnimPhase says which stage runs and SkillAnimFrame
 * counts inside it, so a stage that uses the counter relies on entering with it at zero. The draw
 * functions read what the steps left in the slots, so set-up has to fill a slot before it is
 * drawn. Slot numbers and meanings of the spare parameters hold for one skill only.
 */
#include "skill_anims/anims_463_476.h"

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
#include "skill_anims/kit/plants.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/volleys.h"
#include "skill_anims/own_images.h"

namespace {

// Counts the phase's frames; the call that does the `count`-th moves on.
void CountPhaseFrame(int count) {
    // The increment comes before the test, so code that reads SkillAnimFrame ahead of this call
    // sees 0 to count - 1. With a count of 32 the 32nd call raises the counter from 31 to 32 and
    // leaves the phase.
    if (++SkillAnimFrame >= count) AdvanceAnimPhase();
}

}  // namespace

// ================================ Skill 463 ===============================================
// Segments 0-89 of the arc (ParamA the start frame); the glow is the actor's
// doll tint.
namespace {
// One segment per degree, so the arc spans a quarter circle.
constexpr int kArcSegments = 90;
}

namespace {

// Fade, 16 frames.
void Close463(int32_t side) {
    Battler& actor = AnimActor(side);
    // 15.9375 is 255 / 16, which empties a full segment in exactly the 16 frames of this phase.
    // The tint loses 8 a frame, 128 in all, which is the level Body463 built up.
    for (int j = 0; j < kArcSegments; ++j) LowerLevel(SkillAnimAlpha[j], 15.9375);
    actor.tintLevel = LoweredLevel(actor.tintLevel, 8.0);
    if (++SkillAnimFrame >= 16) {
        actor.tintLevel = 0.0f;
        EndWithActorBack(side);
    }
}

void SetUp463(int32_t side) {
    Battler& actor = AnimActor(side);
    const double d = AnimDirection(side);
    // The circle's centre sits on the ground line at one edge of the 960-wide span, chosen by
    // side. Segment 0 is at -90 degrees, straight above the centre, and the direction decides
    // which way the rest turn: with a direction of 1, segment 89 is at -1 degree, about 420 to the
    // right and 7 above the ground line.
    const double cx = side == 1 ? 960.0 : 0.0, cy = kGroundLine;
    for (int j = 0; j < kArcSegments; ++j) {
        const double a = -PI / 2.0 + double(j) * (PI / 180.0) * d;
        SkillAnimPos[j] = Vec2{float(cx + 420.0 * std::cos(a)), float(cy + 420.0 * std::sin(a))};
        SkillAnimAngle[j] = float(a);
        SkillAnimScale[j] = 4.0f;
        SkillAnimAlpha[j] = 0.0f;
        // Segment j starts on frame j, which makes the arc grow from its top downwards.
        SkillAnimParamA[j] = float(j);
    }
    actor.tintColour = int32_t(MakeColor(255, 230, 136));
    actor.tintLevel = 0.0f;
    PlaySoundEffect(105);
    EnterFirstPhase();
}

// The arc sweeps out, 100 frames.
void Open463(int32_t side) {
    // A segment needs 10 steps of 25.5 to reach 255. The last one starts on frame 89 and is full
    // on frame 98, so the phase length of 100 just covers it; more segments or a slower rise would
    // need a longer phase.
    for (int j = 0; j < kArcSegments; ++j)
        if (double(SkillAnimParamA[j]) <= double(SkillAnimFrame)) RaiseLevel(SkillAnimAlpha[j], 25.5);
    CountPhaseFrame(100);
}

// The actor glows, 32 frames.
void Body463(int32_t side) {
    Battler& actor = AnimActor(side);
    // Steps of 8 reach the cap of 128 after 16 frames, and the glow holds there for the other 16.
    actor.tintLevel = RaisedLevel(actor.tintLevel, 8.0, 128.0);
    CountPhaseFrame(32);
}

}  // namespace

int SkillAnimStep463(int32_t side) {
    return ThreePhaseStep(side, SetUp463, Open463, Body463, Close463);
}

// The slot range includes its last index, hence the - 1.
void SkillAnimDrawFront463(int32_t) { DrawSpriteFront(0, kArcSegments - 1, kBlendAdd, NijiImage); }

// ================================ Skills 464 and 465 ======================================
// The cage in slot 0 (where the forest draw-back of skill 216 reads it); the
// moonlight's darkening is the screen tint level.
namespace {

// Returns 1 from phases 0 to 3 and 0 from any other. With darkens false the tint slot is neither
// read nor written, so both skills can share the same phases.
int CageStep(int32_t side, bool darkens) {
    Battler& actor = AnimActor(side);
    float& cage = SkillAnimAlpha[0];
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    switch (SkillAnimPhase) {
    case 0:
        SkillAnimPos[0] = Vec2{DollCentre(actor).x, float(kGroundLine)};
        SkillAnimScale[0] = 4.0f;
        SkillAnimAngle[0] = 0.0f;
        cage = 0.0f;
        SetDollPose(actor, PoseActing);
        if (darkens) tint = 0.0f;
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        return 1;
    case 1:  // rise
        // The tint reaches 64 after 32 frames, but only the cage's level ends this phase. The
        // sound plays once because the phase advances in the same call.
        if (darkens) tint = RaisedLevel(tint, 2.0, 64.0);
        cage += kFadeStep;
        if (cage >= 255.0f) {
            cage = 255.0f;
            PlaySoundEffect(105);
            AdvanceAnimPhase();
        }
        return 1;
    case 2:  // hold, 32 frames
        CountPhaseFrame(32);
        return 1;
    case 3:  // fade
        cage -= kFadeStep;
        if (darkens) tint -= 2.0;
        // With darkening, the fade waits for both levels. Whichever runs out first keeps dropping
        // below zero until the other is done, so both are set back to exactly 0 before the
        // animation ends.
        if (cage <= 0.0f && (!darkens || tint <= 0.0f)) {
            cage = 0.0f;
            if (darkens) tint = 0.0f;
            EndWithActorBack(side);
        }
        return 1;
    default:
        return 0;
    }
}

}  // namespace

int SkillAnimStep464(int32_t side) { return CageStep(side, false); }
void SkillAnimDrawBack464(int32_t) { DrawForestBack(TaiyouNoKagoImage, 24.0f); }

int SkillAnimStep465(int32_t side) { return CageStep(side, true); }
void SkillAnimDrawBack465(int32_t side) {
    // The darkening goes down first, so that the cage is painted over it and is not dimmed itself.
    DrawScreenDarken(side);
    DrawForestBack(TsukiNoKagoImage, 24.0f);
}

// ================================ Skill 466 ===============================================
// Stars 0-3 (ParamA the start frame).

namespace {

// Fade, 30 frames.
void Close466(int32_t side) {
    // 30 steps of 8.5 make 255, so the stars are out on the frame that ends the phase.
    for (int i = 0; i < 4; ++i) LowerLevel(SkillAnimAlpha[i], 8.5);
    if (++SkillAnimFrame >= 30) EndWithActorBack(side);
}

void SetUp466(int32_t side) {
    const Vec2 t = DollCentre(AnimTarget(side));
    const double d = AnimDirection(side);
    for (int i = 0; i < 4; ++i) {
        // The four stars stand 48 apart and centred on the target, at -72, -24, 24 and 72 times
        // the direction. Even ones hang 80 above its centre and odd ones 112, which gives a
        // zigzag.
        SkillAnimPos[i] = Vec2{float(double(t.x) + (48.0 * i - 72.0) * d),
                               float(double(t.y) - (i % 2 == 0 ? 80.0 : 112.0))};
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
        // Start frames are 0, 10, 20 and 30. Star 3 then has frames 30 to 59, the 30 steps of 8.5
        // it needs to be full as Open466 ends.
        SkillAnimParamA[i] = float(10 * i);
    }
    EnterFirstPhase();
}

// The stars come out, 60 frames.
void Open466(int32_t side) {
    OncePerCallSound sound;
    for (int i = 0; i < 4; ++i) {
        const int start = int(SkillAnimParamA[i]);
        // Equality holds on a single frame for each star, so the sound marks each appearance once,
        // while the <= below keeps raising the stars already started.
        if (start == SkillAnimFrame) sound.Play(71);
        if (start <= SkillAnimFrame) RaiseLevel(SkillAnimAlpha[i], 8.5);
    }
    CountPhaseFrame(60);
}

// Hold, 30 frames.
void Body466(int32_t side) {
    CountPhaseFrame(30);
}

}  // namespace

int SkillAnimStep466(int32_t side) {
    return ThreePhaseStep(side, SetUp466, Open466, Body466, Close466);
}

void SkillAnimDrawFront466(int32_t) {
    BeginAnimDraw();
    DrawSpriteLayer(0, 3, kBlendAdd, SkillEffectSheets.hosi[2], false);
    EndAnimDraw();
}

// ================================ Skill 467 ===============================================
// The orb in slot 0; the darkening is the screen tint level.
namespace {
// About 5.67 a frame, which takes the tint to 170 in about 30 frames. The orb's fade of 8.5 a
// frame lasts 30 frames as well, so the two go out together.
constexpr double kDarkStep = 170.0 / 30.0;
}

namespace {

// Fade.
void Close467(int32_t side) {
    float& orb = SkillAnimAlpha[0];
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    LowerLevel(orb, 8.5);
    tint -= kDarkStep;
    // The tint alone decides the end, and it has to fall below zero, not just reach it. Both
    // levels are then cleared so that nothing is left over in the slots.
    if (tint < 0.0f) {
        tint = orb = 0.0f;
        EndWithActorBack(side);
    }
}

void SetUp467(int32_t side) {
    float& orb = SkillAnimAlpha[0];
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    const Battler& target = AnimTarget(side);
    const Vec2 t = DollCentre(target);
    const double st = DollSize(target), d = AnimDirection(side);
    // The orb starts up and to one side of the target, 64 target sizes off on each axis, and its
    // size follows the target's too.
    SkillAnimPos[0] = Vec2{float(double(t.x) - 64.0 * st * d), float(double(t.y) - 64.0 * st)};
    SkillAnimScale[0] = float(0.75 * st);
    orb = 0.0f;
    const double dx = double(t.x) - double(SkillAnimPos[0].x), dy = double(t.y) - double(SkillAnimPos[0].y);
    // The speed is the distance divided by 60, so the 60 moves in Body467 end on the target's
    // centre. For a target of size 1 that is about 90.5 / 60, or 1.5 a frame. Changing one 60
    // means changing the other.
    PolarToVector(SkillAnimVel[0], float(AngleTo(SkillAnimPos[0], t)), float(std::sqrt(dx * dx + dy * dy) / 60.0));
    tint = 0.0f;
    EnterFirstPhase();
}

// Darken.
void Open467(int32_t side) {
    float& orb = SkillAnimAlpha[0];
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    tint += kDarkStep;
    if (tint >= 170.0f) {
        tint = 170.0f;
        // The orb appears at full level in one frame, and only once the screen is fully dark.
        orb = 255.0f;
        AdvanceAnimPhase();
    }
}

// Descent, 120 frames (moving in the first 60).
void Body467(int32_t side) {
    // Frames 0 to 59 move the orb; for the other 60 it rests on the target.
    if (SkillAnimFrame < 60) MoveSprite(0);
    CountPhaseFrame(120);
}

}  // namespace

int SkillAnimStep467(int32_t side) {
    return ThreePhaseStep(side, SetUp467, Open467, Body467, Close467);
}

void SkillAnimDrawFront467(int32_t) {
    BeginAnimDraw();
    // Subtractive blending takes the sheet's colours away from the picture, so the orb shows as a
    // dark shape.
    DrawSpriteLayer(0, 0, kBlendSubtract, SkillEffectSheets.maru[0], false);
    EndAnimDraw();
}

// ================================ Skill 468 ===============================================
// The bomb in slot 0 (ParamA the wobble phase, ParamB the cell, ParamC the
// cell timer, ParamD 1 once the flash has sounded); the flash is the screen
// tint level.

namespace {

// Fade.
void Close468(int32_t side) {
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    // The aura closes alongside the flash, but its result is not used: the flash, 255 falling by
    // 255 / 16, ends the animation after 16 frames.
    CloseAuraFrame(side, 3.0);
    tint -= 15.9375;
    if (tint <= 0.0f) {
        tint = 0.0f;
        FinishAnimSteps();
    }
}

void SetUp468(int32_t side) {
    Battler& actor = AnimActor(side);
    const double sa = DollSize(actor);
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    const Battler& target = AnimTarget(side);
    const Vec2 a = DollCentre(actor), t = DollCentre(target);
    const double d = AnimDirection(side), st = DollSize(target);
    SkillAnimPos[0] = Vec2{float(double(a.x) + sa * 32.0 * d), a.y};
    // The bomb aims 16 target sizes short of the target's centre, on the near side along the
    // direction of the attack. As with the orb of 467, the speed is the distance over 60 frames of
    // flight.
    const Vec2 goal{float(double(t.x) - 16.0 * st * d), t.y};
    const double dx = double(goal.x) - double(SkillAnimPos[0].x), dy = double(goal.y) - double(SkillAnimPos[0].y);
    PolarToVector(SkillAnimVel[0], float(AngleTo(SkillAnimPos[0], goal)), float(std::sqrt(dx * dx + dy * dy) / 60.0));
    SkillAnimScale[0] = 4.0f;
    SkillAnimAlpha[0] = 0.0f;
    SkillAnimParamA[0] = float(-PI / 2.0);
    SkillAnimParamB[0] = SkillAnimParamC[0] = SkillAnimParamD[0] = 0.0f;
    StartChargeAura(SkillAnimPos[0]);
    tint = 0.0f;
    EnterFirstPhase();
}

// Charge, 16 frames.
void Open468(int32_t side) {
    Battler& actor = AnimActor(side);
    const double sa = DollSize(actor);
    // This phase has no counter or exit of its own; the aura helper decides when the charge is
    // over.
    ChargeAuraFrame(side, float(sa), 3.0, 32.0);
}

// Throw and burst.
void Body468(int32_t side) {
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    // The frame is copied before it is incremented: 0 to 59 is the flight, 60 to 85 the burst, and
    // from 86 on the flash.
    const int b = SkillAnimFrame;
    if (b < 60) {
        TurnChargeAura();
        if (b == 0) {
            SkillAnimAlpha[0] = 255.0f;
            PlaySoundEffect(92);
        }
        MoveSprite(0);
        // This bends the straight flight into an arc. The phase runs from -90 degrees down by 3 a
        // frame, so the added y starts at -10, is 0 on frame 30 and then turns positive. The bomb
        // rises about 196 above its line by the middle and comes back to within 10 of it.
        SkillAnimPos[0].y += 10.0 * std::sin(double(SkillAnimParamA[0]));
        SkillAnimParamA[0] += -PI / 60.0;
        ++SkillAnimFrame;
    } else if (b < 86) {
        TurnChargeAura();
        if (SkillAnimParamB[0] < 2.0f) {
            AdvanceCellTimer(SkillAnimParamC[0], SkillAnimParamB[0]);
            // The bomb is hidden when its cell reaches 2, and the test above then stops the cell
            // timer for good.
            if (SkillAnimParamB[0] >= 2.0f) SkillAnimAlpha[0] = 0.0f;
        }
        ++SkillAnimFrame;
    } else {  // the counter stands while the flash builds up
        // As the counter no longer moves, it cannot tell the first flash frame from later ones;
        // the flag in ParamD keeps the sound to one.
        if (SkillAnimParamD[0] == 0.0f) {
            SkillAnimParamD[0] = 1.0f;
            PlaySoundEffect(100);
        }
        tint += 15.9375;
        if (tint >= 255.0f) {
            tint = 255.0f;
            AdvanceAnimPhase();
        }
    }
}

}  // namespace

int SkillAnimStep468(int32_t side) {
    return ThreePhaseStep(side, SetUp468, Open468, Body468, Close468);
}

void SkillAnimDrawFront468(int32_t side) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Upright, kBlendAdd, SkillEffectSheets.mgc6[8]);
    const int cell = int(SkillAnimParamB[0]);
    // The cell indexes the image array, so it is checked against the array's three entries first.
    if (cell >= 0 && cell < 3)
        DrawSlotSprite(0, kBlendAdd, SenkoudanImages[cell], double(SkillAnimScale[0]), 0.0, side == 1 ? 1 : 0);
    // Drawn last, so that the white flash covers both the aura and the bomb.
    DrawTintLayer(255, 255, 255, kBlendAdd);
    EndAnimDraw();
}

// ================================ Skills 469 and 476 ======================================

int SkillAnimStep469(int32_t side) { return HangingLightsStep(side); }

void SkillAnimDrawBack469(int32_t) {
    DrawHangingLight(kBackLightSlot, kBlendAlpha, Kyokukou1Image);
    DrawHangingLight(kFrontLightSlot, kBlendAdd, Kyokukou2Image);
}

// Skill 476 splits the two light slots between the back and front passes, where 469 draws both in
// the back pass. The front light uses the same image in both skills.
void SkillAnimDrawBack476(int32_t) { DrawHangingLight(kBackLightSlot, kBlendAlpha, Byakukou1Image); }
void SkillAnimDrawFront476(int32_t) { DrawHangingLight(kFrontLightSlot, kBlendAdd, Kyokukou2Image); }

// ================================ Skill 470 ===============================================

int SkillAnimStep470(int32_t side) { return OverheadShotsStep(side, 6.0); }
void SkillAnimDrawFront470(int32_t) { DrawFlatAuraShots(SkillEffectSheets.mgc6[8], SkillEffectSheets.tyuudama[8]); }

// ================================ Skill 471 ===============================================
// The orb in slot 0 (Scale its size, ParamA the pulse factor, ParamB 1 while
// the pulse rises); the beam head in slot 1 (ParamC 1 once it has hit); the
// darkening is the screen tint level.
namespace {
constexpr int kOrb = 0, kHead = 1;
// A marker stored in SkillAnimFrame, well beyond the real count, which ends near 148. Body471 sets
// it when the orb has shrunk away, and its next call leaves the phase.
constexpr int32_t kOrbGone = 1000;
}  // namespace

namespace {

// Fade.
void Close471(int32_t side) {
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    CloseAuraFrame(side, 3.0);
    // From 64 the tint reaches 0 after 16 frames, and the 17th call, which takes it below zero,
    // ends the animation.
    tint -= 4.0;
    if (tint < 0.0f) {
        tint = 0.0f;
        FinishAnimSteps();
    }
}

void SetUp471(int32_t side) {
    Battler& actor = AnimActor(side);
    const double sa = DollSize(actor);
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    const double ax = DollCentre(actor).x, ty = DollCentre(AnimTarget(side)).y, d = AnimDirection(side);
    // Orb, beam head and aura all take the target's height, not the actor's, so the beam can
    // travel level and still meet the target.
    SkillAnimPos[kOrb] = Vec2{float(ax + (sa * 24.0 + 64.0) * d), float(ty)};
    SkillAnimScale[kOrb] = SkillAnimParamA[kOrb] = SkillAnimParamB[kOrb] = 0.0f;
    SkillAnimPos[kHead] = Vec2{float(ax + (sa * 32.0 + 64.0) * d), float(ty)};
    SkillAnimVel[kHead] = Vec2{float(64.0 * d), 0.0f};
    // The head stays invisible until firing starts, and its zero level also keeps the beam from
    // being drawn.
    SkillAnimAlpha[kHead] = SkillAnimParamC[kHead] = 0.0f;
    // The aura keeps the radius the reset left it (1).
    SkillAnimPos[kAuraSlot] = Vec2{float(ax + sa * 32.0 * d), float(ty)};
    SkillAnimParamC[kAuraSlot] = 0.0f;
    tint = 0.0f;
    SetDollPose(actor, PoseActing);
    EnterFirstPhase();
}

// Charge.
void Open471(int32_t side) {
    Battler& actor = AnimActor(side);
    const double sa = DollSize(actor);
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    GrowChargeAura(float(sa), 3.0, 32.0);
    TurnChargeAura();
    tint += 2.0;
    // The test is strict, so 64 itself does not pass: the 33rd call makes 66, which is cut back to
    // 64 and ends the charge.
    if (tint > 64.0f) {
        tint = 64.0f;
        AdvanceAnimPhase();
    }
}

// Fire.
void Body471(int32_t side) {
    const int b = SkillAnimFrame;
    if (b >= kOrbGone) {
        AdvanceAnimPhase();
        return;
    }
    ++SkillAnimFrame;
    TurnChargeAura();
    PulseFactor(SkillAnimParamA[kOrb], SkillAnimParamB[kOrb]);
    float& size = SkillAnimScale[kOrb];
    if (b <= 28) {
        if (b == 0) PlaySoundEffect(SoundCharge);
        // Frames 0 to 28 add 0.09375 each, which brings the size to 2.71875. The shrinking branch
        // takes off the same step, so it reaches zero after 29 frames and goes below it on the
        // 30th.
        size += 0.09375;
    } else if (b <= 118) {
        if (b == 29) PlaySoundEffect(SoundFire);
        SkillAnimAlpha[kHead] = 255.0f;
        MoveSprite(kHead);
        // ParamC keeps the hit to one: after the first contact the test is skipped and the
        // target's pose is not set again, though the head flies on.
        if (SkillAnimParamC[kHead] == 0.0f && HitsTarget(side, kHead)) {
            SkillAnimParamC[kHead] = 1.0f;
            SetDollPose(AnimTarget(side), PoseHit);
        }
    } else {
        size -= 0.09375;
        if (size < 0.0f) {
            size = 0.0f;
            SkillAnimFrame = kOrbGone;
        }
    }
}

}  // namespace

int SkillAnimStep471(int32_t side) {
    return ThreePhaseStep(side, SetUp471, Open471, Body471, Close471);
}

void SkillAnimDrawFront471(int32_t) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Upright, kBlendAdd, SkillEffectSheets.mgc6[8]);
    const Vec2 orb = SkillAnimPos[kOrb], head = SkillAnimPos[kHead];
    // Orb, beam ends and beam thickness all use this one scale, so they pulse together and vanish
    // together when the orb's size reaches 0, although the head's level stays at 255.
    const double scale = 0.25 * double(SkillAnimParamA[kOrb]) * double(SkillAnimScale[kOrb]);
    const int32_t end = SkillEffectSheets.beamEnd[8];
    SetBlendMode(kBlendAdd, 255);
    DrawImageRotatedF(orb.x, orb.y, scale, 0.0, end, 1, 0);
    if (LevelOf(SkillAnimAlpha[kHead]) > 0) {
        DrawImageRotatedF(orb.x, orb.y, scale, 0.0, end, 1, 0);
        DrawImageRotatedF(head.x, head.y, scale, 0.0, end, 1, 0);
        // The beam image is turned a quarter and stretched so that 16 of its pixels span the gap
        // from orb to head: a gap of 640 gives a factor of 40. When the head is left of the orb
        // the factor is negative, which points the beam the other way.
        DrawImageRotated3F(orb.x, orb.y, 32.0f, 16.0f, scale, (double(head.x) - double(orb.x)) / 16.0, PI / 2.0,
                           SkillEffectSheets.beam[8], 1);
    }
    EndAnimDraw();
}

// ================================ Skill 472 ===============================================
namespace {
// Fixes the second argument at 2, so that the set-up fits the one-argument callback the volley
// step is given.
void TwoStarFans(int32_t side) { ScaleFanWavesSetUp(side, 2); }
}

int SkillAnimStep472(int32_t side) { return HitAndFadeVolleyStep(side, TwoStarFans, 6, 60, 71, false, 0.05); }
void SkillAnimDrawFront472(int32_t) {
    DrawAuraAndShots(SkillEffectSheets.mgc6[8], 6, &SkillEffectSheets.hosi[8], false, true);
}

// ================================ Skill 473 ===============================================
// Beams 0-4: start SkillAnimPos, far end SkillAnimGoal, angle SkillAnimAngle,
// half-width SkillAnimScale. Beams 0-3 fan out from the source S (beam 0's
// start); beam 4 joins the actor's front to S.
namespace {
// Loops that aim beams stop at kFanBeams, since the joining beam keeps its direction; loops that
// widen or draw them run over all five.
constexpr int kFanBeams = 4, kBeams473 = 5;
}

namespace {

// Fade.
void Close473(int32_t side) {
    // Here the aura's result decides the end, as there is no tint to wait for.
    if (CloseAuraFrame(side, 3.0)) FinishAnimSteps();
}

void SetUp473(int32_t side) {
    Battler& actor = AnimActor(side);
    const float sa = DollSize(actor);
    const Vec2 a = DollCentre(actor), t = DollCentre(AnimTarget(side));
    const double d = AnimDirection(side);
    const Vec2 s{float(double(a.x) + (double(sa) * 32.0 + 128.0) * d), a.y};
    const double aim = AngleTo(s, t);
    for (int k = 0; k < kFanBeams; ++k) {
        Vec2 v;
        // The four beams lie 11.25 degrees apart and evenly about the aim, at -16.875, -5.625,
        // 5.625 and 16.875 degrees, each 960 long.
        PolarToVector(v, float(aim - 3.0 * PI / 32.0 + double(k) * PI / 16.0), 960.0f);
        SkillAnimPos[k] = s;
        SkillAnimGoal[k] = Vec2{float(double(s.x) + double(v.x)), float(double(s.y) + double(v.y))};
        SkillAnimAngle[k] = float(AngleTo(s, SkillAnimGoal[k]));
        SkillAnimScale[k] = 0.0f;
    }
    const Vec2 p{float(double(a.x) + double(sa) * 32.0 * d), a.y};
    SkillAnimPos[4] = p;
    SkillAnimGoal[4] = s;
    SkillAnimAngle[4] = float(AngleTo(p, s));
    SkillAnimScale[4] = 0.0f;
    StartChargeAura(p);
    EnterFirstPhase();
}

// Charge, 16 frames with the set-up.
void Open473(int32_t side) {
    Battler& actor = AnimActor(side);
    const float sa = DollSize(actor);
    ChargeAuraFrame(side, sa, 3.0, 32.0);
}

// Sweep.
void Body473(int32_t side) {
    // The counter is raised first, so the working frames are 1 to 89 and the 90th call only leaves
    // the phase.
    const int f = ++SkillAnimFrame;
    if (f >= 90) {
        AdvanceAnimPhase();
        return;
    }
    TurnChargeAura();
    const Vec2 s = SkillAnimPos[0];
    for (int k = 0; k < kFanBeams; ++k) {
        // Only y moves; x keeps the value from the set-up. The ends swing a quarter cycle apart at
        // 3 degrees a frame: on frame 30 beam 0 ends 1024 below the source and beam 2 the same
        // distance above. The angle must be worked out again afterwards, because drawing uses it
        // to find the beam's sides.
        SkillAnimGoal[k].y = float(double(s.y) + 1024.0 * std::sin((90.0 * k + 3.0 * f) * PI / 180.0));
        SkillAnimAngle[k] = float(AngleTo(s, SkillAnimGoal[k]));
    }
    if (f == 1) PlaySoundEffect(82);
    if (f == 10) SetDollPose(AnimTarget(side), PoseHit);
    for (int k = 0; k < kBeams473; ++k) {
        // The half-width grows by 4 a frame to 20 by frame 5, holds from there, and shrinks by 2
        // from frame 80. Ten steps bring it to 0 on frame 89, the last before the phase ends.
        if (f < 60)
            SkillAnimScale[k] = RaisedLevel(SkillAnimScale[k], 4.0, 20.0);
        else if (f >= 80)
            SkillAnimScale[k] = LoweredLevel(SkillAnimScale[k], 2.0);
    }
}

}  // namespace

int SkillAnimStep473(int32_t side) {
    return ThreePhaseStep(side, SetUp473, Open473, Body473, Close473, true);
}

void SkillAnimDrawFront473(int32_t) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Upright, kBlendAdd, SkillEffectSheets.mgc6[8]);
    SetBlendMode(kBlendAdd, 255);
    for (int k = 0; k < kBeams473; ++k) {
        const double w = SkillAnimScale[k], th = SkillAnimAngle[k];
        // Offsets at right angles to the beam, one to each side, give the quad's corners. For a
        // level beam with half-width 20 they are 20 up and 20 down, a band 40 thick. The corners
        // are passed in order around the outline.
        const double ux = w * std::cos(th - PI / 2.0), uy = w * std::sin(th - PI / 2.0);
        const double lx = w * std::cos(th + PI / 2.0), ly = w * std::sin(th + PI / 2.0);
        const double sx = SkillAnimPos[k].x, sy = SkillAnimPos[k].y, ex = SkillAnimGoal[k].x, ey = SkillAnimGoal[k].y;
        DrawImageQuadF(float(sx + ux), float(sy + uy), float(ex + ux), float(ey + uy), float(ex + lx), float(ey + ly),
                       float(sx + lx), float(sy + ly), SkillEffectSheets.laser[8], 1);
    }
    // The ball at the source follows beam 0's half-width: 20 gives a scale of 4, 10 gives 2, and
    // at 0 it is gone with the beams.
    DrawImageRotatedF(SkillAnimPos[0].x, SkillAnimPos[0].y, double(SkillAnimScale[0]) * 4.0 / 20.0, 0.0,
                      SkillEffectSheets.oodama[8], 1, 0);
    EndAnimDraw();
}

// ================================ Skill 474 ===============================================

void SkillAnimDrawFront474(int32_t) { DrawSpriteFront(0, 8, kBlendAlpha, SkillEffectSheets.fuda[8]); }

// ================================ Skill 475 ===============================================
// Streaks 0-15 gather into the actor's centre (the converging beams); the
// darkening is the screen tint level.
namespace {
constexpr int kStreaks = 16;
}

namespace {

// Fade, 16 frames.
void Close475(int32_t side) {
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    // 16 steps of 4 take off the 64 that Open475 put on in the same number of frames, so the level
    // is 0 when the phase ends.
    tint = LoweredLevel(tint, 4.0);
    if (++SkillAnimFrame >= 16) EndWithActorBack(side);
}

void SetUp475(int32_t side) {
    Battler& actor = AnimActor(side);
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    SetUpConvergingBeams(0, kStreaks, DollCentre(actor));
    tint = 0.0f;
    EnterFirstPhase();
}

// Darken, 16 frames.
void Open475(int32_t side) {
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    tint = RaisedLevel(tint, 4.0, 64.0);
    CountPhaseFrame(16);
}

// Gather, 60 frames.
void Body475(int32_t side) {
    Battler& actor = AnimActor(side);
    // The frame is read before CountPhaseFrame raises it, so the streaks get 0 to 59, and the
    // sound and pose fall on the first call alone.
    const int b = SkillAnimFrame;
    if (b == 0) {
        PlaySoundEffect(41);
        SetDollPose(actor, PoseActing);
    }
    ConvergingBeamsFrame(0, kStreaks, b, 0.2);
    CountPhaseFrame(60);
}

}  // namespace

int SkillAnimStep475(int32_t side) {
    return ThreePhaseStep(side, SetUp475, Open475, Body475, Close475);
}

void SkillAnimDrawFront475(int32_t) {
    BeginAnimDraw();
    DrawConvergingBeams(0, kStreaks, SkillEffectSheets.laser[5]);
    EndAnimDraw();
}
