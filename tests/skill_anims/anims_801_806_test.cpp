// Skill animations of ids 801-806: whole runs with the call counts their
// phases give, and the behaviours those counts rest on, on the standard stage
// (size class 4 on both sides).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "leftover_count.h"
#include "battle/battle_state.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/skill_anims.h"
#include "step_through.h"

TEST_F(SkillAnimTest, SkillsOf801To805RunTheirWholeCounts) {
    struct Case {
        uint16_t id;
        int framesRunning;
    };
    const Case cases[] = {
        // the set-up falls into the 16 darkening calls; the glow to the flash
        // out (counter 192) and the call after it, which already brightens;
        // 15 more brightening calls (64 by 4)
        {801, 16 + 192 + 16},
        {802, 1 + 1 + 179 + 1 + 1},  // the aura of 12 shuts in one call
        {803, 1 + 16 + 90 + 1 + 11},
        {804, 1 + 31 + 90 + 1 + 31},
        {805, 1 + 30 + 1 + 60 + 1 + 16},
    };
    for (const Case& c : cases)
        for (int32_t side : {0, 1}) {
            Stage(AnimStage{{4.0f, 4.0f}, {}, uint32_t(c.id)});
            const AnimRun run = RunWholeCount(c.id, side, c.framesRunning);
            EXPECT_EQ(run.poses.back()[side], 0) << "id " << c.id;
            EXPECT_EQ(run.poses.back()[1 - side], 2) << "id " << c.id << ": the target keeps its hit pose";
            ExpectRunAloofFromLeftoverCount(run, c.id, side,
                                            [&] { Stage(AnimStage{{4.0f, 4.0f}, {}, uint32_t(c.id)}); });
        }
}

TEST_F(SkillAnimTest, TheBeamsOf801ConvergeOnTheActorsLineAndTheProbeStrikes) {
    for (int32_t side : {0, 1}) {
        const Vec2 a = DollCentre(GetBattler(side)), t = DollCentre(GetBattler(1 - side));
        std::vector<int> fullCalls[16];
        float topGlow = 0.0f, topFlash = 0.0f;
        int firstHitCall = -1;
        StepThrough(801, side, [&](int k) {
            if (k == 0) {
                for (int j = 0; j < 16; ++j) {
                    EXPECT_EQ(SkillAnimGoal[j].x, a.x);
                    EXPECT_EQ(SkillAnimGoal[j].y, t.y);
                }
                EXPECT_EQ(GetBattler(side).tintColour, int32_t(MakeColor(255, 255, 255)));
            }
            for (int j = 0; j < 16; ++j)
                if (SkillAnimPhase == 2 && SkillAnimScale[j] == 2.0f) fullCalls[j].push_back(k);
            topGlow = std::max(topGlow, GetBattler(side).tintLevel);
            topFlash = std::max(topFlash, SkillAnimScale[100]);
            if (firstHitCall < 0 && GetBattler(1 - side).spriteMode == PoseHit) {
                firstHitCall = k;
                // The probe left the actor's x on counter 60, 64 a call.
                const int moves = SkillAnimFrame - 59;
                EXPECT_FLOAT_EQ(SkillAnimPos[101].x, float(a.x + (side == 0 ? 64.0 : -64.0) * moves));
            }
        });
        // Beam j starts on counter 2j + 2 (call 2j + 17) and is full exactly
        // one call, its tenth.
        for (int j = 0; j < 16; ++j) EXPECT_EQ(fullCalls[j], std::vector<int>{2 * j + 26}) << j;
        EXPECT_EQ(topGlow, 255.0f);
        EXPECT_EQ(topFlash, 100.0f);
        EXPECT_GE(firstHitCall, 75);
        EXPECT_EQ(GetBattler(side).tintLevel, 0.0f);
        EXPECT_EQ(SkillAnimAlpha[1001], 0.0f);
    }
    const AnimRun run = RunAnimOnStage(801, 0);
    EXPECT_EQ(SoundFrames(run, 74), std::vector<int>{16});
    EXPECT_EQ(SoundFrames(run, 73), std::vector<int>{75});
}

TEST_F(SkillAnimTest, TheBubblesOf802SwellOneAfterAnotherAndBurstOnTheTarget) {
    const AnimRun run = RunAnimOnStage(802, 0);
    std::vector<int> swells;
    for (int i = 0; i < 16; ++i) swells.push_back(2 + 5 * i);
    EXPECT_EQ(SoundFrames(run, 110), swells);
    EXPECT_EQ(SoundFrames(run, 94), std::vector<int>{1});
    // Bubble 0 bursts on its 17th frame: the target's only hit pose before.
    EXPECT_EQ(run.poses[17][1], 0);
    EXPECT_EQ(run.poses[18][1], 2);
    std::vector<float> bubble0Levels;
    float auraAtEnd = -1.0f;
    bool beamsMoveLate = false;
    float beamsBefore[16] = {};
    StepThrough(802, 0, [&](int k) {
        if (k >= 2 && k < 21) bubble0Levels.push_back(SkillAnimAlpha[0]);
        if (k == 62)
            for (int j = 0; j < 16; ++j) beamsBefore[j] = SkillAnimScale[50 + j];
        if (k > 62 && k < 180)
            for (int j = 0; j < 16; ++j)
                if (SkillAnimScale[50 + j] != beamsBefore[j]) beamsMoveLate = true;
        if (k == 182) auraAtEnd = SkillAnimScale[1000];
    });
    // In at 127.5 a frame, out at 127.5 once past scale 8, gone on its 18th.
    ASSERT_EQ(bubble0Levels.size(), 19u);
    EXPECT_EQ(bubble0Levels[0], 127.5f);
    EXPECT_EQ(bubble0Levels[1], 255.0f);
    EXPECT_EQ(bubble0Levels[15], 255.0f);
    EXPECT_EQ(bubble0Levels[16], 127.5f);
    EXPECT_EQ(bubble0Levels[17], 0.0f);
    EXPECT_FALSE(beamsMoveLate);
    EXPECT_EQ(auraAtEnd, 0.0f);
}

TEST_F(SkillAnimTest, TheOrbsOf803FormAColumnAtTheMiddleAndOnlyEvenOnesShow) {
    for (int32_t side : {0, 1}) {
        Vec2 column[7] = {};
        float slid = 0.0f;
        StepThrough(803, side, [&](int k) {
            // Wave 0 reaches its column points on flight frame 19 (call 36).
            if (k == 36)
                for (int r = 0; r < 7; ++r) column[r] = SkillAnimPos[r];
            if (k == 37) slid = SkillAnimPos[0].x - column[0].x;
        });
        for (int r = 0; r < 7; ++r) {
            EXPECT_NEAR(column[r].x, 480.0, 1e-2) << r;
            EXPECT_NEAR(column[r].y, 490.0 - 54.0 * r, 1e-2) << r;
        }
        EXPECT_FLOAT_EQ(slid, side == 0 ? 16.0f : -16.0f);
    }
    const AnimRun run = RunAnimOnStage(803, 0, AnimRunOptions{3000, 0, true});
    EXPECT_EQ(SoundFrames(run, 92), (std::vector<int>{17, 23, 29, 35}));
    // Fourteen orbs are drawn in the frame after the last wave left (the odd
    // ones fly unseen), besides the aura.
    int sprites = 0;
    for (const DrawCommand& c : run.traces[36])
        if (c.image == SkillEffectSheets.tyuudama[13]) ++sprites;
    EXPECT_EQ(sprites, 14);
}

TEST_F(SkillAnimTest, TheStreaksOf804DashWhileTheActorIsGone) {
    for (int32_t side : {0, 1}) {
        const AnimRun run = RunAnimOnStage(804, side);
        EXPECT_EQ(SoundFrames(run, 40), std::vector<int>{0});
        EXPECT_EQ(SoundFrames(run, 82), (std::vector<int>{33, 43, 53})) << side;
        EXPECT_EQ(SoundFrames(run, 68).size(), 3u) << side;
        float alphaInDash = 0.0f;
        StepThrough(804, side, [&](int k) {
            if (k >= 32 && k <= 122) alphaInDash = std::max(alphaInDash, GetBattler(side).spriteAlpha);
        });
        EXPECT_EQ(alphaInDash, 0.0f);
        EXPECT_EQ(GetBattler(side).spriteAlpha, 255.0f);
    }
}

TEST_F(SkillAnimTest, TheStarsOf805SwingThenDiveAndOnlyTheLargestStrikes) {
    for (int32_t side : {0, 1}) {
        float topTint = 0.0f, topSwing = 0.0f;
        StepThrough(805, side, [&](int k) {
            topTint = std::max(topTint, SkillAnimAlpha[1001]);
            if (k <= 30) topSwing = std::max(topSwing, std::fabs(SkillAnimAngle[2]));
        });
        EXPECT_EQ(topTint, 102.0f);
        EXPECT_LE(topSwing, float(M_PI / 8) + 1e-6f);
        EXPECT_GT(topSwing, 0.1f);
        const AnimRun run = RunAnimOnStage(805, side);
        EXPECT_EQ(SoundFrames(run, 10), std::vector<int>{0});
        EXPECT_EQ(SoundFrames(run, 23), std::vector<int>{31});
        EXPECT_EQ(SoundFrames(run, 68).size(), 1u);
    }
    // The next star leaves 4 frames after the first, on its path: five
    // moves of each, star 0's on dive frame 5 and star 1's on frame 9.
    Vec2 first{}, second{};
    StepThrough(805, 0, [&](int k) {
        if (k == 32 + 5) first = SkillAnimPos[0];
        if (k == 32 + 9) second = SkillAnimPos[1];
    });
    EXPECT_FLOAT_EQ(second.x, first.x);
    EXPECT_FLOAT_EQ(second.y, first.y);
}

TEST_F(SkillAnimTest, TheFlowersOf806SinkToTheGroundRaisePillarsAndStayAtLevelThree) {
    for (uint32_t seed : {1u, 2u, 3u})
        for (int32_t side : {0, 1}) {
            Stage(AnimStage{{4.0f, 4.0f}, {}, seed});
            int closing = 0, firstGlowCount = -1, firstWidth = -1, firstHit = -1, firstFull = -1;
            float lowestAtClose = 255.0f, topAtClose = 0.0f;
            int before = 0;  // the phase each call starts in
            const int running = StepThrough(806, side, [&](int k) {
                for (int i = 0; i < 8; ++i) {
                    if (firstGlowCount < 0 && SkillAnimParamD[8 + i] > 0.0f) firstGlowCount = k;
                    if (firstWidth < 0 && SkillAnimParamD[i] > 0.0f) firstWidth = k;
                    if (firstFull < 0 && SkillAnimParamC[i] == 3.0f) firstFull = k;
                }
                if (firstHit < 0 && GetBattler(1 - side).spriteMode == PoseHit) firstHit = k;
                const bool leavesCircling = before == 2 && SkillAnimPhase != 2;
                if (leavesCircling)
                    for (int i = 0; i < 8; ++i) {
                        lowestAtClose = std::min(lowestAtClose, SkillAnimAlpha[i]);
                        topAtClose = std::max(topAtClose, SkillAnimAlpha[i]);
                    }
                // The call that leaves the circling already brightens.
                if (before == 3 || leavesCircling) ++closing;
                before = SkillAnimPhase;
            });
            const float centreY = SkillAnimPos[100].y;
            EXPECT_GT(running, 16) << seed;
            EXPECT_EQ(closing, 16) << seed << " " << side;
            EXPECT_EQ(centreY, 490.0f);
            // Each glow runs one call ahead of its flower: sound, the hit pose.
            EXPECT_EQ(firstWidth, firstGlowCount + 1) << seed;
            EXPECT_GE(firstHit, 0) << seed;
            EXPECT_LT(firstHit, firstFull) << seed;
            // Phase 2 ends when the first glow is out: its flower stands at 3.
            EXPECT_EQ(lowestAtClose, 3.0f) << seed;
            EXPECT_LE(topAtClose, 7.0f) << seed;
            EXPECT_EQ(GetBattler(1 - side).tintLevel, 0.0f);
            const AnimRun run = RunAnimOnStage(806, side);
            EXPECT_TRUE(run.faults.empty()) << (run.faults.empty() ? "" : run.faults[0]);
            const std::vector<int> pillars = SoundFrames(run, 95);
            ASSERT_GE(pillars.size(), 2u);
            EXPECT_EQ(pillars[0], firstGlowCount);
            EXPECT_EQ(pillars[1], firstGlowCount + 1);
            // Its set-up falls into the darkening, which counts from 0.
            const auto restage = [&] { Stage(AnimStage{{4.0f, 4.0f}, {}, seed}); };
            restage();
            ExpectRunAloofFromLeftoverCount(RunAnimOnStage(806, side), 806, side, restage);
        }
}

// A flower still growing already draws in and lowers the orbit's centre: all
// eight sink it by a 48th of its drop from the circling's first call, so it
// meets the ground line on the 48th and the run is nine calls shorter than
// if the growing flowers waited.
TEST_F(SkillAnimTest, TheGrowingFlowersOf806AlreadyLowerTheCentre) {
    for (int32_t side : {0, 1}) {
        Stage(AnimStage{{4.0f, 4.0f}, {}, 806u});
        float start = 0.0f, afterFirst = 0.0f, radiusBefore = 0.0f, radiusAfter = 0.0f;
        int grounded = -1;
        StepThrough(806, side, [&](int k) {
            if (k == 15) {
                start = SkillAnimPos[100].y;
                radiusBefore = SkillAnimVel[0].x;
            }
            if (k == 16) {
                afterFirst = SkillAnimPos[100].y;
                radiusAfter = SkillAnimVel[0].x;
                EXPECT_EQ(SkillAnimParamC[0], 0.0f) << "the flowers still grow";
            }
            if (grounded < 0 && SkillAnimPos[100].y == 490.0f) grounded = k;
        });
        EXPECT_EQ(start, SkillAnimGoal[100].y);
        EXPECT_NEAR(afterFirst - start, (490.0 - start) / 48.0, 1e-3) << side;
        EXPECT_EQ(radiusAfter, radiusBefore - 4.0f);
        EXPECT_EQ(grounded, 15 + 48) << side;
        Stage(AnimStage{{4.0f, 4.0f}, {}, 806u});
        RunWholeCount(806, side, 189);
    }
}
