// Skill animations of ids 30-41: whole runs with their exact frame counts.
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
    {30, 75},   // as 23
    {34, 183},  // set-up 1, appear 31, flight 61, fade 90 (30 frames turning, then 240 / 4)
    {35, 118},  // charge and spread 46, shots 61, fade 11
    {37, 164},  // set-up 1, pillars 60, beams 91, end 12
    {38, 134},  // set-up 1, pillars 60, beams 61, end 12
    {40, 66},   // set-up 1, shake 31, flash up 17, flash down 17
    {41, 75},   // charge 16, burst 47 (12 full, 11 fading, 24 more), end 12
};

}  // namespace

TEST_F(SkillAnimTest, Skills30To41TakeTheirExactFrameCounts) {
    for (const WholeRun& w : kWholeRuns) RunWholeFromBothSides(w.id, w.framesRunning, 4.0f, 4.0f, w.id);
}
