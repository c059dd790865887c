/*
 * Runs five battle effects on the shared SkillAnim arrays, where a slot number picks one sprite's
 * position, level, scale and parameters. Each step function hands a set-up and three phase
 * functions to ThreePhaseStep; set-up fills the slots and enters phase 1, and the last phase sets
 * kDonePhase. The draw functions show what those slots hold, so set-up has to come before the
 * first draw. A parameter array can mean something different in each skill. Skills 558 and 559
 * share the circling puffs, 557 and 559 the spreading ground aura.
 */
#include "skill_anims/anims_556_560.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/bubbles_flames.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/work_area.h"

namespace {

// ================================ Skill 556 ===============================================
constexpr int kSpikes = 12;  // slots 0-11: spike 2j + k, column j of row k
constexpr int kSlash = 100;

// Lays out the spikes, still invisible, and hides the slash mark at the target's centre. With d =
// 1 the columns of row 0 stand at -80, -48, -16, 16, 48 and 80 from the centre and those of row 1
// at -64, -32, 0, 32, 64 and 96, so rising spikes pass between falling ones.
void SetUp556(int32_t side) {
    const Battler& target = AnimTarget(side);
    const double d = AnimDirection(side);
    for (int j = 0; j < 6; ++j)
        for (int k = 0; k < 2; ++k) {
            const int i = 2 * j + k;
            const Vec2 t = DollCentre(target);
            // Row 0 stands 360 above the target's centre and shoots down, row 1
            // 360 below it and shoots up, the columns staggered by 16.
            SkillAnimPos[i] = Vec2{float(double(t.x) - d * (80.0 - 16.0 * k) + d * 32.0 * j),
                                   float(double(t.y) - 360.0 + 720.0 * k)};
            // Fifteen moves of 64 in Shot556 carry a spike 960, from 360 short of the centre to
            // 600 beyond it.
            SkillAnimVel[i] = Vec2{0.0f, k == 0 ? 64.0f : -64.0f};
            SkillAnimScale[i] = 2.0f;
            SkillAnimAngle[i] = float(PI / 2.0);
            SkillAnimAlpha[i] = 0.0f;
        }
    SkillAnimPos[kSlash] = DollCentre(target);
    SkillAnimScale[kSlash] = DollSize(target);
    SkillAnimAlpha[kSlash] = SkillAnimAngle[kSlash] = 0.0f;
    SkillAnimParamB[kSlash] = SkillAnimParamC[kSlash] = SkillAnimParamD[kSlash] = 0.0f;  // started, timer, cell
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// Nothing is clamped here, so step and number of calls must match: 30 calls of 8.5 make exactly
// 255, and 30 of -8.5 bring that back to 0.
void AddSpikeLevels(double step) {
    for (int i = 0; i < kSpikes; ++i) SkillAnimAlpha[i] = float(double(SkillAnimAlpha[i]) + step);
}

void FadeIn556(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f >= 30) {
        for (int i = 0; i < kSpikes; ++i) SkillAnimAlpha[i] = 255.0f;
        AdvanceAnimPhase();
        return;
    }
    if (f == 0) {
        PlaySoundEffect(150);
        SetDollPose(AnimActor(side), PoseActing);
    }
    SkillAnimFrame = f + 1;
    AddSpikeLevels(8.5);
}

// Needs the frame counter back at 0 on entry: a leftover 30 from FadeIn556 would end the flight
// before the first move.
void Shot556(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f >= 15) {
        AdvanceAnimPhase();
        return;
    }
    for (int i = 0; i < kSpikes; ++i) SkillAnimPos[i].y += double(SkillAnimVel[i].y);
    // The ninth move has just been made, so the spikes have gone 576 and their middles are 216
    // past the target's centre when it takes the hit pose.
    if (f == 8) {
        PlaySoundEffect(141);
        SetDollPose(AnimTarget(side), PoseHit);
    }
    SkillAnimFrame = f + 1;
}

void Slash556(int32_t side) {
    if (SkillAnimFrame >= 30) {
        for (int i = 0; i < kSpikes; ++i) SkillAnimAlpha[i] = 0.0f;
        SkillAnimAlpha[kSlash] = 0.0f;
        SetDollPose(AnimActor(side), PoseNormal);
        SkillAnimFrame = 0;
        SkillAnimPhase = kDonePhase;
        return;
    }
    // ParamB is a one-time latch: the first call only shows cell 0 at full level, and the cell
    // timer starts on the next. Stopping at cell 2 keeps the index that SkillAnimDrawFront556
    // takes from ParamD within the three cells.
    if (SkillAnimParamB[kSlash] == 0.0f) {
        SkillAnimParamB[kSlash] = 1.0f;
        SkillAnimAlpha[kSlash] = 255.0f;
    } else if (SkillAnimParamD[kSlash] < 2.0f) {
        // Four frames a cell; the last cell stays.
        AdvanceCellTimer(SkillAnimParamC[kSlash], SkillAnimParamD[kSlash]);
    }
    ++SkillAnimFrame;
    AddSpikeLevels(-8.5);
}

// ================================ Skill 557 ===============================================
constexpr int kBubbles = 8;

void SetUp557(int32_t side) {
    Battler& target = AnimTarget(side);
    for (int i = 0; i < kBubbles; ++i) SetUpRisingBubble(i, i, target, false);
    StartChargeAura(GroundAuraPlace(DollCentre(target).x));
    SetDollPose(AnimActor(side), PoseActing);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// The aura spreading under the target over 16 frames; then the sound and the
// target's hit pose.
void SpreadGroundAura(int32_t side, uint8_t sound) {
    Battler& target = AnimTarget(side);
    // ChargeAuraFrame returns true when the spreading is over. It also has to move the phase on,
    // as nothing else in phase 1 of 557 or 559 does.
    if (!ChargeAuraFrame(side, DollSize(target), 4.0, 48.0)) return;
    PlaySoundEffect(sound);
    SetDollPose(target, PoseHit);
}

void Bubbles557(int32_t side) {
    // The counter is raised before the test, so the bubbles get 89 moves and the 90th call only
    // closes. It is left at 0 because Close557 takes 0 as the sign of its first call.
    const int32_t f = ++SkillAnimFrame;
    if (f >= 90) {
        SetDollPose(AnimActor(side), PoseNormal);
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    TurnChargeAura();
    RiseBubbles(0, kBubbles);
}

void Close557(int32_t side) {
    if (SkillAnimFrame++ == 0) SetDollPose(AnimActor(side), PoseNormal);
    TurnChargeAura();
    if (ShrinkChargeAura(DollSize(AnimTarget(side)), 4.0)) SkillAnimPhase = kDonePhase;
}

// ============================ Skills 558 and 559 ==========================================
// A puff circles the target on a flat ellipse whose centre (SkillAnimGoal)
// follows the target's centre x and rises by SkillAnimVel.y a frame; its
// angle (SkillAnimParamA) decides whether it passes behind the doll
// (SkillAnimParamB 1) or in front; SkillAnimParamE is its start frame.
constexpr double kPuffHeight = 426.0;

// pi rounded to a 32-bit float: the puffs' turn and their angles' wrap.
double PiF() { return double(float(PI)); }

// Places an invisible puff on an ellipse with half axes of 32 and 8 target sizes. At the angles
// used here, 0 and pi, the sine is practically 0, so SkillAnimGoal starts at height 426; its x is
// provisional, as MovePuff replaces it with the target's centre.
void SetUpPuff(int slot, const Battler& target, float angle, double rise, float scale, int start) {
    const double s = DollSize(target);
    SkillAnimParamA[slot] = angle;
    const double a = SkillAnimParamA[slot];
    SkillAnimPos[slot] =
        Vec2{float(double(DollCentre(target).x) + 32.0 * s * std::cos(a)), float(kPuffHeight + 8.0 * s * std::sin(a))};
    SkillAnimGoal[slot] = SkillAnimPos[slot];
    SkillAnimVel[slot] = Vec2{0.0f, float(rise)};
    SkillAnimAngle[slot] = SkillAnimParamB[slot] = SkillAnimAlpha[slot] = 0.0f;
    SkillAnimScale[slot] = scale;
    SkillAnimParamE[slot] = float(start);
}

// One frame of a puff turning by turn x pi / 20 (radians, the step a 32-bit float).
void MovePuff(int slot, const Battler& target, double turn) {
    // 255 / 16 = 15.9375, so a puff needs 16 frames to reach full level.
    RaiseLevel(SkillAnimAlpha[slot], 15.9375);
    Vec2& g = SkillAnimGoal[slot];
    // Reading the centre anew keeps the circle around a doll that moves; only the height is
    // carried over from frame to frame.
    g.x = DollCentre(target).x;
    g.y = float(double(g.y) + double(SkillAnimVel[slot].y));
    const double s = DollSize(target);
    float& a = SkillAnimParamA[slot];
    SkillAnimPos[slot] = Vec2{float(double(g.x) + 32.0 * s * std::cos(double(a))),
                              float(double(g.y) + 32.0 * s * std::sin(double(a)) * 0.25)};
    // A positive angle has a positive sine, which puts the puff on the lower half of the ellipse
    // and so in front; exactly 0 keeps the side it had. This test has to come before the turn
    // below, so that depth and position belong to the same angle.
    if (a > 0.0f) SkillAnimParamB[slot] = 0.0f;
    if (a < 0.0f) SkillAnimParamB[slot] = 1.0f;
    // Forty steps of pi / 20 make a full circle. The wrap keeps the angle between -pi and pi,
    // which the sign test above relies on: with turn 1, pi goes to about 3.30 and wraps to about
    // -2.98, behind the doll.
    a = float(double(a) + turn * double(float(PI / 20.0)));
    if (double(a) > PiF()) a = float(double(a) - 2.0 * PiF());
    else if (double(a) < -PiF()) a = float(double(a) + 2.0 * PiF());
}

// Each puff of slots first..first + count - 1 that has started by frame f.
void MovePuffs(int first, int count, const Battler& target, int32_t f, double turn) {
    for (int i = first; i < first + count; ++i)
        if (SkillAnimParamE[i] <= float(f)) MovePuff(i, target, turn);
}

// The puffs of slots first..first + count - 1 on one side of the doll
// (SkillAnimParamB = depth), added at angle 0.
void DrawPuffs(int first, int count, float depth, int image) {
    for (int i = first; i < first + count; ++i)
        if (SkillAnimParamB[i] == depth) DrawSlotSprite(i, kBlendAdd, image, double(SkillAnimScale[i]), 0.0);
}

// The start angle on the far side from the target's front: pi on side 0.
float FarEnd(int32_t side) { return side == 1 ? 0.0f : float(PI); }
float NearEnd(int32_t side) { return side == 1 ? float(PI) : 0.0f; }

constexpr int kPuffs558 = 8;

// The puffs start at the same end of the ellipse, and the start frames alone spread them: 10
// frames are a quarter circle. A puff rises only once it has started, so each follows 5 target
// sizes below the one before it.
void SetUp558(int32_t side) {
    const Battler& target = AnimTarget(side);
    const double s = DollSize(target);
    for (int i = 0; i < kPuffs558; ++i) SetUpPuff(i, target, FarEnd(side), -0.5 * s, 4.0f, 10 * i);
    SkillAnimAlpha[kScreenTintSlot] = 0.0f;
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void Darken558(int32_t side) {
    if (SkillAnimFrame++ == 0) SetDollPose(AnimActor(side), PoseActing);
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    tint += 4.0;
    if (tint < 64.0f) return;
    tint = 64.0f;
    PlaySoundEffect(39);
    SetDollPose(AnimTarget(side), PoseHit);
    AdvanceAnimPhase();
}

// The start frames in ParamE count from the beginning of this phase, so the counter must enter at
// 0. A puff starting on frame s gets 90 - s moves: 90 for the first, two and a quarter circles,
// and 20 for the last, half a circle.
void Circle558(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f >= 90) {
        AdvanceAnimPhase();
        return;
    }
    MovePuffs(0, kPuffs558, AnimTarget(side), f, -AnimDirection(side));
    SkillAnimFrame = f + 1;
}

// Both fades take the same 16 calls: 64 / 4 for the tint, 255 / 15.9375 for a full puff. MovePuffs
// is not called here, so the puffs hang still, each on its own side of the doll.
void Fade558(int32_t side) {
    if (SkillAnimFrame >= 16) {
        SetDollPose(AnimActor(side), PoseNormal);
        SkillAnimAlpha[kScreenTintSlot] = 0.0f;
        for (int i = 0; i < kPuffs558; ++i) SkillAnimAlpha[i] = 0.0f;
        SkillAnimFrame = 0;
        SkillAnimPhase = kDonePhase;
        return;
    }
    LowerLevel(SkillAnimAlpha[kScreenTintSlot], 4.0);
    for (int i = 0; i < kPuffs558; ++i) LowerLevel(SkillAnimAlpha[i], 15.9375);
    ++SkillAnimFrame;
}

constexpr int kPairs = 16;  // puff j and puff 100 + j
constexpr int kPartner = 100;

void SetUp559(int32_t side) {
    const Battler& target = AnimTarget(side);
    const double s = DollSize(target);
    for (int j = 0; j < kPairs; ++j) {
        SetUpPuff(j, target, FarEnd(side), -s, 3.0f, 10 * j);
        SetUpPuff(kPartner + j, target, NearEnd(side), -s, 3.0f, 10 * j);
    }
    StartChargeAura(GroundAuraPlace(DollCentre(target).x));
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void Circle559(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f >= 120) {
        AdvanceAnimPhase();
        return;
    }
    TurnChargeAura();
    const Battler& target = AnimTarget(side);
    const double d = AnimDirection(side);
    // The two puffs of a pair turn opposite ways: mirror images across the
    // target's centre.
    for (int j = 0; j < kPairs; ++j) {
        // While the first puff is at angle a, its partner is at pi - a, give or take whole turns:
        // the cosine changes sign and the sine does not. After 5 moves from pi with turn -1 they
        // stand at 3 pi / 4 and pi / 4, level with each other on either side of the centre.
        MovePuffs(j, 1, target, f, -d);
        MovePuffs(kPartner + j, 1, target, f, d);
    }
    SkillAnimFrame = f + 1;
}

void Fade559(int32_t side) {
    if (SkillAnimFrame >= 16) {
        SetDollPose(AnimActor(side), PoseNormal);
        for (int j = 0; j < kPairs; ++j) SkillAnimAlpha[j] = 0.0f;
        SkillAnimFrame = 0;
        SkillAnimPhase = kDonePhase;
        return;
    }
    TurnChargeAura();
    // The shrinking aura does not end this phase; the count of 16 does, by which time 16 cuts of
    // 15.9375 have taken 255 off the puffs.
    LowerLevel(SkillAnimScale[kAuraSlot], 4.0 * double(DollSize(AnimTarget(side))));
    for (int j = 0; j < kPairs; ++j) {
        LowerLevel(SkillAnimAlpha[j], 15.9375);
        LowerLevel(SkillAnimAlpha[kPartner + j], 15.9375);
    }
    ++SkillAnimFrame;
}

// The pairs whose first puff stands on the `depth` side of the doll: the
// first puff, then its partner, each in its own cell.
void DrawPairs559(float depth) {
    for (int j = 0; j < kPairs; ++j) {
        // The first puff's depth serves for both: its partner has the same sine, so it stands on
        // the same half of the ellipse.
        if (SkillAnimParamB[j] != depth) continue;
        DrawSlotSprite(j, kBlendAdd, Sheets().tyuudama[11], double(SkillAnimScale[j]), 0.0);
        DrawSlotSprite(kPartner + j, kBlendAdd, Sheets().tyuudama[2], double(SkillAnimScale[kPartner + j]), 0.0);
    }
}

// ================================ Skill 560 ===============================================
// The ring: half width SkillAnimScale x 32, half height SkillAnimParamC x 8,
// full size SkillAnimParamB.
constexpr int kRing = 100;

void SetUp560(int32_t side) {
    const Battler& target = AnimTarget(side);
    SkillAnimPos[kRing] = GroundAuraPlace(DollCentre(target).x);
    SkillAnimScale[kRing] = 0.0f;
    SkillAnimAlpha[kRing] = 255.0f;
    SkillAnimParamB[kRing] = DollSize(target);
    SkillAnimParamC[kRing] = 0.0f;
    PlaySoundEffect(89);
    SetDollPose(AnimActor(side), PoseActing);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// A thirtieth of the full size.
double RingStep() { return double(SkillAnimParamB[kRing]) / 30.0; }

// Grows width and height together in about 30 calls. Rounding can leave the sums slightly off, so
// both are set to the full size at the end and Flatten560 starts from equal values.
void Open560() {
    const double d = RingStep();
    SkillAnimScale[kRing] = float(double(SkillAnimScale[kRing]) + d);
    SkillAnimParamC[kRing] = float(double(SkillAnimParamC[kRing]) + d);
    if (SkillAnimScale[kRing] < SkillAnimParamB[kRing]) return;
    SkillAnimScale[kRing] = SkillAnimParamC[kRing] = SkillAnimParamB[kRing];
    AdvanceAnimPhase();
}

void Hold560(int32_t side) {
    if (SkillAnimFrame < 90) {
        ++SkillAnimFrame;
        return;
    }
    SetDollPose(AnimActor(side), PoseNormal);
    AdvanceAnimPhase();
}

// Takes a thirtieth off the height and adds as much to the width on each call, so the ring ends at
// about twice its full width: for size 1 the half width goes from 32 to 64 while the half height
// goes from 8 to 0.
void Flatten560() {
    const double d = RingStep();
    SkillAnimScale[kRing] = float(double(SkillAnimScale[kRing]) + d);
    SkillAnimParamC[kRing] = float(double(SkillAnimParamC[kRing]) - d);
    if (SkillAnimParamC[kRing] > 0.0f) return;
    SkillAnimAlpha[kRing] = 0.0f;
    SkillAnimPhase = kDonePhase;
}

}  // namespace

// ================================ Skill 556 ===============================================

int SkillAnimStep556(int32_t side) { return ThreePhaseStep(side, SetUp556, FadeIn556, Shot556, Slash556); }

void SkillAnimDrawFront556(int32_t side) {
    BeginAnimDraw();
    // Each spike a vertical beam of laser cell 11 (122 x 10) about its middle.
    for (int i = 0; i < kSpikes; ++i) {
        const int level = LevelOf(SkillAnimAlpha[i]);
        if (level <= 0) continue;
        SetBlendMode(kBlendAdd, level);
        DrawImageRotated3F(SkillAnimPos[i].x, SkillAnimPos[i].y, 61.0f, 5.0f, double(SkillAnimScale[i]),
                           double(SkillAnimScale[i]), double(SkillAnimAngle[i]), Sheets().laser[11], 1);
    }
    DrawSlotSprite(kSlash, kBlendAlpha, Sheets().kizuato[int(SkillAnimParamD[kSlash])], double(SkillAnimScale[kSlash]),
                   double(SkillAnimAngle[kSlash]), side == 1 ? 1 : 0);
    EndAnimDraw();
}

// ================================ Skill 557 ===============================================

int SkillAnimStep557(int32_t side) {
    return ThreePhaseStep(side, SetUp557, [](int32_t s) { SpreadGroundAura(s, 45); }, Bubbles557, Close557);
}

void SkillAnimDrawFront557(int32_t) {
    BeginAnimDraw();
    DrawSpriteLayer(0, kBubbles - 1, kBlendAdd, Sheets().tyuudama[11], false);
    EndAnimDraw();
}

// ================================ Skill 558 ===============================================

int SkillAnimStep558(int32_t side) { return ThreePhaseStep(side, SetUp558, Darken558, Circle558, Fade558); }

// Subtracting white takes the same amount from red, green and blue, at the peak level of 64 about
// a quarter of full brightness. The far puffs come after the tint and are not darkened by it.
void SkillAnimDrawBack558(int32_t) {
    BeginAnimDraw();
    DrawTintLayer(255, 255, 255, kBlendSubtract);
    DrawPuffs(0, kPuffs558, 1.0f, Sheets().kemuridan[1]);
    EndAnimDraw();
}

void SkillAnimDrawFront558(int32_t) {
    BeginAnimDraw();
    DrawPuffs(0, kPuffs558, 0.0f, Sheets().kemuridan[0]);
    EndAnimDraw();
}

// ================================ Skill 559 ===============================================

int SkillAnimStep559(int32_t side) {
    return ThreePhaseStep(side, SetUp559, [](int32_t s) { SpreadGroundAura(s, 89); }, Circle559, Fade559);
}

void SkillAnimDrawBack559(int32_t) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Ground, kBlendAdd, Sheets().mgc5[11]);
    DrawPairs559(1.0f);
    EndAnimDraw();
}

void SkillAnimDrawFront559(int32_t) {
    BeginAnimDraw();
    DrawPairs559(0.0f);
    EndAnimDraw();
}

// ================================ Skill 560 ===============================================

int SkillAnimStep560(int32_t side) {
    // Opening and flattening need no side, because SetUp560 has stored the target's size in the
    // ring's ParamB.
    return ThreePhaseStep(side, SetUp560, [](int32_t) { Open560(); }, Hold560, [](int32_t) { Flatten560(); });
}

void SkillAnimDrawBack560(int32_t) {
    BeginAnimDraw();
    const int level = LevelOf(SkillAnimAlpha[kRing]);
    if (level > 0) {
        const Vec2 c = SkillAnimPos[kRing];
        const double w = 32.0 * double(SkillAnimScale[kRing]), h = 8.0 * double(SkillAnimParamC[kRing]);
        SetBlendMode(kBlendAlpha, level);
        DrawImageStretched(int(double(c.x) - w), int(double(c.y) - h), int(double(c.x) + w), int(double(c.y) + h),
                           Sheets().maru[8], 1);
    }
    EndAnimDraw();
}
