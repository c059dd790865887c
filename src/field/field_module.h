// The field scene (scene 8): its surfaces and shared images, the state
// machine that loads a map, sets it up and then runs the per-frame update in
// its fixed order, and the registration of the field with the framework.
#pragma once

#include <bitset>
#include <cstdint>

#include "field/map_cells.h"

// Field states.
enum FieldStateId : uint8_t { FieldLoadFiles = 0, FieldBuildMap = 1, FieldLoadChips = 2, FieldRunning = 3 };

struct FieldSceneRecord {
    FieldStateId state;
    uint8_t redraw;             // set by every UpdateField, cleared by DrawField
    int32_t chipTimer;          // 0-383
    uint8_t triggeredAnim;      // a step-triggered chip animation is running
    uint8_t townTablesBuilt;
    CellRect view;              // cells updated and drawn this frame
};
extern FieldSceneRecord FieldSceneState;

// Object ids drawn in each half-row (0-1023), in the order the object loop
// added them.
struct ObjectDrawRowsRecord {
    int32_t count[1024];
    uint16_t ids[1024][1024];
};
extern ObjectDrawRowsRecord ObjectDrawRows;
// Adds an object to a half-row's list (ignored outside 0-1023 or when full).
void AddObjectToDrawRow(int32_t halfRow, uint16_t object);

struct FieldSurfacesRecord {
    int mapSurface;      // 256 x 256, alpha
    int waterSurface;    // 1024 x 1024
    int reflection;      // 1024 x 1024, alpha
    int weather;         // 1024 x 1024, alpha
    int composed;        // 1024 x 1024, alpha
    int chipAtlas;       // 128 x 2048, alpha
    int chipImages[1024];
    int waterPieces[1024];
    int composedPieces[4096];
    // The rows of the reflection and the water that reach the screen: 0 for
    // the plain view, 1 under the heat shimmer (see DrawField).
    int reflectionRows[2];
    int waterRows[2];
    // Chips opaque all over (BuildChipAtlas), by their place in the atlas.
    std::bitset<1024> opaqueChips;
};
extern FieldSurfacesRecord FieldSurfaces;
// Whether an image is one of the atlas's chips that are opaque all over.
bool OpaqueChip(int32_t image);

// Images every map shares, queued once at boot.
struct FieldCommonImagesRecord {
    int nameBox[2];
    int mapNameBase;
    int chipEffects[10][48];  // sheets 1-9
    int emotes[19][4];
    int petal, snow, sphere;
    int soul[4];
    int rain[16];
    int fog, redFog;
    int wipeMasks[5];         // 1-4
    int black;
    int sky[3];               // cloud, genmu, mugen
};
extern FieldCommonImagesRecord FieldCommonImages;

// Object pictures by image id (0-989), 144 handle slots each, and the two
// special sheets 990 and 991.
extern int ObjectImages[990][144];
extern int ObjectImage990[4];
extern int ObjectImage991[24];
// The player's walking chips as 3 x 4 object sheets (girl, boy).
extern int PlayerObjectImages[2][12];

// The scene update, run once per frame by the dispatcher.
void FieldSceneUpdate();
void ResetField();
int CreateFieldSurfaces();
void QueueFieldCommonImages();
void QueueObjectImages();
void SetUpField();
void UpdateField();
void BuildChipAtlas();

// Registers the field's scene and hooks with the framework.
void RegisterFieldModule();
