// Skill animations of ids 614-619: whole runs with the call counts their
// phases give, and the behaviours those counts rest on, on the standard stage
// (size class 4 on both sides, both dolls' centres at one height, 648 apart).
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

TEST_F(SkillAnimTest, SkillsOf614To619RunTheirWholeCounts) {
    struct Case {
        uint16_t id;
        float actorSize, targetSize;
        int framesRunning;
    };
    const Case cases[] = {
        // set-up, darkening 17, turning 91, lightening 16
        {614, 4.0f, 4.0f, 1 + 17 + 91 + 16},
        // set-up, fading in 17, circling and fading 151, the disc shrinking 30
        {615, 4.0f, 4.0f, 1 + 17 + 151 + 30},
        // a target of size class 0 has a disc of size 0: it ends at once
        {615, 4.0f, 0.0f, 1 + 17 + 151 + 1},
        {616, 4.0f, 4.0f, 1 + 16 + 61 + 17},
        {616, 0.0f, 4.0f, 1 + 16 + 61 + 17},
        {617, 4.0f, 4.0f, 1 + 32 + 61 + 60},
        {618, 4.0f, 4.0f, 1 + 16 + 61 + 17},
        {618, 4.0f, 0.0f, 1 + 16 + 61 + 17},
        // The three orbs strike on their 17th moves (frames 16, 26 and 36 of
        // the volley) and the last has faded on frame 51: the volley ends on
        // its 53rd call; then the wind-down of 11 (1 without an aura).
        {619, 4.0f, 4.0f, 1 + 16 + 53 + 11},
        // An actor of size class 0 throws from its own centre, 648 short:
        // strikes on the 22nd moves, the last fades on frame 56.
        {619, 0.0f, 4.0f, 1 + 16 + 57 + 1},
    };
    for (const Case& c : cases) RunWholeFromBothSides(c.id, c.framesRunning, c.actorSize, c.targetSize, c.id);
}

TEST_F(SkillAnimTest, ThePictureOf614ComesUpWithTheDarkeningAndTurnsUnderAFlameThatDoesNot) {
    const AnimRun run = RunAnimOnStage(614, 0);
    // The darkening reaches exactly 64 on the 16th call of its phase, which is
    // not above it: the 17th (call 17) brings the picture and the strike.
    EXPECT_EQ(SoundFrames(run, 99), std::vector<int>{17});
    EXPECT_EQ(run.poses[16][1], 0);
    EXPECT_EQ(run.poses[17][1], 2);
    EXPECT_EQ(run.poses.back()[1], 2);  // never reset
    EXPECT_EQ(run.poses.back()[0], 0);

    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        Steps(614, side, 1 + 16);
        EXPECT_EQ(SkillAnimAlpha[kScreenTintSlot], 64.0f);
        EXPECT_EQ(SkillAnimAlpha[0], 0.0f);
        Steps(614, side, 1);
        EXPECT_EQ(SkillAnimAlpha[kScreenTintSlot], 64.0f);
        EXPECT_EQ(SkillAnimAlpha[0], 255.0f);
        // 3.6 degrees a frame, toward negative angles for side 0.
        Steps(614, side, 50);
        EXPECT_NEAR(SkillAnimAngle[0], -(side == 0 ? 1.0 : -1.0) * 50.0 * 3.6 * PI / 180.0, 1e-4) << side;
        // The flame's cell: 4 frames each of 0, 1, 2 (50 frames: cell 12 mod 3).
        EXPECT_EQ(SkillAnimParamC[0], 0.0f);
        EXPECT_EQ(SkillAnimParamB[0], 2.0f);
    }
    // The fade: 15 a call for the picture; 30 after the 15th, 0 on the 16th.
    ResetSkillAnimWork();
    Steps(614, 0, 1 + 17 + 91 + 15);
    EXPECT_EQ(SkillAnimAlpha[0], 30.0f);
    EXPECT_EQ(SkillAnimAlpha[kScreenTintSlot], 4.0f);
    Steps(614, 0, 1);
    EXPECT_EQ(SkillAnimAlpha[0], 0.0f);
    EXPECT_EQ(RunSkillAnim(614, 0), 0);
}

TEST_F(SkillAnimTest, TheFlamesOf615CircleTheActorOnOppositeSidesPassingBehindAndInFront) {
    for (int32_t side : {0, 1}) {
        const double sign = side == 0 ? 1.0 : -1.0;
        const Vec2 a = DollCentre(GetBattler(side));
        ResetSkillAnimWork();
        Steps(615, side, 1);
        // Flame 0 at angle 0 (in front of the actor's centre, level with it),
        // flame 1 half a turn away.
        EXPECT_NEAR(SkillAnimPos[0].x, a.x + 128.0, 1e-3);
        EXPECT_NEAR(SkillAnimPos[1].x, a.x - 128.0, 1e-3);
        EXPECT_NEAR(SkillAnimParamA[1], -sign * PI, 1e-6);
        Steps(615, side, 17);
        EXPECT_EQ(SkillAnimAlpha[0], 255.0f);
        // Placed, then turned: angle 0 exactly keeps flame 0's layer (in front).
        Steps(615, side, 1);
        EXPECT_EQ(SkillAnimParamB[0], 0.0f);
        // Flame 1 stands at -pi for side 0 (behind), at pi for side 1 (in front).
        EXPECT_EQ(SkillAnimParamB[1], side == 0 ? 1.0f : 0.0f);
        EXPECT_NEAR(SkillAnimParamA[0], -sign * PI / 20.0, 1e-6);
        for (int k = 0; k < 89; ++k) {
            // Opposite on the ellipse (64 x size wide, 16 x size high) about
            // the actor's centre; while off the axis one is behind, one in front.
            EXPECT_NEAR(SkillAnimPos[0].x + SkillAnimPos[1].x, 2.0 * a.x, 1e-3) << k;
            EXPECT_NEAR(SkillAnimPos[0].y + SkillAnimPos[1].y, 2.0 * a.y, 1e-3) << k;
            const double w = SkillAnimParamA[0];
            EXPECT_NEAR(std::pow((SkillAnimPos[0].x - a.x) / 128.0, 2) + std::pow((SkillAnimPos[0].y - a.y) / 32.0, 2),
                        1.0, 1e-4);
            if (std::abs(SkillAnimPos[0].y - a.y) > 1.0f) {
                EXPECT_NE(SkillAnimParamB[0], SkillAnimParamB[1]) << k;
                // Below the centre in front (0), above behind (1).
                EXPECT_EQ(SkillAnimParamB[0], SkillAnimPos[0].y > a.y ? 0.0f : 1.0f) << k;
            }
            EXPECT_LE(std::abs(w), PI + 1e-6);
            Steps(615, side, 1);
        }
    }
    Stage(AnimStage{});  // both poses back to normal
    const AnimRun run = RunAnimOnStage(615, 0);
    EXPECT_EQ(SoundFrames(run, 156), std::vector<int>{17});
    // Phase 2's frame 120 is call 1 + 17 + 120.
    EXPECT_EQ(SoundFrames(run, 68), std::vector<int>{138});
    EXPECT_EQ(run.poses[137][1], 0);
    EXPECT_EQ(run.poses[138][1], 2);
    // The actor is left in its acting pose.
    EXPECT_EQ(run.poses.back()[0], 1);
}

TEST_F(SkillAnimTest, TheDiscOf615GrowsToTheTargetsSizeIn30FramesAndShrinksAgain) {
    ResetSkillAnimWork();
    Steps(615, 0, 1 + 17 + 90);
    EXPECT_EQ(SkillAnimScale[100], 0.0f);
    EXPECT_EQ(SkillAnimPos[100].x, DollCentre(GetBattler(1)).x);
    EXPECT_EQ(SkillAnimPos[100].y, 490.0f);
    Steps(615, 0, 29);
    EXPECT_LT(SkillAnimScale[100], 4.0f);
    Steps(615, 0, 1);
    EXPECT_NEAR(SkillAnimScale[100], 4.0, 1e-5);
    // The flames fade out in 16 frames and stop where they were.
    EXPECT_EQ(SkillAnimAlpha[0], 0.0f);
    EXPECT_EQ(SkillAnimAlpha[100], 255.0f);
    Steps(615, 0, 30 + 1 + 29);
    EXPECT_GT(SkillAnimAlpha[100], 0.0f);
    Steps(615, 0, 1);
    EXPECT_EQ(SkillAnimAlpha[100], 0.0f);
    EXPECT_EQ(RunSkillAnim(615, 0), 0);
}

TEST_F(SkillAnimTest, TheNotesOf616TurnIntoFlamesOnTheMiddleLineThatFlyIntoTheTarget) {
    for (int32_t side : {0, 1}) {
        const Vec2 a = DollCentre(GetBattler(side)), t = DollCentre(GetBattler(1 - side));
        const double sign = side == 0 ? 1.0 : -1.0;
        ResetSkillAnimWork();
        Steps(616, side, 1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(SkillAnimPos[i].x, a.x + 128.0 * sign, 1e-3);
            EXPECT_EQ(SkillAnimPos[i].y, a.y);
        }
        Steps(616, side, 16 + 20);  // volley frames 0-19
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(SkillAnimPos[i].x, 480.0, 1e-2) << i;
            EXPECT_NEAR(SkillAnimPos[i].y, t.y + 128.0 * (i - 1), 1e-2) << i;
            EXPECT_EQ(SkillAnimAlpha[i], 255.0f);
            EXPECT_EQ(SkillAnimAlpha[10 + i], 0.0f);
        }
        // Frames 20-39: each note and its flame cross-fade, always adding up to 255.
        for (int f = 20; f < 40; ++f) {
            Steps(616, side, 1);
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(SkillAnimAlpha[i] + SkillAnimAlpha[10 + i], 255.0f) << f;
                EXPECT_EQ(SkillAnimPos[10 + i].x, SkillAnimPos[i].x) << f;
            }
        }
        EXPECT_EQ(SkillAnimAlpha[10], 255.0f);
        EXPECT_EQ(SkillAnimAlpha[0], 0.0f);
        Steps(616, side, 20);  // frames 40-59
        for (int i = 10; i < 13; ++i) {
            EXPECT_NEAR(SkillAnimPos[i].x, t.x, 1e-2) << i;
            EXPECT_NEAR(SkillAnimPos[i].y, t.y, 1e-2) << i;
        }
    }
    Stage(AnimStage{});
    const AnimRun run = RunAnimOnStage(616, 0);
    EXPECT_EQ(SoundFrames(run, 71), std::vector<int>{17});
    EXPECT_EQ(SoundFrames(run, 75), std::vector<int>{37});
    for (const auto& poses : run.poses) EXPECT_EQ(poses[1], 0);  // the target is never struck
    EXPECT_EQ(run.poses.back()[0], 0);
}

TEST_F(SkillAnimTest, ThePictureOf617FadesInStaysASecondAndFadesOut) {
    const AnimRun run = RunAnimOnStage(617, 1);
    EXPECT_EQ(SoundFrames(run, 157), std::vector<int>{1});
    EXPECT_EQ(run.poses[1][1], 1);
    EXPECT_EQ(run.poses[31][0], 0);
    EXPECT_EQ(run.poses[32][0], 2);
    EXPECT_EQ(run.poses.back()[1], 0);
    ResetSkillAnimWork();
    Steps(617, 0, 1 + 31);
    EXPECT_EQ(SkillAnimAlpha[kScreenTintSlot], 247.03125f);
    Steps(617, 0, 1 + 61);
    EXPECT_EQ(SkillAnimAlpha[kScreenTintSlot], 255.0f);
    Steps(617, 0, 59);
    EXPECT_EQ(SkillAnimAlpha[kScreenTintSlot], 4.25f);
    Steps(617, 0, 1);
    EXPECT_EQ(SkillAnimAlpha[kScreenTintSlot], 0.0f);
    EXPECT_EQ(RunSkillAnim(617, 0), 0);
}

TEST_F(SkillAnimTest, TheFlameOf618DriftsFromTheFarSideIntoTheTargetsCentre) {
    for (int32_t side : {0, 1}) {
        const Vec2 t = DollCentre(GetBattler(1 - side));
        const double sign = side == 0 ? 1.0 : -1.0;
        ResetSkillAnimWork();
        Steps(618, side, 1);
        EXPECT_NEAR(SkillAnimPos[0].x, t.x + 128.0 * sign, 1e-3);
        EXPECT_EQ(SkillAnimPos[0].y, t.y);
        Steps(618, side, 15);
        EXPECT_EQ(SkillAnimAlpha[0], 239.0625f);
        Steps(618, side, 1);
        EXPECT_EQ(SkillAnimAlpha[0], 255.0f);
        EXPECT_NEAR(SkillAnimPos[0].x, t.x + 128.0 * sign, 1e-3);  // still where it showed
        Steps(618, side, 60);
        // 60 moves of 128 / 60 in f32: within a hundredth of a pixel.
        EXPECT_NEAR(SkillAnimPos[0].x, t.x, 1e-2) << side;
        EXPECT_NEAR(SkillAnimPos[0].y, t.y, 1e-2) << side;
    }
    Stage(AnimStage{});
    const AnimRun run = RunAnimOnStage(618, 0);
    EXPECT_EQ(SoundFrames(run, 71), std::vector<int>{1});
    for (const auto& poses : run.poses) EXPECT_NE(poses[1], 2);
}

TEST_F(SkillAnimTest, TheOrbsOf619LeaveInTurnAndStopWhereTheyStrike) {
    // Set off 128 in front of the actor at the target's height, 520 short of
    // its centre, 24 a frame from the first move: each comes within 128 on its
    // 17th move (112 short). Volley frame F is call 17 + F.
    for (int32_t side : {0, 1}) {
        Stage(AnimStage{{4.0f, 4.0f}, {}, 619});
        const AnimRun run = RunAnimOnStage(619, side);
        EXPECT_EQ(SoundFrames(run, 89), (std::vector<int>{17, 27, 37})) << side;
        EXPECT_EQ(SoundFrames(run, 68), (std::vector<int>{33, 43, 53})) << side;
        EXPECT_EQ(run.poses[32][1 - side], 0);
        EXPECT_EQ(run.poses[33][1 - side], 2);
        EXPECT_EQ(run.poses.back()[1 - side], 2);
        EXPECT_EQ(run.poses.back()[side], 0);
    }
    const Vec2 a = DollCentre(GetBattler(0)), t = DollCentre(GetBattler(1));
    ResetSkillAnimWork();
    Steps(619, 0, 1 + 16 + 1);
    EXPECT_EQ(SkillAnimPos[0].x, float(a.x + 128.0 + 24.0));  // shown one move out
    EXPECT_EQ(SkillAnimPos[0].y, t.y);
    EXPECT_EQ(SkillAnimAlpha[1], 0.0f);
    EXPECT_EQ(SkillAnimPos[1].x, float(a.x + 128.0));
    Steps(619, 0, 16);  // frame 16: orb 0's 17th move strikes
    EXPECT_EQ(SkillAnimPos[0].x, float(a.x + 128.0 + 17 * 24.0));
    EXPECT_EQ(SkillAnimAlpha[0], 239.0f);
    Steps(619, 0, 5);
    EXPECT_EQ(SkillAnimPos[0].x, float(a.x + 128.0 + 17 * 24.0));
    EXPECT_EQ(SkillAnimAlpha[0], 159.0f);
}

TEST_F(SkillAnimTest, OrbsOf619StartingOnTheTargetNeverMoveAndFadeFromTheirStartFrames) {
    // The target drawn onto the orbs' starting point: every orb strikes on the
    // volley's first call (one sound): the first after its first move, the
    // others, not yet started, where they wait; they never move and fade from
    // their own start frames. The last has faded on frame 35, the volley ends
    // on its 37th call.
    const float front = DollCentre(GetBattler(0)).x + 128.0f;
    AnimStage onTop;
    onTop.offset[1].x = DollCentre(GetBattler(1)).x - front;
    Stage(onTop);
    ASSERT_EQ(DollCentre(GetBattler(1)).x, front);
    const AnimRun run = RunAnimOnStage(619, 0);
    EXPECT_EQ(SoundFrames(run, 68), std::vector<int>{17});
    EXPECT_EQ(SoundFrames(run, 89), (std::vector<int>{17, 27, 37}));
    EXPECT_EQ(run.framesRunning, 1 + 16 + 37 + 11);

    ResetSkillAnimWork();
    Steps(619, 0, 1 + 16 + 11);  // frame 10: orb 1 starts
    EXPECT_EQ(SkillAnimAlpha[1], 239.0f);
    EXPECT_EQ(SkillAnimAlpha[2], 0.0f);
    EXPECT_EQ(SkillAnimPos[0].x, front + 24.0f);
    EXPECT_EQ(SkillAnimPos[1].x, front);
    EXPECT_EQ(SkillAnimPos[2].x, front);
}
