#include "data/import.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "data/new_game.h"
#include "data/puppet_make.h"
#include "data/scrambler.h"

const SaveFormat EarlierSaveFormat = {"Ostranwelder", sizeof(SaveHeader) + kEarlierRecordSize, 5};
uint8_t EarlierClearedFlag = 0;

namespace {

constexpr const char* kNoKey = "notkey";
constexpr size_t kMaxProfileValue = 1023;

std::string Trim(const std::string& text) {
    size_t a = 0, b = text.size();
    while (a < b && std::isspace(static_cast<unsigned char>(text[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1]))) --b;
    return text.substr(a, b - a);
}

bool SameText(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// An INI profile string as Windows reads it: section and key names without
// regard to case, blanks around them dropped, one pair of quotes removed.
std::string ReadProfileString(const std::string& path, const char* section, const char* key, const char* fallback) {
    std::ifstream in(path);
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            const size_t close = line.find(']');
            inSection = close != std::string::npos && SameText(Trim(line.substr(1, close - 1)), section);
            continue;
        }
        const size_t equals = line.find('=');
        if (!inSection || equals == std::string::npos || !SameText(Trim(line.substr(0, equals)), key)) continue;
        std::string value = Trim(line.substr(equals + 1));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value.substr(0, kMaxProfileValue);
    }
    return fallback;
}

bool ReadEarlierImage(std::vector<uint8_t>& image) {
    return ReadSaveFileImage(EarlierSavePath(), EarlierSaveFormat, image, nullptr);
}

bool Style0IsKind1(uint16_t species) { return GetDollSpecies(species).styles[0].kind == 1; }

}  // namespace

std::string EarlierSettingsPath() {
    std::string base;
    if (const char* appData = std::getenv("APPDATA"); appData && *appData) {
        base = appData;
    } else if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : "") + "/.config";
    }
    return base + "/Quillmarsh/Ostranwelder/rv_tarn.ini";
}

std::string EarlierSavePath() {
    std::string folder = ReadProfileString(EarlierSettingsPath(), "InstallSettings", "InstallPath", kNoKey);
    std::string path = folder + "\\save\\rv_tarn.sav";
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
    EarlierClearedFlag = (image[sizeof(SaveHeader) + kEarlierClearedByteOffset] & 4) ? 1 : 0;
    return 0;
}

int ImportEarlierSavePuppets() {
    std::vector<uint8_t> image;
    if (!ReadEarlierImage(image)) return -1;
    uint8_t* record = image.data() + sizeof(SaveHeader);
    Progress.favouriteSpecies = 0;
    uint16_t favourite;
    std::memcpy(&favourite, record + kEarlierFavouriteOffset, sizeof favourite);
    if (GetDollSpecies(favourite).styles[0].kind == 0) favourite = 1;

    PartnerChoice partner;
    auto import = [&](PuppetRecord& puppet, StoredPuppet& target) {
        SnapPuppetExpToLevel(puppet);
        if (puppet.species == 0 || GetPuppetStyle(puppet).kind == 0) return;
        if (puppet.metPlace != 0)
            PartnerChoice::Place(puppet, target, false);
        else if (Style0IsKind1(puppet.species))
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
    if (Progress.favouriteSpecies == 0) {
        Progress.favouriteSpecies = favourite;
        PuppetRecord made;
        MakePartnerPuppet(made);
        EncodePuppetRecord(&Progress.partnerPuppet, &made);
    }
    Progress.sex = record[kEarlierSexOffset];
    return 0;
}
