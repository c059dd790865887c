// Fuzz target: the archive LZ decoder on any bytes, and the encoder's output
// of the same bytes read back.
//
// Each input must stay cheap (a fuzzing run is millions of inputs): the
// output is sized as the game sizes it, and only for an unpacked size the
// packed bytes can produce at all (the game refuses a larger one before it
// allocates anything), and it is not cleared first.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "archive/archive_lz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int64_t stated = DecodeArchiveLz(data, size, nullptr, 0);
    if (stated >= 0) {
        // No code yields more than kArchiveLzMaxLength bytes from 3.
        const uint64_t most = (uint64_t(size) - kArchiveLzHeaderSize + 2) / 3 * kArchiveLzMaxLength;
        if (uint64_t(stated) <= most && stated <= (1 << 22)) {
            const size_t n = size_t(stated);
            std::unique_ptr<uint8_t[]> out(new uint8_t[n ? n : 1]);
            DecodeArchiveLz(data, size, out.get(), n);
        }
    }
    // The round trip on a prefix keeps runs fast on the large seed files.
    const size_t n = size < 1024 ? size : 1024;
    const std::vector<uint8_t> packed = EncodeArchiveLz(data, n);
    std::unique_ptr<uint8_t[]> back(new uint8_t[n ? n : 1]);
    if (DecodeArchiveLz(packed.data(), packed.size(), back.get(), n) != int64_t(n) ||
        (n && std::memcmp(back.get(), data, n) != 0))
        std::abort();
    return 0;
}
