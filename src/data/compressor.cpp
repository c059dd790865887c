#include "data/compressor.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kMaxDistance = 254;
constexpr size_t kMinMatch = 4;

void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
uint32_t GetU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The rarest byte value, the lowest winning ties.
uint8_t ChooseEscape(const uint8_t* image, size_t size) {
    size_t counts[256] = {};
    for (size_t i = 0; i < size; ++i) ++counts[image[i]];
    int best = 0;
    for (int v = 1; v < 256; ++v)
        if (counts[v] < counts[best]) best = v;
    return uint8_t(best);
}

int64_t Fail(std::string* error, const char* reason) {
    if (error) *error = reason;
    return -1;
}

}  // namespace

size_t MaxPackedSize(size_t unpackedSize) {
    // The escape byte is the rarest value, so at most size / 256 bytes are
    // doubled.
    return kPackedHeaderSize + unpackedSize + unpackedSize / 256 + 1;
}

size_t PackSaveData(const uint8_t* image, size_t size, uint8_t* out) {
    const uint8_t escape = ChooseEscape(image, size);
    size_t o = kPackedHeaderSize;
    auto put = [&](uint8_t b) {
        if (out) out[o] = b;
        ++o;
    };
    size_t p = 0;
    while (p < size) {
        size_t bestLength = 0, bestDistance = 0;
        size_t firstDistance = 1;
        if (p > 0 && image[p - 1] == image[p]) {
            // Inside a run of one byte value, `back` bytes of it before p and
            // `ahead` from p: every distance up to `back` matches min(d, ahead)
            // bytes, so the shortest distance of the longest of those matches
            // is min(back, ahead), and the search goes on past `back`.
            size_t back = 1, ahead = 1;
            while (back < kMaxDistance && back < p && image[p - 1 - back] == image[p]) ++back;
            while (ahead < kMaxDistance && p + ahead < size && image[p + ahead] == image[p]) ++ahead;
            if (std::min(back, ahead) >= kMinMatch) bestLength = bestDistance = std::min(back, ahead);
            firstDistance = back + 1;
        }
        for (size_t d = firstDistance; d <= kMaxDistance && d <= p; ++d) {
            // A match is at most d long, so a distance not above the best
            // length cannot beat it (only a strictly longer match wins).
            if (d <= bestLength) continue;
            const size_t limit = std::min(d, size - p);
            if (limit <= bestLength) continue;
            const uint8_t* src = image + p - d;
            const uint8_t* cur = image + p;
            size_t length = 0;
            while (length < limit && src[length] == cur[length]) ++length;
            if (length >= kMinMatch && length > bestLength) {
                bestLength = length;
                bestDistance = d;
            }
        }
        if (bestLength > 0) {
            put(escape);
            put(uint8_t(bestDistance >= escape ? bestDistance + 1 : bestDistance));
            put(uint8_t(bestLength));
            p += bestLength;
        } else {
            put(image[p]);
            if (image[p] == escape) put(escape);
            ++p;
        }
    }
    if (out) {
        PutU32(out, uint32_t(size));
        PutU32(out + 4, uint32_t(o));
        PutU32(out + 8, escape);
    }
    return o;
}

bool ReadPackedHeader(const uint8_t* packed, size_t length, PackedHeader& header) {
    if (length < kPackedHeaderSize) return false;
    header.unpackedSize = GetU32(packed);
    header.packedSize = GetU32(packed + 4);
    header.escape = GetU32(packed + 8);
    return true;
}

int64_t UnpackSaveData(size_t packedSize, const uint8_t* packed, uint8_t* out, size_t unpackedSize,
                       uint8_t escape, std::string* error) {
    if (packedSize < kPackedHeaderSize) return Fail(error, "packed data shorter than its header");
    const uint8_t* in = packed + kPackedHeaderSize;
    const size_t inSize = packedSize - kPackedHeaderSize;
    size_t i = 0, o = 0;
    while (i < inSize) {
        // The literals up to the next escape byte, copied as one run.
        const void* next = std::memchr(in + i, escape, inSize - i);
        const size_t run = (next ? static_cast<const uint8_t*>(next) - in : inSize) - i;
        if (run > 0) {
            const size_t room = unpackedSize - o;
            if (std::min(run, room) > 0) std::memcpy(out + o, in + i, std::min(run, room));
            if (run > room) return Fail(error, "literal past the end of the output");
            i += run;
            o += run;
            continue;
        }
        ++i;  // the escape byte
        if (i >= inSize) return Fail(error, "code cut off after the escape byte");
        const uint8_t d = in[i++];
        if (d == escape) {
            if (o >= unpackedSize) return Fail(error, "literal past the end of the output");
            out[o++] = escape;
            continue;
        }
        if (i >= inSize) return Fail(error, "reference cut off before its length");
        const size_t n = in[i++];
        const size_t distance = d > escape ? size_t(d) - 1 : d;
        if (distance == 0 || distance > o) return Fail(error, "reference before the start of the output");
        if (n == 0 || n > unpackedSize - o) return Fail(error, "reference past the end of the output");
        // A reference may overlap the bytes it writes: out[o + k] is
        // out[o + k - distance] as just written. The copied bytes repeat
        // every `distance` bytes, so each piece is copied from a whole number
        // of periods back, never from bytes the same piece writes.
        for (size_t left = n, span = distance; left > 0;) {
            const size_t piece = std::min(span, left);
            std::memcpy(out + o, out + o - span, piece);
            o += piece;
            left -= piece;
            span += piece;
        }
    }
    if (o != unpackedSize) return Fail(error, "packed data does not fill its unpacked size");
    return int64_t(o);
}
