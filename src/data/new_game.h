// A new game: the progress record's defaults, and the carry-over from a save
// of this game whose story was cleared (the party and the later boxes come
// along, one puppet becomes the stored partner). The partner helpers serve
// the event commands.
#pragma once

#include <cstdint>

#include "data/progress.h"
#include "platform/random.h"

inline constexpr const char* DefaultPlayerName = "Rowan";
constexpr uint32_t kCarriedOverFlag = 97;
constexpr uint16_t kCarriedOverPlace = 513;
// The map a new game starts on, at its start marker.
constexpr uint16_t kNewGameStartMap = 23;

// Whether a carried or imported puppet of `species` may become the partner:
// its species' first style is of kind 1. The encyclopedia's caught count
// (CountCaughtSpecies) counts only such species too.
bool CanBecomePartner(uint16_t species);
// The partner chosen while puppets are carried over or imported. A later
// candidate replaces the chosen one, which is then stored where it would have
// gone as an ordinary puppet (`target`; none for boxes that are not carried).
struct PartnerChoice {
    bool chosen = false;
    PuppetRecord held{};
    StoredPuppet* target = nullptr;
    bool heldRebase = false;
    // Makes `record` the live record's partner and favourite species.
    void Take(const PuppetRecord& record, StoredPuppet* fallback, bool rebase);
    // Stores an ordinary carried puppet: re-based to level 5 when asked, met
    // now at place 513, no partner mark, its species received.
    static void Place(PuppetRecord record, StoredPuppet& slot, bool rebase);
};

// The new-game defaults written into `record` (the live record in the game;
// the initial object activity table is loaded on the way); the player ids are
// drawn from `random`.
void ResetNewGame(ProgressRecord& record, RandomState& random = SharedRandom());
// 0 when puppets were carried over, -1 when only the defaults apply (no valid
// save, or its story not cleared).
int StartNewGameWithCarryOver();
// Event command: the stored partner into box 20 slot 29 (box 0 once story
// flag 97 is set), re-based to level 5.
void MovePartnerPuppetToBox();
void ClearPartnerPuppet();
int IsPartnerPuppetFavourite();
