// Skill animations of ids 363-380: whole runs with their exact frame counts
// and sounds, the wind rings' turning, and the calm's 32-bit ramps.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"

namespace {

struct WholeRun {
    uint16_t id;
    int framesRunning;  // step calls answering 1
    int sound;          // a sound and the step calls (from 0) that request it
    std::vector<int> soundFrames;
};

const WholeRun kWholeRuns[] = {
    // fade in 16 (the set-up's call its first) + the call that sets off, orbit 89 + the switching call,
    // fade out 16 + the call that clears the levels
    {367, 124, 79, {16}},
    // set-up 1, gather 33 + the call that sets off, travel 61 + the arrival, spin 64 + the end call
    {363, 162, 89, {34}},
    {363, 162, 68, {96}},
    // set-up 1, fade in 32, sweep 60 + the switching call, fade out 32
    {365, 126, 147, {1}},
    {376, 126, 150, {1}},
    // set-up 1, appear 61, hold 30 + the switching call, fade 30 turning + 120 / 4 = 30
    {368, 153, 147, {1}},
    // set-up 1, appear 255 / 7.96875 = 32, hold 31, fade 30 + 32
    {369, 126, 23, {1}},
    // set-up 1, picture 1 in 61, picture 2 in 120 + the switching call, out 61
    {370, 244, 105, {1}},
    {379, 244, 105, {1}},
    // set-up 1, appear 61 (the 61st throws: sound 79), flight 60 + the hit call, fade 30 + 240 / 4 = 60
    {373, 213, 79, {61}},
    {373, 213, 68, {122}},
};

}  // namespace

TEST_F(SkillAnimTest, WindBlockEndTakesItsExactFramesAndSounds) {
    for (const WholeRun& w : kWholeRuns)
        for (int32_t side : {0, 1}) {
            const AnimRun run = RunWholeCount(w.id, side, w.framesRunning);
            EXPECT_EQ(SoundFrames(run, w.sound), w.soundFrames) << "id " << w.id << " side " << side;
            // The actor acts from the first frame after the set-up and stands
            // again at the end; the target is never touched.
            ASSERT_GE(run.poses.size(), 3u);
            if (w.id != 373 && w.id != 363) {
                EXPECT_EQ(run.poses[1][side], PoseActing) << "id " << w.id;
            }
            EXPECT_EQ(run.poses.back()[side], PoseNormal) << "id " << w.id;
            if (w.id != 373 && w.id != 363) {
                for (const auto& p : run.poses) {
                    ASSERT_EQ(p[1 - side], PoseNormal) << "id " << w.id;
                }
            }
        }
}

TEST_F(SkillAnimTest, WindRingsTurnAroundTheActorAtTheirOwnPace) {
    struct Case {
        uint16_t id;
        double turn;     // x pi per frame
        float topLevel;  // the level once the ring has appeared
    };
    const double pi = std::acos(-1.0);
    for (const Case& c : {Case{368, 0.04, 120.0f}, Case{369, 0.06, 255.0f}})
        for (int32_t side : {0, 1}) {
            const double d = side == 1 ? -1.0 : 1.0;
            ResetSkillAnimWork();
            RunSkillAnim(c.id, side);
            EXPECT_EQ(SkillAnimPos[0].x, DollCentre(GetBattler(side)).x);
            EXPECT_EQ(SkillAnimPos[0].y, DollCentre(GetBattler(side)).y);
            RunSkillAnim(c.id, side);
            EXPECT_NEAR(SkillAnimAngle[0], c.turn * pi * d, 1e-6) << c.id;
            float top = 0.0f, lowest = 0.0f;
            bool wrapped = false;
            float last = SkillAnimAngle[0];
            while (RunSkillAnim(c.id, side)) {
                top = std::max(top, SkillAnimAlpha[0]);
                lowest = std::min(lowest, SkillAnimAngle[0]);
                if (SkillAnimAngle[0] < last && side == 0) wrapped = true;
                last = SkillAnimAngle[0];
            }
            EXPECT_EQ(top, c.topLevel) << c.id;
            EXPECT_EQ(SkillAnimAlpha[0], 0.0f) << c.id;
            if (side == 0) {
                // Set back to 0 at each full turn, never negative.
                EXPECT_TRUE(wrapped) << c.id;
                EXPECT_GE(lowest, 0.0f) << c.id;
            } else {
                // Runs negative without being set back: over 150 turning frames.
                EXPECT_LT(lowest, float(-c.turn * pi * 100.0)) << c.id;
            }
        }
}

TEST_F(SkillAnimTest, CalmPicturesRampIn32BitStepsAndHoldAtHalfLevel) {
    ResetSkillAnimWork();
    RunSkillAnim(370, 0);
    EXPECT_EQ(SkillAnimPos[0].x, 480.0f);
    EXPECT_EQ(SkillAnimPos[1].y, 0.0f);
    for (int k = 0; k < 60; ++k) RunSkillAnim(370, 0);
    // Sixty steps of 32/15 summed in 32 bits fall just short of 128.
    EXPECT_NEAR(SkillAnimAlpha[0], 127.99996f, 2e-5f);
    EXPECT_LT(SkillAnimAlpha[0], 128.0f);
    EXPECT_EQ(SkillAnimAlpha[1], 0.0f);
    RunSkillAnim(370, 0);
    EXPECT_EQ(SkillAnimAlpha[0], 128.0f);
    EXPECT_EQ(SkillAnimAlpha[1], 0.0f);
    for (int k = 0; k < 120; ++k) RunSkillAnim(370, 0);
    EXPECT_EQ(SkillAnimAlpha[0], 128.0f);
    EXPECT_EQ(SkillAnimAlpha[1], 128.0f);
}

TEST_F(SkillAnimTest, WindBallsFanOutMirroredAndEndEarlyOnceAllHaveFaded) {
    const double pi = std::acos(-1.0);
    for (int32_t side : {0, 1}) {
        const double d = side == 1 ? -1.0 : 1.0;
        ResetSkillAnimWork();
        RunSkillAnim(374, side);
        const Vec2 c = DollCentre(GetBattler(side));
        EXPECT_EQ(SkillAnimPos[0].x, float(c.x + 32.0 * 4.0 * d));
        EXPECT_NEAR(SkillAnimAngle[0] - SkillAnimAngle[1], -pi / 20.0 * d, 1e-5);
        EXPECT_NEAR(SkillAnimAngle[2] - SkillAnimAngle[1], pi / 20.0 * d, 1e-5);
        // Launched together in the first volley call, after the set-up and
        // the 16 charge frames; all strike, fade by 16 and the closing begins
        // before the 60-frame limit.
        const AnimRun run = RunAnimOnStage(374, side);
        EXPECT_TRUE(run.faults.empty());
        EXPECT_EQ(SoundFrames(run, 79), std::vector<int>{17});
        EXPECT_FALSE(SoundFrames(run, 68).empty());
        EXPECT_LT(run.framesRunning, 89);
    }
    // A target out of reach: the volley runs its 60 frames and the switching
    // call, then the aura closes by 12 from 128 in 11 frames.
    Stage(AnimStage{{4.0f, 4.0f}, {{0.0f, 0.0f}, {3000.0f, 0.0f}}});
    const AnimRun far = RunAnimOnStage(374, 0);
    EXPECT_TRUE(far.ended);
    EXPECT_TRUE(SoundFrames(far, 68).empty());
    EXPECT_EQ(far.framesRunning, 1 + 16 + 61 + 11);
}

TEST_F(SkillAnimTest, WindShotsAndScalesKeepTheirLaunchFramesAndEndByTheirLimit) {
    struct Case {
        uint16_t id;
        int sound;
        std::vector<int> launches;  // step calls: set-up 1 and charge 16, then the volley counter
    };
    for (const Case& c : {Case{364, 79, {17, 27}}, Case{372, 71, {17, 27, 37}}}) {
        // On the standard stage the first shot strikes early; the next still
        // waits for its own launch frame.
        Stage(AnimStage{});
        const AnimRun near = RunAnimOnStage(c.id, 0);
        EXPECT_TRUE(near.faults.empty());
        EXPECT_EQ(SoundFrames(near, c.sound), c.launches) << c.id;
        EXPECT_FALSE(SoundFrames(near, 68).empty()) << c.id;
        // Out of reach: 90 volley frames and the switching call, then the
        // aura closes by 12 from 128 in 11 frames.
        Stage(AnimStage{{4.0f, 4.0f}, {{0.0f, 0.0f}, {3000.0f, 0.0f}}});
        const AnimRun far = RunAnimOnStage(c.id, 0);
        EXPECT_TRUE(far.ended);
        EXPECT_EQ(SoundFrames(far, c.sound), c.launches) << c.id;
        EXPECT_EQ(far.framesRunning, 1 + 16 + 91 + 11) << c.id;
    }
}

TEST_F(SkillAnimTest, LightColumnWidensDarkensThenFlashesWhiteAndFades) {
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        std::vector<float> width, tint, flash;
        int calls = 0;
        while (RunSkillAnim(380, side)) {
            ++calls;
            EXPECT_EQ(SkillAnimPos[0].x, 480.0f);
            width.push_back(SkillAnimScale[0]);
            tint.push_back(SkillAnimAlpha[1001]);
            flash.push_back(SkillAnimAlpha[1002]);
        }
        // 16 charge calls (the set-up's among them), 180 light, 61 fade.
        EXPECT_EQ(calls, 16 + 180 + 61);
        EXPECT_EQ(tint[14], 60.0f);
        EXPECT_EQ(tint[15], 64.0f);
        // Light frame n runs in call 16 + n.
        EXPECT_LT(width[16 + 58], 18.0f);
        EXPECT_EQ(width[16 + 59], 18.0f);
        EXPECT_EQ(tint[16 + 59], 64.0f);
        EXPECT_GT(tint[16 + 119], 0.0f);
        EXPECT_EQ(tint[16 + 120], 0.0f);
        EXPECT_EQ(flash[16 + 118], 250.75f);
        EXPECT_EQ(flash[16 + 119], 255.0f);
        EXPECT_EQ(flash[16 + 179], 255.0f);
        EXPECT_EQ(flash[16 + 180], 250.75f);
        EXPECT_EQ(SkillAnimAlpha[0], 0.0f);
        EXPECT_EQ(SkillAnimAlpha[1002], 0.0f);
    }
    const AnimRun run = RunAnimOnStage(380, 0);
    EXPECT_TRUE(run.faults.empty());
    EXPECT_EQ(SoundFrames(run, 105), std::vector<int>{17});
    EXPECT_EQ(run.poses[14][1], PoseNormal);
    EXPECT_EQ(run.poses[15][1], PoseHit);
    EXPECT_EQ(run.poses.back()[0], PoseNormal);
    EXPECT_EQ(run.poses.back()[1], PoseHit);
}

TEST_F(SkillAnimTest, WindBandsScrollTowardTheOpponentWithCopiesTrailingBehind) {
    struct Case {
        uint16_t id;
        int copies;
        double speed;
        bool atActorHeight;
    };
    for (const Case& c : {Case{365, 5, 32.0, false}, Case{376, 7, 48.0, true}})
        for (int32_t side : {0, 1}) {
            const double d = side == 1 ? -1.0 : 1.0;
            const float y = c.atActorHeight ? DollCentre(GetBattler(side)).y : 278.0f;
            ResetSkillAnimWork();
            RunSkillAnim(c.id, side);
            for (int j = 0; j < c.copies; ++j) {
                EXPECT_EQ(SkillAnimPos[1001 + j].x, float(480.0 - 1080.0 * d * j)) << c.id;
                EXPECT_EQ(SkillAnimPos[1001 + j].y, y) << c.id;
            }
            // The first fade-in frame moves every copy once.
            RunSkillAnim(c.id, side);
            EXPECT_EQ(SkillAnimPos[1001 + c.copies - 1].x,
                      float(480.0 - 1080.0 * d * (c.copies - 1) + c.speed * d)) << c.id;
            EXPECT_EQ(SkillAnimAlpha[1001], 7.96875f) << c.id;
        }
}

TEST_F(SkillAnimTest, OrbRingComesToRestJustBeyondTheTargetWithoutAHitTest) {
    for (int32_t side : {0, 1}) {
        const double d = side == 1 ? -1.0 : 1.0;
        const Vec2 a = DollCentre(GetBattler(side)), t = DollCentre(GetBattler(1 - side));
        ResetSkillAnimWork();
        RunSkillAnim(363, side);
        // Orb 3 starts a quarter turn after orb 0 (which sits above the ring's centre), d-wise.
        EXPECT_NEAR(SkillAnimParamA[3], 3.0 * std::acos(-1.0) / 6.0 * d - std::acos(-1.0) / 2.0, 1e-6);
        for (int k = 0; k < 1 + 33 + 1 + 61; ++k) ASSERT_EQ(RunSkillAnim(363, side), 1);
        // 61 steps of 1/60 of the way: 1/60 beyond the target's centre.
        EXPECT_NEAR(SkillAnimPos[12].x, t.x + (t.x - a.x) / 60.0, 0.05);
        EXPECT_NEAR(SkillAnimPos[12].y, t.y + (t.y - a.y) / 60.0, 0.05);
    }
}

TEST_F(SkillAnimTest, SlowWindShotsLeaveFiveFramesApartAndNeverEndEarly) {
    // Skill 159 ends its volley once no shot shows; skill 371 always runs
    // its 60 volley frames, so a target within reach changes nothing.
    const AnimRun near = RunAnimOnStage(371, 0);
    Stage(AnimStage{{4.0f, 4.0f}, {{0.0f, 0.0f}, {3000.0f, 0.0f}}});
    const AnimRun far = RunAnimOnStage(371, 0);
    EXPECT_TRUE(near.ended);
    EXPECT_FALSE(SoundFrames(near, 68).empty());
    EXPECT_TRUE(SoundFrames(far, 68).empty());
    EXPECT_EQ(near.framesRunning, far.framesRunning);
    const std::vector<int> launches = SoundFrames(near, 71);
    ASSERT_EQ(launches.size(), 3u);
    EXPECT_EQ(launches[1] - launches[0], 5);
    EXPECT_EQ(launches[2] - launches[1], 5);
    EXPECT_EQ(SoundFrames(far, 71), launches);
}

TEST_F(SkillAnimTest, WindBallsFlyLowestFirstOnBothSidesAndEndAtCounterSeventy) {
    for (int32_t side : {0, 1}) {
        const AnimRun run = RunAnimOnStage(377, side);
        EXPECT_TRUE(run.faults.empty());
        // 16 charge calls (the set-up's the first), then flight counters
        // 1-69; the call reaching 70 answers 0 at once.
        EXPECT_EQ(run.framesRunning, 16 + 69);
        EXPECT_EQ(run.poses.back()[side], PoseNormal);
        // Launches at counters 1, 9 and 17.
        EXPECT_EQ(SoundFrames(run, 79), (std::vector<int>{16, 24, 32}));
        // Each launch is the ball aimed lowest of those still waiting: the
        // fan is not mirrored, only the order.
        ResetSkillAnimWork();
        RunSkillAnim(377, side);
        const double pi = std::acos(-1.0);
        EXPECT_NEAR(SkillAnimAngle[2] - SkillAnimAngle[1], pi / 16.0, 1e-5);
        const int first = side == 0 ? 2 : 0;
        for (int k = 0; k < 16; ++k) RunSkillAnim(377, side);
        EXPECT_EQ(SkillAnimAlpha[first], 255.0f);
        EXPECT_EQ(SkillAnimAlpha[2 - first], 0.0f);
        EXPECT_EQ(SkillAnimAlpha[1], 0.0f);
    }
}

TEST_F(SkillAnimTest, SpirallingOrbsCircleTheActorAndSwapBetweenBackAndFront) {
    for (int32_t side : {0, 1}) {
        const double d = side == 1 ? -1.0 : 1.0, s = 4.0;
        const Vec2 c = DollCentre(GetBattler(side));
        ResetSkillAnimWork();
        RunSkillAnim(367, side);
        // Orb 0 at angle 0: 32s to the right, at the orbit height; orb 1 at -pi d opposite.
        EXPECT_NEAR(SkillAnimPos[0].x, c.x + 32.0 * s, 1e-3);
        EXPECT_NEAR(SkillAnimPos[0].y, c.y - 24.0 * s, 1e-3);
        EXPECT_NEAR(SkillAnimPos[1].x, c.x - 32.0 * s, 1e-3);
        EXPECT_EQ(SkillAnimAlpha[0], 15.9375f);
        for (int k = 0; k < 16; ++k) RunSkillAnim(367, side);
        EXPECT_EQ(SkillAnimAlpha[1], 255.0f);
        // Orbit frame 1 places at the start angles; orbit frame 2 at -pi/20 d:
        // orb 0 goes behind on side 0 (a < 0) and stays in front on side 1.
        RunSkillAnim(367, side);
        RunSkillAnim(367, side);
        EXPECT_EQ(SkillAnimParamD[0], side == 0 ? 0.0f : 1.0f);
        EXPECT_NEAR(SkillAnimPos[0].y, c.y - 24.0 * s + s + 8.0 * s * std::sin(-std::acos(-1.0) / 20.0 * d), 1e-3);
        bool back = false, front = false;
        float lowest = SkillAnimPos[0].y;
        while (RunSkillAnim(367, side)) {
            back = back || SkillAnimParamD[0] == 0.0f;
            front = front || SkillAnimParamD[0] == 1.0f;
            lowest = std::max(lowest, SkillAnimPos[0].y);
        }
        EXPECT_TRUE(back && front);
        // 89 steps of s/2 down: 44.5 s in all, plus at most the ellipse's 8s.
        EXPECT_LE(lowest, c.y - 24.0 * s + 44.5 * s + 8.0 * s + 1e-3);
        EXPECT_GE(lowest, c.y - 24.0 * s + 44.5 * s - 8.0 * s);
    }
}

TEST_F(SkillAnimTest, WhirlwindCarriesTheTargetsPictureAwayAndLeavesItThere) {
    const double pi = std::acos(-1.0);
    for (int32_t side : {0, 1}) {
        const double d = side == 1 ? -1.0 : 1.0;
        Battler& target = GetBattler(1 - side);
        target.spriteX = target.spriteY = 0.0f;
        ResetSkillAnimWork();
        for (int k = 0; k < 1 + 16; ++k) ASSERT_EQ(RunSkillAnim(366, side), 1);
        std::vector<float> xs, ys;
        std::vector<int> cells;
        int calls = 0;
        while (RunSkillAnim(366, side)) {
            ++calls;
            xs.push_back(target.spriteX);
            ys.push_back(target.spriteY);
            cells.push_back(int(SkillAnimParamA[0]));
        }
        ASSERT_GE(xs.size(), 82u);
        // Whirl frame k of the first 80: 2k cos(k pi / 20) on both sides, the
        // doll rising 2 a frame with a quarter-height swing of opposite signs.
        for (int k : {0, 5, 10, 33, 79}) {
            EXPECT_NEAR(xs[k], 2.0 * k * std::cos(k * pi / 20.0), 1e-3) << k;
            EXPECT_NEAR(ys[k], -2.0 * (k + 1) + 0.25 * (-2.0 * k * d) * std::sin(k * pi / 20.0), 1e-3) << k;
        }
        // Hidden in the first three whirl frames, then cells 1, 2, 0 four frames each.
        EXPECT_EQ((std::vector<int>(cells.begin(), cells.begin() + 15)),
                  (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 0, 0, 0, 0}));
        // Flung out past 300 from frame 80 on (or the 120 frames run out);
        // the whirl's switching call and the end call follow, and the doll
        // stays displaced.
        const size_t whirl = size_t(calls) - 2;
        EXPECT_GE(whirl, 81u);
        EXPECT_LE(whirl, 120u);
        EXPECT_TRUE(whirl == 120 || std::fabs(xs[whirl - 1]) > 300.0f);
        for (size_t k = 80; k + 1 < whirl; ++k) EXPECT_LE(std::fabs(xs[k]), 300.0f) << k;
        EXPECT_EQ(target.spriteX, xs[whirl - 1]);
        EXPECT_EQ(GetBattler(side).spriteMode, PoseNormal);
        EXPECT_EQ(target.spriteMode, PoseHit);
        target.spriteX = target.spriteY = 0.0f;
    }
}

TEST_F(SkillAnimTest, WindBladesReleaseTheNextOnAHitAndWaitOnAMiss) {
    // On the standard stage each blade strikes and sends the next off at
    // once: three launches. Out of reach the first flies alone and the
    // others never leave. Either way: 16 charge calls, 89 flight calls and
    // the switching call, then 17 frames of the band fading.
    Stage(AnimStage{});
    const AnimRun near = RunAnimOnStage(378, 0);
    Stage(AnimStage{{4.0f, 4.0f}, {{0.0f, 0.0f}, {3000.0f, 0.0f}}});
    const AnimRun far = RunAnimOnStage(378, 0);
    for (const AnimRun* run : {&near, &far}) {
        EXPECT_TRUE(run->faults.empty());
        EXPECT_EQ(run->framesRunning, 16 + 89 + 1 + 17);
    }
    EXPECT_EQ(SoundFrames(far, 71), std::vector<int>{16});
    EXPECT_TRUE(SoundFrames(far, 68).empty());
    EXPECT_EQ(SoundFrames(near, 68).size(), SoundFrames(near, 71).size());
    EXPECT_GE(SoundFrames(near, 71).size(), 2u);
}
