// The demo game's data tables (species, skills, type chart, items, names:
// what the network records' checks and the battle rules read) as plain files
// in the game folder of a fuzz target, written once per process. Only the
// tables: the whole demo game (pictures, sounds, movies, archives) would
// take a busy machine a minute before the first input.
#pragma once

#include <cstdlib>

#include "demo_writer.h"
#include "fuzz_folder.h"

inline void UseDemoDataTables() {
    static const bool written = [] {
        DemoWriter out;
        out.root = FuzzGameFolder();
        WriteDataDemoData(out);
        SetGameFolder(FuzzGameFolder());
        return true;
    }();
    (void)written;
}
