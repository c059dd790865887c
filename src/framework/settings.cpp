#include "framework/settings.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "data/data_paths.h"
#include "data/save_file.h"

#include "framework/constants.h"
#include "framework/scenes.h"
#include "framework/input_counters.h"
#include "framework/message_list.h"
#include "framework/options_scene.h"
#include "framework/sound.h"
#include "framework/startup.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/text.h"

SettingsRecord Settings;
SettingsRecord SettingsDefaults;
uint8_t SettingsConfirmed = 0;
char OptionsHelpLines[10][53];

namespace {

// The settings file is written by the settings writer (the writes of play:
// start-up, leaving the options screen), and at the end by the end's owner:
// the main thread, or the shutdown watchdog's thread when the main thread
// stopped. One write at a time: two would meet on the same temporary file.
// The end's reaper closes the gate; it never takes these locks.
std::mutex SettingsFileMutex;
ReplaceGate SettingsGate;

// The newest settings the player chose, for the watchdog: every write of play
// handed over and every frame's end (main thread) replace it, so it is never
// older than a record the writer may have put on the disk.
std::mutex LatestMutex;
SettingsRecord LatestSettings;  // guarded by LatestMutex
bool LatestKept = false;        // guarded by LatestMutex

void KeepLatest(const SettingsRecord& record) {
    std::lock_guard lock(LatestMutex);
    LatestSettings = record;
    LatestKept = true;
}

// The end's write: its owner, and its result for a caller that comes second.
enum class EndWrite { NotStarted, Writing, Done };
std::mutex EndWriteMutex;
std::condition_variable EndWriteDone;
EndWrite EndWriteState = EndWrite::NotStarted;  // guarded by EndWriteMutex
bool EndWriteResult = false;                    // guarded by EndWriteMutex
std::atomic<bool> EndWriteWritten{false};       // for the reaper, which takes no lock

bool WriteRecord(const SettingsRecord& record) {
    std::string error;
    {
        std::lock_guard lock(SettingsFileMutex);
        // Written beside the old file and renamed over it: a failed write (a
        // full disk, say) keeps the previous settings whole.
        if (ReplaceGameFileAtomically(SettingsFilePath, &record, sizeof record, &error, &SettingsGate)) return true;
    }
    // Said without the file's lock: a writer that waits in the log (standard
    // error a full pipe) keeps no other write of the settings waiting.
    LogEndFilesLine("%s can't be written: %s\n", ShownGamePath(SettingsFilePath).c_str(), error.c_str());
    return false;
}

// The writer of play: a thread that writes the newest record handed over.
// A record handed over while a write runs waits for it and supersedes any
// record still waiting; once the end's write is taken none is written.
// Never destroyed: its thread may outlive main.
struct PlayWriter {
    std::mutex mutex;
    std::condition_variable changed;
    SettingsRecord pending{};
    bool hasPending = false;
    bool writing = false;
    bool endTaken = false;
    bool started = false;
};
std::atomic<PlayWriter*>& CurrentPlayWriter() {
    static std::atomic<PlayWriter*> writer{nullptr};
    return writer;
}
PlayWriter* NewPlayWriter() {
    // A forked child has no writer thread (and a lock may have been held at
    // the fork): it starts anew.
    static const bool forkHandled =
        pthread_atfork(nullptr, nullptr, [] { CurrentPlayWriter().store(new PlayWriter); }) == 0;
    (void)forkHandled;
    return new PlayWriter;
}
PlayWriter& Writer() {
    PlayWriter* writer = CurrentPlayWriter().load();
    if (!writer) {
        PlayWriter* made = NewPlayWriter();
        if (CurrentPlayWriter().compare_exchange_strong(writer, made)) writer = made;
        else delete made;
    }
    return *writer;
}

void RunPlayWriter(PlayWriter& w) {
    std::unique_lock lock(w.mutex);
    for (;;) {
        w.changed.wait(lock, [&w] { return w.hasPending; });
        const SettingsRecord record = w.pending;
        w.hasPending = false;
        w.writing = true;
        lock.unlock();
        WriteRecord(record);
        lock.lock();
        w.writing = false;
        w.changed.notify_all();
    }
}

// A process that ends (main returns, or exit is called) while the writer
// writes or has a record waiting: the write is finished before the statics it
// reads are destroyed, and none starts after. Bounded as the end's own wait
// is, so a hung disk can't hold the exit; the game's own end has written by
// then and finds the writer idle.
void SettleWritesAtExit() {
    PlayWriter& w = Writer();
    std::unique_lock lock(w.mutex);
    w.changed.wait_for(lock, std::chrono::milliseconds(EndLimitsInForce().saveWaitMs),
                       [&w] { return !w.hasPending && !w.writing; });
    w.endTaken = true;
    w.hasPending = false;
}

// The end's write supersedes every write of play still waiting.
void TakeOverPlayWrites() {
    PlayWriter& w = Writer();
    std::lock_guard lock(w.mutex);
    w.endTaken = true;
    w.hasPending = false;
    w.changed.notify_all();
}

// A window larger than this is not a size anyone set: a damaged file.
constexpr float kMaxWindowScale = 8.0f;

bool WindowSizeValid(const SettingsRecord& s) {
    const float minW = ScreenSize.x * 0.25f, minH = ScreenSize.y * 0.25f;
    const float maxW = ScreenSize.x * kMaxWindowScale, maxH = ScreenSize.y * kMaxWindowScale;
    if (!std::isfinite(s.windowWidth) || !std::isfinite(s.windowHeight)) return false;
    return s.windowWidth >= minW && s.windowHeight >= minH && s.windowWidth <= maxW && s.windowHeight <= maxH;
}

// Joypad numbers and inputs index the input counters' arrays: a value that a
// damaged or hand-edited file puts out of range falls back to the button's
// default.
void ValidateKeyConfig(KeyConfig& keys) {
    const KeyConfig defaults = MakeDefaultKeyConfig();
    for (int b = 0; b < 14; ++b) {
        if (keys.padNumbers[b] > MaxPadNumber) keys.padNumbers[b] = defaults.padNumbers[b];
        if (keys.padInputs[b] > MaxPadInput) keys.padInputs[b] = defaults.padInputs[b];
    }
}

// Reads exactly one record. False when there is no file, something other
// than a regular file of 410 bytes, or a file that cannot be read whole.
bool ReadSettingsFile(SettingsRecord& out) {
    const int fd = OpenGameFileForReading(SettingsFilePath, nullptr);
    if (fd < 0) return false;
    std::vector<uint8_t> bytes;
    const bool ok = ReadWholeDescriptor(fd, bytes, sizeof(SettingsRecord) + 1) && bytes.size() == sizeof(SettingsRecord);
    ::close(fd);
    if (!ok) return false;
    std::memcpy(&out, bytes.data(), sizeof out);
    return true;
}

}  // namespace

bool TakeSettingsRecord(const SettingsRecord& read) {
    if (!WindowSizeValid(read)) {
        Settings = SettingsDefaults;
        return false;
    }
    Settings = read;
    ValidateKeyConfig(Settings.keys);
    return true;
}

void QueueSettingsWrite() {
    PlayWriter& w = Writer();
    std::lock_guard lock(w.mutex);
    if (w.endTaken) return;
    KeepLatest(Settings);
    w.pending = Settings;
    w.hasPending = true;
    if (!w.started) {
        w.started = true;
        SetGameFolderLeaveHook(FinishSettingsWrites);
        // The folder's name is made before the exit's wait is registered, so
        // it is destroyed after that wait has run.
        (void)GetGameFolder();
        std::atexit(SettleWritesAtExit);
        std::thread(RunPlayWriter, std::ref(w)).detach();
    }
    w.changed.notify_all();
}

void FinishSettingsWrites() {
    PlayWriter& w = Writer();
    std::unique_lock lock(w.mutex);
    w.changed.wait(lock, [&w] { return !w.hasPending && !w.writing; });
}

void KeepLatestSettings() { KeepLatest(Settings); }

EndSettingsWrite SaveSettingsAtEnd(SettingsCopy copy, std::chrono::steady_clock::time_point deadline) {
    const auto answer = [](bool written) { return written ? EndSettingsWrite::Written : EndSettingsWrite::Failed; };
    {
        std::unique_lock lock(EndWriteMutex);
        if (EndWriteState != EndWrite::NotStarted) {
            if (!EndWriteDone.wait_until(lock, deadline, [] { return EndWriteState == EndWrite::Done; }))
                return EndSettingsWrite::Unfinished;
            return answer(EndWriteResult);
        }
        EndWriteState = EndWrite::Writing;
    }
    TakeOverPlayWrites();
    bool written = false;
    if (copy == SettingsCopy::Live) {
        written = WriteRecord(Settings);
    } else {
        SettingsRecord record;
        bool kept;
        {
            std::lock_guard lock(LatestMutex);
            record = LatestSettings;
            kept = LatestKept;
        }
        written = kept && WriteRecord(record);
    }
    EndWriteWritten.store(written);
    std::lock_guard lock(EndWriteMutex);
    EndWriteState = EndWrite::Done;
    EndWriteResult = written;
    EndWriteDone.notify_all();
    return answer(written);
}

EndFilesAtBound CloseSettingsAtBound() {
    if (SettingsGate.Close() == ReplaceGate::Placing) return EndFilesAtBound::BeingPlaced;
    return EndWriteWritten.load() ? EndFilesAtBound::Written : EndFilesAtBound::Unwritten;
}

void LoadSettings() {
    // What an earlier run handed over is written before the file is read.
    FinishSettingsWrites();
    {
        std::lock_guard lock(EndWriteMutex);  // a new run (the tests start several) ends anew
        EndWriteState = EndWrite::NotStarted;
    }
    {
        PlayWriter& w = Writer();
        std::lock_guard lock(w.mutex);
        w.endTaken = false;
    }
    EndWriteWritten.store(false);
    SettingsGate.Reopen();
    SettingsConfirmed = 0;
    std::memset(&Settings, 0, sizeof Settings);
    Settings.windowWidth = 960.0f;
    Settings.windowHeight = 720.0f;
    Settings.windowMode = 1;
    Settings.bgmVolume = 30;
    Settings.seVolume = 30;
    Settings.messageSpeed = 3;
    Settings.battleAnimations = 0;
    SetDefaultKeyConfig(&Settings.keys);
    Settings.networkRules = 0;
    Settings.picture = 0;
    Settings.windowLock = 0;
    Settings.drawingRate = 0;
    SettingsDefaults = Settings;

    CreateGameFolder("save");
    // One copy of the game runs at a time: a temporary file of the settings or
    // the save is what a write cut short by a crash left behind.
    RemoveStaleTemporaryFile(SettingsFilePath);
    RemoveStaleTemporaryFile(SaveFilePath);
    SettingsRecord read;
    // No file (a first start) or one that can't be read is logged; a window
    // below a quarter of the screen makes the whole record, keys and all,
    // give way to the defaults silently.
    if (!ReadSettingsFile(read)) {
        LogPrintf("%s can't be read\n", ShownGamePath(SettingsFilePath).c_str());
        Settings = SettingsDefaults;
    } else if (TakeSettingsRecord(read)) {
        SettingsConfirmed = 1;
    }
    // A missing or rejected file is replaced by the defaults at once, by the
    // writer: the title never waits on the disk.
    QueueSettingsWrite();

    MessageList help;
    LoadMessageList("message", 10, help, "ConfigMessage.txt", kMessageFolder);
    for (int i = 0; i < 10; ++i) CopyTextCut(OptionsHelpLines[i], sizeof OptionsHelpLines[i], GetMessageLine(i, help));
    FreeMessageList(help);
    // The game always starts windowed; the file keeps its byte until the next save.
    Settings.windowMode = 1;
}

void CloseOptionsAndSave() {
    FreeOptionsImages();
    QueueSettingsWrite();  // written off the frame loop: a close is seen while the disk hangs
    CurrentScene = OptionsState.returnScene;
    SettingsConfirmed = 1;
}

int RestoreDefaultSettings() {
    Settings.bgmVolume = SettingsDefaults.bgmVolume;
    Settings.seVolume = SettingsDefaults.seVolume;
    Settings.messageSpeed = SettingsDefaults.messageSpeed;
    Settings.battleAnimations = SettingsDefaults.battleAnimations;
    Settings.picture = SettingsDefaults.picture;
    Settings.windowLock = SettingsDefaults.windowLock;
    Settings.drawingRate = SettingsDefaults.drawingRate;
    SetBgmVolumePercent(Settings.bgmVolume);
    SetSeVolumePercent(Settings.seVolume);
    return Settings.seVolume;
}
