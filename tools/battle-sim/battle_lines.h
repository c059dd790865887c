// How battle-sim and battle-sweep print what a battle says.
#pragma once

#include <string>

// A battle message (code page 932, as the battle keeps it) as one line of
// UTF-8: the typewriter's line breaks ("\\n") become spaces.
void PrintBattleLine(const std::string& cp932);

// The result field of a battle's line: the result's number (1 side A won, 2
// side B won, 0 a draw), or "unfinished" for a battle that did not end (it
// ran past the frame cap, was stopped as a loop, or lost its peer): such a
// battle names no winner.
std::string ResultField(bool finished, int result);
