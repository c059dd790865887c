// Stand-ins for the phases whose rules come with the send-out, item, switch,
// escape, result and end-of-turn phases and the skill execution. Each does the
// least that keeps a battle moving through its phases, and is replaced, one at
// a time, by the real handler of the same name.
#include "battle/battle_phase.h"
#include "battle/battle_state.h"
#include "battle/battler.h"

// Sends out the first puppet that can fight on each side that has nobody out.
void RunSendOutPhase() {
    for (int s = 0; s < 2; ++s) {
        BattleSide& side = GetBattleSide(s);
        if (side.activeIndex != kNoActiveSlot) continue;
        for (int slot = 0; slot < 6; ++slot) {
            if (!CanSwitchToSlot(slot, side)) continue;
            side.activeIndex = uint8_t(slot);
            LoadActiveBattler(side);
            side.battler.onField = 1;
            break;
        }
    }
    PopBattlePhase(GetBattlePhaseQueue());
}

void RunEscapePhase() { PopBattlePhase(GetBattlePhaseQueue()); }

void RunItemPhase(int) { PopBattlePhase(GetBattlePhaseQueue()); }

void RunSwitchPhase(int) { PopBattlePhase(GetBattlePhaseQueue()); }

void RunEndOfTurnPhase() { PopBattlePhase(GetBattlePhaseQueue()); }

void RunResultPhase() { GetBattlePhaseQueue()[0] = uint8_t(BattlePhase::PhaseAftermath); }

int CheckBattleEnd() { return SumPartyHP(GetBattleSide(0)) > 0 && SumPartyHP(GetBattleSide(1)) > 0 ? 1 : 0; }
