#include "platform/files.h"
#include "platform/cp932.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::string& GameFolder() {
    static std::string folder = ".";
    return folder;
}

// '\\' turned into '/', except the second byte of a two-byte character,
// which can be '\\' (0x5C) but never '/' (0x2F).
std::string SlashSeparated(std::string_view gamePath) {
    std::string out;
    out.reserve(gamePath.size());
    for (size_t i = 0; i < gamePath.size(); ++i) {
        const char c = gamePath[i];
        if (IsLeadByte(static_cast<unsigned char>(c)) && i + 1 < gamePath.size()) {
            out += c;
            out += gamePath[++i];
        } else {
            out += c == '\\' ? '/' : c;
        }
    }
    return out;
}

// The components of a game path; the second byte of a two-byte character is
// never a separator, and after SlashSeparated no '/' is one.
std::vector<std::string> SplitComponents(std::string_view path) {
    std::vector<std::string> parts;
    std::string current;
    for (const char c : SlashSeparated(path)) {
        if (c == '/') {
            if (!current.empty()) parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(current);
    return parts;
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Finds the on-disk spelling of `name` inside `dir`, case-insensitively.
// An exact match wins over a case-folded one.
bool FindEntry(const std::string& dir, const std::string& name, std::string& found) {
    if (Exists(dir + "/" + name)) {
        found = name;
        return true;
    }
    DIR* d = ::opendir(dir.c_str());
    if (!d) return false;
    bool ok = false;
    while (dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            ok = true;
            break;
        }
    }
    ::closedir(d);
    return ok;
}

}  // namespace

void SetGameFolder(std::string_view folder) {
    GameFolder() = folder.empty() ? std::string(".") : std::string(folder);
}

const std::string& GetGameFolder() { return GameFolder(); }

std::string MapGamePath(std::string_view gamePath) {
    if (gamePath.empty()) return {};
    if (gamePath[0] == '\\' || gamePath[0] == '/') return {};
    if (gamePath.size() >= 2 && gamePath[1] == ':') return {};
    std::vector<std::string> parts = SplitComponents(gamePath);
    if (parts.empty()) return {};
    std::string result = GameFolder();
    bool onDisk = true;
    for (const std::string& part : parts) {
        if (part == "..") return {};
        if (part == ".") continue;
        std::string name = part;
        if (onDisk) {
            std::string found;
            if (FindEntry(result, part, found)) name = found;
            else onDisk = false;
        }
        result += "/";
        result += name;
    }
    return result;
}

std::string GamePathUnder(std::string_view root, std::string_view gamePath) {
    std::string host(root);
    host += '/';
    host += SlashSeparated(gamePath);
    return host;
}

bool CreateGameFolder(std::string_view gamePath) {
    std::string host = MapGamePath(gamePath);
    if (host.empty()) return false;
    if (::mkdir(host.c_str(), 0755) == 0) return true;
    struct stat st;
    return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ReadGameFileBytes(std::string_view gamePath, std::vector<uint8_t>& bytes) {
    const std::string host = MapGamePath(gamePath);
    if (host.empty()) return false;
    std::ifstream in(host, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string GetAppDataFolder() {
    if (const char* appData = std::getenv("APPDATA"); appData && *appData) return appData;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) return config;
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config";
    return {};
}
