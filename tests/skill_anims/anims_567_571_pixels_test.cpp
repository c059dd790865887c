// A frame of the falling beams of 569 through the renderer, on the demo
// sheets, where cell N of every sheet is filled with (70 + 67N mod 180,
// 70 + 131N mod 180, 70 + 29N mod 180) inside a white border, with its index
// at the top left, an arrow down its middle column and an alpha ramp along
// its bottom eighth.
#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

TEST_F(SkillAnimPixelTest, TheBeamsOf569HangUprightAcrossTheTarget) {
    // After the set-up, the waiting call and F = 0-47 (call 50), beam 5
    // (started at F = 20) has fallen 29 x 32 from -288 to y 640, at 5 x 32 -
    // 208 = -48 from the target's centre toward the actor. laser.png cell 11
    // (122 x 10, pivot (61, 5)) turned upright: its length 122 x 4.8 runs up
    // the screen, its width 10 x 4 across (cell y growing to the right). Cell
    // point (91, 3) on side 0, (91, 7) on side 1, lies 144 above and 8 toward
    // the actor of the beam's centre: plain cell colour, added on black. Beam 4 (at -80) and beam 6 (at -16) are 40 wide and miss it.
    for (int32_t side : {0, 1}) {
        const double sigma = side == 1 ? -1.0 : 1.0;
        ResetSkillAnimWork();
        for (int call = 0; call < 50; ++call) ASSERT_EQ(RunSkillAnim(569, side), 1);
        const Vec2 t = DollCentre(GetBattler(1 - side));
        const double x5 = t.x - sigma * 48.0;
        const PixelImage out = DrawFront();
        EXPECT_TRUE(PixelNear(out, int(std::lround(x5 - sigma * 8.0)), 640 - 144, DemoCellColour(11), 6, "beams-569"))
            << "side " << side;
        // 30 toward the actor of beam 5's centre, above beam 4's top end
        // (768 - 293): nothing.
        EXPECT_TRUE(PixelNear(out, int(std::lround(x5 - sigma * 30.0)), 400, Rgba{0, 0, 0, 255}, 0, "beams-569"))
            << "side " << side;
    }
}
