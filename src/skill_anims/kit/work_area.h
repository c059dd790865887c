// The work area of the one running skill animation and the stage helpers that
// every animation uses: actor and target, direction, a doll's centre and size
// class, the doll hit test, the charge aura (slot 1000), the screen tint level
// (slot 1001), poses, level ramps, the once-a-call sound, early ends and the
// field shake.
//
// Every slot is an f32 that is stored after each step of double arithmetic:
// write `slot += 7.96875` or `slot = slot * 0.5 + k` with double constants, so
// each expression is worked in double and rounded once when it is stored (the
// library is built without floating-point contraction).
#pragma once

#include <cmath>
#include <cstdint>

#include "battle/battle_state.h"
#include "data/sound_ids.h"
#include "framework/constants.h"

constexpr int kSkillAnimSlotCount = 1024;
// The charge aura: centre SkillAnimPos, radius SkillAnimScale and rotation in
// degrees SkillAnimParamC of this slot.
constexpr int kAuraSlot = 1000;
// SkillAnimAlpha of this slot is the level of the full-screen tint layers.
constexpr int kScreenTintSlot = 1001;
// The ground line where the dolls stand.
constexpr double kGroundLine = 490.0;

extern Vec2 SkillAnimPos[kSkillAnimSlotCount];
extern Vec2 SkillAnimVel[kSkillAnimSlotCount];
extern Vec2 SkillAnimGoal[kSkillAnimSlotCount];
extern float SkillAnimScale[kSkillAnimSlotCount];
extern float SkillAnimAngle[kSkillAnimSlotCount];
extern float SkillAnimAlpha[kSkillAnimSlotCount];
extern float SkillAnimParamA[kSkillAnimSlotCount];
extern float SkillAnimParamB[kSkillAnimSlotCount];
extern float SkillAnimParamC[kSkillAnimSlotCount];
extern float SkillAnimParamD[kSkillAnimSlotCount];
extern float SkillAnimParamE[kSkillAnimSlotCount];
extern float SkillAnimParamF[kSkillAnimSlotCount];
// The running animation's phase (0: its set-up) and its frames inside the
// phase. Only steps write the frame counter; every set-up zeroes it.
extern int32_t SkillAnimPhase;
extern int32_t SkillAnimFrame;

// Every scale 1.0, every other slot 0, the phase 0. The frame counter, the
// current animation, the image handles, the field shake and the poses stay.
void ResetSkillAnimWork();

// True when (x, y) lies within size class x 32 + extra pixels of the
// battler's picture centre (on the circle counts as inside; never for NaN).
bool HitTestDollImage(const Battler& battler, float x, float y, double extra);

// --- Terms ----------------------------------------------------------------------------
Battler& AnimActor(int32_t side);
Battler& AnimTarget(int32_t side);
// True when the sprite in `slot` lies on the target's picture (the doll hit
// test with `extra` pixels).
bool HitsTarget(int32_t side, int slot, double extra = 0.0);
// +1 for side 0 (the target lies toward increasing x), -1 for side 1.
inline double AnimDirection(int32_t side) { return side == 1 ? -1.0 : 1.0; }
Vec2 DollCentre(const Battler& battler);
float DollSize(const Battler& battler);
// The actor's size class, in double.
inline double ActorSize(int32_t side) { return DollSize(AnimActor(side)); }
// Angles: every animation works with PI (framework/constants.h, 6 x asin(0.5)
// in double); kPiF is that value rounded to a float.
inline constexpr double kPiF = double(float(PI));

// --- Poses ----------------------------------------------------------------------------
// The picture the battle scene shows for a doll (DollPose, battle/battle_state.h).
void SetDollPose(Battler& battler, DollPose pose);

// --- The charge aura (slot 1000) ------------------------------------------------------
// The helpers take another slot for an animation that shows a second aura.
// Radius and rotation 0, centre at `centre`.
void StartChargeAura(Vec2 centre, int slot = kAuraSlot);
// The usual places: standing beside the actor toward the target
// (centre.x + size x 32 x d, centre.y), or lying on the ground line under x.
Vec2 UprightAuraPlace(int32_t side);
Vec2 GroundAuraPlace(float x);
// One degree of rotation.
void TurnChargeAura(int slot = kAuraSlot);
// Radius += growth x size, held at limit x size once it would pass it.
void GrowChargeAura(float size, double growth, double limit, int slot = kAuraSlot);
// Radius -= shrink x size; at 0 or below it is set to 0 and the answer is 1
// (the closing phase ends), else 0.
int ShrinkChargeAura(float size, double shrink, int slot = kAuraSlot);

// --- Level ramps ----------------------------------------------------------------------
// The usual step: 255 / 32, a 32-frame fade.
constexpr double kFadeStep = 7.96875;
// level += step, set to 255 when above it; answers 1 when it was held at 255.
int RaiseLevel(float& level, double step);
// level -= step, set to 0 when below it; answers 1 when it was held at 0.
int LowerLevel(float& level, double step);
// A level as the blend mode takes it: truncated toward zero.
inline int LevelOf(float level) { return int(level); }
// A slot is shown while its level truncates above 0.
inline bool Shown(int slot) { return LevelOf(SkillAnimAlpha[slot]) > 0; }

// --- Sounds ---------------------------------------------------------------------------
// A sound that several sprites of one step may request: only the first
// request of the call goes out. Make one per step call.
struct OncePerCallSound {
    bool requested = false;
    void Play(uint8_t id);
};

// --- Early end ------------------------------------------------------------------------
// A phase that counts up to `bound` ends at its next test: every sprite done.
inline void EndPhaseEarly(int32_t bound) { SkillAnimFrame = bound; }
// A frame count past every phase's bound: a counter set to it ends its phase
// at the next test.
constexpr int32_t kPhaseOver = 255;

// --- The field shake ------------------------------------------------------------------
// The backdrop's offset while a field shakes; both parts back to 0 at the end.
void SetFieldShake(float x, float y);
void ClearFieldShake();

// --- Phases ---------------------------------------------------------------------------
// The next phase, its frame counter at 0.
inline void AdvanceAnimPhase() {
    ++SkillAnimPhase;
    SkillAnimFrame = 0;
}
// The set-up's end: phase 1 from its first frame.
inline void EnterFirstPhase() {
    SkillAnimPhase = 1;
    SkillAnimFrame = 0;
}
// The call that finds the phase's `bound` frames done moves to the next
// phase (the counter back at 0) and does no other work.
inline bool PhaseOver(int32_t bound) {
    if (SkillAnimFrame < bound) return false;
    AdvanceAnimPhase();
    return true;
}
// The phase after the usual set-up and phases 1-3, in which such a step is
// over and answers 0.
constexpr int32_t kDonePhase = 4;
// A phase past every animation's last: its step answers 0 from then on.
constexpr int32_t kAnimStepsOver = 90;
inline void FinishAnimSteps() { SkillAnimPhase = kAnimStepsOver; }
// The end of most steps: the actor back to its normal pose, the step over.
void EndWithActorBack(int32_t side);

// --- Motion ---------------------------------------------------------------------------
// Position += velocity.
void MoveSprite(int slot);
// The direction (atan2, in double) from one point to another.
inline double AngleTo(Vec2 from, Vec2 to) {
    return std::atan2(double(to.y) - double(from.y), double(to.x) - double(from.x));
}
// The distance from one point to another, in double.
inline double DistanceTo(Vec2 from, Vec2 to) {
    const double dx = double(to.x) - double(from.x), dy = double(to.y) - double(from.y);
    return std::sqrt(dx * dx + dy * dy);
}
// Velocity `speed` pixels a frame from the slot's position toward `goal`, and
// the direction (atan2) it flies in.
double AimSprite(int slot, Vec2 goal, double speed);
// The distance (into `distance`) and direction (into `direction`) from the
// slot's position to `goal`, and the velocity that covers that distance in
// `frames` calls.
void AimInFrames(int slot, Vec2 goal, float& distance, float& direction, double frames);
// The point beside the actor toward the target (the upright aura's x) at
// height `y`, and at the height of the target's centre.
inline Vec2 FrontOf(int32_t side, float y) { return Vec2{UprightAuraPlace(side).x, y}; }
inline Vec2 ActorFrontAtTarget(int32_t side) { return Vec2{UprightAuraPlace(side).x, DollCentre(AnimTarget(side)).y}; }

// --- The charge aura's usual courses --------------------------------------------------
// The standard charge of 16 frames: the actor acting in the first, the aura
// growing by 3 x size up to 32 x size and turning a degree each frame; the
// next phase once the counter reaches 16.
void StandardChargePhase(int32_t side);
// The standard fade: the aura turning and shrinking by 3 x size, the actor's
// pose 0; at radius 0 the levels of slots [first, first + count) go to 0 and
// the step is over. Answers 1 (the step still runs this call).
int StandardFadePhase(int32_t side, int first, int count);
// One frame of the usual 16-frame charge: the actor acting on the first, the
// aura growing by growth x size up to limit x size (size: the doll it stands
// at) and turning a degree. On the 16th the next phase begins with its counter
// at 0 and the answer is true.
bool ChargeAuraFrame(int32_t side, float size, double growth, double limit);
// One frame of the usual closing: the aura turning and shrinking by shrink x
// the actor's size, the actor's pose back to normal. 1 once the aura is gone.
int CloseAuraFrame(int32_t side, double shrink);
// One frame of the closing after a volley: the aura turning and shrinking by
// 3 x the actor's size, the actor back to normal (CloseAuraFrame); once it
// is gone the levels of slots 0..count - 1 are 0, the step is over
// (kAuraClosedPhase, where the steps answer 0) and the answer is 1.
constexpr int32_t kAuraClosedPhase = 4;
int CloseAuraClearing(int32_t side, int count);
// One call of an aura opening before phase 2: it grows by 3 x size and turns;
// once it reaches 32 x size it is held there and phase 2 begins with its
// counter at 0.
void OpenAuraFrame(double size);

// --- Levels and cells -----------------------------------------------------------------
// The same ramps for a value that cannot be bound (a doll's packed levels).
inline float RaisedLevel(float level, double step, double top = 255.0) {
    const float v = float(double(level) + step);
    return double(v) > top ? float(top) : v;
}
inline float LoweredLevel(float level, double step) {
    const float v = float(double(level) - step);
    return v < 0.0f ? 0.0f : v;
}
// A level (a tint, a mark) lifting by `step` a call; at 0 or below it is 0
// and the steps are over (phase 4). The actor comes to rest on that last call
// or, with `restEveryCall`, on every call.
void LiftLevelToEnd(int32_t side, float& level, double step, bool restEveryCall = false);
// The target's doll tint cleared (black at level 0).
void ClearTargetTint(int32_t side);
// A pulse factor (value, and 0 falling / 1 rising) that swings between 0.95
// and 1.0 by 0.02 a call: falling it stops at 0.95 and turns, rising at 1.0.
// Starting at 0, falling, it stands at 0.95 after the first call.
void PulseFactor(float& value, float& rising);
// A cell timer of `period` frames: +1 a call; at `period` it restarts at 0 and
// the cell advances. Answers 1 when the cell advanced.
int AdvanceCellTimer(float& timer, float& cell, int period = 4);
// The same with the cell kept among `count` cells from `first` (the cell after
// the last is the first again).
void CycleCells(float& timer, float& cell, int first, int count);
// The impact picture in `slot` once it is shown (level above 0): its frame
// timer (ParamB) counts to 4 and moves it to its next cell (ParamC); past the
// last of its `cells` it is hidden and the answer is true.
bool RunImpactCells(int slot, int cells);
