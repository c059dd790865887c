// Wild encounters: when the encounter step counter runs out, a roll on the
// player's tile decides whether a wild doll appears and which one, from the
// ground and water slot tables built at map load. Also the respawn map, the
// place a lost battle sends the player back to.
#pragma once

#include <cstdint>

// True when a battle should start. The outputs are written whenever a slot
// was drawn; water chips win over grass, and on the boat only water counts.
// The level is the slot's level with one added, none, or one taken off; a
// result outside 1-100 or an empty slot refuses the battle.
bool RollWildEncounter(uint8_t floor, float x, float y, uint16_t* species, uint8_t* style, uint8_t* level);

// The respawn map, kept in the progress record (saved with the game).
uint16_t GetRespawnMap();
void RecordRespawnMap(uint16_t map);

// Requests the meeting music of the operator now loaded (0 keeps the music).
void RequestOperatorMeetingMusic();
