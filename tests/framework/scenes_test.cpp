#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "archive/data_file.h"
#include "data/progress.h"
#include "demo_writer.h"
#include "framework/frame_loop.h"
#include "framework/scenes.h"
#include "framework/settings.h"
#include "framework/input_counters.h"
#include "framework/title_scene.h"
#include "framework/opening_scene.h"
#include "framework/options_scene.h"
#include "field/field_module.h"
#include "data/doll_operator.h"
#include "field/builtin_events.h"
#include "field/camera_queue.h"
#include "field/encounters.h"
#include "field/event_layers.h"
#include "field/event_opcodes.h"
#include "field/event_program.h"
#include "field/event_screens.h"
#include "field/field_objects.h"
#include "field/map_transfer.h"
#include "field/object_loop.h"
#include "field/pause_menu.h"
#include "field/player_control.h"
#include "field/player_move.h"
#include "field/sex_chooser.h"
#include "field/talk_script.h"
#include "data/town_map_data.h"
#include "field/weather.h"
#include "field/map_files.h"
#include "platform/message_box.h"
#include "data/doll_operator.h"
#include "menus/encyclopedia.h"
#include "menus/items.h"
#include "framework/startup.h"
#include "framework_fixture.h"
#include "scene_fixture.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/log.h"
#include "support/harness.h"
#include "support/temp_folder.h"

namespace {

// --- The dispatcher's table --------------------------------------------------

int UpdateCalls[27];
void RecordUpdate() { ++UpdateCalls[CurrentScene]; }

class SceneTable : public FrameworkTest {
protected:
    SceneUpdateFunction saved[27];
    void SetUp() override {
        FrameworkTest::SetUp();
        std::copy(std::begin(SceneUpdateTable), std::end(SceneUpdateTable), saved);
        std::fill(std::begin(UpdateCalls), std::end(UpdateCalls), 0);
    }
    void TearDown() override {
        std::copy(std::begin(saved), std::end(saved), SceneUpdateTable);
        FrameworkTest::TearDown();
    }
};

TEST_F(SceneTable, EveryMenuAndGameSceneHasItsUpdateFunction) {
    // The boot chain, the title, scene 23 and the two exits are the
    // dispatcher's own; every other scene is registered by its subsystem.
    for (int n = 0; n < 27; ++n) {
        const bool own = n <= BootFinishScene || n == TitleScene || n == 23 || n >= QuitScene;
        EXPECT_EQ(SceneUpdateTable[n] == nullptr, own) << "scene " << n;
    }
    EXPECT_EQ(SceneUpdateTable[OpeningScene], OpeningSceneUpdate);
    EXPECT_EQ(SceneUpdateTable[OptionsScene], OptionsSceneUpdate);
}

TEST_F(SceneTable, OnlyScenesFiveToTwentyFourCanBeRegistered) {
    for (SceneId scene : {BootFinishScene, QuitScene, ErrorExitScene, SceneId(200)})
        SetSceneUpdate(scene, RecordUpdate);
    for (int n : {int(BootFinishScene), int(QuitScene), int(ErrorExitScene)}) EXPECT_EQ(SceneUpdateTable[n], nullptr);
    SetSceneUpdate(EndingScene, RecordUpdate);
    EXPECT_EQ(SceneUpdateTable[EndingScene], RecordUpdate);
}

TEST_F(SceneTable, TheCurrentScenesUpdateRunsOnceAndThePlayTimeCounts) {
    for (int n = 5; n <= 24; ++n)
        if (SceneUpdateTable[n]) SceneUpdateTable[n] = RecordUpdate;
    for (int n = 5; n <= 24; ++n) {
        if (n == TitleScene || n == 23) continue;
        CurrentScene = static_cast<SceneId>(n);
        const uint64_t before = Progress.playTimeFrames;
        EXPECT_EQ(SceneDispatch(), 0);
        EXPECT_EQ(UpdateCalls[n], 1) << "scene " << n;
        EXPECT_EQ(Progress.playTimeFrames, before + 1) << "scene " << n;
    }
    EXPECT_EQ(std::count(std::begin(UpdateCalls), std::end(UpdateCalls), 1), 18);
}

TEST_F(SceneTable, SceneNumbersWithoutASceneStillCountPlayTime) {
    for (uint8_t n : {uint8_t{23}, uint8_t{27}, uint8_t{200}}) {
        CurrentScene = SceneId(n);
        const uint64_t before = Progress.playTimeFrames;
        EXPECT_EQ(SceneDispatch(), 0);
        EXPECT_EQ(CurrentScene, n);
        EXPECT_EQ(Progress.playTimeFrames, before + 1);
    }
}

TEST_F(SceneTable, QuitSetsTheQuitFlagAndTheErrorSceneEndsAtOnce) {
    CurrentScene = QuitScene;
    EXPECT_EQ(SceneDispatch(), 0);
    EXPECT_EQ(QuitFlag, 1);
    CurrentScene = ErrorExitScene;
    const uint64_t before = Progress.playTimeFrames;
    EXPECT_EQ(SceneDispatch(), -1);
    EXPECT_EQ(Progress.playTimeFrames, before);  // no common tail
}

// --- The menu life cycle's fades -------------------------------------------

TEST(MenuLifeCycle, FadesMove24AFrameAndHoldAtTheirEnds) {
    int32_t level = 255;
    int frames = 0;
    while (!StepFadeIn(level)) ++frames;
    EXPECT_EQ(frames + 1, 11);  // 255 - 10 x 24 = 15, the 11th frame reaches 0
    EXPECT_EQ(level, 0);
    frames = 0;
    while (!StepFadeOut(level)) ++frames;
    EXPECT_EQ(frames + 1, 11);
    EXPECT_EQ(level, 255);
    frames = 0;
    while (!StepFadeIn(level, 12)) ++frames;  // a slow fade
    EXPECT_EQ(frames + 1, 22);                // 255 - 21 x 12 = 3
    EXPECT_EQ(level, 0);
}

class FadeOverlayDrawing : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        ASSERT_TRUE(StartKitWithoutGraphics());
        ASSERT_EQ(CreateMainScreen(), 0);
        CreateWorkScreens();
        SetDrawTarget(MainScreen);
        ResetDrawTrace();
    }
};

TEST_F(FadeOverlayDrawing, TheOverlayIsBlendedAtTheFadeLevelAndTheBlendRestored) {
    DrawFadeOverlay(100);
    const auto& trace = GetDrawTrace();
    ASSERT_FALSE(trace.empty());
    const DrawCommand& quad = trace.back();
    EXPECT_EQ(quad.image, FadeOverlay);
    EXPECT_EQ(quad.blendMode, kBlendAlpha);
    EXPECT_EQ(quad.blendLevel, 100);
    EXPECT_FALSE(quad.transparent);
    int mode, level;
    GetBlendMode(&mode, &level);
    EXPECT_EQ(std::pair(mode, level), std::pair(17, 255));

    ResetDrawTrace();
    DrawFadeOverlay(0);
    DrawFrameFlag = 0;
    DrawFadeOverlay(200);
    EXPECT_TRUE(GetDrawTrace().empty());
}

// --- The boot chain on the demo data -------------------------------------------

class BootChain : public DemoDataTest {
protected:
    void SetUp() override {
        DemoDataTest::SetUp();
        if (HasFatalFailure()) return;
        SetDefaultKeyConfig(&Settings.keys);
        Settings.drawingRate = 0;
    }

    // Frame passes as the loop runs them; answers the passes run before the
    // loop asked to end.
    int Frames(int count) {
        for (int i = 0; i < count; ++i)
            if (RunFramePass() != 0) return i;
        return count;
    }
    // Runs frames until the scene changes; answers how many it took.
    int FramesUntilSceneChanges(int limit = 1000) {
        const uint8_t scene = CurrentScene;
        for (int i = 1; i <= limit; ++i) {
            RunFramePass();
            if (CurrentScene != scene) return i;
        }
        return -1;
    }
    void Press(int scanCode) {
        SetScriptedKey(scanCode, true);
        Frames(1);
        SetScriptedKey(scanCode, false);
    }
};

TEST_F(BootChain, TheLoadingScreenShowsOver180FramesThenTheFirstStartOpensTheOptions) {
    SettingsConfirmed = 0;
    // The first frame takes no load request; the second takes them all (the
    // fake clock stands still, so the frame's budget never runs out); the
    // third finds nothing pending and runs scenes 1, 2 and 3.
    Frames(2);
    EXPECT_EQ(CurrentScene, BootLoadCommonScene);
    Frames(1);
    EXPECT_EQ(CurrentScene, BootLoadTitleScene);
    EXPECT_TRUE(IsImageValid(LoadingScreen.target));
    EXPECT_TRUE(TakeLogLines().empty());
    EXPECT_TRUE(IsImageValid(LoadingScreen.walker[11]));
    EXPECT_TRUE(IsImageValid(LoadingScreen.mask));
    EXPECT_TRUE(IsImageValid(CommonImages.dollIcons[255]));
    EXPECT_TRUE(IsImageValid(CommonImages.menuBack));
    EXPECT_TRUE(IsImageValid(CommonImages.styleIconL[6]));
    EXPECT_TRUE(IsImageValid(CommonImages.itemIcon));

    Frames(178);
    EXPECT_EQ(CurrentScene, BootLoadTitleScene);
    Frames(1);  // the 182nd frame: shown more than 180 frames, the fade-out begins
    EXPECT_EQ(CurrentScene, BootFinishScene);
    EXPECT_EQ(FramesUntilSceneChanges(), 15);
    EXPECT_EQ(CurrentScene, OptionsScene);
    EXPECT_EQ(LoadingScreen.target, 0);
    EXPECT_EQ(LoadingScreen.walker[0], 0);

    // The options screen loads and fades in; its leave row (up from row 0
    // wraps to row 8) goes on to the opening, and the opening to the title.
    Frames(12);
    Press(KeyUp);
    Press(KeyZ);
    EXPECT_EQ(FramesUntilSceneChanges(), 12);
    EXPECT_EQ(CurrentScene, OpeningScene);
    EXPECT_EQ(SettingsConfirmed, 1);
    EXPECT_NE(FramesUntilSceneChanges(), -1);
    EXPECT_EQ(CurrentScene, TitleScene);
}

TEST_F(BootChain, TheLoadingScreenDrawsItsParticlesAddedAndRestoresTheDrawingState) {
    SetDrawTarget(MainScreen);
    ResetDrawTrace();
    RunLoadingScreen(1);
    const auto& trace = GetDrawTrace();
    const auto added = std::count_if(trace.begin(), trace.end(), [](const DrawCommand& c) {
        return c.kind == DrawKind::Quad && c.target == LoadingScreen.target && c.blendMode == kBlendAdd &&
               c.blendLevel == 128 && c.sampleFilter == 1;
    });
    EXPECT_EQ(added, 16);
    // Last: the black tint over the screen at the fade level (256 - 16, held within 255).
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back().image, TintScreen);
    EXPECT_EQ(trace.back().target, MainScreen);
    int mode, level;
    GetBlendMode(&mode, &level);
    EXPECT_EQ(std::pair(mode, level), std::pair(17, 255));
    EXPECT_EQ(GetDrawTarget(), MainScreen);

    // An undrawn frame draws nothing but still counts.
    ResetDrawTrace();
    DrawFrameFlag = 0;
    const int counter = LoadingScreen.counter;
    RunLoadingScreen(1);
    EXPECT_TRUE(GetDrawTrace().empty());
    EXPECT_EQ(LoadingScreen.counter, counter + 1);
}

TEST_F(BootChain, WithConfirmedSettingsTheOpeningFollowsTheBoot) {
    SettingsConfirmed = 1;
    EXPECT_EQ(FramesUntilSceneChanges(), 1);  // scene 1 waits for the load queue
    EXPECT_EQ(FramesUntilSceneChanges(), 2);  // then straight to scene 3
    EXPECT_EQ(FramesUntilSceneChanges(), 179);
    EXPECT_EQ(FramesUntilSceneChanges(), 15);
    EXPECT_EQ(CurrentScene, OpeningScene);
}

TEST_F(BootChain, StartingAGameFromTheTitleResetsThePlayState) {
    CurrentScene = TitleScene;
    PrepareTitleScreen();
    for (int i = 0; i < 60 && TitleState.step != TitleInMenu; ++i) Frames(1);  // faded in
    // A trainer of the previous game: its record as a battle with it left it.
    LoadDollOperator(1, 0);
    std::snprintf(DollOperator.name, sizeof DollOperator.name, "Mira");
    DollOperator.aiLevel = 2;
    DollOperator.puppets[0].bytes[0] ^= 0x5A;
    CurrentOperatorId = 7;
    ItemScreenMemory.pocket = 3;
    EncyclopediaCursor.cursor = 5;
    FieldSceneState.state = FieldRunning;
    Press(KeyZ);
    // Fade-out, then 30 black frames before the field.
    for (int i = 0; i < 60 && CurrentScene == TitleScene; ++i) Frames(1);
    EXPECT_EQ(CurrentScene, FieldScene);
    EXPECT_EQ(CurrentOperatorId, 0);
    DollOperatorRecord cleared{};
    ClearDollOperator(cleared);
    EXPECT_EQ(std::memcmp(&DollOperator, &cleared, sizeof cleared), 0);
    EXPECT_EQ(ItemScreenMemory.pocket, 0);
    EXPECT_EQ(EncyclopediaCursor.cursor, 0);
    EXPECT_EQ(FieldSceneState.state, FieldLoadFiles);
    // The field loads the new game's map and stays: the player stands on its
    // start marker, turns to a new direction and then walks.
    for (int i = 0; i < 20 && FieldSceneState.state != FieldRunning; ++i) Frames(1);
    EXPECT_EQ(CurrentScene, FieldScene);
    EXPECT_EQ(CurrentMap, 23);
    EXPECT_TRUE(TakeShownMessageBoxes().empty());
    EXPECT_EQ(PlayerMoveState.x, 12);
    // The opening event of a new game holds the field until it is answered
    // (the first doll's nickname: the offered name is kept).
    for (int i = 0; i < 400 && (EventRun.running || EventInputLock); ++i) {
        if (CurrentScene == TextInputScene) {
            SendReturnToTextField();
            Press(KeyReturn);
        } else {
            Press(KeyZ);
        }
        Frames(4);
    }
    ASSERT_FALSE(EventRun.running);
    // North of the start is open ground (the courier stands east of it).
    Press(KeyUp);
    Frames(10);
    EXPECT_EQ(PlayerMoveState.facing, 4);
    EXPECT_EQ(PlayerMoveState.y, 12);
    SetScriptedKey(KeyUp, true);
    Frames(1);
    SetScriptedKey(KeyUp, false);
    Frames(20);
    EXPECT_EQ(PlayerMoveState.y, 11);
    EXPECT_EQ(PlayerMoveState.pixelY, 11 * 16 + 8);
}

TEST_F(BootChain, LeavingTheTitleEndsTheLoopThroughTheQuitScene) {
    CurrentScene = TitleScene;
    PrepareTitleScreen();
    for (int i = 0; i < 60 && TitleState.step != TitleInMenu; ++i) Frames(1);
    Press(KeyUp);  // from New game up to Quit
    Press(KeyZ);
    int frames = 0;
    while (CurrentScene == TitleScene && frames < 20) frames += Frames(1);
    EXPECT_EQ(CurrentScene, QuitScene);
    EXPECT_EQ(Frames(5), 0);  // the next pass ends the loop
    EXPECT_EQ(QuitFlag, 1);
}

// A process builds each table once, so the boot chain whose reads a test
// follows runs in a process of its own, on a game folder that holds only the
// tables read around the doll captions. (The skill names, listed between the
// captions and the tournament entrants, are read earlier, with the skill
// table that takes its names from them.)
class BootTableOrder : public FrameworkTest {
protected:
    // Runs the boot chain up to scene 3 and ends the process, printing the
    // scene reached and the order in which the tables' files were first opened.
    [[noreturn]] void BootAndPrintTheOrderOfReads() {
        const std::pair<const char*, const char*> tables[] = {
            {"dat\\rv_dat5\\name\\MapName.csv", "Birchwood Village\r\n"},
            {"dat\\rv_dat6\\doll\\DollCaption.csv", "1,Sprigling,A leafy doll.\r\n"},
            {"dat\\rv_dat5\\script\\dollOperator\\dorudaz.csv", "name,class,id,value\r\nMira,0,1,10\r\n"},
        };
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        std::map<int, std::string> names;
        for (const auto& [path, text] : tables) {
            WriteGameText(path, text);
            const std::string host = GamePathUnder(folder.path, path);
            names[::inotify_add_watch(watch, host.c_str(), IN_OPEN)] = host.substr(host.rfind('/') + 1);
        }
        InstallFileFunctions();
        UseGameArchiveSettings();
        if (!StartKitWithoutGraphics() || CreateMainScreen() != 0) _exit(2);
        CreateWorkScreens();
        SettingsConfirmed = 1;
        for (int i = 0; i < 1000 && CurrentScene < BootLoadTitleScene; ++i) RunFramePass();
        std::string opened;
        alignas(inotify_event) char events[4096];
        for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;)
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(events + at);
                const std::string& name = names[e->wd];
                if (opened.find(name) == std::string::npos) opened += " " + name;
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        std::fprintf(stderr, "scene %d, opened:%s\n", int(CurrentScene), opened.c_str());
        _exit(0);
    }
};

TEST_F(BootTableOrder, TheDollCaptionsAreBuiltAfterTheMapNamesAndBeforeTheTournamentEntrants) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(BootAndPrintTheOrderOfReads(), ::testing::ExitedWithCode(0),
                "scene 3, opened: MapName.csv DollCaption.csv dorudaz.csv\n");
}

TEST_F(BootChain, TheErrorSceneEndsTheLoopBeforeAnythingElseRuns) {
    CurrentScene = ErrorExitScene;
    const int frameInBlock = FrameTiming.frameInBlock;
    EXPECT_EQ(RunFramePass(), 1);
    EXPECT_EQ(FrameTiming.frameInBlock, frameInBlock);  // no pacing ran
}

}  // namespace
