// Command-line helpers shared by the tools: one reading of numbers, and why a
// folder can't be read (for a file: RegularFileFault of platform/files.h).
#pragma once

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>


// A whole number within [low, high], written in decimal ("010" is ten) or in
// hexadecimal after 0x ("0x1F"); a minus sign only before decimal digits.
// False for anything else: no sign, space or other character around it.
inline bool ParseInt(const char* text, long long low, long long high, long long& out) {
    if (!text || !*text) return false;
    const bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* digits = hex ? text + 2 : text[0] == '-' ? text + 1 : text;
    for (const char* c = digits; *c; ++c)
        if (!(hex ? std::isxdigit(static_cast<unsigned char>(*c)) : std::isdigit(static_cast<unsigned char>(*c))))
            return false;
    if (!*digits) return false;
    errno = 0;
    char* end = nullptr;
    long long value = 0;
    if (hex) {
        const unsigned long long u = std::strtoull(digits, &end, 16);
        if (errno != 0 || u > static_cast<unsigned long long>(LLONG_MAX)) return false;
        value = static_cast<long long>(u);
    } else {
        value = std::strtoll(text, &end, 10);
        if (errno != 0) return false;
    }
    if (*end != 0 || value < low || value > high) return false;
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
