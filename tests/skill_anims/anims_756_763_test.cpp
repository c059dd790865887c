// Skill animations of ids 756-763: whole runs with the call counts of their
// phases on the standard stage (size class 4 on both sides), their sounds,
// and the courses of the emblem, the notes, the stars, the target's jumps
// and its throb.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"

TEST_F(SkillAnimTest, SkillsOf756To763RunTheirWholeCounts) {
    struct Case {
        uint16_t id;
        int framesRunning;
        int targetPose;  // the target's pose when it is over
    };
    const Case cases[] = {
        // set-up, 61 fading in, 60 moves and the striking call, 60 fading out
        {756, 1 + 61 + 61 + 60, 2},
        // set-up, charge 16, F = 0-178 (the last note leaves on F = 155,
        // strikes and has faded out by F = 178) and the leaving call, 32 x 4
        // closing by 12 until below 0
        {757, 1 + 16 + 180 + 11, 2},
        // set-up, wait 16, F = 0-89 and the leaving call, the closing call
        {758, 1 + 16 + 91 + 1, 2},
        // set-up, charge 16, F = 0-179 and the leaving call, 64 lifting by 4
        {759, 1 + 16 + 181 + 16, 2},
        // set-up with the first of 16 opening calls, F = 0-149 and the
        // leaving call, 48 x 4 closing by 16
        {760, 16 + 151 + 12, 2},
        // set-up, 30 appearing and the leaving call, 90 swinging and fading,
        // two jumps of 9, 102 lifting by 6.375
        {761, 1 + 31 + 90 + 18 + 16, 0},
        // set-up, opening 16, F = 0-119, 48 throbbing and the restoring
        // call, 48 x 4 closing by 16
        {762, 1 + 16 + 120 + 49 + 12, 0},
        // set-up, wait 16, F = 0-179 and the leaving call, 64 lifting by 4
        {763, 1 + 16 + 181 + 16, 0},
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

TEST_F(SkillAnimTest, TheEmblemOf756SpinsOnTheActorFliesOntoTheTargetAndFades) {
    for (int32_t side : {0, 1}) {
        const double sigma = side == 1 ? -1.0 : 1.0;
        Stage(AnimStage{});
        ResetSkillAnimWork();
        const Vec2 a = DollCentre(GetBattler(side)), t = DollCentre(GetBattler(1 - side));
        ASSERT_EQ(RunSkillAnim(756, side), 1);
        EXPECT_EQ(SkillAnimPos[0].x, a.x);
        // 61 calls at the actor: 30 of fading in by 4 to 120, spinning by
        // pi x 0.02 x 3 a call the other way round on side 1.
        for (int k = 0; k < 61; ++k) ASSERT_EQ(RunSkillAnim(756, side), 1);
        EXPECT_EQ(SkillAnimAlpha[0], 120.0f);
        EXPECT_EQ(GetBattler(side).spriteMode, PoseActing);
        if (side == 1) EXPECT_NEAR(SkillAnimAngle[0], -61 * PI * 0.06, 1e-3);
        else EXPECT_LT(SkillAnimAngle[0], 2.0 * PI);
        // Then 60 moves onto the target's centre, whatever the distance.
        for (int k = 0; k < 60; ++k) ASSERT_EQ(RunSkillAnim(756, side), 1);
        EXPECT_NEAR(SkillAnimPos[0].x, t.x, 1e-2) << side;
        EXPECT_NEAR(SkillAnimPos[0].y, t.y, 1e-2) << side;
        EXPECT_EQ(GetBattler(1 - side).spriteMode, PoseNormal);
        ASSERT_EQ(RunSkillAnim(756, side), 1);
        EXPECT_EQ(GetBattler(1 - side).spriteMode, PoseHit);
        (void)sigma;
    }
    // Sound 89 as it leaves the actor, 68 as it strikes.
    Stage(AnimStage{});
    const AnimRun run = RunAnimOnStage(756, 0);
    EXPECT_EQ(SoundFrames(run, 89), std::vector<int>{61});
    EXPECT_EQ(SoundFrames(run, 68), std::vector<int>{122});
}

TEST_F(SkillAnimTest, TheEmblemOf756IsMirroredOnSide1) {
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        const AnimRun run = RunAnimOnStage(756, side, {3000, 0, true});
        const std::vector<DrawCommand>& frame = run.traces[40];
        const DrawCommand* sprite = nullptr;
        for (const DrawCommand& d : frame)
            if (d.image > 0) sprite = &d;
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->u[0] > sprite->u[1], side == 1) << "side " << side;
    }
}

TEST_F(SkillAnimTest, TheNotesOf757StrikeOnceEachAndSoundOnceACall) {
    const AnimRun run = RunAnimOnStage(757, 0);
    // Note i leaves on F = 5i (call 17 + 5i) with one of the sounds 83-87.
    std::vector<int> launches;
    for (int s = 83; s <= 87; ++s)
        for (int f : SoundFrames(run, s)) launches.push_back(f);
    std::sort(launches.begin(), launches.end());
    ASSERT_EQ(launches.size(), 32u);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(launches[size_t(i)], 17 + 5 * i) << i;
    for (const std::vector<int>& sounds : run.sounds)
        EXPECT_LE(std::count(sounds.begin(), sounds.end(), 68), 1);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(SkillAnimParamC[i], 1.0f) << "note " << i;
}

TEST_F(SkillAnimTest, TheAuraOf757ClosesAlsoOnADollWithoutSize) {
    // Closing by 3 x 0 a call until the radius falls below 0 would never
    // end: a doll of size class 0 puts it out at once.
    Stage(AnimStage{{0.0f, 4.0f}, {}, 757});
    const AnimRun run = RunAnimOnStage(757, 0, {3000, 0, false});
    EXPECT_TRUE(run.ended);
    EXPECT_TRUE(run.faults.empty()) << run.faults.front();
    EXPECT_EQ(run.poses.back()[0], 0);
}

TEST_F(SkillAnimTest, TheRowOf758RisesFromTheGroundTowardTheTarget) {
    for (int32_t side : {0, 1}) {
        const double sigma = side == 1 ? -1.0 : 1.0;
        ResetSkillAnimWork();
        ASSERT_EQ(RunSkillAnim(758, side), 1);
        const double ax = DollCentre(GetBattler(side)).x;
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(SkillAnimPos[i].x, float(ax + sigma * (128.0 + 96.0 * i))) << i;
            EXPECT_EQ(SkillAnimPos[i].y, 490.0f);
        }
    }
    Stage(AnimStage{});
    const AnimRun run = RunAnimOnStage(758, 0);
    // Even notes sound as they start on F = 4i (call 17 + 4i).
    for (int i = 0; i < 8; i += 2) EXPECT_EQ(SoundFrames(run, 83 + i / 2), std::vector<int>{17 + 4 * i}) << i;
    // Note 0 has risen 8 a call for 90 calls: above the screen, out.
    EXPECT_EQ(SkillAnimAlpha[0], 0.0f);
}

TEST_F(SkillAnimTest, TheOrbOf759FliesOnLevelWhileTheNotesFallSwinging) {
    for (int32_t side : {0, 1}) {
        const double sigma = side == 1 ? -1.0 : 1.0;
        ResetSkillAnimWork();
        for (int k = 0; k < 1 + 16; ++k) ASSERT_EQ(RunSkillAnim(759, side), 1);
        EXPECT_EQ(SkillAnimAlpha[kScreenTintSlot], 64.0f);
        EXPECT_EQ(SkillAnimScale[kAuraSlot], 128.0f);
        const Battler& actor = GetBattler(side);
        const Vec2 a = DollCentre(actor), t = DollCentre(GetBattler(1 - side));
        const double h = t.y - 128.0;
        for (int k = 0; k < 100; ++k) ASSERT_EQ(RunSkillAnim(759, side), 1);
        // Never hit-tested: 24 a call on the target's height less 128.
        EXPECT_EQ(SkillAnimPos[100].x, float(a.x + sigma * (128.0 + 24.0 * 100)));
        EXPECT_EQ(SkillAnimPos[100].y, float(h));
        // Note 3 started on F = 24 and has fallen 4 a call for 76 calls.
        const double y = h + 4.0 * 76;
        EXPECT_EQ(SkillAnimPos[3].x, float(a.x + sigma * (128.0 + 576.0)));
        EXPECT_FLOAT_EQ(SkillAnimPos[3].y, float(y));
        EXPECT_NEAR(SkillAnimAngle[3], std::cos(y / 64.0) * PI / 8.0, 1e-6);
    }
}

TEST_F(SkillAnimTest, TheMiddleRowOf760RunsTheOtherWay) {
    for (int32_t side : {0, 1}) {
        const double sigma = side == 1 ? -1.0 : 1.0;
        ResetSkillAnimWork();
        ASSERT_EQ(RunSkillAnim(760, side), 1);
        const double tx = DollCentre(GetBattler(1 - side)).x;
        const double offsets[4] = {-24, -8, 8, 24};
        for (int c = 0; c < 3; ++c)
            for (int j = 0; j < 4; ++j) {
                const double s = c == 1 ? -1.0 : 1.0;
                EXPECT_EQ(SkillAnimPos[4 * c + j].x, float(tx + s * sigma * 4.0 * offsets[j])) << c << j;
                EXPECT_EQ(SkillAnimParamB[4 * c + j], float(6 * j + 24 * c));
            }
        EXPECT_EQ(SkillAnimPos[kAuraSlot].y, 490.0f);
    }
    Stage(AnimStage{});
    const AnimRun run = RunAnimOnStage(760, 0);
    // The aura opens on calls 0-15 (the hit sound on the last); note (c, j)
    // starts on F = 6j + 24c, call 16 + F, sounding 83 + j, or 87 - j in
    // the middle row.
    for (int c = 0; c < 3; ++c)
        for (int j = 0; j < 4; ++j) {
            const int sound = c == 1 ? 87 - j : 83 + j;
            const std::vector<int> frames = SoundFrames(run, sound);
            EXPECT_NE(std::find(frames.begin(), frames.end(), 16 + 6 * j + 24 * c), frames.end()) << c << j;
        }
    EXPECT_EQ(SoundFrames(run, 68).front(), 15);
    EXPECT_EQ(run.poses[15][1], 2);
}

TEST_F(SkillAnimTest, TheTargetOf761JumpsTwice) {
    for (float size : {4.0f, 2.0f}) {
        Stage(AnimStage{{4.0f, size}, {}, 761});
        ResetSkillAnimWork();
        for (int k = 0; k < 1 + 31 + 90; ++k) ASSERT_EQ(RunSkillAnim(761, 0), 1);
        // The stars have come to 255, swung and faded out exactly.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(SkillAnimAlpha[i], 0.0f);
        const double steps[9] = {-4, -7, -9, -10, -10, -9, -7, -4, 0};
        for (int jump = 0; jump < 2; ++jump)
            for (int k = 0; k < 9; ++k) {
                ASSERT_EQ(RunSkillAnim(761, 0), 1);
                EXPECT_EQ(GetBattler(1).spriteY, float(steps[k] * size)) << "jump " << jump << " call " << k;
            }
        EXPECT_EQ(SkillAnimPhase, 3);
    }
    // The take-off and the first landing sound.
    Stage(AnimStage{{4.0f, 4.0f}, {}, 761});
    const AnimRun run = RunAnimOnStage(761, 0);
    EXPECT_EQ(SoundFrames(run, 15), std::vector<int>{0});
    EXPECT_EQ(SoundFrames(run, 28), (std::vector<int>{122, 130}));
    // A target without size jumps nowhere: two calls land at once.
    Stage(AnimStage{{4.0f, 0.0f}, {}, 761});
    const AnimRun flat = RunAnimOnStage(761, 0);
    EXPECT_EQ(flat.framesRunning, 1 + 31 + 90 + 2 + 16);
}

TEST_F(SkillAnimTest, TheTargetOf762ThrobsTwiceAndGetsItsScalesBack) {
    ResetSkillAnimWork();
    Battler& target = GetBattler(1);
    for (int k = 0; k < 1 + 16 + 120; ++k) ASSERT_EQ(RunSkillAnim(762, 0), 1);
    std::vector<float> widths;
    for (int k = 0; k < 48; ++k) {
        ASSERT_EQ(RunSkillAnim(762, 0), 1);
        EXPECT_EQ(target.spriteMode, PoseActing);
        EXPECT_EQ(target.spriteScaleX, target.spriteScaleY);
        widths.push_back(target.spriteScaleX);
    }
    // Swelling by 0.2 / 12 a call. The twelfth step stops a hair short of
    // 1.2 in single precision, so the picture turns after the thirteenth, at
    // 1.2 + 0.2 / 12, and shrinks back in thirteen to 1.0.
    const double step = double(0.2f) / 12.0;
    EXPECT_LT(widths[11], 1.2f);
    EXPECT_NEAR(widths[12], 1.2 + step, 1e-5);
    EXPECT_LT(widths[13], widths[12]);
    EXPECT_NEAR(widths[25], 1.0, 1e-5);
    EXPECT_GT(widths[26], widths[25]);
    for (float w : widths) {
        EXPECT_GE(w, 1.0f - 1e-5f);
        EXPECT_LE(w, float(1.2 + step + 1e-5));
    }
    ASSERT_EQ(RunSkillAnim(762, 0), 1);
    EXPECT_EQ(target.spriteScaleX, 1.0f);
    EXPECT_EQ(target.spriteScaleY, 1.0f);
    Stage(AnimStage{});
    const AnimRun run = RunAnimOnStage(762, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SoundFrames(run, 83 + i), std::vector<int>{17 + 6 * i}) << i;
    EXPECT_EQ(SoundFrames(run, 29), std::vector<int>{17 + 120});
}

TEST_F(SkillAnimTest, TheNotesOf763FallAtTheSameColumnsFromEitherSide) {
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        for (int k = 0; k < 1 + 16 + 50; ++k) ASSERT_EQ(RunSkillAnim(763, side), 1);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(SkillAnimPos[i].x, float(192 * i));
            EXPECT_EQ(SkillAnimPos[i].y, 200.0f);
            EXPECT_EQ(SkillAnimAlpha[i], 255.0f);
        }
    }
    Stage(AnimStage{});
    const AnimRun run = RunAnimOnStage(763, 0);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(SoundFrames(run, 83 + k), std::vector<int>{17 + 30 * k}) << k;
    for (const auto& poses : run.poses) EXPECT_EQ(poses[1], 0);
}
