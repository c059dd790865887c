// Frames of skills 669 and 671 through the renderer, on the demo sheets,
// where cell N of every sheet is filled with (70 + 67N mod 180,
// 70 + 131N mod 180, 70 + 29N mod 180) inside a white border, with its index
// at the top left, an arrow down its middle column and an alpha ramp along
// its bottom eighth.
#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "framework/constants.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

namespace {

using Frames669 = SkillAnimPixelTest;
const Rgba kBlack{0, 0, 0, 255};

int Round(double v) { return int(std::lround(v)); }

}  // namespace

TEST_F(Frames669, The669BeamsFallFromTheTopTheSecondMuchThicker) {
    // Beam 0 (e = 33): its top end at (target x, 0), its tip 4 x 64 below;
    // the beam cell 12 (64 x 16, standing on its bottom middle at the top
    // end) stretched down to the tip, 64 x 0.99 x 5.8 x 0.125 = 46 wide
    // (pulse 0.99 on e = 33), added at 255.
    ResetSkillAnimWork();
    for (int k = 0; k < 2 + 33; ++k) ASSERT_EQ(RunSkillAnim(669, 0), 1);
    const double x = DollCentre(GetBattler(1)).x;
    PixelImage out = DrawFront();
    EXPECT_TRUE(PixelNear(out, Round(x + 10.0), 128, DemoCellColour(12), 3, "beams-669"));
    EXPECT_TRUE(PixelNear(out, Round(x + 30.0), 128, kBlack, 3, "beams-669"));
    // Beam 1 (e = 127, 8 calls of its strike): at its cap 6, pulse 0.95 and
    // factor 0.8: 64 x 0.95 x 6 x 0.8 = 292 wide; its ends reach 146 about
    // the top (y 0) and the tip (y 512). Beam 0, still shown, keeps its 23.
    for (int k = 0; k < 127 - 33; ++k) ASSERT_EQ(RunSkillAnim(669, 0), 1);
    out = DrawFront();
    EXPECT_TRUE(PixelNear(out, Round(x + 100.0), 250, DemoCellColour(12), 3, "beams-669"));
    EXPECT_TRUE(PixelNear(out, Round(x - 160.0), 250, kBlack, 3, "beams-669"));  // x + 160 is off the screen
}

TEST_F(Frames669, The671SpikeStandsOnTheGroundAndThenHangsFromItsTop) {
    // Spike 0 (laser cell 1, 122 x 10) stands 96 before the target's x. On
    // F = 6 it has grown 5 calls (scale 1.0): pinned at its right end on the
    // ground line and turned a quarter, it rises 122 x 2 = 244 (to y 246),
    // 10 thick, added at 255.
    ResetSkillAnimWork();
    for (int k = 0; k < 5 + 7; ++k) ASSERT_EQ(RunSkillAnim(671, 0), 1);
    const double x = DollCentre(GetBattler(1)).x - 96.0;
    PixelImage out = DrawFront();
    EXPECT_TRUE(PixelNear(out, Round(x + 2.0), 400, DemoCellColour(1), 3, "spike-671"));
    EXPECT_TRUE(PixelNear(out, Round(x + 2.0), 200, kBlack, 3, "spike-671"));
    // F = 14: full length on F = 11, then three calls drawing back (scale
    // 1.4): pinned at its left end on its top point (y 64) it hangs down
    // 122 x 2.8 = 342 (to y 406), 14 thick.
    for (int k = 0; k < 8; ++k) ASSERT_EQ(RunSkillAnim(671, 0), 1);
    out = DrawFront();
    EXPECT_TRUE(PixelNear(out, Round(x + 2.0), 100, DemoCellColour(1), 3, "spike-671"));
    EXPECT_TRUE(PixelNear(out, Round(x + 2.0), 416, kBlack, 3, "spike-671"));
}
