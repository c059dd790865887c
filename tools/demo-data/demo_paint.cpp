#include "demo_paint.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <cstring>
#include <stdexcept>

#include "platform/text.h"

void Canvas::Put(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &px[(size_t(y) * width + x) * 4];
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

void Canvas::Blend(int x, int y, Rgba c, float cover) {
    if (x < 0 || y < 0 || x >= width || y >= height || cover <= 0.0f) return;
    uint8_t* p = &px[(size_t(y) * width + x) * 4];
    const float sa = c.a / 255.0f * std::min(cover, 1.0f), da = p[3] / 255.0f;
    const float oa = sa + da * (1.0f - sa);
    if (oa <= 0.0f) return;
    const auto mix = [&](uint8_t s, uint8_t d) { return uint8_t(std::lround((s * sa + d * da * (1.0f - sa)) / oa)); };
    p[0] = mix(c.r, p[0]), p[1] = mix(c.g, p[1]), p[2] = mix(c.b, p[2]);
    p[3] = uint8_t(std::lround(oa * 255.0f));
}

void Canvas::Fill(int x0, int y0, int w, int h, Rgba c) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) Put(x, y, c);
}

void Canvas::Ellipse(float cx, float cy, float rx, float ry, Rgba c) {
    if (rx <= 0 || ry <= 0) return;
    for (int y = int(cy - ry - 1); y <= int(cy + ry + 1); ++y)
        for (int x = int(cx - rx - 1); x <= int(cx + rx + 1); ++x) {
            const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float edge = (1.0f - d) * std::min(rx, ry);  // pixels inside the rim
            Blend(x, y, c, std::clamp(edge + 0.5f, 0.0f, 1.0f));
        }
}

void Canvas::Panel(int x0, int y0, int w, int h, Rgba fill, Rgba edge, int border) {
    const int r = std::min({4, w / 4, h / 4});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rounded corners: leave what lies outside the corner circles.
            const int cx = x < r ? r - x : x >= w - r ? x - (w - r - 1) : 0;
            const int cy = y < r ? r - y : y >= h - r ? y - (h - r - 1) : 0;
            if (cx * cx + cy * cy > r * r) continue;
            const bool rim = x < border || y < border || x >= w - border || y >= h - border ||
                             (cx * cx + cy * cy > (r - border) * (r - border) && cx > 0 && cy > 0);
            Put(x0 + x, y0 + y, rim ? edge : fill);
        }
}

void Canvas::Frame(int x0, int y0, int w, int h, Rgba edge, int border) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < border || y < border || x >= w - border || y >= h - border) Put(x0 + x, y0 + y, edge);
}

void Canvas::Line(float x0, float y0, float x1, float y1, float w, Rgba c) {
    const float len = std::hypot(x1 - x0, y1 - y0);
    const int steps = std::max(1, int(len * 2));
    for (int i = 0; i <= steps; ++i) {
        const float t = float(i) / steps;
        const float x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
        for (int yy = int(y - w); yy <= int(y + w); ++yy)
            for (int xx = int(x - w); xx <= int(x + w); ++xx) {
                const float d = std::hypot(xx + 0.5f - x, yy + 0.5f - y);
                if (d <= w / 2) Put(xx, yy, c);
            }
    }
}

void Canvas::Glow(float cx, float cy, float radius, Rgba c) {
    for (int y = int(cy - radius); y <= int(cy + radius); ++y)
        for (int x = int(cx - radius); x <= int(cx + radius); ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
            if (d < 1.0f) Blend(x, y, c, (1.0f - d) * (1.0f - d));
        }
}

void Canvas::Paste(const Canvas& other, int x0, int y0) {
    for (int y = 0; y < other.height; ++y)
        for (int x = 0; x < other.width; ++x) {
            const uint8_t* p = &other.px[(size_t(y) * other.width + x) * 4];
            Put(x0 + x, y0 + y, {p[0], p[1], p[2], p[3]});
        }
}

uint32_t DemoHash(uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352d;
    v ^= v >> 15;
    v *= 0x846ca68b;
    return v ^ (v >> 16);
}

Labeller::Labeller(int size, int spacing, int edge, int thickness) {
    font_ = CreateFontToHandle("MS Gothic", size, thickness, edge ? kFontTypeAntialiasedEdge : kFontTypeAntialiased, -1,
                               edge ? edge : -1, 0);
    if (font_ < 0) throw std::runtime_error("no font for the demo pictures' labels (install fonts-ipafont-gothic)");
    SetFontSpacing(spacing, font_);
}

Labeller::~Labeller() { DeleteFontToHandle(font_); }

void Labeller::At(std::vector<uint8_t>& px, int width, int height, int x, int y, const char* text, uint32_t colour,
                  uint32_t edgeColour) const {
    DrawTextToPixels(px.data(), width, height, x, y, text, colour, font_, edgeColour);
}

void Labeller::Centred(std::vector<uint8_t>& px, int width, int height, int x, int y, const char* text,
                       uint32_t colour, uint32_t edgeColour) const {
    At(px, width, height, x - Width(text) / 2, y, text, colour, edgeColour);
}

void Labeller::InBox(Canvas& c, int x, int y, int w, int h, const char* text, uint32_t colour,
                     uint32_t edgeColour) const {
    Centred(c, x + w / 2, y + (h - Size()) / 2, text, colour, edgeColour);
}

int Labeller::Size() const {
    FontInfo info{};
    GetFontInfo(font_, &info);
    return info.size;
}

int Labeller::Width(const char* text) const { return GetTextWidth(text, int(std::strlen(text)), font_); }

Canvas LabelledCells(int cellW, int cellH, int cols, int rows, const std::vector<std::string>& labels, int fontSize,
                     Rgba fill, Rgba edge, uint32_t ink) {
    Canvas c(cellW * cols, cellH * rows);
    const Labeller label(std::min(fontSize, cellH - 2));
    for (int i = 0; i < cols * rows; ++i) {
        const int x = (i % cols) * cellW, y = (i / cols) * cellH;
        c.Panel(x, y, cellW, cellH, fill, edge, cellH >= 24 ? 2 : 1);
        if (size_t(i) < labels.size() && !labels[size_t(i)].empty())
            label.InBox(c, x, y, cellW, cellH, labels[size_t(i)].c_str(), ink);
    }
    return c;
}

namespace {

bool NameHas(const std::string& file, const char* part) {
    std::string lower;
    for (char ch : file) lower += char(std::tolower(static_cast<unsigned char>(ch)));
    return lower.find(part) != std::string::npos;
}

}  // namespace

Canvas MenuPicture(const std::string& file, int cellW, int cellH, int cols, int rows,
                   const std::vector<std::string>& labels) {
    Canvas c(cellW * cols, cellH * rows);
    const bool cursor = NameHas(file, "csr") || NameHas(file, "cursor");
    const bool back = NameHas(file, "back") && !cursor;
    const bool bar = NameHas(file, "bar") && !cursor;
    const Rgba gold{255, 200, 40, 255};
    for (int i = 0; i < cols * rows; ++i) {
        const int x = (i % cols) * cellW, y = (i / cols) * cellH;
        if (cursor) {
            c.Frame(x, y, cellW, cellH, gold, std::max(1, std::min({3, cellW / 6, cellH / 6})));
        } else if (back) {
            for (int yy = 0; yy < cellH; ++yy) {
                const float t = float(yy) / std::max(1, cellH - 1);
                c.Fill(x, y + yy, cellW, 1, {uint8_t(200 - 60 * t), uint8_t(215 - 50 * t), uint8_t(235 - 30 * t), 255});
            }
        } else if (bar) {
            // Health bars by their letter: green, yellow, red, blue; others cyan.
            Rgba colour{80, 200, 230, 255};
            if (NameHas(file, "barg")) colour = {70, 200, 80, 255};
            else if (NameHas(file, "bary")) colour = {240, 200, 40, 255};
            else if (NameHas(file, "barr")) colour = {220, 60, 50, 255};
            else if (NameHas(file, "barb")) colour = {60, 90, 200, 255};
            c.Fill(x, y, cellW, cellH, colour);
        } else {
            c.Panel(x, y, cellW, cellH, kPanelFill, kPanelEdge, cellW >= 24 && cellH >= 24 ? 2 : 1);
        }
    }
    if (!labels.empty()) {
        const Labeller label(std::max(8, std::min(16, cellH - 6)));
        for (int i = 0; i < cols * rows && size_t(i) < labels.size(); ++i)
            if (!labels[size_t(i)].empty())
                label.InBox(c, (i % cols) * cellW, (i / cols) * cellH, cellW, cellH, labels[size_t(i)].c_str(), kInk);
    }
    return c;
}

Canvas EffectSheet(const std::string& file, int cellW, int cellH, int cols, int rows, uint32_t salt) {
    Canvas c(cellW * cols, cellH * rows);
    enum Shape { Orb, Flame, Drop, Bolt, Note, Leaf, Beam, Ring } shape = Orb;
    const auto any = [&](std::initializer_list<const char*> parts) {
        for (const char* p : parts)
            if (NameHas(file, p)) return true;
        return false;
    };
    if (any({"fire", "flame", "honoo", "burn", "orange"})) shape = Flame;
    else if (any({"water", "mizu", "drop", "ripple", "rain", "bubble"})) shape = Drop;
    else if (any({"thunder", "bolt", "kaminari", "spark", "elec"})) shape = Bolt;
    else if (any({"note", "oto", "sound"})) shape = Note;
    else if (any({"leaf", "shizen", "grass", "petal", "cherry"})) shape = Leaf;
    else if (any({"beam", "ray", "laser", "line"})) shape = Beam;
    else if (any({"ring", "wave", "barrier"})) shape = Ring;
    const uint32_t h = DemoHash(uint32_t(std::hash<std::string>()(file)) + salt);
    Rgba colour{uint8_t(120 + h % 136), uint8_t(120 + (h >> 8) % 136), uint8_t(120 + (h >> 16) % 136), 255};
    switch (shape) {
    case Flame: colour = {255, 130, 30, 255}; break;
    case Drop: colour = {80, 160, 255, 255}; break;
    case Bolt: colour = {255, 240, 80, 255}; break;
    case Leaf: colour = NameHas(file, "cherry") || NameHas(file, "petal") ? Rgba{255, 170, 200, 255} : Rgba{90, 200, 80, 255}; break;
    default: break;
    }
    const int frames = cols * rows;
    for (int i = 0; i < frames; ++i) {
        const float x0 = float((i % cols) * cellW), y0 = float((i / cols) * cellH);
        const float cx = x0 + cellW / 2.0f, cy = y0 + cellH / 2.0f;
        const float t = frames > 1 ? float(i) / float(frames - 1) : 0.5f;
        const float grow = 0.55f + 0.45f * std::sin(3.14159f * (0.2f + 0.8f * t));
        const float rx = (cellW / 2.0f - 1.0f) * grow, ry = (cellH / 2.0f - 1.0f) * grow;
        const float r = std::min(rx, ry);
        const Rgba core{uint8_t(std::min(255, colour.r + 80)), uint8_t(std::min(255, colour.g + 80)),
                        uint8_t(std::min(255, colour.b + 80)), 255};
        switch (shape) {
        case Flame:
            c.Glow(cx, cy + r * 0.3f, r, {255, 90, 20, 220});
            for (int k = 0; k < 6; ++k) {
                const float u = k / 6.0f;
                c.Ellipse(cx + std::sin(i * 1.3f + k) * r * 0.12f, cy + r * (0.45f - u * 0.9f), r * (0.5f - u * 0.35f),
                          r * 0.3f, {255, uint8_t(110 + 120 * u), uint8_t(30 + 40 * u), 230});
            }
            break;
        case Drop:
            c.Glow(cx, cy, r, {colour.r, colour.g, colour.b, 120});
            for (int k = 0; k < 8; ++k) c.Ellipse(cx, cy - r * 0.6f + k * r * 0.08f, r * 0.05f * (k + 1), r * 0.1f, colour);
            c.Ellipse(cx, cy + r * 0.2f, r * 0.45f, r * 0.42f, colour);
            c.Ellipse(cx - r * 0.15f, cy + r * 0.08f, r * 0.1f, r * 0.15f, core);
            break;
        case Bolt: {
            c.Glow(cx, cy, r, {255, 255, 150, 110});
            const float pts[6][2] = {{0.2f, -0.9f}, {-0.2f, -0.1f}, {0.15f, -0.05f}, {-0.25f, 0.9f}, {0.3f, 0.0f}, {-0.05f, -0.05f}};
            for (int k = 0; k + 1 < 5; ++k)
                c.Line(cx + pts[k][0] * r, cy + pts[k][1] * r, cx + pts[k + 1][0] * r, cy + pts[k + 1][1] * r,
                       std::max(1.5f, r * 0.14f), colour);
            break;
        }
        case Note:
            c.Glow(cx, cy, r, {colour.r, colour.g, colour.b, 90});
            c.Ellipse(cx - r * 0.25f, cy + r * 0.45f, r * 0.28f, r * 0.2f, {40, 30, 60, 255});
            c.Line(cx, cy + r * 0.45f, cx, cy - r * 0.6f, std::max(1.5f, r * 0.1f), {40, 30, 60, 255});
            c.Line(cx, cy - r * 0.6f, cx + r * 0.4f, cy - r * 0.35f, std::max(1.5f, r * 0.1f), {40, 30, 60, 255});
            break;
        case Leaf:
            for (int k = 0; k < 7; ++k) {
                const float u = (k - 3) / 3.0f;
                c.Ellipse(cx + u * r * 0.55f, cy - u * r * 0.35f, r * 0.35f * (1.0f - std::fabs(u) * 0.6f), r * 0.28f, colour);
            }
            break;
        case Beam:
            c.Glow(cx, cy, r, {colour.r, colour.g, colour.b, 120});
            c.Ellipse(cx, cy, rx, std::max(1.5f, ry * 0.22f), colour);
            c.Ellipse(cx, cy, rx * 0.9f, std::max(1.0f, ry * 0.1f), core);
            break;
        case Ring:
            c.Glow(cx, cy, r, {colour.r, colour.g, colour.b, 60});
            for (int a = 0; a < 72; ++a) {
                const float ang = a * 3.14159f / 36.0f;
                c.Ellipse(cx + std::cos(ang) * r * 0.8f, cy + std::sin(ang) * r * 0.8f, std::max(1.0f, r * 0.09f),
                          std::max(1.0f, r * 0.09f), colour);
            }
            break;
        default:
            c.Glow(cx, cy, r, {colour.r, colour.g, colour.b, 200});
            c.Ellipse(cx, cy, r * 0.45f, r * 0.45f, core);
            break;
        }
    }
    return c;
}
