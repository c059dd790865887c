// Skill animations of ids 764-770: whole runs with the call counts of their
// phases on the standard stage (size class 4 on both sides), their sounds,
// and the courses of the waves and mark, the falling notes, the ring of notes
// with its rings of light, and the actor's hops.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "framework/constants.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"

TEST_F(SkillAnimTest, SkillsOf764To770RunTheirWholeCounts) {
    struct Case {
        uint16_t id;
        int framesRunning;
        int targetPose;  // the target's pose when it is over
    };
    const Case cases[] = {
        // set-up, F = 0-59 and the leaving call, the mark's 72, the last call
        {764, 1 + 61 + 72 + 1, 0},
        // set-up, 16 darkening by 15.9375, F = 0-149 and the leaving call,
        // 16 lifting
        {765, 1 + 16 + 151 + 16, 0},
        // set-up with the first of 16 opening calls; the ring grows 10,
        // holds 65 and fades 16; the next call starts the 11 closing calls
        {766, 16 + 91 + 11, 0},
        // the same with a set-up call of its own
        {767, 1 + 16 + 91 + 11, 0},
        // set-up, F = 0-29 and the leaving call, four hops of 9, F = 0-30
        {768, 1 + 31 + 36 + 31, 0},
        {769, 1 + 16 + 91 + 11, 0},
        // set-up, opening 16, F = 0-119 and the leaving call, 48 x 4
        // closing by 16
        {770, 1 + 16 + 121 + 12, 2},
    };
    for (const Case& c : cases)
        for (int32_t side : {0, 1}) {
            Stage(AnimStage{{4.0f, 4.0f}, {}, uint32_t(c.id)});
            const AnimRun run = RunWholeCount(c.id, side, c.framesRunning);
            EXPECT_EQ(run.poses.back()[side], 0) << "id " << c.id;
            EXPECT_EQ(run.poses.back()[1 - side], c.targetPose) << "id " << c.id << " side " << side;
            EXPECT_EQ(SkillAnimAlpha[kScreenTintSlot], 0.0f) << "id " << c.id;
        }
}

TEST_F(SkillAnimTest, TheWavesOf764LeaveTheActorsFrontAndTheMarkSitsByTheTargetsHead) {
    for (int32_t side : {0, 1}) {
        const double sigma = side == 1 ? -1.0 : 1.0;
        ResetSkillAnimWork();
        ASSERT_EQ(RunSkillAnim(764, side), 1);
        const Vec2 a = DollCentre(GetBattler(side)), t = DollCentre(GetBattler(1 - side));
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(SkillAnimPos[i].x, float(a.x + 96.0 * sigma)) << side;
            EXPECT_EQ(SkillAnimPos[i].y, float(a.y + 192.0 * i - 96.0)) << side;
            EXPECT_EQ(SkillAnimAngle[i], side == 1 ? float(PI) : 0.0f);
        }
        EXPECT_EQ(SkillAnimPos[100].x, float(t.x - 96.0 * sigma));
        EXPECT_EQ(SkillAnimPos[100].y, float(t.y - 96.0));
        // A wave grows for 29 calls, down to level 8.5, and starts again on
        // the 30th.
        for (int k = 0; k < 29; ++k) ASSERT_EQ(RunSkillAnim(764, side), 1);
        EXPECT_EQ(SkillAnimAlpha[0], 8.5f);
        EXPECT_NEAR(SkillAnimScale[0], 29 * 2.0 / 15.0, 1e-5);
        ASSERT_EQ(RunSkillAnim(764, side), 1);
        EXPECT_EQ(SkillAnimAlpha[1], 255.0f);
        EXPECT_EQ(SkillAnimScale[1], 0.0f);
    }
    Stage(AnimStage{});
    const AnimRun run = RunAnimOnStage(764, 0);
    EXPECT_EQ(SoundFrames(run, 71), (std::vector<int>{0, 31}));
}

TEST_F(SkillAnimTest, TheMarkOf764ShowsItsCellsThreeTimes) {
    ResetSkillAnimWork();
    for (int k = 0; k < 62; ++k) ASSERT_EQ(RunSkillAnim(764, 0), 1);
    EXPECT_EQ(SkillAnimAlpha[100], 255.0f);
    // Cell 0 for 7 calls, then each cell for 8.
    std::vector<int> cells;
    for (int k = 0; k < 72; ++k) {
        ASSERT_EQ(RunSkillAnim(764, 0), 1);
        cells.push_back(int(SkillAnimParamC[100]));
    }
    EXPECT_EQ(cells[6], 0);
    EXPECT_EQ(cells[7], 1);
    EXPECT_EQ(cells[15], 2);
    EXPECT_EQ(cells[23], 0);
    EXPECT_EQ(SkillAnimParamD[100], 3.0f);
    EXPECT_EQ(SkillAnimAlpha[100], 0.0f);
}

TEST_F(SkillAnimTest, TheNotesOf765FallAtFixedColumnsInTheDark) {
    for (int32_t side : {0, 1}) {
        Stage(AnimStage{});
        const AnimRun run = RunAnimOnStage(765, side);
        EXPECT_EQ(SoundFrames(run, 148), std::vector<int>{16});
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(SkillAnimPos[i].x, float(192 * i)) << side;
            // 150 falls of 4: below the screen, out.
            EXPECT_EQ(SkillAnimPos[i].y, 600.0f);
            EXPECT_EQ(SkillAnimAlpha[i], 255.0f);
        }
    }
    ResetSkillAnimWork();
    for (int k = 0; k < 17; ++k) ASSERT_EQ(RunSkillAnim(765, 0), 1);
    EXPECT_EQ(SkillAnimAlpha[kScreenTintSlot], 255.0f);
    for (int k = 0; k < 10; ++k) ASSERT_EQ(RunSkillAnim(765, 0), 1);
    EXPECT_NEAR(SkillAnimAngle[3], std::cos(40.0 / 64.0) * PI / 8.0, 1e-6);
}

TEST_F(SkillAnimTest, TheRingOf766TurnsFlatAboveTheActor) {
    Battler& target = GetBattler(1);
    target.tintColour = 0x123456;
    target.tintLevel = 99.0f;
    ResetSkillAnimWork();
    ASSERT_EQ(RunSkillAnim(766, 0), 1);
    EXPECT_EQ(target.tintColour, 0);
    EXPECT_EQ(target.tintLevel, 0.0f);
    const Vec2 a = DollCentre(GetBattler(0));
    const double r = 128.0, cx = a.x, cy = a.y - 64.0;
    for (int k = 1; k < 16; ++k) ASSERT_EQ(RunSkillAnim(766, 0), 1);
    // Ten calls of the ring: each note grows by 0.4 to 4.
    for (int f = 1; f <= 10; ++f) ASSERT_EQ(RunSkillAnim(766, 0), 1);
    for (int i = 0; i < 4; ++i) {
        const double t = i * PI / 2.0 + 10.0 * PI / 128.0;
        EXPECT_NEAR(SkillAnimPos[i].x, cx + r * std::cos(t), 1e-3) << i;
        EXPECT_NEAR(SkillAnimPos[i].y, cy + 0.25 * r * std::sin(t), 1e-3) << i;
        EXPECT_EQ(SkillAnimScale[i], 4.0f) << i;
        EXPECT_EQ(SkillAnimParamC[i], 1.0f) << i;
    }
    EXPECT_NEAR(SkillAnimAngle[0], std::sin(10.0 * PI / 32.0) * PI / 8.0, 1e-6);
    // 65 calls of holding, 16 of fading by 16.
    for (int f = 11; f <= 75; ++f) ASSERT_EQ(RunSkillAnim(766, 0), 1);
    EXPECT_EQ(SkillAnimParamC[0], 2.0f);
    EXPECT_EQ(SkillAnimAlpha[0], 255.0f);
    for (int f = 76; f <= 91; ++f) ASSERT_EQ(RunSkillAnim(766, 0), 1);
    EXPECT_EQ(SkillAnimAlpha[0], 0.0f);
    EXPECT_EQ(SkillAnimFrame, 1024);
}

TEST_F(SkillAnimTest, TheRingsOfLightOf767FadeOutAndStopGrowing) {
    Stage(AnimStage{});
    const AnimRun run = RunAnimOnStage(767, 0);
    // The ring's sound on F = 1, the rings of light on F = 30, 40, 50.
    EXPECT_EQ(SoundFrames(run, 88), std::vector<int>{17});
    EXPECT_EQ(SoundFrames(run, 71), (std::vector<int>{46, 56, 66}));
    ResetSkillAnimWork();
    for (int k = 0; k < 17 + 90; ++k) ASSERT_EQ(RunSkillAnim(767, 0), 1);
    // Ring 0 lit on F = 30 grew by 4/30 a call while lit: 15 calls to half
    // the actor's size (2), losing 12 a call from the 15th on (255 - 12 x 22 < 0),
    // long before F = 90. Spent, it rests at level 0 and grows no more.
    EXPECT_EQ(SkillAnimAlpha[50], 0.0f);
    const float scale = SkillAnimScale[50];
    EXPECT_NEAR(scale, 36 * 4.0 / 30.0, 1e-4);
    ASSERT_EQ(RunSkillAnim(767, 0), 1);
    EXPECT_EQ(SkillAnimScale[50], scale);
    EXPECT_EQ(SkillAnimPos[51].x, DollCentre(GetBattler(0)).x);
}

TEST_F(SkillAnimTest, TheActorOf768HopsToAndFroTheSameWayOnBothSides) {
    for (int32_t side : {0, 1}) {
        Stage(AnimStage{});
        Battler& actor = GetBattler(side);
        const float x0 = actor.spriteX;
        ResetSkillAnimWork();
        for (int k = 0; k < 32; ++k) ASSERT_EQ(RunSkillAnim(768, side), 1);
        std::vector<float> x, y;
        for (int k = 0; k < 36; ++k) {
            ASSERT_EQ(RunSkillAnim(768, side), 1);
            x.push_back(actor.spriteX - x0);
            y.push_back(actor.spriteY);
        }
        EXPECT_EQ(y[3], -40.0f);  // 10 x its size at the top
        EXPECT_EQ(x[8], 72.0f) << side;
        EXPECT_EQ(x[17], 0.0f) << side;
        EXPECT_EQ(x[26], -72.0f) << side;
        EXPECT_EQ(x[35], 0.0f) << side;
        EXPECT_EQ(y[35], 0.0f);
        EXPECT_EQ(SkillAnimPhase, 3);
    }
    Stage(AnimStage{});
    const AnimRun run = RunAnimOnStage(768, 0);
    EXPECT_EQ(SoundFrames(run, 88), std::vector<int>{0});
    EXPECT_EQ(SoundFrames(run, 28), (std::vector<int>{31, 40, 49, 58}));
}

TEST_F(SkillAnimTest, TheNotesOf770ShrinkFromTheirFirstHitOnAndMissesFallOn) {
    for (int32_t side : {0, 1}) {
        const double sigma = side == 1 ? -1.0 : 1.0;
        Stage(AnimStage{});
        ResetSkillAnimWork();
        ASSERT_EQ(RunSkillAnim(770, side), 1);
        const double tx = DollCentre(GetBattler(1 - side)).x;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(SkillAnimPos[i].x, float(tx + sigma * 4.0 * (24.0 * i - 24.0)));
        EXPECT_EQ(SkillAnimPos[kAuraSlot].y, 490.0f);
        for (int k = 0; k < 16; ++k) ASSERT_EQ(RunSkillAnim(770, side), 1);
        EXPECT_EQ(SkillAnimScale[kAuraSlot], 192.0f);
        EXPECT_EQ(GetBattler(1 - side).spriteMode, PoseHit);
        // Once it has hit, a note shrinks by 2/15 every call, also once it
        // has passed the target; a note that never hits keeps its scale.
        std::vector<std::vector<float>> scales(3);
        for (int f = 0; f < 120; ++f) {
            ASSERT_EQ(RunSkillAnim(770, side), 1);
            for (int i = 0; i < 3; ++i) scales[size_t(i)].push_back(SkillAnimScale[i]);
        }
        EXPECT_EQ(SkillAnimParamC[1], 1.0f) << "the middle note falls onto the centre";
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(SkillAnimPos[i].y, float(8 * (120 - 6 * i))) << i;
            if (SkillAnimParamC[i] == 0.0f) {
                EXPECT_EQ(SkillAnimScale[i], 4.0f) << i;
                continue;
            }
            size_t first = 0;
            while (scales[size_t(i)][first] == 4.0f) ++first;
            for (size_t k = first; k + 1 < scales[size_t(i)].size() && scales[size_t(i)][k + 1] > 0.0f; ++k)
                EXPECT_NEAR(scales[size_t(i)][k] - scales[size_t(i)][k + 1], 2.0 / 15.0, 1e-6) << i << " " << k;
            EXPECT_EQ(scales[size_t(i)].back(), 0.0f) << i;
        }
    }
}
