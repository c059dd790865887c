// Skill animations 551, 552, 554 and 555: whole runs with the call counts
// their phases give, the sounds and poses that time them, the pellets that a
// strike hurries, and a frame of two of them through the real renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "framework/startup.h"
#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

TEST_F(SkillAnimTest, SkillsOf551To555RunTheirWholeCounts) {
    struct Case {
        uint16_t id;
        float targetSize;
        int framesRunning;
    };
    const Case cases[] = {
        // Set-up with the first charge call, 15 more; the main phase F = 1-239;
        // the call of F = 240 is the first of 16 wind-down calls (the target's
        // tint falls from 128 by 8; the aura, 192 by 16, and the puddle, at
        // most 4 by 0.25, are out sooner).
        {551, 4.0f, 271},
        // Set-up 1, charge 16, F = 1-179 and the leaving call, wind-down 11
        // (128 by 12), with or without a hit.
        {552, 4.0f, 208},
        {552, 0.0f, 208},
        // A target of size 0 is never struck: the pellets fly until F = 179;
        // set-up 1, charge 16, 180 frames, the leaving call, 16 wind-down.
        {554, 0.0f, 214},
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

TEST_F(SkillAnimTest, ThePoisonOf551TintsTheTargetHalfwayAndLeavesItsColour) {
    Battler& actor = GetBattler(0);
    Battler& target = GetBattler(1);
    actor.tintLevel = 40.0f;
    ResetSkillAnimWork();
    ASSERT_EQ(RunSkillAnim(551, 0), 1);
    // Every spark starts on the ring of 64 x size around the gathering point,
    // spark 0 included.
    for (int k = 64; k < 80; ++k)
        EXPECT_NEAR(std::hypot(SkillAnimPos[k].x - SkillAnimGoal[k].x, SkillAnimPos[k].y - SkillAnimGoal[k].y),
                    256.0, 1e-3)
            << k;
    float most = 0.0f;
    while (RunSkillAnim(551, 0)) most = std::max(most, target.tintLevel);
    EXPECT_EQ(most, 128.0f);
    EXPECT_EQ(target.tintLevel, 0.0f);
    EXPECT_EQ(target.tintColour, int32_t(MakeColor(161, 100, 171)));
    EXPECT_EQ(actor.tintLevel, 0.0f);
    EXPECT_EQ(target.spriteMode, PoseHit);  // the columns strike it

    const AnimRun run = RunAnimOnStage(551, 1);
    EXPECT_EQ(SoundFrames(run, 93), std::vector<int>{16});  // the first main call
    EXPECT_EQ(SoundFrames(run, 96).size(), 1u);             // the splash
    EXPECT_EQ(SoundFrames(run, 98).size(), 1u);             // the columns
    ASSERT_FALSE(SoundFrames(run, 98).empty());
    EXPECT_GT(SoundFrames(run, 98)[0], SoundFrames(run, 96)[0] + 31);  // the splash's 32 frames first
}

TEST_F(SkillAnimTest, TheBubblesOf552StartFromTheBallsHitFiveFramesApart) {
    const AnimRun run = RunAnimOnStage(552, 0);
    EXPECT_EQ(SoundFrames(run, 102), std::vector<int>{17});  // the launch on F = 1
    const std::vector<int> hits = SoundFrames(run, 68);
    ASSERT_FALSE(hits.empty());
    // The hit counts as frame 1 after it; bubble i starts on frame 5i, and
    // bubble 0 (frame 0) never sounds.
    std::vector<int> starts;
    for (int i = 1; i < 16; ++i) starts.push_back(hits[0] + 5 * i - 1);
    EXPECT_EQ(SoundFrames(run, 110), starts);
    EXPECT_EQ(run.poses[hits[0]][1], 2);

    // A ball that never strikes brings no bubbles.
    Stage(AnimStage{{4.0f, 0.0f}});
    const AnimRun miss = RunAnimOnStage(552, 0);
    EXPECT_TRUE(SoundFrames(miss, 110).empty());
    EXPECT_TRUE(SoundFrames(miss, 68).empty());
}

TEST_F(SkillAnimTest, ThePelletsOf554LeaveFiveFramesApartAndAStrikeHurriesTheNext) {
    const AnimRun run = RunAnimOnStage(554, 0);
    std::vector<int> launches;
    for (int i = 0; i < 32; ++i) launches.push_back(17 + 5 * i);
    EXPECT_EQ(SoundFrames(run, 71), launches);

    // Large dolls: each pellet strikes on its fifth move, before the next is
    // due; the next one leaves at once and is shown like any other.
    for (int32_t side : {0, 1}) {
        Stage(AnimStage{{8.0f, 8.0f}});
        ResetSkillAnimWork();
        std::array<float, 32> most{};
        while (RunSkillAnim(554, side))
            for (int i = 0; i < 32; ++i) most[i] = std::max(most[i], SkillAnimAlpha[i]);
        for (int i = 0; i < 32; ++i) EXPECT_EQ(most[i], 255.0f) << "pellet " << i << " side " << side;
    }

    // Dolls so large that the first pellet strikes on its launch frame: the
    // next is hurried to frame 1, not launched in the same call, and every
    // pellet still shows.
    for (int32_t side : {0, 1}) {
        const AnimStage stage{{12.0f, 12.0f}};
        Stage(stage);
        ResetSkillAnimWork();
        for (int call = 0; call < 18; ++call) ASSERT_EQ(RunSkillAnim(554, side), 1);
        ASSERT_EQ(SkillAnimParamC[0], 1.0f) << "the first pellet strikes on its launch frame";
        EXPECT_EQ(SkillAnimParamB[1], 1.0f);
        EXPECT_EQ(SkillAnimAlpha[1], 0.0f);
        const AnimRun run = RunAnimOnStage(554, side);
        EXPECT_EQ(SoundFrames(run, 71), (std::vector<int>{17, 18})) << "side " << side;
        Stage(stage);
        ResetSkillAnimWork();
        std::array<float, 32> most{};
        while (RunSkillAnim(554, side))
            for (int i = 0; i < 32; ++i) most[i] = std::max(most[i], SkillAnimAlpha[i]);
        // Those that strike in their launch call are seen from 255 - 16 on.
        for (int i = 0; i < 32; ++i) EXPECT_GE(most[i], 239.0f) << "pellet " << i << " side " << side;
    }
}

TEST_F(SkillAnimTest, TheDropsOf555FadeOnlyOnTheGroundAndEndThePhaseEarly) {
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        int calls = 0;
        while (RunSkillAnim(555, side)) {
            ++calls;
            // From the first rain call on (the swell's last call leaves the
            // counter at 0).
            if (SkillAnimPhase != 2 || SkillAnimFrame == 0) continue;
            for (int i = 0; i < 16; ++i) {
                if (SkillAnimParamD[i] == 0.0f) {
                    EXPECT_EQ(SkillAnimAlpha[i], 255.0f) << i;
                }
            }
        }
        for (int i = 0; i < 16; ++i) EXPECT_EQ(SkillAnimParamD[i], 1.0f) << "drop " << i << " landed";
        // Set-up 1, swell 32, fewer than the 180 frames of the bound, the
        // leaving call, the closing call.
        EXPECT_LT(calls, 1 + 32 + 180 + 2) << side;
        EXPECT_EQ(GetBattler(1 - side).spriteMode, PoseHit);
    }
}

class Anims551To555Pixels : public SkillAnimPixelTest {
protected:
    PixelImage Draw(bool back) {
        SetDrawTarget(MainScreen);
        SetClearColor(0, 0, 0);
        ClearDrawTarget();
        SetBlendMode(kBlendAlpha, 255);
        SetSampleFilter(0);
        if (back) DrawSkillAnimBack();
        else DrawSkillAnimFront();
        FlushDrawCommands();
        return ReadPixels(MainScreen);
    }
};

TEST_F(Anims551To555Pixels, TheMagentaScreenAndTheSwellingOrbShowWhereTheirWordsPutThem) {
    // 554 after its 16 charge calls: magenta laid over black at 102 of 255,
    // premultiplied alpha, everywhere on the field.
    {
        ResetSkillAnimWork();
        for (int k = 0; k < 1 + 16; ++k) ASSERT_EQ(RunSkillAnim(554, 0), 1);
        const PixelImage out = Draw(true);
        for (const auto& [x, y] : {std::array<int, 2>{10, 700}, {950, 10}, {480, 360}})
            EXPECT_TRUE(PixelNear(out, x, y, Rgba{102, 0, 102, 255}, 1, "magenta"));
    }
    // 555 after 20 swelling calls: the orb stands 64 x 4 above the target's
    // centre at scale 20 x 0.25, oodama.png cell 11 (34 x 34) added on black;
    // a plain point of the cell 8 right of its middle and 3 below.
    {
        ResetSkillAnimWork();
        for (int k = 0; k < 1 + 20; ++k) ASSERT_EQ(RunSkillAnim(555, 0), 1);
        const Vec2 t = DollCentre(GetBattler(1));
        const PixelImage out = Draw(false);
        const int c = 11;
        const Rgba cell = DemoCellColour(c);
        EXPECT_TRUE(PixelNear(out, int(t.x + 8.0f * 5.0f), int(t.y - 256.0f + 3.0f * 5.0f), cell, 4, "orb"));
        // Its edge: 17 x 5 pixels from the middle, nothing beyond.
        EXPECT_TRUE(PixelNear(out, int(t.x + 90.0f), int(t.y - 256.0f), Rgba{0, 0, 0, 255}, 0, "orb"));
    }
}
