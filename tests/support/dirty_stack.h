// Leaves a byte pattern in the stack below the caller's frame, where the
// locals of the caller's next call will lie: a local read there before it is
// written reads the pattern, not a zero left by chance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

[[gnu::noinline]] inline void DirtyStack(uint8_t pattern, size_t bytes = 64 * 1024) {
    uint8_t* area = static_cast<uint8_t*>(__builtin_alloca(bytes));
    std::memset(area, pattern, bytes);
    // Keeps the compiler from dropping the stores to memory nobody reads.
    asm volatile("" : : "r"(area) : "memory");
}
