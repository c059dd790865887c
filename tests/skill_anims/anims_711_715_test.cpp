// Skill animations of ids 711-715: whole runs with the call counts their
// phases give on the standard stage (size class 4 on both sides, both dolls'
// centres at one height, 648 apart), and the behaviours those counts rest on.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "framework/constants.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"

namespace {

void Steps(uint16_t id, int32_t side, int calls) {
    for (int k = 0; k < calls; ++k) ASSERT_EQ(RunSkillAnim(id, side), 1) << "call " << k;
}

}  // namespace

TEST_F(SkillAnimTest, SkillsOf712To715RunTheirWholeCounts) {
    struct Case {
        uint16_t id;
        float actorSize;
        Vec2 targetOffset{};
        int framesRunning;
    };
    const Vec2 near{}, away{-2000.0f, 0.0f};
    const Case cases[] = {
        // set-up, rays 60, balls 180, the leaving call, darkening clears in 16
        {712, 4.0f, near, 1 + 60 + 180 + 1 + 16},
        // set-up, aura and mirror 45, beams 89, mirror fading 30 (the last
        // shrinks the aura first), 10 more shrinking calls
        {713, 4.0f, near, 1 + 45 + 89 + 30 + 10},
        {713, 0.0f, near, 1 + 45 + 89 + 30},
        // set-up, tint 32, no light strikes: the stream to frame 180, the
        // leaving call, the tint clearing in 16
        {715, 4.0f, away, 1 + 32 + 180 + 1 + 16},
        {715, 0.0f, away, 1 + 32 + 180 + 1 + 16},
    };
    for (const Case& c : cases)
        for (int32_t side : {0, 1}) {
            AnimStage stage{{4.0f, 4.0f}, {}, uint32_t(c.id)};
            stage.size[side] = c.actorSize;
            stage.offset[1 - side] = c.targetOffset;
            Stage(stage);
            RunWholeCount(c.id, side, c.framesRunning);
        }
}

TEST_F(SkillAnimTest, TheBallsOf711RunTheStarsCourseWithoutSpinAndSoundEveryLaunch) {
    for (int32_t side : {0, 1}) {
        Stage(AnimStage{{4.0f, 4.0f}, {}, 711});
        const AnimRun stars = RunAnimOnStage(701, side);
        const AnimRun balls = RunAnimOnStage(711, side);
        EXPECT_TRUE(balls.faults.empty());
        EXPECT_EQ(balls.framesRunning, stars.framesRunning);
        EXPECT_EQ(SoundFrames(balls, 68), SoundFrames(stars, 68));
        EXPECT_TRUE(SoundFrames(balls, 89).empty());
        // Launched on volley frames 0, 6, 12 and 18 (call 17 + F).
        EXPECT_EQ(SoundFrames(balls, 71), (std::vector<int>{17, 23, 29, 35})) << side;
        EXPECT_EQ(balls.poses.back()[1 - side], 2);
    }
    ResetSkillAnimWork();
    Steps(711, 0, 1 + 16 + 20);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(SkillAnimAngle[i], 0.0f) << i;

    // The target pulled 400 closer: ball 0 strikes as it leaves in call 17,
    // the waiting balls strike where they wait, and each strike brings the
    // next one's launch frame to 1: they leave in call 18, one sound a call.
    Stage(AnimStage{{4.0f, 4.0f}, {Vec2{}, Vec2{400.0f, 0.0f}}, 711});
    const AnimRun run = RunAnimOnStage(711, 0);
    EXPECT_EQ(SoundFrames(run, 71), (std::vector<int>{17, 18}));
    ResetSkillAnimWork();
    Steps(711, 0, 1 + 16 + 2);
    EXPECT_EQ(SkillAnimAlpha[0], 223.0f);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(SkillAnimAlpha[i], 239.0f) << i;
}

TEST_F(SkillAnimTest, TheRaysOf712ConvergeAndItsBallsSwellAndStrikeInTurn) {
    const AnimRun run = RunAnimOnStage(712, 0);
    EXPECT_EQ(SoundFrames(run, 41), std::vector<int>{1});
    // Ball g starts on ball frame 5g (call 61 + 5g) and strikes on 5g + 64.
    std::vector<int> starts, strikes;
    for (int g = 0; g < 16; ++g) {
        starts.push_back(61 + 5 * g);
        strikes.push_back(61 + 5 * g + 64);
    }
    EXPECT_EQ(SoundFrames(run, 110), starts);
    EXPECT_EQ(SoundFrames(run, 68), strikes);
    EXPECT_EQ(run.poses[59][0], 0);  // the actor takes its pose when the balls begin
    EXPECT_EQ(run.poses[60][0], 1);
    EXPECT_EQ(run.poses[124][1], 0);
    EXPECT_EQ(run.poses[125][1], 2);
    EXPECT_EQ(run.poses.back()[0], 0);

    const Vec2 t = DollCentre(GetBattler(1));
    ResetSkillAnimWork();
    Steps(712, 0, 1);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(std::hypot(SkillAnimPos[i].x - t.x, SkillAnimPos[i].y - t.y), 244.0, 1e-3) << i;
        EXPECT_EQ(SkillAnimParamD[i], float(2 * i + 1));
        const int b = 100 + i;
        EXPECT_LE(std::abs(SkillAnimPos[b].x - t.x), 64.0f) << i;
        EXPECT_LE(std::abs(SkillAnimPos[b].y - t.y), 64.0f) << i;
    }
    // Ray 0 shoots in on frames 1-10 (reaching scale 2.0, the centre) and is
    // drawn in, anchored at the centre, on 11-20.
    Steps(712, 0, 11);
    EXPECT_EQ(SkillAnimScale[0], 2.0f);
    EXPECT_EQ(SkillAnimParamC[0], 1.0f);
    Steps(712, 0, 1);
    EXPECT_EQ(SkillAnimParamC[0], 2.0f);
    EXPECT_EQ(SkillAnimPos[0].x, t.x);
    EXPECT_EQ(SkillAnimPos[0].y, t.y);
    Steps(712, 0, 4);  // frame 15: the darkening is full
    EXPECT_EQ(SkillAnimAlpha[kScreenTintSlot], 64.0f);
    // Ball frames: ball 0 full on its 8th, ball 1 (waiting at scale 0) too.
    Steps(712, 0, 44 + 7);
    EXPECT_EQ(SkillAnimAlpha[100], 223.125f);
    Steps(712, 0, 1);
    EXPECT_EQ(SkillAnimAlpha[100], 255.0f);
    EXPECT_EQ(SkillAnimAlpha[101], 255.0f);
    EXPECT_EQ(SkillAnimScale[100], 1.0f);
    EXPECT_EQ(SkillAnimScale[101], 0.375f);
}

TEST_F(SkillAnimTest, TheBeamsOf713FanFromTheMirrorSweepAndNarrow) {
    for (int32_t side : {0, 1}) {
        const double sign = side == 0 ? 1.0 : -1.0;
        const Vec2 a = DollCentre(GetBattler(side));
        ResetSkillAnimWork();
        Steps(713, side, 1);
        // The fan: 3 x 11.25 degrees about the line to the target, 960 long.
        const Vec2 p = SkillAnimPos[1000];
        EXPECT_NEAR(p.x, a.x + 128.0 * sign, 1e-3);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(SkillAnimPos[i].x, p.x);
            const double d = std::atan2(SkillAnimPos[4 + i].y - p.y, SkillAnimPos[4 + i].x - p.x);
            const double aim = side == 0 ? 0.0 : PI;
            double off = d - aim - (-3.0 + 2.0 * i) * PI / 32.0;
            off = std::remainder(off, 2.0 * PI);
            EXPECT_NEAR(off, 0.0, 1e-5) << side << " " << i;
            EXPECT_NEAR(std::hypot(SkillAnimPos[4 + i].x - p.x, SkillAnimPos[4 + i].y - p.y), 960.0, 1e-2);
        }
        // The aura grows 16 frames; the mirror fades in by 8.5 on frames 15-44.
        Steps(713, side, 15);
        EXPECT_EQ(SkillAnimAlpha[1000], 0.0f);
        Steps(713, side, 1);
        EXPECT_EQ(SkillAnimAlpha[1000], 8.5f);
        EXPECT_EQ(SkillAnimScale[1000], 128.0f);
        Steps(713, side, 29);
        EXPECT_EQ(SkillAnimAlpha[1000], 255.0f);
        EXPECT_EQ(SkillAnimParamC[1000], 45.0f);
        // Beam frames m = 1..: widen by 4 to 20, far ends at
        // 256 sin((90i + 3m) degrees) from the start's height.
        Steps(713, side, 5);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(SkillAnimScale[i], 20.0f);
            EXPECT_NEAR(SkillAnimPos[4 + i].y - p.y, 256.0 * std::sin((90.0 * i + 15.0) * PI / 180.0), 1e-3);
        }
        Steps(713, side, 80);  // m = 85: narrowed on 80-85
        EXPECT_EQ(SkillAnimScale[0], 8.0f);
    }
    Stage(AnimStage{});  // both poses back to normal
    const AnimRun run = RunAnimOnStage(713, 0);
    EXPECT_EQ(SoundFrames(run, 108), std::vector<int>{16});
    EXPECT_EQ(SoundFrames(run, 82), std::vector<int>{46});
    EXPECT_EQ(run.poses[54][1], 0);
    EXPECT_EQ(run.poses[55][1], 2);
    EXPECT_EQ(run.poses.back()[0], 0);
}

TEST_F(SkillAnimTest, TheRingOf714SinksToTheGroundRaisesItsPillarsAndClearsTheTint) {
    for (int32_t side : {0, 1}) {
        for (uint32_t seed : {1u, 714u, 99u}) {
            Stage(AnimStage{{4.0f, 4.0f}, {}, seed});
            GetBattler(1 - side).tintLevel = 200.0f;
            const AnimRun run = RunAnimOnStage(714, side);
            EXPECT_TRUE(run.ended);
            EXPECT_TRUE(run.faults.empty()) << (run.faults.empty() ? "" : run.faults[0]);
            // 16 opening calls, at most 279 ring frames and the leaving call
            // (the closing's first), 10 more closing.
            EXPECT_LE(run.framesRunning, 16 + 280 + 10);
            EXPECT_EQ(SoundFrames(run, 94), std::vector<int>{16});
            for (const auto& sounds : run.sounds) {
                int pillars = 0;
                for (int s : sounds) pillars += s == 95;
                EXPECT_LE(pillars, 1);
            }
            EXPECT_FALSE(SoundFrames(run, 95).empty());
            EXPECT_EQ(run.poses.back()[side], 0);
            EXPECT_EQ(run.poses.back()[1 - side], 2);
            EXPECT_EQ(GetBattler(1 - side).tintLevel, 0.0f);
        }
    }
    // The ring lies flat 192 above the target's centre: each orb's height
    // from the ring's centre is a quarter of its sideways distance's share.
    Stage(AnimStage{{4.0f, 4.0f}, {}, 714});
    const Vec2 t = DollCentre(GetBattler(1));
    ResetSkillAnimWork();
    Steps(714, 0, 16 + 1);
    EXPECT_EQ(SkillAnimGoal[100].y, t.y - 192.0f);
    const Vec2 c = SkillAnimPos[100];
    for (int i = 0; i < 8; ++i) {
        const double r = SkillAnimVel[i].x;
        EXPECT_GE(r, 128.0);
        EXPECT_LE(r, 240.0);
        const double dx = (SkillAnimPos[i].x - c.x) / r, dy = 4.0 * (SkillAnimPos[i].y - c.y) / r;
        EXPECT_NEAR(dx * dx + dy * dy, 1.0, 1e-4) << i;
        EXPECT_GE(SkillAnimParamB[i], 1.0f);
        EXPECT_LE(SkillAnimParamB[i], 15.0f);
    }
    // Every orb lands once the ring reaches the ground line, and stands on it.
    for (int k = 0; k < 100 && SkillAnimPos[100].y < 490.0f; ++k) Steps(714, 0, 1);
    Steps(714, 0, 1);
    EXPECT_EQ(SkillAnimPos[100].y, 490.0f);
    for (int i = 0; i < 8; ++i) EXPECT_GE(SkillAnimParamC[i], 2.0f) << i;
}

TEST_F(SkillAnimTest, TheLightsOf715StreamInASlightFanUnderAPinkTint) {
    for (int32_t side : {0, 1}) {
        const double sign = side == 0 ? 1.0 : -1.0;
        const Vec2 a = DollCentre(GetBattler(side)), t = DollCentre(GetBattler(1 - side));
        ResetSkillAnimWork();
        Steps(715, side, 1);
        for (int i = 0; i < 32; ++i) {
            EXPECT_NEAR(SkillAnimPos[i].x, a.x + 128.0 * sign, 1e-3);
            // 46 a frame, within 2.5 degrees x size class 4 of the line.
            EXPECT_NEAR(std::hypot(SkillAnimVel[i].x, SkillAnimVel[i].y), 46.0, 1e-3);
            const double off = std::remainder(std::atan2(SkillAnimVel[i].y, SkillAnimVel[i].x) - (side ? PI : 0.0),
                                              2.0 * PI);
            EXPECT_LE(std::abs(off), 10.0 * PI / 180.0 + 1e-6) << i;
            EXPECT_GE(SkillAnimScale[i], 1.0f);
            EXPECT_LE(SkillAnimScale[i], 11.0f);
            EXPECT_TRUE(SkillAnimParamD[i] == 2.0f || SkillAnimParamD[i] == 3.0f);
            EXPECT_NEAR(SkillAnimAngle[i], sign * PI / 2.0, 1e-6);
        }
        EXPECT_EQ(t.y, a.y);
        Steps(715, side, 31);
        EXPECT_EQ(SkillAnimAlpha[kScreenTintSlot], 62.0f);
        Steps(715, side, 1);
        EXPECT_EQ(SkillAnimAlpha[kScreenTintSlot], 64.0f);
    }
    // Every light strikes and stops: the stream ends early.
    Stage(AnimStage{{4.0f, 4.0f}, {}, 715});
    const AnimRun run = RunAnimOnStage(715, 0);
    std::vector<int> launches;
    for (int i = 0; i < 32; ++i) launches.push_back(33 + 5 * i);
    EXPECT_EQ(SoundFrames(run, 71), launches);
    EXPECT_EQ(SoundFrames(run, 68).size(), 32u);
    EXPECT_LE(run.framesRunning, 1 + 32 + 180 + 1 + 16);
    EXPECT_EQ(run.poses.back()[0], 0);
    EXPECT_EQ(run.poses.back()[1], 2);

    // The target on the throw point: the waiting lights strike where they
    // wait (one sound), then each shows from its launch frame and fades there.
    const float front = DollCentre(GetBattler(0)).x + 128.0f;
    AnimStage onTop;
    onTop.offset[1].x = DollCentre(GetBattler(1)).x - front;
    Stage(onTop);
    const AnimRun close = RunAnimOnStage(715, 0);
    EXPECT_EQ(SoundFrames(close, 68), std::vector<int>{33});
    // The last light leaves on stream frame 155 and has faded on 170.
    EXPECT_EQ(close.framesRunning, 1 + 32 + 171 + 1 + 16);
}
