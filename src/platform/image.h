// Kit images: pictures loaded from PNG, JPEG or TIFF, render targets, divided
// and derived images, and the pixel-level image operations.
//
// Handles: 0 means nothing loaded, -1 a failed load, any other value is an
// image. Handle numbers only grow, so a stale handle never names a newer
// image; any call with an invalid or deleted handle does nothing (drawing
// draws nothing) and answers -1. Pictures are stored with premultiplied alpha
// unless SetPremultiplyOnLoad(0) was called.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The source of a file's bytes for LoadImage and friends. By default game
// paths are read as plain files under the game folder (MapGamePath); the
// archive layer installs its own reader. Answers false when the file cannot be
// read.
using KitFileReader = bool (*)(std::string_view gamePath, std::vector<uint8_t>& bytes);
void SetKitFileReader(KitFileReader reader);  // nullptr restores plain files

void SetPremultiplyOnLoad(int on);      // default 1
void SetImageCreationOption(int option);  // accepted for callers; only 0 is known

// Loading from a game path ("dat\rv_dat1\x.png") or from bytes in memory.
// `reserved` is always 0.
int LoadImage(std::string_view gamePath, int reserved = 0);
int LoadImageFromMemory(const void* data, size_t size);
// Cuts a picture into `cellCount` cells of cellWidth x cellHeight, `columns`
// to a row, and writes their handles in row order into handles[0..cellCount).
// 0, or -1 (nothing written) when the file fails or is too small for the grid.
int LoadImageDivided(std::string_view gamePath, int cellCount, int columns, int rows, int cellWidth,
                     int cellHeight, int* handles, int reserved = 0);
int LoadImageDividedFromMemory(const void* data, size_t size, int cellCount, int columns, int rows,
                               int cellWidth, int cellHeight, int* handles);
// A wipe mask: a grey picture kept as it is (not premultiplied); its red
// channel is the grey value that DrawImageWithWipe compares with the border.
int LoadWipeImage(std::string_view gamePath);
int LoadWipeImageFromMemory(const void* data, size_t size);

// Asynchronous loading: while it is on, LoadImage, LoadWipeImage and
// LoadImageDivided hand out their handles at once and a loader thread reads
// and decodes the file. The pixels arrive on the main thread at the next
// GetPendingLoadCount or GetHandleLoadState, or when the handle is used, once
// the decode has finished. Until then the handle is not valid: drawing it
// draws nothing, and deleting it takes effect when its load completes. A load
// that fails logs "%s can't be read\n" and leaves the handle invalid.
void SetAsyncLoad(int on);
int GetPendingLoadCount();            // loads not finished yet
int GetHandleLoadState(int image);    // 1 loading, 0 loaded, -1 invalid handle
// Waits until every asynchronous load has finished and arrived.
void WaitAsyncLoads();
// 1: switching asynchronous loading off waits for the loads (WaitAsyncLoads),
// so headless runs and tests stay deterministic; 0: it does not; -1 (the
// default): 1 when SDL_VIDEODRIVER is offscreen or dummy.
void SetAsyncLoadSettles(int settles);
// Tests: holds the loader thread, so loads stay pending.
void HoldAsyncLoader(bool hold);

// A picture that can also be drawn into. Without alpha its alpha stays 255.
int MakeRenderTarget(int width, int height, int hasAlpha);
// A picture made from premultiplied RGBA rows (from the top), e.g. a glyph
// atlas. Answers the image, or -1.
int MakeImageFromPixels(int width, int height, const uint8_t* premultipliedRgba);
// A sub-image of (x, y, width, height) inside `image`, sharing its pixels.
int DeriveImage(int x, int y, int width, int height, int image);
// Frees the image and every handle that shares its pixels (all cells of a
// divided image, all derived images). 0, or -1 for an invalid handle.
int DeleteImage(int image);
int GetImageSize(int image, int* width, int* height);
bool IsImageValid(int image);
int ImageCount();  // live handles (tests)

// Fills the whole image (r, g, b, a straight; stored premultiplied; a target
// without alpha keeps alpha 255).
int FillImage(int image, int r, int g, int b, int a);

// Image blend types for ImageBlendCopy.
enum ImageBlendType { kImageBlendChannelSelect = 1, kImageBlendScreen = 5, kImageBlendHardLight = 12 };
// Writes a blend of `source` and `blendImage` into `destination` (which may be
// either of them). Pixels correspond one to one from each image's top-left,
// over the destination's size. Type 1: each of R, G, B, A of the result is
// taken by its selector (0-3 the source's R, G, B, A; 4-7 the blend image's).
// Types 5 (screen) and 12 (hard light) combine the colour channels and keep
// the source's alpha. The ratio (0-255) mixes the result with the source:
// 255 gives the full blend.
int ImageBlendCopy(int source, int blendImage, int destination, int ratio, int type, int selectR = 0,
                   int selectG = 1, int selectB = 2, int selectA = 3);
// Image filters, applied in place.
enum ImageFilterType { kImageFilterPremultiply = 10, kImageFilterUnpremultiply = 11 };
int ImageFilter(int image, int type);

// Reads an image's or render target's pixels (-2: the back buffer) as RGBA
// rows from the top, straight or premultiplied. False with no graphics.
bool ReadImagePixels(int image, std::vector<uint8_t>& rgba, bool premultiplied = false);
// Saves the rectangle (x1, y1)-(x2, y2) of the current draw target as a PNG at
// a game path; compression -1 is zlib's default. 0, or -1 on failure.
int SaveScreenPng(int x1, int y1, int x2, int y2, std::string_view gamePath, int compression = -1);
// Encodes RGBA (channels 4) or RGB (channels 3) rows as PNG bytes.
bool EncodePngBytes(int width, int height, int channels, const uint8_t* pixels, int compression,
                    std::vector<uint8_t>& out);
