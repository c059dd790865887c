// Fuzz target: an archive file as the game opens it (with the game's key, or
// the open key), every directory listed and every member looked up and read.
#include <cstdint>
#include <string>

#include "archive/archive_format.h"
#include "archive/data_file.h"
#include "platform/log.h"

namespace {

// Every entry listed (up to `budget`: a directory entry that leads back up
// lists its parents again, down to the depth limit), and the first `reads`
// files looked up by their path and read: a lookup scans its directory, so
// looking up every entry of a long directory takes time quadratic in its
// length.
void Walk(const Archive& a, const std::string& dir, int depth, int& budget, int& reads) {
    if (depth > 6) return;
    ArchiveSearch search{};
    ArchiveFoundEntry found{};
    for (bool ok = ArchiveFindFirst(a, "\\" + dir + "*", search, found); ok && budget > 0;
         ok = ArchiveFindNext(a, search, found)) {
        --budget;
        if (found.name == "." || found.name == "..") continue;
        const std::string path = dir + found.name;
        if (found.directory) {
            Walk(a, path + "\\", depth + 1, budget, reads);
            continue;
        }
        if (reads <= 0) continue;
        --reads;
        ArchiveFileEntry entry{};
        std::vector<uint8_t> data;
        if (FindArchiveMember(a, "\\" + path, entry)) LoadArchiveMember(a, entry, data);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (SetLogEcho(false), true);
    (void)quiet;
    Archive archive{};
    if (OpenArchiveImage(data, size, GameArchiveKeyText(), archive)) {
        int budget = 256, reads = 64;
        Walk(archive, "", 0, budget, reads);
        ArchiveFileEntry entry{};
        FindArchiveMember(archive, "sub\\..\\..\\x\\\x83\x5c.txt", entry);
    }
    // What the reader logged is dropped with the input, so that the heap
    // holds no more after an input than before (or libFuzzer's leak check
    // runs after every input).
    TakeLogLines();
    return 0;
}
