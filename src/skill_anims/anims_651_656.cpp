/*
 * Plays the skill animations 651-656 as small state machines over shared slot arrays that hold
 * position, velocity, scale, level and spare parameters. Phase 0 fills the slots, the phases after
 * it move them a little per call and set SkillAnimPhase when their work is over, and the closing
 * phase hands over to kDonePhase. The draw functions read the same slots, so an index or parameter
 * changed in a step must change in its draw function too. The skills reuse slot numbers for
 * different things (slot 0 is a star, a glow or a ring), so a set-up has to write its starting
 * values before its phases run.
 */
#include "skill_anims/anims_651_656.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/beams.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/launched_shots.h"
#include "skill_anims/own_images.h"

namespace {

constexpr uint8_t kLaunchSound = 92;
// The projectile of 651-653 and the meteor of 656.
constexpr int kShot = 100;
// Used by 654, both as the limit for sliding the backdrop and as the length handed to
// TwinShotsPhase, so the two end together.
constexpr int32_t kShotFrames = 90;
// The backdrop level and its second copy.
constexpr int kBackdrop = kScreenTintSlot;
// Only a position is kept in this slot. The copy moves with the velocity of kBackdrop, which keeps
// the distance between the two constant.
constexpr int kBackdropCopy = 1002;

// The cast drops the fraction, so cells 0, 1 and 2 pick images 18, 19 and 20 of the sheet.
int HadoudanCell(float cell) { return Sheets().hadoudan_2[18 + int(cell)]; }

// --- 651 -------------------------------------------------------------------------------
constexpr int kStar = 0;

void SetUp651(int32_t side) {
    Battler& actor = AnimActor(side);
    SetUpFlashStar(side);
    SetUpLaunchedProjectile(side, 1.0f);
    StartChargeAura(UprightAuraPlace(side));
    SetDollPose(actor, PoseActing);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
    SkillAnimAlpha[kScreenTintSlot] = 0.0f;
}

}  // namespace

namespace {

// The darkness alone decides when this phase ends; the size of the aura is not asked. At 2 a call
// a level of 60, for example, would take 30 calls.
void Close651(int32_t side) {
    Battler& actor = AnimActor(side);
    // The counter is tested before it is raised, so the block runs on the first call only,
    // provided the phase before left the counter at 0.
    if (SkillAnimFrame++ == 0) {
        SetDollPose(actor, PoseNormal);
        SkillAnimAlpha[kStar] = 0.0f;
    }
    TurnChargeAura();
    ShrinkChargeAura(DollSize(actor), 3.0);
    float& dark = SkillAnimAlpha[kScreenTintSlot];
    dark -= 2.0;
    if (dark <= 0.0f) {
        dark = 0.0f;
        SkillAnimFrame = 0;
        SkillAnimPhase = kDonePhase;
        SetDollPose(actor, PoseNormal);
    }
}

// --- 652 -------------------------------------------------------------------------------
constexpr int kGlow = 0;

void SetUp652(int32_t side) {
    Battler& actor = AnimActor(side);
    SetUpLaunchedProjectile(side, 1.0f);
    SkillAnimPos[kGlow] = DollCentre(actor);
    SkillAnimScale[kGlow] = DollSize(actor);
    SkillAnimAlpha[kGlow] = 255.0f;
    // Glow652 counts on from these values, so leftovers of an earlier animation would shorten the
    // glow or start it on a wrong cell.
    SkillAnimParamB[kGlow] = SkillAnimParamC[kGlow] = SkillAnimParamD[kGlow] = 0.0f;  // timer, cell, cycles
    StartChargeAura(UprightAuraPlace(side));
    PlaySoundEffect(88);
    SetDollPose(actor, PoseActing);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// The glow runs twice through cells 0-6, four calls a cell, hidden from the
// 56th call; then six calls of aura growth.
void Glow652(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f < 60) {
        // The timer call stands left of && because it must run on every call; the cell is compared
        // only when the timer has just moved it on. Seven cells of four calls make 28 calls a
        // cycle, so the second cycle ends on call 56.
        if (AdvanceCellTimer(SkillAnimParamB[kGlow], SkillAnimParamC[kGlow]) && SkillAnimParamC[kGlow] >= 7.0f) {
            SkillAnimParamC[kGlow] = 0.0f;
            SkillAnimParamD[kGlow] += 1.0;
            if (SkillAnimParamD[kGlow] >= 2.0f) SkillAnimAlpha[kGlow] = 0.0f;
        }
        SkillAnimFrame = f + 1;
    } else if (f < 66) {
        // Makes sure the glow is out before the aura opens, whatever the cycle count above came
        // to.
        SkillAnimAlpha[kGlow] = 0.0f;
        GrowChargeAura(DollSize(AnimActor(side)), 3.0, 32.0);
        TurnChargeAura();
        ++SkillAnimFrame;
    } else {
        SkillAnimPhase = 2;
        SkillAnimFrame = 0;
    }
}

// --- 653 -------------------------------------------------------------------------------
constexpr int kRings = 3;

void SetUp653(int32_t side) {
    Battler& actor = AnimActor(side);
    const Vec2 a = DollCentre(actor);
    const float size = DollSize(actor);
    for (int i = 0; i < kRings; ++i) {
        SkillAnimPos[i] = a;
        // Frames 30, 40 and 50. Rings653 compares them for equality inside its branch for frames
        // 30-89, so a start outside that range would never show its ring. Whole numbers this small
        // are exact as floats.
        SkillAnimParamB[i] = float(30 + 10 * i);  // start frame
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimScale[i] = size;
    }
    SetUpLaunchedProjectile(side, 0.0f);
    SkillAnimAlpha[kScreenTintSlot] = 0.0f;
    StartChargeAura(ActorFrontAtTarget(side));
    SetDollPose(actor, PoseActing);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// 30 calls of darkening, 60 of rings shrinking onto the actor, 30 of lunging
// forward while the darkness clears, then the aura grows to 32 x size.
void Rings653(int32_t side) {
    Battler& actor = AnimActor(side);
    const double size = DollSize(actor);
    float& dark = SkillAnimAlpha[kScreenTintSlot];
    const int32_t f = SkillAnimFrame;
    if (f < 30) {
        // 30 steps of 8.5 are exactly 255, so the level is full on the last call of this branch,
        // and the same step clears it again in the 30 calls from frame 90.
        dark += 8.5;
        if (dark >= 255.0f) {
            SetDollPose(actor, PoseActing);
            dark = 255.0f;
        }
        ++SkillAnimFrame;
    } else if (f < 90) {
        OncePerCallSound ring;
        for (int i = 0; i < kRings; ++i) {
            if (float(f) == SkillAnimParamB[i]) {
                ring.Play(71);
                SkillAnimAlpha[i] = 255.0f;
            }
            // A ring that has not started has level 0 and keeps its full size, so each one begins
            // shrinking from the actor's size on its own start frame.
            if (SkillAnimAlpha[i] > 0.0f) SkillAnimScale[i] -= size / 30.0;
            // Past half its size a ring fades by 12 a call; it is not drawn
            // and stops shrinking once its level is out.
            if (double(SkillAnimScale[i]) <= 0.5 * size) LowerLevel(SkillAnimAlpha[i], 12.0);
        }
        ++SkillAnimFrame;
    } else if (f < 120) {
        dark -= 8.5;
        if (dark <= 0.0f) {
            dark = 0.0f;
            for (int i = 0; i < kRings; ++i) SkillAnimAlpha[i] = 0.0f;
        }
        // The offset grows by one size a call for either side and is held at five sizes, so from 0
        // the lunge takes five calls and the picture then waits out the rest of the 30.
        actor.spriteX += size;
        if (double(actor.spriteX) > 5.0 * size) actor.spriteX = float(5.0 * size);
        // The projectile and the aura move with the picture.
        const float x = float(double(DollCentre(actor).x) + 32.0 * size * AnimDirection(side));
        // The projectile was placed in the set-up, before the lunge. Without this it would later
        // start from where the actor stood at first, and the aura would stay behind.
        SkillAnimPos[kShot].x = x;
        SkillAnimPos[kAuraSlot].x = x;
        ++SkillAnimFrame;
    } else {
        PlaySoundEffect(29);
        // Nothing in this branch raises the counter or sets the phase itself; moving on is left to
        // OpenAuraFrame.
        OpenAuraFrame(size);
    }
}

// The picture slides back while the aura closes.
void Close653(int32_t side) {
    // Sliding back one size a call undoes the five sizes of the lunge in five calls. The phase
    // ends when CloseAuraFrame reports the aura closed, and the offset is then set to 0 so that
    // the picture is not left displaced if the aura closes first.
    Battler& actor = AnimActor(side);
    actor.spriteX -= double(DollSize(actor));
    if (actor.spriteX < 0.0f) actor.spriteX = 0.0f;
    if (CloseAuraFrame(side, 3.0)) {
        actor.spriteX = 0.0f;
        SkillAnimPhase = kDonePhase;
    }
}

// --- 654 -------------------------------------------------------------------------------
constexpr int kTwinShots = 2;

// Both copies take the same step, so the gap of 1080 set in SetUp654 never changes.
void Slide654() {
    SkillAnimPos[kBackdrop].x += double(SkillAnimVel[kBackdrop].x);
    SkillAnimPos[kBackdropCopy].x += double(SkillAnimVel[kBackdrop].x);
}

void SetUp654(int32_t side) {
    const double sigma = AnimDirection(side);
    SetUpTwinShots(side);
    StartChargeAura(UprightAuraPlace(side));
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
    SkillAnimPos[kBackdrop] = Vec2{480.0f, 278.0f};
    SkillAnimVel[kBackdrop] = Vec2{float(-4.0 * sigma), 0.0f};
    SkillAnimScale[kBackdrop] = 4.0f;
    SkillAnimAlpha[kBackdrop] = 0.0f;
    // The copy waits on the side the backdrop comes from. With direction 1 it starts at 1560 and
    // both move left by 4 a call; with -1 it starts at -600 and both move right.
    SkillAnimPos[kBackdropCopy] = Vec2{float(480.0 + 1080.0 * sigma), 278.0f};
}

void Charge654(int32_t side) {
    if (SkillAnimFrame++ == 0) SetDollPose(AnimActor(side), PoseActing);
    GrowChargeAura(DollSize(AnimActor(side)), 3.0, 32.0);
    TurnChargeAura();
    Slide654();
    // The backdrop level ends the charge, not the aura, so a different kFadeStep also changes how
    // long the aura has to grow.
    float& level = SkillAnimAlpha[kBackdrop];
    level += kFadeStep;
    if (level >= 255.0f) {
        SkillAnimPhase = 2;
        level = 255.0f;
        SkillAnimFrame = 0;
    }
}

void Shots654(int32_t side) {
    // The slide is decided before TwinShotsPhase runs, because that call is the only thing here
    // that can move the counter on.
    if (SkillAnimFrame < kShotFrames) Slide654();
    TwinShotsPhase(side, kShotFrames);
}

void Close654(int32_t side) {
    Battler& actor = AnimActor(side);
    TurnChargeAura();
    ShrinkChargeAura(DollSize(actor), 3.0);
    Slide654();
    LowerLevel(SkillAnimAlpha[kBackdrop], kFadeStep);
    // Waits for both the aura and the backdrop, since either may be gone first.
    if (SkillAnimScale[kAuraSlot] <= 0.0f && SkillAnimAlpha[kBackdrop] <= 0.0f) {
        SkillAnimPhase = kDonePhase;
        SetDollPose(actor, PoseNormal);
    }
}

// --- 655 -------------------------------------------------------------------------------
constexpr int kNearEnd = 100;  // ParamB pulse factor, ParamC pulse rising
constexpr int kFarEnd = 101;   // ParamB struck
constexpr int kSecondBackdrop = 1011;
constexpr int kRocks = 1020;  // 1020-1022; velocity, scale and level in 1020
constexpr int kRockCount = 3;
// The aura of 655 is this size whatever the size class.
constexpr double kWideAura = 256.0;
constexpr double kWideAuraStep = 24.0;
// 3/16 is exact in binary, so the float and the double handed to BeamCourse are the same value.
constexpr double kBeamEndStep = 0.1875;

// The rocks share the velocity kept in slot 1020. All three phases after the set-up call this, so
// the rocks rise without a stop between phases. At 16 a call the third one, starting at 2780,
// needs 129 calls for its centre to pass 720.
void RaiseRocks() {
    for (int j = 0; j < kRockCount; ++j) {
        SkillAnimPos[kRocks + j].x += double(SkillAnimVel[kRocks].x);
        SkillAnimPos[kRocks + j].y += double(SkillAnimVel[kRocks].y);
    }
}

void SetUp655(int32_t side) {
    const Battler& actor = AnimActor(side);
    const double sigma = AnimDirection(side);
    // In front of the aura by 64, at the height of the target: with a size of 4 that is 192 from
    // the actor's centre. The far end starts here too and has no vertical speed, so the beam stays
    // level and drawing needs only the horizontal distance.
    const Vec2 near{float(double(DollCentre(actor).x) + (32.0 * double(DollSize(actor)) + 64.0) * sigma),
                    DollCentre(AnimTarget(side)).y};
    SkillAnimPos[kNearEnd] = near;
    SkillAnimScale[kNearEnd] = SkillAnimParamB[kNearEnd] = SkillAnimParamC[kNearEnd] = 0.0f;
    SkillAnimPos[kFarEnd] = near;
    SkillAnimVel[kFarEnd] = Vec2{float(64.0 * sigma), 0.0f};
    SkillAnimAlpha[kFarEnd] = SkillAnimScale[kFarEnd] = 0.0f;
    SkillAnimParamB[kFarEnd] = SkillAnimParamC[kFarEnd] = 0.0f;
    StartChargeAura(ActorFrontAtTarget(side));
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
    for (int s : {kBackdrop, kSecondBackdrop}) {
        SkillAnimPos[s] = Vec2{480.0f, 278.0f};
        SkillAnimScale[s] = 4.0f;
        SkillAnimAlpha[s] = 0.0f;
    }
    // Below the screen (720 + 300), then 880 apart.
    for (int j = 0; j < kRockCount; ++j) SkillAnimPos[kRocks + j] = Vec2{480.0f, float(1020 + 880 * j)};
    SkillAnimVel[kRocks] = Vec2{0.0f, -16.0f};
    SkillAnimScale[kRocks] = 4.0f;
    SkillAnimAlpha[kRocks] = 255.0f;
}

void FadeIn655(int32_t side) {
    if (SkillAnimFrame++ == 0) SetDollPose(AnimActor(side), PoseActing);
    GrowChargeAura(1.0f, kWideAuraStep, kWideAura);
    TurnChargeAura();
    RaiseRocks();
    float& level = SkillAnimAlpha[kBackdrop];
    level += kFadeStep;
    if (level >= 255.0f) {
        SkillAnimPhase = 2;
        level = 255.0f;
        SkillAnimFrame = 0;
    }
}

// The near end swells on F = 0-28, the far end races out with the beam on
// F = 29-128 while the second backdrop replaces the first, and the near end
// shrinks from F = 129 until it is gone.
void Beam655(int32_t side) {
    // The phase normally ends through the jump to 1024 below; 239 is the upper limit if the near
    // end is never reported gone. The counter has already been raised here, so it is set back to 0
    // for the next phase.
    const int32_t f = SkillAnimFrame++;
    if (f >= 239) {
        SkillAnimPhase = 3;
        SkillAnimFrame = 0;
        return;
    }
    TurnChargeAura();
    RaiseRocks();
    // Counted from 1: swelling on 1-29, racing on 30-129.
    constexpr BeamCourse course{30, 100, float(kBeamEndStep), kBeamEndStep, 6.0, true};
    // Any value from 239 up would do: the next call sees it and moves to phase 3.
    if (BeamFrame(side, kNearEnd, kFarEnd, f + 1, course)) SkillAnimFrame = 1024;
    if (f >= 29 && f <= 128) {
        float& second = SkillAnimAlpha[kSecondBackdrop];
        // 30 steps of 8.5 give exactly 255, which does not pass the test below, so the first
        // backdrop is put out one call later, at f = 59. By then the second one covers it fully
        // and the change cannot be seen.
        second += 8.5;
        if (second > 255.0f) {
            second = 255.0f;
            SkillAnimAlpha[kBackdrop] = 0.0f;
        }
    }
}

void Close655(int32_t side) {
    TurnChargeAura();
    ShrinkChargeAura(1.0f, kWideAuraStep);
    RaiseRocks();
    float& second = SkillAnimAlpha[kSecondBackdrop];
    // This level times the closing. The rocks keep their full level until it runs out and then
    // vanish together with the backdrops.
    second -= kFadeStep;
    if (second <= 0.0f) {
        SkillAnimAlpha[kBackdrop] = SkillAnimAlpha[kSecondBackdrop] = SkillAnimAlpha[kRocks] = 0.0f;
        SetDollPose(AnimActor(side), PoseNormal);
        SkillAnimPhase = kDonePhase;
    }
}

// --- 656 -------------------------------------------------------------------------------
void Scroll656() {
    // Moves both copies down together. They start 880 apart, so at 4 a call the upper one reaches
    // the lower one's starting place after 220 calls.
    SkillAnimPos[kBackdrop].y += double(SkillAnimVel[kBackdrop].y);
    SkillAnimPos[kBackdropCopy].y += double(SkillAnimVel[kBackdrop].y);
}

void SetUp656(int32_t side) {
    SkillAnimPos[kShot] = Vec2{DollCentre(AnimTarget(side)).x, -128.0f};
    SkillAnimVel[kShot] = Vec2{0.0f, 32.0f};
    SkillAnimAngle[kShot] = float(PI);
    SkillAnimAlpha[kShot] = 0.0f;
    SkillAnimScale[kShot] = 8.0f;
    SkillAnimParamB[kShot] = SkillAnimParamC[kShot] = 0.0f;  // start frame, struck
    // The cell is kept in ParamF here, while the projectiles of 651 and 653 are drawn from ParamE;
    // SkillAnimDrawFront656 reads ParamF to match.
    SkillAnimParamD[kShot] = SkillAnimParamF[kShot] = 0.0f;  // cell timer, cell
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
    SkillAnimPos[kBackdrop] = Vec2{480.0f, 278.0f};
    // Only the vertical part is set, as Scroll656 reads nothing else.
    SkillAnimVel[kBackdrop].y = 4.0f;
    SkillAnimScale[kBackdrop] = 4.0f;
    SkillAnimAlpha[kBackdrop] = 0.0f;
    SkillAnimPos[kBackdropCopy] = Vec2{480.0f, -602.0f};
}

void FadeIn656(int32_t side) {
    Scroll656();
    float& level = SkillAnimAlpha[kBackdrop];
    level += kFadeStep;
    if (level >= 255.0f) {
        // Unlike in 654 and 655, the actor takes its pose only when the backdrop is full, just
        // before the meteor falls.
        SetDollPose(AnimActor(side), PoseActing);
        level = 255.0f;
        SkillAnimFrame = 0;
        SkillAnimPhase = 2;
    }
}

// The meteor falls at 32 a call from the first frame; it is never faded and
// falls on past its strike, off the bottom of the screen.
void Fall656(int32_t side) {
    const int32_t f = SkillAnimFrame;
    // Frames 0-59 give 60 moves of 32, which take the meteor from -128 to 1792, far below the
    // screen, so the closing can leave its level alone.
    if (f > 59) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    Scroll656();
    if (SkillAnimParamB[kShot] <= float(f)) {
        if (f == int32_t(SkillAnimParamB[kShot])) {
            SkillAnimAlpha[kShot] = 255.0f;
            PlaySoundEffect(91);
        }
        CycleCells(SkillAnimParamD[kShot], SkillAnimParamF[kShot], 0, 3);
        SkillAnimPos[kShot].y += double(SkillAnimVel[kShot].y);
        Battler& target = AnimTarget(side);
        // The meteor keeps overlapping the target for several calls, so the struck mark in ParamC
        // lets the sound and the hit pose happen once.
        if (HitTestDollImage(target, SkillAnimPos[kShot].x, SkillAnimPos[kShot].y, 0.0) &&
            SkillAnimParamC[kShot] == 0.0f) {
            SkillAnimParamC[kShot] = 1.0f;
            PlaySoundEffect(SoundHit);
            // This path returns early and skips the increment at the end, so it has to count the
            // call itself.
            ++SkillAnimFrame;
            SetDollPose(target, PoseHit);
            return;
        }
    }
    ++SkillAnimFrame;
}

void FadeOut656(int32_t side) {
    Scroll656();
    LowerLevel(SkillAnimAlpha[kBackdrop], kFadeStep);
    if (SkillAnimAlpha[kBackdrop] <= 0.0f) {
        SetDollPose(AnimActor(side), PoseNormal);
        SkillAnimPhase = kDonePhase;
    }
}

}  // namespace

// --- Steps -----------------------------------------------------------------------------

int SkillAnimStep651(int32_t side) {
    return ThreePhaseStep(
        side,
        SetUp651,
        FlashStarPhase,
        [](int32_t s) { LaunchedProjectilePhase(s, true, true, kLaunchSound); },
        Close651);
}

// Written out instead of using ThreePhaseStep because the closing also has to put out the
// projectile and the glow. The call that finishes the closing still returns 1; 0 comes only in
// phase 4.
int SkillAnimStep652(int32_t side) {
    switch (SkillAnimPhase) {
    case 0: SetUp652(side); return 1;
    case 1: Glow652(side); return 1;
    case 2: LaunchedProjectilePhase(side, false, true, kLaunchSound); return 1;
    case 3:
        if (CloseAuraFrame(side, 3.0)) {
            SkillAnimPhase = kDonePhase;
            SkillAnimAlpha[kShot] = 0.0f;
            SkillAnimAlpha[kGlow] = 0.0f;
        }
        return 1;
    case 4: return 0;
    default: return 1;
    }
}

int SkillAnimStep653(int32_t side) {
    return ThreePhaseStep(
        side,
        SetUp653,
        Rings653,
        [](int32_t s) { LaunchedProjectilePhase(s, true, false, kLaunchSound); },
        Close653);
}

int SkillAnimStep654(int32_t side) { return ThreePhaseStep(side, SetUp654, Charge654, Shots654, Close654); }

int SkillAnimStep655(int32_t side) { return ThreePhaseStep(side, SetUp655, FadeIn655, Beam655, Close655); }

int SkillAnimStep656(int32_t side) { return ThreePhaseStep(side, SetUp656, FadeIn656, Fall656, FadeOut656); }

// --- Draw callbacks --------------------------------------------------------------------

void SkillAnimDrawFront651(int32_t side) {
    BeginAnimDraw();
    DrawUprightAura(Sheets().mgc6[12]);
    DrawLaunchedProjectile(side, HadoudanCell(SkillAnimParamE[kShot]));
    DrawFlashStar();
    EndAnimDraw();
}

void SkillAnimDrawFront652(int32_t side) {
    BeginAnimDraw();
    DrawUprightAura(Sheets().mgc6[12]);
    DrawLaunchedProjectile(side, Sheets().kobusi[0]);
    // The cell index is worked out even while the glow is hidden, so Glow652 has to go on wrapping
    // it below 7 for as long as it moves the timer.
    DrawSlotSprite(kGlow, kBlendAdd, Sheets().aura[int(SkillAnimParamC[kGlow])], double(SkillAnimScale[kGlow]), 0.0,
                   side == 1 ? 1 : 0);
    EndAnimDraw();
}

void SkillAnimDrawFront653(int32_t side) {
    BeginAnimDraw();
    DrawUprightAura(Sheets().mgc6[12]);
    // The second number is the last slot, not a count: slots 0-2 are the three rings.
    DrawSpriteLayer(0, kRings - 1, kBlendAdd, Sheets().en[0], false);
    DrawLaunchedProjectile(side, HadoudanCell(SkillAnimParamE[kShot]));
    EndAnimDraw();
}

void SkillAnimDrawBack654(int32_t side) { DrawWindBand(side, FuuzenNoTomoshiImage, 2, true); }

void SkillAnimDrawFront654(int32_t side) {
    BeginAnimDraw();
    DrawUprightAura(Sheets().mgc6[12]);
    DrawSpriteLayer(0, kTwinShots - 1, kBlendAdd, Sheets().shot[12]);
    EndAnimDraw();
}

void SkillAnimDrawBack655(int32_t side) {
    BeginAnimDraw();
    DrawBackdropLayer(kBackdrop, ShinkuuHadanken1Image, 1, 0);
    // Drawn after the first backdrop so that it covers it while fading in. Only this one is
    // mirrored, for side 1.
    DrawBackdropLayer(kSecondBackdrop, ShinkuuHadanken2Image, 1, side == 1 ? 1 : 0);
    EndAnimDraw();
}

void SkillAnimDrawFront655(int32_t side) {
    BeginAnimDraw();
    DrawUprightAura(Sheets().mgc6[0]);
    // Pulse factor times swelling size. Both ends and the thickness of the beam use this product,
    // so they pulse together.
    const double scale = double(SkillAnimParamB[kNearEnd]) * double(SkillAnimScale[kNearEnd]);
    const int end = Sheets().beamEnd[12];
    SetBlendMode(kBlendAdd, 255);
    DrawImageRotatedF(SkillAnimPos[kNearEnd].x, SkillAnimPos[kNearEnd].y, scale, 0.0, end, 1, 0);
    if (SkillAnimAlpha[kFarEnd] > 0.0f) {
        DrawImageRotatedF(SkillAnimPos[kFarEnd].x, SkillAnimPos[kFarEnd].y, scale, 0.0, end, 1, 0);
        // The beam (64 x 16) stands on its bottom middle at the near end and,
        // turned a quarter, reaches the far end (16 x 1/16 of the distance).
        const float reach = SkillAnimPos[kFarEnd].x - SkillAnimPos[kNearEnd].x;
        // The distance keeps its sign. A reach of 640 gives a stretch of 40, and 16 x 40 is 640
        // again; a far end to the left gives a negative stretch, which turns the beam that way
        // without a second angle.
        DrawImageRotated3F(SkillAnimPos[kNearEnd].x, SkillAnimPos[kNearEnd].y, 32.0f, 16.0f, scale * 0.8,
                           double(reach) * 0.0625, PI * 0.5, Sheets().beam[12], 1, 0);
    }
    // One level serves all three rocks. They are drawn last and so pass in front of the beam.
    const int level = LevelOf(SkillAnimAlpha[kRocks]);
    if (level > 0) {
        SetBlendMode(kBlendAlpha, level);
        for (int j = 0; j < kRockCount; ++j)
            DrawImageRotatedF(SkillAnimPos[kRocks + j].x, SkillAnimPos[kRocks + j].y, double(SkillAnimScale[kRocks]),
                              0.0, Sheets().iwa_temae, 1, 0);
    }
    EndAnimDraw();
}

// The scrolling backdrop is never mirrored.
void SkillAnimDrawBack656(int32_t side) { DrawWindBand(0, MeteoImpactImage, 2, true); }

void SkillAnimDrawFront656(int32_t side) {
    BeginAnimDraw();
    // This runs during the fade-in too, before the meteor shows, so the cell must already be valid
    // from the set-up.
    DrawSlotSprite(kShot, kBlendAdd, HadoudanCell(SkillAnimParamF[kShot]), double(SkillAnimScale[kShot]),
                   double(SkillAnimAngle[kShot]));
    EndAnimDraw();
}

// --- Images ----------------------------------------------------------------------------

