// Who switches in first and who acts first this turn. Both orders break a tie
// with one bit drawn from the battle random table and mirror it by side 0's
// host flag, so the two machines of a network battle (each of which is side
// 0 to itself) and a replay reach the same order.
#pragma once

#include <cstdint>

#include "battle/battle_state.h"

// Sets switchFirst, switchSecond and both switchOrderIndex values by Speed
// (reversed on terrain Genbu); draws the tie bit only on a tie.
void DecideSwitchInOrder();

// Sets turnFirst, turnSecond and both turnOrderIndex values by priority,
// kMovesLastItem, kAbilityMovesLast and Speed. A null battler or side means side 0's (A)
// or side 1's (B). With `drawRandom` one bit is drawn whether or not an
// earlier rule decided.
void DecideTurnOrder(Battler* a, Battler* b, BattleSide* sideA, BattleSide* sideB, int8_t priorityA, int8_t priorityB,
                     bool drawRandom);
