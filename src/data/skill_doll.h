// Skill and doll species records: the two binary tables SkillData.sbs (1024
// skills) and DollData.dbs (512 species). Both files are plain little-endian
// images of the packed records below, so the layouts are file formats.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "the record layouts are little-endian images");

constexpr int kSkillCount = 1024;
constexpr int kSpeciesCount = 512;
constexpr int kTypeCount = 18;

// Element type names, indexed by type 0-17.
extern const char* const kTypeNames[kTypeCount];
// Skill categories.
enum SkillCategory : uint8_t { kCategoryFocus = 0, kCategorySpread = 1, kCategoryStatus = 2 };
// Whom a skill is aimed at (its record's targetKind). The rules test only
// these two values; any other is neither.
enum SkillTargetKind : uint8_t {
    kTargetOpponent = 1,    // aimed at the opponent
    kTargetBounceable = 3,  // not aimed at the opponent, yet a Status skill of it can be bounced back
};

struct __attribute__((packed)) SkillRecord {
    char name[32];           // replaced at load by the skill name table's entry
    uint8_t type;            // element type 0-17
    uint8_t power;
    uint8_t accuracy;        // percent
    uint8_t sp;              // uses after a refill
    int8_t priority;         // turn-order priority
    uint8_t category;        // SkillCategory
    uint8_t reserved38;
    uint16_t effectId;       // effect rules id, below 1024
    uint8_t effectChance;    // percent
    uint8_t markIndex;       // 0 "None", 1 "BU", 2 "EN"
    uint8_t targetKind;      // SkillTargetKind
    uint16_t ownIndex;       // the skill's own id, rewritten at load
    uint8_t reserved46[73];
};
static_assert(sizeof(SkillRecord) == 119);
static_assert(offsetof(SkillRecord, type) == 32 && offsetof(SkillRecord, priority) == 36);
static_assert(offsetof(SkillRecord, category) == 37 && offsetof(SkillRecord, effectId) == 39);
static_assert(offsetof(SkillRecord, effectChance) == 41 && offsetof(SkillRecord, targetKind) == 43);
static_assert(offsetof(SkillRecord, ownIndex) == 44 && offsetof(SkillRecord, reserved46) == 46);

// Aimed at the opponent: the immunity abilities, the guards and the AI test it.
inline bool IsAimedAtOpponent(const SkillRecord& r) { return r.targetKind == kTargetOpponent; }
// A Status skill of this aim can be bounced back at its user.
inline bool HasBounceableAim(const SkillRecord& r) {
    return r.targetKind == kTargetOpponent || r.targetKind == kTargetBounceable;
}

struct __attribute__((packed)) DollStyle {
    uint8_t kind;              // 0 = no such style; 1-6 picks the style's icon
    uint8_t type1;
    uint8_t type2;             // 0 = single type
    uint8_t baseStats[6];      // HP, FoAtk, FoDef, SpAtk, SpDef, Speed
    uint16_t abilities[4];     // by a puppet's ability slot; 0 = empty
    uint16_t startSkills[4];   // known from level 1
    uint16_t styleSkills[11];  // learned at StyleSkillLevels
    uint8_t sizeClass;         // picture size class
    uint8_t reserved48;
    uint8_t skillCardBits[16]; // bit c set when skill card c can be taught
    uint16_t level70Skills[8]; // offered by training from level 70
    uint8_t reserved81[20];
};
static_assert(sizeof(DollStyle) == 101);
static_assert(offsetof(DollStyle, baseStats) == 3 && offsetof(DollStyle, abilities) == 9);
static_assert(offsetof(DollStyle, startSkills) == 17 && offsetof(DollStyle, styleSkills) == 25);
static_assert(offsetof(DollStyle, sizeClass) == 47 && offsetof(DollStyle, skillCardBits) == 49);
static_assert(offsetof(DollStyle, level70Skills) == 65 && offsetof(DollStyle, reserved81) == 81);

struct __attribute__((packed)) DollRecord {
    char name[32];             // replaced at load by the doll name table's entry
    uint8_t growthCurve;       // 0-4; any other value makes every level 100
    uint16_t commonSkills[5];  // learned at CommonSkillLevels by every style
    uint16_t dropItems[4];     // pair A = 0, 1; pair B = 2, 3
    uint16_t catalogueNumber;  // 0 = not listed
    uint8_t reserved53[40];
    DollStyle styles[4];
};
static_assert(sizeof(DollRecord) == 497);
static_assert(offsetof(DollRecord, growthCurve) == 32 && offsetof(DollRecord, commonSkills) == 33);
static_assert(offsetof(DollRecord, dropItems) == 43 && offsetof(DollRecord, catalogueNumber) == 51);
static_assert(offsetof(DollRecord, styles) == 93);

constexpr int64_t kSkillDataFileSize = int64_t(sizeof(SkillRecord)) * kSkillCount;  // 121856
constexpr int64_t kDollDataFileSize = int64_t(sizeof(DollRecord)) * kSpeciesCount;   // 254464
static_assert(kSkillDataFileSize == 121856 && kDollDataFileSize == 254464);

// The levels at which commonSkills and styleSkills are learned, in entry order.
extern const uint8_t CommonSkillLevels[5];   // 7, 10, 14, 19, 24
extern const uint8_t StyleSkillLevels[11];   // 30, 36, ..., 100

// --- Skill table ---
// Writes the defaults into every record, then loads the file over them.
const SkillRecord* LoadSkillTable();
// The 1024 skills, built on first use; read-only.
const SkillRecord* GetSkillDataTable();
// One skill; ids of 1024 or more read skill 0.
const SkillRecord& GetSkillData(uint32_t skillId);

// --- Species table ---
void InitDollRecord(DollRecord& record);
// Fills the 512 records: defaults, then "dat\rv_dat6\doll\DollData.dbs" when
// its size is exact (else one log line), then the names from the doll name table.
DollRecord* LoadDollTable(DollRecord* table);
// The species table, built on first use; read-only but for the one change
// below.
const DollRecord* GetDollTable();
// The one writer of the species table: the skill-card test marks the card
// bits it finds (`skillCardBits` of a style) in the record held here, and they
// count for the rest of the run. Ids of 512 or more give species 0.
DollRecord& GetDollSpeciesForCardMarks(uint32_t species);
// One species; ids of 512 or more read species 0.
const DollRecord& GetDollSpecies(uint32_t species);
