/*
 * Plays skills 731 to 737 one frame per step call, keeping all state in the shared work area of
 * phase, frame count and slot arrays. A setup function fills the slots first, the following phases
 * move them, and the draw functions turn them into pictures. Skills 731 and 736 hand their four
 * stages to ThreePhaseStep, 734 and 735 give a callback to EmblemStep, and 732, 733 and 737 choose
 * the phase in their own switch. The meaning of ParamA to ParamD changes from skill to skill, so a
 * slot's values make sense only after that skill's own setup.
 */
#include "skill_anims/anims_731_737.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/auras.h"
#include "skill_anims/kit/bubbles_flames.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/own_images.h"

namespace {

// ================================ Skill 731 ===============================================
constexpr int kSparks = 4;  // ParamA direction, ParamB distance, ParamC start frame of the flight

void SetUp731(int32_t side) {
    const Vec2 t = DollCentre(AnimTarget(side));
    const Vec2 a = DollCentre(AnimActor(side));
    const double sigma = AnimDirection(side);
    // The first spark points up and toward the far side; the others follow in quarter turns. On
    // side 0 the angles are -45, 45, 135 and 225 degrees or the same four in the other order, so
    // the diagonals are covered for either sign of sigma.
    const double b = side == 1 ? -3.0 * kPiF / 4.0 : -kPiF / 4.0;
    for (int i = 0; i < kSparks; ++i) {
        SkillAnimParamB[i] = 0.0f;
        SkillAnimParamA[i] = float(b + sigma * i * kPiF / 2.0);
        SkillAnimPos[i] = t;
        SkillAnimGoal[i] = a;
        SkillAnimParamC[i] = 0.0f;
        SkillAnimScale[i] = 4.0f;
        // The sparks start unseen, all on the target's centre, and fade in while they spread.
        SkillAnimAlpha[i] = 0.0f;
    }
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// The sparks move out along their diagonals; on the 60th frame they turn
// toward the actor's centre, to reach it in 30 frames.
void Spread731(int32_t side) {
    if (SkillAnimFrame++ == 0) {
        SetDollPose(AnimActor(side), PoseActing);
        PlaySoundEffect(138);
    }
    const Vec2 t = DollCentre(AnimTarget(side));
    for (int i = 0; i < kSparks; ++i) {
        RaiseLevel(SkillAnimAlpha[i], 4.0);
        float& distance = SkillAnimParamB[i];
        distance += 4.0;
        if (distance > 256.0f) distance = 256.0f;
        // During the spread SkillAnimVel holds the offset from the target, not a speed. The
        // position is rebuilt from the target's centre on each call, so no rounding error piles
        // up.
        PolarToVector(SkillAnimVel[i], SkillAnimParamA[i], distance);
        SkillAnimPos[i] = Vec2{t.x + SkillAnimVel[i].x, t.y + SkillAnimVel[i].y};
    }
    // The 60th call goes on below. By then the distance is 60 x 4 = 240, still under the limit of
    // 256.
    if (SkillAnimFrame < 60) return;
    PlaySoundEffect(71);
    for (int i = 0; i < kSparks; ++i) {
        SkillAnimAlpha[i] = 255.0f;
        const double dx = double(SkillAnimGoal[i].x) - double(SkillAnimPos[i].x);
        const double dy = double(SkillAnimGoal[i].y) - double(SkillAnimPos[i].y);
        SkillAnimParamA[i] = float(std::atan2(dy, dx));
        // From here SkillAnimVel is a real speed, the remaining distance over 30 frames. A spark
        // 600 pixels away moves 20 a frame, and Fly731 makes exactly 30 moves.
        PolarToVector(SkillAnimVel[i], SkillAnimParamA[i], float(std::sqrt(dx * dx + dy * dy) / 30.0));
    }
    SkillAnimPhase = 2;
    // Fly731 counts its moves from 0, so the count has to be cleared along with the phase change.
    SkillAnimFrame = 0;
}

// ================================ Skill 732 ===============================================
// Slot 0 the actor's reflection, 1 the target's: ParamB the cell timer,
// ParamC the cell.
void SetUp732(int32_t side) {
    Battler& actor = AnimActor(side);
    const Battler& target = AnimTarget(side);
    const double sigma = AnimDirection(side);
    const Vec2 a = DollCentre(actor), t = DollCentre(target);
    const double sA = DollSize(actor), sT = DollSize(target);
    // Each reflection stands 16 doll sizes behind its owner, on the side away from the opponent.
    // That is why sigma is subtracted here and added for the target.
    SkillAnimPos[0] = Vec2{float(double(a.x) - sigma * 16.0 * sA), a.y};
    SkillAnimScale[0] = float(sA);
    SkillAnimPos[1] = Vec2{float(double(t.x) + sigma * 16.0 * sT), t.y};
    SkillAnimScale[1] = float(sT);
    for (int slot : {0, 1}) SkillAnimAlpha[slot] = SkillAnimParamB[slot] = SkillAnimParamC[slot] = 0.0f;
    SetDollPose(actor, PoseActing);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// Both reflections' levels moved by `step` a frame for 30 frames; answers
// true on the call after, which switches.
bool Fade732(double step) {
    // Thirty steps of 8.5 make the whole 255, and the 31st call changes no level. The count must
    // be 0 when a fade begins, or it would stop short.
    if (SkillAnimFrame >= 30) return true;
    for (int slot : {0, 1}) SkillAnimAlpha[slot] = float(double(SkillAnimAlpha[slot]) + step);
    ++SkillAnimFrame;
    return false;
}

// ================================ Skill 733 ===============================================
// The darkening's step: the 32-bit float nearest 32 / 15; the ball's growth
// the one nearest 2 / 15.
constexpr double kDarkenStep733 = 2.133333444595337;
// Over the 120 frames of growth this adds 16 to the ball's scale, from 4 to 20.
constexpr double kGrowth733 = 0.13333334028720856;

// ================================ Skills 734 and 735 ======================================
void TurnMindControl(int32_t) {
    // This is 6 degrees a call. The side is ignored, so the picture turns the same way for both.
    SkillAnimAngle[0] = float(double(SkillAnimAngle[0]) + 3.0 * double(float(PI / 90.0)));
}

// The eye opens a cell every four frames and stays open on cell 2.
void OpenEye(int32_t) {
    // The test keeps the cell from passing 2, and the draw function uses that cell as an index
    // into GorgonEyeImages.
    if (SkillAnimParamC[0] < 2.0f) AdvanceCellTimer(SkillAnimParamB[0], SkillAnimParamC[0]);
}

void DrawPictureInDarkness(int image) {
    BeginAnimDraw();
    // The darkening is drawn first so that the picture on top of it keeps its full brightness.
    DrawTintLayer(255, 255, 255, kBlendSubtract);
    DrawSlotSprite(0, kBlendAlpha, image, double(SkillAnimScale[0]), double(SkillAnimAngle[0]));
    EndAnimDraw();
}

// ================================ Skill 736 ===============================================
constexpr int kDrop = 0;
constexpr int kSplash = 2;
constexpr int kFirstBall = 3;
constexpr int kBalls = 8;
constexpr int kMarks = 100;  // ParamB timer, ParamC cell, ParamD rounds played

void SetUp736(int32_t side) {
    const Battler& target = AnimTarget(side);
    const double sT = DollSize(target);
    const Vec2 t = DollCentre(target);
    // The halo point lies 32 doll sizes above the target's centre. The drop, the marks and the
    // aura all take their height from it.
    const Vec2 halo{t.x, float(double(t.y) - 32.0 * sT)};
    SkillAnimPos[kDrop] = halo;
    SkillAnimScale[kDrop] = 0.0f;
    SkillAnimAlpha[kDrop] = 255.0f;
    // The starting height is kept apart because the drop's position is meant to change.
    SkillAnimParamB[kDrop] = halo.y;
    SkillAnimVel[kDrop] = Vec2{0.0f, 1.0f};
    SkillAnimPos[kPuddleSlot] = SkillAnimPos[kSplash] = GroundAuraPlace(t.x);
    SkillAnimScale[kPuddleSlot] = SkillAnimScale[kSplash] = 0.0f;
    SkillAnimAlpha[kPuddleSlot] = SkillAnimAlpha[kSplash] = 255.0f;
    SkillAnimParamB[kSplash] = SkillAnimParamC[kSplash] = 0.0f;
    // The bubbles take slots 3 to 10, clear of the drop, the splash and the marks in slot 100.
    for (int k = 0; k < kBalls; ++k) SetUpRisingBubble(kFirstBall + k, k, target, true);
    // The marks sit beside the halo, moved 24 doll sizes toward the actor, and stay hidden until
    // frame 180.
    SkillAnimPos[kMarks] = Vec2{float(double(t.x) - AnimDirection(side) * 24.0 * sT), halo.y};
    SkillAnimAlpha[kMarks] = 0.0f;
    SkillAnimScale[kMarks] = 4.0f;
    SkillAnimParamB[kMarks] = SkillAnimParamC[kMarks] = SkillAnimParamD[kMarks] = 0.0f;
    StartChargeAura(halo);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// The marks play their six cells three times and vanish; then the wind-down.
void Marks736() {
    // The frame is compared for equality so that the marks are shown once; a later call cannot
    // bring them back after they vanish.
    if (SkillAnimFrame == 180) SkillAnimAlpha[kMarks] = 255.0f;
    // The cell is checked only on calls where the timer moved it on. It wraps from 6 to 0 at once,
    // so the draw function indexes SleepImages with 0 to 5.
    if (AdvanceCellTimer(SkillAnimParamB[kMarks], SkillAnimParamC[kMarks]) && SkillAnimParamC[kMarks] >= 6.0f) {
        SkillAnimParamC[kMarks] = 0.0f;
        SkillAnimParamD[kMarks] += 1.0;
        // Three rounds of six cells make 18 cell changes before the wind-down begins.
        if (SkillAnimParamD[kMarks] >= 3.0f) {
            SkillAnimAlpha[kMarks] = 0.0f;
            SkillAnimPhase = 3;
            SkillAnimFrame = 0;
        }
    }
}

// The puddle dries; at its end the actor's tint is cleared.
void WindDown736(int32_t side) {
    Battler& actor = AnimActor(side);
    if (SkillAnimFrame++ == 0) SetDollPose(actor, PoseNormal);
    TurnChargeAura();
    float& puddle = SkillAnimScale[kPuddleSlot];
    // The puddle loses a sixteenth of the target's doll size on each call, so a puddle scale equal
    // to that size would be gone in 16 calls.
    puddle = float(double(puddle) - double(DollSize(AnimTarget(side))) * 0.0625);
    if (puddle <= 0.0f) {
        // The last step may overshoot, and a negative scale must not be left in the slot.
        if (puddle < 0.0f) puddle = 0.0f;
        actor.tintLevel = 0.0f;
        SkillAnimPhase = kDonePhase;
    }
}

// ================================ Skill 737 ===============================================
// Slot 3q + k: start point q, volley k. ParamA direction, ParamB launch
// frame, ParamC 1 once turned into a ball.
constexpr int kShots737 = 9;

void SetUp737(int32_t side) {
    const Battler& actor = AnimActor(side);
    const Battler& target = AnimTarget(side);
    const double sigma = AnimDirection(side);
    const Vec2 a = DollCentre(actor), t = DollCentre(target);
    // The shots aim at a point 32 doll sizes in front of the target's centre, on the actor's side.
    const Vec2 aim{float(double(t.x) - sigma * 32.0 * double(DollSize(target))), t.y};
    for (int q = 0; q < 3; ++q)
        for (int k = 0; k < 3; ++k) {
            const int i = 3 * q + k;
            // The three start points lie on an arc around the actor at -45, 0 and 45 degrees from
            // the direction of the target. Side 1 shoots to the left, so its arc is centred on pi.
            const double c = side == 1 ? PI + (q - 1) * PI / 4.0 : (q - 1) * PI / 4.0;
            Vec2 offset{};
            PolarToVectorDouble(offset, float(32.0 * double(DollSize(actor))), c);
            SkillAnimPos[i] = Vec2{a.x + offset.x, a.y + offset.y};
            SkillAnimGoal[i] = aim;
            SkillAnimParamA[i] = float(AngleTo(SkillAnimPos[i], aim));
            PolarToVector(SkillAnimVel[i], SkillAnimParamA[i], 12.0f);
            // The picture is turned a quarter further than the flight direction.
            SkillAnimAngle[i] = float(double(SkillAnimParamA[i]) + PI / 2.0);
            SkillAnimScale[i] = 2.0f;
            SkillAnimAlpha[i] = 0.0f;
            // Volleys leave on frames 1, 9 and 17. Shots with the same start point share one path,
            // so they follow each other 8 x 12 = 96 pixels apart.
            SkillAnimParamB[i] = float(8 * k + 1);
            SkillAnimParamC[i] = 0.0f;
        }
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// Answers 0 on the call that ends the flight.
int Flight737(int32_t side) {
    const int32_t f = ++SkillAnimFrame;
    // The flight ends on a fixed frame whether or not the shots have hit. The last volley moves on
    // frames 17 to 89, which is 73 moves or 876 pixels.
    if (f >= 90) {
        SetDollPose(AnimActor(side), PoseNormal);
        for (int i = 0; i < kShots737; ++i) SkillAnimAlpha[i] = 0.0f;
        SkillAnimPhase = kDonePhase;
        return 0;
    }
    const double sigma = AnimDirection(side);
    // Three shots share each launch frame and several may hit on one frame, so each kind of sound
    // goes through one object that lives for a single call.
    OncePerCallSound launch, hit;
    for (int i = 0; i < kShots737; ++i) {
        const int32_t start = int32_t(SkillAnimParamB[i]);
        if (f >= start) {
            // A shot first moves and then becomes visible on its launch frame. It goes on moving
            // after a hit, but unseen.
            MoveSprite(i);
            if (f == start) {
                SkillAnimAlpha[i] = 255.0f;
                launch.Play(71);
            }
        }
        // Within the wider reach of 32 the shot becomes a ball and flies level at the same speed
        // of 12. ParamC lets this happen once, so the velocity is not set again.
        if (HitsTarget(side, i, 32.0) && SkillAnimParamC[i] == 0.0f) {
            SkillAnimParamC[i] = 1.0f;
            SkillAnimVel[i] = Vec2{float(sigma * 12.0), 0.0f};
        }
        // The level test makes each shot hit once and also leaves out shots not yet launched,
        // whose level is still 0.
        if (HitsTarget(side, i) && SkillAnimAlpha[i] != 0.0f) {
            SkillAnimAlpha[i] = 0.0f;
            hit.Play(SoundHit);
            SetDollPose(AnimTarget(side), PoseHit);
        }
    }
    return 1;
}

}  // namespace

// ================================ Skill 731 ===============================================

namespace {

// The sparks still shown fly on for 30 frames.
void Fly731(int32_t) {
    if (SkillAnimFrame >= 30) {
        AdvanceAnimPhase();
        return;
    }
    // SetUp731 leaves ParamC at 0, so the sparks set off together. The 30 moves bring them to the
    // actor's centre.
    for (int i = 0; i < kSparks; ++i)
        if (!(SkillAnimParamC[i] > float(SkillAnimFrame)) && SkillAnimAlpha[i] > 0.0f) MoveSprite(i);
    ++SkillAnimFrame;
}

// They fade for 30 frames; then the actor's pose goes back to normal.
void Fade731(int32_t side) {
    if (SkillAnimFrame >= 30) {
        SetDollPose(AnimActor(side), PoseNormal);
        for (int i = 0; i < kSparks; ++i) SkillAnimAlpha[i] = 0.0f;
        SkillAnimPhase = kDonePhase;
        return;
    }
    // Thirty steps of 8.5 take the full level of 255 to 0; the pose is changed on the call after
    // that.
    for (int i = 0; i < kSparks; ++i) LowerLevel(SkillAnimAlpha[i], 8.5);
    ++SkillAnimFrame;
}

}  // namespace

int SkillAnimStep731(int32_t side) { return ThreePhaseStep(side, SetUp731, Spread731, Fly731, Fade731); }

void SkillAnimDrawFront731(int32_t) {
    BeginAnimDraw();
    // The slot range includes its last slot, hence the minus one.
    DrawSpriteLayer(0, kSparks - 1, kBlendAdd, Sheets().hosi[8], false);
    EndAnimDraw();
}

// ================================ Skill 732 ===============================================

int SkillAnimStep732(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SetUp732(side);
        return 1;
    case 1:
        // The levels are written as exactly 255 before the cells begin to play, and the count is
        // cleared for the 40 frames of the next phase.
        if (Fade732(8.5)) {
            SkillAnimAlpha[0] = SkillAnimAlpha[1] = 255.0f;
            PlaySoundEffect(108);
            SkillAnimPhase = 2;
            SkillAnimFrame = 0;
        }
        return 1;
    case 2:
        if (SkillAnimFrame >= 40) {
            AdvanceAnimPhase();
            return 1;
        }
        // Both reflections have their own timer and cell, but start from 0 and advance together.
        for (int slot : {0, 1}) CycleCells(SkillAnimParamB[slot], SkillAnimParamC[slot], 0, 5);
        ++SkillAnimFrame;
        return 1;
    case 3:
        // The same helper runs backwards here. It needs the count at 0 again, which the switch out
        // of phase 2 has to provide.
        if (Fade732(-8.5)) {
            SkillAnimFrame = 0;
            SkillAnimAlpha[0] = SkillAnimAlpha[1] = 0.0f;
            SetDollPose(AnimActor(side), PoseNormal);
            SkillAnimPhase = kDonePhase;
        }
        return 1;
    case kDonePhase:
        return 0;
    // A phase value outside the known ones is reported as still running; only kDonePhase ends the
    // skill.
    default:
        return 1;
    }
}

void SkillAnimDrawBack732(int32_t side) {
    // The two face each other: the actor's mirrored on side 1, the target's on side 0.
    BeginAnimDraw();
    DrawReflection(0, side == 1 ? 1 : 0);
    DrawReflection(1, side == 0 ? 1 : 0);
    EndAnimDraw();
}

// ================================ Skill 733 ===============================================

int SkillAnimStep733(int32_t side) {
    float& darkness = SkillAnimAlpha[kScreenTintSlot];
    switch (SkillAnimPhase) {
    case 0:
        SkillAnimPos[0] = Vec2{480.0f, 0.0f};
        SkillAnimScale[0] = 4.0f;
        SkillAnimAlpha[0] = 0.0f;
        SkillAnimParamB[0] = 10.666666984558105f;  // the level step, about 32 / 3
        SkillAnimParamC[0] = 0.0f;                 // 1 once the swelling sound went out
        darkness = 0.0f;
        PlaySoundEffect(71);
        SkillAnimFrame = 0;
        SkillAnimPhase = 1;
        return 1;
    case 1:
        darkness = float(double(darkness) + kDarkenStep733);
        // About 30 steps of 32 / 15 reach 64. The ball stays unseen at level 0 until then.
        if (darkness >= 64.0f) {
            darkness = 64.0f;
            SkillAnimFrame = 0;
            SkillAnimPhase = 2;
        }
        return 1;
    case 2:
        if (SkillAnimFrame > 119) {
            SkillAnimFrame = 0;
            SkillAnimAlpha[0] = 255.0f;
            SkillAnimPhase = 3;
            return 1;
        }
        // The flag lets the sound out on the first frame of the growth only.
        if (SkillAnimParamC[0] == 0.0f) {
            PlaySoundEffect(105);
            SkillAnimParamC[0] = 1.0f;
        }
        SkillAnimScale[0] = float(double(SkillAnimScale[0]) + kGrowth733);
        // At about 32 / 3 a call the ball is at full level after 24 of the 120 frames, while its
        // scale grows to the end.
        RaiseLevel(SkillAnimAlpha[0], double(SkillAnimParamB[0]));
        ++SkillAnimFrame;
        return 1;
    case 3:
        // The ball's level and the darkening reach 0 together on the 30th
        // call (the darkening a hair below, held at 0).
        SkillAnimAlpha[0] = float(double(SkillAnimAlpha[0]) - 8.5);
        darkness = float(double(darkness) - kDarkenStep733);
        // The darkening decides the end, and the ball's level is then forced to 0 with it, so
        // neither keeps a remainder.
        if (darkness <= 0.0f) {
            SkillAnimAlpha[0] = 0.0f;
            darkness = 0.0f;
            SkillAnimPhase = kDonePhase;
            SetDollPose(AnimActor(side), PoseNormal);
        }
        return 1;
    case kDonePhase:
        return 0;
    default:
        return 1;
    }
}

void SkillAnimDrawFront733(int32_t) {
    BeginAnimDraw();
    DrawSpriteLayer(0, 0, kBlendAdd, Sheets().tyuudama[8], false);
    EndAnimDraw();
}

// ================================ Skills 734 and 735 ======================================

int SkillAnimStep734(int32_t side) { return EmblemStep(side, 300.0f, 55, true, TurnMindControl); }

int SkillAnimStep735(int32_t side) {
    // The timer and the cell are cleared before EmblemStep runs, because the draw function uses
    // the cell as an array index and an old value from another skill could lie outside it.
    if (SkillAnimPhase == 0) SkillAnimParamB[0] = SkillAnimParamC[0] = 0.0f;
    return EmblemStep(side, 300.0f, 32, true, OpenEye);
}

void SkillAnimDrawBack734(int32_t) { DrawPictureInDarkness(MindControlImage); }
void SkillAnimDrawBack735(int32_t) { DrawPictureInDarkness(GorgonEyeImages[int(SkillAnimParamC[0])]); }

// ================================ Skill 736 ===============================================

namespace {

// The usual charge, the aura sized by the target.
void Charge736(int32_t side) {
    const float sT = DollSize(AnimTarget(side));
    // When the charge is reported finished, the aura is set to exactly 32 times the target's doll
    // size, whatever the last growth step left. The phase is not changed here.
    if (ChargeAuraFrame(side, sT, 3.0, 32.0)) SkillAnimScale[kAuraSlot] = float(32.0 * double(sT));
}

void Drop736(int32_t side) {
    // Frames 1 to 179 belong to the drop and its bubbles. From 180 on only the marks advance, and
    // Marks736 moves on to the wind-down.
    if (++SkillAnimFrame >= 180) {
        Marks736();
        return;
    }
    TurnChargeAura();
    DropCourseFrame(side, false);
}

}  // namespace

int SkillAnimStep736(int32_t side) { return ThreePhaseStep(side, SetUp736, Charge736, Drop736, WindDown736); }

void SkillAnimDrawBack736(int32_t) {
    DrawAuraAndPuddle(AuraForm::Ground, Sheets().mgc5[13], SyusuitekiImages[9]);
}

void SkillAnimDrawFront736(int32_t side) {
    // No sampling set first: the drop and the splash are drawn in the blend
    // and sampling the doll drawing left.
    DrawDropSplashBubbles(SyusuitekiImages, Sheets().tyuudama[12]);
    const int level = LevelOf(SkillAnimAlpha[kMarks]);
    // Hidden marks are skipped altogether, so the blend mode is not changed for them.
    if (SkillAnimAlpha[kMarks] > 0.0f) {
        SetBlendMode(kBlendAlpha, level);
        DrawImageRotatedF(SkillAnimPos[kMarks].x, SkillAnimPos[kMarks].y, double(SkillAnimScale[kMarks]), 0.0,
                          SleepImages[int(SkillAnimParamC[kMarks])], 1, side == 1 ? 1 : 0);
    }
    // There is no EndAnimDraw here, so blend and sampling are set back by hand before anything
    // else is drawn.
    SetBlendMode(kBlendAlpha, 255);
    SetSampleFilter(0);
}

// ================================ Skill 737 ===============================================

int SkillAnimStep737(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SetUp737(side);
        // The setup call is also the first frame of the wind-up, so the acting pose is set without
        // a frame of delay.
        [[fallthrough]];
    case 1:
        // The wind-up: the actor acting on its first frame, 16 frames.
        if (SkillAnimFrame++ == 0) SetDollPose(AnimActor(side), PoseActing);
        else if (SkillAnimFrame == 16) AdvanceAnimPhase();
        return 1;
    case 2:
        // The flight's own answer is passed on: unlike the other switches here, this skill answers
        // 0 on the very call that sets kDonePhase.
        return Flight737(side);
    case kDonePhase:
        return 0;
    default:
        return 1;
    }
}

void SkillAnimDrawFront737(int32_t) {
    BeginAnimDraw();
    // The slots are drawn one by one because each shot picks its own picture: one cell until
    // ParamC becomes 1, the ball afterwards.
    for (int i = 0; i < kShots737; ++i)
        DrawSpriteLayer(i, i, kBlendAdd, SkillAnimParamC[i] != 1.0f ? Sheets().hisigata[1] : Sheets().tyuudama[2]);
    EndAnimDraw();
}
