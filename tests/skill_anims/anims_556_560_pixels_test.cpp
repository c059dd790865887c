// A frame of the circling puffs (558, and 559 after it) through the renderer,
// on the demo sheets, where cell N of every sheet is filled with
// (70 + 67N mod 180, 70 + 131N mod 180, 70 + 29N mod 180) inside a white
// border, with its index at the top left, an arrow down its middle column and
// an alpha ramp along its bottom eighth.
#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "framework/constants.h"
#include "framework/startup.h"
#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

namespace {

const Rgba kBlack{0, 0, 0, 255};

class Frames556To560 : public SkillAnimPixelTest {
protected:
    static int Round(double v) { return int(std::lround(v)); }
};

}  // namespace

TEST_F(Frames556To560, TheFirstPuffOf558PassesInFrontAnEighthTurnPastItsStart) {
    // After the set-up, 16 darkening calls and 16 circling calls the first
    // puff has turned 15 times by pi / 20 from the far end (pi on side 0, 0 on
    // side 1) before its last placing: at an eighth of a turn, in the lower
    // half of its ellipse (32 x 4 wide, 8 x 4 high), whose centre rose 16 x 2
    // from 426. Fully faded in (16 x 15.9375), kemuridan.png cell 0 (36 x 36)
    // at scale 4 added on black in the draw-front.
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        for (int k = 0; k < 1 + 16 + 16; ++k) ASSERT_EQ(RunSkillAnim(558, side), 1);
        const Vec2 t = DollCentre(GetBattler(1 - side));
        const double a = side == 0 ? PI / 4.0 : 3.0 * PI / 4.0;
        const double x = t.x + 128.0 * std::cos(a), y = 426.0 - 32.0 + 128.0 * std::sin(a) * 0.25;
        const PixelImage out = DrawFront();
        // Cell point (26, 24): right of the arrow, above the ramp.
        EXPECT_TRUE(PixelNear(out, Round(x + 34.0), Round(y + 26.0), DemoCellColour(0), 3, "puff-558")) << "side " << side;
        // 18 x 4 from its middle (toward the target's centre, and up) the
        // puff ends.
        const double sigma = side == 1 ? -1.0 : 1.0;
        EXPECT_TRUE(PixelNear(out, Round(x - sigma * 76.0), Round(y), kBlack, 0, "puff-558")) << "side " << side;
        EXPECT_TRUE(PixelNear(out, Round(x), Round(y - 76.0), kBlack, 0, "puff-558")) << "side " << side;
    }
}
