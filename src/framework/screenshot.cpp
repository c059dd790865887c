#include "framework/screenshot.h"

#include <cstdio>
#include <string>

#include "framework/frame_loop.h"
#include "framework/input_counters.h"
#include "framework/startup.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/window.h"

Vec2 PresentScale{1.0f, 1.0f};

namespace {

constexpr int kScreenshotSlots = 512;

// Anything under the name takes the number; nothing is opened (a FIFO there
// would otherwise make the game wait).
bool GameFileExists(const char* gamePath) {
    return HostEntryKindAt(MapGamePath(gamePath)) != HostEntryKind::Missing;
}

}  // namespace

int TakeScreenshot() {
    SetDrawTarget(MainScreen);
    CreateGameFolder("save");
    CreateGameFolder("save\\screenshots");
    for (int i = 0; i < kScreenshotSlots; ++i) {
        char path[128];
        std::snprintf(path, sizeof path, "save\\screenshots\\rv_tarn_ss%03d.png", i);
        if (GameFileExists(path)) continue;
        return SaveScreenPng(0, 0, static_cast<int>(ScreenSize.x), static_cast<int>(ScreenSize.y), path, -1) == 0
                   ? i
                   : -1;
    }
    return -1;
}

void DrawGameScreenToWindow() {
    // A press is never lost to a frame that is not drawn: it is kept until the
    // next drawn frame (with half-rate drawing a press often begins on a
    // skipped frame). A text field that has opened by then takes the key as
    // typing, so the kept press is dropped.
    static bool screenshotPending = false;
    if (InputState.textInputLock == 0 && GetKeyCount(KeyP) == 1) screenshotPending = true;
    if ((GetWindowActiveFlag() != 1 && GetWindowModeFlag() != 1) || DrawFrameFlag != 1) return;
    if (screenshotPending) {
        screenshotPending = false;
        if (InputState.textInputLock == 0) TakeScreenshot();
    }
    SetDrawTarget(kBackBuffer);
    ClearDrawTarget();
    DrawImageRotated3(static_cast<int>(ScreenCenter.x), static_cast<int>(ScreenCenter.y),
                      static_cast<int>(ScreenCenter.x), static_cast<int>(ScreenCenter.y), PresentScale.x,
                      PresentScale.y, 0.0, MainScreen, 0, 0);
}
