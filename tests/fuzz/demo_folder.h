// The demo game folder (plain files) as the game folder of a fuzz target, made
// once per process in the target's own folder, so that species, skills and
// items are the demo data's and records that use them can pass their checks.
#pragma once

#include <cstdlib>

#include "demo_writer.h"
#include "fuzz_folder.h"

inline void UseDemoGameFolder() {
    static const bool written = [] {
        if (!WriteDemoData(FuzzGameFolder(), false)) std::abort();
        SetGameFolder(FuzzGameFolder());
        return true;
    }();
    (void)written;
}
