// Fuzz target: the archive LZ decoder on any bytes, and the encoder's output
// of the same bytes read back.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "archive/archive_lz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int64_t stated = DecodeArchiveLz(data, size, nullptr, 0);
    if (stated >= 0 && stated <= (1 << 22)) {
        std::vector<uint8_t> out(static_cast<size_t>(stated));
        DecodeArchiveLz(data, size, out.data(), out.size());
    }
    // The round trip on a prefix keeps runs fast on the large seed files.
    const size_t n = size < 8192 ? size : 8192;
    const std::vector<uint8_t> packed = EncodeArchiveLz(data, n);
    std::vector<uint8_t> back(n);
    if (DecodeArchiveLz(packed.data(), packed.size(), back.data(), back.size()) != int64_t(n) ||
        (n && std::memcmp(back.data(), data, n) != 0))
        std::abort();
    return 0;
}
