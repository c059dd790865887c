/*
 * Formats battle messages and results as text for the tools' output lines.
 */
#include "battle_lines.h"

#include <cstdio>

#include "platform/cp932.h"

void PrintBattleLine(const std::string& cp932) {
    // Converted before the scan: a CP932 trail byte can equal a backslash, a UTF-8 one can't.
    const std::string text = Cp932ToUtf8(cp932);
    std::string line;
    line.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        if (text.compare(at, 2, "\\n") == 0) {
            line += ' ';
            ++at;
        } else {
            line += text[at];
        }
    }
    std::printf("%s\n", line.c_str());
}

std::string ResultField(bool finished, int result) { return finished ? std::to_string(result) : "unfinished"; }
