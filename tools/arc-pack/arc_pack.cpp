// arc-pack: packs a folder into a data archive, lists or extracts one.
//
//   arc-pack pack FOLDER ARCHIVE [--version N] [--stored] [--codepage N]
//                                [--key TEXT | --no-key | --open-key]
//   arc-pack list ARCHIVE [--key TEXT | --no-key]
//   arc-pack extract ARCHIVE FOLDER [--key TEXT | --no-key]
//
// The key defaults to the game's archive key text. --no-key uses the default
// key of no key text; --open-key the key that opens with any key text.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/archive_format.h"
#include "archive/archive_writer.h"
#include "archive/data_file.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: arc-pack pack FOLDER ARCHIVE [--version N] [--stored] [--codepage N]\n"
                 "                     [--key TEXT | --no-key | --open-key]\n"
                 "       arc-pack list ARCHIVE [--key TEXT | --no-key]\n"
                 "       arc-pack extract ARCHIVE FOLDER [--key TEXT | --no-key]\n");
    return 2;
}

bool SafeName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// Visits every member below `dir` (an inner path ending in '\' or empty).
bool Walk(const Archive& a, const std::string& dir, const std::string& hostDir, bool extract) {
    ArchiveSearch search;
    ArchiveFoundEntry found;
    std::vector<ArchiveFoundEntry> entries;
    for (bool ok = ArchiveFindFirst(a, "\\" + dir + "*", search, found); ok; ok = ArchiveFindNext(a, search, found))
        if (found.name != "." && found.name != "..") entries.push_back(found);
    for (const ArchiveFoundEntry& e : entries) {
        if (!SafeName(e.name)) {
            std::fprintf(stderr, "arc-pack: skipping the unsafe name \"%s\"\n", e.name.c_str());
            continue;
        }
        const std::string inner = dir + e.name;
        const std::string host = hostDir + "/" + e.name;
        if (e.directory) {
            if (!extract) std::printf("%s\\\n", inner.c_str());
            else std::filesystem::create_directories(host);
            if (!Walk(a, inner + "\\", host, extract)) return false;
            continue;
        }
        ArchiveFileEntry entry;
        if (!FindArchiveMember(a, "\\" + inner, entry)) {
            std::fprintf(stderr, "arc-pack: %s cannot be found\n", inner.c_str());
            return false;
        }
        if (!extract) {
            std::printf("%12llu %s %s\n", (unsigned long long)e.size,
                        ArchiveMemberIsCompressed(a, entry) ? "packed" : "stored", inner.c_str());
            continue;
        }
        std::vector<uint8_t> data;
        if (!LoadArchiveMember(a, entry, data)) return false;
        std::ofstream out(host, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
        if (!out) {
            std::fprintf(stderr, "arc-pack: cannot write %s\n", host.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string mode = argv[1];
    std::vector<std::string> positional;
    ArchiveWriteOptions options;
    options.keyText = GameArchiveKeyText();
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--version" && hasValue) options.version = std::atoi(argv[++i]);
        else if (arg == "--codepage" && hasValue) options.codePage = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--key" && hasValue) options.keyText = argv[++i];
        else if (arg == "--no-key") options.hasKeyText = false;
        else if (arg == "--open-key") options.openKey = true;
        else if (arg == "--stored") options.compress = false;
        else if (arg.rfind("--", 0) == 0) return Usage();
        else positional.push_back(arg);
    }
    if (mode == "pack" && positional.size() == 2) {
        std::string error;
        if (!PackArchiveFolder(positional[0], positional[1], options, error)) {
            std::fprintf(stderr, "arc-pack: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if ((mode == "list" && positional.size() == 1) || (mode == "extract" && positional.size() == 2)) {
        Archive archive;
        if (!OpenArchiveFile(positional[0], options.hasKeyText ? options.keyText.c_str() : nullptr, archive)) {
            std::fprintf(stderr, "arc-pack: %s is not a readable archive\n", positional[0].c_str());
            return 1;
        }
        const bool extract = mode == "extract";
        if (extract) std::filesystem::create_directories(positional[1]);
        return Walk(archive, "", extract ? positional[1] : "", extract) ? 0 : 1;
    }
    return Usage();
}
