/*
 * Checks which ailments a battler can be given and what happens when one is. The table drives
 * CanInflictAilment, which only returns a code, while the later tests run
 * InflictAilmentWithMessage through RunRoutine and then read the slot bytes, turn counters and
 * message log. Both work on shared battle state, so a SentOutBattle is built first and then edited
 * into the wanted situation. The routine keeps its progress in ailmentStep, which has to be put
 * back to 0 before each run.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/ailments.h"
#include "rules_fixture.h"

namespace {

// Rows are filled by position, so the field order is part of every row and a new field in the
// middle shifts the values after it. A second of 0 asks about a single ailment. present1 and
// present2 are what the target already carries, and type1, ability, weather and terrain are the
// conditions that can refuse a new one.
struct InflictCase {
    const char* what;
    int ailment;
    int second;
    uint8_t type1;
    uint16_t ability;
    uint8_t present1, present2;
    uint8_t ignoreTypes;
    uint8_t weather;
    uint8_t terrain;
    int expected;
};

// A failing row is named by what it shows (printed whole, the record's padding
// would be read unwritten).
void PrintTo(const InflictCase& c, std::ostream* os) { *os << c.what; }

class CanInflictCases : public ::testing::TestWithParam<InflictCase> {};

TEST_P(CanInflictCases, AnswersItsCode) {
    const InflictCase& c = GetParam();
    SentOutBattle battle;
    Battler& t = battle.B(1);
    t.type1 = c.type1;
    // Overwrites the second type of the fixture's puppet, so a type refusal can only come from the
    // row's type1.
    t.type2 = 0;
    t.ability = c.ability;
    battle.Slot(1).ailment1 = c.present1;
    battle.Slot(1).ailment2 = c.present2;
    // Weather and terrain are written on every row, even when 0, so no row depends on what the
    // field held before.
    GetFieldState().weather = c.weather;
    GetFieldState().terrain = c.terrain;
    // The argument order differs from the row order: the target comes first, and ignoreTypes
    // stands before the second ailment.
    EXPECT_EQ(CanInflictAilment(1, c.ailment, c.ignoreTypes, c.second), c.expected) << c.what;
}

// Rows are numbered by position in the test names, so inserting one renumbers those after it. What
// is already carried decides between similar requests: with 1 present, asking for 1 gives
// InflictUpgrade and asking for 7 gives InflictOk, but with 2 present, 7 gives InflictBlocked.
// Confusion (13) is accepted even with both bytes taken. In a double, either half can refuse the
// whole: 3 with 2 on type 2 is InflictTypeImmune because of the 2.
INSTANTIATE_TEST_SUITE_P(
    Ailments, CanInflictCases,
    ::testing::Values(
        InflictCase{"a healthy Nature puppet can be poisoned", 1, 0, 4, 1, 0, 0, 0, 0, 0, InflictOk},
        InflictCase{"Poison type resists poison", 1, 0, 12, 1, 0, 0, 0, 0, 0, InflictTypeImmune},
        InflictCase{"Steel type resists bad poison", 7, 0, 6, 1, 0, 0, 0, 0, 0, InflictTypeImmune},
        InflictCase{"ignoring types lets poison through", 1, 0, 12, 1, 0, 0, 1, 0, 0, InflictOk},
        InflictCase{"ability 180 stops poison", 1, 0, 4, 180, 0, 0, 0, 0, 0, InflictAbilityProtects},
        InflictCase{"Fire type resists burns", 2, 0, 2, 1, 0, 0, 0, 0, 0, InflictTypeImmune},
        InflictCase{"ability 181 stops heavy burns", 8, 0, 4, 181, 0, 0, 0, 0, 0, InflictAbilityProtects},
        InflictCase{"Elec. type resists paralysis", 6, 0, 8, 1, 0, 0, 0, 0, 0, InflictTypeImmune},
        InflictCase{"ability 184 stops shock", 11, 0, 4, 184, 0, 0, 0, 0, 0, InflictAbilityProtects},
        InflictCase{"Dream type resists Stopped", 9, 0, 16, 1, 0, 0, 0, 0, 0, InflictTypeImmune},
        InflictCase{"ability 182 stops Stopped", 9, 0, 4, 182, 0, 0, 0, 0, 0, InflictAbilityProtects},
        InflictCase{"poisoned again: upgrade", 1, 0, 4, 1, 1, 0, 0, 0, 0, InflictUpgrade},
        InflictCase{"weakened again: upgrade", 5, 0, 4, 1, 5, 0, 0, 0, 0, InflictUpgrade},
        InflictCase{"blinded again: no effect", 3, 0, 4, 1, 3, 0, 0, 0, 0, InflictNoEffect},
        InflictCase{"scared again: no effect", 4, 0, 4, 1, 4, 0, 0, 0, 0, InflictNoEffect},
        InflictCase{"two light ailments refuse a third", 3, 0, 4, 1, 1, 2, 0, 0, 0, InflictBlocked},
        InflictCase{"badly poisoned refuses Blinded", 3, 0, 4, 1, 7, 0, 0, 0, 0, InflictBlocked},
        InflictCase{"a lone second ailment counts as the first", 4, 0, 4, 1, 0, 4, 0, 0, 0, InflictNoEffect},
        InflictCase{"Stopped needs no ailment", 9, 0, 4, 1, 2, 0, 0, 0, 0, InflictBlocked},
        InflictCase{"bad poison after poison", 7, 0, 4, 1, 1, 0, 0, 0, 0, InflictOk},
        InflictCase{"bad poison after a burn is blocked", 7, 0, 4, 1, 2, 0, 0, 0, 0, InflictBlocked},
        InflictCase{"Fainted is not inflictable", 10, 0, 4, 1, 0, 0, 0, 0, 0, InflictNotInflictable},
        InflictCase{"an id past the list is not inflictable", 40, 0, 4, 1, 0, 0, 0, 0, 0, InflictNotInflictable},
        InflictCase{"confusion beside two slot ailments", 13, 0, 4, 1, 1, 2, 0, 0, 0, InflictOk},
        InflictCase{"ability 185 stops confusion", 13, 0, 4, 185, 0, 0, 0, 0, 0, InflictAbilityProtects},
        InflictCase{"ability 109 stops confusion in Aurora", 13, 0, 4, 109, 0, 0, 0, 2, 0, InflictAbilityProtects},
        InflictCase{"ability 109 without Aurora", 13, 0, 4, 109, 0, 0, 0, 0, 0, InflictOk},
        InflictCase{"ability 114 in Calm stops everything", 3, 0, 4, 114, 0, 0, 0, 1, 0, InflictAbilityProtects},
        InflictCase{"ability 321 under a terrain stops everything", 4, 0, 4, 321, 0, 0, 0, 0, 1, InflictAbilityProtects},
        InflictCase{"a double onto a healthy puppet", 1, 3, 4, 1, 0, 0, 0, 0, 0, InflictOk},
        InflictCase{"a double onto an ailing puppet", 1, 3, 4, 1, 4, 0, 0, 0, 0, InflictBlocked},
        InflictCase{"a heavy ailment in a double", 1, 9, 4, 1, 0, 0, 0, 0, 0, InflictBlocked},
        InflictCase{"the second of a double meets the type", 3, 2, 2, 1, 0, 0, 0, 0, 0, InflictTypeImmune},
        InflictCase{"confusion as the second beside an ailment", 3, 13, 4, 1, 1, 0, 0, 0, 0, InflictOk}));

TEST(Ailments, TargetOffTheFieldOrUnderLuckyRainbowIsRefused) {
    SentOutBattle battle;
    battle.B(1).rainbowTurns = 3;
    EXPECT_EQ(CanInflictAilment(1, 1, 0, 0), InflictRainbow);
    EXPECT_EQ(CanInflictAilment(1, 13, 0, 0), InflictOk);  // confusion ignores the rainbow
    // The rainbow turns are still 3 here, so the next answer also shows that being off the field
    // is tested before the rainbow.
    battle.B(1).onField = 0;
    EXPECT_EQ(CanInflictAilment(1, 1, 0, 0), InflictNotOnField);
}

TEST(Ailments, PoisoningAPoisonedPuppetUpgradesItInTheFirstByte) {
    SentOutBattle battle;
    battle.Slot(1).ailment1 = 0;
    // The poison sits alone in the second byte. The upgrade to 7 must land in the first byte and
    // clear the second, or the puppet would carry both forms at once.
    battle.Slot(1).ailment2 = 1;
    GetBattleState().ailmentStep = 0;
    EXPECT_GT(battle.RunRoutine([] { return InflictAilmentWithMessage(1, 1, 0); }), 0);
    EXPECT_EQ(battle.Slot(1).ailment1, 7);
    EXPECT_EQ(battle.Slot(1).ailment2, 0);
    // ASSERT ends the test on an empty log, before the last message is read.
    ASSERT_FALSE(battle.Messages().empty());
    EXPECT_EQ(battle.LastMessage(), "Enemy Beta has been Badly Poisoned!");
    // The routine leaves its step at 10 when finished, which is why a later run must start by
    // setting it to 0.
    EXPECT_EQ(GetBattleState().ailmentStep, 10);
}

TEST(Ailments, StoppedAndConfusionDrawTheirTurns) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SentOutBattle battle(0, 0, seed);
        GetBattleState().ailmentStep = 0;
        battle.RunRoutine([] { return InflictAilmentWithMessage(9, 1, 0); });
        // Read before confusion is inflicted, so the count covers Stopped alone: one random draw,
        // which sets slotExtra to 2, 3 or 4.
        EXPECT_EQ(battle.Draws(), 1);
        EXPECT_EQ(battle.Slot(1).ailment1, 9);
        EXPECT_GE(battle.Slot(1).slotExtra, 2);
        EXPECT_LE(battle.Slot(1).slotExtra, 4);
        GetBattleState().ailmentStep = 0;
        // Confusion goes to the other battler and is kept as a turn count on the battler, not as
        // an id in a slot byte.
        battle.RunRoutine([] { return InflictAilmentWithMessage(13, 0, 0); });
        EXPECT_GE(battle.B(0).confusionTurns, 2);
        EXPECT_LE(battle.B(0).confusionTurns, 5);
    }
}

TEST(Ailments, ADoubleFillsBothBytesWithOneMessage) {
    SentOutBattle battle;
    GetBattleState().ailmentStep = 0;
    battle.RunRoutine([] { return InflictAilmentWithMessage(1, 0, 3); });
    EXPECT_EQ(battle.Slot(0).ailment1, 1);
    EXPECT_EQ(battle.Slot(0).ailment2, 3);
    // The text holds a backslash followed by the letter n, not a real line break, so the expected
    // string needs the doubled backslash.
    EXPECT_EQ(battle.LastMessage(), "Alpha is inflicted with\\nPoisoned and Blinded!");
}

TEST(Ailments, ProtectionsShowTheirTexts) {
    {
        SentOutBattle battle;  // a type immunity alone is silent
        battle.B(1).type1 = 2;
        GetBattleState().ailmentStep = 0;
        battle.RunRoutine([] { return InflictAilmentWithMessage(2, 1, 0); });
        EXPECT_TRUE(battle.Messages().empty());
        // Beside confusion it is announced, and nothing is inflicted.
        GetBattleState().ailmentStep = 0;
        // The same immune target is asked again with confusion as the second ailment. The type
        // refusal takes the confusion down with it, so confusionTurns stays 0, unlike a refusal
        // caused by an ailment already present.
        battle.RunRoutine([] { return InflictAilmentWithMessage(2, 1, 13); });
        EXPECT_EQ(battle.Slot(1).ailment1, 0);
        EXPECT_EQ(battle.B(1).confusionTurns, 0);
        EXPECT_EQ(battle.LastMessage(), "Enemy Beta wasn't affected...");
    }
    {
        SentOutBattle battle;
        // Ability 184 covers paralysis (6) as well as the shock (11) in the table. Unlike a type
        // immunity, this refusal shows a banner and a message.
        battle.B(0).ability = 184;
        GetBattleState().ailmentStep = 0;
        battle.RunRoutine([] { return InflictAilmentWithMessage(6, 0, 0); });
        EXPECT_EQ(battle.Slot(0).ailment1, 0);
        EXPECT_FALSE(GetHeadlessBattleLog().banners.empty());
        EXPECT_EQ(battle.LastMessage(), "Alpha's Paralyzed didn't change!");
    }
    {
        SentOutBattle battle;  // already blinded: silent
        battle.Slot(1).ailment1 = 3;
        GetBattleState().ailmentStep = 0;
        battle.RunRoutine([] { return InflictAilmentWithMessage(3, 1, 0); });
        EXPECT_TRUE(battle.Messages().empty());
    }
}

// The call names only battler 1 as target, yet battler 0 is burned too. Battler 1 keeps its own
// burn in both halves, so the ability copies the ailment and does not deflect it. A direct burn on
// type 2 would be refused, as the table shows.
TEST(Ailments, Ability189ReflectsTheAilmentIgnoringTypesButNotTheRainbow) {
    {
        SentOutBattle battle;
        battle.B(1).ability = 189;
        battle.B(0).type1 = 2;  // Fire: the reflected burn ignores the type
        GetBattleState().ailmentStep = 0;
        battle.RunRoutine([] { return InflictAilmentWithMessage(2, 1, 0); });
        EXPECT_EQ(battle.Slot(1).ailment1, 2);
        EXPECT_EQ(battle.Slot(0).ailment1, 2);
        EXPECT_EQ(battle.LastMessage(), "Alpha resonated and was inflicted\\nwith Burned!");
    }
    {
        SentOutBattle battle;
        battle.B(1).ability = 189;
        // Rainbow turns on the receiving side stop the reflected copy, while the burn on battler 1
        // still lands.
        battle.B(0).rainbowTurns = 2;
        GetBattleState().ailmentStep = 0;
        battle.RunRoutine([] { return InflictAilmentWithMessage(2, 1, 0); });
        EXPECT_EQ(battle.Slot(1).ailment1, 2);
        EXPECT_EQ(battle.Slot(0).ailment1, 0);
    }
}

TEST(Ailments, ConfusionAsTheSecondFollowsEvenWhenTheFirstIsRefused) {
    SentOutBattle battle;
    // Bad poison (7) already present blocks Blinded (3), so the first byte must stay 7. Confusion
    // needs no slot byte and is still applied, with its message as the last one shown.
    battle.Slot(1).ailment1 = 7;
    GetBattleState().ailmentStep = 0;
    battle.RunRoutine([] { return InflictAilmentWithMessage(3, 1, 13); });
    EXPECT_EQ(battle.Slot(1).ailment1, 7);
    EXPECT_GT(battle.B(1).confusionTurns, 0);
    EXPECT_EQ(battle.LastMessage(), "Enemy Beta has been Confusion!");
}

}  // namespace
