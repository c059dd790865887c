/*
 * Advances and draws ten skill animations, call by call, for the battler on the given side. Six of
 * the step functions hand a set-up, an opening, a body and a close to ThreePhaseStep; the other
 * four pass their values on to shared wave and volley routines. State lives in the shared
 * SkillAnim arrays, indexed by sprite slot, and in the counter SkillAnimFrame. A set-up fills the
 * slots, the later phases move them, and the draw functions read the same slots. The Param arrays
 * change their meaning from skill to skill, so a set-up has to write what its own phases will
 * read.
 */
#include "skill_anims/anims_020_029.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/beams.h"
#include "skill_anims/kit/falls.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/volleys.h"
#include "skill_anims/own_images.h"

namespace {

// --- Skill 22 --------------------------------------------------------------------------
// An orb: ParamA radius, ParamB direction, ParamC launch frame.

// --- Skills 25 and 28: the twin blades ------------------------------------------------
constexpr int kMarkA = 5, kMarkB = 6;

}  // namespace

// ================================ Skill 20 ================================================
// A ball: ParamA maximum scale, ParamB start frame, ParamC colour cell.

namespace {

// Runs until two fades are both done. The tint falls by 8 a call, so from 128 it needs 16 calls,
// while the aura shrinks at its own pace.
void Close020(int32_t side) {
    Battler& actor = AnimActor(side);
    const double size = ActorSize(side);
    if (SkillAnimFrame++ == 0) {
        SetDollPose(actor, PoseNormal);
        for (int k = 0; k < 4; ++k) SkillAnimAlpha[k] = 0.0f;
    }
    actor.tintLevel = LoweredLevel(actor.tintLevel, 8.0);
    TurnChargeAura();
    // ShrinkChargeAura comes first because it does the shrinking as well as reporting the end.
    // With the tint test in front, the aura would keep its size until the tint had gone.
    if (ShrinkChargeAura(float(size), 4.0) && actor.tintLevel == 0.0f) FinishAnimSteps();
}

// Scatters sixteen balls around the actor, none below the ground line, and fixes their flight at
// once. Direction and speed come from the target's centre at this moment, so a ball does not
// follow a target that moves before the launch at frame 80.
void SetUp020(int32_t side) {
    Battler& actor = AnimActor(side);
    const Vec2 a = DollCentre(actor), t = DollCentre(AnimTarget(side));
    for (int k = 0; k < 16; ++k) {
        const float x = float(double(a.x) - 256.0 + double(GetRandom(512)));
        const float y = float(kGroundLine - double(GetRandom(256)));
        SkillAnimPos[k] = Vec2{x, y};
        const double dir = std::atan2(double(t.y) - double(y), double(t.x) - double(x));
        PolarToVector(SkillAnimVel[k], float(dir), float(10 + GetRandom(6)));
        SkillAnimAngle[k] = float(dir + PI / 2.0);
        SkillAnimScale[k] = 0.0f;
        SkillAnimParamA[k] = float(1.0 + double(GetRandom(75)) / 10.0);
        SkillAnimParamB[k] = float(1 + GetRandom(20));
        SkillAnimParamC[k] = float(GetRandom(14));
        SkillAnimAlpha[k] = 64.0f;
    }
    // Ball 0 gets start frame 1 whatever the random draw gave, so one ball is growing from the
    // first frame.
    SkillAnimParamB[0] = 1.0f;
    actor.tintColour = int32_t(MakeColor(255, 0, 0));
    actor.tintLevel = 0.0f;
    StartChargeAura(a);
    EnterFirstPhase();
}

void Open020(int32_t side) {
    Battler& actor = AnimActor(side);
    const double size = ActorSize(side);
    actor.tintLevel = RaisedLevel(actor.tintLevel, 8.0, 128.0);
    ChargeAuraFrame(side, float(size), 4.0, 48.0);
}

// Splits its time by frame number: below 40 the balls grow, from 40 to 79 they brighten, and from
// 80 they fly along the velocities stored by SetUp020.
void Body020(int32_t side) {
    const int f = ++SkillAnimFrame;
    // The close is called in the same call as the phase change, so the fade takes its first step
    // at once and the aura does not stand still for a frame.
    if (f >= 180) {
        AdvanceAnimPhase();
        Close020(side);
        return;
    }
    if (f == 1) PlaySoundEffect(SoundCharge);
    TurnChargeAura();
    if (f == 80) PlaySoundEffect(89);  // the balls set off
    OncePerCallSound hit;
    for (int k = 0; k < 16; ++k) {
        // Growth ends at frame 40 even if the maximum was not reached. A ball with start frame 20
        // grows on frames 20 to 39, twenty steps of 0.1, and stops near 2.0 although its ParamA
        // may be 8.
        if (f < 40 && double(SkillAnimParamB[k]) <= double(f)) {
            SkillAnimScale[k] += 0.1;
            if (SkillAnimScale[k] > SkillAnimParamA[k]) SkillAnimScale[k] = SkillAnimParamA[k];
        }
        if (f >= 40 && f < 80) RaiseLevel(SkillAnimAlpha[k], 16.0);
        if (f >= 80) MoveSprite(k);
        // Alpha doubles as the live flag. Nothing brightens the balls from frame 80 on, so one
        // that lands in flight stays at 0 and cannot land twice.
        if (SkillAnimAlpha[k] != 0.0f && HitsTarget(side, k)) {
            SkillAnimAlpha[k] = 0.0f;
            hit.Play(68);
            SetDollPose(AnimTarget(side), PoseHit);
        }
    }
}

}  // namespace

int SkillAnimStep020(int32_t side) {
    return ThreePhaseStep(side, SetUp020, Open020, Body020, Close020, true);
}

void SkillAnimDrawBack020(int32_t) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Full, kBlendAdd, SkillEffectSheets.mgc8[0]);
    EndAnimDraw();
}

void SkillAnimDrawFront020(int32_t) {
    BeginAnimDraw();
    // The remainder keeps the random cell number within 0 to 14.
    for (int k = 0; k < 16; ++k) DrawSlotAsIs(k, kBlendAdd, SkillEffectSheets.oodama[int(SkillAnimParamC[k]) % 15]);
    EndAnimDraw();
}

// ================================ Skill 21 ================================================
// Orbs 0-3 (ParamA radius, ParamB direction); shots of group A in 30-41, of
// group B in 50-61; the count of fired shots in ParamA of slot 70.
namespace {
constexpr int kShotsA = 30, kShotsB = 50, kFired = 70;

// Turns the radius and direction of orbs 0 to 3 into places around the actor's centre. The centre
// is read afresh on each call, so the orbs keep up with a moving doll. Skill 22 uses this too, but
// only while its ParamB still holds the placing direction.
void PlaceOrbs(int32_t side) {
    const Vec2 a = DollCentre(AnimActor(side));
    for (int k = 0; k < 4; ++k) {
        const double r = SkillAnimParamA[k], dir = SkillAnimParamB[k];
        SkillAnimPos[k] = Vec2{float(double(a.x) + r * std::cos(dir)), float(double(a.y) + r * std::sin(dir))};
    }
}
}  // namespace

namespace {

// End.
void Close021(int32_t side) {
    Battler& actor = AnimActor(side);
    const int f = ++SkillAnimFrame;
    if (f < 30) {
        for (int k = 0; k < 4; ++k) LowerLevel(SkillAnimAlpha[k], 8.0);
        return;
    }
    // Body021 has no hit test that would put the shots out, so they keep their full alpha until
    // they are cleared here.
    for (int g : {kShotsA, kShotsB})
        for (int i = g; i < g + 12; ++i) SkillAnimAlpha[i] = 0.0f;
    SetDollPose(actor, PoseNormal);
    FinishAnimSteps();
}

void SetUp021(int32_t side) {
    Battler& actor = AnimActor(side);
    const double d = AnimDirection(side);
    const Vec2 a = DollCentre(actor);
    // Screen y grows downwards. For d = 1 the angles are -90, -45, 45 and 90 degrees: above, upper
    // front, lower front, below. For d = -1 they are -90, -135, -225 and -270, the mirror image.
    const double dirs[4] = {-PI / 2.0, -PI / 2.0 + PI / 4.0 * d, -PI / 2.0 + 3.0 * PI / 4.0 * d,
                            -PI / 2.0 + PI * d};
    for (int k = 0; k < 4; ++k) {
        SkillAnimPos[k] = a;
        SkillAnimParamA[k] = 0.0f;
        SkillAnimParamB[k] = float(dirs[k]);
        SkillAnimAlpha[k] = 0.0f;
        SkillAnimScale[k] = 4.0f;
    }
    for (int g : {kShotsA, kShotsB})
        for (int i = g; i < g + 12; ++i) {
            SkillAnimAlpha[i] = 0.0f;
            SkillAnimScale[i] = 4.0f;
            SkillAnimAngle[i] = float(PI / 2.0 * d);
            SkillAnimVel[i] = Vec2{float(32.0 * d), 0.0f};
        }
    SkillAnimParamA[kFired] = 0.0f;
    const Vec2 m{FrontX(side, 64.0), a.y};
    SkillAnimPos[kBeamMuzzleSlot] = SkillAnimPos[kBeamHeadSlot] = m;
    SkillAnimScale[kBeamMuzzleSlot] = 0.0f;
    SkillAnimParamA[kBeamMuzzleSlot] = SkillAnimParamB[kBeamMuzzleSlot] = 0.0f;
    SkillAnimVel[kBeamHeadSlot] = Vec2{float(64.0 * d), 0.0f};
    SkillAnimAlpha[kBeamHeadSlot] = SkillAnimParamA[kBeamHeadSlot] = 0.0f;
    EnterFirstPhase();
}

// Spread.
void Open021(int32_t side) {
    Battler& actor = AnimActor(side);
    const int f = ++SkillAnimFrame;
    if (f == 1) {
        SetDollPose(actor, PoseActing);
        for (int k = 0; k < 4; ++k) SkillAnimAlpha[k] = 255.0f;
    }
    for (int k = 0; k < 4; ++k) {
        // At 4 a call the radius reaches 128 on frame 32, and the orbs then hold their places
        // until frame 60.
        SkillAnimParamA[k] += 4.0;
        if (SkillAnimParamA[k] > 128.0f) SkillAnimParamA[k] = 128.0f;
    }
    PlaceOrbs(side);
    if (f >= 60) AdvanceAnimPhase();
}

// Beam.
void Body021(int32_t side) {
    const int f = ++SkillAnimFrame;
    if (f >= 240) {
        AdvanceAnimPhase();
        return;
    }
    // The muzzle charges below frame 30, the beam and the shots run from 30 to 119, and then the
    // muzzle shrinks. PlaceOrbs is not called in this phase, so the orbs stay where Open021 left
    // them.
    PulseFactor(SkillAnimParamA[kBeamMuzzleSlot], SkillAnimParamB[kBeamMuzzleSlot]);
    if (f < 30) {
        if (f == 1) PlaySoundEffect(SoundCharge);
        ScaleMuzzle(0.1875, 3.0);
    } else if (f < 120) {
        if (f == 30) PlaySoundEffect(SoundFire);
        FireBeamHead(side);
        const int fired = int(SkillAnimParamA[kFired]);
        // A round leaves on frames 30, 40, 50, 60, 70 and 80, with two shots for each group. The
        // count of fired shots is also the offset of the next free slot: the last round starts
        // with fired = 10 and fills slots 40 and 41, then 60 and 61.
        if (f % 10 == 0 && fired < 12) {
            PlaySoundEffect(71);
            // Group A leaves from the orbs above and below the actor, group B from the two in
            // front.
            const int from[2][2] = {{0, 3}, {1, 2}};
            for (int g = 0; g < 2; ++g)
                for (int j = 0; j < 2; ++j) {
                    const int shot = (g == 0 ? kShotsA : kShotsB) + fired + j;
                    SkillAnimPos[shot] = SkillAnimPos[from[g][j]];
                    SkillAnimAlpha[shot] = 255.0f;
                }
            SkillAnimParamA[kFired] = float(fired + 2);
        }
        // The last round, fired on frame 80, still gets 40 moves up to frame 119. At 32 pixels a
        // move that carries it 1280 pixels.
        for (int g : {kShotsA, kShotsB})
            for (int i = g; i < g + 12; ++i)
                if (SkillAnimAlpha[i] > 0.0f) MoveSprite(i);
    } else if (ScaleMuzzle(-0.1875, 3.0)) {
        // Any count of 240 or more would do: the next call then takes the exit at the top, so the
        // phase need not wait out the remaining frames once the muzzle is gone.
        SkillAnimFrame = 1024;
    }
}

}  // namespace

int SkillAnimStep021(int32_t side) {
    return ThreePhaseStep(side, SetUp021, Open021, Body021, Close021);
}

void SkillAnimDrawFront021(int32_t side) {
    const SkillEffectSheetsRecord& s = SkillEffectSheets;
    BeginAnimDraw();
    // The cell numbers pair an orb with its shots: orbs 0 and 3 use cell 1 like group A, orbs 1
    // and 2 use cell 2 like group B.
    for (int k = 0; k < 4; ++k)
        DrawSlotSprite(k, kBlendAdd, s.tyuudama[(k == 0 || k == 3) ? 1 : 2], 4.0, 0.0, side == 1 ? 1 : 0);
    for (int i = 0; i < 12; ++i) DrawSlotAsIs(kShotsA + i, kBlendAdd, s.kunai[1]);
    for (int i = 0; i < 12; ++i) DrawSlotAsIs(kShotsB + i, kBlendAdd, s.uroko[2]);
    DrawMuzzleAndBeam(12);
    EndAnimDraw();
}

// ================================ Skill 22 ================================================

namespace {

// End.
void Close022(int32_t side) {
    Battler& actor = AnimActor(side);
    if (SkillAnimFrame++ == 0) {
        for (int k = 0; k < 4; ++k) SkillAnimAlpha[k] = 0.0f;
        return;
    }
    SetDollPose(actor, PoseNormal);
    FinishAnimSteps();
}

void SetUp022(int32_t side) {
    Battler& actor = AnimActor(side);
    const double d = AnimDirection(side);
    const Vec2 a = DollCentre(actor);
    for (int k = 0; k < 4; ++k) {
        SkillAnimPos[k] = a;
        SkillAnimParamA[k] = 0.0f;
        // For d > 0 the orbs stand at -45, 45, 135 and 225 degrees, otherwise at -135, -225, -315
        // and -405. The second set mirrors the first, so orb 0 is at the upper front on both sides
        // and launches first.
        SkillAnimParamB[k] = float(d > 0.0 ? -PI / 4.0 + double(k) * PI / 2.0 : -3.0 * PI / 4.0 - double(k) * PI / 2.0);
        SkillAnimScale[k] = 4.0f;
        SkillAnimAlpha[k] = 0.0f;
        SkillAnimParamC[k] = float(10 * k);
        SkillAnimGoal[k] = DollCentre(AnimTarget(side));
    }
    EnterFirstPhase();
}

// Spread.
void Open022(int32_t side) {
    Battler& actor = AnimActor(side);
    const int f = ++SkillAnimFrame;
    if (f == 1) {
        PlaySoundEffect(71);
        SetDollPose(actor, PoseActing);
    }
    for (int k = 0; k < 4; ++k) {
        RaiseLevel(SkillAnimAlpha[k], 3.0);
        SkillAnimParamA[k] += 4.0;
        if (SkillAnimParamA[k] > 256.0f) SkillAnimParamA[k] = 256.0f;
    }
    PlaceOrbs(side);
    // On frame 64 the radius has just reached 64 * 4 = 256. PlaceOrbs must run before the aiming,
    // since the direction is taken from the orb's final place. ParamB changes here from placing
    // direction to flight direction, so PlaceOrbs may not be called after this.
    if (f == 64) {
        for (int k = 0; k < 4; ++k) SkillAnimParamB[k] = float(AimSprite(k, SkillAnimGoal[k], 32.0));
        AdvanceAnimPhase();
    }
}

// Volley.
void Body022(int32_t side) {
    const int c = SkillAnimFrame;
    if (c >= 240) {
        AdvanceAnimPhase();
        return;
    }
    OncePerCallSound hit;
    for (int k = 0; k < 4; ++k) {
        // The orbs set out on counts 0, 10, 20 and 30. One that has landed has alpha 0 and is
        // passed over, so it strikes once.
        if (double(SkillAnimParamC[k]) > double(c) || SkillAnimAlpha[k] <= 0.0f) continue;
        MoveSprite(k);
        if (HitsTarget(side, k)) {
            SkillAnimAlpha[k] = 0.0f;
            hit.Play(68);
            SetDollPose(AnimTarget(side), PoseHit);
        }
    }
    SkillAnimFrame = c + 1;
    bool any = false;
    for (int k = 0; k < 4; ++k) any = any || SkillAnimAlpha[k] > 0.0f;
    // With no orb left the volley ends early. The count is set to 1, not 0, so that Close022 skips
    // its first branch, which would only clear alphas that are already 0. This has to come after
    // the normal count update, which would otherwise overwrite it.
    if (!any) {
        SkillAnimPhase = 3;
        SkillAnimFrame = 1;
    }
}

}  // namespace

int SkillAnimStep022(int32_t side) {
    return ThreePhaseStep(side, SetUp022, Open022, Body022, Close022);
}

void SkillAnimDrawFront022(int32_t) {
    BeginAnimDraw();
    for (int k = 0; k < 4; ++k) DrawSlotSprite(k, kBlendAdd, SkillEffectSheets.oodama[0], double(SkillAnimScale[k]), 0.0);
    EndAnimDraw();
}

// ================================ Skill 23 ================================================
// The wave: ParamA its cell toggle.

int SkillAnimStep023(int32_t side) { return ShockWaveStep(side, ShockWaveValues{34.0, 32.0, 1.0, 79, 30}); }
void SkillAnimDrawFront023(int32_t side) { DrawShockWave(side, &SkillEffectSheets.shockWave[2]); }

// ================================ Skill 24 ================================================

namespace {

void Close024(int32_t side) {
    Battler& actor = AnimActor(side);
    float& darkening = SkillAnimAlpha[kScreenTintSlot];
    if (SkillAnimFrame++ == 0) SetDollPose(actor, PoseNormal);
    TurnChargeAura();
    ShrinkChargeAura(1.0f, 24.0);
    darkening = LoweredLevel(darkening, 4.0);
    // Both values are tested because they run down at different speeds: the aura falls from 256 by
    // 24 in 11 calls, the darkening from 64 by 4 in 16 calls.
    if (SkillAnimScale[kAuraSlot] == 0.0f && darkening == 0.0f) {
        actor.tintLevel = 0.0f;
        FinishAnimSteps();
    }
}

void SetUp024(int32_t side) {
    Battler& actor = AnimActor(side);
    float& darkening = SkillAnimAlpha[kScreenTintSlot];
    const Vec2 m{FrontX(side, 64.0), DollCentre(AnimTarget(side)).y};
    // The rays start on a circle of radius 244 around the muzzle and have the muzzle as their
    // goal. ParamA is a ray's thickness relative to its length, 10/42 at the least.
    for (int k = 0; k < 16; ++k) {
        const double a = double(GetRandom(360)) * PI / 180.0;
        SkillAnimGoal[k] = m;
        SkillAnimPos[k] = Vec2{float(double(m.x) + 244.0 * std::cos(a)), float(double(m.y) + 244.0 * std::sin(a))};
        SkillAnimAngle[k] = float(a);
        SkillAnimScale[k] = 0.0f;
        SkillAnimParamA[k] = float(double(10 + GetRandom(32)) / 42.0);
        SkillAnimParamB[k] = 0.0f;
    }
    SkillAnimPos[kBeamMuzzleSlot] = SkillAnimPos[kBeamHeadSlot] = m;
    SkillAnimScale[kBeamMuzzleSlot] = 0.0f;
    SkillAnimParamA[kBeamMuzzleSlot] = SkillAnimParamB[kBeamMuzzleSlot] = 0.0f;
    SkillAnimVel[kBeamHeadSlot] = Vec2{float(64.0 * AnimDirection(side)), 0.0f};
    SkillAnimAlpha[kBeamHeadSlot] = SkillAnimParamA[kBeamHeadSlot] = 0.0f;
    actor.tintColour = int32_t(MakeColor(255, 255, 255));
    actor.tintLevel = 0.0f;
    StartChargeAura(Vec2{FrontX(side), m.y});
    darkening = 0.0f;
    EnterFirstPhase();
}

void Open024(int32_t side) {
    Battler& actor = AnimActor(side);
    float& darkening = SkillAnimAlpha[kScreenTintSlot];
    const int f = ++SkillAnimFrame;
    GrowChargeAura(1.0f, 24.0, 256.0);
    TurnChargeAura();
    darkening = RaisedLevel(darkening, 4.0, 64.0);
    // Frames 1 to 15 raise the tint to 120, it holds until 31, and frames 32 to 46 bring it back
    // to 0. The actor thus flashes white before the beam phase starts.
    if (f < 16) actor.tintLevel = RaisedLevel(actor.tintLevel, 8.0, 128.0);
    if (f >= 32) actor.tintLevel = LoweredLevel(actor.tintLevel, 8.0);
    if (f >= 48) {
        SkillAnimScale[kAuraSlot] = 256.0f;
        SetDollPose(actor, PoseActing);
        actor.tintLevel = 0.0f;
        AdvanceAnimPhase();
    }
}

// Gathers rays and grows the muzzle below frame 60, fires from 60 to 159, then shrinks the muzzle.
// The muzzle grows by 0.1875 a call, so it is at its full 6.0 after 32 calls.
void Body024(int32_t side) {
    const int f = ++SkillAnimFrame;
    if (f >= 240) {
        AdvanceAnimPhase();
        Close024(side);
        return;
    }
    TurnChargeAura();
    PulseFactor(SkillAnimParamA[kBeamMuzzleSlot], SkillAnimParamB[kBeamMuzzleSlot]);
    if (f < 60) {
        if (f == 1) PlaySoundEffect(SoundCharge);
        RunRays(f);
        ScaleMuzzle(0.1875, 6.0);
    } else if (f < 160) {
        if (f == 60) PlaySoundEffect(SoundFire);
        // Muzzle and aura take their x from the actor's front on each firing call, so they stay
        // attached if the doll moves. Their y keeps the value from the set-up.
        SkillAnimPos[kBeamMuzzleSlot].x = FrontX(side, 64.0);
        SkillAnimPos[kAuraSlot].x = FrontX(side);
        FireBeamHead(side);
    } else if (ScaleMuzzle(-0.1875, 6.0)) {
        SkillAnimFrame = 1024;
    }
}

}  // namespace

int SkillAnimStep024(int32_t side) {
    return ThreePhaseStep(side, SetUp024, Open024, Body024, Close024, true);
}

void SkillAnimDrawFront024(int32_t) {
    const SkillEffectSheetsRecord& s = SkillEffectSheets;
    BeginAnimDraw();
    // Subtracting white darkens what has been drawn so far. The layer therefore goes first, and
    // the aura, rays and beam drawn after it keep their brightness.
    DrawTintLayer(255, 255, 255, kBlendSubtract);
    DrawUprightAura(s.mgc6[0]);
    SetBlendMode(kBlendAdd, 255);
    for (int k = 0; k < 16; ++k) {
        const double scale = SkillAnimScale[k];
        // A growing ray is pinned at x = 122 of its picture, a shrinking one at the left edge. The
        // pinned point stays on the ray's position, so the ray draws in towards a different point
        // once ParamB is set.
        const bool shrinking = SkillAnimParamB[k] != 0.0f;
        DrawImageRotated3F(SkillAnimPos[k].x, SkillAnimPos[k].y, shrinking ? 0.0f : 122.0f, 5.0f, scale,
                           double(SkillAnimParamA[k]) * scale, double(SkillAnimAngle[k]), s.laser[5], 1);
    }
    DrawMuzzleAndBeam(5);
    EndAnimDraw();
}

// ================================ Skill 25 ================================================

namespace {
const double kMarkBladeDy[2] = {-32.0, 32.0};
const int kMarkBladeLaunch[2] = {0, 10};
// The leading 2 is the number of blades and has to match the length of both arrays.
const BladeVolleyValues kMarkBlades{2, kMarkBladeDy, kMarkBladeLaunch, PI / 2.0, 0.0, 92, true, false};

// The blades use slots 0 and 1, the marks slots 5 and 6, so both can be prepared together. The
// marks sit 24 units above the actor's centre, one behind and one in front, scaled with the doll.
void SetUp025(int32_t side) {
    BladeVolleySetUp(side, kMarkBlades);
    const double size = ActorSize(side), d = AnimDirection(side);
    const Vec2 a = DollCentre(AnimActor(side));
    SkillAnimPos[kMarkA] = Vec2{float(double(a.x) - 24.0 * size * d), float(double(a.y) - 24.0 * size)};
    SkillAnimPos[kMarkB] = Vec2{float(double(a.x) + 24.0 * size * d), float(double(a.y) - 24.0 * size)};
    SkillAnimAlpha[kMarkA] = SkillAnimAlpha[kMarkB] = 0.0f;
    SkillAnimScale[kMarkA] = SkillAnimScale[kMarkB] = 0.0f;
    EnterFirstPhase();
}

// The marks pop up twice, then the aura charges.
void Marks025(int32_t side) {
    const double size = ActorSize(side);
    const int f = ++SkillAnimFrame;
    if (f == 1 || f == 16) SkillAnimAlpha[kMarkA] = SkillAnimAlpha[kMarkB] = 255.0f;
    if (f == 1) PlaySoundEffect(SoundHit);
    // For size 1 the scale climbs from 1/16 to 15/16 on frames 1 to 15, falls to 0 on frame 16,
    // and climbs to 15/16 again by frame 31. It then holds until the marks are hidden on frame 41.
    if (f <= 15) SkillAnimScale[kMarkA] = SkillAnimScale[kMarkB] = float(size * double(f) / 16.0);
    else if (f <= 31) SkillAnimScale[kMarkA] = SkillAnimScale[kMarkB] = float(size * double(f - 16) / 16.0);
    if (f >= 41) {
        SkillAnimAlpha[kMarkA] = SkillAnimAlpha[kMarkB] = 0.0f;
        GrowChargeAura(float(size), 3.0, 32.0);
        TurnChargeAura();
    }
    if (f >= 86) {
        SetDollPose(AnimActor(side), PoseActing);
        AdvanceAnimPhase();
    }
}

}  // namespace

// The lambdas add the blade values to routines that need more than the side. They capture nothing,
// because kMarkBlades is at namespace scope.
int SkillAnimStep025(int32_t side) {
    return ThreePhaseStep(side, SetUp025, Marks025, [](int32_t s) { BladeVolley(s, kMarkBlades); },
                          [](int32_t s) { BladeVolleyFade(s, kMarkBlades); });
}

void SkillAnimDrawFront025(int32_t side) {
    BeginAnimDraw();
    DrawUprightAura(SkillEffectSheets.mgc6[0]);
    DrawSlotSprite(kMarkA, kBlendAlpha, PunpunImage, double(SkillAnimScale[kMarkA]), 0.0, side == 0 ? 1 : 0);
    DrawSlotSprite(kMarkB, kBlendAlpha, PunpunImage, double(SkillAnimScale[kMarkB]), 0.0, side == 1 ? 1 : 0);
    for (int i = 0; i < 2; ++i) {
        const int level = LevelOf(SkillAnimAlpha[i]);
        if (level <= 0) continue;
        SetBlendMode(kBlendAdd, level);
        const double scale = SkillAnimScale[i];
        // The fourfold vertical scale draws the picture out into a streak, which the slot's angle
        // then turns.
        DrawImageRotated3F(SkillAnimPos[i].x, SkillAnimPos[i].y, 9.0f, 9.0f, scale, 4.0 * scale,
                           double(SkillAnimAngle[i]), SkillEffectSheets.tyuudama[1], 1);
    }
    EndAnimDraw();
}

// ================================ Skill 26 ================================================
// The flash: ParamA its cell, ParamB its cell timer.

int SkillAnimStep026(int32_t side) { return LanceVolleyStep(side, true, 142); }

void SkillAnimDrawFront026(int32_t side) {
    DrawLanceVolley(side, SkillEffectSheets.mgc6[13], GatotsuImage, SkillEffectSheets.yari[13], false);
}

// ================================ Skill 27 ================================================

namespace {

void Close027(int32_t side) {
    Battler& actor = AnimActor(side);
    if (SkillAnimFrame++ == 0) SetDollPose(actor, PoseNormal);
    // The test is for below 0, not for 0 itself. From 128, sixteen calls reach 0 and the
    // seventeenth goes below it, is clamped and ends the skill.
    actor.tintLevel = float(double(actor.tintLevel) - 8.0);
    if (actor.tintLevel < 0.0f) {
        actor.tintLevel = 0.0f;
        FinishAnimSteps();
    }
}

void SetUp027(int32_t side) {
    Battler& actor = AnimActor(side);
    actor.tintColour = int32_t(MakeColor(255, 0, 0));
    EnterFirstPhase();
}

// Sixteen calls of 8 bring the tint from 0 to exactly 128 as the phase ends.
void Open027(int32_t side) {
    Battler& actor = AnimActor(side);
    actor.tintLevel = RaisedLevel(actor.tintLevel, 8.0, 128.0);
    if (++SkillAnimFrame >= 16) AdvanceAnimPhase();
}

void Body027(int32_t side) {
    Battler& actor = AnimActor(side);
    const double size = ActorSize(side);
    const int f = ++SkillAnimFrame;
    if (f >= 60) {
        AdvanceAnimPhase();
        Close027(side);
        return;
    }
    if (f == 1) {
        PlaySoundEffect(SoundHit);
        SetDollPose(AnimTarget(side), PoseHit);
    }
    // For size 1 and an offset of 0, frames 1 to 3 push the doll out to 12. It stays there until
    // frame 16, and frames 17 to 28 bring it back by 1 a call. The clamp holds it at 0 for the
    // rest of the phase.
    if (f <= 3) actor.spriteX = float(double(actor.spriteX) + 4.0 * size);
    if (f >= 17) actor.spriteX = float(std::max(0.0, double(actor.spriteX) - size));
}

}  // namespace

int SkillAnimStep027(int32_t side) {
    return ThreePhaseStep(side, SetUp027, Open027, Body027, Close027, true);
}

// ================================ Skill 28 ================================================

int SkillAnimStep028(int32_t side) {
    // Both blades fly at the same height, so only the 10 frames between the launches keep them
    // apart.
    static const double kDy[2] = {0.0, 0.0};
    static const int kLaunch[2] = {0, 10};
    return BladeVolleyStep(side, {2, kDy, kLaunch, PI / 2.0, 0.0, 107, true, false});
}

void SkillAnimDrawFront028(int32_t) {
    BeginAnimDraw();
    DrawUprightAura(SkillEffectSheets.mgc6[0]);
    for (int i = 0; i < 2; ++i) {
        const int level = LevelOf(SkillAnimAlpha[i]);
        if (level <= 0) continue;
        SetBlendMode(kBlendAdd, level);
        const double scale = SkillAnimScale[i];
        // The same picture is stretched along one axis for blade 0 and along the other for blade
        // 1, so the two look different.
        DrawImageRotated3F(SkillAnimPos[i].x, SkillAnimPos[i].y, 25.0f, 25.0f, i == 0 ? scale : 1.5 * scale,
                           i == 0 ? 1.5 * scale : scale, double(SkillAnimAngle[i]), SkillEffectSheets.cutter[5], 1);
    }
    EndAnimDraw();
}

// ================================ Skill 29 ================================================

int SkillAnimStep029(int32_t side) { return OverheadShotsStep(side, 4.0); }

void SkillAnimDrawFront029(int32_t) { DrawFlatAuraShots(SkillEffectSheets.mgc6[0], SkillEffectSheets.uroko[2]); }
