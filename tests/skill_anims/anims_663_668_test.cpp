// Skill animations of ids 663 and 665-668: whole runs with the call counts of
// their phases on the standard stage (size class 4 on both sides), their
// sounds on the frames the courses give, and the behaviours that make each
// its own.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/skill_anims.h"

namespace {

// The move (from 1) on which a sprite flying straight at the target's height
// at `speed` pixels a call from 4 x 32 in front of the actor first comes
// within the target's hit radius (size 4 x 32).
int MovesToStrike(int32_t side, double speed) {
    const double sigma = side == 1 ? -1.0 : 1.0;
    const double start = DollCentre(GetBattler(side)).x + 128.0 * sigma;
    const double t = DollCentre(GetBattler(1 - side)).x;
    for (int n = 1; n < 200; ++n)
        if (std::fabs(t - (start + sigma * speed * n)) <= 128.0) return n;
    return -1;
}

}  // namespace

TEST_F(SkillAnimTest, SkillsOf663To668RunTheirWholeCounts) {
    for (int32_t side : {0, 1}) {
        // The bolt strikes on its n-th move (from the first call of its
        // phase) and is gone 15 calls later; one more call leaves the phase.
        const int bolt = MovesToStrike(side, 46.0) + 15 + 1;
        struct Case {
            uint16_t id;
            int framesRunning;
        };
        const Case cases[] = {
            // set-up, 16 charging, 90 + the switching call, 11 closing
            {663, 1 + 16 + 91 + 11},
            // set-up, 32 darkening + 23 star + 11 aura, 148 + 1, 17 clearing
            {665, 1 + 66 + 149 + 17},
            // set-up, 24 of flash + 11 of aura, the bolt, 11 closing
            {666, 1 + 35 + bolt + 11},
            {667, 1 + 35 + bolt + 11},
            {668, 1 + 16 + bolt + 11},
        };
        for (const Case& c : cases) {
            Stage(AnimStage{{4.0f, 4.0f}, {}, uint32_t(c.id)});
            const AnimRun run = RunWholeCount(c.id, side, c.framesRunning);
            EXPECT_EQ(run.poses.back()[side], 0) << "id " << c.id;      // the actor back to normal
            EXPECT_EQ(run.poses.back()[1 - side], 2) << "id " << c.id;  // the target left hit
        }
    }
}

TEST_F(SkillAnimTest, TheSoundsOf663To668FallOnTheirFrames) {
    struct Case {
        uint16_t id;
        int sound;
        std::vector<int> frames;  // step calls from 0 (the set-up)
    };
    const int strike = MovesToStrike(0, 46.0) - 1;  // the bolt's phase frame of its strike
    const Case cases[] = {
        {663, 89, {17}},                  // the glide's first call
        {663, 68, {17 + 30}},             // the burst
        {663, 138, {49, 53, 57, 61}},     // F = 32, 36, 40, 44
        {665, 10, {33}},                  // the star, once the darkening is at 64
        {665, 74, {67, 67}},              // once per beam on the first beam call
        {665, 73, {67 + 29, 67 + 29}},    // the tips leave together
        {666, 107, {1}},
        {666, 92, {36}},
        {666, 68, {36 + strike}},
        {667, 92, {36}},
        {668, 89, {17}},
        {668, 68, {17 + strike}},
    };
    for (const Case& c : cases) {
        Stage(AnimStage{{4.0f, 4.0f}, {}, uint32_t(c.id)});
        const AnimRun run = RunAnimOnStage(c.id, 0);
        EXPECT_EQ(SoundFrames(run, c.sound), c.frames) << "id " << c.id << " sound " << c.sound;
    }
}

TEST_F(SkillAnimTest, The663OrbTakesThirtyCallsToTheTargetAndItsFragmentsThirtyBack) {
    // Whatever the distance: the target lifted and pushed back, or near.
    const Vec2 offsets[] = {{0.0f, 0.0f}, {-200.0f, -150.0f}, {300.0f, 40.0f}};
    for (const Vec2& offset : offsets) {
        for (int32_t side : {0, 1}) {
            AnimStage stage;
            stage.offset[1 - side] = offset;
            Stage(stage);
            ResetSkillAnimWork();
            ContinueCalls(663, side, 1 + 16 + 30);
            const Vec2 t = DollCentre(GetBattler(1 - side)), a = DollCentre(GetBattler(side));
            EXPECT_NEAR(SkillAnimPos[100].x, t.x, 0.01) << "side " << side;
            EXPECT_NEAR(SkillAnimPos[100].y, t.y, 0.01) << "side " << side;
            EXPECT_EQ(SkillAnimAlpha[100], 255.0f);
            // The burst (15 calls): the orb keeps 255 - 15 x 16; the
            // fragments rest on a ring of 120 around the target's centre.
            ContinueCalls(663, side, 15);
            EXPECT_EQ(SkillAnimAlpha[100], 15.0f);
            for (int i = 0; i < 5; ++i) {
                const double w = double(float(2.0 * M_PI / 5.0)) * i;
                EXPECT_NEAR(SkillAnimPos[i].x, t.x + 120.0 * std::cos(w), 0.01) << "fragment " << i;
                EXPECT_NEAR(SkillAnimPos[i].y, t.y + 120.0 * std::sin(w), 0.01) << "fragment " << i;
            }
            // Rest to F = 59, return on F = 60-89: home on the actor's centre.
            ContinueCalls(663, side, 15 + 30);
            for (int i = 0; i < 5; ++i) {
                EXPECT_NEAR(SkillAnimPos[i].x, a.x, 0.01) << "fragment " << i;
                EXPECT_NEAR(SkillAnimPos[i].y, a.y, 0.01) << "fragment " << i;
            }
        }
    }
}

TEST_F(SkillAnimTest, The663FragmentsFadeWithTheClosingAuraAndAreCutWhenItCloses) {
    ResetSkillAnimWork();
    ContinueCalls(663, 0, 1 + 16 + 91);
    ASSERT_EQ(SkillAnimPhase, 3);
    // Ten closing calls: the aura at 128 - 10 x 12 = 8, the fragments at
    // 255 - 10 x 255/16 and 4 - 10 x 0.25; the orb still at 15 and drawn.
    ContinueCalls(663, 0, 10);
    EXPECT_EQ(SkillAnimScale[kAuraSlot], 8.0f);
    EXPECT_EQ(SkillAnimAlpha[0], 95.625f);
    EXPECT_EQ(SkillAnimScale[4], 1.5f);
    EXPECT_EQ(SkillAnimAlpha[100], 15.0f);
    ASSERT_EQ(RunSkillAnim(663, 0), 1);  // the 11th closes it
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(SkillAnimAlpha[i], 0.0f);
        EXPECT_EQ(SkillAnimScale[i], 0.0f);
    }
    EXPECT_EQ(SkillAnimAlpha[100], 15.0f);
    EXPECT_EQ(RunSkillAnim(663, 0), 0);
}

TEST_F(SkillAnimTest, The665AuraStartsFromTheResetSizeAndTheNearEndsGlowTwiceWhileTheirBeamsShow) {
    // The aura's size is never set up: it grows from 1.0 (11 calls of 3 x
    // size up to 32 x size, for size classes 1 and 4 alike).
    for (float size : {4.0f, 1.0f}) {
        Stage(AnimStage{{size, 4.0f}, {}, 1});
        ResetSkillAnimWork();
        ContinueCalls(665, 0, 1);
        EXPECT_EQ(SkillAnimScale[kAuraSlot], 1.0f);
        ContinueCalls(665, 0, 32 + 23 + 10);
        EXPECT_EQ(SkillAnimPhase, 1) << "size " << size;
        ContinueCalls(665, 0, 1);
        EXPECT_EQ(SkillAnimPhase, 2) << "size " << size;
        EXPECT_EQ(SkillAnimScale[kAuraSlot], 32.0f * size);
    }
    // Draws of the beam end cell 1 (beam 0): once before its tip leaves, then
    // twice at the near end and once at the tip.
    Stage(AnimStage{});
    AnimRunOptions options;
    options.keepTraces = true;
    const AnimRun run = RunAnimOnStage(665, 0, options);
    const int end0 = SkillEffectSheets.beamEnd[1];
    auto drawsOf = [&](int frame) {
        int n = 0;
        for (const DrawCommand& d : run.traces[size_t(frame)])
            if (d.image == end0) ++n;
        return n;
    };
    EXPECT_EQ(drawsOf(67 + 28), 1);  // e = 29, still swelling
    EXPECT_EQ(drawsOf(67 + 29), 3);  // e = 30, the tips leave
    EXPECT_EQ(drawsOf(67 + 118), 3);
}

TEST_F(SkillAnimTest, Skills666And667RunOneStepAndDifferOnlyInTheirPicture) {
    for (int32_t side : {0, 1}) {
        AnimRunOptions options;
        Stage(AnimStage{});
        const AnimRun bolt = RunAnimOnStage(666, side, options);
        Stage(AnimStage{});
        const AnimRun fist = RunAnimOnStage(667, side, options);
        EXPECT_EQ(bolt.framesRunning, fist.framesRunning);
        EXPECT_EQ(bolt.sounds, fist.sounds);
        EXPECT_EQ(bolt.poses, fist.poses);
        EXPECT_NE(bolt.traceHashes, fist.traceHashes);
    }
}

TEST_F(SkillAnimTest, ABoltThatNeverStrikesFliesItsFullNinetyCallsAndKeepsItsCounter) {
    // A target of size class 0 is struck only on its very centre, which the
    // bolt (46 a call) jumps over: it flies on off the screen.
    for (uint16_t id : {666, 668}) {
        Stage(AnimStage{{4.0f, 0.0f}, {}, 1});
        const AnimRun run = RunAnimOnStage(id, 0);
        const int before = id == 666 ? 1 + 35 : 1 + 16;
        EXPECT_EQ(run.framesRunning, before + 91 + 11) << "id " << id;
        EXPECT_EQ(run.poses.back()[1], 0) << "id " << id;
        EXPECT_TRUE(SoundFrames(run, 68).empty()) << "id " << id;
        // The flight's counter is left as it stood when the phase ended.
        EXPECT_EQ(SkillAnimFrame, 90) << "id " << id;
    }
    // A strike leaves it at 255.
    Stage(AnimStage{});
    RunAnimOnStage(666, 0);
    EXPECT_EQ(SkillAnimFrame, 255);
}
