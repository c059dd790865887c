// Frames of skills 468 and 473 through the renderer, on the demo sheets, where
// cell N of every sheet is filled with (70 + 67N mod 180, 70 + 131N mod 180,
// 70 + 29N mod 180) inside a white border.
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "framework/constants.h"
#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

namespace {

class LightEndFrames : public SkillAnimPixelTest {
protected:
};

const Rgba kCell8{246, 218, 122, 255};
const Rgba kBlack{0, 0, 0, 255};

}  // namespace

TEST_F(LightEndFrames, TheJoiningBeamIsAQuadOfItsHalfWidthAboutItsLine) {
    // Side 0, actor of size class 1: P = actor centre + (32, 0), S = P + (128,
    // 0). After the 16 charge calls and sweep frames 1-59 every half-width is
    // 20: the joining beam covers 20 pixels either side of the line P-S in
    // laser cell 8, added at 255. The aura at P is 32 across 16 wide.
    AnimStage stage;
    stage.size[0] = 1.0f;
    Stage(stage);
    RunCalls(473, 0, 16 + 59);
    const Vec2 a = DollCentre(GetBattler(0));
    const int x = int(a.x) + 70, y = int(a.y);
    const PixelImage out = DrawFront();
    EXPECT_TRUE(PixelNear(out, x, y - 12, kCell8, 3, "light-fan"));
    EXPECT_TRUE(PixelNear(out, x, y - 30, kBlack, 3, "light-fan"));
    EXPECT_TRUE(PixelNear(out, x, y + 30, kBlack, 3, "light-fan"));
}

TEST_F(LightEndFrames, TheFlashBombWhitensTheWholeScreen) {
    // Set-up, 16 charge frames, the 86 throw frames: no flash yet, the corner
    // is black. After 16 flash frames the white is added at 255.
    RunCalls(468, 0, 1 + 16 + 86);
    EXPECT_TRUE(PixelNear(DrawFront(), 10, 10, kBlack, 3, "flash-bomb"));
    for (int k = 0; k < 16; ++k) ASSERT_EQ(RunSkillAnim(468, 0), 1);
    EXPECT_TRUE(PixelNear(DrawFront(), 10, 10, Rgba{255, 255, 255, 255}, 3, "flash-bomb"));
}
