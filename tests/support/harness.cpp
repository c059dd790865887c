/*
 * Starts and stops the kit for tests and steps it frame by frame on a fake clock. StopKitForTest
 * undoes the process-wide switches, so one test's settings do not leak into the next, and the last
 * frame's draw trace is kept here for the test to inspect after StepFrames returns.
 */
#include "support/harness.h"

#include <cstdlib>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/system.h"
#include "platform/window.h"

namespace {

std::vector<DrawCommand> gLastTrace;

}  // namespace

bool StartKitForTest(const KitHarnessOptions& options) {
    // Never a real display or sound device unless the caller chose one.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    UseFakeClock(true);
    SetScriptedInput(true);
    ForgetUnreadableFiles();  // each test is a run of its own: its missing files are logged
    SetNoGraphicsMode(!options.graphics);
    SetScreenMode(options.screenWidth, options.screenHeight, 32, 60);
    SetWindowSize(options.screenWidth, options.screenHeight);
    SetWaitVSync(0);
    // Keeps a test that has not stepped a frame yet from seeing the previous test's trace.
    gLastTrace.clear();
    return KitStartup() == 0;
}

void StopKitForTest() {
    KitShutdown();
    SetNoGraphicsMode(false);
    SetScriptedInput(false);
    UseFakeClock(false);
}

int StepFrames(int count, const std::function<bool(int frame)>& frame) {
    int run = 0;
    for (; run < count; ++run) {
        // A frame stopped here has not run and is not counted.
        if (ProcessMessages() != 0) break;
        const bool goOn = frame(run);
        gLastTrace = GetDrawTrace();
        PresentFrame();
        AdvanceFakeClock(kFrameMicroseconds);
        // The frame that asks to stop is still traced, presented and counted: false at index 2
        // answers 3.
        if (!goOn) {
            ++run;
            break;
        }
    }
    return run;
}

const std::vector<DrawCommand>& LastFrameTrace() { return gLastTrace; }

void KitTest::SetUp() { ASSERT_TRUE(StartKitForTest()) << "the kit did not start headless"; }
void KitTest::TearDown() { StopKitForTest(); }

void KitNoGraphicsTest::SetUp() {
    KitHarnessOptions options;
    options.graphics = false;
    ASSERT_TRUE(StartKitForTest(options));
}
void KitNoGraphicsTest::TearDown() { StopKitForTest(); }
