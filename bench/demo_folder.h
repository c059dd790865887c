// The demo data written afresh into the temporary folder under `name` (what
// an earlier run left there is removed first); answers the folder's path.
#pragma once

#include <filesystem>
#include <string>

#include "demo_writer.h"

inline std::string WriteDemoFolder(const char* name) {
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    std::filesystem::remove_all(path);
    WriteDemoData(path);
    return path;
}
