/*
 * Moves and draws fire, grass, drop and bubble effects that keep their state in the shared
 * SkillAnim arrays, indexed by slot. An effect is usually a set-up call that fills a range of
 * slots, a frame call that advances them once a tick and a draw call that reads them back. ParamA
 * to ParamF change meaning from effect to effect, so a set-up has to be followed by its own frame
 * function, and effects that run together need separate slots. EruptionStep paces itself through
 * SkillAnimPhase; the others leave it to the caller when a frame runs.
 */
#include "skill_anims/kit/bubbles_flames.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/work_area.h"

namespace {

// --- Skill 1: the eruption -------------------------------------------------------------
// Vents 0-3, their fireballs (four a vent, vent k's in 10 + 4k ..), the crack
// and the eruption's own counters.
constexpr int kVent = 0, kFireball = 10, kCrack = 30, kEruption = 40;

void EruptionSetUp(int32_t side) {
    const Vec2 t = DollCentre(AnimTarget(side));
    for (int k = 0; k < 4; ++k) {
        const double theta = PI / 8.0 + double(k) * PI / 4.0;
        SkillAnimPos[kVent + k] = Vec2{float(double(t.x) + 128.0 * std::cos(theta)),
                                       float(kGroundLine + 64.0 * std::sin(theta))};
        SkillAnimScale[kVent + k] = 4.0f;
        SkillAnimAlpha[kVent + k] = 0.0f;
        SkillAnimParamA[kVent + k] = 0.0f;
        SkillAnimParamB[kVent + k] = 0.0f;
        for (int j = 0; j < 4; ++j) {
            const int f = kFireball + 4 * k + j;
            SkillAnimPos[f] = SkillAnimGoal[f] = SkillAnimPos[kVent + k];
            const double vx = double(GetRandom(40) - 20) / 5.0;
            // Upward speed of 34 to 42. FireballFrame takes 1 off it each frame, so the rise lasts
            // about as many frames.
            const double vy = -34.0 - double(GetRandom(8));
            SkillAnimVel[f] = Vec2{float(vx), float(vy)};
            SkillAnimScale[f] = 4.0f;
            SkillAnimAlpha[f] = 0.0f;
            // A random start for the frame count keeps the balls from all showing the same cell.
            SkillAnimParamA[f] = float(GetRandom(6));
            SkillAnimParamB[f] = 0.0f;
            SkillAnimAngle[f] = 0.0f;
        }
    }
    SkillAnimPos[kCrack] = Vec2{t.x, float(kGroundLine)};
    SkillAnimScale[kCrack] = 4.0f;
    SkillAnimAlpha[kCrack] = 0.0f;
    SkillAnimParamA[kCrack] = SkillAnimParamB[kCrack] = 0.0f;
    SkillAnimParamA[kEruption] = 0.0f;
    SkillAnimParamB[kEruption] = 32.0f;
    SkillAnimParamC[kEruption] = 0.0f;
    StartChargeAura(GroundAuraPlace(t.x));
}

// A fireball's frame: its picture, the fall, and its angle along the motion
// turned by `turn`. In the fall it bounces once off the ground line.
void FireballFrame(int f, bool bounce) {
    SkillAnimAlpha[f] = 255.0f;
    SkillAnimParamA[f] += 1.0;
    // Each of the three cells lasts two frames: counts 2 and 3 give cell 1, 4 and 5 cell 2, 6 and
    // 7 cell 0 again.
    SkillAnimParamC[f] = float((int(SkillAnimParamA[f]) / 2) % 3);
    // Keeps the position before the move, from which the direction of motion is worked out below.
    SkillAnimGoal[f] = SkillAnimPos[f];
    MoveSprite(f);
    SkillAnimVel[f].y += 1.0;
    double turn = PI / 2.0;
    if (bounce) {
        // ParamB marks the one bounce; after it the ball drops through the line. The test must
        // stay off during the eruption because the vents lie below the ground line: a ball leaving
        // from 59 below at speed 34 is still 25 below after one move and would be snapped to the
        // line and slowed to 16.
        if (SkillAnimPos[f].y > kGroundLine && SkillAnimParamB[f] == 0.0f) {
            SkillAnimPos[f].y = float(kGroundLine);
            SkillAnimParamB[f] = 1.0f;
            SkillAnimVel[f].y = -16.0f;
        }
        turn = -PI / 2.0;
    }
    const double dx = double(SkillAnimPos[f].x) - double(SkillAnimGoal[f].x);
    const double dy = double(SkillAnimPos[f].y) - double(SkillAnimGoal[f].y);
    SkillAnimAngle[f] = float(std::atan2(dy, dx) + turn);
}

// Three stages follow each other: the crack opens for 48 calls, the vents erupt for 44, then the
// balls fall until EruptionStep ends the phase. The first two stages return early, so a change of
// stage takes effect on the next call.
void EruptionFrame(int32_t side, uint8_t sound) {
    TurnChargeAura();
    const int n = SkillAnimFrame;
    if (n == 1) PlaySoundEffect(sound);
    float& amplitude = SkillAnimParamB[kEruption];
    LowerLevel(amplitude, 0.2);
    // The offset is half the amplitude and changes sign every two frames. Starting at 32 and
    // losing 0.2 a frame, the shake begins near 16 either way and is gone after 160 frames.
    SetFieldShake(0.0f, float((double((n / 2) % 2) - 0.5) * double(amplitude)));
    float& stage = SkillAnimParamA[kEruption];
    if (stage == 0.0f) {
        SkillAnimAlpha[kCrack] = 255.0f;
        SkillAnimParamA[kCrack] += 1.0;
        const int cell = int(SkillAnimParamA[kCrack]) / 16;
        // The crack sheet has only cells 0 to 2, so count 48 holds cell 2 and opens the next stage
        // instead of indexing past the end.
        if (cell >= 3) {
            SkillAnimParamB[kCrack] = 2.0f;
            stage = 1.0f;
        } else {
            SkillAnimParamB[kCrack] = float(cell);
        }
        return;
    }
    if (stage == 1.0f) {
        SetDollPose(AnimTarget(side), PoseHit);
        for (int k = 0; k < 4; ++k) {
            const int v = kVent + k;
            SkillAnimParamA[v] += 1.0;
            const int cell = int(SkillAnimParamA[v]) / 4;
            if (cell >= 7) {
                SkillAnimParamB[v] = 6.0f;
                SkillAnimAlpha[v] = 0.0f;
                // The four vents run in step, so from call 28 on this grows by 4 a call and passes
                // 64 on the 17th of those calls. The balls have then flown 44 frames, enough for
                // even a launch of 42 to have turned downward before the bounce is switched on.
                SkillAnimParamC[kEruption] += 1.0;
            } else {
                SkillAnimParamB[v] = float(cell);
                SkillAnimAlpha[v] = 255.0f;
            }
            for (int j = 0; j < 4; ++j) FireballFrame(kFireball + 4 * k + j, false);
        }
        if (SkillAnimParamC[kEruption] > 64.0f) {
            SkillAnimParamC[kEruption] = 0.0f;
            stage = 2.0f;
        }
        return;
    }
    for (int f = kFireball; f < kFireball + 16; ++f) FireballFrame(f, true);
}

}  // namespace

// Returns 1 while the skill runs and 0 for any phase outside 0 to 3. Phase 1 grows the aura for 16
// frames, phase 2 plays the eruption, and phase 3 repeats until ShrinkChargeAura reports that it
// is done. The fallthroughs let a new phase do its first work in the same call, so no frame passes
// idle between them.
int EruptionStep(int32_t side, uint8_t eruptionSound) {
    switch (SkillAnimPhase) {
    case 0:
        EruptionSetUp(side);
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        [[fallthrough]];
    case 1:
        if (SkillAnimFrame == 0) SetDollPose(AnimActor(side), PoseActing);
        GrowChargeAura(1.0f, 16.0, 256.0);
        TurnChargeAura();
        if (++SkillAnimFrame >= 16) AdvanceAnimPhase();
        return 1;
    case 2:
        if (++SkillAnimFrame < 180) {
            EruptionFrame(side, eruptionSound);
            return 1;
        }
        SkillAnimPhase = 3;
        [[fallthrough]];
    case 3: {
        ClearFieldShake();
        Battler& target = AnimTarget(side);
        target.spriteX = target.spriteY = target.spriteAngle = 0.0f;
        TurnChargeAura();
        SetDollPose(AnimActor(side), PoseNormal);
        if (ShrinkChargeAura(1.0f, 16.0)) {
            for (int k = 0; k < 3; ++k) SkillAnimAlpha[kVent + k] = 0.0f;
            FinishAnimSteps();
        }
        return 1;
    }
    default:
        return 0;
    }
}

void DrawEruptionBack(int32_t) {
    const int level = LevelOf(SkillAnimAlpha[kCrack]);
    if (level > 0) {
        SetBlendMode(kBlendAlpha, level);
        // A crack cell is 94 x 30, so the pivot 47, 15 centres it on the slot. EruptionFrame keeps
        // ParamB within 0 to 2, which lets it index the sheet directly.
        DrawImageRotated2F(SkillAnimPos[kCrack].x, SkillAnimPos[kCrack].y, 47.0f, 15.0f, 4.0, 0.0,
                           SkillEffectSheets.jiware[int(SkillAnimParamB[kCrack])], 1);
    }
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Ground, kBlendAdd, SkillEffectSheets.mgc6[1]);
    EndAnimDraw();
}

int32_t EnkusaImage[9];

void SetUpGrassRow(int first, int32_t side) {
    const double x = DollCentre(AnimTarget(side)).x, d = AnimDirection(side);
    for (int j = 0; j < 5; ++j) {
        const int i = first + j;
        SkillAnimPos[i] = Vec2{float(x - 128.0 * d + 64.0 * j * d), 474.0f};
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamB[i] = 0.0f;
        // First cell of the tile's set of three. BurnGrassRow cycles from this base, so ParamA has
        // to start on it too.
        SkillAnimParamC[i] = float(j == 0 ? 0 : j == 4 ? 6 : 3);
        SkillAnimParamA[i] = SkillAnimParamC[i];
    }
}

// The sign of `levelStep` picks the direction: 8 raises the levels by 8 a frame, -8 lowers them by
// 8, and 0 takes the raising branch with nothing to add.
void BurnGrassRow(int first, double levelStep) {
    for (int i = first; i < first + 5; ++i) {
        CycleCells(SkillAnimParamB[i], SkillAnimParamA[i], int(SkillAnimParamC[i]), 3);
        if (levelStep >= 0.0) RaiseLevel(SkillAnimAlpha[i], levelStep);
        else LowerLevel(SkillAnimAlpha[i], -levelStep);
    }
}

void DrawGrassRow(int first, int32_t side) {
    for (int i = first; i < first + 5; ++i)
        DrawSlotSprite(i, kBlendAdd, EnkusaImage[int(SkillAnimParamA[i]) % 9], 4.0, 0.0, side == 1 ? 1 : 0);
}

void SetUpFireBubbles(int first, int32_t side) {
    const Battler& target = AnimTarget(side);
    const Vec2 c = DollCentre(target);
    const double s = DollSize(target);
    for (int g = 0; g < 16; ++g) {
        const int i = first + g;
        const double x = double(GetRandom(32) - 16) * s;
        const double y = double(GetRandom(32) - 16) * s;
        SkillAnimPos[i] = Vec2{float(double(c.x) + x), float(double(c.y) + y)};
        SkillAnimScale[i] = 0.0f;
        SkillAnimAlpha[i] = 0.0f;
        // Start ticks 0, 5 and so on up to 75, measured on the counter that the caller passes to
        // FireBubblesFrame.
        SkillAnimParamC[i] = float(5 * g);
        SkillAnimParamA[i] = 0.0f;
    }
}

void FireBubblesFrame(int first, int32_t side, int counter) {
    OncePerCallSound grow, burst;
    for (int i = first; i < first + 16; ++i) {
        if (double(SkillAnimParamC[i]) <= double(counter)) {
            SkillAnimScale[i] += 1.0 / 8.0;
            // The sound needs `counter` to land exactly on the start tick, while growth only needs
            // the tick to have been reached. A counter that skips values would lose sounds but
            // still grow the bubbles.
            if (double(SkillAnimParamC[i]) == double(counter)) grow.Play(110);
        }
        if (SkillAnimScale[i] <= 1.0f) RaiseLevel(SkillAnimAlpha[i], 255.0 / 8.0);
        // Steps of 1/8 add up exactly, so a bubble stands at 8 after 64 steps and passes it on the
        // 65th. It then fades over 8 frames while still growing. ParamA limits the sound request
        // and the hit pose to the first of those frames.
        if (SkillAnimScale[i] > 8.0f) {
            LowerLevel(SkillAnimAlpha[i], 255.0 / 8.0);
            if (SkillAnimParamA[i] == 0.0f) {
                SkillAnimParamA[i] = 1.0f;
                burst.Play(68);
                SetDollPose(AnimTarget(side), PoseHit);
            }
        }
    }
}

void DrawFireBubbles(int first) {
    for (int i = first; i < first + 16; ++i)
        DrawSlotSprite(i, kBlendAdd, SkillEffectSheets.oodama[1], double(SkillAnimScale[i]), 0.0);
}

void DrawPuddle(int slot, int image, double hx, double hy) {
    const int level = LevelOf(SkillAnimAlpha[slot]);
    if (level <= 0) return;
    const double x = SkillAnimPos[slot].x, y = SkillAnimPos[slot].y, s = SkillAnimScale[slot];
    SetBlendMode(kBlendAlpha, level);
    // Separate half sizes flatten the image whatever its own proportions: x 100, hx 32 and scale 2
    // span 36 to 164.
    DrawImageStretched(int(x - hx * s), int(y - hy * s), int(x + hx * s), int(y + hy * s), image, 1);
}

void DrawAuraAndPuddle(AuraForm form, int auraImage, int puddleImage) {
    BeginAnimDraw();
    DrawAuraLayer(form, kBlendAdd, auraImage);
    // The aura was added, so the blend is set back to alpha before the puddle. The puddle's level
    // only decides whether it is drawn; its opacity is 255 either way.
    SetBlendMode(kBlendAlpha, 255);
    if (SkillAnimScale[kPuddleSlot] > 0.0f && SkillAnimAlpha[kPuddleSlot] > 0.0f)
        DrawImageRotated2F(SkillAnimPos[kPuddleSlot].x, SkillAnimPos[kPuddleSlot].y, 32.0f, 39.0f,
                           double(SkillAnimScale[kPuddleSlot]), 0.0, puddleImage, 1);
    EndAnimDraw();
}

void DrawAuraAndPuddle(AuraForm form) {
    DrawAuraAndPuddle(form, SkillEffectSheets.mgc5[11], SkillEffectSheets.doku[9]);
}

namespace {

// ================================ Skill 561 ===============================================
constexpr int kDrop = 0;

constexpr int kPuddle = kPuddleSlot;

constexpr int kSplash = 2;  // SkillAnimParamB its frames, ParamC its cell

constexpr int kFirstBubble = 3;

constexpr int kBubbles = 8;

// The drop has landed: it splashes over 32 frames while the puddle spreads,
// the target turns purple and the aura shrinks.
void LandedDropSplash(double sT, Battler& target, bool tintTarget) {
    LowerLevel(SkillAnimScale[kAuraSlot], sT);
    // Level 0 keeps the forming test in DropCourseFrame from passing again, although the scale is
    // now below the target's size once more.
    SkillAnimScale[kDrop] = SkillAnimAlpha[kDrop] = 0.0f;
    float& puddle = SkillAnimScale[kPuddle];
    // Starting from 0, the puddle reaches full size after 16 of the 32 splash frames, the same
    // time the tint needs to reach 128 in steps of 8.
    puddle = float(double(puddle) + sT / 16.0);
    if (double(puddle) > sT) puddle = float(sT);
    if (tintTarget) target.tintLevel = RaisedLevel(target.tintLevel, 8.0, 128.0);
    SkillAnimScale[kSplash] = float(sT);
    if (SkillAnimParamB[kSplash] == 0.0f) PlaySoundEffect(96);
    SkillAnimParamB[kSplash] += 1.0;
    // A quarter cell a frame, which is exact in binary: frame 31 gives 7.75 and frame 32 exactly
    // 8, the value DropCourseFrame compares for equality.
    SkillAnimParamC[kSplash] = float(double(SkillAnimParamB[kSplash]) * 0.25);
}

}  // namespace

// No stage is stored: it follows from the drop's scale, level and height and then the splash's
// ParamC, so the order of the tests matters. The drop needs a level above 0 to form; at level 0
// the first test fails and the fall begins at once.
void DropCourseFrame(int32_t side, bool tintTarget) {
    Battler& target = AnimTarget(side);
    const double sT = DollSize(target);
    const double floor = kGroundLine - 14.0 * sT;
    float& drop = SkillAnimScale[kDrop];
    if (sT > double(drop) && SkillAnimAlpha[kDrop] > 0.0f) {  // forming
        drop = float(double(drop) + sT * 0.0625);
        if (double(drop) > sT) drop = float(sT);
    } else if (double(SkillAnimPos[kDrop].y) < floor) {  // falling 1, 2, 3 ... a frame
        MoveSprite(kDrop);
        SkillAnimVel[kDrop].y += 1.0;
        if (double(SkillAnimPos[kDrop].y) > floor) SkillAnimPos[kDrop].y = float(floor);
    } else if (SkillAnimParamC[kSplash] < 8.0f) {
        LandedDropSplash(sT, target, tintTarget);
    } else {
        // Moving from 8 to 9 makes the sound a single request. Either value keeps the splash from
        // being drawn.
        if (SkillAnimParamC[kSplash] == 8.0f) {
            PlaySoundEffect(45);
            SkillAnimParamC[kSplash] = 9.0f;
        }
        LowerLevel(SkillAnimScale[kAuraSlot], sT);
        RiseBubbles(kFirstBubble, kBubbles);
    }
}

void DrawDropSplashBubbles(const int32_t* cells, int bubbleImage) {
    if (SkillAnimScale[kDrop] > 0.0f && SkillAnimAlpha[kDrop] > 0.0f)
        DrawImageRotated2F(SkillAnimPos[kDrop].x, SkillAnimPos[kDrop].y, 33.0f, 18.0f, double(SkillAnimScale[kDrop]),
                           0.0, cells[0], 1);
    // The limit of 8 bounds the index: ParamC 7.75 gives cell 8, so `cells` must hold nine
    // handles.
    if (SkillAnimScale[kSplash] > 0.0f && SkillAnimAlpha[kSplash] > 0.0f && SkillAnimParamC[kSplash] < 8.0f)
        DrawImageRotated2F(SkillAnimPos[kSplash].x, SkillAnimPos[kSplash].y, 32.0f, 39.0f,
                           double(SkillAnimScale[kSplash]), 0.0, cells[1 + int(SkillAnimParamC[kSplash])], 1);
    for (int k = kFirstBubble; k < kFirstBubble + kBubbles; ++k) {
        if (!(SkillAnimAlpha[k] > 0.0f)) continue;
        // Once a bubble has been shown, the additive blend is still set when the function returns.
        SetBlendMode(kBlendAdd, LevelOf(SkillAnimAlpha[k]));
        DrawImageRotatedF(SkillAnimPos[k].x, SkillAnimPos[k].y, double(SkillAnimScale[k]), 0.0, bubbleImage, 1);
    }
}

namespace {

constexpr int kCirclingFlames = 8;

}  // namespace

void SetUpRisingBubble(int slot, int index, const Battler& target, bool randomScale) {
    const double s = DollSize(target);
    SkillAnimPos[slot] = Vec2{float(double(DollCentre(target).x) - 32.0 * s + 8.0 * s * index), float(kGroundLine)};
    // The random scale costs one extra draw, so the flag also changes which random numbers the
    // delay and the speed receive.
    SkillAnimScale[slot] = randomScale ? float(GetRandom(8) * 0.25 + 1.0) : 4.0f;
    SkillAnimAlpha[slot] = SkillAnimParamB[slot] = SkillAnimParamD[slot] = 0.0f;
    SkillAnimParamC[slot] = float(GetRandom(4) * 8);
    SkillAnimVel[slot] = Vec2{0.0f, float(s * double(-1 - GetRandom(4)) / 6.0)};
}

void RiseBubbles(int first, int count) {
    for (int k = first; k < first + count; ++k) {
        // The comparison is strict and ParamB is counted up after it, so delay 0 starts on the
        // second call and delay 8 on the tenth.
        if (SkillAnimParamB[k] > SkillAnimParamC[k]) {
            MoveSprite(k);
            // The level is full after 8 frames, holds until frame 33 and then takes 16 frames to
            // reach 0. The bubble keeps rising unseen afterwards; nothing here restarts it.
            if (SkillAnimParamD[k] <= 32.0f) RaiseLevel(SkillAnimAlpha[k], 32.0);
            else LowerLevel(SkillAnimAlpha[k], 16.0);
            SkillAnimParamD[k] += 1.0;
        }
        SkillAnimParamB[k] += 1.0;
    }
}

void SetUpCirclingFlames(int first, Vec2 from, double away, double r) {
    for (int k = first; k < first + kCirclingFlames; ++k) {
        SkillAnimPos[k] = from;
        SkillAnimParamE[k] = 1.0f;
        // The distance `r` is spread over ParamE frames, here a single one, and the minus sign
        // turns the throw opposite to `away`.
        PolarToVector(SkillAnimVel[k], float(away), float(-r / double(SkillAnimParamE[k])));
        // Not an orbit angle yet: its sine of -1 provides the 8 pixel lift in the throw frame, and
        // CircleFlamesFrame replaces it when the circling starts.
        SkillAnimParamA[k] = -float(PI / 2.0);
        SkillAnimScale[k] = 4.0f;
        SkillAnimAlpha[k] = 0.0f;
        SkillAnimParamB[k] = float(5 * (k - first) + 1);
        SkillAnimParamC[k] = SkillAnimParamD[k] = SkillAnimParamF[k] = 0.0f;
    }
}

void CircleFlamesFrame(int32_t side, int first, int32_t g, const Battler& centre, uint8_t launch, double pi) {
    const double sign = AnimDirection(side);
    const double radius = 32.0 * double(DollSize(AnimTarget(side)));
    OncePerCallSound launchSound;
    for (int k = first; k < first + kCirclingFlames; ++k) {
        const int32_t start = int32_t(SkillAnimParamB[k]);
        if (g < start) continue;
        const double circling = double(start) + double(SkillAnimParamE[k]);
        if (double(g) < circling) {
            MoveSprite(k);
            SkillAnimPos[k].y = float(double(SkillAnimPos[k].y) + 8.0 * std::sin(double(SkillAnimParamA[k])));
            // The level is set only on the throw. Circling flames keep whatever level they have,
            // so a caller can fade them without being overruled.
            SkillAnimAlpha[k] = 255.0f;
            if (launch != 0) launchSound.Play(launch);
            continue;
        }
        float& w = SkillAnimParamA[k];
        // Depends on a call with exactly this g. Were it skipped, the orbit would start from -pi /
        // 2, the top of the circle.
        if (double(g) == circling) w = float(PI / 2.0);
        const Vec2 c = DollCentre(centre);
        SkillAnimPos[k] = Vec2{float(double(c.x) + radius * std::cos(double(w))),
                               float(double(c.y) + radius * std::sin(double(w)))};
        // A turn takes 40 frames, so starts 5 frames apart become angles 45 degrees apart and
        // eight flames fill the circle evenly. The step, the stagger and the number of flames have
        // to change together.
        w = float(double(w) - sign * PI / 20.0);
        if (double(w) > pi) w = float(double(w) - 2.0 * pi);
        else if (double(w) < -pi) w = float(double(w) + 2.0 * pi);
    }
    for (int k = first; k < first + kCirclingFlames; ++k) {
        if (HitsTarget(side, k) && SkillAnimParamC[k] == 0.0f) SkillAnimParamC[k] = 1.0f;
        if (SkillAnimAlpha[k] > 0.0f) CycleCells(SkillAnimParamD[k], SkillAnimParamF[k], 0, 3);
    }
}

void SetUpSwellingBubbles(const Battler& target, int count, float fadeTicks) {
    const Vec2 c = DollCentre(target);
    const double size = DollSize(target);
    for (int i = 0; i < count; ++i) {
        const double dx = double(GetRandom(32) - 16) * size;
        const double dy = double(GetRandom(32) - 16) * size;
        SkillAnimPos[i] = Vec2{float(double(c.x) + dx), float(double(c.y) + dy)};
        SkillAnimAlpha[i] = SkillAnimScale[i] = 0.0f;
        SkillAnimParamB[i] = float(5 * i);
        // SwellBubbles divides by this, so it must not be 0.
        SkillAnimParamC[i] = fadeTicks;
        SkillAnimParamD[i] = 0.0f;
    }
}

void SwellBubbles(Battler& target, int count, float clock, double burstFade, OncePerCallSound& start,
                  OncePerCallSound* burst) {
    for (int i = 0; i < count; ++i) {
        if (!(SkillAnimParamB[i] <= clock)) continue;
        const double fade = SkillAnimParamC[i];
        // Size and level share one time: with ParamC 8 a bubble has size 1 and level 255 after 8
        // ticks and bursts on its 65th; with 16 it bursts on its 129th.
        SkillAnimScale[i] = float(double(SkillAnimScale[i]) + 1.0 / fade);
        if (SkillAnimParamB[i] == clock) start.Play(110);
        if (SkillAnimScale[i] <= 1.0f) RaiseLevel(SkillAnimAlpha[i], 255.0 / fade);
        if (SkillAnimScale[i] > 8.0f) {
            LowerLevel(SkillAnimAlpha[i], burstFade);
            if (SkillAnimParamD[i] == 0.0f) {
                SkillAnimParamD[i] = 1.0f;
                if (burst != nullptr) burst->Play(68);
                SetDollPose(target, PoseHit);
            }
        }
    }
}

// Runs the cycle whatever the slot's level, whereas CircleFlamesFrame cycles only flames that are
// shown.
void FlickerFlameSlot(int slot) { CycleCells(SkillAnimParamD[slot], SkillAnimParamF[slot], 0, 3); }
