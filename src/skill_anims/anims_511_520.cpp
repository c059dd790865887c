#include "skill_anims/anims_511_520.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/auras.h"
#include "skill_anims/kit/beams.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/arrows.h"
#include "skill_anims/own_images.h"

namespace {

// --- 511 and 515: four pictures around a doll ----------------------------------------------
constexpr int kFour = 4;

// Picture i stands 96 to the doll's front (even i) or back (odd i), at height
// centre.y + top + step x i; scale 4, level 0, start frame 10i, its cell timer
// and cell at 0.
void SetUpFourAround(int32_t side, Vec2 centre, double top, double step) {
    const double sign = AnimDirection(side);
    for (int i = 0; i < kFour; ++i) {
        const double dx = i % 2 == 0 ? sign * 96.0 : -sign * 96.0;
        SkillAnimPos[i] = Vec2{float(double(centre.x) + dx), float(double(centre.y) + top + step * i)};
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamB[i] = float(10 * i);  // start frame
        SkillAnimParamC[i] = 0.0f;           // cell timer
        SkillAnimParamD[i] = 0.0f;           // cell
    }
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// The closing of both: 30 frames in which every picture loses 8.5 of level
// (and `flicker` keeps the flames' cells turning), then the actor's pose back
// to normal and the end.
void FadeFourAround(int32_t side, bool flicker) {
    const int32_t n = SkillAnimFrame;
    if (n >= 30) {
        SetDollPose(AnimActor(side), PoseNormal);
        SkillAnimPhase = kDonePhase;
        return;
    }
    for (int i = 0; i < kFour; ++i) {
        LowerLevel(SkillAnimAlpha[i], 8.5);
        if (flicker) CycleCells(SkillAnimParamC[i], SkillAnimParamD[i], 0, 3);
    }
    SkillAnimFrame = n + 1;
}

// --- 511 -------------------------------------------------------------------------------
void Open511() {
    const int32_t n = SkillAnimFrame;
    if (n >= 60) {
        PlaySoundEffect(32);
        SkillAnimFrame = 0;
        SkillAnimPhase = 2;
        return;
    }
    for (int i = 0; i < kFour; ++i)
        if (n >= int32_t(SkillAnimParamB[i]) && SkillAnimAlpha[i] < 255.0f) RaiseLevel(SkillAnimAlpha[i], 8.5);
    SkillAnimFrame = n + 1;
}

// Cells 0, 1 and 2 for four frames each, then cell 2 stays.
void Play511() {
    const int32_t n = SkillAnimFrame;
    if (n >= 30) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    for (int i = 0; i < kFour; ++i)
        if (SkillAnimParamD[i] < 2.0f) AdvanceCellTimer(SkillAnimParamC[i], SkillAnimParamD[i]);
    SkillAnimFrame = n + 1;
}

// --- 513 -------------------------------------------------------------------------------
constexpr int kCreatures = 4;

// The slot hops from where it stands toward `goal` in 60 frames: the distance
// in SkillAnimParamF, the velocity, the hop phase at -pi / 2.
void AimHop(int slot, Vec2 goal) {
    SkillAnimGoal[slot] = goal;
    const double dx = double(goal.x) - double(SkillAnimPos[slot].x);
    const double dy = double(goal.y) - double(SkillAnimPos[slot].y);
    SkillAnimParamF[slot] = float(std::sqrt(dx * dx + dy * dy));
    PolarToVector(SkillAnimVel[slot], float(std::atan2(dy, dx)), float(double(SkillAnimParamF[slot]) / 60.0));
    SkillAnimParamA[slot] = float(-PI / 2.0);
}

void SetUp513(int32_t side) {
    const Vec2 start = UprightAuraPlace(side);
    const Vec2 t = DollCentre(AnimTarget(side));
    for (int i = 0; i < kCreatures; ++i) {
        SkillAnimPos[i] = start;
        AimHop(i, t);
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimScale[i] = 4.0f;
        SkillAnimParamB[i] = float(10 * i);        // start frame
        SkillAnimParamC[i] = float(10 * i + 60);   // turning frame
        SkillAnimParamD[i] = float(10 * i + 120);  // vanishing frame
    }
    StartChargeAura(start);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void Hops513(int32_t side) {
    const int32_t n = SkillAnimFrame;
    if (n >= 160) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    TurnChargeAura();
    Battler& target = AnimTarget(side);
    OncePerCallSound leap, hit;
    for (int i = 0; i < kCreatures; ++i) {
        if (n < int32_t(SkillAnimParamB[i])) continue;
        if (n == int32_t(SkillAnimParamB[i])) {
            SkillAnimAlpha[i] = 255.0f;
            leap.Play(71);
        }
        ArcStep(SkillAnimPos[i], SkillAnimParamA[i], SkillAnimVel[i]);
        // It strikes on its turning frame wherever its arc has brought it,
        // and hops back from the target's centre.
        if (n == int32_t(SkillAnimParamC[i])) {
            SkillAnimPos[i] = DollCentre(target);
            AimHop(i, DollCentre(AnimActor(side)));
            hit.Play(SoundHit);
            SetDollPose(target, PoseHit);
        }
        if (n == int32_t(SkillAnimParamD[i])) SkillAnimAlpha[i] = 0.0f;
    }
    SkillAnimFrame = n + 1;
}

// --- 514 -------------------------------------------------------------------------------
constexpr int kPicture = 1001;

// --- 515 -------------------------------------------------------------------------------
void Kindle515() {
    const int32_t n = SkillAnimFrame;
    if (n >= 60) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 2;
        return;
    }
    OncePerCallSound kindle;
    for (int i = 0; i < kFour; ++i) {
        if (n < int32_t(SkillAnimParamB[i])) continue;
        if (n == int32_t(SkillAnimParamB[i])) kindle.Play(75);
        if (SkillAnimAlpha[i] < 255.0f) RaiseLevel(SkillAnimAlpha[i], 8.5);
        CycleCells(SkillAnimParamC[i], SkillAnimParamD[i], 0, 3);
    }
    SkillAnimFrame = n + 1;
}

void Burn515() {
    const int32_t n = SkillAnimFrame;
    if (n >= 30) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    for (int i = 0; i < kFour; ++i) CycleCells(SkillAnimParamC[i], SkillAnimParamD[i], 0, 3);
    SkillAnimFrame = n + 1;
}

// --- 518 -------------------------------------------------------------------------------
constexpr int kMist = 0;

void SetUp518(int32_t side) {
    SkillAnimPos[kMist] = DollCentre(AnimTarget(side));
    SkillAnimScale[kMist] = 0.0f;
    SkillAnimAlpha[kMist] = 0.0f;
    SkillAnimParamB[kMist] = 0.0f;  // cell
    SkillAnimParamC[kMist] = 0.0f;  // base scale
    StartChargeAura(UprightAuraPlace(side));
    // The charge counts its 16 frames from 0 whatever an earlier animation
    // left in the counter.
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// Answers true when the phase is over (the closing runs in the same call).
bool Mist518(int32_t side) {
    const int32_t c = ++SkillAnimFrame;
    if (c >= 180) {
        SkillAnimPhase = 3;
        return true;
    }
    TurnChargeAura();
    if (c == 1) PlaySoundEffect(SoundCharge);
    SkillAnimParamB[kMist] = float((c / 8) % 4);
    float& level = SkillAnimAlpha[kMist];
    if (c < 90) {
        RaiseLevel(level, kFadeStep);
        const float size = DollSize(AnimTarget(side));
        float& base = SkillAnimParamC[kMist];
        base = float(double(base) + double(size) * 0.03125);
        if (base > size) base = size;
    } else if (LowerLevel(level, kFadeStep)) {
        SkillAnimFrame = 180;
    }
    // A five percent flicker every four frames.
    SkillAnimScale[kMist] =
        float(double(SkillAnimParamC[kMist]) * double(20 + (SkillAnimFrame / 4) % 2) / 20.0);
    return false;
}

// --- 520 -------------------------------------------------------------------------------
constexpr int kBalls = 3;

void SetUp520(int32_t side) {
    const Vec2 p = UprightAuraPlace(side);
    const Vec2 t = DollCentre(AnimTarget(side));
    for (int i = 0; i < kBalls; ++i) {
        SkillAnimPos[i] = SkillAnimGoal[i] = p;
        // A lob that comes down at the target's centre height after 32 frames.
        SkillAnimVel[i] = Vec2{float((double(t.x) - double(p.x)) / 32.0),
                               float((double(t.y) - double(p.y)) / 32.0 - 16.0)};
        SkillAnimScale[i] = 3.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamB[i] = float(16 * i + 1);  // start frame
        SkillAnimParamC[i] = 0.0f;               // hit
    }
    StartChargeAura(p);
    // The charge counts its 16 frames from 0 whatever an earlier animation
    // left in the counter.
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

bool Balls520(int32_t side) {
    const int32_t c = ++SkillAnimFrame;
    if (c >= 180) {
        SkillAnimPhase = 3;
        return true;
    }
    TurnChargeAura();
    Battler& target = AnimTarget(side);
    OncePerCallSound lob, hit;
    bool onScreen = false;
    for (int i = 0; i < kBalls; ++i) {
        Vec2& pos = SkillAnimPos[i];
        Vec2& vel = SkillAnimVel[i];
        if (c >= int32_t(SkillAnimParamB[i])) {
            if (c == int32_t(SkillAnimParamB[i])) {
                SkillAnimAlpha[i] = 255.0f;
                lob.Play(71);
            }
            MoveSprite(i);
            vel.y += 1.0;  // gravity
        }
        if (double(pos.y) > kGroundLine) {
            pos.y = float(kGroundLine);
            vel.y = float(-(double(vel.y) * 0.8));  // a bounce that loses a fifth
        }
        if (HitTestDollImage(target, pos.x, pos.y, 0.0) && SkillAnimParamC[i] == 0.0f) {
            SkillAnimAlpha[i] = 0.0f;
            SkillAnimParamC[i] = 1.0f;
            hit.Play(SoundHit);
            SetDollPose(target, PoseHit);
        }
        // A ball still counts while the point four frames behind it is on
        // the screen; one not yet started counts where it waits.
        const Vec2 behind{float(double(pos.x) - 4.0 * double(vel.x)), float(double(pos.y) - 4.0 * double(vel.y))};
        if (RectContainsPoint(ScreenRect, behind)) onScreen = true;
    }
    if (!onScreen) SkillAnimFrame = 180;
    return false;
}

// The step of 518 and 520: the set-up and the first charge frame in one call,
// the 16-frame charge, the body and, in the call in which the body ends, the
// usual closing that puts out the levels of slots 0-2.
int MistOrBallsStep(int32_t side, void (*setUp)(int32_t), bool (*body)(int32_t)) {
    switch (SkillAnimPhase) {
    case 0:
        setUp(side);
        [[fallthrough]];
    case 1:
        ChargeAuraFrame(side, DollSize(AnimActor(side)), 3.0, 32.0);
        return 1;
    case 2:
        if (!body(side)) return 1;
        [[fallthrough]];
    case 3:
        return StandardFadePhase(side, 0, 3);
    default:
        return 0;
    }
}

}  // namespace

// --- 511 -------------------------------------------------------------------------------
int SkillAnimStep511(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SetUpFourAround(side, DollCentre(AnimTarget(side)), -72.0, 48.0);
        return 1;
    case 1:
        Open511();
        return 1;
    case 2:
        Play511();
        return 1;
    case 3:
        FadeFourAround(side, false);
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawFront511(int32_t) {
    BeginAnimDraw();
    for (int i = 0; i < kFour; ++i)
        DrawSlotSprite(i, kBlendAlpha, LaplacenomeImages[int(SkillAnimParamD[i])], double(SkillAnimScale[i]), 0.0);
    EndAnimDraw();
}

// --- 512 -------------------------------------------------------------------------------
int SkillAnimStep512(int32_t side) { return ArrowCourseStep(side, 3); }
void SkillAnimDrawFront512(int32_t side) { DrawArrowCourse(side, 3); }

// --- 513 -------------------------------------------------------------------------------
int SkillAnimStep513(int32_t side) { return ChargedStep(side, SetUp513, Hops513); }

void SkillAnimDrawFront513(int32_t) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Upright, kBlendSubtract, Sheets().mgc6[9]);
    for (int i = 0; i < kCreatures; ++i)
        DrawSlotSprite(i, kBlendAlpha, SharktradeImages[i], double(SkillAnimScale[i]), 0.0);
    EndAnimDraw();
}

// --- 514 -------------------------------------------------------------------------------
namespace {

void Close514(int32_t side) {
    float& level = SkillAnimAlpha[kPicture];
    // A 60-frame fade.
    level -= 4.25;
    if (level <= 0.0f) {
        level = 0.0f;
        SetDollPose(AnimActor(side), PoseNormal);
        SkillAnimPhase = kDonePhase;
    }
}

void SetUp514(int32_t side) {
    StartFieldPicture();
    EnterFirstPhase();
}

void Open514(int32_t side) {
    float& level = SkillAnimAlpha[kPicture];
    if (SkillAnimFrame == 0) {
        PlaySoundEffect(94);
        SetDollPose(AnimActor(side), PoseActing);
        SkillAnimFrame = 1;
    }
    level += kFadeStep;
    if (level >= 255.0f) {
        level = 255.0f;
        SkillAnimFrame = 0;
        SkillAnimPhase = 2;
    }
}

void Body514(int32_t side) {
    if (SkillAnimFrame >= 60) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
    } else {
        ++SkillAnimFrame;
    }
}

}  // namespace

int SkillAnimStep514(int32_t side) {
    return ThreePhaseStep(side, SetUp514, Open514, Body514, Close514);
}

void SkillAnimDrawBack514(int32_t) {
    BeginAnimDraw();
    DrawFieldPicture(BlackholeImage);
    EndAnimDraw();
}

// --- 515 -------------------------------------------------------------------------------
int SkillAnimStep515(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SetUpFourAround(side, DollCentre(AnimActor(side)), -96.0, 64.0);
        return 1;
    case 1:
        Kindle515();
        return 1;
    case 2:
        Burn515();
        return 1;
    case 3:
        FadeFourAround(side, true);
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawFront515(int32_t) {
    BeginAnimDraw();
    for (int i = 0; i < kFour; ++i)
        DrawSlotSprite(i, kBlendAdd, Sheets().hinotama[3 + int(SkillAnimParamD[i])], double(SkillAnimScale[i]), 0.0);
    EndAnimDraw();
}

// --- 516 -------------------------------------------------------------------------------
// The burst at the feet of skill 41 with bale.png cells 9-11.
int SkillAnimStep516(int32_t side) { return FootBurstStep(side, true); }
void SkillAnimDrawFront516(int32_t) { DrawFootBurst(9); }

// --- 517 -------------------------------------------------------------------------------
namespace {

void Close517(int32_t side) {
    Battler& target = AnimTarget(side);
    TurnChargeAura();
    if (ShrinkChargeAura(DollSize(target), 4.0)) SkillAnimPhase = kDonePhase;
}

void SetUp517(int32_t side) {
    Battler& target = AnimTarget(side);
    StartChargeAura(GroundAuraPlace(DollCentre(target).x));
    // The charge counts its 16 frames from 0 whatever an earlier
    // animation left in the counter.
    EnterFirstPhase();
}

void Open517(int32_t side) {
    Battler& target = AnimTarget(side);
    ChargeAuraFrame(side, DollSize(target), 4.0, 48.0);
}

void Body517(int32_t side) {
    if (++SkillAnimFrame >= 32) {
        SetDollPose(AnimActor(side), PoseNormal);
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    if (SkillAnimFrame == 1) PlaySoundEffect(88);
    TurnChargeAura();
}

}  // namespace

int SkillAnimStep517(int32_t side) {
    return ThreePhaseStep(side, SetUp517, Open517, Body517, Close517, true);
}

// --- 518 -------------------------------------------------------------------------------
int SkillAnimStep518(int32_t side) { return MistOrBallsStep(side, SetUp518, Mist518); }

// The aura the step keeps is not drawn.
void SkillAnimDrawFront518(int32_t) {
    BeginAnimDraw();
    DrawSlotSprite(kMist, kBlendSubtract, Sheets().kurokiri[int(SkillAnimParamB[kMist])],
                   double(SkillAnimScale[kMist]), 0.0);
    EndAnimDraw();
}

// --- 519 and 528 -----------------------------------------------------------------------
// The band of wind of skills 351-361: two copies 1080 apart drifting 4 a
// frame away from the actor.
namespace {

void Close519(int32_t side) {
    float& level = SkillAnimAlpha[kScreenTintSlot];
    MoveWindBand(2);
    level -= kFadeStep;
    if (level <= 0.0f) {
        level = 0.0f;
        SetDollPose(AnimActor(side), PoseNormal);
        SkillAnimPhase = kDonePhase;
    }
}

void SetUp519(int32_t side) {
    SetUpWindBand(side, 2, 278.0, 4.0);
    EnterFirstPhase();
}

void Open519(int32_t side) {
    float& level = SkillAnimAlpha[kScreenTintSlot];
    if (SkillAnimFrame++ == 0) {
        PlaySoundEffect(155);
        SetDollPose(AnimActor(side), PoseActing);
    }
    MoveWindBand(2);
    level += kFadeStep;
    if (level >= 255.0f) {
        level = 255.0f;
        SkillAnimFrame = 0;
        SkillAnimPhase = 2;
    }
}

void Body519(int32_t side) {
    if (SkillAnimFrame >= 60) {
        SkillAnimPhase = 3;
        return;
    }
    ++SkillAnimFrame;
    MoveWindBand(2);
}

}  // namespace

int SkillAnimStep519(int32_t side) {
    return ThreePhaseStep(side, SetUp519, Open519, Body519, Close519);
}

void SkillAnimDrawBack519(int32_t side) { DrawWindBand(side, NoumuImage, 2, true); }

void SkillAnimDrawBack528(int32_t side) { DrawWindBand(side, KoumuImage, 2, false); }

// --- 520 -------------------------------------------------------------------------------
int SkillAnimStep520(int32_t side) { return MistOrBallsStep(side, SetUp520, Balls520); }

void SkillAnimDrawFront520(int32_t) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Upright, kBlendSubtract, Sheets().mgc5[5]);
    DrawSpriteLayer(0, kBalls - 1, kBlendSubtract, Sheets().tyuudama[5], false);
    EndAnimDraw();
}

void SkillAnimDrawBack516(int32_t) { DrawGroundAuraBack(SkillEffectSheets.mgc5[11]); }

void SkillAnimDrawBack517(int32_t) { DrawGroundAuraBack(SkillEffectSheets.mgc6[2]); }
