// Skill animations 266-278, the end of the earth block: whole runs with their
// exact frame counts, the members that differ from their masters (sounds, the
// doll they play around, an earlier end), the sweeping band, the quake and its
// eruptions, the golden lights and the thrown ball that hits or misses.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "framework/constants.h"
#include "battle/battle_state.h"
#include "battle_scene/background_anim.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"

namespace {
bool TargetEverHit(const AnimRun& run, int32_t side) {
    for (const auto& p : run.poses)
        if (p[size_t(1 - side)] == PoseHit) return true;
    return false;
}

struct WholeRun {
    uint16_t id;
    int framesRunning;
    bool targetHit;
};

const WholeRun kWholeRuns[] = {
    // set-up, fade in 32 (7.96875 a frame), sweep 60, fade out 32
    {268, 1 + 32 + 60 + 32, false},
    // set-up, start, rain 100, the switch, end
    {270, 1 + 1 + 100 + 1 + 1, true},
    {272, 1 + 1 + 150 + 1 + 1, true},
    // charge 16 (the set-up its first), quake 179, settle 16 (256 by 16)
    {276, 16 + 179 + 16, true},
    // set-up, back light 61, front light 120, fade 61
    {277, 1 + 61 + 120 + 61, false},
};

}  // namespace

TEST_F(SkillAnimTest, EarthSkillsOfTheBlockEndRunTheirExactFrameCountsOnBothSides) {
    for (const WholeRun& w : kWholeRuns)
        for (int32_t side : {0, 1}) {
            const AnimRun run = RunWholeCount(w.id, side, w.framesRunning);
            EXPECT_EQ(run.poses.back()[size_t(side)], PoseNormal) << "id " << w.id;
            EXPECT_EQ(TargetEverHit(run, side), w.targetHit) << "id " << w.id;
            if (w.targetHit) {
                EXPECT_EQ(run.poses.back()[size_t(1 - side)], PoseHit) << "id " << w.id;
            }
        }
}

TEST_F(SkillAnimTest, MembersDifferFromTheirMastersOnlyWhereTheyShould) {
    // Circling orbs: 266 sounds 89 where 15 sounds 71, and not the closing 68.
    const AnimRun orbs15 = RunAnimOnStage(15, 0), orbs266 = RunAnimOnStage(266, 0);
    EXPECT_EQ(orbs266.framesRunning, orbs15.framesRunning);
    EXPECT_EQ(CallsWithSound(orbs266, 89), CallsWithSound(orbs15, 71));
    EXPECT_FALSE(CallsWithSound(orbs15, 68).empty());
    EXPECT_TRUE(CallsWithSound(orbs266, 68).empty());
    EXPECT_TRUE(CallsWithSound(orbs266, 71).empty());

    // Falling traps: the ring's fade from 255 by 8.5 reaches exactly 0, where
    // 267 ends one frame before 219.
    EXPECT_EQ(RunAnimOnStage(267, 0).framesRunning, RunAnimOnStage(219, 0).framesRunning - 1);
    RunCalls(267, 1, 1);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(SkillAnimScale[k], 2.0f);
        EXPECT_EQ(SkillAnimAngle[k], 0.0f);
    }

    // Mud balls run 178's step unchanged.
    EXPECT_EQ(RunAnimOnStage(269, 1).framesRunning, RunAnimOnStage(178, 1).framesRunning);

    // Earth orb fans: 231's two fans of four with sound 92 in place of 71.
    const AnimRun fans231 = RunAnimOnStage(231, 0), fans271 = RunAnimOnStage(271, 0);
    EXPECT_EQ(fans271.framesRunning, fans231.framesRunning);
    EXPECT_EQ(CallsWithSound(fans271, 92), CallsWithSound(fans231, 71));
    EXPECT_TRUE(CallsWithSound(fans271, 71).empty());
}

TEST_F(SkillAnimTest, TheSpiralOfTwoSeventyFourRisesAroundTheActorAndLeavesTheTargetAlone) {
    for (int32_t side : {0, 1}) {
        SetDollPose(GetBattler(1 - side), PoseNormal);  // 172 of the last round hit it
        const AnimRun run = RunAnimOnStage(274, side), master = RunAnimOnStage(172, side);
        EXPECT_EQ(run.framesRunning, master.framesRunning);
        EXPECT_EQ(CallsWithSound(run, 112), CallsWithSound(master, 98));
        EXPECT_TRUE(CallsWithSound(run, 98).empty());
        EXPECT_FALSE(TargetEverHit(run, side));
        // Set-up: the ground ring lies under the actor.
        Battler& target = GetBattler(1 - side);
        target.tintLevel = 0.0f;
        RunCalls(274, side, 1 + 16 + 30);
        EXPECT_EQ(SkillAnimPos[kAuraSlot].x, DollCentre(GetBattler(side)).x);
        EXPECT_EQ(target.tintLevel, 0.0f);
    }
}

TEST_F(SkillAnimTest, TheSandBandMovesNineHundredNinetyTwoPixelsWithTheActorsDirection) {
    for (int32_t side : {0, 1}) {
        const double d = side == 0 ? 1.0 : -1.0;
        RunCalls(268, side, 1);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(SkillAnimPos[1001 + k].x, float(480.0 - 1080.0 * k * d)) << k;
        while (RunSkillAnim(268, side) == 1) {
        }
        for (int k = 0; k < 3; ++k) EXPECT_EQ(SkillAnimPos[1001 + k].x, float(480.0 - 1080.0 * k * d + 992.0 * d)) << k;
        EXPECT_EQ(SkillAnimAlpha[1001], 0.0f);
    }
    const AnimRun run = RunAnimOnStage(268, 0);
    EXPECT_EQ(CallsWithSound(run, 146), std::vector<int>{2});
}

TEST_F(SkillAnimTest, StonesBounceOnceOffTheFloorAwayFromTheTarget) {
    RunCalls(270, 0, 2);
    const float tx = DollCentre(GetBattler(1)).x;
    for (int k = 0; k < 6; ++k) {
        const double off = double(SkillAnimPos[k].x) - double(tx);
        EXPECT_EQ(std::fmod(off, 4.0), 0.0) << k;  // whole size classes
        EXPECT_LE(std::fabs(off), 60.0) << k;
        EXPECT_GE(SkillAnimParamD[k], 0.0f);
        EXPECT_LE(SkillAnimParamD[k], 5.0f);  // one of the six cells
    }
    // Stone 0 launches in rain frame 0; track it to its bounce.
    float before = 0.0f, xAtBounce = 0.0f;
    int bounces = 0;
    for (int c = 0; c < 100; ++c) {
        const float vy = SkillAnimVel[0].y;
        before = SkillAnimVel[0].x;
        ASSERT_EQ(RunSkillAnim(270, 0), 1);
        if (SkillAnimVel[0].y == -12.0f && vy >= 0.0f) {
            ++bounces;
            xAtBounce = SkillAnimPos[0].x;
            EXPECT_GT(double(SkillAnimPos[0].y), 490.0 - 36.0);
            EXPECT_EQ(SkillAnimVel[0].x, float(double(before) - (double(tx) - double(xAtBounce)) * 0.1));
        }
    }
    EXPECT_EQ(bounces, 1);
    EXPECT_EQ(SkillAnimParamC[0], 1.0f);
    EXPECT_GT(SkillAnimPos[0].y, 720.0f);  // out of the screen at the end of the rain
}

TEST_F(SkillAnimTest, TheQuakeAlternatesTheShakeAndEruptsNearestFirst) {
    for (int32_t side : {0, 1}) {
        RunCalls(276, side, 16);
        // The nearest eruption to the actor waits 0 frames, the farthest 64.
        const double actorX = DollCentre(GetBattler(side)).x;
        const int nearest = side == 0 ? 4 : 0, farthest = side == 0 ? 0 : 4;
        EXPECT_LT(std::fabs(SkillAnimPos[nearest].x - actorX), std::fabs(SkillAnimPos[farthest].x - actorX));
        const float gx = DollCentre(GetBattler(1 - side)).x;
        EXPECT_EQ(SkillAnimPos[2].x, float(double(gx) + 160.0 * std::cos(PI / 2.0)));
        EXPECT_EQ(SkillAnimPos[2].y, float(490.0 + 80.0));
        const int starts[5] = {18, 33, 49, 65, 81};  // nearest to farthest
        double a = 32.0;
        for (int n = 1; n <= 179; ++n) {
            ASSERT_EQ(RunSkillAnim(276, side), 1);
            a = std::max(0.0, double(float(a - 0.2)));
            const float half = float(a / 2.0);
            EXPECT_EQ(ScreenShake.y, (n / 2) % 2 == 1 ? half : -half) << n;
            for (int j = 0; j < 5; ++j) {
                const int i = side == 0 ? 4 - j : j;
                const bool shown = n >= starts[j] && n < starts[j] + 27;
                EXPECT_EQ(SkillAnimAlpha[i] > 0.0f, shown) << "eruption " << i << " frame " << n;
            }
            if (n == 16) {
                EXPECT_EQ(SkillAnimAlpha[10], 128.0f);
            }
        }
        ASSERT_EQ(RunSkillAnim(276, side), 1);  // the first settle frame
        EXPECT_EQ(ScreenShake.x, 0.0f);
        EXPECT_EQ(ScreenShake.y, 0.0f);
        EXPECT_EQ(SkillAnimAlpha[10], 112.0f);
    }
    const AnimRun run = RunAnimOnStage(276, 0);
    EXPECT_EQ(CallsWithSound(run, 80), std::vector<int>{17});
}

TEST_F(SkillAnimTest, TheBackLightReachesItsLevelOnTheSixtyFirstFrame) {
    // The back light in slot 1001, the front light in slot 1002.
    RunCalls(277, 0, 1 + 60);
    EXPECT_LT(SkillAnimAlpha[1001], 128.0f);
    EXPECT_EQ(SkillAnimAlpha[1002], 0.0f);
    RunCalls(277, 0, 1 + 61);
    EXPECT_EQ(SkillAnimAlpha[1001], 128.0f);
    RunCalls(277, 0, 1 + 61 + 60);
    EXPECT_EQ(SkillAnimAlpha[1002], 255.0f);
    const AnimRun run = RunAnimOnStage(277, 1);
    EXPECT_EQ(CallsWithSound(run, 153), std::vector<int>{2});
    EXPECT_EQ(run.poses[1][1], PoseActing);
}

TEST_F(SkillAnimTest, TheEarthBallBurstsOnItsHitOrFliesTheWholeThrowWhenItMisses) {
    // A hit: the flash runs 60 frames from the hit frame, then the fade of 32.
    for (int32_t side : {0, 1}) {
        const AnimRun run = RunAnimOnStage(278, side);
        const std::vector<int> hits = CallsWithSound(run, 154);
        ASSERT_EQ(hits.size(), 1u);
        const int hitFrame = hits[0] - 33;  // throw frames count from 1
        EXPECT_EQ(CallsWithSound(run, 89), std::vector<int>{34});
        EXPECT_EQ(run.framesRunning, 1 + 32 + hitFrame + 59 + 32) << side;
        EXPECT_EQ(run.poses.back()[size_t(1 - side)], PoseHit);
        EXPECT_EQ(run.poses.back()[size_t(side)], PoseNormal);
    }
    // The ball starts 64 size classes above the actor, pointed along its course.
    RunCalls(278, 0, 1);
    const Vec2 a = DollCentre(GetBattler(0)), t = DollCentre(GetBattler(1));
    EXPECT_EQ(SkillAnimPos[0].y, float(double(a.y) - 256.0));
    const double theta = std::atan2(double(t.y) - double(SkillAnimPos[0].y), double(t.x) - double(a.x));
    EXPECT_EQ(SkillAnimAngle[0], float(theta + PI / 2.0));
    EXPECT_NEAR(SkillAnimVel[0].x, 32.0 * std::cos(theta), 1e-4);

    // A target of size class 0 has no body to hit: no flash, no sound 154,
    // its pose untouched; the throw runs its 119 frames.
    Stage(AnimStage{{4.0f, 0.0f}, {}, 1});
    const AnimRun miss = RunAnimOnStage(278, 0);
    EXPECT_TRUE(CallsWithSound(miss, 154).empty());
    EXPECT_FALSE(TargetEverHit(miss, 0));
    EXPECT_EQ(miss.framesRunning, 1 + 32 + 119 + 1 + 32);
}
