// Skill animations 320-329, the last of the steel block: whole runs with
// their exact frame counts, the members that repeat another skill's course,
// the thrown traps, knives and beams, the rising spikes and the dropped ball.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "framework/constants.h"
#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"

namespace {

struct WholeRun {
    uint16_t id;
    int framesRunning;
};

const WholeRun kWholeRuns[] = {
    // set-up, sound and pose, flash 16 (cells 0-3, 4 frames each), end
    {320, 1 + 1 + 16 + 1},
    // set-up, charge 16, throw 120, fade 16
    {322, 1 + 16 + 120 + 16},
    // charge 16 (the set-up's included), drop: the ball lands on drop frame
    // 35, its level holds 32 landing frames and falls by 8 over 32 more; the
    // next call closes the 192-pixel radius by 16 a frame in 12
    {329, 16 + 34 + 32 + 32 + 12},
};

}  // namespace

TEST_F(SkillAnimTest, LastSteelSkillsRunTheirExactFrameCountsAndEndWithTheActorAtRest) {
    for (const WholeRun& w : kWholeRuns)
        for (int32_t side : {0, 1}) {
            GetBattler(0).spriteMode = GetBattler(1).spriteMode = PoseNormal;
            const AnimRun run = RunWholeCount(w.id, side, w.framesRunning);
            EXPECT_EQ(run.poses.back()[size_t(side)], 0) << "id " << w.id;
        }
    for (uint16_t id = 320; id <= 329; ++id) {
        GetBattler(0).spriteMode = GetBattler(1).spriteMode = PoseNormal;
        const AnimRun run = RunAnimOnStage(id, 1);
        EXPECT_TRUE(run.ended) << "id " << id;
        EXPECT_EQ(run.poses.back()[1], 0) << "id " << id;
    }
}

TEST_F(SkillAnimTest, BorrowedCoursesRunAsTheirMasters) {
    // The tiger runs the beast summon, the talismans skill 233's lines, the
    // knives skill 28's volley with a third blade; the step of 327 is also
    // that of 375.
    const uint16_t kPairs[][2] = {{321, 122}, {327, 233}};
    for (const auto& p : kPairs)
        for (int32_t side : {0, 1}) {
            GetBattler(0).spriteMode = GetBattler(1).spriteMode = PoseNormal;
            const AnimRun member = RunAnimOnStage(p[0], side);
            GetBattler(0).spriteMode = GetBattler(1).spriteMode = PoseNormal;
            const AnimRun master = RunAnimOnStage(p[1], side);
            EXPECT_EQ(member.framesRunning, master.framesRunning) << p[0];
            EXPECT_EQ(member.sounds, master.sounds) << p[0];
            EXPECT_EQ(member.poses, master.poses) << p[0];
        }
}

TEST_F(SkillAnimTest, ThreeKnivesOfSkill325LeaveAtTheirHeightsWithTheirOwnSound) {
    for (int32_t side : {0, 1}) {
        RunCalls(325, side, 1);
        const float ty = DollCentre(GetBattler(1 - side)).y;
        EXPECT_EQ(SkillAnimPos[0].y, ty);
        EXPECT_EQ(SkillAnimPos[1].y, float(ty + 64.0));
        EXPECT_EQ(SkillAnimPos[2].y, float(ty - 64.0));
        const AnimRun run = RunAnimOnStage(325, side);
        EXPECT_TRUE(run.ended);
        EXPECT_TRUE(SoundFrames(run, 107).empty());
        EXPECT_FALSE(SoundFrames(run, 71).empty());
        EXPECT_EQ(run.poses.back()[size_t(1 - side)], 2);
    }
}

TEST_F(SkillAnimTest, IronBallsBounceOffTheTargetInsteadOfVanishing) {
    // Skill 230's seeds vanish on the hit; skill 324's balls keep their level
    // and turn back up at 0.8 of their speed, the horizontal speed halved.
    for (int32_t side : {0, 1}) {
        for (uint16_t id : {230, 324}) {
            ResetSkillAnimWork();
            GetBattler(1 - side).spriteMode = PoseNormal;
            Vec2 before{};
            int calls = 0;
            while (SkillAnimParamB[0] == 0.0f && calls < 200) {
                before = SkillAnimVel[0];
                ASSERT_EQ(RunSkillAnim(id, side), 1);
                ++calls;
            }
            ASSERT_EQ(SkillAnimParamB[0], 1.0f) << id;
            EXPECT_EQ(GetBattler(1 - side).spriteMode, PoseHit);
            const float vy = float(double(before.y) + 1.0);
            if (id == 230) {
                EXPECT_EQ(SkillAnimAlpha[0], 0.0f);
            } else {
                EXPECT_EQ(SkillAnimAlpha[0], 255.0f);
                EXPECT_EQ(SkillAnimVel[0].x, float(0.5 * before.x));
                if (double(SkillAnimPos[0].y) < 490.0) {
                    EXPECT_EQ(SkillAnimVel[0].y, float(-0.8 * vy));
                }
            }
        }
        const AnimRun run = RunAnimOnStage(324, side);
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(CallsWithSound(run, 68).size(), 3u);
    }
}

TEST_F(SkillAnimTest, TrapsComeToRestOnTheGroundInARowAroundTheTarget) {
    for (int32_t side : {0, 1}) {
        GetBattler(1 - side).spriteMode = PoseNormal;
        RunCalls(322, side, 1 + 16 + 120);
        const double d = side == 0 ? 1.0 : -1.0;
        const Battler& target = GetBattler(1 - side);
        const double tx = DollCentre(target).x, ts = DollSize(target);
        const double sx = DollCentre(GetBattler(side)).x + 128.0 * d;
        // Each trap moves before it gains speed, so it passes y = 490 on its
        // 33rd move, one step beyond the point it was aimed at: the row is
        // 33/32 of size(target) x 16 apart.
        for (int k = 0; k < 3; ++k) {
            const double goal = tx + d * ts * 16.0 * (k - 1);
            EXPECT_EQ(SkillAnimPos[k].y, 490.0f) << k;
            EXPECT_NEAR(SkillAnimPos[k].x, sx + 33.0 * (goal - sx) / 32.0, 1e-2) << k;
            EXPECT_EQ(SkillAnimAlpha[k], 255.0f);
        }
        EXPECT_EQ(GetBattler(1 - side).spriteMode, PoseNormal);
        const AnimRun run = RunAnimOnStage(322, side);
        EXPECT_TRUE(SoundFrames(run, 68).empty());
        // Throw frame n is call 18 + n.
        EXPECT_EQ(CallsWithSound(run, 102), (std::vector<int>{18, 34, 50}));
    }
}

TEST_F(SkillAnimTest, KnivesBounceOnTheGroundLineAndTheFlightStopsWhenAllAreGone) {
    // A small target far below the ground line: every knife bounces at
    // y = 490 with 0.8 of its vertical speed, misses, and the flight lasts
    // its 180 frames.
    Stage(AnimStage{{4.0f, 1.0f}, {Vec2{}, Vec2{0.0f, 300.0f}}, 1});
    const AnimRun miss = RunAnimOnStage(323, 0);
    EXPECT_TRUE(miss.ended);
    EXPECT_TRUE(SoundFrames(miss, 68).empty());
    EXPECT_EQ(miss.poses.back()[1], 0);
    // set-up, charge 16, flight 180, fade of the 128 radius by 12: 11
    EXPECT_EQ(miss.framesRunning, 1 + 16 + 180 + 11);
    EXPECT_EQ(CallsWithSound(miss, 102), (std::vector<int>{18, 34, 50}));

    ResetSkillAnimWork();
    float lastVy = 0.0f;
    bool bounced = false;
    for (int k = 0; k < 1 + 16 + 60 && !bounced; ++k) {
        lastVy = SkillAnimVel[0].y;
        ASSERT_EQ(RunSkillAnim(323, 0), 1);
        if (SkillAnimPhase == 2 && SkillAnimPos[0].y == 490.0f) bounced = true;
    }
    ASSERT_TRUE(bounced);
    EXPECT_EQ(SkillAnimVel[0].y, float(-0.8 * double(float(double(lastVy) + 1.0))));

    // On the usual stage every knife hits: each vanishes the frame after its
    // hit, and the flight ends at the end of the frame in which the last
    // level is gone, long before its 180 frames.
    Stage(AnimStage{});
    const AnimRun hit = RunAnimOnStage(323, 0);
    EXPECT_EQ(CallsWithSound(hit, 68).size(), 3u);
    EXPECT_EQ(hit.poses.back()[1], 2);
    EXPECT_LT(hit.framesRunning, 1 + 16 + 180);
}

TEST_F(SkillAnimTest, BeamsFlyAtTheTargetFromEitherSideAndPassThroughIt) {
    for (int32_t side : {0, 1}) {
        GetBattler(1 - side).spriteMode = PoseNormal;
        RunCalls(326, side, 1);
        const Vec2 a = DollCentre(GetBattler(side)), t = DollCentre(GetBattler(1 - side));
        const double d = side == 0 ? 1.0 : -1.0;
        const double sx = a.x + 128.0 * d;
        const double aim = std::atan2(t.y - a.y, t.x - sx);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(SkillAnimPos[k].x, float(sx)) << k;
            EXPECT_EQ(SkillAnimPos[k].y, float(a.y + 64.0 * (k - 1))) << k;
            EXPECT_NEAR(SkillAnimVel[k].x, 48.0 * std::cos(aim), 1e-3);
            EXPECT_NEAR(SkillAnimVel[k].y, 48.0 * std::sin(aim), 1e-3);
        }
        const AnimRun run = RunAnimOnStage(326, side);
        EXPECT_TRUE(run.ended);
        EXPECT_TRUE(run.faults.empty());
        // The charge counts the set-up call: flight frame n is call 16 + n.
        EXPECT_EQ(CallsWithSound(run, 107), (std::vector<int>{17, 26, 35}));
        EXPECT_EQ(run.poses.back()[size_t(1 - side)], 2);
    }
    // A hit beam flies on at its level.
    ResetSkillAnimWork();
    int calls = 0;
    while (SkillAnimParamB[0] == 0.0f && calls++ < 60) ASSERT_EQ(RunSkillAnim(326, 0), 1);
    ASSERT_EQ(SkillAnimParamB[0], 1.0f);
    const Vec2 at = SkillAnimPos[0];
    ASSERT_EQ(RunSkillAnim(326, 0), 1);
    EXPECT_EQ(SkillAnimAlpha[0], 255.0f);
    EXPECT_EQ(SkillAnimPos[0].x, float(double(at.x) + double(SkillAnimVel[0].x)));
}

TEST_F(SkillAnimTest, SpikesGrowRowByRowAroundTheActorAndFadeTogether) {
    for (int32_t side : {0, 1}) {
        RunCalls(328, side, 1);
        const Vec2 a = DollCentre(GetBattler(side));
        const double d = side == 0 ? 1.0 : -1.0;
        // Back row +-10 size classes at 490 - 6 s, front row +-15 at 490 + 6 s.
        const double xs[4] = {-40.0, 40.0, -60.0, 60.0}, ys[4] = {466.0, 466.0, 514.0, 514.0};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(SkillAnimPos[k].x, float(a.x + d * xs[k])) << k;
            EXPECT_EQ(SkillAnimPos[k].y, float(ys[k])) << k;
            EXPECT_EQ(SkillAnimAlpha[k], 192.0f);
        }
        EXPECT_EQ(GetBattler(side).spriteMode, PoseActing);
        const AnimRun run = RunAnimOnStage(328, side);
        const std::vector<int> ring = CallsWithSound(run, 74);
        ASSERT_EQ(ring.size(), 1u);
        // Spike frame n is call ring + 1 + n. Widths after frame n.
        ResetSkillAnimWork();
        std::vector<std::array<float, 4>> width;
        std::vector<float> level;
        for (int c = 1; c <= ring[0] + 90; ++c) {
            ASSERT_EQ(RunSkillAnim(328, side), 1);
            if (c > ring[0]) {
                width.push_back({SkillAnimScale[0], SkillAnimScale[1], SkillAnimScale[2], SkillAnimScale[3]});
                level.push_back(SkillAnimAlpha[3]);
            }
        }
        EXPECT_EQ(width[6][0], 3.5f);
        EXPECT_EQ(width[7][0], 4.0f);
        EXPECT_EQ(width[9][1], 0.0f);
        EXPECT_EQ(width[17][1], 4.0f);
        EXPECT_EQ(width[36][3], 3.5f);
        EXPECT_EQ(width[37][3], 4.0f);
        EXPECT_EQ(level[59], 192.0f);
        EXPECT_NEAR(level[60], 185.6f, 1e-4);
        EXPECT_EQ(level[89], 0.0f);
        EXPECT_EQ(GetBattler(side).spriteMode, PoseNormal);
    }
}

TEST_F(SkillAnimTest, DroppedBallLandsOnItsThirtyFifthFrameAndDentsTheGround) {
    RunCalls(329, 0, 1);
    EXPECT_EQ(GetBattler(0).tintColour, int32_t(MakeColor(255, 0, 0)));
    const AnimRun run = RunAnimOnStage(329, 0);
    // Drop frame n is call 16 + n.
    EXPECT_EQ(CallsWithSound(run, 108), (std::vector<int>{17}));
    EXPECT_EQ(CallsWithSound(run, 109), (std::vector<int>{16 + 35}));
    EXPECT_EQ(run.poses[size_t(16 + 35 - 2)][1], 0);
    EXPECT_EQ(run.poses[size_t(16 + 35 - 1)][1], 2);
    RunCalls(329, 0, 16 + 35 + 2);
    EXPECT_EQ(SkillAnimParamE[100], 0.0f);  // landing frame 3
    ASSERT_EQ(RunSkillAnim(329, 0), 1);
    EXPECT_EQ(SkillAnimParamE[100], 1.0f);  // landing frame 4
    EXPECT_EQ(SkillAnimPos[100].y, 490.0f);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(SkillAnimAlpha[k], 0.0f);
    EXPECT_EQ(GetBattler(0).tintLevel, 0.0f);
}
