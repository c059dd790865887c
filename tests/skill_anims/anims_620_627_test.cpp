// Skill animations of ids 620-627 (623 is the volley): whole runs with the
// call counts their phases give, and the behaviours those counts rest on, on
// the standard stage (size class 4 on both sides, both dolls' centres at one
// height, 648 apart).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "framework/constants.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"

namespace {

void Steps(uint16_t id, int32_t side, int calls) {
    for (int k = 0; k < calls; ++k) ASSERT_EQ(RunSkillAnim(id, side), 1) << "id " << id << " call " << k;
}

double Hypot(Vec2 a, Vec2 b) { return std::hypot(double(a.x) - double(b.x), double(a.y) - double(b.y)); }

}  // namespace

TEST_F(SkillAnimTest, SkillsOf620To627RunTheirWholeCounts) {
    struct Case {
        uint16_t id;
        float actorSize, targetSize;
        int framesRunning;  // calls that answer 1
    };
    const Case cases[] = {
        {620, 4.0f, 4.0f, 1 + 16 + 90 + 11},
        // A target of size class 0 is never touched: 621's flames home in on
        // its x for good and never leave the screen, 622's fly on at 255.
        {621, 4.0f, 0.0f, 16 + 179 + 11},
        {622, 4.0f, 0.0f, 1 + 16 + 61 + 11},
        {624, 4.0f, 4.0f, 1 + 1 + 91 + 31},
        {625, 4.0f, 4.0f, 1 + 16 + 180 + 11},
        {626, 4.0f, 4.0f, 1 + 61 + 31 + 31},
        {627, 4.0f, 4.0f, 1 + 16 + 91 + 17},
        // Size class 0 grows no aura: the wind-downs end on their first call
        // (625's aura stands at the target).
        {620, 0.0f, 4.0f, 1 + 16 + 90 + 1},
        {625, 4.0f, 0.0f, 1 + 16 + 180 + 1},
    };
    for (const Case& c : cases) RunWholeFromBothSides(c.id, c.framesRunning, c.actorSize, c.targetSize, c.id);
}

TEST_F(SkillAnimTest, TheFlamesOf620FlyAbreastAndTouchTheTargetOnceEach) {
    // They set off 128 in front of the actor, 64 apart, 520 short of the
    // target's centre and 24 a frame: the middle one comes within 128 of it
    // on its 17th move (flight call 17, call 33), the outer two, 64 off the
    // line, on their 18th together: one hit sound each call.
    for (int32_t side : {0, 1}) {
        Stage(AnimStage{{4.0f, 4.0f}, {}, 620});
        const AnimRun run = RunAnimOnStage(620, side);
        EXPECT_EQ(SoundFrames(run, 71), std::vector<int>{17}) << side;
        EXPECT_EQ(SoundFrames(run, 68), (std::vector<int>{33, 34})) << side;
        EXPECT_EQ(run.poses[32][1 - side], 0);
        EXPECT_EQ(run.poses[33][1 - side], 2);
        EXPECT_EQ(run.poses[1][side], 1);
        EXPECT_EQ(run.poses.back()[side], 0);
    }
    // After their touch they fly on through the target, still shown.
    ResetSkillAnimWork();
    Steps(620, 0, 17 + 30);
    const Vec2 a = DollCentre(GetBattler(0)), t = DollCentre(GetBattler(1));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(SkillAnimParamC[i], 1.0f) << i;
        EXPECT_EQ(SkillAnimAlpha[i], 255.0f) << i;
        EXPECT_NEAR(SkillAnimPos[i].x, a.x + 128.0 + 24.0 * 30, 1e-3) << i;
        EXPECT_NEAR(SkillAnimPos[i].y, t.y - 64.0 + 64.0 * i, 1e-3) << i;
    }
}

TEST_F(SkillAnimTest, TheFlamesOf621LandHalfwayHopIntoTheTargetAndHopOnOffTheScreen) {
    for (int32_t side : {0, 1}) {
        Stage(AnimStage{{4.0f, 4.0f}, {}, 621});
        ResetSkillAnimWork();
        const Vec2 t = DollCentre(AnimTarget(side));
        const double d = AnimDirection(side);
        const double startX = double(DollCentre(AnimActor(side)).x) + 128.0 * d;
        // Charge 16 (with the set-up), then flight calls G = 1 .. 33: flame 0
        // starts at G = 1 and lands on its 33rd move, half of 520 on plus the
        // last half step: 33 x 8.125.
        Steps(621, side, 16 + 33);
        EXPECT_EQ(SkillAnimPos[0].y, 490.0f) << side;
        EXPECT_NEAR(SkillAnimPos[0].x, startX + d * 33.0 * 8.125, 1e-3) << side;
        EXPECT_EQ(SkillAnimParamD[0], 33.0f);
        // The hop brings it, 32 moves later, 16 above the target's centre at
        // its x (it touched the target on the way, which does not change its
        // horizontal speed before the next landing).
        Steps(621, side, 32);
        EXPECT_NEAR(SkillAnimPos[0].x, t.x, 1e-2) << side;
        EXPECT_NEAR(SkillAnimPos[0].y, t.y - 16.0, 1e-2) << side;
        EXPECT_EQ(SkillAnimParamC[0], 1.0f);
        // Once every flame's point 4 moves back is off the screen, the flight
        // ends on the next call.
        int g = 16 + 33 + 32;
        for (;;) {
            bool onScreen = false;
            for (int i = 0; i < 3; ++i) {
                const double x = double(SkillAnimPos[i].x) - 4.0 * double(SkillAnimVel[i].x);
                const double y = double(SkillAnimPos[i].y) - 4.0 * double(SkillAnimVel[i].y);
                onScreen = onScreen || (x >= 0.0 && x < 960.0 && y >= 0.0 && y < 720.0);
            }
            ASSERT_EQ(RunSkillAnim(621, side), 1);
            ++g;
            if (!onScreen) break;
            ASSERT_EQ(SkillAnimPhase, 2) << side;
        }
        EXPECT_EQ(SkillAnimPhase, 3) << side;
        EXPECT_LT(g, 16 + 180) << side;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(SkillAnimParamC[i], 1.0f) << i;
    }
}

TEST_F(SkillAnimTest, TheFlamesOf622FanOutStopWhereTheyHitAndFadeThenThePhaseEnds) {
    for (int32_t side : {0, 1}) {
        Stage(AnimStage{{4.0f, 4.0f}, {}, 622});
        ResetSkillAnimWork();
        Steps(622, side, 1);
        // 32 a frame at 9 degrees below, on and above the line to the
        // target (flame 0 turned clockwise from it for side 0, the other way
        // for side 1).
        const double line = side == 0 ? 0.0 : PI;
        for (int i = 0; i < 3; ++i) {
            const double a = line + AnimDirection(side) * (i - 1) * PI / 20.0;
            EXPECT_NEAR(SkillAnimVel[i].x, 32.0 * std::cos(a), 1e-4) << i;
            EXPECT_NEAR(SkillAnimVel[i].y, 32.0 * std::sin(a), 1e-4) << i;
        }
        Steps(622, side, 16);
        std::vector<Vec2> stopped(3);
        std::vector<int> struckAt(3, -1);
        int f = 0;
        while (SkillAnimPhase == 2) {
            ASSERT_EQ(RunSkillAnim(622, side), 1);
            for (int i = 0; i < 3; ++i)
                if (SkillAnimParamC[i] == 1.0f && struckAt[i] < 0) {
                    struckAt[i] = f;
                    stopped[i] = SkillAnimPos[i];
                    EXPECT_EQ(SkillAnimAlpha[i], 239.0f) << i;  // 16 off in the call that hits
                }
            for (int i = 0; i < 3; ++i) {
                if (struckAt[i] < 0) continue;
                EXPECT_EQ(SkillAnimPos[i].x, stopped[i].x) << i;
                EXPECT_EQ(SkillAnimPos[i].y, stopped[i].y) << i;
            }
            ++f;
            if (SkillAnimAlpha[0] == 0.0f && SkillAnimAlpha[1] == 0.0f && SkillAnimAlpha[2] == 0.0f) break;
        }
        // 16 frames of fading from the last hit; the next call leaves.
        const int last = std::max({struckAt[0], struckAt[1], struckAt[2]});
        EXPECT_EQ(f - 1, last + 15) << side;
        ASSERT_EQ(RunSkillAnim(622, side), 1);
        EXPECT_EQ(SkillAnimPhase, 3);
        EXPECT_LT(f, 60);
    }
}

TEST_F(SkillAnimTest, TheBlocksOf624FallInTurnAndComeToRestPiledUp) {
    for (int32_t side : {0, 1}) {
        Stage(AnimStage{{4.0f, 4.0f}, {}, 624});
        const AnimRun run = RunAnimOnStage(624, side);
        // Set-up, pose, then falling frame F on call F + 2.
        EXPECT_EQ(SoundFrames(run, 113), (std::vector<int>{2, 12, 22})) << side;
        EXPECT_EQ(run.poses[1][side], 1);
        EXPECT_EQ(run.poses.back()[side], 0);
        for (const auto& p : run.poses) EXPECT_EQ(p[1 - side], 0);
    }
    // Resting centres 490, 466, 442, reached on frames 33, 42 and 51.
    ResetSkillAnimWork();
    Stage(AnimStage{{4.0f, 4.0f}, {}, 624});
    const double x = double(DollCentre(GetBattler(0)).x) + 128.0;
    const struct {
        int frame;
        int block;
        float rest;
    } rests[] = {{33, 0, 490.0f}, {42, 1, 466.0f}, {51, 2, 442.0f}};
    Steps(624, 0, 2);
    int f = 0;
    for (const auto& r : rests) {
        Steps(624, 0, r.frame - f);  // frames f .. r.frame - 1
        f = r.frame;
        EXPECT_LT(SkillAnimPos[r.block].y, r.rest) << r.block;
        EXPECT_EQ(SkillAnimParamD[r.block], 0.0f) << r.block;
        Steps(624, 0, 1);
        ++f;
        EXPECT_EQ(SkillAnimPos[r.block].y, r.rest) << r.block;
        EXPECT_EQ(SkillAnimParamD[r.block], 1.0f) << r.block;
        EXPECT_EQ(SkillAnimPos[r.block].x, float(x));
    }
    // Landed blocks stay; the fade takes 8.5 a frame.
    Steps(624, 0, 90 - f + 1 + 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(SkillAnimPos[i].y, rests[i].rest);
        EXPECT_EQ(SkillAnimAlpha[i], 229.5f);
    }
}

TEST_F(SkillAnimTest, TheBeamsOf625SwellAndThinAcrossTheTargetWhileFlamesCircleIt) {
    for (int32_t side : {0, 1}) {
        Stage(AnimStage{{4.0f, 4.0f}, {}, 625});
        const AnimRun run = RunAnimOnStage(625, side);
        // Phase-2 call G is call 16 + G: beams start at G = 25(i + 1) and are
        // widest (the hit pose) on their 10th frame.
        EXPECT_EQ(SoundFrames(run, 141), (std::vector<int>{41, 66, 91, 116, 141, 166})) << side;
        EXPECT_EQ(SoundFrames(run, 156), std::vector<int>{0});
        EXPECT_EQ(run.poses[16 + 33][1 - side], 0);
        EXPECT_EQ(run.poses[16 + 34][1 - side], 2);
    }
    ResetSkillAnimWork();
    Stage(AnimStage{{4.0f, 4.0f}, {}, 625});
    Steps(625, 1, 1);
    for (int i = 0; i < 6; ++i) {
        const double steps = double(SkillAnimAngle[i]) / (PI / 8.0);
        EXPECT_NEAR(steps, std::round(steps), 1e-6) << i;
        EXPECT_LE(std::fabs(steps), 3.0 + 1e-6) << i;
    }
    EXPECT_EQ(SkillAnimAngle[2], 0.0f);
    EXPECT_EQ(SkillAnimAngle[5], 0.0f);
    // Side 1 mirrors the slants: beam 0 turns by -R(3) x pi/8, beam 1 by +R(3) x pi/8.
    EXPECT_LE(SkillAnimAngle[0], 0.0f);
    EXPECT_GE(SkillAnimAngle[1], 0.0f);
    // Beam 0 (from G = 25): wide 2.0 on its 10th frame, thinner from the
    // 11th, gone on its 21st.
    Steps(625, 1, 16 + 24 + 10);
    EXPECT_GE(SkillAnimParamC[0], 2.0f);
    EXPECT_LT(SkillAnimParamD[0], 0.0f);
    EXPECT_NEAR(SkillAnimScale[0], 3.0, 1e-5);
    Steps(625, 1, 10);
    EXPECT_EQ(SkillAnimAlpha[0], 255.0f);
    Steps(625, 1, 1);
    EXPECT_LT(SkillAnimParamC[0], 0.0f);
    EXPECT_EQ(SkillAnimAlpha[0], 0.0f);
    // The flames run on the circle of 128 about the target's centre; the
    // dimming holds at 128.
    const Vec2 t = DollCentre(GetBattler(0));
    for (int j = 0; j < 8; ++j) EXPECT_NEAR(Hypot(SkillAnimPos[10 + j], t), 128.0, 1e-3) << j;
    EXPECT_EQ(SkillAnimAlpha[100], 128.0f);
}

TEST_F(SkillAnimTest, TheFlamesOf625ShowBeyondTheTargetAndCircleItOppositeWaysPerSide) {
    for (int32_t side : {0, 1}) {
        Stage(AnimStage{{4.0f, 4.0f}, {}, 625});
        ResetSkillAnimWork();
        const Vec2 t = DollCentre(AnimTarget(side));
        const double d = AnimDirection(side);
        Steps(625, side, 18);  // set-up, charge 16, G = 1: flame 0's start frame
        EXPECT_NEAR(SkillAnimPos[10].x, t.x + 256.0 * d, 1e-3);
        EXPECT_NEAR(SkillAnimPos[10].y, t.y - 8.0, 1e-3);
        EXPECT_EQ(SkillAnimAlpha[10], 255.0f);
        EXPECT_EQ(SkillAnimAlpha[11], 0.0f);
        Steps(625, side, 1);  // its lowest point
        EXPECT_NEAR(SkillAnimPos[10].x, t.x, 1e-3);
        EXPECT_NEAR(SkillAnimPos[10].y, t.y + 128.0, 1e-3);
        Steps(625, side, 1);  // a 40th of a turn on: toward +x for side 0
        EXPECT_NEAR(SkillAnimPos[10].x, t.x + d * 128.0 * std::sin(PI / 20.0), 1e-3);
        EXPECT_NEAR(SkillAnimPos[10].y, t.y + 128.0 * std::cos(PI / 20.0), 1e-3);
    }
    // At the end the dimming stands at 40 and the draw-back halves it.
    Stage(AnimStage{{4.0f, 4.0f}, {}, 625});
    ResetSkillAnimWork();
    Steps(625, 0, 208);
    EXPECT_EQ(SkillAnimAlpha[100], 40.0f);
    for (int j = 0; j < 8; ++j) EXPECT_EQ(SkillAnimAlpha[10 + j], 0.0f);
    EXPECT_EQ(RunSkillAnim(625, 0), 0);
}

TEST_F(SkillAnimTest, TheActorOf626FadesOutAndInWhileTwoFlamesCircleIt) {
    Stage(AnimStage{{4.0f, 4.0f}, {}, 626});
    const AnimRun run = RunAnimOnStage(626, 1);
    EXPECT_EQ(SoundFrames(run, 156), std::vector<int>{0});
    EXPECT_EQ(SoundFrames(run, 40), std::vector<int>{61});
    EXPECT_EQ(run.poses[0][1], 1);
    EXPECT_EQ(run.poses.back()[1], 0);

    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        Battler& actor = AnimActor(side);
        const Vec2 a = DollCentre(actor);
        Steps(626, side, 1);
        // Flame 0 at the circle's lowest point, flame 1 at its highest.
        EXPECT_NEAR(SkillAnimPos[0].y, a.y + 128.0, 1e-3);
        EXPECT_NEAR(SkillAnimPos[1].y, a.y - 128.0, 1e-3);
        Steps(626, side, 1);  // 10 degrees on, counter-clockwise on the screen for both sides
        EXPECT_NEAR(SkillAnimPos[0].x, a.x + 128.0 * std::sin(PI / 18.0), 1e-3) << side;
        EXPECT_EQ(SkillAnimAlpha[0], 8.0f);
        Steps(626, side, 60);  // the rest of the fade-in and the switch
        EXPECT_EQ(SkillAnimAlpha[0], 255.0f);
        EXPECT_EQ(actor.spriteAlpha, 255.0f);
        Steps(626, side, 30);
        EXPECT_EQ(actor.spriteAlpha, 0.0f);
        EXPECT_EQ(SkillAnimPhase, 2);
        Steps(626, side, 1);  // held at 0, the fade-in next
        EXPECT_EQ(actor.spriteAlpha, 0.0f);
        EXPECT_EQ(SkillAnimPhase, 3);
        Steps(626, side, 1);
        EXPECT_EQ(actor.spriteAlpha, 8.5f);
        EXPECT_EQ(SkillAnimAlpha[1], 246.5f);
        Steps(626, side, 30);
        EXPECT_EQ(actor.spriteAlpha, 255.0f);
        EXPECT_EQ(RunSkillAnim(626, side), 0);
        // Every frame the flames stay opposite each other on the circle.
        EXPECT_NEAR(double(SkillAnimPos[0].x) + double(SkillAnimPos[1].x), 2.0 * a.x, 1e-2);
    }
}

TEST_F(SkillAnimTest, TheEyeOf627OpensOverTheDarkenedFieldAndThePictureComesUpLater) {
    Stage(AnimStage{{4.0f, 4.0f}, {}, 627});
    const AnimRun run = RunAnimOnStage(627, 0);
    // Fade-in calls 1-16; phase-2 frame F on call 17 + F.
    EXPECT_EQ(SoundFrames(run, 32), std::vector<int>{16});
    EXPECT_EQ(SoundFrames(run, 116), std::vector<int>{17 + 64});
    for (const auto& p : run.poses) EXPECT_EQ(p[1], 0);

    ResetSkillAnimWork();
    Steps(627, 0, 1);
    EXPECT_EQ(SkillAnimPos[0].x, 480.0f);
    EXPECT_EQ(SkillAnimPos[0].y, 300.0f);
    EXPECT_EQ(SkillAnimPos[10].x, 480.0f);
    EXPECT_EQ(SkillAnimPos[10].y, 360.0f);
    Steps(627, 0, 16);
    EXPECT_EQ(SkillAnimAlpha[0], 255.0f);
    EXPECT_EQ(SkillAnimAlpha[kScreenTintSlot], 255.0f);
    // Cell 0 for the first 3 frames of phase 2, cell 1 for 4, then 2.
    const float cells[] = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2};
    for (float c : cells) {
        Steps(627, 0, 1);
        EXPECT_EQ(SkillAnimParamC[0], c);
    }
    Steps(627, 0, 64 - 12);
    EXPECT_EQ(SkillAnimAlpha[10], 0.0f);
    Steps(627, 0, 1);
    EXPECT_EQ(SkillAnimAlpha[10], 255.0f);
    EXPECT_EQ(SkillAnimParamC[0], 2.0f);
    // The fade: 15 a frame from 255, everything at 0 on the 17th call.
    Steps(627, 0, 90 - 65 + 1 + 16);
    EXPECT_EQ(SkillAnimAlpha[0], 15.0f);
    EXPECT_EQ(SkillAnimAlpha[kScreenTintSlot], 15.0f);
    Steps(627, 0, 1);
    EXPECT_EQ(SkillAnimAlpha[10], 0.0f);
    EXPECT_EQ(SkillAnimAlpha[kScreenTintSlot], 0.0f);
    EXPECT_EQ(RunSkillAnim(627, 0), 0);
}
