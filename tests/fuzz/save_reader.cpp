// Fuzz target: a save file as the game reads it (this game's and the earlier
// edition's container), and the input taken directly as packed save data.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/compressor.h"
#include "data/import.h"
#include "data/save_file.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (SetLogEcho(false), true);
    (void)quiet;
    static const uint8_t empty = 0;
    if (!data) data = &empty;
    // Kept between inputs: a fresh image of a save's size would be mapped and
    // faulted in anew for every input.
    static std::vector<uint8_t> image;
    std::string error;
    ParseSaveFileBytes(data, size, GameSaveFormat, image, &error);
    ParseSaveFileBytes(data, size, EarlierSaveFormat, image, &error);

    PackedHeader header;
    if (ReadPackedHeader(data, size, header) && header.unpackedSize <= (1u << 20)) {
        // The stream is the input itself: the header's packed size is not
        // trusted past the bytes given. The output is not cleared first: a
        // megabyte cleared for every input would cost more than the rest.
        const size_t n = header.unpackedSize;
        std::unique_ptr<uint8_t[]> out(new uint8_t[n ? n : 1]);
        UnpackSaveData(size, data, out.get(), n, uint8_t(header.escape), &error);
    }
    TakeLogLines();
    return 0;
}
