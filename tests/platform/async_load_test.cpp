// Asynchronous picture loading: handles at once, the pending count, and
// unfinished handles that draw and delete as no-ops.
#include <gtest/gtest.h>

#include <fstream>

#include "demo_writer.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/log.h"
#include "support/harness.h"
#include "support/temp_folder.h"

namespace {

// Checks picture loads that run in the background, from handing out a handle to its arrival,
// failure or deletion. The fixture writes one 8 x 4 PNG, two 4 x 4 cells side by side, into a
// temporary folder and makes that the game folder. The loader switches, log echo and game folder
// outlive a test, so TearDown resets them even when a failed ASSERT leaves the loader held.
class AsyncLoad : public KitNoGraphicsTest {
protected:
    TempFolder folder;
    void SetUp() override {
        KitNoGraphicsTest::SetUp();
        SetLogEcho(false);
        // Drops lines left by earlier tests, since one test compares the whole log.
        TakeLogLines();
        SetGameFolder(folder.path);
        const std::vector<uint8_t> png = EncodePng(8, 4, MakeTestSheet(4, 4, 2, 1));
        std::ofstream(folder.path + "/pic.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // With 0, switching async loading off leaves unfinished loads pending, which the first two
        // tests rely on.
        SetAsyncLoadSettles(0);
    }
    void TearDown() override {
        HoldAsyncLoader(false);
        SetAsyncLoad(0);
        SetAsyncLoadSettles(-1);
        SetGameFolder(".");
        SetLogEcho(true);
        KitNoGraphicsTest::TearDown();
    }
};

TEST_F(AsyncLoad, HandlesComeBackAtOnceAndArriveWhenTheLoaderIsDone) {
    // Holding the loader keeps the loads from finishing before the pending checks run.
    HoldAsyncLoader(true);
    SetAsyncLoad(1);
    const int whole = LoadImage("pic.png");
    int cells[2] = {};
    ASSERT_EQ(LoadImageDivided("pic.png", 2, 2, 1, 4, 4, cells), 0);
    const int missing = LoadImage("none.png");
    SetAsyncLoad(0);
    EXPECT_GT(whole, 0);
    EXPECT_EQ(cells[1], cells[0] + 1);
    // Counted per load call, not per handle: whole, the divided pair and missing make 3, though
    // four handles exist.
    EXPECT_EQ(GetPendingLoadCount(), 3);
    EXPECT_EQ(GetHandleLoadState(cells[1]), 1);

    // Not there yet: drawing records nothing, the size is unknown.
    ResetDrawTrace();
    EXPECT_EQ(DrawImage(0, 0, whole, 1), -1);
    EXPECT_TRUE(GetDrawTrace().empty());
    EXPECT_FALSE(IsImageValid(whole));

    HoldAsyncLoader(false);
    WaitAsyncLoads();
    EXPECT_EQ(GetPendingLoadCount(), 0);
    int w = 0, h = 0;
    EXPECT_EQ(GetImageSize(whole, &w, &h), 0);
    EXPECT_EQ(std::pair(w, h), std::pair(8, 4));
    EXPECT_EQ(GetImageSize(cells[1], &w, &h), 0);
    EXPECT_EQ(std::pair(w, h), std::pair(4, 4));
    EXPECT_EQ(GetHandleLoadState(cells[0]), 0);
    // The state goes from 1 while pending to 0 on success or -1 on failure; the unreadable file
    // shows up only here and in the log.
    EXPECT_EQ(GetHandleLoadState(missing), -1);
    EXPECT_EQ(TakeLogLines(), std::vector<std::string>{"none.png can't be read\n"});
    EXPECT_EQ(DrawImage(0, 0, whole, 1), 0);
}

TEST_F(AsyncLoad, DeletingAnUnfinishedHandleTakesEffectWhenItsLoadCompletes) {
    HoldAsyncLoader(true);
    SetAsyncLoad(1);
    int cells[2] = {};
    LoadImageDivided("pic.png", 2, 2, 1, 4, 4, cells);
    SetAsyncLoad(0);
    // Taken while the load is still pending, as the baseline for the count afterwards.
    const int images = ImageCount();
    EXPECT_EQ(DeleteImage(cells[0]), 0);
    HoldAsyncLoader(false);
    WaitAsyncLoads();
    EXPECT_EQ(ImageCount(), images);  // nothing arrived
    // Both cells come from one load, so deleting the first also ends the second.
    EXPECT_FALSE(IsImageValid(cells[1]));
    EXPECT_EQ(GetHandleLoadState(cells[1]), -1);
}

TEST_F(AsyncLoad, SwitchingItOffSettlesTheLoadsWhenAskedTo) {
    SetAsyncLoadSettles(1);
    SetAsyncLoad(1);
    const int image = LoadImage("pic.png");
    SetAsyncLoad(0);
    EXPECT_TRUE(IsImageValid(image));
    EXPECT_EQ(GetPendingLoadCount(), 0);
    // A load that completed is there at its first use, without a query.
    SetAsyncLoadSettles(0);
    SetAsyncLoad(1);
    const int later = LoadImage("pic.png");
    SetAsyncLoad(0);
    HoldAsyncLoader(false);
    // A failed load also leaves this loop, with -1, and the check below then catches it.
    while (GetHandleLoadState(later) == 1) {
    }
    EXPECT_TRUE(IsImageValid(later));
}

}  // namespace
