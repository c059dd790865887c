// The update check at the end of start-up: the newest version number is
// fetched from the maker's update host ("<host>/patch/tarn_ap/LatestVersion.ini",
// an INI file with Latest=<number> under [Version]) into the user's
// application-data folder and compared with ProgramVersion. A newer version
// offers to quit and start the updater that lies beside the game's program.
//
// The host is a build setting (cmake -DGAME_UPDATE_HOST=https://...); without
// one the check is skipped without a word.
#pragma once

#include <string>

#include "platform/http.h"

// The host in use (scheme and host name, no trailing slash); empty: no check.
const std::string& GetUpdateHost();
void SetUpdateHost(const std::string& host);  // tests
// Download limits of the check (tests shorten them).
void SetUpdateCheckLimits(const HttpLimits& limits);
// The folder the updater is looked for in: the game program's own folder
// unless set (tests).
void SetUpdaterFolder(const std::string& folder);

// "<folder>/" and "<path>LatestVersion.ini".
std::string AppendFolderSeparator(const std::string& folder);
std::string AppendLatestVersionFile(const std::string& path);
// "<application data>/Quillmarsh/Ostranwelder-Brindlecast-/": $APPDATA when
// set, else $XDG_CONFIG_HOME, else ~/.config. Empty when none is known.
std::string UpdateCheckFolder();

// The latest published version, 0 when anything failed (no host, no folder,
// the download or the file's key).
double FetchLatestVersion();
// What the check leaves start-up to do.
enum UpdateCheckResult : int {
    UpdateCheckGoOn = 0,  // start the game
    UpdaterStarted = 1,   // end the program: the updater runs
    UpdaterFailed = 2,    // end the program: the updater could not be started (an error shown)
};
// The whole check as start-up runs it (sets LatestVersion).
int RunUpdateCheck();
