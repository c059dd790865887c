// The animations of skills 463-476: whole runs with their frame counts,
// sounds and poses, and what their descriptions pin down: the rainbow's
// corner and sweep, the cages' fixed height, the slots of the hanging
// lights, the flash bomb's hidden third cell and standing counter, the beam
// cannon's aura that starts from the reset radius, the light fan on both
// sides and the members that change their masters' scales, counts and turns.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "framework/constants.h"
#include "battle/battle_state.h"
#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"

TEST_F(SkillAnimTest, Skills463To476RunAsTheirPhasesAddUp) {
    struct Case {
        uint16_t id;
        int frames;
        std::vector<std::pair<int, int>> sounds;  // (call, id) of the ids listed in `ids`
        std::initializer_list<int> ids;
        int strike;  // the first call after which the target shows hit (-1: never, -2: not fixed)
        int acting;  // the first call after which the actor acts (-1: never)
    };
    const Case cases[] = {
        // set-up, 100 arc, 32 glow, 16 fading frames; the actor never acts
        {463, 1 + 100 + 32 + 16, {{0, 105}}, {105}, -1, -1},
        // set-up, 32 rising (the last sounds), 32 held, 32 fading
        {464, 1 + 32 + 32 + 32, {{32, 105}}, {105}, -1, 0},
        {465, 1 + 32 + 32 + 32, {{32, 105}}, {105}, -1, 0},
        // set-up, 60 star frames (a star every 10), 30 held, 30 fading
        {466, 1 + 60 + 30 + 30, {{1, 71}, {11, 71}, {21, 71}, {31, 71}}, {71}, -1, -1},
        // set-up, 16 charge, throw b = 0..85, 16 flash frames, 16 fading
        {468, 1 + 16 + 86 + 16 + 16, {{17, 92}, {103, 100}}, {92, 100}, -1, 1},
        // the hanging lights of skill 277
        {469, 1 + 61 + 120 + 61, {{1, 153}}, {153}, -1, 1},
        {476, 1 + 61 + 120 + 61, {{1, 153}}, {153}, -1, 1},
        // set-up, 33 charge, fire b = 0..148 and the call after, 17 fading
        {471, 1 + 33 + 150 + 17, {{34, 74}, {63, 73}}, {73, 74}, -2, 0},
        // 16 charge calls with the set-up, f = 1..89 and the call reaching
        // 90, the aura of 128 closing by 12 in 11 frames
        {473, 16 + 89 + 1 + 11, {{16, 82}}, {82}, 25, 0},
        // set-up, 16 darkening, 60 gathering, 16 fading
        {475, 1 + 16 + 60 + 16, {{17, 41}}, {41}, -1, 17},
    };
    for (const Case& c : cases) {
        for (int32_t side : {0, 1}) {
            GetBattler(0).spriteMode = GetBattler(1).spriteMode = PoseNormal;
            const AnimRun run = RunWholeCount(c.id, side, c.frames);
            EXPECT_EQ(SoundsOf(run, c.ids), c.sounds) << c.id << " side " << side;
            if (c.strike != -2) {
                EXPECT_EQ(FirstPose(run, 1 - side, 2), c.strike) << c.id << " side " << side;
            } else {
                EXPECT_GE(FirstPose(run, 1 - side, 2), 0) << c.id << " side " << side;
            }
            EXPECT_EQ(FirstPose(run, side, 1), c.acting) << c.id << " side " << side;
            EXPECT_EQ(run.poses.back()[size_t(side)], 0) << c.id;
            // 471 and 473 leave the target hit; the others never touch it.
            EXPECT_EQ(run.poses.back()[size_t(1 - side)], c.strike == -1 ? 0 : 2) << c.id;
        }
    }
}

TEST_F(SkillAnimTest, TheDarkOrbReachesTheTargetAndTheMembersOfOtherMastersEnd) {
    // 467: 30 darkening frames, 120 of descent, the fall of the tint below 0.
    const Vec2 t = DollCentre(GetBattler(1));
    ResetSkillAnimWork();
    for (int k = 0; k < 1 + 30 + 60; ++k) RunSkillAnim(467, 0);
    EXPECT_EQ(SkillAnimAlpha[kScreenTintSlot], 170.0f);
    EXPECT_NEAR(SkillAnimPos[0].x, t.x, 0.01);
    EXPECT_NEAR(SkillAnimPos[0].y, t.y, 0.01);
    for (uint16_t id : {467, 470, 472, 474}) {
        for (int32_t side : {0, 1}) {
            GetBattler(0).spriteMode = GetBattler(1).spriteMode = PoseNormal;
            const AnimRun run = RunAnimOnStage(id, side);
            ASSERT_TRUE(run.ended) << id;
            EXPECT_TRUE(run.faults.empty()) << id;
            EXPECT_EQ(run.poses.back()[size_t(side)], 0) << id;
        }
    }
}

TEST_F(SkillAnimTest, TheRainbowSweepsFromTheTopOfTheActorsCornerAndWarmsTheActor) {
    for (int32_t side : {0, 1}) {
        Battler& actor = GetBattler(side);
        actor.tintLevel = 50.0f;
        ResetSkillAnimWork();
        RunSkillAnim(463, side);
        const double cx = side == 0 ? 0.0 : 960.0;
        // Segment 0 stands straight above the corner, segment 30 a sixth of
        // a half-turn on toward the other side.
        EXPECT_NEAR(SkillAnimPos[0].x, cx, 1e-3);
        EXPECT_NEAR(SkillAnimPos[0].y, 490.0 - 420.0, 1e-3);
        const double a30 = -PI / 2.0 + (side == 0 ? 1 : -1) * PI / 6.0;
        EXPECT_NEAR(SkillAnimPos[30].x, cx + 420.0 * std::cos(a30), 1e-3);
        EXPECT_NEAR(SkillAnimPos[30].y, 490.0 + 420.0 * std::sin(a30), 1e-3);
        EXPECT_EQ(actor.tintColour, int32_t(MakeColor(255, 230, 136)));
        EXPECT_EQ(actor.tintLevel, 0.0f);
        // One segment a frame: after 10 arc frames segment 9 has 25.5, 10 none.
        for (int k = 0; k < 10; ++k) RunSkillAnim(463, side);
        EXPECT_EQ(SkillAnimAlpha[0], 255.0f);
        EXPECT_EQ(SkillAnimAlpha[9], 25.5f);
        EXPECT_EQ(SkillAnimAlpha[10], 0.0f);
        for (int k = 0; k < 90 + 32; ++k) RunSkillAnim(463, side);
        EXPECT_EQ(actor.tintLevel, 128.0f);
        while (RunSkillAnim(463, side)) {
        }
        EXPECT_EQ(actor.tintLevel, 0.0f);
        EXPECT_EQ(actor.tintColour, int32_t(MakeColor(255, 230, 136)));
    }
}

TEST_F(SkillAnimTest, TheCagesStandAtTheGroundLineWhateverTheActorsSize) {
    for (float size : {1.0f, 4.0f, 7.0f}) {
        AnimStage stage;
        stage.size[0] = size;
        Stage(stage);
        for (uint16_t id : {464, 465}) {
            ResetSkillAnimWork();
            RunSkillAnim(id, 0);
            EXPECT_EQ(SkillAnimPos[0].y, 490.0f) << id << " size " << size;
            EXPECT_EQ(SkillAnimPos[0].x, DollCentre(GetBattler(0)).x);
        }
    }
    // The moonlight darkens the screen to 64 while the cage rises.
    ResetSkillAnimWork();
    for (int k = 0; k < 33; ++k) RunSkillAnim(465, 0);
    EXPECT_EQ(SkillAnimAlpha[kScreenTintSlot], 64.0f);
    EXPECT_EQ(SkillAnimAlpha[0], 255.0f);
}

TEST_F(SkillAnimTest, TheHangingLightsAreKeptInSlots1001And1002WhereTheLayersDrawThemFrom) {
    constexpr int kBack = 1001, kFront = 1002;
    for (uint16_t id : {469, 476}) {
        // Set-up, the back light's 61 frames and 60 of the front light's.
        RunCalls(id, 0, 1 + 61 + 60);
        EXPECT_EQ(SkillAnimAlpha[kBack], 128.0f) << id;
        EXPECT_EQ(SkillAnimAlpha[kFront], 255.0f) << id;
        for (int slot : {kBack, kFront}) {
            EXPECT_EQ(SkillAnimPos[slot].x, 480.0f) << id;
            EXPECT_EQ(SkillAnimScale[slot], 4.0f) << id;
        }
        EXPECT_EQ(SkillAnimAlpha[0], 0.0f) << id;
        EXPECT_EQ(SkillAnimAlpha[1], 0.0f) << id;
        // Each light is hung by its top centre where its slot puts it, at its level.
        SkillAnimPos[kBack] = Vec2{300.0f, 10.0f};
        SkillAnimAlpha[kBack] = 100.0f;
        SkillAnimPos[kFront] = Vec2{600.0f, 20.0f};
        SkillAnimAlpha[kFront] = 200.0f;
        ResetDrawTrace();
        DrawSkillAnimBack();
        DrawSkillAnimFront();
        std::vector<DrawCommand> lights;
        for (const DrawCommand& c : GetDrawTrace())
            if (c.kind == DrawKind::Quad) lights.push_back(c);
        ResetDrawTrace();
        ASSERT_EQ(lights.size(), 2u) << id;
        const struct {
            int mode, level;
            Vec2 top{};
        } expected[] = {{kBlendAlpha, 100, {300.0f, 10.0f}}, {kBlendAdd, 200, {600.0f, 20.0f}}};
        for (size_t k = 0; k < 2; ++k) {
            EXPECT_EQ(lights[k].blendMode, expected[k].mode) << id << " light " << k;
            EXPECT_EQ(lights[k].blendLevel, expected[k].level) << id << " light " << k;
            EXPECT_NEAR((lights[k].x[0] + lights[k].x[1]) / 2.0f, expected[k].top.x, 1e-3) << id << " light " << k;
            EXPECT_NEAR(lights[k].y[0], expected[k].top.y, 1e-3) << id << " light " << k;
        }
    }
}

TEST_F(SkillAnimTest, TheFlashBombNeverShowsItsThirdCellAndHoldsItsCounterForTheFlash) {
    ResetSkillAnimWork();
    int shown = 0, lastCell = -1;
    while (RunSkillAnim(468, 1)) {
        if (SkillAnimAlpha[0] > 0.0f) {
            ++shown;
            EXPECT_LT(SkillAnimParamB[0], 2.0f);
            lastCell = int(SkillAnimParamB[0]);
        }
        if (SkillAnimPhase == 2 && SkillAnimAlpha[kScreenTintSlot] > 0.0f) {
            EXPECT_EQ(SkillAnimFrame, 86);
        }
    }
    // 60 thrown frames, then cells 0 and 1 for 4 frames each (the last
    // hides it).
    EXPECT_EQ(shown, 60 + 7);
    EXPECT_EQ(lastCell, 1);
    EXPECT_EQ(SkillAnimAlpha[kScreenTintSlot], 0.0f);
}

TEST_F(SkillAnimTest, TheBeamCannonsAuraGrowsFromTheResetRadius) {
    ResetSkillAnimWork();
    RunSkillAnim(471, 0);
    RunSkillAnim(471, 0);
    EXPECT_EQ(SkillAnimScale[kAuraSlot], 1.0f + 4.0f * 3.0f);
    // A target far beyond the beam's reach is never hit: its pose stays, the run ends.
    AnimStage high;
    high.offset[1].x = 20000.0f;
    Stage(high);
    GetBattler(1).spriteMode = PoseNormal;
    const AnimRun miss = RunAnimOnStage(471, 0);
    EXPECT_TRUE(miss.ended);
    EXPECT_EQ(miss.framesRunning, 1 + 33 + 150 + 17);
    EXPECT_EQ(FirstPose(miss, 1, 2), -1);
}

TEST_F(SkillAnimTest, TheLightFanFlipsWithTheSideAndSweepsAlike) {
    float farY[2][4];
    for (int32_t side : {0, 1}) {
        const Vec2 a = DollCentre(GetBattler(side));
        const double d = side == 0 ? 1.0 : -1.0;
        ResetSkillAnimWork();
        for (int k = 0; k < 16 + 20; ++k) RunSkillAnim(473, side);  // sweep f = 20
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(SkillAnimPos[k].x, float(a.x + (4.0 * 32.0 + 128.0) * d));
            EXPECT_NEAR(SkillAnimGoal[k].y, a.y + 1024.0 * std::sin((90.0 * k + 60.0) * PI / 180.0), 1e-3);
            farY[side][k] = SkillAnimGoal[k].y;
            EXPECT_EQ((SkillAnimGoal[k].x - SkillAnimPos[k].x) * d > 0.0, true) << k;
        }
        // The joining beam runs from the actor's front to the source.
        EXPECT_EQ(SkillAnimPos[4].x, float(a.x + 4.0 * 32.0 * d));
        EXPECT_NEAR(SkillAnimAngle[4], side == 0 ? 0.0 : PI, 1e-6);
        EXPECT_EQ(SkillAnimScale[4], 20.0f);  // 4 a frame, held at 20
    }
    for (int k = 0; k < 4; ++k) EXPECT_EQ(farY[0][k], farY[1][k]);
}

TEST_F(SkillAnimTest, TheMembersChangeTheirMastersScaleCountAndTurn) {
    // 470: the overhead projectiles at scale 6.
    ResetSkillAnimWork();
    RunSkillAnim(470, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SkillAnimScale[i], 6.0f);
    // 472: two waves of three, launched 10 frames apart, turning 0.05 a frame.
    const AnimRun run = RunAnimOnStage(472, 0);
    EXPECT_EQ(SoundFrames(run, 71).size(), 2u);
    ResetSkillAnimWork();
    for (int k = 0; k < 17; ++k) RunSkillAnim(472, 0);
    const float before = SkillAnimAngle[0];
    RunSkillAnim(472, 0);
    RunSkillAnim(472, 0);
    EXPECT_NEAR(double(SkillAnimAngle[0]) - double(before), 0.1, 1e-5);
}
