// Skill animations of ids 511-520 and 528: whole runs with the call counts
// their phases give on the standard stage (size class 4 on both sides), and
// the rules that those counts and their looks rest on.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "framework/constants.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/skill_anims.h"

TEST_F(SkillAnimTest, SkillsOf511To528RunTheirWholeCounts) {
    struct Case {
        uint16_t id;
        int framesRunning;
    };
    const Case cases[] = {
        // set-up 1, opening n = 0-59 and the leaving call, cells 31, fade 31
        {511, 124},
        // 507's course: set-up 1, charge 16, arrows n = 0-85 and the leaving
        // call, closing 11
        {512, 115},
        // set-up 1, charge 16, hops n = 0-159 and the leaving call, closing 11
        {513, 189},
        // set-up 1, fade-in 32, hold n = 0-60, fade-out 60
        {514, 154},
        // set-up 1, kindling 61, burning 31, fading 31
        {515, 124},
        // set-up with the first of 16 charge frames; burst 12 at 255, 11
        // falling, 24 more until its timer passes 36; the aura of 144 shrinks
        // by 12 in 12
        {516, 75},
        // set-up with the first of 16 charge frames; c = 1-32; the aura of
        // 192 (48 x 4) shrinks by 16 in 12
        {517, 60},
        // set-up with the first of 16 charge frames; the mist rises on c =
        // 1-32, falls from c = 90 and is below 0 on c = 122 (counter to 180);
        // the closing starts in the next call and takes 11
        {518, 149},
        // set-up 1, fade-in 32, drift n = 0-60, fade-out 32
        {519, 126},
        {528, 126},
    };
    for (const Case& c : cases) RunWholeFromBothSides(c.id, c.framesRunning, 4.0f, 4.0f, c.id);
}

TEST_F(SkillAnimTest, ThePicturesOf511OpenOneByOneAndAllEndOnTheirLastCell) {
    ResetSkillAnimWork();
    // Set-up, then opening frames n = 0-15: picture 2 starts on n = 20.
    for (int call = 0; call < 17; ++call) ASSERT_EQ(RunSkillAnim(511, 0), 1);
    EXPECT_EQ(SkillAnimAlpha[0], 136.0f);  // 16 gains of 8.5
    EXPECT_EQ(SkillAnimAlpha[1], 51.0f);   // from n = 10
    EXPECT_EQ(SkillAnimAlpha[2], 0.0f);
    // Through the rest of the opening (60 frames, all at 255 by then) and the
    // cells: each played 0, 1, 2 together and holds 2.
    for (int call = 17; call < 1 + 61 + 31; ++call) ASSERT_EQ(RunSkillAnim(511, 0), 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(SkillAnimAlpha[i], 255.0f) << i;
        EXPECT_EQ(SkillAnimParamD[i], 2.0f) << i;
    }
    // Left and right of the target alternately, 48 apart downward.
    const Vec2 t = DollCentre(GetBattler(1));
    EXPECT_EQ(SkillAnimPos[0].x, t.x + 96.0f);
    EXPECT_EQ(SkillAnimPos[1].x, t.x - 96.0f);
    EXPECT_EQ(SkillAnimPos[3].y, t.y - 72.0f + 144.0f);
}

TEST_F(SkillAnimTest, TheArrowsOf512SpreadOverTheTargetsHeightAndStrikeOnce) {
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        // Set-up, charge 16, arc frames n = 0-30: the arrows were aimed on 30.
        for (int call = 0; call < 1 + 16 + 31; ++call) ASSERT_EQ(RunSkillAnim(512, side), 1);
        const Battler& target = GetBattler(1 - side);
        const Vec2 t = DollCentre(target);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(SkillAnimPos[i].x, SkillAnimPos[100].x) << i;
            EXPECT_EQ(SkillAnimGoal[i].x, t.x) << i;
            EXPECT_EQ(SkillAnimGoal[i].y, t.y - 64.0f + 64.0f * float(i)) << i;
            const float speed = std::hypot(SkillAnimVel[i].x, SkillAnimVel[i].y);
            EXPECT_NEAR(speed, 24.0f, 1e-4f) << i;
        }
    }
    // The whole run: one launch sound, and the hit sound once in each call
    // in which any arrow first touches the target.
    const AnimRun run = RunAnimOnStage(512, 0);
    EXPECT_EQ(SoundFrames(run, 89), std::vector<int>{1 + 16 + 46});
    EXPECT_EQ(SoundFrames(run, 102), std::vector<int>{1 + 16});
    const std::vector<int> hits = SoundFrames(run, 68);
    ASSERT_FALSE(hits.empty());
    for (size_t k = 1; k < hits.size(); ++k) EXPECT_NE(hits[k], hits[k - 1]);
    EXPECT_EQ(run.poses.back()[1], 2);
}

TEST_F(SkillAnimTest, EachCreatureOf513StrikesOnItsTurningFrame) {
    const AnimRun run = RunAnimOnStage(513, 0);
    // Phase-2 frame n is call 17 + n; creature i leaps on n = 10i and turns
    // at the target on n = 10i + 60, whether or not its arc reached it.
    EXPECT_EQ(SoundFrames(run, 71), (std::vector<int>{17, 27, 37, 47}));
    EXPECT_EQ(SoundFrames(run, 68), (std::vector<int>{77, 87, 97, 107}));
    EXPECT_EQ(run.poses[76][1], 0);
    EXPECT_EQ(run.poses[77][1], 2);
    EXPECT_EQ(run.poses.back()[0], 0);
}

TEST_F(SkillAnimTest, TheBurstOf516ShowsItsThreeCellsThenFadesOnTheLast) {
    AnimRunOptions options;
    options.keepTraces = true;
    const AnimRun run = RunAnimOnStage(516, 0, options);
    // The burst: its timer, counted before the draw, shows cells 9, 10, 11
    // for timers 1-3, 4-7 and 8-11, then cell 11 at 255 once more (timer 12)
    // and while its level falls by 24 (10 more frames above 0). Before and
    // after, cell 9 is drawn at level 0 and shows nothing.
    std::vector<int> cells;
    for (const auto& trace : run.traces)
        for (const DrawCommand& d : trace)
            for (int c = 0; c < 18; ++c)
                if (d.image == SkillEffectSheets.bale[c] && d.blendLevel > 0) cells.push_back(c);
    std::vector<int> expected;
    for (int k = 0; k < 3; ++k) expected.push_back(9);
    for (int k = 0; k < 4; ++k) expected.push_back(10);
    for (int k = 0; k < 4 + 1 + 10; ++k) expected.push_back(11);
    EXPECT_EQ(cells, expected);
    EXPECT_EQ(SoundFrames(run, 88), std::vector<int>{16});
}

TEST_F(SkillAnimTest, TheMistOf518TurnsItsCellsAndFlickers) {
    ResetSkillAnimWork();
    const float size = DollSize(GetBattler(1));
    for (int call = 0; call < 16; ++call) ASSERT_EQ(RunSkillAnim(518, 0), 1);
    for (int c = 1; c <= 40; ++c) {
        ASSERT_EQ(RunSkillAnim(518, 0), 1);
        EXPECT_EQ(SkillAnimParamB[0], float((c / 8) % 4)) << c;
        // The base grows by size / 32 a frame up to the size; the drawn scale
        // is 5 percent larger in the second half of every 8 frames.
        const double base = std::min(double(size), double(size) * 0.03125 * c);
        const double flicker = (c / 4) % 2 ? 1.05 : 1.0;
        EXPECT_NEAR(SkillAnimScale[0], base * flicker, 1e-5) << c;
    }
    EXPECT_EQ(SkillAnimPos[0].x, DollCentre(GetBattler(1)).x);
}

TEST_F(SkillAnimTest, TheMistBandOf519And528KeepsItsSpacingAndDriftsAwayFromTheActor) {
    for (uint16_t id : {519, 528})
        for (int32_t side : {0, 1}) {
            ResetSkillAnimWork();
            const float d = side == 1 ? -1.0f : 1.0f;
            // Set-up, then 32 fade-in and 40 drift frames: 72 moves of 4.
            for (int call = 0; call < 1 + 32 + 40; ++call) ASSERT_EQ(RunSkillAnim(id, side), 1);
            EXPECT_EQ(SkillAnimAlpha[1001], 255.0f);
            EXPECT_EQ(SkillAnimPos[1001].x, 480.0f + d * 288.0f) << id << " side " << side;
            EXPECT_EQ(SkillAnimPos[1002].x - SkillAnimPos[1001].x, -d * 1080.0f);
            EXPECT_EQ(SkillAnimPos[1001].y, 278.0f);
        }
    // Both copies mirrored on side 1; 519 draws with bilinear sampling, 528
    // with the sampling it finds.
    for (uint16_t id : {519, 528}) {
        AnimRunOptions options;
        options.keepTraces = true;
        const AnimRun run = RunAnimOnStage(id, 1, options);
        const std::vector<DrawCommand>& mid = run.traces[60];
        int bands = 0;
        for (const DrawCommand& c : mid) {
            if (c.blendLevel != 255 || c.blendMode != 17 || c.image <= 0) continue;
            ++bands;
            EXPECT_GT(c.u[0], c.u[1]) << id << ": mirrored";
            EXPECT_EQ(c.sampleFilter, id == 519 ? 1 : 0) << id;
        }
        EXPECT_EQ(bands, 2) << id;
    }
}

TEST_F(SkillAnimTest, TheBallsOf520BounceOnTheGroundAndTheRunEndsOnceAllAreOffTheScreen) {
    ResetSkillAnimWork();
    std::vector<float> vy;
    int calls = 0;
    bool bounced = false;
    while (SkillAnimPhase < 3 && RunSkillAnim(520, 0)) {
        ++calls;
        for (int i = 0; i < 3; ++i) EXPECT_LE(SkillAnimPos[i].y, 490.0f) << "call " << calls;
        if (SkillAnimPos[0].y == 490.0f && SkillAnimVel[0].y < 0.0f) bounced = true;
    }
    EXPECT_TRUE(bounced);
    ASSERT_EQ(SkillAnimPhase, 3);
    // The phase ended through the screen test: no ball's point four frames
    // behind it is on the screen, and the last ball had started.
    for (int i = 0; i < 3; ++i) {
        const float bx = SkillAnimPos[i].x - 4.0f * SkillAnimVel[i].x;
        const float by = SkillAnimPos[i].y - 4.0f * SkillAnimVel[i].y;
        EXPECT_TRUE(bx < 0.0f || bx >= 960.0f || by < 0.0f || by >= 720.0f) << i;
    }
    EXPECT_LT(calls, 16 + 180);
}
