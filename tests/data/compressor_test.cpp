#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "data/compressor.h"
#include "data/save_file.h"
#include "progress_fixture.h"

namespace {

constexpr size_t kImageSize = sizeof(SaveImage);

std::vector<uint8_t> Pack(const std::vector<uint8_t>& image) {
    const size_t size = PackSaveData(image.data(), image.size(), nullptr);
    std::vector<uint8_t> packed(size);
    EXPECT_EQ(PackSaveData(image.data(), image.size(), packed.data()), size) << "size query and output differ";
    return packed;
}

std::vector<uint8_t> Unpack(const std::vector<uint8_t>& packed, size_t size, std::string* error = nullptr) {
    PackedHeader header{};
    EXPECT_TRUE(ReadPackedHeader(packed.data(), packed.size(), header));
    std::vector<uint8_t> out(size);
    if (UnpackSaveData(packed.size(), packed.data(), out.data(), size, uint8_t(header.escape), error) < 0) return {};
    return out;
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

TEST(SaveCompressor, AllZeroImageGivesTheGoldenStream) {
    const std::vector<uint8_t> image(kImageSize, 0);
    // Escape 1 (the lowest value that does not occur); four literals, then
    // references doubling from 4 to 128, then distance 254 to the end; the
    // shorter last one is found first at the distance equal to its length.
    // Distance codes are d + 1 because d >= 1 = E.
    std::vector<uint8_t> codes = {0, 0, 0, 0};
    for (uint8_t length : {4, 8, 16, 32, 64, 128}) codes.insert(codes.end(), {1, uint8_t(length + 1), length});
    size_t p = 256;
    while (kImageSize - p >= 254) codes.insert(codes.end(), {1, 255, 254}), p += 254;
    ASSERT_GE(kImageSize - p, 4u);
    codes.insert(codes.end(), {1, uint8_t(kImageSize - p + 1), uint8_t(kImageSize - p)});
    std::vector<uint8_t> expected;
    PutU32(expected, uint32_t(kImageSize));
    PutU32(expected, uint32_t(codes.size() + 12));
    PutU32(expected, 1);
    expected.insert(expected.end(), codes.begin(), codes.end());

    EXPECT_EQ(Pack(image), expected);
    EXPECT_EQ(Unpack(expected, kImageSize), image);
}

TEST(SaveCompressor, TheEscapeByteIsTheRarestAndIsDoubledAsALiteral) {
    // Every value occurs twice except 7 (once): 7 is the escape.
    std::vector<uint8_t> image;
    for (int round = 0; round < 2; ++round)
        for (int v = 0; v < 256; ++v)
            if (!(round == 1 && v == 7)) image.push_back(uint8_t(v));
    const std::vector<uint8_t> packed = Pack(image);
    EXPECT_EQ(packed[8], 7);
    // The first round is all literals: 0..6, then 7 doubled, then 8.
    EXPECT_EQ(std::vector<uint8_t>(packed.begin() + 12 + 6, packed.begin() + 12 + 10),
              (std::vector<uint8_t>{6, 7, 7, 8}));
    EXPECT_EQ(Unpack(packed, image.size()), image);
}

TEST(SaveCompressor, DistanceCodesSkipTheEscapeValue) {
    // Escape 0 (absent): a repeat at distance 5 >= E is coded 5 + 1.
    std::vector<uint8_t> image = {9, 8, 7, 6, 5, 9, 8, 7, 6, 5};
    std::vector<uint8_t> packed = Pack(image);
    EXPECT_EQ(packed[8], 0);
    EXPECT_EQ(std::vector<uint8_t>(packed.begin() + 17, packed.end()), (std::vector<uint8_t>{0, 6, 5}));
    EXPECT_EQ(Unpack(packed, image.size()), image);
}

TEST(SaveCompressor, OverlappingReferencesRepeatTheirPeriod) {
    // Escape 0; distance code d + 1. Each reference reaches back fewer bytes
    // than it copies, so it copies bytes it has just written.
    std::vector<uint8_t> period3 = {1, 2, 3};
    while (period3.size() < 203) period3.push_back(period3[period3.size() - 3]);
    const std::pair<std::vector<uint8_t>, std::vector<uint8_t>> cases[] = {
        {{5, 0, 2, 7}, {5, 5, 5, 5, 5, 5, 5, 5}},
        {{1, 2, 3, 0, 3, 7}, {1, 2, 3, 2, 3, 2, 3, 2, 3, 2}},
        {{1, 2, 3, 0, 4, 200}, period3},
        {{9, 8, 7, 6, 5, 0, 6, 11, 4}, {9, 8, 7, 6, 5, 9, 8, 7, 6, 5, 9, 8, 7, 6, 5, 9, 4}},
    };
    for (const auto& [codes, expected] : cases) {
        std::vector<uint8_t> packed;
        PutU32(packed, uint32_t(expected.size()));
        PutU32(packed, uint32_t(codes.size() + 12));
        PutU32(packed, 0);
        packed.insert(packed.end(), codes.begin(), codes.end());
        EXPECT_EQ(Unpack(packed, expected.size()), expected);
    }
}

TEST(SaveCompressor, RandomAndRealImagesRoundTrip) {
    std::mt19937 rng(42);
    std::vector<std::vector<uint8_t>> images;
    for (int kind = 0; kind < 4; ++kind) {
        std::vector<uint8_t> image(kind == 3 ? 5000 : 60000);
        for (uint8_t& b : image) {
            const uint32_t r = rng();
            // Uniform bytes, few values (long matches), and sparse noise.
            b = kind == 0 ? uint8_t(r) : kind == 1 ? uint8_t(r % 3) : (r % 50 == 0 ? uint8_t(r >> 8) : 0);
        }
        images.push_back(image);
    }
    // A real record: the live record with a party, boxes and items.
    ProgressRecord& record = *new ProgressRecord{};
    InitProgressRecord(record);
    for (int i = 0; i < 6; ++i) {
        PuppetRecord puppet{};
        MakePuppet(0, &puppet, uint16_t(1 + i % 5), uint8_t(10 + i));
        CopyAndRefreshSlot(record.party[i], &puppet, 1);
        EncodePuppetRecord(&record.boxes[i][i], &puppet);
    }
    record.money = 123456;
    record.itemCounts[1] = 5;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&record);
    images.emplace_back(bytes, bytes + sizeof record);
    delete &record;

    for (size_t i = 0; i < images.size(); ++i) {
        const std::vector<uint8_t> packed = Pack(images[i]);
        EXPECT_LE(packed.size(), MaxPackedSize(images[i].size())) << "image " << i;
        EXPECT_EQ(Unpack(packed, images[i].size()), images[i]) << "image " << i;
    }
}

// The matcher as the format describes it, one distance after the other
// with nothing skipped: the packer's shortcuts (runs of one value, distances
// that cannot beat the best) must give the very same stream.
std::vector<uint8_t> PackStepByStep(const std::vector<uint8_t>& image) {
    size_t counts[256] = {};
    for (uint8_t b : image) ++counts[b];
    int escape = 0;
    for (int v = 1; v < 256; ++v)
        if (counts[v] < counts[escape]) escape = v;
    std::vector<uint8_t> out(12);
    for (size_t p = 0; p < image.size();) {
        size_t best = 0, bestDistance = 0;
        for (size_t d = 1; d <= 254 && d <= p; ++d) {
            size_t length = 0;
            while (length < d && p + length < image.size() && image[p + length] == image[p - d + length]) ++length;
            if (length >= 4 && length > best) best = length, bestDistance = d;
        }
        if (best > 0) {
            out.push_back(uint8_t(escape));
            out.push_back(uint8_t(bestDistance >= size_t(escape) ? bestDistance + 1 : bestDistance));
            out.push_back(uint8_t(best));
            p += best;
        } else {
            out.push_back(image[p]);
            if (image[p] == escape) out.push_back(uint8_t(escape));
            ++p;
        }
    }
    const uint32_t header[3] = {uint32_t(image.size()), uint32_t(out.size()), uint32_t(escape)};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 4; ++k) out[size_t(4 * i + k)] = uint8_t(header[i] >> (8 * k));
    return out;
}

TEST(SaveCompressor, ThePackerWritesTheGreedyMatchersStream) {
    std::mt19937 rng(7);
    for (int kind = 0; kind < 5; ++kind) {
        std::vector<uint8_t> image(kind == 4 ? 1200 : 6000);
        uint8_t run = 0;
        size_t runLeft = 0;
        for (size_t i = 0; i < image.size(); ++i) {
            const uint32_t r = rng();
            if (runLeft == 0) runLeft = 1 + r % 300, run = uint8_t(r >> 16) % 3;
            --runLeft;
            switch (kind) {
            case 0: image[i] = uint8_t(r); break;
            case 1: image[i] = uint8_t(r % 3); break;                      // short runs and repeats
            case 2: image[i] = r % 97 == 0 ? uint8_t(r >> 8) : 0; break;   // long runs, broken rarely
            case 3: image[i] = run; break;                                 // runs of 1 to 300 bytes
            default: image[i] = i % 260 < 255 ? 9 : uint8_t(i);            // runs longer than the longest distance
            }
        }
        EXPECT_EQ(Pack(image), PackStepByStep(image)) << "image kind " << kind;
    }
}

TEST(SaveCompressor, DamagedStreamsAreRefusedWithoutOverflow) {
    struct Case {
        const char* what;
        std::vector<uint8_t> codes;
        size_t unpackedSize;
    };
    // Escape 0 throughout; the output holds `unpackedSize` bytes.
    const Case cases[] = {
        {"reference before the start", {1, 2, 0, 5, 4}, 10},
        {"distance code 0", {1, 2, 3, 4, 0, 0 + 1, 4}, 8},
        {"copy past the end", {1, 2, 3, 4, 0, 5, 200}, 10},
        {"length 0", {1, 2, 3, 4, 0, 5, 0}, 4},
        {"cut off after the escape", {1, 2, 0}, 2},
        {"cut off before the length", {1, 2, 0, 2}, 2},
        {"literal past the end", {1, 2, 3}, 2},
        {"stream shorter than the output", {1, 2}, 3},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> packed;
        PutU32(packed, uint32_t(c.unpackedSize));
        PutU32(packed, uint32_t(c.codes.size() + 12));
        PutU32(packed, 0);
        packed.insert(packed.end(), c.codes.begin(), c.codes.end());
        std::string error;
        // Exactly sized output: ASan reports any write past it.
        std::vector<uint8_t> out(c.unpackedSize);
        EXPECT_EQ(UnpackSaveData(packed.size(), packed.data(), out.data(), out.size(), 0, &error), -1) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // A code stream shorter than its header.
    uint8_t tiny[4] = {};
    uint8_t out[1];
    EXPECT_EQ(UnpackSaveData(4, tiny, out, 1, 0), -1);
}

}  // namespace
