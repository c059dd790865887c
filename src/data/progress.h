// The progress record: everything the player has achieved, in one static
// record that is copied whole into the save. Its layout is the save payload's,
// so every offset is a file format. Menus, events, battles and the field
// change it through the accessors below, which keep its limits.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/puppet.h"

constexpr int kPartySize = 6;
constexpr int kBoxCount = 51;
constexpr int kBoxSlots = 30;
constexpr int kBoxesBeforeFlag7 = 20;  // usable boxes until story flag 7 is set
// Story flag 7: all kBoxCount boxes are in use, and from then on the
// encyclopedia counts every received species as caught.
constexpr uint32_t kAllBoxesFlag = 7;
// Story flag 3930: the story was cleared. A new game takes its party from such
// a save, and the ending may be skipped.
constexpr uint32_t kStoryClearedFlag = 3930;
// Story flag 8011: a tournament of 50 rounds or more was won. A new game keeps it.
constexpr uint32_t kTournamentFiftyRoundsFlag = 8011;
constexpr int kPocketCount = 7;
constexpr uint32_t kMaxMoney = 9999999;
constexpr int kMaxBattleCount = 9999;
constexpr int kResultHistoryLength = 30;

struct __attribute__((packed)) ProgressRecord {
    uint8_t sex;                     // 0 girl, 1 boy
    char playerName[32];
    uint32_t playerId;               // copied into new puppets as their owner
    uint32_t playerSecondId;
    uint32_t money;                  // at most kMaxMoney
    uint64_t playTimeFrames;
    uint8_t reserved53[4];
    uint16_t battleCount;            // at most 9999
    uint16_t winCount;               // at most 9999
    uint8_t caughtBits[64];          // by species: bit s % 8 of byte s / 8
    uint8_t receivedBits[64];        // species received by carry-over or gift
    uint8_t reserved189[896];
    uint16_t favouriteSpecies;
    uint16_t currentMap;
    uint16_t playerX, playerY;       // saved field position, whole units
    uint8_t playerDirection;
    uint16_t objectX[1024];          // map objects 1-1023; entry 0 unused
    uint16_t objectY[1024];
    uint8_t objectState1[1024];
    uint8_t objectState2[1024];      // entry 0 is the player's
    uint8_t reserved7238[128];
    uint8_t objectActiveBits[65536];   // bit map * 1024 + object
    uint8_t objectChangedBits[65536];  // set once play has changed the bit
    uint8_t storyFlags[1024];          // flag n: bit n % 8 of byte n / 8
    uint8_t operatorDefeatedBits[256];
    uint16_t respawnMap;             // where the player returns after a lost battle
    PuppetSlot party[kPartySize];
    StoredPuppet boxes[kBoxCount][kBoxSlots];
    uint8_t currentBox;
    char boxNames[kBoxCount][32];
    uint8_t itemCounts[1024];
    uint16_t itemOrder[1024];          // item ids by pocket range; entry 0 unused
    uint8_t mapBits[64];               // set and cleared by event commands
    uint32_t visitedTowns;
    uint8_t resultHistory[kResultHistoryLength];  // newest first: 1 win, 255 loss, 0 empty
    uint32_t fieldStateA;
    uint16_t fieldStateB;
    uint32_t eventCounter;
    uint8_t reserved373457[512];
    uint8_t fieldBits[64];
    uint8_t reserved374033[256];
    uint8_t musicHeardBits[13];        // by music id 0-103
    uint8_t networkTeam;               // 0 the party, 1-5 a row of six in box 50
    int32_t netBattleMusic;
    int32_t netStandPicture;
    uint32_t netTitle;
    uint8_t netShowName;
    uint8_t netNicknameOption;
    uint8_t netStatistics;
    uint32_t listenPort;
    uint8_t netSaveReplays;
    StoredPuppet partnerPuppet;
    uint8_t netRecording;
    uint8_t reserved374473[1898];
};
static_assert(sizeof(ProgressRecord) == 376371);
static_assert(offsetof(ProgressRecord, playerId) == 33 && offsetof(ProgressRecord, money) == 41);
static_assert(offsetof(ProgressRecord, playTimeFrames) == 45 && offsetof(ProgressRecord, battleCount) == 57);
static_assert(offsetof(ProgressRecord, caughtBits) == 61 && offsetof(ProgressRecord, receivedBits) == 125);
static_assert(offsetof(ProgressRecord, favouriteSpecies) == 1085 && offsetof(ProgressRecord, playerDirection) == 1093);
static_assert(offsetof(ProgressRecord, objectX) == 1094 && offsetof(ProgressRecord, objectY) == 3142);
static_assert(offsetof(ProgressRecord, objectState1) == 5190 && offsetof(ProgressRecord, objectState2) == 6214);
static_assert(offsetof(ProgressRecord, objectActiveBits) == 7366);
static_assert(offsetof(ProgressRecord, objectChangedBits) == 72902);
static_assert(offsetof(ProgressRecord, storyFlags) == 138438);
static_assert(offsetof(ProgressRecord, operatorDefeatedBits) == 139462);
static_assert(offsetof(ProgressRecord, respawnMap) == 139718 && offsetof(ProgressRecord, party) == 139720);
static_assert(offsetof(ProgressRecord, boxes) == 140674 && offsetof(ProgressRecord, currentBox) == 368644);
static_assert(offsetof(ProgressRecord, boxNames) == 368645 && offsetof(ProgressRecord, itemCounts) == 370277);
static_assert(offsetof(ProgressRecord, itemOrder) == 371301 && offsetof(ProgressRecord, mapBits) == 373349);
static_assert(offsetof(ProgressRecord, visitedTowns) == 373413 && offsetof(ProgressRecord, resultHistory) == 373417);
static_assert(offsetof(ProgressRecord, fieldStateA) == 373447 && offsetof(ProgressRecord, eventCounter) == 373453);
static_assert(offsetof(ProgressRecord, fieldBits) == 373969 && offsetof(ProgressRecord, musicHeardBits) == 374289);
static_assert(offsetof(ProgressRecord, networkTeam) == 374302 && offsetof(ProgressRecord, netBattleMusic) == 374303);
static_assert(offsetof(ProgressRecord, netShowName) == 374315 && offsetof(ProgressRecord, listenPort) == 374318);
static_assert(offsetof(ProgressRecord, netSaveReplays) == 374322);
static_assert(offsetof(ProgressRecord, partnerPuppet) == 374323 && offsetof(ProgressRecord, netRecording) == 374472);

// The live record (the save's payload) and the initial object activity table
// that the new game loads ("ObjFirstActivity.bin", bit layout of
// objectActiveBits).
extern ProgressRecord Progress;
extern uint8_t InitialObjectActivity[65536];

// The constructor: six level-1 empty party puppets, every box slot and the
// partner an empty stored puppet; other bytes are left as they are.
ProgressRecord& InitProgressRecord(ProgressRecord& record);

// Pocket k owns itemOrder entries PocketStart[k]..PocketEnd[k], which are
// also the pocket's item ids.
extern const uint16_t PocketStart[kPocketCount];
extern const uint16_t PocketEnd[kPocketCount];

// --- Player, flags and counters (the live record) ---
// Stored when shorter than 32 bytes and at most 10 characters (a code page
// 932 double-byte character counts once); otherwise the name stays.
void SetPlayerName(const char* name);
void SetMapObjectActive(uint32_t map, uint32_t object, int on);
int IsMapObjectActive(uint32_t map, uint32_t object);
void SetStoryFlag(uint32_t flag, int on);
int GetStoryFlag(uint32_t flag);
void MarkTownVisited(uint32_t town);
// The visited bit of a map (0-511; the town map travels only to visited maps).
void SetMapVisited(uint32_t map, int on);
int IsOperatorDefeated(uint32_t operatorId);
// Answers the sum before it was capped at kMaxMoney.
uint32_t AddMoney(uint32_t amount);
void IncrementBattleCounter();
void IncrementWinCounter();
float GetWinRate();
void SetCaughtBit(uint32_t species);
void SetReceivedBit(uint32_t species);
int GetCaughtBit(uint32_t species);
int CountCaughtSpecies();

// The same bit accessors on any record (the carry-over and the import work on
// copies).
int GetStoryFlag(const ProgressRecord& record, uint32_t flag);
void SetStoryFlag(ProgressRecord& record, uint32_t flag, int on);
void SetReceivedBit(ProgressRecord& record, uint32_t species);

// --- Party and boxes ---
// Null for slots other than 0-5.
PuppetSlot* GetPartySlot(uint32_t slot);
void HealParty();
void CompactParty();
void SwapPartySlots(uint32_t a, uint32_t b);
PuppetRecord* DecodePartyPuppet(uint32_t slot, PuppetRecord* out);
int CountPartyPuppets();
// Null record: the slot becomes a level-1 empty puppet.
void SetPartyPuppet(uint32_t slot, const PuppetRecord* record);
// Answers the slot's level (0 when the slot is not 0-5).
int SetPartyNickname(const char* name, uint32_t slot);
// 0 the party has room; 1 a box slot was found (its box becomes current);
// -1 every usable box is full.
int FindFreeBoxSlot();
// The number of boxes in use: kBoxesBeforeFlag7, or kBoxCount once
// kAllBoxesFlag is set.
int UsableBoxCount();
// The slot of the current box that FindFreeBoxSlot remembered, which the next
// boxed puppet fills (0-29).
extern uint8_t FreeBoxSlot;
// The party slot 0-5 that got it, 7 when it went into the current box, -1 when
// there was no room. Null record: the first empty party slot (or -1), nothing
// stored.
int AddPuppetToPartyOrBox(const PuppetRecord* record);
// Null outside boxes 0-50 and slots 0-29.
StoredPuppet* GetBoxPuppet(uint32_t box, uint32_t slot);
void SetBoxPuppet(uint32_t box, uint32_t slot, const StoredPuppet& stored);
// The box screen's selected box; the selection is the box screen's.
extern uint8_t SelectedBox;
// Its 32-byte name (not always ended by a zero); null when no box 0-50 is
// selected.
const char* GetSelectedBoxName();

// --- Items ---
int GetItemCount(uint32_t item);
// -1 (nothing changed) when the item has no pocket or the count would pass
// 255; else 0.
int AddItem(int count, uint32_t item);
int AddItem(ProgressRecord& record, int count, uint32_t item);
int RemoveItem(int count, uint32_t item);
void CompactItemPocket(uint8_t pocket);
// Answers the pocket's end index (0 for pocket 255).
int SortItemPocket(uint8_t pocket);
void MoveItemInPocket(uint32_t to, uint32_t from);
