// How battle-sim and battle-sweep print what a battle says.
#pragma once

#include <string>

// A battle message (code page 932, as the battle keeps it) as one line of
// UTF-8: the typewriter's line breaks ("\\n") become spaces.
void PrintBattleLine(const std::string& cp932);
