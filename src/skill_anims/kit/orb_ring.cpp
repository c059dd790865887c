/*
 * Runs and draws the orb ring burst from state kept in the shared SkillAnim arrays, where slots
 * 0-4 hold the orbs, 5-44 their streaks and 100 the glow. OrbRingStep advances the course by one
 * frame per call, and the routine of the current phase moves SkillAnimPhase on by itself. Timers
 * kept per orb pace the middle phase; the OrbRingMember sets their speed and which dolls react, so
 * the same member has to be passed throughout. The draw functions read the slots and leave them
 * unchanged.
 */
#include "skill_anims/kit/orb_ring.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/work_area.h"

int32_t TennchimukyokuImage;

namespace {

constexpr int kOrbs = 5;
constexpr int kStreaks = 8;  // of orb k in slots 5 + 8k .. 12 + 8k
constexpr int kGlow = 100;
constexpr int32_t kOrbFrames = 280;
constexpr double kAuraSize = 128.0;
constexpr double kAuraStep = 12.0;
constexpr uint8_t kOpenSound = 93;
constexpr uint8_t kBurstSound = 82;
const Vec2 kMiddle{480.0f, 360.0f};

int StreakSlot(int orb, int i) { return 5 + kStreaks * orb + i; }

// The tinted dolls follow the target's level: each new level is worked out on
// the target's and given to both.
void SetTint(int32_t side, const OrbRingMember& m, float level, bool black) {
    for (Battler* doll : {&AnimTarget(side), m.tintsActor ? &AnimActor(side) : nullptr}) {
        if (!doll) continue;
        if (black) doll->tintColour = int32_t(MakeColor(0, 0, 0));
        doll->tintLevel = level;
    }
}

void SetUp(int32_t side, const OrbRingMember& m) {
    const Battler& target = AnimTarget(side);
    const Vec2 t = DollCentre(target);
    const double r = 32.0 * double(DollSize(target));
    for (int k = 0; k < kOrbs; ++k) {
        SkillAnimScale[k] = 4.0f;
        SkillAnimAlpha[k] = 0.0f;
        // Orb 0 straight above the centre, the others 72 degrees on, clockwise.
        const double a = double(360 * k) * PI / 900.0 - PI / 2.0;
        SkillAnimPos[k] = Vec2{float(double(t.x) + r * std::cos(a)), float(double(t.y) + r * std::sin(a))};
        // ParamB is the frame after which orb k's timer runs (33, 37, 41, 45, 49) and ParamC is
        // that timer, so the orbs go through the same stages four frames apart.
        SkillAnimParamB[k] = float(4.0 * k + 33.0);
        SkillAnimParamC[k] = 0.0f;
        for (int i = 0; i < kStreaks; ++i) {
            const int j = StreakSlot(k, i);
            SkillAnimAlpha[j] = 0.0f;
            SkillAnimScale[j] = 0.0f;
            SkillAnimPos[j] = SkillAnimPos[k];
            // This comes to i x 45 degrees. It serves as flight direction and as drawing angle, so
            // a streak points the way it flies, at 8 pixels a frame.
            const float p = float(double(360 * i) * PI / 1440.0);
            SkillAnimAngle[j] = p;
            SkillAnimVel[j] = Vec2{float(8.0 * std::cos(double(p))), float(8.0 * std::sin(double(p)))};
        }
    }
    SkillAnimPos[kGlow] = kMiddle;
    SkillAnimScale[kGlow] = 0.0f;
    SkillAnimAlpha[kGlow] = 255.0f;
    SetTint(side, m, 0.0f, true);
    StartChargeAura(kMiddle);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void OpenAura(int32_t side) {
    // The counter rises on each call, so the pose is taken in the first one, and the sixteenth
    // finds 16 below and moves on to phase 2.
    if (SkillAnimFrame++ == 0) SetDollPose(AnimActor(side), PoseActing);
    SkillAnimScale[kAuraSlot] += kAuraStep;
    TurnChargeAura();
    if (SkillAnimScale[kAuraSlot] > float(kAuraSize)) SkillAnimScale[kAuraSlot] = float(kAuraSize);
    if (SkillAnimFrame == 16) {
        SkillAnimPhase = 2;
        SkillAnimFrame = 0;
    }
}

// One bursting frame of orb k; answers whether it keeps the call busy.
bool Burst(int32_t side, const OrbRingMember& m, int k, bool& hit) {
    // The level is exactly 255 only before the first lowering below, so an orb triggers this at
    // most once. An orb with too few charging frames does not trigger it: a timerStep of 5 gives
    // 12 of them, which ends at 192. `hit` is shared by the orbs of one call, so two bursting
    // together sound once.
    if (m.hits && SkillAnimAlpha[k] == 255.0f && !hit) {
        SetDollPose(AnimTarget(side), PoseHit);
        PlaySoundEffect(kBurstSound);
        hit = true;
    }
    // Lowered before the loop tests it: in the call where the orb reaches 0 its streaks already
    // start to fade and the orb stops counting as busy.
    LowerLevel(SkillAnimAlpha[k], m.burstStep);
    bool busy = false;
    for (int i = 0; i < kStreaks; ++i) {
        const int j = StreakSlot(k, i);
        MoveSprite(j);
        SkillAnimScale[j] += 0.2;
        if (SkillAnimScale[j] > 2.0f) SkillAnimScale[j] = 2.0f;
        if (SkillAnimAlpha[k] > 0.0f) {
            SkillAnimAlpha[j] = 255.0f;
            busy = true;
        } else {
            LowerLevel(SkillAnimAlpha[j], 8.0);
        }
    }
    return busy;
}

void CloseAura(const OrbRingMember& m) {
    ++SkillAnimFrame;
    SkillAnimParamC[kAuraSlot] += m.auraTurn;
    float& size = SkillAnimScale[kAuraSlot];
    LowerLevel(size, kAuraStep);
    // The exact comparison relies on LowerLevel stopping at 0. From 128, steps of 12 take 11
    // calls.
    if (size == 0.0f) SkillAnimPhase = kDonePhase;
}

void Orbs(int32_t side, const OrbRingMember& m) {
    const int32_t f = ++SkillAnimFrame;
    if (f >= kOrbFrames) {
        // The first call of the closing: the dolls' tint and the actor's pose
        // back to normal.
        SetTint(side, m, 0.0f, true);
        SetDollPose(AnimActor(side), PoseNormal);
        // Set before CloseAura, which may already move on to kDonePhase if the aura's size is 0;
        // the other order would overwrite that.
        SkillAnimPhase = 3;
        CloseAura(m);
        return;
    }
    SkillAnimParamC[kAuraSlot] += m.auraTurn;
    if (f == 1) PlaySoundEffect(kOpenSound);
    bool busy = false, hit = false;
    for (int k = 0; k < kOrbs; ++k) {
        // With a timerStep of 1, orb 0's timer reads 1 in frame 34, charging starts at 5 in frame
        // 38, and the burst starts at 64 in frame 97.
        if (double(f) > double(SkillAnimParamB[k])) SkillAnimParamC[k] += m.timerStep;
        const float t = SkillAnimParamC[k];
        if (t < 5.0f) {
            busy = true;  // waiting
        } else if (t < 64.0f) {
            RaiseLevel(SkillAnimAlpha[k], 16.0);  // charging
            busy = true;
        } else if (Burst(side, m, k, hit)) {
            busy = true;
        }
    }
    const Battler& target = AnimTarget(side);
    if (!busy) {
        // Every orb is spent: the glow and the tint fade, and phase 2 ends once
        // the glow is out.
        if (m.auraGoesEarly) SkillAnimScale[kAuraSlot] = 0.0f;
        SkillAnimAlpha[kGlow] -= 4.0;
        float tint = target.tintLevel;
        LowerLevel(tint, 4.0);
        SetTint(side, m, tint, false);
        if (SkillAnimAlpha[kGlow] < 0.0f) {
            SkillAnimAlpha[kGlow] = 0.0f;
            // Makes the next call pass the kOrbFrames test and start the closing. The glow takes
            // 64 frames to drop below 0 from 255, while a streak fades in 32, so the streaks are
            // out by then.
            SkillAnimFrame = 1024;
        }
    } else {
        SkillAnimScale[kGlow] += 1.0;
        float tint = target.tintLevel;
        RaiseLevel(tint, 8.0);
        SetTint(side, m, tint, false);
    }
}

}  // namespace

int OrbRingStep(int32_t side, const OrbRingMember& member) {
    switch (SkillAnimPhase) {
    case 0:
        SetUp(side, member);
        [[fallthrough]];
    case 1:
        OpenAura(side);
        return 1;
    case 2:
        Orbs(side, member);
        return 1;
    case 3:
        CloseAura(member);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void DrawOrbRingBack(int auraImage, int auraMode) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Full, auraMode, auraImage);
    SetBlendMode(kBlendAdd, LevelOf(SkillAnimAlpha[kGlow]));
    DrawImageRotatedF(SkillAnimPos[kGlow].x, SkillAnimPos[kGlow].y, double(SkillAnimScale[kGlow]), 0.0,
                      SkillEffectSheets.beamEnd[10], 1, 0);
    EndAnimDraw();
}

void DrawOrbRingFront(int orbImage, int streakImage) {
    BeginAnimDraw();
    for (int k = 0; k < kOrbs; ++k) {
        if (SkillAnimAlpha[k] > 0.0f && SkillAnimScale[k] > 0.0f) {
            SetBlendMode(kBlendSubtract, LevelOf(SkillAnimAlpha[k]));
            // The orb's picture turns over every 8 timer units.
            const int flip = (int(SkillAnimParamC[k]) / 8) % 2;
            DrawImageRotatedF(SkillAnimPos[k].x, SkillAnimPos[k].y, double(SkillAnimScale[k]), 0.0,
                              orbImage, 1, flip);
        }
        // Each streak's left end, at mid-height, on its position.
        for (int i = 0; i < kStreaks; ++i) {
            const int j = StreakSlot(k, i);
            const int level = LevelOf(SkillAnimAlpha[j]);
            if (level <= 0) continue;
            SetBlendMode(kBlendSubtract, level);
            DrawImageRotated2F(SkillAnimPos[j].x, SkillAnimPos[j].y, 0.0f, 5.0f, double(SkillAnimScale[j]),
                               double(SkillAnimAngle[j]), streakImage, 1, 0);
        }
    }
    EndAnimDraw();
}
