// Frames of skills 651-656 through the renderer, on the demo sheets, where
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


class Frames651 : public SkillAnimPixelTest {
protected:
    static int Round(double v) { return int(std::lround(v)); }
};

}  // namespace

TEST_F(Frames651, TheBeamOf655ReachesFromTheNearEndToTheFarEndOnEitherSide) {
    // Beam frame F = 34: the far end has moved 64 a call on F = 29-34, 384
    // pixels from the near end, which stands 4 x 32 + 64 in front of the
    // actor at the target's height. beam.png cell 12 (64 x 16) stands on its
    // bottom middle at the near end, turned a quarter, so its length (16
    // pixels x 1/16 of the distance) lies along the line between the ends
    // and its width (64 x about 4.1) across it; added over black at 255.
    for (int32_t side : {0, 1}) {
        const double sigma = side == 1 ? -1.0 : 1.0;
        ResetSkillAnimWork();
        for (int k = 0; k < 1 + 32 + 35; ++k) ASSERT_EQ(RunSkillAnim(655, side), 1);
        SkillAnimAlpha[1020] = 0.0f;  // the rocks out of sight
        const Vec2 a = DollCentre(GetBattler(side)), t = DollCentre(GetBattler(1 - side));
        const double nearX = a.x + sigma * (128.0 + 64.0), y = t.y;
        const PixelImage out = DrawFront();
        // Halfway between the ends, 60 pixels below the line (image column
        // 32 + about 15, clear of the arrow).
        EXPECT_TRUE(PixelNear(out, Round(nearX + sigma * 192.0), Round(y + 60.0), DemoCellColour(12), 3, "beam-655"))
            << "side " << side;
        // 200 pixels past the far end the beam has not reached.
        EXPECT_TRUE(PixelNear(out, Round(nearX + sigma * 584.0), Round(y + 60.0), Rgba{0, 0, 0, 255}, 3, "beam-655"))
            << "side " << side;
    }
}
