// Frames of skills 722-730 through the renderer, on the demo sheets, where
// cell N of every sheet is filled with
// (70 + 67N mod 180, 70 + 131N mod 180, 70 + 29N mod 180) inside a white
// border, with its index at the top left, an arrow down its middle column
// (its head at the top, a long barb to its left) and an alpha ramp along its
// bottom rows.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "framework/constants.h"
#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

namespace {

const Rgba kBlack{0, 0, 0, 255};

using Frames722To730 = SkillAnimPixelTest;
int Round(double v) { return int(std::lround(v)); }

}  // namespace

TEST_F(Frames722To730, TheRingOf722LiesOnTheGroundUnderTheActorTurnedThirtyDegrees) {
    // The set-up and the 30 growing calls: ring 0 at (actor x, 490), size
    // 192, turned 30 degrees; the darkening at 64 subtracts from black and
    // leaves it black. The ground aura: corner k at 192 (cos, sin / 2) of
    // 30 + 90k degrees, the corners taking mgc6.png cell 1's top-left,
    // top-right, bottom-right and bottom-left.
    RunCalls(722, 0, 1 + 30);
    const double ax = DollCentre(GetBattler(0)).x;
    const double pi = 3.14159265358979;
    auto corner = [&](int k) {
        const double t = (30.0 + 90.0 * k) * pi / 180.0;
        return std::array<double, 2>{192.0 * std::cos(t), 192.0 * std::sin(t)};
    };
    // The point 60 right of the centre, unsqueezed, in the square's own
    // terms: u along top-left -> top-right, v along top-left -> bottom-left.
    const auto c0 = corner(0), c1 = corner(1), c3 = corner(3);
    const double e1x = c1[0] - c0[0], e1y = c1[1] - c0[1], e2x = c3[0] - c0[0];
    const double len2 = e1x * e1x + e1y * e1y;
    const double u = 0.5 + (60.0 * e1x) / len2, v = 0.5 + (60.0 * e2x) / len2;
    // Cell pixel (64u, 64v) = about (18, 28): clear of the border, the digits
    // and the arrow: the plain cell colour, added over black.
    ASSERT_GT(64.0 * u, 14.0);
    ASSERT_LT(64.0 * u, 19.0);
    ASSERT_GT(64.0 * v, 26.0);
    ASSERT_LT(64.0 * v, 31.0);
    const PixelImage out = DrawBack();
    EXPECT_TRUE(PixelNear(out, Round(ax + 60.0), 490, DemoCellColour(1), 3, "722-ring"));
    // 100 below the centre lies 200 from it in the square's terms: outside.
    EXPECT_TRUE(PixelNear(out, Round(ax), 590, kBlack, 3, "722-below"));
}

TEST_F(Frames722To730, TheEmblemOf724StandsAt480By300AndTurnsAQuarterIn15Frames) {
    // The set-up, 16 fading calls (255 on the last) and 15 turns of 6
    // degrees against side 0's sign: crosschange.png (98 x 98) at scale 4
    // about (480, 300), turned -90 degrees: a cell offset (dx, dy) from its
    // middle (49, 49) lands at 4 x (dy, -dx), so the arrow points left.
    RunCalls(724, 0, 1 + 16 + 15);
    const PixelImage out = DrawFront();
    // The shaft (cell column 49, rows 8-85) runs across the middle: 100 left
    // of the centre is on it (black; rows 296-299), while 100 above, where it stood
    // unturned, is plain cell colour.
    EXPECT_TRUE(PixelNear(out, 380, 298, kBlack, 40, "724-shaft"));
    EXPECT_TRUE(PixelNear(out, 480, 200, DemoCellColour(0), 3, "724-unturned-shaft"));
    // The long barb's pixel (39, 18) lands at 4 x (-30.5, 9.5) from the
    // centre: on the left, below the shaft.
    EXPECT_TRUE(PixelNear(out, 357, 337, kBlack, 40, "724-barb"));
    EXPECT_TRUE(PixelNear(out, 602, 262, DemoCellColour(0), 3, "724-no-barb"));
    // Beyond the image's edge (196 from the centre) nothing is drawn.
    EXPECT_TRUE(PixelNear(out, 480 + 200, 300, kBlack, 3, "724-outside"));
}
