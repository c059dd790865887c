// Functions of the damage rules that the ability triggers call, declared here
// with their stand-in bodies until the damage rules land with the real ones;
// both files then go.
#pragma once

#include <cstdint>

#include "battle/battle_state.h"

// Type effectiveness of a skill used by side `side`: with skill id 0 the
// attacker's effective chosen skill, else that skill as stored; null battlers
// are the two sides' (the defender the other side). 0 means no effect.
long double CalcTypeEffectiveness(int side, Battler* attacker, uint16_t skillId, Battler* defender);
