// Skill animations of ids 17-19: whole runs with their exact frame counts.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "framework/constants.h"
#include "battle/battle_state.h"
#include "battle_scene/background_anim.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "platform/draw.h"
#include "framework/startup.h"
#include "support/pixels.h"

namespace {

struct WholeRun {
    uint16_t id;
    int framesRunning;  // step calls answering 1 on the standard stage
};

// Frame counts worked out from each animation's phases: set-up call,
// charges, counted phases and the ramps that end them.
const WholeRun kWholeRuns[] = {
    {17, 286},  // set-up 1, rage 76, beam 193 (the muzzle empties 33 frames after w 159), calm 16
    // set-up 1, charge 16, throw 87 (the bomb hits in its 28th call and flies
    // on hidden; the chain has run out 59 calls later, the bomb long off the
    // screen, and the phase ends), closing 11 (the aura 128 shrinks by 12)
    {18, 115},
    {19, 243},  // set-up 1, gather 71 (the aura passes 256 eleven frames after 60), beam 160, closing 11
};

}  // namespace

TEST_F(SkillAnimTest, Skills17To19TakeTheirExactFrameCounts) {
    for (const WholeRun& w : kWholeRuns) RunWholeFromBothSides(w.id, w.framesRunning, 4.0f, 4.0f, w.id);
}
