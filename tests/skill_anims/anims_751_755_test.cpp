// Skill animations of ids 751-755: whole runs with the call counts of their
// phases on the standard stage (size class 4 on both sides), their sounds,
// and the courses of the notes, beams, flames and the ring.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"

TEST_F(SkillAnimTest, SkillsOf751To755RunTheirWholeCounts) {
    struct Case {
        uint16_t id;
        int framesRunning;
        int targetPose;  // the target's pose when it is over
    };
    const Case cases[] = {
        // set-up, 59 frames of converging beams and 11 of the aura growing
        // by 24 past 256, phase 2 F = 1-119 and the leaving call, 256 closing
        // by 12 a call
        {751, 1 + 70 + 120 + 22, 2},
        // set-up, charge 16, F = 1-89 and the leaving call, 128 closing by 12
        {753, 1 + 16 + 90 + 11, 2},
        // set-up with the first of 16 hanging calls; the ring opens (6),
        // holds (33), closes (33; state 4 begins in the same call), the
        // pillars thicken after 16 calls for 41 (57), thin likewise and the
        // aura closes by 12 from its 41st thinning call (72), then the call
        // that leaves phase 2 also closes phase 3
        {755, 16 + 6 + 33 + 33 + 57 + 72 + 1, 2},
    };
    for (const Case& c : cases)
        for (int32_t side : {0, 1}) {
            Stage(AnimStage{{4.0f, 4.0f}, {}, uint32_t(c.id)});
            const AnimRun run = RunWholeCount(c.id, side, c.framesRunning);
            EXPECT_EQ(run.poses.back()[side], 0) << "id " << c.id;
            EXPECT_EQ(run.poses.back()[1 - side], c.targetPose) << "id " << c.id;
        }
}

TEST_F(SkillAnimTest, TheNotesOf751FlyThroughTheTargetTouchingItOnceEach) {
    const AnimRun run = RunAnimOnStage(751, 0);
    // Phase 2 frame F is call 70 + F; note k leaves on F = 8k + 1 with one
    // of the sounds 83-87 in turn.
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(SoundFrames(run, 83 + k % 5)[size_t(k / 5)], 70 + 8 * k + 1) << "note " << k;
    EXPECT_EQ(SoundFrames(run, 41), std::vector<int>{1});
    EXPECT_EQ(SoundFrames(run, 82), std::vector<int>{71});
    // The target shows its hit from F = 10, before any note arrives.
    EXPECT_EQ(run.poses[79][1], 0);
    EXPECT_EQ(run.poses[80][1], 2);
    // Notes touching together sound once; every note has touched by the end.
    const std::vector<int> touches = SoundFrames(run, 68);
    EXPECT_FALSE(touches.empty());
    EXPECT_LE(touches.size(), 10u);
    for (int s = 100; s < 110; ++s) EXPECT_EQ(SkillAnimParamC[s], 1.0f) << s;
}

TEST_F(SkillAnimTest, TheBroadBeamsRunFromTheActor960PixelsTowardTheTarget) {
    for (const uint16_t id : {751, 753})
        for (int32_t side : {0, 1}) {
            ResetSkillAnimWork();
            ASSERT_EQ(RunSkillAnim(id, side), 1);
            const double sigma = side == 1 ? -1.0 : 1.0;
            const Vec2 a = DollCentre(GetBattler(side)), t = DollCentre(GetBattler(1 - side));
            for (int i = 0; i < 5; ++i) {
                EXPECT_EQ(SkillAnimPos[i].x, float(a.x + sigma * 128.0)) << id;
                EXPECT_EQ(SkillAnimPos[i].y, float(t.y - 64.0 + 32.0 * i)) << id;
                EXPECT_EQ(SkillAnimPos[i + 5].x - SkillAnimPos[i].x, float(sigma * 960.0)) << id;
                EXPECT_EQ(SkillAnimPos[i + 5].y, SkillAnimPos[i].y) << id;
                EXPECT_NEAR(SkillAnimAngle[i], side == 1 ? PI : 0.0, 1e-6) << id;
            }
        }
}

TEST_F(SkillAnimTest, TheWideAuraOf751ClosesAlsoOnADollWithoutSize) {
    // The aura is 256 whatever the size class; closing by 3 x 0 a call would
    // never end, so a doll of size class 0 puts it out at once.
    Stage(AnimStage{{0.0f, 0.0f}, {}, 751});
    const AnimRun run = RunAnimOnStage(751, 0, {3000, 0, false});
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.framesRunning, 1 + 70 + 120 + 1);
    EXPECT_TRUE(run.faults.empty()) << run.faults.front();
}

TEST_F(SkillAnimTest, TheRainOf752BouncesOffTheTargetAndTheGroundThenTheGiantNoteFalls) {
    const AnimRun run = RunAnimOnStage(752, 0);
    EXPECT_TRUE(run.ended);
    // Phase 2 frame F is call 2 + F: even notes i sound on F = 4i, one of
    // 83-87 in turn; the giant note on F = 121.
    for (int i = 0; i < 12; i += 2)
        EXPECT_EQ(SoundFrames(run, 83 + (i / 2) % 5)[size_t(i / 10)], 2 + 4 * i) << "note " << i;
    EXPECT_EQ(SoundFrames(run, 160), std::vector<int>{2 + 121});
    EXPECT_FALSE(SoundFrames(run, 159).empty());
    EXPECT_LE(run.framesRunning, 1 + 1 + 301 + 1);
    // Every note bounced once off the ground; the giant note ended the phase
    // one call after it passed 720 + 18 x 16.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(SkillAnimParamD[i], 1.0f) << i;
    EXPECT_EQ(SkillAnimParamD[100], 1.0f);
    EXPECT_GT(SkillAnimPos[100].y, 1008.0f);
    EXPECT_EQ(run.poses.back()[1], 2);
}

TEST_F(SkillAnimTest, TheFlamesOf754FlyAlongTheDiagonalsAndFireTheirNotesTogether) {
    for (int32_t side : {0, 1}) {
        const double sigma = side == 1 ? -1.0 : 1.0;
        ResetSkillAnimWork();
        for (int k = 0; k < 1 + 60; ++k) ASSERT_EQ(RunSkillAnim(754, side), 1);
        // 128 from the actor's centre toward the target's side, up and down.
        const Vec2 a = DollCentre(GetBattler(side));
        const double r = 128.0 / std::sqrt(2.0);
        EXPECT_NEAR(SkillAnimPos[0].x, a.x + sigma * r, 1e-3);
        EXPECT_NEAR(SkillAnimPos[0].y, a.y - r, 1e-3);
        EXPECT_NEAR(SkillAnimPos[1].x, a.x + sigma * r, 1e-3);
        EXPECT_NEAR(SkillAnimPos[1].y, a.y + r, 1e-3);
        // The notes point along their flight, turned a half for side 1.
        const Vec2 t = DollCentre(GetBattler(1 - side));
        const double aim = std::atan2(t.y - SkillAnimPos[50].y, t.x - SkillAnimPos[50].x);
        EXPECT_NEAR(SkillAnimAngle[50], side == 1 ? aim - PI : aim, 1e-5);
    }
    const AnimRun run = RunAnimOnStage(754, 0);
    EXPECT_TRUE(run.ended);
    // Notes j of both flames leave on phase-2 frame 8j (call 61 + 8j), one
    // sound for the pair.
    for (int j = 0; j < 5; ++j) EXPECT_EQ(SoundFrames(run, 83 + j), std::vector<int>{61 + 8 * j}) << j;
    EXPECT_EQ(SoundFrames(run, 71), std::vector<int>{1});
    EXPECT_FALSE(SoundFrames(run, 68).empty());
    EXPECT_EQ(run.poses.back()[1], 2);
}

TEST_F(SkillAnimTest, TheBurstOf755StartsInThreeGroupsWithTheirSounds) {
    const AnimRun run = RunAnimOnStage(755, 0);
    // State 4 begins on phase-2 frame 73 (call 15 + 73) with the timer at 1:
    // the groups start on timer values 1, 17 and 33.
    const int state4 = 15 + 73;
    EXPECT_EQ(SoundFrames(run, 89), (std::vector<int>{state4, state4 + 16, state4 + 32}));
    EXPECT_EQ(SoundFrames(run, 90), SoundFrames(run, 89));
    // The aura's sound when it starts growing: the first closing frame, 40.
    EXPECT_EQ(SoundFrames(run, 74), std::vector<int>{15 + 40});
    // The target shows its hit from the pillars' first thickening call.
    EXPECT_EQ(run.poses[size_t(state4 + 15)][1], 0);
    EXPECT_EQ(run.poses[size_t(state4 + 16)][1], 2);
    // The ring has closed onto the orb: every note at radius 0 there.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(SkillAnimVel[i].x, 0.0f) << i;
        EXPECT_EQ(SkillAnimPos[i].x, SkillAnimPos[100].x) << i;
    }
}
