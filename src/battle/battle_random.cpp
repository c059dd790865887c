#include "battle/battle_random.h"

#include "battle/battle_state.h"
#include "platform/random.h"

namespace {

constexpr int kTableSize = 128;
constexpr int kValueMax = 2147483647;  // each value is the generator's next output >> 1

BattleRandomTable g_table;

void FillValues(BattleRandomTable& table) {
    for (uint32_t& value : table.values) value = uint32_t(GetRandom(kValueMax));
    table.drawIndex = 0;
}

}  // namespace

BattleRandomTable& GetBattleRandomTable() { return g_table; }

void SeedBattleRandom(uint32_t seed) {
    SeedRandom(seed);
    for (uint32_t& s : g_table.seeds) s = uint32_t(GetRandom(kValueMax));
    g_table.seedIndex = 0;
    GetBattleState().randomDraws = 0;
    SeedRandom(g_table.seeds[1]);
    FillValues(g_table);
}

void RefillBattleRandom() {
    // The seed index is read but never advanced: every refill regenerates the
    // block of the battle start. Peers and replays rely on it.
    const uint32_t index = uint32_t(g_table.seedIndex + 1) % kTableSize;
    SeedRandom(g_table.seeds[index]);
    FillValues(g_table);
}

int BattleRandom(int n) {
    g_table.drawIndex = uint8_t((g_table.drawIndex + 1) % kTableSize);
    if (g_table.drawIndex == 0) RefillBattleRandom();
    if (n < 1) n = 0;
    ++GetBattleState().randomDraws;
    return int(g_table.values[g_table.drawIndex] % (uint32_t(n) + 1u));
}

uint32_t BattleRandomValue() {
    BattleRandom(0);
    return g_table.values[g_table.drawIndex];
}
