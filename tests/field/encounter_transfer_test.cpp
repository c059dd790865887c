// Wild encounter rolls against a seeded generator on a small map with grass
// and water chips, and the map transfer's state machine with its frame
// counts for the fade, the wipe and the squeeze.
#include <gtest/gtest.h>

#include "data/skill_doll.h"
#include "framework/screenshot.h"
#include "walk_fixture.h"

namespace {

constexpr uint16_t kGrassChip = 1, kWaterChip = 2;

class EncounterTest : public WalkTest {
protected:
    FmfBuilder map{8, 8};
    void SetUp() override {
        WalkTest::SetUp();
        ChipAttributeTables[0][kGrassChip].groundKind = 1;
        ChipAttributeTables[0][kWaterChip].groundKind = 3;
        map.Set(0, 1, 1, kGrassChip).Set(1, 2, 2, kWaterChip).Set(0, 3, 3, kGrassChip).Set(2, 3, 3, kWaterChip);
        UseMap(map, 0, 0);
        GetDollSpeciesForCardMarks(10).styles[0].kind = 1;
        GetDollSpeciesForCardMarks(20).styles[1].kind = 1;
        for (EncounterSlot& s : EncounterSlotTable.ground) s = {10, 0, 50};
        for (EncounterSlot& s : EncounterSlotTable.water) s = {20, 1, 30};
    }
    struct Roll {
        bool battle;
        uint16_t species;
        uint8_t level;
    };
    static Roll At(float x, float y, uint8_t floor = 0) {
        uint16_t species = 0;
        uint8_t style = 0, level = 0;
        const bool b = RollWildEncounter(floor, x, y, &species, &style, &level);
        return {b, species, level};
    }
    // The level the roll gives from a slot level with the generator seeded
    // as the roll's will be.
    static int ExpectedLevel(uint32_t seed, int slotLevel) {
        RandomState r = kUnseededRandom;
        SeedRandom(r, seed);
        GetRandom(r, 99);
        return uint8_t(slotLevel - GetRandom(r, 2) + 1);
    }
};

TEST_F(EncounterTest, GrassAndWaterChipsPickTheirTableAndWaterWins) {
    struct Case {
        const char* name;
        float x, y;
        uint8_t anywhere, form;
        bool battle;
        uint16_t species;
    };
    const Case cases[] = {
        {"bare ground, byte clear", 0, 0, 0, MoveFormWalk, false, 0},
        {"bare ground, byte set", 0, 0, 1, MoveFormWalk, true, 10},
        {"grass chip", 1, 1, 0, MoveFormWalk, true, 10},
        {"water chip on layer 1", 2, 2, 0, MoveFormWalk, true, 20},
        {"grass and water: water", 3, 3, 0, MoveFormWalk, true, 20},
        {"boat on bare ground, byte set", 0, 0, 1, MoveFormBoat, false, 0},
        {"boat on water", 2, 2, 1, MoveFormBoat, true, 20},
        {"outside the map", 8, 1, 1, MoveFormWalk, false, 0},
    };
    for (const Case& c : cases) {
        MapAttributes.encounterAnywhere = c.anywhere;
        PlayerMoveState.moveForm = c.form;
        SeedRandom(11);
        const Roll r = At(c.x, c.y);
        EXPECT_EQ(r.battle, c.battle) << c.name;
        if (c.battle) {
            EXPECT_EQ(r.species, c.species) << c.name;
            EXPECT_EQ(r.level, ExpectedLevel(11, c.species == 10 ? 50 : 30)) << c.name;
        }
    }
    EXPECT_FALSE(At(1, 1, 2).battle) << "floor 2 and above";
    EXPECT_FALSE(RollWildEncounter(0, 1, 1, nullptr, nullptr, nullptr));
}

TEST_F(EncounterTest, LevelsOutsideOneToHundredEmptySlotsAndMissingStylesRefuse) {
    // Find seeds whose level draw adds one and takes one off.
    uint32_t up = 0, down = 0;
    for (uint32_t seed = 1; (up == 0 || down == 0) && seed < 500; ++seed) {
        const int l = ExpectedLevel(seed, 100);
        if (l == 101 && up == 0) up = seed;
        if (l == 99 && down == 0) down = seed;
    }
    ASSERT_NE(up, 0u);
    for (EncounterSlot& s : EncounterSlotTable.ground) s = {10, 0, 100};
    SeedRandom(up);
    EXPECT_FALSE(At(1, 1).battle) << "level 101";
    SeedRandom(down);
    EXPECT_TRUE(At(1, 1).battle) << "level 99";
    for (EncounterSlot& s : EncounterSlotTable.ground) s = {10, 0, 1};
    SeedRandom(down);  // the same draw takes one off: level 0
    EXPECT_FALSE(At(1, 1).battle) << "level 0";
    for (EncounterSlot& s : EncounterSlotTable.ground) s = {0, 0, 10};
    SeedRandom(down);
    EXPECT_FALSE(At(1, 1).battle) << "empty slot";
    for (EncounterSlot& s : EncounterSlotTable.ground) s = {10, 2, 10};
    SeedRandom(down);
    EXPECT_FALSE(At(1, 1).battle) << "a style the species lacks";
    for (uint8_t style : {4, 255}) {  // styles no doll has, as a map's list may name them
        for (EncounterSlot& s : EncounterSlotTable.ground) s = {10, style, 10};
        SeedRandom(down);
        EXPECT_FALSE(At(1, 1).battle) << "style " << int(style);
    }
}

// The transfer on the loaded map: frame counts of each stage.
class TransferTest : public WalkTest {
protected:
    FmfBuilder map{12, 12};
    void SetUp() override {
        WalkTest::SetUp();
        Enter(map, 5, 5, 1);
        MapTransfer = {};
        FieldSceneState.state = FieldRunning;
        PresentScale = {1.0f, 1.0f};
    }
    // Field frames until the field goes back to loading (at most `limit`).
    int FramesUntilLoad(int limit = 100) {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (FieldSceneState.state == FieldLoadFiles) return i;
        }
        return -1;
    }
};

TEST_F(TransferTest, AFadeClosesInSeventeenFramesArrivesAndOpensInSeventeen) {
    StartMapTransfer(0, 0, 3, TransferFade, true);
    EXPECT_EQ(MapTransfer.map, CurrentMap) << "map 0 is this map";
    EXPECT_EQ(MapLoad.requestedMap, CurrentMap);
    EXPECT_EQ(MapTransfer.state, TransferWaiting);
    EXPECT_EQ(FramesUntilLoad(), 18) << "one waiting frame, then 17 closing frames";
    EXPECT_EQ(MapTransfer.state, TransferArriving);
    EXPECT_EQ(MapTransfer.counter, 17);
    EXPECT_EQ(Effects(), std::vector<int>{29}) << "the arrival sound as the screen is closed";
    // The map set-up ran (here: the records stay); the next field update
    // arrives: facing right and a stand action queued.
    FieldSceneState.state = FieldRunning;
    Frame();
    EXPECT_EQ(MapTransfer.state, TransferOpening);
    EXPECT_EQ(PlayerMoveState.facing, 3);
    int frames = 0;
    while (MapTransfer.active && frames < 100) Frame(), ++frames;
    EXPECT_EQ(frames, 18) << "17 opening frames and one to clear the flag";
}

TEST_F(TransferTest, ASqueezeShrinksThePictureToALineAndBack) {
    StartMapTransfer(30, 7, 1, TransferSqueeze, false);
    Frame();  // waiting
    std::vector<float> closing;
    while (FieldSceneState.state != FieldLoadFiles) {
        Frame();
        closing.push_back(PresentScale.y);
    }
    ASSERT_EQ(closing.size(), 17u);
    EXPECT_FLOAT_EQ(closing[0], 1.0f);
    EXPECT_FLOAT_EQ(closing[8], 8.0f / 16.0f);
    EXPECT_FLOAT_EQ(closing[15], 1.0f / 16.0f);
    EXPECT_FLOAT_EQ(closing[16], 0.0f);
    EXPECT_TRUE(Effects().empty()) << "silent";
    FieldSceneState.state = FieldRunning;
    Frame();  // arriving
    std::vector<float> opening;
    while (MapTransfer.counter != 0) {
        Frame();
        opening.push_back(PresentScale.y);
    }
    EXPECT_EQ(opening.size(), 17u);
    EXPECT_FLOAT_EQ(opening.back(), 1.0f);
    EXPECT_FLOAT_EQ(PresentScale.x, 1.0f);
}

TEST_F(TransferTest, ARunningChipAnimationHoldsTheCloseAtMostThirtyFrames) {
    StartMapTransfer(0, 0, 0, TransferWipe, false);
    int waited = 0;
    while (MapTransfer.state == TransferWaiting && waited < 100) {
        FieldSceneState.triggeredAnim = 1;
        StepMapTransfer();
        ++waited;
    }
    EXPECT_EQ(waited, 31) << "30 frames counted, then the close starts";
    // Facing 0 keeps the facing but still queues the walk in.
    PlayerMoveState.facing = 2;
    PlayerMoveState.queueLength = 0;
    MapTransfer.state = TransferArriving;
    StepMapTransfer();
    EXPECT_EQ(PlayerMoveState.facing, 2);
    ASSERT_EQ(PlayerMoveState.queueLength, 1);
    EXPECT_EQ(PlayerMoveState.queue[0].kind, ActWalk);
    // Facing 5: no arrival placement at all.
    PlayerMoveState.queueLength = 0;
    StartMapTransfer(0, 4, 5, TransferFade, false);
    EXPECT_EQ(PlayerMoveState.arrivalObject, 0);
    MapTransfer.state = TransferArriving;
    StepMapTransfer();
    EXPECT_EQ(PlayerMoveState.queueLength, 0);
}

}  // namespace
