/*
 * Moves and draws the effects of a run of water and ice skills: waves, falling drops, bubbles, an
 * ice block, geysers, cutters and shots. Skills 151-154, 156 and 158 give ThreePhaseStep a set-up,
 * an opening, a body and a close, which hand over through the shared phase and frame counter; 155,
 * 157 and 159 use shared shot and volley steps. The stages write the slot arrays and the draw
 * functions read them, so the set-up has to come first. The screen tint's level sits in the same
 * arrays, and skill 152 takes over its slot for a falling column.
 */
#include "skill_anims/anims_151_159.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/bubbles_flames.h"
#include "skill_anims/kit/falls.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/volleys.h"
#include "skill_anims/own_images.h"

namespace {

constexpr double kTintStep = 6.375;  // 102 in 16 frames

// Returns a reference, so Tint() += kTintStep writes to the shared slot array itself and not to a
// copy.
float& Tint() { return SkillAnimAlpha[kScreenTintSlot]; }
}  // namespace

// --- Shared layers ------------------------------------------------------------------------

// Elements 0..count - 1 added at their levels, `image` at their position,
// scale and angle, mirrored for side 1.
static void DrawMirroredSpriteList(int32_t side, int count, int image) {
    // Elements at level 0 or below are skipped before a blend mode is set, which is what keeps
    // drops unseen while they wait for their start frame.
    for (int i = 0; i < count; ++i) {
        const int level = LevelOf(SkillAnimAlpha[i]);
        if (level <= 0) continue;
        SetBlendMode(kBlendAdd, level);
        DrawImageRotatedF(SkillAnimPos[i].x, SkillAnimPos[i].y, double(SkillAnimScale[i]), double(SkillAnimAngle[i]),
                          image, 1, side == 1 ? 1 : 0);
    }
}

// ================================ Skill 151 ===============================================
// Waves in slots 0-9 (the layer visits 0-11), the big wave in slot 20.

namespace {
// Slot 20 lies outside the slots 0-11 that the back layer visits, so the big wave is not drawn
// among the small ones.
constexpr int kBigWave = 20;
}

namespace {

void Close151(int32_t side) {
    // Both fades need 16 calls, 255 / 15.9375 and 102 / 6.375, and both steps are exact in binary,
    // so they reach 0 in the same call. Testing both holds the finish back for the slower one if a
    // step is ever changed.
    SkillAnimAlpha[kBigWave] -= 15.9375;
    Tint() -= kTintStep;
    if (SkillAnimAlpha[kBigWave] <= 0.0f && Tint() <= 0.0f) {
        SkillAnimAlpha[kBigWave] = Tint() = 0.0f;
        SetDollPose(AnimActor(side), PoseNormal);
        FinishAnimSteps();
    }
}

void SetUp151(int32_t side) {
    const double d = AnimDirection(side);
    for (int i = 0; i < 10; ++i) {
        // For direction 1 the row runs from x = -800 to 1504, 256 apart; direction -1 mirrors it
        // about 480. The 90 moves of Open151, 8 along and 8 up, bring wave 0 to x = -80 and the
        // row from y = 1100 to 380.
        SkillAnimPos[i] = Vec2{float(480.0 - 1280.0 * d + 256.0 * i * d), 1100.0f};
        SkillAnimVel[i] = Vec2{float(8.0 * d), -8.0f};
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 204.0f;
    }
    SkillAnimPos[kBigWave] = Vec2{480.0f, 1020.0f};
    SkillAnimVel[kBigWave] = Vec2{0.0f, -8.0f};
    SkillAnimScale[kBigWave] = 4.0f;
    SkillAnimAlpha[kBigWave] = 255.0f;
    Tint() = 0.0f;
    PlaySoundEffect(144);
    SetDollPose(AnimActor(side), PoseActing);
    EnterFirstPhase();
}

void Open151(int32_t side) {
    const int c = SkillAnimFrame;
    // Frames 0-89 move the waves; frames 90-105 fade them where they stand while the tint comes
    // up. Those 16 calls of 12.75 take the level from 204 to exactly 0.
    if (c > 105) {
        AdvanceAnimPhase();
        return;
    }
    for (int i = 0; i < 10; ++i) {
        if (c < 90) {
            MoveSprite(i);
        } else {
            LowerLevel(SkillAnimAlpha[i], 12.75);
        }
    }
    if (c >= 90) {
        Tint() += kTintStep;
        if (Tint() > 102.0f) Tint() = 102.0f;
    }
    SkillAnimFrame = c + 1;
}

void Body151(int32_t side) {
    // Needs the counter to be back at 0 on entry, or the sound and the hit pose would not come.
    if (SkillAnimFrame == 0) {
        PlaySoundEffect(145);
        SetDollPose(AnimTarget(side), PoseHit);
    }
    MoveSprite(kBigWave);
    // The counter rises after the move, so the 90th call still moves the wave: 90 * 8 lifts it
    // from y = 1020 to 300.
    if (++SkillAnimFrame >= 90) AdvanceAnimPhase();
}

}  // namespace

int SkillAnimStep151(int32_t side) {
    return ThreePhaseStep(side, SetUp151, Open151, Body151, Close151);
}

void SkillAnimDrawBack151(int32_t) {
    BeginAnimDraw();
    // The tint goes first, so the waves are drawn over the blue and are not coloured by it.
    DrawTintLayer(0, 0, 255, kBlendAdd);
    DrawSpriteLayer(0, 11, kBlendAlpha, NamiImage, false);
    EndAnimDraw();
}

void SkillAnimDrawFront151(int32_t) {
    BeginAnimDraw();
    DrawSpriteLayer(kBigWave, kBigWave, kBlendAlpha, KoutyouBigWaveImage, false);
    EndAnimDraw();
}

// ================================ Skill 152 ===============================================
// Drops 0-5: ParamA start frame, ParamB hit, ParamC floor. The column: copies
// 1001-1012, its level the tint slot's.

namespace {
// The column's first copy sits in the slot that holds the tint level in other skills, so this
// skill cannot have a screen tint as well.
constexpr int kColumn = kScreenTintSlot;
constexpr int kColumnCopies = 12;
// Moves positions only. Scale and level are kept in the first copy alone, so a fade changes one
// value for the whole column.
void MoveColumn(int count, double fall) {
    for (int k = kColumn; k < kColumn + count; ++k) SkillAnimPos[k].y += fall;
}
}  // namespace

namespace {

void Close152(int32_t side) {
    // The column falls by the same 24 a call in the opening, the body and here, so its motion has
    // no break while it fades.
    MoveColumn(kColumnCopies, 24.0);
    SkillAnimAlpha[kColumn] -= kFadeStep;
    if (SkillAnimAlpha[kColumn] <= 0.0f) {
        SkillAnimAlpha[kColumn] = 0.0f;
        SetDollPose(AnimActor(side), PoseNormal);
        FinishAnimSteps();
    }
}

void SetUp152(int32_t side) {
    Battler& target = AnimTarget(side);
    const Vec2 t = DollCentre(target);
    const double st = DollSize(target);
    for (int k = 0; k < 6; ++k) {
        SkillAnimPos[k] = Vec2{float(double(t.x) + st * double(GetRandom(30) - 15)), -128.0f};
        SkillAnimVel[k] = Vec2{};
        SkillAnimScale[k] = 4.0f;
        SkillAnimAlpha[k] = 0.0f;
        // Start frames 0, 4 up to 20. Body152 leaves a drop alone until its frame comes.
        SkillAnimParamA[k] = float(4 * k);
        SkillAnimParamB[k] = SkillAnimParamC[k] = 0.0f;
    }
    // The copies are stacked upward, 512 apart, from y = 278 to 278 - 512 * 11 = -5354, so new
    // ones keep coming down. The body's 120 calls alone move the column by 2880, more than five
    // copies; a longer phase needs more of them.
    for (int j = 0; j < kColumnCopies; ++j) SkillAnimPos[kColumn + j] = Vec2{480.0f, float(278 - 512 * j)};
    SkillAnimScale[kColumn] = 4.0f;
    SkillAnimAlpha[kColumn] = 0.0f;
    EnterFirstPhase();
}

void Open152(int32_t side) {
    MoveColumn(kColumnCopies, 24.0);
    if (RaiseLevel(SkillAnimAlpha[kColumn], kFadeStep) || SkillAnimAlpha[kColumn] >= 255.0f) {
        SetDollPose(AnimActor(side), PoseActing);
        AdvanceAnimPhase();
    }
}

void Body152(int32_t side) {
    Battler& target = AnimTarget(side);
    const int c = SkillAnimFrame;
    MoveColumn(kColumnCopies, 24.0);
    const double tx = DollCentre(target).x;
    OncePerCallSound launch, hit;
    for (int k = 0; k < 6; ++k) {
        if (double(SkillAnimParamA[k]) > double(c)) continue;
        // ParamA holds small whole numbers, so the cast loses nothing and this is true on one call
        // per drop.
        if (c == int(SkillAnimParamA[k])) {
            SkillAnimAlpha[k] = 255.0f;
            launch.Play(113);
        }
        // Gravity of 1 is added before the move, so after n calls a drop has fallen n * (n + 1) /
        // 2: ten calls take it from -128 to -73.
        SkillAnimVel[k].y += 1.0;
        MoveSprite(k);
        const double scale = SkillAnimScale[k];
        const double x = SkillAnimPos[k].x, y = SkillAnimPos[k].y;
        // Tests a point up and to the left of the drop's position, by 9 * 4 = 36 at this scale.
        // ParamB lets a drop hit once, so falling through the doll again after the bounce does not
        // throw it up a second time.
        if (SkillAnimParamB[k] == 0.0f && HitTestDollImage(target, float(x - 9.0 * scale), float(y - 9.0 * scale), 0.0)) {
            SkillAnimVel[k].y = -12.0f;
            // tx - x is positive for a drop left of the target's centre, so subtracting pushes it
            // further out: 20 to the left gives a sideways speed of -2. A drop on the centre goes
            // straight up.
            SkillAnimVel[k].x -= 0.1 * (tx - x);
            SkillAnimParamB[k] = 1.0f;
            hit.Play(68);
            SetDollPose(target, PoseHit);
        }
        // One bounce off the ground, with a flag separate from the hit's, so a drop can do both in
        // either order. Once ParamC is set, nothing stops the drop at the ground line again.
        if (SkillAnimParamC[k] == 0.0f && y > kGroundLine - 9.0 * scale) {
            SkillAnimVel[k].y = -12.0f;
            SkillAnimParamC[k] = 1.0f;
        }
    }
    if (++SkillAnimFrame >= 120) AdvanceAnimPhase();
}

}  // namespace

int SkillAnimStep152(int32_t side) {
    return ThreePhaseStep(side, SetUp152, Open152, Body152, Close152);
}

void SkillAnimDrawBack152(int32_t) {
    BeginAnimDraw();
    DrawFallingColumn(TakiotoshiImage, kColumn, kColumnCopies);
    EndAnimDraw();
}

void SkillAnimDrawFront152(int32_t side) {
    BeginAnimDraw();
    DrawMirroredSpriteList(side, 6, SkillEffectSheets.tyuudama[2]);
    EndAnimDraw();
}

// ================================ Skill 153 ===============================================
// Bubbles 0-7: ParamA age, ParamB delay. The puddle in slot 20.

namespace {
constexpr int kPuddle = 20;
}

namespace {

void Close153(int32_t side) {
    Battler& target = AnimTarget(side);
    const double s = DollSize(target);
    // Shrinks at the rate it grew, about 30 calls for a full puddle. The tint needs only 16, so
    // the puddle's size decides when the skill ends.
    SkillAnimScale[kPuddle] -= s / 30.0;
    LowerLevel(Tint(), kTintStep);
    if (SkillAnimScale[kPuddle] <= 0.0f) {
        SkillAnimAlpha[kPuddle] = 0.0f;
        FinishAnimSteps();
    }
}

void SetUp153(int32_t side) {
    Battler& target = AnimTarget(side);
    const double s = DollSize(target);
    const Vec2 t = DollCentre(target);
    for (int i = 0; i < 8; ++i) {
        // Offsets run from -32 to 24 times the doll size in steps of 8, so the row widens with the
        // target.
        SkillAnimPos[i] = Vec2{float(double(t.x) - 32.0 * s + 8.0 * s * i), float(kGroundLine)};
        SkillAnimScale[i] = float(1.0 + 0.25 * double(GetRandom(8)));
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamA[i] = 0.0f;
        SkillAnimParamB[i] = float(8 * GetRandom(4));
        // The rising speed also scales with the doll: a draw of 2 gives -1 times the doll size per
        // call, a draw of 0 a third of that.
        SkillAnimVel[i] = Vec2{0.0f, float(s * double(-1 - GetRandom(4)) / 3.0)};
    }
    SkillAnimPos[kPuddle] = Vec2{t.x, float(kGroundLine)};
    SkillAnimScale[kPuddle] = 0.0f;
    SkillAnimAlpha[kPuddle] = 255.0f;
    SetDollPose(AnimActor(side), PoseActing);
    Tint() = 0.0f;
    EnterFirstPhase();
}

void Open153(int32_t side) {
    Battler& target = AnimTarget(side);
    const double s = DollSize(target);
    // The step is a thirtieth of the final size, so small and large targets both take about 30
    // calls. The tint is at its cap of 102 after 16 of them.
    SkillAnimScale[kPuddle] += s / 30.0;
    Tint() += kTintStep;
    if (Tint() > 102.0f) Tint() = 102.0f;
    // Thirty float steps need not land exactly on s, so the scale is set to it. The sound and the
    // hit pose wait for the full puddle.
    if (double(SkillAnimScale[kPuddle]) >= s) {
        SkillAnimScale[kPuddle] = float(s);
        PlaySoundEffect(45);
        SetDollPose(target, PoseHit);
        AdvanceAnimPhase();
    }
}

void Body153(int32_t side) {
    const int c = ++SkillAnimFrame;
    if (c > 119) {
        SetDollPose(AnimActor(side), PoseNormal);
        AdvanceAnimPhase();
        return;
    }
    for (int i = 0; i < 8; ++i) {
        SkillAnimParamA[i] += 1.0;
        // The test is strict, so a bubble with a delay of 16 first moves at age 17.
        if (!(SkillAnimParamB[i] < SkillAnimParamA[i])) continue;
        MoveSprite(i);
        // That same bubble is lit through age 81 and fades from age 82. Steps of 16 take 16 calls
        // from 255, so it is gone at age 97, before the phase ends at 120.
        if (double(SkillAnimParamA[i]) - double(SkillAnimParamB[i]) <= 65.0) {
            RaiseLevel(SkillAnimAlpha[i], 32.0);
        } else {
            LowerLevel(SkillAnimAlpha[i], 16.0);
        }
    }
}

}  // namespace

int SkillAnimStep153(int32_t side) {
    return ThreePhaseStep(side, SetUp153, Open153, Body153, Close153);
}

void SkillAnimDrawBack153(int32_t) {
    BeginAnimDraw();
    DrawTintLayer(0, 0, 255, kBlendAdd);
    DrawPuddle(kPuddle, SkillEffectSheets.maru[6], 32.0, 8.0);
    EndAnimDraw();
}

void SkillAnimDrawFront153(int32_t) {
    BeginAnimDraw();
    DrawSpriteLayer(0, 7, kBlendAdd, SkillEffectSheets.tyuudama[2], false);
    EndAnimDraw();
}

// ================================ Skill 154 ===============================================
// The ice block in slot 0: ParamA age, ParamB crack (the block of skill 162 too).

namespace {

void Close154(int32_t side) {
    // Takes the tint from 64 to 0 in 16 calls, the mirror of Open154.
    Tint() -= 4.0;
    if (Tint() <= 0.0f) {
        Tint() = 0.0f;
        FinishAnimSteps();
    }
}

void SetUp154(int32_t side) {
    IceBlockSetUp(side, 0);
    SetDollPose(AnimActor(side), PoseActing);
    Tint() = 0.0f;
    EnterFirstPhase();
}

void Open154(int32_t side) {
    Tint() += 4.0;
    if (Tint() >= 64.0f) {
        Tint() = 64.0f;
        AdvanceAnimPhase();
    }
}

void Body154(int32_t side) {
    const int c = SkillAnimFrame;
    if (c > 89) {
        SetDollPose(AnimActor(side), PoseNormal);
        AdvanceAnimPhase();
        return;
    }
    // The block was prepared in the set-up, but it gets its full level here, on the body's first
    // call, once the tint has filled.
    if (c == 0) {
        SkillAnimAlpha[0] = 255.0f;
        PlaySoundEffect(104);
        SetDollPose(AnimTarget(side), PoseHit);
    }
    // The count is stored before IceBlockFrame is asked, because its answer may replace the count
    // with kPhaseOver. In the other order c + 1 would undo the early end.
    SkillAnimFrame = c + 1;
    if (IceBlockFrame(side, 0)) SkillAnimFrame = kPhaseOver;
}

}  // namespace

int SkillAnimStep154(int32_t side) {
    return ThreePhaseStep(side, SetUp154, Open154, Body154, Close154);
}

void SkillAnimDrawFront154(int32_t) {
    BeginAnimDraw();
    DrawIceBlock(0);
    EndAnimDraw();
}

// ================================ Skill 155 ===============================================
// The lance volley with an upright impact flash and impact sound 45.

int SkillAnimStep155(int32_t side) { return LanceVolleyStep(side, false, 45); }

void SkillAnimDrawFront155(int32_t side) {
    DrawLanceVolley(side, SkillEffectSheets.mgc6[2], AquaJavelinImage, SkillEffectSheets.yari[2], true);
}

// ================================ Skill 156 ===============================================
// Geysers 0-2: ParamA cell, ParamB start frame, ParamC cell timer.

namespace {

void Close156(int32_t side) {
    Battler& target = AnimTarget(side);
    const double st = DollSize(target);
    // The aura goes on turning while it shrinks, as it did in Body156, and its disappearance, not
    // a frame count, ends the skill.
    TurnChargeAura();
    if (ShrinkChargeAura(float(st), 4.0)) {
        SetDollPose(AnimActor(side), PoseNormal);
        SkillAnimAlpha[0] = SkillAnimAlpha[1] = SkillAnimAlpha[2] = 0.0f;
        FinishAnimSteps();
    }
}

void SetUp156(int32_t side) {
    Battler& target = AnimTarget(side);
    const double st = DollSize(target), d = AnimDirection(side);
    const Vec2 t = DollCentre(target);
    for (int i = 0; i < 3; ++i) {
        SkillAnimPos[i] = Vec2{float(double(t.x) + 16.0 * st * d * double(i - 1)), 340.0f};
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamA[i] = SkillAnimParamC[i] = 0.0f;
        // Start frames 0, 10 and 20, so the geysers overlap: with 28 calls apiece, the first still
        // plays when the third starts.
        SkillAnimParamB[i] = float(10 * i);
    }
    StartChargeAura(GroundAuraPlace(t.x));
    EnterFirstPhase();
}

void Open156(int32_t side) {
    Battler& target = AnimTarget(side);
    const double st = DollSize(target);
    ChargeAuraFrame(side, float(st), 4.0, 48.0);
}

void Body156(int32_t side) {
    Battler& target = AnimTarget(side);
    const int c = SkillAnimFrame;
    if (c >= 90) {
        AdvanceAnimPhase();
        return;
    }
    TurnChargeAura();
    OncePerCallSound launch;
    // Counted anew on each call. A geyser adds to it either as already finished or at the moment
    // it finishes, so the last one is noticed in its own final call.
    int done = 0;
    for (int i = 0; i < 3; ++i) {
        if (SkillAnimParamA[i] >= 7.0f) {
            ++done;
            continue;
        }
        if (double(SkillAnimParamB[i]) > double(c)) continue;
        if (c == int(SkillAnimParamB[i])) {
            SkillAnimAlpha[i] = 255.0f;
            launch.Play(98);
        }
        SkillAnimParamC[i] += 1.0;
        // Four calls per cell and seven cells make 28 calls. Geyser 2, started on frame 20,
        // reaches cell 7 on frame 47, and its level drops to 0 in that call.
        if (SkillAnimParamC[i] >= 4.0f) {
            SkillAnimParamC[i] = 0.0f;
            SkillAnimParamA[i] += 1.0;
            if (SkillAnimParamA[i] >= 7.0f) {
                SetDollPose(target, PoseHit);
                SkillAnimAlpha[i] = 0.0f;
                ++done;
            }
        }
    }
    // 255 is past the limit of 90, so the next call leaves the phase without waiting for the
    // remaining frames.
    SkillAnimFrame = done == 3 ? 255 : c + 1;
}

}  // namespace

int SkillAnimStep156(int32_t side) {
    return ThreePhaseStep(side, SetUp156, Open156, Body156, Close156);
}

// The ground circle alone (also the draw-back of skill 168).
void SkillAnimDrawBack156(int32_t) { DrawGroundAuraBack(SkillEffectSheets.mgc5[2]); }

void SkillAnimDrawFront156(int32_t) { DrawSpriteList(3, SkillEffectSheets.funka_3); }

// ================================ Skill 157 ===============================================
// The cutter in slot 0: ParamB hit.

namespace {

void SetUp157(int32_t side) {
    const double d = AnimDirection(side);
    const Vec2 front = UprightAuraPlace(side);
    // x comes from the aura's place and y from the target's centre. As the velocity has no
    // vertical part, the cutter flies level at the target's height.
    SkillAnimPos[0] = Vec2{front.x, DollCentre(AnimTarget(side)).y};
    SkillAnimVel[0] = Vec2{float(46.0 * d), 0.0f};
    SkillAnimAngle[0] = float(d * PI / 2.0);
    SkillAnimScale[0] = 4.0f;
    SkillAnimAlpha[0] = 0.0f;
    SkillAnimParamB[0] = 0.0f;
    StartChargeAura(front);
    EnterFirstPhase();
}

void Shot157(int32_t side) {
    const int c = SkillAnimFrame;
    TurnChargeAura();
    // The cutter moves before it is lit, so the first place it is shown at is one step of 46
    // beyond the aura's.
    MoveSprite(0);
    if (c == 0) {
        SkillAnimAlpha[0] = 255.0f;
        PlaySoundEffect(107);
    }
    // The flag keeps the sound and the pose to one time. The cutter is not stopped by the hit and
    // flies on until the 60 calls are over.
    if (SkillAnimParamB[0] == 0.0f && HitsTarget(side, 0)) {
        SkillAnimParamB[0] = 1.0f;
        PlaySoundEffect(SoundHit);
        SetDollPose(AnimTarget(side), PoseHit);
    }
    if (++SkillAnimFrame >= 60) AdvanceAnimPhase();
}

}  // namespace

int SkillAnimStep157(int32_t side) {
    // The numbers given to StandardFadePhase, 0 and 1 here and 0 and 3 in skill 158, agree with
    // the cutters in use: one, or three, from slot 0 up.
    return ChargedShotStep(side, SetUp157, Shot157, [](int32_t s) { StandardFadePhase(s, 0, 1); });
}

void SkillAnimDrawFront157(int32_t) {
    BeginAnimDraw();
    DrawUprightAura(SkillEffectSheets.mgc6[2]);
    const int level = LevelOf(SkillAnimAlpha[0]);
    if (level > 0) {
        SetBlendMode(kBlendAdd, level);
        DrawImageRotated3F(SkillAnimPos[0].x, SkillAnimPos[0].y, 25.0f, 25.0f, 4.0, 4.0, double(SkillAnimAngle[0]),
                           SkillEffectSheets.cutter[2], 1);
    }
    EndAnimDraw();
}

// ================================ Skill 158 ===============================================
// Cutters 0-2: ParamA orbit angle, ParamC cell, ParamD cell timer. The
// invisible centre G in slot 10: ParamB hit.

namespace {
// The cutters take their places from this slot, so moving it moves all three. Slot 10 is outside
// the layer 0-2 that gets drawn.
constexpr int kOrbitCentre = 10;
}

namespace {

void SetUp158(int32_t side) {
    const double d = AnimDirection(side);
    const Vec2 g = UprightAuraPlace(side);
    const Vec2 a = DollCentre(AnimActor(side)), t = DollCentre(AnimTarget(side));
    SkillAnimPos[kOrbitCentre] = g;
    SkillAnimAlpha[kOrbitCentre] = 255.0f;
    SkillAnimParamB[kOrbitCentre] = 0.0f;
    // The direction is taken from the actor's centre to the target's, but the speed from the
    // distance between the start of G and the target, divided by 60: a distance of 480 gives 8 a
    // call.
    const double theta = std::atan2(double(t.y) - double(a.y), double(t.x) - double(a.x));
    const double dx = double(t.x) - double(g.x), dy = double(t.y) - double(g.y);
    PolarToVector(SkillAnimVel[kOrbitCentre], float(theta), float(std::sqrt(dx * dx + dy * dy) / 60.0));
    for (int i = 0; i < 3; ++i) {
        SkillAnimScale[i] = 2.0f;
        SkillAnimAlpha[i] = 0.0f;
        // The cutters are a third of a turn apart. The -PI / 2 puts cutter 0 straight above the
        // centre, since y grows downward.
        SkillAnimParamA[i] = float(d * 2.0 * PI * double(i) / 3.0 - PI / 2.0);
        SkillAnimAngle[i] = float(-double(i) * PI / 3.0);
        SkillAnimParamC[i] = SkillAnimParamD[i] = 0.0f;
    }
    StartChargeAura(g);
    EnterFirstPhase();
}

// The usual charge; the three orbs show as it ends.
void Charge158(int32_t side) {
    StandardChargePhase(side);
    // The phase was 1 when this stage was called, so a 2 here means the charge ended within this
    // very call. That happens once, and so does the sound.
    if (SkillAnimPhase == 2) {
        SkillAnimAlpha[0] = SkillAnimAlpha[1] = SkillAnimAlpha[2] = 255.0f;
        PlaySoundEffect(107);
    }
}

void Orbit158(int32_t side) {
    const double d = AnimDirection(side);
    const int c = SkillAnimFrame;
    if (c > 60) {
        AdvanceAnimPhase();
        return;
    }
    // The centre moves first, so the cutters are placed around its new position and do not trail
    // it by a call.
    MoveSprite(kOrbitCentre);
    const Vec2 g = SkillAnimPos[kOrbitCentre];
    for (int i = 0; i < 3; ++i) {
        // The orbit turns by 0.02 * PI, 3.6 degrees a call, in the side's direction. Each cutter's
        // own spin is ten times as fast and ignores the side.
        SkillAnimParamA[i] += 0.02 * PI * d;
        const double phi = SkillAnimParamA[i];
        SkillAnimPos[i] = Vec2{float(double(g.x) + 48.0 * std::cos(phi)), float(double(g.y) + 48.0 * std::sin(phi))};
        SkillAnimAngle[i] += 0.2 * PI;
        SkillAnimParamD[i] += 1.0;
        if (SkillAnimParamD[i] >= 4.0f) {
            SkillAnimParamD[i] = 0.0f;
            SkillAnimParamC[i] = float((int(SkillAnimParamC[i]) + 1) % 3);
        }
    }
    if (SkillAnimParamB[kOrbitCentre] == 0.0f && HitsTarget(side, kOrbitCentre)) {
        SkillAnimParamB[kOrbitCentre] = 1.0f;
        PlaySoundEffect(SoundHit);
        SetDollPose(AnimTarget(side), PoseHit);
    }
    SkillAnimFrame = c + 1;
    // The centre's level is the fade's timer, as it starts at 255 like the cutters'. Steps of 16
    // take 16 calls, the hit's own call included: a hit on frame 40 reaches 0 on frame 55. A hit
    // late in the flight meets the limit of 60 first, and the phase ends with some level left.
    if (SkillAnimParamB[kOrbitCentre] != 0.0f) {
        for (int i = 0; i < 3; ++i) LowerLevel(SkillAnimAlpha[i], 16.0);
        LowerLevel(SkillAnimAlpha[kOrbitCentre], 16.0);
        if (SkillAnimAlpha[kOrbitCentre] == 0.0f) SkillAnimFrame = kPhaseOver;
    }
}

}  // namespace

int SkillAnimStep158(int32_t side) {
    return ThreePhaseStep(side, SetUp158, Charge158, Orbit158, [](int32_t s) { StandardFadePhase(s, 0, 3); });
}

void SkillAnimDrawFront158(int32_t) {
    BeginAnimDraw();
    DrawUprightAura(SkillEffectSheets.mgc6[2]);
    // The cutters show once the flight's first call has placed them: the
    // charge that ends lights them before they have a place.
    const bool placed = SkillAnimPhase > 2 || (SkillAnimPhase == 2 && SkillAnimFrame > 0);
    if (placed) DrawSpriteLayer(0, 2, kBlendAdd, SkillEffectSheets.cutter[2], true);
    EndAnimDraw();
}

// ================================ Skill 159 ===============================================
// Shots 0-2: ParamA launch frame.

int SkillAnimStep159(int32_t side) { return FrontVolleyStep(side, FrontVolleyValues{16.0, 9, 90, true, 71}); }

void SkillAnimDrawFront159(int32_t) {
    // Passing the address of entry 2 makes it the first image the callee sees, so an index of 0
    // there means kometubu[2].
    DrawAuraAndShots(SkillEffectSheets.mgc6[2], 3, &SkillEffectSheets.kometubu[2], false, true);
}
