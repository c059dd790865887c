/*
 * Builds the skill and species tables in static arrays and serves records from them. Each table is
 * made in the same order: defaults in every record, the file's image over them, then the names
 * from the name tables. The getters build their table on the first call and share it from then on,
 * so a card mark written through the one mutable getter is seen by the const ones too.
 */
#include "data/skill_doll.h"

#include <cstring>

#include "data/data_paths.h"
#include "data/tables.h"

static void LoadSkillDataBinary();

const char* const kTypeNames[kTypeCount] = {
    "None", "Void", "Fire",  "Water",  "Nature", "Earth",  "Steel", "Wind",  "Elec.",
    "Light", "Dark", "Nether", "Poison", "Fight.", "Illus.", "Sound", "Dream", "Warped",
};

const uint8_t CommonSkillLevels[5] = {7, 10, 14, 19, 24};
const uint8_t StyleSkillLevels[11] = {30, 36, 42, 49, 56, 63, 70, 78, 86, 94, 100};

namespace {

SkillRecord g_skillTable[kSkillCount];
DollRecord g_dollTable[kSpeciesCount];

// Copies a name into a 32-byte record field, cut to 31 bytes.
void CopyName(char (&field)[32], const char* name) {
    // The copy stops at 31 bytes, so the zero set here in the last byte stays as the terminator; a
    // 40-character name keeps its first 31.
    std::memset(field, 0, sizeof field);
    std::strncpy(field, name, sizeof field - 1);
}

void InitSkillRecord(SkillRecord& record) {
    std::memset(&record, 0, sizeof record);
    record.type = 1;
    record.power = 50;
    record.accuracy = 100;
    record.sp = 15;
    record.effectChance = 10;
}

}  // namespace

const SkillRecord* LoadSkillTable() {
    for (SkillRecord& record : g_skillTable) InitSkillRecord(record);
    LoadSkillDataBinary();
    return g_skillTable;
}

// Reads "dat\rv_dat6\doll\SkillData.sbs" over the table when its size is exact
// (else logs "%s can't be read\n"), then names every skill from the skill name
// table and sets ownIndex.
static void LoadSkillDataBinary() {
    char path[256];
    FormatPath256(path, "%s\\%s", kDollDataFolder, kSkillDataFile);
    ReadFixedSizeDataFile(path, g_skillTable, kSkillDataFileSize);
    const SkillNameTable& names = GetSkillNameTable();
    // Runs after the file read because the file's image covers these two fields as well; done
    // earlier, the names would be overwritten.
    for (int i = 0; i < kSkillCount; ++i) {
        CopyName(g_skillTable[i].name, TableStringAt(names.names, uint16_t(i)));
        g_skillTable[i].ownIndex = uint16_t(i);
    }
}

const SkillRecord* GetSkillDataTable() {
    static const SkillRecord* table = LoadSkillTable();
    return table;
}

const SkillRecord& GetSkillData(uint32_t skillId) {
    // The id is unsigned, so a -1 passed in arrives as 4294967295 and also reads record 0.
    return GetSkillDataTable()[skillId < kSkillCount ? skillId : 0];
}

static void InitDollStyle(DollStyle& style) {
    std::memset(&style, 0, sizeof style);
    style.type1 = 1;
    // Each base stat is a single byte, so this byte fill makes all six equal 5.
    std::memset(style.baseStats, 5, sizeof style.baseStats);
    style.sizeClass = 4;
}

void InitDollRecord(DollRecord& record) {
    std::memset(&record, 0, sizeof record);
    // The styles get kind 0, so a species counts as having no style unless the file supplies one.
    for (DollStyle& style : record.styles) InitDollStyle(style);
}

DollRecord* LoadDollTable(DollRecord* table) {
    for (int i = 0; i < kSpeciesCount; ++i) InitDollRecord(table[i]);
    char path[256];
    FormatPath256(path, "%s\\%s", kDollDataFolder, kDollDataFile);
    ReadFixedSizeDataFile(path, table, kDollDataFileSize);
    const DollNameTable& names = GetDollNameTable();
    for (int i = 0; i < kSpeciesCount; ++i) CopyName(table[i].name, TableStringAt(names.names, uint16_t(i)));
    return table;
}

namespace {

DollRecord* BuiltDollTable() {
    static DollRecord* table = LoadDollTable(g_dollTable);
    return table;
}

}  // namespace

const DollRecord* GetDollTable() { return BuiltDollTable(); }

const DollRecord& GetDollSpecies(uint32_t species) {
    return GetDollTable()[species < kSpeciesCount ? species : 0];
}

DollRecord& GetDollSpeciesForCardMarks(uint32_t species) {
    return BuiltDollTable()[species < kSpeciesCount ? species : 0];
}

