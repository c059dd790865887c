// Frames of skills 657-662 through the renderer, on the demo images, where
// a whole image is filled with (70, 70, 70) inside a white border, with an
// arrow down its middle column and an alpha ramp along its bottom eighth
// (transparent at the left).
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

const Rgba kPicture{70, 70, 70, 255};
const Rgba kBlack{0, 0, 0, 255};

class Frames657 : public SkillAnimTest {
protected:
    void SetUp() override {
        graphics = true;
        SkillAnimTest::SetUp();
    }
    PixelImage Draw(bool back, int clear = 0) {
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
};

}  // namespace

TEST_F(Frames657, The658BackdropCoversTheFieldOpaqueAndMirroredOnSide1) {
    // After the set-up and 32 calls the backdrop (240 x 180 at scale 4,
    // centred on (480, 278)) is at 255: image column c spans screen x 4c to
    // 4c + 4 (mirrored: 960 - 4c - 4 to 960 - 4c), row r screen y -82 + 4r.
    // Drawn over a white screen, sampled between texels (bilinear).
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        for (int k = 0; k < 1 + 32; ++k) ASSERT_EQ(RunSkillAnim(658, side), 1);
        const PixelImage out = Draw(true, 255);
        // The ramp's all but transparent end (column 2, row 170) hides the
        // white behind it on whichever edge it lands: the picture is opaque,
        // its near-zero alpha texels dark.
        const int rampX = side == 0 ? 10 : 950;
        EXPECT_TRUE(PixelNear(out, rampX, 600, kBlack, 10, "backdrop-658")) << "side " << side;
        // Above the ramp the picture's grey; below it (y 638 on) the white.
        EXPECT_TRUE(PixelNear(out, rampX, 500, kPicture, 3, "backdrop-658")) << "side " << side;
        EXPECT_TRUE(PixelNear(out, rampX, 660, Rgba{255, 255, 255, 255}, 3, "backdrop-658")) << "side " << side;
        // The arrow's column 120 at row 95: x 480-484, or 476-480 mirrored.
        const int arrowX = side == 0 ? 482 : 478, besideX = side == 0 ? 490 : 470;
        EXPECT_TRUE(PixelNear(out, arrowX, 300, kBlack, 12, "backdrop-658")) << "side " << side;
        EXPECT_TRUE(PixelNear(out, besideX, 300, kPicture, 3, "backdrop-658")) << "side " << side;
    }
}

TEST_F(Frames657, The662WaveStretchesUpAndDownButNotSideways) {
    // Five calls into the wave phase the first wave has moved 5 x 24 from
    // 4 x 32 in front of the actor and stretched from 2.0 to 3.0: lifeburst
    // (35 x 64, pivot (17.5, 32)) spans 4 x 17.5 = 70 pixels either side of
    // it and 3 x 32 = 96 above and below, added over black at 255.
    ResetSkillAnimWork();
    for (int k = 0; k < 1 + 16 + 5; ++k) ASSERT_EQ(RunSkillAnim(662, 0), 1);
    const Vec2 a = DollCentre(GetBattler(0)), t = DollCentre(GetBattler(1));
    const double x = a.x + 128.0 + 120.0, y = t.y;
    const PixelImage out = Draw(false);
    EXPECT_TRUE(PixelNear(out, Round(x + 60.0), Round(y - 80.0), kPicture, 3, "wave-662"));
    EXPECT_TRUE(PixelNear(out, Round(x + 60.0), Round(y + 60.0), kPicture, 3, "wave-662"));
    EXPECT_TRUE(PixelNear(out, Round(x + 40.0), Round(y - 110.0), kBlack, 3, "wave-662"));
    EXPECT_TRUE(PixelNear(out, Round(x + 80.0), Round(y), kBlack, 3, "wave-662"));
}
