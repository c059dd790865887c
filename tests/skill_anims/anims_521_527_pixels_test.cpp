// Frames of skills 521-527 through the renderer, on the demo sheets, where
// cell N of every sheet (a whole image is cell 0) is filled with
// (70 + 67N mod 180, 70 + 131N mod 180, 70 + 29N mod 180) inside a white
// border, with its index in black digits at the top left, an arrow down its
// middle column and an alpha ramp along its bottom eighth.
#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "framework/constants.h"
#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

TEST_F(SkillAnimPixelTest, TheLastShadowStandsOnTheGroundLineUnderTheTarget) {
    // Shadow 7 starts on F = 29 of the shadow phase (call 16 + F), is at
    // 255 from F = 40 and on F = 50 has shown 21 frames: cell (21 / 8) mod 5
    // = 2 of its row, kage.png cell 7. Its point (16, 43) stands on
    // (target x, 490) at scale 4; drawn subtractively over white at 255 it
    // leaves 255 minus the cell colour. The other shadows are put out of
    // sight.
    RunCalls(521, 0, 16 + 50);
    ASSERT_EQ(SkillAnimAlpha[7], 255.0f);
    for (int i = 0; i < 7; ++i) SkillAnimAlpha[i] = 0.0f;
    const double tx = DollCentre(GetBattler(1)).x;
    const PixelImage out = DrawLayer(false, 255);
    const Rgba c = DemoCellColour(7);
    const Rgba left{255 - c.r, 255 - c.g, 255 - c.b, 255};
    // Cell pixel (8, 30): 7.5 x 4 left of the point and 12.5 x 4 above it.
    EXPECT_TRUE(PixelNear(out, int(std::lround(tx - 30.0)), 490 - 50, left, 3, "shadow"));
    // Below the ground line, past the cell's foot (5 rows under the point),
    // nothing is drawn.
    EXPECT_TRUE(PixelNear(out, int(std::lround(tx - 30.0)), 490 + 24, Rgba{255, 255, 255, 255}, 3, "shadow"));
}
