// The game's small fixed tables: item, skill-name, doll-name, ability, type
// chart, map-name, doll-height tables and the battle-background load flags.
// Each is read once, on first use, from the data files (comma-separated text,
// one small binary file) and is read-only afterwards. Whatever a file lacks
// keeps its default, so a missing or damaged file never stops the game.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/skill_doll.h"

constexpr int kItemCount = 1024;
constexpr int kAbilityCount = 512;
constexpr int kMapCount = 512;
constexpr int kMapLocationCount = 61;
constexpr int kLocationBgFlagCount = 976;
constexpr uint8_t kNoPocket = 255;

// One growable text per entry.
struct TextTable {
    std::vector<std::string> entries;
};
// The entry's text; "" for an index past the table.
const char* TableStringAt(const TextTable& table, uint16_t index);

// Per item id, column-wise.
struct ItemTable {
    TextTable names;
    TextTable descriptions;
    int32_t price[kItemCount];
    uint8_t pocket[kItemCount];    // 0-6, kNoPocket = cannot be owned
    uint8_t flagB[kItemCount];     // B-E: which commands the item menu offers (0/1)
    uint8_t flagC[kItemCount];
    uint8_t flagD[kItemCount];
    uint8_t flagE[kItemCount];
    uint8_t byteF[kItemCount];     // 1, 2: two kinds of use
    uint16_t skillId[kItemCount];  // the skill a skill card teaches
    uint8_t flagH[kItemCount];     // read by the battle rules
};

struct SkillNameTable {
    TextTable names;         // 1024
    TextTable descriptions;  // 1024
};

struct DollNameTable {
    TextTable names;    // 512, "DollName.csv"
    TextTable column1;  // 512, first column of "DollNameO.csv"
    TextTable column2;  // 512, second column
};

struct AbilityTable {
    TextTable names;         // 512
    TextTable descriptions;  // 512
};

// chart[attacking type][defending type], 1.0 = normal.
struct TypeChart {
    double chart[kTypeCount][kTypeCount];
};

struct MapNameTable {
    TextTable names;            // 512, by map number
    TextTable locationColumn1;  // 61
    TextTable locationColumn2;  // 61, the battle background picture prefix
};

// Rows of a doll picture, per species and picture variant (a puppet's costume).
struct DollHeight {
    int16_t top, bottom, midpoint;
};
struct DollHeightTable {
    DollHeight rows[kSpeciesCount][4];
};

// Loaders: write the defaults, then read the file over them.
void LoadItemTable(ItemTable& table);
void LoadSkillNameTable(SkillNameTable& table);
void LoadDollNameTables(DollNameTable& table);
void LoadAbilityTable(AbilityTable& table);
void LoadTypeChart(TypeChart& table);
void LoadMapNameTables(MapNameTable& table);
// A missing file leaves every row 0.
void LoadDollHeightTable(DollHeightTable& table);

// What the loaders do with the file's bytes once read (a file that cannot be
// read counts as empty, except for the height table's loader).
void ParseItemTable(std::span<const uint8_t> file, ItemTable& table);
void ParseSkillNameTable(std::span<const uint8_t> file, SkillNameTable& table);
void ParseDollNameTables(std::span<const uint8_t> names, std::span<const uint8_t> otherNames, DollNameTable& table);
void ParseAbilityTable(std::span<const uint8_t> file, AbilityTable& table);
void ParseTypeChart(std::span<const uint8_t> file, TypeChart& table);
void ParseMapNameTables(std::span<const uint8_t> names, std::span<const uint8_t> locationNames, MapNameTable& table);
void ParseDollHeightTable(std::span<const uint8_t> file, DollHeightTable& table);
// Reads "dat\rv_dat1\battle\locationBG\locationBGLoadFlag.bin" into the flags
// (kept at 0 and logged when the file is missing or not 976 bytes).
void LoadLocationBGFlags();

// Accessors: the table, built by its loader on the first call.
const ItemTable& GetItemTable();
// The item's category, its pocket byte (kNoPocket for ids of 1024 and above);
// category 5 items are those usable in battle.
uint8_t GetItemCategory(uint16_t item);
const SkillNameTable& GetSkillNameTable();
const DollNameTable& GetDollNameTable();
const AbilityTable& GetAbilityTable();
const TypeChart& GetTypeChart();
const MapNameTable& GetMapNameTable();
const DollHeightTable& GetDollHeightTable();
// One byte per battle background: whether it is loaded.
const uint8_t* GetLocationBgFlags();

// Reads a fixed-size binary data file whole over `out` when it has exactly
// `size` bytes; otherwise logs "%s can't be read\n" with the path, leaves `out`
// untouched and answers false.
bool ReadFixedSizeDataFile(const char* path, void* out, int64_t size);

// Formats a path into a 256-byte buffer (cut, never overflowed).
void FormatPath256(char* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
