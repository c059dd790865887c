// The doll picture cache that the battle and the menus share: the sheets of
// 16 cells (128 x 128, 8 x 2) of each species and style, queued when a screen
// asks for them and freed, after the screen has gone, by the dispatcher's
// common tail (ReleaseMarkedDollImages after every scene update).
#pragma once

#include <cstdint>

struct DollPictureCacheRecord {
    uint8_t loadFlags[512][4];      // non-zero: the species has a sheet of that style
    int32_t handles[512][4][16];    // the sheet's cells; 0 absent, -1 failed
    uint8_t inUse[512][4];
    uint8_t releasePending[512][4];
};
extern DollPictureCacheRecord DollPictureCache;

// Reads "img\DollMainGLoadFlag.bin" of the doll picture folder (exactly 2048
// bytes) into the load flags; otherwise logs it and leaves every flag 0.
int LoadDollImageFlags();
// Queues the species' sheets (and the extra sheets some species show), each
// by its style's load flag; species 0 and 512 and above queue nothing.
void QueueDollImages(uint16_t species);
// Marks the species' sheets (and sheet 300 for species 62) for release.
void MarkDollImagesForRelease(uint16_t species);
// Marks every sheet for release.
void MarkAllDollImagesForRelease();
// Frees the marked sheets whose load has finished; a sheet still loading
// stays marked.
int ReleaseMarkedDollImages();
// The species' 40 x 40 icon from the common icon sheet (species 0-255); 0,
// which draws nothing, for the others.
int GetDollIconHandle(uint16_t species);
