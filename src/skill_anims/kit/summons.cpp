/*
 * Fades in two sprites and a screen tint, holds them while a sound plays, and fades them out
 * again. BeastSummonStep gives ThreePhaseStep a set-up and three phase functions, which share
 * SkillAnimFrame as counter and the levels in SkillAnimAlpha; DrawBeastSummon paints slots 0 and 1
 * from them.
 */
#include "skill_anims/kit/summons.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/work_area.h"

namespace {

void BeastOut(int32_t side) {
    Battler& actor = AnimActor(side);
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    for (int i = 0; i < 2; ++i) LowerLevel(SkillAnimAlpha[i], 15.9375);
    // From 64 in steps of 4 the tint needs 16 calls, just as the sprites do from 255, so the tint
    // can decide the end for both.
    if (LowerLevel(tint, 4.0)) {
        SetDollPose(actor, PoseNormal);
        FinishAnimSteps();
    }
}

void SetUpBeast(int32_t side) {
    Battler& actor = AnimActor(side);
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    SetDollPose(actor, PoseActing);
    SkillAnimPos[0] = Vec2{480.0f, 310.0f};
    SkillAnimPos[1] = Vec2{480.0f, 474.0f};
    for (int i = 0; i < 2; ++i) {
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
    }
    tint = 0.0f;
    EnterFirstPhase();
}

void BeastIn(int32_t side) {
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    // 16 calls of 15.9375 make exactly 255, which fits the 16 calls of this phase.
    for (int i = 0; i < 2; ++i) RaiseLevel(SkillAnimAlpha[i], 15.9375);
    tint += 4.0;
    if (tint > 64.0f) tint = 64.0f;
    if (++SkillAnimFrame >= 16) AdvanceAnimPhase();
}

void BeastRoars(int32_t side) {
    if (SkillAnimFrame == 0) PlaySoundEffect(143);
    if (++SkillAnimFrame >= 60) AdvanceAnimPhase();
}

}  // namespace

int BeastSummonStep(int32_t side) {
    return ThreePhaseStep(side, SetUpBeast, BeastIn, BeastRoars, BeastOut);
}

void DrawBeastSummon(const int32_t* sheet) {
    BeginAnimDraw();
    // At scale 4 the glow covers 512 x 128 around (480, 474). It is drawn first so that the beast
    // lies over it.
    const int glow = LevelOf(SkillAnimAlpha[1]);
    if (glow > 0) {
        const double x = SkillAnimPos[1].x, y = SkillAnimPos[1].y, s = SkillAnimScale[1];
        SetBlendMode(kBlendAdd, glow);
        DrawImageStretched(int(x - 64.0 * s), int(y - 16.0 * s), int(x + 64.0 * s), int(y + 16.0 * s), sheet[1], 1);
    }
    DrawSlotSprite(0, kBlendAdd, sheet[0], double(SkillAnimScale[0]), 0.0);
    EndAnimDraw();
}
