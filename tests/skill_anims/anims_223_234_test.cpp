// Skill animations of ids 223-234: whole runs with their exact frame counts,
// the rain's scrolling, the drops' fading, the pods' arrival and the seeds'
// bounce. The stage: the actor's centre at (156, 382), the target's at
// (804, 382), both of size class 4 (body radius 128).
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "anim_fixture.h"
#include "framework/constants.h"
#include "battle/battle_state.h"
#include "framework/startup.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

TEST_F(SkillAnimTest, NatureAnimations223To234TakeTheirExactFrameCounts) {
    struct Case {
        uint16_t id;
        int framesRunning;
        int targetPose;
    };
    const Case cases[] = {
        {223, 1 + 32 + 60 + 32, 0},       // set-up, fade in, pour, fade out
        {224, 1 + 32 + 60 + 32, 0},
        {225, 16 + 89 + 1, 0},            // the set-up call is the first wait frame; rain; end
        {226, 16 + 89 + 1, 0},
        {234, 16 + 89 + 1, 0},
        {228, 1 + 16 + 89 + 16, 0},       // skill 222's circle
        {229, 1 + 16 + 110 + 11, 2},      // set-up, charge, burst, fade 128 / 12 -> 11
        {232, 1 + 16 + 179 + 12, 2},      // set-up, charge, cloud, fade 192 / 16
    };
    for (const Case& c : cases) {
        const std::array<AnimRun, 2> runs = RunWholeFromBothSides(c.id, c.framesRunning, 4.0f, 4.0f, c.id);
        for (int32_t side : {0, 1}) ExpectEndPoses(runs[size_t(side)], side, 0, c.targetPose);
    }
    // The beast, the seeds, the fans and the talismans end by their own
    // courses; they run clean, strike the target and end with the actor at
    // rest.
    for (uint16_t id : {227, 230, 231, 233})
        for (int32_t side : {0, 1}) {
            Stage(AnimStage{{4.0f, 4.0f}, {}, uint32_t(id)});
            const AnimRun run = RunAnimOnStage(id, side);
            EXPECT_TRUE(run.ended) << id;
            EXPECT_TRUE(run.faults.empty()) << id;
            EXPECT_EQ(run.poses.back()[size_t(side)], 0) << id;
        }
}

TEST_F(SkillAnimTest, TheRainPictureScrollsEightAFrameKeepingItsCopies576Apart) {
    // 223 pours downward with its later copies above; 224 rises with them
    // below. Every call after the set-up moves them: 32 + 60 + 32 moves.
    for (uint16_t id : {223, 224}) {
        ResetSkillAnimWork();
        while (RunSkillAnim(id, 0)) {
        }
        const float dir = id == 223 ? 1.0f : -1.0f;
        EXPECT_EQ(SkillAnimPos[1001].y, 278.0f + dir * 8.0f * 124.0f) << id;
        EXPECT_EQ(SkillAnimPos[1002].y - SkillAnimPos[1001].y, -dir * 576.0f) << id;
        EXPECT_EQ(SkillAnimPos[1003].y - SkillAnimPos[1002].y, -dir * 576.0f) << id;
        EXPECT_EQ(SkillAnimPos[1001].x, 156.0f) << id;
    }
}

TEST_F(SkillAnimTest, DropsFadeOnlyBelowTheTargetsCentreAndTheFourthRowStartsAtFrame25) {
    // Drops start 128 above the centre and fall 4 a frame: 32 frames pass
    // before the first row is below it. The set-up call is wait frame 1;
    // rain frame f is call 15 + f.
    ResetSkillAnimWork();
    for (int k = 0; k < 16 + 24; ++k) ASSERT_EQ(RunSkillAnim(225, 0), 1);
    EXPECT_EQ(SkillAnimAlpha[0], 255.0f);
    EXPECT_EQ(SkillAnimAlpha[12], 0.0f);  // the fourth row waits for frame 25
    ASSERT_EQ(RunSkillAnim(225, 0), 1);
    EXPECT_EQ(SkillAnimAlpha[12], 255.0f);
    for (int k = 0; k < 7; ++k) ASSERT_EQ(RunSkillAnim(225, 0), 1);  // rain frame 32: y = 382
    EXPECT_EQ(SkillAnimPos[0].y, 382.0f);
    EXPECT_EQ(SkillAnimAlpha[0], 255.0f);
    ASSERT_EQ(RunSkillAnim(225, 0), 1);
    EXPECT_EQ(SkillAnimAlpha[0], 239.0f);
}

TEST_F(SkillAnimTest, ThePodsArriveFiveFramesApartAndKeepALevelOf15) {
    // Charge calls 1-16 follow the set-up; burst frame c is call 17 + c. The
    // pods land at c = 30, 35 and 40, the seeds burst at 50.
    const AnimRun run = RunAnimOnStage(229, 0);
    EXPECT_EQ(SoundFrames(run, 71), (std::vector<int>{17, 22, 27}));
    EXPECT_EQ(SoundFrames(run, 68), (std::vector<int>{47, 52, 57}));
    EXPECT_EQ(SoundFrames(run, 138), (std::vector<int>{67}));
    ResetSkillAnimWork();
    while (SkillAnimPhase < 3) ASSERT_EQ(RunSkillAnim(229, 1), 1);
    const Vec2 t = DollCentre(GetBattler(0));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(SkillAnimAlpha[k], 15.0f) << k;
        EXPECT_NEAR(SkillAnimPos[k].x, t.x, 0.01f) << k;
        EXPECT_NEAR(SkillAnimPos[k].y, t.y, 0.01f) << k;
    }
}

TEST_F(SkillAnimTest, AMissedSeedBouncesOnTheGroundAtFourFifthsOfItsSpeed) {
    // The target lifted out of reach after the throw is aimed: the seeds
    // fall past it to the ground line and bounce; the throw still ends by
    // its own rule.
    ResetSkillAnimWork();
    ASSERT_EQ(RunSkillAnim(230, 0), 1);
    GetBattler(1).spriteY = -3000.0f;
    float before = 0.0f;
    bool bounced = false;
    int calls = 0;
    while (RunSkillAnim(230, 0) && calls < 400) {
        ++calls;
        if (SkillAnimPhase == 2 && SkillAnimPos[0].y == 490.0f && !bounced && SkillAnimVel[0].y < 0.0f) {
            bounced = true;
            EXPECT_FLOAT_EQ(SkillAnimVel[0].y, -0.8f * before);
        }
        before = SkillAnimVel[0].y + 1.0f;  // its speed before the next move's gravity
    }
    GetBattler(1).spriteY = 0.0f;
    EXPECT_TRUE(bounced);
    EXPECT_LT(calls, 1 + 16 + 179 + 11 + 1);
    EXPECT_NE(GetBattler(1).spriteMode, PoseHit);
}
