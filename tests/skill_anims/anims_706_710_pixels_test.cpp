// Frames of skills 706-710 through the renderer, on the demo
// sheets (cell N of every sheet is DemoCellColour(N) inside a white border,
// with its index at the top left, an arrow down its middle column and an
// alpha ramp along its bottom rows).
#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "platform/draw.h"
#include "skill_anims/anims_706_710.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"

namespace {

using Frames706To710 = SkillAnimPixelTest;
const Rgba kBlack{0, 0, 0, 255};

}  // namespace

TEST_F(Frames706To710, TheFirstBeamOf706StandsOnTheGroundOneAndAHalfTimesItsLength) {
    // The set-up, 30 fading calls, the fall from -96 to 490 by 8 (74 calls)
    // and beam frames 0-11: beam 0 (96 toward the actor from the target's
    // centre) reaches scale 2.0 on frame 11. The laser cell (122 x 10) hangs
    // from its right end at (x, 490), turned a quarter: 1.5 x 2 x 122 = 366
    // pixels up to y = 124 and 2 x 10 = 20 pixels across, added at 255 over
    // black. Cell pixel (ix, iy) lands at (x - 2 (iy - 5), 490 + 3 (ix - 122)).
    RunCalls(706, 0, 1 + 30 + 74 + 12);
    const int x = int(std::lround(DollCentre(GetBattler(1)).x - 96.0));
    const PixelImage out = DrawFront();
    // Cell pixels (90, 4) and (25, 4): the plain colour of laser cell 1.
    EXPECT_TRUE(PixelNear(out, x + 1, 394, DemoCellColour(1), 3, "706-beam-low"));
    EXPECT_TRUE(PixelNear(out, x + 1, 199, DemoCellColour(1), 3, "706-beam-high"));
    // Above its top, and beside it.
    EXPECT_TRUE(PixelNear(out, x + 1, 110, kBlack, 3, "706-above"));
    EXPECT_TRUE(PixelNear(out, x + 14, 394, kBlack, 3, "706-beside"));
    // The next beam (48 toward the target) has not started: nothing there.
    EXPECT_TRUE(PixelNear(out, x + 48, 394, kBlack, 3, "706-next"));
}

TEST_F(Frames706To710, TheFlowerOf706IsMirroredOnlyFromSide1) {
    // Mid-fall the flower is the one picture of narakunohana.png drawn;
    // mirrored, its left edge takes the picture's right.
    for (int32_t side : {0, 1}) {
        RunCalls(706, side, 1 + 30 + 40);
        ResetDrawTrace();
        DrawSkillAnimFront();
        int found = 0;
        for (const DrawCommand& c : GetDrawTrace()) {
            if (c.image != NarakuNoHanaImage) continue;
            ++found;
            EXPECT_EQ(c.blendMode, kBlendAlpha);
            EXPECT_EQ(c.blendLevel, 255);
            if (side == 0) {
                EXPECT_LT(c.u[0], c.u[1]);
            } else {
                EXPECT_GT(c.u[0], c.u[1]);
            }
        }
        EXPECT_EQ(found, 1) << side;
        ResetDrawTrace();
    }
}
