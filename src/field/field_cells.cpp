#include "field/field_cells.h"

#include "framework/geometry.h"
#include "platform/image.h"

uint8_t ObjectTurnMode = TurnNone;
FieldMapView LoadedFieldMap;

uint8_t TurnDirection(uint8_t direction) {
    //                                   none  down  left  right up
    static const uint8_t kClockwise[5] = {0, DirLeft, DirUp, DirDown, DirRight};
    static const uint8_t kAnticlockwise[5] = {0, DirRight, DirDown, DirUp, DirLeft};
    if (direction > 4) return 0;
    if (ObjectTurnMode == TurnClockwise) return kClockwise[direction];
    if (ObjectTurnMode == TurnAnticlockwise) return kAnticlockwise[direction];
    return 0;
}

uint16_t GetMapCell(uint8_t layer, int32_t x, int32_t y) {
    const FieldMapView& m = LoadedFieldMap;
    if (!m.layers || layer >= m.layerCount) return 0;
    // A cell outside the map would read another layer's cells or past the
    // data: it reads as 0.
    if (x < 0 || y < 0 || x >= m.width || y >= m.height) return 0;
    const size_t plane = size_t(layer) * (m.bitsPerCell / 8) * size_t(m.width) * size_t(m.height);
    const size_t at = plane + (size_t(x) + size_t(y) * size_t(m.width)) * 2;
    if (at + 2 > m.layerBytes) return 0;
    return uint16_t(m.layers[at] | m.layers[at + 1] << 8);
}
