// The step events: once the player stands on a new tile, its warp, step
// trigger or respawn point fires, currents and ice move the player on, and
// walkable ground counts down the repel, encounter and step-timer counters.
#pragma once

#include <cstdint>

// The per-frame check of the player's tile (the field calls it every frame
// while no event holds the input, and the event program when a page ends).
// Not a step of an event: on the first frame on a new tile it fires the
// tile's warp (a warp program, the input locked), its respawn marker (the
// respawn map and the visited bit are recorded) or its step-on event (loaded
// and started), moves the player on along currents and ice, and on
// encounter ground counts down the repel, the encounter steps (a wild
// encounter becomes pending) and the step timer. Every frame it counts the
// frames on the tile and, while the player is not mid-step, turns the move
// form to the boat on water and back to walking where the map bans the doll
// form. 1 when it started an event program.
uint8_t NextEventStep();
// A new count of steps to the next wild encounter (the lead's held item
// triples or halves it).
void RollEncounterSteps();
