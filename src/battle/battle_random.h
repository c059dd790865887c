// The battle random table: every random decision of a battle draws from a
// block of 128 values made from the battle's seed. Both machines of a network
// battle and a replay start from the same seed and draw in the same order, so
// this exact sequence is part of the protocol and the replay format:
//   - the first draw of a battle uses entry 1 of the block;
//   - the 128th draw regenerates the block, which comes out identical, and
//     uses entry 0; the sequence then repeats with period 128.
// Seeding and every refill reseed the game's shared generator (platform
// random.h), as the game does.
#pragma once

#include <cstdint>

struct BattleRandomTable {
    uint32_t seeds[128];   // drawn once per battle from the seed
    uint32_t values[128];  // the current block
    uint8_t drawIndex;     // index of the value drawn last
    int32_t seedIndex;     // stays 0: every refill reseeds with seeds[1]
};

BattleRandomTable& GetBattleRandomTable();
// Battle start: seeds the table and sets the draw count (BattleState) to 0.
void SeedBattleRandom(uint32_t seed);
void RefillBattleRandom();
// The next draw, 0..n (n below 1 counts as 0); always consumes a value and
// counts one draw.
int BattleRandom(int n);
// The next draw as the table holds it (counted like BattleRandom).
uint32_t BattleRandomValue();
