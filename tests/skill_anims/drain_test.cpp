// The end-of-turn drain's animation (id 1023).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "framework/constants.h"
#include "battle/battle_state.h"
#include "framework/startup.h"
#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

namespace {

// Side 0 gains the health: side 1's doll is drained.
constexpr int32_t kGainingSide = 0;

}  // namespace

TEST_F(SkillAnimTest, TheDrainRuns72FramesWithItsSoundsAndAllOfItIsGoneAfterwards) {
    const AnimRun run = RunAnimOnStage(kDrainAnimId, kGainingSide);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.framesRunning, 72);
    EXPECT_TRUE(run.faults.empty()) << run.faults.front();
    for (size_t f = 0; f < run.sounds.size(); ++f)
        EXPECT_EQ(run.sounds[f], (f == 0 || f == 6 || f == 12 ? std::vector<int>{138} : std::vector<int>{})) << f;
    for (const auto& poses : run.poses) EXPECT_EQ(poses[0] + poses[1], 0);  // no pose changes
    // It stays current after its last step and draws nothing visible.
    EXPECT_EQ(CurrentSkillAnimId, kDrainAnimId);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(SkillAnimAlpha[i], 0.0f);
    EXPECT_EQ(SkillAnimAlpha[100], 0.0f);
    EXPECT_EQ(SkillAnimScale[kAuraSlot], 0.0f);
}

TEST_F(SkillAnimTest, TheDrainBurstsARingOnTheDrainedDollAndMeetsAtTheGainingOne) {
    Stage(AnimStage{{4.0f, 2.0f}, {Vec2{}, Vec2{-20.0f, 6.0f}}});
    const Vec2 drained = DollCentre(GetBattler(1)), gaining = DollCentre(GetBattler(0));
    SkillAnimFrame = 1024;  // whatever the previous animation left
    ResetSkillAnimWork();
    const float flash[] = {255, 255, 255, 255, 255, 207, 159, 111, 63, 15, 0, 0};
    for (int frame = 0; frame < 72; ++frame) {
        ASSERT_EQ(RunSkillAnim(kDrainAnimId, kGainingSide), 1) << frame;
        if (frame < 12) {
            EXPECT_EQ(SkillAnimAlpha[100], flash[frame]) << frame;
        }
        if (frame == 4) {
            EXPECT_EQ(SkillAnimAlpha[0], 0.0f);
        }
        if (frame == 14 || frame == 24)  // ten moves of 12 pixels: a ring of radius 120, then held
            for (int i = 0; i < 5; ++i) {
                EXPECT_NEAR(SkillAnimPos[i].x, drained.x + 120.0 * std::cos(i * 2 * PI / 5), 1e-3) << i;
                EXPECT_NEAR(SkillAnimPos[i].y, drained.y + 120.0 * std::sin(i * 2 * PI / 5), 1e-3) << i;
                EXPECT_EQ(SkillAnimAlpha[i], 255.0f);
            }
        if (frame == 54)  // thirty moves from frame 25: at the gaining doll
            for (int i = 0; i < 5; ++i) {
                EXPECT_NEAR(SkillAnimPos[i].x, gaining.x, 1e-2) << i;
                EXPECT_NEAR(SkillAnimPos[i].y, gaining.y, 1e-2) << i;
            }
        if (frame == 56) {
            EXPECT_EQ(SkillAnimScale[0], 3.75f);  // the first fading call
        }
    }
    EXPECT_EQ(RunSkillAnim(kDrainAnimId, kGainingSide), 0);
    EXPECT_EQ(RunSkillAnim(kDrainAnimId, kGainingSide), 0);  // called again, it stays done
}

TEST_F(SkillAnimTest, DrainOrbsOfDollsInOnePlaceStayWhereTheyAre) {
    // Both centres on one spot: the flight has length 0 and moves nothing.
    Stage(AnimStage{{4.0f, 4.0f}, {Vec2{324.0f, 0.0f}, Vec2{324.0f, 0.0f}}});
    ASSERT_EQ(DollCentre(GetBattler(0)).x, DollCentre(GetBattler(1)).x);
    const AnimRun run = RunAnimOnStage(kDrainAnimId, 1);
    EXPECT_EQ(run.framesRunning, 72);
    EXPECT_TRUE(run.faults.empty()) << run.faults.front();
}

using SkillAnimPixels = SkillAnimPixelTest;

TEST_F(SkillAnimPixels, TheDrainFlashesOnTheDrainedDollAndItsOrbsRingIt) {
    const Vec2 drained = DollCentre(GetBattler(1));
    // Cell 3 of the demo sheets: (70 + 201 % 180, 70 + 393 % 180, 70 + 87 % 180).
    const Rgba cell3{91, 103, 157, 255};
    ResetSkillAnimWork();
    for (int frame = 0; frame <= 2; ++frame) RunSkillAnim(kDrainAnimId, kGainingSide);
    // The flash: oodama.png cell 3 (34 x 34) at scale 4, added at 255 on the
    // drained doll's centre; a plain point of the cell, 7.5 pixels left of
    // its middle and 5 below, lies 30 left and 20 below on the screen.
    PixelImage out = DrawFront();
    EXPECT_TRUE(PixelNear(out, int(drained.x) - 30, int(drained.y) + 20, cell3, 3, "drain-flash"));
    EXPECT_TRUE(PixelNear(out, int(drained.x) + 100, int(drained.y) + 100, Rgba{0, 0, 0, 255}, 3, "drain-flash"));
    // Frame 14: the flash is out, orb 0 (tyuudama.png cell 3, 18 x 18 at
    // scale 4) stands 120 pixels right of the centre.
    for (int frame = 3; frame <= 14; ++frame) RunSkillAnim(kDrainAnimId, kGainingSide);
    out = DrawFront();
    EXPECT_TRUE(PixelNear(out, int(drained.x) + 120 - 14, int(drained.y) + 10, cell3, 3, "drain-orb"));
    EXPECT_TRUE(PixelNear(out, int(drained.x) - 30, int(drained.y) + 20, Rgba{0, 0, 0, 255}, 3, "drain-orb"));
}
