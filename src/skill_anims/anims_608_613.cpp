#include "skill_anims/anims_608_613.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/constants.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/bubbles_flames.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/shot_courses.h"

namespace {

const float kQuarterTurn = float(PI / 2.0);

void ZeroLevels(int count) {
    for (int i = 0; i < count; ++i) SkillAnimAlpha[i] = 0.0f;
}
void LowerLevels(int count, double step) {
    for (int i = 0; i < count; ++i) LowerLevel(SkillAnimAlpha[i], step);
}
// The point in front of the actor, toward the target, where the flames and
// beams of 610, 611 and 613 set off (the charge aura's place too).
Vec2 InFrontOfActor(int32_t side) { return UprightAuraPlace(side); }

// --- 608 -------------------------------------------------------------------------------
// Flames 0-4 (ParamB start frame, ParamC own counter, ParamD cell); the eight
// sparks of flame c in slots 5 + 8c .. 12 + 8c. The aura only times the
// phases; the draw-front darkens.
constexpr int kPentagon = 5;
constexpr int kSparks = 8;
int Spark(int flame, int j) { return kPentagon + kSparks * flame + j; }

void SetUp608(int32_t side) {
    const Battler& target = AnimTarget(side);
    const Vec2 t = DollCentre(target);
    const double r = 32.0 * double(DollSize(target));
    for (int c = 0; c < kPentagon; ++c) {
        SkillAnimScale[c] = 4.0f;
        SkillAnimAlpha[c] = 0.0f;
        const double a = double(72 * c - 90) * PI / 180.0;
        SkillAnimPos[c] = Vec2{float(double(t.x) + std::cos(a) * r), float(double(t.y) + std::sin(a) * r)};
        SkillAnimParamB[c] = float(4 * c + 1);
        SkillAnimParamC[c] = SkillAnimParamD[c] = 0.0f;
        for (int j = 0; j < kSparks; ++j) {
            const int s = Spark(c, j);
            const double b = double(45 * j) * PI / 180.0;
            SkillAnimAlpha[s] = 0.0f;
            SkillAnimScale[s] = 3.0f;
            SkillAnimPos[s] = SkillAnimPos[c];
            SkillAnimVel[s] = Vec2{float(8.0 * std::cos(b)), float(8.0 * std::sin(b))};
        }
    }
    StartChargeAura(InFrontOfActor(side));
    SkillAnimAlpha[kScreenTintSlot] = 0.0f;
    // The charge that follows in this call is its first: it counts from 0.
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void Charge608(int32_t side) {
    const float size = DollSize(AnimActor(side));
    if (ChargeAuraFrame(side, size, 3.0, 32.0)) SkillAnimScale[kAuraSlot] = float(32.0 * double(size));
    SkillAnimAlpha[kScreenTintSlot] = RaisedLevel(SkillAnimAlpha[kScreenTintSlot], 4.0, 64.0);
}

void Close608(int32_t side) {
    const Battler& actor = AnimActor(side);
    if (SkillAnimFrame == 0) {
        ZeroLevels(kPentagon);
        SetDollPose(AnimActor(side), PoseNormal);
    }
    ++SkillAnimFrame;
    TurnChargeAura();
    const int shrunk = ShrinkChargeAura(DollSize(actor), 3.0);
    LowerLevel(SkillAnimAlpha[kScreenTintSlot], 4.0);
    if (shrunk && SkillAnimAlpha[kScreenTintSlot] <= 0.0f) SkillAnimPhase = kDonePhase;
}

// A flame counts from the call after its start frame; from its 5th count it
// fades in and flickers, on its 64th it bursts: it fades out while its
// sparks fly at full level, and the sparks fade once it is gone.
void Burn608(int32_t side) {
    const int32_t g = ++SkillAnimFrame;
    if (g >= 120) {
        SkillAnimPhase = 3;
        SkillAnimFrame = 0;
        Close608(side);
        return;
    }
    if (g == 1) PlaySoundEffect(99);
    for (int c = 0; c < kPentagon; ++c) {
        if (double(g) > double(SkillAnimParamB[c])) SkillAnimParamC[c] += 1.0;
        const float count = SkillAnimParamC[c];
        if (count >= 5.0f && count < 64.0f) {
            SkillAnimAngle[c] = float(double(GetRandom(360)) * PI / 180.0);
            SkillAnimParamD[c] = float((int(count) / 2) % 3);
            RaiseLevel(SkillAnimAlpha[c], 16.0);
        } else if (count >= 64.0f) {
            SkillAnimAngle[c] = float(double(GetRandom(360)) * PI / 180.0);
            if (SkillAnimAlpha[c] == 255.0f) {
                SetDollPose(AnimTarget(side), PoseHit);
                PlaySoundEffect(100);
            }
            LowerLevel(SkillAnimAlpha[c], 32.0);
            for (int j = 0; j < kSparks; ++j) {
                const int s = Spark(c, j);
                MoveSprite(s);
                if (SkillAnimAlpha[c] > 0.0f) SkillAnimAlpha[s] = 255.0f;
                else LowerLevel(SkillAnimAlpha[s], 8.0);
            }
        }
    }
}

// --- 609 -------------------------------------------------------------------------------
// Flames 0-15: ParamB start frame, ParamC struck, ParamD and ParamF the cells.
constexpr int kCrossing = 16;

void SetUp609(int32_t side) {
    const Battler& target = AnimTarget(side);
    const double sign = AnimDirection(side);
    const double ax = DollCentre(AnimActor(side)).x;
    for (int i = 0; i < kCrossing; ++i) {
        const double ty = DollCentre(target).y;
        SkillAnimPos[i] = Vec2{float(ax - 160.0 * sign),
                               float(ty + double(DollSize(target)) * 4.0 * double(GetRandom(20) - 10))};
        SkillAnimScale[i] = 4.0f;
        SkillAnimAngle[i] = float(-double(kQuarterTurn) * sign);
        SkillAnimVel[i] = Vec2{float(32.0 * sign), 0.0f};
        SkillAnimParamB[i] = float(4 * i);
        SkillAnimParamC[i] = SkillAnimParamD[i] = SkillAnimParamF[i] = SkillAnimAlpha[i] = 0.0f;
    }
    SkillAnimAlpha[kScreenTintSlot] = 0.0f;
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void Darken609(int32_t side) {
    if (SkillAnimFrame >= 16) {
        SetDollPose(AnimActor(side), PoseActing);
        PlaySoundEffect(156);
        SkillAnimFrame = 0;
        SkillAnimPhase = 2;
        return;
    }
    SkillAnimAlpha[kScreenTintSlot] = RaisedLevel(SkillAnimAlpha[kScreenTintSlot], 4.0, 64.0);
    ++SkillAnimFrame;
}

void Shoot609(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f >= 120) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    OncePerCallSound hit;
    for (int i = 0; i < kCrossing; ++i) {
        const int32_t start = int32_t(SkillAnimParamB[i]);
        if (f < start) continue;
        if (f == start) SkillAnimAlpha[i] = 255.0f;
        MoveSprite(i);
        FlickerFlameSlot(i);
        if (HitsTarget(side, i) && SkillAnimParamC[i] == 0.0f) {
            SkillAnimParamC[i] = 1.0f;
            hit.Play(SoundHit);
            SetDollPose(AnimTarget(side), PoseHit);
        }
    }
    SkillAnimFrame = f + 1;
}

void Lighten609(int32_t side) {
    float& darkness = SkillAnimAlpha[kScreenTintSlot];
    darkness -= 4.0;
    if (darkness > 0.0f) return;
    darkness = 0.0f;
    ZeroLevels(kCrossing);
    SetDollPose(AnimActor(side), PoseNormal);
    SkillAnimPhase = kDonePhase;
}

// --- 610 -------------------------------------------------------------------------------
// Flames 0-7: ParamA wave phase, ParamB start frame, ParamC struck, ParamD
// and ParamF the cells, ParamE travel time.
constexpr int kWavy = 8;

void SetUp610(int32_t side) {
    const Vec2 t = DollCentre(AnimTarget(side));
    for (int i = 0; i < kWavy; ++i) {
        SkillAnimPos[i] = InFrontOfActor(side);
        SkillAnimParamE[i] = 60.0f;
        const Vec2 p = SkillAnimPos[i];
        PolarToVector(SkillAnimVel[i], float(AngleTo(p, t)), float(DistanceTo(p, t) / 60.0));
        SkillAnimParamA[i] = -kQuarterTurn;
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamB[i] = float(5 * i + 1);
        SkillAnimParamC[i] = SkillAnimParamD[i] = SkillAnimParamF[i] = 0.0f;
    }
    StartChargeAura(InFrontOfActor(side));
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void Close610(int32_t side) {
    LowerLevels(kWavy, 15.9375);
    if (CloseAuraFrame(side, 3.0)) {
        ZeroLevels(kWavy);
        SkillAnimPhase = kDonePhase;
    }
}

// Each flame swings 16 x sin of its wave phase up and down as it flies; it
// vanishes where it strikes and flies on unseen.
void Wave610(int32_t side) {
    const int32_t g = ++SkillAnimFrame;
    if (g >= 80) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        Close610(side);
        return;
    }
    TurnChargeAura();
    OncePerCallSound launch, hit;
    for (int i = 0; i < kWavy; ++i) {
        const int32_t start = int32_t(SkillAnimParamB[i]);
        if (g >= start) {
            MoveSprite(i);
            SkillAnimPos[i].y = float(double(SkillAnimPos[i].y) + 16.0 * std::sin(double(SkillAnimParamA[i])));
            SkillAnimParamA[i] = float(double(SkillAnimParamA[i]) - PI / (double(SkillAnimParamE[i]) * 0.25));
            if (g == start) {
                SkillAnimAlpha[i] = 255.0f;
                launch.Play(75);
            }
        }
        if (HitsTarget(side, i) && SkillAnimParamC[i] == 0.0f) {
            SkillAnimAlpha[i] = 0.0f;
            SkillAnimParamC[i] = 1.0f;
            hit.Play(SoundHit);
            SetDollPose(AnimTarget(side), PoseHit);
        }
        if (SkillAnimAlpha[i] > 0.0f) FlickerFlameSlot(i);
    }
}

// --- 611 -------------------------------------------------------------------------------
// Beams 0-2 (ParamB start frame, ParamC struck); slot 100 the claw mark
// (ParamB shown, ParamC its frame timer, ParamD its cell).
constexpr int kBeams = 3;
constexpr int kClaw = 100;

void SetUp611(int32_t side) {
    const double sign = AnimDirection(side);
    const Vec2 p = InFrontOfActor(side);
    const double a = AngleTo(p, DollCentre(AnimTarget(side)));
    SetUpShotColumn(kBeams, p, a, 48.0f, DollSize(AnimActor(side)));
    for (int i = 0; i < kBeams; ++i) SkillAnimAngle[i] = float(a);
    const Battler& target = AnimTarget(side);
    SkillAnimPos[kClaw] = DollCentre(target);
    SkillAnimScale[kClaw] = DollSize(target);
    SkillAnimAlpha[kClaw] = 0.0f;
    SkillAnimAngle[kClaw] = float(double(SkillAnimAngle[0]) - PI / 2.0 - sign * PI / 4.0);
    SkillAnimParamB[kClaw] = SkillAnimParamC[kClaw] = SkillAnimParamD[kClaw] = 0.0f;
    StartChargeAura(InFrontOfActor(side));
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// Beams fly on after they strike; every first strike shows the claw mark at
// full level again, whose cells run 0, 1, 2 from the first strike on.
void Fire611(int32_t side) {
    const bool flying = PiercingShotsFrame(side, kBeams, 107, 141, [](int) {}, [](int) {
        SkillAnimParamB[kClaw] = 1.0f;
        SkillAnimAlpha[kClaw] = 255.0f;
    });
    if (!flying) return;
    if (SkillAnimParamB[kClaw] == 1.0f) {
        if (SkillAnimParamD[kClaw] < 2.0f) SkillAnimParamC[kClaw] += 1.0;
        if (SkillAnimParamC[kClaw] >= 4.0f) {
            SkillAnimParamC[kClaw] = 0.0f;
            SkillAnimParamD[kClaw] += 1.0;
        }
    }
}

void Close611(int32_t side) {
    if (CloseAuraClearing(side, kBeams)) SkillAnimAlpha[kClaw] = 0.0f;
}

// --- 612 -------------------------------------------------------------------------------
// Flames 0-3: ParamA direction, ParamB distance from the target, SkillAnimGoal
// the actor's centre, ParamD and ParamF the cells.
constexpr int kDiagonals = 4;

void SetUp612(int32_t side) {
    const double sign = AnimDirection(side);
    const double first = side == 1 ? -3.0 * PI / 4.0 : -PI / 4.0;
    for (int i = 0; i < kDiagonals; ++i) {
        SkillAnimParamB[i] = 0.0f;
        SkillAnimParamA[i] = float(first + sign * double(i) * PI / 2.0);
        SkillAnimPos[i] = DollCentre(AnimTarget(side));
        SkillAnimGoal[i] = DollCentre(AnimActor(side));
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = SkillAnimParamD[i] = SkillAnimParamF[i] = 0.0f;
    }
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// The flames move out 4 pixels a frame; on the 60th they turn toward the
// actor's centre at full level, to arrive there 30 frames later.
void Spread612(int32_t side) {
    if (SkillAnimFrame++ == 0) {
        SetDollPose(AnimActor(side), PoseActing);
        PlaySoundEffect(99);
        SetDollPose(AnimTarget(side), PoseHit);
    }
    const Vec2 t = DollCentre(AnimTarget(side));
    for (int i = 0; i < kDiagonals; ++i) {
        FlickerFlameSlot(i);
        RaiseLevel(SkillAnimAlpha[i], 4.0);
        SkillAnimParamB[i] = RaisedLevel(SkillAnimParamB[i], 4.0, 256.0);
        PolarToVector(SkillAnimVel[i], SkillAnimParamA[i], SkillAnimParamB[i]);
        SkillAnimPos[i] = Vec2{t.x + SkillAnimVel[i].x, t.y + SkillAnimVel[i].y};
    }
    if (SkillAnimFrame < 60) return;
    PlaySoundEffect(71);
    for (int i = 0; i < kDiagonals; ++i) {
        SkillAnimAlpha[i] = 255.0f;
        SkillAnimParamA[i] = float(AngleTo(SkillAnimPos[i], SkillAnimGoal[i]));
        PolarToVector(SkillAnimVel[i], SkillAnimParamA[i], float(DistanceTo(SkillAnimPos[i], SkillAnimGoal[i]) / 30.0));
    }
    SkillAnimPhase = 2;
    SkillAnimFrame = 0;
}

void Return612(int32_t) {
    if (SkillAnimFrame >= 30) {
        SkillAnimPhase = 3;
        SkillAnimFrame = 0;
        return;
    }
    for (int i = 0; i < kDiagonals; ++i) {
        if (SkillAnimAlpha[i] <= 0.0f) continue;
        MoveSprite(i);
        FlickerFlameSlot(i);
    }
    ++SkillAnimFrame;
}

void Fade612(int32_t side) {
    if (SkillAnimFrame >= 30) {
        SetDollPose(AnimActor(side), PoseNormal);
        ZeroLevels(kDiagonals);
        SkillAnimPhase = kDonePhase;
        return;
    }
    LowerLevels(kDiagonals, 8.5);
    ++SkillAnimFrame;
}

// --- 613 -------------------------------------------------------------------------------
// Flames 0-7: ParamA orbit angle, ParamB start frame, ParamC touched the
// target, ParamD and ParamF the cells, ParamE the frames before circling.
constexpr int kCircling = 8;

void SetUp613(int32_t side) {
    const Vec2 p = InFrontOfActor(side);
    SetUpCirclingFlames(0, p, AngleTo(p, DollCentre(AnimTarget(side))), DistanceTo(p, DollCentre(AnimActor(side))));
    // The charge radius only times the charge and the closing; nothing draws it.
    SkillAnimScale[kAuraSlot] = 0.0f;
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// On its start frame a flame shows near the actor's centre; from the next it
// runs round the circle of the target's size x 32 about the actor's centre,
// from its lowest point, a fortieth of a turn a frame (counter-clockwise on
// the screen for side 0).
void Circle613(int32_t side) {
    const int32_t g = ++SkillAnimFrame;
    if (g >= 120) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    CircleFlamesFrame(side, 0, g, AnimActor(side), 75, PI);
}

void Close613(int32_t side) {
    const Battler& actor = AnimActor(side);
    LowerLevels(kCircling, 15.9375);
    const int shrunk = ShrinkChargeAura(DollSize(actor), 3.0);
    SetDollPose(AnimActor(side), PoseNormal);
    if (!shrunk) return;
    SkillAnimPhase = kDonePhase;
    ZeroLevels(kCircling);
}

// The flames of 609, 610, 612 and 613: cell `first` + ParamF of hinotama.png,
// added at their levels.
void DrawFlames(int count, int first, bool useAngle, int flip) {
    const SkillEffectSheetsRecord& s = SkillEffectSheets;
    for (int i = 0; i < count; ++i)
        DrawSlotSprite(i, kBlendAdd, s.hinotama[first + int(SkillAnimParamF[i])], double(SkillAnimScale[i]),
                       useAngle ? double(SkillAnimAngle[i]) : 0.0, flip);
}

}  // namespace

// ================================ Skill 608 ===============================================

int SkillAnimStep608(int32_t side) { return ThreePhaseStep(side, SetUp608, Charge608, Burn608, Close608, true); }

// The darkening is drawn in front of the dolls, so it darkens them too. Each
// flame stands on its foot (16, 32) and turns its back every 8 counts.
void SkillAnimDrawFront608(int32_t) {
    const SkillEffectSheetsRecord& s = SkillEffectSheets;
    BeginAnimDraw();
    DrawTintLayer(255, 255, 255, kBlendSubtract);
    for (int c = 0; c < kPentagon; ++c) {
        if (SkillAnimAlpha[c] > 0.0f) {
            SetBlendMode(kBlendAdd, LevelOf(SkillAnimAlpha[c]));
            if (SkillAnimScale[c] > 0.0f) {
                const int flip = (int(SkillAnimParamC[c]) / 8) % 2 == 1 ? 1 : 0;
                DrawImageRotated2F(SkillAnimPos[c].x, SkillAnimPos[c].y, 16.0f, 32.0f, double(SkillAnimScale[c]), 0.0,
                                   s.hinotama[12 + int(SkillAnimParamD[c])], 1, flip);
            }
        }
        for (int j = 0; j < kSparks; ++j)
            DrawSlotSprite(Spark(c, j), kBlendAdd, s.tyuudama[10], 3.0, double(SkillAnimAngle[c]));
    }
    EndAnimDraw();
}

// ================================ Skill 609 ===============================================

int SkillAnimStep609(int32_t side) { return ThreePhaseStep(side, SetUp609, Darken609, Shoot609, Lighten609); }

void SkillAnimDrawFront609(int32_t side) {
    BeginAnimDraw();
    DrawFlames(kCrossing, 3, true, side == 1 ? 1 : 0);
    EndAnimDraw();
}

// ================================ Skill 610 ===============================================

int SkillAnimStep610(int32_t side) { return ChargedShotStep(side, SetUp610, Wave610, Close610, true); }

void SkillAnimDrawFront610(int32_t) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Upright, kBlendAdd, SkillEffectSheets.mgc6[10]);
    DrawFlames(kWavy, 3, false, 0);
    EndAnimDraw();
}

// ================================ Skill 611 ===============================================

int SkillAnimStep611(int32_t side) { return ChargedShotStep(side, SetUp611, Fire611, Close611); }

void SkillAnimDrawFront611(int32_t side) {
    const SkillEffectSheetsRecord& s = SkillEffectSheets;
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Upright, kBlendAdd, s.mgc6[10]);
    DrawSpriteLayer(0, kBeams - 1, kBlendAdd, s.laser[10]);
    DrawSlotSprite(kClaw, kBlendAlpha, s.kizuato[int(SkillAnimParamD[kClaw])], double(SkillAnimScale[kClaw]),
                   double(SkillAnimAngle[kClaw]), side == 1 ? 1 : 0);
    EndAnimDraw();
}

// ================================ Skill 612 ===============================================

int SkillAnimStep612(int32_t side) { return ThreePhaseStep(side, SetUp612, Spread612, Return612, Fade612); }

void SkillAnimDrawFront612(int32_t) {
    BeginAnimDraw();
    DrawFlames(kDiagonals, 12, false, 0);
    EndAnimDraw();
}

// ================================ Skill 613 ===============================================

int SkillAnimStep613(int32_t side) { return ChargedShotStep(side, SetUp613, Circle613, Close613); }

void SkillAnimDrawFront613(int32_t) {
    BeginAnimDraw();
    SetBlendMode(kBlendAdd, 255);
    DrawFlames(kCircling, 12, false, 0);
    EndAnimDraw();
}
