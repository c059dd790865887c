// Image handles, loading and saving.
#include <gtest/gtest.h>

#include <jpeglib.h>
#include <tiffio.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/draw.h"
#include "platform/files.h"
#include "platform/image.h"
#include "support/harness.h"
#include "support/pixels.h"
#include "support/temp_folder.h"

namespace {

// Compresses a picture of one colour in memory. JPEG has no alpha channel, so the colour's alpha
// is ignored.
std::vector<uint8_t> JpegBytes(int width, int height, Rgba colour) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error handler must be in place before jpeg_create_compress, which already reports
    // through it. The standard handler ends the process on an error, so the calls below need no
    // checks.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    // Starting from null and size 0 lets libjpeg allocate the buffer and grow it as needed. It
    // then belongs to the caller, who releases it with free.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Chooses its defaults from the input colour space, so that has to be set before, and the
    // quality after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row;
    for (int x = 0; x < width; ++x) row.insert(row.end(), {uint8_t(colour.r), uint8_t(colour.g), uint8_t(colour.b)});
    while (info.next_scanline < info.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Buffer and size are final only once the compression is finished, so the copy must not move
    // above that.
    std::vector<uint8_t> bytes(buffer, buffer + size);
    free(buffer);
    return bytes;
}

// Goes through fixture.tif in the given folder, because TIFFOpen works on a named file. A second
// call with the same folder overwrites the first picture.
std::vector<uint8_t> TiffBytes(int width, int height, Rgba colour, const std::string& folder) {
    const std::string path = folder + "/fixture.tif";
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // Marks the fourth sample as straight alpha, so the colours in the file are not yet multiplied
    // and the loader has to do it.
    const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    std::vector<uint8_t> row = SolidPicture(width, 1, colour);
    for (int y = 0; y < height; ++y) TIFFWriteScanline(tif, row.data(), y, 0);
    // Closing writes out what is still buffered and the directory, without which the file read
    // below would be incomplete.
    TIFFClose(tif);
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Load(const std::vector<uint8_t>& bytes) { return LoadImageFromMemory(bytes.data(), bytes.size()); }

}  // namespace

using Images = KitTest;

TEST_F(Images, LoadPngJpegAndTiffPremultiplied) {
    TempFolder dir;
    const Rgba colour{200, 100, 50, 128};
    const int png = Load(PngBytes(5, 3, SolidPicture(5, 3, colour)));
    const int jpeg = Load(JpegBytes(6, 2, {200, 100, 50, 255}));
    const int tiff = Load(TiffBytes(3, 4, colour, dir.path));
    // The stored colour is each channel times alpha over 255: 200 * 128 / 255 is about 100, and
    // 100 and 50 become 50 and 25. The opaque JPEG keeps its colour but needs the wider tolerance,
    // since its compression is lossy.
    struct Case {
        const char* name;
        int image, width, height;
        Rgba stored;
        int tolerance;
    } cases[] = {{"png", png, 5, 3, {100, 50, 25, 128}, 1},
                 {"jpeg", jpeg, 6, 2, {200, 100, 50, 255}, 6},
                 {"tiff", tiff, 3, 4, {100, 50, 25, 128}, 1}};
    for (const Case& c : cases) {
        ASSERT_GT(c.image, 0) << c.name;
        int w = 0, h = 0;
        EXPECT_EQ(GetImageSize(c.image, &w, &h), 0);
        // Folds both sizes into one number, so 5 by 3 is compared as 503.
        EXPECT_EQ(w * 100 + h, c.width * 100 + c.height) << c.name;
        EXPECT_TRUE(PixelNear(ReadPixels(c.image, true), 1, 1, c.stored, c.tolerance, c.name));
    }
    // Straight read-back undoes the premultiplication.
    EXPECT_TRUE(PixelNear(ReadPixels(png, false), 0, 0, colour, 2, "png_straight"));
    // The switch takes effect at loading, so it can be put back right after. The image loaded in
    // between keeps 200, 100, 50 exactly, hence the tolerance 0 below.
    SetPremultiplyOnLoad(0);
    const int straight = Load(PngBytes(2, 2, SolidPicture(2, 2, colour)));
    SetPremultiplyOnLoad(1);
    EXPECT_TRUE(PixelNear(ReadPixels(straight, true), 0, 0, colour, 0, "stored_straight"));
}

TEST_F(Images, DamagedFilesFailWithMinusOne) {
    TempFolder dir;
    const std::vector<uint8_t> png = PngBytes(16, 16, SolidPicture(16, 16, {1, 2, 3, 4}));
    const std::vector<uint8_t> jpeg = JpegBytes(16, 16, {1, 2, 3, 255});
    const std::vector<uint8_t> tiff = TiffBytes(16, 16, {1, 2, 3, 4}, dir.path);
    std::vector<std::vector<uint8_t>> damaged = {
        {},
        {0x89, 'P', 'N', 'G'},
        std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2),
        std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 20),
        std::vector<uint8_t>(tiff.begin(), tiff.begin() + 12),
        std::vector<uint8_t>(64, 0xAB),
    };
    // A PNG whose image data is scrambled, and one that claims a huge size.
    std::vector<uint8_t> scrambled = png;
    // The signature and header chunk take up the first 33 bytes and stay whole, so the failure has
    // to come from the data behind them.
    for (size_t i = 45; i < scrambled.size() - 20; ++i) scrambled[i] ^= 0x5A;
    damaged.push_back(scrambled);
    std::vector<uint8_t> huge = png;
    // The width is stored with its highest byte first, so 16 becomes 0x7F000010, over two thousand
    // million pixels. The load must fail with -1 like the others.
    huge[16] = 0x7F;  // width's top byte
    damaged.push_back(huge);
    for (size_t i = 0; i < damaged.size(); ++i) EXPECT_EQ(Load(damaged[i]), -1) << "case " << i;
    int cells[4] = {7, 7, 7, 7};
    EXPECT_EQ(LoadImageDividedFromMemory(png.data(), png.size(), 4, 4, 1, 8, 8, cells), -1);  // 32 > 16 wide
    // A failed division leaves the caller's array as it was.
    EXPECT_EQ(cells[0], 7);
    // None of the failed loads may leave a handle behind.
    EXPECT_EQ(ImageCount(), 0);
}

TEST_F(Images, HandlesAreNeverReusedAndDeleteFreesEverySharer) {
    const std::vector<uint8_t> png = PngBytes(8, 8, SolidPicture(8, 8, {9, 9, 9, 255}));
    int cells[4] = {};
    // Success is answered with 0 here, not with a handle; the handles go into cells. Two by two
    // cells of 4 by 4 cover the whole 8 by 8 picture.
    ASSERT_EQ(LoadImageDividedFromMemory(png.data(), png.size(), 4, 2, 2, 4, 4, cells), 0);
    const int derived = DeriveImage(1, 1, 2, 2, cells[3]);
    ASSERT_GT(derived, 0);
    int w = 0, h = 0;
    EXPECT_EQ(GetImageSize(derived, &w, &h), 0);
    EXPECT_EQ(w, 2);
    // Handles are counted, not pixel stores: four cells and the image derived from one of them
    // make 5, though all share one picture.
    EXPECT_EQ(ImageCount(), 5);
    EXPECT_EQ(DeleteImage(cells[2]), 0);  // any sharer frees them all
    EXPECT_EQ(ImageCount(), 0);
    for (int handle : {cells[0], cells[1], cells[2], cells[3], derived}) {
        EXPECT_FALSE(IsImageValid(handle));
        EXPECT_EQ(GetImageSize(handle, &w, &h), -1);
        EXPECT_EQ(DrawImage(0, 0, handle, 1), -1);
        EXPECT_EQ(DeleteImage(handle), -1);
    }
    const int next = Load(png);
    // A new handle is greater than all the freed ones, so an old handle that is still held
    // somewhere can't come to name the new image.
    for (int handle : {cells[0], cells[1], cells[2], cells[3], derived}) EXPECT_GT(next, handle);
    EXPECT_EQ(DeleteImage(0), -1);
    EXPECT_EQ(DeleteImage(-1), -1);
    EXPECT_EQ(DeleteImage(kBackBuffer), -1);
    // 6 + 4 is 10, past the parent's width and height of 8.
    EXPECT_EQ(DeriveImage(6, 6, 4, 4, next), -1);  // outside the parent
    // The refused draws above must not be recorded either.
    EXPECT_TRUE(GetDrawTrace().empty());
}

TEST_F(Images, DerivedImagesSharePixels) {
    const int target = MakeRenderTarget(4, 4, 1);
    // Covers columns 2 and 3 and rows 0 and 1 of the target, so its pixel (1, 1) is the target's
    // (3, 1).
    const int inner = DeriveImage(2, 0, 2, 2, target);
    FillImage(inner, 0, 255, 0, 255);
    const PixelImage px = ReadPixels(target);
    EXPECT_TRUE(PixelNear(px, 3, 1, {0, 255, 0, 255}, 0, "derived_fill"));
    EXPECT_TRUE(PixelNear(px, 1, 1, {0, 0, 0, 0}, 0, "parent_untouched"));
    // Drawing into a derived target is clipped to it and placed at its corner.
    SetDrawTarget(inner);
    // Deliberately larger than the 2 by 2 image it is drawn into. Without clipping it would reach
    // down to the target's (2, 2), which is checked to stay empty.
    DrawRect(0, 0, 4, 4, MakeColor(255, 0, 0), 1);
    const PixelImage after = ReadPixels(target);
    EXPECT_TRUE(PixelNear(after, 2, 0, {255, 0, 0, 255}, 0, "derived_draw"));
    EXPECT_TRUE(PixelNear(after, 2, 2, {0, 0, 0, 0}, 0, "derived_clip"));
}

TEST_F(Images, LoadFromGamePathsAndSaveAsPng) {
    TempFolder dir;
    SetGameFolder(dir.path);
    std::filesystem::create_directories(dir.path + "/Dat/Test");
    const std::vector<uint8_t> png = PngBytes(3, 2, SolidPicture(3, 2, {10, 200, 30, 255}));
    std::ofstream(dir.path + "/Dat/Test/Pic.PNG", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    const int image = LoadImage("dat\\test\\pic.png");
    ASSERT_GT(image, 0);
    EXPECT_EQ(LoadImage("dat\\test\\missing.png"), -1);
    EXPECT_EQ(LoadImage("..\\outside.png"), -1);
    int cells[3] = {};
    EXPECT_EQ(LoadImageDivided("dat\\test\\pic.png", 3, 3, 1, 1, 2, cells), 0);

    // The reader hook serves every load from another source.
    SetKitFileReader([](std::string_view path, std::vector<uint8_t>& bytes) {
        // The bytes are filled in for any path; the answer alone says whether the file was found.
        bytes = PngBytes(7, 1, SolidPicture(7, 1, {0, 0, 0, 255}));
        return path == "from\\archive.png";
    });
    const int hooked = LoadImage("from\\archive.png");
    // Null takes the hook out again, so the saved picture further down is read from the game
    // folder.
    SetKitFileReader(nullptr);
    int w = 0, h = 0;
    GetImageSize(hooked, &w, &h);
    // Width 7 can only come from the hook, as the file on disk is 3 wide.
    EXPECT_EQ(w, 7);

    const int target = MakeRenderTarget(4, 4, 0);
    SetDrawTarget(target);
    DrawImage(1, 1, image, 1);
    CreateGameFolder("save");
    ASSERT_EQ(SaveScreenPng(0, 0, 4, 4, "save\\shot.png"), 0);
    const int saved = LoadImage("save\\shot.png");
    ASSERT_GT(saved, 0);
    // PNG loses nothing, so what was saved from the draw target must come back without any
    // difference.
    EXPECT_TRUE(ImagesNear(ReadPixels(saved), ReadPixels(target), 0, "saved_png"));
    EXPECT_EQ(SaveScreenPng(0, 0, 4, 4, "..\\shot.png"), -1);
    SetGameFolder(".");
}

using ImagesWithoutGraphics = KitNoGraphicsTest;

// Without graphics, images still get handles and sizes, but reading pixels or saving the screen
// fails. A blend is answered as done and only goes into the trace.
TEST_F(ImagesWithoutGraphics, StillLoadAndReportSizes) {
    const std::vector<uint8_t> png = PngBytes(12, 8, SolidPicture(12, 8, {1, 1, 1, 255}));
    const int image = Load(png);
    ASSERT_GT(image, 0);
    int w = 0, h = 0;
    EXPECT_EQ(GetImageSize(image, &w, &h), 0);
    EXPECT_EQ(w * 100 + h, 1208);
    EXPECT_EQ(Load({1, 2, 3}), -1);
    const int target = MakeRenderTarget(960, 720, 0);
    EXPECT_GT(target, image);
    std::vector<uint8_t> pixels;
    EXPECT_FALSE(ReadImagePixels(image, pixels));
    EXPECT_EQ(SaveScreenPng(0, 0, 4, 4, "save\\x.png"), -1);
    EXPECT_EQ(ImageBlendCopy(target, target, target, 255, kImageBlendScreen), 0);  // recorded only
    // Just the blend is recorded; loading, making the target and the refused calls leave no entry.
    EXPECT_EQ(GetDrawTrace().size(), 1u);
}

TEST(ImagesBeforeStartup, AreRefused) {
    // The picture itself is valid, so the refusal can only be due to the kit not being started; no
    // fixture does that here.
    const std::vector<uint8_t> png = PngBytes(2, 2, SolidPicture(2, 2, {1, 1, 1, 255}));
    EXPECT_EQ(LoadImageFromMemory(png.data(), png.size()), -1);
    EXPECT_EQ(MakeRenderTarget(4, 4, 1), -1);
}
