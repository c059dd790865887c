#include "skill_anims/anims_614_619.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/constants.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/orbits.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/shot_courses.h"
#include "skill_anims/own_images.h"

namespace {

// The flames' three cells of hinotama.png (3, 4, 5), each shown 4 frames.
void FlickerFlame(float& timer, float& cell) { CycleCells(timer, cell, 0, 3); }
int FlameCell(float cell) { return SkillEffectSheets.hinotama[3 + int(cell)]; }

double Length(Vec2 d) { return std::sqrt(double(d.x) * double(d.x) + double(d.y) * double(d.y)); }

// Sets the slot's distance (ParamB) and direction (ParamA) to `goal` from its
// position and a velocity that covers the distance in `moves` moves.
void AimInMoves(int slot, Vec2 goal, double moves) {
    const Vec2 d{float(double(goal.x) - double(SkillAnimPos[slot].x)),
                 float(double(goal.y) - double(SkillAnimPos[slot].y))};
    SkillAnimParamB[slot] = float(Length(d));
    SkillAnimParamA[slot] = float(std::atan2(double(d.y), double(d.x)));
    PolarToVector(SkillAnimVel[slot], SkillAnimParamA[slot], float(double(SkillAnimParamB[slot]) / moves));
}

// --- 614 -------------------------------------------------------------------------------
// Slot 0 the picture and its flame (ParamB and ParamC the flame's cells);
// SkillAnimAlpha[1001] the darkening.
constexpr int kPicture = 0;

void SetUp614(int32_t side) {
    SkillAnimFrame = 0;
    SkillAnimPos[kPicture] = Vec2{480.0f, 240.0f};
    SetDollPose(AnimActor(side), PoseActing);
    SkillAnimAlpha[kPicture] = 0.0f;
    SkillAnimAngle[kPicture] = 0.0f;
    SkillAnimScale[kPicture] = 4.0f;
    SkillAnimParamB[kPicture] = SkillAnimParamC[kPicture] = SkillAnimAlpha[kScreenTintSlot] = 0.0f;
    SkillAnimPhase = 1;
}

// The darkening rises by 4 a frame; once past 64 (the 17th frame) it is
// held at 64 and the picture shows at full level as the target is struck.
void Darken614(int32_t side) {
    float& darkness = SkillAnimAlpha[kScreenTintSlot];
    darkness += 4.0;
    if (darkness <= 64.0f) return;
    PlaySoundEffect(99);
    darkness = 64.0f;
    SkillAnimFrame = 0;
    SetDollPose(AnimTarget(side), PoseHit);
    SkillAnimAlpha[kPicture] = 255.0f;
    SkillAnimPhase = 2;
}

// 90 frames of the picture turning 3.6 degrees a frame (against the clock
// on the screen for side 0).
void Turn614(int32_t side) {
    if (SkillAnimFrame >= 90) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    FlickerFlame(SkillAnimParamB[kPicture], SkillAnimParamC[kPicture]);
    ++SkillAnimFrame;
    SkillAnimAngle[kPicture] = float(double(SkillAnimAngle[kPicture]) - PI * 0.02 * AnimDirection(side));
}

// The picture loses 15 and the darkening 4 a frame until the darkening is
// gone (16 frames).
void Lighten614(int32_t side) {
    SkillAnimAlpha[kPicture] -= 15.0;
    float& darkness = SkillAnimAlpha[kScreenTintSlot];
    darkness -= 4.0;
    if (darkness > 0.0f) return;
    SkillAnimAlpha[kPicture] = 0.0f;
    SetDollPose(AnimActor(side), PoseNormal);
    darkness = 0.0f;
    SkillAnimPhase = kDonePhase;
}

// --- 615 -------------------------------------------------------------------------------
// Flames 0 and 1: ParamA orbit angle, ParamB depth (1 behind the dolls),
// ParamD and ParamF the cells. Slot 100 the disc: ParamB its full size.
constexpr int kOrbiters = 2;
constexpr int kDisc = 100;
const double kFloatPi = double(float(6.0 * std::asin(0.5)));

void SetUp615(int32_t side) {
    const Battler& actor = AnimActor(side);
    for (int i = 0; i < kOrbiters; ++i) {
        SkillAnimParamA[i] = float(PI * -AnimDirection(side) * double(i));
        SkillAnimPos[i] = DollOrbitPoint(actor, SkillAnimParamA[i]);
        SkillAnimAngle[i] = 0.0f;
        SkillAnimScale[i] = 4.0f;
        SkillAnimParamB[i] = SkillAnimAlpha[i] = SkillAnimParamC[i] = SkillAnimParamD[i] = SkillAnimParamF[i] = 0.0f;
    }
    const Battler& target = AnimTarget(side);
    SkillAnimPos[kDisc] = Vec2{DollCentre(target).x, float(kGroundLine)};
    SkillAnimScale[kDisc] = 0.0f;
    SkillAnimAlpha[kDisc] = 255.0f;
    SkillAnimParamB[kDisc] = DollSize(target);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void FlickerOrbiter(int i) {
    if (SkillAnimAlpha[i] > 0.0f) FlickerFlame(SkillAnimParamD[i], SkillAnimParamF[i]);
}

// The flames fade in where they stand, 16 frames.
void Kindle615(int32_t side) {
    if (SkillAnimFrame >= 16) {
        PlaySoundEffect(156);
        SkillAnimPhase = 2;
        SkillAnimFrame = 0;
        return;
    }
    SetDollPose(AnimActor(side), PoseActing);
    for (int i = 0; i < kOrbiters; ++i) {
        RaiseLevel(SkillAnimAlpha[i], 15.9375);
        FlickerOrbiter(i);
    }
    ++SkillAnimFrame;
}

// 90 frames of circling (a turn in 40), then 60 in which the flames stop and
// fade out in 16 and the disc grows to its full size in 30 (the target struck
// at the 30th of them).
void Circle615(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f < 90) {
        const Battler& actor = AnimActor(side);
        for (int i = 0; i < kOrbiters; ++i) {
            SkillAnimPos[i] = DollOrbitPoint(actor, SkillAnimParamA[i]);
            TurnOrbitAngle(SkillAnimParamA[i], SkillAnimParamB[i], side, kFloatPi);
            FlickerOrbiter(i);
        }
        ++SkillAnimFrame;
        return;
    }
    if (f >= 150) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    if (f == 120) {
        PlaySoundEffect(SoundHit);
        SetDollPose(AnimTarget(side), PoseHit);
    }
    for (int i = 0; i < kOrbiters; ++i)
        if (!LowerLevel(SkillAnimAlpha[i], 15.9375)) FlickerOrbiter(i);
    float& disc = SkillAnimScale[kDisc];
    disc = float(double(disc) + double(SkillAnimParamB[kDisc]) / 30.0);
    if (disc > SkillAnimParamB[kDisc]) disc = SkillAnimParamB[kDisc];
    ++SkillAnimFrame;
}

// The disc shrinks as it grew; its size is not held at 0.
void Shrink615() {
    float& disc = SkillAnimScale[kDisc];
    disc = float(double(disc) - double(SkillAnimParamB[kDisc]) / 30.0);
    if (disc > 0.0f) return;
    SkillAnimAlpha[kDisc] = 0.0f;
    SkillAnimPhase = kDonePhase;
}

// The flames of 615 at `depth` (0 in front of the dolls, 1 behind).
void DrawOrbiters(float depth) {
    for (int i = 0; i < kOrbiters; ++i)
        if (SkillAnimParamB[i] == depth)
            DrawSlotSprite(i, kBlendAdd, FlameCell(SkillAnimParamF[i]), SkillAnimScale[i], 0.0);
}

// --- 616 -------------------------------------------------------------------------------
// Notes 0-2; flame 10 + i belongs to note i (ParamD its flight's start frame,
// ParamF and ParamE its cells).
constexpr int kNotes = 3;
constexpr int kNoteFlame = 10;

void SetUp616(int32_t side) {
    const Vec2 front = UprightAuraPlace(side);
    const Vec2 t = DollCentre(AnimTarget(side));
    for (int i = 0; i < kNotes; ++i) {
        SkillAnimPos[i] = front;
        SkillAnimGoal[i] = Vec2{480.0f, float(double(t.y) + 128.0 * double(i - 1))};
        AimInMoves(i, SkillAnimGoal[i], 20.0);
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = SkillAnimParamC[i] = 0.0f;
        const int fl = kNoteFlame + i;
        SkillAnimPos[fl] = Vec2{0.0f, 0.0f};
        SkillAnimGoal[fl] = t;
        SkillAnimScale[fl] = 4.0f;
        SkillAnimAlpha[fl] = SkillAnimParamC[fl] = 0.0f;
        SkillAnimParamD[fl] = 40.0f;
        SkillAnimParamF[fl] = SkillAnimParamE[fl] = 0.0f;
    }
    StartChargeAura(front);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// Frames 0-19 the notes fly to the middle line; 20-39 each note fades out
// while its flame, placed on it, fades in; 40-59 the flames fly into the
// target's centre.
void Notes616() {
    const int32_t f = SkillAnimFrame;
    if (f >= 60) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    TurnChargeAura();
    OncePerCallSound launch, change;
    for (int i = 0; i < kNotes; ++i) {
        const int fl = kNoteFlame + i;
        if (f == 0) {
            SkillAnimAlpha[i] = 255.0f;
            launch.Play(71);
            MoveSprite(i);
        } else if (f < 20) {
            MoveSprite(i);
        } else {
            if (f == 20) {
                change.Play(75);
                SkillAnimPos[fl] = SkillAnimPos[i];
                AimInMoves(fl, SkillAnimGoal[fl], 20.0);
            }
            if (SkillAnimAlpha[i] > 0.0f) SkillAnimAlpha[i] -= 12.75;
            if (SkillAnimAlpha[fl] < 255.0f) SkillAnimAlpha[fl] += 12.75;
        }
        if (double(f) >= double(SkillAnimParamD[fl])) MoveSprite(fl);
        if (SkillAnimAlpha[fl] > 0.0f) FlickerFlame(SkillAnimParamF[fl], SkillAnimParamE[fl]);
    }
    SkillAnimFrame = f + 1;
}

// 16 frames of the flames fading by 16 and the aura closing, then the end.
void Close616(int32_t side) {
    if (SkillAnimFrame >= 16) {
        SkillAnimPhase = kDonePhase;
        for (int i = 0; i < kNotes; ++i) SkillAnimAlpha[i] = SkillAnimAlpha[kNoteFlame + i] = 0.0f;
        SetDollPose(AnimActor(side), PoseNormal);
        return;
    }
    for (int i = 0; i < kNotes; ++i) {
        const int fl = kNoteFlame + i;
        FlickerFlame(SkillAnimParamF[fl], SkillAnimParamE[fl]);
        if (SkillAnimAlpha[fl] > 0.0f) SkillAnimAlpha[fl] -= 15.9375;
    }
    TurnChargeAura();
    ShrinkChargeAura(DollSize(AnimActor(side)), 3.0);
    ++SkillAnimFrame;
    SetDollPose(AnimActor(side), PoseNormal);
}

// --- 617 -------------------------------------------------------------------------------
// Slot 1001: the picture (its level is the screen tint slot's).
constexpr int kField = kScreenTintSlot;

void SetUp617() {
    SkillAnimFrame = 0;
    SkillAnimPos[kField] = Vec2{480.0f, 278.0f};
    SkillAnimScale[kField] = 4.0f;
    SkillAnimAlpha[kField] = 0.0f;
    SkillAnimPhase = 1;
}

// 32 frames of fading in; the target is struck when the picture is complete.
void Show617(int32_t side) {
    if (SkillAnimFrame == 0) {
        PlaySoundEffect(157);
        SetDollPose(AnimActor(side), PoseActing);
        SkillAnimFrame = 1;
    }
    float& level = SkillAnimAlpha[kField];
    level += kFadeStep;
    if (level < 255.0f) return;
    level = 255.0f;
    SetDollPose(AnimTarget(side), PoseHit);
    SkillAnimFrame = 0;
    SkillAnimPhase = 2;
}

void Hold617() {
    if (SkillAnimFrame < 60) {
        ++SkillAnimFrame;
        return;
    }
    SkillAnimFrame = 0;
    SkillAnimPhase = 3;
}

// 60 frames of fading out by 4.25.
void Hide617(int32_t side) {
    float& level = SkillAnimAlpha[kField];
    level -= 4.25;
    if (level > 0.0f) return;
    if (level < 0.0f) level = 0.0f;
    SetDollPose(AnimActor(side), PoseNormal);
    SkillAnimPhase = kDonePhase;
}

// --- 618 -------------------------------------------------------------------------------
// Slot 0 the flame: ParamF and ParamE its cells.
constexpr int kDrifter = 0;

void FlickerDrifter() { FlickerFlame(SkillAnimParamF[kDrifter], SkillAnimParamE[kDrifter]); }

void SetUp618(int32_t side) {
    const Battler& target = AnimTarget(side);
    const Vec2 t = DollCentre(target);
    SkillAnimPos[kDrifter] = Vec2{float(double(t.x) + 32.0 * double(DollSize(target)) * AnimDirection(side)), t.y};
    SkillAnimGoal[kDrifter] = t;
    AimInMoves(kDrifter, t, 60.0);
    SkillAnimAngle[kDrifter] = 0.0f;
    SkillAnimScale[kDrifter] = 4.0f;
    SkillAnimAlpha[kDrifter] = SkillAnimParamF[kDrifter] = SkillAnimParamE[kDrifter] = 0.0f;
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// 16 frames of fading in by 15.9375 (to exactly 255).
void Kindle618(int32_t side) {
    if (SkillAnimFrame++ == 0) {
        PlaySoundEffect(71);
        SetDollPose(AnimActor(side), PoseActing);
    }
    FlickerDrifter();
    SkillAnimAlpha[kDrifter] += 15.9375;
    if (SkillAnimFrame < 16) return;
    SkillAnimPhase = 2;
    SkillAnimFrame = 0;
}

// 60 moves into the target's centre.
void Drift618() {
    if (SkillAnimFrame >= 60) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    if (SkillAnimAlpha[kDrifter] > 0.0f) {
        FlickerDrifter();
        ++SkillAnimFrame;
        MoveSprite(kDrifter);
    } else {
        ++SkillAnimFrame;
    }
}

// 16 frames of fading out, then the end.
void Fade618(int32_t side) {
    if (SkillAnimFrame >= 16) {
        SkillAnimPhase = kDonePhase;
        SkillAnimAlpha[kDrifter] = 0.0f;
        SetDollPose(AnimActor(side), PoseNormal);
        return;
    }
    FlickerDrifter();
    if (SkillAnimAlpha[kDrifter] > 0.0f) SkillAnimAlpha[kDrifter] -= 15.9375;
    ++SkillAnimFrame;
    SetDollPose(AnimActor(side), PoseNormal);
}

// --- 619 -------------------------------------------------------------------------------
// Orbs 0-2: ParamB start frame, ParamC struck, ParamD started.
constexpr int kOrbs = 3;

void SetUp619(int32_t side) {
    const Vec2 start = ActorFrontAtTarget(side);
    for (int i = 0; i < kOrbs; ++i) {
        SkillAnimPos[i] = start;
        SkillAnimVel[i] = Vec2{float(24.0 * AnimDirection(side)), 0.0f};
        SkillAnimAngle[i] = 0.0f;
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamB[i] = float(10 * i);
        SkillAnimParamC[i] = SkillAnimParamD[i] = 0.0f;
    }
    StartChargeAura(start);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// Up to 90 frames: orb i leaves on frame 10i, 24 pixels a frame, stops where
// it strikes and fades by 16; once all three have faded the phase ends on the
// next call.
void Orbs619(int32_t side) {
    OncePerCallSound launch, strike;
    ShotCourseFrame(
        side, kOrbs, 90,
        [&](int k, bool moving) { MoveOrLaunchShot(k, moving, launch, 89); },
        [&](int) { strike.Play(SoundHit); });
    if (SkillAnimPhase == 3) SkillAnimFrame = 0;  // the closing counts from 0
}

}  // namespace

// ================================ Skill 614 ===============================================

int SkillAnimStep614(int32_t side) { return ThreePhaseStep(side, SetUp614, Darken614, Turn614, Lighten614); }

// The darkening is drawn in front of the dolls, so it darkens them too; the
// flame 32 pixels over the picture's centre does not turn with it.
void SkillAnimDrawFront614(int32_t) {
    BeginAnimDraw();
    DrawTintLayer(255, 255, 255, kBlendSubtract);
    const int level = LevelOf(SkillAnimAlpha[kPicture]);
    if (level > 0) {
        const Vec2 p = SkillAnimPos[kPicture];
        const double scale = SkillAnimScale[kPicture];
        SetBlendMode(kBlendAdd, level);
        DrawImageRotatedF(p.x, p.y, scale, double(SkillAnimAngle[kPicture]), NoroikaeshiImage, 1, 0);
        SetBlendMode(kBlendAdd, level);
        DrawImageRotatedF(p.x, float(double(p.y) - 32.0), scale, 0.0, FlameCell(SkillAnimParamC[kPicture]), 1, 0);
    }
    EndAnimDraw();
}

// ================================ Skill 615 ===============================================

int SkillAnimStep615(int32_t side) {
    return ThreePhaseStep(side, SetUp615, Kindle615, Circle615, [](int32_t) { Shrink615(); });
}

// The disc lies on the ground under the target, 64 x size wide and 16 x size
// high at full size; then the flames behind the dolls.
void SkillAnimDrawBack615(int32_t) {
    BeginAnimDraw();
    SetBlendMode(kBlendAdd, 255);
    const int level = LevelOf(SkillAnimAlpha[kDisc]);
    if (level > 0) {
        SetBlendMode(kBlendAlpha, level);
        const double r = 32.0 * double(SkillAnimScale[kDisc]);
        const double x = SkillAnimPos[kDisc].x, y = SkillAnimPos[kDisc].y;
        DrawImageStretched(int(x - r), int(y - r / 4.0), int(x + r), int(y + r / 4.0), SkillEffectSheets.maru[11], 1);
    }
    DrawOrbiters(1.0f);
    EndAnimDraw();
}

void SkillAnimDrawFront615(int32_t) {
    BeginAnimDraw();
    DrawOrbiters(0.0f);
    EndAnimDraw();
}

// ================================ Skill 616 ===============================================

int SkillAnimStep616(int32_t side) {
    return ChargedStep(side, SetUp616, [](int32_t) { Notes616(); }, Close616);
}

void SkillAnimDrawFront616(int32_t) {
    const SkillEffectSheetsRecord& s = SkillEffectSheets;
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Upright, kBlendAdd, s.mgc6[10]);
    for (int i = 0; i < kNotes; ++i) {
        // Cell 10 of note sheet i sits at position 11 of its row.
        DrawSlotSprite(i, kBlendAdd, s.note[i][1 + 10], SkillAnimScale[i], 0.0);
        const int fl = kNoteFlame + i;
        DrawSlotSprite(fl, kBlendAdd, FlameCell(SkillAnimParamE[fl]), SkillAnimScale[fl], 0.0);
    }
    EndAnimDraw();
}

// ================================ Skill 617 ===============================================

int SkillAnimStep617(int32_t side) {
    return ThreePhaseStep(side, [](int32_t) { SetUp617(); }, Show617, [](int32_t) { Hold617(); }, Hide617);
}

// Drawn without its transparent colour: an opaque picture four times its
// size over the field, behind the dolls.
void SkillAnimDrawBack617(int32_t) {
    BeginAnimDraw();
    DrawBackdropLayer(kField, FunotyousyouImage, 0, 0);
    EndAnimDraw();
}

// ================================ Skill 618 ===============================================

int SkillAnimStep618(int32_t side) {
    return ThreePhaseStep(side, SetUp618, Kindle618, [](int32_t) { Drift618(); }, Fade618);
}

void SkillAnimDrawFront618(int32_t) {
    BeginAnimDraw();
    DrawSlotSprite(kDrifter, kBlendAdd, FlameCell(SkillAnimParamE[kDrifter]), SkillAnimScale[kDrifter], 0.0);
    EndAnimDraw();
}

// ================================ Skill 619 ===============================================

int SkillAnimStep619(int32_t side) { return ChargedStep(side, SetUp619, Orbs619); }

// Each orb drawn at half its height about its centre.
void SkillAnimDrawFront619(int32_t) {
    const SkillEffectSheetsRecord& s = SkillEffectSheets;
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Upright, kBlendAdd, s.mgc6[10]);
    for (int i = 0; i < kOrbs; ++i) {
        const int level = LevelOf(SkillAnimAlpha[i]);
        if (level <= 0) continue;
        SetBlendMode(kBlendAdd, level);
        const double scale = SkillAnimScale[i];
        DrawImageRotated3F(SkillAnimPos[i].x, SkillAnimPos[i].y, 17.0f, 17.0f, scale, scale * 0.5, 0.0, s.oodama[10], 1,
                           0);
    }
    EndAnimDraw();
}
