// Player control and step events: once per field frame before the player
// moves, the armed events fire, field item requests are carried out, the
// confirm, move-form and pause buttons are read and the direction keys
// become actions; after each finished step the tile's checks run.
#pragma once

#include <cstdint>

uint8_t UpdatePlayerControl();
uint8_t NextEventStep();
void RollEncounterSteps();
