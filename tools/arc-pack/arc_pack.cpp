// arc-pack: packs a folder into a data archive, lists or extracts one.
//
//   arc-pack pack FOLDER ARCHIVE [--version N] [--stored] [--codepage N]
//                                [--key TEXT | --no-key | --open-key]
//   arc-pack list ARCHIVE [--key TEXT | --no-key]
//   arc-pack extract ARCHIVE FOLDER [--key TEXT | --no-key]
//
// The key defaults to the game's archive key text. --no-key uses the default
// key of no key text; --open-key the key that opens with any key text.
//
// A pack writes the archive beside its place and renames it over the old one
// only when whole: a failure or a stop (Ctrl-C, SIGTERM, SIGHUP) leaves the
// old archive as it was. An extract that fails or stops leaves whole files
// only: the one it could not finish is removed.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "archive/archive_format.h"
#include "archive/archive_writer.h"
#include "archive/data_file.h"
#include "platform/files.h"
#include "tool_args.h"
#include "tool_stop.h"

namespace {

const char* const kUsage =
    "usage: arc-pack pack FOLDER ARCHIVE [--version N] [--stored] [--codepage N]\n"
    "                     [--key TEXT | --no-key | --open-key]\n"
    "       arc-pack list ARCHIVE [--key TEXT | --no-key]\n"
    "       arc-pack extract ARCHIVE FOLDER [--key TEXT | --no-key]\n"
    "An option given twice keeps its last value.\n";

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

// How far an extract got, for the line that ends a failed or stopped one.
std::string FilesBefore(int written) {
    if (written == 0) return "no file was extracted before it";
    if (written == 1) return "the 1 file extracted before it is whole";
    return "the " + std::to_string(written) + " files extracted before it are whole";
}

// Writes `data` to a new or emptied file at `path`. False with the system's
// reason; `opened` tells whether the file was made (or emptied), and so now
// holds a cut copy.
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& data, std::string& why, bool& opened) {
    opened = false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    opened = true;
    const bool written = WriteWholeDescriptor(fd, data.data(), data.size());
    const int code = errno;
    if (::close(fd) != 0 || !written) {
        why = std::strerror(written ? errno : code);
        return false;
    }
    return true;
}

struct Walker {
    Archive& archive;
    bool extract = false;
    std::set<uint64_t> seen;  // directory entries met so far
    int written = 0;          // files extracted whole
    bool stopped = false;     // a signal ended the extract between two files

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
            if (extract && StopRequested()) {
                stopped = true;
                return false;
            }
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
            std::string why;
            bool opened = false;
            if (!WriteWholeFile(host, data, why, opened)) {
                // A cut file would pass for a whole one: it goes.
                if (opened) ::unlink(host.c_str());
                std::fprintf(stderr, "arc-pack: cannot write %s: %s (%s%s)\n", host.c_str(), why.c_str(),
                             opened ? "the cut file is removed; " : "", FilesBefore(written).c_str());
                return false;
            }
            ++written;
        }
        return true;
    }
};

int ListOrExtract(const std::string& archivePath, const char* keyText, const std::string& folder, bool extract) {
    if (const std::string fault = RegularFileFault(archivePath); !fault.empty()) {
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
    if (walker.Walk(0, "", folder, 0)) return 0;
    if (!walker.stopped) return 1;
    std::fprintf(stderr, "arc-pack: stopped by %s after extracting %d file%s into %s, each whole\n",
                 StopSignalName(), walker.written, walker.written == 1 ? "" : "s", folder.c_str());
    return StopExitCode();
}

// The line that ends a pack stopped by a signal, and its exit code.
int PackStopped(const std::string& archivePath, bool written) {
    std::fprintf(stderr, "arc-pack: stopped by %s; %s %s\n", StopSignalName(), archivePath.c_str(),
                 written ? "was written whole before it came" : "is left as it was");
    return StopExitCode();
}

// Packs `folder` into `archivePath`. The folder is read and packed on a
// worker thread while this one waits for it or for a stop: until the image is
// whole nothing is written, so a stop then ends the program at once, however
// long the member being compressed. The image is then written beside the
// archive and renamed over it; a signal meanwhile closes the gate, and the
// old archive stays.
int Pack(const std::string& folder, const std::string& archivePath, const ArchiveWriteOptions& options) {
    static ReplaceGate gate;
    CatchStopSignals(&gate);
    std::vector<uint8_t> image;
    std::string error;
    bool built = false, done = false;
    std::mutex lock;
    std::condition_variable finished;
    std::thread worker([&] {
        try {
            std::vector<ArchiveInput> inputs;
            built = ReadArchiveFolder(folder, inputs, error) && PackArchive(inputs, options, image, error);
        } catch (const std::exception& e) {
            error = e.what();
        }
        std::lock_guard<std::mutex> hold(lock);
        done = true;
        finished.notify_one();
    });
    // A signal handler can't wake the wait: it is looked for every 20 ms.
    std::unique_lock<std::mutex> hold(lock);
    while (!finished.wait_for(hold, std::chrono::milliseconds(20), [&] { return done; })) {
        if (StopRequested()) {
            PackStopped(archivePath, false);
            std::fflush(stdout);
            std::_Exit(StopExitCode());  // the worker holds no file open for writing
        }
    }
    hold.unlock();
    worker.join();
    if (StopRequested()) return PackStopped(archivePath, false);
    if (!built) {
        std::fprintf(stderr, "arc-pack: %s\n", error.c_str());
        return 1;
    }
    const bool written = WriteArchiveFile(archivePath, image, error, &gate);
    if (StopRequested()) return PackStopped(archivePath, written);
    if (!written) {
        std::fprintf(stderr, "arc-pack: %s\n", error.c_str());
        return 1;
    }
    return 0;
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
    std::string keyOption;  // the first of --key, --no-key and --open-key given
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool packOnly = arg == "--stored" || arg == "--version" || arg == "--codepage" || arg == "--open-key";
        const bool known = packOnly || arg == "--key" || arg == "--no-key";
        if (!known && arg.rfind("--", 0) == 0) return Usage("unknown option " + arg);
        if (!known) {
            positional.push_back(arg);
            continue;
        }
        if (packOnly && mode != "pack") return Usage(arg + " belongs to pack, not " + mode);
        if (arg == "--key" || arg == "--no-key" || arg == "--open-key") {
            if (keyOption.empty()) keyOption = arg;
            else if (keyOption != arg) return Usage(keyOption + " and " + arg + " disagree");
        }
        if (arg == "--no-key") options.hasKeyText = false;
        else if (arg == "--open-key") options.openKey = true;
        else if (arg == "--stored") options.compress = false;
        else {
            const char* value = i + 1 < argc ? argv[++i] : nullptr;
            if (!value) return Usage(arg + " needs a value");
            long long number = 0;
            if (arg == "--key") options.keyText = value;
            else if (arg == "--version" && ParseInt(value, 0, kArchiveMaxVersion, number))
                options.version = int(number);
            else if (arg == "--codepage" && ParseInt(value, 0, UINT32_MAX, number)) options.codePage = uint32_t(number);
            else return Usage(arg + (arg == "--version" ? " needs a number 0-6" : " needs a code page number"));
        }
    }
    const size_t wanted = mode == "list" ? 1 : 2;
    const std::string operands = mode == "pack"   ? "FOLDER and ARCHIVE"
                                 : mode == "list" ? "ARCHIVE"
                                                  : "ARCHIVE and FOLDER";
    if (positional.size() < wanted) return Usage(mode + " needs " + operands);
    if (positional.size() > wanted) return Usage(mode + " takes " + operands + " only, not " + positional[wanted]);
    if (mode == "pack") return Pack(positional[0], positional[1], options);
    if (mode == "extract") CatchStopSignals();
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
