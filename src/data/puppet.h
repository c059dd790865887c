// Owned dolls ("puppets") in their three forms: the plain PuppetRecord that
// code reads and edits, the StoredPuppet (partly scrambled, with a sum) that
// boxes, saves, peers and replays hold, and the PuppetSlot of a party member
// with its live values. Every change to a slot decodes the stored record,
// edits it and encodes it back. All three layouts are file and wire formats.
#pragma once

#include <cstdint>
#include <cstddef>

#include "data/skill_doll.h"
#include "platform/random.h"

struct __attribute__((packed)) PuppetRecord {
    uint32_t ownerId;
    uint32_t ownerSecondId;
    char ownerName[32];
    uint16_t metPlace;       // 513 = carried over, imported or moved partner
    uint8_t metYear;         // years since 1900, modulo 256
    uint8_t metMonth;
    uint8_t metDay;
    uint8_t metHour;
    uint8_t metMinute;
    char nickname[32];
    uint16_t species;        // 0 = empty record
    uint8_t style;           // 0-3
    uint8_t abilitySlot;     // 0-3
    uint8_t mark;            // 1-5 favours that stat; 0 none
    uint32_t potentials;     // six 4-bit individual values, stat k in bits 4k..4k+3
    uint32_t exp;
    uint16_t levelUpCount;   // 1 in a new record
    uint16_t pp;             // training points, at most 999
    uint8_t costume;         // picture variant 0-3
    uint8_t effort[6];       // at most 64 each
    uint16_t heldItem;
    uint16_t skills[4];
    uint8_t partnerMark;
    uint8_t reserved[31];
};
static_assert(sizeof(PuppetRecord) == 145);
static_assert(offsetof(PuppetRecord, ownerName) == 8 && offsetof(PuppetRecord, metPlace) == 40);
static_assert(offsetof(PuppetRecord, metYear) == 42 && offsetof(PuppetRecord, metMinute) == 46);
static_assert(offsetof(PuppetRecord, nickname) == 47 && offsetof(PuppetRecord, species) == 79);
static_assert(offsetof(PuppetRecord, style) == 81 && offsetof(PuppetRecord, abilitySlot) == 82);
static_assert(offsetof(PuppetRecord, mark) == 83 && offsetof(PuppetRecord, potentials) == 84);
static_assert(offsetof(PuppetRecord, exp) == 88 && offsetof(PuppetRecord, levelUpCount) == 92);
static_assert(offsetof(PuppetRecord, pp) == 94 && offsetof(PuppetRecord, costume) == 96);
static_assert(offsetof(PuppetRecord, effort) == 97 && offsetof(PuppetRecord, heldItem) == 103);
static_assert(offsetof(PuppetRecord, skills) == 105 && offsetof(PuppetRecord, partnerMark) == 113);
static_assert(offsetof(PuppetRecord, reserved) == 114);

// The record's 145 bytes with every third byte (offsets 0, 3, ..., 141)
// scrambled, followed by a sum of those bytes' plain values.
struct __attribute__((packed)) StoredPuppet {
    uint8_t bytes[145];
    uint32_t sum;
};
static_assert(sizeof(StoredPuppet) == 149 && offsetof(StoredPuppet, sum) == 145);

struct __attribute__((packed)) PuppetSlot {
    StoredPuppet stored;
    uint8_t level;       // 1-100, recomputed from exp whenever the slot is written
    int16_t hp;
    uint8_t spLeft[4];
    uint8_t ailment1;
    uint8_t ailment2;
    uint8_t slotExtra;   // cleared by refills; the battle rules give it its meaning
};
static_assert(sizeof(PuppetSlot) == 159);
static_assert(offsetof(PuppetSlot, level) == 149 && offsetof(PuppetSlot, hp) == 150);
static_assert(offsetof(PuppetSlot, spLeft) == 152 && offsetof(PuppetSlot, ailment1) == 156);
static_assert(offsetof(PuppetSlot, slotExtra) == 158);

constexpr int kGrowthCurveCount = 5;
constexpr int kMaxLevel = 100;
constexpr int kMaxEffort = 64;
constexpr int kMaxPP = 999;

// Total experience at which a puppet reaches level L, per growth curve.
struct ExpTable {
    uint32_t threshold[kGrowthCurveCount][102];
};

// --- Record helpers ---
PuppetRecord& InitPuppetRecord(PuppetRecord& record);
void ClearPuppetSlot(StoredPuppet& stored);
StoredPuppet& MakeEmptyPuppetSlot(StoredPuppet& stored);
// Empty record, level 1, full HP; answers that HP.
int MakeLevel1Puppet(PuppetSlot& slot);
// Encodes `record` (nothing happens when null) into the slot, sets its level,
// refills it when `refill` is non-zero.
void CopyAndRefreshSlot(PuppetSlot& out, const PuppetRecord* record, int refill);
// Copies a stored puppet (nothing happens when null) into the slot, sets its
// level, refills it when `refill` is non-zero.
void CopySlotRecord(const StoredPuppet* stored, PuppetSlot& out, int refill);
// Full HP, no ailments, every skill's SP.
void RefillPuppetSlot(PuppetSlot& slot);
int RefreshPuppetLevel(PuppetSlot& slot);
int GetPuppetLevel(const PuppetRecord& record);
// A trained doll: 100 levels gained through experience (99 when it is at
// level 100), or the partner. Its status page shows the level300 badge, and
// only its held kTrainedBoostItem or kTrainedDoubleItem raise its stats.
inline bool IsTrainedDoll(uint16_t levelUpCount, int level, uint8_t partnerMark) {
    return levelUpCount >= 100 || (levelUpCount >= 99 && level == 100) || partnerMark != 0;
}

// --- Formulas ---
// Stat 0-5 (0 = max HP, then FoAtk, FoDef, SpAtk, SpDef, Speed) at `level`;
// form 1-4 takes stats 1-5 from species 303, 300, 301, 302. Not only a
// calculation: it first clamps the record's effort for that stat to 64 and
// writes the clamped value back into `record` (hence the non-const record).
int CalcPuppetStat(PuppetRecord& record, uint8_t level, int stat, int form);
int GetSlotStat(int form, int stat, const PuppetSlot& slot);
const ExpTable& BuildExpTables();
int LevelFromExp(const ExpTable& table, uint32_t species, uint32_t exp);

// --- Mutators ---
// Adds `amount` HP, capped at max HP; answers the HP gained.
int HealPuppetSlot(int amount, PuppetSlot& slot);
void SetPuppetHP(PuppetSlot& slot, int hp);
// Id 0: whether the puppet has no ailment; other ids: whether it has that one.
// Not only a test: it first rewrites the slot, moving a lone second ailment
// into the first byte, and several callers call it for that alone.
int PuppetSlotHasAilment(int ailment, PuppetSlot& slot);
int SetPuppetHeldItem(PuppetSlot& slot, uint16_t item);
int AddPuppetPP(PuppetSlot& slot, int amount);
// Adds experience (capped at the level-100 threshold) and raises current HP by
// the gain of max HP. Answers the new level.
int AddExpToSlot(PuppetSlot& slot, uint32_t amount);

// --- Species lookups ---
uint16_t GetPuppetAbility(const PuppetRecord& record);
// Reward item of a defeated puppet (draws from `random`).
uint16_t PickDropItem(const PuppetRecord& record, RandomState& random = SharedRandom());
// 1 when a skill learned above `oldLevel` up to the current level is not known.
int HasNewSkillBetweenLevels(int oldLevel, const PuppetRecord& record);

// The species and style a record stands for. Species of 512 or more read
// species 0; a style of 4 or more (a damaged file or peer record) reads style 0
// and is logged.
const DollStyle& GetPuppetStyle(const PuppetRecord& record);
