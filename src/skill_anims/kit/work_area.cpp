#include "skill_anims/kit/work_area.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_state.h"
#include "battle/battler.h"
#include "battle_scene/background_anim.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"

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
    const double reach = double(GetDollSizeClass(battler)) * 32.0 + extra;
    return dx2 + dy2 <= reach * reach;  // false for NaN
}

Battler& AnimActor(int32_t side) { return GetBattler(side == 1 ? 1 : 0); }
Battler& AnimTarget(int32_t side) { return GetBattler(side == 1 ? 0 : 1); }

Vec2 DollCentre(const Battler& battler) {
    DollImagePoint p{};
    GetDollImageCentre(battler, &p);
    return Vec2{p.x, p.y};
}
float DollSize(const Battler& battler) { return GetDollSizeClass(battler); }

void SetDollPose(Battler& battler, uint8_t pose) { battler.spriteMode = pose; }

void StartChargeAura(Vec2 centre, int slot) {
    SkillAnimPos[slot] = centre;
    SkillAnimScale[slot] = 0.0f;
    SkillAnimParamC[slot] = 0.0f;
}

Vec2 UprightAuraPlace(int32_t side) {
    const Battler& actor = AnimActor(side);
    const Vec2 c = DollCentre(actor);
    return Vec2{float(double(c.x) + double(DollSize(actor)) * 32.0 * AnimDirection(side)), c.y};
}
Vec2 GroundAuraPlace(float x) { return Vec2{x, float(kGroundLine)}; }

void TurnChargeAura(int slot) { SkillAnimParamC[slot] += 1.0; }

void GrowChargeAura(float size, double growth, double limit, int slot) {
    float& r = SkillAnimScale[slot];
    r = float(double(r) + growth * double(size));
    if (double(r) > limit * double(size)) r = float(limit * double(size));
}

int ShrinkChargeAura(float size, double shrink, int slot) {
    float& r = SkillAnimScale[slot];
    r = float(double(r) - shrink * double(size));
    if (r > 0.0f) return 0;
    r = 0.0f;
    return 1;
}

int RaiseLevel(float& level, double step) {
    level = float(double(level) + step);
    if (level <= 255.0f) return 0;
    level = 255.0f;
    return 1;
}

int LowerLevel(float& level, double step) {
    level = float(double(level) - step);
    if (level >= 0.0f) return 0;
    level = 0.0f;
    return 1;
}

void OncePerCallSound::Play(uint8_t id) {
    if (requested) return;
    requested = true;
    PlaySoundEffect(id);
}

void SetFieldShake(float x, float y) { ScreenShake = ScreenShakeRecord{x, y}; }
void ClearFieldShake() { ScreenShake = ScreenShakeRecord{0.0f, 0.0f}; }

// --- Skills 1-41 ----------------------------------------------------------------------

void MoveSprite(int slot) {
    SkillAnimPos[slot].x += SkillAnimVel[slot].x;
    SkillAnimPos[slot].y += SkillAnimVel[slot].y;
}

double AimSprite(int slot, Vec2 goal, double speed) {
    const double a = std::atan2(double(goal.y) - double(SkillAnimPos[slot].y),
                                double(goal.x) - double(SkillAnimPos[slot].x));
    PolarToVector(SkillAnimVel[slot], float(a), float(speed));
    return a;
}

void PulseFactor(float& value, float& rising) {
    if (rising != 0.0f) {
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

void StandardChargePhase(int32_t side) {
    Battler& actor = AnimActor(side);
    if (++SkillAnimFrame == 1) SetDollPose(actor, PoseActing);
    GrowChargeAura(DollSize(actor), 3.0, 32.0);
    TurnChargeAura();
    if (SkillAnimFrame >= 16) AdvanceAnimPhase();
}

int StandardFadePhase(int32_t side, int first, int count) {
    Battler& actor = AnimActor(side);
    TurnChargeAura();
    SetDollPose(actor, PoseNormal);
    if (ShrinkChargeAura(DollSize(actor), 3.0)) {
        for (int i = first; i < first + count; ++i) SkillAnimAlpha[i] = 0.0f;
        FinishAnimSteps();
    }
    return 1;
}

// --- Skills 101-128 -------------------------------------------------------------------

int AdvanceCellTimer(float& timer, float& cell, int period) {
    timer += 1.0;
    if (timer < float(period)) return 0;
    timer = 0.0f;
    cell += 1.0;
    return 1;
}

void CycleCells(float& timer, float& cell, int first, int count) {
    if (AdvanceCellTimer(timer, cell) && cell >= float(first + count)) cell = float(first);
}

void PlaceOnTargetOrbit(int slot, int32_t side) { PlaceOnDollOrbit(slot, AnimTarget(side)); }

void TargetOrbitFrame(int slot, int32_t side) { DollOrbitFrame(slot, side, AnimTarget(side)); }

void PlaceOnDollOrbit(int slot, const Battler& doll) { SkillAnimPos[slot] = DollOrbitPoint(doll, SkillAnimAngle[slot]); }

void DollOrbitFrame(int slot, int32_t side, const Battler& doll) {
    PlaceOnDollOrbit(slot, doll);
    TurnOrbitElement(slot, side);
}

void TurnOrbitElement(int slot, int32_t side) {
    TurnOrbitAngle(SkillAnimAngle[slot], SkillAnimParamF[slot], side, PI);
}

void MoveTrailUp(int slot, int trail) {
    SkillAnimPos[trail + 2] = SkillAnimPos[trail + 1];
    SkillAnimPos[trail + 1] = SkillAnimPos[trail];
    SkillAnimPos[trail] = SkillAnimPos[slot];
}

// --- Skills 501-510 and the shared courses of 524-820 ---------------------------------

bool ChargeAuraFrame(int32_t side, float size, double growth, double limit) {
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

// --- Skills 751-755 (and 501) ---------------------------------------------------------

void SetUpConvergingBeams(int first, int count, Vec2 goal) {
    for (int i = first; i < first + count; ++i) SetUpConvergingBeam(i, i - first, goal, false);
}

bool ConvergingBeamsFrame(int first, int count, int32_t t, double step) {
    bool reached = false;
    for (int i = first; i < first + count; ++i) {
        if (!(SkillAnimParamD[i] < float(t))) continue;
        float& scale = SkillAnimScale[i];
        if (SkillAnimParamC[i] == 0.0f) {
            scale += step;
            if (scale > 2.0f) {
                scale = 2.0f;
                SkillAnimParamC[i] = 1.0f;
                reached = true;
            }
        } else {
            // Anchored at the goal, it withdraws into it.
            SkillAnimPos[i] = SkillAnimGoal[i];
            SkillAnimParamC[i] = 2.0f;
            scale -= step;
            if (scale < 0.0f) {
                scale = 0.0f;
                SkillAnimParamC[i] = 1.0f;
            }
        }
    }
    return reached;
}

// --- Skills 556-565 -------------------------------------------------------------------

void SetUpRisingBubble(int slot, int index, const Battler& target, bool randomScale) {
    const double s = DollSize(target);
    SkillAnimPos[slot] = Vec2{float(double(DollCentre(target).x) - 32.0 * s + 8.0 * s * index), float(kGroundLine)};
    SkillAnimScale[slot] = randomScale ? float(GetRandom(8) * 0.25 + 1.0) : 4.0f;
    SkillAnimAlpha[slot] = SkillAnimParamB[slot] = SkillAnimParamD[slot] = 0.0f;
    SkillAnimParamC[slot] = float(GetRandom(4) * 8);
    SkillAnimVel[slot] = Vec2{0.0f, float(s * double(-1 - GetRandom(4)) / 6.0)};
}

void RiseBubbles(int first, int count) {
    for (int k = first; k < first + count; ++k) {
        if (SkillAnimParamB[k] > SkillAnimParamC[k]) {
            MoveSprite(k);
            if (SkillAnimParamD[k] <= 32.0f) RaiseLevel(SkillAnimAlpha[k], 32.0);
            else LowerLevel(SkillAnimAlpha[k], 16.0);
            SkillAnimParamD[k] += 1.0;
        }
        SkillAnimParamB[k] += 1.0;
    }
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

// --- Skills 614-619 (and 211-265) ------------------------------------------------------

Vec2 DollOrbitPoint(const Battler& doll, double w) {
    const Vec2 c = DollCentre(doll);
    const double s = DollSize(doll);
    return Vec2{float(double(c.x) + s * 32.0 * std::cos(w)), float(double(c.y) + s * 8.0 * std::sin(w))};
}

void TurnOrbitAngle(float& w, float& depth, int32_t side, double pi) {
    if (w > 0.0f) depth = 0.0f;
    if (w < 0.0f) depth = 1.0f;
    w = float(double(w) - AnimDirection(side) * PI / 20.0);
    if (double(w) > pi) w = float(double(w) - 2.0 * pi);
    else if (double(w) < -pi) w = float(double(w) + 2.0 * pi);
}

// --- Skills 711-715 (and the converging beams of 501-820) -----------------------------
void SetUpConvergingBeam(int slot, int j, Vec2 goal, bool floatAngle) {
    SkillAnimGoal[slot] = goal;
    const double t = double(GetRandom(360)) * PI / 180.0;
    double c = std::cos(t), s = std::sin(t);
    if (floatAngle) {
        const float tf = float(t);
        c = double(float(std::cos(double(tf))));
        s = double(float(std::sin(double(tf))));
    }
    SkillAnimPos[slot] = Vec2{float(double(goal.x) + 244.0 * c), float(double(goal.y) + 244.0 * s)};
    SkillAnimParamB[slot] = float(double(GetRandom(32) + 10) / 42.0);  // thickness
    SkillAnimParamC[slot] = 0.0f;                                      // growing
    SkillAnimParamD[slot] = float(2 * j + 1);                          // start frame
    SkillAnimParamA[slot] = SkillAnimAngle[slot] = float(AngleTo(SkillAnimGoal[slot], SkillAnimPos[slot]));
    SkillAnimScale[slot] = 0.0f;
}

// --- Skills 620-627 (and 613) ---------------------------------------------------------

namespace {
constexpr int kCirclingFlames = 8;
}  // namespace

void SetUpCirclingFlames(int first, Vec2 from, double away, double r) {
    for (int k = first; k < first + kCirclingFlames; ++k) {
        SkillAnimPos[k] = from;
        SkillAnimParamE[k] = 1.0f;
        PolarToVector(SkillAnimVel[k], float(away), float(-r / double(SkillAnimParamE[k])));
        SkillAnimParamA[k] = -float(PI / 2.0);
        SkillAnimScale[k] = 4.0f;
        SkillAnimAlpha[k] = 0.0f;
        SkillAnimParamB[k] = float(5 * (k - first) + 1);
        SkillAnimParamC[k] = SkillAnimParamD[k] = SkillAnimParamF[k] = 0.0f;
    }
}

void CircleFlamesFrame(int32_t side, int first, int32_t g, const Battler& centre, uint8_t launch, double pi) {
    const double sign = AnimDirection(side);
    const double radius = 32.0 * double(DollSize(AnimTarget(side)));
    OncePerCallSound launchSound;
    for (int k = first; k < first + kCirclingFlames; ++k) {
        const int32_t start = int32_t(SkillAnimParamB[k]);
        if (g < start) continue;
        const double circling = double(start) + double(SkillAnimParamE[k]);
        if (double(g) < circling) {
            MoveSprite(k);
            SkillAnimPos[k].y = float(double(SkillAnimPos[k].y) + 8.0 * std::sin(double(SkillAnimParamA[k])));
            SkillAnimAlpha[k] = 255.0f;
            if (launch != 0) launchSound.Play(launch);
            continue;
        }
        float& w = SkillAnimParamA[k];
        if (double(g) == circling) w = float(PI / 2.0);
        const Vec2 c = DollCentre(centre);
        SkillAnimPos[k] = Vec2{float(double(c.x) + radius * std::cos(double(w))),
                               float(double(c.y) + radius * std::sin(double(w)))};
        w = float(double(w) - sign * PI / 20.0);
        if (double(w) > pi) w = float(double(w) - 2.0 * pi);
        else if (double(w) < -pi) w = float(double(w) + 2.0 * pi);
    }
    for (int k = first; k < first + kCirclingFlames; ++k) {
        if (HitsTarget(side, k) && SkillAnimParamC[k] == 0.0f) SkillAnimParamC[k] = 1.0f;
        if (SkillAnimAlpha[k] > 0.0f) CycleCells(SkillAnimParamD[k], SkillAnimParamF[k], 0, 3);
    }
}

// --- Skills 663-674 -------------------------------------------------------------------

void AimInFrames(int slot, Vec2 goal, float& distance, float& direction, double frames) {
    const double dx = double(goal.x) - double(SkillAnimPos[slot].x);
    const double dy = double(goal.y) - double(SkillAnimPos[slot].y);
    distance = float(std::sqrt(dy * dy + dx * dx));
    direction = float(std::atan2(dy, dx));
    PolarToVector(SkillAnimVel[slot], direction, float(double(distance) / frames));
}

bool BeamFrame(int32_t side, int end, int tip, int32_t e, const BeamCourse& course) {
    PulseFactor(SkillAnimParamB[end], SkillAnimParamC[end]);
    float& size = SkillAnimScale[end];
    if (e < course.start) {
        if (course.chargeSound && e == 1) PlaySoundEffect(74);
        size += double(course.swell);
        if (double(size) > course.cap) size = float(course.cap);
    } else if (e < course.start + course.length) {
        if (e == course.start) PlaySoundEffect(73);
        SkillAnimAlpha[tip] = 255.0f;
        MoveSprite(tip);
        if (HitsTarget(side, tip) && SkillAnimParamB[tip] == 0.0f) {
            SkillAnimParamB[tip] = 1.0f;
            SetDollPose(AnimTarget(side), PoseHit);
        }
    } else {
        size -= course.shrink;
        if (size < 0.0f) {
            size = 0.0f;
            return true;
        }
    }
    return false;
}

// --- Shared: the vanishing actor, striking beams, dash streaks and moving columns ---

int VanishingActorStep(int32_t side, void (*setUp)(int32_t), void (*attack)(int32_t)) {
    Battler& actor = AnimActor(side);
    switch (SkillAnimPhase) {
    case 0:
        setUp(side);
        return 1;
    case 1:
        actor.spriteAlpha = float(double(actor.spriteAlpha) - 8.5);
        if (actor.spriteAlpha < 0.0f) {
            actor.spriteAlpha = 0.0f;
            AdvanceAnimPhase();
        }
        return 1;
    case 2:
        attack(side);
        return 1;
    case 3:
        actor.spriteAlpha = float(double(actor.spriteAlpha) + 8.5);
        if (actor.spriteAlpha > 255.0f) {
            actor.spriteAlpha = 255.0f;
            SetDollPose(actor, PoseNormal);
            SkillAnimPhase = 4;
        }
        return 1;
    default:
        return 0;
    }
}

void StrikingBeamsPhase(int32_t side, int count, double step) {
    const int32_t f = SkillAnimFrame;
    if (f >= 60) {
        AdvanceAnimPhase();
        return;
    }
    if (ConvergingBeamsFrame(0, count, f, step)) {
        SetDollPose(AnimTarget(side), PoseHit);
        PlaySoundEffect(82);
    }
    SkillAnimFrame = f + 1;
}

void SetUpStraightBeams(int32_t side, int count, double spacing, float fromY, float toY, float upright) {
    const double sign = AnimDirection(side);
    const double tx = DollCentre(AnimTarget(side)).x;
    for (int i = 0; i < count; ++i) {
        const float x = float(tx - sign * 96.0 + sign * spacing * i);
        SkillAnimPos[i] = Vec2{x, fromY};
        SkillAnimGoal[i] = Vec2{x, toY};
        SkillAnimParamB[i] = 1.0f;
        SkillAnimParamC[i] = 0.0f;
        SkillAnimParamD[i] = float(10 * i + 1);
        SkillAnimAngle[i] = upright;
        SkillAnimScale[i] = 0.0f;
        SkillAnimAlpha[i] = 255.0f;
    }
}

void SetUpDashStreaks(int32_t side, int count, float x, float y) {
    const float speed = float(32.0 * AnimDirection(side));
    for (int i = 0; i < count; ++i) {
        SkillAnimPos[i] = Vec2{x, float(double(y) - 32.0 + 32.0 * i)};
        SkillAnimVel[i] = Vec2{speed, 0.0f};
        SkillAnimParamB[i] = float(10 * i + 1);
        SkillAnimParamC[i] = 0.0f;
        SkillAnimAngle[i] = 0.0f;
        SkillAnimScale[i] = 0.0f;
        SkillAnimAlpha[i] = 255.0f;
    }
}

void DashStreaksFrame(int32_t side, int count, int32_t f) {
    for (int i = 0; i < count; ++i) {
        if (f < int32_t(SkillAnimParamB[i])) continue;
        if (SkillAnimParamC[i] == 0.0f) {
            PlaySoundEffect(82);
            SkillAnimParamC[i] = 1.0f;
            SkillAnimAlpha[i] = 255.0f;
        }
        MoveSprite(i);
        float& length = SkillAnimScale[i];
        length = float(double(length) + 0.2);
        if (length > 2.0f) length = 2.0f;
        if (HitsTarget(side, i) && SkillAnimParamC[i] == 1.0f) {
            PlaySoundEffect(68);
            SetDollPose(AnimTarget(side), PoseHit);
            SkillAnimParamC[i] = 2.0f;
        }
    }
}

int CloseAuraClearing(int32_t side, int count) {
    if (!CloseAuraFrame(side, 3.0)) return 0;
    for (int i = 0; i < count; ++i) SkillAnimAlpha[i] = 0.0f;
    SkillAnimPhase = kAuraClosedPhase;
    return 1;
}

void SetUpSwellingBubbles(const Battler& target, int count, float fadeTicks) {
    const Vec2 c = DollCentre(target);
    const double size = DollSize(target);
    for (int i = 0; i < count; ++i) {
        const double dx = double(GetRandom(32) - 16) * size;
        const double dy = double(GetRandom(32) - 16) * size;
        SkillAnimPos[i] = Vec2{float(double(c.x) + dx), float(double(c.y) + dy)};
        SkillAnimAlpha[i] = SkillAnimScale[i] = 0.0f;
        SkillAnimParamB[i] = float(5 * i);
        SkillAnimParamC[i] = fadeTicks;
        SkillAnimParamD[i] = 0.0f;
    }
}

void SwellBubbles(Battler& target, int count, float clock, double burstFade, OncePerCallSound& start,
                  OncePerCallSound* burst) {
    for (int i = 0; i < count; ++i) {
        if (!(SkillAnimParamB[i] <= clock)) continue;
        const double fade = SkillAnimParamC[i];
        SkillAnimScale[i] = float(double(SkillAnimScale[i]) + 1.0 / fade);
        if (SkillAnimParamB[i] == clock) start.Play(110);
        if (SkillAnimScale[i] <= 1.0f) RaiseLevel(SkillAnimAlpha[i], 255.0 / fade);
        if (SkillAnimScale[i] > 8.0f) {
            LowerLevel(SkillAnimAlpha[i], burstFade);
            if (SkillAnimParamD[i] == 0.0f) {
                SkillAnimParamD[i] = 1.0f;
                if (burst != nullptr) burst->Play(68);
                SetDollPose(target, PoseHit);
            }
        }
    }
}

void MoveColumnTiles(int first, int count) {
    for (int k = first; k < first + count; ++k)
        SkillAnimPos[k].y = float(double(SkillAnimPos[k].y) + double(SkillAnimVel[first].y));
}
// --- Shared: shots at the target, whole steps and the actor's front ---

void MoveOrLaunchShot(int slot, bool moving, OncePerCallSound& launch, uint8_t sound) {
    if (moving) MoveSprite(slot);
    else if (SkillAnimParamD[slot] == 0.0f) {
        SkillAnimParamD[slot] = 1.0f;
        SkillAnimAlpha[slot] = 255.0f;
        launch.Play(sound);
    }
}

int ActingPoseStep(int32_t side, void (*setUp)(int32_t), void (*body)(int32_t)) {
    switch (SkillAnimPhase) {
    case 0: setUp(side); return 1;
    case 1:
        SetDollPose(AnimActor(side), PoseActing);
        SkillAnimFrame = 0;
        SkillAnimPhase = 2;
        return 1;
    case 2: body(side); return 1;
    case 3:
        SetDollPose(AnimActor(side), PoseNormal);
        SkillAnimPhase = 4;
        return 1;
    case 4: return 0;
    default: return 1;
    }
}

void OpenAuraFrame(double size) {
    SkillAnimScale[kAuraSlot] += 3.0 * size;
    TurnChargeAura();
    if (32.0 * size <= double(SkillAnimScale[kAuraSlot])) {
        SkillAnimScale[kAuraSlot] = float(32.0 * size);
        SkillAnimFrame = 0;
        SkillAnimPhase = 2;
    }
}

// --- Shared: three-phase steps and charged shots -------------------------------------

void FlickerFlameSlot(int slot) { CycleCells(SkillAnimParamD[slot], SkillAnimParamF[slot], 0, 3); }

void SetUpShotColumn(int count, Vec2 from, double direction, float speed, float size) {
    for (int i = 0; i < count; ++i) {
        PolarToVector(SkillAnimVel[i], float(direction), speed);
        SkillAnimPos[i] = Vec2{from.x, float(double(from.y) - 16.0 * double(size) + 16.0 * double(size) * double(i))};
        SkillAnimScale[i] = 2.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamB[i] = 1.0f;
        SkillAnimParamC[i] = 0.0f;
    }
}

bool RunImpactCells(int slot, int cells) {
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

// --- Shared: the bouncing course ------------------------------------------------------

void SetUpBounceCourse(int32_t side, int count) {
    const Vec2 p = UprightAuraPlace(side), t = DollCentre(AnimTarget(side));
    for (int i = 0; i < count; ++i) {
        SkillAnimPos[i] = p;
        SkillAnimVel[i] = Vec2{float((double(t.x) - double(p.x)) * 0.5 / 28.0),
                               float((kGroundLine - double(p.y)) / 28.0 - 14.0)};
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamB[i] = float(8 * i + 1);
        SkillAnimParamC[i] = 0.0f;
    }
    StartChargeAura(p);
    // The charge counts its 16 frames from 0: a count left by an earlier
    // animation would never meet the 16th.
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

namespace {

// Sprite i's move on frame f; answers whether the point four moves behind it
// is still on the screen.
bool BounceSprite(int32_t side, int i, int32_t f, const BounceCourse& course, OncePerCallSound& tone,
                  OncePerCallSound& strike) {
    Battler& actor = AnimActor(side);
    Battler& target = AnimTarget(side);
    Vec2& pos = SkillAnimPos[i];
    Vec2& vel = SkillAnimVel[i];
    if (double(f) >= double(SkillAnimParamB[i])) {
        if (f == int32_t(SkillAnimParamB[i])) {
            SkillAnimAlpha[i] = 255.0f;
            tone.Play(uint8_t(course.launch + course.launchStep * i));
        }
        MoveSprite(i);
        vel.y += 1.0;
        SkillAnimAngle[i] = course.tilt(pos.x);
    }
    if (double(pos.y) > kGroundLine) {
        // A fresh upward speed at every touch; re-aimed at the target until
        // its first contact.
        const Vec2 t = DollCentre(target);
        pos.y = float(kGroundLine);
        if (SkillAnimParamC[i] == 0.0f) vel.x = float((double(t.x) - double(pos.x)) / 28.0);
        vel.y = float((double(t.y) - kGroundLine) / 28.0 - 14.0);
    }
    float& contacts = SkillAnimParamC[i];
    const auto reverse = [&vel] { vel = Vec2{-vel.x, -vel.y}; };
    if (HitsTarget(side, i) && contacts == 0.0f) {
        contacts = 1.0f;
        reverse();
        strike.Play(68);
        SetDollPose(target, PoseHit);
    }
    if (HitTestDollImage(actor, pos.x, pos.y, 0.0) && contacts == 1.0f) {
        contacts = 2.0f;
        reverse();
        tone.Play(uint8_t(course.rebound + course.reboundStep * i));
        SetDollPose(target, PoseHit);
    }
    if (HitsTarget(side, i) && contacts == 2.0f) {
        contacts = 3.0f;
        strike.Play(68);
        SetDollPose(target, PoseHit);
    }
    const double x = double(pos.x) - 4.0 * double(vel.x);
    const double y = double(pos.y) - 4.0 * double(vel.y);
    if (course.floatTrail) return RectContainsPoint(IntRect{0, 0, 960, 720}, Vec2{float(x), float(y)}) != 0;
    return x >= 0.0 && x < 960.0 && y >= 0.0 && y < 720.0;
}

}  // namespace

void BounceCourseFrame(int32_t side, int count, const BounceCourse& course) {
    const int32_t f = ++SkillAnimFrame;
    if (f >= 280) {
        SkillAnimPhase = 3;
        CloseAuraClearing(side, count);
        return;
    }
    TurnChargeAura();
    OncePerCallSound tone, strike;
    bool onScreen = false;
    for (int i = 0; i < count; ++i) onScreen = BounceSprite(side, i, f, course, tone, strike) || onScreen;
    if (!onScreen) EndPhaseEarly(1024);
}

// --- Shared: swinging notes and lifting levels ---

void SwingByPhase(float& angle, float& phase, float speed) {
    angle = float(std::sin(double(phase) / 64.0) * PI / 8.0);
    phase += speed;
}

void SetUpSwingingTrio(Vec2 centre, double direction) {
    for (int i = 0; i < 3; ++i) {
        SkillAnimPos[i] = Vec2{float(double(centre.x) + direction * (96.0 * i - 96.0)),
                               float(double(centre.y) - (i == 1 ? 112.0 : 96.0))};
        SkillAnimAngle[i] = 0.0f;
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamB[i] = 0.0f;
        SkillAnimParamC[i] = i == 1 ? -8.0f : 8.0f;
    }
}

void SwingTrioIn() {
    for (int i = 0; i < 3; ++i) {
        SwingNote(i);
        if (SkillAnimAlpha[i] < 255.0f) RaiseLevel(SkillAnimAlpha[i], 8.5);
    }
}

void FallSwinging(int slot) {
    SkillAnimPos[slot].y += 4.0;
    SkillAnimAngle[slot] = float(std::cos(double(SkillAnimPos[slot].y) / 64.0) * PI / 8.0);
}

void LiftLevelToEnd(int32_t side, float& level, double step, bool restEveryCall) {
    level -= step;
    if (restEveryCall) SetDollPose(AnimActor(side), PoseNormal);
    if (level > 0.0f) return;
    level = 0.0f;
    SkillAnimPhase = 4;
    if (!restEveryCall) SetDollPose(AnimActor(side), PoseNormal);
}
