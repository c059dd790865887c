/*
 * Moves and draws two effects whose state lives in the shared SkillAnim arrays: pillars of light
 * in slots 0-3 and a burst of light in slot 0. A step function runs one frame per call, picks its
 * work by SkillAnimPhase and returns 0 once the phase is past 3; the draw functions read those
 * arrays without changing them. The pillar step sends two waves through the same four slots, so
 * the second wave's path waits in slots 10-13 until the first has gone. The burst is split into
 * run, close and draw routines that other steps can combine, provided its counter starts at 0.
 */
#include "skill_anims/anims_037_041.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "skill_anims/anim_layers.h"
#include "skill_anims/anim_work.h"
#include "skill_anims/effect_sheets.h"

namespace {

// --- Pillars -------------------------------------------------------------------------------
// Slots 0-3: the four elements (position, goal, angle, scale, level; thickness
// ParamA, state ParamB, start frame ParamC, laser cell ParamD, front flag
// ParamE). Slots 10-13: the second wave's stored start and goal.
constexpr int kWave = 10;
enum PillarState { Growing = 0, Shrinking = 1, Done = 2 };

// What sets the two pillar skills apart. `cells` holds one laser cell per slot, and `beamCalls`
// has to outlast a full grow and shrink of some twenty calls, or the beams would be cut off.
struct PillarSkill {
    int cells[4];
    bool slanted;  // beams toward the target's centre (38) or straight down (37)
    int beamCalls;
};
constexpr PillarSkill kSkill037{{6, 9, 8, 4}, false, 90};
constexpr PillarSkill kSkill038{{3, 5, 2, 1}, true, 60};

// One frame of an element's cycle; 1 in the frame it turns to shrinking.
int PillarCycle(int i) {
    // The scale gains 0.2 a call from 0 until it passes 2, then loses 0.2 a call until it drops
    // below 0, some ten calls each way. A pillar that is Done is left alone, so callers may keep
    // calling.
    if (SkillAnimParamB[i] == Growing) {
        SkillAnimScale[i] += 0.2;
        if (SkillAnimScale[i] > 2.0f) {
            SkillAnimScale[i] = 2.0f;
            SkillAnimParamB[i] = Shrinking;
            return 1;
        }
    } else if (SkillAnimParamB[i] == Shrinking) {
        // Goes with the pivot change in DrawPillar: a growing pillar is anchored at its start and
        // reaches out, a shrinking one is anchored at its goal and draws in toward it.
        SkillAnimPos[i] = SkillAnimGoal[i];
        SkillAnimScale[i] -= 0.2;
        if (SkillAnimScale[i] < 0.0f) {
            SkillAnimScale[i] = 0.0f;
            SkillAnimParamB[i] = Done;
        }
    }
    return 0;
}

int PillarStep(int32_t side, const PillarSkill& skill) {
    Battler& actor = AnimActor(side);
    const double s = DollSize(actor);
    switch (SkillAnimPhase) {
    case 0: {
        const Vec2 c = DollCentre(actor);
        const double offsets[4][2] = {{-16, -16}, {-24, 16}, {16, -16}, {24, 16}};
        // With a centre x of 320 and s = 1, slot 0 stands at x 304, 16 above the ground line, and
        // slot 1 at x 296, 16 below it. Slots 0 and 2 are thus the rear pair.
        for (int i = 0; i < 4; ++i) {
            SkillAnimPos[i] = Vec2{float(double(c.x) + offsets[i][0] * s), float(kGroundLine + offsets[i][1] * s)};
            SkillAnimGoal[i] = Vec2{SkillAnimPos[i].x, float(double(SkillAnimPos[i].y) - 490.0)};
            SkillAnimAngle[i] = float(PI / 2.0);
            SkillAnimParamA[i] = 4.0f;
            SkillAnimParamB[i] = Growing;
            // The wait before growth: phase 1 tests ParamC < f, so the pillars first grow in frame
            // 17 and are done around frame 40, before frame 60 reuses their slots.
            SkillAnimParamC[i] = 16.0f;
            SkillAnimParamD[i] = float(skill.cells[i]);
            SkillAnimParamE[i] = 0.0f;
            SkillAnimScale[i] = 0.0f;
            SkillAnimAlpha[i] = 255.0f;
        }
        const Battler& target = AnimTarget(side);
        const double t = DollSize(target);
        const Vec2 ct = DollCentre(target);
        // The target is measured here, once, and the beams later use this stored path. For t = 1
        // the starts lie at -16, -8, 0 and +8 from its centre; slanted beams share the centre as
        // their goal.
        for (int k = 0; k < 4; ++k) {
            const float x = float(double(ct.x) - 16.0 * t + 8.0 * k * t);
            SkillAnimPos[kWave + k] = Vec2{x, skill.slanted ? -100.0f : 0.0f};
            SkillAnimGoal[kWave + k] = Vec2{skill.slanted ? ct.x : x, float(kGroundLine)};
        }
        StartChargeAura(GroundAuraPlace(c.x));
        SkillAnimFrame = 0;
        NextAnimPhase();
        return 1;
    }
    case 1: {
        const int f = ++SkillAnimFrame;
        if (f == 1) {
            SetDollPose(actor, PoseActing);
            PlaySoundEffect(82);
        }
        TurnChargeAura();
        GrowChargeAura(float(s), 4.0, 48.0);
        for (int i = 0; i < 4; ++i)
            if (SkillAnimParamC[i] < f) PillarCycle(i);
        if (f == 60) {
            for (int i = 0; i < 4; ++i) {
                SkillAnimPos[i] = SkillAnimPos[kWave + i];
                SkillAnimGoal[i] = SkillAnimGoal[kWave + i];
                const double dx = double(SkillAnimPos[i].x) - double(SkillAnimGoal[i].x);
                const double dy = double(SkillAnimPos[i].y) - double(SkillAnimGoal[i].y);
                // The angle points from the goal back to the start. A slanted beam starting right
                // above its goal has dx = 0 and dy < 0, which gives -PI / 2, the fixed angle of
                // the straight beams.
                SkillAnimAngle[i] = float(skill.slanted ? std::atan2(dy, dx) : -PI / 2.0);
                SkillAnimParamA[i] = 4.0f;
                SkillAnimParamB[i] = Growing;
                SkillAnimParamC[i] = 0.0f;
                SkillAnimParamE[i] = 1.0f;
                SkillAnimScale[i] = 0.0f;
                SkillAnimAlpha[i] = 255.0f;
            }
            NextAnimPhase();
        }
        return 1;
    }
    case 2: {
        const int c = SkillAnimFrame;
        if (c >= skill.beamCalls) {
            NextAnimPhase();
            return 1;
        }
        OncePerCallSound beam, hit;
        TurnChargeAura();
        if (c == 0) beam.Play(82);
        // ParamC is 0 in this wave, so all four beams start in call 0 and turn in the same call.
        // That turn is the moment of impact; the first wave ignores the same return value.
        for (int i = 0; i < 4; ++i)
            if (SkillAnimParamC[i] <= c && PillarCycle(i)) {
                SetDollPose(AnimTarget(side), PoseHit);
                hit.Play(68);
            }
        ++SkillAnimFrame;
        return 1;
    }
    case 3:
        if (++SkillAnimFrame == 1) SetDollPose(actor, PoseNormal);
        TurnChargeAura();
        if (ShrinkChargeAura(float(s), 4.0)) EndAnimSteps();
        return 1;
    default:
        return 0;
    }
}

void DrawPillar(int i) {
    const int level = LevelOf(SkillAnimAlpha[i]);
    if (level <= 0) return;
    SetBlendMode(kBlendAdd, level);
    const bool shrinking = SkillAnimParamB[i] == Shrinking;
    const double scale = SkillAnimScale[i];
    // The pivot's x switches from 122 to 0 when the pillar shrinks. The level stays at 255
    // throughout, so a pillar vanishes by its scale reaching 0.
    DrawImageRotated3F(SkillAnimPos[i].x, SkillAnimPos[i].y, shrinking ? 0.0f : 122.0f, 5.0f, 2.5 * scale,
                       double(SkillAnimParamA[i]) * scale, double(SkillAnimAngle[i]),
                       SkillEffectSheets.laser[int(SkillAnimParamD[i])], 1, 0);
}

}  // namespace

int SkillAnimStep037(int32_t side) { return PillarStep(side, kSkill037); }
int SkillAnimStep038(int32_t side) { return PillarStep(side, kSkill038); }

void DrawPillarsBack(int aura) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Ground, kBlendAdd, aura);
    for (int i : {0, 2})
        if (SkillAnimParamE[i] == 0.0f) DrawPillar(i);
    EndAnimDraw();
}

void SkillAnimDrawFront037(int32_t) {
    BeginAnimDraw();
    // Takes the pillars that DrawPillarsBack leaves out: 1 and 3 in the first wave, all four once
    // ParamE marks the second.
    for (int i = 0; i < 4; ++i)
        if (i % 2 == 1 || SkillAnimParamE[i] != 0.0f) DrawPillar(i);
    EndAnimDraw();
}

// --- The burst at the feet -------------------------------------------------------------------
int RunFootBurst() {
    float& counter = SkillAnimParamB[0];
    float& level = SkillAnimAlpha[0];
    // Lasts 47 calls: 12 at full level, 11 in which 255 falls below 0 and the counter becomes 13,
    // then 24 dark calls that bring it to 37.
    if (counter < 12.0f) {
        if (counter == 0.0f) PlaySoundEffect(88);
        level = 255.0f;
        counter += 1.0;
        return 0;
    }
    level -= 24.0;
    if (level >= 0.0f) return 0;
    level = 0.0f;
    counter += 1.0;
    return counter > 36.0f ? 1 : 0;
}

int CloseFootBurst(int32_t side) {
    if (++SkillAnimFrame == 1) SetDollPose(AnimActor(side), PoseNormal);
    TurnChargeAura();
    if (!ShrinkChargeAura(DollSize(AnimActor(side)), 3.0)) return 0;
    // Clearing the counter matters: left at 37, the next RunFootBurst would skip the bright part.
    SkillAnimParamB[0] = 0.0f;
    SkillAnimAlpha[0] = 0.0f;
    return 1;
}

int SkillAnimStep041(int32_t side) {
    Battler& actor = AnimActor(side);
    const double s = DollSize(actor);
    switch (SkillAnimPhase) {
    case 0: {
        const Vec2 c = DollCentre(actor);
        SkillAnimPos[0] = Vec2{c.x, float(kGroundLine - 8.0 * s)};
        SkillAnimScale[0] = float(s);
        SkillAnimAngle[0] = 0.0f;
        SkillAnimAlpha[0] = 0.0f;
        SkillAnimParamB[0] = 0.0f;
        StartChargeAura(GroundAuraPlace(c.x));
        SkillAnimFrame = 0;
        // Falls into phase 1 so that the set-up call already counts as frame 1.
        SkillAnimPhase = 1;
        [[fallthrough]];
    }
    case 1:
        if (++SkillAnimFrame == 1) SetDollPose(actor, PoseActing);
        GrowChargeAura(float(s), 3.0, 36.0);
        TurnChargeAura();
        if (SkillAnimFrame == 16) NextAnimPhase();
        return 1;
    case 2:
        TurnChargeAura();
        if (RunFootBurst()) NextAnimPhase();
        return 1;
    case 3:
        if (CloseFootBurst(side)) EndAnimSteps();
        return 1;
    default:
        return 0;
    }
}

void DrawFootBurst(int firstCell) {
    BeginAnimDraw();
    const float counter = SkillAnimParamB[0];
    const int level = LevelOf(SkillAnimAlpha[0]);
    int cell = -1;
    // Counters 0-3, 4-7 and 8-11 pick the three cells in turn; the third stays for the fade.
    if (counter < 12.0f) cell = firstCell + int(counter / 4.0f);
    else if (level > 0) cell = firstCell + 2;
    if (cell >= 0) {
        SetBlendMode(kBlendAdd, level);
        DrawImageRotatedF(SkillAnimPos[0].x, SkillAnimPos[0].y, double(SkillAnimScale[0]), 0.0,
                          SkillEffectSheets.bale[cell], 1, 0);
    }
    EndAnimDraw();
}

void DrawGroundAuraBack(int image, int slot) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Ground, kBlendAdd, image, slot);
    EndAnimDraw();
}

void SkillAnimDrawBack041(int32_t) { DrawGroundAuraBack(SkillEffectSheets.mgc5[3]); }
