// Fuzz target: the settings file as start-up reads it. Every input is taken
// as the record read from the file (when it has the record's size); one input
// in 32, picked by a hash of its bytes, also goes the whole way: written as
// the settings file in a game folder of the target's own, read at start-up and
// written back. (The file's way in and out does not depend on its bytes, only
// on its size; it costs far more than the record, so it runs on a sample.)
#include <cstdint>
#include <cstring>

#include "framework/settings.h"
#include "fuzz_folder.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        SetLogEcho(false);
        FuzzGameFolder();
        LoadSettings();  // the defaults
        return true;
    }();
    (void)started;
    if (size == sizeof(SettingsRecord)) {
        SettingsRecord read{};
        std::memcpy(&read, data, sizeof read);
        TakeSettingsRecord(read);
    }
    if (FuzzTakesFileWay(data, size)) {
        FinishSettingsWrites();  // the last write-back, before the file is replaced
        WriteFuzzFile("save/tarn_ap.cnf", data, size);
        LoadSettings();
    }
    TakeLogLines();
    return 0;
}
