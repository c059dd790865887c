// The encyclopedia (scene 11): the doll species in catalogue order. The
// caught list shows what the player has caught with picture, cost and
// caption; the favourite chooser shows every species under its character's
// name, and the chosen one becomes the favourite species (cancel clears it).
#pragma once

#include <cstdint>

#include "data/scene_ids.h"
#include <string>

constexpr int kCatalogueSize = 512;

enum EncyclopediaMode : uint8_t {
    EncyclopediaCaughtList = 0,
    EncyclopediaFavouriteChooser = 1,
};

// The cursor survives between openings of the same mode (and is reset for a
// new game).
enum EncyclopediaState : uint8_t {
    EncyclopediaBuildingList = 0,
    EncyclopediaLoading = 1,
    EncyclopediaFading = 2,  // in or out, then stateAfterFade
    EncyclopediaInput = 3,
    EncyclopediaLeaving = 4, // frees the pictures and leaves
};

struct EncyclopediaCursorRecord {
    int32_t scroll;  // catalogue position of the first row shown
    int32_t cursor;  // catalogue position under the cursor
};
extern EncyclopediaCursorRecord EncyclopediaCursor;

struct EncyclopediaStateRecord {
    EncyclopediaState state;
    EncyclopediaMode mode;
    SceneId returnScene;
    uint8_t fadeOut;        // 1 towards opaque
    EncyclopediaState stateAfterFade;
    int32_t fadeAlpha;
    uint16_t list[kCatalogueSize];    // species by catalogue position, 0 none
    uint8_t visible[kCatalogueSize];
    int32_t count;          // species listed
    int32_t span;           // one past the last catalogue position that holds a species
    int32_t rows;           // 7 in the caught list, 8 in the favourite chooser
    int32_t pictureClock;   // 0-5375, one per drawn frame
};
extern EncyclopediaStateRecord Encyclopedia;

// Opens the screen (return scene 8) in the mode; the caller writes scene 11.
void OpenEncyclopedia(EncyclopediaMode mode);
void EncyclopediaSceneUpdate();
// The scroll bar's y for the cursor (a list of one species keeps it at the top).
int EncyclopediaBarY();
// Draws the frame as the record stands (and steps the picture's clock).
void DrawEncyclopedia();

// The caption of a species ("doll%03d" when the file has none), read once from
// "DollCaption.csv" of the doll data folder.
const std::string& DollCaption(uint16_t species);
// Reads the captions when they have not been read yet (the boot chain does,
// so that no screen waits for them).
void LoadDollCaptions();
