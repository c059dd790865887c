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

// --- Ending data ---------------------------------------------------------------------
int LoadEndingData();
