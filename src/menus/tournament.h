// The tournament: five classes of entrants of growing strength and the
// special entrants fixed to certain rounds, read from "dorudaz.csv"; one
// opponent is picked per round.
#pragma once

#include <cstdint>

#include "platform/random.h"

constexpr int kTournamentRows = 6;       // classes 0-4, then the special list
constexpr int kTournamentSpecialRow = 5;
constexpr int kTournamentEntrants = 256;

struct TournamentTableRecord {
    int16_t ids[kTournamentRows][kTournamentEntrants];     // .dod ids
    int32_t values[kTournamentRows][kTournamentEntrants];  // picture number of the entrant's field object
    int32_t counts[kTournamentRows];
    int32_t specialClass[kTournamentEntrants];             // the round + 1 a special entrant is fixed to
    uint8_t loaded;
};
extern TournamentTableRecord TournamentTable;

struct PickedEntrantRecord {
    int32_t row;    // 0-5
    int32_t index;
};
extern PickedEntrantRecord PickedEntrant;

// Fills the table from the list (a header line, then up to 256 rows of
// "name,class,id,value"). Rows with a negative id are logged and left out. A
// list that cannot be opened leaves every class empty.
void LoadTournamentEntrants();
// Picks the opponent of `round`: a special entrant fixed to it (made
// fightable again), else a random undefeated entrant of the round's class
// (rounds 0-9 class 0, ..., 40 and above class 4), else class 0, index 0.
// An empty class draws nothing.
void PickTournamentOpponent(int32_t round, RandomState& random = SharedRandom());
// The .dod id of the picked entrant (the table is loaded on first use).
uint16_t GetPickedOperatorId();
