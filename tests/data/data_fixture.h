// The data tests share one game folder holding the data tables of the demo
// data; it is the game folder while the tests run, so every table built on
// first use comes from it. Tests of damaged files build a copy with one file
// changed and load into their own table objects.
#pragma once

#include <string>

#include "support/temp_folder.h"

// The demo data folder (host path).
const std::string& DemoDataFolder();

// A copy of the demo data folder that is the game folder while it lives.
struct DamagedDataFolder {
    TempFolder folder;
    DamagedDataFolder();
    ~DamagedDataFolder();
    // Replaces (or creates) the file at a game path.
    void Write(const std::string& gamePath, const std::string& contents);
    void Remove(const std::string& gamePath);
    std::string Read(const std::string& gamePath) const;
};
