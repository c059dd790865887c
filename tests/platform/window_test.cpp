// Start-up, the message pump, presentation and the headless harness.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/draw.h"
#include "platform/image.h"
#include "platform/system.h"
#include "platform/window.h"
#include "support/harness.h"

using Window = KitTest;

TEST_F(Window, StartsWithTheLogicalScreenAsBackBuffer) {
    EXPECT_EQ(IsKitStarted(), 1);
    EXPECT_EQ(KitStartup(), 0);  // a second start changes nothing
    int w = 0, h = 0;
    EXPECT_EQ(GetImageSize(kBackBuffer, &w, &h), 0);
    // Both sizes are packed into one number so that one check covers them: 960 * 1000 + 720 =
    // 960720.
    EXPECT_EQ(w * 1000 + h, 960720);
    EXPECT_EQ(GetWindowModeFlag(), 1);
    EXPECT_EQ(GetDrawTarget(), kBackBuffer);
    EXPECT_EQ(GetWindowClientSize(&w, &h), 0);
    EXPECT_EQ(w * 1000 + h, 960720);
    EXPECT_EQ(SetWindowSize(0, 10), -1);
    SetWindowTitle("title");
    SetWindowResizable(1, 1);
}

TEST_F(Window, ClosingTheWindowEndsTheMessagePumpForGood) {
    EXPECT_EQ(ProcessMessages(), 0);
    SDL_Event close{};
    close.type = SDL_QUIT;
    SDL_PushEvent(&close);
    EXPECT_NE(ProcessMessages(), 0);
    // The one quit event was pushed before the previous call, so a nonzero answer here shows that
    // the closing is remembered.
    EXPECT_NE(ProcessMessages(), 0);
}

TEST_F(Window, StepFramesPresentsEachFrameOnTheFakeClock) {
    const int target = MakeRenderTarget(960, 720, 0);
    const int64_t start = GetMicrosecondCount();
    const int run = StepFrames(3, [&](int frame) {
        // The red level tells the frames apart. They count from 0, so the last of three fills with
        // 2 * 50 = 100; finding 100 in the first trace entry below shows that the trace begins
        // with the last frame.
        FillImage(target, frame * 50, 0, 0, 0);
        SetDrawTarget(kBackBuffer);
        ClearDrawTarget();
        DrawImageRotated3(480, 360, 480, 360, 1.0, 1.0, 0.0, target, 0);
        return true;
    });
    EXPECT_EQ(run, 3);
    EXPECT_EQ(GetMicrosecondCount() - start, 3 * kFrameMicroseconds);
    ASSERT_EQ(LastFrameTrace().size(), 3u);
    EXPECT_EQ(LastFrameTrace()[0].colour[0], 100);
    EXPECT_TRUE(GetDrawTrace().empty());  // presenting started a new trace
    // Frame 0 answers true and frame 1 false; the frame that stops the run is counted too, hence
    // 2.
    EXPECT_EQ(StepFrames(10, [](int frame) { return frame < 1; }), 2);
}

// A plain TEST, because it starts and stops the kit itself. The handle from the first session is
// kept past the stop, to check that it is dead and that the next session does not hand it out
// again. The pump answers 0 while the kit runs without a window, but nonzero once it is stopped.
TEST(WindowLifecycle, ShutdownFreesImagesAndCanRestart) {
    KitHarnessOptions options;
    options.graphics = false;
    ASSERT_TRUE(StartKitForTest(options));
    const int target = MakeRenderTarget(8, 8, 1);
    EXPECT_EQ(GetWindowClientSize(nullptr, nullptr), -1);  // no window without graphics
    EXPECT_EQ(ProcessMessages(), 0);
    StopKitForTest();
    EXPECT_EQ(IsKitStarted(), 0);
    EXPECT_EQ(KitShutdown(), 0);
    EXPECT_FALSE(IsImageValid(target));
    EXPECT_NE(ProcessMessages(), 0);
    ASSERT_TRUE(StartKitForTest());
    EXPECT_GT(MakeRenderTarget(8, 8, 1), target);  // handles keep growing across restarts
    StopKitForTest();
}
