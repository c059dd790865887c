// The player's own pictures and the stand pictures: the start-up probes,
// the stand table and its flags, and what the field queues at boot.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/data_file.h"
#include "field/field_module.h"
#include "data/doll_operator.h"
#include "field/builtin_events.h"
#include "field/camera_queue.h"
#include "field/encounters.h"
#include "field/event_layers.h"
#include "field/event_opcodes.h"
#include "field/event_program.h"
#include "field/event_screens.h"
#include "field/field_objects.h"
#include "field/map_files.h"
#include "field/map_transfer.h"
#include "field/object_loop.h"
#include "field/pause_menu.h"
#include "field/player_control.h"
#include "field/player_move.h"
#include "field/sex_chooser.h"
#include "field/talk_script.h"
#include "data/town_map_data.h"
#include "field/weather.h"
#include "field/player_images.h"
#include "framework/loader_files.h"
#include "framework/load_queue.h"
#include "framework/scenes.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/log.h"
#include "support/harness.h"
#include "support/pixels.h"
#include "support/temp_folder.h"

namespace {

// Queues pictures from a temporary game folder that each test fills for itself, then compares the
// paths, targets and cell counts left in ImageLoadQueue. InitTalkImages has to run before the
// tests' stand and player chip queueing, because it sets CustomPlayerImages and StandCheckTable,
// which decide what is queued. The object picture tests skip it and set ObjectPictureFlags
// directly. These tables and the queue are globals that outlive a test, so SetUp resets them and
// TearDown empties the queue, the stand pictures and the flags again.
class PlayerImagesTest : public ::testing::Test {
protected:
    // gtest builds a new fixture object for each test, so this member exists before SetUp reads
    // its path and lasts until after TearDown.
    TempFolder folder;

    void SetUp() override {
        SetLogEcho(false);
        // Drops lines logged before this test, so that a later TakeLogLines returns only what the
        // test itself caused.
        TakeLogLines();
        SetGameFolder(folder.path);
        InstallFileFunctions();
        UseGameArchiveSettings();
        ClearLoadQueue();
        KitHarnessOptions options;
        options.graphics = false;
        ASSERT_TRUE(StartKitForTest(options));
        // With the flags cleared, a test that writes no check table, or a bad one, cannot queue
        // stands flagged by an earlier test.
        std::fill(std::begin(StandCheckTable), std::end(StandCheckTable), 0);
        CustomPlayerImages = 0;
        // Only the pictures a test flags are queued (an earlier test may
        // have read the demo's flags).
        std::fill(std::begin(ObjectPictureFlags), std::end(ObjectPictureFlags), 0);
        // Handles of earlier tests' kits mean nothing now.
        for (auto& image : ObjectImages) std::fill(std::begin(image), std::end(image), 0);
        std::fill(std::begin(ObjectImage990), std::end(ObjectImage990), 0);
        std::fill(std::begin(ObjectImage991), std::end(ObjectImage991), 0);
        for (auto& set : PlayerObjectImages) std::fill(std::begin(set), std::end(set), 0);
        PlayerImages = {};
        for (auto& character : StandImageTable) std::fill(std::begin(character), std::end(character), 0);
    }
    void TearDown() override {
        ClearLoadQueue();
        // Runs before StopKitForTest because it deletes picture handles, which belong to the
        // running kit.
        FreeStandImages();
        std::fill(std::begin(ObjectPictureFlags), std::end(ObjectPictureFlags), 0);
        StopKitForTest();
        SetGameFolder(".");
        SetLogEcho(true);
    }
    // Turns a game path into a host path below the temporary folder: dat\PlayerImage\Boat.png
    // becomes dat/PlayerImage/Boat.png there, with its parent folders created first.
    void Write(const std::string& gamePath, const std::vector<uint8_t>& bytes) {
        std::string host = folder.path + "/";
        for (char c : gamePath) host += c == '\\' ? '/' : c;
        std::filesystem::create_directories(std::filesystem::path(host).parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the whole file is on disk before a probe opens it.
        std::ofstream(host, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Writes a real PNG in a single colour; the tests depend on its size and path, not on what it
    // shows.
    void Picture(const std::string& gamePath, int width, int height) {
        Write(gamePath, PngBytes(width, height, SolidPicture(width, height, {200, 100, 50, 255})));
    }
    // The player's own set, every picture of the size the check asks for.
    void CustomSet(int girlChipHeight = 512) {
        Picture("dat\\PlayerImage\\GirlStand.png", 40, 60);
        Picture("dat\\PlayerImage\\BoyStand.png", 40, 60);
        // The only size a caller can change, so a test can spoil one picture while the other four
        // still pass.
        Picture("dat\\PlayerImage\\GirlChip.png", 96, girlChipHeight);
        Picture("dat\\PlayerImage\\BoyChip.png", 96, 512);
        Picture("dat\\PlayerImage\\Boat.png", 64, 256);
    }
    // Copies only the first count entries, in queue order, so the comparisons check the order as
    // well as the names.
    static std::vector<std::string> QueuedPaths() {
        std::vector<std::string> paths;
        for (int i = 0; i < ImageLoadQueue.count; ++i) paths.push_back(ImageLoadQueue.path[i]);
        return paths;
    }
};

TEST_F(PlayerImagesTest, OwnPicturesAreUsedOnlyWhenEveryProbePasses) {
    CustomSet();
    InitTalkImages();
    EXPECT_EQ(CustomPlayerImages, 1);
    QueuePlayerChipImages();
    // With the own set in use, three paths move to PlayerImage, but sukima.png still comes from
    // PlayerImageSub.
    EXPECT_EQ(QueuedPaths(), (std::vector<std::string>{"dat\\PlayerImage\\GirlChip.png", "dat\\PlayerImage\\BoyChip.png",
                                                       "dat\\PlayerImage\\Boat.png",
                                                       "dat\\rv_dat1\\PlayerImageSub\\sukima.png"}));
    // The index is the place in the queue: 0 is GirlChip with 48 cells across its first count, 2
    // is Boat with 16.
    EXPECT_EQ(ImageLoadQueue.cells[0][0], 48);
    EXPECT_EQ(ImageLoadQueue.cells[2][0], 16);
}

TEST_F(PlayerImagesTest, AGirlChipOneRowShortFallsBackForEverything) {
    // 511 is one row less than the 512 that passes in the test above; the other four pictures are
    // unchanged.
    CustomSet(511);
    InitTalkImages();
    EXPECT_EQ(CustomPlayerImages, 0);
    QueuePlayerChipImages();
    // Number 1001 asks for the boy's stand. His own picture is the right size, yet the path is the
    // PlayerImageSub one, because a single flag covers the whole set.
    QueueStandImages(1001);
    EXPECT_EQ(QueuedPaths(), (std::vector<std::string>{
                                 "dat\\rv_dat1\\PlayerImageSub\\GirlChip.png", "dat\\rv_dat1\\PlayerImageSub\\BoyChip.png",
                                 "dat\\rv_dat1\\PlayerImageSub\\Boat.png", "dat\\rv_dat1\\PlayerImageSub\\sukima.png",
                                 "dat\\rv_dat1\\PlayerImageSub\\BoyStand.png"}));
}

TEST_F(PlayerImagesTest, StandPicturesFollowTheCheckTable) {
    // 12288 bytes are 1024 characters with 12 flags each, one byte per flag.
    std::vector<uint8_t> check(12288, 0);
    // Character 7 starts at byte 84, so bytes 84 and 95 flag its pictures 0 and 11, the first and
    // last of the row.
    check[7 * 12 + 0] = 1;
    check[7 * 12 + 11] = 1;
    Write("dat\\rv_dat1\\talkImage\\stand\\charaStandCheck.bin", check);
    InitTalkImages();
    QueueStandImages(0);
    QueueStandImages(8);  // all flags clear
    // The rows run from 0 to 1023, so 1024 is the first number past the table and must queue
    // nothing.
    QueueStandImages(1024);
    EXPECT_TRUE(QueuedPaths().empty());
    QueueStandImages(7);
    EXPECT_EQ(QueuedPaths(), (std::vector<std::string>{"dat\\rv_dat1\\talkImage\\stand\\007_00.png",
                                                       "dat\\rv_dat1\\talkImage\\stand\\007_11.png"}));
    // The target column is the picture's number, 11, not its place in the queue, 1.
    EXPECT_EQ(ImageLoadQueue.target[1], &StandImageTable[7][11]);

    // Freeing deletes what loaded and forgets failed loads too.
    StandImageTable[7][0] = MakeRenderTarget(4, 4, 1);
    // A failed load leaves -1 in place of a handle; it must return to 0 like a deleted picture.
    StandImageTable[7][11] = -1;
    FreeStandImages();
    EXPECT_EQ(StandImageTable[7][0], 0);
    EXPECT_EQ(StandImageTable[7][11], 0);
}

TEST_F(PlayerImagesTest, ACheckTableOfAnotherSizeIsLoggedAndLeavesNoStands) {
    // One byte short, with every flag set: had the table been accepted in part, character 3 would
    // queue pictures below.
    Write("dat\\rv_dat1\\talkImage\\stand\\charaStandCheck.bin", std::vector<uint8_t>(12287, 1));
    InitTalkImages();
    const auto lines = TakeLogLines();
    // The log line has forward slashes although the game path is written with backslashes.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "dat/rv_dat1/talkImage/stand/charaStandCheck.bin can't be read\n"),
              lines.end());
    QueueStandImages(3);
    EXPECT_TRUE(QueuedPaths().empty());
}

TEST_F(PlayerImagesTest, ObjectPicturesAreQueuedByTheirFlags) {
    // One number from each kind of naming: 5 and 950 give one picture each, while 450 gives four,
    // with the suffixes 000 to 003.
    ObjectPictureFlags[5] = 1;
    ObjectPictureFlags[450] = 1;
    ObjectPictureFlags[950] = 1;
    QueueObjectImages();
    const std::vector<std::string> paths = QueuedPaths();
    const std::string obj = "dat\\rv_dat5\\map\\obj\\";
    // 990 and 991 come first without any flag, then the flagged numbers in rising order, then the
    // two player chips.
    EXPECT_EQ(paths, (std::vector<std::string>{obj + "990.png", obj + "991.png", obj + "005.png", obj + "450_000.png",
                                               obj + "450_001.png", obj + "450_002.png", obj + "450_003.png",
                                               obj + "950.png", "dat\\rv_dat1\\PlayerImageSub\\GirlChip.png",
                                               "dat\\rv_dat1\\PlayerImageSub\\BoyChip.png"}));
    EXPECT_EQ(ImageLoadQueue.target[2], &ObjectImages[5][0]);
    // Queue entry 6 is 450_003. Each of its pictures fills 36 handles, so the fourth begins at 3 *
    // 36 = 108.
    EXPECT_EQ(ImageLoadQueue.target[6], &ObjectImages[450][108]);
    EXPECT_EQ(ImageLoadQueue.cells[3][0], 36);
    EXPECT_EQ(ImageLoadQueue.cells[1][0], 24);
}

// The talk, player and pause pictures come before the object pictures, so
// that object pictures filling the queue leave the pause menu its pictures.
TEST_F(PlayerImagesTest, ObjectPicturesFillingTheQueueLeaveThePauseMenuItsPictures) {
    // Flags every object, which asks for more pictures than the queue can hold.
    std::fill(std::begin(ObjectPictureFlags), std::end(ObjectPictureFlags), 1);
    FieldCommonImages = {};
    PauseImages = {};
    QueueFieldCommonImages();
    EXPECT_EQ(ImageLoadQueue.count, kLoadQueueSize);
    std::vector<std::string> first = QueuedPaths();
    // Ten names are compared here. The check of target 12 below shows that twelve entries, 0 to
    // 11, stand before the first object picture.
    first.resize(10);
    const std::string sub = "dat\\rv_dat1\\PlayerImageSub\\", pause = "dat\\rv_dat1\\pause\\";
    EXPECT_EQ(first, (std::vector<std::string>{
                         "dat\\rv_dat1\\talkImage\\box\\nameBox1.png", "dat\\rv_dat1\\talkImage\\box\\nameBox2.png",
                         "dat\\rv_dat5\\map\\mapEfct\\mapNameBase.png", sub + "GirlChip.png", sub + "BoyChip.png",
                         sub + "Boat.png", sub + "sukima.png", pause + "textBox.png", pause + "close.png", pause + "end.png"}));
    const std::vector<std::string> all = QueuedPaths();
    EXPECT_NE(std::find(all.begin(), all.end(), pause + "menu.png"), all.end());
    EXPECT_EQ(ImageLoadQueue.target[12], &ObjectImage990[0]) << "then the object pictures";
    PauseImages = {};
}

TEST_F(PlayerImagesTest, AFullQueueStopsTheObjectPictures) {
    ObjectPictureFlags[5] = 1;
    // Static because the queue keeps these addresses until TearDown clears it, after the test body
    // has returned.
    static int dummy[kLoadQueueSize];
    // Leaves exactly three free places.
    for (int i = 0; i < kLoadQueueSize - 3; ++i) QueueImageLoad("x.png", &dummy[i]);
    QueueObjectImages();  // 990, 991 and 005 fit; the player's chips do not
    EXPECT_EQ(ImageLoadQueue.count, kLoadQueueSize);
    // The entries already queued stay as they are; the refused picture only sets the overflow
    // mark.
    EXPECT_EQ(ImageLoadQueue.overflow, 1);
    EXPECT_EQ(ImageLoadQueue.path[kLoadQueueSize - 1], "dat\\rv_dat5\\map\\obj\\005.png");
}

}  // namespace
