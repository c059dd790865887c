// What the field reads of the town map's tables (they belong to the town-map
// screen, which fills this record when it registers): loading them once, and
// the town-map location of a map. Without them no map has a location.
#pragma once

#include <cstdint>

struct TownMapLinkRecord {
    void (*loadData)();
    uint8_t (*location)(uint16_t map);  // 255 for none
};
extern TownMapLinkRecord TownMapLink;

void LoadTownMapData();
uint8_t GetTownMapLocation(uint16_t map);
