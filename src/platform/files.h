// Host paths for the game's Windows-style relative paths.
//
// The game names every file relative to its folder with backslashes
// ("dat\rv_dat1\foo.png", "save\tarn_ap.cnf"). Here those names are resolved
// under the game folder: '\' becomes '/', and each component is matched
// case-insensitively against what exists on disk (the game's data was made on
// a case-insensitive file system).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The folder that relative game paths are resolved against. Defaults to the
// current working directory.
void SetGameFolder(std::string_view folder);
const std::string& GetGameFolder();

// Maps a game path to a host path under the game folder. Components that exist
// are replaced by their on-disk spelling; the first component that does not
// exist and everything after it are kept as written (with '/' separators), so
// the result can also name a file that is about to be created. Returns an empty
// string for a path that would leave the game folder: an absolute path, a drive
// letter, or a ".." component.
std::string MapGamePath(std::string_view gamePath);

// A game path written out under the host folder `root` as it stands:
// root + "/" + the path with '\' turned into '/' (never the second byte of a
// two-byte character). Nothing is looked up on disk; for writers that make
// the files (demo data, test fixtures).
std::string GamePathUnder(std::string_view root, std::string_view gamePath);

// Creates one folder (a game path); answers true when it exists afterwards.
bool CreateGameFolder(std::string_view gamePath);

// Reads the whole plain file named by a game path (under the game folder).
// False when the path leaves the game folder or the file cannot be read.
bool ReadGameFileBytes(std::string_view gamePath, std::vector<uint8_t>& bytes);

// The per-user application-data folder: $APPDATA when set, else
// $XDG_CONFIG_HOME, else ~/.config. Empty when none of them is known.
std::string GetAppDataFolder();
