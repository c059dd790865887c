// The arc-pack tool, run as a program: it packs, lists and extracts, and on a
// damaged archive or an unreadable folder it ends with a message and exit
// code 1 (never an abort, never an endless walk).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/archive_format.h"
#include "archive_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct ToolRun {
    int status = -1;  // exit code; 128 + signal when killed
    std::string output;
};

// Runs arc-pack with `args`, stopped after 60 s so a walk that never ends
// fails the test instead of hanging it.
ToolRun ArcPack(const std::string& args) {
    ToolRun r;
    const std::string command = std::string("timeout -s KILL 60 '") + ARC_PACK_PATH + "' " + args + " 2>&1";
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return r;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) r.output.append(buffer, n);
    const int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

std::string Quote(const std::string& path) { return "'" + path + "'"; }

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PutLE(Bytes& b, size_t at, uint64_t v, int width) {
    for (int i = 0; i < width; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
uint64_t GetLE(const Bytes& b, size_t at, int width) {
    uint64_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = (v << 8) | b[at + i];
    return v;
}

// A version 6 archive of a\b\f.txt made with the open key, so its plain
// bytes can be edited (every byte is xor 0xFF). File entries, breadth first:
// 0 the root, 1 a, 2 top.txt, 3 b, 4 f.txt; directory entries: 0 the root,
// 1 a, 2 b. File entry `pointing` becomes a folder whose directory entry is
// `toDirEntry`.
Bytes NestedArchive(int pointing, uint64_t toDirEntry) {
    ArchiveWriteOptions options{};
    options.openKey = true;
    Bytes plain = Pack({Member("a\\b\\f.txt", "deep"), Member("top.txt", "top")}, options);
    for (auto& x : plain) x ^= 0xFF;
    const uint64_t fileTable = GetLE(plain, 16, 8) + GetLE(plain, 24, 8);
    const size_t entry = size_t(fileTable + uint64_t(pointing) * ArchiveFileEntrySize(6));
    PutLE(plain, entry + 8, kArchiveDirAttribute, 8);
    PutLE(plain, entry + 16 + 24, toDirEntry * ArchiveDirEntrySize(6), 8);
    for (auto& x : plain) x ^= 0xFF;
    return plain;
}

}  // namespace

TEST(ArcPack, PacksListsAndExtractsAFolder) {
    TempFolder dir;
    const std::string source = dir.path + "/source";
    std::filesystem::create_directories(source + "/sub/deeper");
    std::ofstream(source + "/one.txt") << "first file";
    std::ofstream(source + "/sub/deeper/two.csv") << "a,b\r\n1,2\r\n";
    const std::string archive = dir.path + "/out.arc";

    ToolRun pack = ArcPack("pack " + Quote(source) + " " + Quote(archive));
    ASSERT_EQ(pack.status, 0) << pack.output;
    ToolRun list = ArcPack("list " + Quote(archive));
    ASSERT_EQ(list.status, 0) << list.output;
    EXPECT_NE(list.output.find("one.txt"), std::string::npos) << list.output;
    EXPECT_NE(list.output.find("sub\\deeper\\two.csv"), std::string::npos) << list.output;
    ToolRun extract = ArcPack("extract " + Quote(archive) + " " + Quote(dir.path + "/back"));
    ASSERT_EQ(extract.status, 0) << extract.output;
    EXPECT_EQ(ReadText(dir.path + "/back/one.txt"), "first file");
    EXPECT_EQ(ReadText(dir.path + "/back/sub/deeper/two.csv"), "a,b\r\n1,2\r\n");
}

// A crafted archive whose folder entry leads back to itself or a folder above
// it would be walked for ever; the tool stops at the second visit.
TEST(ArcPack, AFolderLeadingBackToAnAncestorEndsWithAMessage) {
    struct Case {
        const char* what;
        int entry;
        uint64_t dir;
    };
    const Case cases[] = {
        {"b leads to the root", 3, 0},
        {"b leads to a", 3, 1},
        {"f.txt in b leads to b", 4, 2},
        {"a leads to the root", 1, 0},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        const std::string archive = dir.path + "/loop.arc";
        const Bytes image = NestedArchive(c.entry, c.dir);
        std::ofstream(archive, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                                       std::streamsize(image.size()));
        for (const char* mode : {"list", "extract"}) {
            const std::string target = std::string(mode) == "extract" ? " " + Quote(dir.path + "/out") : "";
            ToolRun r = ArcPack(std::string(mode) + " " + Quote(archive) + target);
            EXPECT_EQ(r.status, 1) << c.what << ", " << mode << ": " << r.output;
            EXPECT_NE(r.output.find("leads back to a folder met before"), std::string::npos)
                << c.what << ", " << mode << ": " << r.output;
            EXPECT_LT(r.output.size(), 4096u) << c.what << ", " << mode;
        }
    }
}

TEST(ArcPack, AFolderWithALinkLoopIsRefusedWithAMessage) {
    TempFolder dir;
    const std::string source = dir.path + "/source";
    std::filesystem::create_directories(source + "/inner");
    std::ofstream(source + "/inner/file.txt") << "x";
    std::filesystem::create_directory_symlink("..", source + "/inner/up");
    ToolRun r = ArcPack("pack " + Quote(source) + " " + Quote(dir.path + "/out.arc"));
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("met twice"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir.path + "/out.arc"));

    // A link to itself cannot be followed at all.
    std::filesystem::remove(source + "/inner/up");
    std::filesystem::create_symlink("self", source + "/inner/self");
    r = ArcPack("pack " + Quote(source) + " " + Quote(dir.path + "/out.arc"));
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("cannot read"), std::string::npos) << r.output;
}

// Extracting where a folder cannot be made (a file stands in its way) is a
// message, not an uncaught file-system error.
TEST(ArcPack, ExtractingWhereNoFolderCanBeMadeEndsWithAMessage) {
    TempFolder dir;
    const std::string source = dir.path + "/source";
    std::filesystem::create_directories(source + "/sub");
    std::ofstream(source + "/sub/file.txt") << "x";
    const std::string archive = dir.path + "/out.arc";
    ASSERT_EQ(ArcPack("pack " + Quote(source) + " " + Quote(archive)).status, 0);
    std::ofstream(dir.path + "/blocker") << "a file";
    for (const std::string& target : {dir.path + "/blocker/inside", dir.path + "/blocker"}) {
        ToolRun r = ArcPack("extract " + Quote(archive) + " " + Quote(target));
        EXPECT_EQ(r.status, 1) << target << ": " << r.output;
        EXPECT_NE(r.output.find("arc-pack: cannot make"), std::string::npos) << target << ": " << r.output;
    }
}

// The threads a running process has (from /proc).
int CountThreads(pid_t pid) {
    std::error_code ec;
    int n = 0;
    for (std::filesystem::directory_iterator it("/proc/" + std::to_string(pid) + "/task", ec), end; !ec && it != end;
         it.increment(ec))
        ++n;
    return n;
}

// Ctrl-C while a pack reads and compresses its folder ends it at once, with
// 128 + SIGINT and a line that says it stopped; the archive it was to replace
// stays byte for byte and no temporary file is left beside it.
TEST(ArcPack, APackStoppedBySigintLeavesTheOldArchive) {
    TempFolder dir;
    const std::string source = dir.path + "/source", archive = dir.path + "/out.arc", errors = dir.path + "/err.txt";
    std::filesystem::create_directories(source);
    // 8 MB that do not compress: long to pack, whatever the build.
    std::string noise(8u << 20, '\0');
    uint32_t x = 2463534242u;
    for (char& c : noise) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = char(x >> 24);
    }
    std::ofstream(source + "/noise.bin", std::ios::binary) << noise;
    std::ofstream(archive, std::ios::binary) << "the old archive";

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 2);
        ::execl(ARC_PACK_PATH, "arc-pack", "pack", source.c_str(), archive.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Under way once its packing thread runs: the signals are caught by then.
    // The wait only catches a pack that never gets there.
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 6000 && (ended = ::waitpid(pid, &status, WNOHANG)) == 0 && CountThreads(pid) < 2; ++i)
        ::usleep(10000);
    ASSERT_EQ(ended, 0) << "the pack ended before the signal: " << ReadText(errors);
    ::kill(pid, SIGINT);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_NE(ReadText(errors).find("arc-pack: stopped by SIGINT; " + archive + " is left as it was"), std::string::npos)
        << ReadText(errors);
    EXPECT_EQ(ReadText(archive), "the old archive");
    EXPECT_FALSE(std::filesystem::exists(archive + ".tmp"));
}
