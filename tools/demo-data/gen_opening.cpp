// The demo's opening movie as a scene of the demo: a morning in Birchwood
// Village, the player walking out along the path past the house and the pond
// until a wild doll hops out of the tall grass. Drawn small and doubled.
#include <algorithm>
#include <cmath>

#include "demo_paint.h"
#include "demo_writer.h"

namespace {

constexpr int kSceneWidth = 160, kSceneHeight = 120;

// Blends `sprite` in at (x0, y0), its clear pixels leaving the scene alone.
void Stamp(Canvas& c, const Canvas& sprite, int sx, int sy, int w, int h, int x0, int y0) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &sprite.px[(size_t(sy + y) * sprite.width + size_t(sx + x)) * 4];
            if (p[3] != 0) c.Blend(x0 + x, y0 + y, {p[0], p[1], p[2], p[3]});
        }
}

Canvas Village(int frame) {
    Canvas c(kSceneWidth, kSceneHeight);
    // Sky, then a row of trees along the top edge of the green.
    for (int y = 0; y < 34; ++y) c.Fill(0, y, kSceneWidth, 1, {uint8_t(120 + y * 2), uint8_t(170 + y), 235, 255});
    c.Fill(0, 34, kSceneWidth, kSceneHeight - 34, {72, 160, 64, 255});
    for (int i = 0; i < 60; ++i) {
        const uint32_t h = DemoHash(uint32_t(i) * 31u + 7u);
        c.Put(int(h % kSceneWidth), 34 + int((h >> 8) % (kSceneHeight - 34)), {52, 128, 48, 255});
    }
    for (int x = -4; x < kSceneWidth + 8; x += 14) {
        c.Fill(x + 5, 28, 4, 10, {110, 70, 40, 255});
        c.Ellipse(x + 7.0f, 24.0f, 9, 8, {40, 110, 40, 255});
    }
    // A cloud drifting by.
    const float cloud = 20.0f + frame * 0.6f;
    c.Ellipse(cloud, 10, 12, 4, {255, 255, 255, 200}), c.Ellipse(cloud + 8, 8, 8, 4, {255, 255, 255, 200});
    // The house: roof over plaster walls, a window and the door.
    c.Fill(8, 38, 44, 10, {180, 60, 50, 255});
    c.Fill(10, 48, 40, 20, {214, 196, 160, 255});
    c.Fill(14, 52, 8, 7, {150, 200, 240, 255});
    c.Fill(32, 54, 8, 14, {150, 90, 40, 255});
    // The path east, the pond below it, tall grass to the west.
    c.Fill(0, 72, kSceneWidth, 10, {206, 190, 150, 255});
    c.Ellipse(122, 102, 30, 12, {70, 120, 220, 255});
    c.Line(104, 100 + (frame / 4) % 3, 132, 100 + (frame / 4) % 3, 1, {200, 230, 255, 255});
    for (int x = 4; x < 70; x += 4)
        for (int y = 88; y < 116; y += 7) c.Line(float(x), float(y), float(x + ((frame / 3 + x) % 3) - 1), y - 5.0f, 1, {40, 110, 36, 255});
    return c;
}

// One frame of the scene at its own size.
Canvas OpeningScene(int frame, int frames) {
    Canvas c = Village(frame);
    // The player walks right along the path, stepping with one foot and the other.
    static const Canvas girl = DemoPersonSheet(4, {230, 110, 150, 255}, {160, 60, 40, 255});
    const int stop = frames * 2 / 3;
    const int x = -24 + std::min(frame, stop) * 100 / stop;
    static const int kSteps[4] = {0, 1, 0, 2};
    const int step = frame < stop ? kSteps[(frame / 2) % 4] : 0;
    const int row = frame < stop ? 2 : 0;  // right while walking, then down toward the grass
    Stamp(c, girl, step * 32, row * 32, 32, 32, x, 52);
    // A wild doll hops out of the grass when she stops.
    if (frame >= stop) {
        static const Canvas doll = DemoDollIcon(1, 28);
        const int t = frame - stop;
        const int hop = int(std::abs(std::sin(t * 0.5)) * 8);
        Stamp(c, doll, 0, 0, 28, 28, 40, 80 - hop);
        if (t > 3) {  // she notices it
            c.Ellipse(float(x + 24), 50, 5, 6, {255, 255, 255, 240});
            c.Fill(x + 23, 46, 2, 5, {200, 40, 40, 255});
            c.Fill(x + 23, 52, 2, 2, {200, 40, 40, 255});
        }
    }
    // In from black and out to black.
    const int fade = std::min({255, frame * 32, (frames - 1 - frame) * 32});
    for (size_t i = 0; i < c.px.size(); i += 4)
        for (int k = 0; k < 3; ++k) c.px[i + size_t(k)] = uint8_t(c.px[i + size_t(k)] * fade / 255);
    return c;
}

}  // namespace

Canvas DemoOpeningFrame(int frame, int frames, int width, int height) {
    const Canvas small = OpeningScene(frame, frames);
    Canvas out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &small.px[(size_t(y * kSceneHeight / height) * kSceneWidth + size_t(x * kSceneWidth / width)) * 4];
            out.Put(x, y, {p[0], p[1], p[2], 255});
        }
    return out;
}
