// The animations of skills 406-415: whole runs with their frame counts,
// sounds and poses, the members run as their masters, and the turns, hits
// and ends that their descriptions pin down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "anim_fixture.h"
#include "framework/constants.h"
#include "battle/battle_state.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"

TEST_F(SkillAnimTest, Skills406To415RunAsTheirPhasesAddUp) {
    struct Case {
        uint16_t id;
        int frames;
        std::vector<std::pair<int, int>> sounds;  // (call, id), the hits' 68 left out
        int strike;        // the first call after which the target shows hit (-1: never)
        bool actorActs;    // the actor is set acting at some point
    };
    const Case cases[] = {
        // set-up, 17 darkening frames (the 17th passes 64 and strikes), 90
        // spinning + the switch, 16 fading
        {406, 125, {{0, 72}}, 17, true},
        // set-up, the 16 charge frames (sound 76 in the 16th), 120 rolling +
        // the switch, the aura of 128 closing by 12 in 11 frames
        {408, 149, {{16, 76}}, -2, true},
        // set-up, 30 rising frames + the call that shows the mirrors, 60 + 1,
        // 30 + 1: skill 302's mirrors with sound 71 first
        {410, 124, {{1, 71}, {31, 82}}, 31, true},
        // set-up, the sound frame, 60 strike frames + the switch, 17 fading
        // frames until both levels are below 0; the actor never acts
        {411, 80, {{1, 76}}, -2, false},
        // set-up, 16 charge frames, 90 volley frames + the switch, 16 fading
        {412, 124, {{17, 50}}, -2, true},
        // set-up, 61 charge + 1, 30 hold + 1, 60 fading (the level falls from
        // the 31st); the target is never touched
        {413, 154, {{1, 50}}, -1, true},
        // set-up, 60 growing + the call that strikes, 60 hold + 1, 60 fading
        {414, 183, {{1, 50}}, 61, true},
        // set-up, the acting frame, ring frames 0-59 + the switch, the end
        {415, 64, {{2, 71}, {12, 71}, {22, 71}}, -1, true},
    };
    for (const Case& c : cases) {
        for (int32_t side : {0, 1}) {
            const AnimRun run = RunWholeCount(c.id, side, c.frames);
            EXPECT_EQ(SoundsBut68(run), c.sounds) << c.id << " side " << side;
            if (c.strike != -2) {
                EXPECT_EQ(FirstPose(run, 1 - side, 2), c.strike) << c.id << " side " << side;
            } else {
                // Struck on the first hit, with its sound, once.
                const std::vector<int> hits = SoundFrames(run, 68);
                ASSERT_EQ(hits.size(), 1u) << c.id << " side " << side;
                EXPECT_EQ(FirstPose(run, 1 - side, 2), hits[0]) << c.id;
            }
            EXPECT_EQ(FirstPose(run, side, 1) >= 0, c.actorActs) << c.id;
            EXPECT_EQ(run.poses.back()[size_t(side)], 0) << c.id;
        }
    }
}

TEST_F(SkillAnimTest, TheThunderStrikeFallsWhenItsSparkHasGrownToTheTargetsSize) {
    // The spark grows by size / 30 a frame: the strike comes in frame 30 (or
    // 31 when the 32-bit sum stays just short of the size), with sound 72
    // and the target hit; then 90 strike frames, the switch and 17 fading.
    for (int32_t side : {0, 1}) {
        const AnimRun run = RunAnimOnStage(407, side);
        ASSERT_TRUE(run.ended);
        const std::vector<int> strike = SoundFrames(run, 72);
        ASSERT_EQ(strike.size(), 1u);
        EXPECT_TRUE(strike[0] == 30 || strike[0] == 31) << strike[0];
        EXPECT_EQ(FirstPose(run, 1 - side, 2), strike[0]);
        EXPECT_EQ(run.framesRunning, strike[0] + 1 + 90 + 1 + 17);
    }
}

TEST_F(SkillAnimTest, TheLightningPodRunsAsTheGrassPod) {
    for (int32_t side : {0, 1}) {
        GetBattler(0).spriteMode = GetBattler(1).spriteMode = PoseNormal;
        const AnimRun pod = RunAnimOnStage(207, side);
        GetBattler(0).spriteMode = GetBattler(1).spriteMode = PoseNormal;
        const AnimRun lightning = RunAnimOnStage(409, side);
        EXPECT_EQ(lightning.framesRunning, pod.framesRunning);
        EXPECT_EQ(lightning.sounds, pod.sounds);
        EXPECT_EQ(lightning.poses, pod.poses);
        EXPECT_TRUE(lightning.faults.empty());
    }
}

TEST_F(SkillAnimTest, TheDiscAndTheSphereTurnWithTheSideTheSphereWrapsOnlyUpward) {
    // The disc stands at (480, 180) on both sides and turns against d.
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        for (int k = 0; k < 28; ++k) RunSkillAnim(406, side);  // 10 spin frames
        EXPECT_EQ(SkillAnimPos[0].x, 480.0f);
        EXPECT_EQ(SkillAnimPos[0].y, 180.0f);
        EXPECT_NEAR(SkillAnimAngle[0], (side == 0 ? -1.0 : 1.0) * 10 * 0.02 * PI, 1e-5);
    }
    // The sphere turns 151 times by 0.02 pi d: side 0 is set back to 0 each
    // time it reaches 2 pi, side 1 goes on below -2 pi.
    ResetSkillAnimWork();
    while (RunSkillAnim(413, 0)) {}
    EXPECT_GE(SkillAnimAngle[0], 0.0f);
    EXPECT_LT(double(SkillAnimAngle[0]), 2.0 * PI);
    ResetSkillAnimWork();
    while (RunSkillAnim(413, 1)) {}
    EXPECT_NEAR(SkillAnimAngle[0], -151 * 0.02 * PI, 1e-4);
}

TEST_F(SkillAnimTest, ABallThatPassesAboveTheTargetNeitherSoundsNorStrikes) {
    AnimStage high;
    high.offset[1].y = -400.0f;
    Stage(high);
    const AnimRun run = RunAnimOnStage(408, 0);
    ASSERT_TRUE(run.ended);
    EXPECT_TRUE(SoundFrames(run, 68).empty());
    EXPECT_EQ(FirstPose(run, 1, 2), -1);
}

TEST_F(SkillAnimTest, RingsOfALargeTargetShrinkAtTheSmallActorsRateAndEndTogether) {
    // Size 8 rings shrinking by 1/30 a frame never reach half the actor's
    // size 1 within the ring frames: all three still show at full level until
    // the end clears them in one call.
    AnimStage stage;
    stage.size[0] = 1.0f;
    stage.size[1] = 8.0f;
    Stage(stage);
    ResetSkillAnimWork();
    for (int k = 0; k < 63; ++k) ASSERT_EQ(RunSkillAnim(415, 0), 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SkillAnimParamD[i], 255.0f) << i;
    EXPECT_EQ(RunSkillAnim(415, 0), 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SkillAnimParamD[i], 0.0f) << i;
    EXPECT_EQ(RunSkillAnim(415, 0), 0);
}
