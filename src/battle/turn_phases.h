// Rules of the turn's phases that callers outside them use: the escape and
// seal chances, the trap losses, the random replacement pick, the check of a
// side's command packet, and the closing sequence.
#pragma once

#include <cstdint>

#include "battle/battle_state.h"
#include "battle/command_packet.h"

// (s0 + 16 - s1) x 5 from the two effective Speeds, at least 10; 100 when
// the escape is sure.
int EscapeChance(int s0Speed, int s1Speed, bool sure);
// The sealing items' chance out of 2000 against a target's level.
int SealChance(uint16_t item, int targetLevel, bool userHoldsBoost, bool sealInProgress);
// HP lost to the Mine Trap's layers (0 when immune); the AI's strategy A
// estimate passes weatherAware false, which always exempts kAbilityCatchesEarth.
int MineTrapLoss(const Battler& b, int layers, bool weatherAware);
// HP lost to the Stealth Trap (0 with kAbilityNoIndirectDamage).
int StealthTrapLoss(const Battler& b);
// Whether a side's packet may be used: switch slot 0-5 or 255, argument -1..3
// naming a skill the puppet has, item 0 or a battle item (for side 0 one in
// the bag). An invalid packet is never used.
bool IsCommandPacketValid(int side);
bool IsCommandPacketValid(int side, const CommandPacket& packet);
// Whether a side's decision, as the exchange hands it over in the current
// phase, is one the side may make there. The command phase: a valid packet
// (IsCommandPacketValid), switch kind 0 or 1 (the kind alone decides whether
// the side switches, whatever its menu command), and a switch names a slot the side can send out (a puppet, with HP, not
// out) from a puppet that may leave. The switch phases and the end of the
// turn, for a side not on the field: after a withdrawal a slot it can send
// out; after a faint 255 (its replacement comes at the end of the turn),
// except at the end of the turn while it has a puppet that can fight, which
// must then be named. Anything else would leave the battle unable to end.
bool IsDecisionAllowed(int side, const CommandPacket& packet);
// After the exchange gave up on the peer (or the replay): the battle-end
// check, then result, wrap-up and exit.
void CloseBattleAfterExchangeError();
// Writes result, wrap-up and exit at queue indices 1..3.
void QueueBattleClose(uint8_t* queue);
