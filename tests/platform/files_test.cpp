/*
 * Exercises game path mapping, whole-file reading, atomic file replacing and host folder calls
 * against real files in temporary folders. Game paths resolve against one shared game folder
 * setting, so a test that points it elsewhere puts it back to "." at its end, by hand or through a
 * destructor. The replacing tests reach into a running write through FileWriteFaultHook, which
 * either returns an error code to inject or closes a ReplaceGate part way. Those hooks capture
 * nothing, so what they need travels through static or namespace variables that must be set before
 * the write starts.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "support/temp_folder.h"

TEST(GamePaths, ResolveCaseInsensitivelyUnderTheGameFolder) {
    TempFolder dir;
    std::filesystem::create_directories(dir.path + "/Dat/rv_DAT1");
    std::ofstream(dir.path + "/Dat/rv_DAT1/Foo.PNG") << "x";
    SetGameFolder(dir.path);
    // The answer carries the names as they are on disk, not as asked: dat becomes Dat and foo.png
    // becomes Foo.PNG, whichever separator was used.
    EXPECT_EQ(MapGamePath("dat\\rv_dat1\\foo.png"), dir.path + "/Dat/rv_DAT1/Foo.PNG");
    EXPECT_EQ(MapGamePath("dat/RV_dat1/FOO.png"), dir.path + "/Dat/rv_DAT1/Foo.PNG");
    // Missing components are kept as written, so new files can be named.
    EXPECT_EQ(MapGamePath("dat\\new\\a.txt"), dir.path + "/Dat/new/a.txt");
    // The setting outlives the test, so without this a later test would resolve its paths under
    // this test's folder.
    SetGameFolder(".");
}

TEST(GamePaths, RefuseToLeaveTheGameFolder) {
    // A refused path answers an empty string. Any ".." is enough for that: a/../b is refused
    // although it would end up inside the game folder.
    for (const char* path : {"", "\\etc\\passwd", "/etc/passwd", "C:\\x", "c:x", "dat\\..\\..\\x", "..", "a/../b"})
        EXPECT_EQ(MapGamePath(path), "") << path;
}

TEST(GamePaths, WrittenUnderAFolderAsTheyStand) {
    // Only the separators change here. The case stays as given, where MapGamePath would look for
    // the spelling on disk.
    EXPECT_EQ(GamePathUnder("/r", "dat\\rv_dat1\\A.png"), "/r/dat/rv_dat1/A.png");
    EXPECT_EQ(GamePathUnder("/r", "dat/x"), "/r/dat/x");
    // The second byte of a two-byte character is not a separator, even when it is '\\'.
    EXPECT_EQ(GamePathUnder("/r", "\x83\x5C\\\x95\x5C.txt"), "/r/\x83\x5C/\x95\x5C.txt");
}

TEST(GamePaths, CreateFolder) {
    TempFolder dir;
    SetGameFolder(dir.path);
    EXPECT_TRUE(CreateGameFolder("save"));
    EXPECT_TRUE(CreateGameFolder("SAVE"));  // exists already, any case
    EXPECT_TRUE(std::filesystem::is_directory(dir.path + "/save"));
    EXPECT_FALSE(CreateGameFolder("..\\outside"));
    SetGameFolder(".");
}

TEST(GamePaths, ReadWholeFilesButNothingOutside) {
    TempFolder dir;
    std::filesystem::create_directories(dir.path + "/Dat");
    // The length 3 is given because a string built from the bare literal would stop at the zero
    // byte. That byte must survive the reading too.
    std::ofstream(dir.path + "/Dat/A.bin", std::ios::binary) << std::string("a\0b", 3);
    SetGameFolder(dir.path);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadGameFileBytes("dat\\a.bin", bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'a', 0, 'b'}));
    EXPECT_FALSE(ReadGameFileBytes("dat\\missing.bin", bytes));
    EXPECT_FALSE(ReadGameFileBytes("..\\Dat\\A.bin", bytes));
    SetGameFolder(".");
}

TEST(AppDataFolder, AppDataThenXdgConfigThenHomeConfig) {
    const char* names[] = {"APPDATA", "XDG_CONFIG_HOME", "HOME"};
    // An empty optional records that the variable was not set, so it can be unset again instead of
    // becoming an empty string. The values are copied because the setenv calls below may
    // invalidate what getenv returned.
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i)
        if (const char* v = std::getenv(names[i])) saved[i] = v;
    struct Case {
        const char* appData;
        const char* xdg;
        const char* home;
        const char* folder;
    };
    // A null means the variable is unset, which is a different case from an empty one. In the
    // third row only HOME is left, so /h gives /h/.config; in the last row nothing usable is left
    // and the answer is empty.
    const Case cases[] = {
        {"/a", "/x", "/h", "/a"},
        {"", "/x", "/h", "/x"},  // an empty setting counts as none
        {nullptr, nullptr, "/h", "/h/.config"},
        {nullptr, "", "", ""},
    };
    for (const Case& c : cases) {
        const char* values[] = {c.appData, c.xdg, c.home};
        for (int i = 0; i < 3; ++i) {
            if (values[i]) setenv(names[i], values[i], 1);
            else unsetenv(names[i]);
        }
        EXPECT_EQ(GetAppDataFolder(), c.folder) << c.folder;
    }
    // The environment belongs to the whole process. The loop above uses EXPECT, not ASSERT, so a
    // failed case still reaches this restoring.
    for (int i = 0; i < 3; ++i) {
        if (saved[i]) setenv(names[i], saved[i]->c_str(), 1);
        else unsetenv(names[i]);
    }
}

TEST(GamePaths, KeepTwoByteCharactersWhole) {
    TempFolder dir;
    // "\x95\x5c" is a code page 932 character whose second byte is '\'.
    const std::string table = "\x95\x5c";
    std::filesystem::create_directories(dir.path + "/dat/" + table);
    std::ofstream(dir.path + "/dat/" + table + "/a.txt") << "x";
    SetGameFolder(dir.path);
    // Split byte by byte at each backslash, this path would fall into dat, a lone \x95, an empty
    // piece and a.txt, and the folder would not be found.
    EXPECT_EQ(MapGamePath("dat\\" + table + "\\a.txt"), dir.path + "/dat/" + table + "/a.txt");
    SetGameFolder(".");
}

namespace {

namespace fs = std::filesystem;

// A file that can't be opened reads as an empty string, the same as an empty file, so a test that
// cares about existence has to check it separately.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A game folder with save/ in it, made the game folder while it lives.
struct SaveFolder {
    // Must stay declared before save, whose initializer reads dir.path. It is also destroyed after
    // the destructor's body, so the game folder is reset while this object still exists.
    TempFolder dir;
    std::string save = dir.path + "/save";
    SaveFolder() {
        fs::create_directories(save);
        SetGameFolder(dir.path);
    }
    // Runs also when an ASSERT leaves the test early, so neither an injected failure nor this game
    // folder carries over into the next test.
    ~SaveFolder() {
        FileWriteFaultHook = nullptr;
        SetGameFolder(".");
    }
};

}  // namespace

TEST(GameFileReading, OnlyRegularFilesInsideTheGameFolderOpen) {
    SaveFolder game;
    TempFolder outside;
    std::ofstream(game.save + "/file") << "data";
    std::ofstream(outside.path + "/file") << "elsewhere";
    // A plain open of a FIFO for reading waits for a writer, and none comes here, so a reader that
    // did not refuse it would hang the test.
    ASSERT_EQ(::mkfifo((game.save + "/fifo").c_str(), 0600), 0);
    fs::create_directory(game.save + "/folder");
    fs::create_symlink(game.save + "/file", game.save + "/link");
    fs::create_directory_symlink(outside.path, game.dir.path + "/out");
    fs::create_directory_symlink(game.save, game.dir.path + "/inner");
    // A link as the last component gives ELOOP even though its target lies inside the game folder.
    // A linked folder on the way is judged by where it leads: inner\file opens, out\file gives
    // EXDEV.
    const struct {
        const char* path;
        int error;  // 0: opens
    } cases[] = {
        {"save\\file", 0},          {"SAVE\\FILE", 0},        {"inner\\file", 0},  // a link that stays inside
        {"save\\missing", ENOENT},  {"nosuch\\file", ENOENT},
        {"save\\fifo", EINVAL},     // refused at once, never waited on
        {"save\\folder", EINVAL},   {"save\\link", ELOOP},    {"out\\file", EXDEV},
        {"..\\file", EXDEV},
    };
    for (const auto& c : cases) {
        std::string error;
        // Cleared so that a value left by an earlier case can't satisfy the errno check below.
        errno = 0;
        const int fd = OpenGameFileForReading(c.path, &error);
        if (c.error == 0) {
            ASSERT_GE(fd, 0) << c.path << ": " << error;
            std::vector<uint8_t> bytes;
            // Reading to the end leaves the descriptor open; closing it remains the caller's task.
            EXPECT_TRUE(ReadWholeDescriptor(fd, bytes));
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "data");
            ::close(fd);
        } else {
            EXPECT_EQ(fd, -1) << c.path;
            EXPECT_EQ(errno, c.error) << c.path;
            EXPECT_FALSE(error.empty()) << c.path;
        }
    }
    // Any host path: a FIFO is refused there too, a link is followed on request.
    EXPECT_EQ(OpenRegularFileForReading(game.save + "/fifo", true, nullptr), -1);
    // The same link that gives ELOOP as a game path opens here, because the second argument asks
    // for links to be followed.
    const int fd = OpenRegularFileForReading(game.save + "/link", true, nullptr);
    EXPECT_GE(fd, 0);
    ::close(fd);
    // The kit's whole-file reads (pictures, the movie) take the same care.
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadGameFileBytes("save\\file", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "data");
    EXPECT_FALSE(ReadGameFileBytes("save\\fifo", bytes));
    EXPECT_FALSE(ReadGameFileBytes("save\\folder", bytes));
}

// Files of sizes around the reading's buffer sizes, with and without a
// limit, and a pipe (no size known up front) longer than its buffer.
TEST(GameFileReading, WholeDescriptorsUpToTheLimit) {
    TempFolder dir;
    const std::string path = dir.path + "/file";
    for (size_t size : {size_t(0), size_t(1), size_t(4095), size_t(4096), size_t(4097), size_t(70000), size_t(140001)}) {
        std::string data(size, '\0');
        // 131 is odd, so each run of 256 bytes holds every byte value once, zero included.
        for (size_t i = 0; i < size; ++i) data[i] = char(i * 131 + 7);
        std::ofstream(path, std::ios::binary) << data;
        // For size 4097 the limits are none, 4098, 4097 and 2048. Reaching the limit is no
        // failure: the call still answers true and the result is just cut, here to the first 2048
        // bytes.
        for (size_t limit : {SIZE_MAX, size + 1, size, size / 2}) {
            const int fd = ::open(path.c_str(), O_RDONLY);
            ASSERT_GE(fd, 0);
            // Three stale bytes to begin with, so a read that appended instead of replacing would
            // show.
            std::vector<uint8_t> bytes(3, 9);
            EXPECT_TRUE(ReadWholeDescriptor(fd, bytes, limit));
            ::close(fd);
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), data.substr(0, std::min(size, limit))) << size << " " << limit;
        }
    }
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::string data(200000, '\0');
    // The period 251 does not divide a power of two, so a lost or repeated block shifts the
    // pattern: 4096 % 251 is 80.
    for (size_t i = 0; i < data.size(); ++i) data[i] = char(i % 251);
    // The pipe is expected to hold less than 200000 bytes, so writing them all from this thread
    // would block with nobody reading. Closing the write end at the end of the thread is what
    // gives the reader its end of file.
    std::thread writer([&] {
        for (size_t at = 0; at < data.size();) {
            // A write may take only part of the data, so the position advances by what was really
            // written.
            const ssize_t n = ::write(ends[1], data.data() + at, data.size() - at);
            if (n <= 0) break;
            at += size_t(n);
        }
        ::close(ends[1]);
    });
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadWholeDescriptor(ends[0], bytes));
    // Joined before the read end is closed, since writing to a pipe without a reader raises
    // SIGPIPE. The thread also uses data and ends by reference.
    writer.join();
    ::close(ends[0]);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), data);
}

TEST(AtomicReplace, WritesTheNewContentsAndKeepsThePermissions) {
    SaveFolder game;
    const std::string file = game.save + "/data";
    std::ofstream(file) << "old";
    // Mode 0640 is neither the private 0600 nor the 0644 that new files commonly get, so a
    // replacement that did not copy the old mode would show.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::string error;
    ASSERT_TRUE(ReplaceGameFileAtomically("save\\data", "new!", 4, &error)) << error;
    EXPECT_EQ(ReadText(file), "new!");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The new contents are first written beside the file under its name plus ".tmp"; the rename
    // leaves nothing under that name.
    EXPECT_FALSE(fs::exists(file + ".tmp"));
}

TEST(AtomicReplace, AFailureAtAnyStepKeepsTheOldFileAndSaysWhy) {
    SaveFolder game;
    const std::string file = game.save + "/data";
    std::ofstream(file) << "old";
    // Static because the hook below captures nothing and so can't see ordinary locals.
    static FileWriteStep failAt;
    static int code;
    // The reason has two halves: the first tells the stage that failed, the second is the system's
    // text for the injected code. Failing before the rename has a first half of its own.
    const struct {
        FileWriteStep step;
        int code;
        const char* reason;
    } cases[] = {
        {FileWriteStep::TempOpened, EIO, "writing failed: Input/output error"},
        {FileWriteStep::PayloadWritten, ENOSPC, "writing failed: No space left on device"},
        {FileWriteStep::BeforeRename, EACCES, "the file can't be replaced: Permission denied"},
    };
    for (const auto& c : cases) {
        failAt = c.step;
        code = c.code;
        // A nonzero answer makes the write fail at that step with this errno value; 0 lets it go
        // on.
        FileWriteFaultHook = [](FileWriteStep step) { return step == failAt ? code : 0; };
        std::string error;
        EXPECT_FALSE(ReplaceGameFileAtomically("save\\data", "new contents", 12, &error));
        EXPECT_EQ(error, c.reason);
        // The old contents survive because the target is not touched before the rename, and each
        // of these steps comes before it.
        EXPECT_EQ(ReadText(file), "old");
        EXPECT_FALSE(fs::exists(file + ".tmp"));
    }
    // The game folder's save folder leads elsewhere: nothing is written there.
    FileWriteFaultHook = nullptr;
    TempFolder outside;
    fs::create_directory_symlink(outside.path, game.dir.path + "/out");
    std::string error;
    EXPECT_FALSE(ReplaceGameFileAtomically("out\\data", "x", 1, &error));
    // An empty folder also rules out a temporary file left behind there, not just the finished
    // one.
    EXPECT_TRUE(fs::is_empty(outside.path)) << error;
}

TEST(AtomicReplace, ALeftoverTemporaryFileIsReplacedNeverFollowed) {
    SaveFolder game;
    TempFolder outside;
    const std::string file = game.save + "/data", temp = file + ".tmp", target = outside.path + "/target";
    std::ofstream(target) << "keep";
    std::string error;
    // A stale file, then a link to a file elsewhere, in the temporary file's place.
    std::ofstream(temp) << "stale";
    ASSERT_TRUE(ReplaceGameFileAtomically("save\\data", "one", 3, &error)) << error;
    EXPECT_EQ(ReadText(file), "one");
    // Writing through this link would put "two" into target, and renaming the link would turn data
    // itself into a link. The checks below rule out both.
    fs::create_symlink(target, temp);
    ASSERT_TRUE(ReplaceGameFileAtomically("save\\data", "two", 3, &error)) << error;
    EXPECT_EQ(ReadText(file), "two");
    EXPECT_EQ(ReadText(target), "keep");
    EXPECT_FALSE(fs::is_symlink(file));
    // A folder in the way is not removed: the write fails with the reason.
    fs::create_directory(temp);
    EXPECT_FALSE(ReplaceGameFileAtomically("save\\data", "three", 5, &error));
    EXPECT_EQ(error, "the temporary file can't be created: File exists");
    EXPECT_EQ(ReadText(file), "two");
}

// A write given up from another thread (the end abandoning a save, or ending
// at its bound) never renames its file over the previous one, whenever the
// gate closes before the rename; closed during the rename, the gate says so.
ReplaceGate* GateClosedAt = nullptr;
// Set by the test and read by the hook, together with GateClosedAt. That pointer refers to a gate
// local to the test, so the hook may run only while that gate lives.
FileWriteStep CloseAtStep;
// What Close() answered, that is the state the gate was in when it was shut. From it the closing
// side learns whether the file may still be replaced.
ReplaceGate::State StateWhenClosed;
TEST(AtomicReplace, AWriteGivenUpBeforeItsRenameKeepsThePreviousFile) {
    SaveFolder game;
    const std::string file = game.save + "/data";
    for (const FileWriteStep step : {FileWriteStep::TempOpened, FileWriteStep::PayloadWritten}) {
        SCOPED_TRACE(static_cast<int>(step));
        // Written anew for each step, because the previous round ends with "new" in the file.
        std::ofstream(file) << "old";
        ReplaceGate gate;
        GateClosedAt = &gate;
        CloseAtStep = step;
        // The hook stands in for the other thread, which puts the closing at an exact step. It
        // returns 0, so the failure comes from the gate alone and not from an injected error.
        FileWriteFaultHook = [](FileWriteStep at) {
            if (at == CloseAtStep) StateWhenClosed = GateClosedAt->Close();
            return 0;
        };
        std::string error;
        EXPECT_FALSE(ReplaceGameFileAtomically("save\\data", "new", 3, &error, &gate));
        EXPECT_EQ(error, "given up: Operation canceled");
        EXPECT_EQ(StateWhenClosed, ReplaceGate::Writing);
        EXPECT_EQ(ReadText(file), "old");
        EXPECT_FALSE(fs::exists(file + ".tmp"));
        // A closed gate lets no write begin, until a new run opens it again.
        FileWriteFaultHook = nullptr;
        EXPECT_FALSE(ReplaceGameFileAtomically("save\\data", "new", 3, &error, &gate));
        EXPECT_EQ(ReadText(file), "old");
        gate.Reopen();
        EXPECT_TRUE(ReplaceGameFileAtomically("save\\data", "new", 3, &error, &gate)) << error;
        EXPECT_EQ(ReadText(file), "new");
        EXPECT_EQ(gate.Now(), ReplaceGate::Written);
    }
    // Closed after the gate let the rename begin (the hook runs between the
    // two): the file is put in place, and the one who closed the gate knows
    // it may be.
    std::ofstream(file) << "old";
    ReplaceGate gate;
    GateClosedAt = &gate;
    CloseAtStep = FileWriteStep::BeforeRename;
    FileWriteFaultHook = [](FileWriteStep at) {
        if (at == CloseAtStep) StateWhenClosed = GateClosedAt->Close();
        return 0;
    };
    std::string error;
    EXPECT_TRUE(ReplaceGameFileAtomically("save\\data", "new", 3, &error, &gate)) << error;
    EXPECT_EQ(StateWhenClosed, ReplaceGate::Placing);
    EXPECT_EQ(ReadText(file), "new");
    // The finished write does not turn a closed gate into Written. In this case the success shows
    // in the return value, not in the gate.
    EXPECT_EQ(gate.Now(), ReplaceGate::Closed);
}

TEST(AtomicReplace, StaleTemporaryFilesAreRemovedButNotFolders) {
    SaveFolder game;
    std::ofstream(game.save + "/a.tmp") << "stale";
    fs::create_symlink("/nonexistent", game.save + "/b.tmp");
    fs::create_directory(game.save + "/c.tmp");
    // The names are those of the final files, so save\a removes a.tmp. There is no d.tmp, and
    // asking for it must do no harm.
    for (const char* name : {"save\\a", "save\\b", "save\\c", "save\\d"}) RemoveStaleTemporaryFile(name);
    EXPECT_FALSE(fs::exists(game.save + "/a.tmp"));
    // The link's target does not exist, so exists() would be false even with the link still in
    // place; is_symlink looks at the link itself.
    EXPECT_FALSE(fs::is_symlink(game.save + "/b.tmp"));
    EXPECT_TRUE(fs::is_directory(game.save + "/c.tmp"));
}

TEST(HostFolders, EntriesAreToldWithoutFollowingLinksAndListed) {
    TempFolder dir;
    const std::string d = dir.path;
    std::ofstream(d + "/file") << "x";
    fs::create_directory(d + "/folder");
    fs::create_symlink(d + "/file", d + "/link");
    fs::create_symlink("/nonexistent", d + "/dangling");
    ASSERT_EQ(::mkfifo((d + "/fifo").c_str(), 0600), 0);
    // A look that followed links would call link a RegularFile and dangling Missing; both must be
    // told as Link.
    const struct {
        const char* name;
        HostEntryKind kind;
    } cases[] = {
        {"file", HostEntryKind::RegularFile}, {"folder", HostEntryKind::Folder},
        {"link", HostEntryKind::Link},        {"dangling", HostEntryKind::Link},
        {"fifo", HostEntryKind::Other},       {"missing", HostEntryKind::Missing},
    };
    for (const auto& c : cases) EXPECT_EQ(HostEntryKindAt(d + "/" + c.name), c.kind) << c.name;
    EXPECT_EQ(HostEntryKindAt(""), HostEntryKind::Missing);

    // The stale entry must vanish, since the listing replaces the old contents. The order of the
    // entries is not relied on, hence the sort, and "." and ".." must not be among them.
    std::vector<std::string> names{"stale"};
    ASSERT_TRUE(ListHostFolder(d, names));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"dangling", "fifo", "file", "folder", "link"}));
    EXPECT_FALSE(ListHostFolder(d + "/missing", names));
    // A failed listing empties the list too, so the five names from before can't be mistaken for
    // its result.
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(ListHostFolder(d + "/file", names));
}

TEST(HostFolders, NewFilesAreMadeExclusivelyAndNeverThroughALink) {
    TempFolder dir, outside;
    const std::string d = dir.path, target = outside.path + "/target";
    // A creation that fails hands -1 on to StreamOverDescriptor, which answers null, so the single
    // check below covers both calls.
    std::FILE* f = StreamOverDescriptor(CreateNewFile(d + "/new", 0600), "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_GE(std::fputs("made", f), 0);
    EXPECT_EQ(std::fclose(f), 0);
    EXPECT_EQ(ReadText(d + "/new"), "made");
    // The umask can only take permissions away, so with 0600 asked for, no group bit may appear.
    EXPECT_EQ(fs::status(d + "/new").permissions() & fs::perms::group_all, fs::perms::none);
    // Anything already there, a file or a link (even one that leads nowhere yet), is kept.
    fs::create_symlink(target, d + "/link");
    for (const char* name : {"new", "link"}) {
        errno = 0;
        EXPECT_EQ(CreateNewFile(d + "/" + name, 0644), -1) << name;
        EXPECT_EQ(errno, EEXIST) << name;
    }
    // Creating a file without exclusiveness would go through the dangling link and make target in
    // the other folder.
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(ReadText(d + "/new"), "made");
    // A failed open gives no stream.
    EXPECT_EQ(StreamOverDescriptor(-1, "rb"), nullptr);
}
