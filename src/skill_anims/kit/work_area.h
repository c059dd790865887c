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

#include "framework/constants.h"

struct Battler;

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
// The picture the battle scene shows for a doll: 0 normal, 1 acting, 2 hit.
enum AnimPose : uint8_t { PoseNormal = 0, PoseActing = 1, PoseHit = 2, PoseHitStill = 3 };
void SetDollPose(Battler& battler, uint8_t pose);

// --- The charge aura (slot 1000) -------------------------------------------------------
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
// The usual sound of a sprite striking the target.
constexpr uint8_t kHitSound = 68;
// A sound that several sprites of one step may request: only the first
// request of the call goes out. Make one per step call.
struct OncePerCallSound {
    bool requested = false;
    void Play(uint8_t id);
};

// --- Early end ------------------------------------------------------------------------
// A phase that counts up to `bound` ends at its next test: every sprite done.
inline void EndPhaseEarly(int32_t bound) { SkillAnimFrame = bound; }

// --- The field shake ------------------------------------------------------------------
// The backdrop's offset while a field shakes; both parts back to 0 at the end.
void SetFieldShake(float x, float y);
void ClearFieldShake();

// --- Skills 1-41 ----------------------------------------------------------------------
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
// A phase past every animation's last: its step answers 0 from then on.
constexpr int32_t kAnimStepsOver = 90;
inline void FinishAnimSteps() { SkillAnimPhase = kAnimStepsOver; }
// The end of most steps: the actor back to its normal pose, the step over.
void EndWithActorBack(int32_t side);
// The target's doll tint cleared (black at level 0).
void ClearTargetTint(int32_t side);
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
// A pulse factor (value, and 0 falling / 1 rising) that swings between 0.95
// and 1.0 by 0.02 a call: falling it stops at 0.95 and turns, rising at 1.0.
// Starting at 0, falling, it stands at 0.95 after the first call.
void PulseFactor(float& value, float& rising);
// The standard charge of 16 frames: the actor acting in the first, the aura
// growing by 3 x size up to 32 x size and turning a degree each frame; the
// next phase once the counter reaches 16.
void StandardChargePhase(int32_t side);
// The standard fade: the aura turning and shrinking by 3 x size, the actor's
// pose 0; at radius 0 the levels of slots [first, first + count) go to 0 and
// the step is over. Answers 1 (the step still runs this call).
int StandardFadePhase(int32_t side, int first, int count);
// The same ramps for a value that cannot be bound (a doll's packed levels).
inline float RaisedLevel(float level, double step, double top = 255.0) {
    const float v = float(double(level) + step);
    return double(v) > top ? float(top) : v;
}
inline float LoweredLevel(float level, double step) {
    const float v = float(double(level) - step);
    return v < 0.0f ? 0.0f : v;
}

// --- Skills 101-128 -------------------------------------------------------------------
// A cell timer of `period` frames: +1 a call; at `period` it restarts at 0 and
// the cell advances. Answers 1 when the cell advanced.
int AdvanceCellTimer(float& timer, float& cell, int period = 4);
// The same with the cell kept among `count` cells from `first` (the cell after
// the last is the first again).
void CycleCells(float& timer, float& cell, int first, int count);
// The target orbit of an element whose orbit angle w is SkillAnimAngle and
// depth flag SkillAnimParamF (1: behind the dolls). Placing it puts it at
// centre(target) + (size x 32 cos w, size x 8 sin w); a frame places it, sets
// the flag from the sign of w (kept at 0), turns w by -d x pi / 20 and brings
// it back into [-pi, pi].
void PlaceOnTargetOrbit(int slot, int32_t side);
void TargetOrbitFrame(int slot, int32_t side);
// The three trail copies in slots trail..trail + 2 move up: the last takes the
// middle's place, the middle the first's, the first the projectile's.
void MoveTrailUp(int slot, int trail);

// --- Skills 501-510 and the shared courses of 524-820 ---------------------------------
// One frame of the usual 16-frame charge: the actor acting on the first, the
// aura growing by growth x size up to limit x size (size: the doll it stands
// at) and turning a degree. On the 16th the next phase begins with its counter
// at 0 and the answer is true.
bool ChargeAuraFrame(int32_t side, float size, double growth, double limit);
// One frame of the usual closing: the aura turning and shrinking by shrink x
// the actor's size, the actor's pose back to normal. 1 once the aura is gone.
int CloseAuraFrame(int32_t side, double shrink);

// --- Skills 254-265 -------------------------------------------------------------------
// The turn of an orbit element (angle w in SkillAnimAngle, depth flag in
// SkillAnimParamF): the flag from the sign of w (1 below 0, 0 above, kept at
// exactly 0), then w turned by -d x pi / 20 and brought back into [-pi, pi].
void TurnOrbitElement(int slot, int32_t side);
// --- Skills 651-656 (and 503, 505, 508) ------------------------------------------------
// Frame n for the projectiles of slots 0..count-1 that fly at the target
// (SkillAnimParamB start frame, ParamC struck): each started one is moved while
// it has not struck (onStart(k, true)) and then launched if it is not yet
// (onStart(k, false)); every one, started or not, is tested for its first
// strike (onHit(k), the target's hit pose), and those that struck lose 16 of
// level a frame (unless `fadeStruck` is false: they fly on through the target).
// The slots may begin at `first`.
template <typename Start, typename Hit>
void FlyAtTarget(int32_t side, int count, int32_t n, Start onStart, Hit onHit, int first = 0, bool fadeStruck = true) {
    Battler& target = AnimTarget(side);
    for (int k = first; k < first + count; ++k) {
        if (n >= int32_t(SkillAnimParamB[k])) {
            if (SkillAnimParamC[k] == 0.0f) onStart(k, true);
            onStart(k, false);
        }
        if (HitTestDollImage(target, SkillAnimPos[k].x, SkillAnimPos[k].y, 0.0) && SkillAnimParamC[k] == 0.0f) {
            SkillAnimParamC[k] = 1.0f;
            onHit(k);
            SetDollPose(target, PoseHit);
        }
        if (fadeStruck && SkillAnimParamC[k] == 1.0f) LowerLevel(SkillAnimAlpha[k], 16.0);
    }
}

// --- Skills 751-755 (and 501) ---------------------------------------------------------
// Beams converging on `goal` from a circle, in slots first..first + count - 1:
// beam j starts on a random point 244 pixels from the goal (its angle the
// direction from the goal to it), with a random thickness factor (ParamB),
// state 0 growing (ParamC) and start frame 2j + 1 (ParamD).
void SetUpConvergingBeams(int first, int count, Vec2 goal);
// Frame t of the beams: each one started before t grows by `step` a frame
// and, once past 2.0 (it reaches the goal), is 2.0 and done (state 1); a done
// one moves to its goal and retracts by `step` a frame (state 2) down to 0
// (done again). True when a beam reached its full length in this frame.
bool ConvergingBeamsFrame(int first, int count, int32_t t, double step);
// --- Skills 211-234 -------------------------------------------------------------------
// The target orbit around another doll (its centre and size class): skill
// 222's fairies circle the actor. The turn still goes by the acting side's
// direction.
void PlaceOnDollOrbit(int slot, const Battler& doll);
void DollOrbitFrame(int slot, int32_t side, const Battler& doll);

// --- Skills 556-565 -------------------------------------------------------------------
// Bubble `index` of a row rising from the ground line under the target, in
// `slot`: at x = centre - 32 x size + 8 x size x index, a random start delay
// (0-32 by 8) in SkillAnimParamC and a random rise of size / 6 to 5 x size / 6
// a frame; its scale 4.0, or a random 1.0-3.0 (drawn first) when
// `randomScale`. SkillAnimParamB counts its frames, ParamD those since it
// started.
void SetUpRisingBubble(int slot, int index, const Battler& target, bool randomScale);
// One frame of the bubbles in slots first..first + count - 1: each one past
// its delay rises, fades in by 32 over its first 33 frames and out by 16 after.
void RiseBubbles(int first, int count);

// --- Skills 614-619 (and 211-265) ------------------------------------------------------
// The point at orbit angle w on the flat ellipse around a doll:
// centre + (size x 32 cos w, size x 8 sin w).
Vec2 DollOrbitPoint(const Battler& doll, double w);
// The turn of an orbit angle w with its depth flag (1 behind the dolls): the
// flag from the sign of w (1 below 0, 0 above, kept at exactly 0), then w
// turned by -d x pi / 20 and brought back into [-pi, pi], `pi` being the
// bound and the amount added or taken (the double pi, or pi rounded to f32).
void TurnOrbitAngle(float& w, float& depth, int32_t side, double pi);

// --- Skills 711-715 (and the converging beams of 501-820) -----------------------------
// Converging beam j of SetUpConvergingBeams in `slot`; with `floatAngle` its
// random angle and the angle's cosine and sine are rounded to f32 first.
void SetUpConvergingBeam(int slot, int j, Vec2 goal, bool floatAngle);
// --- Skills 620-627 (and 613) ---------------------------------------------------------
// Eight flames that come up one after another and circle a doll, in slots
// first..first + 7: ParamA orbit angle, ParamB start frame (5j + 1), ParamE
// frames before circling (1), ParamC touched the target, ParamD and ParamF
// the cells. Each waits at `from` (level 0), thrown from there `r` pixels
// along `away` + pi on its start frame.
void SetUpCirclingFlames(int first, Vec2 from, double away, double r);
// Frame g (from 1) of the flames: on its start frame a flame shows where it
// is thrown, 8 pixels higher, at full level (sound `launch` once a call, none
// for 0); from the next it runs round the circle of the target's size x 32
// about `centre`'s picture centre from its lowest point, by -d x pi / 20 a
// frame, the angle brought back into [-pi, pi] with `pi` (the double, or pi
// rounded to a float). A flame that touches the target only marks itself;
// shown ones flicker.
void CircleFlamesFrame(int32_t side, int first, int32_t g, const Battler& centre, uint8_t launch, double pi);
// --- Skills 663-674 -------------------------------------------------------------------
// The distance (into `distance`) and direction (into `direction`) from the
// slot's position to `goal`, and the velocity that covers that distance in
// `frames` calls.
void AimInFrames(int slot, Vec2 goal, float& distance, float& direction, double frames);
// A beam's end in slot `end` (size SkillAnimScale, pulse factor ParamB and
// its direction ParamC) and its tip in slot `tip` (velocity, level, struck
// flag ParamB). One call with the phase's raised counter e: the end pulses;
// before `start` it swells by `swell` (a float step) up to `cap`, with sound
// 74 on e = 1 when `chargeSound`; for `length` calls from `start` the tip is
// shown and runs on (sound 73 on its first call), its first touch of the
// target setting the hit pose; after that the end shrinks by `shrink`.
// Answers true on the call the end has shrunk to 0.
struct BeamCourse {
    int32_t start, length;
    float swell;
    double shrink, cap;
    bool chargeSound;
};
bool BeamFrame(int32_t side, int end, int tip, int32_t e, const BeamCourse& course);
// One call of the shots of slots 0..count-1 that fly at the target for at
// most `length` calls (counter F): once F reaches `length` the closing phase
// (3) begins, the counter kept. Otherwise the aura turns, the shots fly
// (FlyAtTarget with onStart and onHit) and the counter goes up by one, or to
// 255 once every shot's level is 0 (the next call ends the phase).
template <typename Start, typename Hit>
void ShotCourseFrame(int32_t side, int count, int32_t length, Start onStart, Hit onHit) {
    const int32_t f = SkillAnimFrame;
    if (f >= length) {
        SkillAnimPhase = 3;
        return;
    }
    TurnChargeAura();
    FlyAtTarget(side, count, f, onStart, onHit);
    bool done = true;
    for (int k = 0; k < count; ++k)
        if (SkillAnimAlpha[k] != 0.0f) done = false;
    SkillAnimFrame = done ? 255 : f + 1;
}

// --- Shared: the vanishing actor, striking beams, dash streaks and moving columns ---
// The course of an actor that vanishes while its attack runs: the set-up
// (phase 0), the actor's sprite fading out by 8.5 a frame (phase 1, the next
// phase once it is below 0, held at 0), `attack` (phase 2, which moves on by
// itself) and the sprite fading back in by 8.5 a frame (phase 3: above 255 it
// is 255, the actor's pose normal and the step over).
int VanishingActorStep(int32_t side, void (*setUp)(int32_t), void (*attack)(int32_t));
// 60 frames of the beams in slots 0..count - 1 (ConvergingBeamsFrame with
// `step`); a frame in which a beam reaches its full length sets the target's
// hit pose and requests sound 82. The next phase begins on the 61st call.
void StrikingBeamsPhase(int32_t side, int count, double step);
// Beams 0..count - 1 for that phase, standing at angle `upright` in a row
// across the target's centre: beam i at x = centre - 96d + spacing x d x i,
// starting at (x, fromY) with its goal (x, toY); thickness factor 1 (ParamB),
// state 0 (ParamC), start frame 10i + 1 (ParamD), length 0, level 255.
void SetUpStraightBeams(int32_t side, int count, double spacing, float fromY, float toY, float upright);
// Streaks 0..count - 1 that dash from (x, y - 32 + 32i) at 32 pixels a frame
// toward the target: ParamB the frame each starts on (10i + 1), ParamC its
// state (0 waiting, 1 running, 2 struck), Scale its length (0), level 255.
void SetUpDashStreaks(int32_t side, int count, float x, float y);
// Frame f of the streaks: each started one shows (sound 82) on its first
// frame, moves and grows by 0.2 up to 2.0; its first touch of the target
// requests sound 68 and sets the hit pose.
void DashStreaksFrame(int32_t side, int count, int32_t f);
// One frame of the closing after a volley: the aura turning and shrinking by
// 3 x the actor's size, the actor back to normal (CloseAuraFrame); once it
// is gone the levels of slots 0..count - 1 are 0, the step is over
// (kAuraClosedPhase, where the steps answer 0) and the answer is 1.
constexpr int32_t kAuraClosedPhase = 4;
int CloseAuraClearing(int32_t side, int count);
// Bubbles 0..count - 1 scattered over the target's picture, each up to 16 x
// size pixels off its centre either way (x drawn before y): level and size 0,
// ParamB the clock tick it starts on (5i), ParamC the ticks of its fade in
// (`fadeTicks`), ParamD 0 until it bursts.
void SetUpSwellingBubbles(const Battler& target, int count, float fadeTicks);
// Tick `clock` of those bubbles: each started one grows by 1 / ParamC a tick
// (its first tick requests sound 110 through `start`) and fades in by
// 255 / ParamC while its size is at most 1; above 8 it bursts and fades by
// `burstFade` a tick, its first burst requesting sound 68 through `burst`
// (none when null) and setting the target's hit pose.
void SwellBubbles(Battler& target, int count, float clock, double burstFade, OncePerCallSound& start,
                  OncePerCallSound* burst);
// The tiles of a column in slots first..first + count - 1 move down by the
// first tile's SkillAnimVel y (up when it is negative).
void MoveColumnTiles(int first, int count);
// --- Shared: shots at the target, whole steps and the actor's front ---
// The usual start of a shot that FlyAtTarget flies: moved while `moving`;
// otherwise, the first time (ParamD marks it launched), shown at full level
// with sound `sound` (once a call through `launch`).
void MoveOrLaunchShot(int slot, bool moving, OncePerCallSound& launch, uint8_t sound);
// A whole step of three phases after the set-up (phase 0): the actor takes the
// acting pose and the frame counter starts at 0 (phase 1), `body` runs its
// frames (phase 2, moving on to 3 itself), the actor's pose goes back to
// normal (phase 3); in phase 4 the animation is over (answers 0).
int ActingPoseStep(int32_t side, void (*setUp)(int32_t), void (*body)(int32_t));
// One call of an aura opening before phase 2: it grows by 3 x size and turns;
// once it reaches 32 x size it is held there and phase 2 begins with its
// counter at 0.
void OpenAuraFrame(double size);
// The point beside the actor toward the target (the upright aura's x) at the
// height of the target's centre.
inline Vec2 ActorFrontAtTarget(int32_t side) { return Vec2{UprightAuraPlace(side).x, DollCentre(AnimTarget(side)).y}; }
// --- Shared: three-phase steps and charged shots -------------------------------------
// A flame's cells: three, each shown 4 frames (timer ParamD, cell ParamF).
void FlickerFlameSlot(int slot);
// The steps of an animation in three phases after its set-up: the set-up
// (phase 0; with `setUpRunsFirst` the first phase's first call follows in the
// same call), then `first`, `second` and `third` (phases 1-3, each moving on
// by itself). In phase 4 the step answers 0.
template <typename SetUp, typename First, typename Second, typename Third>
int ThreePhaseStep(int32_t side, SetUp setUp, First first, Second second, Third third, bool setUpRunsFirst = false) {
    switch (SkillAnimPhase) {
    case 0:
        setUp(side);
        if (!setUpRunsFirst) return 1;
        [[fallthrough]];
    case 1:
        first(side);
        return 1;
    case 2:
        second(side);
        return 1;
    case 3:
        third(side);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}
// The steps of a shot fired after the usual 16-frame charge (phase 1): the
// flight (2) and the closing (3); with `chargeAtOnce` the charge begins in
// the set-up's call.
template <typename SetUp, typename Flight, typename Close>
int ChargedShotStep(int32_t side, SetUp setUp, Flight flight, Close close, bool chargeAtOnce = false) {
    return ThreePhaseStep(side, setUp, StandardChargePhase, flight, close, chargeAtOnce);
}
// `count` shots set off in a column from `from`: shot i starts 16 x size
// pixels above it, lowered by 16 x size x i, and flies `speed` pixels a frame
// along `direction`; scale 2, level 0, start frame 1, not struck.
void SetUpShotColumn(int count, Vec2 from, double direction, float speed, float size);
// One frame of the shots of slots 0..count-1 that fly on through the target:
// the counter goes up first and at 90 the closing phase (3) begins with the
// counter at 0 (the answer false). Otherwise the aura turns and every started
// shot moves, shows at full level on its start frame (sound `launchSound`
// once a call) and then `flying(k)`; a shot's first touch of the target
// plays `hitSound` (once a call), calls `onHit(k)` and sets the hit pose.
template <typename Flying, typename Hit>
bool PiercingShotsFrame(int32_t side, int count, uint8_t launchSound, uint8_t hitSound, Flying flying, Hit onHit) {
    const int32_t g = ++SkillAnimFrame;
    if (g >= 90) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return false;
    }
    TurnChargeAura();
    OncePerCallSound launch, hit;
    FlyAtTarget(
        side, count, g,
        [&](int k, bool unstruck) {
            if (unstruck) return;
            MoveSprite(k);
            if (g == int32_t(SkillAnimParamB[k])) {
                SkillAnimAlpha[k] = 255.0f;
                launch.Play(launchSound);
            }
            flying(k);
        },
        [&](int k) {
            hit.Play(hitSound);
            onHit(k);
        },
        0, false);
    return true;
}
// The impact picture in `slot` once it is shown (level above 0): its frame
// timer (ParamB) counts to 4 and moves it to its next cell (ParamC); past the
// last of its `cells` it is hidden and the answer is true.
bool RunImpactCells(int slot, int cells);
// --- Shared: the bouncing course ------------------------------------------------------
// Sprites 0..count - 1 thrown one after another from the aura beside the actor
// (ParamB the frame each leaves, 8 apart from 1; ParamC its bounce state: 0
// out, 1 back from the target, 2 out again, 3 flying on):
// each falls in an arc onto the ground line and bounces there toward the
// target (its x step re-aimed at the target until its first contact), turns
// back off the target, off the actor, and flies on past the target at its
// third contact.
struct BounceCourse {
    // The tones of sprite i: launch + launchStep x i when it leaves,
    // rebound + reboundStep x i when it turns off the actor.
    uint8_t launch;
    int launchStep;
    uint8_t rebound;
    int reboundStep;
    // The sprite's angle at screen x while it flies.
    float (*tilt)(float x);
    // With `floatTrail` the point four moves behind a sprite is rounded to
    // floats before it is tested against the screen.
    bool floatTrail;
};
// Each sprite at the upright aura place, level 0 and scale 4, with a step of
// half the way to the target's x in 28 frames and up from the ground line;
// the aura started there, the counter at 0 and phase 1 (the charge) next.
void SetUpBounceCourse(int32_t side, int count);
// One call of the course (phase 2) with the counter raised first: the aura
// turns and the sprites fly (sound 68 at a strike on the target, the tones
// and the hit poses as above, one sound of each kind a call); once no
// sprite's point four moves behind is on the screen, the next call closes.
// At frame 280 the closing (phase 3) begins in the same call.
void BounceCourseFrame(int32_t side, int count, const BounceCourse& course);
// --- Shared: swinging notes and lifting levels ---
// A note's swing: its angle follows the sine of phase / 64 (pi / 8 either
// way) and the phase moves on by `speed`. SwingNote swings the note of a slot
// whose phase is SkillAnimParamB and speed SkillAnimParamC.
void SwingByPhase(float& angle, float& phase, float speed);
inline void SwingNote(int slot) { SwingByPhase(SkillAnimAngle[slot], SkillAnimParamB[slot], SkillAnimParamC[slot]); }
// Three swinging notes in slots 0-2 over `centre`: 96 pixels apart along
// `direction`, 96 above the centre and the middle one 112, at level 0 and
// scale 4, upright, the middle one swinging the other way (speed -8, the
// others 8).
void SetUpSwingingTrio(Vec2 centre, double direction);
// One call of the trio coming in: each note swings and, while below 255,
// rises by 8.5.
void SwingTrioIn();
// A falling note: 4 pixels lower a call, its angle following its height.
void FallSwinging(int slot);
// A level (a tint, a mark) lifting by `step` a call; at 0 or below it is 0
// and the steps are over (phase 4). The actor comes to rest on that last call
// or, with `restEveryCall`, on every call.
void LiftLevelToEnd(int32_t side, float& level, double step, bool restEveryCall = false);
