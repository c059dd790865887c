/*
 * Runs and draws a group of skill animations, each a small state machine over global slot arrays
 * for position, speed, scale, level and spare parameters. A step function does one frame of the
 * current phase and decides when the next phase starts; the draw functions then turn the slots
 * into blended images. The steps of 808, 810 and 811 return 1 until the done phase, where they
 * return 0. Slots are reused with other meanings: slot 100 is a spark in 807, the glow in 808 and
 * the after-image in 811. A set-up therefore has to write what its later phases and draws read.
 */
#include "skill_anims/anims_807_812.h"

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
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/spin_shot.h"
#include "skill_anims/kit/shot_courses.h"
#include "skill_anims/own_images.h"

namespace {

// pi as a 32-bit float, where the angles are built from it.
const float kPiF = float(PI);

// ================================ Skill 807 ===============================================
constexpr int kBalls = 7;      // ParamC 1 once it has struck
constexpr int kTrails = 3;     // trail t follows ball 2t + 1
// Sparks fill slots 10 to 105, clear of the ball slots 0 to 6: trail 0 has 10 to 41, trail 1 has
// 42 to 73, trail 2 has 74 to 105.
constexpr int kFirstSpark = 10;
constexpr int kSparksPerTrail = 32;  // ParamB the frame it is dropped on

void SetUp807(int32_t side) {
    const Vec2 from = UprightAuraPlace(side);
    for (int i = 0; i < kBalls; ++i) {
        SkillAnimPos[i] = from;
        SkillAnimGoal[i] = Vec2{480.0f, float(kGroundLine - 54.0 * i)};
        const double dx = double(SkillAnimGoal[i].x) - double(from.x), dy = double(SkillAnimGoal[i].y) - double(from.y);
        // The speed is a twentieth of the distance, so the 20 moves of frames 0 to 19 end on the
        // goal: a ball 400 px away covers 20 px a frame. This divisor and the frame limit in
        // Flight807 must change together.
        PolarToVector(SkillAnimVel[i], float(std::atan2(dy, dx)), float(std::sqrt(dx * dx + dy * dy) / 20.0));
        SkillAnimScale[i] = 3.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamC[i] = 0.0f;
    }
    for (int t = 0; t < kTrails; ++t)
        for (int j = 0; j < kSparksPerTrail; ++j) {
            const int s = kFirstSpark + kSparksPerTrail * t + j;
            SkillAnimPos[s] = Vec2{};
            SkillAnimScale[s] = 4.0f;
            SkillAnimAlpha[s] = 0.0f;
            // Due frames run 0, 5, 10 and so on. As the flight ends at frame 90, sparks 0 to 17 of
            // a trail get their turn, the last at frame 85; the rest stay at level 0.
            SkillAnimParamB[s] = float(5 * j);
        }
    StartChargeAura(from);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// The balls reach the column points (x 480, 54 px apart up from the ground
// line) on frame 19 and then slide 16 px a frame past the target; every 5
// frames each trail drops a spark where its ball is, which shrinks away.
void Flight807(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f >= 90) {
        SkillAnimPhase = 3;
        return;
    }
    TurnChargeAura();
    const double sigma = AnimDirection(side);
    // Declared outside the loop and made anew on each call, so balls that launch or strike on the
    // same frame share one sound object.
    OncePerCallSound launch, hit;
    for (int i = 0; i < kBalls; ++i) {
        if (f == 0) {
            SkillAnimAlpha[i] = 255.0f;
            launch.Play(89);
        }
        // The column at x 480 is the same for both sides; sigma picks the direction of the slide
        // after it. That slide lasts frames 20 to 89, 70 moves of 16 px, or 1120 px.
        if (f < 20) MoveSprite(i);
        else SkillAnimPos[i].x = float(double(SkillAnimPos[i].x) + 16.0 * sigma);
        // ParamC is a latch: a ball that overlaps the target for several frames sounds and sets
        // the pose on its first touch only. Each ball has its own, so a later ball can still
        // strike.
        if (HitsTarget(side, i) && SkillAnimParamC[i] == 0.0f) {
            SkillAnimParamC[i] = 1.0f;
            hit.Play(SoundHit);
            SetDollPose(AnimTarget(side), PoseHit);
        }
    }
    for (int t = 0; t < kTrails; ++t)
        for (int j = 0; j < kSparksPerTrail; ++j) {
            const int s = kFirstSpark + kSparksPerTrail * t + j;
            // The balls have already moved, so the spark lands where its ball is on this frame.
            // Comparing floats for equality works because both hold small whole numbers.
            if (float(f) == SkillAnimParamB[s] && SkillAnimAlpha[s] == 0.0f) {
                SkillAnimPos[s] = SkillAnimPos[2 * t + 1];
                SkillAnimAlpha[s] = 255.0f;
            }
            float& scale = SkillAnimScale[s];
            // A level above 0 marks a dropped spark; waiting ones keep scale 4. Shrinking starts
            // on the drop frame, 4.0 to 3.9, and takes about 40 frames to reach 0, while the level
            // stays at 255.
            if (SkillAnimAlpha[s] > 0.0f && scale > 0.0f) {
                scale = scale - 0.1f;  // in single precision
                if (scale < 0.0f) scale = 0.0f;
            }
        }
    ++SkillAnimFrame;
}

// ================================ Skill 808 ===============================================
constexpr int kNotes = 8;  // Scale 1 behind the doll, 0 in front; ParamA wobble, then orbit angle
constexpr int kGlow = 100;  // the magenta glow's level

void SetUp808(int32_t side) {
    const Vec2 from = UprightAuraPlace(side);
    const Vec2 t = DollCentre(AnimTarget(side));
    for (int i = 0; i < kNotes; ++i) {
        SkillAnimPos[i] = from;
        // Must be set before the speed below, which divides by it: 600 px over 30 frames gives 20
        // px a frame.
        SkillAnimParamE[i] = 30.0f;  // the flight's frames
        const double dx = double(t.x) - double(from.x), dy = double(t.y) - double(from.y);
        PolarToVector(SkillAnimVel[i], float(std::atan2(dy, dx)),
                      float(std::sqrt(dx * dx + dy * dy) / double(SkillAnimParamE[i])));
        SkillAnimParamA[i] = float(PI * -0.5);
        // 0 is the front flag, so a note in flight belongs to the front draw until OrbitNote
        // starts switching it.
        SkillAnimScale[i] = 0.0f;
        SkillAnimAlpha[i] = 0.0f;
        // Launch frames 1, 6, 11 up to 36. They start at 1 because Circle808 raises the counter
        // before it reads it.
        SkillAnimParamB[i] = float(5 * i + 1);
        SkillAnimParamC[i] = 0.0f;
        SkillAnimParamD[i] = float(GetRandom(2) + 1);
        SkillAnimParamF[i] = float(GetRandom(14) + 1);
    }
    SkillAnimAlpha[kGlow] = 0.0f;
    StartChargeAura(from);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// One frame of a note on its orbit round the target: placed on the flat
// ellipse, behind the doll above its centre and in front below (kept at
// exactly 0), then turned by pi/20 (falling for side 0).
void OrbitNote(int i, int32_t side) {
    const Battler& target = AnimTarget(side);
    const Vec2 c = DollCentre(target);
    const double sT = DollSize(target);
    float& a = SkillAnimParamA[i];
    SkillAnimPos[i] = Vec2{float(double(c.x) + 32.0 * sT * std::cos(double(a))),
                           float(double(c.y) + 0.25 * 32.0 * sT * std::sin(double(a)))};
    // The layer is chosen from the angle that has just placed the note, before the turn below, so
    // that layer and position agree.
    if (a > 0.0f) SkillAnimScale[i] = 0.0f;
    if (a < 0.0f) SkillAnimScale[i] = 1.0f;
    a = float(double(a) - AnimDirection(side) * double(float(PI * 0.25 / 5.0)));
    // Keeps the angle between -pi and pi. Its sign picks front or back, so without the wrap a
    // falling angle would stay negative and the note would never come round to the front again.
    if (a >= kPiF) a = float(double(a) - 2.0 * double(kPiF));
    if (a < -kPiF) a = float(double(a) + 2.0 * double(kPiF));
}

// The fade: notes and glow going out while the aura shrinks. The glow is held
// at 0 once it would pass below it (it is drawn only above 0).
void Fade808(int32_t side) {
    // A note at 255 needs 16 steps of 15.9375 to reach 0; the glow at 128 needs eight steps of 16.
    for (int i = 0; i < kNotes; ++i) LowerLevel(SkillAnimAlpha[i], 15.9375);
    LowerLevel(SkillAnimAlpha[kGlow], 16.0);
    if (CloseAuraClearing(side, kNotes)) SkillAnimAlpha[kGlow] = 0.0f;
}

void Circle808(int32_t side) {
    // The last note launches on frame 36 and enters its orbit on frame 66, so all eight circle
    // together from then to frame 179. On frame 180 the first fade step runs in the same call as
    // the phase change, leaving no idle frame.
    const int32_t f = ++SkillAnimFrame;
    if (f >= 180) {
        SkillAnimPhase = 3;
        Fade808(side);
        return;
    }
    TurnChargeAura();
    for (int i = 0; i < kNotes; ++i) {
        const int32_t launch = int32_t(SkillAnimParamB[i]);
        if (f >= launch) {
            const int32_t flight = launch + int32_t(SkillAnimParamE[i]);
            if (f < flight) {
                MoveSprite(i);
                // The angle starts at -pi/2 and falls by pi/15 a frame, one full turn in the 30
                // flight frames. The first shift is 16 px up, the offset peaks near 85 px after
                // eight frames, and the shifts sum to about zero, so the note still arrives at the
                // target's centre.
                const float wobble = float(std::sin(double(SkillAnimParamA[i])));
                SkillAnimPos[i].y = float(double(SkillAnimPos[i].y) + 16.0 * double(wobble));
                SkillAnimParamA[i] = float(double(SkillAnimParamA[i]) -
                                           double(float(PI / (double(SkillAnimParamE[i]) * 0.5))));
                if (f == launch) SkillAnimAlpha[i] = 255.0f;
            } else {
                // The orbit starts at its lowest point, in front of the doll. Notes enter 5 frames
                // apart and turn pi/20 a frame, so neighbours sit pi/4 apart and the eight spread
                // evenly round the ellipse.
                if (f == flight) SkillAnimParamA[i] = float(double(kPiF) * 0.5);
                OrbitNote(i, side);
            }
        }
    }
    // Every note, launched or not, is then tested: its first touch shows the
    // target hit, without a sound.
    for (int i = 0; i < kNotes; ++i)
        if (HitsTarget(side, i) && SkillAnimParamC[i] == 0.0f) {
            SkillAnimParamC[i] = 1.0f;
            SetDollPose(AnimTarget(side), PoseHit);
        }
}

// The notes on one side of the doll (flag 1.0 behind, 0 in front) at scale 4.
void DrawNotes(float depth, int mode) {
    for (int i = 0; i < kNotes; ++i) {
        const int level = LevelOf(SkillAnimAlpha[i]);
        // An exact comparison is enough, as this skill writes only 0 and 1 to the flag.
        if (level <= 0 || SkillAnimScale[i] != depth) continue;
        // ParamF is lowered by 1 here and raised again at the lookup, so the column used is ParamF
        // itself. A pair outside rows 0 to 3 or columns 1 to 15 is not drawn.
        const int d = int(SkillAnimParamD[i]), c = int(SkillAnimParamF[i]) - 1;
        if (d < 0 || d > 3 || c < 0 || c > 14) continue;
        SetBlendMode(mode, level);
        DrawImageRotatedF(SkillAnimPos[i].x, SkillAnimPos[i].y, 4.0, 0.0, Sheets().note[d][c + 1], 1);
    }
}

// ================================ Skill 810 ===============================================
constexpr int kColumn = 1001;  // tiles 1001-1008: Vel[1001].y speed, Scale[1001] scale, Alpha[1001] level
constexpr int kTiles = 8;

void MoveColumn() { MoveColumnTiles(kColumn, kTiles); }

// ================================ Skill 811 ===============================================
constexpr int kStreaks = 3;  // ParamB start frame, ParamC 0 waiting, 1 running, 2 struck
constexpr int kAfterImage = 100;

void SetUp811(int32_t side) {
    Battler& actor = AnimActor(side);
    const Vec2 a = DollCentre(actor);
    const double sigma = AnimDirection(side), sA = DollSize(actor);
    const float x = float(double(a.x) + 16.0 * sA * sigma);
    SetUpDashStreaks(side, kStreaks, x, a.y);
    SkillAnimPos[kAfterImage] = Vec2{x, a.y};
    SkillAnimScale[kAfterImage] = float(sA);
    SkillAnimAlpha[kAfterImage] = 0.0f;
    // In this slot the two parameters are the running state handed to CycleCells, not the start
    // frame and state they hold for a streak.
    SkillAnimParamB[kAfterImage] = SkillAnimParamC[kAfterImage] = 0.0f;
    SetDollPose(actor, PoseActing);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
    PlaySoundEffect(108);
}

void Dash811(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f >= 90) {
        AdvanceAnimPhase();
        return;
    }
    CycleCells(SkillAnimParamB[kAfterImage], SkillAnimParamC[kAfterImage], 0, 5);
    DashStreaksFrame(side, kStreaks, f);
    ++SkillAnimFrame;
}

}  // namespace

// ================================ Skill 807 ===============================================

int SkillAnimStep807(int32_t side) {
    return ChargedShotStep(
        side,
        SetUp807,
        Flight807,
        [](int32_t side) { CloseAuraClearing(side, kBalls); });
}

void SkillAnimDrawFront807(int32_t) {
    BeginAnimDraw();
    DrawUprightAura(Sheets().mgc6[1]);
    // The slot bounds are inclusive, hence the -1: the last spark is slot 105. The even balls are
    // not drawn below but still fly and can strike in Flight807.
    DrawSpriteLayer(kFirstSpark, kFirstSpark + kTrails * kSparksPerTrail - 1, kBlendAdd, Sheets().tyuudama[11], false);
    // Only the odd balls show, as dark orbs.
    for (int i : {1, 3, 5}) DrawSpriteLayer(i, i, kBlendSubtract, Sheets().oodama2[6], false);
    EndAnimDraw();
}

// ================================ Skill 808 ===============================================

int SkillAnimStep808(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SetUp808(side);
        [[fallthrough]];
    case 1:
        SkillAnimAlpha[kGlow] = float(double(SkillAnimAlpha[kGlow]) + 8.0);
        if (ChargeAuraFrame(side, DollSize(AnimActor(side)), 3.0, 32.0)) {
            // The glow climbs 8 a frame while the aura charges and is then pinned to 128, however
            // many frames that took, so the fade has a fixed starting level.
            SkillAnimAlpha[kGlow] = 128.0f;
            PlaySoundEffect(105);
        }
        return 1;
    case 2:
        Circle808(side);
        return 1;
    case 3:
        Fade808(side);
        return 1;
    case kDonePhase:
        return 0;
    default:
        return 1;
    }
}

void SkillAnimDrawBack808(int32_t) {
    BeginAnimDraw();
    if (SkillAnimAlpha[kGlow] > 0.0f) DrawTintLayer(255, 0, 255, kBlendAdd, kGlow);
    // Notes darken the picture behind the doll and brighten it in front, so a note changes its
    // look as its flag flips. The tint goes first so that these notes are drawn over it.
    DrawNotes(1.0f, kBlendSubtract);
    EndAnimDraw();
}

void SkillAnimDrawFront808(int32_t) {
    BeginAnimDraw();
    DrawUprightAura(Sheets().mgc6[6]);
    DrawNotes(0.0f, kBlendAdd);
    EndAnimDraw();
}

// ================================ Skill 810 ===============================================

int SkillAnimStep810(int32_t side) {
    // A reference into the shared array, so the level lasts between calls; this one slot holds it
    // for all eight tiles.
    float& level = SkillAnimAlpha[kColumn];
    Battler& target = AnimTarget(side);
    switch (SkillAnimPhase) {
    case 0: {
        // Four points above the target that nothing reads afterwards.
        const Vec2 t = DollCentre(target);
        const double sT = DollSize(target);
        for (int i = 0; i < 4; ++i)
            SkillAnimPos[i] = Vec2{float(double(t.x) + sT * double(GetRandom(30) - 15)), -128.0f};
        SkillAnimFrame = 0;
        SkillAnimPhase = 1;
        // The tiles stand 512 px apart, at y 278, 790 and on to 3862. At 16 px a frame, one tile
        // spacing passes in 32 frames.
        for (int k = 0; k < kTiles; ++k) SkillAnimPos[kColumn + k] = Vec2{480.0f, float(278.0 + 512.0 * k)};
        SkillAnimVel[kColumn].y = -16.0f;
        SkillAnimScale[kColumn] = 4.0f;
        level = 0.0f;
        return 1;
    }
    case 1:
        MoveColumn();
        level = float(double(level) + kFadeStep);
        if (level >= 255.0f) {
            SetDollPose(AnimActor(side), PoseActing);
            level = 255.0f;
            SkillAnimFrame = 0;
            SkillAnimPhase = 2;
        }
        return 1;
    case 2: {
        const int32_t f = SkillAnimFrame;
        // 120 frames make two full swings: the height factor is 1.25 at frame 15, 0.75 at frame 45
        // and 1 again at frame 60.
        if (f >= 120) {
            SkillAnimFrame = 0;
            // The last swing frame, 119, leaves the factor near 0.974, so it has to be put back to
            // exactly 1 or the target would stay slightly squashed.
            target.spriteScaleY = 1.0f;
            SkillAnimPhase = 3;
            return 1;
        }
        if (f == 1) PlaySoundEffect(SoundCharge);
        SetDollPose(target, PoseHit);
        MoveColumn();
        // The target stretches and shrinks by a quarter, a period of 60 frames.
        target.spriteScaleY = float(1.0 + 0.25 * std::sin(PI / 30.0 * f));
        ++SkillAnimFrame;
        return 1;
    }
    case 3:
        // The column keeps moving while it fades; the actor returns to its normal pose only once
        // the level has reached 0.
        MoveColumn();
        LowerLevel(level, kFadeStep);
        if (level <= 0.0f) {
            SetDollPose(AnimActor(side), PoseNormal);
            SkillAnimPhase = kDonePhase;
        }
        return 1;
    case kDonePhase:
        return 0;
    default:
        return 1;
    }
}

void SkillAnimDrawBack810(int32_t) {
    BeginAnimDraw();
    DrawFallingColumn(FukagyakuImage, kColumn, kTiles);
    EndAnimDraw();
}

void SkillAnimDrawFront810(int32_t) {
    // The points of the set-up never get a level: nothing is drawn.
    BeginAnimDraw();
    for (int first : {0, 100})
        for (int i = first; i < first + 4; ++i)
            if (SkillAnimAlpha[i] > 0.0f) SetBlendMode(kBlendAdd, LevelOf(SkillAnimAlpha[i]));
    EndAnimDraw();
}

// ================================ Skill 811 ===============================================

int SkillAnimStep811(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SetUp811(side);
        return 1;
    case 1:
        if (SkillAnimFrame < 16) {
            // Sixteen steps of 15.9375 make 255; the next call pins the level there and moves on
            // to the dash.
            SkillAnimAlpha[kAfterImage] = float(double(SkillAnimAlpha[kAfterImage]) + 15.9375);
            ++SkillAnimFrame;
        } else {
            SkillAnimAlpha[kAfterImage] = 255.0f;
            AdvanceAnimPhase();
        }
        return 1;
    case 2:
        Dash811(side);
        return 1;
    case 3:
        SkillAnimAlpha[kAfterImage] = float(double(SkillAnimAlpha[kAfterImage]) - 8.5);
        // Thirty steps of 8.5 bring 255 to exactly 0, which does not pass this test; the 31st call
        // goes below, resets the level to 0 and ends the animation.
        if (SkillAnimAlpha[kAfterImage] < 0.0f) {
            SkillAnimAlpha[kAfterImage] = 0.0f;
            SkillAnimPhase = kDonePhase;
            SetDollPose(AnimActor(side), PoseNormal);
        }
        return 1;
    case kDonePhase:
        return 0;
    default:
        return 1;
    }
}

void SkillAnimDrawFront811(int32_t side) {
    BeginAnimDraw();
    DrawReflection(kAfterImage, side == 1 ? 1 : 0);
    // The streaks are not mirrored: the laser cell hangs from its right end.
    SetBlendMode(kBlendSubtract, 255);
    for (int i = 0; i < kStreaks; ++i) {
        // The blend level is fixed at 255 above, so a streak's own level only decides whether it
        // is drawn, not how strongly.
        if (LevelOf(SkillAnimAlpha[i]) <= 0) continue;
        // The cell is stretched to twice the scale along its length: a scale of 3 draws it 6 times
        // as long and 3 times as thick.
        const double scale = SkillAnimScale[i];
        DrawImageRotated3F(SkillAnimPos[i].x, SkillAnimPos[i].y, 61.0f, 5.0f, 2.0 * scale, scale,
                           double(SkillAnimAngle[i]), Sheets().laser[6], 1, 0);
    }
    EndAnimDraw();
}

// ================================ Skill 812 ===============================================

void SkillAnimDrawFront812(int32_t) {
    BeginAnimDraw();
    const float clock = SkillAnimParamB[0];
    if (clock < 12.0f || SkillAnimAlpha[0] > 0.0f) {
        // Each cell lasts four clock ticks: 0 to 3 give cell 15, 4 to 7 cell 16, 8 to 11 cell 17.
        // From 12 on, cell 17 is held for as long as the level is above 0.
        const int cell = clock < 12.0f ? int(double(clock) * 0.25 + 15.0) : 17;
        SetBlendMode(kBlendSubtract, LevelOf(SkillAnimAlpha[0]));
        DrawImageRotatedF(SkillAnimPos[0].x, SkillAnimPos[0].y, double(SkillAnimScale[0]), 0.0, Sheets().bale[cell], 1);
    }
    EndAnimDraw();
}

// --- 809: the triple spinning shot (kit/spin_shot.h), subtracted ----------------------
void SkillAnimDrawFront809(int32_t side) {
    DrawSpinShotFront(side, SkillEffectSheets.mgc6[12], SkillEffectSheets.uzudan[6], kBlendSubtract,
                      BreakShotImages);
}

void SkillAnimDrawBack812(int32_t) { DrawGroundAuraBack(SkillEffectSheets.mgc5[3]); }
