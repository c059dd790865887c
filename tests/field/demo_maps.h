// The demo's maps as the field reads them, for tests that look over all of
// them at once.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "archive/data_file.h"
#include "data/data_paths.h"
#include "data/tables.h"
#include "field/map_files.h"
#include "framework/loader_files.h"
#include "platform/files.h"
#include "platform/log.h"
#include "support/demo_game.h"

// The shared demo folder as the game folder while it lives, with the log
// kept quiet; the game folder before it comes back afterwards.
struct DemoFolderInUse {
    std::string previous = GetGameFolder();
    DemoFolderInUse() {
        SetLogEcho(false);
        SetGameFolder(DemoGameFolder());
        InstallFileFunctions();
        UseGameArchiveSettings();
    }
    ~DemoFolderInUse() {
        SetGameFolder(previous);
        TakeLogLines();
        SetLogEcho(true);
    }
    DemoFolderInUse(const DemoFolderInUse&) = delete;
    DemoFolderInUse& operator=(const DemoFolderInUse&) = delete;
};

// Calls `visit(map, attributes)` for every map of the game folder that has an
// attribute file, parsed as the field parses it; a file that doesn't parse
// fails the test. Returns how many maps it visited.
template <typename Visit>
int ForEachMap(Visit visit) {
    int maps = 0;
    for (int map = 1; map < kMapCount; ++map) {
        char path[64];
        std::snprintf(path, sizeof path, "%s\\data\\%03d\\%03d.mad", kMapDataFolder, map, map);
        std::vector<uint8_t> bytes;
        if (!ReadWholeDataFile(path, bytes)) continue;
        MapAttributeRecord attributes{};
        if (ParseMapAttributes(bytes.data(), bytes.size(), &attributes) != MapFileOk) {
            ADD_FAILURE() << path << " doesn't parse";
            continue;
        }
        visit(map, attributes);
        ++maps;
    }
    return maps;
}
