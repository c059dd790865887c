/*
 * Pins down the two scramblers, one for single puppet records and one for whole save payloads, in
 * two ways. Round trips over random bytes show that decoding undoes encoding, and fixed numbers
 * and hashes show that the stored form itself hasn't moved. Both kinds are needed: a change made
 * to encoder and decoder alike would still pass every round trip.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data/scrambler.h"
#include "platform/random.h"

namespace {

// 32-bit FNV-1a, which mixes in each byte before it multiplies. One number thus stands for a whole
// block, and swapping two different bytes normally changes it.
uint32_t Fnv1a(const void* data, size_t size) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < size; ++i) h = (h ^ static_cast<const uint8_t*>(data)[i]) * 16777619u;
    return h;
}

std::vector<uint8_t> RandomBytes(RandomState& random, size_t size) {
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes) b = uint8_t(NextRandomWord(random));
    return bytes;
}

// Gives the bytes 1, 8, 15 and so on, wrapping at 256: byte 37 would be 260 and becomes 4.
// Neighbours differ, so a shifted or skipped byte shows.
PuppetRecord RecordWithCountingBytes() {
    PuppetRecord record{};
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&record);
    for (size_t i = 0; i < sizeof record; ++i) bytes[i] = uint8_t(i * 7 + 1);
    return record;
}

}  // namespace

// Saves, replays and network peers depend on these exact values: a change
// here means every stored puppet and save of earlier builds is unreadable.
TEST(ScrambleTable, IsFrozen) {
    const uint32_t* table = ScrambleTable();
    EXPECT_EQ(table[0], 327721211u);
    EXPECT_EQ(table[1], 166093629u);
    EXPECT_EQ(table[16383], 95841014u);
    // The hash runs over the table as it lies in memory, so the byte order of the entries counts
    // as well.
    EXPECT_EQ(Fnv1a(table, kScrambleTableSize * sizeof(uint32_t)), 1113114805u);
}

TEST(RecordScrambler, EncodedFormIsFrozen) {
    const PuppetRecord record = RecordWithCountingBytes();
    StoredPuppet stored{};
    ASSERT_EQ(EncodePuppetRecord(&stored, &record), 0);
    EXPECT_EQ(stored.sum, 6072u);
    EXPECT_EQ(Fnv1a(&stored, sizeof stored), 1228874167u);
    // The first three scrambled places and the last one. Their plain values are 1, 22, 43 and 220
    // (141 * 7 + 1 = 988, less 768).
    const uint8_t firstScrambled[4] = {stored.bytes[0], stored.bytes[3], stored.bytes[6], stored.bytes[141]};
    EXPECT_EQ(firstScrambled[0], 61);
    EXPECT_EQ(firstScrambled[1], 138);
    EXPECT_EQ(firstScrambled[2], 19);
    EXPECT_EQ(firstScrambled[3], 230);
}

TEST(RecordScrambler, ScramblesOnlyEveryThirdByteAndSumsThePlainOnes) {
    const PuppetRecord record = RecordWithCountingBytes();
    const uint8_t* plain = reinterpret_cast<const uint8_t*>(&record);
    StoredPuppet stored{};
    EncodePuppetRecord(&stored, &record);
    uint32_t sum = 0;
    int changed = 0;
    for (int i = 0; i < 145; ++i) {
        // The scrambled places are 0, 3, up to 141, which makes 48. Byte 144 is also a multiple of
        // three but stays plain, hence the second condition.
        if (i % 3 == 0 && i <= 141) {
            sum += plain[i];
            changed += stored.bytes[i] != plain[i];
        } else {
            EXPECT_EQ(stored.bytes[i], plain[i]) << i;
        }
    }
    EXPECT_EQ(stored.sum, sum);
    EXPECT_GT(changed, 40);
}

TEST(RecordScrambler, AllZeroRecordKeepsItsPlainBytesZeroAndSumsToZero) {
    PuppetRecord zero{};
    std::memset(&zero, 0, sizeof zero);
    StoredPuppet stored{};
    EncodePuppetRecord(&stored, &zero);
    for (int i = 0; i < 145; ++i) {
        if (i % 3 != 0 || i > 141) {
            EXPECT_EQ(stored.bytes[i], 0) << i;
        }
    }
    // The sum is taken over the plain values, so it stays 0 whatever the scrambled bytes turn
    // into.
    EXPECT_EQ(stored.sum, 0u);
    PuppetRecord back{};
    DecodePuppetRecord(&stored, &back);
    EXPECT_EQ(std::memcmp(&back, &zero, sizeof zero), 0);
}

TEST(RecordScrambler, RoundTripsAnyRecordAlsoInPlace) {
    RandomState random = kUnseededRandom;
    SeedRandom(random, 20240601);
    for (int n = 0; n < 500; ++n) {
        const std::vector<uint8_t> bytes = RandomBytes(random, sizeof(PuppetRecord));
        PuppetRecord record{};
        std::memcpy(&record, bytes.data(), sizeof record);
        StoredPuppet stored{};
        ASSERT_EQ(EncodePuppetRecord(&stored, &record), 0);
        PuppetRecord back{};
        DecodePuppetRecord(&stored, &back);
        ASSERT_EQ(std::memcmp(&back, bytes.data(), sizeof back), 0) << n;
        // The decoder may write over its own input.
        DecodePuppetRecord(&stored, reinterpret_cast<PuppetRecord*>(&stored));
        ASSERT_EQ(std::memcmp(&stored, bytes.data(), sizeof(PuppetRecord)), 0) << n;
    }
}

TEST(RecordScrambler, NoRecordLeavesTheOutputUntouched) {
    StoredPuppet stored{};
    // A pattern other than zero, so that an encoder that cleared its output before failing would
    // be noticed.
    std::memset(&stored, 0x5A, sizeof stored);
    EXPECT_EQ(EncodePuppetRecord(&stored, nullptr), -1);
    for (size_t i = 0; i < sizeof stored; ++i) ASSERT_EQ(reinterpret_cast<uint8_t*>(&stored)[i], 0x5A);
}

TEST(SaveScrambler, RoundTripsEveryPayloadLength) {
    RandomState random = kUnseededRandom;
    SeedRandom(random, 77);
    for (size_t length = 0; length <= 1100; ++length) {
        const std::vector<uint8_t> original = RandomBytes(random, length);
        const uint32_t checksum = NextRandomWord(random);
        std::vector<uint8_t> payload = original;
        ScrambleSavePayload(payload.data(), length, checksum);
        // Below 8 bytes only the round trip is asked for: an empty payload can't change, and a
        // very short one could come out the same by chance.
        if (length >= 8) {
            EXPECT_NE(payload, original) << length;
        }
        UnscrambleSavePayload(payload.data(), length, checksum);
        ASSERT_EQ(payload, original) << length;
    }
}

TEST(SaveScrambler, OddLengthRoundTripsWithLargeChecksums) {
    RandomState random = kUnseededRandom;
    SeedRandom(random, 5);
    // The checksum acts as the key, so both calls must get the same one. These values cover both
    // ends of the range and the top bit alone.
    for (uint32_t checksum : {0u, 1u, 0xFFFFFFFFu, 0x80000000u, 123456789u}) {
        const std::vector<uint8_t> original = RandomBytes(random, 65537);
        std::vector<uint8_t> payload = original;
        ScrambleSavePayload(payload.data(), payload.size(), checksum);
        UnscrambleSavePayload(payload.data(), payload.size(), checksum);
        ASSERT_EQ(payload, original) << checksum;
    }
}

TEST(SaveScrambler, ScrambledFormIsFrozen) {
    std::vector<uint8_t> payload(64);
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = uint8_t(i);
    ScrambleSavePayload(payload.data(), payload.size(), 0xC0FFEE42u);
    EXPECT_EQ(Fnv1a(payload.data(), payload.size()), 264847335u);
    EXPECT_EQ(payload[0], 233);
    EXPECT_EQ(payload[63], 209);
}
