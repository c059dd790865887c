// The doll picture's tint compositing and pixelation through the real
// renderer on known pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "battle/battle_state.h"
#include "battle_scene/doll_draw.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "support/harness.h"
#include "support/pixels.h"

namespace {

class DollPixels : public KitTest {
protected:
    int work = 0, masked = 0;
    Battler doll{};

    void SetUp() override {
        KitTest::SetUp();
        work = MakeRenderTarget(128, 128, 1);
        masked = MakeRenderTarget(128, 128, 1);
        ASSERT_GT(work, 0);
        ASSERT_GT(masked, 0);
        std::memset(&doll, 0, sizeof doll);
        doll.tintColour = int32_t(MakeColor(255, 255, 255));
        doll.spriteColour = int32_t(MakeColor(0, 0, 0));
    }
    // A 128 x 128 picture: `colour(x, y)` inside (32..95, 32..95), clear outside.
    template <class F>
    static int Picture(F colour) {
        std::vector<uint8_t> rgba(128 * 128 * 4, 0);
        for (int y = 32; y < 96; ++y)
            for (int x = 32; x < 96; ++x) {
                const Rgba c = colour(x, y);
                uint8_t* p = &rgba[(y * 128 + x) * 4];
                p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b), p[3] = uint8_t(c.a);
            }
        return MakeImageFromPixels(128, 128, rgba.data());
    }
};

TEST_F(DollPixels, ATintColoursThePictureButNotAroundIt) {
    const int picture = Picture([](int, int) { return Rgba{255, 0, 0, 255}; });
    doll.tintLevel = 255.0f;
    ComposeDollPicture(doll, picture, work, masked);
    const PixelImage out = ReadPixels(masked);
    EXPECT_TRUE(PixelNear(out, 64, 64, Rgba{255, 255, 255, 255}, 2, "doll-tint"));
    EXPECT_TRUE(PixelNear(out, 8, 8, Rgba{0, 0, 0, 0}, 2, "doll-tint"));
    doll.tintLevel = 0.0f;
    doll.spriteColour = int32_t(MakeColor(0, 0, 255));
    doll.spriteFade = 128.0f;  // the second colour at half strength
    ComposeDollPicture(doll, picture, work, masked);
    EXPECT_TRUE(PixelNear(ReadPixels(masked), 64, 64, Rgba{127, 0, 128, 255}, 3, "doll-second-tint"));
}

TEST_F(DollPixels, FullBlurDrawsThePictureEightTimesCoarser) {
    // One-pixel columns of red and blue.
    const int picture = Picture([](int x, int) { return x % 2 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255}; });
    doll.flashLevel = 255;
    ComposeDollPicture(doll, picture, work, masked);
    const PixelImage out = ReadPixels(masked);
    for (int block = 4; block < 12; ++block) {
        const Rgba first = out.At(block * 8, 64);
        for (int dx = 1; dx < 8; ++dx)
            EXPECT_TRUE(PixelNear(out, block * 8 + dx, 64, first, 1, "doll-blur")) << "block " << block;
    }
}

}  // namespace
