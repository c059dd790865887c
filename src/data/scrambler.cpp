#include "data/scrambler.h"

#include <cstring>
#include <utility>

namespace {

// The table is a pure function of the index: word i is the 32-bit finaliser
// below (multiply-xorshift avalanche) applied to 0x243F6A88 + i * 0x9E3779B9
// (digits of pi and the golden ratio). Changing any constant here breaks every
// existing save, replay and network peer.
constexpr uint32_t kTableBase = 0x243F6A88u;
constexpr uint32_t kTableStep = 0x9E3779B9u;

constexpr uint32_t Finalise(uint32_t h) {
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

// Record scrambler: byte 3n is keyed by table word kRecordStart + n; a word
// divisible by kInvertDivisor also inverts the byte. The sum of the plain
// bytes is kept modulo kSumModulus.
constexpr uint32_t kRecordStart = 4099;
constexpr uint32_t kInvertDivisor = 3;
constexpr uint32_t kSumModulus = 65521;
constexpr int kScrambledBytes = 48;  // offsets 0, 3, ..., 141

// Save payload swap pass: step i swaps positions
//   a = (T[(checksum + i + kSwapOffsetA) mod 16384] + i * kSwapStepA) mod L
//   b = (T[((checksum >> 14) + 3i + kSwapOffsetB) mod 16384] + i * kSwapStepB) mod L
constexpr uint64_t kSwapOffsetA = 37, kSwapStepA = 7;
constexpr uint64_t kSwapOffsetB = 5003, kSwapStepB = 13;

uint32_t TableWord(uint64_t index) { return ScrambleTable()[index % kScrambleTableSize]; }

std::pair<size_t, size_t> SwapPositions(size_t i, size_t length, uint32_t checksum) {
    const uint64_t a = TableWord(uint64_t(checksum) + i + kSwapOffsetA) + uint64_t(i) * kSwapStepA;
    const uint64_t b = TableWord(uint64_t(checksum >> 14) + 3 * uint64_t(i) + kSwapOffsetB) + uint64_t(i) * kSwapStepB;
    return {size_t(a % length), size_t(b % length)};
}

// The record scrambler's 48 keys (the low byte of each word and whether the
// byte is inverted), taken from the table once: records are decoded often.
struct RecordKeys {
    uint8_t add[kScrambledBytes];
    bool invert[kScrambledBytes];
    // The same by record offset: 0 and 0 for the bytes left plain.
    uint8_t flipAt[sizeof(PuppetRecord)];
    uint8_t addAt[sizeof(PuppetRecord)];
};

const RecordKeys& GetRecordKeys() {
    static const RecordKeys keys = [] {
        RecordKeys k{};
        for (int n = 0; n < kScrambledBytes; ++n) {
            const uint32_t word = TableWord(kRecordStart + uint64_t(n));
            k.add[n] = uint8_t(word & 0xFF);
            k.invert[n] = word % kInvertDivisor == 0;
            k.flipAt[3 * n] = k.invert[n] ? 0xFF : 0x00;
            k.addAt[3 * n] = k.add[n];
        }
        return k;
    }();
    return keys;
}

}  // namespace

const uint32_t* ScrambleTable() {
    static const struct Table {
        uint32_t words[kScrambleTableSize];
        Table() {
            for (uint32_t i = 0; i < kScrambleTableSize; ++i) words[i] = Finalise(kTableBase + i * kTableStep);
        }
    } table;
    return table.words;
}

int EncodePuppetRecord(StoredPuppet* out, const PuppetRecord* record) {
    if (!record) return -1;
    StoredPuppet result;
    std::memcpy(result.bytes, record, sizeof result.bytes);
    const RecordKeys& keys = GetRecordKeys();
    uint32_t sum = 0;
    for (int n = 0; n < kScrambledBytes; ++n) {
        uint8_t& b = result.bytes[3 * n];
        sum = (sum + b) % kSumModulus;
        b = uint8_t(b + keys.add[n]);
        if (keys.invert[n]) b = uint8_t(~b);
    }
    result.sum = sum;
    std::memcpy(out, &result, sizeof result);
    return 0;
}

PuppetRecord* DecodePuppetRecord(const StoredPuppet* stored, PuppetRecord* out) {
    uint8_t bytes[sizeof(PuppetRecord)];
    std::memcpy(bytes, stored->bytes, sizeof bytes);
    const RecordKeys& keys = GetRecordKeys();
    // Without a branch per byte: a byte that is not inverted is flipped with 0.
    for (int n = 0; n < kScrambledBytes; ++n) bytes[3 * n] = uint8_t((bytes[3 * n] ^ keys.flipAt[3 * n]) - keys.add[n]);
    std::memcpy(out, bytes, sizeof bytes);
    return out;
}

void DecodePuppetBytes(const StoredPuppet* stored, size_t offset, size_t size, void* out) {
    static const RecordKeys& keys = GetRecordKeys();
    uint8_t* to = static_cast<uint8_t*>(out);
    for (size_t at = offset; at < offset + size && at < sizeof stored->bytes; ++at)
        *to++ = uint8_t((stored->bytes[at] ^ keys.flipAt[at]) - keys.addAt[at]);
}

void ScrambleSavePayload(uint8_t* payload, size_t length, uint32_t checksum) {
    const uint8_t key = uint8_t(checksum & 0xFF);
    for (size_t i = 0; i + 1 < length; i += 2) {
        payload[i] = uint8_t(~payload[i]);
        payload[i + 1] = uint8_t(payload[i + 1] + key);
        if (i % 4 == 0) payload[i + 1] = uint8_t(~payload[i + 1]);
    }
    for (size_t i = 0; i < length; ++i) {
        auto [a, b] = SwapPositions(i, length, checksum);
        std::swap(payload[a], payload[b]);
    }
}

void UnscrambleSavePayload(uint8_t* payload, size_t length, uint32_t checksum) {
    for (size_t i = length; i-- > 0;) {
        auto [a, b] = SwapPositions(i, length, checksum);
        std::swap(payload[a], payload[b]);
    }
    const uint8_t key = uint8_t(checksum & 0xFF);
    for (size_t i = 0; i + 1 < length; i += 2) {
        if (i % 4 == 0) payload[i + 1] = uint8_t(~payload[i + 1]);
        payload[i + 1] = uint8_t(payload[i + 1] - key);
        payload[i] = uint8_t(~payload[i]);
    }
}
