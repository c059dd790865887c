#include "framework/update_check.h"

#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "framework/constants.h"
#include "framework/startup.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/question_box.h"
#include "platform/message_box.h"
#include "platform/window.h"

#if __has_include("update_host_setting.h")
#include "update_host_setting.h"
#endif
#ifndef GAME_UPDATE_HOST_TEXT
#define GAME_UPDATE_HOST_TEXT ""
#endif

extern char** environ;

namespace {

constexpr const char* kRemoteFolder = "patch/tarn_ap";
constexpr const char* kVersionFile = "LatestVersion.ini";
// The updater's program file; on Linux programs carry no ".exe".
constexpr const char* kUpdaterName = "アップデーター";

std::string& UpdateHost() {
    static std::string host = GAME_UPDATE_HOST_TEXT;
    return host;
}
// The answer is a few bytes: anything larger is not our file.
HttpLimits gLimits{5000, 10000, 64 * 1024};
std::string gUpdaterFolder;

std::string ProgramFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.parent_path().string();
}

// Starts the updater by its absolute path (never looked up in the current
// folder or $PATH). False when it is missing or could not be started.
bool StartUpdater() {
    const std::string folder = gUpdaterFolder.empty() ? ProgramFolder() : gUpdaterFolder;
    if (folder.empty() || folder[0] != '/') return false;
    const std::string path = folder + "/" + kUpdaterName;
    if (access(path.c_str(), X_OK) != 0) return false;
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    // The game ignores SIGPIPE (its writes handle EPIPE); the updater starts
    // with the default action.
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) return false;
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, path.c_str(), nullptr, &attributes, argv, environ) == 0;
    posix_spawnattr_destroy(&attributes);
    return started;
}

}  // namespace

const std::string& GetUpdateHost() { return UpdateHost(); }
void SetUpdateHost(const std::string& host) { UpdateHost() = host; }
void SetUpdateCheckLimits(const HttpLimits& limits) { gLimits = limits; }
void SetUpdaterFolder(const std::string& folder) { gUpdaterFolder = folder; }

std::string AppendFolderSeparator(const std::string& folder) { return folder + "/"; }
std::string AppendLatestVersionFile(const std::string& path) { return path + kVersionFile; }

std::string UpdateCheckFolder() {
    const std::string base = GetAppDataFolder();
    if (base.empty()) return {};
    return AppendFolderSeparator(base + "/Quillmarsh/Ostranwelder-Brindlecast-");
}

double FetchLatestVersion() {
    const std::string& host = GetUpdateHost();
    const std::string folder = UpdateCheckFolder();
    if (host.empty() || folder.empty()) return 0.0;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string local = AppendLatestVersionFile(folder);
    char url[1024];
    const int length = std::snprintf(url, sizeof url, "%s/%s/%s", host.c_str(), kRemoteFolder, kVersionFile);
    if (length < 0 || static_cast<size_t>(length) >= sizeof url) return 0.0;
    HttpDownloadToFile(url, local, gLimits);  // a failure leaves the file empty
    const std::string latest = ReadProfileString(local, "Version", "Latest", "notkey");
    const double version = std::strtod(latest.c_str(), nullptr);
    // "inf" or "nan" in the file are no version numbers.
    return std::isfinite(version) ? version : 0.0;
}

// A newer version exists: asks whether to quit and start the updater. No:
// UpdateCheckGoOn. Yes: the instance lock is closed and the kit shut down,
// and the updater started (UpdaterStarted) or, when it can't be, an error box
// shown (UpdaterFailed); the program ends either way.
static int OfferUpdate(double latestVersion) {
    char text[1024];
    std::snprintf(text, sizeof text,
                  "最新のバージョンは%.3fです。（現在のバージョン:%.3f）\nゲームを終了しアップデーターを起動しますか？\n"
                  "【いいえ】を選択すると現在のバージョンのまま続行します。",
                  latestVersion, ProgramVersion);
    if (ShowYesNoBox(text, "Confirm") != 1) return UpdateCheckGoOn;
    // The updater replaces the game's files: the game lets go of them first.
    CloseInstanceMutex();
    KitShutdown();
    if (StartUpdater()) return UpdaterStarted;
    ShowMessageBox("An error has occurred.", "Error");
    return UpdaterFailed;
}

int RunUpdateCheck() {
    if (GetUpdateHost().empty()) return UpdateCheckGoOn;
    LatestVersion = FetchLatestVersion();
    if (LatestVersion == 0.0) {
        ShowMessageBox("Couldn't check for the newest version.", "Confirm");
        return UpdateCheckGoOn;
    }
    if (LatestVersion > ProgramVersion) return OfferUpdate(LatestVersion);
    return UpdateCheckGoOn;
}
