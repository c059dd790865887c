/*
 * Reads members and directory listings out of a keyed archive held in a file or in memory. Opening
 * picks the key, parses a header whose layout depends on the version, and keeps the descrambled
 * table block in the Archive; lookups then work from that copy through range-checked entry reads.
 * A path is split in code page 932, converted to the archive's code page, put in upper-case search
 * form and followed directory by directory to a file entry. Loading checks that entry's range,
 * reads and descrambles the stored bytes and unpacks them if needed. Searches walk the same
 * entries with a wildcard pattern. Opening must have succeeded first, since the later calls rely
 * on the version, key, code page and table it sets.
 */
#include "archive/archive_format.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "archive/archive_lz.h"
#include "platform/cp932.h"
#include "platform/log.h"

// Checked reads of the table block; false when out of range.
static bool ReadArchiveFileEntry(const Archive& a, uint64_t offset, ArchiveFileEntry& out);
// Offsets count from the start of the directory table; 0 is the root directory.
static bool ReadArchiveDirEntry(const Archive& a, uint64_t offset, ArchiveDirEntry& out);
// The name of a file entry as written (in the archive's code page).
static bool ReadArchiveName(const Archive& a, uint64_t nameOffset, std::string& out, bool upperCase = false);
// Converts a text between code pages (932 is the game's). Answers false when
// it cannot be converted.
static bool ConvertCodePage(std::string_view text, uint32_t from, uint32_t to, std::string& out);
// Key position of the byte at `offset` within the member's stored bytes.
static uint64_t ArchiveMemberKeyPosition(const Archive& a, const ArchiveFileEntry& e, uint64_t offset);

namespace {

// Little-endian read of up to 8 bytes, from the highest byte down: 34 12 with width 2 gives
// 0x1234. It checks no bounds, so callers make sure that p has `width` bytes.
uint64_t GetLE(const uint8_t* p, int width) {
    uint64_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// The shift is done in int and the cast drops what passes bit 7: 0x81 by 1 is 0x102 | 0x01, cut to
// 0x03. A rotation by 4 swaps the nibbles.
uint8_t RotateLeft(uint8_t b, int n) { return uint8_t((b << n) | (b >> (8 - n))); }

// a + b <= limit, without overflow.
bool FitsIn(uint64_t a, uint64_t b, uint64_t limit) { return a <= limit && b <= limit - a; }

// Reads exactly `size` bytes or fails; a range reaching past fileSize is refused before anything
// is copied. pread leaves the descriptor's position alone, so reads in any order do not disturb
// one another.
bool ReadAt(const Archive& a, uint64_t pos, void* out, size_t size) {
    if (!FitsIn(pos, size, a.fileSize)) return false;
    if (a.image) {
        // An empty read may come with a null `out` (an empty vector's data), which memcpy must not
        // be given.
        if (size) std::memcpy(out, a.image + pos, size);
        return true;
    }
    uint8_t* dst = static_cast<uint8_t*>(out);
    while (size > 0) {
        const ssize_t n = ::pread(a.fd, dst, size, off_t(pos));
        // pread may return less than asked, hence the loop. Zero means that the file ended before
        // its recorded size; going on would loop forever.
        if (n <= 0) return false;
        dst += n;
        pos += uint64_t(n);
        size -= size_t(n);
    }
    return true;
}

// Wider than IconvName: 32766 and 32767 are accepted here but have no iconv name, so
// ConvertCodePage copies their text unchanged.
bool IsKnownCodePage(uint32_t cp) {
    switch (cp) {
    case 932: case 936: case 949: case 950: case 1200: case 1201: case 32766: case 32767: case 65001:
        return true;
    default:
        return false;
    }
}

// The UTF-16 names state the byte order, so iconv adds no byte order mark, which would spoil name
// comparison. A null answer makes ConvertCodePage pass the text through.
const char* IconvName(uint32_t cp) {
    switch (cp) {
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    case 1200: return "UTF-16LE";
    case 1201: return "UTF-16BE";
    case 65001: return "UTF-8";
    default: return nullptr;
    }
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The character value at p (UTF-16 units as numbers, other code pages' single
// bytes as themselves, multi-byte characters as 0x100 and above).
uint32_t CharValue(uint32_t cp, const uint8_t* p, size_t length) {
    if (cp == 1200 && length == 2) return p[0] | (p[1] << 8);
    if (cp == 1201 && length == 2) return (p[0] << 8) | p[1];
    return length == 1 ? p[0] : 0x100;
}

// A name record is a 2-byte count of 4-byte words, a 2-byte check sum, then the upper-case name
// padded to that many words. Count and sum are compared first, so most other names are dropped
// without comparing their text.
bool NameMatches(const Archive& a, uint64_t nameOffset, const ArchiveNameKey& key) {
    const uint64_t size = a.table.size();
    if (!FitsIn(nameOffset, 4, size)) return false;
    const uint8_t* rec = a.table.data() + nameOffset;
    const uint64_t words = GetLE(rec, 2);
    if (words * 4 != key.words.size() || GetLE(rec + 2, 2) != key.check) return false;
    if (!FitsIn(nameOffset + 4, words * 4, size)) return false;
    return std::memcmp(rec + 4, key.words.data(), key.words.size()) == 0;
}

// Finds the entry named `key` in directory `dir`: a subdirectory or a file.
bool FindInDir(const Archive& a, uint64_t dir, const ArchiveNameKey& key, bool wantDirectory, ArchiveFileEntry& out) {
    ArchiveDirEntry d;
    if (!ReadArchiveDirEntry(a, dir, d)) return false;
    const size_t entrySize = ArchiveFileEntrySize(a.header.version);
    for (uint64_t i = 0; i < d.fileCount; ++i) {
        ArchiveFileEntry e;
        // An entry outside the table ends the search, so a damaged fileCount cannot keep the loop
        // running past the table.
        if (!ReadArchiveFileEntry(a, d.firstFileOffset + i * entrySize, e)) return false;
        // A file and a subdirectory of the same name are told apart here, before the names are
        // compared.
        if (e.IsDirectory() != wantDirectory) continue;
        if (NameMatches(a, e.nameOffset, key)) {
            out = e;
            return true;
        }
    }
    return false;
}

bool ToArchiveCodePage(const Archive& a, std::string_view text, std::string& out) {
    return ConvertCodePage(text, 932, a.codePage, out);
}

// Fills the header, key, code page and table of `a`, whose fileSize and source (fd or image) must
// already be set. The order matters: the key is proved on the first four bytes, the version in
// them gives the header's length, and the header locates the table.
bool ParseHeader(Archive& a, const char* keyText) {
    uint8_t raw[48] = {};
    if (!ReadAt(a, 0, raw, 4)) {
        LogPrintf("%s: not an archive (too short)\n", a.path.c_str());
        return false;
    }
    ArchiveKey key = MakeArchiveKey(keyText);
    // The scrambled bytes stay in `raw`, so that the second key can be tried on them afresh.
    uint8_t first[4];
    std::memcpy(first, raw, 4);
    ScrambleArchiveBytes(first, 4, 0, key);
    if (GetLE(first, 2) != kArchiveMagic) {
        // The given key did not produce the magic number; an archive made with the open key is
        // still accepted, whatever key text the caller passed.
        key = OpenArchiveKey();
        std::memcpy(first, raw, 4);
        ScrambleArchiveBytes(first, 4, 0, key);
        if (GetLE(first, 2) != kArchiveMagic) {
            LogPrintf("%s: not an archive, or made with another key\n", a.path.c_str());
            return false;
        }
    }
    const int version = int(GetLE(first + 2, 2));
    if (version > kArchiveMaxVersion) {
        LogPrintf("%s: archive version %d is not supported\n", a.path.c_str(), version);
        return false;
    }
    // At most 48 bytes, the size of `raw`; a version with a longer header needs a larger buffer.
    const size_t headerSize = ArchiveHeaderSize(version);
    if (!ReadAt(a, 4, raw + 4, headerSize - 4)) {
        LogPrintf("%s: archive header cut short\n", a.path.c_str());
        return false;
    }
    std::memcpy(raw, first, 4);
    // The header is scrambled as one run from position 0, so the bytes after the first four
    // continue at key position 4.
    ScrambleArchiveBytes(raw + 4, headerSize - 4, 4, key);
    ArchiveHeader& h = a.header;
    h.version = uint16_t(version);
    h.tableSize = GetLE(raw + 4, 4);
    // From version 6 the offsets are 8 bytes wide; before that they are 4, which moves every field
    // after dataStart. The table size is 4 bytes in both layouts.
    if (version >= 6) {
        h.dataStart = GetLE(raw + 8, 8);
        h.tableStart = GetLE(raw + 16, 8);
        h.fileTableOffset = GetLE(raw + 24, 8);
        h.dirTableOffset = GetLE(raw + 32, 8);
        h.codePage = uint32_t(GetLE(raw + 40, 4));
        h.flags = uint32_t(GetLE(raw + 44, 4));
    } else {
        h.dataStart = GetLE(raw + 8, 4);
        h.tableStart = GetLE(raw + 12, 4);
        h.fileTableOffset = GetLE(raw + 16, 4);
        h.dirTableOffset = GetLE(raw + 20, 4);
        // Headers before version 4 end at byte 24 and have no code page field.
        h.codePage = version >= 4 ? uint32_t(GetLE(raw + 24, 4)) : 932;
        h.flags = 0;
    }
    a.key = key;
    // The code page used for names may differ from the stored one, which stays in the header:
    // nonzero version 6 flags or an unknown number select 932.
    a.codePage = (version >= 6 && h.flags != 0) || !IsKnownCodePage(h.codePage) ? 932 : h.codePage;

    // Checked before the table is allocated, so a damaged size cannot ask for more memory than the
    // file has bytes. Member ranges are checked later, in ArchiveMemberStoredSize.
    if (!FitsIn(h.tableStart, h.tableSize, a.fileSize) || h.dataStart > a.fileSize) {
        LogPrintf("%s: damaged archive (table or data outside the file)\n", a.path.c_str());
        return false;
    }
    // An offset equal to the table size passes: it is an empty table, and any read of an entry
    // there fails its own check.
    if (h.fileTableOffset > h.tableSize || h.dirTableOffset > h.tableSize) {
        LogPrintf("%s: damaged archive (table offsets outside the table)\n", a.path.c_str());
        return false;
    }
    a.table.resize(h.tableSize);
    if (!ReadAt(a, h.tableStart, a.table.data(), a.table.size())) {
        LogPrintf("%s: archive table cannot be read\n", a.path.c_str());
        return false;
    }
    // From version 5 the table's key run starts at 0, earlier at the table's place in the file: a
    // table at 100 starts with key byte 100 % 12 = 4.
    ScrambleArchiveBytes(a.table.data(), a.table.size(), version >= 5 ? 0 : h.tableStart, key);
    ArchiveDirEntry root;
    // Lookups start at directory offset 0, so an archive whose root cannot be read is refused at
    // opening.
    if (!ReadArchiveDirEntry(a, 0, root)) {
        LogPrintf("%s: damaged archive (no root directory)\n", a.path.c_str());
        return false;
    }
    a.currentDir = 0;
    return true;
}

}  // namespace

Archive::~Archive() {
    // The descriptor belongs to the Archive. A memory image does not: it is not freed here and
    // must outlive the Archive, which goes on reading members from it.
    if (fd >= 0) ::close(fd);
}

// The per-position key transformation. Archives and the packer depend on it:
// never change it (a golden test freezes the derived keys).
//   position: 0 invert, 1 swap nibbles, 2 rotate left 3, 3 xor 0x8D,
//             4 invert, 5 xor 0x3C, 6 rotate left 1, 7 swap nibbles,
//             8 xor 0xE5, 9 rotate left 5, 10 xor 0x71, 11 xor 0xB6.
// No key text gives twelve 0xAA bytes, which go through the same steps.
ArchiveKey MakeArchiveKey(const char* keyText) {
    ArchiveKey k;
    const size_t length = keyText ? std::min<size_t>(std::strlen(keyText), 12) : 0;
    // Short key text is repeated and text past 12 characters is ignored: "ABCDE" fills the key as
    // ABCDEABCDEAB.
    for (int i = 0; i < 12; ++i) k.bytes[i] = length ? uint8_t(keyText[i % length]) : 0xAA;
    uint8_t* b = k.bytes;
    // With no key text the first byte goes from 0xAA to 0x55 here, and the fourth becomes 0xAA ^
    // 0x8D = 0x27 below.
    b[0] = uint8_t(~b[0]);
    b[1] = RotateLeft(b[1], 4);
    b[2] = RotateLeft(b[2], 3);
    b[3] ^= 0x8D;
    b[4] = uint8_t(~b[4]);
    b[5] ^= 0x3C;
    b[6] = RotateLeft(b[6], 1);
    b[7] = RotateLeft(b[7], 4);
    b[8] ^= 0xE5;
    b[9] = RotateLeft(b[9], 5);
    b[10] ^= 0x71;
    b[11] ^= 0xB6;
    return k;
}

ArchiveKey OpenArchiveKey() {
    ArchiveKey k;
    // Scrambling with 0xFF everywhere inverts each byte, so the key position makes no difference
    // with this key.
    std::memset(k.bytes, 0xFF, sizeof k.bytes);
    return k;
}

// XOR is its own inverse, so the same call scrambles and descrambles. keyPosition lets a piece be
// handled apart from what precedes it: position 26 starts at key byte 26 % 12 = 2. A wrong
// position gives garbage, not an error.
void ScrambleArchiveBytes(uint8_t* data, size_t size, uint64_t keyPosition, const ArchiveKey& key) {
    size_t p = size_t(keyPosition % 12);
    for (size_t i = 0; i < size; ++i) {
        data[i] ^= key.bytes[p];
        if (++p == 12) p = 0;
    }
}

size_t ArchiveHeaderSize(int version) { return version >= 6 ? 48 : version >= 4 ? 28 : 24; }
// These sizes are the strides through the file table and must agree with the fields
// ReadArchiveFileEntry takes: 5 * 8 + 24 = 64 from version 6, 5 * 4 + 24 = 44 from version 2, and
// 40 before packedSize existed.
size_t ArchiveFileEntrySize(int version) { return version >= 6 ? 64 : version >= 2 ? 44 : 40; }
size_t ArchiveDirEntrySize(int version) { return version >= 6 ? 32 : 16; }

// Expects a fresh Archive, as the descriptor is stored without closing an earlier one. On failure
// the descriptor stays in `out` and is closed when `out` is destroyed.
bool OpenArchiveFile(const std::string& hostPath, const char* keyText, Archive& out) {
    out.path = hostPath;
    out.fd = ::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // a FIFO is refused, not waited on
    if (out.fd < 0) return false;
    struct stat st;
    // Asked of the open descriptor, so the file examined is the one that will be read. A directory
    // also opens read-only and is refused here.
    if (::fstat(out.fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    out.fileSize = uint64_t(st.st_size);
    return ParseHeader(out, keyText);
}

// The bytes are not copied. Null data becomes a non-null pointer with size 0, so ReadAt still
// takes the memory path and the header parse fails as too short.
bool OpenArchiveImage(const uint8_t* data, size_t size, const char* keyText, Archive& out) {
    if (out.path.empty()) out.path = "(memory)";
    static const uint8_t kEmpty = 0;
    out.image = data ? data : &kEmpty;
    out.fileSize = data ? size : 0;
    return ParseHeader(out, keyText);
}

static bool ReadArchiveFileEntry(const Archive& a, uint64_t offset, ArchiveFileEntry& out) {
    const int v = a.header.version;
    const size_t size = ArchiveFileEntrySize(v);
    // Shows that the sum on the next line cannot overflow; the second check then covers the
    // entry's whole length.
    if (!FitsIn(a.header.fileTableOffset, offset, a.table.size())) return false;
    const uint64_t at = a.header.fileTableOffset + offset;
    if (!FitsIn(at, size, a.table.size())) return false;
    const uint8_t* p = a.table.data() + at;
    // Names, attributes, offsets and sizes widen to 8 bytes in version 6, while the three times
    // are 8 bytes in every version.
    const int w = v >= 6 ? 8 : 4;
    const int base = v >= 6 ? 16 : 8;  // the times follow the name and attributes
    out.nameOffset = GetLE(p, w);
    out.attributes = GetLE(p + w, w);
    out.created = GetLE(p + base, 8);
    out.accessed = GetLE(p + base + 8, 8);
    out.written = GetLE(p + base + 16, 8);
    out.dataOffset = GetLE(p + base + 24, w);
    out.dataSize = GetLE(p + base + 24 + w, w);
    if (v >= 2) {
        out.packedSize = GetLE(p + base + 24 + 2 * w, w);
        // All ones marks a member stored unpacked. The 32-bit mark is widened so that
        // ArchiveMemberIsCompressed has one value to test.
        if (w == 4 && out.packedSize == 0xFFFFFFFFu) out.packedSize = ~uint64_t(0);
    } else {
        out.packedSize = ~uint64_t(0);
    }
    return true;
}

static bool ReadArchiveDirEntry(const Archive& a, uint64_t offset, ArchiveDirEntry& out) {
    const int v = a.header.version;
    const size_t size = ArchiveDirEntrySize(v);
    if (!FitsIn(a.header.dirTableOffset, offset, a.table.size())) return false;
    const uint64_t at = a.header.dirTableOffset + offset;
    if (!FitsIn(at, size, a.table.size())) return false;
    const uint8_t* p = a.table.data() + at;
    const int w = v >= 6 ? 8 : 4;
    out.fileEntryOffset = GetLE(p, w);
    out.parentOffset = GetLE(p + w, w);
    // The 32-bit mark for a directory without a parent is widened to the one constant that the
    // callers compare with.
    if (w == 4 && out.parentOffset == 0xFFFFFFFFu) out.parentOffset = kArchiveNoParent;
    out.fileCount = GetLE(p + 2 * w, w);
    out.firstFileOffset = GetLE(p + 3 * w, w);
    return true;
}

static bool ReadArchiveName(const Archive& a, uint64_t nameOffset, std::string& out, bool upperCase) {
    const uint64_t size = a.table.size();
    if (!FitsIn(nameOffset, 4, size)) return false;
    const uint64_t words = GetLE(a.table.data() + nameOffset, 2);
    // Two copies of the name follow the 4-byte record head, each of words * 4 bytes, hence words *
    // 8.
    if (!FitsIn(nameOffset + 4, words * 8, size)) return false;
    // The upper-case copy comes first, the name as written second: with 2 words they start 4 and
    // 12 bytes into the record.
    const char* p = reinterpret_cast<const char*>(a.table.data() + nameOffset + 4 + (upperCase ? 0 : words * 4));
    size_t length = 0;
    // An ASCII character in UTF-16 has one zero byte, so a byte-wise search would stop inside it;
    // both bytes of a unit must be zero.
    if (a.codePage == 1200 || a.codePage == 1201) {  // ends at a zero 16-bit unit
        while (length + 1 < words * 4 && (p[length] != 0 || p[length + 1] != 0)) length += 2;
        if (length + 1 >= words * 4) return false;
    } else {
        length = strnlen(p, words * 4);
        if (length == words * 4) return false;  // no terminator
    }
    out.assign(p, length);
    return true;
}

// Judges by the first byte alone. The answer is at least 1 while bytes remain, so loops stepping
// by it advance, and at most `left`, so a character cut short at the end is not read past.
size_t CodePageCharLength(uint32_t cp, const uint8_t* p, size_t left) {
    if (left == 0) return 0;
    size_t n = 1;
    const uint8_t b = p[0];
    switch (cp) {
    case 932:
        if (IsLeadByte(b)) n = 2;
        break;
    case 936: case 949: case 950:
        if (b >= 0x81 && b <= 0xFE) n = 2;
        break;
    case 1200: case 1201:
        n = 2;
        break;
    case 65001:
        n = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        break;
    default:
        break;
    }
    return std::min(n, left);
}

// Converts the whole text or fails; after a failure `out` may hold a partial result and must not
// be used.
static bool ConvertCodePage(std::string_view text, uint32_t from, uint32_t to, std::string& out) {
    const char* fromName = IconvName(from);
    const char* toName = IconvName(to);
    if (from == to || !fromName || !toName) {
        out.assign(text);
        return true;
    }
    iconv_t cd = iconv_open(toName, fromName);
    if (cd == iconv_t(-1)) return false;
    // Four output bytes for each input byte plus 8 spare; the unused tail is cut off after the
    // conversion.
    out.assign(text.size() * 4 + 8, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* dst = out.data();
    size_t outLeft = out.size();
    const size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    if (r == size_t(-1) || inLeft != 0) return false;
    out.resize(out.size() - outLeft);
    return true;
}

// Builds the form stored in name records, so it must agree byte for byte with what the archive
// holds. `name` must already be in `codePage`. Stepping by whole characters matters: the second
// byte of a code page 932 character can equal a lower-case letter and must stay as it is.
ArchiveNameKey MakeNameSearchForm(std::string_view name, uint32_t codePage) {
    std::vector<uint8_t> bytes;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(name.data());
    size_t left = name.size();
    while (left > 0) {
        const size_t n = CodePageCharLength(codePage, p, left);
        const uint32_t value = CharValue(codePage, p, n);
        const size_t at = bytes.size();
        bytes.insert(bytes.end(), p, p + n);
        if (value >= 'a' && value <= 'z') {
            // The ASCII byte of the character (the low byte of a UTF-16 unit).
            const size_t low = (codePage == 1201 && n == 2) ? at + 1 : at;
            bytes[low] = uint8_t(bytes[low] - 'a' + 'A');
        }
        p += n;
        left -= n;
    }
    ArchiveNameKey key;
    // A byte sum that wraps at 16 bits. The zero padding added next would not change it.
    for (uint8_t b : bytes) key.check = uint16_t(key.check + b);
    // Padding adds at least one zero byte, even to a name that fills its words: 4 bytes become 8,
    // and 6 also become 8.
    bytes.resize((bytes.size() / 4 + 1) * 4, 0);
    key.words = std::move(bytes);
    return key;
}

// Gives at least one part, and keeps empty ones: "\a\" gives "", "a" and "". Callers read an empty
// first part as the root.
std::vector<std::string> SplitArchivePath(std::string_view path) {
    std::vector<std::string> parts(1);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(path.data());
    size_t i = 0;
    while (i < path.size()) {
        // The second byte of a code page 932 character can be 0x5C, the backslash, so the path is
        // cut by characters, not bytes.
        const size_t n = CodePageCharLength(932, p + i, path.size() - i);
        if (n == 1 && IsSeparator(path[i])) parts.emplace_back();
        else parts.back().append(path.substr(i, n));
        i += n;
    }
    return parts;
}

// `dir` changes only when every component is found, so a failed call leaves the caller's place
// untouched. Components are in code page 932. An empty one, as from a doubled separator, fails,
// and so does ".." at the root.
bool ChangeArchiveDir(const Archive& a, uint64_t& dir, const std::vector<std::string>& components) {
    uint64_t at = dir;
    for (const std::string& c : components) {
        if (c == ".") continue;
        ArchiveDirEntry d;
        if (!ReadArchiveDirEntry(a, at, d)) return false;
        if (c == "..") {
            if (d.parentOffset == kArchiveNoParent) return false;
            at = d.parentOffset;
            continue;
        }
        if (c.empty()) return false;
        std::string name;
        if (!ToArchiveCodePage(a, c, name)) return false;
        ArchiveFileEntry e;
        if (!FindInDir(a, at, MakeNameSearchForm(name, a.codePage), true, e)) return false;
        ArchiveDirEntry sub;
        // For a subdirectory the file entry's dataOffset is the offset of its directory entry, not
        // of data. It is read here so that a damaged one is refused before moving there.
        if (!ReadArchiveDirEntry(a, e.dataOffset, sub)) return false;
        at = e.dataOffset;
    }
    dir = at;
    return true;
}

bool FindArchiveMember(const Archive& a, std::string_view innerPath, ArchiveFileEntry& out) {
    std::vector<std::string> parts = SplitArchivePath(innerPath);
    uint64_t dir = a.currentDir;
    if (parts.size() > 1 && parts.front().empty()) {  // leading separator: from the root
        dir = 0;
        parts.erase(parts.begin());
    }
    const std::string name = parts.back();
    parts.pop_back();
    if (name.empty() || !ChangeArchiveDir(a, dir, parts)) return false;
    std::string converted;
    if (!ToArchiveCodePage(a, name, converted)) return false;
    return FindInDir(a, dir, MakeNameSearchForm(converted, a.codePage), false, out);
}

bool ArchiveMemberIsCompressed(const Archive& a, const ArchiveFileEntry& e) {
    return a.header.version >= 2 && e.packedSize != ~uint64_t(0);
}

// Answers the bytes the member takes in the file, or -1 for a damaged entry. Call it before
// ReadArchiveStored, which adds the same offsets without an overflow check.
int64_t ArchiveMemberStoredSize(const Archive& a, const ArchiveFileEntry& e) {
    const uint64_t stored = ArchiveMemberIsCompressed(a, e) ? e.packedSize : e.dataSize;
    // LoadArchiveMember subtracts the LZ header size from this value; a smaller one would wrap to
    // a huge number.
    if (ArchiveMemberIsCompressed(a, e) && stored < kArchiveLzHeaderSize) {
        LogPrintf("%s: damaged archive member (packed size %llu)\n", a.path.c_str(), (unsigned long long)stored);
        return -1;
    }
    // The first test proves that dataStart + dataOffset does not overflow before the second uses
    // the sum.
    if (!FitsIn(a.header.dataStart, e.dataOffset, a.fileSize) ||
        !FitsIn(a.header.dataStart + e.dataOffset, stored, a.fileSize) || stored > uint64_t(INT64_MAX)) {
        LogPrintf("%s: damaged archive member (data outside the file)\n", a.path.c_str());
        return -1;
    }
    return int64_t(stored);
}

static uint64_t ArchiveMemberKeyPosition(const Archive& a, const ArchiveFileEntry& e, uint64_t offset) {
    // From version 5 the key run starts at the member's unpacked size, earlier at its position in
    // the file. A member of 100 bytes therefore starts with key byte 100 % 12 = 4, wherever it
    // lies.
    if (a.header.version >= 5) return e.dataSize + offset;
    return a.header.dataStart + e.dataOffset + offset;
}

// Reads any slice of the stored bytes and descrambles it, but leaves a packed member packed. The
// caller keeps offset + size within the stored size; ReadAt checks against the end of the file,
// not of the member.
bool ReadArchiveStored(const Archive& a, const ArchiveFileEntry& e, uint64_t offset, uint8_t* out, size_t size) {
    if (!ReadAt(a, a.header.dataStart + e.dataOffset + offset, out, size)) return false;
    ScrambleArchiveBytes(out, size, ArchiveMemberKeyPosition(a, e, offset), a.key);
    return true;
}

bool LoadArchiveMember(const Archive& a, const ArchiveFileEntry& e, std::vector<uint8_t>& out) {
    // Cleared at the start, and again if a later step fails after resizing, so `out` is empty
    // whenever the answer is false.
    out.clear();
    const int64_t stored = ArchiveMemberStoredSize(a, e);
    if (stored < 0) return false;
    if (!ArchiveMemberIsCompressed(a, e)) {
        out.resize(size_t(stored));
        if (!ReadArchiveStored(a, e, 0, out.data(), out.size())) {
            out.clear();
            LogPrintf("%s: archive member cannot be read\n", a.path.c_str());
            return false;
        }
        return true;
    }
    std::vector<uint8_t> packed(static_cast<size_t>(stored));
    if (!ReadArchiveStored(a, e, 0, packed.data(), packed.size())) {
        LogPrintf("%s: archive member cannot be read\n", a.path.c_str());
        return false;
    }
    // The header's unpacked size must be the entry's; the output is sized by
    // the entry, and the decoder refuses anything that does not fill it exactly.
    // No code yields more than 8195 bytes from 3: a larger unpacked size is
    // damage, refused before it is allocated.
    const uint64_t mostOutput = (uint64_t(stored) - kArchiveLzHeaderSize + 2) / 3 * kArchiveLzMaxLength;
    // With no output buffer the decoder is asked just for the size stated in the packed data. As
    // an example of the limit, 4 bytes after the LZ header count as (4 + 2) / 3 = 2 codes.
    const int64_t stated = DecodeArchiveLz(packed.data(), packed.size(), nullptr, 0);
    if (stated < 0 || uint64_t(stated) != e.dataSize || e.dataSize > mostOutput) {
        LogPrintf("%s: damaged compressed archive member\n", a.path.c_str());
        return false;
    }
    out.resize(size_t(e.dataSize));
    if (DecodeArchiveLz(packed.data(), packed.size(), out.data(), out.size()) < 0) {
        out.clear();
        LogPrintf("%s: damaged compressed archive member\n", a.path.c_str());
        return false;
    }
    return true;
}

// Whole-name match with backtracking over characters: the last '*' seen is
// retried one character further whenever the rest fails.
bool WildcardMatch(std::string_view pattern, std::string_view name, uint32_t codePage) {
    auto len = [&](std::string_view s, size_t i) {
        return CodePageCharLength(codePage, reinterpret_cast<const uint8_t*>(s.data()) + i, s.size() - i);
    };
    size_t p = 0, n = 0;
    size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // The '*' first stands for nothing: matching goes on with the pattern after it at the
            // same place in the name.
            starP = ++p;
            starN = n;
            continue;
        }
        if (p < pattern.size()) {
            const size_t pl = len(pattern, p), nl = len(name, n);
            // '?' takes one whole character, however many bytes it has. Other characters must be
            // equal byte for byte, so callers put both sides in upper case beforehand.
            if ((pl == 1 && pattern[p] == '?') || (pl == nl && pattern.substr(p, pl) == name.substr(n, nl))) {
                p += pl;
                n += nl;
                continue;
            }
        }
        if (starP == std::string_view::npos) return false;
        // The last '*' takes one more character and the rest is tried again. For "*.txt" against
        // "a.b.txt" starN goes 0, 1, 2, 3 before the rest fits.
        starN += len(name, starN);
        n = starN;
        p = starP;
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The name is used up, so just trailing stars may remain in the pattern. "*.*" therefore needs
    // a dot in the name and does not match "README".
    return p == pattern.size();
}

// Splits at the last '\', '/' or ':' (multi-byte characters kept whole).
static void SplitDirAndName(std::string_view path, std::string& dir, std::string& name) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(path.data());
    size_t cut = std::string_view::npos;
    for (size_t i = 0; i < path.size();) {
        const size_t n = CodePageCharLength(932, p + i, path.size() - i);
        if (n == 1 && (IsSeparator(path[i]) || path[i] == ':')) cut = i;
        i += n;
    }
    if (cut == std::string_view::npos) {
        dir.clear();
        name.assign(path);
    } else {
        // The separator stays with the directory part: "img\*.png" gives "img\" and "*.png".
        dir.assign(path.substr(0, cut + 1));
        name.assign(path.substr(cut + 1));
    }
}

namespace {

std::string UpperAscii(std::string_view s, uint32_t codePage) {
    ArchiveNameKey k = MakeNameSearchForm(s, codePage);
    // Upper-casing keeps the length, so the first s.size() bytes are the text without the zero
    // padding.
    return std::string(k.words.begin(), k.words.begin() + s.size());
}

// Steps the search to its next match. `next` counts -2 for ".", -1 for "..", then the directory's
// entries from 0. It advances before any test, so a skipped entry is not tried again.
bool NextFound(const Archive& a, ArchiveSearch& s, ArchiveFoundEntry& out) {
    ArchiveDirEntry d;
    if (!ReadArchiveDirEntry(a, s.dir, d)) return false;
    while (true) {
        const int64_t at = s.next++;
        if (at == -2 || at == -1) {
            // The root has no parent, so it lists no "..".
            if (at == -1 && d.parentOffset == kArchiveNoParent) continue;
            const std::string dots = at == -2 ? "." : "..";
            if (!WildcardMatch(s.pattern, dots)) continue;
            out = ArchiveFoundEntry{dots, true, 0, 0, 0};
            return true;
        }
        if (uint64_t(at) >= d.fileCount) return false;
        ArchiveFileEntry e;
        if (!ReadArchiveFileEntry(a, d.firstFileOffset + uint64_t(at) * ArchiveFileEntrySize(a.header.version), e))
            return false;
        std::string upper, written, upper932;
        if (!ReadArchiveName(a, e.nameOffset, upper, true) || !ReadArchiveName(a, e.nameOffset, written)) return false;
        // The pattern is in upper-case code page 932, so the stored upper-case name is converted
        // to match it. A name that cannot be converted is skipped.
        if (!ConvertCodePage(upper, a.codePage, 932, upper932) || !WildcardMatch(s.pattern, upper932)) continue;
        out.directory = e.IsDirectory();
        // If the written form alone cannot be converted, the entry is still reported, with its
        // name in the archive's own bytes.
        if (!ConvertCodePage(written, a.codePage, 932, out.name)) out.name = written;
        out.size = out.directory ? 0 : e.dataSize;
        out.created = e.created;
        out.written = e.written;
        return true;
    }
}

}  // namespace

// Starts a search from a pattern such as "img\*.png"; wildcards work in the last part, while the
// directories before it must be plain names. The directory is kept in `search`, so changing the
// current directory later does not affect a running search.
bool ArchiveFindFirst(const Archive& a, std::string_view pattern, ArchiveSearch& search, ArchiveFoundEntry& out) {
    std::string dirPart, namePart;
    SplitDirAndName(pattern, dirPart, namePart);
    search = ArchiveSearch{};
    search.dir = a.currentDir;
    if (!dirPart.empty()) {
        std::vector<std::string> parts = SplitArchivePath(dirPart);
        // "img\" splits into "img" and ""; the empty end would make ChangeArchiveDir fail.
        if (parts.size() > 1 && parts.back().empty()) parts.pop_back();  // after the final separator
        // An empty first part means the root. For "\*.png" the directory part "\" splits into two
        // empty parts, one is dropped above, and this one selects the root.
        if (!parts.empty() && parts.front().empty()) {
            search.dir = 0;
            parts.erase(parts.begin());
        }
        if (!ChangeArchiveDir(a, search.dir, parts)) return false;
    }
    search.pattern = UpperAscii(namePart, 932);
    // Begins at ".", ahead of the directory's own entries.
    search.next = -2;
    return NextFound(a, search, out);
}

// Continues a search begun by ArchiveFindFirst on the same archive; the stored directory offset
// means nothing in another one.
bool ArchiveFindNext(const Archive& a, ArchiveSearch& search, ArchiveFoundEntry& out) {
    return NextFound(a, search, out);
}
