// Fuzz target: the import from the earlier edition. The first input byte
// picks what the rest is:
//   0: the earlier settings file (an INI naming the install folder), read for
//      the save's path and then the save looked up there;
//   1: the earlier save file itself, in the install folder the settings name;
//   2: the earlier record's party and boxes (from its party offset on), in a
//      record sealed and packed as a valid save, so that every input reaches
//      the import of the puppets.
// Everything lives in a folder of the target's own.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/import.h"
#include "data/progress.h"
#include "data/save_file.h"
#include "fuzz_folder.h"
#include "platform/log.h"
#include "platform/random.h"

namespace {

const std::string kSettings = "config/Quillmarsh/Ostranwelder/rv_tarn.ini";
const std::string kSave = "earlier/save/rv_tarn.sav";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (SetLogEcho(false), true);
    (void)quiet;
    static const std::string ini = [] {
        const std::string folder = FuzzGameFolder();
        unsetenv("APPDATA");
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        return "[InstallSettings]\r\nInstallPath=" + folder + "/earlier\r\n";
    }();
    if (!data || size < 1) return 0;
    const uint8_t mode = data[0] % 3;
    ++data, --size;
    if (mode == 0) {
        WriteFuzzFile(kSettings, data, size);
        EarlierSavePath();
        ReadEarlierSaveClearedFlag();
    } else {
        WriteFuzzFile(kSettings, reinterpret_cast<const uint8_t*>(ini.data()), ini.size());
        if (mode == 1) {
            WriteFuzzFile(kSave, data, size);
        } else {
            static std::vector<uint8_t> image(EarlierSaveFormat.imageSize);
            uint8_t* record = image.data() + sizeof(SaveHeader);
            InitEarlierProgressRecord(record);
            const size_t room = kEarlierRecordSize - kEarlierClearedByteOffset;
            std::copy_n(data, std::min(size, room), record + kEarlierClearedByteOffset);
            SealSaveImage(image.data(), EarlierSaveFormat);
            RandomState random;
            SeedRandom(random, 1);
            std::vector<uint8_t> file;
            if (!BuildSaveFileBytes(image.data(), EarlierSaveFormat, random, file, nullptr)) return 0;
            WriteFuzzFile(kSave, file.data(), file.size());
        }
        ReadEarlierSaveClearedFlag();
        Progress = ProgressRecord{};
        ImportEarlierSavePuppets();
    }
    TakeLogLines();
    return 0;
}
