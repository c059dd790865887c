// The battle scene on the demo data, without graphics unless a test asks for
// them: the kit started headless, the game's modules registered, a fresh progress record with a
// small party, and frames run as the frame loop runs them (scene update,
// load queue) with scripted buttons.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/input_counters.h"
#include "support/temp_folder.h"

class BattleSceneTest : public ::testing::Test {
protected:
    TempFolder folder;
    // Set before SetUp: draw through the real renderer (offscreen GL) rather
    // than record the commands only.
    bool graphics = false;

    void SetUp() override;
    void TearDown() override;

public:
    // Runs frames as the loop does; the sound requests and draw trace of the
    // last frame stay for the test. Answers the frames run.
    int Frames(int count);
    // Frames until `done` holds (at most `limit`); the frames run, or -1.
    template <class F>
    int FramesUntil(F done, int limit = 3000) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (done()) return i;
        }
        return -1;
    }
    void Press(Button button);  // one frame held, one frame released
    std::vector<int> Effects() const;
    // Runs until the command menu waits at its top menu.
    void ToCommandMenu();
    // A battle against a level-5 wild Ripplet started from the field with
    // `seed`, run to its first command menu.
    void StartWildBattleAtCommandMenu(uint32_t seed);
    // From the command menu's top: Item, the item's pocket and entry in the
    // item screen, Use; back in the battle.
    void UseItemFromCommandMenu(uint16_t item);
    // Fights with the first skill at every command menu and confirms every
    // waiting aftermath text until `done` holds (false after `limit` frames).
    bool FightUntil(const std::function<bool()>& done, int limit = 20000);

    // Whether the next frame draws the text that `draw` draws (a text call
    // with the place, scale and font the screen uses): its glyph quads, in
    // order and at their places, among the frame's commands. Runs two frames.
    bool NextFrameDrawsText(const std::function<void()>& draw);

    // Party slot `slot` := a doll of `species` at `level` (full HP).
    static void GivePartyDoll(int slot, uint16_t species, uint8_t level, uint16_t heldItem = 0);
    // Switches to the fake network and makes the session's connection lead to
    // a fake peer at 10.0.0.2; answers the peer's id.
    static int ConnectFakePeer();
};

// Phases the battle went through, one entry per frame in which the current
// phase changed.
std::vector<int> PhaseTrace(BattleSceneTest& test, int frames);

// The message window's lines as shown, joined by "|".
std::string ShownMessageLines();
