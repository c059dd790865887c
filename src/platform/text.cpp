/*
 * Turns code page 932 text into pixels: it loads one Japanese Gothic font file, rasterises
 * characters with FreeType when they are first needed, and measures or draws strings from the
 * cached results. Screen drawing takes a string through GetCoverage (the shape), PlaceGlyph (a
 * coloured copy in an atlas page) and UploadPage (the page as a kit picture) to stretched quads,
 * while DrawTextToPixels blends the same shapes straight into memory. Font handles look up a
 * global map whose entries hold these caches. A font must be created before it can measure or
 * draw, and the kit must be started before anything reaches the screen.
 */
#include "platform/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/draw.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/window.h"

namespace {

constexpr int kPageSide = 512;
constexpr int kMaxFontSize = 200;
constexpr const char* kFontPath = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// A glyph's coverage as FreeType rendered it, in pixels of the unscaled font.
struct Coverage {
    int width = 0, height = 0;
    int left = 0, top = 0;  // from the pen position on the baseline; top is upwards
    int advance = 0;
    std::vector<uint8_t> alpha;
};

// A coloured glyph placed in an atlas page.
struct Slot {
    int page = 0;
    int x = 0, y = 0;
    // Stays -1 until UploadPage has given the page a picture, and returns to -1 if making that
    // picture fails.
    int image = -1;  // a derived image of the page's picture
};

struct Page {
    // The pixels stay in memory after upload, so the picture can be rebuilt when glyphs are added
    // or its handle is no longer valid. One page takes 512 * 512 * 4 = 1,048,576 bytes.
    std::vector<uint8_t> rgba = std::vector<uint8_t>(size_t(kPageSide) * kPageSide * 4, 0);  // premultiplied
    int image = 0;
    bool dirty = true;
    // Glyphs fill the page in rows: the next free column, the top of the current row and the
    // tallest glyph in that row so far.
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    std::vector<size_t> slots;  // indexes into Font::slots
};

// There is no destructor that frees the face, so whoever drops a Font must call FT_Done_Face
// first.
struct Font {
    FT_Face face = nullptr;
    int size = 16, thickness = 6, type = kFontTypeAntialiased, edgeSize = 1, spacing = 0;
    bool italic = false;
    // Pixels from the top of the line down to the baseline; a glyph's top row is at ascender -
    // top.
    int ascender = 0;
    std::unordered_map<uint16_t, Coverage> coverage;  // by code page 932 code
    std::unordered_map<uint64_t, size_t> slotIndex;   // by code, edge flag and colour
    std::vector<Slot> slots;
    // Parallel to `slots`: the same index gives a glyph's place and its size, so the three vectors
    // must grow together.
    std::vector<int> slotWidth, slotHeight;
    std::vector<Page> pages;
};

FT_Library gLibrary = nullptr;
// FreeType reads memory faces from this buffer without copying it, so it must not change or move
// while a font is alive. Empty also means that loading failed.
std::vector<uint8_t> gFontBytes;
std::string gFontPath;
bool gFontLookedUp = false;
std::map<int, std::unique_ptr<Font>> gFonts;
int gNextFont = 1;
int gKitDefaultFont = 0;

// The installed Japanese Gothic face; fontconfig's choice when the usual path
// is missing.
bool LoadFontFile() {
    if (gFontLookedUp) return !gFontBytes.empty();
    // Set before the attempt, so a failure is remembered as well: later calls answer from
    // gFontBytes without searching the disk or running fc-match again.
    gFontLookedUp = true;
    std::string path = kFontPath;
    if (!std::ifstream(path)) {
        path.clear();
        if (FILE* p = popen("fc-match -f '%{file}' 'IPAGothic:lang=ja'", "r")) {
            char buffer[512];
            while (fgets(buffer, sizeof buffer, p)) path += buffer;
            pclose(p);
        }
    }
    std::ifstream in(path, std::ios::binary);
    if (path.empty() || !in) {
        LogPrintf("no Japanese Gothic font found (install fonts-ipafont-gothic)\n");
        return false;
    }
    gFontBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (gFontBytes.empty()) return false;
    if (FT_Init_FreeType(&gLibrary) != 0) {
        // Emptied so that later calls, which look only at gFontBytes, report the failure too.
        gFontBytes.clear();
        return false;
    }
    gFontPath = path;
    return true;
}

Font* FindFont(int font) {
    auto it = gFonts.find(font);
    return it == gFonts.end() ? nullptr : it->second.get();
}

// The Unicode code point of one code page 932 character (code: the byte, or
// lead << 8 | trail); 0 when it has none.
uint32_t CodePoint(uint16_t code) {
    if (code < 0x80) return code;
    // Opened once and kept for later calls, which therefore share its conversion state.
    static iconv_t cd = iconv_open("UTF-32LE", "CP932");
    if (cd == iconv_t(-1)) return 0;
    char in[2];
    size_t inLeft = 0;
    if (code > 0xFF) {
        in[0] = char(code >> 8);
        in[1] = char(code & 0xFF);
        inLeft = 2;
    } else {
        in[0] = char(code);
        inLeft = 1;
    }
    uint8_t out[8] = {};
    char* src = in;
    char* dst = reinterpret_cast<char*>(out);
    size_t outLeft = sizeof out;
    // Resets the shared converter, so that a conversion that failed earlier cannot influence this
    // one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // UTF-32LE writes four bytes per code point and no byte order mark, so four bytes left of the
    // eight means exactly one code point came out.
    if (iconv(cd, &src, &inLeft, &dst, &outLeft) == size_t(-1) || outLeft != 4) return 0;
    return uint32_t(out[0]) | uint32_t(out[1]) << 8 | uint32_t(out[2]) << 16 | uint32_t(out[3]) << 24;
}

const Coverage& GetCoverage(Font& f, uint16_t code) {
    auto it = f.coverage.find(code);
    if (it != f.coverage.end()) return it->second;
    // The empty entry goes into the cache before rendering, so a glyph that fails below stays
    // cached as blank with no advance and is not tried again. References into an unordered_map
    // survive later insertions, which lets callers hold the result while other glyphs are added.
    Coverage& c = f.coverage[code];
    const uint32_t cp = CodePoint(code);
    if (cp < 0x20 || cp == 0x7F) return c;  // control characters take no room
    const bool mono = f.type == kFontTypeNormal || f.type == kFontTypeEdge;
    const FT_Int32 flags = FT_LOAD_NO_BITMAP | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
    const uint32_t glyph = FT_Get_Char_Index(f.face, cp ? cp : '?');
    FT_GlyphSlot g = f.face->glyph;
    // Answers whether the glyph has ink (an outline with contours).
    const auto render = [&](FT_Int32 loadFlags, bool& inked) {
        if (FT_Load_Glyph(f.face, glyph, loadFlags) != 0) return false;
        inked = g->format == FT_GLYPH_FORMAT_OUTLINE && g->outline.n_contours > 0;
        // The strength is in 1/64 pixel: thickness 7 adds one pixel, 8 adds two, 9 and above
        // three. Emboldening the outline leaves the advance alone, so bold text measures the same
        // as regular text.
        if (f.thickness >= 7 && g->format == FT_GLYPH_FORMAT_OUTLINE)
            FT_Outline_Embolden(&g->outline, 64 * std::min(3, f.thickness - 6));
        return FT_Render_Glyph(g, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) == 0;
    };
    bool inked = false;
    if (!render(flags, inked)) return c;
    // The face's hinting can fit a thin line below the baseline (the
    // underscore at 16 and 19 pixels) into no row at all; such a glyph is
    // drawn with the light hinting, which keeps it.
    if (inked && (g->bitmap.rows == 0 || g->bitmap.width == 0) &&
        !render(FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT, inked))
        return c;
    // The advance is in 1/64 pixel and is rounded to the nearest whole one: 544 (8.5 pixels) gives
    // (544 + 32) >> 6 = 9. A space gets here with an empty bitmap and so keeps its advance.
    c.advance = int((g->advance.x + 32) >> 6);
    c.width = int(g->bitmap.width);
    c.height = int(g->bitmap.rows);
    c.left = g->bitmap_left;
    c.top = g->bitmap_top;
    c.alpha.assign(size_t(c.width) * c.height, 0);
    for (int y = 0; y < c.height; ++y) {
        // Rows lie `pitch` bytes apart, which can be more than the width needs because of padding.
        const uint8_t* row = g->bitmap.buffer + ptrdiff_t(y) * g->bitmap.pitch;
        for (int x = 0; x < c.width; ++x) {
            // Mono bitmaps pack eight pixels to a byte, leftmost in the highest bit: x = 10 reads
            // byte 1 shifted right by 5. The bit becomes 0 or 255, so both modes give the same
            // kind of coverage.
            uint8_t a = g->bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255
                                                                   : row[x];
            c.alpha[size_t(y) * c.width + x] = a;
        }
    }
    return c;
}

// The coverage grown by the edge size, for the outline drawn under a letter.
Coverage EdgeCoverage(const Coverage& c, int e) {
    Coverage d;
    d.width = c.width + 2 * e;
    d.height = c.height + 2 * e;
    d.left = c.left - e;
    d.top = c.top + e;
    d.advance = c.advance;
    d.alpha.assign(size_t(d.width) * d.height, 0);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const uint8_t a = c.alpha[size_t(y) * c.width + x];
            if (a == 0) continue;
            for (int dy = -e; dy <= e; ++dy)
                for (int dx = -e; dx <= e; ++dx) {
                    // Keeps the brush round, with e * e + e as a slightly generous radius. For e =
                    // 1 the limit is 2, so the diagonals count and the brush is a full 3 x 3; for
                    // e = 2 it is 6, so (2, 1) with 5 is in and the corner (2, 2) with 8 is out.
                    if (dx * dx + dy * dy > e * e + e) continue;
                    uint8_t& t = d.alpha[size_t(y + e + dy) * d.width + (x + e + dx)];
                    // The strongest neighbour wins instead of a sum, so overlapping brushes
                    // neither overflow nor thicken soft borders.
                    t = std::max(t, a);
                }
        }
    return d;
}

// Puts a coloured glyph into a page; answers its slot index, or -1 when it has
// no pixels.
long PlaceGlyph(Font& f, uint16_t code, bool edge, uint32_t colour) {
    // Bits 0-15 hold the code, bit 16 the edge flag and bits 17-40 the colour, so the same letter
    // in two colours takes two slots. Bits of the colour above the low 24 are ignored.
    const uint64_t key = uint64_t(code) | uint64_t(edge) << 16 | uint64_t(colour & 0xFFFFFF) << 17;
    auto it = f.slotIndex.find(key);
    if (it != f.slotIndex.end()) return long(it->second);
    const Coverage& base = GetCoverage(f, code);
    Coverage grown;
    const Coverage& c = edge ? (grown = EdgeCoverage(base, f.edgeSize)) : base;
    if (c.width == 0 || c.height == 0 || c.width > kPageSide - 2 || c.height > kPageSide - 2) {
        // The refusal is cached too; the lookup above turns this value back into -1.
        f.slotIndex[key] = size_t(-1);
        return -1;
    }
    if (f.pages.empty()) f.pages.emplace_back();
    Page* page = &f.pages.back();
    // A clear column is kept after each glyph and a clear line below each row. With glyphs 16
    // wide, each takes 17 columns: 30 fit, ending at 510, and the next would need 527, so it
    // starts a new row.
    if (page->shelfX + c.width + 1 > kPageSide) {
        page->shelfX = 0;
        page->shelfY += page->shelfHeight + 1;
        page->shelfHeight = 0;
    }
    if (page->shelfY + c.height + 1 > kPageSide) {
        f.pages.emplace_back();
        // The pointer must be taken again, because growing the vector may have moved the pages.
        // Earlier pages are not searched for room afterwards.
        page = &f.pages.back();
    }
    Slot s;
    s.page = int(f.pages.size() - 1);
    s.x = page->shelfX;
    s.y = page->shelfY;
    page->shelfX += c.width + 1;
    page->shelfHeight = std::max(page->shelfHeight, c.height);
    int r, g, b;
    SplitColor(colour, &r, &g, &b);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            uint8_t* p = &page->rgba[(size_t(s.y + y) * kPageSide + s.x + x) * 4];
            const int a = c.alpha[size_t(y) * c.width + x];
            // Premultiplies with rounding: 200 at coverage 128 gives (25600 + 127) / 255 = 100.
            p[0] = uint8_t((r * a + 127) / 255);
            p[1] = uint8_t((g * a + 127) / 255);
            p[2] = uint8_t((b * a + 127) / 255);
            p[3] = uint8_t(a);
        }
    page->dirty = true;
    // Recorded before the push below, while the size of `slots` is still the index the new glyph
    // will get.
    page->slots.push_back(f.slots.size());
    f.slots.push_back(s);
    f.slotWidth.push_back(c.width);
    f.slotHeight.push_back(c.height);
    f.slotIndex[key] = f.slots.size() - 1;
    return long(f.slots.size() - 1);
}

// Gives a page its picture (again) when glyphs were added or the kit was
// restarted, and derives each glyph's image from it.
void UploadPage(Font& f, Page& page) {
    // A picture can vanish without the page being dirty, so the handle is checked on every call.
    // If making the new one fails, this test fails again on the next draw and the upload is
    // retried.
    const bool valid = page.image > 0 && IsImageValid(page.image);
    if (valid && !page.dirty) return;
    // Replacing the picture executes the quads already waiting for the old one.
    if (valid) DeleteImage(page.image);
    page.image = MakeImageFromPixels(kPageSide, kPageSide, page.rgba.data());
    page.dirty = false;
    // The images derived earlier belong to the replaced picture, so all glyphs of the page are
    // derived anew, not just the added ones.
    for (size_t i : page.slots) {
        Slot& s = f.slots[i];
        s.image = page.image > 0 ? DeriveImage(s.x, s.y, f.slotWidth[i], f.slotHeight[i], page.image) : -1;
    }
}

// Calls `each` (code, byte count) for every character of the first `bytes`
// bytes of the text (a negative count: up to the terminator).
template <typename Each>
void ForEachChar(const char* text, int bytes, Each each) {
    if (!text) return;
    for (int i = 0; (bytes < 0 || i < bytes) && text[i] != 0;) {
        const int n = CharByteCount(text + i);
        // A two-byte character that only half fits in the count ends the walk and is not reported.
        if (bytes >= 0 && i + n > bytes) break;
        const auto lead = uint8_t(text[i]);
        each(n == 2 ? uint16_t(lead << 8 | uint8_t(text[i + 1])) : uint16_t(lead));
        i += n;
    }
}

int DrawScaledWith(double x, double y, double sx, double sy, const char* text, uint32_t colour, int font,
                   uint32_t edgeColour) {
    Font* f = FindFont(font);
    if (!f) return -1;
    if (!text || !IsKitStarted()) return 0;
    const bool edge = f->type == kFontTypeEdge || f->type == kFontTypeAntialiasedEdge;
    // Place every glyph first, so pages are uploaded before any quad of this
    // text refers to them.
    struct Placed {
        // Slot indexes, not pointers, since placing further glyphs can move the slot vector.
        long letter, outline;
        int advance;
    };
    std::vector<Placed> placed;
    ForEachChar(text, -1, [&](uint16_t code) {
        Placed p{PlaceGlyph(*f, code, false, colour), edge ? PlaceGlyph(*f, code, true, edgeColour) : -1,
                 GetCoverage(*f, code).advance};
        placed.push_back(p);
    });
    for (Page& page : f->pages) UploadPage(*f, page);
    auto drawSlot = [&](long slot, const Coverage& c, double penX) {
        if (slot < 0) return;
        const Slot& s = f->slots[size_t(slot)];
        // Offsets are scaled together with the pen, so spacing grows with the letters. With x =
        // 100, pen 8, left 1 and a scale of 2 the glyph starts at 100 + 9 * 2 = 118.
        const double x1 = x + (penX + c.left) * sx, y1 = y + (f->ascender - c.top) * sy;
        DrawImageStretchedF(float(x1), float(y1), float(x1 + c.width * sx), float(y1 + c.height * sy), s.image, 1);
    };
    // Pass 0 draws the outlines of the whole text and pass 1 the letters, so an outline cannot
    // cover the letter before it. Fonts without an edge start at pass 1.
    for (int pass = edge ? 0 : 1; pass < 2; ++pass) {
        double pen = 0;
        size_t i = 0;
        ForEachChar(text, -1, [&](uint16_t code) {
            // Relies on this walk visiting the same characters in the same order as the one that
            // filled `placed`.
            const Placed& p = placed[i++];
            const Coverage& c = GetCoverage(*f, code);
            if (pass == 0) {
                // Only the measurements are needed, since the grown pixels are already in the
                // atlas. They must match what EdgeCoverage computes, or the outline is stretched
                // or shifted.
                Coverage grownShape;
                grownShape.width = c.width + 2 * f->edgeSize;
                grownShape.height = c.height + 2 * f->edgeSize;
                grownShape.left = c.left - f->edgeSize;
                grownShape.top = c.top + f->edgeSize;
                drawSlot(p.outline, grownShape, pen);
            } else {
                drawSlot(p.letter, c, pen);
            }
            pen += p.advance + f->spacing;
        });
    }
    return 0;
}

}  // namespace

// `text` must not be null. With "A" followed by a two-byte character, a limit of 2 gives 1 and a
// limit of 3 gives 3.
size_t WholeCharPrefixLength(const char* text, size_t maxBytes) {
    size_t keep = 0;
    while (text[keep] != '\0') {
        const size_t n = static_cast<size_t>(CharByteCount(text + keep));
        if (keep + n > maxBytes) break;
        keep += n;
    }
    return keep;
}

void CopyTextCut(char* out, size_t size, const char* text) {
    // With no room even for the terminator nothing is written; this also keeps size - 1 from
    // wrapping round.
    if (size == 0) return;
    const size_t n = text ? WholeCharPrefixLength(text, size - 1) : 0;
    if (n > 0) std::memcpy(out, text, n);
    out[n] = '\0';
}

int CreateFontToHandle(const char* face, int size, int thickness, int fontType, int charSet, int edgeSize,
                       int italic, int handle) {
    if (!LoadFontFile()) return -1;
    auto f = std::make_unique<Font>();
    // Only negative sizes take the default; 0 becomes 1 and 500 becomes 200.
    f->size = size < 0 ? 16 : std::clamp(size, 1, kMaxFontSize);
    f->thickness = thickness < 0 ? 6 : thickness;
    f->type = fontType < 0 || fontType > 3 ? kFontTypeAntialiased : fontType;
    f->edgeSize = edgeSize < 0 ? 1 : std::clamp(edgeSize, 1, 8);
    f->italic = italic != 0;
    if (FT_New_Memory_Face(gLibrary, gFontBytes.data(), FT_Long(gFontBytes.size()), 0, &f->face) != 0) return -1;
    if (FT_Set_Pixel_Sizes(f->face, 0, FT_UInt(f->size)) != 0) {
        FT_Done_Face(f->face);
        return -1;
    }
    if (f->italic) {
        // 16.16 fixed point: x moves right by about 0.2 of the height above the baseline. FreeType
        // applies it when a glyph is loaded, so cached coverage is already slanted, and horizontal
        // advances do not change.
        FT_Matrix shear{0x10000, 0x3333, 0, 0x10000};
        FT_Set_Transform(f->face, &shear, nullptr);
    }
    // The line is `size` pixels high with the baseline where the face's
    // ascent puts it.
    const double em = f->face->ascender - f->face->descender;
    // The descender is negative, so `em` is the full height. An ascent of 880 and a descender of
    // -120 at size 16 give 16 * 880 / 1000 + 0.5 = 14.58, cut to 14.
    f->ascender = em > 0 ? int(f->size * f->face->ascender / em + 0.5) : f->size;
    // Numbers are not reused, so the handle of a deleted font does not come to mean a newer one.
    const int id = gNextFont++;
    gFonts[id] = std::move(f);
    return id;
}

int DeleteFontToHandle(int font) {
    Font* f = FindFont(font);
    if (!f) return -1;
    // Erasing the font frees only its memory; the kit pictures and the FreeType face have to be
    // released by hand first.
    for (Page& page : f->pages)
        if (page.image > 0 && IsImageValid(page.image)) DeleteImage(page.image);
    FT_Done_Face(f->face);
    gFonts.erase(font);
    if (font == gKitDefaultFont) gKitDefaultFont = 0;
    return 0;
}

int IsFontHandleValid(int font) { return FindFont(font) ? 1 : 0; }

int SetFontSpacing(int spacing, int font) {
    Font* f = FindFont(font);
    if (!f) return -1;
    // Spacing is added while measuring and drawing and is not part of any cached glyph, so a
    // change needs no cache to be cleared.
    f->spacing = spacing;
    return 0;
}

int GetFontInfo(int font, FontInfo* out) {
    Font* f = FindFont(font);
    if (!f) return -1;
    if (out) *out = FontInfo{f->size, f->thickness, f->spacing, f->type, f->edgeSize};
    return 0;
}

int GetTextWidth(const char* text, int byteCount, int font, int vertical) {
    Font* f = FindFont(font);
    if (!f) return -1;
    int width = 0;
    // A negative count would make ForEachChar run to the terminator, so it is raised to 0 and
    // measures nothing. Spacing counts after the last character too: three 8-pixel characters with
    // spacing 1 give 27.
    ForEachChar(text, std::max(byteCount, 0), [&](uint16_t code) { width += GetCoverage(*f, code).advance + f->spacing; });
    return width;
}

int DrawText(int x, int y, const char* text, uint32_t colour, int font, uint32_t edgeColour, int vertical) {
    return DrawScaledWith(x, y, 1.0, 1.0, text, colour, font, edgeColour);
}

int DrawTextScaled(int x, int y, double scaleX, double scaleY, const char* text, uint32_t colour, int font,
                   uint32_t edgeColour, int vertical) {
    return DrawScaledWith(x, y, scaleX, scaleY, text, colour, font, edgeColour);
}

int DrawTextScaledDefault(int x, int y, double scaleX, double scaleY, const char* text, uint32_t colour,
                          uint32_t edgeColour) {
    // Checked on each call, so the font is made again after being deleted. If it cannot be made,
    // the handle is -1 and the draw below answers -1.
    if (!FindFont(gKitDefaultFont)) gKitDefaultFont = CreateFontToHandle("MS Gothic", 16, -1, -1, -1, -1, 0);
    return DrawScaledWith(x, y, scaleX, scaleY, text, colour, gKitDefaultFont, edgeColour);
}

int DrawTextToPixels(uint8_t* rgba, int width, int height, int x, int y, const char* text, uint32_t colour,
                     int font, uint32_t edgeColour) {
    Font* f = FindFont(font);
    if (!f) return -1;
    if (!text || !rgba) return 0;
    const bool edge = f->type == kFontTypeEdge || f->type == kFontTypeAntialiasedEdge;
    // Straight-alpha "over": the glyph's coverage is the source alpha.
    auto blend = [&](const Coverage& c, int left, int top, uint32_t rgb) {
        int r, g, b;
        SplitColor(rgb, &r, &g, &b);
        const int src[3] = {r, g, b};
        for (int yy = 0; yy < c.height; ++yy)
            for (int xx = 0; xx < c.width; ++xx) {
                const int px = left + xx, py = top + yy;
                const int a = c.alpha[size_t(yy) * c.width + xx];
                // Clipping is done per pixel, so the text may start at negative coordinates.
                // Skipping zero coverage also keeps `out` above zero for the division below.
                if (a == 0 || px < 0 || py < 0 || px >= width || py >= height) continue;
                uint8_t* d = rgba + (size_t(py) * width + px) * 4;
                const int keep = d[3] * (255 - a) / 255;  // what shows of the old pixel
                const int out = a + keep;
                // Averages the two colours by their share of the result. White at coverage 128
                // over opaque black: keep = 127, out = 255, and the channel is (255 * 128 + 127) /
                // 255 = 128. Over a fully transparent pixel, keep is 0 and the text colour comes
                // out unchanged.
                for (int i = 0; i < 3; ++i) d[i] = uint8_t((src[i] * a + d[i] * keep + out / 2) / out);
                d[3] = uint8_t(out);
            }
    };
    for (int pass = edge ? 0 : 1; pass < 2; ++pass) {
        int pen = 0;
        ForEachChar(text, -1, [&](uint16_t code) {
            const Coverage& c = GetCoverage(*f, code);
            if (pass == 0) {
                // Grown afresh for each character on each call; the atlas is not used here, which
                // is why no kit is needed.
                const Coverage grown = EdgeCoverage(c, f->edgeSize);
                blend(grown, x + pen + grown.left, y + f->ascender - grown.top, edgeColour);
            } else {
                blend(c, x + pen + c.left, y + f->ascender - c.top, colour);
            }
            pen += c.advance + f->spacing;
        });
    }
    return 0;
}

int DrawTextFormatScaled(int x, int y, double scaleX, double scaleY, uint32_t colour, int font, const char* format,
                         ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return -1;
    // A cut text must not end in half a two-byte character.
    if (n >= int(sizeof buffer)) {
        // The walk has to start at the beginning: a trail byte can have the same value as a lead
        // byte (0x9F in 0x88 0x9F), so the last byte alone does not tell whether a character was
        // cut.
        int end = 0;
        while (buffer[end] != 0) {
            if (IsLeadByte(uint8_t(buffer[end])) && buffer[end + 1] == 0) buffer[end] = 0;
            else end += CharByteCount(buffer + end);
        }
    }
    return DrawScaledWith(x, y, scaleX, scaleY, buffer, colour, font, 0);
}

const std::string& GetFontFilePath() {
    // Triggers the search, so the path is known even before the first font is created. It is set
    // only once the file has been read and FreeType has started.
    LoadFontFile();
    return gFontPath;
}
