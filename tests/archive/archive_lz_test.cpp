#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "archive/archive_lz.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A hand-made packed member: header for `unpacked` bytes, escape byte, codes.
Bytes Packed(uint32_t unpacked, uint8_t escape, const Bytes& codes) {
    Bytes out;
    const uint32_t packed = uint32_t(codes.size() + kArchiveLzHeaderSize);
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(unpacked >> (8 * i)));
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(packed >> (8 * i)));
    out.push_back(escape);
    out.insert(out.end(), codes.begin(), codes.end());
    return out;
}

// Decodes into a buffer of the stated size; empty and false when refused.
bool Decode(const Bytes& packed, Bytes& out) {
    const int64_t size = DecodeArchiveLz(packed.data(), packed.size(), nullptr, 0);
    if (size < 0) return false;
    out.assign(size_t(size), 0xCD);
    return DecodeArchiveLz(packed.data(), packed.size(), out.data(), out.size()) == size;
}

Bytes Repeat(uint8_t b, size_t n) { return Bytes(n, b); }

}  // namespace

TEST(ArchiveLz, DecodesHandMadeStreams) {
    struct Case {
        const char* what;
        Bytes packed;
        Bytes expected;
    };
    const uint8_t E = 0x40;
    const Case cases[] = {
        {"empty member", Packed(0, E, {}), {}},
        {"literals", Packed(3, E, {1, 2, 3}), {1, 2, 3}},
        {"E E is the literal E", Packed(2, E, {E, E, 7}), {E, 7}},
        // code 0x30: length (0x30 >> 3) + 4 = 10, form 0, one distance byte 0 -> distance 1.
        {"distance 1 repeats the last byte", Packed(11, E, {0x41, E, 0x30, 0x00}), Bytes(11, 0x41)},
        // form 1: a u16 distance (0x0002 + 1 = 3), length 4.
        {"two-byte distance", Packed(7, E, {1, 2, 3, E, 0x01, 0x02, 0x00}), {1, 2, 3, 1, 2, 3, 1}},
        // form 2: u16 then bits 16-23; distance 3 again.
        {"three-byte distance", Packed(7, E, {1, 2, 3, E, 0x02, 0x02, 0x00, 0x00}), {1, 2, 3, 1, 2, 3, 1}},
        // bit 2: one more length byte, length ((0 >> 3) | (1 << 5)) + 4 = 36.
        {"extended length", Packed(37, E, {9, E, 0x04, 0x01, 0x00}), Bytes(37, 9)},
        // C = E + 1 is lowered to E = 0x40: length 8 + 4 = 12, form 0.
        {"code E + 1 reads as E", Packed(13, E, {5, E, E + 1, 0x00}), Bytes(13, 5)},
        // code 0x41 lowered to 0x40 only because it is above E = 0x20.
        {"codes above E are lowered", Packed(13, 0x20, {5, 0x20, 0x41, 0x00}), Bytes(13, 5)},
    };
    for (const Case& c : cases) {
        Bytes out;
        ASSERT_TRUE(Decode(c.packed, out)) << c.what;
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

// Form 3 carries no distance: it is the previous reference's distance plus
// one, and it becomes the previous distance itself.
TEST(ArchiveLz, RepeatDistanceFormIsThePreviousDistancePlusOne) {
    const uint8_t E = 0xFF;
    // "ab" then a reference with distance 2 (form 0, value 1), length 4 -> "ababab".
    // Then form 3: distance 3, length 4 -> copies "bab" + "b" = "babb".
    // Then form 3 again: distance 4, length 4 -> "babb".
    const Bytes packed = Packed(14, E, {'a', 'b', E, 0x00, 0x01, E, 0x03, E, 0x03});
    Bytes out;
    ASSERT_TRUE(Decode(packed, out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "abababbabbbabb");

    // The previous distance starts at 0 for each member: form 3 first means distance 1.
    const Bytes first = Packed(5, E, {'z', E, 0x03});
    ASSERT_TRUE(Decode(first, out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "zzzzz");
}

TEST(ArchiveLz, RefusesDamagedStreams) {
    const uint8_t E = 0x40;
    struct Case {
        const char* what;
        Bytes packed;
    };
    Bytes statedTooLong = Packed(1, E, {1});
    statedTooLong[4] = 20;  // packed size beyond the data
    const Case cases[] = {
        {"header cut short", Bytes{1, 0, 0, 0, 9, 0, 0}},
        {"packed size below the header", [] { Bytes b = Packed(0, 0x40, {}); b[4] = 3; return b; }()},
        {"packed size beyond the data", statedTooLong},
        {"reference before the start", Packed(5, E, {1, E, 0x00, 0x01})},
        {"reference at the very start", Packed(4, E, {E, 0x03})},
        {"more output than the unpacked size", Packed(2, E, {1, 2, 3})},
        {"reference past the unpacked size", Packed(5, E, {1, E, 0x08, 0x00})},
        {"less output than the unpacked size", Packed(4, E, {1, 2})},
        {"escape at the end", Packed(2, E, {1, E})},
        {"extended length byte missing", Packed(40, E, {1, E, 0x04})},
        {"distance bytes missing", Packed(8, E, {1, E, 0x02, 0x00})},
    };
    for (const Case& c : cases) {
        Bytes out;
        EXPECT_FALSE(Decode(c.packed, out)) << c.what;
    }
    // An output smaller than the stated size is refused before anything is written.
    const Bytes ok = Packed(3, E, {1, 2, 3});
    uint8_t small[2];
    EXPECT_EQ(DecodeArchiveLz(ok.data(), ok.size(), small, sizeof small), -1);
}

TEST(ArchiveLz, EncoderOutputReadsBack) {
    std::mt19937 rng(7);
    auto random = [&](size_t n) {
        Bytes b(n);
        for (auto& x : b) x = uint8_t(rng());
        return b;
    };
    Bytes text;
    for (int i = 0; i < 5000; ++i) {
        const std::string row = std::to_string(i) + ",Item " + std::to_string(i % 37) + ",100,1,0,1\r\n";
        text.insert(text.end(), row.begin(), row.end());
    }
    // Far repeats need the three-byte distance form.
    Bytes far = random(70000);
    far.insert(far.end(), far.begin(), far.begin() + 20000);
    Bytes longRun = Repeat(3, 20000);  // runs longer than one reference
    Bytes mixed = random(300);
    for (int i = 0; i < 50; ++i) mixed.insert(mixed.end(), mixed.begin() + i, mixed.begin() + i + 40);
    const Bytes inputs[] = {{}, {1}, Repeat(0, 1), random(1000), text, far, longRun, mixed};
    for (const Bytes& in : inputs) {
        const Bytes packed = EncodeArchiveLz(in.data(), in.size());
        Bytes out;
        ASSERT_TRUE(Decode(packed, out)) << in.size();
        EXPECT_EQ(out, in);
    }
    EXPECT_LT(EncodeArchiveLz(text.data(), text.size()).size(), text.size() / 3);
}

TEST(ArchiveLz, EveryByteEscapedDoublesInSize) {
    // All 256 byte values equally often: whichever is the escape costs two bytes a copy.
    Bytes in;
    for (int i = 0; i < 256; ++i) in.push_back(uint8_t(i * 97));  // no repeats of 4
    const Bytes packed = EncodeArchiveLz(in.data(), in.size());
    EXPECT_EQ(packed.size(), kArchiveLzHeaderSize + 257);
    const Bytes onlyEscapes = Packed(3, 0x11, {0x11, 0x11, 0x11, 0x11, 0x11, 0x11});
    Bytes out;
    ASSERT_TRUE(Decode(onlyEscapes, out));
    EXPECT_EQ(out, Bytes(3, 0x11));
}
