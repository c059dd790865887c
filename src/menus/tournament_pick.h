// The tournament party pick (scene 21): the player's six puppets (as the
// tournament record holds them, capped at level 50) beside the opponent's;
// three are picked without a time limit, and the battle against the current
// doll operator starts with them, returning to the field.
#pragma once

#include <cstdint>

#include "menus/party_pick.h"

enum TournamentPickSceneState : int32_t {
    TournamentPickSettingUp = 0,
    TournamentPickLoading = 1,
    TournamentPickFading = 2,  // in or out, then nextState
    TournamentPickInputState = 3,
    TournamentPickLeaving = 4,
};
enum TournamentPickStep : int32_t {
    TournamentPickPicking = 0,
    TournamentPickConfirmed = 1,
    TournamentPickOpeningStatus = 2,  // the status view opens after the fade
    TournamentPickBackFromStatus = 3,
};

struct TournamentPickRecord {
    TournamentPickSceneState state = TournamentPickSettingUp;
    TournamentPickSceneState nextState = TournamentPickSettingUp;
    uint8_t fadeOut = 0;
    int32_t alpha = 255;
    TournamentPickStep step = TournamentPickPicking;
    PickGridRecord grid;
};
extern TournamentPickRecord TournamentPick;

void TournamentPickSceneUpdate();
// Both parties, the pick cursor and the hints, under the fade.
void DrawTournamentPick();
