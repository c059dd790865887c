// Skill animations of ids 1-16: whole runs with their exact frame counts,
// the eruption's field shake and the wave bullet's fade.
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
    {1, 211},   // charge 16 (the set-up's call is its first), eruption 179, closing 256 / 16
    {12, 219},  // set-up 1, aim 82, shot 60 (the hit), flash 60, fade 16
    {14, 154},  // set-up 1, surprise 32, fall 120, closing 1
    {15, 150},  // gather 30, close in 90, fade 30
    {16, 416},  // set-up 1, gather 115 (a fall of 25 frames from y 180), impact 180, fade 120
};

}  // namespace

TEST_F(SkillAnimTest, Skills1To16TakeTheirExactFrameCounts) {
    for (const WholeRun& w : kWholeRuns) RunWholeFromBothSides(w.id, w.framesRunning, 4.0f, 4.0f, w.id);
}

TEST_F(SkillAnimTest, TheEruptionShakesTheFieldEveryTwoFramesAndStillsItInItsClosing) {
    ResetSkillAnimWork();
    std::vector<float> shake;
    while (RunSkillAnim(1, 0)) shake.push_back(ScreenShake.y);
    ASSERT_EQ(shake.size(), 211u);
    // Eruption frame n (call 16 + n - 1): amplitude 32 - 0.2 n, sign by
    // floor(n / 2) mod 2: + on frames 2-3, - on 4-5.
    for (int n : {1, 2, 3, 4, 5, 100, 101, 102, 103}) {
        const float amplitude = float(32.0 - 0.2 * n);
        const float expected = float(((n / 2) % 2 - 0.5) * amplitude);
        EXPECT_NEAR(shake[size_t(15 + n)], expected, 0.01f) << n;
    }
    for (size_t f = 16 + 179; f < shake.size(); ++f) EXPECT_EQ(shake[f], 0.0f) << f;
    EXPECT_EQ(GetBattler(0).spriteMode, PoseNormal);
    EXPECT_EQ(GetBattler(1).spriteMode, PoseHit);  // hit by the lava, left to the battle rules
}

TEST_F(SkillAnimTest, TheWaveBulletFadesOverSixteenFramesAfterItsHit) {
    ResetSkillAnimWork();
    int hitFrame = -1;
    std::vector<float> levels;
    std::vector<int> actorPoses;
    for (int frame = 0; frame < 400 && RunSkillAnim(11, 0); ++frame) {
        if (hitFrame < 0 && GetBattler(1).spriteMode == PoseHit) hitFrame = frame;
        if (hitFrame < 0) continue;
        levels.push_back(SkillAnimAlpha[0]);
        actorPoses.push_back(GetBattler(0).spriteMode);
    }
    ASSERT_GE(hitFrame, 0);
    // 255 less 16 from the hit's own frame on: 239, 223, ... 15, 0; the next
    // call only ends the phase, the actor still acting, and the one after is
    // the closing frame.
    ASSERT_EQ(levels.size(), 18u);
    for (int k = 0; k < 15; ++k) EXPECT_EQ(levels[size_t(k)], float(239 - 16 * k)) << k;
    EXPECT_EQ(levels[15], 0.0f);
    EXPECT_EQ(actorPoses[16], PoseActing);
    EXPECT_EQ(actorPoses[17], PoseNormal);
}

TEST_F(SkillAnimTest, AWaveBulletThatNeverHitsFliesItsFramesThenTheCallAfterOnlyEndsThePhase) {
    // The target far beyond the bullet's reach: set-up 1, charge 64, bullet
    // frames 0-88, the call that finds 89 moves on, the closing frame.
    for (uint16_t id : {11, 13}) {
        Stage(AnimStage{{4.0f, 4.0f}, {{0.0f, 0.0f}, {-5000.0f, 0.0f}}});
        const AnimRun run = RunWholeCount(id, 0, id == 11 ? 1 + 64 + 89 + 1 + 1 : 128 + 89 + 1 + 1);
        // The last entry is the call that answers 0.
        ASSERT_EQ(run.poses.size(), size_t(run.framesRunning) + 1);
        EXPECT_EQ(run.poses[run.poses.size() - 3][0], PoseActing) << id;  // the call that moves on
        EXPECT_EQ(run.poses[run.poses.size() - 2][0], PoseNormal) << id;  // the closing
        EXPECT_EQ(run.poses.back()[1], PoseNormal) << id;                 // never hit
    }
}
