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
    // Set while the surface is known to hold one clear colour (the colour
    // below, as handed to the GL clear) everywhere outside `drawn`: a clear of
    // the whole surface sets it, and from then on `drawn` takes in the bounds
    // of everything drawn into it (surface pixels, right and bottom excluded).
    bool cleared = false;
    float clearColour[4] = {};
    IntRect drawn{};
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
// Waits until everything handed to GL has been drawn.
void GlFinish();
bool GlReadPixels(Surface& surface, int x, int y, int width, int height, std::vector<uint8_t>& rgba);
void GlPresent(Surface& backBuffer, int windowWidth, int windowHeight);
// The blend equation and factors of a blend mode (blending itself is switched
// on by the caller).
void GlSetBlendFunction(int mode);

// How the GL back end executes a run of commands: first a plan (the draw
// calls, with every quad's vertices), then the plan's run.
struct GlVertex {
    float x, y, u, v;  // target pixels, texture coordinates
    float r, g, b, a;  // brightness (0..1) and blend level
    float mu, mv;      // mask texture coordinates (wipe)
};

struct GlStep {
    DrawKind kind = DrawKind::Quad;  // Quad: a batch of quads; else the command below
    // A batch: everything its quads share.
    int target = 0, mode = 0, filter = 0, wipeBorder = 0, wipeRange = 0;
    Surface* texture = nullptr;  // null: solid colour
    Surface* mask = nullptr;
    bool opaque = false, wipe = false;
    bool replace = false;  // the quads' pixels replace the target's: no blend
    bool clipped = false;  // only the target's pixels inside `clip` change
    IntRect clip{};
    size_t firstQuad = 0, quadCount = 0;  // quads of the plan's vertices
    DrawCommand command{};               // Clear, Fill, BlendCopy, Filter
};

// Surfaces are held by pointer: a plan is good while no image is freed.
struct GlPlan {
    std::vector<GlStep> steps;
    std::vector<GlVertex> vertices;
};

// A picture drawn unscaled and unrotated at whole pixels: every pixel centre
// falls on a texel centre, where bilinear sampling gives that texel alone, so
// it is drawn with nearest sampling.
bool TexelAligned(const DrawCommand& c, const ImageEntry& image);

