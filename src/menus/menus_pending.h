// Stand-ins for the menu screens still to come. Each has the name its
// callers use and does the least they need: its scene goes back to the
// title. Each goes when its real screen lands.
#pragma once

#include <cstdint>

#include "data/puppet.h"

// Registers the scenes of the screens not built yet.
void RegisterPendingMenuScenes();

// --- Status screen (scene 13): built, in menus/status_screen.h -------------------
#include "menus/status_screen.h"

// --- Ending data ---------------------------------------------------------------------
int LoadEndingData();
