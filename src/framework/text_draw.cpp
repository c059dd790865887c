/*
 * Places text by measuring it first, then shifting the start left of the given point by all or
 * half of the width. The box functions share one path: ValidFont picks the font, SplitTextLines
 * fills a line table, and each line is drawn one font size below the last. The single-line helpers
 * pass their font handle on unchecked. Replacement works on a std::string through FindWhole, which
 * steps by whole characters; the buffer form copies in, replaces and copies back what fits.
 */
#include "framework/text_draw.h"

#include <algorithm>
#include <cstring>

#include "framework/startup.h"
#include "platform/text.h"

namespace {

// A negative measurement counts as 0, so the text then starts at the anchor point itself.
int TextWidth(const char* text, int font) { return std::max(0, GetTextWidth(text, int(std::strlen(text)), font)); }

// Answers 0 when the font's details cannot be read; the lines of a box then all land on the same
// y.
int FontSize(int font) {
    FontInfo info{};
    return GetFontInfo(font, &info) == 0 ? info.size : 0;
}

int ValidFont(int font) { return IsFontHandleValid(font) ? font : DefaultFont; }

// Byte index of the first occurrence of `pattern` at or after `from` that
// starts on a character boundary (so the second byte of a two-byte character
// never begins a match); npos when there is none.
size_t FindWhole(const std::string& text, const std::string& pattern, size_t from) {
    // The walk starts at byte 0 even for a later `from`, because boundaries are only known by
    // stepping from the start. A step is at least 1, so the loop always advances.
    size_t i = 0;
    while (i < from && i < text.size()) i += size_t(std::max(1, CharByteCount(text.c_str() + i)));
    // Written as a sum because subtracting a longer pattern's size from the text's would wrap
    // around in size_t.
    for (; i + pattern.size() <= text.size(); i += size_t(std::max(1, CharByteCount(text.c_str() + i))))
        if (text.compare(i, pattern.size(), pattern) == 0) return i;
    return std::string::npos;
}

}  // namespace

void DrawTextCentered(int x, int font, const char* text, int y, uint32_t colour) {
    if (!text) return;
    DrawText(x - TextWidth(text, font) / 2, y, text, colour, font);
}

void DrawTextRightAligned(int x, int font, const char* text, int y, uint32_t colour) {
    if (!text) return;
    DrawText(x - TextWidth(text, font), y, text, colour, font);
}

void DrawTextCenteredScaled(int x, int y, uint32_t colour, double scaleX, double scaleY, const char* text, int font) {
    if (!text) return;
    // Halved as an integer before scaling: a width of 15 gives 7, so at scale 2.0 the text starts
    // 14 pixels left of x.
    const int half = TextWidth(text, font) / 2;
    DrawTextScaled(int(x - scaleX * half), y, scaleX, scaleY, text, colour, font);
}

void DrawTextRightAlignedScaled(int x, int y, uint32_t colour, double scaleX, double scaleY, const char* text,
                                int font) {
    if (!text) return;
    DrawTextScaled(int(x - scaleX * TextWidth(text, font)), y, scaleX, scaleY, text, colour, font);
}

int FormatFullWidthNumber(char* out, int size, int32_t value, int minDigits) {
    if (size < 1) return -1;
    int length = 0;
    out[0] = 0;
    // The sign only when it fits with the terminator.
    if (value < 0 && size >= 2) out[length++] = '-';
    // Magnitudes are split in 64 bits, so INT_MIN and ten-digit values are
    // exact.
    int64_t magnitude = value < 0 ? -int64_t(value) : int64_t(value);
    // Lowest digit first. The zeros beyond `count` serve as the padding, which is why `minDigits`
    // is capped at the array's 24.
    int digits[24] = {};
    int count = 0;
    do {
        digits[count++] = int(magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0 && count < 24);
    // For 42 with minDigits 4, count is 2 and top is 3, so places 3 to 0 give 0042.
    const int top = std::max(count - 1, std::min(minDigits, 24) - 1);
    int written = 0;
    for (int place = top; place >= 0; --place) {
        // A digit takes two bytes, and one byte each is reserved for a sign and the terminator:
        // size 6 holds two digits.
        if (2 * written >= size - 3) break;
        out[length++] = char(0x82);
        // In code page 932 the full-width digits run from 0x82 0x4F for 0, so 7 becomes 0x82 0x56.
        out[length++] = char(0x4F + digits[place]);
        ++written;
    }
    out[length] = 0;
    return 0;
}

// The replacement comes first here, while ReplaceAllInBuffer takes the pattern first; both are
// const char*, so swapped arguments still compile.
int ReplaceAllInString(const char* replacement, const char* pattern, std::string& text) {
    const std::string what = pattern ? pattern : "", with = replacement ? replacement : "";
    if (what.empty()) return 0;
    int count = 0;
    // Resuming behind the inserted text keeps a replacement that contains the pattern from
    // matching itself forever: "a" to "aa" ends after one pass.
    for (size_t at = FindWhole(text, what, 0); at != std::string::npos; at = FindWhole(text, what, at + with.size())) {
        text.replace(at, what.size(), with);
        ++count;
    }
    return count;
}

int ReplaceAllInBuffer(const char* pattern, char* text, int size, const char* replacement) {
    if (!text || size < 1) return 0;
    // The read stops at `size` bytes, so a buffer without a terminator is not overrun.
    std::string work(text, strnlen(text, size_t(size)));
    const int count = ReplaceAllInString(replacement, pattern, work);
    // Keep what fits, ending on a whole character.
    size_t keep = 0;
    while (keep < work.size()) {
        const size_t n = size_t(std::max(1, CharByteCount(work.c_str() + keep)));
        // One byte is held back for the terminator: with size 4 and two two-byte characters, only
        // the first is kept and the 0 goes to index 2.
        if (keep + n > size_t(size) - 1) break;
        keep += n;
    }
    std::memcpy(text, work.data(), keep);
    text[keep] = 0;
    return count;
}

void SplitTextLines(const char* text, int font, int wrapWidth, double scaleX, TextLines& out) {
    // Lines get no explicit terminator later; they rely on this clearing.
    std::memset(&out, 0, sizeof out);
    out.count = 1;
    if (!text) return;
    int line = 0, column = 0;
    size_t i = 0;
    if (text[0] == ' ') i = 1;  // one leading space is skipped
    while (text[i] != 0) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            // A real newline is skipped without breaking the line; only backslash followed by n
            // breaks it.
            ++i;
            continue;
        }
        if (c == '\\') {
            if (text[i + 1] == 'n') {
                if (line + 1 >= TextLines::kMaxLines) return;
                ++line;
                column = 0;
                out.count = line + 1;
                i += 2;
                continue;
            }
            ++i;  // the backslash is dropped
            if (text[i] == 0) break;
        }
        const int n = CharByteCount(text + i);
        // A line keeps its terminator; a character that does not fit ends the
        // splitting.
        if (column + n > TextLines::kLineBytes - 1) return;
        // The character is copied before measuring, so the width is that of the whole line
        // including it.
        std::memcpy(out.line[line] + column, text + i, size_t(n));
        if (wrapWidth >= 0) {
            const double width = std::max(0, GetTextWidth(out.line[line], column + n, font)) * scaleX;
            if (width > wrapWidth) {
                // Takes the trial character back out, leaving the finished line terminated before
                // it; `i` has not moved.
                std::memset(out.line[line] + column, 0, size_t(n));
                if (line + 1 >= TextLines::kMaxLines) return;
                ++line;
                column = 0;
                out.count = line + 1;
                continue;  // the same character again, on the new line
            }
        }
        column += n;
        i += size_t(n);
    }
}

int DrawWrappedText(int left, int y, int right, const char* text, uint32_t colour, int font) {
    if (right < left) return -1;
    font = ValidFont(font);
    // Static because the table takes over 32 KB (128 lines of 256 bytes); SplitTextLines clears it
    // on each call.
    static TextLines lines;
    SplitTextLines(text, font, right - left, 1.0, lines);
    const int h = FontSize(font);
    for (int i = 0; i < lines.count; ++i) DrawText(left, y + i * h, lines.line[i], colour, font);
    return 0;
}

int DrawWrappedTextScaled(int left, int y, int right, const char* text, uint32_t colour, int font, double scaleX,
                          double scaleY) {
    if (right < left) return -1;
    font = ValidFont(font);
    static TextLines lines;
    // Wrapping compares the magnified width with the box, so at scaleX 2.0 a 200-pixel box holds
    // 100 unscaled pixels per line.
    SplitTextLines(text, font, right - left, scaleX, lines);
    const int h = FontSize(font);
    for (int i = 0; i < lines.count; ++i)
        DrawTextScaled(left, int(y + scaleY * (i * h)), scaleX, scaleY, lines.line[i], colour, font);
    return 0;
}

int DrawMultilineCentered(const char* text, int x, int y, uint32_t colour, int font, double scaleX, double scaleY) {
    font = ValidFont(font);
    static TextLines lines;
    // A width of -1 turns wrapping off, so each line is centred on x however wide it is.
    SplitTextLines(text, font, -1, 1.0, lines);
    const int h = FontSize(font);
    for (int i = 0; i < lines.count; ++i) {
        const int w = TextWidth(lines.line[i], font);
        DrawTextScaled(int(x - scaleX * (w / 2)), y + int(i * h * scaleY), scaleX, scaleY, lines.line[i], colour,
                       font);
    }
    return 0;
}
