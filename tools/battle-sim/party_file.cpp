#include "party_file.h"

#include <cstring>

#include "data/scrambler.h"

bool ReadPartyBytes(const std::vector<uint8_t>& bytes, PuppetSlot out[6], std::string& error) {
    if (bytes.size() != kPartyFileBytes) {
        error = "a party file holds " + std::to_string(kPartyFileBytes) + " bytes, not " +
                std::to_string(bytes.size());
        return false;
    }
    int puppets = 0;
    for (int k = 0; k < 6; ++k) {
        StoredPuppet stored;
        std::memcpy(&stored, bytes.data() + size_t(k) * sizeof stored, sizeof stored);
        PuppetRecord record;
        DecodePuppetRecord(&stored, &record);
        StoredPuppet again;
        EncodePuppetRecord(&again, &record);
        const std::string where = "slot " + std::to_string(k) + ": ";
        if (std::memcmp(&again, &stored, sizeof stored) != 0) {
            error = where + "the record is damaged (its sum does not match)";
            return false;
        }
        bool idsOk = record.species < kSpeciesCount && record.style < 4 && record.abilitySlot < 4 &&
                     record.heldItem < 1024;
        for (uint16_t skill : {record.skills[0], record.skills[1], record.skills[2], record.skills[3]})
            idsOk = idsOk && skill < kSkillCount;
        if (!idsOk) {
            error = where + "an id is out of range";
            return false;
        }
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
