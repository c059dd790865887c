// Fuzz target: the settings file, read at start-up from a game folder of the
// target's own (and written back) as the game reads it.
#include <cstdint>

#include "framework/settings.h"
#include "fuzz_folder.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (SetLogEcho(false), true);
    (void)quiet;
    FuzzGameFolder();
    WriteFuzzFile("save/tarn_ap.cnf", data, size);
    LoadSettings();
    TakeLogLines();
    return 0;
}
