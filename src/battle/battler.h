// The rules on one side's Battler: set-up from a party slot, forms, the
// per-turn shift and effective stats; stat stages and HP with their messages;
// held items; and the battle's set-up from two parties and a seed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "battle/battle_state.h"
#include "data/ability_ids.h"
#include "data/doll_geometry.h"

// --- Battle set-up ---------------------------------------------------------------
// Copies a party of six into a side (nobody sent out yet).
void FillBattleSide(int side, const char* trainerName, const PuppetSlot party[6]);
// Starts a battle over the two filled sides: the phase queue and the battle
// state cleared, both battlers reset, every slot's start item, consumed item
// and party mark set, the sides' lasting conditions cleared, the host flags
// (side 0: 0, side 1: 1) and the random table seeded.
// `returnScene` is the scene the battle scene goes to when the battle ends.
void StartBattleRules(BattleType battleType, SceneId returnScene, uint8_t noEscape, uint32_t seed);
// Both battlers as a battle starts: every byte cleared (nothing of an earlier
// battle is left, as in a new process), each battler reset to the empty puppet
// and each slot's reserved byte cleared (the battle scene and the headless
// network start do it before they fill and record the sides, the rules' start
// again).
void ResetBattlersForNewBattle();

// --- Battler set-up and effective stats ---------------------------------------------
void ResetBattler(Battler& battler, int side, uint8_t keepStages);
// Every load puts the empty puppet back as a reset does. A caller that loads
// many scratch copies in a row and changes no puppet slot in between (the
// AI's scoring) passes false after its first load: the empty puppet is still
// as that load left it.
void LoadBattlerFromSlot(int side, BattleSlot& slot, Battler& battler, bool rebuildEmptyPuppet = true);
// Loads the side's active slot, or resets its battler when nobody is out.
void LoadActiveBattler(BattleSide& side);
void AdvanceBattlerTurn(Battler& battler);
void SetHalfHPForm(Battler& battler, uint8_t on);
// The forms of kAbilityAppearanceForm and kAbilityStatsForm, from the battle
// state's formSelector.
void SetAppearanceForm(Battler& battler);
void SetStatsForm(Battler& battler);
void ApplyTransformItem(Battler& battler, uint16_t item);
void DisguiseBattler(Battler& battler, BattleSlot& slot);
// Stat 0-5 (0 HP, 1 FoAtk, 2 FoDef, 3 SpAtk, 4 SpDef, 5 Speed) with stages,
// abilities, weather, terrain, ailments and held items; at least 1.
int GetEffectiveStat(Battler& battler, int stat, uint8_t critical, uint8_t useStages, uint8_t ignoreAbility);
int SumPartyHP(const BattleSide& side);
// Current HP of the existing puppets over their max HP, times 255; 0 for a
// side with no max HP at all.
double GetPartyHPRatio(const BattleSide& side);
bool CanSwitchToSlot(int slot, const BattleSide& side);

// --- Stat stages and HP ---------------------------------------------------------------
enum StatType : uint8_t {
    StatHP = 0, StatFoAtk = 1, StatFoDef = 2, StatSpAtk = 3, StatSpDef = 4, StatSpeed = 5,
    StatNull = 6, StatAccuracy = 7, StatEvasion = 8, StatCritRate = 9,
};
extern const char kStatNames[10][16];
// Full-width digits (code page 932) of a count, as the battle texts show them.
void FormatFullWidthCount(char* out, size_t size, int value);

int GetStatStage(int stat, const Battler& battler);
void SetStatStage(Battler& battler, int value, int stat);
// Answers the change actually made.
int AddStatStage(Battler& battler, int amount, int stat);
// The change that adding would make; nothing changes. With respectInversion,
// the battler's kAbilityInvertsOwnChanges or the opposing
// kAbilityInvertsFoeChanges negates the amount.
int ChangeStatStage(const Battler& battler, int amount, int stat, uint8_t respectInversion, uint16_t opposingAbility);
bool IsBattlerActive(const Battler& battler);
// -1 not active, 1 full HP, 2 Weakened or Badly Weakened, 0 otherwise.
int BattlerHealthState(const Battler& battler);
int GetBattlerMaxHP(const Battler& battler);
// Amounts below 1 count as 1. Answer the HP lost / gained.
int DamageBattlerHP(Battler& battler, int amount);
int HealBattlerHP(Battler& battler, int amount);
// Frame `frame` (from 0) of the blink of a doll that lost HP outside a hit:
// in frames 0-19 the sprite is drawn in 2 of every 6 (its spriteByte), and
// frame 20 clears the byte. 1 while blinking, 0 in the frame that ends it.
int StepSpriteBlink(Battler& battler, int32_t frame);
// False for a puppet with kAbilityNoIndirectDamage, which loses HP to the
// hits of skills only: every other source of damage asks this.
inline bool TakesIndirectDamage(const Battler& battler) { return battler.ability != kAbilityNoIndirectDamage; }
// Frame-stepped (1 while running, 0 when done). ChangeStatWithMessage steps on
// the battle state's statMessageStep, RunStatStageChange on statChangeStep;
// the caller sets the step to 0 before a new change. `doneFlag` may be null.
int ChangeStatWithMessage(int side, int stat, int amount, uint8_t showRefusal, uint8_t showGlow, uint8_t* doneFlag);
int RunStatStageChange(int stat, int side, int amount, uint8_t showRefusal, uint8_t showGlow, uint8_t selfInflicted,
                       uint8_t* doneFlag);

// --- Held items -------------------------------------------------------------------------
// The active puppet's record, decoded into one shared scratch record that the
// next held-item query overwrites.
const PuppetRecord& DecodeBattlerRecord(const Battler& battler);
uint16_t GetBattlerHeldItem(const Battler& battler);
// 0 while held items are suppressed for the battler (terrain Kohryu without
// kAbilityKohryuMaster, or kAbilityNoOwnItems or kAbilityIgnoresAll).
int CanUseHeldItem(const Battler& battler);
int BattlerHasItem(const Battler& battler, uint16_t item);

// --- Ability tests shared by the hit check, damage and stat changes -----------------
// 1 when the side's actions are not hindered by the opponent's abilities.
int IgnoresOpponentAbility(int side);
// 1 when the side disregards the opponent's stat stages.
int IgnoresOpponentStages(int side);

// --- Where the battler's doll picture stands -----------------------------------------
DollImagePoint* GetDollImageCentre(const Battler& battler, DollImagePoint* out);
DollImagePoint* GetDollImageCentreUnscaled(const Battler& battler, DollImagePoint* out);
float GetDollSizeClass(const Battler& battler);
