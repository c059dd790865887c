// Fuzz target: talk texts. The input is read as a talk file with names that
// hold codes and double-byte characters, then its lines are put through the
// replacements into a small buffer.
#include <cstdint>
#include <string>
#include <vector>

#include "field/talk_script.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (SetLogEcho(false), true);
    (void)quiet;
    std::vector<char> bytes(data ? data : nullptr, data ? data + size : nullptr);
    const TalkNames names{"\\p\\c\x83", "\x81\x45\\n", "Doll\\", 1, "\x83\x5C", ""};
    ParseTalkText(bytes.empty() ? nullptr : bytes.data(), size, names);
    const std::string text(bytes.begin(), bytes.end());
    char small[24];
    ApplyTalkReplacements(text.c_str(), small, sizeof small, names);
    TakeLogLines();
    return 0;
}
