// Player control: once per field frame before the player moves, the armed
// events fire, field item requests are carried out, the confirm, move-form
// and pause buttons are read and the direction keys become actions. The
// checks after each finished step are in step_events.h.
#pragma once

#include <cstdint>

uint8_t UpdatePlayerControl();
