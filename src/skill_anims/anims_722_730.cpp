/*
 * Plays skills 722 to 730 as state machines moved one frame by each call of a step function. The
 * state lives in the shared work area: SkillAnimPhase picks the stage, SkillAnimFrame counts
 * inside it, and the slot arrays hold positions, scales and levels. The call made in phase 0 must
 * therefore come first, since it fills the slots that the later phases and the draw functions
 * read. Steps with their own switch answer 1 while running and 0 from the call after kDonePhase is
 * set; the others pass callbacks to EmblemStep or ThreePhaseStep. Skill 727 works on the actor's
 * own sprite fields and restores its scales at the end.
 */
#include "skill_anims/anims_722_730.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/auras.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/own_images.h"

namespace {

// --- 722, 725 --------------------------------------------------------------------------
// The darkening step: the 32-bit float nearest 32 / 15.
constexpr double kRingTintStep = 2.133333444595337;

// Ring `slot` lying on the ground under `from`, bound for `to` in 60 frames.
void SetUpRing(int slot, float from, float to) {
    // The ring starts at scale 0, so nothing jumps into view; the opening phase of the step grows
    // it to full size before it moves.
    SkillAnimScale[slot] = 0.0f;
    SkillAnimParamB[slot] = 60.0f;
    SkillAnimParamC[slot] = 0.0f;
    SkillAnimPos[slot] = GroundAuraPlace(from);
    SkillAnimGoal[slot] = GroundAuraPlace(to);
    // The distance is spread over the 60 moving frames and only x changes. A ring going from x 300
    // to x 660 moves 6 pixels a frame, and one going back moves -6.
    SkillAnimVel[slot] = Vec2{float((double(SkillAnimGoal[slot].x) - double(SkillAnimPos[slot].x)) /
                                    double(SkillAnimParamB[slot])),
                              0.0f};
}

void DrawRings(int image) {
    // The darkening goes down before the rings. Drawn after them, the subtract layer would dim the
    // rings as well as the field.
    BeginAnimDraw();
    DrawTintLayer(255, 255, 255, kBlendSubtract);
    for (int slot : {0, 1}) DrawAuraLayer(AuraForm::Ground, kBlendAdd, image, slot);
    EndAnimDraw();
}

// --- 723, 724, 726 ---------------------------------------------------------------------
void TurnEmblem723(int32_t side) {
    // A step of pi / 45 is 4 degrees, so a full turn takes 90 calls; AnimDirection sets which way
    // it goes.
    SkillAnimAngle[0] = float(double(SkillAnimAngle[0]) - AnimDirection(side) * kPiF / 45.0);
}
void TurnEmblem724(int32_t side) {
    // Three times pi / 90 is 6 degrees, so a full turn takes 60 calls.
    SkillAnimAngle[0] = float(double(SkillAnimAngle[0]) - AnimDirection(side) * 3.0 * double(float(PI / 90.0)));
}

void DrawEmblem(int image) {
    BeginAnimDraw();
    // The first two arguments are the first and last slot, so just slot 0 is drawn.
    DrawSpriteLayer(0, 0, kBlendAdd, image);
    EndAnimDraw();
}

// --- 727 -------------------------------------------------------------------------------
// The actor's picture alpha step: the 32-bit float nearest 64 / 15.
constexpr double kGhostAlphaStep = 4.266666889190674;

// Both sprite scales of the battler moved by `delta`.
void ShiftSpriteScales(Battler& battler, double delta) {
    battler.spriteScaleX = float(double(battler.spriteScaleX) + delta);
    battler.spriteScaleY = float(double(battler.spriteScaleY) + delta);
}

// --- 729 -------------------------------------------------------------------------------
void TurnEmblem729(int32_t side) {
    float& angle = SkillAnimAngle[0];
    // A step of 0.02 pi is 3.6 degrees, which makes a full turn in about 100 calls.
    angle = float(double(angle) + AnimDirection(side) * double(0.02f) * kPiF);
    // A turn that reaches 2 pi starts again at 0, dropping a remainder smaller than one step.
    if (double(angle) >= 2.0 * PI) angle = 0.0f;
}

}  // namespace

// ================================ Skills 722 and 725 ======================================

int SkillAnimStep722(int32_t side) {
    // The level of the darkening shares the SkillAnimAlpha array with the sprites but has its own
    // slot, so it can be moved without touching theirs.
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    switch (SkillAnimPhase) {
    case 0: {
        const float ax = DollCentre(AnimActor(side)).x, tx = DollCentre(AnimTarget(side)).x;
        // The two rings get the same ends in opposite order, which makes them cross halfway.
        SetUpRing(0, ax, tx);
        SetUpRing(1, tx, ax);
        SetDollPose(AnimActor(side), PoseActing);
        SkillAnimFrame = 0;
        tint = 0.0f;
        SkillAnimPhase = 1;
        return 1;
    }
    case 1:
        for (int slot : {0, 1}) {
            SkillAnimScale[slot] = float(double(SkillAnimScale[slot]) + 16.0);
            // Growth of 16 a call reaches 192 after 12 calls. The darkening needs about 30, so the
            // rings turn at full size until it is ready.
            if (SkillAnimScale[slot] > 192.0f) SkillAnimScale[slot] = 192.0f;
            TurnChargeAura(slot);
        }
        tint = float(double(tint) + kRingTintStep);
        // The darkening alone decides when this phase ends; 30 steps of 32 / 15 make 64, a quarter
        // of the full level.
        if (tint >= 64.0f) {
            tint = 64.0f;
            AdvanceAnimPhase();
        }
        return 1;
    case 2:
        if (SkillAnimFrame >= 90) {
            // The rings move on frames 0 to 59 and turn in place until frame 90. Setting x to the
            // goal here removes the rounding error of 60 float additions.
            for (int slot : {0, 1}) SkillAnimPos[slot].x = SkillAnimGoal[slot].x;
            SetDollPose(AnimActor(side), PoseNormal);
            AdvanceAnimPhase();
            return 1;
        }
        if (SkillAnimFrame == 1) PlaySoundEffect(88);
        for (int slot : {0, 1}) {
            TurnChargeAura(slot);
            if (SkillAnimFrame < 60)
                SkillAnimPos[slot].x = float(double(SkillAnimPos[slot].x) + double(SkillAnimVel[slot].x));
        }
        ++SkillAnimFrame;
        return 1;
    case 3:
        for (int slot : {0, 1}) {
            TurnChargeAura(slot);
            // The rings are gone after 12 calls, while the darkening takes 30 to lift and ends the
            // phase.
            LowerLevel(SkillAnimScale[slot], 16.0);
        }
        // The thirtieth step lands a little below 0, which draws as 0; it is
        // held at 0 so that no level is ever left negative.
        tint = float(double(tint) - kRingTintStep);
        if (tint <= 0.0f) {
            tint = 0.0f;
            // This call still answers 1; the next one finds kDonePhase, falls to the default case
            // and answers 0.
            SkillAnimPhase = kDonePhase;
        }
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawBack722(int32_t) { DrawRings(SkillEffectSheets.mgc6[1]); }
void SkillAnimDrawBack725(int32_t) { DrawRings(SkillEffectSheets.mgc6[2]); }

// ================================ Skills 723, 724 and 726 =================================

int SkillAnimStep723(int32_t side) { return EmblemStep(side, 240.0f, 74, false, TurnEmblem723); }
int SkillAnimStep724(int32_t side) { return EmblemStep(side, 300.0f, 74, false, TurnEmblem724); }

void SkillAnimDrawFront723(int32_t) { DrawEmblem(MeanImages[0]); }
void SkillAnimDrawFront726(int32_t) { DrawEmblem(MeanImages[1]); }
void SkillAnimDrawFront724(int32_t) { DrawEmblem(CrossChangeImage); }

// ================================ Skill 727 ===============================================
// Scale[1] the growth, ParamB[1] the frames of a change, ParamC[1] and
// ParamD[1] the actor's sprite scales found at the start.

int SkillAnimStep727(int32_t side) {
    Battler& actor = AnimActor(side);
    switch (SkillAnimPhase) {
    case 0:
        SkillAnimScale[1] = 0.2f;
        SkillAnimParamB[1] = 30.0f;
        SkillAnimFrame = 0;
        // The scales must be saved before the first change, because phase 3 puts back exactly
        // these values.
        SkillAnimParamC[1] = actor.spriteScaleX;
        SkillAnimParamD[1] = actor.spriteScaleY;
        SkillAnimPhase = 1;
        return 1;
    case 1:
        // The count is raised in the test itself, so further down it already includes the current
        // call and the phase lasts 30 calls.
        if (SkillAnimFrame++ == 0) {
            PlaySoundEffect(99);
            SetDollPose(actor, PoseActing);
            SkillAnimAlpha[0] = 0.0f;
        }
        actor.spriteAlpha = float(double(actor.spriteAlpha) - kGhostAlphaStep);
        // From 255, thirty steps of 64 / 15 take away 128 and would leave about 127, so the floor
        // of 128 catches the last one.
        if (actor.spriteAlpha < 128.0f) actor.spriteAlpha = 128.0f;
        ShiftSpriteScales(actor, double(SkillAnimScale[1]) / double(SkillAnimParamB[1]));
        if (float(SkillAnimFrame) >= SkillAnimParamB[1]) {
            // The 30 small steps of 0.2 / 30 add up with rounding error, so the last call writes
            // the saved scale plus 0.2. The growth is added, not multiplied: a scale of 1.0 ends
            // at 1.2 and one of 2.0 at 2.2.
            actor.spriteScaleX = float(double(SkillAnimParamC[1]) + 0.2);
            actor.spriteScaleY = float(double(SkillAnimParamD[1]) + 0.2);
            AdvanceAnimPhase();
        }
        return 1;
    case 2:
        // A plain hold of 30 frames. It and the next phase rely on the count being back at 0 after
        // AdvanceAnimPhase.
        if (SkillAnimFrame >= 30) AdvanceAnimPhase();
        else ++SkillAnimFrame;
        return 1;
    case 3:
        if (SkillAnimFrame++ == 0) SetDollPose(actor, PoseNormal);
        actor.spriteAlpha = float(double(actor.spriteAlpha) + kGhostAlphaStep);
        // Going back from 128 gives about 256, which is cut to 255. The starting alpha is not
        // saved, so the picture ends fully opaque.
        if (actor.spriteAlpha > 255.0f) actor.spriteAlpha = 255.0f;
        ShiftSpriteScales(actor, -(double(SkillAnimScale[1]) / double(SkillAnimParamB[1])));
        if (SkillAnimFrame >= 30) {
            SkillAnimAlpha[0] = 0.0f;
            // The saved scales are written back as they were, so repeated use of the skill cannot
            // make the battler's size drift.
            actor.spriteScaleX = SkillAnimParamC[1];
            actor.spriteScaleY = SkillAnimParamD[1];
            SkillAnimFrame = 0;
            SkillAnimPhase = kDonePhase;
        }
        return 1;
    default:
        return 0;
    }
}

// ================================ Skill 728 ===============================================
// Silhouette 0 rises at the target's x, silhouette 1 (ParamB[1] its start
// frame) sinks at the actor's x.

int SkillAnimStep728(int32_t side) {
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    switch (SkillAnimPhase) {
    case 0:
        // Silhouette 0 starts with its top edge at y 720 and silhouette 1 with its bottom edge at
        // y 0, as the pivots in the draw function show.
        SkillAnimPos[0] = Vec2{DollCentre(AnimTarget(side)).x, 720.0f};
        SkillAnimVel[0] = Vec2{0.0f, -8.0f};
        SkillAnimPos[1] = Vec2{DollCentre(AnimActor(side)).x, 0.0f};
        SkillAnimVel[1] = Vec2{0.0f, 8.0f};
        SkillAnimParamB[1] = 60.0f;
        for (int slot : {0, 1}) {
            SkillAnimScale[slot] = 4.0f;
            SkillAnimAlpha[slot] = 255.0f;
        }
        SkillAnimFrame = 0;
        tint = 0.0f;
        SkillAnimPhase = 1;
        return 1;
    case 1:
        if (SkillAnimFrame == 0) {
            SetDollPose(AnimActor(side), PoseActing);
            SkillAnimFrame = 1;
        }
        tint = float(double(tint) + kFadeStep);
        // The silhouettes stay at their starting places until the darkening is complete.
        if (tint >= 255.0f) {
            tint = 255.0f;
            AdvanceAnimPhase();
        }
        return 1;
    case 2: {
        const int32_t f = SkillAnimFrame;
        // Frames 0 to 239 give silhouette 0 240 moves of 8 pixels, from y 720 to -1200. Silhouette
        // 1 gets the 180 moves from frame 60 on, from y 0 to 1440.
        if (f >= 240) {
            AdvanceAnimPhase();
            return 1;
        }
        if (f == 0) PlaySoundEffect(39);
        SkillAnimPos[0].y = float(double(SkillAnimPos[0].y) + double(SkillAnimVel[0].y));
        const int32_t start = int32_t(SkillAnimParamB[1]);
        // Silhouette 1 waits for its start frame and then plays the same sound again. By frame 60
        // the first has made 61 moves and stands at y 232.
        if (f >= start) {
            if (f == start) PlaySoundEffect(39);
            SkillAnimPos[1].y = float(double(SkillAnimPos[1].y) + double(SkillAnimVel[1].y));
        }
        SkillAnimFrame = f + 1;
        return 1;
    }
    case 3:
        // Silhouette 0 and the darkening both lose 4.25 a call, so they reach 0 together after 255
        // / 4.25 = 60 calls.
        LowerLevel(SkillAnimAlpha[0], 4.25);
        tint = float(double(tint) - 4.25);
        if (tint <= 0.0f) {
            SkillAnimAlpha[0] = 0.0f;
            SetDollPose(AnimActor(side), PoseNormal);
            SkillAnimPhase = kDonePhase;
        }
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawFront728(int32_t) {
    BeginAnimDraw();
    for (int slot : {0, 1}) {
        const int level = LevelOf(SkillAnimAlpha[slot]);
        // A slot whose level rounds to nothing is skipped before any blend is set. The darkening
        // itself is not drawn in this function.
        if (level <= 0) continue;
        SetBlendMode(kBlendSubtract, level);
        // Silhouette 0 hangs from its top centre, silhouette 1 from its bottom.
        DrawImageRotated2F(SkillAnimPos[slot].x, SkillAnimPos[slot].y, 64.0f, slot == 0 ? 0.0f : 192.0f,
                           SkillAnimScale[slot], 0.0, DoppelgangerImage, 1, 0);
    }
    EndAnimDraw();
}

// ================================ Skill 729 ===============================================

int SkillAnimStep729(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SkillAnimPos[0] = DollCentre(AnimActor(side));
        SkillAnimGoal[0] = DollCentre(AnimTarget(side));
        SkillAnimAngle[0] = 0.0f;
        SkillAnimScale[0] = 4.0f;
        SkillAnimFrame = 0;
        SkillAnimAlpha[0] = 0.0f;
        SkillAnimPhase = 1;
        return 1;
    case 1:
        if (SkillAnimFrame++ == 0) {
            PlaySoundEffect(SoundCharge);
            SetDollPose(AnimActor(side), PoseActing);
        }
        // Only the first 60 calls raise the level, to 60 x 4 = 240. It is then held while the
        // emblem keeps turning until the 91st call.
        if (SkillAnimFrame <= 60) RaiseLevel(SkillAnimAlpha[0], 4.0);
        TurnEmblem729(side);
        if (SkillAnimFrame > 90) AdvanceAnimPhase();
        return 1;
    case 2:
        if (SkillAnimFrame >= 30) {
            AdvanceAnimPhase();
        } else {
            TurnEmblem729(side);
            ++SkillAnimFrame;
        }
        return 1;
    case 3:
        ++SkillAnimFrame;
        TurnEmblem729(side);
        // The emblem turns for 30 more calls before it fades. From 240 at 4 a call the fade takes
        // 60 calls, and the pose is given back only when nothing is left to see.
        if (SkillAnimFrame > 30) {
            SkillAnimAlpha[0] = float(double(SkillAnimAlpha[0]) - 4.0);
            if (SkillAnimAlpha[0] <= 0.0f) {
                SkillAnimAlpha[0] = 0.0f;
                SkillAnimPhase = kDonePhase;
                SetDollPose(AnimActor(side), PoseNormal);
            }
        }
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawFront729(int32_t side) {
    BeginAnimDraw();
    // Side 1 gets the mirrored picture, to match the other facing.
    DrawSlotSprite(0, kBlendAdd, CrossChangeImage, SkillAnimScale[0], SkillAnimAngle[0], side == 1 ? 1 : 0);
    EndAnimDraw();
}

// ================================ Skill 730 ===============================================
// The ground aura (slot 1000; Goal its end, Vel its move, ParamB its moving
// frames) and the burst of slot 0 at the target's feet, run as skill 41's.

namespace {

void Close730(int32_t side) {
    // CloseFootBurst is asked again on each call, and the skill is done only once it answers true.
    if (CloseFootBurst(side)) SkillAnimPhase = kDonePhase;
}

void SetUp730(int32_t side) {
    const Battler& actor = AnimActor(side);
    const double size = DollSize(actor);
    const float ax = DollCentre(actor).x, tx = DollCentre(AnimTarget(side)).x;
    SkillAnimPos[0] = Vec2{tx, float(kGroundLine - 8.0 * size)};
    SkillAnimScale[0] = float(size);
    SkillAnimAngle[0] = SkillAnimAlpha[0] = SkillAnimParamB[0] = 0.0f;
    SkillAnimParamC[0] = 15.0f;
    // The aura has to be placed before its velocity is worked out, since the lines below read
    // SkillAnimPos[kAuraSlot] as the starting point.
    StartChargeAura(GroundAuraPlace(ax));
    SkillAnimGoal[kAuraSlot] = GroundAuraPlace(tx);
    SkillAnimVel[kAuraSlot] =
        Vec2{float((double(SkillAnimGoal[kAuraSlot].x) - double(SkillAnimPos[kAuraSlot].x)) / 60.0), 0.0f};
    SkillAnimParamB[kAuraSlot] = 0.0f;
    EnterFirstPhase();
}

void Open730(int32_t side) {
    const Battler& actor = AnimActor(side);
    const double size = DollSize(actor);
    if (SkillAnimFrame++ == 0) SetDollPose(AnimActor(side), PoseActing);
    float& r = SkillAnimScale[kAuraSlot];
    // The aura grows with the actor's doll size: 3 sizes a call up to 36, about 12 calls at any
    // size.
    r = float(double(r) + 3.0 * size);
    TurnChargeAura();
    // Until the aura is full grown the function stops here and it stays under the actor.
    // Afterwards the growth is added and cut back on each call, so this test keeps letting the
    // movement run.
    if (double(r) < 36.0 * size) return;
    r = float(36.0 * size);
    Vec2& p = SkillAnimPos[kAuraSlot];
    p.x = float(double(p.x) + double(SkillAnimVel[kAuraSlot].x));
    // The count is tested before it is raised: two steps past the goal's
    // frame, and then the aura is put on the goal.
    if (int32_t(SkillAnimParamB[kAuraSlot]) > 60) {
        p.x = SkillAnimGoal[kAuraSlot].x;
        AdvanceAnimPhase();
    }
    SkillAnimParamB[kAuraSlot] += 1.0;
}

void Body730(int32_t side) {
    TurnChargeAura();
    // RunFootBurst plays the burst from the slot 0 values that SetUp730 left and answers true at
    // its end.
    if (RunFootBurst()) AdvanceAnimPhase();
}

}  // namespace

int SkillAnimStep730(int32_t side) {
    return ThreePhaseStep(side, SetUp730, Open730, Body730, Close730);
}

void SkillAnimDrawBack730(int32_t) { DrawGroundAuraBack(SkillEffectSheets.mgc5[2]); }
