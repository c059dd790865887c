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

bool GameFileExists(const char* gamePath) {
    const std::string host = MapGamePath(gamePath);
    if (host.empty()) return false;
    std::FILE* file = std::fopen(host.c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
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
    if ((GetWindowActiveFlag() != 1 && GetWindowModeFlag() != 1) || DrawFrameFlag != 1) return;
    if (InputState.textInputLock == 0 && GetKeyCount(KeyP) == 1) TakeScreenshot();
    SetDrawTarget(kBackBuffer);
    ClearDrawTarget();
    DrawImageRotated3(static_cast<int>(ScreenCenter.x), static_cast<int>(ScreenCenter.y),
                      static_cast<int>(ScreenCenter.x), static_cast<int>(ScreenCenter.y), PresentScale.x,
                      PresentScale.y, 0.0, MainScreen, 0, 0);
}
