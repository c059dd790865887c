// Command-line helpers shared by battle-sim and battle-sim-frames.
#pragma once

#include <cerrno>
#include <cstdlib>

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
