// Skill animations of ids 706-710: whole runs with the call counts their
// phases give, and the behaviours those counts rest on, on the standard stage
// (size class 4 on both sides) and on stages that move the target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "step_through.h"

TEST_F(SkillAnimTest, SkillsOf706To710RunTheirWholeCounts) {
    struct Case {
        uint16_t id;
        int framesRunning;
    };
    const Case cases[] = {
        // set-up, 30 fading calls, the fall from -96 to 490 by 8 (74 calls),
        // 60 beam frames and the ending call, the closing call
        {706, 1 + 30 + 74 + 60 + 1 + 1},
        // the set-up falls into the 16 charge calls; 90 flight frames and the
        // ending call; the aura of 128 shuts by 12 in 11
        {707, 16 + 90 + 1 + 11},
        {708, 1 + 16 + 150 + 1 + 11},
        {709, 1 + 33 + 1 + 61 + 1 + 64 + 1},
        {710, 1 + 32 + 44 + 1 + 1},
    };
    for (const Case& c : cases)
        for (int32_t side : {0, 1}) {
            Stage(AnimStage{{4.0f, 4.0f}, {}, uint32_t(c.id)});
            const AnimRun run = RunWholeCount(c.id, side, c.framesRunning);
            EXPECT_EQ(run.poses.back()[side], 0) << "id " << c.id;
            EXPECT_EQ(run.poses.back()[1 - side], 2) << "id " << c.id << ": the target keeps its hit pose";
        }
}

TEST_F(SkillAnimTest, TheBeamsOf706RiseAcrossTheTargetOneAfterAnotherAndTheLastIsCutOff) {
    for (int32_t side : {0, 1}) {
        const AnimRun run = RunAnimOnStage(706, side);
        // Beam i passes 2.0 on beam frame 10 i + 11; the beam frames start on call 105.
        EXPECT_EQ(SoundFrames(run, 82), (std::vector<int>{116, 126, 136, 146, 156})) << side;
        EXPECT_EQ(SoundFrames(run, 149), std::vector<int>{0});
        EXPECT_EQ(run.poses[115][1 - side], 0);
        EXPECT_EQ(run.poses[116][1 - side], 2);
    }
    const double tx = DollCentre(GetBattler(0)).x;
    float flowerTop = 0.0f, beam4AtEnd = -1.0f;
    std::vector<float> beamX;
    StepThrough(706, 1, [&](int k) {
        if (k == 30) flowerTop = SkillAnimPos[100].y;  // the last fading call: still where it began
        if (k == 0)
            for (int i = 0; i < 5; ++i) beamX.push_back(SkillAnimPos[i].x);
        if (k == 103) {
            EXPECT_EQ(SkillAnimAlpha[100], 255.0f);
        }
        if (k == 104) {
            EXPECT_EQ(SkillAnimAlpha[100], 0.0f);  // reached the ground line
        }
        if (k == 120) {
            // Beam 0 struck on 116; it hangs from its top point, withdrawing.
            EXPECT_EQ(SkillAnimPos[0].y, 64.0f);
            EXPECT_EQ(SkillAnimParamC[0], 2.0f);
        }
        if (k == 165) beam4AtEnd = SkillAnimScale[4];
    });
    EXPECT_EQ(flowerTop, -96.0f);
    // From side 1 the beams start 96 right of the target and step 48 left.
    ASSERT_EQ(beamX.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(beamX[i], float(tx + 96.0 - 48.0 * i)) << i;
    EXPECT_NEAR(beam4AtEnd, 0.4f, 1e-5);
}

TEST_F(SkillAnimTest, TheFireballsOf707SwingAroundTheirCourseAndVanishWhereTheyHit) {
    for (int32_t side : {0, 1}) {
        const AnimRun run = RunAnimOnStage(707, side);
        // Launch frames 0, 12 and 24 of the flight (calls 16, 28, 40).
        EXPECT_EQ(SoundFrames(run, 75), (std::vector<int>{16, 28, 40})) << side;
        EXPECT_EQ(SoundFrames(run, 68).size(), 3u) << side;
    }
    // Fireball 0 swings downward first on side 0, upward on side 1, by 32 x
    // sin(n / 8) around its straight course; its picture changes every 4 frames.
    for (int32_t side : {0, 1}) {
        std::vector<double> swing;
        std::vector<float> pictures;
        StepThrough(707, side, [&](int k) {
            if (k >= 16 && k < 24) {
                swing.push_back(double(SkillAnimPos[0].y) - double(SkillAnimGoal[0].y));
                pictures.push_back(SkillAnimParamF[0]);
            }
        });
        ASSERT_EQ(swing.size(), 8u);
        const double sign = side == 0 ? 1.0 : -1.0;
        for (int n = 0; n < 8; ++n) EXPECT_NEAR(swing[n], 32.0 * std::sin(n * 0.125 * sign), 1e-3) << n;
        EXPECT_EQ(pictures, (std::vector<float>{0, 0, 0, 1, 1, 1, 1, 2}));
    }
    // A fireball that hits goes out at once, and its picture keeps cycling.
    float pictureAfterHit = -1.0f, pictureLater = -1.0f;
    int hitCall = -1;
    StepThrough(707, 0, [&](int k) {
        if (hitCall < 0 && SkillAnimParamC[0] == 1.0f) {
            hitCall = k;
            EXPECT_EQ(SkillAnimAlpha[0], 0.0f);
            pictureAfterHit = SkillAnimParamF[0];
        }
        if (hitCall >= 0 && k == hitCall + 4) pictureLater = SkillAnimParamF[0];
    });
    ASSERT_GE(hitCall, 0);
    EXPECT_NE(pictureLater, pictureAfterHit);
    // A target far away: nothing hits and the flight still lasts 90 frames.
    Stage(AnimStage{{4.0f, 4.0f}, {Vec2{}, Vec2{-2000.0f, 0.0f}}, 707});
    const AnimRun far = RunAnimOnStage(707, 0);
    EXPECT_TRUE(SoundFrames(far, 68).empty());
    EXPECT_EQ(far.framesRunning, 16 + 90 + 1 + 11);
    EXPECT_EQ(far.poses.back()[1], 0);
}

TEST_F(SkillAnimTest, TheBigBallOf708DropsOnlyAfterTheSmallBallHits) {
    for (int32_t side : {0, 1}) {
        const AnimRun run = RunAnimOnStage(708, side);
        EXPECT_EQ(SoundFrames(run, 71), std::vector<int>{17}) << side;
        const std::vector<int> shown = SoundFrames(run, 113), struck = SoundFrames(run, 68);
        ASSERT_EQ(shown.size(), 1u) << side;
        ASSERT_EQ(struck.size(), 1u) << side;
        EXPECT_GT(shown[0], 17);
        EXPECT_GT(struck[0], shown[0]);
        // Only the big ball sets the hit pose.
        EXPECT_EQ(run.poses[struck[0] - 1][1 - side], 0);
        EXPECT_EQ(run.poses[struck[0]][1 - side], 2);
    }
    // The big ball rebounds off the target and once off the ground.
    float lowestVelocity = 0.0f;
    int bounces = 0;
    float lastVy = 0.0f;
    StepThrough(708, 0, [&](int) {
        const float vy = SkillAnimVel[100].y;
        if (vy == -12.0f && lastVy != -12.0f) ++bounces;
        lowestVelocity = std::min(lowestVelocity, vy);
        lastVy = vy;
    });
    EXPECT_EQ(bounces, 2);
    EXPECT_EQ(lowestVelocity, -12.0f);

    // Each bounce aims the small ball at the target, so only a target it
    // cannot touch (size class 0: no hit radius) escapes it: the big ball
    // never shows and the balls' phase still runs its 150 frames.
    Stage(AnimStage{{4.0f, 0.0f}, {}, 708});
    const AnimRun far = RunAnimOnStage(708, 0);
    EXPECT_EQ(far.framesRunning, 1 + 16 + 150 + 1 + 11);
    EXPECT_TRUE(SoundFrames(far, 113).empty());
    EXPECT_TRUE(SoundFrames(far, 68).empty());

    // The target in front of the actor: the small ball hits in the call that
    // lobs it, so the big ball comes without its own sound.
    Stage(AnimStage{{4.0f, 4.0f}, {Vec2{}, Vec2{600.0f, 0.0f}}, 708});
    bool bigShown = false;
    StepThrough(708, 0, [&](int k) {
        if (k == 17) bigShown = SkillAnimParamB[100] == 1.0f && SkillAnimParamC[0] == 1.0f;
    });
    EXPECT_TRUE(bigShown);
    const AnimRun near = RunAnimOnStage(708, 0);
    EXPECT_EQ(SoundFrames(near, 71), std::vector<int>{17});
    EXPECT_TRUE(SoundFrames(near, 113).empty());
}

TEST_F(SkillAnimTest, TheRingOf709TravelsSlightlyPastTheTargetAndItsHeartsTurnOnIt) {
    for (int32_t side : {0, 1}) {
        const Vec2 a = DollCentre(GetBattler(side)), t = DollCentre(GetBattler(1 - side));
        Vec2 endCentre{};
        float heldLevel = -1.0f;
        bool onRing = true;
        int running = StepThrough(709, side, [&](int k) {
            if (k == 1 + 34 + 61) endCentre = SkillAnimGoal[100];  // the last travel frame
            if (k == 160) heldLevel = SkillAnimAlpha[3];
            if (k >= 1 && k < 160)
                for (int i = 0; i < 8; ++i) {
                    const double dx = SkillAnimPos[i].x - SkillAnimGoal[100].x;
                    const double dy = SkillAnimPos[i].y - SkillAnimGoal[100].y;
                    if (std::fabs(std::sqrt(dx * dx + dy * dy) - 120.0) > 1e-3) onRing = false;
                }
        });
        EXPECT_EQ(running, 162);
        EXPECT_TRUE(onRing) << side;
        // 61 steps of one sixtieth of the way.
        EXPECT_NEAR(endCentre.x, a.x + (t.x - a.x) * 61.0 / 60.0, 1e-2) << side;
        EXPECT_NEAR(endCentre.y, a.y + (t.y - a.y) * 61.0 / 60.0, 1e-2) << side;
        EXPECT_EQ(heldLevel, 7.96875f);  // until the last call sets it to 0
        EXPECT_EQ(SkillAnimAlpha[3], 0.0f);
    }
    // Heart 2 starts a quarter turn from heart 0, toward +x from side 0: the
    // hearts start straight above and to the side of the actor.
    StepThrough(709, 0, [&](int k) {
        if (k == 0) {
            EXPECT_NEAR(SkillAnimParamA[0], -M_PI / 2, 1e-6);
            EXPECT_NEAR(SkillAnimParamA[2], 0.0, 1e-6);
            EXPECT_NEAR(SkillAnimAngle[0], M_PI / 2, 1e-6);  // tilted by pi on side 0
        }
    });
    const AnimRun run = RunAnimOnStage(709, 1);
    EXPECT_EQ(SoundFrames(run, 89), std::vector<int>{34});
    EXPECT_EQ(SoundFrames(run, 68), std::vector<int>{96});
}

TEST_F(SkillAnimTest, TheKunaiOf710ArriveTogetherAndSoundOnceACall) {
    for (int32_t side : {0, 1}) {
        const Vec2 t = DollCentre(GetBattler(1 - side));
        // After every flight move each kunai has covered the same share of its way.
        bool together = true;
        float levelAtTurn = -1.0f;
        StepThrough(710, side, [&](int k) {
            if (k == 32) levelAtTurn = SkillAnimAlpha[0];  // the turn toward the target: level 0
            if (k < 53 || SkillAnimPhase != 2) return;
            double share0 = -1.0;
            for (int i = 0; i < 4; ++i) {
                const double dx = t.x - SkillAnimPos[i].x, dy = t.y - SkillAnimPos[i].y;
                const double share = 1.0 - std::sqrt(dx * dx + dy * dy) / SkillAnimParamD[i];
                if (i == 0) share0 = share;
                else if (std::fabs(share - share0) > 1e-4) together = false;
            }
        });
        EXPECT_TRUE(together) << side;
        EXPECT_EQ(levelAtTurn, 0.0f);
        // Arriving together at the centre, the kunai from farther away reach
        // the 100-pixel radius later: one strike sound in each call in which
        // any of them vanishes, however many do.
        std::vector<int> strikeCalls;
        int gone = 0;
        StepThrough(710, side, [&](int k) {
            if (k <= 33 || SkillAnimPhase != 2) return;
            int out = 0;
            for (int i = 0; i < 4; ++i) out += SkillAnimAlpha[i] == 0.0f;
            if (out > gone) strikeCalls.push_back(k);
            gone = out;
        });
        const AnimRun run = RunAnimOnStage(710, side);
        EXPECT_EQ(SoundFrames(run, 71), std::vector<int>{33});
        EXPECT_EQ(SoundFrames(run, 68), strikeCalls) << side;
        EXPECT_FALSE(strikeCalls.empty());
    }
}

TEST_F(SkillAnimTest, AKunaiOf710StartingOnTheTargetsCentreLeavesNoSpeedUndefined) {
    // The target's centre moved onto kunai 0's start (100 behind and 128
    // above the actor's centre): its distance is 0, and the others would
    // divide by it. They fly at its 36 instead; nothing is drawn undefined.
    const Vec2 a = DollCentre(GetBattler(0)), t = DollCentre(GetBattler(1));
    const Vec2 offset{t.x - (a.x - 100.0f), (a.y - 128.0f) - t.y};
    Stage(AnimStage{{4.0f, 4.0f}, {Vec2{}, offset}, 710});
    ResetSkillAnimWork();
    RunSkillAnim(710, 0);
    ASSERT_EQ(SkillAnimParamD[0], 0.0f);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(SkillAnimParamC[i], 36.0f) << i;
    const AnimRun run = RunAnimOnStage(710, 0);
    EXPECT_TRUE(run.ended);
    EXPECT_TRUE(run.faults.empty()) << (run.faults.empty() ? "" : run.faults[0]);
}
