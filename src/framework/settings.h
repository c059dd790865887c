// The player's settings: one 410-byte record that the whole program reads
// directly, stored byte for byte in "save\tarn_ap.cnf" (little-endian, no
// header, no check sum).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "platform/shutdown.h"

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
// Hands the record over to the settings writer, a thread of its own (the
// writes of play: start-up, leaving the options screen), so the frame loop
// never waits on the disk. The newest record handed over is written; one
// handed over while a write runs supersedes any still waiting and is
// written after it. Once the end's write was taken, none is. Main thread.
void QueueSettingsWrite();
// Waits until the writer has written (or failed to write) what it was
// handed. Start-up, and the tests before they read the file.
void FinishSettingsWrites();
// Keeps the live record as the newest the player chose, for the watchdog's
// end write (main thread: at the end of every frame; QueueSettingsWrite
// keeps the record it hands over as well).
void KeepLatestSettings();

// The end's settings write, made once a run by whoever asks first: the main
// thread at the end writes the live record (SettingsCopy::Live), the shutdown
// watchdog, for a main thread that stopped, the newest record kept by a frame's
// end or a write of play (SettingsCopy::Latest), never one older than what the
// writer of play may have written. That caller owns the write: writes of
// play still waiting are dropped (the end's record is newer), one running is
// waited for. A later caller starts none (it would meet the owner's temporary
// file) but waits for the owner's until `deadline` and answers its result,
// Unfinished past the deadline. Any thread.
enum class SettingsCopy { Live, Latest };
enum class EndSettingsWrite { Written, Failed, Unfinished };
EndSettingsWrite SaveSettingsAtEnd(SettingsCopy copy, std::chrono::steady_clock::time_point deadline);
// The end's reaper at the bound: no settings write begins or renames from now
// on; answers what the settings' write was doing. Atomics only.
EndFilesAtBound CloseSettingsAtBound();
// The options screen has faded out: free its images, save, go back.
void CloseOptionsAndSave();
// The options screen's restore-defaults row; answers the effect volume percent.
int RestoreDefaultSettings();
