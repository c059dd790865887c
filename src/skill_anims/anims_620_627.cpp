#include "skill_anims/anims_620_627.h"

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
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/fanned_volley.h"
#include "skill_anims/kit/shot_courses.h"
#include "skill_anims/own_images.h"

namespace {

constexpr int kFlames = 3;
// Pi as a float (the orbits' turns and wraps of 625 and 626 work with it).
const double kFloatPi = double(float(PI));

void ZeroLevels(int first, int count) {
    for (int i = first; i < first + count; ++i) SkillAnimAlpha[i] = 0.0f;
}

// The wind-down of 620-622: the aura turning and shrinking by 3 x the actor's
// size, the actor's pose back to normal; at radius 0 the flames go.
void WindDown(int32_t side) { CloseAuraClearing(side, kFlames); }

// The flames of 625 and 626 stand on their feet (16, 32), added at their
// levels, cell 12 + ParamF.
void DrawStandingFlames(int first, int last) {
    SetBlendMode(kBlendAdd, 255);
    for (int i = first; i <= last; ++i) {
        const int level = LevelOf(SkillAnimAlpha[i]);
        if (level <= 0) continue;
        SetBlendMode(kBlendAdd, level);
        const double scale = SkillAnimScale[i];
        DrawImageRotated3F(SkillAnimPos[i].x, SkillAnimPos[i].y, 16.0f, 32.0f, scale, scale, 0.0,
                           SkillEffectSheets.hinotama[12 + int(SkillAnimParamF[i])], 1, 0);
    }
}

// --- 620 -------------------------------------------------------------------------------
// Flames 0-2: ParamA direction, ParamB start frame, ParamC struck, ParamD and
// ParamF the cells.

void SetUp620(int32_t side) {
    const float size = DollSize(AnimActor(side));
    const Vec2 p = UprightAuraPlace(side);
    const double a = AngleTo(p, DollCentre(AnimTarget(side)));
    SetUpShotColumn(kFlames, p, a, 24.0f, size);
    for (int i = 0; i < kFlames; ++i) {
        SkillAnimParamA[i] = float(a);
        SkillAnimAngle[i] = 0.0f;
    }
    StartChargeAura(UprightAuraPlace(side));
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// The flames fly on through the target after their first touch.
void Fly620(int32_t side) { PiercingShotsFrame(side, kFlames, 71, SoundHit, FlickerFlameSlot, [](int) {}); }

// --- 621 -------------------------------------------------------------------------------
// Flames 0-2: ParamB start frame, ParamC struck, ParamD frames since the start.

void SetUp621(int32_t side) {
    const Vec2 p = UprightAuraPlace(side);
    const Vec2 t = DollCentre(AnimTarget(side));
    for (int i = 0; i < kFlames; ++i) {
        SkillAnimPos[i] = p;
        SkillAnimVel[i] = Vec2{float((double(t.x) - double(p.x)) * 0.5 / 32.0),
                               float((kGroundLine - double(p.y)) / 32.0 - 16.0)};
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamB[i] = float(16 * i + 1);
        SkillAnimParamC[i] = SkillAnimParamD[i] = 0.0f;
    }
    StartChargeAura(UprightAuraPlace(side));
    // The charge that follows in this call is its first: it counts from 0.
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// Each landing throws the flame up to arrive 32 frames later 16 pixels above
// the target centre's height, and (until it has struck) at its x.
void Hop621(int32_t side) {
    const int32_t g = ++SkillAnimFrame;
    if (g >= 180) {
        SkillAnimPhase = 3;
        WindDown(side);
        return;
    }
    TurnChargeAura();
    const Vec2 t = DollCentre(AnimTarget(side));
    OncePerCallSound launch, hit;
    bool onScreen = false;
    for (int i = 0; i < kFlames; ++i) {
        if (SkillAnimParamB[i] <= float(g)) {
            if (g == int32_t(SkillAnimParamB[i])) {
                SkillAnimAlpha[i] = 255.0f;
                launch.Play(101);
            }
            MoveSprite(i);
            SkillAnimVel[i].y += 1.0;
            SkillAnimParamD[i] += 1.0;
        }
        if (double(SkillAnimPos[i].y) > kGroundLine) {
            SkillAnimPos[i].y = float(kGroundLine);
            if (SkillAnimParamC[i] == 0.0f)
                SkillAnimVel[i].x = float((double(t.x) - double(SkillAnimPos[i].x)) / 32.0);
            SkillAnimVel[i].y = float((double(t.y) - kGroundLine) / 32.0 - 16.0);
        }
        if (HitsTarget(side, i) && SkillAnimParamC[i] == 0.0f) {
            SkillAnimParamC[i] = 1.0f;
            hit.Play(SoundHit);
            SetDollPose(AnimTarget(side), PoseHit);
        }
        const float backX = float(4.0 * double(SkillAnimVel[i].x)), backY = float(4.0 * double(SkillAnimVel[i].y));
        const Vec2 behind{float(double(SkillAnimPos[i].x) - double(backX)),
                          float(double(SkillAnimPos[i].y) - double(backY))};
        if (RectContainsPoint(IntRect{0, 0, 960, 720}, behind)) onScreen = true;
    }
    if (!onScreen) EndPhaseEarly(180);
}

// --- 622 -------------------------------------------------------------------------------
// Flames 0-2: ParamB start frame (0), ParamC struck, ParamD and ParamF the
// cells.

void SetUp622(int32_t side) {
    const double sign = AnimDirection(side);
    const Vec2 p = UprightAuraPlace(side);
    const double a = AngleTo(p, DollCentre(AnimTarget(side)));
    for (int i = 0; i < kFlames; ++i) {
        SkillAnimPos[i] = p;
        const float spread = float(double(i - 1) * PI / 20.0);
        PolarToVector(SkillAnimVel[i], float(a + sign * double(spread)), 32.0f);
        SkillAnimAngle[i] = 0.0f;
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = SkillAnimParamB[i] = SkillAnimParamC[i] = SkillAnimParamD[i] = SkillAnimParamF[i] = 0.0f;
    }
    StartChargeAura(UprightAuraPlace(side));
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// A flame stops where it strikes and fades out over 16 frames; once all three
// are gone the phase ends on the next call.
void Fly622(int32_t side) {
    const int32_t f = SkillAnimFrame;
    OncePerCallSound launch, hit;
    ShotCourseFrame(
        side, kFlames, 60,
        [&](int k, bool unstruck) {
            if (unstruck) {
                MoveSprite(k);
                return;
            }
            if (f == 0) {
                SkillAnimAlpha[k] = 255.0f;
                launch.Play(89);
            }
            FlickerFlameSlot(k);
        },
        [&](int) { hit.Play(SoundHit); });
}

// --- 624 -------------------------------------------------------------------------------
// Blocks 0-2, block 0 the lowest: ParamB start frame, ParamC height of its
// resting place above the ground line, ParamD landed.
constexpr int kBlocks = 3;

void SetUp624(int32_t side) {
    const Battler& actor = AnimActor(side);
    const double x = double(DollCentre(actor).x) + 32.0 * double(DollSize(actor)) * AnimDirection(side);
    for (int i = 0; i < kBlocks; ++i) {
        SkillAnimScale[i] = 4.0f;
        SkillAnimPos[i] = Vec2{float(x), float(double(SkillAnimScale[i]) * -18.0)};
        SkillAnimVel[i] = Vec2{};
        SkillAnimAngle[i] = 0.0f;
        SkillAnimAlpha[i] = 255.0f;
        SkillAnimParamB[i] = float(10 * i);
        SkillAnimParamC[i] = float(double(i) * double(SkillAnimScale[i]) * 6.0);
        SkillAnimParamD[i] = 0.0f;
    }
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void Fall624() {
    const int32_t f = SkillAnimFrame;
    if (f >= 90) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    OncePerCallSound fall;
    for (int i = 0; i < kBlocks; ++i) {
        const int32_t start = int32_t(SkillAnimParamB[i]);
        if (start > f) continue;
        if (start == f) fall.Play(113);
        if (SkillAnimParamD[i] == 0.0f) {
            SkillAnimVel[i].y += 1.0;
            SkillAnimPos[i].y += SkillAnimVel[i].y;
        }
        const double rest = kGroundLine - double(SkillAnimParamC[i]);
        if (double(SkillAnimPos[i].y) > rest && SkillAnimParamD[i] == 0.0f) {
            SkillAnimPos[i].y = float(rest);
            SkillAnimParamD[i] = 1.0f;
        }
    }
    SkillAnimFrame = f + 1;
}

void Fade624(int32_t side) {
    if (SkillAnimFrame >= 30) {
        SkillAnimFrame = 0;
        SkillAnimPhase = kDonePhase;
        SetDollPose(AnimActor(side), PoseNormal);
        return;
    }
    for (int i = 0; i < kBlocks; ++i) LowerLevel(SkillAnimAlpha[i], 8.5);
    ++SkillAnimFrame;
}

// --- 625 -------------------------------------------------------------------------------
// Flames in slots 10-17: ParamA orbit angle, ParamB start frame, ParamE frames
// before circling, ParamC touched the target, ParamD and ParamF the cells.
// Beams 0-5 across the target's centre: SkillAnimAngle slant, SkillAnimScale
// length, ParamB start frame, ParamC width, ParamD width step. Slot 100's
// level dims the field; the aura slot (at the target, never drawn) times the
// charge and the closing.
constexpr int kCircleFirst = 10;
constexpr int kCircleCount = 8;
constexpr int kSlantBeams = 6;
constexpr int kDimming = 100;

void SetUp625(int32_t side) {
    const Battler& target = AnimTarget(side);
    const double sign = AnimDirection(side);
    const Vec2 t = DollCentre(target);
    const Vec2 p{float(double(t.x) + 32.0 * double(DollSize(target)) * sign), t.y};
    const double dx = double(t.x) - double(p.x), dy = double(t.y) - double(p.y);
    SetUpCirclingFlames(kCircleFirst, p, AngleTo(p, t), std::sqrt(dx * dx + dy * dy));
    for (int k = kCircleFirst; k < kCircleFirst + kCircleCount; ++k) SkillAnimAngle[k] = 0.0f;
    for (int i = 0; i < kSlantBeams; ++i) {
        SkillAnimPos[i] = t;
        SkillAnimScale[i] = 1.0f;
        SkillAnimParamC[i] = 0.0f;
        SkillAnimParamD[i] = 0.2f;
        SkillAnimAlpha[i] = 255.0f;
        SkillAnimParamB[i] = float(25 * (i + 1));
    }
    // The random slants in this order: beams 0 and 3 one way, 1 and 4 the
    // other, 2 and 5 level.
    SkillAnimAngle[0] = float(double(GetRandom(3)) * PI / 8.0 * sign);
    SkillAnimAngle[1] = float(-double(GetRandom(3)) * PI / 8.0 * sign);
    SkillAnimAngle[2] = 0.0f;
    SkillAnimAngle[3] = float(double(GetRandom(3)) * PI / 8.0 * sign);
    SkillAnimAngle[4] = float(-double(GetRandom(3)) * PI / 8.0 * sign);
    SkillAnimAngle[5] = 0.0f;
    SkillAnimAlpha[kDimming] = 0.0f;
    StartChargeAura(p);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
    PlaySoundEffect(156);
}

void Dim625() { SkillAnimAlpha[kDimming] = RaisedLevel(SkillAnimAlpha[kDimming], 8.0, 128.0); }

void Charge625(int32_t side) {
    ChargeAuraFrame(side, DollSize(AnimTarget(side)), 3.0, 32.0);
    Dim625();
}

// A beam grows 0.2 of its cell longer a frame and 0.2 wider up to 2.0 (the
// target's hit pose), then thinner until it vanishes below 0.
void SlantBeams625(int32_t g, int32_t side) {
    OncePerCallSound flash;
    for (int i = 0; i < kSlantBeams; ++i) {
        if (!(SkillAnimParamB[i] <= float(g))) continue;
        if (SkillAnimParamB[i] == float(g)) flash.Play(141);
        SkillAnimScale[i] += 0.2;
        SkillAnimParamC[i] += SkillAnimParamD[i];
        if (SkillAnimParamC[i] >= 2.0f) {
            SetDollPose(AnimTarget(side), PoseHit);
            SkillAnimParamD[i] = -SkillAnimParamD[i];
        }
        if (SkillAnimParamC[i] < 0.0f) SkillAnimAlpha[i] = 0.0f;
    }
}

void Burn625(int32_t side) {
    const int32_t g = ++SkillAnimFrame;
    if (g >= 180) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    Dim625();
    TurnChargeAura();
    // On its start frame a flame shows beyond the target and 8 pixels higher;
    // from the next it circles the target (its turns kept in [-pi, pi] with
    // pi rounded to a float).
    CircleFlamesFrame(side, kCircleFirst, g, AnimTarget(side), 0, kFloatPi);
    SlantBeams625(g, side);
}

// The dimming stops where the aura closes (at 40 after 11 calls).
void Close625(int32_t side) {
    LowerLevel(SkillAnimAlpha[kDimming], 8.0);
    for (int k = kCircleFirst; k < kCircleFirst + kCircleCount; ++k) LowerLevel(SkillAnimAlpha[k], 15.9375);
    TurnChargeAura();
    const int closed = ShrinkChargeAura(DollSize(AnimTarget(side)), 3.0);
    SetDollPose(AnimActor(side), PoseNormal);
    if (!closed) return;
    SkillAnimPhase = kDonePhase;
    ZeroLevels(kCircleFirst, kCircleCount);
}

// --- 626 -------------------------------------------------------------------------------
// Flames 0-1: ParamA orbit angle, ParamB frames, ParamF cell.
constexpr int kOrbiting = 2;

void PlaceOnActorCircle(int i, const Battler& actor) {
    const Vec2 a = DollCentre(actor);
    const double r = 32.0 * double(DollSize(actor)), w = SkillAnimParamA[i];
    SkillAnimPos[i] = Vec2{float(double(a.x) + r * std::sin(w)), float(double(a.y) + r * std::cos(w))};
}

// A tenth of pi a frame, counter-clockwise on the screen for both sides; the
// cell changes every 2 frames.
void Orbit626(const Battler& actor) {
    for (int i = 0; i < kOrbiting; ++i) {
        SkillAnimParamA[i] = float(double(SkillAnimParamA[i]) + kFloatPi / 18.0);
        PlaceOnActorCircle(i, actor);
        SkillAnimParamB[i] += 1.0;
        SkillAnimParamF[i] = float((int(SkillAnimParamB[i]) / 2) % 3);
    }
}

// --- 627 -------------------------------------------------------------------------------
// Slot 0 the eye (ParamB its cell timer, ParamC its cell), slot 10 the picture
// behind it; the screen tint level darkens the field.
constexpr int kEye = 0;
constexpr int kBehindEye = 10;

}  // namespace

// ================================ Skill 620 ===============================================

int SkillAnimStep620(int32_t side) {
    return ChargedShotStep(side, SetUp620, Fly620, WindDown);
}

void SkillAnimDrawFront620(int32_t) {
    BeginAnimDraw();
    DrawUprightAura(SkillEffectSheets.mgc6[10]);
    for (int i = 0; i < kFlames; ++i)
        DrawSlotSprite(i, kBlendAdd, SkillEffectSheets.hinotama[12 + int(SkillAnimParamF[i])],
                       double(SkillAnimScale[i]), double(SkillAnimAngle[i]));
    EndAnimDraw();
}

// ================================ Skill 621 ===============================================

int SkillAnimStep621(int32_t side) {
    return ChargedShotStep(side, SetUp621, Hop621, WindDown, true);
}

// Each flame stands on a point near its foot (16, 42); its cell changes every
// 2 frames of its flight.
void SkillAnimDrawFront621(int32_t) {
    BeginAnimDraw();
    DrawUprightAura(SkillEffectSheets.mgc5[10]);
    for (int i = 0; i < kFlames; ++i) {
        const int level = LevelOf(SkillAnimAlpha[i]);
        if (level <= 0) continue;
        SetBlendMode(kBlendAdd, level);
        DrawImageRotated2F(SkillAnimPos[i].x, SkillAnimPos[i].y, 16.0f, 42.0f, double(SkillAnimScale[i]), 0.0,
                           SkillEffectSheets.hinotama[12 + (int(SkillAnimParamD[i]) / 2) % 3], 1, 0);
    }
    EndAnimDraw();
}

// ================================ Skill 622 ===============================================

int SkillAnimStep622(int32_t side) {
    return ChargedShotStep(side, SetUp622, Fly622, WindDown);
}

// ================================ Skill 624 ===============================================

int SkillAnimStep624(int32_t side) {
    return ThreePhaseStep(
        side,
        SetUp624,
        [](int32_t s) {
            SetDollPose(AnimActor(s), PoseActing);
            SkillAnimFrame = 0;
            SkillAnimPhase = 2;
        },
        [](int32_t) { Fall624(); },
        Fade624);
}

// The lowest block shows the sheet's bottom cell, the highest its top cell;
// side 1 mirrors them.
void SkillAnimDrawFront624(int32_t side) {
    BeginAnimDraw();
    for (int i = 0; i < kBlocks; ++i)
        DrawSlotSprite(i, kBlendAlpha, TsumiiwaImages[2 - i], double(SkillAnimScale[i]), 0.0, side == 1 ? 1 : 0);
    EndAnimDraw();
}

// ================================ Skill 625 ===============================================

int SkillAnimStep625(int32_t side) { return ThreePhaseStep(side, SetUp625, Charge625, Burn625, Close625); }

void SkillAnimDrawBack625(int32_t) { DrawHalfDarkenBack(kDimming); }

// The flames, then the beams, each beam about its middle (61, 5), as long as
// its scale and as wide as its width.
void SkillAnimDrawFront625(int32_t) {
    BeginAnimDraw();
    DrawStandingFlames(kCircleFirst, kCircleFirst + kCircleCount - 1);
    for (int i = 0; i < kSlantBeams; ++i) {
        const int level = LevelOf(SkillAnimAlpha[i]);
        if (level <= 0) continue;
        SetBlendMode(kBlendAdd, level);
        DrawImageRotated3F(SkillAnimPos[i].x, SkillAnimPos[i].y, 61.0f, 5.0f, double(SkillAnimScale[i]),
                           double(SkillAnimParamC[i]), double(SkillAnimAngle[i]), SkillEffectSheets.laser[2], 1, 0);
    }
    EndAnimDraw();
}

// ================================ Skill 626 ===============================================

int SkillAnimStep626(int32_t side) {
    Battler& actor = AnimActor(side);
    switch (SkillAnimPhase) {
    case 0:
        for (int i = 0; i < kOrbiting; ++i) {
            SkillAnimAlpha[i] = 0.0f;
            SkillAnimParamA[i] = float(PI * double(i));
            PlaceOnActorCircle(i, actor);
            SkillAnimParamF[i] = SkillAnimParamB[i] = 0.0f;
            SkillAnimScale[i] = 4.0f;
        }
        PlaySoundEffect(156);
        SetDollPose(actor, PoseActing);
        SkillAnimFrame = 0;
        SkillAnimPhase = 1;
        return 1;
    case 1:
        if (SkillAnimFrame >= 60) {
            PlaySoundEffect(40);
            SkillAnimFrame = 0;
            SkillAnimPhase = 2;
            return 1;
        }
        for (int i = 0; i < kOrbiting; ++i) RaiseLevel(SkillAnimAlpha[i], 8.0);
        Orbit626(actor);
        ++SkillAnimFrame;
        return 1;
    case 2: {
        Orbit626(actor);
        float opacity = actor.spriteAlpha;
        if (LowerLevel(opacity, 8.5)) {
            SkillAnimFrame = 0;
            SkillAnimPhase = 3;
        }
        actor.spriteAlpha = opacity;
        return 1;
    }
    case 3: {
        for (int i = 0; i < kOrbiting; ++i) LowerLevel(SkillAnimAlpha[i], 8.5);
        Orbit626(actor);
        float opacity = actor.spriteAlpha;
        if (RaiseLevel(opacity, 8.5)) {
            SkillAnimPhase = kDonePhase;
            SetDollPose(actor, PoseNormal);
        }
        actor.spriteAlpha = opacity;
        return 1;
    }
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillAnimDrawFront626(int32_t) {
    BeginAnimDraw();
    DrawStandingFlames(0, kOrbiting - 1);
    EndAnimDraw();
}

// ================================ Skill 627 ===============================================

int SkillAnimStep627(int32_t side) {
    Battler& actor = AnimActor(side);
    switch (SkillAnimPhase) {
    case 0:
        SkillAnimPos[kEye] = Vec2{480.0f, 300.0f};
        SkillAnimPos[kBehindEye] = Vec2{480.0f, 360.0f};
        SetDollPose(actor, PoseActing);
        SkillAnimAlpha[kEye] = 0.0f;
        SkillAnimAngle[kEye] = 0.0f;
        SkillAnimScale[kEye] = 4.0f;
        SkillAnimParamB[kEye] = SkillAnimParamC[kEye] = 0.0f;
        SkillAnimAlpha[kBehindEye] = SkillAnimAlpha[kScreenTintSlot] = 0.0f;
        SkillAnimFrame = 0;
        SkillAnimPhase = 1;
        return 1;
    case 1:
        SkillAnimAlpha[kEye] += 15.9375;
        SkillAnimAlpha[kScreenTintSlot] += 15.9375;
        if (SkillAnimAlpha[kEye] >= 255.0f) {
            PlaySoundEffect(32);
            SkillAnimFrame = 0;
            SkillAnimAlpha[kEye] = SkillAnimAlpha[kScreenTintSlot] = 255.0f;
            SkillAnimPhase = 2;
        }
        return 1;
    case 2:
        if (SkillAnimFrame >= 90) {
            SkillAnimFrame = 0;
            SkillAnimPhase = 3;
            return 1;
        }
        // The eye opens: cells 0, 1, 2 a cell each 4 frames, then it stays open.
        if (SkillAnimParamC[kEye] < 2.0f) AdvanceCellTimer(SkillAnimParamB[kEye], SkillAnimParamC[kEye]);
        if (SkillAnimFrame == 64) {
            PlaySoundEffect(116);
            SkillAnimAlpha[kBehindEye] = 255.0f;
        }
        ++SkillAnimFrame;
        return 1;
    case 3:
        for (int slot : {kEye, kBehindEye, kScreenTintSlot}) SkillAnimAlpha[slot] -= 15.0;
        if (SkillAnimAlpha[kEye] <= 0.0f) {
            SkillAnimAlpha[kBehindEye] = 0.0f;
            SkillAnimPhase = kDonePhase;
            SkillAnimAlpha[kEye] = 0.0f;
            SetDollPose(actor, PoseNormal);
            SkillAnimAlpha[kScreenTintSlot] = 0.0f;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// The darkening on every call (black behind the dolls at 255), the picture at
// the screen's centre at scale 4, and the eye over it.
void SkillAnimDrawBack627(int32_t) {
    BeginAnimDraw();
    DrawTintLayer(255, 255, 255, kBlendSubtract);
    DrawSlotSprite(kBehindEye, kBlendAlpha, LostCrysisImage, 4.0, 0.0);
    DrawSlotSprite(kEye, kBlendAlpha, HametsuEyeImages[int(SkillAnimParamC[kEye])], double(SkillAnimScale[kEye]),
                   double(SkillAnimAngle[kEye]));
    EndAnimDraw();
}

// The fanned triple volley (step VolleyStep) in fuda.png cell 10.
void SkillAnimDrawFront623(int32_t) { DrawVolleyFront(10, kBlendAlpha); }
