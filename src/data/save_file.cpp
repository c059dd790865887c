/*
 * Turns the game's progress into a save file and back. Saving runs in two stages: PrepareSaveData
 * copies Progress into StagedSaveImage, then WriteSaveFile seals that image with a checksum, packs
 * and scrambles it, and replaces the file. Loading reverses the path, and Progress changes only
 * after every check in ParseSaveFileBytes has passed. The staged image is shared by both stages
 * and by loading, so it must not be refilled while a write is using it. SaveFormat carries the id
 * text, image size and checksum step, so the same building and parsing code can serve other
 * formats.
 */
#include "data/save_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "data/compressor.h"
#include "data/scrambler.h"
#include "data/tables.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/system.h"

const SaveFormat GameSaveFormat = {GameIdText, sizeof(SaveImage), 3};
SaveImage StagedSaveImage;
uint8_t SaveLoadedFlag = 0;
// While this is null, PrepareSaveData saves Progress as it stands.
FieldStateWriter StoreFieldSaveState = nullptr;
ReplaceGate SaveFileGate;

namespace {

// Checksum: v := (v * kMultiplier + (the step's bytes, little-endian) + 1)
// mod kModulus, from the seed. Every save of every edition depends on these.
constexpr uint64_t kChecksumModulus = 4294967291u;  // the largest prime below 2^32
// Stays below 2^25, so its product with a checksum below 2^32 stays below 2^57, and adding a
// five-byte step still fits in 64 bits.
constexpr uint64_t kChecksumMultiplier = 16777619u;

// Writes the lowest byte first on any host: 0x12345678 becomes 78 56 34 12. GetU32 reads the same
// order.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
uint32_t GetU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Always answers false, so a caller can record the reason and leave in one statement; a null error
// pointer is allowed.
bool Fail(std::string* error, const std::string& reason) {
    if (error) *error = reason;
    return false;
}

// Header noise has its own generator, so making it does not advance the game's shared random
// state.
RandomState NoiseRandom = kUnseededRandom;

void FillNoise(uint8_t* bytes, int max) {
    for (int i = 0; i < 16; ++i) bytes[i] = uint8_t(GetRandom(NoiseRandom, max));
}
// Fills all 16 characters and writes no terminating zero.
void FillDigits(char* text) {
    for (int i = 0; i < 16; ++i) text[i] = char('0' + GetRandom(NoiseRandom, 9));
}

}  // namespace

// The seed is the time in whole seconds, so two calls within one second make the same noise. The
// checksum and text fields are left zero for SealSaveImage to fill in.
SaveHeader& InitSaveHeaderCopy(SaveHeader& header) {
    SeedRandom(NoiseRandom, uint32_t(GetUnixTime()));
    FillNoise(header.noiseA, 15);
    FillNoise(header.noiseB, 31);
    FillNoise(header.noiseC, 63);
    FillNoise(header.noiseD, 127);
    FillNoise(header.noiseE, 255);
    FillDigits(header.noiseF);
    FillDigits(header.noiseG);
    header.checksum = 0;
    header.checksumSeed = 0;
    std::memset(header.checksumText, 0, sizeof header.checksumText);
    std::memset(header.gameIdText, 0, sizeof header.gameIdText);
    return header;
}

namespace {

// The checksum steps over the whole steps of `Step` bytes (a constant, so
// that the compiler unrolls the bytes of a step), four steps a round.
template <int Step>
uint64_t ChecksumWholeSteps(const uint8_t* data, size_t steps, uint64_t v) {
    // With seed 1 and bytes 01 02 03, value is 0x030201 = 197121 and v becomes 16777619 + 197121 +
    // 1 = 16974741. The added 1 makes zero bytes count too: from seed 0, two zero steps give 1 and
    // then 16777620.
    auto mix = [&v](const uint8_t* step) {
        uint64_t value = 0;
        for (int k = 0; k < Step; ++k) value |= uint64_t(step[k]) << (8 * k);
        v = (v * kChecksumMultiplier + value + 1) % kChecksumModulus;
    };
    size_t s = 0;
    for (; s + 4 <= steps; s += 4, data += 4 * Step) {
        mix(data);
        mix(data + Step);
        mix(data + 2 * Step);
        mix(data + 3 * Step);
    }
    // Takes the one to three whole steps left over after the rounds of four.
    for (; s < steps; ++s, data += Step) mix(data);
    return v;
}

}  // namespace

// Steps 3 and 5 take the faster template, and any other step goes through the loop below with the
// same formula. step must be positive, or that loop would not advance.
uint32_t SaveChecksum(const uint8_t* data, size_t size, uint32_t seed, int step) {
    uint64_t v = seed;
    size_t i = 0;
    if (step == 3 || step == 5) {
        const size_t steps = size / size_t(step);
        v = step == 3 ? ChecksumWholeSteps<3>(data, steps, v) : ChecksumWholeSteps<5>(data, steps, v);
        i = steps * size_t(step);
    }
    // After the fast path only an incomplete last step remains, and its absent high bytes count as
    // zero. Ten bytes at step 3 give three whole steps and one of a single byte.
    for (; i < size; i += size_t(step)) {
        uint64_t value = 0;
        for (int k = 0; k < step && i + size_t(k) < size; ++k) value |= uint64_t(data[i + size_t(k)]) << (8 * k);
        v = (v * kChecksumMultiplier + value + 1) % kChecksumModulus;
    }
    return uint32_t(v);
}

void SealSaveImage(uint8_t* image, const SaveFormat& format) {
    SaveHeader header;
    std::memcpy(&header, image, sizeof header);
    // Covers only the bytes after the header, so the header fields can be filled in afterwards
    // without changing the sum. checksumSeed has to be set before this call.
    header.checksum = SaveChecksum(image + sizeof header, format.imageSize - sizeof header, header.checksumSeed,
                                   format.checksumStep);
    // Clearing each text field first leaves no remains of an earlier, longer text behind the new
    // terminator.
    std::memset(header.checksumText, 0, sizeof header.checksumText);
    std::snprintf(header.checksumText, sizeof header.checksumText, "%u", header.checksum);
    std::memset(header.gameIdText, 0, sizeof header.gameIdText);
    std::snprintf(header.gameIdText, sizeof header.gameIdText, "%s", format.idText);
    std::memcpy(image, &header, sizeof header);
}

// Expects a sealed image, because it takes the checksum from the header. The file holds the id
// text, random filler up to the length field, the payload length, the checksum, the payload, and
// random filler up to kSaveFileSize. A payload too long for that size makes the file longer
// instead of being cut.
bool BuildSaveFileBytes(const uint8_t* image, const SaveFormat& format, RandomState& random,
                        std::vector<uint8_t>& file, std::string* error) {
    SaveHeader header;
    std::memcpy(&header, image, sizeof header);
    try {
        std::vector<uint8_t> packed(MaxPackedSize(format.imageSize));
        packed.resize(PackSaveData(image, format.imageSize, packed.data()));
        // The same checksum is written unscrambled ahead of the payload, because the reader needs
        // it to undo this step before it can see the image.
        ScrambleSavePayload(packed.data(), packed.size(), header.checksum);
        file.clear();
        file.reserve(std::max(kSaveFileSize, kSavePayloadOffset + packed.size()));
        const char* id = format.idText;
        // The terminating zero is included, and the parser compares it as well.
        file.insert(file.end(), id, id + std::strlen(id) + 1);
        while (file.size() < kSaveLengthOffset) file.push_back(uint8_t(GetRandom(random, 255)));
        PutU32(file, uint32_t(packed.size()));
        PutU32(file, header.checksum);
        file.insert(file.end(), packed.begin(), packed.end());
        while (file.size() < kSaveFileSize) file.push_back(uint8_t(GetRandom(random, 255)));
    } catch (const std::bad_alloc&) {
        // file may be partly filled at this point, so its contents count only when the answer is
        // true.
        return Fail(error, "out of memory");
    }
    return true;
}

// Each check guards the reads that follow it, so their order matters. image may already be resized
// or overwritten when a later check fails; use it only when the answer is true.
bool ParseSaveFileBytes(const uint8_t* file, size_t size, const SaveFormat& format, std::vector<uint8_t>& image,
                        std::string* error) {
    const size_t idLength = std::strlen(format.idText) + 1;
    // Comparing the terminator too keeps a longer id that merely starts with this one from
    // matching.
    if (size < idLength || std::memcmp(file, format.idText, idLength) != 0) return Fail(error, "not a save file");
    if (size < kSavePayloadOffset) return Fail(error, "the file ends before its payload");
    const uint32_t length = GetU32(file + kSaveLengthOffset);
    const uint32_t stored = GetU32(file + kSaveLengthOffset + 4);
    // Bounds the length taken from the file before a buffer of that size is allocated.
    if (length < kPackedHeaderSize || length > MaxPackedSize(format.imageSize))
        return Fail(error, "payload length " + std::to_string(length) + " out of range");
    // The subtraction can't wrap, since size was checked against kSavePayloadOffset above.
    if (size - kSavePayloadOffset < length) return Fail(error, "the file ends inside its payload");
    std::vector<uint8_t> payload(file + kSavePayloadOffset, file + kSavePayloadOffset + length);
    UnscrambleSavePayload(payload.data(), payload.size(), stored);
    PackedHeader packed;
    ReadPackedHeader(payload.data(), payload.size(), packed);
    if (packed.unpackedSize != format.imageSize) return Fail(error, "wrong unpacked size");
    if (packed.packedSize != length) return Fail(error, "packed size differs from the payload length");
    // Unpacking takes the escape as a single byte, so a larger value would be cut silently by the
    // cast below.
    if (packed.escape > 255) return Fail(error, "bad escape byte");
    // Not cleared first: an unpack that succeeds writes every byte.
    image.resize(format.imageSize);
    std::string reason;
    if (UnpackSaveData(length, payload.data(), image.data(), image.size(), uint8_t(packed.escape), &reason) < 0)
        return Fail(error, "damaged payload: " + reason);
    SaveHeader header;
    std::memcpy(&header, image.data(), sizeof header);
    const uint32_t computed = SaveChecksum(image.data() + sizeof header, image.size() - sizeof header,
                                           header.checksumSeed, format.checksumStep);
    char text[32] = {};
    std::snprintf(text, sizeof text, "%u", computed);
    const bool idMatches = std::memcmp(header.gameIdText, format.idText, idLength) == 0;
    const bool textMatches = std::memcmp(header.checksumText, text, std::strlen(text) + 1) == 0;
    // The checksum must agree in four places: the file's head, the image header, its decimal text
    // and the value computed from the unpacked bytes.
    if (!idMatches || header.checksum != stored || computed != stored || !textMatches)
        return Fail(error, "checksum mismatch");
    return true;
}

namespace {

// Takes over fd and closes it whether or not reading succeeds.
bool ReadSaveFromDescriptor(int fd, const SaveFormat& format, std::vector<uint8_t>& image, std::string* error) {
    // Nothing past the longest possible payload is read.
    std::vector<uint8_t> bytes;
    const bool read = ReadWholeDescriptor(fd, bytes, kSavePayloadOffset + MaxPackedSize(format.imageSize));
    // Saved before close, which may change errno.
    const int code = errno;
    close(fd);
    if (!read) return Fail(error, std::string("reading failed: ") + std::strerror(code));
    return ParseSaveFileBytes(bytes.data(), bytes.size(), format, image, error);
}

}  // namespace

bool ReadSaveFileImage(const std::string& hostPath, const SaveFormat& format, std::vector<uint8_t>& image,
                       std::string* error) {
    std::string reason;
    const int fd = OpenRegularFileForReading(hostPath, true, &reason);
    if (fd < 0) return Fail(error, "the file can't be opened: " + reason);
    return ReadSaveFromDescriptor(fd, format, image, error);
}

bool ReadGameSaveImage(std::vector<uint8_t>& image, std::string* error, bool* missing) {
    std::string reason;
    const int fd = OpenGameFileForReading(SaveFilePath, &reason);
    // errno has to be read right after the failed open, before another call can change it.
    // Failures other than an absent file leave missing false, so LoadSaveFile logs them.
    if (missing) *missing = fd < 0 && errno == ENOENT;
    if (fd < 0) return Fail(error, "the file can't be opened: " + reason);
    return ReadSaveFromDescriptor(fd, GameSaveFormat, image, error);
}

void PrepareSaveData() {
    // Runs before the copy, because it writes the field state into Progress.
    if (StoreFieldSaveState) StoreFieldSaveState(Progress);
    std::memcpy(&StagedSaveImage.progress, &Progress, sizeof Progress);
    // SealSaveImage starts its checksum from this value, so it must be in place before
    // WriteSaveFile runs.
    StagedSaveImage.header.checksumSeed = uint32_t(GetMillisecondCount());
    // The folder is made by the save thread (WriteSaveFile): nothing here
    // waits on the disk.
}

// Works from StagedSaveImage alone, so changes made to Progress after PrepareSaveData are not in
// this file. Answers 0, or -1 after logging the reason.
int WriteSaveFile(RandomState& random) {
    uint8_t* image = reinterpret_cast<uint8_t*>(&StagedSaveImage);
    SealSaveImage(image, GameSaveFormat);
    std::vector<uint8_t> file;
    std::string error;
    bool ok = BuildSaveFileBytes(image, GameSaveFormat, random, file, &error);
    if (ok) {
        CreateGameFolder("save");
        ok = ReplaceGameFileAtomically(SaveFilePath, file.data(), file.size(), &error, &SaveFileGate);
    }
    if (!ok) {
        LogPrintf("%s can't be written: %s\n", ShownGamePath(SaveFilePath).c_str(), error.c_str());
        return -1;
    }
    return 0;
}

int LoadSaveFile() {
    std::vector<uint8_t> image;
    std::string error;
    bool missing = false;
    // Reads into a separate buffer, so a failed load leaves both StagedSaveImage and Progress as
    // they were.
    if (!ReadGameSaveImage(image, &error, &missing)) {
        // No save at all is the usual case of a first start, not an error.
        if (!missing) LogPrintf("%s can't be loaded: %s\n", ShownGamePath(SaveFilePath).c_str(), error.c_str());
        return -1;
    }
    // The sizes agree because parsing has resized image to GameSaveFormat's image size, which is
    // sizeof(SaveImage).
    std::memcpy(&StagedSaveImage, image.data(), sizeof StagedSaveImage);
    std::memcpy(&Progress, &StagedSaveImage.progress, sizeof Progress);
    SaveLoadedFlag = 1;
    // Levels and HP follow the experience tables of this build.
    for (PuppetSlot& slot : Progress.party) AddExpToSlot(slot, 0);
    // Goes through every item id and removes those that the item table gives no pocket, so a
    // loaded save doesn't keep them.
    const ItemTable& items = GetItemTable();
    for (uint32_t id = 0; id < uint32_t(kItemCount); ++id)
        if (items.pocket[id] == kNoPocket) RemoveItem(255, id);
    return 0;
}
