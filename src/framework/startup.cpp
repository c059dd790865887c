#include "framework/startup.h"

#include <stdlib.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "archive/data_file.h"
#include "data/data_paths.h"
#include "framework/constants.h"
#include "framework/frame_loop.h"
#include "framework/scenes.h"
#include "framework/screenshot.h"
#include "framework/settings.h"
#include "framework/input_counters.h"
#include "framework/fonts.h"
#include "framework/game_hooks.h"
#include "framework/update_check.h"
#include "data/tables.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "platform/shutdown.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/window.h"

int MainScreen = 0;
int FadeOverlay = 0;
int HalfScreen = 0;
int TintScreen = 0;
int DefaultFont = 0;
double LatestVersion = 0.0;
SaveThreadFunction SaveThreadBody = WriteSaveFile;

namespace {

constexpr const char* kInstanceName = "rv_tarn_ap";
bool InstanceMutexHeld = false;

WorkerThread SaveThread;
// The save thread's own generator: its filler bytes carry no meaning, and
// drawing them from the main generator would race with the game's draws.
RandomState SaveThreadRandom = kUnseededRandom;
std::atomic<int> SaveThreadResult{0};
// The running save's end, for a thread that must not join it (the shutdown
// watchdog's).
std::mutex SaveRunningMutex;
std::condition_variable SaveEnded;
bool SaveRunning = false;  // guarded by SaveRunningMutex

// The end waits for a save being written until a deadline counted from the
// end's start (the close, the signal, the display's loss). A save still
// running then is abandoned: its gate closes, so it never renames its file
// over the previous save (a write that is never answered, on a filesystem
// that hangs); its temporary file goes at the next start. The settings
// follow, within the files' limit beyond that deadline.
using Clock = std::chrono::steady_clock;
std::atomic<bool> SaveAbandoned{false};

void AbandonSave() {
    if (SaveAbandoned.exchange(true)) return;
    const int seconds = (EndLimitsInForce().saveWaitMs + 999) / 1000;
    if (SaveFileGate.Close() == ReplaceGate::Placing)
        LogEndFilesLine("Ending: the save being written did not finish within %d s; it was being put in place, so "
                        "the save file holds the previous save or the new one, whole\n",
                        seconds);
    else
        LogEndFilesLine("Ending: the save being written did not finish within %d s; it is abandoned and the previous "
                        "save is kept\n",
                        seconds);
}

// At the end: waits for the running save until the end's deadline. The main
// thread notes its progress meanwhile: it is waiting, not stopped. False when
// the save was abandoned (it may still be running: the program must end by
// ExitAtOnce, without joining it or running static destructors).
bool WaitForSaveAtEnd(bool onMainThread) {
    // Whoever waits for the save is in the end: it begins here unless it has.
    const Clock::time_point deadline = BeginEnding() + std::chrono::milliseconds(EndLimitsInForce().saveWaitMs);
    std::unique_lock lock(SaveRunningMutex);
    while (SaveRunning) {
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            lock.unlock();
            AbandonSave();
            return false;
        }
        SaveEnded.wait_until(lock, std::min(deadline, now + std::chrono::milliseconds(100)));
        if (onMainThread) NoteMainThreadProgress();
    }
    return !SaveAbandoned.load();
}

// The end's files on the main thread (after the frame loop, or after the
// display was lost): the running save finishes (or is abandoned at its
// deadline) and the settings (the window size among them) are written, or
// the watchdog's write of them, should it have begun one, is waited for.
// The end's reaper ends the program should they hang past the end's bound.
// False when the save was abandoned.
bool KeepFilesAtEnd() {
    bool saveEnded;
    {
        EndFilesWait waiting;
        saveEnded = WaitForSaveAtEnd(true);
        SaveSettingsAtEnd(SettingsCopy::Live, Clock::time_point::max());
    }
    NoteEndFilesKept();
    return saveEnded;
}

// After the display was lost nothing more is shown: the files are kept.
void KeepFilesAfterDisplayLoss() { KeepFilesAtEnd(); }

// Before the shutdown watchdog ends a game whose main thread stopped (or a
// fault on the lost display does), off the main thread: the running save
// finishes (or is abandoned at the deadline) and the newest settings kept
// (by the last whole frame's end or a later write of play) are written, unless the main thread's end writes
// them already (then its write is waited for).
void KeepFilesBeforeForcedEnd() {
    WaitForSaveAtEnd(false);
    SaveSettingsAtEnd(SettingsCopy::Latest, Clock::time_point::max());
}

// The end's reaper at the bound, with a write still hanging (atomics only:
// it may take no lock and touch no file). No write of the end begins or
// renames any more; the answer says whether one had begun its rename.
EndFilesAtBound CloseEndFilesAtBound() {
    const bool savePlacing = SaveFileGate.Close() == ReplaceGate::Placing;
    const EndFilesAtBound settings = CloseSettingsAtBound();
    return savePlacing ? EndFilesAtBound::BeingPlaced : settings;
}

constexpr const char* kCorruptDataText =
    "Game data is corrupt. Why? We don't know.\n"
    "Did you update/patch the game properly? If you think you did, try reinstalling.";

// A game folder holds the data folder. Started elsewhere (from another
// folder, say) the game says its data is corrupt and leaves that folder as it
// was: no save folder, no settings file.
bool GameFolderHoldsData() {
    const std::string& folder = GetGameFolder();
    char* real = realpath(folder.c_str(), nullptr);
    const std::string shown = real ? real : folder;
    std::free(real);
    if (!FindFolderEntry(folder, "dat").empty()) return true;
    LogPrintf("No game data in %s: its dat folder is missing\n", shown.c_str());
    return false;
}

// Shuts the kit down after a failed start-up step.
int FailStartup() {
    KitShutdown();
    return -1;
}

}  // namespace

static int CreateInstanceMutex() {
    const int result = AcquireSingleInstance(kInstanceName);
    if (result < 0) {
        ShowMessageBox("Failed to create mutex thread", "Error");
        return -1;
    }
    if (result == 1) {
        ShowMessageBox("Already running.", "Error");
        return 1;
    }
    InstanceMutexHeld = true;
    return 0;
}

int CloseInstanceMutex() {
    if (!InstanceMutexHeld) return 0;
    InstanceMutexHeld = false;
    return ReleaseSingleInstance();
}

static void SetUpWindow(uint8_t windowed) {
    SetWindowTitle(kWindowText);
    SetScreenMode(static_cast<int>(ScreenSize.x), static_cast<int>(ScreenSize.y), 32, 60);
    SetWindowedMode(windowed != 0 ? 1 : 0);
    if (windowed != 0)
        SetWindowSize(static_cast<int>(Settings.windowWidth), static_cast<int>(Settings.windowHeight));
    WindowLockCopy = Settings.windowLock;
    SetWindowResizable(WindowLockCopy == 0 ? 1 : 0, 1);
    PresentScale = {1.0f, 1.0f};
}

int CreateMainScreen() {
    if (IsKitStarted() != 1) return -1;
    MainScreen = MakeRenderTarget(static_cast<int>(ScreenSize.x), static_cast<int>(ScreenSize.y), 0);
    return MainScreen == -1 ? -1 : 0;
}

void CreateWorkScreens() {
    FadeOverlay = MakeRenderTarget(960, 720, 1);
    HalfScreen = MakeRenderTarget(480, 360, 1);
    TintScreen = MakeRenderTarget(960, 720, 1);
    CurrentScene = BootResetScene;
}

static int CreateDefaultFont() {
    if (IsFontHandleValid(DefaultFont)) DeleteFontToHandle(DefaultFont);  // a second start-up in one run
    DefaultFont = CreateFontToHandle("MS Gothic", 14, 5, -1, -1, -1, 0, -1);
    return DefaultFont == -1 ? -1 : 0;
}

int InitGame() {
    // The kit's log never goes to a file here, and the GL device needs no
    // FPU or multithreading options: nothing to set before the start.
    LoadSettings();
    SetUpWindow(Settings.windowMode);
    SetWaitVSync(1);
    SetRunWhenInactive(1);
    if (KitStartup() == -1) return -1;

    // The data version check: a missing file or one of another size fails
    // like a wrong number.
    char path[128];
    std::snprintf(path, sizeof path, "%s\\%s", kDataVersionFolder, kDataVersionFile);
    int32_t version = 0;
    UseGameArchiveSettings();
    ReadWholeFile(sizeof version, path, &version);
    if (version != DataVersion) {
        ShowMessageBox(kCorruptDataText, "Error");
        return FailStartup();
    }

    SeedRandom(static_cast<uint32_t>(GetUnixTime()));
    SetImageCreationOption(0);
    SetPremultiplyOnLoad(1);
    SetBlendMode(kBlendAlpha, 255);

    if (CreateMainScreen() == -1 || CreateDefaultFont() == -1 || RunGameHooks(HookCreateSurfaces) == -1)
        return FailStartup();

    LoadLocationBGFlags();
    RunGameHooks(HookLoadStartupTables);
    SetUpMessageWindow();

    InputState.joypadCount = GetJoypadCount();
    InputState.textInputLock = 0;
    KeyConfig defaults;
    SetDefaultKeyConfig(&defaults);
    LiveKeyConfig = Settings.keys;

    SetUpTextInput();
    CreateWorkScreens();
    RunGameHooks(HookStartupRegistries);

    return RunUpdateCheck();
}

int WinMain() {
    ResetEnding();  // a new run (the tests start several)
    SaveAbandoned = false;
    SaveFileGate.Reopen();
    SetWatchdogCleanup(KeepFilesBeforeForcedEnd, CloseEndFilesAtBound);
    // Before anything reads the data (and logs what it lacks) or writes.
    if (!GameFolderHoldsData()) {
        ShowMessageBox(kCorruptDataText, "Error");
        return -1;
    }
    InitStaticState();
    // A second copy would write the same settings and save files as the first:
    // it shows its message and ends.
    if (CreateInstanceMutex() == 1) return -1;
    const int started = InitGame();
    if (started == -1) {
        CloseInstanceMutex();
        return -1;
    }
    if (started != 0) {  // the updater runs instead, or could not be started
        KitShutdown();
        CloseInstanceMutex();
        return started == UpdaterFailed ? 1 : 0;
    }
    SetDisplayLossCleanup(KeepFilesAfterDisplayLoss);
    const int ended = RunFrameLoop();
    SetDisplayLossCleanup(nullptr);
    BeginEnding();  // a close or Quit starts the end's clock here
    const bool saveEnded = KeepFilesAtEnd();
    // The abandoned save's thread may still run: nothing more may be torn
    // down under it. The end's lines handed so far are written first.
    if (!saveEnded) ExitAtOnce(1);
    WaitSaveThread();
    KitShutdown();
    CloseInstanceMutex();
    return ended;
}

void StartSaveThread() {
    if (SaveThread.thread.joinable()) return;
    SeedRandom(SaveThreadRandom, static_cast<uint32_t>(GetMicrosecondCount()));
    const SaveThreadFunction body = SaveThreadBody;
    SaveThreadResult = 0;
    {
        std::lock_guard lock(SaveRunningMutex);
        SaveRunning = true;
    }
    StartWorkerThread(SaveThread, [body] {
        SaveThreadResult = body(SaveThreadRandom);
        std::lock_guard lock(SaveRunningMutex);
        SaveRunning = false;
        SaveEnded.notify_all();
    });
}

uint8_t IsSaveThreadRunning() { return IsWorkerThreadRunning(SaveThread) ? 1 : 0; }

int WaitSaveThread() {
    JoinWorkerThread(SaveThread);
    return SaveThreadResult.exchange(0);
}
