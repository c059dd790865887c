/*
 * Reads each listed battle table once, before any battle, and turns the first failure into a
 * one-line message. CheckBattleTables walks the list in order and stops at the first file that
 * can't be read, has the wrong size or is empty. It then hands that path to DataFileFault, which
 * looks the path up again to name the host file or archive at fault. Both apply the archive
 * settings before they touch a path, so either can be called first.
 */
#include "data/battle_tables.h"

#include <cstdint>
#include <vector>

#include "archive/data_file.h"
#include "archive/virtual_file.h"
#include "data/data_paths.h"
#include "data/skill_doll.h"
#include "platform/files.h"

namespace {

struct TableFile {
    const char* folder;
    const char* file;
    int64_t size;  // the exact size of a record file, 0 for a text table
};

// In the order a battle first needs them.
const TableFile kBattleTableFiles[] = {
    {kDollDataFolder, kSkillDataFile, kSkillDataFileSize},
    {kDollDataFolder, kDollDataFile, kDollDataFileSize},
    {kDollDataFolder, kSkillNameFile, 0},
    {kDollDataFolder, kAbilityDataFile, 0},
    {kDollDataFolder, kTypeChartFile, 0},
    {kItemDataFolder, kItemDataFile, 0},
    {kNameFolder, kDollNameFile, 0},
};

}  // namespace

std::string DataFileFault(const char* path, const std::string& what) {
    UseGameArchiveSettings();
    const VirtualFileSource source = LocateVirtualFile(path);
    switch (source.kind) {
    case VirtualFileSource::InArchive:
        return std::string(path) + " in " + source.hostPath + " " + what;
    case VirtualFileSource::UnreadableArchive:
        // An empty reason means the system does open the archive, so its content is to blame;
        // `what` is dropped in both cases.
        if (const std::string why = RegularFileFault(source.hostPath); !why.empty())
            return source.hostPath + " can't be read: " + why;
        return source.hostPath + " is not a readable archive (empty, cut short, damaged or made with another key)";
    case VirtualFileSource::PlainFile:
        break;
    }
    // With no host path there is no file to name, so the message gives the game path and the
    // folder searched.
    if (source.hostPath.empty()) return std::string(path) + " in the game folder " + GetGameFolder() + " " + what;
    // A file the system refuses: its reason, whatever the read made of it.
    if (const std::string why = RegularFileFault(source.hostPath); !why.empty())
        return source.hostPath + " can't be read: " + why;
    return source.hostPath + " " + what;
}

bool CheckBattleTables(std::string& fault) {
    UseGameArchiveSettings();
    std::vector<uint8_t> bytes;
    for (const TableFile& table : kBattleTableFiles) {
        const std::string path = DataFilePath(table.folder, table.file);
        if (!ReadWholeDataFile(path.c_str(), bytes)) {
            fault = DataFileFault(path.c_str(), "can't be read");
            return false;
        }
        // A size of 0 skips this test, leaving a text table only the emptiness test below.
        if (table.size != 0 && int64_t(bytes.size()) != table.size) {
            fault = DataFileFault(path.c_str(), "holds " + std::to_string(bytes.size()) + " bytes, not " +
                                                    std::to_string(table.size));
            return false;
        }
        if (bytes.empty()) {
            fault = DataFileFault(path.c_str(), "is empty");
            return false;
        }
    }
    return true;
}
