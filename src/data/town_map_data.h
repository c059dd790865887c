// The town map's tables: which region and cell of the town map each map
// stands on, and per region the places of its grid with their icons, labels
// and maps. Read once from the map folder's "town" tables; whatever a file
// lacks keeps its default (label "%03d", icon kinds 0, map 0). The field marks
// the town of each map it enters; the town-map screen draws the places.
#pragma once

#include <cstdint>

constexpr int kTownRegionCount = 4;
constexpr int kTownMapCells = 532;
constexpr int kTownMapMaps = 512;
constexpr int kTownLabelBytes = 64;

struct TownPlace {
    uint8_t iconUnvisited;
    uint8_t iconVisited;
    char labelUnvisited[kTownLabelBytes];
    char labelVisited[kTownLabelBytes];
    uint16_t map;
};

struct TownMapDataRecord {
    int32_t region[kTownMapMaps];  // by map number
    int32_t cell[kTownMapMaps];
    TownPlace places[kTownRegionCount][kTownMapCells];
    uint8_t built;
};

// Reads both tables (the map index and the four regions' places) over their
// defaults; the tables are kept for the whole run.
void LoadTownMapData();
// The tables, read on the first call.
const TownMapDataRecord& GetTownMapData();
// The town (region) a map lies in, for marking it visited; 255 for maps of
// 512 and above.
uint8_t GetTownMapLocation(uint16_t map);
