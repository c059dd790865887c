// Frames of skills 717-721 through the renderer, on the demo sheets, where
// cell N of every sheet is filled with
// (70 + 67N mod 180, 70 + 131N mod 180, 70 + 29N mod 180) inside a white
// border, with its index at the top left, an arrow down its middle column and
// an alpha ramp along its bottom row(s).
#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "framework/constants.h"
#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

namespace {

using Frames717To721 = SkillAnimPixelTest;
const Rgba kBlack{0, 0, 0, 255};
int Round(double v) { return int(std::lround(v)); }

}  // namespace

TEST_F(Frames717To721, TheDiscOf721LiesOnTheGroundLineFourTimesAsWideAsHigh) {
    // The set-up and the 30 opening calls: the disc is at the target's size
    // class 4, so w = 128: maru.png cell 6 (66 x 66) stretched onto
    // x - 128 .. x + 128, 490 - 32 .. 490 + 32, drawn at level 255.
    RunCalls(721, 0, 1 + 30);
    const float x = DollCentre(GetBattler(1)).x;
    const PixelImage out = DrawBack();
    // 100 left of the middle on the ground line: the cell's pixel (7, 33),
    // plain cell colour.
    EXPECT_TRUE(PixelNear(out, Round(x - 100.0), 490, DemoCellColour(6), 3, "721-disc"));
    EXPECT_TRUE(PixelNear(out, Round(x + 100.0), 470, DemoCellColour(6), 3, "721-disc"));
    // Above its top edge and beyond its left end nothing is drawn.
    EXPECT_TRUE(PixelNear(out, Round(x - 100.0), 490 - 40, kBlack, 3, "721-disc"));
    EXPECT_TRUE(PixelNear(out, Round(x - 140.0), 490, kBlack, 3, "721-disc"));
}
