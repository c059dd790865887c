// The animations of skills 738-744 (741 is the fanned volley's): their
// timelines, the bouncing stars' contacts, the burst after the large ball's
// strike, the flickering doll, the dive and its pillar, and the falling
// pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"

namespace {

void CalmDolls() {
    for (int s : {0, 1}) {
        Battler& b = GetBattler(s);
        b.spriteMode = PoseNormal;
        b.spriteX = b.spriteY = b.spriteAngle = 0.0f;
    }
}

}  // namespace

TEST_F(SkillAnimTest, Skills738To744KeepTheirTimelines) {
    for (int32_t side : {0, 1}) {
        // 738: the stars leave on calls 17, 25, 33 and 41 (sound 71 each);
        // the bounce ends by frame 280 at the latest and the aura closes in
        // 11 calls.
        CalmDolls();
        const AnimRun stars = RunAnimOnStage(738, side);
        ASSERT_TRUE(stars.ended);
        EXPECT_TRUE(stars.faults.empty()) << (stars.faults.empty() ? "" : stars.faults.front());
        const std::vector<int> clinks = SoundFrames(stars, 71);
        ASSERT_GE(clinks.size(), 4u);
        EXPECT_EQ(std::vector<int>(clinks.begin(), clinks.begin() + 4), (std::vector<int>{16, 24, 32, 40}));
        EXPECT_LE(stars.framesRunning, 16 + 280 + 10);
        EXPECT_EQ(FirstPose(stars, side, 1), 0);
        EXPECT_EQ(stars.poses.back()[size_t(side)], 0);

        // 739: volleys on calls 18, 28 and 38; the aura closes in 11 calls
        // once phase 2 has ended on call 78 or before.
        CalmDolls();
        const AnimRun balls = RunAnimOnStage(739, side);
        ASSERT_TRUE(balls.ended);
        EXPECT_TRUE(balls.faults.empty());
        EXPECT_EQ(SoundFrames(balls, 71), (std::vector<int>{17, 27, 37}));
        EXPECT_LE(balls.framesRunning, 78 + 11);
        EXPECT_EQ(FirstPose(balls, side, 1), 1);
        EXPECT_NE(FirstPose(balls, 1 - side, 2), -1);

        // 740: the large ball leaves on call 18; phase 2 runs calls 18-107,
        // call 108 switches, 109-119 close the aura, call 120 answers 0.
        CalmDolls();
        const AnimRun burst = RunAnimOnStage(740, side);
        ASSERT_TRUE(burst.ended);
        EXPECT_TRUE(burst.faults.empty());
        EXPECT_EQ(burst.framesRunning, 119);
        EXPECT_EQ(SoundFrames(burst, 89), (std::vector<int>{17}));

        // 742: sound 158 on call 2; calls 3-92 flicker, 93 switches, 94
        // puts the doll back, 95 answers 0. The actor never shows acting.
        CalmDolls();
        const AnimRun flicker = RunAnimOnStage(742, side);
        EXPECT_EQ(flicker.framesRunning, 94);
        EXPECT_EQ(SoundFrames(flicker, 158), (std::vector<int>{1}));
        EXPECT_EQ(FirstPose(flicker, side, 1), -1);
        EXPECT_TRUE(flicker.faults.empty());

        // 744: pose 1 on call 2, the pictures show on calls 3 and 7 (sound
        // 113), call 103 switches, 104 ends, 105 answers 0.
        CalmDolls();
        const AnimRun words = RunAnimOnStage(744, side);
        EXPECT_TRUE(words.faults.empty());
        EXPECT_EQ(words.framesRunning, 104);
        EXPECT_EQ(SoundFrames(words, 113), (std::vector<int>{2, 6}));
        EXPECT_EQ(FirstPose(words, side, 1), 1);
        EXPECT_EQ(words.poses.back()[size_t(side)], 0);
    }
}

TEST_F(SkillAnimTest, TheLargeBallsStrikeSendsThreeVolleysThroughTheTarget) {
    for (int32_t side : {0, 1}) {
        CalmDolls();
        const AnimRun burst = RunAnimOnStage(740, side);
        // The strike's call requests 71 (the launch call would have 89
        // instead); the small balls leave on the 1st, 11th and 21st call
        // after it and touch the target on their first move (sound 68 once
        // per call, the target's hit pose).
        const std::vector<int> strike = SoundFrames(burst, 71);
        ASSERT_EQ(strike.size(), 1u);
        const int s = strike[0];
        EXPECT_EQ(FirstPose(burst, 1 - side, 2), s + 1);
        EXPECT_EQ(SoundFrames(burst, 68), (std::vector<int>{s + 1, s + 11, s + 21}));
    }
}

TEST_F(SkillAnimTest, TheBouncingStarsStrikeTheTargetThenTheActorThenTheTargetAgain) {
    // Each contact turns the star back along its flight; the contact with the
    // actor sets the target's hit pose too. The star rocks by at most pi/8.
    for (int32_t side : {0, 1}) {
        CalmDolls();
        ResetSkillAnimWork();
        int calls = 0;
        bool reachedThird = false;
        while (RunSkillAnim(738, side)) {
            ++calls;
            for (int i = 0; i < 4; ++i) {
                EXPECT_LE(std::fabs(SkillAnimAngle[i]), float(std::acos(-1.0) / 8.0) + 1e-6f);
                EXPECT_GE(SkillAnimParamC[i], 0.0f);
                EXPECT_LE(SkillAnimParamC[i], 3.0f);
            }
            reachedThird = reachedThird || SkillAnimParamC[0] == 3.0f;
            if (calls > 400) break;
        }
        EXPECT_TRUE(reachedThird) << "side " << side;
        EXPECT_EQ(GetBattler(1 - side).spriteMode, PoseHit);
    }
}

TEST_F(SkillAnimTest, TheFlickeringDollDrawsCloserEveryRound) {
    for (int32_t side : {0, 1}) {
        CalmDolls();
        Battler& actor = GetBattler(side);
        ResetSkillAnimWork();
        RunSkillAnim(742, side);
        RunSkillAnim(742, side);
        std::vector<float> places;
        for (int n = 0; n < 90; ++n) {
            ASSERT_EQ(RunSkillAnim(742, side), 1);
            places.push_back(actor.spriteX);
        }
        EXPECT_EQ(places[0], 128.0f);
        EXPECT_EQ(places[1], -128.0f);
        EXPECT_EQ(places[2], 0.0f);
        EXPECT_EQ(places[3], 124.0f);
        EXPECT_EQ(places[87], 12.0f);
        EXPECT_EQ(places[88], -12.0f);
        EXPECT_EQ(places[89], 0.0f);
        EXPECT_EQ(RunSkillAnim(742, side), 1);  // the switch
        EXPECT_EQ(RunSkillAnim(742, side), 1);  // the doll back in place
        EXPECT_EQ(actor.spriteX, 0.0f);
        EXPECT_EQ(RunSkillAnim(742, side), 0);
    }
}

TEST_F(SkillAnimTest, TheDivingOrbRaisesAPillarWhereItLands) {
    for (int32_t side : {0, 1}) {
        CalmDolls();
        Battler& target = GetBattler(1 - side);
        target.spriteX = 5.0f;  // set back to 0 when the darkening has lifted
        ResetSkillAnimWork();
        int call = 0;
        auto step = [&] {
            ++call;
            return RunSkillAnim(743, side);
        };
        // Gathering: calls 2-65; the darkening reaches 128 and the orb scale 4.
        while (call < 65) ASSERT_EQ(step(), 1);
        EXPECT_EQ(SkillAnimAlpha[1000], 128.0f);
        EXPECT_EQ(SkillAnimScale[0], 4.0f);
        for (int k = 10; k <= 25; ++k) EXPECT_EQ(SkillAnimScale[k], 0.0f) << "ray " << k;
        // The dive: the landing call L shows no orb and starts the pillar at
        // the orb's x.
        int landing = 0;
        while (landing == 0) {
            ASSERT_EQ(step(), 1);
            ASSERT_LT(call, 400);
            if (SkillAnimParamB[1] != 0.0f) landing = call;
        }
        EXPECT_EQ(SkillAnimAlpha[0], 0.0f);
        EXPECT_EQ(SkillAnimPos[1].x, SkillAnimPos[0].x);
        EXPECT_EQ(target.spriteMode, PoseHit);
        // It widens on calls L to L + 9, stands to L + 73, narrows on L + 74
        // to L + 114; call L + 115 ends the dive.
        while (call < landing + 8) step();
        EXPECT_LT(SkillAnimScale[1], 4.0f);
        step();
        EXPECT_EQ(SkillAnimScale[1], 4.0f);
        while (call < landing + 73) step();
        EXPECT_EQ(SkillAnimScale[1], 4.0f);
        step();
        EXPECT_LT(SkillAnimScale[1], 4.0f);
        while (call < landing + 114) step();
        EXPECT_EQ(SkillAnimScale[1], 0.0f);
        EXPECT_EQ(SkillAnimPhase, 2);
        step();
        EXPECT_EQ(SkillAnimPhase, 3);
        // 33 calls of the darkening lifting, then 0.
        int lifting = 0;
        while (step()) ++lifting;
        EXPECT_EQ(lifting, 33);
        EXPECT_EQ(target.spriteX, 0.0f);
        EXPECT_EQ(GetBattler(side).spriteMode, PoseNormal);
    }
}

TEST_F(SkillAnimTest, TheFallingPicturesReboundOnceFromTheTarget) {
    for (int32_t side : {0, 1}) {
        CalmDolls();
        const Vec2 t = DollCentre(GetBattler(1 - side));
        ResetSkillAnimWork();
        RunSkillAnim(744, side);
        // Above the screen, within 15 size classes of the target's x.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(SkillAnimPos[i].y, -128.0f);
            EXPECT_LE(std::fabs(SkillAnimPos[i].x - t.x), 60.0f);
        }
        int rebounds = 0;
        float lastVy = 0.0f;
        while (RunSkillAnim(744, side)) {
            if (SkillAnimParamD[0] == 1.0f && rebounds == 0) {
                rebounds = 1;
                EXPECT_EQ(SkillAnimVel[0].y, -12.0f);
                lastVy = -12.0f;
            }
            if (rebounds) {
                // Afterwards it only falls faster: no second rebound.
                EXPECT_GE(SkillAnimVel[0].y, lastVy);
                lastVy = SkillAnimVel[0].y;
            }
            EXPECT_LE(SkillAnimAlpha[0], 255.0f);
        }
        EXPECT_EQ(rebounds, 1);
        EXPECT_EQ(SkillAnimAlpha[0], 255.0f);
        EXPECT_EQ(SkillAnimAlpha[1], 255.0f);
    }
}
