// Skill animations 556-560: whole runs with the call counts their phases
// give, the spikes' rows and the slash mark's cells, the bubbles' delays, the
// paired puffs' mirror and the ring that flattens while it widens.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "framework/constants.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"

TEST_F(SkillAnimTest, SkillsOf556To560RunTheirWholeCounts) {
    // 560 opens by a thirtieth of the target's size a call (f32 sums) until
    // the width is no longer below the size, and flattens the same way.
    auto ringCalls = [](float size) {
        const double d = double(size) / 30.0;
        float w = 0.0f, h = 0.0f;
        int open = 0, flat = 0;
        do ++open, w = float(double(w) + d), h = float(double(h) + d);
        while (w < size);
        h = size;
        do ++flat, h = float(double(h) - d);
        while (h > 0.0f);
        return 1 + open + 91 + flat;
    };
    struct Case {
        uint16_t id;
        float targetSize;
        int framesRunning;
    };
    const Case cases[] = {
        {556, 4.0f, 1 + 31 + 16 + 31},
        // The aura grows to 48 x 4 in 16 calls and shrinks by 16 in 12.
        {557, 4.0f, 1 + 16 + 90 + 12},
        {557, 2.0f, 1 + 16 + 90 + 12},
        {558, 4.0f, 1 + 16 + 91 + 17},
        {559, 4.0f, 1 + 16 + 121 + 17},
        {560, 4.0f, ringCalls(4.0f)},
        {560, 3.0f, ringCalls(3.0f)},
    };
    for (const Case& c : cases)
        for (int32_t side : {0, 1}) {
            AnimStage stage;
            stage.size[1 - side] = c.targetSize;
            Stage(stage);
            const AnimRun run = RunWholeCount(c.id, side, c.framesRunning);
            EXPECT_EQ(run.poses.back()[side], 0) << "id " << c.id;
        }
}

TEST_F(SkillAnimTest, TheSpikesOf556StandInMirroredRowsShootThroughAndTheSlashHoldsItsLastCell) {
    for (int32_t side : {0, 1}) {
        const double sigma = side == 1 ? -1.0 : 1.0;
        ResetSkillAnimWork();
        ASSERT_EQ(RunSkillAnim(556, side), 1);
        const Vec2 t = DollCentre(GetBattler(1 - side));
        const double row0[6] = {-80, -48, -16, 16, 48, 80}, row1[6] = {-64, -32, 0, 32, 64, 96};
        for (int j = 0; j < 6; ++j) {
            EXPECT_FLOAT_EQ(SkillAnimPos[2 * j].x, float(t.x + sigma * row0[j])) << j;
            EXPECT_FLOAT_EQ(SkillAnimPos[2 * j].y, float(t.y - 360.0)) << j;
            EXPECT_FLOAT_EQ(SkillAnimPos[2 * j + 1].x, float(t.x + sigma * row1[j])) << j;
            EXPECT_FLOAT_EQ(SkillAnimPos[2 * j + 1].y, float(t.y + 360.0)) << j;
        }
        // 31 fade-in calls, then 15 moves of 64 each way.
        for (int k = 0; k < 31 + 16; ++k) ASSERT_EQ(RunSkillAnim(556, side), 1);
        EXPECT_EQ(SkillAnimAlpha[0], 255.0f);
        EXPECT_FLOAT_EQ(SkillAnimPos[0].y, float(t.y + 600.0));
        EXPECT_FLOAT_EQ(SkillAnimPos[1].y, float(t.y - 600.0));
        // The slash mark: cell 0 after fading calls 1-4, cell 1 after 5-8,
        // cell 2 from 9 to the last, 30.
        std::vector<int> cells;
        for (int k = 0; k < 30; ++k) {
            ASSERT_EQ(RunSkillAnim(556, side), 1);
            cells.push_back(int(SkillAnimParamD[100]));
        }
        std::vector<int> expected(30, 2);
        std::fill(expected.begin(), expected.begin() + 4, 0);
        std::fill(expected.begin() + 4, expected.begin() + 8, 1);
        EXPECT_EQ(cells, expected);
        EXPECT_EQ(SkillAnimAlpha[100], 255.0f);
        EXPECT_EQ(SkillAnimAlpha[0], 0.0f);
        while (RunSkillAnim(556, side)) {
        }
    }
    // The fade-in's first call sounds 150; the shot's ninth, 141, strikes.
    const AnimRun run = RunAnimOnStage(556, 0);
    EXPECT_EQ(SoundFrames(run, 150), std::vector<int>{1});
    EXPECT_EQ(SoundFrames(run, 141), std::vector<int>{1 + 31 + 8});
    EXPECT_EQ(run.poses[1 + 31 + 8][1], 2);
    EXPECT_EQ(run.poses[1 + 31 + 7][1], 0);
}

TEST_F(SkillAnimTest, TheBubblesOf557StartAfterTheirDelaysAndHaveFadedBeforeTheAuraShrinks) {
    for (uint32_t seed : {1u, 7u, 99u}) {
        Stage(AnimStage{{4.0f, 4.0f}, {}, seed});
        ResetSkillAnimWork();
        ASSERT_EQ(RunSkillAnim(557, 0), 1);
        const Vec2 t = DollCentre(GetBattler(1));
        std::array<int, 8> firstShown{}, delay{};
        for (int i = 0; i < 8; ++i) {
            EXPECT_FLOAT_EQ(SkillAnimPos[i].x, float(t.x - 128.0 + 32.0 * i));
            EXPECT_EQ(SkillAnimPos[i].y, 490.0f);
            delay[i] = int(SkillAnimParamC[i]);
            EXPECT_EQ(delay[i] % 8, 0);
            EXPECT_LE(delay[i], 32);
            const float rise = -SkillAnimVel[i].y * 6.0f / 4.0f;  // 1 to 5
            EXPECT_TRUE(rise >= 0.999f && rise <= 5.001f && std::fabs(rise - std::round(rise)) < 1e-3) << rise;
        }
        for (int k = 0; k < 16; ++k) ASSERT_EQ(RunSkillAnim(557, 0), 1);
        ASSERT_EQ(SkillAnimPhase, 2);
        // Phase-2 call n (from 1): a bubble of delay c shows from call c + 2.
        for (int n = 1; n < 90; ++n) {
            ASSERT_EQ(RunSkillAnim(557, 0), 1);
            for (int i = 0; i < 8; ++i)
                if (firstShown[i] == 0 && SkillAnimAlpha[i] > 0.0f) firstShown[i] = n;
        }
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(firstShown[i], delay[i] + 2) << "bubble " << i << " seed " << seed;
            EXPECT_EQ(SkillAnimAlpha[i], 0.0f) << i;
        }
    }
}

TEST_F(SkillAnimTest, ThePuffsOf558And559CircleTheTargetAndPairsStayMirrored) {
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        const Vec2 t = DollCentre(GetBattler(1 - side));
        int front = 0, back = 0;
        float darkest = 0.0f;
        while (RunSkillAnim(558, side)) {
            darkest = std::max(darkest, SkillAnimAlpha[1001]);
            if (SkillAnimPhase != 2 || SkillAnimAlpha[0] == 0.0f) continue;
            // On an ellipse 32 x 4 wide and a quarter as high about its centre.
            const double dx = (SkillAnimPos[0].x - t.x) / 128.0, dy = (SkillAnimPos[0].y - SkillAnimGoal[0].y) / 32.0;
            EXPECT_NEAR(dx * dx + dy * dy, 1.0, 1e-4);
            (SkillAnimParamB[0] == 1.0f ? back : front) += 1;
        }
        EXPECT_EQ(darkest, 64.0f);
        EXPECT_EQ(SkillAnimAlpha[1001], 0.0f);
        EXPECT_GT(front, 30) << side;
        EXPECT_GT(back, 30) << side;
    }
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        const Vec2 t = DollCentre(GetBattler(1 - side));
        int checked = 0;
        while (RunSkillAnim(559, side)) {
            if (SkillAnimPhase != 2) continue;
            for (int j = 0; j < 16; ++j) {
                if (SkillAnimAlpha[j] == 0.0f) continue;
                EXPECT_NEAR(SkillAnimPos[j].x + SkillAnimPos[100 + j].x, 2.0f * t.x, 1e-3) << j;
                EXPECT_NEAR(SkillAnimPos[j].y, SkillAnimPos[100 + j].y, 1e-3) << j;
                EXPECT_EQ(SkillAnimAlpha[j], SkillAnimAlpha[100 + j]) << j;
                ++checked;
            }
        }
        // Pair j circles from frame 10j to 119: the first twelve pairs.
        EXPECT_EQ(checked, 12 * 120 - 10 * 66);
        for (int j = 0; j < 16; ++j) EXPECT_EQ(SkillAnimAlpha[100 + j], 0.0f) << j;
    }
}

TEST_F(SkillAnimTest, TheRingOf560FlattensAwayWhileItKeepsWidening) {
    const AnimRun run = RunAnimOnStage(560, 1, AnimRunOptions{3000, 0, true});
    EXPECT_EQ(SoundFrames(run, 89), std::vector<int>{0});
    EXPECT_EQ(run.poses[0][1], 1);
    ResetSkillAnimWork();
    float widest = 0.0f, tallest = 0.0f;
    while (RunSkillAnim(560, 1)) {
        widest = std::max(widest, SkillAnimScale[100]);
        tallest = std::max(tallest, SkillAnimParamC[100]);
    }
    EXPECT_EQ(tallest, 4.0f);
    EXPECT_NEAR(widest, 8.0f, 0.2f);  // the size again while the height goes
    EXPECT_EQ(SkillAnimAlpha[100], 0.0f);
    // Held at full size: 32 x 4 either side of the target's x and 8 x 4
    // above and below the ground line, each corner truncated to a whole pixel.
    const Vec2 t = DollCentre(GetBattler(0));
    const float x1 = float(int(t.x - 128.0)), x2 = float(int(t.x + 128.0));
    bool drawn = false;
    for (const DrawCommand& c : run.traces[1 + 31 + 5]) {
        if (c.image <= 0) continue;
        drawn = true;
        EXPECT_EQ((std::array<float, 4>{c.x[0], c.x[1], c.x[2], c.x[3]}), (std::array<float, 4>{x1, x2, x2, x1}));
        EXPECT_EQ((std::array<float, 4>{c.y[0], c.y[1], c.y[2], c.y[3]}), (std::array<float, 4>{458, 458, 522, 522}));
    }
    EXPECT_TRUE(drawn);
}
