#include "archive/archive_lz.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t ReadU32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

}  // namespace

// The distance of a reference follows its code in one of four forms (code & 3):
// 0 one byte, 1 a u16, 2 a u16 and a byte for bits 16-23, each giving the
// distance minus one; 3 no byte: the distance is the previous reference's
// distance plus one. The previous distance starts at 0 for each member and is
// updated by every reference, form 3 included, so two form-3 codes in a row
// after a distance d give d + 1 and d + 2.
int64_t DecodeArchiveLz(const uint8_t* packed, size_t packedSize, uint8_t* out, size_t outCapacity) {
    if (packed == nullptr || packedSize < kArchiveLzHeaderSize) return -1;
    const uint32_t unpacked = ReadU32(packed);
    const uint32_t stated = ReadU32(packed + 4);
    if (stated < kArchiveLzHeaderSize || stated > packedSize) return -1;
    if (out == nullptr) return unpacked;
    if (unpacked > outCapacity) return -1;

    const uint8_t escape = packed[8];
    const uint8_t* in = packed + kArchiveLzHeaderSize;
    const uint8_t* end = packed + stated;
    size_t pos = 0;
    size_t previous = 0;
    while (in < end) {
        const uint8_t c0 = *in++;
        if (c0 != escape) {
            if (pos >= unpacked) return -1;
            out[pos++] = c0;
            continue;
        }
        if (in >= end) return -1;
        uint8_t code = *in++;
        if (code == escape) {
            if (pos >= unpacked) return -1;
            out[pos++] = escape;
            continue;
        }
        if (code > escape) --code;
        size_t length = code >> 3;
        if (code & 4) {
            if (in >= end) return -1;
            length |= size_t(*in++) << 5;
        }
        length += 4;
        size_t distance;
        switch (code & 3) {
        case 0:
            if (end - in < 1) return -1;
            distance = size_t(in[0]) + 1;
            in += 1;
            break;
        case 1:
            if (end - in < 2) return -1;
            distance = size_t(in[0] | (in[1] << 8)) + 1;
            in += 2;
            break;
        case 2:
            if (end - in < 3) return -1;
            distance = size_t(in[0] | (in[1] << 8) | (in[2] << 16)) + 1;
            in += 3;
            break;
        default:
            distance = previous + 1;
            break;
        }
        previous = distance;
        if (distance > pos || length > unpacked - pos) return -1;
        uint8_t* dst = out + pos;
        const uint8_t* src = dst - distance;
        if (distance >= length) {
            std::memcpy(dst, src, length);
        } else {
            // Overlapping: copy in chunks that double, which repeats the
            // recent bytes exactly as a byte-by-byte copy would.
            size_t done = 0, chunk = distance;
            while (done < length) {
                const size_t n = std::min(chunk, length - done);
                std::memcpy(dst + done, src, n);
                done += n;
                chunk = done + distance;  // bytes available between src and dst + done
            }
        }
        pos += length;
    }
    if (pos != unpacked) return -1;
    return unpacked;
}

// A greedy hash-chain encoder. The escape byte is the input's least frequent
// byte, so escaped literals are rare.
std::vector<uint8_t> EncodeArchiveLz(const uint8_t* data, size_t size) {
    size_t counts[256] = {};
    for (size_t i = 0; i < size; ++i) ++counts[data[i]];
    uint8_t escape = 0;
    for (int b = 1; b < 256; ++b)
        if (counts[b] < counts[escape]) escape = uint8_t(b);

    std::vector<uint8_t> out;
    out.reserve(size / 2 + 16);
    PutU32(out, uint32_t(size));
    PutU32(out, 0);
    out.push_back(escape);

    // The hash table grows with the input, up to 2^16 entries, so packing a
    // small member does not pay for clearing a large table. Positions are
    // kept plus one (0: none) in 32-bit entries, as the header's sizes are.
    constexpr int kMaxHashBits = 16;
    constexpr int kMaxChain = 32;
    constexpr size_t kMinMatch = 4;
    int hashBits = 10;
    while (hashBits < kMaxHashBits && (size_t(1) << hashBits) < size) ++hashBits;
    std::vector<uint32_t> head(size_t(1) << hashBits);
    std::vector<uint32_t> chain(size);
    auto hashAt = [&](size_t i) {
        uint32_t v = ReadU32(data + i);
        return (v * 2654435761u) >> (32 - hashBits);
    };
    auto insert = [&](size_t i) {
        if (i + 4 > size) return;
        const uint32_t h = hashAt(i);
        chain[i] = head[h];
        head[h] = uint32_t(i + 1);
    };

    size_t previous = 0;
    size_t i = 0;
    while (i < size) {
        size_t bestLength = 0, bestDistance = 0;
        if (i + kMinMatch <= size) {
            const size_t limit = std::min<size_t>(kArchiveLzMaxLength, size - i);
            int64_t candidate = int64_t(head[hashAt(i)]) - 1;
            for (int n = 0; n < kMaxChain && candidate >= 0; ++n, candidate = int64_t(chain[candidate]) - 1) {
                const size_t distance = i - size_t(candidate);
                if (distance > kArchiveLzMaxDistance) break;
                size_t length = 0;
                while (length < limit && data[candidate + length] == data[i + length]) ++length;
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = distance;
                    if (length == limit) break;
                }
            }
        }
        if (bestLength >= kMinMatch) {
            const size_t lengthValue = bestLength - 4;
            int form;
            if (bestDistance == previous + 1) form = 3;
            else if (bestDistance <= 0x100) form = 0;
            else if (bestDistance <= 0x10000) form = 1;
            else form = 2;
            const bool extended = lengthValue > 31;
            unsigned code = unsigned((lengthValue & 31) << 3) | (extended ? 4u : 0u) | unsigned(form);
            if (code == 255) {  // not encodable: use the explicit three-byte form
                form = 2;
                code = 254;
            }
            out.push_back(escape);
            out.push_back(uint8_t(code < escape ? code : code + 1));
            if (extended) out.push_back(uint8_t(lengthValue >> 5));
            const size_t value = bestDistance - 1;
            if (form == 0) {
                out.push_back(uint8_t(value));
            } else if (form == 1) {
                out.push_back(uint8_t(value));
                out.push_back(uint8_t(value >> 8));
            } else if (form == 2) {
                out.push_back(uint8_t(value));
                out.push_back(uint8_t(value >> 8));
                out.push_back(uint8_t(value >> 16));
            }
            previous = bestDistance;
            for (size_t k = 0; k < bestLength; ++k) insert(i + k);
            i += bestLength;
        } else {
            out.push_back(data[i]);
            if (data[i] == escape) out.push_back(escape);
            insert(i);
            ++i;
        }
    }
    const uint32_t packedSize = uint32_t(out.size());
    for (int k = 0; k < 4; ++k) out[4 + k] = uint8_t(packedSize >> (8 * k));
    return out;
}
