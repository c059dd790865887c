// Fuzz target: the comma-separated data tables. The first input byte picks a
// table; the rest is taken as that table's file (as both files of a table
// read from two) and parsed as the game's loader parses the file it read.
#include <cstdint>
#include <memory>
#include <span>

#include "data/tables.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (SetLogEcho(false), true);
    (void)quiet;
    if (!data || size < 1) return 0;
    const uint8_t table = data[0] % 7;
    const std::span<const uint8_t> file(data + 1, size - 1);
    static auto items = std::make_unique<ItemTable>();
    static auto skills = std::make_unique<SkillNameTable>();
    static auto dolls = std::make_unique<DollNameTable>();
    static auto abilities = std::make_unique<AbilityTable>();
    static auto chart = std::make_unique<TypeChart>();
    static auto maps = std::make_unique<MapNameTable>();
    static auto heights = std::make_unique<DollHeightTable>();
    switch (table) {
    case 0: ParseItemTable(file, *items); break;
    case 1: ParseSkillNameTable(file, *skills); break;
    case 2: ParseDollNameTables(file, file, *dolls); break;
    case 3: ParseAbilityTable(file, *abilities); break;
    case 4: ParseTypeChart(file, *chart); break;
    case 5: ParseMapNameTables(file, file, *maps); break;
    default: ParseDollHeightTable(file, *heights); break;
    }
    TakeLogLines();
    return 0;
}
