/*
 * Runs and draws skill animations as small state machines over shared slot arrays. A step function
 * switches on SkillAnimPhase and counts calls in SkillAnimFrame; its phase 0 fills the slots,
 * later phases move and fade them, and the phase that returns 0 ends the run. The draw functions
 * then turn the same slots into sprites, so a slot's level, cell and scale are the whole link
 * between step and draw. Skills 568 and 570 share the wave helpers, while 567 and 571 take their
 * course from a step shared with other skills.
 */
#include "skill_anims/anims_567_571.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/falls.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/own_images.h"

namespace {

// Slot whose SkillAnimAlpha gives the level for both draw layers of 571.
constexpr int kColumn = 1001;

// ================================ The waves of 568 and 570 ================================
// Slots 0-11, a row 256 pixels apart below the screen that starts 1280 pixels
// from the centre on the actor's side and moves 8 up and 8 toward the target a
// frame; SkillAnimAlpha[0] is the level of them all. Only waves 0-9 are drawn.
constexpr int kWaves = 12;
constexpr int kDrawnWaves = 10;
constexpr uint8_t kWaterWaveSound = 144;
// Calls in which the waves move: 90 moves of 8 pixels carry each wave 720 pixels up, from y 1100
// to 380, and 720 sideways.
constexpr int32_t kWaveMoves = 90;
constexpr int32_t kWavePhaseEnd = 240;
// Added to SkillAnimFrame to carry it past kWavePhaseEnd from any count in the phase, so the next
// call ends it.
constexpr int32_t kLeavePhase = 250;
// A 32nd of the starting level 204, exact in binary, so 32 calls bring the waves to exactly 0.
constexpr double kWaveFade = 6.375;

// With d = 1, wave 0 starts at x = 480 - 1280 = -800 and wave 9 at 1504; with d = -1 the row is
// mirrored about x = 480.
void SetUpWaves(int32_t side) {
    const double d = AnimDirection(side);
    for (int k = 0; k < kWaves; ++k) {
        SkillAnimPos[k] = Vec2{float(480.0 - 1280.0 * d + 256.0 * d * k), 1100.0f};
        SkillAnimVel[k] = Vec2{float(8.0 * d), -8.0f};
        SkillAnimScale[k] = 4.0f;
        SkillAnimAlpha[k] = 204.0f;
    }
}

void MoveWaves() {
    for (int k = 0; k < kWaves; ++k) MoveSprite(k);
}

void DrawWaves(int mode) {
    for (int k = 0; k < kDrawnWaves; ++k) {
        // Slot 0 speaks for the whole row because the fades of 568 and 570 lower that slot alone;
        // the other waves keep their 204.
        const int level = LevelOf(SkillAnimAlpha[0]);
        if (level <= 0) continue;
        SetBlendMode(mode, level);
        DrawImageRotatedF(SkillAnimPos[k].x, SkillAnimPos[k].y, double(SkillAnimScale[k]), 0.0, DokunamiImage, 1);
    }
}

// ================================ Skill 567 ===============================================
constexpr int kCloud = 0;

// ================================ Skill 569 ===============================================
constexpr int kBeams = 12;
// Long enough for the last beam: it starts at frame 44 and gets 46 moves of 32 pixels, from y -288
// to 1184.
constexpr int32_t kBeamFrames = 90;
constexpr uint8_t kBeamSound = 82;

// Offsets from the target run from -208 for beam 0 to 144 for beam 11, times d, so the row is
// mirrored with the side and is not centred on the target.
void SetUpBeams(int32_t side) {
    const double d = AnimDirection(side);
    const Vec2 t = DollCentre(AnimTarget(side));
    for (int i = 0; i < kBeams; ++i) {
        SkillAnimScale[i] = 4.0f;
        SkillAnimPos[i] = Vec2{float(double(t.x) + d * (32.0 * i - 208.0)), float(double(SkillAnimScale[i]) * -72.0)};
        // Start frame: beam i waits 4 * i frames, so they start at 0, 4, 8 and so on up to 44.
        SkillAnimParamB[i] = float(4 * i);
        // Hit flag, 0 until the beam has struck; BeamsFrame sets it to 1.
        SkillAnimParamC[i] = 0.0f;
        SkillAnimVel[i] = Vec2{0.0f, 32.0f};
        SkillAnimAngle[i] = float(-PI / 2.0);
        SkillAnimAlpha[i] = 255.0f;
    }
}

// Frame f of the fall: each started beam falls and strikes the target once.
void BeamsFrame(int32_t side, int32_t f) {
    // Created anew in each call and shared by the twelve beams, so hits that fall in the same
    // frame go through one object.
    OncePerCallSound startSound, hitSound;
    for (int i = 0; i < kBeams; ++i) {
        if (!(double(f) >= double(SkillAnimParamB[i]))) continue;
        if (double(f) == double(SkillAnimParamB[i])) startSound.Play(kBeamSound);
        SkillAnimPos[i].y = float(double(SkillAnimPos[i].y) + double(SkillAnimVel[i].y));
        // A beam overlaps the target for several frames while it passes through; the flag lets
        // just the first of them set the pose and play the sound.
        if (HitsTarget(side, i) && SkillAnimParamC[i] == 0.0f) {
            SkillAnimParamC[i] = 1.0f;
            hitSound.Play(SoundHit);
            SetDollPose(AnimTarget(side), PoseHit);
        }
    }
}

// ================================ Skill 570 ===============================================
// The slash: SkillAnimParamB its start frame, ParamC calls in the cell, ParamD
// the cell. The ring: SkillAnimScale its size, ParamB its full size.
constexpr int kSlash = 40;
// Slots 40 and 50 lie clear of waves 0-11, which stay in use until the animation closes.
constexpr int kRing = 50;
constexpr int32_t kSlashPhaseEnd = 180;
constexpr int32_t kSlashStart = 30;
// Lies above kSlashPhaseEnd, so storing it in SkillAnimFrame makes the next call leave the phase.
constexpr int32_t kSlashOver = 255;
constexpr uint8_t kSlashSound = 98;

void SetUp570(int32_t side) {
    Battler& target = AnimTarget(side);
    const Vec2 t = DollCentre(target);
    SetUpWaves(side);
    SkillAnimPos[kSlash] = Vec2{t.x, 369.0f};
    SkillAnimScale[kSlash] = 4.0f;
    // Hidden while the waves rise; the step raises it to 255 as it enters phase 2.
    SkillAnimAlpha[kSlash] = 0.0f;
    SkillAnimParamB[kSlash] = float(kSlashStart);
    SkillAnimParamC[kSlash] = SkillAnimParamD[kSlash] = 0.0f;
    SkillAnimPos[kRing] = Vec2{t.x, float(kGroundLine)};
    SkillAnimScale[kRing] = 0.0f;
    SkillAnimAlpha[kRing] = 255.0f;
    // The ring grows to the target's doll size, so it fits large and small targets alike.
    SkillAnimParamB[kRing] = DollSize(target);
    SkillAnimAlpha[kAuraSlot] = 255.0f;
    PlaySoundEffect(kWaterWaveSound);
    SetDollPose(AnimActor(side), PoseActing);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// One call of the slash at frame f; true once it is over.
bool SlashFrame(int32_t side, int32_t f) {
    if (f < int32_t(SkillAnimParamB[kSlash])) return false;
    if (f == kSlashStart) PlaySoundEffect(kSlashSound);
    bool over = false;
    SkillAnimParamC[kSlash] = float(double(SkillAnimParamC[kSlash]) + 1.0);
    if (SkillAnimParamC[kSlash] >= 4.0f) {
        SkillAnimParamD[kSlash] = float(double(SkillAnimParamD[kSlash]) + 1.0);
        SkillAnimParamC[kSlash] = 0.0f;
    }
    // Cell 9 must not reach the draw, which uses the cell as a picture index; going back to 0 also
    // hides the slash there.
    if (SkillAnimParamD[kSlash] >= 9.0f) {
        SkillAnimParamD[kSlash] = 0.0f;
        SkillAnimAlpha[kSlash] = 0.0f;
        over = true;
    }
    SetDollPose(AnimTarget(side), PoseHit);
    return over;
}

}  // namespace

// --- 567 -------------------------------------------------------------------------------
// The cloud of 518's step added; the aura that step keeps is not drawn.
void SkillAnimDrawFront567(int32_t) {
    BeginAnimDraw();
    DrawSlotSprite(kCloud, kBlendAdd, KansenImages[int(SkillAnimParamB[kCloud])], double(SkillAnimScale[kCloud]), 0.0);
    EndAnimDraw();
}

// --- 568 -------------------------------------------------------------------------------
// SkillAnimAlpha[1000] and [1001] only time the closing phase: the second
// rises to 102 while the waves fade, and both fall to 0 over 16 calls.
int SkillAnimStep568(int32_t side) {
    float& closeA = SkillAnimAlpha[kAuraSlot];
    float& closeB = SkillAnimAlpha[kScreenTintSlot];
    switch (SkillAnimPhase) {
    case 0:
        SetUpWaves(side);
        closeA = 255.0f;
        closeB = 0.0f;
        PlaySoundEffect(kWaterWaveSound);
        SetDollPose(AnimActor(side), PoseActing);
        SkillAnimFrame = 0;
        SkillAnimPhase = 1;
        return 1;
    case 1: {
        const int32_t c = SkillAnimFrame;
        if (c >= kWavePhaseEnd) {
            SkillAnimFrame = 0;
            SkillAnimPhase = 2;
            return 1;
        }
        if (c < kWaveMoves) {
            MoveWaves();
            if (c == 30) SetDollPose(AnimTarget(side), PoseHit);
            SkillAnimFrame += 1;
            return 1;
        }
        SkillAnimAlpha[0] = float(double(SkillAnimAlpha[0]) - kWaveFade);
        // The test is strictly below 0: call 32 of the fade reaches exactly 0 and call 33 goes
        // under, clamps, and adds kLeavePhase. The counter then goes from 122 to 373.
        if (SkillAnimAlpha[0] < 0.0f) {
            SkillAnimAlpha[0] = 0.0f;
            SkillAnimFrame += kLeavePhase;
        }
        closeB = float(double(closeB) + 3.1875);
        // 32 calls of 3.1875 make exactly 102. The clamp holds that on call 33, so the closing
        // phase needs 16 calls for this level as it does for closeA.
        if (closeB > 102.0f) closeB = 102.0f;
        SkillAnimFrame += 1;
        return 1;
    }
    case 2:
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return 1;
    case 3:
        closeA = float(double(closeA) - 15.9375);
        closeB = float(double(closeB) - kWaveFade);
        if (closeA <= 0.0f && closeB <= 0.0f) {
            closeA = closeB = 0.0f;
            SetDollPose(AnimActor(side), PoseNormal);
            SkillAnimPhase = kDonePhase;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillAnimDrawFront568(int32_t) {
    BeginAnimDraw();
    DrawWaves(kBlendAlpha);
    EndAnimDraw();
}

// --- 569 -------------------------------------------------------------------------------
int SkillAnimStep569(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SetUpBeams(side);
        SetDollPose(AnimActor(side), PoseActing);
        SkillAnimFrame = 0;
        SkillAnimPhase = 1;
        return 1;
    case 1:
        SkillAnimFrame += 1;
        // The counter was raised just before, so from 0 this holds on the first call and the phase
        // lasts one call.
        if (SkillAnimFrame >= 1) {
            SkillAnimPhase = 2;
            SkillAnimFrame = 0;
        }
        return 1;
    case 2:
        if (SkillAnimFrame >= kBeamFrames) {
            SkillAnimFrame = 0;
            SkillAnimPhase = 3;
            return 1;
        }
        BeamsFrame(side, SkillAnimFrame);
        SkillAnimFrame += 1;
        return 1;
    case 3:
        // SkillAnimDrawFront569 skips beams at level 0, so this takes them off the screen.
        for (int i = 0; i < kBeams; ++i) SkillAnimAlpha[i] = 0.0f;
        SetDollPose(AnimActor(side), PoseNormal);
        SkillAnimPhase = kDonePhase;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// Draws nothing: only the blend and sampling the draw frame ends with.
void SkillAnimDrawBack569(int32_t) {
    SetBlendMode(kBlendAlpha, 255);
    SetSampleFilter(0);
}

// Beams 122 x 10 pivoted at (61, 5), turned upright, drawn added at 255
// whatever their own levels while those are above 0.
void SkillAnimDrawFront569(int32_t) {
    BeginAnimDraw();
    SetBlendMode(kBlendAdd, 255);
    for (int i = 0; i < kBeams; ++i) {
        if (LevelOf(SkillAnimAlpha[i]) <= 0) continue;
        const double scale = double(SkillAnimScale[i]);
        // The factor is the float nearest 1.2 widened to double, and it stretches the beam along
        // its length. At scale 4 a beam is about 586 pixels high and 40 wide.
        DrawImageRotated3F(SkillAnimPos[i].x, SkillAnimPos[i].y, 61.0f, 5.0f, scale * 1.2000000476837158, scale,
                           double(SkillAnimAngle[i]), SkillEffectSheets.laser[11], 1);
    }
    EndAnimDraw();
}

// --- 570 -------------------------------------------------------------------------------
// SkillAnimAlpha[1000] only times the closing phase.
int SkillAnimStep570(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SetUp570(side);
        return 1;
    case 1: {
        const int32_t c = SkillAnimFrame;
        if (c >= kWavePhaseEnd) {
            SkillAnimFrame = 0;
            // The slash still stays unseen until frame 33 of the next phase, since its cell is 0
            // and the draw skips that cell.
            SkillAnimAlpha[kSlash] = 255.0f;
            SkillAnimPhase = 2;
            return 1;
        }
        // Counts 0-89 move the waves; at 90 the counter jumps to 341, so the call after that ends
        // the phase.
        if (c < kWaveMoves)
            MoveWaves();
        else
            SkillAnimFrame += kLeavePhase;
        const float full = SkillAnimParamB[kRing];
        // A 16th of the full size per call, so the ring is full after 16 calls and the clamp below
        // holds it there.
        SkillAnimScale[kRing] = float(double(SkillAnimScale[kRing]) + double(full) * 0.0625);
        if (!(SkillAnimScale[kRing] < full)) SkillAnimScale[kRing] = full;
        SkillAnimFrame += 1;
        return 1;
    }
    case 2: {
        const int32_t f = SkillAnimFrame;
        if (f >= kSlashPhaseEnd) {
            SkillAnimFrame = 0;
            Battler& target = AnimTarget(side);
            // Puts the target's sprite offset and angle back to 0 before the closing phase,
            // whether the slash ended early or the phase ran out.
            target.spriteX = target.spriteY = target.spriteAngle = 0.0f;
            SkillAnimPhase = 3;
            return 1;
        }
        const bool over = SlashFrame(side, f);
        SkillAnimFrame += 1;
        if (over) SkillAnimFrame = kSlashOver;
        return 1;
    }
    // Waves and ring both lose a 32nd of their full value per call, but neither ends the phase:
    // that hangs on the kAuraSlot level alone, after which the actor gets its normal pose back.
    case 3:
        SkillAnimAlpha[0] = float(double(SkillAnimAlpha[0]) - kWaveFade);
        if (SkillAnimAlpha[0] < 0.0f) SkillAnimAlpha[0] = 0.0f;
        SkillAnimScale[kRing] = float(double(SkillAnimScale[kRing]) - double(SkillAnimParamB[kRing]) * 0.03125);
        if (SkillAnimScale[kRing] <= 0.0f) SkillAnimAlpha[kRing] = 0.0f;
        SkillAnimAlpha[kAuraSlot] = float(double(SkillAnimAlpha[kAuraSlot]) - kFadeStep);
        if (SkillAnimAlpha[kAuraSlot] <= 0.0f) {
            SkillAnimAlpha[kAuraSlot] = 0.0f;
            SetDollPose(AnimActor(side), PoseNormal);
            SkillAnimPhase = kDonePhase;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// The waves multiplied over the field, then the ring: maru.png cell 8
// stretched to a flat ellipse 96 x 24 times its size.
void SkillAnimDrawBack570(int32_t) {
    BeginAnimDraw();
    DrawWaves(kBlendMultiply);
    const int level = LevelOf(SkillAnimAlpha[kRing]);
    if (level > 0) {
        // The corners are measured from the ring's centre and cut to whole pixels: at size 2 and x
        // = 600 the ring spans 504 to 696.
        const double x = SkillAnimPos[kRing].x, y = SkillAnimPos[kRing].y, s = SkillAnimScale[kRing];
        SetBlendMode(kBlendAlpha, level);
        DrawImageStretched(int(x - 48.0 * s), int(y - 12.0 * s), int(x + 48.0 * s), int(y + 12.0 * s),
                           SkillEffectSheets.maru[8], 1);
    }
    EndAnimDraw();
}

// The slash, never its cell 0.
void SkillAnimDrawFront570(int32_t) {
    BeginAnimDraw();
    // Cell 0 means both not yet begun and already over, as SlashFrame resets it at the end.
    const int cell = int(SkillAnimParamD[kSlash]);
    if (cell != 0)
        DrawSlotSprite(kSlash, kBlendAlpha, KanketsusenDImages[cell], double(SkillAnimScale[kSlash]), 0.0);
    EndAnimDraw();
}

// The course comes from the shared falling column step; the draws below read the level of slot
// kColumn to follow it.
int SkillAnimStep571(int32_t side) { return FallingColumnStep(side, 0, 0); }

// White subtracted over the screen at half the column's level.
void SkillAnimDrawBack571(int32_t) { DrawHalfDarkenBack(kColumn); }

// The column subtracted at its level, each picture on whole pixels.
void SkillAnimDrawFront571(int32_t) {
    BeginAnimDraw();
    const int level = LevelOf(SkillAnimAlpha[kColumn]);
    if (level > 0) DrawFallingColumn(kBlendSubtract, level);
    EndAnimDraw();
}
