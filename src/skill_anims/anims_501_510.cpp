#include "skill_anims/anims_501_510.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/beams.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/arrows.h"
#include "skill_anims/kit/shot_courses.h"
#include "skill_anims/own_images.h"

namespace {

// The picture over the field and the screen darkness of several skills.
constexpr int kPicture = 1001;
constexpr int kDarkness = 1002;

}  // namespace

namespace {

// --- 501 -------------------------------------------------------------------------------
constexpr int kBeams = 16;
constexpr int kOrbRow = 16;  // orbs in slots 100-115 (right) and 116-131 (left)

void SetUp501() {
    SetUpConvergingBeams(0, kBeams, ScreenCenter);
    for (int k = 0; k < kOrbRow; ++k)
        for (int s : {100 + k, 116 + k}) {
            const double x = s < 116 ? 480.0 + 40.0 * k : 480.0 - 40.0 * k;
            SkillAnimPos[s] = Vec2{float(x), float(360 + GetRandom(80) - 40)};
            SkillAnimScale[s] = 0.0f;
            SkillAnimAlpha[s] = 0.0f;
            SkillAnimParamB[s] = float(5 * k);                 // start frame
            SkillAnimParamC[s] = 4.0f;                         // fade length
            SkillAnimParamD[s] = float(GetRandom(4) + 4);      // scale at which it fades
        }
    StartFieldPicture();
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void Beams501(int32_t side) {
    if (SkillAnimFrame++ == 0) {
        PlaySoundEffect(41);
        SetDollPose(AnimActor(side), PoseActing);
    }
    const int32_t t = SkillAnimFrame;
    ConvergingBeamsFrame(0, kBeams, t, 0.2);
    RaiseLevel(SkillAnimAlpha[kPicture], kFadeStep);
    if (t >= 60) {
        SkillAnimPhase = 2;
        SkillAnimFrame = 0;
    }
}

void Orbs501() {
    const int32_t n = SkillAnimFrame;
    if (n > 120) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    OncePerCallSound start;
    for (int k = 0; k < kOrbRow; ++k)
        for (int s : {100 + k, 116 + k}) {
            if (float(n) == SkillAnimParamB[100 + k]) start.Play(89);
            const double fade = SkillAnimParamC[s];
            if (float(n) >= SkillAnimParamB[s]) SkillAnimScale[s] += 1.0 / fade;
            if (SkillAnimScale[s] <= 1.0f) RaiseLevel(SkillAnimAlpha[s], 255.0 / fade);
            if (SkillAnimScale[s] > SkillAnimParamD[s]) LowerLevel(SkillAnimAlpha[s], 255.0 / fade);
        }
    SkillAnimFrame = n + 1;
}

// --- 503 -------------------------------------------------------------------------------
void SetUp503(int32_t side) {
    const Vec2 t = DollCentre(AnimTarget(side));
    const double sign = AnimDirection(side);
    for (int k = 0; k < 3; ++k) {
        SkillAnimPos[k] = BesideActor(side, float(double(t.y) + (k == 1 ? -32.0 : 32.0)));
        SkillAnimVel[k] = Vec2{float(sign * 46.0), 0.0f};
        SkillAnimAngle[k] = float(sign * PI / 2.0);
        SkillAnimScale[k] = 4.0f;
        SkillAnimAlpha[k] = 0.0f;
        SkillAnimParamB[k] = float(10 * k);  // launch frame
        SkillAnimParamC[k] = 0.0f;           // hit
        SkillAnimParamD[k] = 0.0f;           // launched
    }
    StartChargeAura(BesideActor(side, t.y));
    Battler& target = AnimTarget(side);
    target.tintColour = int32_t(MakeColor(0, 0, 0));
    target.tintLevel = 0.0f;
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void Orbs503(int32_t side) {
    Battler& target = AnimTarget(side);
    OncePerCallSound launch, hit;
    ShotCourseFrame(
        side, 3, 90,
        [&](int k, bool moving) { MoveOrLaunchShot(k, moving, launch, 89); },
        [&](int k) {
            SkillAnimParamB[k + 1] = 1.0f;  // the next orb starts at once
            hit.Play(SoundHit);
            target.tintLevel = float(double(target.tintLevel) + 85.0);
        });
    if (SkillAnimPhase == 3) SkillAnimFrame = 0;  // the closing counts from 0
}

void Close503(int32_t side) {
    Battler& actor = AnimActor(side);
    Battler& target = AnimTarget(side);
    const int32_t n = SkillAnimFrame;
    SetDollPose(actor, PoseNormal);
    if (n >= 32) {
        target.tintLevel = 0.0f;
        SkillAnimFrame = 0;
        SkillAnimPhase = kDonePhase;
        return;
    }
    TurnChargeAura();
    if (n >= 16) {
        ShrinkChargeAura(DollSize(actor), 3.0);
        float tint = target.tintLevel;
        LowerLevel(tint, 16.0);
        target.tintLevel = tint;
    }
    SkillAnimFrame = n + 1;
}

// --- 504 -------------------------------------------------------------------------------
void SetUp504(int32_t side) {
    const Vec2 a = DollCentre(AnimActor(side)), t = DollCentre(AnimTarget(side));
    for (int i = 0; i < 4; ++i) {
        SkillAnimParamB[i] = 0.0f;  // radius
        SkillAnimParamA[i] = float(side == 1 ? -PI * 0.75 - i * PI / 2.0 : -PI * 0.25 + i * PI / 2.0);
        SkillAnimPos[i] = a;
        SkillAnimGoal[i] = t;
        SkillAnimParamC[i] = 0.0f;  // start frame
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
    }
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void Spread504(int32_t side) {
    if (SkillAnimFrame++ == 0) {
        PlaySoundEffect(89);
        SetDollPose(AnimActor(side), PoseActing);
    }
    for (int i = 0; i < 4; ++i) {
        RaiseLevel(SkillAnimAlpha[i], 4.0);
        SkillAnimParamB[i] += 4.0;
        if (SkillAnimParamB[i] > 256.0f) SkillAnimParamB[i] = 256.0f;
        PolarToVector(SkillAnimVel[i], SkillAnimParamA[i], SkillAnimParamB[i]);
        const Vec2 a = DollCentre(AnimActor(side));
        SkillAnimPos[i] = Vec2{a.x + SkillAnimVel[i].x, a.y + SkillAnimVel[i].y};
    }
    if (SkillAnimFrame < 60) return;
    for (int i = 0; i < 4; ++i) {
        SkillAnimAlpha[i] = 255.0f;
        SkillAnimParamA[i] = float(AngleTo(SkillAnimPos[i], SkillAnimGoal[i]));
        const double d = SkillAnimParamA[i];
        SkillAnimVel[i] = Vec2{float(32.0 * std::cos(d)), float(32.0 * std::sin(d))};
    }
    SkillAnimPhase = 2;
    SkillAnimFrame = 0;
}

void Dart504(int32_t side) {
    const int32_t n = SkillAnimFrame;
    if (n > 239) {
        SkillAnimPhase = 3;
        SkillAnimFrame = 0;
        return;
    }
    Battler& target = AnimTarget(side);
    OncePerCallSound hit;
    for (int i = 0; i < 4; ++i) {
        if (n < int32_t(SkillAnimParamC[i]) || SkillAnimAlpha[i] <= 0.0f) continue;
        MoveSprite(i);
        if (HitTestDollImage(target, SkillAnimPos[i].x, SkillAnimPos[i].y, 0.0)) {
            hit.Play(SoundHit);
            SkillAnimAlpha[i] = 0.0f;
            SetDollPose(target, PoseHit);
        }
    }
    bool any = false;
    for (int i = 0; i < 4; ++i) any = any || SkillAnimAlpha[i] > 0.0f;
    if (!any) {
        SkillAnimPhase = 3;
        SkillAnimFrame = 0;
    }
    ++SkillAnimFrame;
}

// --- 505 -------------------------------------------------------------------------------
constexpr int kRings505 = 9;

void SetUp505(int32_t side) {
    const Vec2 start = BesideActor(side, DollCentre(AnimTarget(side)).y);
    for (int s = 0; s < kRings505; ++s) {
        const int v = s / 3, f = s % 3;
        SkillAnimPos[s] = start;
        SkillAnimVel[s] = Vec2{float(AnimDirection(side) * 16.0), 0.0f};
        SkillAnimAngle[s] = 0.0f;
        SkillAnimScale[s] = 0.0f;
        SkillAnimAlpha[s] = float(255 - 85 * f);
        SkillAnimParamB[s] = float(10 * v + 2 * f);  // start frame
        SkillAnimParamC[s] = 0.0f;                   // hit
        SkillAnimParamD[s] = 0.0f;                   // slots 0-2: volley v launched
    }
    StartChargeAura(start);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void Rings505(int32_t side) {
    OncePerCallSound launch, hit;
    ShotCourseFrame(
        side, kRings505, 90,
        [&](int s, bool moving) {
            if (moving) {
                MoveSprite(s);
                SkillAnimScale[s] += 0.2;
            } else if (SkillAnimParamD[s / 3] == 0.0f) {
                SkillAnimParamD[s / 3] = 1.0f;
                launch.Play(89);
            }
        },
        [&](int) { hit.Play(SoundHit); });
}

// --- 506 -------------------------------------------------------------------------------
void SetUp506(int32_t side) {
    const Battler& actor = AnimActor(side);
    const Vec2 a = DollCentre(actor), t = DollCentre(AnimTarget(side));
    SkillAnimPos[0] = Vec2{a.x, float(double(a.y) - double(DollSize(actor)) * 64.0)};
    SkillAnimGoal[0] = t;
    SkillAnimParamA[0] = float(AngleTo(SkillAnimPos[0], t));
    PolarToVector(SkillAnimVel[0], SkillAnimParamA[0], 32.0f);
    SkillAnimAngle[0] = float(double(SkillAnimParamA[0]) + PI / 2.0);
    SkillAnimScale[0] = 0.0f;
    SkillAnimAlpha[0] = 255.0f;
    SkillAnimParamB[0] = 1.0f;  // start frame
    SkillAnimParamC[0] = 0.0f;  // hit
    StartFieldPicture();
    SkillAnimParamB[kPicture] = 0.0f;  // the hit seen
    SkillAnimParamC[kPicture] = 0.0f;  // frames held since
    SkillAnimAlpha[kDarkness] = 0.0f;
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void Swell506(int32_t side) {
    if (SkillAnimFrame++ == 0) SetDollPose(AnimActor(side), PoseActing);
    RaiseLevel(SkillAnimAlpha[kDarkness], 15.9375);
    SkillAnimScale[0] += 0.25;
    if (SkillAnimFrame >= 32) {
        SkillAnimPhase = 2;
        SkillAnimScale[0] = 8.0f;
        SkillAnimFrame = 0;
    }
}

void Strike506(int32_t side) {
    const int32_t c = ++SkillAnimFrame;
    if (c >= 120) {
        SkillAnimPhase = 3;
        return;
    }
    if (float(c) >= SkillAnimParamB[0]) {
        MoveSprite(0);
        if (float(c) == SkillAnimParamB[0]) PlaySoundEffect(89);
    }
    Battler& target = AnimTarget(side);
    if (HitTestDollImage(target, SkillAnimPos[0].x, SkillAnimPos[0].y, 0.0) && SkillAnimParamC[0] == 0.0f) {
        SkillAnimParamC[0] = 1.0f;
        PlaySoundEffect(154);
        SetDollPose(target, PoseHit);
        SkillAnimAlpha[0] = 0.0f;
        SkillAnimParamB[kPicture] = 1.0f;
    } else if (SkillAnimParamB[kPicture] != 1.0f) {
        return;
    }
    RaiseLevel(SkillAnimAlpha[kPicture], 31.0);
    SkillAnimParamC[kPicture] += 1.0;
    if (SkillAnimParamC[kPicture] >= 60.0f) SkillAnimFrame = 255;
}

void Fade506(int32_t side) {
    LowerLevel(SkillAnimAlpha[kPicture], 8.5);
    SkillAnimAlpha[kDarkness] -= 8.0;
    if (SkillAnimAlpha[kDarkness] <= 0.0f) {
        SkillAnimAlpha[kDarkness] = 0.0f;
        SkillAnimAlpha[0] = 0.0f;
        SetDollPose(AnimActor(side), PoseNormal);
        SkillAnimPhase = kDonePhase;
    }
}

// --- 508 -------------------------------------------------------------------------------
void SetUp508(int32_t side) {
    const Vec2 start = BesideActor(side, DollCentre(AnimTarget(side)).y);
    for (int k = 0; k < 3; ++k) {
        SkillAnimPos[k] = start;
        SkillAnimVel[k] = Vec2{float(AnimDirection(side) * 24.0), 0.0f};
        SkillAnimAngle[k] = 0.0f;
        SkillAnimScale[k] = 4.0f;
        SkillAnimAlpha[k] = 0.0f;
        SkillAnimParamB[k] = float(10 * k);  // launch frame
        SkillAnimParamC[k] = 0.0f;           // hit
        SkillAnimParamD[k] = 0.0f;           // launched
    }
    StartChargeAura(start);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void Orbs508(int32_t side) {
    OncePerCallSound launch, hit;
    ShotCourseFrame(
        side, 3, 90,
        [&](int k, bool moving) { MoveOrLaunchShot(k, moving, launch, 71); },
        [&](int) { hit.Play(SoundHit); });
}

// --- 509 -------------------------------------------------------------------------------
constexpr int kStreaks509 = 18;
// The screen with 130 pixels more on every side.
constexpr IntRect kWideScreen{-130, -130, 1090, 850};

void SetUp509(int32_t side) {
    const Battler& actor = AnimActor(side);
    const float size = DollSize(actor);
    const Vec2 t = DollCentre(AnimTarget(side));
    const Vec2 p = BesideActor(side, DollCentre(actor).y, true);
    for (int s = 0; s < kStreaks509; ++s) {
        const int g = s / 3, m = s % 3;
        SkillAnimParamA[s] = SkillAnimAngle[s] = float(AngleTo(p, t));
        const double d = SkillAnimParamA[s];
        SkillAnimVel[s] = Vec2{float(48.0 * std::cos(d)), float(48.0 * std::sin(d))};
        SkillAnimPos[s] = Vec2{p.x, float(double(p.y) - 24.0 * size + double(GetRandom(48)) * size)};
        SkillAnimScale[s] = 2.0f;
        SkillAnimAlpha[s] = 0.0f;
        SkillAnimParamB[s] = float(24 * m + 4 * g + 1);  // start frame
        SkillAnimParamC[s] = 0.0f;                       // hit
    }
    StartChargeAura(p);
    StartFieldPicture();
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void Streaks509(int32_t side) {
    const int32_t c = ++SkillAnimFrame;
    if (c >= 120) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    TurnChargeAura();
    Battler& target = AnimTarget(side);
    OncePerCallSound shot, hit;
    bool onScreen = false;
    for (int s = 0; s < kStreaks509; ++s) {
        const int32_t start = int32_t(SkillAnimParamB[s]);
        if (c >= start) {
            MoveSprite(s);
            if (c == start) {
                SkillAnimAlpha[s] = 255.0f;
                shot.Play(107);
            }
            if (RectContainsPoint(kWideScreen, SkillAnimPos[s])) onScreen = true;
        }
        // Streaks fly on after their hit.
        if (HitTestDollImage(target, SkillAnimPos[s].x, SkillAnimPos[s].y, 0.0) && SkillAnimParamC[s] == 0.0f) {
            SkillAnimParamC[s] = 1.0f;
            hit.Play(SoundHit);
            SetDollPose(target, PoseHit);
        }
    }
    if (!onScreen) SkillAnimFrame = 300;
}

void Close509(int32_t side) {
    const int32_t n = SkillAnimFrame;
    if (n >= 16) {
        SkillAnimPhase = kDonePhase;
        SkillAnimFrame = 0;
        for (int s = 0; s < kStreaks509; ++s) SkillAnimAlpha[s] = 0.0f;
        return;
    }
    Battler& actor = AnimActor(side);
    SetDollPose(actor, PoseNormal);
    LowerLevel(SkillAnimAlpha[kPicture], 15.9375);
    ShrinkChargeAura(DollSize(actor), 6.0);
    TurnChargeAura();
    SkillAnimFrame = n + 1;
}

// --- 510 -------------------------------------------------------------------------------
constexpr int kPairs = 16;  // slot k and its partner 100 + k
constexpr int kPillar = 200;
constexpr double kRingY = 426.0;

// The point of a light at `angle` on the ring of radius R about `centre`,
// flattened to a quarter of its height.
Vec2 OnRing(Vec2 centre, double angle, double radius) {
    return Vec2{float(double(centre.x) + std::cos(angle) * radius),
                float(double(centre.y) + std::sin(angle) * radius * 0.25)};
}

void SetUp510(int32_t side) {
    const Battler& target = AnimTarget(side);
    const float size = DollSize(target);
    const Vec2 t = DollCentre(target);
    const double r = double(size) * 32.0;
    for (int k = 0; k < kPairs; ++k)
        for (int s : {k, 100 + k}) {
            // The partners start on opposite ends of the ring.
            SkillAnimParamA[s] = float((s < 100) == (side != 1) ? PI : 0.0);
            SkillAnimGoal[s] = SkillAnimPos[s] = OnRing(Vec2{t.x, float(kRingY)}, SkillAnimParamA[s], r);
            SkillAnimVel[s] = Vec2{0.0f, -size};  // rising speed
            SkillAnimAngle[s] = 0.0f;
            SkillAnimScale[s] = 3.0f;
            SkillAnimAlpha[s] = 0.0f;
            SkillAnimParamE[s] = float(10 * k);  // start frame
        }
    for (int k = 0; k < kPairs; ++k) SkillAnimParamB[k] = 0.0f;  // the pair in front
    SkillAnimPos[kPillar] = Vec2{t.x, float(double(t.y) - double(size) * 256.0)};
    SkillAnimScale[kPillar] = 0.0f;  // its width factor
    SkillAnimAlpha[kPillar] = 255.0f;
    StartChargeAura(GroundAuraPlace(t.x));
    SkillAnimAlpha[kScreenTintSlot] = 0.0f;
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void Gather510(int32_t side) {
    Battler& target = AnimTarget(side);
    RaiseLevel(SkillAnimAlpha[kScreenTintSlot], 4.0);
    if (SkillAnimAlpha[kScreenTintSlot] > 64.0f) SkillAnimAlpha[kScreenTintSlot] = 64.0f;
    if (ChargeAuraFrame(side, DollSize(target), 4.0, 48.0)) {
        PlaySoundEffect(89);
        SetDollPose(target, PoseHit);
    }
}

void Spiral510(int32_t side) {
    const int32_t n = SkillAnimFrame;
    if (n >= 120) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    const Battler& target = AnimTarget(side);
    const float size = DollSize(target);
    const double r = double(size) * 32.0, turn = AnimDirection(side) * PI / 20.0;
    TurnChargeAura();
    SkillAnimScale[kPillar] = float(double(SkillAnimScale[kPillar]) + double(size) / 30.0);
    if (SkillAnimScale[kPillar] > size) SkillAnimScale[kPillar] = size;
    for (int k = 0; k < kPairs; ++k)
        for (int s : {k, 100 + k}) {
            if (!(SkillAnimParamE[s] <= float(n))) continue;
            RaiseLevel(SkillAnimAlpha[s], 15.9375);
            SkillAnimGoal[s].x = DollCentre(target).x;
            SkillAnimGoal[s].y += SkillAnimVel[s].y;
            float& angle = SkillAnimParamA[s];
            SkillAnimPos[s] = OnRing(SkillAnimGoal[s], angle, r);
            if (s < 100) {
                if (angle > 0.0f) SkillAnimParamB[k] = 0.0f;  // in front
                if (angle < 0.0f) SkillAnimParamB[k] = 1.0f;  // behind
            }
            angle = float(double(angle) + (s < 100 ? -turn : turn));
            if (angle > PI) angle = float(double(angle) - 2.0 * PI);
            if (angle < -PI) angle = float(double(angle) + 2.0 * PI);
        }
    SkillAnimFrame = n + 1;
}

void Close510(int32_t side) {
    const int32_t n = SkillAnimFrame;
    if (n >= 16) {
        SetDollPose(AnimActor(side), PoseNormal);
        for (int k = 0; k < kPairs; ++k) SkillAnimAlpha[k] = 0.0f;
        SkillAnimPhase = kDonePhase;
        SkillAnimFrame = 0;
        return;
    }
    const float size = DollSize(AnimTarget(side));
    LowerLevel(SkillAnimScale[kPillar], double(size) * 0.0625);
    ShrinkChargeAura(size, 4.0);
    LowerLevel(SkillAnimAlpha[kScreenTintSlot], 4.0);
    TurnChargeAura();
    for (int k = 0; k < kPairs; ++k) {
        LowerLevel(SkillAnimAlpha[k], 15.9375);
        LowerLevel(SkillAnimAlpha[100 + k], 15.9375);
    }
    SkillAnimFrame = n + 1;
}

// The foot of the pillar on the ground line, from the top middle of its cell.
void DrawPillarFoot() {
    if (SkillAnimScale[kPillar] > 0.0f)
        DrawImageRotated2F(SkillAnimPos[kPillar].x, float(kGroundLine), 28.0f, 0.0f, double(SkillAnimScale[kPillar]),
                           0.0, Spotlight2Images[3], 1, 0);
}

// The pairs on one side of the target: behind it (depth 1) or in front (0).
void DrawPairs(float depth) {
    for (int k = 0; k < kPairs; ++k) {
        if (SkillAnimParamB[k] != depth) continue;
        DrawSpriteLayer(k, k, kBlendAdd, Sheets().tyuudama[1], false);
        DrawSpriteLayer(100 + k, 100 + k, kBlendAdd, Sheets().tyuudama[1], false);
    }
}

}  // namespace

// --- 501 -------------------------------------------------------------------------------
int SkillAnimStep501(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SetUp501();
        return 1;
    case 1:
        Beams501(side);
        return 1;
    case 2:
        Orbs501();
        return 1;
    case 3:
        if (LowerLevel(SkillAnimAlpha[kPicture], kFadeStep) || SkillAnimAlpha[kPicture] == 0.0f) {
            SetDollPose(AnimActor(side), PoseNormal);
            SkillAnimPhase = kDonePhase;
        }
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawBack501(int32_t) {
    BeginAnimDraw();
    DrawFieldPicture(YoiyamiImage);
    EndAnimDraw();
}

void SkillAnimDrawFront501(int32_t) {
    BeginAnimDraw();
    DrawConvergingBeams(0, kBeams, Sheets().laser[1]);
    DrawSpriteLayer(100, 100 + 2 * kOrbRow - 1, kBlendAdd, Sheets().oodama2[9], false);
    EndAnimDraw();
}

// --- 502 -------------------------------------------------------------------------------
namespace {
constexpr int kBall = 0, kMuzzle = 100, kHead = 101;
}  // namespace

namespace {

void Close502(int32_t side) {
    SetDollPose(AnimActor(side), PoseNormal);  // the target keeps its hit pose
    SkillAnimPhase = kDonePhase;
}

void SetUp502(int32_t side) {
    const Battler& actor = AnimActor(side);
    const double sign = AnimDirection(side);
    SkillAnimPos[kBall] = Vec2{
        float(double(DollCentre(actor).x) + sign * (double(DollSize(actor)) * 16.0 + 64.0)),
        DollCentre(AnimTarget(side)).y};
    SkillAnimScale[kBall] = 0.0f;
    SkillAnimPos[kMuzzle] = Vec2{float(double(SkillAnimPos[kBall].x) + sign * 192.0), SkillAnimPos[kBall].y};
    SkillAnimScale[kMuzzle] = 0.0f;
    SkillAnimParamB[kMuzzle] = 0.0f;  // pulse factor
    SkillAnimParamC[kMuzzle] = 0.0f;  // pulse direction: 0 falling
    SkillAnimPos[kHead] = SkillAnimPos[kMuzzle];
    SkillAnimVel[kHead] = Vec2{float(sign * 64.0), 0.0f};
    SkillAnimAlpha[kHead] = 0.0f;
    SkillAnimParamB[kHead] = 0.0f;  // hit
    PlaySoundEffect(89);
    SetDollPose(AnimActor(side), PoseActing);
    EnterFirstPhase();
}

void Open502(int32_t side) {
    if (SkillAnimFrame >= 30) {
        SkillAnimPhase = 2;
        SkillAnimFrame = 0;
        return;
    }
    SkillAnimScale[kBall] += double(float(1.0 / 15.0));
    if (SkillAnimScale[kBall] > 2.0f) SkillAnimScale[kBall] = 2.0f;
    ++SkillAnimFrame;
}

void Body502(int32_t side) {
    const int32_t c = ++SkillAnimFrame;
    if (c >= 240) {
        SkillAnimPhase = 3;
        SkillAnimFrame = 0;
        return;
    }
    float& pulse = SkillAnimParamB[kMuzzle];
    float& rising = SkillAnimParamC[kMuzzle];
    if (rising == 0.0f) {
        pulse -= 0.02;
        if (pulse < 0.95f) {
            pulse = 0.95f;
            rising = 1.0f;
        }
    } else {
        pulse += 0.02;
        if (pulse > 1.0f) {
            pulse = 1.0f;
            rising = 0.0f;
        }
    }
    if (c < 30) {
        if (c == 1) PlaySoundEffect(SoundCharge);
        SkillAnimScale[kMuzzle] += 0.1875;
        if (SkillAnimScale[kMuzzle] > 6.0f) SkillAnimScale[kMuzzle] = 6.0f;
    } else if (c < 130) {
        if (c == 30) PlaySoundEffect(SoundFire);
        SkillAnimAlpha[kHead] = 255.0f;
        MoveSprite(kHead);
        Battler& target = AnimTarget(side);
        if (HitTestDollImage(target, SkillAnimPos[kHead].x, SkillAnimPos[kHead].y, 0.0) &&
            SkillAnimParamB[kHead] == 0.0f) {
            SetDollPose(target, PoseHit);
            SkillAnimParamB[kHead] = 1.0f;
        }
    } else {
        SkillAnimScale[kBall] -= 0.0625;
        SkillAnimScale[kMuzzle] -= 0.1875;
        if (SkillAnimScale[kMuzzle] < 0.0f) {
            SkillAnimScale[kMuzzle] = 0.0f;
            SkillAnimFrame = 1024;
        }
    }
}

}  // namespace

int SkillAnimStep502(int32_t side) {
    return ThreePhaseStep(side, SetUp502, Open502, Body502, Close502);
}

void SkillAnimDrawFront502(int32_t) {
    const int cell = Sheets().beamEnd[9];
    BeginAnimDraw();
    SetBlendMode(kBlendSubtract, 255);
    DrawImageRotatedF(SkillAnimPos[kBall].x, SkillAnimPos[kBall].y, double(SkillAnimScale[kBall]), 0.0, cell, 1, 0);
    const double muzzle = double(SkillAnimParamB[kMuzzle]) * double(SkillAnimScale[kMuzzle]);
    DrawImageRotatedF(SkillAnimPos[kMuzzle].x, SkillAnimPos[kMuzzle].y, muzzle, 0.0, cell, 1, 0);
    if (SkillAnimAlpha[kHead] > 0.0f) {
        DrawImageRotatedF(SkillAnimPos[kHead].x, SkillAnimPos[kHead].y, muzzle, 0.0, cell, 1, 0);
        // The body from the muzzle to the head: the cell stood on its side.
        const double length = (double(SkillAnimPos[kHead].x) - double(SkillAnimPos[kMuzzle].x)) * 0.0625;
        DrawImageRotated3F(SkillAnimPos[kMuzzle].x, SkillAnimPos[kMuzzle].y, 32.0f, 16.0f, muzzle * 0.8, length,
                           PI / 2.0, Sheets().beam[9], 1, 0);
    }
    EndAnimDraw();
}

// --- 503 -------------------------------------------------------------------------------
int SkillAnimStep503(int32_t side) { return ChargedStep(side, SetUp503, Orbs503, Close503); }

void SkillAnimDrawFront503(int32_t side) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Upright, kBlendSubtract, Sheets().mgc6[9]);
    DrawSpriteLayer(0, 2, kBlendAdd, Sheets().oodama2[9], true, side == 1 ? 1 : 0);
    EndAnimDraw();
}

// --- 504 -------------------------------------------------------------------------------
int SkillAnimStep504(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SetUp504(side);
        return 1;
    case 1:
        Spread504(side);
        return 1;
    case 2:
        Dart504(side);
        return 1;
    case 3:
        if (SkillAnimFrame == 0) {
            for (int i = 0; i < 4; ++i) SkillAnimAlpha[i] = 0.0f;
            ++SkillAnimFrame;
        } else {
            SetDollPose(AnimActor(side), PoseNormal);
            SkillAnimPhase = kDonePhase;
        }
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawFront504(int32_t) {
    const int cell = Sheets().en[2];
    BeginAnimDraw();
    for (int i = 0; i < 4; ++i) {
        const int level = LevelOf(SkillAnimAlpha[i]);
        if (level <= 0) continue;
        SetBlendMode(kBlendAdd, level);
        // A flat ring and a smaller one inside it.
        const double scale = SkillAnimScale[i];
        DrawImageRotated3F(SkillAnimPos[i].x, SkillAnimPos[i].y, 33.0f, 33.0f, scale, scale * 0.4, 0.0, cell, 1, 0);
        DrawImageRotated3F(SkillAnimPos[i].x, SkillAnimPos[i].y, 33.0f, 33.0f, scale * 0.5, scale * 0.2, 0.0, cell, 1,
                           0);
    }
    EndAnimDraw();
}

// --- 505 -------------------------------------------------------------------------------
int SkillAnimStep505(int32_t side) { return ChargedStep(side, SetUp505, Rings505); }

void SkillAnimDrawFront505(int32_t) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Upright, kBlendSubtract, Sheets().mgc6[9]);
    DrawSpriteLayer(0, kRings505 - 1, kBlendAdd, Sheets().en[1], false);
    EndAnimDraw();
}

// --- 506 -------------------------------------------------------------------------------
int SkillAnimStep506(int32_t side) { return ThreePhaseStep(side, SetUp506, Swell506, Strike506, Fade506); }

void SkillAnimDrawBack506(int32_t) {
    BeginAnimDraw();
    DrawTintLayer(255, 255, 255, kBlendSubtract, kDarkness);
    DrawFieldPicture(LostCrysisImage);
    EndAnimDraw();
}

void SkillAnimDrawFront506(int32_t) {
    BeginAnimDraw();
    DrawSpriteLayer(0, 0, kBlendAdd, Sheets().oodama2[9]);
    EndAnimDraw();
}

int SkillAnimStep507(int32_t side) { return ArrowCourseStep(side, 1); }

void SkillAnimDrawFront507(int32_t side) { DrawArrowCourse(side, 1); }

// --- 508 -------------------------------------------------------------------------------
int SkillAnimStep508(int32_t side) { return ChargedStep(side, SetUp508, Orbs508); }

void SkillAnimDrawFront508(int32_t) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Upright, kBlendSubtract, Sheets().mgc6[9]);
    DrawSpriteLayer(0, 2, kBlendSubtract, Sheets().tyuudama[9], false);
    EndAnimDraw();
}

// --- 509 -------------------------------------------------------------------------------
int SkillAnimStep509(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SetUp509(side);
        return 1;
    case 1:
        RaiseLevel(SkillAnimAlpha[kPicture], 15.9375);
        ChargeAuraFrame(side, DollSize(AnimActor(side)), 6.0, 64.0);
        return 1;
    case 2:
        Streaks509(side);
        return 1;
    case 3:
        Close509(side);
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawBack509(int32_t) {
    BeginAnimDraw();
    DrawFieldPicture(AnkokuenbuImage);
    DrawAuraLayer(AuraForm::Upright, kBlendAdd, Sheets().mgc6[1]);
    EndAnimDraw();
}

void SkillAnimDrawFront509(int32_t) {
    BeginAnimDraw();
    for (int s = 0; s < kStreaks509; ++s) {
        const int level = LevelOf(SkillAnimAlpha[s]);
        if (level <= 0) continue;
        SetBlendMode(kBlendAdd, level);
        const double scale = SkillAnimScale[s];
        DrawImageRotated3F(SkillAnimPos[s].x, SkillAnimPos[s].y, 61.0f, 5.0f, scale * 1.5, scale,
                           double(SkillAnimAngle[s]), Sheets().laser[2], 1, 0);
    }
    EndAnimDraw();
}

// --- 510 -------------------------------------------------------------------------------
int SkillAnimStep510(int32_t side) { return ThreePhaseStep(side, SetUp510, Gather510, Spiral510, Close510); }

void SkillAnimDrawBack510(int32_t) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Ground, kBlendAdd, Sheets().mgc5[11]);
    SetBlendMode(kBlendAdd, 255);
    DrawPillarFoot();
    DrawPairs(1.0f);
    EndAnimDraw();
}

void SkillAnimDrawFront510(int32_t) {
    BeginAnimDraw();
    SetBlendMode(kBlendAdd, 255);
    if (SkillAnimScale[kPillar] > 0.0f) {
        // The pillar from high above down to the ground line.
        const double w = 28.0 * double(SkillAnimScale[kPillar]);
        const double x = SkillAnimPos[kPillar].x;
        const float y = SkillAnimPos[kPillar].y, ground = float(kGroundLine);
        DrawImageQuadF(float(x - w), y, float(x + w), y, float(x + w), ground, float(x - w), ground,
                       Spotlight2Images[0], 1);
        DrawPillarFoot();
    }
    DrawPairs(0.0f);
    DrawTintLayer(255, 255, 255, kBlendSubtract);
    EndAnimDraw();
}

