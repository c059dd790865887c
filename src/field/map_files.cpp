/*
 * Turns the files of a requested map into the state the field runs on. QueueMapFiles starts the
 * tile map and attribute loads, CheckMapFiles parses and accepts them, and LoadMapContents then
 * builds objects, cells and start positions from the accepted map. QueueChipSets depends on the
 * chip-set ids that CheckMapFiles stored and belongs after LoadMapContents, which frees the chip
 * pictures; TakeChipAttributeFiles finally unpacks the chip tables. The steps share MapLoad, whose
 * file handles count as held when above 0. LoadedFieldMap points into the kept tile-map bytes, so
 * both must be replaced together.
 */
#include "field/map_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "archive/data_file.h"
#include "data/data_paths.h"
#include "field/map_cells.h"
#include "framework/load_queue.h"
#include "framework/scenes.h"
#include "platform/log.h"
#include "platform/files.h"

MapAttributeRecord MapAttributes;
MapObjectRecord MapObjects[kMapObjectCount];
ChipAttributeRecord ChipAttributeTables[4][256];
EncounterSlotTableRecord EncounterSlotTable;
MapLoadRecord MapLoad;
uint16_t CurrentMap = 0;
uint8_t ObjectPictureFlags[1024];

namespace {

// Both readers assemble little-endian values byte by byte, so they work at odd offsets such as the
// animation mode at byte 5 of a chip record.
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
// Each byte is widened to unsigned before shifting; a top byte of 128 or more would otherwise
// reach the sign bit of an int.
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// The number is padded to three digits in both folder and file name: map 7 gives data\007\007 plus
// the extension.
void MapPath(char (&out)[128], uint16_t map, const char* extension) {
    std::snprintf(out, sizeof out, "%s\\data\\%03d\\%03d.%s", kMapDataFolder, map, map, extension);
}

}  // namespace

int ParseFmf(const uint8_t* data, size_t size, FieldMapView* view) {
    if (data == nullptr || size < kFmfHeaderBytes || std::memcmp(data, "FMF_", 4) != 0) return MapErrorTileMap;
    const uint32_t width = U32(data + 8), height = U32(data + 12);
    const uint8_t layers = data[18], bits = data[19];
    // Limiting both sides to 512 before multiplying keeps the size sums below small, and 16 bits
    // is the cell width that layerBytes assumes.
    if (width < 1 || width > uint32_t(kMaxMapSide) || height < 1 || height > uint32_t(kMaxMapSide) || bits != 16)
        return MapErrorTileMap;
    // A 40 x 30 map has 2400 bytes a layer, so 12 layers need 28800 bytes after the header and 13
    // need 31200.
    const size_t layerBytes = size_t(width) * height * 2;
    const size_t available = size - kFmfHeaderBytes;
    // Layers 0-11 are the map itself; without them there is no map.
    if (available < 12 * layerBytes) return MapErrorTileMap;
    // Layer 12 holds the out-of-map pattern in columns 0-1, rows 0-7.
    if (layers <= 12 || available < 13 * layerBytes || width < 2 || height < 8) return MapErrorLayers;
    *view = FieldMapView{int32_t(width), int32_t(height), kFmfLayersRead, bits, data + kFmfHeaderBytes,
                         13 * layerBytes};
    return MapFileOk;
}

int ParseMapAttributes(const uint8_t* data, size_t size, MapAttributeRecord* out) {
    if (data == nullptr || size < kMapAttributeBytes) return MapErrorAttributes;
    // Filled locally and copied at the end. The layout is packed: ground lists at 14-63, water
    // lists at 64-88, name at 89-120. Byte 13 and the bytes after 121 are not read.
    MapAttributeRecord r{};
    for (int i = 0; i < 4; ++i) r.chipSets[i] = U16(data + 2 * i);
    r.weather = data[8];
    r.music = data[9];
    r.location = data[10];
    r.moveFormBan = data[11];
    r.encounterAnywhere = data[12];
    for (int i = 0; i < 10; ++i) {
        r.groundSpecies[i] = U16(data + 14 + 2 * i);
        r.groundLevel[i] = data[34 + i];
        r.groundStyle[i] = data[44 + i];
        r.groundWeight[i] = data[54 + i];
    }
    for (int i = 0; i < 5; ++i) {
        r.waterSpecies[i] = U16(data + 64 + 2 * i);
        r.waterLevel[i] = data[74 + i];
        r.waterStyle[i] = data[79 + i];
        r.waterWeight[i] = data[84 + i];
    }
    // A list entry naming a style a doll does not have (4 and above) is kept:
    // the encounter roll refuses a slot of that style, so it never starts a battle.
    std::memcpy(r.name, data + 89, 32);
    r.travelBan = data[121];
    *out = r;
    return MapFileOk;
}

bool ParseMapObjects(const uint8_t* data, size_t size, MapObjectRecord* out) {
    if (data == nullptr || size != kMapObjectCount * kMapObjectBytes) return false;
    for (int i = 0; i < kMapObjectCount; ++i) {
        const uint8_t* p = data + i * kMapObjectBytes;
        // Fields are assigned one by one so that the start position in the same record survives;
        // it does not come from this file.
        MapObjectRecord& r = out[i];
        r.image = U16(p);
        r.movement = p[2];
        r.moveRate = p[3];
        r.payload = U16(p + 4);
        r.arrival = U16(p + 6);
        r.blocks = p[8];
        r.sightRange = p[10];
        r.stepOn = p[11];
        r.sightEnabled = p[12];
        r.freeRoaming = p[13];
    }
    return true;
}

bool ParseChipAttributes(const uint8_t* data, size_t size, ChipAttributeRecord* out) {
    if (data == nullptr || size < kChipAttributeFileBytes) return false;
    for (int c = 0; c < 256; ++c) {
        const uint8_t* p = data + c * kChipAttributeBytes;
        ChipAttributeRecord& r = out[c];
        std::memcpy(r.frames, p, 4);
        r.groundKind = p[4];
        r.animMode = int32_t(U32(p + 5));
        // The clamps keep later table lookups in range whatever the file holds: kind 12 becomes 0,
        // speed class 7 becomes 2, frame count 0 becomes 1.
        r.drawKind = p[9] <= 9 ? p[9] : 0;
        r.speedClass = std::min<uint8_t>(p[10], 2);
        r.frameCount = std::clamp<uint8_t>(p[11], 1, 4);
        r.stepSound = p[12];
    }
    return true;
}

// Spreads each weighted list over 100 slots, so an entry's weight is its number of slots. Weights
// 20 and 30 fill slots 0-19 and 20-49, leaving 50-99 empty. Weights beyond a total of 100 are cut
// off, so earlier entries win.
void BuildEncounterSlots(const MapAttributeRecord& a, EncounterSlotTableRecord* table) {
    auto fill = [](EncounterSlot* slots, int entries, const uint16_t* species, const uint8_t* level,
                   const uint8_t* style, const uint8_t* weight) {
        // Species 0 marks a slot as empty; its level is not reset and means nothing.
        for (int s = 0; s < kEncounterSlots; ++s) slots[s].species = 0, slots[s].style = 0;
        int next = 0, total = 0;
        for (int e = 0; e < entries && next < kEncounterSlots; ++e) {
            // Skipped before its weight is added, so an unused entry leaves no gap between its
            // neighbours.
            if (species[e] == 0) continue;
            total += weight[e];
            for (; next < total && next < kEncounterSlots; ++next) slots[next] = {species[e], style[e], level[e]};
        }
    };
    fill(table->ground, 10, a.groundSpecies, a.groundLevel, a.groundStyle, a.groundWeight);
    fill(table->water, 5, a.waterSpecies, a.waterLevel, a.waterStyle, a.waterWeight);
}

// --- Loaders -------------------------------------------------------------------

void QueueMapFiles() {
    char path[128];
    UseGameArchiveSettings();
    MapPath(path, MapLoad.requestedMap, "fmf");
    QueueWholeFileLoad(path, &MapLoad.fmfFile);
    MapPath(path, MapLoad.requestedMap, "mad");
    QueueWholeFileLoad(path, &MapLoad.madFile);
}

void ReleaseMapFiles() {
    // The view is cleared first because it points into the buffer that is released next.
    LoadedFieldMap = FieldMapView{};
    if (MapLoad.keptFmf > 0) ReleaseWholeFile(&MapLoad.keptFmf);
    MapLoad.keptFmf = 0;
}

int CheckMapFiles() {
    ReleaseMapFiles();
    // The handle moves from the loading slot to the kept slot, which leaves fmfFile at 0 for the
    // next map. The bytes must stay loaded because the view does not copy them.
    MapLoad.keptFmf = MapLoad.fmfFile;
    MapLoad.fmfFile = 0;
    int64_t size = 0;
    const uint8_t* fmf = MapLoad.keptFmf > 0 ? GetWholeFileData(MapLoad.keptFmf, &size) : nullptr;
    FieldMapView view;
    const int fmfResult = ParseFmf(fmf, fmf ? size_t(size) : 0, &view);
    if (fmfResult != MapFileOk) {
        // A refused tile map still has to give up the attribute file, or its handle would remain
        // set for the next load.
        if (MapLoad.madFile > 0) ReleaseWholeFile(&MapLoad.madFile);
        MapLoad.madFile = 0;
        return fmfResult;
    }
    const uint8_t* mad = MapLoad.madFile > 0 ? GetWholeFileData(MapLoad.madFile, &size) : nullptr;
    const int madResult = ParseMapAttributes(mad, mad ? size_t(size) : 0, &MapAttributes);
    if (MapLoad.madFile > 0) ReleaseWholeFile(&MapLoad.madFile);
    MapLoad.madFile = 0;
    if (madResult != MapFileOk) return madResult;
    // Published only after both files pass, so a refused map leaves the view empty.
    LoadedFieldMap = view;
    MapLoad.width = float(uint32_t(view.width));
    MapLoad.height = float(uint32_t(view.height));
    // A map without a name leaves the previous banner text in place.
    if (MapAttributes.name[0] != 0) {
        std::memcpy(MapLoad.bannerText, MapAttributes.name, 32);
        // The name field may use all 32 bytes, so the terminator goes in the extra 33rd.
        MapLoad.bannerText[32] = 0;
    }
    BuildEncounterSlots(MapAttributes, &EncounterSlotTable);
    return MapFileOk;
}

static void LoadMapObjects(uint16_t map) {
    char path[128];
    MapPath(path, map, "obs");
    UseGameArchiveSettings();
    std::vector<uint8_t> bytes;
    // Comparing the size first avoids reading a file that the parser would refuse anyway.
    const bool read = GetDataFileSize(path) == int64_t(kMapObjectCount * kMapObjectBytes) &&
                      ReadWholeDataFile(path, bytes) && ParseMapObjects(bytes.data(), bytes.size(), MapObjects);
    if (!read) {
        LogPrintf("%s can't be read\n", ShownGamePath(path).c_str());
        // Without a readable file the map runs with blank objects instead of the previous map's.
        std::fill(std::begin(MapObjects), std::end(MapObjects), MapObjectRecord{});
    }
    // The parser leaves start positions alone, so the previous map's must be cleared here; an
    // object that no cell places stays at floor 0, cell 0,0.
    for (int i = 1; i < kMapObjectCount; ++i) MapObjects[i].startFloor = 0, MapObjects[i].startX = 0, MapObjects[i].startY = 0;
}

bool MapPlacesObject(uint16_t map, uint16_t id) {
    char path[128];
    MapPath(path, map, "fmf");
    UseGameArchiveSettings();
    std::vector<uint8_t> bytes;
    FieldMapView view;
    // The view points into the local buffer, so the shown map is not disturbed and nothing
    // outlives the call.
    if (!ReadWholeDataFile(path, bytes) || ParseFmf(bytes.data(), bytes.size(), &view) != MapFileOk) return false;
    const size_t cells = size_t(view.width) * size_t(view.height);
    // Layers 10 and 11 hold the object ids of floors 0 and 1.
    for (size_t layer = 10; layer < 12; ++layer)
        for (size_t i = 0; i < cells; ++i)
            if (U16(view.layers + (layer * cells + i) * 2) == id) return true;
    return false;
}

void LoadMapContents() {
    const FieldMapView& m = LoadedFieldMap;
    // Set before ResetMapCells, which works on this rectangle.
    MapRect = CellRect{0, 0, m.width, m.height};
    LoadMapObjects(MapLoad.requestedMap);
    ResetMapCells();
    // Start positions: floor 1 after floor 0, column by column, row by row
    // within a column; a later cell wins.
    for (uint8_t floor = 0; floor < 2; ++floor)
        for (int32_t x = 0; x < m.width; ++x)
            for (int32_t y = 0; y < m.height; ++y) {
                const uint16_t id = GetMapCell(uint8_t(10 + floor), x, y);
                // Ids index the object table, so values of 1024 and above are passed over.
                if (id >= kMapObjectCount) continue;
                MapObjects[id].startX = x;
                MapObjects[id].startY = y;
                MapObjects[id].startFloor = floor;
            }
    for (int& picture : MapLoad.chipPicture) ReleaseImage(&picture);
    CurrentMap = MapLoad.requestedMap;
}

void QueueChipSets() {
    char path[128];
    UseGameArchiveSettings();
    for (int s = 0; s < 4; ++s) {
        if (MapAttributes.chipSets[s] == 0) continue;
        std::snprintf(path, sizeof path, "%s\\chip\\%03u.png", kMapDataFolder, unsigned(MapAttributes.chipSets[s]));
        // A non-zero result ends the call with the remaining files not queued; the next call
        // starts again from slot 0.
        if (QueueImageLoad(path, &MapLoad.chipPicture[s]) != 0) return;
    }
    for (int s = 0; s < 4; ++s) {
        std::snprintf(path, sizeof path, "%s\\chip\\%03d.chp", kMapDataFolder, int(MapAttributes.chipSets[s]));
        if (QueueWholeFileLoad(path, &MapLoad.chipFile[s]) != 0) return;
    }
}

void TakeChipAttributeFiles() {
    for (int s = 0; s < 4; ++s) {
        int64_t size = 0;
        // No data, whether from a missing handle or a failed load, skips parsing and keeps the
        // slot's table.
        const uint8_t* data = MapLoad.chipFile[s] > 0 ? GetWholeFileData(MapLoad.chipFile[s], &size) : nullptr;
        if (data != nullptr && !ParseChipAttributes(data, size_t(size), ChipAttributeTables[s])) {
            // A short file keeps the slot's previous table, like a missing one.
            char path[128];
            std::snprintf(path, sizeof path, "%s\\chip\\%03d.chp", kMapDataFolder, int(MapAttributes.chipSets[s]));
            LogPrintf("%s can't be read\n", ShownGamePath(path).c_str());
        }
        if (MapLoad.chipFile[s] > 0) ReleaseWholeFile(&MapLoad.chipFile[s]);
        MapLoad.chipFile[s] = 0;
        // Covers a slot that has never been parsed, whose zeroed records would otherwise claim no
        // frames.
        for (ChipAttributeRecord& r : ChipAttributeTables[s])
            if (r.frameCount == 0) r.frameCount = 1;
        // Chips 42 and 43 of set 23 get their glow kinds here, after parsing, because the file's
        // own values would overwrite them.
        if (MapAttributes.chipSets[s] == 23) {
            ChipAttributeTables[s][42].drawKind = DrawKindGlow;
            ChipAttributeTables[s][43].drawKind = DrawKindGlow2;
        }
    }
}

void LoadObjectImageFlags() {
    char path[128];
    std::snprintf(path, sizeof path, "%s\\obj\\ObjGLoadFlag.bin", kMapDataFolder);
    UseGameArchiveSettings();
    ReadWholeFile(1024, path, ObjectPictureFlags);
}

// The number indexes the table directly, so it must be 0-1023.
bool HasObjectPicture(int picture) { return ObjectPictureFlags[picture] != 0; }
