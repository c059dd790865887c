/*
 * Runs the drain as a small state machine over the shared SkillAnim slot arrays: the step function
 * fills the slots, counts frames and switches phases, and the draw function reads the same slots
 * to paint the aura, the flash and the orbs. The first step call both sets up and plays frame 0,
 * so a step has to come before the first draw. Once the orbs have faded, further steps answer 0.
 */
#include "skill_anims/anims_1023.h"

#include <cmath>

#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/effect_sheets.h"

namespace {

// --- The drain ---------------------------------------------------------------------------
constexpr int kDrainFlash = 100;   // the flash on the drained doll
constexpr int kDrainOrbs = 5;      // orbs in slots 0-4
constexpr int kDrainLastFrame = 55;
constexpr uint8_t kDrainSound = 138;

// Frame n of the burst, hold and flight (phase 2).
void DrainFrame(int32_t side, int n) {
    // The stretches come from ParamB: the flash's 5 and the orbs' 10 put the flash in frames 0-4,
    // the burst in 5-14, the held ring in 15-24 and the flight from 25 on.
    TurnChargeAura();
    // Sounds at frames 0, 6 and 12.
    if (n % 6 == 0 && n < 18) PlaySoundEffect(kDrainSound);
    const int flashEnd = int(SkillAnimParamB[kDrainFlash]);
    if (n < flashEnd) {
        MoveSprite(kDrainFlash);
        if (n == 0) SkillAnimAlpha[kDrainFlash] = 255.0f;
    } else if (n < int(SkillAnimParamB[0] + SkillAnimParamB[kDrainFlash])) {
        // The orbs wait unseen on the drained doll; frame 5 shows them just as they start to move.
        if (n == flashEnd)
            for (int i = 0; i < kDrainOrbs; ++i) SkillAnimAlpha[i] = 255.0f;
        LowerLevel(SkillAnimAlpha[kDrainFlash], 48.0);
        for (int i = 0; i < kDrainOrbs; ++i) MoveSprite(i);
    } else if (n < int(2.0 * SkillAnimParamB[0] + double(SkillAnimParamB[kDrainFlash]))) {
        // The ring holds.
    } else {
        if (n == int(2.0 * SkillAnimParamB[0] + double(SkillAnimParamB[kDrainFlash]))) {
            // The aim is taken once, as the flight begins, and for 30 frames: 25 to 54, the last
            // one before kDrainLastFrame ends the phase.
            const Vec2 goal = DollCentre(AnimActor(side));
            for (int i = 0; i < kDrainOrbs; ++i) AimInFrames(i, goal, SkillAnimParamD[i], SkillAnimParamA[i], 30.0);
        }
        for (int i = 0; i < kDrainOrbs; ++i) MoveSprite(i);
    }
    SkillAnimFrame = n + 1;
}

void DrainSetUp(int32_t side) {
    const Battler& actor = AnimActor(side);
    const Vec2 drained = DollCentre(AnimTarget(side));
    SkillAnimPos[kDrainFlash] = drained;
    SkillAnimParamB[kDrainFlash] = 5.0f;
    SkillAnimVel[kDrainFlash] = Vec2{};
    SkillAnimScale[kDrainFlash] = 4.0f;
    SkillAnimAlpha[kDrainFlash] = 0.0f;
    for (int i = 0; i < kDrainOrbs; ++i) {
        SkillAnimPos[i] = drained;
        SkillAnimGoal[i] = DollCentre(actor);
        // The orbs' angles are 72 degrees apart, so the burst opens as an even ring.
        SkillAnimParamA[i] = float(double(i) * 2.0 * PI / 5.0);
        SkillAnimParamB[i] = 10.0f;
        PolarToVector(SkillAnimVel[i], SkillAnimParamA[i], 12.0f);
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimScale[i] = 4.0f;
    }
    StartChargeAura(UprightAuraPlace(side));
}

}  // namespace

int SkillAnimStep1023(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        DrainSetUp(side);
        [[fallthrough]];
    case 1:  // never entered from the set-up; it ends the set-up all the same
        SkillAnimPhase = 2;
        SkillAnimFrame = 0;
        DrainFrame(side, 0);
        return 1;
    case 2:
        if (SkillAnimFrame >= kDrainLastFrame) {
            SkillAnimFrame = 0;
            SkillAnimPhase = 3;
            return 1;
        }
        DrainFrame(side, SkillAnimFrame);
        return 1;
    case 3:
        for (int i = 0; i < kDrainOrbs; ++i) {
            // 255 / 15.9375 and 4 / 0.25 are both 16, so level and size reach zero together on the
            // sixteenth call. The orbs share one level, which is why testing orb 0 is enough.
            SkillAnimAlpha[i] -= 15.9375;
            SkillAnimScale[i] -= 0.25;
        }
        if (SkillAnimAlpha[0] <= 0.0f) {
            for (int i = 0; i < kDrainOrbs; ++i) SkillAnimAlpha[i] = SkillAnimScale[i] = 0.0f;
            SkillAnimScale[kAuraSlot] = 0.0f;
            SkillAnimPhase = kDonePhase;
        }
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawFront1023(int32_t) {
    const SkillEffectSheetsRecord& sheets = SkillEffectSheets;
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Upright, kBlendAdd, sheets.mgc6[3]);
    const int flash = LevelOf(SkillAnimAlpha[kDrainFlash]);
    if (flash > 0) {
        SetBlendMode(kBlendAdd, flash);
        DrawImageRotatedF(SkillAnimPos[kDrainFlash].x, SkillAnimPos[kDrainFlash].y,
                          double(SkillAnimScale[kDrainFlash]), 0.0, sheets.oodama[3], 1, 0);
    }
    DrawSpriteLayer(0, kDrainOrbs - 1, kBlendAdd, sheets.tyuudama[3], false);
    EndAnimDraw();
}
