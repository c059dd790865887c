// Frames of skills 807-812 through the renderer, on the demo pictures, where
// cell N of every sheet (a whole picture is cell 0) is filled with
// (70 + 67N mod 180, 70 + 131N mod 180, 70 + 29N mod 180) inside a white
// border, with its index at the top left, an arrow down its middle column
// and an alpha ramp along its bottom eighth.
#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

namespace {

using Frames807To812 = SkillAnimPixelTest;
const Rgba kBlack{0, 0, 0, 255};

}  // namespace

TEST_F(Frames807To812, TheColumnOf810StandsBehindTheDollsAtFullLevelHalfWayUp) {
    // The set-up puts the column's tiles at (480, 278 + 512k) and the 32
    // fading-in calls each move them up 16 px: tile 1 then stands centred
    // on (480, 278), at level 255, scale 4. The demo's fukagyaku.png is
    // 240 x 128, so the tile covers x 0-960 and y 22-534. The point 100
    // right of and 60 below its centre is picture pixel (145, 79): the plain
    // fill, drawn over black.
    ResetSkillAnimWork();
    for (int k = 0; k < 1 + 32; ++k) ASSERT_EQ(RunSkillAnim(810, 1), 1);
    const PixelImage out = DrawBack();
    EXPECT_TRUE(PixelNear(out, 580, 338, DemoCellColour(0), 3, "column-810"));
    EXPECT_TRUE(PixelNear(out, 200, 100, DemoCellColour(0), 3, "column-810"));
    // Tile 0 stands 512 px higher, off the screen; below tile 1 is tile 2
    // (y 534-1046): its fill shows at 600 too, not the black between.
    EXPECT_TRUE(PixelNear(out, 300, 600, DemoCellColour(0), 3, "column-810"));
    // The front layer draws nothing.
    EXPECT_TRUE(PixelNear(DrawFront(), 480, 278, kBlack, 0, "column-810-front"));
}
