// Host paths for the game's Windows-style relative paths.
//
// The game names every file relative to its folder with backslashes
// ("dat\rv_dat1\foo.png", "save\tarn_ap.cnf"). Here those names are resolved
// under the game folder: '\' becomes '/', and each component is matched
// case-insensitively against what exists on disk (the game's data was made on
// a case-insensitive file system).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// The folder that relative game paths are resolved against. Defaults to the
// current working directory.
void SetGameFolder(std::string_view folder);
const std::string& GetGameFolder();
// Called by SetGameFolder before the folder changes: a writer that runs on a
// thread of its own finishes what it was handed for the folder being left.
void SetGameFolderLeaveHook(void (*finishWrites)());

// Maps a game path to a host path under the game folder. Components that exist
// are replaced by their on-disk spelling; the first component that does not
// exist and everything after it are kept as written (with '/' separators), so
// the result can also name a file that is about to be created. Returns an empty
// string for a path that would leave the game folder: an absolute path, a drive
// letter, or a ".." component.
std::string MapGamePath(std::string_view gamePath);

// One step of MapGamePath: the host path of the entry `name` (one component)
// inside the host folder `hostFolder`, in its on-disk spelling (an exact match
// wins over a case-folded one); empty when the folder holds no such entry.
std::string FindFolderEntry(const std::string& hostFolder, const std::string& name);

// FindFolderEntry for two names with one read of the folder.
void FindFolderEntries(const std::string& hostFolder, const std::string& first, const std::string& second,
                       std::string& firstHost, std::string& secondHost);

// A game path written out under the host folder `root` as it stands:
// root + "/" + the path with '\' turned into '/' (never the second byte of a
// two-byte character). Nothing is looked up on disk; for writers that make
// the files (demo data, test fixtures).
std::string GamePathUnder(std::string_view root, std::string_view gamePath);

// Creates one folder (a game path); answers true when it exists afterwards.
bool CreateGameFolder(std::string_view gamePath);

// Reads the whole plain file named by a game path (under the game folder).
// False when the path leaves the game folder or the file cannot be read.
bool ReadGameFileBytes(std::string_view gamePath, std::vector<uint8_t>& bytes);

// The per-user application-data folder: $APPDATA when set, else
// $XDG_CONFIG_HOME, else ~/.config. Empty when none of them is known.
std::string GetAppDataFolder();

// --- Reading and replacing the game's own files (settings, saves) ---

// Opens an existing file for reading. Only a regular file opens: a FIFO, a
// device or a folder in its place is refused at once and never waited on.
// With `followLink` false a symbolic link in the last component is refused
// too. Answers the descriptor (close-on-exec), or -1 with errno set: ENOENT
// when nothing is there, ELOOP for a refused link, EINVAL for something that
// is not a regular file. `error` (when given) gets the reason as text.
int OpenRegularFileForReading(const std::string& hostPath, bool followLink, std::string* error);

// Why the file at a host path can't be read (links followed): the system's
// reason ("Permission denied"), or that it is a folder or no regular file;
// empty when it opens. Tells a file that can't be read at all apart from one
// of another kind.
std::string RegularFileFault(const std::string& hostPath);

// The same for a file of the game folder, named by a game path: the file may
// not be a link, and its folder must lie inside the game folder once every
// link is resolved (ENOENT when that folder is missing, EXDEV when it leads
// elsewhere).
int OpenGameFileForReading(std::string_view gamePath, std::string* error);

// Creates a new file at a host path for writing: exclusively (EEXIST when
// anything is already there, a dangling link too), never through a link,
// close-on-exec, with `permissions` less the umask. Answers the descriptor,
// or -1 with errno set.
int CreateNewFile(const std::string& hostPath, unsigned permissions);

// A stdio stream ("rb", "wb"...) over a descriptor opened here, which it
// takes over: fclose closes both, and when no stream can be made the
// descriptor is closed at once (nullptr, errno set). nullptr for fd < 0.
std::FILE* StreamOverDescriptor(int fd, const char* mode);

// What stands at a host path as the path itself names it: a link in the last
// component is told as a link and never followed, nothing is opened.
// Missing also when the path can't be looked at.
enum class HostEntryKind { Missing, RegularFile, Folder, Link, Other };
HostEntryKind HostEntryKindAt(const std::string& hostPath);

// The names in a host folder ("." and ".." left out), in the folder's own
// order. False (and no names) when the folder can't be read.
bool ListHostFolder(const std::string& hostFolder, std::vector<std::string>& names);

// Reads the whole regular file at `fd` (at most `limit` bytes); false on a
// read error (errno says which).
bool ReadWholeDescriptor(int fd, std::vector<uint8_t>& bytes, size_t limit = SIZE_MAX);

// Writes all `size` bytes to `fd`, going on after interruptions; false on a
// write error (errno says which: ENOSPC, EFBIG...).
bool WriteWholeDescriptor(int fd, const void* bytes, size_t size);

// Decides, once and without a lock, between a write of a file putting it in
// place (its rename) and the write being given up from another thread (the
// end abandoning a save, or ending at its bound while the disk hangs). A
// given-up write never renames: the file keeps its previous contents.
class ReplaceGate {
public:
    enum State { Idle, Writing, Placing, Written, Closed };
    // The writer: a write begins (false when the gate is closed), its rename
    // begins (false when the gate was closed meanwhile), it ended (`written`
    // or failed).
    bool Begin();
    bool Place();
    void Finish(bool written);
    // Any thread, async-signal-safe: no write begins or places its file from
    // now on; answers the state before, Placing when a rename had begun (the
    // file then holds either its previous or its new contents, whole).
    State Close();
    // A new run (the tests start several): a closed gate opens again.
    void Reopen();
    State Now() const { return state_.load(); }

private:
    std::atomic<State> state_{Idle};
};

// Replaces the file at a host path with `size` bytes so that it holds either
// its old contents or the new ones, whole, whatever happens: the bytes go to
// "<path>.tmp" beside it, which is renamed over the file only once written
// (synced first, and the folder after, when `sync`). A failure (a full disk,
// a file-size limit, a gate closed meanwhile) removes the temporary file,
// leaves the old file as it was (or none, when there was none) and answers
// false with what failed and the system's reason in `error` ("writing
// failed: No space left on device"). The new file keeps the permission bits
// of the one it replaces.
bool ReplaceHostFileAtomically(const std::string& hostPath, const void* data, size_t size, std::string* error,
                               ReplaceGate* gate = nullptr, bool sync = true);

// The same for a file of the game folder, named by a game path, whose folder
// must lie inside the game folder once every link is resolved (as for
// reading: a folder that leads elsewhere is neither read nor written). With a
// gate, a write given up before its rename fails ("given up", ECANCELED) and
// leaves the previous file.
bool ReplaceGameFileAtomically(std::string_view gamePath, const void* data, size_t size, std::string* error,
                               ReplaceGate* gate = nullptr);

// Removes a temporary file that a write cut short by a crash left beside the
// file named by a game path. Only a plain file or a link is removed.
void RemoveStaleTemporaryFile(std::string_view gamePath);

// Tests: called at each step of ReplaceHostFileAtomically. Answering an errno
// value (ENOSPC, EIO...) makes that step fail with it; 0 lets it go on.
// BeforeRename stands for the rename itself: it comes once the gate (if any)
// let the rename begin, so a hook that holds it is a rename that hangs.
enum class FileWriteStep { TempOpened, PayloadWritten, BeforeRename };
extern int (*FileWriteFaultHook)(FileWriteStep step);

// How messages and the log name a file of the game folder: a game path
// ("save\tarn_ap.cnf") as this system writes paths, with '/' between its parts
// (never the second byte of a two-byte character). Still relative to the game
// folder; nothing is looked up on disk.
std::string ShownGamePath(std::string_view gamePath);
