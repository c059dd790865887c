#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <set>
#include <thread>

#include "data/save_file.h"

#include "framework/constants.h"
#include "framework/frame_loop.h"
#include "framework/game_hooks.h"
#include "framework/scenes.h"
#include "framework/settings.h"
#include "framework/input_counters.h"
#include "framework/options_scene.h"
#include "framework/opening_scene.h"
#include "framework/title_scene.h"
#include "framework/startup.h"
#include "framework_fixture.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/message_box.h"
#include "platform/shutdown.h"
#include "platform/system.h"
#include "platform/window.h"
#include "support/demo_game.h"
#include "support/harness.h"

namespace {

constexpr const char* kCorrupt =
    "Game data is corrupt. Why? We don't know.\n"
    "Did you update/patch the game properly? If you think you did, try reinstalling.";

std::vector<uint8_t> Int32Bytes(int32_t v) {
    std::vector<uint8_t> b(4);
    std::memcpy(b.data(), &v, 4);
    return b;
}

class StartUp : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        ASSERT_TRUE(StartKitWithoutGraphics());
        InitStaticState();
    }
    void TearDown() override {
        CloseInstanceMutex();
        FrameworkTest::TearDown();
    }
};

TEST_F(StartUp, AMissingShortLongOrWrongDataVersionFileEndsTheStart) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;  // empty: no file
        bool logged;                 // "can't be read" (missing or wrong size)
    };
    std::vector<uint8_t> five = Int32Bytes(DataVersion);
    five.push_back(0);
    const Case cases[] = {
        {"missing", {}, true},
        {"3 bytes", {0x57, 0x56, 0x00}, true},
        {"5 bytes", five, true},
        {"older data", Int32Bytes(22102), false},
    };
    // A game folder whose version file is damaged or gone.
    std::filesystem::create_directories(folder.path + "/dat/rv_dat6");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder.path + "/dat/rv_dat6/ver.bin");
        if (!c.bytes.empty()) WriteGameFile("dat\\rv_dat6\\ver.bin", c.bytes);
        TakeLogLines();
        EXPECT_EQ(InitGame(), -1);
        const auto boxes = TakeShownMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, kCorrupt);
        EXPECT_EQ(boxes[0].caption, "Error");
        EXPECT_EQ(IsKitStarted(), 0);
        const auto log = TakeLogLines();
        const bool logged =
            std::find(log.begin(), log.end(), "dat/rv_dat6/ver.bin can't be read\n") != log.end();
        EXPECT_EQ(logged, c.logged);
    }
}

TEST_F(StartUp, WithTheRightDataTheRenderTargetsKeysAndFirstSceneAreReady) {
    WriteGameFile("dat\\rv_dat6\\ver.bin", Int32Bytes(DataVersion));
    std::vector<uint8_t> settings = DefaultSettingsBytes();
    settings[13 + 5] = 0x1C;  // button 5 on Return
    settings[158] = 1;        // window lock
    WriteGameFile("save\\tarn_ap.cnf", settings);
    CurrentScene = TitleScene;

    ASSERT_EQ(InitGame(), 0);
    EXPECT_TRUE(TakeShownMessageBoxes().empty());
    EXPECT_EQ(CurrentScene, BootResetScene);
    for (int target : {MainScreen, FadeOverlay, HalfScreen, TintScreen}) EXPECT_TRUE(IsImageValid(target));
    int w, h;
    GetImageSize(MainScreen, &w, &h);
    EXPECT_EQ(std::pair(w, h), std::pair(960, 720));
    GetImageSize(HalfScreen, &w, &h);
    EXPECT_EQ(std::pair(w, h), std::pair(480, 360));
    EXPECT_EQ(LiveKeyConfig.keyCodes[ButtonConfirm], KeyReturn);
    EXPECT_EQ(WindowLockCopy, 1);
    EXPECT_EQ(SettingsConfirmed, 1);
}

TEST_F(StartUp, ASecondCopyShowsItsMessageAndEndsWithoutWritingAnything) {
    AcquireSingleInstance("rv_tarn_ap");  // this process is the first copy
    WriteGameFile("dat\\rv_dat6\\ver.bin", Int32Bytes(DataVersion));
    EXPECT_EQ(WinMain(), -1);
    const auto boxes = TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Already running.");
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_FALSE(GameFileExists("save\\tarn_ap.cnf"));
    ReleaseSingleInstance();
}

TEST_F(StartUp, OutsideAGameFolderNothingIsCreatedAndTheLogNamesTheFolder) {
    // A folder with files of its own but no data folder (a home folder, say).
    WriteGameText("notes.txt", "mine");
    const auto entries = [&] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder.path))
            names.push_back(e.path().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto before = entries();

    EXPECT_EQ(WinMain(), -1);
    const auto boxes = TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kCorrupt);
    EXPECT_EQ(entries(), before);
    const auto log = TakeLogLines();
    ASSERT_EQ(log.size(), 1u);
    const std::string real = std::filesystem::canonical(folder.path).string();
    EXPECT_EQ(log[0], "No game data in " + real + ": its dat folder is missing\n");
    // The lock is free again for the next start.
    EXPECT_EQ(AcquireSingleInstance("rv_tarn_ap"), 0);
    ReleaseSingleInstance();
}

TEST_F(StartUp, ClosingTheWindowEndsTheLoopAndWritesTheSettings) {
    WriteGameFile("dat\\rv_dat6\\ver.bin", Int32Bytes(DataVersion));
    std::vector<uint8_t> settings = DefaultSettingsBytes();
    settings[8] = 0;  // full screen in the file: the exit writes 1 back
    WriteGameFile("save\\tarn_ap.cnf", settings);
    // The close request is waiting before the first pass.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);

    EXPECT_EQ(WinMain(), 0);
    EXPECT_EQ(IsKitStarted(), 0);
    std::vector<uint8_t> expected = DefaultSettingsBytes();
    EXPECT_EQ(ReadGameFile("save\\tarn_ap.cnf"), expected);
    // The single-instance lock was released.
    EXPECT_EQ(AcquireSingleInstance("rv_tarn_ap"), 0);
    ReleaseSingleInstance();
}

// The game as a player runs it, through the real start-up and frame loop, with
// Z tapped every few frames: it skips the opening and chooses New game on the
// title (the cursor's first row without a save). Past the frame limit the
// window is closed, so a game that never gets there ends too.
bool TappingZ = false;
int TapFrame = 0;
int TapZ() {
    if (!TappingZ) return 0;
    ++TapFrame;
    SetScriptedKey(KeyZ, TapFrame / 4 % 2 == 1);
    if (TapFrame == 20000) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
    return 0;
}

// A new game on the demo data whose map archive was zeroed or removed: the
// map error, and WinMain's -1 (the exit code 255) after the usual shutdown.
void NewGameEndsWithTheMapError(bool zeroed) {
    static const bool hooked = (AddGameHook(HookFrameEnd, TapZ), true);
    (void)hooked;
    DemoGameCopy game;
    const std::vector<uint8_t> settings = DefaultSettingsBytes();  // no options screen first
    game.Write("save\\tarn_ap.cnf", std::string(settings.begin(), settings.end()));
    const std::string archive = GamePathUnder(game.folder.path, "dat\\rv_dat5.arc");
    ASSERT_TRUE(std::filesystem::exists(archive));
    if (zeroed) game.Write("dat\\rv_dat5.arc", std::string(std::filesystem::file_size(archive), '\0'));
    else game.Remove("dat\\rv_dat5.arc");
    TakeShownMessageBoxes();

    TappingZ = true;
    TapFrame = 0;
    EXPECT_EQ(WinMain(), -1);
    TappingZ = false;
    SetScriptedKey(KeyZ, false);
    const auto boxes = TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "No Map exists");
    EXPECT_EQ(boxes[0].caption, "Error 1");
    EXPECT_EQ(IsKitStarted(), 0);
    // Ended like any exit otherwise: the settings kept, the lock free again.
    EXPECT_EQ(game.Read("save\\tarn_ap.cnf").size(), settings.size());
    EXPECT_EQ(AcquireSingleInstance("rv_tarn_ap"), 0);
    ReleaseSingleInstance();
}

TEST_F(StartUp, ANewGameWithAZeroedMapArchiveShowsTheMapErrorAndEndsWithMinusOne) {
    NewGameEndsWithTheMapError(true);
}

TEST_F(StartUp, ANewGameWithoutTheMapArchiveShowsTheMapErrorAndEndsWithMinusOne) {
    NewGameEndsWithTheMapError(false);
}

// --- Ended from outside while its frames are slow ----------------------------

// A game asked to end (a signal, its display lost, its window closed) while
// each of its frames takes long. Its frame 1 changes a setting that only the end writes
// (the network rules, as the network menu does) and, in some rows, starts a
// save; its frame 2 asks for the end and then takes `frameMs`. A frame longer
// than the shutdown watchdog's limit is a stopped game: the watchdog ends it
// (exit code 1), but first the save finishes and the setting is written. A
// frame below the limit, however slow, ends by the game's own path. Either way
// nothing the player did is lost.
//
// A save's write may be held (its bytes written, not yet synced) for
// `saveHoldMs`: within the end's wait for it the new save is kept whole;
// past that wait it is abandoned, and the previous save stays, without the
// temporary file. A display whose server went away may be written to (as the
// window library does on its next call): the write fails, and the library's
// handler for a broken connection ends the game; a SIGPIPE never does.
//
// The end's settings write may be held too (`settingsHoldMs`, its bytes
// written, not yet synced, or its rename begun): within the end's bound (the
// save's wait and the files' limit, from the end's start) it is kept, past it
// the reaper ends the game without the files, exit code 1, with one line that
// says what happened; no rename begins after it, so the previous settings and
// save stay whole, and the temporary files left go at the next start.
// Whoever writes them, the end's settings are written once, never by two
// writers at once. A write of play (the options' leave) may hang when the end
// comes (`playHoldMs`): the close is seen, and the end's write waits for it
// within the same bound.
enum class AskedBy { Sigterm, DisplayLost, DisplayWrittenAfterLoss, Sigpipe, WindowClosed };
enum class Saving { No, SlowBody, HeldWrite };
struct SlowEnd {
    AskedBy askedBy = AskedBy::Sigterm;
    int frameMs = 0;
    Saving saving = Saving::No;
    int saveHoldMs = 0;                    // Saving::HeldWrite
    int saveLimitMs = kEndLimits.saveWaitMs;  // the end's wait for the save
    int settingsHoldMs = 0;                // the end's settings write
    int filesLimitMs = kEndLimits.filesMs;   // the end's bound beyond the save's wait
    bool settingsRenameHeld = false;       // the hold is on the rename, not the sync
    int playHoldMs = -1;                   // a write of play in frame 1, held so long
    int leaveOptionsBgm = -1;              // frame 2 first leaves the options with this music volume, on the disk
    bool stopsInTheLog = false;            // standard error a pipe nobody reads; frame 2 fills it, stops in the log
};
SlowEnd SlowEndRow;
std::atomic<int> SlowEndFrame{0};
int SlowEndDisplay[2] = {-1, -1};  // the "display connection": [1] is the server's end
constexpr int kOwnPathExitCode = 3;
constexpr int kForcedEndLimitMs = 300;
const std::string kSavedBytes = "the save written while the game was ending";
const std::string kPreviousSave = "the save from before";
thread_local bool WritingTheSave = false;

int SlowSave(RandomState&) {
    WritingTheSave = true;
    ::usleep(1000 * 1000);  // longer than the watchdog's limit
    return ReplaceGameFileAtomically(SaveFilePath, kSavedBytes.data(), kSavedBytes.size(), nullptr, &SaveFileGate)
               ? 0
               : -1;
}

int HeldSave(RandomState&) {
    WritingTheSave = true;
    return ReplaceGameFileAtomically(SaveFilePath, kSavedBytes.data(), kSavedBytes.size(), nullptr, &SaveFileGate)
               ? 0
               : -1;
}

// Writes a line to the log file (the child's standard error, unless the row
// makes that a pipe) from any thread.
int LogFile = STDERR_FILENO;
void NoteInLog(const char* line) { [[maybe_unused]] const ssize_t n = ::write(LogFile, line, std::strlen(line)); }

// The save's bytes are in its temporary file; the sync waits (a slow disk).
// Every other write is the settings'. The settings writer, a thread the game
// starts, writes them for play (the start's own write, whenever it runs, and
// the options' leave); the end writes them on the main thread or the
// watchdog's, both running before the game starts. The first write of play
// after a frame handed one over waits `playHoldMs` once its bytes are
// written; the end's waits `settingsHoldMs`.
std::set<pid_t> ThreadsBeforeTheGame;  // the forked game's, taken before WinMain
std::atomic<int> SettingsWritesRunning{0};
std::atomic<bool> PlayWriteQueued{false};
thread_local bool WritingForPlay = false;

std::set<pid_t> ThreadsNow() {
    std::set<pid_t> threads;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        threads.insert(static_cast<pid_t>(std::stoi(entry.path().filename().string())));
    return threads;
}

int HoldTheWrites(FileWriteStep step) {
    if (WritingTheSave) {
        if (step == FileWriteStep::PayloadWritten)
            std::this_thread::sleep_for(std::chrono::milliseconds(SlowEndRow.saveHoldMs));
        return 0;
    }
    if (!ThreadsBeforeTheGame.contains(static_cast<pid_t>(::syscall(SYS_gettid)))) {  // a write of play
        if (step == FileWriteStep::TempOpened && PlayWriteQueued.exchange(false)) WritingForPlay = true;
        if (WritingForPlay && step == FileWriteStep::PayloadWritten)
            std::this_thread::sleep_for(std::chrono::milliseconds(SlowEndRow.playHoldMs));
        if (step == FileWriteStep::BeforeRename) WritingForPlay = false;
        return 0;
    }
    const FileWriteStep held = SlowEndRow.settingsRenameHeld ? FileWriteStep::BeforeRename : FileWriteStep::PayloadWritten;
    if (step == FileWriteStep::TempOpened) {
        NoteInLog("test: the end's settings write began\n");
        if (++SettingsWritesRunning > 1) NoteInLog("test: two settings writes at once\n");
    }
    if (step == held) std::this_thread::sleep_for(std::chrono::milliseconds(SlowEndRow.settingsHoldMs));
    if (step == FileWriteStep::BeforeRename) --SettingsWritesRunning;
    return 0;
}

int SlowEndHook() {
    ++SlowEndFrame;
    if (SlowEndFrame == 1) {
        Settings.networkRules = 2;
        if (SlowEndRow.playHoldMs >= 0) {
            PlayWriteQueued = true;
            QueueSettingsWrite();  // as the options screen's leave does
        }
        if (SlowEndRow.saving != Saving::No) {
            SaveThreadBody = SlowEndRow.saving == Saving::SlowBody ? SlowSave : HeldSave;
            StartSaveThread();
        }
    } else if (SlowEndFrame == 2) {
        if (SlowEndRow.leaveOptionsBgm >= 0) {
            Settings.bgmVolume = static_cast<uint8_t>(SlowEndRow.leaveOptionsBgm);
            PlayWriteQueued = true;
            OptionsState.returnScene = CurrentScene;
            CloseOptionsAndSave();  // the options screen's Leave
            FinishSettingsWrites();
        }
        switch (SlowEndRow.askedBy) {
        case AskedBy::Sigterm: ::raise(SIGTERM); break;
        case AskedBy::WindowClosed: {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            break;
        }
        case AskedBy::Sigpipe:
            ::raise(SIGPIPE);
            ::raise(SIGPIPE);
            break;
        case AskedBy::DisplayLost: ::close(SlowEndDisplay[1]); break;  // the server went away
        case AskedBy::DisplayWrittenAfterLoss:
            ::close(SlowEndDisplay[1]);
            if (::write(SlowEndDisplay[0], "x", 1) < 0 && errno == EPIPE)
                EndAfterDisplayLoss("the X display connection broke");
            ADD_FAILURE() << "the write to the lost display did not fail";
            break;
        }
        if (SlowEndRow.stopsInTheLog) {
            // Standard error, a pipe that nobody reads, made full: the log's
            // line waits for ever, holding the log's lock.
            ::fcntl(STDERR_FILENO, F_SETFL, O_NONBLOCK);
            const char block[512] = {};
            while (::write(STDERR_FILENO, block, sizeof block) > 0) {
            }
            ::fcntl(STDERR_FILENO, F_SETFL, 0);
            LogPrintf("a line that never gets out\n");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(SlowEndRow.frameMs));
    } else if (SlowEndFrame == 3 && SlowEndRow.askedBy == AskedBy::Sigpipe) {
        SDL_Event quit{};  // the window closed: the game goes on to its usual end
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
    return 0;
}

TEST_F(StartUp, EndedWhileItsFramesAreSlowTheGameKeepsTheSettingsAndTheSaveBeingWritten) {
    constexpr int kHeldForever = 600000;
    constexpr int kShortSaveWait = 500;
    constexpr int kShortFilesLimit = 500;
    constexpr int kLongerThanTheWatch = kEndLimits.noProgressMs + 1000;
    const struct {
        const char* name;
        SlowEnd row;
        bool ownPath;
        bool newSave;  // else the previous one stays (a row that saves nothing: untouched)
    } cases[] = {
        {"SIGTERM, then a frame that never ends (one minute)", {AskedBy::Sigterm, 60000}, false, false},
        {"display lost, then a frame that never ends", {AskedBy::DisplayLost, 60000}, false, false},
        {"SIGTERM during a save, then a frame that never ends", {AskedBy::Sigterm, 60000, Saving::SlowBody}, false,
         true},
        // Longer than the fixed wait an earlier watchdog gave, far below the
        // limit the game is given.
        {"SIGTERM, then a frame of 1.5 s", {AskedBy::Sigterm, 1500}, true, false},
        {"display lost and written to during a save held 0.3 s",
         {AskedBy::DisplayWrittenAfterLoss, 0, Saving::HeldWrite, 300}, false, true},
        {"display lost and written to during a save held past the wait",
         {AskedBy::DisplayWrittenAfterLoss, 0, Saving::HeldWrite, kHeldForever, kShortSaveWait}, false, false},
        {"SIGTERM during a save held 0.3 s", {AskedBy::Sigterm, 0, Saving::HeldWrite, 300}, true, true},
        {"SIGTERM during a save held past the wait",
         {AskedBy::Sigterm, 0, Saving::HeldWrite, kHeldForever, kShortSaveWait}, false, false},
        {"SIGTERM during a save held past the wait, then a frame that never ends",
         {AskedBy::Sigterm, 60000, Saving::HeldWrite, kHeldForever, kShortSaveWait}, false, false},
        {"display lost during a save held past the wait, then a frame that never ends",
         {AskedBy::DisplayLost, 60000, Saving::HeldWrite, kHeldForever, kShortSaveWait}, false, false},
        {"SIGPIPE twice, then the window closed", {AskedBy::Sigpipe}, true, false},
        // The end's settings write held: within the bound it is kept (the
        // watchdog, at the game's own limit, quicker than the hold, does not
        // take the game waiting on the disk for stopped), past it the game
        // ends without the files.
        {"window closed, the settings held 6 s",
         {AskedBy::WindowClosed, 0, Saving::No, 0, kEndLimits.saveWaitMs, kLongerThanTheWatch, kEndLimits.filesMs}, true,
         false},
        {"SIGTERM, the settings held 6 s",
         {AskedBy::Sigterm, 0, Saving::No, 0, kEndLimits.saveWaitMs, kLongerThanTheWatch, kEndLimits.filesMs}, true, false},
        {"window closed, the settings held past the bound",
         {AskedBy::WindowClosed, 0, Saving::No, 0, kShortSaveWait, kHeldForever, kShortFilesLimit}, false, false},
        {"window closed during a save held 0.3 s, the settings held past the bound",
         {AskedBy::WindowClosed, 0, Saving::HeldWrite, 300, kShortSaveWait, kHeldForever, kShortFilesLimit}, false,
         true},
        {"SIGTERM, the save and the settings held past the bound",
         {AskedBy::Sigterm, 0, Saving::HeldWrite, kHeldForever, kShortSaveWait, kHeldForever, kShortFilesLimit}, false,
         false},
        {"display lost, the settings held past the bound",
         {AskedBy::DisplayLost, 0, Saving::No, 0, kShortSaveWait, kHeldForever, kShortFilesLimit}, false, false},
        // The watchdog takes the slow frame for a stop and begins the
        // settings write; the main thread comes back and waits for it.
        {"SIGTERM, then a frame of 0.7 s, the settings held past the bound",
         {AskedBy::Sigterm, 700, Saving::No, 0, kShortSaveWait, kHeldForever, kShortFilesLimit}, false, false},
        {"SIGTERM, then a frame that never ends, the settings held past the bound",
         {AskedBy::Sigterm, 60000, Saving::No, 0, kShortSaveWait, kHeldForever, kShortFilesLimit}, false, false},
        // The settings' rename hangs: the reaper's line says the file holds
        // the previous or the new settings.
        {"SIGTERM, the settings' rename held past the bound",
         {AskedBy::Sigterm, 0, Saving::No, 0, kShortSaveWait, kHeldForever, kShortFilesLimit, true}, false, false},
        // A save abandoned at its wait that finishes later never replaces
        // the previous one, whatever the end does meanwhile.
        {"SIGTERM during a save held 1.2 s, past its wait of 0.5 s, the settings held 1.5 s",
         {AskedBy::Sigterm, 0, Saving::HeldWrite, 1200, kShortSaveWait, 1500}, false, false},
        // A write of play that hangs: the close is seen at once, the end waits
        // for that write within its bound.
        {"window closed while a write of play is held 0.3 s",
         {AskedBy::WindowClosed, 0, Saving::No, 0, kEndLimits.saveWaitMs, 0, kEndLimits.filesMs, false, 300}, true, false},
        {"window closed while a write of play hangs past the bound",
         {AskedBy::WindowClosed, 0, Saving::No, 0, kShortSaveWait, 0, kShortFilesLimit, false, kHeldForever}, false,
         false},
        // The newest settings are kept: a write of play put on the disk in the
        // frame that never ends is not written over by an older copy.
        {"the options left with music at 77 and written, then SIGTERM, then a frame that never ends",
         {.askedBy = AskedBy::Sigterm, .frameMs = 60000, .leaveOptionsBgm = 77}, false, false},
        // The main thread stopped holding the log's lock, on standard error a
        // full pipe: the watchdog's clean-up abandons the save and writes the
        // settings all the same, its lines to that pipe (which takes none).
        {"SIGTERM during a save held past the wait, then the main thread stops in the log",
         {.askedBy = AskedBy::Sigterm,
          .saving = Saving::HeldWrite,
          .saveHoldMs = kHeldForever,
          .saveLimitMs = kShortSaveWait,
          .stopsInTheLog = true},
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DemoGameCopy game;
        const std::vector<uint8_t> settings = DefaultSettingsBytes();  // no options screen first
        game.Write("save\\tarn_ap.cnf", std::string(settings.begin(), settings.end()));
        game.Write(SaveFilePath, kPreviousSave);
        const std::string logPath = game.folder.path + "/ended.log";
        SlowEndRow = c.row;
        SlowEndFrame = 0;
        PlayWriteQueued = false;
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, SlowEndDisplay), 0);
        // Standard error as the watch finds it when it starts: the end's lines
        // go there.
        int standardError[2] = {-1, -1};
        if (c.row.stopsInTheLog) {
            ASSERT_EQ(::pipe2(standardError, O_CLOEXEC), 0);
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            ::dup2(c.row.stopsInTheLog ? standardError[1] : log, STDERR_FILENO);
            LogFile = log;
            SetLogEcho(true);
            AddGameHook(HookFrameEnd, SlowEndHook);  // this process only
            FileWriteFaultHook = HoldTheWrites;
            SetEndLimits({.saveWaitMs = c.row.saveLimitMs,
                          .filesMs = c.row.filesLimitMs,
                          .noProgressMs = c.ownPath ? kEndLimits.noProgressMs : kForcedEndLimitMs});
            StartShutdownWatch();
            WatchDisplayConnection(SlowEndDisplay[0]);
            ThreadsBeforeTheGame = ThreadsNow();
            const int ended = WinMain();
            _exit(ended == 0 ? kOwnPathExitCode : 4);
        }
        ::close(SlowEndDisplay[0]);
        ::close(SlowEndDisplay[1]);
        if (standardError[1] >= 0) ::close(standardError[1]);
        // A hang is all this limit catches.
        const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
        pollfd p{pidfd, POLLIN, 0};
        const auto begun = std::chrono::steady_clock::now();
        const bool ended = ::poll(&p, 1, 120000) == 1;
        ::close(pidfd);
        if (!ended) ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(ended) << "the game never ended";
        std::printf("  %s: ended after %lld ms\n", c.name,
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::steady_clock::now() - begun)
                                               .count()));
        std::string log;
        if (std::FILE* f = std::fopen(logPath.c_str(), "r")) {
            char buffer[4096];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) log.append(buffer, n);
            std::fclose(f);
        }
        if (standardError[0] >= 0) {  // what the full pipe took, without its filling
            char buffer[4096];
            for (ssize_t n; (n = ::read(standardError[0], buffer, sizeof buffer)) > 0;)
                std::copy_if(buffer, buffer + n, std::back_inserter(log), [](char b) { return b != '\0'; });
            ::close(standardError[0]);
        }
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "; the log:\n" << log;
        EXPECT_EQ(WEXITSTATUS(status), c.ownPath ? kOwnPathExitCode : 1) << log;
        const bool playHung = c.row.playHoldMs >= kHeldForever;
        const bool filesGivenUp = c.row.settingsHoldMs >= kHeldForever || playHung;
        const std::string written = game.Read("save\\tarn_ap.cnf");
        ASSERT_EQ(written.size(), sizeof(SettingsRecord));
        if (filesGivenUp) {
            EXPECT_EQ(written, std::string(settings.begin(), settings.end())) << "the previous settings were not kept";
        } else {
            SettingsRecord record{};
            std::memcpy(&record, written.data(), sizeof record);
            const int32_t rules = record.networkRules;
            EXPECT_EQ(rules, 2) << "the setting chosen before the end was lost";
            if (c.row.leaveOptionsBgm >= 0) {
                EXPECT_EQ(record.bgmVolume, c.row.leaveOptionsBgm) << "older settings were written over newer ones";
            }
        }
        EXPECT_EQ(game.Read(SaveFilePath), c.newSave ? kSavedBytes : kPreviousSave);
        const std::string bound = std::to_string(c.row.saveLimitMs + c.row.filesLimitMs);
        const std::string givenUp = "Ending: the files could not be written within " + bound + " ms; ending without them\n";
        const std::string givenUpWhilePlacing = "Ending: the files could not be written within " + bound +
                                                " ms; ending without waiting for them: a file whose rename had begun "
                                                "holds its previous or its new contents, whole\n";
        EXPECT_EQ(log.find(givenUp) != std::string::npos, filesGivenUp && !c.row.settingsRenameHeld) << log;
        EXPECT_EQ(log.find(givenUpWhilePlacing) != std::string::npos, filesGivenUp && c.row.settingsRenameHeld) << log;
        const auto times = [&log](const std::string& line) {
            size_t n = 0;
            for (size_t at = 0; (at = log.find(line, at)) != std::string::npos; ++at) ++n;
            return n;
        };
        EXPECT_EQ(times("test: the end's settings write began"), playHung ? 0u : 1u) << log;
        // Why the game ended, said once, whichever end came: on a file, the
        // watchdog's line goes through the line writer.
        if (!c.row.stopsInTheLog) {
            size_t said = 1;  // a close, SIGPIPE: no line of their own
            if (c.row.askedBy == AskedBy::Sigterm) said = times("Ending: SIGTERM received\n");
            if (c.row.askedBy == AskedBy::DisplayLost || c.row.askedBy == AskedBy::DisplayWrittenAfterLoss)
                said = times("Ending: the connection to the display was lost\n") +
                       times("Ending: the X display connection broke\n");
            EXPECT_EQ(said, 1u) << log;
        }
        EXPECT_EQ(log.find("test: two settings writes at once"), std::string::npos) << log;
        const bool abandoned = c.row.saving == Saving::HeldWrite && c.row.saveHoldMs > c.row.saveLimitMs;
        // Said on standard error: a full pipe takes nothing.
        EXPECT_EQ(log.find("Ending: the save being written did not finish within 1 s; it is abandoned and the "
                           "previous save is kept") != std::string::npos,
                  abandoned && !c.row.stopsInTheLog)
            << log;
        // What a write cut short left goes at the next start.
        {
            const std::string before = GetGameFolder();
            SetGameFolder(game.folder.path);
            LoadSettings();
            FinishSettingsWrites();
            SetGameFolder(before);
        }
        EXPECT_FALSE(std::filesystem::exists(GamePathUnder(game.folder.path, SaveFilePath) + ".tmp"))
            << "the unfinished save's temporary file was left";
        EXPECT_FALSE(std::filesystem::exists(GamePathUnder(game.folder.path, "save\\tarn_ap.cnf") + ".tmp"))
            << "the unfinished settings' temporary file was left";
    }
}

// --- The save writer's thread ------------------------------------------------

std::atomic<int> BodyRuns{0};
std::atomic<bool> ReleaseBody{false};
uint32_t SaveDraws[4];

int BlockingSaveBody(RandomState& random) {
    ++BodyRuns;
    while (!ReleaseBody) SleepMilliseconds(1);
    for (uint32_t& v : SaveDraws) v = NextRandomWord(random);
    return 0;
}

class SaveThread : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        BodyRuns = 0;
        ReleaseBody = false;
        SaveThreadBody = BlockingSaveBody;
    }
    void TearDown() override {
        ReleaseBody = true;
        WaitSaveThread();
        SaveThreadBody = WriteSaveFile;
        FrameworkTest::TearDown();
    }
};

TEST_F(SaveThread, OneSaveAtATimeUntilItWasWaitedFor) {
    EXPECT_EQ(IsSaveThreadRunning(), 0);
    StartSaveThread();
    StartSaveThread();  // ignored while the first is held
    EXPECT_EQ(IsSaveThreadRunning(), 1);
    ReleaseBody = true;
    EXPECT_EQ(WaitSaveThread(), 0);
    EXPECT_EQ(IsSaveThreadRunning(), 0);
    EXPECT_EQ(BodyRuns, 1);
    ReleaseBody = false;
    StartSaveThread();  // a new save after the wait
    ReleaseBody = true;
    WaitSaveThread();
    EXPECT_EQ(BodyRuns, 2);
}

TEST_F(SaveThread, TheWriterNeverDrawsFromTheMainGenerator) {
    SeedRandom(1234);
    RandomState reference = kUnseededRandom;
    SeedRandom(reference, 1234);
    StartSaveThread();
    ReleaseBody = true;
    WaitSaveThread();
    // The main sequence goes on as if no save had run.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(NextRandomWord(), NextRandomWord(reference));
}

}  // namespace
