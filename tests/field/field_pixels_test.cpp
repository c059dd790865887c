// The demo world's first field frame through the real renderer: a new game
// on map 23 stands at the start marker; grass, the pond with the sky colour
// showing through its water, a villager and the player are where the camera
// puts them on the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "archive/data_file.h"
#include "data/new_game.h"
#include "data/progress.h"
#include "demo_writer.h"
#include "field/field_draw.h"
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
#include "field/map_transfer.h"
#include "field/object_loop.h"
#include "field/pause_menu.h"
#include "field/player_control.h"
#include "field/player_move.h"
#include "field/sex_chooser.h"
#include "field/talk_script.h"
#include "data/town_map_data.h"
#include "field/weather.h"
#include "field/map_files.h"
#include "field/player_images.h"
#include "framework/frame_loop.h"
#include "framework/input_counters.h"
#include "framework/loader_files.h"
#include "framework/load_queue.h"
#include "framework/scenes.h"
#include "framework/startup.h"
#include "game_modules.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/log.h"
#include "support/harness.h"
#include "support/pixels.h"
#include "support/temp_folder.h"

namespace {

class DemoFieldPixels : public ::testing::Test {
protected:
    TempFolder folder;

    void SetUp() override {
        RegisterGameModules();
        SetLogEcho(false);
        ASSERT_TRUE(WriteDemoData(folder.path));
        SetGameFolder(folder.path);
        InstallFileFunctions();
        UseGameArchiveSettings();
        ClearLoadQueue();
        ResetLoadQueueFrame();
        ASSERT_TRUE(StartKitForTest()) << "the kit did not start headless";
        // Handles that an earlier test's kit gave name nothing in this one,
        // and the load queue skips a handle that is already set.
        PlayerImages = {};
        std::memset(ObjectImages, 0, sizeof ObjectImages);
        std::memset(PlayerObjectImages, 0, sizeof PlayerObjectImages);
        FieldCommonImages = {};
        // The frames here update no input counters: nothing is held, whatever
        // an earlier test's last frame held (a held arrow walks the player off).
        InputState = {};
        ASSERT_NE(CreateMainScreen(), -1);
        CreateWorkScreens();  // the fade overlay among them
        ASSERT_EQ(CreateFieldSurfaces(), 0);
        InitTalkImages();
    }
    void TearDown() override {
        ReleaseMapFiles();
        MapLoad = {};
        FieldSceneState = {};
        ClearLoadQueue();
        StopKitForTest();
        SetGameFolder(".");
        SetLogEcho(true);
    }
    // A new game's field with its pictures loaded, running for a few frames.
    bool NewGameFieldRunning() {
        QueueFieldCommonImages();
        LoadEverything();
        StartNewGameField();
        for (int frame = 0; frame < 20 && FieldSceneState.state != FieldRunning; ++frame) RunFieldFrame();
        if (FieldSceneState.state != FieldRunning) return false;
        for (int i = 0; i < 3; ++i) RunFieldFrame();
        return true;
    }
    // One pass of the frame loop over the field scene.
    static void RunFieldFrame() {
        SetDrawTarget(MainScreen);
        ResetFrameDrawState();  // as the frame loop does before every scene
        DrawFrameFlag = 1;
        FieldSceneUpdate();
        RunLoadQueue();
        ResetLoadQueueFrame();
        WaitAsyncLoads();
    }
    // A new game's field set up past the opening event, on the village's
    // map (23, every object active), its map files to be loaded by the next
    // frame. The picture under the field reset's fade-in is what is checked,
    // so the fade is left out.
    static void StartNewGameField() {
        ResetNewGame(Progress);
        SetStoryFlag(100, 1);
        ResetField();
        EventRun.running = 0;
        EventRun.overlay.alpha = 0;
        FieldSceneState.state = FieldLoadFiles;
    }
    // Works the load queue until everything queued has arrived.
    static void LoadEverything() {
        for (int i = 0; i < 200 && CountPendingLoads() != 0; ++i) {
            RunLoadQueue();
            ResetLoadQueueFrame();
            WaitAsyncLoads();
        }
        ASSERT_EQ(CountPendingLoads(), 0);
    }
};

TEST_F(DemoFieldPixels, FirstFrameOfANewGame) {
    QueueFieldCommonImages();
    LoadEverything();
    EXPECT_EQ(CustomPlayerImages, 0);  // the demo has no pictures of the player's own
    EXPECT_GT(PlayerImages.chips[0][47], 0);
    EXPECT_GT(ObjectImages[532][143], 0);

    StartNewGameField();
    int frames = 0;
    while (FieldSceneState.state != FieldRunning && frames++ < 20) RunFieldFrame();
    ASSERT_EQ(FieldSceneState.state, FieldRunning);
    // The people come in with the frames after the map's own.
    for (int i = 0; i < 3; ++i) RunFieldFrame();
    EXPECT_EQ(PlayerMoveState.x, 12);
    EXPECT_EQ(PlayerMoveState.y, 12);
    EXPECT_STREQ(MapLoad.bannerText, "Birchwood Village");
    FlushDrawCommands();

    const PixelImage screen = ReadPixels(MainScreen, false);
    ASSERT_EQ(screen.width, 960);
    // The player stands in the middle: cell (x, y) covers the screen from
    // (64 x - 320, 64 y - 440), one chip pixel is 4 x 4 screen pixels.
    // A grass blade of cell (6, 13), chip pixel (2, 10).
    EXPECT_TRUE(PixelNear(screen, 73, 433, {40, 110, 36, 255}, 6, "field_first_frame"));
    // The player's shirt (pink), in its cell drawn from (448, 328).
    EXPECT_TRUE(PixelNear(screen, 480, 340, {230, 110, 150, 255}, 6, "field_first_frame"));
    // Old Bren at (16, 12), just north of the pond: his brown shirt.
    EXPECT_TRUE(PixelNear(screen, 740, 345, {120, 100, 80, 255}, 6, "field_first_frame"));
    // Plain water of cell (15, 14): the half transparent chip over the water
    // colour (80, 160, 245), or brighter under a cloud.
    const Rgba water = screen.At(649, 513);
    EXPECT_GT(water.b, water.r + 100) << water;
    EXPECT_GT(water.b, water.g + 60) << water;
    EXPECT_GE(water.r, 50) << water;
    // Ground of cell (13, 9) is one of its two browns.
    const Rgba ground = screen.At(64 * 13 - 320 + 2, 64 * 9 - 440 + 2);
    EXPECT_TRUE((std::abs(ground.r - 176) < 8 && std::abs(ground.g - 140) < 8) ||
                (std::abs(ground.r - 150) < 8 && std::abs(ground.g - 116) < 8))
        << ground;
    if (HasFailure()) KeepPng(screen, "field_first_frame");

    // A white fade colour (opcode 30) leaves the field's alpha surfaces
    // clear: the next frame shows the same field, not a white veil.
    EventCommand white{};
    white.opcode = 30;
    white.a1 = 1;
    EventOps[int(EventOp::SetFadeColour)].run(white, 0);
    SetDrawTarget(MainScreen);
    ResetFrameDrawState();
    DrawFrameFlag = 1;
    FieldSceneUpdate();
    FlushDrawCommands();
    EXPECT_EQ(ReadPixels(FieldSurfaces.weather, true).At(500, 500).a, 0);
    const PixelImage again = ReadPixels(MainScreen, false);
    EXPECT_TRUE(PixelNear(again, 73, 433, {40, 110, 36, 255}, 6, "field_white_fade_colour"));
    SetClearColor(0, 0, 0);
}

// The field leaves out the water that the ground chips hide: the pond of the
// first view shows through its half transparent chips, the rest of the view is
// opaque ground. Frame by frame, through a whole turn of the water's wobble
// (whose frame 0 draws the water unwobbled), the screen is the one drawn with
// no chip taken as hiding anything.
TEST_F(DemoFieldPixels, WaterLeftOutUnderTheGroundChangesNoPixel) {
    QueueFieldCommonImages();
    LoadEverything();
    const auto run = [&](bool hideNothing) {
        ReleaseMapFiles();
        MapLoad = {};
        FieldSceneState = {};
        FieldDraw = {};
        EventLayers = {};  // the map name's banner shows again
        StartNewGameField();
        std::vector<PixelImage> screens;
        int running = 0;  // frames drawn since the map was set up
        for (int frame = 0; frame < 200 && running < 100; ++frame) {
            if (hideNothing) FieldSurfaces.opaqueChips.reset();
            RunFieldFrame();
            if (FieldSceneState.state != FieldRunning) continue;
            if (running % 12 == 0 || FieldDraw.wobble == 0) screens.push_back(ReadPixels(MainScreen, false));
            ++running;
        }
        EXPECT_EQ(running, 100);
        return screens;
    };
    const std::vector<PixelImage> left = run(false);
    EXPECT_TRUE(FieldSurfaces.opaqueChips.any()) << "no chip of the demo set is opaque all over";
    const std::vector<PixelImage> whole = run(true);
    ASSERT_EQ(left.size(), whole.size());
    ASSERT_GE(left.size(), 9u);
    for (size_t i = 0; i < left.size(); ++i)
        EXPECT_TRUE(ImagesNear(left[i], whole[i], 0, "field_water_left_out_" + std::to_string(i)));
}

// The village's warp east, walked onto as a player does: the wipe closes the
// screen from the left (the way the player walks) to black, the road's map is
// loaded, and the wipe goes on to the right off the screen. Bands of the
// screen are measured by their mean brightness.
TEST_F(DemoFieldPixels, TheWarpEastWipesTheScreenShutAndOpenInTheWalkingDirection) {
    ASSERT_TRUE(NewGameFieldRunning());
    // A step east from the end of the path, onto the warp.
    EventInputLock = 0;  // no program runs: the field takes the player's steps
    PlacePlayer(22, 10, 0);
    PlayerMoveState.facing = 3;
    QueuePlayerAction(ActWalk, 3, 0);
    // Mean brightness of a band of columns [x0, x1).
    const auto band = [](const PixelImage& screen, int x0, int x1) {
        long sum = 0, n = 0;
        for (int y = 0; y < screen.height; y += 8)
            for (int x = x0; x < x1; x += 8) {
                const Rgba c = screen.At(x, y);
                sum += c.r + c.g + c.b, ++n;
            }
        return double(sum) / double(3 * n);
    };
    double before = 0;
    bool sawClosingEdge = false, sawBlack = false, sawOpeningEdge = false;
    for (int frame = 0; frame < 300; ++frame) {
        RunFieldFrame();
        FlushDrawCommands();
        if (frame == 0) before = band(ReadPixels(MainScreen, false), 0, 960);
        const MapTransferRecord& t = MapTransfer;
        if (!t.active) {
            if (CurrentMap == 24) break;
            continue;
        }
        if (t.counter == 0 || t.state == TransferWaiting) continue;
        const PixelImage screen = ReadPixels(MainScreen, false);
        const double left = band(screen, 0, 320), right = band(screen, 640, 960), whole = band(screen, 0, 960);
        if (t.state == TransferClosing && t.counter == 9 && CurrentMap == 23) {
            sawClosingEdge = true;
            EXPECT_LT(left, 10.0) << "the black comes in from the left";
            EXPECT_GT(right, 40.0) << "the right is still to be covered";
            if (HasFailure()) KeepPng(screen, "warp_closing");
        }
        if (t.counter >= 17) {
            sawBlack = true;
            EXPECT_LT(whole, 1.0) << "the closed screen is black";
            if (HasFailure()) KeepPng(screen, "warp_closed");
        }
        if (t.state == TransferOpening && t.counter == 8 && CurrentMap == 24) {
            sawOpeningEdge = true;
            EXPECT_GT(left, 40.0) << "the road shows from the left";
            EXPECT_LT(right, 10.0) << "the black leaves to the right";
            if (HasFailure()) KeepPng(screen, "warp_opening");
        }
    }
    EXPECT_GT(before, 40.0);
    EXPECT_TRUE(sawClosingEdge);
    EXPECT_TRUE(sawBlack);
    EXPECT_TRUE(sawOpeningEdge);
    EXPECT_EQ(CurrentMap, 24);
    EXPECT_FALSE(MapTransfer.active);
    const double after = band(ReadPixels(MainScreen, false), 0, 960);
    EXPECT_GT(after, 40.0) << "the road is open again";
}

// The fade of a transfer: the field darkens by 15 of 255 a frame towards
// the fade colour, is that colour from the 17th closing frame, and lightens
// the same way on the new map. A white fade colour closes to white.
TEST_F(DemoFieldPixels, AFadeTransferDarkensTheScreenFrameByFrameTowardsTheFadeColour) {
    ASSERT_TRUE(NewGameFieldRunning());
    EventInputLock = 0;
    const auto mean = [](const PixelImage& screen) {
        long sum = 0, n = 0;
        for (int y = 0; y < screen.height; y += 8)
            for (int x = 0; x < screen.width; x += 8) {
                const Rgba c = screen.At(x, y);
                sum += c.r + c.g + c.b, ++n;
            }
        return double(sum) / double(3 * n);
    };
    FlushDrawCommands();
    const double village = mean(ReadPixels(MainScreen, false));
    ASSERT_GT(village, 40.0);
    struct Colour {
        int value;     // 0 black, 255 white
        uint16_t map;  // the map it goes to
    };
    for (const Colour& colour : {Colour{0, 24}, Colour{255, 23}}) {
        EventRun.fadeColour = MakeColor(colour.value, colour.value, colour.value);
        StartMapTransfer(colour.map, colour.map == 24 ? 768 : 769, 0, TransferFade, false);
        bool sawClosing = false, sawClosed = false, sawOpening = false;
        double shown = village;  // the picture under the fade
        for (int frame = 0; frame < 300 && (MapTransfer.active || CurrentMap != colour.map); ++frame) {
            RunFieldFrame();
            FlushDrawCommands();
            const MapTransferRecord& t = MapTransfer;
            const PixelImage screen = ReadPixels(MainScreen, false);
            if (t.state == TransferClosing && t.counter == 1) shown = (mean(screen) - colour.value * 15 / 255.0) / (1 - 15 / 255.0);
            const double level = std::min(255, t.counter * 15) / 255.0;
            const double expected = shown * (1 - level) + colour.value * level;
            if (t.state == TransferClosing && t.counter == 8) {
                sawClosing = true;
                EXPECT_NEAR(mean(screen), expected, 3.0) << "closing, colour " << colour.value;
            }
            if (t.counter >= 17 && FieldSceneState.state == FieldRunning) {
                sawClosed = true;
                EXPECT_NEAR(mean(screen), colour.value, 1.0) << "closed, colour " << colour.value;
            }
            if (t.state == TransferOpening && t.counter == 16 && CurrentMap == colour.map) {
                sawOpening = true;
                EXPECT_GT(std::abs(mean(screen) - colour.value), 5.0) << "the new map shows through";
                EXPECT_LT(std::abs(mean(screen) - colour.value), 60.0) << "still mostly the fade colour";
            }
            if (HasFailure()) {
                KeepPng(screen, "fade_transfer");
                break;
            }
        }
        EXPECT_TRUE(sawClosing && sawClosed && sawOpening) << colour.value;
        EXPECT_EQ(CurrentMap, colour.map);
        EXPECT_FALSE(MapTransfer.active);
        FlushDrawCommands();
        EXPECT_GT(std::abs(mean(ReadPixels(MainScreen, false)) - colour.value), 30.0) << "open again";
    }
    EventRun.fadeColour = MakeColor(0, 0, 0);
}

// A player riding the doll across water who enters a map that bans the doll
// form stands there on foot, with no boat under them: the same picture of the
// player as one who arrived walking.
TEST_F(DemoFieldPixels, ADollRiderEnteringAMapThatBansTheDollStandsOnFootWithoutABoat) {
    ASSERT_TRUE(NewGameFieldRunning());
    EventInputLock = 0;
    // The player's cell and the one around it.
    const auto player = [] {
        FlushDrawCommands();
        const PixelImage screen = ReadPixels(MainScreen, false);
        PixelImage crop;
        crop.width = crop.height = 192;
        for (int y = 0; y < crop.height; ++y)
            for (int x = 0; x < crop.width; ++x)
                for (int k = 0; k < 4; ++k)
                    crop.rgba.push_back(screen.rgba[size_t(((y + 296) * screen.width + x + 384) * 4 + k)]);
        return crop;
    };
    const auto enter = [&](uint8_t form, uint8_t onWater) {
        MapAttributes.moveFormBan = 1;
        PlayerMoveState.moveForm = form;
        PlayerMoveState.onWater = onWater;
        PlacePlayerOnMapEntry();
        RunFieldFrame();
        return player();
    };
    const PixelImage walked = enter(MoveFormWalk, 0);
    const PixelImage rode = enter(MoveFormDoll, 1);
    EXPECT_EQ(PlayerMoveState.moveForm, MoveFormWalk);
    EXPECT_EQ(PlayerMoveState.onWater, 0);
    EXPECT_TRUE(ImagesNear(rode, walked, 4, "doll_rider_enters_a_banning_map"));
    KeepScreenshotIfAsked("doll_rider_enters_a_banning_map");
    MapAttributes.moveFormBan = 0;
}

}  // namespace
