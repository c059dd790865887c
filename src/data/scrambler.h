// The record scrambler: owned puppets are stored with every third byte
// scrambled and a sum appended, and the packed save payload is scrambled
// before it is written. Both are keyed by the ScrambleTable. Saves, replays and
// network peers depend on the exact values: they are frozen by tests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/puppet.h"

constexpr int kScrambleTableSize = 16384;

// The 16384 key words, made on first use; read-only afterwards (any thread).
const uint32_t* ScrambleTable();

// Answers 0, or -1 (out untouched) when `record` is null.
int EncodePuppetRecord(StoredPuppet* out, const PuppetRecord* record);
// Never fails; the sum is not checked. `stored` and `out` may overlap.
PuppetRecord* DecodePuppetRecord(const StoredPuppet* stored, PuppetRecord* out);
// Decodes only the record bytes [offset, offset + size) into `out`, as
// DecodePuppetRecord would give them (for a field read often).
void DecodePuppetBytes(const StoredPuppet* stored, size_t offset, size_t size, void* out);

// Scrambles / unscrambles a packed save payload in place, keyed by the save's
// checksum.
void ScrambleSavePayload(uint8_t* payload, size_t length, uint32_t checksum);
void UnscrambleSavePayload(uint8_t* payload, size_t length, uint32_t checksum);
