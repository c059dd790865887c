#include "platform/files.h"
#include "platform/cp932.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::string& GameFolder() {
    static std::string folder = ".";
    return folder;
}

// '\\' turned into '/', except the second byte of a two-byte character,
// which can be '\\' (0x5C) but never '/' (0x2F).
std::string SlashSeparated(std::string_view gamePath) {
    std::string out;
    out.reserve(gamePath.size());
    for (size_t i = 0; i < gamePath.size(); ++i) {
        const char c = gamePath[i];
        if (IsLeadByte(static_cast<unsigned char>(c)) && i + 1 < gamePath.size()) {
            out += c;
            out += gamePath[++i];
        } else {
            out += c == '\\' ? '/' : c;
        }
    }
    return out;
}

// The components of a game path; the second byte of a two-byte character is
// never a separator, and after SlashSeparated no '/' is one.
std::vector<std::string> SplitComponents(std::string_view path) {
    std::vector<std::string> parts;
    std::string current;
    for (const char c : SlashSeparated(path)) {
        if (c == '/') {
            if (!current.empty()) parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(current);
    return parts;
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Finds the on-disk spelling of each of `count` names inside `dir` with at
// most one read of the folder, case-insensitively; an exact match wins over a
// case-folded one. ok[i] tells whether names[i] was found (as found[i]).
void FindEntries(const std::string& dir, const std::string* names, std::string* found, bool* ok, int count) {
    int missing = 0;
    for (int i = 0; i < count; ++i) {
        ok[i] = Exists(dir + "/" + names[i]);
        if (ok[i]) found[i] = names[i];
        else ++missing;
    }
    if (missing == 0) return;
    // The folder is read in blocks into a buffer on the stack: readdir's own
    // buffer (32 KB from the heap for every folder opened) cost more than
    // scanning the small folders of a game.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    alignas(dirent64) char block[4096];
    ssize_t got;
    while (missing > 0 && (got = ::getdents64(fd, block, sizeof block)) > 0) {
        for (ssize_t at = 0; at < got && missing > 0;) {
            const auto* e = reinterpret_cast<const dirent64*>(block + at);
            for (int i = 0; i < count; ++i)
                if (!ok[i] && ::strcasecmp(e->d_name, names[i].c_str()) == 0) {
                    found[i] = e->d_name;
                    ok[i] = true;
                    --missing;
                }
            at += e->d_reclen;
        }
    }
    ::close(fd);
}

bool FindEntry(const std::string& dir, const std::string& name, std::string& found) {
    bool ok = false;
    FindEntries(dir, &name, &found, &ok, 1);
    return ok;
}

}  // namespace

namespace {
std::atomic<void (*)()> GameFolderLeaveHook{nullptr};
}  // namespace

void SetGameFolderLeaveHook(void (*finishWrites)()) { GameFolderLeaveHook.store(finishWrites); }

void SetGameFolder(std::string_view folder) {
    if (void (*finishWrites)() = GameFolderLeaveHook.load()) finishWrites();
    GameFolder() = folder.empty() ? std::string(".") : std::string(folder);
}

const std::string& GetGameFolder() { return GameFolder(); }

std::string MapGamePath(std::string_view gamePath) {
    if (gamePath.empty()) return {};
    if (gamePath[0] == '\\' || gamePath[0] == '/') return {};
    if (gamePath.size() >= 2 && gamePath[1] == ':') return {};
    std::vector<std::string> parts = SplitComponents(gamePath);
    if (parts.empty()) return {};
    std::string result = GameFolder();
    bool onDisk = true;
    for (const std::string& part : parts) {
        if (part == "..") return {};
        if (part == ".") continue;
        std::string name = part;
        if (onDisk) {
            std::string found;
            if (FindEntry(result, part, found)) name = found;
            else onDisk = false;
        }
        result += "/";
        result += name;
    }
    return result;
}

std::string FindFolderEntry(const std::string& hostFolder, const std::string& name) {
    std::string found;
    if (!FindEntry(hostFolder, name, found)) return {};
    return hostFolder + "/" + found;
}

void FindFolderEntries(const std::string& hostFolder, const std::string& first, const std::string& second,
                       std::string& firstHost, std::string& secondHost) {
    const std::string names[2] = {first, second};
    std::string found[2];
    bool ok[2];
    FindEntries(hostFolder, names, found, ok, 2);
    firstHost = ok[0] ? hostFolder + "/" + found[0] : std::string();
    secondHost = ok[1] ? hostFolder + "/" + found[1] : std::string();
}

std::string ShownGamePath(std::string_view gamePath) { return SlashSeparated(gamePath); }

std::string GamePathUnder(std::string_view root, std::string_view gamePath) {
    std::string host(root);
    host += '/';
    host += SlashSeparated(gamePath);
    return host;
}

bool CreateGameFolder(std::string_view gamePath) {
    std::string host = MapGamePath(gamePath);
    if (host.empty()) return false;
    if (::mkdir(host.c_str(), 0755) == 0) return true;
    struct stat st;
    return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ReadGameFileBytes(std::string_view gamePath, std::vector<uint8_t>& bytes) {
    // Regular files only: a FIFO or device in the data folders reads as
    // missing instead of stalling the game.
    const int fd = OpenRegularFileForReading(MapGamePath(gamePath), true, nullptr);
    if (fd < 0) return false;
    const bool ok = ReadWholeDescriptor(fd, bytes, SIZE_MAX);
    ::close(fd);
    return ok;
}

std::string GetAppDataFolder() {
    if (const char* appData = std::getenv("APPDATA"); appData && *appData) return appData;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) return config;
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config";
    return {};
}

// --- Reading and replacing the game's own files ---

int (*FileWriteFaultHook)(FileWriteStep step) = nullptr;

namespace {

// Sets errno and the reason text ("what: system reason") for a failure.
void SetFailure(int code, std::string* error, const std::string& what) {
    if (error) *error = what.empty() ? std::string(std::strerror(code)) : what + ": " + std::strerror(code);
    errno = code;
}

// 0 to go on, else the errno value that a test makes this step fail with.
int FaultAt(FileWriteStep step) { return FileWriteFaultHook ? FileWriteFaultHook(step) : 0; }

std::string ParentFolder(const std::string& hostPath) {
    const size_t slash = hostPath.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return hostPath.substr(0, slash);
}

// Maps a game path and checks that its folder, with every link resolved,
// lies inside the game folder. Empty (errno and `error` set) otherwise.
std::string MapInsideGameFolder(std::string_view gamePath, std::string* error) {
    const std::string host = MapGamePath(gamePath);
    if (host.empty()) {
        SetFailure(EXDEV, error, "the path leaves the game folder");
        return {};
    }
    char folder[PATH_MAX], root[PATH_MAX];
    if (!::realpath(ParentFolder(host).c_str(), folder) || !::realpath(GetGameFolder().c_str(), root)) {
        SetFailure(errno, error, "");
        return {};
    }
    const std::string_view f(folder), r(root);
    const bool inside = f == r || (f.size() > r.size() && f.compare(0, r.size(), r) == 0 &&
                                   (r == "/" || f[r.size()] == '/'));
    if (!inside) {
        if (error) *error = "its folder is a link out of the game folder";
        errno = EXDEV;
        return {};
    }
    return host;
}

}  // namespace

bool WriteWholeDescriptor(int fd, const void* bytes, size_t size) {
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

int OpenRegularFileForReading(const std::string& hostPath, bool followLink, std::string* error) {
    if (hostPath.empty()) {
        SetFailure(ENOENT, error, "");
        return -1;
    }
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW);
    const int fd = ::open(hostPath.c_str(), flags);
    if (fd < 0) {
        if (errno == ELOOP && !followLink) {
            if (error) *error = "a link, not a regular file";
            errno = ELOOP;
        } else {
            SetFailure(errno, error, "");
        }
        return -1;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error) *error = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
        errno = EINVAL;
        return -1;
    }
    // Reads of a regular file never wait anyway; blocking mode is the usual one.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::string RegularFileFault(const std::string& hostPath) {
    std::string why;
    const int fd = OpenRegularFileForReading(hostPath, true, &why);
    if (fd < 0) return why;
    ::close(fd);
    return "";
}

int OpenGameFileForReading(std::string_view gamePath, std::string* error) {
    const std::string host = MapInsideGameFolder(gamePath, error);
    return host.empty() ? -1 : OpenRegularFileForReading(host, false, error);
}

bool ReadWholeDescriptor(int fd, std::vector<uint8_t>& bytes, size_t limit) {
    // Read straight into `bytes`. A regular file gets one buffer of its size
    // and a byte more (to see it end there); anything else, or a file that
    // grew, a buffer growing from 4 KB by at most 64 KB at a time.
    bytes.clear();
    struct stat st;
    size_t want = 4096;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0) want = size_t(st.st_size) + 1;
    bytes.resize(std::min(want, limit));
    size_t have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (have >= limit) break;
            bytes.resize(have + std::min({std::max<size_t>(have, 4096), size_t(65536), limit - have}));
        }
        const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int code = errno;
            bytes.resize(have);
            errno = code;
            return false;
        }
        if (n == 0) break;
        have += size_t(n);
    }
    bytes.resize(have);
    return true;
}

int CreateNewFile(const std::string& hostPath, unsigned permissions) {
    return ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_t(permissions));
}

std::FILE* StreamOverDescriptor(int fd, const char* mode) {
    if (fd < 0) return nullptr;
    std::FILE* stream = ::fdopen(fd, mode);
    if (!stream) {
        const int code = errno;
        ::close(fd);
        errno = code;
    }
    return stream;
}

HostEntryKind HostEntryKindAt(const std::string& hostPath) {
    struct stat st;
    if (hostPath.empty() || ::lstat(hostPath.c_str(), &st) != 0) return HostEntryKind::Missing;
    if (S_ISREG(st.st_mode)) return HostEntryKind::RegularFile;
    if (S_ISDIR(st.st_mode)) return HostEntryKind::Folder;
    if (S_ISLNK(st.st_mode)) return HostEntryKind::Link;
    return HostEntryKind::Other;
}

bool ListHostFolder(const std::string& hostFolder, std::vector<std::string>& names) {
    names.clear();
    DIR* dir = hostFolder.empty() ? nullptr : ::opendir(hostFolder.c_str());
    if (!dir) return false;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(dir);
    return true;
}

// The temporary file that ReplaceHostFileAtomically writes beside `hostPath`.
static std::string AtomicTemporaryPath(const std::string& hostPath) { return hostPath + ".tmp"; }

// Replaces the file at a host path with `size` bytes so that it holds either
// the old or the new contents whatever happens: the bytes go to
// "<path>.tmp" (created exclusively, never through a link, close-on-exec),
// which is synced and then renamed over the file; the folder is synced last.
// A failure removes the temporary file, leaves the old file as it was, and
// answers false with what failed and the system's reason in `error`. The new
// file keeps the permission bits of the one it replaces.
bool ReplaceHostFileAtomically(const std::string& hostPath, const void* data, size_t size, std::string* error,
                               ReplaceGate* gate, bool sync) {
    if (hostPath.empty()) {
        SetFailure(ENOENT, error, "no path");
        return false;
    }
    if (gate && !gate->Begin()) {
        SetFailure(ECANCELED, error, "given up");
        return false;
    }
    const auto finish = [gate](bool written) {
        if (gate) gate->Finish(written);
        return written;
    };
    const std::string temp = AtomicTemporaryPath(hostPath);
    int fd = CreateNewFile(temp, 0666);
    if (fd < 0 && errno == EEXIST) {
        // Left by a write that was cut short (only this game writes here); a
        // folder in its way is not removed.
        const HostEntryKind kind = HostEntryKindAt(temp);
        if (kind != HostEntryKind::Missing && kind != HostEntryKind::Folder && ::unlink(temp.c_str()) == 0)
            fd = CreateNewFile(temp, 0666);
        else
            errno = EEXIST;
    }
    if (fd < 0) {
        SetFailure(errno, error, "the temporary file can't be created");
        return finish(false);
    }
    const auto fail = [&](const char* what, int code, bool open) {
        if (open) ::close(fd);
        ::unlink(temp.c_str());
        SetFailure(code, error, what);
        return finish(false);
    };
    struct stat old;
    if (::stat(hostPath.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
    if (const int code = FaultAt(FileWriteStep::TempOpened)) return fail("writing failed", code, true);
    if (!WriteWholeDescriptor(fd, data, size)) return fail("writing failed", errno, true);
    if (const int code = FaultAt(FileWriteStep::PayloadWritten)) return fail("writing failed", code, true);
    if (sync && ::fsync(fd) != 0) return fail("syncing failed", errno, true);
    if (::close(fd) != 0) return fail("writing failed", errno, false);
    if (gate && !gate->Place()) return fail("given up", ECANCELED, false);
    int code = FaultAt(FileWriteStep::BeforeRename);
    if (code == 0 && ::rename(temp.c_str(), hostPath.c_str()) != 0) code = errno;
    if (code != 0) return fail("the file can't be replaced", code, false);
    // Make the rename itself durable; a failure here leaves a complete file.
    const int dir = sync ? ::open(ParentFolder(hostPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return finish(true);
}

bool ReplaceGameFileAtomically(std::string_view gamePath, const void* data, size_t size, std::string* error,
                               ReplaceGate* gate) {
    const std::string host = MapInsideGameFolder(gamePath, error);
    return !host.empty() && ReplaceHostFileAtomically(host, data, size, error, gate);
}

bool ReplaceGate::Begin() {
    State now = state_.load();
    while (now != Closed)
        if (state_.compare_exchange_weak(now, Writing)) return true;
    return false;
}

bool ReplaceGate::Place() {
    State writing = Writing;
    return state_.compare_exchange_strong(writing, Placing);
}

void ReplaceGate::Finish(bool written) {
    State now = state_.load();
    while (now != Closed)
        if (state_.compare_exchange_weak(now, written ? Written : Idle)) return;
}

ReplaceGate::State ReplaceGate::Close() { return state_.exchange(Closed); }

void ReplaceGate::Reopen() {
    State closed = Closed;
    state_.compare_exchange_strong(closed, Idle);
}

void RemoveStaleTemporaryFile(std::string_view gamePath) {
    const std::string host = MapInsideGameFolder(gamePath, nullptr);
    if (host.empty()) return;
    const std::string temp = AtomicTemporaryPath(host);
    const HostEntryKind kind = HostEntryKindAt(temp);
    if (kind == HostEntryKind::RegularFile || kind == HostEntryKind::Link) ::unlink(temp.c_str());
}
