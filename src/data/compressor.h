// The save payload's packer: a small escape-byte LZ. Packed data is a 12-byte
// header (unpacked size, packed size with the header, escape byte E; u32 each,
// little-endian) and a code stream:
//   a byte other than E    a literal
//   E, E                   the literal E
//   E, D, N  (D != E)      copy N bytes from D' back in the output, where
//                          D' = D - 1 when D > E, else D
// The packer is greedy over distances 1-254, never overlaps a match with its
// source, and writes matches of 4-254 bytes. Saves written by every edition
// depend on the exact output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t kPackedHeaderSize = 12;

struct PackedHeader {
    uint32_t unpackedSize;
    uint32_t packedSize;  // header included
    uint32_t escape;
};

// The largest packed size that `unpackedSize` bytes can give (every byte a
// literal and every escape byte doubled); readers refuse anything longer.
size_t MaxPackedSize(size_t unpackedSize);

// Packs `size` bytes. Null `out`: only counts. Answers the packed size with
// the header; `out` must hold that many bytes.
size_t PackSaveData(const uint8_t* image, size_t size, uint8_t* out);

// Reads the header of packed data; false when fewer than 12 bytes are given.
bool ReadPackedHeader(const uint8_t* packed, size_t length, PackedHeader& header);

// Decodes the code stream of `packedSize` bytes (header included) into `out`,
// which holds `unpackedSize` bytes. Every reference and length is checked: a
// reference before the output's start, a copy past its end, a cut-off code or
// a stream that does not fill the output exactly answers -1 with the reason in
// `error`. Else answers the unpacked size.
int64_t UnpackSaveData(size_t packedSize, const uint8_t* packed, uint8_t* out, size_t unpackedSize,
                       uint8_t escape, std::string* error = nullptr);
