// Fuzz target: the comma-separated data tables. The first input byte picks a
// table; the rest is written as that table's file(s) in a game folder of the
// target's own and the table is loaded from it as the game loads it.
#include <cstdint>
#include <memory>
#include <string>

#include "data/data_paths.h"
#include "data/tables.h"
#include "fuzz_folder.h"
#include "platform/log.h"

namespace {

std::string HostPath(const char* folder, const char* file) {
    std::string path = std::string(folder) + "/" + file;
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (SetLogEcho(false), true);
    (void)quiet;
    FuzzGameFolder();
    if (!data || size < 1) return 0;
    const uint8_t table = data[0] % 7;
    ++data, --size;
    static auto items = std::make_unique<ItemTable>();
    static auto skills = std::make_unique<SkillNameTable>();
    static auto dolls = std::make_unique<DollNameTable>();
    static auto abilities = std::make_unique<AbilityTable>();
    static auto chart = std::make_unique<TypeChart>();
    static auto maps = std::make_unique<MapNameTable>();
    static auto heights = std::make_unique<DollHeightTable>();
    switch (table) {
    case 0:
        WriteFuzzFile(HostPath(kItemDataFolder, kItemDataFile), data, size);
        LoadItemTable(*items);
        break;
    case 1:
        WriteFuzzFile(HostPath(kDollDataFolder, kSkillNameFile), data, size);
        LoadSkillNameTable(*skills);
        break;
    case 2:
        WriteFuzzFile(HostPath(kNameFolder, kDollNameFile), data, size);
        WriteFuzzFile(HostPath(kNameFolder, kDollOtherNameFile), data, size);
        LoadDollNameTables(*dolls);
        break;
    case 3:
        WriteFuzzFile(HostPath(kDollDataFolder, kAbilityDataFile), data, size);
        LoadAbilityTable(*abilities);
        break;
    case 4:
        WriteFuzzFile(HostPath(kDollDataFolder, kTypeChartFile), data, size);
        LoadTypeChart(*chart);
        break;
    case 5:
        WriteFuzzFile(HostPath(kNameFolder, kMapNameFile), data, size);
        WriteFuzzFile(HostPath(kNameFolder, kMapLocationNameFile), data, size);
        LoadMapNameTables(*maps);
        break;
    default:
        WriteFuzzFile(HostPath(kDollImageFolder, kDollHeightFile), data, size);
        LoadDollHeightTable(*heights);
        break;
    }
    TakeLogLines();
    return 0;
}
