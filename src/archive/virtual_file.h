// The open-archive and open-file tables behind the data-file layer, and the
// routing of game paths into archives.
//
// A game path's folders are tried one at a time, from the top: the first
// folder F for which "F.<extension>" is a readable archive claims the path,
// and the rest of the path is looked up inside it; a missing member is then a
// failed open (no fall-back to a plain file). A path that no archive claims is
// the plain file at that path. Paths never leave the game folder, and the
// "save" folder (settings, saves) is never routed into an archive.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "archive/archive_format.h"

constexpr int kMaxOpenArchives = 4096;
constexpr int kMaxOpenFiles = 32768;
constexpr uint32_t kVirtualFileHandleTag = 0xF0000000u;

// Settings (written on the main thread; safe to read from any thread).
int StoreArchiveExtension(const char* text);  // 1-63 bytes, else cleared ("DXA")
int StoreArchiveKeyText(const char* text);    // nullptr or "" clears; first 12 bytes kept
std::string GetArchiveExtension();            // "DXA" when unset
bool GetArchiveKeyText(std::string& out);     // false when none is set

// The canonical form of a game path: separators '\', "." dropped, ".."
// applied, a-z upper-cased (multi-byte characters kept whole). Answers false
// for a path that is empty, absolute, has a drive, or climbs above the game
// folder.
bool ToArchiveFullPath(std::string_view path, std::string& out);

// Finds the archive that claims a game path. Answers 0 with the archive index
// (its use count raised: release it with ReleaseArchive) and the inner path,
// -1 when no archive claims the path.
int RouteToArchive(std::string_view path, int& archiveIndex, std::string& innerPath);

// Where a game path is read from, for messages that name the file a read
// failed on: the archive that claims it, or else an archive file that stands
// in for one of its folders but is not a readable archive (empty, cut short,
// damaged, made with another key), when the plain file the path then falls
// through to is not there either; or else the plain file (hostPath empty when
// its folder is not on disk or the path leaves the game folder).
struct VirtualFileSource {
    enum Kind { PlainFile, InArchive, UnreadableArchive } kind = PlainFile;
    std::string hostPath;
};
VirtualFileSource LocateVirtualFile(std::string_view path);

// The archive table: RouteToArchive opens the archive that claims a path, or
// reuses it when it is already open under the same host path (use count
// raised). An archive file that failed to open is remembered (with the key
// text tried) and is not tried again, its fault logged only the first time,
// until its size, time or inode changes.
void ReleaseArchive(int index);              // lowers the use count (not below 0)
void CloseUnusedArchives();                  // closes archives whose use count is below 1
const Archive* GetOpenArchive(int index);    // tests and tools
int GetArchiveUseCount(int index);           // -1 for an empty entry
void TermVirtualFiles();                     // closes unused archives, forgets routes and failed archives

// The open-file table. Handles are kVirtualFileHandleTag | slot; 0 = failure.
int OpenVirtualFile(std::string_view path, int async);
int CloseVirtualFile(int handle);
int64_t TellVirtualFile(int handle);
int SeekVirtualFile(int handle, int64_t offset, int origin);
int64_t ReadVirtualFile(void* buffer, size_t elementSize, size_t count, int handle);
int IsVirtualFileAtEnd(int handle);  // loose: 1 after a read met the end; member: -1 when set; -1 bad handle
int VirtualFileIdle(int handle);
int64_t GetVirtualFileSize(int handle);  // -1 for a bad handle
int CountOpenVirtualFiles();

// The whole contents of an open file in memory (read once and kept with the
// handle; a compressed member's decoded data as it is). False for a bad
// handle or a read error.
bool GetVirtualFileContents(int handle, const uint8_t*& data, uint64_t& size);
