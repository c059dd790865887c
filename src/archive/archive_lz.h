// The archive LZ: how compressed archive members are stored.
//
// A packed member is a 9-byte header (u32 unpacked size, u32 packed size with
// the header, u8 escape byte E) and a code stream. A byte other than E is a
// literal; E E is the literal E; E C (C != E) is a back reference whose code C
// (lowered by one when above E) gives the length and how the distance follows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t kArchiveLzHeaderSize = 9;
constexpr uint32_t kArchiveLzMaxLength = 8195;
constexpr uint32_t kArchiveLzMaxDistance = 1u << 24;

// Decodes a packed member of `packedSize` bytes into `out`. With no output it
// only answers the unpacked size from the header. Answers the unpacked size,
// or -1 when the data is damaged: a header that does not fit, a packed size
// other than the data's, a code cut short, a reference before the output's
// start, more output than the unpacked size or `outCapacity`, or less output
// than the unpacked size.
int64_t DecodeArchiveLz(const uint8_t* packed, size_t packedSize, uint8_t* out, size_t outCapacity);

// Packs `size` bytes. Any output reads back through DecodeArchiveLz.
std::vector<uint8_t> EncodeArchiveLz(const uint8_t* data, size_t size);
