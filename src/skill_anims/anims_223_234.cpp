/*
 * Each skill pairs a step function, which moves sprites a frame at a time, with draw callbacks
 * that paint those sprites. Everything passes between them through the global SkillAnim arrays,
 * indexed by slot, with SkillAnimPhase and SkillAnimFrame as the clock. The skills reuse the same
 * low slots with different meanings for the Param arrays, so a set-up has to fill its slots before
 * later phases or a draw read them. Skills 223 and 224 run their own phase switch; others hand
 * set-up and phase functions to the kit's step helpers, which decide when each one runs.
 */
#include "skill_anims/anims_223_234.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/orbits.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/plants.h"
#include "skill_anims/kit/summons.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/volleys.h"
#include "skill_anims/own_images.h"

namespace {

// Velocity toward `to` that arrives in `frames` moves.
void AimInFrames(int slot, Vec2 to, double frames) {
    // The slot's position must already be set, since both the direction and the distance are
    // measured from it. The speed is constant: a target 300 pixels away with `frames` 30 gives 10
    // pixels a move.
    PolarToVector(SkillAnimVel[slot], float(AngleTo(SkillAnimPos[slot], to)),
                  float(DistanceTo(SkillAnimPos[slot], to) / frames));
}

}  // namespace

// ================================ Skills 223 and 224 ======================================

namespace {
constexpr int kPicture = 1001;
}  // namespace

// The scrolling picture of skills 223 and 224: three copies 576 apart in
// SkillAnimPos[1001..1003] (scale SkillAnimScale[1001], level
// SkillAnimAlpha[1001]) moving by `speed` down the screen a frame (negative:
// up), the later copies above the first when moving down, below when up.
static int ScrollingPictureStep(int32_t side, double speed) {
    Battler& actor = AnimActor(side);
    float& level = SkillAnimAlpha[kPicture];
    if (SkillAnimPhase == 0) {
        // The spare copies lie on the side the picture comes from, so the scroll brings them into
        // view. At speed 8 the first copy starts at y 278 and the others at -298 and -874; at
        // speed -8 they start at 854 and 1430.
        const double gap = speed > 0.0 ? -576.0 : 576.0;
        SkillAnimPos[kPicture] = Vec2{DollCentre(actor).x, 278.0f};
        for (int k = 1; k < 3; ++k)
            SkillAnimPos[kPicture + k] =
                Vec2{SkillAnimPos[kPicture].x, float(double(SkillAnimPos[kPicture + k - 1].y) + gap)};
        SkillAnimScale[kPicture] = 4.0f;
        level = 0.0f;
        EnterFirstPhase();
        return 1;
    }
    // Phases 1 to 3 move the copies before the level is handled, so the scroll keeps an even pace
    // through both fades. The set-up call returns earlier and leaves them in place.
    if (SkillAnimPhase > 3) return 0;
    for (int k = 0; k < 3; ++k) SkillAnimPos[kPicture + k].y = float(double(SkillAnimPos[kPicture + k].y) + speed);
    switch (SkillAnimPhase) {
    case 1:  // fade in
        if (++SkillAnimFrame == 1) {
            PlaySoundEffect(103);
            SetDollPose(actor, PoseActing);
        }
        level += kFadeStep;
        // Clamping to exactly 255 keeps the overshoot of the last step out of the level, so the
        // fade out starts from full brightness.
        if (level >= 255.0f) {
            level = 255.0f;
            AdvanceAnimPhase();
        }
        return 1;
    case 2:  // pour, 60 frames
        // Sixty frames at 8 pixels scroll the picture 480 pixels, less than the 576 between two
        // copies.
        if (++SkillAnimFrame >= 60) AdvanceAnimPhase();
        return 1;
    default:  // fade out
        level -= kFadeStep;
        if (level <= 0.0f) {
            level = 0.0f;
            SetDollPose(actor, PoseNormal);
            FinishAnimSteps();
        }
        return 1;
    }
}

// While the level truncates above 0: the three copies added at it, `image`
// at their positions cut to whole pixels, scale 4 (a whole draw callback).
static void DrawScrollingPicture(int image) {
    BeginAnimDraw();
    // Only the drawing depends on the level; EndAnimDraw has to run at level 0 too, to match the
    // BeginAnimDraw above.
    const int level = LevelOf(SkillAnimAlpha[kPicture]);
    if (level > 0) {
        SetBlendMode(kBlendAdd, level);
        for (int k = 0; k < 3; ++k) {
            const Vec2 p = SkillAnimPos[kPicture + k];
            DrawImageRotated(int(std::lround(p.x)), int(std::lround(p.y)), 4.0, 0.0, image, 1);
        }
    }
    EndAnimDraw();
}

int SkillAnimStep223(int32_t side) { return ScrollingPictureStep(side, 8.0); }
void SkillAnimDrawBack223(int32_t) { DrawScrollingPicture(IyashinoameImage); }

int SkillAnimStep224(int32_t side) { return ScrollingPictureStep(side, -8.0); }
void SkillAnimDrawBack224(int32_t) { DrawScrollingPicture(ShinpinokazeImage); }

// ================================ Skills 225, 226 and 234 =================================
// Drops 0-15: age ParamA, start frame ParamB.

namespace {

// End.
void Close225(int32_t side) {
    Battler& actor = AnimActor(side);
    SetDollPose(actor, PoseNormal);
    FinishAnimSteps();
}

void SetUp225(int32_t side) {
    const Battler& target = AnimTarget(side);
    const double st = SizeOf(target);
    const Vec2 t = DollCentre(target);
    // Four waves of four drops: k % 4 picks the column and k / 4 the wave. For a target of size 1
    // the columns lie at -24, -8, 8 and 24 from its centre, and the waves start on frames 1, 9, 17
    // and 25. All begin 32 sizes above the centre.
    for (int k = 0; k < 16; ++k) {
        SkillAnimPos[k] = Vec2{float(double(t.x) - 32.0 * st + 16.0 * st * double(k % 4) + 8.0),
                               float(double(t.y) - 32.0 * st)};
        SkillAnimScale[k] = float(st / 4.0);
        SkillAnimAlpha[k] = SkillAnimAngle[k] = 0.0f;
        SkillAnimParamA[k] = 0.0f;
        SkillAnimParamB[k] = float(8 * (k / 4) + 1);
    }
    EnterFirstPhase();
}

// Wait, 16 frames.
void Open225(int32_t side) {
    Battler& actor = AnimActor(side);
    if (++SkillAnimFrame == 1) SetDollPose(actor, PoseActing);
    if (SkillAnimFrame >= 16) AdvanceAnimPhase();
}

// Rain, frames 1-89.
void Body225(int32_t side) {
    const Battler& target = AnimTarget(side);
    const double st = SizeOf(target);
    const int f = ++SkillAnimFrame;
    if (f == 1) PlaySoundEffect(106);
    const double centreY = DollCentre(target).y;
    for (int k = 0; k < 16; ++k) {
        // A drop that has not started keeps its age at 0 and its level at 0, so each wave begins
        // the same sway from the same height.
        if (double(SkillAnimParamB[k]) > double(f)) continue;
        SkillAnimParamA[k] += 1.0;
        if (f == int(SkillAnimParamB[k])) SkillAnimAlpha[k] = 255.0f;
        SkillAnimPos[k].y = float(double(SkillAnimPos[k].y) + st);
        // The cosine is added to x as a speed, not set as an offset. Its period is 22.5 frames, so
        // a drop swings about 3.6 sizes to one side of its column and back again.
        SkillAnimPos[k].x =
            float(double(SkillAnimPos[k].x) + std::cos(double(SkillAnimParamA[k]) * PI / 11.25) * st);
        // At one size a frame a drop needs 32 moves to reach the centre and starts to fade on
        // about the 33rd. Steps of 16 use up 255 in 16 frames, so the last wave, started on frame
        // 25, is gone around frame 72, before the phase ends at 89.
        if (double(SkillAnimPos[k].y) > centreY) LowerLevel(SkillAnimAlpha[k], 16.0);
    }
    if (f >= 89) AdvanceAnimPhase();
}

}  // namespace

int SkillAnimStep225(int32_t side) {
    return ThreePhaseStep(side, SetUp225, Open225, Body225, Close225, true);
}

namespace {
// The three skills share slots 0-15 and differ here only in the sheet cell, so a change to this
// layer shows in all of them.
void DrawDrops(int cell) {
    BeginAnimDraw();
    DrawSpriteLayer(0, 15, kBlendAdd, SkillEffectSheets.tyuudama[cell], false);
    EndAnimDraw();
}
}  // namespace

void SkillAnimDrawFront225(int32_t) { DrawDrops(10); }
void SkillAnimDrawFront226(int32_t) { DrawDrops(7); }
void SkillAnimDrawFront234(int32_t) { DrawDrops(11); }

// ================================ Skill 227 ===============================================

int SkillAnimStep227(int32_t side) { return BeastSummonStep(side); }
void SkillAnimDrawFront227(int32_t) { DrawBeastSummon(SeiryuuImage); }

// ================================ Skill 228 ===============================================

void SkillAnimDrawBack228(int32_t) { DrawActorOrbiters(1, SkillEffectSheets.tyoudan[10]); }
void SkillAnimDrawFront228(int32_t) { DrawActorOrbiters(0, SkillEffectSheets.tyoudan[10]); }

// ================================ Skill 229 ===============================================
// Pods 0-2 (launch frame ParamA), seeds 3-5.

namespace {
constexpr int kPods = 0, kSeeds = 3;
}  // namespace

namespace {

// Pods and seeds are both prepared here but kept at level 0. The seeds already wait at the
// target's centre with speeds of 8 at 0, 120 and 240 degrees, so Burst229 only has to light them
// and start moving them.
void SetUp229(int32_t side) {
    const Vec2 s = UprightAuraPlace(side), t = DollCentre(AnimTarget(side));
    const double dir = AngleTo(s, t);
    for (int k = 0; k < 3; ++k) {
        const int pod = kPods + k, seed = kSeeds + k;
        SkillAnimPos[pod] = s;
        AimInFrames(pod, t, 30.0);
        // The sprite is turned a quarter turn past its flight direction: a pod flying straight
        // right, at angle 0, is drawn at PI / 2.
        SkillAnimAngle[pod] = float(dir + PI / 2.0);
        SkillAnimScale[pod] = 4.0f;
        SkillAnimAlpha[pod] = 0.0f;
        SkillAnimParamA[pod] = float(5 * k);
        SkillAnimPos[seed] = t;
        PolarToVector(SkillAnimVel[seed], float(double(k) * 2.0 * PI / 3.0), 8.0f);
        SkillAnimScale[seed] = 4.0f;
        SkillAnimAlpha[seed] = SkillAnimAngle[seed] = 0.0f;
    }
    StartChargeAura(s);
    EnterFirstPhase();
}

void Burst229(int32_t side) {
    Battler& actor = AnimActor(side);
    // `c` is the count before the increment, so the first frame is 0 and the pod with launch frame
    // 0 is lit and moved at once.
    const int c = SkillAnimFrame++;
    TurnChargeAura();
    if (c <= 49) {
        OncePerCallSound launch, hit;
        for (int pod = kPods; pod < kPods + 3; ++pod) {
            // The launches on 0, 5 and 10 each get exactly 30 moves, matching the 30 given to
            // AimInFrames, and hit on 30, 35 and 40. A later launch or a longer flight must still
            // fit within frame 49, where this branch ends.
            const int l = int(SkillAnimParamA[pod]);
            if (c >= l && c < l + 30) MoveSprite(pod);
            if (c == l) {
                SkillAnimAlpha[pod] = 255.0f;
                launch.Play(71);
            }
            if (c == l + 30) {
                hit.Play(68);
                SetDollPose(AnimTarget(side), PoseHit);
            }
        }
    } else if (c < 65) {
        if (c == 50) {
            for (int seed = kSeeds; seed < kSeeds + 3; ++seed) SkillAnimAlpha[seed] = 255.0f;
            PlaySoundEffect(138);
            SetDollPose(AnimTarget(side), PoseHit);
        }
        // Fifteen moves of 8, on frames 50 to 64, carry each seed 120 pixels out. No branch covers
        // frames 65 to 79, so the seeds hang still there.
        for (int k = 0; k < 3; ++k) {
            LowerLevel(SkillAnimAlpha[kPods + k], 16.0);
            MoveSprite(kSeeds + k);
        }
    } else if (c >= 80) {
        // The actor's centre is taken once, on frame 80. The 30 moves on frames 80 to 109 then
        // bring the seeds onto it just as the phase ends.
        if (c == 80)
            for (int seed = kSeeds; seed < kSeeds + 3; ++seed) AimInFrames(seed, DollCentre(actor), 30.0);
        for (int seed = kSeeds; seed < kSeeds + 3; ++seed) MoveSprite(seed);
    }
    if (c + 1 >= 110) AdvanceAnimPhase();
}

void Fade229(int32_t side) {
    Battler& actor = AnimActor(side);
    TurnChargeAura();
    SetDollPose(actor, PoseNormal);
    for (int seed = kSeeds; seed < kSeeds + 3; ++seed) {
        // Both steps are a sixteenth of the starting value, 255 / 16 and 4 / 16, so a seed loses
        // its light and its size together over 16 frames.
        LowerLevel(SkillAnimAlpha[seed], 15.9375);
        SkillAnimScale[seed] -= 0.25;
    }
    if (ShrinkChargeAura(DollSize(actor), 3.0)) {
        // The fade in Burst229 takes 15 steps of 16 off the pods, 240 of 255, so it is this loop
        // that brings them to 0. The seed scale has no lower clamp in this phase and is set to 0
        // here as well.
        for (int k = 0; k < 6; ++k) SkillAnimAlpha[k] = 0.0f;
        for (int seed = kSeeds; seed < kSeeds + 3; ++seed) SkillAnimScale[seed] = 0.0f;
        FinishAnimSteps();
    }
}

}  // namespace

int SkillAnimStep229(int32_t side) {
    return ChargedShotStep(side, SetUp229, Burst229, Fade229);
}

void SkillAnimDrawFront229(int32_t) {
    BeginAnimDraw();
    DrawUprightAura(SkillEffectSheets.mgc6[3]);
    for (int k = 0; k < 3; ++k) {
        DrawSlotSprite(kPods + k, kBlendAdd, SkillEffectSheets.uroko[3], double(SkillAnimScale[kPods + k]),
                       double(SkillAnimAngle[kPods + k]));
        DrawSlotSprite(kSeeds + k, kBlendAdd, SkillEffectSheets.tyuudama[3], double(SkillAnimScale[kSeeds + k]), 0.0);
    }
    EndAnimDraw();
}

// ================================ Skill 230 ===============================================
// Seeds 0-2: launch frame ParamA, hit ParamB.

int SkillAnimStep230(int32_t side) { return BouncingSeedStep(side, false); }

void SkillAnimDrawFront230(int32_t) {
    DrawAuraAndShots(SkillEffectSheets.mgc5[3], 3, &SkillEffectSheets.tyuudama[1], false, false);
}

// ================================ Skill 231 ===============================================

namespace {
// Fixes the last two arguments so that the set-up has the one-parameter form HitAndFadeVolleyStep
// is given.
void TwoOrbFans(int32_t side) { OrbFanGroupsSetUp(side, 2, 24.0); }
}  // namespace

int SkillAnimStep231(int32_t side) { return HitAndFadeVolleyStep(side, TwoOrbFans, 8, 60); }

void SkillAnimDrawFront231(int32_t) {
    DrawAuraAndShots(SkillEffectSheets.mgc6[3], 8, &SkillEffectSheets.tyuudama[3], false, false);
}

// ================================ Skill 232 ===============================================
// Petals 0-15: hover point Goal, arrived ParamA, hover age ParamB, start
// frame ParamC.

namespace {
constexpr int kPetals = 16;

// One axis of the approach: a third of the way (or onto the point within a
// pixel); true once on it.
bool ApproachAxis(float& p, float goal) {
    // The remaining gap shrinks to about two thirds on each call, which alone would never quite
    // arrive; the snap below one pixel ends it. From a gap of 9 it runs 6, 4, 2.7, 1.8, 1.2, 0.8,
    // and the seventh call lands on the goal.
    const double gap = double(goal) - double(p);
    if (std::fabs(gap) < 1.0) {
        p = goal;
        return true;
    }
    p = float(double(p) + gap / 3.0000001);
    return p == goal;
}
}  // namespace

namespace {

// Fade.
void Close232(int32_t side) {
    Battler& actor = AnimActor(side);
    const double sa = SizeOf(actor);
    TurnChargeAura();
    SetDollPose(actor, PoseNormal);
    if (ShrinkChargeAura(float(sa), 4.0)) FinishAnimSteps();
}

void SetUp232(int32_t side) {
    Battler& actor = AnimActor(side);
    const double sa = SizeOf(actor);
    const Vec2 a = DollCentre(actor), t = DollCentre(AnimTarget(side));
    const double aim = AngleTo(a, t);
    double s = 1.0;
    for (int i = 0; i < kPetals; ++i) {
        // Flipping on odd `i` only gives the signs +, -, -, +, +, -, -, and so on. The sign picks
        // the side of the hover point and also the side of the dart, so a petal hovering right of
        // the actor gets a positive turn from the aim.
        if (i % 2 == 1) s = -s;
        SkillAnimPos[i] = a;
        const double hx = double(GetRandom(32)) * s * sa, hy = -double(GetRandom(32)) * sa;
        SkillAnimGoal[i] = Vec2{float(double(a.x) + hx), float(double(a.y) + hy)};
        // The spread grows by 2.8125 degrees per petal: petal 1 darts at about -2.8 degrees from
        // the aim, petal 2 at -5.6, petal 3 at +8.4 and petal 15 at +42.2.
        PolarToVector(SkillAnimVel[i], float(aim + double(i) * s * (45.0 / 16.0) * PI / 180.0), 12.0f);
        SkillAnimAngle[i] = float(AngleTo(a, SkillAnimGoal[i]) + PI / 2.0);
        SkillAnimScale[i] = 2.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamA[i] = SkillAnimParamB[i] = 0.0f;
        SkillAnimParamC[i] = float(2 * i + 1);
    }
    StartChargeAura(a);
    EnterFirstPhase();
}

// Charge, 16 frames.
void Open232(int32_t side) {
    Battler& actor = AnimActor(side);
    const double sa = SizeOf(actor);
    ChargeAuraFrame(side, float(sa), 4.0, 48.0);
}

// Cloud, frames 1-179.
void Body232(int32_t side) {
    const int f = ++SkillAnimFrame;
    TurnChargeAura();
    OncePerCallSound show, hit;
    for (int i = 0; i < kPetals; ++i) {
        if (double(SkillAnimParamC[i]) > double(f)) continue;
        if (f == int(SkillAnimParamC[i])) {
            SkillAnimAlpha[i] = 255.0f;
            show.Play(71);
        }
        if (SkillAnimParamA[i] == 0.0f) {
            // Both results are stored before they are combined. Calling the second inside the &&
            // would hold y still until x had arrived. An axis already on its goal keeps answering
            // true, so the two may arrive on different frames.
            const bool onX = ApproachAxis(SkillAnimPos[i].x, SkillAnimGoal[i].x);
            const bool onY = ApproachAxis(SkillAnimPos[i].y, SkillAnimGoal[i].y);
            if (onX && onY) SkillAnimParamA[i] = 1.0f;
        } else {
            SkillAnimParamB[i] += 1.0;
            const double age = SkillAnimParamB[i];
            // The hover lasts ages 1 to 44. The petal sinks 44 pixels while the cosine goes from
            // nearly 1 to nearly -1, carrying it almost 28 pixels right and then back to its
            // starting x. From age 45 it flies with the velocity set in SetUp232.
            if (age < 45.0) {
                const double sway = std::cos(age * PI / 45.0);
                SkillAnimPos[i].y += 1.0;
                SkillAnimPos[i].x = float(double(SkillAnimPos[i].x) + 2.0 * sway);
                SkillAnimAngle[i] = float(PI / 2.0 + sway);
            } else {
                MoveSprite(i);
                SkillAnimAngle[i] =
                    float(std::atan2(double(SkillAnimVel[i].y), double(SkillAnimVel[i].x)) + PI / 2.0);
            }
        }
    }
    // Runs after the loop, so the petals are tested at this frame's positions.
    PutOutStruckShots(side, kPetals, hit);
    if (f >= 179) AdvanceAnimPhase();
}

}  // namespace

int SkillAnimStep232(int32_t side) {
    return ThreePhaseStep(side, SetUp232, Open232, Body232, Close232);
}

void SkillAnimDrawBack232(int32_t) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Full, kBlendAdd, SkillEffectSheets.mgc5[3]);
    EndAnimDraw();
}

void SkillAnimDrawFront232(int32_t) {
    BeginAnimDraw();
    DrawSpriteLayer(0, kPetals - 1, kBlendAdd, SkillEffectSheets.petal[0]);
    EndAnimDraw();
}

// ================================ Skill 233 ===============================================
// Skill 58's three lines of three diamonds at scale 4, in slots 0-8.

void SkillAnimDrawFront233(int32_t) {
    BeginAnimDraw();
    DrawSpriteLayer(0, 8, kBlendAlpha, SkillEffectSheets.fuda[3]);
    EndAnimDraw();
}

int SkillAnimStep233(int32_t side) { return DiamondFanVolleyStep(side, 4.0); }
