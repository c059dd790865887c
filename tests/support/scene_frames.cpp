#include "support/scene_frames.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "archive/data_file.h"
#include "framework/frame_loop.h"
#include "framework/input_counters.h"
#include "framework/loader_files.h"
#include "framework/load_queue.h"
#include "framework/scenes.h"
#include "framework/sound.h"
#include "platform/sdl_events.h"
#include "framework/startup.h"
#include "game_modules.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "support/demo_game.h"
#include "support/harness.h"

void StartDemoSceneKit(bool graphics, DemoAnimPictures pictures) {
    RegisterGameModules();
    SetLogEcho(false);
    SetMessageBoxesHeadless(true);
    TakeLogLines();
    SetGameFolder(DemoGameFolder(pictures));
    ResetFrameLoopState();
    InputState = {};
    ClearLoadQueue();
    ResetSoundState();
    InstallFileFunctions();
    UseGameArchiveSettings();
    KitHarnessOptions options;
    options.graphics = graphics;
    ASSERT_TRUE(StartKitForTest(options));
    ASSERT_EQ(CreateMainScreen(), 0);
}

bool RunSceneFrame() {
    ResetDrawTrace();
    UpdateInputCounters();
    SoundRequestQueue.length = 0;
    std::fill(std::begin(SoundRequestQueue.perIdCount), std::end(SoundRequestQueue.perIdCount), 0);
    DrawFrameFlag = 1;
    if (SceneDispatch() != 0) return false;
    RunLoadQueue();
    ResetLoadQueueFrame();
    return true;
}

void SendReturnToTextField() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_RETURN;
    InputHandleSdlEvent(e);
}
