#include "skill_anims/kit/volleys.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/work_area.h"

namespace {

// A projectile's flags: ParamA launch frame, ParamB shown, ParamC hit.
void SetUpProjectile(int slot, Vec2 at, Vec2 velocity, double angle, double scale, int launch) {
    SkillAnimPos[slot] = at;
    SkillAnimVel[slot] = velocity;
    SkillAnimAngle[slot] = float(angle);
    SkillAnimScale[slot] = float(scale);
    SkillAnimAlpha[slot] = 0.0f;
    SkillAnimParamA[slot] = float(launch);
    SkillAnimParamB[slot] = SkillAnimParamC[slot] = 0.0f;
}

// Three shots 64 x size above the actor's centre, flying at 16 a frame
// toward the target's centre, turned by `angleOffset` from their flight, at
// `scale`, launched on frames 1, 10 and 19; the charge aura started there.
void SetUpOverheadShots(int32_t side, double angleOffset, double scale) {
    const Vec2 a = DollCentre(AnimActor(side)), t = DollCentre(AnimTarget(side));
    const Vec2 p{a.x, float(double(a.y) - 64.0 * ActorSize(side))};
    const double dir = std::atan2(double(t.y) - double(p.y), double(t.x) - double(p.x));
    for (int i = 0; i < 3; ++i) {
        Vec2 v;
        PolarToVector(v, float(dir), 16.0f);
        SetUpProjectile(i, p, v, dir + angleOffset, scale, 1 + 9 * i);
    }
    StartChargeAura(p);
}

bool AnyLevel(int first, int count) {
    for (int i = first; i < first + count; ++i)
        if (SkillAnimAlpha[i] != 0.0f) return true;
    return false;
}

void BladeVolley(int32_t side, const BladeVolleyValues& v) {
    const int c = SkillAnimFrame;
    if (c >= v.frames) {
        AdvanceAnimPhase();
        return;
    }
    const double d = AnimDirection(side);
    TurnChargeAura();
    OncePerCallSound launch, hit;
    for (int i = 0; i < v.count; ++i) {
        if (double(SkillAnimParamA[i]) > double(c)) continue;
        if (SkillAnimParamC[i] == 0.0f || v.moveAfterHit) MoveSprite(i);
        if (v.turn != 0.0) SkillAnimAngle[i] += v.turn * d;
        if (SkillAnimParamB[i] == 0.0f) {
            SkillAnimParamB[i] = 1.0f;
            SkillAnimAlpha[i] = 255.0f;
            launch.Play(v.launchSound);
        }
    }
    for (int i = 0; i < v.count; ++i) {
        if (SkillAnimParamC[i] != 0.0f || !HitsTarget(side, i)) continue;
        SkillAnimParamC[i] = 1.0f;
        if (v.hitReleasesNext && i + 1 < v.count) SkillAnimParamA[i + 1] = 1.0f;
        hit.Play(v.hitSound);
        SetDollPose(AnimTarget(side), PoseHit);
    }
    for (int i = 0; i < v.count; ++i)
        if (SkillAnimParamC[i] != 0.0f && v.fadeHit) LowerLevel(SkillAnimAlpha[i], 16.0);
    SkillAnimFrame = c + 1;
    if (!AnyLevel(0, v.count)) SkillAnimFrame = 255;
}

// --- Skill 26: the lance volley -------------------------------------------------------
constexpr int kLanceFlash = 3;

}  // namespace

// In front of the actor at the body radius: (centre.x + 32 x size x d, y).
float FrontX(int32_t side, double extra) {
    return float(double(DollCentre(AnimActor(side)).x) + (32.0 * ActorSize(side) + extra) * AnimDirection(side));
}

void DrawSlotAsIs(int slot, int mode, int image) {
    DrawSlotSprite(slot, mode, image, double(SkillAnimScale[slot]), double(SkillAnimAngle[slot]));
}

void BladeVolleySetUp(int32_t side, const BladeVolleyValues& v) {
    const double d = AnimDirection(side);
    const Vec2 t = DollCentre(AnimTarget(side));
    for (int i = 0; i < v.count; ++i)
        SetUpProjectile(i, Vec2{FrontX(side), float(double(t.y) + v.dy[i])}, Vec2{float(v.speed * d), 0.0f},
                        v.angle * d, 4.0, v.launch[i]);
    StartChargeAura(Vec2{FrontX(side), t.y});
}

int BladeVolleyPhases(int32_t side, const BladeVolleyValues& v) {
    if (SkillAnimPhase == 2) {
        BladeVolley(side, v);
        return 1;
    }
    if (SkillAnimPhase == 3) return StandardFadePhase(side, 0, v.keepLevels ? 0 : v.count);
    return 0;
}

int BladeVolleyStep(int32_t side, const BladeVolleyValues& v) {
    switch (SkillAnimPhase) {
    case 0:
        BladeVolleySetUp(side, v);
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        return 1;
    case 1:
        StandardChargePhase(side);
        return 1;
    default:
        return BladeVolleyPhases(side, v);
    }
}

int LanceVolleyStep(int32_t side, bool flashAlongFlight, uint8_t impactSound, bool impactOwnGuard) {
    const double d = AnimDirection(side);
    switch (SkillAnimPhase) {
    case 0: {
        const Vec2 t = DollCentre(AnimTarget(side));
        const double dy[3] = {-64.0, 64.0, 0.0};
        for (int i = 0; i < 3; ++i)
            SetUpProjectile(i, Vec2{FrontX(side), float(double(t.y) + dy[i])}, Vec2{float(46.0 * d), 0.0f},
                            PI / 2.0 * d, 4.0, 10 * i);
        SkillAnimPos[kLanceFlash] = t;
        SkillAnimScale[kLanceFlash] = DollSize(AnimTarget(side));
        SkillAnimAngle[kLanceFlash] = flashAlongFlight ? float(PI / 2.0 * d) : 0.0f;
        SkillAnimAlpha[kLanceFlash] = 0.0f;
        SkillAnimParamA[kLanceFlash] = SkillAnimParamB[kLanceFlash] = 0.0f;
        StartChargeAura(UprightAuraPlace(side));
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        return 1;
    }
    case 1:
        StandardChargePhase(side);
        return 1;
    case 2: {
        const int c = SkillAnimFrame;
        if (c >= 90) {
            AdvanceAnimPhase();
            return 1;
        }
        TurnChargeAura();
        OncePerCallSound launchOrImpact, ownImpact, hit;
        for (int i = 0; i < 3; ++i) {
            if (double(SkillAnimParamA[i]) <= double(c)) {
                MoveSprite(i);
                if (SkillAnimParamB[i] == 0.0f) {
                    SkillAnimParamB[i] = 1.0f;
                    SkillAnimAlpha[i] = 255.0f;
                    launchOrImpact.Play(139);
                }
            }
            if (SkillAnimParamC[i] == 0.0f && HitsTarget(side, i)) {
                SkillAnimParamC[i] = 1.0f;
                hit.Play(68);
                SetDollPose(AnimTarget(side), PoseHit);
                if (i == 2) {
                    SkillAnimAlpha[kLanceFlash] = 255.0f;
                    (impactOwnGuard ? ownImpact : launchOrImpact).Play(impactSound);
                }
            }
        }
        SkillAnimFrame = c + 1;
        if (Shown(kLanceFlash)) {
            SkillAnimParamB[kLanceFlash] += 1.0;
            if (SkillAnimParamB[kLanceFlash] >= 4.0f) {
                SkillAnimParamA[kLanceFlash] += 1.0;
                SkillAnimParamB[kLanceFlash] = 0.0f;
                if (SkillAnimParamA[kLanceFlash] >= 4.0f) {
                    SkillAnimAlpha[kLanceFlash] = 0.0f;
                    SkillAnimFrame = 255;
                }
            }
        }
        return 1;
    }
    case 3:
        SkillAnimAlpha[kLanceFlash] = 0.0f;
        return StandardFadePhase(side, 0, 3);
    default:
        return 0;
    }
}

void DrawLanceVolley(int32_t side, int auraImage, const int32_t* flashCells, int lanceImage, bool mirrorFlash,
                     int lanceMode) {
    BeginAnimDraw();
    DrawUprightAura(auraImage);
    DrawSlotSprite(kLanceFlash, kBlendAlpha, flashCells[int(SkillAnimParamA[kLanceFlash]) & 3],
             double(SkillAnimScale[kLanceFlash]), double(SkillAnimAngle[kLanceFlash]),
             mirrorFlash && side == 1 ? 1 : 0);
    for (int i = 0; i < 3; ++i) DrawSlotAsIs(i, lanceMode, lanceImage);
    EndAnimDraw();
}

bool PutOutStruckShots(int32_t side, int count, OncePerCallSound& hit) {
    for (int i = 0; i < count; ++i)
        if (SkillAnimAlpha[i] != 0.0f && HitsTarget(side, i)) {
            SkillAnimAlpha[i] = 0.0f;
            hit.Play(68);
            SetDollPose(AnimTarget(side), PoseHit);
        }
    return AnyLevel(0, count);
}

bool LaunchThenStrikeFrame(int32_t side, int c, int count, uint8_t launchSound) {
    TurnChargeAura();
    OncePerCallSound launch, hit;
    for (int i = 0; i < count; ++i) {
        if (double(SkillAnimParamA[i]) > double(c)) continue;
        MoveSprite(i);
        if (c == int(SkillAnimParamA[i])) {
            SkillAnimAlpha[i] = 255.0f;
            launch.Play(launchSound);
        }
    }
    return PutOutStruckShots(side, count, hit);
}

int OverheadShotsStep(int32_t side, double scale) {
    switch (SkillAnimPhase) {
    case 0:
        SetUpOverheadShots(side, PI / 2.0, scale);
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        [[fallthrough]];
    case 1:
        StandardChargePhase(side);
        return 1;
    case 2: {
        const int f = ++SkillAnimFrame;
        if (f >= 90) {
            AdvanceAnimPhase();
            return 1;
        }
        if (!LaunchThenStrikeFrame(side, f, 3, 71)) SkillAnimFrame = 255;
        return 1;
    }
    case 3:
        return StandardFadePhase(side, 0, 3);
    default:
        return 0;
    }
}

void DrawFlatAuraShots(int auraImage, int shotImage) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Ground, kBlendAdd, auraImage);
    for (int i = 0; i < 3; ++i) DrawSlotAsIs(i, kBlendAdd, shotImage);
    EndAnimDraw();
}

namespace {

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

void TurnTriangle(int32_t side) {
    SkillAnimAngle[0] += 0.04 * PI * AnimDirection(side);
    if (double(SkillAnimAngle[0]) >= 2.0 * PI) SkillAnimAngle[0] = 0.0f;
}

}  // namespace

void ScaleFanWavesSetUp(int32_t side, int waves) {
    const Vec2 s = UprightAuraPlace(side), t = DollCentre(AnimTarget(side));
    const double d = AnimDirection(side), a = AngleTo(s, t);
    for (int g = 0; g < waves; ++g)
        for (int j = 0; j < 3; ++j)
            SetUpShot(3 * g + j, s, a + d * (-PI / 20.0 + double(j) * PI / 20.0), 24.0, a + PI / 2.0, 4.0, 10 * g);
}

void OrbStreamSetUp(int32_t side, int count, double speed, double scale, int launchStep, bool colourCells) {
    const Vec2 s = UprightAuraPlace(side), t = DollCentre(AnimTarget(side));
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
        StartChargeAura(UprightAuraPlace(side));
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
    const Vec2 s = UprightAuraPlace(side), t = DollCentre(AnimTarget(side));
    const double d = AnimDirection(side), a = AngleTo(s, t), st = DollSize(AnimTarget(side));
    for (int k = 0; k < 3; ++k) {
        const double dir = a + double(GetRandom(6) - 3) * st * (PI / 180.0) * -d;
        SetUpShot(k, s, dir, speed, turnedAcross ? a + PI / 2.0 : 0.0, 4.0, 10 * k);
    }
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
            PlaySoundEffect(SoundHit);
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

void DrawSpinningSprite(int32_t side, int image) {
    BeginAnimDraw();
    DrawVisible(0, kBlendAdd, image, true, side == 1 ? 1 : 0);
    EndAnimDraw();
}

void OrbFanGroupsSetUp(int32_t side, int groups, double speed) {
    const Vec2 a = DollCentre(AnimActor(side)), t = DollCentre(AnimTarget(side));
    const double d = AnimDirection(side);
    for (int g = 0; g < groups; ++g)
        for (int j = 0; j < 4; ++j) {
            const Vec2 start{UprightAuraPlace(side).x, float(double(a.y) - 30.0 + 20.0 * j)};
            const double dir = AngleTo(start, t) + d * (-PI / 20.0 + double(j) * PI / 30.0);
            SetUpShot(4 * g + j, start, dir, speed, PI / 2.0 * d, 4.0, 10 * g);
        }
}

// The muzzle in front of the actor and the aim from it at the target.
Vec2 Muzzle(int32_t side) { return UprightAuraPlace(side); }

int DiamondVolley(int32_t side, DiamondLines lines, double scale) {
    Battler& actor = AnimActor(side);
    switch (SkillAnimPhase) {
    case 0: {
        const double s = DollSize(actor);
        const Vec2 start = Muzzle(side);
        const double aim = AngleTo(start, DollCentre(AnimTarget(side)));
        for (int g = 0; g < 3; ++g)
            for (int j = 0; j < 3; ++j) {
                const int k = 3 * g + j;
                double direction = aim;
                if (lines == DiamondLines::Fan) {
                    direction = aim + (g - 1) * PI / 16.0;
                    SkillAnimPos[k] = start;
                    SkillAnimParamA[k] = float(1 + 8 * j);
                } else {
                    SkillAnimPos[k] = Vec2{start.x, float(double(start.y) + (8.0 * g - 8.0) * s)};
                    SkillAnimParamA[k] = float(1 + 9 * j + 3 * g);
                }
                PolarToVector(SkillAnimVel[k], float(direction), 12.0f);
                SkillAnimAngle[k] = float(direction + PI / 2.0);
                SkillAnimScale[k] = float(scale);
                SkillAnimAlpha[k] = 0.0f;
            }
        SkillAnimFrame = 0;
        SkillAnimPhase = 1;
        [[fallthrough]];
    }
    case 1:
        if (++SkillAnimFrame == 1) SetDollPose(actor, PoseActing);
        if (SkillAnimFrame == 16) AdvanceAnimPhase();
        return 1;
    case 2: {
        const int f = ++SkillAnimFrame;
        if (f >= 90) {
            SetDollPose(actor, PoseNormal);
            for (int k = 0; k < 9; ++k) SkillAnimAlpha[k] = 0.0f;
            FinishAnimSteps();
            return 0;
        }
        OncePerCallSound shown, hit;
        for (int k = 0; k < 9; ++k) {
            if (SkillAnimParamA[k] <= f) MoveSprite(k);
            if (SkillAnimParamA[k] == f) {
                SkillAnimAlpha[k] = 255.0f;
                shown.Play(71);
            }
        }
        PutOutStruckShots(side, 9, hit);
        return 1;
    }
    default:
        return 0;
    }
}

int DiamondFanVolleyStep(int32_t side, double scale) { return DiamondVolley(side, DiamondLines::Fan, scale); }

int ThreeShotVolleyStep(int32_t side, const ThreeShotValues& v) {
    switch (SkillAnimPhase) {
    case 0: {
        SetUpOverheadShots(side, v.angleOffset, v.scale);
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        StandardChargePhase(side);
        return 1;
    }
    case 1:
        StandardChargePhase(side);
        return 1;
    case 2: {
        const int c = ++SkillAnimFrame;
        if (c < 90) {
            TurnChargeAura();
            OncePerCallSound launch, hit;
            for (int i = 0; i < 3; ++i) {
                const int at = int(SkillAnimParamA[i]);
                if (c < at) continue;
                MoveSprite(i);
                if (c == at) {
                    SkillAnimAlpha[i] = 255.0f;
                    launch.Play(v.launchSound);
                }
                if (v.cellCycle)
                    CycleCells(SkillAnimParamC[i], SkillAnimParamB[i], 0, 3);
                else
                    SkillAnimParamB[i] = float(((c - at) / 2) % 3);
            }
            if (!PutOutStruckShots(side, 3, hit)) SkillAnimFrame = 255;
            return 1;
        }
        AdvanceAnimPhase();
        [[fallthrough]];
    }
    case 3:
        return StandardFadePhase(side, 0, 3);
    default:
        return 0;
    }
}

int ThreeShotVolleyStep(int32_t side, uint8_t launchSound) {
    return ThreeShotVolleyStep(side, ThreeShotValues{launchSound, -PI / 2.0, 3.0, false});
}

void DrawThreeShotVolley(int auraImage, const int32_t* shotCells) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Ground, kBlendAdd, auraImage);
    for (int i = 0; i < 3; ++i)
        DrawSlotSprite(i, kBlendAdd, shotCells[int(SkillAnimParamB[i]) % 3], double(SkillAnimScale[i]),
                       double(SkillAnimAngle[i]));
    EndAnimDraw();
}

int FrontVolleyStep(int32_t side, const FrontVolleyValues& v) {
    switch (SkillAnimPhase) {
    case 0: {
        const Vec2 p = UprightAuraPlace(side), t = DollCentre(AnimTarget(side));
        const double theta = std::atan2(double(t.y) - double(p.y), double(t.x) - double(p.x));
        for (int i = 0; i < 3; ++i) {
            SkillAnimPos[i] = p;
            PolarToVector(SkillAnimVel[i], float(theta), float(v.speed));
            SkillAnimAngle[i] = float(theta + PI / 2.0);
            SkillAnimScale[i] = 4.0f;
            SkillAnimAlpha[i] = 0.0f;
            SkillAnimParamA[i] = float(1 + v.launchSpacing * i);
        }
        StartChargeAura(p);
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        [[fallthrough]];
    }
    case 1:
        StandardChargePhase(side);
        return 1;
    case 2: {
        const int c = ++SkillAnimFrame;
        if (c < v.limit && v.strikeAfterLaunches) {
            if (!LaunchThenStrikeFrame(side, c, 3, v.launchSound) && v.endWhenNoneVisible) SkillAnimFrame = 255;
            return 1;
        }
        if (c < v.limit) {
            TurnChargeAura();
            OncePerCallSound launch, hit;
            Battler& target = AnimTarget(side);
            bool anyShown = false;
            for (int i = 0; i < 3; ++i) {
                if (double(c) >= double(SkillAnimParamA[i])) {
                    MoveSprite(i);
                    if (c == int(SkillAnimParamA[i])) {
                        SkillAnimAlpha[i] = 255.0f;
                        launch.Play(v.launchSound);
                    }
                }
                if (SkillAnimAlpha[i] != 0.0f && HitsTarget(side, i)) {
                    SkillAnimAlpha[i] = 0.0f;
                    hit.Play(68);
                    SetDollPose(target, PoseHit);
                }
                if (SkillAnimAlpha[i] != 0.0f) anyShown = true;
            }
            if (!anyShown && v.endWhenNoneVisible) SkillAnimFrame = 255;
            return 1;
        }
        AdvanceAnimPhase();
        [[fallthrough]];
    }
    case 3:
        return StandardFadePhase(side, 0, 3);
    default:
        return 0;
    }
}

// The slot, when its level truncates above 0, in blend `mode` at that level.
void DrawSlot(int slot, int mode, int image, double angle, int flip) {
    const int level = LevelOf(SkillAnimAlpha[slot]);
    if (level <= 0) return;
    SetBlendMode(mode, level);
    DrawImageRotatedF(SkillAnimPos[slot].x, SkillAnimPos[slot].y, double(SkillAnimScale[slot]), angle, image, 1, flip);
}

void DrawChargedShot(int32_t side, int firstChargeCell, int shotImage) {
    const SkillEffectSheetsRecord& s = SkillEffectSheets;
    BeginAnimDraw();
    const int chargeCell = (firstChargeCell + int(SkillAnimParamC[0])) % 6;
    DrawSlot(0, kBlendAdd, s.toukokyokushi_1[chargeCell], double(SkillAnimAngle[0]));
    const int level = LevelOf(SkillAnimAlpha[1]);
    if (level > 0) {
        SetBlendMode(kBlendAdd, level);
        const double scale = SkillAnimScale[1];
        DrawImageRotated3F(SkillAnimPos[1].x, SkillAnimPos[1].y, SkillAnimParamF[1], 19.0f, scale, scale,
                           double(SkillAnimAngle[1]), shotImage, 1, side == 1 ? 1 : 0);
    }
    EndAnimDraw();
}

void DrawMirroredElements(int32_t side, int count, int image) {
    for (int i = 0; i < count; ++i)
        DrawSlotSprite(i, kBlendAdd, image, double(SkillAnimScale[i]), double(SkillAnimAngle[i]), side == 1 ? 1 : 0);
}

void DrawMirroredVolley(int32_t side, int auraImage, int count, int image) {
    BeginAnimDraw();
    DrawUprightAura(auraImage);
    DrawMirroredElements(side, count, image);
    EndAnimDraw();
}

namespace {

// --- 507 and 512: the rising arrow and its striking arrows ------------------------------
constexpr int kRising = 100;  // the rising arrow; the striking arrows are slots 0..

constexpr int kArcFrames = 30;

void SetUpArrowCourse(int32_t side, int arrows) {
    const Battler& actor = AnimActor(side);
    const Vec2 a = DollCentre(actor), t = DollCentre(AnimTarget(side));
    for (int i = 0; i < arrows; ++i) {
        SkillAnimPos[i] = a;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimScale[i] = 4.0f;
        SkillAnimParamB[i] = 0.0f;  // hit
        SkillAnimAngle[i] = 0.0f;
    }
    SkillAnimPos[kRising] = BesideActor(side, a.y);
    SkillAnimGoal[kRising] = t;
    const double dx = double(t.x) - double(SkillAnimPos[kRising].x);
    const double dy = double(t.y) - double(SkillAnimPos[kRising].y);
    SkillAnimParamB[kRising] = float(std::sqrt(dx * dx + dy * dy));
    PolarToVector(SkillAnimVel[kRising], float(std::atan2(dy, dx)), float(double(SkillAnimParamB[kRising]) / 60.0));
    SkillAnimAlpha[kRising] = 0.0f;
    SkillAnimScale[kRising] = 4.0f;
    SkillAnimAngle[kRising] = 0.0f;
    SkillAnimParamA[kRising] = float(-PI / 2.0);  // arc phase
    // The arc is flown once ahead on a copy to learn where it ends, and so
    // the heading the arrow turns to on its way.
    Vec2 end = SkillAnimPos[kRising];
    float arc = SkillAnimParamA[kRising];
    for (int k = 0; k < kArcFrames; ++k) ArcStep(end, arc, SkillAnimVel[kRising]);
    SkillAnimParamC[kRising] = float(AngleTo(end, t) + PI / 2.0);
    StartChargeAura(BesideActor(side, a.y));
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// The striking arrows take the rising arrow's place. A single one aims at the
// target's centre; a volley spreads over its height, size x 16 apart with the
// middle one at the centre.
void AimStrikingArrows(int32_t side, int arrows) {
    const Battler& target = AnimTarget(side);
    const Vec2 t = DollCentre(target);
    const double spread = arrows > 1 ? double(DollSize(target)) * 16.0 : 0.0;
    for (int i = 0; i < arrows; ++i) {
        const Vec2 aim{t.x, float(double(t.y) - spread + spread * i)};
        SkillAnimPos[i] = SkillAnimPos[kRising];
        SkillAnimGoal[i] = aim;
        SkillAnimParamA[i] = float(AngleTo(SkillAnimPos[i], aim));
        PolarToVector(SkillAnimVel[i], SkillAnimParamA[i], 24.0f);
        SkillAnimAngle[i] = float(double(SkillAnimParamA[i]) + PI / 2.0);
    }
}

// The first hit of a striking arrow: the hit sound (once a call) and the
// target's hit pose.
void StrikeTest(int32_t side, int i, OncePerCallSound& hit) {
    Battler& target = AnimTarget(side);
    if (HitTestDollImage(target, SkillAnimPos[i].x, SkillAnimPos[i].y, 0.0) && SkillAnimParamB[i] == 0.0f) {
        SkillAnimParamB[i] = 1.0f;
        hit.Play(SoundHit);
        SetDollPose(target, PoseHit);
    }
}

void FlyArrowCourse(int32_t side, int arrows) {
    const int32_t n = SkillAnimFrame;
    if (n >= 86) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    TurnChargeAura();
    if (n < kArcFrames) {
        if (n == 0) {
            SkillAnimAlpha[kRising] = 255.0f;
            PlaySoundEffect(102);
        }
        ArcStep(SkillAnimPos[kRising], SkillAnimParamA[kRising], SkillAnimVel[kRising]);
        // One whole turn in 30 frames, ending on the final heading.
        SkillAnimAngle[kRising] += (2.0 * PI + double(SkillAnimParamC[kRising])) / 30.0;
    } else if (n < 46) {
        LowerLevel(SkillAnimAlpha[kRising], 15.9375);
        if (n == kArcFrames) AimStrikingArrows(side, arrows);
        for (int i = 0; i < arrows; ++i) RaiseLevel(SkillAnimAlpha[i], 15.9375);
    } else {
        if (n == 46) PlaySoundEffect(89);
        OncePerCallSound hit;
        // The single arrow is tested where it stands and then moves; the
        // arrows of a volley move first.
        for (int i = 0; i < arrows; ++i) {
            if (arrows == 1) StrikeTest(side, i, hit);
            MoveSprite(i);
            if (arrows > 1) StrikeTest(side, i, hit);
        }
    }
    SkillAnimFrame = n + 1;
}

template <int Arrows>
void SetUpArrows(int32_t side) {
    SetUpArrowCourse(side, Arrows);
}

template <int Arrows>
void FlyArrows(int32_t side) {
    FlyArrowCourse(side, Arrows);
}

}  // namespace

int32_t DarkArrowImages[2];

// The point size x 32 in front of the actor (behind it for `behind`), at
// height `y`.
Vec2 BesideActor(int32_t side, float y, bool behind) {
    const Battler& actor = AnimActor(side);
    const double sign = behind ? -AnimDirection(side) : AnimDirection(side);
    return Vec2{float(double(DollCentre(actor).x) + sign * double(DollSize(actor)) * 32.0), y};
}

void ArcStep(Vec2& pos, float& arc, Vec2 vel) {
    pos.x += vel.x;
    pos.y += vel.y;
    pos.y = float(double(pos.y) + std::sin(double(arc)) * 10.0);
    arc = float(double(arc) + -PI / 60.0);
}

int ArrowCourseStep(int32_t side, int arrows) {
    if (arrows == 1) return ChargedStep(side, SetUpArrows<1>, FlyArrows<1>);
    return ChargedStep(side, SetUpArrows<3>, FlyArrows<3>);
}

void DrawArrowCourse(int32_t side, int arrows) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Upright, kBlendSubtract, Sheets().mgc6[9]);
    DrawSpriteLayer(kRising, kRising, kBlendSubtract, DarkArrowImages[1], true, side == 1 ? 1 : 0);
    DrawSpriteLayer(0, arrows - 1, kBlendSubtract, DarkArrowImages[0]);
    EndAnimDraw();
}

namespace {

constexpr int32_t kShotFrames = 90;

constexpr int kStar = 0;

constexpr int kTwinShots = 2;

}  // namespace

void SetUpFlashStar(int32_t side) {
    const Battler& actor = AnimActor(side);
    const double sigma = AnimDirection(side), size = DollSize(actor);
    const Vec2 a = DollCentre(actor);
    SkillAnimPos[kStar] = Vec2{float(double(a.x) + 16.0 * size * sigma), float(double(a.y) - 16.0 * size)};
    SkillAnimScale[kStar] = 4.0f;
    SkillAnimAlpha[kStar] = 0.0f;
    SkillAnimParamB[kStar] = SkillAnimParamC[kStar] = 0.0f;  // timer, cell
    SkillAnimParamD[kStar] = SkillAnimParamE[kStar] = 0.0f;  // sounded, reversed
    SkillAnimParamF[kStar] = 1.0f;                           // cell step
}

// The darkening to 64, then the star: cells 0, 1, 2 and back to 1 six calls
// each (the first five), gone as it reaches cell 0 again; then the aura grows
// to 32 x size.
void FlashStarPhase(int32_t side) {
    float& dark = SkillAnimAlpha[kScreenTintSlot];
    if (dark < 64.0f) {
        dark += 2.0;
        return;
    }
    dark = 64.0f;
    if (SkillAnimParamD[kStar] == 0.0f) {
        PlaySoundEffect(10);
        SkillAnimAlpha[kStar] = 255.0f;
        SkillAnimParamD[kStar] = 1.0f;
    }
    float& cell = SkillAnimParamC[kStar];
    SkillAnimParamB[kStar] += 1.0;
    if (SkillAnimParamB[kStar] >= 6.0f) {
        SkillAnimParamB[kStar] = 0.0f;
        cell += double(SkillAnimParamF[kStar]);
        if (cell >= 2.0f) {
            SkillAnimParamF[kStar] = -SkillAnimParamF[kStar];
            SkillAnimParamE[kStar] = 1.0f;
        }
        if (cell < 0.0f) cell = 0.0f;
    }
    if (cell != 0.0f || SkillAnimParamE[kStar] != 1.0f) return;
    SkillAnimAlpha[kStar] = 0.0f;
    OpenAuraFrame(DollSize(AnimActor(side)));
}

void DrawFlashStar() {
    if (SkillAnimParamC[kStar] <= 2.0f)
        DrawSlotSprite(kStar, kBlendAlpha, Sheets().kiran[int(SkillAnimParamC[kStar])],
                       double(SkillAnimScale[kStar]), 0.0);
}

// --- The projectile of 651, 652, 653 and 660 (and 666-668) ------------------------------------
// It waits in front of the actor at the target's height for its start frame,
// then flies at 46 a frame toward the target, turned a quarter, at scale 4.
void SetUpLaunchedProjectile(int32_t side, float startFrame, int slot) {
    const double sigma = AnimDirection(side);
    SkillAnimPos[slot] = ActorFrontAtTarget(side);
    SkillAnimVel[slot] = Vec2{float(46.0 * sigma), 0.0f};
    SkillAnimAngle[slot] = float(sigma * (PI * 0.5));
    SkillAnimScale[slot] = 4.0f;
    SkillAnimAlpha[slot] = 0.0f;
    SkillAnimParamB[slot] = startFrame;
    SkillAnimParamC[slot] = SkillAnimParamD[slot] = 0.0f;  // struck, started
    SkillAnimParamF[slot] = SkillAnimParamE[slot] = 0.0f;  // cell timer, cell
}

// Strike and fade: the first strike sounds, sets the target's hit pose and
// stops the projectile; a struck one loses 16 of level a call, and once its
// level is out the phase ends at its next call.
static void StrikeAndFade(int32_t side, int slot) {
    Battler& target = AnimTarget(side);
    if (HitTestDollImage(target, SkillAnimPos[slot].x, SkillAnimPos[slot].y, 0.0) && SkillAnimParamC[slot] == 0.0f) {
        SkillAnimParamC[slot] = 1.0f;
        PlaySoundEffect(SoundHit);
        SetDollPose(target, PoseHit);
    }
    if (SkillAnimParamC[slot] == 1.0f) LowerLevel(SkillAnimAlpha[slot], 16.0);
    if (SkillAnimAlpha[slot] == 0.0f) EndPhaseEarly(kPhaseOver);
}

// The projectile's phase (at most 90 frames): the aura turning, the projectile
// moving, starting with its sound and (`cells`) cycling cells 0-2 four calls
// each, then striking and fading. `countedFirst`: the frame tested against the
// bounds is the counter after its raise (651, 652), else before it (653).
// `zeroCounter`: the counter goes back to 0 as the phase ends.
void LaunchedProjectilePhase(int32_t side, bool cells, bool countedFirst, uint8_t launchSound, int slot,
                        bool zeroCounter) {
    const int32_t before = SkillAnimFrame;
    const int32_t f = countedFirst ? before + 1 : before;
    if (f >= kShotFrames) {
        if (zeroCounter) SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    TurnChargeAura();
    if (f >= int32_t(SkillAnimParamB[slot])) {
        if (SkillAnimParamC[slot] == 0.0f) MoveSprite(slot);
        if (SkillAnimParamD[slot] == 0.0f) {
            SkillAnimParamD[slot] = 1.0f;
            SkillAnimAlpha[slot] = 255.0f;
            PlaySoundEffect(launchSound);
        }
        if (cells) CycleCells(SkillAnimParamF[slot], SkillAnimParamE[slot], 0, 3);
    }
    SkillAnimFrame = before + 1;
    StrikeAndFade(side, slot);
}

// Added at its level, mirrored on side 1.
void DrawLaunchedProjectile(int32_t side, int image, int slot) {
    DrawSlotSprite(slot, kBlendAdd, image, double(SkillAnimScale[slot]), double(SkillAnimAngle[slot]),
                   side == 1 ? 1 : 0);
}

// --- The two shots of 654 (and 673) ------------------------------------------------------------
void SetUpTwinShots(int32_t side) {
    const Battler& actor = AnimActor(side);
    const double sigma = AnimDirection(side);
    const double x = double(DollCentre(actor).x) + 32.0 * double(DollSize(actor)) * sigma;
    const double y = DollCentre(AnimTarget(side)).y;
    for (int k = 0; k < kTwinShots; ++k) {
        SkillAnimPos[k] = Vec2{float(x), float(y + 64.0 * k - 32.0)};
        SkillAnimVel[k] = Vec2{float(46.0 * sigma), 0.0f};
        SkillAnimAngle[k] = float(sigma * (PI * 0.5));
        SkillAnimScale[k] = 4.0f;
        SkillAnimAlpha[k] = 0.0f;
        SkillAnimParamB[k] = float(10 * k);              // start frame
        SkillAnimParamC[k] = SkillAnimParamD[k] = 0.0f;  // struck, started
    }
}

// The strike of the first shot starts the second at once.
void TwinShotsPhase(int32_t side, int32_t length) {
    OncePerCallSound launch, strike;
    ShotCourseFrame(
        side, kTwinShots, length,
        [&](int k, bool moving) { MoveOrLaunchShot(k, moving, launch, 89); },
        [&](int k) {
            if (k == 0) SkillAnimParamB[1] = 1.0f;
            strike.Play(SoundHit);
        });
}

namespace {

// The point in front of the actor at the target's height from which the
// volleys of 701 and 705 leave.
Vec2 ThrowPoint(int32_t side) {
    const Battler& actor = AnimActor(side);
    const Vec2 a = DollCentre(actor), t = DollCentre(AnimTarget(side));
    return Vec2{float(double(a.x) + AnimDirection(side) * 32.0 * double(DollSize(actor))), t.y};
}

constexpr int kStars = 4;

void SetUpStarVolley(int32_t side) {
    const double rows[kStars] = {0.0, 0.0, 16.0, -16.0};
    SetUpThrows(side, kStars, rows, 16.0, 0.0f, 6);
}

// The stars spin 10 degrees a frame when `spinning`; the launch sound is
// star 0's alone (89) or, with `everyLaunch`, every launch's once a call.
void StarVolleyFrame(int32_t side, int32_t f, bool spinning, uint8_t launchSound, bool everyLaunch) {
    const double turn = AnimDirection(side) * double(float(PI / 18.0));
    OncePerCallSound launch, strike;
    FlyAtTarget(
        side, kStars, f,
        [&](int k, bool move) {
            if (move) {
                MoveSprite(k);
                return;
            }
            if (SkillAnimParamD[k] == 0.0f) {
                SkillAnimParamD[k] = 1.0f;
                SkillAnimAlpha[k] = 255.0f;
                if (everyLaunch) launch.Play(launchSound);
                else if (k == 0) PlaySoundEffect(launchSound);
            }
            if (spinning) SkillAnimAngle[k] = float(double(SkillAnimAngle[k]) + turn);
        },
        [&](int k) {
            // The next star leaves at once, in this same call.
            if (k + 1 < kStars && SkillAnimParamD[k + 1] == 0.0f) SkillAnimParamB[k + 1] = float(f);
            strike.Play(68);
        });
    SkillAnimFrame = f + 1;
    bool allOut = true;
    for (int k = 0; k < kStars; ++k) allOut = allOut && SkillAnimAlpha[k] == 0.0f;
    if (allOut) EndPhaseEarly(255);
}

}  // namespace

// Projectiles 0..count-1 at the throw point, shifted down by rows[i], flying
// toward the target at `speed`, launched `launchStep` frames apart; the charge
// aura at the throw point.
void SetUpThrows(int32_t side, int count, const double* rows, double speed, float angle, int launchStep) {
    const Vec2 p = ThrowPoint(side);
    const double sign = AnimDirection(side);
    for (int i = 0; i < count; ++i) {
        SkillAnimPos[i] = Vec2{p.x, float(double(p.y) + rows[i])};
        SkillAnimVel[i] = Vec2{float(sign * speed), 0.0f};
        SkillAnimAngle[i] = angle;
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamB[i] = float(launchStep * i);
        SkillAnimParamC[i] = 0.0f;
        SkillAnimParamD[i] = 0.0f;
    }
    StartChargeAura(p);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

int StarVolleyStep(int32_t side, bool spinning, uint8_t launchSound, bool soundEveryLaunch) {
    return ThrowStep(side, SetUpStarVolley, [=](int32_t f) { StarVolleyFrame(side, f, spinning, launchSound, soundEveryLaunch); });
}

void DrawStarVolley(int bigImage, int smallImage) {
    BeginAnimDraw();
    DrawUprightAura(SkillEffectSheets.mgc6[13]);
    DrawSlotSprite(0, kBlendAdd, bigImage, SkillAnimScale[0], SkillAnimAngle[0]);
    DrawSpriteLayer(1, 3, kBlendAdd, smallImage);
    EndAnimDraw();
}

namespace {

// Sprite i's move on frame f; answers whether the point four moves behind it
// is still on the screen.
bool BounceSprite(int32_t side, int i, int32_t f, const BounceCourse& course, OncePerCallSound& tone,
                  OncePerCallSound& strike) {
    Battler& actor = AnimActor(side);
    Battler& target = AnimTarget(side);
    Vec2& pos = SkillAnimPos[i];
    Vec2& vel = SkillAnimVel[i];
    if (double(f) >= double(SkillAnimParamB[i])) {
        if (f == int32_t(SkillAnimParamB[i])) {
            SkillAnimAlpha[i] = 255.0f;
            tone.Play(uint8_t(course.launch + course.launchStep * i));
        }
        MoveSprite(i);
        vel.y += 1.0;
        SkillAnimAngle[i] = course.tilt(pos.x);
    }
    if (double(pos.y) > kGroundLine) {
        // A fresh upward speed at every touch; re-aimed at the target until
        // its first contact.
        const Vec2 t = DollCentre(target);
        pos.y = float(kGroundLine);
        if (SkillAnimParamC[i] == 0.0f) vel.x = float((double(t.x) - double(pos.x)) / 28.0);
        vel.y = float((double(t.y) - kGroundLine) / 28.0 - 14.0);
    }
    float& contacts = SkillAnimParamC[i];
    const auto reverse = [&vel] { vel = Vec2{-vel.x, -vel.y}; };
    if (HitsTarget(side, i) && contacts == 0.0f) {
        contacts = 1.0f;
        reverse();
        strike.Play(68);
        SetDollPose(target, PoseHit);
    }
    if (HitTestDollImage(actor, pos.x, pos.y, 0.0) && contacts == 1.0f) {
        contacts = 2.0f;
        reverse();
        tone.Play(uint8_t(course.rebound + course.reboundStep * i));
        SetDollPose(target, PoseHit);
    }
    if (HitsTarget(side, i) && contacts == 2.0f) {
        contacts = 3.0f;
        strike.Play(68);
        SetDollPose(target, PoseHit);
    }
    const double x = double(pos.x) - 4.0 * double(vel.x);
    const double y = double(pos.y) - 4.0 * double(vel.y);
    if (course.floatTrail) return RectContainsPoint(IntRect{0, 0, 960, 720}, Vec2{float(x), float(y)}) != 0;
    return x >= 0.0 && x < 960.0 && y >= 0.0 && y < 720.0;
}

}  // namespace

void MoveTrailUp(int slot, int trail) {
    SkillAnimPos[trail + 2] = SkillAnimPos[trail + 1];
    SkillAnimPos[trail + 1] = SkillAnimPos[trail];
    SkillAnimPos[trail] = SkillAnimPos[slot];
}

void SetUpDashStreaks(int32_t side, int count, float x, float y) {
    const float speed = float(32.0 * AnimDirection(side));
    for (int i = 0; i < count; ++i) {
        SkillAnimPos[i] = Vec2{x, float(double(y) - 32.0 + 32.0 * i)};
        SkillAnimVel[i] = Vec2{speed, 0.0f};
        SkillAnimParamB[i] = float(10 * i + 1);
        SkillAnimParamC[i] = 0.0f;
        SkillAnimAngle[i] = 0.0f;
        SkillAnimScale[i] = 0.0f;
        SkillAnimAlpha[i] = 255.0f;
    }
}

void DashStreaksFrame(int32_t side, int count, int32_t f) {
    for (int i = 0; i < count; ++i) {
        if (f < int32_t(SkillAnimParamB[i])) continue;
        if (SkillAnimParamC[i] == 0.0f) {
            PlaySoundEffect(82);
            SkillAnimParamC[i] = 1.0f;
            SkillAnimAlpha[i] = 255.0f;
        }
        MoveSprite(i);
        float& length = SkillAnimScale[i];
        length = float(double(length) + 0.2);
        if (length > 2.0f) length = 2.0f;
        if (HitsTarget(side, i) && SkillAnimParamC[i] == 1.0f) {
            PlaySoundEffect(SoundHit);
            SetDollPose(AnimTarget(side), PoseHit);
            SkillAnimParamC[i] = 2.0f;
        }
    }
}

void MoveOrLaunchShot(int slot, bool moving, OncePerCallSound& launch, uint8_t sound) {
    if (moving) MoveSprite(slot);
    else if (SkillAnimParamD[slot] == 0.0f) {
        SkillAnimParamD[slot] = 1.0f;
        SkillAnimAlpha[slot] = 255.0f;
        launch.Play(sound);
    }
}

void SetUpShotColumn(int count, Vec2 from, double direction, float speed, float size) {
    for (int i = 0; i < count; ++i) {
        PolarToVector(SkillAnimVel[i], float(direction), speed);
        SkillAnimPos[i] = Vec2{from.x, float(double(from.y) - 16.0 * double(size) + 16.0 * double(size) * double(i))};
        SkillAnimScale[i] = 2.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamB[i] = 1.0f;
        SkillAnimParamC[i] = 0.0f;
    }
}

void SetUpBounceCourse(int32_t side, int count) {
    const Vec2 p = UprightAuraPlace(side), t = DollCentre(AnimTarget(side));
    for (int i = 0; i < count; ++i) {
        SkillAnimPos[i] = p;
        SkillAnimVel[i] = Vec2{float((double(t.x) - double(p.x)) * 0.5 / 28.0),
                               float((kGroundLine - double(p.y)) / 28.0 - 14.0)};
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamB[i] = float(8 * i + 1);
        SkillAnimParamC[i] = 0.0f;
    }
    StartChargeAura(p);
    // The charge counts its 16 frames from 0: a count left by an earlier
    // animation would never meet the 16th.
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void BounceCourseFrame(int32_t side, int count, const BounceCourse& course) {
    const int32_t f = ++SkillAnimFrame;
    if (f >= 280) {
        SkillAnimPhase = 3;
        CloseAuraClearing(side, count);
        return;
    }
    TurnChargeAura();
    OncePerCallSound tone, strike;
    bool onScreen = false;
    for (int i = 0; i < count; ++i) onScreen = BounceSprite(side, i, f, course, tone, strike) || onScreen;
    if (!onScreen) EndPhaseEarly(1024);
}
