/*
 * Builds small archives in memory, opens them and reads their members back, to hold the file
 * format and its lookups to fixed results. Pack turns SampleInputs into an image, OpenImage opens
 * it with a key text, and ReadMember finds and loads one member by path. For the damage tests,
 * Editable keeps an open-key image as plain bytes, so that a test can change a field, mask the
 * bytes again through Image and see what ReadsEverything answers. The log is shared between the
 * tests: those that expect refusals turn its echo off and must turn it on again at their end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "archive/archive_format.h"
#include "archive/archive_lz.h"
#include "archive_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Starts at the highest byte and shifts down to the lowest, so the bytes 34 12 with width 2 give
// 0x1234. There is no bounds check: at + width must lie within the buffer.
uint64_t GetLE(const Bytes& b, size_t at, int width) {
    uint64_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = (v << 8) | b[at + i];
    return v;
}
// Overwrites in place and keeps only the low `width` bytes of v. The buffer does not grow, so the
// field must already exist.
void PutLE(Bytes& b, size_t at, uint64_t v, int width) {
    for (int i = 0; i < width; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// The order matters: the damage tests count on ABC.TXT, readme and sub being file entries 1, 2 and
// 3. The table repeats 20 different rows 400 times, so compression has something to gain.
std::vector<ArchiveInput> SampleInputs() {
    std::string big;
    for (int i = 0; i < 400; ++i) big += "row " + std::to_string(i % 20) + ",value\r\n";
    return {Member("ABC.TXT", "abc"), Member("readme", "plain text"), Member("sub\\Deep\\table.csv", big),
            Member("sub\\ABCDEFGH", "eight")};
}

// Opens an image with the key text, keeping the image alive.
struct OpenImage {
    Bytes image;
    Archive archive{};
    // False when the image was refused; a test checks this before it uses `archive`.
    bool ok;
    OpenImage(Bytes bytes, const char* keyText) : image(std::move(bytes)) {
        ok = OpenArchiveImage(image.data(), image.size(), keyText, archive);
    }
};

// False when the path is not found or its data does not load; `out` then keeps its old value.
bool ReadMember(const Archive& a, const char* path, std::string& out) {
    ArchiveFileEntry e{};
    Bytes data;
    if (!FindArchiveMember(a, path, e) || !LoadArchiveMember(a, e, data)) return false;
    out.assign(data.begin(), data.end());
    return true;
}

}  // namespace

// The key transformation is part of the file format: archives made with one
// build must open with every later one.
TEST(ArchiveKeys, DerivationIsFrozen) {
    struct Case {
        const char* text;
        uint8_t key[12];
    };
    // The expected bytes are written out instead of computed, so a change in the derivation shows
    // up here. No text and an empty text share one key. The last two rows also share one, because
    // the long text begins with the 12 characters of the short one.
    const Case cases[] = {
        {nullptr, {0x55, 0xAA, 0x55, 0x27, 0x55, 0x96, 0x55, 0xAA, 0x4F, 0x55, 0xDB, 0x1C}},
        {"", {0x55, 0xAA, 0x55, 0x27, 0x55, 0x96, 0x55, 0xAA, 0x4F, 0x55, 0xDB, 0x1C}},
        {"abc", {0x9E, 0x26, 0x1B, 0xEC, 0x9D, 0x5F, 0xC2, 0x26, 0x86, 0x2C, 0x13, 0xD5}},
        {"TarnAP.DataArchive/Key:7c3e91b5-2f0d8", {0xAB, 0x16, 0x93, 0xE3, 0xBE, 0x6C, 0x5C, 0x44, 0x84, 0x8E, 0x10, 0xF7}},
        {"TarnAP.DataA", {0xAB, 0x16, 0x93, 0xE3, 0xBE, 0x6C, 0x5C, 0x44, 0x84, 0x8E, 0x10, 0xF7}},
    };
    for (const Case& c : cases) {
        const ArchiveKey k = MakeArchiveKey(c.text);
        EXPECT_EQ(0, std::memcmp(k.bytes, c.key, 12)) << (c.text ? c.text : "(none)");
    }
}

TEST(ArchiveKeys, ScramblingUsesTheKeyPositionModulo12) {
    const ArchiveKey k = MakeArchiveKey("abc");
    uint8_t data[3] = {0, 0, 0};
    // Position 12011 is 11 modulo 12, so the three bytes meet key bytes 11, 0 and 1, which covers
    // the wrap. The data is zero so that the key bytes themselves come out.
    ScrambleArchiveBytes(data, 3, 12 * 1000 + 11, k);
    EXPECT_EQ(data[0], k.bytes[11]);
    EXPECT_EQ(data[1], k.bytes[0]);
    EXPECT_EQ(data[2], k.bytes[1]);
}

TEST(ArchiveNames, SearchFormIsPaddedUpperCaseWords) {
    const ArchiveNameKey eight = MakeNameSearchForm("abcdefgh", 932);
    // Eight characters fill two 4-byte groups exactly, yet a third group of zeros follows, so the
    // form ends in a zero even then. "abc" has room for its zero within the first group and stays
    // at 4 bytes.
    ASSERT_EQ(eight.words.size(), 12u);
    EXPECT_EQ(std::string(eight.words.begin(), eight.words.begin() + 8), "ABCDEFGH");
    EXPECT_EQ(eight.words[8] | eight.words[9] | eight.words[10] | eight.words[11], 0);
    // The check value is the sum of the upper-cased characters, here 65 + 66 + ... + 72 = 548.
    EXPECT_EQ(eight.check, uint16_t('A' + 'B' + 'C' + 'D' + 'E' + 'F' + 'G' + 'H'));
    EXPECT_EQ(MakeNameSearchForm("abc", 932).words.size(), 4u);
    // The second byte of a double-byte character is never upper-cased.
    const ArchiveNameKey kana = MakeNameSearchForm("\x83\x61z", 932);
    // The second byte, 0x61, would be the letter 'a' on its own; only the z after it may change.
    EXPECT_EQ(std::string(kana.words.begin(), kana.words.begin() + 3), "\x83\x61Z");
}

TEST(ArchiveNames, WildcardsMatchWholeNames) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // The pattern has to use up the whole name: "*.TXT" fails on ABC.TXT.BAK because .BAK is left
    // over. A star may stand for nothing, as "A*" on "A" shows, while '?' needs one character and
    // so fails on the empty name.
    const Case cases[] = {
        {"AB", "ABC.TXT", false},      {"ABC.TXT", "ABC.TXT", true}, {"ABC.TXTX", "ABC.TXT", false},
        {"*", "ABC.TXT", true},        {"*.TXT", "ABC.TXT", true},   {"*.TXT", "ABC.TXT.BAK", false},
        {"A*C*T", "ABC.TXT", true},    {"*X*T", "ABC.TXT", true},    {"*B", "ABC", false},
        {"??C.TXT", "ABC.TXT", true},  {"?", "", false},             {"", "", true},
        {"*.*", "A.B.C", true},        {"A*", "A", true},            {"?", "\x83\x61", true},
        {"\x83?", "\x83\x61", false},  // '?' is one whole character, not half of one
    };
    for (const Case& c : cases) EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
}

TEST(ArchiveFormat, EveryVersionOpensAndReadsItsMembers) {
    for (int version = 0; version <= 6; ++version) {
        for (bool compress : {false, true}) {
            ArchiveWriteOptions options{};
            options.version = version;
            options.compress = compress;
            options.keyText = "abc";
            OpenImage img(Pack(SampleInputs(), options), "abc");
            ASSERT_TRUE(img.ok) << version;
            EXPECT_EQ(img.archive.header.version, version);
            for (const ArchiveInput& in : SampleInputs()) {
                std::string got;
                ASSERT_TRUE(ReadMember(img.archive, in.path.c_str(), got)) << version << " " << in.path;
                EXPECT_EQ(got, std::string(in.data.begin(), in.data.end()));
            }
            ArchiveFileEntry e{};
            ASSERT_TRUE(FindArchiveMember(img.archive, "SUB\\DEEP\\TABLE.CSV", e));
            // Versions 0 and 1 store the member as it is even when compression is asked for.
            EXPECT_EQ(ArchiveMemberIsCompressed(img.archive, e), compress && version >= 2) << version;
        }
    }
}

TEST(ArchiveFormat, TableScramblePositionDependsOnTheVersion) {
    // Version 4 scrambles its table at its file offset, version 5 from position 0.
    for (int version : {4, 5}) {
        ArchiveWriteOptions options{};
        options.version = version;
        options.keyText = "abc";
        Bytes image = Pack({Member("A", "x")}, options);
        const ArchiveKey key = MakeArchiveKey("abc");
        Bytes header(image.begin(), image.begin() + 28);
        // Scrambling a second time from the same position restores the bytes, so this call
        // unscrambles the header.
        ScrambleArchiveBytes(header.data(), header.size(), 0, key);
        const uint64_t tableStart = GetLE(header, 12, 4);
        // At a multiple of 12 the file offset and position 0 would start on the same key byte, and
        // the test could not tell the two versions apart.
        ASSERT_NE(tableStart % 12, 0u);  // else both positions agree
        Bytes table(image.begin() + tableStart, image.end());
        ScrambleArchiveBytes(table.data(), table.size(), version == 4 ? tableStart : 0, key);
        // The root's name record comes first: one word, check value 0, empty names.
        EXPECT_EQ(GetLE(table, 0, 2), 1u) << version;
        EXPECT_EQ(GetLE(table, 2, 2), 0u) << version;
    }
}

TEST(ArchiveFormat, KeysDecideWhoCanOpen) {
    ArchiveWriteOptions keyed{};
    keyed.keyText = "abc";
    EXPECT_TRUE(OpenImage(Pack(SampleInputs(), keyed), "abc").ok);
    // The first 12 characters are "abc" four times over and give the same key as "abc" alone; XYZ
    // plays no part.
    EXPECT_TRUE(OpenImage(Pack(SampleInputs(), keyed), "abcabcabcabcXYZ").ok);  // only 12 bytes count
    SetLogEcho(false);
    // Drops the lines logged so far, so that the count below is one line for each of the two
    // refusals.
    TakeLogLines();
    EXPECT_FALSE(OpenImage(Pack(SampleInputs(), keyed), "abd").ok);
    EXPECT_FALSE(OpenImage(Pack(SampleInputs(), keyed), nullptr).ok);
    EXPECT_EQ(TakeLogLines().size(), 2u);
    SetLogEcho(true);

    ArchiveWriteOptions none{};
    none.hasKeyText = false;
    EXPECT_TRUE(OpenImage(Pack(SampleInputs(), none), nullptr).ok);
    EXPECT_TRUE(OpenImage(Pack(SampleInputs(), none), "").ok);

    ArchiveWriteOptions open{};
    open.openKey = true;
    // An archive made with the open key opens whatever key text is given, even none.
    for (const char* text : {"abc", "anything", static_cast<const char*>(nullptr)}) {
        OpenImage img(Pack(SampleInputs(), open), text);
        ASSERT_TRUE(img.ok);
        std::string got;
        EXPECT_TRUE(ReadMember(img.archive, "ABC.TXT", got));
        EXPECT_EQ(got, "abc");
    }
}

TEST(ArchiveFormat, LookupIgnoresCaseAndNeedsWholeNames) {
    ArchiveWriteOptions options{};
    OpenImage img(Pack(SampleInputs(), options), options.keyText.c_str());
    ASSERT_TRUE(img.ok);
    ArchiveFileEntry e{};
    // Both slashes, one leading backslash and the "." and ".." steps are accepted on the way to a
    // member.
    for (const char* path : {"abc.txt", "ABC.TXT", "Abc.Txt", "sub\\deep\\TABLE.csv", "sub/Deep/table.csv",
                             "\\sub\\ABCDEFGH", "sub\\.\\abcdefgh", "sub\\deep\\..\\abcdefgh"})
        EXPECT_TRUE(FindArchiveMember(img.archive, path, e)) << path;
    // A folder is not a member, so "sub" fails. So do part of a name, an empty step between two
    // backslashes and a ".." that climbs above the root.
    for (const char* path : {"AB", "ABC.TX", "ABC.TXTX", "sub", "sub\\deep", "deep\\table.csv", "sub\\\\abcdefgh",
                             "sub\\", "..\\abc.txt", ""})
        EXPECT_FALSE(FindArchiveMember(img.archive, path, e)) << path;
}

TEST(ArchiveFormat, EnumeratesADirectory) {
    ArchiveWriteOptions options{};
    OpenImage img(Pack(SampleInputs(), options), options.keyText.c_str());
    ASSERT_TRUE(img.ok);
    auto list = [&](const char* pattern) {
        std::string names;
        ArchiveSearch s{};
        ArchiveFoundEntry f{};
        for (bool ok = ArchiveFindFirst(img.archive, pattern, s, f); ok; ok = ArchiveFindNext(img.archive, s, f))
            names += f.name + (f.directory ? "/" : "") + ":" + std::to_string(f.size) + " ";
        return names;
    };
    // Entries come in the order they were packed, with "." first. The root has no "..", which
    // appears only in the listing of sub below.
    EXPECT_EQ(list("*"), "./:0 ABC.TXT:3 readme:10 sub/:0 ");
    EXPECT_EQ(list("sub\\*"), "./:0 ../:0 Deep/:0 ABCDEFGH:5 ");
    EXPECT_EQ(list("*.txt"), "ABC.TXT:3 ");
    EXPECT_EQ(list("AB"), "");
    EXPECT_EQ(list("nowhere\\*"), "");
}

namespace {

// An archive made with the open key (every byte xor 0xFF, whatever its
// position), so a test can edit its plain bytes.
struct Editable {
    Bytes plain;
    int version;
    explicit Editable(int v) : version(v) {
        ArchiveWriteOptions options{};
        options.version = v;
        options.openKey = true;
        plain = Pack(SampleInputs(), options);
        for (auto& b : plain) b ^= 0xFF;
    }
    // The width in bytes of the offset and size fields: 8 in version 6, 4 in the older ones.
    int W() const { return version >= 6 ? 8 : 4; }
    uint64_t TableStart() const { return GetLE(plain, version >= 6 ? 16 : 12, W()); }
    // The header holds this offset relative to the start of the table, not of the file, so the two
    // are added. The directory table works the same way.
    uint64_t FileTable() const { return TableStart() + GetLE(plain, version >= 6 ? 24 : 16, W()); }
    uint64_t DirTable() const { return TableStart() + GetLE(plain, version >= 6 ? 32 : 20, W()); }
    size_t FileEntry(int i) const { return size_t(FileTable() + uint64_t(i) * ArchiveFileEntrySize(version)); }
    // Masks a copy, so `plain` stays editable and can give further images.
    Bytes Image() const {
        Bytes b = plain;
        for (auto& x : b) x ^= 0xFF;
        return b;
    }
};

// Opens the edited archive and reads every member it can; answers whether
// all of them read back.
bool ReadsEverything(const Editable& ed) {
    OpenImage img(ed.Image(), nullptr);
    if (!img.ok) return false;
    bool all = true;
    for (const ArchiveInput& in : SampleInputs()) {
        std::string got;
        // ReadMember stands before the && so that the remaining members are still read after one
        // has failed; the flipped-byte test relies on these reads.
        all = ReadMember(img.archive, in.path.c_str(), got) && all;
    }
    return all;
}

}  // namespace

TEST(ArchiveFormat, DamagedArchivesFailCleanly) {
    SetLogEcho(false);
    for (int version : {2, 4, 6}) {
        const int w = version >= 6 ? 8 : 4;
        // The offset in a file entry just past its name offset and attributes. At base + 24 comes
        // the data offset, then the size, then the packed size, each w bytes wide: 40, 48 and 56
        // in version 6, 32, 36 and 40 in version 4. For a folder the first of them holds the
        // offset of its directory entry.
        const int base = version >= 6 ? 16 : 8;
        struct Edit {
            const char* what;
            std::function<void(Editable&)> apply;
        };
        // File entries: 0 root, 1 ABC.TXT, 2 readme, 3 sub, then sub's entries.
        const std::vector<Edit> edits = {
            {"version 7", [](Editable& e) { PutLE(e.plain, 2, 7, 2); }},
            {"table beyond the file", [&](Editable& e) { PutLE(e.plain, 4, 0xFFFFFF, 4); }},
            {"table start beyond the file", [&](Editable& e) { PutLE(e.plain, version >= 6 ? 16 : 12, 0xFFFFFFF0, w); }},
            {"file table offset beyond the table", [&](Editable& e) { PutLE(e.plain, version >= 6 ? 24 : 16, 0x7FFFFFFF, w); }},
            {"directory table offset beyond the table", [&](Editable& e) { PutLE(e.plain, version >= 6 ? 32 : 20, 0x7FFFFFFF, w); }},
            {"name offset beyond the table", [&](Editable& e) { PutLE(e.plain, e.FileEntry(1), 0xFFFFFFF0, w); }},
            {"name word count beyond the table", [&](Editable& e) { PutLE(e.plain, e.TableStart() + GetLE(e.plain, e.FileEntry(1), w), 0xFFFF, 2); }},
            {"member data beyond the file", [&](Editable& e) { PutLE(e.plain, e.FileEntry(1) + base + 24, 0xFFFFFFF0, w); }},
            {"member size beyond the file", [&](Editable& e) { PutLE(e.plain, e.FileEntry(2) + base + 24 + w, 0x7FFFFFFF, w); }},
            {"packed size below the LZ header", [&](Editable& e) { PutLE(e.plain, e.FileEntry(1) + base + 24 + 2 * w, 3, w); }},
            {"directory entry beyond the table", [&](Editable& e) { PutLE(e.plain, e.FileEntry(3) + base + 24, 0x7FFFFFF0, w); }},
            {"first entry beyond the table", [&](Editable& e) { PutLE(e.plain, e.DirTable() + 3 * w, 0x7FFFFFF0, w); }},
        };
        const Editable original(version);
        // The unedited archive must read back in full, or the failures below would prove nothing
        // about the edits.
        ASSERT_TRUE(ReadsEverything(original));
        for (const Edit& edit : edits) {
            Editable ed = original;
            edit.apply(ed);
            TakeLogLines();
            EXPECT_FALSE(ReadsEverything(ed)) << version << ": " << edit.what;
        }
        // A directory whose count runs past the table: a search stops at the table's end.
        Editable huge(version);
        PutLE(huge.plain, huge.DirTable() + 2 * w, 0x7FFFFFFF, w);
        OpenImage hugeImg(huge.Image(), nullptr);
        ASSERT_TRUE(hugeImg.ok);
        ArchiveFileEntry found{};
        // A name that does not exist forces the lookup through all the entries the count claims.
        EXPECT_FALSE(FindArchiveMember(hugeImg.archive, "missing", found));
        ArchiveSearch search{};
        ArchiveFoundEntry entry{};
        int listed = 0;
        // The limit of 100 turns an endless listing into a failed check instead of a hang.
        for (bool ok = ArchiveFindFirst(hugeImg.archive, "*", search, entry); ok && listed < 100;
             ok = ArchiveFindNext(hugeImg.archive, search, entry))
            ++listed;
        EXPECT_LT(listed, 100);
        // A subdirectory that names the root: lookups still end.
        Editable loop(version);
        PutLE(loop.plain, loop.FileEntry(3) + base + 24, 0, w);  // "sub" -> the root
        OpenImage img(loop.Image(), nullptr);
        ASSERT_TRUE(img.ok);
        ArchiveFileEntry e{};
        // Each step of the path uses up one folder name, so the loop is walked only as often as
        // the path says: sub leads to the root three times, then abc.txt is found there.
        EXPECT_TRUE(FindArchiveMember(img.archive, "sub\\sub\\sub\\abc.txt", e));
        EXPECT_FALSE(FindArchiveMember(img.archive, "sub\\sub\\table.csv", e));
    }
    SetLogEcho(true);
}

// Every cut of an archive and every damaged byte of its table is refused or
// read back safely (the sanitizers watch the reads).
TEST(ArchiveFormat, TruncatedAndFlippedArchivesAreSafe) {
    SetLogEcho(false);
    for (int version : {3, 6}) {
        Editable ed(version);
        const Bytes image = ed.Image();
        for (size_t cut = 0; cut < image.size(); cut += 7) {
            // The cut has a buffer of its own, so a read past the cut leaves the buffer instead of
            // landing in the rest of the image.
            Bytes part(image.begin(), image.begin() + cut);
            OpenImage img(part, nullptr);
            if (!img.ok) continue;
            std::string got;
            for (const ArchiveInput& in : SampleInputs()) ReadMember(img.archive, in.path.c_str(), got);
        }
        for (size_t at = ed.TableStart(); at < ed.plain.size(); ++at) {
            Editable flipped = ed;
            // Only the absence of a bad read counts here. A flipped byte may leave the archive
            // readable, so the answer of ReadsEverything is not checked.
            flipped.plain[at] ^= 0x5A;
            ReadsEverything(flipped);
        }
    }
    // Empties the log so that the many refusals do not reach the line counts of a later test.
    TakeLogLines();
    SetLogEcho(true);
}

// Names stored in another code page are found by the game's code page 932 paths.
TEST(ArchiveFormat, NamesInOtherCodePagesAreConverted) {
    struct Case {
        uint32_t codePage;
        std::string storedName;  // "表.txt" in that code page
    };
    const Case cases[] = {
        {65001, "\xE8\xA1\xA8.txt"},
        {1200, std::string("\x68\x88.\0t\0x\0t\0", 10)},
    };
    for (const Case& c : cases) {
        ArchiveWriteOptions options{};
        options.codePage = c.codePage;
        ArchiveInput in{};
        in.path = c.storedName;
        in.data = {'o', 'k'};
        OpenImage img(Pack({in}, options), options.keyText.c_str());
        ASSERT_TRUE(img.ok) << c.codePage;
        EXPECT_EQ(img.archive.codePage, c.codePage);
        std::string got;
        // In code page 932 the second byte of this character is 0x5C, the same as a backslash. The
        // lookup has to step over whole characters, or it would split the name into a folder and a
        // file.
        EXPECT_TRUE(ReadMember(img.archive, "\x95\x5c.TXT", got)) << c.codePage;
        EXPECT_EQ(got, "ok");
        ArchiveSearch s{};
        ArchiveFoundEntry f{};
        ASSERT_TRUE(ArchiveFindFirst(img.archive, "*.txt", s, f)) << c.codePage;
        // The found name comes back in code page 932, whatever the archive stores, and keeps its
        // lower case.
        EXPECT_EQ(f.name, "\x95\x5c.txt");
    }
}
