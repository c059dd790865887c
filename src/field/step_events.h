// The step events: once the player stands on a new tile, its warp, step
// trigger or respawn point fires, currents and ice move the player on, and
// walkable ground counts down the repel, encounter and step-timer counters.
#pragma once

#include <cstdint>

// One field frame's tile check; 1 when an event started.
uint8_t NextEventStep();
// A new count of steps to the next wild encounter (the lead's held item
// triples or halves it).
void RollEncounterSteps();
