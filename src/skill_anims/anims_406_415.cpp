/*
 * Runs and draws ten battle skill animations, 406 to 415, mostly lightning effects on or near the
 * target. For eight of them the step function hands four handlers to ThreePhaseStep: a set-up that
 * places the sprites and enters the first phase, then an opening, a main and a closing handler;
 * 409 and 410 use shared steps instead. Handlers and draw functions pass data through the shared
 * SkillAnim slot arrays and SkillAnimFrame, where a slot's meaning changes from skill to skill. A
 * set-up therefore has to write what its later handlers read, and the closing handler clears the
 * levels so that nothing stays visible.
 */
#include "skill_anims/anims_406_415.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/beams.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/orbits.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/plants.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/volleys.h"
#include "skill_anims/own_images.h"

namespace {

// The cell cycle: cells 0, 1, 2 for four frames each (ParamA the cell,
// ParamB its timer).
void CycleSlotCells(int slot) { CycleCells(SkillAnimParamB[slot], SkillAnimParamA[slot], 0, 3); }

// A sprite at rest: position, scale, angle 0, level, cell 0.
void PlaceSprite(int slot, Vec2 at, double scale, double level) {
    // Velocity and ParamC to ParamE are not touched and keep whatever they held, so a set-up that
    // uses them must write them itself. An angle or cell other than 0 must be set after this call,
    // as SetUp412 does.
    SkillAnimPos[slot] = at;
    SkillAnimScale[slot] = float(scale);
    SkillAnimAngle[slot] = 0.0f;
    SkillAnimAlpha[slot] = float(level);
    SkillAnimParamA[slot] = SkillAnimParamB[slot] = 0.0f;
}

}  // namespace

// ================================ Skill 406 ===============================================
// The disc in slot 0; the darkening is the screen tint level.

namespace {

// Fade.
void Close406(int32_t side) {
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    // The tint decides the end. From 64 it takes 16 calls to reach 0, when the disc has only come
    // down from 255 to 15, so the disc's remaining level is cut to 0 along with it.
    SkillAnimAlpha[0] -= 15.0;
    tint -= 4.0;
    if (tint <= 0.0f) {
        tint = SkillAnimAlpha[0] = 0.0f;
        EndWithActorBack(side);
    }
}

void SetUp406(int32_t side) {
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    // The disc sits at a fixed screen point, not at a doll, and waits at level 0 until the
    // darkening is complete.
    PlaceSprite(0, Vec2{480.0f, 180.0f}, 4.0, 0.0);
    tint = 0.0f;
    PlaySoundEffect(72);
    SetDollPose(AnimActor(side), PoseActing);
    EnterFirstPhase();
}

// Darken.
void Open406(int32_t side) {
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    // From 0 the test first succeeds on the 17th call (68 > 64). The clamp to 64 gives the fade an
    // exact starting level.
    tint += 4.0;
    if (tint > 64.0f) {
        tint = 64.0f;
        SetDollPose(AnimTarget(side), PoseHit);
        SkillAnimAlpha[0] = 255.0f;
        AdvanceAnimPhase();
    }
}

// Spin.
void Body406(int32_t side) {
    if (PhaseOver(90)) return;
    ++SkillAnimFrame;
    CycleSlotCells(0);
    // 0.02 * PI is 3.6 degrees a frame, so a full turn would take 100 frames; the direction factor
    // mirrors the spin for the other side.
    SkillAnimAngle[0] = float(double(SkillAnimAngle[0]) - 0.02 * PI * AnimDirection(side));
}

}  // namespace

int SkillAnimStep406(int32_t side) {
    return ThreePhaseStep(side, SetUp406, Open406, Body406, Close406);
}

void SkillAnimDrawFront406(int32_t) {
    BeginAnimDraw();
    // Subtracting white at the tint level darkens the scene evenly. It comes before the disc so
    // that the disc itself is not darkened.
    DrawTintLayer(255, 255, 255, kBlendSubtract);
    DrawCellSprite(0, GodCryImages);
    EndAnimDraw();
}

// ================================ Skill 407 ===============================================
// The spark in slot 0, the strike in slot 1.

namespace {

// Fade.
void Close407(int32_t side) {
    SkillAnimAlpha[1] -= 15.0;
    if (SkillAnimAlpha[1] <= 0.0f) {
        SkillAnimAlpha[1] = 0.0f;
        EndWithActorBack(side);
    }
}

// Both sprites hang above the target's centre by offsets that scale with its doll. The spark has
// full level but scale 0, the strike full scale but level 0, so the opening grows one and then
// swaps them by their levels alone.
void SetUp407(int32_t side) {
    const Battler& target = AnimTarget(side);
    const double s = DollSize(target);
    const Vec2 t = DollCentre(target);
    PlaceSprite(0, Vec2{t.x, float(double(t.y) - s * 64.0)}, 0.0, 255.0);
    PlaceSprite(1, Vec2{t.x, float(double(t.y) - s * 32.0)}, s, 0.0);
    PlaySoundEffect(76);
    SetDollPose(AnimActor(side), PoseActing);
    EnterFirstPhase();
}

// The spark grows.
void Open407(int32_t side) {
    const Battler& target = AnimTarget(side);
    const double s = DollSize(target);
    CycleSlotCells(0);
    // The step is a thirtieth of the doll size, so the growth takes about 30 calls whether the
    // doll is large or small.
    SkillAnimScale[0] = float(double(SkillAnimScale[0]) + s / 30.0);
    if (double(SkillAnimScale[0]) >= s) {
        PlaySoundEffect(72);
        SetDollPose(AnimTarget(side), PoseHit);
        SkillAnimAlpha[0] = 0.0f;
        SkillAnimAlpha[1] = 255.0f;
        AdvanceAnimPhase();
    }
}

// The strike.
void Body407(int32_t side) {
    if (PhaseOver(90)) return;
    ++SkillAnimFrame;
    CycleSlotCells(1);
}

}  // namespace

int SkillAnimStep407(int32_t side) {
    return ThreePhaseStep(side, SetUp407, Open407, Body407, Close407);
}

void SkillAnimDrawFront407(int32_t) {
    BeginAnimDraw();
    DrawCellSprite(0, SkillEffectSheets.denki_dai);
    DrawCellSprite(1, ThunderForceImages);
    EndAnimDraw();
}

// ================================ Skill 408 ===============================================
// The ball in slot 0 (ParamC 1 once it has hit); the charge aura.

namespace {

// Fade.
void Close408(int32_t side) {
    // The ball neither moves nor fades during the aura's closing frames; its level is cleared in
    // one go when CloseAuraFrame reports true.
    if (CloseAuraFrame(side, 3.0)) {
        SkillAnimAlpha[0] = 0.0f;
        FinishAnimSteps();
    }
}

// The ball starts at the aura's place with full level but scale 0, so it does not show until the
// roll makes it grow. PlaceSprite leaves velocity and the hit flag alone, hence the two separate
// writes.
void SetUp408(int32_t side) {
    const double d = AnimDirection(side);
    const Vec2 place = UprightAuraPlace(side);
    PlaceSprite(0, place, 0.0, 255.0);
    SkillAnimVel[0] = Vec2{float(8.0 * d), 0.0f};
    SkillAnimParamC[0] = 0.0f;
    StartChargeAura(place);
    EnterFirstPhase();
}

// The sound waits for the frame on which ChargeAuraFrame reports true. Open412 ignores that result
// and leaves its sound to the first launch.
void Open408(int32_t side) {
    Battler& actor = AnimActor(side);
    if (ChargeAuraFrame(side, DollSize(actor), 3.0, 32.0)) PlaySoundEffect(76);
}

// The roll.
void Body408(int32_t side) {
    const double d = AnimDirection(side);
    if (PhaseOver(120)) return;
    ++SkillAnimFrame;
    TurnChargeAura();
    MoveSprite(0);
    // The ball grows from 0 at the same pace for any doll size: scale 1 after 20 frames, about 6
    // after 120.
    SkillAnimScale[0] += 0.05;
    CycleSlotCells(0);
    SkillAnimAngle[0] = float(double(SkillAnimAngle[0]) + 0.02 * PI * d);
    // The flag limits the hit sound and pose to the first contact, since the ball goes on rolling
    // and may overlap the target for many frames.
    if (SkillAnimParamC[0] == 0.0f && HitsTarget(side, 0)) {
        SkillAnimParamC[0] = 1.0f;
        PlaySoundEffect(SoundHit);
        SetDollPose(AnimTarget(side), PoseHit);
    }
}

}  // namespace

int SkillAnimStep408(int32_t side) {
    return ThreePhaseStep(side, SetUp408, Open408, Body408, Close408);
}

void SkillAnimDrawFront408(int32_t) {
    BeginAnimDraw();
    DrawUprightAura(SkillEffectSheets.mgc6[7]);
    DrawCellSprite(0, KyouryokuJibaImages);
    EndAnimDraw();
}

// ================================ Skill 409 ===============================================

int SkillAnimStep409(int32_t side) { return SeedBurstStep(side); }
void SkillAnimDrawFront409(int32_t) { DrawPodAndSeeds(7); }

// ================================ Skill 410 ===============================================

int SkillAnimStep410(int32_t side) { return MirrorBeamStep(side, 71); }

void SkillAnimDrawFront410(int32_t) {
    BeginAnimDraw();
    for (int k = 0; k < 4; ++k) {
        DrawSlotSprite(k, kBlendAdd, SkillEffectSheets.tyuudama[2], double(SkillAnimScale[k]),
                       double(SkillAnimAngle[k]));
        DrawMirrorBeam(k);
    }
    EndAnimDraw();
}

// ================================ Skill 411 ===============================================
// Bolt A in slots 0-2 (head, then its two trailing points), bolt B in slots
// 3-5; a bolt's level, scale and angle are its head's. ParamC[0] 1 once
// either head has hit.
namespace {
constexpr int kBoltHeads[2] = {0, 3};

// Lays a bolt along the line between two points. The head starts at the first point, and the
// negative length puts each trailing point 192 further back, so the last is 384 behind the head.
// All three share one velocity, which keeps the spacing fixed as they move.
void SetUpCrossingBolt(int head, Vec2 from, Vec2 to, double speed) {
    const double a = AngleTo(from, to);
    SkillAnimPos[head] = from;
    PolarToVector(SkillAnimVel[head], float(a), float(speed));
    for (int k = 1; k <= 2; ++k) {
        Vec2 back;
        PolarToVector(back, float(a), -192.0f);
        SkillAnimPos[head + k] = Vec2{SkillAnimPos[head + k - 1].x + back.x, SkillAnimPos[head + k - 1].y + back.y};
        SkillAnimVel[head + k] = SkillAnimVel[head];
    }
    SkillAnimScale[head] = 4.0f;
    // The image is turned a quarter turn back from the direction of flight: a path at 45 degrees
    // is drawn at -45.
    SkillAnimAngle[head] = float(a - PI / 2.0);
    SkillAnimAlpha[head] = 0.0f;
}
}  // namespace

namespace {

// Fade, until both levels are below 0.
void Close411(int32_t side) {
    for (int i = 0; i < 6; ++i) MoveSprite(i);
    float& a = SkillAnimAlpha[kBoltHeads[0]];
    float& b = SkillAnimAlpha[kBoltHeads[1]];
    // 15.9375 is 255 / 16 and exact in a float, so from 255 the level is exactly 0 after 16 calls.
    // The test asks for less than 0, so the phase ends on the 17th and the levels are then put
    // back to 0.
    a -= 15.9375;
    b -= 15.9375;
    if (a < 0.0f && b < 0.0f) {
        a = b = 0.0f;
        EndWithActorBack(side);
    }
}

void SetUp411(int32_t side) {
    const Battler& target = AnimTarget(side);
    const Vec2 t = DollCentre(target);
    const double s = DollSize(target), d = AnimDirection(side);
    // Offsets are in units of 32 times the doll size from the target's centre. Only x is mirrored
    // by the direction, so both bolts still fall from above on either side.
    auto at = [&](double dx, double dy) {
        return Vec2{float(double(t.x) + dx * 32.0 * s * d), float(double(t.y) + dy * 32.0 * s)};
    };
    SetUpCrossingBolt(kBoltHeads[0], at(-1, -1), at(1, 1), s * 6.0);
    SetUpCrossingBolt(kBoltHeads[1], at(1, -1), at(-1, 1), s * 6.0);
    SkillAnimParamC[0] = 0.0f;
    EnterFirstPhase();
}

// This phase lasts a single call; it exists to play the sound once before the strike.
void Open411(int32_t side) {
    PlaySoundEffect(76);
    AdvanceAnimPhase();
}

// The strike.
void Body411(int32_t side) {
    if (PhaseOver(60)) return;
    ++SkillAnimFrame;
    // The bolts move while they fade in. A head starts about 45 * s from the centre and moves 6 *
    // s a frame, so it passes the centre on the eighth frame at roughly half level.
    for (int head : kBoltHeads) RaiseLevel(SkillAnimAlpha[head], 15.9375);
    for (int i = 0; i < 6; ++i) MoveSprite(i);
    // Both heads share one flag, so the second bolt to touch the target causes no second sound or
    // pose change.
    for (int head : kBoltHeads)
        if (SkillAnimParamC[0] == 0.0f && HitsTarget(side, head)) {
            SkillAnimParamC[0] = 1.0f;
            PlaySoundEffect(SoundHit);
            SetDollPose(AnimTarget(side), PoseHit);
        }
}

}  // namespace

int SkillAnimStep411(int32_t side) {
    return ThreePhaseStep(side, SetUp411, Open411, Body411, Close411);
}

void SkillAnimDrawFront411(int32_t) {
    BeginAnimDraw();
    // The parts are the outer loop, so both heads are drawn before any trailing part. Level, scale
    // and angle come from the head because SetUpCrossingBolt never writes them for the trailing
    // slots.
    for (int k = 0; k < 3; ++k)
        for (int head : kBoltHeads) {
            const int level = LevelOf(SkillAnimAlpha[head]);
            if (level <= 0) continue;
            SetBlendMode(kBlendAdd, level);
            DrawImageRotatedF(SkillAnimPos[head + k].x, SkillAnimPos[head + k].y, double(SkillAnimScale[head]),
                              double(SkillAnimAngle[head]), RakuraiSyoImages[k], 1, 0);
        }
    EndAnimDraw();
}

// ================================ Skill 412 ===============================================
// Sparks 0-7 (pair k in slots 2k and 2k + 1; ParamA the cell, ParamC the
// launch frame); ParamD[0] 1 once the volley has sounded, ParamE[0] 1 once a
// spark has hit; the charge aura.

namespace {

// Fade, 16 frames.
void Close412(int32_t side) {
    Battler& actor = AnimActor(side);
    TurnChargeAura();
    ShrinkChargeAura(DollSize(actor), 3.0);
    // The sparks are not faded here; they keep their level until the 16th call clears all eight.
    // The count needs SkillAnimFrame to be 0 when the phase begins.
    if (++SkillAnimFrame >= 16) {
        for (int i = 0; i < 8; ++i) SkillAnimAlpha[i] = 0.0f;
        EndWithActorBack(side);
    }
}

// The sparks start at the aura's x but at the target's height, 8 * st above and below its centre.
// They have no vertical speed, so this height is what makes them meet the target.
void SetUp412(int32_t side) {
    const double d = AnimDirection(side);
    const Battler& target = AnimTarget(side);
    const Vec2 t = DollCentre(target);
    const double st = DollSize(target);
    const float x = UprightAuraPlace(side).x;
    for (int k = 0; k < 4; ++k)
        for (int n = 0; n < 2; ++n) {
            const int i = 2 * k + n;
            PlaceSprite(i, Vec2{x, float(double(t.y) + (n == 0 ? -8.0 : 8.0) * st)}, 4.0, 0.0);
            SkillAnimVel[i] = Vec2{float(32.0 * d), 0.0f};
            SkillAnimAngle[i] = float(-PI / 2.0 * d);
            // Pairs launch six frames apart, at frames 0, 6, 12 and 18.
            SkillAnimParamC[i] = float(6 * k);
            // The first pair uses image 0 and the later ones image 1. The cell stays fixed, as no
            // handler of this skill cycles it.
            SkillAnimParamA[i] = k == 0 ? 0.0f : 1.0f;
        }
    SkillAnimParamD[0] = SkillAnimParamE[0] = 0.0f;
    StartChargeAura(Vec2{x, t.y});
    EnterFirstPhase();
}

void Open412(int32_t side) {
    Battler& actor = AnimActor(side);
    ChargeAuraFrame(side, DollSize(actor), 3.0, 32.0);
}

// The volley, frames 0-89.
void Body412(int32_t side) {
    if (PhaseOver(90)) return;
    // The frame is read before it is raised, so the body sees frame 0. Otherwise the first pair,
    // due at 0, would miss the equality test below and fly at level 0.
    const int c = SkillAnimFrame++;
    TurnChargeAura();
    for (int i = 0; i < 8; ++i) {
        if (double(SkillAnimParamC[i]) > double(c)) continue;
        if (double(SkillAnimParamC[i]) == double(c)) {
            SkillAnimAlpha[i] = 255.0f;
            // Pairs launch at four different frames, but the flag lets only the first spark of the
            // first pair play the sound.
            if (SkillAnimParamD[0] == 0.0f) {
                SkillAnimParamD[0] = 1.0f;
                PlaySoundEffect(50);
            }
        }
        MoveSprite(i);
        if (SkillAnimParamE[0] == 0.0f && HitsTarget(side, i)) {
            SkillAnimParamE[0] = 1.0f;
            PlaySoundEffect(SoundHit);
            SetDollPose(AnimTarget(side), PoseHit);
        }
    }
}

}  // namespace

int SkillAnimStep412(int32_t side) {
    return ThreePhaseStep(side, SetUp412, Open412, Body412, Close412);
}

void SkillAnimDrawFront412(int32_t side) {
    BeginAnimDraw();
    DrawUprightAura(SkillEffectSheets.mgc6[7]);
    for (int i = 0; i < 8; ++i) {
        const int level = LevelOf(SkillAnimAlpha[i]);
        if (level <= 0) continue;
        SetBlendMode(kBlendAdd, level);
        // The sprite turns about the image point (13, 8), and side 1 also flips the image to go
        // with the mirrored angle.
        DrawImageRotated2F(SkillAnimPos[i].x, SkillAnimPos[i].y, 13.0f, 8.0f, double(SkillAnimScale[i]),
                           double(SkillAnimAngle[i]), ShidenImages[int(SkillAnimParamA[i])], 1, side == 1 ? 1 : 0);
    }
    EndAnimDraw();
}

namespace {

// Fade.
void Close413(int32_t side) {
    TurnSphere(side);
    // The sphere holds its level for 30 more calls. From the 31st it loses 4 a call, so the 120
    // reached in the charge is gone on the 60th.
    if (++SkillAnimFrame >= 31) {
        SkillAnimAlpha[0] -= 4.0;
        if (SkillAnimAlpha[0] <= 0.0f) {
            SkillAnimAlpha[0] = 0.0f;
            EndWithActorBack(side);
        }
    }
}

void SetUp413(int32_t side) {
    PlaceSprite(0, DollCentre(AnimActor(side)), 4.0, 0.0);
    EnterFirstPhase();
}

// Charge.
void Open413(int32_t side) {
    if (PhaseOver(61)) return;
    if (++SkillAnimFrame == 1) {
        PlaySoundEffect(50);
        SetDollPose(AnimActor(side), PoseActing);
    }
    // Thirty steps of 4 bring the level to 120, not 255, so the sphere stays translucent; the rest
    // of the charge only turns it.
    if (SkillAnimFrame <= 30) SkillAnimAlpha[0] += 4.0;
    TurnSphere(side);
}

// Hold.
void Body413(int32_t side) {
    if (PhaseOver(30)) return;
    ++SkillAnimFrame;
    TurnSphere(side);
}

}  // namespace

int SkillAnimStep413(int32_t side) {
    return ThreePhaseStep(side, SetUp413, Open413, Body413, Close413);
}

void SkillAnimDrawFront413(int32_t side) { DrawSpinningSprite(side, LightningChargeImage); }

// ================================ Skill 414 ===============================================
// The field in slot 0.

namespace {

// Fade.
void Close414(int32_t side) {
    CycleSlotCells(0);
    SkillAnimAlpha[0] -= 4.0;
    if (SkillAnimAlpha[0] <= 0.0f) {
        SkillAnimAlpha[0] = 0.0f;
        EndWithActorBack(side);
    }
}

void SetUp414(int32_t side) {
    const Battler& target = AnimTarget(side);
    PlaceSprite(0, DollCentre(target), 0.0, 0.0);
    EnterFirstPhase();
}

// Grow.
void Open414(int32_t side) {
    const Battler& target = AnimTarget(side);
    // The target takes the hit pose on the call that ends the growth, so it reacts once the field
    // is at full size.
    if (PhaseOver(60)) {
        SetDollPose(AnimTarget(side), PoseHit);
        return;
    }
    if (++SkillAnimFrame == 1) {
        PlaySoundEffect(50);
        SetDollPose(AnimActor(side), PoseActing);
    }
    const double s = DollSize(target);
    // Full size is reached after about 30 calls, and the clamp removes any overshoot. The level
    // goes on rising for the whole phase, 60 steps of 4 up to 240.
    SkillAnimScale[0] = float(double(SkillAnimScale[0]) + s / 30.0);
    if (double(SkillAnimScale[0]) > s) SkillAnimScale[0] = float(s);
    RaiseLevel(SkillAnimAlpha[0], 4.0);
    CycleSlotCells(0);
}

// Hold.
void Body414(int32_t side) {
    if (PhaseOver(60)) return;
    ++SkillAnimFrame;
    CycleSlotCells(0);
}

}  // namespace

int SkillAnimStep414(int32_t side) {
    return ThreePhaseStep(side, SetUp414, Open414, Body414, Close414);
}

void SkillAnimDrawFront414(int32_t side) { DrawFieldSprite(side, KyouryokuJibaImages); }

// ================================ Skill 415 ===============================================
// Rings 0-2: level ParamD (as skill 45's ring layer reads it), start frame
// ParamC.

namespace {

// End.
void Close415(int32_t side) {
    // The levels usually end below 0, because the body goes on subtracting after a ring has
    // vanished.
    for (int i = 0; i < 3; ++i) SkillAnimParamD[i] = 0.0f;
    EndWithActorBack(side);
}

// Rings start at the target's doll size with level 0, which also holds back their shrinking until
// their start frames 0, 10 and 20.
void SetUp415(int32_t side) {
    const Battler& target = AnimTarget(side);
    for (int i = 0; i < 3; ++i) {
        SkillAnimPos[i] = DollCentre(target);
        SkillAnimScale[i] = DollSize(target);
        SkillAnimParamD[i] = 0.0f;
        SkillAnimParamC[i] = float(10 * i);
    }
    EnterFirstPhase();
}

void Open415(int32_t side) {
    SetDollPose(AnimActor(side), PoseActing);
    AdvanceAnimPhase();
}

// The rings, frames 0-59.
void Body415(int32_t side) {
    const Battler& actor = AnimActor(side);
    if (PhaseOver(60)) return;
    const int c = SkillAnimFrame++;
    const double s = DollSize(actor);
    // Made anew in each call, so it limits the sound within one frame; rings starting on different
    // frames still each get theirs.
    OncePerCallSound start;
    for (int i = 0; i < 3; ++i) {
        if (double(SkillAnimParamC[i]) == double(c)) {
            SkillAnimParamD[i] = 255.0f;
            start.Play(71);
        }
        // The shrink step comes from the actor's doll size while the starting scale is the
        // target's, so the time a ring takes depends on both. With equal sizes it reaches half
        // after about 15 frames.
        if (SkillAnimParamD[i] > 0.0f) SkillAnimScale[i] = float(double(SkillAnimScale[i]) - s / 30.0);
        // From half the actor's size a ring loses 12 a frame, so 255 falls below 0 on the 22nd
        // step, and the shrinking then stops too.
        if (double(SkillAnimScale[i]) <= s / 2.0) SkillAnimParamD[i] -= 12.0;
    }
}

}  // namespace

int SkillAnimStep415(int32_t side) {
    return ThreePhaseStep(side, SetUp415, Open415, Body415, Close415);
}

void SkillAnimDrawFront415(int32_t) { DrawRingsFront(0, 2, SkillEffectSheets.en[6]); }
