#include "skill_anims/kit/arrows.h"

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
