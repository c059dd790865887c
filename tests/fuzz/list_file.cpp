// Fuzz target: choice list files, read in both row formats.
#include <cstdint>
#include <vector>

#include "data/progress.h"
#include "field/talk_script.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (SetLogEcho(false), true);
    (void)quiet;
    std::vector<char> bytes(data ? data : nullptr, data ? data + size : nullptr);
    // Flags 0, 3, 6 and so on up to 1023 are set again before each input's two parses.
    for (int f = 0; f < 1024; f += 3) Progress.storyFlags[f] = 0x5A;
    for (uint16_t format : {0, 1}) {
        ParseTalkList(bytes.empty() ? nullptr : bytes.data(), size, format);
        // An empty input, parsed as null with size 0, must also leave 1 to kTalkListRows rows; the
        // trap makes any other count a crash.
        if (TalkWindowState.rowCount < 1 || TalkWindowState.rowCount > kTalkListRows) __builtin_trap();
    }
    TakeLogLines();
    return 0;
}
