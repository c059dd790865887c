#include "data/tables.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "archive/data_file.h"
#include "data/csv_rows.h"
#include "data/data_paths.h"
#include "platform/cp932.h"
#include "platform/log.h"

namespace {

// Text fields are scanned into buffers of kTextBuffer bytes, so a long field
// in a file is cut, never overflows; the rest of its row is not read.
constexpr int kTextBuffer = 1024;

// Name lines keep at most this many bytes (the width in ParseNameLines).
constexpr int kNameLineMax = 255;

uint8_t g_locationBgFlags[kLocationBgFlagCount];

// The table's entries set to the pattern's texts ("Skill%03d" gives Skill000,
// Skill001, ...), or to empty texts. Each pattern's texts are formatted once
// per process and copied from then on: a load costs no formatting.
void FillDefaults(TextTable& table, int count, const char* pattern) {
    if (!pattern) {
        table.entries.assign(size_t(count), std::string());
        return;
    }
    static std::map<std::pair<std::string, int>, std::vector<std::string>> made;
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    std::vector<std::string>& texts = made[{pattern, count}];
    if (texts.empty()) {
        texts.resize(size_t(count));
        char text[64];
        for (int i = 0; i < count; ++i) {
            std::snprintf(text, sizeof text, pattern, i);
            texts[size_t(i)] = text;
        }
    }
    table.entries = texts;
}

// A table file (folder\file) read whole; false, with no bytes and no log
// line, when it cannot be opened.
bool ReadTableFile(const char* folder, const char* file, std::vector<uint8_t>& bytes) {
    UseGameArchiveSettings();
    char path[256];
    FormatPath256(path, "%s\\%s", folder, file);
    return ReadWholeDataFile(path, bytes);
}

std::vector<uint8_t> TableFileBytes(const char* folder, const char* file) {
    std::vector<uint8_t> bytes;
    ReadTableFile(folder, file, bytes);
    return bytes;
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
void ParseTwoColumns(std::span<const uint8_t> file, TextTable& first, TextTable& second, int count) {
    char a[kTextBuffer], b[kTextBuffer];
    ForEachCsvRow(file.data(), file.size(), 0, kCsvTableRows, [&](const std::string& row, size_t i) {
        if (i >= size_t(count)) return false;
        const int fields = CsvRowScan(row.c_str()).Text(a, sizeof a).Comma().Rest(b, sizeof b).Fields();
        if (fields >= 1) first.entries[i] = a;
        if (fields >= 2) second.entries[i] = b;
        return true;
    });
}

// One name per line (at most kNameLineMax bytes of it); an empty line keeps
// the default.
void ParseNameLines(std::span<const uint8_t> file, TextTable& table, int count) {
    char name[kNameLineMax + 1];
    ForEachCsvRow(file.data(), file.size(), 0, kCsvEveryLine, [&](const std::string& row, size_t i) {
        if (i >= size_t(count)) return false;
        if (CsvRowScan(row.c_str()).Rest(name, sizeof name).Fields() == 1) table.entries[i] = name;
        return true;
    });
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

void LoadItemTable(ItemTable& table) { ParseItemTable(TableFileBytes(kItemDataFolder, kItemDataFile), table); }

void ParseItemTable(std::span<const uint8_t> file, ItemTable& table) {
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
    char name[kTextBuffer], description[kTextBuffer];
    ForEachCsvRow(file.data(), file.size(), 1, kCsvTableRows, [&](const std::string& row, size_t i) {
        if (i >= size_t(kItemCount)) return false;
        // Fields a broken row does not reach keep the item's defaults.
        int n[10] = {};  // id, price, pocket, B, C, E, D, F, skill id, H
        CsvRowScan scan(row.c_str());
        scan.Number(n[0]).Comma().Text(name, sizeof name);
        for (int k = 1; k < 10; ++k) scan.Comma().Number(n[k]);
        const int fields = scan.Comma().Rest(description, sizeof description).Fields();
        if (fields >= 2) table.names.entries[i] = name;
        if (fields >= 3) table.price[i] = n[1];
        if (fields >= 4) table.pocket[i] = uint8_t(n[2]);
        if (fields >= 5) table.flagB[i] = n[3] == 1;
        if (fields >= 6) table.flagC[i] = n[4] == 1;
        if (fields >= 7) table.flagE[i] = n[5] == 1;
        if (fields >= 8) table.flagD[i] = n[6] == 1;
        if (fields >= 9) table.byteF[i] = uint8_t(n[7]);
        if (fields >= 10) table.skillId[i] = uint16_t(n[8]);
        if (fields >= 11) table.flagH[i] = n[9] == 1;
        if (fields >= 12) table.descriptions.entries[i] = ExpandLineBreaks(description);
        return true;
    });
}

void LoadSkillNameTable(SkillNameTable& table) {
    ParseSkillNameTable(TableFileBytes(kDollDataFolder, kSkillNameFile), table);
}

void ParseSkillNameTable(std::span<const uint8_t> file, SkillNameTable& table) {
    FillDefaults(table.names, kSkillCount, "Skill%03d");
    FillDefaults(table.descriptions, kSkillCount, "Skill%03d");
    char name[kTextBuffer], description[kTextBuffer];
    ForEachCsvRow(file.data(), file.size(), 0, kCsvTableRows, [&](const std::string& row, size_t i) {
        if (i >= size_t(kSkillCount)) return false;
        int id = 0, unused = 0;
        const int fields = CsvRowScan(row.c_str())
                               .Number(id).Comma().Text(name, sizeof name).Comma().Number(unused).Comma()
                               .Rest(description, sizeof description)
                               .Fields();
        if (fields >= 2) table.names.entries[i] = name;
        if (fields >= 4) table.descriptions.entries[i] = description;
        return true;
    });
}

void LoadDollNameTables(DollNameTable& table) {
    ParseDollNameTables(TableFileBytes(kNameFolder, kDollNameFile), TableFileBytes(kNameFolder, kDollOtherNameFile), table);
}

void ParseDollNameTables(std::span<const uint8_t> names, std::span<const uint8_t> otherNames, DollNameTable& table) {
    FillDefaults(table.names, kSpeciesCount, "Doll%03d");
    FillDefaults(table.column1, kSpeciesCount, "Vesk%03d");
    FillDefaults(table.column2, kSpeciesCount, "Vesk%03d");
    ParseNameLines(names, table.names, kSpeciesCount);
    ParseTwoColumns(otherNames, table.column1, table.column2, kSpeciesCount);
}

void LoadAbilityTable(AbilityTable& table) {
    ParseAbilityTable(TableFileBytes(kDollDataFolder, kAbilityDataFile), table);
}

void ParseAbilityTable(std::span<const uint8_t> file, AbilityTable& table) {
    FillDefaults(table.names, kAbilityCount, "Ability%03d");
    FillDefaults(table.descriptions, kAbilityCount, "Ability%03d");
    char name[kTextBuffer], description[kTextBuffer];
    ForEachCsvRow(file.data(), file.size(), 0, kCsvTableRows, [&](const std::string& row, size_t i) {
        if (i >= size_t(kAbilityCount)) return false;
        int id = 0;
        const int fields = CsvRowScan(row.c_str())
                               .Number(id).Comma().Text(name, sizeof name).Comma().Rest(description, sizeof description)
                               .Fields();
        if (fields >= 2) table.names.entries[i] = name;
        if (fields >= 3) table.descriptions.entries[i] = description;
        return true;
    });
}

void LoadTypeChart(TypeChart& table) { ParseTypeChart(TableFileBytes(kDollDataFolder, kTypeChartFile), table); }

void ParseTypeChart(std::span<const uint8_t> file, TypeChart& table) {
    for (auto& row : table.chart)
        for (double& cell : row) cell = 1.0;
    ForEachCsvRow(file.data(), file.size(), 1, kCsvTableRows, [&](const std::string& row, size_t r) {
        if (r >= size_t(kTypeCount)) return false;
        int n[kTypeCount] = {};
        // The row's type name is not used.
        CsvRowScan scan(row.c_str());
        scan.SkipText();
        for (int c = 0; c < kTypeCount; ++c) scan.Comma().Number(n[c]);
        for (int c = 0; c < scan.Fields(); ++c) table.chart[r][c] = n[c] * 0.5;
        return true;
    });
}

void LoadMapNameTables(MapNameTable& table) {
    ParseMapNameTables(TableFileBytes(kNameFolder, kMapNameFile), TableFileBytes(kNameFolder, kMapLocationNameFile), table);
}

void ParseMapNameTables(std::span<const uint8_t> names, std::span<const uint8_t> locationNames, MapNameTable& table) {
    FillDefaults(table.names, kMapCount, "MAP%03d");
    FillDefaults(table.locationColumn1, kMapLocationCount, "location%03d");
    FillDefaults(table.locationColumn2, kMapLocationCount, "location%03d");
    ParseNameLines(names, table.names, kMapCount);
    ParseTwoColumns(locationNames, table.locationColumn1, table.locationColumn2, kMapLocationCount);
}

void LoadDollHeightTable(DollHeightTable& table) {
    std::vector<uint8_t> bytes;
    if (ReadTableFile(kDollImageFolder, kDollHeightFile, bytes)) ParseDollHeightTable(bytes, table);
    else std::memset(&table, 0, sizeof table);
}

void ParseDollHeightTable(std::span<const uint8_t> file, DollHeightTable& table) {
    // Species without a row get top 0, bottom 128 and midpoint 0.
    for (auto& species : table.rows)
        for (DollHeight& variant : species) variant = DollHeight{0, 128, 0};
    ForEachCsvRow(file.data(), file.size(), 1, kCsvTableRows, [&](const std::string& row, size_t s) {
        if (s >= size_t(kSpeciesCount)) return false;
        DollHeight (&species)[4] = table.rows[s];
        int n[8];
        for (int v = 0; v < 4; ++v) {
            n[2 * v] = 0;
            n[2 * v + 1] = 128;
        }
        // Two texts (not used), then top and bottom of the four variants. A
        // row that yields no number still gets its midpoints from top 0 and
        // bottom 128.
        CsvRowScan scan(row.c_str());
        scan.SkipText().Comma().SkipText();
        for (int k = 0; k < 8; ++k) scan.Comma().Number(n[k]);
        for (int v = 0; v < 4; ++v) {
            int top = n[2 * v], bottom = n[2 * v + 1];
            if (top == 0 && bottom == 0) {
                top = 72;
                bottom = 127;
            }
            // Worked in 64 bits: a damaged row's top and bottom can lie a
            // whole 32-bit range apart.
            const int64_t midpoint = int64_t(top) + (int64_t(bottom) - int64_t(top)) / 2;
            species[v] = DollHeight{int16_t(top), int16_t(bottom), int16_t(midpoint)};
        }
        return true;
    });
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
