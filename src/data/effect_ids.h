// Skill effect ids (the effect rules of the skill table), each named by what
// the effect does. The skill rules key their registry rows by these names and
// name an effect's own check and apply handlers after it.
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
constexpr uint16_t kEffectMultiHit = 53;        // two to five strikes
constexpr uint16_t kEffectTwoStrikes = 224;     // two strikes
constexpr uint16_t kEffectWindCharge = 55;      // wind on the first turn, the strike on the second
constexpr uint16_t kEffectConcentrate = 145;    // concentration on the first turn, the strike on the second
constexpr uint16_t kEffectAbsorbLight = 166;    // light on the first turn, the strike on the second
constexpr uint16_t kEffectShadowHide = 169;     // hidden in the shadows on the first turn, the strike on the second
constexpr uint16_t kEffectMistCharge = 235;     // mist on the first turn, the strike on the second
constexpr uint16_t kEffectRampage = 150;        // strikes for turns, then confuses the user
constexpr uint16_t kEffectRandomSkills = 151;   // uses random skills while Stopped
constexpr uint16_t kEffectNoSkillsLeft = 1023;  // the skill used with no usable skill left: recoil of a third of max HP
constexpr uint16_t kEffectRecoilBlow = 124;     // a blow that recoils when it misses
constexpr uint16_t kEffectDrainHalf = 141;      // heals half the damage dealt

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

// Stat stages: the user's raises, the target's drops, and the changes of damaging skills (Hit).
constexpr uint16_t kEffectFoAtkUp = 7;                       // the user's FoAtk +1
constexpr uint16_t kEffectFoDefUp = 8;                       // the user's FoDef +1
constexpr uint16_t kEffectSpAtkUp = 9;                       // the user's SpAtk +1
constexpr uint16_t kEffectSpDefUp = 10;                      // the user's SpDef +1
constexpr uint16_t kEffectSpeedUp = 11;                      // the user's Speed +1
constexpr uint16_t kEffectFoAtkDown = 12;                    // the target's FoAtk -1
constexpr uint16_t kEffectFoDefDown = 13;                    // the target's FoDef -1
constexpr uint16_t kEffectSpAtkDown = 14;                    // the target's SpAtk -1
constexpr uint16_t kEffectSpDefDown = 15;                    // the target's SpDef -1
constexpr uint16_t kEffectSpeedDown = 16;                    // the target's Speed -1
constexpr uint16_t kEffectFoAtkUpHit = 29;                   // with the chance, the user's FoAtk +1
constexpr uint16_t kEffectFoDefUpHit = 30;                   // with the chance, the user's FoDef +1
constexpr uint16_t kEffectSpAtkUpHit = 31;                   // with the chance, the user's SpAtk +1
constexpr uint16_t kEffectSpDefUpHit = 32;                   // with the chance, the user's SpDef +1
constexpr uint16_t kEffectSpeedUpHit = 33;                   // with the chance, the user's Speed +1
constexpr uint16_t kEffectFoAtkDownHit = 34;                 // with the chance, the target's FoAtk -1
constexpr uint16_t kEffectFoDefDownHit = 35;                 // with the chance, the target's FoDef -1
constexpr uint16_t kEffectSpAtkDownHit = 36;                 // with the chance, the target's SpAtk -1
constexpr uint16_t kEffectSpDefDownHit = 37;                 // with the chance, the target's SpDef -1
constexpr uint16_t kEffectSpeedDownHit = 38;                 // with the chance, the target's Speed -1
constexpr uint16_t kEffectFoAtkUp2 = 39;                     // the user's FoAtk +2
constexpr uint16_t kEffectFoDefUp2 = 40;                     // the user's FoDef +2
constexpr uint16_t kEffectSpAtkUp2 = 41;                     // the user's SpAtk +2
constexpr uint16_t kEffectSpDefUp2 = 42;                     // the user's SpDef +2
constexpr uint16_t kEffectSpeedUp2 = 43;                     // the user's Speed +2
constexpr uint16_t kEffectFoAtkDown2 = 44;                   // the target's FoAtk -2
constexpr uint16_t kEffectFoDefDown2 = 45;                   // the target's FoDef -2
constexpr uint16_t kEffectSpAtkDown2 = 46;                   // the target's SpAtk -2
constexpr uint16_t kEffectSpDefDown2 = 47;                   // the target's SpDef -2
constexpr uint16_t kEffectSpeedDown2 = 48;                   // the target's Speed -2
constexpr uint16_t kEffectOwnDefencesDownHit = 49;           // the user's FoDef and SpDef -1
constexpr uint16_t kEffectOwnSpAtkDown2Hit = 56;             // the user's SpAtk -2
constexpr uint16_t kEffectOwnFoAtkFoDefDownHit = 62;         // the user's FoAtk and FoDef -1
constexpr uint16_t kEffectAllStatsUpHit = 63;                // with the chance, the user's FoAtk to Speed +1 each
constexpr uint16_t kEffectRandomStatDownHit = 64;            // chance of -1 to a random one of the target's FoAtk-Speed
constexpr uint16_t kEffectRandomStatUpHit = 65;              // chance of +1 to a random one of the user's FoAtk-Speed
constexpr uint16_t kEffectSpAtkSpDefSpeedUp = 66;            // the user's SpAtk, SpDef and Speed +1
constexpr uint16_t kEffectSpAtkSpDefUp = 67;                 // the user's SpAtk and SpDef +1
constexpr uint16_t kEffectSpAtkSpeedUp = 68;                 // the user's SpAtk and Speed +1
constexpr uint16_t kEffectSpAtkUp3 = 69;                     // the user's SpAtk +3
constexpr uint16_t kEffectAttacksSpeedUp2DefencesDown = 70;  // the user's FoAtk, SpAtk, Speed +2, then FoDef, SpDef -1
constexpr uint16_t kEffectFoAtkFoDefUpSpeedDown = 71;        // the user's FoAtk and FoDef +1, then Speed -1
constexpr uint16_t kEffectFoAtkFoDefUp = 72;                 // the user's FoAtk and FoDef +1
constexpr uint16_t kEffectFoAtkSpeedUp = 73;                 // the user's FoAtk and Speed +1
constexpr uint16_t kEffectFoDefSpDefUp = 74;                 // the user's FoDef and SpDef +1
constexpr uint16_t kEffectFoDefUp3 = 75;                     // the user's FoDef +3
constexpr uint16_t kEffectFoAtkUpSpeedUp2 = 76;              // the user's FoAtk +1 and Speed +2
constexpr uint16_t kEffectSpDefDown2Hit = 77;                // with the chance, the target's SpDef -2
constexpr uint16_t kEffectAccuracyDownHit = 78;              // with the chance, the target's Accuracy -1
constexpr uint16_t kEffectEvasionUp = 79;                    // the user's Evasion +1
constexpr uint16_t kEffectEvasionUp2Mark = 80;               // the user's evasion mark, and its Evasion +2
constexpr uint16_t kEffectCritRateUp2 = 81;                  // the user's Crit Rate +2
constexpr uint16_t kEffectFoAtkFoDefAccuracyUp = 82;         // the user's FoAtk, FoDef and Accuracy +1
constexpr uint16_t kEffectFoAtkAccuracyUp = 83;              // the user's FoAtk and Accuracy +1
constexpr uint16_t kEffectRandomStatUp2 = 84;                // one random stat of the user that can still rise +2
constexpr uint16_t kEffectRandomStatUp = 85;                 // a random one of the user's FoAtk-Speed that can rise +1
constexpr uint16_t kEffectHalfHPForFoAtk = 87;               // half the user's max HP paid for FoAtk at its top
constexpr uint16_t kEffectResetTargetStages = 131;           // the target's stages back to 0 (Crit Rate kept)
constexpr uint16_t kEffectSwapAttackStages = 192;            // FoAtk and SpAtk stages exchanged with the target
constexpr uint16_t kEffectAverageAttacks = 193;              // FoAtk and SpAtk stats averaged with the target
constexpr uint16_t kEffectSwapDefenceStages = 194;           // FoDef and SpDef stages exchanged with the target
constexpr uint16_t kEffectAverageDefences = 195;             // FoDef and SpDef stats averaged with the target
constexpr uint16_t kEffectClearAllStages = 196;              // both dolls' stages back to 0
constexpr uint16_t kEffectChargeSpDefUp = 200;               // the user's SpDef +1, and it is charged
constexpr uint16_t kEffectAttacksUpInWeather = 201;          // the user's FoAtk and SpAtk +1, +2 in Calm or Aurora
constexpr uint16_t kEffectSwapOwnFoAtkFoDef = 202;           // the user's own FoAtk and FoDef stats exchanged
constexpr uint16_t kEffectCopyStages = 212;                  // the target's stages copied onto the user
constexpr uint16_t kEffectInvertStages = 218;                // the target's stages inverted
constexpr uint16_t kEffectOwnSpeedDownHit = 226;             // the user's Speed -1
constexpr uint16_t kEffectBoostAndCurse = 232;               // the target's FoAtk and SpAtk +2, then the reaper's curse
constexpr uint16_t kEffectMarkedStatUp2 = 233;               // +2 to the stat the user's mark names
constexpr uint16_t kEffectOwnFoAtkDown2Hit = 234;            // the user's FoAtk -2

// Ailments of status skills (Inflict), further chance ailments, seeds and countdowns.
constexpr uint16_t kEffectInflictPoison = 20;               // the target Poisoned
constexpr uint16_t kEffectInflictBurn = 21;                 // the target Burned
constexpr uint16_t kEffectInflictBlind = 22;                // the target Blinded
constexpr uint16_t kEffectInflictScare = 23;                // the target Scared
constexpr uint16_t kEffectInflictParalysis = 24;            // the target Paralyzed
constexpr uint16_t kEffectInflictStop = 25;                 // the target Stopped
constexpr uint16_t kEffectInflictConfusion = 26;            // the target confused
constexpr uint16_t kEffectInflictHeavyBurn = 28;            // the target Heavily Burned
constexpr uint16_t kEffectWeakenHit = 94;                   // with the chance, the target Weakened
constexpr uint16_t kEffectBadlyPoisonHit = 95;              // with the chance, the target Badly Poisoned
constexpr uint16_t kEffectRandomAilmentHit = 96;            // with the chance, the target Paralyzed, Blinded or Scared
constexpr uint16_t kEffectParalyzeRecoil = 98;              // recoil of a third of the damage; chance of Paralyzed
constexpr uint16_t kEffectBurnRecoil = 99;                  // recoil of a third of the damage; chance of Burned
constexpr uint16_t kEffectInflictWeakness = 101;            // the target Weakened
constexpr uint16_t kEffectInflictBurnBlind = 102;           // the target Burned and Blinded
constexpr uint16_t kEffectInflictScareConfusion = 103;      // the target Scared and confused
constexpr uint16_t kEffectInflictParalysisConfusion = 104;  // the target Paralyzed and confused
constexpr uint16_t kEffectScareRecoil = 108;                // recoil of a third of the damage; chance of Scared
constexpr uint16_t kEffectDrainSeed = 182;                  // a seed on the target that drains its HP
constexpr uint16_t kEffectDelayedStop = 188;                // the target Stopped next turn
constexpr uint16_t kEffectCalamity = 198;                   // both dolls faint in 3 turns
constexpr uint16_t kEffectPassAilments = 203;               // the user's ailments moved onto the target
constexpr uint16_t kEffectReaperMark = 206;                 // half the user's HP for the reaper's mark on the target
constexpr uint16_t kEffectInflictShock = 238;               // the target Shocked
constexpr uint16_t kEffectInflictPoisonBlind = 239;         // the target Poisoned and Blinded
constexpr uint16_t kEffectInflictPoisonScare = 240;         // the target Poisoned and Scared
constexpr uint16_t kEffectInflictBurnScare = 242;           // the target Burned and Scared
constexpr uint16_t kEffectInflictBlindConfusion = 246;      // the target Blinded and confused

// Plain damage, recoil, recharging, healing and the conditions of damaging skills.
constexpr uint16_t kEffectPlainDamage = 0;             // the damage is all there is to it
constexpr uint16_t kEffectRechargeNextTurn = 50;       // the user must recharge on its next turn
constexpr uint16_t kEffectRecoilThird = 51;            // recoil of a third of the damage dealt
constexpr uint16_t kEffectRecoilHalf = 52;             // recoil of half the damage dealt
constexpr uint16_t kEffectHealHalf = 54;               // heals half the user's max HP
constexpr uint16_t kEffectRecoilQuarter = 97;          // recoil of a quarter of the damage dealt
constexpr uint16_t kEffectBeforeFoeAttacks = 107;      // only against a target yet to act, with no Status skill chosen
constexpr uint16_t kEffectHealHalfSetAsideWind = 184;  // heals half the max HP; the user's Wind type set aside
constexpr uint16_t kEffectShareHP = 191;               // both dolls get half their HP sum

// Switching, items, marks, guards, restrictions, abilities and types.
constexpr uint16_t kEffectBlowAwayHit = 58;        // blows the target away after the hit
constexpr uint16_t kEffectOwnOffGuard = 127;       // the user off-guard: skills aimed at it cannot miss
constexpr uint16_t kEffectOffGuardHit = 128;       // with the chance, the target off-guard
constexpr uint16_t kEffectStealItem = 146;         // an empty-handed user steals the target's item
constexpr uint16_t kEffectBind = 149;              // the target constricted for 4 or 5 turns
constexpr uint16_t kEffectTakeAndUseItem = 172;    // takes the target's item and uses it at once
constexpr uint16_t kEffectFountainOfLife = 178;    // the user cannot leave and gains HP every turn
constexpr uint16_t kEffectEndure = 179;            // the user braces to survive this turn's damage
constexpr uint16_t kEffectMirage = 180;            // the user bounces this turn's Status skill back
constexpr uint16_t kEffectBlockLeaving = 183;      // the target cannot leave
constexpr uint16_t kEffectRestoreItem = 186;       // the used-up item back
constexpr uint16_t kEffectSwapAbilities = 190;     // the two dolls' abilities exchanged
constexpr uint16_t kEffectTakeAbility = 199;       // the user takes the target's ability
constexpr uint16_t kEffectFirstSkillType = 204;    // the user takes the type of its first skill
constexpr uint16_t kEffectCopyTypes = 205;         // the user takes the target's types
constexpr uint16_t kEffectUseFoeSkillFirst = 208;  // the target's chosen skill used first, stronger
constexpr uint16_t kEffectMagneticField = 209;     // the target's skills become Electric type
constexpr uint16_t kEffectAbilityActive = 210;     // the target's ability becomes Active
constexpr uint16_t kEffectGiveAbility = 211;       // the target takes the user's ability
constexpr uint16_t kEffectReduceSP = 213;          // 4 SP off the target's last skill
constexpr uint16_t kEffectClaim = 219;             // the target may not use a skill twice in a row
constexpr uint16_t kEffectWaterType = 220;         // the target becomes Water type
constexpr uint16_t kEffectTargetOffGuard = 221;    // the target off-guard
constexpr uint16_t kEffectButterflies = 222;       // the user gains HP every turn
constexpr uint16_t kEffectCopyTraits = 229;        // the target's traits copied onto the user
constexpr uint16_t kEffectFightImmune = 241;       // the user unaffected by Fighting skills
constexpr uint16_t kEffectReverseElements = 244;   // the target's type effectiveness reversed

// Weather, terrain and the conditions of a side.
constexpr uint16_t kEffectFieldProtect = 90;             // Field Protect on the user's side
constexpr uint16_t kEffectFieldBarrier = 91;             // Field Barrier on the user's side
constexpr uint16_t kEffectCurePartyAilments = 92;        // the user's whole party cured of its ailments
constexpr uint16_t kEffectCalmWeather = 152;             // calls Calm
constexpr uint16_t kEffectAuroraWeather = 153;           // calls Aurora
constexpr uint16_t kEffectHeavyFogWeather = 154;         // calls Heavy Fog
constexpr uint16_t kEffectDuststormWeather = 155;        // calls Duststorm
constexpr uint16_t kEffectSeiryuTerrain = 156;           // calls the Seiryu terrain
constexpr uint16_t kEffectSuzakuTerrain = 157;           // calls the Suzaku terrain
constexpr uint16_t kEffectByakkoTerrain = 158;           // calls the Byakko terrain
constexpr uint16_t kEffectWaterVeil = 162;               // Water Veil on the user's side
constexpr uint16_t kEffectWindGodsGrace = 175;           // Wind God's Grace on the user's side
constexpr uint16_t kEffectLuckyRainbow = 176;            // Lucky Rainbow on the user's side
constexpr uint16_t kEffectPowerSpot = 187;               // the Power Spot acts on the user's side in 2 turns
constexpr uint16_t kEffectStealthTrap = 214;             // Stealth Trap on the target's side
constexpr uint16_t kEffectBindTrap = 215;                // Bind Trap on the target's side
constexpr uint16_t kEffectPoisonTrap = 216;              // a Poison Trap layer on the target's side
constexpr uint16_t kEffectMineTrap = 217;                // a Mine Trap layer on the target's side
constexpr uint16_t kEffectSunshowerWeather = 236;        // calls Sunshower
constexpr uint16_t kEffectKohryuTerrain = 237;           // calls the Kohryu terrain
constexpr uint16_t kEffectStealBarriers = 245;           // the target's Magic Barrier and side guards taken over
constexpr uint16_t kEffectHeavyFogAndSuzaku = 247;       // Heavy Fog, then the Suzaku terrain
constexpr uint16_t kEffectAuroraAndByakko = 248;         // Aurora, then the Byakko terrain
constexpr uint16_t kEffectCalmAndSeiryu = 249;           // Calm, then the Seiryu terrain
constexpr uint16_t kEffectDuststormAndKohryu = 250;      // Duststorm, then the Kohryu terrain
constexpr uint16_t kEffectSunshowerAndGenbu = 251;       // Sunshower, then the Genbu terrain
constexpr uint16_t kEffectClearWeatherAndTerrain = 252;  // ends the weather, then the terrain

// Strikes in two turns: the first charges, the second strikes.
inline bool IsTwoTurnEffect(uint16_t effectId) {
    return effectId == kEffectWindCharge || effectId == kEffectConcentrate || effectId == kEffectAbsorbLight ||
           effectId == kEffectShadowHide || effectId == kEffectMistCharge;
}
