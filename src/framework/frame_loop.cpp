#include "framework/frame_loop.h"

#include <cstdio>

#include "framework/constants.h"
#include "framework/game_hooks.h"
#include "framework/scenes.h"
#include "framework/settings.h"
#include "framework/input_counters.h"
#include "framework/load_queue.h"
#include "framework/screenshot.h"
#include "framework/sound.h"
#include "framework/startup.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/window.h"

uint8_t DrawFrameFlag = 1;
uint8_t HalfRate = 0;
uint8_t QuitFlag = 0;
uint8_t WindowLockCopy = 0;
FrameTimingRecord FrameTiming;

namespace {


// Mouse double-press gestures: per button an arm counter (0-23) and a latch.
struct ButtonGesture {
    int32_t armCounter;
    int32_t held;
};
ButtonGesture MouseGestures[2];
double LastShownFps = 0.0;
bool TitleShownOnce = false;

// Ratios n/d of the logical screen, smallest first.
constexpr int kPresetRatios[8][2] = {{1, 4}, {1, 3}, {1, 2}, {2, 3}, {3, 4}, {1, 1}, {4, 3}, {3, 2}};

void PresetSize(int i, int* width, int* height) {
    *width = static_cast<int>(960.0 * kPresetRatios[i][0] / kPresetRatios[i][1]);
    *height = static_cast<int>(720.0 * kPresetRatios[i][0] / kPresetRatios[i][1]);
}

void ResizeStep(bool enlarge) {
    int clientWidth = 960, clientHeight = 720;
    if (GetWindowClientSize(&clientWidth, &clientHeight) != 0) clientWidth = 960;
    int width, height;
    if (FindWindowPreset(clientWidth, enlarge, &width, &height)) SetWindowSize(width, height);
}

void StepGesture(ButtonGesture& g, bool down, bool enlarge) {
    if (down) {
        if (g.held) return;
        g.held = 1;
        if (g.armCounter == 0) g.armCounter = 1;
        else ResizeStep(enlarge);
    } else {
        g.held = 0;
        if (g.armCounter != 0) g.armCounter = (g.armCounter + 1) % 24;
    }
}

}  // namespace

bool FindWindowPreset(int clientWidth, bool enlarge, int* width, int* height) {
    if (enlarge) {
        for (int i = 0; i < 8; ++i) {
            PresetSize(i, width, height);
            if (*width > clientWidth) return true;
        }
    } else {
        for (int i = 7; i >= 0; --i) {
            PresetSize(i, width, height);
            if (*width < clientWidth) return true;
        }
    }
    return false;
}

void UpdateWindowTitle() {
    // Taken every frame, so that no click waits for the window mode or the
    // lock to change.
    const int buttons = SampleMouseButtons();
    if (GetWindowModeFlag() == 1) {
        if (WindowLockCopy == 0) {
            StepGesture(MouseGestures[0], (buttons & 1) != 0, true);
            StepGesture(MouseGestures[1], (buttons & 2) != 0, false);
        }
        // Keep the last window size for the settings file written at exit.
        int width, height;
        if (GetWindowClientSize(&width, &height) == 0) {
            Settings.windowWidth = static_cast<float>(width);
            Settings.windowHeight = static_cast<float>(height);
        }
    }
    if (!TitleShownOnce) {
        TitleShownOnce = true;
        LastShownFps = FrameTiming.measuredFps;
    }
    if (FrameTiming.measuredFps != LastShownFps) {
        char title[256];
        std::snprintf(title, sizeof title, "%s ver%.3f [%04.1ffps]", kWindowText, ProgramVersion,
                      FrameTiming.measuredFps);
        SetWindowTitle(title);
        LastShownFps = FrameTiming.measuredFps;
    }
}

void ResetFrameDrawState() { RunGameHooks(HookFrameDrawReset); }

void PaceFrame() {
    const int n = FrameTiming.frameInBlock;
    // Counted from the block's start, so that the wrap of the millisecond
    // counter reads as the few milliseconds that passed.
    const int wait = n * 1000 / 60 - MillisecondsSince(FrameTiming.blockStart);
    // A late frame, or the half rate, skips drawing the next one; never two in a row.
    DrawFrameFlag = (DrawFrameFlag == 1 && (wait < 0 || HalfRate != 0)) ? 0 : 1;
    if (wait > 0) SleepMilliseconds(wait);
    const int now = GetMillisecondCount();
    FrameTiming.frameEnd = now;
    ImageLoadQueue.budgetSpent = 0;
    if (n == 60) {
        // The block ends at `now`, where the next one starts (also across the
        // counter's wrap).
        FrameTiming.measuredFps = 60000.0 / ((now - FrameTiming.blockStart) & 0x7fffffff);
        FrameTiming.blockStart = now;
        FrameTiming.frameInBlock = 1;
    } else {
        if (n == 0) FrameTiming.blockStart = now;
        FrameTiming.frameInBlock = n + 1;
    }
}

int RunFramePass() {
    CheckBgmLoop();
    UpdateWindowTitle();
    UpdateInputCounters();
    FillImage(MainScreen, 0, 0, 0, 0);
    SetDrawTarget(MainScreen);
    ResetFrameDrawState();
    if (SceneDispatch() != 0) return 1;
    RunLoadQueue();
    UpdateSound();
    DrawGameScreenToWindow();
    HalfRate = Settings.drawingRate;
    if (DrawFrameFlag == 1) PresentFrame();
    else ResetDrawTrace();  // nothing is shown; run and drop this frame's commands
    if (QuitFlag) return 1;
    ResetLoadQueueFrame();
    PaceFrame();
    return 0;
}

int RunFrameLoop() {
    while (ProcessMessages() == 0) {
        const int leave = RunFramePass();
        // What the player chose in this frame is kept even if a later frame
        // never ends (the shutdown watchdog writes the newest copy kept).
        KeepLatestSettings();
        if (leave != 0) break;
    }
    return CurrentScene == ErrorExitScene ? -1 : 0;
}

void ResetFrameLoopState() {
    DrawFrameFlag = 1;
    HalfRate = 0;
    QuitFlag = 0;
    FrameTiming = {};
    MouseGestures[0] = MouseGestures[1] = {};
    LastShownFps = 0.0;
    TitleShownOnce = false;
}
