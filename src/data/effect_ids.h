// Skill effect ids (the effect rules of the skill table) that the battle
// rules test, each named by what the effect does. Effects tested only by
// their own rule handlers stay numbers there.
#pragma once

#include <cstdint>

// Secondary ailments and flinching.
constexpr uint16_t kEffectPoison = 1;
constexpr uint16_t kEffectBurn = 2;
constexpr uint16_t kEffectBlind = 3;
constexpr uint16_t kEffectScare = 4;
constexpr uint16_t kEffectParalyze = 5;
constexpr uint16_t kEffectStop = 6;
constexpr uint16_t kEffectConfuse = 17;
constexpr uint16_t kEffectFlinch = 18;
constexpr uint16_t kEffectHighCritical = 19;        // critical stage +1 (sure at chance 100)
constexpr uint16_t kEffectBadlyPoison = 27;         // never misses when a Poison type uses it
constexpr uint16_t kEffectPoisonCritical = 93;      // Poisoned, and critical stage +1
constexpr uint16_t kEffectBurnCritical = 100;       // Burned, and critical stage +1
constexpr uint16_t kEffectPoisonWithoutItem = 147;  // Poisoned; usable only without a held item
constexpr uint16_t kEffectTargetFlinches = 223;     // the target flinches (status skill)

// Strikes, charges and multi-turn skills.
constexpr uint16_t kEffectMultiHit = 53;       // two to five strikes
constexpr uint16_t kEffectTwoStrikes = 224;    // two strikes
constexpr uint16_t kEffectWindCharge = 55;     // wind on the first turn, the strike on the second
constexpr uint16_t kEffectConcentrate = 145;   // concentration on the first turn, the strike on the second
constexpr uint16_t kEffectAbsorbLight = 166;   // light on the first turn, the strike on the second
constexpr uint16_t kEffectShadowHide = 169;    // hidden in the shadows on the first turn, the strike on the second
constexpr uint16_t kEffectMistCharge = 235;    // mist on the first turn, the strike on the second
constexpr uint16_t kEffectRampage = 150;       // strikes for turns, then confuses the user
constexpr uint16_t kEffectRandomSkills = 151;  // uses random skills while Stopped
constexpr uint16_t kEffectRecharge = 1023;     // the user must recharge afterwards
constexpr uint16_t kEffectRecoilBlow = 124;    // a blow that recoils when it misses
constexpr uint16_t kEffectDrainHalf = 141;     // heals half the damage dealt

// Accuracy, critical hits and damage.
constexpr uint16_t kEffectIgnoresStages = 132;       // the defender's stages do not count
constexpr uint16_t kEffectFoeAttack = 129;           // strikes with the defender's own attack
constexpr uint16_t kEffectOtherDefence = 130;        // strikes the defence of the other kind
constexpr uint16_t kEffectUnhinderedAttack = 123;    // x2 with an ailment; blindness and fear do not weaken it
constexpr uint16_t kEffectHalfDefence = 88;          // the user faints; the defence counts half
constexpr uint16_t kEffectSelfFaintWeaken = 89;      // the user faints; the target's FoAtk and SpAtk -2
constexpr uint16_t kEffectSelfFaintHP = 134;         // the user faints; deals its HP
constexpr uint16_t kEffectStrikesEvasionMark = 105;  // x2 and sure against a puppet with the evasion mark
constexpr uint16_t kEffectFirstTurnFlinch = 106;     // flinches; only on the user's first turn
constexpr uint16_t kEffectAfterFoe = 110;            // x2 when the defender has acted
constexpr uint16_t kEffectWithoutItem = 111;         // x2 when the attacker holds no item
constexpr uint16_t kEffectAgainstPoisoned = 112;     // x2 against a poisoned defender
constexpr uint16_t kEffectAgainstAilment = 113;      // x2 against a defender with an ailment
constexpr uint16_t kEffectAgainstHalfHP = 114;       // x2 against a defender below half HP
constexpr uint16_t kEffectAfterDamage = 115;         // x2 when the attacker took damage this turn
constexpr uint16_t kEffectRevenge = 116;             // x2 while the attacker's revenge counter runs
constexpr uint16_t kEffectOwnHP = 117;               // power by the attacker's HP
constexpr uint16_t kEffectFoeHP = 118;               // power by the defender's HP
constexpr uint16_t kEffectOwnStages = 119;           // power grows with the attacker's raised stages
constexpr uint16_t kEffectFoeStages = 120;           // power grows with the defender's raised stages
constexpr uint16_t kEffectClassPower = 121;          // power by the two species' classes
constexpr uint16_t kEffectLowHPPower = 122;          // the lower the attacker's HP, the higher the power
constexpr uint16_t kEffectSpeedRatio = 125;          // power by the defender's Speed over the attacker's
constexpr uint16_t kEffectFoeClass = 126;            // power by the defender's class
constexpr uint16_t kEffectLevelDamage = 133;         // deals the attacker's level (133-140: fixed damage)
constexpr uint16_t kEffectReturnFocus = 135;         // returns twice the Focus damage taken
constexpr uint16_t kEffectReturnSpread = 136;        // returns twice the Spread damage taken
constexpr uint16_t kEffectReturnHalf = 137;          // returns one and a half times the damage taken
constexpr uint16_t kEffectOneHitKnockOut = 138;      // 999 damage; accuracy of its own
constexpr uint16_t kEffectHalveHP = 139;             // deals half the defender's HP
constexpr uint16_t kEffectEvenHP = 140;              // brings the defender's HP down to the attacker's
constexpr uint16_t kEffectBreakScreens = 142;        // breaks the target side's screens
constexpr uint16_t kEffectKnockOffItem = 143;        // knocks the item off; x1.5 against some items
constexpr uint16_t kEffectHitsSwitching = 148;       // x2 against a doll that switches; strikes before it leaves
constexpr uint16_t kEffectWeatherPower = 163;        // x2 in weather; ends it
constexpr uint16_t kEffectTerrainPower = 164;        // x2 on a terrain; ends it
constexpr uint16_t kEffectClearsFog = 165;           // ends Calm or Heavy Fog; confuses
constexpr uint16_t kEffectPiercesShield = 170;       // passes a Force Shield
constexpr uint16_t kEffectAfterStatus = 228;         // x1.5 after the defender's status skill
constexpr uint16_t kEffectPiercesBarrier = 243;      // passes a Magic Barrier

// Status effects the rules around them test.
constexpr uint16_t kEffectBlowAway = 57;
constexpr uint16_t kEffectMagicBarrier = 59;
constexpr uint16_t kEffectHitAndWithdraw = 60;
constexpr uint16_t kEffectWithdrawPassStages = 61;
constexpr uint16_t kEffectLowerAndWithdraw = 86;
constexpr uint16_t kEffectUnhurtOnly = 109;   // fails when the user was hurt this turn
constexpr uint16_t kEffectLastResort = 144;   // usable only after the user's other skills
constexpr uint16_t kEffectGenbuTerrain = 159;
constexpr uint16_t kEffectWeatherType = 160;  // type by the weather
constexpr uint16_t kEffectTerrainType = 161;  // type by the terrain
constexpr uint16_t kEffectSupernaturalBorder = 167;
constexpr uint16_t kEffectThornedIvy = 168;
constexpr uint16_t kEffectClearOwnSide = 171;
constexpr uint16_t kEffectHoldToLastSkill = 173;
constexpr uint16_t kEffectAttacksOnly = 174;
constexpr uint16_t kEffectRest = 177;
constexpr uint16_t kEffectDeathBond = 181;
constexpr uint16_t kEffectUseLastSkill = 185;
constexpr uint16_t kEffectWhiteLilyDance = 189;  // the next doll sent out on the user's side is healed
constexpr uint16_t kEffectExchangeItems = 197;
constexpr uint16_t kEffectSealLastSkill = 207;
constexpr uint16_t kEffectSealTwoSkills = 225;
constexpr uint16_t kEffectPartyType = 227;  // type of a party doll
constexpr uint16_t kEffectForceShield = 230;
constexpr uint16_t kEffectSideGuards = 231;  // the user's side: Field Protect, Field Barrier, Lucky Rainbow

// Strikes in two turns: the first charges, the second strikes.
inline bool IsTwoTurnEffect(uint16_t effectId) {
    return effectId == kEffectWindCharge || effectId == kEffectConcentrate || effectId == kEffectAbsorbLight ||
           effectId == kEffectShadowHide || effectId == kEffectMistCharge;
}
