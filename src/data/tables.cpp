#include "data/tables.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "archive/data_file.h"
#include "data/csv_rows.h"
#include "data/data_paths.h"
#include "platform/cp932.h"
#include "platform/log.h"

namespace {

// Text fields are scanned into buffers of kTextBuffer bytes with the width
// TEXT_FIELD (a macro so that the compiler checks the formats), so a long field
// in a file is cut, never overflows; the rest of its row is not read.
constexpr int kTextBuffer = 1024;
#define TEXT_FIELD "%1023"

// Name lines keep at most this many bytes (the width in LoadNameLines).
constexpr int kNameLineMax = 255;

uint8_t g_locationBgFlags[kLocationBgFlagCount];

void FillDefaults(TextTable& table, int count, const char* pattern) {
    table.entries.assign(size_t(count), std::string());
    if (!pattern) return;
    char text[64];
    for (int i = 0; i < count; ++i) {
        std::snprintf(text, sizeof text, pattern, i);
        table.entries[size_t(i)] = text;
    }
}

// The rows of a table file (folder\file) after `headerLines` lines; false,
// with no rows and no log line, when it cannot be opened.
bool ReadTableRows(const char* folder, const char* file, int headerLines, CsvRowMode mode,
                   std::vector<std::string>& rows) {
    UseGameArchiveSettings();
    char path[256];
    FormatPath256(path, "%s\\%s", folder, file);
    return ReadCsvRows(path, headerLines, mode, rows);
}

// Turns every two-character sequence backslash-n into a line break. Double-byte
// characters are stepped over whole: their second byte may be a backslash.
std::string ExpandLineBreaks(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        const uint8_t c = uint8_t(*p);
        if (CharByteCount(p) == 2) {
            out += p[0];
            out += p[1];
            ++p;
        } else if (c == '\\' && p[1] == 'n') {
            out += '\n';
            ++p;
        } else {
            out += char(c);
        }
    }
    return out;
}

// Reads "%s,%s" rows into two columns, as many as the file holds.
void LoadTwoColumns(const char* file, TextTable& first, TextTable& second, int count) {
    std::vector<std::string> rows;
    ReadTableRows(kNameFolder, file, 0, kCsvTableRows, rows);
    char a[kTextBuffer], b[kTextBuffer];
    for (int i = 0; i < count && size_t(i) < rows.size(); ++i) {
        const int fields = std::sscanf(rows[size_t(i)].c_str(), TEXT_FIELD "[^,\r\n]," TEXT_FIELD "[^\r\n]", a, b);
        if (fields >= 1) first.entries[size_t(i)] = a;
        if (fields >= 2) second.entries[size_t(i)] = b;
    }
}

// One name per line (at most kNameLineMax bytes of it); an empty line keeps
// the default.
void LoadNameLines(const char* file, TextTable& table, int count) {
    std::vector<std::string> rows;
    ReadTableRows(kNameFolder, file, 0, kCsvEveryLine, rows);
    char name[kNameLineMax + 1];
    for (int i = 0; i < count && size_t(i) < rows.size(); ++i)
        if (std::sscanf(rows[size_t(i)].c_str(), "%255[^\r\n]", name) == 1) table.entries[size_t(i)] = name;
}

}  // namespace

const char* TableStringAt(const TextTable& table, uint16_t index) {
    return index < table.entries.size() ? table.entries[index].c_str() : "";
}

void FormatPath256(char* out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(out, 256, format, args);
    va_end(args);
}

bool ReadFixedSizeDataFile(const char* path, void* out, int64_t size) {
    UseGameArchiveSettings();
    // A file of another size, or a short read, keeps the defaults (and logs).
    return ReadWholeFile(size, path, out) == 0;
}

void LoadItemTable(ItemTable& table) {
    FillDefaults(table.names, kItemCount, nullptr);
    FillDefaults(table.descriptions, kItemCount, nullptr);
    std::memset(table.price, 0, sizeof table.price);
    std::memset(table.pocket, 0, sizeof table.pocket);
    std::memset(table.flagB, 0, sizeof table.flagB);
    std::memset(table.flagC, 0, sizeof table.flagC);
    std::memset(table.flagD, 0, sizeof table.flagD);
    std::memset(table.flagE, 0, sizeof table.flagE);
    std::memset(table.byteF, 0, sizeof table.byteF);
    std::memset(table.skillId, 0, sizeof table.skillId);
    std::memset(table.flagH, 0, sizeof table.flagH);
    std::vector<std::string> rows;
    ReadTableRows(kItemDataFolder, kItemDataFile, 1, kCsvTableRows, rows);
    char name[kTextBuffer], description[kTextBuffer];
    for (int i = 0; i < kItemCount && size_t(i) < rows.size(); ++i) {
        // Fields a broken row does not reach keep the item's defaults.
        int n[10] = {};  // id, price, pocket, B, C, E, D, F, skill id, H
        const int fields = std::sscanf(
            rows[size_t(i)].c_str(), "%11d," TEXT_FIELD "[^,\r\n],%11d,%11d,%11d,%11d,%11d,%11d,%11d,%11d,%11d," TEXT_FIELD "[^\r\n]", &n[0],
            name, &n[1], &n[2], &n[3], &n[4], &n[5], &n[6], &n[7], &n[8], &n[9], description);
        if (fields >= 2) table.names.entries[size_t(i)] = name;
        if (fields >= 3) table.price[i] = n[1];
        if (fields >= 4) table.pocket[i] = uint8_t(n[2]);
        if (fields >= 5) table.flagB[i] = n[3] == 1;
        if (fields >= 6) table.flagC[i] = n[4] == 1;
        if (fields >= 7) table.flagE[i] = n[5] == 1;
        if (fields >= 8) table.flagD[i] = n[6] == 1;
        if (fields >= 9) table.byteF[i] = uint8_t(n[7]);
        if (fields >= 10) table.skillId[i] = uint16_t(n[8]);
        if (fields >= 11) table.flagH[i] = n[9] == 1;
        if (fields >= 12) table.descriptions.entries[size_t(i)] = ExpandLineBreaks(description);
    }
}

void LoadSkillNameTable(SkillNameTable& table) {
    FillDefaults(table.names, kSkillCount, "Skill%03d");
    FillDefaults(table.descriptions, kSkillCount, "Skill%03d");
    std::vector<std::string> rows;
    ReadTableRows(kDollDataFolder, kSkillNameFile, 0, kCsvTableRows, rows);
    char name[kTextBuffer], description[kTextBuffer];
    for (int i = 0; i < kSkillCount && size_t(i) < rows.size(); ++i) {
        int id = 0, unused = 0;
        const int fields = std::sscanf(rows[size_t(i)].c_str(), "%11d," TEXT_FIELD "[^,\r\n],%11d," TEXT_FIELD "[^\r\n]",
                                       &id, name, &unused, description);
        if (fields >= 2) table.names.entries[size_t(i)] = name;
        if (fields >= 4) table.descriptions.entries[size_t(i)] = description;
    }
}

void LoadDollNameTables(DollNameTable& table) {
    FillDefaults(table.names, kSpeciesCount, "Doll%03d");
    FillDefaults(table.column1, kSpeciesCount, "Vesk%03d");
    FillDefaults(table.column2, kSpeciesCount, "Vesk%03d");
    LoadNameLines(kDollNameFile, table.names, kSpeciesCount);
    LoadTwoColumns(kDollOtherNameFile, table.column1, table.column2, kSpeciesCount);
}

void LoadAbilityTable(AbilityTable& table) {
    FillDefaults(table.names, kAbilityCount, "Ability%03d");
    FillDefaults(table.descriptions, kAbilityCount, "Ability%03d");
    std::vector<std::string> rows;
    ReadTableRows(kDollDataFolder, kAbilityDataFile, 0, kCsvTableRows, rows);
    char name[kTextBuffer], description[kTextBuffer];
    for (int i = 0; i < kAbilityCount && size_t(i) < rows.size(); ++i) {
        int id = 0;
        const int fields =
            std::sscanf(rows[size_t(i)].c_str(), "%11d," TEXT_FIELD "[^,\r\n]," TEXT_FIELD "[^\r\n]", &id, name, description);
        if (fields >= 2) table.names.entries[size_t(i)] = name;
        if (fields >= 3) table.descriptions.entries[size_t(i)] = description;
    }
}

void LoadTypeChart(TypeChart& table) {
    for (auto& row : table.chart)
        for (double& cell : row) cell = 1.0;
    std::vector<std::string> rows;
    ReadTableRows(kDollDataFolder, kTypeChartFile, 1, kCsvTableRows, rows);
    for (int r = 0; r < kTypeCount && size_t(r) < rows.size(); ++r) {
        int n[kTypeCount] = {};
        // The row's type name is not used.
        const int fields = std::sscanf(
            rows[size_t(r)].c_str(), "%*[^,\r\n],%11d,%11d,%11d,%11d,%11d,%11d,%11d,%11d,%11d,%11d,%11d,%11d,%11d,%11d,%11d,%11d,%11d,%11d",
            &n[0], &n[1], &n[2], &n[3], &n[4], &n[5], &n[6], &n[7], &n[8], &n[9], &n[10], &n[11], &n[12], &n[13],
            &n[14], &n[15], &n[16], &n[17]);
        for (int c = 0; c < fields && c < kTypeCount; ++c) table.chart[r][c] = n[c] * 0.5;
    }
}

void LoadMapNameTables(MapNameTable& table) {
    FillDefaults(table.names, kMapCount, "MAP%03d");
    FillDefaults(table.locationColumn1, kMapLocationCount, "location%03d");
    FillDefaults(table.locationColumn2, kMapLocationCount, "location%03d");
    LoadNameLines(kMapNameFile, table.names, kMapCount);
    LoadTwoColumns(kMapLocationNameFile, table.locationColumn1, table.locationColumn2, kMapLocationCount);
}

void LoadDollHeightTable(DollHeightTable& table) {
    std::memset(&table, 0, sizeof table);
    std::vector<std::string> rows;
    if (!ReadTableRows(kDollImageFolder, kDollHeightFile, 1, kCsvTableRows, rows)) return;
    for (int s = 0; s < kSpeciesCount; ++s) {
        DollHeight (&species)[4] = table.rows[s];
        int n[8];
        for (int v = 0; v < 4; ++v) {
            species[v] = DollHeight{0, 128, 0};
            n[2 * v] = 0;
            n[2 * v + 1] = 128;
        }
        if (size_t(s) >= rows.size()) continue;
        // Two texts (not used), then top and bottom of the four variants. A
        // row that yields no number still gets its midpoints from top 0 and
        // bottom 128.
        std::sscanf(rows[size_t(s)].c_str(), "%*[^,\r\n],%*[^,\r\n],%11d,%11d,%11d,%11d,%11d,%11d,%11d,%11d", &n[0], &n[1],
                    &n[2], &n[3], &n[4], &n[5], &n[6], &n[7]);
        for (int v = 0; v < 4; ++v) {
            int top = n[2 * v], bottom = n[2 * v + 1];
            if (top == 0 && bottom == 0) {
                top = 72;
                bottom = 127;
            }
            species[v] = DollHeight{int16_t(top), int16_t(bottom), int16_t(top + (bottom - top) / 2)};
        }
    }
}

void LoadLocationBGFlags() {
    char path[256];
    FormatPath256(path, "%s\\%s", kBattleDataFolder, kLocationBgFlagsFile);
    if (!ReadFixedSizeDataFile(path, g_locationBgFlags, kLocationBgFlagCount))
        std::memset(g_locationBgFlags, 0, sizeof g_locationBgFlags);
}

const uint8_t* GetLocationBgFlags() { return g_locationBgFlags; }

// Each table is built by its loader on the first call.
template <class Table, void (*Load)(Table&)>
const Table& BuiltOnFirstUse() {
    static Table* table = [] {
        static Table t;
        Load(t);
        return &t;
    }();
    return *table;
}

const ItemTable& GetItemTable() { return BuiltOnFirstUse<ItemTable, LoadItemTable>(); }
uint8_t GetItemCategory(uint16_t item) { return item < kItemCount ? GetItemTable().pocket[item] : kNoPocket; }
const SkillNameTable& GetSkillNameTable() { return BuiltOnFirstUse<SkillNameTable, LoadSkillNameTable>(); }
const DollNameTable& GetDollNameTable() { return BuiltOnFirstUse<DollNameTable, LoadDollNameTables>(); }
const AbilityTable& GetAbilityTable() { return BuiltOnFirstUse<AbilityTable, LoadAbilityTable>(); }
const TypeChart& GetTypeChart() { return BuiltOnFirstUse<TypeChart, LoadTypeChart>(); }
const MapNameTable& GetMapNameTable() { return BuiltOnFirstUse<MapNameTable, LoadMapNameTables>(); }
const DollHeightTable& GetDollHeightTable() { return BuiltOnFirstUse<DollHeightTable, LoadDollHeightTable>(); }
