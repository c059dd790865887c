#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <thread>

#include "framework/scenes.h"
#include "framework/input_counters.h"
#include "framework/settings.h"
#include "framework/options_scene.h"
#include "framework/opening_scene.h"
#include "framework/title_scene.h"
#include "framework_fixture.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/log.h"

namespace {

constexpr const char* kSettingsPath = "save\\tarn_ap.cnf";

void PutF32(std::vector<uint8_t>& b, size_t offset, float v) { std::memcpy(&b[offset], &v, 4); }
void PutU16(std::vector<uint8_t>& b, size_t offset, uint16_t v) { std::memcpy(&b[offset], &v, 2); }

// Waits until another thread sets `flag`; the limit only catches a hang.
bool AwaitFlag(const std::atomic<bool>& flag) {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!flag && std::chrono::steady_clock::now() < guard) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return flag;
}

std::vector<uint8_t> RecordBytes(const SettingsRecord& r) {
    const auto* p = reinterpret_cast<const uint8_t*>(&r);
    return std::vector<uint8_t>(p, p + sizeof r);
}

using SettingsFile = FrameworkTest;

TEST_F(SettingsFile, FirstStartWritesTheDefaultsAndIsNotConfirmed) {
    LoadSettings();
    EXPECT_EQ(ReadGameFile(kSettingsPath), DefaultSettingsBytes());
    EXPECT_EQ(RecordBytes(Settings), DefaultSettingsBytes());
    EXPECT_EQ(RecordBytes(SettingsDefaults), DefaultSettingsBytes());
    EXPECT_EQ(SettingsConfirmed, 0);
    const auto log = TakeLogLines();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "save/tarn_ap.cnf can't be read\n");
}

TEST_F(SettingsFile, AValidFileIsTakenAsItIsAndWrittenBackUnchanged) {
    std::vector<uint8_t> file = DefaultSettingsBytes();
    PutF32(file, 0, 1280.0f);
    PutF32(file, 4, 960.0f);
    file[8] = 0;     // full screen: the game still starts windowed
    file[9] = 77;    // music volume
    file[11] = 6;    // slow messages
    file[18] = 0x1C; // button 5 on Return
    file[153] = 2;   // network rules
    file[159] = 1;   // half drawing rate
    file[409] = 0xAB;  // reserved bytes are kept
    WriteGameFile(kSettingsPath, file);

    LoadSettings();
    EXPECT_EQ(SettingsConfirmed, 1);
    EXPECT_EQ(+Settings.windowWidth, 1280.0f);
    EXPECT_EQ(+Settings.windowHeight, 960.0f);
    EXPECT_EQ(+Settings.windowMode, 1);
    EXPECT_EQ(+Settings.bgmVolume, 77);
    EXPECT_EQ(+Settings.messageSpeed, 6);
    EXPECT_EQ(+Settings.keys.keyCodes[ButtonConfirm], KeyReturn);
    EXPECT_EQ(+Settings.networkRules, 2);
    EXPECT_EQ(+Settings.drawingRate, 1);
    // The file keeps its window-mode byte until the next save writes 1.
    EXPECT_EQ(ReadGameFile(kSettingsPath), file);
    EXPECT_TRUE(TakeLogLines().empty());
}

struct RejectedFile {
    const char* name;
    size_t size;
    float width, height;
};

TEST_F(SettingsFile, DamagedOrImplausibleFilesAreReplacedByTheDefaults) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const RejectedFile cases[] = {
        {"one byte short", 409, 960, 720}, {"one byte long", 411, 960, 720}, {"empty", 0, 960, 720},
        {"too narrow", 410, 200, 720},     {"too low", 410, 960, 179},       {"width NaN", 410, nan, 720},
        {"height infinite", 410, 960, inf}, {"too wide", 410, 7681, 720},    {"too high", 410, 960, 5761},
    };
    const auto check = [&](const std::vector<uint8_t>& file) {
        WriteGameFile(kSettingsPath, file);
        TakeLogLines();
        LoadSettings();
        EXPECT_EQ(SettingsConfirmed, 0);
        EXPECT_EQ(RecordBytes(Settings), DefaultSettingsBytes());
        EXPECT_EQ(ReadGameFile(kSettingsPath), DefaultSettingsBytes());
        // A file of the wrong size can't be read and says so; one of the
        // right size whose window is refused gives way silently.
        const auto log = TakeLogLines();
        if (file.size() == 410) {
            EXPECT_TRUE(log.empty());
        } else {
            ASSERT_EQ(log.size(), 1u);
            EXPECT_EQ(log[0], "save/tarn_ap.cnf can't be read\n");
        }
    };
    for (const RejectedFile& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file = DefaultSettingsBytes();
        file[9] = 99;       // a changed volume and key that must be lost too
        file[13] = 0x11;
        PutF32(file, 0, c.width);
        PutF32(file, 4, c.height);
        file.resize(c.size, 0);
        check(file);
    }
    SCOPED_TRACE("random bytes");
    std::vector<uint8_t> noise(410);
    uint32_t state = 12345;
    for (uint8_t& b : noise) b = static_cast<uint8_t>((state = state * 1103515245u + 12345u) >> 24);
    check(noise);
}

TEST_F(SettingsFile, AFifoOrALinkInPlaceOfTheFileIsNotReadAndIsReplaced) {
    std::vector<uint8_t> file = DefaultSettingsBytes();
    file[9] = 99;
    WriteGameFile("save\\elsewhere.cnf", file);
    const std::string host = folder.path + "/save/tarn_ap.cnf";
    for (const char* kind : {"fifo", "link"}) {
        SCOPED_TRACE(kind);
        std::filesystem::remove(host);
        if (std::string(kind) == "fifo") ASSERT_EQ(::mkfifo(host.c_str(), 0600), 0);
        else std::filesystem::create_symlink("elsewhere.cnf", host);
        TakeLogLines();
        LoadSettings();  // returns at once: nothing waits for a writer
        EXPECT_EQ(SettingsConfirmed, 0);
        EXPECT_EQ(RecordBytes(Settings), DefaultSettingsBytes());
        const auto log = TakeLogLines();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0], "save/tarn_ap.cnf can't be read\n");
        // The defaults now stand in a regular file of their own.
        EXPECT_EQ(ReadGameFile(kSettingsPath), DefaultSettingsBytes());
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(host)));
        EXPECT_EQ(ReadGameFile("save\\elsewhere.cnf"), file);
    }
}

TEST_F(SettingsFile, AFailedWriteKeepsThePreviousFileAndIsLogged) {
    std::vector<uint8_t> file = DefaultSettingsBytes();
    file[9] = 77;
    WriteGameFile(kSettingsPath, file);
    WriteGameFile("save\\tarn_ap.cnf.tmp", {1, 2, 3});  // left by a crash
    FileWriteFaultHook = [](FileWriteStep step) { return step == FileWriteStep::PayloadWritten ? ENOSPC : 0; };
    LoadSettings();  // writes the record back at every start
    FinishSettingsWrites();
    EXPECT_EQ(+Settings.bgmVolume, 77);
    OpenOptions(FieldScene);
    Settings.bgmVolume = 10;
    CloseOptionsAndSave();
    FinishSettingsWrites();  // the write fails before the disk has room again
    FileWriteFaultHook = nullptr;
    EXPECT_EQ(ReadGameFile(kSettingsPath), file);
    EXPECT_FALSE(GameFileExists("save\\tarn_ap.cnf.tmp"));
    const auto log = TakeLogLines();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "save/tarn_ap.cnf can't be written: writing failed: No space left on device\n");
    // Once the disk has room again the change is saved.
    QueueSettingsWrite();
    EXPECT_EQ(ReadGameFile(kSettingsPath)[9], 10);
}

// The writes of play (start-up, leaving the options) are the settings
// writer's: the frame loop goes on while one hangs on the disk. The newest
// record handed over is written after the running write; one still waiting
// is superseded. The end's write waits for the running one (never meets it on
// the temporary file), and after it no write of play is made.
std::atomic<int> PlayWritesBegun{0};
std::atomic<bool> PlayWriteHeld{false};
std::atomic<bool> ReleasePlayWrite{false};
int HoldThePlayWrite(FileWriteStep step) {
    if (step == FileWriteStep::TempOpened) ++PlayWritesBegun;
    if (step == FileWriteStep::PayloadWritten && !ReleasePlayWrite) {
        PlayWriteHeld = true;
        AwaitFlag(ReleasePlayWrite);
    }
    return 0;
}

void AwaitHeldPlayWrite() { ASSERT_TRUE(AwaitFlag(PlayWriteHeld)); }

TEST_F(SettingsFile, WritesOfPlayRunOffTheFrameLoopAndTheNewestRecordIsWritten) {
    LoadSettings();
    const std::vector<uint8_t> before = ReadGameFile(kSettingsPath);
    const std::string host = GamePathUnder(folder.path, kSettingsPath);
    const auto onDisk = [&] {  // without waiting for the writer
        std::ifstream in(host, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    };
    PlayWritesBegun = 0;
    PlayWriteHeld = false;
    ReleasePlayWrite = false;
    FileWriteFaultHook = HoldThePlayWrite;

    // Leaving the options: the scene returns while the write hangs.
    OpenOptions(TitleScene);
    CurrentScene = OptionsScene;
    Settings.bgmVolume = 11;
    CloseOptionsAndSave();
    EXPECT_EQ(CurrentScene, TitleScene);
    EXPECT_EQ(SettingsConfirmed, 1);
    AwaitHeldPlayWrite();
    EXPECT_EQ(onDisk(), before);
    Settings.bgmVolume = 22;
    QueueSettingsWrite();
    Settings.bgmVolume = 33;  // supersedes 22, which was still waiting
    QueueSettingsWrite();
    ReleasePlayWrite = true;
    EXPECT_EQ(ReadGameFile(kSettingsPath)[9], 33);
    EXPECT_EQ(PlayWritesBegun, 2);

    // The end's write, while a write of play hangs and another waits.
    PlayWritesBegun = 0;
    PlayWriteHeld = false;
    ReleasePlayWrite = false;
    Settings.bgmVolume = 44;
    QueueSettingsWrite();
    AwaitHeldPlayWrite();
    Settings.bgmVolume = 55;
    QueueSettingsWrite();
    Settings.bgmVolume = 66;
    std::thread end([] { SaveSettingsAtEnd(SettingsCopy::Live, std::chrono::steady_clock::time_point::max()); });
    ReleasePlayWrite = true;
    end.join();
    Settings.bgmVolume = 77;
    QueueSettingsWrite();  // after the end's write: not made
    EXPECT_EQ(ReadGameFile(kSettingsPath)[9], 66);
    FileWriteFaultHook = nullptr;
}

// A process that ends (here by exit) while a write of play is on its way:
// the exit waits for the write, which is then whole on the disk, instead of
// destroying what the writer reads or ending it mid-write.
std::atomic<bool> ExitBegun{false};
int HoldThePlayWriteUntilTheExit(FileWriteStep step) {
    if (step == FileWriteStep::PayloadWritten) AwaitFlag(ExitBegun);
    return 0;
}

TEST_F(SettingsFile, AProcessEndingWhileAWriteOfPlayRunsWritesItFirst) {
    LoadSettings();
    FinishSettingsWrites();
    ASSERT_NE(ReadGameFile(kSettingsPath)[9], 42);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        FileWriteFaultHook = HoldThePlayWriteUntilTheExit;
        Settings.bgmVolume = 42;
        QueueSettingsWrite();
        std::atexit([] { ExitBegun = true; });  // runs first: the write goes on once the exit has begun
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(ReadGameFile(kSettingsPath)[9], 42);
}

// The end's settings write, held on its way to the disk (its bytes written,
// the sync waiting) until the test lets it go.
std::atomic<int> EndWritesBegun{0};
std::atomic<bool> EndWriteHeld{false};
std::atomic<bool> ReleaseEndWrite{false};
int HoldTheEndWrite(FileWriteStep step) {
    if (step == FileWriteStep::TempOpened) ++EndWritesBegun;
    if (step == FileWriteStep::PayloadWritten) {
        EndWriteHeld = true;
        while (!ReleaseEndWrite) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}

// The end's settings are written by whoever comes first (the main thread or
// the shutdown watchdog); the other never starts a second write on the same
// temporary file but waits for the first, until its deadline.
TEST_F(SettingsFile, TheEndsSettingsAreWrittenOnceTheSecondCallerWaitsForTheFirstUntilItsDeadline) {
    using Clock = std::chrono::steady_clock;
    LoadSettings();
    const std::vector<uint8_t> before = ReadGameFile(kSettingsPath);
    Settings.bgmVolume = 33;
    KeepLatestSettings();  // the newest copy kept, for the watchdog
    Settings.bgmVolume = 44;  // the live record, the main thread's
    EndWritesBegun = 0;
    EndWriteHeld = false;
    ReleaseEndWrite = false;
    FileWriteFaultHook = HoldTheEndWrite;
    EndSettingsWrite ownerWrote = EndSettingsWrite::Failed;
    std::thread owner([&] { ownerWrote = SaveSettingsAtEnd(SettingsCopy::Live, Clock::now() + std::chrono::hours(1)); });
    ASSERT_TRUE(AwaitFlag(EndWriteHeld));

    // Past its deadline the second caller gives up, having written nothing.
    EXPECT_EQ(SaveSettingsAtEnd(SettingsCopy::Latest, Clock::now()), EndSettingsWrite::Unfinished);
    EXPECT_EQ(EndWritesBegun, 1);
    EXPECT_EQ(ReadGameFile(kSettingsPath), before);
    EXPECT_TRUE(GameFileExists("save\\tarn_ap.cnf.tmp"));  // the first writer's, untouched

    // Within it, the second caller answers the first one's result.
    EndSettingsWrite waiterAnswer = EndSettingsWrite::Failed;
    std::thread waiter([&] {
        waiterAnswer = SaveSettingsAtEnd(SettingsCopy::Latest, Clock::now() + std::chrono::seconds(60));
    });
    ReleaseEndWrite = true;
    owner.join();
    waiter.join();
    FileWriteFaultHook = nullptr;
    EXPECT_EQ(ownerWrote, EndSettingsWrite::Written);
    EXPECT_EQ(waiterAnswer, EndSettingsWrite::Written);
    EXPECT_EQ(EndWritesBegun, 1);
    EXPECT_EQ(ReadGameFile(kSettingsPath)[9], 44);  // the owner's (live) record
    EXPECT_FALSE(GameFileExists("save\\tarn_ap.cnf.tmp"));
    // Later callers of the same run find it written.
    EXPECT_EQ(SaveSettingsAtEnd(SettingsCopy::Latest, Clock::now()), EndSettingsWrite::Written);
    EXPECT_EQ(ReadGameFile(kSettingsPath)[9], 44);
}

TEST_F(SettingsFile, StaleTemporaryFilesAreRemovedAtStart) {
    WriteGameFile("save\\tarn_ap.cnf.tmp", {1});
    WriteGameFile("save\\tarn_ap.sav.tmp", {2});
    LoadSettings();
    EXPECT_FALSE(GameFileExists("save\\tarn_ap.cnf.tmp"));
    EXPECT_FALSE(GameFileExists("save\\tarn_ap.sav.tmp"));
}

TEST_F(SettingsFile, WindowSizesAtTheLimitsAreAccepted) {
    for (auto [w, h] : {std::pair{240.0f, 180.0f}, std::pair{7680.0f, 5760.0f}}) {
        std::vector<uint8_t> file = DefaultSettingsBytes();
        PutF32(file, 0, w);
        PutF32(file, 4, h);
        WriteGameFile(kSettingsPath, file);
        LoadSettings();
        EXPECT_EQ(SettingsConfirmed, 1) << w;
        EXPECT_EQ(+Settings.windowWidth, w);
    }
}

TEST_F(SettingsFile, OutOfRangeJoypadFieldsFallBackToTheButtonsDefaults) {
    std::vector<uint8_t> file = DefaultSettingsBytes();
    PutU16(file, 27 + 2 * 0, 16);      // the last joypad: kept
    PutU16(file, 27 + 2 * 1, 0);       // no joypad: kept
    PutU16(file, 27 + 2 * 3, 17);      // out of range
    PutU16(file, 27 + 2 * 4, 0xFFFF);  // out of range
    file[55 + 0] = 31;                 // the last input: kept
    file[55 + 5] = 32;                 // out of range
    file[55 + 12] = 255;               // out of range
    file[9] = 55;                      // the rest of the file still counts
    WriteGameFile(kSettingsPath, file);

    LoadSettings();
    EXPECT_EQ(SettingsConfirmed, 1);
    EXPECT_EQ(+Settings.bgmVolume, 55);
    const KeyConfig& k = Settings.keys;
    EXPECT_EQ(+k.padNumbers[0], 16);
    EXPECT_EQ(+k.padNumbers[1], 0);
    EXPECT_EQ(+k.padNumbers[3], 1);
    EXPECT_EQ(+k.padNumbers[4], 1);
    EXPECT_EQ(+k.padInputs[0], 31);
    EXPECT_EQ(+k.padInputs[5], 5);
    EXPECT_EQ(+k.padInputs[12], 13);
    // The corrected values are what the file holds from now on.
    std::vector<uint8_t> expected = file;
    PutU16(expected, 27 + 2 * 3, 1);
    PutU16(expected, 27 + 2 * 4, 1);
    expected[55 + 5] = 5;
    expected[55 + 12] = 13;
    EXPECT_EQ(ReadGameFile(kSettingsPath), expected);
}

TEST_F(SettingsFile, RestoringDefaultsKeepsTheKeysWindowAndNetworkRules) {
    LoadSettings();
    Settings.windowWidth = 1440.0f;
    Settings.keys.keyCodes[0] = 0x11;
    Settings.networkRules = 1;
    Settings.bgmVolume = 0;
    Settings.seVolume = 100;
    Settings.messageSpeed = 1;
    Settings.battleAnimations = 1;
    Settings.picture = 2;
    Settings.windowLock = 1;
    Settings.drawingRate = 1;
    EXPECT_EQ(RestoreDefaultSettings(), 30);
    EXPECT_EQ(+Settings.windowWidth, 1440.0f);
    EXPECT_EQ(+Settings.keys.keyCodes[0], 0x11);
    EXPECT_EQ(+Settings.networkRules, 1);
    EXPECT_EQ(+Settings.bgmVolume, 30);
    EXPECT_EQ(+Settings.messageSpeed, 3);
    EXPECT_EQ(+Settings.battleAnimations, 0);
    EXPECT_EQ(+Settings.picture, 0);
    EXPECT_EQ(+Settings.windowLock, 0);
    EXPECT_EQ(+Settings.drawingRate, 0);
}

TEST_F(SettingsFile, LeavingTheOptionsSavesConfirmsAndReturns) {
    LoadSettings();
    OpenOptions(FieldScene);
    CurrentScene = OptionsScene;
    Settings.seVolume = 64;
    CloseOptionsAndSave();
    EXPECT_EQ(CurrentScene, FieldScene);
    EXPECT_EQ(SettingsConfirmed, 1);
    EXPECT_EQ(ReadGameFile(kSettingsPath)[10], 64);
}

TEST_F(SettingsFile, HelpLinesComeFromTheMessageFileWithNumberedDefaults) {
    const std::string longLine(60, 'x');
    WriteGameText("dat\\rv_dat1\\common\\message\\ConfigMessage.txt", "Volume.\r\n\r\n" + longLine + "\r\n");
    LoadSettings();
    EXPECT_STREQ(OptionsHelpLines[0], "Volume.");
    EXPECT_STREQ(OptionsHelpLines[1], "message001");
    EXPECT_EQ(std::string(OptionsHelpLines[2]), std::string(52, 'x'));  // cut to what a row holds
    EXPECT_STREQ(OptionsHelpLines[3], "message003");
    EXPECT_STREQ(OptionsHelpLines[9], "message009");
}

}  // namespace
