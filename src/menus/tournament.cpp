/*
 * Keeps the tournament's entrants in one table, sorted into rows by class, and remembers which one
 * was picked last. The first pick or id query loads the table from the list.
 * PickTournamentOpponent stores only a row and an index in PickedEntrant, and GetPickedOperatorId
 * turns them into an id, so reloading the table can change what a pick refers to.
 */
#include "menus/tournament.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "archive/data_file.h"
#include "data/csv_rows.h"
#include "data/data_paths.h"
#include "data/doll_operator.h"
#include "data/progress.h"
#include "platform/log.h"
#include "platform/files.h"

TournamentTableRecord TournamentTable;
PickedEntrantRecord PickedEntrant;

namespace {

constexpr int kNoClass = 255;

void ClearOperatorDefeated(int id) {
    if (id < 0 || id >= kOperatorIdCount) return;
    // Eight operators share a byte: id 10 clears bit 2 of byte 1.
    Progress.operatorDefeatedBits[id / 8] &= uint8_t(~(1u << (id % 8)));
}

}  // namespace

void LoadTournamentEntrants() {
    TournamentTable = {};
    // Set before reading, so a list that fails to open is not tried again on later picks.
    TournamentTable.loaded = 1;
    UseGameArchiveSettings();
    const std::string path = DataFilePath(kDollOperatorFolder, kTournamentListFile);
    std::vector<std::string> rows;
    if (!ReadCsvRows(path.c_str(), 1, kCsvEveryLine, rows)) return;
    for (int line = 0; line < kTournamentEntrants; ++line) {
        int klass = kNoClass, id = 0, value = 0;
        if (line < int(rows.size())) {
            char name[64];
            // A partly matched row may already have written klass, so anything short of four
            // fields resets it.
            if (std::sscanf(rows[size_t(line)].c_str(), "%63[^,],%d,%d,%d", name, &klass, &id, &value) != 4)
                klass = kNoClass;
        }
        if (klass < 0 || klass == kNoClass) continue;
        if (id < 0 || id > INT16_MAX) {
            LogPrintf("%s: entrant %d has the id %d\n", ShownGamePath(path).c_str(), line + 1, id);
            continue;
        }
        // Classes from 5 up, except 255, share the special row; specialClass keeps the original
        // number.
        const int row = klass >= kTournamentSpecialRow ? kTournamentSpecialRow : klass;
        int32_t& count = TournamentTable.counts[row];
        TournamentTable.ids[row][count] = int16_t(id);
        TournamentTable.values[row][count] = value;
        if (row == kTournamentSpecialRow) TournamentTable.specialClass[count] = klass;
        ++count;
    }
}

void PickTournamentOpponent(int32_t round, RandomState& random) {
    if (!TournamentTable.loaded) LoadTournamentEntrants();
    const TournamentTableRecord& t = TournamentTable;
    for (int i = 0; i < t.counts[kTournamentSpecialRow]; ++i)
        if (int64_t(t.specialClass[i]) == int64_t(round) + 1) {
            PickedEntrant = {kTournamentSpecialRow, i};
            ClearOperatorDefeated(t.ids[kTournamentSpecialRow][i]);
            return;
        }
    const int klass = round < 10 ? 0 : round < 20 ? 1 : round < 30 ? 2 : round < 40 ? 3 : 4;
    const int n = t.counts[klass];
    PickedEntrant = {0, 0};
    if (n < 1) return;
    // One draw sets the start and the search wraps around: with 5 entrants and start 3 it tries 3,
    // 4, 0, 1, 2.
    const int start = GetRandom(random, n - 1);
    for (int k = 0; k < n; ++k) {
        const int index = (start + k) % n;
        const int id = t.ids[klass][index];
        // Ids beyond the bit table have no defeated mark and can be picked every time.
        if (id >= kOperatorIdCount || !IsOperatorDefeated(uint32_t(id))) {
            PickedEntrant = {klass, index};
            return;
        }
    }
}

uint16_t GetPickedOperatorId() {
    if (!TournamentTable.loaded) LoadTournamentEntrants();
    const int row = PickedEntrant.row, index = PickedEntrant.index;
    if (row < 0 || row >= kTournamentRows || index < 0 || index >= kTournamentEntrants) return 0;
    return uint16_t(TournamentTable.ids[row][index]);
}
