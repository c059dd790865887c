/*
 * Runs and draws three spinning shots and a burst through the shared SkillAnim arrays, with slots
 * 0 to 2 for the shots and slot 100 for the burst. SpinShotStep passes SetUp, Shots and WindDown
 * to ChargedShotStep as callbacks. SetUp fills the slots, then Shots reads ParamB as a shot's
 * launch frame, ParamC as struck and ParamD as launched, and WindDown closes the aura.
 * DrawSpinShotFront paints from what the step left in those slots.
 */
#include "skill_anims/kit/spin_shot.h"

#include "platform/draw.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/work_area.h"

int32_t BreakShotImages[6];

namespace {

constexpr int kShots = 3;
constexpr int kBurst = 100;
constexpr int kBurstCells = 6;
constexpr int32_t kShotFrames = 90;
constexpr uint8_t kStartSound = 92;
constexpr uint8_t kBurstSound = 62;
// A tenth of a half turn a frame, rounded to f32.
const float kSpin = float(PI / 18.0);

void SetUp(int32_t side) {
    const Battler& actor = AnimActor(side);
    const Battler& target = AnimTarget(side);
    const double sigma = AnimDirection(side);
    const Vec2 t = DollCentre(target);
    const Vec2 start{float(double(DollCentre(actor).x) + 32.0 * double(DollSize(actor)) * sigma), t.y};
    for (int i = 0; i < kShots; ++i) {
        SkillAnimPos[i] = start;
        SkillAnimVel[i] = Vec2{float(46.0 * sigma), 0.0f};
        SkillAnimAngle[i] = 0.0f;
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
        // Launch frames 0, 10 and 20, which Shots compares with SkillAnimFrame.
        SkillAnimParamB[i] = float(10 * i);
        SkillAnimParamC[i] = 0.0f;
        SkillAnimParamD[i] = 0.0f;
    }
    // The burst waits at level 0 on the target's centre. Its ParamC picks the cell that is drawn,
    // so it has to start at 0.
    SkillAnimPos[kBurst] = t;
    SkillAnimScale[kBurst] = DollSize(target);
    SkillAnimAngle[kBurst] = SkillAnimAlpha[kBurst] = SkillAnimParamB[kBurst] = SkillAnimParamC[kBurst] = 0.0f;
    StartChargeAura(start);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void Shots(int32_t side) {
    Battler& target = AnimTarget(side);
    const double sigma = AnimDirection(side);
    const int32_t f = SkillAnimFrame;
    // Also reached on the call after the burst has run out, because the 255 stored in
    // SkillAnimFrame then is past the 90-frame limit.
    if (f >= kShotFrames) {
        SkillAnimPhase = 3;
        return;
    }
    TurnChargeAura();
    // The start sound and the burst's share one request a call.
    OncePerCallSound startOrBurst, strike;
    for (int i = 0; i < kShots; ++i) {
        if (f >= int32_t(SkillAnimParamB[i])) {
            // A struck shot keeps its place from here on, since nothing in Shots clears ParamC
            // again.
            if (SkillAnimParamC[i] == 0.0f) {
                MoveSprite(i);
            }
            if (SkillAnimParamD[i] == 0.0f) {
                SkillAnimParamD[i] = 1.0f;
                SkillAnimAlpha[i] = 255.0f;
                startOrBurst.Play(kStartSound);
            }
            SkillAnimAngle[i] = float(double(SkillAnimAngle[i]) + double(kSpin) * sigma);  // spins on after its strike
        }
        // The ParamC test lets a shot strike once, although it stays on the target's picture while
        // it fades.
        if (HitTestDollImage(target, SkillAnimPos[i].x, SkillAnimPos[i].y, 0.0) && SkillAnimParamC[i] == 0.0f) {
            SkillAnimParamC[i] = 1.0f;
            strike.Play(SoundHit);
            SetDollPose(target, PoseHit);
            if (i == kShots - 1) {
                startOrBurst.Play(kBurstSound);
                SkillAnimAlpha[kBurst] = 255.0f;
            }
        }
        if (SkillAnimParamC[i] == 1.0f) LowerLevel(SkillAnimAlpha[i], 16.0);
    }
    // The burst: cell 0 for three frames, each later cell for four.
    SkillAnimFrame = RunImpactCells(kBurst, kBurstCells) ? 255 : f + 1;
}

void WindDown(int32_t side) {
    if (CloseAuraFrame(side, 3.0)) SkillAnimPhase = kDonePhase;
}

}  // namespace

int SpinShotStep(int32_t side) { return ChargedShotStep(side, SetUp, Shots, WindDown); }

void DrawSpinShotFront(int32_t side, int auraImage, int shotImage, int shotMode, const int32_t* burstCells) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Upright, kBlendAdd, auraImage);
    DrawSpriteLayer(0, kShots - 1, shotMode, shotImage);
    // The burst is skipped at level 0, so burstCells is not indexed before the third shot has
    // struck.
    const int level = LevelOf(SkillAnimAlpha[kBurst]);
    if (level > 0) {
        SetBlendMode(kBlendAlpha, level);
        DrawImageRotatedF(SkillAnimPos[kBurst].x, SkillAnimPos[kBurst].y, double(SkillAnimScale[kBurst]),
                          double(SkillAnimAngle[kBurst]), burstCells[int(SkillAnimParamC[kBurst])], 1,
                          side == 1 ? 1 : 0);
    }
    EndAnimDraw();
}
