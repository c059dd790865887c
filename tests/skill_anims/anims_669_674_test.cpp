// Skill animations of ids 669-674: whole runs with the call counts of their
// phases on the standard stage (size class 4 on both sides), their sounds on
// the frames the courses give, and the behaviours that make each its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "platform/random.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/skill_anims.h"

namespace {

// The move (from 1) on which a sprite flying straight toward the target at
// `speed` pixels a call from 4 x 32 in front of the actor, `rise` off the
// target's height, first comes within the target's hit radius (4 x 32).
int MovesToStrike(int32_t side, double speed, double rise = 0.0) {
    const double sigma = side == 1 ? -1.0 : 1.0;
    const double start = DollCentre(GetBattler(side)).x + 128.0 * sigma;
    const double t = DollCentre(GetBattler(1 - side)).x;
    for (int n = 1; n < 200; ++n) {
        const double dx = t - (start + sigma * speed * n);
        if (std::sqrt(dx * dx + rise * rise) <= 128.0) return n;
    }
    return -1;
}

// The heights of 674's fists about the target's centre, drawn as its set-up
// draws them (one draw a fist) from the stage's seed.
std::vector<double> FistRises(uint32_t seed) {
    SeedRandom(seed);
    std::vector<double> rises;
    for (int k = 0; k < 4; ++k) rises.push_back(4.0 * (GetRandom(31) - 16));
    return rises;
}

// The counter value (c = F + 1) on which each fist of 674 strikes: fist 0
// leaves on c = 1, each later one in the call the one before it strikes.
std::vector<int> FistStrikes(int32_t side, uint32_t seed) {
    std::vector<int> strikes;
    int leaves = 1;
    for (double rise : FistRises(seed)) {
        const int c = leaves + MovesToStrike(side, 46.0, rise) - 1;
        strikes.push_back(c);
        leaves = c;
    }
    return strikes;
}

// The move on which one of 672's shots, flying at 32 a call from 4 x 32 in
// front of the actor's centre straight at the target's centre, strikes.
int MiddleShotMoves(int32_t side) {
    const double sigma = side == 1 ? -1.0 : 1.0;
    const Vec2 a = DollCentre(GetBattler(side)), t = DollCentre(GetBattler(1 - side));
    const double d = std::hypot(double(t.x) - (a.x + 128.0 * sigma), double(t.y) - a.y);
    return int(std::ceil((d - 128.0) / 32.0));
}

constexpr uint32_t kSeed = 7;

}  // namespace

TEST_F(SkillAnimTest, SkillsOf669To674RunTheirWholeCounts) {
    for (int32_t side : {0, 1}) {
        // 673: shot 0 strikes on its n-th move, which sends shot 1 off in the
        // same call; shot 1 strikes on its m-th move and is gone 15 calls
        // later; one more call leaves the phase.
        const int first = MovesToStrike(side, 46.0, 32.0) - 1;
        const int shots673 = first + MovesToStrike(side, 46.0, 32.0) - 1 + 15 + 1 + 1;
        // 674: the last fist is gone 15 calls after its strike (c counted
        // from 1); the next call is the first of the 11 closing ones.
        const int fists = FistStrikes(side, kSeed).back() + 15;
        struct Case {
            uint16_t id;
            int framesRunning;
        };
        const Case cases[] = {
            // set-up, 1, 239 + the switching call, 1
            {669, 1 + 1 + 240 + 1},
            // set-up, 16 of tint, 239 + 1, 16 clearing
            {670, 1 + 16 + 240 + 16},
            // set-up, 4, 60 + 1, 17 fading + the call that ends it
            {671, 1 + 4 + 61 + 18},
            // the four outer shots miss and fly off: the whole 60 + 1
            {672, 1 + 16 + 61 + 11},
            {673, 1 + 16 + shots673 + 11},
            // 16 charging (the set-up the first)
            {674, 16 + fists + 11},
        };
        for (const Case& c : cases) {
            Stage(AnimStage{{4.0f, 4.0f}, {}, kSeed});
            const AnimRun run = RunWholeCount(c.id, side, c.framesRunning);
            EXPECT_EQ(run.poses.back()[side], 0) << "id " << c.id;      // the actor back to normal
            EXPECT_EQ(run.poses.back()[1 - side], 2) << "id " << c.id;  // the target left hit
        }
    }
}

TEST_F(SkillAnimTest, TheSoundsOf669To674FallOnTheirFrames) {
    struct Case {
        uint16_t id;
        int sound;
        std::vector<int> frames;  // step calls from 0 (the set-up)
    };
    const int shot673 = MovesToStrike(0, 46.0, 32.0) - 1;  // shot 0's phase frame of its strike
    const std::vector<int> fists = FistStrikes(0, kSeed);  // c of each strike; call 15 + c
    std::vector<int> fistLaunches{16}, fistStrikes;
    for (int k = 0; k < 4; ++k) {
        if (k < 3) fistLaunches.push_back(15 + fists[size_t(k)]);
        fistStrikes.push_back(15 + fists[size_t(k)]);
    }
    const Case cases[] = {
        {669, 74, {2, 2}},            // once per beam as they start charging
        {669, 73, {31, 121}},         // e = 30 and 120
        // The middle beam on c = 30, then a pair every 30 calls.
        {670, 73, {46, 76, 76, 106, 106, 136, 136, 166, 166}},
        {671, 112, {0}},
        {671, 82, {5 + 11, 5 + 21, 5 + 31}},  // each spike at its full length
        {672, 92, {17}},                      // once for the five shots
        {672, 68, {17 + MiddleShotMoves(0) - 1}},  // only the middle shot strikes
        {673, 89, {17, 17 + shot673}},
        {673, 68, {17 + shot673, 17 + shot673 + MovesToStrike(0, 46.0, 32.0) - 1}},
        {674, 71, fistLaunches},
        {674, 68, fistStrikes},
    };
    for (const Case& c : cases) {
        Stage(AnimStage{{4.0f, 4.0f}, {}, kSeed});
        const AnimRun run = RunAnimOnStage(c.id, 0);
        EXPECT_EQ(SoundFrames(run, c.sound), c.frames) << "id " << c.id << " sound " << c.sound;
    }
}

TEST_F(SkillAnimTest, The669BeamsShowNothingWhileTheyChargeAndThenAppearAtTheirFullSize) {
    AnimRunOptions options;
    options.keepTraces = true;
    const AnimRun run = RunAnimOnStage(669, 0, options);
    const int end = SkillEffectSheets.beamEnd[12];
    // The width of each end picture drawn in a frame (64 x its scale).
    auto endWidths = [&](int frame) {
        std::vector<double> widths;
        for (const DrawCommand& d : run.traces[size_t(frame)])
            if (d.image == end) widths.push_back(std::round(double(d.x[1] - d.x[0]) * 100.0) / 100.0);
        return widths;
    };
    for (int frame = 0; frame <= 30; ++frame) EXPECT_TRUE(endWidths(frame).empty()) << "frame " << frame;
    // e = 30: beam 0 at 5.8 (29 x 0.2) and its pulse at 0.95 (e = 1, 7, ...
    // 25, 31: 0.95; e = 30: 0.96), both ends, factor 1/8.
    const double w0 = std::round(64.0 * 0.96 * 5.8 * 0.125 * 100.0) / 100.0;
    EXPECT_EQ(endWidths(31), (std::vector<double>{w0, w0}));
    // e = 120: beam 1 at its cap 6 and factor 0.8; beam 0, its tip still
    // shown, has shrunk once (5.6). Both pulse alike.
    const std::vector<double> both = endWidths(121);
    ASSERT_EQ(both.size(), 4u);
    EXPECT_NEAR(both[2] / both[0], 0.8 * 6.0 / (0.125 * 5.6), 0.01);
}

TEST_F(SkillAnimTest, The670BeamsStandOnTheSameColumnsWhateverTheSide) {
    Stage(AnimStage{{4.0f, 4.0f}, {}, kSeed});
    const AnimRun left = RunAnimOnStage(670, 0);
    Stage(AnimStage{{4.0f, 4.0f}, {}, kSeed});
    const AnimRun right = RunAnimOnStage(670, 1);
    EXPECT_EQ(left.traceHashes, right.traceHashes);
    EXPECT_NE(left.poses, right.poses);
}

TEST_F(SkillAnimTest, The671SpikesHangFromTheirTopOnceTheyDrawBack) {
    for (int32_t side : {0, 1}) {
        const double sigma = side == 1 ? -1.0 : 1.0;
        const float x = DollCentre(GetBattler(1 - side)).x;
        ResetSkillAnimWork();
        ContinueCalls(671, side, 1 + 4 + 12);  // F = 0..11: spike 0 grown, spike 1 started
        EXPECT_EQ(SkillAnimScale[0], 2.0f);
        EXPECT_EQ(SkillAnimParamC[0], 1.0f);
        EXPECT_EQ(SkillAnimPos[0].y, 490.0f);
        EXPECT_EQ(SkillAnimPos[0].x, float(x - 96.0 * sigma));
        ContinueCalls(671, side, 1);  // drawing back: anchored at its top point
        EXPECT_EQ(SkillAnimParamC[0], 2.0f);
        EXPECT_EQ(SkillAnimPos[0].y, 64.0f);
        EXPECT_FLOAT_EQ(SkillAnimScale[0], 1.8f);
        EXPECT_EQ(SkillAnimPos[2].x, float(x + 96.0 * sigma));
    }
}

TEST_F(SkillAnimTest, The672ShotsFanOutEighteenDegreesApartAboutTheTargetsCentre) {
    for (int32_t side : {0, 1}) {
        const double sigma = side == 1 ? -1.0 : 1.0;
        ResetSkillAnimWork();
        ContinueCalls(672, side, 1);
        const Vec2 from = SkillAnimPos[0], t = DollCentre(GetBattler(1 - side));
        const double aim = std::atan2(double(t.y) - from.y, double(t.x) - from.x);
        for (int i = 0; i < 5; ++i) {
            const double way = std::atan2(double(SkillAnimVel[i].y), double(SkillAnimVel[i].x));
            EXPECT_NEAR(std::remainder(way - aim - sigma * (i - 2) * M_PI / 10.0, 2.0 * M_PI), 0.0, 1e-5)
                << "shot " << i << " side " << side;
            EXPECT_NEAR(std::hypot(SkillAnimVel[i].x, SkillAnimVel[i].y), 32.0, 1e-4);
            // Drawn turned a quarter past its way.
            EXPECT_NEAR(std::remainder(SkillAnimAngle[i] - way - M_PI / 2.0, 2.0 * M_PI), 0.0, 1e-5);
        }
    }
}

TEST_F(SkillAnimTest, The674TrailsFollowAtAHalfAQuarterAndASixthOfTheFistsLevel) {
    Stage(AnimStage{{4.0f, 4.0f}, {}, kSeed});
    AnimRunOptions options;
    options.keepTraces = true;
    const AnimRun run = RunAnimOnStage(674, 0, options);
    // Three calls into the flight: fist 0 at 255 and its trail, all with
    // nearest sampling.
    std::vector<int> levels;
    for (const DrawCommand& d : run.traces[16 + 2])
        if (d.image == SkillEffectSheets.kobusi[0]) {
            levels.push_back(d.blendLevel);
            EXPECT_EQ(d.sampleFilter, 0);
        }
    EXPECT_EQ(levels, (std::vector<int>{255, 127, 63, 42}));
}

TEST_F(SkillAnimTest, The674NextFistWaitsForAStrike) {
    // A target of size class 0 is struck only on its very centre: the first
    // fist misses, no other ever leaves and the flight runs its whole length
    // (89 working calls; the switching call closes too).
    Stage(AnimStage{{4.0f, 0.0f}, {}, kSeed});
    const AnimRun run = RunAnimOnStage(674, 0);
    EXPECT_EQ(SoundFrames(run, 71), std::vector<int>{16});
    EXPECT_TRUE(SoundFrames(run, 68).empty());
    EXPECT_EQ(run.framesRunning, 16 + 89 + 11);
}

TEST_F(SkillAnimTest, SkillsOf663To674EndWithDollsOfSizeClass0) {
    // Nothing grows or shrinks then: every aura is closed at once and every
    // animation still ends, drawing nothing undefined.
    for (uint16_t id : {663, 665, 666, 667, 668, 669, 670, 671, 672, 673, 674}) {
        for (int32_t side : {0, 1}) {
            Stage(AnimStage{{0.0f, 0.0f}, {}, kSeed});
            const AnimRun run = RunAnimOnStage(id, side);
            EXPECT_TRUE(run.ended) << "id " << id << " side " << side;
            EXPECT_TRUE(run.faults.empty()) << "id " << id << ": " << run.faults.front();
        }
    }
}
