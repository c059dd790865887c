// The archive format: a header, the members' data and a table block (names,
// file entries, directory entries), every byte scrambled with a 12-byte key.
// Versions 0 to 6 are read; the table block is kept in memory and every
// offset, count and name in it is checked before use, so a damaged archive
// fails with a logged reason instead of reading out of bounds.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

constexpr uint16_t kArchiveMagic = 0x5844;  // "DX"
constexpr uint16_t kArchiveMaxVersion = 6;
constexpr uint64_t kArchiveDirAttribute = 0x10;
constexpr uint64_t kArchiveNoParent = ~uint64_t(0);

struct ArchiveKey {
    uint8_t bytes[12];
};

// The key of a key text (nullptr or "" = no key text). Only the first 12
// bytes of the text count.
ArchiveKey MakeArchiveKey(const char* keyText);
// Twelve 0xFF bytes, used as they stand: an archive scrambled with it opens
// with any key text.
ArchiveKey OpenArchiveKey();
// Combines `size` bytes lying at key positions keyPosition, keyPosition + 1,
// ... with the key (scrambling and descrambling are the same).
void ScrambleArchiveBytes(uint8_t* data, size_t size, uint64_t keyPosition, const ArchiveKey& key);

struct ArchiveHeader {
    uint16_t version = 0;
    uint64_t tableSize = 0;
    uint64_t dataStart = 0;
    uint64_t tableStart = 0;
    uint64_t fileTableOffset = 0;
    uint64_t dirTableOffset = 0;
    uint32_t codePage = 932;
    uint32_t flags = 0;
};

// Sizes that depend on the version.
size_t ArchiveHeaderSize(int version);
size_t ArchiveFileEntrySize(int version);
size_t ArchiveDirEntrySize(int version);

struct ArchiveFileEntry {
    uint64_t nameOffset = 0;
    uint64_t attributes = 0;
    uint64_t created = 0, accessed = 0, written = 0;  // FILETIME
    uint64_t dataOffset = 0;  // file: from dataStart; directory: its directory entry
    uint64_t dataSize = 0;    // unpacked size
    uint64_t packedSize = ~uint64_t(0);  // all ones: stored
    bool IsDirectory() const { return (attributes & kArchiveDirAttribute) != 0; }
};

struct ArchiveDirEntry {
    uint64_t fileEntryOffset = 0;
    uint64_t parentOffset = kArchiveNoParent;
    uint64_t fileCount = 0;
    uint64_t firstFileOffset = 0;
};

// An open archive: the header, its key, the descrambled table block, and the
// file it reads members from (or an image in memory).
struct Archive {
    Archive() = default;
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    ~Archive();
    std::string path;  // host path of the archive file
    int fd = -1;
    const uint8_t* image = nullptr;  // OpenArchiveImage: not owned
    uint64_t fileSize = 0;
    ArchiveHeader header;
    ArchiveKey key{};
    std::vector<uint8_t> table;
    uint32_t codePage = 932;      // effective code page of the names
    uint64_t currentDir = 0;      // offset of the current directory entry
};

// Opens an archive file: reads and checks the header (with the key of
// `keyText`, else the open key), then reads and descrambles the table block.
// Answers false and logs why when the file is not a readable archive.
bool OpenArchiveFile(const std::string& hostPath, const char* keyText, Archive& out);
// The same on an archive image in memory (tests, fuzzing).
bool OpenArchiveImage(const uint8_t* data, size_t size, const char* keyText, Archive& out);

// Bytes of the character starting at `p` in code page `codePage` (at least 1).
size_t CodePageCharLength(uint32_t codePage, const uint8_t* p, size_t left);

// The search form of a name: upper-cased a-z, zero-padded to whole 32-bit
// words with at least one zero byte.
struct ArchiveNameKey {
    std::vector<uint8_t> words;  // word count * 4 bytes
    uint16_t check = 0;
};
ArchiveNameKey MakeNameSearchForm(std::string_view name, uint32_t codePage);

// Splits an inner path ('\' or '/' separators, in code page 932) into its
// components, multi-byte characters kept whole. Empty components are kept.
std::vector<std::string> SplitArchivePath(std::string_view path);

// Moves `dir` along `components` (".." = parent, "." = stay), each naming a
// subdirectory. Answers false when one does not.
bool ChangeArchiveDir(const Archive& a, uint64_t& dir, const std::vector<std::string>& components);

// Looks a member up by its inner path (code page 932, relative to the current
// directory, or to the root with a leading separator). Directories are not
// members.
bool FindArchiveMember(const Archive& a, std::string_view innerPath, ArchiveFileEntry& out);

// Checks the stored bytes of a member lie inside the file. Answers the number
// of stored bytes, or -1 (logged) when the entry is damaged.
int64_t ArchiveMemberStoredSize(const Archive& a, const ArchiveFileEntry& e);
bool ArchiveMemberIsCompressed(const Archive& a, const ArchiveFileEntry& e);
// Reads `size` stored bytes of a member from `offset` on and descrambles them.
// The range must lie inside ArchiveMemberStoredSize.
bool ReadArchiveStored(const Archive& a, const ArchiveFileEntry& e, uint64_t offset, uint8_t* out, size_t size);
// Reads a whole member, decoding a compressed one. Answers false (logged) for
// a damaged member.
bool LoadArchiveMember(const Archive& a, const ArchiveFileEntry& e, std::vector<uint8_t>& out);

// Whole-name pattern match: '?' any one character, '*' any run (backtracking).
bool WildcardMatch(std::string_view pattern, std::string_view name, uint32_t codePage = 932);

// Enumeration of one archive directory: "." and (below the root) "..", then
// the entries whose upper-case name matches the pattern's name part.
struct ArchiveFoundEntry {
    std::string name;  // as written, code page 932
    bool directory = false;
    uint64_t size = 0;
    uint64_t created = 0, written = 0;  // FILETIME, 0 for "." and ".."
};
struct ArchiveSearch {
    uint64_t dir = 0;
    std::string pattern;  // upper-cased name part (code page 932, like the names it is matched with)
    int64_t next = 0;     // -2 ".", -1 "..", then entry index
};
bool ArchiveFindFirst(const Archive& a, std::string_view pattern, ArchiveSearch& search, ArchiveFoundEntry& out);
bool ArchiveFindNext(const Archive& a, ArchiveSearch& search, ArchiveFoundEntry& out);

