// Skill animations 310-319 of the steel block: whole runs with their exact
// frame counts, the beams, shots, gears, rings, focus lines, the lunge and
// the glow of the actor's own picture.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "framework/constants.h"
#include "platform/draw.h"
#include "skill_anims/anims_310_319.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"

namespace {

struct WholeRun {
    uint16_t id;
    int framesRunning;
    uint8_t actorPose, targetPose;
};

const WholeRun kWholeRuns[] = {
    // set-up, start, crossfire 60, switch, end
    {311, 1 + 1 + 60 + 1 + 1, 0, 0},
    // set-up, start, beams 60, switch, wait 17, end
    {312, 1 + 1 + 60 + 1 + 17 + 1, 0, 2},
    // set-up, start, rings 60, switch, end
    {316, 1 + 1 + 60 + 1 + 1, 0, 0},
    // set-up, start, lines 24, switch, end
    {317, 1 + 1 + 24 + 1 + 1, 0, 0},
    // set-up, tint 30 (102 passed in the 30th), lunge 24, switch, return 30
    {318, 1 + 30 + 24 + 1 + 30, 0, 0},
    // set-up, glow up 16, hold 30, switch, glow down 16; the actor stays acting
    {319, 1 + 16 + 30 + 1 + 16, 1, 0},
};

}  // namespace

TEST_F(SkillAnimTest, SteelSkillsRunTheirExactFrameCountsOnBothSides) {
    for (const WholeRun& w : kWholeRuns)
        for (int32_t side : {0, 1}) {
            GetBattler(0).spriteMode = GetBattler(1).spriteMode = PoseNormal;
            const AnimRun run = RunWholeCount(w.id, side, w.framesRunning);
            EXPECT_EQ(run.poses.back()[size_t(side)], w.actorPose) << "id " << w.id;
            EXPECT_EQ(run.poses.back()[size_t(1 - side)], w.targetPose) << "id " << w.id;
        }
}

TEST_F(SkillAnimTest, BladesOfLightSoundTheirOwnHitAndLaunchOnTime) {
    const AnimRun run = RunAnimOnStage(310, 0);
    EXPECT_TRUE(SoundFrames(run, 68).empty());
    EXPECT_FALSE(SoundFrames(run, 142).empty());
    // Volley frame n is call 18 + n; a hit releases no blade early.
    EXPECT_EQ(CallsWithSound(run, 107), (std::vector<int>{18, 28}));
}

TEST_F(SkillAnimTest, BoltsCrossTheScreenTheSameOnBothSides) {
    std::vector<Vec2> at[2];
    for (int32_t side : {0, 1}) {
        Stage(AnimStage{{4.0f, 4.0f}, {}, 7});
        RunCalls(311, side, 1 + 1 + 31);
        for (int k = 0; k < 10; ++k) at[side].push_back(SkillAnimPos[k]);
    }
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(at[0][size_t(k)].x, at[1][size_t(k)].x) << k;
        EXPECT_EQ(at[0][size_t(k)].y, at[1][size_t(k)].y) << k;
    }
    // Left bolts fly right and down at 10-30 degrees, right ones left at
    // 170-190; 100 pixels a frame.
    for (int j = 0; j < 5; ++j) {
        EXPECT_GT(SkillAnimVel[j].x, 0.0f);
        EXPECT_GT(SkillAnimVel[j].y, 0.0f);
        EXPECT_LT(SkillAnimVel[5 + j].x, 0.0f);
        EXPECT_NEAR(std::hypot(SkillAnimVel[j].x, SkillAnimVel[j].y), 100.0, 1e-3);
        EXPECT_NEAR(SkillAnimAngle[5 + j],
                    std::atan2(SkillAnimVel[5 + j].y, SkillAnimVel[5 + j].x) + (SkillAnimVel[5 + j].y < 0.0f ? 2.0 * PI : 0.0),
                    1e-5);
    }
    // The last right bolt leaves in crossfire frame 25 (call 27).
    const AnimRun run = RunAnimOnStage(311, 0);
    EXPECT_EQ(CallsWithSound(run, 141).back(), 2 + 25 + 1);
}

TEST_F(SkillAnimTest, BeamsFallTenFramesThenSinkTenIntoTheGround) {
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        GetBattler(1 - side).spriteMode = PoseNormal;
        std::vector<float> scale;
        std::vector<float> y;
        std::vector<uint8_t> pose;
        for (int k = 0; k < 2 + 25; ++k) {
            ASSERT_EQ(RunSkillAnim(312, side), 1);
            scale.push_back(SkillAnimScale[0]);
            y.push_back(SkillAnimPos[0].y);
            pose.push_back(GetBattler(1 - side).spriteMode);
        }
        // Beam frame n is call 3 + n, index 2 + n.
        EXPECT_EQ(pose[2 + 8], 0);
        EXPECT_EQ(pose[2 + 9], 2);
        EXPECT_EQ(scale[2 + 9], 4.0f);
        EXPECT_EQ(y[2 + 9], -32.0f);
        EXPECT_EQ(y[2 + 10], 490.0f);
        EXPECT_GT(scale[2 + 18], 0.0f);
        EXPECT_EQ(scale[2 + 19], 0.0f);
        EXPECT_EQ(scale[2 + 24], 0.0f);
        // The beams stand 8 size classes apart, from 28 before the target.
        const float tx = DollCentre(GetBattler(1 - side)).x;
        EXPECT_EQ(SkillAnimGoal[0].x, float(tx - 112.0 * (side == 0 ? 1 : -1)));
    }
}

TEST_F(SkillAnimTest, ShotsFromBehindTheActorLeaveEveryEightFramesRowByRow) {
    for (int32_t side : {0, 1}) {
        RunCalls(313, side, 1);
        const double d = side == 0 ? 1.0 : -1.0;
        const Vec2 a = DollCentre(GetBattler(side));
        for (int g = 0; g < 3; ++g) {
            EXPECT_EQ(SkillAnimPos[g].x, float(a.x - 128.0 * d));
            EXPECT_EQ(SkillAnimPos[g].y, float(a.y + 64.0 * (g - 1)));
        }
        const AnimRun run = RunAnimOnStage(313, side);
        EXPECT_TRUE(run.ended);
        // Volley frame f is call 17 + f.
        EXPECT_EQ(CallsWithSound(run, 107), (std::vector<int>{18, 26, 34, 42, 50, 58, 66, 74, 82})) << side;
        EXPECT_EQ(run.poses.back()[size_t(1 - side)], 2);
        // The volley ends once the ninth shot is off the grown screen: the
        // shots cross at most about 1300 pixels at 48 a frame.
        EXPECT_LT(run.framesRunning, 1 + 16 + 89 + 1 + 11);
    }
}

// Every shot due leaves before any is tested, so a shot that strikes in the
// frame the next one leaves is heard after that launch: here, a small actor
// and a small target close by, every eight frames from volley frame 17 on.
TEST_F(SkillAnimTest, AShotFromBehindStrikingAsTheNextLeavesIsHeardAfterIt) {
    using Heard = std::vector<std::pair<int, int>>;
    AnimStage stage{{1.0f, 1.0f}};
    stage.offset[1].x = -200.0f;
    Stage(stage);
    const AnimRun run = RunAnimOnStage(313, 0);
    ASSERT_TRUE(run.ended && run.faults.empty());
    EXPECT_EQ(SoundsOf(run, {107, 68}),
              (Heard{{17, 107}, {25, 107}, {33, 107}, {33, 68}, {41, 107}, {41, 68}, {49, 107}, {49, 68}, {57, 107},
                     {57, 68}, {65, 107}, {65, 68}, {73, 107}, {73, 68}, {81, 107}, {81, 68}, {89, 68}, {97, 68}}));
}

TEST_F(SkillAnimTest, GearsTurnFromTheirLaunchAndFlyAtTwentyFour) {
    RunCalls(314, 0, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(SkillAnimAngle[i], 0.0f);
        EXPECT_NEAR(std::hypot(SkillAnimVel[i].x, SkillAnimVel[i].y), 24.0, 1e-4);
    }
    for (int k = 0; k < 16 + 11; ++k) ASSERT_EQ(RunSkillAnim(314, 0), 1);
    // Volley frames 0-10: gear 0 turned 11 times, gear 1 once, gear 2 not.
    float turned = 0.0f;
    for (int k = 0; k < 11; ++k) turned += 0.1;
    EXPECT_EQ(SkillAnimAngle[0], turned);
    EXPECT_EQ(SkillAnimAngle[1], 0.1f);
    EXPECT_EQ(SkillAnimAngle[2], 0.0f);
    const AnimRun run = RunAnimOnStage(314, 0);
    EXPECT_EQ(CallsWithSound(run, 92).front(), 18);
    EXPECT_TRUE(SoundFrames(run, 71).empty());
}

TEST_F(SkillAnimTest, KnivesFlyAtTwentyFour) {
    RunCalls(315, 1, 1 + 16 + 1);
    EXPECT_NEAR(std::hypot(SkillAnimVel[0].x, SkillAnimVel[0].y), 24.0, 1e-4);
    EXPECT_LT(SkillAnimVel[0].x, 0.0f);
}

TEST_F(SkillAnimTest, RingsShrinkToHalfThenFadeBelowZeroWithoutShowing) {
    RunCalls(316, 0, 2);
    std::vector<float> scale, level;
    for (int c = 0; c < 60; ++c) {
        ASSERT_EQ(RunSkillAnim(316, 0), 1);
        scale.push_back(SkillAnimScale[0]);
        level.push_back(SkillAnimAlpha[0]);
    }
    EXPECT_NEAR(scale[14], 2.0, 1e-5);      // half of size 4 after 15 frames
    EXPECT_EQ(level[13], 255.0f);
    EXPECT_LT(level[20], 255.0f);
    EXPECT_EQ(level.back(), -9.0f);          // not held at 0: 255 - 22 x 12, where it stays
    ResetDrawTrace();
    SkillAnimDrawFront316(0);
    for (const DrawCommand& c : GetDrawTrace()) EXPECT_NE(c.kind, DrawKind::Quad);  // and no longer drawn
    ResetDrawTrace();
    EXPECT_LT(scale.back(), 0.0f);           // it shrank on through 0
    EXPECT_GT(scale.back(), -4.0f / 4.0f);
    // Rings 1 and 2 begin 10 and 20 frames later.
    EXPECT_EQ(SkillAnimParamA[2], 20.0f);
}

TEST_F(SkillAnimTest, FocusLinesStepDownTheirCellsAndVanishInFrameNineteen) {
    RunCalls(317, 0, 2);
    std::vector<float> cell, level;
    for (int c = 0; c < 24; ++c) {
        ASSERT_EQ(RunSkillAnim(317, 0), 1);
        cell.push_back(SkillAnimParamA[0]);
        level.push_back(SkillAnimAlpha[0]);
    }
    const int expected[20] = {5, 5, 5, 4, 4, 4, 4, 3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1, 0};
    for (int c = 0; c < 19; ++c) {
        EXPECT_EQ(cell[size_t(c)], float(expected[c])) << c;
        EXPECT_GT(level[size_t(c)], 0.0f) << c;
    }
    EXPECT_EQ(level[6], 255.0f);
    EXPECT_EQ(level[7], 243.0f);
    for (int c = 19; c < 24; ++c) EXPECT_EQ(level[size_t(c)], 0.0f) << c;
}

TEST_F(SkillAnimTest, TheLungeMovesThePictureForwardUnderTheTintAndBack) {
    Battler& actor = GetBattler(0);
    ResetSkillAnimWork();
    for (int k = 0; k < 1 + 30; ++k) ASSERT_EQ(RunSkillAnim(318, 0), 1);
    EXPECT_EQ(SkillAnimAlpha[kScreenTintSlot], 102.0f);
    EXPECT_EQ(actor.spriteMode, PoseActing);
    std::vector<float> offset;
    for (int c = 0; c < 24; ++c) {
        ASSERT_EQ(RunSkillAnim(318, 0), 1);
        offset.push_back(actor.spriteX);
    }
    EXPECT_EQ(offset[3], 16.0f);
    EXPECT_EQ(offset[4], 20.0f);
    EXPECT_EQ(offset[23], 20.0f);
    // The lines follow the lunge, cells 0-5 upward, gone with cell 6.
    EXPECT_EQ(SkillAnimParamA[0], 6.0f);
    EXPECT_EQ(SkillAnimAlpha[0], 0.0f);
    int calls = 0;
    float offsetAtEnd = -1.0f;
    while (RunSkillAnim(318, 0)) {
        ++calls;
        offsetAtEnd = actor.spriteX;
    }
    EXPECT_EQ(calls, 1 + 30);
    EXPECT_EQ(offsetAtEnd, 0.0f);
    EXPECT_EQ(SkillAnimAlpha[kScreenTintSlot], 0.0f);
    EXPECT_EQ(actor.spriteMode, PoseNormal);
}

TEST_F(SkillAnimTest, TheSilverGlowLeavesTheActorActingAndSilver) {
    Battler& actor = GetBattler(1);
    ResetSkillAnimWork();
    std::vector<float> level;
    while (RunSkillAnim(319, 1)) level.push_back(actor.tintLevel);
    ASSERT_EQ(level.size(), 64u);
    EXPECT_EQ(level[15], 240.0f);
    EXPECT_EQ(level[16], 255.0f);
    EXPECT_EQ(level[47], 255.0f);
    EXPECT_EQ(level[48], 239.0f);
    EXPECT_EQ(level.back(), 0.0f);
    EXPECT_EQ(actor.tintColour, int32_t(MakeColor(170, 170, 190)));
    EXPECT_EQ(actor.spriteMode, PoseActing);
    EXPECT_EQ(GetBattler(0).spriteMode, PoseNormal);
}
