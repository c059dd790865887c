/*
 * Turns a party of six stored records, read from a host file or from the game's own data, into the
 * slots a battle is fought with, and starts a battle between two such parties. LoadParty fetches
 * the raw bytes and passes them to ReadPartyBytes, which checks and decodes them slot by slot;
 * StartPartyBattle takes two finished parties. A refusal can come after earlier slots were already
 * written, so the output is usable only when the load returns true.
 */
#include "party_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "archive/data_file.h"
#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/battler.h"
#include "data/battle_tables.h"
#include "data/data_paths.h"
#include "data/scrambler.h"
#include "platform/files.h"

bool ReadPartyBytes(const std::vector<uint8_t>& bytes, PuppetSlot out[6], std::string& error) {
    if (bytes.size() != kPartyFileBytes) {
        error = "the party file holds " + std::to_string(bytes.size()) + " bytes, not " +
                std::to_string(kPartyFileBytes);
        return false;
    }
    int puppets = 0;
    for (int k = 0; k < 6; ++k) {
        StoredPuppet stored;
        std::memcpy(&stored, bytes.data() + size_t(k) * sizeof stored, sizeof stored);
        PuppetRecord record;
        DecodePuppetRecord(&stored, &record);
        StoredPuppet again;
        // The decode's own outcome is not consulted here: a record counts as intact only if
        // encoding it again gives back the very same bytes.
        EncodePuppetRecord(&again, &record);
        const std::string where = "slot " + std::to_string(k) + ": ";
        if (std::memcmp(&again, &stored, sizeof stored) != 0) {
            error = where + "the record is damaged (its sum does not match)";
            return false;
        }
        // An intact record can still carry ids beyond the game's tables, so they are checked
        // before CopyAndRefreshSlot gets it. One bad skill is enough to refuse the whole party.
        bool idsOk = record.species < kSpeciesCount && record.style < 4 && record.abilitySlot < 4 &&
                     record.heldItem < 1024;
        for (uint16_t skill : {record.skills[0], record.skills[1], record.skills[2], record.skills[3]})
            idsOk = idsOk && skill < kSkillCount;
        if (!idsOk) {
            error = where + "an id is out of range";
            return false;
        }
        // Species 0 is an empty slot: it is still filled, but not counted, so six of them are
        // refused below.
        if (record.species == 0) {
            MakeLevel1Puppet(out[k]);
        } else {
            CopyAndRefreshSlot(out[k], &record, 1);
            ++puppets;
        }
    }
    if (puppets == 0) {
        error = "the party has no puppet";
        return false;
    }
    return true;
}

namespace {

// A folder or a device opens but cannot be read as a party: refused with
// the reason, as a missing file is.
bool ReadHostFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& why) {
    const int fd = OpenRegularFileForReading(path, true, &why);
    if (fd < 0) return false;
    const bool read = ReadWholeDescriptor(fd, bytes);
    // Taken before close, which may overwrite errno.
    if (!read) why = std::strerror(errno);
    close(fd);
    return read;
}

// Refuses sizes above 1 MiB (1 << 20 bytes) before allocating, and a read that comes up short. An
// empty file passes here and fails the size check in ReadPartyBytes.
bool ReadGameFile(const std::string& gamePath, std::vector<uint8_t>& bytes) {
    UseGameArchiveSettings();
    const int64_t size = GetDataFileSize(gamePath.c_str());
    if (size < 0 || size > 1 << 20) return false;
    const int handle = OpenDataFile(gamePath.c_str());
    if (handle == 0) return false;
    bytes.resize(size_t(size));
    const int64_t got = ReadDataFile(bytes.data(), size, handle);
    CloseDataFile(handle);
    return got == size;
}

}  // namespace

// A non-null hostFile wins; demoFile is used only without one. The tool and label only word the
// messages.
bool LoadParty(const char* tool, const char* hostFile, const char* demoFile, PuppetSlot out[6], const char* label) {
    std::vector<uint8_t> bytes;
    std::string where;
    if (hostFile) {
        where = hostFile;
        std::string why;
        if (!ReadHostFile(hostFile, bytes, why)) {
            std::fprintf(stderr, "%s: %s party file %s can't be read: %s\n", tool, label, hostFile, why.c_str());
            return false;
        }
    } else {
        where = DataFilePath(kPartyScriptFolder, demoFile);
        if (!ReadGameFile(where, bytes)) {
            std::fprintf(stderr, "%s: %s demo party: %s\n", tool, label,
                         DataFileFault(where.c_str(), "can't be read").c_str());
            return false;
        }
    }
    std::string error;
    if (!ReadPartyBytes(bytes, out, error)) {
        if (hostFile)
            std::fprintf(stderr, "%s: %s party %s: %s\n", tool, label, where.c_str(), error.c_str());
        else  // names the archive it came from
            std::fprintf(stderr, "%s: %s demo party: %s\n", tool, label,
                         DataFileFault(where.c_str(), "is not a party: " + error).c_str());
        return false;
    }
    return true;
}

// Side 0 is played at aiA through SetHeadlessPlayer, while aiB goes into the battle state's
// aiLevel, cut to 8 bits.
void StartPartyBattle(const PuppetSlot (&parties)[2][6], uint32_t seed, int aiA, int aiB) {
    ClearHeadlessBattleLog();
    FillBattleSide(0, "Player", parties[0]);
    FillBattleSide(1, "Opponent", parties[1]);
    StartBattleRules(BattleOperator, FieldScene, 0, seed);
    GetBattleState().aiLevel = uint8_t(aiB);
    SetHeadlessPlayer(0, aiA);
}
