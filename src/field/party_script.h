// Services of the event opcodes kept in the progress record: party scripts
// that replace the player's party, the 128 event counters, the tournament
// round counter and its reset, and the music-heard test.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/puppet.h"

constexpr int kEventCounterCount = 128;
constexpr int kEventCounterMax = 9999;
constexpr int kPartyScriptSize = 6 * int(sizeof(StoredPuppet));  // 894

// Progress record places of the event counters (128 x u16 at 374033) and
// the tournament round counter (i32 at 373453).
int32_t GetEventCounter(uint32_t counter);    // 0 for counters 128 and above
void SetEventCounter(uint32_t counter, int32_t value);
// counter := counter + amount, summed in full width (never wrapped to 16
// bits), then clamped to 0..9999.
void ChangeCounter(uint32_t counter, int16_t amount);
int32_t GetTournamentRound();
void SetTournamentRound(int32_t round);

// The tournament table lives with the menus; the composition fills this
// record so that the field can pick opponents and reset the tournament.
struct TournamentLinkRecord {
    // Every entrant operator id of every class (at most `capacity`).
    int (*listEntrants)(uint16_t* out, int capacity);
    void (*pickOpponent)(int32_t round);
    uint16_t (*pickedOperatorId)();
    // The bytes of the picked entrant, which an event save keeps as they were
    // while it saves a reset tournament.
    uint8_t* pickState;
    size_t pickStateSize;
    // The picture of the picked entrant's field object.
    uint16_t (*pickedEntrantImage)();
};
extern TournamentLinkRecord TournamentLink;
void PickTournamentOpponentForRound(int32_t round);
void ResetTournament();
// True when that music was heard; music numbers above 103 give false.
bool IsBgmHeard(uint8_t music);

void FillEmptyPartyScript(StoredPuppet out[6]);
// Reads a party script image: true when it is exactly six stored records.
bool ParsePartyScript(const uint8_t* data, size_t size, StoredPuppet out[6]);
// The party becomes the six dolls of the image, compacted.
void ApplyPartyScript(const StoredPuppet records[6]);
void LoadPartyScript(uint16_t script);
