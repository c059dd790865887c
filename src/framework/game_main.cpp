#include "framework/game_main.h"

#include "platform/draw.h"
#include "platform/image.h"
#include "platform/window.h"

// A stand-in frame loop until the framework's own lands: the window at the
// logical screen size, and the main screen cleared and presented each frame.
int GameMain() {
    SetWindowedMode(1);
    SetScreenMode(960, 720, 32, 60);
    SetWindowSize(960, 720);
    SetWindowTitle("Ostranwelder-Brindlecast-");
    if (KitStartup() != 0) return -1;
    const int mainScreen = MakeRenderTarget(960, 720, 0);
    if (mainScreen == -1) {
        KitShutdown();
        return -1;
    }
    SetBlendMode(kBlendAlpha, 255);
    while (ProcessMessages() == 0) {
        FillImage(mainScreen, 0, 0, 0, 0);
        SetDrawTarget(kBackBuffer);
        ClearDrawTarget();
        DrawImageRotated3(480, 360, 480, 360, 1.0, 1.0, 0.0, mainScreen, 0, 0);
        PresentFrame();
    }
    KitShutdown();
    return 0;
}
