// Skill animations 561-565: whole runs with the call counts their phases
// give, the poison's tint and the actor's slide back, the swaying and
// flying-on smoke, the bouncing blobs and their splash, and the fanned
// volleys that stop or fly on.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "framework/constants.h"
#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/skill_anims.h"

TEST_F(SkillAnimTest, SkillsOf561To565RunTheirWholeCounts) {
    struct Case {
        uint16_t id;
        float targetSize;
        int framesRunning;
    };
    const Case cases[] = {
        // Set-up with the first aura call, 15 more; F = 1-179; the call of
        // F = 180 is the first of 16 wind-down calls (the target's tint from
        // 128 by 8, the puddle from 4 by 0.25).
        {561, 4.0f, 16 + 179 + 16},
        // Set-up, 16 charge calls, F = 1-119 and the leaving call, 11
        // closing calls (128 by 12).
        {562, 4.0f, 1 + 16 + 120 + 11},
        {562, 0.0f, 1 + 16 + 120 + 11},
        // A target of size 0 is never struck: the blobs and pellets fly
        // until the bound.
        {563, 0.0f, 1 + 16 + 181 + 11},
        {564, 0.0f, 1 + 16 + 61 + 11},
        {565, 4.0f, 1 + 16 + 121 + 11},
    };
    for (const Case& c : cases)
        for (int32_t side : {0, 1}) {
            AnimStage stage;
            stage.size[1 - side] = c.targetSize;
            Stage(stage);
            const AnimRun run = RunWholeCount(c.id, side, c.framesRunning);
            EXPECT_EQ(run.poses.back()[side], 0) << "id " << c.id;
        }
    // Struck blobs and pellets end their phase early, on the call after the
    // last one has gone.
    for (uint16_t id : {563, 564}) {
        Stage(AnimStage{});
        const AnimRun run = RunAnimOnStage(id, 0);
        EXPECT_TRUE(run.ended);
        EXPECT_LT(run.framesRunning, id == 563 ? 1 + 16 + 181 + 11 : 1 + 16 + 61 + 11) << id;
        EXPECT_FALSE(SoundFrames(run, id == 563 ? 12 : 68).empty()) << id;
    }
}

TEST_F(SkillAnimTest, ThePoisonOf561TintsTheTargetAndTheActorSlidesBack) {
    Battler& actor = GetBattler(0);
    Battler& target = GetBattler(1);
    actor.tintLevel = 40.0f;
    actor.spriteX = -10.0f;
    ResetSkillAnimWork();
    float most = 0.0f;
    std::vector<float> slide;
    while (RunSkillAnim(561, 0)) {
        most = std::max(most, target.tintLevel);
        if (SkillAnimPhase >= 3) slide.push_back(actor.spriteX);
    }
    EXPECT_EQ(most, 128.0f);
    EXPECT_EQ(target.tintLevel, 0.0f);
    EXPECT_EQ(target.tintColour, int32_t(MakeColor(161, 100, 171)));
    EXPECT_EQ(actor.tintLevel, 0.0f);
    // Back by the actor's size (4) a wind-down call, held at 0.
    ASSERT_GE(slide.size(), 3u);
    EXPECT_EQ(slide[0], -6.0f);
    EXPECT_EQ(slide[1], -2.0f);
    EXPECT_EQ(slide[2], 0.0f);
    // The drop has landed long before the end: the aura has shrunk away.
    EXPECT_EQ(SkillAnimScale[1000], 0.0f);

    // One splash and, 32 calls later, the bubbles.
    const AnimRun run = RunAnimOnStage(561, 1, AnimRunOptions{3000, 0, true});
    ASSERT_EQ(SoundFrames(run, 96).size(), 1u);
    EXPECT_EQ(SoundFrames(run, 45), std::vector<int>{SoundFrames(run, 96)[0] + 32});
    // The draw-front keeps nearest sampling throughout: the drop, the
    // splash and the bubbles (the puddle behind the dolls is smoothed).
    const SkillEffectSheetsRecord& sheets = SkillEffectSheets;
    int front = 0;
    for (const auto& frame : run.traces)
        for (const DrawCommand& c : frame) {
            const bool dropOrSplash = std::find(sheets.doku, sheets.doku + 9, c.image) != sheets.doku + 9;
            if (c.image <= 0 || !(dropOrSplash || c.image == sheets.tyuudama[11])) continue;
            EXPECT_EQ(c.sampleFilter, 0);
            ++front;
        }
    EXPECT_GT(front, 100);
}

TEST_F(SkillAnimTest, TheSmokeOf562SwaysAboutItsLineAndFliesOnThroughTheTarget) {
    for (int32_t side : {0, 1}) {
        const double sigma = side == 1 ? -1.0 : 1.0;
        ResetSkillAnimWork();
        for (int k = 0; k < 1 + 16; ++k) ASSERT_EQ(RunSkillAnim(562, side), 1);
        std::array<int, 3> hits{};
        for (int f = 1; f < 120; ++f) {
            std::array<float, 3> struck{};
            for (int i = 0; i < 3; ++i) struck[i] = SkillAnimParamC[i];
            ASSERT_EQ(RunSkillAnim(562, side), 1);
            for (int i = 0; i < 3; ++i) {
                const int start = 9 * i + 1;
                if (f < start) continue;
                EXPECT_EQ(SkillAnimAlpha[i], 255.0f) << i;
                const double sway = 32.0 * std::sin(sigma * (f - start) * 0.125);
                EXPECT_NEAR(SkillAnimPos[i].y - SkillAnimGoal[i].y, sway, 1e-3) << "shot " << i << " frame " << f;
                // The tilt follows the screen x alone.
                EXPECT_NEAR(SkillAnimAngle[i], PI / 8.0 * std::sin(-SkillAnimPos[i].x / 64.0), 1e-5);
                if (struck[i] == 0.0f && SkillAnimParamC[i] == 1.0f) ++hits[i];
            }
        }
        for (int i = 0; i < 3; ++i) EXPECT_EQ(hits[i], 1) << "shot " << i << " side " << side;
    }
}

TEST_F(SkillAnimTest, TheBlobsOf563BounceOnTheGroundAndSplashInFourCells) {
    // Nothing to strike: each blob comes down on the ground line and leaves
    // it again with 0.8 of its speed, reversed.
    Stage(AnimStage{{4.0f, 0.0f}});
    ResetSkillAnimWork();
    for (int k = 0; k < 1 + 16; ++k) ASSERT_EQ(RunSkillAnim(563, 0), 1);
    int bounces = 0;
    while (SkillAnimPhase == 2) {
        const float before = SkillAnimVel[0].y;
        ASSERT_EQ(RunSkillAnim(563, 0), 1);
        if (SkillAnimPos[0].y == 490.0f && SkillAnimVel[0].y < 0.0f) {
            EXPECT_FLOAT_EQ(SkillAnimVel[0].y, -(before + 1.0f) * 0.8f);
            ++bounces;
        }
        EXPECT_LE(SkillAnimPos[0].y, 490.0f);
    }
    EXPECT_GT(bounces, 0);

    // A blob that strikes stops there and shows cells 4-7 of ekitaiShot.png,
    // four calls each, then nothing; the next blob, on the same course 16
    // calls later, strikes as the first is gone.
    Stage(AnimStage{});
    const AnimRun run = RunAnimOnStage(563, 0, AnimRunOptions{3000, 0, true});
    const std::vector<int> hits = SoundFrames(run, 12);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[1], hits[0] + 16);
    EXPECT_EQ(hits[2], hits[0] + 32);
    auto shows = [&](int frame, int cell) {
        for (const DrawCommand& c : run.traces[size_t(frame)])
            if (c.image == SkillEffectSheets.ekitaiShot[cell]) return true;
        return false;
    };
    for (int k = 0; k < 12; ++k) {
        EXPECT_TRUE(shows(hits[0] + 4 + k, 5 + k / 4)) << k;
        if (k / 4 != 0) {
            EXPECT_FALSE(shows(hits[0] + 4 + k, 4 + k / 4)) << k;
        }
    }
    EXPECT_FALSE(shows(hits[0] + 16, 7));
}

TEST_F(SkillAnimTest, ThePelletsOf564StopWhereTheyStrikeAndThoseOf565FlyOn) {
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        ASSERT_EQ(RunSkillAnim(564, side), 1);
        // Each volley's three pellets 9 degrees apart, the middle aimed at the
        // target's centre; the fan's order follows the side.
        const Vec2 t = DollCentre(GetBattler(1 - side));
        const double aim = std::atan2(t.y - SkillAnimPos[0].y, t.x - SkillAnimPos[0].x);
        const double sigma = side == 1 ? -1.0 : 1.0;
        for (int s = 0; s < 9; ++s) {
            const double e = std::atan2(SkillAnimVel[s].y, SkillAnimVel[s].x);
            EXPECT_NEAR(std::remainder(e - (aim + sigma * (s % 3 - 1) * PI / 20.0), 2.0 * PI), 0.0, 1e-5) << s;
            EXPECT_NEAR(std::hypot(SkillAnimVel[s].x, SkillAnimVel[s].y), 46.0, 1e-4) << s;
        }
        std::array<Vec2, 9> stoppedAt{};
        std::array<int, 9> fading{};
        while (RunSkillAnim(564, side)) {
            if (SkillAnimPhase != 2) continue;
            for (int s = 0; s < 9; ++s) {
                if (SkillAnimParamC[s] != 1.0f) continue;
                if (fading[s]++ == 0) stoppedAt[s] = SkillAnimPos[s];
                EXPECT_EQ(SkillAnimPos[s].x, stoppedAt[s].x) << s;
                EXPECT_EQ(SkillAnimAlpha[s], std::max(0.0f, 255.0f - 16.0f * fading[s])) << s;
            }
        }
        for (int s = 0; s < 9; ++s) EXPECT_GE(fading[s], 16) << "pellet " << s << " side " << side;
    }
    // 565: slower smoke that strikes and flies on at full level.
    ResetSkillAnimWork();
    int struckAndShown = 0;
    while (RunSkillAnim(565, 0)) {
        if (SkillAnimPhase != 2) continue;
        for (int s = 0; s < 6; ++s)
            if (SkillAnimParamC[s] == 1.0f) {
                EXPECT_EQ(SkillAnimAlpha[s], 255.0f) << s;
                ++struckAndShown;
            }
        EXPECT_EQ(SkillAnimAlpha[6], 0.0f);
    }
    EXPECT_GT(struckAndShown, 6);
}
