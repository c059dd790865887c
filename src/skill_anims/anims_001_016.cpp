/*
 * Plays the courses of skills 1 and 11 to 16, with a step and a front draw callback for each. In
 * the steps written out here SkillAnimPhase picks the case, SkillAnimFrame counts the calls inside
 * it, and the results go into work-area slots that the draw callback reads. Their set-up has to
 * fill those slots first, because the skills reuse the same low slot numbers for different things.
 * A step answers 1 while it runs and 0 once the phase is past its last case. Skills 11 and 13
 * share the bullet's flight and closing, entered after their own charge.
 */
#include "skill_anims/anims_001_016.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/bubbles_flames.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/orbits.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/own_images.h"

namespace {

// --- Skill 1: the eruption -------------------------------------------------------------
// Vents 0-3, their fireballs (four a vent, vent k's in 10 + 4k ..), the crack
// and the eruption's own counters.
constexpr int kVent = 0, kFireball = 10, kCrack = 30, kEruption = 40;
// SkillAnimParamA / B of a vent: timer, cell. Of a fireball: timer, bounced,
// ParamC its cell; its goal keeps its previous position. Of kEruption: stage,
// quake amplitude, finished-vent counter.

// --- Skills 11 and 13: the wave bullet ------------------------------------------------
// The bullet and its three trail images (newest first); ParamA hit, ParamB
// launched, ParamC launch frame.
constexpr int kBullet = 0, kTrail = 1;
// The charge sprites lie clear of the bullet (0) and its trail (1 to 3), since WaveBulletSetUp
// fills those before the charge starts.
constexpr int kChargeEffect = 10, kBall = 11;
// Frames 0 to 88 can move the bullet; the call that finds 89 only leaves the phase.
constexpr int kBulletLastFrame = 89;

// Puts the bullet beside the actor but at the target's height, so the flight is level and the hit
// depends on x alone. It stays at level 0, and so unseen, through the charge that follows.
void WaveBulletSetUp(int32_t side) {
    const Battler& actor = AnimActor(side);
    const double d = AnimDirection(side);
    const Vec2 a = DollCentre(actor), t = DollCentre(AnimTarget(side));
    SkillAnimPos[kBullet] = Vec2{float(double(a.x) + double(DollSize(actor)) * 32.0 * d), t.y};
    SkillAnimVel[kBullet] = Vec2{float(46.0 * d), 0.0f};
    SkillAnimAngle[kBullet] = float(d * PI / 2.0);
    SkillAnimScale[kBullet] = 3.0f;
    SkillAnimAlpha[kBullet] = 0.0f;
    SkillAnimParamA[kBullet] = SkillAnimParamB[kBullet] = 0.0f;
    // Launch frame 1: the call at frame 0 leaves the bullet where it is.
    SkillAnimParamC[kBullet] = 1.0f;
    // The trail starts on the bullet; otherwise its first frames would show places left over in
    // these slots.
    for (int i = 0; i < 3; ++i) SkillAnimPos[kTrail + i] = SkillAnimPos[kBullet];
}

// One frame of the bullet phase. The call that finds the counter at its last
// frame (also the call after a hit bullet has faded out) only moves on to
// the closing. Answers the step's answer.
int WaveBulletPhase(int32_t side) {
    const int f = SkillAnimFrame;
    if (f >= kBulletLastFrame) {
        AdvanceAnimPhase();
        return 1;
    }
    // Oldest image first: in the opposite order all three would receive the bullet's place. In
    // full flight they end up 46, 92 and 138 pixels behind it.
    SkillAnimPos[kTrail + 2] = SkillAnimPos[kTrail + 1];
    SkillAnimPos[kTrail + 1] = SkillAnimPos[kTrail];
    SkillAnimPos[kTrail] = SkillAnimPos[kBullet];
    // Read before the hit test, so the bullet stops from the call after the hit. The trail keeps
    // shifting and closes up on it within three calls.
    const bool hit = SkillAnimParamA[kBullet] != 0.0f;
    if (double(f) >= double(SkillAnimParamC[kBullet]) && !hit) {
        MoveSprite(kBullet);
        // ParamB lets the launch happen once: the first moving call lights the bullet and plays
        // its sound.
        if (SkillAnimParamB[kBullet] == 0.0f) {
            SkillAnimParamB[kBullet] = 1.0f;
            SkillAnimAlpha[kBullet] = 255.0f;
            PlaySoundEffect(89);
        }
    }
    Battler& target = AnimTarget(side);
    // Tested after the move. At size class 1 the target's circle is 64 pixels wide, more than the
    // 46 the bullet covers in a frame, so it cannot jump across.
    if (!hit && HitTestDollImage(target, SkillAnimPos[kBullet].x, SkillAnimPos[kBullet].y, 0.0)) {
        SkillAnimParamA[kBullet] = 1.0f;
        PlaySoundEffect(SoundHit);
        SetDollPose(target, PoseHit);
    }
    // Counted before the fade below, so that EndPhaseEarly has the last word on the counter.
    SkillAnimFrame = f + 1;
    if (SkillAnimParamA[kBullet] != 0.0f) {
        // The fade begins in the hit call itself: 255 drops to 239 there, and the sixteenth
        // lowering is clamped to 0. That clamp is what makes the comparison with exactly 0 work.
        LowerLevel(SkillAnimAlpha[kBullet], 16.0);
        if (SkillAnimAlpha[kBullet] == 0.0f) EndPhaseEarly(kBulletLastFrame);
    }
    return 1;
}

// The closing: one frame with the actor back to normal; the next call answers 0.
int WaveBulletClose(int32_t side) {
    SetDollPose(AnimActor(side), PoseNormal);
    FinishAnimSteps();
    return 1;
}

// The bullet (cell 18 + k or k of its sheet) and its trail at half, a quarter
// and a sixth of its level, point sampled.
void DrawWaveBullet(const int32_t* cells, int flip) {
    SetSampleFilter(0);
    // Each cell stays for four frames: 0 to 3 show the first, 4 to 7 the second, 8 to 11 the
    // third, and 12 starts over.
    const int k = (SkillAnimFrame / 4) % 3;
    const int level = LevelOf(SkillAnimAlpha[kBullet]);
    if (level <= 0) return;
    const double scale = SkillAnimScale[kBullet], angle = SkillAnimAngle[kBullet];
    SetBlendMode(kBlendAdd, level);
    DrawImageRotatedF(SkillAnimPos[kBullet].x, SkillAnimPos[kBullet].y, scale, angle, cells[k], 1, flip);
    // Integer division: a level of 255 gives 127, 63 and 42. The trail therefore fades along with
    // the bullet after a hit.
    const int trailLevels[3] = {level / 2, level / 4, level / 6};
    for (int i = 0; i < 3; ++i) {
        SetBlendMode(kBlendAdd, trailLevels[i]);
        DrawImageRotatedF(SkillAnimPos[kTrail + i].x, SkillAnimPos[kTrail + i].y, scale, angle, cells[k], 1, flip);
    }
}

// --- Skill 12: the sniper ---------------------------------------------------------------
constexpr int kSight = 0, kCrosshair = 1, kFlash = 2, kMuzzle = 3, kBeamHead = 4;

// Sets the speed that brings the slot from its present place to the goal in `frames` calls of
// MoveSprite, so the position must be set first. It does not stop the slot there: going from x 100
// to 132 in 16 frames gives 2 a call, and a seventeenth call overshoots.
void HeadFor(int slot, Vec2 goal, double frames) {
    SkillAnimVel[slot] = Vec2{float((double(goal.x) - double(SkillAnimPos[slot].x)) / frames),
                              float((double(goal.y) - double(SkillAnimPos[slot].y)) / frames)};
}

// --- Skill 13 ----------------------------------------------------------------------------
constexpr int kTalisman = 20;
// Cells of the fuda sheet by place on the circle; the set-up copies them to ParamD, where the draw
// callback finds them.
constexpr int kTalismanCells[8] = {1, 12, 7, 6, 3, 2, 11, 13};

// ParamA is the angle in radians and ParamB the radius. The screen's y grows downwards, so -PI / 2
// is straight above the centre.
void PlaceOnCircle(int slot, Vec2 centre) {
    const double a = SkillAnimParamA[slot], r = SkillAnimParamB[slot];
    SkillAnimPos[slot] = Vec2{float(double(centre.x) + std::cos(a) * r), float(double(centre.y) + std::sin(a) * r)};
}

// --- Skill 14 ----------------------------------------------------------------------------
constexpr int kObjects = 6, kMark = 10;

// --- Skill 16 ----------------------------------------------------------------------------
constexpr int kStar = 0, kRock = 1, kLines = 2, kSpark = 10, kSparks = 32;

// Sparks keep their angle in ParamE, as ParamA holds the start radius. The place is taken from the
// star's current position, so the star has to be placed before its sparks.
void PlaceSpark(int p) {
    const double a = SkillAnimParamE[p], r = SkillAnimParamB[p];
    SkillAnimPos[p] = Vec2{float(double(SkillAnimPos[kStar].x) + std::cos(a) * r),
                           float(double(SkillAnimPos[kStar].y) + std::sin(a) * r)};
}

// Four calls lit, four dark; the counts in between leave the level alone. ParamA must start at 0
// and carries the rhythm across from Body016 to Close016.
void BlinkLines(int slot) {
    const int n = int(SkillAnimParamA[slot]);
    if (n % 8 == 0) SkillAnimAlpha[slot] = 255.0f;
    else if (n % 8 == 4) SkillAnimAlpha[slot] = 0.0f;
    SkillAnimParamA[slot] += 1.0;
}

}  // namespace

// ================================ Skill 1 =================================================

int SkillAnimStep001(int32_t side) { return EruptionStep(side, 71); }

void SkillAnimDrawFront001(int32_t) {
    const SkillEffectSheetsRecord& s = SkillEffectSheets;
    BeginAnimDraw();
    for (int k = 0; k < 4; ++k) {
        for (int j = 0; j < 4; ++j) {
            // Four slots per vent from 10 on: vent 2 owns 18 to 21.
            const int f = kFireball + 4 * k + j;
            const int level = LevelOf(SkillAnimAlpha[f]);
            if (level <= 0) continue;
            SetBlendMode(kBlendAdd, level);
            DrawImageRotated2F(SkillAnimPos[f].x, SkillAnimPos[f].y, 16.0f, 32.0f, double(SkillAnimScale[f]),
                               double(SkillAnimAngle[f]), s.hinotama[int(SkillAnimParamC[f])], 1);
        }
        const int v = kVent + k, level = LevelOf(SkillAnimAlpha[v]);
        // Skips just the vent's own column; its fireballs were drawn above and can show while the
        // vent is dark.
        if (level <= 0) continue;
        SetBlendMode(kBlendAdd, level);
        // The vent's position is image point (15, 86). At a vertical scale of 8 the column rises
        // 86 * 8 = 688 pixels above it.
        DrawImageRotated3F(SkillAnimPos[v].x, SkillAnimPos[v].y, 15.0f, 86.0f, 4.0, 8.0, 0.0,
                           s.funka[int(SkillAnimParamB[v])], 1);
    }
    EndAnimDraw();
}

// ================================ Skill 11 ================================================

int SkillAnimStep011(int32_t side) {
    Battler& actor = AnimActor(side);
    switch (SkillAnimPhase) {
    case 0: {
        WaveBulletSetUp(side);
        const Vec2 a = DollCentre(actor);
        SkillAnimPos[kChargeEffect] = SkillAnimPos[kBall] = a;
        SkillAnimScale[kChargeEffect] = DollSize(actor);
        SkillAnimParamA[kChargeEffect] = 0.0f;
        SkillAnimAlpha[kChargeEffect] = SkillAnimAlpha[kBall] = 0.0f;
        SkillAnimScale[kBall] = 0.0f;
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        return 1;
    }
    case 1: {
        // f is the count before this call, so the charge runs over 64 calls, f 0 to 63.
        const int f = SkillAnimFrame++;
        if (f == 0) {
            SkillAnimAlpha[kChargeEffect] = SkillAnimAlpha[kBall] = 255.0f;
            PlaySoundEffect(41);
        }
        // Four frames a cell, sixteen cells: the effect goes round exactly once in the 64 frames.
        SkillAnimParamA[kChargeEffect] = float((f / 4) % 16);
        // Computed from the frame instead of added up: a doll of size 2 has a ball of scale 1 at f
        // 32.
        SkillAnimScale[kBall] = float(double(DollSize(actor)) * double(f) / 64.0);
        if (f >= 63) {
            SetDollPose(actor, PoseActing);
            SkillAnimAlpha[kChargeEffect] = SkillAnimAlpha[kBall] = 0.0f;
            AdvanceAnimPhase();
        }
        return 1;
    }
    case 2:
        return WaveBulletPhase(side);
    case 3:
        return WaveBulletClose(side);
    default:
        return 0;
    }
}

void SkillAnimDrawFront011(int32_t side) {
    const int flip = side == 1 ? 1 : 0;
    BeginAnimDraw();
    // The step sets both charge sprites to 0 or 255 and nothing between, so one blend setting
    // serves the two.
    SetBlendMode(kBlendAdd, 255);
    if (Shown(kChargeEffect))
        DrawImageRotatedF(SkillAnimPos[kChargeEffect].x, SkillAnimPos[kChargeEffect].y,
                          double(SkillAnimScale[kChargeEffect]), 0.0,
                          ChargeOrangeImage[int(SkillAnimParamA[kChargeEffect]) & 15], 1, flip);
    if (Shown(kBall))
        DrawImageRotatedF(SkillAnimPos[kBall].x, SkillAnimPos[kBall].y, double(SkillAnimScale[kBall]), 0.0,
                          SkillEffectSheets.oodama[12], 1, flip);
    // Comes last because it switches to point sampling, which the charge sprites must not get. It
    // reads three cells from the given address, here 18 to 20.
    DrawWaveBullet(&SkillEffectSheets.hadoudan_2[18], flip);
    EndAnimDraw();
}

// ================================ Skill 12 ================================================

int SkillAnimStep012(int32_t side) {
    Battler& actor = AnimActor(side);
    Battler& target = AnimTarget(side);
    const double d = AnimDirection(side);
    const Vec2 c = DollCentre(target);
    const double s = DollSize(target);
    switch (SkillAnimPhase) {
    case 0: {
        // The sight sweeps a Z over the target: along the upper edge, diagonally to the opposite
        // lower corner, along the lower edge, then to the centre, 16 frames for each stroke. The
        // corners lie 16 pixels per size class from the centre on both axes.
        SkillAnimPos[kSight] = Vec2{float(double(c.x) - 16.0 * s * d), float(double(c.y) - 16.0 * s)};
        HeadFor(kSight, Vec2{float(double(c.x) + 16.0 * s * d), float(double(c.y) - 16.0 * s)}, 16.0);
        SkillAnimScale[kSight] = 4.0f;
        SkillAnimAlpha[kSight] = 255.0f;
        SkillAnimPos[kCrosshair] = c;
        SkillAnimScale[kCrosshair] = 64.0f;
        SkillAnimAlpha[kCrosshair] = 0.0f;
        SkillAnimParamA[kCrosshair] = 1.0f;
        SkillAnimPos[kFlash] = c;
        SkillAnimScale[kFlash] = 0.5f;
        SkillAnimAlpha[kFlash] = 0.0f;
        const Vec2 a = DollCentre(actor);
        // The muzzle sits 64 pixels beyond the doll's own 32 per size class, at the target's
        // height, which keeps the beam level.
        SkillAnimPos[kMuzzle] = Vec2{float(double(a.x) + (double(DollSize(actor)) * 32.0 + 64.0) * d), c.y};
        SkillAnimScale[kMuzzle] = 0.0f;
        SkillAnimParamA[kMuzzle] = SkillAnimParamB[kMuzzle] = 0.0f;
        // The head must stand at the muzzle before HeadFor measures its way to the target.
        SkillAnimPos[kBeamHead] = SkillAnimPos[kMuzzle];
        HeadFor(kBeamHead, c, 30.0);
        SkillAnimAlpha[kBeamHead] = 0.0f;
        target.tintColour = int32_t(MakeColor(0, 0, 0));
        target.tintLevel = 0.0f;
        SkillAnimAlpha[kScreenTintSlot] = 0.0f;
        StartChargeAura(Vec2{float(double(a.x) + double(DollSize(actor)) * 32.0 * d), c.y});
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        return 1;
    }
    case 1: {  // aim
        const int m = SkillAnimFrame++;
        if (m == 0) SetDollPose(actor, PoseActing);
        if (m <= 64) {
            // The new heading is set before the move, on the call after the sixteenth step of the
            // former stroke, when the sight has reached its corner.
            if (m == 16) HeadFor(kSight, Vec2{float(double(c.x) - 16.0 * s * d), float(double(c.y) + 16.0 * s)}, 16.0);
            if (m == 32) HeadFor(kSight, Vec2{float(double(c.x) + 16.0 * s * d), float(double(c.y) + 16.0 * s)}, 16.0);
            if (m == 48) HeadFor(kSight, c, 16.0);
            MoveSprite(kSight);
            if (m == 64) {
                // The move at m 64 is one more than the last stroke needs; this puts the sight
                // back on the centre, rounding errors included.
                SkillAnimPos[kSight] = SkillAnimPos[kCrosshair] = c;
                PlaySoundEffect(3);
            }
        } else {
            // Steps of 32 pass 255 on the eighth call (8 * 32 = 256), at m 72; the sight gives way
            // to the crosshair then.
            if (RaiseLevel(SkillAnimAlpha[kCrosshair], 32.0)) SkillAnimAlpha[kSight] = 0.0f;
            // From 64 down to 4 takes fifteen calls, m 65 to 79; the clamp holds it there until
            // the phase ends at m 81.
            SkillAnimScale[kCrosshair] -= 4.0;
            if (SkillAnimScale[kCrosshair] < 4.0f) SkillAnimScale[kCrosshair] = 4.0f;
            GrowChargeAura(DollSize(actor), 3.0, 32.0);
        }
        if (m > 80) {
            SkillAnimAlpha[kSight] = 0.0f;
            SkillAnimAlpha[kCrosshair] = 255.0f;
            SkillAnimScale[kCrosshair] = 4.0f;
            AdvanceAnimPhase();
        }
        return 1;
    }
    case 2: {  // shot
        const int e = SkillAnimFrame++;
        PulseFactor(SkillAnimParamA[kMuzzle], SkillAnimParamB[kMuzzle]);
        if (e < 29) {
            if (e == 0) PlaySoundEffect(SoundCharge);
            // Sixteen steps of 0.1875 make 3, so the muzzle has its full width well before the
            // beam starts at e 29.
            SkillAnimScale[kMuzzle] += 0.1875;
            if (SkillAnimScale[kMuzzle] > 3.0f) SkillAnimScale[kMuzzle] = 3.0f;
        } else if (e < 119) {
            if (e == 29) PlaySoundEffect(SoundFire);
            SkillAnimAlpha[kBeamHead] = 255.0f;
            MoveSprite(kBeamHead);
            // The counter is already e + 1, so this is e 59. The head started at e 29 and arrived
            // with its thirtieth move at e 58; the hit falls on the next call, which hides the
            // beam at once.
            if (SkillAnimFrame == 60) {
                SkillAnimAlpha[kCrosshair] = SkillAnimAlpha[kMuzzle] = SkillAnimAlpha[kBeamHead] = 0.0f;
                SkillAnimScale[kAuraSlot] = 0.0f;
                PlaySoundEffect(SoundHit);
                target.tintLevel = 255.0f;
                SetDollPose(target, PoseHit);
                AdvanceAnimPhase();
                return 1;
            }
        }
        if (e + 1 >= 239) {  // never reached: the hit ends the phase first
            SkillAnimPhase = kDonePhase;
            SkillAnimFrame = 0;
        }
        return 1;
    }
    case 3:  // the flash after the hit
        // 15.9375 is 255 / 16: the flash and the tint are full after sixteen calls, and the rest
        // of the 60 frames hold them there.
        RaiseLevel(SkillAnimAlpha[kFlash], 15.9375);
        RaiseLevel(SkillAnimAlpha[kScreenTintSlot], 15.9375);
        if (++SkillAnimFrame >= 60) AdvanceAnimPhase();
        return 1;
    case 4:  // fade
        target.tintLevel = LoweredLevel(target.tintLevel, 16.0);
        LowerLevel(SkillAnimAlpha[kScreenTintSlot], 15.9375);
        LowerLevel(SkillAnimAlpha[kFlash], 16.0);
        SetDollPose(actor, PoseNormal);
        // Both are compared with 0 because target tint and screen tint fall by different steps;
        // the course ends only when neither is left on screen.
        if (SkillAnimAlpha[kScreenTintSlot] == 0.0f && target.tintLevel == 0.0f) {
            SkillAnimAlpha[kFlash] = 0.0f;
            FinishAnimSteps();
        }
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawFront012(int32_t) {
    const SkillEffectSheetsRecord& s = SkillEffectSheets;
    BeginAnimDraw();
    if (Shown(kSight)) {
        SetBlendMode(kBlendAlpha, 255);
        DrawImageRotatedF(SkillAnimPos[kSight].x, SkillAnimPos[kSight].y, 4.0, 0.0, SyoujunImage[0], 1);
    }
    DrawSlotSprite(kCrosshair, kBlendAlpha, SyoujunImage[int(SkillAnimParamA[kCrosshair]) % 3],
               double(SkillAnimScale[kCrosshair]), 0.0);
    DrawUprightAura(s.mgc6[5]);
    if (Shown(kBeamHead)) {
        const Vec2 m = SkillAnimPos[kMuzzle], h = SkillAnimPos[kBeamHead];
        // ParamA is the pulse that PulseFactor keeps moving; at pulse 1 and scale 3 the beam's
        // width factor is 0.75.
        const double width = double(SkillAnimParamA[kMuzzle]) * double(SkillAnimScale[kMuzzle]) / 4.0;
        SetBlendMode(kBlendAdd, 255);
        DrawImageRotatedF(m.x, m.y, width, 0.0, s.beamEnd[5], 1);
        DrawImageRotatedF(h.x, h.y, width, 0.0, s.beamEnd[5], 1);
        // The strip between the two ends is pivoted at its row 16 and stretched by distance / 16:
        // with the head 320 pixels to the right the factor is 20, and 16 rows * 20 cover the gap.
        // It is negative when the head lies to the left.
        DrawImageRotated3F(m.x, m.y, 32.0f, 16.0f, width, (double(h.x) - double(m.x)) / 16.0, PI / 2.0, s.beam[5], 1);
    }
    DrawSlotSprite(kFlash, kBlendAlpha, s.maru[0], 0.5, 0.0);
    EndAnimDraw();
}

// ================================ Skill 13 ================================================

int SkillAnimStep013(int32_t side) {
    Battler& actor = AnimActor(side);
    const Vec2 a = DollCentre(actor);
    const double size = DollSize(actor);
    switch (SkillAnimPhase) {
    case 0: {
        WaveBulletSetUp(side);
        const double d = AnimDirection(side);
        for (int k = 0; k < 8; ++k) {
            const int t = kTalisman + k;
            // Talisman 0 stands above the actor and the others follow in steps of 45 degrees,
            // their sense of rotation set by the side's direction.
            SkillAnimParamA[t] = float(double(k) * PI / 4.0 * d - PI / 2.0);
            SkillAnimParamB[t] = float(32.0 * size);
            PlaceOnCircle(t, a);
            double turn = double(k) * PI / 4.0 * d;
            if (turn >= 2.0 * PI) turn -= 2.0 * PI;
            SkillAnimAngle[t] = float(turn);
            SkillAnimScale[t] = float(size);
            SkillAnimAlpha[t] = 0.0f;
            // Start frames 1, 9, 17 and so on to 57, compared with b, which is 1 on the first
            // call.
            SkillAnimParamC[t] = float(8 * k + 1);
            SkillAnimParamD[t] = float(kTalismanCells[k]);
        }
        SkillAnimPos[kBall] = a;
        SkillAnimScale[kBall] = 0.0f;
        SkillAnimAlpha[kBall] = 0.0f;
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        // The set-up call goes straight on to the first charge frame, so talisman 0 starts to show
        // in that same call.
        [[fallthrough]];
    }
    case 1: {
        const int c = SkillAnimFrame++;
        const int b = c + 1;
        if (c <= 62) {
            OncePerCallSound appear;
            for (int k = 0; k < 8; ++k) {
                const int t = kTalisman + k;
                if (int(SkillAnimParamC[t]) == b) appear.Play(23);
                // Talisman 0 gets 255 / 8 = 31.875 on b 1 to 8 and is full just as talisman 1
                // starts on b 9.
                if (int(SkillAnimParamC[t]) <= b) RaiseLevel(SkillAnimAlpha[t], 31.875);
            }
        } else if (c <= 126) {
            if (c == 63) PlaySoundEffect(41);
            SkillAnimAlpha[kBall] = 255.0f;
            SkillAnimScale[kBall] = float(double(b - 65) / 64.0 * size);
            for (int k = 0; k < 8; ++k) {
                const int t = kTalisman + k;
                // b runs from 64 to 127 here, so the radius shrinks from 32 to 0.5 per size class
                // and the ring closes on the actor. The angle in ParamA is untouched, so the
                // talismans move straight inwards.
                SkillAnimParamB[t] = float((32.0 - double(b - 64) * 0.5) * size);
                PlaceOnCircle(t, a);
            }
        } else {
            // Reached once, at c 127: this call hides the charge and hands over to the bullet that
            // phase 0 prepared.
            for (int k = 0; k < 8; ++k) SkillAnimAlpha[kTalisman + k] = 0.0f;
            SkillAnimAlpha[kBall] = 0.0f;
            SetDollPose(actor, PoseActing);
            AdvanceAnimPhase();
        }
        return 1;
    }
    case 2:
        return WaveBulletPhase(side);
    case 3:
        return WaveBulletClose(side);
    default:
        return 0;
    }
}

void SkillAnimDrawFront013(int32_t side) {
    const int flip = side == 1 ? 1 : 0;
    const SkillEffectSheetsRecord& s = SkillEffectSheets;
    BeginAnimDraw();
    for (int k = 0; k < 8; ++k) {
        const int t = kTalisman + k;
        DrawSlotSprite(t, kBlendAlpha, s.fuda[int(SkillAnimParamD[t])], double(SkillAnimScale[t]),
                   double(SkillAnimAngle[t]), flip);
    }
    // The talismans above are sampled bilinearly; the ball and the bullet are point sampled.
    SetSampleFilter(0);
    if (Shown(kBall)) {
        SetBlendMode(kBlendAdd, 255);
        DrawImageRotatedF(SkillAnimPos[kBall].x, SkillAnimPos[kBall].y, double(SkillAnimScale[kBall]), 0.0,
                          s.oodama[0], 1, flip);
    }
    DrawWaveBullet(&s.hadoudan_3[0], flip);
    EndAnimDraw();
}

// ================================ Skill 14 ================================================
// An object: ParamA start frame, ParamB hit, ParamC bounced off the ground.

int SkillAnimStep014(int32_t side) {
    Battler& actor = AnimActor(side);
    Battler& target = AnimTarget(side);
    const Vec2 t = DollCentre(target);
    switch (SkillAnimPhase) {
    case 0: {
        const double ts = DollSize(target);
        for (int k = 0; k < kObjects; ++k) {
            // The objects wait above the screen at y -128. The spread across the target grows with
            // its size, and subtracting 15 centres it.
            SkillAnimPos[k] = Vec2{float(double(t.x) + double(GetRandom(30) - 15) * ts), -128.0f};
            SkillAnimVel[k] = Vec2{};
            SkillAnimScale[k] = 4.0f;
            SkillAnimAlpha[k] = 0.0f;
            // The 1 added keeps the start off frame 0; the random part makes the objects fall at
            // different times.
            SkillAnimParamA[k] = float(GetRandom(16) + 1);
            SkillAnimParamB[k] = SkillAnimParamC[k] = 0.0f;
        }
        const Vec2 a = DollCentre(actor);
        const double as = DollSize(actor), d = AnimDirection(side);
        SkillAnimPos[kMark] = Vec2{float(double(a.x) - as * 24.0 * d), float(double(a.y) - as * 24.0)};
        SkillAnimScale[kMark] = 0.0f;
        SkillAnimAlpha[kMark] = 0.0f;
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        return 1;
    }
    case 1: {
        const int b = SkillAnimFrame++;
        if (b == 0) {
            SkillAnimAlpha[kMark] = 255.0f;
            SetDollPose(actor, PoseActing);
            PlaySoundEffect(71);
        }
        // Grows from 1/8 to 7/8 of the actor's size class over b 0 to 6 and keeps that scale until
        // b 31 hides it: 1.75 for size 2.
        if (b < 7) SkillAnimScale[kMark] = float(double(DollSize(actor)) * double(b + 1) / 8.0);
        if (b >= 31) {
            SkillAnimAlpha[kMark] = 0.0f;
            AdvanceAnimPhase();
        }
        return 1;
    }
    case 2: {
        // Frames 0 to 119 are played; the call after them only closes.
        if (SkillAnimFrame > 119) {
            SetDollPose(actor, PoseNormal);
            FinishAnimSteps();
            return 1;
        }
        const int n = SkillAnimFrame;
        // New in each call and shared by the objects: several starting or hitting in one frame
        // give one sound, while the next frame can sound again.
        OncePerCallSound fall, hit;
        for (int k = 0; k < kObjects; ++k) {
            if (n < int(SkillAnimParamA[k])) continue;
            if (n == int(SkillAnimParamA[k])) {
                SkillAnimAlpha[k] = 255.0f;
                fall.Play(113);
            }
            // Speed grows before the move, so n calls fall n(n + 1) / 2 pixels: after 16 calls an
            // object has come 136, from -128 to 8.
            SkillAnimVel[k].y += 1.0;
            MoveSprite(k);
            const double scale = SkillAnimScale[k];
            // The point tested is 9 * 4 = 36 pixels to the left of and above the object's
            // position.
            const float hx = float(double(SkillAnimPos[k].x) - 9.0 * scale);
            const float hy = float(double(SkillAnimPos[k].y) - 9.0 * scale);
            // ParamB allows one hit for each object; without it the object would be thrown up
            // again on every frame spent inside the circle.
            if (SkillAnimParamB[k] == 0.0f && HitTestDollImage(target, hx, hy, 0.0)) {
                // With 1 added before the next move, the object rises 11 + 10 + ... + 1 = 66
                // pixels and is back at this height after 23 calls.
                SkillAnimVel[k].y = -12.0f;
                // Pushes the object away from the target's centre: 20 pixels to the right of it
                // adds 2 to the speed, to the left subtracts.
                SkillAnimVel[k].x -= (double(t.x) - double(SkillAnimPos[k].x)) * 0.1;
                SkillAnimParamB[k] = 1.0f;
                hit.Play(68);
                SetDollPose(target, PoseHit);
            }
            // One bounce off the ground, whether or not the target was hit before; after that
            // ParamC lets the object fall through.
            if (SkillAnimParamC[k] == 0.0f && double(SkillAnimPos[k].y) > kGroundLine - 9.0 * scale) {
                SkillAnimVel[k].y = -12.0f;
                SkillAnimParamC[k] = 1.0f;
            }
        }
        SkillAnimFrame = n + 1;
        return 1;
    }
    default:
        return 0;
    }
}

void SkillAnimDrawFront014(int32_t side) {
    BeginAnimDraw();
    DrawSlotSprite(kMark, kBlendAlpha, SurpriseImage, double(SkillAnimScale[kMark]), 0.0, side == 0 ? 1 : 0);
    for (int k = 0; k < kObjects; ++k) DrawSlotSprite(k, kBlendAdd, SkillEffectSheets.tyuudama[1], 4.0, 0.0, side == 1 ? 1 : 0);
    EndAnimDraw();
}

// ================================ Skill 15 ================================================

int SkillAnimStep015(int32_t side) { return CirclingOrbsStep(side, 71, 68); }

void SkillAnimDrawFront015(int32_t side) { DrawCirclingOrbs(side, kBlendAdd, SkillEffectSheets.oodama[0]); }

// ================================ Skill 16 ================================================
// A spark: ParamA start radius, ParamB radius, ParamC appearance frame,
// ParamD life, ParamE its angle from the star.

namespace {

void Close016(int32_t side) {
    Battler& actor = AnimActor(side);
    // At 2 a call the star is still at 15 when the 120 frames are over, so the end of the phase
    // has to clear it along with the rock and the lines.
    LowerLevel(SkillAnimAlpha[kStar], 2.0);
    MoveSprite(kRock);
    BlinkLines(kLines);
    SetDollPose(AnimTarget(side), PoseHit);
    if (++SkillAnimFrame >= 120) {
        SetDollPose(actor, PoseNormal);
        SkillAnimAlpha[kStar] = SkillAnimAlpha[kRock] = SkillAnimAlpha[kLines] = 0.0f;
        FinishAnimSteps();
    }
}

void SetUp016(int32_t side) {
    // Must come before the loop: PlaceSpark reads the star's position.
    SkillAnimPos[kStar] = Vec2{480.0f, 180.0f};
    SkillAnimVel[kStar] = Vec2{};
    SkillAnimScale[kStar] = 0.0f;
    SkillAnimAlpha[kStar] = 0.0f;
    for (int k = 0; k < kSparks; ++k) {
        const int p = kSpark + k;
        SkillAnimParamA[p] = SkillAnimParamB[p] = 480.0f;
        SkillAnimParamC[p] = float(GetRandom(60));
        SkillAnimParamD[p] = 30.0f;
        // Directions in steps of PI / 10, 18 degrees apart.
        SkillAnimParamE[p] = float(double(GetRandom(20)) * PI / 10.0);
        PlaceSpark(p);
        SkillAnimScale[p] = 4.0f;
        SkillAnimAlpha[p] = 0.0f;
    }
    // The rock is lit from the start but waits 300 pixels below the 720 high screen; nothing moves
    // it until late in Body016.
    SkillAnimPos[kRock] = Vec2{480.0f, 1020.0f};
    SkillAnimVel[kRock] = Vec2{0.0f, -16.0f};
    SkillAnimScale[kRock] = 4.0f;
    SkillAnimAlpha[kRock] = 255.0f;
    SkillAnimPos[kLines] = Vec2{480.0f, 278.0f};
    SkillAnimScale[kLines] = 4.0f;
    SkillAnimAlpha[kLines] = 0.0f;
    SkillAnimParamA[kLines] = 0.0f;
    EnterFirstPhase();
}

void Open016(int32_t side) {
    Battler& actor = AnimActor(side);
    const int c = SkillAnimFrame++;
    if (c == 0) {
        SetDollPose(actor, PoseActing);
        PlaySoundEffect(41);
        SkillAnimAlpha[kStar] = 255.0f;
    }
    // Frames 0 to 60 make 61 steps, so the star enters its fall at scale 15.25.
    if (c <= 60) SkillAnimScale[kStar] += 0.25;
    for (int k = 0; k < kSparks; ++k) {
        const int p = kSpark + k;
        if (c <= 60 && c == int(SkillAnimParamC[p])) SkillAnimAlpha[p] = 255.0f;
        // Passes over sparks that have not appeared yet and those whose life has run out.
        if (!Shown(p)) continue;
        const double start = SkillAnimParamA[p];
        // The radius follows from the spark's age, 480 / 30 = 16 less per frame. On its thirtieth
        // and last update it is 480 - 29 * 16 = 16, just short of the star.
        SkillAnimParamB[p] = float(start - double(c - int(SkillAnimParamC[p])) * (start / 30.0));
        PlaceSpark(p);
        SkillAnimParamD[p] -= 1.0;
        if (SkillAnimParamD[p] <= 0.0f) SkillAnimAlpha[p] = 0.0f;
    }
    if (c > 89) {
        for (int k = 0; k < kSparks; ++k) SkillAnimAlpha[kSpark + k] = 0.0f;
        // The fall starts at c 90 and speeds up by 1 a call: 25 calls add 325 pixels, which takes
        // the star from 180 to 505, the first place past 490, at c 114.
        SkillAnimVel[kStar].y += 1.0;
        MoveSprite(kStar);
        if (SkillAnimPos[kStar].y >= 490.0f) {
            PlaySoundEffect(111);
            AdvanceAnimPhase();
        }
    }
}

void Body016(int32_t side) {
    // Counted first, so n starts at 1. The rock moves for n 121 to 180, 60 steps of 16, and has
    // come from y 1020 to 60 when the hit sounds.
    const int n = ++SkillAnimFrame;
    SkillAnimScale[kStar] += 0.5;
    if (n >= 121) {
        MoveSprite(kRock);
        BlinkLines(kLines);
    }
    if (n >= 180) {
        PlaySoundEffect(SoundHit);
        AdvanceAnimPhase();
    }
}

}  // namespace

int SkillAnimStep016(int32_t side) {
    // The functions are given in the order of the course. The opening and the body move the phase
    // on themselves with AdvanceAnimPhase, and the closing ends the course with FinishAnimSteps.
    return ThreePhaseStep(side, SetUp016, Open016, Body016, Close016);
}

void SkillAnimDrawFront016(int32_t) {
    const SkillEffectSheetsRecord& s = SkillEffectSheets;
    BeginAnimDraw();
    // Drawn from back to front: sparks, star, then the rock and the speed lines over them.
    for (int k = 0; k < kSparks; ++k) DrawSlotSprite(kSpark + k, kBlendAdd, s.tyuudama[12], 4.0, 0.0);
    DrawSlotSprite(kStar, kBlendAdd, s.oodama[12], double(SkillAnimScale[kStar]), 0.0);
    DrawSlotSprite(kRock, kBlendAlpha, s.iwa_temae, 4.0, 0.0);
    DrawSlotSprite(kLines, kBlendAlpha, SpeedLines2Image, 4.0, 0.0);
    EndAnimDraw();
}

