// The animations of skills 401-405: whole runs with their frame counts and
// sounds, and what their descriptions pin down: one hit for a whole bolt, the
// actor's recoil, the lance volley's own impact sound, the sparks' time-out,
// the order and shake of the five strikes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"

TEST_F(SkillAnimTest, Skills401To405RunAsTheirPhasesAddUp) {
    struct Case {
        uint16_t id;
        int frames;
        std::vector<std::pair<int, int>> sounds;  // (call, id) of the sounds other than the hits' 68
    };
    const Case cases[] = {
        // set-up, 32 charge frames and the switch, strike 0-89 and the
        // switch, 16 frames of lifting darkness
        {401, 141, {{0, 76}, {34, 109}, {34, 72}}},
        // set-up, 30 + 1 charge, throw 0-89 + 1, 30 return frames and the
        // clearing call; one launch sound for the four pieces
        {402, 154, {{0, 76}, {32, 72}}},
        // set-up, the 16 charge frames from the set-up's, strikes 1-119 with
        // a column launched every four frames, 16 frames of lifting darkness
        {405, 151, {{16, 72}, {20, 72}, {24, 72}, {28, 72}, {32, 72}}},
    };
    for (const Case& c : cases) {
        for (int32_t side : {0, 1}) {
            const AnimRun run = RunWholeCount(c.id, side, c.frames);
            EXPECT_EQ(SoundsOf(run, {72, 76, 109}), c.sounds) << c.id << " side " << side;
            EXPECT_EQ(run.poses.back()[size_t(side)], 0) << c.id;
            EXPECT_EQ(run.poses.back()[size_t(1 - side)], 2) << c.id;
        }
    }
}

TEST_F(SkillAnimTest, ABoltHitsOnceHoweverManyOfItsPartsPassThroughTheTarget) {
    for (uint16_t id : {401, 402}) {
        for (int32_t side : {0, 1}) {
            const AnimRun run = RunAnimOnStage(id, side);
            const std::vector<int> hits = SoundFrames(run, 68);
            ASSERT_EQ(hits.size(), 1u) << id << " side " << side;
            EXPECT_EQ(FirstPose(run, 1 - side, 2), hits[0]) << id;
        }
    }
}

TEST_F(SkillAnimTest, TheFallingBoltStandsAtTheTargetsXAndDarkensTheScreenTo64) {
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        for (int k = 0; k < 34; ++k) ASSERT_EQ(RunSkillAnim(401, side), 1);  // to the switch
        EXPECT_EQ(SkillAnimAlpha[kScreenTintSlot], 64.0f);
        const float x = DollCentre(GetBattler(1 - side)).x;
        int segments = 0;
        for (int i = 0; i < kSkillAnimSlotCount; ++i)
            if (SkillAnimAlpha[i] == 255.0f && i != kScreenTintSlot) {
                EXPECT_EQ(SkillAnimPos[i].x, x) << "slot " << i;
                ++segments;
            }
        EXPECT_EQ(segments, 4);
    }
}

TEST_F(SkillAnimTest, TheThrownBoltRecoilsTheActorFiveFramesAndTheSparkFollows) {
    for (int32_t side : {0, 1}) {
        Battler& actor = GetBattler(side);
        const float home = DollCentre(actor).x;
        const double d = side == 0 ? 1.0 : -1.0;
        ResetSkillAnimWork();
        for (int k = 0; k < 32; ++k) RunSkillAnim(402, side);  // set-up, charge and its switch
        std::vector<float> offsets;
        for (int k = 0; k < 90; ++k) {
            RunSkillAnim(402, side);
            offsets.push_back(actor.spriteX);
            // The spark stands 16 x 4 + 64 = 128 pixels in front of the
            // picture's centre, which has moved back with the recoil.
            bool found = false;
            for (int i = 0; i < 16; ++i)
                if (SkillAnimScale[i] == 4.0f && SkillAnimAlpha[i] == 255.0f &&
                    SkillAnimPos[i].x == float(double(home) - d * double(std::min(k + 1, 5) * 4) + 128.0 * d))
                    found = true;
            EXPECT_TRUE(found) << "throw frame " << k << " side " << side;
        }
        EXPECT_EQ(offsets[3], -16.0f);
        EXPECT_EQ(offsets[4], -20.0f);
        EXPECT_EQ(offsets[89], -20.0f);
        RunSkillAnim(402, side);  // the switch
        for (int k = 0; k < 5; ++k) RunSkillAnim(402, side);
        EXPECT_EQ(actor.spriteX, 0.0f);
        while (RunSkillAnim(402, side)) {}
        EXPECT_EQ(actor.spriteX, 0.0f);
    }
}

TEST_F(SkillAnimTest, TheLightningLancesImpactSoundsEvenInACallWithALaunch) {
    // The target drawn in so close that the middle lance reaches its body
    // with its first move (146 pixels before it, 100 after): its launch and
    // its impact fall into one call. The lance volley of skill 26 holds its
    // impact sound back in such a call; skill 403's impact has a guard of its
    // own.
    for (auto [id, impact, heard] : {std::tuple{uint16_t(26), 142, false}, std::tuple{uint16_t(403), 76, true}}) {
        const float front = DollCentre(GetBattler(0)).x + 128.0f;
        const float far = DollCentre(GetBattler(1)).x;
        AnimStage near;
        near.offset[1].x = far - (front + 146.0f);
        Stage(near);
        ASSERT_EQ(DollCentre(GetBattler(1)).x, front + 146.0f);
        const AnimRun run = RunAnimOnStage(id, 0);
        const std::vector<int> launches = SoundFrames(run, 139);
        ASSERT_EQ(launches.size(), 3u) << id;
        const std::vector<int> impacts = SoundFrames(run, impact);
        EXPECT_EQ(std::count(impacts.begin(), impacts.end(), launches[2]), heard ? 1 : 0) << id;
        Stage(AnimStage{});
    }
}

TEST_F(SkillAnimTest, TheHomingSparksEndTwoCallsAfterTheLastHitOrAfterTheirTimeOut) {
    // All four hit: the call after the last hit puts the actor back, the next answers 0.
    const AnimRun run = RunAnimOnStage(404, 0);
    ASSERT_TRUE(run.ended);
    const std::vector<int> hits = SoundFrames(run, 68);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(run.framesRunning, hits.back() + 2);
    EXPECT_EQ(SoundsOf(run, {76}), (std::vector<std::pair<int, int>>{{1, 76}, {60, 76}}));

    // Sparks that never reach the target: 240 flight frames, the switch, the
    // levels cleared, the actor back; then 0.
    ResetSkillAnimWork();
    for (int k = 0; k < 61; ++k) ASSERT_EQ(RunSkillAnim(404, 0), 1);
    GetBattler(1).spriteY = -3000.0f;
    int calls = 61;
    while (RunSkillAnim(404, 0)) ++calls;
    EXPECT_EQ(calls, 61 + 240 + 3);
    EXPECT_EQ(GetBattler(0).spriteMode, PoseNormal);
    GetBattler(1).spriteY = 0.0f;
}

TEST_F(SkillAnimTest, TheFiveStrikesBeginNearestTheActorAndShakeTheTarget) {
    for (int32_t side : {0, 1}) {
        Battler& target = GetBattler(1 - side);
        const float tx = DollCentre(target).x;
        ResetSkillAnimWork();
        for (int k = 0; k < 16; ++k) ASSERT_EQ(RunSkillAnim(405, side), 1);
        EXPECT_EQ(SkillAnimAlpha[kScreenTintSlot], 64.0f);
        // Strike frames 1-6: the shake runs -2, 0, 0, +2, +2, -2.
        std::vector<float> shake;
        for (int f = 1; f <= 6; ++f) {
            RunSkillAnim(405, side);
            shake.push_back(target.spriteX);
        }
        EXPECT_EQ(shake, (std::vector<float>{-2.0f, 0.0f, 0.0f, 2.0f, 2.0f, -2.0f}));
        // By frame 6 the column nearest the actor has its strike counter 5;
        // the farthest is not launched yet.
        const float nearX = float(double(tx) + (side == 0 ? -102.4 : 102.4));
        const float farX = float(double(tx) + (side == 0 ? 102.4 : -102.4));
        int nearSeen = 0, farSeen = 0;
        for (int i = 0; i < 5; ++i) {
            if (SkillAnimPos[i].x == nearX) nearSeen = int(SkillAnimParamA[i]);
            if (SkillAnimPos[i].x == farX) farSeen = int(SkillAnimParamA[i]) + 1;
        }
        EXPECT_EQ(nearSeen, 5) << side;
        EXPECT_EQ(farSeen, 1) << side;
        while (RunSkillAnim(405, side)) {}
        EXPECT_EQ(target.spriteX, 2.0f);  // the shake's last value stays
        EXPECT_EQ(SkillAnimAlpha[kScreenTintSlot], 0.0f);
        target.spriteX = 0.0f;
    }
}
