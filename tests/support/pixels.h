// Pixel read-back and comparison for renderer tests. A failed comparison keeps
// the picture as a PNG under test-output/ in the working folder (the build
// tree when run by ctest).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};
std::ostream& operator<<(std::ostream& out, const Rgba& c);

struct PixelImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows from the top
    Rgba At(int x, int y) const;
};

// Reads an image or render target (-2: back buffer); premultiplied or straight.
PixelImage ReadPixels(int image, bool premultiplied = true);

// Each channel within `tolerance`.
::testing::AssertionResult PixelNear(const PixelImage& image, int x, int y, Rgba expected, int tolerance,
                                     const std::string& name);
// Same size and every channel of every pixel within `tolerance`; on failure
// both pictures are kept as <name>.actual.png and <name>.expected.png.
::testing::AssertionResult ImagesNear(const PixelImage& actual, const PixelImage& expected, int tolerance,
                                      const std::string& name);

// Writes straight or premultiplied RGBA as it stands into test-output/<name>.png;
// answers the path.
std::string KeepPng(const PixelImage& image, const std::string& name);
// PNG bytes of straight RGBA (fixtures).
std::vector<uint8_t> PngBytes(int width, int height, const std::vector<uint8_t>& rgba);
// A width x height picture of one straight colour.
std::vector<uint8_t> SolidPicture(int width, int height, Rgba colour);
// With DEMO_SCREENSHOTS=FOLDER in the environment, keeps what the main render
// target shows now as FOLDER/<name>.png (draw commands flushed first), so a
// developer can look at a screen a test drew; without it, nothing.
void KeepScreenshotIfAsked(const std::string& name);
