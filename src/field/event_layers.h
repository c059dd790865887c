// What events show over the field: the letterbox bars while a scripted
// program runs, the map-name banner, the full-screen fade overlay, the event
// picture, the plain message, the money window, the battle transitions and
// the message box of an event save. Drawn by the field into MainScreen.
#pragma once

#include <cstdint>

struct EventLayersRecord {
    int32_t letterboxHeight;   // 0..60
    int32_t framesSinceEvent;  // 0..30
    float bannerPosition;      // 0..60
    uint8_t bannerShowing;
    int32_t bannerCounter;
    char lastBannerText[32];
    int32_t cursorBlink;       // 0..47
};
extern EventLayersRecord EventLayers;

// The layers' part of the field reset (a game's start): the banner starts
// over and the last name is forgotten; from then on only a real change of
// name shows it.
void ResetEventLayers();
// Runs at the end of every RunEventCommands.
void UpdateLetterboxAndBanner();
// Moves the overlay alpha toward `target` by `step` (0 counts as 1): 1 while
// moving, 0 when reached.
int StepFadeOverlay(uint8_t colourKind, int32_t step, int32_t target);
// The frame counter of the way back from a battle: 1 while the field still
// fades in, 0 (and the transition over) when done.
int StepBattleReturn();

void DrawEventOverlay();
void DrawEventLayer();
void DrawMoneyWindow();
void DrawBattleTransition();
