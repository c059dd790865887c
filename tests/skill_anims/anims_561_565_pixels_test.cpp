// A frame of the fanned volleys (564, and 565 after it) through the renderer,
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

class Frames561To565 : public SkillAnimPixelTest {
protected:
    static int Round(double v) { return int(std::lround(v)); }
};

}  // namespace

TEST_F(Frames561To565, TheFirstVolleyOf564FansNineDegreesAroundTheLineToTheTarget) {
    // After the set-up, 16 charge calls and 4 volley calls the first volley
    // has made 4 moves of 46 from the launch point P (32 x 4 in front of the
    // actor's centre): pellet 1 on the line to the target's centre, pellet 0
    // turned 9 degrees off it (toward -y on side 0 and mirrored on side 1).
    // tyuudama.png cell 11 (18 x 18) at scale 4, turned so that its x axis
    // lies across the flight; a point 10 pixels outward across the flight
    // from pellet 0's middle is its own (cell point 9 -+ 2.5, 9) and beyond
    // pellet 1's half width.
    for (int32_t side : {0, 1}) {
        const double sigma = side == 1 ? -1.0 : 1.0;
        ResetSkillAnimWork();
        for (int k = 0; k < 1 + 16 + 4; ++k) ASSERT_EQ(RunSkillAnim(564, side), 1);
        const Vec2 a = DollCentre(GetBattler(side)), t = DollCentre(GetBattler(1 - side));
        const double px = a.x + sigma * 128.0, py = a.y;
        const double line = std::atan2(t.y - py, t.x - px);
        const double e0 = line - sigma * PI / 20.0;
        const double x0 = px + 184.0 * std::cos(e0), y0 = py + 184.0 * std::sin(e0);
        const double x1 = px + 184.0 * std::cos(line), y1 = py + 184.0 * std::sin(line);
        // Still short of the target (its reach: 4 x 32).
        ASSERT_GT(std::hypot(x0 - t.x, y0 - t.y), 140.0);
        // Outward: across the flight, away from pellet 1.
        const double nx = -std::sin(line), ny = std::cos(line);
        const double side0 = (x0 - x1) * nx + (y0 - y1) * ny > 0.0 ? 1.0 : -1.0;
        const PixelImage out = DrawFront();
        EXPECT_TRUE(PixelNear(out, Round(x0 + side0 * 10.0 * nx), Round(y0 + side0 * 10.0 * ny), DemoCellColour(11), 6,
                              "volley-564"))
            << "side " << side;
        // 60 outward (beyond pellet 0's half width of 36) nothing.
        EXPECT_TRUE(PixelNear(out, Round(x0 + side0 * 60.0 * nx), Round(y0 + side0 * 60.0 * ny), kBlack, 0,
                              "volley-564"))
            << "side " << side;
    }
}
