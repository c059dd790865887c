/*
 * Looks up one key in INI-style text, answering the fallback when the key is not found or the file
 * cannot be read. The path version loads the whole file and hands it to the text version, which
 * scans line by line and stops at the first match. Nothing is cached, so each lookup by path reads
 * the file again.
 */
#include "platform/ini.h"

#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <vector>

#include "platform/files.h"

namespace {

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Keeps one place free, as for a C string's terminator: size 4 turns "abcdef" into "abc", and size
// 0 gives an empty string.
std::string Cut(std::string_view value, size_t bufferSize) {
    if (bufferSize == 0) return {};
    return std::string(value.substr(0, bufferSize - 1));
}

}  // namespace

std::string ReadProfileStringFromText(std::string_view text, std::string_view section, std::string_view key,
                                      std::string_view fallback, size_t bufferSize) {
    bool inSection = false;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        // Without the npos test, end + 1 would wrap to 0 and the last line would repeat forever.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            const size_t close = line.find(']');
            // A header with no closing bracket matches nothing, so it also ends the section before
            // it.
            inSection = close != std::string_view::npos && SameText(Trim(line.substr(1, close - 1)), section);
            continue;
        }
        const size_t equals = line.find('=');
        if (!inSection || equals == std::string_view::npos || !SameText(Trim(line.substr(0, equals)), key)) continue;
        std::string_view value = Trim(line.substr(equals + 1));
        // Quotes go only as a matching pair, after trimming, so blanks inside them survive; a lone
        // quote stays.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        // A key with nothing after '=' answers an empty string, not the fallback.
        return Cut(value, bufferSize);
    }
    return Cut(fallback, bufferSize);
}

std::string ReadProfileString(const std::string& path, std::string_view section, std::string_view key,
                              std::string_view fallback, size_t bufferSize) {
    // Only a regular file is read: a FIFO in its place is not waited on.
    const int fd = OpenRegularFileForReading(path, true, nullptr);
    if (fd < 0) return Cut(fallback, bufferSize);
    std::vector<uint8_t> bytes;
    const bool read = ReadWholeDescriptor(fd, bytes);
    ::close(fd);
    if (!read) return Cut(fallback, bufferSize);
    const std::string text(bytes.begin(), bytes.end());
    return ReadProfileStringFromText(text, section, key, fallback, bufferSize);
}
