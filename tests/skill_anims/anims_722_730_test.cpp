// Skill animations of ids 722-730: whole runs with the call counts their
// phases give on the standard stage (size class 4 on both sides), and the
// behaviours those counts rest on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/anims_722_730.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/skill_anims.h"
#include "skill_anims/own_images.h"
#include "step_through.h"

TEST_F(SkillAnimTest, SkillsOf722To730RunTheirWholeCounts) {
    struct Case {
        uint16_t id;
        int framesRunning;
    };
    // Each sum lists a skill's phases in call order, the set-up call first, so 722 gives 152. The
    // tests below take their indices from these sums: index k is call k + 1, because counting
    // starts at 0.
    const Case cases[] = {
        {722, 1 + 30 + 90 + 1 + 30},
        {723, 1 + 16 + 90 + 1 + 17},
        {724, 1 + 16 + 90 + 1 + 17},
        {725, 1 + 30 + 90 + 1 + 30},
        {726, 1 + 16 + 90 + 1 + 17},
        {727, 1 + 30 + 30 + 1 + 30},
        {728, 1 + 32 + 240 + 1 + 60},
        {729, 1 + 91 + 30 + 1 + 90},
        {730, 1 + 11 + 62 + 12 + 11 + 24 + 12},  // grows 11 alone, then 62 sliding calls
    };
    for (const Case& c : cases) RunWholeFromBothSides(c.id, c.framesRunning, 4.0f, 4.0f, c.id);
}

TEST_F(SkillAnimTest, TheRingsOf722And725CrossToTheOtherDoll) {
    for (uint16_t id : {722, 725}) {
        const AnimRun run = RunAnimOnStage(id, 1);
        EXPECT_EQ(SoundFrames(run, 88), std::vector<int>{32});
        // Side 1 acts here, so battler 1 is the actor and battler 0 the target.
        const float ax = DollCentre(GetBattler(1)).x, tx = DollCentre(GetBattler(0)).x;
        float afterMoves = 0.0f;
        StepThrough(id, 1, [&](int k) {
            // Index 90 is call 91: the set-up, 30 growing calls and 60 of the next 90. Ring 0 has
            // arrived by then, but only within a tolerance; the exact comparison has to wait for
            // the switch, index 1 + 30 + 90 = 121.
            if (k == 90) afterMoves = SkillAnimPos[0].x;
            if (k == 121) {
                // The switch puts both rings exactly on their goals.
                EXPECT_EQ(SkillAnimPos[0].x, tx);
                EXPECT_EQ(SkillAnimPos[1].x, ax);
            }
        });
        EXPECT_NEAR(afterMoves, tx, 0.01);
        // The darkening's last step lands a little below 0 and is held there.
        EXPECT_EQ(SkillAnimAlpha[1001], 0.0f);
    }
}

TEST_F(SkillAnimTest, TheEmblemsTurnByTheirMembersStepAndSide) {
    struct Case {
        uint16_t id;
        int32_t side;
        double degreesPerFrame;  // after 90 turning frames
        float y;
    };
    const Case cases[] = {
        {723, 0, -4.0, 240.0f}, {723, 1, 4.0, 240.0f}, {726, 0, -4.0, 240.0f},
        {724, 0, -6.0, 300.0f}, {724, 1, 6.0, 300.0f},
    };
    for (const Case& c : cases) {
        const AnimRun run = RunAnimOnStage(c.id, c.side);
        // Index 16 is the last of the 16 fading calls, so the sound falls on the call that brings
        // the emblem to full level.
        EXPECT_EQ(SoundFrames(run, 74), std::vector<int>{16}) << c.id;
        StepThrough(c.id, c.side, [&](int k) {
            // The set-up, 16 fading and 90 turning calls fill indices 0 to 106, so at 107 the
            // angle holds all 90 steps. It is not wrapped at a full turn: -4 a frame gives -360
            // degrees, -6 gives -540.
            if (k != 107) return;
            EXPECT_NEAR(SkillAnimAngle[0] * 180.0 / 3.14159265358979, 90.0 * c.degreesPerFrame, 1e-2) << c.id;
            EXPECT_EQ(SkillAnimPos[0].y, c.y);
            EXPECT_EQ(SkillAnimAlpha[0], 255.0f);
        });
    }
}

TEST_F(SkillAnimTest, TheGhostOf727SwellsAFifthAndComesBackExactly) {
    Battler& actor = GetBattler(0);
    // Unequal scales that differ from 1 show that the swelling adds 0.2 to each axis (1.45 and
    // 0.95) and that the end restores the battler's own values, not a default.
    actor.spriteScaleX = 1.25f;
    actor.spriteScaleY = 0.75f;
    float lowestAlpha = 255.0f;
    const int running = StepThrough(727, 0, [&](int k) {
        lowestAlpha = std::min(lowestAlpha, actor.spriteAlpha);
        if (k == 30) {
            EXPECT_EQ(actor.spriteScaleX, float(1.25 + 0.2));
            EXPECT_EQ(actor.spriteScaleY, float(0.75 + 0.2));
            EXPECT_EQ(actor.spriteAlpha, 128.0f);
        }
    });
    EXPECT_EQ(running, 92);
    EXPECT_EQ(lowestAlpha, 128.0f);
    EXPECT_EQ(actor.spriteScaleX, 1.25f);
    EXPECT_EQ(actor.spriteScaleY, 0.75f);
    EXPECT_EQ(actor.spriteAlpha, 255.0f);
    EXPECT_EQ(actor.spriteMode, PoseNormal);
}

TEST_F(SkillAnimTest, TheSilhouettesOf728StartSixtyFramesApart) {
    const AnimRun run = RunAnimOnStage(728, 0);
    // Index 33 is the first call after the set-up and the 32 calls that follow it; the second
    // sound comes 60 later.
    EXPECT_EQ(SoundFrames(run, 39), (std::vector<int>{33, 93}));
    // The empty callback is enough, since the checks below read what the finished run leaves in
    // the work area.
    StepThrough(728, 0, [](int) {});
    // Silhouette 0 faded with the darkening; silhouette 1 stays where it
    // stopped after 180 moves of 8.
    EXPECT_EQ(SkillAnimAlpha[0], 0.0f);
    EXPECT_EQ(SkillAnimAlpha[1], 255.0f);
    EXPECT_EQ(SkillAnimPos[1].y, 1440.0f);
    // Silhouette 0 moves on all 240 calls of the long phase, upward from 720 to -1200. Silhouette
    // 1 starts 60 calls later and so gets 180 moves.
    EXPECT_EQ(SkillAnimPos[0].y, float(720.0 - 240.0 * 8.0));
}

TEST_F(SkillAnimTest, TheEmblemOf729StopsAt240AndTurnsWithTheSide) {
    for (int32_t side : {0, 1}) {
        float top = 0.0f;
        int firstFall = -1;
        float previous = 0.0f;
        StepThrough(729, side, [&](int k) {
            top = std::max(top, SkillAnimAlpha[0]);
            // This must compare before previous is overwritten, and it keeps only the first drop.
            if (firstFall < 0 && SkillAnimAlpha[0] < previous) firstFall = k;
            previous = SkillAnimAlpha[0];
            if (k == 10) {
                EXPECT_EQ(SkillAnimAngle[0] > 0.0f, side == 0);
            }
        });
        EXPECT_EQ(top, 240.0f);
        // The closing 90 calls start at index 1 + 91 + 30 + 1 = 123, so the emblem holds its level
        // for 30 of them before it fades.
        EXPECT_EQ(firstFall, 153);  // call 154
        EXPECT_EQ(SkillAnimAlpha[0], 0.0f);
    }
}

TEST_F(SkillAnimTest, TheAuraOf730GrowsBeforeItSlidesAndTheBurstUsesTheActorsSize) {
    // The two sizes differ so that a burst scaled by the target's size, 4, would fail the check
    // for 2.
    Stage(AnimStage{{2.0f, 4.0f}, {}, 730});
    const float ax = DollCentre(GetBattler(0)).x, tx = DollCentre(GetBattler(1)).x;
    std::vector<float> xs;
    const int running = StepThrough(730, 0, [&](int k) {
        xs.push_back(SkillAnimPos[1000].x);
        if (k == 1) {
            EXPECT_EQ(SkillAnimScale[0], 2.0f);  // the actor's size class
            EXPECT_EQ(SkillAnimPos[0].y, 490.0f - 16.0f);
            EXPECT_EQ(SkillAnimPos[0].x, tx);
        }
    });
    // Size 2: 72 is reached by 6 a call on call 13 (index 12), as at size 4.
    EXPECT_EQ(running, 133);
    // Indices 0 to 11 are the set-up and the 11 calls of growth alone. The twelfth growth step, 12
    // x 6 = 72, shares index 12 with the first slide, and the 62nd slide is index 73.
    EXPECT_EQ(xs[11], ax);
    EXPECT_NE(xs[12], ax);
    EXPECT_EQ(xs[73], tx);
    const AnimRun run = RunAnimOnStage(730, 0);
    // Index 74 is the first call after the slide.
    EXPECT_EQ(SoundFrames(run, 88), std::vector<int>{74});
    EXPECT_EQ(run.poses[1][0], 1);
    // Index 121 opens the last 12 calls (1 + 11 + 62 + 12 + 11 + 24 = 121); the actor's pose is
    // back to 0 there.
    EXPECT_EQ(run.poses[121][0], 0);
}

TEST_F(SkillAnimTest, TheBorrowingEmblemsDrawTheImagesOtherSkillsLoad) {
    // 726 draws the second cell of the image 723 loads, 729 the image 724
    // loads; with that image failed (-1) the frame draws nothing of it.
    struct Case {
        uint16_t id;
        int32_t* handle;
    };
    const Case cases[] = {{726, &MeanImages[1]}, {729, &CrossChangeImage}};
    for (const Case& c : cases) {
        // The handle is a global that outlives this test, so its value is kept here and put back
        // after both passes. The draws are also counted against this copy, because *c.handle is -1
        // in the second pass.
        const int32_t loaded = *c.handle;
        ASSERT_GT(loaded, 0) << c.id;
        for (int32_t handle : {loaded, -1}) {
            *c.handle = handle;
            AnimRunOptions options;
            options.keepTraces = true;
            const AnimRun traced = RunAnimOnStage(c.id, 1, options);
            int drawn = 0;
            // Index 40 lies inside a phase that shows the emblem in both skills: the 90 turning
            // calls of 726 and the 91-call phase of 729.
            for (const DrawCommand& d : traced.traces[40]) drawn += d.image == loaded ? 1 : 0;
            EXPECT_EQ(drawn, handle == loaded ? 1 : 0) << c.id;
            // A failed image must not stall the animation: it still has to run to its end.
            EXPECT_TRUE(traced.ended);
        }
        *c.handle = loaded;
    }
}
