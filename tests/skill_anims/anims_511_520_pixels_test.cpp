// Frames of skills 511-520 and 528 through the renderer, on the demo sheets, where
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

TEST_F(SkillAnimPixelTest, TheMistBandDriftsLeftMirroredWhenSide1Acts) {
    // The set-up and the 32 fade-in calls: the band is at 255 and has moved
    // 32 times by 4 away from side 1, its first copy centred at (352, 278).
    // The band (the demo's 270 x 96 at scale 4, 1080 x 384) is mirrored:
    // its index digit "0", top left in the picture, shows at the top right;
    // picture pixel (2, 2) of the digit lands 132.5 x 4 right of the centre
    // and 46 x 4 - 2.5 x 4 above it.
    for (uint16_t id : {519, 528}) {
        RunCalls(id, 1, 1 + 32);
        const double cx = 480.0 - 4.0 * 32.0, cy = 278.0;
        const PixelImage out = DrawLayer(true, 0);
        const int digitX = int(std::lround(cx + (135.0 - 2.5) * 4.0));
        const int digitY = int(std::lround(cy - 192.0 + 2.5 * 4.0));
        // (A one-pixel mark at scale 4: the screen pixel's centre lies an
        // eighth of a picture pixel off the mark's, so bilinear sampling
        // mixes in a little of its neighbour.)
        EXPECT_TRUE(PixelNear(out, digitX, digitY, Rgba{0, 0, 0, 255}, 12, "mist-band")) << id;
        // Inside the picture, away from its marks: the plain cell colour.
        EXPECT_TRUE(PixelNear(out, int(cx) + 100, int(cy), DemoCellColour(0), 3, "mist-band")) << id;
        // Above the band the screen is untouched.
        EXPECT_TRUE(PixelNear(out, int(cx), int(cy - 200.0), Rgba{0, 0, 0, 255}, 3, "mist-band")) << id;
    }
}
