// Two keys pressed in one frame on the field's menus: every key acts in turn,
// each with its cursor sound, in the pause menu (its focus, bottom row, item
// row and yes/no question), the talk window's yes/no, shop and list boxes and
// the player sex chooser.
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
    // cursor sounds that frame requested.
    int Together(std::initializer_list<Button> keys, const std::function<void()>& step) {
        for (Button b : keys) Hold(b);
        UpdateInputCounters();
        ClearEffects();
        step();
        const std::vector<int> sounds = Effects();
        for (Button b : keys) Hold(b, false);
        UpdateInputCounters();
        return int(std::count(sounds.begin(), sounds.end(), int(SoundCursor)));
    }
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
        std::memset(&TalkWindowState, 0, sizeof TalkWindowState);
        TalkWindowState.state = TalkChoosing;
        TalkWindowState.windowMode = c.mode;
        TalkWindowState.cursor = c.cursor;
        TalkWindowState.rowCount = 3;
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

}  // namespace
