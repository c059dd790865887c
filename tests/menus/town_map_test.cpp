// The town map's regions: the page buttons switch between regions of
// different grids, and a travel chosen on the very frame of a switch goes to
// the place under the cursor in the region now shown.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "draw_compare.h"
#include "framework/frame_loop.h"
#include "framework/sound.h"
#include "platform/draw.h"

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
// and then back, each with its sound; a travel confirmed has left the screen
// before cancel is read, so cancel with it neither sounds nor goes back.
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

    EXPECT_EQ(PressKeys({ButtonConfirm, ButtonCancel}), (std::vector<int>{3}));
    FramesUntil([] { return CurrentScene != TownMapScene; }, 60);
    EXPECT_EQ(CurrentScene, FieldScene);
    EXPECT_EQ(PlayerMoveState.fieldItemRequest, 1);
    EXPECT_EQ(PlayerMoveState.travelMap, 23);
    EXPECT_EQ(CloseAllMenusFlag, 1);
}

// --- The input step beside a model of its rules, over every set of keys it reads -------------

namespace town_map_step_model {

std::vector<int> requested;
TownMapStateRecord& s = TownMapState;

bool Pressed(Button b) { return GetButtonCount(b) == 1; }
bool Held(Button b) { return GetButtonCount(b) > 0; }
bool Visited(int map) { return map < 512 && (Progress.mapBits[map / 8] >> (map % 8) & 1); }
const TownPlace* PlaceAt(int region, int cell) {
    return cell >= 0 && cell < 532 ? &GetTownMapData().places[region][cell] : nullptr;
}
int Icon(int region, int cell) {
    const TownPlace* p = PlaceAt(region, cell);
    return p == nullptr ? 0 : Visited(p->map) ? p->iconVisited : p->iconUnvisited;
}
void Centre(int cell) {
    const TownRegionInfo& g = TownRegions[s.region];
    s.cell = cell;
    s.x = float(cell % g.columns * 32 + 16);
    s.y = float(cell / g.columns * 32 + 16);
}
void FadeOut(SceneId next) { s.fadeOut = 1, s.state = TownMapFading, s.stateAfterFade = TownMapLeaving, s.nextScene = next; }

// Region keys (R forward, then L back), the cursor (up else down, then left
// else right), the cell under it, the snap, then confirm (a travel leaves)
// and cancel while the screen has not left.
void Input() {
    const float speed = Held(ButtonC) ? 8.0f : 4.0f;
    const int here = GetTownMapData().region[CurrentMap], hereCell = GetTownMapData().cell[CurrentMap];
    const auto step = [&](int by) {
        requested.push_back(2);
        int r = s.region;
        for (int i = 0; i < 4; ++i) {
            r = (r + by) % 4;
            if (!s.regionAvailable[r]) continue;
            s.region = r;
            Centre(r == here && hereCell != 0 ? hereCell : TownRegions[r].defaultCell);
            return;
        }
    };
    if (s.availableCount > 0) {
        if (Pressed(ButtonPageDown)) step(1);
        if (Pressed(ButtonPageUp)) step(3);
    }
    const TownRegionInfo& g = TownRegions[s.region];
    const float bottom = float(g.rows * 32 - 1), right = float(g.columns * 32 - 1);
    s.moving = 0;
    if (Held(ButtonUp)) {
        s.moving = 1;
        if (s.y > 0) s.y = std::max(0.0f, s.y - speed);
    } else if (Held(ButtonDown)) {
        s.moving = 1;
        if (s.y < bottom) s.y = std::min(bottom, s.y + speed);
    }
    if (Held(ButtonLeft)) {
        s.moving = 1;
        s.x = std::max(0.0f, s.x - speed);
    } else if (Held(ButtonRight)) {
        s.moving = 1;
        s.x = std::min(right, s.x + speed);
    }
    s.cell = g.columns * (int(s.y) / 32) + int(s.x) / 32;
    if (!s.moving && s.cell < 532 && Icon(s.region, s.cell) != 0 && Icon(s.region, s.cell) != 1) Centre(s.cell);
    const TownPlace* place = PlaceAt(s.region, s.cell);
    if (Pressed(ButtonConfirm) && s.travel && place != nullptr && place->map != 0 && Visited(place->map)) {
        requested.push_back(3);
        FadeOut(FieldScene);
        PlayerMoveState.fieldItemRequest = 1, PlayerMoveState.fieldItem = 579, PlayerMoveState.travelMap = place->map;
        CloseAllMenusFlag = 1;
    }
    if (s.state == TownMapInput && Pressed(ButtonCancel)) requested.push_back(4), FadeOut(s.returnScene);
}

// A frame of the states that draw: the fade or the input, then the drawing.
void Frame() {
    requested.clear();
    if (s.state == TownMapFading) {
        s.fadeAlpha += s.fadeOut ? 24 : -24;
        if (s.fadeAlpha <= 0 || s.fadeAlpha >= 255) s.fadeAlpha = s.fadeAlpha <= 0 ? 0 : 255, s.state = s.stateAfterFade;
    } else {
        Input();
    }
    DrawTownMap();
}

struct World {
    TownMapStateRecord town{};
    PlayerMoveStateRecord move{};
    uint8_t closeAll;
    SceneId scene;
};
World Capture() { return {TownMapState, PlayerMoveState, CloseAllMenusFlag, CurrentScene}; }
void Restore(const World& w) {
    std::memcpy(&TownMapState, &w.town, sizeof w.town);
    std::memcpy(&PlayerMoveState, &w.move, sizeof w.move);
    CloseAllMenusFlag = w.closeAll, CurrentScene = w.scene;
}
std::string Difference(const World& a, const World& b) {
    if (std::memcmp(&a.town, &b.town, sizeof a.town) != 0)
        return "town map record: region " + std::to_string(a.town.region) + "/" + std::to_string(b.town.region) +
               " cell " + std::to_string(a.town.cell) + "/" + std::to_string(b.town.cell) + " x " +
               std::to_string(a.town.x) + "/" + std::to_string(b.town.x) + " y " + std::to_string(a.town.y) + "/" +
               std::to_string(b.town.y) + " state " + std::to_string(a.town.state) + "/" + std::to_string(b.town.state);
    if (std::memcmp(&a.move, &b.move, sizeof a.move) != 0) return "the field's travel request";
    if (a.closeAll != b.closeAll) return "the close-all flag";
    if (a.scene != b.scene) return "the scene";
    return "";
}

}  // namespace town_map_step_model

// The input step and the fades from a table of start states (view and
// travel, one, several or no region open, the cursor on a visited, an
// unvisited and an empty place and at the grid's corners), each frame run
// over every set of the keys the step reads (pressed, and again with the held
// keys at 17), on the screen and on the model: the whole record, the field's
// request, the close-all flag, the scene, the sounds and the frame's whole
// draw list. The table runs in two visits of the screen in a row.
TEST_F(TownMapRegions, EveryFrameFollowsTheRulesOfItsStepForEveryKeySet) {
    using namespace town_map_step_model;
    PutPlace(0, 292, 24);
    PutPlace(0, 293, 25);
    Progress.mapBits[25 / 8] &= uint8_t(~(1u << (25 % 8)));  // placed, not visited
    const std::vector<Button> keys = {ButtonDown, ButtonLeft,    ButtonRight,  ButtonUp,      ButtonC,
                                      ButtonConfirm, ButtonCancel, ButtonPageUp, ButtonPageDown};
    const auto put = [](uint8_t travel, int region, float x, float y) {
        s.travel = travel, s.region = region, s.x = x, s.y = y;
        s.cell = TownRegions[region].columns * (int(y) / 32) + int(x) / 32;
    };
    const auto open = [](uint8_t regions) {
        s.availableCount = 0;
        for (int r = 0; r < 4; ++r) s.availableCount += s.regionAvailable[r] = regions >> r & 1;
    };
    const float centreX = 289 % 28 * 32 + 16, centreY = 289 / 28 * 32 + 16;
    struct Start {
        const char* name;
        std::function<void()> set;
    };
    const Start starts[] = {
        {"view: the village", [&] { put(0, 0, centreX, centreY); }},
        {"travel: the village", [&] { put(1, 0, centreX, centreY); }},
        {"travel: beside a visited place", [&] { put(1, 0, 292 % 28 * 32 + 3, centreY + 9); }},
        {"travel: an unvisited place", [&] { put(1, 0, 293 % 28 * 32 + 16, centreY); }},
        {"travel: an empty place", [&] { put(1, 0, 2 * 32 + 16, 2 * 32 + 16); }},
        {"travel: the top left corner", [&] { put(1, 1, 2, 2); }},
        {"travel: the bottom right corner", [&] { put(1, 2, 19 * 32 - 3, 9 * 32 - 3); }},
        {"travel: one region open", [&] { put(1, 0, centreX, centreY); open(0x1); }},
        {"travel: two regions open, in the other", [&] { put(1, 3, 61 % 19 * 32 + 16, 61 / 19 * 32 + 16); open(0x9); }},
        {"travel: no region open", [&] { put(1, 0, centreX, centreY); open(0); }},
        {"fading in", [&] { s.state = TownMapFading, s.fadeOut = 0, s.stateAfterFade = TownMapInput, s.fadeAlpha = 40; }},
        {"fading out", [&] {
            s.state = TownMapFading, s.fadeOut = 1, s.stateAfterFade = TownMapLeaving, s.fadeAlpha = 240;
            s.nextScene = ItemScene; }},
    };
    long frames = 0;
    for (int visit = 0; visit < 2; ++visit) {
        OpenForTravel();
        if (HasFatalFailure()) return;
        const World opened = Capture();
        for (const Start& st : starts) {
            Restore(opened);
            st.set();
            const World start = Capture();
            for (int at17 = 0; at17 < 2; ++at17)
                for (uint32_t set = 0; set < (1u << keys.size()); ++set) {
                    bool holds = false;
                    for (int b = 0; b < kButtonCount; ++b) InputState.keyCounters[LiveKeyConfig.keyCodes[b]] = 0;
                    for (size_t i = 0; i < keys.size(); ++i) {
                        if (!(set >> i & 1)) continue;
                        const bool held = keys[i] <= ButtonUp || keys[i] == ButtonC;
                        holds |= held;
                        InputState.keyCounters[LiveKeyConfig.keyCodes[keys[i]]] = at17 && held ? 17 : 1;
                    }
                    if (at17 && !holds) continue;
                    Restore(start);
                    ResetDrawTrace();
                    SoundRequestQueue.length = 0;
                    std::fill(std::begin(SoundRequestQueue.perIdCount), std::end(SoundRequestQueue.perIdCount), 0);
                    DrawFrameFlag = 1;
                    TownMapSceneUpdate();
                    const World real = Capture();
                    const std::vector<int> sounds(SoundRequestQueue.ids, SoundRequestQueue.ids + SoundRequestQueue.length);
                    const std::vector<DrawCommand> drawn = GetDrawTrace();
                    Restore(start);
                    const std::vector<DrawCommand> modelled = ModelDrawList([] { Frame(); });
                    const World model = Capture();
                    ++frames;
                    const std::string where = "visit " + std::to_string(visit + 1) + ", " + st.name + ", keys " +
                                              std::to_string(set) + (at17 ? " (held at 17)" : "");
                    ASSERT_EQ(Difference(real, model), "") << where;
                    ASSERT_EQ(sounds, requested) << where;
                    ASSERT_EQ(DrawListDifference(drawn, modelled), "") << where;
                }
        }
        Restore(opened);
        for (int b = 0; b < kButtonCount; ++b) InputState.keyCounters[LiveKeyConfig.keyCodes[b]] = 0;
        Press(ButtonCancel);
        FramesUntil([] { return CurrentScene != TownMapScene; }, 60);
        ASSERT_EQ(CurrentScene, ItemScene);
    }
    EXPECT_GT(frames, 20000);
}

}  // namespace
