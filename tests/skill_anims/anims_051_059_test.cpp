// The animations of skills 51-59: whole runs with their frame counts and
// sounds, and the ring of lights' end.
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
TEST_F(SkillAnimTest, Skills51To59LastAsTheirPhasesAddUp) {
    struct Case {
        uint16_t id;
        int frames;
        std::vector<std::pair<int, int>> sounds;  // (frame, sound); empty: not checked
    };
    const Case cases[] = {
        // set-up, 64 ring frames, one call, 32 fading and the one that ends it
        {51, 99, {{1, 71}, {9, 71}, {17, 71}, {25, 71}, {33, 71}, {41, 71}, {49, 71}, {57, 71}}},
        // 16 waiting (the set-up's included), then counters 1-89; 90 ends at once
        {58, 105, {}},
    };
    for (const Case& c : cases) {
        const std::array<AnimRun, 2> runs = RunWholeFromBothSides(c.id, c.frames, 4.0f, 4.0f, 7);
        if (c.sounds.empty()) continue;
        for (int32_t side : {0, 1}) EXPECT_EQ(SoundFrames(runs[size_t(side)]), c.sounds) << c.id << " side " << side;
    }
}

TEST_F(SkillAnimTest, TheRingOfLightsEndsWithItsLastSpriteDarkAndTheOthersDim) {
    ResetSkillAnimWork();
    while (RunSkillAnim(51, 1)) {
    }
    for (int k = 0; k < 7; ++k) EXPECT_EQ(SkillAnimAlpha[k], 31.0f) << k;
    EXPECT_EQ(SkillAnimAlpha[7], 0.0f);
    // Side 1's ring runs counter-clockwise: sprite 2 stands left of the centre.
    const Vec2 c = DollCentre(GetBattler(1));
    EXPECT_NEAR(SkillAnimPos[2].x, c.x - 128.0f, 1e-3);
    EXPECT_NEAR(SkillAnimPos[2].y, c.y, 1e-3);
}
