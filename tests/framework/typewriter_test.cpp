// The message typewriter: pacing, control codes, wrapping and scrolling, as a
// table of texts against the results of each call and the lines they leave.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/fonts.h"
#include "framework/typewriter.h"

namespace {

// Code page 932 bytes of a few characters.
#define HIRA_A "\x82\xa0"   // あ
// Escapes keep these bytes independent of the encoding of the source. Each escape ends with its
// own literal before neighbours are joined, so HIRA_A "b" does not take the b for another hex
// digit.
#define HIRA_I "\x82\xa2"   // い
// The second bytes of this mark and the next, 0x42 and 0x41, are also the ASCII letters B and A,
// so a walk over single bytes would take half a mark for a letter.
#define MARU "\x81\x42"     // 。
#define TEN "\x81\x41"      // 、

struct TypewriterCase {
    const char* name;
    std::string text;
    // Calls per typed step: 3 types on calls 2 and 5, counted from 0, while 0 types on to the next
    // stop or the end within one call.
    uint8_t speed;
    std::set<int> advanceAt;  // calls (from 0) made with the advance flag
    std::set<int> closeAt;    // calls made with the close flag
    // 1 means the text is still being typed or is pausing, 2 that it waits for the button, 3 that
    // the end is reached, 0 that the close was acknowledged. A caller's code comes back as its
    // character value, so \x gives 120.
    std::vector<int> results; // one per call
    std::vector<std::string> lines;
};

std::string Repeat(char c, int n) { return std::string(size_t(n), c); }

const std::vector<TypewriterCase>& Cases() {
    // Paced rows can be added up: at speed 2, A\wB takes 2 calls for A, 4 for the pause and 2 for
    // B, which gives eight 1s before the 3.
    static const std::vector<TypewriterCase> cases = {
        {"speed 3 types on every third call", "AB", 3, {}, {}, {1, 1, 1, 1, 1, 1, 3}, {"AB", "", ""}},
        {"speed 1 types on every call", "AB", 1, {}, {}, {1, 1, 3}, {"AB", "", ""}},
        {"speed 0 types up to the button", "AB\\bCD", 0, {2}, {}, {2, 2, 1, 3}, {"ABCD", "", ""}},
        {"two-byte characters are one step each", HIRA_A HIRA_I, 1, {}, {}, {1, 1, 3}, {HIRA_A HIRA_I, "", ""}},
        {"the button types up to the next stop, skipping pauses", "ABC\\wDEF\\bGH", 3, {1}, {},
         {1, 2}, {"ABCDEF", "", ""}},
        {"a pause lasts twice the speed", "A\\wB", 2, {}, {}, {1, 1, 1, 1, 1, 1, 1, 1, 3}, {"AB", "", ""}},
        {"a doubled backslash types one, paced", "\\\\x", 1, {}, {}, {1, 1, 3}, {"\\x", "", ""}},
        {"\\c clears the window", "AB\\nCD\\cEF", 0, {}, {}, {3}, {"EF", "", ""}},
        {"\\e ends the text; close acknowledges it", "AB\\eCD", 0, {}, {2}, {3, 3, 0, 3}, {"AB", "", ""}},
        {"the end needs the close flag", "A", 0, {}, {1}, {3, 0, 3}, {"A", "", ""}},
        {"a caller's code is returned once", "A\\xB", 0, {}, {}, {120, 3}, {"AB", "", ""}},
        {"a lone backslash at the end is skipped", "AB\\", 0, {}, {}, {3}, {"AB", "", ""}},
        {"a backslash before a two-byte character is dropped", "\\" HIRA_A, 0, {}, {}, {3}, {HIRA_A, "", ""}},
        {"code bytes that read like results are skipped", "A\\\x01" "B\\\x03" "C\\\xff" "D", 0, {}, {},
         {3}, {"ABCD", "", ""}},
        {"a line feed byte starts a line", "A\nB", 1, {}, {}, {1, 1, 3}, {"A", "B", ""}},
        {"four lines scroll the first away", "L1\\nL2\\nL3\\nL4", 0, {}, {}, {3}, {"L2", "L3", "L4"}},
        {"a line breaks before column 44", Repeat('a', 50), 0, {}, {}, {3}, {Repeat('a', 44), Repeat('a', 6), ""}},
        {"a space at column 44 stays; the next character breaks", Repeat('a', 44) + " b", 0, {}, {}, {3},
         {Repeat('a', 44) + " ", "b", ""}},
        {"only one closing mark is let past the wrap", Repeat('a', 44) + MARU TEN, 0, {}, {}, {3},
         {Repeat('a', 44) + MARU, TEN, ""}},
        {"a two-byte character starting at column 43 stays whole", Repeat('a', 43) + HIRA_A "b", 0, {}, {}, {3},
         {Repeat('a', 43) + HIRA_A, "b", ""}},
        {"a two-byte character at column 44 breaks", Repeat('a', 44) + HIRA_A, 0, {}, {}, {3},
         {Repeat('a', 44), HIRA_A, ""}},
        {"wrapping and scrolling together", Repeat('a', 44 * 3) + "bc", 0, {}, {}, {3},
         {Repeat('a', 44), Repeat('a', 44), "bc"}},
    };
    return cases;
}

class TypewriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpMessageWindow();
        // ResetMessageWindow leaves this counter alone, so a pause cut short in an earlier test
        // could otherwise shorten one here.
        MessagePauseCounter = 0;
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (int i = 0; i < MessageWindow.lineCount; ++i) out.emplace_back(MessageWindow.text + i * MessageWindow.lineLength);
        return out;
    }
};

TEST_F(TypewriterTest, TextsGiveTheirResultsAndLines) {
    for (const TypewriterCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // The rows share one global window, so each has to start from empty lines and read
        // position 0. The pause counter carries over, so a row that ended inside a pause would
        // change the pacing of a later one.
        ResetMessageWindow(c.speed);
        std::vector<int> results;
        for (int call = 0; call < int(c.results.size()); ++call)
            results.push_back(RunMessageTypewriter(c.text.c_str(), c.advanceAt.count(call) ? 1 : 0,
                                                   c.closeAt.count(call) ? 1 : 0));
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(Lines(), c.lines);
    }
}

TEST_F(TypewriterTest, NothingToTypeWhenNotSetUpOrPastTheText) {
    ResetMessageWindow(0);
    EXPECT_EQ(RunMessageTypewriter("ABCD", 0, 0), 3);
    // The caller changed texts without a reset: the read position is beyond it.
    EXPECT_EQ(RunMessageTypewriter("AB", 0, 0), -1);
    MessageWindow.enabled = 0;
    ResetMessageWindow(0);
    EXPECT_EQ(RunMessageTypewriter("AB", 0, 0), -1);
    MessageWindow.enabled = 1;
}

TEST_F(TypewriterTest, ResetEmptiesTheWindowButKeepsThePauseCounter) {
    ResetMessageWindow(2);
    RunMessageTypewriter("\\wA", 0, 0);  // the pause starts: counter 1
    ResetMessageWindow(2);
    EXPECT_EQ(MessageWindow.readPos, 0);
    EXPECT_EQ(MessagePauseCounter, 1);
    // The next pause is one call shorter.
    std::vector<int> results;
    for (int i = 0; i < 4; ++i) results.push_back(RunMessageTypewriter("\\wA", 0, 0));
    // Three calls finish the four-call pause begun before the reset, and the fourth is the first
    // of the two that A needs. The position is therefore 2, just past the code, with no letter
    // typed yet.
    EXPECT_EQ(results, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(MessageWindow.readPos, 2);
    EXPECT_EQ(MessageWindow.text[0], 0);
}

TEST_F(TypewriterTest, LinesNeverOutgrowTheirBytesWithLongTwoByteTexts) {
    std::string text;
    // Every character takes two bytes, so 22 of them fill 44 columns. Seven such lines hold 154
    // characters, a multiple of 7, so the next character is a mark that meets the wrap column and
    // is let past it.
    for (int i = 0; i < 200; ++i) text += (i % 7 == 0) ? MARU : HIRA_A;
    ResetMessageWindow(0);
    EXPECT_EQ(RunMessageTypewriter(text.c_str(), 0, 0), 3);
    for (const std::string& line : Lines()) {
        EXPECT_LE(line.size(), 47u);
        EXPECT_EQ(line.size() % 2, 0u) << "a two-byte character was split";
    }
}

}  // namespace
