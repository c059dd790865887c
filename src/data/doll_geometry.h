// Where a battler's doll picture stands on the screen: its centre and its
// size class, from the species' style, the picture's rows in the height table
// and the battler's sprite state. The battle records own that state; callers
// pass the fields these helpers read.
#pragma once

#include <cstdint>

struct DollPicturePose {
    uint16_t species;  // shown species (512 or more reads species 0)
    uint8_t style;     // shown style
    uint8_t costume;   // picks one of the four picture variants
    int32_t side;      // 1 = the mirrored doll on the right; anything else side 0
    float offsetX;     // sprite offsets
    float offsetY;
    float scaleY;      // the sprite's vertical scale
};

struct DollImagePoint {
    float x, y;
};

DollImagePoint* GetDollImageCentre(const DollPicturePose& pose, DollImagePoint* out);
DollImagePoint* GetDollImageCentreUnscaled(const DollPicturePose& pose, DollImagePoint* out);
float GetDollSizeClass(const DollPicturePose& pose);
