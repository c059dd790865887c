/*
 * Runs and draws shared skill effects: pillars, a foot burst, a ring of lights, a sparkle, hanging
 * lights, a light column, an emblem and rings that shrink or grow. The effects keep their state in
 * the global SkillAnim slots, so two that use the same slots overwrite each other. Functions that
 * switch on SkillAnimPhase move on one step a call and return 1 while they run, 0 for a phase past
 * their last. The smaller set-up and frame functions are pieces that a caller puts in order,
 * set-up first. The draw functions only read the slots.
 */
#include "skill_anims/kit/auras.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/constants.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/work_area.h"

// Draws slot i as a laser cell: ParamA scales it across, ParamD modulo 15 picks the cell, and a
// ParamB other than 0 marks it as shrinking. Sets no drawing bracket, so it belongs between
// BeginAnimDraw and EndAnimDraw.
void DrawPillar(int i) {
    const int level = LevelOf(SkillAnimAlpha[i]);
    if (level <= 0) return;
    SetBlendMode(kBlendAdd, level);
    const double scale = SkillAnimScale[i];
    const bool shrinking = SkillAnimParamB[i] != 0.0f;
    // The pivot jumps from x 122 of the picture to its left edge once the pillar shrinks, so the
    // two states hold different ends of it in place.
    DrawImageRotated3F(SkillAnimPos[i].x, SkillAnimPos[i].y, shrinking ? 0.0f : 122.0f, 5.0f, 2.5 * scale,
                       double(SkillAnimParamA[i]) * scale, double(SkillAnimAngle[i]),
                       SkillEffectSheets.laser[int(SkillAnimParamD[i]) % 15], 1);
}

void DrawPillarsBack(int aura) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Ground, kBlendAdd, aura);
    // Of the pillars only slots 0 and 2 can lie behind the dolls, and a ParamE other than 0 takes
    // them out of this layer.
    for (int i : {0, 2})
        if (SkillAnimParamE[i] == 0.0f) DrawPillar(i);
    EndAnimDraw();
}

// Returns 1 when finished, unlike the step functions. Twelve calls hold level 255, eleven fade it
// (255 - 11 x 24 = -9, set to 0), and 24 more wait in the dark until the counter passes 36: 47
// calls in all. The counter stands at 12 during the fade, which keeps the draw on the last cell.
int RunFootBurst() {
    float& counter = SkillAnimParamB[0];
    float& level = SkillAnimAlpha[0];
    if (counter < 12.0f) {
        if (counter == 0.0f) PlaySoundEffect(88);
        level = 255.0f;
        counter += 1.0;
        return 0;
    }
    level -= 24.0;
    // Once the level is 0 each further call drives it below 0 again, so the lines below also count
    // the dark wait.
    if (level >= 0.0f) return 0;
    level = 0.0f;
    counter += 1.0;
    return counter > 36.0f ? 1 : 0;
}

// Returns 1 once the charge aura has shrunk away. SkillAnimFrame must be 0 on entry, or the actor
// never gets its normal pose back here.
int CloseFootBurst(int32_t side) {
    if (++SkillAnimFrame == 1) SetDollPose(AnimActor(side), PoseNormal);
    TurnChargeAura();
    if (!ShrinkChargeAura(float(ActorSize(side)), 3.0)) return 0;
    SkillAnimParamB[0] = 0.0f;
    SkillAnimAlpha[0] = 0.0f;
    return 1;
}

// The counter in ParamB[0] must start at 0: RunFootBurst plays its sound only then and takes its
// length from it.
void SetUpFootBurst(int32_t side) {
    const double size = ActorSize(side);
    const Vec2 a = DollCentre(AnimActor(side));
    SkillAnimPos[0] = Vec2{a.x, float(kGroundLine - 8.0 * size)};
    SkillAnimScale[0] = float(size);
    SkillAnimAngle[0] = 0.0f;
    SkillAnimAlpha[0] = 0.0f;
    SkillAnimParamB[0] = 0.0f;
    StartChargeAura(GroundAuraPlace(a.x));
}

// With setUpRunsCharge the set-up call also runs the first charge frame, which makes the whole
// effect one call shorter.
int FootBurstStep(int32_t side, bool setUpRunsCharge) {
    const double size = ActorSize(side);
    switch (SkillAnimPhase) {
    case 0:
        SetUpFootBurst(side);
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        if (!setUpRunsCharge) return 1;
        [[fallthrough]];
    case 1:
        // Nothing in this switch leaves phase 1, so the move to phase 2 rests on ChargeAuraFrame.
        ChargeAuraFrame(side, float(size), 3.0, 36.0);
        return 1;
    case 2:
        TurnChargeAura();
        if (RunFootBurst()) AdvanceAnimPhase();
        return 1;
    case 3:
        if (CloseFootBurst(side)) FinishAnimSteps();
        return 1;
    default:
        return 0;
    }
}

namespace {

// The burst's sprite, between a draw callback's begin and end.
void DrawFeetBurst(int firstCell) {
    const float counter = SkillAnimParamB[0];
    const int level = LevelOf(SkillAnimAlpha[0]);
    int cell = firstCell + 2;
    if (counter < 12.0f) {
        // Four counts to a cell: counter 7 gives 7 / 4 = 1, the second cell. From 12 on the third
        // cell stays until the level is gone.
        cell = firstCell + int(counter) / 4;
    } else if (level <= 0) {
        return;
    }
    SetBlendMode(kBlendAdd, level);
    DrawImageRotatedF(SkillAnimPos[0].x, SkillAnimPos[0].y, double(SkillAnimScale[0]), 0.0,
                      SkillEffectSheets.bale[cell], 1);
}

}  // namespace

void DrawFootBurst(int firstCell) {
    BeginAnimDraw();
    DrawFeetBurst(firstCell);
    EndAnimDraw();
}

// --- Skill 51: the ring of lights ---------------------------------------------------------------
int RunLightRing(int32_t side, const LightRingVariant& variant) {
    Battler& actor = AnimActor(side);
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    switch (SkillAnimPhase) {
    case 0: {
        static const int kCells[8] = {1, 12, 7, 6, 3, 2, 11, 13};
        const double s = DollSize(actor), d = AnimDirection(side);
        const Vec2 c = DollCentre(actor);
        for (int k = 0; k < 8; ++k) {
            // The quarter turn taken off puts light 0 straight above the centre; the direction
            // factor mirrors the order for the other side.
            const double b = k * (PI / 4.0) * d - PI / 2.0;
            Vec2 offset;
            PolarToVector(offset, float(b), float(32.0 * s));
            SkillAnimPos[k] = Vec2{float(double(c.x) + double(offset.x)), float(double(c.y) + double(offset.y))};
            SkillAnimAngle[k] = float(k * (PI / 4.0) * d);
            SkillAnimScale[k] = float(s);
            SkillAnimAlpha[k] = 0.0f;
            // Start frames 1, 9, 17 up to 57. Eight raises of 31.875 make 255, so a light is full
            // just as the next one starts.
            SkillAnimParamA[k] = float(8 * k + 1);
            SkillAnimParamB[k] = float(kCells[k]);
        }
        SkillAnimFrame = 0;
        AdvanceAnimPhase();
        return 1;
    }
    case 1: {
        const int f = ++SkillAnimFrame;
        if (f == 1) {
            SetDollPose(actor, PoseActing);
            if (variant.firstFrameSound) PlaySoundEffect(variant.firstFrameSound);
        }
        // This returns before the raise, so the last light gets only frames 57 to 63: 7 x 31.875 =
        // 223.125.
        if (f >= 64) {
            AdvanceAnimPhase();
            return 1;
        }
        if (variant.tintsScreen) {
            tint += 4.0;
            if (tint > 64.0f) tint = 64.0f;
        }
        OncePerCallSound shown;
        for (int k = 0; k < 8; ++k) {
            if (SkillAnimParamA[k] == f) shown.Play(variant.showSound);
            if (SkillAnimParamA[k] <= f) RaiseLevel(SkillAnimAlpha[k], 31.875);
        }
        return 1;
    }
    case 2:
        AdvanceAnimPhase();
        return 1;
    case 3:
        // Counts from a frame of 0, which gives 32 fading calls; the tint, at most 64, is gone
        // after 16 of them.
        if (++SkillAnimFrame > 32) {
            SetDollPose(actor, PoseNormal);
            FinishAnimSteps();
            return 1;
        }
        if (variant.tintsScreen) LowerLevel(tint, 4.0);
        for (int k = 0; k < 8; ++k) LowerLevel(SkillAnimAlpha[k], 7.0);
        return 1;
    default:
        return 0;
    }
}

void DrawLightRing(int32_t side, const int32_t* sheet, int mode) {
    BeginAnimDraw();
    for (int k = 0; k < 8; ++k) {
        const int level = LevelOf(SkillAnimAlpha[k]);
        if (level <= 0) continue;
        SetBlendMode(mode, level);
        DrawImageRotatedF(SkillAnimPos[k].x, SkillAnimPos[k].y, double(SkillAnimScale[k]), double(SkillAnimAngle[k]),
                          sheet[int(SkillAnimParamB[k])], 1, side == 1 ? 1 : 0);
    }
    EndAnimDraw();
}

// --- Skill 53: the sparkle in a band of light -----------------------------------------------------
void StartSparkle(int slot, Vec2 position) {
    SkillAnimPos[slot] = position;
    SkillAnimScale[slot] = 4.0f;
    SkillAnimAlpha[slot] = 0.0f;
    SkillAnimParamA[slot] = 0.0f;
    SkillAnimParamB[slot] = 0.0f;
    SkillAnimParamC[slot] = 1.0f;
    SkillAnimParamD[slot] = 0.0f;
}

// Steps through cells 0, 1, 2, 1, 0 at six calls each move and returns 1 on call 24. Further calls
// keep returning 1 until StartSparkle resets the slot.
int RunSparkleCycle(int slot) {
    float& cell = SkillAnimParamA[slot];
    SkillAnimParamB[slot] += 1.0;
    if (SkillAnimParamB[slot] >= 6.0f) {
        SkillAnimParamB[slot] = 0.0f;
        cell += SkillAnimParamC[slot];
    }
    if (cell >= 2.0f) {
        SkillAnimParamC[slot] = -1.0f;
        SkillAnimParamD[slot] = 1.0f;
    }
    if (cell < 0.0f) cell = 0.0f;
    // Cell 0 is also the first cell, so the turned-back flag is needed to tell the end from the
    // start.
    if (cell == 0.0f && SkillAnimParamD[slot] != 0.0f) {
        SkillAnimAlpha[slot] = 0.0f;
        return 1;
    }
    return 0;
}

void DrawSparkleFront(int slot, const int32_t* cells) {
    BeginAnimDraw();
    const int level = LevelOf(SkillAnimAlpha[slot]);
    if (level > 0) {
        SetBlendMode(kBlendAlpha, level);
        DrawImageRotatedF(SkillAnimPos[slot].x, SkillAnimPos[slot].y, double(SkillAnimScale[slot]), 0.0,
                          cells[int(SkillAnimParamA[slot])], 1, 0);
    }
    EndAnimDraw();
}

void DrawSparkleFront(int slot) { DrawSparkleFront(slot, SkillEffectSheets.kiran); }

void DrawGroundRingBack(int image) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Ground, kBlendAdd, image, kAuraSlot, LevelOf(SkillAnimAlpha[kAuraSlot]));
    EndAnimDraw();
}

namespace {

// 128 / 60 as a 32-bit float.
constexpr double kBackLightStep = double(2.1333334f);

// 60 steps make 255, as 60 of the back light's make 128, so both lights go out at about the same
// time.
constexpr double kFrontLightStep = 4.25;

}  // namespace

namespace {

// Either level may run below 0 while the other is still falling; both are set to 0 only when
// neither is above it.
void LightsOut(int32_t side) {
    Battler& actor = AnimActor(side);
    float& back = SkillAnimAlpha[kBackLightSlot];
    float& front = SkillAnimAlpha[kFrontLightSlot];
    back = float(double(back) - kBackLightStep);
    front = float(double(front) - kFrontLightStep);
    if (back <= 0.0f && front <= 0.0f) {
        back = front = 0.0f;
        SetDollPose(actor, PoseNormal);
        FinishAnimSteps();
    }
}

void SetUpLights(int32_t side) {
    for (int k : {kBackLightSlot, kFrontLightSlot}) {
        SkillAnimPos[k] = Vec2{480.0f, 0.0f};
        SkillAnimScale[k] = 4.0f;
        SkillAnimAlpha[k] = 0.0f;
    }
    EnterFirstPhase();
}

// Raises the back light to 128 in about 60 calls. The sound and the acting pose hang on
// SkillAnimFrame being 0 at the first call.
void BackLightIn(int32_t side) {
    Battler& actor = AnimActor(side);
    float& back = SkillAnimAlpha[kBackLightSlot];
    if (SkillAnimFrame++ == 0) {
        PlaySoundEffect(153);
        SetDollPose(actor, PoseActing);
    }
    back = float(double(back) + kBackLightStep);
    if (back >= 128.0f) {
        back = 128.0f;
        AdvanceAnimPhase();
    }
}

// Counted from frame 0, the front light reaches 255 after 60 calls and both lights then hold for
// the other 60.
void FrontLightIn(int32_t side) {
    float& front = SkillAnimAlpha[kFrontLightSlot];
    RaiseLevel(front, kFrontLightStep);
    if (++SkillAnimFrame >= 120) AdvanceAnimPhase();
}

}  // namespace

int HangingLightsStep(int32_t side) {
    return ThreePhaseStep(side, SetUpLights, BackLightIn, FrontLightIn, LightsOut);
}

// The pivot lies on the picture's top edge, so the light hangs down from its slot position.
void DrawHangingLight(int slot, int mode, int image) {
    BeginAnimDraw();
    const int level = LevelOf(SkillAnimAlpha[slot]);
    if (level > 0) {
        SetBlendMode(mode, level);
        DrawImageRotated2F(SkillAnimPos[slot].x, SkillAnimPos[slot].y, 135.0f, 0.0f, double(SkillAnimScale[slot]), 0.0,
                           image, 1);
    }
    EndAnimDraw();
}

// ================================ Skill 316 ===============================================
void ShrinkingRingsFrame(int c, double size, const float* starts) {
    for (int i = 0; i < 3; ++i) {
        float& level = SkillAnimAlpha[i];
        if (double(starts[i]) == double(c)) level = 255.0f;
        if (level > 0.0f) {
            SkillAnimScale[i] = float(double(SkillAnimScale[i]) - size / 30.0);
            if (double(SkillAnimScale[i]) <= size / 2.0) level = float(double(level) - 12.0);
        }
    }
}

namespace {

// Only the levels of these slots are used here: kTint rises to 64, kFlash to 255.
constexpr int kTint = 1001, kFlash = 1002;

}  // namespace

// Darkens for 16 calls, widens the column for 60, then trades the tint for a white flash and fades
// column and flash together. Phases 0 and 2 fall through, so no call is spent on the change alone.
int LightColumnStep(int32_t side) {
    Battler& actor = AnimActor(side);
    switch (SkillAnimPhase) {
    case 0:
        SkillAnimPos[0] = Vec2{480.0f, 0.0f};
        SkillAnimScale[0] = 0.0f;
        SkillAnimAngle[0] = 0.0f;
        SkillAnimAlpha[0] = 255.0f;
        SkillAnimAlpha[kTint] = 0.0f;
        SkillAnimAlpha[kFlash] = 0.0f;
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        [[fallthrough]];
    case 1:
        if (++SkillAnimFrame == 1) SetDollPose(actor, PoseActing);
        SkillAnimAlpha[kTint] += 4.0;
        if (SkillAnimAlpha[kTint] > 64.0f) SkillAnimAlpha[kTint] = 64.0f;
        if (SkillAnimFrame >= 16) {
            SetDollPose(AnimTarget(side), PoseHit);
            AdvanceAnimPhase();
        }
        return 1;
    case 2:
        if (SkillAnimFrame < 180) {
            const int f = SkillAnimFrame++;
            if (f == 1) PlaySoundEffect(105);
            if (f < 60) {
                // 60 x 0.3 = 18, the full width; the cap catches rounding.
                SkillAnimScale[0] += 0.3;
                if (SkillAnimScale[0] > 18.0f) SkillAnimScale[0] = 18.0f;
            } else {
                // 64 / (16 / 15) = 60 calls for the tint and 255 / 4.25 = 60 for the flash, so
                // they cross in step and the last 60 calls hold.
                LowerLevel(SkillAnimAlpha[kTint], 16.0 / 15.0);
                RaiseLevel(SkillAnimAlpha[kFlash], 4.25);
            }
            return 1;
        }
        AdvanceAnimPhase();
        [[fallthrough]];
    case 3:
        SkillAnimAlpha[0] -= 4.25;
        SkillAnimAlpha[kFlash] -= 4.25;
        SetDollPose(actor, PoseNormal);
        // The test is below 0, not at 0: from 255 the flash is exactly 0 after 60 calls and the
        // phase ends on the 61st.
        if (SkillAnimAlpha[kFlash] < 0.0f) {
            SkillAnimAlpha[0] = SkillAnimAlpha[kFlash] = 0.0f;
            FinishAnimSteps();
        }
        return 1;
    default:
        return 0;
    }
}

void DrawLightColumnFront(const int32_t* spotlightCells) {
    BeginAnimDraw();
    DrawTintLayer(255, 255, 255, kBlendAdd, kFlash);
    const double w = SkillAnimScale[0];
    const int level = LevelOf(SkillAnimAlpha[0]);
    if (w > 0.0 && level > 0) {
        SetBlendMode(kBlendAdd, level);
        const double x = SkillAnimPos[0].x;
        const float y = SkillAnimPos[0].y, ground = float(kGroundLine);
        // Half the width is 28 x w, so at w = 18 the column spans x -24 to 984. The foot picture
        // uses the same 28 as its pivot to stay centred below.
        const float left = float(x - 28.0 * w), right = float(x + 28.0 * w);
        DrawImageQuadF(left, y, right, y, right, ground, left, ground, spotlightCells[0], 1);
        DrawImageRotated2F(SkillAnimPos[0].x, ground, 28.0f, 0.0f, w, 0.0, spotlightCells[3], 1, 0);
    }
    EndAnimDraw();
}

// Fades an emblem in over 16 calls (16 x 15.9375 = 255), calls `frame` 90 times and fades out over
// 17 (17 x 15 = 255). With `darken` the screen tint follows the same levels.
int EmblemStep(int32_t side, float y, uint8_t sound, bool darken, EmblemFrame frame) {
    Battler& actor = AnimActor(side);
    switch (SkillAnimPhase) {
    case 0:
        SetDollPose(actor, PoseActing);
        SkillAnimPos[0] = Vec2{480.0f, y};
        SkillAnimFrame = 0;
        SkillAnimAlpha[0] = 0.0f;
        SkillAnimAngle[0] = 0.0f;
        SkillAnimScale[0] = 4.0f;
        if (darken) SkillAnimAlpha[kScreenTintSlot] = 0.0f;
        SkillAnimPhase = 1;
        return 1;
    case 1:
        SkillAnimAlpha[0] = float(double(SkillAnimAlpha[0]) + 15.9375);
        if (darken) SkillAnimAlpha[kScreenTintSlot] = float(double(SkillAnimAlpha[kScreenTintSlot]) + 15.9375);
        if (SkillAnimAlpha[0] >= 255.0f) {
            PlaySoundEffect(sound);
            SkillAnimFrame = 0;
            SkillAnimAlpha[0] = 255.0f;
            if (darken) SkillAnimAlpha[kScreenTintSlot] = 255.0f;
            SkillAnimPhase = 2;
        }
        return 1;
    case 2:
        if (SkillAnimFrame >= 90) {
            AdvanceAnimPhase();
            return 1;
        }
        // Counted up before the callback, which therefore sees 1 to 90.
        ++SkillAnimFrame;
        frame(side);
        return 1;
    case 3:
        SkillAnimAlpha[0] = float(double(SkillAnimAlpha[0]) - 15.0);
        if (darken) SkillAnimAlpha[kScreenTintSlot] = float(double(SkillAnimAlpha[kScreenTintSlot]) - 15.0);
        // The emblem's level alone ends the phase, so a callback that changes SkillAnimAlpha[0]
        // also changes how long the fade takes.
        if (SkillAnimAlpha[0] <= 0.0f) {
            SkillAnimAlpha[0] = 0.0f;
            if (darken) SkillAnimAlpha[kScreenTintSlot] = 0.0f;
            SkillAnimPhase = kDonePhase;
            SetDollPose(actor, PoseNormal);
        }
        return 1;
    default:
        return 0;
    }
}

// Sized by the target, where the foot burst's aura goes by the actor; CloseGroundAura passes the
// same size and rate of 4.
bool GroundAuraCharge(int32_t side) { return ChargeAuraFrame(side, DollSize(AnimTarget(side)), 4.0, 48.0); }

void CloseGroundAura(int32_t side) {
    TurnChargeAura();
    if (ShrinkChargeAura(DollSize(AnimTarget(side)), 4.0)) SkillAnimPhase = kDonePhase;
}

// Rings start ten counts apart: a firstCount of 5 gives 5, 15, 25 and so on.
void SetUpLightRings(Vec2 at, int firstCount) {
    for (int j = 0; j < kLightRingCount; ++j) {
        const int s = kLightRingSlot + j;
        SkillAnimPos[s] = at;
        SkillAnimAlpha[s] = 0.0f;
        SkillAnimScale[s] = 0.0f;
        SkillAnimParamB[s] = float(10 * j + firstCount);
    }
}

// Clears only the levels. A ring whose start is still ahead would light again if LightRingsFrame
// went on running.
void PutOutLightRings() {
    for (int j = 0; j < kLightRingCount; ++j) SkillAnimAlpha[kLightRingSlot + j] = 0.0f;
}

// Lights each ring at its start count and grows it from that same call; from scale fadeFrom on it
// loses 12 a call, gone after 22. Lighting does not reset the scale, so SetUpLightRings must run
// before each use.
void LightRingsFrame(int32_t f, double growth, double fadeFrom, uint8_t startSound) {
    for (int j = 0; j < kLightRingCount; ++j) {
        const int s = kLightRingSlot + j;
        if (SkillAnimParamB[s] == float(f)) {
            if (startSound != 0) PlaySoundEffect(startSound);
            SkillAnimAlpha[s] = 255.0f;
        }
        if (LevelOf(SkillAnimAlpha[s]) <= 0) continue;
        SkillAnimScale[s] = float(double(SkillAnimScale[s]) + growth);
        if (double(SkillAnimScale[s]) >= fadeFrom) LowerLevel(SkillAnimAlpha[s], 12.0);
    }
}

// Opens no drawing bracket, so the caller's draw function must supply it.
void DrawLightRings(int32_t image) {
    for (int j = 0; j < kLightRingCount; ++j) {
        const int s = kLightRingSlot + j;
        DrawSlotSprite(s, kBlendAdd, image, double(SkillAnimScale[s]), 0.0);
    }
}
