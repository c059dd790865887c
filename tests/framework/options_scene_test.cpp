// The options screen: rows, value changes, leaving and saving, and the key
// page's assignments and their undo.
#include "scene_fixture.h"

#include <cstring>
#include <string>

#include "framework/fonts.h"
#include "framework/options_scene.h"
#include "platform/text.h"

namespace {

class Options : public DemoSceneTest {
protected:
    void Open(SceneId returnScene) {
        OptionsState = {};
        CloseAllMenusFlag = 0;
        OpenOptions(returnScene);
        CurrentScene = OptionsScene;
        for (int i = 0; i < 30 && OptionsState.phase != OptionsMainPage; ++i) Frames(1);
        ASSERT_EQ(OptionsState.phase, 3);
    }
    void SetUp() override {
        DemoSceneTest::SetUp();
        Open(TitleScene);
    }
    void TearDown() override {
        FreeOptionsImages();
        SetScriptedJoypadCount(0);
        DemoSceneTest::TearDown();
    }
    void ToRow(int row) {
        while (OptionsState.cursorRow != row) PressButton(ButtonDown);
    }
    // Runs the fade-out and the save; answers the frames it took.
    int Leave() { return FramesUntilSceneChanges(100); }
};

TEST_F(Options, MessageSpeedChangesAndIsSavedOnLeaving) {
    ToRow(2);
    Settings.messageSpeed = 3;
    HoldButton(ButtonRight);  // right: faster
    EXPECT_EQ(Settings.messageSpeed, 1);
    EXPECT_EQ(Effects(), std::vector<int>{2});
    Frames(1);
    HoldButton(ButtonRight);  // already Fast: the sound plays, nothing changes
    EXPECT_EQ(Settings.messageSpeed, 1);
    EXPECT_EQ(Effects(), std::vector<int>{2});
    Frames(1);
    for (uint8_t expected : {3, 6, 6}) {
        HoldButton(ButtonLeft);
        EXPECT_EQ(Settings.messageSpeed, expected);
        Frames(1);
    }
    Settings.messageSpeed = 9;  // a damaged value becomes Norm
    HoldButton(ButtonLeft);
    EXPECT_EQ(Settings.messageSpeed, 3);
    Frames(1);
    HoldButton(ButtonRight);
    EXPECT_EQ(Settings.messageSpeed, 1);
    Frames(1);

    ToRow(8);
    HoldButton(ButtonConfirm);
    EXPECT_EQ(Effects(), std::vector<int>{3});
    EXPECT_EQ(Leave(), 12);
    EXPECT_EQ(CurrentScene, TitleScene);
    EXPECT_EQ(SettingsConfirmed, 1);
    for (int image : OptionsState.images) EXPECT_EQ(image, 0);
    const std::vector<uint8_t> file = ReadDemoFile(SettingsFilePath);
    ASSERT_EQ(file.size(), sizeof(SettingsRecord));
    EXPECT_EQ(file[offsetof(SettingsRecord, messageSpeed)], 1);
}

TEST_F(Options, ItsImagesAreQueuedInTheirOrderIntoTheirHandles) {
    FreeOptionsImages();
    QueueOptionsImages();
    ASSERT_EQ(ImageLoadQueue.count, 6);
    const char* names[6] = {"mainBack", "mainBox", "cursor", "onVolChange", "keyBack", "keyBox"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(ImageLoadQueue.path[i], std::string("dat\\rv_dat1\\config\\") + names[i] + ".png");
        EXPECT_EQ(ImageLoadQueue.target[i], &OptionsState.images[i]);
    }
}

TEST_F(Options, LabelsAreDrawnAtSpacingMinusOneAndTheHelpLineAtZero) {
    SetUpMessageWindow();
    // Whatever another screen left on the shared fonts.
    SetFontSpacing(5, FontHandles.large);
    SetFontSpacing(5, FontHandles.small);
    Frames(1);
    FontInfo large{}, small{};
    ASSERT_EQ(GetFontInfo(FontHandles.large, &large), 0);
    ASSERT_EQ(GetFontInfo(FontHandles.small, &small), 0);
    EXPECT_EQ(large.spacing, -1);
    EXPECT_EQ(small.spacing, 0);
}

TEST_F(Options, HoldingRightRaisesTheMusicVolumeOnFrame1ThenEverySecondFrameFrom18) {
    Settings.bgmVolume = 50;
    std::vector<int> volumes;
    SetScriptedKey(LiveKeyConfig.keyCodes[ButtonRight], true);
    for (int frame = 1; frame <= 20; ++frame) {
        Frames(1);
        volumes.push_back(Settings.bgmVolume);
    }
    EXPECT_EQ(volumes[0], 51);
    EXPECT_EQ(volumes[16], 51);  // frame 17
    EXPECT_EQ(volumes[17], 52);  // frame 18
    EXPECT_EQ(volumes[18], 52);
    EXPECT_EQ(volumes[19], 53);
    EXPECT_TRUE(Effects().empty());  // no sound on the music row
    Settings.bgmVolume = 100;
    Frames(2);
    EXPECT_EQ(Settings.bgmVolume, 100);
    EXPECT_EQ(OptionsState.bgmRightFlash, 4);  // the arrow keeps flashing
    SetScriptedKey(LiveKeyConfig.keyCodes[ButtonRight], false);
}

TEST_F(Options, ReleasingOnTheEffectVolumeRowPlaysTheEffectOnce) {
    ToRow(1);
    Settings.seVolume = 10;
    HoldButton(ButtonLeft, 3);
    EXPECT_EQ(Settings.seVolume, 9);
    EXPECT_TRUE(Effects().empty());
    Frames(1);  // the release frame
    EXPECT_EQ(Effects(), std::vector<int>{2});
    Frames(1);
    EXPECT_TRUE(Effects().empty());
}

TEST_F(Options, TheCursorWrapsOverNineRowsAndReachesRow9OnlyFromRow8) {
    PressButton(ButtonUp);
    EXPECT_EQ(OptionsState.cursorRow, 8);
    PressButton(ButtonDown);
    EXPECT_EQ(OptionsState.cursorRow, 0);
    PressButton(ButtonUp);
    PressButton(ButtonRight);
    EXPECT_EQ(OptionsState.cursorRow, 9);
    PressButton(ButtonDown);
    PressButton(ButtonUp);
    EXPECT_EQ(OptionsState.cursorRow, 9);
    Settings.messageSpeed = 6;
    HoldButton(ButtonConfirm);  // restore defaults
    EXPECT_EQ(Effects(), std::vector<int>{4});
    EXPECT_EQ(Settings.messageSpeed, SettingsDefaults.messageSpeed);
    Frames(1);
    PressButton(ButtonLeft);
    EXPECT_EQ(OptionsState.cursorRow, 8);
}

TEST_F(Options, MenuKeysLeaveOnlyWhenOpenedFromTheTitleOrTheField) {
    Open(OpeningScene);  // first start: only the leave row
    for (Button button : {ButtonCancel, ButtonSpace, ButtonMenu}) PressButton(button);
    EXPECT_EQ(OptionsState.phase, 3);

    Open(FieldScene);
    HoldButton(ButtonSpace);
    EXPECT_EQ(OptionsState.phase, 5);
    EXPECT_EQ(CloseAllMenusFlag, 1);
    Leave();
    EXPECT_EQ(CurrentScene, FieldScene);

    Open(TitleScene);
    HoldButton(ButtonCancel);
    EXPECT_EQ(OptionsState.phase, 5);
    EXPECT_EQ(CloseAllMenusFlag, 0);  // cancel leaves the menus below open
}

TEST_F(Options, TheKeyPageAssignsJoypadInputsAndEscapeUndoesThem) {
    InputState.joypadCount = 1;
    SetScriptedJoypadCount(1);
    ToRow(4);
    HoldButton(ButtonConfirm);
    ASSERT_EQ(OptionsState.phase, 4);
    EXPECT_EQ(OptionsState.keyPageRow, ButtonUp);
    Frames(1);
    HoldButton(ButtonConfirm);  // confirm before the page is done does nothing
    EXPECT_EQ(OptionsState.phase, 4);
    Frames(1);

    const KeyConfig saved = Settings.keys;
    SetScriptedPad(1, PadUp, -1);  // the directions take joypad 1
    Frames(1);
    SetScriptedPad(1, 0, -1);
    Frames(1);
    EXPECT_EQ(OptionsState.keyPageRow, ButtonConfirm);
    SetScriptedPad(1, 1u << 9, -1);  // input 9 becomes confirm
    Frames(1);
    SetScriptedPad(1, 0, -1);
    Frames(1);
    EXPECT_EQ(OptionsState.keyPageRow, ButtonCancel);
    EXPECT_EQ(LiveKeyConfig.padNumbers[ButtonConfirm], 1);
    EXPECT_EQ(LiveKeyConfig.padInputs[ButtonConfirm], 9);

    SetScriptedKey(KeyEscape, true);
    Frames(1);
    SetScriptedKey(KeyEscape, false);
    EXPECT_EQ(OptionsState.phase, 3);
    EXPECT_EQ(Effects(), std::vector<int>{4});
    EXPECT_EQ(std::memcmp(&LiveKeyConfig, &saved, sizeof saved), 0);
}

}  // namespace
