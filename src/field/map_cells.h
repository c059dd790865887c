// The runtime record of every cell of both floors: who stands on it, who
// stepped on or off it and when, and the image handles drawing needs this
// frame. The per-frame chip pass resolves chip animation frames and effect
// overlays; the helpers answer terrain and passability.
#pragma once

#include <cstdint>

struct MapCell {
    uint8_t playerMark;
    uint16_t objectId;
    uint8_t tileNow, tileBefore;
    uint8_t tileEntered, tileLeft;    // frames since, 0-127
    uint8_t landingAge;               // 0-127
    uint8_t spriteNow, spriteBefore;
    uint8_t spriteEntered, spriteLeft;
    uint8_t landingActive;
    uint8_t trackActive, trackTurn, trackFacing, trackFootOrPrevious;
    float overlayOffset[10][2];
    int32_t overlayImage[10];  // by draw kind; 0 = none
    int32_t chipImage[4];      // chip layers 0-3 of the cell's floor; 0 = none
};

constexpr int kCellSide = 512;
// (floor x 512 + x) x 512 + y.
extern MapCell MapCellArray[2 * kCellSide * kCellSide];

struct CellRect {
    int32_t left, top, right, bottom;  // right and bottom exclusive
};
extern CellRect MapRect;

// Draw kinds of the chip records.
enum DrawKindId : uint8_t {
    DrawKindNone = 0, DrawKindGrass = 1, DrawKindCherry = 2, DrawKindPinkCherry = 3, DrawKindRipple = 4,
    DrawKindFootprint = 5, DrawKindFootprintSmall = 6, DrawKindLanding = 7, DrawKindGlow = 8, DrawKindGlow2 = 9,
};
// Terrain codes of layers 8 and 9 (low byte).
enum TerrainId : uint8_t {
    TerrainGround = 0, TerrainRaised = 1, TerrainFree = 2, TerrainWall = 3, TerrainLedgeDown = 4,
    TerrainLedgeLeft = 5, TerrainLedgeRight = 6, TerrainLedgeUp = 7, TerrainWater = 8, TerrainSign = 9,
    TerrainCurrent = 10, TerrainNoRun = 11, TerrainNoForm = 12, TerrainToFloor0 = 13, TerrainToFloor1 = 14,
    TerrainIce = 15, TerrainOutside = 255,
};
// The four ledges, each jumped down in its own direction.
inline bool IsLedgeTerrain(uint8_t t) { return t >= TerrainLedgeDown && t <= TerrainLedgeUp; }
// Still water and a current: only the boat moves on them.
inline bool IsWaterTerrain(uint8_t t) { return t == TerrainWater || t == TerrainCurrent; }
// Where wild dolls can be met: plain ground, raised ground and water.
inline bool IsEncounterTerrain(uint8_t t) { return t == TerrainGround || t == TerrainRaised || t == TerrainWater; }

// The cell at (floor, x, y); null outside 0-511 or for floor 2 and above.
MapCell* CellAt(uint8_t floor, int32_t x, int32_t y);
// Resets every cell of the map rectangle on both floors (map load).
void ResetMapCells();

CellRect GetViewRect(bool clamp);
CellRect GetViewRectWithMargin(int32_t margin);

void MarkCellTile(uint8_t floor, uint8_t already, float x, float y);
void MarkCellSprite(uint8_t floor, uint8_t already, float x, float y);
void MarkCellLanding(uint8_t floor, float x, float y);
void MarkCellTrack(uint8_t floor, uint8_t turn, uint8_t facing, uint8_t footOrPrevious, float x, float y);
void SetCellObject(uint8_t floor, uint16_t object, uint8_t link, float x, float y);
uint16_t GetCellObject(uint8_t floor, float x, float y);
void MarkPlayerCell(float x, float y, uint8_t value);
uint8_t IsPlayerCell(uint8_t floor, float x, float y);
uint16_t GetTerrainCode(uint8_t floor, float x, float y);

// Whether a walker leaving a cell of code `from` may enter a cell of code
// `to` by the terrain table (codes 13 and 14 count as free here).
bool CanPlayerEnter(float toX, float toY, float fromX, float fromY);
bool CanObjectEnter(uint8_t floor, uint8_t leash, uint8_t fullCheck, float toX, float toY, float fromX,
                    float fromY, float startX, float startY);

// The out-of-map pattern chips by layer, row and column (0 = none).
extern int32_t OutOfMapPattern[4][2][2];
// The cell pass of the field update over the view: counters, overlays, chip
// frames, then the presence shift. Stores the view rectangle it covered.
void RunChipPass();
