#include "skill_anims/anims_416_424.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/orbits.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/volleys.h"
#include "skill_anims/own_images.h"

namespace {

// --- Skills 416 and 424: a sprite spinning on the target ---------------------------------
// Slot 0; with `cells` its cell (ParamA) runs 0, 1, 2 for two frames each.

void SpinnerCell(bool cells, int counter) {
    if (cells) SkillAnimParamA[0] = float((counter / 2) % 3);
}

// Set-up; a 61-frame charge (the level rising by 12 in the first 60); a
// 30-frame hold; the fade, the level falling by 12 from its 31st frame.
int SpinnerOnTargetStep(int32_t side, bool cells) {
    switch (SkillAnimPhase) {
    case 0: {
        const Battler& target = AnimTarget(side);
        SkillAnimPos[0] = DollCentre(target);
        SkillAnimScale[0] = DollSize(target);
        SkillAnimAngle[0] = SkillAnimAlpha[0] = SkillAnimParamA[0] = 0.0f;
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        return 1;
    }
    case 1: {  // charge
        if (PhaseOver(61)) return 1;
        const int c = ++SkillAnimFrame;
        if (c == 1) {
            PlaySoundEffect(76);
            SetDollPose(AnimActor(side), PoseActing);
        }
        SpinnerCell(cells, c);
        if (c <= 60) RaiseLevel(SkillAnimAlpha[0], 12.0);
        TurnSphere(side);
        return 1;
    }
    case 2:  // hold
        if (PhaseOver(30)) return 1;
        SpinnerCell(cells, SkillAnimFrame++);
        TurnSphere(side);
        return 1;
    case 3:  // fade
        SpinnerCell(cells, SkillAnimFrame);
        TurnSphere(side);
        if (++SkillAnimFrame >= 31) {
            SkillAnimAlpha[0] -= 12.0;
            if (SkillAnimAlpha[0] <= 0.0f) {
                SkillAnimAlpha[0] = 0.0f;
                EndWithActorBack(side);
            }
        }
        return 1;
    default:
        return 0;
    }
}

// --- Skills 420 and 422: bolts falling from above the screen -----------------------------
// Bolts in slots 0..count - 1: ParamA the launch frame, ParamB 1 once hit.

void PlaceBolt(int k, double x, int launch) {
    constexpr double kScale = 4.0;
    SkillAnimPos[k] = Vec2{float(x), float(kScale * -72.0)};
    SkillAnimVel[k] = Vec2{0.0f, 32.0f};
    SkillAnimScale[k] = float(kScale);
    SkillAnimAngle[k] = 0.0f;
    SkillAnimAlpha[k] = 255.0f;
    SkillAnimParamA[k] = float(launch);
    SkillAnimParamB[k] = 0.0f;
}

struct FallingBolts {
    int count;
    bool hitTest;       // a bolt strikes the target on passing it
    bool strikeAtOnce;  // the target shows hit from the start
};

// After the set-up: one frame with the actor acting, 90 frames of falling
// (sound 50 in each launch frame), one closing frame.
int FallingBoltsPhases(int32_t side, const FallingBolts& v) {
    switch (SkillAnimPhase) {
    case 1:
        SetDollPose(AnimActor(side), PoseActing);
        if (v.strikeAtOnce) SetDollPose(AnimTarget(side), PoseHit);
        AdvanceAnimPhase();
        return 1;
    case 2: {  // fall, frames 0-89
        if (PhaseOver(90)) return 1;
        const int c = SkillAnimFrame++;
        OncePerCallSound launch, hit;
        // Every bolt due falls before any is tested, so a frame's launch is
        // heard before its hits.
        for (int k = 0; k < v.count; ++k) {
            const int at = int(SkillAnimParamA[k]);
            if (c >= at) MoveSprite(k);
            if (c == at) launch.Play(50);
        }
        for (int k = 0; k < v.count; ++k) {
            if (!v.hitTest || SkillAnimParamB[k] != 0.0f || !HitsTarget(side, k)) continue;
            SkillAnimParamB[k] = 1.0f;
            hit.Play(68);
            SetDollPose(AnimTarget(side), PoseHit);
        }
        return 1;
    }
    case 3:
        for (int k = 0; k < v.count; ++k) SkillAnimAlpha[k] = 0.0f;
        EndWithActorBack(side);
        return 1;
    default:
        return 0;
    }
}

void DrawFallingBolts(int count) {
    BeginAnimDraw();
    SetBlendMode(kBlendAdd, 255);
    for (int k = 0; k < count; ++k)
        if (LevelOf(SkillAnimAlpha[k]) > 0)
            DrawImageRotatedF(SkillAnimPos[k].x, SkillAnimPos[k].y, double(SkillAnimScale[k]),
                              double(SkillAnimAngle[k]), SkillEffectSheets.kaminari_2[0], 1);
    EndAnimDraw();
}

}  // namespace

// ================================ Skill 416 ===============================================

int SkillAnimStep416(int32_t side) { return SpinnerOnTargetStep(side, false); }
void SkillAnimDrawFront416(int32_t side) { DrawSpinningSprite(side, ThunderBaleImage); }

// ================================ Skill 417 ===============================================
// Skill 28's javelin volley with three javelins at alternating heights.

int SkillAnimStep417(int32_t side) {
    static const double kDy[3] = {32.0, -32.0, 32.0};
    static const int kLaunch[3] = {0, 10, 20};
    return BladeVolleyStep(side, {3, kDy, kLaunch, PI / 2.0, 0.0, 76, true, false, true});
}

void SkillAnimDrawFront417(int32_t side) {
    DrawVolleyLayer(side, SkillEffectSheets.mgc6[7], 3, SkillEffectSheets.tyuudama[2]);
}

// ================================ Skill 418 ===============================================
// Three sparks thrown from above the actor's head, as skill 29 throws its
// shots, with sound 76 (slots 0-2: ParamA launch frame, ParamB cell, ParamC
// cell timer), drawn by skill 123's layer. The throw ends in the call whose
// counter reaches 90, or in the call after a frame that leaves every spark
// out; either call only ends it, and the fade begins with the call after.
namespace {

// Every launched spark turns through its three cells.
void TurnSparkCells(int frame) {
    for (int k = 0; k < 3; ++k)
        if (frame >= int(SkillAnimParamA[k])) CycleCells(SkillAnimParamC[k], SkillAnimParamB[k], 0, 3);
}

}  // namespace

int SkillAnimStep418(int32_t side) { return OverheadShotsStep(side, 4.0, 76, TurnSparkCells); }

void SkillAnimDrawFront418(int32_t) { DrawThreeShotVolley(SkillEffectSheets.mgc6[7], SkillEffectSheets.denki); }

// ================================ Skill 419 ===============================================
// Chains in slots 0-2: root SkillAnimPos, ParamA the flip flag, ParamB the
// jitter phase. The charge radius (never drawn) is the aura slot's.

namespace {

// End: the radius closing.
void Close419(int32_t side) {
    Battler& actor = AnimActor(side);
    const double s = DollSize(actor);
    if (SkillAnimFrame++ == 0) {
        for (int k = 0; k < 3; ++k) SkillAnimAlpha[k] = 0.0f;
        SetDollPose(actor, PoseNormal);
    }
    if (ShrinkChargeAura(float(s), 3.0)) FinishAnimSteps();
}

void SetUp419(int32_t side) {
    Battler& actor = AnimActor(side);
    const double s = DollSize(actor), d = AnimDirection(side);
    const Vec2 a = DollCentre(actor);
    const Vec2 root{float(double(a.x) + 8.0 * s * d), a.y};
    for (int k = 0; k < 3; ++k) {
        SkillAnimPos[k] = root;
        SkillAnimScale[k] = 3.0f;
        SkillAnimAlpha[k] = SkillAnimParamA[k] = SkillAnimParamB[k] = 0.0f;
    }
    StartChargeAura(root);
    EnterFirstPhase();
}

// Charge, 16 frames with the set-up's.
void Open419(int32_t side) {
    Battler& actor = AnimActor(side);
    const double s = DollSize(actor);
    const int c = ++SkillAnimFrame;
    if (c == 1) SetDollPose(actor, PoseActing);
    GrowChargeAura(float(s), 3.0, 32.0);
    if (c >= 16) {
        SkillAnimScale[kAuraSlot] = float(s * 32.0);
        AdvanceAnimPhase();
    }
}

// Chains, f = 1 ... 89.
void Body419(int32_t side) {
    const double d = AnimDirection(side);
    const int f = ++SkillAnimFrame;
    if (f >= 90) {
        AdvanceAnimPhase();
        Close419(side);
        return;
    }
    for (int k = 0; k < 3; ++k) {
        SkillAnimParamA[k] = float((f / 4) % 2);
        if ((f + 5 * k) % 8 == 0) SkillAnimParamB[k] = float(double(GetRandom(360)) * PI / 180.0);
        SkillAnimAngle[k] = float(PI / 2.0 * d + 0.5 * std::sin(double(SkillAnimParamB[k])));
    }
    if (f == 1) {
        for (int k = 0; k < 3; ++k) SkillAnimAlpha[k] = 255.0f;
        PlaySoundEffect(50);
    }
    if (f == 10) SetDollPose(AnimTarget(side), PoseHit);
    if (f >= 80)
        for (int k = 0; k < 3; ++k) LowerLevel(SkillAnimAlpha[k], 25.5);
}

}  // namespace

int SkillAnimStep419(int32_t side) {
    return ThreePhaseStep(side, SetUp419, Open419, Body419, Close419, true);
}

void SkillAnimDrawFront419(int32_t) {
    BeginAnimDraw();
    for (int k = 0; k < 3; ++k) {
        const int level = LevelOf(SkillAnimAlpha[k]);
        if (level <= 0) continue;
        SetBlendMode(kBlendAdd, level);
        const double scale = SkillAnimScale[k], angle = SkillAnimAngle[k];
        const int flip = SkillAnimParamA[k] == 1.0f ? 1 : 0;
        float x = SkillAnimPos[k].x, y = SkillAnimPos[k].y;
        DrawImageRotated3F(x, y, 13.0f, 48.0f, scale, scale, angle, SkillEffectSheets.kaminari[2], 1, flip);
        const double along = angle - PI / 2.0;
        for (int n = 0; n < 10; ++n) {
            x = float(double(x) + 48.0 * scale * std::cos(along));
            y = float(double(y) + 48.0 * scale * std::sin(along));
            DrawImageRotated3F(x, y, 13.0f, 48.0f, scale, 3.0, angle, SkillEffectSheets.kaminari[1], 1, flip);
        }
    }
    EndAnimDraw();
}

// ================================ Skill 420 ===============================================

int SkillAnimStep420(int32_t side) {
    if (SkillAnimPhase == 0) {
        const double x = DollCentre(AnimTarget(side)).x, d = AnimDirection(side);
        for (int k = 0; k < 4; ++k) PlaceBolt(k, x + (104.0 * k - 156.0) * d, 4 * k);
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        return 1;
    }
    return FallingBoltsPhases(side, FallingBolts{4, true, false});
}

void SkillAnimDrawFront420(int32_t) { DrawFallingBolts(4); }

// ================================ Skill 421 ===============================================

int SkillAnimStep421(int32_t side) { return DiamondFanVolleyStep(side, 4.0); }
void SkillAnimDrawFront421(int32_t) { DrawSpriteFront(0, 8, kBlendAlpha, SkillEffectSheets.fuda[7]); }

// ================================ Skill 422 ===============================================

int SkillAnimStep422(int32_t side) {
    if (SkillAnimPhase == 0) {
        const Battler& target = AnimTarget(side);
        const double x = DollCentre(target).x, st = DollSize(target), d = AnimDirection(side);
        PlaceBolt(0, x - 32.0 * st * d, 0);
        PlaceBolt(1, x + 32.0 * st * d, 0);
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        return 1;
    }
    return FallingBoltsPhases(side, FallingBolts{2, false, true});
}

void SkillAnimDrawFront422(int32_t) { DrawFallingBolts(2); }

// ================================ Skill 423 ===============================================
// The bolt in slot 0, followers 1-4 (their size the scale; ParamB 1 once
// hit), the burst in slot 5 (ParamA its cell, ParamB its timer); the charge
// aura where the bolt starts.
namespace {
constexpr int kBurst = 5;
}  // namespace

namespace {

void Fade423(int32_t side) {
    SkillAnimAlpha[kBurst] = 0.0f;
    StandardFadePhase(side, 0, 3);
}

void SetUp423(int32_t side) {
    const double d = AnimDirection(side);
    const Battler& actor = AnimActor(side);
    const Battler& target = AnimTarget(side);
    const Vec2 a = DollCentre(actor), t = DollCentre(target);
    const Vec2 p{float(double(a.x) + double(DollSize(actor)) * 32.0 * d), t.y};
    SkillAnimPos[0] = p;
    SkillAnimVel[0] = Vec2{float(48.0 * d), 0.0f};
    SkillAnimAngle[0] = float(PI / 2.0 * d);
    SkillAnimScale[0] = 4.0f;
    SkillAnimAlpha[0] = 0.0f;
    for (int k = 1; k <= 4; ++k) {
        SkillAnimPos[k] = p;
        SkillAnimVel[k] = Vec2{float(32.0 * k * d), 0.0f};
        SkillAnimScale[k] = float(128.0 / k);
        SkillAnimAlpha[k] = SkillAnimParamB[k] = 0.0f;
    }
    SkillAnimPos[kBurst] = t;
    SkillAnimScale[kBurst] = DollSize(target);
    SkillAnimAngle[kBurst] = SkillAnimAlpha[kBurst] = 0.0f;
    SkillAnimParamA[kBurst] = SkillAnimParamB[kBurst] = 0.0f;
    StartChargeAura(p);
    EnterFirstPhase();
}

void Strike423(int32_t side) {
    const double d = AnimDirection(side);
    const int f = ++SkillAnimFrame;
    // The call that finds the counter at 240 or past it (the burst over, or
    // the time out) only ends the strike; the fade begins with the next.
    if (f >= 240) {
        AdvanceAnimPhase();
        return;
    }
    TurnChargeAura();
    if (f < 30) {  // warm-up
        if (f == 1) PlaySoundEffect(107);
        for (int k = 1; k <= 2; ++k) {
            SkillAnimAlpha[k] = 255.0f;
            SkillAnimPos[k].x = float(double(SkillAnimPos[k].x) + (k == 1 ? 4.0 : 2.0) * d);
        }
        return;
    }
    MoveSprite(0);
    if (f == 30) {
        SkillAnimAlpha[0] = 255.0f;
        PlaySoundEffect(76);
    }
    OncePerCallSound hit;
    for (int k = 1; k <= 4; ++k) {
        SkillAnimAlpha[k] = 255.0f;
        SkillAnimScale[k] += 8.0;
        const float x = SkillAnimPos[k].x, bolt = SkillAnimPos[0].x;
        if (d > 0.0 ? x < bolt : x > bolt) MoveSprite(k);
        if (SkillAnimParamB[k] == 0.0f && HitsTarget(side, k)) {
            SkillAnimParamB[k] = 1.0f;
            hit.Play(68);
            SetDollPose(AnimTarget(side), PoseHit);
            PlaySoundEffect(76);
            SkillAnimAlpha[kBurst] = 255.0f;
        }
    }
    if (SkillAnimAlpha[kBurst] > 0.0f &&
        AdvanceCellTimer(SkillAnimParamB[kBurst], SkillAnimParamA[kBurst]) &&
        SkillAnimParamA[kBurst] >= 4.0f) {
        SkillAnimAlpha[kBurst] = 0.0f;
        SkillAnimFrame = kPhaseOver;
    }
}

}  // namespace

int SkillAnimStep423(int32_t side) {
    return ChargedShotStep(side, SetUp423, Strike423, Fade423);
}

void SkillAnimDrawFront423(int32_t side) {
    BeginAnimDraw();
    DrawUprightAura(SkillEffectSheets.mgc6[7]);
    const double turn = 16.0 * double(SkillAnimParamC[kAuraSlot]);
    for (int k = 1; k <= 2; ++k)
        if (LevelOf(SkillAnimAlpha[k]) > 0)
            DrawAuraQuad(AuraForm::Upright, kBlendAdd, SkillEffectSheets.uzudan[7], SkillAnimPos[k],
                         double(SkillAnimScale[k]), turn);
    if (LevelOf(SkillAnimAlpha[kBurst]) > 0)
        DrawSlotSprite(kBurst, kBlendAlpha, SparkJavelinImages[int(SkillAnimParamA[kBurst]) % 4],
                       double(SkillAnimScale[kBurst]), double(SkillAnimAngle[kBurst]), side == 1 ? 1 : 0);
    const int flip = (int(SkillAnimParamC[kAuraSlot]) / 2) % 2 != 0 ? 1 : 0;
    DrawSlotSprite(0, kBlendAdd, SkillEffectSheets.kaminari_2[0], double(SkillAnimScale[0]), double(SkillAnimAngle[0]),
                   flip);
    EndAnimDraw();
}

// ================================ Skill 424 ===============================================

int SkillAnimStep424(int32_t side) { return SpinnerOnTargetStep(side, true); }
void SkillAnimDrawFront424(int32_t side) { DrawFieldSprite(side, &SkillEffectSheets.denki_dai[6]); }
