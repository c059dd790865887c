// The title, opening and options scenes on the demo data, without graphics:
// frames run through the real frame pass, buttons are pressed through the
// live key assignment.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "archive/data_file.h"
#include "framework/loader_files.h"
#include "framework/frame_loop.h"
#include "framework/input_counters.h"
#include "framework/load_queue.h"
#include "framework/scenes.h"
#include "framework/settings.h"
#include "framework/sound.h"
#include "framework/options_scene.h"
#include "framework/opening_scene.h"
#include "framework/title_scene.h"
#include "framework/startup.h"
#include "framework_fixture.h"
#include "platform/files.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/log.h"
#include "framework/game_hooks.h"
#include "platform/message_box.h"
#include "platform/system.h"
#include "support/demo_game.h"
#include "support/harness.h"
#include "support/scene_frames.h"

// A kit started without graphics on the demo game folder, read through the
// game's archives, with the main and work screens made and, unless a fixture
// asks otherwise, the field surfaces too. Fixtures whose tests write files
// (settings, saves, screenshots) get a fresh copy of the folder.
class DemoDataTest : public FrameworkTest {
protected:
    const bool fieldSurfaces;
    const bool ownCopy;
    const bool graphics;
    std::optional<DemoGameCopy> copy;

    explicit DemoDataTest(bool withFieldSurfaces = true, bool writesFiles = false, bool withGraphics = false)
        : fieldSurfaces(withFieldSurfaces), ownCopy(writesFiles), graphics(withGraphics) {}

    void SetUp() override {
        FrameworkTest::SetUp();
        if (ownCopy) copy.emplace();
        else SetGameFolder(DemoGameFolder());
        InstallFileFunctions();  // as start-up does before anything loads
        UseGameArchiveSettings();
        if (graphics) ASSERT_TRUE(StartKitForTest()) << "the kit did not start headless";
        else ASSERT_TRUE(StartKitWithoutGraphics());
        ASSERT_EQ(CreateMainScreen(), 0);
        if (fieldSurfaces) {
            ASSERT_EQ(RunGameHooks(HookCreateSurfaces), 0);
        }
        CreateWorkScreens();
    }
};

class DemoSceneTest : public DemoDataTest {
protected:
    // With graphics: drawn by the real renderer, so a test can read pixels.
    explicit DemoSceneTest(bool withGraphics = false) : DemoDataTest(false, true, withGraphics) {}

    void SetUp() override {
        DemoDataTest::SetUp();
        if (HasFatalFailure()) return;
        // The settings as start-up reads them (none in the fresh copy: the
        // defaults, written at once), which also opens their writer to this
        // run where an earlier test's game ended it.
        LoadSettings();
        FinishSettingsWrites();
        TakeLogLines();
        SetDefaultKeyConfig(&Settings.keys);
        Settings.drawingRate = 0;
        TakeShownMessageBoxes();
    }
    // One frame as the loop runs it, except that the effects requested by the
    // scene stay in SoundRequestQueue for the test to read, and the frame's
    // draw trace stays until the next frame.
    int Frames(int count) {
        for (int i = 0; i < count; ++i) {
            if (!RunSceneFrame()) return i;
            if (QuitFlag) return i + 1;
        }
        return count;
    }
    // A file of the test's game folder.
    static std::vector<uint8_t> ReadDemoFile(const char* gamePath) {
        FinishSettingsWrites();  // the settings writer's thread
        std::vector<uint8_t> bytes;
        if (std::FILE* f = std::fopen(MapGamePath(gamePath).c_str(), "rb")) {
            int c;
            while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
            std::fclose(f);
        }
        return bytes;
    }
    // The effects requested in the last frame.
    std::vector<int> Effects() const {
        return std::vector<int>(SoundRequestQueue.ids, SoundRequestQueue.ids + SoundRequestQueue.length);
    }
    int FramesUntilSceneChanges(int limit = 2000) {
        const uint8_t scene = CurrentScene;
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (CurrentScene != scene) return i;
        }
        return -1;
    }
    // Holds logical button `button` (its keyboard key) for `frames` frames, then lets go.
    void HoldButton(Button button, int frames = 1) {
        SetScriptedKey(LiveKeyConfig.keyCodes[button], true);
        Frames(frames);
        SetScriptedKey(LiveKeyConfig.keyCodes[button], false);
    }
    void PressButton(Button button) {
        HoldButton(button, 1);
        Frames(1);  // the release frame
    }
};
