// The water skills' whole runs: their lengths as their phases add up, the
// geyser's lift of the target, and the poses they leave.
#include <gtest/gtest.h>

#include <algorithm>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "skill_anims/anim_work.h"
#include "skill_anims/skill_anims.h"

TEST_F(SkillAnimTest, WaterAnimationsRunTheFramesTheirPhasesAddUpTo) {
    struct Case {
        uint16_t id;
        int running;  // step calls answering 1
    };
    const Case cases[] = {
        {162, 1 + 16 + 175},       // set-up, wait, rain cut short once the ice block has melted (age 96)
        {164, 1 + 1 + 60 + 16 + 1},  // set-up, pause, rising, fade, the pose call
        {169, 1 + 1 + 60 + 17 + 1},  // set-up, pose, strikes, rest, the pose call
        {170, 1 + 30 + 90 + 30},     // set-up, fade in by 8.5, rain, fade out
        {171, 1 + 16 + 1 + 90 + 1},  // set-up, fade in, pose, rolling, the pose call
    };
    for (const Case& c : cases)
        for (int32_t side : {0, 1}) {
            Stage(AnimStage{});
            const AnimRun run = RunAnimOnStage(c.id, side);
            EXPECT_TRUE(run.ended) << "id " << c.id;
            EXPECT_EQ(run.framesRunning, c.running) << "id " << c.id << " side " << side;
            EXPECT_TRUE(run.faults.empty()) << "id " << c.id;
        }
}

TEST_F(SkillAnimTest, TheIcePillarsNeverSetTheActorActing) {
    const AnimRun run = RunAnimOnStage(164, 0);
    ASSERT_FALSE(run.poses.empty());
    for (const auto& poses : run.poses) EXPECT_NE(poses[0], PoseActing);
    EXPECT_EQ(run.poses.back()[1], PoseHit);
}

TEST_F(SkillAnimTest, TheGeyserLiftsTheTargetTo528AndSetsItDownExactly) {
    Battler& target = AnimTarget(0);
    ResetSkillAnimWork();
    float lowest = 0.0f, angle = 0.0f;
    int frames = 0;
    while (RunSkillAnim(166, 0) == 1 && frames < 1000) {
        lowest = std::min(lowest, target.spriteY);
        angle = std::min(angle, target.spriteAngle);
        ++frames;
    }
    RunSkillAnim(0, 0);
    EXPECT_EQ(lowest, -528.0f);
    EXPECT_LT(angle, -6.0f);  // 65 turns of -pi/18
    EXPECT_EQ(target.spriteY, 0.0f);
    EXPECT_EQ(target.spriteX, 0.0f);
    EXPECT_EQ(target.spriteAngle, 0.0f);
    EXPECT_EQ(target.spriteMode, PoseHit);
}
