#include "skill_anims/anims_711_716.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/constants.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/beams.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/orb_ring.h"
#include "skill_anims/kit/throws.h"
#include "skill_anims/kit/shot_courses.h"
#include "skill_anims/own_images.h"

namespace {

// --- 712 -------------------------------------------------------------------------------
// Rays 0-15 (the converging beams); balls 100-115: ParamB start frame, ParamC
// step divisor, ParamD struck.
constexpr int kRays = 16;
constexpr int kBalls = 16;
constexpr int kBall = 100;

void SetUp712(int32_t side) {
    const Battler& target = AnimTarget(side);
    const Vec2 t = DollCentre(target);
    for (int i = 0; i < kRays; ++i) SetUpConvergingBeam(i, i, t, true);
    const double size = DollSize(target);
    for (int g = 0; g < kBalls; ++g) {
        const int b = kBall + g;
        const double dx = double(GetRandom(32) - 16) * size;
        const double dy = double(GetRandom(32) - 16) * size;
        SkillAnimPos[b] = Vec2{float(double(t.x) + dx), float(double(t.y) + dy)};
        SkillAnimAlpha[b] = SkillAnimScale[b] = 0.0f;
        SkillAnimParamB[b] = float(5 * g);
        SkillAnimParamC[b] = 8.0f;
        SkillAnimParamD[b] = 0.0f;
    }
    SkillAnimAlpha[kScreenTintSlot] = 0.0f;
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// 60 frames: ray i shoots in from frame 2i + 1 and is drawn in over the next
// ten; the darkening rises by 4 to 64.
void Rays712(int32_t side) {
    const int32_t n = ++SkillAnimFrame;
    if (n == 1) PlaySoundEffect(41);
    ConvergingBeamsFrame(0, kRays, n, double(0.2f));
    SkillAnimAlpha[kScreenTintSlot] = RaisedLevel(SkillAnimAlpha[kScreenTintSlot], 4.0, 64.0);
    if (n < 60) return;
    SetDollPose(AnimActor(side), PoseActing);
    SkillAnimPhase = 2;
    SkillAnimFrame = 0;
}

// 180 frames: ball g swells by 1/8 a frame from frame 5g; every ball gathers
// level while it is at most its own size and loses it once past eight times,
// striking the target then.
void Balls712(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f >= 180) {
        SkillAnimPhase = 3;
        SkillAnimFrame = 0;
        return;
    }
    OncePerCallSound swell, strike;
    for (int g = 0; g < kBalls; ++g) {
        const int b = kBall + g;
        const float start = SkillAnimParamB[b];
        if (start == float(f)) swell.Play(110);
        if (start <= float(f)) SkillAnimScale[b] = float(double(SkillAnimScale[b]) + 1.0 / double(SkillAnimParamC[b]));
        const double step = 255.0 / double(SkillAnimParamC[b]);
        if (SkillAnimScale[b] <= 1.0f) RaiseLevel(SkillAnimAlpha[b], step);
        if (SkillAnimScale[b] > 8.0f) {
            LowerLevel(SkillAnimAlpha[b], step);
            if (SkillAnimParamD[b] == 0.0f) {
                SkillAnimParamD[b] = 1.0f;
                strike.Play(SoundHit);
                SetDollPose(AnimTarget(side), PoseHit);
            }
        }
    }
    SkillAnimFrame = f + 1;
}

// 16 calls of the darkening clearing by 4.
void Close712(int32_t side) {
    if (++SkillAnimFrame == 1)
        for (int g = 0; g < kBalls; ++g) SkillAnimAlpha[kBall + g] = 0.0f;
    float& darkness = SkillAnimAlpha[kScreenTintSlot];
    darkness -= 4.0;
    if (darkness > 0.0f) return;
    SkillAnimPhase = kDonePhase;
    SetDollPose(AnimActor(side), PoseNormal);
}

// --- 713 -------------------------------------------------------------------------------
// Beams 0-3: SkillAnimPos the start point, Scale the half width; their far
// points in slots 4-7. Slot 1000: the aura and the mirror (its level in
// SkillAnimAlpha[1000]), turned 45 degrees for good.
constexpr int kSweepers = 4;
constexpr int kFar = 4;
constexpr int kMirror = kAuraSlot;
constexpr int32_t kSweepFrames = 90;

void SetUp713(int32_t side) {
    const Vec2 p = UprightAuraPlace(side);
    const Vec2 t = DollCentre(AnimTarget(side));
    const double aim = AngleTo(p, t);
    for (int i = 0; i < kSweepers; ++i) {
        SkillAnimPos[i] = p;
        const float d = float(aim - 3.0 * PI * 0.03125 + double(i) * PI * 0.0625);
        Vec2 o;
        PolarToVector(o, d, 960.0f);
        SkillAnimPos[kFar + i] = Vec2{float(double(p.x) + double(o.x)), float(double(p.y) + double(o.y))};
        SkillAnimAngle[i] = float(AngleTo(SkillAnimPos[i], SkillAnimPos[kFar + i]));
        SkillAnimScale[i] = 0.0f;
    }
    SkillAnimPos[kMirror] = p;
    SkillAnimScale[kMirror] = 0.0f;
    SkillAnimAlpha[kMirror] = 0.0f;
    SkillAnimParamC[kMirror] = 45.0f;
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// The aura opens over 16 frames; from its 16th the mirror fades in by 8.5
// (frames 15-44).
void Mirror713(int32_t side) {
    Battler& actor = AnimActor(side);
    const float size = DollSize(actor);
    if (SkillAnimFrame++ == 0) SetDollPose(actor, PoseActing);
    GrowChargeAura(size, 3.0, 32.0);
    if (SkillAnimFrame < 16) return;
    if (SkillAnimFrame == 16) PlaySoundEffect(108);
    SkillAnimScale[kMirror] = float(32.0 * double(size));
    float& level = SkillAnimAlpha[kMirror];
    level += 8.5;
    if (level < 255.0f) return;
    level = 255.0f;
    SkillAnimPhase = 2;
    SkillAnimFrame = 0;
}

// The mirror fades out by 8.5; then the aura closes by 3 x size a call.
void Close713(int32_t side) {
    Battler& actor = AnimActor(side);
    if (++SkillAnimFrame == 1) SetDollPose(actor, PoseNormal);
    float& level = SkillAnimAlpha[kMirror];
    level -= 8.5;
    if (level > 0.0f) return;
    level = 0.0f;
    if (ShrinkChargeAura(DollSize(actor), 3.0)) SkillAnimPhase = kDonePhase;
}

// Frames m = 1-89: each far end swings 256 above and below the start's
// height, a quarter period apart (120 frames a period); the beams widen by 4
// to a half width of 20 before frame 60 and narrow by 2 from frame 80.
void Sweep713(int32_t side) {
    const int32_t m = ++SkillAnimFrame;
    if (m >= kSweepFrames) {
        SkillAnimPhase = 3;
        SkillAnimFrame = 0;
        Close713(side);
        return;
    }
    for (int i = 0; i < kSweepers; ++i) {
        const double s = double(float(std::sin(double(90 * i + 3 * m) * PI / 180.0)));
        SkillAnimPos[kFar + i].y = float(double(SkillAnimPos[i].y) + 256.0 * s);
        SkillAnimAngle[i] = float(AngleTo(SkillAnimPos[i], SkillAnimPos[kFar + i]));
    }
    if (m == 1) PlaySoundEffect(82);
    if (m == 10) SetDollPose(AnimTarget(side), PoseHit);
    for (int i = 0; i < kSweepers; ++i) {
        float& half = SkillAnimScale[i];
        if (m < 60) {
            half += 4.0;
            if (half > 20.0f) half = 20.0f;
        } else if (m >= 80) {
            half -= 2.0;
            if (half < 0.0f) half = 0.0f;
        }
    }
}

// --- 714 -------------------------------------------------------------------------------
// Orbs 0-7: Angle the pillar's direction, ParamA orbit angle, Vel (orbit
// radius, angular speed), ParamB colour 1-15, ParamC state, ParamD pillar
// thickness. Slot 100 the ring: Goal its first centre, ParamA the common spin,
// ParamB the hold counter. Slot 1000's size only times the opening and closing.
constexpr int kRingOrbs = 8;
constexpr int kRing = 100;
enum OrbState { Appearing = 0, Sinking = 1, Raising = 2, Holding = 3, Fading = 4 };

void SetUp714(int32_t side) {
    const Battler& target = AnimTarget(side);
    const Vec2 t = DollCentre(target);
    SkillAnimPos[kRing] = Vec2{t.x, float(double(t.y) - 48.0 * double(DollSize(target)))};
    SkillAnimGoal[kRing] = SkillAnimPos[kRing];
    SkillAnimParamA[kRing] = SkillAnimParamB[kRing] = 0.0f;
    for (int i = 0; i < kRingOrbs; ++i) {
        SkillAnimParamB[i] = float(GetRandom(14) + 1);
        SkillAnimParamA[i] = float(double(GetRandom(31)) * 360.0 * PI / 5760.0);
        SkillAnimVel[i].x = float((GetRandom(7) + 8) * 16);
        SkillAnimVel[i].y = float(double(GetRandom(7)) * PI / 256.0);
        SkillAnimScale[i] = 0.0f;
        SkillAnimAlpha[i] = 255.0f;
        SkillAnimParamC[i] = float(Appearing);
        SkillAnimParamD[i] = 0.0f;
    }
    ClearTargetTint(side);
    SkillAnimScale[kAuraSlot] = SkillAnimParamC[kAuraSlot] = 0.0f;
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void Open714(int32_t side) {
    if (SkillAnimFrame++ == 0) SetDollPose(AnimActor(side), PoseActing);
    SkillAnimScale[kAuraSlot] = RaisedLevel(SkillAnimScale[kAuraSlot], 12.0, 128.0);
    TurnChargeAura();
    if (SkillAnimFrame < 16) return;
    SkillAnimPhase = 2;
    SkillAnimFrame = 0;
}

void CloseRadius(int i) { SkillAnimVel[i].x = LoweredLevel(SkillAnimVel[i].x, 4.0); }

// One frame of orb i: it goes round the ring, then on by its state.
void RingOrbFrame(int32_t side, int i, OncePerCallSound& pillarSound) {
    SkillAnimParamA[i] = float(double(SkillAnimParamA[i]) + double(SkillAnimVel[i].y));
    const float a = float(double(SkillAnimParamA[i]) + double(SkillAnimParamA[kRing]));
    SkillAnimAngle[i] = float(double(float(std::sin(double(a)))) * PI * 0.25 - PI * 0.5);
    Vec2 o;
    PolarToVector(o, a, SkillAnimVel[i].x);
    const Vec2 c = SkillAnimPos[kRing];
    SkillAnimPos[i] = Vec2{float(double(c.x) + double(o.x)), float(double(c.y) + 0.25 * double(o.y))};
    float& state = SkillAnimParamC[i];
    switch (int(state)) {
    case Appearing:
        SkillAnimScale[i] = float(double(SkillAnimScale[i]) + double(0.2f));
        if (SkillAnimScale[i] <= 4.0f) break;
        SkillAnimScale[i] = 4.0f;
        state = float(Sinking);
        [[fallthrough]];
    case Sinking: {
        CloseRadius(i);
        float& y = SkillAnimPos[kRing].y;
        y = float(double(y) + (kGroundLine - double(SkillAnimGoal[kRing].y)) / 384.0);
        if (double(y) > kGroundLine) {
            y = float(kGroundLine);
            state = float(Raising);
        }
        break;
    }
    case Raising: {
        CloseRadius(i);
        float& thickness = SkillAnimParamD[i];
        if (thickness == 0.0f) pillarSound.Play(95);
        thickness += 0.2;
        if (thickness > 4.0f) {
            thickness = 4.0f;
            SetDollPose(AnimTarget(side), PoseHit);
            state = float(Holding);
        }
        break;
    }
    case Holding:
        if (SkillAnimParamB[kRing] > 384.0f) state = float(Fading);
        SkillAnimParamB[kRing] += 1.0;
        break;
    case Fading:
        CloseRadius(i);
        if (LowerLevel(SkillAnimAlpha[i], 4.0)) EndPhaseEarly(1024);
        SkillAnimParamD[i] = LoweredLevel(SkillAnimParamD[i], double(0.1f));
        break;
    default:
        break;
    }
}

// The closing: the target's tint cleared and the actor back at its first
// call; slot 1000's size falls by 12 to 0.
void Close714(int32_t side) {
    if (++SkillAnimFrame == 1) {
        ClearTargetTint(side);
        SetDollPose(AnimActor(side), PoseNormal);
    }
    TurnChargeAura();
    SkillAnimScale[kAuraSlot] = LoweredLevel(SkillAnimScale[kAuraSlot], 12.0);
    if (SkillAnimScale[kAuraSlot] == 0.0f) SkillAnimPhase = kDonePhase;
}

// Up to 279 frames of the ring; an orb whose level runs out ends it early.
void Ring714(int32_t side) {
    const int32_t n = ++SkillAnimFrame;
    if (n >= 280) {
        SkillAnimPhase = 3;
        SkillAnimFrame = 0;
        Close714(side);
        return;
    }
    TurnChargeAura();
    SkillAnimParamA[kRing] = float(double(SkillAnimParamA[kRing]) + double(float(PI / 128.0)));
    if (n == 1) PlaySoundEffect(94);
    OncePerCallSound pillarSound;
    for (int i = 0; i < kRingOrbs; ++i) RingOrbFrame(side, i, pillarSound);
}

// --- 715 -------------------------------------------------------------------------------
// Lights 0-31: ParamB launch frame, ParamC struck, ParamD picture number (2 or 3).
constexpr int kLights = 32;

void SetUp715(int32_t side) {
    const Battler& target = AnimTarget(side);
    const Vec2 p = UprightAuraPlace(side), t = DollCentre(target);
    const double size = DollSize(target);
    for (int i = 0; i < kLights; ++i) {
        SkillAnimPos[i] = p;
        const double aim = AngleTo(p, t) + double(GetRandom(20) - 10) * 0.25 * double(float(PI / 180.0)) * size;
        PolarToVector(SkillAnimVel[i], float(aim), 46.0f);
        SkillAnimAngle[i] = float(AnimDirection(side) * double(float(PI * 0.5)));
        SkillAnimScale[i] = float(GetRandom(10) + 1);
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamB[i] = float(5 * i);
        SkillAnimParamD[i] = GetRandom(1) == 1 ? 3.0f : 2.0f;
        SkillAnimParamC[i] = 0.0f;
    }
    StartChargeAura(p);
    SkillAnimAlpha[kScreenTintSlot] = 0.0f;
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// The aura grows while the tint rises by 2 to 64 (32 frames).
void Charge715(int32_t side) {
    Battler& actor = AnimActor(side);
    if (SkillAnimFrame++ == 0) SetDollPose(actor, PoseActing);
    GrowChargeAura(DollSize(actor), 3.0, 32.0);
    TurnChargeAura();
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    tint += 2.0;
    if (tint < 64.0f) return;
    tint = 64.0f;
    SkillAnimPhase = 2;
    SkillAnimFrame = 0;
}

// Up to 180 frames: light i leaves on frame 5i at 46 a frame, stops where it
// strikes and fades by 16; when every light is out the stream ends.
void Stream715(int32_t side) {
    const int32_t f = SkillAnimFrame;
    OncePerCallSound launch, strike;
    ShotCourseFrame(
        side, kLights, 180,
        [&](int k, bool moving) {
            if (moving) MoveSprite(k);
            else if (SkillAnimParamB[k] == float(f)) {
                SkillAnimAlpha[k] = 255.0f;
                launch.Play(71);
            }
        },
        [&](int) { strike.Play(SoundHit); });
}

// 16 calls of the tint clearing by 4 while the aura closes.
void Close715(int32_t side) {
    Battler& actor = AnimActor(side);
    TurnChargeAura();
    ShrinkChargeAura(DollSize(actor), 3.0);
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    tint -= 4.0;
    SetDollPose(actor, PoseNormal);
    if (tint > 0.0f) return;
    SkillAnimScale[kAuraSlot] = 0.0f;
    for (int i = 0; i < kLights; ++i) SkillAnimAlpha[i] = 0.0f;
    tint = 0.0f;
    SkillAnimPhase = kDonePhase;
}

}  // namespace

// ================================ Skill 711 ===============================================

int SkillAnimStep711(int32_t side) { return StarVolleyStep(side, false, 71, true); }

void SkillAnimDrawFront711(int32_t) {
    DrawStarVolley(SkillEffectSheets.oodama[2], SkillEffectSheets.tyuudama[2]);
}

// ================================ Skill 712 ===============================================

int SkillAnimStep712(int32_t side) { return ThreePhaseStep(side, SetUp712, Rays712, Balls712, Close712); }

// The rays have no level: they show whenever their scale is above 0.
void SkillAnimDrawFront712(int32_t) {
    BeginAnimDraw();
    DrawConvergingBeams(0, kRays, SkillEffectSheets.laser[13]);
    DrawSpriteLayer(kBall, kBall + kBalls - 1, kBlendAdd, SkillEffectSheets.oodama2[13], false);
    EndAnimDraw();
}

// ================================ Skill 713 ===============================================

int SkillAnimStep713(int32_t side) { return ThreePhaseStep(side, SetUp713, Mirror713, Sweep713, Close713); }

// The mirror lies on the aura's corners (turned by half a turn with it); each
// beam is a band twice its half width wide from its start to its far point,
// at full brightness whatever its width.
void SkillAnimDrawFront713(int32_t) {
    BeginAnimDraw();
    SetBlendMode(kBlendAdd, 255);
    DrawAuraLayer(AuraForm::Upright, kBlendAdd, SkillEffectSheets.mgc5[13]);
    const int level = LevelOf(SkillAnimAlpha[kMirror]);
    if (level > 0) DrawAuraLayer(AuraForm::Upright, kBlendAlpha, MizukagamiImage, kMirror, level);
    for (int i = 0; i < kSweepers; ++i) {
        const Vec2 s = SkillAnimPos[i], e = SkillAnimPos[kFar + i];
        const double half = SkillAnimScale[i], a = SkillAnimAngle[i];
        const double ux = half * std::cos(a - PI * 0.5), uy = half * std::sin(a - PI * 0.5);
        const double wx = half * std::cos(a + PI * 0.5), wy = half * std::sin(a + PI * 0.5);
        SetBlendMode(kBlendAdd, 255);
        DrawImageQuadF(float(double(s.x) + ux), float(double(s.y) + uy), float(double(e.x) + ux),
                       float(double(e.y) + uy), float(double(e.x) + wx), float(double(e.y) + wy),
                       float(double(s.x) + wx), float(double(s.y) + wy), SkillEffectSheets.laser[2], 1);
    }
    EndAnimDraw();
}

// ================================ Skill 714 ===============================================

int SkillAnimStep714(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SetUp714(side);
        [[fallthrough]];
    case 1:
        Open714(side);
        return 1;
    case 2:
        Ring714(side);
        return 1;
    case 3:
        Close714(side);
        return 1;
    case kDonePhase:
        return 0;
    default:
        return 1;
    }
}

// Each shown orb: its pillar (a laser cell 976 long, hung 5 pixels from its
// left end at the orb, up to 40 thick), then the orb at its level.
void SkillAnimDrawFront714(int32_t) {
    const SkillEffectSheetsRecord& s = SkillEffectSheets;
    BeginAnimDraw();
    for (int i = 0; i < kRingOrbs; ++i) {
        if (!(SkillAnimAlpha[i] > 0.0f && SkillAnimScale[i] > 0.0f)) continue;
        const int colour = int(SkillAnimParamB[i]) - 1;
        SetBlendMode(kBlendAdd, 255);
        DrawImageRotated3F(SkillAnimPos[i].x, SkillAnimPos[i].y, 5.0f, 5.0f, 8.0, double(SkillAnimParamD[i]),
                           double(SkillAnimAngle[i]), s.laser[colour], 1, 0);
        SetBlendMode(kBlendAdd, LevelOf(SkillAnimAlpha[i]));
        DrawImageRotatedF(SkillAnimPos[i].x, SkillAnimPos[i].y, double(SkillAnimScale[i]), 0.0, s.tyuudama[colour], 1, 0);
    }
    EndAnimDraw();
}

// ================================ Skill 715 ===============================================

int SkillAnimStep715(int32_t side) { return ThreePhaseStep(side, SetUp715, Charge715, Stream715, Close715); }

void SkillAnimDrawFront715(int32_t) {
    const SkillEffectSheetsRecord& s = SkillEffectSheets;
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Upright, kBlendAdd, s.mgc6[13]);
    for (int i = 0; i < kLights; ++i)
        DrawSlotSprite(i, kBlendAdd, s.tyuudama[int(SkillAnimParamD[i]) - 1], SkillAnimScale[i], SkillAnimAngle[i]);
    EndAnimDraw();
}

// --- 716: the orb ring burst (kit/orb_ring.h), slow, hitting the target ---------------
namespace {
const OrbRingMember kOrbRing716{1.0, 1.0, 32.0, true, false, false};
}  // namespace

int SkillAnimStep716(int32_t side) { return OrbRingStep(side, kOrbRing716); }
void SkillAnimDrawBack716(int32_t) { DrawOrbRingBack(SkillEffectSheets.mgc6[13], kBlendAdd); }
void SkillAnimDrawFront716(int32_t) { DrawOrbRingFront(SkillEffectSheets.oodama[5], SkillEffectSheets.laser[5]); }
