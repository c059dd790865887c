// Frames of skills 771-777 through the renderer, on the demo sheets, where
// cell N of every sheet is filled with (70 + 67N mod 180, 70 + 131N mod 180,
// 70 + 29N mod 180) inside a white border, with its index at the top left, an
// arrow down its middle column and an alpha ramp along its bottom eighth: the
// anger mark of 776 (drawn by the layer 773 shares) and the notes of 774
// split between the layers behind and in front of the dolls.
#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "framework/constants.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

namespace {

using Frames776 = SkillAnimPixelTest;
using Frames774 = SkillAnimPixelTest;

const Rgba kBlack{0, 0, 0, 255};

}  // namespace

TEST_F(Frames776, TheMarkStandsTurnedBesideTheActorsHead) {
    // After the set-up and 16 calls the mark is at full level: 8 size units
    // (32 px) behind the actor's centre and 24 (96 px) above it, at scale 4
    // (the size class), turned by pi/4 whatever the side, cell 0 of the
    // 21 x 21 mark, blended over black at 255. The cell point (5.5, 11.5),
    // (-20, 4) from its middle at scale 4, lies in its fill; the waves have
    // not grown yet.
    for (int32_t side : {0, 1}) {
        const double sigma = side == 1 ? -1.0 : 1.0;
        ResetSkillAnimWork();
        for (int k = 0; k < 1 + 16; ++k) ASSERT_EQ(RunSkillAnim(776, side), 1);
        const Vec2 a = DollCentre(GetBattler(side));
        const double cx = a.x - 32.0 * sigma, cy = a.y - 96.0, t = PI / 4.0;
        const double x = cx + (-20.0) * std::cos(t) - 4.0 * std::sin(t);
        const double y = cy + (-20.0) * std::sin(t) + 4.0 * std::cos(t);
        const PixelImage out = DrawFront();
        EXPECT_TRUE(PixelNear(out, int(std::lround(x)), int(std::lround(y)), DemoCellColour(0), 3, "mark-776"))
            << "side " << side;
        // Turned by pi/4 the mark leaves the corner of its upright square
        // empty: 38 px left and up of the middle.
        EXPECT_TRUE(PixelNear(out, int(std::lround(cx - 38.0)), int(std::lround(cy - 38.0)), kBlack, 3, "mark-776"))
            << "side " << side;
    }
}

TEST_F(Frames774, TheNoteBehindTheTargetIsDrawnBehindTheDollsAndTheOtherInFront) {
    // After the set-up, 16 fading in, the call that sounds and two calls of
    // circling: note 0 (cell 1 of the second note sheet) stands at the angle
    // pi/60 of the flat orbit around the target's centre (128 px across, 32
    // deep) on the near half; note 1 (cell 2) left the angle pi and stands at
    // -pi + pi/60, on the far half. Both upright at scale 4, added at 255
    // over black; the cell point (5.5, 11.5), (-14, 10) from the middle,
    // lies in the fill.
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        for (int k = 0; k < 1 + 17 + 2; ++k) ASSERT_EQ(RunSkillAnim(774, side), 1);
        const Vec2 t = DollCentre(GetBattler(1 - side));
        const double w0 = PI / 60.0, w1 = -PI + PI / 60.0;
        const int x0 = int(std::lround(t.x + 128.0 * std::cos(w0) - 14.0));
        const int y0 = int(std::lround(t.y + 32.0 * std::sin(w0) + 10.0));
        const int x1 = int(std::lround(t.x + 128.0 * std::cos(w1) - 14.0));
        const int y1 = int(std::lround(t.y + 32.0 * std::sin(w1) + 10.0));
        const PixelImage back = DrawBack();
        EXPECT_TRUE(PixelNear(back, x1, y1, DemoCellColour(2), 3, "circle-774-back")) << side;
        EXPECT_TRUE(PixelNear(back, x0, y0, kBlack, 3, "circle-774-back")) << side;
        const PixelImage front = DrawFront();
        EXPECT_TRUE(PixelNear(front, x0, y0, DemoCellColour(1), 3, "circle-774-front")) << side;
        EXPECT_TRUE(PixelNear(front, x1, y1, kBlack, 3, "circle-774-front")) << side;
    }
}
