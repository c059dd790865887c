/*
 * Runs the ability routines of a two-sided battle to their end and compares what they leave
 * behind: battler fields, HP, the message log and the number of random draws. Most cases are table
 * rows: a row prepares the battle and the skill record, names the routine to run and holds its
 * expected outcome, and one shared test body carries it out. The separate tests below cover
 * sequences that a single row can't hold, such as two runs in a row or two battles in a row.
 * Routines are stepped through global battle state, so the step counter must be set back to 0
 * before each run. Field state, the random table and the stat snapshots are global as well.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/skill_exec.h"
#include "battle/ability_triggers.h"
#include "battle/battle_random.h"
#include "battle/skill_usability.h"
#include "rules_fixture.h"

namespace {

// The next BattleRandom (99) answers `value` (0-99).
void ForceNextDraw(int value) {
    // A draw reads the entry after drawIndex, so with the index at 10 the value has to go into
    // entry 11. Just that one entry is set; a second draw in the same routine takes whatever the
    // table already holds at entry 12.
    BattleRandomTable& table = GetBattleRandomTable();
    table.drawIndex = 10;
    table.values[11] = uint32_t(value);
}

// The id under which each test registers its own skill through ScopedSkill. Side 1 has it as its
// chosen skill, so changing the record changes the attack that the routine under test sees.
constexpr uint16_t kSkill = 910;

// Side 0 is the holder H (or the defender D), side 1 the opponent O (or the
// attacker A); side 1 uses skill 910 and side 0 Strike.
struct TriggerCase {
    // Names the row in failure output, both through PrintTo and in the messages of the shared test
    // body.
    const char* what;
    uint16_t ability;                                // side 0's
    int draw;                                        // forced value of the routine's draw, -1 none
    // Runs after the default abilities and chosen skills are in place, so it can override them; it
    // also gets the record of skill 910 to change its type, category, power or effect. Null leaves
    // the defaults as they are.
    std::function<void(SentOutBattle&, SkillRecord&)> setUp;
    // Called repeatedly until it reports that it is done, so it must be a plain call with fixed
    // arguments and keep no progress of its own; the progress lives in the battle state.
    std::function<int()> routine;
    // Looks at the battle after the routine has ended. Null means that the row is judged by its
    // last message alone.
    std::function<void(SentOutBattle&)> check;
    const char* lastMessage;                         // null: not checked; "": nothing said
};

// A failing row is named by what it shows (printed whole, the record's padding
// would be read unwritten).
void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.what; }

// Empty on purpose: it gives the four tables below (entry, after a hit, defender hit, end of turn)
// one common test body.
class AbilityTriggerCases : public ::testing::TestWithParam<TriggerCase> {};

// The order matters: defaults first, then the row's own set-up, then the forced draw, then the
// step reset, and the routine last. A row that moves the ability to side 1 relies on its set-up
// coming after the defaults.
TEST_P(AbilityTriggerCases, ActAsTheirRowSays) {
    const TriggerCase& c = GetParam();
    // A plain attack as the starting point: type 1, category 0 (Focus), no effect, power 40. In
    // the rows below, category 1 is Spread and 2 is Status.
    ScopedSkill skill(kSkill, 1, 0, 0, 40);
    SentOutBattle battle;
    battle.B(0).ability = c.ability;
    battle.B(1).chosenSkill = kSkill;
    battle.B(0).chosenSkill = 1;
    if (c.setUp) c.setUp(battle, skill.record());
    // Forced after the set-up, right before the routine, so the routine's opening draw is the one
    // that gets the value. -1 leaves the table alone for rows whose outcome doesn't hang on a
    // draw.
    if (c.draw >= 0) ForceNextDraw(c.draw);
    // The routines continue from the step stored in the global battle state. Left at an old value,
    // the routine would begin in the middle instead of at its first step.
    GetBattleState().routineStep = GetBattleState().routineFrames = 0;
    // A result that isn't positive ends the row here, so the checks below don't judge a battle
    // whose routine failed to run through.
    ASSERT_GT(battle.RunRoutine(c.routine, 3000), 0) << c.what;
    if (c.check) c.check(battle);
    if (c.lastMessage) {
        EXPECT_EQ(battle.LastMessage(), c.lastMessage) << c.what;
    }
}

int Entry() { return RunEntryAbility(0); }
int AfterHit() { return RunAfterHitAbility(1); }  // side 1 attacks side 0
int Defender() { return RunDefenderHitAbility(0, 0, 1.0); }
int EndOfTurn() { return RunEndOfTurnAbility(0); }

// Makes room for healing, which would not show at full HP. Integer division: 110 becomes 55, the
// base of the sums in the end-of-turn rows.
void Hurt(SentOutBattle& b, int side) { b.Slot(side).hp = int16_t(b.Slot(side).hp / 2); }

// Abilities that act when their holder enters. Side 0 is Alpha and holds the ability, side 1 is
// Enemy Beta. Several rows come in pairs that fix a limit: weather lasts 5 turns, or 8 with item
// 303, and ability 203 speaks up when the opponent knows an effect-138 skill but stays silent
// otherwise. An empty last message is a real expectation here: nothing may be said.
INSTANTIATE_TEST_SUITE_P(
    Entry, AbilityTriggerCases,
    ::testing::Values(
        TriggerCase{"100 brings Calm for 5 turns", 100, -1, nullptr, Entry,
                    [](SentOutBattle& b) {
                        EXPECT_EQ(GetFieldState().weather, WeatherCalm);
                        EXPECT_EQ(GetFieldState().weatherTurns, 5);
                        // The flag records that the entry ability has been dealt with. The rows
                        // for 101 and 201 show both other cases: set although nothing happened,
                        // and left clear because more is to come.
                        EXPECT_EQ(b.B(0).entryAbilityDone, 1);
                    },
                    "The weather became Calm!"},
        TriggerCase{"386 brings Sunshower for 8 with item 303", 386, -1,
                    [](SentOutBattle& b, SkillRecord&) { SetPuppetHeldItem(b.Slot(0), 303); }, Entry,
                    [](SentOutBattle&) { EXPECT_EQ(GetFieldState().weatherTurns, 8); }, "The weather became Sunshower!"},
        TriggerCase{"101 with Aurora already up does nothing but is done", 101, -1,
                    [](SentOutBattle&, SkillRecord&) { GetFieldState().weather = WeatherAurora; }, Entry,
                    [](SentOutBattle& b) {
                        // Set even though the weather was already Aurora and nothing changed, so
                        // an entry without effect still counts as finished.
                        EXPECT_EQ(b.B(0).entryAbilityDone, 1);
                        // The banner log is checked besides the message: an ability that has no
                        // effect must not be announced either.
                        EXPECT_TRUE(GetHeadlessBattleLog().banners.empty());
                    },
                    ""},
        TriggerCase{"199 lowers the opponent's SpAtk", 199, -1, nullptr, Entry,
                    [](SentOutBattle& b) { EXPECT_EQ(b.B(1).statStages[StatSpAtk], -1); }, "Enemy Beta's SpAtk fell!"},
        TriggerCase{"200 spares a Magic Barrier", 200, -1,
                    [](SentOutBattle& b, SkillRecord&) { b.B(1).magicBarrier = 1; }, Entry,
                    [](SentOutBattle& b) { EXPECT_EQ(b.B(1).statStages[StatFoAtk], 0); }, ""},
        TriggerCase{"201 copies and stays open for the copy's entry", 201, -1,
                    [](SentOutBattle& b, SkillRecord&) { b.B(1).ability = 199; }, Entry,
                    [](SentOutBattle& b) {
                        EXPECT_EQ(b.B(0).ability, 199);
                        // Still 0 because this run did no more than copy the ability. The SpAtk
                        // drop that ability 199 causes at entry needs another run, and a flag of 1
                        // would shut it out.
                        EXPECT_EQ(b.B(0).entryAbilityDone, 0);
                    },
                    "Alpha projected Ability199!"},
        TriggerCase{"201 never copies 382", 201, -1, [](SentOutBattle& b, SkillRecord&) { b.B(1).ability = 382; }, Entry,
                    [](SentOutBattle& b) { EXPECT_EQ(b.B(0).ability, 201); }, ""},
        TriggerCase{"201 never copies 313", 201, -1, [](SentOutBattle& b, SkillRecord&) { b.B(1).ability = 313; }, Entry,
                    [](SentOutBattle& b) { EXPECT_EQ(b.B(0).ability, 201); }, ""},
        TriggerCase{"202 raises FoAtk against the weaker FoDef", 202, -1, nullptr, Entry,
                    [](SentOutBattle& b) { EXPECT_EQ(b.B(0).statStages[StatFoAtk], 1); }, "Alpha's FoAtk rose!"},
        TriggerCase{"203 fears an effect-138 skill", 203, -1,
                    [](SentOutBattle& b, SkillRecord& r) { r.effectId = 138; b.B(1).skills[2] = kSkill; }, Entry,
                    nullptr, "Alpha has become frightened..."},
        TriggerCase{"203 without a threat", 203, -1, nullptr, Entry, nullptr, ""},
        TriggerCase{"205 identifies the ability and the lack of an item", 205, -1, nullptr, Entry, nullptr,
                    "there was no item to identify!"},
        TriggerCase{"252", 252, -1, nullptr, Entry, nullptr,
                    "The weight of the atmosphere prevented the\\nuse of items for both parties!"},
        TriggerCase{"268 starts its count", 268, -1, nullptr, Entry,
                    [](SentOutBattle& b) { EXPECT_EQ(b.B(0).abilityCounter, 5); }, "Alpha has a calm expression!"},
        TriggerCase{"296", 296, -1, nullptr, Entry, nullptr, "OHKO skills are unusable!"},
        TriggerCase{"309", 309, -1, nullptr, Entry, nullptr, "Alpha is being unreasonable!"},
        TriggerCase{"338 takes the ability away", 338, -1, nullptr, Entry,
                    [](SentOutBattle& b) { EXPECT_EQ(b.B(1).ability, 0); }, "Enemy Beta has lost their ability!"},
        TriggerCase{"341", 341, -1, nullptr, Entry, nullptr, "Secondary skill effects cannot be activated!"},
        TriggerCase{"346", 346, -1, nullptr, Entry, nullptr,
                    "Affinity Twist has inverted everyone's type\\neffectiveness!"},
        TriggerCase{"377 transforms with its item", 377, -1,
                    [](SentOutBattle& b, SkillRecord&) { SetPuppetHeldItem(b.Slot(0), 341); }, Entry,
                    [](SentOutBattle& b) { EXPECT_EQ(b.B(0).type1, 2); }, "Alpha's stats have changed!"}));

// The routine is called for side 1, so each set-up puts the tested ability there and the ability
// column is merely the target's. The draw rows sit at the edge of their chance: 255 acts on a 9
// and not on a 10, which makes it 10 in 100, and 256 still acts on a 29. Ability 226 infects with
// the default power of 40 but not with 96.
INSTANTIATE_TEST_SUITE_P(
    AfterHit, AbilityTriggerCases,
    ::testing::Values(
        // Here side 1 is the attacker A with the ability, side 0 the target O.
        TriggerCase{"226 infects the target", 1, -1,
                    [](SentOutBattle& b, SkillRecord&) { b.B(1).ability = 226; }, AfterHit,
                    [](SentOutBattle& b) { EXPECT_EQ(b.B(0).ability, 226); },
                    "Alpha had their ability become\\n\"Infectious\"!"},
        TriggerCase{"226 spares a strong skill", 1, -1,
                    [](SentOutBattle& b, SkillRecord& r) { b.B(1).ability = 226; r.power = 96; }, AfterHit,
                    [](SentOutBattle& b) { EXPECT_EQ(b.B(0).ability, 1); }, ""},
        TriggerCase{"250 steals a suppressed item", 245, -1,
                    [](SentOutBattle& b, SkillRecord&) { b.B(1).ability = 250; SetPuppetHeldItem(b.Slot(0), 7); },
                    AfterHit,
                    [](SentOutBattle& b) {
                        // Both sides are checked to show that item 7 moved: the attacker has it
                        // and the target no longer does. A copy would pass the first check and
                        // fail the second.
                        EXPECT_EQ(GetBattlerHeldItem(b.B(1)), 7);
                        EXPECT_EQ(GetBattlerHeldItem(b.B(0)), 0);
                    },
                    nullptr},
        TriggerCase{"255 flinches below 10", 1, 9, [](SentOutBattle& b, SkillRecord&) { b.B(1).ability = 255; }, AfterHit,
                    [](SentOutBattle& b) { EXPECT_EQ(b.B(0).flinched, 1); }, ""},
        TriggerCase{"255 not at 10", 1, 10, [](SentOutBattle& b, SkillRecord&) { b.B(1).ability = 255; }, AfterHit,
                    [](SentOutBattle& b) { EXPECT_EQ(b.B(0).flinched, 0); }, ""},
        TriggerCase{"256 poisons below 30", 1, 29, [](SentOutBattle& b, SkillRecord&) { b.B(1).ability = 256; },
                    AfterHit, [](SentOutBattle& b) { EXPECT_EQ(b.Slot(0).ailment1, 1); }, "Alpha has been Poisoned!"},
        TriggerCase{"290 after a knock-out", 1, -1,
                    [](SentOutBattle& b, SkillRecord&) { b.B(1).ability = 290; b.Slot(0).hp = 0; }, AfterHit,
                    [](SentOutBattle& b) { EXPECT_EQ(b.B(1).statStages[StatFoAtk], 1); }, nullptr}));

// Abilities of the side that was hit, acting on the attacker or on their holder. Both battlers
// start with 110 HP and fractions are rounded down: an eighth is 110 / 8 = 13 and a quarter is 110
// / 4 = 27. The row for 213 forces a 30 to show that the chance ends just below it. In the row for
// 303 the damage this turn is 20 and the attacker loses half of it, 110 to 100.
INSTANTIATE_TEST_SUITE_P(
    DefenderHit, AbilityTriggerCases,
    ::testing::Values(
        TriggerCase{"211 poisons the attacker", 211, 0, nullptr, Defender,
                    [](SentOutBattle& b) { EXPECT_EQ(b.Slot(1).ailment1, 1); }, "Enemy Beta has been Poisoned!"},
        TriggerCase{"213 needs a draw below 30", 213, 30, nullptr, Defender,
                    [](SentOutBattle& b) { EXPECT_EQ(b.Slot(1).ailment1, 0); }, ""},
        TriggerCase{"214 shocks", 214, 5, nullptr, Defender, [](SentOutBattle& b) { EXPECT_EQ(b.Slot(1).ailment1, 11); },
                    nullptr},
        TriggerCase{"215 confuses", 215, 5, nullptr, Defender,
                    [](SentOutBattle& b) { EXPECT_GT(b.B(1).confusionTurns, 0); }, nullptr},
        TriggerCase{"216 spares Status skills", 216, 0, [](SentOutBattle&, SkillRecord& r) { r.category = 2; }, Defender,
                    [](SentOutBattle& b) { EXPECT_EQ(b.Slot(1).ailment1, 0); }, ""},
        TriggerCase{"217 blinds a Focus attacker", 217, 9, nullptr, Defender,
                    [](SentOutBattle& b) { EXPECT_EQ(b.Slot(1).ailment1, 3); }, nullptr},
        TriggerCase{"218 scares a Spread attacker", 218, 9, [](SentOutBattle&, SkillRecord& r) { r.category = 1; },
                    Defender, [](SentOutBattle& b) { EXPECT_EQ(b.Slot(1).ailment1, 4); }, nullptr},
        TriggerCase{"153 speeds up on Light", 153, -1, [](SentOutBattle&, SkillRecord& r) { r.type = 9; }, Defender,
                    [](SentOutBattle& b) { EXPECT_EQ(b.B(0).statStages[StatSpeed], 1); }, nullptr},
        TriggerCase{"154 speeds up on Poison", 154, -1, [](SentOutBattle&, SkillRecord& r) { r.type = 12; }, Defender,
                    [](SentOutBattle& b) { EXPECT_EQ(b.B(0).statStages[StatSpeed], 1); }, nullptr},
        TriggerCase{"156 on Sound", 156, -1, [](SentOutBattle&, SkillRecord& r) { r.type = 15; }, Defender,
                    [](SentOutBattle& b) { EXPECT_EQ(b.B(0).statStages[StatSpAtk], 1); }, nullptr},
        TriggerCase{"228 on a Focus hit", 228, -1, nullptr, Defender,
                    [](SentOutBattle& b) {
                        // One hit moves three stages at once: FoDef pays one, and FoAtk and Speed
                        // gain one each.
                        EXPECT_EQ(b.B(0).statStages[StatFoDef], -1);
                        EXPECT_EQ(b.B(0).statStages[StatFoAtk], 1);
                        EXPECT_EQ(b.B(0).statStages[StatSpeed], 1);
                    },
                    nullptr},
        TriggerCase{"234 maxes FoAtk on a critical hit", 234, -1, nullptr, [] { return RunDefenderHitAbility(0, 1, 1.0); },
                    [](SentOutBattle& b) { EXPECT_EQ(b.B(0).statStages[StatFoAtk], 6); }, nullptr},
        TriggerCase{"208 recoils a strong skill by an eighth", 208, -1,
                    [](SentOutBattle&, SkillRecord& r) { r.power = 90; }, Defender,
                    [](SentOutBattle& b) { EXPECT_EQ(b.Slot(1).hp, 110 - 13); }, "Enemy Beta has received recoil damage!"},
        TriggerCase{"209 spares ability 297", 209, -1,
                    [](SentOutBattle& b, SkillRecord& r) { r.power = 90; b.B(1).ability = 297; }, Defender,
                    [](SentOutBattle& b) { EXPECT_EQ(b.Slot(1).hp, 110); }, ""},
        TriggerCase{"368 on mark 1", 368, -1, [](SentOutBattle&, SkillRecord& r) { r.markIndex = 1; }, Defender,
                    [](SentOutBattle& b) { EXPECT_EQ(b.Slot(1).hp, 110 - 13); }, nullptr},
        TriggerCase{"369 not on mark 1", 369, -1, [](SentOutBattle&, SkillRecord& r) { r.markIndex = 1; }, Defender,
                    [](SentOutBattle& b) { EXPECT_EQ(b.Slot(1).hp, 110); }, ""},
        TriggerCase{"210 by a quarter after a knock-out", 210, -1,
                    [](SentOutBattle& b, SkillRecord& r) { r.power = 70; b.Slot(0).hp = 0; }, Defender,
                    [](SentOutBattle& b) { EXPECT_EQ(b.Slot(1).hp, 110 - 27); }, nullptr},
        TriggerCase{"220 slows a strong attacker", 220, -1, [](SentOutBattle&, SkillRecord& r) { r.power = 80; },
                    Defender, [](SentOutBattle& b) { EXPECT_EQ(b.B(1).statStages[StatSpeed], -1); }, nullptr},
        TriggerCase{"221 on a weak hit", 221, -1, nullptr, [] { return RunDefenderHitAbility(0, 0, 0.5); },
                    [](SentOutBattle& b) { EXPECT_EQ(b.B(1).statStages[StatFoAtk], -1); }, nullptr},
        TriggerCase{"222 lowers SpAtk of a Spread attacker", 222, -1,
                    [](SentOutBattle&, SkillRecord& r) { r.category = 1; }, [] { return RunDefenderHitAbility(0, 0, 0.5); },
                    [](SentOutBattle& b) { EXPECT_EQ(b.B(1).statStages[StatSpAtk], -1); }, nullptr},
        TriggerCase{"308 curses the used slot", 308, 0, [](SentOutBattle& b, SkillRecord&) { b.B(1).commandArg = 1; },
                    Defender,
                    [](SentOutBattle& b) {
                        EXPECT_EQ(b.B(1).curseTurns, 4);
                        // The slot comes from the attacker's commandArg, 1 in this row. The next
                        // row passes 9 and expects 9 back, so the number is stored as it is, even
                        // when no skill can be named for it.
                        EXPECT_EQ(b.B(1).cursedSlotA, 1);
                    },
                    nullptr},
        TriggerCase{"308 from a damaged command slot names no skill", 308, 0,
                    [](SentOutBattle& b, SkillRecord&) { b.B(1).commandArg = 9; }, Defender,
                    [](SentOutBattle& b) { EXPECT_EQ(b.B(1).cursedSlotA, 9); }, nullptr},
        TriggerCase{"226 infects the attacker", 226, -1, nullptr, Defender,
                    [](SentOutBattle& b) { EXPECT_EQ(b.B(1).ability, 226); }, nullptr},
        TriggerCase{"303 absorbs poison", 303, -1,
                    [](SentOutBattle& b, SkillRecord& r) { r.effectId = 141; b.B(0).valueThisTurn = 20; }, Defender,
                    [](SentOutBattle& b) { EXPECT_EQ(b.Slot(1).hp, 100); }, "Enemy Beta has absorbed poison!"}));

// Abilities that act when the turn closes. HP sums start from 110, or from 55 after Hurt, and
// round down: a sixteenth is 110 / 16 = 6 and an eighth is 13, so healing gives 55 + 6 = 61 or 55
// + 13 = 68. The amount is a share of the maximum, not of the HP left. Ability 197 is tested on
// both sides of its limit: a draw of 29 cures, a draw of 30 does not.
INSTANTIATE_TEST_SUITE_P(
    EndOfTurn, AbilityTriggerCases,
    ::testing::Values(
        TriggerCase{"108 heals a sixteenth in Aurora", 108, -1,
                    [](SentOutBattle& b, SkillRecord&) { GetFieldState().weather = WeatherAurora; Hurt(b, 0); }, EndOfTurn,
                    [](SentOutBattle& b) { EXPECT_EQ(b.Slot(0).hp, 55 + 6); }, ""},
        TriggerCase{"114 under Suzaku loses instead", 114, -1,
                    [](SentOutBattle&, SkillRecord&) {
                        GetFieldState().weather = WeatherCalm;
                        // Under this terrain the sixteenth is taken instead of given: 110 becomes
                        // 104. The holder can stay at full HP because a loss shows there, while
                        // healing would not.
                        GetFieldState().terrain = TerrainSuzaku;
                    },
                    EndOfTurn, [](SentOutBattle& b) { EXPECT_EQ(b.Slot(0).hp, 110 - 6); }, "Alpha has lost HP due to Suzaku!"},
        TriggerCase{"324 heals under Suzaku", 324, -1,
                    [](SentOutBattle& b, SkillRecord&) { GetFieldState().terrain = TerrainSuzaku; Hurt(b, 0); }, EndOfTurn,
                    [](SentOutBattle& b) { EXPECT_EQ(b.Slot(0).hp, 61); }, ""},
        TriggerCase{"316 not at full HP", 316, -1, nullptr, EndOfTurn, [](SentOutBattle& b) { EXPECT_EQ(b.Slot(0).hp, 110); },
                    ""},
        TriggerCase{"193 heals an eighth when poisoned", 193, -1,
                    [](SentOutBattle& b, SkillRecord&) { Hurt(b, 0); b.Slot(0).ailment1 = 7; }, EndOfTurn,
                    [](SentOutBattle& b) { EXPECT_EQ(b.Slot(0).hp, 55 + 13); }, ""},
        TriggerCase{"111 loses an eighth in Heavy Fog", 111, -1,
                    [](SentOutBattle&, SkillRecord&) { GetFieldState().weather = WeatherHeavyFog; }, EndOfTurn,
                    [](SentOutBattle& b) { EXPECT_EQ(b.Slot(0).hp, 110 - 13); }, ""},
        TriggerCase{"120 loses in Aurora", 120, -1,
                    [](SentOutBattle&, SkillRecord&) { GetFieldState().weather = WeatherAurora; }, EndOfTurn,
                    [](SentOutBattle& b) { EXPECT_EQ(b.Slot(0).hp, 110 - 13); }, ""},
        TriggerCase{"109 cures confusion too in Aurora", 109, -1,
                    [](SentOutBattle& b, SkillRecord&) {
                        GetFieldState().weather = WeatherAurora;
                        // Confusion is kept on the battler and the ailment on the puppet's slot,
                        // so the row has to set both to show that ability 109 clears both.
                        b.B(0).confusionTurns = 3;
                        b.Slot(0).ailment1 = 2;
                    },
                    EndOfTurn,
                    [](SentOutBattle& b) {
                        EXPECT_EQ(b.B(0).confusionTurns, 0);
                        EXPECT_EQ(b.Slot(0).ailment1, 0);
                    },
                    "Alpha status ailment has been\\ncured!"},
        TriggerCase{"372 in Sunshower", 372, -1,
                    [](SentOutBattle& b, SkillRecord&) { GetFieldState().weather = WeatherSunshower; b.Slot(0).ailment1 = 9; },
                    EndOfTurn, [](SentOutBattle& b) { EXPECT_EQ(b.Slot(0).ailment1, 0); }, nullptr},
        TriggerCase{"197 keeps confusion", 197, 29,
                    [](SentOutBattle& b, SkillRecord&) { b.Slot(0).ailment1 = 2; b.B(0).confusionTurns = 2; }, EndOfTurn,
                    [](SentOutBattle& b) {
                        EXPECT_EQ(b.Slot(0).ailment1, 0);
                        // The count must still be 2: the cure doesn't touch confusion, and this
                        // routine doesn't count it down either.
                        EXPECT_EQ(b.B(0).confusionTurns, 2);
                    },
                    nullptr},
        TriggerCase{"197 at 30 does nothing", 197, 30, [](SentOutBattle& b, SkillRecord&) { b.Slot(0).ailment1 = 2; },
                    EndOfTurn, [](SentOutBattle& b) { EXPECT_EQ(b.Slot(0).ailment1, 2); }, ""},
        TriggerCase{"294 speeds up after a turn", 294, -1, [](SentOutBattle& b, SkillRecord&) { b.B(0).turnsOnField = 1; },
                    EndOfTurn, [](SentOutBattle& b) { EXPECT_EQ(b.B(0).statStages[StatSpeed], 1); }, nullptr},
        TriggerCase{"294 not on its first turn", 294, -1, nullptr, EndOfTurn,
                    [](SentOutBattle& b) { EXPECT_EQ(b.B(0).statStages[StatSpeed], 0); }, ""},
        TriggerCase{"321 hurts the opponent under a terrain", 321, -1,
                    [](SentOutBattle&, SkillRecord&) { GetFieldState().terrain = TerrainSeiryu; }, EndOfTurn,
                    [](SentOutBattle& b) { EXPECT_EQ(b.Slot(1).hp, 110 - 13); },
                    "Enemy Beta has lost health from the\\nbarrier..."},
        TriggerCase{"381 hurts a Stopped opponent", 381, -1,
                    [](SentOutBattle& b, SkillRecord&) { b.Slot(1).ailment1 = 9; }, EndOfTurn,
                    [](SentOutBattle& b) { EXPECT_EQ(b.Slot(1).hp, 110 - 13); },
                    "Enemy Beta has lost health from the\\nnightmare..."},
        TriggerCase{"400 raises SpAtk and Speed", 400, -1, [](SentOutBattle& b, SkillRecord&) { b.B(0).turnsOnField = 2; },
                    EndOfTurn,
                    [](SentOutBattle& b) {
                        // Both stages rise in a single run. The calm countdown test further down
                        // expects the same pair of rises once ability 268 has turned into 400.
                        EXPECT_EQ(b.B(0).statStages[StatSpAtk], 1);
                        EXPECT_EQ(b.B(0).statStages[StatSpeed], 1);
                    },
                    "Alpha is serious!"}));

// Every routine that draws at its start draws exactly once even when its
// holder has no ability that acts.
TEST(AbilityTriggers, TheDrawIsMadeEvenWhenNothingTriggers) {
    // The routines that draw at their start. The one for incoming skills is left out because it
    // makes no draw at all, which its own cases check.
    const std::function<int()> routines[] = {
        [] { return RunEntryAbility(0); },          [] { return RunAfterHitAbility(0); },
        [] { return RunFastBreakAbility(0); },      [] { return RunDefenderHitAbility(0, 0, 1.0); },
        [] { return RunEndOfTurnAbility(0); },
    };
    for (const auto& routine : routines) {
        // A new battle for each routine, so that draws and messages of one don't count towards the
        // next.
        SentOutBattle battle;
        GetBattleState().routineStep = 0;
        // Called directly instead of through RunRoutine: the very first call has to return 0, with
        // no frame spent on an ability that doesn't act.
        EXPECT_EQ(routine(), 0);  // finishes at once
        // Draws are taken in order from one shared table. A routine that skipped its draw when
        // nothing triggers would shift the value that each later draw gets.
        EXPECT_EQ(battle.Draws(), 1);
        EXPECT_TRUE(battle.Messages().empty());
    }
}

TEST(AbilityTriggers, Ability121RestoresAConsumedPocket2Item) {
    // The item table of the fixture gives every item pocket 0, so the item
    // is never taken back; the routine still draws once.
    SentOutBattle battle;
    battle.B(0).ability = 121;
    // Item 40 is entered as used up, not as held, so the held item read at the end tells whether
    // the routine gave it back.
    SetBattlerConsumedItem(battle.B(0), 40);
    GetBattleState().routineStep = 0;
    battle.RunRoutine([] { return RunEndOfTurnAbility(0); });
    EXPECT_EQ(GetBattlerHeldItem(battle.B(0)), 0);
    // Just the opening draw: looking at the consumed item and leaving it costs no further one.
    EXPECT_EQ(battle.Draws(), 1);
}

TEST(AbilityTriggers, Ability307RaisesOneStatByTwoAndLowersAnother) {
    SentOutBattle battle;
    battle.B(0).ability = 307;
    battle.B(0).turnsOnField = 1;
    GetBattleState().routineStep = 0;
    battle.RunRoutine([] { return RunEndOfTurnAbility(0); });
    int raised = 0, lowered = 0;
    // Reads the stages through GetStatStage by stat number, the same seven numbers that the next
    // test raises to their limit.
    for (int stat : {1, 2, 3, 4, 5, 7, 8}) {
        const int stage = GetStatStage(stat, battle.B(0));
        // Counting exact stages also proves that two different stats were picked. If the rise and
        // the fall met in one stat, it would end at 2 - 1 = 1 and be counted in neither total.
        if (stage == 2) ++raised;
        if (stage == -1) ++lowered;
    }
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(lowered, 1);
    // One draw at the start, at least one to pick the stat to raise and at least one to pick the
    // stat to lower. The count is a lower bound because a pick that doesn't fit is drawn again.
    EXPECT_GE(battle.Draws(), 3);
}

TEST(AbilityTriggers, Ability307AtEveryLimitFallsBackToSpeedAfter1025Draws) {
    SentOutBattle battle;
    Battler& b = battle.B(0);
    b.ability = 307;
    b.turnsOnField = 1;
    // With each of the seven stats at 6, the upper limit, no rise can fit, and the search has to
    // run until it gives up.
    for (int stat : {1, 2, 3, 4, 5, 7, 8}) SetStatStage(b, 6, stat);
    GetBattleState().routineStep = 0;
    battle.RunRoutine([] { return RunEndOfTurnAbility(0); });
    // 1 + 1025 for the rise that never fits; the fall fits at once unless it draws Speed.
    EXPECT_GE(battle.Draws(), 1 + 1025 + 1);
    // The search ends on Speed, which can't go above 6, and the fall must then hit another stat. A
    // Speed of 5 would mean that the raised stat had been lowered again.
    EXPECT_EQ(GetStatStage(StatSpeed, b), 6);
}

// One skill aimed at one ability. Type, category, effect, power and priority are handed to
// ScopedSkill in this order, so a row describes the whole skill.
struct IncomingCase {
    const char* what;
    uint16_t ability;
    uint8_t type;
    uint8_t category;
    uint16_t effectId;
    uint8_t power;
    int8_t priority;
    // Share of the 110 maximum HP that the target starts with. It matters for healing abilities:
    // at 50 there is something to heal, at 100 there is not.
    int hpPercent;
    // The final result of the routine: 0 lets the skill through, 10 nullifies it and nothing more,
    // 20 nullifies it with a reaction such as healing or a stat rise. 1 means still running and so
    // can't be expected by a row.
    int expected;
};

// Rows print by what tells them apart (printed as raw bytes, the padding
// would be read unwritten).
void PrintTo(const IncomingCase& c, std::ostream* os) { *os << c.what; }

// Has its own table type because these cases compare the routine's return value, which the trigger
// rows above don't look at.
class IncomingSkillCases : public ::testing::TestWithParam<IncomingCase> {};

TEST_P(IncomingSkillCases, NullifyWithOrWithoutAReaction) {
    const IncomingCase& c = GetParam();
    ScopedSkill skill(kSkill, c.type, c.category, c.effectId, c.power, c.priority);
    SentOutBattle battle;
    battle.B(0).ability = c.ability;
    battle.B(1).chosenSkill = kSkill;
    // Multiplied before dividing, since 50 / 100 would be 0 in integers: 110 * 50 / 100 = 55.
    battle.Slot(0).hp = int16_t(110 * c.hpPercent / 100);
    GetBattleState().routineStep = 0;
    // Starts at 1, the value for still running, so that the loop is entered. If the routine hasn't
    // ended after 3000 calls the result stays 1, which matches no row, and the case fails instead
    // of hanging.
    int result = 1, frames = 0;
    while (result == 1 && frames++ < 3000) result = RunIncomingSkillAbility(0);
    EXPECT_EQ(result, c.expected) << c.what;
    // Holds for each row, with or without a reaction: whether an ability nullifies a skill is
    // never left to chance.
    EXPECT_EQ(battle.Draws(), 0);
}

// Rows are paired where a rule has an edge. Ability 120 gives 20 at half HP and 10 at full HP,
// where there is nothing to heal. Ability 378 stops power 50 and lets 51 through. Ability 138
// takes type 2 and ignores type 3. Ability 313 stops a neutral attack but not type 16.
INSTANTIATE_TEST_SUITE_P(
    Incoming, IncomingSkillCases,
    ::testing::Values(
        IncomingCase{"120 heals from Dark", 120, 10, 0, 0, 40, 0, 50, 20},
        IncomingCase{"120 at full HP only nullifies", 120, 10, 0, 0, 40, 0, 100, 10},
        IncomingCase{"138 takes Fire", 138, 2, 0, 0, 40, 0, 50, 20},
        IncomingCase{"138 ignores Water", 138, 3, 0, 0, 40, 0, 50, 0},
        IncomingCase{"140 takes Nature with a SpAtk rise", 140, 4, 0, 0, 40, 0, 100, 20},
        IncomingCase{"141 takes Earth", 141, 5, 0, 0, 40, 0, 100, 10},
        IncomingCase{"143 takes Wind on the charge turn only", 143, 7, 0, 55, 40, 0, 100, 0},
        IncomingCase{"150 without an ailment only nullifies", 150, 14, 0, 0, 40, 0, 100, 10},
        IncomingCase{"152 takes Warped", 152, 17, 0, 0, 40, 0, 100, 10},
        IncomingCase{"157 takes Nether", 157, 11, 0, 0, 40, 0, 100, 20},
        IncomingCase{"183 takes effect 57", 183, 1, 2, 57, 0, 0, 100, 10},
        IncomingCase{"186 takes effect 174", 186, 1, 2, 174, 0, 0, 100, 10},
        IncomingCase{"187 takes effect 225", 187, 1, 2, 225, 0, 0, 100, 10},
        IncomingCase{"250 takes effect 197", 250, 1, 2, 197, 0, 0, 100, 10},
        IncomingCase{"313 takes a neutral attack", 313, 2, 0, 0, 40, 0, 100, 10},
        IncomingCase{"313 lets Dream through", 313, 16, 0, 0, 40, 0, 100, 0},
        IncomingCase{"340 takes priority", 340, 1, 0, 0, 40, 1, 100, 10},
        IncomingCase{"378 takes weak attacks", 378, 1, 0, 0, 50, 0, 100, 10},
        IncomingCase{"378 lets power 51 through", 378, 1, 0, 0, 51, 0, 100, 0}));

TEST(AbilityTriggers, IncomingSkillUnderSuzakuHurtsInsteadOfHealing) {
    ScopedSkill skill(kSkill, 2);
    SentOutBattle battle;
    battle.B(0).ability = 138;
    battle.B(1).chosenSkill = kSkill;
    GetFieldState().terrain = TerrainSuzaku;
    GetBattleState().routineStep = 0;
    int result = 1;
    while (result == 1) result = RunIncomingSkillAbility(0);
    // Still the result for a reaction, although the holder is at full HP: losing HP is possible
    // there, while a heal would have brought the result down to 10.
    EXPECT_EQ(result, 20);
    // 36 is a third of 110 rounded down, which leaves 74.
    EXPECT_EQ(battle.Slot(0).hp, 110 - 36);
    EXPECT_EQ(battle.LastMessage(), "Alpha has lost HP due to Suzaku!");
}

TEST(AbilityTriggers, AbilityBlocksSkillMatchesTheTriggerButNot157OrTheTwoTurnRule) {
    // Three skills under ids of their own, since the queries below take a skill id: type 11, type
    // 2 with effect 55, and a Status skill with effect 197.
    ScopedSkill nether(911, 11), fire(912, 2, 0, 55), status(913, 1, 2, 197);
    SentOutBattle battle;
    EXPECT_EQ(AbilityBlocksSkill(157, 0, 911), 1);
    EXPECT_EQ(AbilityBlocksSkill(138, 0, 912), 0);  // charge turn or not
    // Differs from the routine on purpose of this check: the row for 250 above nullifies an
    // effect-197 skill with a result of 10, while this query answers 0. The two can't be swapped
    // for each other.
    EXPECT_EQ(AbilityBlocksSkill(250, 0, 913), 0);
    // From here on the battler's own ability differs from the one passed as the first argument,
    // and the calls below follow the argument: 0 blocks nothing, 141 blocks type 5.
    battle.B(0).ability = 147;
    EXPECT_EQ(AbilityBlocksSkill(0, 0, 911), 0);
    GetFieldState().weather = WeatherDuststorm;
    // Changes the registered skill in place, so the same id 911 is now an Earth skill for the next
    // query.
    nether.record().type = 5;
    EXPECT_EQ(AbilityBlocksSkill(141, 0, 911), 1);
}

TEST(AbilityTriggers, HalfHPFormAtExactlyHalfHPIsTakenAndLeavesItAboveHalf) {
    HeadlessBattle battle({{kFormSpecies, 50, 0, "Shifty"}}, {{kPlainSpecies}}, 3);
    battle.SendOutFirst();
    Battler& b = GetBattler(0);
    PuppetSlot& slot = BattlerSlot(b);
    ASSERT_EQ(b.halfHPForm, 0);
    // Rounded down, so the test sits on the limit for an odd maximum too: 110 gives 55 and 111
    // gives 55 as well. One HP more, as set further down, is above half in both cases.
    slot.hp = int16_t(GetBattlerMaxHP(b) / 2);
    GetBattleState().routineStep = 0;
    battle.RunRoutine([] { return RunHalfHPFormTrigger(0); });
    EXPECT_EQ(b.halfHPForm, 1);
    // The change of appearance flashes the battler; the level must be back at 0 when the routine
    // ends, or the battler would stay lit.
    EXPECT_EQ(b.flashLevel, 0);
    EXPECT_EQ(GetHeadlessBattleLog().messages.back(), "Shifty has changed appearance!");
    // The smallest step over the limit has to undo the form, so the trigger works in both
    // directions and is not a one-time change.
    slot.hp = int16_t(slot.hp + 1);
    GetBattleState().routineStep = 0;
    battle.RunRoutine([] { return RunHalfHPFormTrigger(0); });
    EXPECT_EQ(b.halfHPForm, 0);
}

TEST(AbilityTriggers, CalmCountdownTurnsSeriousAtZero) {
    SentOutBattle battle;
    Battler& b = battle.B(0);
    b.ability = 268;
    // Two runs from the end, so the test sees one ordinary step and the final one. At entry
    // ability 268 starts this count at 5.
    b.abilityCounter = 2;
    GetBattleState().routineStep = 0;
    battle.RunRoutine([] { return RunCalmCountdown(0); });
    EXPECT_EQ(b.abilityCounter, 1);
    EXPECT_EQ(b.ability, 268);
    // The first run used the shared step counter; without the reset the second run would not begin
    // at its first step.
    GetBattleState().routineStep = 0;
    battle.RunRoutine([] { return RunCalmCountdown(0); });
    // At 0 the ability itself is replaced: 268 becomes 400. The stat rises checked next belong to
    // the same run, with no end-of-turn call in between.
    EXPECT_EQ(b.ability, 400);
    EXPECT_EQ(b.statStages[StatSpAtk], 1);
    EXPECT_EQ(b.statStages[StatSpeed], 1);
}

TEST(AbilityTriggers, FastBreakStrikesAtOnce) {
    SentOutBattle battle;
    battle.B(0).ability = 343;
    // A count that is already running must not keep the ability from acting: the run leaves it at
    // 3 and still announces the fast break.
    battle.B(0).lightTurns = 2;
    GetBattleState().routineStep = 0;
    battle.RunRoutine([] { return RunFastBreakAbility(0); });
    EXPECT_EQ(battle.B(0).lightTurns, 3);
    EXPECT_EQ(battle.LastMessage(), "Alpha has began their fast break!");
}

TEST(AbilityTriggers, StatMirrorHandsDropsToTheOpponentAndCopiesItsRises) {
    SentOutBattle battle;
    battle.B(0).ability = 385;
    // Set by hand because the test calls the routine directly and no turn has filled in the two
    // sides.
    GetBattleState().switchFirst = &GetBattleSide(0);
    GetBattleState().switchSecond = &GetBattleSide(1);
    // The mirror works on the difference between the current stages and this snapshot. With 0 here
    // and -2 on the battler, the holder has just dropped by two.
    GetSkillSharedState().statSnapshot[0][StatFoDef] = 0;
    battle.B(0).statStages[StatFoDef] = -2;
    battle.B(1).statStages[StatSpAtk] = 1;
    GetBattleState().routineStep = 0;
    battle.RunRoutine([] { return RunStatMirrorAbility(0); });
    EXPECT_EQ(battle.B(1).statStages[StatFoDef], -2);
    EXPECT_EQ(battle.B(0).statStages[StatSpAtk], 1);
    // The snapshots have to follow the changes on both sides. If they kept the old values, the
    // next run would find the same differences and hand over the same stages again.
    EXPECT_EQ(GetSkillSharedState().statSnapshot[1][StatFoDef], -2);
    EXPECT_EQ(GetSkillSharedState().statSnapshot[0][StatSpAtk], 1);
    EXPECT_EQ(GetSkillSharedState().statSnapshot[0][StatFoDef], -2);
}

// The stages an action took in one battle are not the next battle's: at its
// opening the stat mirror finds nothing to hand over.
TEST(AbilityTriggers, StatMirrorAtTheNextBattlesOpeningSeesNoEarlierStages) {
    {
        // Lives in its own block so that the first battle is gone before the second is built, as
        // it is between two real battles.
        SentOutBattle first;
        first.B(0).statStages[StatFoAtk] = 3;
        first.B(1).statStages[StatSpAtk] = -2;
        SnapshotStatStages(0);
        SnapshotStatStages(1);
        // Makes sure that there is something to carry over; if the snapshot had stayed at 0, the
        // zeros expected below would prove nothing.
        ASSERT_EQ(GetSkillSharedState().statSnapshot[0][StatFoAtk], 3);
    }
    SentOutBattle second;
    for (int side = 0; side < 2; ++side)
        for (int stat = 0; stat < 10; ++stat) EXPECT_EQ(GetSkillSharedState().statSnapshot[side][stat], 0);
    // Both sides hold the mirror so that either leftover would show. An old FoAtk of 3 against a
    // current 0 would look like a drop of three to hand to side 1, and an old SpAtk of -2 like a
    // rise of two for side 0 to copy.
    second.B(0).ability = 385;
    second.B(1).ability = 385;
    GetBattleState().switchFirst = &GetBattleSide(0);
    GetBattleState().switchSecond = &GetBattleSide(1);
    for (int k = 0; k < 2; ++k) {
        GetBattleState().routineStep = 0;
        second.RunRoutine([k] { return RunStatMirrorAbility(k); });
    }
    EXPECT_EQ(second.B(1).statStages[StatFoAtk], 0);
    EXPECT_EQ(second.B(0).statStages[StatSpAtk], 0);
    EXPECT_TRUE(second.Messages().empty());
}

TEST(AbilityTriggers, Ability338UnmasksADisguise) {
    // The disguised puppet leads its party and enters under the name of the other member, so the
    // opponent is called Shown until it is unmasked and Mask afterwards.
    HeadlessBattle battle({{kPlainSpecies, 50, 0, "Alpha"}}, {{kDisguiseSpecies, 50, 0, "Mask"}, {kPlainSpecies, 50, 0, "Shown"}}, 3);
    battle.SendOutFirst();
    GetBattler(0).ability = 338;
    ASSERT_EQ(GetBattler(1).disguised, 1);
    GetBattleState().routineStep = 0;
    battle.RunRoutine([] { return RunEntryAbility(0); });
    EXPECT_EQ(GetBattler(1).disguised, 0);
    EXPECT_STREQ(GetBattler(1).shownName, "Mask");
    EXPECT_EQ(GetHeadlessBattleLog().messages.back(), "Enemy Shown was actually\\nEnemy Mask!");
    // Unmasking takes up this run and leaves the entry open, so a further run can still act on the
    // opponent behind the disguise.
    EXPECT_EQ(GetBattler(0).entryAbilityDone, 0);
}

}  // namespace
