// Skill animations of ids 501-510: whole runs with the call counts their
// phases give on the standard stage (size class 4 on both sides), and the
// rules that those counts and their looks rest on.
#include <gtest/gtest.h>

#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"

TEST_F(SkillAnimTest, SkillsOf501To510RunTheirWholeCounts) {
    struct Case {
        uint16_t id;
        int framesRunning;
    };
    // The throwing point stands 128 pixels in front of the actor, 520 short
    // of the target's centre, which counts a hit within 128.
    const Case cases[] = {
        // set-up 1, beams 60, orbs n = 0-120 and the leaving call, fade 32
        {501, 215},
        // set-up 1, charge 30 and the leaving call; the muzzle grows on
        // c = 1-29 to 5.4375 and shrinks from c = 130, below 0 on c = 159;
        // the leaving call; the closing call
        {502, 193},
        // set-up 1, charge 16; orb 0 hits on its 9th move (n = 8) and starts
        // orb 1 at once, which hits on n = 16 and starts orb 2 (n = 24); its
        // level is out 16 frames later (n = 39); the leaving call, closing 33
        {503, 91},
        // set-up 1, charge 16; ring s (start 10v + 2f) hits on its 25th move
        // of 16; ring 6 (255) is out last, on n = 59; the leaving call,
        // closing 11
        {505, 89},
        // set-up 1, charge 16, arrows n = 0-85 and the leaving call, closing 11
        {507, 115},
        // set-up 1, charge 16; orbs of 24 a frame hit on their 17th move, the
        // last on n = 36 and out on n = 51; the leaving call, closing 11
        {508, 81},
        // set-up 1, gathering 16, spiral 120 and the leaving call, closing 17
        {510, 155},
    };
    for (const Case& c : cases) RunWholeFromBothSides(c.id, c.framesRunning, 4.0f, 4.0f, c.id);
}

TEST_F(SkillAnimTest, TheOrbsOf501StartFromTheCentrePairByPairWithOneSoundEach) {
    const AnimRun run = RunAnimOnStage(501, 0);
    // Phase-2 frame n is step call 61 + n; pair k starts on n = 5k.
    std::vector<int> starts;
    for (int k = 0; k < 16; ++k) starts.push_back(61 + 5 * k);
    EXPECT_EQ(SoundFrames(run, 89), starts);
    EXPECT_EQ(SoundFrames(run, 41), std::vector<int>{1});
}

TEST_F(SkillAnimTest, EachOrbOf503DarkensTheTargetByAThird) {
    ResetSkillAnimWork();
    std::vector<float> tint;
    while (RunSkillAnim(503, 0)) tint.push_back(GetBattler(1).tintLevel);
    // Hits on orb frames 8, 16 and 24 (calls 26, 34 and 42, from index 0).
    EXPECT_EQ(tint[24], 0.0f);
    EXPECT_EQ(tint[25], 85.0f);
    EXPECT_EQ(tint[33], 170.0f);
    EXPECT_EQ(tint[41], 255.0f);
    EXPECT_EQ(GetBattler(1).tintLevel, 0.0f);
    EXPECT_EQ(GetBattler(1).spriteMode, PoseHit);
}

TEST_F(SkillAnimTest, ThePairsOf510StayLevelAndMirrorEachOtherAboutTheTarget) {
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        const float axis = DollCentre(GetBattler(1 - side)).x;
        for (int call = 0; call < 1 + 16 + 100; ++call) {
            ASSERT_EQ(RunSkillAnim(510, side), 1);
            if (call < 17) continue;
            for (int k = 0; k < 16; ++k) {
                EXPECT_NEAR(SkillAnimPos[k].y, SkillAnimPos[100 + k].y, 1e-3) << k;
                EXPECT_NEAR(SkillAnimPos[k].x - axis, axis - SkillAnimPos[100 + k].x, 1e-3) << k;
            }
        }
        EXPECT_EQ(GetBattler(1 - side).spriteMode, PoseHit);
    }
}
