// The animations of skills 43-50: whole runs with their frame counts and
// sounds, and the hops, the plasters and the swell.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "battle_scene/background_anim.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/anims_030_041.h"
#include "skill_anims/anims_043_050.h"
#include "skill_anims/anims_051_059.h"
#include "skill_anims/anims_060_070.h"
#include "skill_anims/skill_anims.h"

// Frame counts as the phases add up, on dolls of size class 4 (so auras of
// 32 x 4 = 128 close in 11 frames of 12).
TEST_F(SkillAnimTest, Skills43To50LastAsTheirPhasesAddUp) {
    struct Case {
        uint16_t id;
        int frames;
        std::vector<std::pair<int, int>> sounds;  // (frame, sound); empty: not checked
    };
    // The four phases add up to the frame count: 1 + 1 + 31 + 31 = 64 for skill 49, 1 + 1 + 33 +
    // 33 = 68 for skill 48. Sound frames count from 0, so {1, 14} is sound 14 in the second call.
    const Case cases[] = {
        // set-up, one call, 31 frames out, 31 back
        {49, 64, {{1, 14}}},
        // set-up, one call, 33 shaking frames, 33 fading
        {48, 68, {{0, 29}}},
    };
    for (const Case& c : cases) {
        const std::array<AnimRun, 2> runs = RunWholeFromBothSides(c.id, c.frames, 4.0f, 4.0f, 7);
        // The expected length has gone into the run above by now, so a case without sounds still
        // uses its frame count.
        if (c.sounds.empty()) continue;
        for (int32_t side : {0, 1}) EXPECT_EQ(SoundFrames(runs[size_t(side)]), c.sounds) << c.id << " side " << side;
    }
}

TEST_F(SkillAnimTest, HopsLiftTheActorTenSizesTwiceThenTheRingsSpread) {
    Stage(AnimStage{{2.0f, 4.0f}});
    ResetSkillAnimWork();
    // The set-up call stays out of the list, so lift[0] is the first frame of the first hop.
    RunSkillAnim(45, 0);
    std::vector<float> lift;
    for (int f = 0; f < 18; ++f) {
        RunSkillAnim(45, 0);
        lift.push_back(GetBattler(0).spriteY);
    }
    // At size 2 frame k of a hop stands k x (9 - k) up: 8 at k = 1, the peak of 20 (ten sizes) at
    // k = 4 and 5, and 0 at k = 9, so the second hop starts from the ground.
    const std::vector<float> hop = {-8, -14, -18, -20, -20, -18, -14, -8, 0};
    EXPECT_EQ(std::vector<float>(lift.begin(), lift.begin() + 9), hop);
    EXPECT_EQ(std::vector<float>(lift.begin() + 9, lift.end()), hop);
    EXPECT_EQ(GetBattler(0).spriteMode, PoseActing);
}

TEST_F(SkillAnimTest, SkillFortyFourScattersItsPlastersInStepsOfSix) {
    // The scatter depends on the seed, so the bounds are tried on 40 x 3 = 120 plasters.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Stage(AnimStage{{4.0f, 4.0f}, {}, seed});
        ResetSkillAnimWork();
        // The set-up call alone must place and turn the plasters; no later frame is run.
        RunSkillAnim(44, 0);
        const Vec2 c = DollCentre(GetBattler(0));
        for (int k = 0; k < 3; ++k) {
            const double dx = SkillAnimPos[k].x - c.x, dy = SkillAnimPos[k].y - c.y;
            // 96 is 16 x 6, so adding it makes offsets down to -96 non-negative and keeps them on
            // the grid: -90 becomes 6, remainder 0.
            EXPECT_TRUE(std::fmod(dx + 96.0, 6.0) == 0.0 && dx >= -96.0 && dx <= 96.0) << dx;
            EXPECT_TRUE(std::fmod(dy + 96.0, 6.0) == 0.0 && dy >= -96.0 && dy <= 96.0) << dy;
            EXPECT_GE(SkillAnimAngle[k], 0.0f);
            EXPECT_LE(SkillAnimAngle[k], float(PI / 2.0) + 1e-6f);
        }
    }
}

TEST_F(SkillAnimTest, ThePlastersAndTheSwellLeaveThePictureAsTheyFoundIt) {
    for (uint16_t id : {44, 50}) {
        Stage(AnimStage{});
        GetBattler(0).spriteScaleX = GetBattler(0).spriteScaleY = 1.0f;
        ResetSkillAnimWork();
        // Holds the largest distance from scale 1 in either direction, so a squeeze to 0.8 counts
        // as 1.2 too.
        float widest = 1.0f;
        while (RunSkillAnim(id, 0)) widest = std::max(widest, std::fabs(GetBattler(0).spriteScaleX - 1.0f) + 1.0f);
        EXPECT_NEAR(widest, 1.2f, 1e-5) << id;
        // The peak may be off by rounding, but the scale at the end must be exactly 1, with no
        // drift left from the steps.
        EXPECT_EQ(GetBattler(0).spriteScaleX, 1.0f) << id;
        EXPECT_EQ(GetBattler(0).spriteScaleY, 1.0f) << id;
        EXPECT_EQ(GetBattler(0).spriteMode, PoseNormal) << id;
    }
}
