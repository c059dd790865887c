// Phase sequencing: whole steps built from a set-up and phase routines (three
// plain phases, a charged shot, an acting pose, a vanishing actor). The phase
// counter and its primitives (AdvanceAnimPhase, PhaseOver) are in the work area.
#pragma once

#include <cmath>
#include <cstdint>

#include "framework/constants.h"
#include "skill_anims/kit/work_area.h"

// The course of an actor that vanishes while its attack runs: the set-up
// (phase 0), the actor's sprite fading out by 8.5 a frame (phase 1, the next
// phase once it is below 0, held at 0), `attack` (phase 2, which moves on by
// itself) and the sprite fading back in by 8.5 a frame (phase 3: above 255 it
// is 255, the actor's pose normal and the step over).
int VanishingActorStep(int32_t side, void (*setUp)(int32_t), void (*attack)(int32_t));
// A whole step of three phases after the set-up (phase 0): the actor takes the
// acting pose and the frame counter starts at 0 (phase 1), `body` runs its
// frames (phase 2, moving on to 3 itself), the actor's pose goes back to
// normal (phase 3); in phase 4 the animation is over (answers 0).
int ActingPoseStep(int32_t side, void (*setUp)(int32_t), void (*body)(int32_t));
// The steps of an animation in three phases after its set-up: the set-up
// (phase 0; with `setUpRunsFirst` the first phase's first call follows in the
// same call), then `first`, `second` and `third` (phases 1-3, each moving on
// by itself). In phase 4, and once a phase has finished the steps early
// (FinishAnimSteps), the step answers 0.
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
    case kDonePhase:
    case kAnimStepsOver:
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

// The charged course: the set-up (returning 1), the usual 16-frame charge of
// the aura beside the actor (3 x size up to 32 x size), the animation's body
// as phase 2, then its own closing or the usual one (the aura shrinking by
// 3 x the actor's size, the actor's pose back to normal) as phase 3.
int ChargedStep(int32_t side, void (*setUp)(int32_t), void (*body)(int32_t), void (*close)(int32_t) = nullptr);
