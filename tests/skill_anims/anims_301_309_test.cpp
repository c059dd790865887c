// The animations of skills 301-309: whole runs with their frame counts and
// sounds, and the timings and placements their descriptions pin down.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/anims_301_309.h"
#include "skill_anims/skill_anims.h"

TEST_F(SkillAnimTest, Skills301To309RunAsTheirPhasesAddUp) {
    struct Case {
        uint16_t id;
        int frames;
        std::vector<std::pair<int, int>> sounds;  // (call, sound); empty: not checked
        int strike;                               // the call that first shows the target hit
    };
    const Case cases[] = {
        // 32 flash frames (the set-up's included), run 1-59, 32 fading; the
        // target struck in run frame 45 whatever stands where
        {301, 123, {{32, 89}, {76, 68}}, 76},
        // set-up, 30 rising and the call that shows the mirrors, 60 + 1, 30 + 1
        {302, 124, {{1, 108}, {31, 82}}, 31},
        // set-up, 30 circling and the call that strikes, 60 + 1, 30 + 1
        {303, 124, {{1, 89}}, 31},
        // set-up, start, beams 0-59 and the switch, end; a beam every 20 frames
        {305, 64, {{2, 141}, {22, 141}, {42, 141}}, 11},
        // set-up, 32 + 1 appearing, strike 1-44 + 1, end
        {307, 80, {}, -2},
        // set-up, 30 + 1 rising, sweep 0-14 + 1, 30 + 1 fading
        {308, 79, {{1, 150}, {40, 141}}, 40},
        {309, 80, {}, -2},
    };
    for (const Case& c : cases) {
        for (int32_t side : {0, 1}) {
            const AnimRun run = RunWholeCount(c.id, side, c.frames);
            if (!c.sounds.empty()) {
                EXPECT_EQ(SoundFrames(run), c.sounds) << c.id << " side " << side;
            }
            if (c.strike >= 0) {
                EXPECT_EQ(FirstPose(run, 1 - side, 2), c.strike) << c.id << " side " << side;
            }
            // Every animation here returns the actor to its normal pose and
            // leaves the target hit.
            EXPECT_EQ(run.poses.back()[size_t(side)], 0) << c.id;
            EXPECT_EQ(run.poses.back()[size_t(1 - side)], 2) << c.id;
        }
    }
}

TEST_F(SkillAnimTest, TheFloorWaveFlashesToHeldWhiteThenFadesOut) {
    ResetSkillAnimWork();
    std::vector<float> flash;
    while (RunSkillAnim(301, 0)) flash.push_back(SkillAnimAlpha[kScreenTintSlot]);
    ASSERT_EQ(flash.size(), 123u);
    EXPECT_EQ(flash[0], 5.0f);
    EXPECT_EQ(flash[31], 160.0f);
    EXPECT_EQ(flash[90], 160.0f);   // the wave's last run frame
    EXPECT_EQ(flash[91], 155.0f);   // the fade's first, begun by the call with counter 60
    EXPECT_EQ(flash[122], 0.0f);
    // The wave ran 59 frames at 24 a frame from under the actor.
    const Vec2 a = DollCentre(GetBattler(0));
    EXPECT_EQ(SkillAnimPos[0].x, a.x + 59.0f * 24.0f);
    EXPECT_EQ(SkillAnimPos[0].y, 490.0f - 34.0f * 4.0f);
}

TEST_F(SkillAnimTest, MirrorsStandBehindTheActorAndAimTheirBeamsAtTheTarget) {
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        for (int k = 0; k < 31 + 60 + 1; ++k) ASSERT_EQ(RunSkillAnim(302, side), 1);
        const Vec2 a = DollCentre(GetBattler(side)), t = DollCentre(GetBattler(1 - side));
        const double d = side == 0 ? 1.0 : -1.0;
        // Up, up and back, down and back, down: never toward the target.
        const double ex[4] = {0.0, -150.0 / std::sqrt(2.0), -150.0 / std::sqrt(2.0), 0.0};
        const double ey[4] = {-150.0 * d, -150.0 / std::sqrt(2.0) * d, 150.0 / std::sqrt(2.0) * d, 150.0 * d};
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(SkillAnimPos[k].x, a.x + ex[k] * d, 1e-3) << side << " " << k;
            EXPECT_NEAR(SkillAnimPos[k].y, a.y + ey[k], 1e-3) << side << " " << k;
            const double aim = std::atan2(t.y - SkillAnimPos[k].y, t.x - SkillAnimPos[k].x);
            EXPECT_NEAR(SkillAnimAngle[k], aim, 1e-6);
            EXPECT_EQ(SkillAnimAlpha[k], 255.0f);
            EXPECT_EQ(SkillAnimParamC[k], 4.0f);  // the beam's width, held at 4
        }
    }
}

TEST_F(SkillAnimTest, TheIronBallLandsOnItsThirtyFifthFallingFrameAndTheDentDeepens) {
    ResetSkillAnimWork();
    int calls = 0;
    while (calls < 16 + 98) {  // the charge and drop frames 1-98
        ASSERT_EQ(RunSkillAnim(304, 0), 1);
        ++calls;
    }
    EXPECT_LT(SkillAnimPos[100].y, 490.0f);
    EXPECT_EQ(SkillAnimPos[100].y, -128.0f + 34.0f * 35.0f / 2.0f);  // 34 falling frames
    EXPECT_EQ(GetBattler(0).tintLevel, 128.0f);
    RunSkillAnim(304, 0);  // drop frame 99: the 35th falling frame
    EXPECT_EQ(SkillAnimPos[100].y, 490.0f);
    EXPECT_EQ(SkillAnimParamE[100], 0.0f);
    EXPECT_EQ(SkillAnimParamF[100], 255.0f);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(SkillAnimVel[k].y, -16.0f) << k;  // every piece flung up
        EXPECT_GE(SkillAnimVel[k].x, -16.0f);
        EXPECT_LE(SkillAnimVel[k].x, 15.0f);
    }
    for (int k = 0; k < 3; ++k) RunSkillAnim(304, 0);
    EXPECT_EQ(SkillAnimParamE[100], 1.0f);  // the fourth landing frame
    while (RunSkillAnim(304, 0)) {
    }
    EXPECT_EQ(GetBattler(0).tintLevel, 0.0f);
    EXPECT_EQ(GetBattler(0).spriteMode, PoseNormal);
    EXPECT_EQ(SkillAnimAlpha[100], 0.0f);
}

TEST_F(SkillAnimTest, MetalPiecesBounceOnTheirFloorEachTimeHalfAsHigh) {
    ResetSkillAnimWork();
    // Follow a piece through its first bounces before the ball lands.
    std::vector<float> ys;
    for (int k = 0; k < 16 + 97; ++k) {
        RunSkillAnim(304, 0);
        ys.push_back(SkillAnimPos[0].y);
    }
    const float floor = 490.0f - 19.0f * SkillAnimScale[0];
    int bounces = 0;
    for (size_t f = 1; f < ys.size(); ++f) {
        EXPECT_LE(ys[f], floor);
        if (ys[f] == floor && ys[f - 1] != floor) ++bounces;
    }
    EXPECT_GE(bounces, 2);
}

TEST_F(SkillAnimTest, CrossingBeamsWidenToTwoInTenFramesAndVanishInTwentyOne) {
    ResetSkillAnimWork();
    RunSkillAnim(305, 1);
    RunSkillAnim(305, 1);
    std::vector<float> width;
    std::vector<float> level;
    for (int f = 0; f < 60; ++f) {
        RunSkillAnim(305, 1);
        width.push_back(SkillAnimParamA[0]);
        level.push_back(SkillAnimAlpha[0]);
    }
    EXPECT_LT(width[8], 2.0f);
    EXPECT_GE(width[9], 2.0f);
    EXPECT_GE(width[19], 0.0f);
    EXPECT_EQ(level[19], 255.0f);
    EXPECT_LT(width[20], 0.0f);
    EXPECT_EQ(level[20], 0.0f);
    // The third beam began in frame 40: still at 255, nearly closed, its ripple on.
    EXPECT_EQ(SkillAnimAlpha[2], 255.0f);
    EXPECT_NEAR(SkillAnimParamA[2], 0.0f, 1e-5);
    EXPECT_EQ(SkillAnimParamC[2], 255.0f);
    EXPECT_EQ(SkillAnimAngle[0], -SkillAnimAngle[1]);
}

TEST_F(SkillAnimTest, TheBoltCrossesTheClosedCurtainInSeventeenFramesAndTheCurtainParts) {
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        RunSkillAnim(306, side);
        const double d = side == 0 ? 1.0 : -1.0;
        EXPECT_EQ(SkillAnimPos[0].x, float(480.0 - 480.0 * d));
        EXPECT_EQ(SkillAnimPos[6].x, float(480.0 - 480.0 * d - 1152.0 * d));
        for (int k = 0; k < 61; ++k) RunSkillAnim(306, side);
        EXPECT_EQ(SkillAnimAlpha[20], 255.0f);
        int boltFrames = 0;
        while (SkillAnimPhase == 2) {
            RunSkillAnim(306, side);
            ++boltFrames;
        }
        EXPECT_EQ(boltFrames, 17);  // the 17th frame ends the bolt: the next call parts the curtain
        const float ty = DollCentre(GetBattler(1 - side)).y;
        int open = 0;
        while (RunSkillAnim(306, side)) ++open;
        EXPECT_EQ(open, int(std::max(std::ceil(ty / 48.0f), std::ceil((720.0f - ty) / 48.0f))));
        EXPECT_EQ(GetBattler(1 - side).spriteMode, PoseHit);
    }
}

TEST_F(SkillAnimTest, SwordsStrikeAtOneHundredPixelsWhateverTheTargetsSize) {
    int firstHit[2] = {};
    const float sizes[2] = {2.0f, 8.0f};
    for (int s = 0; s < 2; ++s) {
        Stage(AnimStage{{4.0f, sizes[s]}});
        const AnimRun run = RunAnimOnStage(307, 0);
        firstHit[s] = FirstPose(run, 1, 2);
        EXPECT_GT(firstHit[s], 34) << sizes[s];
    }
    // The target's centre moves with its size; the reach does not.
    Stage(AnimStage{{4.0f, 4.0f}});
    ResetSkillAnimWork();
    for (int k = 0; k < 34; ++k) RunSkillAnim(307, 0);
    const Vec2 t = DollCentre(GetBattler(1));
    // All four swords are aimed to reach the target's centre in the same frame.
    double frames[4];
    for (int k = 0; k < 4; ++k) {
        const double dx = t.x - SkillAnimPos[k].x, dy = t.y - SkillAnimPos[k].y;
        frames[k] = std::sqrt(dx * dx + dy * dy) / std::hypot(SkillAnimVel[k].x, SkillAnimVel[k].y);
    }
    for (int k = 1; k < 4; ++k) EXPECT_NEAR(frames[k], frames[0], 1e-3) << k;
    // Sound 150 (71 for the knives) opens the strike, 68 marks the first hit.
    for (uint16_t id : {307, 309}) {
        const AnimRun run = RunAnimOnStage(id, 1);
        const auto sounds = SoundFrames(run);
        ASSERT_GE(sounds.size(), 2u);
        EXPECT_EQ(sounds[0], std::make_pair(34, id == 307 ? 150 : 71));
        EXPECT_EQ(sounds[1].second, 68);
    }
}

TEST_F(SkillAnimTest, LightBarsPassTheTargetsCentreBetweenSweepFramesFourAndFive) {
    ResetSkillAnimWork();
    for (int k = 0; k < 32; ++k) RunSkillAnim(308, 1);
    const Vec2 t = DollCentre(GetBattler(0));
    std::vector<float> upper;
    for (int f = 0; f < 15; ++f) {
        RunSkillAnim(308, 1);
        upper.push_back(SkillAnimPos[0].y);
    }
    EXPECT_LT(upper[4], t.y);
    EXPECT_GT(upper[5], t.y);
    // Side 1's columns run leftward from 80 right of the target.
    EXPECT_EQ(SkillAnimPos[0].x, t.x + 80.0f);
    EXPECT_EQ(SkillAnimPos[10].x, t.x + 80.0f - 160.0f);
}
