#include "support/scene_frames.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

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
#include "platform/image.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "platform/text_input.h"
#include "platform/window.h"
#include "support/demo_game.h"
#include "support/harness.h"

namespace {

// With GAME_TEST_FRAME_HASHES naming a file, every drawn frame of a scene
// test appends a line "test frame scene hash" of its draw trace, so that two
// builds can be shown to draw the same frames (for a change that must keep
// what is drawn as it was). A picture enters the hash by the order in which
// the test first drew it, not by its handle: the kit hands out handles in
// loading order across the whole program, so a test that loads one picture
// more, or one loaded in another order, would otherwise change every later
// frame that draws anything.
void LogFrameHash(const std::vector<DrawCommand>& trace) {
    static FILE* out = std::fopen(std::getenv("GAME_TEST_FRAME_HASHES"), "a");
    if (out == nullptr) return;
    static std::string lastTest;
    static long frame = 0;
    static std::map<int, int> firstDrawn;  // handle -> 1, 2, ... in the order the test first drew it
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string test = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "-";
    if (test != lastTest) {
        lastTest = test;
        frame = 0;
        firstDrawn.clear();
    }
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* data, size_t size) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    auto picture = [&](int handle) {
        return handle <= 0 ? handle : firstDrawn.emplace(handle, int(firstDrawn.size()) + 1).first->second;
    };
    for (const DrawCommand& c : trace) {
        int w = 0, height = 0;
        GetImageSize(c.image, &w, &height);
        // A braced list is evaluated left to right: target, picture, mask.
        const int fields[] = {int(c.kind),     picture(c.target), picture(c.image), w, height,
                              picture(c.mask), c.blendMode,       c.blendLevel,     c.sampleFilter,
                              c.transparent,   c.brightness[0],   c.brightness[1],  c.brightness[2]};
        mix(fields, sizeof fields);
        mix(c.x, sizeof c.x);
        mix(c.y, sizeof c.y);
        mix(c.u, sizeof c.u);
        mix(c.v, sizeof c.v);
        mix(c.colour, sizeof c.colour);
        mix(c.param, sizeof c.param);
    }
    std::fprintf(out, "%s %ld %d %016llx\n", test.c_str(), frame++, int(CurrentScene),
                 static_cast<unsigned long long>(h));
    std::fflush(out);
}

}  // namespace

void StartDemoSceneKit(bool graphics, DemoAnimPictures pictures) {
    const char* hashes = std::getenv("GAME_TEST_FRAME_HASHES");
    if (hashes != nullptr && *hashes != 0) SetDrawTraceObserver(LogFrameHash);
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
    if (GetActiveTextInput() == -1) return;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_RETURN;
    InputHandleSdlEvent(e);
}

namespace {

void QueueKey(SDL_Scancode key, bool down, uint16_t mod) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = key;
    e.key.keysym.sym = SDL_GetKeyFromScancode(key);
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

}  // namespace

void QueueTyping(const char* text) {
    for (const char* c = text; *c != 0; ++c) {
        SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
        bool shift = false;
        if (*c >= '1' && *c <= '9') key = SDL_Scancode(SDL_SCANCODE_1 + (*c - '1'));
        else if (*c == '0') key = SDL_SCANCODE_0;
        else if (*c >= 'a' && *c <= 'z') key = SDL_Scancode(SDL_SCANCODE_A + (*c - 'a'));
        else if (*c >= 'A' && *c <= 'Z') key = SDL_Scancode(SDL_SCANCODE_A + (*c - 'A')), shift = true;
        else if (*c == '.') key = SDL_SCANCODE_PERIOD;
        else if (*c == ':') key = SDL_SCANCODE_SEMICOLON, shift = true;
        ASSERT_NE(key, SDL_SCANCODE_UNKNOWN) << "no key types '" << *c << "'";
        const uint16_t mod = shift ? KMOD_LSHIFT : KMOD_NONE;
        if (shift) QueueKey(SDL_SCANCODE_LSHIFT, true, mod);
        QueueKey(key, true, mod);
        if (SDL_IsTextInputActive()) {
            SDL_Event e{};
            e.type = SDL_TEXTINPUT;
            e.text.text[0] = *c;
            SDL_PushEvent(&e);
        }
        QueueKey(key, false, mod);
        if (shift) QueueKey(SDL_SCANCODE_LSHIFT, false, KMOD_NONE);
    }
}

void ReplaceTextAndEnter(int field, const char* text) {
    SetTextInputString("", field);
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    InputHandleSdlEvent(e);
    e = SDL_Event{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_RETURN;
    InputHandleSdlEvent(e);
}

void QueueKeyTap(SDL_Scancode key) {
    QueueKey(key, true, KMOD_NONE);
    QueueKey(key, false, KMOD_NONE);
}

bool RunSceneFrameWithMessages() {
    if (ProcessMessages() != 0) return false;
    return RunSceneFrame();
}
