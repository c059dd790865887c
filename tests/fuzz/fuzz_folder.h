// A game folder of a fuzz target's own, made once per process (in memory when
// /dev/shm is there, so writing an input costs no disk) and removed when the
// program ends. The game's paths are set to it on first use.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files.h"

inline const std::string& FuzzGameFolder() {
    static const std::string folder = [] {
        static char name[64];
        std::snprintf(name, sizeof name, "%s/fuzz_game_XXXXXX", access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
        if (!mkdtemp(name)) std::abort();
        std::atexit([] { std::filesystem::remove_all(name); });
        SetGameFolder(name);
        return std::string(name);
    }();
    return folder;
}

// Writes `data` as the file at `relative` ('/'-separated) under the folder,
// making its folders.
inline void WriteFuzzFile(const std::string& relative, const uint8_t* data, size_t size) {
    const std::filesystem::path path = std::filesystem::path(FuzzGameFolder()) / relative;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (data && size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}
