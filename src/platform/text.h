// Kit fonts and text drawing.
//
// Texts are code page 932 byte strings everywhere: one-byte characters
// (ASCII and half-width katakana) and two-byte characters (lead byte 0x81-0x9F
// or 0xE0-0xFC), never split. They are converted (with iconv) only to find a
// glyph. Every face name ("MS Gothic" and the like) is served by the Japanese
// Gothic font installed from Debian (IPA Gothic), a fixed-pitch face: a
// one-byte character is half as wide as a two-byte one.
//
// Glyphs are rasterised with FreeType on first use and kept, already in their
// colour, in atlas pictures; drawing a text adds one picture quad per glyph to
// the draw list under the current blend mode and brightness, which the text
// calls leave alone.
#pragma once

#include <cstdint>
#include <string>

#include "platform/cp932.h"

// Font types: plain or anti-aliased, with or without an edge (an outline of
// `edgeSize` pixels drawn in the edge colour under the letters).
enum FontType { kFontTypeNormal = 0, kFontTypeEdge = 1, kFontTypeAntialiased = 2, kFontTypeAntialiasedEdge = 3 };

// -1 for size (16), thickness (6; 7 and above is bold), type (anti-aliased),
// character set and edge size (1) take the defaults. `handle` is accepted for
// callers and must be -1. Answers the font, or -1 when the font file cannot be
// found or read.
int CreateFontToHandle(const char* face, int size, int thickness, int fontType, int charSet, int edgeSize,
                       int italic, int handle = -1);
// Frees a font (0), -1 for an invalid handle.
int DeleteFontToHandle(int font);
// 1 for a live font, else 0.
int IsFontHandleValid(int font);
// Extra pixels after every character (may be negative). 0, or -1.
int SetFontSpacing(int spacing, int font);

struct FontInfo {
    int size;       // pixel height of a line
    int thickness;
    int spacing;
    int fontType;
    int edgeSize;
};
int GetFontInfo(int font, FontInfo* out);  // 0, or -1 for an invalid font

// Width in pixels of the first `byteCount` bytes of `text` (a zero byte ends it
// earlier): each character's advance plus the font's spacing. A two-byte
// character cut by `byteCount` is not counted. -1 for an invalid font.
int GetTextWidth(const char* text, int byteCount, int font, int vertical = 0);

// Draws the text with its top-left corner at (x, y). The edge colour is used by
// fonts with an edge. `vertical` must be 0. 0, or -1 for an invalid font.
int DrawText(int x, int y, const char* text, uint32_t colour, int font, uint32_t edgeColour = 0, int vertical = 0);
// The same magnified by (scaleX, scaleY) about (x, y).
int DrawTextScaled(int x, int y, double scaleX, double scaleY, const char* text, uint32_t colour, int font,
                   uint32_t edgeColour = 0, int vertical = 0);
// With the kit's own default font (16 pixels), made on first use.
int DrawTextScaledDefault(int x, int y, double scaleX, double scaleY, const char* text, uint32_t colour,
                          uint32_t edgeColour = 0);
// Draws the text into a picture in memory instead of the draw list (no kit
// needed): straight RGBA pixels, `width` x `height`, row-major, the text's
// top-left corner at (x, y) as DrawText places it, blended over what is there;
// an edged font draws its edge in the edge colour first. Pixels outside the
// picture are left out. 0, or -1 for an invalid font.
int DrawTextToPixels(uint8_t* rgba, int width, int height, int x, int y, const char* text, uint32_t colour,
                     int font, uint32_t edgeColour = 0);
// printf-style; the formatted text is cut at 1023 bytes (never inside a
// two-byte character).
int DrawTextFormatScaled(int x, int y, double scaleX, double scaleY, uint32_t colour, int font, const char* format,
                         ...) __attribute__((format(printf, 7, 8)));

// Bytes of the longest run of whole characters at the start of `text` that
// fits in `maxBytes`.
size_t WholeCharPrefixLength(const char* text, size_t maxBytes);
// Copies as much of `text` as fits in `size` bytes with the terminator, never
// half a two-byte character; a null text copies as empty.
void CopyTextCut(char* out, size_t size, const char* text);

// The font file in use (for the log and tests); empty when none was found.
const std::string& GetFontFilePath();
