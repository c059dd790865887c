// Talk texts, choice lists and the talk window's answers: the parsed text
// with every replacement and control line, the limits of every field and
// buffer, double-byte characters whose second byte is a backslash, names
// that hold backslashes, the stand check, and the return codes of yes/no,
// shop and list boxes under scripted buttons.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "data/progress.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "event_fixture.h"

namespace {

const TalkNames kNames{"Mira", "Potion x2", "Pip", 0, "Kestrel", "Fennet"};

class TalkTest : public EventTest {
protected:
    // Presses `b` for one talk frame; answers RunTalk's value.
    int Press(Button b, uint8_t hold = 0) {
        Hold(b);
        UpdateInputCounters();
        const int r = RunTalk(hold, 0);
        Hold(b, false);
        UpdateInputCounters();
        return r;
    }
    // Puts the window in its choice state in `mode`.
    void Choosing(TalkWindowMode mode) {
        TalkWindowState.state = TalkChoosing;
        TalkWindowState.windowMode = mode;
        TalkWindowState.cursor = 0;
    }
};

TEST_F(TalkTest, AParsedTalkTextHasEveryReplacementAndControlCode) {
    const std::string file =
        "Old Bren\r\n"
        "12_3\r\n"
        "Hello \\p, the \\g.\r\n"
        "\\oYoung Bren\r\n"
        "I have \\t for \\d\\nand \\f with \\q.\r\n"
        "\\s14_2\r\n"
        "Mid \\s and \\x gone \\o too\r\n"
        "\\x5\r\n"
        "\\j7\r\n"
        "\\lBig\x81\x45" "end\r\n"
        "\\bkept line\r\n"
        "last";
    ParseTalkText(file.data(), file.size(), kNames);
    const TalkWindowStateRecord& w = TalkWindowState;
    EXPECT_STREQ(w.speakerName, "Old Bren");
    EXPECT_EQ(w.standCharacter, 12);
    EXPECT_EQ(w.expression, 3);
    EXPECT_EQ(w.nameCount, 1);
    EXPECT_STREQ(w.nameTable[0], "Young Bren");
    ASSERT_EQ(w.standCount, 2);
    EXPECT_EQ(w.standTable[0], 14);
    EXPECT_EQ(w.standTable[1], 7);
    ASSERT_EQ(w.expressionCount, 3);
    EXPECT_EQ(w.expressionTable[0], 2);
    EXPECT_EQ(w.expressionTable[1], 5);
    EXPECT_EQ(w.expressionTable[2], 0) << "a stand line without \"_\" is expression 0";
    EXPECT_STREQ(TalkText,
                 "Hello Mira, the Girl."
                 "\\c\\o"
                 "I have Potion x2 for Pip\nand Kestrel with Fennet."
                 "\\c\\s"
                 "Mid  and  gone  too"
                 "\\c\\x"
                 "\\c\\j"
                 "\\c\\lBig\x81\x45\\wend\n"
                 "\\bkept line\n"
                 "last");
}

TEST_F(TalkTest, TheSecondByteOfADoubleByteCharacterIsNeverACode) {
    // 0x83 0x5C is one character whose second byte is a backslash.
    const std::string file = "A\r\n0\r\n\x83\x5Cn\x83\x5Cp \\p\r\n\\x3";
    ParseTalkText(file.data(), file.size(), kNames);
    EXPECT_STREQ(TalkText, "\x83\x5Cn\x83\x5Cp Mira\\c\\x");
    EXPECT_EQ(TalkWindowState.expressionTable[0], 3);
}

TEST_F(TalkTest, NamesAreTextNeverCodes) {
    TalkNames names = kNames;
    names.player = "\\c\\eBob";
    names.parameter = "a\nb";
    names.doll = "Pi\x83";  // cut inside a double-byte character
    names.sex = 1;
    const std::string file = "A\r\n0\r\n\\p|\\t|\\d|\\g";
    ParseTalkText(file.data(), file.size(), names);
    EXPECT_STREQ(TalkText, "\\\\c\\\\eBob|ab|Pi|Boy");
}

TEST_F(TalkTest, EveryFieldAndTheTextKeepTheirLimits) {
    std::string file = std::string(60, 'N') + "\r\n99999_99\r\n";
    for (int i = 0; i < 40; ++i) file += "\\o" + std::string(50, 'o') + "\r\n";
    for (int i = 0; i < 200; ++i) file += std::string(300, 'x') + "\\p\r\n";
    TalkNames names = kNames;
    const std::string longName(200, 'P');
    names.player = longName.c_str();
    ParseTalkText(file.data(), file.size(), names);
    const TalkWindowStateRecord& w = TalkWindowState;
    EXPECT_EQ(std::strlen(w.speakerName), 31u);
    EXPECT_EQ(w.standCharacter, 0) << "an unknown stand is no stand";
    EXPECT_EQ(w.expression, 0);
    EXPECT_EQ(w.nameCount, 32);
    EXPECT_EQ(std::strlen(w.nameTable[31]), 31u);
    EXPECT_LT(std::strlen(TalkText), size_t(kTalkTextCapacity));
    EXPECT_EQ(TalkText[0], '\\');
    // Each line was cut to 127 bytes, so no "\p" survived; a replacement
    // into a small buffer fills it and stops.
    char small[12];
    ApplyTalkReplacements("ab\\pcd", small, sizeof small, names);
    EXPECT_STREQ(small, "abPPPPPPPPP");
    ApplyTalkReplacements("\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0", small, sizeof small, names);
    EXPECT_EQ(std::strlen(small), 10u) << "never half a character";
}

TEST_F(TalkTest, StandPicturesOutsideTheStandTableAreRefused) {
    const struct {
        const char* line;
        int character, expression;
    } cases[] = {{"12", 12, 0}, {"12_11", 12, 11}, {"12_12", 0, 0}, {"1024_0", 0, 0}, {"-3_1", 0, 0}};
    for (const auto& c : cases) {
        const std::string file = std::string("A\r\n") + c.line + "\r\n\\s" + c.line + "\r\n\\x40";
        ParseTalkText(file.data(), file.size(), kNames);
        EXPECT_EQ(TalkWindowState.standCharacter, c.character) << c.line;
        EXPECT_EQ(TalkWindowState.expression, c.expression) << c.line;
        EXPECT_EQ(TalkWindowState.standTable[0], c.character) << c.line;
        EXPECT_EQ(TalkWindowState.expressionTable[1], 0) << "expression 40 is refused";
    }
}

TEST_F(TalkTest, YesNoAndShopBoxesAnswerWithTheirReturnCodes) {
    const struct {
        TalkWindowMode mode;
        std::vector<Button> moves;
        Button finish;
        int result;
    } cases[] = {
        {TalkYesNo, {}, ButtonConfirm, 0},
        {TalkYesNo, {ButtonDown}, ButtonConfirm, 2},
        {TalkYesNo, {ButtonDown, ButtonUp}, ButtonConfirm, 0},
        {TalkYesNo, {}, ButtonCancel, 2},
        {TalkShop, {}, ButtonConfirm, 2},
        {TalkShop, {ButtonDown}, ButtonConfirm, 3},
        {TalkShop, {ButtonUp}, ButtonConfirm, 0},
        {TalkShop, {ButtonDown}, ButtonCancel, 0},
    };
    for (const auto& c : cases) {
        Choosing(c.mode);
        for (Button b : c.moves) EXPECT_EQ(Press(b), 1);
        EXPECT_EQ(Press(c.finish), c.result);
        EXPECT_EQ(TalkWindowState.state, TalkIdle);
    }
}

// The list box is drawn in nine slices of its picture, frame after frame:
// cutting them must leave the picture itself in place.
TEST_F(TalkTest, TheListFrameKeepsItsPictureFromFrameToFrame) {
    const std::vector<uint8_t> white(174 * 76 * 4, 255);
    const int box = MakeImageFromPixels(174, 76, white.data());
    ASSERT_GT(box, 0);
    for (int frame = 0; frame < 3; ++frame) {
        ResetDrawTrace();
        DrawListFrame(box, 300, 100);
        ASSERT_TRUE(IsImageValid(box)) << "frame " << frame;
        std::vector<std::pair<float, float>> corners;
        for (const DrawCommand& d : GetDrawTrace())
            if (d.kind == DrawKind::Quad) corners.emplace_back(d.x[0], d.y[0]);
        const std::vector<std::pair<float, float>> expected = {
            {300, 100}, {306, 100}, {466, 100}, {300, 106}, {306, 106}, {466, 106}, {300, 259}, {306, 259}, {466, 259}};
        EXPECT_EQ(corners, expected) << "frame " << frame;
    }
    DeleteImage(box);
}

TEST_F(TalkTest, ListsShowRowsByStoryFlagsAndScrollFiveAtATime) {
    std::string csv = "flag,text,value\r\n";
    for (int i = 0; i < 8; ++i) csv += std::to_string(300 + i) + ",Row " + std::to_string(i) + "," +
                                       std::to_string(100 + i) + "\r\n";
    for (int i = 0; i < 7; ++i) SetStoryFlag(300 + i, 1);  // the eighth stays hidden
    ParseTalkList(csv.data(), csv.size(), 0);
    const TalkWindowStateRecord& w = TalkWindowState;
    ASSERT_EQ(w.rowCount, 7);
    EXPECT_STREQ(w.rows[6].text, "Row 6");
    EXPECT_EQ(w.cancelValue, 106);
    Choosing(TalkList);
    for (int i = 0; i < 4; ++i) Press(ButtonDown);
    EXPECT_EQ(w.cursor, 4);
    EXPECT_EQ(w.scrollTop, 0);
    Press(ButtonDown);
    EXPECT_EQ(w.scrollTop, 1) << "row 5 scrolls the view by one";
    // Held: the next moves come at 33 and 41 frames.
    Choosing(TalkList);
    Hold(ButtonDown);
    std::vector<int> moved;
    for (int f = 1; f <= 48; ++f) {
        UpdateInputCounters();
        const int before = w.cursor;
        RunTalk(0, 0);
        if (w.cursor != before) moved.push_back(f);
    }
    Hold(ButtonDown, false);
    EXPECT_EQ(moved, (std::vector<int>{1, 33, 41}));
    for (int i = 0; i < 10; ++i) Press(ButtonDown);
    EXPECT_EQ(w.cursor, 6) << "stops at the last row";
    EXPECT_EQ(Press(ButtonConfirm), 0);
    EXPECT_EQ(w.chosenValue, 106);
    Choosing(TalkList);
    Press(ButtonDown);
    EXPECT_EQ(Press(ButtonCancel), 0);
    EXPECT_EQ(w.chosenValue, 106) << "cancel takes the last row's value";

    // Two-flag rows show text B once flag B is set; bad rows are skipped.
    const std::string two = "h\r\n300,400,Closed,Open,7\r\nbroken row\r\n9000,1,X,Y,8\r\n";
    ParseTalkList(two.data(), two.size(), 1);
    ASSERT_EQ(w.rowCount, 1);
    EXPECT_STREQ(w.rows[0].text, "Closed");
    SetStoryFlag(400, 1);
    ParseTalkList(two.data(), two.size(), 1);
    EXPECT_STREQ(w.rows[0].text, "Open");
    // Nothing shown: one empty row.
    ParseTalkList("h\r\n", 3, 0);
    EXPECT_EQ(w.rowCount, 1);
    EXPECT_EQ(w.rows[0].text[0], 0);
}

TEST_F(TalkTest, ARowWithATextLongerThanARowHoldsKeepsItsPlaceAndValueWithTheTextCut) {
    // 70 and 90 bytes of text: each row is kept, its text cut to 63 bytes
    // (a double-byte character is never cut in half), and the last row's
    // value stays the cancel value.
    const std::string a(70, 'a'), b(90, 'b');
    const std::string kanji = std::string(62, 'k') + "\x82\xa0" + "tail";  // the pair would end at byte 64
    SetStoryFlag(300, 1);
    const std::string one = "h\r\n300," + a + ",11\r\n300," + kanji + ",12\r\n300,Leave,13\r\n";
    ParseTalkList(one.data(), one.size(), 0);
    const TalkWindowStateRecord& w = TalkWindowState;
    ASSERT_EQ(w.rowCount, 3);
    EXPECT_EQ(std::string(w.rows[0].text), a.substr(0, 63));
    EXPECT_EQ(w.rows[0].value, 11);
    EXPECT_EQ(std::string(w.rows[1].text), std::string(62, 'k'));
    EXPECT_EQ(w.rows[1].value, 12);
    EXPECT_EQ(w.cancelValue, 13);

    // A line holds 127 bytes: one long text a row.
    const std::string two = "h\r\n300,400," + a + ",Short,21\r\n300,400,Keep," + b + ",22\r\n";
    ParseTalkList(two.data(), two.size(), 1);
    ASSERT_EQ(w.rowCount, 2);
    EXPECT_EQ(std::string(w.rows[0].text), a.substr(0, 63));
    EXPECT_EQ(w.rows[0].value, 21);
    EXPECT_STREQ(w.rows[1].text, "Keep");
    EXPECT_EQ(w.cancelValue, 22);
    SetStoryFlag(400, 1);
    ParseTalkList(two.data(), two.size(), 1);
    ASSERT_EQ(w.rowCount, 2);
    EXPECT_STREQ(w.rows[0].text, "Short");
    EXPECT_EQ(std::string(w.rows[1].text), b.substr(0, 63));
    // An empty text still makes the row unreadable.
    const std::string empty = "h\r\n300,,5\r\n300,Ok,6\r\n";
    ParseTalkList(empty.data(), empty.size(), 0);
    ASSERT_EQ(w.rowCount, 1);
    EXPECT_STREQ(w.rows[0].text, "Ok");
}

TEST_F(TalkTest, ATalkFromItsFileTypesAndClosesAndAChoiceListLoadsTheChosenFile) {
    WriteFile("dat\\rv_dat5\\script\\talk\\000\\00009.txt", std::string("Sign\r\n0\r\nNorth: Mistral Road"));
    WriteFile("dat\\rv_dat5\\script\\list\\0003.csv", std::string("h\r\n300,Left,21\r\n300,Right,22\r\n"));
    WriteFile("dat\\rv_dat5\\script\\event\\000\\00022.evs", PageBytes({{6, 80, 1}}));
    SetStoryFlag(300, 1);
    Settings.messageSpeed = 1;
    Start({{47, 9, 3}});
    Hold(ButtonConfirm);
    int frames = 0;
    while (TalkWindowState.state != TalkChoosing && frames < 200) {
        Hold(ButtonConfirm, frames % 2 == 0);
        Run();
        ++frames;
    }
    Hold(ButtonConfirm, false);
    Run();
    ASSERT_EQ(TalkWindowState.state, TalkChoosing) << "the list opens after the text";
    Hold(ButtonDown);
    Run();
    Hold(ButtonDown, false);
    Hold(ButtonConfirm);
    Run();
    Hold(ButtonConfirm, false);
    EXPECT_TRUE(Flag(80)) << "event file 22 ran";
    // A talk whose file is missing ends at once.
    Start({{5, 404}, {6, 81, 1}});
    Run();
    EXPECT_TRUE(Flag(81));
}

}  // namespace
