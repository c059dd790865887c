// Drawing the field: both floors with their objects sorted into the chip
// layers by half-rows, the water picture with its sky and reflections, the
// glows, the wobble and the final composition on the screen.
#pragma once

#include <cstdint>

#include "field/map_cells.h"
#include "platform/draw.h"

struct FieldDrawRecord {
    float skyScroll;       // 0 to 3 x 1024
    int32_t wobble;        // 0-95
};
extern FieldDrawRecord FieldDraw;

struct ColourF {
    float r, g, b, a;
};
// The colour the field fills its overlay with; reset every frame.
extern ColourF FieldOverlayColour;
// The reset, run before every frame's scene update.
int ResetFieldOverlayColour();

// What the reflection layer shows at a map location.
enum SkyImageId : int8_t { SkyNone = -1, SkyCloud = 0, SkyGenmu = 1, SkyMugen = 2 };
struct LocationSky {
    int8_t sky;          // SkyImageId
    bool reflections;
};
LocationSky GetLocationSky(uint8_t location);

struct CameraPoint {
    float x, y;
};
// The half-row of a walker drawn at this pixel height.
int32_t DrawRowOf(float pixelY);

// The rows of the water and its reflection that the wobbling pieces can sample
// (up to 1.28 pixels beyond their cells, one texel further) for that part.
IntRect FieldWaterRows(bool heatShimmer);

void DrawField();
void DrawFieldFloor(uint8_t floor, int32_t playerRow, const CellRect& view, float cameraX, float cameraY);
