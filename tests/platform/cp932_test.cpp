// Code page 932 stepping and conversion.
#include <gtest/gtest.h>

#include "platform/cp932.h"

TEST(Cp932, LeadBytesAreTheTwoRangesOnly) {
    const struct {
        unsigned char byte;
        bool lead;
    } cases[] = {{0x5C, false}, {0x80, false}, {0x81, true}, {0x9F, true}, {0xA0, false},
                 {0xDF, false}, {0xE0, true},  {0xFC, true}, {0xFD, false}};
    for (const auto& c : cases) EXPECT_EQ(IsLeadByte(c.byte), c.lead) << int(c.byte);
}

TEST(Cp932, CharactersAreSteppedWhole) {
    EXPECT_EQ(CharByteCount(""), 0);
    EXPECT_EQ(CharByteCount(nullptr), 0);
    EXPECT_EQ(CharByteCount("a"), 1);
    EXPECT_EQ(CharByteCount("\x83\x5C"), 2);  // second byte '\'
    EXPECT_EQ(CharByteCount("\x83"), 1);      // a lead byte at the end stands alone
    EXPECT_EQ(CountChars("a\x82\xa0\xb1\x83\x5C" "b"), 5);  // a, two-byte, half-width kana, two-byte, b
    EXPECT_EQ(CountChars("\x82"), 1);
}

TEST(Cp932, ConvertsToUtf8AndBackDroppingWhatDoesNotConvert) {
    const std::string text = "A\x82\xa0\x83\x5C";  // "A", "あ", "ソ"
    EXPECT_EQ(Cp932ToUtf8(text), "A\xe3\x81\x82\xe3\x82\xbd");
    EXPECT_EQ(Utf8ToCp932(Cp932ToUtf8(text)), text);
    EXPECT_EQ(Cp932ToUtf8("a\xFF" "b"), "ab");
}
