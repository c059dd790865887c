// Kit drawing: the draw target, blend mode, brightness and sampling state, and
// the drawing calls.
//
// Every call becomes a command in this frame's command list with the state it
// was made under; the GL renderer executes the list before presenting, before
// pixels are read back and before a pixel-level image operation. The list is
// also the draw trace that tests read. Coordinates are pixels of the draw
// target, origin top-left, y down; angles are radians, clockwise on screen.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kBackBuffer = -2;

// Blend modes. Level L = parameter / 255 (clamped to 0..255), premultiplied
// source s, target d:
//   0  no blend: d = s + d * (1 - s.a) (the level is not used)
//   17 alpha:    d = s * L + d * (1 - s.a * L)
//   18 add:      d = d + s.rgb * L
//   19 subtract: d = d - s.rgb * L
//   2  add for straight-alpha pictures: d = d + s.rgb * s.a * L
//   11 multiply: d = d * lerp(1, straight(s).rgb, s.a * L)
// Modes other than 0 and 17 leave the target's alpha alone.
enum BlendMode { kBlendNone = 0, kBlendAddStraight = 2, kBlendMultiply = 11, kBlendAlpha = 17, kBlendAdd = 18, kBlendSubtract = 19 };

int SetDrawTarget(int image);  // a render target, or kBackBuffer; -1 when invalid (unchanged); ends a clip
int GetDrawTarget();
int SetBlendMode(int mode, int parameter);  // -1 for an unknown mode (unchanged)
int GetBlendMode(int* parameter);           // the mode; its parameter too, where asked
void GetBlendMode(int* mode, int* parameter);
int SetDrawBrightness(int r, int g, int b);
int SetSampleFilter(int mode);  // 0 nearest, 1 bilinear
void SetClearColor(int r, int g, int b);

// A rectangle of whole pixels; right and bottom lie just outside it.
struct IntRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
// Pictures and shapes drawn into the current target from here on change only
// its pixels inside `rect` (target pixels, right and bottom excluded), until
// the clip is ended (null) or another target is set. For a caller that knows
// where the rest of the target is never shown; clears, fills and image
// operations are not clipped.
int SetDrawClip(const IntRect* rect);

// Fills the current target (or a rectangle of it) with the clear colour; a
// target with alpha becomes fully transparent.
int ClearDrawTarget(const IntRect* rect = nullptr);

uint32_t MakeColor(int r, int g, int b);
void SplitColor(uint32_t colour, int* r, int* g, int* b);

// `transparent` 0 draws without transparency: the picture's alpha is taken as
// opaque. `flip` mirrors the picture left-right before anything else.
int DrawImage(int x, int y, int image, int transparent);
int DrawImageFlipped(int x, int y, int image, int transparent);
int DrawImageStretched(int x1, int y1, int x2, int y2, int image, int transparent);  // x2 < x1 mirrors
int DrawImageStretchedF(float x1, float y1, float x2, float y2, int image, int transparent);
// Centred at (x, y), scaled and rotated about the picture's centre.
int DrawImageRotated(int x, int y, double scale, double angle, int image, int transparent, int flip = 0);
int DrawImageRotatedF(float x, float y, double scale, double angle, int image, int transparent, int flip = 0);
// The picture's own point (cx, cy) lands on (x, y); it is scaled and rotated
// about that point. For a flipped picture (cx, cy) is a point of the mirrored
// picture. Negative scales mirror.
int DrawImageRotated2F(float x, float y, float cx, float cy, double scale, double angle, int image,
                       int transparent, int flip = 0);
int DrawImageRotated3(int x, int y, int cx, int cy, double scaleX, double scaleY, double angle, int image,
                      int transparent, int flip = 0);
int DrawImageRotated3F(float x, float y, float cx, float cy, double scaleX, double scaleY, double angle,
                       int image, int transparent, int flip = 0);
// Corners: top-left, top-right, bottom-right, bottom-left of the picture. Drawn
// as the triangles (1, 2, 3) and (1, 3, 4).
int DrawImageQuadF(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, int image,
                   int transparent);
// Draws the picture at (x, y) through a wipe mask stretched over it: a pixel
// shows where the mask's grey value m is above the border, fading in over
// `borderRange` grey levels r above it. The border level b (0..255) is spread
// so that the band sweeps the whole grey scale: the threshold is
// b * (255 + r) / 255 - r, so at b = 0 every pixel shows fully and at b = 255
// none does: shown = clamp((m - threshold) / r, 0, 1).
int DrawImageWithWipe(int x, int y, int image, int transparent, int mask, int border, int borderRange);

// (x1, y1)-(x2, y2), right and bottom edges excluded; outlined: one pixel wide.
int DrawRect(int x1, int y1, int x2, int y2, uint32_t colour, int filled);

// The command list.
enum class DrawKind : uint8_t { Quad, Solid, Wipe, Clear, Fill, BlendCopy, Filter };

struct DrawCommand {
    DrawKind kind;
    int target;       // draw target (Clear), filled image (Fill), destination (BlendCopy, Filter)
    int image;        // source picture; 0 for solid shapes
    int mask;         // Wipe: the mask; BlendCopy: the blend image
    int blendMode;
    int blendLevel;   // 0..255
    int sampleFilter;
    uint8_t brightness[3];
    bool transparent;
    float x[4], y[4];  // corners in target pixels: top-left, top-right, bottom-right, bottom-left
    float u[4], v[4];  // matching places in the picture, 0..1 of its width and height
    uint8_t colour[4];  // Solid, Fill, Clear: r, g, b, a (straight)
    int param[6];       // Wipe: border, range. BlendCopy: ratio, type, selectors. Filter: type.
    bool clipped;       // Quad, Solid, Wipe: only the pixels inside `clip` change
    IntRect clip;
};

// This frame's commands, in call order.
const std::vector<DrawCommand>& GetDrawTrace();
// Executes what is pending, then starts a new trace.
void ResetDrawTrace();
// Tests: called with each finished trace that held commands, as a new one
// starts (null: none).
using DrawTraceObserver = void (*)(const std::vector<DrawCommand>& trace);
void SetDrawTraceObserver(DrawTraceObserver observer);
// Executes the pending commands (no-op without graphics).
void FlushDrawCommands();
