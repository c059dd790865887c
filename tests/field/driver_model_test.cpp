// The field scene's driver beside a model written from its rules: the state
// after every frame and whether the frame drew the map or only the event
// overlay, over the first visit of a map, a transfer to a second map and one
// back (three visits in a row).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/data_file.h"
#include "data/progress.h"
#include "field/field_draw.h"
#include "field/map_transfer.h"
#include "field_fixture.h"
#include "framework/frame_loop.h"
#include "framework/load_queue.h"
#include "framework/loader_files.h"
#include "framework/scenes.h"
#include "framework/screenshot.h"
#include "framework/startup.h"
#include "game_modules.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "support/harness.h"
#include "support/temp_folder.h"

namespace {

// A mistake planted in the model to see the comparison catch it
// (FIELD_MODEL_PLANT=11): state 2 stops after the set-up instead of running
// the first update in the same frame.
bool PlantedInDriverModel() {
    const char* p = std::getenv("FIELD_MODEL_PLANT");
    return p != nullptr && std::atoi(p) == 11;
}

class DriverModelTest : public FieldRecordsTest {
protected:
    TempFolder folder;

    void SetUp() override {
        FieldRecordsTest::SetUp();
        RegisterGameModules();
        SetLogEcho(false);
        SetMessageBoxesHeadless(true);
        TakeLogLines();
        SetGameFolder(folder.path);
        InstallFileFunctions();
        UseGameArchiveSettings();
        ClearLoadQueue();
        ResetLoadQueueFrame();
        KitHarnessOptions options;
        options.graphics = false;
        ASSERT_TRUE(StartKitForTest(options));
        ASSERT_NE(CreateMainScreen(), -1);
        ASSERT_EQ(CreateFieldSurfaces(), 0);
        CurrentScene = FieldScene;
        std::memset(&Progress, 0, sizeof Progress);
        Progress.currentMap = 5;
        MapLoad = {};
        MapTransfer = {};
    }
    void TearDown() override {
        ReleaseMapFiles();
        MapLoad = {};
        MapTransfer = {};
        PresentScale = {1.0f, 1.0f};
        ClearLoadQueue();
        StopKitForTest();
        SetGameFolder(".");
        SetLogEcho(true);
        std::memset(&Progress, 0, sizeof Progress);
        FieldRecordsTest::TearDown();
    }
    void Write(const std::string& gamePath, const std::vector<uint8_t>& bytes) {
        std::string host = folder.path + "/";
        for (char c : gamePath) host += c == '\\' ? '/' : c;
        std::filesystem::create_directories(std::filesystem::path(host).parent_path());
        std::ofstream(host, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Map `number`, 12 x 10, its start marker at (4, 6) and its arrival
    // object 900 at (7, 3).
    void WriteMap(uint16_t number) {
        FmfBuilder map(12, 10);
        map.Set(10, 4, 6, 895).Set(10, 7, 3, 900);
        char base[64];
        std::snprintf(base, sizeof base, "dat\\rv_dat5\\map\\data\\%03d\\%03d.", number, number);
        Write(std::string(base) + "fmf", map.Bytes());
        Write(std::string(base) + "mad", MadBytes(1));
        Write("dat\\rv_dat5\\map\\chip\\001.chp", std::vector<uint8_t>(6656, 0));
    }
};

TEST_F(DriverModelTest, TheStatesAndWhatEachFrameDrawsFollowTheLoadsOverThreeVisits) {
    WriteMap(5);
    WriteMap(6);
    ResetField();
    FieldSceneState.state = FieldLoadFiles;
    // The model. Whatever a state queues in a frame keeps it waiting that
    // frame and has arrived by the next (small files, one frame of the load
    // queue). A transfer waits a frame (no chip animation runs), closes in 17
    // and sends the field back to state 0 at the end of that update; its
    // request queued the next map's files long before.
    uint8_t state = 0;
    bool queueMap = true, queueChips = false, pending = false;
    int transferUpdates = -1;
    int visits = 0, drawnFrames = 0;
    const uint16_t targets[2] = {6, 5};
    for (int frame = 0; frame < 300 && visits < 3; ++frame) {
        bool updated = false;
        if (state == 0) {
            if (queueMap) {
                queueMap = false, pending = true;
            } else if (!pending) {
                state = 2;  // checked and built; the chip sets next frame
                queueChips = true;
            }
        } else if (state == 2) {
            if (queueChips) {
                queueChips = false, pending = true;
            } else if (!pending) {
                state = 3;
                updated = !PlantedInDriverModel();
            }
        } else {
            updated = true;
        }
        if (updated && transferUpdates >= 0 && ++transferUpdates == 18) {
            state = 0;
            transferUpdates = -1;
        }
        // The code's frame, as the frame loop runs it.
        ResetDrawTrace();
        DrawFrameFlag = 1;
        FieldSceneUpdate();
        bool composed = false;
        for (const DrawCommand& c : GetDrawTrace())
            if (c.image == FieldSurfaces.composed) composed = true;
        RunLoadQueue();
        ResetLoadQueueFrame();
        pending = false;
        const std::string at = "frame " + std::to_string(frame) + " visit " + std::to_string(visits);
        ASSERT_EQ(int(FieldSceneState.state), int(state)) << at;
        ASSERT_EQ(composed, updated) << at << ": the map drawn only after an update";
        // Three drawn frames on a map, then the transfer to the next.
        if (updated && transferUpdates < 0 && ++drawnFrames == 3) {
            ++visits;
            drawnFrames = 0;
            if (visits < 3) {
                StartMapTransfer(targets[visits - 1], 900, 1, 0, false);
                transferUpdates = 0;
            }
        }
    }
    EXPECT_EQ(visits, 3);
    EXPECT_EQ(CurrentMap, 5);
}

}  // namespace
