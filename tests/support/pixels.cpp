/*
 * Reads pictures back from the renderer, compares them within a tolerance and keeps PNG files of
 * what differed. The comparisons write files only on failure and name the kept file in the
 * message. PngBytes and SolidPicture go the other way and make picture data for tests to feed in.
 */
#include "support/pixels.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "framework/startup.h"
#include "platform/draw.h"
#include "platform/image.h"

std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

Rgba PixelImage::At(int x, int y) const {
    // Outside the picture every channel is -1, which no stored byte can be, so an exact comparison
    // with a real colour fails instead of reading out of bounds.
    if (x < 0 || y < 0 || x >= width || y >= height) return Rgba{-1, -1, -1, -1};
    // Rows follow each other without padding, 4 bytes a pixel: in a picture 10 wide, (3, 2) starts
    // at byte (2 * 10 + 3) * 4 = 92.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return Rgba{p[0], p[1], p[2], p[3]};
}

// Any failure answers an empty picture of size 0 by 0, on which At gives -1 everywhere and KeepPng
// writes nothing.
PixelImage ReadPixels(int image, bool premultiplied) {
    PixelImage out;
    if (GetImageSize(image, &out.width, &out.height) != 0 || !ReadImagePixels(image, out.rgba, premultiplied))
        return PixelImage{};
    return out;
}

std::string KeepPng(const PixelImage& image, const std::string& name) {
    const std::filesystem::path dir = std::filesystem::current_path() / "test-output";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string file = name;
    // Slashes and spaces would make folders or awkward file names: "menu/top left" is kept as
    // "menu_top_left.png".
    for (char& c : file)
        if (c == '/' || c == ' ') c = '_';
    const std::string path = (dir / (file + ".png")).string();
    std::vector<uint8_t> png;
    if (image.width > 0 && EncodePngBytes(image.width, image.height, 4, image.rgba.data(), -1, png))
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                    static_cast<std::streamsize>(png.size()));
    // The path is answered even when nothing was written, so a failure message can always be
    // built.
    return path;
}

::testing::AssertionResult PixelNear(const PixelImage& image, int x, int y, Rgba expected, int tolerance,
                                     const std::string& name) {
    const Rgba got = image.At(x, y);
    const int d[4] = {got.r - expected.r, got.g - expected.g, got.b - expected.b, got.a - expected.a};
    // The tolerance holds for each channel by itself, alpha included: 200 with a tolerance of 2
    // accepts 198 to 202.
    for (int v : d)
        if (std::abs(v) > tolerance)
            return ::testing::AssertionFailure() << name << ": pixel (" << x << ", " << y << ") is " << got
                                                 << ", expected " << expected << " +-" << tolerance << "; kept "
                                                 << KeepPng(image, name);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ImagesNear(const PixelImage& actual, const PixelImage& expected, int tolerance,
                                      const std::string& name) {
    // Sizes must match first; otherwise At would give -1 for the pixels one picture lacks, and the
    // size mismatch would be reported as a colour difference.
    if (actual.width != expected.width || actual.height != expected.height)
        return ::testing::AssertionFailure() << name << ": size " << actual.width << "x" << actual.height
                                             << ", expected " << expected.width << "x" << expected.height;
    // Goes row by row from the top, so the reported pixel is the topmost difference, and the
    // leftmost one in that row.
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x) {
            const Rgba a = actual.At(x, y), e = expected.At(x, y);
            if (std::abs(a.r - e.r) > tolerance || std::abs(a.g - e.g) > tolerance ||
                std::abs(a.b - e.b) > tolerance || std::abs(a.a - e.a) > tolerance) {
                KeepPng(expected, name + ".expected");
                return ::testing::AssertionFailure() << name << ": first difference at (" << x << ", " << y
                                                     << "): " << a << " against " << e << "; kept "
                                                     << KeepPng(actual, name + ".actual");
            }
        }
    return ::testing::AssertionSuccess();
}

std::vector<uint8_t> PngBytes(int width, int height, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> png;
    EncodePngBytes(width, height, 4, rgba.data(), -1, png);
    return png;
}

// Gives the bytes in the layout PngBytes takes. Channels are cut to a byte, so they should lie in
// 0 to 255.
std::vector<uint8_t> SolidPicture(int width, int height, Rgba colour) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = uint8_t(colour.r);
        px[i + 1] = uint8_t(colour.g);
        px[i + 2] = uint8_t(colour.b);
        px[i + 3] = uint8_t(colour.a);
    }
    return px;
}

void KeepScreenshotIfAsked(const std::string& name) {
    // Without the variable, or with an empty one, the call does nothing, so tests can leave it in
    // place for ordinary runs.
    const char* folder = std::getenv("DEMO_SCREENSHOTS");
    if (!folder || !*folder) return;
    // Commands still waiting must be drawn first, or the picture read back would lack them.
    FlushDrawCommands();
    const std::string kept = KeepPng(ReadPixels(MainScreen, false), name);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The error code form does not throw, so a screenshot that cannot be copied does not fail the
    // test.
    std::filesystem::copy_file(kept, std::string(folder) + "/" + name + ".png",
                               std::filesystem::copy_options::overwrite_existing, ec);
}
