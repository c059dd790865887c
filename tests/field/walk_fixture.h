// A small map with the kit running headless and scripted keys: the field's
// per-frame update on it, frame by frame, with the buttons held by the test.
#pragma once

#include <algorithm>
#include <vector>

#include "data/progress.h"
#include "field/map_transfer.h"
#include "field/pause_menu.h"
#include "field_fixture.h"
#include "framework/input_counters.h"
#include "framework/scenes.h"
#include "platform/input.h"
#include "platform/random.h"
#include "support/harness.h"

class WalkTest : public FieldRecordsTest {
protected:
    void SetUp() override {
        FieldRecordsTest::SetUp();
        KitHarnessOptions options;
        options.graphics = false;
        ASSERT_TRUE(StartKitForTest(options));
        SetDefaultKeyConfig(&keys);
        InputState = {};  // no key counted as held since before the test (a held key presses nothing)
        std::memset(&Progress, 0, sizeof Progress);
        ResetEventSystem();
        // The field starts here with no program running (no opening fade).
        EventRun.running = 0;
        EventInputLock = 0;
        ResetCameraQueue();
        ResetPauseMenu();  // an earlier test may have left it open, holding the player
        MapTransfer = {};  // nor a transfer under way, which holds the player and the map's objects
        CurrentScene = FieldScene;  // nor the battle an earlier play-through test ended in
        SeedRandom(7);
        CurrentMap = 5;
    }
    void TearDown() override {
        for (int b = 0; b < kButtonCount; ++b) SetScriptedKey(LiveKeyConfig.keyCodes[b], false);
        StopKitForTest();
        std::memset(&Progress, 0, sizeof Progress);
        FieldRecordsTest::TearDown();
    }
    // Loads the map, sets the objects up and puts the player at (px, py).
    void Enter(const FmfBuilder& map, float px, float py, uint8_t facing = 1) {
        CurrentMap = 5;
        UseMap(map, px, py);
        MapLoad.width = float(map.width);
        MapLoad.height = float(map.height);
        ResetFieldObjects();
        PlayerMoveState = {};
        PlayerMoveState.x = px;
        PlayerMoveState.y = py;
        PlayerMoveState.facing = facing;
        PlacePlayerOnMapEntry();
        PlayerMoveState.encounterSteps = 1000;
        PlayerMoveState.framesOnTile = 1;  // the arrival tile counts as checked
    }
    // Party place 0 holds a fresh doll of `species` with `hp` hit points.
    static void SetLeadDoll(uint16_t species, uint16_t hp) {
        PuppetRecord lead{};
        InitPuppetRecord(lead);
        lead.species = species;
        SetPartyPuppet(0, &lead);
        Progress.party[0].hp = hp;
    }
    static void Hold(Button b, bool down = true) { SetScriptedKey(LiveKeyConfig.keyCodes[b], down); }
    // One field frame with the buttons as held.
    void Frame() {
        UpdateInputCounters();
        ClearEffects();
        UpdateField();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Frames until the player stands still (at most `limit`).
    int FramesUntilIdle(int limit = 200) {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (PlayerMoveState.stepCounter == 0) return i;
        }
        return -1;
    }
    // One action of `walker` run to its end (at most 100 frames), `step`
    // running one frame of it: its length, the walker's lowest offset (the
    // top of an arc) and the sounds it made.
    struct ActionTrace {
        int frames = 0;
        float lowest = 0;
        std::vector<int> sounds;
    };
    template <class Walker, class Step>
    static ActionTrace TraceAction(const Walker& walker, Step step) {
        ActionTrace t;
        do {
            ClearEffects();
            step();
            for (int e : Effects()) t.sounds.push_back(e);
            t.lowest = std::min(t.lowest, walker.offsetY);
            ++t.frames;
        } while (walker.stepCounter != 0 && t.frames < 100);
        return t;
    }
    // Puts object `id` with `image` at (x, y) on floor 0 of the loaded records.
    static void PutObject(uint16_t id, int32_t x, int32_t y, uint16_t image = 5, uint8_t movement = 1) {
        MapObjectRecord& r = MapObjects[id];
        r.image = image;
        r.movement = movement;
        r.startX = x;
        r.startY = y;
        SetMapObjectActive(CurrentMap, id, 1);
    }
    KeyConfig keys{};
};
