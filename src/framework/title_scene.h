// Scene 6, the title screen: an animated picture with a bobbing logo,
// twinkling stars and a walking figure, the four-item menu (New game,
// Continue, Options, Quit) and the version number, over the title music.
// Continue is offered only when a valid save exists. Idle long enough after
// the title music has ended, it goes back to play the opening again.
#pragma once

#include <cstdint>

#include "data/scene_ids.h"

struct TitleStar {
    int32_t angle;
    int32_t x;
    int32_t y;
};

enum TitleScreenStep : uint8_t {
    TitleSettingUp = 0,
    TitleLoading = 1,
    TitleFadingIn = 2,
    TitleInMenu = 3,
    TitleFadingOut = 4,
    TitleLeaving = 5,
    TitlePausingBeforeField = 6,
};

// The menu's entries, top to bottom.
enum TitleMenuEntry : int32_t { TitleNewGame = 0, TitleContinue = 1, TitleOptions = 2, TitleQuit = 3 };

struct TitleStateRecord {
    TitleScreenStep step;
    SceneId nextScene;       // chosen in the menu
    int32_t fadeLevel;       // full-screen overlay, 255 at set-up
    int32_t flashLevel;      // the logo flash, falls by 24 per menu frame
    int32_t cursor;          // TitleMenuEntry
    int32_t highlight;       // 0-255: the cursor wipes in again after each move
    int32_t frameCounter;    // per menu frame, modulo 207360
    uint8_t savePresent;     // a valid save was found by the last check
    uint8_t keepImages;      // set by the idle timeout: the images stay loaded
    uint8_t whiteOut;        // set by the opening: load and fade in from white
    int32_t pauseCounter;    // frames of the pause before the field
    int32_t idleCounter;     // frames since the title music stopped
    TitleStar stars[32];
};
extern TitleStateRecord TitleState;

struct TitleImagesRecord {
    int logoStr, logoBase, logoFlare, logoEf, sky, ground, cursor, cursorBlend, hosi2, brindlecast, tuki, kisinjo;
    int ani[4];
    int menu[4];  // 0 New game, 1 Options, 2 Quit, 3 Continue
    int hosi[3];
    int logoTarget;  // 910 x 390 work target of the logo's sheen
    int smallFont;   // the version number's font
};
extern TitleImagesRecord TitleImages;

// Scene 6's update: 8 on the frame it switches to the field, else 6.
uint8_t TitleSceneUpdate();
// Set-up and the save check (also run by the boot chain).
void PrepareTitleScreen();
void QueueTitleImages();  // skips what is loaded
int FreeTitleImages();    // 0; does nothing while the images are kept
void TitleMenu();
// The title's frame from the state record: the highlight rises and the
// stars turn as it draws.
void DrawTitle();
