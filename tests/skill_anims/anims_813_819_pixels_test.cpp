// Frames of skills 813, 814, 816 and 819 through the renderer, on the demo sheets,
// where cell N of every sheet is filled with (70 + 67N mod 180, 70 + 131N mod
// 180, 70 + 29N mod 180) inside a white border, with its index at the top
// left, an arrow down its middle column and an alpha ramp along its bottom
// eighth; a whole image is one such cell 0.
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

namespace {

class Frames813 : public SkillAnimPixelTest {
protected:
};

const Rgba kBlack{0, 0, 0, 255};

}  // namespace

TEST_F(Frames813, TheThirdOrbStandsBesideTheTargetTurnedAQuarter) {
    // Call 63 (side 0): orb 2 stands 45 x 2 degrees on from the top of a
    // circle of 32 x 4 around the target, at (t.x + 128, t.y), tyuudama.png
    // cell 7 four times enlarged (72 x 72) and turned 90 degrees clockwise,
    // drawn over black at 255. The cell point 16 right of and 8 above its
    // centre lands 8 right of and 16 below the orb's centre; 50 below the
    // orb's centre lies outside every orb.
    RunCalls(813, 0, 64);
    const Vec2 t = DollCentre(GetBattler(1));
    const int x = int(t.x) + 128, y = int(t.y);
    const PixelImage out = DrawFront();
    EXPECT_TRUE(PixelNear(out, x + 8, y + 16, DemoCellColour(7), 6, "orbs-813"));
    EXPECT_TRUE(PixelNear(out, x, y + 50, kBlack, 0, "orbs-813"));
}

TEST_F(Frames813, TheShieldsOf814GlowOnTheTargetAtTheirRisenLevel) {
    // Call 29: both shields on the target's centre at 29 x 8 = 232, the
    // 128 x 128 picture four times enlarged, added twice on black.
    for (int32_t side : {0, 1}) {
        RunCalls(814, side, 30);
        const Vec2 t = DollCentre(GetBattler(1 - side));
        const PixelImage out = DrawFront();
        const Rgba once = DemoCellColour(0, 232);
        const Rgba twice{once.r * 2, once.g * 2, once.b * 2, 255};
        EXPECT_TRUE(PixelNear(out, int(t.x) + 40, int(t.y) - 40, twice, 4, "shields-814")) << "side " << side;
        // 300 toward the middle of the screen lies outside the 512-wide shields.
        const int inward = side == 0 ? -300 : 300;
        EXPECT_TRUE(PixelNear(out, int(t.x) + inward, int(t.y), kBlack, 0, "shields-814")) << "side " << side;
    }
}

TEST_F(Frames813, The816ColumnGlowsUnderTheArc) {
    // Call 40 at full level: the arc (270 x 92 enlarged to 1080 x 368 from
    // (0, -120)) added at 127 over the top of the screen; the column's second
    // picture (48 x 64 enlarged to 192 x 256) centred at (480, 278 - 880 +
    // 960 = 358), added at 255, the first far below the screen.
    RunCalls(816, 0, 41);
    const PixelImage out = DrawFront();
    EXPECT_TRUE(PixelNear(out, 100, 100, DemoCellColour(0, 127), 4, "column-816"));
    EXPECT_TRUE(PixelNear(out, 520, 400, DemoCellColour(0), 4, "column-816"));
    EXPECT_TRUE(PixelNear(out, 100, 400, kBlack, 0, "column-816"));
}

TEST_F(Frames813, A819WhirlDarkensTheAuraItLeaves) {
    // Call 17 (side 0): the aura at S = (actor x + 128, target y) has grown to
    // 128 and turned 17 degrees, mgc6.png cell 6 on the parallelogram with
    // corners S + (64 cos a, 128 sin a) for a = 17, 107, 197, 287 degrees,
    // added on black. Whirl 0 has left on F = 0 and moved once, to S + (46,
    // 0): kazeuzudan.png cell 6 (22 x 66, four times 88 x 264) subtracted at
    // 255. S + (-10, 40) lies on the aura alone, at its cell point (45, 23);
    // S + (30, -20) on the aura's cell point (10, 28) and on the whirl's
    // (7, 28): the same colour taken off leaves black.
    RunCalls(819, 0, 18);
    const Vec2 a = DollCentre(GetBattler(0)), t = DollCentre(GetBattler(1));
    const int x = int(a.x) + 128, y = int(t.y);
    const PixelImage out = DrawFront();
    EXPECT_TRUE(PixelNear(out, x - 10, y + 40, DemoCellColour(6), 6, "whirl-819"));
    EXPECT_TRUE(PixelNear(out, x + 30, y - 20, kBlack, 6, "whirl-819"));
}
