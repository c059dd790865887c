#include "skill_anims/anims_801_806.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/beams.h"
#include "skill_anims/kit/bubbles_flames.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/shot_courses.h"

namespace {

// The thin beams: sixteen converging beams growing and pulling back by 0.2
// (in single precision) a frame.
constexpr int kThinBeams = 16;
const double kThinBeamStep = double(0.2f);

// The charge aura standing in front of the actor, shut.
void StartAuraInFront(int32_t side) { StartChargeAura(UprightAuraPlace(side)); }

// --- 801 -------------------------------------------------------------------------------
// Beams 0-15; the flash in slot 100 (ParamB pulse factor, ParamC rising); the
// probe in slot 101 (ParamB struck).
constexpr int kFlash = 100;
constexpr int kProbe = 101;

void SetUp801(int32_t side) {
    Battler& actor = AnimActor(side);
    const Vec2 point{DollCentre(actor).x, DollCentre(AnimTarget(side)).y};
    SetUpConvergingBeams(0, kThinBeams, point);
    SkillAnimPos[kFlash] = point;
    SkillAnimScale[kFlash] = 0.0f;
    SkillAnimParamB[kFlash] = SkillAnimParamC[kFlash] = 0.0f;
    SkillAnimPos[kProbe] = point;
    SkillAnimVel[kProbe] = Vec2{float(64.0 * AnimDirection(side)), 0.0f};
    SkillAnimParamB[kProbe] = 0.0f;
    actor.tintColour = int32_t(MakeColor(255, 255, 255));
    actor.tintLevel = 0.0f;
    SkillAnimPhase = 1;
    SkillAnimAlpha[kFlash] = 255.0f;
    SkillAnimAlpha[kScreenTintSlot] = 0.0f;
    SkillAnimFrame = 0;
}

// The darkening rises by 4 to 64 over the 16 frames of the opening.
void Darken(int32_t side) {
    if (SkillAnimFrame++ == 0) SetDollPose(AnimActor(side), PoseActing);
    float& dark = SkillAnimAlpha[kScreenTintSlot];
    dark = float(double(dark) + 4.0);
    if (dark >= 64.0f) dark = 64.0f;
    if (SkillAnimFrame == 16) AdvanceAnimPhase();
}

// The darkening falls by 4 a call; at 0 the step is over. `first` runs on
// the first call, `each` on every call before the darkening falls.
template <typename First, typename Each>
void Brighten(First first, Each each) {
    if (SkillAnimFrame++ == 0) first();
    each();
    float& dark = SkillAnimAlpha[kScreenTintSlot];
    LowerLevel(dark, 4.0);
    if (dark <= 0.0f) SkillAnimPhase = kDonePhase;
}

// The actor's sprite slides back to its place and its white glow goes.
void Close801(int32_t side) {
    Battler& actor = AnimActor(side);
    Brighten([&] { SetDollPose(actor, PoseNormal); },
             [&] {
                 actor.spriteX = float(double(actor.spriteX) + double(DollSize(actor)));
                 if (actor.spriteX >= 0.0f) actor.spriteX = 0.0f;
                 actor.tintLevel = LoweredLevel(actor.tintLevel, 8.0);
             });
    if (SkillAnimPhase == kDonePhase) actor.tintLevel = 0.0f;
}

void Glow801(int32_t side) {
    const int32_t f = ++SkillAnimFrame;
    if (f >= 240) {
        SkillAnimPhase = 3;
        SkillAnimFrame = 0;
        Close801(side);
        return;
    }
    PulseFactor(SkillAnimParamB[kFlash], SkillAnimParamC[kFlash]);
    Battler& actor = AnimActor(side);
    if (f < 60) {
        actor.tintLevel = RaisedLevel(actor.tintLevel, 8.0);
        if (f == 1) PlaySoundEffect(SoundCharge);
        ConvergingBeamsFrame(0, kThinBeams, f, kThinBeamStep);
        return;
    }
    if (f < 160) {
        float& size = SkillAnimScale[kFlash];
        size = float(double(size) + 3.125);
        if (size > 100.0f) size = 100.0f;
        if (f == 60) PlaySoundEffect(SoundFire);
        MoveSprite(kProbe);
        if (HitsTarget(side, kProbe) && SkillAnimParamB[kProbe] == 0.0f) {
            SetDollPose(AnimTarget(side), PoseHit);
            SkillAnimParamB[kProbe] = 1.0f;
        }
        return;
    }
    // The flash out ends the glow at its next call.
    if (LowerLevel(SkillAnimAlpha[kFlash], kFadeStep)) SkillAnimFrame = 1024;
    actor.tintLevel = LoweredLevel(actor.tintLevel, kFadeStep);
}

// --- 802 -------------------------------------------------------------------------------
// Bubbles 0-15 (ParamB the clock value it starts on, ParamC its divisor 2,
// ParamD burst), beams 50-65; the bubble clock in ParamF[100], ParamC[100] 1
// once the beams are over.
constexpr int kBubbles = 16;
constexpr int kBeams802 = 50;
constexpr int kClock = 100;

void SetUp802(int32_t side) {
    const Battler& target = AnimTarget(side);
    const Vec2 t = DollCentre(target);
    SkillAnimParamC[kClock] = SkillAnimParamF[kClock] = 0.0f;
    SetUpSwellingBubbles(target, kBubbles, 2.0f);
    SetUpConvergingBeams(kBeams802, kThinBeams, t);
    StartAuraInFront(side);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void Swell802(int32_t side) {
    const int32_t f = ++SkillAnimFrame;
    if (f >= 180) {
        AdvanceAnimPhase();
        return;
    }
    TurnChargeAura();
    if (SkillAnimParamC[kClock] == 0.0f) ConvergingBeamsFrame(kBeams802, kThinBeams, f, kThinBeamStep);
    if (f > 60) SkillAnimParamC[kClock] = 1.0f;
    const float p = SkillAnimParamF[kClock];
    OncePerCallSound swell;
    SwellBubbles(AnimTarget(side), kBubbles, p, 127.5, swell, nullptr);
    SkillAnimParamF[kClock] = float(double(p) + 1.0);
}

// --- 803 -------------------------------------------------------------------------------
// Orbs 0-27, wave i / 7 and row i % 7: ParamC struck, ParamD the frame it
// leaves on.
constexpr int kOrbs = 28;

void SetUp803(int32_t side) {
    const Vec2 start = UprightAuraPlace(side);
    for (int i = 0; i < kOrbs; ++i) {
        const int wave = i / 7, row = i % 7;
        SkillAnimPos[i] = start;
        SkillAnimGoal[i] = Vec2{480.0f, float(kGroundLine - 54.0 * row)};
        const double dx = double(SkillAnimGoal[i].x) - double(start.x);
        const double dy = double(SkillAnimGoal[i].y) - double(start.y);
        AimSprite(i, SkillAnimGoal[i], std::sqrt(dx * dx + dy * dy) / 20.0);
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamC[i] = 0.0f;
        SkillAnimParamD[i] = float(6 * wave);
    }
    StartAuraInFront(side);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void Column803(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f >= 90) {
        SkillAnimPhase = 3;
        return;
    }
    TurnChargeAura();
    const double slide = 16.0 * AnimDirection(side);
    Battler& target = AnimTarget(side);
    OncePerCallSound launch, hit;
    for (int i = 0; i < kOrbs; ++i) {
        const int32_t start = int32_t(SkillAnimParamD[i]);
        if (f == start) {
            SkillAnimAlpha[i] = 255.0f;
            launch.Play(92);
        }
        if (SkillAnimAlpha[i] > 0.0f) {
            if (f - start < 20) MoveSprite(i);
            else SkillAnimPos[i].x = float(double(SkillAnimPos[i].x) + slide);
        }
        if (HitsTarget(side, i) && SkillAnimParamC[i] == 0.0f) {
            SkillAnimParamC[i] = 1.0f;
            hit.Play(68);
            SetDollPose(target, PoseHit);
        }
    }
    SkillAnimFrame = f + 1;
}

// --- 804 -------------------------------------------------------------------------------
// Streaks 0-2: ParamB the frame it starts on, ParamC 0 waiting, 1 running, 2
// struck.
constexpr int kStreaks = 3;

void SetUp804(int32_t side) {
    const Vec2 a = DollCentre(AnimActor(side));
    SetUpDashStreaks(side, kStreaks, a.x, a.y);
    PlaySoundEffect(40);
    SetDollPose(AnimActor(side), PoseActing);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void Dash804(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f >= 90) {
        AdvanceAnimPhase();
        return;
    }
    DashStreaksFrame(side, kStreaks, f);
    SkillAnimFrame = f + 1;
}

// --- 805 -------------------------------------------------------------------------------
// Stars 0-2: ParamB swing phase, ParamC its step, ParamD the dive frame,
// ParamF[0] struck.
constexpr int kStars = 3;

void SetUp805(int32_t side) {
    const Vec2 a = DollCentre(AnimActor(side)), t = DollCentre(AnimTarget(side));
    const float scales[kStars] = {6.0f, 4.0f, 2.0f};
    for (int i = 0; i < kStars; ++i) {
        SkillAnimPos[i] = Vec2{a.x, float(double(a.y) - 256.0)};
        SkillAnimAngle[i] = 0.0f;
        SkillAnimScale[i] = scales[i];
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamB[i] = 0.0f;
        SkillAnimParamC[i] = 8.0f;
        SkillAnimParamD[i] = float(4 * i);
        SkillAnimParamF[i] = 0.0f;
        AimSprite(i, t, 24.0);
    }
    SkillAnimAlpha[kScreenTintSlot] = 0.0f;
    PlaySoundEffect(10);
    SetDollPose(AnimActor(side), PoseActing);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// A star hanging on its swing: tilted by up to pi / 8 either way.
void Swing805(int j) {
    const float arg = float(double(SkillAnimParamB[j]) * 0.015625);
    SkillAnimAngle[j] = float(double(float(std::sin(double(arg)))) * PI * 0.125);
    SkillAnimParamB[j] = float(double(SkillAnimParamB[j]) + double(SkillAnimParamC[j]));
}

void Hang805() {
    const int32_t f = SkillAnimFrame;
    if (f >= 30) {
        AdvanceAnimPhase();
        PlaySoundEffect(23);
        return;
    }
    for (int j = 0; j < kStars; ++j) {
        Swing805(j);
        if (SkillAnimAlpha[j] < 255.0f) RaiseLevel(SkillAnimAlpha[j], 8.5);
    }
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    RaiseLevel(tint, 6.375);
    if (tint > 102.0f) tint = 102.0f;
    SkillAnimFrame = f + 1;
}

void Dive805(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f >= 60) {
        AdvanceAnimPhase();
        return;
    }
    const double spin = double(float(PI * 0.125));
    for (int j = 0; j < kStars; ++j) {
        if (SkillAnimParamD[j] < float(f)) {
            SkillAnimAngle[j] = float(double(SkillAnimAngle[j]) + spin);
            MoveSprite(j);
        } else {
            Swing805(j);
        }
    }
    // Only the largest star strikes; the others follow its path.
    if (HitsTarget(side, 0) && SkillAnimParamF[0] == 0.0f) {
        SkillAnimParamF[0] = 1.0f;
        PlaySoundEffect(SoundHit);
        SetDollPose(AnimTarget(side), PoseHit);
    }
    SkillAnimFrame = f + 1;
}

// --- 806 -------------------------------------------------------------------------------
// Flowers 0-7: Vel.x orbit radius, Vel.y turn a frame, Angle the pillar's
// direction, ParamA own orbit angle, ParamB cell + 1, ParamC state (0 growing,
// 1 sinking, 2 raising the pillar, 3 waiting, 4 fading), ParamD pillar width,
// ParamE the flower's turn. Glow 8 + i follows flower i: Scale its size,
// Alpha its level, ParamD its count. The orbit centre in slot 100: Goal its
// start, ParamA the common orbit angle, ParamB the shared wait counter.
constexpr int kFlowers = 8;
constexpr int kCentre = 100;

void SetUp806(int32_t side) {
    Battler& target = AnimTarget(side);
    const Vec2 t = DollCentre(target);
    SkillAnimPos[kCentre] = Vec2{t.x, float(double(t.y) - 48.0 * double(DollSize(target)))};
    SkillAnimGoal[kCentre] = SkillAnimPos[kCentre];
    SkillAnimParamA[kCentre] = SkillAnimParamB[kCentre] = 0.0f;
    for (int i = 0; i < 2 * kFlowers; ++i) {
        SkillAnimScale[i] = 0.0f;
        SkillAnimAlpha[i] = 255.0f;
        SkillAnimParamB[i] = float(GetRandom(14) + 1);
        SkillAnimParamC[i] = SkillAnimParamD[i] = 0.0f;
        SkillAnimParamA[i] = float(double(GetRandom(31)) * 360.0 * PI / 5760.0);
        SkillAnimVel[i].x = float((GetRandom(7) + 8) * 16);
        SkillAnimVel[i].y = float(double(GetRandom(7)) * PI / 256.0);
        SkillAnimPos[i] = Vec2{0.0f, 0.0f};
        SkillAnimParamE[i] = SkillAnimParamF[i] = 0.0f;
    }
    target.tintColour = int32_t(MakeColor(0, 0, 0));
    target.tintLevel = 0.0f;
    SkillAnimAlpha[kScreenTintSlot] = 0.0f;
    SkillAnimPhase = 1;
    SkillAnimFrame = 0;
}

// Radius -= 4, held at 0.
void DrawIn(float& radius) { radius = LoweredLevel(radius, 4.0); }

// The pillar of a flower (its width) or of its glow (its count) widens by 0.2
// to 4; answers true the call it is full.
bool WidenPillar(int slot) {
    float& width = SkillAnimParamD[slot];
    width = float(double(width) + 0.2);
    if (width <= 4.0f) return false;
    width = 4.0f;
    return true;
}

// The flower's or glow's fade by 4; below 0 it is 0 and the circling ends at
// the next call.
void FadeFlower(int slot) {
    if (LowerLevel(SkillAnimAlpha[slot], 4.0)) SkillAnimFrame = 1024;
}

void Flower806(int i, int32_t side, OncePerCallSound& pillar) {
    float& r = SkillAnimVel[i].x;
    SkillAnimParamA[i] = float(double(SkillAnimParamA[i]) + double(SkillAnimVel[i].y));
    const float t = float(double(SkillAnimParamA[i]) + double(SkillAnimParamA[kCentre]));
    SkillAnimAngle[i] = float(double(float(std::sin(double(t)))) * PI * 0.25 - PI * 0.5);
    const Vec2 c = SkillAnimPos[kCentre];
    SkillAnimPos[i] = Vec2{float(double(c.x) + double(r) * std::cos(double(t))),
                           float(double(c.y) + 0.25 * double(r) * std::sin(double(t)))};
    SkillAnimParamE[i] = float(double(SkillAnimParamE[i]) + double(float(PI / 20.0)));
    float& state = SkillAnimParamC[i];
    switch (int(state)) {
    case 0:
        // A growing flower already draws in and lowers the centre, in every
        // call of its growth.
        SkillAnimScale[i] = float(double(SkillAnimScale[i]) + 0.2);
        if (SkillAnimScale[i] > 2.0f) {
            SkillAnimScale[i] = 2.0f;
            state = 1.0f;
        }
        [[fallthrough]];
    case 1: {
        DrawIn(r);
        // Each flower growing or circling lowers the common centre by a 384th
        // of its drop; the one that takes it onto the ground line goes on.
        float& y = SkillAnimPos[kCentre].y;
        y = float(double(y) + (kGroundLine - double(SkillAnimGoal[kCentre].y)) / 384.0);
        if (double(y) > kGroundLine) {
            y = float(kGroundLine);
            state = 2.0f;
        }
        return;
    }
    case 2:
        DrawIn(r);
        if (SkillAnimParamD[i] == 0.0f) pillar.Play(95);
        SkillAnimScale[i] = LoweredLevel(SkillAnimScale[i], 0.2);
        if (WidenPillar(i)) {
            state = 3.0f;
            SetDollPose(AnimTarget(side), PoseHit);
        }
        return;
    case 3: {
        float& wait = SkillAnimParamB[kCentre];
        const float before = wait;
        wait = float(double(wait) + 1.0);
        if (before > 384.0f) state = 4.0f;
        return;
    }
    case 4:
        DrawIn(r);
        FadeFlower(i);
        SkillAnimParamD[i] = LoweredLevel(SkillAnimParamD[i], 0.1);
        return;
    default:
        return;
    }
}

// A glow acts on its flower's state as the flower's own update has left it.
void Glow806(int i, int32_t side, OncePerCallSound& pillar) {
    const int g = kFlowers + i;
    switch (int(SkillAnimParamC[i])) {
    case 0:
        SkillAnimScale[g] = float(double(SkillAnimScale[g]) + 0.2);
        return;
    case 2:
        if (SkillAnimParamD[g] == 0.0f) pillar.Play(95);
        if (WidenPillar(g)) SetDollPose(AnimTarget(side), PoseHit);
        return;
    case 3:
        SkillAnimParamB[kCentre] = float(double(SkillAnimParamB[kCentre]) + 1.0);
        return;
    case 4:
        FadeFlower(g);
        return;
    default:
        return;
    }
}

void Close806(int32_t side) {
    Brighten(
        [side] {
            Battler& target = AnimTarget(side);
            target.tintColour = int32_t(MakeColor(0, 0, 0));
            target.tintLevel = 0.0f;
            SetDollPose(AnimActor(side), PoseNormal);
        },
        [] {});
}

void Circle806(int32_t side) {
    const int32_t f = ++SkillAnimFrame;
    if (f >= 280) {
        SkillAnimPhase = 3;
        SkillAnimFrame = 0;
        Close806(side);
        return;
    }
    SkillAnimParamA[kCentre] = float(double(SkillAnimParamA[kCentre]) + double(float(PI / 128.0)));
    if (f == 1) PlaySoundEffect(94);
    OncePerCallSound pillar;
    for (int i = 0; i < kFlowers; ++i) Flower806(i, side, pillar);
    for (int i = 0; i < kFlowers; ++i) Glow806(i, side, pillar);
}

}  // namespace

// ================================ Skill 801 ===============================================

int SkillAnimStep801(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SetUp801(side);
        [[fallthrough]];
    case 1:
        Darken(side);
        return 1;
    case 2:
        Glow801(side);
        return 1;
    case 3:
        Close801(side);
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawFront801(int32_t) {
    BeginAnimDraw();
    DrawConvergingBeams(0, kThinBeams, SkillEffectSheets.laser[5]);
    // The flash is drawn whatever its level and size.
    SetBlendMode(kBlendAdd, LevelOf(SkillAnimAlpha[kFlash]));
    DrawImageRotatedF(SkillAnimPos[kFlash].x, SkillAnimPos[kFlash].y,
                      double(SkillAnimParamB[kFlash]) * double(SkillAnimScale[kFlash]), 0.0,
                      SkillEffectSheets.beamEnd[5], 1, 0);
    EndAnimDraw();
}

// ================================ Skill 802 ===============================================

int SkillAnimStep802(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SetUp802(side);
        return 1;
    case 1: {
        Battler& actor = AnimActor(side);
        ++SkillAnimFrame;
        SetDollPose(actor, PoseActing);
        GrowChargeAura(DollSize(actor), 3.0, 32.0);
        TurnChargeAura();
        PlaySoundEffect(94);
        AdvanceAnimPhase();
        return 1;
    }
    case 2:
        Swell802(side);
        return 1;
    case 3:
        return StandardFadePhase(side, 0, kBubbles);
    default:
        return 0;
    }
}

void SkillAnimDrawFront802(int32_t) {
    BeginAnimDraw();
    DrawSpriteLayer(0, kBubbles - 1, kBlendAdd, SkillEffectSheets.oodama2[11], false);
    DrawConvergingBeams(kBeams802, kThinBeams, SkillEffectSheets.laser[2]);
    EndAnimDraw();
}

// ================================ Skill 803 ===============================================

int SkillAnimStep803(int32_t side) {
    return ChargedShotStep(side, SetUp803, Column803, [](int32_t s) { StandardFadePhase(s, 0, kOrbs); });
}

void SkillAnimDrawFront803(int32_t) {
    BeginAnimDraw();
    DrawUprightAura(SkillEffectSheets.mgc6[2]);
    // Only the even orbs show; the odd ones fly unseen.
    for (int i = 0; i < kOrbs; i += 2)
        DrawSlotSprite(i, kBlendAdd, SkillEffectSheets.tyuudama[13], SkillAnimScale[i], 0.0);
    EndAnimDraw();
}

// ================================ Skill 804 ===============================================

// The actor vanishes while its streaks dash, as in 704.
int SkillAnimStep804(int32_t side) { return VanishingActorStep(side, SetUp804, Dash804); }

void SkillAnimDrawFront804(int32_t) {
    BeginAnimDraw();
    SetBlendMode(kBlendAdd, 255);
    for (int i = 0; i < kStreaks; ++i) {
        if (LevelOf(SkillAnimAlpha[i]) <= 0) continue;
        const double length = SkillAnimScale[i];
        DrawImageRotated3F(SkillAnimPos[i].x, SkillAnimPos[i].y, 61.0f, 5.0f, 2.0 * length, length,
                           double(SkillAnimAngle[i]), SkillEffectSheets.laser[13], 1, 0);
    }
    EndAnimDraw();
}

// ================================ Skill 805 ===============================================

int SkillAnimStep805(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SetUp805(side);
        return 1;
    case 1:
        Hang805();
        return 1;
    case 2:
        Dive805(side);
        return 1;
    case 3:
        LowerLevel(SkillAnimAlpha[kScreenTintSlot], 6.375);
        if (SkillAnimAlpha[kScreenTintSlot] <= 0.0f) {
            SetDollPose(AnimActor(side), PoseNormal);
            SkillAnimPhase = kDonePhase;
        }
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawBack805(int32_t side) { DrawScreenTintOrange(side); }

// ================================ Skill 806 ===============================================

int SkillAnimStep806(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SetUp806(side);
        [[fallthrough]];
    case 1:
        Darken(side);
        return 1;
    case 2:
        Circle806(side);
        return 1;
    case 3:
        Close806(side);
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawFront806(int32_t) {
    BeginAnimDraw();
    for (int i = 0; i < kFlowers; ++i) {
        if (!(SkillAnimAlpha[i] > 0.0f)) continue;
        const int cell = int(SkillAnimParamB[i]) - 1;
        if (cell < 0 || cell > 14) continue;
        const Vec2 p = SkillAnimPos[i];
        // The light pillar, about 976 pixels long from the flower.
        SetBlendMode(kBlendAdd, 255);
        DrawImageRotated3F(p.x, p.y, 5.0f, 5.0f, 8.0, double(SkillAnimParamD[i]), double(SkillAnimAngle[i]),
                           SkillEffectSheets.laser[cell], 1, 0);
        SetBlendMode(kBlendAdd, LevelOf(SkillAnimAlpha[i]));
        DrawImageRotatedF(p.x, p.y, 2.0 * double(SkillAnimScale[kFlowers + i]), 0.0, SkillEffectSheets.tyuudama[cell],
                          1, 0);
        DrawImageRotatedF(p.x, p.y, double(SkillAnimScale[i]), double(SkillAnimParamE[i]), NarakuNoHanaImage, 1, 0);
    }
    EndAnimDraw();
}
