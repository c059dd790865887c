// A frame of skill 713 through the renderer, on the demo images:
// cell N of every sheet is filled with (70 + 67N mod 180, 70 + 131N mod 180,
// 70 + 29N mod 180) inside a white border, with its index at the top left, an
// arrow down its middle column and an alpha ramp along its bottom eighth
// (transparent at the left).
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

class Frames711To715 : public SkillAnimPixelTest {
protected:
    static int Round(double v) { return int(std::lround(v)); }
    static void Steps(uint16_t id, int32_t side, int calls) {
        for (int k = 0; k < calls; ++k) ASSERT_EQ(RunSkillAnim(id, side), 1) << k;
    }
};

}  // namespace

TEST_F(Frames711To715, The713BeamIsABand40WideFromTheMirrorToItsSweptFarEnd) {
    // The fifth beam call (m = 5): beam 0 leaves the point p 128 in front of
    // the actor (level with the target) in direction -3 pi / 32; its far end
    // 960 away keeps its x and stands 256 sin 15 degrees below p. Half width
    // 4 x 5 = 20. laser.png cell 2 (122 x 10) lies along it at 255, added.
    ResetSkillAnimWork();
    Steps(713, 0, 1 + 45 + 5);
    const Vec2 a = DollCentre(GetBattler(0));
    const double px = a.x + 128.0, py = a.y;
    const double fx = px + 960.0 * std::cos(-3.0 * PI / 32.0);
    const double fy = py + 256.0 * std::sin(15.0 * PI / 180.0);
    const double len = std::hypot(fx - px, fy - py);
    const double ex = (fx - px) / len, ey = (fy - py) / len;
    // 600 along it (image column ~76, row 5): the cell; 30 to either side of
    // its middle line, beyond its half width and clear of beams 1 and 2:
    // nothing.
    const double qx = px + 600.0 * ex, qy = py + 600.0 * ey;
    const PixelImage out = DrawFront();
    EXPECT_TRUE(PixelNear(out, Round(qx), Round(qy), DemoCellColour(2), 3, "713-beam"));
    EXPECT_TRUE(PixelNear(out, Round(qx - 10.0 * ey), Round(qy + 10.0 * ex), DemoCellColour(2), 3, "713-beam-edge"));
    EXPECT_TRUE(PixelNear(out, Round(qx - 30.0 * ey), Round(qy + 30.0 * ex), kBlack, 3, "713-beside"));
    EXPECT_TRUE(PixelNear(out, Round(qx + 30.0 * ey), Round(qy - 30.0 * ex), kBlack, 3, "713-beside"));
}
