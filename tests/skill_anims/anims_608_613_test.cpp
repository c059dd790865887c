// Skill animations of ids 608-613: whole runs with the call counts their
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

TEST_F(SkillAnimTest, SkillsOf608To613RunTheirWholeCounts) {
    struct Case {
        uint16_t id;
        float actorSize;
        int framesRunning;
    };
    const Case cases[] = {
        // charge 16 with the set-up, burning 119, brightening 16 (from the
        // 120th burning call)
        {608, 4.0f, 16 + 119 + 16},
        {609, 4.0f, 1 + 17 + 121 + 16},
        // charge 16 with the set-up, waves 79, wind-down 11 (from the 80th)
        {610, 4.0f, 16 + 79 + 11},
        {611, 4.0f, 1 + 16 + 90 + 11},
        {612, 4.0f, 1 + 60 + 31 + 31},
        {613, 4.0f, 1 + 16 + 120 + 11},
        // An actor of size class 0 grows no aura: the wind-downs end on their
        // first call; 608 waits for its darkening alone.
        {608, 0.0f, 16 + 119 + 16},
        {610, 0.0f, 16 + 79 + 1},
        {611, 0.0f, 1 + 16 + 90 + 1},
        {613, 0.0f, 1 + 16 + 120 + 1},
    };
    for (const Case& c : cases) RunWholeFromBothSides(c.id, c.framesRunning, c.actorSize, 4.0f, c.id);
}

TEST_F(SkillAnimTest, TheFlamesOf608FadeInInTurnAndBurstIntoSparksThatOutlastThem) {
    const AnimRun run = RunAnimOnStage(608, 0);
    // Burning call G is call 15 + G; flame c bursts on G = 65 + 4c.
    EXPECT_EQ(SoundFrames(run, 99), std::vector<int>{16});
    EXPECT_EQ(SoundFrames(run, 100), (std::vector<int>{80, 84, 88, 92, 96}));
    EXPECT_EQ(run.poses[79][1], 0);
    EXPECT_EQ(run.poses[80][1], 2);

    ResetSkillAnimWork();
    // G = 20: flame 0 has counted 19 (15 steps of 16 in), flame 1 15.
    Steps(608, 0, 16 + 20);
    EXPECT_EQ(SkillAnimAlpha[0], 240.0f);
    EXPECT_EQ(SkillAnimAlpha[1], 176.0f);
    EXPECT_EQ(SkillAnimAlpha[4], 0.0f);
    EXPECT_EQ(SkillAnimAlpha[kScreenTintSlot], 64.0f);
    // The bursting flame loses 32 a frame; its eight sparks fly out 8 a
    // frame at 255 while it has a level, then lose 8 a frame.
    Steps(608, 0, 65 - 20 + 6);  // G = 71: the burst's 7th frame
    const Vec2 flame = SkillAnimPos[0];
    EXPECT_EQ(SkillAnimAlpha[0], 31.0f);
    for (int j = 0; j < 8; ++j) {
        const int s = 5 + j;
        EXPECT_EQ(SkillAnimAlpha[s], 255.0f) << j;
        EXPECT_NEAR(std::hypot(SkillAnimPos[s].x - flame.x, SkillAnimPos[s].y - flame.y), 56.0, 1e-3) << j;
    }
    Steps(608, 0, 1);
    EXPECT_EQ(SkillAnimAlpha[0], 0.0f);
    EXPECT_EQ(SkillAnimAlpha[5], 247.0f);
}

TEST_F(SkillAnimTest, TheFlamesOf608StandOnAPentagonAroundTheTarget) {
    ResetSkillAnimWork();
    Steps(608, 1, 1);
    const Vec2 t = DollCentre(GetBattler(0));
    // 128 from the target's centre, the first straight above, then every 72
    // degrees clockwise on the screen; the same for both sides.
    for (int c = 0; c < 5; ++c) {
        const double a = (72.0 * c - 90.0) * PI / 180.0;
        EXPECT_NEAR(SkillAnimPos[c].x, t.x + 128.0 * std::cos(a), 1e-3) << c;
        EXPECT_NEAR(SkillAnimPos[c].y, t.y + 128.0 * std::sin(a), 1e-3) << c;
    }
}

TEST_F(SkillAnimTest, TheFlamesOf609And610StrikeOnceEachWithOneSoundPerCall) {
    for (uint16_t id : {609, 610}) {
        for (int32_t side : {0, 1}) {
            Stage(AnimStage{{4.0f, 4.0f}, {}, uint32_t(id + 7 * side)});
            ResetSkillAnimWork();
            std::vector<int> firstStrikes;  // calls in which some flame first struck
            int struck = 0, k = 0;
            while (RunSkillAnim(id, side)) {
                int now = 0;
                for (int i = 0; i < 16; ++i) now += SkillAnimParamC[i] == 1.0f;
                if (now > struck) firstStrikes.push_back(k);
                struck = now;
                ++k;
            }
            ResetSkillAnimWork();
            Stage(AnimStage{{4.0f, 4.0f}, {}, uint32_t(id + 7 * side)});
            const AnimRun run = RunAnimOnStage(id, side);
            EXPECT_FALSE(firstStrikes.empty()) << id;
            EXPECT_EQ(SoundFrames(run, 68), firstStrikes) << id << " side " << side;
            for (const auto& sounds : run.sounds) {
                int hits = 0;
                for (int s : sounds) hits += s == 68;
                EXPECT_LE(hits, 1) << id;
            }
        }
    }
}

TEST_F(SkillAnimTest, FlamesOf610NotYetStartedAreStruckWhereTheyWait) {
    // The target moved onto the flames' starting point, 128 in front of the
    // actor: on the first wave call every flame strikes at once (one sound);
    // the first vanishes, the others show at full level when they start.
    const float reach = 960.0f - 2.0f * 156.0f - 128.0f;
    Stage(AnimStage{{4.0f, 4.0f}, {Vec2{}, Vec2{reach, 0.0f}}, 610});
    const AnimRun run = RunAnimOnStage(610, 0);
    EXPECT_EQ(SoundFrames(run, 68), std::vector<int>{16});
    EXPECT_EQ(run.poses[16][1], 2);

    ResetSkillAnimWork();
    Steps(610, 0, 16 + 1);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(SkillAnimParamC[i], 1.0f) << i;
    EXPECT_EQ(SkillAnimAlpha[0], 0.0f);
    Steps(610, 0, 5);  // G = 6: flame 1 starts
    EXPECT_EQ(SkillAnimAlpha[1], 255.0f);
}

TEST_F(SkillAnimTest, TheBeamsOf611StrikeTogetherAndTheClawMarkRunsItsCells) {
    // Set off 128 in front of the actor, 520 short of the target's centre,
    // 48 a frame: the middle beam comes within 128 on its 9th move (88
    // short), the outer ones 64 above and below within 110.9 on the same.
    // Set-up 1, charge 16: wave call G is call 16 + G.
    for (int32_t side : {0, 1}) {
        Stage(AnimStage{{4.0f, 4.0f}, {}, 611});
        const AnimRun run = RunAnimOnStage(611, side);
        EXPECT_EQ(SoundFrames(run, 107), std::vector<int>{17}) << side;
        EXPECT_EQ(SoundFrames(run, 141), std::vector<int>{25}) << side;
        EXPECT_EQ(run.poses[24][1 - side], 0);
        EXPECT_EQ(run.poses[25][1 - side], 2);
    }
    ResetSkillAnimWork();
    std::vector<float> cells;
    for (int k = 0; k < 40; ++k) {
        RunSkillAnim(611, 0);
        cells.push_back(SkillAnimAlpha[100] > 0.0f ? SkillAnimParamD[100] : -1.0f);
    }
    for (int k = 0; k < 25; ++k) EXPECT_EQ(cells[k], -1.0f) << k;
    for (int k = 25; k < 28; ++k) EXPECT_EQ(cells[k], 0.0f) << k;
    for (int k = 28; k < 32; ++k) EXPECT_EQ(cells[k], 1.0f) << k;
    for (int k = 32; k < 40; ++k) EXPECT_EQ(cells[k], 2.0f) << k;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SkillAnimParamC[i], 1.0f) << i;
    // Turned from the beams' course by a quarter and an eighth (the other
    // eighth for side 1).
    EXPECT_NEAR(SkillAnimAngle[100], -PI / 2.0 - PI / 4.0, 1e-6);
}

TEST_F(SkillAnimTest, TheFlamesOf612TurnBack240FromTheTargetAndArriveOnTheActor) {
    for (int32_t side : {0, 1}) {
        const double sign = side == 0 ? 1.0 : -1.0;
        ResetSkillAnimWork();
        Steps(612, side, 1 + 60);
        const Vec2 t = DollCentre(GetBattler(1 - side)), a = DollCentre(GetBattler(side));
        // The four diagonals: for side 0 up-right first, then on clockwise on
        // the screen; mirrored for side 1.
        for (int i = 0; i < 4; ++i) {
            const double w = -PI / 4.0 + double(i) * PI / 2.0;
            EXPECT_NEAR(SkillAnimPos[i].x, t.x + sign * 240.0 * std::cos(w), 1e-3) << side << " " << i;
            EXPECT_NEAR(SkillAnimPos[i].y, t.y + 240.0 * std::sin(w), 1e-3) << side << " " << i;
            EXPECT_EQ(SkillAnimAlpha[i], 255.0f);
        }
        Steps(612, side, 30);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(SkillAnimPos[i].x, a.x, 0.05) << side << " " << i;
            EXPECT_NEAR(SkillAnimPos[i].y, a.y, 0.05) << side << " " << i;
        }
    }
    const AnimRun run = RunAnimOnStage(612, 0);
    EXPECT_EQ(SoundFrames(run, 99), std::vector<int>{1});
    EXPECT_EQ(SoundFrames(run, 71), std::vector<int>{60});
}

TEST_F(SkillAnimTest, TheFlamesOf613CircleTheActorFromItsLowestPoint) {
    struct Case {
        int32_t side;
        double quarterX;  // x offset from the actor's centre a quarter turn on
    };
    // Target size class 2: the circle's radius is 64.
    for (const Case& c : {Case{0, 64.0}, Case{1, -64.0}}) {
        AnimStage stage{{4.0f, 4.0f}, {}, 613};
        stage.size[1 - c.side] = 2.0f;
        Stage(stage);
        ResetSkillAnimWork();
        Steps(613, c.side, 1 + 16 + 1);  // G = 1: flame 0's start frame
        const Vec2 a = DollCentre(GetBattler(c.side)), t = DollCentre(GetBattler(1 - c.side));
        // Set off 128 in front of the actor (toward the target), it shows 128
        // back from there on the line away from the target, and 8 higher.
        const double px = a.x + (c.side == 0 ? 128.0 : -128.0), away = std::atan2(t.y - a.y, t.x - px);
        EXPECT_NEAR(SkillAnimPos[0].x, px - 128.0 * std::cos(away), 1e-3);
        EXPECT_NEAR(SkillAnimPos[0].y, a.y - 128.0 * std::sin(away) - 8.0, 1e-3);
        EXPECT_EQ(SkillAnimAlpha[0], 255.0f);
        Steps(613, c.side, 1);
        EXPECT_NEAR(SkillAnimPos[0].x, a.x, 1e-3);
        EXPECT_NEAR(SkillAnimPos[0].y, a.y + 64.0, 1e-3);
        Steps(613, c.side, 10);  // a quarter turn of pi / 20 steps
        EXPECT_NEAR(SkillAnimPos[0].x, a.x + c.quarterX, 1e-3) << c.side;
        EXPECT_NEAR(SkillAnimPos[0].y, a.y, 1e-3) << c.side;
    }
}

TEST_F(SkillAnimTest, FlamesOf613TouchingTheTargetMarkItSilently) {
    // The target 64 to the actor's right: the circle passes through it.
    const float near = 960.0f - 2.0f * 156.0f - 64.0f;
    Stage(AnimStage{{4.0f, 4.0f}, {Vec2{}, Vec2{near, 0.0f}}, 613});
    const AnimRun run = RunAnimOnStage(613, 0);
    EXPECT_TRUE(SoundFrames(run, 68).empty());
    for (const auto& p : run.poses) EXPECT_NE(p[1], 2);
    ResetSkillAnimWork();
    Steps(613, 0, 1 + 16 + 60);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(SkillAnimParamC[i], 1.0f) << i;
}
