// Scene 7, the options screen: a main page of ten rows (volumes, message
// speed, battle animations, key configuration, picture, window lock, drawing
// rate, leave, restore defaults) and a key page that assigns joypad inputs to
// the logical buttons. Volumes apply while they change; everything is saved
// when the screen is left. Drawn at half size into HalfScreen and stretched.
#pragma once

#include <cstdint>

#include "data/scene_ids.h"

enum OptionsPhase : uint8_t {
    OptionsOpening = 0,
    OptionsLoading = 1,
    OptionsFadingIn = 2,
    OptionsMainPage = 3,
    OptionsKeyPage = 4,
    OptionsFadingOut = 5,
    OptionsSavingAndLeaving = 6,
};

// The main page's rows, top to bottom; the defaults row sits beside the leave row.
enum OptionsRow : uint8_t {
    OptionsRowMusicVolume = 0,
    OptionsRowSoundVolume = 1,
    OptionsRowMessageSpeed = 2,
    OptionsRowBattleAnimations = 3,
    OptionsRowKeys = 4,
    OptionsRowPicture = 5,
    OptionsRowWindowLock = 6,
    OptionsRowDrawingRate = 7,
    OptionsRowLeave = 8,
    OptionsRowDefaults = 9,
};

struct OptionsStateRecord {
    SceneId returnScene;   // scene to go back to
    OptionsPhase phase;
    uint8_t cursorRow;     // OptionsRow
    uint8_t keyPageRow;    // logical button being assigned
    uint8_t keyPageDone;   // every row of the key page assigned
    int32_t fadeAlpha;     // black overlay 0-255
    uint8_t bgmLeftFlash, bgmRightFlash, seLeftFlash, seRightFlash;  // arrow highlight frames left
    // mainBack, mainBox, cursor, onVolChange, keyBack, keyBox
    int images[6];
};
extern OptionsStateRecord OptionsState;

// Records the return scene and starts at OptionsOpening; the caller then makes scene 7 current.
int OpenOptions(SceneId returnScene);
void OptionsSceneUpdate();
void QueueOptionsImages();
void FreeOptionsImages();
// The two pages' input, once per frame of their phase, and the frame's drawing.
void OptionsMainPageInput();
void OptionsKeyPageInput();
void DrawOptions();
