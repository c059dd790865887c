// The load queue: order, capacity, the per-frame budget and the whole-file
// reader; screens' image tables queued and freed through it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "demo_writer.h"
#include "framework/frame_loop.h"
#include "framework/load_queue.h"
#include "framework/screen_images.h"
#include "framework_fixture.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "support/harness.h"

namespace {

class LoadQueue : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        ASSERT_TRUE(StartKitWithoutGraphics());
        WriteGameFile("dat\\a.png", EncodePng(4, 4, MakeTestSheet(4, 4, 1, 1)));
        WriteGameFile("dat\\b.png", EncodePng(8, 4, MakeTestSheet(4, 4, 2, 1)));
        SetSoundPullMode(true);
    }
    void TearDown() override {
        SetPendingLoadCountSource(nullptr);
        FrameworkTest::TearDown();
    }
    // The frame loop's end of a pass: the next frame may take requests, and
    // its budget starts now.
    void EndFrame() {
        ResetLoadQueueFrame();
        ImageLoadQueue.budgetSpent = 0;
        FrameTiming.frameEnd = GetMillisecondCount();
    }
};

TEST_F(LoadQueue, NothingLoadsInTheFirstFrameThenEverythingWhileTheFrameIsYoung) {
    int a = 0, b = 0;
    QueueImageLoad("dat\\a.png", &a);
    QueueImageLoad("dat\\b.png", &b);
    EXPECT_EQ(CountPendingLoads(), 2);
    RunLoadQueue();  // `allowed` is 0 until the first frame pass ended
    EXPECT_EQ(a, 0);
    EndFrame();
    RunLoadQueue();
    EXPECT_TRUE(IsImageValid(a));
    EXPECT_TRUE(IsImageValid(b));
    EXPECT_EQ(CountPendingLoads(), 0);
    // Queued again: already loaded, nothing happens.
    QueueImageLoad("dat\\a.png", &a);
    EXPECT_EQ(ImageLoadQueue.count, 0);
}

TEST_F(LoadQueue, AnOldFrameTakesExactlyOneRequestNewestFirst) {
    int handles[3] = {};
    const char* paths[3] = {"dat\\a.png", "dat\\b.png", "dat\\a.png"};
    for (int i = 0; i < 3; ++i) QueueImageLoad(paths[i], &handles[i]);
    EndFrame();
    AdvanceFakeClock(16000);  // 16 ms gone before the queue runs
    RunLoadQueue();
    EXPECT_EQ(handles[0], 0);
    EXPECT_EQ(handles[1], 0);
    EXPECT_TRUE(IsImageValid(handles[2]));  // the last queued comes first
    RunLoadQueue();                          // the budget stays spent for this frame
    EXPECT_EQ(handles[1], 0);
    EndFrame();
    AdvanceFakeClock(15000);  // 15 ms: still within the budget
    RunLoadQueue();
    EXPECT_TRUE(IsImageValid(handles[1]));
    EXPECT_TRUE(IsImageValid(handles[0]));
}

TEST_F(LoadQueue, A2049thRequestIsRefusedAndCountsUntilItIsQueuedAgain) {
    std::vector<int> handles(2049, 0);
    for (int i = 0; i < 2048; ++i) EXPECT_EQ(QueueImageLoad("dat\\a.png", &handles[i]), 0);
    EXPECT_EQ(QueueImageLoad("dat\\a.png", &handles[2048]), 1);
    EXPECT_EQ(ImageLoadQueue.overflow, 1);
    EXPECT_EQ(CountPendingLoads(), 2049);
    EndFrame();
    RunLoadQueue();
    EXPECT_EQ(CountPendingLoads(), 1);  // the refused one still counts
    // The scene queues its whole list again: loaded ones are skipped, the
    // refused one goes in and the overflow clears.
    for (int& h : handles) QueueImageLoad("dat\\a.png", &h);
    EXPECT_EQ(ImageLoadQueue.overflow, 0);
    EXPECT_EQ(ImageLoadQueue.count, 1);
    EndFrame();
    RunLoadQueue();
    EXPECT_EQ(CountPendingLoads(), 0);
    EXPECT_TRUE(IsImageValid(handles[2048]));
    for (int& h : handles) ReleaseImage(&h);
    EXPECT_EQ(handles[0], 0);
}

TEST_F(LoadQueue, FailuresAreNeverQueuedAgain) {
    int missing = 0, divided[4] = {}, failed = -1;
    QueueImageLoad("dat\\none.png", &missing);
    QueueDividedImageLoad("dat\\a.png", divided, 4, 2, 2, 8, 8);  // too small for the grid
    QueueImageLoad("dat\\a.png", &failed);
    EXPECT_EQ(ImageLoadQueue.count, 2);
    EndFrame();
    RunLoadQueue();
    EXPECT_EQ(missing, -1);  // a missing file fails at once
    // The picture is there but does not fit: the handles handed out stay
    // invalid (they draw nothing) and are not 0, so they are not queued again.
    EXPECT_NE(divided[0], 0);
    EXPECT_FALSE(IsImageValid(divided[0]));
    EXPECT_EQ(CountPendingLoads(), 0);
    QueueImageLoad("dat\\none.png", &missing);
    QueueDividedImageLoad("dat\\a.png", divided, 4, 2, 2, 8, 8);
    EXPECT_EQ(ImageLoadQueue.count, 0);
    ReleaseImage(&missing);
    EXPECT_EQ(missing, 0);
}

TEST_F(LoadQueue, EveryKindLoadsIntoItsHandle) {
    std::vector<int16_t> samples(64, 100);
    WriteGameFile("dat\\s.wav", MakeWavBytes(samples, 1, 44100));
    WriteGameFile("dat\\s.ogg", EncodeOggVorbis(std::vector<int16_t>(4000, 0), 1, 44100));
    WriteGameFile("dat\\map.bin", {1, 2, 3, 4, 5});
    int divided[2] = {}, mask = 0, wav = 0, ogg = 0, whole = 0;
    QueueDividedImageLoad("dat\\b.png", divided, 2, 2, 1, 4, 4);
    QueueMaskImageLoad("dat\\a.png", &mask);
    QueueSoundLoad("dat\\s.wav", &wav, 0);
    QueueSoundLoad("dat\\s.ogg", &ogg, 3);
    QueueWholeFileLoad("dat\\map.bin", &whole);
    EndFrame();
    RunLoadQueue();
    EXPECT_TRUE(IsImageValid(divided[0]) && IsImageValid(divided[1]));
    EXPECT_TRUE(IsImageValid(mask));
    EXPECT_EQ(GetSoundLength(wav), 64);
    EXPECT_EQ(GetSoundLength(ogg), 4000);
    int64_t size = 0;
    const uint8_t* bytes = GetWholeFileData(whole, &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + size), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    ReleaseWholeFile(&whole);
    EXPECT_EQ(whole, 0);
    // The data mode went back to decoded: a later plain load decodes.
    EXPECT_GT(LoadSound("dat\\s.ogg"), 0);
}

TEST_F(LoadQueue, TheWholeFileReaderNeedsTheExactSize) {
    WriteGameFile("dat\\four.bin", {9, 8, 7, 6});
    uint8_t buffer[5] = {1, 1, 1, 1, 1};
    EXPECT_EQ(ReadWholeFile(5, "dat\\four.bin", buffer), -1);
    EXPECT_EQ(ReadWholeFile(4, "dat\\gone.bin", buffer), -1);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(TakeLogLines(), (std::vector<std::string>{"dat/four.bin can't be read\n", "dat/gone.bin can't be read\n"}));
    EXPECT_EQ(ReadWholeFile(4, "dat\\four.bin", buffer), 0);
    EXPECT_EQ(buffer[3], 6);
}

TEST_F(LoadQueue, AScreensTableIsQueuedInItsOrderAndFreedWhole) {
    int whole = 0, cells[2] = {}, mask = 0;
    const ScreenImage table[] = {
        {"a.png", &whole},
        {"b.png", cells, ScreenImageKind::Divided, 2, 2, 1, 4, 4},
        {"a.png", &mask, ScreenImageKind::Mask},
    };
    EXPECT_EQ(QueueScreenImages("dat", table), 0);
    ASSERT_EQ(ImageLoadQueue.count, 3);
    const struct {
        const char* path;
        int32_t kind;
        int* target;
    } expected[] = {{"dat\\a.png", LoadKindImage, &whole},
                    {"dat\\b.png", LoadKindDividedImage, cells},
                    {"dat\\a.png", LoadKindMaskImage, &mask}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ImageLoadQueue.path[i], expected[i].path) << i;
        EXPECT_EQ(ImageLoadQueue.kind[i], expected[i].kind) << i;
        EXPECT_EQ(ImageLoadQueue.target[i], expected[i].target) << i;
    }
    EXPECT_EQ(std::vector<int32_t>(ImageLoadQueue.cells[1], ImageLoadQueue.cells[1] + 5),
              (std::vector<int32_t>{2, 2, 1, 4, 4}));
    EndFrame();
    RunLoadQueue();
    for (int handle : {whole, cells[0], cells[1], mask}) EXPECT_TRUE(IsImageValid(handle));
    EXPECT_EQ(QueueScreenImages("dat", table), 0);  // all loaded: nothing more
    EXPECT_EQ(ImageLoadQueue.count, 0);

    const int sheetCell = cells[1];
    FreeScreenImages(table);
    EXPECT_EQ(std::vector<int>({whole, cells[0], cells[1], mask}), std::vector<int>(4, 0));
    EXPECT_FALSE(IsImageValid(sheetCell));  // the sheet went with its first cell
    FreeScreenImages(table);                // freeing again does nothing
}

TEST_F(LoadQueue, AScreensTableReportsARefusalOfAFullQueue) {
    std::vector<int> filler(kLoadQueueSize, 0);
    for (int& h : filler) QueueImageLoad("dat\\a.png", &h);
    int a = 0;
    const ScreenImage table[] = {{"a.png", &a}};
    EXPECT_EQ(QueueScreenImages("dat", table), 1);
    EXPECT_EQ(CountPendingLoads(), kLoadQueueSize + 1);
}

int NegativePending() { return -1; }

TEST_F(LoadQueue, ANegativePendingCountWaitsAWhileThenCountsAsFailedLoads) {
    SetPendingLoadCountSource(NegativePending);
    for (int frame = 0; frame < 60; ++frame) {
        ASSERT_EQ(CountPendingLoads(), -1) << frame;
        EndFrame();
    }
    EXPECT_EQ(CountPendingLoads(), 0);  // boot goes on
    EXPECT_EQ(TakeLogLines().size(), 1u);
    int a = 0;
    QueueImageLoad("dat\\a.png", &a);
    EXPECT_EQ(CountPendingLoads(), 1);  // what is queued here still counts
    EndFrame();
    SetPendingLoadCountSource(nullptr);  // the kit recovers: back to the plain rule
    EXPECT_EQ(CountPendingLoads(), 1);
}

}  // namespace
