// Scene 7, the options screen: a main page of ten rows (volumes, message
// speed, battle animations, key configuration, picture, window lock, drawing
// rate, leave, restore defaults) and a key page that assigns joypad inputs to
// the logical buttons. Volumes apply while they change; everything is saved
// when the screen is left. Drawn at half size into HalfScreen and stretched.
#pragma once

#include <cstdint>

struct OptionsStateRecord {
    uint8_t returnScene;   // scene to go back to
    uint8_t phase;         // 0 open, 1 load, 2 fade in, 3 main page, 4 key page, 5 fade out, 6 save and leave
    uint8_t cursorRow;     // main page row 0-9
    uint8_t keyPageRow;    // logical button being assigned
    uint8_t keyPageDone;   // every row of the key page assigned
    int32_t fadeAlpha;     // black overlay 0-255
    uint8_t bgmLeftFlash, bgmRightFlash, seLeftFlash, seRightFlash;  // arrow highlight frames left
    // mainBack, mainBox, cursor, onVolChange, keyBack, keyBox
    int images[6];
};
extern OptionsStateRecord OptionsState;

// Records the return scene and starts at phase 0; the caller then makes scene 7 current.
int OpenOptions(uint8_t returnScene);
void OptionsSceneUpdate();
void QueueOptionsImages();
void FreeOptionsImages();
