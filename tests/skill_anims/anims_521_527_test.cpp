// Skill animations of ids 521-527: whole runs with the call counts their
// phases give on the standard stage (size class 4 on both sides), the target
// tints and the edges their timelines rest on.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "framework/constants.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"

namespace {

// The target's tint level after each call of a whole run from side 0.
std::vector<float> TargetTintPerCall(uint16_t id) {
    ResetSkillAnimWork();
    std::vector<float> tint;
    while (RunSkillAnim(id, 0)) tint.push_back(GetBattler(1).tintLevel);
    return tint;
}

}  // namespace

TEST_F(SkillAnimTest, SkillsOf521To527RunTheirWholeCounts) {
    struct Case {
        uint16_t id;
        int framesRunning;
    };
    const Case cases[] = {
        // set-up and charge 16, shadows F = 1-100 (180 set on F = 100),
        // wind-down 11 from the call that leaves the shadows
        {521, 127},
        // set-up and wind-up 16, flight F = 1-89; F = 90 ends in its call
        {522, 105},
        // set-up 1, darkening 32, panels 90 and the leaving call, fade 60
        {525, 184},
        // set-up 1, gathering 32, flight F = 1-59 and the leaving call,
        // darkening from 128 by 8 ends below 0 on the 17th call
        {526, 110},
        // set-up 1, fade-in 33, stage 0 33, stage 1 33, closing 1
        {527, 101},
    };
    for (const Case& c : cases) RunWholeFromBothSides(c.id, c.framesRunning, 4.0f, 4.0f, c.id);
}

TEST_F(SkillAnimTest, TheLastShadowOf521DarkensTheTargetAndEndsTheRun) {
    const std::vector<float> tint = TargetTintPerCall(521);
    ASSERT_EQ(tint.size(), 127u);
    // Phase-2 frame F is call 16 + F (index 15 + F): the tint rises by 8 from
    // F = 45, holds 128 from F = 60, falls by 8 from F = 84 and is 0 at 99.
    EXPECT_EQ(tint[15 + 44], 0.0f);
    EXPECT_EQ(tint[15 + 45], 8.0f);
    EXPECT_EQ(tint[15 + 60], 128.0f);
    EXPECT_EQ(tint[15 + 83], 128.0f);
    EXPECT_EQ(tint[15 + 84], 120.0f);
    EXPECT_EQ(tint[15 + 99], 0.0f);
    EXPECT_EQ(GetBattler(1).spriteMode, PoseHit);
    // Shadows stand on the ground line between the dolls, the last under the
    // target.
    ResetSkillAnimWork();
    RunSkillAnim(521, 1);
    const Vec2 a = DollCentre(GetBattler(1)), t = DollCentre(GetBattler(0));
    EXPECT_EQ(SkillAnimPos[7].x, t.x);
    EXPECT_EQ(SkillAnimPos[3].x, a.x + (t.x - a.x) * 0.5f);
    EXPECT_EQ(SkillAnimPos[3].y, 490.0f);
}

TEST_F(SkillAnimTest, AShadowOf521StartsFadingWhenItsCellsComeRoundAgain) {
    ResetSkillAnimWork();
    for (int call = 0; call < 16; ++call) ASSERT_EQ(RunSkillAnim(521, 0), 1);
    // Shadow 0 (start 1): first drawn at F = 2, at 255 from F = 12; on
    // F = 21 its cell returns to 0 after 20 frames shown and it goes 254 and
    // 238 in that frame; gone at F = 36.
    std::vector<float> level;
    std::vector<float> cell;
    for (int f = 1; f <= 36; ++f) {
        ASSERT_EQ(RunSkillAnim(521, 0), 1);
        level.push_back(SkillAnimAlpha[0]);
        cell.push_back(SkillAnimParamC[0]);
    }
    EXPECT_EQ(level[0], 0.0f);
    EXPECT_EQ(level[1], 24.0f);
    EXPECT_EQ(level[11], 255.0f);
    EXPECT_EQ(level[19], 255.0f);
    EXPECT_EQ(level[20], 238.0f);
    EXPECT_EQ(cell[20], 0.0f);
    EXPECT_EQ(level[34], 14.0f);
    EXPECT_EQ(level[35], 0.0f);
    // Cell 0 for three frames, then 1, 2, 3, 4 for four each.
    const std::vector<float> cells(cell.begin() + 1, cell.begin() + 20);
    EXPECT_EQ(cells, (std::vector<float>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4}));
}

TEST_F(SkillAnimTest, TheCrescentsOf522LaunchEightFramesApartOneFlyingStraight) {
    for (int32_t side : {0, 1}) {
        Stage(AnimStage{{4.0f, 4.0f}, {}, 7u});
        const AnimRun run = RunAnimOnStage(522, side);
        EXPECT_EQ(SoundFrames(run, 79), (std::vector<int>{16, 24, 32, 40}));
        EXPECT_EQ(run.poses.back()[size_t(side)], 0);
    }
    // Crescent 0 aims at the target's centre; the others turn off their own
    // lines to it by -pi / 16 plus a whole number 0-5 of pi / 32.
    ResetSkillAnimWork();
    RunSkillAnim(522, 0);
    const Vec2 t = DollCentre(GetBattler(1));
    for (int i = 0; i < 4; ++i) {
        const double aim = std::atan2(t.y - SkillAnimPos[i].y, t.x - SkillAnimPos[i].x);
        const double off = SkillAnimParamA[i] - aim;
        if (i == 0) EXPECT_NEAR(off, 0.0, 1e-6);
        else {
            const double steps = (off + PI / 16.0) / (PI / 32.0);
            EXPECT_NEAR(steps, std::round(steps), 1e-4) << i;
            EXPECT_GE(std::round(steps), 0.0) << i;
            EXPECT_LE(std::round(steps), 5.0) << i;
        }
        EXPECT_NEAR(std::hypot(SkillAnimVel[i].x, SkillAnimVel[i].y), 14.0, 1e-4) << i;
    }
}

TEST_F(SkillAnimTest, EachBallOf523DarkensTheTargetAndTheFlightEndsOnceAllHaveFaded) {
    const std::vector<float> tint = TargetTintPerCall(523);
    // Eight hits of 31 bring the tint to 248; the wind-down takes 16 a call
    // and clears it.
    float top = 0.0f;
    for (float v : tint) top = std::max(top, v);
    EXPECT_EQ(top, 248.0f);
    EXPECT_EQ(GetBattler(1).tintLevel, 0.0f);
    // The flight ended early: the last call of the flight is well before
    // F = 60 (call 78).
    EXPECT_LT(tint.size(), size_t(1 + 16 + 61 + 11));
    const AnimRun run = RunAnimOnStage(523, 0);
    EXPECT_EQ(SoundFrames(run, 71), (std::vector<int>{17, 27}));
}

TEST_F(SkillAnimTest, ThePanelsOf525CoverTheActorsHalfInFrontAndTheTargetsBehind) {
    for (int32_t side : {0, 1}) {
        AnimRunOptions options;
        options.keepTraces = true;
        const AnimRun run = RunAnimOnStage(525, side, options);
        // Call 64 (the panels at 255 from call 65 counted from 1).
        const std::vector<DrawCommand>& frame = run.traces[64];
        std::vector<float> lefts;
        for (const DrawCommand& c : frame)
            if (c.image == 0 && c.blendMode == 17 && c.blendLevel == 255 && c.colour[0] == 0) lefts.push_back(c.x[0]);
        // Back panel (before the dolls) on the target's half, front on the
        // actor's.
        const std::vector<float> expected = side == 0 ? std::vector<float>{480, 0} : std::vector<float>{0, 480};
        EXPECT_EQ(lefts, expected) << "side " << side;
    }
}

TEST_F(SkillAnimTest, TheOrbsOf526ArriveTogetherAndVanishWithin100Pixels) {
    ResetSkillAnimWork();
    RunSkillAnim(526, 0);
    // Every orb needs the same number of frames: distance / speed alike.
    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR(SkillAnimParamD[i] / SkillAnimParamC[i], SkillAnimParamD[0] / SkillAnimParamC[0], 1e-4) << i;
    const AnimRun run = RunAnimOnStage(526, 0);
    EXPECT_EQ(SoundFrames(run, 150), std::vector<int>{33});
    EXPECT_FALSE(SoundFrames(run, 68).empty());
}

TEST_F(SkillAnimTest, TheOrbsOf526FlyOnWhenTheFirstStartsOnTheTargetsCentre) {
    // The target moved so that orb 0's starting point (100 behind and 128
    // above the actor's centre) is its centre: no speed ratio exists, every
    // orb flies at 36 and the run stays clean.
    const Vec2 a = DollCentre(GetBattler(0)), t = DollCentre(GetBattler(1));
    // Side 1's offset moves its centre toward decreasing x.
    Stage(AnimStage{{4.0f, 4.0f}, {Vec2{0, 0}, Vec2{t.x - (a.x - 100.0f), (a.y - 128.0f) - t.y}}, 1u});
    ASSERT_EQ(DollCentre(GetBattler(1)).x, a.x - 100.0f);
    ASSERT_EQ(DollCentre(GetBattler(1)).y, a.y - 128.0f);
    const AnimRun run = RunAnimOnStage(526, 0);
    EXPECT_TRUE(run.ended);
    EXPECT_TRUE(run.faults.empty()) << run.faults.front();
    ResetSkillAnimWork();
    RunSkillAnim(526, 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(SkillAnimParamC[i], 36.0f) << i;
}

TEST_F(SkillAnimTest, TheTargetOf527TurnsBlackAndBackWhileTheShadowShrinksAway) {
    const std::vector<float> tint = TargetTintPerCall(527);
    ASSERT_EQ(tint.size(), 101u);
    // Stage 0 on calls 35-67 (index 34-66), stage 1 on 68-100.
    EXPECT_EQ(tint[33], 0.0f);
    EXPECT_EQ(tint[34], 7.96875f);
    EXPECT_EQ(tint[65], 255.0f);
    EXPECT_EQ(tint[99], 0.0f);
    EXPECT_EQ(GetBattler(1).spriteMode, PoseHitStill);
    EXPECT_EQ(SkillAnimScale[0], 0.0f);
    EXPECT_EQ(SkillAnimAlpha[0], 255.0f);
}
