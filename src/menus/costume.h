// The costume screen (scene 16): the player chooses which of its picture
// styles a party doll wears, with a large animated preview in three views.
// The doll is the party index in PartyMenuResult, chosen before the screen
// opens; the opener reads the cancelled flag once the screen has closed.
#pragma once

#include <cstdint>

#include "menus/menu_screen.h"

constexpr int kCostumeCount = 4;
// A fourth costume is offered from this many cumulative levels on (or with
// the doll's fourth-costume flag).
constexpr uint16_t kFourthCostumeLevels = 100;

enum CostumeSubState : int32_t {
    CostumeList = 0,
    CostumeReturnButton = 1,
    CostumeConfirm = 2,
    CostumeDone = 3,
};

struct CostumeStateRecord {
    MenuState state;         // MenuPrepare builds the list
    SceneId returnScene;
    uint8_t cancelled;       // 1 when left without a change
    uint16_t species;        // 0 when the party index is above 5
    uint8_t list[kCostumeCount];  // picture styles offered, in style order
    int32_t count;
    int32_t cursor;
    CostumeSubState subState;
    int32_t answerCursor;    // 0 yes, 1 no
    int32_t view;            // 0-2, the preview's animation
    int32_t previousView, viewCounter;
    int32_t overlayAlpha;
};
extern CostumeStateRecord Costume;

struct CostumeImagesRecord {
    int back, back2;
    int command[13];
    int commandCsr, footer;
    int itemBase[5];
};
extern CostumeImagesRecord CostumeImages;

// The names of the four picture styles.
extern const char CostumeNameTable[kCostumeCount][32];

// The event's opener: state 0, return to the field. The caller writes scene 16.
void OpenCostumeScreen();
void CostumeSceneUpdate();
void BuildCostumeList();
// The preview's cell of the doll's picture sheet this frame; advances the
// view counter (which restarts at the end of each view's cycle).
int StepCostumePreviewFrame();
// Draws the frame of the screen as its record stands (and steps the preview).
void DrawCostumeScreen();
