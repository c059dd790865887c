// The tournament party pick (scene 21): the player's six puppets (as the
// tournament record holds them, capped at level 50) beside the opponent's;
// three are picked without a time limit, and the battle against the current
// doll operator starts with them, returning to the field.
#pragma once

#include <cstdint>

#include "menus/party_pick.h"

struct TournamentPickRecord {
    int32_t state = 0;       // 0-4
    int32_t nextState = 0;
    uint8_t fadeOut = 0;
    int32_t alpha = 255;
    int32_t step = 0;        // 0 picking, 1 confirmed, 2 status view, 3 back from it
    PickGridRecord grid;
};
extern TournamentPickRecord TournamentPick;

void TournamentPickSceneUpdate();
