// Fuzz target: an archive file as the game opens it (with the game's key, or
// the open key), every directory listed and every member looked up and read.
#include <cstdint>
#include <string>

#include "archive/archive_format.h"
#include "archive/data_file.h"
#include "platform/log.h"

namespace {

void Walk(const Archive& a, const std::string& dir, int depth, int& budget) {
    if (depth > 6) return;
    ArchiveSearch search;
    ArchiveFoundEntry found;
    for (bool ok = ArchiveFindFirst(a, "\\" + dir + "*", search, found); ok && budget > 0;
         ok = ArchiveFindNext(a, search, found)) {
        --budget;
        if (found.name == "." || found.name == "..") continue;
        const std::string path = dir + found.name;
        if (found.directory) {
            Walk(a, path + "\\", depth + 1, budget);
            continue;
        }
        ArchiveFileEntry entry;
        std::vector<uint8_t> data;
        if (FindArchiveMember(a, "\\" + path, entry)) LoadArchiveMember(a, entry, data);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (SetLogEcho(false), true);
    (void)quiet;
    Archive archive;
    if (!OpenArchiveImage(data, size, GameArchiveKeyText(), archive)) return 0;
    int budget = 2000;
    Walk(archive, "", 0, budget);
    ArchiveFileEntry entry;
    FindArchiveMember(archive, "sub\\..\\..\\x\\\x83\x5c.txt", entry);
    return 0;
}
