// Stand-ins for the menu screens still to come. Each has the name its
// callers use and does the least they need: its scene goes back to the
// title. Each goes when its real screen lands.
#pragma once

#include <cstdint>

#include "data/puppet.h"

// Registers the scenes of the screens not built yet.
void RegisterPendingMenuScenes();

// --- Records of the menus that a game start resets --------------------------------
struct ItemScreenMemoryRecord {
    uint8_t pocket;
    int32_t cursor[7];
    int32_t scroll[7];
};
extern ItemScreenMemoryRecord ItemScreenMemory;
struct EncyclopediaCursorRecord {
    int32_t scroll;
    int32_t cursor;
};
extern EncyclopediaCursorRecord EncyclopediaCursor;

// --- Status screen (scene 13): built, in menus/status_screen.h -------------------
#include "menus/status_screen.h"

// --- Training screen (scene 14) ----------------------------------------------------
// Opens on the party menu's cursor doll; mode 1 teaches ReinforcePendingSkill.
void OpenReinforceScreen(uint8_t mode);
extern uint16_t ReinforcePendingSkill;
struct ReinforceOpeningRecord {
    uint8_t mode;
    uint8_t slotIndex;
    uint8_t returnScene;
};
extern ReinforceOpeningRecord ReinforceOpening;

// --- Ending data ---------------------------------------------------------------------
int LoadEndingData();
