// The town map (scene 9): the world in four regions with a cursor over a grid
// of places. Opened from the bag to look (mode 0) or to travel (mode 1): a
// visited place chosen in travel mode closes the menus and asks the field to
// warp the player there.
#pragma once

#include <cstdint>

#include "data/scene_ids.h"

enum TownMapStep : uint8_t {
    TownMapSettingUp = 0,
    TownMapLoading = 1,
    TownMapFading = 2,  // in or out, then stateAfterFade
    TownMapInput = 3,
    TownMapLeaving = 4,
};

struct TownMapStateRecord {
    TownMapStep state;
    TownMapStep stateAfterFade;
    uint8_t fadeOut;         // fade direction: 0 in, 1 out
    int32_t fadeAlpha;
    uint8_t regionAvailable[4];
    int32_t availableCount;
    int32_t region;
    int32_t cell;
    float x, y;              // cursor, pixels within the region's grid
    uint8_t moving;
    int32_t blink;
    SceneId returnScene;
    SceneId nextScene;
    uint8_t travel;          // 1 travel mode
};
extern TownMapStateRecord TownMapState;

struct TownRegionInfo {
    const char* name;
    int columns, rows;
    int originX, originY;
    int defaultCell;
};
extern const TownRegionInfo TownRegions[4];

// The bag's opener: scene state 0, the mode (0 view, 1 travel) and the scene
// to go back to; the caller then writes scene 9.
void OpenTownMap(uint8_t travel, SceneId returnScene);
// Start-up: the tables (when not built yet) and the screen's font.
int InitTownMapScreen();
void TownMapSceneUpdate();
// Draws the screen from its record (the cursor's blink counts the frames
// drawn); the scene update calls it in the states that draw.
void DrawTownMap();

