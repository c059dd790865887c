/*
 * Locates a save through a path held in a settings file, reads it whole into memory, and either
 * tests one story bit or copies its puppets into Progress. Both readers go through
 * ReadEarlierImage and stop with -1 before touching the record if it fails. The record starts
 * right after the SaveHeader, and the offsets from the header file count from there.
 */
#include "data/import.h"

#include <cstring>
#include <vector>

#include "data/new_game.h"
#include "data/puppet_make.h"
#include "data/scrambler.h"
#include "platform/files.h"
#include "platform/ini.h"

const SaveFormat EarlierSaveFormat = {"Ostranwelder", sizeof(SaveHeader) + kEarlierRecordSize, 5};
uint8_t EarlierClearedFlag = 0;

namespace {

constexpr const char* kNoKey = "notkey";

bool ReadEarlierImage(std::vector<uint8_t>& image) {
    return ReadSaveFileImage(EarlierSavePath(), EarlierSaveFormat, image, nullptr);
}

}  // namespace

std::string EarlierSettingsPath() {
    const std::string base = GetAppDataFolder();
    if (base.empty()) return {};
    return base + "/Quillmarsh/Ostranwelder/rv_tarn.ini";
}

std::string EarlierSavePath() {
    std::string folder = ReadProfileString(EarlierSettingsPath(), "InstallSettings", "InstallPath", kNoKey);
    std::string path = folder + "\\save\\rv_tarn.sav";
    // The install path may be written with backslashes, as is the suffix added above, so all
    // become slashes: "C:\G" gives "C:/G/save/rv_tarn.sav".
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

void InitEarlierProgressRecord(uint8_t* record) {
    for (int i = 0; i < kPartySize; ++i) {
        PuppetSlot slot;
        MakeLevel1Puppet(slot);
        std::memcpy(record + kEarlierPartyOffset + i * sizeof(PuppetSlot), &slot, sizeof slot);
    }
    StoredPuppet empty;
    ClearPuppetSlot(empty);
    for (int i = 0; i < kEarlierBoxCount * kBoxSlots; ++i)
        std::memcpy(record + kEarlierBoxesOffset + i * sizeof(StoredPuppet), &empty, sizeof empty);
}

int ReadEarlierSaveClearedFlag() {
    EarlierClearedFlag = 0;
    SaveLoadedFlag = 0;
    std::vector<uint8_t> image;
    if (!ReadEarlierImage(image)) return -1;
    // Mask 4 picks bit 2, so a byte of 6 gives 1 and a byte of 3 gives 0.
    EarlierClearedFlag = (image[sizeof(SaveHeader) + kEarlierClearedByteOffset] & 4) ? 1 : 0;
    return 0;
}

int ImportEarlierSavePuppets() {
    std::vector<uint8_t> image;
    if (!ReadEarlierImage(image)) return -1;
    ImportEarlierRecordPuppets(image.data() + sizeof(SaveHeader));
    return 0;
}

void ImportEarlierRecordPuppets(const uint8_t* record) {
    Progress.favouriteSpecies = 0;
    uint16_t favourite;
    // Offset 1085 is odd, so the two bytes are copied rather than read through a uint16_t pointer.
    std::memcpy(&favourite, record + kEarlierFavouriteOffset, sizeof favourite);
    if (GetDollSpecies(favourite).styles[0].kind == 0) favourite = 1;

    PartnerChoice partner;
    auto import = [&](PuppetRecord& puppet, StoredPuppet& target) {
        SnapPuppetExpToLevel(puppet);
        if (puppet.species == 0 || GetPuppetStyle(puppet).kind == 0) return;
        // A nonzero metPlace goes straight to its target slot; a zero one is offered to the shared
        // partner chooser, or dropped if its species cannot become a partner.
        if (puppet.metPlace != 0)
            PartnerChoice::Place(puppet, target, false);
        else if (CanBecomePartner(puppet.species))
            partner.Take(puppet, &target, false);
    };
    for (int i = 0; i < kPartySize; ++i) {
        PuppetSlot slot;
        std::memcpy(&slot, record + kEarlierPartyOffset + i * sizeof slot, sizeof slot);
        SetPuppetHeldItem(slot, 0);
        PuppetRecord puppet;
        DecodePuppetRecord(&slot.stored, &puppet);
        import(puppet, Progress.boxes[20][i]);
    }
    // Box b lands in box 21 + b with its slot kept, so 0 goes to 21 and 29 to 50; box 20 holds the
    // party.
    for (int b = 0; b < kEarlierBoxCount; ++b) {
        for (int s = 0; s < kBoxSlots; ++s) {
            StoredPuppet stored;
            std::memcpy(&stored, record + kEarlierBoxesOffset + (b * kBoxSlots + s) * sizeof stored, sizeof stored);
            PuppetRecord puppet;
            DecodePuppetRecord(&stored, &puppet);
            puppet.heldItem = 0;
            import(puppet, Progress.boxes[21 + b][s]);
        }
    }
    // Still 0 from the reset at the top, so the saved favourite, or species 1 in its place, is
    // used and a partner is made.
    if (Progress.favouriteSpecies == 0) {
        Progress.favouriteSpecies = favourite;
        PuppetRecord made{};
        MakePartnerPuppet(made);
        EncodePuppetRecord(&Progress.partnerPuppet, &made);
    }
    Progress.sex = record[kEarlierSexOffset];
}
