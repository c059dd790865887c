// The doll operator: the one non-player opponent record, read whole from a
// 1066-byte ".dod" file. The battle takes the opponent's party, picture,
// music and intro text from it, the field its meeting music and the events
// its talks. The record is plain data of a file format, so it lives here,
// below every scene that reads it, with its loader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "data/puppet.h"

// The music of an operator record that no file has filled (ClearDollOperator);
// the battle music is also what an operator battle plays when the record's
// battle music is 0.
constexpr uint8_t kDefaultMeetingMusic = 75;
constexpr uint8_t kDefaultBattleMusic = 81;
constexpr uint8_t kDefaultVictoryMusic = 101;

struct __attribute__((packed)) DollOperatorRecord {
    char name[32];
    uint16_t standPicture;   // the battle shows "stand\%03d_00.png" of the talk pictures
    uint8_t meetingMusic;    // 0: the music stays when an event starts the battle
    uint8_t battleMusic;     // 0: kDefaultBattleMusic
    uint8_t victoryMusic;
    uint16_t talkBefore;     // talk ids, 0 = none
    uint16_t talkWon;
    uint16_t talkLost;
    uint8_t aiLevel;
    StoredPuppet puppets[6];
    char titleText[32];      // not empty: the intro names title and name
    uint8_t unused970;
    uint8_t tournament;      // replaced at load: 1 for a tournament battle
    uint8_t arrange;         // 1: the order bytes arrange the party
    uint8_t order[6];        // per doll: 0 left out, 1-6 its position
    uint8_t noItems;         // replaced at load: the command menu refuses items
    uint8_t copyParty;       // the operator fights with a copy of the player's party
    uint8_t reserved[85];
};
static_assert(sizeof(DollOperatorRecord) == 1066);
static_assert(offsetof(DollOperatorRecord, standPicture) == 32 && offsetof(DollOperatorRecord, meetingMusic) == 34);
static_assert(offsetof(DollOperatorRecord, talkBefore) == 37 && offsetof(DollOperatorRecord, talkLost) == 41);
static_assert(offsetof(DollOperatorRecord, aiLevel) == 43 && offsetof(DollOperatorRecord, puppets) == 44);
static_assert(offsetof(DollOperatorRecord, titleText) == 938 && offsetof(DollOperatorRecord, tournament) == 971);
static_assert(offsetof(DollOperatorRecord, arrange) == 972 && offsetof(DollOperatorRecord, order) == 973);
static_assert(offsetof(DollOperatorRecord, noItems) == 979 && offsetof(DollOperatorRecord, copyParty) == 980);
static_assert(offsetof(DollOperatorRecord, reserved) == 981);

constexpr int64_t kDollOperatorFileSize = int64_t(sizeof(DollOperatorRecord));
constexpr uint16_t kOperatorIdCount = 2048;

extern DollOperatorRecord DollOperator;
// The id of the last operator file loaded (0 for ids above 2047).
extern uint16_t CurrentOperatorId;

// The defaults of a record no file could fill: no name, title, picture or
// talks; meeting music 75, battle music 81, victory music 101; AI level 1;
// six empty dolls; every flag, order byte and reserved byte 0.
void ClearDollOperator(DollOperatorRecord& record);

// --- Loading ---

// Applies the defaults to DollOperator (start-up).
void InitDollOperatorRecord();
// Loads operator `id` (above 2047: 0) into DollOperator; CurrentOperatorId :=
// the id. The file must be exactly 1066 bytes; otherwise it is logged and the
// defaults apply. The tournament and no-items flags of the file never
// survive: both are `forTournament`. A record with the use-player's-party flag
// takes a copy of the party. A tournament operator's dolls fight at level 50.
void LoadDollOperator(uint16_t id, uint8_t forTournament);
// What the load does with a record once DollOperator holds the file's bytes:
// the flags above, the party copy and the tournament levels.
void TakeDollOperatorRecord(uint8_t forTournament);
// Reorders the dolls by the order bytes when the arrange flag is set (and the
// party is not the player's): position b - 1 := doll k for order byte b of
// doll k, gaps closed. Order bytes above 6 leave their doll out. Nothing
// changes when no doll lands in the first position.
void ArrangeOperatorParty();
// The talk after the battle: the won-talk when the current operator is
// defeated, else the lost-talk.
uint16_t GetOperatorAfterBattleTalk();
