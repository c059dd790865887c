/*
 * Steps and draws five skill animations that keep their state in the shared SkillAnim slots: a
 * star volley, a double helix around the target, a row of waving pillars, three striking beams and
 * three thrown blades. Skill 703 runs its own phase switch, while the others hand their set-up and
 * per-frame functions, or just parameters, to shared phase runners. A step returns 1 while its
 * animation runs, and the draw functions only read what the last step left. Skills 702 and 703
 * also have a back drawing for what belongs behind the dolls. The slots are reused with new
 * meanings from skill to skill, so phase 0 has to come first.
 */
#include "skill_anims/anims_701_705.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/beams.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/throws.h"
#include "skill_anims/kit/shot_courses.h"
#include "skill_anims/own_images.h"

namespace {

// Constants that some angles are stepped with, rounded to 32-bit floats.
const double kHalfPiF = kPiF * 0.5;

// --- 702 -------------------------------------------------------------------------------
// Strand A lights in slots 0-15 (ParamB: the pair behind the doll), strand B
// in 100-115; ParamA the orbit angle, ParamE the start frame, Goal.y the
// height of the helix centre, Vel.y its rise. The rising picture in slot 200.
constexpr int kPairs = 16;
constexpr int kStrandB = 100;
constexpr int kPicture = 200;

// The light runs on a flat ellipse, 32 sizes wide to each side and 8 up and down, around the
// target's current x and the slot's own rising height. At size 2, angle 0 puts it 64 to the right
// and a quarter turn puts it 16 below the helix centre.
void PlaceHelixLight(int slot, const Battler& target) {
    const Vec2 t = DollCentre(target);
    const double size = DollSize(target), a = SkillAnimParamA[slot];
    SkillAnimPos[slot] = Vec2{float(double(t.x) + 32.0 * size * std::cos(a)),
                              float(double(SkillAnimGoal[slot].y) + 0.25 * 32.0 * size * std::sin(a))};
}

// One frame of a helix light: in, up, placed, and turned by `turn`.
void HelixLightFrame(int slot, const Battler& target, double turn) {
    // 16 steps of 15.9375 make 255, so a light is full after 16 frames.
    RaiseLevel(SkillAnimAlpha[slot], 15.9375);
    SkillAnimGoal[slot].y = float(double(SkillAnimGoal[slot].y) + double(SkillAnimVel[slot].y));
    PlaceHelixLight(slot, target);
    float& a = SkillAnimParamA[slot];
    // A negative angle has a negative sine, which places the light on the upper, far half of the
    // ellipse, so it counts as behind the doll. At exactly 0 the flag keeps its value. Strand B
    // needs none, as it shares the flag of its partner in strand A.
    if (slot < kStrandB) {
        if (a < 0.0f) SkillAnimParamB[slot] = 1.0f;
        if (a > 0.0f) SkillAnimParamB[slot] = 0.0f;
    }
    a = float(double(a) + turn);
    // The angle is kept between minus and plus half a turn. Without this its sign would stop
    // telling the far half from the near one after the first turn.
    if (double(a) > kPiF) a = float(double(a) - 2.0 * PI);
    else if (double(a) < -kPiF) a = float(double(a) + 2.0 * PI);
}

void SetUp702(int32_t side) {
    const Battler& target = AnimTarget(side);
    const Vec2 t = DollCentre(target);
    const float size = DollSize(target);
    for (int i = 0; i < kPairs; ++i) {
        for (int slot : {i, kStrandB + i}) {
            // The two lights of a pair start half a turn apart and turn in opposite directions.
            // Their sines therefore stay equal: one at 180 - 30 and the other at 30 degrees are at
            // the same height, mirrored left and right. That is why one depth flag serves both,
            // and side only swaps which strand starts where.
            const bool piFirst = (slot == i) == (side == 0);
            SkillAnimParamA[slot] = piFirst ? float(PI) : 0.0f;
            SkillAnimGoal[slot].y = 426.0f;
            PlaceHelixLight(slot, target);
            SkillAnimVel[slot].y = -size;
            SkillAnimScale[slot] = 3.0f;
            SkillAnimAlpha[slot] = 0.0f;
            SkillAnimParamE[slot] = float(10 * i);
        }
        SkillAnimParamB[i] = 0.0f;
    }
    SkillAnimPos[kPicture] = Vec2{t.x, float(kGroundLine)};
    SkillAnimAngle[kPicture] = 0.0f;
    SkillAnimVel[kPicture] = Vec2{0.0f, -8.0f};
    // In this slot ParamB is the height at which the rising picture stops, 32 sizes above the
    // target's centre, and not a depth flag.
    SkillAnimParamB[kPicture] = float(double(t.y) - 32.0 * double(size));
    SkillAnimScale[kPicture] = size;
    SkillAnimAlpha[kPicture] = 0.0f;
    StartChargeAura(GroundAuraPlace(t.x));
    SkillAnimAlpha[kScreenTintSlot] = 0.0f;
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// Two stages run in one phase. First the aura widens by 4 sizes a frame, and the function returns
// early until it reaches 48 sizes. From then on the radius is put back to 48 in each call, since
// the growth above still runs, and the picture rises by 8 a frame. The target is struck when the
// picture reaches its stop height.
void Rise702(int32_t side) {
    Battler& target = AnimTarget(side);
    const float size = DollSize(target);
    if (SkillAnimFrame++ == 0) {
        PlaySoundEffect(99);
        SetDollPose(AnimActor(side), PoseActing);
    }
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    tint = float(double(tint) + 4.0);
    // With steps of 4 the tint takes 16 frames to reach 64.
    if (tint > 64.0f) tint = 64.0f;
    float& r = SkillAnimScale[kAuraSlot];
    r = float(double(r) + 4.0 * double(size));
    TurnChargeAura();
    if (double(r) < 48.0 * double(size)) return;
    r = float(48.0 * double(size));
    Vec2& p = SkillAnimPos[kPicture];
    p.y = float(double(p.y) + double(SkillAnimVel[kPicture].y));
    RaiseLevel(SkillAnimAlpha[kPicture], 8.5);
    SkillAnimAngle[kPicture] = float(double(SkillAnimAngle[kPicture]) + double(0.1f));
    if (p.y > SkillAnimParamB[kPicture]) return;
    // The last step of 8 can overshoot, so the picture is set exactly on its stop height.
    p.y = SkillAnimParamB[kPicture];
    PlaySoundEffect(SoundHit);
    SetDollPose(target, PoseHit);
    AdvanceAnimPhase();
}

void Helix702(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f >= 120) {
        AdvanceAnimPhase();
        return;
    }
    const Battler& target = AnimTarget(side);
    // One frame turns a light by 9 degrees, so a full orbit takes 40 frames. The strands get this
    // with opposite signs, which DrawHelixLights relies on.
    const double turn = AnimDirection(side) * double(float(PI / 20.0));
    TurnChargeAura();
    SkillAnimAngle[kPicture] = float(double(SkillAnimAngle[kPicture]) + double(0.1f));
    for (int i = 0; i < kPairs; ++i) {
        if (float(f) >= SkillAnimParamE[i]) HelixLightFrame(i, target, -turn);
        if (float(f) >= SkillAnimParamE[kStrandB + i]) HelixLightFrame(kStrandB + i, target, turn);
    }
    SkillAnimFrame = f + 1;
}

// The fade lasts 16 frames because everything in it is timed to that: 16 x 15.9375 = 255 for the
// lights and the picture, and 16 x 4 = 64 for the tint. Changing one step alone would leave
// something lit at the end or make it vanish early.
void Fade702(int32_t side) {
    if (SkillAnimFrame >= 16) {
        for (int i = 0; i < kPairs; ++i) SkillAnimAlpha[i] = 0.0f;
        SkillAnimAlpha[kPicture] = 0.0f;
        SkillAnimFrame = 0;
        SkillAnimPhase = kDonePhase;
        SetDollPose(AnimActor(side), PoseNormal);
        return;
    }
    SkillAnimAngle[kPicture] = float(double(SkillAnimAngle[kPicture]) + double(0.01f));
    LowerLevel(SkillAnimAlpha[kPicture], 15.9375);
    TurnChargeAura();
    ShrinkChargeAura(DollSize(AnimTarget(side)), 4.0);
    LowerLevel(SkillAnimAlpha[kScreenTintSlot], 4.0);
    for (int i = 0; i < kPairs; ++i) {
        LowerLevel(SkillAnimAlpha[i], 15.9375);
        LowerLevel(SkillAnimAlpha[kStrandB + i], 15.9375);
    }
    ++SkillAnimFrame;
}

// The lights of the pairs on one side of the doll (flag 1 behind, 0 in front).
void DrawHelixLights(float behind) {
    // Called with 1 by the back drawing and with 0 by the front one, so a pair passes behind the
    // doll and before it. The exact comparison works because the flag is only ever set to 0 or 1.
    for (int i = 0; i < kPairs; ++i) {
        if (SkillAnimParamB[i] != behind) continue;
        DrawSlotSprite(i, kBlendAdd, SkillEffectSheets.tyuudama[13], SkillAnimScale[i], 0.0);
        DrawSlotSprite(kStrandB + i, kBlendAdd, SkillEffectSheets.tyuudama[2], SkillAnimScale[kStrandB + i], 0.0);
    }
}

// --- 703 -------------------------------------------------------------------------------
constexpr int kPillars = 61;

// The cosine plus 2 keeps the stretch between 1 and 3, so a pillar never shrinks to nothing or
// flips. One wave takes 60 frames.
void AdvanceWave() {
    const double step = double(float(PI / 30.0));
    for (int k = 0; k < kPillars; ++k) {
        SkillAnimParamA[k] = float(double(SkillAnimParamA[k]) + step);
        SkillAnimParamB[k] = float(std::cos(double(SkillAnimParamA[k])) + 2.0);
    }
}

// Nothing is clamped here. Thirty steps of 8.5 make exactly 255, and the step function sets the
// final level itself when a fade ends.
void ShiftPillarLevels(double step) {
    for (int k = 0; k < kPillars; ++k) SkillAnimAlpha[k] = float(double(SkillAnimAlpha[k]) + step);
}

void SetPillarLevels(float level) {
    for (int k = 0; k < kPillars; ++k) SkillAnimAlpha[k] = level;
}

// Spreads the tint's 64 over the 30 frames of a fade, so that it keeps pace with the pillars.
const double kTintStep703 = double(float(64.0 / 30.0));

// --- 704 -------------------------------------------------------------------------------
constexpr int kBeams = 3;

}  // namespace

// ================================ Skill 701 ===============================================

int SkillAnimStep701(int32_t side) { return StarVolleyStep(side, true, 89, false); }

void SkillAnimDrawFront701(int32_t) { DrawStarVolley(HoshiDaiImage, SkillEffectSheets.hosi[2]); }

// ================================ Skill 702 ===============================================

int SkillAnimStep702(int32_t side) { return ThreePhaseStep(side, SetUp702, Rise702, Helix702, Fade702); }

void SkillAnimDrawBack702(int32_t) {
    BeginAnimDraw();
    // Subtracting white darkens all colours alike, so the tint dims the screen behind the lights.
    DrawTintLayer(255, 255, 255, kBlendSubtract);
    DrawAuraLayer(AuraForm::Ground, kBlendAdd, SkillEffectSheets.mgc6[13]);
    DrawHelixLights(1.0f);
    EndAnimDraw();
}

void SkillAnimDrawFront702(int32_t) {
    BeginAnimDraw();
    DrawSlotSprite(kPicture, kBlendAdd, MawaruGensouImage, SkillAnimScale[kPicture], SkillAnimAngle[kPicture]);
    DrawHelixLights(0.0f);
    EndAnimDraw();
}

// ================================ Skill 703 ===============================================

int SkillAnimStep703(int32_t side) {
    const int32_t f = SkillAnimFrame;
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    switch (SkillAnimPhase) {
    case 0: {
        // Neighbouring pillars are 12 degrees apart, so one wave spans 30 pillars or 480 pixels.
        // AdvanceWave adds 6 degrees a frame to all of them, which moves the crests half a pillar,
        // 8 pixels, a frame; the sign taken from side decides which way they travel.
        const double step = double(float(-PI / 15.0)) * AnimDirection(side);
        for (int k = 0; k < kPillars; ++k) {
            SkillAnimAlpha[k] = 0.0f;
            SkillAnimAngle[k] = float(kHalfPiF);
            SkillAnimScale[k] = 2.0f;
            SkillAnimPos[k] = Vec2{float(16 * k), 540.0f};
            SkillAnimParamA[k] = float(k * step);
            SkillAnimParamB[k] = float(std::cos(double(SkillAnimParamA[k])) + 2.0);
        }
        SkillAnimFrame = 0;
        tint = 0.0f;
        SkillAnimPhase = 1;
        return 1;
    }
    case 1:
        if (f >= 30) {
            SetPillarLevels(255.0f);
            AdvanceAnimPhase();
            return 1;
        }
        if (f == 0) {
            PlaySoundEffect(82);
            SetDollPose(AnimActor(side), PoseActing);
        }
        ShiftPillarLevels(8.5);
        AdvanceWave();
        tint = float(double(tint) + kTintStep703);
        if (tint >= 64.0f) tint = 64.0f;
        SkillAnimFrame = f + 1;
        return 1;
    case 2:
        if (f >= 90) {
            AdvanceAnimPhase();
            return 1;
        }
        // The strike belongs to the first frame of this phase, so the counter must be 0 on
        // entering it.
        if (f == 0) {
            PlaySoundEffect(SoundHit);
            SetDollPose(AnimTarget(side), PoseHit);
        }
        AdvanceWave();
        SkillAnimFrame = f + 1;
        return 1;
    case 3:
        if (f >= 30) {
            SetPillarLevels(0.0f);
            SkillAnimFrame = 0;
            SkillAnimPhase = kDonePhase;
            SetDollPose(AnimActor(side), PoseNormal);
            return 1;
        }
        ShiftPillarLevels(-8.5);
        AdvanceWave();
        LowerLevel(tint, kTintStep703);
        SkillAnimFrame = f + 1;
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawBack703(int32_t) {
    BeginAnimDraw();
    DrawTintLayer(255, 135, 170, kBlendAlpha);
    EndAnimDraw();
}

void SkillAnimDrawFront703(int32_t) {
    BeginAnimDraw();
    for (int k = 0; k < kPillars; ++k) {
        const int level = LevelOf(SkillAnimAlpha[k]);
        if (level <= 0) continue;
        SetBlendMode(kBlendAdd, level);
        // ParamB stretches the picture along its own x axis, which the quarter turn stands
        // upright, so the wave is seen in the height of the pillars and not in their width.
        DrawImageRotated3F(SkillAnimPos[k].x, SkillAnimPos[k].y, 61.0f, 5.0f, SkillAnimParamB[k], SkillAnimScale[k],
                           SkillAnimAngle[k], SkillEffectSheets.laser[2], 1, 0);
    }
    EndAnimDraw();
}

// ================================ Skill 704 ===============================================
// Beams 0-2: Goal the ground point, ParamB thickness, ParamC state (0
// descending, 1 struck, 2 sinking), ParamD start frame.

namespace {

void SetUp704(int32_t side) {
    SetUpStraightBeams(side, kBeams, 96.0, -64.0f, float(kGroundLine), float(kHalfPiF));
    PlaySoundEffect(40);
    SetDollPose(AnimActor(side), PoseActing);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// The beams grow and pull back by 0.2 a frame while the actor is gone.
void Beams704(int32_t side) { StrikingBeamsPhase(side, kBeams, 0.2); }

}  // namespace

int SkillAnimStep704(int32_t side) { return VanishingActorStep(side, SetUp704, Beams704); }

void SkillAnimDrawFront704(int32_t) {
    BeginAnimDraw();
    SetBlendMode(kBlendAdd, 255);
    for (int i = 0; i < kBeams; ++i) {
        // The level only decides whether a beam is drawn; its strength is always full, and it
        // appears and goes by its scale instead.
        if (LevelOf(SkillAnimAlpha[i]) <= 0) continue;
        const double scale = SkillAnimScale[i];
        // The pivot jumps to the other end of the picture in state 2. Until then the beam changes
        // length from its starting end, and while sinking it draws in toward the opposite one.
        DrawImageRotated3F(SkillAnimPos[i].x, SkillAnimPos[i].y, SkillAnimParamC[i] == 2.0f ? 122.0f : 0.0f, 5.0f,
                           2.0 * scale, double(SkillAnimParamB[i]) * scale, SkillAnimAngle[i],
                           SkillEffectSheets.laser[1], 1, 0);
    }
    EndAnimDraw();
}

// ================================ Skill 705 ===============================================
// Blades 0-2: ParamB launch frame, ParamC struck, ParamD launched, ParamF the
// picture number (its hikariken.png cell + 1).

namespace {

constexpr int kBlades = 3;

// The blades take the rows 0, 64 and -64, the middle one first. Their picture numbers 2, 3 and 4
// become cells 1, 2 and 3 when drawn, because the draw function subtracts 1.
void SetUp705(int32_t side) {
    const double rows[kBlades] = {0.0, 64.0, -64.0};
    SetUpThrows(side, kBlades, rows, 46.0, float(AnimDirection(side) * kHalfPiF), 10);
    for (int i = 0; i < kBlades; ++i) SkillAnimParamF[i] = float(2 + i);
}

// Each blade in turn moves from its launch frame on (leaving with sound 139),
// struck or not, and is then tested: its first strike is heard before a
// later blade leaves in the same frame, and it flies on at full level.
void Flight705(int32_t side, int32_t f) {
    FlyThroughTarget(side, kBlades, f, 139);
    SkillAnimFrame = f + 1;
}

}  // namespace

int SkillAnimStep705(int32_t side) {
    // The flight callback is handed the frame alone, so the lambda carries side along.
    return ThrowStep(side, SetUp705, [side](int32_t f) { Flight705(side, f); });
}

void SkillAnimDrawFront705(int32_t side) {
    BeginAnimDraw();
    DrawUprightAura(SkillEffectSheets.mgc6[13]);
    for (int i = 0; i < kBlades; ++i)
        DrawSlotSprite(i, kBlendAdd, SkillEffectSheets.hikariken[int(SkillAnimParamF[i]) - 1], SkillAnimScale[i],
                       SkillAnimAngle[i], side == 1 ? 1 : 0);
    EndAnimDraw();
}
