/*
 * Builds and adjusts plain doll records from the species table, the experience table and the
 * shared Progress record. MakePuppet lays down a complete base record, and the special makers then
 * overwrite parts of it: potentials first, then the owner stamp, then any fixed owner fields. That
 * order matters, because MakePuppet initialises the record again and would wipe earlier edits.
 * Random values come from the caller's RandomState, so the same state gives the same doll only
 * while the order and number of draws stay unchanged. The last functions calculate battle
 * experience, remove party members and answer skill card questions.
 */
#include "data/puppet_make.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "data/item_ids.h"
#include "data/new_game.h"
#include "data/progress.h"
#include "data/scrambler.h"
#include "data/skill_doll.h"
#include "data/tables.h"
#include "platform/random.h"
#include "platform/system.h"

namespace {

const DollStyle& StyleOf(uint16_t species, uint8_t style) { return GetDollSpecies(species).styles[style < 4 ? style : 0]; }

// Answers 0 instead of reading outside the table. Level 101 is allowed because the table has 102
// columns, and CalcExperienceGain needs the column above level 100.
uint32_t Threshold(uint16_t species, int level) {
    const uint8_t curve = GetDollSpecies(species).growthCurve;
    if (curve >= kGrowthCurveCount || level < 0 || level > 101) return 0;
    return BuildExpTables().threshold[curve][level];
}

// Fills the four skill slots from picks made newest first: level-up skills
// (from level 30), then common skills, then the start skills.
void PickSkills(PuppetRecord& record, const DollStyle& style, int level) {
    const DollRecord& species = GetDollSpecies(record.species);
    // Filled from index 3 down, so the newest skill lands last and the record lists its skills
    // from oldest to newest. Once four picks are made, add ignores the older candidates.
    uint16_t picks[4] = {};
    int next = 3;
    auto add = [&](uint16_t id) {
        if (next >= 0 && id != 0) picks[next--] = id;
    };
    // Below level 30 no style skill is considered, whatever level StyleSkillLevels gives it.
    if (level >= 30)
        for (int k = 10; k >= 0; --k)
            if (StyleSkillLevels[k] <= level) add(style.styleSkills[k]);
    for (int k = 4; k >= 0; --k)
        if (CommonSkillLevels[k] <= level) add(species.commonSkills[k]);
    for (int k = 3; k >= 0; --k) add(style.startSkills[k]);
    // Of two equal picks the lower index, the one added later, survives. A duplicate has already
    // used up a pick, so the record can end with fewer than four skills; the loop below closes the
    // gaps.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (picks[i] == picks[j]) picks[j] = 0;
    int out = 0;
    std::memset(record.skills, 0, sizeof record.skills);
    for (uint16_t id : picks)
        if (id != 0) record.skills[out++] = id;
}

// Keeps the top 8 bits and repeats the low four bits of value in all six fields: 13 gives 0xDDDDDD
// in the lower 24 bits.
void SetAllPotentials(PuppetRecord& record, uint32_t value) {
    uint32_t p = record.potentials & 0xFF000000u;
    for (int k = 0; k < 6; ++k) p |= (value & 0xF) << (4 * k);
    record.potentials = p;
}

}  // namespace

void MakePuppet(uint8_t style, PuppetRecord* record, uint16_t species, uint8_t level, RandomState& random) {
    if (!record) return;
    InitPuppetRecord(*record);
    const DollRecord& doll = GetDollSpecies(species);
    const DollStyle& st = StyleOf(species, style);
    std::memset(record->nickname, 0, sizeof record->nickname);
    // Copies at most 31 bytes, so the cleared buffer always keeps a terminating zero.
    std::memcpy(record->nickname, doll.name, strnlen(doll.name, sizeof record->nickname - 1));
    record->species = species;
    record->style = style;
    record->abilitySlot = 0;
    // Without this test a style with four empty ability slots would loop forever. GetRandom
    // includes its upper bound, so 3 covers slots 0 to 3, and draws repeat until a filled one
    // comes up.
    if (st.abilities[0] || st.abilities[1] || st.abilities[2] || st.abilities[3]) {
        int slot;
        do slot = GetRandom(random, 3);
        while (st.abilities[slot] == 0);
        record->abilitySlot = uint8_t(slot);
    }
    record->costume = 0;
    uint32_t potentials = record->potentials & 0xFF000000u;
    for (int k = 0; k < 6; ++k) potentials |= uint32_t(GetRandom(random, 15)) << (4 * k);
    record->potentials = potentials;
    PickSkills(*record, st, level);
    record->exp = Threshold(species, level);
}

void StampPuppetMetNow(PuppetRecord& record) {
    const LocalDateTime now = GetLocalDateTime();
    record.metYear = uint8_t(now.year - 1900);
    record.metMonth = uint8_t(now.month);
    record.metDay = uint8_t(now.day);
    record.metHour = uint8_t(now.hour);
    record.metMinute = uint8_t(now.minute);
}

void StampPuppetOwner(uint8_t mark, PuppetRecord* record, uint16_t place, RandomState& random) {
    if (!record) return;
    record->ownerId = Progress.playerId;
    record->ownerSecondId = Progress.playerSecondId;
    // Copies the whole buffer, then forces the last byte to zero so that the name is terminated
    // whatever Progress holds.
    std::memcpy(record->ownerName, Progress.playerName, sizeof record->ownerName);
    record->ownerName[sizeof record->ownerName - 1] = 0;
    record->metPlace = place;
    // A mark other than 0 is stored as given and takes no draw from random.
    record->mark = mark != 0 ? mark : uint8_t(1 + GetRandom(random, 4));
    StampPuppetMetNow(*record);
}

void MakePartnerPuppet(PuppetRecord& record, RandomState& random) {
    MakePuppet(0, &record, Progress.favouriteSpecies, 5, random);
    // Replaces the six values MakePuppet has just drawn; those draws have still advanced random.
    SetAllPotentials(record, 15);
    StampPuppetOwner(0, &record, 0, random);
}

void ResetPuppetToLevel5(PuppetRecord& record) {
    const DollStyle& s0 = StyleOf(record.species, 0);
    record.style = 0;
    // The old ability slot may be empty in style 0, so it is kept only if style 0 fills it, else
    // slot 0 is used.
    if (record.abilitySlot >= 4 || s0.abilities[record.abilitySlot] == 0) record.abilitySlot = 0;
    PickSkills(record, s0, 5);
    record.exp = Threshold(record.species, 5);
    record.pp = 0;
    std::memset(record.effort, 0, sizeof record.effort);
}

// Level 1-100 of an experience on the earlier edition's growth scale.
static int LevelFromEarlierExp(uint16_t species, uint32_t exp) {
    // The earlier edition grew on the same curves.
    if (species >= kSpeciesCount) return kMaxLevel;
    return LevelFromExp(BuildExpTables(), species, exp);
}

// Drops the progress made within a level. If level 10 began at 1000 and level 11 at 1300, 1200
// would become 1000.
void SnapPuppetExpToLevel(PuppetRecord& record) {
    const int level = LevelFromEarlierExp(record.species, record.exp);
    record.exp = record.species >= kSpeciesCount ? 0 : Threshold(record.species, level);
}

PuppetRecord PartnerGiftRecord;

void MakeDefaultPuppet(PuppetRecord& record, RandomState& random) {
    MakePuppet(0, &record, 2, 5, random);
    SetAllPotentials(record, 13);
    StampPuppetOwner(5, &record, 512, random);
    // Has to follow StampPuppetOwner, which writes the player's id and name. Clearing the whole
    // name first keeps the tail of a longer player name from staying behind the shorter one.
    record.ownerId = 1;
    std::memset(record.ownerName, 0, sizeof record.ownerName);
    std::memcpy(record.ownerName, kDefaultPuppetOwner, std::strlen(kDefaultPuppetOwner));
}

void MakePartnerGiftPuppet(RandomState& random) {
    if (IsPartnerPuppetFavourite()) {
        DecodePuppetRecord(&Progress.partnerPuppet, &PartnerGiftRecord);
        ResetPuppetToLevel5(PartnerGiftRecord);
        StampPuppetMetNow(PartnerGiftRecord);
        PartnerGiftRecord.metPlace = 514;
        // Only the owner's name is refreshed here; the owner ids and the mark stay those of the
        // stored partner.
        std::memcpy(PartnerGiftRecord.ownerName, Progress.playerName, sizeof PartnerGiftRecord.ownerName);
        PartnerGiftRecord.ownerName[sizeof PartnerGiftRecord.ownerName - 1] = 0;
        return;
    }
    MakePartnerPuppet(PartnerGiftRecord, random);
}

// For level 30 against own 15, a gap of 600 and no boost: d is 15, the sum is 30 + 600 / 6 + 112 =
// 242, the factor is 1.1, and 266.2 is cut to 266. With boost the factor is 1.6 and the result
// 387. A stronger own doll gives d = 0, so it loses only the bonus for the level difference.
uint32_t CalcExperienceGain(uint16_t species, uint8_t boost, uint8_t level, uint8_t own) {
    if (species == 0) return 0;
    const int d = std::max(0, int(level) - int(own));
    const double factor = (boost != 0 ? 1.5 : 1.0) + d / 150.0;
    auto entry = [&](int index) -> uint32_t {
        if (species >= kSpeciesCount || index >= 102) return 0;
        return Threshold(species, index);
    };
    const uint32_t gap = entry(level + 1) - entry(level);
    const double value = (double(level) + double(gap) / (double(level) / 6.0 + 1.0) + std::floor(d * d / 2.0)) * factor;
    return uint32_t(value);
}

int RemovePartyPuppet(uint8_t slot) {
    if (CountPartyPuppets() < 2 || slot == 255) return 0;
    PuppetRecord empty{};
    InitPuppetRecord(empty);
    SetPartyPuppet(slot, &empty);
    // Has to come after the slot is emptied, since it closes the gap this leaves.
    CompactParty();
    return 1;
}

int CanLearnSkillCard(int card, uint16_t species, uint8_t style) {
    if (card < 0 || kFirstSkillCard + card >= kItemCount) return 0;
    const uint16_t skill = GetItemTable().skillId[kFirstSkillCard + card];
    DollRecord& record = GetDollSpeciesForCardMarks(species);
    const int t = style < 4 ? style : 0;
    auto mark = [&](int s) {
        // One bit per card: card 10 sets bit 2 of byte 1. Cards from 128 up are not recorded, so
        // they are found through the skill lists each time.
        if (card < 128) record.styles[s].skillCardBits[card / 8] |= uint8_t(1u << (card % 8));
        return 1;
    };
    for (int k = 0; k < 4; ++k) {
        // Style 0's start skills count for every style. The mark goes to style 0, whose bits the
        // final test also reads for the other styles.
        if (record.styles[0].startSkills[k] == skill) return mark(0);
        if (record.styles[t].startSkills[k] == skill) return mark(t);
    }
    for (int k = 0; k < 5; ++k)
        if (record.commonSkills[k] == skill) return mark(t);
    for (int k = 0; k < 11; ++k)
        if (record.styles[t].styleSkills[k] == skill) return mark(t);
    for (int k = 0; k < 8; ++k)
        if (record.styles[t].level70Skills[k] == skill) return mark(t);
    if (card < 128) {
        const uint8_t bit = uint8_t(1u << (card % 8));
        if ((record.styles[t].skillCardBits[card / 8] & bit) || (record.styles[0].skillCardBits[card / 8] & bit))
            return 1;
    }
    return 0;
}
