#include "archive/virtual_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/log.h"

namespace {

struct Settings {
    std::string extension;  // empty: "DXA"
    std::string keyText;
    bool hasKeyText = false;
};
Settings g_settings;

struct ArchiveSlot {
    std::unique_ptr<Archive> archive;
    int useCount = 0;
};

// A background read of an open file.
enum AsyncReadState : uint8_t {
    AsyncIdle = 0,
    AsyncPackedRead = 1,  // an archive member being read and unpacked
    AsyncPlainRead = 2,   // a plain file being read
};

struct OpenFile {
    bool member = false;
    int fd = -1;  // plain file
    int archiveIndex = -1;
    const Archive* archive = nullptr;
    ArchiveFileEntry entry;
    bool compressed = false;
    std::vector<uint8_t> unpacked;  // compressed members
    uint64_t size = 0;
    uint64_t pos = 0;
    bool endFlag = false;
    bool failed = false;  // a background decode found the member damaged
    bool async = false;
    AsyncReadState asyncState = AsyncIdle;
    std::future<bool> pending;
    std::vector<uint8_t> contents;  // GetVirtualFileContents of a plain or stored file
    bool haveContents = false;

    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

struct RouteCache {
    std::string gameFolder;
    std::string prefix;       // canonical folder path
    std::string archivePath;  // host path of its archive
    int index = -1;
};

// An archive file that could not be opened, as it was then. The same file is
// not parsed (nor its fault logged) again until it changes.
struct FailedArchive {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    std::string keyText;
    bool hasKeyText = false;
};

std::mutex g_lock;
std::map<std::string, FailedArchive> g_failedArchives;
std::array<ArchiveSlot, kMaxOpenArchives> g_archives;
std::vector<std::unique_ptr<OpenFile>> g_files(kMaxOpenFiles);
int g_fileCount = 0;
RouteCache g_route;

OpenFile* FileOf(int handle) {
    const uint32_t h = uint32_t(handle);
    if ((h & kVirtualFileHandleTag) != kVirtualFileHandleTag) return nullptr;
    const uint32_t slot = h & 0x0FFFFFFFu;
    if (slot >= uint32_t(kMaxOpenFiles)) return nullptr;
    return g_files[slot].get();
}

// Finishes any background work of a member.
void Settle(OpenFile& f) {
    if (f.asyncState == AsyncIdle) return;
    if (!f.pending.get()) f.failed = true;
    f.asyncState = AsyncIdle;
}

std::string ExtensionLocked() { return g_settings.extension.empty() ? "DXA" : g_settings.extension; }

void CloseUnusedLocked() {
    for (ArchiveSlot& s : g_archives)
        if (s.archive && s.useCount < 1) {
            if (g_route.index >= 0 && g_archives[g_route.index].archive == s.archive) g_route = RouteCache{};
            s.archive.reset();
            s.useCount = 0;
        }
}

// The archive of a host path (the lock held): the hinted entry or any entry
// open under the same path is reused (use count raised); otherwise the file is
// opened with the current key text into the first empty entry (unused
// archives are closed when the table is full). -1 when it is no readable
// archive or the table stays full.
int OpenArchiveCached(const std::string& hostPath, int hint) {
    if (hint >= 0 && hint < kMaxOpenArchives && g_archives[hint].archive && g_archives[hint].archive->path == hostPath) {
        ++g_archives[hint].useCount;
        return hint;
    }
    for (int i = 0; i < kMaxOpenArchives; ++i)
        if (g_archives[i].archive && g_archives[i].archive->path == hostPath) {
            ++g_archives[i].useCount;
            return i;
        }
    auto findEmpty = [] {
        for (int i = 0; i < kMaxOpenArchives; ++i)
            if (!g_archives[i].archive) return i;
        return -1;
    };
    int slot = findEmpty();
    if (slot < 0) {
        CloseUnusedLocked();
        slot = findEmpty();
        if (slot < 0) return -1;
    }
    struct stat st;
    const bool known = ::stat(hostPath.c_str(), &st) == 0;
    FailedArchive now;
    if (known) now = {st.st_dev, st.st_ino, st.st_size, st.st_mtim, g_settings.keyText, g_settings.hasKeyText};
    if (known) {
        const auto failed = g_failedArchives.find(hostPath);
        if (failed != g_failedArchives.end()) {
            const FailedArchive& f = failed->second;
            if (f.device == now.device && f.inode == now.inode && f.size == now.size &&
                f.modified.tv_sec == now.modified.tv_sec && f.modified.tv_nsec == now.modified.tv_nsec &&
                f.hasKeyText == now.hasKeyText && f.keyText == now.keyText)
                return -1;
            g_failedArchives.erase(failed);
        }
    }
    auto archive = std::make_unique<Archive>();
    if (!OpenArchiveFile(hostPath, g_settings.hasKeyText ? g_settings.keyText.c_str() : nullptr, *archive)) {
        if (known) g_failedArchives[hostPath] = now;
        return -1;
    }
    g_archives[slot].archive = std::move(archive);
    g_archives[slot].useCount = 1;
    return slot;
}

bool IsRegularFile(const std::string& hostPath) {
    struct stat st;
    return !hostPath.empty() && ::stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Join(const std::vector<std::string>& parts, size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i < to; ++i) {
        if (i > from) s += '\\';
        s += parts[i];
    }
    return s;
}

// Routes a path to the archive that claims it (0), or answers -1. When no
// archive claims it and the folders were walked, `walked` (if given) is set
// and `plain` gets the host path of the plain file as MapGamePath spells it,
// or stays empty when the file's folder is not on disk; `unreadable` (if
// given) gets the host path of the first archive file met on the way that is
// not a readable archive.
int RouteLocked(std::string_view path, int& archiveIndex, std::string& innerPath, bool* walked = nullptr,
                std::string* plain = nullptr, std::string* unreadable = nullptr) {
    std::string full;
    if (!ToArchiveFullPath(path, full)) return -1;
    std::vector<std::string> parts = SplitArchivePath(full);
    if (parts.size() < 2 || parts.front() == "SAVE") return -1;
    for (const std::string& p : parts)
        if (p.empty()) return -1;

    // The last hit: most opens come from the folder opened before.
    if (g_route.index >= 0 && g_route.gameFolder == GetGameFolder() && full.size() > g_route.prefix.size() &&
        full.compare(0, g_route.prefix.size(), g_route.prefix) == 0 && full[g_route.prefix.size()] == '\\') {
        const int index = OpenArchiveCached(g_route.archivePath, g_route.index);
        if (index >= 0) {
            archiveIndex = index;
            innerPath = full.substr(g_route.prefix.size() + 1);
            return 0;
        }
    }
    // The folders are walked down once: each prefix's archive and folder are
    // looked for with one read of the folder its parent's lookup found, and
    // the walk stops at the first folder that is not on disk, since neither
    // an archive nor the plain file can lie below it.
    std::string extension = ".";
    extension += ExtensionLocked();
    std::string folder = GetGameFolder();
    for (size_t n = 1; n < parts.size(); ++n) {
        std::string host, below;
        FindFolderEntries(folder, parts[n - 1] + extension, parts[n - 1], host, below);
        if (IsRegularFile(host)) {
            const int index = OpenArchiveCached(host, -1);
            if (index >= 0) {  // otherwise not a readable archive: as if absent
                archiveIndex = index;
                innerPath = Join(parts, n, parts.size());
                g_route = RouteCache{GetGameFolder(), Join(parts, 0, n), host, index};
                return 0;
            }
            if (unreadable && unreadable->empty()) *unreadable = host;
        }
        if (below.empty()) {
            if (walked) *walked = true;
            return -1;
        }
        folder = std::move(below);
    }
    if (walked) *walked = true;
    if (plain) *plain = FindFolderEntry(folder, parts.back());
    return -1;
}

void ReleaseArchiveLocked(int index) {
    if (index < 0 || index >= kMaxOpenArchives || !g_archives[index].archive) return;
    if (g_archives[index].useCount > 0) --g_archives[index].useCount;
}

bool OpenMember(OpenFile& f, int async, const std::string& innerPath) {
    const Archive& a = *f.archive;
    if (!FindArchiveMember(a, innerPath, f.entry)) return false;
    const int64_t stored = ArchiveMemberStoredSize(a, f.entry);
    if (stored < 0) return false;
    f.size = f.entry.dataSize;
    f.compressed = ArchiveMemberIsCompressed(a, f.entry);
    f.async = async != 0;
    if (!f.compressed) return true;
    if (f.async) {
        const Archive* archive = f.archive;
        const ArchiveFileEntry entry = f.entry;
        std::vector<uint8_t>* out = &f.unpacked;
        f.pending = std::async(std::launch::async, [archive, entry, out] { return LoadArchiveMember(*archive, entry, *out); });
        f.asyncState = AsyncPackedRead;
        return true;
    }
    return LoadArchiveMember(a, f.entry, f.unpacked);
}

}  // namespace

// The settings are written on the main thread while the kit's loader thread
// may be routing a path with them: both sides hold the table lock.
int StoreArchiveExtension(const char* text) {
    std::lock_guard<std::mutex> lock(g_lock);
    // Counted in characters: a two-byte character of the code page counts once.
    const int length = text ? CountChars(text) : 0;
    if (length == 0 || length >= 64) g_settings.extension.clear();
    else g_settings.extension = text;
    return 0;
}

int StoreArchiveKeyText(const char* text) {
    std::lock_guard<std::mutex> lock(g_lock);
    // An empty key text cannot fill a key: it counts as none.
    if (text == nullptr || *text == '\0') {
        g_settings.hasKeyText = false;
        g_settings.keyText.clear();
        return 0;
    }
    g_settings.hasKeyText = true;
    g_settings.keyText.assign(text, std::min<size_t>(std::strlen(text), 12));
    return 0;
}

std::string GetArchiveExtension() {
    std::lock_guard<std::mutex> lock(g_lock);
    return ExtensionLocked();
}

bool GetArchiveKeyText(std::string& out) {
    std::lock_guard<std::mutex> lock(g_lock);
    out = g_settings.keyText;
    return g_settings.hasKeyText;
}

bool ToArchiveFullPath(std::string_view path, std::string& out) {
    out.clear();
    if (path.empty() || path[0] == '\\' || path[0] == '/') return false;
    if (path.size() >= 2 && path[1] == ':') return false;
    std::vector<std::string> kept;
    for (std::string& part : SplitArchivePath(path)) {
        if (part == ".") continue;
        if (part == "..") {
            if (kept.empty()) return false;
            kept.pop_back();
            continue;
        }
        const uint8_t* p = reinterpret_cast<const uint8_t*>(part.data());
        for (size_t i = 0; i < part.size();) {
            const size_t n = CodePageCharLength(932, p + i, part.size() - i);
            if (n == 1 && part[i] >= 'a' && part[i] <= 'z') part[i] = char(part[i] - 'a' + 'A');
            i += n;
        }
        kept.push_back(std::move(part));
    }
    if (kept.empty()) return false;
    out = Join(kept, 0, kept.size());
    return true;
}

int RouteToArchive(std::string_view path, int& archiveIndex, std::string& innerPath) {
    std::lock_guard<std::mutex> lock(g_lock);
    return RouteLocked(path, archiveIndex, innerPath);
}

VirtualFileSource LocateVirtualFile(std::string_view path) {
    std::lock_guard<std::mutex> lock(g_lock);
    VirtualFileSource source;
    int archiveIndex = -1;
    std::string inner, plain, unreadable;
    bool walked = false;
    if (RouteLocked(path, archiveIndex, inner, &walked, &plain, &unreadable) == 0) {
        source.kind = VirtualFileSource::InArchive;
        source.hostPath = g_archives[archiveIndex].archive->path;
        ReleaseArchiveLocked(archiveIndex);
    } else if (!unreadable.empty() && !IsRegularFile(plain)) {
        source.kind = VirtualFileSource::UnreadableArchive;
        source.hostPath = std::move(unreadable);
    } else {
        source.hostPath = std::move(plain);
    }
    return source;
}

void ReleaseArchive(int index) {
    std::lock_guard<std::mutex> lock(g_lock);
    ReleaseArchiveLocked(index);
}

void CloseUnusedArchives() {
    std::lock_guard<std::mutex> lock(g_lock);
    CloseUnusedLocked();
}

const Archive* GetOpenArchive(int index) {
    if (index < 0 || index >= kMaxOpenArchives) return nullptr;
    return g_archives[index].archive.get();
}

int GetArchiveUseCount(int index) {
    if (index < 0 || index >= kMaxOpenArchives || !g_archives[index].archive) return -1;
    return g_archives[index].useCount;
}

void TermVirtualFiles() {
    std::lock_guard<std::mutex> lock(g_lock);
    CloseUnusedLocked();
    g_route = RouteCache{};
    g_failedArchives.clear();
}

int OpenVirtualFile(std::string_view path, int async) {
    std::lock_guard<std::mutex> lock(g_lock);
    if (g_fileCount >= kMaxOpenFiles) {
        LogPrintf("同時に開けるファイルの数が限界を超えました\n");
        return 0;
    }
    int slot = 0;
    while (slot < kMaxOpenFiles && g_files[slot]) ++slot;
    if (slot == kMaxOpenFiles) return 0;
    auto f = std::make_unique<OpenFile>();

    int archiveIndex = -1;
    std::string inner, host;
    bool walked = false;
    if (RouteLocked(path, archiveIndex, inner, &walked, &host) == 0) {
        f->member = true;
        f->archiveIndex = archiveIndex;
        f->archive = g_archives[archiveIndex].archive.get();
        if (!OpenMember(*f, async, inner)) {
            if (f->asyncState != AsyncIdle) f->pending.wait();
            ReleaseArchiveLocked(archiveIndex);
            return 0;
        }
    } else {
        // The walk found the plain file, or else the canonical path: "a\.\b\..\c.txt"
        // opens a\c.txt, as it would route.
        if (!walked) {
            std::string full;
            if (!ToArchiveFullPath(path, full)) return 0;  // leaves the game folder
            host = MapGamePath(full);
        }
        if (host.empty()) return 0;
        f->fd = ::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // a FIFO is refused, not waited on
        struct stat st;
        if (f->fd < 0 || ::fstat(f->fd, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
        f->size = uint64_t(st.st_size);
    }
    g_files[slot] = std::move(f);
    ++g_fileCount;
    return int(kVirtualFileHandleTag | uint32_t(slot));
}

int CloseVirtualFile(int handle) {
    std::lock_guard<std::mutex> lock(g_lock);
    OpenFile* f = FileOf(handle);
    if (!f) return -1;
    if (f->asyncState != AsyncIdle) f->pending.wait();
    if (f->member) ReleaseArchiveLocked(f->archiveIndex);
    g_files[uint32_t(handle) & 0x0FFFFFFFu].reset();
    --g_fileCount;
    return 0;
}

int64_t TellVirtualFile(int handle) {
    OpenFile* f = FileOf(handle);
    if (!f) return -1;
    Settle(*f);
    return int64_t(f->pos);
}

int SeekVirtualFile(int handle, int64_t offset, int origin) {
    OpenFile* f = FileOf(handle);
    if (!f) return -1;
    Settle(*f);
    int64_t base = origin == 1 ? int64_t(f->pos) : origin == 2 ? int64_t(f->size) : 0;
    int64_t target;
    if (__builtin_add_overflow(base, offset, &target)) target = offset < 0 ? 0 : int64_t(f->size);
    f->pos = uint64_t(std::clamp<int64_t>(target, 0, int64_t(f->size)));
    f->endFlag = false;
    return 0;
}

int64_t ReadVirtualFile(void* buffer, size_t elementSize, size_t count, int handle) {
    OpenFile* f = FileOf(handle);
    if (!f) return -1;
    Settle(*f);
    // A plain file reads as the C library's streams do: asking for nothing
    // answers 0 and leaves the end flag as it was. A member answers by its
    // flag and position first, so asking for nothing at its end sets the flag.
    const bool nothingAsked = elementSize == 0 || count == 0;
    if (nothingAsked && !f->member) return 0;
    if (f->failed) return 0;
    if (f->endFlag) return 0;
    if (f->pos >= f->size) {
        f->endFlag = true;
        return 0;
    }
    if (nothingAsked) return 0;
    size_t n;
    if (__builtin_mul_overflow(elementSize, count, &n)) n = SIZE_MAX;
    n = size_t(std::min<uint64_t>(n, f->size - f->pos));
    uint8_t* out = static_cast<uint8_t*>(buffer);
    if (!f->member) {
        size_t done = 0;
        while (done < n) {
            const ssize_t r = ::pread(f->fd, out + done, n - done, off_t(f->pos + done));
            if (r <= 0) break;
            done += size_t(r);
        }
        n = done;
        if (n == 0) f->endFlag = true;
    } else if (f->compressed) {
        std::memcpy(out, f->unpacked.data() + f->pos, n);
    } else if (f->async) {
        const Archive* archive = f->archive;
        const ArchiveFileEntry entry = f->entry;
        const uint64_t pos = f->pos;
        f->pending = std::async(std::launch::async, [archive, entry, pos, out, n] {
            return ReadArchiveStored(*archive, entry, pos, out, n);
        });
        f->asyncState = AsyncPlainRead;
    } else if (!ReadArchiveStored(*f->archive, f->entry, f->pos, out, n)) {
        LogPrintf("%s: archive member cannot be read\n", f->archive->path.c_str());
        return 0;
    }
    f->pos += n;
    if (n > 0) f->endFlag = false;
    return int64_t(n / elementSize);
}

int IsVirtualFileAtEnd(int handle) {
    OpenFile* f = FileOf(handle);
    if (!f) return -1;
    Settle(*f);
    if (f->member) return f->endFlag ? -1 : 0;
    return f->endFlag ? 1 : 0;
}

int VirtualFileIdle(int handle) {
    OpenFile* f = FileOf(handle);
    if (!f) return -1;
    if (f->asyncState == AsyncIdle) return 1;
    return f->pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready ? 1 : 0;
}

int64_t GetVirtualFileSize(int handle) {
    OpenFile* f = FileOf(handle);
    if (!f) return -1;
    return int64_t(f->size);
}

int CountOpenVirtualFiles() {
    std::lock_guard<std::mutex> lock(g_lock);
    return g_fileCount;
}

bool GetVirtualFileContents(int handle, const uint8_t*& data, uint64_t& size) {
    OpenFile* f = FileOf(handle);
    if (!f) return false;
    Settle(*f);
    if (f->failed) return false;
    if (f->member && f->compressed) {
        data = f->unpacked.data();
        size = f->unpacked.size();
        return true;
    }
    if (!f->haveContents) {
        f->contents.resize(f->size);
        bool ok;
        if (f->member) {
            ok = ReadArchiveStored(*f->archive, f->entry, 0, f->contents.data(), f->contents.size());
        } else {
            size_t done = 0;
            while (done < f->contents.size()) {
                const ssize_t r = ::pread(f->fd, f->contents.data() + done, f->contents.size() - done, off_t(done));
                if (r <= 0) break;
                done += size_t(r);
            }
            f->contents.resize(done);  // a file that shrank since it was opened
            ok = true;
        }
        if (!ok) return false;
        f->haveContents = true;
    }
    data = f->contents.data();
    size = f->contents.size();
    return true;
}
