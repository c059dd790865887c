/*
 * Forwards to the two TownMapLink pointers; unset, they mean no loading and location 255.
 */
#include "field/town_map_link.h"

TownMapLinkRecord TownMapLink;

void LoadTownMapData() {
    if (TownMapLink.loadData) TownMapLink.loadData();
}

uint8_t GetTownMapLocation(uint16_t map) { return TownMapLink.location ? TownMapLink.location(map) : 255; }
