// Skill animations of ids 601-607: whole runs with the call counts their
// phases give on the standard stage (size class 4 on both sides, both dolls'
// centres at one height), and the behaviours those counts rest on.
#include <gtest/gtest.h>

#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"

TEST_F(SkillAnimTest, SkillsOf601To607RunTheirWholeCounts) {
    struct Case {
        uint16_t id;
        int framesRunning;
    };
    const Case cases[] = {
        // set-up 1, darkening 16, rising 120 and the leaving call, closing 17
        // and the ending call
        {601, 156},
        // set-up 1, darkening 30, beams 60, the actor's opacity 48, brightening 31
        {602, 170},
        // set-up 1, fade-in 30 and the leaving call, crossing 15 and the
        // leaving call, fade-out 30 and the ending call
        {604, 79},
        {605, 124},  // set-up 1, pose 1, falling 120 and the leaving call, closing 1
        // The orb sets off 128 in front of the actor, 520 short of the
        // target's centre at its height: its 27th move (x 81 short, y 81
        // above) comes within 128 (its 26th: 97.5 short, 91 above, does not).
        // Charge 16 with the set-up; the lob G = 1-27 hits, the cloud holds
        // 16 frames and fades 32 (0 at G = 73), G = 74 sees it out; wind-down
        // 11 from the call after.
        {606, 16 + 74 + 11},
        {607, 229},  // set-up 1, fade-in 91, holding 31, fade-out 90 and 16
    };
    for (const Case& c : cases) RunWholeFromBothSides(c.id, c.framesRunning, 4.0f, 4.0f, c.id);
}

TEST_F(SkillAnimTest, EachRisingSpriteOf601StartsWithItsOwnSoundAndHitsTheTarget) {
    const AnimRun run = RunAnimOnStage(601, 0);
    // Rising frame F is call 17 + F (from 0); the sprites start on F = 0, 4 ... 68.
    std::vector<int> starts;
    for (int k = 0; k < 18; ++k) starts.push_back(17 + 4 * k);
    EXPECT_EQ(SoundFrames(run, 71), starts);
    EXPECT_EQ(run.poses[16][0], 1);
    EXPECT_EQ(run.poses[17][1], 2);
    EXPECT_EQ(run.poses.back()[0], 0);
}

TEST_F(SkillAnimTest, TheActorOf602VanishesThenFadesInOutAndInAgain) {
    ResetSkillAnimWork();
    std::vector<float> alpha;
    while (RunSkillAnim(602, 0)) alpha.push_back(GetBattler(0).spriteAlpha);
    ASSERT_EQ(alpha.size(), 170u);
    // Hidden from the set-up through the 60 beam frames (calls 0-90); then
    // 16 calls of 255 / 16 up, 16 down, 16 up.
    EXPECT_EQ(alpha[0], 0.0f);
    EXPECT_EQ(alpha[90], 0.0f);
    EXPECT_EQ(alpha[91], 15.9375f);
    EXPECT_EQ(alpha[106], 255.0f);
    EXPECT_EQ(alpha[114], 127.5f);
    EXPECT_EQ(alpha[122], 0.0f);
    EXPECT_EQ(alpha[138], 255.0f);
    EXPECT_EQ(alpha.back(), 255.0f);
    EXPECT_EQ(GetBattler(0).spriteMode, PoseNormal);
    EXPECT_EQ(GetBattler(1).spriteMode, PoseHit);
}

TEST_F(SkillAnimTest, TheBeamsOf604CrossAtTheTargetAndStrikeOnTheirNinthFrame) {
    const AnimRun run = RunAnimOnStage(604, 0);
    // The fade-in's first call (1) and crossing frame 8 (call 1 + 31 + 8).
    EXPECT_EQ(SoundFrames(run, 150), std::vector<int>{1});
    EXPECT_EQ(SoundFrames(run, 141), std::vector<int>{40});
    EXPECT_EQ(run.poses[39][1], 0);
    EXPECT_EQ(run.poses[40][1], 2);

    ResetSkillAnimWork();
    for (int k = 0; k < 1 + 31 + 6; ++k) RunSkillAnim(604, 0);
    // After six moves of 64 each beam has passed the target's centre by 24.
    const float ty = DollCentre(GetBattler(1)).y;
    for (int c = 0; c < 6; ++c) {
        EXPECT_FLOAT_EQ(SkillAnimPos[2 * c].y, ty + 24.0f) << c;
        EXPECT_FLOAT_EQ(SkillAnimPos[2 * c + 1].y, ty - 24.0f) << c;
    }
}

TEST_F(SkillAnimTest, TheFlamesOf605BounceOffTheTargetAndTheGroundOnceEach) {
    struct Case {
        float targetLift;  // the target's sprite y offset
        bool hit;
    };
    // Lifted 2000 pixels the target's picture is out of the flames' way:
    // they only bounce off the ground.
    for (const Case& c : {Case{0.0f, true}, Case{-2000.0f, false}}) {
        Stage(AnimStage{{4.0f, 4.0f}, {Vec2{}, Vec2{0.0f, c.targetLift}}, 605});
        ResetSkillAnimWork();
        std::vector<int> bounces(6, 0);
        std::vector<float> lastVy(6, 0.0f);
        bool hitPose = false;
        while (RunSkillAnim(605, 0)) {
            for (int i = 0; i < 6; ++i) {
                if (SkillAnimVel[i].y == -12.0f && lastVy[i] != -12.0f) ++bounces[i];
                lastVy[i] = SkillAnimVel[i].y;
            }
            hitPose = hitPose || GetBattler(1).spriteMode == PoseHit;
        }
        EXPECT_EQ(hitPose, c.hit) << c.targetLift;
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(bounces[i], c.hit ? 2 : 1) << "flame " << i << " lift " << c.targetLift;
            EXPECT_EQ(SkillAnimParamC[i], c.hit ? 1.0f : 0.0f) << "flame " << i;
            EXPECT_EQ(SkillAnimParamD[i], 1.0f) << "flame " << i;
        }
    }
}

TEST_F(SkillAnimTest, TheOrbOf606ThatMissesLobsOnTo180FramesWithoutACloud) {
    // The target steps 600 pixels up after the set-up: the orb flies to
    // where it stood.
    ResetSkillAnimWork();
    int calls = 0;
    bool cloud = false;
    while (RunSkillAnim(606, 0)) {
        if (++calls == 1) GetBattler(1).spriteY = -600.0f;
        cloud = cloud || SkillAnimAlpha[100] > 0.0f;
    }
    // Charge 16, lob G = 1-179, wind-down 11.
    EXPECT_EQ(calls, 16 + 179 + 11);
    EXPECT_FALSE(cloud);
    EXPECT_EQ(GetBattler(1).spriteMode, PoseNormal);
}

TEST_F(SkillAnimTest, TheCloudOf606HoldsSixteenFramesFadesInThirtyTwoAndEndsTheLobTwoCallsLater) {
    ResetSkillAnimWork();
    std::vector<float> cloud;
    std::vector<int> phase;
    while (RunSkillAnim(606, 0)) {
        cloud.push_back(SkillAnimAlpha[100]);
        phase.push_back(SkillAnimPhase);
    }
    // The hit on call 16 + 26 (from 0).
    const int hit = 42;
    EXPECT_EQ(cloud[hit - 1], 0.0f);
    for (int k = 0; k < 15; ++k) EXPECT_EQ(cloud[hit + k], 255.0f) << k;
    EXPECT_EQ(cloud[hit + 15], 255.0f - 7.96875f);
    EXPECT_EQ(cloud[hit + 46], 0.0f);
    EXPECT_EQ(phase[hit + 47], 2);
    EXPECT_EQ(phase[hit + 48], 3);
}

TEST_F(SkillAnimTest, TheOrbsOf607FadeInTenFramesApartWithoutAnyPose) {
    const AnimRun run = RunAnimOnStage(607, 1);
    // Fade-in frame F is call 1 + F.
    EXPECT_EQ(SoundFrames(run, 89), (std::vector<int>{1, 11, 21}));
    for (const auto& poses : run.poses) {
        EXPECT_EQ(poses[0], 0);
        EXPECT_EQ(poses[1], 0);
    }
    // Each orb climbs 4.25 a frame from its start: orb 2, starting on F = 20,
    // is at 255 on F = 79.
    ResetSkillAnimWork();
    for (int k = 0; k < 1 + 79; ++k) RunSkillAnim(607, 1);
    EXPECT_EQ(SkillAnimAlpha[2], 255.0f - 4.25f);
    RunSkillAnim(607, 1);
    EXPECT_EQ(SkillAnimAlpha[2], 255.0f);
    EXPECT_EQ(SkillAnimAlpha[1001], 64.0f);
}
