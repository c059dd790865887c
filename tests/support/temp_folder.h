// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes away in the process that made it (a forked
// child that exits leaves its parent's folders alone).
#pragma once

#include <sys/types.h>

#include <string>

struct TempFolder {
    std::string path;
    pid_t owner;
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};
