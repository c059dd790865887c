// Reading INI profile values the way Windows does.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/ini.h"
#include "support/temp_folder.h"

namespace {

TEST(IniTest, ValuesAreFoundWithoutRegardToCaseAndBlanks) {
    // Latest also stands in [Other], ahead of [ version ], so a lookup that ignored sections would
    // return 9.9. Empty has an equals sign and yields "", while NoEquals has none and counts as
    // missing.
    const char* text =
        "; a comment\r\n"
        "[Other]\r\nLatest=9.9\r\n"
        "[ version ]\r\n"
        "  latest = 1.104  \r\n"
        "Latest=2.0\r\n"
        "Quoted = \"a b\"\r\n"
        "Empty=\r\n"
        "NoEquals\r\n";
    const struct {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Version", "Latest", "1.104"},  // the first match wins
        {"VERSION", "quoted", "a b"},
        {"Version", "Empty", ""},
        {"Version", "NoEquals", "notkey"},
        {"Version", "Missing", "notkey"},
        {"Missing", "Latest", "notkey"},
        {"Other", "Latest", "9.9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadProfileStringFromText(text, c.section, c.key, "notkey"), c.expected) << c.section << "/" << c.key;
}

TEST(IniTest, LongValuesAreCutToTheBufferAndMissingFilesGiveTheFallback) {
    // With no size passed, 2000 characters are cut to 1023; with a size of 4, "12345" is cut to
    // "123". The result is one character shorter than the size.
    EXPECT_EQ(ReadProfileStringFromText("[S]\nK=" + std::string(2000, '7'), "S", "K", "x").size(), 1023u);
    EXPECT_EQ(ReadProfileStringFromText("[S]\nK=12345", "S", "K", "x", 4), "123");
    TempFolder folder;
    EXPECT_EQ(ReadProfileString(folder.path + "/none.ini", "S", "K", "notkey"), "notkey");
    // The unnamed stream is destroyed at the end of this statement, which writes and closes the
    // file before the next line reads it.
    std::ofstream(folder.path + "/v.ini") << "[Version]\nLatest=1.103\n";
    EXPECT_EQ(ReadProfileString(folder.path + "/v.ini", "Version", "Latest", "notkey"), "1.103");
}

}  // namespace
