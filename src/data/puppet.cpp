/*
 * Turns puppet records into working party slots and back: a record is stored encoded, while the
 * slot around it holds the level, HP, remaining SP and ailments. A change to a record decodes it,
 * edits the copy and encodes it again, then brings the slot's level into line with the record's
 * experience. Level and stats are computed from experience, species data, potentials and effort,
 * not stored in the record. Refilling relies on the slot's level, so the level has to be refreshed
 * first.
 */
#include "data/puppet.h"

#include <cstring>

#include "data/scrambler.h"
#include "data/species_ids.h"
#include "platform/log.h"
#include "platform/random.h"

namespace {

// Records come from save files, replays and network peers, so a style or an
// ability slot past the species' four is read as 0 (and logged) rather than
// used as an index.
int PuppetStyleIndex(const PuppetRecord& record) {
    if (record.style < 4) return record.style;
    LogPrintf("puppet of species %u has style %u out of range; style 0 used\n", unsigned(record.species),
              unsigned(record.style));
    return 0;
}

int PuppetAbilitySlot(const PuppetRecord& record) {
    if (record.abilitySlot < 4) return record.abilitySlot;
    LogPrintf("puppet of species %u has ability slot %u out of range; slot 0 used\n", unsigned(record.species),
              unsigned(record.abilitySlot));
    return 0;
}

PuppetRecord Decode(const PuppetSlot& slot) {
    PuppetRecord record;
    DecodePuppetRecord(&slot.stored, &record);
    return record;
}

int MaxHP(PuppetRecord& record, int level) { return CalcPuppetStat(record, uint8_t(level), 0, 0); }

bool KnowsSkill(const PuppetRecord& record, uint16_t skill) {
    for (size_t i = 0; i < sizeof record.skills / 2; ++i)  // packed: by index
        if (record.skills[i] == skill) return true;
    return false;
}

}  // namespace

const DollStyle& GetPuppetStyle(const PuppetRecord& record) {
    return GetDollSpecies(record.species).styles[PuppetStyleIndex(record)];
}

PuppetRecord& InitPuppetRecord(PuppetRecord& record) {
    // The unused top byte of the potentials is left as it was.
    const uint32_t unusedBits = record.potentials & 0xFF000000u;
    std::memset(&record, 0, sizeof record);
    record.potentials = unusedBits;
    record.levelUpCount = 1;
    return record;
}

void ClearPuppetSlot(StoredPuppet& stored) {
    // Zeroed first because InitPuppetRecord keeps the top byte of the potentials, which would
    // otherwise be whatever the stack held.
    PuppetRecord record{};
    EncodePuppetRecord(&stored, &InitPuppetRecord(record));
}

StoredPuppet& MakeEmptyPuppetSlot(StoredPuppet& stored) {
    ClearPuppetSlot(stored);
    return stored;
}

int MakeLevel1Puppet(PuppetSlot& slot) {
    PuppetRecord record{};
    InitPuppetRecord(record);
    EncodePuppetRecord(&slot.stored, &record);
    slot.level = 1;
    const int maxHP = MaxHP(record, 1);
    slot.hp = int16_t(maxHP);
    std::memset(slot.spLeft, 0, sizeof slot.spLeft);
    slot.ailment1 = slot.ailment2 = slot.slotExtra = 0;
    return maxHP;
}

void CopyAndRefreshSlot(PuppetSlot& out, const PuppetRecord* record, int refill) {
    if (!record) return;
    EncodePuppetRecord(&out.stored, record);
    // The level is recomputed before the refill, which takes maximum HP from slot.level.
    RefreshPuppetLevel(out);
    if (refill) RefillPuppetSlot(out);
}

void CopySlotRecord(const StoredPuppet* stored, PuppetSlot& out, int refill) {
    if (!stored) return;
    std::memmove(&out.stored, stored, sizeof(StoredPuppet));
    RefreshPuppetLevel(out);
    if (refill) RefillPuppetSlot(out);
}

void RefillPuppetSlot(PuppetSlot& slot) {
    PuppetRecord record = Decode(slot);
    slot.hp = int16_t(MaxHP(record, slot.level));
    slot.ailment1 = slot.ailment2 = slot.slotExtra = 0;
    for (int i = 0; i < 4; ++i) slot.spLeft[i] = GetSkillData(record.skills[i]).sp;
}

int RefreshPuppetLevel(PuppetSlot& slot) {
    slot.level = uint8_t(GetPuppetLevel(Decode(slot)));
    return slot.level;
}

int GetPuppetLevel(const PuppetRecord& record) { return LevelFromExp(BuildExpTables(), record.species, record.exp); }

int CalcPuppetStat(PuppetRecord& record, uint8_t level, int stat, int form) {
    if (stat < 0 || stat > 5) return 0;  // not a stat of the record
    const int styleIndex = PuppetStyleIndex(record);
    int base = GetDollSpecies(record.species).styles[styleIndex].baseStats[stat];
    // A form swaps in the base stats of another species at the same style index. Stat 0 keeps the
    // puppet's own base, and potentials, effort and mark are still the record's.
    if (form >= 1 && form <= 4 && stat != 0) base = GetDollSpecies(kFormSpecies[form]).styles[styleIndex].baseStats[stat];
    // A base of 1 fixes the stat at 1 at every level, before potential, effort or mark can count.
    if (base == 1) return 1;
    // Each stat has four bits of the potentials, 0 to 15: stat 2 is read from bits 8-11. Six stats
    // use 24 bits, which leaves the top byte unused.
    const int potential = int((record.potentials >> (4 * stat)) & 0xF);
    // Writes the cap back into the caller's record, which is why the record is not const.
    if (record.effort[stat] > kMaxEffort) record.effort[stat] = kMaxEffort;
    const int effort = record.effort[stat];
    // Integer division drops the fraction. With base 100, potential 15, effort 0 and level 50, f
    // is 230 * 50 / 100 = 115; stat 0 becomes 175, another stat 120, or 132 when the mark names
    // it.
    const int f = (effort + (base + potential) * 2) * level / 100;
    int value;
    if (stat == 0) {
        value = f + level + 10;
    } else {
        const double markFactor = record.mark == stat ? 1.1 : 1.0;
        value = int((f + 5) * markFactor);
    }
    return value > 999 ? 999 : value;
}

int GetSlotStat(int form, int stat, const PuppetSlot& slot) {
    PuppetRecord record = Decode(slot);
    return CalcPuppetStat(record, slot.level, stat, form);
}

const ExpTable& BuildExpTables() {
    // Built on the first call and shared afterwards. Levels 0 and 1 keep threshold 0. The product
    // is taken before the division: curve 0 needs 85 * 1000 / 100 = 850 for level 10, and even 115
    // times 101 cubed fits in 32 bits.
    static const ExpTable table = [] {
        ExpTable t{};
        static constexpr uint32_t kCurveFactor[kGrowthCurveCount] = {85, 92, 100, 107, 115};
        for (int c = 0; c < kGrowthCurveCount; ++c)
            for (uint32_t level = 2; level <= 101; ++level)
                t.threshold[c][level] = kCurveFactor[c] * level * level * level / 100;
        return t;
    }();
    return table;
}

int LevelFromExp(const ExpTable& table, uint32_t species, uint32_t exp) {
    const uint8_t curve = GetDollSpecies(species).growthCurve;
    if (curve >= kGrowthCurveCount) return kMaxLevel;
    // A threshold is the least experience of its level: on the curve with factor 100, 999 is level
    // 9 and 1000 is level 10.
    for (int level = 2; level <= kMaxLevel; ++level)
        if (table.threshold[curve][level] > exp) return level - 1;
    return kMaxLevel;
}

int HealPuppetSlot(int amount, PuppetSlot& slot) {
    const int maxHP = GetSlotStat(0, 0, slot);
    const int before = slot.hp;
    int hp = before + amount;
    if (hp > maxHP) hp = maxHP;
    slot.hp = int16_t(hp);
    return slot.hp - before;
}

void SetPuppetHP(PuppetSlot& slot, int hp) {
    const int maxHP = GetSlotStat(0, 0, slot);
    slot.hp = int16_t(hp > maxHP ? maxHP : hp);
}

int PuppetSlotHasAilment(int ailment, PuppetSlot& slot) {
    // This query also tidies the slot: a lone second ailment moves into the first field. Ailment 0
    // asks whether the puppet has none.
    if (slot.ailment1 == 0 && slot.ailment2 != 0) {
        slot.ailment1 = slot.ailment2;
        slot.ailment2 = 0;
    }
    if (ailment == 0) return slot.ailment1 == 0 && slot.ailment2 == 0;
    return slot.ailment1 == ailment || slot.ailment2 == ailment;
}

int SetPuppetHeldItem(PuppetSlot& slot, uint16_t item) {
    PuppetRecord record = Decode(slot);
    record.heldItem = item;
    EncodePuppetRecord(&slot.stored, &record);
    return RefreshPuppetLevel(slot);
}

int AddPuppetPP(PuppetSlot& slot, int amount) {
    PuppetRecord record = Decode(slot);
    int pp = record.pp + amount;
    if (pp > kMaxPP) pp = kMaxPP;
    if (pp < 0) pp = 0;  // spending more than is left must not wrap around
    record.pp = uint16_t(pp);
    EncodePuppetRecord(&slot.stored, &record);
    RefreshPuppetLevel(slot);
    return pp;
}

int AddExpToSlot(PuppetSlot& slot, uint32_t amount) {
    PuppetRecord record = Decode(slot);
    const int oldMaxHP = MaxHP(record, slot.level);
    const int oldHP = slot.hp;
    const int oldLevel = GetPuppetLevel(record);
    record.exp += amount;
    int level = GetPuppetLevel(record);
    if (level >= kMaxLevel) {
        level = kMaxLevel;
        // A species without a valid curve is always level 100 and has no
        // threshold to stop at.
        const uint8_t curve = GetDollSpecies(record.species).growthCurve;
        if (curve < kGrowthCurveCount) record.exp = BuildExpTables().threshold[curve][kMaxLevel];
    }
    record.levelUpCount = uint16_t(record.levelUpCount + (level - oldLevel));
    EncodePuppetRecord(&slot.stored, &record);
    slot.level = uint8_t(GetPuppetLevel(record));
    const int newMaxHP = MaxHP(record, slot.level);
    // The HP rises by as much as the maximum: 20 of 50 becomes 24 when the maximum grows to 54.
    int hp = oldHP + (newMaxHP - oldMaxHP);
    if (hp > newMaxHP) hp = newMaxHP;
    // A puppet that still had HP is kept at 1 or more if the maximum fell.
    if (hp <= 0) hp = oldHP > 0 ? 1 : 0;
    slot.hp = int16_t(hp);
    return level;
}

uint16_t GetPuppetAbility(const PuppetRecord& record) { return GetPuppetStyle(record).abilities[PuppetAbilitySlot(record)]; }

uint16_t PickDropItem(const PuppetRecord& record, RandomState& random) {
    const int level = GetPuppetLevel(record);
    // This draw always happens, the next only above level 20, so the level decides how many
    // numbers are taken from `random`. A roll of 80 or more picks the second entry of the pair,
    // which is entries 0-1 or 2-3.
    const int second = GetRandom(random, 99) > 79 ? 1 : 0;
    int pair = 0;
    if (level > 20) pair = GetRandom(random, 1) == 1 ? 2 : 0;
    return GetDollSpecies(record.species).dropItems[pair + second];
}

int HasNewSkillBetweenLevels(int oldLevel, const PuppetRecord& record) {
    const int level = GetPuppetLevel(record);
    if (oldLevel >= kMaxLevel || oldLevel >= level) return 0;
    const DollRecord& species = GetDollSpecies(record.species);
    const DollStyle& style = GetPuppetStyle(record);
    // Starts above oldLevel: going from 10 to 12 looks at 11 and 12. Within a level common skills
    // come before style skills, and an entry with skill 0 is passed over.
    for (int l = oldLevel + 1; l <= level; ++l) {
        for (int k = 0; k < 5; ++k)
            if (CommonSkillLevels[k] == l && species.commonSkills[k] != 0)
                return KnowsSkill(record, species.commonSkills[k]) ? 0 : 1;
        for (int k = 0; k < 11; ++k)
            if (StyleSkillLevels[k] == l && style.styleSkills[k] != 0)
                return KnowsSkill(record, style.styleSkills[k]) ? 0 : 1;
    }
    return 0;
}
