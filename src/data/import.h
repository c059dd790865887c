// Import from the earlier edition: its settings file names its install
// folder, whose "save\rv_tarn.sav" uses the same container as this game's
// save with its own id text, record size and checksum step. A new game notes
// whether the earlier story was cleared; an event command imports the earlier
// party and boxes into boxes 20-50.
//
// The settings file is "Quillmarsh/Ostranwelder/rv_tarn.ini" under $APPDATA
// when that is set, else under $XDG_CONFIG_HOME (or ~/.config).
#pragma once

#include <cstdint>
#include <string>

#include "data/save_file.h"

constexpr size_t kEarlierRecordSize = 280795;
extern const SaveFormat EarlierSaveFormat;  // "Ostranwelder", 280979 bytes, 5 per step

// Offsets in the earlier progress record.
constexpr size_t kEarlierSexOffset = 0;
constexpr size_t kEarlierFavouriteOffset = 1085;
constexpr size_t kEarlierClearedByteOffset = 138639;  // bit 2: the story was cleared
constexpr size_t kEarlierPartyOffset = 139592;         // PuppetSlot[6]
constexpr size_t kEarlierBoxesOffset = 140546;         // StoredPuppet[30][30]
constexpr int kEarlierBoxCount = 30;

// 1 when the earlier save is valid and its story cleared.
extern uint8_t EarlierClearedFlag;

// The earlier settings file's host path.
std::string EarlierSettingsPath();
// The earlier save's host path from the settings file ("notkey" when the
// file or the key is missing, which names no save).
std::string EarlierSavePath();

// The earlier record's constructor on its 280795 bytes: six level-1 empty
// party slots and 900 empty stored puppets.
void InitEarlierProgressRecord(uint8_t* record);
// 0 when the earlier save was read (the flag then tells whether its story was
// cleared), -1 otherwise (flag 0). Clears the save-loaded flag first.
int ReadEarlierSaveClearedFlag();
// 0 when puppets were imported, -1 (nothing changed) when the earlier save is
// missing or invalid.
int ImportEarlierSavePuppets();
// The import itself, from the earlier record (kEarlierRecordSize bytes) of a
// save already read and checked.
void ImportEarlierRecordPuppets(const uint8_t* record);
