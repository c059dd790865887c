// Frames of skills 617 and 619 through the renderer, on the demo images:
// cell N of every sheet is filled with (70 + 67N mod 180, 70 + 131N mod 180,
// 70 + 29N mod 180) inside a white border, with its index at the top left, an
// arrow down its middle column and an alpha ramp along its bottom eighth
// (transparent at the left); a whole image is cell 0's colour, (70, 70, 70).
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

const Rgba kBlack{0, 0, 0, 255};
const Rgba kWhite{255, 255, 255, 255};

class Frames614To619 : public SkillAnimPixelTest {
protected:
    PixelImage Draw(bool back, int clear) {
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
    static int Round(double v) { return int(std::lround(v)); }
    static void Steps(uint16_t id, int32_t side, int calls) {
        for (int k = 0; k < calls; ++k) ASSERT_EQ(RunSkillAnim(id, side), 1) << k;
    }
};

}  // namespace

TEST_F(Frames614To619, The617PictureCoversTheFieldOpaqueAtItsLevel) {
    // After the set-up and 32 calls the picture (240 x 180 at scale 4 about
    // (480, 278)) is complete: screen x 0-960, y -82 to 638. Drawn over white
    // without its transparent colour: the ramp's transparent end, image
    // column 2 at row 170 (screen (10, 600)), is dark, not white; below the
    // picture the white stays.
    ResetSkillAnimWork();
    Steps(617, 0, 1 + 32);
    PixelImage out = Draw(true, 255);
    EXPECT_TRUE(PixelNear(out, 10, 600, kBlack, 10, "617-opaque-ramp"));
    EXPECT_TRUE(PixelNear(out, 490, 300, Rgba{70, 70, 70, 255}, 3, "617-picture"));
    EXPECT_TRUE(PixelNear(out, 490, 660, kWhite, 3, "617-below"));
    // 61 held calls and 30 fading ones by 4.25: level 127.5, drawn at 127
    // over black.
    Steps(617, 0, 61 + 30);
    out = Draw(true, 0);
    const int v = (70 * 127 + 127) / 255;
    EXPECT_TRUE(PixelNear(out, 490, 300, Rgba{v, v, v, 255}, 3, "617-half"));
}

TEST_F(Frames614To619, The619OrbIsDrawnAtHalfItsHeight) {
    // The first volley call: orb 0 one move (24) past the point 128 in front
    // of the actor, at the target's height, at 255. oodama.png cell 10
    // (34 x 34) about its centre, 4 times as wide (136) and 2 times as high
    // (68). The aura stands 24 behind it, at most 64 to either side.
    ResetSkillAnimWork();
    Steps(619, 0, 1 + 16 + 1);
    const Vec2 a = DollCentre(GetBattler(0)), t = DollCentre(GetBattler(1));
    const double x = a.x + 128.0 + 24.0, y = t.y;
    const PixelImage out = DrawFront();
    const Rgba cell = DemoCellColour(10);
    // 50 to the right (image column 29.5), on the centre line and 25 above
    // it (row 4.5): the cell; 40 above (beyond 34): nothing.
    EXPECT_TRUE(PixelNear(out, Round(x + 50.0), Round(y), cell, 3, "619-orb"));
    EXPECT_TRUE(PixelNear(out, Round(x + 50.0), Round(y - 25.0), cell, 3, "619-orb-upper"));
    EXPECT_TRUE(PixelNear(out, Round(x + 50.0), Round(y - 40.0), kBlack, 3, "619-above"));
    EXPECT_TRUE(PixelNear(out, Round(x + 50.0), Round(y + 40.0), kBlack, 3, "619-below"));
}

TEST_F(Frames614To619, The615DiscLiesFlatOnTheGroundUnderTheTarget) {
    // Thirty growing frames (circling 90, then 30) bring the disc to the
    // target's size class, 4: R = 32 x 4 = 128, so maru.png cell 11 (66 x 66)
    // is stretched onto x 676-932 (the target's centre 804 +- 128) and y
    // 458-522 (the ground line 490 +- 32), in blend alpha at 255. The flames
    // have faded by then.
    ResetSkillAnimWork();
    Steps(615, 0, 1 + 17 + 120);
    const double tx = DollCentre(GetBattler(1)).x;
    ASSERT_EQ(tx, 804.0);
    const PixelImage out = DrawBack();
    const Rgba cell = DemoCellColour(11);
    // 40 right of the centre (image column 43), on the ground line and 20
    // above it (row 12.4): the cell; beyond its ends and edges: nothing.
    EXPECT_TRUE(PixelNear(out, Round(tx + 40.0), 490, cell, 3, "615-disc"));
    EXPECT_TRUE(PixelNear(out, Round(tx + 40.0), 470, cell, 3, "615-disc-upper"));
    EXPECT_TRUE(PixelNear(out, Round(tx + 40.0), 528, kBlack, 3, "615-below"));
    EXPECT_TRUE(PixelNear(out, Round(tx + 40.0), 452, kBlack, 3, "615-above"));
    EXPECT_TRUE(PixelNear(out, Round(tx + 136.0), 490, kBlack, 3, "615-beyond"));
    EXPECT_TRUE(PixelNear(out, Round(tx - 120.0), 490, cell, 3, "615-left-end"));
}
