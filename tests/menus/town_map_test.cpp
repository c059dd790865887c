// The town map's regions: the page buttons switch between regions of
// different grids, and a travel chosen on the very frame of a switch goes to
// the place under the cursor in the region now shown.
#include <memory>
#include <vector>

#include "data/progress.h"
#include "data/town_map_data.h"
#include "field/map_files.h"
#include "field/player_move.h"
#include "framework/input_counters.h"
#include "framework/scenes.h"
#include "menu_fixture.h"
#include "menus/town_map.h"
#include "platform/input.h"

namespace {

// All four regions open; the player stands in the demo's village (map 23,
// region 0, cell 289). Each region's default place leads to a visited map of
// its own, and a second visited place lies at the cell that the cursor's
// position would give in the grid of the region left.
class TownMapRegions : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        saved = std::make_unique<TownMapDataRecord>(Data());
        savedMap = CurrentMap;
        CurrentMap = 23;
        Progress.visitedTowns = 0x0f;
        Visit(23);
        PutPlace(1, 178, 41);
        PutPlace(2, 99, 42);
        PutPlace(3, 61, 43);
        PutPlace(1, 288, 51);  // (8, 10) of region 1 read with region 0's 28 columns
        PutPlace(2, 89, 52);   // (4, 5) of region 2 read with region 1's 17 columns
        PutPlace(3, 88, 53);   // (4, 3) of region 3 read with region 0's 28 columns
        PutPlace(1, 198, 54);  // (8, 10) of region 1 read with region 2's 19 columns
        PutPlace(0, 179, 55);  // (9, 10) of region 0 read with region 1's 17 columns
        PlayerMoveState.fieldItemRequest = 0;
        PlayerMoveState.travelMap = 0;
    }
    void TearDown() override {
        Data() = *saved;
        CurrentMap = savedMap;
        MenuTest::TearDown();
    }
    static TownMapDataRecord& Data() { return const_cast<TownMapDataRecord&>(GetTownMapData()); }
    static void Visit(uint16_t map) { Progress.mapBits[map / 8] |= uint8_t(1u << (map % 8)); }
    static void PutPlace(int region, int cell, uint16_t map) {
        TownPlace& place = Data().places[region][cell];
        place.iconUnvisited = 3;
        place.iconVisited = 3;
        place.map = map;
        Visit(map);
    }
    void OpenForTravel() {
        OpenTownMap(1, ItemScene);
        CurrentScene = TownMapScene;
        ASSERT_GT(FramesUntil([] { return TownMapState.state == TownMapInput; }), 0);
    }
    std::unique_ptr<TownMapDataRecord> saved;
    uint16_t savedMap = 0;
};

TEST_F(TownMapRegions, ATravelConfirmedOnTheSwitchingFrameGoesToThePlaceOfTheNewRegion) {
    struct Case {
        const char* name;
        std::vector<Button> before;  // plain switches from the village's region
        Button page;                 // pressed together with confirm
        int region, cell;            // reached; its place's map is travelled to
        uint16_t map;
    };
    const Case cases[] = {
        {"28 to 17 columns, forward", {}, ButtonPageDown, 1, 178, 41},
        {"17 to 19 columns, forward", {ButtonPageDown}, ButtonPageDown, 2, 99, 42},
        {"28 to 19 columns, back", {}, ButtonPageUp, 3, 61, 43},
        {"19 to 17 columns, back", {ButtonPageDown, ButtonPageDown}, ButtonPageUp, 1, 178, 41},
        {"17 to 28 columns, back", {ButtonPageDown}, ButtonPageUp, 0, 289, 23},
    };
    for (const Case& c : cases) {
        PlayerMoveState.travelMap = 0;
        CloseAllMenusFlag = 0;
        OpenForTravel();
        for (Button b : c.before) Press(b);
        PressKeys({c.page, ButtonConfirm});
        EXPECT_EQ(TownMapState.region, c.region) << c.name;
        EXPECT_EQ(TownMapState.cell, c.cell) << c.name;
        const int columns = TownRegions[c.region].columns;
        EXPECT_EQ(TownMapState.x, float(c.cell % columns * 32 + 16)) << c.name;
        EXPECT_EQ(TownMapState.y, float(c.cell / columns * 32 + 16)) << c.name;
        FramesUntil([] { return CurrentScene != TownMapScene; }, 60);
        EXPECT_EQ(CurrentScene, FieldScene) << c.name;
        EXPECT_EQ(PlayerMoveState.travelMap, c.map) << c.name;
        EXPECT_EQ(CloseAllMenusFlag, 1) << c.name;
    }
}

// Without a confirm the cursor rests on the new region's place, frame after
// frame, through a whole round of regions in each direction.
TEST_F(TownMapRegions, TheCursorRestsOnEachRegionsPlaceAfterASwitch) {
    OpenForTravel();
    const struct {
        Button page;
        int region, cell;
    } steps[] = {{ButtonPageDown, 1, 178}, {ButtonPageDown, 2, 99}, {ButtonPageDown, 3, 61},
                 {ButtonPageDown, 0, 289}, {ButtonPageUp, 3, 61},   {ButtonPageUp, 2, 99},
                 {ButtonPageUp, 1, 178},   {ButtonPageUp, 0, 289}};
    for (const auto& s : steps) {
        Press(s.page);
        Frames(3);
        EXPECT_EQ(TownMapState.region, s.region);
        EXPECT_EQ(TownMapState.cell, s.cell) << "region " << s.region;
    }
    Press(ButtonCancel);
    FramesUntil([] { return CurrentScene != TownMapScene; }, 60);
    EXPECT_EQ(CurrentScene, ItemScene);
    EXPECT_EQ(PlayerMoveState.travelMap, 0);
}

// Each button is its own rule: both region buttons in one frame step forward
// and then back, each with its sound; confirm and cancel together ask for the
// travel and then go back to the bag, each with its sound.
TEST_F(TownMapRegions, ButtonsPressedTogetherEachTakeTheirTurn) {
    OpenForTravel();
    EXPECT_EQ(PressKeys({ButtonPageDown, ButtonPageUp}), (std::vector<int>{2, 2}));
    EXPECT_EQ(TownMapState.region, 0);
    EXPECT_EQ(TownMapState.cell, 289);
    Progress.visitedTowns = 0x01;  // one region: each button goes round to it
    Press(ButtonCancel);
    FramesUntil([] { return CurrentScene != TownMapScene; }, 60);
    OpenForTravel();
    EXPECT_EQ(PressKeys({ButtonPageDown, ButtonPageUp}), (std::vector<int>{2, 2}));
    EXPECT_EQ(TownMapState.region, 0);

    EXPECT_EQ(PressKeys({ButtonConfirm, ButtonCancel}), (std::vector<int>{3, 4}));
    FramesUntil([] { return CurrentScene != TownMapScene; }, 60);
    EXPECT_EQ(CurrentScene, ItemScene);
    EXPECT_EQ(PlayerMoveState.fieldItemRequest, 1);
    EXPECT_EQ(PlayerMoveState.travelMap, 23);
    EXPECT_EQ(CloseAllMenusFlag, 1);
}

}  // namespace
