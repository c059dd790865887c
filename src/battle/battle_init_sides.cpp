// Kept alone in its file: the program calls it before start-up.
#include "battle/battle_state.h"

void InitBattleSides() {
    InitBattleSide(GetBattleSide(0));
    InitBattleSide(GetBattleSide(1));
}
