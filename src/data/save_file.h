// The save file "save\tarn_ap.sav": the progress record is staged in a
// SaveImage (a 184-byte header with a checksum, then the record), packed,
// scrambled and written by the save thread into a 64 KiB container:
//   0      the id text and its terminator (15 bytes)
//   15     random filler up to 2458
//   2458   u32 payload length L, u32 checksum
//   2466   the payload (L bytes), then random filler up to 65536 (none when
//          the payload reaches past it)
// The earlier edition's save uses the same container and header with its own
// id text, record size and checksum step; the format record below says which.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/progress.h"
#include "platform/files.h"
#include "platform/random.h"

inline constexpr const char* SaveFilePath = "save\\tarn_ap.sav";
inline constexpr const char* GameIdText = "OstranwelderAP";
constexpr size_t kSaveLengthOffset = 2458;
constexpr size_t kSavePayloadOffset = 2466;
constexpr size_t kSaveFileSize = 65536;

struct __attribute__((packed)) SaveHeader {
    uint8_t noiseA[16];       // the noise fields are never checked
    uint32_t checksum;
    uint8_t noiseB[16];
    uint32_t checksumSeed;    // the millisecond counter when the save was prepared
    char checksumText[32];    // the checksum as "%u"
    uint8_t noiseC[16];
    uint8_t noiseD[16];
    uint8_t noiseE[16];
    char noiseF[16];
    char noiseG[16];
    char gameIdText[32];
};
static_assert(sizeof(SaveHeader) == 184);
static_assert(offsetof(SaveHeader, checksum) == 16 && offsetof(SaveHeader, checksumSeed) == 36);
static_assert(offsetof(SaveHeader, checksumText) == 40 && offsetof(SaveHeader, gameIdText) == 152);

struct __attribute__((packed)) SaveImage {
    SaveHeader header;
    ProgressRecord progress;
};
static_assert(sizeof(SaveImage) == 376555);

// What differs between this game's save and the earlier edition's.
struct SaveFormat {
    const char* idText;     // in the file (with its terminator) and in the header
    size_t imageSize;       // unpacked: header + record
    int checksumStep;       // record bytes mixed per checksum step
};
extern const SaveFormat GameSaveFormat;  // "OstranwelderAP", 376555 bytes, 3 per step

// The staged image: PrepareSaveData fills it on the main thread, the save
// thread reads it; the main thread leaves it alone until WaitSaveThread.
extern SaveImage StagedSaveImage;
// Set when a save was loaded (the title scene offers to continue it).
extern uint8_t SaveLoadedFlag;

// Fills the noise fields (a generator seeded with the time) and clears the
// checksum, its seed and text and the id text. For any image with this header.
SaveHeader& InitSaveHeaderCopy(SaveHeader& header);

// Writes the field's state into the live progress record; set by the field.
using FieldStateWriter = void (*)(ProgressRecord& record);
extern FieldStateWriter StoreFieldSaveState;

// The save thread's write: the end closes it when it abandons the save (or
// at its bound), so a save finished after that never replaces the previous.
extern ReplaceGate SaveFileGate;

// Main thread, before the save thread starts: the field state into the live
// record, the record into the staged image, the checksum seed (the save
// thread makes the folder).
void PrepareSaveData();
// The save thread's body: 0 when the save is on disk, -1 when it is not (the
// previous save is then left as it was). The file is written beside the save
// and renamed over it only once it is complete and synced, and only while
// SaveFileGate is open.
int WriteSaveFile(RandomState& random);
// 0 loaded (the live record replaced), -1 refused (nothing changed; the
// reason is logged).
int LoadSaveFile();

// --- The steps, shared with the carry-over, the import and the tests ---
// The running checksum over `size` bytes, `step` bytes per mixing step.
uint32_t SaveChecksum(const uint8_t* data, size_t size, uint32_t seed, int step);
// Sets the header's checksum, its text and the id text for the record after it.
void SealSaveImage(uint8_t* image, const SaveFormat& format);
// The whole container file for a sealed image.
bool BuildSaveFileBytes(const uint8_t* image, const SaveFormat& format, RandomState& random,
                        std::vector<uint8_t>& file, std::string* error);
// Checks a container file and unpacks its image into `image` (resized to the
// format's image size). Every length and reference is checked; false with the
// reason in `error` for anything damaged.
bool ParseSaveFileBytes(const uint8_t* file, size_t size, const SaveFormat& format, std::vector<uint8_t>& image,
                        std::string* error);
// Reads the save at a host path (a regular file; anything else is refused
// without waiting on it) and parses it.
bool ReadSaveFileImage(const std::string& hostPath, const SaveFormat& format, std::vector<uint8_t>& image,
                       std::string* error);
// Reads and parses this game's own save. The file must be a regular file in
// the game's save folder, not a link; `missing` tells that there is no file.
bool ReadGameSaveImage(std::vector<uint8_t>& image, std::string* error, bool* missing = nullptr);
