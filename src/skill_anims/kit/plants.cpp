/*
 * Runs and draws plant-themed attacks: a pod that bursts into seeds, swirling petals, a leaf
 * storm, ripening pods, and falling or bouncing seeds. The step functions are called once per
 * frame, switch on SkillAnimPhase and keep their state in the shared SkillAnim slots, so one
 * animation owns those slots at a time. Elements are given a start frame at set-up and wait until
 * the phase's frame counter reaches it. The ParamA-ParamE arrays mean something different in each
 * animation, so check the matching set-up before reusing one. The draw functions only read what
 * the step left behind.
 */
#include "skill_anims/kit/plants.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/falls.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/volleys.h"

double SizeOf(const Battler& b) { return double(DollSize(b)); }

// An orbit angle kept within -pi..pi.
void WrapOrbitAngle(float& angle) {
    // Takes off or adds one full turn, which is enough for an angle that moves by less than that
    // between calls.
    if (double(angle) > PI) angle = float(double(angle) - 2.0 * PI);
    else if (double(angle) < -PI) angle = float(double(angle) + 2.0 * PI);
}

// A cell timer counting frames: the cell advances every 4 frames through
// `count` cells and starts over; answers 1 when it wrapped to cell 0.
int CycleCell(float& timer, float& cell, int count) {
    // With a count of 3 the fourth call shows cell 1, the eighth cell 2, and the twelfth goes back
    // to cell 0 and answers 1.
    timer += 1.0;
    if (timer < 4.0f) return 0;
    timer = 0.0f;
    cell += 1.0;
    if (int(cell) < count) return 0;
    cell = 0.0f;
    return 1;
}

// Spiral elements around a rising base point: position = base + (rx cos w,
// ry sin w); the layer flag (ParamB: 1 front, 0 back) follows the sign of w.
void PlaceOnEllipse(int slot, Vec2 base, double rx, double ry, float angle) {
    SkillAnimPos[slot] = Vec2{float(double(base.x) + rx * std::cos(double(angle))),
                              float(double(base.y) + ry * std::sin(double(angle)))};
}

void SetLayerFlag(float& flag, float angle) {
    // At exactly 0 the flag keeps its earlier value, so it needs a starting value. Here 1 means
    // front, the reverse of the depth flags in orbits.cpp.
    if (angle > 0.0f) flag = 1.0f;
    else if (angle < 0.0f) flag = 0.0f;
}

namespace {

void FadeSeedBurst(int32_t side) {
    Battler& actor = AnimActor(side);
    TurnChargeAura();
    SetDollPose(actor, PoseNormal);
    for (int seed = 1; seed <= 5; ++seed) {
        LowerLevel(SkillAnimAlpha[seed], 15.9375);
        // Scale 4 in steps of 0.25 and level 255 in steps of 15.9375 both run out after 16 frames.
        // The phase itself ends with the aura's shrinking, not with the seeds.
        SkillAnimScale[seed] -= 0.25;
    }
    if (ShrinkChargeAura(DollSize(actor), 3.0)) {
        for (int seed = 1; seed <= 5; ++seed) SkillAnimAlpha[seed] = SkillAnimScale[seed] = 0.0f;
        FinishAnimSteps();
    }
}

void SetUpSeedBurst(int32_t side) {
    Battler& actor = AnimActor(side);
    const Vec2 s = FrontOf(side, DollCentre(actor).y), t = DollCentre(AnimTarget(side));
    SkillAnimPos[0] = s;
    // Slot 0 flies in a straight line. A thirtieth of the distance per frame brings it to the
    // target's centre after the 30 moves of frames 0-29.
    PolarToVector(SkillAnimVel[0], float(AngleTo(s, t)), float(DistanceTo(s, t) / 30.0));
    SkillAnimScale[0] = 4.0f;
    SkillAnimAlpha[0] = SkillAnimAngle[0] = 0.0f;
    for (int k = 0; k < 5; ++k) {
        const int seed = 1 + k;
        SkillAnimPos[seed] = t;
        // The seeds leave 72 degrees apart at 8 pixels a frame; their 15 moves take them 120
        // pixels from the centre.
        PolarToVector(SkillAnimVel[seed], float(double(k) * 2.0 * PI / 5.0), 8.0f);
        SkillAnimScale[seed] = 4.0f;
        SkillAnimAlpha[seed] = SkillAnimAngle[seed] = 0.0f;
    }
    StartChargeAura(s);
    EnterFirstPhase();
}

void SeedBurst(int32_t side) {
    Battler& actor = AnimActor(side);
    // The frames are split as follows: 0-29 the flight to the target, 30-44 the burst outwards,
    // 45-59 a pause with the seeds hanging still, 60-89 their way to the actor.
    const int c = SkillAnimFrame++;
    TurnChargeAura();
    if (c < 30) {
        MoveSprite(0);
        if (c == 0) {
            SkillAnimAlpha[0] = 255.0f;
            PlaySoundEffect(89);
        }
    } else if (c < 45) {
        if (c == 30) {
            for (int seed = 1; seed <= 5; ++seed) SkillAnimAlpha[seed] = 255.0f;
            PlaySoundEffect(SoundHit);
            SetDollPose(AnimTarget(side), PoseHit);
        }
        LowerLevel(SkillAnimAlpha[0], 16.0);
        for (int seed = 1; seed <= 5; ++seed) MoveSprite(seed);
        // Sounds in frames 32, 36, 40 and 44.
        if (c % 4 == 0) PlaySoundEffect(138);
    } else if (c >= 60) {
        if (c == 60) {
            // The seeds are aimed again from where they stopped, each with its own speed, so that
            // all five reach the actor's centre together after the 30 moves of frames 60-89. The
            // actor's position is read once, in frame 60.
            const Vec2 a = DollCentre(actor);
            for (int seed = 1; seed <= 5; ++seed)
                PolarToVector(SkillAnimVel[seed], float(AngleTo(SkillAnimPos[seed], a)),
                              float(DistanceTo(SkillAnimPos[seed], a) / 30.0));
        }
        for (int seed = 1; seed <= 5; ++seed) MoveSprite(seed);
    }
    if (c + 1 >= 90) AdvanceAnimPhase();
}

}  // namespace

int SeedBurstStep(int32_t side) {
    return ChargedShotStep(side, SetUpSeedBurst, SeedBurst, FadeSeedBurst, true);
}

void DrawPodAndSeeds(int cell) {
    BeginAnimDraw();
    // One cell index picks the picture in all three sheets, so it has to be valid in each of them.
    DrawUprightAura(SkillEffectSheets.mgc6[cell]);
    DrawSlot(0, kBlendAdd, SkillEffectSheets.oodama[cell], 0.0);
    for (int seed = 1; seed <= 5; ++seed) DrawSlot(seed, kBlendAdd, SkillEffectSheets.tyuudama[cell], 0.0);
    EndAnimDraw();
}

void PetalSwirlSetUp(int32_t side) {
    const double d = AnimDirection(side);
    for (int i = 0; i < 9; ++i) {
        SkillAnimGoal[i] = Vec2{480.0f, 426.0f};
        SkillAnimParamA[i] = float(d > 0.0 ? PI : 0.0);
        PlaceOnEllipse(i, SkillAnimGoal[i], 256.0, 64.0, SkillAnimParamA[i]);
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = SkillAnimAngle[i] = 0.0f;
        SkillAnimParamD[i] = SkillAnimParamE[i] = 0.0f;
        SkillAnimParamB[i] = 1.0f;
        // Petal i joins at frame 10 x i. PetalSwirlFrame turns a petal 9 degrees a frame, so
        // neighbours follow each other a quarter turn apart.
        SkillAnimParamC[i] = float(10 * i);
    }
}

void PetalSwirlFrame(int32_t side, int c) {
    const double d = AnimDirection(side);
    for (int i = 0; i < 9; ++i) {
        if (double(SkillAnimParamC[i]) > double(c)) continue;
        RaiseLevel(SkillAnimAlpha[i], 15.9375);
        // The orbit's centre climbs 4 pixels a frame, 160 pixels in the 40 frames of a full turn.
        // A waiting petal is skipped above, so its climb begins at its own start frame.
        SkillAnimGoal[i].y -= 4.0;
        PlaceOnEllipse(i, SkillAnimGoal[i], 256.0, 64.0, SkillAnimParamA[i]);
        // The flag is taken from the angle the petal was just placed at; setting it after the turn
        // would put the petal in the wrong layer for a frame at each crossing.
        SetLayerFlag(SkillAnimParamB[i], SkillAnimParamA[i]);
        SkillAnimParamA[i] = float(double(SkillAnimParamA[i]) - d * PI / 20.0);
        WrapOrbitAngle(SkillAnimParamA[i]);
        CycleCell(SkillAnimParamE[i], SkillAnimParamD[i], 3);
    }
}

void DrawSwirlPetals(float front, int elements, int mode, int firstCell) {
    // Meant for two passes, with `front` 0 and 1. The exact comparison holds because the flag is
    // only ever set to those two values here.
    for (int i = 0; i < elements; ++i)
        if (SkillAnimParamB[i] == front)
            DrawSlot(i, mode, SkillEffectSheets.hanabira[firstCell + int(SkillAnimParamD[i]) % 3], 0.0);
}

namespace {

constexpr int kLeaves = 16;

// Pods use slots 0-3, the four sparks of each pod slots 10-25, and the ring slot 30. More pods or
// sparks would run into the ring's slot.
constexpr int kPods = 4, kSparks = 10, kRing = 30;

int SparkOf(int pod, int j) { return kSparks + 4 * pod + j; }

}  // namespace

// The level while below `top`: += step, held at `top`.
void RaiseTo(float& level, double step, double top) { level = RaisedLevel(level, step, top); }

int LeafStormStep(int32_t side, bool randomCells, bool actorActs) {
    Battler& actor = AnimActor(side);
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    switch (SkillAnimPhase) {
    case 0: {
        const Battler& target = AnimTarget(side);
        const double d = AnimDirection(side), st = SizeOf(target);
        // The leaves start 160 pixels behind the actor and fly level across the screen at 32
        // pixels a frame.
        const float x = float(double(DollCentre(actor).x) - 160.0 * d);
        const double ty = DollCentre(target).y;
        for (int i = 0; i < kLeaves; ++i) {
            // The random offset is in units of 4 pixels times the target's size, so the stream is
            // as tall as the target is large. A draw of 10 puts the leaf level with the target's
            // centre.
            SkillAnimPos[i] = Vec2{x, float(ty + double(GetRandom(20) - 10) * 4.0 * st)};
            SkillAnimVel[i] = Vec2{float(32.0 * d), 0.0f};
            SkillAnimScale[i] = 4.0f;
            SkillAnimAngle[i] = float(double(GetRandom(18)) * PI / 18.0);
            SkillAnimAlpha[i] = 0.0f;
            SkillAnimParamA[i] = SkillAnimParamB[i] = SkillAnimParamC[i] = 0.0f;
            SkillAnimParamD[i] = float(4 * i);
            // ParamE is the first of a leaf's three cells: 3 by default, or 0 or 6 at random.
            // ParamA, running through 0-2, is added to it when drawing.
            SkillAnimParamE[i] = 3.0f;
            if (randomCells) SkillAnimParamE[i] = GetRandom(1) == 1 ? 6.0f : 0.0f;
        }
        tint = 0.0f;
        PlaySoundEffect(149);
        if (actorActs) SetDollPose(actor, PoseActing);
        EnterFirstPhase();
        return 1;
    }
    case 1:  // tint, 16 frames
        // 16 steps of 6.375 make exactly 102, so the tint is complete as the phase ends.
        RaiseTo(tint, 6.375, 102.0);
        if (++SkillAnimFrame >= 16) AdvanceAnimPhase();
        return 1;
    case 2: {  // storm, frames 0-119
        const int c = SkillAnimFrame++;
        // Shared by the leaves of one call, so several hits in the same frame give one sound.
        OncePerCallSound hit;
        for (int i = 0; i < kLeaves; ++i) {
            if (double(SkillAnimParamD[i]) > double(c)) continue;
            if (c == int(SkillAnimParamD[i])) SkillAnimAlpha[i] = 255.0f;
            MoveSprite(i);
            CycleCells(SkillAnimParamB[i], SkillAnimParamA[i], 0, 3);
            // ParamC marks a leaf that has hit. It flies on through the target, and without the
            // mark it would hit again in each frame of contact.
            if (SkillAnimParamC[i] == 0.0f && HitsTarget(side, i)) {
                SkillAnimParamC[i] = 1.0f;
                hit.Play(68);
                SetDollPose(AnimTarget(side), PoseHit);
            }
        }
        // The last leaf starts in frame 60 and still gets 60 moves, 1920 pixels, so the leaves are
        // off the screen before the next phase stops moving them.
        if (c + 1 >= 120) AdvanceAnimPhase();
        return 1;
    }
    case 3:  // untint
        tint = float(double(tint) - 6.375);
        if (tint <= 0.0f) {
            tint = 0.0f;
            for (int i = 0; i < kLeaves; ++i) SkillAnimAlpha[i] = 0.0f;
            SetDollPose(actor, PoseNormal);
            FinishAnimSteps();
        }
        return 1;
    default:
        return 0;
    }
}

void DrawLeafStorm() {
    BeginAnimDraw();
    for (int i = 0; i < kLeaves; ++i)
        DrawSlotSprite(i, kBlendAlpha, SkillEffectSheets.hanabira[int(SkillAnimParamE[i] + SkillAnimParamA[i]) % 9],
                       double(SkillAnimScale[i]), double(SkillAnimAngle[i]));
    EndAnimDraw();
}

namespace {

void FadePods(int32_t side) {
    Battler& actor = AnimActor(side);
    const Battler& target = AnimTarget(side);
    const double st = SizeOf(target);
    SkillAnimAngle[kRing] = float(double(SkillAnimAngle[kRing]) + 0.01 * PI);
    // The ring's scale decides when this phase ends. It loses a sixteenth of the target's size per
    // frame, in step with the pods, which fade and shrink over 16 frames.
    SkillAnimScale[kRing] = float(double(SkillAnimScale[kRing]) - st / 16.0);
    for (int i = 0; i < kPods; ++i) {
        LowerLevel(SkillAnimAlpha[i], 15.9375);
        SkillAnimScale[i] -= 0.25;
    }
    SetDollPose(actor, PoseNormal);
    if (SkillAnimScale[kRing] <= 0.0f) {
        for (int i = 0; i < kPods; ++i) SkillAnimAlpha[i] = SkillAnimScale[i] = 0.0f;
        SkillAnimScale[kRing] = 0.0f;
        FinishAnimSteps();
    }
}

void SetUpPods(int32_t side) {
    Battler& actor = AnimActor(side);
    const Battler& target = AnimTarget(side);
    const double st = SizeOf(target);
    const Vec2 t = DollCentre(target), a = DollCentre(actor);
    for (int i = 0; i < kPods; ++i) {
        // The pods stand on the diagonals, at 45, 135, 225 and 315 degrees.
        const double dir = PI / 4.0 + double(i) * PI / 2.0;
        Vec2 off;
        PolarToVector(off, float(dir), float(30.0 * st));
        SkillAnimPos[i] = Vec2{float(double(t.x) + double(off.x)), float(double(t.y) + double(off.y))};
        SkillAnimScale[i] = SkillAnimAlpha[i] = SkillAnimAngle[i] = 0.0f;
        SkillAnimParamA[i] = 0.0f;
        const double dx = double(a.x) - double(SkillAnimPos[i].x), dy = double(a.y) - double(SkillAnimPos[i].y);
        // A thirtieth of the way to the actor per frame, used in frames 60-89 of Pods, so near and
        // far pods arrive together.
        PolarToVector(SkillAnimVel[i], float(std::atan2(dy, dx)), float(std::sqrt(dx * dx + dy * dy) / 30.0));
        for (int j = 0; j < 4; ++j) {
            const int s = SparkOf(i, j);
            SkillAnimPos[s] = t;
            // Sparks leave the target's centre in their pod's direction. 15 moves of 2 x size
            // cover the 30 x size at which the pod stands, so changing one of these numbers means
            // changing the others.
            PolarToVector(SkillAnimVel[s], float(dir), float(2.0 * st));
            SkillAnimScale[s] = 1.0f;
            SkillAnimAlpha[s] = SkillAnimAngle[s] = 0.0f;
            SkillAnimParamA[s] = float(10 * j);
        }
    }
    SkillAnimPos[kRing] = t;
    SkillAnimScale[kRing] = SkillAnimAngle[kRing] = 0.0f;
    EnterFirstPhase();
}

void PodsGrow(int32_t side) {
    Battler& actor = AnimActor(side);
    const Battler& target = AnimTarget(side);
    const double st = SizeOf(target);
    const int f = ++SkillAnimFrame;
    if (f == 1) SetDollPose(actor, PoseActing);
    SkillAnimAngle[kRing] = float(double(SkillAnimAngle[kRing]) + 0.01 * PI);
    // The ring reaches the target's size in 16 steps, as many frames as this phase has.
    RaiseTo(SkillAnimScale[kRing], st / 16.0, st);
    if (f >= 16) {
        SetDollPose(AnimTarget(side), PoseHit);
        AdvanceAnimPhase();
    }
}

void Pods(int32_t side) {
    const int c = SkillAnimFrame++;
    SkillAnimAngle[kRing] = float(double(SkillAnimAngle[kRing]) + 0.01 * PI);
    // The fourth spark arrives at its pod in frame 45, with the others.
    if (c <= 45) {
        OncePerCallSound show;
        for (int i = 0; i < kPods; ++i) {
            for (int j = 0; j < 4; ++j) {
                const int s = SparkOf(i, j), launch = int(SkillAnimParamA[s]);
                // Spark j of each pod starts in frame 10 x j. The four pods launch together, which
                // is why the sound is limited to one per call.
                if (c == launch) {
                    SkillAnimAlpha[s] = 255.0f;
                    show.Play(138);
                }
                if (SkillAnimAlpha[s] > 0.0f) MoveSprite(s);
                if (c == launch + 15) {
                    SkillAnimAlpha[s] = 0.0f;
                    // Each spark that arrives adds 1 to the pod's scale: 1 in frame 15, then 2, 3
                    // and 4 in frames 25, 35 and 45.
                    SkillAnimScale[i] += 1.0;
                }
            }
            // The first spark makes the pod visible. ParamA keeps this from running again while
            // the scale stays at 1 until the next spark.
            if (SkillAnimScale[i] == 1.0f && SkillAnimParamA[i] == 0.0f) {
                SkillAnimParamA[i] = 1.0f;
                SkillAnimAlpha[i] = 255.0f;
            }
        }
    }
    if (c == 45)
        for (int s = kSparks; s < kSparks + 4 * kPods; ++s) SkillAnimAlpha[s] = 0.0f;
    if (c >= 60)
        for (int i = 0; i < kPods; ++i) MoveSprite(i);
    if (c + 1 >= 90) AdvanceAnimPhase();
}

}  // namespace

int RipeningPodsStep(int32_t side) {
    return ThreePhaseStep(side, SetUpPods, PodsGrow, Pods, FadePods);
}

void DrawPodRing(int image) {
    BeginAnimDraw();
    SetBlendMode(kBlendAdd, 255);
    // Drawn at full level with no test, so the scale alone hides the ring: it is 0 after the
    // set-up and again after the fade.
    DrawImageRotatedF(SkillAnimPos[kRing].x, SkillAnimPos[kRing].y, double(SkillAnimScale[kRing]),
                      double(SkillAnimAngle[kRing]), image, 1);
    EndAnimDraw();
}

void DrawPodsAndSparks(int image) {
    BeginAnimDraw();
    for (int i = 0; i < kPods; ++i) {
        DrawSlotSprite(i, kBlendAdd, image, double(SkillAnimScale[i]), 0.0);
        for (int j = 0; j < 4; ++j) {
            const int s = SparkOf(i, j);
            DrawSlotSprite(s, kBlendAdd, image, double(SkillAnimScale[s]), 0.0);
        }
    }
    EndAnimDraw();
}

void DrawForestBack(int image, float pivotX) {
    BeginAnimDraw();
    const int level = LevelOf(SkillAnimAlpha[0]);
    if (level > 0) {
        SetBlendMode(kBlendAdd, level);
        const double scale = SkillAnimScale[0];
        // The picture's point (pivotX, 150) sits on slot 0's position, so the picture grows and
        // shrinks around that point.
        DrawImageRotated3F(SkillAnimPos[0].x, SkillAnimPos[0].y, pivotX, 150.0f, scale, scale, 0.0, image, 1);
    }
    EndAnimDraw();
}

int FallingSeedsStep(int32_t side, double scale, double angle, bool endAtZero) {
    Battler& actor = AnimActor(side);
    const Battler& target = AnimTarget(side);
    const double st = SizeOf(target);
    float& ringLevel = SkillAnimAlpha[kAuraSlot];
    switch (SkillAnimPhase) {
    case 0: {
        const double d = AnimDirection(side), tx = DollCentre(target).x;
        for (int k = 0; k < 3; ++k) {
            // Three seeds side by side above the screen, 16 pixels times the target's size apart,
            // with the middle one over the target's centre.
            SkillAnimPos[k] = Vec2{float(tx + double(16 * k - 16) * st * d), -128.0f};
            SkillAnimVel[k] = Vec2{0.0f, 16.0f};
            SkillAnimAngle[k] = float(angle);
            SkillAnimScale[k] = float(scale);
            SkillAnimAlpha[k] = 0.0f;
            SkillAnimParamA[k] = float(10 * k);
            SkillAnimParamB[k] = 0.0f;
        }
        StartChargeAura(GroundAuraPlace(float(tx)));
        // Set after StartChargeAura, and it keeps the aura dark during the fall; phase 3 lights it
        // in its first frame.
        ringLevel = 0.0f;
        EnterFirstPhase();
        return 1;
    }
    case 1:
        SetDollPose(actor, PoseActing);
        AdvanceAnimPhase();
        return 1;
    case 2: {  // fall, frames 0-59
        const int c = SkillAnimFrame++;
        OncePerCallSound show;
        for (int k = 0; k < 3; ++k) {
            if (double(SkillAnimParamA[k]) > double(c)) continue;
            if (c == int(SkillAnimParamA[k])) {
                SkillAnimAlpha[k] = 255.0f;
                show.Play(113);
            }
            // A landed seed stays where it crossed the ground line, still visible, until the bloom
            // fades it.
            if (SkillAnimParamB[k] != 0.0f) continue;
            MoveSprite(k);
            if (double(SkillAnimPos[k].y) > kGroundLine) SkillAnimParamB[k] = 1.0f;
        }
        if (c + 1 >= 60) AdvanceAnimPhase();
        return 1;
    }
    case 3: {  // bloom, frames 0 on
        const int c = SkillAnimFrame++;
        if (c == 0) {
            PlaySoundEffect(88);
            ringLevel = 255.0f;
        }
        if (c <= 15) {
            for (int k = 0; k < 3; ++k) LowerLevel(SkillAnimAlpha[k], 15.9375);
            // The aura grows during frames 0-15 while the seeds fade, then stays at its size until
            // its level drops from frame 48 on.
            GrowChargeAura(float(st), 4.0, 48.0);
        }
        TurnChargeAura();
        if (c >= 48) {
            ringLevel = float(double(ringLevel) - 8.5);
            // 30 steps of 8.5 bring 255 to exactly 0 in frame 77. With `endAtZero` the animation
            // ends there; otherwise it takes one more frame to fall below 0.
            if (ringLevel < 0.0f || (endAtZero && ringLevel <= 0.0f)) {
                ringLevel = 0.0f;
                SetDollPose(actor, PoseNormal);
                FinishAnimSteps();
            }
        }
        return 1;
    }
    default:
        return 0;
    }
}

int BouncingSeedStep(int32_t side, bool bounceOffTarget) {
    switch (SkillAnimPhase) {
    case 0: {
        const Vec2 s = UprightAuraPlace(side), t = DollCentre(AnimTarget(side));
        for (int k = 0; k < 3; ++k) {
            SkillAnimPos[k] = s;
            // The same throw as in SetUpLobbedShots: with 1 added to the vertical speed after each
            // move, it passes 16 pixels above the target's centre after 32 frames.
            SkillAnimVel[k] = Vec2{float((double(t.x) - double(s.x)) / 32.0),
                                   float((double(t.y) - double(s.y)) / 32.0 - 16.0)};
            SkillAnimScale[k] = 3.0f;
            SkillAnimAlpha[k] = SkillAnimAngle[k] = 0.0f;
            // Start frames 1, 17 and 33. They begin at 1 because the throw counts its frame up
            // before comparing.
            SkillAnimParamA[k] = float(16 * k + 1);
            SkillAnimParamB[k] = 0.0f;
        }
        StartChargeAura(s);
        EnterFirstPhase();
        return 1;
    }
    case 1:
        StandardChargePhase(side);
        return 1;
    case 2: {  // throw, frames 1-179
        const int f = ++SkillAnimFrame;
        TurnChargeAura();
        OncePerCallSound launch, hit;
        bool anyOnScreen = false;
        // Every seed due moves before any is tested against the ground and
        // the target, so a frame's throw is heard before its hits.
        for (int k = 0; k < 3; ++k) {
            if (double(SkillAnimParamA[k]) > double(f)) continue;
            if (f == int(SkillAnimParamA[k])) {
                SkillAnimAlpha[k] = 255.0f;
                launch.Play(102);
            }
            MoveSprite(k);
            SkillAnimVel[k].y += 1.0;
        }
        for (int k = 0; k < 3; ++k) {
            GroundBounce(k);
            if (SkillAnimParamB[k] == 0.0f && HitsTarget(side, k)) {
                if (bounceOffTarget) {
                    // The seed rebounds with 0.8 of its vertical and half of its horizontal speed:
                    // (6, 10) becomes (3, -8). ParamB then keeps it from hitting a second time.
                    SkillAnimVel[k].y = float(-0.8 * double(SkillAnimVel[k].y));
                    SkillAnimVel[k].x = float(0.5 * double(SkillAnimVel[k].x));
                } else {
                    // The seed only turns invisible. It keeps moving and still counts in the
                    // screen test below, so the phase does not end at the hit.
                    SkillAnimAlpha[k] = 0.0f;
                }
                SkillAnimParamB[k] = 1.0f;
                hit.Play(68);
                SetDollPose(AnimTarget(side), PoseHit);
            }
            // The test uses the point four frames of travel back at the current speed, so a seed
            // counts as on screen for a while after it has left. The phase ends when no seed
            // passes the test, or at frame 179.
            const Vec2 behind{float(double(SkillAnimPos[k].x) - 4.0 * double(SkillAnimVel[k].x)),
                              float(double(SkillAnimPos[k].y) - 4.0 * double(SkillAnimVel[k].y))};
            if (RectContainsPoint(IntRect{0, 0, 960, 720}, behind)) anyOnScreen = true;
        }
        if (!anyOnScreen || f >= 179) AdvanceAnimPhase();
        return 1;
    }
    case 3:
        return StandardFadePhase(side, 0, 3);
    default:
        return 0;
    }
}
