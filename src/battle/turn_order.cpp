/*
 * Compares the two battlers to settle who enters first and who acts first, and stores the answer
 * in the battle state as side pointers plus a 0 or 1 index on each battler. Both decisions take
 * Speed from one helper and let terrain Genbu turn the comparison round. The turn order tries its
 * rules in sequence, and a later rule counts only while the order is still undecided.
 */
#include "battle/turn_order.h"

#include "battle/battle_random.h"
#include "battle/battler.h"
#include "data/ability_ids.h"
#include "data/item_ids.h"

namespace {

// One draw of the table; its lowest bit.
int DrawTieBit() { return BattleRandom(1) & 1; }

}  // namespace

// Speed for both orders: the effective Speed, doubled while the side's
// tailwindTurns is above 0, held as a signed 16-bit value.
static int16_t GetTurnOrderSpeed(Battler& b) {
    const int speed = GetEffectiveStat(b, StatSpeed, 0, 1, 0);
    return int16_t(int8_t(b.tailwindTurns) > 0 ? speed * 2 : speed);
}

void DecideSwitchInOrder() {
    BattleState& state = GetBattleState();
    int16_t s0 = GetTurnOrderSpeed(GetBattler(0));
    int16_t s1 = GetTurnOrderSpeed(GetBattler(1));
    if (GetFieldState().terrain == TerrainGenbu) {
        const int16_t t = s0;
        s0 = s1;
        s1 = t;
    }
    int first;
    // Speeds 120 and 80 put side 0 first; on Genbu the swap above makes them 80 and 120, so side 1
    // goes first. On a tie, bit 1 picks side 0 where hostFlag is 1 and side 1 where it is 0.
    if (s0 > s1) first = 0;
    else if (s0 < s1) first = 1;
    else first = DrawTieBit() == GetBattleSide(0).hostFlag ? 0 : 1;
    state.switchFirst = &GetBattleSide(first);
    state.switchSecond = &GetBattleSide(1 - first);
    GetBattler(first).switchOrderIndex = 0;
    GetBattler(1 - first).switchOrderIndex = 1;
}

void DecideTurnOrder(Battler* a, Battler* b, BattleSide* sideA, BattleSide* sideB, int8_t priorityA, int8_t priorityB,
                     bool drawRandom) {
    if (!a) a = &GetBattler(0);
    if (!b) b = &GetBattler(1);
    if (!sideA) sideA = &GetBattleSide(0);
    if (!sideB) sideB = &GetBattleSide(1);
    enum { Undecided, AFirst, BFirst } order = Undecided;
    if (priorityA > priorityB) order = AFirst;
    else if (priorityB > priorityA) order = BFirst;
    if (order == Undecided) {
        if (BattlerHasItem(*a, kMovesLastItem))
            order = BFirst;
        else if (BattlerHasItem(*b, kMovesLastItem))
            order = AFirst;
    }
    if (order == Undecided) {
        const bool aMovesLast = a->ability == kAbilityMovesLast, bMovesLast = b->ability == kAbilityMovesLast;
        if (aMovesLast && !bMovesLast) order = BFirst;
        else if (bMovesLast && !aMovesLast) order = AFirst;
    }
    if (order == Undecided) {
        const int16_t sa = GetTurnOrderSpeed(*a), sb = GetTurnOrderSpeed(*b);
        const bool reversed = GetFieldState().terrain == TerrainGenbu;
        if (sa != sb) order = (sa > sb) != reversed ? AFirst : BFirst;
    }
    // Drawn before the test below so that the table advances equally whether or not there is a
    // tie. Without a draw the bit counts as 0.
    const int bit = drawRandom ? DrawTieBit() : 0;
    if (order == Undecided) order = bit == sideA->hostFlag ? AFirst : BFirst;

    BattleState& state = GetBattleState();
    BattleSide* first = order == AFirst ? sideA : sideB;
    state.turnFirst = first;
    // The second side is found from sideIndex, so sideA must be side 0 and sideB side 1.
    state.turnSecond = first->sideIndex == 0 ? sideB : sideA;
    (order == AFirst ? a : b)->turnOrderIndex = 0;
    (order == AFirst ? b : a)->turnOrderIndex = 1;
}
