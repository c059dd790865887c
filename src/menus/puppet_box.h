// The puppet box (scene 18): owned dolls move between the party and the 51
// storage boxes of the progress record, held items move between dolls, a
// marked group of one box moves together, boxes are renamed, and a doll's
// status or the bag can be opened. Every move is written into the progress
// record the moment it completes; the shown box is stored when the screen
// leaves.
#pragma once

#include <cstdint>

#include "data/puppet.h"
#include "menus/menu_screen.h"

enum PuppetBoxStep : uint8_t {
    BoxSetup = 0,
    BoxLoad = 1,
    BoxFadeIn = 2,
    BoxSwitch = 3,
    BoxShowDoll = 4,
    BoxPartyRow = 5,
    BoxNameBar = 6,
    BoxGrid = 7,
    BoxCommandMenu = 8,
    BoxFlight = 9,
    BoxFadeOut = 10,
    BoxLeave = 11,
};
enum BoxCarryMode : uint8_t { BoxCarryDolls = 0, BoxCarryItems = 1 };

// A doll's mark by its number, as the doll's panel names it: 0 before a
// reincarnation gives it one.
inline constexpr const char* kMarkNames[6] = {"No Mark",    "Red Mark",   "Blue Mark",
                                              "Black Mark", "White Mark", "Green Mark"};

// A place on the screen: a party place (0-5) or a slot (0-29) of a box.
struct BoxPlace {
    uint8_t inBox;  // 0 party, 1 box
    uint8_t box;
    uint8_t index;
};

// The command menu's item flows (`commandSubStep`).
enum BoxCommandStep : uint8_t {
    BoxCommandChoosing = 0,
    BoxCommandGiving = 1,  // back from the item screen: the item is given, then its result shows
    BoxCommandTaking = 2,  // the held item goes to the bag, then the result shows
};

struct PuppetBoxStateRecord {
    PuppetBoxStep state;
    PuppetBoxStep area;       // BoxPartyRow, BoxNameBar, BoxGrid; BoxCommandMenu: back into the command menu
    uint8_t menuAfterShow;    // 1: the doll being shown is the one the command menu opens on
    uint8_t sideFlag;         // 1 grid, 0 party row
    uint8_t shownBox;
    int8_t partyCursor, gridColumn, gridRow;
    BoxCarryMode carryMode;
    uint8_t carrying;
    uint8_t multiSelect;
    uint16_t carriedItem;
    uint16_t carriedSpecies;
    BoxPlace origin;          // the origin of a single doll or an item
    uint8_t groupOrigin[30];  // origin index of each carried doll of a group
    uint8_t carriedCount;
    uint16_t selectedSpecies, shownSpecies;
    BoxPlace shownPlace;      // where the shown doll stands (the panel reads it there)
    uint16_t partySpecies[6];
    uint16_t boxSpecies[3][30];  // previous, shown and next box
    uint8_t checkMarks[30];
    int8_t commandCursor;
    BoxCommandStep commandSubStep;
    uint16_t givenItem;
    uint8_t renameFlag;
    SceneId nextScene;
    int32_t fadeAlpha;
    int32_t stepFrames;       // frames in the current state
    int32_t areaFrames;       // frames since the area was entered
    int32_t resultFrames;     // a command result's time on screen
    int8_t switchDirection;
    float slide;
    float cursorX, cursorY;
    float panelOffset[2];
    float partyOffset[6];
    float partyOffsetTarget[6];  // where the party row's places slide during a flight
    // The drop or cancel flight.
    uint8_t flightCancel;
    uint16_t flightPicture;  // the doll species (doll mode) or item that flies, 0 for none
    PuppetBoxStep dropArea;
    BoxPlace dropTarget;
    float flightX, flightY, flightToX, flightToY;
    char help[96];
    int font;
};
extern PuppetBoxStateRecord PuppetBox;
// Copies of the shown box's dolls for display, and the carried dolls.
extern PuppetSlot BoxViewSlots[30];
extern PuppetSlot CarriedPuppets[30];

// Resets the screen (cursor in the grid's corner, return scene 8, the stored
// current box shown). The caller then writes scene 18.
void OpenPuppetBox();
// Scene 18, once per frame.
void PuppetBoxSceneUpdate();
// The name of a box as shown: bounded to its 32 bytes and checked with the
// name rule; a name that fails shows as the new-game name "Box %02d".
void FormatBoxName(char* out, int size, int box);

// The help line: a command result, the command menu's question, what is
// carried, or the prompt.
void FormatBoxHelp(char* out, int size);

struct PuppetBoxImagesRecord {
    int back1, back2, base, cursor1, cursor2, cCursor1, cCursor2;
    int boxCsr[2];
    int dollBase, commandMenu, commandMenu2, commandCsr, sModeCsr, messageBox, check, battleBox;
};
extern PuppetBoxImagesRecord PuppetBoxImages;
void FreePuppetBoxImages();
void DrawPuppetBox();
