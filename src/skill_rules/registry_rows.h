// What the registry asks of its rows (skill_rules/registry_rows.inc): one row
// per effect. Building the registry puts each row at its effect's place, so a
// second row for an effect would silently take the place of the first; the
// registry refuses to compile instead.
#pragma once

#include <cstddef>

// The index of the first row whose effect an earlier row already has, or -1
// when every effect has one row. Row: any record with an `id`.
template <typename Row, size_t N>
constexpr int FindRepeatedEffectRow(const Row (&rows)[N]) {
    for (size_t i = 1; i < N; ++i)
        for (size_t j = 0; j < i; ++j)
            if (rows[j].id == rows[i].id) return int(i);
    return -1;
}
