// arc-pack: packs a folder into a data archive, lists or extracts one.
//
//   arc-pack pack FOLDER ARCHIVE [--version N] [--stored] [--codepage N]
//                                [--key TEXT | --no-key | --open-key]
//   arc-pack list ARCHIVE [--key TEXT | --no-key]
//   arc-pack extract ARCHIVE FOLDER [--key TEXT | --no-key]
//
// The key defaults to the game's archive key text. --no-key uses the default
// key of no key text; --open-key the key that opens with any key text.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <exception>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "archive/archive_format.h"
#include "archive/archive_writer.h"
#include "archive/data_file.h"
#include "tool_args.h"

namespace {

const char* const kUsage =
    "usage: arc-pack pack FOLDER ARCHIVE [--version N] [--stored] [--codepage N]\n"
    "                     [--key TEXT | --no-key | --open-key]\n"
    "       arc-pack list ARCHIVE [--key TEXT | --no-key]\n"
    "       arc-pack extract ARCHIVE FOLDER [--key TEXT | --no-key]\n";

// The usage after what is wrong with the command line.
int Usage(const std::string& why) {
    std::fprintf(stderr, "arc-pack: %s\n%s", why.c_str(), kUsage);
    return 2;
}

bool SafeName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// Folders nested deeper than this are refused: no real archive comes near it,
// and the walk recurses once per level.
constexpr int kMaxDepth = 1024;

struct Walker {
    Archive& archive;
    bool extract = false;
    std::set<uint64_t> seen;  // directory entries met so far

    // Visits every member of the directory entry `dir`, whose inner path is
    // `inner` (ending in '\' or empty) and whose host folder is `hostDir`.
    // A folder met twice (a damaged archive whose folders lead back to one
    // already visited) ends the walk with a message instead of running on.
    bool Walk(uint64_t dir, const std::string& inner, const std::string& hostDir, int depth) {
        if (!seen.insert(dir).second) {
            std::fprintf(stderr, "arc-pack: damaged archive: the folder \\%s leads back to a folder met before\n",
                         inner.c_str());
            return false;
        }
        if (depth > kMaxDepth) {
            std::fprintf(stderr, "arc-pack: damaged archive: folders nested more than %d deep\n", kMaxDepth);
            return false;
        }
        Archive& a = archive;
        a.currentDir = dir;
        ArchiveSearch search;
        ArchiveFoundEntry found;
        std::vector<ArchiveFoundEntry> entries;
        for (bool ok = ArchiveFindFirst(a, "*", search, found); ok; ok = ArchiveFindNext(a, search, found))
            if (found.name != "." && found.name != "..") entries.push_back(found);
        for (const ArchiveFoundEntry& e : entries) {
            if (!SafeName(e.name)) {
                std::fprintf(stderr, "arc-pack: skipping the unsafe name \"%s\"\n", e.name.c_str());
                continue;
            }
            const std::string path = inner + e.name;
            const std::string host = hostDir + "/" + e.name;
            if (e.directory) {
                uint64_t sub = dir;
                if (!ChangeArchiveDir(a, sub, {e.name})) {
                    std::fprintf(stderr, "arc-pack: %s cannot be found\n", path.c_str());
                    return false;
                }
                if (!extract) {
                    std::printf("%s\\\n", path.c_str());
                } else {
                    std::error_code ec;
                    std::filesystem::create_directories(host, ec);
                    if (ec) {
                        std::fprintf(stderr, "arc-pack: cannot make %s: %s\n", host.c_str(), ec.message().c_str());
                        return false;
                    }
                }
                if (!Walk(sub, path + "\\", host, depth + 1)) return false;
                continue;
            }
            a.currentDir = dir;
            ArchiveFileEntry entry;
            if (!FindArchiveMember(a, e.name, entry)) {
                std::fprintf(stderr, "arc-pack: %s cannot be found\n", path.c_str());
                return false;
            }
            if (!extract) {
                std::printf("%12llu %s %s\n", (unsigned long long)e.size,
                            ArchiveMemberIsCompressed(a, entry) ? "packed" : "stored", path.c_str());
                continue;
            }
            std::vector<uint8_t> data;
            if (!LoadArchiveMember(a, entry, data)) {
                std::fprintf(stderr, "arc-pack: %s cannot be read\n", path.c_str());
                return false;
            }
            std::ofstream out(host, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
            if (!out) {
                std::fprintf(stderr, "arc-pack: cannot write %s\n", host.c_str());
                return false;
            }
        }
        return true;
    }
};

int ListOrExtract(const std::string& archivePath, const char* keyText, const std::string& folder, bool extract) {
    if (const std::string fault = FileFault(archivePath); !fault.empty()) {
        std::fprintf(stderr, "arc-pack: %s can't be read: %s\n", archivePath.c_str(), fault.c_str());
        return 1;
    }
    Archive archive;
    if (!OpenArchiveFile(archivePath, keyText, archive)) {
        std::fprintf(stderr, "arc-pack: %s is not a readable archive\n", archivePath.c_str());
        return 1;
    }
    if (extract) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            std::fprintf(stderr, "arc-pack: cannot make %s: %s\n", folder.c_str(), ec.message().c_str());
            return 1;
        }
    }
    Walker walker{archive, extract, {}};
    return walker.Walk(0, "", folder, 0) ? 0 : 1;
}

int Run(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc < 2) return Usage("a command is needed: pack, list or extract");
    const std::string mode = argv[1];
    if (mode != "pack" && mode != "list" && mode != "extract") return Usage("unknown command " + mode);
    std::vector<std::string> positional;
    ArchiveWriteOptions options;
    options.keyText = GameArchiveKeyText();
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--no-key") options.hasKeyText = false;
        else if (arg == "--open-key") options.openKey = true;
        else if (arg == "--stored") options.compress = false;
        else if (arg == "--version" || arg == "--codepage" || arg == "--key") {
            const char* value = i + 1 < argc ? argv[++i] : nullptr;
            if (!value) return Usage(arg + " needs a value");
            long long number = 0;
            if (arg == "--key") options.keyText = value;
            else if (arg == "--version" && ParseInt(value, INT_MIN, INT_MAX, number)) options.version = int(number);
            else if (arg == "--codepage" && ParseInt(value, 0, UINT32_MAX, number)) options.codePage = uint32_t(number);
            else return Usage(arg + (arg == "--version" ? " needs a number 0-6" : " needs a code page number"));
        } else if (arg.rfind("--", 0) == 0) {
            return Usage("unknown option " + arg);
        } else {
            positional.push_back(arg);
        }
    }
    const size_t wanted = mode == "list" ? 1 : 2;
    const std::string operands = mode == "pack"   ? "FOLDER and ARCHIVE"
                                 : mode == "list" ? "ARCHIVE"
                                                  : "ARCHIVE and FOLDER";
    if (positional.size() < wanted) return Usage(mode + " needs " + operands);
    if (positional.size() > wanted) return Usage(mode + " takes " + operands + " only, not " + positional[wanted]);
    if (mode == "pack") {
        std::string error;
        if (!PackArchiveFolder(positional[0], positional[1], options, error)) {
            std::fprintf(stderr, "arc-pack: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    const char* keyText = options.hasKeyText ? options.keyText.c_str() : nullptr;
    if (mode == "list") return ListOrExtract(positional[0], keyText, "", false);
    return ListOrExtract(positional[0], keyText, positional[1], true);
}

}  // namespace

int main(int argc, char** argv) {
    // Whatever the file system or the archive does, the tool ends with a
    // message, never with an uncaught exception.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "arc-pack: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "arc-pack: unexpected failure\n");
    }
    return 1;
}
