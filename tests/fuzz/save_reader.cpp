// Fuzz target: a save file as the game reads it (this game's and the earlier
// edition's container), and the input taken directly as packed save data.
#include <sanitizer/asan_interface.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/compressor.h"
#include "data/import.h"
#include "data/save_file.h"
#include "platform/log.h"

namespace {

constexpr size_t kMaxUnpacked = size_t(1) << 20;

}  // namespace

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

    PackedHeader header{};
    if (ReadPackedHeader(data, size, header) && header.unpackedSize <= kMaxUnpacked) {
        // The stream is the input itself: the header's packed size is not
        // trusted past the bytes given. The output is the last `n` bytes of a
        // buffer made once (a megabyte mapped for every input would cost more
        // than the rest), with the bytes before it marked unreadable, so a
        // write past its end or a read before its start is still caught.
        static const std::unique_ptr<uint8_t[]> buffer(new uint8_t[kMaxUnpacked]);
        const size_t n = header.unpackedSize;
        uint8_t* out = buffer.get() + (kMaxUnpacked - n);
        ASAN_POISON_MEMORY_REGION(buffer.get(), kMaxUnpacked - n);
        UnpackSaveData(size, data, out, n, uint8_t(header.escape), &error);
        ASAN_UNPOISON_MEMORY_REGION(buffer.get(), kMaxUnpacked - n);
    }
    TakeLogLines();
    return 0;
}
