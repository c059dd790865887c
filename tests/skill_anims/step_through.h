// Stepping an animation by hand, looking at the work area after every call.
#pragma once

#include <cstdint>

#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"

// Steps `id` from `side` after a reset, calling `look` after each call with
// the call index (from 0); answers the number of calls that answered 1.
template <typename Look>
int StepThrough(uint16_t id, int32_t side, Look look) {
    ResetSkillAnimWork();
    int running = 0;
    for (int k = 0; k < 3000; ++k) {
        const int answer = RunSkillAnim(id, side);
        look(k);
        if (!answer) break;
        ++running;
    }
    return running;
}
