/*
 * Splits a file read in one go into a fixed number of lines, held in the caller's MessageList and
 * answered by index. Texts are settled at load time, defaults included, so GetMessageLine only
 * checks the range.
 */
#include "framework/message_list.h"

#include <algorithm>
#include <cstdio>

#include "archive/data_file.h"
#include "platform/text.h"

namespace {

constexpr size_t kLineBytes = 255;

std::string DefaultLine(const char* prefix, int32_t index) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d", index);
    return std::string(prefix ? prefix : "") + number;
}

// The first 255 bytes of a line, never ending in half a two-byte character.
std::string CutLine(const std::string& line) { return line.substr(0, WholeCharPrefixLength(line.c_str(), kLineBytes)); }

}  // namespace

MessageList& LoadMessageList(const char* prefix, int32_t count, MessageList& out, const char* fileName,
                             const char* folder) {
    UseGameArchiveSettings();
    out.count = count;
    // Drops earlier texts. A negative count gives no lines, and GetMessageLine then answers null
    // for every index.
    out.lines.assign(size_t(std::max(count, 0)), std::string());
    const std::string path = std::string(folder ? folder : "") + "\\" + (fileName ? fileName : "");
    std::vector<uint8_t> bytes;
    const bool read = ReadWholeDataFile(path.c_str(), bytes);
    const std::string text(bytes.begin(), bytes.end());
    size_t at = 0;
    for (int32_t i = 0; i < count; ++i) {
        std::string line;
        if (read && at < text.size()) {
            // A line that is too long loses its end; it never spills into the
            // next text.
            size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            line = text.substr(at, end - at);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            line = CutLine(line.substr(0, std::min(line.size(), line.find('\0'))));
            // Steps over the line feed, so empty lines keep their number: "a\n\nb" with prefix
            // "msg" and count 4 gives "a", "msg001", "b", "msg003".
            at = end + 1;
        }
        out.lines[size_t(i)] = line.empty() ? DefaultLine(prefix, i) : line;
    }
    return out;
}

const char* GetMessageLine(int32_t index, const MessageList& list) {
    // The count survives FreeMessageList, so the size of `lines` is tested too.
    if (index < 0 || index >= list.count || size_t(index) >= list.lines.size()) return nullptr;
    return list.lines[size_t(index)].c_str();
}

// The swap gives the memory back, which clear() need not do; pointers from GetMessageLine end
// here.
void FreeMessageList(MessageList& list) { std::vector<std::string>().swap(list.lines); }
