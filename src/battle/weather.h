// Weather and terrain: their names, the displays that announce a change, and
// how long a new weather or terrain lasts. The FieldState holds both
// (GetFieldState); the rules that set them run the matching display next.
#pragma once

#include <cstdint>

// Weather names in cells 0-5, terrain names in cells 6-11 (6 + terrain).
extern const char kFieldNames[12][32];

// Frame-stepped on the battle state's weatherShowStep (set it to 0 after a
// change): the highlight rises over the old indicator, the shown weather
// switches, the highlight falls, then the text. 1 while running, 0 done.
int ShowWeatherChange();
// The same for the terrain on terrainShowStep.
int ShowTerrainChange();

// Turns a weather set by side `side`'s entry ability lasts: 5, 8 with a held
// item that extends it, and practically forever with kAbilityEndlessWeather.
int32_t GetAbilityWeatherTurns(int side, int weather);
// Turns a terrain set by side `side`'s skill lasts: 8 with kAbilityLongTerrain, else 5.
int32_t GetWeatherDuration(int side);
