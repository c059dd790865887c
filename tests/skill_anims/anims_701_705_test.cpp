// Skill animations of ids 701-705: whole runs with the call counts their
// phases give on the standard stage (size class 4 on both sides), and the
// behaviours those counts rest on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/anims_722_730.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/skill_anims.h"
#include "skill_anims/own_images.h"
#include "step_through.h"

TEST_F(SkillAnimTest, SkillsOf703To705RunTheirWholeCounts) {
    struct Case {
        uint16_t id;
        int framesRunning;
    };
    const Case cases[] = {
        {703, 1 + 30 + 1 + 90 + 1 + 30 + 1},  // rise, full level, wave, fall, pose reset
        {704, 1 + 31 + 60 + 1 + 31},          // actor out by 8.5, strikes, actor back in
        {705, 1 + 16 + 90 + 1 + 11},          // flight to frame 90 always; the aura 128 closes by 12
    };
    for (const Case& c : cases) RunWholeFromBothSides(c.id, c.framesRunning, 4.0f, 4.0f, c.id);
}

TEST_F(SkillAnimTest, TheStarsOf701LeaveAtOnceWhenTheFirstStrikesAndTheVolleyEndsEarly) {
    // The target pulled 400 pixels toward the actor: the throw point lies
    // within its reach. Star 0 leaves on volley frame 0 (call 17) and strikes;
    // the others, still waiting there, strike too, and each strike brings the
    // next one's launch frame to 1, so they leave on frame 1 (call 18), not
    // in call 17. Each fades by 16 from 255 over 16 frames, and the call
    // after the last is out leaves the volley: no wait for frame 90.
    Stage(AnimStage{{4.0f, 4.0f}, {Vec2{}, Vec2{400.0f, 0.0f}}, 701});
    std::vector<int> launched;
    const int running = StepThrough(701, 0, [&](int k) {
        if (k == 17 || k == 18)
            launched.push_back(int(SkillAnimParamD[0] + SkillAnimParamD[1] + SkillAnimParamD[2] +
                                   SkillAnimParamD[3]));
    });
    EXPECT_EQ(launched, (std::vector<int>{1, 4}));
    // set-up, charge 16, volley 17, the leaving call, closing 11 (128 by 12)
    EXPECT_EQ(running, 1 + 16 + 17 + 1 + 11);
    const AnimRun run = RunAnimOnStage(701, 0);
    EXPECT_EQ(SoundFrames(run, 89), std::vector<int>{17});
    EXPECT_EQ(SoundFrames(run, 68), std::vector<int>{17});  // once a call
    EXPECT_EQ(run.poses.back()[1], 2);
    EXPECT_EQ(run.poses.back()[0], 0);

    // The target 2000 pixels away: no star strikes, the volley runs to frame
    // 90 and the stars leave 6 frames apart.
    Stage(AnimStage{{4.0f, 4.0f}, {Vec2{}, Vec2{-2000.0f, 0.0f}}, 701});
    const AnimRun far = RunAnimOnStage(701, 0);
    EXPECT_EQ(far.framesRunning, 1 + 16 + 90 + 1 + 11);
    EXPECT_TRUE(SoundFrames(far, 68).empty());
    EXPECT_EQ(far.poses.back()[1], 0);
}

TEST_F(SkillAnimTest, TheHelixOf702WaitsForThePictureAndWindsOnlyTwelvePairs) {
    for (int32_t side : {0, 1}) {
        Stage(AnimStage{{4.0f, 4.0f}, {}, 702});
        const Vec2 t = DollCentre(GetBattler(1 - side));
        // The picture starts up on phase-1 frame 11 from the ground line at 8
        // a frame and stops at the top of the target (centre - 128).
        const double stop = double(t.y) - 128.0;
        const int rises = int(std::ceil((490.0 - stop) / 8.0));
        float lateLevels = 0.0f, topLevelA = 0.0f;
        bool depthFollowsAngle = true;
        const int running = StepThrough(702, side, [&](int) {
            for (int i = 12; i < 16; ++i) lateLevels += SkillAnimAlpha[i] + SkillAnimAlpha[100 + i];
            topLevelA = std::max(topLevelA, SkillAnimAlpha[0]);
            // Behind the doll exactly while strand A stood on the upper half
            // of its orbit (above its helix centre) when it was placed.
            for (int i = 0; i < 12; ++i)
                if (SkillAnimPhase == 2 && SkillAnimAlpha[i] > 0.0f &&
                    SkillAnimPos[i].y != float(SkillAnimGoal[i].y) &&
                    (SkillAnimParamB[i] == 1.0f) != (SkillAnimPos[i].y < SkillAnimGoal[i].y))
                    depthFollowsAngle = false;
        });
        EXPECT_EQ(running, 1 + 11 + rises + 120 + 1 + 16 + 1) << side;
        EXPECT_EQ(lateLevels, 0.0f);
        EXPECT_EQ(topLevelA, 255.0f);
        EXPECT_TRUE(depthFollowsAngle) << side;
        // The two lights of a pair mirror each other about the target's centre line.
        Stage(AnimStage{{4.0f, 4.0f}, {}, 702});
        ResetSkillAnimWork();
        for (int k = 0; k < 1 + 11 + rises + 37; ++k) RunSkillAnim(702, side);
        ASSERT_EQ(SkillAnimPhase, 2);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(SkillAnimPos[i].x + SkillAnimPos[100 + i].x, 2.0 * t.x, 1e-3) << i;
            EXPECT_FLOAT_EQ(SkillAnimPos[i].y, SkillAnimPos[100 + i].y) << i;
        }
    }
}

TEST_F(SkillAnimTest, ThePillarsOf703RollAsAWaveUnderAPinkTint) {
    for (int32_t side : {0, 1}) {
        float topTint = 0.0f, tintAtRiseEnd = 0.0f;
        float before[61], after[61];
        const AnimRun run = RunAnimOnStage(703, side);
        StepThrough(703, side, [&](int k) {
            topTint = std::max(topTint, SkillAnimAlpha[1001]);
            if (k == 30) tintAtRiseEnd = SkillAnimAlpha[1001];
            if (k == 40) std::copy(SkillAnimParamB, SkillAnimParamB + 61, before);
            if (k == 42) std::copy(SkillAnimParamB, SkillAnimParamB + 61, after);
        });
        EXPECT_EQ(topTint, 64.0f);
        EXPECT_EQ(tintAtRiseEnd, 64.0f);  // reached on rise frame 29
        EXPECT_EQ(SkillAnimAlpha[1001], 0.0f);
        EXPECT_EQ(SoundFrames(run, 82), std::vector<int>{1});
        EXPECT_EQ(SoundFrames(run, 68), std::vector<int>{32});
        // In two frames every pillar takes the length its neighbour toward
        // the actor had: the wave runs half a pillar a frame toward the target.
        for (int p = 1; p < 60; ++p) {
            const int from = side == 0 ? p - 1 : p + 1;
            EXPECT_NEAR(after[p], before[from], 1e-5) << p;
        }
        EXPECT_GT(std::fabs(after[30] - before[30]), 1e-3);
    }
}

TEST_F(SkillAnimTest, TheBeamsOf704StrikeOneAfterAnotherWhileTheActorIsGone) {
    const AnimRun run = RunAnimOnStage(704, 0);
    EXPECT_EQ(SoundFrames(run, 40), std::vector<int>{0});
    // Strike frame F of the strikes is call 32 + F; beams strike on 11, 21, 31.
    EXPECT_EQ(SoundFrames(run, 82), (std::vector<int>{43, 53, 63}));
    EXPECT_EQ(run.poses[42][1], 0);
    EXPECT_EQ(run.poses[43][1], 2);
    float actorAlphaInStrikes = 0.0f;
    StepThrough(704, 0, [&](int k) {
        if (k >= 32 && k < 92) actorAlphaInStrikes = std::max(actorAlphaInStrikes, GetBattler(0).spriteAlpha);
        if (k == 43) {
            EXPECT_EQ(SkillAnimScale[0], 2.0f);
            EXPECT_EQ(SkillAnimPos[0].y, -64.0f);  // still hanging from above
        }
        if (k == 44) {
            EXPECT_EQ(SkillAnimPos[0].y, 490.0f);  // on its ground point, sinking
        }
    });
    EXPECT_EQ(actorAlphaInStrikes, 0.0f);
    EXPECT_EQ(GetBattler(0).spriteAlpha, 255.0f);
    EXPECT_EQ(GetBattler(0).spriteMode, PoseNormal);
    // A beam that has sunk flips between struck and sinking at scale 0.
    EXPECT_EQ(SkillAnimScale[0], 0.0f);
}

TEST_F(SkillAnimTest, TheBladesOf705FlyThroughTheTargetAtFullLevel) {
    for (int32_t side : {0, 1}) {
        const AnimRun run = RunAnimOnStage(705, side);
        // Launch frames 0, 10, 20 of the flight (calls 17, 27, 37).
        EXPECT_EQ(SoundFrames(run, 139), (std::vector<int>{17, 27, 37})) << side;
        EXPECT_EQ(SoundFrames(run, 68).size(), 3u) << side;  // one strike each
        EXPECT_EQ(run.poses.back()[1 - side], 2);
    }
    float lowestFlying = 255.0f;
    StepThrough(705, 1, [&](int k) {
        if (k >= 40 && k < 107)
            for (int i = 0; i < 3; ++i) lowestFlying = std::min(lowestFlying, SkillAnimAlpha[i]);
    });
    EXPECT_EQ(lowestFlying, 255.0f);
}

// Each blade is tested as the flight comes to it, after its own move and
// launch and before the next blade's: with the target 80 further off, blade
// 0 strikes on flight frame 10 (call 27), the frame blade 1 leaves, and
// blade 1 on frame 20, the frame blade 2 leaves; each strike is heard before
// that launch.
TEST_F(SkillAnimTest, ABladeOf705StrikingInTheNextOnesLaunchFrameIsHeardBeforeIt) {
    using Heard = std::vector<std::pair<int, int>>;
    for (int32_t side : {0, 1}) {
        SCOPED_TRACE(side);
        AnimStage stage{{4.0f, 4.0f}, {}, 705};
        stage.offset[1 - side] = Vec2{-80.0f, 0.0f};
        Stage(stage);
        const AnimRun run = RunAnimOnStage(705, side);
        ASSERT_TRUE(run.ended && run.faults.empty());
        EXPECT_EQ(SoundsOf(run, {139, 68}),
                  (Heard{{17, 139}, {27, 68}, {27, 139}, {37, 68}, {37, 139}, {47, 68}}));
    }
}
