/*
 * Plays the animations of skills 254 to 265, each as a step function that advances one frame and
 * draw functions that show the result. The step functions hand a set-up, one or more running
 * phases and a fade to shared phase drivers, or use a ready-made volley. Steps and drawing meet
 * only in the shared SkillAnim slots: positions, levels, angles and the Param arrays, whose
 * meaning changes from skill to skill. A set-up must therefore write the slot values its own
 * phases and drawing read, since another skill may have left its own there. The set-ups shown here
 * finish with EnterFirstPhase, and the closing phases finish with FinishAnimSteps.
 */
#include "skill_anims/anims_254_265.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/beams.h"
#include "skill_anims/kit/falls.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/orbits.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/volleys.h"
#include "skill_anims/own_images.h"

namespace {

// A random spot 15 size classes either side of the target's centre, above
// the screen.
Vec2 AboveTheTarget(int32_t side) {
    const Battler& target = AnimTarget(side);
    // The roll of 0 to 30 less 15 moves the spot in whole multiples of the target's size: at size
    // 2, a roll of 0 gives 30 pixels to the left and a roll of 30 gives 30 to the right. The
    // height is fixed, so things dropped from here at equal speed take equally long to fall.
    return Vec2{float(double(DollCentre(target).x) + double(DollSize(target)) * double(GetRandom(30) - 15)), -128.0f};
}

}  // namespace

// ================================ Skill 254 ===============================================

int SkillAnimStep254(int32_t side) { return LanceVolleyStep(side, false, 112); }

void SkillAnimDrawFront254(int32_t side) {
    DrawLanceVolley(side, SkillEffectSheets.mgc6[4], GroundliberateImage, SkillEffectSheets.eigan, true, kBlendAlpha);
}

// ================================ Skill 255 ===============================================
// Beams 0-6: SkillAnimPos start, SkillAnimGoal end, SkillAnimAngle direction,
// SkillAnimParamA half width.
namespace {
// Indexes into the laser pictures, one for each beam from the top one down.
const int kBeamCells[7] = {1, 12, 7, 6, 3, 2, 11};
}  // namespace

namespace {

void SetUp255(int32_t side) {
    const double d = AnimDirection(side);
    const Vec2 t = DollCentre(AnimTarget(side));
    for (int i = 0; i < 7; ++i) {
        // The beams lie 16 pixels apart, from 56 above the target's centre (beam 0) to 40 below it
        // (beam 6). At their full half width of 10 each is 20 high, so neighbours overlap by 4.
        const Vec2 s = FrontOf(side, float(double(t.y) - 56.0 + 16.0 * i));
        const Vec2 e{float(double(s.x) + 960.0 * d), s.y};
        SkillAnimPos[i] = s;
        SkillAnimGoal[i] = e;
        SkillAnimAngle[i] = float(AngleTo(s, e));
        // Half width 0 is what hides a beam. The drawing uses a fixed blend level and looks at no
        // alpha, so this must hold until Beams255 begins to widen them.
        SkillAnimParamA[i] = 0.0f;
    }
    StartChargeAura(FrontOf(side, t.y));
    EnterFirstPhase();
}

void Beams255(int32_t side) {
    if (PhaseOver(89)) return;
    const int f = ++SkillAnimFrame;
    TurnChargeAura();
    if (f == 1) PlaySoundEffect(82);
    if (f == 10) SetDollPose(AnimTarget(side), PoseHit);
    for (int i = 0; i < 7; ++i) {
        float& w = SkillAnimParamA[i];
        // The half width grows by 2 a frame and is full at frame 5, then holds until frame 79.
        // From frame 80 it loses 1 a frame: 9 at frame 80 and 0 at frame 89, which matches the
        // length given to PhaseOver. Shortening the phase without moving the 80 would leave beams
        // on screen during the fade.
        if (f <= 59) w = std::min(float(double(w) + 2.0), 10.0f);
        else if (f >= 80) w = std::max(float(double(w) - 1.0), 0.0f);
    }
}

}  // namespace

int SkillAnimStep255(int32_t side) {
    return ChargedShotStep(side, SetUp255, Beams255, [](int32_t s) { StandardFadePhase(s, 0, 0); });
}

void SkillAnimDrawFront255(int32_t) {
    BeginAnimDraw();
    DrawUprightAura(SkillEffectSheets.mgc6[4]);
    SetBlendMode(kBlendAdd, 255);
    for (int i = 0; i < 7; ++i) {
        const Vec2 s = SkillAnimPos[i], e = SkillAnimGoal[i];
        const double phi = SkillAnimAngle[i], w = SkillAnimParamA[i];
        // The two offsets stand at right angles to the beam, one to either side. For a beam
        // running right (angle 0) with half width 10 they are 10 pixels up and 10 pixels down.
        const double lx = w * std::cos(phi - PI / 2.0), ly = w * std::sin(phi - PI / 2.0);
        const double rx = w * std::cos(phi + PI / 2.0), ry = w * std::sin(phi + PI / 2.0);
        // The corners go round the rectangle: start and end along one edge, then end and start
        // along the other. Swapping two of them would twist the picture across itself. At half
        // width 0 the edges coincide and the quad has no area.
        DrawImageQuadF(float(s.x + lx), float(s.y + ly), float(e.x + lx), float(e.y + ly), float(e.x + rx),
                       float(e.y + ry), float(s.x + rx), float(s.y + ry), SkillEffectSheets.laser[kBeamCells[i]], 1);
    }
    EndAnimDraw();
}

// ================================ Skill 256 ===============================================
// Rocks 0-3: ParamA orbit angle, ParamB orbit radius.
namespace {
void PlaceRocks(int32_t side) {
    const Vec2 t = DollCentre(AnimTarget(side));
    for (int j = 0; j < 4; ++j) {
        Vec2 v;
        // The radius may be negative: Body256 counts it down past 0, which puts the rock on the
        // opposite side of the target without changing its angle.
        PolarToVector(v, SkillAnimParamA[j], SkillAnimParamB[j]);
        SkillAnimPos[j] = Vec2{float(double(t.x) + double(v.x)), float(double(t.y) + double(v.y))};
        // A quarter turn less than the orbit angle points the top of the picture at the target. A
        // rock at orbit angle 0 is to the target's right and gets -PI/2, so its top points left.
        SkillAnimAngle[j] = float(double(SkillAnimParamA[j]) - PI / 2.0);
    }
}
}  // namespace

namespace {

// Fading.
void Close256(int32_t side) {
    Battler& actor = AnimActor(side);
    if (SkillAnimFrame >= 30) {
        // Thirty calls at 8 take only 240 off a level of 255, so 15 would remain; this clears the
        // rest.
        SetLevels(0, 4, 0.0f);
        SetDollPose(actor, PoseNormal);
        FinishAnimSteps();
        return;
    }
    ++SkillAnimFrame;
    for (int j = 0; j < 4; ++j) LowerLevel(SkillAnimAlpha[j], 8.0);
    // The rocks no longer move along their orbit here, but they are placed anew from the target's
    // centre each frame, so they stay with the doll while they fade.
    PlaceRocks(side);
}

void SetUp256(int32_t side) {
    const double d = AnimDirection(side);
    for (int j = 0; j < 4; ++j) {
        // The rocks start a quarter turn apart at 0, PI/2, PI and 3 PI/2, multiplied by the
        // direction so that the two sides mirror each other.
        SkillAnimParamA[j] = float(double(j) * PI / 2.0 * d);
        SkillAnimParamB[j] = 200.0f;
        SkillAnimScale[j] = 4.0f;
        SkillAnimAlpha[j] = 0.0f;
    }
    PlaceRocks(side);
    EnterFirstPhase();
}

// Circling.
void Open256(int32_t side) {
    Battler& actor = AnimActor(side);
    const double d = AnimDirection(side);
    if (PhaseOver(60)) return;
    const int f = ++SkillAnimFrame;
    if (f == 1) {
        PlaySoundEffect(89);
        SetDollPose(actor, PoseActing);
    }
    for (int j = 0; j < 4; ++j) {
        RaiseLevel(SkillAnimAlpha[j], 8.0);
        // Sixty frames of 0.04 PI add up to 2.4 PI, so each rock makes one full turn and a fifth
        // before the crash. The levels, at 8 a frame, are full after 32 of those frames.
        SkillAnimParamA[j] = float(double(SkillAnimParamA[j]) + 0.04 * PI * d);
    }
    PlaceRocks(side);
    if (f == 60) {
        SetLevels(0, 4, 255.0f);
        PlaySoundEffect(140);
        SetDollPose(AnimTarget(side), PoseHit);
    }
}

// The crash through the target.
void Body256(int32_t side) {
    if (PhaseOver(20)) return;
    // The rocks hang still for ten frames and then close in for the ten that remain. At 40 a frame
    // the radius goes from 200 to 0 at frame 15, where all four meet on the target, and on to -200
    // at frame 20, so they come out on the far side.
    if (++SkillAnimFrame > 10) {
        for (int j = 0; j < 4; ++j) SkillAnimParamB[j] = float(double(SkillAnimParamB[j]) - 40.0);
        PlaceRocks(side);
    }
}

}  // namespace

int SkillAnimStep256(int32_t side) {
    return ThreePhaseStep(side, SetUp256, Open256, Body256, Close256);
}

void SkillAnimDrawFront256(int32_t) {
    BeginAnimDraw();
    DrawSpriteLayer(0, 3, kBlendAlpha, SkillEffectSheets.eigan);
    EndAnimDraw();
}

// ================================ Skill 257 ===============================================
// Spikes 0-2: ParamA cell, ParamB cell timer, ParamC launch frame, ParamD
// reached its last cell. Their dust clouds in 3-5. The aura lies on the
// ground under the target.
namespace {
// Spike i has its dust in slot 3 + i, so slots 0 to 5 can be faded and cleared together.
constexpr int kSpikeDust = 3;
}  // namespace

namespace {

// Settling.
void Close257(int32_t side) {
    Battler& target = AnimTarget(side);
    const float st = DollSize(target);
    const int f = ++SkillAnimFrame;
    TurnChargeAura();
    for (int i = 0; i < 3; ++i)
        SkillAnimScale[kSpikeDust + i] = float(double(SkillAnimScale[kSpikeDust + i]) + 0.01);
    // Three stages share one counter. Up to frame 30 the spikes stand while the dust spreads;
    // frames 31 to 60 take 8.5 off each level, 30 times 8.5 being exactly 255; after that the aura
    // shrinks, and the animation ends in the call where ShrinkChargeAura reports true.
    if (f <= 30) return;
    if (f <= 60) {
        for (int i = 0; i < 6; ++i) LowerLevel(SkillAnimAlpha[i], 8.5);
        return;
    }
    if (ShrinkChargeAura(st, 4.0)) {
        SetDollPose(AnimActor(side), PoseNormal);
        SetLevels(0, 6, 0.0f);
        FinishAnimSteps();
    }
}

void SetUp257(int32_t side) {
    Battler& target = AnimTarget(side);
    const float st = DollSize(target);
    const double tx = DollCentre(target).x, d = AnimDirection(side);
    for (int i = 0; i < 3; ++i) {
        // The three spikes stand side by side with the middle one under the target's centre, 16
        // pixels apart for each unit of size: at size 2 they are at -32, 0 and +32. The direction
        // factor decides which outer spike comes first.
        const Vec2 at{float(tx + 16.0 * double(st) * d * double(i - 1)), float(kGroundLine)};
        SkillAnimPos[i] = SkillAnimPos[kSpikeDust + i] = at;
        SkillAnimScale[i] = float(double(st) / 2.0);
        SkillAnimScale[kSpikeDust + i] = float(double(st) / 4.0);
        SkillAnimAlpha[i] = SkillAnimAlpha[kSpikeDust + i] = 0.0f;
        SkillAnimAngle[i] = 0.0f;
        SkillAnimParamA[i] = SkillAnimParamB[i] = SkillAnimParamD[i] = 0.0f;
        SkillAnimParamC[i] = float(10 * i);
    }
    StartChargeAura(GroundAuraPlace(float(tx)));
    EnterFirstPhase();
}

void Open257(int32_t side) {
    Battler& target = AnimTarget(side);
    const float st = DollSize(target);
    ChargeAuraFrame(side, st, 4.0, 48.0);
}

// The spikes.
void Body257(int32_t side) {
    Battler& target = AnimTarget(side);
    // The count is taken before it is raised and written back as c + 1 at the end, so the first
    // call sees 0. Spike 0 thus comes out in the first call, spike 1 in the eleventh and spike 2
    // in the twenty-first.
    const int c = SkillAnimFrame;
    if (PhaseOver(90)) return;
    TurnChargeAura();
    OncePerCallSound burst;
    for (int i = 0; i < 3; ++i) {
        if (double(SkillAnimParamC[i]) > double(c)) continue;
        // The launch frames are small whole numbers, which a float holds exactly, so this equality
        // holds in just one call for each spike.
        if (double(SkillAnimParamC[i]) == double(c)) {
            SkillAnimAlpha[i] = 255.0f;
            burst.Play(112);
        }
        if (SkillAnimParamA[i] < 2.0f) AdvanceCellTimer(SkillAnimParamB[i], SkillAnimParamA[i]);
        // ParamD works as a latch. The cell stays on 2 once it gets there, and without the flag
        // the hit pose would be set again in each remaining frame; with it, each spike strikes the
        // target once.
        if (SkillAnimParamA[i] >= 2.0f && SkillAnimParamD[i] == 0.0f) {
            SkillAnimParamD[i] = 1.0f;
            SetDollPose(target, PoseHit);
        }
        const int dust = kSpikeDust + i;
        // 15.9375 is 255 / 16, so a cloud is at full level 16 frames after its spike comes out.
        RaiseLevel(SkillAnimAlpha[dust], 15.9375);
        SkillAnimScale[dust] = float(double(SkillAnimScale[dust]) + 0.005);
    }
    SkillAnimFrame = c + 1;
}

}  // namespace

int SkillAnimStep257(int32_t side) {
    return ThreePhaseStep(side, SetUp257, Open257, Body257, Close257);
}

void SkillAnimDrawBack257(int32_t) { DrawGroundAuraBack(SkillEffectSheets.mgc5[4]); }

void SkillAnimDrawFront257(int32_t side) {
    BeginAnimDraw();
    for (int i = 0; i < 3; ++i) {
        int level = LevelOf(SkillAnimAlpha[i]);
        if (level > 0) {
            SetBlendMode(kBlendAlpha, level);
            // The picture is pinned to the ground line at its own point (24, 64) and scales about
            // that point, so a larger target gets a larger spike without the pinned point leaving
            // the ground.
            DrawImageRotated2F(SkillAnimPos[i].x, SkillAnimPos[i].y, 24.0f, 64.0f, double(SkillAnimScale[i]), 0.0,
                               SkillEffectSheets.totsueigan[int(SkillAnimParamA[i]) % 3], 1, side == 1 ? 1 : 0);
        }
        const int dust = kSpikeDust + i;
        level = LevelOf(SkillAnimAlpha[dust]);
        if (level > 0) {
            SetBlendMode(kBlendAlpha, level);
            DrawImageRotated2F(SkillAnimPos[dust].x, SkillAnimPos[dust].y, 49.0f, 18.0f,
                               double(SkillAnimScale[dust]), 0.0, SkillEffectSheets.tutikemuri, 1);
        }
    }
    EndAnimDraw();
}

// ================================ Skills 258, 259, 261 and 264 ============================
// Thrown sprites run the blade volley of skill 28: ParamA launch frame,
// ParamB launched, ParamC hit; ParamD the picture where it varies. The three
// stones of 259 are cleared at the end as skill 28's blades are; the grains
// and the single stone keep their levels. The grains of 258 and 264 and the
// single stone of 261 end their volley in the frame that leaves none of
// them shown, so the fade begins with the next call (259's stones, as
// skill 28's blades, take one more call to end theirs).
namespace {
const double kGrainDy[7] = {-48.0, -24.0, 0.0, 24.0, 48.0, 72.0, 96.0};
// The middle grain goes first and the others follow in pairs outwards: grain 3 at frame 0, grains
// 2 and 4 at frame 2, 1 and 5 at frame 4, 0 and 6 at frame 6.
const int kGrainLaunch[7] = {6, 4, 2, 0, 2, 4, 6};
const BladeVolleyValues kGrains{7, kGrainDy, kGrainLaunch, PI / 2.0, 0.0, 71, false, false, true, 24.0, 90};

const double kStoneDy[3] = {0.0, 64.0, -64.0};
const int kStoneLaunch[3] = {0, 10, 20};
const BladeVolleyValues kStones{3, kStoneDy, kStoneLaunch, PI / 2.0, 0.0, 92, false, false, false, 32.0, 90};

const double kOneStoneDy[1] = {0.0};
const int kOneStoneLaunch[1] = {0};
const BladeVolleyValues kOneStone{1, kOneStoneDy, kOneStoneLaunch, PI / 2.0, 0.0, 92, false, false, true, 32.0, 90};

// One frame of the volley of `v`, which ends as soon as a frame leaves no
// sprite shown.
void VolleyEndingWhenNoneShown(int32_t side, const BladeVolleyValues& v) {
    // BladeVolley may itself move on to the next phase when its time runs out. The phase has to be
    // tested after the call, because advancing a second time would skip the fade.
    BladeVolley(side, v);
    if (SkillAnimPhase != 2) return;  // the volley's time was up
    for (int i = 0; i < v.count; ++i)
        if (SkillAnimAlpha[i] != 0.0f) return;
    // The loop cannot tell a sprite that is gone from one still waiting to launch, as both have
    // level 0. A set of values used here needs a sprite that launches at frame 0, and no gap
    // between launches in which nothing is shown; otherwise the volley ends early. The grains, the
    // single stone and the fan all have a launch frame of 0.
    AdvanceAnimPhase();
}

// Each of the first `count` sprites draws its picture, one of the six
// stones.
void PickStones(int count) {
    // The roll runs from 0 to 5. It is kept in ParamD so that the stone shows the same picture in
    // each frame of its flight.
    for (int i = 0; i < count; ++i) SkillAnimParamD[i] = float(GetRandom(5));
}

// Slots 0..count - 1 in blend `mode` at their levels, cell ParamD of
// `cells` at their position, scale and angle.
void DrawPickedCells(int count, int mode, const int32_t* cells, int flip) {
    // ParamD is used directly as the index into `cells`, so the set-up must have filled it to suit
    // the array: 0 to 5 for the stones, or one of the kFanCells values for the fan of 264.
    for (int i = 0; i < count; ++i)
        DrawSlotSprite(i, mode, cells[int(SkillAnimParamD[i])], double(SkillAnimScale[i]), double(SkillAnimAngle[i]),
                       flip);
}
}  // namespace

int SkillAnimStep258(int32_t side) {
    // The screen darkens to 64 while the aura charges and lightens again in
    // the fade.
    const auto setUp = [](int32_t s) {
        BladeVolleySetUp(s, kGrains);
        SkillAnimAlpha[kScreenTintSlot] = 0.0f;
        EnterFirstPhase();
    };
    const auto charge = [](int32_t s) {
        float& tint = SkillAnimAlpha[kScreenTintSlot];
        StandardChargePhase(s);
        // At 4 a call the tint needs 16 calls to reach 64, and the clamp holds it there for the
        // rest of the charge. The fade takes it down at the same rate, so it too needs 16 calls.
        RaiseLevel(tint, 4.0);
        if (tint > 64.0f) tint = 64.0f;
    };
    const auto fade = [](int32_t s) {
        float& tint = SkillAnimAlpha[kScreenTintSlot];
        LowerLevel(tint, 4.0);
        BladeVolleyFade(s, kGrains);
        // BladeVolleyFade decides when the skill ends, and the tint runs on its own count.
        // Clearing it in the final call makes sure that no shade stays on the field, whatever
        // level it had reached.
        if (SkillAnimPhase == kAnimStepsOver) tint = 0.0f;
    };
    return ThreePhaseStep(side, setUp, charge, [](int32_t s) { VolleyEndingWhenNoneShown(s, kGrains); }, fade);
}

void SkillAnimDrawBack258(int32_t) {
    BeginAnimDraw();
    DrawTintLayer(170, 120, 80, kBlendAlpha);
    EndAnimDraw();
}

void SkillAnimDrawFront258(int32_t side) {
    DrawVolleyLayer(side, SkillEffectSheets.mgc6[4], 7, SkillEffectSheets.kometubu[4]);
}

int SkillAnimStep259(int32_t side) {
    // The pictures are picked in phase 0 only. Picking them in later calls would make the stones
    // change shape in flight.
    if (SkillAnimPhase == 0) PickStones(3);
    return BladeVolleyStep(side, kStones);
}

void SkillAnimDrawFront259(int32_t side) {
    BeginAnimDraw();
    DrawUprightAura(SkillEffectSheets.mgc6[4]);
    DrawPickedCells(3, kBlendAlpha, SkillEffectSheets.ishi, side == 1 ? 1 : 0);
    EndAnimDraw();
}

int SkillAnimStep261(int32_t side) {
    const auto setUp = [](int32_t s) {
        // The picture goes into ParamD once, here in the set-up, and SkillAnimDrawFront261 reads
        // it from slot 0.
        PickStones(1);
        BladeVolleySetUp(s, kOneStone);
        EnterFirstPhase();
    };
    return ChargedShotStep(side, setUp, [](int32_t s) { VolleyEndingWhenNoneShown(s, kOneStone); },
                           [](int32_t s) { BladeVolleyFade(s, kOneStone); });
}

static void DrawThrownStone(int32_t side, int auraImage, int mode, int image) {
    BeginAnimDraw();
    DrawUprightAura(auraImage);
    DrawSlotSprite(0, mode, image, double(SkillAnimScale[0]), double(SkillAnimAngle[0]), side == 1 ? 1 : 0);
    EndAnimDraw();
}

void SkillAnimDrawFront261(int32_t side) {
    DrawThrownStone(side, SkillEffectSheets.mgc6[4], kBlendAlpha, SkillEffectSheets.ishi[int(SkillAnimParamD[0])]);
}

namespace {
const int kFanCells[7] = {1, 12, 7, 6, 3, 2, 11};
// The offset and launch tables are null because SetUp264 writes the start points, courses and
// launch frames itself. The count of 14 must match the slots it fills, seven courses with two
// grains each.
const BladeVolleyValues kFan{14, nullptr, nullptr, 0.0, 0.0, 71, false, false, true, 24.0, 60};
}  // namespace

namespace {

void SetUp264(int32_t side) {
    const double d = AnimDirection(side);
    const Vec2 s = FrontOf(side, DollCentre(AnimActor(side)).y);
    // The aim is taken once, at set-up; the grains do not follow a target that moves afterwards.
    const double b = AngleTo(s, DollCentre(AnimTarget(side)));
    for (int g = 0; g < 7; ++g)
        for (int j = 0; j < 2; ++j) {
            const int k = 2 * g + j;
            // The courses are 4 degrees apart, from -14 degrees off the aim for g = 0 to +10 for g
            // = 6, with g = 3 at -2. The direction factor mirrors the fan for the other side.
            const double course = b + double(4 * g - 14) * PI / 180.0 * d;
            SkillAnimPos[k] = s;
            SkillAnimVel[k] = Vec2{float(24.0 * std::cos(course)), float(24.0 * std::sin(course))};
            // The pictures all turn with the aim b and not with their own course, so the grains of
            // the fan stay parallel while they spread.
            SkillAnimAngle[k] = float(PI / 2.0 + b);
            SkillAnimScale[k] = 4.0f;
            SkillAnimAlpha[k] = 0.0f;
            // The second grain of each pair takes the same course 8 frames after the first. At 24
            // pixels a frame that keeps it 192 pixels behind.
            SkillAnimParamA[k] = float(8 * j);
            SkillAnimParamB[k] = SkillAnimParamC[k] = 0.0f;
            SkillAnimParamD[k] = float(kFanCells[g]);
        }
    StartChargeAura(s);
    EnterFirstPhase();
}

}  // namespace

int SkillAnimStep264(int32_t side) {
    return ChargedShotStep(side, SetUp264, [](int32_t s) { VolleyEndingWhenNoneShown(s, kFan); },
                           [](int32_t s) { BladeVolleyFade(s, kFan); });
}

void SkillAnimDrawFront264(int32_t) {
    BeginAnimDraw();
    DrawUprightAura(SkillEffectSheets.mgc6[4]);
    DrawPickedCells(14, kBlendAdd, SkillEffectSheets.kometubu, 0);
    EndAnimDraw();
}

// ================================ Skill 260 ===============================================
// Orbs 0-15: SkillAnimGoal base point, SkillAnimAngle orbit angle, ParamB
// start frame, ParamC rise speed, ParamF depth flag (1: behind the dolls).
// The aura lies on the ground under the target.
namespace {
void PlaceSpiralOrb(int i, float size) {
    const double a = SkillAnimAngle[i];
    // The orbit is an ellipse four times as wide as it is high, which makes it look like a level
    // circle seen from the side. For size 2 the half axes are 64 and 16 pixels. SkillAnimGoal
    // holds the centre, so raising that point lifts the whole orbit.
    SkillAnimPos[i] = Vec2{float(double(SkillAnimGoal[i].x) + 32.0 * double(size) * std::cos(a)),
                           float(double(SkillAnimGoal[i].y) + 8.0 * double(size) * std::sin(a))};
}
}  // namespace

namespace {

// Fading.
void Close260(int32_t side) {
    Battler& target = AnimTarget(side);
    const float st = DollSize(target);
    // The fade has a fixed length: 16 calls at 15.9375 bring the levels from 255 to 0. The result
    // of ShrinkChargeAura is ignored, so the aura does not hold up the end.
    if (SkillAnimFrame >= 16) {
        SetLevels(0, 16, 0.0f);
        SetDollPose(AnimActor(side), PoseNormal);
        FinishAnimSteps();
        return;
    }
    ++SkillAnimFrame;
    TurnChargeAura();
    ShrinkChargeAura(st, 4.0);
    for (int i = 0; i < 16; ++i) LowerLevel(SkillAnimAlpha[i], 15.9375);
}

void SetUp260(int32_t side) {
    Battler& target = AnimTarget(side);
    const float st = DollSize(target);
    const float tx = DollCentre(target).x;
    for (int i = 0; i < 16; ++i) {
        SkillAnimGoal[i] = Vec2{tx, 426.0f};
        // The orbs start at the side of the ellipse, right of the target for side 1 and left of it
        // otherwise.
        SkillAnimAngle[i] = side == 1 ? 0.0f : float(PI);
        SkillAnimParamB[i] = float(10 * i);
        SkillAnimParamC[i] = float(double(st) / 2.0);
        SkillAnimScale[i] = 3.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamF[i] = 0.0f;
        PlaceSpiralOrb(i, st);
    }
    StartChargeAura(GroundAuraPlace(tx));
    EnterFirstPhase();
}

void Open260(int32_t side) {
    Battler& target = AnimTarget(side);
    const float st = DollSize(target);
    if (ChargeAuraFrame(side, st, 4.0, 48.0)) {
        PlaySoundEffect(112);
        SetDollPose(target, PoseHit);
    }
}

// The spiral.
void Body260(int32_t side) {
    Battler& target = AnimTarget(side);
    const float st = DollSize(target);
    const int c = SkillAnimFrame;
    if (PhaseOver(120)) return;
    TurnChargeAura();
    const float tx = DollCentre(target).x;
    for (int i = 0; i < 16; ++i) {
        if (double(SkillAnimParamB[i]) > double(c)) continue;
        RaiseLevel(SkillAnimAlpha[i], 15.9375);
        // Only the base point rises, by half the target's size a frame, and its x is taken from
        // the target again each time, so the spiral follows the doll. Orbs start 10 frames apart,
        // which puts neighbouring bases 5 pixels apart in height for each unit of size: 10 pixels
        // at size 2.
        SkillAnimGoal[i] = Vec2{tx, float(double(SkillAnimGoal[i].y) - double(SkillAnimParamC[i]))};
        PlaceSpiralOrb(i, st);
        TurnOrbitElement(i, side);
    }
    SkillAnimFrame = c + 1;
}

}  // namespace

int SkillAnimStep260(int32_t side) {
    return ThreePhaseStep(side, SetUp260, Open260, Body260, Close260);
}

void SkillAnimDrawBack260(int32_t) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Ground, kBlendAdd, SkillEffectSheets.mgc5[4]);
    // The orbs are split by depth flag between two passes: those marked 1 are drawn here, behind
    // the dolls, and those marked 0 in SkillAnimDrawFront260. Both passes must cover the same 16
    // slots, or orbs would vanish on one half of their orbit.
    DrawOrbitLayer(16, 1, &SkillEffectSheets.tyuudama[4], false, true);
    EndAnimDraw();
}

void SkillAnimDrawFront260(int32_t) {
    BeginAnimDraw();
    DrawOrbitLayer(16, 0, &SkillEffectSheets.tyuudama[4], false, true);
    EndAnimDraw();
}

// ================================ Skill 262 ===============================================
// Orbs 0-7: ParamA launch frame, ParamB landed. Their eruptions in 8-15:
// ParamA cell, ParamB started, ParamC cell timer.
namespace {
// Orb i owns the eruption in slot 8 + i, so each landing has its own cell and timer and eruptions
// can overlap.
constexpr int kEruption = 8;
// The eruption's seven cells have played.
constexpr float kEruptionCells = 7.0f;
}  // namespace

namespace {

void Close262(int32_t side) {
    Battler& actor = AnimActor(side);
    // There is no fade here: an orb is hidden when it lands and an eruption when its last cell has
    // played, so one call is enough to reset the pose and end.
    SetDollPose(actor, PoseNormal);
    FinishAnimSteps();
}

void SetUp262(int32_t side) {
    for (int i = 0; i < 8; ++i) {
        SkillAnimPos[i] = AboveTheTarget(side);
        SkillAnimVel[i] = Vec2{0.0f, 16.0f};
        SkillAnimAngle[i] = float(PI);
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamA[i] = float(10 * i);
        SkillAnimParamB[i] = 0.0f;
        const int e = kEruption + i;
        SkillAnimPos[e] = Vec2{0.0f, float(kGroundLine)};
        SkillAnimAlpha[e] = 0.0f;
        SkillAnimScale[e] = 8.0f;
        SkillAnimAngle[e] = 0.0f;
        SkillAnimParamA[e] = SkillAnimParamB[e] = SkillAnimParamC[e] = 0.0f;
    }
    EnterFirstPhase();
}

void Open262(int32_t side) {
    Battler& actor = AnimActor(side);
    // This phase lasts a single call. It gives the actor its pose and passes straight on to the
    // rain.
    SetDollPose(actor, PoseActing);
    AdvanceAnimPhase();
}

// The rain.
void Body262(int32_t side) {
    const int c = SkillAnimFrame;
    if (PhaseOver(120)) return;
    OncePerCallSound fall, erupt;
    for (int i = 0; i < 8; ++i) {
        const int e = kEruption + i;
        if (double(SkillAnimParamA[i]) <= double(c)) {
            if (double(SkillAnimParamA[i]) == double(c)) {
                SkillAnimAlpha[i] = 255.0f;
                fall.Play(113);
            }
            if (SkillAnimParamB[i] == 0.0f) {
                // The orb moves in the same call that shows it, so its first visible height is
                // -112 and not -128.
                MoveSprite(i);
                // The orb drops 16 pixels at a time and can go past the limit of 4 pixels above
                // the ground line. The eruption therefore takes only the orb's x and is set
                // exactly on the ground line.
                if (double(SkillAnimPos[i].y) > kGroundLine - double(SkillAnimScale[i])) {
                    SkillAnimParamB[i] = 1.0f;
                    SetDollPose(AnimTarget(side), PoseHit);
                    SkillAnimAlpha[i] = 0.0f;
                    SkillAnimPos[e] = Vec2{SkillAnimPos[i].x, float(kGroundLine)};
                    // The eruption starts in the landing call itself: the timer step below runs
                    // later in the same pass of the loop, so its count begins in this frame.
                    SkillAnimParamB[e] = 1.0f;
                    SkillAnimAlpha[e] = 255.0f;
                    erupt.Play(80);
                }
            }
        }
        // The eruption's cells run out once; the timer stops with them.
        if (SkillAnimParamB[e] != 0.0f && SkillAnimParamA[e] < kEruptionCells &&
            AdvanceCellTimer(SkillAnimParamC[e], SkillAnimParamA[e]) && SkillAnimParamA[e] >= kEruptionCells)
            SkillAnimAlpha[e] = 0.0f;
    }
    SkillAnimFrame = c + 1;
}

}  // namespace

int SkillAnimStep262(int32_t side) {
    return ThreePhaseStep(side, SetUp262, Open262, Body262, Close262);
}

void SkillAnimDrawFront262(int32_t) {
    BeginAnimDraw();
    for (int i = 0; i < 8; ++i) {
        DrawSlotSprite(i, kBlendAdd, SkillEffectSheets.oodama[4], double(SkillAnimScale[i]), double(SkillAnimAngle[i]));
        const int e = kEruption + i;
        const int level = LevelOf(SkillAnimAlpha[e]);
        if (level <= 0) continue;
        SetBlendMode(kBlendAdd, level);
        DrawImageRotated2F(SkillAnimPos[e].x, SkillAnimPos[e].y, 15.0f, 80.0f, double(SkillAnimScale[e]), 0.0,
                           SkillEffectSheets.funka_2[int(SkillAnimParamA[e]) % 7], 1);
    }
    EndAnimDraw();
}

// ================================ Skill 263 ===============================================
// Bars 0-60: ParamA width factor, ParamB wave phase, ParamC length factor.
namespace {
// Sixty-one bars 16 pixels apart reach from x = 0 to x = 960, both ends included.
constexpr int kBars = 61;

void WaveBars(double levelStep) {
    for (int i = 0; i < kBars; ++i) {
        // The sign of the step picks the fade: above 0 raises the levels, below 0 lowers them, and
        // 0 leaves them alone so that only the wave moves on.
        if (levelStep > 0.0) RaiseLevel(SkillAnimAlpha[i], levelStep);
        else if (levelStep < 0.0) LowerLevel(SkillAnimAlpha[i], -levelStep);
        SkillAnimParamB[i] = float(double(SkillAnimParamB[i]) + PI / 30.0);
        // The length factor swings between 1 and 3, so a bar never shrinks to nothing. With PI /
        // 30 added a frame, one swing takes 60 frames.
        SkillAnimParamC[i] = float(std::cos(double(SkillAnimParamB[i])) + 2.0);
    }
}
}  // namespace

namespace {

// Falling.
void Close263(int32_t side) {
    Battler& actor = AnimActor(side);
    if (SkillAnimFrame >= 30) {
        SetLevels(0, kBars, 0.0f);
        SetDollPose(actor, PoseNormal);
        FinishAnimSteps();
        return;
    }
    ++SkillAnimFrame;
    WaveBars(-8.5);
}

void SetUp263(int32_t side) {
    const double d = AnimDirection(side);
    for (int i = 0; i < kBars; ++i) {
        SkillAnimPos[i] = Vec2{float(16 * i), float(360.0 * 1.5)};
        SkillAnimAngle[i] = float(PI / 2.0);
        SkillAnimParamA[i] = 2.0f;
        SkillAnimAlpha[i] = 0.0f;
        // Neighbouring bars are PI / 15 apart in phase, so a wave spans 30 bars or 480 pixels and
        // two fit between the first bar and the last. As the phase grows, the crests travel half a
        // bar, or 8 pixels, a frame in the attack direction.
        SkillAnimParamB[i] = float(-double(i) * PI / 15.0 * d);
        SkillAnimParamC[i] = float(std::cos(double(SkillAnimParamB[i])) + 2.0);
    }
    EnterFirstPhase();
}

// Rising.
void Open263(int32_t side) {
    Battler& actor = AnimActor(side);
    if (PhaseOver(30)) {
        // Thirty steps of 8.5 already come to 255; setting the level outright makes sure that the
        // waving phase starts at full strength.
        SetLevels(0, kBars, 255.0f);
        return;
    }
    if (++SkillAnimFrame == 1) {
        PlaySoundEffect(82);
        SetDollPose(actor, PoseActing);
    }
    WaveBars(8.5);
}

// Waving.
void Body263(int32_t side) {
    if (PhaseOver(90)) return;
    if (++SkillAnimFrame == 1) {
        PlaySoundEffect(SoundHit);
        SetDollPose(AnimTarget(side), PoseHit);
    }
    WaveBars(0.0);
}

}  // namespace

int SkillAnimStep263(int32_t side) {
    return ThreePhaseStep(side, SetUp263, Open263, Body263, Close263);
}

void SkillAnimDrawFront263(int32_t) {
    BeginAnimDraw();
    for (int i = 0; i < kBars; ++i) {
        const int level = LevelOf(SkillAnimAlpha[i]);
        if (level <= 0) continue;
        SetBlendMode(kBlendAdd, level);
        // The bars are turned by a quarter, so the picture's own x axis, scaled by the length
        // factor, stands upright on screen while ParamA sets the thickness. The pin at (61, 5)
        // stays at height 540 as the bar grows and shrinks.
        DrawImageRotated3F(SkillAnimPos[i].x, SkillAnimPos[i].y, 61.0f, 5.0f, double(SkillAnimParamC[i]),
                           double(SkillAnimParamA[i]), double(SkillAnimAngle[i]), SkillEffectSheets.laser[1], 1);
    }
    EndAnimDraw();
}

// ================================ Skill 265 ===============================================
// Stones 0-11: ParamA launch frame, ParamB hit the target, ParamC bounced off
// the floor, ParamD picture.
namespace {

void Close265(int32_t side) {
    Battler& actor = AnimActor(side);
    SetDollPose(actor, PoseNormal);
    FinishAnimSteps();
}

void SetUp265(int32_t side) {
    for (int i = 0; i < 12; ++i) {
        SkillAnimPos[i] = AboveTheTarget(side);
        // The stones begin at rest. Their movement comes from StoneRainFrame, which works on the
        // slots filled here.
        SkillAnimVel[i] = Vec2{0.0f, 0.0f};
        SkillAnimAngle[i] = 0.0f;
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
        // One stone is due every 4 frames, the last of the twelve at frame 44, well within the 150
        // passed to StoneRainFrame.
        SkillAnimParamA[i] = float(4 * i);
        SkillAnimParamB[i] = SkillAnimParamC[i] = 0.0f;
        SkillAnimParamD[i] = float(GetRandom(5));
    }
    EnterFirstPhase();
}

void Open265(int32_t side) {
    Battler& actor = AnimActor(side);
    SetDollPose(actor, PoseActing);
    AdvanceAnimPhase();
}

void Body265(int32_t side) {
    StoneRainFrame(side, 12, 150, true);
}

}  // namespace

int SkillAnimStep265(int32_t side) {
    return ThreePhaseStep(side, SetUp265, Open265, Body265, Close265);
}

void SkillAnimDrawFront265(int32_t) {
    BeginAnimDraw();
    // The count of 12 must match the set-up and the rain, since each slot drawn needs a picture
    // number in ParamD.
    DrawPickedCells(12, kBlendAlpha, SkillEffectSheets.ishi, 0);
    EndAnimDraw();
}
