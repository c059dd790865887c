// Keys pressed together in one frame on the field's menus. A rule given to
// each key acts for each key in turn, with its cursor sound: the pause menu's
// focus, bottom row, item row and yes/no question, the talk window's yes/no,
// shop and list boxes and the player sex chooser. A rule written once for
// several keys (the pause menu's close keys) acts once, and an answer to a
// question (yes, no, or the cancel that closes it), a choice or a leave ends
// the frame's input: no later rule of the frame acts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>

#include "field/pause_menu.h"
#include "field/sex_chooser.h"
#include "event_fixture.h"

namespace {

class TwoKeysTest : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        ResetPauseMenu();
    }
    void TearDown() override {
        ResetPauseMenu();
        std::memset(&TalkWindowState, 0, sizeof TalkWindowState);
        SexChooser = {};
        EventTest::TearDown();
    }
    // Presses `keys` together for one frame of `step`; answers the number of
    // cursor sounds that frame requested (all its sounds are kept in `heard`).
    int Together(std::initializer_list<Button> keys, const std::function<void()>& step) {
        for (Button b : keys) Hold(b);
        UpdateInputCounters();
        ClearEffects();
        step();
        heard = Effects();
        for (Button b : keys) Hold(b, false);
        UpdateInputCounters();
        return int(std::count(heard.begin(), heard.end(), int(SoundCursor)));
    }
    std::vector<int> heard;
    static void PauseMenuAt(uint8_t bottomFocus, int32_t bottomCursor, uint8_t cursor) {
        PauseMenuRecord& m = PauseMenuState;
        m.open = 1;
        m.state = PauseMenu;
        m.dialogStep = PauseDialogAsk;
        m.bottomFocus = bottomFocus;
        m.bottomCursor = bottomCursor;
        m.cursor = cursor;
        std::fill(std::begin(m.available), std::end(m.available), uint8_t(1));
        m.availableCount = 6;
    }
    // A talk window of three rows waiting for its answer.
    static void TalkChoosingAt(TalkWindowMode mode, uint8_t cursor) {
        std::memset(&TalkWindowState, 0, sizeof TalkWindowState);
        TalkWindowState.state = TalkChoosing;
        TalkWindowState.windowMode = mode;
        TalkWindowState.cursor = cursor;
        TalkWindowState.rowCount = 3;
    }
};

TEST_F(TwoKeysTest, ThePauseMenuTakesEveryKeyOfTheFrameInTurn) {
    struct Case {
        std::string name;
        uint8_t bottomFocus;
        int32_t bottomCursor;
        uint8_t cursor;
        std::initializer_list<Button> keys;
        uint8_t wantFocus;
        int32_t wantBottomCursor;
        uint8_t wantCursor;
        int wantSounds;
    };
    const Case cases[] = {
        // Up takes the focus to the items, then down back to the bottom row
        // with Close chosen.
        {"up and down on the bottom row", 1, 1, 2, {ButtonUp, ButtonDown}, 1, 0, 2, 2},
        {"up and down on the items", 0, 0, 2, {ButtonUp, ButtonDown}, 1, 0, 2, 1},
        {"right and left on the bottom row", 1, 0, 2, {ButtonRight, ButtonLeft}, 1, 1, 2, 2},
        {"right and left on the items", 0, 0, 2, {ButtonRight, ButtonLeft}, 0, 0, 2, 2},
        {"right alone on the items", 0, 0, 2, {ButtonRight}, 0, 0, 3, 1},
    };
    for (const Case& c : cases) {
        PauseMenuAt(c.bottomFocus, c.bottomCursor, c.cursor);
        const int sounds = Together(c.keys, PauseMenuUpdate);
        EXPECT_EQ(PauseMenuState.bottomFocus, c.wantFocus) << c.name;
        EXPECT_EQ(PauseMenuState.bottomCursor, c.wantBottomCursor) << c.name;
        EXPECT_EQ(PauseMenuState.cursor, c.wantCursor) << c.name;
        EXPECT_EQ(sounds, c.wantSounds) << c.name;
        EXPECT_EQ(PauseMenuState.state, PauseMenu) << c.name;
    }
    // The save question and the End question: up then down leaves No.
    for (PauseMenuStateId dialog : {PauseSaving, PauseToTitle}) {
        PauseMenuAt(0, 0, 4);
        PauseMenuState.state = dialog;
        PauseMenuState.dialogStep = PauseDialogAnswer;
        PauseMenuState.yesNoCursor = 0;
        EXPECT_EQ(Together({ButtonUp, ButtonDown}, PauseMenuUpdate), 2) << int(dialog);
        EXPECT_EQ(PauseMenuState.yesNoCursor, 1) << int(dialog);
        EXPECT_EQ(PauseMenuState.dialogStep, PauseDialogAnswer) << int(dialog);
    }
}

TEST_F(TwoKeysTest, TheTalkWindowsBoxesTakeUpThenDown) {
    struct Case {
        std::string name;
        TalkWindowMode mode;
        uint8_t cursor;
        std::initializer_list<Button> keys;
        uint8_t want;
        int wantSounds;
    };
    const Case cases[] = {
        {"yes/no, up and down", TalkYesNo, 0, {ButtonUp, ButtonDown}, 1, 2},
        {"yes/no, up on Yes", TalkYesNo, 0, {ButtonUp}, 0, 1},
        {"yes/no, down on No", TalkYesNo, 1, {ButtonDown}, 1, 1},
        {"shop, up and down", TalkShop, 0, {ButtonUp, ButtonDown}, 0, 2},
        {"shop, up", TalkShop, 0, {ButtonUp}, 2, 1},
        {"list, up and down in the middle", TalkList, 1, {ButtonUp, ButtonDown}, 1, 2},
        {"list, up and down on the first row", TalkList, 0, {ButtonUp, ButtonDown}, 1, 1},
    };
    for (const Case& c : cases) {
        TalkChoosingAt(c.mode, c.cursor);
        int result = -1;
        const int sounds = Together(c.keys, [&] { result = RunTalk(0, 0); });
        EXPECT_EQ(result, TalkRunning) << c.name;
        EXPECT_EQ(TalkWindowState.cursor, c.want) << c.name;
        EXPECT_EQ(sounds, c.wantSounds) << c.name;
    }
}

TEST_F(TwoKeysTest, TheSexChooserTakesLeftThenRight) {
    SexChooser = {};
    SexChooser.step = SexChoosing;
    SexChooser.choice = 0;
    EXPECT_EQ(Together({ButtonLeft, ButtonRight}, [] { RunSexChooser(); }), 2);
    EXPECT_EQ(SexChooser.choice, 1);
    // With the confirmation in the same frame the boy is written.
    Progress.sex = 0;
    SexChooser.choice = 0;
    Together({ButtonLeft, ButtonRight, ButtonConfirm}, [] { RunSexChooser(); });
    EXPECT_EQ(Progress.sex, 1);
    EXPECT_EQ(SexChooser.step, SexCentring);
}

// The pause menu's three close keys make one close with one sound; an
// answer to a question, or a choice, takes the frame: a cancel pressed with
// the confirm that answered does nothing more.
TEST_F(TwoKeysTest, AnAnswerOrAChoiceTakesTheFrameAndTheCloseKeysCloseOnce) {
    struct Case {
        std::string name;
        PauseMenuStateId state;
        int32_t dialogStep, yesNoCursor;
        uint8_t bottomFocus, cursor;
        std::initializer_list<Button> keys;
        PauseMenuStateId wantState;
        int32_t wantStep;
        std::vector<int> wantSounds;
    };
    const Case cases[] = {
        {"space, menu and cancel close once", PauseMenu, PauseDialogAsk, 0, 0, 2,
         {ButtonSpace, ButtonMenu, ButtonCancel}, PauseSlidingOut, PauseDialogAsk, {SoundCancel}},
        {"Close chosen with cancel", PauseMenu, PauseDialogAsk, 0, 1, 2, {ButtonConfirm, ButtonCancel},
         PauseSlidingOut, PauseDialogAsk, {SoundCancel}},
        {"an item chosen with cancel", PauseMenu, PauseDialogAsk, 0, 0, 5, {ButtonConfirm, ButtonCancel},
         PauseFadingOut, PauseDialogAsk, {SoundConfirm}},
        {"save: No with cancel", PauseSaving, PauseDialogAnswer, 1, 0, 4, {ButtonConfirm, ButtonCancel},
         PauseSaving, PauseDialogDone, {SoundCancel}},
        {"End: Yes with cancel", PauseToTitle, PauseDialogAnswer, 0, 1, 2, {ButtonConfirm, ButtonCancel},
         PauseFadingOut, PauseDialogAsk, {SoundConfirm}},
        {"End: No with cancel", PauseToTitle, PauseDialogAnswer, 1, 1, 2, {ButtonConfirm, ButtonCancel},
         PauseToTitle, PauseDialogDone, {SoundCancel}},
    };
    for (const Case& c : cases) {
        PauseMenuAt(c.bottomFocus, 0, c.cursor);
        PauseMenuState.state = c.state;
        PauseMenuState.dialogStep = PauseDialogStep(c.dialogStep);
        PauseMenuState.yesNoCursor = c.yesNoCursor;
        Together(c.keys, PauseMenuUpdate);
        EXPECT_EQ(PauseMenuState.state, c.wantState) << c.name;
        EXPECT_EQ(PauseMenuState.dialogStep, c.wantStep) << c.name;
        EXPECT_EQ(heard, c.wantSounds) << c.name;
        ResetPauseMenu();
    }
    // The talk window's boxes: the confirm's answer stands, one sound.
    struct TalkCase {
        std::string name;
        TalkWindowMode mode;
        uint8_t cursor;
        int want;
    };
    const TalkCase talks[] = {
        {"yes/no on Yes", TalkYesNo, 0, TalkDone},
        {"yes/no on No", TalkYesNo, 1, TalkAnsweredNo},
        {"shop on Sell", TalkShop, 1, TalkChoseSell},
        {"list on its second row", TalkList, 1, TalkDone},
    };
    for (const TalkCase& c : talks) {
        TalkChoosingAt(c.mode, c.cursor);
        TalkWindowState.rows[1].value = 77;
        TalkWindowState.cancelValue = 99;
        int result = -1;
        Together({ButtonConfirm, ButtonCancel}, [&] { result = RunTalk(0, 0); });
        EXPECT_EQ(result, c.want) << c.name;
        EXPECT_EQ(heard, std::vector<int>{SoundConfirm}) << c.name;
        if (c.mode == TalkList) {
            EXPECT_EQ(TalkWindowState.chosenValue, 77) << c.name;
        }
    }
}

}  // namespace
