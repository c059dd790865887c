/*
 * Moves and draws the effects of a run of fire skills, with step functions that change the state
 * and draw functions that show it. The state lives in the shared slot arrays, which are not split
 * by side, so one animation at a time can hold them. SkillAnimPhase picks the stage and
 * SkillAnimFrame counts calls within it; a set-up stage has to fill the slots before later stages
 * read them. Skills 120, 124, 125 and 128 switch on the phase here, 121 and 126 hand four stage
 * functions to ThreePhaseStep, and 123 and 127 pass values to shared volleys.
 */
#include "skill_anims/anims_120_128.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/bubbles_flames.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/orbits.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/summons.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/volleys.h"
#include "skill_anims/own_images.h"

namespace {

// A ball's cells 0-2, four frames each.
void CycleBall(int i) { CycleCells(SkillAnimParamB[i], SkillAnimParamA[i], 0, 3); }

// --- The orbit of skills 120 and 128 ----------------------------------------------------
// Two elements: ParamA cell, ParamB cell timer, ParamF depth flag,
// SkillAnimAngle the orbit angle. `burning` balls cycle their cells; with
// `setUpFadesIn` the set-up's call is the first of the 16 fade-in frames.
void OrbitFadeFrame(double step, bool burning) {
    // The sign of step picks the direction. RaiseLevel and LowerLevel are both given a positive
    // amount, hence the -step. Sixteen calls of 15.9375 make 255, a full fade.
    for (int i = 0; i < 2; ++i) {
        if (step > 0.0) RaiseLevel(SkillAnimAlpha[i], step);
        else LowerLevel(SkillAnimAlpha[i], -step);
        // The cells stand still at level 0. As the level is raised before this test, the flame
        // already moves on the first fade-in call.
        if (burning && SkillAnimAlpha[i] > 0.0f) CycleBall(i);
    }
}

// Returns 1 in phases 0 to 3 and 0 for other phase values. The orbit turns in phase 2 alone;
// during both fades the elements keep their last place, since those calls touch levels and cells
// only.
int OrbitStep(int32_t side, bool burning, bool setUpFadesIn) {
    Battler& actor = AnimActor(side);
    switch (SkillAnimPhase) {
    case 0:
        for (int i = 0; i < 2; ++i) {
            // The two start half a turn apart: element 0 at angle 0, element 1 at -PI for a
            // direction of 1. The angle is set ahead of PlaceOnTargetOrbit, which is handed no
            // angle of its own.
            SkillAnimAngle[i] = float(-AnimDirection(side) * PI * i);
            PlaceOnTargetOrbit(i, side);
            SkillAnimScale[i] = 4.0f;
            SkillAnimAlpha[i] = 0.0f;
            SkillAnimParamA[i] = SkillAnimParamB[i] = SkillAnimParamF[i] = 0.0f;
        }
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        // Skill 120 falls through and uses up fade frame 0 in this same call. Skill 128 returns
        // here and starts its fade one call later, so its whole run is one call longer.
        if (!setUpFadesIn) return 1;
        [[fallthrough]];
    case 1:
        if (SkillAnimFrame < 16) {
            SetDollPose(actor, PoseActing);
            OrbitFadeFrame(15.9375, burning);
            ++SkillAnimFrame;
            return 1;
        }
        // Reached on the call after the sixteenth fade step, so the sound and the hit pose wait
        // until both elements are at 255.
        PlaySoundEffect(46);
        SetDollPose(AnimTarget(side), PoseHit);
        AdvanceAnimPhase();
        return 1;
    case 2:
        // The counter is raised before the test, so 89 calls turn the orbit and the 90th only
        // changes the phase.
        if (++SkillAnimFrame >= 90) {
            AdvanceAnimPhase();
            return 1;
        }
        for (int i = 0; i < 2; ++i) {
            TargetOrbitFrame(i, side);
            if (burning && SkillAnimAlpha[i] > 0.0f) CycleBall(i);
        }
        return 1;
    case 3:
        // Counts from 0 again and so leans on AdvanceAnimPhase to restart the counter. Left at 90,
        // it would skip the fade and the elements would vanish at once.
        if (SkillAnimFrame < 16) {
            OrbitFadeFrame(-15.9375, burning);
            ++SkillAnimFrame;
            return 1;
        }
        SetDollPose(actor, PoseNormal);
        SkillAnimAlpha[0] = SkillAnimAlpha[1] = 0.0f;
        FinishAnimSteps();
        return 1;
    default:
        return 0;
    }
}

void DrawOrbitSide(int depth, const int32_t* cells, bool cellPerSlot) {
    BeginAnimDraw();
    DrawOrbitLayer(2, depth, cells, cellPerSlot, true);
    EndAnimDraw();
}

}  // namespace

// ================================ Shared layers ===========================================

// ================================ Skill 120 ===============================================

int SkillAnimStep120(int32_t side) { return OrbitStep(side, true, true); }
void SkillAnimDrawBack120(int32_t) { DrawOrbitSide(1, SkillEffectSheets.hinotama, true); }
void SkillAnimDrawFront120(int32_t) { DrawOrbitSide(0, SkillEffectSheets.hinotama, true); }

// ================================ Skill 121 ===============================================
// Balls 0-7 (ParamA cell, ParamB cell timer, ParamC launch value), grass
// tufts 8-12.
namespace {
// First grass slot. It must stay at 8 or above, because the balls fill slots 0-7 of the same
// arrays.
constexpr int kTufts = 8;
}  // namespace

namespace {

// Counts 0 to 16 make 17 fading calls, one more than the 16 that 255 / 15.9375 needs. The pose
// goes back on the call after them.
void Close121(int32_t side) {
    Battler& actor = AnimActor(side);
    if (SkillAnimFrame <= 16) {
        BurnGrassRow(kTufts, -15.9375);
        ++SkillAnimFrame;
        return;
    }
    SetDollPose(actor, PoseNormal);
    FinishAnimSteps();
}

void SetUp121(int32_t side) {
    const double x = DollCentre(AnimTarget(side)).x;
    for (int k = 0; k < 8; ++k) {
        // Places lie 6 apart, starting 96 left of the target's centre: a draw of 16 puts a ball
        // exactly on the centre. The speed is at least 4, upward.
        const double bx = x - 96.0 + 6.0 * double(GetRandom(32));
        const double speed = 4.0 + double(GetRandom(4));
        SkillAnimPos[k] = Vec2{float(bx), 458.0f};
        SkillAnimVel[k] = Vec2{0.0f, float(-speed)};
        SkillAnimScale[k] = 4.0f;
        SkillAnimAlpha[k] = 255.0f;
        SkillAnimParamA[k] = SkillAnimParamB[k] = 0.0f;
        // Launch values 1, 5, 9 up to 29. Body121 compares them with a strict less-than, so ball 0
        // starts on frame 2 and ball 7 on frame 30, and no two balls start in the same call.
        SkillAnimParamC[k] = float(4 * k + 1);
    }
    SetUpGrassRow(kTufts, side);
    EnterFirstPhase();
}

void Open121(int32_t side) {
    Battler& actor = AnimActor(side);
    SetDollPose(actor, PoseActing);
    AdvanceAnimPhase();
}

void Body121(int32_t side) {
    const int c = SkillAnimFrame;
    if (c >= 80) {
        AdvanceAnimPhase();
        return;
    }
    BurnGrassRow(kTufts, 15.9375);
    OncePerCallSound rise;
    for (int k = 0; k < 8; ++k) {
        if (!(double(SkillAnimParamC[k]) < double(c))) continue;
        MoveSprite(k);
        CycleBall(k);
        // The exact comparison works because the set-up stores 4.0f, which a float holds exactly,
        // and the shrinking comes after this test. With the order swapped, the sound and the hit
        // pose would be lost.
        if (SkillAnimScale[k] == 4.0f) {  // its first moving frame
            SetDollPose(AnimTarget(side), PoseHit);
            rise.Play(75);
        }
        // A ball lasts about 4.0 / 0.1 = 40 moving frames. Ball 7, moving from frame 30, is used
        // up near frame 70, inside the 80 frames of the phase. The level is cleared one call after
        // the scale runs out.
        if (SkillAnimScale[k] > 0.0f) SkillAnimScale[k] -= 0.1;
        else SkillAnimAlpha[k] = 0.0f;
    }
    SkillAnimFrame = c + 1;
}

}  // namespace

int SkillAnimStep121(int32_t side) {
    return ThreePhaseStep(side, SetUp121, Open121, Body121, Close121);
}

void SkillAnimDrawFront121(int32_t side) {
    BeginAnimDraw();
    // The balls come before the grass, so the tufts are drawn over them. The % 3 keeps the index
    // within the three cells that CycleBall uses.
    for (int k = 0; k < 8; ++k)
        DrawSlotSprite(k, kBlendAdd, SkillEffectSheets.hinotama[int(SkillAnimParamA[k]) % 3],
                       double(SkillAnimScale[k]), 0.0);
    DrawGrassRow(kTufts, side);
    EndAnimDraw();
}

// ================================ Skill 122 ===============================================
// The beast in slot 0, its ground glow in slot 1.

void SkillAnimDrawFront122(int32_t) { DrawBeastSummon(SuzakuImage); }

// ================================ Skill 123 ===============================================
// Shots 0-2: ParamA launch frame, ParamB cell.

int SkillAnimStep123(int32_t side) { return ThreeShotVolleyStep(side, 75); }
void SkillAnimDrawFront123(int32_t) { DrawThreeShotVolley(SkillEffectSheets.mgc6[1], SkillEffectSheets.hinotama); }

// ================================ Skill 124 ===============================================
// Eruptions 0-1: ParamA cell, ParamB cell timer, ParamC start frame, ParamD over.

int SkillAnimStep124(int32_t side) {
    Battler& actor = AnimActor(side);
    switch (SkillAnimPhase) {
    case 0: {
        const Battler& target = AnimTarget(side);
        const double x = DollCentre(target).x, st = DollSize(target), d = AnimDirection(side);
        for (int i = 0; i < 2; ++i) {
            // The factor 2 * i - 1 is -1 or 1, so the pair straddles the target. With a doll size
            // of 1 they stand 8 to either side; the direction decides which side erupts first.
            SkillAnimPos[i] = Vec2{float(x + 8.0 * st * d * double(2 * i - 1)), 340.0f};
            SkillAnimScale[i] = 4.0f;
            SkillAnimAlpha[i] = 0.0f;
            SkillAnimParamC[i] = float(10 * i);
            SkillAnimParamA[i] = SkillAnimParamB[i] = SkillAnimParamD[i] = 0.0f;
        }
        SetDollPose(actor, PoseActing);
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        return 1;
    }
    case 1: {
        const int c = SkillAnimFrame;
        if (c > 89) {
            AdvanceAnimPhase();
            return 1;
        }
        OncePerCallSound erupt;
        for (int i = 0; i < 2; ++i) {
            // An eruption takes part from its start frame, 0 or 10, until ParamD marks it as over.
            // Its level stays 0 until the frames match, which hides the second one while it waits.
            if (double(SkillAnimParamC[i]) > double(c) || SkillAnimParamD[i] != 0.0f) continue;
            if (double(SkillAnimParamC[i]) == double(c)) {
                erupt.Play(75);
                SkillAnimAlpha[i] = 255.0f;
            }
            // AdvanceCellTimer has to run first, because it changes the cell that the second test
            // reads. Reaching cell 7 ends the eruption, and the hit pose belongs to that end, not
            // to the start.
            if (AdvanceCellTimer(SkillAnimParamB[i], SkillAnimParamA[i]) && SkillAnimParamA[i] >= 7.0f) {
                SetDollPose(AnimTarget(side), PoseHit);
                SkillAnimAlpha[i] = 0.0f;
                SkillAnimParamD[i] = 1.0f;
            }
        }
        SkillAnimFrame = c + 1;
        // 255 lies past the limit of 89, so the next call leaves the phase early. This must follow
        // the normal count, or c + 1 would overwrite it.
        if (SkillAnimParamD[0] != 0.0f && SkillAnimParamD[1] != 0.0f) SkillAnimFrame = 255;
        return 1;
    }
    case 2:
        SetDollPose(actor, PoseNormal);
        SkillAnimAlpha[0] = SkillAnimAlpha[1] = 0.0f;
        FinishAnimSteps();
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawFront124(int32_t) { DrawSpriteList(2, SkillEffectSheets.funka); }

// ================================ Skill 125 ===============================================
// Balls 0-2: ParamA cell, ParamB cell timer, ParamC start frame, ParamD the
// cycles done (1: burnt and hidden, 2: its wait over).

int SkillAnimStep125(int32_t side) {
    Battler& actor = AnimActor(side);
    switch (SkillAnimPhase) {
    case 0: {
        const Battler& target = AnimTarget(side);
        const double x = DollCentre(target).x, st = DollSize(target), d = AnimDirection(side);
        for (int i = 0; i < 3; ++i) {
            SkillAnimPos[i] = Vec2{float(x + 16.0 * st * d * double(i - 1)), 458.0f};
            SkillAnimScale[i] = 4.0f;
            SkillAnimAlpha[i] = 0.0f;
            SkillAnimParamC[i] = float(10 * i);
            SkillAnimParamA[i] = SkillAnimParamB[i] = SkillAnimParamD[i] = 0.0f;
        }
        SetDollPose(actor, PoseActing);
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        return 1;
    }
    case 1: {
        const int c = SkillAnimFrame;
        if (c >= 90) {
            AdvanceAnimPhase();
            return 1;
        }
        OncePerCallSound kindle;
        for (int i = 0; i < 3; ++i) {
            // A ball runs until ParamD is 2, so after burning out it goes through a second, hidden
            // round of cells as a wait.
            if (double(SkillAnimParamC[i]) > double(c) || SkillAnimParamD[i] >= 2.0f) continue;
            if (double(SkillAnimParamC[i]) == double(c)) kindle.Play(46);
            // Six calls of 42.5 reach 255. The test on ParamD keeps the level at 0 during the
            // second round.
            if (SkillAnimParamD[i] == 0.0f) RaiseLevel(SkillAnimAlpha[i], 42.5);
            if (AdvanceCellTimer(SkillAnimParamB[i], SkillAnimParamA[i]) && SkillAnimParamA[i] >= 3.0f) {
                SkillAnimParamA[i] = 0.0f;
                SkillAnimParamD[i] += 1.0;
                if (SkillAnimParamD[i] == 1.0f) {
                    SkillAnimAlpha[i] = 0.0f;
                    SetDollPose(AnimTarget(side), PoseHit);
                }
            }
        }
        SkillAnimFrame = c + 1;
        // Ball 2 is not asked about. It starts 10 frames after ball 1, so with a round of at least
        // 10 calls it has burnt out and hidden itself by the time ball 1's wait is over.
        if (SkillAnimParamD[0] >= 2.0f && SkillAnimParamD[1] >= 2.0f) SkillAnimFrame = 255;
        return 1;
    }
    case 2:
        SetDollPose(actor, PoseNormal);
        SkillAnimAlpha[0] = SkillAnimAlpha[1] = 0.0f;
        FinishAnimSteps();
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawFront125(int32_t) { DrawSpriteList(3, SkillEffectSheets.hinotama); }

// ================================ Skill 126 ===============================================

namespace {

void Close126(int32_t side) {
    Battler& actor = AnimActor(side);
    SetDollPose(actor, PoseNormal);
    FinishAnimSteps();
}

void SetUp126(int32_t side) {
    // The 0 is the bubbles' first slot. FireBubblesFrame and DrawFireBubbles must get the same
    // number, or they would work on other slots than the ones filled here.
    SetUpFireBubbles(0, side);
    EnterFirstPhase();
}

void Open126(int32_t side) {
    Battler& actor = AnimActor(side);
    SetDollPose(actor, PoseActing);
    AdvanceAnimPhase();
}

void Body126(int32_t side) {
    const int c = SkillAnimFrame;
    if (c >= 180) {
        AdvanceAnimPhase();
        return;
    }
    FireBubblesFrame(0, side, c);
    SkillAnimFrame = c + 1;
}

}  // namespace

int SkillAnimStep126(int32_t side) {
    return ThreePhaseStep(side, SetUp126, Open126, Body126, Close126);
}

void SkillAnimDrawFront126(int32_t) {
    BeginAnimDraw();
    DrawFireBubbles(0);
    EndAnimDraw();
}

// ================================ Skill 127 ===============================================
// Skill 58's diamond lines at scale 4.

int SkillAnimStep127(int32_t side) { return DiamondFanVolleyStep(side, 4.0); }

void SkillAnimDrawFront127(int32_t) { DrawSpriteFront(0, 8, kBlendAlpha, SkillEffectSheets.fuda[1]); }

// ================================ Skill 128 ===============================================

int SkillAnimStep128(int32_t side) { return OrbitStep(side, false, false); }
// With `burning` false the cells keep the 0 of the set-up, so the address of the one wanted image
// is passed in place of a full list of cells.
void SkillAnimDrawBack128(int32_t) { DrawOrbitSide(1, &SkillEffectSheets.tyuudama[1], false); }
void SkillAnimDrawFront128(int32_t) { DrawOrbitSide(0, &SkillEffectSheets.tyuudama[1], false); }
