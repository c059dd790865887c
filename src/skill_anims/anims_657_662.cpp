#include "skill_anims/anims_657_662.h"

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
#include "skill_anims/kit/launched_shots.h"
#include "skill_anims/kit/shot_courses.h"
#include "skill_anims/own_images.h"

namespace {

// pi rounded to a float, as the orbs and the fist take it.
const float kPiF = float(PI);
// A phase's counter past every bound: the next call leaves it.
constexpr int kBackdrop = kScreenTintSlot;
// The squash and stretch steps are float constants.
const double kSquashStep = double(0.05f);
const double kWaveStretch = double(0.2f);

int FlipOf(int32_t side) { return side == 1 ? 1 : 0; }

// The backdrop over the whole field, at scale 4, not yet shown.
void SetUpBackdrop() {
    SkillAnimPos[kBackdrop] = Vec2{480.0f, 278.0f};
    SkillAnimScale[kBackdrop] = 4.0f;
    SkillAnimAlpha[kBackdrop] = 0.0f;
}

// --- 657 -------------------------------------------------------------------------------
constexpr int kCrossing = 0;
constexpr int kSphere = 100;      // ParamB full size, ParamC/ParamD horizontal/vertical factors
constexpr int kActorLevel = 200;  // ParamB: the actor's picture level at the start

void SetUp657(int32_t side) {
    const double sigma = AnimDirection(side);
    Battler& actor = AnimActor(side);
    // From the screen edge behind the actor.
    SkillAnimPos[kCrossing] = Vec2{float(480.0 - 480.0 * sigma), DollCentre(AnimTarget(side)).y};
    SkillAnimVel[kCrossing] = Vec2{float(46.0 * sigma), 0.0f};
    SkillAnimAngle[kCrossing] = float(sigma * (PI * 0.5));
    SkillAnimScale[kCrossing] = 8.0f;
    SkillAnimAlpha[kCrossing] = 0.0f;
    SkillAnimParamB[kCrossing] = 1.0f;                                 // start frame
    SkillAnimParamC[kCrossing] = SkillAnimParamD[kCrossing] = 0.0f;    // struck, started
    SkillAnimParamF[kCrossing] = SkillAnimParamE[kCrossing] = 0.0f;    // cell timer, cell

    SkillAnimScale[kSphere] = 0.0f;
    SkillAnimAlpha[kSphere] = 0.0f;
    SkillAnimVel[kSphere] = Vec2{0.0f, 24.0f};
    SkillAnimPos[kSphere] = SkillAnimGoal[kSphere] = DollCentre(actor);
    SkillAnimParamB[kSphere] = float(2.0 * double(DollSize(actor)));
    SkillAnimParamC[kSphere] = SkillAnimParamD[kSphere] = 1.0f;
    SkillAnimParamB[kActorLevel] = actor.spriteAlpha;

    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
    SetUpBackdrop();
}

// 30 calls of swelling while the picture fades, then the sphere rises,
// narrowing and lengthening, until it is above the screen, then the backdrop
// fades in.
void Rise657(int32_t side) {
    Battler& actor = AnimActor(side);
    const int32_t f = SkillAnimFrame;
    float& size = SkillAnimScale[kSphere];
    const float full = SkillAnimParamB[kSphere];
    if (f <= 29) {
        if (f == 0) {
            SkillAnimAlpha[kSphere] = 255.0f;
            SetDollPose(actor, PoseActing);
            PlaySoundEffect(41);
        }
        size += double(full) / 30.0;
        if (size > full) size = full;
        actor.spriteAlpha = LoweredLevel(actor.spriteAlpha, double(SkillAnimParamB[kActorLevel]) / 30.0);
        SkillAnimFrame = f + 1;
        return;
    }
    float& wide = SkillAnimParamC[kSphere];
    float& tall = SkillAnimParamD[kSphere];
    if (double(size) * -34.0 < double(SkillAnimPos[kSphere].y)) {
        SkillAnimPos[kSphere].y -= double(SkillAnimVel[kSphere].y);
        wide -= kSquashStep;
        if (wide < 0.5f) wide = 0.5f;
        tall += kSquashStep;
        if (tall > 1.5f) tall = 1.5f;
        return;
    }
    float& level = SkillAnimAlpha[kBackdrop];
    level += kFadeStep;
    if (level >= 255.0f) {
        SkillAnimFrame = 0;
        wide = 0.5f;
        tall = 1.5f;
        SkillAnimAlpha[kSphere] = 0.0f;
        SkillAnimPhase = 2;
    }
}

// 59 calls of the projectile flying on through the target (it strikes once
// and never fades), then the backdrop fades out and the sphere waits above
// the screen.
void Cross657(int32_t side) {
    const int32_t f = SkillAnimFrame++;
    if (f <= 58) {
        FlyAtTarget(
            side, 1, f + 1,
            [](int k, bool moving) {
                if (moving) return;
                MoveSprite(k);
                if (SkillAnimParamD[k] == 0.0f) {
                    SkillAnimParamD[k] = 1.0f;
                    SkillAnimAlpha[k] = 255.0f;
                    PlaySoundEffect(91);
                }
                CycleCells(SkillAnimParamF[k], SkillAnimParamE[k], 0, 3);
            },
            [](int) { PlaySoundEffect(SoundHit); }, kCrossing, false);
        return;
    }
    float& level = SkillAnimAlpha[kBackdrop];
    level -= kFadeStep;
    if (level <= 0.0f) {
        level = 0.0f;
        SkillAnimFrame = 0;
        SkillAnimAlpha[kSphere] = 255.0f;
        SkillAnimPos[kSphere].y = float(double(SkillAnimScale[kSphere]) * -34.0);
        SkillAnimPhase = 3;
    }
}

// The sphere drops home at 48 a call, rounding out near the end; at home it
// shrinks away in 30 calls while the picture comes back.
void Return657(int32_t side) {
    Battler& actor = AnimActor(side);
    float& y = SkillAnimPos[kSphere].y;
    const float home = SkillAnimGoal[kSphere].y;
    float& size = SkillAnimScale[kSphere];
    float& wide = SkillAnimParamC[kSphere];
    float& tall = SkillAnimParamD[kSphere];
    if (y < home) {
        y += 2.0 * double(SkillAnimVel[kSphere].y);
        if (double(y) > double(home) - double(size) * 17.0) {
            wide += kSquashStep;
            if (wide > 1.0f) wide = 1.0f;
            tall -= kSquashStep;
            if (tall < 1.0f) tall = 1.0f;
        }
        return;
    }
    wide = tall = 1.0f;
    y = home;
    const float start = SkillAnimParamB[kActorLevel];
    size -= double(SkillAnimParamB[kSphere]) / 30.0;
    actor.spriteAlpha += double(start) / 30.0;
    if (actor.spriteAlpha >= start && size <= 0.0f) {
        size = 0.0f;
        SkillAnimPhase = kDonePhase;
        SetDollPose(actor, PoseNormal);
        actor.spriteAlpha = start;
    }
}

// --- 658 -------------------------------------------------------------------------------
constexpr int kFist = 100;  // ParamB start frame, ParamC 0 falling / 1 landed
constexpr int kBlasts = 8;  // slots 0-7: ParamB start, ParamC own timer, ParamD cell timer, ParamF cell
constexpr int kBlastCells = 6;

void SetUp658(int32_t side) {
    const Battler& target = AnimTarget(side);
    SkillAnimPos[kFist] = Vec2{DollCentre(target).x, -128.0f};
    SkillAnimVel[kFist] = Vec2{0.0f, 32.0f};
    SkillAnimAngle[kFist] = kPiF;
    SkillAnimAlpha[kFist] = 0.0f;
    SkillAnimScale[kFist] = 4.0f;
    SkillAnimParamB[kFist] = SkillAnimParamC[kFist] = 0.0f;
    const double size = DollSize(target);
    for (int k = 0; k < kBlasts; ++k) {
        SkillAnimPos[k].x = float(double(DollCentre(target).x) + size * double(GetRandom(32) - 16));
        SkillAnimPos[k].y = float(double(DollCentre(target).y) + size * double(GetRandom(32) - 16));
        SkillAnimAlpha[k] = 0.0f;
        SkillAnimScale[k] = 4.0f;
        SkillAnimParamB[k] = float(5 * k);
        SkillAnimParamC[k] = SkillAnimParamD[k] = SkillAnimParamF[k] = 0.0f;
    }
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
    SetUpBackdrop();
}

void FadeIn658(int32_t side) {
    float& level = SkillAnimAlpha[kBackdrop];
    level += kFadeStep;
    if (level >= 255.0f) {
        SetDollPose(AnimActor(side), PoseActing);
        level = 255.0f;
        SkillAnimFrame = 0;
        SkillAnimPhase = 2;
    }
}

// The fist falls 32 a call until it lands on the target, fades by 15.9375 a
// call, and once it is gone the blasts burst in turn, five calls apart.
void Fist658(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f > 89) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    const float landed = SkillAnimParamC[kFist];
    OncePerCallSound burst;
    if (SkillAnimParamB[kFist] <= float(f)) {
        if (f == int32_t(SkillAnimParamB[kFist])) {
            SkillAnimAlpha[kFist] = 255.0f;
            burst.Play(89);
        }
        if (landed == 0.0f) SkillAnimPos[kFist].y += double(SkillAnimVel[kFist].y);
        if (landed == 1.0f) LowerLevel(SkillAnimAlpha[kFist], 15.9375);
        if (landed == 0.0f &&
            double(SkillAnimPos[kFist].y) > kGroundLine - double(SkillAnimScale[kFist]) * 43.5) {
            SkillAnimParamC[kFist] = 1.0f;
            PlaySoundEffect(109);
            SetDollPose(AnimTarget(side), PoseHit);
        }
    }
    if (landed == 1.0f && SkillAnimAlpha[kFist] <= 0.0f) {
        for (int j = 0; j < kBlasts; ++j) {
            if (SkillAnimParamB[j] <= SkillAnimParamC[j]) {
                if (SkillAnimParamB[j] == SkillAnimParamC[j]) {
                    burst.Play(89);
                    SkillAnimAlpha[j] = 255.0f;
                }
                if (SkillAnimAlpha[j] > 0.0f) SkillAnimParamD[j] += 1.0;
                if (SkillAnimParamD[j] >= 4.0f) {
                    SkillAnimParamF[j] += 1.0;
                    SkillAnimParamD[j] = 0.0f;
                }
                if (SkillAnimParamF[j] >= float(kBlastCells)) SkillAnimAlpha[j] = 0.0f;
            }
            SkillAnimParamC[j] += 1.0;
        }
    }
    SkillAnimFrame = f + 1;
}

void FadeOut658(int32_t side) {
    float& level = SkillAnimAlpha[kBackdrop];
    level -= kFadeStep;
    if (level <= 0.0f) {
        SetDollPose(AnimActor(side), PoseNormal);
        SkillAnimPhase = kDonePhase;
    }
}

// --- 659 -------------------------------------------------------------------------------
constexpr int kRisingFist = 0;  // ParamB: 1 once it has reached the top
constexpr int kThrow = 1;       // Vel.y: the target's vertical speed
constexpr int32_t kThrowFrames = 280;
// Once the target has landed the phase runs on from here.
constexpr int32_t kLandedFrame = 240;

// The closing: the target's picture straight again, the aura shrinking by 16
// a call.
void Close659(int32_t side) {
    Battler& target = AnimTarget(side);
    target.spriteX = target.spriteY = target.spriteAngle = 0.0f;
    TurnChargeAura();
    if (ShrinkChargeAura(1.0f, 16.0)) {
        SkillAnimPhase = kDonePhase;
        SkillAnimAlpha[kRisingFist] = 0.0f;
    }
    SetDollPose(AnimActor(side), PoseNormal);
}

// The aura opens by 16 a call up to 192 (16 calls, the set-up's the first).
void Open659(int32_t side) { ChargeAuraFrame(side, 1.0f, 16.0, 192.0); }

void SetUp659(int32_t side) {
    const float x = DollCentre(AnimTarget(side)).x;
    SkillAnimPos[kRisingFist] = Vec2{x, float(kGroundLine)};
    SkillAnimVel[kRisingFist] = Vec2{0.0f, -192.0f};
    SkillAnimScale[kRisingFist] = 4.0f;
    SkillAnimAlpha[kRisingFist] = 0.0f;
    SkillAnimParamB[kRisingFist] = 0.0f;
    SkillAnimVel[kThrow] = Vec2{0.0f, -32.0f};
    StartChargeAura(GroundAuraPlace(x));
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
    Open659(side);
}

// The fist shoots up to 142 in two calls and fades by 8 a call; the target
// flies up spinning and shaking until it is back on the ground, and the phase
// runs on 40 calls from then.
void Throw659(int32_t side) {
    const int32_t f = SkillAnimFrame++;
    if (f + 1 >= kThrowFrames) {
        SkillAnimPhase = 3;
        Close659(side);
        return;
    }
    TurnChargeAura();
    if (f == 0) PlaySoundEffect(91);
    if (SkillAnimParamB[kRisingFist] != 0.0f) {
        LowerLevel(SkillAnimAlpha[kRisingFist], 8.0);
    } else {
        SkillAnimAlpha[kRisingFist] += 128.0;
        MoveSprite(kRisingFist);
        if (SkillAnimPos[kRisingFist].y < 142.0f) {
            SkillAnimParamB[kRisingFist] = 1.0f;
            SkillAnimPos[kRisingFist].y = 142.0f;
        }
        if (SkillAnimAlpha[kRisingFist] > 255.0f) SkillAnimAlpha[kRisingFist] = 255.0f;
    }
    Battler& target = AnimTarget(side);
    SetDollPose(target, PoseHit);
    target.spriteY += double(SkillAnimVel[kThrow].y);
    SkillAnimVel[kThrow].y += 1.0;
    target.spriteX = float(double(DollSize(target)) * double((SkillAnimFrame / 4) % 2));
    if (target.spriteY > 0.0f) {
        target.spriteY = 0.0f;
        if (SkillAnimFrame < kLandedFrame) SkillAnimFrame = kLandedFrame;
    } else {
        target.spriteAngle += double(float(PI * -0.0625));
    }
}

// --- 660 -------------------------------------------------------------------------------
constexpr int kOrbs = 2;  // slots 0, 1: ParamA angle, ParamB radius, Vel the offset from the actor
constexpr int kShot = 100;

// The orb at its angle and radius about the actor's centre.
void PlaceOrb(int i, int32_t side) {
    PolarToVector(SkillAnimVel[i], SkillAnimParamA[i], SkillAnimParamB[i]);
    const Vec2 a = DollCentre(AnimActor(side));
    SkillAnimPos[i] = Vec2{float(double(a.x) + double(SkillAnimVel[i].x)),
                           float(double(a.y) + double(SkillAnimVel[i].y))};
}

void SetUp660(int32_t side) {
    const double sigma = AnimDirection(side);
    for (int i = 0; i < kOrbs; ++i) {
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimScale[i] = 4.0f;
        SkillAnimParamB[i] = 120.0f;
        // Placed with the angle the work area starts with (0), then turned.
        PlaceOrb(i, side);
        SkillAnimParamA[i] = float(double(kPiF) * double(i) * sigma);
    }
    SetUpLaunchedProjectile(side, 1.0f);
    PlaySoundEffect(23);
    SetDollPose(AnimActor(side), PoseActing);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// 60 calls: the radius closing by 2 and the angle turning by pi/50 a call.
void Spiral660(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f > 59) {
        SkillAnimPhase = 2;
        SkillAnimAlpha[0] = SkillAnimAlpha[1] = 0.0f;
        SkillAnimFrame = 0;
        return;
    }
    const double sigma = AnimDirection(side);
    for (int i = 0; i < kOrbs; ++i) {
        SkillAnimParamB[i] -= 2.0;
        RaiseLevel(SkillAnimAlpha[i], 8.5);
        SkillAnimParamA[i] += double(kPiF) * 0.02 * sigma;
        PlaceOrb(i, side);
    }
    SkillAnimFrame = f + 1;
}

// --- 661 and 662 -------------------------------------------------------------------------
constexpr int kRowCount = 3;  // slots 0-2: ParamB start frame, ParamC struck, ParamD started
constexpr int32_t kRowFrames = 90;

// Three sprites waiting in front of the actor at the target's height (moved
// up or down by `rise`), flying at `speed` a frame toward the target one
// after another, 10 frames apart; the aura stands where they start.
void SetUpRow(int32_t side, double speed, double angle, float scale, const double (&rise)[kRowCount]) {
    const double sigma = AnimDirection(side);
    const Vec2 front = ActorFrontAtTarget(side);
    for (int k = 0; k < kRowCount; ++k) {
        SkillAnimPos[k] = Vec2{front.x, float(double(front.y) + rise[k])};
        SkillAnimVel[k] = Vec2{float(speed * sigma), 0.0f};
        SkillAnimAngle[k] = float(angle * sigma);
        SkillAnimScale[k] = scale;
        SkillAnimAlpha[k] = 0.0f;
        SkillAnimParamB[k] = float(10 * k);
        SkillAnimParamC[k] = SkillAnimParamD[k] = 0.0f;
    }
    StartChargeAura(ActorFrontAtTarget(side));
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void Charge(int32_t side) { ChargeAuraFrame(side, DollSize(AnimActor(side)), 3.0, 32.0); }

void WindDown(int32_t side) {
    if (CloseAuraFrame(side, 3.0)) SkillAnimPhase = kDonePhase;
}

// 90 calls; the blades fly on through the target and never fade.
void Blades661(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f > kRowFrames - 1) {
        SkillAnimPhase = 3;
        return;
    }
    TurnChargeAura();
    FlyThroughTarget(side, kRowCount, f, 141);
    SkillAnimFrame = f + 1;
}

// At most 90 calls; a wave stops and fades where it strikes, and the phase
// ends once all three are gone.
void Waves662(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f > kRowFrames - 1) {
        SkillAnimPhase = 3;
        return;
    }
    TurnChargeAura();
    OncePerCallSound launch, strike;
    FlyAtTarget(
        side, kRowCount, f,
        [&](int k, bool moving) {
            MoveOrLaunchShot(k, moving, launch, 89);
            if (moving) SkillAnimScale[k] += kWaveStretch;
        },
        [&](int) { strike.Play(SoundHit); });
    const bool gone = SkillAnimAlpha[0] == 0.0f && SkillAnimAlpha[1] == 0.0f && SkillAnimAlpha[2] == 0.0f;
    SkillAnimFrame = gone ? kPhaseOver : f + 1;
}

}  // namespace

// --- Steps -----------------------------------------------------------------------------

int SkillAnimStep657(int32_t side) { return ThreePhaseStep(side, SetUp657, Rise657, Cross657, Return657); }

int SkillAnimStep658(int32_t side) { return ThreePhaseStep(side, SetUp658, FadeIn658, Fist658, FadeOut658); }

int SkillAnimStep659(int32_t side) { return ThreePhaseStep(side, SetUp659, Open659, Throw659, Close659); }

int SkillAnimStep660(int32_t side) {
    return ThreePhaseStep(
        side,
        SetUp660,
        Spiral660,
        [](int32_t s) { LaunchedProjectilePhase(s, true, true, 110); },
        [](int32_t s) {
            SkillAnimFrame = 0;
            SkillAnimPhase = kDonePhase;
            SetDollPose(AnimActor(s), PoseNormal);
        });
}

int SkillAnimStep661(int32_t side) {
    static constexpr double kHeights[kRowCount] = {0.0, 64.0, -64.0};
    switch (SkillAnimPhase) {
    case 0: SetUpRow(side, 46.0, PI * 0.5, 4.0f, kHeights); return 1;
    case 1: Charge(side); return 1;
    case 2: Blades661(side); return 1;
    case 3: WindDown(side); return 1;
    case 4: return 0;
    default: return 1;
    }
}

int SkillAnimStep662(int32_t side) {
    static constexpr double kLevel[kRowCount] = {0.0, 0.0, 0.0};
    switch (SkillAnimPhase) {
    case 0: SetUpRow(side, 24.0, 0.0, 2.0f, kLevel); return 1;
    case 1: Charge(side); return 1;
    case 2: Waves662(side); return 1;
    case 3: WindDown(side); return 1;
    case 4: return 0;
    default: return 1;
    }
}

// --- Draw callbacks --------------------------------------------------------------------

void SkillAnimDrawBack657(int32_t) {
    BeginAnimDraw();
    DrawBackdropLayer(kBackdrop, ShinkuuHadanken2Image, 1, 0);
    EndAnimDraw();
}

void SkillAnimDrawFront657(int32_t side) {
    BeginAnimDraw();
    const int level = LevelOf(SkillAnimAlpha[kSphere]);
    if (level > 0) {
        SetBlendMode(kBlendAdd, level);
        const double size = SkillAnimScale[kSphere];
        DrawImageRotated3F(SkillAnimPos[kSphere].x, SkillAnimPos[kSphere].y, 17.0f, 17.0f,
                           size * double(SkillAnimParamC[kSphere]), size * double(SkillAnimParamD[kSphere]), 0.0,
                           Sheets().oodama[8], 1, 0);
    }
    DrawSlotSprite(kCrossing, kBlendAdd, Sheets().hadoudan_2[18 + int(SkillAnimParamE[kCrossing])],
                   double(SkillAnimScale[kCrossing]), double(SkillAnimAngle[kCrossing]), FlipOf(side));
    EndAnimDraw();
}

// Drawn opaque.
void SkillAnimDrawBack658(int32_t side) {
    BeginAnimDraw();
    DrawBackdropLayer(kBackdrop, BakuretsuGenkotsuImage, 0, FlipOf(side));
    EndAnimDraw();
}

void SkillAnimDrawFront658(int32_t side) {
    BeginAnimDraw();
    DrawSlotSprite(kFist, kBlendAdd, Sheets().kobusi_dai, double(SkillAnimScale[kFist]),
                   double(SkillAnimAngle[kFist]), FlipOf(side));
    for (int j = 0; j < kBlasts; ++j) {
        const int cell = int(SkillAnimParamF[j]);
        if (cell < kBlastCells)
            DrawSlotSprite(j, kBlendAdd, Sheets().bakuhatsu_s[cell], double(SkillAnimScale[j]), 0.0);
    }
    EndAnimDraw();
}

// The fist stands on its bottom middle.
void SkillAnimDrawFront659(int32_t) {
    BeginAnimDraw();
    const int level = LevelOf(SkillAnimAlpha[kRisingFist]);
    if (level > 0) {
        SetBlendMode(kBlendAdd, level);
        DrawImageRotated2F(SkillAnimPos[kRisingFist].x, SkillAnimPos[kRisingFist].y, 36.0f, 1.0f,
                           double(SkillAnimScale[kRisingFist]), 0.0, Sheets().kobusi_dai, 1, 0);
    }
    EndAnimDraw();
}

void SkillAnimDrawFront660(int32_t side) {
    BeginAnimDraw();
    DrawSpriteLayer(0, kOrbs - 1, kBlendAdd, Sheets().nijuu[12], false, FlipOf(side));
    DrawLaunchedProjectile(side, Sheets().hadoudan_3[18 + int(SkillAnimParamE[kShot])]);
    EndAnimDraw();
}

void SkillAnimDrawFront661(int32_t side) {
    BeginAnimDraw();
    DrawUprightAura(Sheets().mgc6[12]);
    DrawSpriteLayer(0, kRowCount - 1, kBlendAdd, Sheets().hikariken[12], true, FlipOf(side));
    EndAnimDraw();
}

// The waves stretch upward and downward from their middle, never wider.
void SkillAnimDrawFront662(int32_t side) {
    BeginAnimDraw();
    DrawUprightAura(Sheets().mgc6[12]);
    for (int k = 0; k < kRowCount; ++k) {
        const int level = LevelOf(SkillAnimAlpha[k]);
        if (level <= 0) continue;
        SetBlendMode(kBlendAdd, level);
        DrawImageRotated3F(SkillAnimPos[k].x, SkillAnimPos[k].y, 17.5f, 32.0f, 4.0, double(SkillAnimScale[k]), 0.0,
                           LifeBurstImage, 1, FlipOf(side));
    }
    EndAnimDraw();
}

// --- Images ----------------------------------------------------------------------------


void SkillAnimDrawBack659(int32_t) { DrawGroundAuraBack(SkillEffectSheets.mgc6[12]); }
