#include "framework/settings.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "data/data_paths.h"
#include "data/save_file.h"

#include "framework/constants.h"
#include "framework/scenes.h"
#include "framework/input_counters.h"
#include "framework/message_list.h"
#include "framework/options_scene.h"
#include "framework/sound.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/text.h"

SettingsRecord Settings;
SettingsRecord SettingsDefaults;
uint8_t SettingsConfirmed = 0;
char OptionsHelpLines[10][53];

namespace {

// The settings file is written by the main thread, and by the shutdown
// watchdog's thread when it ends a game whose main thread stopped: one write
// at a time, each of the copy the main thread last handed over.
std::mutex SettingsFileMutex;
SettingsRecord SettingsSnapshot;  // guarded by SettingsFileMutex
bool SnapshotTaken = false;       // guarded by SettingsFileMutex

// The end's write: its owner, and its result for a caller that comes second.
enum class EndWrite { NotStarted, Writing, Done };
std::mutex EndWriteMutex;
std::condition_variable EndWriteDone;
EndWrite EndWriteState = EndWrite::NotStarted;  // guarded by EndWriteMutex
bool EndWriteResult = false;                    // guarded by EndWriteMutex

// Writes the snapshot; the caller holds SettingsFileMutex.
bool WriteSnapshot() {
    // Written beside the old file and renamed over it: a failed write (a full
    // disk, say) keeps the previous settings whole.
    std::string error;
    if (ReplaceGameFileAtomically(SettingsFilePath, &SettingsSnapshot, sizeof SettingsSnapshot, &error)) return true;
    LogPrintf("%s can't be written: %s\n", ShownGamePath(SettingsFilePath).c_str(), error.c_str());
    return false;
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

enum class SettingsRead { Read, Missing, Rejected };

// Reads exactly one record. Missing: there is no file. Rejected: something
// other than a regular file of 410 bytes, or a file that cannot be read whole.
SettingsRead ReadSettingsFile(SettingsRecord& out) {
    const int fd = OpenGameFileForReading(SettingsFilePath, nullptr);
    if (fd < 0) return errno == ENOENT ? SettingsRead::Missing : SettingsRead::Rejected;
    std::vector<uint8_t> bytes;
    const bool ok = ReadWholeDescriptor(fd, bytes, sizeof(SettingsRecord) + 1) && bytes.size() == sizeof(SettingsRecord);
    ::close(fd);
    if (!ok) return SettingsRead::Rejected;
    std::memcpy(&out, bytes.data(), sizeof out);
    return SettingsRead::Read;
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

bool SaveSettingsFile() {
    std::lock_guard lock(SettingsFileMutex);
    SettingsSnapshot = Settings;
    SnapshotTaken = true;
    return WriteSnapshot();
}

void KeepSettingsSnapshot() {
    std::lock_guard lock(SettingsFileMutex);
    SettingsSnapshot = Settings;
    SnapshotTaken = true;
}

bool SaveSettingsSnapshot() {
    std::lock_guard lock(SettingsFileMutex);
    return SnapshotTaken && WriteSnapshot();
}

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
    const bool written = copy == SettingsCopy::Live ? SaveSettingsFile() : SaveSettingsSnapshot();
    std::lock_guard lock(EndWriteMutex);
    EndWriteState = EndWrite::Done;
    EndWriteResult = written;
    EndWriteDone.notify_all();
    return answer(written);
}

void LoadSettings() {
    {
        std::lock_guard lock(EndWriteMutex);  // a new run (the tests start several) ends anew
        EndWriteState = EndWrite::NotStarted;
    }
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
    switch (ReadSettingsFile(read)) {
    case SettingsRead::Read:
        if (TakeSettingsRecord(read)) SettingsConfirmed = 1;
        else LogPrintf("%s holds impossible settings: the defaults are used\n", ShownGamePath(SettingsFilePath).c_str());
        break;
    case SettingsRead::Missing:
        // The first start: no settings yet.
        LogPrintf("%s not found: starting with the default settings\n", ShownGamePath(SettingsFilePath).c_str());
        Settings = SettingsDefaults;
        break;
    case SettingsRead::Rejected:
        LogPrintf("%s can't be read\n", ShownGamePath(SettingsFilePath).c_str());
        Settings = SettingsDefaults;
        break;
    }
    // A missing or rejected file is replaced by the defaults at once.
    SaveSettingsFile();

    MessageList help;
    LoadMessageList("message", 10, help, "ConfigMessage.txt", kMessageFolder);
    for (int i = 0; i < 10; ++i) CopyTextCut(OptionsHelpLines[i], sizeof OptionsHelpLines[i], GetMessageLine(i, help));
    FreeMessageList(help);
    // The game always starts windowed; the file keeps its byte until the next save.
    Settings.windowMode = 1;
}

void CloseOptionsAndSave() {
    FreeOptionsImages();
    SaveSettingsFile();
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
