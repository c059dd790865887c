// Frames of skills 751-755 through the renderer, on the demo sheets, where
// cell N of every sheet is filled with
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


class Frames751 : public SkillAnimPixelTest {
protected:
    static int Round(double v) { return int(std::lround(v)); }
};

}  // namespace

TEST_F(Frames751, TheBroadBeamsOf751LieAcrossTheScreenTwentyPixelsThick) {
    // Phase 2 frame 5: the five beams are 2 x 10 thick, each a quad of a
    // laser cell (122 x 10) stretched from 128 in front of the actor over 960
    // pixels toward the target; beam 0 (cell 1) lies 64 above the target's
    // centre. The converging beams are spent by then and the notes and the
    // aura stand nearer the actor. Added over black at 255.
    for (int32_t side : {0, 1}) {
        const double sigma = side == 1 ? -1.0 : 1.0;
        ResetSkillAnimWork();
        for (int k = 0; k < 1 + 70 + 5; ++k) ASSERT_EQ(RunSkillAnim(751, side), 1);
        const Vec2 a = DollCentre(GetBattler(side)), t = DollCentre(GetBattler(1 - side));
        const double x = a.x + sigma * (128.0 + 300.0), y = t.y - 64.0;
        const PixelImage out = DrawFront();
        EXPECT_TRUE(PixelNear(out, Round(x), Round(y - 3.0), DemoCellColour(1), 3, "beams-751")) << "side " << side;
        // 14 pixels off its middle line the beam has ended.
        EXPECT_TRUE(PixelNear(out, Round(x), Round(y - 14.0), Rgba{0, 0, 0, 255}, 3, "beams-751")) << "side " << side;
    }
}
