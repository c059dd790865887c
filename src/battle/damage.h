// Hit check, critical hit, type effectiveness and the damage calculation.
// The AI estimates damage through the same CalcDamage with random factor 100
// and a skill id, which draws nothing and never counts a critical hit.
#pragma once

#include <cstdint>

#include "battle/battle_state.h"

// 1 hit, 0 miss for the acting side's effective skill; draws one battle
// random number on every call.
uint8_t HitCheck(int side);

// Null records default to the two sides by the side index.
uint8_t RollCriticalHit(BattleSide* defenderSide, BattleSide* ownSide, int side, Battler* own, Battler* defender,
                        uint16_t skillId, uint8_t roll);
// The type multiplier of the skill (the attacker's effective chosen skill, or
// the stored record of `skillId`) against the defender; 0 means no effect.
double CalcTypeEffectiveness(int side, Battler* attacker, uint16_t skillId, Battler* defender);
// Damage 0-999.
uint16_t CalcDamage(BattleSide* attackerSide, Battler* attacker, Battler* defender, int side, int32_t randomFactor,
                    uint8_t critical, BattleSide* defenderSide, uint16_t skillId);
