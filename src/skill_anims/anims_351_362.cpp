/*
 * Runs the wind skills' battle animations one frame at a time: a step function updates numbered
 * slots (position, speed, angle, scale, level and ParamA to ParamD), and the draw callbacks paint
 * from those same slots. The arrays are global and a slot means something different in each skill,
 * so the set-up has to write what the later phases and draws read. Several skills hand set-up,
 * opening, body and closing functions to ThreePhaseStep, 355 keeps its own phase switch, and
 * others only pass settings to shared volley steps. Battlers are touched through their pose,
 * sprite offset and tint level alone.
 */
#include "skill_anims/anims_351_362.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/beams.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/plants.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/volleys.h"
#include "skill_anims/own_images.h"

namespace {

// The ground ring's charge: the actor acting in the first frame, the ring
// growing by 4 x size(target) up to 48 x size(target). Answers the frame.
int GroundRingCharge(int32_t side) {
    // Counts before use, so the tests work on 1, 2, 3 and so on; the frame has to be 0 when the
    // phase begins or the acting pose is never set.
    const int f = ++SkillAnimFrame;
    if (f == 1) SetDollPose(AnimActor(side), PoseActing);
    GrowChargeAura(DollSize(AnimTarget(side)), 4.0, 48.0);
    TurnChargeAura();
    return f;
}

}  // namespace

// --- The band of wind ------------------------------------------------------------------

// --- Shared draw layers ----------------------------------------------------------------

// --- Draw layers that several wind skills share -----------------------------------------
// Elements 0..count - 1 added at their levels, `image` at their position,
// scale and angle, mirrored for side 1 (a whole draw callback).
static void DrawMirroredSprites(int32_t side, int count, int image) {
    // The step has to leave angle, scale and level valid in each of the first `count` slots, as
    // nothing is filtered here.
    BeginAnimDraw();
    DrawMirroredElements(side, count, image);
    EndAnimDraw();
}

// ================================ Skill 351 ===============================================
// The whirlwind in slot 0: ParamA its vertical scale, ParamB its cell. The
// target's lift speed in ParamC[1], its bounce speed in ParamD[1].

namespace {
constexpr int kLift = 1;
}

namespace {

// The ring grew by the target's size and closes by the actor's: an actor of
// size class 0 cannot close it, so then it is gone at once (else the step
// would never end).
void Close351(int32_t side) {
    Battler& target = AnimTarget(side);
    Battler& actor = AnimActor(side);
    // The shake and the lift live in the sprite offset, so both are put back to 0 or the target
    // would stay displaced after the animation.
    target.spriteX = target.spriteY = 0.0f;
    TurnChargeAura();
    SetDollPose(actor, PoseNormal);
    const float size = DollSize(actor);
    if (ShrinkChargeAura(size, 4.0) || !(size > 0.0f)) {
        SkillAnimScale[kAuraSlot] = 0.0f;
        SkillAnimAlpha[0] = 0.0f;
        FinishAnimSteps();
    }
}

// The whirlwind has level 255 from the start but vertical scale 0, so it stays flat and unseen
// while the ring charges; only the body phase makes it grow.
void SetUp351(int32_t side) {
    Battler& target = AnimTarget(side);
    const Vec2 t = DollCentre(target);
    SkillAnimPos[0] = Vec2{t.x, float(kGroundLine)};
    SkillAnimParamA[0] = 0.0f;
    SkillAnimAlpha[0] = 255.0f;
    SkillAnimParamB[0] = 0.0f;
    SkillAnimParamC[kLift] = -32.0f;
    SkillAnimParamD[kLift] = -8.0f;
    StartChargeAura(GroundAuraPlace(t.x));
    EnterFirstPhase();
}

void Open351(int32_t side) {
    // From zero the ring needs 48 / 4 = 12 frames to reach its limit, so it stands at full size
    // for the last few of the 16.
    if (GroundRingCharge(side) >= 16) AdvanceAnimPhase();
}

void Body351(int32_t side) {
    Battler& target = AnimTarget(side);
    const double st = DollSize(target);
    const int c = ++SkillAnimFrame;
    if (c >= 180) {
        AdvanceAnimPhase();
        // Closing starts in this same call, so the target is set down and the ring begins to
        // shrink without an idle frame in between.
        Close351(side);
        return;
    }
    TurnChargeAura();
    // Each cell is held for 4 frames: c = 4 to 7 gives cell 1, 8 to 11 gives cell 2 and 12 starts
    // again at cell 0.
    SkillAnimParamB[0] = float((c / 4) % 3);
    if (c == 1) {
        SetDollPose(target, PoseHit);
        PlaySoundEffect(81);
    }
    // Seven additions of an eighth leave the vertical scale at 0.875 x the target's size; for size
    // 2 that is 1.75.
    if (c <= 7) SkillAnimParamA[0] += st * 0.125;
    // The fade takes 32 frames: 255 - 31 x 8 = 7 is left at c = 151, and c = 152 goes below 0.
    if (c >= 121) {
        SkillAnimAlpha[0] -= 8.0;
        if (SkillAnimAlpha[0] < 0.0f) {
            SkillAnimAlpha[0] = 0.0f;
            // Skips the rest of the phase: the next call counts this up to 181 and takes the
            // closing branch at the top.
            SkillAnimFrame = 180;
        }
    }
    // References into slot 1, so both speeds last from call to call. Negative values move the
    // sprite up.
    float& lift = SkillAnimParamC[kLift];
    float& bounce = SkillAnimParamD[kLift];
    // Gravity is added before the move, so the first step is -31. From offset 0 the target climbs
    // to -496 and is back on the ground at c = 63.
    lift += 1.0;
    target.spriteY += double(lift);
    // Set outright and not added up, so the shake swings between -4 and 4 and cannot drift.
    target.spriteX = c % 2 == 0 ? -4.0f : 4.0f;
    if (target.spriteY >= 0.0f) {
        target.spriteY = 0.0f;
        // The landing takes the stored bounce speed before that is halved, so successive bounces
        // start at -8, -4, -2 and -1. After that it is 0: each frame gravity pushes the target 1
        // down and the clamp puts it back at 0.
        lift = bounce;
        if (std::fabs(double(bounce)) >= 2.0) bounce = float(double(bounce) / 2.0);
        else bounce = 0.0f;
    }
}

}  // namespace

int SkillAnimStep351(int32_t side) {
    return ThreePhaseStep(side, SetUp351, Open351, Body351, Close351, true);
}

void SkillAnimDrawBack351(int32_t) { DrawGroundAuraBack(SkillEffectSheets.mgc8[6]); }

// The whirlwind is drawn twice from one cell, first alpha-blended at the target's width, then 30
// times as wide and high, added at half level as a broad glow. The pivot row 125 sits on the
// ground line, so a growing vertical scale stretches it from there.
void SkillAnimDrawFront351(int32_t side) {
    BeginAnimDraw();
    const int level = LevelOf(SkillAnimAlpha[0]);
    if (level > 0) {
        const int cell = SkillEffectSheets.tatumaki[int(SkillAnimParamB[0]) % 3];
        const double vscale = SkillAnimParamA[0];
        const float x = SkillAnimPos[0].x, y = float(kGroundLine);
        SetBlendMode(kBlendAlpha, level);
        DrawImageRotated3F(x, y, 63.0f, 125.0f, double(DollSize(AnimTarget(side))), vscale, 0.0, cell, 1);
        SetBlendMode(kBlendAdd, level / 2);
        DrawImageRotated3F(x, y, 63.0f, 125.0f, 30.0, 30.0 * vscale, 0.0, cell, 1);
    }
    EndAnimDraw();
}

// ================================ Skill 352 ===============================================
// Streaks 0-11: ParamA launch frame, ParamC hit. The backdrop's eight copies
// in slots 20-27; its level in SkillAnimAlpha[20], its scale in
// SkillAnimScale[20] and its scroll speed in SkillAnimVel[20].y.

namespace {
constexpr int kBackdrop = 20;

// The first copy moves by the scroll speed in whole pixels (cut toward
// zero); the others are laid `offsets[j]` x the copy height from it.
void ScrollBackdrop(const int offsets[8]) {
    // Only copy 0 carries the scroll from frame to frame. Example: -1642 - 30.93 = -1672.93 is
    // stored as -1672, so the fraction is dropped in each call and never builds up.
    float& y0 = SkillAnimPos[kBackdrop].y;
    y0 = float(std::trunc(double(y0) + double(SkillAnimVel[kBackdrop].y)));
    // At scale 4 a copy is 512 high, the same spacing the set-up uses, so the copies join without
    // gaps.
    const double g = 128.0 * double(SkillAnimScale[kBackdrop]);
    for (int j = 1; j < 8; ++j) SkillAnimPos[kBackdrop + j].y = float(double(y0) + g * offsets[j]);
}
}  // namespace

namespace {

// Goes on scrolling at the body's last speed. All eight copies get the same shift, which keeps
// their spacing without laying them out again.
void Close352(int32_t side) {
    Battler& actor = AnimActor(side);
    float& speed = SkillAnimVel[kBackdrop].y;
    float& level = SkillAnimAlpha[kBackdrop];
    for (int j = 0; j < 8; ++j) SkillAnimPos[kBackdrop + j].y += double(speed);
    level -= kFadeStep;
    if (level <= 0.0f) {
        level = 0.0f;
        for (int k = 0; k < 12; ++k) SkillAnimAlpha[k] = 0.0f;
        SetDollPose(actor, PoseNormal);
        FinishAnimSteps();
    }
}

void SetUp352(int32_t side) {
    Battler& actor = AnimActor(side);
    float& speed = SkillAnimVel[kBackdrop].y;
    float& level = SkillAnimAlpha[kBackdrop];
    const double d = AnimDirection(side);
    const Vec2 t = DollCentre(AnimTarget(side));
    for (int k = 0; k < 12; ++k) {
        // The streaks stand 32 apart, from 208 on one side of the target (k = 0) to 144 on the
        // other (k = 11), and the direction mirrors the row. Their level is 255 already; what
        // holds them back at y -288 is the launch frame in ParamA.
        SkillAnimPos[k] = Vec2{float(double(t.x) + d * (32.0 * k - 208.0)), -288.0f};
        SkillAnimVel[k] = Vec2{0.0f, 32.0f};
        SkillAnimAngle[k] = float(-PI / 2.0);
        SkillAnimScale[k] = 4.0f;
        SkillAnimAlpha[k] = 255.0f;
        SkillAnimParamA[k] = float(4 * k);
        SkillAnimParamC[k] = 0.0f;
    }
    for (int j = 0; j < 8; ++j) SkillAnimPos[kBackdrop + j] = Vec2{480.0f, float(278.0 + 512.0 * j)};
    SkillAnimScale[kBackdrop] = 4.0f;
    level = 0.0f;
    speed = -32.0f;
    PlaySoundEffect(81);
    SetDollPose(actor, PoseActing);
    EnterFirstPhase();
}

void Open352(int32_t side) {
    float& speed = SkillAnimVel[kBackdrop].y;
    float& level = SkillAnimAlpha[kBackdrop];
    static const int kRising[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    const int f = ++SkillAnimFrame;
    ScrollBackdrop(kRising);
    RaiseLevel(level, kFadeStep);
    if (f >= 60) {
        // From frame 60 the scroll brakes: 30 steps of 1.0666667 use up the 32, so it stands still
        // at about frame 89. The clamp stops it from turning round before the body phase.
        speed += 1.0666667;
        if (speed > 0.0f) speed = 0.0f;
    }
    if (f >= 90) AdvanceAnimPhase();
}

void Body352(int32_t side) {
    float& speed = SkillAnimVel[kBackdrop].y;
    // Copies 6 and 7 are moved from below the first to above it, because the backdrop now scrolls
    // down and a gap would open over copy 0.
    static const int kFalling[8] = {0, 1, 2, 3, 4, 5, -1, -2};
    // Read before it is counted up, so this phase runs from c = 0 and the streak with launch frame
    // 0 starts in its first call. The last one, k = 11, starts at c = 44.
    const int c = SkillAnimFrame;
    speed += 1.0666667;
    if (speed > 32.0f) speed = 32.0f;
    ScrollBackdrop(kFalling);
    OncePerCallSound launch, hit;
    for (int k = 0; k < 12; ++k) {
        // Skips the hit test as well as the move, so a waiting streak cannot hit.
        if (double(SkillAnimParamA[k]) > double(c)) continue;
        MoveSprite(k);
        if (double(SkillAnimParamA[k]) == double(c)) launch.Play(82);
        // The flag lets each streak hit once. The streak itself is neither stopped nor hidden and
        // falls on through the target.
        if (SkillAnimParamC[k] == 0.0f && HitsTarget(side, k)) {
            SkillAnimParamC[k] = 1.0f;
            hit.Play(68);
            SetDollPose(AnimTarget(side), PoseHit);
        }
    }
    if (++SkillAnimFrame >= 90) AdvanceAnimPhase();
}

}  // namespace

int SkillAnimStep352(int32_t side) {
    return ThreePhaseStep(side, SetUp352, Open352, Body352, Close352);
}

void SkillAnimDrawBack352(int32_t) {
    const int level = LevelOf(SkillAnimAlpha[kBackdrop]);
    if (level > 0) {
        SetBlendMode(kBlendAlpha, level);
        for (int j = 0; j < 8; ++j) {
            const Vec2 p = SkillAnimPos[kBackdrop + j];
            DrawImageRotated(int(p.x), int(p.y), double(SkillAnimScale[kBackdrop]), 0.0, FuuenfoehnImage, 1);
        }
    }
    EndAnimDraw();
}

void SkillAnimDrawFront352(int32_t) {
    BeginAnimDraw();
    SetBlendMode(kBlendAdd, 255);
    for (int k = 0; k < 12; ++k) {
        // The level is only a switch here: a streak above 0 is drawn at the full 255 set before
        // the loop.
        if (LevelOf(SkillAnimAlpha[k]) <= 0) continue;
        const double scale = SkillAnimScale[k];
        DrawImageRotated3F(SkillAnimPos[k].x, SkillAnimPos[k].y, 61.0f, 5.0f, 1.2 * scale, scale,
                           double(SkillAnimAngle[k]), SkillEffectSheets.laser[2], 1);
    }
    EndAnimDraw();
}

// ================================ Skill 353 ===============================================

int SkillAnimStep353(int32_t side) { return LanceVolleyStep(side, false, 79); }

void SkillAnimDrawFront353(int32_t side) {
    DrawLanceVolley(side, SkillEffectSheets.mgc6[6], WindJavelinImage, SkillEffectSheets.yari[6], true);
}

// ================================ Skill 354 ===============================================
// The ball in slot 0: ParamA cell, ParamB cell timer, ParamC hit.

namespace {

void SetUp354(int32_t side) {
    const double d = AnimDirection(side);
    const Vec2 a = DollCentre(AnimActor(side)), t = DollCentre(AnimTarget(side));
    // The ball starts 32 x size in front of the actor (64 for size 2) but at the target's height,
    // so a purely horizontal speed of 46 brings it to the target.
    const Vec2 p{float(double(a.x) + double(DollSize(AnimActor(side))) * 32.0 * d), t.y};
    SkillAnimPos[0] = p;
    SkillAnimVel[0] = Vec2{float(46.0 * d), 0.0f};
    SkillAnimAngle[0] = float(PI / 2.0 * d);
    SkillAnimScale[0] = 4.0f;
    SkillAnimAlpha[0] = 0.0f;
    SkillAnimParamA[0] = SkillAnimParamB[0] = SkillAnimParamC[0] = 0.0f;
    StartChargeAura(p);
    EnterFirstPhase();
}

void Shot354(int32_t side) {
    const int c = SkillAnimFrame;
    TurnChargeAura();
    // Movement stops once the hit flag is set, so the ball fades on the spot where it struck.
    if (SkillAnimParamC[0] == 0.0f) MoveSprite(0);
    if (c == 0) {
        // Has to happen in the first call: the phase ends on level 0, the value left by the
        // set-up, and would otherwise be over before the ball is seen.
        SkillAnimAlpha[0] = 255.0f;
        PlaySoundEffect(92);
    }
    CycleCells(SkillAnimParamB[0], SkillAnimParamA[0], 0, 3);
    if (SkillAnimParamC[0] == 0.0f && HitsTarget(side, 0)) {
        SkillAnimParamC[0] = 1.0f;
        PlaySoundEffect(SoundHit);
        SetDollPose(AnimTarget(side), PoseHit);
    }
    // Placed after the hit test, so the fade begins in the frame of the hit; 255 at 16 a frame is
    // gone in 16 frames.
    if (SkillAnimParamC[0] != 0.0f) LowerLevel(SkillAnimAlpha[0], 16.0);
    SkillAnimFrame = c + 1;
    // A ball that misses ends the phase after 90 frames, one that hits ends it when it has faded.
    // The comparison with exactly 0 needs LowerLevel to stop there.
    if (SkillAnimFrame >= 90 || SkillAnimAlpha[0] == 0.0f) AdvanceAnimPhase();
}

}  // namespace

int SkillAnimStep354(int32_t side) {
    // The lambda fits StandardFadePhase, which takes two more arguments, to the one-argument form
    // of a phase function.
    return ChargedShotStep(side, SetUp354, Shot354, [](int32_t s) { StandardFadePhase(s, 0, 0); });
}

void SkillAnimDrawFront354(int32_t side) {
    BeginAnimDraw();
    DrawUprightAura(SkillEffectSheets.mgc6[6]);
    DrawSlotSprite(0, kBlendAdd, SkillEffectSheets.hadoudan_3[6 + int(SkillAnimParamA[0]) % 3],
                   double(SkillAnimScale[0]), double(SkillAnimAngle[0]), side == 1 ? 1 : 0);
    EndAnimDraw();
}

// ================================ Skill 355 ===============================================
// Orbs 0-3: ParamA direction, ParamB radius.

namespace {
void PlaceOrb(int k, const Vec2 t) {
    Vec2 v;
    PolarToVector(v, SkillAnimParamA[k], SkillAnimParamB[k]);
    SkillAnimPos[k] = Vec2{float(double(t.x) + double(v.x)), float(double(t.y) + double(v.y))};
}
}  // namespace

// Phase 1 fades the orbs in at radius 120, phase 2 draws them in and phase 3 does the same while
// fading them out. Their places are worked out afresh from the target's centre in each call, so
// they stay around it. The direction in ParamA is never changed: the orbs come straight in and
// only their sprites spin.
int SkillAnimStep355(int32_t side) {
    const double d = AnimDirection(side);
    const Vec2 t = DollCentre(AnimTarget(side));
    switch (SkillAnimPhase) {
    case 0:
        for (int k = 0; k < 4; ++k) {
            // The angles are 45, 135, 225 and 315 degrees; the other side gets the same four
            // corners counted the opposite way round.
            SkillAnimParamA[k] = float(PI / 4.0 + k * PI / 2.0 * d);
            SkillAnimParamB[k] = 120.0f;
            SkillAnimScale[k] = 3.0f;
            SkillAnimAlpha[k] = 0.0f;
            SkillAnimAngle[k] = 0.0f;
        }
        // Falls through so that the first call already plays frame 1 and places the orbs, whose
        // positions are not set above.
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        [[fallthrough]];
    case 1: {
        const int f = ++SkillAnimFrame;
        if (f == 1) {
            PlaySoundEffect(89);
            SetDollPose(AnimActor(side), PoseActing);
        }
        for (int k = 0; k < 4; ++k) {
            SkillAnimAlpha[k] += 8.0;
            SkillAnimAngle[k] += 0.04 * PI * d;
            const double a = SkillAnimParamA[k];
            SkillAnimPos[k] = Vec2{float(double(t.x) + 120.0 * std::cos(a)), float(double(t.y) + 120.0 * std::sin(a))};
        }
        if (f >= 30) {
            SetDollPose(AnimTarget(side), PoseHit);
            // Thirty steps of 8 reach only 240, so the level is set to the full 255 here.
            for (int k = 0; k < 4; ++k) SkillAnimAlpha[k] = 255.0f;
            AdvanceAnimPhase();
        }
        return 1;
    }
    case 2:
    case 3: {
        const int f = ++SkillAnimFrame;
        for (int k = 0; k < 4; ++k) {
            // One pixel a frame: 120 shrinks to 30 over the 90 frames of phase 2 and to 0 over the
            // 30 of phase 3, so the orbs meet at the target's centre as they vanish.
            SkillAnimParamB[k] -= 1.0;
            SkillAnimAngle[k] += 0.04 * PI * d;
            PlaceOrb(k, t);
            if (SkillAnimPhase == 3) SkillAnimAlpha[k] -= 8.0;
        }
        if (SkillAnimPhase == 2 && f >= 90) AdvanceAnimPhase();
        else if (SkillAnimPhase == 3 && f >= 30) {
            SetDollPose(AnimActor(side), PoseNormal);
            for (int k = 0; k < 4; ++k) SkillAnimAlpha[k] = 0.0f;
            FinishAnimSteps();
        }
        return 1;
    }
    // The call that finishes the animation still answers 1; 0 comes only from a call that finds
    // the phase outside 0 to 3.
    default:
        return 0;
    }
}

void SkillAnimDrawFront355(int32_t side) { DrawMirroredSprites(side, 4, SkillEffectSheets.uzudan[3]); }

// ================================ Skills 356, 357, 361 ===================================

namespace {
// The offsets and launch frames are paired with the number that leads each settings list: 3 for
// skills 356 and 361, 2 for 357. The draw callbacks repeat that number, so change all of them
// together.
const double kLevelDy[3] = {0.0, 0.0, 0.0};
const double kSpreadDy[3] = {0.0, 64.0, -64.0};
const int kLaunch3[3] = {0, 10, 20};
const int kLaunch2[2] = {0, 10};
}  // namespace

int SkillAnimStep356(int32_t side) {
    return BladeVolleyStep(side, {3, kLevelDy, kLaunch3, 0.0, PI / 18.0, 79, true, false});
}

void SkillAnimDrawFront356(int32_t) {
    DrawAuraAndShots(SkillEffectSheets.mgc6[6], 3, &SkillEffectSheets.uzudan[3], false, true);
}

int SkillAnimStep357(int32_t side) {
    return BladeVolleyStep(side, {2, kLevelDy, kLaunch2, -PI / 4.0, 0.0, 79, true, true});
}

void SkillAnimDrawFront357(int32_t side) {
    DrawMirroredVolley(side, SkillEffectSheets.mgc6[6], 2, SkillEffectSheets.kazeuzudan[2]);
}

int SkillAnimStep361(int32_t side) {
    return BladeVolleyStep(side, {3, kSpreadDy, kLaunch3, PI / 2.0, 0.0, 79, true, false});
}

void SkillAnimDrawFront361(int32_t side) {
    DrawMirroredVolley(side, SkillEffectSheets.mgc6[6], 3, SkillEffectSheets.cutter[2]);
}

// ================================ Skill 358 ===============================================
// Whirlwinds 0-2: SkillAnimVel x the speed, ParamA the sway offset.

namespace {

// Ends by the frame count, not by the ring, so a ring that fails to close cannot hold it up. It
// shrinks by the target's size, the measure it grew by, and needs 12 of the 16 frames from its
// full size.
void Close358(int32_t side) {
    Battler& target = AnimTarget(side);
    const double st = DollSize(target);
    const int f = ++SkillAnimFrame;
    TurnChargeAura();
    ShrinkChargeAura(float(st), 4.0);
    // Takes up to 16 x 8 = 128 off the target's tint level over the phase; nothing here restores
    // it.
    target.tintLevel = LoweredLevel(target.tintLevel, 8.0);
    for (int k = 0; k < 3; ++k) SkillAnimAlpha[k] -= 15.9375;
    if (f >= 16) {
        SetDollPose(AnimActor(side), PoseNormal);
        for (int k = 0; k < 3; ++k) SkillAnimAlpha[k] = 0.0f;
        FinishAnimSteps();
    }
}

void SetUp358(int32_t side) {
    Battler& target = AnimTarget(side);
    const double st = DollSize(target);
    const double d = AnimDirection(side);
    const Vec2 t = DollCentre(target);
    for (int k = 0; k < 3; ++k) {
        // The whirlwinds are stacked around the target's centre, 16 x size apart: for size 2 at
        // -32, 0 and 32.
        SkillAnimPos[k] = Vec2{t.x, float(double(t.y) + d * st * 16.0 * (k - 1))};
        SkillAnimAngle[k] = float(PI / 2.0);
        SkillAnimScale[k] = 4.0f;
        SkillAnimAlpha[k] = 0.0f;
        // The middle one sets off against the outer two, so they sway past each other.
        SkillAnimVel[k] = Vec2{float((k == 1 ? 8.0 : -8.0) * d), 0.0f};
        SkillAnimParamA[k] = 0.0f;
    }
    StartChargeAura(GroundAuraPlace(t.x));
    EnterFirstPhase();
}

void Open358(int32_t side) {
    Battler& target = AnimTarget(side);
    if (GroundRingCharge(side) >= 16) {
        PlaySoundEffect(81);
        SetDollPose(target, PoseHit);
        AdvanceAnimPhase();
    }
}

void Body358(int32_t side) {
    const int f = ++SkillAnimFrame;
    for (int k = 0; k < 3; ++k) {
        if (SkillAnimAlpha[k] < 255.0f) RaiseLevel(SkillAnimAlpha[k], 15.9375);
        SkillAnimPos[k].x += double(SkillAnimVel[k].x);
        SkillAnimParamA[k] += double(SkillAnimVel[k].x);
        // The turn comes only beyond 16: the offset runs 8, 16, 24, turns, and then goes down to
        // -24. ParamA serves this test alone; the position is moved separately.
        if (SkillAnimParamA[k] > 16.0f || SkillAnimParamA[k] < -16.0f) SkillAnimVel[k].x = -SkillAnimVel[k].x;
    }
    if (f >= 60) AdvanceAnimPhase();
}

}  // namespace

int SkillAnimStep358(int32_t side) {
    return ThreePhaseStep(side, SetUp358, Open358, Body358, Close358);
}

void SkillAnimDrawBack358(int32_t) { DrawGroundAuraBack(SkillEffectSheets.mgc5[6]); }
void SkillAnimDrawFront358(int32_t side) { DrawMirroredSprites(side, 3, SkillEffectSheets.kazeuzudan[2]); }

// ================================ Skill 359 ===============================================
// Balls 0-3 and the whirl in slot 4: ParamA cell, ParamB cell timer, ParamC
// hit. The band: nine copies from slot 1001.

namespace {
constexpr int kWhirl = 4;
// Set-up, move and draw must agree on the number of copies, so all three take this constant.
constexpr int kMacroburstCopies = 9;
}  // namespace

namespace {

void Close359(int32_t side) {
    float& band = SkillAnimAlpha[kScreenTintSlot];
    MoveWindBand(kMacroburstCopies);
    band -= kFadeStep;
    if (band <= 0.0f) {
        band = 0.0f;
        SetDollPose(AnimActor(side), PoseNormal);
        FinishAnimSteps();
    }
}

void SetUp359(int32_t side) {
    for (int k = 0; k < 4; ++k) {
        // The four directions are 45, 75, 105 and 135 degrees, a fan pointing down from the top at
        // x 480. It does not depend on the side.
        const double a = PI / 4.0 + k * PI / 6.0;
        SkillAnimPos[k] = Vec2{480.0f, 0.0f};
        PolarToVector(SkillAnimVel[k], float(a), 32.0f);
        SkillAnimAngle[k] = float(a + PI / 2.0);
        SkillAnimScale[k] = 4.0f;
        SkillAnimAlpha[k] = 0.0f;
        SkillAnimParamA[k] = SkillAnimParamB[k] = SkillAnimParamC[k] = 0.0f;
    }
    SkillAnimPos[kWhirl] = Vec2{480.0f, 278.0f};
    SkillAnimScale[kWhirl] = 4.0f;
    SkillAnimAlpha[kWhirl] = SkillAnimAngle[kWhirl] = 0.0f;
    SkillAnimParamA[kWhirl] = SkillAnimParamB[kWhirl] = 0.0f;
    SetUpWindBand(side, kMacroburstCopies, 278.0, 48.0);
    EnterFirstPhase();
}

// The band fades in first, and the whirl is shown only when the band has reached full level.
void Open359(int32_t side) {
    float& band = SkillAnimAlpha[kScreenTintSlot];
    if (++SkillAnimFrame == 1) SetDollPose(AnimActor(side), PoseActing);
    MoveWindBand(kMacroburstCopies);
    band += kFadeStep;
    if (band >= 255.0f) {
        band = 255.0f;
        PlaySoundEffect(81);
        SkillAnimAlpha[kWhirl] = 255.0f;
        AdvanceAnimPhase();
    }
}

// For 60 frames only the whirl turns; from c = 60 the balls fly while it fades. They get the
// remaining 60 calls, which at 32 a call is 1920 pixels of travel.
void Body359(int32_t side) {
    const int c = SkillAnimFrame;
    MoveWindBand(kMacroburstCopies);
    if (c < 60) CycleCells(SkillAnimParamB[kWhirl], SkillAnimParamA[kWhirl], 0, 3);
    if (c == 60) {
        for (int k = 0; k < 4; ++k) SkillAnimAlpha[k] = 255.0f;
        PlaySoundEffect(92);
    }
    if (c >= 60) {
        OncePerCallSound hit;
        for (int k = 0; k < 4; ++k) {
            MoveSprite(k);
            CycleCells(SkillAnimParamB[k], SkillAnimParamA[k], 0, 3);
            if (SkillAnimParamC[k] == 0.0f && HitsTarget(side, k)) {
                SkillAnimParamC[k] = 1.0f;
                hit.Play(68);
                SetDollPose(AnimTarget(side), PoseHit);
            }
        }
        // 15.9375 is 255 / 16 and exact in a float, so the level lands on 0 after 16 frames and
        // needs no clamp.
        if (SkillAnimAlpha[kWhirl] > 0.0f) SkillAnimAlpha[kWhirl] -= 15.9375;
    }
    if (++SkillAnimFrame >= 120) AdvanceAnimPhase();
}

}  // namespace

int SkillAnimStep359(int32_t side) {
    return ThreePhaseStep(side, SetUp359, Open359, Body359, Close359);
}

void SkillAnimDrawBack359(int32_t side) { DrawWindBand(side, MacroburstBandImage, kMacroburstCopies, true); }

void SkillAnimDrawFront359(int32_t) {
    BeginAnimDraw();
    DrawSlotSprite(kWhirl, kBlendAdd, MacroburstImage[int(SkillAnimParamA[kWhirl]) % 3], double(SkillAnimScale[kWhirl]),
                   double(SkillAnimAngle[kWhirl]));
    for (int k = 0; k < 4; ++k)
        DrawSlotSprite(k, kBlendAdd, SkillEffectSheets.hadoudan_1[6 + int(SkillAnimParamA[k]) % 3],
                       double(SkillAnimScale[k]), double(SkillAnimAngle[k]));
    EndAnimDraw();
}

// ================================ Skill 360 ===============================================
// Blades 0-4: ParamA launch frame, ParamB cell timer, ParamC hit, ParamD
// cell. The band: eight copies from slot 1001.

namespace {
constexpr int kAirRaidCopies = 8;
}

namespace {

void Close360(int32_t side) {
    Battler& actor = AnimActor(side);
    const double sa = DollSize(actor);
    float& band = SkillAnimAlpha[kScreenTintSlot];
    TurnChargeAura();
    MoveWindBand(kAirRaidCopies);
    LowerLevel(band, 15.9375);
    SetDollPose(actor, PoseNormal);
    // The ring decides when the phase ends; whatever level the band still has is then cut to 0.
    if (ShrinkChargeAura(float(sa), 3.0)) {
        band = 0.0f;
        for (int k = 0; k < 5; ++k) SkillAnimAlpha[k] = 0.0f;
        FinishAnimSteps();
    }
}

void SetUp360(int32_t side) {
    Battler& actor = AnimActor(side);
    const double sa = DollSize(actor);
    const double d = AnimDirection(side);
    const Battler& target = AnimTarget(side);
    const Vec2 a = DollCentre(actor), t = DollCentre(target);
    // The blades' common starting point, 64 x size above the actor's centre; the charge ring is
    // put there too.
    const Vec2 s{a.x, float(double(a.y) - sa * 64.0)};
    for (int k = 0; k < 5; ++k) {
        // Each blade aims at its own spot on the ground, at -24, -8, 8, 24 and 40 x size from the
        // target, mirrored by side. The outer ones can therefore land beside it.
        const double gx = double(t.x) + d * double(DollSize(target)) * (16.0 * k - 24.0);
        const double dir = std::atan2(kGroundLine - double(s.y), gx - double(s.x));
        SkillAnimPos[k] = s;
        PolarToVector(SkillAnimVel[k], float(dir), 32.0f);
        SkillAnimAngle[k] = float(dir + PI / 2.0);
        SkillAnimScale[k] = 4.0f;
        SkillAnimAlpha[k] = 0.0f;
        // Launch frames 1, 11, 21, 31 and 41. They start at 1 because the body counts up before
        // comparing; a launch frame of 0 would never match and that blade would stay at level 0.
        SkillAnimParamA[k] = float(10 * k + 1);
        SkillAnimParamB[k] = SkillAnimParamC[k] = SkillAnimParamD[k] = 0.0f;
    }
    StartChargeAura(s);
    SetUpWindBand(side, kAirRaidCopies, 278.0, 48.0);
    EnterFirstPhase();
}

void Open360(int32_t side) {
    float& band = SkillAnimAlpha[kScreenTintSlot];
    MoveWindBand(kAirRaidCopies);
    RaiseLevel(band, 15.9375);
    StandardChargePhase(side);
}

void Body360(int32_t side) {
    const int c = ++SkillAnimFrame;
    if (c > 119) {
        AdvanceAnimPhase();
        return;
    }
    TurnChargeAura();
    MoveWindBand(kAirRaidCopies);
    OncePerCallSound launch, hit;
    // Every blade due moves before any is tested, so a frame's launch is
    // heard before its hits.
    for (int k = 0; k < 5; ++k) {
        if (double(SkillAnimParamA[k]) > double(c)) continue;
        MoveSprite(k);
        CycleCells(SkillAnimParamB[k], SkillAnimParamD[k], 0, 3);
        if (double(SkillAnimParamA[k]) == double(c)) {
            SkillAnimAlpha[k] = 255.0f;
            launch.Play(79);
        }
    }
    for (int k = 0; k < 5; ++k) {
        if (SkillAnimParamC[k] == 0.0f && HitsTarget(side, k)) {
            SkillAnimParamC[k] = 1.0f;
            // A blade that hits is hidden at once, which also keeps it out of the ground test
            // below, so it cannot count as landing in the same frame.
            SkillAnimAlpha[k] = 0.0f;
            hit.Play(68);
            SetDollPose(AnimTarget(side), PoseHit);
        }
        // A visible blade that passes y 474 has missed: it vanishes with the same sound but leaves
        // the target's pose alone.
        if (SkillAnimAlpha[k] > 0.0f && SkillAnimPos[k].y > 474.0f) {
            SkillAnimAlpha[k] = 0.0f;
            hit.Play(68);
        }
    }
}

}  // namespace

int SkillAnimStep360(int32_t side) {
    return ThreePhaseStep(side, SetUp360, Open360, Body360, Close360, true);
}

void SkillAnimDrawBack360(int32_t side) { DrawWindBand(side, ShinsokuairraidImage, kAirRaidCopies, false); }

void SkillAnimDrawFront360(int32_t) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Ground, kBlendAdd, SkillEffectSheets.mgc6[6]);
    for (int k = 0; k < 5; ++k) {
        const int level = LevelOf(SkillAnimAlpha[k]);
        if (level <= 0) continue;
        SetBlendMode(kBlendAdd, level);
        const double scale = SkillAnimScale[k];
        // Drawn at half width, 2 across by 4 along at scale 4, to make a narrow blade out of the
        // ball cell.
        DrawImageRotated3F(SkillAnimPos[k].x, SkillAnimPos[k].y, 24.0f, 40.0f, scale / 2.0, scale,
                           double(SkillAnimAngle[k]), SkillEffectSheets.hadoudan_1[6 + int(SkillAnimParamD[k]) % 3], 1);
    }
    EndAnimDraw();
}

// ================================ Skill 362 ===============================================

int SkillAnimStep362(int32_t side) { return LeafStormStep(side, true, false); }
// The side is not passed on, so the drawing can depend on it only through what the step has
// stored.
void SkillAnimDrawFront362(int32_t) { DrawLeafStorm(); }
