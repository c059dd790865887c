// Fuzz target: event pages. The input is read as an event file; a page that
// is accepted runs for a few frames through the interpreter, with the
// opcodes that open files, screens, battles or moves turned into no-ops, so
// that jumps, branches, flags, counters and the loop guard meet any values.
#include <cstdint>
#include <cstring>
#include <vector>

#include "data/progress.h"
#include "field/event_program.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (SetLogEcho(false), true);
    (void)quiet;
    std::vector<uint8_t> bytes(data ? data : nullptr, data ? data + size : nullptr);
    EventProgramRecord page{};
    if (!ParseEventPage(bytes.empty() ? nullptr : bytes.data(), size, &page)) {
        TakeLogLines();
        return 0;
    }
    static const uint8_t kKept[] = {0, 6, 9, 10, 15, 21, 22, 31, 43, 44, 45, 46, 48, 50, 51, 54, 55, 60, 61, 62, 63, 71};
    for (EventCommand& c : page.commands) {
        if (c.opcode >= 74) continue;
        if (std::memchr(kKept, c.opcode, sizeof kKept) == nullptr) c.opcode = 71;
    }
    EventProgram = page;
    EventRun = {};
    StartEventProgram(0, 1);
    for (int frame = 0; frame < 4 && IsEventProgramRunning(); ++frame) {
        EventRun.index = EventRun.index < 32 ? EventRun.index : 32;
        RunEventCommands();
    }
    EventRun.running = 0;
    EventInputLock = 0;
    TakeLogLines();
    return 0;
}
