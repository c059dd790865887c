#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "archive/data_file.h"
#include "framework/loader_files.h"
#include "archive_fixture.h"
#include "demo_writer.h"
#include "platform/image.h"
#include "support/demo_game.h"
#include "support/harness.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string ReadAll(const char* path) {
    Bytes bytes;
    if (!ReadWholeDataFile(path, bytes)) return "(unreadable)";
    return std::string(bytes.begin(), bytes.end());
}

// Members a real data folder has: tables, binary blobs, nested folders, names
// of 4 and 8 bytes, and code page 932 names whose second bytes are '\' (0x5C)
// or fall in a-z.
std::vector<ArchiveInput> DataFolder() {
    std::mt19937 rng(3);
    std::string blob(5000, '\0');
    for (char& c : blob) c = char(rng());
    std::string table = "id,name,price\r\n";
    for (int i = 0; i < 300; ++i) table += std::to_string(i) + ",Item" + std::to_string(i % 9) + ",50\r\n";
    return {
        Member("doll\\SkillData.sbs", blob),
        Member("item\\ItemData.csv", table),
        Member("ABCD", "four"),
        Member("map\\01\\ABCDEFGH", "eight"),
        Member("\x83\x5C\\\x95\x5C.txt", "so/hyou"),  // "ソ\表.txt"
        Member("\x83\x41.txt", "a-kana"),
        Member("\x83\x61.txt", "small-kana"),  // differs from the one above only in the second byte's case
        Member("empty.bin", ""),
    };
}

}  // namespace

using DataFiles = GameFolderTest;

// Every member reads back byte for byte through the data-file layer, for each
// format version, stored or compressed, with each kind of key.
TEST_F(DataFiles, PackedMembersReadBackByteForByte) {
    struct KeyMode {
        const char* name;
        bool hasKeyText, openKey;
    };
    const KeyMode keys[] = {{"game key", true, false}, {"no key text", false, false}, {"open key", false, true}};
    for (int version : {4, 5, 6}) {
        for (bool compress : {false, true}) {
            for (const KeyMode& key : keys) {
                SCOPED_TRACE(std::to_string(version) + (compress ? " compressed " : " stored ") + key.name);
                ArchiveWriteOptions options{};
                options.version = version;
                options.compress = compress;
                options.keyText = "test key";
                options.hasKeyText = key.hasKeyText;
                options.openKey = key.openKey;
                WriteHost("dat/rv_dat6.arc", Pack(DataFolder(), options));
                StoreArchiveKeyText(key.hasKeyText ? "test key" : nullptr);
                for (const ArchiveInput& in : DataFolder()) {
                    const std::string path = "dat\\rv_dat6\\" + in.path;
                    EXPECT_EQ(ReadAll(path.c_str()), std::string(in.data.begin(), in.data.end())) << in.path;
                    EXPECT_EQ(GetDataFileSize(path.c_str()), int64_t(in.data.size()));
                }
                TermVirtualFiles();  // the next round writes a new archive at the same path
            }
        }
    }
}

TEST_F(DataFiles, PlainFilesServeWhenNoArchiveClaimsThePath) {
    for (const ArchiveInput& in : DataFolder()) {
        WriteHost("dat\\rv_dat6\\" + in.path, in.data);
    }
    for (const char* path : {"dat\\rv_dat6\\doll\\SkillData.sbs", "DAT\\RV_DAT6\\ITEM\\itemdata.CSV",
                             "dat/rv_dat6/map/01/ABCDEFGH", "dat\\rv_dat6\\empty.bin"}) {
        const int h = OpenDataFile(path);
        EXPECT_NE(h, 0) << path;
        if (h) CloseDataFile(h);
    }
    EXPECT_EQ(ReadAll("dat\\rv_dat6\\ABCD"), "four");
    EXPECT_EQ(ReadAll("dat\\rv_dat6\\\x83\x5C\\\x95\x5C.txt"), "so/hyou");  // second bytes '\\'
    EXPECT_EQ(GetDataFileSize("dat\\rv_dat6\\missing"), -1);
}

TEST_F(DataFiles, AnArchiveHasTheLastWordOverPlainFiles) {
    WriteHost("dat/rv_dat6/plain.txt", "plain");
    WriteHost("dat/rv_dat6/ABCD", "plain four");
    ArchiveWriteOptions options{};
    options.keyText = "test key";
    WriteHost("dat/rv_dat6.arc", Pack(DataFolder(), options));
    EXPECT_EQ(ReadAll("dat\\rv_dat6\\ABCD"), "four");
    EXPECT_EQ(OpenDataFile("dat\\rv_dat6\\plain.txt"), 0);  // no fall-back to the plain file
    // The route cache follows the archive, and other folders still route.
    EXPECT_EQ(ReadAll("dat\\rv_dat6\\map\\01\\abcdefgh"), "eight");
    WriteHost("dat/rv_dat5/x.txt", "five");
    EXPECT_EQ(ReadAll("dat\\rv_dat5\\x.txt"), "five");
    EXPECT_EQ(ReadAll("dat\\rv_dat6\\ABCD"), "four");
    // The cached folder is a whole folder: rv_dat60 is not inside rv_dat6.
    WriteHost("dat/rv_dat60.arc", Pack({Member("ABCD", "sixty")}, options));
    EXPECT_EQ(ReadAll("dat\\rv_dat60\\ABCD"), "sixty");
    EXPECT_EQ(ReadAll("dat\\rv_dat6\\ABCD"), "four");
}

TEST_F(DataFiles, RoutingUsesCanonicalPaths) {
    ArchiveWriteOptions options{};
    options.keyText = "test key";
    WriteHost("a.arc", Pack({Member("c.txt", "in a")}, options));
    int index = -1;
    std::string inner;
    ASSERT_EQ(RouteToArchive("a\\.\\b\\..\\c.txt", index, inner), 0);
    EXPECT_EQ(inner, "C.TXT");
    ReleaseArchive(index);
    EXPECT_EQ(ReadAll("a\\.\\b\\..\\c.txt"), "in a");
    EXPECT_EQ(ReadAll("A/C.TXT"), "in a");
    WriteHost("p/c.txt", "plain");
    EXPECT_EQ(ReadAll("p\\.\\b\\..\\c.txt"), "plain");

    std::string full;
    ASSERT_TRUE(ToArchiveFullPath("dat\\rv_dat6\\doll\\SkillData.sbs", full));
    EXPECT_EQ(full, "DAT\\RV_DAT6\\DOLL\\SKILLDATA.SBS");
    ASSERT_TRUE(ToArchiveFullPath("dat/\x83\x61/x", full));
    EXPECT_EQ(full, "DAT\\\x83\x61\\X");  // a double-byte character is kept whole
    for (const char* outside : {"..\\x.txt", "a\\..\\..\\x", "\\dat\\x", "C:\\dat\\x", "", "."})
        EXPECT_FALSE(ToArchiveFullPath(outside, full)) << outside;
}

// Routing walks down folders of any spelling: the first readable archive from
// the top claims the path, an unreadable one counts as absent, and nothing is
// found below a folder that is missing or is a file.
TEST_F(DataFiles, ArchivesAreFoundDownFoldersOfAnySpelling) {
    ArchiveWriteOptions options{};
    options.keyText = "test key";
    WriteHost("Top/Mid.arc", "not an archive");
    WriteHost("Top/Mid/Low.arc", Pack({Member("x.txt", "low")}, options));
    WriteHost("Top/Mid/Low/x.txt", "plain");
    EXPECT_EQ(ReadAll("top\\mid\\low\\x.txt"), "low");
    EXPECT_EQ(ReadAll("TOP\\MID\\LOW\\X.TXT"), "low");
    WriteHost("Top/Mid/Other/y.txt", "plain y");
    EXPECT_EQ(ReadAll("top\\mid\\other\\y.txt"), "plain y");
    WriteHost("Up.arc", Pack({Member("low\\x.txt", "up")}, options));
    WriteHost("Up/Low.arc", Pack({Member("x.txt", "up low")}, options));
    EXPECT_EQ(ReadAll("up\\low\\x.txt"), "up");
    EXPECT_EQ(OpenDataFile("gone\\low\\x.txt"), 0);
    WriteHost("Flat", "a file");
    EXPECT_EQ(OpenDataFile("flat\\low.arc"), 0);
    EXPECT_EQ(OpenDataFile("flat\\low\\x.txt"), 0);
}

TEST_F(DataFiles, OnlyFoldersInsideTheGameFolderAreArchives) {
    ArchiveWriteOptions options{};
    options.keyText = "test key";
    const Bytes archive = Pack({Member("x", "archived"), Member("tarn_ap.cnf", "archived")}, options);
    // A file x.arc next to a file x does not make x an archive.
    WriteHost("x.arc", archive);
    WriteHost("x", "plain x");
    EXPECT_EQ(ReadAll("x"), "plain x");
    // Settings and saves are never read from an archive.
    WriteHost("save.arc", archive);
    WriteHost("save/tarn_ap.cnf", "settings");
    EXPECT_EQ(ReadAll("save\\tarn_ap.cnf"), "settings");
    // Nothing above the game folder: neither archives nor files.
    WriteHost("inner/dat.arc", archive);
    SetGameFolder(folder.path + "/inner/dat");
    EXPECT_EQ(OpenDataFile("..\\dat\\x"), 0);
    EXPECT_EQ(OpenDataFile("../dat.arc"), 0);
}

TEST_F(DataFiles, ReadsSeeksAndEndFlags) {
    ArchiveWriteOptions options{};
    options.keyText = "test key";
    std::string text(200, 'x');
    for (size_t i = 0; i < text.size(); ++i) text[i] = char('a' + i % 26);
    for (bool compress : {false, true}) {
        options.compress = compress;
        WriteHost("dat/rv_dat1.arc", Pack({Member("t.txt", text)}, options));
        const int h = OpenDataFile("dat\\rv_dat1\\t.txt");
        ASSERT_NE(h, 0);
        char buffer[128];
        ASSERT_EQ(SeekDataFile(h, -10, 2), 0);
        EXPECT_EQ(ReadDataFile(buffer, 100, h), 10);
        EXPECT_EQ(std::string(buffer, 10), text.substr(190));
        EXPECT_EQ(DataFileAtEnd(h), 1);
        EXPECT_EQ(ReadDataFile(buffer, 100, h), 0);
        EXPECT_EQ(IsVirtualFileAtEnd(h), -1);
        SeekDataFile(h, -5, 0);
        EXPECT_EQ(IsVirtualFileAtEnd(h), 0);
        EXPECT_EQ(TellDataFile(h), 0);
        SeekDataFile(h, 1000, 1);
        EXPECT_EQ(TellDataFile(h), 200);
        SeekDataFile(h, 30, 0);
        EXPECT_EQ(ReadDataFile(buffer, 3, h), 3);
        EXPECT_EQ(std::string(buffer, 3), "efg");
        // Asking for nothing: in the middle it reads nothing and leaves the
        // flag clear; at the end it sets the flag, as a read of bytes does.
        EXPECT_EQ(ReadVirtualFile(buffer, 1, 0, h), 0);
        EXPECT_EQ(IsVirtualFileAtEnd(h), 0);
        EXPECT_EQ(TellDataFile(h), 33);
        SeekDataFile(h, 0, 2);
        EXPECT_EQ(ReadVirtualFile(buffer, 1, 0, h), 0);
        EXPECT_EQ(IsVirtualFileAtEnd(h), -1);
        EXPECT_EQ(ReadVirtualFile(buffer, 0, 5, h), 0);
        EXPECT_EQ(IsVirtualFileAtEnd(h), -1);
        EXPECT_EQ(CloseDataFile(h), 0);
        TermVirtualFiles();
    }
    // A plain file keeps the streams' rule: asking for nothing at its end
    // leaves the flag clear.
    WriteHost("dat/rv_dat2/t.txt", text);
    const int plain = OpenDataFile("dat\\rv_dat2\\t.txt");
    ASSERT_NE(plain, 0);
    SeekDataFile(plain, 0, 2);
    char one[1];
    EXPECT_EQ(ReadVirtualFile(one, 1, 0, plain), 0);
    EXPECT_EQ(IsVirtualFileAtEnd(plain), 0);
    EXPECT_EQ(ReadVirtualFile(one, 1, 1, plain), 0);
    EXPECT_EQ(IsVirtualFileAtEnd(plain), 1);
    CloseDataFile(plain);
    // Bad handles.
    char b[4];
    for (int bad : {0, 1, -1, int(kVirtualFileHandleTag | 5), int(kVirtualFileHandleTag | 0x0FFFFFFF)}) {
        EXPECT_EQ(ReadDataFile(b, 4, bad), -1);
        EXPECT_EQ(DataFileAtEnd(bad), -1);
        EXPECT_EQ(ReadDataFileLine(b, 4, bad), -1);
        EXPECT_EQ(CloseDataFile(bad), -1);
    }
}

TEST_F(DataFiles, ReadsLinesAndFields) {
    const std::string table =
        "id,name,price\r\n"
        "1,Potion,100,Heals\\nfifty\r\n"
        "2,Long name here,2500,x\n"
        "-3,,7,empty name\r\n";
    WriteHost("dat/rv_dat2/table.csv", table);
    ArchiveWriteOptions options{};
    options.keyText = "test key";
    WriteHost("dat/rv_dat3.arc", Pack({Member("table.csv", table)}, options));
    for (const char* path : {"dat\\rv_dat2\\table.csv", "dat\\rv_dat3\\table.csv"}) {
        SCOPED_TRACE(path);
        const int h = OpenDataFile(path);
        ASSERT_NE(h, 0);
        char line[128];
        EXPECT_EQ(ReadDataFileLine(line, sizeof line, h), 13);
        EXPECT_STREQ(line, "id,name,price");
        int id = 0, price = 0;
        char name[32] = "", text[32] = "";
        EXPECT_EQ(ScanDataFile(h, "%d,%31[^,],%d,%31[^\r\n]\r\n", &id, name, &price, text), 4);
        EXPECT_EQ(id, 1);
        EXPECT_STREQ(name, "Potion");
        EXPECT_STREQ(text, "Heals\\nfifty");
        EXPECT_EQ(ScanDataFile(h, "%d,%31[^,],%d,%31[^\r\n]\r\n", &id, name, &price, text), 4);
        EXPECT_STREQ(name, "Long name here");
        EXPECT_EQ(price, 2500);
        EXPECT_EQ(DataFileAtEnd(h), 0);
        // An empty field ends the conversions: scanf's rule.
        EXPECT_EQ(ScanDataFile(h, "%d,%31[^,],%d", &id, name, &price), 1);
        EXPECT_EQ(id, -3);
        // A line longer than the buffer is read in parts.
        char small[6];
        EXPECT_EQ(ReadDataFileLine(small, sizeof small, h), 5);
        EXPECT_STREQ(small, ",7,em");
        EXPECT_EQ(ReadDataFileLine(small, sizeof small, h), 5);
        EXPECT_EQ(ReadDataFileLine(small, sizeof small, h), 3);
        EXPECT_STREQ(small, "ame");
        EXPECT_EQ(DataFileAtEnd(h), 1);
        EXPECT_EQ(ReadDataFileLine(small, sizeof small, h), -1);
        EXPECT_EQ(ScanDataFile(h, "%d", &id), EOF);
        CloseDataFile(h);
    }
}

TEST_F(DataFiles, ReusesOpenArchivesAndCountsUses) {
    ArchiveWriteOptions options{};
    options.keyText = "test key";
    WriteHost("dat/rv_dat4.arc", Pack(DataFolder(), options));
    int index = -1;
    std::string inner;
    ASSERT_EQ(RouteToArchive("dat\\rv_dat4\\ABCD", index, inner), 0);
    const Archive* first = GetOpenArchive(index);
    ReleaseArchive(index);
    EXPECT_EQ(GetArchiveUseCount(index), 0);
    const int a = OpenDataFile("dat\\rv_dat4\\ABCD");
    const int b = OpenDataFile("dat\\rv_dat4\\item\\ItemData.csv");
    EXPECT_EQ(GetArchiveUseCount(index), 2);
    CloseDataFile(a);
    CloseDataFile(b);
    EXPECT_EQ(GetArchiveUseCount(index), 0);
    // Still open and cached: the next open uses the same tables.
    EXPECT_EQ(ReadAll("dat\\rv_dat4\\ABCD"), "four");
    EXPECT_EQ(GetOpenArchive(index), first);
    // A failed member open gives its use back.
    EXPECT_EQ(OpenDataFile("dat\\rv_dat4\\nothing"), 0);
    EXPECT_EQ(GetArchiveUseCount(index), 0);
    CloseUnusedArchives();
    EXPECT_EQ(GetOpenArchive(index), nullptr);
}

TEST_F(DataFiles, OpenFileTableHasAFixedLimit) {
    ArchiveWriteOptions options{};
    options.keyText = "test key";
    WriteHost("dat/rv_dat1.arc", Pack({Member("a", "x")}, options));
    std::vector<int> handles;
    for (int i = 0; i < kMaxOpenFiles; ++i) {
        handles.push_back(OpenDataFile("dat\\rv_dat1\\a"));
        ASSERT_NE(handles.back(), 0) << i;
    }
    SetLogEcho(false);
    TakeLogLines();
    EXPECT_EQ(OpenDataFile("dat\\rv_dat1\\a"), 0);
    const std::vector<std::string> log = TakeLogLines();
    SetLogEcho(true);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "同時に開けるファイルの数が限界を超えました\n");
    for (int h : handles) CloseDataFile(h);
}

TEST_F(DataFiles, AsynchronousOpensFinishBeforeUse) {
    std::string big;
    for (int i = 0; i < 20000; ++i) big += "line " + std::to_string(i) + "\n";
    ArchiveWriteOptions options{};
    options.keyText = "test key";
    for (bool compress : {true, false}) {
        options.compress = compress;
        WriteHost("dat/rv_dat2.arc", Pack({Member("big.txt", big)}, options));
        const int h = OpenDataFile("dat\\rv_dat2\\big.txt", 1);
        ASSERT_NE(h, 0);
        std::string got(big.size(), '\0');
        EXPECT_EQ(ReadDataFile(got.data(), int64_t(got.size()), h), int64_t(big.size()));
        EXPECT_EQ(TellDataFile(h), int64_t(big.size()));  // waits for a pending read
        EXPECT_EQ(DataFileIdle(h), 1);
        EXPECT_EQ(got, big);
        CloseDataFile(h);
        TermVirtualFiles();
    }
}

// The kit's loader thread reads pictures through the layer while the main
// thread's loaders set the archive settings before each of their reads.
TEST_F(DataFiles, SettingsAreSetWhileAnotherThreadReads) {
    ArchiveWriteOptions options{};
    options.keyText = GameArchiveKeyText();
    WriteHost("dat/rv_dat1.arc", Pack({Member("pic.png", "picture")}, options));
    WriteHost("p/plain.txt", "plain");
    UseGameArchiveSettings();
    std::atomic<int> wrong{0};
    std::thread loader([&] {
        for (int i = 0; i < 300; ++i) {
            wrong += ReadAll("dat\\rv_dat1\\pic.png") != "picture";
            wrong += ReadAll("p\\plain.txt") != "plain";  // walks the folders: reads the extension
        }
    });
    for (int i = 0; i < 3000; ++i) UseGameArchiveSettings();
    loader.join();
    EXPECT_EQ(wrong, 0);
}

TEST_F(DataFiles, DamagedMembersFailTheirOpenWithALogLine) {
    ArchiveWriteOptions options{};
    options.openKey = true;  // every byte xor 0xFF: easy to damage on purpose
    std::string text;
    for (int i = 0; i < 100; ++i) text += "abcdefgh";
    Bytes image = Pack({Member("t.txt", text)}, options);
    // The packed member starts right after the 48-byte header (9 bytes of LZ
    // header, then codes): make its first code a reference, which points
    // before the output's start.
    const uint8_t escape = image[48 + 8] ^ 0xFF;
    image[48 + 9] = uint8_t(escape ^ 0xFF);
    image[48 + 10] = uint8_t((escape == 0x08 ? 0x10 : 0x08) ^ 0xFF);
    WriteHost("dat/rv_dat1.arc", image);
    SetLogEcho(false);
    TakeLogLines();
    EXPECT_EQ(OpenDataFile("dat\\rv_dat1\\t.txt"), 0);
    EXPECT_EQ(GetDataFileSize("dat\\rv_dat1\\t.txt"), -1);
    const std::vector<std::string> log = TakeLogLines();
    SetLogEcho(true);
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log[0].find("damaged"), std::string::npos) << log[0];
}

TEST_F(DataFiles, ADamagedArchiveIsReportedOnceUntilItChanges) {
    ArchiveWriteOptions options{};
    options.keyText = "test key";
    const Bytes good = Pack({Member("t.txt", "text")}, options);
    WriteHost("dat/rv_dat3.arc", Bytes(good.size(), 0));  // zeroed
    SetLogEcho(false);
    TakeLogLines();
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(OpenDataFile("dat\\rv_dat3\\t.txt"), 0);
        EXPECT_EQ(GetDataFileSize("dat\\rv_dat3\\other.txt"), -1);
    }
    std::vector<std::string> log = TakeLogLines();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("rv_dat3.arc: not an archive"), std::string::npos) << log[0];
    // Another key text may open it: it is tried (and reported) again.
    StoreArchiveKeyText("other key");
    EXPECT_EQ(OpenDataFile("dat\\rv_dat3\\t.txt"), 0);
    EXPECT_EQ(OpenDataFile("dat\\rv_dat3\\t.txt"), 0);
    EXPECT_EQ(TakeLogLines().size(), 1u);
    StoreArchiveKeyText("test key");
    // Still damaged, but changed (another size): reported again, once.
    WriteHost("dat/rv_dat3.arc", Bytes(good.size() + 1, 0));
    EXPECT_EQ(OpenDataFile("dat\\rv_dat3\\t.txt"), 0);
    EXPECT_EQ(OpenDataFile("dat\\rv_dat3\\t.txt"), 0);
    EXPECT_EQ(TakeLogLines().size(), 1u);
    // Mended: it opens.
    WriteHost("dat/rv_dat3.arc", good);
    EXPECT_EQ(ReadAll("dat\\rv_dat3\\t.txt"), "text");
    EXPECT_TRUE(TakeLogLines().empty());
    SetLogEcho(true);
}

// A failed read is traced to its file: the archive that holds the path, an
// archive file standing in for its folder that can't be read (even after it
// failed once and is no longer tried), or the plain file.
TEST_F(DataFiles, LocatesTheFileAReadComesFrom) {
    ArchiveWriteOptions options{};
    options.keyText = "test key";
    const Bytes good = Pack({Member("t.txt", "text")}, options);
    const std::string host = folder.path + "/dat/rv_dat3.arc";
    auto locate = [](const char* path) {
        const VirtualFileSource source = LocateVirtualFile(path);
        return std::to_string(int(source.kind)) + " " + source.hostPath;
    };
    const std::string inArchive = std::to_string(int(VirtualFileSource::InArchive)) + " ";
    const std::string unreadable = std::to_string(int(VirtualFileSource::UnreadableArchive)) + " ";
    const std::string plain = std::to_string(int(VirtualFileSource::PlainFile)) + " ";
    WriteHost("dat/rv_dat3.arc", good);
    EXPECT_EQ(locate("dat\\rv_dat3\\missing.txt"), inArchive + host);
    SetLogEcho(false);
    for (const Bytes& spoilt : {Bytes{}, Bytes(good.begin(), good.begin() + 10), Bytes(good.size(), 0)}) {
        TermVirtualFiles();
        WriteHost("dat/rv_dat3.arc", spoilt);
        EXPECT_EQ(OpenDataFile("dat\\rv_dat3\\t.txt"), 0);
        EXPECT_EQ(locate("dat\\rv_dat3\\t.txt"), unreadable + host) << spoilt.size();
        EXPECT_EQ(locate("dat/rv_dat3/sub/t.txt"), unreadable + host) << spoilt.size();
    }
    // The plain file the path falls through to is the one read.
    WriteHost("dat/rv_dat3/t.txt", "plain");
    EXPECT_EQ(ReadAll("dat\\rv_dat3\\t.txt"), "plain");
    EXPECT_EQ(locate("dat\\rv_dat3\\t.txt"), plain + folder.path + "/dat/rv_dat3/t.txt");
    EXPECT_EQ(locate("dat\\rv_dat4\\t.txt"), plain);  // no such folder
    TakeLogLines();
    SetLogEcho(true);
}

TEST_F(DataFiles, SettingsFollowTheirLimits) {
    std::string text;
    StoreArchiveKeyText("12345");
    EXPECT_TRUE(GetArchiveKeyText(text));
    EXPECT_EQ(text, "12345");
    SetArchiveKeyText("0123456789abcdefghijklmnopqrstuvwxyz!");  // 37 bytes: 12 count
    EXPECT_TRUE(GetArchiveKeyText(text));
    EXPECT_EQ(text, "0123456789ab");
    SetArchiveKeyText("");
    EXPECT_FALSE(GetArchiveKeyText(text));
    SetArchiveExtension("pak");
    EXPECT_EQ(GetArchiveExtension(), "pak");
    SetArchiveExtension(std::string(64, 'x').c_str());
    EXPECT_EQ(GetArchiveExtension(), "DXA");
    SetArchiveExtension(std::string(63, 'x').c_str());
    EXPECT_EQ(GetArchiveExtension(), std::string(63, 'x'));
    // The limit counts characters: 63 two-byte ones are kept, 64 are not.
    std::string wide;
    for (int i = 0; i < 63; ++i) wide += "\x82\xa0";
    SetArchiveExtension(wide.c_str());
    EXPECT_EQ(GetArchiveExtension(), wide);
    SetArchiveExtension((wide + "\x82\xa0").c_str());
    EXPECT_EQ(GetArchiveExtension(), "DXA");
    SetArchiveExtension("");
    EXPECT_EQ(GetArchiveExtension(), "DXA");
    // Unset, archives are found under the default extension.
    ArchiveWriteOptions options{};
    options.keyText = "test key";
    SetArchiveKeyText("test key");
    WriteHost("dat/rv_dat1.DXA", Pack({Member("a", "dxa")}, options));
    EXPECT_EQ(ReadAll("dat\\rv_dat1\\a"), "dxa");
    // The game's own settings.
    UseGameArchiveSettings();
    EXPECT_EQ(GetArchiveExtension(), "arc");
    EXPECT_TRUE(GetArchiveKeyText(text));
    EXPECT_EQ(text, std::string(GameArchiveKeyText()).substr(0, 12));
}

// The generated demo folder holds its data folders as archives, made with the
// game's key, and every file the manifest lists under them reads back.
TEST_F(DataFiles, DemoDataIsServedFromArchives) {
    const std::string& demo = DemoGameFolder();
    SetGameFolder(demo);
    UseGameArchiveSettings();
    int archives = 0;
    for (int n = 1; n <= 6; ++n) {
        const std::string plain = demo + "/dat/rv_dat" + std::to_string(n);
        EXPECT_FALSE(std::filesystem::exists(plain)) << plain;
        archives += std::filesystem::exists(plain + ".arc");
    }
    EXPECT_GT(archives, 0);
    std::ifstream manifest(demo + "/manifest.txt");
    int members = 0;
    for (std::string path; std::getline(manifest, path);) {
        Bytes bytes;
        EXPECT_TRUE(ReadWholeDataFile(path.c_str(), bytes)) << path;
        EXPECT_EQ(int64_t(bytes.size()), GetDataFileSize(path.c_str())) << path;
        members += path.rfind("dat\\rv_dat", 0) == 0;
    }
    EXPECT_GT(members, 0);
}

// Once installed, the kit's own picture loader finds pictures inside archives.
TEST_F(DataFiles, KitLoadersReadThroughArchives) {
    ArchiveWriteOptions options{};
    options.keyText = "test key";
    ArchiveInput png{};
    png.path = "common\\pic.png";
    png.data = EncodePng(8, 4, std::vector<uint8_t>(8 * 4 * 4, 200));
    WriteHost("dat/rv_dat1.arc", Pack({png}, options));
    KitHarnessOptions kit;
    kit.graphics = false;
    ASSERT_TRUE(StartKitForTest(kit));
    InstallFileFunctions();
    const int image = LoadImage("dat\\rv_dat1\\common\\pic.png");
    int width = 0, height = 0;
    ASSERT_GT(image, 0);
    GetImageSize(image, &width, &height);
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 4);
    DeleteImage(image);
    SetKitFileReader(nullptr);
    StopKitForTest();
}
