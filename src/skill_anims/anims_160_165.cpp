/*
 * Plays six water and ice effects by moving numbered sprite slots one step per call, while
 * separate functions draw them. A step function keeps its place in a phase number and a frame
 * counter: set-up fills the slot arrays, later phases launch sprites on their start frames and
 * deal the hit poses, and the last phase gives the actor its normal pose back. The draw functions
 * read the same arrays, so set-up has to run first. The skills share these arrays and give the
 * slot numbers different meanings, so two of them cannot run at once.
 */
#include "skill_anims/anims_160_165.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/falls.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/orbits.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/own_images.h"

namespace {

// The level of the white light in skills 163 and 165. Its slot is also the column of skill 160 and
// the band of skill 161, so a skill can use it for one of these purposes, not for two.
float& Tint() { return SkillAnimAlpha[kScreenTintSlot]; }
void Add(int slot, int image, double angle, int flip = 0) {
    SetBlendMode(kBlendAdd, LevelOf(SkillAnimAlpha[slot]));
    DrawImageRotatedF(SkillAnimPos[slot].x, SkillAnimPos[slot].y, double(SkillAnimScale[slot]), angle, image, 1, flip);
}

}  // namespace

// ================================ Skill 160 ===============================================
// Shots 0-3 and their splashes 10-13: ParamA start frame (shots), ParamB
// cell, ParamC cell timer, ParamD state (shot: 0 falling, 1 landed; splash: 0
// idle, 1 triggered, 2 running, 3 finished). The column: copies 1001-1008;
// ParamA of slot 20 counts the finished splashes.

namespace {
constexpr int kSplash = 10;
constexpr int kColumn = kScreenTintSlot;
constexpr int kFinished = 20;
// Moves the copies by the same distance, which keeps the 512 pixels between them. None is sent
// back to the top, so the stack must be tall enough for the whole run: the eighth copy starts at
// 278 - 3584 = -3306 and at 16 a call needs 224 calls to reach 278.
void MoveColumn(int count, double fall) {
    for (int k = kColumn; k < kColumn + count; ++k) SkillAnimPos[k].y += fall;
}
}  // namespace

namespace {

void Close160(int32_t side) {
    MoveColumn(8, 16.0);
    SkillAnimAlpha[kColumn] -= kFadeStep;
    if (SkillAnimAlpha[kColumn] <= 0.0f) {
        SkillAnimAlpha[kColumn] = 0.0f;
        SetDollPose(AnimActor(side), PoseNormal);
        FinishAnimSteps();
    }
}

// Places four shots above the screen with start frames 0, 10, 20 and 30. Subtracting 15 from the
// random number spreads them to both sides of the target, in units of its doll size.
void SetUp160(int32_t side) {
    Battler& target = AnimTarget(side);
    const Vec2 t = DollCentre(target);
    const double st = DollSize(target);
    for (int k = 0; k < 4; ++k) {
        SkillAnimPos[k] = Vec2{float(double(t.x) + st * double(GetRandom(30) - 15)), -128.0f};
        SkillAnimVel[k] = Vec2{0.0f, 16.0f};
        SkillAnimAngle[k] = float(PI);
        SkillAnimScale[k] = 2.0f;
        SkillAnimAlpha[k] = 0.0f;
        SkillAnimParamA[k] = float(10 * k);
        SkillAnimParamB[k] = SkillAnimParamC[k] = SkillAnimParamD[k] = 0.0f;
        const int s = kSplash + k;
        SkillAnimPos[s] = Vec2{0.0f, 570.0f};
        SkillAnimScale[s] = 8.0f;
        SkillAnimAlpha[s] = 0.0f;
        SkillAnimParamB[s] = SkillAnimParamC[s] = SkillAnimParamD[s] = 0.0f;
    }
    for (int j = 0; j < 8; ++j) SkillAnimPos[kColumn + j] = Vec2{480.0f, float(278 - 512 * j)};
    SkillAnimScale[kColumn] = 4.0f;
    SkillAnimAlpha[kColumn] = 0.0f;
    SkillAnimParamA[kFinished] = 0.0f;
    EnterFirstPhase();
}

void Open160(int32_t side) {
    MoveColumn(8, 16.0);
    if (RaiseLevel(SkillAnimAlpha[kColumn], kFadeStep) || SkillAnimAlpha[kColumn] >= 255.0f) {
        SetDollPose(AnimActor(side), PoseActing);
        AdvanceAnimPhase();
    }
}

// A shot falls until it nears the ground line, then fades by 255 / 16 a call while its splash
// plays. The phase ends when four splashes have finished, or at frame 120 if that comes first.
void Body160(int32_t side) {
    Battler& target = AnimTarget(side);
    const int c = SkillAnimFrame;
    if (c >= 120) {
        AdvanceAnimPhase();
        return;
    }
    MoveColumn(8, 16.0);
    OncePerCallSound launch, hit, splash;
    for (int k = 0; k < 4; ++k) {
        if (double(SkillAnimParamA[k]) <= double(c)) {
            // The start is found by equality, so the counter has to enter this phase at 0 and rise
            // by one a call; otherwise shot 0 would never get its level.
            if (c == int(SkillAnimParamA[k])) {
                SkillAnimAlpha[k] = 255.0f;
                launch.Play(89);
            }
            if (AdvanceCellTimer(SkillAnimParamC[k], SkillAnimParamB[k]) && SkillAnimParamB[k] >= 3.0f)
                SkillAnimParamB[k] = 0.0f;
            if (SkillAnimParamD[k] == 0.0f) {
                SkillAnimPos[k].y += 16.0;
            } else {
                LowerLevel(SkillAnimAlpha[k], 15.9375);
            }
            if (SkillAnimParamD[k] == 0.0f && double(SkillAnimPos[k].y) > kGroundLine - 28.0 * SkillAnimScale[k]) {
                SkillAnimParamD[k] = 1.0f;
                SkillAnimPos[kSplash + k] = Vec2{SkillAnimPos[k].x, 570.0f};
                SkillAnimParamD[kSplash + k] = 1.0f;
                hit.Play(68);
                SetDollPose(target, PoseHit);
            }
        }
        const int s = kSplash + k;
        // This comes after the landing code of the same loop pass, so a splash triggered there
        // starts in the same call: its state goes from 1 to 2 and its cell timer already advances.
        if (SkillAnimParamD[s] == 1.0f) {
            splash.Play(98);
            SkillAnimAlpha[s] = 255.0f;
            SkillAnimParamD[s] = 2.0f;
        }
        if (SkillAnimParamD[s] == 2.0f) {
            AdvanceCellTimer(SkillAnimParamC[s], SkillAnimParamB[s]);
            // Cells 0-6 show the splash and reaching 7 ends it. State 3 keeps this block from
            // running again, so a splash is counted once.
            if (SkillAnimParamB[s] >= 7.0f && SkillAnimAlpha[s] != 0.0f) {
                SkillAnimAlpha[s] = 0.0f;
                SkillAnimParamD[s] = 3.0f;
                SkillAnimParamA[kFinished] += 1.0;
            }
        }
    }
    // 255 is past the limit of 120, so the call after the fourth splash is counted leaves the
    // phase.
    SkillAnimFrame = SkillAnimParamA[kFinished] >= 4.0f ? 255 : c + 1;
}

}  // namespace

int SkillAnimStep160(int32_t side) {
    return ThreePhaseStep(side, SetUp160, Open160, Body160, Close160);
}

void SkillAnimDrawBack160(int32_t) {
    BeginAnimDraw();
    DrawFallingColumn(WaterCanonImage, kColumn, 8);
    EndAnimDraw();
}

void SkillAnimDrawFront160(int32_t) {
    BeginAnimDraw();
    for (int k = 0; k < 4; ++k) {
        if (Shown(k)) Add(k, SkillEffectSheets.hadoudan_2[6 + int(SkillAnimParamB[k]) % 3], double(SkillAnimAngle[k]));
        const int s = kSplash + k;
        if (Shown(s)) {
            SetBlendMode(kBlendAdd, LevelOf(SkillAnimAlpha[s]));
            // The image point (15, 90) is pinned to the splash position, so the picture, enlarged
            // eight times, stands on y = 570 instead of being centred there.
            DrawImageRotated3F(SkillAnimPos[s].x, SkillAnimPos[s].y, 15.0f, 90.0f, 8.0, 8.0, 0.0,
                               SkillEffectSheets.funka_3[int(SkillAnimParamB[s]) % 7], 1);
        }
    }
    EndAnimDraw();
}

// ================================ Skill 161 ===============================================
// Jets 0-47 (pair i in slots 2i, 2i + 1): ParamA launch frame, ParamB cell,
// ParamC cell timer, ParamD hit. The band: copies 1001 and 1002.

namespace {
constexpr int kJets = 48;
constexpr int kBand = kScreenTintSlot;
void SlideBand(double d) {
    SkillAnimPos[kBand].x += 4.0 * d;
    SkillAnimPos[kBand + 1].x += 4.0 * d;
}
}  // namespace

namespace {

// The aura shrinks and the band fades at their own pace; the steps end only when both are gone.
void Close161(int32_t side) {
    const Battler& actor = AnimActor(side);
    const double d = AnimDirection(side), sa = DollSize(actor);
    TurnChargeAura();
    const int radiusOut = ShrinkChargeAura(float(sa), 3.0);
    SlideBand(d);
    LowerLevel(SkillAnimAlpha[kBand], kFadeStep);
    if (radiusOut && SkillAnimAlpha[kBand] <= 0.0f) {
        SkillAnimAlpha[kBand] = 0.0f;
        SetDollPose(AnimActor(side), PoseNormal);
        FinishAnimSteps();
    }
}

// Builds 24 pairs of jets in front of the actor, one jet 16 doll sizes above the target's centre
// and one 16 below. Pair i starts at frame 4i, so the last pair starts at 92 and still gets 28
// calls before the body phase ends at 120.
void SetUp161(int32_t side) {
    const Battler& actor = AnimActor(side);
    const double d = AnimDirection(side), sa = DollSize(actor);
    const Vec2 a = DollCentre(actor), t = DollCentre(AnimTarget(side));
    const double st = DollSize(AnimTarget(side));
    for (int i = 0; i < kJets / 2; ++i)
        for (int j = 0; j < 2; ++j) {
            const int k = 2 * i + j;
            SkillAnimPos[k] = Vec2{float(double(a.x) + sa * 32.0 * d), float(double(t.y) - 16.0 * st + 32.0 * st * j)};
            SkillAnimVel[k] = Vec2{float(46.0 * d), 0.0f};
            SkillAnimAngle[k] = float(d * PI / 2.0);
            SkillAnimScale[k] = 2.0f;
            SkillAnimAlpha[k] = 0.0f;
            SkillAnimParamA[k] = float(4 * i);
            SkillAnimParamB[k] = SkillAnimParamC[k] = SkillAnimParamD[k] = 0.0f;
        }
    StartChargeAura(UprightAuraPlace(side));
    SkillAnimPos[kBand] = Vec2{480.0f, 278.0f};
    // The second copy waits behind the first, against the direction of the slide. With d = 1 it
    // starts at x = -600 and both move right, so it follows into the space the first one leaves.
    SkillAnimPos[kBand + 1] = Vec2{float(480.0 - 1080.0 * d), 278.0f};
    SkillAnimScale[kBand] = 4.0f;
    SkillAnimAlpha[kBand] = 0.0f;
    EnterFirstPhase();
}

void Open161(int32_t side) {
    const Battler& actor = AnimActor(side);
    const double d = AnimDirection(side), sa = DollSize(actor);
    if (++SkillAnimFrame == 1) SetDollPose(AnimActor(side), PoseActing);
    GrowChargeAura(float(sa), 3.0, 32.0);
    TurnChargeAura();
    SlideBand(d);
    if (RaiseLevel(SkillAnimAlpha[kBand], kFadeStep) || SkillAnimAlpha[kBand] >= 255.0f) AdvanceAnimPhase();
}

void Body161(int32_t side) {
    const double d = AnimDirection(side);
    const int c = SkillAnimFrame;
    if (c >= 120) {
        AdvanceAnimPhase();
        return;
    }
    TurnChargeAura();
    SlideBand(d);
    OncePerCallSound launch, hit;
    for (int k = 0; k < kJets; ++k) {
        if (double(SkillAnimParamA[k]) > double(c)) continue;
        MoveSprite(k);
        if (AdvanceCellTimer(SkillAnimParamC[k], SkillAnimParamB[k]) && SkillAnimParamB[k] >= 3.0f)
            SkillAnimParamB[k] = 0.0f;
        if (c == int(SkillAnimParamA[k])) {
            SkillAnimAlpha[k] = 255.0f;
            launch.Play(92);
        }
        // A jet flies on and stays visible after a hit. The flag keeps the sound and the pose from
        // being triggered again while the jet still overlaps the target.
        if (SkillAnimParamD[k] == 0.0f && HitsTarget(side, k)) {
            SkillAnimParamD[k] = 1.0f;
            hit.Play(68);
            SetDollPose(AnimTarget(side), PoseHit);
        }
    }
    SkillAnimFrame = c + 1;
}

}  // namespace

int SkillAnimStep161(int32_t side) {
    return ThreePhaseStep(side, SetUp161, Open161, Body161, Close161);
}

void SkillAnimDrawBack161(int32_t side) {
    BeginAnimDraw();
    const int level = LevelOf(SkillAnimAlpha[kBand]);
    if (level > 0) {
        SetBlendMode(kBlendAlpha, level);
        for (int k = kBand; k < kBand + 2; ++k)
            DrawImageRotated(int(SkillAnimPos[k].x), int(SkillAnimPos[k].y), 4.0, 0.0, AquaBreathImage, 1,
                             side == 1 ? 1 : 0);
    }
    EndAnimDraw();
}

void SkillAnimDrawFront161(int32_t side) {
    BeginAnimDraw();
    DrawUprightAura(SkillEffectSheets.mgc6[2]);
    for (int k = 0; k < kJets; ++k)
        if (Shown(k))
            Add(k, SkillEffectSheets.hadoudan_1[6 + int(SkillAnimParamB[k]) % 3], double(SkillAnimAngle[k]),
                side == 1 ? 1 : 0);
    EndAnimDraw();
}

// ================================ Skills 162 and 163 ======================================
// The needle rain: needles 0-255, ParamA launch frame. The ice block of 162
// in slot 300.

namespace {
constexpr int kNeedles = 256;
constexpr int kBlock = 300;

// Lays the needles out in 32 columns of 8, 16 pixels apart. Even columns get start frames 1 to 57
// and odd ones 65 to 121, so the rain comes in two interleaved waves. Needle 20, for instance, is
// in column 2 and starts at frame 8 * 4 + 1 = 33.
void NeedleRainSetUp(int32_t side) {
    const double d = AnimDirection(side), tx = DollCentre(AnimTarget(side)).x;
    // PI / 2 points straight down, and the tilt of PI / 8 makes the needles drift in the attack
    // direction. The 192 * d in the start position makes up for this: at this slant a fall of
    // about 464 pixels carries a needle 192 pixels sideways.
    const double theta = PI / 2.0 - d * PI / 8.0;
    for (int i = 0; i < kNeedles; ++i) {
        SkillAnimPos[i] = Vec2{float(tx - 256.0 - 192.0 * d + 16.0 * double(i / 8)), -32.0f};
        PolarToVector(SkillAnimVel[i], float(theta), 16.0f);
        SkillAnimAngle[i] = float(PI / 2.0 + theta);
        SkillAnimScale[i] = 2.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamA[i] = float(8 * (i % 16) + 1);
    }
}

// One frame of the rain at counter c (from 1).
void NeedleRainFrame(int32_t side, int c) {
    // Both callers raise the counter before they call, so the first frame is 1, and the start
    // frames begin at 1 to match.
    if (c == 1) PlaySoundEffect(103);
    Battler& target = AnimTarget(side);
    for (int i = 0; i < kNeedles; ++i) {
        if (double(SkillAnimParamA[i]) <= double(c)) {
            MoveSprite(i);
            if (c == int(SkillAnimParamA[i])) SkillAnimAlpha[i] = 255.0f;
        }
        // There is no hit flag here: the pose is set again in any call in which a visible needle
        // touches the target.
        if (SkillAnimAlpha[i] != 0.0f && HitsTarget(side, i)) SetDollPose(target, PoseHit);
    }
}

void DrawNeedles() { DrawSpriteLayer(0, kNeedles - 1, kBlendAdd, SkillEffectSheets.hisigata[2], true); }
}  // namespace

int SkillAnimStep162(int32_t side) {
    // The acting pose is held for sixteen calls, then the rain starts. The block joins at frame
    // 80, while needles are still being launched, and both run on until the block is done or frame
    // 280 is reached.
    switch (SkillAnimPhase) {
    case 0:
        NeedleRainSetUp(side);
        IceBlockSetUp(side, kBlock);
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        return 1;
    case 1:
        if (++SkillAnimFrame == 1) SetDollPose(AnimActor(side), PoseActing);
        if (SkillAnimFrame >= 16) AdvanceAnimPhase();
        return 1;
    case 2: {
        const int c = ++SkillAnimFrame;
        if (c >= 280) {
            SetDollPose(AnimActor(side), PoseNormal);
            FinishAnimSteps();
            return 0;
        }
        NeedleRainFrame(side, c);
        if (c >= 80) {
            if (c == 80) {
                SkillAnimAlpha[kBlock] = 255.0f;
                PlaySoundEffect(104);
            }
            // When IceBlockFrame returns true the counter jumps to 280. The next call raises it to
            // 281, restores the pose and returns 0, so the rain stops there too.
            if (IceBlockFrame(side, kBlock)) SkillAnimFrame = 280;
        }
        return 1;
    }
    default:
        return 0;
    }
}

void SkillAnimDrawFront162(int32_t) {
    BeginAnimDraw();
    DrawNeedles();
    DrawIceBlock(kBlock);
    EndAnimDraw();
}

namespace {

void Close163(int32_t side) {
    if (double(Tint()) - 4.0 > 0.0) {
        Tint() -= 4.0;
    } else {
        Tint() = 0.0f;
        SetDollPose(AnimActor(side), PoseNormal);
        FinishAnimSteps();
    }
}

void SetUp163(int32_t side) {
    NeedleRainSetUp(side);
    Tint() = 0.0f;
    EnterFirstPhase();
}

void Open163(int32_t side) {
    if (++SkillAnimFrame == 1) SetDollPose(AnimActor(side), PoseActing);
    Tint() += 4.0;
    if (Tint() >= 64.0f) {
        Tint() = 64.0f;
        AdvanceAnimPhase();
    }
}

// The last needles start at frame 121 and are moved up to frame 179. That gives them 59 steps of
// nearly 15 pixels downwards, about 870 in all, before the light fades.
void Body163(int32_t side) {
    const int c = ++SkillAnimFrame;
    if (c >= 180) {
        AdvanceAnimPhase();
        return;
    }
    NeedleRainFrame(side, c);
}

}  // namespace

int SkillAnimStep163(int32_t side) {
    return ThreePhaseStep(side, SetUp163, Open163, Body163, Close163);
}

void SkillAnimDrawFront163(int32_t) {
    BeginAnimDraw();
    DrawNeedles();
    EndAnimDraw();
}

// ================================ Skill 164 ===============================================
// Pillars 0-2: ParamA start frame, ParamB cell, ParamC cell timer, ParamD hit
// given.

int SkillAnimStep164(int32_t side) {
    Battler& target = AnimTarget(side);
    switch (SkillAnimPhase) {
    case 0: {
        const double tx = DollCentre(target).x, st = DollSize(target), d = AnimDirection(side);
        // The side pillars stand 8 doll sizes from the target's centre, the first on the actor's
        // side; the third stands on the centre.
        const double xs[3] = {tx - 8.0 * st * d, tx + 8.0 * st * d, tx};
        for (int i = 0; i < 3; ++i) {
            SkillAnimPos[i] = Vec2{float(xs[i]), 427.0f};
            SkillAnimScale[i] = 4.0f;
            SkillAnimAngle[i] = SkillAnimAlpha[i] = 0.0f;
            SkillAnimParamB[i] = SkillAnimParamC[i] = SkillAnimParamD[i] = 0.0f;
        }
        SkillAnimParamA[0] = 0.0f;
        SkillAnimParamA[1] = 20.0f;
        SkillAnimParamA[2] = 30.0f;
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        return 1;
    }
    case 1:  // a pause
        AdvanceAnimPhase();
        return 1;
    case 2: {
        const int c = SkillAnimFrame;
        OncePerCallSound rise, hit;
        for (int i = 0; i < 3; ++i) {
            if (double(SkillAnimParamA[i]) > double(c)) continue;
            if (c == int(SkillAnimParamA[i])) {
                SkillAnimAlpha[i] = 255.0f;
                rise.Play(104);
            }
            // The cell stops at 2 instead of looping. As this test comes before the timer
            // advances, the hit falls in the call after the pillar has reached cell 2, and ParamD
            // limits it to one for each pillar.
            if (SkillAnimParamB[i] >= 2.0f) {
                if (SkillAnimParamD[i] == 0.0f) {
                    SkillAnimParamD[i] = 1.0f;
                    hit.Play(68);
                    SetDollPose(target, PoseHit);
                }
            } else {
                AdvanceCellTimer(SkillAnimParamC[i], SkillAnimParamB[i]);
            }
        }
        if (++SkillAnimFrame >= 60) AdvanceAnimPhase();
        return 1;
    }
    case 3:
        for (int i = 0; i < 3; ++i) LowerLevel(SkillAnimAlpha[i], 15.9375);
        if (++SkillAnimFrame >= 16) AdvanceAnimPhase();
        return 1;
    case 4:
        SetDollPose(AnimActor(side), PoseNormal);
        FinishAnimSteps();
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawFront164(int32_t side) {
    BeginAnimDraw();
    const int mirrored = side == 1 ? 1 : 0;
    for (int i = 0; i < 3; ++i) {
        if (!Shown(i)) continue;
        const int cell = int(SkillAnimParamB[i]) % 3;
        if (i == 0) Add(i, HyougokuImage[cell], double(SkillAnimAngle[i]), mirrored);
        if (i == 1) Add(i, HyougokuImage[cell], double(SkillAnimAngle[i]), 1 - mirrored);
        if (i == 2) Add(i, HyougokuImage[3 + cell], double(SkillAnimAngle[i]), mirrored);
    }
    EndAnimDraw();
}

// ================================ Skill 165 ===============================================
// Puffs 0-7: ParamA orbit angle, ParamE start frame, ParamF depth flag (1:
// behind the dolls), SkillAnimVel.y rising speed.

int SkillAnimStep165(int32_t side) {
    Battler& target = AnimTarget(side);
    const double s = DollSize(target), d = AnimDirection(side);
    switch (SkillAnimPhase) {
    case 0: {
        const float tx = DollCentre(target).x;
        // With PI a puff starts at the left end of the orbit, with 0 at the right end. The sine is
        // 0 for both, so it starts level with the orbit's centre.
        const double phi = side == 0 ? PI : 0.0;
        for (int i = 0; i < 8; ++i) {
            SkillAnimParamA[i] = float(phi);
            SkillAnimGoal[i] = Vec2{tx, 426.0f};
            SkillAnimPos[i] = Vec2{float(double(tx) + 32.0 * s * std::cos(double(SkillAnimParamA[i]))),
                                   float(426.0 + 8.0 * s * std::sin(double(SkillAnimParamA[i])))};
            SkillAnimVel[i] = Vec2{0.0f, float(s / 2.0)};
            SkillAnimScale[i] = 4.0f;
            SkillAnimAngle[i] = SkillAnimAlpha[i] = 0.0f;
            SkillAnimParamF[i] = 0.0f;
            SkillAnimParamE[i] = float(10 * i);
        }
        Tint() = 0.0f;
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        return 1;
    }
    case 1:
        if (++SkillAnimFrame == 1) SetDollPose(AnimActor(side), PoseActing);
        Tint() += 4.0;
        // This skill has no hit test: the target takes the hit pose when the light reaches 64,
        // before the first puff appears.
        if (Tint() >= 64.0f) {
            Tint() = 64.0f;
            PlaySoundEffect(39);
            SetDollPose(target, PoseHit);
            AdvanceAnimPhase();
        }
        return 1;
    case 2: {
        const int c = SkillAnimFrame;
        const float tx = DollCentre(target).x;
        for (int i = 0; i < 8; ++i) {
            if (double(SkillAnimParamE[i]) > double(c)) continue;
            RaiseLevel(SkillAnimAlpha[i], 15.9375);
            const float phi = SkillAnimParamA[i];
            RiseOnOrbit(i, tx, double(SkillAnimVel[i].y), s, double(phi));
            // A positive angle is the lower, nearer half of the orbit and a negative one the upper
            // half behind the target; at exactly 0 the flag stays as it was. The signs tell the
            // halves apart only while TurnOrbitAngle keeps the angle between -PI and PI. At PI /
            // 20 a call, a full turn takes 40 calls.
            if (phi > 0.0f) SkillAnimParamF[i] = 0.0f;
            if (phi < 0.0f) SkillAnimParamF[i] = 1.0f;
            SkillAnimParamA[i] = TurnOrbitAngle(phi, d * PI / 20.0);
        }
        if (++SkillAnimFrame >= 90) AdvanceAnimPhase();
        return 1;
    }
    case 3:
        LowerLevel(Tint(), 4.0);
        for (int i = 0; i < 8; ++i) LowerLevel(SkillAnimAlpha[i], 15.9375);
        if (++SkillAnimFrame >= 16) AdvanceAnimPhase();
        return 1;
    case 4:
        SetDollPose(AnimActor(side), PoseNormal);
        Tint() = 0.0f;
        for (int i = 0; i < 8; ++i) SkillAnimAlpha[i] = 0.0f;
        FinishAnimSteps();
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawBack165(int32_t) {
    BeginAnimDraw();
    DrawTintLayer(255, 255, 255, kBlendAdd);
    DrawOrbitLayer(8, 1, &SkillEffectSheets.kemuridan[2], false, true);
    EndAnimDraw();
}

void SkillAnimDrawFront165(int32_t) {
    BeginAnimDraw();
    DrawOrbitLayer(8, 0, &SkillEffectSheets.kemuridan[3], false, true);
    EndAnimDraw();
}
