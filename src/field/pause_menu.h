// The field's pause menu: a bar of six item icons (party, bag, profile,
// encyclopedia, save, options) with a help text, and a bottom row with Close
// and End (back to the title). Saving runs on the save thread while the menu
// shows its saving message; the other items fade the field out, open their
// screen and come back to the menu afterwards.
#pragma once

#include <cstdint>

#include "framework/scenes.h"

enum PauseMenuStateId : uint8_t {
    PauseClosed = 0, PauseSlidingIn = 1, PauseMenu = 2, PauseSaving = 3, PauseToTitle = 4, PauseFadingOut = 5,
    PauseSlidingOut = 6,
};

// The menu's six items, left to right.
enum PauseMenuItem : uint8_t {
    PauseItemParty = 0,
    PauseItemBag = 1,
    PauseItemProfile = 2,
    PauseItemEncyclopedia = 3,
    PauseItemSave = 4,
    PauseItemOptions = 5,
};

// The steps of the save and the return-to-title dialogs (the latter asks and
// answers only).
enum PauseDialogStep : int32_t {
    PauseDialogAsk = 0,     // the question types out
    PauseDialogAnswer = 1,  // yes or no
    PauseDialogSaving = 2,  // "Saving." while the save thread runs
    PauseDialogSaved = 3,   // how the save went
    PauseDialogDone = 4,    // back to the menu
};

struct PauseMenuRecord {
    uint8_t open;
    PauseMenuStateId state;
    PauseDialogStep dialogStep;
    uint8_t cursor;        // a PauseMenuItem
    uint8_t bottomFocus;
    int32_t bottomCursor;  // 0 Close, 1 End
    int32_t yesNoCursor;   // 0 Yes, 1 No
    int32_t saveCounter, fadeCounter;
    SceneId nextScene;
    uint8_t available[6];
    uint8_t availableCount;
    uint16_t leadSpecies;
    char help[6][160];
    float offset;          // y of the icon row: -72 hidden .. 46
};
extern PauseMenuRecord PauseMenuState;

struct PauseImagesRecord {
    int textBox, close, end, yesNoBox;
    int icons[6];
};
extern PauseImagesRecord PauseImages;

// The screens of the items that the framework does not own; filled by the
// menus when they register (a missing one is entered by its scene alone).
struct PauseScreenLinkRecord {
    void (*openProfile)(SceneId returnScene);
    void (*openEncyclopedia)(SceneId returnScene);
};
extern PauseScreenLinkRecord PauseScreenLink;

void QueuePauseImages();
// The field reset's part: closed, the cursor home, items 1-5 offered.
void ResetPauseMenu();
void OpenPauseMenu();
bool PauseMenuOpen();
void PauseMenuUpdate();
void DrawPauseMenu();
