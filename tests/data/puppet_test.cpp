/*
 * Tests experience curves, stat calculation, party slots, skill and drop checks and the making of
 * puppets. Most tests fill an otherwise empty species, build a plain record for it, turn that into
 * a slot, act on the slot and decode the stored record to see what was written. The species table
 * and the random generator are shared by the whole program and no fixture resets them, so a test
 * has to set up its species and seed again before relying on them. Expected numbers come from the
 * integer formulas, with fractions cut off.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "data/puppet.h"
#include "data/puppet_make.h"
#include "data/scrambler.h"
#include "data/skill_doll.h"
#include "platform/log.h"
#include "platform/random.h"
#include "data_fixture.h"

namespace {

// Species 400 and up are empty in the demo data; the tests give them the
// values they need.
constexpr uint16_t kTestSpecies = 400;

// Resets the species before filling it, so values left by an earlier test cannot leak in. The
// returned reference points into the shared table, which lets a test go on editing base stats,
// skills or drops after the call.
DollRecord& TestSpecies(uint16_t id = kTestSpecies, uint8_t curve = 2) {
    DollRecord& species = EditSpecies(id);
    InitDollRecord(species);
    species.growthCurve = curve;
    species.styles[0].kind = 1;
    return species;
}

// The record is zeroed before the initialiser runs because InitPuppetRecord keeps the top byte of
// potentials, which would otherwise be undefined here.
PuppetRecord MakeRecord(uint16_t species = kTestSpecies) {
    PuppetRecord record{};
    InitPuppetRecord(record);
    record.species = species;
    return record;
}

// The last argument 1 asks for a refill, so the slot starts with full HP and the level that the
// record's exp gives; with 0 the HP would stay 0.
PuppetSlot MakeSlot(const PuppetRecord& record) {
    PuppetSlot slot{};
    CopyAndRefreshSlot(slot, &record, 1);
    return slot;
}

PuppetRecord DecodeSlot(const PuppetSlot& slot) {
    PuppetRecord record{};
    DecodePuppetRecord(&slot.stored, &record);
    return record;
}

uint32_t Threshold(int curve, int level) { return BuildExpTables().threshold[curve][level]; }

}  // namespace

TEST(ExpTables, FollowTheCubicCurves) {
    const ExpTable& t = BuildExpTables();
    for (int c = 0; c < kGrowthCurveCount; ++c) {
        EXPECT_EQ(t.threshold[c][0], 0u);
        // Level 1 does not follow the formula: curve 4 would give 115 * 1 / 100 = 1, but a new
        // puppet with 0 exp must already be level 1.
        EXPECT_EQ(t.threshold[c][1], 0u);
    }
    EXPECT_EQ(t.threshold[0][2], 6u);         // 85 * 8 / 100
    EXPECT_EQ(t.threshold[0][10], 850u);
    EXPECT_EQ(t.threshold[1][100], 920000u);
    EXPECT_EQ(t.threshold[2][100], 1000000u);
    EXPECT_EQ(t.threshold[3][5], 133u);       // 107 * 125 / 100, truncated
    // The table reaches past level 100, so the level search needs its own stop at 100.
    EXPECT_EQ(t.threshold[4][101], 1184846u);  // 115 * 1030301 / 100
}

TEST(LevelFromExp, ReachesALevelAtItsThresholdAndStopsAt100) {
    TestSpecies(kTestSpecies, 3);
    const ExpTable& t = BuildExpTables();
    struct Case {
        uint32_t exp;
        int level;
    } cases[] = {
        {0, 1},
        {Threshold(3, 2) - 1, 1},
        {Threshold(3, 2), 2},
        {Threshold(3, 57) - 1, 56},
        {Threshold(3, 57), 57},
        {Threshold(3, 100) - 1, 99},
        {Threshold(3, 100), 100},
        {Threshold(3, 101) + 5, 100},
        {0xFFFFFFFFu, 100},
    };
    // Each threshold is tried together with the value one below it, since an off-by-one in the
    // comparison shows only there. On curve 3, level 2 needs 107 * 8 / 100 = 8 exp, so 7 is still
    // level 1.
    for (const Case& c : cases) EXPECT_EQ(LevelFromExp(t, kTestSpecies, c.exp), c.level) << c.exp;
}

TEST(LevelFromExp, AnInvalidCurveMakesEveryLevel100AndLargeSpeciesReadSpecies0) {
    // Curve 7 is past the last curve. It stays in the shared table after this test, so it is put
    // in the species after the one the other tests use.
    TestSpecies(kTestSpecies + 1, 7);
    EXPECT_EQ(LevelFromExp(BuildExpTables(), kTestSpecies + 1, 0), 100);
    PuppetRecord record = MakeRecord(kTestSpecies + 1);
    EXPECT_EQ(GetPuppetLevel(record), 100);
    // Species 0 of the demo data uses curve 0.
    ASSERT_EQ(GetDollSpecies(0).growthCurve, 0);
    // Species 9999 is past the table and is read as species 0, so the threshold has to come from
    // curve 0.
    EXPECT_EQ(LevelFromExp(BuildExpTables(), 9999, Threshold(0, 30)), 30);
}

TEST(PuppetStat, HpAtLevel1) {
    struct Case {
        uint8_t base, potential;
        int hp;
    } cases[] = {
        {5, 0, 11}, {45, 4, 11}, {49, 0, 11}, {50, 0, 12}, {200, 15, 15}, {255, 15, 16},
    };
    DollRecord& species = TestSpecies();
    for (const Case& c : cases) {
        species.styles[0].baseStats[0] = c.base;
        PuppetRecord record = MakeRecord();
        record.potentials = c.potential;
        // At level 1 HP is (base + potential) * 2 / 100 + 1 + 10. A sum of 49 gives 98 / 100 = 0
        // and so 11, a sum of 50 gives 1 and so 12; 255 + 15 gives 540 / 100 = 5 and so 16.
        EXPECT_EQ(CalcPuppetStat(record, 1, 0, 0), c.hp) << int(c.base) << "+" << int(c.potential);
    }
}

TEST(PuppetStat, FormulaWithEffortPotentialAndMark) {
    DollRecord& species = TestSpecies();
    const uint8_t base[6] = {80, 70, 60, 65, 55, 90};
    std::memcpy(species.styles[0].baseStats, base, 6);
    PuppetRecord record = MakeRecord();
    // Each stat's potential takes four bits, with HP in the lowest: the digits F, E, D, C, B, A
    // from the right are 15 down to 10.
    record.potentials = 0xFFABCDEFu & 0x00FFFFFFu;  // HP 15, FoAtk 14, FoDef 13, SpAtk 12, SpDef 11, Speed 10
    const uint8_t effort[6] = {20, 0, 64, 10, 0, 3};
    std::memcpy(record.effort, effort, 6);
    // F = (E + (B + V) * 2) * L / 100 at level 50.
    EXPECT_EQ(CalcPuppetStat(record, 50, 0, 0), (20 + 95 * 2) * 50 / 100 + 50 + 10);  // 165
    EXPECT_EQ(CalcPuppetStat(record, 50, 1, 0), (0 + 84 * 2) * 50 / 100 + 5);         // 89
    EXPECT_EQ(CalcPuppetStat(record, 50, 3, 0), (10 + 77 * 2) * 50 / 100 + 5);        // 87
    record.mark = 3;  // raises SpAtk by a tenth, truncated
    EXPECT_EQ(CalcPuppetStat(record, 50, 3, 0), 95);  // 87 * 1.1 = 95.7
    // The mark raises just the stat it names, so stat 1 keeps its 89.
    EXPECT_EQ(CalcPuppetStat(record, 50, 1, 0), 89);
    record.mark = 0;
    EXPECT_EQ(CalcPuppetStat(record, 50, 3, 0), 87);
    // Results are capped at 999 (levels above 100 only come from damaged data).
    species.styles[0].baseStats[0] = 255;
    // Uncapped this would be (20 + 270 * 2) * 255 / 100 + 255 + 10 = 1693.
    EXPECT_EQ(CalcPuppetStat(record, 255, 0, 0), 999);
}

TEST(PuppetStat, BaseStatOfOneIsAlwaysOne) {
    DollRecord& species = TestSpecies();
    species.styles[0].baseStats[0] = 1;
    species.styles[0].baseStats[4] = 1;
    PuppetRecord record = MakeRecord();
    record.potentials = 0x00FFFFFF;
    record.effort[0] = record.effort[4] = 64;
    // Potential, effort and mark are all at work here, and must still not matter: by the formula
    // stat 4 at level 100 would be 64 + 16 * 2 + 5 = 101 before the mark.
    record.mark = 4;
    for (int level : {1, 50, 100}) {
        EXPECT_EQ(CalcPuppetStat(record, uint8_t(level), 0, 0), 1);
        EXPECT_EQ(CalcPuppetStat(record, uint8_t(level), 4, 0), 1);
    }
}

TEST(PuppetStat, EffortAbove64CountsAs64AndIsStoredBack) {
    TestSpecies().styles[0].baseStats[2] = 40;
    PuppetRecord record = MakeRecord();
    record.effort[2] = 200;
    // The calculation writes the capped effort into the record it is given, so it is not a pure
    // read. Uncapped, the stat would be 200 + 80 + 5 = 285.
    const int stat = CalcPuppetStat(record, 100, 2, 0);
    EXPECT_EQ(stat, (64 + 80) + 5);
    EXPECT_EQ(record.effort[2], 64);
}

TEST(PuppetStat, FormsBorrowStats1To5FromTheFormSpecies) {
    DollRecord& own = TestSpecies();
    own.styles[1].baseStats[0] = 100;
    own.styles[1].baseStats[1] = 10;
    // Form 1 reads species 303 of the demo data, same style.
    const DollRecord& form = GetDollSpecies(303);
    PuppetRecord record = MakeRecord();
    record.style = 1;
    // The last argument is the form. It selects another species for stats 1 to 5, while the style
    // index still comes from the record.
    EXPECT_EQ(CalcPuppetStat(record, 100, 1, 1), form.styles[1].baseStats[1] * 2 + 5);
    EXPECT_EQ(CalcPuppetStat(record, 100, 1, 0), 10 * 2 + 5);
    EXPECT_EQ(CalcPuppetStat(record, 100, 0, 1), 200 + 100 + 10);  // HP stays the own species'
    EXPECT_EQ(CalcPuppetStat(record, 100, 5, 2), GetDollSpecies(300).styles[1].baseStats[5] * 2 + 5);
}

TEST(PuppetRecordRanges, StyleAndAbilitySlotPastTheArraysReadSlot0WithALogLine) {
    DollRecord& species = TestSpecies();
    species.styles[0].baseStats[1] = 30;
    species.styles[0].abilities[0] = 77;
    PuppetRecord record = MakeRecord();
    // Drops the lines logged so far, so that the count of three below covers these two calls
    // alone.
    TakeLogLines();
    record.style = 200;
    EXPECT_EQ(CalcPuppetStat(record, 100, 1, 0), 65);
    // The style is still 200 here, so this lookup has to fall back on both the style and the
    // ability slot to reach 77.
    record.abilitySlot = 9;
    EXPECT_EQ(GetPuppetAbility(record), 77);
    const auto lines = TakeLogLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("style 200 out of range"), std::string::npos);
    EXPECT_NE(lines[2].find("ability slot 9 out of range"), std::string::npos);
    // A mark past the stats favours none.
    record.style = 0;
    record.mark = 250;
    EXPECT_EQ(CalcPuppetStat(record, 100, 1, 0), 65);
}

TEST(PuppetRecord, InitialiserKeepsTheUnusedPotentialBits) {
    PuppetRecord record{};
    std::memset(&record, 0xA5, sizeof record);
    InitPuppetRecord(record);
    // Only the low 24 bits hold potentials; the initialiser clears those and leaves the A5 on top
    // as it was.
    EXPECT_EQ(record.potentials, 0xA5000000u);
    EXPECT_EQ(record.levelUpCount, 1);
    EXPECT_EQ(record.species, 0);
    EXPECT_EQ(record.reserved[30], 0);

    StoredPuppet stored{};
    std::memset(&stored, 0xFF, sizeof stored);
    // Clearing a stored slot goes further than the initialiser: nothing of the old FF bytes is
    // left, not even in the top byte of potentials.
    ClearPuppetSlot(stored);
    PuppetRecord empty = DecodeSlot(PuppetSlot{stored, 0, 0, {}, 0, 0, 0});
    EXPECT_EQ(empty.potentials, 0u);
    EXPECT_EQ(empty.levelUpCount, 1);
}

TEST(PuppetSlot, Level1PuppetHasFullHp) {
    PuppetSlot slot{};
    // The slot starts full of garbage, so a field that MakeLevel1Puppet failed to set would show
    // up below.
    std::memset(&slot, 0x77, sizeof slot);
    EXPECT_EQ(MakeLevel1Puppet(slot), 11);
    EXPECT_EQ(slot.level, 1);
    EXPECT_EQ(slot.hp, 11);
    EXPECT_EQ(slot.spLeft[0] | slot.spLeft[3] | slot.ailment1 | slot.ailment2 | slot.slotExtra, 0);
    EXPECT_EQ(DecodeSlot(slot).species, 0);
}

TEST(PuppetSlot, RefillGivesEachSkillItsSp) {
    TestSpecies();
    PuppetRecord record = MakeRecord();
    record.exp = Threshold(2, 20);
    record.skills[0] = 1;     // Tackle Blow, 35 SP in the demo data
    record.skills[1] = 3;     // Cinder Fang, 25
    record.skills[2] = 0;     // empty: skill 0's SP
    record.skills[3] = 5000;  // past the table: skill 0
    PuppetSlot slot{};
    // Without a refill the level is still worked out from exp, but HP stays 0 until
    // RefillPuppetSlot runs.
    CopyAndRefreshSlot(slot, &record, 0);
    EXPECT_EQ(slot.level, 20);
    EXPECT_EQ(slot.hp, 0);
    slot.ailment1 = 3;
    slot.slotExtra = 9;
    RefillPuppetSlot(slot);
    EXPECT_EQ(slot.hp, GetSlotStat(0, 0, slot));
    EXPECT_GT(slot.hp, 0);
    EXPECT_EQ(slot.spLeft[0], GetSkillData(1).sp);
    EXPECT_EQ(slot.spLeft[1], GetSkillData(3).sp);
    EXPECT_EQ(slot.spLeft[2], GetSkillData(0).sp);
    EXPECT_EQ(slot.spLeft[3], GetSkillData(0).sp);
    EXPECT_EQ(slot.ailment1 | slot.slotExtra, 0);
    EXPECT_EQ(GetSkillData(1).sp, 35);

    // Nothing happens without a source record.
    PuppetSlot before = slot;
    // A null source must leave the slot alone even with the refill argument set; refilling first
    // would already have changed it.
    CopyAndRefreshSlot(slot, nullptr, 1);
    CopySlotRecord(nullptr, slot, 1);
    EXPECT_EQ(std::memcmp(&before, &slot, sizeof slot), 0);
}

TEST(PuppetSlot, CopySlotRecordSetsTheLevelFromExp) {
    TestSpecies();
    PuppetRecord record = MakeRecord();
    record.exp = Threshold(2, 42);
    StoredPuppet stored{};
    EncodePuppetRecord(&stored, &record);
    PuppetSlot slot{};
    CopySlotRecord(&stored, slot, 1);
    EXPECT_EQ(slot.level, 42);
    EXPECT_EQ(slot.hp, GetSlotStat(0, 0, slot));
    // The encoded record is copied byte for byte; level and HP are worked out beside it.
    EXPECT_EQ(std::memcmp(&slot.stored, &stored, sizeof stored), 0);
}

TEST(PuppetSlot, HealAndSetHpStopAtMaxHp) {
    TestSpecies();
    PuppetRecord record = MakeRecord();
    record.exp = Threshold(2, 30);
    PuppetSlot slot = MakeSlot(record);
    const int maxHP = slot.hp;
    slot.hp = 10;
    EXPECT_EQ(HealPuppetSlot(5, slot), 5);
    EXPECT_EQ(slot.hp, 15);
    // The result is the HP really added, not the amount asked for. At level 30 with base 5 the
    // maximum is 3 + 30 + 10 = 43, so going up from 15 returns 28.
    EXPECT_EQ(HealPuppetSlot(10000, slot), maxHP - 15);
    EXPECT_EQ(slot.hp, maxHP);
    EXPECT_EQ(HealPuppetSlot(-4, slot), -4);
    SetPuppetHP(slot, maxHP + 50);
    EXPECT_EQ(slot.hp, maxHP);
    SetPuppetHP(slot, -3);  // no lower bound
    EXPECT_EQ(slot.hp, -3);
}

TEST(PuppetSlot, AilmentTestMovesTheSecondAilmentUp) {
    PuppetSlot slot{};
    slot.ailment2 = 6;
    // The test changes the slot: with the first ailment empty, the second moves up before the
    // comparison. Asking for 0 therefore fails here, as 6 now stands first.
    EXPECT_EQ(PuppetSlotHasAilment(0, slot), 0);
    EXPECT_EQ(slot.ailment1, 6);
    EXPECT_EQ(slot.ailment2, 0);
    EXPECT_EQ(PuppetSlotHasAilment(6, slot), 1);
    EXPECT_EQ(PuppetSlotHasAilment(2, slot), 0);
    slot.ailment2 = 13;
    EXPECT_EQ(PuppetSlotHasAilment(13, slot), 1);
    slot = PuppetSlot{};
    // Id 0 asks for a slot without an ailment, and holds when both fields are empty.
    EXPECT_EQ(PuppetSlotHasAilment(0, slot), 1);
}

// The battle's trained-doll items and the status page's badge read the same
// test: its edges are 100 levels gained, 99 at level 100, and the partner.
TEST(TrainedDoll, HundredLevelsGainedNinetyNineAtLevel100OrThePartner) {
    struct Case {
        uint16_t levelUpCount;
        int level;
        uint8_t partnerMark;
        bool trained;
    };
    // A fresh record starts with a count of 1, so a doll raised from level 1 to 100 ends at 100
    // and one raised from level 2 at 99.
    for (const Case& c : {Case{100, 5, 0, true}, Case{99, 100, 0, true}, Case{99, 99, 0, false},
                          Case{98, 100, 0, false}, Case{1, 5, 1, true}, Case{300, 5, 0, true}})
        EXPECT_EQ(IsTrainedDoll(c.levelUpCount, c.level, c.partnerMark), c.trained)
            << c.levelUpCount << " levels gained, level " << c.level << ", partner mark " << int(c.partnerMark);
}

TEST(PuppetSlot, HeldItemAndPointsAreStoredEncoded) {
    TestSpecies();
    PuppetRecord record = MakeRecord();
    record.exp = Threshold(2, 12);
    PuppetSlot slot = MakeSlot(record);
    // The stale level byte shows that the 12 returned below is worked out from exp and not read
    // from the slot.
    slot.level = 0;
    EXPECT_EQ(SetPuppetHeldItem(slot, 65), 12);
    EXPECT_EQ(DecodeSlot(slot).heldItem, 65);
    EXPECT_EQ(AddPuppetPP(slot, 990), 990);
    EXPECT_EQ(AddPuppetPP(slot, 20), 999);
    EXPECT_EQ(AddPuppetPP(slot, -20), 979);
    EXPECT_EQ(AddPuppetPP(slot, -5000), 0);  // never wraps below 0
    EXPECT_EQ(DecodeSlot(slot).pp, 0);
}

TEST(ExpGain, LevelsUpAndRaisesHpByTheMaxHpGain) {
    TestSpecies().styles[0].baseStats[0] = 60;
    PuppetRecord record = MakeRecord();
    record.exp = Threshold(2, 10);
    PuppetSlot slot = MakeSlot(record);
    const int oldMax = slot.hp;
    slot.hp = int16_t(oldMax - 7);
    // With base 60 the maximum HP grows from 12 + 20 = 32 to 18 + 25 = 43. HP rises by the same
    // 11, from 25 to 36, so the 7 missing points stay missing.
    EXPECT_EQ(AddExpToSlot(slot, Threshold(2, 15) - Threshold(2, 10)), 15);
    EXPECT_EQ(slot.level, 15);
    const int newMax = GetSlotStat(0, 0, slot);
    EXPECT_EQ(slot.hp, newMax - 7);
    EXPECT_EQ(DecodeSlot(slot).levelUpCount, 1 + 5);
}

TEST(ExpGain, StopsExactlyAtTheLevel100Threshold) {
    TestSpecies(kTestSpecies, 4);
    PuppetRecord record = MakeRecord();
    record.exp = Threshold(4, 99);
    PuppetSlot slot = MakeSlot(record);
    EXPECT_EQ(AddExpToSlot(slot, 5000000), 100);
    // The surplus is thrown away: exp ends at 115 * 1000000 / 100 = 1150000, whatever was added
    // beyond it.
    EXPECT_EQ(DecodeSlot(slot).exp, Threshold(4, 100));
    EXPECT_EQ(slot.level, 100);
    EXPECT_EQ(slot.hp, GetSlotStat(0, 0, slot));
    // Adding 0 at the cap changes nothing.
    EXPECT_EQ(AddExpToSlot(slot, 0), 100);
    EXPECT_EQ(DecodeSlot(slot).exp, Threshold(4, 100));
}

TEST(ExpGain, FaintedPuppetsGainOnlyTheMaxHpDifferenceAndLivingOnesKeepOneHp) {
    TestSpecies();
    PuppetRecord record = MakeRecord();
    record.exp = Threshold(2, 1);
    PuppetSlot slot = MakeSlot(record);
    slot.hp = 0;
    // From level 1 to 100 with base 5: max HP 11 -> 120.
    AddExpToSlot(slot, Threshold(2, 100));
    EXPECT_EQ(slot.hp, 120 - 11);

    // HP that would drop to 0 or below (a stale level byte gives a larger
    // old maximum) keeps 1 HP for a living puppet, 0 for a fainted one.
    slot = MakeSlot(record);
    // The old maximum is taken from the level byte: 120 at level 100, against 11 for the real
    // level 1. The change is -109, which would bring 5 HP to -104; a living puppet is held at 1
    // instead.
    slot.level = 100;
    slot.hp = 5;
    AddExpToSlot(slot, 0);
    EXPECT_EQ(slot.level, 1);
    EXPECT_EQ(slot.hp, 1);
    slot.level = 100;
    slot.hp = 0;
    AddExpToSlot(slot, 0);
    EXPECT_EQ(slot.hp, 0);
}

TEST(ExpGain, MaxHpGrowthOfThreeGivesAFaintedPuppetThreeHp) {
    TestSpecies().styles[0].baseStats[0] = 100;
    PuppetRecord record = MakeRecord();
    record.exp = Threshold(2, 10);
    PuppetSlot slot = MakeSlot(record);
    const int before = slot.hp;  // 2 * 100 * 10 / 100 + 20 = 40
    slot.hp = 0;
    // At level 11 the maximum is 22 + 21 = 43, 3 more than before.
    AddExpToSlot(slot, Threshold(2, 11) - Threshold(2, 10));
    EXPECT_EQ(GetSlotStat(0, 0, slot) - before, 3);
    EXPECT_EQ(slot.hp, 3);
}

TEST(NewSkillTest, TheFirstLevelWithASkillDecides) {
    DollRecord& species = TestSpecies();
    species.commonSkills[0] = 1;  // level 7
    species.commonSkills[1] = 3;  // level 10
    species.styles[0].styleSkills[0] = 6;  // level 30
    PuppetRecord record = MakeRecord();
    record.skills[0] = 1;
    record.exp = Threshold(2, 12);
    // The levels looked at run from the one after the argument up to the record's own, here 7 to
    // 12. The search ends at level 7, the first with a skill, so the unknown skill of level 10 is
    // not reached.
    EXPECT_EQ(HasNewSkillBetweenLevels(6, record), 0);  // level 7's skill is known
    EXPECT_EQ(HasNewSkillBetweenLevels(7, record), 1);  // level 10's is not
    EXPECT_EQ(HasNewSkillBetweenLevels(12, record), 0);
    // A starting level equal to or above the puppet's own leaves no level to look at, so the
    // answer is 0.
    EXPECT_EQ(HasNewSkillBetweenLevels(40, record), 0);
    record.exp = Threshold(2, 30);
    EXPECT_EQ(HasNewSkillBetweenLevels(10, record), 1);  // style skill at 30
    record.skills[1] = 6;
    EXPECT_EQ(HasNewSkillBetweenLevels(10, record), 0);
    record.exp = Threshold(2, 100);
    EXPECT_EQ(HasNewSkillBetweenLevels(100, record), 0);
}

TEST(DropItem, DrawsTheSecondItemThenThePairInThatOrder) {
    DollRecord& species = TestSpecies();
    const uint16_t drops[4] = {11, 12, 13, 14};
    std::memcpy(species.dropItems, drops, sizeof drops);
    PuppetRecord record = MakeRecord();
    // 20 and 21 are the two sides of the limit: up to level 20 there is no second draw and the
    // pair is always the first one.
    for (uint32_t level : {5u, 20u, 21u, 60u}) {
        record.exp = Threshold(2, int(level));
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            SeedRandom(seed);
            const int second = GetRandom(99) > 79 ? 1 : 0;
            const int pair = level > 20 ? (GetRandom(1) == 1 ? 2 : 0) : 0;
            // Seeding again lets PickDropItem meet the same draws as the two lines above. If it
            // drew the pair before the item, the same seeds would lead to other drops.
            SeedRandom(seed);
            EXPECT_EQ(PickDropItem(record), drops[pair + second]) << level << " " << seed;
        }
    }
}

TEST(PuppetMaking, DrawsFromTheGeneratorItIsHandedAndLeavesTheSharedOneAlone) {
    SeedRandom(7);
    PuppetRecord shared{};
    MakePuppet(0, &shared, 1, 30);
    StampPuppetOwner(0, &shared, 3);
    PickDropItem(shared);
    // The next word marks how far the generator has moved, so it matches below only if both runs
    // draw equally often.
    const uint32_t sharedNext = NextRandomWord();

    // The shared generator is put back to its start, so that any draw taken from it by the second
    // run shows up at the end.
    SeedRandom(7);
    RandomState own = kUnseededRandom;
    SeedRandom(own, 7);
    PuppetRecord mine{};
    MakePuppet(0, &mine, 1, 30, own);
    StampPuppetOwner(0, &mine, 3, own);
    PickDropItem(mine, own);
    EXPECT_EQ(NextRandomWord(own), sharedNext);  // the same draws, in the same order
    RandomState untouched = kUnseededRandom;
    SeedRandom(untouched, 7);
    EXPECT_EQ(NextRandomWord(), NextRandomWord(untouched));  // none from the shared generator
    EXPECT_EQ(mine.potentials, shared.potentials);
    EXPECT_EQ(mine.abilitySlot, shared.abilitySlot);
    EXPECT_EQ(mine.mark, shared.mark);
}
