// Fuzz target: the import from the earlier edition. The first input byte
// picks what the rest is:
//   0: the earlier settings file (an INI naming the install folder), read for
//      the save's path and then the save looked up there;
//   1: the earlier save file itself, in the install folder that a settings
//      file (written once) names; a save that reads is imported;
//   2: the earlier record's party and boxes (from its cleared-story byte on),
//      over a record made once as the earlier edition makes it, imported as
//      a record from a save that read and checked (a valid container for
//      every input would cost a whole pack and unpack of the record each:
//      the container is the save target's and mode 1's).
// Everything lives in a folder of the target's own.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/import.h"
#include "data/progress.h"
#include "fuzz_folder.h"
#include "platform/log.h"

namespace {

const std::string kSettings = "Quillmarsh/Ostranwelder/rv_tarn.ini";
const std::string kSave = "earlier/save/rv_tarn.sav";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Two settings folders: one that the inputs of mode 0 write, one written
    // once that names the install folder.
    static const std::string folder = [] {
        SetLogEcho(false);
        const std::string game = FuzzGameFolder();
        unsetenv("APPDATA");
        const std::string ini = "[InstallSettings]\r\nInstallPath=" + game + "/earlier\r\n";
        WriteFuzzFile("fixed/" + kSettings, reinterpret_cast<const uint8_t*>(ini.data()), ini.size());
        return game;
    }();
    static const std::string inputConfig = folder + "/config", fixedConfig = folder + "/fixed";
    if (!data || size < 1) return 0;
    const uint8_t mode = data[0] % 3;
    ++data, --size;
    if (mode == 0) {
        setenv("XDG_CONFIG_HOME", inputConfig.c_str(), 1);
        WriteFuzzFile("config/" + kSettings, data, size);
        ReadEarlierSaveClearedFlag();
    } else if (mode == 1) {
        setenv("XDG_CONFIG_HOME", fixedConfig.c_str(), 1);
        WriteFuzzFile(kSave, data, size);
        if (ReadEarlierSaveClearedFlag() == 0) {
            Progress = ProgressRecord{};
            ImportEarlierSavePuppets();
        }
    } else {
        static const std::vector<uint8_t> made = [] {
            std::vector<uint8_t> record(kEarlierRecordSize);
            InitEarlierProgressRecord(record.data());
            return record;
        }();
        // Only the bytes from the cleared-story byte on differ between inputs.
        static std::vector<uint8_t> record = made;
        std::copy(made.begin() + kEarlierClearedByteOffset, made.end(), record.begin() + kEarlierClearedByteOffset);
        const size_t room = kEarlierRecordSize - kEarlierClearedByteOffset;
        std::copy_n(data, std::min(size, room), record.begin() + kEarlierClearedByteOffset);
        Progress = ProgressRecord{};
        ImportEarlierRecordPuppets(record.data());
    }
    TakeLogLines();
    return 0;
}
