// The records a battle lives in: the two battle sides (each with six party
// slots and the active puppet's Battler), the field's weather and terrain, and
// the battle-wide working values. They are static, exist for the whole run and
// are overwritten at every battle start; the rules take a side index (0 the
// player, 1 the opponent; the opponent of side s is 1 - s) or a Battler.
//
// BattleSide is a file and wire format: replays open with side 0 and side 1,
// 1443 bytes each, and the per-turn hash of a battle is taken over these bytes.
// Every offset is frozen below.
#pragma once

#include <cstddef>
#include <cstdint>

#include "battle/battle_phase.h"
#include "data/puppet.h"
#include "data/scene_ids.h"

struct __attribute__((packed)) BattleSlot {
    PuppetSlot puppet;      // its slotExtra is the Stopped counter in battle
    uint16_t startItem;     // held item at battle start
    uint16_t consumedItem;  // item used up in this battle
    uint8_t partyMark;      // 3 every slot, 1 a living puppet at battle start, 0 while sent out
    uint8_t reserved;
};
static_assert(sizeof(BattleSlot) == 165);
static_assert(offsetof(BattleSlot, startItem) == 159 && offsetof(BattleSlot, consumedItem) == 161);
static_assert(offsetof(BattleSlot, partyMark) == 163 && offsetof(BattleSlot, reserved) == 164);

// A reference to a party slot as four bytes: 0 is the static empty puppet (for
// activeSlot) or none (for consumedItemRef); 1 + 6 * side + index is that slot
// of the global battle sides. See BattlerSlot and GetBattlerConsumedItem.
using BattleSlotRef = uint32_t;

// What a battler's `command` holds: how it leaves the field this turn. The
// switch phase shows each its own text.
enum LeaveKind : uint8_t {
    LeaveNone = 0,       // it stays
    LeaveSwitch = 1,     // its trainer switches it ("... Come back!")
    LeaveWithdrawn = 2,  // a skill or item takes it back ("... has returned to ...")
    LeaveBlownAway = 3,  // blown away; the replacement is drawn at random
};

// A battler's pose (its spriteMode): which frames of its doll picture the
// battle scene shows. The rules (a strike, a faint), the battle scene's own
// animations (the send-out, the faint) and the skill animations set it.
enum DollPose : uint8_t {
    PoseNormal = 0,    // idle
    PoseActing = 1,    // the actor's frames, held on the last one while it acts
    PoseHit = 2,       // hit, with the hit sparks
    PoseHitStill = 3,  // hit, without them (a strike's damage)
    PoseFainting = 4,  // fainting, with the faint sub-frames
};

// The active puppet's battle state (bytes 0-379, reset at every send-out) and
// its side's lasting conditions (bytes 380-414).
struct __attribute__((packed)) Battler {
    int8_t statStages[6];   // [0] HP: always 0; [1..5] FoAtk..Speed, -6..+6
    int8_t critStage;       // 0..2
    int8_t evasionStage;    // -6..+6
    int8_t accuracyStage;   // -6..+6
    uint16_t shownSpecies;  // differs from species while a form or disguise shows
    uint8_t shownStyle;
    uint8_t shownLevel;
    char shownName[32];
    uint8_t shownExtra;     // the shown puppet's costume
    // Sprite drawing state of the battle scene and the skill animations.
    float spriteX, spriteY;           // offsets toward the opponent / downward
    float spriteAngle;
    float spriteScaleX, spriteScaleY;
    float spriteLevelB;               // second level, 255 at rest
    int32_t tintColour;
    float tintLevel;
    int32_t flashLevel;     // form-change flash 0..255
    float spriteAlpha;
    int32_t spriteColour;
    float spriteFade;
    int32_t statGlowKind;   // 1 raise, 2 drop, 0 none
    float statGlowLevel;    // 0..255
    uint8_t spriteByte;     // pose byte
    float barrierGlowA;
    float barrierGlowB;
    int32_t sideIndex;
    BattleSlotRef activeSlot;
    uint16_t species;
    uint8_t style;
    uint16_t ability;
    uint8_t mark;
    int16_t stats[6];       // HP (max), FoAtk, FoDef, SpAtk, SpDef, Speed at send-out
    uint16_t skills[4];
    uint8_t skillSP[4];
    int32_t skillCount;
    uint8_t type1;
    uint8_t type2;          // 0 = none
    uint16_t heldItem;      // at send-out; the rules read the live value (GetBattlerHeldItem)
    uint8_t onField;
    uint8_t command;        // LeaveKind: how it leaves the field this turn
    DollPose spriteMode;    // the pose; the name is the game's
    float hpBar[3];         // 190.0 = full
    uint8_t actedThisTurn;
    int32_t turnsOnField;
    uint8_t fainted;
    uint8_t skillFlags[4];
    int32_t badPoisonCount;
    int32_t heavyBurnCount;
    uint8_t reserved190;
    int32_t sealTurns;
    int32_t confusionTurns;
    uint8_t flinched;
    int32_t rechargeTurns;
    int32_t windTurns;        // the five charge counters
    int32_t concentrateTurns;
    int32_t lightTurns;
    int32_t shadowTurns;
    int32_t mistTurns;
    uint16_t barrierStrength;
    uint8_t magicBarrier;
    uint8_t keepStages;       // the next send-out keeps stages and turn state
    uint8_t evasionMark;
    int32_t stanceTurns;
    uint16_t bindSkill;
    int32_t bindTurns;
    int32_t restrictTurns;
    int32_t drunkTurns;
    uint8_t borderUp;
    uint8_t forceShieldUp;
    int32_t protectChain;
    uint8_t thornsUp;
    int32_t lockTurns;
    int32_t lockSlot;
    int32_t tauntTurns;
    uint8_t endureUp;
    uint8_t drainSeeded;
    uint8_t noLeave;
    uint8_t mirageUp;
    uint8_t windTypeLost;
    uint8_t copyLastSkill;
    int32_t delayedAilmentTurns;
    uint8_t fountainOfLife;
    int32_t calamityTurns;
    uint8_t charged;
    uint8_t shinigamiMark;
    int32_t cursedSlotA;
    int32_t cursedSlotB;
    int32_t curseTurns;
    int32_t copyFoeSkill;
    uint8_t magneticField;
    uint8_t claimFlag;
    int32_t claimedSlot;
    uint8_t butterflyFlit;
    uint8_t fightImmune;
    uint8_t elementReversed;
    int32_t hitCount;
    int32_t randomSkillTurns;
    uint16_t damageThisTurn;
    uint16_t valueThisTurn;
    uint16_t damageLastTurn;
    uint16_t valueLastTurn;
    uint16_t skillReceived;
    uint16_t chosenSkill;
    uint16_t lastChosenSkill;
    uint16_t skillUsed;
    int32_t commandArg;
    int32_t lastCommandArg;
    int32_t lastUsedSlot;
    uint8_t stealthTrapHit;
    uint8_t bindTrapHit;
    uint8_t poisonTrapHit;
    uint8_t mineTrapHit;
    uint8_t disguised;
    uint8_t halfHPForm;  // 1 while in the form of kAbilityHalfHPForm
    uint8_t typeChangedByAbility;
    uint8_t hiddenA;
    uint8_t turnParity;
    uint8_t entryAbilityDone;
    int32_t abilityCounter;
    BattleSlotRef consumedItemRef;
    uint8_t strikeBoostFlag;
    uint8_t entryItemShown;
    uint8_t strikeGuardFlag;
    uint8_t deathBond;
    uint8_t hiddenB;
    int32_t repeatSlot;
    int32_t sameSkillChain;
    int32_t appearanceForm;  // the form of kAbilityAppearanceForm shown (formSelector 0-2)
    uint8_t statsForm;       // 1 while in the form of kAbilityStatsForm
    // The side's lasting conditions.
    int32_t faintStamp;
    int32_t switchOrderIndex;
    int32_t turnOrderIndex;
    uint8_t fieldBarrierTurns;
    uint8_t fieldProtectTurns;
    uint8_t rainbowTurns;
    uint8_t waterVeilTurns;
    uint8_t tailwindTurns;
    uint8_t revengeTurns;
    uint8_t powerSpotTurns;
    uint8_t powerSpotFlag;
    uint16_t powerSpotA;
    uint16_t powerSpotB;
    uint8_t whiteLilyPending;
    uint8_t stealthTrap;
    uint8_t bindTrap;
    int32_t poisonTrap;
    int32_t mineTrap;
};
static_assert(sizeof(Battler) == 415);
static_assert(offsetof(Battler, critStage) == 6 && offsetof(Battler, evasionStage) == 7);
static_assert(offsetof(Battler, accuracyStage) == 8 && offsetof(Battler, shownSpecies) == 9);
static_assert(offsetof(Battler, shownStyle) == 11 && offsetof(Battler, shownLevel) == 12);
static_assert(offsetof(Battler, shownName) == 13 && offsetof(Battler, shownExtra) == 45);
static_assert(offsetof(Battler, spriteX) == 46 && offsetof(Battler, spriteY) == 50);
static_assert(offsetof(Battler, spriteAngle) == 54 && offsetof(Battler, spriteScaleX) == 58);
static_assert(offsetof(Battler, spriteScaleY) == 62 && offsetof(Battler, spriteLevelB) == 66);
static_assert(offsetof(Battler, tintColour) == 70 && offsetof(Battler, tintLevel) == 74);
static_assert(offsetof(Battler, flashLevel) == 78 && offsetof(Battler, spriteAlpha) == 82);
static_assert(offsetof(Battler, spriteColour) == 86 && offsetof(Battler, spriteFade) == 90);
static_assert(offsetof(Battler, statGlowKind) == 94 && offsetof(Battler, statGlowLevel) == 98);
static_assert(offsetof(Battler, spriteByte) == 102 && offsetof(Battler, barrierGlowA) == 103);
static_assert(offsetof(Battler, barrierGlowB) == 107 && offsetof(Battler, sideIndex) == 111);
static_assert(offsetof(Battler, activeSlot) == 115 && offsetof(Battler, species) == 119);
static_assert(offsetof(Battler, style) == 121 && offsetof(Battler, ability) == 122);
static_assert(offsetof(Battler, mark) == 124 && offsetof(Battler, stats) == 125);
static_assert(offsetof(Battler, skills) == 137 && offsetof(Battler, skillSP) == 145);
static_assert(offsetof(Battler, skillCount) == 149 && offsetof(Battler, type1) == 153);
static_assert(offsetof(Battler, type2) == 154 && offsetof(Battler, heldItem) == 155);
static_assert(offsetof(Battler, onField) == 157 && offsetof(Battler, command) == 158);
static_assert(offsetof(Battler, spriteMode) == 159 && offsetof(Battler, hpBar) == 160);
static_assert(offsetof(Battler, actedThisTurn) == 172 && offsetof(Battler, turnsOnField) == 173);
static_assert(offsetof(Battler, fainted) == 177 && offsetof(Battler, skillFlags) == 178);
static_assert(offsetof(Battler, badPoisonCount) == 182 && offsetof(Battler, heavyBurnCount) == 186);
static_assert(offsetof(Battler, reserved190) == 190 && offsetof(Battler, sealTurns) == 191);
static_assert(offsetof(Battler, confusionTurns) == 195 && offsetof(Battler, flinched) == 199);
static_assert(offsetof(Battler, rechargeTurns) == 200 && offsetof(Battler, windTurns) == 204);
static_assert(offsetof(Battler, concentrateTurns) == 208 && offsetof(Battler, lightTurns) == 212);
static_assert(offsetof(Battler, shadowTurns) == 216 && offsetof(Battler, mistTurns) == 220);
static_assert(offsetof(Battler, barrierStrength) == 224 && offsetof(Battler, magicBarrier) == 226);
static_assert(offsetof(Battler, keepStages) == 227 && offsetof(Battler, evasionMark) == 228);
static_assert(offsetof(Battler, stanceTurns) == 229 && offsetof(Battler, bindSkill) == 233);
static_assert(offsetof(Battler, bindTurns) == 235 && offsetof(Battler, restrictTurns) == 239);
static_assert(offsetof(Battler, drunkTurns) == 243 && offsetof(Battler, borderUp) == 247);
static_assert(offsetof(Battler, forceShieldUp) == 248 && offsetof(Battler, protectChain) == 249);
static_assert(offsetof(Battler, thornsUp) == 253 && offsetof(Battler, lockTurns) == 254);
static_assert(offsetof(Battler, lockSlot) == 258 && offsetof(Battler, tauntTurns) == 262);
static_assert(offsetof(Battler, endureUp) == 266 && offsetof(Battler, drainSeeded) == 267);
static_assert(offsetof(Battler, noLeave) == 268 && offsetof(Battler, mirageUp) == 269);
static_assert(offsetof(Battler, windTypeLost) == 270 && offsetof(Battler, copyLastSkill) == 271);
static_assert(offsetof(Battler, delayedAilmentTurns) == 272 && offsetof(Battler, fountainOfLife) == 276);
static_assert(offsetof(Battler, calamityTurns) == 277 && offsetof(Battler, charged) == 281);
static_assert(offsetof(Battler, shinigamiMark) == 282 && offsetof(Battler, cursedSlotA) == 283);
static_assert(offsetof(Battler, cursedSlotB) == 287 && offsetof(Battler, curseTurns) == 291);
static_assert(offsetof(Battler, copyFoeSkill) == 295 && offsetof(Battler, magneticField) == 299);
static_assert(offsetof(Battler, claimFlag) == 300 && offsetof(Battler, claimedSlot) == 301);
static_assert(offsetof(Battler, butterflyFlit) == 305 && offsetof(Battler, fightImmune) == 306);
static_assert(offsetof(Battler, elementReversed) == 307 && offsetof(Battler, hitCount) == 308);
static_assert(offsetof(Battler, randomSkillTurns) == 312 && offsetof(Battler, damageThisTurn) == 316);
static_assert(offsetof(Battler, valueThisTurn) == 318 && offsetof(Battler, damageLastTurn) == 320);
static_assert(offsetof(Battler, valueLastTurn) == 322 && offsetof(Battler, skillReceived) == 324);
static_assert(offsetof(Battler, chosenSkill) == 326 && offsetof(Battler, lastChosenSkill) == 328);
static_assert(offsetof(Battler, skillUsed) == 330 && offsetof(Battler, commandArg) == 332);
static_assert(offsetof(Battler, lastCommandArg) == 336 && offsetof(Battler, lastUsedSlot) == 340);
static_assert(offsetof(Battler, stealthTrapHit) == 344 && offsetof(Battler, bindTrapHit) == 345);
static_assert(offsetof(Battler, poisonTrapHit) == 346 && offsetof(Battler, mineTrapHit) == 347);
static_assert(offsetof(Battler, disguised) == 348 && offsetof(Battler, halfHPForm) == 349);
static_assert(offsetof(Battler, typeChangedByAbility) == 350 && offsetof(Battler, hiddenA) == 351);
static_assert(offsetof(Battler, turnParity) == 352 && offsetof(Battler, entryAbilityDone) == 353);
static_assert(offsetof(Battler, abilityCounter) == 354 && offsetof(Battler, consumedItemRef) == 358);
static_assert(offsetof(Battler, strikeBoostFlag) == 362 && offsetof(Battler, entryItemShown) == 363);
static_assert(offsetof(Battler, strikeGuardFlag) == 364 && offsetof(Battler, deathBond) == 365);
static_assert(offsetof(Battler, hiddenB) == 366 && offsetof(Battler, repeatSlot) == 367);
static_assert(offsetof(Battler, sameSkillChain) == 371 && offsetof(Battler, appearanceForm) == 375);
static_assert(offsetof(Battler, statsForm) == 379 && offsetof(Battler, faintStamp) == 380);
static_assert(offsetof(Battler, switchOrderIndex) == 384 && offsetof(Battler, turnOrderIndex) == 388);
static_assert(offsetof(Battler, fieldBarrierTurns) == 392 && offsetof(Battler, fieldProtectTurns) == 393);
static_assert(offsetof(Battler, rainbowTurns) == 394 && offsetof(Battler, waterVeilTurns) == 395);
static_assert(offsetof(Battler, tailwindTurns) == 396 && offsetof(Battler, revengeTurns) == 397);
static_assert(offsetof(Battler, powerSpotTurns) == 398 && offsetof(Battler, powerSpotFlag) == 399);
static_assert(offsetof(Battler, powerSpotA) == 400 && offsetof(Battler, powerSpotB) == 402);
static_assert(offsetof(Battler, whiteLilyPending) == 404 && offsetof(Battler, stealthTrap) == 405);
static_assert(offsetof(Battler, bindTrap) == 406 && offsetof(Battler, poisonTrap) == 407);
static_assert(offsetof(Battler, mineTrap) == 411);
// Bytes from here on survive a send-out.
constexpr size_t kBattlerLastingOffset = 380;

constexpr uint8_t kNoActiveSlot = 255;

struct __attribute__((packed)) BattleSide {
    uint8_t hostFlag;        // tie-break bit: 0 side 0, 1 side 1 locally
    char trainerName[32];
    int32_t sideIndex;
    uint8_t activeIndex;     // 0-5, kNoActiveSlot = nobody out
    BattleSlot slots[6];
    Battler battler;
};
static_assert(sizeof(BattleSide) == 1443);
static_assert(offsetof(BattleSide, trainerName) == 1 && offsetof(BattleSide, sideIndex) == 33);
static_assert(offsetof(BattleSide, activeIndex) == 37 && offsetof(BattleSide, slots) == 38);
static_assert(offsetof(BattleSide, battler) == 1028);
constexpr size_t kBattleSideBytes = sizeof(BattleSide);

enum Weather : uint8_t { WeatherNone, WeatherCalm, WeatherAurora, WeatherHeavyFog, WeatherDuststorm, WeatherSunshower };
enum Terrain : uint8_t { TerrainNone, TerrainSeiryu, TerrainSuzaku, TerrainByakko, TerrainGenbu, TerrainKohryu };

struct FieldState {
    uint8_t weather;
    uint8_t terrain;
    uint8_t shownWeather;
    uint8_t shownTerrain;
    int32_t weatherTurns;
    int32_t terrainTurns;
    uint16_t lastSkillUsed;
    uint8_t weatherSuppressed;  // either puppet out has kAbilitySuppressesWeather
};

enum BattleType : uint8_t {
    BattleWild = 0,
    BattleOperator = 1,
    BattleSpecialWild = 2,
    BattleNetwork = 3,
    BattleReplay = 4,
};

// The opponent AI's command codes, as it scores and ranks them: 0-3 use the
// skill of that slot, 4-9 switch to party slot code - 4.
inline constexpr int kAiCodeCount = 10;
inline constexpr int kAiFirstSwitchCode = 4;
inline constexpr bool IsAiSkillCode(int code) { return code < kAiFirstSwitchCode; }
inline constexpr int AiSkillCode(int skillSlot) { return skillSlot; }
inline constexpr int AiSwitchCode(int partySlot) { return kAiFirstSwitchCode + partySlot; }
inline constexpr int AiCodeSkillSlot(int code) { return code; }
inline constexpr int AiCodeSwitchSlot(int code) { return code - kAiFirstSwitchCode; }

// Battle-wide working values shared by the rules. Step counters of the
// frame-stepped routines live here too: each routine (an ability trigger,
// the send-out, a stat change, an ailment, the end of turn, ...) steps only
// its own counters, so one routine waiting over several frames never moves
// another's place.
struct BattleState {
    BattleType battleType;
    SceneId returnScene;
    uint8_t backgroundKind;
    uint8_t noEscapeBattle;
    int32_t routineStep;      // the running ability trigger routine
    int32_t routineFrames;
    int32_t faintCounter;
    int32_t randomDraws;      // battle random draws since the battle began
    int32_t turnCount;        // turn starts so far
    // Phase machine.
    BattlePhase displayedPhase;
    uint8_t firstTurnStarted; // set by the turn start, cleared by phase 0 (replay skip)
    int32_t fadeLevel;        // 0..255
    uint8_t fadeDirection;    // 0 towards black, 1 towards clear
    int32_t fadeStep;
    int32_t fadeColour;       // always black
    // Switch-in and turn order.
    BattleSide* switchFirst;
    BattleSide* switchSecond;
    BattleSide* turnFirst;
    BattleSide* turnSecond;
    uint8_t recomputeSwitchOrder;
    int32_t sendOutStep;
    int32_t endOfTurnStep;
    uint8_t doubleDrop;
    // Weather and terrain change displays: step, highlight level 0..255 and
    // the frames the text has been held.
    int32_t weatherShowStep;
    int32_t terrainShowStep;
    int32_t weatherFlash;
    int32_t terrainFlash;
    int32_t weatherHoldFrames;
    int32_t terrainHoldFrames;
    // Stat-stage changes on screen.
    int32_t statChangeStep;
    int32_t statMessageStep;
    int8_t statChangeMade;
    int8_t statRefusedDirection;
    int8_t statStageBefore;
    int32_t statGlowFrames;
    int32_t statMessageFrames;
    // Form selector of kAbilityAppearanceForm and kAbilityStatsForm, set by their trigger routine.
    int32_t formSelector;
    // Ability banner frame counters by side.
    int32_t bannerFrames[2];
    // Ailment infliction: the steps of InflictAilmentWithMessage and
    // InflictAilmentStep, the ailment shown (after an upgrade), the ailment
    // byte to write (1 or 2), the last test's code and the message frames.
    int32_t ailmentStep;
    int32_t inflictStep;
    uint8_t ailmentShown;
    uint8_t ailmentByte;
    int32_t ailmentTestResult;
    int32_t ailmentFrames;
    // The battle scene's ailment icon counters, two per side; the rules set
    // them to 0 before an animation and after it.
    int32_t ailmentAnimFrames[2];
    int32_t ailmentAnimCells[2];
    // The recovery sparkle: side, kind (0 healing, 1 cure), level and frames,
    // set by the rule that starts it.
    int32_t recoverySide;
    int32_t recoveryKind;
    int32_t recoveryLevel;
    int32_t recoveryFrames;
    // Send-out phase: sub-step, message frames, and which sides send a new
    // puppet out in this run.
    int32_t sendOutSubStep;
    int32_t sendOutFrames;
    uint8_t sendOutPending[2];
    // Escape phase.
    int32_t escapeStep;
    int32_t escapeFrames;
    int32_t escapeSucceeded;
    uint8_t sureEscape;       // the next escape roll succeeds
    // Item phase; itemShown and itemUserSide feed the sealing flash.
    int32_t itemStep;
    int32_t itemFrames;
    int32_t sealCount;
    uint8_t sealSucceeded;
    int32_t itemShown;
    int32_t itemUserSide;
    // Switch phase, with the queue saved around the party menu.
    int32_t switchStep;
    int32_t switchFrames;
    BattlePhase savedPhase;
    uint8_t savedQueue[16];
    // The slot the party menu handed back (the scene writes it on return).
    int32_t partyMenuChoice;
    // Result phase.
    int32_t resultFrames;
    int32_t resultHold;
    uint8_t resultMusicDone;
    // 1 won, 2 lost, 0 draw; kept after the battle.
    uint8_t lastBattleResult;
    // End-of-turn phase (endOfTurnStep above is its step).
    int32_t endTurnSubStep;
    int32_t endTurnFrames;
    int32_t replacementChosen;
    int32_t endTurnPartStep;  // progress of the running step's part for one side
    int32_t endTurnSide;      // the side that part runs for
    int32_t blinkFrames;
    // The doll operator's record, as far as the rules read it: its AI level
    // (0 random, 1 strategy A, 2 strategy B), the rule-battle flag and its
    // victory music.
    uint8_t aiLevel;
    uint8_t ruleBattle;
    uint8_t operatorMusic;
    // Opponent AI.
    struct AISlotEval {
        int32_t slotScore;
        int32_t skillScore[4];
        int32_t estDamage[4];
        int32_t incomingDamage;
    } aiEval[6];
    uint8_t aiSeen[6];        // side 0's slots that side 1's AI has seen on the field
    // The same marks of side 1's slots for side 0's AI, which only the
    // headless players run (battle-sim, battle-sweep, tests).
    uint8_t aiSeenBySide0[6];
    int32_t aiFinalScore[kAiCodeCount];  // by AI command code
    int32_t aiRanking[kAiCodeCount];     // AI command codes, best first
};

// --- Accessors ----------------------------------------------------------------
// The records themselves, for the accessors below only: those are inline, as
// the rules ask for them millions of times a second (the AI most of all).
namespace battle_records {
extern BattleSide sides[2];
extern FieldState field;
extern BattleState state;
extern PuppetSlot emptySlot;
}  // namespace battle_records

// Side 0 or 1; any other index reads side 0.
inline BattleSide& GetBattleSide(int side) { return battle_records::sides[side == 1 ? 1 : 0]; }
inline Battler& GetBattler(int side) { return GetBattleSide(side).battler; }
// The opposing side of a battler (the other of the two global sides).
Battler& GetOpposingBattler(const Battler& battler);
inline FieldState& GetFieldState() { return battle_records::field; }
inline BattleState& GetBattleState() { return battle_records::state; }

// The slot at activeIndex, or null when nobody is out (or the index is damaged).
BattleSlot* GetActivePartySlot(BattleSide& side);
// The slot a Battler refers to: a party slot, or the static empty puppet.
inline PuppetSlot& BattlerSlot(const Battler& battler) {
    const uint32_t index = battler.activeSlot - 1;  // side 0's six slots, then side 1's; 0 wraps past them
    if (index >= 12) return battle_records::emptySlot;
    BattleSide* sides = battle_records::sides;
    return index < 6 ? sides[0].slots[index].puppet : sides[1].slots[index - 6].puppet;
}
// The consumed item of the active slot (consumedItemRef): 0, and nothing
// stored, while the battler refers to no slot.
uint16_t GetBattlerConsumedItem(const Battler& battler);
void SetBattlerConsumedItem(const Battler& battler, uint16_t item);
// The reference of one of the global sides' slots; 0 for anything else.
BattleSlotRef MakeBattleSlotRef(const BattleSlot& slot);
// The static empty puppet that a battler with nobody out refers to.
inline PuppetSlot& GetEmptyPuppetSlot() { return battle_records::emptySlot; }

// "%s" for side 0, "Enemy %s" for side 1, into a 32-byte buffer.
void FormatBattlerName(char out[32], int side, const char* name);

// A side's shown name as it is when taken, formatted as FormatBattlerName
// does only when a message asks for it: the battle steps run every frame and
// name the dolls far more often than they show a text.
class DeferredBattlerName {
public:
    DeferredBattlerName() = default;
    DeferredBattlerName(int side, const char* shownName) { Take(side, shownName); }
    void Take(int side, const char* shownName);
    const char* Text();

private:
    int side_ = 0;
    char shown_[32] = {};
    char text_[32] = {};
};

// --- Sides as bytes (replay files) ------------------------------------------------
void WriteBattleSide(const BattleSide& side, uint8_t out[kBattleSideBytes]);
// Reads a side; false (the side untouched) unless exactly 1443 bytes are given.
// The two references are not taken from the bytes: afterwards the battler
// refers to the empty puppet and to no consumed item.
bool ReadBattleSide(const uint8_t* bytes, size_t size, BattleSide& side);

// --- Start of the program ----------------------------------------------------------
// Six level-1 empty puppets; the sprite offsets and scales 0.
void InitBattleSide(BattleSide& side);
// Both global sides, before start-up.
void InitBattleSides();
