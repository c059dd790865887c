// Text helpers: placement, full-width numbers, replace-all and the line
// splitting of the text boxes.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "framework/fonts.h"
#include "framework/typewriter.h"
#include "framework/text_draw.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "support/harness.h"

namespace {

// A hex escape takes every hex digit that follows it, so the lead byte and the digit stay separate
// literals that are joined by concatenation.
#define FW(d) "\x82" d  // a full-width digit: 0x82 0x4F (zero) .. 0x82 0x58 (nine)
// Kept apart from the text after it for the same reason: the tests append "b", which is itself a
// hex digit and would be read into the escape.
#define HIRA_A "\x82\xa0"
#define SO "\x83\x5c"  // ソ: its second byte is a backslash

// The size counts the terminator, and the expected text takes two bytes for each full-width digit
// but only one for the minus sign.
struct NumberCase {
    int32_t value;
    int minDigits;
    int size;
    std::string expected;
};

TEST(FullWidthNumber, WritesDigitsSignAndPaddingWithinTheBuffer) {
    // Output that doesn't fit is cut after the leading digits, never inside a pair: 12345 needs 10
    // bytes and a terminator, so a size of 8 keeps 123 (6 bytes), the terminator and one unused
    // byte. The INT_MIN row matters because its magnitude, 2147483648, doesn't fit in an int32_t.
    const NumberCase cases[] = {
        {7, 3, 32, FW("\x4f") FW("\x4f") FW("\x56")},
        {-45, 0, 32, "-" FW("\x53") FW("\x54")},
        {0, 0, 32, FW("\x4f")},
        {12345, 0, 8, FW("\x50") FW("\x51") FW("\x52")},
        {1234567890, 0, 64, FW("\x50") FW("\x51") FW("\x52") FW("\x53") FW("\x54") FW("\x55") FW("\x56") FW("\x57")
                                FW("\x58") FW("\x4f")},
        {INT_MIN, 0, 64, "-" FW("\x51") FW("\x50") FW("\x53") FW("\x56") FW("\x53") FW("\x57") FW("\x52") FW("\x55")
                             FW("\x53") FW("\x57")},
        {-5, 0, 1, ""},   // no room for the sign and its terminator
        {-5, 0, 2, "-"},
        {-5, 0, 4, "-" FW("\x54")},
        {5, 0, 3, ""},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " min " << c.minDigits << " size " << c.size);
        // The filler is not zero, so a missing terminator would also show, as extra characters in
        // the comparison below.
        std::string buffer(size_t(c.size) + 8, '\x7f');  // guard bytes after the buffer
        ASSERT_EQ(FormatFullWidthNumber(buffer.data(), c.size, c.value, c.minDigits), 0);
        EXPECT_EQ(std::string(buffer.c_str()), c.expected);
        EXPECT_EQ(buffer.substr(size_t(c.size)), std::string(8, '\x7f')) << "wrote past the buffer";
    }
    char buffer[200];
    FormatFullWidthNumber(buffer, sizeof buffer, 9, 40);  // padding stops at 24 places
    // The 9 counts among the 24 places, at two bytes each. The 40 places asked for would need 81
    // bytes, so it is not the 200-byte buffer that limits them.
    EXPECT_EQ(std::strlen(buffer), 48u);
    EXPECT_EQ(FormatFullWidthNumber(buffer, 0, 1, 0), -1);
}

TEST(ReplaceAll, InsertedCopiesAreNotReplacedAgain) {
    std::string text = "ab ab";
    // The string version takes the replacement first and the searched text second; the buffer
    // version takes the searched text first and the replacement last.
    EXPECT_EQ(ReplaceAllInString("abab", "ab", text), 2);
    EXPECT_EQ(text, "abab abab");
    char buffer[64] = "Hello \\p, \\p!";
    EXPECT_EQ(ReplaceAllInBuffer("\\p", buffer, sizeof buffer, "100%"), 2);
    EXPECT_STREQ(buffer, "Hello 100%, 100%!");
}

TEST(ReplaceAll, MatchesStartOnWholeCharacters) {
    // The second byte of ソ followed by n must not read as backslash-n.
    std::string text = SO "n\\n";
    // The bytes are 83 5C 6E 5C 6E. A search byte by byte would also match at the second byte and
    // answer 2, breaking the character apart.
    EXPECT_EQ(ReplaceAllInString("\n", "\\n", text), 1);
    EXPECT_EQ(text, SO "n\n");
}

TEST(ReplaceAll, BufferKeepsWhatFitsOnWholeCharacters) {
    char buffer[8 + 4];
    std::memset(buffer, '\x7f', sizeof buffer);
    std::strcpy(buffer, "x\\t");
    // The full result would need 9 bytes and a terminator. The replacement still counts as one
    // although its last character is dropped.
    EXPECT_EQ(ReplaceAllInBuffer("\\t", buffer, 8, HIRA_A HIRA_A HIRA_A HIRA_A), 1);
    EXPECT_STREQ(buffer, "x" HIRA_A HIRA_A HIRA_A);  // 7 bytes and the terminator
    EXPECT_EQ(buffer[8], '\x7f');
    // An empty search text matches nothing, instead of matching endlessly at the same place.
    EXPECT_EQ(ReplaceAllInBuffer("", buffer, 8, "y"), 0);
}

// The font is created once and shared by the suite, while gtest builds a new fixture, and so an
// empty lines record, for each test.
class TextLinesTest : public ::testing::Test {
protected:
    static int font;
    static void SetUpTestSuite() { font = CreateFontToHandle("MS Gothic", 16, -1, -1, -1, -1, 0); }
    static void TearDownTestSuite() { DeleteFontToHandle(font); }
    TextLines lines{};
    std::string Line(int i) const { return lines.line[i]; }
};
int TextLinesTest::font = -1;

TEST_F(TextLinesTest, LineFeedsAreSkippedAndBackslashNBreaks) {
    ASSERT_NE(font, -1);
    // A width of -1 turns wrapping off, so only a written backslash-n can break the line.
    SplitTextLines("ab\ncd", font, -1, 1.0, lines);
    EXPECT_EQ(lines.count, 1);
    EXPECT_EQ(Line(0), "abcd");
    SplitTextLines("ab\\ncd\\n", font, -1, 1.0, lines);
    EXPECT_EQ(lines.count, 3);  // the empty last line is drawn too
    EXPECT_EQ(Line(1), "cd");
    SplitTextLines("  a\\qb", font, -1, 1.0, lines);  // one leading space; \q is just q
    EXPECT_EQ(Line(0), " aqb");
}

TEST_F(TextLinesTest, WrapsAtThePixelWidthWithoutSplittingCharacters) {
    const int wide = GetTextWidth(HIRA_A, 2, font);
    ASSERT_GT(wide, 0);
    // The limit has room for "a" and one wide character; the second would pass it by the width of
    // "a", so it moves whole to the next line.
    SplitTextLines("a" HIRA_A HIRA_A "b", font, 2 * wide, 1.0, lines);
    EXPECT_EQ(lines.count, 2);
    EXPECT_EQ(Line(0), "a" HIRA_A);
    EXPECT_EQ(Line(1), HIRA_A "b");
    // Measured times the scale.
    SplitTextLines(HIRA_A HIRA_A, font, 2 * wide, 2.0, lines);
    // At scale 2 one character measures exactly the limit and still fits; the second would bring
    // the line to twice that, so it wraps.
    EXPECT_EQ(lines.count, 2);
}

TEST_F(TextLinesTest, ABoxNarrowerThanACharacterStopsAfter128Lines) {
    // No character fits in one pixel, so each break leaves an empty line and the text never
    // advances; the cap on lines is what ends the loop.
    SplitTextLines("abc", font, 1, 1.0, lines);
    EXPECT_EQ(lines.count, 128);
    for (int i = 0; i < lines.count; ++i) EXPECT_EQ(Line(i), "");
}

TEST_F(TextLinesTest, ALineKeepsItsTerminatorWhenATwoByteCharacterMeetsTheEnd) {
    // A line holds 255 bytes and its terminator. What comes after is dropped, the single-byte "b"
    // included, and a full line doesn't start another.
    const std::string text = std::string(255, 'a') + HIRA_A + "b";
    SplitTextLines(text.c_str(), font, -1, 1.0, lines);
    EXPECT_EQ(Line(0), std::string(255, 'a'));
    EXPECT_EQ(lines.count, 1);
    // Here 253 + 2 bytes fill the line exactly, so the two-byte character is kept.
    const std::string exact = std::string(253, 'a') + HIRA_A;
    SplitTextLines(exact.c_str(), font, -1, 1.0, lines);
    EXPECT_EQ(Line(0), exact);
}

TEST_F(TextLinesTest, BoxesRefuseARightEdgeLeftOfTheLeft) {
    EXPECT_EQ(DrawWrappedText(100, 0, 99, "a", 0, font), -1);
    EXPECT_EQ(DrawWrappedTextScaled(100, 0, 99, "a", 0, font, 2.0, 2.0), -1);
}

}  // namespace

// Placement: each helper draws exactly what the plain call at its computed
// position draws.

namespace {

// Clears the trace, runs the drawing and keeps two opposite corners of each command. Equal results
// therefore mean the same number of quads, in the same order, at the same place and size; colour
// and image are not compared.
template <typename Draw>
std::vector<std::vector<float>> TraceOf(Draw draw) {
    ResetDrawTrace();
    draw();
    std::vector<std::vector<float>> corners;
    for (const DrawCommand& c : GetDrawTrace()) corners.push_back({c.x[0], c.y[0], c.x[2], c.y[2]});
    return corners;
}

TEST_F(KitNoGraphicsTest, HelpersPlaceTextWhereTheySay) {
    const int font = CreateFontToHandle("MS Gothic", 16, -1, -1, -1, -1, 0);
    const int w = GetTextWidth("abc", 3, font);
    EXPECT_EQ(TraceOf([&] { DrawTextCentered(100, font, "abc", 50, 0); }),
              TraceOf([&] { DrawText(100 - w / 2, 50, "abc", 0, font); }));
    EXPECT_EQ(TraceOf([&] { DrawTextRightAlignedScaled(100, 50, 0, 1.5, 2.0, "abc", font); }),
              TraceOf([&] { DrawTextScaled(int(100 - 1.5 * w), 50, 1.5, 2.0, "abc", 0, font); }));
    // The width is halved as an integer before scaling: a width of 25 at scale 2.0 shifts the line
    // by 24, not 25. Each line is centred on its own width, and the second sits 16 * 2 lower.
    EXPECT_EQ(TraceOf([&] { DrawMultilineCentered("abc\\nab", 100, 10, 0, font, 2.0, 2.0); }),
              TraceOf([&] {
                  DrawTextScaled(int(100 - 2.0 * (w / 2)), 10, 2.0, 2.0, "abc", 0, font);
                  DrawTextScaled(int(100 - 2.0 * (GetTextWidth("ab", 2, font) / 2)), 10 + 32, 2.0, 2.0, "ab", 0, font);
              }));
    // The right edge is one pixel short of the whole text, so "c" wraps to a line one font height
    // (16) lower.
    EXPECT_EQ(TraceOf([&] { DrawWrappedText(10, 20, 10 + w - 1, "abc", 0, font); }),
              TraceOf([&] {
                  DrawText(10, 20, "ab", 0, font);
                  DrawText(10, 36, "c", 0, font);
              }));
    DeleteFontToHandle(font);
}

TEST_F(KitNoGraphicsTest, MessageLinesAreDrawnLineUnderLine) {
    SetUpMessageWindow();
    ResetMessageWindow(0);
    RunMessageTypewriter("A\\nB\\nC", 0, 0);
    const int font = FontHandles.medium;
    EXPECT_EQ(TraceOf([&] { DrawMessageLines(font, 15, 284, 0, 3, 1.0); }), TraceOf([&] {
                  for (int i = 0; i < 3; ++i) DrawText(15, 284 + i * 19, std::string(1, char('A' + i)).c_str(), 0, font);
              }));
    // Six lines are asked for but only the three with text draw anything. The spacing grows with
    // the scale, from 19 to 38.
    EXPECT_EQ(TraceOf([&] { DrawMessageLines(font, 15, 284, 0, 6, 2.0); }), TraceOf([&] {
                  for (int i = 0; i < 3; ++i)
                      DrawTextScaled(15, 284 + i * 38, 2.0, 2.0, std::string(1, char('A' + i)).c_str(), 0, font);
              }));
    // The widest line.
    EXPECT_EQ(MeasureMessageWidth(font), GetTextWidth("A", 1, font));
}

}  // namespace
