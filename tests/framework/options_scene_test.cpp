// The options screen: rows, value changes, leaving and saving, and the key
// page's assignments and their undo.
#include "scene_fixture.h"

#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "framework/fonts.h"
#include "framework/options_scene.h"
#include "platform/text.h"
#include "menus/draw_compare.h"

namespace {

// Checks the options screen in two ways: with scripted keys over whole frames, and frame by frame
// against a second statement of its rules. The fixture opens the screen and runs it until the main
// page takes input; a test then moves the cursor, changes values and reads the results from the
// globals OptionsState, Settings and LiveKeyConfig. The last test writes the input counters
// directly, runs OptionsSceneUpdate and the Model from the same World and compares what each left.
// Because the state is global, the order counts: restore, press, run, take the snapshot, and only
// then restore for the other side.
class Options : public DemoSceneTest {
protected:
    // Can be called again within a test to start from another return scene, because it clears the
    // record and the close-the-menus request first. The loop stops at the main page or after 30
    // frames, so a screen that never gets there fails the assertion instead of hanging. The tests
    // write the phases as numbers: 3 is the main page, 4 the key page, 5 the fade-out.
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
    // The images are freed while the kit of the base fixture is still up. The joypad count goes
    // back to 0 for the tests that follow.
    void TearDown() override {
        FreeOptionsImages();
        SetScriptedJoypadCount(0);
        DemoSceneTest::TearDown();
    }
    // Moves only downwards and relies on the wrap from row 8 to row 0, so the target must be 0 to
    // 8 and the cursor must not stand on row 9, where Down does nothing. PressButton includes the
    // release frame, which makes each turn of the loop a new press.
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
    // HoldButton stops before the release frame, so the queue still holds the sounds of the press
    // itself. The Frames(1) after it lets the release count, without which the next HoldButton
    // would be no new press.
    EXPECT_EQ(Effects(), std::vector<int>{2});
    Frames(1);
    HoldButton(ButtonRight);  // already Fast: the sound plays, nothing changes
    EXPECT_EQ(Settings.messageSpeed, 1);
    EXPECT_EQ(Effects(), std::vector<int>{2});
    Frames(1);
    // Left walks from 1 to 3 to 6 and then stays at 6: the choice stops at its ends instead of
    // wrapping.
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
    // ReadDemoFile waits for the settings writer's thread before it opens the file. The file is
    // the bare record, so its size and the field's offset in SettingsRecord are enough to find the
    // saved speed.
    const std::vector<uint8_t> file = ReadDemoFile(SettingsFilePath);
    ASSERT_EQ(file.size(), sizeof(SettingsRecord));
    EXPECT_EQ(file[offsetof(SettingsRecord, messageSpeed)], 1);
}

TEST_F(Options, ItsImagesAreQueuedInTheirOrderIntoTheirHandles) {
    // The handles are released first, so that the queue then holds just this one request for the
    // six images. Each entry carries the address of its own handle, which ties the order of the
    // names to the indices of OptionsState.images.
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
    // Both fonts start the frame at 5, so the values read below can only come from what this frame
    // set.
    Frames(1);
    FontInfo large{}, small{};
    ASSERT_EQ(GetFontInfo(FontHandles.large, &large), 0);
    ASSERT_EQ(GetFontInfo(FontHandles.small, &small), 0);
    EXPECT_EQ(large.spacing, -1);
    EXPECT_EQ(small.spacing, 0);
}

// The key is held across all twenty frames instead of being pressed through HoldButton, since the
// repeat depends on an unbroken count. A step falls on count 1 and then on even counts above 16:
// 18 gives 52 and 20 gives 53.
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
    // These are frames 21 and 22 of the same hold. Frame 21 lets the flash fall from 4 to 3; frame
    // 22 is a step, which lights it again at 4 although the volume can't pass 100.
    Frames(2);
    EXPECT_EQ(Settings.bgmVolume, 100);
    EXPECT_EQ(OptionsState.bgmRightFlash, 4);  // the arrow keeps flashing
    SetScriptedKey(LiveKeyConfig.keyCodes[ButtonRight], false);
}

TEST_F(Options, ReleasingOnTheEffectVolumeRowPlaysTheEffectOnce) {
    ToRow(1);
    Settings.seVolume = 10;
    // Counts 1, 2 and 3 contain a single step, so the volume drops by one only.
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
    // Up from row 0 lands on row 8, the one row from which Right leads to row 9. Up and Down are
    // dead there, so Left is the way back.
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
    // Runs the screen out to its return scene before the next Open. Open also clears
    // CloseAllMenusFlag, so the 0 expected after cancel is not left over from the space key.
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

    // Escape restores from Settings.keys, not from a copy made when the page opened, so this is
    // the value the live table must return to.
    const KeyConfig saved = Settings.keys;
    SetScriptedPad(1, PadUp, -1);  // the directions take joypad 1
    Frames(1);
    // The input is let go for a frame, so that the next one counts as a new press. One direction
    // was enough for all four: the page goes from up straight to confirm.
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

// Confirm on a finished key page takes its assignments and leaves the page:
// Escape pressed in the same frame comes too late to undo them, and plays
// no sound of its own.
TEST_F(Options, ConfirmAndEscapeInOneFrameKeepTheFinishedKeyPage) {
    ToRow(4);
    HoldButton(ButtonConfirm);
    ASSERT_EQ(OptionsState.phase, 4);
    Frames(1);
    // Marks the page as finished directly instead of assigning every row, and changes the live
    // table by hand so that there is something to keep or lose.
    OptionsState.keyPageDone = 1;
    LiveKeyConfig.padNumbers[ButtonConfirm] = 1;
    LiveKeyConfig.padInputs[ButtonConfirm] = 9;
    const KeyConfig assigned = LiveKeyConfig;
    SetScriptedKey(KeyEscape, true);
    // Escape is already down but no frame has run since, so both keys reach count 1 in this one
    // frame.
    HoldButton(ButtonConfirm);
    SetScriptedKey(KeyEscape, false);
    EXPECT_EQ(OptionsState.phase, 3);
    EXPECT_EQ(Effects(), std::vector<int>{3});
    EXPECT_EQ(std::memcmp(&LiveKeyConfig, &assigned, sizeof assigned), 0);
    EXPECT_EQ(std::memcmp(&Settings.keys, &assigned, sizeof assigned), 0);
}

namespace options_model {

// What a frame of either page writes: the screen's record, the settings, the
// live key table, the close-the-menus request, the applied volumes, the
// frame's sounds and its whole drawing.
struct World {
    OptionsStateRecord options{};
    SettingsRecord settings{};
    KeyConfig live{};
    uint8_t closeMenus;
    float bgmGain, seGain;
    std::vector<int> sounds;
    std::vector<DrawCommand> drawn;
};

World Take(std::vector<DrawCommand> drawn) {
    World w{};
    // The records are copied as raw bytes because Difference compares them with memcmp, padding
    // included.
    std::memcpy(&w.options, &OptionsState, sizeof w.options);
    std::memcpy(&w.settings, &Settings, sizeof w.settings);
    std::memcpy(&w.live, &LiveKeyConfig, sizeof w.live);
    w.closeMenus = CloseAllMenusFlag;
    w.bgmGain = MusicState.bgmGain;
    w.seGain = SoundRequestQueue.seGain;
    w.sounds.assign(SoundRequestQueue.ids, SoundRequestQueue.ids + SoundRequestQueue.length);
    w.drawn = std::move(drawn);
    return w;
}

// Restores everything a page can write, and empties the sound queue with its per-id counts, so
// that a run does not add its sounds to those of the run before. The input counters are not part
// of World and stay as they are, which lets the model see the same buttons as the code.
void Put(const World& w) {
    std::memcpy(&OptionsState, &w.options, sizeof w.options);
    std::memcpy(&Settings, &w.settings, sizeof w.settings);
    std::memcpy(&LiveKeyConfig, &w.live, sizeof w.live);
    CloseAllMenusFlag = w.closeMenus;
    MusicState.bgmGain = w.bgmGain;
    SoundRequestQueue.seGain = w.seGain;
    SoundRequestQueue.length = 0;
    std::memset(SoundRequestQueue.perIdCount, 0, sizeof SoundRequestQueue.perIdCount);
}

std::string Difference(const World& code, const World& model) {
#define SAME(f) \
    if (std::memcmp(&code.f, &model.f, sizeof code.f) != 0) return #f;
    // Answers the name of the first field that differs. The phase and the cursor row come before
    // the whole record, so a failure names them rather than just "options".
    SAME(options.phase) SAME(options.cursorRow) SAME(options) SAME(settings) SAME(live) SAME(closeMenus) SAME(bgmGain)
    SAME(seGain)
#undef SAME
    if (code.sounds != model.sounds) return "sounds";
    if (std::string d = DrawListDifference(code.drawn, model.drawn); !d.empty()) return "drawing: " + d;
    return "";
}

// The pages' rules in their order, each on what the ones before left.
struct Model {
    // The count is 1 on the frame of the press, rises while the button is held and is -1 on the
    // release frame. Held therefore does not include the release.
    static int V(Button b) { return GetButtonCount(b); }
    static bool Pressed(Button b) { return V(b) == 1; }
    static bool Held(Button b) { return V(b) >= 1; }
    // Steps on counts 1, 32, 48 and so on; 16 itself is excluded by the test for more than 16.
    static bool Step(Button b) { return V(b) == 1 || (V(b) > 16 && V(b) % 16 == 0); }
    // Steps on counts 1, 18, 20, 22 and so on.
    static bool VolumeStep(Button b) { return V(b) == 1 || (V(b) > 16 && V(b) % 2 == 0); }
    // Holds at 0, where a plain decrement would wrap to 255.
    static uint8_t Down(uint8_t v) { return v > 0 ? uint8_t(v - 1) : 0; }

    // At either end of the range the volume stays, yet it is still applied and the arrow still
    // lights. With both directions held neither branch runs.
    static void Volume(uint8_t& volume, void (*apply)(uint8_t), uint8_t& left, uint8_t& right) {
        if (VolumeStep(ButtonRight) && !Held(ButtonLeft)) {
            if (volume < 100) ++volume;
            apply(volume);
            right = 4;
        }
        if (VolumeStep(ButtonLeft) && !Held(ButtonRight)) {
            if (volume > 0) --volume;
            apply(volume);
            left = 4;
        }
    }
    // Right and left each to their value, with the sound.
    static void Choice(uint8_t& value, uint8_t (*right)(uint8_t), uint8_t (*left)(uint8_t)) {
        // Acts on the press only, without repeat, and plays the sound even when the value was
        // already at its end.
        if (Pressed(ButtonRight) && !Held(ButtonLeft)) value = right(value), PlaySoundEffect(2);
        if (Pressed(ButtonLeft) && !Held(ButtonRight)) value = left(value), PlaySoundEffect(2);
    }
    void MainPage() {
        OptionsStateRecord& o = OptionsState;
        // The arrows fade before any input is handled, so one lit in this frame is drawn at 4 and
        // not at 3.
        o.bgmLeftFlash = Down(o.bgmLeftFlash);
        o.bgmRightFlash = Down(o.bgmRightFlash);
        o.seLeftFlash = Down(o.seLeftFlash);
        o.seRightFlash = Down(o.seRightFlash);
        if (o.cursorRow == 9) {
            if (Pressed(ButtonLeft)) o.cursorRow = 8, PlaySoundEffect(2);
        } else {
            // Each test sees the row the one before left. With Down and Right pressed together on
            // row 7, the cursor goes to 8 here and on to 9 two lines below. Up adds 8 rather than
            // subtracting 1, so that row 0 gives 8 without going negative.
            if (Step(ButtonDown) && !Held(ButtonUp)) o.cursorRow = uint8_t((o.cursorRow + 1) % 9), PlaySoundEffect(2);
            if (Step(ButtonUp) && !Held(ButtonDown)) o.cursorRow = uint8_t((o.cursorRow + 8) % 9), PlaySoundEffect(2);
            if (o.cursorRow == 8 && Pressed(ButtonRight)) o.cursorRow = 9, PlaySoundEffect(2);
        }
        SettingsRecord& st = Settings;
        // Uses the row after the move: Down and Right pressed together on row 0 raise the effect
        // volume of row 1, not the music volume.
        switch (o.cursorRow) {
        case 0: Volume(st.bgmVolume, SetBgmVolumePercent, o.bgmLeftFlash, o.bgmRightFlash); break;
        case 1:
            Volume(st.seVolume, SetSeVolumePercent, o.seLeftFlash, o.seRightFlash);
            if (V(ButtonLeft) == -1 || V(ButtonRight) == -1) PlaySoundEffect(2);
            break;
        case 2:
            // Right goes 6, 3, 1 and left 1, 3, 6; a value outside these three becomes 3 either
            // way.
            Choice(st.messageSpeed, [](uint8_t v) -> uint8_t { return v == 6 ? 3 : v == 3 ? 1 : v == 1 ? 1 : 3; },
                   [](uint8_t v) -> uint8_t { return v == 1 ? 3 : v == 3 ? 6 : v == 6 ? 6 : 3; });
            break;
        case 3: Choice(st.battleAnimations, [](uint8_t) -> uint8_t { return 1; }, [](uint8_t) -> uint8_t { return 0; }); break;
        case 4:
            if (Pressed(ButtonConfirm)) {
                o.keyPageRow = 3;
                o.keyPageDone = 0;
                o.phase = OptionsKeyPage;
                PlaySoundEffect(3);
            }
            break;
        case 5:
            // This choice wraps, unlike the message speed: right runs 0, 2, 1, 0 and left 0, 1, 2,
            // 0.
            Choice(st.picture, [](uint8_t v) -> uint8_t { return v == 0 ? 2 : v == 2 ? 1 : 0; },
                   [](uint8_t v) -> uint8_t { return v == 0 ? 1 : v == 1 ? 2 : 0; });
            break;
        case 6: Choice(st.windowLock, [](uint8_t) -> uint8_t { return 1; }, [](uint8_t) -> uint8_t { return 0; }); break;
        case 7: Choice(st.drawingRate, [](uint8_t) -> uint8_t { return 1; }, [](uint8_t) -> uint8_t { return 0; }); break;
        case 8:
            if (Pressed(ButtonConfirm)) PlaySoundEffect(3), o.phase = OptionsFadingOut;
            break;
        default:
            if (Pressed(ButtonConfirm)) RestoreDefaultSettings(), PlaySoundEffect(4);
            break;
        }
        // The phase is tested again because the row may just have left the page: confirm on row 8
        // with cancel in the same frame fades out once, with the confirm sound alone. Cancel also
        // comes before space and menu, so pressing them together does not ask to close the menus.
        if (o.phase == OptionsMainPage && (o.returnScene == FieldScene || o.returnScene == TitleScene)) {
            if (Pressed(ButtonCancel)) {
                PlaySoundEffect(4);
                o.phase = OptionsFadingOut;
            } else if (Pressed(ButtonSpace) || Pressed(ButtonMenu)) {
                PlaySoundEffect(4);
                CloseAllMenusFlag = 1;
                o.phase = OptionsFadingOut;
            }
        }
    }
    void KeyPage() {
        OptionsStateRecord& o = OptionsState;
        // The order in which the rows are assigned, which is not the order of the button numbers.
        // Rows 0 to 3 all count as 3, because one input settles the four directions: after 3 comes
        // 5, and after 13, the last entry, the page is done.
        static const uint8_t order[] = {3, 5, 6, 4, 7, 8, 9, 12, 13};
        if (!o.keyPageDone && CaptureJoypadInput(o.keyPageRow) == 1) {
            size_t i = 0;
            while (i < std::size(order) && order[i] != (o.keyPageRow <= 3 ? 3 : o.keyPageRow)) ++i;
            if (i + 1 < std::size(order)) o.keyPageRow = order[i + 1];
            else o.keyPageDone = 1;
        }
        // Comes after the capture, so an input on the last row and confirm in the same frame
        // finish the page and leave it at once.
        if (o.keyPageDone && Pressed(ButtonConfirm)) {
            PlaySoundEffect(3);
            o.phase = OptionsMainPage;
            Settings.keys = LiveKeyConfig;
        }
        // Confirm above has already changed the phase by now, which is what keeps Escape from
        // undoing accepted assignments. Escape needs no finished page, but the text-input lock
        // holds it off.
        if (o.phase == OptionsKeyPage && InputState.textInputLock == 0 && GetKeyCount(KeyEscape) == 1) {
            PlaySoundEffect(4);
            o.phase = OptionsMainPage;
            LiveKeyConfig = Settings.keys;
        }
    }
};

constexpr Button kMainButtons[] = {ButtonDown,    ButtonUp,     ButtonLeft,  ButtonRight,
                                   ButtonConfirm, ButtonCancel, ButtonSpace, ButtonMenu};

void ClearInput() {
    for (int32_t& c : InputState.keyCounters) c = 0;
    for (auto& pad : InputState.padCounters)
        for (int32_t& c : pad) c = 0;
}

}  // namespace options_model

// Both pages beside the model: the main page on every row, opened from the
// start-up, the title and the field, with ordinary and extreme values and
// lit arrows, under every set of its eight buttons pressed in one frame (held
// 1, 17, 18 and 32 frames, and released); the key page on each of its rows
// and when done, with and without the text-input lock, under every set of
// confirm, Escape, a joypad button and a joypad direction. The screen's
// record, the settings, the key table, the volumes, the sounds and the whole
// drawing must match, over two visits in a row, the second on what the first
// left.
TEST_F(Options, EveryFrameOfBothPagesMatchesItsRulesUnderEveryButtonSet) {
    using namespace options_model;
    InputState.joypadCount = 1;
    const World opened = Take({});
    int failures = 0;
    // Runs one set of buttons on one starting state, from the same opened screen each time, so
    // that cases don't depend on each other. After five failures the remaining cases are passed
    // over.
    auto compare = [&](const std::string& what, void (Model::*page)(), const std::function<void()>& enter,
                       const std::function<void()>& press) {
        Put(opened);
        for (int visit = 0; visit < 2 && failures < 5; ++visit) {
            // Runs on each visit, so only what it does not set carries over. On the key page that
            // includes the live key table with the input assigned on the first visit.
            enter();
            const World before = Take({});
            const auto run = [&] {
                // Must come before press, which looks up key codes in the live table that an
                // earlier run may have changed.
                Put(before);
                press();
                ResetDrawTrace();
                OptionsSceneUpdate();
                World code = Take(GetDrawTrace());
                // The model starts from the same state and on the same counters, which is why they
                // are cleared only after it has run. Its page function draws nothing, so the
                // drawing is made from the state it left, before Take copies that state.
                Put(before);
                (Model{}.*page)();
                World model = Take(ModelDrawList(DrawOptions));
                ClearInput();
                return std::make_pair(std::move(code), std::move(model));
            };
            // A text with a letter no earlier text drew cuts the letters'
            // pictures anew, and the texts drawn before it in that frame name
            // the old ones: such a frame is run once more.
            auto both = run();
            // The second run starts from the same state as the first, so a real difference shows
            // again.
            if (!Difference(both.first, both.second).empty()) both = run();
            const World& code = both.first;
            const World& model = both.second;
            if (std::string d = Difference(code, model); !d.empty()) {
                ADD_FAILURE() << what << ", visit " << visit << ": " << d;
                ++failures;
            }
            // Needed because the globals hold the model's result at this point, not the code's.
            Put(code);  // the next visit goes on from what the code left
        }
    };
    for (SceneId from : {OpeningScene, TitleScene, FieldScene})
        for (bool extreme : {false, true})
            for (uint8_t row = 0; row < 10; ++row) {
                auto enter = [=] {
                    OpenOptions(from);
                    // Skips the loading and the fade-in that the other tests run through, so that
                    // the very next update handles input.
                    OptionsState.phase = OptionsMainPage;
                    OptionsState.fadeAlpha = 0;
                    OptionsState.cursorRow = row;
                    Settings = SettingsDefaults;
                    if (extreme) {
                        // Puts the volume of the row under test at its limit: row 0 at 100 for
                        // right, row 1 at 0 for left. The lit arrows cover a flash that goes out
                        // in this frame and one that falls to 3.
                        Settings.bgmVolume = row == 0 ? 100 : 0;
                        Settings.seVolume = row == 1 ? 0 : 100;
                        Settings.messageSpeed = 9;
                        Settings.battleAnimations = Settings.picture = Settings.windowLock = Settings.drawingRate = 1;
                        OptionsState.bgmRightFlash = 1;
                        OptionsState.seLeftFlash = 4;
                    }
                };
                // Bit i stands for kMainButtons[i], so "buttons 9" in a failure means Down and
                // Right. Of the counts, 1 is a press, 17 steps nothing, 18 steps only the volumes,
                // 32 steps both volumes and cursor, and -1 is the release.
                for (unsigned subset = 0; subset < (1u << std::size(kMainButtons)); ++subset)
                    for (int count : {1, 17, 18, 32, -1}) {
                        // With no button set the count is never used, so one run is enough.
                        if (subset == 0 && count != 1) continue;
                        auto press = [=] {
                            for (size_t i = 0; i < std::size(kMainButtons); ++i)
                                if (subset >> i & 1u) InputState.keyCounters[LiveKeyConfig.keyCodes[kMainButtons[i]]] = count;
                        };
                        compare("main page from scene " + std::to_string(from) + (extreme ? ", extreme" : "") +
                                    ", row " + std::to_string(row) + ", buttons " + std::to_string(subset) + " held " +
                                    std::to_string(count),
                                &Model::MainPage, enter, press);
                    }
            }
    // 255 is not a row: it stands for the finished page, which enter sets up as row 13 with
    // keyPageDone set.
    for (uint8_t row : {3, 5, 6, 4, 7, 8, 9, 12, 13, 255})
        for (uint8_t lock : {uint8_t(0), uint8_t(1)}) {
            auto enter = [=] {
                OptionsState.phase = OptionsKeyPage;
                OptionsState.keyPageRow = row == 255 ? 13 : row;
                OptionsState.keyPageDone = row == 255;
                InputState.textInputLock = lock;
            };
            for (unsigned subset = 0; subset < 16; ++subset)
                for (int count : {1, 17}) {
                    // At 17 confirm and Escape are held rather than newly pressed, and must do
                    // nothing.
                    if (subset == 0 && count != 1) continue;
                    auto press = [=] {
                        if (subset & 1u) InputState.keyCounters[LiveKeyConfig.keyCodes[ButtonConfirm]] = count;
                        if (subset & 2u) InputState.keyCounters[KeyEscape] = count;
                        if (subset & 4u) InputState.padCounters[1][9] = count;  // a joypad button
                        if (subset & 8u) InputState.padCounters[1][3] = count;  // the joypad's up
                    };
                    compare("key page on " + std::to_string(row) + (lock ? ", locked" : "") + ", buttons " +
                                std::to_string(subset) + " held " + std::to_string(count),
                            &Model::KeyPage, enter, press);
                }
        }
    // World holds neither of these two, so they are reset by hand. Put then gives TearDown the
    // record and settings the test began with.
    InputState.textInputLock = 0;
    InputState.joypadCount = 0;
    Put(opened);
}

}  // namespace
