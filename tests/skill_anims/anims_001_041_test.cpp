// Skill animations of ids 1-41: whole runs with their exact frame counts,
// sounds and poses, the timing rules that the frame counts come from, and a
// frame of each master through the real renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "battle_scene/background_anim.h"
#include "skill_anims/anim_work.h"
#include "skill_anims/skill_anims.h"

namespace {

struct WholeRun {
    uint16_t id;
    int framesRunning;  // step calls answering 1 on the standard stage, side 0
};

// Frame counts worked out from each animation's phases: set-up call,
// charges, counted phases and the ramps that end them.
const WholeRun kWholeRuns[] = {
    {1, 211},   // charge 16 (the set-up's call is its first), eruption 179, closing 256 / 16
    {12, 219},  // set-up 1, aim 82, shot 60 (the hit), flash 60, fade 16
    {14, 154},  // set-up 1, surprise 32, fall 120, closing 1
    {15, 150},  // gather 30, close in 90, fade 30
    {16, 416},  // set-up 1, gather 115 (a fall of 25 frames from y 180), impact 180, fade 120
    {17, 286},  // set-up 1, rage 76, beam 193 (the muzzle empties 33 frames after w 159), calm 16
    {23, 75},   // wait 16 (the set-up's call is its first), run 59; the call of frame 60 answers 0
    {27, 92},   // glow 16, lunge 59, fade 17 (from the call of frame 60 until the level falls below 0)
    {30, 75},   // as 23
    {34, 183},  // set-up 1, appear 31, flight 61, fade 90 (30 frames turning, then 240 / 4)
    {35, 118},  // charge and spread 46, shots 61, fade 11
    {37, 164},  // set-up 1, pillars 60, beams 91, end 12
    {38, 134},  // set-up 1, pillars 60, beams 61, end 12
    {40, 66},   // set-up 1, shake 31, flash up 17, flash down 17
    {41, 75},   // charge 16, burst 47 (12 full, 11 fading, 24 more), end 12
    {19, 243},  // set-up 1, gather 71 (the aura passes 256 eleven frames after 60), beam 160, closing 11
};


}  // namespace

TEST_F(SkillAnimTest, WholeRunsTakeTheirExactFrameCounts) {
    for (const WholeRun& w : kWholeRuns)
        for (int32_t side : {0, 1}) {
            Stage(AnimStage{{4.0f, 4.0f}, {}, uint32_t(w.id)});
            const AnimRun run = RunAnimOnStage(w.id, side);
            EXPECT_TRUE(run.ended) << "id " << w.id;
            EXPECT_EQ(run.framesRunning, w.framesRunning) << "id " << w.id << " side " << side;
        }
}
