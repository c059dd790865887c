// The title screen: its menu with and without a save, the cursor's repeat,
// leaving to the field, the options and the quit scene, and the idle return
// to the opening, also with no sound device.
#include "scene_fixture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "data/new_game.h"
#include "data/progress.h"
#include "data/save_file.h"
#include "framework/constants.h"
#include "framework/sound.h"
#include "framework/title_scene.h"
#include "menus/draw_compare.h"
#include "platform/random.h"
#include "platform/sdl_events.h"
#include "platform/sound.h"
#include "support/pixels.h"
#include "support/sound_pull.h"

namespace {

class Title : public DemoSceneTest {
protected:
    explicit Title(bool graphics = false) : DemoSceneTest(graphics) {}
    void SetUp() override {
        DemoSceneTest::SetUp();
        TitleState = {};
        TitleImages = {};
        CurrentScene = TitleScene;
    }
    void TearDown() override {
        TitleState.keepImages = 0;
        FreeTitleImages();
        DemoSceneTest::TearDown();
    }
    static void WriteSave() {
        RandomState random{};
        SeedRandom(random, 7);
        PrepareSaveData();
        ASSERT_EQ(WriteSaveFile(random), 0);
    }
    // Runs the title until its menu takes input.
    void ToMenu() {
        for (int i = 0; i < 40 && TitleState.step != TitleInMenu; ++i) Frames(1);
        ASSERT_EQ(TitleState.step, 3);
    }
    // The dimming of the Continue item in the last frame's trace (255: not dimmed).
    int ContinueBrightness() const {
        for (const DrawCommand& c : GetDrawTrace())
            if (c.image == TitleImages.menu[3]) return c.brightness[0];
        return -1;
    }
};

TEST_F(Title, WithoutASaveContinueIsDimmedAndRefused) {
    ToMenu();
    EXPECT_EQ(TitleState.savePresent, 0);
    EXPECT_EQ(TitleState.cursor, 0);
    EXPECT_EQ(ContinueBrightness(), 128);
    HoldButton(ButtonDown);  // down to Continue
    EXPECT_EQ(TitleState.cursor, 1);
    HoldButton(ButtonConfirm);
    EXPECT_EQ(Effects(), std::vector<int>{5});
    EXPECT_EQ(TitleState.step, 3);
    EXPECT_EQ(CurrentScene, TitleScene);
}

// The cursor starts on Continue when the previous visit's check found a save:
// a first save (then End) comes back to New game with Continue lit, the visit
// after that to Continue; a save gone since the previous check leaves the
// cursor on a dimmed Continue, which refuses.
TEST_F(Title, TheCursorFollowsThePreviousChecksSaveAndContinueLeadsToTheField) {
    ToMenu();
    EXPECT_EQ(TitleState.cursor, 0);
    WriteSave();
    TitleState.step = TitleSettingUp;  // back from the game
    ToMenu();
    EXPECT_EQ(TitleState.savePresent, 1);
    EXPECT_EQ(TitleState.cursor, 0);
    EXPECT_EQ(ContinueBrightness(), 255);

    std::remove(MapGamePath(SaveFilePath).c_str());
    TitleState.step = TitleSettingUp;
    ToMenu();
    EXPECT_EQ(TitleState.savePresent, 0);
    EXPECT_EQ(TitleState.cursor, 1);
    EXPECT_EQ(ContinueBrightness(), 128);
    HoldButton(ButtonConfirm);
    EXPECT_EQ(Effects(), std::vector<int>{5});
    EXPECT_EQ(TitleState.step, 3);
    Frames(1);

    WriteSave();
    TitleState.step = TitleSettingUp;
    ToMenu();
    TitleState.step = TitleSettingUp;
    ToMenu();
    EXPECT_EQ(TitleState.savePresent, 1);
    EXPECT_EQ(TitleState.cursor, 1);
    EXPECT_EQ(MusicState.requestedBgm, 7);
    EXPECT_EQ(MusicState.loopMusic, 0);
    HoldButton(ButtonSpace);
    EXPECT_EQ(Effects(), std::vector<int>{1});
    EXPECT_EQ(MusicState.requestedBgm, 0);
    EXPECT_EQ(TitleState.nextScene, FieldScene);
    // Fade out (11 frames), free the images, then 30 black frames.
    EXPECT_EQ(FramesUntilSceneChanges(), 42);
    EXPECT_EQ(CurrentScene, FieldScene);
    EXPECT_EQ(TitleImages.sky, 0);
}

TEST_F(Title, ASaveThatGoesBadAfterTheCheckStartsANewGame) {
    Progress.playerId = 111;
    WriteSave();
    ToMenu();
    ASSERT_EQ(TitleState.savePresent, 1);
    // Spoilt after the title's check.
    std::ofstream(MapGamePath(SaveFilePath), std::ios::binary) << "not a save";
    Progress.playerId = 424242;
    // From New game (no check before this one found the save): down to
    // Continue and Options, up to Continue again.
    ASSERT_EQ(TitleState.cursor, 0);
    for (Button button : {ButtonDown, ButtonDown, ButtonUp}) PressButton(button);
    ASSERT_EQ(TitleState.cursor, 1);
    HoldButton(ButtonConfirm);
    EXPECT_EQ(TitleState.nextScene, FieldScene);
    EXPECT_EQ(TitleState.step, 4);
    // Neither the saved record (111) nor the one before: a fresh game's.
    EXPECT_NE(Progress.playerId, 424242u);
    EXPECT_NE(Progress.playerId, 111u);
}

TEST_F(Title, ItsImagesAreQueuedInAFixedOrderAndAllFreedOnLeaving) {
    QueueTitleImages();
    std::vector<std::string> queued(ImageLoadQueue.path, ImageLoadQueue.path + ImageLoadQueue.count);
    std::vector<std::string> expected;
    for (const char* name : {"logoStr", "logoBase", "logoFlare", "logoEf", "sky", "ground", "cursor", "hosi2",
                             "brindlecast", "tuki", "kisinjo", "ani", "menu", "cursorBlend", "hosi"})
        expected.push_back(std::string("dat\\rv_dat1\\title\\") + name + ".png");
    EXPECT_EQ(queued, expected);
    EXPECT_EQ(ImageLoadQueue.target[11], TitleImages.ani);
    EXPECT_EQ(ImageLoadQueue.kind[13], LoadKindMaskImage);
    EXPECT_EQ(ImageLoadQueue.cells[14][0], 3);

    ToMenu();
    EXPECT_NE(TitleImages.menu[3], 0);
    FreeTitleImages();
    const TitleImagesRecord none{};
    EXPECT_EQ(std::memcmp(&TitleImages, &none, sizeof none), 0);
}

TEST_F(Title, HoldingDownRepeatsEvery16FramesAndWraps) {
    ToMenu();
    std::vector<int> cursors;
    SetScriptedKey(LiveKeyConfig.keyCodes[ButtonDown], true);
    for (int frame = 1; frame <= 49; ++frame) {
        Frames(1);
        if (frame == 1 || frame == 2 || frame == 17 || frame == 33 || frame == 49) cursors.push_back(TitleState.cursor);
    }
    SetScriptedKey(LiveKeyConfig.keyCodes[ButtonDown], false);
    EXPECT_EQ(cursors, (std::vector<int>{1, 1, 2, 3, 0}));
}

TEST_F(Title, FourQuickTapsOfDownWithinOneSlowFrameMoveTheCursorFourTimes) {
    // The keyboard itself, its events handed over as the window's message
    // pump does; the fade-in's frames take whatever earlier tests left.
    SetScriptedInput(false);
    ToMenu();
    ASSERT_EQ(TitleState.cursor, 0);
    for (int tap = 0; tap < 4; ++tap) {
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.scancode = SDL_SCANCODE_DOWN;
            InputHandleSdlEvent(e);
        }
    }
    std::vector<int> cursors;
    for (int frame = 0; frame < 10; ++frame) {
        Frames(1);
        cursors.push_back(TitleState.cursor);
    }
    // One press a frame, each after its release: New game, Continue,
    // Options, Quit and round to New game.
    EXPECT_EQ(cursors, (std::vector<int>{1, 1, 2, 2, 3, 3, 0, 0, 0, 0}));
    SetScriptedInput(true);
}

TEST_F(Title, OptionsAndQuitFadeOutToTheirScenes) {
    const struct {
        int downs;
        int effect;
        uint8_t scene;
    } cases[] = {{2, 3, OptionsScene}, {3, 4, QuitScene}};
    for (const auto& c : cases) {
        TitleState.step = TitleSettingUp;
        CurrentScene = TitleScene;
        QuitFlag = 0;
        ToMenu();
        for (int i = 0; i < c.downs; ++i) PressButton(ButtonDown);
        HoldButton(ButtonConfirm);
        EXPECT_EQ(Effects(), std::vector<int>{c.effect});
        EXPECT_EQ(FramesUntilSceneChanges(), 12);
        EXPECT_EQ(CurrentScene, c.scene);
    }
    EXPECT_EQ(OptionsState.returnScene, TitleScene);
    QuitFlag = 0;
}

TEST_F(Title, IdleAfterTheTitleMusicGoesBackToTheOpeningKeepingTheImages) {
    ToMenu();
    MusicState.requestedBgm = 0;  // the title music has played out
    MusicState.currentBgm = 0;
    Frames(601);
    EXPECT_EQ(TitleState.step, 3);
    Frames(1);  // the 602nd frame without the music
    EXPECT_EQ(TitleState.step, 4);
    EXPECT_EQ(TitleState.nextScene, BootLoadTitleScene);
    const int sky = TitleImages.sky;
    for (int i = 0; i < 20 && CurrentScene == TitleScene; ++i) Frames(1);
    EXPECT_EQ(CurrentScene, BootLoadTitleScene);
    EXPECT_EQ(TitleImages.sky, sky);  // not released, not reloaded
    EXPECT_TRUE(IsImageValid(sky));
}

// A choice made on the frame the idle time runs out stands: Z on New game
// goes to the field, not back to the opening; Options and Quit likewise.
TEST_F(Title, AChoiceOnTheFrameTheIdleTimeEndsStands) {
    ToMenu();
    const TitleStateRecord menu = TitleState;
    const std::pair<int, SceneId> choices[] = {{0, FieldScene}, {2, OptionsScene}, {3, QuitScene}};
    for (const auto& [cursor, scene] : choices) {
        TitleState = menu;
        TitleState.cursor = cursor;
        TitleState.idleCounter = 601;  // this frame ends the idle time
        MusicState.requestedBgm = 0;   // the title music has played out
        MusicState.currentBgm = 0;
        PressButton(ButtonConfirm);
        EXPECT_EQ(TitleState.step, TitleFadingOut) << cursor;
        EXPECT_EQ(int(TitleState.nextScene), int(scene)) << cursor;
        EXPECT_EQ(TitleState.keepImages, 0) << cursor;
    }
}

// Drawn by the real renderer.
class TitleDrawn : public Title {
protected:
    TitleDrawn() : Title(true) {}
};

// While the sheen sweeps over the logo (the first 30 menu frames), the
// letters light up under it and the sky around them keeps its colour.
TEST_F(TitleDrawn, TheSheenShowsOnlyInsideTheLetters) {
    for (int i = 0; i < 300 && TitleState.step != TitleInMenu; ++i) {
        Frames(1);
        WaitAsyncLoads();
    }
    ASSERT_EQ(TitleState.step, TitleInMenu);
    const PixelImage letters = ReadPixels(TitleImages.logoStr, false);
    ASSERT_EQ(letters.width, 910);
    ASSERT_EQ(letters.height, 390);
    // Clear around (x, y) in the letters' picture, far enough for the logo's
    // bobbing and the flare drawn a little apart from it.
    auto clearAround = [&](int x, int y) {
        for (int dy = -5; dy <= 5; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px >= 0 && py >= 0 && px < 910 && py < 390 && letters.At(px, py).a != 0) return false;
            }
        return true;
    };
    auto nearStar = [](int x, int y) {
        for (const TitleStar& star : TitleState.stars)
            if (std::abs(star.x - x) <= 12 && std::abs(star.y - y) <= 12) return true;
        return false;
    };
    int inside = 0, outside = 0;
    for (int frame = 0; frame < 30; ++frame) {
        Frames(1);
        const int t = TitleState.frameCounter;
        const int band = static_cast<int>(t * 91.0 / 12.0 * 5.0 - 195.0);  // the sheen's left edge, 200 wide
        const int top = static_cast<int>(std::lround(220 + 2 * std::cos(2 * PI * t / 360.0))) - 195;
        const PixelImage logo = ReadPixels(TitleImages.logoTarget, true);
        const PixelImage screen = ReadPixels(MainScreen, false);
        if (frame == 12) KeepScreenshotIfAsked("title_sheen");
        for (int x = std::max(band, 0) + 4; x < std::min(band + 200, 910) - 4; x += 12)
            for (int y = 20; y < 270; y += 9) {
                const Rgba l = letters.At(x, y);
                if (l.a == 255) {
                    // The letter's colour with the sheen added (200 at 128 of 255).
                    const Rgba lit{std::min(255, l.r + 79), std::min(255, l.g + 79), std::min(255, l.b + 79), 255};
                    ASSERT_TRUE(PixelNear(logo, x, y, lit, 4, "title_logo")) << "frame " << t;
                    ++inside;
                } else if (clearAround(x, y)) {
                    ASSERT_TRUE(PixelNear(logo, x, y, Rgba{0, 0, 0, 0}, 0, "title_logo")) << "frame " << t;
                    const int sx = 25 + x, sy = top + y;
                    if (sy < 64 || sx > 840 || nearStar(sx, sy)) continue;
                    const int row = sy / 4;  // the sky is drawn four times its size
                    const Rgba sky{14 + row / 30, 22 + row / 18, 70 + row / 9, 255};
                    ASSERT_TRUE(PixelNear(screen, sx, sy, sky, 6, "title_screen")) << "frame " << t;
                    ++outside;
                }
            }
    }
    EXPECT_GT(inside, 50);
    EXPECT_GT(outside, 100);
}

// A visit that follows an idle return counts its own idle time: with the
// title music never heard (it failed to load), the menu again takes keys for
// about ten seconds instead of ending on its first frame.
TEST_F(Title, AVisitAfterAnIdleReturnCountsItsOwnIdleTime) {
    ToMenu();
    MusicState.requestedBgm = MusicState.currentBgm = 0;  // no title music to wait for
    Frames(602);
    ASSERT_EQ(TitleState.step, 4);
    for (int i = 0; i < 20 && CurrentScene == TitleScene; ++i) Frames(1);
    ASSERT_EQ(CurrentScene, BootLoadTitleScene);
    // The opening has played again; the chain comes back to the title.
    CurrentScene = TitleScene;
    ToMenu();
    MusicState.requestedBgm = MusicState.currentBgm = 0;
    Frames(300);
    EXPECT_EQ(TitleState.step, 3);
    HoldButton(ButtonConfirm);
    EXPECT_EQ(TitleState.nextScene, FieldScene);
    EXPECT_EQ(TitleState.step, 4);
}

// No sound device at all: the game from its start as the frame loop runs it
// (every pass, paced on the fake clock), with the game's modules registered.
// The title music keeps time by the clock as it would on a device.
class TitleWithoutDevice : public DemoSceneTest {
protected:
    std::optional<NoSoundDevice> noDevice;

    void SetUp() override {
        DemoSceneTest::SetUp();
        if (HasFatalFailure()) return;
        noDevice.emplace();
        SettingsConfirmed = 1;
        CurrentScene = BootResetScene;
        TitleState = {};
    }
    void TearDown() override {
        TitleState.keepImages = 0;
        FreeTitleImages();
        noDevice.reset();
        DemoSceneTest::TearDown();
    }
    // Passes of the frame loop; answers false when the loop would end.
    bool Passes(int count) {
        for (int i = 0; i < count; ++i)
            if (RunFramePass() != 0) return false;
        return true;
    }
    bool AtTheMenu() const { return CurrentScene == TitleScene && TitleState.step == TitleInMenu; }
    // Runs passes until the title's menu takes keys; answers the passes run.
    int PassesToTheMenu(int limit = 3000) {
        int passes = 0;
        while (!AtTheMenu() && passes < limit && Passes(1)) ++passes;
        return passes;
    }
    // A key pressed for one pass, then let go.
    void Tap(int scanCode) {
        SetScriptedKey(scanCode, true);
        Passes(1);
        SetScriptedKey(scanCode, false);
    }
    double MusicSeconds(int id) const {
        return double(GetSoundPosition(BgmHandles[id])) / GetSoundFrequency(BgmHandles[id]);
    }
};

TEST_F(TitleWithoutDevice, IdlingHalfAMinuteKeepsTheTitleUpAndZStartsANewGame) {
    PassesToTheMenu();
    ASSERT_TRUE(AtTheMenu());
    ASSERT_GT(BgmHandles[7], 0);
    EXPECT_EQ(GetBgmPlayState(7), 1);
    int openings = 0;
    for (int i = 0; i < 30 * 60; ++i) {
        const uint8_t before = CurrentScene;
        ASSERT_TRUE(Passes(1));
        if (CurrentScene == OpeningScene && before != OpeningScene) ++openings;
    }
    EXPECT_LE(openings, 1);
    ASSERT_TRUE(AtTheMenu());
    // The title music (a minute long) has played half a minute and some.
    EXPECT_EQ(GetBgmPlayState(7), 1);
    EXPECT_NEAR(MusicSeconds(7), 30.3, 0.2);

    Tap(KeyZ);
    EXPECT_EQ(TitleState.nextScene, FieldScene);
    int passes = 0;
    while (CurrentScene != FieldScene && passes < 100 && Passes(1)) ++passes;
    EXPECT_EQ(CurrentScene, FieldScene);
}

// A save found at start: the boot chain's check puts the first title's
// cursor on Continue.
TEST_F(TitleWithoutDevice, WithASaveAtStartTheFirstTitleOpensOnContinue) {
    RandomState random{};
    SeedRandom(random, 7);
    PrepareSaveData();
    ASSERT_EQ(WriteSaveFile(random), 0);
    PassesToTheMenu();
    ASSERT_TRUE(AtTheMenu());
    EXPECT_EQ(TitleState.savePresent, 1);
    EXPECT_EQ(TitleState.cursor, 1);
}

// The idle rule as with sound: the opening comes back about ten seconds after
// the title music has played out (not before), once, and the title that
// follows takes keys again.
TEST_F(TitleWithoutDevice, TheOpeningComesBackTenSecondsAfterTheTitleMusicEndsAndTheNextTitleTakesKeys) {
    PassesToTheMenu();
    ASSERT_TRUE(AtTheMenu());
    const double musicLeft =
        double(GetSoundLength(BgmHandles[7]) - GetSoundPosition(BgmHandles[7])) / GetSoundFrequency(BgmHandles[7]);
    ASSERT_GT(musicLeft, 50.0);
    int passes = 0;
    while (AtTheMenu() && passes < 100 * 60 && Passes(1)) ++passes;
    EXPECT_EQ(TitleState.nextScene, BootLoadTitleScene);
    EXPECT_NEAR(passes / 60.0, musicLeft + 602 / 60.0, 0.1);

    // Through the loading screen and the opening back to the title.
    int openings = 0;
    passes = 0;
    while (!AtTheMenu() && passes < 3000) {
        const uint8_t before = CurrentScene;
        ASSERT_TRUE(Passes(1));
        if (CurrentScene == OpeningScene && before != OpeningScene) ++openings;
        ++passes;
    }
    EXPECT_EQ(openings, 1);
    ASSERT_TRUE(AtTheMenu());
    EXPECT_EQ(GetBgmPlayState(7), 1);  // from its start again
    ASSERT_TRUE(Passes(5 * 60));
    ASSERT_TRUE(AtTheMenu());
    Tap(KeyDown);
    Passes(1);
    Tap(KeyUp);
    Passes(1);
    Tap(KeySpace);
    EXPECT_EQ(TitleState.cursor, 0);
    EXPECT_EQ(TitleState.nextScene, FieldScene);
}

namespace title_model {

uint64_t Hash(const void* data, size_t size, uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// What a menu frame writes: the title's record, the progress record the
// choices start or load, the remembered box slot, the music request, the
// options screen's record, the scene, the frame's sounds and drawing.
struct World {
    TitleStateRecord title{};
    uint64_t progress;
    uint8_t freeBoxSlot;
    uint8_t requestedBgm, loopMusic;
    int32_t playFromTop;
    OptionsStateRecord options{};
    int scene;
    std::vector<int> sounds;
    std::vector<DrawCommand> drawn;
};

World Take(std::vector<DrawCommand> drawn) {
    World w;
    std::memcpy(&w.title, &TitleState, sizeof w.title);
    w.progress = Hash(&Progress, sizeof Progress);
    w.freeBoxSlot = FreeBoxSlot;
    w.requestedBgm = MusicState.requestedBgm;
    w.loopMusic = MusicState.loopMusic;
    w.playFromTop = MusicState.playFromTop;
    std::memcpy(&w.options, &OptionsState, sizeof w.options);
    w.scene = CurrentScene;
    w.sounds.assign(SoundRequestQueue.ids, SoundRequestQueue.ids + SoundRequestQueue.length);
    w.drawn = std::move(drawn);
    return w;
}

std::string Difference(const World& code, const World& model) {
#define SAME(f) \
    if (std::memcmp(&code.f, &model.f, sizeof code.f) != 0) return #f;
    SAME(title.step) SAME(title.nextScene) SAME(title.cursor) SAME(title.idleCounter) SAME(title) SAME(progress)
    SAME(freeBoxSlot) SAME(requestedBgm) SAME(loopMusic) SAME(playFromTop) SAME(options) SAME(scene)
#undef SAME
    if (code.sounds != model.sounds) return "sounds";
    if (std::string d = DrawListDifference(code.drawn, model.drawn); !d.empty()) return "drawing: " + d;
    return "";
}

// The menu's rules in their order: a move, else a choice; then the logo's
// flash and the frame count; then, unless the frame chose, the idle time.
struct Model {
    static bool Repeat(Button b) {
        const int v = GetButtonCount(b);
        return v > 0 && v % 16 == 1;
    }
    static void Ending(TitleStateRecord& t) {
        PlaySoundEffect(1);
        RequestMusic(0, 1);
        t.step = TitleFadingOut;
    }
    void Menu() {
        TitleStateRecord& t = TitleState;
        t.whiteOut = 0;
        if (Repeat(ButtonDown)) {
            t.cursor = (t.cursor + 1) % 4;
            t.highlight = 0;
        } else if (Repeat(ButtonUp)) {
            t.cursor = (t.cursor + 3) % 4;
            t.highlight = 0;
        } else if (GetButtonCount(ButtonConfirm) == 1 || GetButtonCount(ButtonSpace) == 1) {
            if (t.cursor == 0) {
                t.nextScene = FieldScene;
                StartNewGameWithCarryOver();
                Ending(t);
            } else if (t.cursor == 1) {
                if (!t.savePresent) {
                    PlaySoundEffect(5);
                } else {
                    t.nextScene = FieldScene;
                    FreeBoxSlot = 0;
                    if (LoadSaveFile() != 0) ResetNewGame(Progress);
                    Ending(t);
                }
            } else if (t.cursor == 2) {
                OpenOptions(TitleScene);
                t.nextScene = OptionsScene;
                PlaySoundEffect(3);
                t.step = TitleFadingOut;
            } else {
                t.nextScene = QuitScene;
                PlaySoundEffect(4);
                t.step = TitleFadingOut;
            }
        }
        t.flashLevel = std::max(0, t.flashLevel - 24);
        t.frameCounter = (t.frameCounter + 1) % 207360;
        if (t.step != TitleInMenu) return;  // chosen: the idle time ends nothing
        if (GetBgmPlayState(7) != 0) {
            t.idleCounter = 0;
        } else if (t.idleCounter++ > 600) {
            t.step = TitleFadingOut;
            t.nextScene = BootLoadTitleScene;
            t.keepImages = 1;
            RequestMusic(0, 1);
        }
    }
};

constexpr Button kButtons[] = {ButtonDown, ButtonUp, ButtonConfirm, ButtonSpace};

void SetButtons(unsigned subset, int count) {
    for (int i = 0; i < kButtonCount; ++i) InputState.keyCounters[LiveKeyConfig.keyCodes[i]] = 0;
    for (size_t i = 0; i < std::size(kButtons); ++i)
        if (subset >> i & 1u) InputState.keyCounters[LiveKeyConfig.keyCodes[kButtons[i]]] = count;
}

void ClearSounds() {
    SoundRequestQueue.length = 0;
    std::memset(SoundRequestQueue.perIdCount, 0, sizeof SoundRequestQueue.perIdCount);
}

}  // namespace title_model

// The menu frame on every entry, with and without a save, with the title
// music heard, stopped, and stopped for the frame that ends the idle time,
// under every set of down, up, Z and Space pressed in one frame (and held to
// a repeat), beside the model: the title's record, what the choices start
// and the frame's whole drawing must match, over two visits in a row, the
// second on what the first left.
TEST_F(Title, EveryMenuFrameMatchesItsRulesUnderEveryButtonSet) {
    using namespace title_model;
    WriteSave();
    ToMenu();
    ASSERT_FALSE(HasFatalFailure());
    const TitleStateRecord menu = TitleState;
    std::vector<uint8_t> progress(sizeof Progress);
    std::memcpy(progress.data(), &Progress, sizeof Progress);
    const MusicStateRecord music = MusicState;
    int failures = 0;
    for (int cursor = 0; cursor < 4; ++cursor)
        for (uint8_t save : {uint8_t(0), uint8_t(1)})
            for (int idle : {-1, 600, 601})  // -1: the title music is heard
                for (unsigned subset = 0; subset < (1u << std::size(kButtons)); ++subset)
                    for (int count : {1, 17}) {
                        if (subset == 0 && count == 17) continue;
                        TitleState = menu;
                        std::memcpy(&Progress, progress.data(), sizeof Progress);
                        MusicState = music;
                        for (int visit = 0; visit < 2 && failures < 5; ++visit) {
                            TitleStateRecord& t = TitleState;
                            t.step = TitleInMenu;
                            t.cursor = cursor;
                            t.savePresent = save;
                            MusicState.requestedBgm = idle < 0 ? 7 : 0;
                            MusicState.currentBgm = 0;
                            t.idleCounter = idle < 0 ? 0 : idle;
                            ASSERT_EQ(GetBgmPlayState(7) != 0, idle < 0);
                            const TitleStateRecord before = TitleState;
                            std::vector<uint8_t> progressBefore(sizeof Progress);
                            std::memcpy(progressBefore.data(), &Progress, sizeof Progress);
                            const MusicStateRecord musicBefore = MusicState;
                            const OptionsStateRecord optionsBefore = OptionsState;
                            const uint8_t slotBefore = FreeBoxSlot;
                            auto restore = [&] {
                                TitleState = before;
                                std::memcpy(&Progress, progressBefore.data(), sizeof Progress);
                                MusicState = musicBefore;
                                OptionsState = optionsBefore;
                                FreeBoxSlot = slotBefore;
                                CurrentScene = TitleScene;
                                ClearSounds();
                                SeedRandom(99);
                                ResetDrawTrace();
                            };
                            restore();
                            SetButtons(subset, count);
                            TitleSceneUpdate();
                            const World code = Take(GetDrawTrace());
                            const TitleStateRecord codeTitle = TitleState;
                            std::vector<uint8_t> codeProgress(sizeof Progress);
                            std::memcpy(codeProgress.data(), &Progress, sizeof Progress);
                            const MusicStateRecord codeMusic = MusicState;
                            restore();
                            Model{}.Menu();
                            const World model = Take(ModelDrawList(DrawTitle));
                            SetButtons(0, 0);
                            if (std::string d = Difference(code, model); !d.empty()) {
                                ADD_FAILURE() << "cursor " << cursor << ", save " << int(save) << ", idle " << idle
                                              << ", buttons " << subset << " held " << count << ", visit " << visit
                                              << ": " << d;
                                ++failures;
                            }
                            // The next visit goes on from what the code left.
                            TitleState = codeTitle;
                            std::memcpy(&Progress, codeProgress.data(), sizeof Progress);
                            MusicState = codeMusic;
                        }
                    }
    TitleState = menu;
    std::memcpy(&Progress, progress.data(), sizeof Progress);
    MusicState = music;
    ClearSounds();
}

}  // namespace
