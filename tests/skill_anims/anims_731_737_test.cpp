// Skill animations of ids 731-737: whole runs with the call counts and sound
// frames their phases give on the standard stage (size class 4 on both
// sides), and the behaviours those counts rest on.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/anims_731_737.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/skill_anims.h"
#include "skill_anims/own_images.h"
#include "step_through.h"

namespace {

double Distance(Vec2 a, Vec2 b) { return std::hypot(double(a.x) - double(b.x), double(a.y) - double(b.y)); }

}  // namespace

TEST_F(SkillAnimTest, SkillsOf731To737RunTheirWholeCountsWithTheirSounds) {
    struct Sound {
        int id;
        std::vector<int> frames;
    };
    struct Case {
        uint16_t id;
        int framesRunning;
        std::vector<Sound> sounds;
    };
    const Case cases[] = {
        // set-up, 60 spreading, 30 flying, the switch, 30 fading, the end
        {731, 1 + 60 + 30 + 1 + 30 + 1, {{138, {1}}, {71, {60}}}},
        // set-up, 30 fading in, the switch, 40 cells, the switch, 30 out, the end
        {732, 1 + 30 + 1 + 40 + 1 + 30 + 1, {{108, {31}}}},
        // set-up, 30 darkening, 120 swelling, the switch, 30 fading
        {733, 1 + 30 + 120 + 1 + 30, {{71, {0}}, {105, {31}}}},
        // set-up, 16 in, 90 turning or opening, the switch, 17 out
        {734, 1 + 16 + 90 + 1 + 17, {{55, {16}}, {32, {}}}},
        {735, 1 + 16 + 90 + 1 + 17, {{32, {16}}, {55, {}}}},
        // set-up, 16 wind-up, 89 flying; the 90th flying call answers 0;
        // the shots leave from all three points on flight frames 1, 9 and 17
        {737, 1 + 15 + 89, {{71, {16, 24, 32}}}},
    };
    for (const Case& c : cases)
        for (int32_t side : {0, 1}) {
            Stage(AnimStage{{4.0f, 4.0f}, {}, uint32_t(c.id)});
            const AnimRun run = RunWholeCount(c.id, side, c.framesRunning);
            for (const Sound& s : c.sounds) EXPECT_EQ(SoundFrames(run, s.id), s.frames) << c.id << " sound " << s.id;
            EXPECT_EQ(run.poses.back()[side], 0) << c.id;
        }
}

TEST_F(SkillAnimTest, TheSparksOf731SpreadOnMirroredDiagonalsTo240AndMeetAtTheActor) {
    Vec2 spread[2][4]{}, met[2][4]{}, target[2]{}, actor[2]{};
    for (int32_t side : {0, 1}) {
        target[side] = DollCentre(GetBattler(1 - side));
        actor[side] = DollCentre(GetBattler(side));
        StepThrough(731, side, [&](int k) {
            for (int i = 0; i < 4; ++i) {
                if (k == 60) spread[side][i] = SkillAnimPos[i];  // the 60th spreading call, which turns them
                if (k == 90) met[side][i] = SkillAnimPos[i];     // after 30 moves of the flight
            }
        });
    }
    // Spark i of side 0 leaves at -45 + 90i degrees (up-right first,
    // clockwise on the screen); side 1 mirrors it about the vertical.
    const double pi = std::acos(-1.0);
    for (int i = 0; i < 4; ++i) {
        const double a = (-45.0 + 90.0 * i) * pi / 180.0;
        EXPECT_NEAR(spread[0][i].x - target[0].x, 240.0 * std::cos(a), 1e-3) << i;
        EXPECT_NEAR(spread[0][i].y - target[0].y, 240.0 * std::sin(a), 1e-3) << i;
        EXPECT_NEAR(spread[1][i].x - target[1].x, -240.0 * std::cos(a), 1e-3) << i;
        EXPECT_NEAR(spread[1][i].y - target[1].y, 240.0 * std::sin(a), 1e-3) << i;
        for (int32_t side : {0, 1}) EXPECT_LT(Distance(met[side][i], actor[side]), 0.01) << side << " " << i;
    }
}

TEST_F(SkillAnimTest, TheReflectionsOf732FaceEachOtherAndPlayTheirCells) {
    for (int32_t side : {0, 1}) {
        Stage(AnimStage{});
        AnimRunOptions keep;
        keep.keepTraces = true;
        const AnimRun run = RunAnimOnStage(732, side, keep);
        // On a frame of the cells phase both are drawn, the actor's first:
        // beside its own doll, away from the target, and each picture
        // mirrored so that the two face each other.
        const std::vector<DrawCommand>& frame = run.traces[40];
        std::vector<const DrawCommand*> pictures;
        for (const DrawCommand& d : frame)
            if (d.image != 0) pictures.push_back(&d);
        ASSERT_EQ(pictures.size(), 2u) << side;
        const double sigma = side == 0 ? 1.0 : -1.0;
        const Vec2 a = DollCentre(GetBattler(side)), t = DollCentre(GetBattler(1 - side));
        for (int k = 0; k < 2; ++k) {
            const DrawCommand& d = *pictures[size_t(k)];
            const double mid = (d.x[0] + d.x[1]) / 2.0;
            const double expected = k == 0 ? a.x - sigma * 64.0 : t.x + sigma * 64.0;
            EXPECT_NEAR(mid, expected, 0.5) << side << " " << k;
            // Mirrored: the picture's left edge lands on the right.
            const bool mirrored = d.u[0] > d.u[1];
            EXPECT_EQ(mirrored, (k == 0) == (side == 1)) << side << " " << k;
            // 0.5 x 4 wide, 4 high: 100 x 256 pixels.
            EXPECT_NEAR(std::fabs(d.x[1] - d.x[0]), 100.0, 0.01);
            EXPECT_NEAR(d.y[3] - d.y[0], 256.0, 0.01);
        }
    }
    // The cells: 0 for three frames, then each for four, round again.
    std::vector<int> cells;
    StepThrough(732, 0, [&](int) {
        if (SkillAnimPhase == 2 && SkillAnimFrame > 0) cells.push_back(int(SkillAnimParamC[0]));
    });
    ASSERT_EQ(cells.size(), 40u);
    EXPECT_EQ((std::vector<int>{cells[0], cells[2], cells[3], cells[6], cells[7], cells[18], cells[19], cells[22]}),
              (std::vector<int>{0, 0, 1, 1, 2, 4, 0, 0}));
}

TEST_F(SkillAnimTest, TheBallOf733SwellsAtTheTopToScale20UnderALightDarkening) {
    float topScale = 0.0f, darkness = 0.0f;
    int fullFrom = -1;
    int phase2Frames = 0;
    StepThrough(733, 0, [&](int k) {
        EXPECT_EQ(SkillAnimPos[0].x, 480.0f);
        EXPECT_EQ(SkillAnimPos[0].y, 0.0f);
        if (SkillAnimPhase == 2 && SkillAnimFrame > 0) {
            ++phase2Frames;
            if (fullFrom < 0 && SkillAnimAlpha[0] == 255.0f) fullFrom = phase2Frames;
            topScale = SkillAnimScale[0];
        }
        if (k == 30) darkness = SkillAnimAlpha[kScreenTintSlot];
        EXPECT_GE(SkillAnimAlpha[kScreenTintSlot], 0.0f);
    });
    EXPECT_NEAR(topScale, 20.0f, 1e-4);
    EXPECT_EQ(fullFrom, 24);  // 23 steps of 32 / 3 stop at 245.3
    EXPECT_EQ(darkness, 64.0f);
    EXPECT_EQ(SkillAnimAlpha[kScreenTintSlot], 0.0f);
}

TEST_F(SkillAnimTest, TheEmblemOf734TurnsTheSameWayFromBothSidesAndTheEyeOf735StaysOpen) {
    float turned[2] = {};
    float darkest = 0.0f;
    for (int32_t side : {0, 1})
        StepThrough(734, side, [&](int k) {
            if (k == 107) turned[side] = SkillAnimAngle[0];
            if (SkillAnimAlpha[kScreenTintSlot] > darkest) darkest = SkillAnimAlpha[kScreenTintSlot];
        });
    // 90 frames of 6 degrees.
    EXPECT_NEAR(turned[0], 540.0 * std::acos(-1.0) / 180.0, 1e-3);
    EXPECT_EQ(turned[0], turned[1]);
    EXPECT_EQ(darkest, 255.0f);  // full black behind the dolls

    std::vector<int> cells;
    const int running = StepThrough(735, 1, [&](int) {
        if (SkillAnimPhase >= 2 && SkillAnimPhase < 4) cells.push_back(int(SkillAnimParamC[0]));
    });
    EXPECT_EQ(running, 125);
    // cells[0] is the call that reached full level (phase 2 frame 0 follows).
    ASSERT_GE(cells.size(), 100u);
    EXPECT_EQ(cells[3], 0);
    EXPECT_EQ(cells[4], 1);   // the 4th frame of phase 2
    EXPECT_EQ(cells[7], 1);
    EXPECT_EQ(cells[8], 2);   // the 8th
    for (size_t k = 8; k < cells.size(); ++k) ASSERT_EQ(cells[k], 2) << k;
}

TEST_F(SkillAnimTest, TheDropOf736SplashesThenTheMarksPlayBesideTheTargetAndTheActorTintEnds) {
    for (int32_t side : {0, 1}) {
        Stage(AnimStage{{4.0f, 4.0f}, {}, 736});
        GetBattler(side).tintLevel = 90.0f;  // left by an earlier effect
        const Vec2 t = DollCentre(GetBattler(1 - side));
        const double sigma = side == 0 ? 1.0 : -1.0;
        int marksFrom = -1, marksTo = -1;
        float puddleTop = 0.0f;
        Vec2 marks{};
        const int running = StepThrough(736, side, [&](int k) {
            if (SkillAnimAlpha[100] > 0.0f) {
                if (marksFrom < 0) marksFrom = k;
                marksTo = k;
                marks = SkillAnimPos[100];
            }
            if (SkillAnimScale[1] > puddleTop) puddleTop = SkillAnimScale[1];
        });
        // Set-up, 16 of the halo, 179 of the drop's course, 72 of the marks,
        // 16 of the puddle drying (size 4 by 0.25).
        EXPECT_EQ(running, 1 + 16 + 179 + 72 + 16) << side;
        EXPECT_EQ(marksFrom, 196) << side;  // call 197: the counter at 180
        EXPECT_EQ(marksTo, 266) << side;    // hidden on their 72nd frame
        EXPECT_EQ(SkillAnimParamB[2], 32.0f);  // the splash's frames
        EXPECT_EQ(SkillAnimParamC[2], 9.0f);   // after the splash the index stays at 9
        EXPECT_EQ(puddleTop, 4.0f);
        EXPECT_EQ(marks.x, float(double(t.x) - sigma * 96.0)) << side;
        EXPECT_EQ(marks.y, float(double(t.y) - 128.0)) << side;
        EXPECT_EQ(GetBattler(side).tintLevel, 0.0f) << side;
    }
    // The splash plays cells 1-8 (cell 1 for three frames, the others for
    // four) and is not drawn once its index reaches 8; the marks are
    // mirrored on side 1, drawn at scale 4 (26 x 29 -> 104 x 116).
    for (int32_t side : {0, 1}) {
        Stage(AnimStage{{4.0f, 4.0f}, {}, 736});
        AnimRunOptions keep;
        keep.keepTraces = true;
        const AnimRun run = RunAnimOnStage(736, side, keep);
        int splashFrames[9] = {};
        for (const std::vector<DrawCommand>& frame : run.traces)
            for (const DrawCommand& d : frame)
                for (int c = 1; c <= 8; ++c)
                    if (d.image == SyusuitekiImages[c]) ++splashFrames[c];
        EXPECT_EQ(splashFrames[1], 3);
        for (int c = 2; c <= 8; ++c) EXPECT_EQ(splashFrames[c], 4) << c;
        const DrawCommand* mark = nullptr;
        for (const DrawCommand& d : run.traces[200])
            for (int c = 0; c < 6; ++c)
                if (d.image == SleepImages[c]) mark = &d;
        ASSERT_NE(mark, nullptr) << side;
        EXPECT_EQ(mark->u[0] > mark->u[1], side == 1);
        EXPECT_NEAR(std::fabs(mark->x[1] - mark->x[0]), 104.0, 0.01);
        EXPECT_EQ(SoundFrames(run, 96).size(), 1u);
        EXPECT_EQ(SoundFrames(run, 45).size(), 1u);
        EXPECT_EQ(SoundFrames(run, 45)[0], SoundFrames(run, 96)[0] + 32);
    }
}

TEST_F(SkillAnimTest, TheDiamondsOf737TurnNearTheTargetKeepTheirPlaceAndVanishInIt) {
    for (int32_t side : {0, 1}) {
        Stage(AnimStage{{4.0f, 4.0f}, {}, 737});
        const Battler& target = GetBattler(1 - side);
        const Vec2 a = DollCentre(GetBattler(side));
        const double sigma = side == 0 ? 1.0 : -1.0;
        // The three start points: 128 from the actor's centre at -45, 0 and
        // 45 degrees toward the target.
        ResetSkillAnimWork();
        RunSkillAnim(737, side);
        const double pi = std::acos(-1.0);
        for (int q = 0; q < 3; ++q) {
            const double c = (q - 1) * pi / 4.0;
            EXPECT_NEAR(SkillAnimPos[3 * q].x, a.x + sigma * 128.0 * std::cos(c), 1e-3) << side << q;
            EXPECT_NEAR(SkillAnimPos[3 * q].y, a.y + sigma * 128.0 * std::sin(c), 1e-3) << side << q;
        }
        // Follow shot 0: it turns on the call it first comes within 160 of
        // the target's centre, where it stands, and flies straight on.
        Vec2 before{}, atTurn{};
        bool turned = false, vanished = false, poseHit = false;
        float velocityAfter[2] = {};
        double reachAtTurn = 0.0, reachAtVanish = 0.0;
        StepThrough(737, side, [&](int) {
            if (!turned && SkillAnimParamC[0] == 1.0f) {
                turned = true;
                atTurn = SkillAnimPos[0];
                velocityAfter[0] = SkillAnimVel[0].x;
                velocityAfter[1] = SkillAnimVel[0].y;
                reachAtTurn = Distance(atTurn, DollCentre(target));
                EXPECT_GT(Distance(before, DollCentre(target)), 160.0);
                // The move of this call came first: the turn keeps the place.
                EXPECT_NEAR(Distance(atTurn, before), 12.0, 1e-3);
            }
            if (turned && !vanished && SkillAnimAlpha[0] == 0.0f && SkillAnimPhase == 2) {
                vanished = true;
                reachAtVanish = Distance(SkillAnimPos[0], DollCentre(target));
                poseHit = target.spriteMode == PoseHit;
            }
            before = SkillAnimPos[0];
        });
        ASSERT_TRUE(turned) << side;
        EXPECT_LE(reachAtTurn, 160.0);
        EXPECT_EQ(velocityAfter[0], float(sigma * 12.0));
        EXPECT_EQ(velocityAfter[1], 0.0f);
        ASSERT_TRUE(vanished) << side;
        EXPECT_LE(reachAtVanish, 128.0);
        EXPECT_TRUE(poseHit);
    }
}
