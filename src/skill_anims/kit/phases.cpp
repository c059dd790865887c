/*
 * Sequences whole animation steps from routines handed in by the caller, switching on
 * SkillAnimPhase. An answer of 1 means the animation is still running and 0 that it is over.
 * Set-up and body routines have to move the phase on themselves, or the step stays where it is.
 */
#include "skill_anims/kit/phases.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_state.h"
#include "skill_anims/kit/work_area.h"

int VanishingActorStep(int32_t side, void (*setUp)(int32_t), void (*attack)(int32_t)) {
    Battler& actor = AnimActor(side);
    switch (SkillAnimPhase) {
    case 0:
        setUp(side);
        return 1;
    case 1:
        actor.spriteAlpha = float(double(actor.spriteAlpha) - 8.5);
        // From 255, thirty steps of 8.5 land exactly on 0, which is not below it, so the phase
        // ends on the 31st call. The fade-in has the same extra call at 255.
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
            SkillAnimPhase = kDonePhase;
        }
        return 1;
    default:
        return 0;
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
        SkillAnimPhase = kDonePhase;
        return 1;
    case 4: return 0;
    default: return 1;
    }
}

int ChargedStep(int32_t side, void (*setUp)(int32_t), void (*body)(int32_t), void (*close)(int32_t)) {
    // Past its closing (or with a phase it never sets) the course is over.
    if (SkillAnimPhase < 0 || SkillAnimPhase > 3) return 0;
    const auto closing = [close](int32_t s) {
        if (close) close(s);
        else if (CloseAuraFrame(s, 3.0)) SkillAnimPhase = kDonePhase;
    };
    return ChargedShotStep(side, setUp, body, closing);
}
