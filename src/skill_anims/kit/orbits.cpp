/*
 * Moves sprites on orbits around a doll and lobs shots at the target, with state held in the
 * shared SkillAnim slot arrays. The step functions run one frame per call, switch on
 * SkillAnimPhase and answer 0 once the course is over; the draw functions then read the same
 * slots. The spirals use flat ellipses whose depth flag splits the drawing into a pass behind the
 * doll and one in front. Phase lengths are counted in SkillAnimFrame, which has to start again
 * from 0 in each phase. The orbit and lob helpers outside the unnamed namespaces can be shared by
 * other animations.
 */
#include "skill_anims/kit/orbits.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_state.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "skill_anims/kit/falls.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/work_area.h"

namespace {

// ParamA orbit radius, ParamB orbit angle.
void CircleOrbs(int32_t side, double levelStep, double shrink) {
    // The centre is read again on each call, so the ring follows the doll. A turn of 0.02 pi is
    // 3.6 degrees, or 100 frames for a full circle. The levels are not held within 0-255 here; the
    // phases that change them set the end value themselves.
    const Vec2 t = DollCentre(AnimTarget(side));
    const double d = AnimDirection(side);
    for (int k = 0; k < 4; ++k) {
        SkillAnimAlpha[k] += levelStep;
        SkillAnimParamA[k] -= shrink;
        SkillAnimParamB[k] += 0.02 * PI * d;
        const double r = SkillAnimParamA[k], a = SkillAnimParamB[k];
        SkillAnimPos[k] = Vec2{float(double(t.x) + std::cos(a) * r), float(double(t.y) + std::sin(a) * r)};
    }
}

}  // namespace

int CirclingOrbsStep(int32_t side, uint8_t gatherSound, uint8_t closeSound) {
    Battler& actor = AnimActor(side);
    switch (SkillAnimPhase) {
    case 0: {
        const Vec2 t = DollCentre(AnimTarget(side));
        const double d = AnimDirection(side);
        for (int k = 0; k < 4; ++k) {
            SkillAnimPos[k] = t;
            SkillAnimScale[k] = 4.0f;
            SkillAnimAlpha[k] = 0.0f;
            SkillAnimParamA[k] = 120.0f;
            // Quarter turns: 0, 90, 180 and 270 degrees, mirrored by the side's direction.
            SkillAnimParamB[k] = float(double(k) * PI / 2.0 * d);
        }
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        [[fallthrough]];
    }
    case 1:
        if (SkillAnimFrame == 0) {
            PlaySoundEffect(gatherSound);
            SetDollPose(actor, PoseActing);
        }
        CircleOrbs(side, 8.0, 0.0);
        if (++SkillAnimFrame >= 30) {
            SetDollPose(AnimTarget(side), PoseHit);
            // Thirty steps of 8 only reach 240, so the level is set to full here.
            for (int k = 0; k < 4; ++k) SkillAnimAlpha[k] = 255.0f;
            AdvanceAnimPhase();
        }
        return 1;
    case 2:
        // The radius shrinks by 1 a frame, from 120 to 30 over these 90 frames; the 30 frames of
        // phase 3 take it on to 0 while the orbs fade.
        CircleOrbs(side, 0.0, 1.0);
        if (++SkillAnimFrame >= 90) {
            if (closeSound != 0) PlaySoundEffect(closeSound);
            AdvanceAnimPhase();
        }
        return 1;
    case 3:
        CircleOrbs(side, -8.0, 1.0);
        if (++SkillAnimFrame >= 30) {
            SetDollPose(actor, PoseNormal);
            for (int k = 0; k < 4; ++k) SkillAnimAlpha[k] = 0.0f;
            FinishAnimSteps();
        }
        return 1;
    default:
        return 0;
    }
}

void DrawCirclingOrbs(int32_t side, int mode, int image) {
    BeginAnimDraw();
    for (int k = 0; k < 4; ++k) DrawSlotSprite(k, mode, image, double(SkillAnimScale[k]), 0.0, side == 1 ? 1 : 0);
    EndAnimDraw();
}

void RiseOnOrbit(int slot, float targetX, double rise, double s, double phi) {
    // A reference into the slot's state: each call lifts the stored centre for good, so call this
    // once per frame and slot. The slot's position is worked out afresh from that centre.
    Vec2& centre = SkillAnimGoal[slot];
    centre.x = targetX;
    centre.y -= rise;
    SkillAnimPos[slot] = Vec2{float(double(centre.x) + 32.0 * s * std::cos(phi)),
                              float(double(centre.y) + 8.0 * s * std::sin(phi))};
}

float TurnOrbitAngle(float phi, double turn) {
    // One correction is enough as long as `turn` is below a full circle. For example 3.10 turned
    // by -0.157 gives 3.257, which is above pi and becomes about -3.026.
    phi -= turn;
    if (double(phi) > PI) phi -= 2.0 * PI;
    if (double(phi) < -PI) phi += 2.0 * PI;
    return phi;
}

namespace {

constexpr int kPairs = 16;

// Sphere a of pair i is in slot i, its partner b in slot 100 + i.
constexpr int kSphereB = 100;

void SetUpSphere(int slot, float tx, double s, double phi, int start) {
    SkillAnimParamA[slot] = float(phi);
    SkillAnimGoal[slot] = Vec2{tx, 426.0f};
    SkillAnimPos[slot] = Vec2{float(double(tx) + 32.0 * s * std::cos(double(SkillAnimParamA[slot]))),
                              float(426.0 + 8.0 * s * std::sin(double(SkillAnimParamA[slot])))};
    // The y part holds the rise per frame, equal to the doll's size, so a larger doll's spiral
    // climbs faster. RiseSphere reads it as a speed upwards; it is not a velocity for MoveSprite.
    SkillAnimVel[slot] = Vec2{0.0f, float(s)};
    SkillAnimScale[slot] = 3.0f;
    SkillAnimAngle[slot] = SkillAnimAlpha[slot] = 0.0f;
    SkillAnimParamE[slot] = float(start);
}

void RiseSphere(int slot, float tx, double s) {
    // 15.9375 is 255 / 16, so a sphere is at full level after 16 frames.
    RaiseLevel(SkillAnimAlpha[slot], 15.9375);
    RiseOnOrbit(slot, tx, double(SkillAnimVel[slot].y), s, double(SkillAnimParamA[slot]));
}

}  // namespace

// Shots lobbed from the actor's front: at S, flying to stand 16 pixels above
// the target's centre after 32 frames.
void SetUpLobbedShots(int32_t side, double scale, int launchStep, int launchOffset) {
    const Vec2 s = UprightAuraPlace(side), t = DollCentre(AnimTarget(side));
    for (int i = 0; i < 3; ++i) {
        SkillAnimPos[i] = s;
        // The -16 gives the arc its height. FlyLobbed moves first and then adds 1 to the vertical
        // speed, so 32 frames cover 32 x (dy / 32 - 16) + (0 + 1 + ... + 31) = dy - 512 + 496 = dy
        // - 16.
        SkillAnimVel[i] = Vec2{float((double(t.x) - double(s.x)) / 32.0), float((double(t.y) - double(s.y)) / 32.0 - 16.0)};
        SkillAnimScale[i] = float(scale);
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamB[i] = float(launchStep * i + launchOffset);
        SkillAnimParamC[i] = SkillAnimParamD[i] = SkillAnimParamE[i] = SkillAnimParamF[i] = 0.0f;
    }
    StartChargeAura(s);
}

void FlyLobbed(int slot) {
    // The order matters for the aim: adding the pull before moving would end the 32 frames 16
    // pixels below the target's centre instead of above it.
    MoveSprite(slot);
    SkillAnimVel[slot].y += 1.0;
}

int SpiralPairsStep(int32_t side, bool aroundActor, uint8_t chargeSound) {
    Battler& target = AnimTarget(side);
    // The doll the spiral rises around; only the target is tinted and hit.
    Battler& centreDoll = aroundActor ? AnimActor(side) : target;
    const bool onTarget = !aroundActor;
    const double s = DollSize(centreDoll), d = AnimDirection(side);
    switch (SkillAnimPhase) {
    case 0: {
        const float tx = DollCentre(centreDoll).x;
        // The two spheres of a pair start at opposite ends of the ellipse, and which one starts on
        // the left depends on the side.
        const double phiA = side == 0 ? PI : 0.0, phiB = side == 0 ? 0.0 : PI;
        for (int i = 0; i < kPairs; ++i) {
            SetUpSphere(i, tx, s, phiA, 10 * i);
            SetUpSphere(kSphereB + i, tx, s, phiB, 10 * i);
            SkillAnimParamB[i] = 0.0f;
        }
        StartChargeAura(GroundAuraPlace(tx));
        if (onTarget) {
            target.tintColour = int32_t(MakeColor(0, 255, 255));
            target.tintLevel = 0.0f;
        }
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        return 1;
    }
    case 1:
        // Nothing else in this phase moves on, so ChargeAuraFrame has to do that itself; its true
        // answer marks the single frame for the sound and the hit.
        if (ChargeAuraFrame(side, float(s), 4.0, 48.0)) {
            PlaySoundEffect(chargeSound);
            if (onTarget) SetDollPose(target, PoseHit);
        }
        return 1;
    case 2: {
        const int c = SkillAnimFrame;
        const float tx = DollCentre(centreDoll).x;
        TurnChargeAura();
        if (onTarget) target.tintLevel = RaisedLevel(target.tintLevel, 8.0, 128.0);
        for (int i = 0; i < kPairs; ++i) {
            if (double(SkillAnimParamE[i]) > double(c)) continue;
            const int b = kSphereB + i;
            RiseSphere(i, tx, s);
            RiseSphere(b, tx, s);
            // One flag serves both spheres: they start half a turn apart and turn in opposite
            // directions, so a at pi - x and b at x have the same sine and share a depth. It is
            // taken before the turn, to match the position just placed.
            if (SkillAnimParamA[i] > 0.0f) SkillAnimParamB[i] = 0.0f;
            if (SkillAnimParamA[i] < 0.0f) SkillAnimParamB[i] = 1.0f;
            SkillAnimParamA[i] = TurnOrbitAngle(SkillAnimParamA[i], d * PI / 20.0);
            SkillAnimParamA[b] = TurnOrbitAngle(SkillAnimParamA[b], -d * PI / 20.0);
        }
        if (++SkillAnimFrame >= 120) AdvanceAnimPhase();
        return 1;
    }
    case 3:
        TurnChargeAura();
        ShrinkChargeAura(float(s), 4.0);
        // 128 in steps of 8 is gone after 16 frames, the length of this phase, as are the spheres'
        // levels.
        if (onTarget) target.tintLevel = LoweredLevel(target.tintLevel, 8.0);
        for (int i = 0; i < kPairs; ++i) {
            LowerLevel(SkillAnimAlpha[i], 15.9375);
            LowerLevel(SkillAnimAlpha[kSphereB + i], 15.9375);
        }
        if (++SkillAnimFrame >= 16) AdvanceAnimPhase();
        return 1;
    case 4:
        SetDollPose(AnimActor(side), PoseNormal);
        for (int i = 0; i < kPairs; ++i) SkillAnimAlpha[i] = 0.0f;
        FinishAnimSteps();
        return 1;
    default:
        return 0;
    }
}

namespace {

// The rising double spiral's layers: the pairs of spheres (a in slot i, b in
// slot 100 + i) whose depth flag is `depth`, added at their levels at their
// own scale, a in `cellA` and b in `cellB`.
void DrawSpiralPairs(int depth, int cellA, int cellB) {
    for (int i = 0; i < kPairs; ++i) {
        if (SkillAnimParamB[i] != float(depth)) continue;
        if (Shown(i)) DrawAt(i, kBlendAdd, cellA, 0.0);
        if (Shown(kSphereB + i)) DrawAt(kSphereB + i, kBlendAdd, cellB, 0.0);
    }
}

}  // namespace

void DrawSpiralBack(int auraImage, int sphereImage) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Ground, kBlendAdd, auraImage);
    DrawSpiralPairs(1, sphereImage, sphereImage);
    EndAnimDraw();
}

void DrawSpiralFront(int sphereImage) {
    BeginAnimDraw();
    DrawSpiralPairs(0, sphereImage, sphereImage);
    EndAnimDraw();
}

namespace {

void SetUpMudBalls(int32_t side) {
    SetUpLobbedShots(side, 3.0, 16, 1);
    EnterFirstPhase();
}

void MudBalls(int32_t side) {
    const int c = ++SkillAnimFrame;
    // Reached by the count or by the jump at the end of this function. The first closing frame
    // runs in the same call, so no frame passes without an update.
    if (c >= 180) {
        AdvanceAnimPhase();
        StandardFadePhase(side, 0, 3);
        return;
    }
    TurnChargeAura();
    OncePerCallSound launch, hit;
    // Every ball flies first; then each bounces and is tested, so a hit in
    // a later ball's launch frame is heard after the launch.
    for (int i = 0; i < 3; ++i) {
        if (double(c) < double(SkillAnimParamB[i])) continue;
        if (c == int(SkillAnimParamB[i])) {
            SkillAnimAlpha[i] = 255.0f;
            launch.Play(102);
        }
        // ParamC is 0 in flight and 1 after the hit, which stops the ball where it struck.
        if (SkillAnimParamC[i] == 0.0f) FlyLobbed(i);
    }
    bool allBurst = true;
    for (int i = 0; i < 3; ++i) {
        GroundBounce(i);
        if (SkillAnimParamC[i] == 0.0f && HitsTarget(side, i)) {
            SkillAnimParamC[i] = 1.0f;
            hit.Play(68);
            SetDollPose(AnimTarget(side), PoseHit);
        }
        if (SkillAnimParamC[i] != 0.0f) {
            SkillAnimParamF[i] += 1.0;
            // ParamF counts frames since the hit and ParamE is the burst cell, four frames each.
            // The ball goes dark at cell 4 (frame 16) but counts as burst only from cell 5 (frame
            // 20).
            SkillAnimParamE[i] = float(int(SkillAnimParamF[i]) / 4);
            if (SkillAnimParamE[i] >= 4.0f) SkillAnimAlpha[i] = 0.0f;
        }
        if (SkillAnimParamC[i] == 0.0f || SkillAnimParamE[i] < 5.0f) allBurst = false;
    }
    // A ball not yet thrown or still flying keeps allBurst false, so the early end needs three
    // hits; otherwise the phase runs to frame 180.
    if (allBurst) SkillAnimFrame = 180;
}

}  // namespace

int LobbedMudBallsStep(int32_t side) {
    return ChargedShotStep(side, SetUpMudBalls, MudBalls, [](int32_t s) { StandardFadePhase(s, 0, 3); }, true);
}

void DrawActorOrbiters(int depth, int image) {
    BeginAnimDraw();
    SetBlendMode(kBlendAdd, 255);
    DrawOrbitLayer(2, depth, &image, false, true);
    EndAnimDraw();
}

// ================================ Skill 413 ===============================================
// The sphere in slot 0.
void TurnSphere(int32_t side) {
    float& angle = SkillAnimAngle[0];
    angle = float(double(angle) + 0.02 * PI * AnimDirection(side));
    if (double(angle) >= 2.0 * PI) angle = 0.0f;
}

void PlaceOnTargetOrbit(int slot, int32_t side) { PlaceOnDollOrbit(slot, AnimTarget(side)); }

void TargetOrbitFrame(int slot, int32_t side) { DollOrbitFrame(slot, side, AnimTarget(side)); }

void PlaceOnDollOrbit(int slot, const Battler& doll) { SkillAnimPos[slot] = DollOrbitPoint(doll, SkillAnimAngle[slot]); }

void DollOrbitFrame(int slot, int32_t side, const Battler& doll) {
    // Placed before it is turned, so the depth flag set by the turn belongs to the position on
    // show.
    PlaceOnDollOrbit(slot, doll);
    TurnOrbitElement(slot, side);
}

void TurnOrbitElement(int slot, int32_t side) {
    TurnOrbitAngle(SkillAnimAngle[slot], SkillAnimParamF[slot], side, PI);
}

Vec2 DollOrbitPoint(const Battler& doll, double w) {
    const Vec2 c = DollCentre(doll);
    const double s = DollSize(doll);
    // For a doll of size 2, w = 0 gives a point 64 pixels right of the centre and w = pi / 2 one
    // 16 pixels below it.
    return Vec2{float(double(c.x) + s * 32.0 * std::cos(w)), float(double(c.y) + s * 8.0 * std::sin(w))};
}

void TurnOrbitAngle(float& w, float& depth, int32_t side, double pi) {
    if (w > 0.0f) depth = 0.0f;
    if (w < 0.0f) depth = 1.0f;
    // A step of 9 degrees, so 40 frames make a full turn.
    w = float(double(w) - AnimDirection(side) * PI / 20.0);
    if (double(w) > pi) w = float(double(w) - 2.0 * pi);
    else if (double(w) < -pi) w = float(double(w) + 2.0 * pi);
}
