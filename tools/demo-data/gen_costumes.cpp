#include <algorithm>
#include <cmath>

#include "demo_costumes.h"
#include "demo_paint.h"

namespace {

// The colour turned by `degrees` round the hue wheel, its saturation and
// value kept; greys (and nearly black or white parts) are left alone.
Rgba TurnHue(Rgba c, float degrees) {
    const float r = c.r / 255.0f, g = c.g / 255.0f, b = c.b / 255.0f;
    const float high = std::max({r, g, b}), low = std::min({r, g, b}), span = high - low;
    if (high < 0.2f || span < 0.2f * high) return c;
    float hue = high == r ? std::fmod((g - b) / span, 6.0f) : high == g ? (b - r) / span + 2 : (r - g) / span + 4;
    hue = std::fmod(hue * 60.0f + degrees + 360.0f, 360.0f) / 60.0f;
    const float x = span * (1 - std::fabs(std::fmod(hue, 2.0f) - 1));
    float rgb[3] = {0, 0, 0};
    const int sector = int(hue) % 6;
    const int big[6] = {0, 1, 1, 2, 2, 0}, small[6] = {1, 0, 2, 1, 0, 2};
    rgb[big[sector]] = span, rgb[small[sector]] = x;
    const auto channel = [&](float v) { return uint8_t(std::lround(std::clamp(v + low, 0.0f, 1.0f) * 255)); };
    return {channel(rgb[0]), channel(rgb[1]), channel(rgb[2]), c.a};
}

// A red bow on top of the figure in the cell at (x0, y0): sized by the
// figure's width, its knot on the middle of the figure's top row.
void TieBow(Canvas& c, int x0, int y0, int cellW, int cellH) {
    int left = cellW, right = -1, top = cellH;
    for (int y = 0; y < cellH; ++y)
        for (int x = 0; x < cellW; ++x)
            if (c.px[(size_t(y0 + y) * c.width + size_t(x0 + x)) * 4 + 3] >= 160)
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y);
    if (right < 0) return;
    const float size = std::max(2.0f, (right - left + 1) / 8.0f);
    const float cx = x0 + (left + right) / 2.0f + 0.5f, cy = y0 + top + size * 0.6f;
    const Rgba ribbon{220, 40, 70, 255}, knot{150, 20, 45, 255};
    c.Ellipse(cx - size, cy, size, size * 0.7f, ribbon);
    c.Ellipse(cx + size, cy, size, size * 0.7f, ribbon);
    c.Ellipse(cx, cy, size * 0.45f, size * 0.45f, knot);
}

}  // namespace

Canvas DressedDolls(const Canvas& sheet, int cellW, int cellH, int costume) {
    Canvas c = sheet;
    if (costume == 1) {
        for (size_t i = 0; i + 3 < c.px.size(); i += 4) {
            if (c.px[i + 3] == 0) continue;
            const Rgba turned = TurnHue({c.px[i], c.px[i + 1], c.px[i + 2], c.px[i + 3]}, 150.0f);
            c.px[i] = turned.r, c.px[i + 1] = turned.g, c.px[i + 2] = turned.b;
        }
    } else if (costume == 2) {
        for (int y = 0; y + cellH <= c.height; y += cellH)
            for (int x = 0; x + cellW <= c.width; x += cellW) TieBow(c, x, y, cellW, cellH);
    }
    return c;
}
