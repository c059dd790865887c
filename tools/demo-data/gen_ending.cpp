// The ending's data (its timeline, the doll parade and its pictures) and the
// pictures of the reincarnation and costume screens.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "battle/battler.h"
#include "data/data_paths.h"
#include "demo_labels.h"
#include "demo_paint.h"
#include "demo_writer.h"

namespace {

struct DemoPicture {
    const char* file;
    int width, height, cols, rows;
};

// --- The ending's pictures ------------------------------------------------------------------

// The journey the ending shows: the player and the favourite puppet walk
// left through scrolling country (each layer 300 x 180, drawn at four times
// its size side by side with itself, so what leaves one edge comes back at
// the other), from Birchwood's meadow through a forest, a road of falling
// petals, a lakeside, dusk hills and an evening, back to the meadow, up a
// hill to a lantern floating over it, and to "The End". On the scrolling
// layers the walkers' feet are at row 102: the path runs there.
constexpr int kPathTop = 94, kPathBottom = 110;

Rgba Mix(Rgba a, Rgba b, float t) {
    const auto m = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

void Gradient(Canvas& c, int y0, int y1, Rgba top, Rgba bottom) {
    for (int y = y0; y < y1; ++y)
        c.Fill(0, y, c.width, 1, Mix(top, bottom, float(y - y0) / float(std::max(1, y1 - y0 - 1))));
}

// Paints `paint(dx)` at dx = -width, 0 and width: a shape that crosses one
// edge comes back at the other, so the picture tiles side by side.
void Wrapped(const Canvas& c, const std::function<void(float)>& paint) {
    for (float dx : {-float(c.width), 0.0f, float(c.width)}) paint(dx);
}

// A skyline that tiles: `base` plus waves of whole periods across the width.
struct Wave {
    float amplitude;
    int periods;
    float phase;
};
float Ridge(const Canvas& c, int x, float base, std::initializer_list<Wave> waves) {
    float y = base;
    for (const Wave& w : waves) y += w.amplitude * std::sin(6.2831853f * (w.periods * float(x) / c.width + w.phase));
    return y;
}

// Hills: every column filled from its ridge down, a lighter rim on top.
void Hills(Canvas& c, float base, std::initializer_list<Wave> waves, Rgba colour) {
    const Rgba rim = Mix(colour, {255, 255, 255, colour.a}, 0.2f);
    for (int x = 0; x < c.width; ++x) {
        const int top = int(std::lround(Ridge(c, x, base, waves)));
        c.Fill(x, top, 1, c.height - top, colour);
        c.Fill(x, top, 1, 2, rim);
    }
}

void Clouds(Canvas& c, int count, int yMin, int yMax, uint32_t seed, Rgba colour) {
    for (int i = 0; i < count; ++i) {
        const uint32_t h = DemoHash(seed * 131u + uint32_t(i));
        const float x = float(h % uint32_t(c.width)), y = float(yMin + int((h >> 10) % uint32_t(yMax - yMin)));
        const float w = 10.0f + float((h >> 20) % 14);
        Wrapped(c, [&](float dx) {
            c.Ellipse(x + dx, y, w, w * 0.35f, colour);
            c.Ellipse(x + dx - w * 0.4f, y + 1, w * 0.55f, w * 0.3f, colour);
            c.Ellipse(x + dx + w * 0.3f, y - w * 0.18f, w * 0.5f, w * 0.32f, colour);
        });
    }
}

void Stars(Canvas& c, int count, int yMax, uint32_t seed) {
    for (int i = 0; i < count; ++i) {
        const uint32_t h = DemoHash(seed * 977u + uint32_t(i));
        const int x = int(h % uint32_t(c.width)), y = int((h >> 12) % uint32_t(yMax));
        c.Put(x, y, {255, 250, 220, uint8_t(150 + (h >> 24) % 100)});
    }
}

// A birch: a white trunk with dark marks under a round light crown.
void Birch(Canvas& c, float x, float ground, float height) {
    Wrapped(c, [&](float dx) {
        c.Fill(int(x + dx) - 1, int(ground - height * 0.7f), 3, int(height * 0.7f), {235, 235, 225, 255});
        for (float y = ground - height * 0.6f; y < ground; y += 5)
            c.Fill(int(x + dx) - 1, int(y), 2, 1, {60, 60, 60, 255});
        c.Ellipse(x + dx, ground - height * 0.75f, height * 0.28f, height * 0.3f, {120, 180, 80, 255});
        c.Ellipse(x + dx - 2, ground - height * 0.8f, height * 0.16f, height * 0.16f, {160, 205, 110, 255});
    });
}

// A fir: a dark triangle of needles on a short trunk.
void Fir(Canvas& c, float x, float ground, float height, Rgba colour) {
    Wrapped(c, [&](float dx) {
        c.Fill(int(x + dx) - 1, int(ground - 4), 2, 4, {80, 55, 35, 255});
        for (int y = int(ground - height); y < int(ground - 3); ++y) {
            const float half = (y - (ground - height)) * 0.32f;
            c.Fill(int(x + dx - half), y, int(2 * half) + 1, 1, colour);
        }
    });
}

// A round-crowned tree in blossom or in leaf.
void RoundTree(Canvas& c, float x, float ground, float height, Rgba crown) {
    Wrapped(c, [&](float dx) {
        c.Fill(int(x + dx) - 1, int(ground - height * 0.5f), 3, int(height * 0.5f), {110, 75, 50, 255});
        c.Ellipse(x + dx, ground - height * 0.7f, height * 0.35f, height * 0.3f, crown);
        c.Ellipse(x + dx + 3, ground - height * 0.78f, height * 0.2f, height * 0.17f,
                  Mix(crown, {255, 255, 255, 255}, 0.3f));
    });
}

// The near layer: ground from `top` down, a path along the walkers' row, tufts
// and flowers scattered on the ground either side.
void Ground(Canvas& c, int top, Rgba ground, Rgba path, Rgba tuft, Rgba flower, uint32_t seed) {
    c.Fill(0, top, c.width, c.height - top, ground);
    c.Fill(0, top, c.width, 1, Mix(ground, {255, 255, 255, 255}, 0.25f));
    c.Fill(0, kPathTop, c.width, kPathBottom - kPathTop, path);
    c.Fill(0, kPathTop, c.width, 1, Mix(path, {0, 0, 0, 255}, 0.2f));
    c.Fill(0, kPathBottom - 1, c.width, 1, Mix(path, {0, 0, 0, 255}, 0.2f));
    for (int i = 0; i < 70; ++i) {
        const uint32_t h = DemoHash(seed * 7919u + uint32_t(i));
        const int x = int(h % uint32_t(c.width));
        const int y = top + 2 + int((h >> 9) % uint32_t(c.height - top - 4));
        if (y >= kPathTop - 1 && y <= kPathBottom) continue;
        c.Line(float(x), float(y), float(x - 1), float(y - 3), 1, tuft);
        c.Line(float(x + 1), float(y), float(x + 2), float(y - 3), 1, tuft);
        if (i % 5 == 0) c.Ellipse(float(x) + 0.5f, float(y - 3), 1.3f, 1.3f, flower);
    }
    for (int i = 0; i < 24; ++i) {  // pebbles on the path
        const uint32_t h = DemoHash(seed * 104729u + uint32_t(i));
        c.Put(int(h % uint32_t(c.width)), kPathTop + 2 + int((h >> 8) % uint32_t(kPathBottom - kPathTop - 4)),
              Mix(path, {0, 0, 0, 255}, 0.25f));
    }
}

Canvas Sky(Rgba top, Rgba bottom, Rgba clouds, uint32_t seed, int cloudCount = 7) {
    Canvas c(300, 180);
    Gradient(c, 0, c.height, top, bottom);
    if (cloudCount > 0) Clouds(c, cloudCount, 18, 80, seed, clouds);
    return c;
}

// A near layer of ground alone, the scene's sky and hills showing above it.
Canvas NearGround(int top, Rgba ground, Rgba path, Rgba tuft, Rgba flower, uint32_t seed) {
    Canvas c(300, 180);
    Ground(c, top, ground, path, tuft, flower, seed);
    return c;
}

// back10-12: Birchwood's meadow in the morning (10 is also the sky behind
// the forest and the evening).
Canvas MeadowHills() {
    Canvas c(300, 180);
    Hills(c, 70, {{6, 2, 0.1f}, {3, 5, 0.4f}}, {130, 175, 110, 255});
    Hills(c, 80, {{4, 3, 0.7f}}, {105, 160, 85, 255});
    for (int i = 0; i < 9; ++i)
        Birch(c, 15.0f + i * 33.0f + float(DemoHash(uint32_t(i)) % 12), 84, 22 + float(i % 3) * 4);
    // A roof or two of Birchwood far off.
    for (float x : {70.0f, 190.0f}) {
        c.Fill(int(x), 66, 10, 7, {225, 210, 180, 255});
        c.Shape([x](int px, int py) { return py >= 59 && py <= 66 && std::abs(px - x - 5) <= 3 + (py - 59); },
                {180, 60, 50, 255}, {130, 40, 35, 255}, 1);
    }
    return c;
}
Canvas Meadow() {
    return NearGround(86, {90, 165, 70, 255}, {215, 195, 150, 255}, {55, 125, 45, 255}, {245, 120, 150, 255}, 1);
}

// back20-23: a forest: far mountains, a line of firs, the forest floor and
// rays of sun through the leaves.
Canvas Mountains(Rgba colour, float base, uint32_t seed, bool snow) {
    Canvas c(300, 180);
    Hills(c, base, {{14, 3, 0.05f + (seed % 7) * 0.1f}, {6, 7, 0.3f}}, colour);
    if (snow)
        for (int x = 0; x < c.width; ++x) {
            const int top = int(std::lround(Ridge(c, x, base, {{14, 3, 0.05f + (seed % 7) * 0.1f}, {6, 7, 0.3f}})));
            if (top < base - 8) c.Fill(x, top, 1, int(base - 8) - top, {240, 245, 250, 255});
        }
    return c;
}
Canvas FirLine() {
    Canvas c(300, 180);
    c.Fill(0, 82, c.width, c.height - 82, {40, 80, 50, 255});
    for (int i = 0; i < 20; ++i)
        Fir(c, i * 15.0f + float(DemoHash(uint32_t(40 + i)) % 8), 86, 26 + float(DemoHash(uint32_t(60 + i)) % 14),
            {35, 90, 55, 255});
    return c;
}
Canvas ForestFloor() {
    return NearGround(88, {70, 120, 60, 255}, {160, 130, 90, 255}, {40, 90, 40, 255}, {250, 240, 160, 255}, 2);
}
Canvas SunRays() {
    Canvas c(240, 180);
    for (int i = 0; i < 5; ++i) {
        const float x = 10.0f + i * 38.0f;
        for (int y = 0; y < 150; ++y)
            for (int w = 0; w < 10 + i % 3 * 4; ++w)
                c.Blend(int(x + y * 0.55f) + w, y, {255, 245, 200, 255}, 0.12f * (1 - y / 150.0f));
    }
    for (int i = 0; i < 30; ++i) {  // leaves at the top edge
        const uint32_t h = DemoHash(uint32_t(300 + i));
        c.Ellipse(float(h % 240u), 12.0f + float((h >> 8) % 8u), 6, 3, {50, 110, 50, 230});
    }
    return c;
}

// back30-32: Mistral Road in blossom, petals drifting over it.
Canvas BlossomHills() {
    Canvas c = Sky({170, 205, 240, 255}, {245, 225, 235, 255}, {255, 255, 255, 220}, 3, 4);
    Hills(c, 76, {{5, 2, 0.3f}, {3, 6, 0.1f}}, {150, 190, 120, 255});
    for (int i = 0; i < 10; ++i) RoundTree(c, 12.0f + i * 30.0f, 82, 26, {245, 185, 205, 255});
    return c;
}
Canvas Petals() {
    Canvas c(300, 144);
    for (int i = 0; i < 36; ++i) {
        const uint32_t h = DemoHash(uint32_t(500 + i));
        const float x = float(h % 300u), y = float((h >> 9) % 144u);
        for (float dy : {-144.0f, 0.0f, 144.0f})
            Wrapped(c, [&](float dx) { c.Ellipse(x + dx, y + dy, 2.2f, 1.2f, {250, 190, 210, 235}); });
    }
    return c;
}
Canvas RoadInBlossom() {
    return NearGround(88, {110, 175, 90, 255}, {206, 190, 150, 255}, {70, 140, 60, 255}, {250, 190, 210, 255}, 3);
}

// back40-41: a lakeside, reeds rushing by in front, below the walkers'
// heads.
Canvas Lakeside() {
    Canvas c = Sky({120, 180, 235, 255}, {210, 230, 245, 255}, {255, 255, 255, 230}, 4, 5);
    Hills(c, 58, {{5, 2, 0.6f}, {2, 5, 0.2f}}, {120, 150, 170, 255});
    c.Fill(0, 62, c.width, 24, {70, 130, 190, 255});  // the lake
    for (int i = 0; i < 40; ++i) {
        const uint32_t h = DemoHash(uint32_t(700 + i));
        c.Fill(int(h % 300u), 64 + int((h >> 8) % 20u), 6, 1, {200, 225, 250, 255});
    }
    Ground(c, 86, {100, 160, 80, 255}, {200, 185, 140, 255}, {60, 120, 50, 255}, {255, 255, 255, 255}, 4);
    return c;
}
Canvas Reeds() {
    Canvas c(300, 180);
    for (int i = 0; i < 3; ++i) {
        const float x = 30.0f + i * 100.0f;
        for (int k = 0; k < 4; ++k)
            c.Line(x + k * 3, 180, x + k * 3 + (k - 1.5f) * 4, 116.0f + (k % 2) * 10, 1.5f, {60, 100, 45, 255});
        c.Ellipse(x + 4, 114, 1.8f, 6, {120, 80, 45, 255});
    }
    return c;
}

// back50-52: hills at dusk, the sun going down.
Canvas DuskSky() {
    Canvas c = Sky({90, 70, 140, 255}, {250, 160, 90, 255}, {250, 190, 170, 200}, 5, 5);
    c.Glow(210, 70, 40, {255, 220, 140, 255});
    c.Ellipse(210, 70, 12, 12, {255, 235, 170, 255});
    return c;
}
Canvas DuskGround() {
    return NearGround(88, {90, 80, 90, 255}, {170, 130, 110, 255}, {60, 55, 65, 255}, {250, 200, 120, 255}, 5);
}

// back60-62: the evening: stars over dark hills with lit windows.
Canvas EveningSky() {
    Canvas c(300, 180);
    const Rgba top{20, 25, 60, 255}, bottom{110, 80, 120, 255};
    Gradient(c, 0, 180, top, bottom);
    Stars(c, 60, 70, 6);
    c.Ellipse(60, 30, 8, 8, {250, 245, 210, 255});
    c.Ellipse(64, 28, 7, 7, Mix(top, bottom, 28 / 179.0f));  // a crescent moon
    return c;
}
Canvas EveningHills() {
    Canvas c(300, 180);
    // Cottages with lit windows, each on the hill where it stands.
    for (int x : {40, 150, 235}) {
        const int ground = int(Ridge(c, x + 6, 74, {{6, 2, 0.5f}, {3, 5, 0.0f}})) + 3;
        c.Fill(x, ground - 8, 12, 8, {70, 60, 70, 255});
        c.Fill(x + 3, ground - 5, 3, 3, {255, 210, 120, 255});
        c.Fill(x + 8, ground - 5, 2, 3, {255, 210, 120, 255});
    }
    Hills(c, 74, {{6, 2, 0.5f}, {3, 5, 0.0f}}, {45, 45, 75, 255});
    return c;
}
Canvas EveningGround() {
    return NearGround(88, {50, 70, 60, 255}, {120, 110, 100, 255}, {35, 55, 45, 255}, {200, 200, 240, 255}, 6);
}

// back70-71: a snowy field (a scene the timeline doesn't show).
Canvas SnowField() {
    Canvas c = Sky({170, 190, 215, 255}, {225, 230, 240, 255}, {250, 250, 255, 220}, 7, 6);
    Hills(c, 72, {{5, 3, 0.2f}}, {235, 240, 248, 255});
    for (int i = 0; i < 8; ++i) Fir(c, 18.0f + i * 37.0f, 80, 24, {50, 90, 70, 255});
    return c;
}
Canvas SnowGround() {
    return NearGround(88, {240, 244, 250, 255}, {205, 210, 220, 255}, {190, 200, 215, 255}, {255, 255, 255, 255}, 8);
}

// back100-104, obj1: the arrival. The sky scrolls slowly (480 wide, drawn
// at twice its size side by side with itself); far hills with the lantern
// over them, the meadow and the near hill whose path the two walk up to
// its top at row 204, and flowers in front. Then the view rises to the
// lantern.
Canvas ArrivalSky() {
    Canvas c(480, 360);
    Gradient(c, 0, 360, {60, 90, 170, 255}, {250, 200, 160, 255});
    Clouds(c, 10, 30, 200, 9, {255, 235, 225, 200});
    return c;
}
Canvas ArrivalFarHills() {
    Canvas c(480, 360);
    Hills(c, 190, {{10, 2, 0.1f}, {5, 5, 0.6f}}, {120, 140, 180, 255});
    return c;
}
Canvas ArrivalMeadow() {
    Canvas c(480, 360);
    Hills(c, 214, {{8, 1, 0.25f}, {4, 4, 0.1f}}, {110, 170, 90, 255});
    for (int i = 0; i < 6; ++i) Birch(c, 40.0f + i * 80.0f, 226 + float(i % 2) * 6, 36);
    return c;
}
Canvas ArrivalHill() {
    Canvas c(480, 360);
    // The hill's top: a wide, flat crown from x 150 to 330 at row 196.
    for (int x = 0; x < c.width; ++x) {
        const float d = std::max(0.0f, std::abs(x - 240.0f) - 90.0f);
        const int top = int(196 + d * d / 120.0f);
        if (top < c.height) c.Fill(x, top, 1, c.height - top, {95, 160, 75, 255});
    }
    // The path up from the bottom to the top, where the two stand.
    for (int y = 198; y < c.height; ++y) {
        const float half = 36 + (y - 198) * 0.25f;
        c.Fill(int(240 - half), y, int(2 * half), 1, {215, 195, 150, 255});
    }
    return c;
}
Canvas ArrivalFlowers() {
    Canvas c(480, 360);
    for (int i = 0; i < 60; ++i) {
        const uint32_t h = DemoHash(uint32_t(900 + i));
        const float x = float(h % 480u), y = 330.0f + float((h >> 9) % 30u);
        c.Line(x, 360, x, y, 1.5f, {60, 120, 50, 255});
        static const Rgba kPetals[3] = {{245, 120, 150, 255}, {250, 230, 110, 255}, {255, 255, 255, 255}};
        c.Ellipse(x, y, 3, 3, kPetals[i % 3]);
    }
    return c;
}
// A paper lantern aglow, its top-left corner at (x, y), 64 x 64.
void PaintLantern(Canvas& c, int x, int y) {
    c.Glow(x + 32.0f, y + 34.0f, 31, {255, 210, 120, 200});
    c.Fill(x + 31, y + 4, 2, 10, {90, 60, 40, 255});
    c.Panel(x + 24, y + 12, 16, 4, {120, 70, 40, 255}, {80, 45, 25, 255}, 1);
    c.Ellipse(x + 32.0f, y + 32.0f, 12, 16, {255, 170, 80, 255});
    c.Ellipse(x + 32.0f, y + 32.0f, 7, 11, {255, 225, 150, 255});
    c.Panel(x + 24, y + 47, 16, 4, {120, 70, 40, 255}, {80, 45, 25, 255}, 1);
}
Canvas Lantern() {
    Canvas c(64, 64);
    PaintLantern(c, 0, 0);
    return c;
}

// back110: the last picture, held until the player leaves.
Canvas TheEnd() {
    Canvas c(480, 360);
    Gradient(c, 0, 360, {15, 20, 50, 255}, {60, 50, 90, 255});
    Stars(c, 120, 360, 11);
    PaintLantern(c, 208, 70);
    Labeller(40, 2).Centred(c, 240, 200, "The End", 0xfff3d0);
    return c;
}

// back0: the first picture, before the credits: Birchwood at dawn.
Canvas Dawn() {
    Canvas c(960, 720);
    Gradient(c, 0, 720, {40, 50, 110, 255}, {250, 190, 140, 255});
    c.Glow(480, 470, 260, {255, 220, 150, 160});
    // Birchwood's roofs against the dawn, each on the hill where it stands.
    for (int i = 0; i < 7; ++i) {
        const int x = 140 + i * 110, ground = int(Ridge(c, x + 20, 470, {{20, 2, 0.2f}, {8, 5, 0.5f}})) + 6;
        c.Fill(x, ground - 28, 40, 28, {60, 55, 60, 255});
        for (int y = 0; y <= 26; ++y) c.Fill(x + 12 - y, ground - 54 + y, 17 + 2 * y, 1, {50, 40, 45, 255});
        c.Fill(x + 8, ground - 18, 6, 6, {255, 210, 120, 255});
    }
    Hills(c, 470, {{20, 2, 0.2f}, {8, 5, 0.5f}}, {70, 90, 80, 255});
    Labeller(36, 2).Centred(c, 480, 230, "The road goes on...", 0xfff3d0);
    return c;
}

// creditBase: the band under the credits, dark enough that their white
// words read over any scene: clear at its top edge, dark from the row the
// role is written on.
Canvas CreditBand() {
    Canvas c(480, 140);
    for (int y = 0; y < c.height; ++y)
        c.Fill(0, y, c.width, 1, {15, 18, 40, uint8_t(std::min(205, y * 205 / 30))});
    return c;
}

struct EndingPicture {
    const char* file;
    Canvas (*paint)();
};
const EndingPicture kEndingPictures[] = {
    {"back0.png", Dawn},
    {"back10.png", [] { return Sky({110, 170, 235, 255}, {215, 235, 250, 255}, {255, 255, 255, 230}, 1); }},
    {"back11.png", MeadowHills},
    {"back12.png", Meadow},
    {"back20.png", [] { return Mountains({110, 140, 170, 255}, 62, 2, true); }},
    {"back21.png", FirLine},
    {"back22.png", ForestFloor},
    {"back23.png", SunRays},
    {"back30.png", BlossomHills},
    {"back31.png", Petals},
    {"back32.png", RoadInBlossom},
    {"back40.png", Lakeside},
    {"back41.png", Reeds},
    {"back50.png", DuskSky},
    {"back51.png", [] { return Mountains({110, 80, 120, 255}, 72, 5, false); }},
    {"back52.png", DuskGround},
    {"back60.png", EveningSky},
    {"back61.png", EveningHills},
    {"back62.png", EveningGround},
    {"back70.png", SnowField},
    {"back71.png", SnowGround},
    {"back100.png", ArrivalSky},
    {"back101.png", ArrivalFarHills},
    {"back102.png", ArrivalMeadow},
    {"back103.png", ArrivalHill},
    {"back104.png", ArrivalFlowers},
    {"back110.png", TheEnd},
    {"creditBase.png", CreditBand},
    {"obj1.png", Lantern},
};

// The timeline on the ending's music, by where each state ends (seconds):
// the first picture, a moment of black, the six scenes of the journey with
// the credits running under them (46 rows of 266 frames: 204 seconds from
// the meadow on), three more stretches of the meadow, the arrival, the
// view up to the lantern, and "The End" held until the player leaves after
// the music.
struct EndingStep {
    int endSecond;  // -1: never ends
    const char* label;
};
constexpr EndingStep kEndingSteps[14] = {
    {5, "dawn"},      {6, "black"},      {38, "meadow"},     {70, "forest"},   {102, "petals"},
    {134, "lake"},    {166, "dusk"},     {198, "evening"},   {204, "meadow"},  {210, "meadow"},
    {222, "meadow"},  {230, "arrival"},  {238, "lantern"},   {-1, "the-end"},
};
static_assert(kEndingSteps[12].endSecond < kEndingMusicSeconds, "the lantern is seen before the music ends");

// The parade: each row its walker's turn, as the row number times 16
// frames; a walker crosses the screen some 270 frames after its turn (a
// quick stepper some 540), so rows pick the scene it walks through.
struct Walker {
    uint16_t chara;
    uint8_t kind, motion, direction;
};
constexpr uint8_t kBackLine = 0, kFastBackLine = 1, kFrontLine = 2;
constexpr uint8_t kPlain = 0, kQuickSteps = 1, kTurning = 2, kBobbing = 3, kSpinning = 4;
constexpr uint8_t kFacingRight = 2;

std::vector<Walker> Parade() {
    std::vector<Walker> rows;
    // Every `step`-th row from `first`, one walker a row.
    const auto line = [&rows](int first, int step, std::initializer_list<uint16_t> charas, uint8_t kind,
                              uint8_t motion) {
        int row = first;
        for (uint16_t chara : charas) {
            if (rows.size() <= size_t(row)) rows.resize(size_t(row) + 1);
            rows[size_t(row)] = {chara, kind, motion, kFacingRight};
            row += step;
        }
    };
    const auto person = [](DemoParadePerson p) { return uint16_t(kParadeFirstPerson + p); };
    const std::initializer_list<uint16_t> dolls = {1, 2, 3, 4, 5};
    // Through the meadow: Birchwood's folk, their puppets hopping in front.
    line(33, 2, {person(ParadeOldBren), person(ParadeYoungBren), person(ParadeIda), person(ParadeNeighbour),
                 person(ParadeGiftVillager)}, kBackLine, kPlain);
    line(34, 2, dolls, kFrontLine, kBobbing);
    // On the road of petals: Mira at her quick step, puppets racing along
    // the hillside.
    line(254, 1, {kParadeMira}, kBackLine, kQuickSteps);
    line(256, 3, dolls, kFastBackLine, kPlain);
    // Over the dusk hills: the village's shopkeeper, tailor, shrine keeper,
    // traveller, courier and Mimsy looking about, the puppets spinning.
    line(514, 2, {person(ParadeShopkeeper), person(ParadeTailor), person(ParadeShrineKeeper),
                  person(ParadeTraveller), person(ParadeCourier), person(ParadeMimsy)}, kBackLine, kTurning);
    line(515, 2, dolls, kFrontLine, kSpinning);
    // Home through the meadow: everyone, the puppets twice round.
    std::vector<uint16_t> everyone = {kParadeMira};
    for (int p = 0; p < kParadePeople; ++p) everyone.push_back(person(DemoParadePerson(p)));
    int row = 733;
    for (uint16_t chara : everyone) line(row, 2, {chara}, kBackLine, kPlain), row += 2;
    line(734, 2, {1, 2, 3, 4, 5, 1, 2, 3, 4, 5}, kFrontLine, kBobbing);
    return rows;
}

// dat\rv_dat6\dollImage: the reincarnation screen and the costume preview.
const DemoPicture kDollImagePictures[] = {
    {"reincarnation\\menu.png", 230, 51, 1, 4},   {"reincarnation\\menu2.png", 230, 51, 1, 4},
    {"reincarnation\\csr.png", 230, 51, 1, 1},    {"reincarnation\\footer.png", 400, 40, 1, 1},
    {"reincarnation\\header.png", 232, 40, 1, 1}, {"reincarnation\\return.png", 72, 36, 1, 1},
    {"reincarnation\\returnCsr.png", 74, 38, 1, 1}, {"reincarnation\\tenseiMenu.png", 120, 40, 1, 1},
    {"reincarnation\\tenseiMenu2.png", 120, 40, 1, 1}, {"reincarnation\\tenseiCsr.png", 124, 44, 1, 1},
    {"reincarnation\\mgc.png", 200, 200, 1, 1},   {"reincarnation\\mgc2.png", 200, 200, 1, 1},
    {"reincarnation\\yNcsr.png", 72, 36, 1, 2},   {"reincarnation\\setcsr.png", 72, 36, 1, 2},
    {"reincarnation\\aube.png", 21, 21, 3, 1},    {"reincarnation\\aube2.png", 21, 21, 3, 1},
    {"reincarnation\\futi.png", 248, 360, 1, 1},  {"reincarnation\\status.png", 440, 280, 1, 1},
    {"visual\\back.png", 480, 360, 1, 1},         {"visual\\back2.png", 480, 360, 1, 1},
};

// The reincarnation screen's pictures that carry words or shapes. The rows'
// labels (menu.png, drawn at twice their size from x 500) name the role of
// each row in their top-left corner: the doll's icon stands at their left
// edge and its name, or the item's, is written from (33, 27) here.
const std::vector<std::string> kRoleLabels = {"Puppet to reincarnate", "Heir", "Seal", "Inheritance item"};

Canvas RoleRows(bool lit) {
    Canvas c(230, 51 * 4);
    const Labeller label(12);
    for (int row = 0; row < 4; ++row) {
        c.Panel(0, 51 * row, 230, 51, lit ? kHighlightFill : kPanelFill, kPanelEdge);
        label.At(c, 40, 51 * row + 6, kRoleLabels[size_t(row)].c_str(), lit ? kInk : kCaptionInk);
    }
    return c;
}

// The screen writes its messages in white, on the footer: a dark band,
// opaque (the menu's panel behind it doesn't show through).
Canvas DarkFooter(int width, int height) {
    Canvas c(width, height);
    c.Panel(0, 0, width, height, {50, 45, 75, 255}, {200, 185, 150, 255});
    return c;
}

// The magic circle (and its glowing copy, added over it): rings and a star.
Canvas MagicCircle(bool glow) {
    Canvas c(200, 200);
    const Rgba colour = glow ? Rgba{255, 240, 170, 255} : Rgba{120, 90, 200, 255};
    PaintEffect(c, EffectLook::MagicCircle, colour, 0, 0, 200, 200, 0.5f, 0);
    return c;
}

// The orbs on the circle: cell 0 the doll's, 1 an heir's, 2 the seal's and
// the item's; unlit grey, lit in their colour.
Canvas Orbs(bool lit) {
    Canvas c(21 * 3, 21);
    const Rgba colours[3] = {{255, 200, 60, 255}, {90, 160, 255, 255}, {110, 220, 120, 255}};
    for (int cell = 0; cell < 3; ++cell) {
        const Rgba fill = lit ? colours[cell] : Rgba{150, 150, 160, 255};
        c.Ellipse(21 * cell + 10.5f, 10.5f, 9.5f, 9.5f, {60, 60, 70, 255});
        c.Ellipse(21 * cell + 10.5f, 10.5f, 8.0f, 8.0f, fill);
        c.Ellipse(21 * cell + 8.0f, 8.0f, 3.0f, 3.0f, {255, 255, 255, uint8_t(lit ? 200 : 90)});
    }
    return c;
}

// The result page's frame (drawn centred at (480, 321), so from (40, 41)):
// the names of the reborn doll's figures beside them: its mark's seal (from
// x 110, y 64 here), HP (written up to x 185 at y 101) and the five stats
// (centred on x 141, from y 124, 25 apart).
Canvas ResultFrame() {
    Canvas c(440, 280);
    c.Panel(0, 0, 440, 280, kPanelFill, kPanelEdge, 3);
    const Labeller caption(12);
    caption.At(c, 14, 67, "Mark", kCaptionInk);
    caption.At(c, 14, 104, "HP", kCaptionInk);
    for (int stat = 1; stat < 6; ++stat) {
        caption.At(c, 14, 104 + 25 * stat, kStatNames[stat], kCaptionInk);
        c.Fill(10, 118 + 25 * stat, 230, 1, kRowRule);
    }
    c.Fill(10, 118, 230, 1, kRowRule);
    return c;
}

// The count of the item each reincarnation costs is written at (190, 11) on
// the header: its name stands before it.
Canvas CostHeader() {
    Canvas c(232, 40);
    c.Panel(0, 0, 232, 40, kPanelFill, kPanelEdge);
    Labeller(14).At(c, 12, 12, "Spirit Beads", kCaptionInk);
    return c;
}

Canvas ReincarnationPicture(const DemoPicture& p) {
    const std::string file = p.file;
    const std::string name = file.substr(file.find('\\') + 1);
    if (file.rfind("reincarnation\\", 0) != 0) return MenuPicture(file, p.width, p.height, p.cols, p.rows);
    if (name == "menu.png" || name == "menu2.png") return RoleRows(name == "menu2.png");
    if (name == "footer.png") return DarkFooter(p.width, p.height);
    if (name == "header.png") return CostHeader();
    if (name == "return.png") return LabelledCells(p.width, p.height, 1, 1, {"Return"}, 16);
    if (name == "tenseiMenu.png" || name == "tenseiMenu2.png")
        return LabelledCells(p.width, p.height, 1, 1, {"Reincarnate!"}, 16,
                             name == "tenseiMenu2.png" ? kHighlightFill : kPanelFill);
    // The option windows' answers stand over the Return button.
    if (name == "yNcsr.png") return LabelledCells(p.width, p.height, 1, 2, YesNoLabels(), 16);
    if (name == "setcsr.png") return LabelledCells(p.width, p.height, 1, 2, {"Choose", "Remove"}, 16);
    if (name == "mgc.png" || name == "mgc2.png") return MagicCircle(name == "mgc2.png");
    if (name == "aube.png" || name == "aube2.png") return Orbs(name == "aube2.png");
    if (name == "status.png") return ResultFrame();
    return MenuPicture(file, p.width, p.height, p.cols, p.rows);
}

// The costume screen lays visual\back2.png over the doll it previews (drawn
// four times its size from (-26, 0)): a frame round the preview, clear
// inside.
Canvas CostumeFrame() {
    Canvas c(480, 360);
    c.Frame(4, 4, 236, 300, {250, 245, 230, 255}, 3);
    c.Frame(7, 7, 230, 294, kPanelEdge, 1);
    return c;
}

void WritePictures(DemoWriter& out, const char* folder, const DemoPicture* pictures, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const DemoPicture& p = pictures[i];
        const Canvas c = std::string(p.file) == "visual\\back2.png" ? CostumeFrame() : ReincarnationPicture(p);
        out.WritePng(std::string(folder) + "\\" + p.file, c.width, c.height, c.px);
    }
}

}  // namespace

void WriteEndingDemoData(DemoWriter& out) {
    for (const EndingPicture& p : kEndingPictures) {
        const Canvas c = p.paint();
        out.WritePng(std::string(kEndingFolder) + "\\" + p.file, c.width, c.height, c.px);
    }
    WritePictures(out, kDollImageFolder, kDollImagePictures, std::size(kDollImagePictures));

    std::string states;
    for (const EndingStep& step : kEndingSteps) {
        char row[96];
        std::snprintf(row, sizeof row, "%d,%s\r\n", step.endSecond < 0 ? INT_MAX : step.endSecond * kEndingMusicRate,
                      step.label);
        states += row;
    }
    out.WriteText(DataFilePath(kEndingFolder, "endingState.csv"), states);

    std::string parade = "no,chara,kind,motion,direction,name\r\n";
    const std::vector<Walker> rows = Parade();
    for (size_t i = 0; i < rows.size(); ++i) {
        char row[96];
        std::snprintf(row, sizeof row, "%d,%d,%d,%d,%d,%s\r\n", int(i), rows[i].chara, rows[i].kind, rows[i].motion,
                      rows[i].direction, rows[i].chara ? "walker" : "-");
        parade += row;
    }
    out.WriteText(DataFilePath(kEndingFolder, "endingDoll.csv"), parade);
}
