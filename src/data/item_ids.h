// Item ids that the code asks for by what the item is. Items known only by
// their number (most held items of the battle rules) stay numbers where they
// are used.
#pragma once

#include <cstdint>

constexpr uint16_t kFirstRepelItem = 10;  // 10-12: the repel items, 100, 200 and 300 steps
constexpr uint16_t kLastRepelItem = 12;
constexpr uint16_t kCalmItem = 304;               // the held item of weather 1 (Calm); 305-308 follow for weathers 2-5
constexpr uint16_t kFirstTransformingItem = 341;  // 341-345: held items that change their holder's types
constexpr uint16_t kLastTransformingItem = 345;
constexpr uint16_t kFirstSkillCard = 385;  // card c is item 385 + c and teaches that item's skill
constexpr uint16_t kLastSkillCard = 512;
constexpr uint16_t kFirstExclusiveCardItem = 498;  // 498-512: a doll knows one skill of this group
constexpr uint16_t kFirstSealingItem = 531;        // 531-534: the four sealing items
constexpr uint16_t kLastSealingItem = 534;
constexpr uint16_t kBetterSealingItem = 532;  // sealing chance x1.5
constexpr uint16_t kStrongSealingItem = 533;  // sealing chance x2
constexpr uint16_t kSureSealingItem = 534;    // always seals
constexpr uint16_t kMoveFormItem = 581;
constexpr uint16_t kBoatItem = 584;
// Shows the town map. Its id is also the field item request of a travel that
// the town map chose.
constexpr uint16_t kTownMapItem = 579;
constexpr uint16_t kTravelItem = 585;  // the town map in travel mode
// Owning it offers the pause menu's encyclopedia (as its story flag does).
constexpr uint16_t kEncyclopediaItem = 577;

// The healing items, used from the bag on a doll of the party: 71-75 heal
// 20, 50, 100, 200 and 999 HP, 76 heals fully and cures, 77 and 78 revive
// with half and full HP, 79 cures the ailments, 92 raises the level by one,
// 93 turns the effort values into PP.
constexpr uint16_t kFirstHPHealItem = 71;
constexpr uint16_t kLastHPHealItem = 75;
constexpr uint16_t kFullHealItem = 76;
constexpr uint16_t kHalfReviveItem = 77;
constexpr uint16_t kFullReviveItem = 78;
constexpr uint16_t kAilmentCureItem = 79;
constexpr uint16_t kLevelUpItem = 92;
constexpr uint16_t kEffortResetItem = 93;
constexpr bool IsHealingItem(uint16_t item) {
    return (item >= kFirstHPHealItem && item <= kAilmentCureItem) || item == kLevelUpItem || item == kEffortResetItem;
}

// The item table's pocket byte of the bag's "Hold 1" pocket: only its items
// can be taken and used at once by a skill, or given back by an ability.
constexpr uint8_t kPocketHold1 = 2;
// The pocket of the items a battle can use from the bag.
constexpr uint8_t kPocketBattle = 5;
// The pocket of the key items (no shop sells them; receiving one plays its own
// jingle).
constexpr uint8_t kPocketKey = 6;

// --- Held items the battle rules test --------------------------------------------------
// Used up before a strike: 132-145 halve one strike of the type (id - 130),
// 146 of Warped; 201-215 raise one strike of the type (id - 200) x1.4, 216
// of Warped.
constexpr uint16_t kFirstResistItem = 132;
constexpr uint16_t kLastResistItem = 145;
constexpr uint16_t kResistItemTypeOffset = 130;
constexpr uint16_t kWarpedResistItem = 146;
constexpr uint16_t kFirstBoostItem = 201;
constexpr uint16_t kLastBoostItem = 215;
constexpr uint16_t kBoostItemTypeOffset = 200;
constexpr uint16_t kWarpedBoostItem = 216;
// Used up at a quarter of max HP (half with kAbilityEarlyPinchItems): 148-152
// raise the stat (id - 147) by 1.
constexpr uint16_t kFirstPinchStatItem = 148;
constexpr uint16_t kLastPinchStatItem = 152;
constexpr uint16_t kPinchStatItemOffset = 147;
constexpr uint16_t kPinchFoAtkItem = 148;
constexpr uint16_t kPinchFoDefItem = 149;
constexpr uint16_t kPinchSpAtkItem = 150;
constexpr uint16_t kPinchSpDefItem = 151;
constexpr uint16_t kPinchSpeedItem = 152;
constexpr uint16_t kPinchCriticalItem = 153;    // critical stage +1
constexpr uint16_t kPinchRandomStatItem = 154;  // a random stat +2
constexpr uint16_t kPinchAccuracyItem = 155;    // accuracy +1
constexpr uint16_t kPinchEvasionItem = 156;     // evasion +1
constexpr uint16_t kHalfHPHealItem = 161;       // at half HP: heals a quarter
constexpr uint16_t kHalfHPTwentyItem = 180;     // at half HP: heals 20
// Used up on an ailment: 165 cures everything, 166-173 one ailment each.
constexpr uint16_t kFirstCureItem = 165;
constexpr uint16_t kCureAllItem = 165;
constexpr uint16_t kCureParalysisItem = 166;
constexpr uint16_t kCureStopItem = 167;
constexpr uint16_t kCurePoisonItem = 168;
constexpr uint16_t kCureBurnItem = 169;
constexpr uint16_t kCureBlindnessItem = 170;
constexpr uint16_t kCureFearItem = 171;
constexpr uint16_t kCureWeaknessItem = 172;
constexpr uint16_t kCureConfusionItem = 173;
constexpr uint16_t kLastCureItem = 173;
constexpr uint16_t kUnsealItem = 177;          // ends locks, taunts, curses and claims
constexpr uint16_t kStageResetItem = 189;      // lowered stages back to 0
constexpr uint16_t kFullChargeItem = 190;      // a charging skill strikes at once
constexpr uint16_t kMirrorRiseItem = 222;      // copies the foe's stage rises
constexpr uint16_t kEjectFoeItem = 194;        // hit: the attacker is switched out
constexpr uint16_t kEjectSelfItem = 195;       // hit: the holder switches out
constexpr uint16_t kFloatStone = 219;          // Earth skills aimed at the holder miss
constexpr uint16_t kFocusHitFoDefItem = 224;   // hit by Focus: FoDef +1
constexpr uint16_t kSpreadHitSpDefItem = 225;  // hit by Spread: SpDef +1
constexpr uint16_t kFocusBoostItem = 261;      // Focus damage x1.1
constexpr uint16_t kSpreadBoostItem = 262;     // Spread damage x1.1
constexpr uint16_t kStrongHitBoostItem = 263;  // super effective damage x1.2
constexpr uint16_t kLifeCostItem = 264;        // damage x1.3, the holder loses HP after hitting
constexpr uint16_t kFocusLockItem = 265;       // held to one skill; Focus damage x1.5
constexpr uint16_t kSpreadLockItem = 266;      // held to one skill; Spread damage x1.5
constexpr uint16_t kSpeedLockItem = 267;       // held to one skill; Speed x1.5
constexpr uint16_t kRepeatBoostItem = 268;     // a repeated skill deals more each time
constexpr uint16_t kSlowItem = 269;            // Speed x0.5
constexpr uint16_t kAccuracyItem = 271;        // accuracy x1.1
constexpr uint16_t kLateAccuracyItem = 272;    // accuracy x1.2 moving second
constexpr uint16_t kDrainBoostItem = 274;      // drained HP x1.3
constexpr uint16_t kCriticalStageItem = 275;   // critical stage +1
constexpr uint16_t kBindBoostItem = 278;       // a bound foe loses a sixth instead of an eighth
constexpr uint16_t kFlinchItem = 279;          // its hits flinch 10% of the time
constexpr uint16_t kMovesLastItem = 281;       // the holder moves last among equal priorities
constexpr uint16_t kTurnEndHealItem = 282;     // heals 1/16 at the turn's end
constexpr uint16_t kPoisonTypeHealItem = 283;  // as kTurnEndHealItem for Poison types, else loses 1/16
constexpr uint16_t kSelfPoisonItem = 284;      // badly poisons the holder at the turn's end
constexpr uint16_t kSelfBurnItem = 285;        // heavily burns the holder at the turn's end
constexpr uint16_t kSureSwitchItem = 286;      // the holder can always switch or escape
constexpr uint16_t kFoDefNoStatusItem = 287;   // FoDef x1.5; no status skills
constexpr uint16_t kSpDefNoStatusItem = 288;   // SpDef x1.5; no status skills
constexpr uint16_t kWeakHitRecoilItem = 290;   // an attacker of power 70 or less loses 1/8
constexpr uint16_t kNoImmunityItem = 291;      // the holder's type immunities do not count
constexpr uint16_t kLongScreenItem = 292;      // screens it raises last 8 turns
constexpr uint16_t kExtremesItem = 293;        // super effective damage taken x2, others halved
constexpr uint16_t kNoCriticalItem = 294;      // takes no critical hits
constexpr uint16_t kLongWeatherItem = 303;     // any weather the holder brings lasts 8 turns
// 315-329: damage of the type (id - 314) x1.2; 330: Warped.
constexpr uint16_t kFirstTypeBoostItem = 315;
constexpr uint16_t kLastTypeBoostItem = 329;
constexpr uint16_t kTypeBoostItemOffset = 314;
constexpr uint16_t kWarpedTypeBoostItem = 330;
constexpr uint16_t kSureEscapeItem = 333;      // the next escape succeeds
constexpr uint16_t kPPBoostItem = 334;         // after a battle won: PP gained x2
constexpr uint16_t kExperienceBoostItem = 335; // after a battle won: experience gained x1.5
constexpr uint16_t kDoubleGrowthItemA = 338;   // after a battle won: experience and PP gained x2, as kDoubleGrowthItem
constexpr uint16_t kTrainedDoubleItem = 339;   // every stat but HP x2 for a trained puppet
constexpr uint16_t kMarkRecoilItem1 = 348;     // an attacker with mark 1 loses 1/8
constexpr uint16_t kMarkRecoilItem2 = 349;     // an attacker with mark 2 loses 1/8
constexpr uint16_t kNoFlinchItem = 350;        // never flinches
constexpr uint16_t kFewSkillsGuardItem = 351;  // damage taken x0.9 with an empty skill slot
constexpr uint16_t kOutlookGlasses = 352;      // shows the foe's item when sent out
constexpr uint16_t kSignatureBoostItem = 353;  // some skills x1.2
constexpr uint16_t kTrainedBoostItem = 354;    // every stat but HP x1.1 for a trained puppet
constexpr uint16_t kMoreEncountersItem = 355;  // held by the party's lead: half the steps to a wild doll
constexpr uint16_t kFewerEncountersItem = 356; // held by the party's lead: three times the steps
constexpr uint16_t kSealingThread = 358;       // the foe cannot withdraw itself by a skill
constexpr uint16_t kThornCharm = 184;          // a hitting attacker loses 1/8
constexpr uint16_t kBlackChoker = 198;         // a knock-out blow at full HP leaves 1 HP; used up
constexpr uint16_t kRetreatManual = 220;       // a super effective hit: FoAtk +2; used up
constexpr uint16_t kEvasionItem = 270;         // skills aimed at the holder: accuracy x0.9
constexpr uint16_t kBlackRing = 276;           // 10%: a knock-out blow at full HP leaves 1 HP
constexpr uint16_t kDoubleDropItem = 337;      // side 0 sent out holding it: wild dolls drop twice
constexpr uint16_t kSealingBoostItem = 340;    // the user's sealing chance x2
constexpr uint16_t kWildEscapeItem = 525;      // leaves a wild battle

inline bool IsRepelItem(uint16_t item) { return item >= kFirstRepelItem && item <= kLastRepelItem; }
inline bool IsSealingItem(uint16_t item) { return item >= kFirstSealingItem && item <= kLastSealingItem; }
inline bool IsTransformingItem(uint16_t item) {
    return item >= kFirstTransformingItem && item <= kLastTransformingItem;
}

// --- Items the field's events give --------------------------------------------------------
constexpr uint16_t kReincarnationItem = 37;  // one is used up by each reincarnation; a network battle's reward
constexpr uint16_t kDoubleGrowthItem = 357;  // held: experience x2 and PP x2

// 517-525: items that the battle carries out when they are used from the bag
// in battle (the bag only closes); 525 is kWildEscapeItem, 517-524 do
// nothing there.
constexpr uint16_t kFirstFoeItem = 517;
constexpr uint16_t kLastFoeItem = 525;
// The items the bag hands to the battle: 517-525 and the sealing items.
inline bool IsBattleActionItem(uint16_t item) {
    return (item >= kFirstFoeItem && item <= kLastFoeItem) || IsSealingItem(item);
}
