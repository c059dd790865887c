// Skill animations 254-265 of the earth block: whole runs with their exact
// frame counts, the timing of hits, launches and sounds, the courses of the
// thrown and circling sprites on both sides.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "framework/constants.h"
#include "battle/battle_state.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"

namespace {
struct WholeRun {
    uint16_t id;
    int framesRunning;
    bool targetHit;
};

const WholeRun kWholeRuns[] = {
    // set-up, charge 16, beams 89, the switch, fade 11 (128 by 12)
    {255, 1 + 16 + 89 + 1 + 11, true},
    // set-up, circle 60, switch, crash 20, switch, fade 30, the closing call
    {256, 1 + 60 + 1 + 20 + 1 + 30 + 1, true},
    // set-up, charge 16, spikes 90, switch, settle 60 and the aura out (192 by 16)
    {257, 1 + 16 + 90 + 1 + 60 + 12, true},
    // set-up, charge 16, spiral 120, switch, fade 16, closing call
    {260, 1 + 16 + 120 + 1 + 16 + 1, true},
    // set-up, start, rain 120, switch, end
    {262, 1 + 1 + 120 + 1 + 1, true},
    // set-up, rise 30, switch, wave 90, switch, fall 30, closing call
    {263, 1 + 30 + 1 + 90 + 1 + 30 + 1, true},
    // set-up, start, rain 150, switch, end
    {265, 1 + 1 + 150 + 1 + 1, true},
};

}  // namespace

TEST_F(SkillAnimTest, EarthSkillsRunTheirExactFrameCountsOnBothSides) {
    for (const WholeRun& w : kWholeRuns)
        for (int32_t side : {0, 1}) {
            const AnimRun run = RunWholeCount(w.id, side, w.framesRunning);
            EXPECT_EQ(run.poses.back()[size_t(side)], 0) << "id " << w.id;
            EXPECT_EQ(run.poses.back()[size_t(1 - side)], w.targetHit ? 2 : 0) << "id " << w.id;
        }
}

TEST_F(SkillAnimTest, SevenBeamsWidenHoldAndNarrowAcrossTheField) {
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        GetBattler(0).spriteMode = GetBattler(1).spriteMode = PoseNormal;
        Battler& target = GetBattler(1 - side);
        std::vector<float> width;
        std::vector<uint8_t> pose;
        for (int k = 0; k < 1 + 16 + 89; ++k) {
            ASSERT_EQ(RunSkillAnim(255, side), 1);
            width.push_back(SkillAnimParamA[6]);
            pose.push_back(target.spriteMode);
        }
        const size_t b = 17;  // beam frame n is call 17 + n, index 16 + n
        auto at = [&](int n) { return width[b + size_t(n) - 1]; };
        EXPECT_EQ(at(4), 8.0f);
        for (int n : {5, 59, 60, 79}) EXPECT_EQ(at(n), 10.0f) << n;
        EXPECT_EQ(at(80), 9.0f);
        EXPECT_EQ(at(89), 0.0f);
        EXPECT_EQ(pose[b + 8], 0);
        EXPECT_EQ(pose[b + 9], 2);  // beam frame 10
        // Beam 6 runs 960 pixels toward the target, 40 below its centre.
        const Vec2 a = DollCentre(GetBattler(side)), t = DollCentre(target);
        const double d = side == 0 ? 1.0 : -1.0;
        EXPECT_EQ(SkillAnimPos[6].x, float(a.x + 128.0 * d));
        EXPECT_EQ(SkillAnimPos[6].y, float(t.y + 40.0));
        EXPECT_EQ(SkillAnimGoal[6].x, float(SkillAnimPos[6].x + 960.0 * d));
        EXPECT_FLOAT_EQ(SkillAnimAngle[6], side == 0 ? 0.0f : float(PI));
    }
}

TEST_F(SkillAnimTest, FourRocksCircleThenCrossTheTargetToTheFarSide) {
    for (int32_t side : {0, 1}) {
        const Vec2 t = DollCentre(GetBattler(1 - side));
        const double d = side == 0 ? 1.0 : -1.0;
        // After the circle: 60 turns of 0.04 pi; rock 1 started at pi/2 x d.
        RunCalls(256, side, 1 + 60);
        float a = float(PI / 2.0 * d);
        for (int k = 0; k < 60; ++k) a = float(double(a) + 0.04 * PI * d);
        EXPECT_EQ(SkillAnimParamA[1], a);
        EXPECT_NEAR(SkillAnimPos[1].x, t.x + 200.0 * std::cos(a), 1e-3);
        EXPECT_NEAR(SkillAnimPos[1].y, t.y + 200.0 * std::sin(a), 1e-3);
        EXPECT_EQ(SkillAnimAlpha[1], 255.0f);
        // The crash: ten still frames, ten of 40 pixels inward, through the
        // centre to the opposite side.
        for (int k = 0; k < 1 + 20; ++k) ASSERT_EQ(RunSkillAnim(256, side), 1);
        EXPECT_EQ(SkillAnimParamB[1], -200.0f);
        EXPECT_NEAR(SkillAnimPos[1].x, t.x - 200.0 * std::cos(a), 1e-3);
        EXPECT_NEAR(SkillAnimPos[1].y, t.y - 200.0 * std::sin(a), 1e-3);
        EXPECT_FLOAT_EQ(SkillAnimAngle[1], float(double(a) - PI / 2.0));
    }
}

TEST_F(SkillAnimTest, RockSpikesBurstInTurnAndTheFirstHitsSevenFramesAfterItsLaunch) {
    const AnimRun run = RunAnimOnStage(257, 0);
    // Spike frame n is call 18 + n.
    EXPECT_EQ(CallsWithSound(run, 112), (std::vector<int>{18, 28, 38}));
    EXPECT_EQ(run.poses[size_t(18 + 6 - 1)][1], 0);
    EXPECT_EQ(run.poses[size_t(18 + 7 - 1)][1], 2);
    // The spikes stand 16 size classes apart on the ground line, the first
    // toward the actor.
    RunCalls(257, 1, 1);
    const float tx = DollCentre(GetBattler(0)).x;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(SkillAnimPos[i].x, float(tx - 64.0 * (i - 1))) << i;
        EXPECT_EQ(SkillAnimPos[i].y, 490.0f);
    }
}

TEST_F(SkillAnimTest, GrainsLeaveFromTheMiddleOutUnderABrownTintThatComesAndGoes) {
    ResetSkillAnimWork();
    for (int k = 0; k < 17; ++k) ASSERT_EQ(RunSkillAnim(258, 0), 1);
    EXPECT_EQ(SkillAnimAlpha[kScreenTintSlot], 64.0f);
    // Volley frames 0, 2, 4, 6 launch grain 3, then 2 and 4, 1 and 5, 0 and 6.
    const int order[7] = {6, 4, 2, 0, 2, 4, 6};
    for (int c = 0; c < 7; ++c) {
        ASSERT_EQ(RunSkillAnim(258, 0), 1);
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(SkillAnimAlpha[k] != 0.0f, order[k] <= c) << "frame " << c << " grain " << k;
    }
    const float startX = DollCentre(GetBattler(0)).x + 128.0f;
    EXPECT_EQ(SkillAnimPos[3].x, startX + 7 * 24.0f);
    EXPECT_EQ(SkillAnimPos[0].y, DollCentre(GetBattler(1)).y - 48.0f);
    int calls = 1 + 17 + 7;
    float tint = 0.0f;
    while (RunSkillAnim(258, 0)) {
        ++calls;
        tint = SkillAnimAlpha[kScreenTintSlot];
    }
    EXPECT_EQ(tint, 0.0f);
    // Every grain hits the target on the standard stage and fades, so the
    // volley ends long before its 90 frames.
    EXPECT_LT(calls, 17 + 90 + 11);
    EXPECT_EQ(GetBattler(1).spriteMode, PoseHit);
}

TEST_F(SkillAnimTest, ThreeStonesFlyAtTheirHeightsEachLaunchedOnItsOwnFrame) {
    for (int32_t side : {0, 1}) {
        const AnimRun run = RunAnimOnStage(259, side);
        EXPECT_TRUE(run.ended);
        // Volley frame n is call 18 + n; a hit releases no stone early.
        EXPECT_EQ(CallsWithSound(run, 92), (std::vector<int>{18, 28, 38})) << side;
        RunCalls(259, side, 18);
        const double d = side == 0 ? 1.0 : -1.0;
        const Vec2 t = DollCentre(GetBattler(1 - side));
        EXPECT_EQ(SkillAnimVel[0].x, float(32.0 * d));
        EXPECT_EQ(SkillAnimPos[0].y, t.y);
        EXPECT_EQ(SkillAnimPos[1].y, t.y + 64.0f);
        EXPECT_EQ(SkillAnimPos[2].y, t.y - 64.0f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(SkillAnimParamD[i], 0.0f);
            EXPECT_LE(SkillAnimParamD[i], 5.0f);
        }
    }
}

TEST_F(SkillAnimTest, AStoneThatMissesLetsTheThrowRunItsFullLength) {
    // A tiny target set off the stone's 32-pixel grid: nothing touches it.
    Stage(AnimStage{{4.0f, 0.0f}, {{0.0f, 0.0f}, {5.0f, 0.0f}}, 1});
    const Vec2 a = DollCentre(GetBattler(0)), t = DollCentre(GetBattler(1));
    ASSERT_NE(std::fmod(double(t.x) - (a.x + 128.0), 32.0), 0.0);
    const AnimRun run = RunAnimOnStage(261, 0);
    // set-up, charge 16, throw 90, switch, fade 11
    EXPECT_EQ(run.framesRunning, 1 + 16 + 90 + 1 + 11);
    EXPECT_TRUE(SoundFrames(run, 68).empty());
    for (const auto& p : run.poses) EXPECT_NE(p[1], 2);
}

TEST_F(SkillAnimTest, ThreeStonesThatMissAreClearedInTheFadesLastFrame) {
    // Nothing touches the tiny target: the stones fly on at full level
    // through the whole volley, and the fade's last frame puts them out.
    Stage(AnimStage{{4.0f, 0.0f}, {{0.0f, 0.0f}, {5.0f, 0.0f}}, 1});
    // set-up, charge 16, volley 90, switch, fade 11
    const int running = 1 + 16 + 90 + 1 + 11;
    RunCalls(259, 0, running - 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SkillAnimAlpha[i], 255.0f) << i;
    ContinueCalls(259, 0, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SkillAnimAlpha[i], 0.0f) << i;
    EXPECT_EQ(RunSkillAnim(259, 0), 0);
}

TEST_F(SkillAnimTest, OrbsSpiralUpAroundTheTargetSwitchingLayers) {
    for (int32_t side : {0, 1}) {
        RunCalls(260, side, 1);
        EXPECT_EQ(SkillAnimAngle[0], side == 0 ? float(PI) : 0.0f);
        const AnimRun run = RunAnimOnStage(260, side);
        EXPECT_EQ(CallsWithSound(run, 112), std::vector<int>{17});
        EXPECT_EQ(run.poses[16][size_t(1 - side)], 2);
        RunCalls(260, side, 1 + 16 + 120);
        for (int i = 12; i < 16; ++i) EXPECT_EQ(SkillAnimAlpha[i], 0.0f) << i;
        // Orb 0 rose 120 x size / 2 and turned 120 times; its flag follows
        // the sign of its angle before the last turn.
        EXPECT_EQ(SkillAnimGoal[0].y, 426.0f - 120 * 2.0f);
        EXPECT_EQ(SkillAnimAlpha[0], 255.0f);
        const double before =
            std::remainder(double(SkillAnimAngle[0]) + (side == 0 ? 1.0 : -1.0) * PI / 20.0, 2.0 * PI);
        if (std::fabs(before) > 1e-6) { EXPECT_EQ(SkillAnimParamF[0], before < 0.0 ? 1.0f : 0.0f); }
        // The fade: the aura is gone after 12 of its 16 frames.
        for (int k = 0; k < 1 + 12; ++k) ASSERT_EQ(RunSkillAnim(260, side), 1);
        EXPECT_EQ(SkillAnimScale[kAuraSlot], 0.0f);
    }
}

TEST_F(SkillAnimTest, BigOrbsLandThirtyEightFramesAfterLaunchAndErupt) {
    const AnimRun run = RunAnimOnStage(262, 0);
    // Rain frame n is call 3 + n: launches 10 apart, landings 38 later.
    EXPECT_EQ(CallsWithSound(run, 113), (std::vector<int>{3, 13, 23, 33, 43, 53, 63, 73}));
    EXPECT_EQ(CallsWithSound(run, 80), (std::vector<int>{41, 51, 61, 71, 81, 91, 101, 111}));
    EXPECT_EQ(run.poses[39][1], 0);
    EXPECT_EQ(run.poses[40][1], 2);
    // Orb 0's eruption plays 7 cells of 4 frames from its landing (rain
    // frame 38) and is gone after rain frame 65.
    RunCalls(262, 0, 2 + 38 + 27);
    EXPECT_EQ(SkillAnimAlpha[8], 255.0f);
    EXPECT_EQ(SkillAnimParamA[8], 6.0f);
    ASSERT_EQ(RunSkillAnim(262, 0), 1);
    EXPECT_EQ(SkillAnimAlpha[8], 0.0f);
    EXPECT_EQ(SkillAnimPos[8].y, 490.0f);
}

TEST_F(SkillAnimTest, TheWaveOfBarsTravelsTowardTheTarget) {
    for (int32_t side : {0, 1}) {
        RunCalls(263, side, 1);
        EXPECT_EQ(SkillAnimPos[0].x, 0.0f);
        EXPECT_EQ(SkillAnimPos[60].x, 960.0f);
        EXPECT_EQ(SkillAnimPos[30].y, 540.0f);
        // Find the crest (the longest bar) now and ten frames on.
        auto crest = [] {
            int best = 0;
            for (int i = 1; i < 61; ++i)
                if (SkillAnimParamC[i] > SkillAnimParamC[best]) best = i;
            return best;
        };
        for (int k = 0; k < 10; ++k) ASSERT_EQ(RunSkillAnim(263, side), 1);
        const int first = crest();
        for (int k = 0; k < 10; ++k) ASSERT_EQ(RunSkillAnim(263, side), 1);
        if (side == 0) EXPECT_GT(crest(), first);
        else EXPECT_LT(crest(), first);
        for (int i = 0; i < 61; ++i) {
            EXPECT_GE(SkillAnimParamC[i], 1.0f);
            EXPECT_LE(SkillAnimParamC[i], 3.0f);
        }
    }
}

TEST_F(SkillAnimTest, FourteenGrainsFanOutButAllPointAtTheTarget) {
    for (int32_t side : {0, 1}) {
        RunCalls(264, side, 1);
        const double d = side == 0 ? 1.0 : -1.0;
        const Vec2 a = DollCentre(GetBattler(side)), t = DollCentre(GetBattler(1 - side));
        const Vec2 s{float(a.x + 128.0 * d), a.y};
        const double b = std::atan2(double(t.y) - s.y, double(t.x) - s.x);
        for (int g = 0; g < 7; ++g)
            for (int j = 0; j < 2; ++j) {
                const int k = 2 * g + j;
                const double course = std::atan2(double(SkillAnimVel[k].y), double(SkillAnimVel[k].x));
                EXPECT_NEAR(std::remainder(course - b, 2.0 * PI), (4 * g - 14) * PI / 180.0 * d, 1e-6) << k;
                EXPECT_NEAR(std::hypot(SkillAnimVel[k].x, SkillAnimVel[k].y), 24.0, 1e-4);
                EXPECT_FLOAT_EQ(SkillAnimAngle[k], float(PI / 2.0 + b));
                EXPECT_EQ(SkillAnimParamA[k], float(8 * j));
            }
        const AnimRun run = RunAnimOnStage(264, side);
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(CallsWithSound(run, 71), (std::vector<int>{18, 26})) << side;
    }
}

TEST_F(SkillAnimTest, StonesBounceOffTheTargetOnceAndOffTheFloorOnce) {
    // A stone falling straight on the target's centre: its test point 36 up
    // and left of it touches the picture, it is knocked upward; later the
    // floor sends it up once more and it falls away.
    RunCalls(265, 0, 2);
    const Vec2 t = DollCentre(GetBattler(1));
    const float x0 = SkillAnimPos[0].x;
    EXPECT_GE(x0, t.x - 60.0f);
    EXPECT_LE(x0, t.x + 60.0f);
    std::vector<float> vy;
    for (int k = 0; k < 150; ++k) {
        ASSERT_EQ(RunSkillAnim(265, 0), 1);
        vy.push_back(SkillAnimVel[0].y);
    }
    int bounces = 0;
    for (size_t k = 1; k < vy.size(); ++k)
        if (vy[k] == -12.0f && vy[k - 1] > 0.0f) ++bounces;
    EXPECT_EQ(bounces, 2);
    EXPECT_EQ(SkillAnimParamB[0], 1.0f);
    EXPECT_EQ(SkillAnimParamC[0], 1.0f);
    EXPECT_GT(SkillAnimPos[0].y, 720.0f);
    // Knocked away from the target's centre.
    if (x0 != t.x) { EXPECT_EQ(SkillAnimVel[0].x < 0.0f, x0 < t.x); }
}
