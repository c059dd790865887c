/*
 * Checks the byte record of a battle side, the state the sides and the shared empty puppet start
 * in, and the names shown for battlers. The sides are globals that outlive a battle, so several
 * tests first fill them with junk and then look for traces of it after a reset. Whole sides are
 * compared through their written record, while the empty puppet is compared as raw memory.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "data/scrambler.h"
#include "support/table_edits.h"

namespace {

// Comparing the written form leaves out any padding in the struct, whose bytes carry no meaning.
std::vector<uint8_t> SideBytes(const BattleSide& side) {
    std::vector<uint8_t> bytes(kBattleSideBytes);
    WriteBattleSide(side, bytes.data());
    return bytes;
}

// The numbers are offsets in the record: the slots start at 38 and the battler at 1028, so the
// Speed stage sits at 1033. A change to the record's layout has to be matched here.
TEST(BattleSideBytes, ASideIsWrittenAndReadBackByteForByte) {
    HeadlessBattle battle({{kPlainSpecies, 50, 287, "Alpha"}, {kFormSpecies, 30}}, {{kDisguiseSpecies, 40}}, 9);
    BattleSide& side = GetBattleSide(0);
    side.battler.statStages[StatSpeed] = -3;
    side.battler.waterVeilTurns = 4;
    side.battler.spriteAlpha = 128.5f;
    const std::vector<uint8_t> bytes = SideBytes(side);
    ASSERT_EQ(bytes.size(), 1443u);
    EXPECT_EQ(bytes[0], 0);                          // host flag
    EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[1]), "Player");
    EXPECT_EQ(bytes[37], kNoActiveSlot);             // nobody sent out yet
    EXPECT_EQ(bytes[38 + 149], 50);                  // first slot's level
    // The item is stored low byte first. 287 does not fit in one byte, so both are exercised: 31 +
    // 1 x 256.
    EXPECT_EQ(bytes[38 + 159] | bytes[38 + 160] << 8, 287);  // its start item
    EXPECT_EQ(int8_t(bytes[1028 + 5]), -3);          // the battler's Speed stage
    EXPECT_EQ(bytes[1028 + 395], 4);

    BattleSide copy{};
    // Junk in the target makes a field that the reader fails to fill show up as a difference.
    std::memset(&copy, 0xAB, sizeof copy);
    ASSERT_TRUE(ReadBattleSide(bytes.data(), bytes.size(), copy));
    EXPECT_EQ(SideBytes(copy), bytes);
}

// The puppet is sent out first so that the battler refers to a real slot when the side is written.
// After reading, both references are 0 and the battler resolves to the shared empty puppet.
TEST(BattleSideBytes, ReadingDropsTheStoredReferences) {
    HeadlessBattle battle({{kPlainSpecies}}, {{kPlainSpecies}}, 1);
    battle.SendOutFirst();
    std::vector<uint8_t> bytes = SideBytes(GetBattleSide(1));
    BattleSide copy{};
    ASSERT_TRUE(ReadBattleSide(bytes.data(), bytes.size(), copy));
    EXPECT_EQ(copy.battler.activeSlot, 0u);
    EXPECT_EQ(copy.battler.consumedItemRef, 0u);
    EXPECT_EQ(&BattlerSlot(copy.battler), &GetEmptyPuppetSlot());
}

// The lengths tried are one byte below and one above 1443. A null record is refused even when the
// stated size is right.
TEST(BattleSideBytes, ARecordOfTheWrongSizeIsRefusedAndChangesNothing) {
    BattleSide side{};
    std::memset(&side, 0x11, sizeof side);
    const std::vector<uint8_t> before = SideBytes(side);
    const std::vector<uint8_t> shortRecord(1442, 0), longRecord(1444, 0);
    EXPECT_FALSE(ReadBattleSide(shortRecord.data(), shortRecord.size(), side));
    EXPECT_FALSE(ReadBattleSide(longRecord.data(), longRecord.size(), side));
    EXPECT_FALSE(ReadBattleSide(nullptr, kBattleSideBytes, side));
    EXPECT_EQ(SideBytes(side), before);
}

TEST(BattleSides, StartTheProgramWithSixLevelOneEmptyPuppets) {
    // A leftover value, there to show that initialising clears the battlers as well as the slots.
    GetBattler(0).spriteScaleY = 3.0f;
    InitBattleSides();
    for (int s = 0; s < 2; ++s) {
        const BattleSide& side = GetBattleSide(s);
        for (const BattleSlot& slot : side.slots) {
            PuppetRecord record{};
            // The record is held in encoded form, so it has to be decoded before its fields can be
            // read.
            DecodePuppetRecord(&slot.puppet.stored, &record);
            EXPECT_EQ(record.species, 0);
            EXPECT_EQ(record.levelUpCount, 1);
            EXPECT_EQ(slot.puppet.level, 1);
        }
        EXPECT_EQ(side.battler.spriteScaleY, 0.0f);
    }
}

TEST(BattleSides, NobodyOutMeansNoActiveSlotAndAnInactiveEmptyBattler) {
    HeadlessBattle battle({{kPlainSpecies}}, {{kPlainSpecies}}, 1);
    BattleSide& side = GetBattleSide(0);
    EXPECT_EQ(GetActivePartySlot(side), nullptr);
    // Valid indexes are 0 to 5, so 6 is the first one past the party.
    side.activeIndex = 6;  // a damaged record
    EXPECT_EQ(GetActivePartySlot(side), nullptr);
    LoadActiveBattler(side);
    EXPECT_EQ(&BattlerSlot(side.battler), &GetEmptyPuppetSlot());
    EXPECT_EQ(side.battler.species, 0);
    EXPECT_FALSE(IsBattlerActive(side.battler));
}

TEST(BattleSides, TheEmptyPuppetIsMadeWholeAgainFromSpeciesZeroAndSkillZeroAsTheyAreNow) {
    HeadlessBattle battle({{kPlainSpecies}}, {{kPlainSpecies}}, 1);
    PuppetSlot& empty = GetEmptyPuppetSlot();
    // Overwrites the whole empty puppet, rebuilds it by resetting a battler to no puppet, and
    // returns its raw bytes. Two equal results mean that none of the junk survived.
    auto remake = [&] {
        std::memset(&empty, 0x5A, sizeof empty);  // what a battle may have left there
        ResetBattler(GetBattler(0), 0, 0);
        std::vector<uint8_t> bytes(sizeof empty);
        std::memcpy(bytes.data(), &empty, sizeof empty);
        return bytes;
    };
    const std::vector<uint8_t> made = remake();
    EXPECT_EQ(empty.ailment1 | empty.ailment2 | empty.slotExtra, 0);
    const int hp = empty.hp;
    EXPECT_EQ(empty.spLeft[0], GetSkillData(0).sp);
    EXPECT_EQ(remake(), made);

    // These refer to the live table entries, so the copies below are needed to put them back. The
    // checks in between are EXPECTs, which let the test run on to the restore even when one fails.
    DollRecord& species = EditDollSpeciesForTest(0);
    SkillRecord& skill = EditSkillDataForTest(0);
    const DollRecord keptSpecies = species;
    const SkillRecord keptSkill = skill;
    species.styles[0].baseStats[0] = uint8_t(species.styles[0].baseStats[0] + 50);
    skill.sp = uint8_t(skill.sp + 3);
    remake();
    EXPECT_GT(empty.hp, hp);
    EXPECT_EQ(empty.spLeft[3], keptSkill.sp + 3);
    species = keptSpecies;
    skill = keptSkill;
    // Shows that the tables are restored, and also rebuilds the shared empty puppet from them for
    // the tests that follow.
    EXPECT_EQ(remake(), made);
}

// A mark of 1 is a puppet able to fight; 3 covers both a fainted one and an empty slot. The start
// uses no random draws, so the battle's first draw is the first of its seed.
TEST(BattleSides, BattleStartMarksSlotsAndRemembersHeldItems) {
    HeadlessBattle battle({{kPlainSpecies, 50, 65}, {kPlainSpecies, 50, 0, "Down", 0}}, {{kPlainSpecies}}, 1);
    const BattleSide& side = GetBattleSide(0);
    EXPECT_EQ(side.slots[0].startItem, 65);
    EXPECT_EQ(side.slots[0].partyMark, 1);
    EXPECT_EQ(side.slots[1].partyMark, 3);  // fainted
    EXPECT_EQ(side.slots[2].partyMark, 3);  // empty
    EXPECT_EQ(side.slots[0].consumedItem, 0);
    EXPECT_EQ(GetBattleSide(0).hostFlag, 0);
    EXPECT_EQ(GetBattleSide(1).hostFlag, 1);
    EXPECT_EQ(GetBattleState().randomDraws, 0);
}

// A second battle in one process starts as in a new one (its peer's may be
// one): whatever an earlier battle left in the battlers and the slots' spare
// bytes, the sides after the start are those of a start from zeros.
TEST(BattleSides, ABattleStartLeavesNothingOfAnEarlierBattle) {
    const std::vector<PuppetSpec> party0{{kPlainSpecies, 50}}, party1{{kPlainSpecies, 40}};
    std::vector<uint8_t> fresh[2], again[2];
    for (int pass = 0; pass < 2; ++pass) {
        // Pass 0 starts from zeros and pass 1 from junk, with the same parties and seed, so any
        // difference in the bytes can only come from what was there before.
        for (int s = 0; s < 2; ++s) {
            BattleSide& side = GetBattleSide(s);
            std::memset(static_cast<void*>(&side.battler), pass == 0 ? 0 : 0x5A, sizeof side.battler);
            for (BattleSlot& slot : side.slots) slot.reserved = pass == 0 ? 0 : 0x5A;
        }
        HeadlessBattle battle(party0, party1, 7);
        for (int s = 0; s < 2; ++s) (pass == 0 ? fresh : again)[s] = SideBytes(GetBattleSide(s));
    }
    EXPECT_EQ(again[0], fresh[0]);
    EXPECT_EQ(again[1], fresh[1]);
}

TEST(BattleSides, ConsumedItemsAreReachedThroughTheActiveSlot) {
    HeadlessBattle battle({{kPlainSpecies}}, {{kPlainSpecies}, {kPlainSpecies}}, 1);
    BattleSide& side = GetBattleSide(1);
    EXPECT_EQ(GetBattlerConsumedItem(side.battler), 0);
    // The value must vanish: the reads of slot 0 and slot 1 below would reveal a stray 99.
    SetBattlerConsumedItem(side.battler, 99);  // nobody out: nowhere to store it
    // Slot 1 is used instead of 0 so that a store that ignored the active index would be noticed.
    side.activeIndex = 1;
    LoadActiveBattler(side);
    SetBattlerConsumedItem(side.battler, 321);
    EXPECT_EQ(side.slots[1].consumedItem, 321);
    EXPECT_EQ(side.slots[0].consumedItem, 0);
    EXPECT_EQ(GetBattlerConsumedItem(side.battler), 321);
}

// The shown name has 32 bytes including its terminator. The prefix takes 6 of the 31 usable ones,
// which leaves 25 for the opponent's own name.
TEST(BattlerNames, TheOpponentIsCalledEnemyAndANameIsCutToThirtyOneBytes) {
    struct Case {
        int side;
        std::string name;
        std::string shown;
    };
    const std::string longName(40, 'x');
    const Case cases[] = {
        {0, "Testling", "Testling"},
        {1, "Testling", "Enemy Testling"},
        {0, longName, std::string(31, 'x')},
        {1, longName, "Enemy " + std::string(25, 'x')},
        {1, "", "Enemy "},
    };
    for (const Case& c : cases) {
        char out[32];
        // Filled with a visible character, so that a missing terminator would show in the compared
        // string.
        std::memset(out, '?', sizeof out);
        FormatBattlerName(out, c.side, c.name.c_str());
        EXPECT_EQ(std::string(out), c.shown) << c.side << " " << c.name;
    }
}

TEST(BattlerNames, ADeferredNameShowsTheNameAsItWasTakenEvenUnterminated) {
    char shown[32];
    std::memset(shown, 'y', sizeof shown);  // a damaged record: no terminator
    DeferredBattlerName name(1, shown);
    // Copies the terminator too, making the source a valid "Later". The expected text still has
    // the old letters, so the name must have been copied at construction and not read again by
    // Text().
    std::memcpy(shown, "Later", 6);
    EXPECT_EQ(std::string(name.Text()), "Enemy " + std::string(25, 'y'));
}

}  // namespace
