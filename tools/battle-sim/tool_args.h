// Command-line helpers shared by battle-sim, battle-sim-frames, battle-sweep
// and arc-pack.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/files.h"

// A whole decimal number within [low, high]; false for anything else.
inline bool ParseInt(const char* text, long long low, long long high, long long& out) {
    if (!text || !*text) return false;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != 0 || value < low || value > high) return false;
    out = value;
    return true;
}

// Why `path` can't be read as a folder: the system's reason, or that it is no
// folder; empty when it is one.
inline std::string FolderFault(const char* path) {
    struct stat st {};
    if (::stat(path, &st) != 0) return std::strerror(errno);
    return S_ISDIR(st.st_mode) ? "" : "not a folder";
}

// Why `path` can't be read as a file: the system's reason, or that it is a
// folder or no regular file; empty when it opens. Tells a file that can't be
// read at all apart from one of another kind.
inline std::string FileFault(const std::string& path) {
    std::string why;
    const int fd = OpenRegularFileForReading(path, true, &why);
    if (fd < 0) return why;
    ::close(fd);
    return "";
}
