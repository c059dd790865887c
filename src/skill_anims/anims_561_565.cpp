/*
 * Plays a drop that falls into a puddle with bubbles, and four skills that fire shots from an aura
 * at the target. Control runs through numbered phases: set-up, aura growth, main course,
 * wind-down, done. Set-up writes each shot's place, velocity and launch frame into its slot of the
 * shared SkillAnim arrays; the main phase then moves the shots and tests them against the target's
 * doll, and the draw functions show the slots. In a shot's slot ParamC is the latch that lets it
 * strike once, so set-up has to clear it.
 */
#include "skill_anims/anims_561_565.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "platform/draw.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/bubbles_flames.h"
#include "skill_anims/kit/falls.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/fanned_volley.h"

namespace {

// ================================ Skill 561 ===============================================
constexpr int kDrop = 0;
constexpr int kPuddle = kPuddleSlot;
constexpr int kSplash = 2;  // SkillAnimParamB its frames, ParamC its cell
constexpr int kFirstBubble = 3;
constexpr int kBubbles = 8;
constexpr int32_t kMainFrames561 = 180;

// Places drop and aura 32 target sizes above the doll's centre, puddle and splash on the ground.
// The target's tint colour is set already, but at level 0, so its picture does not change yet.
void SetUp561(int32_t side) {
    Battler& target = AnimTarget(side);
    const double sT = DollSize(target);
    const Vec2 t = DollCentre(target);
    const Vec2 g{t.x, float(double(t.y) - 32.0 * sT)};
    SkillAnimPos[kDrop] = g;
    SkillAnimScale[kDrop] = 0.0f;
    SkillAnimAlpha[kDrop] = 255.0f;
    SkillAnimVel[kDrop] = Vec2{0.0f, 1.0f};
    SkillAnimPos[kPuddle] = SkillAnimPos[kSplash] = GroundAuraPlace(t.x);
    SkillAnimScale[kPuddle] = SkillAnimScale[kSplash] = SkillAnimParamB[kSplash] = SkillAnimParamC[kSplash] = 0.0f;
    SkillAnimAlpha[kPuddle] = SkillAnimAlpha[kSplash] = 255.0f;
    for (int k = 0; k < kBubbles; ++k) SetUpRisingBubble(kFirstBubble + k, k, target, true);
    target.tintColour = int32_t(MakeColor(161, 100, 171));
    target.tintLevel = 0.0f;
    StartChargeAura(g);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// One call of the wind-down: the actor slides back, the puddle dries and the
// target's purple fades; then the actor's tint is cleared too.
void WindDown561(int32_t side) {
    Battler& actor = AnimActor(side);
    Battler& target = AnimTarget(side);
    // The offset comes up from below 0 by the actor's size a call, and the next line stops it at
    // 0.
    actor.spriteX = float(double(actor.spriteX) + double(DollSize(actor)));
    if (actor.spriteX > 0.0f) actor.spriteX = 0.0f;
    TurnChargeAura();
    target.tintLevel = LoweredLevel(target.tintLevel, 8.0);
    LowerLevel(SkillAnimScale[kPuddle], double(DollSize(target)) / 16.0);
    // Both values must be exactly 0, so the slower fade sets the length of the wind-down; a tint
    // level of 255 alone takes 32 calls at 8 each.
    if (SkillAnimScale[kPuddle] == 0.0f && target.tintLevel == 0.0f) {
        actor.tintLevel = 0.0f;
        SkillAnimPhase = kDonePhase;
    }
}

void Main561(int32_t side) {
    const int32_t f = ++SkillAnimFrame;
    if (f >= kMainFrames561) {
        SkillAnimPhase = 3;
        // The call that ends the main phase also makes the first wind-down call, so no frame
        // stands idle; the counter starts at 1 to include it.
        SkillAnimFrame = 1;
        SetDollPose(AnimActor(side), PoseNormal);
        WindDown561(side);
        return;
    }
    TurnChargeAura();
    DropCourseFrame(side, true);
}

// ================================ Skill 562 ===============================================
constexpr int kShots562 = 3;  // SkillAnimGoal the point on the line, ParamB launch, ParamC struck

// One angle, taken from the aura's place, serves all three shots. They therefore fly along
// parallel lines, 16 actor sizes apart in height, instead of meeting at the target's centre.
void SetUp562(int32_t side) {
    const Battler& actor = AnimActor(side);
    const double sA = DollSize(actor);
    const Vec2 p = UprightAuraPlace(side);
    const float d = float(AngleTo(p, DollCentre(AnimTarget(side))));
    for (int i = 0; i < kShots562; ++i) {
        PolarToVector(SkillAnimVel[i], d, 8.0f);
        SkillAnimAngle[i] = 0.0f;
        SkillAnimPos[i] = Vec2{p.x, float(double(p.y) + (-16.0 * sA + 16.0 * sA * i))};
        SkillAnimGoal[i] = SkillAnimPos[i];
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
        // Main562 raises the counter before it compares, so launch frames count from 1: 1, 10 and
        // 19.
        SkillAnimParamB[i] = float(9 * i + 1);
        SkillAnimParamC[i] = 0.0f;
    }
    StartChargeAura(p);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void Main562(int32_t side) {
    const int32_t f = ++SkillAnimFrame;
    if (f >= 120) {
        AdvanceAnimPhase();
        return;
    }
    TurnChargeAura();
    Battler& target = AnimTarget(side);
    const double d = AnimDirection(side);
    OncePerCallSound launch, hit;
    for (int i = 0; i < kShots562; ++i) {
        const int32_t start = int32_t(SkillAnimParamB[i]);
        if (f >= start) {
            // The shot rides its straight line with a sway of 32 either way.
            Vec2& g = SkillAnimGoal[i];
            g.x = float(double(g.x) + double(SkillAnimVel[i].x));
            g.y = float(double(g.y) + double(SkillAnimVel[i].y));
            // The position is rebuilt from the straight line on every frame; adding the sway to
            // SkillAnimGoal itself would pile it up and bend the course.
            SkillAnimPos[i] = g;
            // The phase is 0 at launch, so the shot leaves its line without a jump. A full sway
            // takes 16 pi, about 50 frames, and d decides which way it goes first.
            const float phase = float(d * (double(f) - double(SkillAnimParamB[i])) * 0.125);
            SkillAnimPos[i].y = float(double(SkillAnimPos[i].y) + 32.0 * double(float(std::sin(double(phase)))));
            if (f == start) {
                SkillAnimAlpha[i] = 255.0f;
                launch.Play(39);
            }
        }
        // The tilt follows the screen x, launched or not.
        const float x = float(-double(SkillAnimPos[i].x) * 0.015625);
        // The tilt swings up to pi / 8, or 22.5 degrees, either way and repeats about every 402
        // units of x (64 x 2 pi).
        SkillAnimAngle[i] = float(PI * 0.125 * std::sin(double(x)));
        // A strike does not change the flight, so without the ParamC latch the sound and the pose
        // would be repeated on each further frame over the doll.
        if (HitTestDollImage(target, SkillAnimPos[i].x, SkillAnimPos[i].y, 0.0) && SkillAnimParamC[i] == 0.0f) {
            SkillAnimParamC[i] = 1.0f;
            hit.Play(SoundHit);
            SetDollPose(target, PoseHit);
        }
    }
}

// ================================ Skill 563 ===============================================
constexpr int kBlobs = 3;  // ParamB launch, ParamC struck, ParamD frames in the cell, ParamF splash cell

void SetUp563(int32_t side) {
    const Vec2 p = UprightAuraPlace(side);
    const Vec2 t = DollCentre(AnimTarget(side));
    for (int i = 0; i < kBlobs; ++i) {
        SkillAnimPos[i] = p;
        // An arc that would reach the target's centre after 32 frames.
        SkillAnimVel[i] = Vec2{float((double(t.x) - double(p.x)) / 32.0), float((double(t.y) - double(p.y)) / 32.0 - 16.0)};
        SkillAnimScale[i] = 6.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamB[i] = float(16 * i);
        SkillAnimParamC[i] = SkillAnimParamD[i] = SkillAnimParamF[i] = 0.0f;
    }
    StartChargeAura(p);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void Main563(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f >= 180) {
        AdvanceAnimPhase();
        return;
    }
    TurnChargeAura();
    Battler& target = AnimTarget(side);
    OncePerCallSound launch, hit;
    bool allFaded = true;
    for (int i = 0; i < kBlobs; ++i) {
        if (float(f) >= SkillAnimParamB[i]) {
            if (float(f) == SkillAnimParamB[i]) {
                SkillAnimAlpha[i] = 255.0f;
                launch.Play(102);
            }
            if (SkillAnimParamC[i] == 0.0f) {
                MoveSprite(i);
                // The speed grows after the move, so 32 moves add 0 + 1 + ... + 31 = 496 against
                // the 512 that the -16 at set-up takes off. A blob that has neither struck nor
                // bounced is then at the target's x, 16 above its centre.
                SkillAnimVel[i].y += 1.0;
            } else if (SkillAnimParamC[i] == 1.0f) {
                // Four frames a splash cell; after the fourth the blob is gone.
                AdvanceCellTimer(SkillAnimParamD[i], SkillAnimParamF[i]);
                if (SkillAnimParamF[i] >= 4.0f) SkillAnimAlpha[i] = 0.0f;
            }
        }
        // Runs before the hit test, so the test sees the position the bounce leaves.
        GroundBounce(i);
        if (HitTestDollImage(target, SkillAnimPos[i].x, SkillAnimPos[i].y, 0.0) && SkillAnimParamC[i] == 0.0f) {
            SkillAnimParamC[i] = 1.0f;
            hit.Play(12);
            SetDollPose(target, PoseHit);
        }
        // A blob waiting for its launch is at level 0 too and counts as faded. The phase still
        // does not end too soon: blob 0 shows from frame 0, and a splash lasts 16 frames, as long
        // as the gap to the next launch.
        if (SkillAnimAlpha[i] > 0.0f) allFaded = false;
    }
    SkillAnimFrame = f + 1;
    if (allFaded) EndPhaseEarly(255);
}

// ============================ Skills 564 and 565 ==========================================
// Volleys of three shots fanned 9 degrees apart around the line from the
// launch point to the target, slot 3w + j shot j of volley w, volley w
// leaving on frame 10w (ParamD the aim, ParamF the shot's own direction,
// ParamB its launch frame, ParamC struck).
struct FanVolleyCourse {
    // Each volley takes three slots, so set-up, movement, clearing and drawing all cover 3 x
    // volleys slots.
    int volleys;
    double speed;
    uint8_t launchSound;
    int32_t frames;   // the main phase's bound
    bool stopOnHit;   // a shot stops where it strikes and fades; all faded ends the phase
};
// The last volley leaves on frame 20 and has up to 40 moves of 46 before the bound, 1840 in all.
constexpr FanVolleyCourse kPellets564{3, 46.0, 71, 60, true};
// The second volley leaves on frame 10 and has 110 moves of 8, 880 in all, whether it strikes or
// not.
constexpr FanVolleyCourse kSmoke565{2, 8.0, 39, 120, false};

void SetUpFanVolleys(int32_t side, const FanVolleyCourse& c) {
    const Vec2 p = UprightAuraPlace(side);
    const double d = AnimDirection(side);
    for (int w = 0; w < c.volleys; ++w)
        for (int j = 0; j < 3; ++j) {
            const int s = 3 * w + j;
            SkillAnimPos[s] = p;
            SkillAnimParamD[s] = float(AngleTo(p, DollCentre(AnimTarget(side))));
            const double t = SkillAnimParamD[s];
            // j - 1 gives -1, 0 and 1: one shot 9 degrees to one side, one straight on, one 9
            // degrees to the other. The factor d swaps the outer two when the direction is
            // reversed.
            SkillAnimParamF[s] = float(t + d * (j - 1) * PI / 20.0);
            PolarToVector(SkillAnimVel[s], SkillAnimParamF[s], float(c.speed));
            // Uses the aim, not the shot's own direction, so the three pictures of a volley stay
            // parallel although their paths spread.
            SkillAnimAngle[s] = float(PI / 2.0 + t);
            SkillAnimScale[s] = 4.0f;
            SkillAnimAlpha[s] = 0.0f;
            SkillAnimParamB[s] = float(10 * w);
            SkillAnimParamC[s] = 0.0f;
        }
    StartChargeAura(p);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void FanVolleyFrame(int32_t side, const FanVolleyCourse& c) {
    const int32_t f = SkillAnimFrame;
    if (f >= c.frames) {
        SkillAnimPhase = 3;
        return;
    }
    TurnChargeAura();
    Battler& target = AnimTarget(side);
    OncePerCallSound launch, hit;
    bool allFaded = true;
    for (int s = 0; s < 3 * c.volleys; ++s) {
        if (float(f) >= SkillAnimParamB[s]) {
            if (float(f) == SkillAnimParamB[s]) {
                SkillAnimAlpha[s] = 255.0f;
                launch.Play(c.launchSound);
            }
            // The hit test comes after this move, so a pellet that strikes keeps the place it
            // struck at and stands still from the next frame on.
            if (!c.stopOnHit || SkillAnimParamC[s] == 0.0f) MoveSprite(s);
        }
        if (HitTestDollImage(target, SkillAnimPos[s].x, SkillAnimPos[s].y, 0.0) && SkillAnimParamC[s] == 0.0f) {
            SkillAnimParamC[s] = 1.0f;
            hit.Play(SoundHit);
            SetDollPose(target, PoseHit);
        }
        if (!c.stopOnHit) continue;
        if (SkillAnimParamC[s] == 1.0f) LowerLevel(SkillAnimAlpha[s], 16.0);
        // Pellets not yet launched are at level 0 and count as faded. Volley 0 shows from frame 0,
        // and a struck pellet needs 16 cuts of 16 to lose its 255, longer than the 10 frames
        // between launches, so no volley is skipped.
        if (SkillAnimAlpha[s] != 0.0f) allFaded = false;
    }
    SkillAnimFrame = f + 1;
    if (c.stopOnHit && allFaded) EndPhaseEarly(255);
}

int FanVolleyStep(int32_t side, const FanVolleyCourse& c) {
    switch (SkillAnimPhase) {
    case 0:
        SetUpFanVolleys(side, c);
        return 1;
    case 1:
        // No phase is set here: ChargeAuraFrame has to move on to 2 itself when the aura is full.
        ChargeAuraFrame(side, DollSize(AnimActor(side)), 3.0, 32.0);
        return 1;
    case 2:
        FanVolleyFrame(side, c);
        return 1;
    case 3:
        CloseAuraClearing(side, 3 * c.volleys);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// The upright aura (mgc6.png cell 11) and the shots added, tilted.
void DrawAuraAndShots(int count, int image) {
    BeginAnimDraw();
    DrawUprightAura(Sheets().mgc6[11]);
    DrawSpriteLayer(0, count - 1, kBlendAdd, image);
    EndAnimDraw();
}

}  // namespace

// ================================ Skill 561 ===============================================

int SkillAnimStep561(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SetUp561(side);
        // Falling through runs the aura's first frame in the set-up call, unlike FanVolleyStep,
        // which returns after set-up.
        [[fallthrough]];
    case 1:
        if (ChargeAuraFrame(side, DollSize(AnimTarget(side)), 3.0, 32.0))
            SkillAnimScale[kAuraSlot] = float(32.0 * double(DollSize(AnimTarget(side))));
        return 1;
    case 2:
        Main561(side);
        return 1;
    case 3:
        ++SkillAnimFrame;
        WindDown561(side);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillAnimDrawBack561(int32_t) { DrawAuraAndPuddle(AuraForm::Ground); }

void SkillAnimDrawFront561(int32_t) {
    const SkillEffectSheetsRecord& s = Sheets();
    // No sampling or blend set first: the drop and the splash are drawn as
    // the doll drawing leaves the kit (alpha 255, nearest), with hard edges,
    // and so is the rest.
    DrawDropSplashBubbles(s.doku, s.tyuudama[11]);
    // This function has no EndAnimDraw, so blend mode and filter are set by hand for what is drawn
    // next.
    SetBlendMode(kBlendAlpha, 255);
    SetSampleFilter(0);
}

// ================================ Skill 562 ===============================================

int SkillAnimStep562(int32_t side) {
    return ChargedShotStep(side, SetUp562, Main562, [](int32_t s) { CloseAuraClearing(s, kShots562); });
}

void SkillAnimDrawFront562(int32_t) { DrawAuraAndShots(kShots562, Sheets().kemuridan[1]); }

// ================================ Skill 563 ===============================================

int SkillAnimStep563(int32_t side) {
    return ChargedShotStep(side, SetUp563, Main563, [](int32_t s) { CloseAuraClearing(s, kBlobs); });
}

void SkillAnimDrawFront563(int32_t side) {
    BeginAnimDraw();
    DrawUprightAura(Sheets().mgc5[11]);
    // A blob past its last splash cell is at level 0 and never drawn.
    for (int i = 0; i < kBlobs; ++i) {
        // Testing the level before the cell lookup keeps the index between 4 and 7: a finished
        // splash has ParamF 4, which would ask for cell 8.
        if (LevelOf(SkillAnimAlpha[i]) <= 0) continue;
        DrawSlotSprite(i, kBlendAlpha, Sheets().ekitaiShot[4 + int(SkillAnimParamF[i])], double(SkillAnimScale[i]),
                       0.0, side == 1 ? 1 : 0);
    }
    EndAnimDraw();
}

// ============================ Skills 564 and 565 ==========================================

int SkillAnimStep564(int32_t side) { return FanVolleyStep(side, kPellets564); }
void SkillAnimDrawFront564(int32_t) { DrawAuraAndShots(3 * kPellets564.volleys, Sheets().tyuudama[11]); }

int SkillAnimStep565(int32_t side) { return FanVolleyStep(side, kSmoke565); }
void SkillAnimDrawFront565(int32_t) { DrawAuraAndShots(3 * kSmoke565.volleys, Sheets().kemuridan[0]); }

// The fanned triple volley (step VolleyStep) in fuda.png cell 11.
void SkillAnimDrawFront566(int32_t) { DrawVolleyFront(11, kBlendAlpha); }
