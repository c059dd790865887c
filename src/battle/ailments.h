// Status ailments in battle. Ailments 1-12 live in the active puppet's slot,
// in two bytes (at most two light ailments, or one heavy one alone; a lone
// second ailment is moved into the first byte before every test), with the
// Stopped counter in the slot's extra byte; Confusion (13) lives only in the
// Battler's confusionTurns. Slot ailments outlast switching and the battle.
#pragma once

#include <cstdint>

enum Ailment : uint8_t {
    AilmentNone = 0,
    AilmentPoisoned = 1,
    AilmentBurned = 2,
    AilmentBlinded = 3,
    AilmentScared = 4,
    AilmentWeakened = 5,
    AilmentParalyzed = 6,
    AilmentBadlyPoisoned = 7,
    AilmentHeavilyBurned = 8,
    AilmentStopped = 9,
    AilmentFainted = 10,
    AilmentShocked = 11,
    AilmentBadlyWeakened = 12,
    AilmentConfusion = 13,
};
constexpr int kAilmentCount = 14;
extern const char kAilmentNames[kAilmentCount][16];
// The name of an ailment id; "None" for ids out of range.
const char* AilmentName(int ailment);

// Answers of CanInflictAilment.
enum InflictCode : int {
    InflictOk = 0,
    InflictBlocked = 1,          // by the ailments present, or not allowed in a double
    InflictNoEffect = 2,         // already Blinded, Scared or confused
    InflictUpgrade = 3,          // already has this light ailment: it can be upgraded
    InflictAbilityProtects = 4,
    InflictTypeImmune = 5,
    InflictNotOnField = 6,
    InflictRainbow = 7,          // Lucky Rainbow protects the side
    InflictNotInflictable = 8,
};

// Whether side `side` can get `ailment` (with `second`, a double infliction,
// when non-zero); `ignoreTypes` skips the element immunities. No side effects
// but the normalisation of the ailment bytes.
int CanInflictAilment(int side, int ailment, uint8_t ignoreTypes, int second);

// Frame-stepped on the battle state's inflictStep (set it to 0 first): the
// ailment (upgraded where it may be) with its animation and message, without
// protections or reactions. 1 running, 0 done, -1 refused.
int InflictAilmentStep(int ailment, int side, uint8_t resonated, int second);

// Frame-stepped on the battle state's ailmentStep (set it to 0 first): the full
// infliction with the protection texts and the reflection by kAbilityReflectsAilments.
// 1 running, 0 done.
int InflictAilmentWithMessage(int ailment, int side, int second);
