// The menus on the demo data, without graphics (or drawn on the offscreen GL
// context where a test asks for it): the kit started headless,
// the game's modules registered, a fresh progress record with a small party,
// and frames run as the frame loop runs them (scene update, load queue) with
// scripted buttons.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "battle_scene/menu_field_links.h"
#include "framework/input_counters.h"

class MenuTest : public ::testing::Test {
protected:
    bool graphics = false;  // set before SetUp: drawn on the offscreen GL context
    void SetUp() override;
    void TearDown() override;

public:
    // Runs frames as the loop does; the sound requests and draw trace of the
    // last frame stay for the test. Answers the frames run.
    int Frames(int count);
    template <class F>
    int FramesUntil(F done, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (done()) return i;
        }
        return -1;
    }
    void Press(Button button);      // one frame held, one frame released
    // The buttons down together for one frame, up again for the next; the
    // sounds of the frame they were down.
    std::vector<int> PressKeys(std::initializer_list<Button> buttons);
    std::vector<int> Effects() const;     // this frame's sound requests
    std::vector<int> AllEffects() const;  // every sound request since the last Press or ClearEffects
    void ClearEffects();

    // Party slot `slot` := a doll of `species` at `level` (full HP).
    static void GivePartyDoll(int slot, uint16_t species, uint8_t level, uint16_t heldItem = 0);
    // Opens the party menu and runs it until it takes input.
    void OpenMenu(PartyMenuMode mode, SceneId returnScene, uint8_t cancellable = 1, uint8_t timed = 0,
                  uint16_t item = 0, uint16_t cardSkill = 0);
    // Frames until the menu has left (at most 200); the scene it went to.
    int RunUntilLeft();
    // LoadSharedPictures, forgotten again at TearDown.
    void LoadSharedPictures();

private:
    std::vector<int> heard;
    bool sharedPicturesLoaded = false;
};

// Loads, from the game folder set now, the shared pictures the boot loads
// that menus draw their dolls with (the doll icons, the element and style
// signs); ForgetSharedPictures clears their handles, which die with the kit.
void LoadSharedPictures();
void ForgetSharedPictures();
