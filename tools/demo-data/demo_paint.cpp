/*
 * Paints the demo pictures pixel by pixel into RGBA canvases: labelled cells, menu pieces and
 * effect animations. The Canvas shapes end in one of two writes, Put, which replaces a pixel, or
 * Blend, which lays colour over what is there; both drop pixels outside the canvas. EffectSheet
 * picks a look and a colour from a file name and hands them to LookSheet, which has PaintEffect
 * draw the cells through Polygon, Arc and the Canvas shapes. Labeller owns a font and writes words
 * onto cells already painted. Varied details come from DemoHash of loop counters and frame
 * numbers, so no random state is kept between calls.
 */
#include "demo_paint.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <cstring>
#include <stdexcept>

#include "platform/text.h"

// Replaces all four channels, alpha too, so a translucent colour does not mix with what lies
// below. Callers lean on the bounds check and draw past the edges freely.
void Canvas::Put(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    // Rows follow each other without padding, four bytes a pixel: in a canvas 10 wide, (3, 2)
    // starts at byte (2 * 10 + 3) * 4 = 92. The size_t cast keeps the product out of int.
    uint8_t* p = &px[(size_t(y) * width + x) * 4];
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

// Source-over blending on straight (not premultiplied) alpha. `cover` is the share of the pixel
// the shape fills and scales the colour's own alpha; values above 1 count as 1.
void Canvas::Blend(int x, int y, Rgba c, float cover) {
    if (x < 0 || y < 0 || x >= width || y >= height || cover <= 0.0f) return;
    uint8_t* p = &px[(size_t(y) * width + x) * 4];
    const float sa = c.a / 255.0f * std::min(cover, 1.0f), da = p[3] / 255.0f;
    // White at cover 0.5 over opaque black gives sa 0.5, da 1 and oa 1, so each channel becomes
    // 128. Over a fully transparent pixel oa is 0.5 and the colour stays pure white at half alpha.
    const float oa = sa + da * (1.0f - sa);
    // Both alphas are zero here, and mix would divide by it.
    if (oa <= 0.0f) return;
    // Dividing by oa takes the alpha back out of the weighted sum, because the canvas stores
    // straight colour.
    const auto mix = [&](uint8_t s, uint8_t d) { return uint8_t(std::lround((s * sa + d * da * (1.0f - sa)) / oa)); };
    p[0] = mix(c.r, p[0]), p[1] = mix(c.g, p[1]), p[2] = mix(c.b, p[2]);
    p[3] = uint8_t(std::lround(oa * 255.0f));
}

// Replaces pixels through Put, so a transparent colour erases. A width or height of zero or less
// paints nothing.
void Canvas::Fill(int x0, int y0, int w, int h, Rgba c) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) Put(x, y, c);
}

// Measures how far each pixel centre lies from the middle in units of the radii (1 is the rim) and
// turns that into a soft edge. The one-pixel margin of the loops leaves room for the rim's partly
// covered pixels.
void Canvas::Ellipse(float cx, float cy, float rx, float ry, Rgba c) {
    // The radii are divisors below.
    if (rx <= 0 || ry <= 0) return;
    for (int y = int(cy - ry - 1); y <= int(cy + ry + 1); ++y)
        for (int x = int(cx - rx - 1); x <= int(cx + rx + 1); ++x) {
            const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            const float d = std::sqrt(dx * dx + dy * dy);
            // With both radii 10, d = 0.95 gives 0.5 pixels inside and full cover, d = 1 gives
            // half cover and d = 1.05 none. For unequal radii the smaller one sets the scale, so
            // the ramp is wider along the long axis.
            const float edge = (1.0f - d) * std::min(rx, ry);  // pixels inside the rim
            Blend(x, y, c, std::clamp(edge + 0.5f, 0.0f, 1.0f));
        }
}

// A filled box with rounded corners and an outline drawn inward, so the panel never grows past w x
// h. Pixels cut off at the corners keep what the canvas held.
void Canvas::Panel(int x0, int y0, int w, int h, Rgba fill, Rgba edge, int border) {
    // The quarter limits keep the corners from meeting in small boxes: a 12 x 40 panel gets radius
    // 3, and one narrower or lower than 4 pixels gets square corners.
    const int r = std::min({4, w / 4, h / 4});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rounded corners: leave what lies outside the corner circles.
            const int cx = x < r ? r - x : x >= w - r ? x - (w - r - 1) : 0;
            // cx and cy are the distances into a corner, 0 away from it. With w = 40 and r = 4, x
            // = 0 gives 4, x = 3 gives 1, x = 36 gives 1 and x = 39 gives 4, so both sides match.
            const int cy = y < r ? r - y : y >= h - r ? y - (h - r - 1) : 0;
            // With cx or cy at 0 the sum can't exceed r * r, so pixels are cut in the corners and
            // nowhere along the straight sides.
            if (cx * cx + cy * cy > r * r) continue;
            // The second half carries the outline round the corners: with r = 4 and border 2, a
            // corner pixel at (2, 2) has 8 > 4 and is rim, while (1, 1) has 2 and is fill.
            const bool rim = x < border || y < border || x >= w - border || y >= h - border ||
                             (cx * cx + cy * cy > (r - border) * (r - border) && cx > 0 && cy > 0);
            Put(x0 + x, y0 + y, rim ? edge : fill);
        }
}

// Fills whatever the predicate accepts on the canvas and outlines it inward. The predicate is also
// asked about points up to `border` pixels beyond the canvas, so it must cope with negative and
// too large coordinates.
void Canvas::Shape(const std::function<bool(int, int)>& inside, Rgba fill, Rgba edge, int border) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!inside(x, y)) continue;
            bool rim = false;
            // Looks for the outside along the four axes, not the diagonals, so a pixel that meets
            // the outside at a corner alone stays fill. The loop ends at the first hit, as the
            // predicate may be costly.
            for (int d = 1; d <= border && !rim; ++d)
                rim = !inside(x - d, y) || !inside(x + d, y) || !inside(x, y - d) || !inside(x, y + d);
            Put(x, y, rim ? edge : fill);
        }
}

// Draws the outline inside the box and leaves the middle untouched. When a side is no longer than
// twice the border, the whole box is painted.
void Canvas::Frame(int x0, int y0, int w, int h, Rgba edge, int border) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < border || y < border || x >= w - border || y >= h - border) Put(x0 + x, y0 + y, edge);
}

// Stamps discs of diameter w along the way, two per pixel of length. The stamps go through Put, so
// overlapping ones don't build up a translucent colour, but the line replaces what it crosses
// instead of tinting it, and its edge is hard.
void Canvas::Line(float x0, float y0, float x1, float y1, float w, Rgba c) {
    const float len = std::hypot(x1 - x0, y1 - y0);
    // At least one step, so a line of no length still leaves a dot and t is never divided by zero.
    // A length of 10 makes 20 steps and 21 stamps.
    const int steps = std::max(1, int(len * 2));
    for (int i = 0; i <= steps; ++i) {
        const float t = float(i) / steps;
        const float x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
        for (int yy = int(y - w); yy <= int(y + w); ++yy)
            for (int xx = int(x - w); xx <= int(x + w); ++xx) {
                const float d = std::hypot(xx + 0.5f - x, yy + 0.5f - y);
                // w is the full width, so the disc's radius is half of it; the loops above scan a
                // wider square than they need.
                if (d <= w / 2) Put(xx, yy, c);
            }
    }
}

// A soft round light that fades with the square of the distance left to the rim: full at the
// middle, a quarter at half the radius, nothing at the radius. It blends, so glows laid over each
// other grow stronger.
void Canvas::Glow(float cx, float cy, float radius, Rgba c) {
    for (int y = int(cy - radius); y <= int(cy + radius); ++y)
        for (int x = int(cx - radius); x <= int(cx + radius); ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
            if (d < 1.0f) Blend(x, y, c, (1.0f - d) * (1.0f - d));
        }
}

// Copies pixels with their alpha and without blending, so transparent parts of `other` also
// replace what was here. What falls outside this canvas is dropped.
void Canvas::Paste(const Canvas& other, int x0, int y0) {
    for (int y = 0; y < other.height; ++y)
        for (int x = 0; x < other.width; ++x) {
            const uint8_t* p = &other.px[(size_t(y) * other.width + x) * 4];
            Put(x0 + x, y0 + y, {p[0], p[1], p[2], p[3]});
        }
}

// Scrambles the bits by shifts and multiplications that wrap round at 32 bits. Equal input gives
// equal output, so pictures come out the same each time; 0 stays 0.
uint32_t DemoHash(uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352d;
    v ^= v >> 15;
    v *= 0x846ca68b;
    return v ^ (v >> 16);
}

// Makes a font of its own for this size, spacing, edge and thickness. An edge of 0 chooses the
// plain antialiased type and passes -1 for the edge size.
Labeller::Labeller(int size, int spacing, int edge, int thickness)
    : size_(size), spacing_(spacing), edge_(edge), thickness_(thickness) {
    font_ = CreateFontToHandle("MS Gothic", size, thickness, edge ? kFontTypeAntialiasedEdge : kFontTypeAntialiased, -1,
                               edge ? edge : -1, 0);
    // Throws rather than leaving a Labeller without a font, so the other methods can count on a
    // usable handle. The destructor does not run after this, and there is no handle to free.
    if (font_ < 0) throw std::runtime_error("no font for the demo pictures' labels (install fonts-ipafont-gothic)");
    SetFontSpacing(spacing, font_);
}

// Gives the font back, which matters because InBox and MenuPicture make short-lived Labellers
// while they search for a size.
Labeller::~Labeller() { DeleteFontToHandle(font_); }

// Hands on the bare pointer of the pixel buffer, so width and height must describe the buffer as
// it really is.
void Labeller::At(std::vector<uint8_t>& px, int width, int height, int x, int y, const char* text, uint32_t colour,
                  uint32_t edgeColour) const {
    DrawTextToPixels(px.data(), width, height, x, y, text, colour, font_, edgeColour);
}

// x is the middle of the text, not its left end. The halving is in whole pixels, so a text of odd
// width sits half a pixel off the exact middle.
void Labeller::Centred(std::vector<uint8_t>& px, int width, int height, int x, int y, const char* text,
                       uint32_t colour, uint32_t edgeColour) const {
    At(px, width, height, x - Width(text) / 2, y, text, colour, edgeColour);
}

// Centres the text in the box both ways and shrinks the font until it fits the width. The height
// is not checked, so callers choose a starting size that suits the box.
void Labeller::InBox(Canvas& c, int x, int y, int w, int h, const char* text, uint32_t colour,
                     uint32_t edgeColour) const {
    // One pixel clear at each side, so a cell's edge never cuts a letter.
    for (int size = size_; Width(text) > w - 2 && size > 6;) {
        // Each try needs a new font, one size down, with the same spacing, edge and thickness.
        // From size 16, a text that first fits at 13 makes fonts of 15, 14 and 13.
        const Labeller smaller(--size, spacing_, edge_, thickness_);
        // The inner call goes no deeper: its text fits, or its size is 6, and either ends its loop
        // before the first turn. At size 6 the text is drawn even when it is too wide.
        if (smaller.Width(text) <= w - 2 || size == 6) return smaller.InBox(c, x, y, w, h, text, colour, edgeColour);
    }
    Centred(c, x + w / 2, y + (h - Size()) / 2, text, colour, edgeColour);
}

// Asks the font itself, so the vertical centring in InBox goes by the size the font reports and
// not by the one requested.
int Labeller::Size() const {
    FontInfo info{};
    GetFontInfo(font_, &info);
    return info.size;
}

// The length handed over counts bytes, not characters.
int Labeller::Width(const char* text) const { return GetTextWidth(text, int(std::strlen(text)), font_); }

// Paints a grid of panels, filled row by row from the left, and writes label i into cell i. Cells
// without a label, or with an empty one, stay plain panels; labels beyond the last cell are
// ignored.
Canvas LabelledCells(int cellW, int cellH, int cols, int rows, const std::vector<std::string>& labels, int fontSize,
                     Rgba fill, Rgba edge, uint32_t ink) {
    Canvas c(cellW * cols, cellH * rows);
    // The font is never taller than the cell less a pixel above and below; InBox may shrink it
    // further for a long label.
    const Labeller label(std::min(fontSize, cellH - 2));
    for (int i = 0; i < cols * rows; ++i) {
        // Cell 7 of a grid with 3 columns lies in column 1, row 2.
        const int x = (i % cols) * cellW, y = (i / cols) * cellH;
        c.Panel(x, y, cellW, cellH, fill, edge, cellH >= 24 ? 2 : 1);
        if (size_t(i) < labels.size() && !labels[size_t(i)].empty())
            label.InBox(c, x, y, cellW, cellH, labels[size_t(i)].c_str(), ink);
    }
    return c;
}

Canvas LevelFiftySign(int width, int height) {
    Canvas c(width, height);
    c.Panel(0, 0, width, height, {45, 55, 105, 255}, {20, 25, 60, 255}, 1);
    // The height limits the font here, and InBox then limits it by the width, so small signs stay
    // legible for as long as size 6 allows.
    Labeller(std::min(12, height - 4)).InBox(c, 0, 0, width, height, "Lv.50", 0xffffff);
    return c;
}

// Writes the fixed headings of a skill's details in two columns, at x = 6 and x = 112, each on the
// row that `rows` gives for its figure. The figures themselves are not drawn here.
void SkillInfoHeadings(Canvas& c, const SkillInfoRows& rows) {
    const Labeller heading(11);
    // The headings sit a little lower than the figures' tops: the figures'
    // font is larger.
    const auto left = [&](int y, const char* text) { heading.At(c, 6, y + 3, text, kCaptionInk); };
    const auto right = [&](int y, const char* text) { heading.At(c, 112, y + 3, text, kCaptionInk); };
    left(rows.type, "Type");
    left(rows.category, "Category");
    left(rows.sp, "SP");
    right(rows.power, "Power");
    right(rows.accuracy, "Accuracy");
    // Priority stands on the SP row, in the right column, so it has no row of its own.
    right(rows.sp, "Priority");
    right(rows.skillClass, "Class");
    // A line one pixel high, five pixels above the description, with a margin of 6 on both sides:
    // hence the width less 12.
    c.Fill(6, rows.description - 5, c.width - 12, 1, kRowRule);
}

namespace {

// Finds `part` anywhere in the name whatever the name's case. `part` itself is not lowered, so it
// must be given in lower case.
bool NameHas(const std::string& file, const char* part) {
    std::string lower;
    // Without the cast, a byte above 127 could reach tolower as a negative number, for which its
    // behaviour is undefined.
    for (char ch : file) lower += char(std::tolower(static_cast<unsigned char>(ch)));
    return lower.find(part) != std::string::npos;
}

}  // namespace

// Chooses how the cells look from words in the file name, paints them, and then writes the labels
// over them. A name without any of the words gets plain panels.
Canvas MenuPicture(const std::string& file, int cellW, int cellH, int cols, int rows,
                   const std::vector<std::string>& labels) {
    Canvas c(cellW * cols, cellH * rows);
    // A cursor word wins over the other two, so a name with both "back" and "cursor" is drawn as a
    // frame. The order of the branches below puts "back" before "bar".
    const bool cursor = NameHas(file, "csr") || NameHas(file, "cursor");
    const bool back = NameHas(file, "back") && !cursor;
    const bool bar = NameHas(file, "bar") && !cursor;
    const Rgba gold{255, 200, 40, 255};
    for (int i = 0; i < cols * rows; ++i) {
        const int x = (i % cols) * cellW, y = (i / cols) * cellH;
        if (cursor) {
            // The frame's thickness follows the smaller side, between 1 and 3 pixels: a 12 x 30
            // cell gets 2. The inside is left alone, so that what lies under a cursor can show.
            c.Frame(x, y, cellW, cellH, gold, std::max(1, std::min({3, cellW / 6, cellH / 6})));
        } else if (back) {
            for (int yy = 0; yy < cellH; ++yy) {
                // Runs from 0 on the top row to 1 on the bottom one; the max keeps a cell one
                // pixel high from dividing by zero.
                const float t = float(yy) / std::max(1, cellH - 1);
                // Fades from (200, 215, 235) at the top to (140, 165, 205) at the bottom.
                c.Fill(x, y + yy, cellW, 1, {uint8_t(200 - 60 * t), uint8_t(215 - 50 * t), uint8_t(235 - 30 * t), 255});
            }
        } else if (bar) {
            // Health bars by their letter: green, yellow, red, blue; others cyan.
            Rgba colour{80, 200, 230, 255};
            // The letter must follow "bar" directly, and the first match wins.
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
        // Six pixels less than the cell's height, held between 8 and 16: a cell 20 high gets 14,
        // one 40 high gets 16.
        const int size = std::max(8, std::min(16, cellH - 6));
        const Labeller label(size);
        // A word keeps a pixel clear of a plain cell's outline at each side.
        const int outline = cellW >= 24 && cellH >= 24 ? 2 : 1;
        // A cell 80 wide and at least 24 high has an outline of 2, so 80 - 2 * 3 = 74 pixels are
        // left for the word.
        const int room = cellW - 2 * (outline + 1);
        for (int i = 0; i < cols * rows && size_t(i) < labels.size(); ++i) {
            const char* text = labels[size_t(i)].c_str();
            const int x = (i % cols) * cellW, y = (i / cols) * cellH;
            if (!*text) continue;
            // room is narrower than the width InBox itself accepts, so InBox keeps the size chosen
            // here.
            if (label.Width(text) <= room) {
                label.InBox(c, x, y, cellW, cellH, text, kInk);
                continue;
            }
            // Words too long for the cell are written smaller and closer,
            // down to what stays readable.
            for (int smaller = size; smaller >= 6; --smaller) {
                // The first try keeps the full size and just sets the letters a pixel closer;
                // later ones also shrink. The closer spacing is why this search is done here and
                // not left to InBox.
                const Labeller narrow(smaller, -1);
                // Size 6 is the last resort and is drawn whether it fits or not, so a label that
                // isn't empty always gets written.
                if (narrow.Width(text) <= room || smaller == 6) {
                    narrow.InBox(c, x, y, cellW, cellH, text, kInk);
                    break;
                }
            }
        }
    }
    return c;
}

// Makes an animation sheet for a file whose name hints at its look. Names without a known word get
// an orb, in a colour drawn from the name and `salt`, so different salts can set similar files
// apart.
Canvas EffectSheet(const std::string& file, int cellW, int cellH, int cols, int rows, uint32_t salt) {
    const auto any = [&](std::initializer_list<const char*> parts) {
        for (const char* p : parts)
            if (NameHas(file, p)) return true;
        return false;
    };
    const uint32_t h = DemoHash(uint32_t(std::hash<std::string>()(file)) + salt);
    EffectLook look = EffectLook::Orb;
    // Each channel lies between 120 and 255, so the colour stays bright. With h = 1000 the
    // channels are 120 + 48, 120 + 3 and 120 + 0.
    Rgba colour{uint8_t(120 + h % 136), uint8_t(120 + (h >> 8) % 136), uint8_t(120 + (h >> 16) % 136), 255};
    // The tests run in order and the first match wins: a name with both "fire" and "ring" becomes
    // a flame. The parts match inside longer words too. Branches that set no colour keep the one
    // from the hash.
    if (any({"fire", "flame", "honoo", "burn", "orange"})) look = EffectLook::Flame, colour = {255, 130, 30, 255};
    else if (any({"water", "mizu", "drop", "ripple", "rain", "bubble"}))
        look = NameHas(file, "rain") ? EffectLook::Rain : EffectLook::Drop, colour = {80, 160, 255, 255};
    else if (any({"thunder", "bolt", "kaminari", "spark", "elec"})) look = EffectLook::Bolt, colour = {255, 240, 80, 255};
    else if (any({"note", "oto", "sound"})) look = EffectLook::Note;
    else if (any({"leaf", "shizen", "grass", "petal", "cherry"})) {
        // "leaf" and "petal" share a branch but not a look: cherry and petal names turn pink, the
        // rest stay green leaves.
        const bool pink = NameHas(file, "cherry") || NameHas(file, "petal");
        look = pink ? EffectLook::Petal : EffectLook::Leaf;
        colour = pink ? Rgba{255, 170, 200, 255} : Rgba{90, 200, 80, 255};
    } else if (any({"beam", "ray", "laser", "line"})) look = EffectLook::Beam;
    else if (any({"ring", "wave", "barrier"})) look = EffectLook::Ring;
    // The whole grid is used, and the cells are the frames of one animation in a single colour,
    // not one colour per cell.
    return LookSheet(look, colour, cellW, cellH, cols, rows, cols * rows, false);
}

namespace {
constexpr float kPi = 3.14159265f;
}  // namespace

// Fills an outline with smooth edges by testing 16 points in each pixel. The outline closes
// itself, and its points may run either way round. Where it crosses itself the even-odd rule
// applies, so doubly enclosed parts stay empty.
void Polygon(Canvas& c, const std::vector<Pt>& pts, Rgba colour) {
    if (pts.size() < 3) return;
    float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    // The box round the points limits the scan, which is costly: each pixel is tested 16 times
    // against each side.
    for (const Pt& p : pts) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    // Counts the sides that a ray to the right of the point crosses; an odd count means inside. A
    // side counts when its ends lie on different sides of y, which also leaves out level sides,
    // whose height would be a zero divisor.
    const auto inside = [&](float x, float y) {
        bool in = false;
        // j trails one behind i and starts at the last point, which gives the side that closes the
        // outline.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
            if ((pts[i].y > y) != (pts[j].y > y) &&
                x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                in = !in;
        return in;
    };
    for (int y = int(std::floor(y0)); y <= int(std::ceil(y1)); ++y)
        for (int x = int(std::floor(x0)); x <= int(std::ceil(x1)); ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4);
            // 8 of 16 hits give a cover of 0.5.
            if (hits) c.Blend(x, y, colour, hits / 16.0f);
        }
}

// Draws a ring, or a part of it from angle a0 to a1. The y axis points down, so angles grow
// clockwise from the right: -pi to 0 is the upper half.
void Arc(Canvas& c, float cx, float cy, float r, float thick, Rgba colour, float a0, float a1) {
    for (int y = int(cy - r - thick); y <= int(cy + r + thick); ++y)
        for (int x = int(cx - r - thick); x <= int(cx + r + thick); ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            // The band lies half inside and half outside the radius r, with a ramp one pixel wide.
            // With r = 20 and thick = 4, a distance of 20 is fully covered, 22 half, and 23 not at
            // all.
            const float cover = std::clamp(thick / 2 - std::fabs(std::hypot(dx, dy) - r) + 0.5f, 0.0f, 1.0f);
            if (cover <= 0) continue;
            float a = std::atan2(dy, dx);
            // A span of a full turn or more needs no angle test. Otherwise the angle is raised by
            // whole turns until it reaches a0; it is never lowered, so a0 must not lie below -pi.
            if (a1 - a0 < 2 * kPi) {
                while (a < a0) a += 2 * kPi;
                // With a0 = 1.6 and a1 = 3.1, a pixel at -3.0 becomes 3.28 and is left out, while
                // one at 2.0 is painted.
                if (a > a1) continue;
            }
            c.Blend(x, y, colour, cover);
        }
}

namespace {

// Adds the same amount to the three colour channels and stops at 255, so strong channels saturate
// first and the colour drifts towards white. Alpha is kept.
Rgba Lighter(Rgba c, int by) {
    return {uint8_t(std::min(255, c.r + by)), uint8_t(std::min(255, c.g + by)), uint8_t(std::min(255, c.b + by)), c.a};
}
// f is a factor from 0 to 1; a larger one could push a channel past what a byte holds.
Rgba Darker(Rgba c, float f) { return {uint8_t(c.r * f), uint8_t(c.g * f), uint8_t(c.b * f), c.a}; }
// Replaces the alpha rather than scaling it, so the colour's earlier alpha is lost.
Rgba WithAlpha(Rgba c, int a) { return {c.r, c.g, c.b, uint8_t(std::clamp(a, 0, 255))}; }

// A star of `points` points about (cx, cy), turned by `turn`.
std::vector<Pt> StarPoints(float cx, float cy, float outer, float inner, int points, float turn) {
    std::vector<Pt> pts;
    for (int k = 0; k < points * 2; ++k) {
        // Even k lie on the outer radius and odd k on the inner one, and the first point is
        // straight up when `turn` is 0. Five points make ten corners, 36 degrees apart.
        const float a = turn - kPi / 2 + k * kPi / points, r = k % 2 ? inner : outer;
        pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    return pts;
}

// A drop shape: round at the bottom, its tip `tipX` off the middle at the top.
std::vector<Pt> TearPoints(float cx, float top, float bottom, float halfWidth, float tipX) {
    std::vector<Pt> pts;
    const float h = (bottom - top) / 2, mid = top + h;
    // Goes once round from the tip (k = 0, at `top`) by way of the bottom (k = 24). The sin(a / 2)
    // power pinches the sides near the tip, so the widest part stays under three quarters of
    // halfWidth. a / 2 stays below pi, which keeps the base of the power from going negative.
    for (int k = 0; k < 48; ++k) {
        const float a = k * 2 * kPi / 48;
        // It falls to 0 at the bottom, so `tipX` bends the upper part while the base stays in
        // place.
        const float lean = (1 + std::cos(a)) / 2;  // 1 at the tip
        pts.push_back({cx + halfWidth * std::sin(a) * std::pow(std::sin(a / 2), 1.3f) + tipX * lean, mid - h * std::cos(a)});
    }
    return pts;
}

// Points of an ellipse turned by `turn`.
std::vector<Pt> OvalPoints(float cx, float cy, float rx, float ry, float turn, int n = 32) {
    std::vector<Pt> pts;
    for (int k = 0; k < n; ++k) {
        // The point is set on the upright ellipse first and turned below; the other order would
        // turn the axes with it and lose the slant.
        const float a = k * 2 * kPi / n, x = std::cos(a) * rx, y = std::sin(a) * ry;
        pts.push_back({cx + x * std::cos(turn) - y * std::sin(turn), cy + x * std::sin(turn) + y * std::cos(turn)});
    }
    return pts;
}

// A repeatable fraction from 0 to 1, both ends included, from the low 16 bits of the hash. Callers
// mix the frame into the seed for details that should change from frame to frame and leave it out
// for those that should stay put.
float Unit(uint32_t seed) { return (DemoHash(seed) & 0xffff) / 65535.0f; }

}  // namespace

Rgba ElementColour(int cell) {
    static const Rgba kElements[15] = {
        {235, 235, 235, 255}, {255, 120, 30, 255},  {70, 150, 255, 255},  {80, 200, 70, 255},  {190, 140, 70, 255},
        {190, 200, 215, 255}, {140, 235, 190, 255}, {255, 230, 60, 255},  {255, 245, 170, 255}, {130, 70, 190, 255},
        {160, 120, 230, 255}, {190, 70, 200, 255},  {235, 85, 50, 255},   {255, 130, 200, 255}, {90, 220, 240, 255},
    };
    // The remainder of a negative number is negative in C++, so 15 is added and the remainder
    // taken again: -1 gives 14 and 15 gives 0. Any int is therefore a valid cell.
    return kElements[((cell % 15) + 15) % 15];
}

// Types 1 to 15 take cells 0 to 14 of the element colours, and three types have colours of their
// own. Other values wrap round: 18 becomes cell 17 and so the colour of cell 2.
Rgba TypeColour(int type) {
    if (type == 0) return {170, 170, 170, 255};
    if (type == 16) return {250, 170, 230, 255};  // Dream
    if (type == 17) return {110, 90, 130, 255};   // Warped
    return ElementColour(type - 1);
}

// Paints one frame of a look into the box at (x0, y0), back layers first. `t` (0 to 1) is how far
// the animation has run and drives size and fading; `frame` drives turning and flicker. The box is
// not a clip: parts may reach past it, and the canvas edge is what cuts them.
void PaintEffect(Canvas& c, EffectLook look, Rgba colour, float x0, float y0, float w, float h, float t, int frame) {
    const float cx = x0 + w / 2, cy = y0 + h / 2;
    // Swells and shrinks over the run: about 0.84 at t = 0, 1 near t = 0.41 and 0.7 at t = 1.
    const float grow = 0.7f + 0.3f * std::sin(kPi * (0.15f + 0.85f * t));
    // r fits a circle into the shorter side, while rx and ry stretch with the box; all three keep
    // a pixel clear at the edge.
    const float r = (std::min(w, h) / 2 - 1) * grow, rx = (w / 2 - 1) * grow, ry = (h / 2 - 1) * grow;
    const float spin = frame * 0.45f;
    const Rgba core = Lighter(colour, 90), white{255, 255, 255, 255};
    const float thin = std::max(1.0f, r * 0.08f);
    switch (look) {
    case EffectLook::Orb:
        c.Glow(cx, cy, r, WithAlpha(colour, 230));
        c.Ellipse(cx, cy, r * 0.5f, r * 0.5f, core);
        c.Ellipse(cx - r * 0.18f, cy - r * 0.2f, r * 0.16f, r * 0.12f, WithAlpha(white, 200));
        break;
    case EffectLook::Star:
        c.Glow(cx, cy, r, WithAlpha(colour, 110));
        Polygon(c, StarPoints(cx, cy, r * 0.95f, r * 0.42f, 5, spin * 0.3f), colour);
        Polygon(c, StarPoints(cx, cy, r * 0.5f, r * 0.22f, 5, spin * 0.3f), core);
        break;
    case EffectLook::Sparkle:
        c.Glow(cx, cy, r * 0.8f, WithAlpha(colour, 150));
        Polygon(c, StarPoints(cx, cy, r * 0.98f, r * 0.14f, 4, spin * 0.2f), colour);
        // The small star is turned by 45 degrees, so its points fall between the arms of the large
        // one.
        Polygon(c, StarPoints(cx, cy, r * 0.5f, r * 0.1f, 4, kPi / 4 + spin * 0.2f), core);
        c.Ellipse(cx, cy, r * 0.12f, r * 0.12f, white);
        break;
    case EffectLook::Flame: {
        // Moves the tip sideways from frame to frame. The inner tongues take a smaller share of
        // it, so they bend less than the outer one.
        const float sway = std::sin(frame * 1.7f) * w * 0.08f;
        const float top = y0 + h * (0.12f + 0.1f * (1 - grow)), bottom = y0 + h * 0.94f;
        c.Glow(cx, y0 + h * 0.7f, std::min(w, h) * 0.45f, {255, 80, 20, 150});
        Polygon(c, TearPoints(cx, top, bottom, w * 0.42f, sway), {230, 60, 20, 230});
        Polygon(c, TearPoints(cx, top + h * 0.18f, bottom - h * 0.03f, w * 0.3f, sway * 0.8f), {255, 150, 30, 240});
        Polygon(c, TearPoints(cx, top + h * 0.38f, bottom - h * 0.07f, w * 0.17f, sway * 0.5f), {255, 240, 150, 255});
        // The tongues have fixed colours, so the caller's colour shows just here, when it has more
        // blue than red. The ordinary orange of EffectSheet leaves the flame as it is.
        if (colour.b > colour.r)  // a cold or strange fire: tinted
            Polygon(c, TearPoints(cx, top, bottom, w * 0.42f, sway), WithAlpha(colour, 120));
        break;
    }
    case EffectLook::Comet: {
        const float head = std::min(w, h) * 0.4f;
        Polygon(c, TearPoints(cx, y0 + 1, y0 + h - 1, head * 0.9f, 0), WithAlpha(colour, 90));
        // Glows trail down from the head, each smaller than the one before; the last has 0.4 of
        // its radius.
        for (int k = 0; k < 6; ++k) c.Glow(cx, y0 + head + k * (h - 2 * head) / 6, head * (1 - k * 0.12f), WithAlpha(colour, 80));
        c.Glow(cx, y0 + head, head, WithAlpha(colour, 240));
        c.Ellipse(cx, y0 + head, head * 0.5f, head * 0.5f, core);
        break;
    }
    case EffectLook::Drop:
        Polygon(c, TearPoints(cx, cy - ry * 0.95f, cy + ry * 0.95f, rx * 0.8f, 0), WithAlpha(colour, 220));
        c.Ellipse(cx, cy + ry * 0.3f, rx * 0.35f, ry * 0.35f, WithAlpha(core, 160));
        c.Ellipse(cx - rx * 0.25f, cy + ry * 0.15f, rx * 0.1f, ry * 0.16f, WithAlpha(white, 220));
        break;
    case EffectLook::Bubble:
        c.Ellipse(cx, cy, r * 0.95f, r * 0.95f, WithAlpha(colour, 50));
        Arc(c, cx, cy, r * 0.9f, std::max(1.2f, r * 0.12f), WithAlpha(Lighter(colour, 40), 220));
        c.Ellipse(cx - r * 0.35f, cy - r * 0.4f, r * 0.2f, r * 0.13f, WithAlpha(white, 230));
        break;
    case EffectLook::Rain:
        // The number of streaks grows with the area: a 128 x 128 box gets 54 + 6 = 60.
        for (int k = 0; k < int(w * h / 300) + 6; ++k) {
            // The frame is in the seed for x but not for y, so a streak jumps sideways between
            // frames and keeps its height.
            const float px = x0 + Unit(k * 7 + frame * 131) * w, py = y0 + Unit(k * 13 + 5) * h;
            const float len = std::min(h * 0.12f, 14.0f);
            c.Line(px, py, px - len * 0.3f, py + len, 1.2f, WithAlpha(colour, 170));
        }
        break;
    case EffectLook::Bolt: {
        c.Glow(cx, cy, r, WithAlpha(colour, 90));
        std::vector<Pt> zig;
        const int n = 6;
        for (int k = 0; k <= n; ++k) {
            // The first and last points stay on the middle line; those between swing to alternate
            // sides by 0.2 to 0.45 of half the width. The frame in the seed makes the bolt
            // flicker.
            const float side = k == 0 || k == n ? 0 : (k % 2 ? 1 : -1) * (0.2f + 0.25f * Unit(frame * 17 + k));
            zig.push_back({cx + side * w * 0.5f, y0 + 2 + (h - 4) * k / n});
        }
        for (int k = 0; k < n; ++k) {
            c.Line(zig[k].x, zig[k].y, zig[k + 1].x, zig[k + 1].y, std::max(2.0f, w * 0.12f), WithAlpha(colour, 230));
            c.Line(zig[k].x, zig[k].y, zig[k + 1].x, zig[k + 1].y, std::max(1.0f, w * 0.04f), white);
        }
        break;
    }
    case EffectLook::Note: {
        // Bright all through, so that it shows when added to the picture below.
        const Rgba ink = WithAlpha(colour, 255);
        c.Glow(cx, cy, r, WithAlpha(colour, 90));
        c.Ellipse(cx - r * 0.22f, cy + r * 0.45f, r * 0.3f, r * 0.22f, ink);
        c.Line(cx + r * 0.05f, cy + r * 0.45f, cx + r * 0.05f, cy - r * 0.65f, std::max(1.5f, r * 0.12f), ink);
        c.Line(cx + r * 0.05f, cy - r * 0.65f, cx + r * 0.5f, cy - r * 0.3f, std::max(1.5f, r * 0.12f), ink);
        c.Ellipse(cx - r * 0.3f, cy + r * 0.4f, r * 0.08f, r * 0.06f, white);
        break;
    }
    case EffectLook::Leaf: {
        const float turn = spin * 0.5f;
        Polygon(c, OvalPoints(cx, cy, r * 0.9f, r * 0.42f, turn), colour);
        // The vein runs along the same angle as the oval, so the two turn together.
        c.Line(cx - std::cos(turn) * r * 0.8f, cy - std::sin(turn) * r * 0.8f, cx + std::cos(turn) * r * 0.8f,
               cy + std::sin(turn) * r * 0.8f, thin, Darker(colour, 0.6f));
        break;
    }
    case EffectLook::Petal:
        Polygon(c, OvalPoints(cx, cy, rx * 0.85f, ry * 0.5f, spin * 0.6f), colour);
        c.Ellipse(cx, cy, r * 0.25f, r * 0.2f, WithAlpha(white, 140));
        break;
    case EffectLook::Flower:
        for (int k = 0; k < 5; ++k) {
            const float a = spin * 0.2f + k * 2 * kPi / 5;
            // Each petal sits half a radius out and is turned by its own angle, so that it points
            // away from the middle.
            Polygon(c, OvalPoints(cx + std::cos(a) * r * 0.5f, cy + std::sin(a) * r * 0.5f, r * 0.45f, r * 0.28f, a), colour);
        }
        c.Ellipse(cx, cy, r * 0.25f, r * 0.25f, {255, 220, 80, 255});
        break;
    case EffectLook::Beam:
        c.Glow(cx, cy, std::max(rx, ry), WithAlpha(colour, 60));
        c.Ellipse(cx, cy, rx, std::max(1.5f, ry * 0.5f), WithAlpha(colour, 220));
        c.Ellipse(cx, cy, rx * 0.92f, std::max(1.0f, ry * 0.22f), Lighter(colour, 140));
        break;
    case EffectLook::Pillar:
        for (int y = int(y0); y < int(y0 + h); ++y) {
            const float v = (y + 0.5f - y0) / h;
            // Fades the top and bottom sixths: v = 1/12 gives 0.5, and from 1/6 on it is 1.
            const float ends = std::min(1.0f, std::min(v, 1 - v) * 6);
            for (int x = int(x0); x < int(x0 + w); ++x) {
                const float u = std::fabs((x + 0.5f - cx) / (w / 2));
                if (u >= 1) continue;
                // Full on the middle line and zero at the sides, with a ripple that moves as the
                // frame changes.
                const float a = ends * (1 - u * u) * (0.75f + 0.25f * std::sin(v * 18 + frame));
                c.Blend(x, y, u < 0.3f ? core : colour, a * grow);
            }
        }
        break;
    case EffectLook::Ring:
        c.Glow(cx, cy, r, WithAlpha(colour, 50));
        Arc(c, cx, cy, r * 0.85f, std::max(1.5f, r * 0.14f), WithAlpha(colour, 230));
        Arc(c, cx, cy, r * 0.85f, std::max(1.0f, r * 0.05f), core);
        break;
    case EffectLook::MagicCircle: {
        const Rgba line = WithAlpha(colour, 230);
        c.Glow(cx, cy, r, WithAlpha(colour, 60));
        Arc(c, cx, cy, r * 0.92f, thin * 1.5f, line);
        Arc(c, cx, cy, r * 0.75f, thin, line);
        // Two triangles, the second turned by 60 degrees, form a six-pointed star whose corners
        // lie on the inner ring.
        for (int tri = 0; tri < 2; ++tri)
            for (int k = 0; k < 3; ++k) {
                const float a = spin * 0.3f + tri * kPi / 3 + k * 2 * kPi / 3, b = a + 2 * kPi / 3;
                c.Line(cx + std::cos(a) * r * 0.75f, cy + std::sin(a) * r * 0.75f, cx + std::cos(b) * r * 0.75f,
                       cy + std::sin(b) * r * 0.75f, thin, line);
            }
        for (int k = 0; k < 12; ++k) {
            // The minus sign turns the dots against the star. Their radius, 0.835, is midway
            // between the rings at 0.75 and 0.92.
            const float a = -spin * 0.2f + k * kPi / 6;
            c.Ellipse(cx + std::cos(a) * r * 0.835f, cy + std::sin(a) * r * 0.835f, thin, thin, core);
        }
        break;
    }
    case EffectLook::Crescent:
        for (int y = int(cy - r); y <= int(cy + r); ++y)
            for (int x = int(cx - r); x <= int(cx + r); ++x) {
                const float d1 = r * 0.95f - std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                // d1 is the depth inside the large circle and d2 the distance outside the circle
                // that bites into it, up and to the right. The smaller of the two decides, so a
                // pixel must satisfy both, and both edges come out soft.
                const float d2 = std::hypot(x + 0.5f - (cx + r * 0.4f), y + 0.5f - (cy - r * 0.25f)) - r * 0.8f;
                const float cover = std::clamp(std::min(d1, d2) + 0.5f, 0.0f, 1.0f);
                if (cover > 0) c.Blend(x, y, colour, cover);
            }
        c.Glow(cx - r * 0.3f, cy, r * 0.8f, WithAlpha(colour, 60));
        break;
    case EffectLook::Slash:
        for (int k = -1; k <= 1; ++k) {
            const float off = k * w * 0.22f;
            std::vector<Pt> pts;
            for (int s = 0; s <= 12; ++s) {
                const float u = s / 12.0f, bow = std::sin(u * kPi);
                // Runs from the upper right (0.85, 0.1) to the lower left (0.15, 0.9) of the box,
                // bowed most at half way.
                pts.push_back({x0 + w * (0.85f - 0.7f * u) + off + bow * w * 0.08f, y0 + h * (0.1f + 0.8f * u) - bow * h * 0.05f});
            }
            for (int s = 0; s < 12; ++s) {
                // Thickest in the middle and thin at both ends, but never below one pixel, so the
                // tips don't vanish.
                const float width = std::max(1.0f, std::sin((s + 0.5f) / 12 * kPi) * std::min(w, h) * 0.1f * grow);
                c.Line(pts[s].x, pts[s].y, pts[s + 1].x, pts[s + 1].y, width * 1.8f, WithAlpha(colour, 200));
                c.Line(pts[s].x, pts[s].y, pts[s + 1].x, pts[s + 1].y, width * 0.7f, white);
            }
        }
        break;
    case EffectLook::Blade: {
        const float hw = std::max(2.0f, w * 0.3f);
        c.Glow(cx, y0 + h * 0.4f, std::min(w, h) * 0.5f, WithAlpha(colour, 70));
        Polygon(c, {{cx, y0 + 1}, {cx + hw, y0 + h * 0.55f}, {cx, y0 + h * 0.72f}, {cx - hw, y0 + h * 0.55f}}, colour);
        Polygon(c, {{cx, y0 + 3}, {cx - hw * 0.6f, y0 + h * 0.52f}, {cx, y0 + h * 0.64f}}, Lighter(colour, 90));
        c.Line(cx, y0 + h * 0.72f, cx, y0 + h - 2, std::max(1.5f, w * 0.14f), Darker(colour, 0.55f));
        c.Line(cx - hw * 0.8f, y0 + h * 0.74f, cx + hw * 0.8f, y0 + h * 0.74f, std::max(1.0f, w * 0.08f), Darker(colour, 0.55f));
        break;
    }
    case EffectLook::Crystal: {
        const Rgba edge = WithAlpha(white, 220);
        for (int k = 0; k < 3; ++k) {
            // Three shards fan out from one foot, 0.55 radians apart, the middle one longest.
            const float a = -kPi / 2 + (k - 1) * 0.55f + std::sin(spin) * 0.05f, len = r * (k == 1 ? 0.95f : 0.7f);
            const float bx = cx, by = cy + r * 0.5f, side = r * 0.16f;
            const float tx = bx + std::cos(a) * len, ty = by + std::sin(a) * len * 1.4f;
            const float nx = -std::sin(a) * side, ny = std::cos(a) * side;
            std::vector<Pt> shard = {{bx + nx, by + ny}, {tx + nx, ty + ny}, {tx + std::cos(a) * side * 1.6f, ty + std::sin(a) * side * 1.6f},
                                     {tx - nx, ty - ny}, {bx - nx, by - ny}};
            Polygon(c, shard, WithAlpha(colour, 200));
            c.Line(bx, by, tx, ty, std::max(1.0f, side * 0.4f), edge);
        }
        c.Glow(cx, cy, r, WithAlpha(Lighter(colour, 60), 70));
        break;
    }
    case EffectLook::Rock: {
        std::vector<Pt> pts;
        for (int k = 0; k < 9; ++k) {
            // The radius of each corner varies from 0.72 to 0.98. The frame is in the seed, so the
            // outline changes from frame to frame.
            const float a = k * 2 * kPi / 9 + spin * 0.1f, rr = 0.72f + 0.26f * Unit(k * 31 + frame);
            pts.push_back({cx + std::cos(a) * rx * rr, cy + std::sin(a) * ry * rr});
        }
        Polygon(c, pts, colour);
        std::vector<Pt> lit;
        // Corners 4 to 8 are the left and upper ones. Pulled in to 0.8 and closed through the
        // middle, they make the lit face, inside the dark outline.
        for (int k = 4; k < 9; ++k) lit.push_back({cx + (pts[k].x - cx) * 0.8f, cy + (pts[k].y - cy) * 0.8f});
        lit.push_back({cx, cy});
        Polygon(c, lit, Lighter(colour, 45));
        for (size_t k = 0; k < pts.size(); ++k) {
            const Pt& a = pts[k];
            const Pt& b = pts[(k + 1) % pts.size()];
            c.Line(a.x, a.y, b.x, b.y, std::max(1.0f, r * 0.06f), Darker(colour, 0.55f));
        }
        break;
    }
    case EffectLook::Wall: {
        // Four rows at most, and fewer when they would be lower than 8 pixels: a height of 64
        // gives 4, one of 20 gives 2.
        const int rowsOf = std::max(1, int(h / std::max(8.0f, h / 4)));
        const float bh = (h - 2) / rowsOf;
        for (int row = 0; row < rowsOf; ++row) {
            // Odd rows start half a brick further left, so the joints don't line up.
            const float bw = std::max(10.0f, bh * 2), shift = row % 2 ? bw / 2 : 0;
            for (float bx = x0 + 1 - shift; bx < x0 + w - 1; bx += bw) {
                // Cuts the bricks at the ends of a row to the box. The pixel taken off the right
                // side is the joint to the next brick.
                const float l = std::max(bx, x0 + 1), rr = std::min(bx + bw - 1, x0 + w - 1);
                Polygon(c, {{l, y0 + 1 + row * bh}, {rr, y0 + 1 + row * bh}, {rr, y0 + row * bh + bh}, {l, y0 + row * bh + bh}},
                        Darker(colour, 0.8f + 0.2f * Unit(row * 7 + int(bx))));
                c.Line(l, y0 + 1.5f + row * bh, rr, y0 + 1.5f + row * bh, 1, Lighter(colour, 50));
            }
        }
        break;
    }
    case EffectLook::Spike:
        for (int k = 0; k < 3; ++k) {
            // The tips rise and sink with `grow` while the feet stay on the bottom edge; the
            // middle spike is the tallest.
            const float bx = x0 + w * (0.2f + 0.3f * k), tall = h * (k == 1 ? 0.95f : 0.65f) * grow;
            Polygon(c, {{bx - w * 0.16f, y0 + h - 1}, {bx, y0 + h - tall}, {bx + w * 0.16f, y0 + h - 1}}, colour);
            Polygon(c, {{bx - w * 0.06f, y0 + h - 1}, {bx, y0 + h - tall + 2}, {bx + w * 0.02f, y0 + h - 1}}, Lighter(colour, 70));
        }
        break;
    case EffectLook::Crack: {
        c.Ellipse(cx, cy, rx * 0.9f, ry * 0.7f, WithAlpha(Darker(colour, 0.5f), 120));
        for (int k = 0; k < 5; ++k) {
            float px = cx, py = cy;
            const float a = k * 2 * kPi / 5 + 0.3f;
            for (int s = 0; s < 4; ++s) {
                // Each piece starts where the last one ended and strays up to half a radian from
                // the crack's direction. The seeds leave out the frame, so the pattern stays the
                // same and just its length follows `grow`.
                const float nx = px + std::cos(a + (Unit(k * 9 + s) - 0.5f)) * rx * 0.24f * grow;
                const float ny = py + std::sin(a + (Unit(k * 5 + s) - 0.5f)) * ry * 0.24f * grow;
                c.Line(px, py, nx, ny, std::max(1.0f, 2.5f - s * 0.5f), {40, 25, 15, 255});
                px = nx, py = ny;
            }
        }
        break;
    }
    case EffectLook::Smoke: {
        // Puffs along the longer side, so that a wide band of fog fills its width.
        const bool wide = w > h * 1.5f, tall = h > w * 1.5f;
        // A box of 300 x 100 gets 3 * 3 + 4 = 13 puffs in a row; one that is nearly square gets 7
        // in a circle.
        const int puffs = wide ? int(w / h * 3) + 4 : tall ? int(h / w * 3) + 4 : 7;
        const float pr = std::min(w, h) / 2 - 1;
        for (int k = 0; k < puffs; ++k) {
            float px = cx, py = cy;
            if (wide) px = x0 + pr + (w - 2 * pr) * (k + 0.5f) / puffs, py = cy + (Unit(k * 7 + frame) - 0.5f) * pr * 0.4f;
            else if (tall) py = y0 + pr + (h - 2 * pr) * (k + 0.5f) / puffs, px = cx + (Unit(k * 7 + frame) - 0.5f) * pr * 0.4f;
            else {
                // The circle of puffs widens as t runs, from half its full distance to all of it,
                // while the alpha below falls from 210 to 105.
                const float a = k * 2 * kPi / puffs + spin * 0.2f, d = r * 0.45f * (0.5f + t * 0.5f);
                px = cx + std::cos(a) * d, py = cy + std::sin(a) * d;
            }
            c.Glow(px, py, pr * (0.55f + 0.25f * Unit(k + 3)) * grow, WithAlpha(colour, int(210 * (1 - t * 0.5f))));
        }
        if (!wide && !tall) c.Glow(cx, cy, r * 0.6f, WithAlpha(colour, int(220 * (1 - t * 0.5f))));
        break;
    }
    case EffectLook::Swirl:
        c.Glow(cx, cy, r * 0.6f, WithAlpha(colour, 80));
        for (int arm = 0; arm < 3; ++arm)
            for (int s = 0; s < 40; ++s) {
                // Three arms, a third of a turn apart, each winding one and a half turns outwards.
                // The dots grow and lose their brightness towards the outer end.
                const float u = s / 40.0f, a = spin + arm * 2 * kPi / 3 + u * 3 * kPi;
                c.Ellipse(cx + std::cos(a) * rx * u, cy + std::sin(a) * ry * u, std::max(0.8f, r * 0.09f * u),
                          std::max(0.8f, r * 0.09f * u), WithAlpha(Lighter(colour, int(60 * (1 - u))), 220));
            }
        break;
    case EffectLook::Wave:
        for (int x = int(x0 + 1); x < int(x0 + w - 1); ++x) {
            const float u = (x + 0.5f - x0) / w;
            const float ends = std::min(1.0f, std::min(u, 1 - u) * 8);
            // Two full waves fit the width, and `spin` moves them along from frame to frame.
            const float mid = cy + std::sin(u * 4 * kPi + spin) * h * 0.22f;
            const float half = std::max(1.2f, h * 0.16f) * ends;
            for (int y = int(mid - half - 1); y <= int(mid + half + 1); ++y) {
                const float d = std::fabs(y + 0.5f - mid);
                const float cover = std::clamp(half - d + 0.5f, 0.0f, 1.0f);
                c.Blend(x, y, d < half * 0.4f ? core : colour, cover * 0.9f);
            }
        }
        break;
    case EffectLook::Streaks:
        for (int k = 0; k < 9; ++k) {
            const float py = y0 + h * (0.1f + 0.8f * Unit(k * 3 + 1)), len = w * (0.25f + 0.3f * Unit(k * 5 + 2));
            // Only the start moves with the frame; a streak keeps its height and length. Scaling
            // by w - len keeps it inside the box.
            const float px = x0 + (w - len) * Unit(k * 11 + frame * 7);
            for (int s = 0; s < 10; ++s) {
                const float u0 = s / 10.0f, u1 = (s + 1) / 10.0f;
                c.Line(px + len * u0, py + std::sin(u0 * kPi) * h * 0.05f, px + len * u1, py + std::sin(u1 * kPi) * h * 0.05f,
                       std::max(1.0f, std::sin((s + 0.5f) / 10 * kPi) * h * 0.05f), WithAlpha(colour, 190));
            }
        }
        break;
    case EffectLook::Burst: {
        c.Glow(cx, cy, r, WithAlpha(colour, 170));
        // Comes to r * (0.7 + 0.3 * t), so the star grows from 0.7 of the radius to all of it
        // while its alpha falls from 240 to 144.
        const float outer = r * (0.5f + 0.5f * t + 0.2f * (1 - t)) * 1.0f;
        Polygon(c, StarPoints(cx, cy, std::min(r, outer), std::min(r, outer) * 0.55f, 10, frame * 0.4f), WithAlpha(colour, int(240 * (1 - t * 0.4f))));
        Polygon(c, StarPoints(cx, cy, std::min(r, outer) * 0.6f, std::min(r, outer) * 0.35f, 10, frame * 0.4f + 0.3f), core);
        break;
    }
    case EffectLook::Rays:
        for (int k = 0; k < 48; ++k) {
            // The frame changes both the angle and the point where a ray begins, which makes the
            // rays shimmer. The middle of the picture stays free of them.
            const float a = k * 2 * kPi / 48 + Unit(k + frame * 48) * 0.1f, inner = 0.55f + 0.25f * Unit(k * 3 + frame);
            const float ca = std::cos(a), sa = std::sin(a), wide = 0.018f;
            const float far = 0.72f;  // a corner of the picture
            Polygon(c, {{cx + ca * w * inner * 0.5f, cy + sa * h * inner * 0.5f},
                        {cx + std::cos(a - wide) * w * far, cy + std::sin(a - wide) * h * far},
                        {cx + std::cos(a + wide) * w * far, cy + std::sin(a + wide) * h * far}},
                    WithAlpha(colour, 200));
        }
        break;
    case EffectLook::Wash:
        for (int y = int(y0); y < int(y0 + h); ++y) {
            const float v = (y + 0.5f - y0) / h;
            for (int x = int(x0); x < int(x0 + w); ++x) {
                const float u = (x + 0.5f - x0) / w;
                const float swirl = 0.5f + 0.5f * std::sin(u * 9 + v * 5 + frame) * std::sin(v * 7 - u * 3);
                // Fades the outer tenth on all four sides; the strength inside varies between 0.35
                // and 0.65 with `swirl`.
                const float edge = std::min({u, 1 - u, v, 1 - v}) * 10;
                c.Blend(x, y, v < 0.5f ? Lighter(colour, int(60 * (0.5f - v))) : colour,
                        std::min(1.0f, edge) * (0.35f + 0.3f * swirl));
            }
        }
        // The specks are seeded without the frame, so they stand still while the wash moves behind
        // them.
        for (int k = 0; k < int(w * h / 900) + 3; ++k)
            c.Glow(x0 + Unit(k * 17) * w, y0 + Unit(k * 23 + 1) * h, std::max(2.0f, std::min(w, h) * 0.03f),
                   WithAlpha(Lighter(colour, 120), 220));
        break;
    case EffectLook::Curtain:
        for (int y = int(y0); y < int(y0 + h); ++y)
            for (int x = int(x0); x < int(x0 + w); ++x) {
                // The folds depend on x alone, so this look is the same in every frame.
                const float u = (x + 0.5f - x0) / w, fold = 0.5f + 0.5f * std::sin(u * 40);
                c.Blend(x, y, Lighter(colour, int(50 * fold)), 0.8f + 0.15f * fold);
            }
        break;
    case EffectLook::Eye: {
        std::vector<Pt> almond;
        for (int k = 0; k <= 16; ++k) {
            const float u = k / 16.0f;
            almond.push_back({x0 + 2 + (w - 4) * u, cy - std::sin(u * kPi) * h * 0.42f});
        }
        // The upper lid ran left to right; the lower one goes back from right to left and skips
        // both corners, which are already in the list.
        for (int k = 15; k > 0; --k) {
            const float u = k / 16.0f;
            almond.push_back({x0 + 2 + (w - 4) * u, cy + std::sin(u * kPi) * h * 0.42f});
        }
        Polygon(c, almond, {250, 245, 235, 235});
        // The iris draws together in one frame of three.
        const float iris = std::min(w * 0.2f, h * 0.4f) * (frame % 3 == 1 ? 0.8f : 1.0f);
        c.Ellipse(cx, cy, iris, iris, colour);
        c.Ellipse(cx, cy, iris * 0.45f, iris * 0.45f, {20, 10, 20, 255});
        for (size_t k = 0; k + 1 < almond.size(); ++k)
            c.Line(almond[k].x, almond[k].y, almond[k + 1].x, almond[k + 1].y, std::max(1.0f, h * 0.05f), {40, 20, 30, 255});
        break;
    }
    case EffectLook::Anger:
        for (int q = 0; q < 4; ++q) {
            const float sx = q % 2 ? 1.0f : -1.0f, sy = q / 2 ? 1.0f : -1.0f;
            const float qx = cx + sx * r * 0.75f, qy = cy + sy * r * 0.75f;
            // Each arc is centred out in one quarter and spans 1.5 radians about the direction
            // back to the middle, so the four curves bulge inwards.
            const float a0 = std::atan2(-sy, -sx) - 0.75f;
            Arc(c, qx, qy, r * 0.5f, std::max(1.5f, r * 0.2f), colour, a0, a0 + 1.5f);
        }
        break;
    case EffectLook::Exclaim:
        Polygon(c, StarPoints(cx, cy, r, r * 0.7f, 9, 0), {255, 240, 120, 230});
        Polygon(c, {{cx - r * 0.16f, cy - r * 0.7f}, {cx + r * 0.16f, cy - r * 0.7f}, {cx + r * 0.07f, cy + r * 0.25f},
                    {cx - r * 0.07f, cy + r * 0.25f}},
                {220, 40, 30, 255});
        c.Ellipse(cx, cy + r * 0.5f, r * 0.13f, r * 0.13f, {220, 40, 30, 255});
        break;
    case EffectLook::Sleep:
        for (int k = 0; k < 3; ++k) {
            // The three letters grow from 0.22 to 0.46 of the radius and climb from the lower left
            // to the upper right.
            const float s = r * (0.22f + 0.12f * k), zx = x0 + w * (0.25f + 0.25f * k), zy = y0 + h * (0.75f - 0.25f * k);
            const float th = std::max(1.2f, s * 0.2f);
            c.Line(zx - s, zy - s, zx + s, zy - s, th, colour);
            c.Line(zx + s, zy - s, zx - s, zy + s, th, colour);
            c.Line(zx - s, zy + s, zx + s, zy + s, th, colour);
        }
        break;
    case EffectLook::Heart: {
        std::vector<Pt> pts;
        // A well-known heart curve, divided by 17 to fit the box: at a = pi the sum is -17, which
        // puts the point at the bottom, and at a = 0 it is 5, which makes the notch at the top.
        for (int k = 0; k < 48; ++k) {
            const float a = k * 2 * kPi / 48, s = std::sin(a);
            pts.push_back({cx + rx * 0.95f * s * s * s,
                           cy - ry * (13 * std::cos(a) - 5 * std::cos(2 * a) - 2 * std::cos(3 * a) - std::cos(4 * a)) / 17.0f});
        }
        c.Glow(cx, cy, r, WithAlpha(colour, 80));
        Polygon(c, pts, colour);
        c.Ellipse(cx - rx * 0.4f, cy - ry * 0.35f, rx * 0.15f, ry * 0.12f, WithAlpha(white, 200));
        break;
    }
    case EffectLook::Card: {
        const std::vector<Pt> box = {{cx - rx * 0.55f, cy - ry * 0.9f}, {cx + rx * 0.55f, cy - ry * 0.9f},
                               {cx + rx * 0.55f, cy + ry * 0.9f}, {cx - rx * 0.55f, cy + ry * 0.9f}};
        Polygon(c, box, {250, 245, 230, 240});
        for (size_t k = 0; k < box.size(); ++k)
            c.Line(box[k].x, box[k].y, box[(k + 1) % 4].x, box[(k + 1) % 4].y, std::max(1.0f, rx * 0.1f), colour);
        c.Ellipse(cx, cy, rx * 0.25f, rx * 0.25f, colour);
        break;
    }
    case EffectLook::Gear: {
        std::vector<Pt> pts;
        for (int k = 0; k < 40; ++k) {
            // Corners go in pairs, two low and two high, so 40 of them make 10 teeth with broad
            // tops.
            const float a = spin * 0.3f + k * 2 * kPi / 40, rr = (k / 2) % 2 ? r * 0.95f : r * 0.75f;
            pts.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
        }
        Polygon(c, pts, colour);
        Arc(c, cx, cy, r * 0.5f, r * 0.12f, Darker(colour, 0.6f));
        c.Ellipse(cx, cy, r * 0.22f, r * 0.22f, Darker(colour, 0.5f));
        break;
    }
    case EffectLook::Fist: {
        const Rgba skin = colour, shade = Darker(colour, 0.7f);
        c.Glow(cx, cy, r, WithAlpha(Lighter(colour, 40), 90));
        c.Ellipse(cx, cy + ry * 0.25f, rx * 0.7f, ry * 0.5f, skin);
        for (int k = 0; k < 4; ++k)
            c.Ellipse(cx - rx * 0.5f + k * rx * 0.33f, cy - ry * 0.35f, rx * 0.2f, ry * 0.28f, skin);
        // Three creases, each half way between two neighbouring knuckles, hence the loop from 1.
        for (int k = 1; k < 4; ++k)
            c.Line(cx - rx * 0.67f + k * rx * 0.33f, cy - ry * 0.5f, cx - rx * 0.67f + k * rx * 0.33f, cy - ry * 0.1f, 1.2f, shade);
        c.Ellipse(cx + rx * 0.55f, cy + ry * 0.1f, rx * 0.22f, ry * 0.3f, Lighter(skin, 20));
        break;
    }
    case EffectLook::Beast: {
        // Lifts and lowers the wing tips between 0.3 and 0.9 of the radius above the middle.
        const float flap = std::sin(frame * 1.5f) * 0.3f;
        c.Glow(cx, cy, r, WithAlpha(colour, 110));
        Polygon(c, {{cx - r * 0.1f, cy}, {cx - r * 0.95f, cy - r * (0.6f + flap)}, {cx - r * 0.6f, cy + r * 0.1f}}, colour);
        Polygon(c, {{cx + r * 0.1f, cy}, {cx + r * 0.95f, cy - r * (0.6f + flap)}, {cx + r * 0.6f, cy + r * 0.1f}}, colour);
        c.Ellipse(cx, cy + r * 0.1f, r * 0.22f, r * 0.45f, Lighter(colour, 40));
        c.Ellipse(cx, cy - r * 0.45f, r * 0.17f, r * 0.17f, Lighter(colour, 60));
        Polygon(c, {{cx - r * 0.15f, cy + r * 0.5f}, {cx, cy + r * 0.95f}, {cx + r * 0.15f, cy + r * 0.5f}}, colour);
        break;
    }
    case EffectLook::Figure:
        c.Ellipse(cx, y0 + h * 0.2f, w * 0.13f, h * 0.1f, colour);
        Polygon(c, {{cx - w * 0.12f, y0 + h * 0.31f}, {cx + w * 0.12f, y0 + h * 0.31f}, {cx + w * 0.3f, y0 + h * 0.6f},
                    {cx + w * 0.2f, y0 + h * 0.95f}, {cx - w * 0.2f, y0 + h * 0.95f}, {cx - w * 0.3f, y0 + h * 0.6f}},
                colour);
        break;
    case EffectLook::Butterfly: {
        // The wings' width goes between 0.55 and 1 of its full size, which looks like beating
        // wings seen from above; s mirrors them.
        const float flap = 0.55f + 0.45f * std::fabs(std::cos(frame * 0.9f));
        for (int s : {-1, 1}) {
            Polygon(c, OvalPoints(cx + s * rx * 0.45f * flap, cy - ry * 0.25f, rx * 0.45f * flap, ry * 0.4f, s * 0.5f), colour);
            Polygon(c, OvalPoints(cx + s * rx * 0.3f * flap, cy + ry * 0.35f, rx * 0.3f * flap, ry * 0.28f, -s * 0.5f), Lighter(colour, 50));
        }
        c.Line(cx, cy - ry * 0.55f, cx, cy + ry * 0.6f, std::max(1.0f, rx * 0.1f), Darker(colour, 0.4f));
        break;
    }
    case EffectLook::Rainbow: {
        const Rgba bands[6] = {{240, 60, 60, 200}, {250, 150, 40, 200}, {250, 230, 60, 200},
                               {80, 200, 80, 200},  {70, 140, 240, 200}, {150, 80, 220, 200}};
        const float band = std::max(1.0f, h * 0.12f);
        // The bands follow each other inwards, red outermost, about a centre on the bottom edge.
        // The colours are fixed, and the caller's is not used.
        for (int k = 0; k < 6; ++k) Arc(c, cx, y0 + h - 1, std::min(w / 2, h) * 0.95f - k * band, band, bands[k], -kPi, 0);
        break;
    }
    case EffectLook::Cross:
        for (int s : {-1, 1}) {
            c.Line(cx - s * r * 0.7f, cy + r * 0.7f, cx + s * r * 0.6f, cy - r * 0.6f, std::max(2.0f, r * 0.14f), colour);
            Polygon(c, {{cx + s * r * 0.85f, cy - r * 0.85f}, {cx + s * r * 0.35f, cy - r * 0.72f}, {cx + s * r * 0.72f, cy - r * 0.35f}}, colour);
        }
        break;
    case EffectLook::Crosshair:
        Arc(c, cx, cy, r * 0.7f, std::max(1.5f, r * 0.1f), colour);
        for (int k = 0; k < 4; ++k) {
            const float a = k * kPi / 2;
            c.Line(cx + std::cos(a) * r * 0.35f, cy + std::sin(a) * r * 0.35f, cx + std::cos(a) * r * 0.98f,
                   cy + std::sin(a) * r * 0.98f, std::max(1.5f, r * 0.1f), colour);
        }
        break;
    case EffectLook::Mirror:
        c.Ellipse(cx, cy, rx * 0.9f, ry * 0.9f, {200, 205, 215, 255});
        c.Ellipse(cx, cy, rx * 0.75f, ry * 0.75f, WithAlpha(colour, 230));
        c.Line(cx - rx * 0.4f, cy + ry * 0.1f, cx + rx * 0.1f, cy - ry * 0.45f, std::max(1.0f, rx * 0.12f), WithAlpha(white, 200));
        break;
    }
}

// Paints the first `cells` cells of a grid, either as the frames of one animation or, with
// colourByCell, as the same picture in the element colours. Cells past `cells` are not painted.
Canvas LookSheet(EffectLook look, Rgba colour, int cellW, int cellH, int cols, int rows, int cells, bool colourByCell) {
    Canvas c(cellW * cols, cellH * rows);
    for (int i = 0; i < cells; ++i) {
        // Each cell painted on its own, so nothing spills into its neighbours.
        Canvas cell(cellW, cellH);
        // Five frames get t = 0, 0.25, 0.5, 0.75 and 1. A single cell, or a sheet of colours,
        // shows the middle of the run; the test also avoids dividing by zero.
        const float t = cells > 1 && !colourByCell ? float(i) / float(cells - 1) : 0.5f;
        const Rgba tint = colourByCell ? ElementColour(i) : colour;
        const bool small = look == EffectLook::Petal || look == EffectLook::Leaf || look == EffectLook::Sparkle ||
                           look == EffectLook::Star || look == EffectLook::Note || look == EffectLook::Drop ||
                           look == EffectLook::Bubble || look == EffectLook::Flower;
        if (small && cellW >= 96 && cellH >= 96) {
            // A big picture of small things: many of them, scattered.
            const int n = cellW * cellH / 1600;
            for (int k = 0; k < n; ++k) {
                // From 14 to 30 pixels. The cell is not in this seed, so a thing keeps its size
                // across the frames, while its place below changes with i.
                const float size = 14.0f + 16.0f * Unit(uint32_t(k * 5 + 1));
                PaintEffect(cell, look, tint, Unit(uint32_t(k * 3 + i * 97)) * (cellW - size),
                            Unit(uint32_t(k * 11 + i * 89 + 7)) * (cellH - size), size, size, t, i + k);
            }
        } else {
            // Frame 0 for a sheet of colours, so its cells differ in colour and not in pose.
            PaintEffect(cell, look, tint, 0, 0, float(cellW), float(cellH), t, colourByCell ? 0 : i);
        }
        c.Paste(cell, (i % cols) * cellW, (i / cols) * cellH);
    }
    return c;
}
