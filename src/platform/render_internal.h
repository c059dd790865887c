// Internal to the platform layer: the image table shared by image.cpp,
// draw.cpp and window.cpp, and the GL back end (gl_render.cpp) behind them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/draw.h"

// The pixels that one or more image handles share: a texture, and a
// framebuffer once it has been drawn into or read back.
struct Surface {
    unsigned texture = 0;
    unsigned framebuffer = 0;
    int width = 0, height = 0;
    bool hasAlpha = true;
    int filter = -1;          // sampling last set on the texture
    std::vector<int> handles;  // every handle sharing these pixels
};

struct ImageEntry {
    std::shared_ptr<Surface> surface;
    int x = 0, y = 0, width = 0, height = 0;  // the image's rectangle inside the surface
};

// Image table (image.cpp). FindImage(kBackBuffer) is the back buffer.
ImageEntry* FindImage(int handle);
// Frees every image (KitShutdown) and makes the back buffer of the given size.
void ResetImageTable();
bool CreateBackBuffer(int width, int height);

// Command list (draw.cpp).
void PushDrawCommand(const DrawCommand& command);
void ResetDrawState();

// GL back end (gl_render.cpp). All calls are no-ops without a context.
bool GlStartup();
void GlShutdown();
bool GlActive();
bool GlCreateSurface(Surface& surface, const uint8_t* premultipliedRgba);  // null: cleared to 0
void GlDestroySurface(Surface& surface);
void GlExecute(const DrawCommand* commands, size_t count);
bool GlReadPixels(Surface& surface, int x, int y, int width, int height, std::vector<uint8_t>& rgba);
void GlPresent(Surface& backBuffer, int windowWidth, int windowHeight);
