// What the field shows over the map: the letterbox and banner schedules,
// the battle transitions, the pause menu's items and its save dialog, the
// sex chooser's pictures and the map weather with its overrides.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "data/save_file.h"
#include "event_fixture.h"
#include "field/event_layers.h"
#include "field/event_screens.h"
#include "field/pause_menu.h"
#include "field/sex_chooser.h"
#include "field/weather.h"
#include "framework/fonts.h"
#include "framework/startup.h"
#include "platform/draw.h"

namespace {

// Drives the field's overlay layers one frame at a time and checks their state or the recorded
// draw commands: letterbox, name banner, battle transitions, pause menu, sex chooser and weather.
// State lives in global records, so the fixture puts Progress and EventLayers back to a known
// start before each test, and the pause tests also reset the menu. Input is simulated by holding a
// button, updating the input counters and then running the layer's update. Drawing is checked by
// clearing the draw trace, drawing once and reading the commands back. Saves go through a
// replaceable thread body that the test can hold and whose answer it picks.
class LayersTest : public EventTest {
protected:
    // The base set-up comes first, then the progress record is zeroed before its initialiser runs,
    // so that no flag, item or doll of an earlier test is left in it. The screens are needed by
    // the tests that read the draw trace.
    void SetUp() override {
        EventTest::SetUp();
        std::memset(&Progress, 0, sizeof Progress);
        InitProgressRecord(Progress);
        EventLayers = {};
        Settings.messageSpeed = 1;
        SetUpMessageWindow();
        ASSERT_EQ(CreateMainScreen(), 0);
        CreateWorkScreens();
    }
};

TEST_F(LayersTest, TheBarsOpenWhileAProgramRunsAndCloseSevenFramesAfterIt) {
    // The fade has to begin at 0 to have far to go; if the overlay were already at its target, the
    // program could end within the frames counted here.
    EventRun.overlay.alpha = 0;
    Start({{10, 0, 255, 1}});  // a slow fade keeps it running
    EventRun.letterbox = 1;
    std::vector<int> heights;
    for (int i = 0; i < 7; ++i) Run(), heights.push_back(EventLayers.letterboxHeight);
    // The bars grow by 10 a frame and stop at 60, so the seventh frame repeats the sixth.
    EXPECT_EQ(heights, (std::vector<int>{10, 20, 30, 40, 50, 60, 60}));
    EventRun.running = 0;
    heights.clear();
    for (int i = 0; i < 14; ++i) Run(), heights.push_back(EventLayers.letterboxHeight);
    // After the program stops the bars hold 60 for seven frames, then lose 10 a frame: 50 on the
    // eighth, 0 on the thirteenth. The hold keeps them from flickering between two programs run
    // close together.
    EXPECT_EQ(heights, (std::vector<int>{60, 60, 60, 60, 60, 60, 60, 50, 40, 30, 20, 10, 0, 0}));
    // A program without the flag keeps closing bars an earlier one opened.
    EventLayers.letterboxHeight = 60;
    // Ten frames is past the seven-frame hold, so the very next frame already closes by 10, from
    // 60 to 50, although a program is running.
    EventLayers.framesSinceEvent = 10;
    EventRun.overlay.alpha = 0;
    Start({{10, 0, 255, 1}});
    EventRun.letterbox = 0;
    Run();
    EXPECT_EQ(EventLayers.letterboxHeight, 50);
}

TEST_F(LayersTest, TheBannerShowsOnlyWhenTheMapNameChanges) {
    std::strcpy(MapLoad.bannerText, "Birchwood");
    ResetEventLayers();
    // The remembered name is blanked so that the current one counts as a change and the banner
    // starts.
    std::memset(EventLayers.lastBannerText, 0, 32);
    std::vector<float> positions;
    // Each entry is taken after its update, so index n is frame n + 1: 2 on the first frame, 60 on
    // the thirtieth, and the first step back on the 120th.
    for (int i = 0; i < 150; ++i) UpdateLetterboxAndBanner(), positions.push_back(EventLayers.bannerPosition);
    EXPECT_EQ(positions[0], 2.0f);
    EXPECT_EQ(positions[29], 60.0f) << "in at 2 a frame";
    EXPECT_EQ(positions[118], 60.0f) << "held until the 120th frame";
    EXPECT_EQ(positions[119], 58.0f);
    for (int i = 0; i < 40; ++i) UpdateLetterboxAndBanner();
    EXPECT_EQ(EventLayers.bannerPosition, 0.0f);
    EXPECT_EQ(EventLayers.bannerShowing, 0);
    // Nothing more while the name stays; the field reset (a game's start)
    // forgets it and shows it again.
    for (int i = 0; i < 5; ++i) UpdateLetterboxAndBanner();
    EXPECT_EQ(EventLayers.bannerPosition, 0.0f);
    ResetEventLayers();
    for (int i = 0; i < 5; ++i) UpdateLetterboxAndBanner();
    // Five frames at 2 a frame: the same name slides in afresh after the reset.
    EXPECT_EQ(EventLayers.bannerPosition, 10.0f);
    for (int i = 0; i < 150; ++i) UpdateLetterboxAndBanner();
    EXPECT_EQ(EventLayers.bannerPosition, 0.0f);
    // A new name while sliding in starts again from 0.
    std::strcpy(MapLoad.bannerText, "Mistral Road");
    for (int i = 0; i < 5; ++i) UpdateLetterboxAndBanner();
    EXPECT_EQ(EventLayers.bannerPosition, 10.0f);
    std::strcpy(MapLoad.bannerText, "Birchwood");
    UpdateLetterboxAndBanner();
    // The change restarts the slide in the same frame, giving 0 + 2 and not the 12 that going on
    // from 10 would give.
    EXPECT_EQ(EventLayers.bannerPosition, 2.0f);
}

TEST_F(LayersTest, WildBattlesDarkenSixBandsInTurnAndOperatorsCloseEightColumns) {
    EventRun.battleTransition = 1;
    EventRun.battleKind = 0;
    EventRun.battleStep = BattleStepCountdown;
    EventRun.battleFrames = 25;
    ResetDrawTrace();
    DrawBattleTransition();
    std::vector<int> levels;
    // Levels are kept in drawing order, so the index is the band. Bands whose turn has not come
    // are still drawn, at level 0, which is why there are always six entries to compare.
    for (const DrawCommand& c : GetDrawTrace())
        if (c.image == FadeOverlay) levels.push_back(c.blendLevel);
    // Delays 0, 4, 2, 5, 1, 3: band 0 black, 4 and 2 fading, 5, 1, 3 not yet (band 4 at 15 frames in).
    EXPECT_EQ(levels, (std::vector<int>{255, 0, 127, 0, 255, 0}));
    EventRun.battleKind = 1;
    EventRun.battleFrames = 30;
    ResetDrawTrace();
    DrawBattleTransition();
    int rects = 0;
    for (const DrawCommand& c : GetDrawTrace()) {
        // The columns are the commands without an image. Each is 120 wide, so the left corner
        // divided by 120 gives its number, and eight of them cover a width of 960.
        if (c.image != 0) continue;
        const int column = int(c.x[0]) / 120;
        // Even and odd columns are checked at opposite corners, because they close from opposite
        // sides; at frame 30 both edges stand at 360.
        EXPECT_EQ(column % 2 == 0 ? c.y[2] : c.y[0], column % 2 == 0 ? 360.0f : 360.0f) << column;
        ++rects;
    }
    EXPECT_EQ(rects, 8);
    // Back from the battle: one overlay at counter x 255 / 30.
    EventRun.battleStep = BattleStepReturn;
    EventRun.battleFrames = 10;
    ResetDrawTrace();
    DrawBattleTransition();
    ASSERT_FALSE(GetDrawTrace().empty());
    EXPECT_EQ(GetDrawTrace().back().blendLevel, 85);
}

// --- Pause menu ---------------------------------------------------------------

std::atomic<bool> SaveHeld{false};
std::atomic<int> SaveAnswer{0};
// Stands in for the real save on the save thread: it spins until the test lets go, then returns
// the chosen answer. The two variables are atomic because the test thread writes them while this
// one reads.
int HeldSave(RandomState&) {
    while (SaveHeld) std::this_thread::yield();
    return SaveAnswer;
}

// Adds the held save thread and button helpers to the layer fixture, so the menu can be played
// frame by frame without writing a save.
class PauseTest : public LayersTest {
protected:
    SaveThreadFunction keptBody = nullptr;
    void SetUp() override {
        LayersTest::SetUp();
        ResetPauseMenu();
        keptBody = SaveThreadBody;
        SaveThreadBody = HeldSave;
    }
    // The order matters: a thread still held would make the wait endless, and the real body is put
    // back only once the thread has finished with the held one.
    void TearDown() override {
        SaveHeld = false;
        WaitSaveThread();
        SaveThreadBody = keptBody;
        LayersTest::TearDown();
    }
    // Sounds are cleared before the update, so Effects() afterwards holds just what this one frame
    // asked for.
    void Tick() {
        UpdateInputCounters();
        ClearEffects();
        PauseMenuUpdate();
    }
    // Takes two frames, one held and one released, so that the next Press of the same button
    // counts as a new press.
    void Press(Button b) {
        Hold(b);
        Tick();
        Hold(b, false);
        Tick();
    }
    // The loop is bounded so a menu that never arrives fails instead of hanging. The assertion
    // leaves only this helper; the calling test goes on.
    void OpenToMenu() {
        OpenPauseMenu();
        EventRun.overlay.alpha = 0;
        for (int i = 0; i < 20 && PauseMenuState.state != PauseMenu; ++i) Tick();
        ASSERT_EQ(PauseMenuState.state, PauseMenu);
    }
    void GiveLeadDoll() {
        PuppetRecord r{};
        InitPuppetRecord(r);
        r.species = 3;
        SetPartyPuppet(0, &r);
    }
};

TEST_F(PauseTest, ItemsAreOfferedByFlagsAndItemsAndTheCursorSkipsTheOthers) {
    struct Case {
        const char* name;
        bool doll, flag100, flag3, item577;
        std::vector<uint8_t> available;
    };
    // The expected rows follow the cursor's numbering: 0 party, 3 encyclopedia, 4 save, 5 options,
    // with 1 and 2 the bag and profile.
    const Case cases[] = {
        {"nothing yet", false, false, false, false, {0, 0, 0, 0, 0, 1}},
        {"a doll", true, false, false, false, {1, 0, 0, 0, 0, 1}},
        {"the encyclopedia item", true, false, false, true, {1, 0, 0, 1, 0, 1}},
        {"flag 3", false, false, true, false, {0, 0, 0, 1, 0, 1}},
        {"flag 100: bag, profile, save", true, true, false, false, {1, 1, 1, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        // Without the wipe, a doll, flag or item given in one case would still be offered in the
        // next.
        std::memset(&Progress, 0, sizeof Progress);
        InitProgressRecord(Progress);
        if (c.doll) GiveLeadDoll();
        SetStoryFlag(100, c.flag100);
        SetStoryFlag(3, c.flag3);
        if (c.item577) AddItem(1, 577);
        ResetPauseMenu();
        OpenPauseMenu();
        EXPECT_EQ(std::vector<uint8_t>(PauseMenuState.available, PauseMenuState.available + 6), c.available)
            << c.name;
        EXPECT_TRUE(PauseMenuState.available[PauseMenuState.cursor]) << c.name << ": the cursor on an offered item";
    }
    // Only the party and the options: left and right alternate.
    std::memset(&Progress, 0, sizeof Progress);
    InitProgressRecord(Progress);
    GiveLeadDoll();
    ResetPauseMenu();
    OpenToMenu();
    std::vector<int> cursors;
    for (Button b : {ButtonRight, ButtonRight, ButtonLeft, ButtonLeft}) Press(b), cursors.push_back(PauseMenuState.cursor);
    // From 0, right skips the four missing items to 5, and right again wraps to 0; left does the
    // same the other way round.
    EXPECT_EQ(cursors, (std::vector<int>{5, 0, 5, 0}));
    // Cancel closes it and gives the field back.
    EventInputLock = 1;
    // The input lock is set by hand just before, so finding it 0 shows that closing the menu
    // released it.
    Press(ButtonCancel);
    for (int i = 0; i < 20 && PauseMenuState.open; ++i) Tick();
    EXPECT_EQ(PauseMenuState.open, 0);
    EXPECT_EQ(EventInputLock, 0);
}

// The lead doll's icon over the party item: its own below 256, none for
// 256-511 (the icon sheet ends at 255), species 0's beyond the species table.
TEST_F(PauseTest, ThePartyItemShowsTheLeadDollsIconWhereTheSheetHasOne) {
    const CommonImagesRecord kept = CommonImages;
    // Only sheets 0 and 255 get an image, with distinct handles, so the draw trace tells which
    // icon was used.
    for (int i = 0; i < 256; ++i) CommonImages.dollIcons[i] = 0;
    CommonImages.dollIcons[0] = MakeRenderTarget(40, 40, 1);
    CommonImages.dollIcons[255] = MakeRenderTarget(40, 40, 1);
    struct Case {
        uint16_t species;
        int icon;  // the handle drawn, 0 none
    };
    for (const Case& c : {Case{255, CommonImages.dollIcons[255]}, Case{256, 0}, Case{511, 0},
                          Case{512, CommonImages.dollIcons[0]}, Case{700, CommonImages.dollIcons[0]}}) {
        std::memset(&Progress, 0, sizeof Progress);
        InitProgressRecord(Progress);
        GiveLeadDoll();
        ResetPauseMenu();
        OpenToMenu();
        // Written straight into the opened menu, so species beyond the table can be tried while
        // the party still holds an ordinary doll of species 3.
        PauseMenuState.leadSpecies = c.species;
        ResetDrawTrace();
        DrawPauseMenu();
        int icons = 0, drawn = -1;
        for (const DrawCommand& d : GetDrawTrace())
            if (d.image == CommonImages.dollIcons[0] || d.image == CommonImages.dollIcons[255]) ++icons, drawn = d.image;
        EXPECT_EQ(icons, c.icon != 0 ? 1 : 0) << c.species;
        EXPECT_EQ(drawn, c.icon != 0 ? c.icon : -1) << c.species;
    }
    // The two test images go first, since putting the kept record back overwrites their handles.
    DeleteImage(CommonImages.dollIcons[0]);
    DeleteImage(CommonImages.dollIcons[255]);
    CommonImages = kept;
}

TEST_F(PauseTest, TheSaveDialogWaitsForTheSaveThreadAndTellsAFailure) {
    for (const int answer : {0, -1}) {
        InitProgressRecord(Progress);
        GiveLeadDoll();
        SetStoryFlag(100, true);
        ResetPauseMenu();
        OpenToMenu();
        // With a doll and flag 100 the encyclopedia is the one item missing, so three steps go 0,
        // 1, 2 and then over 3 to 4, the save item.
        for (int i = 0; i < 3; ++i) Press(ButtonRight);
        ASSERT_EQ(PauseMenuState.cursor, 4);
        Press(ButtonConfirm);
        EXPECT_EQ(PauseMenuState.state, PauseSaving);
        for (int i = 0; i < 200 && PauseMenuState.dialogStep == PauseDialogAsk; ++i) Tick();
        ASSERT_EQ(PauseMenuState.dialogStep, PauseDialogAnswer);
        // The thread must be held before Yes is confirmed, because that press starts it and it
        // could otherwise finish within the same two frames.
        SaveHeld = true;
        SaveAnswer = answer;
        Press(ButtonConfirm);
        ASSERT_EQ(PauseMenuState.dialogStep, PauseDialogSaving);
        for (int i = 0; i < 300; ++i) Tick();
        EXPECT_EQ(PauseMenuState.dialogStep, PauseDialogSaving) << "the saving message stays while the thread runs";
        SaveHeld = false;
        while (IsSaveThreadRunning()) std::this_thread::yield();
        Tick();
        EXPECT_EQ(PauseMenuState.dialogStep, PauseDialogSaved);
        // The finished thread is noticed in the single frame run above, which asks for exactly one
        // sound: 7 for success, 5 for failure.
        EXPECT_EQ(Effects(), std::vector<int>{answer == 0 ? 7 : 5});
        EXPECT_STREQ(SaveResultText(), answer == 0 ? kSavedText : kSaveFailedText);
        // No button is pressed here: the result message has to close by itself and return to the
        // menu.
        for (int i = 0; i < 200 && PauseMenuState.state != PauseMenu; ++i) Tick();
        EXPECT_EQ(PauseMenuState.state, PauseMenu);
    }
}

TEST_F(PauseTest, EndAsksAndYesFadesToTheTitleWhileNoKeepsTheBottomRow) {
    CurrentScene = FieldScene;
    GiveLeadDoll();
    OpenToMenu();
    // Down enters the bottom row and left reaches End there.
    Press(ButtonDown);
    Press(ButtonLeft);
    Press(ButtonConfirm);
    ASSERT_EQ(PauseMenuState.state, PauseToTitle);
    for (int i = 0; i < 200 && PauseMenuState.dialogStep == PauseDialogAsk; ++i) Tick();
    EXPECT_EQ(PauseMenuState.yesNoCursor, 1) << "No first";
    Press(ButtonConfirm);
    for (int i = 0; i < 3; ++i) Tick();
    EXPECT_EQ(PauseMenuState.state, PauseMenu);
    // Because the focus stays on the bottom row, the next confirm opens the question again without
    // moving the cursor.
    EXPECT_EQ(PauseMenuState.bottomFocus, 1);
    Press(ButtonConfirm);  // End again
    for (int i = 0; i < 200 && PauseMenuState.dialogStep == PauseDialogAsk; ++i) Tick();
    // The cursor starts on No once more, so one step up is needed to reach Yes.
    Press(ButtonUp);
    Press(ButtonConfirm);
    for (int i = 0; i < 40 && CurrentScene == FieldScene; ++i) Tick();
    EXPECT_EQ(CurrentScene, TitleScene);
    EXPECT_EQ(PauseMenuState.state, PauseSlidingIn) << "left for the next field reset";
}

// --- Sex chooser -------------------------------------------------------------------

TEST_F(LayersTest, TheChooserSlidesBothPicturesInAndWritesTheChoiceOnConfirm) {
    Progress.sex = 0;
    InitSexChooser();
    EXPECT_EQ(SexChooser.x[0], 200.0f);
    EXPECT_EQ(SexChooser.alpha[1], 0.0f);
    // The load queue has to run along with the chooser, since the slide-in waits for its pictures
    // to be loaded or given up on.
    for (int i = 0; i < 200 && SexChooser.step != SexChoosing; ++i) {
        UpdateInputCounters();
        RunSexChooser();
        RunLoadQueue();  // the pictures (missing here) are given up on
        ResetLoadQueueFrame();
    }
    ASSERT_EQ(SexChooser.step, SexChoosing);
    EXPECT_EQ(SexChooser.x[0], 220.0f);
    EXPECT_EQ(SexChooser.x[1], 220.0f) << "the boy drawn at 960 - 220";
    EXPECT_EQ(SexChooser.alpha[0], 255.0f);
    Hold(ButtonRight);
    UpdateInputCounters();
    RunSexChooser();
    Hold(ButtonRight, false);
    UpdateInputCounters();
    RunSexChooser();
    EXPECT_EQ(SexChooser.choice, 1);
    // Moving changes only the chooser's own choice; the progress record is written by the confirm
    // below.
    EXPECT_EQ(Progress.sex, 0) << "not yet confirmed";
    Hold(ButtonConfirm);
    UpdateInputCounters();
    RunSexChooser();
    Hold(ButtonConfirm, false);
    EXPECT_EQ(Progress.sex, 1);
    EXPECT_EQ(SexChooser.step, SexCentring);
    // Without talk 30 the confirmation ends at once with Yes: out and done.
    int frames = 0;
    while (RunSexChooser() == 1 && frames < 300) UpdateInputCounters(), ++frames;
    EXPECT_EQ(SexChooser.step, SexDone);
    EXPECT_EQ(SexChooser.x[1], 200.0f);
    EXPECT_EQ(SexChooser.images[0], 0);
}

// --- Weather -------------------------------------------------------------------

TEST_F(LayersTest, OverridesAreStoredAppliedAndCleared) {
    CurrentMap = 5;
    MapAttributes.weather = 2;
    SetUpMapWeather();
    EXPECT_EQ(WeatherState.baseWeather, 2);
    EXPECT_EQ(WeatherState.particles[4].x, 1024.0f) << "fog tile 4 in the middle";
    // With false the override is stored, and as map 5 is the current one it also shows at once.
    SetMapWeatherOverride(5, 4, false);
    EXPECT_EQ(MapAttributes.weather, 4);
    EXPECT_EQ(GetMapWeatherOverride(5), 4);
    SetMapWeatherOverride(6, 9, true);
    EXPECT_EQ(GetMapWeatherOverride(6), 255) << "apply only: nothing stored";
    // A stored 10 or more is ignored at set-up, but applied on the shown map.
    SetMapWeatherOverride(7, 12, false);
    CurrentMap = 7;
    MapAttributes.weather = 1;
    SetUpMapWeather();
    // The stored 12 is passed over, so the map keeps its own weather 1, which becomes the base
    // that clearing returns to.
    EXPECT_EQ(MapAttributes.weather, 1);
    SetMapWeatherOverride(7, 12, true);
    EXPECT_EQ(MapAttributes.weather, 12);
    // Clearing the current map's override gives its own weather back.
    ClearMapWeatherOverride(7);
    // The value comes from the base taken at set-up, not from the 12 that was showing.
    EXPECT_EQ(MapAttributes.weather, 1);
    EXPECT_EQ(GetMapWeatherOverride(7), 255);
    // Clearing another map's changes nothing here.
    ClearMapWeatherOverride(5);
    EXPECT_EQ(MapAttributes.weather, 1);
    // Saved with the progress: map 5's bit at 373969, its value at 373457.
    SetMapWeatherOverride(5, 3, false);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&Progress);
    // The values start at 373457 with one byte a map, and the bit array follows 512 bytes later.
    // These offsets are part of the save's layout: moving a field in front of them would make
    // existing saves read wrongly.
    EXPECT_EQ(bytes[373457 + 5], 3);
    EXPECT_EQ(bytes[373969] & (1 << 5), 1 << 5);
}

TEST_F(LayersTest, SnowFallsAtAThirdTwoThirdsOrAWholePixelAndSwaysAtMostOne) {
    CurrentMap = 5;
    MapAttributes.weather = 4;
    // A fixed seed gives the same flakes on each run.
    SeedRandom(3);
    SetUpMapWeather();
    for (const WeatherParticle& p : WeatherState.particles) {
        const float thirds = p.vy * 3.0f;
        // Speeds are whole multiples of a third, so three times the speed must be a whole number
        // within rounding error.
        EXPECT_NEAR(thirds, std::round(thirds), 1e-5);
        EXPECT_GE(p.vy, 1.0f / 3.0f - 1e-6f) << "never standing still";
    }
    // A copy, because drawing also moves the particles; the reference taken afterwards sees the
    // new position.
    const WeatherParticle before = WeatherState.particles[0];
    ResetDrawTrace();
    DrawWeather(0, 0);
    const WeatherParticle& after = WeatherState.particles[0];
    EXPECT_LE(std::fabs(after.x - before.x), 1.0f);
    EXPECT_FLOAT_EQ(after.y - before.y, before.vy);
    for (const WeatherParticle& p : WeatherState.particles) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    // One draw moves the phase on by one, so calling the draw twice in a frame would double the
    // snow's speed.
    EXPECT_EQ(WeatherState.phase, 1);
}

}  // namespace
