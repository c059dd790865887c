/*
 * Checks which skill slots a battler may use, what a skill's record becomes under the current
 * field and abilities, and whether a battler may leave. In the tables, a row stages a fresh
 * battle, overwrites a few battler or field values, asks one question and compares the answer.
 * Skill records are put in place before the battle is built, and terrain and weather are reached
 * through a global accessor, not the battle object. Rows in which two rules apply at once fix
 * which of them wins.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/skill_usability.h"
#include "rules_fixture.h"

namespace {

constexpr uint16_t kStatusSkill = 901, kChargeSkill = 902, kOnlySkill = 903, kNoItemSkill = 904, kOhkoSkill = 905;

struct UsabilityCase {
    const char* what;
    uint16_t item;
    int slot;
    // Left empty when a row needs no change. The test checks for that, because calling an empty
    // std::function throws.
    std::function<void(Battler&)> setUp;
    uint8_t randomPick;
    uint16_t opponentAbility;
    int expected;
};

void PrintTo(const UsabilityCase& c, std::ostream* os) { *os << c.what; }

class UsabilityCases : public ::testing::TestWithParam<UsabilityCase> {};

// Slots: 0 Strike, 1 Gust, 2 a Status skill, 3 a charging skill.
TEST_P(UsabilityCases, AnswerTheFirstCodeThatApplies) {
    const UsabilityCase& c = GetParam();
    // Declared before the battle, so the records are there while it is built and, since locals are
    // destroyed in reverse order, outlive it. The last argument of the other three is the effect
    // id: 55 for charging, 138 for what ability 296 forbids, 147 for what a held item rules out.
    ScopedSkill status(kStatusSkill, 1, kCategoryStatus), charge(kChargeSkill, 1, 0, 55);
    ScopedSkill ohko(kOhkoSkill, 1, 0, 138), noItem(kNoItemSkill, 1, 0, 147);
    SentOutBattle battle(c.item);
    Battler& b = battle.B(0);
    b.skills[2] = kStatusSkill;
    b.skills[3] = kChargeSkill;
    b.skillSP[2] = b.skillSP[3] = 5;
    // Runs after the defaults above so that a row can replace them, as the one with the empty slot
    // does.
    if (c.setUp) c.setUp(b);
    EXPECT_EQ(CheckSkillUsable(b, c.slot, c.randomPick, c.opponentAbility), c.expected) << c.what;
}

// In the SP row slot 0 has no SP while a lock points at slot 1, and SkillNoSP is the answer, so SP
// is judged before the lock. Item 265 with repeatSlot 2 refuses slot 0 but lets slot 2 through.
// The charging skill in slot 3 is refused with randomPick 1 and allowed with 0.
INSTANTIATE_TEST_SUITE_P(
    Usability, UsabilityCases,
    ::testing::Values(
        UsabilityCase{"a plain slot", 0, 0, nullptr, 0, 0, SkillUsable},
        UsabilityCase{"slot 4", 0, 4, nullptr, 0, 0, SkillSlotOutOfRange},
        UsabilityCase{"a negative slot from a damaged packet", 0, -1, nullptr, 0, 0, SkillSlotOutOfRange},
        UsabilityCase{"an empty slot", 0, 0, [](Battler& b) { b.skills[0] = 0; }, 0, 0, SkillEmptySlot},
        UsabilityCase{"no SP beats a lock on another slot", 0, 0,
                      [](Battler& b) { b.skillSP[0] = 0; b.lockTurns = 2; b.lockSlot = 1; }, 0, 0, SkillNoSP},
        UsabilityCase{"locked to another slot", 0, 0, [](Battler& b) { b.lockTurns = 2; b.lockSlot = 1; }, 0, 0, SkillLocked},
        UsabilityCase{"taunted Status skill", 0, 2, [](Battler& b) { b.tauntTurns = 1; }, 0, 0, SkillTaunted},
        UsabilityCase{"taunted attack", 0, 0, [](Battler& b) { b.tauntTurns = 1; }, 0, 0, SkillUsable},
        UsabilityCase{"cursed slot B", 0, 1, [](Battler& b) { b.curseTurns = 2; b.cursedSlotB = 1; }, 0, 0, SkillCursed},
        UsabilityCase{"claimed slot", 0, 1, [](Battler& b) { b.claimFlag = 1; b.claimedSlot = 1; }, 0, 0, SkillClaimed},
        UsabilityCase{"item 265 holds to its slot", 265, 0, [](Battler& b) { b.repeatSlot = 2; }, 0, 0, SkillForcedByItem},
        UsabilityCase{"item 265 lets its own slot", 265, 2, [](Battler& b) { b.repeatSlot = 2; }, 0, 0, SkillUsable},
        UsabilityCase{"item 287 forbids Status skills", 287, 2, nullptr, 0, 0, SkillStatusByItem},
        UsabilityCase{"item 287 on Kohryu is suppressed", 287, 2,
                      [](Battler&) { GetFieldState().terrain = TerrainKohryu; }, 0, 0, SkillUsable},
        UsabilityCase{"a random pick refuses charging skills", 0, 3, nullptr, 1, 0, SkillNotByRandomPick},
        UsabilityCase{"a chosen charging skill", 0, 3, nullptr, 0, 0, SkillUsable},
        UsabilityCase{"ability 296 of the opponent", 0, 0, [](Battler& b) { b.skills[0] = kOhkoSkill; }, 0, 296,
                      SkillForbiddenByAbility},
        UsabilityCase{"effect 147 with an item", 5, 0, [](Battler& b) { b.skills[0] = kNoItemSkill; }, 0, 0,
                      SkillNeedsNoItem},
        UsabilityCase{"effect 147 without an item", 0, 0, [](Battler& b) { b.skills[0] = kNoItemSkill; }, 0, 0,
                      SkillUsable}));

TEST(SkillUsability, Effect144NeedsEveryOtherSkillUsedFirst) {
    ScopedSkill only(kOnlySkill, 1, 0, 144);
    SentOutBattle battle;
    Battler& b = battle.B(0);
    b.skills[0] = kOnlySkill;
    b.skills[1] = b.skills[2] = b.skills[3] = 0;
    EXPECT_EQ(CheckSkillUsable(b, 0, 0, 0), SkillOnlyOne);
    b.skills[1] = 1;
    b.skills[2] = 2;
    // Slot 1 now counts as used and slot 2 does not, so the skill is still refused. Setting the
    // second flag is enough to free it: slot 3 is empty and its flag is not needed.
    b.skillFlags[1] = 1;
    EXPECT_EQ(CheckSkillUsable(b, 0, 0, 0), SkillOthersUnused);
    b.skillFlags[2] = 1;
    EXPECT_EQ(CheckSkillUsable(b, 0, 0, 0), SkillUsable);
}

TEST(SkillUsability, LosingTheForcingItemReleasesTheRepeatSlot) {
    SentOutBattle battle(265);
    Battler& b = battle.B(0);
    b.repeatSlot = 1;
    // Slots 0 and 1 could both be used, but the item and repeatSlot 1 leave slot 1 alone, so index
    // 0 among the usable slots gives slot 1.
    EXPECT_EQ(CountUsableSkills(b, 0, 0), 1);
    EXPECT_EQ(GetUsableSkillSlot(b, 0, 0), 1);
    GetFieldState().terrain = TerrainKohryu;  // the item no longer counts as held
    // This check does more than answer: with the item out of play it also puts repeatSlot back to
    // -1.
    EXPECT_EQ(CheckSkillUsable(b, 0, 0, 0), SkillUsable);
    EXPECT_EQ(b.repeatSlot, -1);
    // The second argument is a zero-based index among the usable slots, here 0 and 1. Index 2 is
    // past the end and answers 0, which is also a real slot number, so the count is needed to tell
    // the two apart.
    EXPECT_EQ(GetUsableSkillSlot(b, 1, 0), 1);
    EXPECT_EQ(GetUsableSkillSlot(b, 2, 0), 0);  // only two usable
}

// Rows are filled by position: the skill, both abilities, the field, then five results. In the
// Genbu row the run 0, 0, 4, 0 is weather, suppressed, terrain and magnetic, and the results start
// with type 3 and power 80.
struct EffectiveCase {
    const char* what;
    uint8_t type;
    uint8_t category;
    uint16_t effectId;
    int8_t priority;
    uint16_t ability;
    uint16_t opponentAbility;
    uint8_t weather, suppressed, terrain, magnetic;
    uint8_t expectedType, expectedPower;
    int8_t expectedPriority;
    uint8_t expectedChance;
    uint8_t expectedChanged;
};

// Rows print by what tells them apart (printed as raw bytes, the padding
// would be read unwritten).
void PrintTo(const EffectiveCase& c, std::ostream* os) { *os << c.what; }

class EffectiveRecordCases : public ::testing::TestWithParam<EffectiveCase> {};

TEST_P(EffectiveRecordCases, ChangeTypePowerPriorityAndChance) {
    const EffectiveCase& c = GetParam();
    ScopedSkill skill(906, c.type, c.category, c.effectId, 40, c.priority);
    // Starting from 30 lets a row tell an untouched chance from one set to 0.
    skill.record().effectChance = 30;
    SentOutBattle battle;
    battle.B(0).ability = c.ability;
    battle.B(1).ability = c.opponentAbility;
    battle.B(0).magneticField = c.magnetic;
    // The query below passes 0 as the skill id, which stands for the battler's chosen skill, so
    // record 906 is found through this field.
    battle.B(0).chosenSkill = 906;
    GetFieldState().weather = c.weather;
    GetFieldState().weatherSuppressed = c.suppressed;
    GetFieldState().terrain = c.terrain;
    const SkillRecord& r = GetEffectiveSkillRecord(0, 0);
    EXPECT_EQ(r.type, c.expectedType) << c.what;
    EXPECT_EQ(r.power, c.expectedPower) << c.what;
    EXPECT_EQ(r.priority, c.expectedPriority) << c.what;
    EXPECT_EQ(r.effectChance, c.expectedChance) << c.what;
    EXPECT_EQ(battle.B(0).typeChangedByAbility, c.expectedChanged) << c.what;
}

// Effect 160 in weather 4 turns type 1 into 5 and doubles power 40 to 80, while suppressed weather
// leaves both alone. Ability 174 turns type 1 into 11; with the magnetic field on, the type goes
// on to 8 and the changed flag stays 1. Ability 272 lifts a Status skill from priority 0 to 1, and
// an opponent with 341 brings it back to 0.
INSTANTIATE_TEST_SUITE_P(
    Effective, EffectiveRecordCases,
    ::testing::Values(
        EffectiveCase{"plain", 2, 0, 0, 0, 1, 1, 0, 0, 0, 0, 2, 40, 0, 30, 0},
        EffectiveCase{"effect 160 in Duststorm", 1, 0, 160, 0, 1, 1, 4, 0, 0, 0, 5, 80, 0, 30, 0},
        EffectiveCase{"effect 160 in a suppressed Calm", 1, 1, 160, 0, 1, 1, 1, 1, 0, 0, 1, 40, 0, 30, 0},
        EffectiveCase{"Calm zeroes the chance", 2, 0, 160, 0, 1, 1, 1, 0, 0, 0, 7, 80, 0, 0, 0},
        EffectiveCase{"effect 161 on Genbu", 1, 0, 161, 0, 1, 1, 0, 0, 4, 0, 3, 80, 0, 30, 0},
        EffectiveCase{"a Void skill of ability 174 is Nether", 1, 0, 0, 0, 174, 1, 0, 0, 0, 0, 11, 40, 0, 30, 1},
        EffectiveCase{"a Fire skill of ability 174 stays Fire", 2, 0, 0, 0, 174, 1, 0, 0, 0, 0, 2, 40, 0, 30, 0},
        EffectiveCase{"ability 179 makes Void Warped", 1, 0, 0, 0, 179, 1, 0, 0, 0, 0, 17, 40, 0, 30, 1},
        EffectiveCase{"magnetic field after the ability", 1, 0, 0, 0, 174, 1, 0, 0, 0, 1, 8, 40, 0, 30, 1},
        EffectiveCase{"magnetic field spares Status skills", 1, 2, 0, 0, 1, 1, 0, 0, 0, 1, 1, 40, 0, 30, 0},
        EffectiveCase{"ability 272 hastens Status skills", 1, 2, 0, 0, 272, 1, 0, 0, 0, 0, 1, 40, 1, 30, 0},
        EffectiveCase{"ability 272 facing 341 ends at 0", 1, 2, 0, 0, 272, 341, 0, 0, 0, 0, 1, 40, 0, 30, 0},
        EffectiveCase{"ability 341 keeps negative priority", 1, 0, 0, -2, 341, 1, 0, 0, 0, 0, 1, 40, -2, 30, 0},
        EffectiveCase{"ability 258 zeroes the chance", 2, 0, 0, 0, 258, 1, 0, 0, 0, 0, 2, 40, 0, 0, 0}));

TEST(EffectiveSkillRecord, Effect227TakesTheTypeOfTheLastPartyPuppetButNeverSlot0) {
    ScopedSkill skill(907, 1, 0, 227);
    HeadlessBattle alone({{kPlainSpecies}}, {{kPlainSpecies}}, 1);
    alone.SendOutFirst();
    EXPECT_EQ(GetEffectiveSkillRecord(0, 907).type, 1);
    // Built while the first battle is still in scope. From here the lookup works on this party.
    HeadlessBattle party({{kPlainSpecies}, {kFormSpecies}, {kDisguiseSpecies}}, {{kPlainSpecies}}, 1);
    party.SendOutFirst();
    EXPECT_EQ(GetEffectiveSkillRecord(0, 907).type, 10);  // slot 2's Dark, found before slot 1
}

struct LeaveCase {
    const char* what;
    // Has to be set in each row, since the test calls it without a check; the free battler gets a
    // lambda that does nothing.
    std::function<void(Battler& own, Battler& opponent)> setUp;
    uint16_t item;
    int expected;
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.what; }

class LeaveCases : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeaveCases, DecideByTheFirstRuleThatApplies) {
    const LeaveCase& c = GetParam();
    SentOutBattle battle(c.item);
    c.setUp(battle.B(0), battle.B(1));
    EXPECT_EQ(CanBattlerLeave(0), c.expected) << c.what;
}

// Exemptions beat holds: the Nether row is bound and faces noLeave at once, yet leaves, and item
// 286 overrides the fountain of life. Ability 160 does not hold a battler that has 160 too.
// Ability 383 holds even with its owner's onField at 0, so that flag must not switch it off.
INSTANTIATE_TEST_SUITE_P(
    Leave, LeaveCases,
    ::testing::Values(
        LeaveCase{"free", [](Battler&, Battler&) {}, 0, 1},
        LeaveCase{"bound", [](Battler& b, Battler&) { b.bindSkill = 5; b.bindTurns = 2; }, 0, 0},
        LeaveCase{"held by the opponent's noLeave", [](Battler&, Battler& o) { o.noLeave = 1; }, 0, 0},
        LeaveCase{"Nether leaves even bound and held",
                  [](Battler& b, Battler& o) { b.type2 = 11; o.noLeave = 1; b.bindSkill = 5; b.bindTurns = 2; }, 0, 1},
        LeaveCase{"ability 302 leaves", [](Battler& b, Battler& o) { b.ability = 302; b.restrictTurns = 1; (void)o; }, 0, 1},
        LeaveCase{"item 286 leaves", [](Battler& b, Battler&) { b.fountainOfLife = 1; }, 286, 1},
        LeaveCase{"fountain of life", [](Battler& b, Battler&) { b.fountainOfLife = 1; }, 0, 0},
        LeaveCase{"opponent 160", [](Battler&, Battler& o) { o.ability = 160; }, 0, 0},
        LeaveCase{"both 160", [](Battler& b, Battler& o) { o.ability = 160; b.ability = 160; }, 0, 1},
        LeaveCase{"opponent 161 traps Fighting", [](Battler& b, Battler& o) { o.ability = 161; b.type1 = 13; }, 0, 0},
        LeaveCase{"opponent 162 spares Wind", [](Battler& b, Battler& o) { o.ability = 162; b.type1 = 7; }, 0, 1},
        LeaveCase{"opponent 162", [](Battler&, Battler& o) { o.ability = 162; }, 0, 0},
        LeaveCase{"opponent 383 spares ability 193", [](Battler& b, Battler& o) { o.ability = 383; b.ability = 193; }, 0, 1},
        LeaveCase{"opponent 383 off the field still traps",
                  [](Battler&, Battler& o) { o.ability = 383; o.onField = 0; }, 0, 0}));

}  // namespace
