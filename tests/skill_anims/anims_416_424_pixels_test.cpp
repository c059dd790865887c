// A frame of skill 420's falling bolts through the renderer, on the demo
// sheets, where cell N of every sheet is filled with (70 + 67N mod 180,
// 70 + 131N mod 180, 70 + 29N mod 180) inside a white border, with its index
// at the top left, an arrow down its middle column and an alpha ramp along
// its bottom eighth.
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "framework/constants.h"
#include "framework/startup.h"
#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

namespace {

class FallingBoltFrames : public SkillAnimTest {
protected:
    void SetUp() override {
        graphics = true;
        SkillAnimTest::SetUp();
    }
    PixelImage DrawFront() {
        SetDrawTarget(MainScreen);
        SetClearColor(0, 0, 0);
        ClearDrawTarget();
        SetBlendMode(kBlendAlpha, 255);
        SetSampleFilter(0);
        DrawSkillAnimFront();
        FlushDrawCommands();
        return ReadPixels(MainScreen);
    }
};

}  // namespace

TEST_F(FallingBoltFrames, TheBoltsFallInTurnBesideTheTarget) {
    // Set-up, the acting frame and fall frames 0-13. The bolts start at
    // y = -288, 104 apart about the target's x (-156, -52, 52, 156 times d),
    // launched every 4 frames and falling 32 a frame from their launch on:
    // bolt 0 has fallen 14 times (y 160), bolt 1 10 times (y 32). Each is
    // cell 0 of kaminari_2.png (23 x 82) at scale 4: 92 wide, 328 high.
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        for (int k = 0; k < 2 + 14; ++k) ASSERT_EQ(RunSkillAnim(420, side), 1);
        const double d = side == 1 ? -1.0 : 1.0;
        const double x = DollCentre(GetBattler(1 - side)).x;
        const PixelImage out = DrawFront();
        // 20 pixels beside each bolt's middle column, 40 below its centre.
        EXPECT_TRUE(PixelNear(out, int(x - 156.0 * d - 20.0), 200, DemoCellColour(0), 3, "falling-bolts"));
        EXPECT_TRUE(PixelNear(out, int(x - 52.0 * d - 20.0), 72, DemoCellColour(0), 3, "falling-bolts"));
        // Between them (their edges 104 - 92 = 12 pixels apart), and under
        // bolt 1's foot (y 196), nothing.
        EXPECT_TRUE(PixelNear(out, int(x - 104.0 * d), 100, Rgba{0, 0, 0, 255}, 3, "falling-bolts"));
        EXPECT_TRUE(PixelNear(out, int(x - 52.0 * d - 20.0), 240, Rgba{0, 0, 0, 255}, 3, "falling-bolts"));
    }
}
