// The records that network battles and replays carry, as raw little-endian
// images without framing: a player's party record (996 bytes), the per-turn
// word (4) and the after-battle result message (17); the command packet is in
// battle/command_packet.h. Every offset is frozen below.
#pragma once

#include <cstddef>
#include <cstdint>

#include "battle/command_packet.h"
#include "data/puppet.h"

inline constexpr uint32_t kBattleDataVersion = 22103;
inline constexpr const char* kBattleGameId = "OstranwelderAP";

struct __attribute__((packed)) BattlePartyRecord {
    uint32_t title;             // row of the 45-row title table
    char name[32];
    StoredPuppet puppets[6];    // an empty slot holds the empty puppet's stored form
    uint16_t standPicture;
    char gameId[32];            // kBattleGameId, rest zero
    uint32_t dataVersion;       // kBattleDataVersion
    uint32_t sharedSeed;
    uint32_t recordKind;        // 0 cleared or tournament, 1 a session's full party, 2 a picked party
    uint32_t ruleSet;           // 0 see 6/pick 3, 1 free, 2 see 6/pick 6
    uint8_t shareNicknames;
    uint8_t showName;           // 0: the peer shows "Nameless"
    uint8_t showPeerNicknames;
    uint8_t recordingPreference;  // 0 ask, 1 do not record, 2 always
    uint8_t reserved[12];
};
static_assert(sizeof(BattlePartyRecord) == 996);
static_assert(offsetof(BattlePartyRecord, name) == 4 && offsetof(BattlePartyRecord, puppets) == 36);
static_assert(offsetof(BattlePartyRecord, standPicture) == 930 && offsetof(BattlePartyRecord, gameId) == 932);
static_assert(offsetof(BattlePartyRecord, dataVersion) == 964 && offsetof(BattlePartyRecord, sharedSeed) == 968);
static_assert(offsetof(BattlePartyRecord, recordKind) == 972 && offsetof(BattlePartyRecord, ruleSet) == 976);
static_assert(offsetof(BattlePartyRecord, shareNicknames) == 980 && offsetof(BattlePartyRecord, showName) == 981);
static_assert(offsetof(BattlePartyRecord, showPeerNicknames) == 982);
static_assert(offsetof(BattlePartyRecord, recordingPreference) == 983 && offsetof(BattlePartyRecord, reserved) == 984);

// Sent by each peer at the start of every turn.
struct __attribute__((packed)) TurnSyncWord {
    int32_t dataVersion;
};
static_assert(sizeof(TurnSyncWord) == 4);

inline constexpr uint32_t kBattleResultTag = 0x06B23E65;
struct __attribute__((packed)) BattleResultMessage {
    uint32_t tag;               // kBattleResultTag
    uint8_t result;             // from the sender's side: 1 won, 2 lost, 0 draw
    uint8_t zero[12];
};
static_assert(sizeof(BattleResultMessage) == 17 && offsetof(BattleResultMessage, result) == 4);

// The static instances, each holding six empty puppets from start-up.
struct BattlePartyRecordSet {
    BattlePartyRecord ownFull, peerFull;      // a network session's records
    BattlePartyRecord ownPicked, peerPicked;  // the picked parties of a network battle or replay
    BattlePartyRecord statisticsCopy;         // the own full record kept for the statistics upload
    BattlePartyRecord tournament;             // the player's party of a tournament battle
};
extern BattlePartyRecordSet BattlePartyRecords;

// Name and game id zeroed, six empty puppets, stand picture 0, kind 0 and the
// three name and nickname switches 1; title, version, seed, rules, recording
// preference and the reserved bytes stay.
void ClearBattlePartyRecord(BattlePartyRecord& record);
// Start-up: six empty puppets.
void InitBattlePartyRecord(BattlePartyRecord& record);
// Start-up initialiser of every instance (a static-records hook).
int InitBattlePartyRecords();
// Caps a stored puppet at level 50: above it, its experience becomes the
// level-50 threshold of its growth curve (0 for species 512 and above).
void CapStoredPuppetLevel50(StoredPuppet& stored);

// The tournament pick's state that building the tournament record resets.
struct TournamentPickStateRecord {
    uint8_t picks[6];   // 255 none
    int32_t pickCount;
    int32_t cursor;
    int32_t flags;
    uint16_t argument;  // the event's argument
};
extern TournamentPickStateRecord TournamentPickState;
// The tournament record from the party (each doll capped at level 50) for an
// event-started tournament battle; resets the pick state and keeps `argument`.
void BuildTournamentRecord(uint16_t argument);

// The empty puppet's stored form.
const StoredPuppet& EmptyStoredPuppet();
// "Nameless" or the record's name, into 32 bytes.
void PartyRecordShownName(const BattlePartyRecord& record, char out[32]);
