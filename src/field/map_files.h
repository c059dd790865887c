// The map files of the field: the tile map (.fmf), the map's attributes
// (.mad), its objects (.obs), the chip sets' attribute files (.chp) and the
// object picture flags, their parsers with every check, and the loaders that
// the field's state machine runs when a map is entered.
//
// The parsers take the bytes of one file and never read outside them; the
// loaders read the files through the load queue and the data-file layer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "field/field_cells.h"

constexpr int32_t kMaxMapSide = 512;
constexpr size_t kFmfHeaderBytes = 20;
constexpr uint8_t kFmfLayersRead = 13;  // layers 0-12; later layers are ignored
constexpr size_t kMapAttributeBytes = 139;
constexpr size_t kMapObjectBytes = 20;
constexpr int kMapObjectCount = 1024;
constexpr size_t kChipAttributeBytes = 26;
constexpr size_t kChipAttributeFileBytes = 256 * kChipAttributeBytes;  // 6656
constexpr int kEncounterSlots = 100;

// What a map load refuses: the map cannot be shown ("No Map exists") and the
// program ends with the number as the caption "Error %d".
enum MapFileError : int {
    MapFileOk = 0,
    MapErrorTileMap = 1,     // .fmf missing, without its magic, or its size, cells or layers do not fit
    MapErrorLayers = 2,      // 12 layers or fewer, or a map too small for the out-of-map pattern
    MapErrorAttributes = 3,  // .mad missing or short
};

// The .mad of the current map.
struct MapAttributeRecord {
    uint16_t chipSets[4];     // chip-set ids of slots 0-3 (0 = unused)
    uint8_t weather;          // 0-9
    uint8_t music;
    uint8_t location;         // battle background, wild-battle music and the sky group
    uint8_t moveFormBan;      // 1 = the move form may not change here
    uint8_t encounterAnywhere;
    uint16_t groundSpecies[10];
    uint8_t groundLevel[10], groundStyle[10], groundWeight[10];
    uint16_t waterSpecies[5];
    uint8_t waterLevel[5], waterStyle[5], waterWeight[5];
    char name[32];            // banner text; zero-terminated within the field
    uint8_t travelBan;        // 1 = no town-map travel from here
};
extern MapAttributeRecord MapAttributes;

// One record of the .obs (record i is object id i), with the start position
// that the placement layers give the object at map load.
struct MapObjectRecord {
    uint16_t image;
    uint8_t movement;      // also the start facing: 2 left, 3 right, 4 up, else down
    uint8_t moveRate;
    uint16_t payload;      // event file, talk script, .dod number or target map
    uint16_t arrival;      // warps: the arrival object on the target map
    uint8_t blocks;        // objects 1-767: blocks the player; warps: the transition kind
    uint8_t sightRange;
    uint8_t stepOn;
    uint8_t sightEnabled;
    uint8_t freeRoaming;
    uint8_t startFloor;    // from the placement layers
    int32_t startX, startY;
};
extern MapObjectRecord MapObjects[kMapObjectCount];

// How a chip animates.
enum ChipAnimMode : int32_t {
    ChipStill = 0,
    ChipLoop = 1,             // frames in turn by the chip timer
    ChipOnEntry = 2,          // once when a sprite enters the cell
    ChipOnEntryBelow = 3,     // once when a sprite enters the cell below
    ChipOpenWhileHere = 4,    // open while the tile is occupied
    ChipOpenWhileBelow = 5,   // open while the cell below is occupied
};

// One record of a chip set's .chp (record c for chip c). The loader keeps the
// values inside what the drawing can use: 1-4 frames, speed class 0-2, draw
// kind 0-9 (any other kind draws no overlay).
struct ChipAttributeRecord {
    uint8_t frames[4];     // chip numbers of animation frames 0-3; 0 = nothing drawn
    uint8_t groundKind;    // 1 grass, 3 water
    int32_t animMode;      // a ChipAnimMode (others: still)
    uint8_t drawKind;      // DrawKind 0-9
    uint8_t speedClass;    // 0, 1, 2: 8, 16, 32 frames per animation frame
    uint8_t frameCount;    // 1-4
    uint8_t stepSound;     // 1 effect 31, 2 effect 32
};
// The four chip-set slots of the current map.
extern ChipAttributeRecord ChipAttributeTables[4][256];

struct EncounterSlot {
    uint16_t species;  // 0 = no encounter
    uint8_t style;
    uint8_t level;
};
struct EncounterSlotTableRecord {
    EncounterSlot ground[kEncounterSlots];
    EncounterSlot water[kEncounterSlots];
};
extern EncounterSlotTableRecord EncounterSlotTable;

// The map's loading state: the map to load next, the map shown, its size and
// the file handles of the loads in flight.
struct MapLoadRecord {
    uint16_t requestedMap;
    int fmfFile;          // load-queue handle variable of the next .fmf
    int madFile;          // load-queue handle variable of the next .mad
    int keptFmf;          // the shown map's .fmf, kept while the map is shown
    float width, height;  // the shown map's size in cells
    int chipPicture[4];   // chip-set pictures of slots 0-3
    int chipFile[4];      // whole-file handles of the slots' .chp
    char bannerText[33];  // the map-name banner's text
};
extern MapLoadRecord MapLoad;
extern uint16_t CurrentMap;

// --- Parsers -------------------------------------------------------------------

// Checks a whole .fmf and describes its first 13 layers in `view`.
// MapFileOk, MapErrorTileMap or MapErrorLayers; `view` is untouched on error.
int ParseFmf(const uint8_t* data, size_t size, FieldMapView* view);
// Reads a .mad of at least 139 bytes whose encounter styles are 0-3.
// MapFileOk or MapErrorAttributes; `out` is untouched on error.
int ParseMapAttributes(const uint8_t* data, size_t size, MapAttributeRecord* out);
// Reads a .obs of exactly 1024 records; false (nothing written) otherwise.
// The start positions are left alone.
bool ParseMapObjects(const uint8_t* data, size_t size, MapObjectRecord* out);
// Reads the first 6656 bytes of a .chp into 256 records; false (nothing
// written) when the file is shorter. Frame counts 0 become 1 and above 4
// become 4, speed classes above 2 become 2, draw kinds above 9 become 0.
bool ParseChipAttributes(const uint8_t* data, size_t size, ChipAttributeRecord* out);
// The two encounter tables from the attribute lists: each entry fills the
// next slots up to its running weight total; the rest stay empty.
void BuildEncounterSlots(const MapAttributeRecord& attributes, EncounterSlotTableRecord* table);

// --- Loaders -------------------------------------------------------------------

// Queues the requested map's .fmf and .mad (a handle already set is kept).
void QueueMapFiles();
// Takes the loaded .fmf and .mad: MapFileOk, or the error that refuses the
// map (its message is then shown by the caller). The previous map's .fmf is
// released in every case.
int CheckMapFiles();
// Builds the map's runtime state: map rectangle, objects, cells and start
// positions; frees the previous chip-set pictures; CurrentMap := requested.
void LoadMapContents();
// True when the placement layers of map `map` (read from its .fmf, whichever
// map is shown) put object `id` somewhere; false for a map that cannot be read.
bool MapPlacesObject(uint16_t map, uint16_t id);
// Queues the chip sets of the current attributes (idempotent).
void QueueChipSets();
// Copies the arrived .chp tables into their slots (SetUpField's first step).
void TakeChipAttributeFiles();
// The map object pictures that exist (non-zero), by picture number, from
// "ObjGLoadFlag.bin" (LoadObjectImageFlags, at start-up).
extern uint8_t ObjectPictureFlags[1024];
void LoadObjectImageFlags();
// Whether object picture `picture` exists: the framework's loading screen asks.
bool HasObjectPicture(int picture);
// Releases the kept .fmf (tests, shutdown).
void ReleaseMapFiles();
