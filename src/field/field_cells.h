// The field's records that the shared helpers read, and those helpers: the
// object movement's turning mode, the full-screen overlay and the loaded map's
// cells.
#pragma once

#include <cstddef>
#include <cstdint>

// The way a spinning object turns.
enum ObjectTurnWay : uint8_t { TurnNone = 0, TurnAnticlockwise = 2, TurnClockwise = 3 };
// Set by the object movement for its two spinning movement kinds (an
// ObjectTurnWay).
extern uint8_t ObjectTurnMode;
// The field's full-screen overlay render target.
// The loaded map's layers, filled by the map loader (no layers while no map
// is loaded).
struct FieldMapView {
    int32_t width = 0, height = 0;
    uint8_t layerCount = 0, bitsPerCell = 0;
    const uint8_t* layers = nullptr;  // the layer planes, one after another
    size_t layerBytes = 0;            // bytes at `layers`
};
extern FieldMapView LoadedFieldMap;

// A quarter turn: ObjectTurnMode 3 clockwise on screen (down, left, up,
// right), 2 the other way; 0 stays 0, any other mode answers 0.
uint8_t TurnDirection(uint8_t direction);

// Fills the overlay with the four values cut to integers.

// The 16-bit cell of the loaded map's layer at column x, row y; 0 with no map,
// for a layer the map does not have, or for a cell outside the map.
uint16_t GetMapCell(uint8_t layer, int32_t x, int32_t y);
