#include "skill_anims/anims_030_041.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/anims_020_029.h"
#include "skill_anims/effect_sheets.h"

int32_t TriEffectImage;

namespace {

// S: in front of the actor at its body radius, at its centre's height.
Vec2 FrontPoint(int32_t side) {
    const Vec2 a = DollCentre(AnimActor(side));
    return Vec2{float(double(a.x) + 32.0 * ActorSize(side) * AnimDirection(side)), a.y};
}

// A volley projectile: ParamA launch frame, ParamB hit.
void SetUpShot(int slot, Vec2 at, double direction, double speed, double angle, double scale, int launch) {
    SkillAnimPos[slot] = at;
    PolarToVector(SkillAnimVel[slot], float(direction), float(speed));
    SkillAnimAngle[slot] = float(angle);
    SkillAnimScale[slot] = float(scale);
    SkillAnimAlpha[slot] = 0.0f;
    SkillAnimParamA[slot] = float(launch);
    SkillAnimParamB[slot] = 0.0f;
}

void DrawVisible(int slot, int mode, int image, bool withAngle, int flip = 0) {
    const int level = LevelOf(SkillAnimAlpha[slot]);
    if (level <= 0) return;
    SetBlendMode(mode, level);
    DrawImageRotatedF(SkillAnimPos[slot].x, SkillAnimPos[slot].y, double(SkillAnimScale[slot]),
                      withAngle ? double(SkillAnimAngle[slot]) : 0.0, image, 1, flip);
}

// --- Skill 32 --------------------------------------------------------------------------
void OrbStream032(int32_t side) { OrbStreamSetUp(side, 32, 46.0, 0.0, 5, true); }

// --- Skill 33 --------------------------------------------------------------------------
void OrbFansSetUp(int32_t side) { OrbFanGroupsSetUp(side, 3, 46.0); }

// --- Skill 36 --------------------------------------------------------------------------
void ScaleFansSetUp(int32_t side) { ScaleFanWavesSetUp(side, 3); }

}  // namespace

void ScaleFanWavesSetUp(int32_t side, int waves) {
    const Vec2 s = FrontPoint(side), t = DollCentre(AnimTarget(side));
    const double d = AnimDirection(side), a = AngleTo(s, t);
    for (int g = 0; g < waves; ++g)
        for (int j = 0; j < 3; ++j)
            SetUpShot(3 * g + j, s, a + d * (-PI / 20.0 + double(j) * PI / 20.0), 24.0, a + PI / 2.0, 4.0, 10 * g);
}

namespace {

// --- Skill 39 --------------------------------------------------------------------------
void AimedScalesSetUp(int32_t side) { AimedShotsSetUp(side, 46.0, true); }

// --- Skills 37 and 38: pillars of light ------------------------------------------------
// A pillar: ParamA thickness, ParamB 0 growing / 1 shrinking, ParamC start
// frame, ParamD its cell, ParamE front flag. The second wave waits in 10-13.
constexpr int kWave = 10;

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
        SkillAnimPos[i] = SkillAnimGoal[i];
        LowerLevel(SkillAnimScale[i], 0.2);
    }
}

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
        const double offsets[4][2] = {{-16, -16}, {-24, 16}, {16, -16}, {24, 16}};
        for (int i = 0; i < 4; ++i) {
            const Vec2 at{float(double(a.x) + offsets[i][0] * s), float(kGroundLine + offsets[i][1] * s)};
            SetUpPillar(i, at, Vec2{at.x, float(double(at.y) - 490.0)}, 16, false);
            SkillAnimParamD[i] = float(cells[i]);
        }
        const double ts = DollSize(AnimTarget(side));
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
        for (int i = 0; i < 4; ++i)
            if (double(SkillAnimParamC[i]) < double(f)) PillarCycle(i, nullptr, side);
        if (f >= 60) {
            for (int i = 0; i < 4; ++i) SetUpPillar(i, SkillAnimPos[kWave + i], SkillAnimGoal[kWave + i], 0, true);
            AdvanceAnimPhase();
        }
        return 1;
    }
    case 2: {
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
    default:
        return 0;
    }
}

void DrawPillar(int i) {
    const int level = LevelOf(SkillAnimAlpha[i]);
    if (level <= 0) return;
    SetBlendMode(kBlendAdd, level);
    const double scale = SkillAnimScale[i];
    const bool shrinking = SkillAnimParamB[i] != 0.0f;
    DrawImageRotated3F(SkillAnimPos[i].x, SkillAnimPos[i].y, shrinking ? 0.0f : 122.0f, 5.0f, 2.5 * scale,
                       double(SkillAnimParamA[i]) * scale, double(SkillAnimAngle[i]),
                       SkillEffectSheets.laser[int(SkillAnimParamD[i]) % 15], 1);
}

}  // namespace

void OrbStreamSetUp(int32_t side, int count, double speed, double scale, int launchStep, bool colourCells) {
    const Vec2 s = FrontPoint(side), t = DollCentre(AnimTarget(side));
    const double st = DollSize(AnimTarget(side)), d = AnimDirection(side);
    for (int k = 0; k < count; ++k) {
        const double a = AngleTo(s, t) + st * double(GetRandom(20) - 10) * 0.25 * PI / 180.0;
        const double shotScale = scale > 0.0 ? scale : double(1 + GetRandom(10));
        SetUpShot(k, s, a, speed, PI / 2.0 * d, shotScale, launchStep * k);
        if (colourCells) SkillAnimParamC[k] = float(GetRandom(14));
    }
}

int HitAndFadeVolleyStep(int32_t side, void (*setUp)(int32_t), int count, int timeOut, uint8_t launchSound,
                         bool hitLaunchesNext, double turn) {
    switch (SkillAnimPhase) {
    case 0:
        setUp(side);
        StartChargeAura(FrontPoint(side));
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        return 1;
    case 1:
        StandardChargePhase(side);
        return 1;
    case 2:
        HitAndFadeVolley(side, count, timeOut, launchSound, hitLaunchesNext, turn);
        return 1;
    case 3:
        return StandardFadePhase(side, 0, count);
    default:
        return 0;
    }
}

void AimedShotsSetUp(int32_t side, double speed, bool turnedAcross) {
    const Vec2 s = FrontPoint(side), t = DollCentre(AnimTarget(side));
    const double d = AnimDirection(side), a = AngleTo(s, t), st = DollSize(AnimTarget(side));
    for (int k = 0; k < 3; ++k) {
        const double dir = a + double(GetRandom(6) - 3) * st * (PI / 180.0) * -d;
        SetUpShot(k, s, dir, speed, turnedAcross ? a + PI / 2.0 : 0.0, 4.0, 10 * k);
    }
}

void DrawAuraAndShots(int auraImage, int count, const int32_t* images, bool perSlotCell, bool withAngle,
                      int mode) {
    BeginAnimDraw();
    DrawUprightAura(auraImage);
    for (int i = 0; i < count; ++i)
        DrawVisible(i, mode, perSlotCell ? images[int(SkillAnimParamC[i]) % 15] : images[0], withAngle);
    EndAnimDraw();
}

void HitAndFadeVolley(int32_t side, int count, int timeOut, uint8_t launchSound, bool hitLaunchesNext,
                      double turn) {
    const int c = SkillAnimFrame;
    if (c >= timeOut) {
        AdvanceAnimPhase();
        return;
    }
    TurnChargeAura();
    OncePerCallSound launch, hit;
    Battler& target = AnimTarget(side);
    for (int i = 0; i < count; ++i) {
        if (double(SkillAnimParamA[i]) <= double(c) && SkillAnimParamB[i] == 0.0f) MoveSprite(i);
        if (turn != 0.0 && double(SkillAnimParamA[i]) <= double(c)) SkillAnimAngle[i] += turn;
        if (c == int(SkillAnimParamA[i])) {
            SkillAnimAlpha[i] = 255.0f;
            launch.Play(launchSound);
        }
        if (SkillAnimParamB[i] == 0.0f && HitTestDollImage(target, SkillAnimPos[i].x, SkillAnimPos[i].y, 0.0)) {
            SkillAnimParamB[i] = 1.0f;
            hit.Play(68);
            SetDollPose(target, PoseHit);
            // The next projectile, still waiting, leaves at once.
            if (hitLaunchesNext && i + 1 < count && double(SkillAnimParamA[i + 1]) > double(c))
                SkillAnimParamA[i + 1] = float(c);
        }
        if (SkillAnimParamB[i] != 0.0f) LowerLevel(SkillAnimAlpha[i], 16.0);
    }
    SkillAnimFrame = c + 1;
    for (int i = 0; i < count; ++i)
        if (SkillAnimAlpha[i] != 0.0f) return;
    SkillAnimFrame = 255;
}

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

namespace {
void TurnTriangle(int32_t side) {
    SkillAnimAngle[0] += 0.04 * PI * AnimDirection(side);
    if (double(SkillAnimAngle[0]) >= 2.0 * PI) SkillAnimAngle[0] = 0.0f;
}
}  // namespace

int SpinFlightStep(int32_t side, const SpinFlightValues& v) {
    Battler& actor = AnimActor(side);
    switch (SkillAnimPhase) {
    case 0: {
        const Vec2 a = DollCentre(actor), t = DollCentre(AnimTarget(side));
        SkillAnimPos[0] = a;
        SkillAnimGoal[0] = t;
        const double dx = double(t.x) - double(a.x), dy = double(t.y) - double(a.y);
        PolarToVector(SkillAnimVel[0], float(std::atan2(dy, dx)), float(std::sqrt(dx * dx + dy * dy) / 60.0));
        SkillAnimAngle[0] = 0.0f;
        SkillAnimScale[0] = 4.0f;
        SkillAnimAlpha[0] = 0.0f;
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        return 1;
    }
    case 1: {
        const int f = ++SkillAnimFrame;
        if (f <= 30) RaiseLevel(SkillAnimAlpha[0], v.levelStep);
        if (f <= v.spinFrames) TurnTriangle(side);
        if (f >= v.launchFrame) {
            PlaySoundEffect(v.launchSound);
            SetDollPose(actor, PoseActing);
            AdvanceAnimPhase();
        }
        return 1;
    }
    case 2:
        if (SkillAnimFrame < 60) {
            MoveSprite(0);
            TurnTriangle(side);
            ++SkillAnimFrame;
        } else {
            PlaySoundEffect(68);
            SetDollPose(AnimTarget(side), PoseHit);
            AdvanceAnimPhase();
        }
        return 1;
    case 3:
        TurnTriangle(side);
        if (++SkillAnimFrame >= 31) {
            SkillAnimAlpha[0] -= 4.0;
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

int SkillAnimStep034(int32_t side) { return SpinFlightStep(side, SpinFlightValues{30, 31, 8.0, 89}); }

void DrawSpinningSprite(int32_t side, int image) {
    BeginAnimDraw();
    DrawVisible(0, kBlendAdd, image, true, side == 1 ? 1 : 0);
    EndAnimDraw();
}

void SkillAnimDrawFront034(int32_t side) { DrawSpinningSprite(side, TriEffectImage); }

void SkillAnimLoad034() { QueueSkillEffectImage("trieffect.png", &TriEffectImage); }
void SkillAnimFree034() { FreeSkillEffectImage(&TriEffectImage); }

// ================================ Skill 35 ================================================
// An orb: ParamA launch (unused: 0), ParamB hit, ParamC 1 once it is a shot.

int SkillAnimStep035(int32_t side) {
    Battler& actor = AnimActor(side);
    const double size = ActorSize(side);
    switch (SkillAnimPhase) {
    case 0: {
        const Vec2 s = FrontPoint(side);
        const double d = AnimDirection(side), dy[4] = {-128.0, -96.0, 64.0, 96.0};
        for (int k = 0; k < 4; ++k) {
            SkillAnimPos[k] = s;
            const Vec2 spread{float(double(s.x) + 128.0 * d), float(double(s.y) + dy[k])};
            SkillAnimVel[k] = Vec2{float((double(spread.x) - double(s.x)) / 30.0), float((double(spread.y) - double(s.y)) / 30.0)};
            SkillAnimAngle[k] = float(PI / 2.0);
            SkillAnimScale[k] = 4.0f;
            SkillAnimAlpha[k] = 255.0f;
            SkillAnimParamB[k] = SkillAnimParamC[k] = 0.0f;
        }
        StartChargeAura(s);
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        [[fallthrough]];
    }
    case 1: {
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
                const Vec2 aim{t.x, float(double(t.y) + (k % 2 == 0 ? -32.0 : 32.0))};
                const double a = AimSprite(k, aim, 24.0);
                SkillAnimAngle[k] = float(PI / 2.0 + a);
                SkillAnimParamC[k] = 1.0f;
            }
            AdvanceAnimPhase();
        }
        return 1;
    }
    case 2: {
        const int c = SkillAnimFrame;
        if (c >= 60) {
            AdvanceAnimPhase();
            return 1;
        }
        OncePerCallSound hit;
        Battler& target = AnimTarget(side);
        for (int k = 0; k < 4; ++k) {
            MoveSprite(k);
            if (SkillAnimParamB[k] == 0.0f && HitTestDollImage(target, SkillAnimPos[k].x, SkillAnimPos[k].y, 0.0)) {
                SkillAnimParamB[k] = 1.0f;
                hit.Play(68);
                SetDollPose(target, PoseHit);
            }
        }
        SkillAnimFrame = c + 1;
        return 1;
    }
    case 3:
        SetDollPose(actor, PoseNormal);
        if (ShrinkChargeAura(float(size), 3.0)) {
            for (int k = 0; k < 4; ++k) SkillAnimAlpha[k] = 0.0f;
            FinishAnimSteps();
        }
        return 1;
    default:
        return 0;
    }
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

void DrawPillarsBack(int aura) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Ground, kBlendAdd, aura);
    for (int i : {0, 2})
        if (SkillAnimParamE[i] == 0.0f) DrawPillar(i);
    EndAnimDraw();
}

void SkillAnimDrawBack037(int32_t) { DrawPillarsBack(SkillEffectSheets.mgc5[13]); }

void SkillAnimDrawFront037(int32_t) {
    BeginAnimDraw();
    for (int i = 0; i < 4; ++i)
        if (i % 2 == 1 || SkillAnimParamE[i] != 0.0f) DrawPillar(i);
    EndAnimDraw();
}

// ================================ Skill 40 ================================================

int SkillAnimStep040(int32_t side) {
    Battler& actor = AnimActor(side);
    const double size = ActorSize(side);
    float& speed = SkillAnimParamA[0];
    switch (SkillAnimPhase) {
    case 0:
        speed = float(size);
        actor.tintColour = int32_t(MakeColor(255, 0, 0));
        actor.tintLevel = 0.0f;
        PlaySoundEffect(29);
        SetDollPose(actor, PoseActing);
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        return 1;
    case 1:
        actor.spriteX = float(double(actor.spriteX) + double(speed));
        if (double(actor.spriteX) < -3.0 * size || double(actor.spriteX) > 3.0 * size) speed = -speed;
        if (SkillAnimFrame < 30) {
            ++SkillAnimFrame;
        } else {
            PlaySoundEffect(32);
            actor.spriteX = 0.0f;
            AdvanceAnimPhase();
        }
        return 1;
    case 2:
        actor.tintLevel = float(double(actor.tintLevel) + 8.0);
        if (actor.tintLevel > 128.0f) {
            actor.tintLevel = 128.0f;
            AdvanceAnimPhase();
        }
        return 1;
    case 3:
        actor.tintLevel = float(double(actor.tintLevel) - 8.0);
        if (actor.tintLevel < 0.0f) {
            actor.tintLevel = 0.0f;
            SetDollPose(actor, PoseNormal);
            FinishAnimSteps();
        }
        return 1;
    default:
        return 0;
    }
}

// ================================ Skill 41 ================================================

int RunFootBurst() {
    float& counter = SkillAnimParamB[0];
    float& level = SkillAnimAlpha[0];
    if (counter < 12.0f) {
        if (counter == 0.0f) PlaySoundEffect(88);
        level = 255.0f;
        counter += 1.0;
        return 0;
    }
    level -= 24.0;
    if (level >= 0.0f) return 0;
    level = 0.0f;
    counter += 1.0;
    return counter > 36.0f ? 1 : 0;
}

int CloseFootBurst(int32_t side) {
    if (++SkillAnimFrame == 1) SetDollPose(AnimActor(side), PoseNormal);
    TurnChargeAura();
    if (!ShrinkChargeAura(float(ActorSize(side)), 3.0)) return 0;
    SkillAnimParamB[0] = 0.0f;
    SkillAnimAlpha[0] = 0.0f;
    return 1;
}

int FootBurstStep(int32_t side, bool setUpRunsCharge) {
    Battler& actor = AnimActor(side);
    const double size = ActorSize(side);
    switch (SkillAnimPhase) {
    case 0: {
        const Vec2 a = DollCentre(actor);
        SkillAnimPos[0] = Vec2{a.x, float(kGroundLine - 8.0 * size)};
        SkillAnimScale[0] = float(size);
        SkillAnimAngle[0] = 0.0f;
        SkillAnimAlpha[0] = 0.0f;
        SkillAnimParamB[0] = 0.0f;
        StartChargeAura(GroundAuraPlace(a.x));
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        if (!setUpRunsCharge) return 1;
        [[fallthrough]];
    }
    case 1:
        if (++SkillAnimFrame == 1) SetDollPose(actor, PoseActing);
        GrowChargeAura(float(size), 3.0, 36.0);
        TurnChargeAura();
        if (SkillAnimFrame >= 16) AdvanceAnimPhase();
        return 1;
    case 2:
        TurnChargeAura();
        if (RunFootBurst()) AdvanceAnimPhase();
        return 1;
    case 3:
        if (CloseFootBurst(side)) FinishAnimSteps();
        return 1;
    default:
        return 0;
    }
}

int SkillAnimStep041(int32_t side) { return FootBurstStep(side, true); }

void DrawFeetBurst(int firstCell) {
    const float counter = SkillAnimParamB[0];
    const int level = LevelOf(SkillAnimAlpha[0]);
    int cell = firstCell + 2;
    if (counter < 12.0f) {
        cell = firstCell + int(counter) / 4;
    } else if (level <= 0) {
        return;
    }
    SetBlendMode(kBlendAdd, level);
    DrawImageRotatedF(SkillAnimPos[0].x, SkillAnimPos[0].y, double(SkillAnimScale[0]), 0.0,
                      SkillEffectSheets.bale[cell], 1);
}

void SkillAnimDrawBack041(int32_t) { DrawGroundAuraBack(SkillEffectSheets.mgc5[3]); }

void DrawFootBurst(int firstCell) {
    BeginAnimDraw();
    DrawFeetBurst(firstCell);
    EndAnimDraw();
}

void SkillAnimDrawFront041(int32_t) { DrawFootBurst(15); }

// ================================ The fans of four orbs ===================================

void OrbFanGroupsSetUp(int32_t side, int groups, double speed) {
    const Vec2 a = DollCentre(AnimActor(side)), t = DollCentre(AnimTarget(side));
    const double d = AnimDirection(side);
    for (int g = 0; g < groups; ++g)
        for (int j = 0; j < 4; ++j) {
            const Vec2 start{FrontPoint(side).x, float(double(a.y) - 30.0 + 20.0 * j)};
            const double dir = AngleTo(start, t) + d * (-PI / 20.0 + double(j) * PI / 30.0);
            SetUpShot(4 * g + j, start, dir, speed, PI / 2.0 * d, 4.0, 10 * g);
        }
}
