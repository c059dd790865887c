// Skill animations of ids 20-29: whole runs with their exact frame counts,
// the lance volley's end and the four orbs' time-out.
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
    {23, 75},   // wait 16 (the set-up's call is its first), run 59; the call of frame 60 answers 0
    {27, 92},   // glow 16, lunge 59, fade 17 (from the call of frame 60 until the level falls below 0)
};

}  // namespace

TEST_F(SkillAnimTest, Skills20To29TakeTheirExactFrameCounts) {
    for (const WholeRun& w : kWholeRuns) RunWholeFromBothSides(w.id, w.framesRunning, 4.0f, 4.0f, w.id);
}

// The balls set off in volley frame 80 (call 95) with sound 89; a ball that
// hits the target in that frame is heard after it.
TEST_F(SkillAnimTest, TheDriftingBallsSetOffBeforeTheirFirstHitIsHeard) {
    Stage(AnimStage{{2.0f, 8.0f}, {Vec2{200.0f, 0.0f}, Vec2{}}, 1});
    const AnimRun run = RunAnimOnStage(20, 0);
    ASSERT_TRUE(run.ended && run.faults.empty());
    ASSERT_GT(run.sounds.size(), 95u);
    EXPECT_EQ(run.sounds[95], (std::vector<int>{89, 68}));
    EXPECT_EQ(SoundFrames(run, 89), (std::vector<int>{95}));
}

TEST_F(SkillAnimTest, TheLanceVolleyEndsSixteenFramesAfterTheMiddleLanceHits) {
    const AnimRun run = RunAnimOnStage(26, 0);
    ASSERT_TRUE(run.ended);
    int impact = -1;
    for (size_t f = 0; f < run.sounds.size() && impact < 0; ++f)
        for (int s : run.sounds[f])
            if (s == 142) impact = int(f);
    ASSERT_GE(impact, 0);
    // The flash runs 16 calls from the hit; then one switching call and the
    // fade of 32 x 4 / (3 x 4) = 11 calls.
    EXPECT_EQ(run.framesRunning, impact + 16 + 1 + 11);
}

TEST_F(SkillAnimTest, FourOrbsThatAllHitEndOneCallLaterThanTheTimeOutWouldLeaveThem) {
    const AnimRun hit = RunAnimOnStage(22, 0);
    ASSERT_TRUE(hit.ended);
    // All four hit: end takes one call before the final 0.
    int lastHit = -1;
    for (size_t f = 0; f < hit.sounds.size(); ++f)
        for (int s : hit.sounds[f])
            if (s == 68) lastHit = int(f);
    EXPECT_EQ(hit.framesRunning, lastHit + 2);
    // The target lifted far away once the orbs are aimed: they fly past, the
    // volley times out after 240 calls and the end then takes two.
    ResetSkillAnimWork();
    int calls = 0;
    for (; calls < 1 + 64; ++calls) ASSERT_EQ(RunSkillAnim(22, 0), 1);
    GetBattler(1).spriteY = -3000.0f;
    while (RunSkillAnim(22, 0)) ++calls;
    EXPECT_EQ(calls, 1 + 64 + 241 + 2);
}
