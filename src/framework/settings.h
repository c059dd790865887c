// The player's settings: one 410-byte record that the whole program reads
// directly, stored byte for byte in "save\tarn_ap.cnf" (little-endian, no
// header, no check sum).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// The button assignment. Index b is logical button b (0-13).
struct KeyConfig {
    uint8_t keyCodes[14];    // keyboard scan code (DirectInput numbering)
    uint16_t padNumbers[14]; // joypad number, 1 = first joypad, 0 = none
    uint8_t padInputs[14];   // 0 down, 1 left, 2 right, 3 up, 4-31 buttons
    uint8_t unused[84];
};

struct SettingsRecord {
    float windowWidth;        // client area, pixels
    float windowHeight;
    uint8_t windowMode;       // 1 windowed, 0 full screen
    uint8_t bgmVolume;        // percent
    uint8_t seVolume;         // percent
    uint8_t messageSpeed;     // frames per typed character: 1, 3 or 6
    uint8_t battleAnimations; // 0 show, 1 hide
    KeyConfig keys;
    int32_t networkRules;     // 0 see 6/pick 3, 1 free, 2 see 6/pick 6
    uint8_t picture;          // 0 doll, 1 hide, 2 player
    uint8_t windowLock;       // 1: the player may not resize the window
    uint8_t drawingRate;      // 0 full, 1 half
    uint8_t reserved[250];
};
#pragma pack(pop)

static_assert(sizeof(KeyConfig) == 140);
static_assert(sizeof(SettingsRecord) == 410);
static_assert(offsetof(SettingsRecord, keys) == 13);
static_assert(offsetof(SettingsRecord, networkRules) == 153);
static_assert(offsetof(SettingsRecord, drawingRate) == 159);

inline constexpr const char* SettingsFilePath = "save\\tarn_ap.cnf";
// Highest joypad number and joypad input that the input counters can hold.
inline constexpr int MaxPadNumber = 16;
inline constexpr int MaxPadInput = 31;

extern SettingsRecord Settings;         // the live settings
extern SettingsRecord SettingsDefaults; // the defaults, for the options screen
// 1 once a valid settings file was read or the options screen was left.
extern uint8_t SettingsConfirmed;
// One help line per options row, 52 characters and a terminator.
extern char OptionsHelpLines[10][53];

// Start-up: defaults, then the file when it is valid; writes the record back.
void LoadSettings();
// What start-up does with a record read whole from the file: taken as the
// live settings when its window size is valid (with out-of-range joypad
// entries set back to their defaults), else the defaults are. Answers whether
// the record was taken.
bool TakeSettingsRecord(const SettingsRecord& read);
// Writes the record to the settings file; answers false when it could not.
// Main thread.
bool SaveSettingsFile();
// Hands the record over for SaveSettingsSnapshot (main thread: at the end of
// every frame; SaveSettingsFile does it too).
void KeepSettingsSnapshot();
// Writes the record as it was last handed over, from any thread (the
// shutdown watchdog's, while the main thread may be stopped anywhere); a
// write never overlaps another. False when nothing was handed over yet or
// the write failed.
bool SaveSettingsSnapshot();

// The end's settings write, made once a run by whoever asks first: the main
// thread at the end writes the live record (SettingsCopy::Live), the shutdown
// watchdog, for a main thread that stopped, the copy the last whole frame
// handed over (SettingsCopy::LastFrame). That caller owns the write; a later
// caller starts none (it would meet the owner's temporary file) but waits for
// the owner's until `deadline` and answers its result, Unfinished past the
// deadline (the owner's write hangs: the end gives the files up). Any thread.
enum class SettingsCopy { Live, LastFrame };
enum class EndSettingsWrite { Written, Failed, Unfinished };
EndSettingsWrite SaveSettingsAtEnd(SettingsCopy copy, std::chrono::steady_clock::time_point deadline);
// The options screen has faded out: free its images, save, go back.
void CloseOptionsAndSave();
// The options screen's restore-defaults row; answers the effect volume percent.
int RestoreDefaultSettings();
