// Small helpers shared by the turn's phases (send-out, escape, item, switch,
// result, end of turn): the scene services, shown names and the ailment bytes.
#pragma once

#include <cstdint>

#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/command_packet.h"
#include "battle/turn_phases.h"

inline BattleSceneServices& Scene() { return GetBattleSceneServices(); }

// "%s" or "Enemy %s" of the side's shown puppet name.
inline void ShownName(char out[32], int side) { FormatBattlerName(out, side, GetBattler(side).shownName); }

// A lone second ailment moves into the empty first byte.
inline void NormaliseAilmentBytes(PuppetSlot& slot) {
    if (slot.ailment1 == 0 && slot.ailment2 != 0) {
        slot.ailment1 = slot.ailment2;
        slot.ailment2 = 0;
    }
}

// Side index of a side record of the switch-in order (0 when unset).
inline int SideOf(const BattleSide* side) { return side && side->sideIndex == 1 ? 1 : 0; }
inline int SwitchOrderSide(int order) {
    const BattleState& state = GetBattleState();
    return SideOf(order == 0 ? state.switchFirst : state.switchSecond);
}

// A network battle, a replay or a rule battle against a doll operator: the
// battle ends by surrender and the result follows.
inline bool IsRuleBattle() {
    const BattleState& state = GetBattleState();
    return state.battleType == BattleNetwork || state.battleType == BattleReplay ||
           (state.battleType == BattleOperator && state.ruleBattle);
}
