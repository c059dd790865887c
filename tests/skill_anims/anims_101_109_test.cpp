// Skill animations of ids 101-109: whole runs with their exact frame counts
// and the rules they rest on: a picture level brought back exactly, the
// fire javelin's mirrored flash.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "framework/constants.h"
#include "battle/battle_state.h"
#include "framework/startup.h"
#include "platform/draw.h"
#include "skill_anims/kit/orbits.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

namespace {

struct WholeRun {
    uint16_t id;
    int framesRunning;  // step calls answering 1 on the standard stage (size class 4 on both sides)
};

// Worked out from each animation's phases; the charge radius of size 4 is
// 128, which a closing of 12 a frame takes 11 frames to bring to 0.
const WholeRun kWholeRuns[] = {
    {101, 119},  // set-up 1, charge 16, pillars 90 + the switching call, fade 11
    // set-up 1, charge 65 + the switching call, shot 24 (the ball hits on
    // its 9th move and has faded out 16 calls later; the next call is the
    // fade's first), fade 16
    {102, 107},
    // set-up 1, charge 16, hail 47 (the last group, launched on counter 22,
    // hits on its 26th move; the next call is the fade's first), fade 11
    {107, 75},
    {103, 258},  // set-up 1, gathering 60, bursts 180 + 1, fade 102 / 6.375 = 16
    {105, 111},  // set-up 1, kindle 1, burning 90 + 1, fade 17 + the call that finds 17
    {108, 244},  // set-up 1, crossing 120 + 1, bursting 120 + 1, end 1
    {109, 185},  // set-up 1, gathering 60, blasts 91 + 1, fade 255 / 7.96875 = 32
};

}  // namespace

TEST_F(SkillAnimTest, FireAnimations101To109TakeTheirExactFrameCounts) {
    for (const WholeRun& w : kWholeRuns) RunWholeFromBothSides(w.id, w.framesRunning, 4.0f, 4.0f, w.id);
}

TEST_F(SkillAnimTest, TheFireBallDollComesBackAtExactlyItsFormerLevel) {
    // A level of 200 is no whole multiple of its thirtieths.
    Battler& actor = GetBattler(0);
    actor.spriteAlpha = 200.0f;
    ResetSkillAnimWork();
    std::vector<float> levels;
    while (RunSkillAnim(104, 0)) levels.push_back(actor.spriteAlpha);
    // After the set-up, 31 vanish frames: 200 - 31 x 200 / 30 is below 0.
    ASSERT_GT(levels.size(), 33u);
    EXPECT_EQ(levels[31], 0.0f);
    EXPECT_EQ(levels.back(), 200.0f);
    EXPECT_EQ(actor.spriteMode, PoseNormal);
    EXPECT_EQ(GetBattler(1).spriteMode, PoseHit);
}

TEST_F(SkillAnimTest, TheFireJavelinFlashIsMirroredForSideOneOnly) {
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        int calls = 0;
        while (SkillAnimAlpha[3] == 0.0f && calls < 200 && RunSkillAnim(106, side)) ++calls;
        ASSERT_GT(SkillAnimAlpha[3], 0.0f) << side;
        ResetDrawTrace();
        DrawSkillAnimFront();
        const DrawCommand* flash = nullptr;
        for (const DrawCommand& c : GetDrawTrace())
            if (c.kind == DrawKind::Quad && c.blendMode == kBlendAlpha && c.blendLevel == 255 && c.image != 0)
                flash = flash ? flash : &c;
        ASSERT_NE(flash, nullptr) << side;
        EXPECT_EQ(flash->u[0] > flash->u[1], side == 1) << side;
        // Drawn upright: its top edge level.
        EXPECT_NEAR(flash->y[0], flash->y[1], 1e-3) << side;
    }
}
