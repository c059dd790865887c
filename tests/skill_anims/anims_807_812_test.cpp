// Skill animations of ids 807, 808 and 810-812: whole runs with the call
// counts and sound frames their phases give on the standard stage (size
// class 4 on both sides), and the behaviours those counts rest on.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "leftover_count.h"
#include "battle/battle_state.h"
#include "platform/draw.h"
#include "skill_anims/anims_731_737.h"
#include "skill_anims/anims_807_812.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "step_through.h"

namespace {

// The draw commands of a run's frame that show `image`.
std::vector<const DrawCommand*> DrawsOf(const AnimRun& run, size_t frame, int image) {
    std::vector<const DrawCommand*> out;
    for (const DrawCommand& d : run.traces[frame])
        if (d.image == image) out.push_back(&d);
    return out;
}

}  // namespace

TEST_F(SkillAnimTest, SkillsOf807To812RunTheirWholeCountsWithTheirSounds) {
    struct Sound {
        int id;
        std::vector<int> frames;
    };
    struct Case {
        uint16_t id;
        int framesRunning;
        std::vector<Sound> sounds;
    };
    const Case cases[] = {
        // set-up, 16 charging, 90 flying, the switch, the aura of 128 closing by 12
        {807, 1 + 16 + 90 + 1 + 11, {{89, {17}}}},
        // 16 charging (the set-up call the first), 179 circling, the aura closing
        // by 12 from the 180th call on
        {808, 16 + 179 + 11, {{105, {15}}}},
        // set-up, 32 fading in, 120 of the stretching target, the switch, 32 out
        {810, 1 + 32 + 120 + 1 + 32, {{74, {34}}}},
        // set-up, 16 fading in and the switch, 90 dashing, the switch, 31 out;
        // the streaks leave on dash frames 1, 11 and 21
        {811, 1 + 17 + 90 + 1 + 31, {{108, {0}}, {82, {19, 29, 39}}}},
        // skill 41's course: charge 16, burst 47, end 12
        {812, 16 + 47 + 12, {{88, {16}}}},
    };
    for (const Case& c : cases)
        for (int32_t side : {0, 1}) {
            Stage(AnimStage{{4.0f, 4.0f}, {}, uint32_t(c.id)});
            const AnimRun run = RunWholeCount(c.id, side, c.framesRunning);
            for (const Sound& s : c.sounds) EXPECT_EQ(SoundFrames(run, s.id), s.frames) << c.id << " sound " << s.id;
            EXPECT_EQ(run.poses.back()[side], 0) << c.id;
            ExpectRunAloofFromLeftoverCount(run, c.id, side,
                                            [&] { Stage(AnimStage{{4.0f, 4.0f}, {}, uint32_t(c.id)}); });
        }
}

TEST_F(SkillAnimTest, TheBallsOf807FormAColumnThenSlideAndOnlyTheOddOnesShowWithTrails) {
    for (int32_t side : {0, 1}) {
        Stage(AnimStage{{4.0f, 4.0f}, {}, 807});
        const double sigma = side == 0 ? 1.0 : -1.0;
        Vec2 column[7]{}, slid[7]{};
        float sparkScaleAfter41 = -1.0f;
        StepThrough(807, side, [&](int k) {
            for (int i = 0; i < 7; ++i) {
                if (k == 17 + 19) column[i] = SkillAnimPos[i];  // flight frame 19: the 20th move
                if (k == 17 + 20) slid[i] = SkillAnimPos[i];
            }
            if (k == 17 + 41) sparkScaleAfter41 = SkillAnimScale[10];  // dropped on frame 0
        });
        for (int i = 0; i < 7; ++i) {
            EXPECT_NEAR(column[i].x, 480.0, 1e-3) << side << " " << i;
            EXPECT_NEAR(column[i].y, 490.0 - 54.0 * i, 1e-3) << side << " " << i;
            EXPECT_NEAR(slid[i].x - column[i].x, 16.0 * sigma, 1e-3);
            EXPECT_EQ(slid[i].y, column[i].y);
        }
        // Dropped on frames 0, 5, ... 85: sparks 0-17 of each trail, never 18-31.
        for (int t = 0; t < 3; ++t)
            for (int j = 0; j < 32; ++j)
                EXPECT_EQ(SkillAnimAlpha[10 + 32 * t + j] > 0.0f, j < 18) << t << " " << j;
        // 4.0 shrinks away by 0.1 in single precision: gone after 41 frames.
        EXPECT_EQ(sparkScaleAfter41, 0.0f);

        // The dark orbs: only balls 1, 3 and 5 are drawn, yet every ball
        // strikes: the target is hit and sound 68 goes out.
        Stage(AnimStage{{4.0f, 4.0f}, {}, 807});
        AnimRunOptions keep;
        keep.keepTraces = true;
        const AnimRun run = RunAnimOnStage(807, side, keep);
        EXPECT_EQ(DrawsOf(run, 17 + 10, SkillEffectSheets.oodama2[6]).size(), 3u);
        EXPECT_FALSE(SoundFrames(run, 68).empty());
        bool targetHit = false;
        for (const auto& p : run.poses) targetHit = targetHit || p[1 - side] == 2;
        EXPECT_TRUE(targetHit);
    }
}

TEST_F(SkillAnimTest, TheNotesOf808LoopToTheTargetThenCircleItBehindAboveAndInFrontBelow) {
    for (int32_t side : {0, 1}) {
        Stage(AnimStage{{4.0f, 4.0f}, {}, 808});
        const Vec2 t = DollCentre(GetBattler(1 - side));
        double arrival = 1e9;
        bool depthFollowsPlace = true, onEllipse = true, glowInRange = true;
        float glowAfterCharge = 0.0f;
        int turns = 0;  // orbit steps of note 0 in the turning sense of the side
        float lastAngle = 0.0f;
        StepThrough(808, side, [&](int k) {
            if (k == 15) glowAfterCharge = SkillAnimAlpha[100];
            if (SkillAnimAlpha[100] < 0.0f || SkillAnimAlpha[100] > 255.0f) glowInRange = false;
            if (SkillAnimPhase != 2) return;
            const int f = SkillAnimFrame;
            // Note 0 leaves on frame 1 and flies 30 frames: its last flight
            // frame is 30, where the wobble has summed to nothing.
            if (f == 30) arrival = std::hypot(SkillAnimPos[0].x - t.x, SkillAnimPos[0].y - t.y);
            for (int i = 0; i < 8; ++i) {
                if (f < 5 * i + 1 + 30) continue;  // still flying
                const double dx = (SkillAnimPos[i].x - t.x) / 128.0, dy = (SkillAnimPos[i].y - t.y) / 32.0;
                if (std::fabs(dx * dx + dy * dy - 1.0) > 1e-3) onEllipse = false;
                const bool behind = SkillAnimScale[i] == 1.0f, above = SkillAnimPos[i].y < t.y;
                if (std::fabs(SkillAnimPos[i].y - t.y) > 1e-3 && behind != above) depthFollowsPlace = false;
            }
            if (f > 31 && f < 60) {
                const double step = SkillAnimParamA[0] - lastAngle;
                if ((side == 0 && step < 0.0) || (side == 1 && step > 0.0)) ++turns;
            }
            lastAngle = SkillAnimParamA[0];
        });
        EXPECT_LT(arrival, 1.0) << side;
        EXPECT_TRUE(onEllipse) << side;
        EXPECT_TRUE(depthFollowsPlace) << side;
        EXPECT_GE(turns, 26) << side;  // a wrap past pi may step the other way once
        EXPECT_EQ(glowAfterCharge, 128.0f);
        EXPECT_TRUE(glowInRange) << side;  // the glow's fade stops at 0
    }
}

TEST_F(SkillAnimTest, TheColumnOf810RisesWhileTheTargetStretchesAndItsFrontDrawsNothing) {
    for (int32_t side : {0, 1}) {
        Stage(AnimStage{{4.0f, 4.0f}, {}, 810});
        Battler& target = GetBattler(1 - side);
        bool followsSine = true, hitPose = true;
        float tileY = 0.0f;
        StepThrough(810, side, [&](int k) {
            if (k == 33 + 15) tileY = SkillAnimPos[1001].y;  // 1 + 32 + 16 moves
            if (SkillAnimPhase == 2 && SkillAnimFrame > 0) {
                const int f = SkillAnimFrame - 1;
                const float expected = float(1.0 + 0.25 * std::sin(std::acos(-1.0) / 30.0 * f));
                if (std::fabs(target.spriteScaleY - expected) > 1e-6f) followsSine = false;
                if (target.spriteMode != PoseHit) hitPose = false;
            }
        });
        EXPECT_TRUE(followsSine) << side;
        EXPECT_TRUE(hitPose) << side;
        EXPECT_EQ(target.spriteScaleY, 1.0f);
        EXPECT_EQ(tileY, 278.0f - 16.0f * 48.0f);
    }
    // The draw-front only opens and closes the draw frame.
    ResetSkillAnimWork();
    for (int k = 0; k < 40; ++k) RunSkillAnim(810, 0);
    ResetDrawTrace();
    SkillAnimDrawFront810(0);
    EXPECT_TRUE(GetDrawTrace().empty());
}

TEST_F(SkillAnimTest, TheAfterImageOf811IsMirroredForSide1AndTheStreaksAreNot) {
    for (int32_t side : {0, 1}) {
        Stage(AnimStage{{4.0f, 4.0f}, {}, 811});
        AnimRunOptions keep;
        keep.keepTraces = true;
        const AnimRun run = RunAnimOnStage(811, side, keep);
        // Dash frame 30: the after-image and all three streaks are drawn.
        const size_t frame = 18 + 30;
        int afterImages = 0;
        for (int c = 0; c < 5; ++c)
            for (const DrawCommand* d : DrawsOf(run, frame, UtsushimiImages[c])) {
                ++afterImages;
                EXPECT_EQ(d->u[0] > d->u[1], side == 1) << side;
            }
        EXPECT_EQ(afterImages, 1);
        const auto streaks = DrawsOf(run, frame, SkillEffectSheets.laser[6]);
        ASSERT_EQ(streaks.size(), 3u);
        for (const DrawCommand* d : streaks) {
            EXPECT_LT(d->u[0], d->u[1]) << side;
            EXPECT_EQ(d->blendMode, kBlendSubtract);
        }
        // The streaks strike: the hit sound and the target's hit pose.
        EXPECT_FALSE(SoundFrames(run, 68).empty()) << side;
        EXPECT_EQ(run.poses.back()[1 - side], 2);
    }
}

TEST_F(SkillAnimTest, TheBurstOf812PlaysCells15To17AtTheActorsFeet) {
    std::vector<int> cells;
    Stage(AnimStage{{4.0f, 4.0f}, {}, 812});
    AnimRunOptions keep;
    keep.keepTraces = true;
    const AnimRun run = RunAnimOnStage(812, 0, keep);
    for (size_t f = 0; f < run.traces.size(); ++f) {
        int cell = -1;
        for (const DrawCommand& d : run.traces[f])
            for (int c = 0; c < 18; ++c)
                if (d.image == SkillEffectSheets.bale[c] && d.blendLevel > 0) cell = c;
        cells.push_back(cell);
    }
    // During the charge (frames 0-15) the burst's level is 0: nothing shows
    // but the ground aura. Then clock 1-3: cell 15, 4-7: 16, 8 on: 17 until
    // the level has fallen to 0.
    for (int f = 0; f < 16; ++f) EXPECT_EQ(cells[size_t(f)], -1) << f;
    EXPECT_EQ(cells[16], 15);
    EXPECT_EQ(cells[18], 15);
    EXPECT_EQ(cells[19], 16);
    EXPECT_EQ(cells[23], 17);
    EXPECT_EQ(cells[16 + 12 + 9], 17);   // the level at 15
    EXPECT_EQ(cells[16 + 12 + 10], -1);  // 0: gone
    const Vec2 a = DollCentre(GetBattler(0));
    const auto burst = DrawsOf(run, 20, SkillEffectSheets.bale[16]);
    ASSERT_EQ(burst.size(), 1u);
    EXPECT_NEAR((burst[0]->x[0] + burst[0]->x[2]) / 2.0, a.x, 0.01);
    EXPECT_NEAR((burst[0]->y[0] + burst[0]->y[2]) / 2.0, 490.0 - 32.0, 0.01);
}
