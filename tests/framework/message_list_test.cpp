// Message-list files: lines from the file, numbered defaults for missing,
// empty and unread lines, and over-long lines.
#include <gtest/gtest.h>

#include <string>

#include "data/data_paths.h"
#include "framework/message_list.h"
#include "platform/text.h"
#include "framework_fixture.h"
#include "platform/files.h"
#include "support/demo_game.h"

namespace {

// Loads a message list from a file the test writes, or leaves missing, and reads it back by index.
// The count passed to Load, not the file's length, decides which indices answer. Line builds a
// std::string, which must not be given a null pointer, so indices expected to have no line are
// checked through GetMessageLine directly.
class MessageListTest : public FrameworkTest {
protected:
    MessageList list{};
    void Write(const std::string& text) { WriteGameText("dat\\rv_dat1\\common\\message\\Test.txt", text); }
    void Load(int count) { LoadMessageList("pre", count, list, "Test.txt", kMessageFolder); }
    std::string Line(int i) const { return GetMessageLine(i, list); }
};

TEST_F(MessageListTest, MissingFileGivesEveryDefault) {
    Load(3);
    EXPECT_EQ(Line(0), "pre000");
    EXPECT_EQ(Line(2), "pre002");
    EXPECT_EQ(GetMessageLine(3, list), nullptr);
    EXPECT_EQ(GetMessageLine(-1, list), nullptr);
}

TEST_F(MessageListTest, MissingAndEmptyLinesGetDefaultsInPlace) {
    Write("first\r\n\r\nthird\r\n");
    // Six lines are asked of a three-line file: index 1 is empty and 3 to 5 lie past the end, yet
    // "third" keeps index 2.
    Load(6);
    EXPECT_EQ(Line(0), "first");
    EXPECT_EQ(Line(1), "pre001");
    EXPECT_EQ(Line(2), "third");
    EXPECT_EQ(Line(3), "pre003");
    EXPECT_EQ(Line(5), "pre005");
}

TEST_F(MessageListTest, ExtraLinesAreNotRead) {
    Write("a\r\nb\r\nc");
    Load(2);
    EXPECT_EQ(Line(1), "b");
    EXPECT_EQ(GetMessageLine(2, list), nullptr);
}

TEST_F(MessageListTest, OverLongLinesAreCutAndDoNotSpillIntoTheNext) {
    // 254 bytes, then a two-byte character across the 255-byte limit.
    Write(std::string(254, 'x') + "\x82\xa0" + "tail\r\nnext\r\n");
    Load(2);
    // Byte 255 would be the character's first half, so the whole character is dropped.
    EXPECT_EQ(Line(0), std::string(254, 'x'));
    EXPECT_EQ(Line(1), "next");
}

TEST_F(MessageListTest, FreeingEmptiesTheListOnce) {
    Write("a\r\n");
    Load(1);
    FreeMessageList(list);
    // The count stays 1, so index 0 is still in range and the null below means the line itself is
    // gone.
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(GetMessageLine(0, list), nullptr);
    FreeMessageList(list);
}

TEST_F(MessageListTest, DemoListsAreCodePage932ThroughTheArchives) {
    SetGameFolder(DemoGameFolder());
    const struct {
        const char* file;
        int count;
    } lists[] = {{"SexSelectMessage.txt", 1}, {"PauseMessage.txt", 6},       {"DollSealMapMessage.txt", 5},
                 {"TextInputMessage.txt", 4}, {"TextInputCaption.txt", 3}, {"TextInputCheckMessage.txt", 1},
                 {"ConfigMessage.txt", 10}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.file);
        LoadMessageList("pre", l.count, list, l.file, kMessageFolder);
        for (int i = 0; i < l.count; ++i) {
            const std::string line = Line(i);
            // A default starts with the prefix, which exposes a line the file lacks.
            EXPECT_NE(line.substr(0, 3), "pre") << "line " << i << " missing";
            // Bytes that are not valid in the code page would not survive the round trip.
            EXPECT_EQ(Utf8ToCp932(Cp932ToUtf8(line)), line) << "line " << i << " is not code page 932";
        }
    }
    LoadMessageList("pre", 1, list, "PauseMessage.txt", kMessageFolder);
    // The backslash and p come back as two plain characters, not expanded by loading.
    EXPECT_EQ(Line(0), "See how \\p's puppets are doing.");
}

}  // namespace
