/*
 * Records drawing calls as a list of commands that is handed to the GL back end later. The setters
 * change one shared state, and a draw call copies that state into its command through
 * StateCommand, so a setter must run before the draws it is meant to affect. Corner positions are
 * worked out when the call is made, then PushDrawCommand appends the command. FlushDrawCommands
 * hands over the commands that have not yet gone out, while ResetDrawTrace also shows the whole
 * list to the observer and empties it.
 */
#include "platform/draw.h"

#include <algorithm>
#include <cmath>

#include "platform/image.h"
#include "platform/render_internal.h"

namespace {

// The initial values are also what ResetDrawState restores: back buffer as target, no blending,
// full brightness, no clip.
struct DrawState {
    int target = kBackBuffer;
    int blendMode = kBlendNone;
    int blendLevel = 255;
    int sampleFilter = 0;
    uint8_t brightness[3] = {255, 255, 255};
    uint8_t clearColour[3] = {0, 0, 0};
    bool clipped = false;
    IntRect clip{};
};

DrawState gState;
std::vector<DrawCommand> gCommands;  // this frame's trace
size_t gExecuted = 0;                // commands already handed to the GL back end

bool KnownBlendMode(int mode) {
    return mode == kBlendNone || mode == kBlendAddStraight || mode == kBlendMultiply || mode == kBlendAlpha ||
           mode == kBlendAdd || mode == kBlendSubtract;
}

// The state is copied by value, so changing the blend mode or target afterwards leaves commands
// already recorded as they were.
DrawCommand StateCommand(DrawKind kind, int image, int transparent) {
    DrawCommand c{};
    c.kind = kind;
    c.target = gState.target;
    c.image = image;
    c.blendMode = gState.blendMode;
    c.blendLevel = gState.blendLevel;
    c.sampleFilter = gState.sampleFilter;
    std::copy(gState.brightness, gState.brightness + 3, c.brightness);
    c.transparent = transparent != 0;
    // A Clear is left out here: it covers its own rectangle whatever clip is set.
    if (kind == DrawKind::Quad || kind == DrawKind::Solid || kind == DrawKind::Wipe) {
        c.clipped = gState.clipped;
        c.clip = gState.clip;
    }
    return c;
}

void SetCorners(DrawCommand& c, const float x[4], const float y[4]) {
    std::copy(x, x + 4, c.x);
    std::copy(y, y + 4, c.y);
}

// The picture's corners in order top-left, top-right, bottom-right, bottom-left.
void SetPictureCorners(DrawCommand& c, bool flip) {
    const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        // Flipping swaps left and right only: u runs 1, 0, 0, 1 instead of 0, 1, 1, 0 while the
        // corner positions stay put.
        c.u[i] = flip ? 1 - u[i] : u[i];
        c.v[i] = v[i];
    }
}

// Draws the picture as a quad with the given corners.
int DrawPictureQuad(int image, int transparent, const float x[4], const float y[4], bool flip) {
    // The back buffer can be a target but not a source picture. On -1 nothing is recorded.
    if (!FindImage(image) || image == kBackBuffer) return -1;
    DrawCommand c = StateCommand(DrawKind::Quad, image, transparent);
    SetCorners(c, x, y);
    SetPictureCorners(c, flip);
    PushDrawCommand(c);
    return 0;
}

// The corners are not put in order, so x1 greater than x2 mirrors the picture; the stat points
// page does this with 648 and 634.
int DrawRectangle(float x1, float y1, float x2, float y2, int image, int transparent, bool flip) {
    const float x[4] = {x1, x2, x2, x1}, y[4] = {y1, y1, y2, y2};
    return DrawPictureQuad(image, transparent, x, y, flip);
}

// The general placement: the picture's point (cx, cy) (in the picture as
// drawn, that is after the flip) lands on (px, py); the picture is scaled by
// (sx, sy) about it and rotated by `angle`.
int DrawTransformed(double px, double py, double cx, double cy, double sx, double sy, double angle, int image,
                    int transparent, int flip) {
    int w = 0, h = 0;
    if (GetImageSize(image, &w, &h) != 0) return -1;
    const double c = std::cos(angle), s = std::sin(angle);
    const double lx[4] = {0.0, double(w), double(w), 0.0}, ly[4] = {0.0, 0.0, double(h), double(h)};
    float x[4], y[4];
    for (int i = 0; i < 4; ++i) {
        // Scaling comes before rotation, both about (cx, cy). A 100x50 picture with centre (50,
        // 25), scale 2 and angle 0 placed at (200, 200) has its top-left corner at (200 - 100, 200
        // - 50) = (100, 150). The angle is in radians, and as y grows downwards a positive one
        // turns clockwise: a quarter turn moves that corner to (250, 100).
        const double qx = (lx[i] - cx) * sx, qy = (ly[i] - cy) * sy;
        x[i] = static_cast<float>(px + qx * c - qy * s);
        y[i] = static_cast<float>(py + qx * s + qy * c);
    }
    return DrawPictureQuad(image, transparent, x, y, flip != 0);
}

double HalfWidth(int image) {
    int w = 0, h = 0;
    GetImageSize(image, &w, &h);
    // Dividing by 2.0 keeps the half pixel of an odd size: 5 gives 2.5. The result of GetImageSize
    // is not looked at here because DrawTransformed asks again and returns -1 on failure.
    return w / 2.0;
}
double HalfHeight(int image) {
    int w = 0, h = 0;
    GetImageSize(image, &w, &h);
    return h / 2.0;
}

int DrawSolid(const float x[4], const float y[4], uint32_t colour) {
    // A solid shape has no source picture, so image is 0 and the colour travels in the command
    // with full alpha; the blend level is recorded apart from it.
    DrawCommand c = StateCommand(DrawKind::Solid, 0, 1);
    SetCorners(c, x, y);
    SetPictureCorners(c, false);
    int r, g, b;
    SplitColor(colour, &r, &g, &b);
    c.colour[0] = uint8_t(r);
    c.colour[1] = uint8_t(g);
    c.colour[2] = uint8_t(b);
    c.colour[3] = 255;
    PushDrawCommand(c);
    return 0;
}

int DrawSolidRect(float x1, float y1, float x2, float y2, uint32_t colour) {
    const float x[4] = {x1, x2, x2, x1}, y[4] = {y1, y1, y2, y2};
    return DrawSolid(x, y, colour);
}

}  // namespace

// A program that draws without ever presenting would grow the list without
// end: past this many commands the list is executed and started afresh.
constexpr size_t kMaxFrameCommands = size_t(1) << 20;

void PushDrawCommand(const DrawCommand& command) {
    // The list is emptied before the new command goes in, so the command is kept. The observer
    // then gets the frame in pieces of 1048576 commands.
    if (gCommands.size() >= kMaxFrameCommands) ResetDrawTrace();
    gCommands.push_back(command);
}

// Commands not yet flushed are discarded, not executed, and the observer is not called; it stays
// installed.
void ResetDrawState() {
    gState = DrawState{};
    gCommands.clear();
    gExecuted = 0;
}

// This is the live list, not a copy: later draws add to it, and ResetDrawTrace or ResetDrawState
// empties it.
const std::vector<DrawCommand>& GetDrawTrace() { return gCommands; }

void FlushDrawCommands() {
    // Only the tail goes out: with 10 commands recorded and 7 executed, 3 are passed on, starting
    // at index 7. They stay in the list for the trace.
    if (gExecuted < gCommands.size() && GlActive()) GlExecute(gCommands.data() + gExecuted, gCommands.size() - gExecuted);
    // The mark moves on even when GL is not active, so commands recorded without it are not
    // executed by a later flush.
    gExecuted = gCommands.size();
}

namespace {
DrawTraceObserver gTraceObserver = nullptr;
}

void SetDrawTraceObserver(DrawTraceObserver observer) { gTraceObserver = observer; }

// The flush must come before the clear, or pending commands would be lost. The observer sees the
// commands of earlier flushes too, and is not called for an empty list.
void ResetDrawTrace() {
    FlushDrawCommands();
    if (gTraceObserver != nullptr && !gCommands.empty()) gTraceObserver(gCommands);
    gCommands.clear();
    gExecuted = 0;
}

int SetDrawTarget(int image) {
    if (!FindImage(image)) return -1;
    gState.target = image;
    // A clip does not outlive a change of target, even to the same image, so SetDrawClip has to be
    // called after SetDrawTarget.
    gState.clipped = false;
    return 0;
}

int SetDrawClip(const IntRect* rect) {
    gState.clipped = rect != nullptr;
    // The rectangle is copied, so the caller's need not outlive the call; null turns clipping off.
    gState.clip = rect ? *rect : IntRect{};
    return 0;
}
int GetDrawTarget() { return gState.target; }

int SetBlendMode(int mode, int parameter) {
    // An unknown mode leaves both the mode and the level as they were.
    if (!KnownBlendMode(mode)) return -1;
    gState.blendMode = mode;
    gState.blendLevel = std::clamp(parameter, 0, 255);
    return 0;
}

int GetBlendMode(int* parameter) {
    if (parameter) *parameter = gState.blendLevel;
    return gState.blendMode;
}

void GetBlendMode(int* mode, int* parameter) {
    if (mode) *mode = gState.blendMode;
    if (parameter) *parameter = gState.blendLevel;
}

int SetDrawBrightness(int r, int g, int b) {
    // Clamping comes before the narrowing to a byte, where 256 would otherwise wrap round to 0.
    gState.brightness[0] = uint8_t(std::clamp(r, 0, 255));
    gState.brightness[1] = uint8_t(std::clamp(g, 0, 255));
    gState.brightness[2] = uint8_t(std::clamp(b, 0, 255));
    return 0;
}

int SetSampleFilter(int mode) {
    if (mode != 0 && mode != 1) return -1;
    gState.sampleFilter = mode;
    return 0;
}

void SetClearColor(int r, int g, int b) {
    gState.clearColour[0] = uint8_t(std::clamp(r, 0, 255));
    gState.clearColour[1] = uint8_t(std::clamp(g, 0, 255));
    gState.clearColour[2] = uint8_t(std::clamp(b, 0, 255));
}

int ClearDrawTarget(const IntRect* rect) {
    ImageEntry* target = FindImage(gState.target);
    if (!target) return -1;
    DrawCommand c = StateCommand(DrawKind::Clear, 0, 1);
    // Without a rectangle the whole target is cleared, using its size at the time of this call.
    const float left = rect ? float(rect->left) : 0.f, top = rect ? float(rect->top) : 0.f;
    const float right = rect ? float(rect->right) : float(target->width);
    const float bottom = rect ? float(rect->bottom) : float(target->height);
    const float x[4] = {left, right, right, left}, y[4] = {top, top, bottom, bottom};
    SetCorners(c, x, y);
    std::copy(gState.clearColour, gState.clearColour + 3, c.colour);
    c.colour[3] = 255;
    PushDrawCommand(c);
    return 0;
}

// Packs the colour as 0xRRGGBB with the top byte zero: (16, 16, 224) gives 0x1010E0. SplitColor
// undoes it.
uint32_t MakeColor(int r, int g, int b) {
    return (uint32_t(std::clamp(r, 0, 255)) << 16) | (uint32_t(std::clamp(g, 0, 255)) << 8) |
           uint32_t(std::clamp(b, 0, 255));
}

void SplitColor(uint32_t colour, int* r, int* g, int* b) {
    if (r) *r = int((colour >> 16) & 0xFF);
    if (g) *g = int((colour >> 8) & 0xFF);
    if (b) *b = int(colour & 0xFF);
}

int DrawImage(int x, int y, int image, int transparent) {
    int w = 0, h = 0;
    // The size is needed to place the far corners, so a picture whose size cannot be had records
    // nothing.
    if (GetImageSize(image, &w, &h) != 0) return -1;
    return DrawRectangle(float(x), float(y), float(x + w), float(y + h), image, transparent, false);
}

int DrawImageFlipped(int x, int y, int image, int transparent) {
    int w = 0, h = 0;
    if (GetImageSize(image, &w, &h) != 0) return -1;
    return DrawRectangle(float(x), float(y), float(x + w), float(y + h), image, transparent, true);
}

int DrawImageStretched(int x1, int y1, int x2, int y2, int image, int transparent) {
    return DrawRectangle(float(x1), float(y1), float(x2), float(y2), image, transparent, false);
}

int DrawImageStretchedF(float x1, float y1, float x2, float y2, int image, int transparent) {
    return DrawRectangle(x1, y1, x2, y2, image, transparent, false);
}

int DrawImageRotated(int x, int y, double scale, double angle, int image, int transparent, int flip) {
    // The picture turns about its own centre, which lands on (x, y); flipping does not move that
    // centre.
    return DrawTransformed(x, y, HalfWidth(image), HalfHeight(image), scale, scale, angle, image, transparent, flip);
}

int DrawImageRotatedF(float x, float y, double scale, double angle, int image, int transparent, int flip) {
    return DrawTransformed(x, y, HalfWidth(image), HalfHeight(image), scale, scale, angle, image, transparent, flip);
}

int DrawImageRotated2F(float x, float y, float cx, float cy, double scale, double angle, int image, int transparent,
                       int flip) {
    // (cx, cy) is a point in the unscaled picture; it stays on (x, y) whatever the scale and
    // angle.
    return DrawTransformed(x, y, cx, cy, scale, scale, angle, image, transparent, flip);
}

int DrawImageRotated3(int x, int y, int cx, int cy, double scaleX, double scaleY, double angle, int image,
                      int transparent, int flip) {
    return DrawTransformed(x, y, cx, cy, scaleX, scaleY, angle, image, transparent, flip);
}

int DrawImageRotated3F(float x, float y, float cx, float cy, double scaleX, double scaleY, double angle, int image,
                       int transparent, int flip) {
    return DrawTransformed(x, y, cx, cy, scaleX, scaleY, angle, image, transparent, flip);
}

int DrawImageQuadF(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, int image,
                   int transparent) {
    // The points go in the picture's corner order, clockwise from top-left; another order twists
    // or mirrors the picture.
    const float x[4] = {x1, x2, x3, x4}, y[4] = {y1, y2, y3, y4};
    return DrawPictureQuad(image, transparent, x, y, false);
}

int DrawImageWithWipe(int x, int y, int image, int transparent, int mask, int border, int borderRange) {
    int w = 0, h = 0;
    // DrawPictureQuad is not used here, so its checks are made again, along with one for the mask.
    if (GetImageSize(image, &w, &h) != 0 || image == kBackBuffer || !FindImage(mask)) return -1;
    DrawCommand c = StateCommand(DrawKind::Wipe, image, transparent);
    const float xs[4] = {float(x), float(x + w), float(x + w), float(x)};
    const float ys[4] = {float(y), float(y), float(y + h), float(y + h)};
    SetCorners(c, xs, ys);
    SetPictureCorners(c, false);
    c.mask = mask;
    c.param[0] = std::clamp(border, 0, 255);
    // The range is kept at 1 or more, while the border itself may be 0.
    c.param[1] = std::clamp(borderRange, 1, 255);
    PushDrawCommand(c);
    return 0;
}

int DrawRect(int x1, int y1, int x2, int y2, uint32_t colour, int filled) {
    if (!FindImage(gState.target)) return -1;
    // Corners may come in any order. After the swaps x2 and y2 are exclusive edges, so 10 to 20
    // covers 10 pixels.
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    if (x2 == x1 || y2 == y1) return 0;
    // An outline at most 2 pixels wide or high has no inside, so it is the same as a filled
    // rectangle.
    if (filled || x2 - x1 <= 2 || y2 - y1 <= 2) return DrawSolidRect(float(x1), float(y1), float(x2), float(y2), colour);
    DrawSolidRect(float(x1), float(y1), float(x2), float(y1 + 1), colour);          // top
    DrawSolidRect(float(x1), float(y2 - 1), float(x2), float(y2), colour);          // bottom
    // The sides leave out the top and bottom rows, so no corner pixel is drawn twice, which would
    // show when blending. For y from 10 to 15 they run from 11 to 14.
    DrawSolidRect(float(x1), float(y1 + 1), float(x1 + 1), float(y2 - 1), colour);  // left
    DrawSolidRect(float(x2 - 1), float(y1 + 1), float(x2), float(y2 - 1), colour);  // right
    return 0;
}

