// Screenshots with the P key, and MainScreen presented into the back buffer.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>

#include "framework/frame_loop.h"
#include "framework/input_counters.h"
#include "framework/screenshot.h"
#include "framework/startup.h"
#include "framework_fixture.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/input.h"
#include "support/harness.h"

namespace {

class Screenshots : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        ASSERT_TRUE(StartKitForTest());  // the picture is read back from GL
        MainScreen = MakeRenderTarget(960, 720, 0);
        DrawFrameFlag = 1;
        PresentScale = {1.0f, 1.0f};
    }
    void TearDown() override {
        MainScreen = 0;
        FrameworkTest::TearDown();
    }
    static std::string Shot(int n) {
        char path[64];
        std::snprintf(path, sizeof path, "save\\screenshots\\rv_tarn_ss%03d.png", n);
        return path;
    }
    // One frame with the P key in the given state.
    void Frame(bool pDown) {
        SetScriptedKey(KeyP, pDown);
        UpdateInputCounters();
        ResetDrawTrace();
        DrawGameScreenToWindow();
    }
};

TEST_F(Screenshots, EachPressTakesTheFirstFreeNumber) {
    for (int n : {0, 1, 4}) WriteGameText(Shot(n), "taken");
    // Anything under a number takes it; a FIFO is not opened (that would wait).
    ASSERT_EQ(::mkfifo((folder.path + "/save/screenshots/rv_tarn_ss002.png").c_str(), 0600), 0);
    Frame(true);
    ASSERT_TRUE(GameFileExists(Shot(3)));
    const std::vector<uint8_t> png = ReadGameFile(Shot(3));
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png[1], 'P');
    EXPECT_EQ((png[18] << 8 | png[19]), 960);  // the logical size, whatever the window
    EXPECT_EQ((png[22] << 8 | png[23]), 720);
    Frame(true);  // held: no second picture
    EXPECT_FALSE(GameFileExists(Shot(5)));
    Frame(false);
    Frame(true);
    EXPECT_TRUE(GameFileExists(Shot(5)));
}

TEST_F(Screenshots, NoPictureWhileTypingNorWhenAllNumbersAreTaken) {
    InputState.textInputLock = 1;
    Frame(true);
    Frame(false);
    EXPECT_FALSE(GameFileExists(Shot(0)));
    InputState.textInputLock = 0;
    for (int n = 0; n < 512; ++n) WriteGameText(Shot(n), "taken");
    Frame(false);
    EXPECT_EQ(TakeScreenshot(), -1);
}

// With half-rate drawing the pacing skips every second frame; a press that
// begins on a skipped frame is taken on the next drawn one, once.
TEST_F(Screenshots, APressBeginningOnASkippedFrameIsTakenOnTheNextDrawnFrame) {
    HalfRate = 1;
    const auto paced = [this](bool pDown) {
        Frame(pDown);
        PaceFrame();
    };
    for (int press = 0; press < 3; ++press) {
        while (DrawFrameFlag == 1) paced(false);
        paced(true);  // skipped: nothing drawn, nothing saved yet
        EXPECT_TRUE(GetDrawTrace().empty());
        EXPECT_FALSE(GameFileExists(Shot(press)));
        ASSERT_EQ(DrawFrameFlag, 1);
        paced(press != 1);  // released at once, or still held: the press counts either way
        EXPECT_TRUE(GameFileExists(Shot(press))) << press;
        for (int i = 0; i < 4; ++i) paced(false);
        EXPECT_FALSE(GameFileExists(Shot(press + 1)));
    }
    HalfRate = 0;
}

// A press kept from a skipped frame is typing when a text field has opened
// by the next drawn frame: no picture then, nor later once the field closes.
// The drawn frames present MainScreen as ever.
TEST_F(Screenshots, APressKeptFromASkippedFrameIsDroppedWhenTypingHasBegun) {
    HalfRate = 1;
    const auto paced = [this](bool pDown) {
        Frame(pDown);
        PaceFrame();
    };
    while (DrawFrameFlag == 1) paced(false);
    paced(true);  // skipped, the lock still clear: the press is kept
    ASSERT_EQ(DrawFrameFlag, 1);
    InputState.textInputLock = 1;
    paced(false);
    const std::vector<DrawCommand>& trace = GetDrawTrace();
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0].kind, DrawKind::Clear);
    EXPECT_EQ(trace[1].image, MainScreen);
    EXPECT_FALSE(GameFileExists(Shot(0)));
    InputState.textInputLock = 0;
    for (int i = 0; i < 4; ++i) paced(false);
    EXPECT_FALSE(GameFileExists(Shot(0)));
    HalfRate = 0;
}

TEST_F(Screenshots, MainScreenIsPresentedAboutTheCentreWithThePresentScale) {
    PresentScale = {1.0f, 0.5f};
    Frame(false);
    const std::vector<DrawCommand>& trace = GetDrawTrace();
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0].kind, DrawKind::Clear);
    EXPECT_EQ(trace[0].target, kBackBuffer);
    const DrawCommand& quad = trace[1];
    EXPECT_EQ(quad.image, MainScreen);
    EXPECT_FALSE(quad.transparent);
    EXPECT_FLOAT_EQ(quad.x[0], 0.0f);
    EXPECT_FLOAT_EQ(quad.y[0], 180.0f);
    EXPECT_FLOAT_EQ(quad.x[2], 960.0f);
    EXPECT_FLOAT_EQ(quad.y[2], 540.0f);
}

}  // namespace
