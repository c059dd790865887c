/*
 * Keeps the doll sheets' image handles and decides when they are loaded and freed. Queuing marks a
 * sheet as in use and hands its handle cells to the load queue; marking only sets a flag, and
 * ReleaseMarkedDollImages does the freeing later. LoadDollImageFlags has to run first, since a
 * style whose flag is 0 is never queued.
 */
#include "battle_scene/doll_pictures.h"

#include <cstdio>
#include <cstring>

#include "data/data_paths.h"
#include "data/species_ids.h"
#include "framework/load_queue.h"
#include "framework/scenes.h"
#include "platform/image.h"

DollPictureCacheRecord DollPictureCache;

namespace {

void QueueSheet(int sheet) {
    DollPictureCacheRecord& c = DollPictureCache;
    for (int style = 0; style < 4; ++style) {
        if (!c.loadFlags[sheet][style]) continue;
        c.inUse[sheet][style] = 1;
        // Withdraws an earlier release mark, so a sheet wanted again before the next release pass
        // is kept.
        c.releasePending[sheet][style] = 0;
        char path[256];
        std::snprintf(path, sizeof path, "%s\\img\\%03d_%03d.png", kDollImageFolder, sheet, style);
        bool waiting = false;  // already in the load queue, its handle still 0
        for (int i = 0; i < ImageLoadQueue.count && !waiting; ++i)
            waiting = ImageLoadQueue.target[i] == c.handles[sheet][style];
        // The queue holds the address of the cells, which is how the loop above recognises a
        // waiting sheet; queuing it twice would load it twice into the same cells.
        if (!waiting) QueueDividedImageLoad(path, c.handles[sheet][style], 16, 8, 2, 128, 128);
    }
}

void MarkSheet(int sheet) {
    for (int style = 0; style < 4; ++style) {
        DollPictureCache.inUse[sheet][style] = 0;
        DollPictureCache.releasePending[sheet][style] = 1;
    }
}

}  // namespace

int LoadDollImageFlags() {
    char path[256];
    std::snprintf(path, sizeof path, "%s\\img\\DollMainGLoadFlag.bin", kDollImageFolder);
    if (ReadWholeFile(sizeof DollPictureCache.loadFlags, path, DollPictureCache.loadFlags) != 0)
        std::memset(DollPictureCache.loadFlags, 0, sizeof DollPictureCache.loadFlags);
    // A failed read has already cleared the flags, possibly half filled, so the game goes on
    // without doll sheets and the result is 0 either way.
    return 0;
}

// Some species can change form in battle, so the sheets of those forms are queued along with their
// own.
void QueueDollImages(uint16_t species) {
    if (species == 0 || species >= 512) return;
    QueueSheet(species);
    switch (species) {
    case kSpeciesWithStatsForm: QueueSheet(kSpeciesStatsForm); break;
    case kSpeciesWithSeriousForm: QueueSheet(kSpeciesSeriousForm); break;
    case kSpeciesWithHalfHPForm: QueueSheet(kSpeciesHalfHPForm); break;
    case kSpeciesAppearanceForm0:
    case kSpeciesWithAppearanceForms:
        QueueSheet(kSpeciesAppearanceForm0);
        QueueSheet(kSpeciesAppearanceForm1);
        QueueSheet(kSpeciesAppearanceForm2);
        break;
    default: break;
    }
}

void MarkDollImagesForRelease(uint16_t species) {
    if (species >= 512) return;
    MarkSheet(species);
    if (species == kSpeciesWithHalfHPForm) MarkSheet(kSpeciesHalfHPForm);
}

void MarkAllDollImagesForRelease() {
    std::memset(DollPictureCache.inUse, 0, sizeof DollPictureCache.inUse);
    std::memset(DollPictureCache.releasePending, 1, sizeof DollPictureCache.releasePending);
}

int ReleaseMarkedDollImages() {
    DollPictureCacheRecord& c = DollPictureCache;
    for (int s = 0; s < 512; ++s)
        for (int style = 0; style < 4; ++style) {
            if (!c.releasePending[s][style]) continue;
            int32_t* cells = c.handles[s][style];
            // While the first cell is still loading, the sheet is passed over with its mark kept,
            // and a later call tries again.
            if (cells[0] != 0 && cells[0] != -1 && GetHandleLoadState(cells[0]) == 1) continue;
            if (cells[0] != 0 && cells[0] != -1) DeleteImage(cells[0]);
            // Zero means absent, so a freed handle can neither be drawn nor deleted a second time.
            std::memset(cells, 0, sizeof c.handles[s][style]);
            c.releasePending[s][style] = 0;
            c.inUse[s][style] = 0;
        }
    return 0;
}

int GetDollIconHandle(uint16_t species) { return species < 256 ? CommonImages.dollIcons[species] : 0; }
