// A game folder of a fuzz target's own, made once per process (in memory when
// /dev/shm is there, so writing an input costs no disk) and removed when the
// program ends. The game's paths are set to it on first use.
#pragma once

#include <fcntl.h>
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
// making its folders. Written with plain open and write: a stdio stream
// takes a fresh buffer from the heap for every input.
inline void WriteFuzzFile(const std::string& relative, const uint8_t* data, size_t size) {
    const std::string path = FuzzGameFolder() + "/" + relative;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return;
    }
    while (data && size) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0) break;
        data += n;
        size -= size_t(n);
    }
    ::close(fd);
}

// True for one input in 32, picked by a hash of its bytes: the inputs that
// also go the whole way through a file, where the file's way in does not
// depend on its bytes and costs far more than the record.
inline bool FuzzTakesFileWay(const uint8_t* data, size_t size) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
    return h % 32 == 0;
}
