/*
 * Moves and times the sprites of one running skill animation, whose state lives in parallel global
 * arrays indexed by slot, plus one phase and one frame counter. A step sets up slots, then calls
 * these helpers once a frame: they change positions, radii and levels in place, and their answers
 * or the phase tell the step when to go on. The aura helpers, level ramps and cell timers are the
 * small parts; the charge, fade and closing routines combine them with the doll poses. Because
 * everything is shared, the slots need resetting or setting up before another animation uses them.
 */
#include "skill_anims/kit/work_area.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_state.h"
#include "battle/battler.h"
#include "battle_scene/background_anim.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"

// One index names the same sprite in all these arrays. The Param arrays have no fixed meaning:
// ParamC is the rotation of an aura slot but the cell number in RunImpactCells.
Vec2 SkillAnimPos[kSkillAnimSlotCount];
Vec2 SkillAnimVel[kSkillAnimSlotCount];
Vec2 SkillAnimGoal[kSkillAnimSlotCount];
float SkillAnimScale[kSkillAnimSlotCount];
float SkillAnimAngle[kSkillAnimSlotCount];
float SkillAnimAlpha[kSkillAnimSlotCount];
float SkillAnimParamA[kSkillAnimSlotCount];
float SkillAnimParamB[kSkillAnimSlotCount];
float SkillAnimParamC[kSkillAnimSlotCount];
float SkillAnimParamD[kSkillAnimSlotCount];
float SkillAnimParamE[kSkillAnimSlotCount];
float SkillAnimParamF[kSkillAnimSlotCount];
int32_t SkillAnimPhase = 0;
int32_t SkillAnimFrame = 0;

void ResetSkillAnimWork() {
    for (float* slots : {SkillAnimParamA, SkillAnimParamB, SkillAnimParamC, SkillAnimParamD, SkillAnimParamE,
                         SkillAnimParamF, SkillAnimAngle, SkillAnimAlpha})
        std::fill_n(slots, kSkillAnimSlotCount, 0.0f);
    std::fill_n(SkillAnimScale, kSkillAnimSlotCount, 1.0f);
    for (Vec2* points : {SkillAnimPos, SkillAnimVel, SkillAnimGoal}) std::fill_n(points, kSkillAnimSlotCount, Vec2{});
    SkillAnimPhase = 0;
}

bool HitTestDollImage(const Battler& battler, float x, float y, double extra) {
    const Vec2 c = DollCentre(battler);
    const float dx = x - c.x, dy = y - c.y;
    const float dx2 = dx * dx, dy2 = dy * dy;
    // Squared distances are compared, so no root is needed. Size class 2 with extra 8 gives a
    // reach of 72, tested as 5184.
    const double reach = double(GetDollSizeClass(battler)) * 32.0 + extra;
    return dx2 + dy2 <= reach * reach;  // false for NaN
}

// Any side other than 1 counts as side 0, here and in AnimTarget, so the two always pick different
// battlers.
Battler& AnimActor(int32_t side) { return GetBattler(side == 1 ? 1 : 0); }
Battler& AnimTarget(int32_t side) { return GetBattler(side == 1 ? 0 : 1); }

Vec2 DollCentre(const Battler& battler) {
    DollImagePoint p{};
    GetDollImageCentre(battler, &p);
    return Vec2{p.x, p.y};
}
float DollSize(const Battler& battler) { return GetDollSizeClass(battler); }

void SetDollPose(Battler& battler, DollPose pose) { battler.spriteMode = pose; }

void StartChargeAura(Vec2 centre, int slot) {
    SkillAnimPos[slot] = centre;
    SkillAnimScale[slot] = 0.0f;
    SkillAnimParamC[slot] = 0.0f;
}

Vec2 UprightAuraPlace(int32_t side) {
    const Battler& actor = AnimActor(side);
    const Vec2 c = DollCentre(actor);
    // For size class 2 and a centre x of 500 this gives 564 on side 0 and 436 on side 1.
    return Vec2{float(double(c.x) + double(DollSize(actor)) * 32.0 * AnimDirection(side)), c.y};
}
Vec2 GroundAuraPlace(float x) { return Vec2{x, float(kGroundLine)}; }

void TurnChargeAura(int slot) { SkillAnimParamC[slot] += 1.0; }

void GrowChargeAura(float size, double growth, double limit, int slot) {
    float& r = SkillAnimScale[slot];
    r = float(double(r) + growth * double(size));
    // With growth 3 and limit 32, size 2 adds 6 a call and is held at 64 on the 11th, when 66
    // would pass it. Size cancels out, so every positive size takes 11 calls.
    if (double(r) > limit * double(size)) r = float(limit * double(size));
}

int ShrinkChargeAura(float size, double shrink, int slot) {
    float& r = SkillAnimScale[slot];
    r = float(double(r) - shrink * double(size));
    // Landing exactly on 0 already ends the closing, unlike LowerLevel, which needs to go below 0.
    if (r > 0.0f) return 0;
    r = 0.0f;
    return 1;
}

int RaiseLevel(float& level, double step) {
    level = float(double(level) + step);
    // Exactly 255 still answers 0. From 0 by 7.96875 the level is 255 after 32 calls, and only the
    // 33rd answers 1.
    if (level <= 255.0f) return 0;
    level = 255.0f;
    return 1;
}

int LowerLevel(float& level, double step) {
    level = float(double(level) - step);
    // Exactly 0 still answers 0, so a fade from 255 by 7.96875 reports its end on the 33rd call.
    if (level >= 0.0f) return 0;
    level = 0.0f;
    return 1;
}

void OncePerCallSound::Play(uint8_t id) {
    // The flag ignores the id: after one request, a different sound through the same object is
    // dropped too.
    if (requested) return;
    requested = true;
    PlaySoundEffect(id);
}

void SetFieldShake(float x, float y) { ScreenShake = ScreenShakeRecord{x, y}; }
void ClearFieldShake() { ScreenShake = ScreenShakeRecord{0.0f, 0.0f}; }

void MoveSprite(int slot) {
    SkillAnimPos[slot].x += SkillAnimVel[slot].x;
    SkillAnimPos[slot].y += SkillAnimVel[slot].y;
}

double AimSprite(int slot, Vec2 goal, double speed) {
    // The aim is taken once from the current position; a goal that moves later is not followed. If
    // the goal is the position itself, atan2 gives 0.
    const double a = std::atan2(double(goal.y) - double(SkillAnimPos[slot].y),
                                double(goal.x) - double(SkillAnimPos[slot].x));
    PolarToVector(SkillAnimVel[slot], float(a), float(speed));
    return a;
}

void PulseFactor(float& value, float& rising) {
    if (rising != 0.0f) {
        // From 0.95 the value goes 0.97, 0.99, 1.0, then 0.98, 0.96, 0.95: a cycle of six calls.
        value += 0.02;
        if (value >= 1.0f) {
            value = 1.0f;
            rising = 0.0f;
        }
    } else {
        value -= 0.02;
        if (value <= 0.95f) {
            value = 0.95f;
            rising = 1.0f;
        }
    }
}

void StandardChargePhase(int32_t side) { ChargeAuraFrame(side, DollSize(AnimActor(side)), 3.0, 32.0); }

int StandardFadePhase(int32_t side, int first, int count) {
    Battler& actor = AnimActor(side);
    TurnChargeAura();
    SetDollPose(actor, PoseNormal);
    // The sprites keep their levels while the aura shrinks and are cleared only on the call that
    // closes it.
    if (ShrinkChargeAura(DollSize(actor), 3.0)) {
        for (int i = first; i < first + count; ++i) SkillAnimAlpha[i] = 0.0f;
        FinishAnimSteps();
    }
    return 1;
}

int AdvanceCellTimer(float& timer, float& cell, int period) {
    timer += 1.0;
    if (timer < float(period)) return 0;
    timer = 0.0f;
    cell += 1.0;
    return 1;
}

void CycleCells(float& timer, float& cell, int first, int count) {
    // The timer runs on every call, but the wrap is tested only when the cell advances. With first
    // 3 and count 3 the cells go 3, 4, 5, 3.
    if (AdvanceCellTimer(timer, cell) && cell >= float(first + count)) cell = float(first);
}

bool ChargeAuraFrame(int32_t side, float size, double growth, double limit) {
    // The counter must be 0 on entry to the phase, or the acting pose is never set here.
    if (SkillAnimFrame++ == 0) SetDollPose(AnimActor(side), PoseActing);
    GrowChargeAura(size, growth, limit);
    TurnChargeAura();
    if (SkillAnimFrame < 16) return false;
    ++SkillAnimPhase;
    SkillAnimFrame = 0;
    return true;
}

int CloseAuraFrame(int32_t side, double shrink) {
    Battler& actor = AnimActor(side);
    TurnChargeAura();
    const int closed = ShrinkChargeAura(DollSize(actor), shrink);
    SetDollPose(actor, PoseNormal);
    return closed;
}

void EndWithActorBack(int32_t side) {
    SetDollPose(AnimActor(side), PoseNormal);
    FinishAnimSteps();
}

void ClearTargetTint(int32_t side) {
    Battler& target = AnimTarget(side);
    target.tintColour = int32_t(MakeColor(0, 0, 0));
    target.tintLevel = 0.0f;
}

bool HitsTarget(int32_t side, int slot, double extra) {
    return HitTestDollImage(AnimTarget(side), SkillAnimPos[slot].x, SkillAnimPos[slot].y, extra);
}

void AimInFrames(int slot, Vec2 goal, float& distance, float& direction, double frames) {
    const double dx = double(goal.x) - double(SkillAnimPos[slot].x);
    const double dy = double(goal.y) - double(SkillAnimPos[slot].y);
    distance = float(std::sqrt(dy * dy + dx * dx));
    direction = float(std::atan2(dy, dx));
    // A distance of 300 over 60 frames gives 5 pixels a frame. `frames` must not be 0.
    PolarToVector(SkillAnimVel[slot], direction, float(double(distance) / frames));
}

int CloseAuraClearing(int32_t side, int count) {
    if (!CloseAuraFrame(side, 3.0)) return 0;
    for (int i = 0; i < count; ++i) SkillAnimAlpha[i] = 0.0f;
    SkillAnimPhase = kAuraClosedPhase;
    return 1;
}

void OpenAuraFrame(double size) {
    SkillAnimScale[kAuraSlot] += 3.0 * size;
    TurnChargeAura();
    if (32.0 * size <= double(SkillAnimScale[kAuraSlot])) {
        SkillAnimScale[kAuraSlot] = float(32.0 * size);
        SkillAnimFrame = 0;
        // The phase is set to 2 outright, not advanced by one, so this fits only an opening that
        // leads into phase 2.
        SkillAnimPhase = 2;
    }
}

bool RunImpactCells(int slot, int cells) {
    // A hidden slot answers false, so the end is reported once. Neither ParamB nor ParamC is reset
    // for a replay: with both at 0, five cells last 20 calls.
    if (!(SkillAnimAlpha[slot] > 0.0f)) return false;
    SkillAnimParamB[slot] += 1.0;
    if (SkillAnimParamB[slot] >= 4.0f) {
        SkillAnimParamC[slot] += 1.0;
        SkillAnimParamB[slot] = 0.0f;
    }
    if (SkillAnimParamC[slot] >= float(cells)) {
        SkillAnimAlpha[slot] = 0.0f;
        return true;
    }
    return false;
}

void LiftLevelToEnd(int32_t side, float& level, double step, bool restEveryCall) {
    level -= step;
    if (restEveryCall) SetDollPose(AnimActor(side), PoseNormal);
    // Reaching exactly 0 ends the steps, so 255 by 7.96875 takes 32 calls, one fewer than
    // LowerLevel needs to answer 1.
    if (level > 0.0f) return;
    level = 0.0f;
    SkillAnimPhase = kDonePhase;
    if (!restEveryCall) SetDollPose(AnimActor(side), PoseNormal);
}
