#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <vector>

#include "framework/frame_loop.h"
#include "framework/settings.h"
#include "framework/startup.h"
#include "framework_fixture.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/window.h"
#include "support/harness.h"

namespace {

class FramePacing : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        UseFakeClock(true);
        SetFakeClock(5'000'000);  // the program has been running for a while
    }

    // Runs passes that each work `workMs(pass)` milliseconds before pacing;
    // answers the draw flag each pass ran with.
    std::vector<int> Run(int passes, const std::function<int(int)>& workMs) {
        std::vector<int> drawn;
        for (int i = 0; i < passes; ++i) {
            drawn.push_back(DrawFrameFlag);
            AdvanceFakeClock(int64_t{workMs(i)} * 1000);
            PaceFrame();
        }
        return drawn;
    }
    std::vector<int> RunIdle(int passes) { return Run(passes, [](int) { return 0; }); }
};

TEST_F(FramePacing, FramesAreDueAtSixtiethsOfASecondWithinABlock) {
    RunIdle(1);  // the first pass starts the block
    const int start = GetMillisecondCount();
    EXPECT_EQ(FrameTiming.blockStart, start);
    const int due[] = {16, 33, 50, 66, 83, 100};
    for (int d : due) {
        RunIdle(1);
        EXPECT_EQ(GetMillisecondCount() - start, d);
        EXPECT_EQ(FrameTiming.frameEnd, GetMillisecondCount());
    }
    RunIdle(54);
    EXPECT_EQ(GetMillisecondCount() - start, 1000);
    EXPECT_EQ(FrameTiming.frameInBlock, 1);
    EXPECT_EQ(FrameTiming.blockStart, start + 1000);
    EXPECT_DOUBLE_EQ(FrameTiming.measuredFps, 60.0);
}

TEST_F(FramePacing, TheMillisecondCountersWrapPacesLikeAnyOtherMoment) {
    SetFakeClock((int64_t{0x7fffffff} - 500) * 1000);  // half a second before the counter wraps
    RunIdle(1);
    const int64_t start = GetMicrosecondCount();
    RunIdle(60);
    EXPECT_EQ(GetMicrosecondCount() - start, 1000 * 1000);
    EXPECT_DOUBLE_EQ(FrameTiming.measuredFps, 60.0);
}

TEST_F(FramePacing, TheFirstPassLeavesTheSecondUndrawnThenEveryFrameIsDrawn) {
    const std::vector<int> drawn = RunIdle(6);
    EXPECT_EQ(drawn, (std::vector<int>{1, 0, 1, 1, 1, 1}));
}

TEST_F(FramePacing, ALateFrameSkipsDrawingExactlyOneFrame) {
    RunIdle(10);
    // Pass 2 overruns its slot by 1 ms: pass 3 is computed undrawn, pass 4 drawn.
    const std::vector<int> drawn = Run(6, [](int i) { return i == 2 ? 18 : 0; });
    EXPECT_EQ(drawn, (std::vector<int>{1, 1, 1, 0, 1, 1}));
}

TEST_F(FramePacing, FramesThatAreAlwaysLateNeverSkipTwoInARow) {
    RunIdle(10);
    const std::vector<int> drawn = Run(8, [](int) { return 40; });
    EXPECT_EQ(drawn, (std::vector<int>{1, 0, 1, 0, 1, 0, 1, 0}));
}

TEST_F(FramePacing, HalfRateDrawsEverySecondFrameAtSixtyPassesASecond) {
    RunIdle(60);  // ends on a block boundary
    const int start = GetMillisecondCount();
    HalfRate = 1;
    const std::vector<int> drawn = RunIdle(60);
    for (size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(drawn[i], i % 2 == 0 ? 1 : 0) << i;
    EXPECT_EQ(GetMillisecondCount() - start, 1000);
    EXPECT_DOUBLE_EQ(FrameTiming.measuredFps, 60.0);
}

TEST_F(FramePacing, TheRateIsSixtyFramesOverTheBlocksRealLength) {
    RunIdle(1);
    Run(60, [](int) { return 20; });  // every frame takes 20 ms: 1.2 s a block
    EXPECT_DOUBLE_EQ(FrameTiming.measuredFps, 50.0);
    // Lateness does not carry into the next block.
    RunIdle(60);
    EXPECT_DOUBLE_EQ(FrameTiming.measuredFps, 60.0);
}

TEST_F(FramePacing, TheRateIsMeasuredUpToTheMomentTheNextBlockStarts) {
    RunIdle(1);
    const int start = FrameTiming.blockStart;
    // Every reading of the clock takes a millisecond: the 60th frame ends at
    // 1001 ms (its pacing read the clock once before its wait), and the rate
    // is measured to that moment, not to a later reading.
    SetFakeClockReadStep(1000);
    RunIdle(60);
    SetFakeClockReadStep(0);
    ASSERT_EQ(FrameTiming.frameInBlock, 1);
    EXPECT_EQ(FrameTiming.blockStart - start, 1001);
    EXPECT_EQ(FrameTiming.frameEnd, FrameTiming.blockStart);
    EXPECT_DOUBLE_EQ(FrameTiming.measuredFps, 60000.0 / 1001.0);
}

TEST(WindowPresets, EnlargeAndShrinkToTheNextPreset) {
    struct Case {
        int client;
        bool enlarge;
        bool found;
        int width, height;
    };
    const Case cases[] = {
        {900, true, true, 960, 720},    {960, true, true, 1280, 960},   {239, true, true, 240, 180},
        {1439, true, true, 1440, 1080}, {1440, true, false, 0, 0},      {960, false, true, 720, 540},
        {1000, false, true, 960, 720},  {241, false, true, 240, 180},   {240, false, false, 0, 0},
        {2000, false, true, 1440, 1080},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(FindWindowPreset(c.client, c.enlarge, &w, &h), c.found) << c.client;
        if (c.found) {
            EXPECT_EQ(std::pair(w, h), std::pair(c.width, c.height)) << c.client;
        }
    }
}

// Mouse double presses on a real (offscreen) window.
class WindowGestures : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        ASSERT_TRUE(StartKitForTest());
        WindowLockCopy = 0;
    }
    // One frame per entry: the mouse buttons held in that frame.
    void Frames(const std::vector<int>& buttons) {
        for (int b : buttons) {
            SetScriptedMouseButtons(b);
            UpdateWindowTitle();
        }
    }
    std::pair<int, int> ClientSize() {
        int w = 0, h = 0;
        GetWindowClientSize(&w, &h);
        return {w, h};
    }
};

TEST_F(WindowGestures, ADoubleLeftPressEnlargesADoubleRightPressShrinks) {
    SetWindowSize(900, 675);
    Frames({1, 0, 1, 0});
    EXPECT_EQ(ClientSize(), std::pair(960, 720));
    EXPECT_EQ(+Settings.windowWidth, 960.0f);
    EXPECT_EQ(+Settings.windowHeight, 720.0f);
    Frames({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // disarm
    Frames({2, 0, 2, 0});
    EXPECT_EQ(ClientSize(), std::pair(720, 540));
}

TEST_F(WindowGestures, TheSecondPressMustComeWithin23ReleasedFrames) {
    SetWindowSize(960, 720);
    std::vector<int> late = {1};
    late.insert(late.end(), 23, 0);  // disarmed again
    late.push_back(1);
    Frames(late);
    EXPECT_EQ(ClientSize(), std::pair(960, 720));
    // That press armed again: 22 released frames later a press still counts.
    std::vector<int> inTime(22, 0);
    inTime.push_back(1);
    Frames(inTime);
    EXPECT_EQ(ClientSize(), std::pair(1280, 960));
}

TEST_F(WindowGestures, TheLockStopsResizingButTheSizeIsStillRecorded) {
    WindowLockCopy = 1;
    SetWindowSize(640, 480);
    Frames({1, 0, 1, 0});
    EXPECT_EQ(ClientSize(), std::pair(640, 480));
    EXPECT_EQ(+Settings.windowWidth, 640.0f);
    EXPECT_EQ(+Settings.windowHeight, 480.0f);
}

// Clicks as SDL reports them: pushed into its event queue, any number of
// them between two frames.
void PushClick(uint8_t button) {
    for (bool down : {true, false}) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
}

// Frames as the loop runs them: the messages, then the gestures.
void EventFrames(int count) {
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(ProcessMessages(), 0);
        UpdateWindowTitle();
    }
}

TEST_F(WindowGestures, ClicksShorterThanAFrameCountHoweverSlowTheFrames) {
    SetScriptedInput(false);
    SetWindowSize(900, 675);
    // An instant double click: both clicks come before one frame.
    PushClick(SDL_BUTTON_LEFT);
    PushClick(SDL_BUTTON_LEFT);
    EventFrames(4);
    EXPECT_EQ(ClientSize(), std::pair(960, 720));
    EventFrames(24);  // disarmed
    // A double right click with a frame between its clicks.
    PushClick(SDL_BUTTON_RIGHT);
    EventFrames(1);
    PushClick(SDL_BUTTON_RIGHT);
    EventFrames(2);
    EXPECT_EQ(ClientSize(), std::pair(720, 540));
    EventFrames(24);
    // One click alone arms, and resizes nothing.
    PushClick(SDL_BUTTON_LEFT);
    EventFrames(4);
    EXPECT_EQ(ClientSize(), std::pair(720, 540));
    EventFrames(24);
    // Clicks shown while the lock is set are not kept for later.
    WindowLockCopy = 1;
    PushClick(SDL_BUTTON_LEFT);
    PushClick(SDL_BUTTON_LEFT);
    EventFrames(4);
    WindowLockCopy = 0;
    EventFrames(4);
    EXPECT_EQ(ClientSize(), std::pair(720, 540));
}

TEST_F(WindowGestures, TheTitleShowsTheRateOnlyWhenItChanges) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    FrameTiming.measuredFps = 0.0;
    UpdateWindowTitle();  // the first call only remembers the rate
    SDL_SetWindowTitle(window, "unchanged");
    UpdateWindowTitle();
    EXPECT_STREQ(SDL_GetWindowTitle(window), "unchanged");
    FrameTiming.measuredFps = 59.94;
    UpdateWindowTitle();
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Ostranwelder-Brindlecast- ver1.103 [59.9fps]");
    SDL_SetWindowTitle(window, "unchanged");
    UpdateWindowTitle();
    EXPECT_STREQ(SDL_GetWindowTitle(window), "unchanged");
    FrameTiming.measuredFps = 9.5;
    UpdateWindowTitle();
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Ostranwelder-Brindlecast- ver1.103 [09.5fps]");
}

}  // namespace
