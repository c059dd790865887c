// Message-list files: short fixed texts of the screens, one per line, in
// "dat\rv_dat1\common\message". A missing, empty or unread line gets a default
// made of the caller's prefix and the line's number ("message003"), so a list
// always holds as many texts as were asked for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MessageList {
    int32_t count = 0;               // texts asked for
    std::vector<std::string> lines;  // empty after FreeMessageList
};

// Reads folder\fileName (CR LF lines, code page 932; at most 255 bytes of a
// line are kept, ending on a whole character) into `out`, which it answers.
MessageList& LoadMessageList(const char* prefix, int32_t count, MessageList& out, const char* fileName,
                             const char* folder);
// Line `index`, or null outside 0 .. count - 1 (and after FreeMessageList).
const char* GetMessageLine(int32_t index, const MessageList& list);
void FreeMessageList(MessageList& list);
