/*
 * Holds the work area that the skill animations share, with the arithmetic their steps do on it.
 * The arrays run in parallel: one slot index names a sprite's place, speed, scale, angle, level
 * and free parameters, while SkillAnimPhase and SkillAnimFrame tell how far the course has come.
 * Steps write these globals and draw callbacks read them, so two animations cannot use the area at
 * once. The helpers change a value by one frame's worth per call, and several clamp it and answer
 * whether its end is reached.
 */
#include "skill_anims/anim_work.h"

#include <algorithm>

#include "battle/battle_state.h"
#include "battle/battler.h"
#include "battle_scene/background_anim.h"
#include "framework/sound.h"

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
    // Scale rests at 1, not 0, so a slot whose set-up leaves the scale alone still has its natural
    // size.
    std::fill_n(SkillAnimScale, kSkillAnimSlotCount, 1.0f);
    for (Vec2* points : {SkillAnimPos, SkillAnimVel, SkillAnimGoal}) std::fill_n(points, kSkillAnimSlotCount, Vec2{});
    SkillAnimPhase = 0;
}

// A circle test on squared distances, the rim included: size class 2 with no extra reaches 64, so
// a point exactly 64 to the right still hits.
bool HitTestDollImage(const Battler& battler, float x, float y, double extra) {
    const Vec2 c = DollCentre(battler);
    const float dx = x - c.x, dy = y - c.y;
    const float dx2 = dx * dx, dy2 = dy * dy;
    const double reach = double(GetDollSizeClass(battler)) * 32.0 + extra;
    return dx2 + dy2 <= reach * reach;  // false for NaN
}

// Side 1 means battler 1 acts; other values fall to battler 0. AnimTarget mirrors this, so the two
// never name the same battler.
Battler& AnimActor(int32_t side) { return GetBattler(side == 1 ? 1 : 0); }
Battler& AnimTarget(int32_t side) { return GetBattler(side == 1 ? 0 : 1); }

Vec2 DollCentre(const Battler& battler) {
    DollImagePoint p{};
    GetDollImageCentre(battler, &p);
    return Vec2{p.x, p.y};
}
float DollSize(const Battler& battler) { return GetDollSizeClass(battler); }

void SetDollPose(Battler& battler, uint8_t pose) { battler.spriteMode = pose; }

void StartChargeAura(Vec2 centre) {
    SkillAnimPos[kAuraSlot] = centre;
    SkillAnimScale[kAuraSlot] = 0.0f;
    SkillAnimParamC[kAuraSlot] = 0.0f;
}

Vec2 UprightAuraPlace(int32_t side) {
    const Battler& actor = AnimActor(side);
    const Vec2 c = DollCentre(actor);
    return Vec2{float(double(c.x) + double(DollSize(actor)) * 32.0 * AnimDirection(side)), c.y};
}
Vec2 GroundAuraPlace(float x) { return Vec2{x, float(kGroundLine)}; }

void TurnChargeAura() { SkillAnimParamC[kAuraSlot] += 1.0; }

// With size 2, growth 3 and limit 32 the radius gains 6 a call and is held at 64 from the eleventh
// call on.
void GrowChargeAura(float size, double growth, double limit) {
    float& r = SkillAnimScale[kAuraSlot];
    r = float(double(r) + growth * double(size));
    if (double(r) > limit * double(size)) r = float(limit * double(size));
}

// Answers 1 as soon as the radius is 0 or less, an exact landing on 0 included, and again on later
// calls.
int ShrinkChargeAura(float size, double shrink) {
    float& r = SkillAnimScale[kAuraSlot];
    r = float(double(r) - shrink * double(size));
    if (r > 0.0f) return 0;
    r = 0.0f;
    return 1;
}

// Answers 1 only when the sum passes 255. From 0 in steps of 15.9375 the sixteenth call lands on
// exactly 255 and still answers 0; the seventeenth answers 1.
int RaiseLevel(float& level, double step) {
    level = float(double(level) + step);
    if (level <= 255.0f) return 0;
    level = 255.0f;
    return 1;
}

// An exact landing on 0 answers 0 here, unlike ShrinkChargeAura. Callers that need the moment of
// darkness compare the level with 0 instead.
int LowerLevel(float& level, double step) {
    level = float(double(level) - step);
    if (level >= 0.0f) return 0;
    level = 0.0f;
    return 1;
}

// Meant for an object local to one step call: sprites that share an event in that frame then make
// one sound, and the first id asked for wins.
void OncePerCallSound::Play(uint8_t id) {
    if (requested) return;
    requested = true;
    PlaySoundEffect(id);
}

void SetFieldShake(float x, float y) { ScreenShake = ScreenShakeRecord{x, y}; }
void ClearFieldShake() { ScreenShake = ScreenShakeRecord{0.0f, 0.0f}; }

// --- Skills 501-510 and the shared courses of 524-820 ---------------------------------
void MoveSprite(int slot) {
    SkillAnimPos[slot].x += SkillAnimVel[slot].x;
    SkillAnimPos[slot].y += SkillAnimVel[slot].y;
}

// Needs SkillAnimFrame at 0 on entry. The sixteenth call answers true, having already moved the
// phase on and zeroed the counter.
bool ChargeAuraFrame(int32_t side, float size, double growth, double limit) {
    if (SkillAnimFrame++ == 0) SetDollPose(AnimActor(side), PoseActing);
    GrowChargeAura(size, growth, limit);
    TurnChargeAura();
    if (SkillAnimFrame < 16) return false;
    ++SkillAnimPhase;
    SkillAnimFrame = 0;
    return true;
}

// Answers 1 once the aura has closed but leaves the phase alone, so the caller has to move on.
int CloseAuraFrame(int32_t side, double shrink) {
    Battler& actor = AnimActor(side);
    TurnChargeAura();
    const int closed = ShrinkChargeAura(DollSize(actor), shrink);
    SetDollPose(actor, PoseNormal);
    return closed;
}
