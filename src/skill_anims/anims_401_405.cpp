/*
 * Steps and draws lightning skill animations, keeping their state in the shared SkillAnim arrays,
 * where each skill lays out its own slots. Skills 401, 402 and 405 pass four functions (set-up,
 * opening, body, closing) to ThreePhaseStep, skill 404 switches on the phase itself, and skill 403
 * relies on the lance volley of the kit. The set-up has to fill the slots before the others read
 * them, and the draw functions show what the step left there. Skills 401 and 405 also ramp the
 * level of the screen tint slot up in the opening and down in the closing.
 */
#include "skill_anims/anims_401_405.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/volleys.h"
#include "skill_anims/own_images.h"

namespace {

// A cell cycle over cells 0..count - 1 (ParamA the cell, ParamB its timer).
void CycleSlotCells(int slot, int count) { CycleCells(SkillAnimParamB[slot], SkillAnimParamA[slot], 0, count); }

// The screen tint level one ramp step up (held at 64) or down (held at 0);
// going down answers 1 once it is 0.
void RaiseTint() {
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    // Steps of 4 reach 64 in 16 calls; further calls change nothing.
    tint += 4.0;
    if (tint > 64.0f) tint = 64.0f;
}
int LowerTint() {
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    tint -= 4.0;
    // From 64 the 16th call gets to 0 and answers 1. A call at 0 answers 1 as well, so a closing
    // with no darkness left ends at once.
    if (tint > 0.0f) return 0;
    tint = 0.0f;
    return 1;
}

// 2/15 as a 32-bit float.
constexpr double kSparkScaleStep = double(2.0f / 15.0f);

}  // namespace

// ================================ Skill 401 ===============================================
// Bolt segments 0-3 (ParamA the cell: 0 the tip, 1 the body); the charge
// picture in slot 4 (ParamA its cell, ParamB its cell timer); ParamC[0] 1 once
// the bolt has hit.
namespace {
constexpr int kCharge = 4;
}

namespace {

// The darkness lifts.
void Close401(int32_t side) {
    Battler& actor = AnimActor(side);
    if (LowerTint()) {
        SetDollPose(actor, PoseNormal);
        FinishAnimSteps();
    }
}

void SetUp401(int32_t side) {
    Battler& actor = AnimActor(side);
    const Vec2 t = DollCentre(AnimTarget(side));
    for (int i = 0; i < 4; ++i) {
        // The segments are stacked upward 320 apart, at -160, -480, -800 and -1120, with the tip
        // lowest. Moving equally, they stay one continuous bolt.
        SkillAnimPos[i] = Vec2{t.x, float(-160.0 - 320.0 * i)};
        SkillAnimVel[i] = Vec2{0.0f, 32.0f};
        SkillAnimScale[i] = 4.0f;
        // The bolt has its full level from the start; it is its height that keeps it waiting, as
        // nothing moves it before Body401.
        SkillAnimAlpha[i] = 255.0f;
        SkillAnimParamA[i] = i == 0 ? 0.0f : 1.0f;
        SkillAnimParamB[i] = 0.0f;
    }
    SkillAnimParamC[0] = 0.0f;
    SkillAnimPos[kCharge] = Vec2{DollCentre(actor).x, float(kGroundLine)};
    SkillAnimScale[kCharge] = 4.0f;
    SkillAnimAlpha[kCharge] = 255.0f;
    SkillAnimParamA[kCharge] = SkillAnimParamB[kCharge] = 0.0f;
    SkillAnimAlpha[kScreenTintSlot] = 0.0f;
    PlaySoundEffect(76);
    SetDollPose(actor, PoseActing);
    EnterFirstPhase();
}

// The charge at the actor's feet.
void Open401(int32_t side) {
    if (PhaseOver(32)) {
        // The call that ends the opening also hides the charge, because neither the body nor the
        // closing touches its level.
        SkillAnimAlpha[kCharge] = 0.0f;
        return;
    }
    ++SkillAnimFrame;
    CycleSlotCells(kCharge, 4);
    // The darkness is full after 16 of the 32 frames and is held for the rest.
    RaiseTint();
}

// The strike, frames 0-89.
void Body401(int32_t side) {
    if (PhaseOver(90)) return;
    if (SkillAnimFrame++ == 0) {
        PlaySoundEffect(109);
        PlaySoundEffect(72);
    }
    for (int i = 0; i < 4; ++i) {
        // The step is written out here and matches the velocity given in SetUp401, so change both
        // together. The tip needs 5 frames from -160 to 0.
        SkillAnimPos[i].y += 32.0;
        // One flag in ParamC[0] serves the whole bolt: the first segment to touch the target
        // counts, and those following through it do not sound again.
        if (SkillAnimParamC[0] == 0.0f && HitsTarget(side, i)) {
            SkillAnimParamC[0] = 1.0f;
            PlaySoundEffect(SoundHit);
            SetDollPose(AnimTarget(side), PoseHit);
        }
    }
}

}  // namespace

int SkillAnimStep401(int32_t side) {
    return ThreePhaseStep(side, SetUp401, Open401, Body401, Close401);
}

void SkillAnimDrawFront401(int32_t) {
    BeginAnimDraw();
    const int charge = LevelOf(SkillAnimAlpha[kCharge]);
    if (charge > 0) {
        SetBlendMode(kBlendAdd, charge);
        // The mask keeps the picture index within 0 to 3, the cells that Open401 cycles through.
        DrawImageRotated2F(SkillAnimPos[kCharge].x, SkillAnimPos[kCharge].y, 50.0f, 90.0f, 4.0, 0.0,
                           ToujouKaminariImages[int(SkillAnimParamA[kCharge]) & 3], 1, 0);
    }
    for (int i = 0; i < 4; ++i) {
        const int level = LevelOf(SkillAnimAlpha[i]);
        if (level <= 0) continue;
        SetBlendMode(kBlendAdd, level);
        DrawImageRotated3F(SkillAnimPos[i].x, SkillAnimPos[i].y, 40.0f, 80.0f, 4.0, 4.0, 0.0,
                           RakuraiDaiImages[int(SkillAnimParamA[i])], 1, 0);
    }
    EndAnimDraw();
}

// ================================ Skill 402 ===============================================
// Bolt pieces 0-3 (ParamA the cell, ParamB the launch frame); the spark in
// slot 4 (ParamA its cell, ParamB its cell timer); ParamC[0] 1 once the bolt
// has hit, ParamD[0] 1 once a launch has sounded.
namespace {
constexpr int kSpark = 4;
}

namespace {

// The spark shrinks, the picture comes back.
void Close402(int32_t side) {
    Battler& actor = AnimActor(side);
    const double size = DollSize(actor);
    // The last call clears the bolt pieces. The spark needs no clearing of its own, since 30
    // shrinking steps have brought its scale from 4 to about 0.
    if (PhaseOver(30)) {
        for (int i = 0; i < 4; ++i) SkillAnimAlpha[i] = 0.0f;
        SetDollPose(actor, PoseNormal);
        FinishAnimSteps();
        return;
    }
    ++SkillAnimFrame;
    SkillAnimScale[kSpark] -= kSparkScaleStep;
    CycleSlotCells(kSpark, 3);
    // The doll returns by one size factor a frame from the -5 that Body402 holds, so it is back
    // after 5 frames and the limit at 0 stops it there.
    actor.spriteX = float(double(actor.spriteX) + size);
    if (actor.spriteX > 0.0f) actor.spriteX = 0.0f;
}

void SetUp402(int32_t side) {
    Battler& actor = AnimActor(side);
    const double d = AnimDirection(side);
    const double size = DollSize(actor);
    const Vec2 a = DollCentre(actor), t = DollCentre(AnimTarget(side));
    for (int i = 0; i < 4; ++i) {
        SkillAnimPos[i] = Vec2{float(double(a.x) + 16.0 * size * d), t.y};
        SkillAnimVel[i] = Vec2{float(32.0 * d), 0.0f};
        SkillAnimScale[i] = 4.0f;
        // These are the pictures skill 401 lets fall with the tip down; a quarter turn against d
        // lays them along the flight with the tip ahead.
        SkillAnimAngle[i] = float(-(PI / 2.0) * d);
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamA[i] = i == 0 ? 0.0f : 1.0f;
        // Launches at 0, 8, 16 and 24. At 32 a frame a piece has gone 256 when the next one
        // starts, which fixes the spacing of the bolt.
        SkillAnimParamB[i] = float(8 * i);
    }
    SkillAnimParamC[0] = SkillAnimParamD[0] = 0.0f;
    SkillAnimPos[kSpark] = Vec2{float(double(a.x) + 32.0 * size * d), t.y};
    SkillAnimScale[kSpark] = 0.0f;
    SkillAnimAlpha[kSpark] = 255.0f;
    SkillAnimParamA[kSpark] = SkillAnimParamB[kSpark] = 0.0f;
    PlaySoundEffect(76);
    EnterFirstPhase();
}

// The spark grows.
void Open402(int32_t side) {
    Battler& actor = AnimActor(side);
    if (PhaseOver(30)) {
        SetDollPose(actor, PoseActing);
        // Thirty steps of 2/15 make 4 only up to rounding, so the exact value is set before the
        // throw.
        SkillAnimScale[kSpark] = 4.0f;
        return;
    }
    ++SkillAnimFrame;
    SkillAnimScale[kSpark] += kSparkScaleStep;
    CycleSlotCells(kSpark, 3);
}

// The throw, frames 0-89.
void Body402(int32_t side) {
    Battler& actor = AnimActor(side);
    const double d = AnimDirection(side);
    const double size = DollSize(actor);
    if (PhaseOver(90)) return;
    // The old count is used, so the first throw frame is 0 and meets the launch frame of piece 0.
    const int c = SkillAnimFrame++;
    CycleSlotCells(kSpark, 3);
    actor.spriteX = float(double(actor.spriteX) - size);
    // The recoil is reached in 5 frames and then held for the rest of the throw.
    if (double(actor.spriteX) < -5.0 * size) actor.spriteX = float(-5.0 * size);
    // Replaces the 32 x size distance of the set-up. Both agree at a size of 4, 128 from the
    // centre; at other sizes the spark shifts when the throw starts.
    SkillAnimPos[kSpark].x = float(double(DollCentre(actor).x) + (16.0 * size + 64.0) * d);
    for (int i = 0; i < 4; ++i) {
        if (double(SkillAnimParamB[i]) > double(c)) continue;
        // Launch frames are small whole numbers, which a float holds exactly, so testing for
        // equality is reliable here.
        if (double(SkillAnimParamB[i]) == double(c)) {
            SkillAnimAlpha[i] = 255.0f;
            // Only the first piece sounds; the flag keeps the three later launches silent, as they
            // belong to the same bolt.
            if (SkillAnimParamD[0] == 0.0f) {
                SkillAnimParamD[0] = 1.0f;
                PlaySoundEffect(72);
            }
        }
        SkillAnimPos[i].x += SkillAnimVel[i].x;
        if (SkillAnimParamC[0] == 0.0f && HitsTarget(side, i)) {
            SkillAnimParamC[0] = 1.0f;
            PlaySoundEffect(SoundHit);
            SetDollPose(AnimTarget(side), PoseHit);
        }
    }
}

}  // namespace

int SkillAnimStep402(int32_t side) {
    return ThreePhaseStep(side, SetUp402, Open402, Body402, Close402);
}

void SkillAnimDrawFront402(int32_t side) {
    BeginAnimDraw();
    DrawSlotSprite(kSpark, kBlendAdd, SkillEffectSheets.denki_dai[int(SkillAnimParamA[kSpark]) % 3],
                   double(SkillAnimScale[kSpark]), 0.0);
    for (int i = 0; i < 4; ++i) {
        const int level = LevelOf(SkillAnimAlpha[i]);
        if (level <= 0) continue;
        SetBlendMode(kBlendAdd, level);
        DrawImageRotated2F(SkillAnimPos[i].x, SkillAnimPos[i].y, 40.0f, 20.0f, 4.0, double(SkillAnimAngle[i]),
                           RakuraiDaiImages[int(SkillAnimParamA[i])], 1, side == 1 ? 1 : 0);
    }
    EndAnimDraw();
}

// ================================ Skill 403 ===============================================

int SkillAnimStep403(int32_t side) { return LanceVolleyStep(side, false, 76, true); }

void SkillAnimDrawFront403(int32_t side) {
    DrawLanceVolley(side, SkillEffectSheets.mgc6[7], SparkJavelinImages, SkillEffectSheets.yari[7], true);
}

// ================================ Skill 404 ===============================================
// Sparks 0-3: ParamA the cell, ParamB its timer, ParamC the spreading
// direction, ParamD the radius. Phases: 1 spread, 2 flight, 3 the end after
// every spark hit, 4 the end after the time-out.

int SkillAnimStep404(int32_t side) {
    Battler& actor = AnimActor(side);
    switch (SkillAnimPhase) {
    case 0: {
        const Vec2 a = DollCentre(actor);
        for (int k = 0; k < 4; ++k) {
            SkillAnimPos[k] = a;
            // Side 0 gets -45, 45, 135 and 225 degrees; side 1 gets the same directions mirrored
            // left to right, so spark 0 goes up and toward the opponent on both sides.
            SkillAnimParamC[k] =
                float(side == 1 ? -3.0 * PI / 4.0 - double(k) * (PI / 2.0) : -PI / 4.0 + double(k) * (PI / 2.0));
            SkillAnimParamD[k] = 0.0f;
            SkillAnimScale[k] = 4.0f;
            SkillAnimAlpha[k] = 0.0f;
            SkillAnimParamA[k] = SkillAnimParamB[k] = 0.0f;
        }
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        return 1;
    }
    case 1: {  // the spread, frames 1-60
        const int f = ++SkillAnimFrame;
        if (f == 1) {
            PlaySoundEffect(76);
            SetDollPose(actor, PoseActing);
        }
        const Vec2 a = DollCentre(actor);
        for (int k = 0; k < 4; ++k) {
            CycleSlotCells(k, 3);
            RaiseLevel(SkillAnimAlpha[k], 4.0);
            SkillAnimParamD[k] += 4.0;
            // Sixty steps of 4 give a radius of 240 at the launch, so this limit takes effect only
            // if the spread is made longer.
            if (SkillAnimParamD[k] > 256.0f) SkillAnimParamD[k] = 256.0f;
            Vec2 v;
            PolarToVector(v, SkillAnimParamC[k], SkillAnimParamD[k]);
            SkillAnimPos[k] = Vec2{a.x + v.x, a.y + v.y};
        }
        if (f == 60) {
            const Vec2 t = DollCentre(AnimTarget(side));
            for (int k = 0; k < 4; ++k) {
                // The raises have brought the level to 240 by now; this closes the gap to full.
                SkillAnimAlpha[k] = 255.0f;
                // The aim is taken once, from the spread-out position to where the target stands
                // now; the flight does not correct it.
                AimSprite(k, t, 32.0);
            }
            PlaySoundEffect(76);
            AdvanceAnimPhase();
        }
        return 1;
    }
    case 2: {  // the flight, frames 0-239
        if (SkillAnimFrame > 239) {
            SkillAnimPhase = kDonePhase;
            SkillAnimFrame = 0;
            return 1;
        }
        OncePerCallSound hit;
        bool anyLeft = false;
        for (int k = 0; k < 4; ++k) {
            // A spark that has hit is skipped altogether, so it cannot hit again from the place
            // where it vanished.
            if (!(SkillAnimAlpha[k] > 0.0f)) continue;
            MoveSprite(k);
            if (HitsTarget(side, k)) {
                SkillAnimAlpha[k] = 0.0f;
                hit.Play(68);
                SetDollPose(AnimTarget(side), PoseHit);
            }
            CycleSlotCells(k, 3);
            if (SkillAnimAlpha[k] > 0.0f) anyLeft = true;
        }
        ++SkillAnimFrame;
        // The flight ends in the frame of the last hit instead of waiting for the limit of 239.
        if (!anyLeft) {
            SkillAnimPhase = 3;
            SkillAnimFrame = 0;
        }
        return 1;
    }
    case 3:  // every spark hit
        SetDollPose(actor, PoseNormal);
        FinishAnimSteps();
        return 1;
    case 4:  // the time-out
        // Takes two calls: the first hides sparks that missed, the second gives the actor its
        // normal pose and ends the skill.
        if (SkillAnimFrame++ == 0) {
            for (int k = 0; k < 4; ++k) SkillAnimAlpha[k] = 0.0f;
            return 1;
        }
        SetDollPose(actor, PoseNormal);
        FinishAnimSteps();
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawFront404(int32_t) { DrawSpriteList(4, SkillEffectSheets.denki); }

// ================================ Skill 405 ===============================================
// Columns 0-4: Pos its top, Alpha its level, ParamA the strike counter c,
// ParamB the flash cell, ParamC the launch frame, ParamD the flash scale,
// Angle the rotation. The four sparks of column k in slots 4k + 5 .. 4k + 8.
namespace {
constexpr int kFirstSpark = 5;
// Column 0 owns 5 to 8 and column 4 owns 21 to 24, so the sparks never overlap the columns in 0 to
// 4.
int SparkOf(int column, int n) { return 4 * column + kFirstSpark + n; }
}

namespace {

// The darkness lifts.
void Close405(int32_t side) {
    if (LowerTint()) FinishAnimSteps();
}

void SetUp405(int32_t side) {
    Battler& target = AnimTarget(side);
    const Vec2 t = DollCentre(target);
    for (int k = 0; k < 5; ++k) {
        // Columns stand 51.2 apart from -102.4 to 102.4, which puts column 2 on the target's
        // centre.
        const float x = float(double(t.x) - 102.4 + 51.2 * k);
        SkillAnimPos[k] = Vec2{x, -230.0f};
        SkillAnimParamD[k] = 0.0f;
        SkillAnimAlpha[k] = 255.0f;
        SkillAnimParamA[k] = SkillAnimParamB[k] = 0.0f;
        SkillAnimAngle[k] = 0.0f;
        // Launches run 1, 5, 9, 13, 17 in column order on side 0 and in reverse on side 1, so the
        // strikes start at the edge nearer to the actor and move away from it.
        SkillAnimParamC[k] = float(side == 1 ? 4 * (4 - k) + 1 : 4 * k + 1);
        for (int n = 0; n < 4; ++n) {
            const int s = SparkOf(k, n);
            SkillAnimPos[s] = Vec2{x, float(kGroundLine)};
            SkillAnimScale[s] = 3.0f;
            SkillAnimAlpha[s] = 0.0f;
            const int degrees = GetRandom(180);
            const int speed = GetRandom(4) + 4;
            // The negative angle points upward, as y grows downward, so the sparks spray out of
            // the ground in a half circle.
            PolarToVector(SkillAnimVel[s], float(-double(degrees) * PI / 180.0), float(speed));
        }
    }
    SkillAnimAlpha[kScreenTintSlot] = 0.0f;
    EnterFirstPhase();
}

// The charge, 16 frames from the set-up's.
void Open405(int32_t side) {
    Battler& actor = AnimActor(side);
    if (++SkillAnimFrame == 1) SetDollPose(actor, PoseActing);
    RaiseTint();
    // Sixteen frames at 4 bring the darkness to exactly its full 64 when the phase ends.
    if (SkillAnimFrame >= 16) AdvanceAnimPhase();
}

// The strikes, f = 1..119.
void Body405(int32_t side) {
    Battler& actor = AnimActor(side);
    Battler& target = AnimTarget(side);
    const int f = ++SkillAnimFrame;
    // The last column leaves at 17, begins to fade at frame 49 and is out at frame 80; its sparks
    // are out at frame 111. The limit of 120 must stay beyond that if launches or fade steps
    // change.
    if (f >= 120) {
        AdvanceAnimPhase();
        for (int k = 0; k < 5; ++k) SkillAnimAlpha[k] = 0.0f;
        SetDollPose(actor, PoseNormal);
        // The first lowering is done in this call, so Close405 has 15 left from a level of 64.
        if (LowerTint()) FinishAnimSteps();
        return;
    }
    SetDollPose(target, PoseHit);
    // The doll shakes by half its size factor: the step is -1, 0 or 1 and changes every two
    // frames, for example 0 at f = 2 and 3, 1 at 4 and 5, -1 at 6 and 7.
    target.spriteX = float(double(DollSize(target)) * double((f / 2) % 3 - 1) / 2.0);
    for (int k = 0; k < 5; ++k) {
        const int launch = int(SkillAnimParamC[k]);
        if (f == launch) PlaySoundEffect(72);
        if (f <= launch) continue;
        // Counts the frames since this column's launch. Below 5 the column is still growing
        // downward, from 5 to 31 the flash flickers at its foot, and from 32 on the column fades
        // and throws its sparks.
        const float c = SkillAnimParamA[k] += 1.0;
        if (c < 5.0f) continue;
        if (c < 32.0f) {
            SkillAnimAngle[k] = float(double(GetRandom(360)) * PI / 180.0);
            SkillAnimParamB[k] = float(GetRandom(2));
            // Eight steps of 0.4 pass 3, so the flash is at full size from c = 12.
            SkillAnimParamD[k] += 0.4;
            if (SkillAnimParamD[k] > 3.0f) SkillAnimParamD[k] = 3.0f;
            continue;
        }
        SkillAnimAngle[k] = float(double(GetRandom(360)) * PI / 180.0);
        LowerLevel(SkillAnimAlpha[k], 8.0);
        for (int n = 0; n < 4; ++n) {
            const int s = SparkOf(k, n);
            MoveSprite(s);
            // The sparks stay at full level while their column is visible and begin to fade in the
            // very frame it goes out, so they outlive it by about 32 frames.
            if (SkillAnimAlpha[k] > 0.0f) SkillAnimAlpha[s] = 255.0f;
            else LowerLevel(SkillAnimAlpha[s], 8.0);
        }
    }
}

}  // namespace

int SkillAnimStep405(int32_t side) {
    return ThreePhaseStep(side, SetUp405, Open405, Body405, Close405, true);
}

void SkillAnimDrawFront405(int32_t) {
    BeginAnimDraw();
    DrawTintLayer(255, 255, 255, kBlendSubtract);
    for (int k = 0; k < 5; ++k) {
        const int c = int(SkillAnimParamA[k]);
        const int cell = int(SkillAnimParamB[k]);
        const double rotation = SkillAnimAngle[k];
        const int flip = (c / 8) % 2;
        const int level = LevelOf(SkillAnimAlpha[k]);
        if (level > 0) {
            SetBlendMode(kBlendAdd, level);
            // The column's mirroring changes every 4 frames, and the random cell can shift that
            // moment, which makes it flicker.
            const int columnFlip = ((cell + c) / 4) % 2;
            // One more piece is drawn with each frame of c, so the column grows downward: at c = 3
            // the pieces start at -230, -86 and 58. The fifth, at 346, completes it.
            for (int m = 0; m < 5 && m < c; ++m)
                DrawImageRotated3F(SkillAnimPos[k].x, float(-230.0 + 144.0 * m), 13.0f, 0.0f, 3.0, 3.0, 0.0,
                                   SkillEffectSheets.kaminari[1], 1, columnFlip);
            if (SkillAnimParamD[k] > 0.0f)
                DrawImageRotatedF(SkillAnimPos[k].x, float(kGroundLine), double(SkillAnimParamD[k]), rotation,
                                  SkillEffectSheets.denki_dai[cell], 1, flip);
        }
        // The sparks are drawn outside the test of the column's level because they are still
        // fading after it has gone.
        for (int n = 0; n < 4; ++n) {
            const int s = SparkOf(k, n);
            // Adding the slot number gives neighbouring sparks different cells, although those of
            // one column share its rotation and mirroring.
            DrawSlotSprite(s, kBlendAdd, SkillEffectSheets.denki[(cell + s) % 3], 3.0, rotation, flip);
        }
    }
    EndAnimDraw();
}
