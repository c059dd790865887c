// The field scene on small maps in a game folder, with the kit running
// without graphics: the load states and their frames, refused maps, the
// set-up, and what each frame draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/data_file.h"
#include "data/progress.h"
#include "field/encounters.h"
#include "field/field_draw.h"
#include "field/map_transfer.h"
#include "field/player_images.h"
#include "field_fixture.h"
#include "framework/frame_loop.h"
#include "framework/loader_files.h"
#include "framework/load_queue.h"
#include "framework/scenes.h"
#include "framework/startup.h"
#include "game_modules.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "support/harness.h"
#include "support/pixels.h"
#include "support/temp_folder.h"

namespace {

// Runs the field scene on tiny maps written into a temporary game folder, and checks its states,
// its tables and the draw commands it issues. A test writes map files, StartField sets the scene
// to its first load state, and each Frame call runs one update and then the load queue, so files
// queued in one frame are there for a later one. The kit has no graphics, so drawing is judged by
// the recorded trace and not by pixels. The second fixture skips the files: it fills map cells
// directly and follows single images through the trace by their handles. Progress, MapLoad,
// FieldSceneState and the image tables are global, so set-up, tear-down and some tests reset what
// they touch.
class FieldSceneTest : public FieldRecordsTest {
protected:
    TempFolder folder;

    // The order matters: the base fixture resets its records first, the game folder and file
    // functions are in place before the kit starts, and the screen and field surfaces need the
    // running kit. The ASSERTs stop the set-up at the first step that fails.
    void SetUp() override {
        FieldRecordsTest::SetUp();
        RegisterGameModules();
        SetLogEcho(false);
        SetMessageBoxesHeadless(true);
        // Empties the captured log lines and, below, the message boxes, so that a test which
        // counts them sees just its own.
        TakeLogLines();
        TakeShownMessageBoxes();
        SetGameFolder(folder.path);
        InstallFileFunctions();
        UseGameArchiveSettings();
        ClearLoadQueue();
        ResetLoadQueueFrame();  // as after a frame of the loop
        KitHarnessOptions options;
        options.graphics = false;
        ASSERT_TRUE(StartKitForTest(options));
        ASSERT_NE(CreateMainScreen(), -1);
        ASSERT_EQ(CreateFieldSurfaces(), 0);
        CurrentScene = FieldScene;
        Progress.currentMap = 5;
        // With the position left at (0, 0) the field puts the player on the map's start marker,
        // which the load test below relies on.
        Progress.playerX = Progress.playerY = 0;
        MapLoad = {};
    }
    // Undoes SetUp roughly backwards: the map files are released while the kit still runs, and the
    // base fixture's tear-down comes last.
    void TearDown() override {
        ReleaseMapFiles();
        MapLoad = {};
        // A count source that a test installed would otherwise go on answering for the tests after
        // it.
        SetPendingLoadCountSource(nullptr);
        ClearLoadQueue();
        StopKitForTest();
        SetGameFolder(".");
        SetLogEcho(true);
        FieldRecordsTest::TearDown();
    }

    // Takes a path as the game spells it, with backslashes, and writes the bytes below the
    // temporary folder with forward slashes, creating the folders on the way. An existing file is
    // replaced, which some tests use to change a map they have already written.
    void Write(const std::string& gamePath, const std::vector<uint8_t>& bytes) {
        std::string host = folder.path + "/";
        for (char c : gamePath) host += c == '\\' ? '/' : c;
        std::filesystem::create_directories(std::filesystem::path(host).parent_path());
        std::ofstream(host, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Map 5 becomes dat\rv_dat5\map\data\005\005.fmf and 005.mad. An empty vector writes no file,
    // which is how a test makes a map with one of its files absent.
    void WriteMap(uint16_t number, const std::vector<uint8_t>& fmf, const std::vector<uint8_t>& mad) {
        char base[64];
        std::snprintf(base, sizeof base, "dat\\rv_dat5\\map\\data\\%03d\\%03d.", number, number);
        if (!fmf.empty()) Write(std::string(base) + "fmf", fmf);
        if (!mad.empty()) Write(std::string(base) + "mad", mad);
    }
    // A 12 x 10 map with the start marker at (4, 6) and a chip set 1 file.
    void WriteGoodMap(uint16_t chipSet = 1) {
        // The marker is object 895 at cell (4, 6); the load test finds these numbers again in
        // MapObjects[895] and in the player's position.
        FmfBuilder map(12, 10);
        map.Set(10, 4, 6, 895);
        std::vector<uint8_t> mad = MadBytes(chipSet);
        mad[9] = 17;  // music
        WriteMap(5, map.Bytes(), mad);
        // A chip file is 256 records of 26 bytes, 6656 in all. Byte 9 of record 42, at offset 42 *
        // 26 + 9 = 1101, arrives as that chip's drawKind; the other chips stay zero.
        std::vector<uint8_t> chp(6656, 0);
        chp[42 * 26 + 9] = 1;
        char path[64];
        std::snprintf(path, sizeof path, "dat\\rv_dat5\\map\\chip\\%03d.chp", chipSet);
        Write(path, chp);
    }
    // One frame of the scene as the frame loop runs it.
    void Frame() {
        // Clearing the trace first means that after Frame it holds this frame's commands alone.
        // The update comes before the load queue, so what it queues is worked in the same frame
        // but seen by the scene in the next.
        ResetDrawTrace();
        DrawFrameFlag = 1;
        FieldSceneUpdate();
        RunLoadQueue();
        ResetLoadQueueFrame();
    }
    // The state is set after ResetField, so that the scene begins by loading the map named in
    // Progress.currentMap.
    void StartField() {
        ResetField();
        FieldSceneState.state = FieldLoadFiles;
    }
};

// Checks both halves of loading: no repeated queueing while loads are pending, then the exact
// frame in which each state is reached.
TEST_F(FieldSceneTest, LoadStatesQueueOnceAndChainWithinFrames) {
    WriteGoodMap();
    StartField();
    // While the kit still reports loads pending, the field waits in state 0
    // and queues its two files only once.
    SetPendingLoadCountSource([] { return 1; });
    // The count is read between the update and RunLoadQueue, so it shows what that one update
    // queued. Here that is 2 in the first pass and 0 in the next two; queueing on every pass would
    // give 2 each time.
    std::vector<int> queued;
    for (int i = 0; i < 3; ++i) {
        FieldSceneUpdate();
        queued.push_back(ImageLoadQueue.count);
        RunLoadQueue();
        ResetLoadQueueFrame();
    }
    EXPECT_EQ(queued, std::vector<int>({2, 0, 0}));
    EXPECT_EQ(FieldSceneState.state, FieldLoadFiles);
    // With the made-up count gone, the wait ends and the states can move on.
    SetPendingLoadCountSource(nullptr);
    std::vector<int> states;
    for (int i = 0; i < 4; ++i) {
        Frame();
        states.push_back(FieldSceneState.state);
    }
    // The check and the build of the map happen in one frame, the chip sets
    // are queued in the next, and the update runs in the frame they arrived.
    EXPECT_EQ(states, std::vector<int>({2, 2, 3, 3}));
    EXPECT_EQ(CurrentMap, 5);
    EXPECT_EQ(MapObjects[895].startX, 4);
    EXPECT_EQ(PlayerMoveState.x, 4);  // a new game stands on the start marker
    EXPECT_EQ(PlayerMoveState.y, 6);
    EXPECT_EQ(MusicState.requestedBgm, 17);
    EXPECT_EQ(ChipAttributeTables[0][42].drawKind, 1);
    // The file holds only zeros for chip 7, yet its frame count must come out as 1.
    EXPECT_EQ(ChipAttributeTables[0][7].frameCount, 1);
}

TEST_F(FieldSceneTest, WhileTheMapLoadsOnlyTheOverlayIsDrawn) {
    WriteGoodMap();
    StartField();
    Frame();
    EXPECT_TRUE(GetDrawTrace().empty());
    Frame();
    EXPECT_TRUE(GetDrawTrace().empty());  // state 1 and chip queueing draw nothing
    while (FieldSceneState.state != FieldRunning) Frame();
    EXPECT_FALSE(GetDrawTrace().empty());
}

// Game time has to go on when a frame is not drawn, and the drawing it missed has to stay due.
TEST_F(FieldSceneTest, ASkippedFrameUpdatesWithoutDrawing) {
    WriteGoodMap();
    StartField();
    // Six frames are more than enough: the load test above sees the running state after the third.
    for (int i = 0; i < 6; ++i) Frame();
    // The timer is kept so that exactly one step, from the single update below, can be told from
    // none or two.
    const int32_t timer = FieldSceneState.chipTimer;
    ResetDrawTrace();
    DrawFrameFlag = 0;
    FieldSceneUpdate();
    EXPECT_TRUE(GetDrawTrace().empty());
    EXPECT_EQ(FieldSceneState.chipTimer, timer + 1);
    EXPECT_EQ(FieldSceneState.redraw, 1);  // the next drawn frame draws it
}

// A count below zero is neither "done" nor a real number of loads, so the field may wait for it
// only for a limited time.
TEST_F(FieldSceneTest, ANegativePendingCountDoesNotStallTheField) {
    WriteGoodMap();
    SetPendingLoadCountSource([] { return -1; });
    StartField();
    int frames = 0;
    // The limit of 200 lets a stalled field fail the checks below instead of hanging the test run.
    while (FieldSceneState.state != FieldRunning && frames < 200) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(FieldSceneState.state, FieldRunning);
    EXPECT_LT(frames, 70);  // the load queue's grace of 60 frames, then on
    EXPECT_EQ(CurrentMap, 5);
}

// The banner text belongs to the last map that had a name: a transfer to a nameless map leaves it
// alone, while a fresh start clears it.
TEST_F(FieldSceneTest, AMapWithoutANameKeepsThePreviousBanner) {
    WriteGoodMap();
    std::vector<uint8_t> named = MadBytes();
    // Ten bytes are the nine letters and the closing zero, put where the .mad file keeps the map's
    // name.
    std::memcpy(named.data() + 89, "Birchwood", 10);
    // Replaces the map files of WriteGoodMap, whose chip file is still used by both maps here.
    WriteMap(5, FmfBuilder(12, 10).Bytes(), named);
    WriteMap(6, FmfBuilder(12, 10).Bytes(), MadBytes());
    StartField();
    // Long enough for the banner to slide in and out again, so that a position of 0 afterwards
    // means it has finished.
    for (int i = 0; i < 200; ++i) Frame();
    ASSERT_EQ(FieldSceneState.state, FieldRunning);
    EXPECT_STREQ(EventLayers.lastBannerText, "Birchwood");
    EXPECT_EQ(EventLayers.bannerPosition, 0.0f) << "shown and gone again";
    StartMapTransfer(6, 0, 5, TransferFade, false);
    for (int i = 0; i < 120 && !(CurrentMap == 6 && FieldSceneState.state == FieldRunning); ++i) Frame();
    // These extra frames give a wrongly started banner time to move away from 0 before it is
    // checked.
    for (int i = 0; i < 20; ++i) Frame();
    ASSERT_EQ(CurrentMap, 6);
    EXPECT_STREQ(EventLayers.lastBannerText, "Birchwood");
    EXPECT_EQ(EventLayers.bannerPosition, 0.0f) << "no blank banner slides in";
    // A game starting on the nameless map has no map before it: no name.
    Progress.currentMap = 6;
    StartField();
    for (int i = 0; i < 20; ++i) Frame();
    ASSERT_EQ(CurrentMap, 6);
    EXPECT_STREQ(EventLayers.lastBannerText, "");
    EXPECT_EQ(EventLayers.bannerPosition, 0.0f) << "not the last game's name";
}

// Each case breaks one thing about a map, and the caption of the message box tells which check
// refused it.
TEST_F(FieldSceneTest, UnusableMapsEndTheProgramWithTheirError) {
    const std::vector<uint8_t> fmf = FmfBuilder(12, 10).Bytes();
    struct Case {
        const char* what;
        std::vector<uint8_t> fmf, mad;
        const char* caption;
    };
    const std::vector<Case> cases = {
        {"no .fmf", {}, MadBytes(), "Error 1"},
        {"a .fmf cut in its layers", std::vector<uint8_t>(fmf.begin(), fmf.begin() + 100), MadBytes(), "Error 1"},
        {"12 layers", FmfBuilder(12, 10, 12).Bytes(), MadBytes(), "Error 2"},
        {"no .mad", fmf, {}, "Error 3"},
        {"a short .mad", fmf, std::vector<uint8_t>(100, 0), "Error 3"},
    };
    // Every case gets a map number of its own. With a shared number, the case without a .mad would
    // find the file that an earlier case had written.
    uint16_t number = 10;
    for (const Case& c : cases) {
        WriteMap(number, c.fmf, c.mad);
        Progress.currentMap = number++;
        CurrentScene = FieldScene;
        StartField();
        // Stops as soon as the scene changes; the refusal must come within three frames.
        for (int i = 0; i < 3 && CurrentScene == FieldScene; ++i) Frame();
        EXPECT_EQ(CurrentScene, ErrorExitScene) << c.what;
        const auto boxes = TakeShownMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        EXPECT_EQ(boxes[0].text, "No Map exists") << c.what;
        EXPECT_EQ(boxes[0].caption, c.caption) << c.what;
        // A refused map must not stay behind half loaded, not even when its .fmf was good and only
        // the .mad was refused.
        EXPECT_EQ(LoadedFieldMap.layers, nullptr) << c.what;
    }
}

// An encounter entry naming a style that no doll has loads with its map; the
// roll refuses its slots, so no battle starts with it.
TEST_F(FieldSceneTest, AnEncounterStyleNoDollHasLoadsTheMapAndStartsNoBattle) {
    std::vector<uint8_t> mad = MadBytes();
    mad[12] = 1;  // encounters anywhere
    // These bytes describe one encounter entry. Once the map is loaded, entry 99 of the ground
    // table, the last of a hundred, must hold species 1 and the unknown style 9.
    PutU16(mad, 14, 1);
    mad[34] = 5, mad[44] = 9, mad[54] = 100;
    FmfBuilder map(12, 10);
    map.Set(10, 4, 6, 895);
    WriteMap(9, map.Bytes(), mad);
    Progress.currentMap = 9;
    StartField();
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_TRUE(TakeShownMessageBoxes().empty());
    ASSERT_EQ(CurrentScene, FieldScene);
    ASSERT_EQ(FieldSceneState.state, FieldRunning);
    EXPECT_EQ(CurrentMap, 9);
    EXPECT_EQ(EncounterSlotTable.ground[99].species, 1);
    EXPECT_EQ(EncounterSlotTable.ground[99].style, 9);
    // Twenty seeds, so that the refusal does not hang on one lucky roll. The style still comes
    // back as 9, which shows that the roll reached the entry and then turned it down.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SeedRandom(seed);
        uint16_t species = 0;
        uint8_t style = 0, level = 0;
        EXPECT_FALSE(RollWildEncounter(0, 4, 6, &species, &style, &level)) << seed;
        EXPECT_EQ(style, 9) << seed;
    }
}

// Chip 43 is all zeros in the file, so its glow comes from the set's number and not from the
// file's bytes.
TEST_F(FieldSceneTest, ChipSet23LightsItsLanternsAndShortChipFilesKeepTheOldTable) {
    WriteGoodMap(23);
    StartField();
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(ChipAttributeTables[0][42].drawKind, DrawKindGlow);
    EXPECT_EQ(ChipAttributeTables[0][43].drawKind, DrawKindGlow2);

    // A mark in the loaded table: if the short file were taken over, even in part from its start,
    // its zeros would wipe out the 3.
    ChipAttributeTables[0][5].groundKind = 3;
    // One byte less than the 6656 of a full chip file.
    Write("dat\\rv_dat5\\map\\chip\\023.chp", std::vector<uint8_t>(6655, 0));
    // Drops the lines logged so far, so that the message searched for below comes from the second
    // start.
    TakeLogLines();
    StartField();
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(FieldSceneState.state, FieldRunning);
    EXPECT_EQ(ChipAttributeTables[0][5].groundKind, 3);
    const auto lines = TakeLogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "dat/rv_dat5/map/chip/023.chp can't be read\n"), lines.end());
}

// The four set pictures are stacked in the atlas, each 512 high, so picture s starts at y = 512 *
// s. The missing picture 2 leaves its place at 1024 empty, and picture 3 still lands at 1536
// instead of moving up.
TEST_F(FieldSceneTest, TheChipAtlasIsRebuiltFromTheChipSetPictures) {
    for (int s = 0; s < 4; ++s) MapLoad.chipPicture[s] = MakeRenderTarget(128, 512, 1);
    MapLoad.chipPicture[2] = -1;  // a missing picture draws nothing
    // Set to a known target beforehand, because BuildChipAtlas draws to the atlas and must put the
    // caller's target back.
    SetDrawTarget(MainScreen);
    ResetDrawTrace();
    BuildChipAtlas();
    std::vector<int> tops;
    for (const DrawCommand& c : GetDrawTrace()) {
        if (c.kind == DrawKind::Quad) {
            EXPECT_EQ(c.target, FieldSurfaces.chipAtlas);
            tops.push_back(int(c.y[0]));
        }
    }
    EXPECT_EQ(tops, std::vector<int>({0, 512, 1536}));
    EXPECT_EQ(GetDrawTarget(), MainScreen);
}

// --- Drawing ---------------------------------------------------------------------

class FieldDrawTest : public FieldSceneTest {
protected:
    std::vector<int> images;
    // Gives a small image with a handle of its own. The tests put it in one table slot and then
    // recognise that slot's draws in the trace by the handle.
    int Image() {
        images.push_back(MakeRenderTarget(16, 16, 1));
        return images.back();
    }
};

// Rows are drawn from top to bottom, and an object goes into its own row after layer 2 and before
// layer 3, so that layer 3 can cover it. The player follows the same rule further down.
TEST_F(FieldDrawTest, AnObjectIsDrawnBetweenLayers2And3OfItsRow) {
    FmfBuilder map(4, 8);
    UseMap(map, 1, 5);
    const int layer2Row3 = Image(), layer3Row3 = Image(), layer2Row4 = Image(), layer3Row2 = Image();
    const int object = Image(), player = Image();
    // Every cell of a row shares one image per layer, so a whole row of a layer counts as one name
    // in the order below.
    for (int x = 0; x < 4; ++x) {
        CellAt(0, x, 3)->chipImage[2] = layer2Row3;
        CellAt(0, x, 3)->chipImage[3] = layer3Row3;
        CellAt(0, x, 4)->chipImage[2] = layer2Row4;
        CellAt(0, x, 2)->chipImage[3] = layer3Row2;
    }
    MapObjects[7].image = 3;
    ObjectImages[3][0] = object;
    FieldObjectState[7] = {};
    FieldObjectState[7].x = 1;
    FieldObjectState[7].startX = 2;
    FieldObjectState[7].startY = 3;
    // The two sevens are different things: one is the object's number, the other the draw row it
    // is listed in.
    AddObjectToDrawRow(7, 7);  // standing on row 3
    PlayerImages.chips[0][0] = player;
    Progress.sex = 0;
    PlayerMoveState.facing = 1;
    ResetDrawTrace();
    // DrawFieldFloor is called directly here, without DrawField around it, so the test chooses the
    // target itself.
    SetDrawTarget(FieldSurfaces.mapSurface);
    DrawFieldFloor(0, DrawRowOf(PlayerMoveState.pixelY), GetViewRect(false), 50, 0);
    std::vector<std::string> order;
    for (const DrawCommand& c : GetDrawTrace()) {
        const char* name = c.image == layer2Row3   ? "L2 row3"
                           : c.image == layer3Row3 ? "L3 row3"
                           : c.image == layer2Row4 ? "L2 row4"
                           : c.image == layer3Row2 ? "L3 row2"
                           : c.image == object     ? "object"
                           : c.image == player     ? "player"
                                                   : nullptr;
        // Runs of the same name are folded into one: the four cells of a layer's row give a single
        // entry. A layer drawn in two separate parts would show up twice and fail the comparison.
        // Images without a name here are passed over.
        if (name && (order.empty() || order.back() != name)) order.push_back(name);
    }
    EXPECT_EQ(order, std::vector<std::string>({"L3 row2", "L2 row3", "object", "L3 row3", "L2 row4", "player"}));
    // The object's row list is kept for the reflections.
    EXPECT_EQ(ObjectDrawRows.count[7], 1);
    // These tables outlive the test, and the handles in them mean nothing once this kit has
    // stopped.
    ObjectImages[3][0] = 0;
    PlayerImages.chips[0][0] = 0;
}

// The pattern repeats every two cells each way, so an image in slot [1][1] alone must appear just
// on cells with both coordinates odd.
TEST_F(FieldDrawTest, OutsideTheMapFloor0DrawsThePatternAndFloor1Nothing) {
    FmfBuilder map(4, 8);
    UseMap(map, 0, 0);
    const int pattern = Image();
    OutOfMapPattern[0][1][1] = pattern;  // odd row, odd column
    ResetDrawTrace();
    DrawFieldFloor(0, -1, GetViewRect(false), 50, 50);
    int drawn = 0;
    for (const DrawCommand& c : GetDrawTrace())
        if (c.image == pattern) ++drawn;
    // The view is 21 x 21 cells from (-10, -10); the map covers 4 x 8 of them.
    int expected = 0;
    // From -10 to 10 there are 10 odd numbers, so 100 cells of the view are odd both ways. The map
    // covers 2 x 4 = 8 of them (x 1 and 3, y 1, 3, 5 and 7), which leaves 92. The abs is needed
    // because -9 % 2 is -1 in C++.
    for (int y = -10; y < 11; ++y)
        for (int x = -10; x < 11; ++x)
            if (!(x >= 0 && x < 4 && y >= 0 && y < 8) && std::abs(x) % 2 == 1 && std::abs(y) % 2 == 1) ++expected;
    EXPECT_EQ(drawn, expected);
    ResetDrawTrace();
    DrawFieldFloor(1, -1, GetViewRect(false), 50, 50);
    for (const DrawCommand& c : GetDrawTrace()) EXPECT_NE(c.image, pattern);
    OutOfMapPattern[0][1][1] = 0;
}

// Needs no fixture, since the answer depends on the location number alone. The last group also
// tries 255, the largest value the uint8_t can hold.
TEST(FieldSky, LocationsChooseSkyAndReflections) {
    struct Case {
        std::vector<int> locations;
        int sky;
        bool reflections;
    };
    const std::vector<Case> cases = {
        {{2, 3, 4, 9, 10, 11, 13, 17, 24, 29, 32, 33, 35, 40, 42, 43, 44, 59}, SkyNone, true},
        {{19, 34, 36}, SkyNone, false},
        {{45, 46}, SkyGenmu, false},
        {{60}, SkyMugen, false},
        {{0, 1, 5, 8, 12, 18, 20, 23, 30, 31, 37, 39, 41, 47, 58, 61, 255}, SkyCloud, true},
    };
    for (const Case& c : cases)
        for (int l : c.locations) {
            const LocationSky s = GetLocationSky(uint8_t(l));
            EXPECT_EQ(s.sky, c.sky) << l;
            EXPECT_EQ(s.reflections, c.reflections) << l;
        }
}

// Draws one whole frame for each case and reads the water colour, the sky copies and the blend
// ratio back from the trace. The first two cases differ only in weather, so the changed water
// colour between them is the weather's doing.
TEST_F(FieldDrawTest, WaterColourSkyAndScreenBlendFollowTheLocation) {
    FmfBuilder map(4, 8);
    UseMap(map, 1, 1);
    FieldCommonImages.sky[0] = Image();
    FieldCommonImages.sky[1] = Image();
    struct Case {
        uint8_t location, weather;
        std::array<int, 3> water;
        int sky;    // image drawn on the reflection layer, or 0
        int ratio;  // screen blend ratio, or -1 for none
    };
    const std::vector<Case> cases = {
        {0, 0, {80, 160, 245}, FieldCommonImages.sky[0], 255},
        {0, 4, {131, 163, 196}, FieldCommonImages.sky[0], 255},
        {9, 4, {129, 221, 255}, 0, 128},
        {19, 0, {80, 160, 245}, 0, 255},
        {45, 0, {80, 160, 245}, FieldCommonImages.sky[1], -1},
    };
    for (const Case& c : cases) {
        MapAttributes.location = c.location;
        MapAttributes.weather = c.weather;
        // Set anew for each case, so that no case starts from a colour left by the one before.
        FieldOverlayColour = {80, 160, 245, 255};
        FieldSceneState.redraw = 1;
        ResetDrawTrace();
        DrawField();
        EXPECT_EQ(FieldSceneState.redraw, 0);
        // The starting values stand for "not drawn": a frame without a blend keeps the ratio at
        // -1, as location 45 expects, and a water fill that never happens leaves black, which
        // matches no case.
        int skyCopies = 0, ratio = -1;
        std::array<int, 3> water{};
        for (const DrawCommand& cmd : GetDrawTrace()) {
            if (cmd.kind == DrawKind::Fill && cmd.target == FieldSurfaces.waterSurface)
                water = {cmd.colour[0], cmd.colour[1], cmd.colour[2]};
            if (cmd.kind == DrawKind::Quad && cmd.target == FieldSurfaces.reflection && c.sky != 0 && cmd.image == c.sky)
                ++skyCopies;
            if (cmd.kind == DrawKind::BlendCopy) {
                EXPECT_EQ(cmd.param[1], kImageBlendScreen);
                ratio = cmd.param[0];
            }
        }
        EXPECT_EQ(water, c.water) << int(c.location);
        // Where a sky is expected, its image must be drawn onto the reflection layer exactly three
        // times.
        EXPECT_EQ(skyCopies, c.sky != 0 ? 3 : 0) << int(c.location);
        EXPECT_EQ(ratio, c.ratio) << int(c.location);
    }
    FieldCommonImages = {};
}

// The wobbling water is smoothed wherever it wobbles, also where no sky
// image was drawn before it; the still water of locations 9 and 45 is not.
TEST_F(FieldDrawTest, WobblingWaterIsSmoothedWithOrWithoutASky) {
    const FieldDrawRecord kept = FieldDraw;  // the wobble runs on from test to test: leave it as found
    FmfBuilder map(4, 8);
    UseMap(map, 1, 1);
    FieldCommonImages.sky[0] = Image();
    const struct {
        uint8_t location;
        int filter;  // of the water's pieces or of the whole water
    } cases[] = {{0, 1}, {2, 1}, {19, 1}, {9, 0}, {45, 0}};
    for (const auto& c : cases) {
        MapAttributes.location = c.location;
        // Any step other than 0 will do; at 0 the water is drawn unwobbled.
        FieldDraw.wobble = 5;
        FieldSceneState.redraw = 1;
        // Starting from 0 means that a 1 in the trace was set by this frame's own drawing.
        SetSampleFilter(0);  // as the frame before left it
        ResetDrawTrace();
        DrawField();
        std::vector<int> filters;
        for (const DrawCommand& cmd : GetDrawTrace()) {
            // The water may reach the field cut into pieces or as one whole surface, depending on
            // the location, so both kinds of image are accepted.
            const bool piece = std::find(std::begin(FieldSurfaces.waterPieces), std::end(FieldSurfaces.waterPieces),
                                         cmd.image) != std::end(FieldSurfaces.waterPieces);
            // Only what lands on the composed field is water: a handle that
            // another test's pieces left behind may name another picture now.
            if (cmd.target != FieldSurfaces.composed) continue;
            if (piece || cmd.image == FieldSurfaces.waterSurface) filters.push_back(cmd.sampleFilter);
        }
        // Without this check an empty list would pass the next line, as 0 equals 0.
        ASSERT_FALSE(filters.empty()) << int(c.location);
        EXPECT_EQ(std::count(filters.begin(), filters.end(), c.filter), std::ptrdiff_t(filters.size())) << int(c.location);
    }
    FieldCommonImages = {};
    FieldDraw = kept;
}

// The lantern glows are drawn on the weather layer: it reaches the field in
// every weather, also without any (by its normal blend).
TEST_F(FieldDrawTest, LanternGlowsReachTheFieldWhateverTheWeather) {
    const FieldDrawRecord kept = FieldDraw;  // the wobble runs on from test to test: leave it as found
    FmfBuilder map(4, 8);
    UseMap(map, 1, 1);
    // A glow is an overlay image of a cell, here of cell (2, 2), which lies inside the view around
    // the player.
    CellAt(0, 2, 2)->overlayImage[DrawKindGlow] = Image();
    for (const uint8_t weather : {FieldWeatherNone, FieldWeatherFog, FieldWeatherSouls}) {
        MapAttributes.weather = weather;
        FieldSceneState.redraw = 1;
        ResetDrawTrace();
        DrawField();
        int composed = 0;
        // Counted rather than just found: a second copy of the layer would lay the glow over the
        // field twice.
        for (const DrawCommand& c : GetDrawTrace())
            if (c.target == FieldSurfaces.composed && c.image == FieldSurfaces.weather) ++composed;
        EXPECT_EQ(composed, 1) << "weather " << int(weather);
    }
    // Without a glow an empty layer is left out.
    CellAt(0, 2, 2)->overlayImage[DrawKindGlow] = 0;
    // Both reasons to draw the layer are now gone, the weather and the glow, so it must not appear
    // in the trace at all.
    MapAttributes.weather = FieldWeatherNone;
    FieldSceneState.redraw = 1;
    ResetDrawTrace();
    DrawField();
    for (const DrawCommand& c : GetDrawTrace()) EXPECT_NE(c.image, FieldSurfaces.weather);
    FieldDraw = kept;
}

TEST_F(FieldDrawTest, TheComposedFieldIsCentredOnTheScreen) {
    FmfBuilder map(4, 8);
    UseMap(map, 1, 1);
    FieldSceneState.redraw = 1;
    ResetDrawTrace();
    DrawField();
    bool found = false;
    for (const DrawCommand& c : GetDrawTrace())
        if (c.target == MainScreen && c.image == FieldSurfaces.composed) {
            found = true;
            // The field is larger than the screen and hangs over its edges. On a screen 960 wide,
            // 32 columns lie outside on each side, so the composed field is 1024 wide; in the same
            // way 152 rows lie above the top edge.
            EXPECT_EQ(c.x[0], -32);
            EXPECT_EQ(c.y[0], -152);
            EXPECT_FALSE(c.transparent);
        }
    EXPECT_TRUE(found);
    // Nothing more while nothing was updated.
    ResetDrawTrace();
    // The first DrawField cleared the redraw flag, so this second call has to return without a
    // single command.
    DrawField();
    EXPECT_TRUE(GetDrawTrace().empty());
}

}  // namespace
