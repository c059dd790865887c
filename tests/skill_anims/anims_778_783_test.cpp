// Skill animations of ids 778-783 (782 is the shared volley): whole runs
// with their call counts, and the courses of the bouncing notes, the wave
// notes, the fanned volleys and the rising notes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "leftover_count.h"
#include "battle/battle_state.h"
#include "framework/constants.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"

namespace {

// The tilt of a note at screen x: pi/8 x sin(-x/64).
double SwingAt(double x) { return std::sin(-x / 64.0) * PI / 8.0; }

}  // namespace

TEST_F(SkillAnimTest, SkillsOf778To783RunTheirWholeCounts) {
    struct Case {
        uint16_t id;
        float targetSize;  // 0: the notes never strike
        int framesRunning;
        int targetPose;  // the target's pose when it is over
    };
    const Case cases[] = {
        // set-up, 16 charging, F = 1-119, the call of F = 120, 11 closing
        // from 32 x 4 by 3 x 4
        {779, 4.0f, 1 + 16 + 119 + 1 + 11, 2},
        // the set-up is the charge's first call; the call of F = 120 closes
        {780, 4.0f, 16 + 119 + 11, 2},
        // set-up, 16 charging, F = 0-59 (no note strikes, so none fades),
        // the call leaving at F = 60, 11 closing
        {781, 0.0f, 1 + 16 + 60 + 1 + 11, 0},
        // set-up, 60 fading in and rising and the call that sets them at
        // their heights, 60 swinging and the leaving call, 30 fading out
        // and the ending call
        {783, 4.0f, 1 + 61 + 61 + 31, 0},
    };
    for (const Case& c : cases)
        for (int32_t side : {0, 1}) {
            AnimStage stage{{4.0f, 4.0f}, {}, uint32_t(c.id)};
            stage.size[1 - side] = c.targetSize;
            Stage(stage);
            const AnimRun run = RunWholeCount(c.id, side, c.framesRunning);
            EXPECT_EQ(run.poses.back()[side], 0) << "id " << c.id;
            EXPECT_EQ(run.poses.back()[1 - side], c.targetPose) << "id " << c.id << " side " << side;
            for (int i = 0; i < 9; ++i) EXPECT_EQ(SkillAnimAlpha[i], 0.0f) << "id " << c.id << " slot " << i;
            ExpectRunAloofFromLeftoverCount(run, c.id, side, [&] { Stage(stage); });
        }
}

TEST_F(SkillAnimTest, TheChargesOf778And780CountFromZeroWhateverTheCounterHeld) {
    // Their set-ups fall straight into the charge, which ends on its 16th
    // count: a count left over from an earlier animation must not keep it
    // running for ever, nor skip the actor's acting pose.
    for (uint16_t id : {778, 780}) {
        Stage(AnimStage{});
        const AnimRun clean = RunAnimOnStage(id, 0);
        for (int32_t left : {15, 16, 300}) {
            Stage(AnimStage{});
            AnimRunOptions options;
            options.poisonedFrame = left;
            const AnimRun run = RunAnimOnStage(id, 0, options);
            EXPECT_TRUE(run.ended) << id << " after " << left;
            EXPECT_EQ(run.framesRunning, clean.framesRunning) << id << " after " << left;
            EXPECT_EQ(run.poses[0][0], 1) << id << " after " << left;
            EXPECT_EQ(run.poses[15][0], 1) << id << " after " << left;
        }
    }
}

TEST_F(SkillAnimTest, TheNotesOf778AreThrownInArcsAndReversedByTheTarget) {
    for (int32_t side : {0, 1}) {
        const double sigma = side == 1 ? -1.0 : 1.0;
        Stage(AnimStage{});
        ResetSkillAnimWork();
        ASSERT_EQ(RunSkillAnim(778, side), 1);
        const Vec2 a = DollCentre(GetBattler(side)), t = DollCentre(GetBattler(1 - side));
        const double x0 = a.x + 128.0 * sigma;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(SkillAnimPos[i].x, float(x0)) << side;
            EXPECT_EQ(SkillAnimPos[i].y, a.y);
            // Half the way to the target in 28 calls, thrown up by 14.
            EXPECT_EQ(SkillAnimVel[i].x, float((t.x - x0) * 0.5 / 28.0)) << side;
            EXPECT_EQ(SkillAnimVel[i].y, float((490.0 - a.y) / 28.0 - 14.0));
            EXPECT_GE(SkillAnimParamF[i], 1.0f);
            EXPECT_LE(SkillAnimParamF[i], 2.0f);
        }
        // The charge's 15 other calls; then note 0 leaves on the count 1.
        for (int k = 0; k < 15; ++k) ASSERT_EQ(RunSkillAnim(778, side), 1);
        EXPECT_EQ(SkillAnimScale[kAuraSlot], 128.0f);
        double vy = (490.0 - a.y) / 28.0 - 14.0, y = a.y, x = x0;
        const double vx = (t.x - x0) * 0.5 / 28.0;
        for (int k = 0; k < 5; ++k) {
            ASSERT_EQ(RunSkillAnim(778, side), 1);
            x += vx;
            y += vy;
            vy += 1.0;
        }
        EXPECT_NEAR(SkillAnimPos[0].x, x, 1e-3) << side;
        EXPECT_NEAR(SkillAnimPos[0].y, y, 1e-3) << side;
        EXPECT_NEAR(SkillAnimAngle[0], SwingAt(SkillAnimPos[0].x), 1e-6);
        EXPECT_EQ(SkillAnimAlpha[0], 255.0f);
        EXPECT_EQ(SkillAnimAlpha[1], 0.0f);
        EXPECT_EQ(SkillAnimPos[1].y, a.y) << "a note that has not left stays put";
        // Play on until note 0 first touches the target: its flight turns
        // back the way it came.
        Vec2 before{};
        int calls = 0;
        while (SkillAnimParamC[0] == 0.0f && calls < 200) {
            before = SkillAnimVel[0];
            ASSERT_EQ(RunSkillAnim(778, side), 1);
            ++calls;
        }
        ASSERT_EQ(SkillAnimParamC[0], 1.0f) << side;
        EXPECT_EQ(GetBattler(1 - side).spriteMode, PoseHit);
        EXPECT_LT(SkillAnimVel[0].x * sigma, 0.0f) << side;
        EXPECT_GT(before.x * sigma, 0.0f) << side;
    }
    // Once it has struck the target a third time a note flies on: it turns
    // no more, but the ground line still sends it up toward the target's
    // height, its speed across kept.
    Stage(AnimStage{});
    ResetSkillAnimWork();
    int calls = 0;
    while (SkillAnimParamC[0] < 3.0f && calls < 300 && RunSkillAnim(778, 0)) ++calls;
    ASSERT_EQ(SkillAnimParamC[0], 3.0f);
    const Vec2 t = DollCentre(GetBattler(1));
    float vx = SkillAnimVel[0].x;
    while (SkillAnimPos[0].y != 490.0f && calls < 300 && RunSkillAnim(778, 0)) {
        ++calls;
        if (SkillAnimPos[0].y != 490.0f) vx = SkillAnimVel[0].x;
    }
    ASSERT_EQ(SkillAnimPos[0].y, 490.0f);
    EXPECT_EQ(SkillAnimVel[0].x, vx);
    EXPECT_EQ(SkillAnimVel[0].y, float((t.y - 490.0) / 28.0 - 14.0));
    EXPECT_EQ(SkillAnimParamC[0], 3.0f);
    Stage(AnimStage{});
    const AnimRun run = RunAnimOnStage(778, 0);
    EXPECT_TRUE(run.ended);
    // The notes leave on the counts 1, 9, 17, 25 of the throwing phase, which
    // begins on call 16, with the tones 86 down to 83.
    EXPECT_EQ(SoundFrames(run, 86).front(), 16);
    EXPECT_EQ(SoundFrames(run, 85).front(), 24);
    EXPECT_EQ(SoundFrames(run, 84).front(), 32);
    EXPECT_EQ(SoundFrames(run, 83).front(), 40);
    EXPECT_FALSE(SoundFrames(run, 68).empty());
    // The throwing phase lasts at most its 280 counts; then 11 closing calls.
    EXPECT_LE(run.framesRunning, 16 + 279 + 11);
}

TEST_F(SkillAnimTest, TheNotesOf778AllLingeringOnScreenEndTheThrowsAt280) {
    // With a target of size class 0 no note ever strikes: each bounces on the
    // ground line toward the target for ever, so only the bound of 280
    // counts ends the phase.
    Stage(AnimStage{{4.0f, 0.0f}, {}, 1});
    const AnimRun run = RunAnimOnStage(778, 0);
    EXPECT_TRUE(run.ended);
    // The call of the count 280 already closes: 11 closing calls in all.
    EXPECT_EQ(run.framesRunning, 16 + 279 + 11);
    EXPECT_TRUE(SoundFrames(run, 68).empty());
}

TEST_F(SkillAnimTest, TheNotesOf779And780RideWavesFromTheirPlaces) {
    for (int32_t side : {0, 1}) {
        const double sigma = side == 1 ? -1.0 : 1.0;
        for (uint16_t id : {779, 780}) {
            Stage(AnimStage{});
            ResetSkillAnimWork();
            ASSERT_EQ(RunSkillAnim(id, side), 1);
            const Vec2 a = DollCentre(GetBattler(side)), t = DollCentre(GetBattler(1 - side));
            const double x0 = a.x + 128.0 * sigma;
            // 779: 32 px below, above and below the centre, each aimed from
            // its own place; 780: 64 px above, at and below it, all aimed from
            // the front of the actor's centre.
            const double ys779[] = {a.y + 32.0, a.y - 32.0, a.y + 32.0};
            const double ys780[] = {a.y - 64.0, a.y, a.y + 64.0};
            for (int i = 0; i < 3; ++i) {
                const double y = id == 779 ? ys779[i] : ys780[i];
                EXPECT_EQ(SkillAnimPos[i].x, float(x0)) << id;
                EXPECT_EQ(SkillAnimPos[i].y, float(y)) << id << " " << i;
                const double aim = std::atan2(t.y - (id == 779 ? y : a.y), t.x - x0);
                EXPECT_NEAR(SkillAnimVel[i].x, 8.0 * std::cos(aim), 1e-5) << id << " " << i;
                EXPECT_NEAR(SkillAnimVel[i].y, 8.0 * std::sin(aim), 1e-5) << id << " " << i;
                EXPECT_EQ(SkillAnimParamB[i], float((id == 779 ? 4 : 9) * i + 1));
            }
            // To the count 11 of flight: note 0 has ridden 11 steps of its line,
            // swaying by 32 sin(10/8) (the other way on side 1).
            const int charge = id == 779 ? 16 : 15;
            for (int k = 0; k < charge + 11; ++k) ASSERT_EQ(RunSkillAnim(id, side), 1);
            const double y = id == 779 ? ys779[0] : ys780[0];
            EXPECT_NEAR(SkillAnimPos[0].x, x0 + 11.0 * SkillAnimVel[0].x, 1e-3) << id;
            EXPECT_NEAR(SkillAnimPos[0].y, y + 11.0 * SkillAnimVel[0].y + 32.0 * std::sin(10.0 * 0.125 * sigma), 1e-3)
                << id << " side " << side;
            EXPECT_NEAR(SkillAnimAngle[0], SwingAt(SkillAnimPos[0].x), 1e-6);
            EXPECT_EQ(SkillAnimAlpha[0], 255.0f);
        }
    }
    Stage(AnimStage{});
    const AnimRun run = RunAnimOnStage(780, 0);
    // The notes leave on the counts 1, 10, 19: calls 16, 25, 34.
    EXPECT_EQ(SoundFrames(run, 83), std::vector<int>{16});
    EXPECT_EQ(SoundFrames(run, 84), std::vector<int>{25});
    EXPECT_EQ(SoundFrames(run, 85), std::vector<int>{34});
    EXPECT_FALSE(SoundFrames(run, 68).empty());
}

TEST_F(SkillAnimTest, TheVolleysOf781FanOutStrikeAndFade) {
    for (int32_t side : {0, 1}) {
        const double sigma = side == 1 ? -1.0 : 1.0;
        Stage(AnimStage{});
        ResetSkillAnimWork();
        ASSERT_EQ(RunSkillAnim(781, side), 1);
        const Vec2 a = DollCentre(GetBattler(side)), t = DollCentre(GetBattler(1 - side));
        const double x0 = a.x + 128.0 * sigma;
        const double aim = std::atan2(t.y - a.y, t.x - x0);
        for (int i = 0; i < 9; ++i) {
            const double phi = aim + sigma * ((i % 3) * PI / 20.0 - PI / 20.0);
            EXPECT_NEAR(SkillAnimVel[i].x, 32.0 * std::cos(phi), 1e-4) << side << " " << i;
            EXPECT_NEAR(SkillAnimVel[i].y, 32.0 * std::sin(phi), 1e-4) << side << " " << i;
            // The note points along its flight (turned half round on side 1,
            // whose notes are drawn facing the other way).
            EXPECT_NEAR(SkillAnimAngle[i], side == 1 ? phi - PI : phi, 1e-5);
            EXPECT_EQ(SkillAnimParamB[i], float(8 * (i / 3)));
        }
    }
    Stage(AnimStage{});
    const AnimRun run = RunAnimOnStage(781, 0);
    // Volleys on the counts 0, 8 and 16 of the phase beginning on call 17.
    EXPECT_EQ(SoundFrames(run, 83), std::vector<int>{17});
    EXPECT_EQ(SoundFrames(run, 84), std::vector<int>{25});
    EXPECT_EQ(SoundFrames(run, 85), std::vector<int>{33});
    // Every note struck and faded in 16 calls: the phase ended early.
    EXPECT_LT(run.framesRunning, 1 + 16 + 60 + 1 + 11);
    // A struck note stops where it struck and loses 16 a call from that call.
    ResetSkillAnimWork();
    for (int k = 0; k < 17; ++k) ASSERT_EQ(RunSkillAnim(781, 0), 1);
    for (int k = 0; k < 40 && SkillAnimParamC[1] == 0.0f; ++k) ASSERT_EQ(RunSkillAnim(781, 0), 1);
    ASSERT_EQ(SkillAnimParamC[1], 1.0f);
    EXPECT_EQ(SkillAnimAlpha[1], 239.0f);
    const Vec2 struck = SkillAnimPos[1];
    ASSERT_EQ(RunSkillAnim(781, 0), 1);
    EXPECT_EQ(SkillAnimAlpha[1], 223.0f);
    EXPECT_EQ(SkillAnimPos[1].x, struck.x);
    EXPECT_EQ(SkillAnimPos[1].y, struck.y);
}

TEST_F(SkillAnimTest, TheNotesOf783RiseBesideTheActorSwingAndLeaveTheTargetAlone) {
    for (int32_t side : {0, 1}) {
        const double sigma = side == 1 ? -1.0 : 1.0;
        Stage(AnimStage{});
        Battler& target = GetBattler(1 - side);
        target.spriteMode = PoseHitStill;
        ResetSkillAnimWork();
        ASSERT_EQ(RunSkillAnim(783, side), 1);
        const Vec2 a = DollCentre(GetBattler(side));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(SkillAnimPos[i].x, float(a.x + sigma * (96.0 * i - 96.0))) << side;
            EXPECT_EQ(SkillAnimPos[i].y, 490.0f);
        }
        // 30 calls fading in by 8.5: 255 on the last.
        for (int k = 0; k < 29; ++k) ASSERT_EQ(RunSkillAnim(783, side), 1);
        EXPECT_EQ(SkillAnimAlpha[0], 246.5f);
        ASSERT_EQ(RunSkillAnim(783, side), 1);
        EXPECT_EQ(SkillAnimAlpha[0], 255.0f);
        EXPECT_EQ(SkillAnimParamB[1], -240.0f);
        EXPECT_EQ(GetBattler(side).spriteMode, PoseNormal);
        // 30 calls rising, the actor acting from the first; then they stand
        // 96 px above the centre, the middle one 16 px higher.
        for (int k = 0; k < 31; ++k) ASSERT_EQ(RunSkillAnim(783, side), 1);
        EXPECT_EQ(GetBattler(side).spriteMode, PoseActing);
        EXPECT_EQ(SkillAnimPos[0].y, float(a.y - 96.0));
        EXPECT_EQ(SkillAnimPos[1].y, float(a.y - 112.0));
        // The swing carries on from the phase the fade-in reached.
        ASSERT_EQ(RunSkillAnim(783, side), 1);
        EXPECT_NEAR(SkillAnimAngle[0], std::sin(240.0 / 64.0) * PI / 8.0, 1e-6);
        EXPECT_NEAR(SkillAnimAngle[1], std::sin(-240.0 / 64.0) * PI / 8.0, 1e-6);
        Stage(AnimStage{});
        GetBattler(1 - side).spriteMode = PoseHitStill;
        const AnimRun run = RunAnimOnStage(783, side);
        for (const auto& poses : run.poses) EXPECT_EQ(poses[1 - side], 3);
        EXPECT_EQ(SoundFrames(run, 83), std::vector<int>{62});
        EXPECT_EQ(SoundFrames(run, 84), std::vector<int>{82});
        EXPECT_EQ(SoundFrames(run, 85), std::vector<int>{102});
    }
}
