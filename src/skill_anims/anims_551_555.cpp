/*
 * Runs five skill animations, 551 to 555, as phase machines that are stepped call by call and
 * drawn separately. The set-ups fill numbered slots of the shared SkillAnim arrays (position,
 * velocity, scale, level and the Param extras); main and wind-down functions then change those
 * slots, and the draw functions turn them into sprites. SkillAnimPhase picks the function to run
 * and SkillAnimFrame counts calls within a phase. A Param field means something different from
 * slot to slot, so a skill's set-up has to come before its other phases. 553 hands its whole
 * course to the javelin kit.
 */
#include "skill_anims/anims_551_555.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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
#include "skill_anims/kit/javelin.h"
#include "skill_anims/own_images.h"

namespace {

constexpr uint8_t kLaunchSound = 71;
// The picture of a doll turns this colour under the poison of 551.
constexpr int kPoisonTint[3] = {161, 100, 171};

// The screen rotation of a sprite whose picture points up, laid along the
// flight toward the target: a quarter turn, mirrored on side 1.
float FlightTurn(int32_t side) { return float(AnimDirection(side) * PI / 2.0); }

// A direction aimed from `from` at `to`, spread by `spread` steps of
// `step` degrees (the degree taken as a 32-bit float), stored as a float.
float SpreadAim(Vec2 from, Vec2 to, double spread, double step) {
    // A spread of -10 with a step of 4 turns the aim by 40 degrees against the sense of rising
    // angles; a spread of 0 leaves it exactly on the target.
    return float(AngleTo(from, to) + spread * step * double(float(PI / 180.0)));
}

// --- 551 -------------------------------------------------------------------------------
constexpr int kSparks = 64;  // sparks in slots 64-79
constexpr int kSparkCount = 16;
// One index addresses all the arrays, so the parts of 551 must keep to separate slots: the drop 0,
// the splash 2, the columns 3-32, the sparks 64-79 and the orb 100.
constexpr int kOrb = 100;
constexpr int kDrop = 0;
constexpr int kPuddle = kPuddleSlot;
constexpr int kSplash = 2;
constexpr int kFirstColumn = 3;  // columns in slots 3-32, the middle one 18
constexpr int kLastColumn = 32;
constexpr int kMiddleColumn = 18;
// Main551 counts up before it tests, so frames 1-239 do the work and 1-64 of them gather the
// sparks. Of the rest about 16 form the drop, 32 run the splash and 96 the columns, which leaves
// about 31 for the fall. Lengthening one stage takes time from the columns.
constexpr int32_t kMainFrames551 = 240;
constexpr int32_t kGatherFrames = 65;

// Places all parts at once, though most act much later: the drop, the splash, the puddle and the
// columns wait at scale 0 until Drop551 reaches their stage.
void SetUp551(int32_t side) {
    const Battler& actor = AnimActor(side);
    Battler& target = AnimTarget(side);
    const double sT = DollSize(target);
    const Vec2 t = DollCentre(target);
    const Vec2 g{t.x, float(double(t.y) - 32.0 * sT)};
    for (int j = 0; j < kSparkCount; ++j) {
        const int k = kSparks + j;
        SkillAnimGoal[k] = g;
        // Spark j starts on the ring at 2 pi / j; spark 0, which that rule
        // leaves without an angle, starts at angle 0.
        const double a = j == 0 ? 0.0 : 360.0 * PI / (180.0 * j);
        SkillAnimPos[k] =
            Vec2{float(double(g.x) + 64.0 * sT * std::cos(a)), float(double(g.y) + 64.0 * sT * std::sin(a))};
        const double d = AngleTo(SkillAnimPos[k], g);
        // The ring's radius is 64 doll sizes and a step is 2, so a spark needs 32 moves to reach
        // the centre whatever the size of the target.
        SkillAnimVel[k] = Vec2{float(2.0 * sT * std::cos(d)), float(2.0 * sT * std::sin(d))};
        SkillAnimParamB[k] = float(GetRandom(32) + 1);  // start delay
        SkillAnimAlpha[k] = 0.0f;
        SkillAnimScale[k] = 4.0f;
    }
    SkillAnimPos[kOrb] = g;
    SkillAnimScale[kOrb] = SkillAnimParamB[kOrb] = SkillAnimParamC[kOrb] = 0.0f;
    SkillAnimPos[kDrop] = g;
    SkillAnimScale[kDrop] = 0.0f;
    SkillAnimAlpha[kDrop] = 255.0f;
    SkillAnimVel[kDrop] = Vec2{0.0f, 1.0f};
    const Vec2 ground{DollCentre(target).x, float(kGroundLine)};
    SkillAnimPos[kPuddle] = SkillAnimPos[kSplash] = ground;
    SkillAnimScale[kPuddle] = SkillAnimScale[kSplash] = SkillAnimParamB[kSplash] = SkillAnimParamC[kSplash] = 0.0f;
    SkillAnimAlpha[kPuddle] = SkillAnimAlpha[kSplash] = 255.0f;
    // The 30 columns stand 17 apart, from about 247.5 left of the target's centre to 245.5 right
    // of it. The middle one, 18, is at 15 * 17 = 255 from the left end, so about 7.5 right of the
    // centre.
    const float left = float(double(DollCentre(target).x) - 247.4666748046875);
    for (int k = kFirstColumn; k <= kLastColumn; ++k) {
        SkillAnimPos[k] = Vec2{float(double(left) + 17.0 * (k - kFirstColumn)), float(kGroundLine)};
        SkillAnimScale[k] = SkillAnimParamB[k] = SkillAnimParamD[k] = 0.0f;
        // The delay grows by 2 calls per column away from the middle, so the row rises outward:
        // column 18 waits 0, column 3 waits 30 and column 32 waits 28.
        SkillAnimParamC[k] = float(2 * std::abs(k - kMiddleColumn));  // start delay
    }
    // Only the colour is set here; with the level at 0 the tint waits until Drop551 raises it.
    target.tintColour = int32_t(MakeColor(kPoisonTint[0], kPoisonTint[1], kPoisonTint[2]));
    target.tintLevel = 0.0f;
    StartChargeAura(DollCentre(actor));
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void Gather551(int32_t f) {
    for (int k = kSparks; k < kSparks + kSparkCount; ++k) {
        // A spark with delay 5 first moves on frame 6 and makes its 32nd move on frame 37.
        if (!(SkillAnimParamB[k] < float(f))) continue;
        MoveSprite(k);
        RaiseLevel(SkillAnimAlpha[k], 16.0);
        // From the frame after its 32nd move a spark is put back on the centre on each call.
        // Without this it would fly out through the other side, since its velocity is never
        // cleared.
        if (double(SkillAnimParamB[k]) + 32.0 < double(f)) SkillAnimPos[k] = SkillAnimGoal[k];
    }
    float& orb = SkillAnimScale[kOrb];
    // The orb reaches its full scale of 6 after 32 calls; ShrinkOrb551 takes twice that step, so
    // it needs 16 calls to undo it.
    orb += 0.1875;
    if (orb > 6.0f) orb = 6.0f;
}

void ShrinkOrb551() { LowerLevel(SkillAnimScale[kOrb], 0.375); }

void Columns551(float sT, Battler& target) {
    // Drop551 leaves the counter at exactly 8 when the splash ends. Moving it to 9 makes the sound
    // play once, and 9 still counts as "splash over" both in Drop551 and in the drawing.
    if (SkillAnimParamC[kSplash] == 8.0f) {
        PlaySoundEffect(98);
        SkillAnimParamC[kSplash] = 9.0f;
    }
    LowerLevel(SkillAnimScale[kPuddle], double(sT) / 64.0);
    for (int k = kFirstColumn; k <= kLastColumn; ++k) {
        // ParamB counts calls of this function and rises after the test, so the middle column,
        // with delay 0, starts on the second call and column 3 on the 32nd.
        if (SkillAnimParamC[k] < SkillAnimParamB[k]) {
            float& scale = SkillAnimScale[k];
            if (SkillAnimParamD[k] == 0.0f) {
                scale += 1.0 / 32.0;
                // Scale 1 is reached on a column's 32nd call but passed only on the 33rd, which
                // clamps it and sets ParamD to turn the rise into a fall. Each column puts the
                // target in the hit pose again at its own peak.
                if (scale > 1.0f) {
                    scale = 1.0f;
                    SkillAnimParamD[k] = 1.0f;
                    SetDollPose(target, PoseHit);
                }
            } else {
                LowerLevel(scale, 1.0 / 32.0);
            }
        }
        SkillAnimParamB[k] += 1.0;
    }
}

// The drop forms under the orb, falls to the ground, splashes and spreads a
// puddle while the target turns purple; then the columns rise.
void Drop551(float sT, Battler& target) {
    const double floor = kGroundLine - 14.0 * double(sT);
    // The stage is chosen from the state of the slots, not from a frame number: the drop still
    // growing, then above the floor, then the splash counter below 8, then the columns. The order
    // of the tests matters, because a drop that has not finished growing is also above the floor.
    if (sT > SkillAnimScale[kDrop] && SkillAnimAlpha[kDrop] > 0.0f) {
        ShrinkOrb551();
        for (int k = kSparks; k < kSparks + kSparkCount; ++k) SkillAnimAlpha[k] = 0.0f;
        float& drop = SkillAnimScale[kDrop];
        drop = float(double(drop) + double(sT) * 0.0625);
        if (drop > sT) drop = sT;
    } else if (double(SkillAnimPos[kDrop].y) < floor) {
        ShrinkOrb551();
        MoveSprite(kDrop);
        SkillAnimVel[kDrop].y += 1.0;
        if (double(SkillAnimPos[kDrop].y) > floor) SkillAnimPos[kDrop].y = float(floor);
    } else if (SkillAnimParamC[kSplash] < 8.0f) {
        // Clearing the level is what keeps the first branch shut from now on. The scale goes to 0
        // as well, which on its own would look like a drop that has yet to grow.
        SkillAnimScale[kDrop] = SkillAnimAlpha[kDrop] = 0.0f;
        float& puddle = SkillAnimScale[kPuddle];
        puddle = float(double(puddle) + double(sT) / 16.0);
        if (puddle > sT) puddle = sT;
        // The tint gains 8 a call up to 128, so it is full after 16 calls, halfway through the
        // splash.
        target.tintLevel = RaisedLevel(target.tintLevel, 8.0, 128.0);
        SkillAnimScale[kSplash] = sT;
        if (SkillAnimParamB[kSplash] == 0.0f) PlaySoundEffect(96);
        SkillAnimParamB[kSplash] += 1.0;
        // Four calls make one splash cell: ParamB 4 gives 1.0, ParamB 31 gives 7.75, and ParamB 32
        // gives 8.0, which ends this stage. Quarters are exact in a float, so the later test for 8
        // can be an exact one.
        SkillAnimParamC[kSplash] = float(double(SkillAnimParamB[kSplash]) * 0.25);
    } else {
        Columns551(sT, target);
    }
}

// One call of the wind-down: the puddle, the target's tint and the aura go.
void WindDown551(int32_t side) {
    Battler& actor = AnimActor(side);
    Battler& target = AnimTarget(side);
    const double sA = DollSize(actor), sT = DollSize(target);
    actor.spriteX = float(double(actor.spriteX) + sA);
    if (actor.spriteX > 0.0f) actor.spriteX = 0.0f;
    LowerLevel(SkillAnimScale[kAuraSlot], 4.0 * sA);
    TurnChargeAura();
    target.tintLevel = LoweredLevel(target.tintLevel, 8.0);
    LowerLevel(SkillAnimScale[kPuddle], sT / 16.0);
    // The phase ends only when all three values are exactly 0, so the lowering steps have to land
    // on 0 and not merely near it. The actor's slide back to spriteX 0 is not waited for.
    if (SkillAnimScale[kPuddle] == 0.0f && target.tintLevel == 0.0f && SkillAnimScale[kAuraSlot] == 0.0f) {
        actor.tintLevel = 0.0f;
        SkillAnimPhase = kDonePhase;
    }
}

void Main551(int32_t side) {
    const int32_t f = ++SkillAnimFrame;
    if (f >= kMainFrames551) {
        SkillAnimPhase = 3;
        // The first wind-down step is made in this same call, so no call passes without movement.
        // The count starts at 1 to include it.
        SkillAnimFrame = 1;
        SetDollPose(AnimActor(side), PoseNormal);
        WindDown551(side);
        return;
    }
    TurnChargeAura();
    if (f == 1) PlaySoundEffect(93);
    PulseFactor(SkillAnimParamB[kOrb], SkillAnimParamC[kOrb]);
    if (f < kGatherFrames) {
        Gather551(f);
        return;
    }
    Battler& target = AnimTarget(side);
    Drop551(DollSize(target), target);
}

// --- 552 -------------------------------------------------------------------------------
constexpr int kBall = 100;
constexpr int kBubbles = 16;
constexpr int32_t kMainFrames = 180;

void SetUp552(int32_t side) {
    const Battler& target = AnimTarget(side);
    const Vec2 p = UprightAuraPlace(side), t = DollCentre(target);
    SkillAnimPos[kBall] = p;
    // With 1 added to the fall speed after each move, 32 moves add up to 496, while the lift of 16
    // takes off 512. Without a bounce the ball is then level with the target's centre sideways and
    // 16 above it.
    SkillAnimVel[kBall] = Vec2{float((double(t.x) - double(p.x)) * 0.03125),
                               float((double(t.y) - double(p.y)) * 0.03125 - 16.0)};
    SkillAnimScale[kBall] = 4.0f;
    SkillAnimAlpha[kBall] = 0.0f;
    SkillAnimParamB[kBall] = 1.0f;  // launch frame
    SkillAnimParamC[kBall] = SkillAnimParamF[kBall] = 0.0f;
    SetUpSwellingBubbles(target, kBubbles, 8.0f);
    StartChargeAura(p);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void Main552(int32_t side) {
    const int32_t f = ++SkillAnimFrame;
    if (f >= kMainFrames) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    TurnChargeAura();
    Battler& target = AnimTarget(side);
    // The ball's launch and the bubbles' starts share one request a call.
    OncePerCallSound launchOrStart, hit;
    // The launch frame is 1 and the count is already 1 on the first call, so the ball appears and
    // moves at once.
    if (SkillAnimParamB[kBall] <= float(f)) {
        if (SkillAnimParamB[kBall] == float(f)) {
            SkillAnimAlpha[kBall] = 255.0f;
            launchOrStart.Play(102);
        }
        MoveSprite(kBall);
        SkillAnimVel[kBall].y += 1.0;
    }
    GroundBounce(kBall);
    // ParamC lets the ball strike once. It goes on moving afterwards, but with level 0, and would
    // otherwise repeat the hit sound and pose.
    if (HitTestDollImage(target, SkillAnimPos[kBall].x, SkillAnimPos[kBall].y, 0.0) && SkillAnimParamC[kBall] == 0.0f) {
        SkillAnimAlpha[kBall] = 0.0f;
        SkillAnimParamC[kBall] = 1.0f;
        hit.Play(SoundHit);
        SkillAnimParamF[kBall] = 1.0f;
        SetDollPose(target, PoseHit);
    }
    // The bubbles depend on the strike: if the ball misses, this returns on every call and the
    // phase simply runs out at frame 180. ParamF is the bubbles' own clock, starting at 1 in the
    // call of the strike.
    if (SkillAnimParamC[kBall] != 1.0f) return;
    SwellBubbles(target, kBubbles, SkillAnimParamF[kBall], 31.875, launchOrStart, &hit);
    SkillAnimParamF[kBall] += 1.0;
}

void WindDown552(int32_t side) {
    // A ball that missed keeps its level of 255 through the main phase, so it is cleared here once
    // the closing is reported finished.
    if (CloseAuraClearing(side, kBubbles)) SkillAnimAlpha[kBall] = 0.0f;
}

// --- 554 -------------------------------------------------------------------------------
constexpr int kPellets = 32;
// 554 uses the aura's slot for this ball and does not call StartChargeAura, so the two do not
// compete for it.
constexpr int kSpinBall = kAuraSlot;  // the ball spinning in front of the actor

// pi x 0.1, both taken as 32-bit floats: the spinning ball's turn a frame.
double SpinTurn() { return double(float(PI)) * double(0.1f); }

void SetUp554(int32_t side) {
    const Battler& target = AnimTarget(side);
    const double sT = DollSize(target);
    const Vec2 p = UprightAuraPlace(side);
    for (int i = 0; i < kPellets; ++i) {
        SkillAnimPos[i] = p;
        // The fan is narrow and widens with the target's size: a random value of 0 at size 1 gives
        // -10 * 0.25 = -2.5 degrees.
        const float d = SpreadAim(p, DollCentre(target), sT * double(GetRandom(20) - 10), 0.25);
        PolarToVector(SkillAnimVel[i], d, 46.0f);
        SkillAnimAngle[i] = FlightTurn(side);
        SkillAnimScale[i] = float(GetRandom(10) + 1);
        SkillAnimAlpha[i] = 0.0f;
        // Pellets are due at frames 0, 5, 10 and so on up to 155, unless a strike in Volley554
        // brings one forward.
        SkillAnimParamB[i] = float(5 * i);                     // launch frame
        SkillAnimParamD[i] = GetRandom(1) == 0 ? 12.0f : 4.0f;  // cell + 1
        SkillAnimParamC[i] = 0.0f;                             // struck
    }
    SkillAnimScale[kSpinBall] = 0.0f;
    SkillAnimAngle[kSpinBall] = 0.0f;
    SkillAnimPos[kSpinBall] = p;
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
    SkillAnimAlpha[kScreenTintSlot] = 0.0f;
}

void Charge554(int32_t side) {
    if (SkillAnimFrame++ == 0) SetDollPose(AnimActor(side), PoseActing);
    SkillAnimAngle[kSpinBall] += SpinTurn();
    SkillAnimScale[kSpinBall] = RaisedLevel(SkillAnimScale[kSpinBall], 0.25, 4.0);
    // Sixteen steps of 6.375 make 102, and sixteen of 0.25 make 4, so the tint and the ball are
    // both full on the call that ends this phase.
    SkillAnimAlpha[kScreenTintSlot] = RaisedLevel(SkillAnimAlpha[kScreenTintSlot], 6.375, 102.0);
    if (SkillAnimFrame >= 16) AdvanceAnimPhase();
}

void Volley554(int32_t side) {
    // The count is read before it is raised, and pellet 0 is shown only when it equals 0, so this
    // phase must be entered with the frame at 0.
    const int32_t f = SkillAnimFrame;
    if (f >= kMainFrames) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    SkillAnimAngle[kSpinBall] += SpinTurn();
    Battler& target = AnimTarget(side);
    OncePerCallSound launch, hit;
    bool allFaded = true;
    for (int i = 0; i < kPellets; ++i) {
        if (f >= int32_t(SkillAnimParamB[i])) {
            if (f == int32_t(SkillAnimParamB[i])) {
                SkillAnimAlpha[i] = 255.0f;
                launch.Play(kLaunchSound);
            }
            // A pellet moves already in the call of its launch and stops for good where it
            // strikes.
            if (SkillAnimParamC[i] == 0.0f) MoveSprite(i);
        }
        if (HitTestDollImage(target, SkillAnimPos[i].x, SkillAnimPos[i].y, 0.0) && SkillAnimParamC[i] == 0.0f) {
            SkillAnimParamC[i] = 1.0f;
            hit.Play(SoundHit);
            SetDollPose(target, PoseHit);
            // A strike hurries the next pellet to frame 1: one still waiting
            // leaves then or, past frame 1, in this same call, shown and
            // sounded like any launch.
            if (i + 1 < kPellets && float(f) < SkillAnimParamB[i + 1])
                SkillAnimParamB[i + 1] = float(std::max(f, int32_t(1)));
        }
        if (SkillAnimParamC[i] == 1.0f) LowerLevel(SkillAnimAlpha[i], 16.0);
        if (SkillAnimAlpha[i] != 0.0f) allFaded = false;
    }
    // Any value from 180 up ends the phase on the next call, and 255 is such a value. A pellet
    // that misses is never faded, so one miss makes the phase last its full length.
    SkillAnimFrame = allFaded ? 255 : f + 1;
}

void WindDown554(int32_t side) {
    SkillAnimAngle[kSpinBall] += SpinTurn();
    // This mirrors the charge: from 102 and 4 the tint and the ball both reach 0 after 16 calls,
    // and the branch below then pins them there.
    SkillAnimAlpha[kScreenTintSlot] -= 6.375;
    SkillAnimScale[kSpinBall] -= 0.25;
    if (SkillAnimScale[kSpinBall] <= 0.0f) {
        SkillAnimAlpha[kScreenTintSlot] = 0.0f;
        SkillAnimScale[kSpinBall] = 0.0f;
        // Pellets that missed still have level 255 and would go on being drawn without this.
        for (int i = 0; i < kPellets; ++i) SkillAnimAlpha[i] = 0.0f;
        SkillAnimPhase = kDonePhase;
    }
    SetDollPose(AnimActor(side), PoseNormal);
}

// --- 555 -------------------------------------------------------------------------------
constexpr int kDrops = 16;
constexpr int kBurstOrb = 100;

void SetUp555(int32_t side) {
    const Battler& target = AnimTarget(side);
    const double sT = DollSize(target);
    const Vec2 c = DollCentre(target);
    // The orb hangs 64 doll sizes above the target's centre, so the aim from it to the target is
    // straight down and the drops spread evenly to both sides of that.
    const Vec2 q{c.x, float(double(c.y) - 64.0 * sT)};
    SkillAnimPos[kBurstOrb] = q;
    SkillAnimScale[kBurstOrb] = 0.0f;
    SkillAnimAlpha[kBurstOrb] = 255.0f;
    for (int i = 0; i < kDrops; ++i) {
        SkillAnimPos[i] = q;
        // The steps are 4 degrees here, so a random value of 0 sends a drop 40 degrees off the
        // vertical, and 10 sends it straight down.
        const float d = SpreadAim(q, DollCentre(target), double(GetRandom(20) - 10), 4.0);
        PolarToVector(SkillAnimVel[i], d, float(GetRandom(18) + 6));
        SkillAnimAngle[i] = FlightTurn(side);
        SkillAnimScale[i] = float(GetRandom(4) + 1);
        SkillAnimAlpha[i] = SkillAnimParamC[i] = SkillAnimParamD[i] = 0.0f;  // struck, landed
    }
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void Swell555(int32_t side) {
    if (SkillAnimFrame++ == 0) {
        PlaySoundEffect(93);
        SetDollPose(AnimActor(side), PoseActing);
    }
    SkillAnimScale[kBurstOrb] += 0.25;
    // The orb has grown by 32 * 0.25 = 8 when it bursts. The frame must go back to 0, because
    // Rain555 shows the drops only on frame 0.
    if (SkillAnimFrame >= 32) {
        SkillAnimPhase = 2;
        SkillAnimAlpha[kBurstOrb] = 0.0f;
        SkillAnimFrame = 0;
        SkillAnimScale[kBurstOrb] = 8.0f;
    }
}

void Rain555(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f >= kMainFrames) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    Battler& target = AnimTarget(side);
    OncePerCallSound launch, hit;
    bool allFaded = true;
    for (int i = 0; i < kDrops; ++i) {
        if (f == 0) {
            SkillAnimAlpha[i] = 255.0f;
            launch.Play(kLaunchSound);
        }
        // Only landing (ParamD) stops a drop. A strike (ParamC) just keeps it from sounding and
        // posing the target a second time.
        if (SkillAnimParamD[i] == 0.0f) MoveSprite(i);
        // A drop that strikes falls on to the ground and fades there.
        if (HitTestDollImage(target, SkillAnimPos[i].x, SkillAnimPos[i].y, 0.0) && SkillAnimParamC[i] == 0.0f) {
            SkillAnimParamC[i] = 1.0f;
            hit.Play(SoundHit);
            SetDollPose(target, PoseHit);
        }
        if (double(SkillAnimPos[i].y) >= kGroundLine && SkillAnimParamD[i] == 0.0f) SkillAnimParamD[i] = 1.0f;
        if (SkillAnimParamD[i] == 1.0f) LowerLevel(SkillAnimAlpha[i], 16.0);
        if (SkillAnimAlpha[i] != 0.0f) allFaded = false;
    }
    // Drops that miss the target land and fade too, so the phase can end early without a single
    // strike.
    SkillAnimFrame = allFaded ? 255 : f + 1;
}

}  // namespace

// --- 551 -------------------------------------------------------------------------------

int SkillAnimStep551(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SetUp551(side);
        [[fallthrough]];
    case 1:
        // The aura is set to exactly 48 doll sizes when the charge reports true; WindDown551 takes
        // off 4 a call, so it is gone after 12.
        if (ChargeAuraFrame(side, DollSize(AnimActor(side)), 4.0, 48.0))
            SkillAnimScale[kAuraSlot] = float(48.0 * double(DollSize(AnimActor(side))));
        return 1;
    case 2:
        Main551(side);
        return 1;
    case 3:
        ++SkillAnimFrame;
        WindDown551(side);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillAnimDrawBack551(int32_t) { DrawAuraAndPuddle(AuraForm::Full); }

void SkillAnimDrawFront551(int32_t) {
    const SkillEffectSheetsRecord& s = Sheets();
    SetSampleFilter(1);
    // The sparks go out with their levels; level 0 draws nothing visible.
    for (int k = kSparks; k < kSparks + kSparkCount; ++k) {
        SetBlendMode(kBlendAdd, LevelOf(SkillAnimAlpha[k]));
        DrawImageRotatedF(SkillAnimPos[k].x, SkillAnimPos[k].y, double(SkillAnimScale[k]), 0.0, s.tyuudama[11], 1);
    }
    // The drop and the splash keep their hard pixel edges.
    SetSampleFilter(0);
    SetBlendMode(kBlendAlpha, 255);
    if (SkillAnimScale[kDrop] > 0.0f && SkillAnimAlpha[kDrop] > 0.0f)
        DrawImageRotated2F(SkillAnimPos[kDrop].x, SkillAnimPos[kDrop].y, 33.0f, 18.0f, double(SkillAnimScale[kDrop]),
                           0.0, s.doku[0], 1);
    // The limit of 8 also guards the index: values from 0 up to just under 8 pick doku cells 1 to
    // 8, cell 0 being the drop.
    if (SkillAnimScale[kSplash] > 0.0f && SkillAnimAlpha[kSplash] > 0.0f && SkillAnimParamC[kSplash] < 8.0f)
        DrawImageRotated2F(SkillAnimPos[kSplash].x, SkillAnimPos[kSplash].y, 32.0f, 39.0f,
                           double(SkillAnimScale[kSplash]), 0.0, s.doku[1 + int(SkillAnimParamC[kSplash])], 1);
    SetSampleFilter(1);
    SetBlendMode(kBlendAdd, 255);
    if (SkillAnimScale[kOrb] > 0.0f)
        DrawImageRotatedF(SkillAnimPos[kOrb].x, SkillAnimPos[kOrb].y,
                          double(SkillAnimScale[kOrb]) * double(SkillAnimParamB[kOrb]), 0.0, s.oodama[11], 1);
    for (int k = kFirstColumn; k <= kLastColumn; ++k) {
        const double scale = SkillAnimScale[k];
        if (!(scale > 0.0)) continue;
        SetBlendMode(kBlendAdd, 255);
        // The picture is anchored at its left edge and turned a quarter turn to stand upright, so
        // the column's foot stays on the ground line. Only the length follows the scale; the
        // thickness stays at 3.
        DrawImageRotated3F(SkillAnimPos[k].x, SkillAnimPos[k].y, 0.0f, 5.0f, 3.0 * scale, 3.0, -PI / 2.0,
                           s.laser[11], 1);
        // The glow at the foot keeps its size and changes in brightness instead: a scale of 0.5
        // gives level 127.
        SetBlendMode(kBlendAdd, int(scale * 255.0));
        DrawImageRotatedF(SkillAnimPos[k].x, float(double(SkillAnimPos[k].y) - 16.0), 4.0, 0.0, s.oodama[11], 1);
    }
    EndAnimDraw();
}

// --- 552 -------------------------------------------------------------------------------

int SkillAnimStep552(int32_t side) {
    return ChargedShotStep(side, SetUp552, Main552, WindDown552);
}

void SkillAnimDrawFront552(int32_t) {
    BeginAnimDraw();
    DrawUprightAura(Sheets().mgc5[11]);
    DrawSlotSprite(kBall, kBlendAlpha, DokudamaImage, double(SkillAnimScale[kBall]), 0.0);
    DrawSpriteLayer(0, kBubbles - 1, kBlendAdd, Sheets().oodama[11], false);
    EndAnimDraw();
}

// --- 554 -------------------------------------------------------------------------------

int SkillAnimStep554(int32_t side) { return ThreePhaseStep(side, SetUp554, Charge554, Volley554, WindDown554); }

void SkillAnimDrawBack554(int32_t) {
    BeginAnimDraw();
    DrawTintLayer(255, 0, 255, kBlendAlpha);
    EndAnimDraw();
}

void SkillAnimDrawFront554(int32_t) {
    BeginAnimDraw();
    SetBlendMode(kBlendAlpha, 255);
    DrawImageRotatedF(SkillAnimPos[kSpinBall].x, SkillAnimPos[kSpinBall].y, double(SkillAnimScale[kSpinBall]),
                      double(SkillAnimAngle[kSpinBall]), DokudamaImage, 1);
    // Each pellet shows its own cell: cell number + 1 in ParamD.
    for (int i = 0; i < kPellets; ++i) {
        // This leaves out pellets still waiting for their launch as well as those that have faded
        // after a strike.
        if (LevelOf(SkillAnimAlpha[i]) <= 0) continue;
        // ParamD 12 picks cell 11 and 4 picks cell 3. A value of 0 would index before the start of
        // the array, so SetUp554 has to fill it for every pellet.
        DrawSlotSprite(i, kBlendAdd, Sheets().tyuudama[int(SkillAnimParamD[i]) - 1], double(SkillAnimScale[i]),
                       double(SkillAnimAngle[i]));
    }
    EndAnimDraw();
}

// --- 555 -------------------------------------------------------------------------------

int SkillAnimStep555(int32_t side) {
    // 555 has no aura or screen tint to take back, so its wind-down is a single call that ends the
    // skill and restores the actor's pose.
    return ThreePhaseStep(
        side,
        SetUp555,
        Swell555,
        Rain555,
        [](int32_t s) {
            SkillAnimPhase = kDonePhase;
            SetDollPose(AnimActor(s), PoseNormal);
        });
}

void SkillAnimDrawFront555(int32_t) {
    BeginAnimDraw();
    DrawSlotSprite(kBurstOrb, kBlendAdd, Sheets().oodama[11], double(SkillAnimScale[kBurstOrb]), 0.0);
    DrawSpriteLayer(0, kDrops - 1, kBlendAdd, Sheets().tyuudama[11]);
    EndAnimDraw();
}

// --- 553: the javelin course (kit/javelin.h) ------------------------------------------
int SkillAnimStep553(int32_t side) { return JavelinStep(side, 45); }
// Unlike the other front draws here, this one uses the side, which it passes on to the kit
// together with the pictures for this skill.
void SkillAnimDrawFront553(int32_t side) {
    DrawJavelinFront(side, SkillEffectSheets.mgc6[11], DokuyaImages, SkillEffectSheets.yadan[11]);
}
