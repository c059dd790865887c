// The check the headless battle tools (battle-sim, battle-sweep) make before
// their first battle: a game folder whose battle tables can't be read would
// otherwise fight with the tables' defaults (placeholder names, blank
// species) and look like a success.
#pragma once

#include <string>

// Reads every file the battle rules and their messages take their tables
// from: the skill and doll records (each of its exact size), the skill-name,
// ability, type-chart and item tables and the doll names (each not empty).
// Answers true when all of them read; otherwise false with `fault` saying
// which file failed and how, naming the archive the file is read from when
// it lies in one, or the archive file that stands in for its folder when
// that one is not a readable archive (empty, cut short, damaged).
// The tables themselves are still built by their own loaders on first use.
bool CheckBattleTables(std::string& fault);

// A message on the game path `path`, whose read failed: "PATH in ARCHIVE
// WHAT" when an archive holds it; "ARCHIVE is not a readable archive (...)"
// when an archive file that stands in for one of its folders can't be read
// (the file then can't be either, whatever WHAT says), or "ARCHIVE can't be
// read: REASON" when the system refuses to open it ("Permission denied");
// else "FILE WHAT" with the plain file's path, or "FILE can't be read:
// REASON" when the system refuses to open that one.
std::string DataFileFault(const char* path, const std::string& what);
