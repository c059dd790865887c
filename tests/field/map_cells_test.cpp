// The cells of both floors: terrain against direction, passability for the
// player and for objects, and the chip pass's frame-exact grass, door and
// footprint sequences.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "field_fixture.h"

namespace {

class MapCellsTest : public FieldRecordsTest {
protected:
    // A 10 x 10 map whose floor-0 terrain is all `code`.
    void TerrainMap(uint16_t code) {
        FmfBuilder map(10, 10);
        map.FillLayer(8, code);
        UseMap(map, 5, 5);
    }
};

TEST_F(MapCellsTest, TerrainAgainstDirection) {
    // (target code, code left, dx, dy) -> allowed; moving from (5, 5) by (dx, dy).
    struct Case {
        uint8_t to, from;
        int dx, dy;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {0, 0, 1, 0, true},    {0, 1, 1, 0, false},   {1, 1, 0, 1, true},    {1, 0, 0, 1, false},
        {1, 8, 0, 1, false},   {1, 15, 0, 1, false},  {1, 2, 0, 1, true},    {2, 3, -1, 0, true},
        {3, 3, 0, 1, false},   {9, 0, 0, 1, false},   {4, 0, 0, 1, true},    {4, 0, 0, -1, false},
        {4, 0, 1, 0, false},   {5, 0, -1, 0, true},   {5, 0, 1, 0, false},   {6, 0, 1, 0, true},
        {6, 0, -1, 0, false},  {7, 0, 0, -1, true},   {7, 0, 0, 1, false},   {8, 8, 1, 0, true},
        {8, 0, 1, 0, false},   {10, 8, 0, 1, true},   {10, 10, 0, 1, false}, {11, 1, 1, 0, true},
        {12, 3, 1, 0, true},   {13, 1, 1, 0, true},   {14, 0, 1, 0, true},   {15, 0, 1, 0, true},
        {15, 1, 1, 0, false},  {16, 3, 1, 0, true},   {200, 9, 0, 1, true},
    };
    for (const Case& c : cases) {
        FmfBuilder map(10, 10);
        map.Set(8, 5, 5, c.from).Set(8, uint32_t(5 + c.dx), uint32_t(5 + c.dy), c.to);
        UseMap(map, 5, 5);
        const std::string what = "to " + std::to_string(c.to) + " from " + std::to_string(c.from) + " by (" +
                                 std::to_string(c.dx) + ", " + std::to_string(c.dy) + ")";
        EXPECT_EQ(CanPlayerEnter(float(5 + c.dx), float(5 + c.dy), 5, 5), c.allowed) << what;
        EXPECT_EQ(CanObjectEnter(0, 0, 1, float(5 + c.dx), float(5 + c.dy), 5, 5, 5, 5), c.allowed) << what;
    }
}

TEST_F(MapCellsTest, OutsideTheMapIsClosedAndHasNoTerrain) {
    TerrainMap(0);
    EXPECT_EQ(GetTerrainCode(0, -1, 3) & 0xFF, 255);
    EXPECT_EQ(GetTerrainCode(0, 10, 3) & 0xFF, 255);
    EXPECT_EQ(GetTerrainCode(2, 3, 3) & 0xFF, 255);
    EXPECT_EQ(GetTerrainCode(0, 3.9f, 3.2f), 0);
    EXPECT_FALSE(CanPlayerEnter(-1, 5, 0, 5));
    EXPECT_FALSE(CanPlayerEnter(5, 10, 5, 9));
    EXPECT_FALSE(CanObjectEnter(0, 0, 0, 10, 5, 9, 5, 9, 5));
    EXPECT_FALSE(CanPlayerEnter(std::nanf(""), 5, 5, 5));
    EXPECT_FALSE(CanPlayerEnter(3.0e9f, 5, 5, 5));
}

TEST_F(MapCellsTest, ObjectsOnTheTargetCell) {
    TerrainMap(0);
    MapObjects[3].blocks = 1;  // a blocking villager
    MapObjects[4].blocks = 0;
    FieldObjectState[896].active = 1;  // an active warp
    struct Case {
        uint16_t object;
        bool player;
    };
    for (const Case& c : std::vector<Case>{{3, false}, {4, true}, {768, true}, {895, true}, {896, true}, {897, false}}) {
        SetCellObject(0, 0, 0, 6, 5);
        SetCellObject(0, c.object, 0, 6, 5);
        EXPECT_EQ(GetCellObject(0, 6, 5), c.object);
        EXPECT_EQ(CanPlayerEnter(6, 5, 5, 5), c.player) << c.object;
        // Wandering objects keep off every occupied cell.
        EXPECT_FALSE(CanObjectEnter(0, 0, 0, 6, 5, 5, 5, 5, 5)) << c.object;
    }
    // The corner cell never holds an object.
    SetCellObject(0, 3, 0, 0, 0);
    EXPECT_EQ(GetCellObject(0, 0, 0), 0);
    SetCellObject(0, 1024, 0, 7, 7);
    EXPECT_EQ(GetCellObject(0, 7, 7), 0);
}

TEST_F(MapCellsTest, StackedObjectsLinkToTheOccupant) {
    TerrainMap(0);
    SetCellObject(0, 10, 1, 4, 4);
    SetCellObject(0, 11, 1, 4, 4);
    EXPECT_EQ(FieldObjectState[11].tileLink, 10);
    EXPECT_EQ(FieldObjectState[10].stacked, 1);
    EXPECT_EQ(GetCellObject(0, 4, 4), 11);
    SetCellObject(0, 11, 1, 4, 4);  // the same object again links nothing
    EXPECT_EQ(FieldObjectState[11].stacked, 0);
}

TEST_F(MapCellsTest, ObjectsStayOffThePlayerAndOnTheirTerrain) {
    FmfBuilder map(10, 10);
    map.Set(8, 6, 5, 2);
    UseMap(map, 5, 5);
    MarkPlayerCell(4, 5, 1);
    EXPECT_EQ(IsPlayerCell(0, 4, 5), 1);
    EXPECT_FALSE(CanObjectEnter(0, 0, 1, 4, 5, 3, 5, 3, 5));  // even where the terrain allows it
    EXPECT_FALSE(CanObjectEnter(0, 0, 0, 6, 5, 5, 5, 5, 5));  // another terrain code
    EXPECT_TRUE(CanObjectEnter(0, 0, 1, 6, 5, 5, 5, 5, 5));   // a scripted move may
    // The leash: at most 3 cells from the start in x and in y.
    EXPECT_TRUE(CanObjectEnter(0, 1, 0, 8, 8, 8, 7, 5, 5));
    EXPECT_FALSE(CanObjectEnter(0, 1, 0, 9, 8, 8, 8, 5, 5));
    EXPECT_FALSE(CanObjectEnter(0, 1, 0, 1, 4, 2, 4, 5, 5));
    EXPECT_TRUE(CanObjectEnter(0, 0, 0, 1, 4, 2, 4, 5, 5));  // free roaming
}

TEST_F(MapCellsTest, FloorSwitchesAskTheOtherFloorForObjects) {
    FmfBuilder map(10, 10);
    map.Set(8, 6, 5, 14).Set(8, 7, 5, 13).Set(9, 7, 5, 13);
    UseMap(map, 1, 1);
    MapObjects[2].blocks = 1;
    EXPECT_TRUE(CanObjectEnter(0, 0, 1, 6, 5, 5, 5, 5, 5));
    SetCellObject(1, 2, 0, 6, 5);
    EXPECT_FALSE(CanObjectEnter(0, 0, 1, 6, 5, 5, 5, 5, 5));
    EXPECT_TRUE(CanPlayerEnter(6, 5, 5, 5));  // the player is free on a switch
    PlayerMoveState.floor = 0;
    MarkPlayerCell(7, 5, 1);
    EXPECT_FALSE(CanObjectEnter(1, 0, 1, 7, 5, 6, 5, 6, 5));
}

TEST_F(MapCellsTest, ViewIs21CellsAroundThePlayerAndCameraClampedToTheMap) {
    TerrainMap(0);
    PlayerMoveState.x = 2;
    PlayerMoveState.y = 7;
    CameraOffset[0] = 32;  // two cells right
    const CellRect open = GetViewRect(false);
    EXPECT_EQ(std::vector<int>({open.left, open.top, open.right, open.bottom}), std::vector<int>({-6, -3, 15, 18}));
    const CellRect clamped = GetViewRect(true);
    EXPECT_EQ(std::vector<int>({clamped.left, clamped.top, clamped.right, clamped.bottom}),
              std::vector<int>({0, 0, 10, 10}));
    const CellRect margin = GetViewRectWithMargin(2);
    EXPECT_EQ(std::vector<int>({margin.left, margin.right}), std::vector<int>({0, 10}));
}

// --- The chip pass ------------------------------------------------------------

// A map with one chip of chip set slot 0 on layer 0 of cell (5, 5) and the
// chip records given; the chip images stand for themselves (handle 1000 + k).
class ChipPassTest : public MapCellsTest {
protected:
    void SetUp() override {
        MapCellsTest::SetUp();
        for (int k = 0; k < 1024; ++k) FieldSurfaces.chipImages[k] = 1000 + k;
        for (int sheet = 1; sheet <= 9; ++sheet)
            for (int c = 0; c < 48; ++c) FieldCommonImages.chipEffects[sheet][c] = sheet * 100 + c;
    }
    void TearDown() override {
        FieldSurfaces = {};
        FieldCommonImages = {};
        MapCellsTest::TearDown();
    }
    void ChipAt(uint16_t chip, ChipAttributeRecord record, int layer = 0) {
        ChipAttributeTables[0][chip] = record;
        FmfBuilder map(12, 12);
        map.Set(layer, 5, 5, chip);
        UseMap(map, 5, 8);
    }
    // The chip shown on the cell after one more frame, with a walker's tile
    // and sprite on (5, 5) or not.
    int Frame(bool present, int layer = 0) {
        if (present) {
            MarkCellTile(0, 0, 5, 5);
            MarkCellSprite(0, 0, 5, 5);
        }
        ClearEffects();
        RunChipPass();
        FieldSceneState.chipTimer = (FieldSceneState.chipTimer + 1) % 384;
        const int image = CellAt(0, 5, 5)->chipImage[layer];
        return image == 0 ? 0 : image - 1000;
    }
};

// Runs of equal values: {value, frames}.
std::vector<std::pair<int, int>> Runs(const std::vector<int>& values) {
    std::vector<std::pair<int, int>> runs;
    for (int v : values) {
        if (!runs.empty() && runs.back().first == v) ++runs.back().second;
        else runs.push_back({v, 1});
    }
    return runs;
}

TEST_F(ChipPassTest, GrassRustlesOnceWhenStepped) {
    ChipAt(20, {{20, 21, 22, 23}, 1, 2, DrawKindGrass, 0, 4, 0});
    EXPECT_EQ(Frame(false), 20);
    std::vector<int> frames;
    std::vector<int> effects;
    for (int i = 0; i < 40; ++i) {
        frames.push_back(Frame(true));
        if (!Effects().empty()) effects.push_back(i);
    }
    // Frame 0 on the frame of entering, frame 1 for 7 frames, 2 and 3 for 8
    // each, then frame 0 again.
    EXPECT_EQ(Runs(frames), (std::vector<std::pair<int, int>>{{20, 1}, {21, 7}, {22, 8}, {23, 8}, {20, 16}}));
    EXPECT_EQ(effects, std::vector<int>({1}));  // the rustle, once
    EXPECT_EQ(SoundRequestQueue.length, 0);
}

TEST_F(ChipPassTest, GrassEffectShowsOverTheFirst31Frames) {
    ChipAt(20, {{20, 21, 22, 23}, 1, 2, DrawKindGrass, 0, 4, 0});
    std::vector<int> cells;
    for (int i = 0; i < 34; ++i) {
        Frame(true);
        const MapCell& c = *CellAt(0, 5, 5);
        cells.push_back(c.overlayImage[DrawKindGrass] == 0 ? -1 : c.overlayImage[DrawKindGrass] - 100);
    }
    EXPECT_EQ(Runs(cells), (std::vector<std::pair<int, int>>{{-1, 1}, {0, 7}, {1, 8}, {2, 8}, {3, 8}, {-1, 2}}));
    EXPECT_EQ(CellAt(0, 5, 5)->overlayOffset[DrawKindGrass][0], -8);
}

TEST_F(ChipPassTest, AWalkerPlacedOnGrassDoesNotRustleIt) {
    ChipAt(20, {{20, 21, 22, 23}, 1, 2, DrawKindGrass, 0, 4, 0});
    MarkCellTile(0, 1, 5, 5);
    MarkCellSprite(0, 1, 5, 5);
    std::vector<int> frames;
    for (int i = 0; i < 10; ++i) frames.push_back(Frame(true));
    EXPECT_EQ(Runs(frames), (std::vector<std::pair<int, int>>{{20, 10}}));
}

TEST_F(ChipPassTest, DoorOpensWhileOccupiedAndClosesAfter) {
    ChipAt(30, {{30, 31, 32, 0}, 0, 4, 0, 0, 3, 1});
    std::vector<int> frames, triggered, effects;
    int frame = 0;
    auto step = [&](bool present) {
        frames.push_back(Frame(present));
        triggered.push_back(FieldSceneState.triggeredAnim);
        FieldSceneState.triggeredAnim = 0;
        if (!Effects().empty()) effects.push_back(frame * 100 + Effects()[0]);
        ++frame;
    };
    for (int i = 0; i < 30; ++i) step(true);
    for (int i = 0; i < 30; ++i) step(false);
    EXPECT_EQ(Runs(frames), (std::vector<std::pair<int, int>>{{30, 1}, {31, 8}, {32, 21 + 8}, {31, 8}, {30, 14}}));
    // Triggered from stepping on until frame 2 is reached, and again until
    // 24 frames after leaving.
    EXPECT_EQ(Runs(triggered), (std::vector<std::pair<int, int>>{{1, 17}, {0, 13}, {1, 24}, {0, 6}}));
    EXPECT_EQ(effects, std::vector<int>({1 * 100 + 31, 31 * 100 + 31}));  // entered and left, one frame later
}

TEST_F(ChipPassTest, FootprintFadesThroughFourCellsAfterTheWalkerLeaves) {
    ChipAt(40, {{40, 0, 0, 0}, 0, 0, DrawKindFootprint, 0, 1, 0}, 1);
    MarkCellTile(0, 1, 5, 5);
    MarkCellTrack(0, 0, 1, 1, 5, 5);  // a straight step down, second foot
    Frame(true);
    std::vector<int> cells;
    for (int i = 0; i < 66; ++i) {
        Frame(false);
        const MapCell& c = *CellAt(0, 5, 5);
        cells.push_back(c.overlayImage[DrawKindFootprint] == 0 ? -1 : c.overlayImage[DrawKindFootprint] - 500);
    }
    // Shown from the frame after leaving: cells 0-3 for 16 frames each (the
    // first for 15), switched off at 63 frames.
    EXPECT_EQ(Runs(cells), (std::vector<std::pair<int, int>>{{-1, 1}, {0, 15}, {1, 16}, {2, 16}, {3, 16}, {-1, 2}}));
    EXPECT_EQ(CellAt(0, 5, 5)->trackActive, 0);
}

TEST_F(ChipPassTest, FootprintCellsAndOffsetsByStep) {
    ChipAt(40, {{40, 0, 0, 0}, 0, 0, DrawKindFootprint, 0, 1, 0});
    struct Case {
        uint8_t turn, facing, footOrPrevious;
        int cell;
        float dx, dy;
    };
    const std::vector<Case> cases = {
        {0, 1, 0, 0, 3, 0},   {0, 1, 1, 0, -3, 0},  {0, 2, 0, 4, 0, 1},   {0, 2, 1, 4, 0, -1},
        {0, 3, 0, 8, 0, -1},  {0, 3, 1, 8, 0, 1},   {0, 4, 0, 12, -3, 0}, {0, 4, 1, 12, 3, 0},
        {1, 2, 1, 32, 0, 0},  {1, 4, 3, 32, 0, 0},  {1, 3, 1, 36, 0, 0},  {1, 4, 2, 36, 0, 0},
        {1, 2, 4, 40, 0, 0},  {1, 1, 3, 40, 0, 0},  {1, 3, 4, 44, 0, 0},  {1, 1, 2, 44, 0, 0},
        {1, 1, 1, 16, 0, 0},
    };
    for (const Case& c : cases) {
        MarkCellTile(0, 1, 5, 5);
        Frame(true);
        MarkCellTrack(0, c.turn, c.facing, c.footOrPrevious, 5, 5);
        Frame(false);
        Frame(false);  // one frame after leaving: the first cell of the fade
        const MapCell& cell = *CellAt(0, 5, 5);
        const std::string what = std::to_string(c.turn) + "/" + std::to_string(c.facing) + "/" +
                                 std::to_string(c.footOrPrevious);
        EXPECT_EQ(cell.overlayImage[DrawKindFootprint] - 500, c.cell) << what;
        EXPECT_EQ(cell.overlayOffset[DrawKindFootprint][0], c.dx) << what;
        EXPECT_EQ(cell.overlayOffset[DrawKindFootprint][1], c.dy) << what;
    }
}

TEST_F(ChipPassTest, LoopingChipsFollowTheTimerAndMissingChipSlotsDrawNothing) {
    ChipAt(6, {{6, 7, 8, 9}, 3, 1, 0, 1, 4, 0});
    FieldSceneState.chipTimer = 0;
    std::vector<int> frames;
    for (int i = 0; i < 80; ++i) frames.push_back(Frame(false));
    EXPECT_EQ(Runs(frames), (std::vector<std::pair<int, int>>{{6, 16}, {7, 16}, {8, 16}, {9, 16}, {6, 16}}));

    // A chip of slot 5 (there are four) and a frame naming chip 0.
    FmfBuilder map(12, 12);
    map.Set(0, 5, 5, 0x0506).Set(1, 5, 5, 0x0003);
    UseMap(map, 5, 8);
    Frame(false);
    EXPECT_EQ(CellAt(0, 5, 5)->chipImage[0], 0);
    EXPECT_EQ(CellAt(0, 5, 5)->chipImage[1], 0);
}

TEST_F(ChipPassTest, RippleSoundsUnlessOnWaterOrByBoat) {
    ChipAt(50, {{50, 0, 0, 0}, 3, 0, DrawKindRipple, 0, 1, 0});
    Frame(true);
    Frame(true);
    EXPECT_EQ(Effects(), std::vector<int>({33}));
    Frame(false);
    PlayerMoveState.moveForm = MoveFormBoat;
    Frame(true);
    Frame(true);
    EXPECT_TRUE(Effects().empty());
}

}  // namespace
