/*
 * Builds the town map's tables in one static record, on the first GetTownMapData call. Defaults go
 * in first, then the map index and the regions' place rows over them, so a short row costs only
 * its own entries. Rows count by position: the number in their first column is scanned but not
 * used.
 */
#include "data/town_map_data.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "archive/data_file.h"
#include "data/csv_rows.h"
#include "data/data_paths.h"

namespace {

TownMapDataRecord data;

// One less than kTownMapMaps and kTownMapCells: row k fills entry k from 1 up, so entry 0 keeps
// its default.
constexpr int kMapRows = 511;
constexpr int kPlaceRows = 531;

void SetDefaults() {
    std::memset(&data, 0, sizeof data);
    for (auto& region : data.places)
        for (int c = 0; c < kTownMapCells; ++c) {
            if (c == 0) continue;  // cell 0's labels stay empty
            std::snprintf(region[c].labelUnvisited, kTownLabelBytes, "%03d", c);
            std::snprintf(region[c].labelVisited, kTownLabelBytes, "%03d", c);
        }
}

void ReadMapIndex() {
    std::vector<std::string> rows;
    ReadCsvRows(DataFilePath(kMapDataFolder, "town\\MapToTownMapData.csv").c_str(), 1, kCsvEveryLine, rows);
    for (int k = 1; k <= kMapRows && size_t(k) <= rows.size(); ++k) {
        int number = 0, region = 0, cell = 0;
        char name[128];
        // An empty name ends the scan after one field, and the map then stays at region 0, cell 0.
        if (std::sscanf(rows[size_t(k - 1)].c_str(), "%d,%127[^,],%d,%d", &number, name, &region, &cell) < 4) continue;
        data.region[k] = region;
        data.cell[k] = cell;
    }
}

// A label column whose first character is '0' stands for no label.
void StoreLabel(char* out, const char* text) {
    // A label such as 05 is dropped too. The copy takes kTownLabelBytes whatever the text's
    // length, so text must be a buffer of that size.
    if (text[0] == '0') out[0] = 0;
    else std::memcpy(out, text, kTownLabelBytes);
}

void ReadRegion(int region) {
    char file[64];
    std::snprintf(file, sizeof file, "town\\townMapData%d.csv", region);
    std::vector<std::string> rows;
    ReadCsvRows(DataFilePath(kMapDataFolder, file).c_str(), 1, kCsvEveryLine, rows);
    for (int k = 1; k <= kPlaceRows && size_t(k) <= rows.size(); ++k) {
        int number = 0, unvisited = 0, visited = 0, map = 0;
        char labelA[kTownLabelBytes] = "", labelB[kTownLabelBytes] = "";
        const int fields = std::sscanf(rows[size_t(k - 1)].c_str(), "%d,%d,%d,%63[^,],%63[^,],%d", &number,
                                       &unvisited, &visited, labelA, labelB, &map);
        TownPlace& place = data.places[region][k];
        if (fields >= 2) place.iconUnvisited = uint8_t(unvisited);
        if (fields >= 3) place.iconVisited = uint8_t(visited);
        if (fields >= 4) StoreLabel(place.labelUnvisited, labelA);
        if (fields >= 5) StoreLabel(place.labelVisited, labelB);
        // Map numbers outside the map range name no map.
        if (fields >= 6) place.map = (map > 0 && map < kTownMapMaps) ? uint16_t(map) : 0;
    }
}

}  // namespace

void LoadTownMapData() {
    UseGameArchiveSettings();
    SetDefaults();
    ReadMapIndex();
    for (int r = 0; r < kTownRegionCount; ++r) ReadRegion(r);
    // Set last, because SetDefaults clears the whole record, this byte included.
    data.built = 1;
}

const TownMapDataRecord& GetTownMapData() {
    if (!data.built) LoadTownMapData();
    return data;
}

uint8_t GetTownMapLocation(uint16_t map) {
    if (map >= kTownMapMaps) return 255;
    const int32_t region = GetTownMapData().region[map];
    // Region 3 passes, 40 or -1 gives 255. The limit is wider than kTownRegionCount, so the answer
    // alone is no valid index into places.
    return (region >= 0 && region < 32) ? uint8_t(region) : 255;
}
