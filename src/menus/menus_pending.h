// Stand-ins for the menu screens still to come. Each has the name its
// callers use and does the least they need: its scene goes back to the
// title. Each goes when its real screen lands.
#pragma once

#include <cstdint>

#include "data/puppet.h"

// Registers the scenes of the screens not built yet.
void RegisterPendingMenuScenes();

// --- Status screen (scene 13) ------------------------------------------------------
void ClearStatusSelection();
void OpenStatusScreen(uint8_t firstIndex, uint8_t returnScene, uint8_t mode, uint8_t timed);
void AddStatusEntry(uint8_t index, PuppetSlot* slot);
struct StatusSelectionRecord {
    uint16_t species[30];
    PuppetSlot* slots[30];
    uint8_t firstIndex, returnScene, mode, timed;
};
extern StatusSelectionRecord StatusSelection;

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
