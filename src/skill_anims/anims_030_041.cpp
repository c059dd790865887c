/*
 * Steps and draws skill animations 30 to 41 on the shared SkillAnim slots. The volleys 32, 33, 36
 * and 39 share one step routine and differ in their set-up, shot count and pictures. Skills 37 and
 * 38 share PillarStep, which switches on the phase number itself, while 35 and 40 give four
 * functions to ThreePhaseStep. In both forms one phase prepares slots that the next relies on, so
 * the order of the phases matters. The remaining skills pass a few values to shared routines.
 */
#include "skill_anims/anims_030_041.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/auras.h"
#include "skill_anims/kit/falls.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/volleys.h"
#include "skill_anims/own_images.h"

namespace {

// --- Skill 32 --------------------------------------------------------------------------
void OrbStream032(int32_t side) { OrbStreamSetUp(side, 32, 46.0, 0.0, 5, true); }

// --- Skill 33 --------------------------------------------------------------------------
void OrbFansSetUp(int32_t side) { OrbFanGroupsSetUp(side, 3, 46.0); }

// --- Skill 36 --------------------------------------------------------------------------
void ScaleFansSetUp(int32_t side) { ScaleFanWavesSetUp(side, 3); }

}  // namespace

namespace {

// --- Skill 39 --------------------------------------------------------------------------
void AimedScalesSetUp(int32_t side) { AimedShotsSetUp(side, 46.0, true); }

// --- Skills 37 and 38: pillars of light ------------------------------------------------
// A pillar: ParamA thickness, ParamB 0 growing / 1 shrinking, ParamC start
// frame, ParamD its cell, ParamE front flag. The second wave waits in 10-13.
constexpr int kWave = 10;

// Takes one pillar a step through its life. Its scale grows by 0.2 a call until it passes 2, is
// held at 2, and then falls by the same step. The turn comes once after each SetUpPillar, so a
// pillar strikes once. A null `strike` means a pillar that hits nobody, as in the first wave
// around the actor.
void PillarCycle(int i, OncePerCallSound* strike, int32_t side) {
    if (SkillAnimParamB[i] == 0.0f) {
        SkillAnimScale[i] += 0.2;
        if (SkillAnimScale[i] > 2.0f) {
            SkillAnimScale[i] = 2.0f;
            SkillAnimParamB[i] = 1.0f;
            if (strike) {
                SetDollPose(AnimTarget(side), PoseHit);
                strike->Play(68);
            }
        }
    } else {
        // From the turn on the pillar stands at its goal, so it dwindles there and not where it
        // started.
        SkillAnimPos[i] = SkillAnimGoal[i];
        LowerLevel(SkillAnimScale[i], 0.2);
    }
}

// Resets a pillar for a new run, but leaves its cell in ParamD alone. The second wave reuses slots
// 0 to 3 and so keeps the cells that phase 0 stored.
void SetUpPillar(int i, Vec2 at, Vec2 goal, int start, bool front) {
    SkillAnimPos[i] = at;
    SkillAnimGoal[i] = goal;
    SkillAnimAngle[i] = float(AngleTo(goal, at));
    SkillAnimParamA[i] = 4.0f;
    SkillAnimParamB[i] = 0.0f;
    SkillAnimParamC[i] = float(start);
    SkillAnimParamE[i] = front ? 1.0f : 0.0f;
    SkillAnimScale[i] = 0.0f;
    SkillAnimAlpha[i] = 255.0f;
}

// `cells` of laser.png for pillars 0-3; the beams last `beamCalls`; `slanted`
// beams start 100 above the screen and meet at the target's centre line.
int PillarStep(int32_t side, const int cells[4], int beamCalls, bool slanted) {
    Battler& actor = AnimActor(side);
    const double s = ActorSize(side);
    switch (SkillAnimPhase) {
    case 0: {
        const Vec2 a = DollCentre(actor), t = DollCentre(AnimTarget(side));
        // The four feet form a trapezoid around the actor: pillars 0 and 2 at 16 units to the
        // sides and 16 above the ground line, pillars 1 and 3 at 24 units and 16 below it.
        const double offsets[4][2] = {{-16, -16}, {-24, 16}, {16, -16}, {24, 16}};
        for (int i = 0; i < 4; ++i) {
            const Vec2 at{float(double(a.x) + offsets[i][0] * s), float(kGroundLine + offsets[i][1] * s)};
            SetUpPillar(i, at, Vec2{at.x, float(double(at.y) - 490.0)}, 16, false);
            SkillAnimParamD[i] = float(cells[i]);
        }
        const double ts = DollSize(AnimTarget(side));
        // Slots 10 to 13 only store places and goals for the second wave. In units of the target's
        // size the x offsets are -16, -8, 0 and 8.
        for (int k = 0; k < 4; ++k) {
            const float x = float(double(t.x) - 16.0 * ts + 8.0 * double(k) * ts);
            SkillAnimPos[kWave + k] = Vec2{x, slanted ? -100.0f : 0.0f};
            SkillAnimGoal[kWave + k] = Vec2{slanted ? t.x : x, float(kGroundLine)};
        }
        StartChargeAura(GroundAuraPlace(a.x));
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        return 1;
    }
    case 1: {
        const int f = ++SkillAnimFrame;
        if (f == 1) {
            SetDollPose(actor, PoseActing);
            PlaySoundEffect(82);
        }
        TurnChargeAura();
        GrowChargeAura(float(s), 4.0, 48.0);
        // f is already 1 on the first call and the test is strict, so a start frame of 16 means
        // the first step falls on frame 17. Growing and shrinking take about 20 calls, which ends
        // the first wave before frame 60.
        for (int i = 0; i < 4; ++i)
            if (double(SkillAnimParamC[i]) < double(f)) PillarCycle(i, nullptr, side);
        if (f >= 60) {
            // Moves the stored second wave into the working slots, overwriting the spent first
            // wave. Start 0 lets it grow at once, and the front flag brings all four into the
            // front layer.
            for (int i = 0; i < 4; ++i) SetUpPillar(i, SkillAnimPos[kWave + i], SkillAnimGoal[kWave + i], 0, true);
            AdvanceAnimPhase();
        }
        return 1;
    }
    case 2: {
        // Here the count is read before it is raised, so c begins at 0. That is why the start test
        // below is `<=`: with `<`, pillars of start 0 would lose a call.
        const int c = SkillAnimFrame;
        if (c >= beamCalls) {
            AdvanceAnimPhase();
            return 1;
        }
        TurnChargeAura();
        OncePerCallSound rise, strike;
        if (c == 0) rise.Play(82);
        for (int i = 0; i < 4; ++i)
            if (double(SkillAnimParamC[i]) <= double(c)) PillarCycle(i, &strike, side);
        SkillAnimFrame = c + 1;
        return 1;
    }
    case 3:
        if (SkillAnimFrame++ == 0) SetDollPose(actor, PoseNormal);
        TurnChargeAura();
        if (ShrinkChargeAura(float(s), 4.0)) FinishAnimSteps();
        return 1;
    // Phases 0 to 3 return 1, even on the call that finishes the skill; any other phase number
    // does nothing and returns 0.
    default:
        return 0;
    }
}

}  // namespace

// ================================ Skills 30 and 31 ========================================

int SkillAnimStep030(int32_t side) { return ShockWaveStep(side, ShockWaveValues{17.0, 24.0, 0.5, 0, 45}); }
void SkillAnimDrawFront030(int32_t side) { DrawShockWave(side, &SkillEffectSheets.shockWave[4]); }
void SkillAnimDrawFront031(int32_t side) { DrawShockWave(side, &SkillEffectSheets.shockWave_2[0]); }

// ================================ Skills 32, 33, 36 and 39 ================================

int SkillAnimStep032(int32_t side) { return HitAndFadeVolleyStep(side, OrbStream032, 32, 180); }
void SkillAnimDrawFront032(int32_t) { DrawAuraAndShots(SkillEffectSheets.mgc6[0], 32, SkillEffectSheets.tyuudama, true, true); }

int SkillAnimStep033(int32_t side) { return HitAndFadeVolleyStep(side, OrbFansSetUp, 12, 60); }
void SkillAnimDrawFront033(int32_t) {
    DrawAuraAndShots(SkillEffectSheets.mgc6[5], 12, &SkillEffectSheets.tyuudama[5], false, false);
}

int SkillAnimStep036(int32_t side) { return HitAndFadeVolleyStep(side, ScaleFansSetUp, 9, 60); }
void SkillAnimDrawFront036(int32_t) {
    DrawAuraAndShots(SkillEffectSheets.mgc6[13], 9, &SkillEffectSheets.uroko[13], false, true);
}

int SkillAnimStep039(int32_t side) { return HitAndFadeVolleyStep(side, AimedScalesSetUp, 3, 60); }
void SkillAnimDrawFront039(int32_t) {
    DrawAuraAndShots(SkillEffectSheets.mgc6[13], 3, &SkillEffectSheets.uroko[13], false, true);
}

// ================================ Skill 34 ================================================

int SkillAnimStep034(int32_t side) { return SpinFlightStep(side, SpinFlightValues{30, 31, 8.0, 89}); }

void SkillAnimDrawFront034(int32_t side) { DrawSpinningSprite(side, TriEffectImage); }

// ================================ Skill 35 ================================================
// An orb: ParamA launch (unused: 0), ParamB hit, ParamC 1 once it is a shot.

namespace {

void Close035(int32_t side) {
    Battler& actor = AnimActor(side);
    const double size = ActorSize(side);
    SetDollPose(actor, PoseNormal);
    // The shots are not moved in this phase. They stay visible until the aura has gone and are
    // cleared together with it.
    if (ShrinkChargeAura(float(size), 3.0)) {
        for (int k = 0; k < 4; ++k) SkillAnimAlpha[k] = 0.0f;
        FinishAnimSteps();
    }
}

void SetUp035(int32_t side) {
    const Vec2 s = UprightAuraPlace(side);
    const double d = AnimDirection(side), dy[4] = {-128.0, -96.0, 64.0, 96.0};
    for (int k = 0; k < 4; ++k) {
        SkillAnimPos[k] = s;
        const Vec2 spread{float(double(s.x) + 128.0 * d), float(double(s.y) + dy[k])};
        // The velocity is a thirtieth of the way to the spread place. Open035 moves the orbs on
        // frames 16 to 46, 31 times, so they end about 132 pixels ahead of the start.
        SkillAnimVel[k] = Vec2{float((double(spread.x) - double(s.x)) / 30.0), float((double(spread.y) - double(s.y)) / 30.0)};
        SkillAnimAngle[k] = float(PI / 2.0);
        SkillAnimScale[k] = 4.0f;
        SkillAnimAlpha[k] = 255.0f;
        SkillAnimParamB[k] = SkillAnimParamC[k] = 0.0f;
    }
    StartChargeAura(s);
    EnterFirstPhase();
}

void Open035(int32_t side) {
    Battler& actor = AnimActor(side);
    const double size = ActorSize(side);
    const int f = ++SkillAnimFrame;
    if (f == 1) {
        PlaySoundEffect(71);
        SetDollPose(actor, PoseActing);
    }
    GrowChargeAura(float(size), 3.0, 32.0);
    TurnChargeAura();
    if (f >= 16)
        for (int k = 0; k < 4; ++k) MoveSprite(k);
    if (f >= 46) {
        PlaySoundEffect(71);
        const Vec2 t = DollCentre(AnimTarget(side));
        for (int k = 0; k < 4; ++k) {
            // Orbs 0 and 2 aim 32 pixels above the target's centre, 1 and 3 as far below it. The
            // aim starts from the spread places, so it has to follow the moves above.
            const Vec2 aim{t.x, float(double(t.y) + (k % 2 == 0 ? -32.0 : 32.0))};
            const double a = AimSprite(k, aim, 24.0);
            SkillAnimAngle[k] = float(PI / 2.0 + a);
            SkillAnimParamC[k] = 1.0f;
        }
        AdvanceAnimPhase();
    }
}

void Body035(int32_t side) {
    const int c = SkillAnimFrame;
    if (c >= 60) {
        AdvanceAnimPhase();
        return;
    }
    OncePerCallSound hit;
    Battler& target = AnimTarget(side);
    for (int k = 0; k < 4; ++k) {
        MoveSprite(k);
        // ParamB stops a second hit by the same shot. Its alpha is left alone, so it flies on
        // through the target.
        if (SkillAnimParamB[k] == 0.0f && HitTestDollImage(target, SkillAnimPos[k].x, SkillAnimPos[k].y, 0.0)) {
            SkillAnimParamB[k] = 1.0f;
            hit.Play(68);
            SetDollPose(target, PoseHit);
        }
    }
    SkillAnimFrame = c + 1;
}

}  // namespace

int SkillAnimStep035(int32_t side) {
    return ThreePhaseStep(side, SetUp035, Open035, Body035, Close035, true);
}

void SkillAnimDrawFront035(int32_t) {
    BeginAnimDraw();
    DrawUprightAura(SkillEffectSheets.mgc6[5]);
    for (int k = 0; k < 4; ++k) {
        const bool shot = SkillAnimParamC[k] != 0.0f;
        DrawVisible(k, kBlendAdd, shot ? SkillEffectSheets.shot[5] : SkillEffectSheets.tyuudama[5], shot);
    }
    EndAnimDraw();
}

// ================================ Skills 37 and 38 ========================================

int SkillAnimStep037(int32_t side) {
    static const int kCells[4] = {6, 9, 8, 4};
    return PillarStep(side, kCells, 90, false);
}

int SkillAnimStep038(int32_t side) {
    static const int kCells[4] = {3, 5, 2, 1};
    return PillarStep(side, kCells, 60, true);
}

void SkillAnimDrawBack037(int32_t) { DrawPillarsBack(SkillEffectSheets.mgc5[13]); }

void SkillAnimDrawFront037(int32_t) {
    BeginAnimDraw();
    // In the first wave only pillars 1 and 3, the ones nearer the viewer, are drawn in front of
    // the dolls. In the second wave ParamE is set for all four.
    for (int i = 0; i < 4; ++i)
        if (i % 2 == 1 || SkillAnimParamE[i] != 0.0f) DrawPillar(i);
    EndAnimDraw();
}

// ================================ Skill 40 ================================================

namespace {

void Close040(int32_t side) {
    Battler& actor = AnimActor(side);
    actor.tintLevel = float(double(actor.tintLevel) - 8.0);
    if (actor.tintLevel < 0.0f) {
        actor.tintLevel = 0.0f;
        SetDollPose(actor, PoseNormal);
        FinishAnimSteps();
    }
}

void SetUp040(int32_t side) {
    Battler& actor = AnimActor(side);
    const double size = ActorSize(side);
    float& speed = SkillAnimParamA[0];
    speed = float(size);
    actor.tintColour = int32_t(MakeColor(255, 0, 0));
    actor.tintLevel = 0.0f;
    PlaySoundEffect(29);
    SetDollPose(actor, PoseActing);
    EnterFirstPhase();
}

void Open040(int32_t side) {
    Battler& actor = AnimActor(side);
    const double size = ActorSize(side);
    // A reference into the work area, so the change of sign below is still there on the next call.
    float& speed = SkillAnimParamA[0];
    actor.spriteX = float(double(actor.spriteX) + double(speed));
    // For size 1 the offset runs 1, 2, 3, 4; only 4 is past the limit, so the speed turns there
    // and the doll swings back to -4.
    if (double(actor.spriteX) < -3.0 * size || double(actor.spriteX) > 3.0 * size) speed = -speed;
    if (SkillAnimFrame < 30) {
        ++SkillAnimFrame;
    } else {
        PlaySoundEffect(32);
        // The swing can stop at any offset, so the doll is put back in its place before the tint
        // phase.
        actor.spriteX = 0.0f;
        AdvanceAnimPhase();
    }
}

void Body040(int32_t side) {
    Battler& actor = AnimActor(side);
    // No frame count is needed: sixteen calls reach 128, and the seventeenth passes it, is clamped
    // and moves on. Close040 runs the same count downwards.
    actor.tintLevel = float(double(actor.tintLevel) + 8.0);
    if (actor.tintLevel > 128.0f) {
        actor.tintLevel = 128.0f;
        AdvanceAnimPhase();
    }
}

}  // namespace

int SkillAnimStep040(int32_t side) {
    return ThreePhaseStep(side, SetUp040, Open040, Body040, Close040);
}

// ================================ Skill 41 ================================================

int SkillAnimStep041(int32_t side) { return FootBurstStep(side, true); }

void SkillAnimDrawBack041(int32_t) { DrawGroundAuraBack(SkillEffectSheets.mgc5[3]); }

void SkillAnimDrawFront041(int32_t) { DrawFootBurst(15); }

// ================================ The fans of four orbs ===================================

