// Ability ids (rows of the ability table) that the battle rules test. Most
// abilities have no name of their own in the rules: each constant says what
// the ability does, its main effect first. Ranges name their first and last
// id; the element type an id of a range stands for is its offset.
#pragma once

#include <cstdint>

// --- Weather and terrain ---------------------------------------------------------------
constexpr uint16_t kAbilityBringsCalm = 100;         // sets weather Calm when sent out
constexpr uint16_t kAbilityBringsAurora = 101;       // sets weather Aurora when sent out
constexpr uint16_t kAbilityBringsHeavyFog = 102;     // sets weather Heavy Fog when sent out
constexpr uint16_t kAbilityBringsDuststorm = 103;    // sets weather Duststorm when sent out
constexpr uint16_t kAbilityBringsSunshower = 386;    // sets weather Sunshower when sent out
constexpr uint16_t kAbilityDuststormEvasion = 104;   // harder to hit in Duststorm; no Duststorm damage
constexpr uint16_t kAbilityDuststormFoAtk = 105;     // FoAtk x1.3 in Duststorm; no Duststorm damage
constexpr uint16_t kAbilityDuststormSpeed = 106;     // Speed x2 in Duststorm; no Duststorm damage
constexpr uint16_t kAbilityAuroraSpeed = 107;        // Speed x2 in Aurora
constexpr uint16_t kAbilityAuroraRecovery = 108;     // SpDef x1.5 in Aurora; heals 1/16 at the turn's end there
constexpr uint16_t kAbilityAuroraCure = 109;         // no ailments in Aurora; cured at the turn's end there
constexpr uint16_t kAbilityHeavyFogSpeed = 110;      // Speed x2 in Heavy Fog
constexpr uint16_t kAbilityHeavyFogSpAtk = 111;      // SpAtk x1.5 in Heavy Fog, but loses 1/8 at the turn's end
constexpr uint16_t kAbilityHeavyFogEvasion = 112;    // harder to hit in Heavy Fog
constexpr uint16_t kAbilityCalmSpecial = 113;        // SpAtk x1.5 and SpDef x1.5 in Calm
constexpr uint16_t kAbilityCalmGuard = 114;          // no ailments in Calm; heals 1/16 at the turn's end there
constexpr uint16_t kAbilityCalmFoDef = 115;          // FoDef x1.5 in Calm; heals 1/16 at the turn's end there
constexpr uint16_t kAbilitySuppressesWeather = 117;  // the weather has no effect while it is on the field
constexpr uint16_t kAbilitySunshowerFoAtk = 370;     // FoAtk x1.3 in Sunshower
constexpr uint16_t kAbilitySunshowerSpeed = 371;     // Speed x2 in Sunshower
constexpr uint16_t kAbilitySunshowerCure = 372;      // no ailments in Sunshower; cured at the turn's end there
constexpr uint16_t kAbilityEndlessWeather = 318;     // the weather it brings never runs out
constexpr uint16_t kAbilityLongTerrain = 319;        // the terrain it brings lasts 8 turns
constexpr uint16_t kAbilityWeatherDoubler = 320;     // FoAtk, SpAtk, FoDef and SpDef x2 in any weather
constexpr uint16_t kAbilityTerrainBarrier = 321;     // FoDef and SpDef x2 and no ailments on any terrain; hurts the foe
constexpr uint16_t kAbilityGenbuSlow = 323;          // Speed x0.5 on terrain Genbu
constexpr uint16_t kAbilitySuzakuHealer = 324;       // healing still heals on terrain Suzaku
constexpr uint16_t kAbilityByakkoAim = 325;          // on terrain Byakko: sure skills x1.2, never-missing ones x1.5
constexpr uint16_t kAbilitySeiryuMaster = 326;       // on terrain Seiryu: own-type bonus x2, immunities ignored
constexpr uint16_t kAbilityKohryuMaster = 327;       // on terrain Kohryu: keeps its held item, ignores foe stages
constexpr uint16_t kAbilityGenbuWater = 328;         // Water power x1.5 on Genbu; Earth damage taken halved there
constexpr uint16_t kAbilitySuzakuFire = 329;         // Fire power x1.5 on Suzaku; Water damage taken halved there
constexpr uint16_t kAbilityByakkoSteel = 330;        // Steel power x1.5 on Byakko; Fire damage taken halved there
constexpr uint16_t kAbilitySeiryuNature = 331;       // Nature power x1.5 on Seiryu; Steel damage taken halved there
constexpr uint16_t kAbilityKohryuEarth = 332;        // Earth power x1.5 on Kohryu; Nature damage taken halved there
constexpr uint16_t kAbilityFirstTurnsPower = 334;    // power x1.2 moving first in its first two turns, off Kohryu

// --- Element types ---------------------------------------------------------------------
// 123-136: damage of the type (id - 121) x1.5 at a third of max HP or less.
constexpr uint16_t kFirstPinchTypeAbility = 123;
constexpr uint16_t kLastPinchTypeAbility = 136;
constexpr uint16_t kPinchTypeAbilityOffset = 121;
constexpr uint16_t kAbilityPinchWarped = 137;    // Warped damage x1.5 at a third of max HP or less
constexpr uint16_t kAbilityPinchOwnTypes = 389;  // damage of its own types x1.5 at a third of max HP or less
// 138-151: a skill of the type (id - 136) aimed at the holder is caught.
constexpr uint16_t kFirstCatchTypeAbility = 138;
constexpr uint16_t kLastCatchTypeAbility = 151;
constexpr uint16_t kCatchTypeAbilityOffset = 136;
constexpr uint16_t kAbilityCatchesFire = 138;         // heals a third
constexpr uint16_t kAbilityCatchesWater = 139;        // heals a third
constexpr uint16_t kAbilityCatchesNature = 140;       // SpAtk +1
constexpr uint16_t kAbilityCatchesEarth = 141;        // nullified only, not in Duststorm; no Mine Trap
constexpr uint16_t kAbilityCatchesSteel = 142;        // FoAtk +1
constexpr uint16_t kAbilityCatchesWind = 143;         // Speed +1
constexpr uint16_t kAbilityCatchesElectric = 144;     // SpAtk +1
constexpr uint16_t kAbilityCatchesLight = 145;        // SpAtk +1
constexpr uint16_t kAbilityCatchesDark = 146;         // FoAtk +1
constexpr uint16_t kAbilityCatchesNether = 147;       // heals a third
constexpr uint16_t kAbilityCatchesPoison = 148;       // heals a third; no Poison Trap
constexpr uint16_t kAbilityCatchesFighting = 149;     // FoAtk +1
constexpr uint16_t kAbilityCatchesIllusion = 150;     // cures its ailments
constexpr uint16_t kAbilityCatchesSound = 151;        // FoAtk +1 and SpAtk +1
constexpr uint16_t kAbilityCatchesWarped = 152;       // cures its ailments
constexpr uint16_t kAbilityCatchesNetherFoAtk = 157;  // FoAtk +1 (the trigger only)
constexpr uint16_t kAbilityDarkDweller =
    120;  // catches Dark (heals a third); Light x1.5; heals in Heavy Fog, hurts in Aurora
constexpr uint16_t kAbilitySpeedFromBrightHits = 153;  // Electric, Light, Illusion: damage x0.8, Speed +1
constexpr uint16_t kAbilitySpeedFromGloomHits = 154;   // Dark, Nether, Poison: damage x0.8, Speed +1
constexpr uint16_t kAbilityHalvesLightAndDark = 155;   // Light and Dark damage taken halved
constexpr uint16_t kAbilitySpAtkFromSoundHits = 156;   // SpAtk +1 when hit by Sound
constexpr uint16_t kAbilityPiercesImmunity = 158;      // a type that would be immune counts as Dream
// 165-178: Void skills become the type (id - 163); 179 makes them Warped.
constexpr uint16_t kFirstVoidTypeAbility = 165;
constexpr uint16_t kLastVoidTypeAbility = 178;
constexpr uint16_t kVoidTypeAbilityOffset = 163;
constexpr uint16_t kAbilityVoidToWarped = 179;
// 347-361: damage of the type (id - 346) x1.4.
constexpr uint16_t kFirstTypeBoostAbility = 347;
constexpr uint16_t kLastTypeBoostAbility = 361;
constexpr uint16_t kTypeBoostAbilityOffset = 346;
constexpr uint16_t kAbilityWarpedBoost = 362;         // Warped damage x1.4
constexpr uint16_t kAbilityOwnTypeDouble = 289;       // the own-type bonus is x2
constexpr uint16_t kAbilityTakesSkillType = 282;      // takes the type of the skill it uses
constexpr uint16_t kAbilityWeakHitsDouble = 292;      // a not very effective hit deals x2
constexpr uint16_t kAbilityStrongHitsSoftened = 298;  // super effective hits taken x0.75
constexpr uint16_t kAbilityStrongHitsBoost = 374;     // super effective hits dealt x1.4
constexpr uint16_t kAbilityOnlyStrongHits = 313;      // only super effective skills affect it
constexpr uint16_t kAbilityOtherTypesWeaker = 342;    // hits without the own-type bonus x2/3, on both sides
constexpr uint16_t kAbilityAffinityTwist = 346;       // type effectiveness is inverted for everyone

// --- Ailments --------------------------------------------------------------------------
constexpr uint16_t kAbilityNoPoison = 180;          // never Poisoned or Badly Poisoned
constexpr uint16_t kAbilityNoBurns = 181;           // never Burned or Heavily Burned
constexpr uint16_t kAbilityActive = 182;            // never Stopped
constexpr uint16_t kAbilityNoParalysis = 184;       // never Paralyzed or Shocked
constexpr uint16_t kAbilityNoAilments = 185;        // no ailments at all
constexpr uint16_t kAbilityReflectsAilments = 189;  // an ailment it receives goes back to its giver
constexpr uint16_t kAbilityAilingSpeed = 190;       // Speed x1.5 with an ailment; paralysis does not slow it
constexpr uint16_t kAbilityAilingFoDef = 191;       // FoDef x1.5 with an ailment
constexpr uint16_t kAbilityPoisonedFoAtk = 192;     // FoAtk x1.5 while poisoned
constexpr uint16_t kAbilityPoisonHeals = 193;       // heals 1/8 while poisoned instead of losing HP
constexpr uint16_t kAbilityWakesFast = 194;         // the Stopped counter falls twice as fast
constexpr uint16_t kAbilityShedsAilments = 197;     // 30% chance to be cured at the turn's end
constexpr uint16_t kAbilityAilingFoAtk = 198;       // FoAtk x1.5 with an ailment; blindness does not weaken it
constexpr uint16_t kAbilityAilingSpAtk = 339;       // SpAtk x1.5 with an ailment; fear does not weaken it
constexpr uint16_t kAbilityHealthyRecovery = 316;   // heals 1/16 at the turn's end without an ailment
constexpr uint16_t kAbilityCuresOnSwitch = 299;     // its ailments are cured when it is withdrawn
constexpr uint16_t kAbilityHealsOnSwitch = 300;     // heals a third when withdrawn
constexpr uint16_t kAbilityAbsorbsPoison = 303;     // drain seeds hurt the drainer; absorbs poison
constexpr uint16_t kAbilityDrainBoost = 384;        // drained HP x1.3
constexpr uint16_t kAbilityHurtsStoppedFoe = 381;   // a Stopped foe loses 1/8 at the turn's end

// --- Entry -----------------------------------------------------------------------------
constexpr uint16_t kAbilityLowersSpAtk = 199;        // lowers the foe's SpAtk when sent out
constexpr uint16_t kAbilityLowersFoAtk = 200;        // lowers the foe's FoAtk when sent out
constexpr uint16_t kAbilityProjects = 201;           // copies the foe's ability when sent out
constexpr uint16_t kAbilityReadsDefence = 202;       // raises the attack that meets the foe's weaker defence
constexpr uint16_t kAbilityFrightened = 203;         // warns of the foe's super effective skills
constexpr uint16_t kAbilityIdentifies = 205;         // names the foe's ability and held item
constexpr uint16_t kAbilityNoItems = 252;            // no held item works for either side
constexpr uint16_t kAbilityCalmExpression = 268;     // slow and weak for five turns, then becomes kAbilitySerious
constexpr uint16_t kAbilitySerious = 400;            // SpAtk +1 and Speed +1 every turn
constexpr uint16_t kAbilityNoOneHitKnockOut = 296;   // one-hit skills fail; endures a hit at full HP
constexpr uint16_t kAbilityUnreasonable = 309;       // the foe's skills cost an extra SP
constexpr uint16_t kAbilityRemovesAbility = 338;     // the foe loses its ability when it is sent out
constexpr uint16_t kAbilityNoSideEffects = 341;      // no secondary effects; no raised priority
constexpr uint16_t kAbilityUsesTransformItem = 377;  // its transforming item changes its stats when sent out

// --- Forms -----------------------------------------------------------------------------
constexpr uint16_t kAbilityHalfHPForm = 311;      // changes appearance at half HP
constexpr uint16_t kAbilityStatsForm = 379;       // changes stats by the category of its skill
constexpr uint16_t kAbilityAppearanceForm = 382;  // changes appearance by the category of its skill
constexpr uint16_t kAbilityDisguise = 284;        // shows another party puppet until hit

// --- When aimed at, hit and hitting ---------------------------------------------------
constexpr uint16_t kAbilityUnflinching = 183;         // never flinches nor is blown away
constexpr uint16_t kAbilityUnflinching2 = 301;        // the same as kAbilityUnflinching
constexpr uint16_t kAbilityAttacksOnly = 186;         // the skill that allows only attacks does not affect it
constexpr uint16_t kAbilityUnrestricted = 187;        // holding and sealing skills do not affect it
constexpr uint16_t kAbilityItemThief = 250;           // steals an item after a hit; keeps its own; no item exchange
constexpr uint16_t kAbilityPriorityGuard = 340;       // priority skills do not affect it
constexpr uint16_t kAbilityWeakSkillGuard = 378;      // attacks of power 50 or less do not affect it
constexpr uint16_t kAbilityInfectious = 226;          // a weak hit passes this ability on ("Infectious")
constexpr uint16_t kAbilityFlinchChance = 255;        // its hits flinch 10% of the time
constexpr uint16_t kAbilityPoisonsOnHit = 256;        // its hits poison 30% of the time
constexpr uint16_t kAbilityKnockOutFoAtk = 290;       // FoAtk +1 after knocking the foe out
constexpr uint16_t kAbilityFastBreak = 343;           // two-turn skills strike at once, x0.9
constexpr uint16_t kAbilityPoisonsAttacker = 211;     // 30% poisons an attacker
constexpr uint16_t kAbilityBurnsAttacker = 213;       // 30% burns an attacker
constexpr uint16_t kAbilityShocksAttacker = 214;      // 30% shocks an attacker
constexpr uint16_t kAbilityConfusesAttacker = 215;    // 30% confuses an attacker
constexpr uint16_t kAbilityWeakensAttacker = 216;     // 30% weakens an attacker
constexpr uint16_t kAbilityBlindsAttacker = 217;      // 10% blinds a Focus attacker
constexpr uint16_t kAbilityScaresAttacker = 218;      // 10% scares a Spread attacker
constexpr uint16_t kAbilityFocusHitStance = 228;      // hit by Focus: FoDef -1, FoAtk +1, Speed +1
constexpr uint16_t kAbilityCriticalAnger = 234;       // a critical hit taken maxes its FoAtk
constexpr uint16_t kAbilityStrongHitRecoil = 208;     // an attacker of power 90 or more loses 1/8
constexpr uint16_t kAbilityStrongHitRecoil2 = 209;    // the same as kAbilityStrongHitRecoil
constexpr uint16_t kAbilityFinalRecoil = 210;         // knocked out by power 70 or more: the attacker loses 1/4
constexpr uint16_t kAbilityMarkRecoil1 = 368;         // an attacker with mark 1 loses 1/8
constexpr uint16_t kAbilityMarkRecoil2 = 369;         // an attacker with mark 2 loses 1/8
constexpr uint16_t kAbilitySlowsStrongHitters = 220;  // an attacker of power 80 or more: Speed -1
constexpr uint16_t kAbilityLowersFoAtkOfWeakHitters = 221;   // a not very effective attacker: FoAtk -1
constexpr uint16_t kAbilityLowersAttackOfWeakHitters = 222;  // a not very effective attacker: its attack stat -1
constexpr uint16_t kAbilityCursesSkill = 308;                // 30% curses the attacker's skill
// 363-367: hit, the holder's FoAtk, FoDef, SpAtk, SpDef or Speed rises by 1.
constexpr uint16_t kAbilityHitRaisesFoAtk = 363;
constexpr uint16_t kAbilityHitRaisesFoDef = 364;  // SpDef as well
constexpr uint16_t kAbilityHitRaisesSpAtk = 365;
constexpr uint16_t kAbilityHitRaisesSpDef = 366;
constexpr uint16_t kAbilityHitRaisesSpeed = 367;
constexpr uint16_t kAbilityBouncesSkills = 304;     // skills aimed at it go back to their user
constexpr uint16_t kAbilityNoCriticals = 295;       // takes no critical hits; endures a hit at full HP
constexpr uint16_t kAbilityNoIndirectDamage = 297;  // loses HP only to direct hits
constexpr uint16_t kAbilityNoRecoil = 236;          // takes no recoil from its own skills
constexpr uint16_t kAbilityShield = 305;            // secondary effects of skills do not reach it
constexpr uint16_t kAbilityRestrains = 376;         // a foe cannot withdraw itself by a skill

// --- Stats and stages ------------------------------------------------------------------
constexpr uint16_t kAbilityNoStatDrops = 261;        // its stages are not lowered by a foe
constexpr uint16_t kAbilityDropRaisesFoAtk = 262;    // a lowered stage raises FoAtk by 2
constexpr uint16_t kAbilityDropRaisesSpAtk = 263;    // a lowered stage raises SpAtk by 2
constexpr uint16_t kAbilityInvertsOwnChanges = 264;  // its stage changes are inverted
constexpr uint16_t kAbilityInvertsFoeChanges = 380;  // the foe's stage changes are inverted
constexpr uint16_t kAbilityIgnoresFoeStages = 265;
constexpr uint16_t kAbilityDoublesChanges = 310;    // its stage changes are doubled
constexpr uint16_t kAbilityRandomStages = 307;      // one stat +2 and another -1 every turn
constexpr uint16_t kAbilitySpeedEachTurn = 294;     // Speed +1 every turn
constexpr uint16_t kAbilityStatMirror = 385;        // the foe's rises and its own drops go to the other side
constexpr uint16_t kAbilityHalfHPWeak = 269;        // FoAtk and SpAtk halved at half HP or less
constexpr uint16_t kAbilitySpAtkInaccurate = 273;   // SpAtk x1.5; Spread skills accuracy x0.8
constexpr uint16_t kAbilityFoAtkInaccurate = 274;   // FoAtk x1.5; Focus skills accuracy x0.8
constexpr uint16_t kAbilitySpeedWithoutItem = 246;  // Speed x2 after losing its held item
constexpr uint16_t kAbilityFreshSpeed = 333;        // Speed x1.5 in its first two turns
constexpr uint16_t kAbilityAtOneHP = 337;           // at 1 HP: Speed x3 and damage x1.3

// --- Hits, damage and turn order ---------------------------------------------------
constexpr uint16_t kAbilityCriticalStage = 231;          // its critical stage +1
constexpr uint16_t kAbilityCriticalDamage = 232;         // its critical hits x2.25
constexpr uint16_t kAbilityRecoilBoost = 237;            // skills with recoil x1.2
constexpr uint16_t kAbilityTradesEffectsForPower = 258;  // no secondary effects; skills that have them x1.3
constexpr uint16_t kAbilityDoubleChance = 257;           // the chance of secondary effects doubled
constexpr uint16_t kAbilityAccuracyBoost = 278;          // accuracy x1.3
constexpr uint16_t kAbilitySureHits = 279;               // every skill it uses or meets hits
constexpr uint16_t kAbilityIgnoresEvasion = 280;   // ignores evasion; accuracy not lowered; never-missing skills x1.5
constexpr uint16_t kAbilityEvasiveToStatus = 314;  // status skills aimed at it less accurate
constexpr uint16_t kAbilitySpreadDouble = 275;     // Spread damage x2
constexpr uint16_t kAbilityFocusFighter = 317;     // Focus damage x2; Focus damage taken halved
constexpr uint16_t kAbilityFocusGuard = 315;       // Focus damage taken halved
constexpr uint16_t kAbilityFullHPGuard = 306;      // damage taken at full HP halved
constexpr uint16_t kAbilityMovesLast = 271;        // moves last among equal priorities; damage taken moving second x0.9
constexpr uint16_t kAbilityLateStrike = 286;       // damage x1.3 switched in second
constexpr uint16_t kAbilityWeakSkillBoost = 291;   // power 60 or less x1.5
constexpr uint16_t kAbilityDamageRecoil = 344;     // damage x1.2 but loses 1/10 after hitting
constexpr uint16_t kAbilityDoubleStrike = 345;     // damage x0.6 but strikes twice
constexpr uint16_t kAbilityRampageGuard = 387;     // rampage damage x0.9; a rampage does not confuse
constexpr uint16_t kAbilityNeutraliser = 335;      // the other side's damage abilities and terrain power do nothing
constexpr uint16_t kAbilityMaxHits = 288;          // multi-hit skills strike five times
constexpr uint16_t kAbilityBarrierPiercer = 287;   // passes a Magic Barrier
constexpr uint16_t kAbilityStatusPriority = 272;   // status skills priority +1
constexpr uint16_t kAbilityDrunkard = 267;         // ignores the foe's ability; "too drunk to move" every other turn
constexpr uint16_t kAbilityIgnoresFoeAbility = 293;
constexpr uint16_t kAbilityIgnoresAll = 390;       // ignores the foe's ability; its own items do nothing
constexpr uint16_t kAbilityNoOwnItems = 245;       // its held items do nothing
constexpr uint16_t kAbilityEarlyPinchItems = 253;  // pinch items at half HP instead of a quarter
constexpr uint16_t kAbilityRecoversItem = 121;     // a used-up pocket-2 item comes back
constexpr uint16_t kAbilitySureEscape = 302;       // can always run or switch
constexpr uint16_t kAbilityTrapsFoe = 160;         // the foe cannot switch, unless it has this ability
constexpr uint16_t kAbilityTrapsFighting = 161;    // a Fighting foe cannot switch
constexpr uint16_t kAbilityTrapsGrounded = 162;    // a foe without the Wind type cannot switch
constexpr uint16_t kAbilityTrapsNonPoison = 383;   // a foe without the Poison type cannot switch
