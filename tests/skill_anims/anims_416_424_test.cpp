// The animations of skills 416-424: whole runs with their frame counts,
// sounds and poses, the members run as their masters, and the spins, falls,
// chains and strikes that their descriptions pin down.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "anim_fixture.h"
#include "framework/constants.h"
#include "battle/battle_state.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/skill_anims.h"

namespace {

// Calls the step until it answers 0; the number of calls that answered 1.
int RunToEnd(uint16_t id, int32_t side) {
    ResetSkillAnimWork();
    int calls = 0;
    while (RunSkillAnim(id, side)) {
        if (++calls > 3000) break;
    }
    return calls;
}

}  // namespace

TEST_F(SkillAnimTest, Skills416To424RunAsTheirPhasesAddUp) {
    struct Case {
        uint16_t id;
        int frames;
        std::vector<std::pair<int, int>> sounds;  // (call, id), the hits' 68 left out
        int strike;      // the first call after which the target shows hit (-1: never)
        int hits;        // sound 68 requests
    };
    const Case cases[] = {
        // set-up, 61 charge + the switch, 30 hold + 1, the fade: 30 frames,
        // then 255 falls by 12 to 0 in 22; the target is never touched
        {416, 146, {{1, 76}}, -1, 0},
        {424, 146, {{1, 76}}, -1, 0},
        // set-up with the first of 16 charge frames, chains f = 1-89 (sound
        // in f = 1, the strike in f = 10), the radius of 32 x 4 closing by
        // 3 x 4 in 11 frames
        {419, 116, {{16, 50}}, 25, 0},
        // set-up, the acting frame (which also strikes for 422), 90 falling
        // frames + the switch, the end
        {422, 94, {{2, 50}}, 1, 0},
    };
    for (const Case& c : cases) {
        for (int32_t side : {0, 1}) {
            const AnimRun run = RunWholeCount(c.id, side, c.frames);
            EXPECT_EQ(SoundsBut68(run), c.sounds) << c.id << " side " << side;
            EXPECT_EQ(FirstPose(run, 1 - side, 2), c.strike) << c.id << " side " << side;
            EXPECT_EQ(SoundFrames(run, 68).size(), size_t(c.hits)) << c.id;
            EXPECT_EQ(FirstPose(run, side, 1), c.id == 419 ? 0 : 1) << c.id;
            EXPECT_EQ(run.poses.back()[size_t(side)], 0) << c.id;
        }
    }
}

TEST_F(SkillAnimTest, TheMembersRunAsTheirMasters) {
    // 418 throws as skill 123's volley with sound 76 at a launch, but the call
    // that ends its throw only ends it, so its fade (the actor back at rest)
    // begins one call later; 421 is skill 58's diamond fan at scale 4, as
    // skill 127 runs it.
    auto calm = [] { GetBattler(0).spriteMode = GetBattler(1).spriteMode = PoseNormal; };
    for (int32_t side : {0, 1}) {
        calm();
        const AnimRun fire = RunAnimOnStage(123, side);
        calm();
        const AnimRun sparks = RunAnimOnStage(418, side);
        size_t fade = size_t(FirstPose(fire, side, 1));
        while (fade < fire.poses.size() && fire.poses[fade][size_t(side)] != 0) ++fade;
        ASSERT_LT(fade, fire.poses.size());
        EXPECT_EQ(sparks.framesRunning, fire.framesRunning + 1);
        std::vector<std::array<uint8_t, 2>> poses = fire.poses;
        poses.insert(poses.begin() + std::ptrdiff_t(fade), poses[fade - 1]);
        EXPECT_EQ(sparks.poses, poses);
        std::vector<std::vector<int>> expected = fire.sounds;
        for (auto& frame : expected)
            for (int& id : frame)
                if (id == 75) id = 76;
        expected.insert(expected.begin() + std::ptrdiff_t(fade), std::vector<int>{});
        EXPECT_EQ(sparks.sounds, expected);
        EXPECT_EQ(SoundFrames(sparks, 76), (std::vector<int>{16, 25, 34}));
        EXPECT_TRUE(sparks.faults.empty());

        calm();
        const AnimRun fan = RunAnimOnStage(127, side);
        calm();
        const AnimRun talismans = RunAnimOnStage(421, side);
        EXPECT_EQ(talismans.framesRunning, fan.framesRunning);
        EXPECT_EQ(talismans.sounds, fan.sounds);
        EXPECT_EQ(talismans.poses, fan.poses);
        EXPECT_TRUE(talismans.faults.empty());
    }
}

TEST_F(SkillAnimTest, TheSparksTurnAcrossTheirCourseAndCycleTheirCells) {
    // The first spark, launched in volley frame 1 (call 16), flies toward the
    // target drawn at its direction + pi/2, scale 4; its cell runs 0, 1, 2
    // for four frames each: cells of denki.png by frame since its launch.
    AnimRunOptions keep;
    keep.keepTraces = true;
    const AnimRun run = RunAnimOnStage(418, 0, keep);
    ASSERT_TRUE(run.ended);
    for (int n = 0; n < 12; ++n) {
        const std::vector<DrawCommand>& trace = run.traces[size_t(16 + n)];
        bool found = false;
        for (const DrawCommand& cmd : trace)
            if (cmd.image == SkillEffectSheets.denki[((n + 1) / 4) % 3]) found = true;
        EXPECT_TRUE(found) << "frame " << n << " since the launch";
    }
}

TEST_F(SkillAnimTest, TheJavelinsFlyAtAlternatingHeightsAndKeepTheirLevelsWhenTheyMiss) {
    // The target stands far beyond reach.
    AnimStage behind;
    behind.offset[1].x = -30000.0f;
    Stage(behind);
    const AnimRun run = RunAnimOnStage(417, 0);
    ASSERT_TRUE(run.ended);
    EXPECT_TRUE(SoundFrames(run, 68).empty());
    // Launches in volley frames 0, 10 and 20 after the set-up and 16 charge frames.
    EXPECT_EQ(SoundFrames(run, 76), (std::vector<int>{17, 27, 37}));

    const float ty = DollCentre(GetBattler(1)).y;
    ResetSkillAnimWork();
    RunSkillAnim(417, 0);
    EXPECT_EQ(SkillAnimPos[0].y, ty + 32.0f);
    EXPECT_EQ(SkillAnimPos[1].y, ty - 32.0f);
    EXPECT_EQ(SkillAnimPos[2].y, ty + 32.0f);
    while (RunSkillAnim(417, 0)) {}
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SkillAnimAlpha[i], 255.0f) << i;
}

TEST_F(SkillAnimTest, TheCageAndTheBallTurnWithTheSideAndWrapOnlyUpward) {
    // 61 + 30 + 52 turns by 0.02 pi d: side 0 is set back to 0 whenever it
    // reaches 2 pi, side 1 goes on below -2 pi.
    for (uint16_t id : {uint16_t(416), uint16_t(424)}) {
        RunToEnd(id, 0);
        EXPECT_GE(SkillAnimAngle[0], 0.0f) << id;
        EXPECT_LT(double(SkillAnimAngle[0]), 2.0 * PI) << id;
        RunToEnd(id, 1);
        EXPECT_NEAR(SkillAnimAngle[0], -143 * 0.02 * PI, 1e-4) << id;
    }
}

TEST_F(SkillAnimTest, TheSparkBallShowsItsCellsTwoFramesEach) {
    // Charge frame c shows cell 6 + (c / 2) mod 3 of denki_dai.png; the hold
    // counts from 0 before its increment.
    AnimRunOptions keep;
    keep.keepTraces = true;
    const AnimRun run = RunAnimOnStage(424, 1, keep);
    ASSERT_TRUE(run.ended);
    auto imageAt = [&](int call) {
        for (const DrawCommand& cmd : run.traces[size_t(call)])
            if (cmd.image != 0) return cmd.image;
        return 0;
    };
    for (int c = 1; c <= 61; ++c)
        EXPECT_EQ(imageAt(c), SkillEffectSheets.denki_dai[6 + (c / 2) % 3]) << "charge " << c;
    for (int b = 0; b < 30; ++b)
        EXPECT_EQ(imageAt(63 + b), SkillEffectSheets.denki_dai[6 + (b / 2) % 3]) << "hold " << b;
}

TEST_F(SkillAnimTest, TheChainsReRollTheirJitterStaggeredAndLieStraightUntilThen) {
    for (int32_t side : {0, 1}) {
        const float straight = float(PI / 2.0 * AnimDirection(side));
        ResetSkillAnimWork();
        // The set-up and 15 more charge frames, then chain frames f = 1 ... 7.
        for (int k = 0; k < 16 + 2; ++k) RunSkillAnim(419, side);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(SkillAnimAngle[k], straight) << k;
        RunSkillAnim(419, side);  // f = 3: chain 1 re-rolls
        EXPECT_EQ(SkillAnimAngle[0], straight);
        EXPECT_EQ(SkillAnimAngle[2], straight);
        for (int k = 0; k < 3; ++k) RunSkillAnim(419, side);  // f = 6: chain 2
        EXPECT_EQ(SkillAnimAngle[0], straight);
        RunSkillAnim(419, side);
        RunSkillAnim(419, side);  // f = 8: chain 0
        for (int k = 0; k < 3; ++k) {
            EXPECT_LE(std::fabs(double(SkillAnimAngle[k]) - double(straight)), 0.5 + 1e-6) << k;
        }
    }
}

TEST_F(SkillAnimTest, OnlyBoltsWithinTheTargetsBodyRadiusStrikeIt) {
    struct Case {
        float targetSize;
        std::vector<int> hitBolts;  // of the four, by their offsets -156, -52, 52, 156
    };
    // Size 4: a radius of 128 reaches the inner bolts (52 beside the centre)
    // but not the outer (156). Size 1: 32 reaches none; size 8: 256 reaches all.
    const Case cases[] = {{4.0f, {1, 2}}, {1.0f, {}}, {8.0f, {0, 1, 2, 3}}};
    for (const Case& c : cases) {
        AnimStage stage;
        stage.size[1] = c.targetSize;
        Stage(stage);
        const AnimRun run = RunAnimOnStage(420, 0);
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.framesRunning, 94);
        // A launch every 4 fall frames; the fall starts in call 2.
        EXPECT_EQ(SoundsBut68(run), (std::vector<std::pair<int, int>>{{2, 50}, {6, 50}, {10, 50}, {14, 50}}));
        // Bolt k, launched in fall frame 4k, has moved n + 1 - 4k times by
        // fall frame n: the first call where it lies within the radius.
        const Vec2 t = DollCentre(GetBattler(1));
        std::vector<int> expected;
        for (int k : c.hitBolts) {
            const double dx = 104.0 * k - 156.0, r = c.targetSize * 32.0;
            for (int n = 4 * k; n < 90; ++n) {
                const double dy = -288.0 + 32.0 * (n + 1 - 4 * k) - double(t.y);
                if (dx * dx + dy * dy <= r * r) {
                    expected.push_back(2 + n);
                    break;
                }
            }
        }
        EXPECT_EQ(SoundFrames(run, 68), expected) << c.targetSize;
        EXPECT_EQ(FirstPose(run, 1, 2), expected.empty() ? -1 : expected.front()) << c.targetSize;
    }
}

// Every bolt due falls before any is tested, so a bolt striking in the
// fourth one's launch frame is heard after that launch (a small actor, a
// large target moved toward it).
TEST_F(SkillAnimTest, AFallingBoltStrikingAsTheLastLeavesIsHeardAfterItsLaunch) {
    using Heard = std::vector<std::pair<int, int>>;
    AnimStage stage{{1.0f, 6.0f}};
    stage.offset[1] = Vec2{-300.0f, -120.0f};
    Stage(stage);
    const AnimRun run = RunAnimOnStage(420, 0);
    ASSERT_TRUE(run.ended && run.faults.empty());
    EXPECT_EQ(SoundsOf(run, {50, 68}),
              (Heard{{2, 50}, {6, 50}, {10, 50}, {14, 50}, {14, 68}, {15, 68}, {19, 68}, {26, 68}}));
}

TEST_F(SkillAnimTest, TheVortexBoltEndsSixteenFramesAfterItsFirstStrikeOrRunsOutItsStrike) {
    for (int32_t side : {0, 1}) {
        const AnimRun run = RunAnimOnStage(423, side);
        ASSERT_TRUE(run.ended);
        EXPECT_TRUE(run.faults.empty()) << (run.faults.empty() ? "" : run.faults.front());
        const std::vector<int> hits = SoundFrames(run, 68);
        ASSERT_FALSE(hits.empty());
        // Sound 107 opens the warm-up after the set-up and 16 charge frames,
        // 76 comes with the bolt 29 frames later and with every strike.
        EXPECT_EQ(SoundFrames(run, 107), std::vector<int>{17});
        const std::vector<int> strikes = SoundFrames(run, 76);
        ASSERT_GE(strikes.size(), 2u);
        EXPECT_EQ(strikes[0], 46);
        EXPECT_EQ(strikes[1], hits[0]);
        EXPECT_EQ(FirstPose(run, 1 - side, 2), hits[0]);
        // The burst's four cells of four frames, a call that only ends the
        // strike, then the aura of 32 x 4 closing by 3 x 4 in 11 frames.
        EXPECT_EQ(run.framesRunning, hits[0] + 16 + 1 + 11);
    }
    // With the target beyond reach nothing strikes: the strike runs to f = 240,
    // whose call only ends it.
    AnimStage behind;
    behind.offset[1].x = -30000.0f;
    Stage(behind);
    const AnimRun miss = RunAnimOnStage(423, 0);
    ASSERT_TRUE(miss.ended);
    EXPECT_TRUE(SoundFrames(miss, 68).empty());
    EXPECT_EQ(FirstPose(miss, 1, 2), -1);
    EXPECT_EQ(miss.framesRunning, 17 + 239 + 1 + 11);
}
