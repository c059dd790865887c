#include "framework/settings.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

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

// Reads exactly one record; false when the file is missing, of another size or
// cannot be read whole.
bool ReadSettingsFile(SettingsRecord& out) {
    const std::string host = MapGamePath(SettingsFilePath);
    if (host.empty()) return false;
    std::FILE* f = std::fopen(host.c_str(), "rb");
    if (!f) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0 && std::ftell(f) == static_cast<long>(sizeof(SettingsRecord)) &&
              std::fseek(f, 0, SEEK_SET) == 0;
    SettingsRecord record;
    if (ok) ok = std::fread(&record, sizeof record, 1, f) == 1;
    std::fclose(f);
    if (ok) out = record;
    return ok;
}

}  // namespace

bool SaveSettingsFile() {
    const std::string host = MapGamePath(SettingsFilePath);
    if (host.empty()) return false;
    std::FILE* f = std::fopen(host.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(&Settings, sizeof Settings, 1, f) == 1;
    return (std::fclose(f) == 0) && ok;
}

void LoadSettings() {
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
    if (ReadSettingsFile(Settings)) {
        if (!WindowSizeValid(Settings)) {
            Settings = SettingsDefaults;
        } else {
            ValidateKeyConfig(Settings.keys);
            SettingsConfirmed = 1;
        }
    } else {
        LogPrintf("%s can't be read\n", SettingsFilePath);
        Settings = SettingsDefaults;
    }
    // A missing or rejected file is replaced by the defaults at once.
    SaveSettingsFile();

    MessageList help;
    LoadMessageList("message", 10, help, "ConfigMessage.txt", MessageFolder);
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
