// Frames of skills 731-737 through the renderer, on the demo sheets, where
// cell N of every sheet is filled with (70 + 67N mod 180, 70 + 131N mod 180,
// 70 + 29N mod 180) inside a white border, with its index at the top left,
// an arrow down its middle column and an alpha ramp along its bottom eighth.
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

using Frames731To737 = SkillAnimPixelTest;
const Rgba kBlack{0, 0, 0, 255};

}  // namespace

TEST_F(Frames731To737, TheSparksOf731StandOnTheDiagonals240FromTheTarget) {
    // After the set-up and 60 spreading calls each spark stands 240 px from
    // the target's centre, spark i at -45 + 90i degrees from side 0
    // (mirrored from side 1): spark 3 up and back toward the actor (spark 0
    // goes up off the screen's edge), at level 255 and scale 4:
    // hosi.png cell 8 (18 x 18) covers 72 x 72 px, added over black. The
    // point 16 right of and 8 below the spark's centre is cell pixel
    // (13, 11), in the plain fill.
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        for (int k = 0; k < 1 + 60; ++k) ASSERT_EQ(RunSkillAnim(731, side), 1);
        const Vec2 t = DollCentre(GetBattler(1 - side));
        const double sigma = side == 0 ? 1.0 : -1.0;
        const double d = 240.0 / std::sqrt(2.0);
        const double x = t.x - sigma * d, y = t.y - d;
        const PixelImage out = DrawFront();
        EXPECT_TRUE(PixelNear(out, int(std::lround(x + 16.0)), int(std::lround(y + 8.0)), DemoCellColour(8), 3,
                              "spark-731"))
            << side;
        // The target's centre is empty.
        EXPECT_TRUE(PixelNear(out, int(t.x), int(t.y), kBlack, 3, "spark-731")) << side;
    }
}

TEST_F(Frames731To737, TheOpenEyeOf735StandsInTheMiddleOfTheFieldBehindTheDolls) {
    // After the set-up, the 16 calls of the fade-in and 8 of phase 2 the eye
    // is open (gorgoneye.png cell 2, 90 x 32) at (480, 300), scale 4 (360 x
    // 128), at full level over full darkness. On black the darkness changes
    // nothing; the point 100 right of and 20 below the eye's centre is cell
    // pixel (70, 21), in the plain fill.
    ResetSkillAnimWork();
    for (int k = 0; k < 1 + 16 + 8; ++k) ASSERT_EQ(RunSkillAnim(735, 0), 1);
    const PixelImage out = DrawBack();
    EXPECT_TRUE(PixelNear(out, 580, 320, DemoCellColour(2), 3, "eye-735"));
    EXPECT_TRUE(PixelNear(out, 480 - 100, 300 - 20, DemoCellColour(2), 3, "eye-735"));
    // Just outside the picture: 181 right of its centre.
    EXPECT_TRUE(PixelNear(out, 480 + 182, 300, kBlack, 3, "eye-735"));
}
