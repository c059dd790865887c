// The demo village's services played as a new player finds them: up to the
// path, along it and up to the one who offers the screen, Z and the answers
// that open it. The screen opens with what the demo gives it to show and,
// left with X, hands back to the field. The town map comes as the
// traveller's gift and is opened from the bag's Key pocket. Mistral Road is
// marked visited (the town map names it) by the first step onto it.
#include <gtest/gtest.h>

#include <string>

#include "data/item_ids.h"
#include "data/tables.h"
#include "menus/costume.h"
#include "menus/items.h"
#include "menus/town_map.h"
#include "support/scripted_play.h"

namespace {

struct ServiceVisit {
    const char* name;
    int x, y;          // where the player stands, below the one who offers it
    SceneId scene;
    bool fromTheBag;   // the talk gives the item that the bag opens the screen with
    bool (*shows)();   // what the open screen shows of the demo's data
};

const ServiceVisit kServiceVisits[] = {
    {"Shop", 15, 8, ItemScene, false,
     [] {
         // The shop's own list, every item on sale with a price.
         bool priced = ItemMenu.mode == ItemModeBuy && ItemMenu.count[PocketTools] > 5;
         for (int i = 0; i < ItemMenu.count[PocketTools]; ++i)
             priced = priced && GetItemTable().price[ShopBuyList[i]] > 0;
         return priced;
     }},
    {"PuppetBox", 17, 8, PuppetBoxScene, false, [] { return true; }},
    // The first doll's three costumes.
    {"Costume", 19, 8, CostumeScene, false, [] { return Costume.species == 1 && Costume.count == 3; }},
    // The shrine keeper's three Spirit Beads pay for a rebirth.
    {"Reincarnation", 18, 4, ReincarnationScene, false,
     [] { return GetItemCount(kReincarnationItem) == 3; }},
    // The cursor on the village's place.
    {"TownMap", 21, 9, TownMapScene, true,
     [] { return TownMapState.region == 0 && TownMapState.cell == 289; }},
};

void PrintTo(const ServiceVisit& visit, std::ostream* os) { *os << visit.name; }

class VillageService : public ScriptedPlayTest, public ::testing::WithParamInterface<ServiceVisit> {
protected:
    void SetUp() override {
        ScriptedPlayTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(NewGameToField());
    }
    // From the field: S, the pause menu's Bag, its Key pocket, the first
    // item and Use.
    void UseTheFirstKeyItem() {
        Press(KeyS);
        ASSERT_TRUE(FramesUntil([] { return CurrentScene == FieldScene && PauseMenuState.state == PauseMenu; }, 120));
        while (PauseMenuState.cursor != 1) Press(KeyRight);
        Press(KeyZ);
        ASSERT_TRUE(FramesUntil([] { return CurrentScene == ItemScene && ItemMenu.life.state == MenuInput; }, 300));
        for (int i = 0; i < 7 && ItemScreenMemory.pocket != PocketKey; ++i) Press(KeyD);
        ASSERT_EQ(ItemScreenMemory.pocket, PocketKey);
        ASSERT_EQ(ItemEntryAt(ItemScreenMemory.cursor[PocketKey]), kTownMapItem);
        Press(KeyZ);
        Press(KeyZ);  // Use, the first command
    }
};

TEST_P(VillageService, WalkedToAndAnsweredItOpensItsScreenAndXHandsBackToTheField) {
    const ServiceVisit& visit = GetParam();
    ASSERT_TRUE(Walk(KeyUp, [] { return PlayerMoveState.y == 10; }));
    ASSERT_TRUE(Walk(KeyRight, [&] { return PlayerMoveState.x == visit.x; }));
    ASSERT_TRUE(Walk(KeyUp, [&] { return PlayerMoveState.y == visit.y; }));
    Press(KeyZ);
    const auto open = [&] { return CurrentScene == visit.scene; };
    if (visit.fromTheBag) {
        ASSERT_TRUE(ConfirmUntil([] { return FieldIdle() && GetItemCount(kTownMapItem) == 1; }, 1200))
            << "the traveller's gift";
        UseTheFirstKeyItem();
        if (HasFatalFailure()) return;
    } else {
        ASSERT_TRUE(ConfirmUntil(open, 1200)) << "scene " << int(CurrentScene);
    }
    ASSERT_TRUE(FramesUntil(open, 300));
    for (int i = 0; i < 60; ++i) Frame();  // loaded and faded in, waiting for the player
    ASSERT_TRUE(open()) << "left by itself";
    EXPECT_TRUE(visit.shows());
    for (int i = 0; i < 40 && !(FieldIdle() && PauseMenuState.state == PauseClosed); ++i) {
        Press(KeyX);
        for (int k = 0; k < 20; ++k) Frame();
    }
    EXPECT_TRUE(FieldIdle()) << "scene " << int(CurrentScene);
    EXPECT_EQ(PauseMenuState.state, PauseClosed);
    EXPECT_EQ(CurrentMap, 23);
    EXPECT_EQ(PlayerMoveState.x, visit.x);
    EXPECT_EQ(PlayerMoveState.y, visit.y);
}

INSTANTIATE_TEST_SUITE_P(Demo, VillageService, ::testing::ValuesIn(kServiceVisits),
                         [](const ::testing::TestParamInfo<ServiceVisit>& info) { return std::string(info.param.name); });

class MistralRoad : public ScriptedPlayTest {};

// Each first step off the arrival from the village (east along the path, or
// up or down into the grass) marks the road visited, the player walking on.
TEST_F(MistralRoad, TheFirstStepOntoItMarksItVisitedForTheTownMap) {
    ASSERT_TRUE(NewGameToField());
    ASSERT_TRUE(Walk(KeyUp, [] { return PlayerMoveState.y == 10; }));
    ASSERT_TRUE(Walk(KeyRight, [] { return CurrentMap == 24; }, 1500));
    ASSERT_TRUE(FramesUntil(FieldIdle, 300));
    PlayerMoveState.repelSteps = 500;  // no wild doll in the grass
    // The key held into the warp may walk the player on a step: back onto
    // the arrival.
    if (PlayerMoveState.x != 1) {
        ASSERT_TRUE(Walk(KeyLeft, [] { return PlayerMoveState.x == 1; }));
    }
    const auto visited = [] { return (Progress.mapBits[24 / 8] >> (24 % 8)) & 1; };
    const struct {
        int key, back, x, y;
    } steps[] = {{KeyRight, KeyLeft, 2, 14}, {KeyUp, KeyDown, 1, 13}, {KeyDown, KeyUp, 1, 15}};
    for (const auto& step : steps) {
        ASSERT_EQ(PlayerMoveState.x, 1);
        ASSERT_EQ(PlayerMoveState.y, 14);
        SetMapVisited(24, 0);
        ASSERT_TRUE(Walk(step.key, [&] { return PlayerMoveState.x == step.x && PlayerMoveState.y == step.y; }));
        EXPECT_TRUE(FramesUntil(visited, 10)) << step.x << "," << step.y;
        EXPECT_EQ(EventInputLock, 0) << "the player walks on";
        ASSERT_TRUE(Walk(step.back, [] { return PlayerMoveState.x == 1 && PlayerMoveState.y == 14; }));
    }
}

}  // namespace
