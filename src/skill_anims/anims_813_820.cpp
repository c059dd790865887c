#include "skill_anims/anims_813_820.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/auras.h"
#include "skill_anims/kit/falls.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/fanned_volley.h"
#include "skill_anims/kit/orb_ring.h"
#include "skill_anims/kit/shot_courses.h"

namespace {

// ================================ Skill 813 ===============================================
// Orbs 0-7: ParamB the tyuudama.png cell + 1, ParamD the counter value at
// which each starts to show. ParamF[0] is 1 once they darken.
constexpr int kOrbs = 8;
constexpr int kDarkening = 0;  // the ParamF slot of the orbs' blend
constexpr float kOrbCells[kOrbs] = {2, 13, 8, 7, 4, 3, 12, 14};
constexpr int32_t kOrbPhaseEnd = 64;
constexpr int32_t kOrbPause = 30;
constexpr int32_t kOrbFadeCalls = 32;

void SetUp813(int32_t side) {
    const Battler& target = AnimTarget(side);
    const Vec2 t = DollCentre(target);
    const float size = DollSize(target);
    const double sigma = AnimDirection(side);
    const double pi = float(PI);
    for (int i = 0; i < kOrbs; ++i) {
        SkillAnimScale[i] = size;
        const float theta = float(sigma * i * pi * 0.25);
        SkillAnimAngle[i] = theta;
        SkillAnimAlpha[i] = 0.0f;
        const float phi = float(double(theta) - pi * 0.5);
        Vec2 v;
        PolarToVector(v, phi, float(32.0 * size));
        SkillAnimPos[i] = Vec2{t.x + v.x, t.y + v.y};
        SkillAnimParamD[i] = float(8 * i + 1);
        SkillAnimParamB[i] = kOrbCells[i];
    }
    SkillAnimParamF[kDarkening] = 0.0f;
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// The orbs appear one after another while the screen darkens to 64.
void Appear813(int32_t side) {
    const int32_t before = SkillAnimFrame++;
    const int32_t f = SkillAnimFrame;
    if (before == 0) {
        SetDollPose(AnimActor(side), PoseActing);
    } else if (f >= kOrbPhaseEnd) {
        SkillAnimParamF[kDarkening] = 1.0f;
        SkillAnimPhase = 2;
        SkillAnimFrame = 0;
        PlaySoundEffect(32);
        return;
    }
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    tint = float(double(tint) + 4.0);
    if (tint > 64.0f) tint = 64.0f;
    OncePerCallSound appear;
    for (int i = 0; i < kOrbs; ++i) {
        if (f == int32_t(SkillAnimParamD[i])) appear.Play(23);
        if (double(SkillAnimParamD[i]) <= double(f)) RaiseLevel(SkillAnimAlpha[i], 31.875);
    }
}

void Fade813(int32_t side) {
    if (SkillAnimFrame >= kOrbFadeCalls) {
        SetDollPose(AnimActor(side), PoseNormal);
        SkillAnimFrame = 0;
        SkillAnimPhase = kDonePhase;
        return;
    }
    for (int i = 0; i < kOrbs; ++i) LowerLevel(SkillAnimAlpha[i], 7.0);
    LowerLevel(SkillAnimAlpha[kScreenTintSlot], 4.0);
    SkillAnimFrame += 1;
}

// ================================ Skill 814 ===============================================
// Shields 0 and 1.
constexpr int kShields = 2;
constexpr int32_t kShieldRise = 30;
constexpr int32_t kShieldFlight = 15;
constexpr int32_t kShieldFade = 30;

void SetUp814(int32_t side) {
    const Battler& target = AnimTarget(side);
    for (int i = 0; i < kShields; ++i) {
        SkillAnimPos[i] = DollCentre(target);
        SkillAnimScale[i] = DollSize(target);
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimVel[i] = Vec2{};
    }
    SkillAnimVel[0].x = 32.0f;
    SkillAnimVel[1].x = -32.0f;
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
    PlaySoundEffect(108);
    SetDollPose(AnimActor(side), PoseActing);
}

// The shields come back far out on both sides of the actor (15 moves away
// from its centre), or land on it.
void PlaceShieldsAtActor(int32_t side, double moves) {
    const Vec2 a = DollCentre(AnimActor(side));
    for (int i = 0; i < kShields; ++i)
        SkillAnimPos[i] = Vec2{float(double(a.x) + moves * double(SkillAnimVel[i].x)),
                               float(double(a.y) + moves * double(SkillAnimVel[i].y))};
}

// ================================ Skill 815 ===============================================
constexpr int kRings = 3;
constexpr int32_t kRingFrames = 60;

// The target's picture squashes and stretches with a period of 60 frames.
void Wobble815(Battler& target, int32_t f) {
    const float angle = float(PI / 180.0 * f * 6.0);
    const float sine = float(std::sin(double(angle)));
    const double v = 0.25 * double(sine);
    target.spriteScaleX = float(1.0 + v);
    target.spriteScaleY = float(1.0 - v);
}

// ================================ Skill 819 ===============================================
// Whirls 0-2: ParamB the counter value at which each leaves, ParamC 1 once it
// has hit, ParamD 1 once it has left.
constexpr int kWhirls = 3;
constexpr int32_t kWhirlFrames = 90;

void SetUp819(int32_t side) {
    const Battler& actor = AnimActor(side);
    const double sigma = AnimDirection(side);
    const Vec2 start{float(double(DollCentre(actor).x) + 32.0 * double(DollSize(actor)) * sigma),
                     DollCentre(AnimTarget(side)).y};
    for (int i = 0; i < kWhirls; ++i) {
        SkillAnimPos[i] = start;
        SkillAnimVel[i] = Vec2{float(46.0 * sigma), 0.0f};
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamB[i] = float(10 * i);
        SkillAnimParamC[i] = 0.0f;
        SkillAnimParamD[i] = 0.0f;
    }
    StartChargeAura(start);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// A whirl, once its time has come, flies on whether it has hit or not; its
// first hit sends the next one off in the same call.
void Whirls819(int32_t side) {
    OncePerCallSound launch, hit;
    ShotCourseFrame(
        side, kWhirls, kWhirlFrames,
        [&](int k, bool unhit) {
            if (unhit) return;
            MoveSprite(k);
            if (SkillAnimParamD[k] == 0.0f) {
                SkillAnimParamD[k] = 1.0f;
                SkillAnimAlpha[k] = 255.0f;
                launch.Play(79);
            }
        },
        [&](int k) {
            SkillAnimParamB[k + 1] = 1.0f;  // for the last whirl a slot nothing reads
            hit.Play(SoundHit);
        });
}

}  // namespace

// --- 813 -------------------------------------------------------------------------------
int SkillAnimStep813(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SetUp813(side);
        return 1;
    case 1:
        Appear813(side);
        return 1;
    case 2:
        if (++SkillAnimFrame > kOrbPause) {
            SkillAnimFrame = 0;
            SkillAnimPhase = 3;
        }
        return 1;
    case 3:
        Fade813(side);
        return 1;
    default:
        return 0;
    }
}

// The orbs at their angles, mirrored on side 1: drawn over the picture until
// the appearing ends, subtracted from it after.
void SkillAnimDrawFront813(int32_t side) {
    BeginAnimDraw();
    const int mode = SkillAnimParamF[kDarkening] == 0.0f ? kBlendAlpha : kBlendSubtract;
    for (int i = 0; i < kOrbs; ++i) {
        const int level = LevelOf(SkillAnimAlpha[i]);
        if (level <= 0) continue;
        SetBlendMode(mode, level);
        DrawImageRotatedF(SkillAnimPos[i].x, SkillAnimPos[i].y, double(SkillAnimScale[i]), double(SkillAnimAngle[i]),
                          SkillEffectSheets.tyuudama[int(SkillAnimParamB[i]) - 1], 1, side == 1 ? 1 : 0);
    }
    EndAnimDraw();
}

// --- 814 -------------------------------------------------------------------------------
int SkillAnimStep814(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SetUp814(side);
        return 1;
    case 1: {  // the shields fade in on the target
        const int32_t f = ++SkillAnimFrame;
        if (f < kShieldRise) {
            for (int i = 0; i < kShields; ++i) RaiseLevel(SkillAnimAlpha[i], 8.0);
        } else if (f > kShieldRise) {
            SkillAnimFrame = 0;
            SkillAnimPhase = 2;
            PlaySoundEffect(23);
        }
        return 1;
    }
    case 2:  // they fly apart and fade
        if (SkillAnimFrame >= kShieldFlight) {
            PlaySoundEffect(23);
            SkillAnimFrame = 0;
            SkillAnimPhase = 3;
            PlaceShieldsAtActor(side, double(kShieldFlight));
            return 1;
        }
        for (int i = 0; i < kShields; ++i) {
            LowerLevel(SkillAnimAlpha[i], 17.0);
            MoveSprite(i);
        }
        SkillAnimFrame += 1;
        return 1;
    case 3: {  // they close in on the actor and hold
        const int32_t f = ++SkillAnimFrame;
        if (f <= kShieldFlight) {
            for (int i = 0; i < kShields; ++i) {
                RaiseLevel(SkillAnimAlpha[i], 17.0);
                SkillAnimPos[i] = Vec2{SkillAnimPos[i].x - SkillAnimVel[i].x, SkillAnimPos[i].y - SkillAnimVel[i].y};
            }
        } else if (f > 2 * kShieldFlight) {
            SkillAnimFrame = 0;
            SkillAnimPhase = kDonePhase;
            PlaceShieldsAtActor(side, 0.0);
        }
        return 1;
    }
    case 4:  // and fade there
        if (SkillAnimFrame >= kShieldFade) {
            SkillAnimFrame = 0;
            SkillAnimPhase = 5;
            SetDollPose(AnimActor(side), PoseNormal);
            return 1;
        }
        for (int i = 0; i < kShields; ++i) LowerLevel(SkillAnimAlpha[i], 8.0);
        SkillAnimFrame += 1;
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawFront814(int32_t) {
    BeginAnimDraw();
    DrawSpriteLayer(0, kShields - 1, kBlendAdd, FieldProtectImage, false);
    EndAnimDraw();
}

// --- 815 -------------------------------------------------------------------------------
// 316's rings, drawn by 316's layer: their start frames in SkillAnimParamB,
// their levels in SkillAnimAlpha, each stopping at its first value below 0;
// the layer leaves out a ring whose level is not above 0.
namespace {

void Close815(int32_t side) {
    SkillAnimPhase = kDonePhase;
    SetDollPose(AnimActor(side), PoseNormal);
}

void SetUp815(int32_t side) {
    Battler& target = AnimTarget(side);
    for (int i = 0; i < kRings; ++i) {
        SkillAnimPos[i] = DollCentre(target);
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimScale[i] = DollSize(target);
        SkillAnimParamB[i] = float(10 * i);
    }
    EnterFirstPhase();
}

void Open815(int32_t side) {
    Battler& target = AnimTarget(side);
    SetDollPose(AnimActor(side), PoseActing);
    SkillAnimFrame = 0;
    SkillAnimPhase = 2;
    PlaySoundEffect(48);
    SetDollPose(target, PoseHit);
}

void Body815(int32_t side) {
    Battler& target = AnimTarget(side);
    const int32_t f = SkillAnimFrame;
    if (f >= kRingFrames) {
        SkillAnimFrame = 0;
        target.spriteScaleX = target.spriteScaleY = 1.0f;
        SkillAnimPhase = 3;
        return;
    }
    ShrinkingRingsFrame(f, double(DollSize(target)), SkillAnimParamB);
    Wobble815(target, f);
    SkillAnimFrame = f + 1;
}

}  // namespace

int SkillAnimStep815(int32_t side) {
    return ThreePhaseStep(side, SetUp815, Open815, Body815, Close815);
}

// --- 816 and 818 -----------------------------------------------------------------------
namespace {

// arclight.png four times enlarged with its top left corner at (0, -120).
void DrawArc() {
    int w = 0, h = 0;
    GetImageSize(ArcLightImage, &w, &h);
    DrawImageStretched(0, -120, int(4.0 * w + 0.5), int(4.0 * h + 0.5) - 120, ArcLightImage, 1);
}

void DrawArcAt(int level) {
    SetBlendMode(kBlendAdd, level);
    DrawArc();
}

}  // namespace

int SkillAnimStep816(int32_t side) { return FallingColumnStep(side, 6, 153); }

// Nothing behind the dolls; in front, the arc glowing at half the level,
// then the column glowing at the level.
void SkillAnimDrawFront816(int32_t) {
    BeginAnimDraw();
    const int level = LevelOf(SkillAnimAlpha[kScreenTintSlot]);
    if (level > 0) DrawArcAt(level / 2);
    if (level > 0) DrawFallingColumn(kBlendAdd, level);
    EndAnimDraw();
}

// White added over the field at a quarter of the level.
void SkillAnimDrawBack818(int32_t) {
    BeginAnimDraw();
    const int level = LevelOf(SkillAnimAlpha[kScreenTintSlot]);
    if (level > 0) DrawWhiteOverScreen(kBlendAdd, level / 4);
    EndAnimDraw();
}

// The column darkening at the level, then the arc glowing at half of it.
void SkillAnimDrawFront818(int32_t) {
    BeginAnimDraw();
    const int level = LevelOf(SkillAnimAlpha[kScreenTintSlot]);
    if (level > 0) DrawFallingColumn(kBlendSubtract, level);
    if (level > 0) DrawArcAt(level / 2);
    EndAnimDraw();
}

// --- 819 -------------------------------------------------------------------------------
int SkillAnimStep819(int32_t side) {
    return ChargedShotStep(
        side,
        SetUp819,
        Whirls819,
        [](int32_t side) { if (CloseAuraFrame(side, 3.0)) SkillAnimPhase = kDonePhase; });
}

void SkillAnimDrawFront819(int32_t side) {
    BeginAnimDraw();
    DrawUprightAura(SkillEffectSheets.mgc6[6]);
    DrawSpriteLayer(0, kWhirls - 1, kBlendSubtract, SkillEffectSheets.kazeuzudan[6], false, side == 1 ? 1 : 0);
    EndAnimDraw();
}

// The fanned triple volley (step VolleyStep) in fuda.png cell 6.
void SkillAnimDrawFront817(int32_t) { DrawVolleyFront(6, kBlendSubtract); }

// --- 820: the orb ring (kit/orb_ring.h), fast, both dolls tinted, its own aura --------
namespace {
const OrbRingMember kOrbRing820{5.0, 5.0, 128.0, false, true, true};
}  // namespace

int SkillAnimStep820(int32_t side) { return OrbRingStep(side, kOrbRing820); }
void SkillAnimDrawBack820(int32_t) { DrawOrbRingBack(TennchimukyokuImage, kBlendAlpha); }
