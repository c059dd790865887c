// A frame of the falling notes of skill 763 through the renderer, on the demo
// sheets, where cell N of every sheet is filled with
// (70 + 67N mod 180, 70 + 131N mod 180, 70 + 29N mod 180) inside a white
// border, with its index at the top left, an arrow down its middle column and
// an alpha ramp along its bottom eighth.
#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixture.h"
#include "framework/constants.h"
#include "framework/startup.h"
#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

namespace {


using Frames763 = SkillAnimPixelTest;

}  // namespace

TEST_F(Frames763, TheFallingNotesStandAtTheirColumnsTurnedByTheirHeight) {
    // Phase 2 frame 49: every note has fallen 4 a call 50 times from the top
    // of the screen, to y = 200, at x = 192i from either side, turned by
    // cos(200 / 64) x pi / 8 and drawn at scale 4 from cell 2 of its sheet,
    // added over black at 255. A point 14 pixels left of and 10 below the
    // middle of the upright note lies in the cell's fill on every sheet
    // (18 x 18 and 26 x 24 cells alike), away from the digits, the arrow and
    // the ramp; turning the note carries it round the note's middle.
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        for (int k = 0; k < 1 + 16 + 50; ++k) ASSERT_EQ(RunSkillAnim(763, side), 1);
        const double a = std::cos(200.0 / 64.0) * PI / 8.0;
        const PixelImage out = DrawFront();
        for (int i : {2, 3}) {
            const double lx = -14.0, ly = 10.0;
            const double x = 192.0 * i + lx * std::cos(a) - ly * std::sin(a);
            const double y = 200.0 + lx * std::sin(a) + ly * std::cos(a);
            EXPECT_TRUE(PixelNear(out, int(std::lround(x)), int(std::lround(y)), DemoCellColour(2), 3, "notes-763"))
                << "side " << side << " note " << i;
        }
        // Between two notes the screen stays black.
        EXPECT_TRUE(PixelNear(out, 192 * 2 + 96, 200, Rgba{0, 0, 0, 255}, 3, "notes-763")) << "side " << side;
    }
}
