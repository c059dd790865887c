/*
 * Runs and draws the animations of skills 601 to 607, each a run of phases kept in SkillAnimPhase
 * with SkillAnimFrame as the counter. Skills 601, 602, 604 and 607 switch on the phase themselves,
 * while 603, 605 and 606 hand their parts to a shared course. The sprites live in slot arrays for
 * position, velocity, scale, level and parameters, which the draw functions turn into pictures.
 * The parameter arrays mean something different in each skill, so a skill's set-up has to fill its
 * slots before any later phase or draw uses them.
 */
#include "skill_anims/anims_601_607.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/javelin.h"
#include "skill_anims/own_images.h"

namespace {

// A beam picture lies flat in its sheet; this angle stands it upright.
const float kQuarterTurn = float(PI / 2.0);

// --- 601 -------------------------------------------------------------------------------
// Slots 0-17 rise (ParamB start frame); slot 100 is the large sprite at the
// target's feet (ParamB its frame timer, ParamC its cell).
constexpr int kRisers = 18;
// Well clear of risers 0-17, which run at the same time.
constexpr int kFeet = 100;

void SetUp601(int32_t side) {
    const double tx = DollCentre(AnimTarget(side)).x;
    for (int c = 0; c < 6; ++c)
        for (int row = 0; row < 3; ++row) {
            const int slot = c + 6 * row;
            // A new riser starts every 4 frames, going through the three rows before the next
            // column: slots 0, 6, 12, then 1, 7, 13. Slot 13 is column 1, row 2, so it starts at
            // 12 + 8 = 20.
            SkillAnimParamB[slot] = float(12 * c + 4 * row);
            // Row 0 is drawn with the laser picture and needs the turn; the other two rows use
            // pictures shown as they are.
            SkillAnimAngle[slot] = row == 0 ? kQuarterTurn : 0.0f;
            // A random value r gives an offset of 6 * r - 96 pixels, so 0 lands 96 left of the
            // target and 16 right on it.
            SkillAnimPos[slot] = Vec2{float(tx + double((GetRandom(32) * 3 - 48) * 2)), float(kGroundLine)};
            SkillAnimVel[slot] = Vec2{0.0f, -8.0f};
            SkillAnimScale[slot] = 2.0f;
            SkillAnimAlpha[slot] = 0.0f;
        }
    SkillAnimPos[kFeet] = Vec2{float(tx), 474.0f};
    SkillAnimScale[kFeet] = 4.0f;
    SkillAnimParamB[kFeet] = SkillAnimParamC[kFeet] = SkillAnimAlpha[kFeet] = 0.0f;
    SkillAnimAlpha[kScreenTintSlot] = 0.0f;
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// The last riser starts at frame 68 and has faded by frame 107, so the end at 120 cuts none of
// them short. The phase moves on by itself; the step function only calls it.
void Rise601(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f >= 120) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    CycleCells(SkillAnimParamB[kFeet], SkillAnimParamC[kFeet], 0, 3);
    // Sixteen calls of 15.9375 make 255, so the sprite at the feet is at full level by frame 15.
    RaiseLevel(SkillAnimAlpha[kFeet], 15.9375);
    // One object for the whole call, shared by the risers.
    OncePerCallSound rise;
    for (int i = 0; i < kRisers; ++i) {
        const int32_t start = int32_t(SkillAnimParamB[i]);
        if (f < start) continue;
        if (f == start) {
            SkillAnimAlpha[i] = 255.0f;
            SetDollPose(AnimTarget(side), PoseHit);
            rise.Play(71);
        }
        // Runs on the start frame too, so a riser has already moved 8 pixels when it is first
        // drawn.
        SkillAnimPos[i].y += SkillAnimVel[i].y;
        // The fade starts 30 frames after the riser does and takes ten steps of 25.5, so a riser
        // travels 320 pixels in all before it is gone.
        if (f >= int32_t(double(SkillAnimParamB[i]) + 30.0)) LowerLevel(SkillAnimAlpha[i], 25.5);
    }
    SkillAnimFrame = f + 1;
}

void Close601(int32_t side) {
    // Counts 0-16 give 17 fading calls. Both levels need 16, the tint 64 / 4 and the feet 255 /
    // 15.9375, so they are at 0 before the actor's pose is restored.
    if (SkillAnimFrame > 16) {
        SkillAnimPhase = kDonePhase;
        SetDollPose(AnimActor(side), PoseNormal);
        return;
    }
    LowerLevel(SkillAnimAlpha[kScreenTintSlot], 4.0);
    CycleCells(SkillAnimParamB[kFeet], SkillAnimParamC[kFeet], 0, 3);
    LowerLevel(SkillAnimAlpha[kFeet], 15.9375);
    ++SkillAnimFrame;
}

// --- 602 -------------------------------------------------------------------------------
// Beams 0-7 (ParamB width, ParamC state 0 growing / 1 full / 2 sinking,
// ParamD start frame); ParamB[100] the actor's opacity step, ParamC[100] its
// turns.
constexpr int kStrikes = 8;
constexpr int kOpacity = 100;

void SetUp602(int32_t side) {
    // The actor vanishes here and comes back in Return602, which relies on this exact 0 as its
    // starting point.
    AnimActor(side).spriteAlpha = 0.0f;
    // 255 / 16, exact in binary, so adding it 16 times lands on 255 with no remainder.
    SkillAnimParamB[kOpacity] = 15.9375f;
    SkillAnimParamC[kOpacity] = 0.0f;
    const double tx = DollCentre(AnimTarget(side)).x;
    for (int i = 0; i < kStrikes; ++i) {
        // A random value r gives an offset of 6 * r - 144 pixels, with 24 right on the target; the
        // start lies 32 pixels above the screen.
        SkillAnimPos[i] = Vec2{float(tx + double((GetRandom(48) * 3 - 72) * 2)), -32.0f};
        // A random value of 11 gives (11 + 10) / 42 = 0.5 and 32 gives 1. The 10 keeps a beam from
        // getting no width at all.
        SkillAnimParamB[i] = float(double(GetRandom(32) + 10) / 42.0);
        SkillAnimParamC[i] = 0.0f;
        SkillAnimParamD[i] = float(4 * i);
        SkillAnimAngle[i] = -kQuarterTurn;
        SkillAnimScale[i] = 0.0f;
        SkillAnimAlpha[i] = 255.0f;
        // The ground point straight below the beam's start, to which Strike602 moves it once it
        // has grown.
        SkillAnimGoal[i] = Vec2{SkillAnimPos[i].x, float(kGroundLine)};
    }
    SkillAnimAlpha[kScreenTintSlot] = 0.0f;
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// Beam i starts at frame 4 * i, grows by 0.4 a call to scale 4 in about ten calls, then shrinks at
// the same rate. The last one starts at 28 and is done near frame 50, inside the 60 frames the
// step allows.
void Strike602(int32_t side) {
    const int32_t f = SkillAnimFrame;
    OncePerCallSound strike;
    for (int i = 0; i < kStrikes; ++i) {
        if (SkillAnimParamD[i] > float(f)) continue;
        if (SkillAnimParamD[i] == float(f)) strike.Play(82);
        float& scale = SkillAnimScale[i];
        if (SkillAnimParamC[i] == 0.0f) {
            scale += 0.4;
            if (scale > 4.0f) {
                // The hit comes when a beam reaches full scale, not when it starts, and once for
                // each beam, because state 0 is never entered again.
                SetDollPose(AnimTarget(side), PoseHit);
                scale = 4.0f;
                SkillAnimParamC[i] = 1.0f;
            }
        } else {
            SkillAnimParamC[i] = 2.0f;
            // The position jumps from the top of the screen to the ground on the first shrinking
            // call, so the beam grows from above and dwindles at the ground.
            SkillAnimPos[i] = SkillAnimGoal[i];
            scale -= 0.4;
            // State 1 serves for a beam at full scale and for one that is finished. A finished
            // beam comes through here again in each later call and ends at scale 0 and state 1
            // again, so nothing changes.
            if (scale < 0.0f) {
                scale = 0.0f;
                SkillAnimParamC[i] = 1.0f;
            }
        }
    }
    SkillAnimFrame = f + 1;
}

// In, out and in again: the step turns at 255 and at 0.
void Return602(int32_t side) {
    Battler& actor = AnimActor(side);
    // The frame counter is not raised here, so it stays at 60 and the step keeps calling this
    // function until the turns are done.
    actor.spriteAlpha = float(double(actor.spriteAlpha) + double(SkillAnimParamB[kOpacity]));
    // The level lands exactly on 255 and on 0, and the next step leads away from the limit, so
    // each end turns it once. The set-up's 0 is no turn, as the first step is added before the
    // test.
    if (actor.spriteAlpha >= 255.0f || actor.spriteAlpha <= 0.0f) {
        SkillAnimParamB[kOpacity] = -SkillAnimParamB[kOpacity];
        SkillAnimParamC[kOpacity] += 1.0;
    }
    // The third turn comes after 3 * 16 = 48 calls and at 255, so the actor is left fully visible.
    if (SkillAnimParamC[kOpacity] > 2.0f) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
    }
}

// --- 604 -------------------------------------------------------------------------------
constexpr int kCrossBeams = 12;

void SetLevels604(float level) {
    for (int i = 0; i < kCrossBeams; ++i) SkillAnimAlpha[i] = level;
}

// Makes six pairs: beam k = 0 starts 360 above the target's centre and drops, beam k = 1 starts
// 360 below it, 16 pixels further on, and rises. The offsets run from -80 to 96 pixels, mirrored
// with the side.
void SetUp604(int32_t side) {
    const Vec2 t = DollCentre(AnimTarget(side));
    const double sign = AnimDirection(side);
    for (int c = 0; c < 6; ++c)
        for (int k = 0; k < 2; ++k) {
            const int slot = 2 * c + k;
            SkillAnimPos[slot] = Vec2{float(double(t.x) + sign * double(32 * c - 80 + 16 * k)),
                                      float(double(t.y) - 360.0 + 720.0 * k)};
            // At 64 pixels a frame the 15 moves cover 960, from 360 on one side of the target to
            // 600 on the other.
            SkillAnimVel[slot] = Vec2{0.0f, k == 0 ? 64.0f : -64.0f};
            SkillAnimScale[slot] = 2.0f;
            SkillAnimAngle[slot] = kQuarterTurn;
            SkillAnimAlpha[slot] = 0.0f;
        }
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// --- 605 -------------------------------------------------------------------------------
// Flames 0-5: ParamB start frame, ParamC bounced off the target, ParamD off
// the ground, ParamF and ParamE cell timer and cell.
constexpr int kFlames = 6;

void SetUp605(int32_t side) {
    const Battler& target = AnimTarget(side);
    const double tx = DollCentre(target).x, size = DollSize(target);
    for (int i = 0; i < kFlames; ++i) {
        // The spread grows with the target's doll size; a random value of 15 puts the flame on its
        // centre line.
        SkillAnimPos[i] = Vec2{float(tx + size * double(GetRandom(30) - 15)), -128.0f};
        SkillAnimVel[i] = Vec2{0.0f, 0.0f};
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimScale[i] = 4.0f;
        // The start is put one frame later than the random value, so that flames come down
        // unevenly.
        SkillAnimParamB[i] = float(GetRandom(16) + 1.0);
        SkillAnimParamC[i] = SkillAnimParamD[i] = SkillAnimParamE[i] = SkillAnimParamF[i] = 0.0f;
    }
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void Fall605(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f >= 120) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    Battler& target = AnimTarget(side);
    const double tx = DollCentre(target).x;
    OncePerCallSound fall, hit;
    for (int i = 0; i < kFlames; ++i) {
        if (SkillAnimParamB[i] > float(f)) continue;
        // The start frame must be met exactly, as this is the one place where the flame gets its
        // level. The value is a whole number, so the conversion loses nothing.
        if (f == int32_t(SkillAnimParamB[i])) {
            SkillAnimAlpha[i] = 255.0f;
            fall.Play(113);
        }
        // Speed rises before the move here, the reverse of Lob606, so a flame drops 1, 2, 3 pixels
        // and so on: 136 after 16 frames.
        SkillAnimVel[i].y += 1.0;
        MoveSprite(i);
        if (HitsTarget(side, i) && SkillAnimParamC[i] == 0.0f) {
            SkillAnimVel[i].y = -12.0f;
            // Pushes the flame away from the target's centre line: one 30 pixels to the right has
            // tx - x = -30 and gains 3 a frame to the right.
            SkillAnimVel[i].x = float(double(SkillAnimVel[i].x) - 0.1 * (tx - double(SkillAnimPos[i].x)));
            SkillAnimParamC[i] = 1.0f;
            hit.Play(SoundHit);
            SetDollPose(target, PoseHit);
        }
        // The flag allows one bounce off the ground; the next time the flame falls past the line
        // and out of the picture.
        if (double(SkillAnimPos[i].y) > kGroundLine && SkillAnimParamD[i] == 0.0f) {
            SkillAnimVel[i].y = -12.0f;
            SkillAnimParamD[i] = 1.0f;
        }
        CycleCells(SkillAnimParamF[i], SkillAnimParamE[i], 0, 3);
    }
    SkillAnimFrame = f + 1;
}

// --- 606 -------------------------------------------------------------------------------
// Slot 0 the orb (ParamB start frame, ParamC hit); slot 100 the cloud
// (ParamB frame timer, ParamC cell counter).
constexpr int kOrb = 0;
constexpr int kCloud = 100;

void SetUp606(int32_t side) {
    const Battler& actor = AnimActor(side);
    const Vec2 a = DollCentre(actor), t = DollCentre(AnimTarget(side));
    // The orb starts in front of the actor on the target's side, 32 pixels for each unit of the
    // actor's size.
    const double reach = 32.0 * double(DollSize(actor)) * AnimDirection(side);
    SkillAnimPos[kOrb] = Vec2{float(double(a.x) + reach), a.y};
    // Aims the lob to take 32 moves. Lob606 moves first and adds 1 to the speed afterwards, so
    // gravity adds 0 + 1 + ... + 31 = 496 against the 32 * 16 = 512 of lift, and the orb passes 16
    // pixels above the target's centre.
    SkillAnimVel[kOrb] = Vec2{float((double(t.x) - double(SkillAnimPos[kOrb].x)) / 32.0),
                              float((double(t.y) - double(SkillAnimPos[kOrb].y)) / 32.0 - 16.0)};
    SkillAnimScale[kOrb] = 4.0f;
    SkillAnimAlpha[kOrb] = 0.0f;
    // Lob606 raises its counter before using it, so a lob counted from 0 meets this start on its
    // first call.
    SkillAnimParamB[kOrb] = 1.0f;
    SkillAnimParamC[kOrb] = 0.0f;
    SkillAnimPos[kCloud] = Vec2{0.0f, 0.0f};
    SkillAnimParamB[kCloud] = SkillAnimParamC[kCloud] = SkillAnimAlpha[kCloud] = 0.0f;
    SkillAnimScale[kCloud] = 4.0f;
    StartChargeAura(UprightAuraPlace(side));
    // The charge that follows in this call is its first: it counts from 0.
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// The cloud turns a cell every 4 frames once shown and, from its 4th cell on,
// fades by 255 / 32 a frame. Its level is held at 0 rather than run on below
// it: a cloud at 0 or below is not drawn either way, and the end of the lob
// waits for exactly 0, which it reaches either way. `advance`: the timer runs.
void Cloud606(bool advance) {
    // A hidden cloud keeps its timer still, so its first cell gets its full 4 frames after the
    // hit.
    if (advance && SkillAnimAlpha[kCloud] > 0.0f) SkillAnimParamB[kCloud] += 1.0;
    if (SkillAnimParamB[kCloud] >= 4.0f) {
        SkillAnimParamC[kCloud] += 1.0;
        SkillAnimParamB[kCloud] = 0.0f;
    }
    // With 4 frames a cell the counter reaches 4 on the 16th call after the cloud appears. It is
    // never wrapped here, so once begun the fade goes on.
    if (SkillAnimParamC[kCloud] >= 4.0f) LowerLevel(SkillAnimAlpha[kCloud], kFadeStep);
}

// The usual charge, the cloud running on as it does in the lob.
void Charge606(int32_t side) {
    // The set-up leaves the cloud at level 0 and counter 0, so the call after this one does
    // nothing visible until a hit shows the cloud.
    StandardChargePhase(side);
    Cloud606(true);
}

void Close606(int32_t side) {
    // The orb is cleared together with the end of the aura; the cloud is hidden from the first
    // closing call.
    if (CloseAuraFrame(side, 3.0)) {
        SkillAnimPhase = kDonePhase;
        SkillAnimAlpha[kOrb] = 0.0f;
    }
    SkillAnimAlpha[kCloud] = 0.0f;
    Cloud606(false);
}

void Lob606(int32_t side) {
    const int32_t g = ++SkillAnimFrame;
    if (g >= 180) {
        SkillAnimPhase = 3;
        // Closing starts in the same call, so no frame passes between the two phases.
        Close606(side);
        return;
    }
    TurnChargeAura();
    if (SkillAnimParamB[kOrb] <= float(g)) {
        if (g == int32_t(SkillAnimParamB[kOrb])) {
            SkillAnimAlpha[kOrb] = 255.0f;
            PlaySoundEffect(89);
        }
        // Moving before gravity is what the set-up's aim counts on; swapping the two lines would
        // bring the orb in 32 pixels lower.
        MoveSprite(kOrb);
        SkillAnimVel[kOrb].y += 1.0;
    }
    if (double(SkillAnimPos[kOrb].y) > kGroundLine) {
        SkillAnimPos[kOrb].y = float(kGroundLine);
        // Sends the orb up again with four fifths of its speed, 20 down becoming 16 up. Unlike the
        // flames of 605 it may bounce any number of times, so it is first put back on the line.
        SkillAnimVel[kOrb].y = float(-0.8 * double(SkillAnimVel[kOrb].y));
    }
    Battler& target = AnimTarget(side);
    // The orb goes on moving unseen after the hit; the flag keeps it from striking again and
    // restarting the cloud.
    if (HitsTarget(side, kOrb) && SkillAnimParamC[kOrb] == 0.0f) {
        SkillAnimAlpha[kOrb] = 0.0f;
        SkillAnimParamC[kOrb] = 1.0f;
        PlaySoundEffect(SoundCharge);
        SkillAnimAlpha[kCloud] = 255.0f;
        SetDollPose(target, PoseHit);
        SkillAnimPos[kCloud] = DollCentre(target);
    }
    // Ends the lob once the cloud has faded instead of waiting for frame 180. The flag is needed,
    // since the cloud is also at 0 before the hit.
    if (SkillAnimParamC[kOrb] == 1.0f && SkillAnimAlpha[kCloud] == 0.0f) EndPhaseEarly(255);
    Cloud606(true);
}

// --- 607 -------------------------------------------------------------------------------
constexpr int kGlowOrbs = 3;

void SetUp607(int32_t side) {
    const Vec2 t = DollCentre(AnimTarget(side));
    const double sign = AnimDirection(side);
    for (int k = 0; k < kGlowOrbs; ++k) {
        // Forms a triangle around the target: orbs 0 and 2 lie 96 pixels to one side, above and
        // below, and orb 1 lies 96 to the other side at the height of the centre.
        SkillAnimPos[k] = Vec2{float(double(t.x) + (k == 1 ? 96.0 : -96.0) * sign), float(double(t.y) + 96.0 * (k - 1))};
        SkillAnimScale[k] = 4.0f;
        SkillAnimAlpha[k] = 0.0f;
        SkillAnimParamB[k] = float(10 * k);
    }
    SkillAnimAlpha[kScreenTintSlot] = 0.0f;
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// Orbs start at frames 0, 10 and 20 and need 60 calls of 4.25 to reach 255, so the last is full at
// frame 79, before the phase ends at 90. The tint stops at 64 after 16 calls.
void FadeIn607() {
    const int32_t f = SkillAnimFrame;
    if (f >= 90) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 2;
        return;
    }
    SkillAnimAlpha[kScreenTintSlot] = RaisedLevel(SkillAnimAlpha[kScreenTintSlot], 4.0, 64.0);
    OncePerCallSound appear;
    for (int k = 0; k < kGlowOrbs; ++k) {
        const int32_t start = int32_t(SkillAnimParamB[k]);
        if (f < start) continue;
        if (f == start) appear.Play(89);
        if (SkillAnimAlpha[k] < 255.0f) RaiseLevel(SkillAnimAlpha[k], 4.25);
    }
    SkillAnimFrame = f + 1;
}

// Two stages in one phase: the orbs fade in the order they came, the last gone by frame 79, and
// from frame 90 the counter stands still while the tint goes from 64 to 0 in 16 calls.
void FadeOut607(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f < 90) {
        for (int k = 0; k < kGlowOrbs; ++k)
            if (f >= int32_t(SkillAnimParamB[k]) && SkillAnimAlpha[k] > 0.0f) LowerLevel(SkillAnimAlpha[k], 4.25);
        SkillAnimFrame = f + 1;
        return;
    }
    float& darkness = SkillAnimAlpha[kScreenTintSlot];
    darkness -= 4.0;
    if (darkness <= 0.0f) {
        darkness = 0.0f;
        SkillAnimPhase = kDonePhase;
        SetDollPose(AnimActor(side), PoseNormal);
    }
}

}  // namespace

// ================================ Skill 601 ===============================================

int SkillAnimStep601(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SetUp601(side);
        return 1;
    case 1:
        SkillAnimAlpha[kScreenTintSlot] += 4.0;
        // Sixteen calls of 4 reach 64; the actor takes its pose only when the screen is dark.
        if (SkillAnimAlpha[kScreenTintSlot] >= 64.0f) {
            SkillAnimAlpha[kScreenTintSlot] = 64.0f;
            SetDollPose(AnimActor(side), PoseActing);
            SkillAnimFrame = 0;
            SkillAnimPhase = 2;
        }
        return 1;
    case 2:
        Rise601(side);
        return 1;
    case 3:
        Close601(side);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// Every rising sprite at full strength while its level is above 0; the large
// one at its level, mirrored on side 1.
void SkillAnimDrawFront601(int32_t side) {
    BeginAnimDraw();
    DrawSlotSprite(kFeet, kBlendAdd, BoureiMidnightImages[int(SkillAnimParamC[kFeet])], SkillAnimScale[kFeet], 0.0,
                   side == 1 ? 1 : 0);
    const SkillEffectSheetsRecord& s = SkillEffectSheets;
    for (int i = 0; i < kRisers; ++i) {
        if (!Shown(i)) continue;
        // Follows the rows of the set-up: slots 0-5 are row 0, 6-11 row 1 and 12-17 row 2.
        const int image = i < 6 ? s.laser[2] : i < 12 ? s.tyuudama[2] : s.tyoudan[2];
        SetBlendMode(kBlendAdd, 255);
        DrawImageRotatedF(SkillAnimPos[i].x, SkillAnimPos[i].y, double(SkillAnimScale[i]), double(SkillAnimAngle[i]),
                          image, 1);
    }
    EndAnimDraw();
}

// ================================ Skill 602 ===============================================

int SkillAnimStep602(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SetUp602(side);
        return 1;
    case 1:
        SkillAnimAlpha[kScreenTintSlot] += 8.5;
        // Thirty calls of 8.5 reach exactly 255, so no clamp is needed.
        if (SkillAnimAlpha[kScreenTintSlot] >= 255.0f) {
            SetDollPose(AnimActor(side), PoseActing);
            SkillAnimFrame = 0;
            SkillAnimPhase = 2;
        }
        return 1;
    case 2:
        // Strike602 raises the counter to 60 and Return602 leaves it there, so the beams are not
        // stepped again.
        if (SkillAnimFrame < 60) Strike602(side);
        else Return602(side);
        return 1;
    case 3:
        SkillAnimAlpha[kScreenTintSlot] -= 8.5;
        // Strictly below 0, so the phase takes 31 calls: the 30th reaches 0 and the 31st ends it.
        if (SkillAnimAlpha[kScreenTintSlot] < 0.0f) {
            SkillAnimAlpha[kScreenTintSlot] = 0.0f;
            SkillAnimPhase = kDonePhase;
            SetDollPose(AnimActor(side), PoseNormal);
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// ================================ Skill 604 ===============================================

int SkillAnimStep604(int32_t side) {
    // Read once before the switch; the phases compare and store this copy, and a phase change sets
    // the counter itself back to 0.
    const int32_t f = SkillAnimFrame;
    switch (SkillAnimPhase) {
    case 0:
        SetUp604(side);
        return 1;
    case 1:
        if (f >= 30) {
            SetLevels604(255.0f);
            SkillAnimFrame = 0;
            SkillAnimPhase = 2;
            return 1;
        }
        if (f == 0) {
            PlaySoundEffect(150);
            SetDollPose(AnimActor(side), PoseActing);
        }
        SkillAnimFrame = f + 1;
        for (int i = 0; i < kCrossBeams; ++i) SkillAnimAlpha[i] += 8.5;
        return 1;
    case 2:
        if (f >= 15) {
            SkillAnimFrame = 0;
            SkillAnimPhase = 3;
            return 1;
        }
        // The levels stay at 255 during the pass, and the hit at count 8 comes after nine moves,
        // when the beams have gone 576 pixels and are past the target's centre.
        for (int i = 0; i < kCrossBeams; ++i) SkillAnimPos[i].y += SkillAnimVel[i].y;
        if (f == 8) {
            PlaySoundEffect(141);
            SetDollPose(AnimTarget(side), PoseHit);
        }
        SkillAnimFrame = f + 1;
        return 1;
    case 3:
        if (f >= 30) {
            SetLevels604(0.0f);
            SetDollPose(AnimActor(side), PoseNormal);
            SkillAnimFrame = 0;
            SkillAnimPhase = kDonePhase;
            return 1;
        }
        SkillAnimFrame = f + 1;
        // Thirty calls of 8.5 take the beams from 255 to 0, and the call after them changes the
        // actor's pose and ends the run.
        for (int i = 0; i < kCrossBeams; ++i) SkillAnimAlpha[i] -= 8.5;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// Each beam turned a quarter, about its cell's centre (61, 5).
void SkillAnimDrawFront604(int32_t) {
    BeginAnimDraw();
    for (int i = 0; i < kCrossBeams; ++i) {
        const int level = LevelOf(SkillAnimAlpha[i]);
        if (level <= 0) continue;
        SetBlendMode(kBlendAdd, level);
        const double scale = SkillAnimScale[i];
        DrawImageRotated3F(SkillAnimPos[i].x, SkillAnimPos[i].y, 61.0f, 5.0f, scale, scale, double(SkillAnimAngle[i]),
                           SkillEffectSheets.laser[10], 1);
    }
    EndAnimDraw();
}

// ================================ Skill 605 ===============================================

int SkillAnimStep605(int32_t side) { return ActingPoseStep(side, SetUp605, Fall605); }

void SkillAnimDrawFront605(int32_t side) {
    BeginAnimDraw();
    for (int i = 0; i < kFlames; ++i)
        DrawSlotSprite(i, kBlendAdd, SkillEffectSheets.hinotama[3 + int(SkillAnimParamE[i])], SkillAnimScale[i], 0.0,
                       side == 1 ? 1 : 0);
    EndAnimDraw();
}

// ================================ Skill 606 ===============================================

int SkillAnimStep606(int32_t side) { return ThreePhaseStep(side, SetUp606, Charge606, Lob606, Close606, true); }

void SkillAnimDrawFront606(int32_t) {
    const SkillEffectSheetsRecord& s = SkillEffectSheets;
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Upright, kBlendAdd, s.mgc5[10]);
    DrawSlotSprite(kOrb, kBlendAdd, s.oodama2[10], SkillAnimScale[kOrb], 0.0);
    // The counter runs on past 3 while the cloud fades, so the remainder keeps the index within
    // four pictures. Being subtracted last, the cloud darkens the aura and the orb beneath it.
    DrawSlotSprite(kCloud, kBlendSubtract, s.kurokiri[int(SkillAnimParamC[kCloud]) % 4], SkillAnimScale[kCloud], 0.0);
    EndAnimDraw();
}

// ================================ Skill 607 ===============================================

int SkillAnimStep607(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SetUp607(side);
        return 1;
    case 1:
        FadeIn607();
        return 1;
    case 2:
        // Holds the picture for 30 calls; the next one resets the counter, which FadeOut607 needs
        // at 0 to match the start frames.
        if (SkillAnimFrame < 30) {
            ++SkillAnimFrame;
        } else {
            SkillAnimFrame = 0;
            SkillAnimPhase = 3;
        }
        return 1;
    case 3:
        FadeOut607(side);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillAnimDrawFront607(int32_t) {
    BeginAnimDraw();
    DrawSpriteLayer(0, kGlowOrbs - 1, kBlendAdd, SkillEffectSheets.oodama2[2], false);
    EndAnimDraw();
}

// --- 603: the javelin course (kit/javelin.h) ------------------------------------------
int SkillAnimStep603(int32_t side) { return JavelinStep(side, 47); }
void SkillAnimDrawFront603(int32_t side) {
    // Skill 603 supplies its own pictures here; the drawing itself is shared.
    DrawJavelinFront(side, SkillEffectSheets.mgc6[10], ShadowJavelinImages, SkillEffectSheets.yari[10]);
}
