#include "skill_anims/anims_669_674.h"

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
#include "skill_anims/kit/launched_shots.h"
#include "skill_anims/kit/shot_courses.h"
#include "skill_anims/own_images.h"

namespace {

constexpr int32_t kBeamPhaseEnd = 239;
constexpr int32_t kBeamsOver = 1024;

// A beam's end and tip as they stand before it charges: both at `base`, the
// tip leaving with `velocity` on call `start`.
void SetUpBeam(int end, int tip, Vec2 base, Vec2 velocity, float start) {
    SkillAnimPos[end] = base;
    SkillAnimScale[end] = SkillAnimParamB[end] = SkillAnimParamC[end] = 0.0f;
    SkillAnimPos[tip] = base;
    SkillAnimVel[tip] = velocity;
    SkillAnimAlpha[tip] = SkillAnimScale[tip] = SkillAnimParamB[tip] = SkillAnimParamC[tip] = 0.0f;
    SkillAnimParamD[tip] = start;
}

// --- 669 -------------------------------------------------------------------------------
constexpr int kEnds669 = 100;  // 100, 101: the top ends
constexpr int kTips669 = 102;  // 102, 103: the falling ends
constexpr int kBeams669 = 2;
// Beam 1 is drawn 6.4 times as thick as beam 0.
constexpr double kFactor669[kBeams669] = {0.125, 0.8};

void SetUp669(int32_t side) {
    const float x = DollCentre(AnimTarget(side)).x;
    for (int k = 0; k < kBeams669; ++k)
        SetUpBeam(kEnds669 + k, kTips669 + k, Vec2{x, 0.0f}, Vec2{0.0f, 64.0f}, float(90 * k + 30));
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// Beam 0 charges to call 29 and strikes from 30, beam 1 charges to 119 and
// strikes from 120; each strikes for 90 calls and then shrinks.
void Beams669(int32_t side) {
    const int32_t f = SkillAnimFrame;
    SkillAnimFrame = f + 1;
    const int32_t e = f + 1;
    if (f >= kBeamPhaseEnd) {
        SkillAnimPhase = 3;
        SkillAnimFrame = 0;
        return;
    }
    for (int k = 0; k < kBeams669; ++k) {
        const BeamCourse course{int32_t(SkillAnimParamD[kTips669 + k]), 90, 0.2f, 0.2, 6.0, true};
        if (BeamFrame(side, kEnds669 + k, kTips669 + k, e, course) && k == kBeams669 - 1) SkillAnimFrame = kBeamsOver;
    }
}

// --- 670 -------------------------------------------------------------------------------
constexpr int kEnds670 = 100;  // 100-108: the ground ends
constexpr int kTips670 = 109;  // 109-117: the rising ends
constexpr int kBeams670 = 9;
constexpr double kTintTop = 102.0;
constexpr double kTintStep = 6.375;

void SetUp670(int32_t side) {
    for (int j = 0; j < kBeams670; ++j) {
        // The middle beam, then pairs 128, 256, 384 and 512 either side of
        // the screen's centre, 30 calls apart.
        const int pair = j <= 4 ? j : j - 4;
        const double x = j <= 4 ? 480.0 + 128.0 * j : 480.0 - 128.0 * (j - 4);
        SetUpBeam(kEnds670 + j, kTips670 + j, Vec2{float(x), float(kGroundLine)}, Vec2{0.0f, -64.0f},
                  float(30 * pair + 30));
    }
    SetDollPose(AnimActor(side), PoseActing);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
    SkillAnimAlpha[kScreenTintSlot] = 0.0f;
}

void TintIn670() {
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    tint += kTintStep;
    if (double(tint) >= kTintTop) {
        SkillAnimFrame = 0;
        tint = float(kTintTop);
        SkillAnimPhase = 2;
    }
}

// Each beam charges until its start frame, rises for 60 calls and shrinks;
// the phase ends after the call with c = 239 (the last pair still shrinking).
void Beams670(int32_t side) {
    const int32_t f = SkillAnimFrame;
    SkillAnimFrame = f + 1;
    int32_t c = f + 1;
    if (f >= kBeamPhaseEnd) {
        SkillAnimPhase = 3;
        SkillAnimFrame = 0;
        return;
    }
    for (int j = 0; j < kBeams670; ++j) {
        const BeamCourse course{int32_t(SkillAnimParamD[kTips670 + j]), 60, 0.2f, 0.2, 6.0, false};
        if (BeamFrame(side, kEnds670 + j, kTips670 + j, c, course) && j == kBeams670 - 1)
            SkillAnimFrame = c = kBeamsOver;
    }
}

void TintOut670(int32_t side) {
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    tint -= kTintStep;
    if (tint <= 0.0f) {
        tint = 0.0f;
        SkillAnimPhase = kDonePhase;
        SetDollPose(AnimActor(side), PoseNormal);
    }
}

// --- 671 -------------------------------------------------------------------------------
constexpr int kSpikes = 3;  // slots 0-2
constexpr int kMark = 100;
constexpr int32_t kSpikeCalls = 60;
constexpr int32_t kMarkFade = 16;
// The spikes' step: a float constant.
constexpr double kSpikeStep = double(0.2f);

void SetUp671(int32_t side) {
    const double sigma = AnimDirection(side);
    const float x = DollCentre(AnimTarget(side)).x;
    for (int i = 0; i < kSpikes; ++i) {
        SkillAnimPos[i] = Vec2{float(double(x) + 96.0 * (i - 1) * sigma), float(kGroundLine)};
        SkillAnimGoal[i] = Vec2{SkillAnimPos[i].x, 64.0f};  // the top point
        SkillAnimParamB[i] = 1.0f;                          // thickness
        SkillAnimParamC[i] = 0.0f;                          // growing
        SkillAnimParamD[i] = float(10 * i + 1);             // start frame
        SkillAnimAngle[i] = float(PI * 0.5);               // upright, whatever the side
        SkillAnimScale[i] = 0.0f;
        SkillAnimAlpha[i] = 255.0f;
    }
    SkillAnimPos[kMark] = Vec2{x, 474.0f};
    SkillAnimParamB[kMark] = SkillAnimParamC[kMark] = 0.0f;  // timer, cell
    SkillAnimScale[kMark] = 4.0f;
    SkillAnimAlpha[kMark] = 255.0f;
    PlaySoundEffect(112);
    SetDollPose(AnimActor(side), PoseActing);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// Four calls, then the mark shows its second cell.
void Mark671() {
    SkillAnimParamB[kMark] += 1.0;
    if (SkillAnimParamB[kMark] < 4.0f) return;
    SkillAnimFrame = 0;
    SkillAnimPhase = 2;
    SkillAnimParamB[kMark] += 1.0;
    SkillAnimParamC[kMark] = 1.0f;
}

// A spike grows from F = 2, 12 and 22 for 10 calls, striking the target as it
// reaches its full length, and draws back up in the next 10.
void Spikes671(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f >= kSpikeCalls) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    if (ConvergingBeamsFrame(0, kSpikes, f, kSpikeStep)) {
        SetDollPose(AnimTarget(side), PoseHit);
        PlaySoundEffect(82);
    }
    SkillAnimFrame = f + 1;
}

// The mark fades out in 16 calls; the call after the 17th ends the step.
void FadeMark671(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f > kMarkFade) {
        SkillAnimPhase = kDonePhase;
        SkillAnimAlpha[kMark] = 0.0f;
        SetDollPose(AnimActor(side), PoseNormal);
        return;
    }
    LowerLevel(SkillAnimAlpha[kMark], 15.9375);
    SkillAnimFrame = f + 1;
}

// --- 672 -------------------------------------------------------------------------------
constexpr int kShots672 = 5;
constexpr int32_t kShotCalls672 = 60;

// Five shots 18 degrees apart, the middle one straight at the target's centre.
void SetUp672(int32_t side) {
    const double sigma = AnimDirection(side);
    const Vec2 front = UprightAuraPlace(side);
    const Vec2 t = DollCentre(AnimTarget(side));
    for (int i = 0; i < kShots672; ++i) {
        SkillAnimPos[i] = front;
        SkillAnimParamD[i] = float(AngleTo(SkillAnimPos[i], t));
        const float spread = float(PI / 10.0 * i - PI / 5.0);
        SkillAnimParamF[i] = float(double(SkillAnimParamD[i]) + double(spread) * sigma);
        PolarToVector(SkillAnimVel[i], SkillAnimParamF[i], 32.0f);
        SkillAnimAngle[i] = float(PI * 0.5 + double(SkillAnimParamF[i]));
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = SkillAnimParamB[i] = SkillAnimParamC[i] = 0.0f;  // level, start frame, struck
    }
    StartChargeAura(front);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void Shots672(int32_t side) {
    const int32_t f = SkillAnimFrame;
    OncePerCallSound launch, strike;
    ShotCourseFrame(
        side, kShots672, kShotCalls672,
        [&](int k, bool moving) {
            if (moving) MoveSprite(k);
            else if (f == int32_t(SkillAnimParamB[k])) {
                SkillAnimAlpha[k] = 255.0f;
                launch.Play(92);
            }
        },
        [&](int) { strike.Play(SoundHit); });
}

// --- 673 -------------------------------------------------------------------------------
void SetUp673(int32_t side) {
    SetUpTwinShots(side);
    StartChargeAura(ActorFrontAtTarget(side));
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// --- 674 -------------------------------------------------------------------------------
constexpr int kFists = 4;  // slots 0-3
// Fist k's trail: slots 6 + 6k to 8 + 6k, newest first.
constexpr int Trail674(int k) { return 6 + 6 * k; }
constexpr int32_t kFistCalls = 89;

// The fists wait in front of the actor at random heights about the target's
// centre; the first leaves on the first call of the flight, each later one
// when the one before it strikes. The set-up is also the charge's first call.
void SetUp674(int32_t side) {
    const double sigma = AnimDirection(side);
    const float x = UprightAuraPlace(side).x;
    const Battler& target = AnimTarget(side);
    const double y = DollCentre(target).y, targetSize = DollSize(target);
    for (int k = 0; k < kFists; ++k) {
        SkillAnimPos[k] = Vec2{x, float(y + targetSize * double(GetRandom(31) - 16))};
        for (int j = 0; j < 3; ++j) SkillAnimPos[Trail674(k) + j] = SkillAnimPos[k];
        SkillAnimVel[k] = Vec2{float(46.0 * sigma), 0.0f};
        SkillAnimAngle[k] = float(sigma * (PI * 0.5));
        SkillAnimScale[k] = 2.0f;
        SkillAnimAlpha[k] = 0.0f;
        SkillAnimParamB[k] = 255.0f;                     // start frame: not yet
        SkillAnimParamC[k] = SkillAnimParamD[k] = 0.0f;  // struck, started
    }
    SkillAnimParamB[0] = 1.0f;
    StartChargeAura(UprightAuraPlace(side));
    SkillAnimPhase = 1;
    SkillAnimFrame = 0;
    StandardChargePhase(side);
}

// The closing work: the aura turns and closes, the actor back to normal; the
// fists are cut to 0 once it is closed.
void Close674(int32_t side) {
    if (!CloseAuraClearing(side, 0)) return;
    for (int k = 0; k < kFists; ++k) SkillAnimAlpha[k] = 0.0f;
}

void Fists674(int32_t side) {
    const int32_t f = SkillAnimFrame;
    const int32_t c = f + 1;
    SkillAnimFrame = c;
    if (f >= kFistCalls) {
        SkillAnimPhase = 3;
        Close674(side);
        return;
    }
    TurnChargeAura();
    // Each trail takes its fist's place from before this call's move.
    for (int k = 0; k < kFists; ++k) MoveTrailUp(k, Trail674(k));
    OncePerCallSound launch, strike;
    FlyAtTarget(
        side, kFists, c,
        [&](int k, bool moving) { MoveOrLaunchShot(k, moving, launch, 71); },
        [&](int k) {
            if (k < kFists - 1) SkillAnimParamB[k + 1] = 1.0f;  // the next leaves in this call
            strike.Play(SoundHit);
        });
    bool done = true;
    for (int k = 0; k < kFists; ++k)
        if (SkillAnimAlpha[k] != 0.0f) done = false;
    if (done) SkillAnimFrame = kPhaseOver;
}

}  // namespace

// --- Steps -----------------------------------------------------------------------------

int SkillAnimStep669(int32_t side) { return ActingPoseStep(side, SetUp669, Beams669); }

int SkillAnimStep670(int32_t side) {
    return ThreePhaseStep(side, SetUp670, [](int32_t) { TintIn670(); }, Beams670, TintOut670);
}

int SkillAnimStep671(int32_t side) {
    return ThreePhaseStep(side, SetUp671, [](int32_t) { Mark671(); }, Spikes671, FadeMark671);
}

int SkillAnimStep672(int32_t side) { return ChargedStep(side, SetUp672, Shots672); }

int SkillAnimStep673(int32_t side) {
    return ChargedStep(side, SetUp673, [](int32_t s) { TwinShotsPhase(s, 90); });
}

int SkillAnimStep674(int32_t side) { return ChargedStep(side, SetUp674, Fists674, Close674); }

// --- Draw callbacks --------------------------------------------------------------------

void SkillAnimDrawFront669(int32_t) {
    BeginAnimDraw();
    for (int k = 0; k < kBeams669; ++k)
        DrawBeam(kEnds669 + k, kTips669 + k, kFactor669[k], Sheets().beamEnd[12], Sheets().beam[12], false, true);
    EndAnimDraw();
}

// The ground ends themselves are not drawn.
void SkillAnimDrawFront670(int32_t) {
    BeginAnimDraw();
    for (int j = 0; j < kBeams670; ++j)
        DrawBeam(kEnds670 + j, kTips670 + j, 0.6, Sheets().beamEnd[12], Sheets().beam[12], false, false);
    EndAnimDraw();
}

// The spikes twice as long as the laser cell, at 255 while shown; then the
// mark in blend alpha, mirrored on side 1.
void SkillAnimDrawFront671(int32_t side) {
    BeginAnimDraw();
    DrawConvergingBeams(0, kSpikes, Sheets().laser[1], 2.0, true);
    DrawSlotSprite(kMark, kBlendAlpha, ShintouImages[int(SkillAnimParamC[kMark])], double(SkillAnimScale[kMark]), 0.0,
                   side == 1 ? 1 : 0);
    EndAnimDraw();
}

void SkillAnimDrawFront672(int32_t) {
    BeginAnimDraw();
    DrawUprightAura(Sheets().mgc6[12]);
    DrawSpriteLayer(0, kShots672 - 1, kBlendAdd, Sheets().shot[12]);
    EndAnimDraw();
}

// The fists and their trails with nearest sampling.
void SkillAnimDrawFront674(int32_t side) {
    BeginAnimDraw();
    DrawUprightAura(Sheets().mgc6[12]);
    SetSampleFilter(0);
    for (int k = 0; k < kFists; ++k) DrawWithTrail(k, Trail674(k), Sheets().kobusi[k % 2], side == 1 ? 1 : 0);
    EndAnimDraw();
}

// --- Images ----------------------------------------------------------------------------

