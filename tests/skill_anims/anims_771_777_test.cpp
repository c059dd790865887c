// Skill animations of ids 771-777: whole runs with their call counts, and the
// courses of the squashing actor under its waves, the three waves with rings
// of light, the anger marks, the notes circling the target, the blinking
// speed lines and the notes riding waves over a picture.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "leftover_count.h"
#include "battle/battle_state.h"
#include "framework/constants.h"
#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"

TEST_F(SkillAnimTest, SkillsOf771To777RunTheirWholeCounts) {
    struct Case {
        uint16_t id;
        int framesRunning;
        int targetPose;  // the target's pose when it is over
    };
    const Case cases[] = {
        // set-up, darkening by 4 past 64 (17), F = 0-119 and the leaving
        // call, 16 lifting
        {771, 1 + 17 + 121 + 16, 2},
        // set-up, 16 gathering, F = 0-59 and the leaving call, 62 resting
        {772, 1 + 16 + 61 + 62, 0},
        // set-up, 16 reddening, 64 flashing and the call that sends the
        // waves, F = 0-59 and the leaving call, 16 lifting
        {773, 1 + 16 + 64 + 1 + 61 + 16, 2},
        // set-up, 16 fading in and the call that sounds, F = 1-119 and the
        // leaving call, 16 fading out and the ending call
        {774, 1 + 17 + 120 + 17, 0},
        // set-up, 16 gathering, F = 0-59 and the leaving call, the ending call
        {775, 1 + 16 + 61 + 1, 2},
        // set-up, 16 fading in, F = 0-59 and the leaving call, 16 fading out
        {776, 1 + 16 + 61 + 16, 2},
        // set-up, 16 charging, F = 1-149 and the leaving call, 16 closing
        {777, 1 + 16 + 150 + 16, 0},
    };
    for (const Case& c : cases)
        for (int32_t side : {0, 1}) {
            Stage(AnimStage{{4.0f, 4.0f}, {}, uint32_t(c.id)});
            const AnimRun run = RunWholeCount(c.id, side, c.framesRunning);
            EXPECT_EQ(run.poses.back()[side], 0) << "id " << c.id;
            EXPECT_EQ(run.poses.back()[1 - side], c.targetPose) << "id " << c.id << " side " << side;
            if (c.id != 775) {
                EXPECT_EQ(SkillAnimAlpha[kScreenTintSlot], 0.0f) << "id " << c.id;
            }
            for (int s = 50; s < 53; ++s) EXPECT_EQ(SkillAnimAlpha[s], 0.0f) << "id " << c.id << " slot " << s;
            ExpectRunAloofFromLeftoverCount(run, c.id, side,
                                            [&] { Stage(AnimStage{{4.0f, 4.0f}, {}, uint32_t(c.id)}); });
        }
}

TEST_F(SkillAnimTest, TheActorOf771SquashesAndStretchesUnderItsWavesAndStaysSo) {
    // The squash counter starts at the actor's x scale (1): it squashes on
    // F = 0-28 and 61-90 and stretches on the rest, by 0.2 / 30 a call, so
    // it ends two steps wider and lower than it began.
    const double d = double(0.2f) / 30.0;
    for (int32_t side : {0, 1}) {
        Stage(AnimStage{});
        Battler& actor = GetBattler(side);
        const AnimRun run = RunAnimOnStage(771, side);
        EXPECT_NEAR(actor.spriteScaleX, 1.0 + 2.0 * d, 1e-6) << side;
        EXPECT_NEAR(actor.spriteScaleY, 1.0 - 2.0 * d, 1e-6) << side;
        // The first waves when the dark holds at 64; the second sound at F = 60.
        EXPECT_EQ(SoundFrames(run, 71), (std::vector<int>{17, 78}));
    }
    Stage(AnimStage{});
    Battler& actor = GetBattler(0);
    ResetSkillAnimWork();
    for (int k = 0; k < 18 + 29; ++k) ASSERT_EQ(RunSkillAnim(771, 0), 1);
    EXPECT_NEAR(actor.spriteScaleX, 1.0 - 29.0 * d, 1e-6);
    EXPECT_EQ(SkillAnimAlpha[kScreenTintSlot], 64.0f);
    EXPECT_EQ(SkillAnimAlpha[1], 8.5f);
    // On F = 29 the waves start again and the actor stretches.
    ASSERT_EQ(RunSkillAnim(771, 0), 1);
    EXPECT_EQ(SkillAnimScale[0], 0.0f);
    EXPECT_EQ(SkillAnimAlpha[1], 255.0f);
    EXPECT_NEAR(actor.spriteScaleX, 1.0 - 28.0 * d, 1e-6);
}

TEST_F(SkillAnimTest, TheThreeWavesOf772PointRightUpAndLeftOnBothSides) {
    for (int32_t side : {0, 1}) {
        Stage(AnimStage{});
        ResetSkillAnimWork();
        ASSERT_EQ(RunSkillAnim(772, side), 1);
        const Vec2 a = DollCentre(GetBattler(side));
        const double dx[] = {128.0, 0.0, -128.0}, dy[] = {0.0, -128.0, 0.0};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(SkillAnimPos[i].x, a.x + dx[i], 1e-3) << side << " " << i;
            EXPECT_NEAR(SkillAnimPos[i].y, a.y + dy[i], 1e-3) << side << " " << i;
            EXPECT_NEAR(SkillAnimAngle[i], -PI * i / 2.0, 1e-6);
            EXPECT_EQ(SkillAnimParamB[50 + i], float(10 * i));
            EXPECT_EQ(SkillAnimPos[50 + i].x, a.x);
        }
    }
    Stage(AnimStage{});
    const AnimRun run = RunAnimOnStage(772, 0);
    EXPECT_EQ(SoundFrames(run, 148), std::vector<int>{16});
    EXPECT_TRUE(SoundFrames(run, 71).empty()) << "its rings light without a sound";
    // Ring 0 lights on F = 0 (call 17) and grows by 4/30 a call: at half the
    // actor's size (2) on its 15th call it starts losing 12 a call.
    ResetSkillAnimWork();
    for (int k = 0; k < 17 + 15; ++k) ASSERT_EQ(RunSkillAnim(772, 0), 1);
    EXPECT_NEAR(SkillAnimScale[50], 15 * 4.0 / 30.0, 1e-5);
    EXPECT_EQ(SkillAnimAlpha[50], 243.0f);
    EXPECT_EQ(SkillAnimAlpha[51], 255.0f);
}

TEST_F(SkillAnimTest, TheMarksOf773FlashOnlyOnceTheRedTintHasRisen) {
    for (int32_t side : {0, 1}) {
        const double sigma = side == 1 ? -1.0 : 1.0;
        Stage(AnimStage{});
        Battler& actor = GetBattler(side);
        ResetSkillAnimWork();
        ASSERT_EQ(RunSkillAnim(773, side), 1);
        const Vec2 a = DollCentre(actor);
        EXPECT_EQ(SkillAnimPos[50].x, float(a.x - 32.0 * sigma));
        EXPECT_EQ(SkillAnimPos[50].y, float(a.y - 96.0));
        EXPECT_EQ(SkillAnimPos[51].x, float(a.x + 64.0 * sigma));
        EXPECT_EQ(SkillAnimPos[51].y, float(a.y - 80.0));
        EXPECT_EQ(SkillAnimScale[51], 4.0f);
        for (int k = 0; k < 16; ++k) ASSERT_EQ(RunSkillAnim(773, side), 1);
        EXPECT_EQ(SkillAnimAlpha[kScreenTintSlot], 102.0f);
        EXPECT_EQ(SkillAnimAlpha[50], 0.0f) << "no flash while the tint rises";
        ASSERT_EQ(RunSkillAnim(773, side), 1);
        EXPECT_EQ(SkillAnimAlpha[50], 255.0f);
        // Lit for 8 calls.
        for (int k = 0; k < 7; ++k) ASSERT_EQ(RunSkillAnim(773, side), 1);
        EXPECT_EQ(SkillAnimAlpha[50], 255.0f);
        ASSERT_EQ(RunSkillAnim(773, side), 1);
        EXPECT_EQ(SkillAnimAlpha[50], 0.0f);
        Stage(AnimStage{});
        const float x0 = GetBattler(side).spriteScaleX, y0 = GetBattler(side).spriteScaleY;
        const AnimRun run = RunAnimOnStage(773, side);
        // Mark 0 on the flashing calls 0 and 33, mark 1 on 16 and 49.
        EXPECT_EQ(SoundFrames(run, 68), (std::vector<int>{17, 33, 50, 66}));
        EXPECT_EQ(SoundFrames(run, 71), std::vector<int>{81});
        EXPECT_NEAR(GetBattler(side).spriteScaleX, x0, 1e-6) << "the scales end where they began";
        EXPECT_NEAR(GetBattler(side).spriteScaleY, y0, 1e-6);
    }
}

TEST_F(SkillAnimTest, TheNotesOf774CircleTheTargetThroughItsBackAndSwing) {
    for (int32_t side : {0, 1}) {
        Stage(AnimStage{});
        ResetSkillAnimWork();
        ASSERT_EQ(RunSkillAnim(774, side), 1);
        const Vec2 t = DollCentre(GetBattler(1 - side));
        EXPECT_EQ(SkillAnimPos[0].x, float(t.x + 128.0));
        EXPECT_NEAR(SkillAnimPos[1].x, t.x - 128.0, 1e-3);
        for (int k = 0; k < 17; ++k) ASSERT_EQ(RunSkillAnim(774, side), 1);
        EXPECT_EQ(SkillAnimAlpha[1], 255.0f);
        std::vector<float> behind1;
        for (int f = 1; f < 60; ++f) {
            ASSERT_EQ(RunSkillAnim(774, side), 1);
            EXPECT_EQ(SkillAnimParamB[0], 0.0f) << "note 0 stays in front";
            behind1.push_back(SkillAnimParamB[1]);
        }
        // Note 1 leaves the angle pi after its first turn: from the second
        // call on it is placed in the far half, behind the target.
        EXPECT_EQ(behind1[0], 0.0f);
        EXPECT_EQ(behind1[1], 1.0f);
        EXPECT_EQ(behind1.back(), 1.0f);
        // 59 turns of pi/60: 177 degrees; placed with the angle before the last.
        EXPECT_NEAR(SkillAnimParamA[0], 59.0 * PI / 60.0, 1e-5);
        const double w = 58.0 * PI / 60.0;
        EXPECT_NEAR(SkillAnimPos[0].x, t.x + 128.0 * std::cos(w), 1e-3) << side;
        EXPECT_NEAR(SkillAnimPos[0].y, t.y + 32.0 * std::sin(w), 1e-3) << side;
        // Then they swing where they stand.
        const Vec2 stood = SkillAnimPos[0];
        for (int k = 0; k < 3; ++k) ASSERT_EQ(RunSkillAnim(774, side), 1);
        EXPECT_EQ(SkillAnimPos[0].x, stood.x);
        EXPECT_NEAR(SkillAnimAngle[0], std::sin(16.0 / 64.0) * PI / 8.0, 1e-6);
    }
    Stage(AnimStage{});
    const AnimRun run = RunAnimOnStage(774, 0);
    EXPECT_EQ(SoundFrames(run, 83), (std::vector<int>{17, 77}));
}

TEST_F(SkillAnimTest, TheSpeedLinesOf775BlinkAndStayLitAtTheEnd) {
    Stage(AnimStage{});
    ResetSkillAnimWork();
    for (int k = 0; k < 17; ++k) ASSERT_EQ(RunSkillAnim(775, 1), 1);
    EXPECT_EQ(SkillAnimPos[1002].x, 480.0f);
    EXPECT_EQ(SkillAnimPos[1002].y, 278.0f);
    std::vector<int> lit;
    for (int f = 0; f < 60; ++f) {
        ASSERT_EQ(RunSkillAnim(775, 1), 1);
        lit.push_back(SkillAnimAlpha[1002] > 0.0f ? 1 : 0);
    }
    for (int f = 0; f < 60; ++f) EXPECT_EQ(lit[size_t(f)], f % 8 < 4 ? 1 : 0) << f;
    // Rings grow by 16/30 whatever the actor's size and fade from 8 on.
    EXPECT_EQ(SkillAnimAlpha[50], 0.0f);
    ASSERT_EQ(RunSkillAnim(775, 1), 1);
    ASSERT_EQ(RunSkillAnim(775, 1), 1);
    ASSERT_EQ(RunSkillAnim(775, 1), 0);
    EXPECT_EQ(SkillAnimAlpha[1002], 255.0f);
    EXPECT_EQ(GetBattler(1).spriteMode, PoseNormal);
    Stage(AnimStage{{2.0f, 2.0f}, {}, 1});
    ResetSkillAnimWork();
    for (int k = 0; k < 17 + 15; ++k) ASSERT_EQ(RunSkillAnim(775, 0), 1);
    EXPECT_NEAR(SkillAnimScale[50], 15 * 16.0 / 30.0, 1e-5);
    EXPECT_EQ(SkillAnimAlpha[50], 243.0f);
}

TEST_F(SkillAnimTest, TheMarkOf776FadesInBesideTheActorsHeadWhileWavesSpread) {
    for (int32_t side : {0, 1}) {
        const double sigma = side == 1 ? -1.0 : 1.0;
        Stage(AnimStage{});
        const AnimRun run = RunAnimOnStage(776, side);
        EXPECT_EQ(SoundFrames(run, 71), (std::vector<int>{16, 47}));
        ResetSkillAnimWork();
        ASSERT_EQ(RunSkillAnim(776, side), 1);
        const Vec2 a = DollCentre(GetBattler(side));
        EXPECT_EQ(SkillAnimPos[50].x, float(a.x - 32.0 * sigma));
        EXPECT_EQ(SkillAnimPos[50].y, float(a.y - 96.0));
        EXPECT_NEAR(SkillAnimAngle[50], PI / 4.0, 1e-6);
        for (int k = 0; k < 15; ++k) ASSERT_EQ(RunSkillAnim(776, side), 1);
        EXPECT_EQ(SkillAnimAlpha[50], 239.0625f);
        ASSERT_EQ(RunSkillAnim(776, side), 1);
        EXPECT_EQ(SkillAnimAlpha[50], 255.0f);
        EXPECT_EQ(GetBattler(1 - side).spriteMode, PoseHit);
    }
}

TEST_F(SkillAnimTest, TheNotesOf777RideWavesOverThePictureWithoutStriking) {
    for (int32_t side : {0, 1}) {
        const double sigma = side == 1 ? -1.0 : 1.0;
        Stage(AnimStage{});
        ResetSkillAnimWork();
        for (int k = 0; k < 17; ++k) ASSERT_EQ(RunSkillAnim(777, side), 1);
        EXPECT_EQ(SkillAnimPos[1001].x, 480.0f);
        EXPECT_EQ(SkillAnimPos[1001].y, 278.0f);
        EXPECT_EQ(SkillAnimAlpha[1001], 128.0f);
        const Vec2 a = DollCentre(GetBattler(side)), t = DollCentre(GetBattler(1 - side));
        const double x0 = a.x + 128.0 * sigma;
        const double aim = std::atan2(t.y - a.y, t.x - x0);
        for (int k = 0; k < 21; ++k) ASSERT_EQ(RunSkillAnim(777, side), 1);
        // Count 21: note 0 has ridden 21 steps of 8, swaying by 32 sin(20/8)
        // (up first on side 1); note 2 leaves now.
        EXPECT_NEAR(SkillAnimPos[0].x, x0 + 21.0 * 8.0 * std::cos(aim), 1e-3) << side;
        EXPECT_NEAR(SkillAnimPos[0].y, a.y + 21.0 * 8.0 * std::sin(aim) + 32.0 * std::sin(20.0 * 0.125 * sigma), 1e-3)
            << side;
        EXPECT_NEAR(SkillAnimAngle[0], std::sin(-SkillAnimPos[0].x / 64.0) * PI / 8.0, 1e-6);
        EXPECT_EQ(SkillAnimAlpha[2], 255.0f);
        EXPECT_EQ(SkillAnimAlpha[3], 0.0f);
        Stage(AnimStage{});
        const AnimRun run = RunAnimOnStage(777, side);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(SoundFrames(run, 83 + i), std::vector<int>{17 + 10 * i}) << i;
        EXPECT_TRUE(SoundFrames(run, 68).empty());
        for (const auto& poses : run.poses) EXPECT_EQ(poses[1 - side], 0);
    }
}

TEST_F(SkillAnimTest, TheWavesOf771AreMirroredBySideThoseOf772NeverAndTheLinesOf775OnSideOne) {
    // The pictures drawn in blend alpha by the current draw-front: waves and
    // speed lines; a mirrored one maps its left edge to the right.
    const auto mirrored = [] {
        ResetDrawTrace();
        DrawSkillAnimFront();
        std::vector<bool> out;
        for (const DrawCommand& c : GetDrawTrace())
            if (c.kind == DrawKind::Quad && c.blendMode == kBlendAlpha && c.image != 0) out.push_back(c.u[0] > c.u[1]);
        ResetDrawTrace();
        return out;
    };
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        for (int k = 0; k < 18 + 10; ++k) ASSERT_EQ(RunSkillAnim(771, side), 1);
        // Wave 0 is flipped on side 0, wave 1 on side 1.
        EXPECT_EQ(mirrored(), (std::vector<bool>{side == 0, side == 1})) << side;
        ResetSkillAnimWork();
        for (int k = 0; k < 17 + 10; ++k) ASSERT_EQ(RunSkillAnim(772, side), 1);
        EXPECT_EQ(mirrored(), (std::vector<bool>{false, false, false})) << side;
        ResetSkillAnimWork();
        for (int k = 0; k < 17 + 1; ++k) ASSERT_EQ(RunSkillAnim(775, side), 1);
        EXPECT_EQ(mirrored(), std::vector<bool>{side == 1}) << side;
    }
}

TEST_F(SkillAnimTest, TheFirstSquashOf771IsShorterByTheActorsStartingScale) {
    // The squash counter starts at the x scale truncated: at 5 the actor
    // squashes on F = 0-24 only, then stretches.
    const double d = double(0.2f) / 30.0;
    Stage(AnimStage{});
    Battler& actor = GetBattler(0);
    actor.spriteScaleX = 5.0f;
    ResetSkillAnimWork();
    for (int k = 0; k < 18 + 25; ++k) ASSERT_EQ(RunSkillAnim(771, 0), 1);
    EXPECT_NEAR(actor.spriteScaleX, 5.0 - 25.0 * d, 1e-5);
    ASSERT_EQ(RunSkillAnim(771, 0), 1);
    EXPECT_NEAR(actor.spriteScaleX, 5.0 - 24.0 * d, 1e-5);
}
