/*
 * Gives the kit a function that reads a file whole and, for sounds, a table of open, read, seek,
 * tell and close functions.
 */
#include "framework/loader_files.h"

#include <string>

#include "archive/data_file.h"
#include "platform/image.h"
#include "platform/sound.h"

int InstallFileFunctions() {
    SetKitFileReader([](std::string_view gamePath, std::vector<uint8_t>& bytes) {
        return ReadWholeDataFile(std::string(gamePath).c_str(), bytes);
    });
    // Static, so its address outlives this call.
    static const SoundFileFunctions soundFiles = {
        [](const char* path) { return OpenDataFile(path, 0); },
        ReadDataFile,
        SeekDataFile,
        TellDataFile,
        CloseDataFile,
    };
    SetSoundFileFunctions(&soundFiles);
    return 0;
}
