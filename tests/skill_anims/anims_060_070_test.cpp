// The animations of skills 60-70: whole runs with their frame counts and
// sounds, and the talismans' darkening, the sway and the stampede.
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
TEST_F(SkillAnimTest, Skills60To70LastAsTheirPhasesAddUp) {
    struct Case {
        uint16_t id;
        int frames;
        std::vector<std::pair<int, int>> sounds;  // (frame, sound); empty: not checked
    };
    const Case cases[] = {
        // set-up, 16 opening, 90 staring and the call that ends it, 17 closing
        {68, 125, {{16, 32}}},
        // set-up, 179 running, the end
        {65, 181, {}},
        // set-up alone, 16 charging, gathering 1-59 with burst 60, burst
        // 61-149 and the call at 150, 11 closing
        {63, 178, {}},
        // the same with the charge's first frame in the set-up
        {64, 177, {}},
    };
    for (const Case& c : cases) {
        const std::array<AnimRun, 2> runs = RunWholeFromBothSides(c.id, c.frames, 4.0f, 4.0f, 7);
        if (c.sounds.empty()) continue;
        for (int32_t side : {0, 1}) EXPECT_EQ(SoundFrames(runs[size_t(side)]), c.sounds) << c.id << " side " << side;
    }
}

TEST_F(SkillAnimTest, TalismansDarkenTheFieldTo64InSixteenFramesAndBackInSixteen) {
    ResetSkillAnimWork();
    std::vector<float> tint;
    while (RunSkillAnim(60, 0)) tint.push_back(SkillAnimAlpha[kScreenTintSlot]);
    ASSERT_EQ(tint.size(), 99u);
    EXPECT_EQ(tint[15], 60.0f);  // ring frame 15
    EXPECT_EQ(tint[16], 64.0f);
    EXPECT_EQ(tint[64], 64.0f);  // the ring's last call
    EXPECT_EQ(tint[65 + 15], 4.0f);  // fade frame 15
    EXPECT_EQ(tint[65 + 16], 0.0f);
}

TEST_F(SkillAnimTest, TheSwayRunsOneToNineteenAndBackAndEndsCentred) {
    ResetSkillAnimWork();
    while (SkillAnimPhase < 2) RunSkillAnim(66, 0);  // the set-up and the glow's growth
    std::vector<float> sway;
    for (int k = 0; k < 40; ++k) {
        RunSkillAnim(66, 0);
        sway.push_back(GetBattler(0).spriteX);
    }
    EXPECT_EQ(sway[18], 19.0f);
    EXPECT_EQ(sway[19], 18.0f);
    EXPECT_EQ(sway[39], -2.0f);
    while (RunSkillAnim(66, 0)) {
    }
    EXPECT_EQ(GetBattler(0).spriteX, 0.0f);
    EXPECT_EQ(GetBattler(0).tintLevel, 0.0f);
}

TEST_F(SkillAnimTest, TheStampedeComesFromTheActorsSideAndShakesTheField) {
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        RunSkillAnim(65, side);
        // Side 0's line stands from -540 to -1440 left of the screen, side
        // 1's from 1440 to 2340 right of it; runner 0 leads either way.
        EXPECT_EQ(SkillAnimPos[0].x, side == 0 ? -540.0f : 1440.0f);
        EXPECT_EQ(SkillAnimPos[15].x, side == 0 ? -1440.0f : 2340.0f);
        EXPECT_EQ(SkillAnimPos[0].y, 458.0f);
        RunSkillAnim(65, side);
        RunSkillAnim(65, side);
        EXPECT_FLOAT_EQ(ScreenShake.y, float(8.0 * std::sin(2 * PI / 150.0)));
        RunSkillAnim(65, side);
        RunSkillAnim(65, side);
        EXPECT_EQ(ScreenShake.y, 0.0f);  // counter 4: still on even pairs
        while (RunSkillAnim(65, side)) {
        }
        EXPECT_EQ(ScreenShake.y, 0.0f);
        EXPECT_EQ(GetBattler(1 - side).spriteMode, PoseHit);  // the runners crossed the target
    }
}
