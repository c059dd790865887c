// Text helpers of every screen: text centred on or ending at a point
// (optionally magnified), numbers in full-width digits, replace-all, and text
// boxes broken into lines by pixel width or at backslash-n. Texts are code
// page 932; one- and two-byte characters stay whole.
#pragma once

#include <cstdint>
#include <string>

void DrawTextCentered(int x, int font, const char* text, int y, uint32_t colour);
void DrawTextRightAligned(int x, int font, const char* text, int y, uint32_t colour);
void DrawTextCenteredScaled(int x, int y, uint32_t colour, double scaleX, double scaleY, const char* text, int font);
void DrawTextRightAlignedScaled(int x, int y, uint32_t colour, double scaleX, double scaleY, const char* text,
                                int font);

// Writes `value` in full-width digits (a "-" first when negative), padded with
// full-width zeros to `minDigits`. A buffer too small keeps the leading digits
// that fit with the terminator. 0, or -1 for a size below 1.
int FormatFullWidthNumber(char* out, int size, int32_t value, int minDigits);

// Replaces every occurrence of `pattern` (not empty) by `replacement`,
// searching on after each inserted replacement. The buffer variant keeps what
// fits in `size` bytes (never half a two-byte character). Both answer the
// number of replacements.
int ReplaceAllInBuffer(const char* pattern, char* text, int size, const char* replacement);
int ReplaceAllInString(const char* replacement, const char* pattern, std::string& text);

// Text boxes; an invalid font means DefaultFont. The two wrapping forms answer
// -1 without drawing when right < left.
int DrawWrappedText(int left, int y, int right, const char* text, uint32_t colour, int font);
int DrawWrappedTextScaled(int left, int y, int right, const char* text, uint32_t colour, int font, double scaleX,
                          double scaleY);
int DrawMultilineCentered(const char* text, int x, int y, uint32_t colour, int font, double scaleX, double scaleY);

// The lines a box would draw: broken where a line would grow wider than
// `wrapWidth` pixels (measured times scaleX), or, for a negative width, only at
// backslash-n.
struct TextLines {
    static constexpr int kMaxLines = 128;
    static constexpr int kLineBytes = 256;
    char line[kMaxLines][kLineBytes];
    int count;  // lines started (every one is drawn, also empty ones)
};
void SplitTextLines(const char* text, int font, int wrapWidth, double scaleX, TextLines& out);
