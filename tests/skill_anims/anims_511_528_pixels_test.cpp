// Frames of skills 511-528 through the renderer, on the demo sheets, where
// cell N of every sheet (a whole image is cell 0) is filled with
// (70 + 67N mod 180, 70 + 131N mod 180, 70 + 29N mod 180) inside a white
// border, with its index in black digits at the top left, an arrow down its
// middle column and an alpha ramp along its bottom eighth.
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


class ShadowFrames : public SkillAnimPixelTest {
protected:
    // One layer drawn over a cleared screen of `clear`, as the battle draws
    // it (mode alpha at 255, nearest sampling before it).
    PixelImage DrawLayer(bool back, int clear) {
        SetDrawTarget(MainScreen);
        SetClearColor(clear, clear, clear);
        ClearDrawTarget();
        SetBlendMode(kBlendAlpha, 255);
        SetSampleFilter(0);
        if (back) DrawSkillAnimBack();
        else DrawSkillAnimFront();
        FlushDrawCommands();
        return ReadPixels(MainScreen);
    }
};

}  // namespace

TEST_F(ShadowFrames, TheMistBandDriftsLeftMirroredWhenSide1Acts) {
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

TEST_F(ShadowFrames, TheLastShadowStandsOnTheGroundLineUnderTheTarget) {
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
