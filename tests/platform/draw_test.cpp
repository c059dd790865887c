// The renderer against the blend formulas and placement rules, through the
// real GL back end on Mesa.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "demo_writer.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/window.h"
#include "support/harness.h"
#include "support/pixels.h"

namespace {

int LoadPicture(int width, int height, const std::vector<uint8_t>& rgba) {
    const std::vector<uint8_t> png = PngBytes(width, height, rgba);
    return LoadImageFromMemory(png.data(), png.size());
}

// A picture whose left half is one colour and right half another.
int TwoColourPicture(int width, int height, Rgba left, Rgba right) {
    std::vector<uint8_t> px = SolidPicture(width, height, left);
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x) {
            uint8_t* p = &px[(size_t(y) * width + x) * 4];
            p[0] = uint8_t(right.r), p[1] = uint8_t(right.g), p[2] = uint8_t(right.b), p[3] = uint8_t(right.a);
        }
    return LoadPicture(width, height, px);
}

int Round(double v) { return int(std::lround(std::clamp(v, 0.0, 255.0))); }

// Fills an image with a colour (straight), or clears it where the alpha is 0.
void FillOrClear(int image, Rgba colour) {
    if (colour.a) {
        FillImage(image, colour.r, colour.g, colour.b, colour.a);
    } else {
        SetDrawTarget(image);
        ClearDrawTarget();
    }
}

// The documented formulas on premultiplied values 0..255.
Rgba Expected(int mode, double level, Rgba s, Rgba d) {
    const double L = level / 255.0, sa = s.a / 255.0;
    auto each = [&](auto f) { return Rgba{Round(f(s.r, d.r)), Round(f(s.g, d.g)), Round(f(s.b, d.b)), d.a}; };
    switch (mode) {
        case kBlendNone: {
            Rgba r = each([&](double sc, double dc) { return sc + dc * (1 - sa); });
            r.a = Round(s.a + d.a * (1 - sa));
            return r;
        }
        case kBlendAlpha: {
            Rgba r = each([&](double sc, double dc) { return sc * L + dc * (1 - sa * L); });
            r.a = Round(s.a * L + d.a * (1 - sa * L));
            return r;
        }
        case kBlendAdd: return each([&](double sc, double dc) { return dc + sc * L; });
        case kBlendSubtract: return each([&](double sc, double dc) { return dc - sc * L; });
        case kBlendAddStraight: return each([&](double sc, double dc) { return dc + sc * sa * L; });
        case kBlendMultiply:
            return each([&](double sc, double dc) { return dc * (1 - sa * L + sc / 255.0 * L); });
    }
    return {};
}

}  // namespace

using DrawPixels = KitTest;

TEST_F(DrawPixels, EachBlendModeFollowsItsFormula) {
    const int source = LoadPicture(4, 4, SolidPicture(4, 4, {200, 100, 50, 128}));
    const int target = MakeRenderTarget(4, 4, 1);
    const Rgba s = ReadPixels(source).At(1, 1);
    struct Case {
        int mode, level;
    } cases[] = {{kBlendNone, 255}, {kBlendAlpha, 255}, {kBlendAlpha, 160}, {kBlendAdd, 160},
                 {kBlendSubtract, 160}, {kBlendAddStraight, 160}, {kBlendMultiply, 160}, {kBlendMultiply, 255},
                 {kBlendAlpha, 300}};
    for (const Case& c : cases) {
        for (Rgba d : {Rgba{100, 150, 200, 255}, Rgba{40, 20, 10, 64}}) {
            FillImage(target, 0, 0, 0, 0);
            SetBlendMode(kBlendNone, 255);
            // d is premultiplied: fill with its straight form.
            FillImage(target, d.r * 255 / d.a, d.g * 255 / d.a, d.b * 255 / d.a, d.a);
            const Rgba before = ReadPixels(target).At(1, 1);
            SetDrawTarget(target);
            SetBlendMode(c.mode, c.level);
            DrawImage(0, 0, source, 1);
            const std::string name = "blend_mode_" + std::to_string(c.mode) + "_" + std::to_string(c.level);
            EXPECT_TRUE(PixelNear(ReadPixels(target), 1, 1, Expected(c.mode, std::min(c.level, 255), s, before), 2,
                                  name));
        }
    }
}

TEST_F(DrawPixels, LevelZeroDrawsNothing) {
    const int source = LoadPicture(4, 4, SolidPicture(4, 4, {255, 255, 255, 255}));
    const int target = MakeRenderTarget(4, 4, 1);
    SetDrawTarget(target);
    for (int mode : {kBlendAlpha, kBlendAdd, kBlendSubtract, kBlendAddStraight, kBlendMultiply}) {
        FillImage(target, 90, 60, 30, 255);
        SetBlendMode(mode, 0);
        DrawImage(0, 0, source, 1);
        SetBlendMode(mode, -20);  // clamped to 0
        DrawImage(0, 0, source, 1);
        EXPECT_TRUE(PixelNear(ReadPixels(target), 2, 2, {90, 60, 30, 255}, 0, "level0_" + std::to_string(mode)));
    }
}

TEST_F(DrawPixels, BrightnessMultipliesTheSource) {
    const int source = LoadPicture(2, 2, SolidPicture(2, 2, {200, 200, 200, 255}));
    const int target = MakeRenderTarget(2, 2, 0);
    SetDrawTarget(target);
    SetBlendMode(kBlendAlpha, 255);
    SetDrawBrightness(128, 255, 0);
    DrawImage(0, 0, source, 1);
    EXPECT_TRUE(PixelNear(ReadPixels(target), 0, 0, {100, 200, 0, 255}, 1, "brightness"));
}

TEST_F(DrawPixels, WithoutTransparencyTheAlphaIsIgnored) {
    // Left half opaque red, right half fully transparent.
    const int source = TwoColourPicture(4, 2, {255, 0, 0, 255}, {0, 0, 255, 0});
    const int target = MakeRenderTarget(4, 2, 0);
    SetDrawTarget(target);
    SetBlendMode(kBlendAlpha, 255);
    FillImage(target, 0, 255, 0, 255);
    DrawImage(0, 0, source, 1);
    EXPECT_TRUE(PixelNear(ReadPixels(target), 3, 0, {0, 255, 0, 255}, 0, "transparent"));
    DrawImage(0, 0, source, 0);
    const PixelImage px = ReadPixels(target);
    EXPECT_TRUE(PixelNear(px, 0, 0, {255, 0, 0, 255}, 0, "opaque_left"));
    EXPECT_TRUE(PixelNear(px, 3, 0, {0, 0, 0, 255}, 0, "opaque_right"));  // stored colour of a clear pixel
}

TEST_F(DrawPixels, TargetWithoutAlphaKeepsAlphaOpaque) {
    const int source = LoadPicture(2, 2, SolidPicture(2, 2, {255, 255, 255, 100}));
    const int target = MakeRenderTarget(2, 2, 0);
    SetDrawTarget(target);
    FillImage(target, 0, 0, 0, 0);
    SetBlendMode(kBlendAlpha, 255);
    DrawImage(0, 0, source, 1);
    SetBlendMode(kBlendNone, 255);
    DrawImage(0, 0, source, 1);
    EXPECT_EQ(ReadPixels(target).At(1, 1).a, 255);
    ClearDrawTarget();
    EXPECT_TRUE(PixelNear(ReadPixels(target), 0, 0, {0, 0, 0, 255}, 0, "cleared"));
}

TEST_F(DrawPixels, ClearFillsWithTheClearColourOrTransparency) {
    const int opaque = MakeRenderTarget(4, 4, 0), alpha = MakeRenderTarget(4, 4, 1);
    SetClearColor(255, 255, 255);
    SetDrawTarget(opaque);
    IntRect right{2, 0, 4, 4};
    ClearDrawTarget(&right);
    const PixelImage px = ReadPixels(opaque);
    EXPECT_TRUE(PixelNear(px, 1, 1, {0, 0, 0, 255}, 0, "clear_outside"));
    EXPECT_TRUE(PixelNear(px, 3, 1, {255, 255, 255, 255}, 0, "clear_inside"));
    FillImage(alpha, 10, 20, 30, 255);
    SetDrawTarget(alpha);
    ClearDrawTarget();
    EXPECT_TRUE(PixelNear(ReadPixels(alpha), 0, 0, {0, 0, 0, 0}, 0, "clear_alpha"));
}

struct Placement {
    const char* name;
    std::function<void(int image)> draw;
    Rgba atLeft, atRight;  // pixels (1, 1) and (6, 1) of an 8 x 4 target
};

TEST_F(DrawPixels, MirroringAndPivots) {
    constexpr Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255}, none{0, 0, 0, 0};
    const int picture = TwoColourPicture(8, 4, red, blue);
    const int target = MakeRenderTarget(8, 4, 1);
    const Placement cases[] = {
        {"plain", [](int p) { DrawImage(0, 0, p, 1); }, red, blue},
        {"flipped", [](int p) { DrawImageFlipped(0, 0, p, 1); }, blue, red},
        {"stretched_mirrored", [](int p) { DrawImageStretched(8, 0, 0, 4, p, 1); }, blue, red},
        {"negative_scale_x", [](int p) { DrawImageRotated3F(4, 2, 4, 2, -1.0, 1.0, 0.0, p, 1); }, blue, red},
        {"negative_scale_flip", [](int p) { DrawImageRotated3F(4, 2, 4, 2, -1.0, 1.0, 0.0, p, 1, 1); }, red, blue},
        {"half_turn", [](int p) { DrawImageRotatedF(4, 2, 1.0, M_PI, p, 1); }, blue, red},
        // The pivot (0, 0) of a flipped picture is the mirrored picture's own
        // top-left: it lands at (4, 0) and the picture extends to the right.
        {"pivot_under_flip", [](int p) { DrawImageRotated2F(4, 0, 0, 0, 1.0, 0.0, p, 1, 1); }, none, blue},
        {"pivot_plain", [](int p) { DrawImageRotated2F(4, 0, 0, 0, 1.0, 0.0, p, 1, 0); }, none, red},
        {"pivot_scaled", [](int p) { DrawImageRotated3(0, 0, 0, 0, 0.5, 1.0, 0.0, p, 1); }, red, none},
    };
    SetDrawTarget(target);
    SetBlendMode(kBlendAlpha, 255);
    for (const Placement& c : cases) {
        FillImage(target, 0, 0, 0, 0);
        c.draw(picture);
        const PixelImage px = ReadPixels(target);
        EXPECT_TRUE(PixelNear(px, 1, 1, c.atLeft, 0, std::string(c.name) + "_left"));
        EXPECT_TRUE(PixelNear(px, 6, 1, c.atRight, 0, std::string(c.name) + "_right"));
    }
}

TEST_F(DrawPixels, RotationIsClockwiseOnScreen) {
    // 4 x 2: red left half, blue right half; a quarter turn puts red on top.
    const int picture = TwoColourPicture(4, 2, {255, 0, 0, 255}, {0, 0, 255, 255});
    const int target = MakeRenderTarget(4, 4, 1);
    SetDrawTarget(target);
    DrawImageRotated(2, 2, 1.0, M_PI / 2, picture, 1);
    const PixelImage px = ReadPixels(target);
    EXPECT_TRUE(PixelNear(px, 1, 0, {255, 0, 0, 255}, 0, "rotated_top"));
    EXPECT_TRUE(PixelNear(px, 2, 3, {0, 0, 255, 255}, 0, "rotated_bottom"));
    EXPECT_TRUE(PixelNear(px, 0, 1, {0, 0, 0, 0}, 0, "rotated_outside"));
}

TEST_F(DrawPixels, QuadIsSplitAlongTopLeftToBottomRight) {
    const int picture = LoadPicture(4, 4, SolidPicture(4, 4, {255, 255, 255, 255}));
    const int target = MakeRenderTarget(16, 16, 1);
    SetDrawTarget(target);
    // A dart: with the split (1, 2, 3) + (1, 3, 4) the notch between the
    // top-right and bottom-left arms stays empty.
    DrawImageQuadF(0, 0, 16, 0, 4, 4, 0, 16, picture, 1);
    const PixelImage px = ReadPixels(target);
    EXPECT_TRUE(PixelNear(px, 5, 1, {255, 255, 255, 255}, 0, "quad_upper_arm"));
    EXPECT_TRUE(PixelNear(px, 1, 8, {255, 255, 255, 255}, 0, "quad_lower_arm"));
    EXPECT_TRUE(PixelNear(px, 10, 3, {0, 0, 0, 0}, 0, "quad_notch"));
    EXPECT_TRUE(PixelNear(px, 9, 4, {0, 0, 0, 0}, 0, "quad_notch_lower"));
}

TEST_F(DrawPixels, RectanglesExcludeTheirRightAndBottomEdges) {
    const int target = MakeRenderTarget(8, 8, 0);
    SetDrawTarget(target);
    SetBlendMode(kBlendAlpha, 255);
    DrawRect(1, 1, 7, 7, MakeColor(255, 0, 0), 0);
    PixelImage px = ReadPixels(target);
    EXPECT_TRUE(PixelNear(px, 1, 1, {255, 0, 0, 255}, 0, "outline_corner"));
    EXPECT_TRUE(PixelNear(px, 6, 4, {255, 0, 0, 255}, 0, "outline_right"));
    EXPECT_TRUE(PixelNear(px, 7, 4, {0, 0, 0, 255}, 0, "outline_beyond"));
    EXPECT_TRUE(PixelNear(px, 3, 3, {0, 0, 0, 255}, 0, "outline_inside"));
    DrawRect(2, 2, 4, 4, MakeColor(0, 255, 0), 1);
    px = ReadPixels(target);
    EXPECT_TRUE(PixelNear(px, 3, 3, {0, 255, 0, 255}, 0, "filled"));
    EXPECT_TRUE(PixelNear(px, 4, 4, {0, 0, 0, 255}, 0, "filled_beyond"));
}

// A clip limits what quads change, in the target's own pixels (also for a
// target inside a larger surface); clears are not clipped, and setting a
// target ends the clip.
TEST_F(DrawPixels, ClipLimitsQuadsUntilTheTargetChanges) {
    const int surface = MakeRenderTarget(16, 16, 0);
    const int inner = DeriveImage(4, 4, 8, 8, surface);
    const int red = LoadPicture(8, 8, SolidPicture(8, 8, {255, 0, 0, 255}));
    SetDrawTarget(inner);
    const IntRect clip{2, 1, 5, 3};
    SetDrawClip(&clip);
    DrawImage(0, 0, red, 0);
    DrawRect(0, 0, 8, 8, MakeColor(0, 255, 0), 0);
    SetDrawTarget(surface);
    DrawRect(0, 15, 16, 16, MakeColor(0, 0, 255), 1);
    SetDrawTarget(inner);
    SetDrawClip(&clip);
    ClearDrawTarget();  // the whole of the inner image
    SetDrawClip(nullptr);
    DrawRect(0, 7, 8, 8, MakeColor(255, 255, 255), 1);
    const PixelImage px = ReadPixels(surface);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            Rgba want{0, 0, 0, 255};
            if (y == 15) want = {0, 0, 255, 255};
            if (x >= 4 && x < 12 && y == 11) want = {255, 255, 255, 255};
            ASSERT_TRUE(PixelNear(px, x, y, want, 0, "clip")) << x << ", " << y;
        }
    // Without the clear, the picture shows in the clip only.
    SetDrawTarget(inner);
    SetDrawClip(&clip);
    DrawImage(0, 0, red, 0);
    DrawRect(0, 0, 8, 8, MakeColor(0, 255, 0), 0);
    const PixelImage clipped = ReadPixels(surface);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
            Rgba want = y == 7 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255};
            if (inside) want = {255, 0, 0, 255};  // the outline lies wholly outside
            ASSERT_TRUE(PixelNear(clipped, x + 4, y + 4, want, 0, "clip_inside")) << x << ", " << y;
        }
}

TEST_F(DrawPixels, ATargetDrawnIntoItselfReadsItsFormerPixels) {
    // 4 x 1: red, green, blue, white; drawn one pixel to the right onto itself.
    std::vector<uint8_t> px;
    for (Rgba c : {Rgba{255, 0, 0, 255}, Rgba{0, 255, 0, 255}, Rgba{0, 0, 255, 255}, Rgba{255, 255, 255, 255}})
        px.insert(px.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), uint8_t(c.a)});
    const int picture = LoadPicture(4, 1, px);
    const int target = MakeRenderTarget(4, 1, 1);
    SetDrawTarget(target);
    DrawImage(0, 0, picture, 1);
    DrawImage(1, 0, target, 1);
    const PixelImage after = ReadPixels(target);
    EXPECT_TRUE(PixelNear(after, 1, 0, {255, 0, 0, 255}, 0, "self_1"));
    EXPECT_TRUE(PixelNear(after, 3, 0, {0, 0, 255, 255}, 0, "self_3"));
}

TEST_F(DrawPixels, DividedImageCellsComeInRowOrder) {
    // The demo sheet: 4 x 2 cells of 16 x 16, each with its own colour.
    constexpr int kCell = 16;
    const std::vector<uint8_t> sheet = MakeTestSheet(kCell, kCell, 4, 2);
    const std::vector<uint8_t> png = PngBytes(4 * kCell, 2 * kCell, sheet);
    int cells[8] = {};
    ASSERT_EQ(LoadImageDividedFromMemory(png.data(), png.size(), 8, 4, 2, kCell, kCell, cells), 0);
    const int whole = LoadImageFromMemory(png.data(), png.size());
    const PixelImage all = ReadPixels(whole);
    const int target = MakeRenderTarget(kCell, kCell, 1);
    SetDrawTarget(target);
    SetBlendMode(kBlendNone, 255);
    for (int i = 0; i < 8; ++i) {
        PixelImage expected;
        expected.width = expected.height = kCell;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                const Rgba c = all.At((i % 4) * kCell + x, (i / 4) * kCell + y);
                expected.rgba.insert(expected.rgba.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), uint8_t(c.a)});
            }
        ClearDrawTarget();
        DrawImage(0, 0, cells[i], 1);
        EXPECT_TRUE(ImagesNear(ReadPixels(target), expected, 0, "cell_" + std::to_string(i)));
        EXPECT_TRUE(ImagesNear(ReadPixels(cells[i]), expected, 0, "cell_read_" + std::to_string(i)));
    }
}

TEST_F(DrawPixels, WipeShowsWhereTheMaskIsAboveTheBorder) {
    // Mask: grey 0, 17, 34, ... 255 from left to right.
    std::vector<uint8_t> ramp;
    for (int x = 0; x < 16; ++x) ramp.insert(ramp.end(), {uint8_t(x * 17), uint8_t(x * 17), uint8_t(x * 17), 255});
    const std::vector<uint8_t> maskPng = PngBytes(16, 1, ramp);
    const int mask = LoadWipeImageFromMemory(maskPng.data(), maskPng.size());
    const int picture = LoadPicture(16, 1, SolidPicture(16, 1, {255, 0, 0, 255}));
    const int target = MakeRenderTarget(16, 1, 0);
    SetDrawTarget(target);
    SetBlendMode(kBlendAlpha, 255);
    for (int border : {0, 100, 255}) {  // 0 shows all of it, 255 nothing
        FillImage(target, 0, 0, 0, 255);
        DrawImageWithWipe(0, 0, picture, 1, mask, border, 64);
        const PixelImage px = ReadPixels(target);
        for (int x = 0; x < 16; ++x) {
            const double threshold = border * (255 + 64) / 255.0 - 64;
            const double shown = std::clamp((x * 17 - threshold) / 64.0, 0.0, 1.0);
            EXPECT_TRUE(PixelNear(px, x, 0, {Round(255 * shown), 0, 0, 255}, 2, "wipe_" + std::to_string(border)));
        }
        // The ends of the sweep: the darkest mask pixel shows at border 0,
        // the brightest stays hidden at border 255.
        if (border == 0) {
            EXPECT_TRUE(PixelNear(px, 0, 0, {255, 0, 0, 255}, 0, "wipe_all"));
        }
        if (border == 255) {
            EXPECT_TRUE(PixelNear(px, 15, 0, {0, 0, 0, 255}, 0, "wipe_none"));
        }
    }
}

TEST_F(DrawPixels, ChannelSelectTakesEachChannelFromEitherPicture) {
    const int source = LoadPicture(2, 2, SolidPicture(2, 2, {200, 100, 50, 128}));
    const int blend = LoadPicture(2, 2, SolidPicture(2, 2, {10, 20, 30, 255}));
    const int destination = MakeRenderTarget(2, 2, 1);
    const Rgba s = ReadPixels(source).At(0, 0), b = ReadPixels(blend).At(0, 0);
    auto pick = [&](int sel) { const int v[8] = {s.r, s.g, s.b, s.a, b.r, b.g, b.b, b.a}; return v[sel]; };
    struct Case {
        int ratio, sel[4];
    } cases[] = {{255, {4, 5, 6, 3}}, {255, {3, 2, 1, 0}}, {255, {0, 7, 4, 7}}, {128, {4, 5, 6, 7}}};
    for (const Case& c : cases) {
        ASSERT_EQ(ImageBlendCopy(source, blend, destination, c.ratio, kImageBlendChannelSelect, c.sel[0], c.sel[1],
                                 c.sel[2], c.sel[3]),
                  0);
        const int sv[4] = {s.r, s.g, s.b, s.a};
        int e[4];
        for (int i = 0; i < 4; ++i) e[i] = Round(sv[i] + (pick(c.sel[i]) - sv[i]) * c.ratio / 255.0);
        EXPECT_TRUE(PixelNear(ReadPixels(destination), 1, 1, {e[0], e[1], e[2], e[3]}, 1, "channel_select"));
    }
}

TEST_F(DrawPixels, ScreenAndHardLightBlendsAndFiltersWorkInPlace) {
    const int layer = MakeRenderTarget(2, 2, 1);
    FillImage(layer, 200, 100, 50, 255);
    const int colour = LoadPicture(2, 2, SolidPicture(2, 2, {64, 128, 192, 255}));
    auto screen = [](double s, double b) { return 255 - (255 - s) * (255 - b) / 255; };
    auto hard = [](double s, double b) { return b < 127.5 ? 2 * s * b / 255 : 255 - 2 * (255 - s) * (255 - b) / 255; };
    ASSERT_EQ(ImageBlendCopy(layer, colour, layer, 255, kImageBlendScreen), 0);
    Rgba e{Round(screen(200, 64)), Round(screen(100, 128)), Round(screen(50, 192)), 255};
    EXPECT_TRUE(PixelNear(ReadPixels(layer), 0, 0, e, 2, "screen"));
    FillImage(layer, 200, 100, 50, 255);
    ASSERT_EQ(ImageBlendCopy(layer, colour, layer, 192, kImageBlendHardLight), 0);
    auto mixed = [&](double s, double b) { return s + (hard(s, b) - s) * 192 / 255; };
    e = Rgba{Round(mixed(200, 64)), Round(mixed(100, 128)), Round(mixed(50, 192)), 255};
    EXPECT_TRUE(PixelNear(ReadPixels(layer), 1, 1, e, 2, "hard_light"));

    // Filter 11 turns premultiplied into straight alpha, filter 10 back.
    FillImage(layer, 200, 100, 50, 128);
    const Rgba stored = ReadPixels(layer).At(0, 0);
    ASSERT_EQ(ImageFilter(layer, kImageFilterUnpremultiply), 0);
    EXPECT_TRUE(PixelNear(ReadPixels(layer), 0, 0, {200, 100, 50, 128}, 2, "unpremultiplied"));
    ASSERT_EQ(ImageFilter(layer, kImageFilterPremultiply), 0);
    EXPECT_TRUE(PixelNear(ReadPixels(layer), 0, 0, stored, 1, "premultiplied_again"));
    EXPECT_EQ(ImageFilter(layer, 3), -1);
    EXPECT_EQ(ImageBlendCopy(layer, colour, layer, 255, 4), -1);
}

// Operations on a whole surface they also read take a fresh texture in the
// surface's place; clears of a surface known to hold the colour are skipped.
// Every handle sharing the pixels must see the result either way.
TEST_F(DrawPixels, InPlaceOperationsAndRepeatedClearsReachEverySharer) {
    const int colour = LoadPicture(4, 4, SolidPicture(4, 4, {64, 128, 192, 255}));
    // Never drawn into before: its first framebuffer is made by the operation.
    const int fresh = MakeImageFromPixels(4, 4, SolidPicture(4, 4, {100, 50, 25, 128}).data());
    const int freshCell = DeriveImage(2, 2, 2, 2, fresh);
    ASSERT_EQ(ImageFilter(fresh, kImageFilterUnpremultiply), 0);
    EXPECT_TRUE(PixelNear(ReadPixels(freshCell, true), 1, 1, {199, 100, 50, 128}, 2, "fresh_unpremultiplied"));
    // Again on the same surface: the texture and framebuffer set aside by the
    // first operation take the result.
    ASSERT_EQ(ImageBlendCopy(fresh, colour, fresh, 255, kImageBlendChannelSelect, 4, 5, 6, 7), 0);
    EXPECT_TRUE(PixelNear(ReadPixels(freshCell, true), 1, 1, {64, 128, 192, 255}, 0, "fresh_selected"));
    SetDrawTarget(fresh);
    SetBlendMode(kBlendNone, 255);
    DrawImage(0, 0, colour, 1);
    EXPECT_TRUE(PixelNear(ReadPixels(freshCell, true), 0, 0, {64, 128, 192, 255}, 0, "drawn_after_swap"));

    // A destination that is only part of its surface: the rest stays.
    const int sheet = MakeRenderTarget(4, 2, 1);
    const int left = DeriveImage(0, 0, 2, 2, sheet);
    FillImage(sheet, 200, 100, 50, 255);
    ASSERT_EQ(ImageBlendCopy(left, colour, left, 255, kImageBlendChannelSelect, 4, 5, 6, 3), 0);
    const PixelImage px = ReadPixels(sheet);
    EXPECT_TRUE(PixelNear(px, 1, 1, {64, 128, 192, 255}, 0, "part_blended"));
    EXPECT_TRUE(PixelNear(px, 3, 1, {200, 100, 50, 255}, 0, "part_kept"));

    // Without alpha: alpha stays 255 through an operation in place.
    const int opaque = MakeRenderTarget(2, 2, 0);
    const int faint = LoadPicture(2, 2, SolidPicture(2, 2, {64, 128, 192, 100}));
    FillImage(opaque, 200, 100, 50, 255);
    ASSERT_EQ(ImageBlendCopy(opaque, faint, opaque, 255, kImageBlendChannelSelect, 0, 1, 2, 7), 0);
    EXPECT_EQ(ReadPixels(opaque).At(0, 0).a, 255);

    // Clear, clear again, draw, clear: the last clear is not skipped.
    const int layer = MakeRenderTarget(2, 2, 1);
    SetDrawTarget(layer);
    for (int i = 0; i < 2; ++i) ClearDrawTarget();
    DrawImage(0, 0, colour, 1);
    EXPECT_TRUE(PixelNear(ReadPixels(layer), 0, 0, {64, 128, 192, 255}, 0, "drawn_over_clear"));
    ClearDrawTarget();
    EXPECT_TRUE(PixelNear(ReadPixels(layer), 0, 0, {0, 0, 0, 0}, 0, "cleared_again"));
    FillImage(layer, 10, 20, 30, 128);
    const Rgba filled = ReadPixels(layer).At(0, 0);
    ASSERT_EQ(ImageFilter(layer, kImageFilterUnpremultiply), 0);
    FillImage(layer, 10, 20, 30, 128);
    EXPECT_TRUE(PixelNear(ReadPixels(layer), 0, 0, filled, 0, "filled_again"));
}

// An operation in place on part of a surface that holds its clear colour
// everywhere else draws into a fresh texture cleared to that colour around
// the part; once anything was drawn outside the part, the rest is kept as drawn.
TEST_F(DrawPixels, InPlaceOperationsOnPartOfASurfaceKeepTheRest) {
    const int colour = LoadPicture(4, 4, SolidPicture(4, 4, {64, 128, 192, 255}));
    const int blend = LoadPicture(4, 2, SolidPicture(4, 2, {10, 20, 30, 255}));
    const int sheet = MakeRenderTarget(6, 6, 1);
    const int part = DeriveImage(1, 2, 4, 2, sheet);
    const int corner = DeriveImage(0, 0, 1, 1, sheet);
    const auto expect = [&](bool drawnOutside, Rgba inPart, const std::string& name) {
        const PixelImage px = ReadPixels(sheet);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                Rgba e{200, 100, 50, 255};
                if (x >= 1 && x < 5 && y >= 2 && y < 4) e = inPart;
                if (drawnOutside && x == 0 && y == 0) e = {64, 128, 192, 255};
                EXPECT_TRUE(PixelNear(px, x, y, e, 0, name + std::to_string(x) + "_" + std::to_string(y)));
            }
    };
    for (bool drawnOutside : {false, true}) {
        const std::string name = drawnOutside ? "drawn_outside_" : "clear_outside_";
        FillImage(sheet, 200, 100, 50, 255);
        SetBlendMode(kBlendNone, 255);
        SetDrawTarget(part);
        DrawImage(0, 0, colour, 1);
        if (drawnOutside) {
            SetDrawTarget(corner);
            DrawImage(0, 0, colour, 1);
        }
        ASSERT_EQ(ImageBlendCopy(part, blend, part, 255, kImageBlendChannelSelect, 4, 5, 6, 3), 0);
        expect(drawnOutside, {10, 20, 30, 255}, name + "first_");
        // Again: this one draws into the texture the first set aside.
        ASSERT_EQ(ImageBlendCopy(part, part, part, 255, kImageBlendChannelSelect, 2, 1, 0, 3), 0);
        expect(drawnOutside, {30, 20, 10, 255}, name + "second_");
    }
}

// Two or more channel-wise operations in a row on one image (the filters, and
// screen and hard light against an image of one colour) go as one lookup in a
// table, as do those right after a channel select into the image; on an image
// of nothing but transparent black a run that ends with a filter is left out.
// Every channel value beside every alpha, and the blank image, come out
// exactly as the operations one at a time make them.
TEST_F(DrawPixels, RunsOfChannelWiseOperationsGiveWhatEachInTurnGives) {
    std::vector<uint8_t> colours(256 * 256 * 4), alphas(256 * 256 * 4);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            uint8_t* c = &colours[size_t(y * 256 + x) * 4];
            c[0] = uint8_t(x), c[1] = uint8_t(255 - x), c[2] = uint8_t(x * 37 + y), c[3] = 255;
            uint8_t* a = &alphas[size_t(y * 256 + x) * 4];
            a[0] = a[1] = a[2] = 255, a[3] = uint8_t(y);
        }
    const int colour = LoadPicture(256, 256, colours), alpha = LoadPicture(256, 256, alphas);
    const int sheet = MakeRenderTarget(260, 260, 1);
    const int image = DeriveImage(2, 2, 256, 256, sheet);
    struct Case {
        const char* name;
        int type, ratio;
        Rgba water;
        int waterSize;  // smaller than the image: read with clamping
        bool premultiplyLast;
    };
    const Case cases[] = {
        {"screen", kImageBlendScreen, 255, {131, 163, 196, 255}, 256, true},
        {"screen_half", kImageBlendScreen, 128, {129, 221, 255, 255}, 256, true},
        {"hard_light_clamped", kImageBlendHardLight, 77, {40, 90, 250, 200}, 64, true},
        {"filters_alone", 0, 0, {}, 0, true},
        {"screen_last", kImageBlendScreen, 200, {90, 60, 30, 255}, 256, false},
    };
    enum Start { kBlank, kFilled, kSelectJoins };
    for (const Case& k : cases)
        for (Start start : {kBlank, kFilled, kSelectJoins}) {
            const bool blank = start == kBlank;
            const int water = k.type ? MakeRenderTarget(k.waterSize, k.waterSize, 1) : 0;
            const auto run = [&](bool oneAtATime) {
                // Every channel value beside every alpha, colour above alpha
                // included; or nothing.
                FillImage(sheet, 0, 0, 0, 0);
                if (water) FillImage(water, k.water.r, k.water.g, k.water.b, k.water.a);
                if (!blank) {
                    EXPECT_EQ(ImageBlendCopy(colour, alpha, image, 255, kImageBlendChannelSelect, 0, 1, 2, 7), 0);
                }
                if (oneAtATime || start != kSelectJoins) FlushDrawCommands();
                ImageFilter(image, kImageFilterUnpremultiply);
                if (oneAtATime) FlushDrawCommands();
                if (water) ImageBlendCopy(image, water, image, k.ratio, k.type);
                if (oneAtATime) FlushDrawCommands();
                if (k.premultiplyLast) ImageFilter(image, kImageFilterPremultiply);
                return ReadPixels(sheet);
            };
            const std::string name =
                std::string(blank ? "blank_" : start == kFilled ? "channel_table_" : "select_table_") + k.name;
            const PixelImage each = run(true);
            EXPECT_TRUE(ImagesNear(run(false), each, 0, name));
            EXPECT_TRUE(PixelNear(each, 0, 0, {0, 0, 0, 0}, 0, name + "_edge"));
            if (blank && !k.premultiplyLast) {  // screen leaves colour at alpha 0
                EXPECT_TRUE(PixelNear(each, 2, 2, {Round(90 * 200 / 255.0), Round(60 * 200 / 255.0), Round(30 * 200 / 255.0), 0}, 1, name + "_coloured"));
            }
        }
}

// The result of pixel operations drawn right after, texel for texel and
// "over", onto a surface that holds one colour (cleared, nothing drawn since),
// as the field draws its reflection onto the water: both surfaces come out as
// they do with each call carried out on its own, whether the draw is a plain
// copy of the result or not. A second round goes without clearing the
// drawn-onto surface first, so the screen reads what the first drew there.
TEST_F(DrawPixels, AResultDrawnOntoOneColourComesOutAsEachCallInTurnMakesIt) {
    std::vector<uint8_t> rgba(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = &rgba[size_t(y * 32 + x) * 4];
            const int alpha = x < 8 ? 0 : x < 24 ? (x * 37 + y * 11) % 256 : 255;
            p[0] = uint8_t(x * 8), p[1] = uint8_t(255 - y * 8), p[2] = uint8_t(x * y % 256), p[3] = uint8_t(alpha);
        }
    const int picture = LoadPicture(32, 32, rgba);
    const int pattern = TwoColourPicture(40, 40, {30, 200, 90, 255}, {220, 40, 160, 128});
    const int sheet = MakeRenderTarget(40, 40, 1);
    const int region = DeriveImage(4, 6, 32, 28, sheet);
    const IntRect regionClip{4, 6, 36, 34};
    struct Case {
        const char* name;
        int copyAlpha;      // the drawn-onto surface has alpha
        Rgba below;         // what it holds (straight); alpha 0 on a surface with alpha: a clear
        IntRect clip{};
        int brightness;
        bool drawnOutside;  // the sheet has pixels drawn outside the region
        bool tableRun;      // unpremultiply, screen against the surface below, premultiply; else one screen
    };
    const Case cases[] = {
        {"water", 0, {0, 0, 0, 255}, regionClip, 255, false, true},
        {"transparent", 1, {0, 0, 0, 0}, regionClip, 255, false, true},
        {"opaque_black", 1, {0, 0, 0, 255}, regionClip, 255, false, true},
        {"grey_below", 1, {40, 40, 40, 255}, regionClip, 255, false, true},
        {"coloured_water", 0, {80, 160, 245, 255}, regionClip, 255, false, true},
        {"half_covered_colour", 1, {200, 90, 30, 128}, regionClip, 255, false, true},
        {"smaller_clip", 0, {0, 0, 0, 255}, {5, 6, 36, 34}, 255, false, true},
        {"dimmed", 0, {0, 0, 0, 255}, regionClip, 200, false, true},
        {"drawn_outside", 1, {0, 0, 0, 0}, regionClip, 255, true, true},
        {"one_operation", 0, {0, 0, 0, 255}, regionClip, 255, false, false},
    };
    for (const Case& k : cases) {
        const int copy = MakeRenderTarget(40, 40, k.copyAlpha);
        const auto run = [&](bool oneAtATime) {
            const auto step = [&] {
                if (oneAtATime) FlushDrawCommands();
            };
            FillOrClear(copy, k.below);
            for (int round = 0; round < 2; ++round) {
                SetDrawTarget(sheet);
                ClearDrawTarget();
                SetDrawClip(&regionClip);
                SetBlendMode(kBlendAlpha, 255);
                DrawImage(4 + round * 3, 6, picture, 1);
                SetDrawClip(nullptr);
                if (k.drawnOutside) DrawRect(0, 0, 3, 3, MakeColor(255, 255, 255), 1);
                step();
                if (k.tableRun) {
                    EXPECT_EQ(ImageFilter(region, kImageFilterUnpremultiply), 0);
                    step();
                    EXPECT_EQ(ImageBlendCopy(region, copy, region, 200, kImageBlendScreen), 0);
                    step();
                    EXPECT_EQ(ImageFilter(region, kImageFilterPremultiply), 0);
                } else {
                    EXPECT_EQ(ImageBlendCopy(region, pattern, region, 255, kImageBlendScreen), 0);
                }
                step();
                SetDrawTarget(copy);
                SetDrawClip(&k.clip);
                SetDrawBrightness(k.brightness, k.brightness, k.brightness);
                DrawImage(0, 0, sheet, 1);
                SetDrawBrightness(255, 255, 255);
                SetDrawClip(nullptr);
            }
            return std::make_pair(ReadPixels(sheet), ReadPixels(copy));
        };
        const auto each = run(true), joined = run(false);
        EXPECT_TRUE(ImagesNear(joined.first, each.first, 0, std::string(k.name) + "_sheet"));
        EXPECT_TRUE(ImagesNear(joined.second, each.second, 0, std::string(k.name) + "_copy"));
    }
}

// What a surface holds outside the part drawn into it since it was cleared to
// nothing is transparent black, which operations ending with a filter keep
// and which pictures drawn texel for texel leave as it is below them: both
// come out as they do where something (a picture with nothing in it) has
// been drawn over the whole surface first.
TEST_F(DrawPixels, PartsHoldingNothingComeOutAsWhereEverythingWasDrawn) {
    std::vector<uint8_t> rgba(12 * 10 * 4);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            uint8_t* p = &rgba[size_t(y * 12 + x) * 4];
            p[0] = uint8_t(x * 20), p[1] = uint8_t(250 - y * 25), p[2] = uint8_t(x * y * 3), p[3] = uint8_t(x < 2 ? 0 : 40 + x * 18);
        }
    const int picture = LoadPicture(12, 10, rgba);
    const int nothing = LoadPicture(40, 40, std::vector<uint8_t>(40 * 40 * 4, 0));
    const int pattern = TwoColourPicture(40, 40, {30, 200, 90, 255}, {220, 40, 160, 128});
    const int sheet = MakeRenderTarget(40, 40, 1);
    const int region = DeriveImage(4, 6, 32, 28, sheet);
    const IntRect pictureClip{14, 12, 30, 24};
    enum Ops { None, Premultiply, Reflection, ScreenLast };
    struct Case {
        const char* name;
        Ops ops;
        int x, y;  // where the copy goes
        int mode;
        int copyAlpha;
        Rgba below;  // what the copy goes onto (straight); alpha 0 on a surface with alpha: a clear
        bool drawRegion;    // the copy shows the region, not the whole sheet
        bool drawnOutside;  // the sheet has pixels drawn outside the region
    };
    const Case cases[] = {
        {"onto_black", Reflection, 0, 0, kBlendAlpha, 0, {0, 0, 0, 255}, false, false},
        {"onto_colour", Reflection, 0, 0, kBlendAlpha, 0, {80, 160, 245, 255}, false, false},
        {"shifted_onto_nothing", Reflection, 3, -2, kBlendAlpha, 1, {0, 0, 0, 0}, false, false},
        {"one_filter_added", Premultiply, 0, 0, kBlendAdd, 1, {60, 30, 200, 255}, false, false},
        {"region_multiplied", Reflection, 5, 4, kBlendMultiply, 0, {200, 180, 160, 255}, true, false},
        {"screen_last", ScreenLast, 0, 0, kBlendAlpha, 0, {80, 160, 245, 255}, false, false},
        {"no_operation_subtracted", None, -6, 7, kBlendSubtract, 1, {90, 90, 90, 200}, true, false},
        {"drawn_outside", Reflection, 0, 0, kBlendAlpha, 0, {80, 160, 245, 255}, false, true},
    };
    for (const Case& k : cases) {
        const int copy = MakeRenderTarget(40, 40, k.copyAlpha);
        const int copyRegion = DeriveImage(4, 6, 32, 28, copy);
        const auto run = [&](bool reference, bool oneAtATime) {
            const auto step = [&] {
                if (oneAtATime) FlushDrawCommands();
            };
            FillOrClear(copy, k.below);
            SetDrawTarget(sheet);
            ClearDrawTarget();
            if (reference) DrawImage(0, 0, nothing, 1);
            SetDrawClip(&pictureClip);
            DrawImage(10, 9, picture, 1);
            SetDrawClip(nullptr);
            if (k.drawnOutside) DrawRect(0, 0, 3, 3, MakeColor(255, 255, 255), 1);
            step();
            if (k.ops == Reflection || k.ops == ScreenLast) {
                EXPECT_EQ(ImageFilter(region, kImageFilterUnpremultiply), 0);
                step();
                EXPECT_EQ(ImageBlendCopy(region, copyRegion, region, 255, kImageBlendScreen), 0);
                step();
            }
            if (k.ops == Premultiply || k.ops == Reflection) {
                EXPECT_EQ(ImageFilter(region, kImageFilterPremultiply), 0);
            } else if (k.ops == ScreenLast) {
                EXPECT_EQ(ImageBlendCopy(region, pattern, region, 128, kImageBlendScreen), 0);
            }
            step();
            SetDrawTarget(copy);
            SetBlendMode(k.mode, 255);
            DrawImage(k.x, k.y, k.drawRegion ? region : sheet, 1);
            SetBlendMode(kBlendAlpha, 255);
            return std::make_pair(ReadPixels(sheet), ReadPixels(copy));
        };
        const auto want = run(true, false);
        for (bool oneAtATime : {false, true}) {
            const std::string name = std::string(k.name) + (oneAtATime ? "_each" : "_joined");
            const auto got = run(false, oneAtATime);
            EXPECT_TRUE(ImagesNear(got.first, want.first, 0, name + "_sheet"));
            EXPECT_TRUE(ImagesNear(got.second, want.second, 0, name + "_copy"));
        }
    }
}

// A picture of nothing but transparent black leaves the target as it is in
// every blend mode (and is left out), unless drawn opaque.
TEST_F(DrawPixels, BlankPicturesDrawAsTheirModesSay) {
    const int blank = MakeRenderTarget(8, 8, 1);
    const int target = MakeRenderTarget(8, 8, 1);
    const Rgba d{200, 120, 40, 255};
    for (int mode : {kBlendNone, kBlendAlpha, kBlendAdd, kBlendAddStraight, kBlendSubtract, kBlendMultiply})
        for (int transparent : {1, 0}) {
            SetDrawTarget(blank);
            ClearDrawTarget();
            FillImage(target, d.r, d.g, d.b, d.a);
            SetDrawTarget(target);
            SetBlendMode(mode, 255);
            DrawImage(0, 0, blank, transparent);
            SetBlendMode(kBlendAlpha, 255);
            // Drawn opaque, the picture is black at full alpha.
            const Rgba want = Expected(mode, 255, transparent ? Rgba{0, 0, 0, 0} : Rgba{0, 0, 0, 255}, d);
            EXPECT_TRUE(PixelNear(ReadPixels(target), 3, 3, want, 1,
                                  "blank_mode_" + std::to_string(mode) + (transparent ? "" : "_opaque")));
        }
}

TEST_F(DrawPixels, BackBufferIsPresentedAndReadable) {
    const int main = MakeRenderTarget(960, 720, 0);
    FillImage(main, 0, 0, 255, 255);
    SetDrawTarget(kBackBuffer);
    ClearDrawTarget();
    DrawImageRotated3(480, 360, 480, 360, 1.0, 0.5, 0.0, main, 0, 0);
    const PixelImage px = ReadPixels(kBackBuffer);
    ASSERT_EQ(px.width, 960);
    EXPECT_TRUE(PixelNear(px, 480, 360, {0, 0, 255, 255}, 0, "presented_centre"));
    EXPECT_TRUE(PixelNear(px, 480, 100, {0, 0, 0, 255}, 0, "presented_squeezed"));
    EXPECT_EQ(PresentFrame(), 0);
}

using DrawTrace = KitNoGraphicsTest;

TEST_F(DrawTrace, RecordsEachCallWithItsResolvedState) {
    int cells[2] = {};
    const std::vector<uint8_t> png = PngBytes(8, 4, SolidPicture(8, 4, {1, 2, 3, 255}));
    ASSERT_EQ(LoadImageDividedFromMemory(png.data(), png.size(), 2, 2, 1, 4, 4, cells), 0);
    const int target = MakeRenderTarget(32, 32, 1);
    SetDrawTarget(target);
    SetBlendMode(kBlendAdd, 400);
    SetSampleFilter(1);
    SetDrawBrightness(10, 20, 30);
    DrawImageRotated3F(10, 10, 0, 0, 2.0, 1.0, 0.0, cells[1], 0);
    EXPECT_EQ(DrawImage(0, 0, 12345, 1), -1);  // an invalid handle draws nothing
    ASSERT_EQ(GetDrawTrace().size(), 1u);
    const DrawCommand& c = GetDrawTrace()[0];
    EXPECT_EQ(c.kind, DrawKind::Quad);
    EXPECT_EQ(c.target, target);
    EXPECT_EQ(c.image, cells[1]);
    EXPECT_EQ(c.blendMode, kBlendAdd);
    EXPECT_EQ(c.blendLevel, 255);
    EXPECT_EQ(c.sampleFilter, 1);
    EXPECT_EQ(c.brightness[2], 30);
    EXPECT_FALSE(c.transparent);
    const float x[4] = {10, 18, 18, 10}, y[4] = {10, 10, 14, 14};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(c.x[i], x[i]);
        EXPECT_FLOAT_EQ(c.y[i], y[i]);
    }
    std::vector<uint8_t> pixels;
    EXPECT_FALSE(ReadImagePixels(target, pixels));  // no graphics: nothing to read
    PresentFrame();
    EXPECT_TRUE(GetDrawTrace().empty());
    DrawImage(0, 0, cells[0], 1);
    ResetDrawTrace();
    EXPECT_TRUE(GetDrawTrace().empty());
}

TEST_F(DrawTrace, UnknownStateIsRefused) {
    SetBlendMode(kBlendAlpha, 100);
    EXPECT_EQ(SetBlendMode(5, 255), -1);
    int mode = 0, level = 0;
    GetBlendMode(&mode, &level);
    EXPECT_EQ(mode, kBlendAlpha);
    EXPECT_EQ(level, 100);
    EXPECT_EQ(SetSampleFilter(2), -1);
    EXPECT_EQ(SetDrawTarget(777), -1);
    EXPECT_EQ(GetDrawTarget(), kBackBuffer);
    int r, g, b;
    SplitColor(MakeColor(1, 2, 300), &r, &g, &b);
    EXPECT_EQ(r * 10000 + g * 100 + b, 10000 + 200 + 255);
}
