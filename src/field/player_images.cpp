/*
 * Loads the talk pictures and the player's own sprites through the load queue. InitTalkImages has
 * to run first: it reads the table of existing pictures and decides which folder the player's
 * pictures come from, and both queuing functions rely on that.
 */
#include "field/player_images.h"

#include <cstdio>

#include "archive/data_file.h"
#include "data/data_paths.h"
#include "field/player_move.h"
#include "framework/load_queue.h"
#include "platform/image.h"

uint8_t StandCheckTable[kStandCharacters * kStandExpressions];
int StandImageTable[kStandCharacters][kStandExpressions];
uint8_t CustomPlayerImages = 0;

namespace {

void FolderPath(char (&out)[128], const char* folder, const char* name) {
    std::snprintf(out, sizeof out, "%s\\%s", folder, name);
}

// Loads a probe picture directly and deletes it again: true when it loaded
// and, when a size is asked for, has exactly that size.
bool ProbePicture(const char* name, int width, int height) {
    char path[128];
    FolderPath(path, kPlayerImageFolder, name);
    const int image = LoadImage(path, 0);
    // Both -1 and 0 count as a failed load.
    if (image == -1 || image == 0) return false;
    int w = 0, h = 0;
    GetImageSize(image, &w, &h);
    DeleteImage(image);
    // A width of 0 means that any size will do.
    return width == 0 || (w == width && h == height);
}

const char* PlayerFolder() { return CustomPlayerImages ? kPlayerImageFolder : kPlayerImageSubFolder; }

}  // namespace

void InitTalkImages() {
    char path[128];
    std::snprintf(path, sizeof path, "%s\\stand\\charaStandCheck.bin", kTalkImageFolder);
    UseGameArchiveSettings();
    ReadWholeFile(sizeof StandCheckTable, path, StandCheckTable);
    CustomPlayerImages = 0;
    // All five pictures have to pass, or none is used. The sizes match the cutting in
    // QueuePlayerChipImages: 3 by 16 cells of 32 make 96 by 512, and 2 by 8 make 64 by 256.
    if (ProbePicture("GirlStand.png", 0, 0) && ProbePicture("BoyStand.png", 0, 0) &&
        ProbePicture("GirlChip.png", 96, 512) && ProbePicture("BoyChip.png", 96, 512) &&
        ProbePicture("Boat.png", 64, 256))
        CustomPlayerImages = 1;
}

void QueueStandImages(uint16_t character) {
    char path[128];
    if (character == 0 || character >= kStandCharacters) return;
    // These two numbers are the player's pictures, with a single expression each.
    if (character == 1000 || character == 1001) {
        FolderPath(path, PlayerFolder(), character == 1000 ? "GirlStand.png" : "BoyStand.png");
        QueueImageLoad(path, &StandImageTable[character][0]);
        return;
    }
    for (int e = 0; e < kStandExpressions; ++e) {
        // Skips pictures that do not exist. Character 5 with expression 2 is entry 62 and the file
        // 005_02.png.
        if (StandCheckTable[character * kStandExpressions + e] == 0) continue;
        std::snprintf(path, sizeof path, "%s\\stand\\%03d_%02d.png", kTalkImageFolder, int(character), e);
        QueueImageLoad(path, &StandImageTable[character][e]);
    }
}

// Goes through the whole table, so callers need not remember which characters were queued.
void FreeStandImages() {
    for (auto& character : StandImageTable)
        for (int& image : character) ReleaseImage(&image);
}

void QueuePlayerChipImages() {
    char path[128];
    FolderPath(path, PlayerFolder(), "GirlChip.png");
    QueueDividedImageLoad(path, PlayerImages.chips[0], 48, 3, 16, 32, 32);
    FolderPath(path, PlayerFolder(), "BoyChip.png");
    QueueDividedImageLoad(path, PlayerImages.chips[1], 48, 3, 16, 32, 32);
    FolderPath(path, PlayerFolder(), "Boat.png");
    QueueDividedImageLoad(path, PlayerImages.boat, 16, 2, 8, 32, 32);
    // Comes from the subfolder even when replacement pictures are in use, as the start-up check
    // does not cover it.
    FolderPath(path, kPlayerImageSubFolder, "sukima.png");
    QueueImageLoad(path, &PlayerImages.flash);
}
