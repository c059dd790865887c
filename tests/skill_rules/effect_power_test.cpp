// The power rules by effect id of the damage calculation, one row per case.
// The pair is set up so that the damage is the power plus 2: level 50 (L 22),
// the attacker's FoAtk 25 against the defender's FoDef 11 (22 x 25 / 11 / 50
// is 1), a neutral type without the own-type bonus, no critical hit and the
// random factor 100.
#include <gtest/gtest.h>

#include <functional>

#include "battle/damage.h"
#include "battle/skill_exec.h"
#include "data/skill_doll.h"
#include "rules_fixture.h"
#include "support/table_edits.h"

namespace {

constexpr uint16_t kPowerSkill = 900;
constexpr uint8_t kNeutralType = 8;  // neither side's type, and neutral against it
// With this power a result of 52 means that the rule left it alone, 102 that it was doubled, 77
// x1.5 and 27 x0.5.
constexpr int kBasePower = 50;

// Rows fill the fields by position, so a row that needs an attacker item has to spell out the
// power and the defender item before it, as the second one for 111 does. The items go to the
// battle when it is built and are not placed by setup.
struct PowerCase {
    uint16_t effect;
    const char* shows;
    std::function<void(SentOutBattle&)> setup;
    int damage;  // the power plus 2
    uint8_t power = kBasePower;
    uint16_t defenderItem = 0;
    uint16_t attackerItem = 0;
};

// Sets only the current HP; the maximum stays 110, so the rows about fractions reckon with 110.
void Hp(int side, int hp) { BattlerSlot(GetBattler(side)).hp = int16_t(hp); }
void Weather(uint8_t weather, uint8_t suppressed = 0) {
    GetFieldState().weather = weather;
    GetFieldState().weatherTurns = 5;
    GetFieldState().weatherSuppressed = suppressed;
}
// The class of a side's species, by its growth curve (0-4: class 80-120);
// the species record is put back after the case.
struct ScopedClass {
    // Copies the whole record, so that the destructor undoes whatever setup changed in it.
    ScopedClass() : saved(EditDollSpeciesForTest(kFormSpecies)) {}
    ~ScopedClass() { EditDollSpeciesForTest(kFormSpecies) = saved; }
    DollRecord saved{};
};
// The curve belongs to the species record, not to the battler, so this works for one side per
// case: calling it for both would give them the same class, that of the last call. The other side
// keeps its own species at class 100.
void Class(int side, uint8_t curve) {
    EditDollSpeciesForTest(kFormSpecies).growthCurve = curve;
    GetBattler(side).species = kFormSpecies;
}

// The order matters. The skill and the species copy come before the battle, so they go out of
// scope after it. Setup runs last, so that a row can replace the shared values, as 125 does with
// the target's Speed of 100 and 228 with the chosen skill.
int DamageOf(const PowerCase& c) {
    ScopedSkill skill(kPowerSkill, kNeutralType, kCategoryFocus, c.effect, c.power);
    ScopedClass classes;
    SentOutBattle battle(c.attackerItem, c.defenderItem);
    for (int side = 0; side < 2; ++side) {
        Battler& b = GetBattler(side);
        b.type1 = 4;  // Nature
        b.type2 = 0;
        b.chosenSkill = kPowerSkill;
        b.stats[StatSpeed] = 100;
    }
    // Changes to these two show clearly in the result: FoAtk halved to 12 gives 22 x 50 x 12 / 11
    // / 50 = 24, plus 2 is 26, and FoDef cut to 5 gives 22 x 50 x 25 / 5 / 50 = 110, plus 2 is
    // 112.
    GetBattler(0).stats[StatFoAtk] = 25;
    GetBattler(1).stats[StatFoDef] = 11;
    if (c.setup) c.setup(battle);
    return CalcDamage(nullptr, nullptr, nullptr, 0, 100, 0, nullptr, 0);
}

TEST(EffectPower, EachEffectsPowerRule) {
    // Some rows by numbers. For 122, 0.6875 of 110 is 75.6, so 76 HP is still above the edge and
    // 75 below it; 1/24 of 110 is 4.6, so 4 HP gives the top power. For 125, a Speed of 500 would
    // give 40 x 500 / 100 + 1 = 201 and is held at 150. For 117, half HP gives 60 x 55 / 110 = 30,
    // two thirds of that is 20, plus 2 is 22.
    const std::vector<PowerCase> cases = {
        {0, "no rule", nullptr, 52},
        {88, "the defence counted half (11 x 0.5 truncated to 5)", nullptr, 112},
        {105, "x2 against an evasion mark", [](SentOutBattle&) { GetBattler(1).evasionMark = 1; }, 102},
        {105, "no mark", nullptr, 52},
        {110, "x2 against a target that has acted", [](SentOutBattle&) { GetBattler(1).actedThisTurn = 1; }, 102},
        {110, "the target has not acted", nullptr, 52},
        {111, "x2 holding nothing", nullptr, 102},
        {111, "holding an item", nullptr, 52, kBasePower, 0, kFixtureItemKept},
        {112, "x2 against Poisoned", [](SentOutBattle&) { BattlerSlot(GetBattler(1)).ailment1 = 1; }, 102},
        {112, "x2 against Badly Poisoned", [](SentOutBattle&) { BattlerSlot(GetBattler(1)).ailment1 = 7; }, 102},
        {112, "x2 against Poisoned in the second byte",
         [](SentOutBattle&) {
             BattlerSlot(GetBattler(1)).ailment1 = 3;
             BattlerSlot(GetBattler(1)).ailment2 = 1;
         },
         102},
        {112, "Badly Poisoned in the second byte does not count",
         [](SentOutBattle&) {
             BattlerSlot(GetBattler(1)).ailment1 = 3;
             // The rule accepts 7 in the first byte but not here, so the two bytes are not checked
             // alike.
             BattlerSlot(GetBattler(1)).ailment2 = 7;
         },
         52},
        {112, "against Burned", [](SentOutBattle&) { BattlerSlot(GetBattler(1)).ailment1 = 2; }, 52},
        {113, "x2 against any ailment", [](SentOutBattle&) { BattlerSlot(GetBattler(1)).ailment1 = 3; }, 102},
        {113, "no ailment", nullptr, 52},
        {114, "x2 below half of max HP 110", [](SentOutBattle&) { Hp(1, 54); }, 102},
        {114, "at exactly half", [](SentOutBattle&) { Hp(1, 55); }, 52},
        {115, "x2 after losing HP this turn", [](SentOutBattle&) { GetBattler(0).valueThisTurn = 1; }, 102},
        {116, "x2 while revenge turns run", [](SentOutBattle&) { GetBattler(0).revengeTurns = 1; }, 102},
        {117, "full HP: the whole power", nullptr, 62, 60},
        {117, "half HP: 2/3 of 60 x 55 / 110", [](SentOutBattle&) { Hp(0, 55); }, 22, 60},
        {117, "HP 1: trunc(40 / 110) is 0, the power at least 1", [](SentOutBattle&) { Hp(0, 1); }, 3, 60},
        {118, "the target's half HP", [](SentOutBattle&) { Hp(1, 55); }, 22, 60},
        {119, "+50 for each raised stage of the user (SpAtk +2, Accuracy +1); Crit Rate and drops not",
         [](SentOutBattle&) {
             // SpAtk stages do not touch the damage of a Focus skill, so the rise is all power: 50
             // + 50 x (2 + 1) = 200.
             SetStatStage(GetBattler(0), 2, StatSpAtk);
             SetStatStage(GetBattler(0), 1, StatAccuracy);
             // If this were counted the damage would be 352; if the drop after it were subtracted,
             // 152.
             SetStatStage(GetBattler(0), 3, StatCritRate);
             SetStatStage(GetBattler(0), -1, StatSpDef);
         },
         202},
        {120, "the target's raised stages (SpAtk +2, Speed +1, Evasion +1)",
         [](SentOutBattle&) {
             // Evasion counts here along with the others: 50 + 50 x (2 + 1 + 1) = 250.
             SetStatStage(GetBattler(1), 2, StatSpAtk);
             SetStatStage(GetBattler(1), 1, StatSpeed);
             SetStatStage(GetBattler(1), 1, StatEvasion);
         },
         252},
        {121, "equal classes: 60", nullptr, 62},
        {121, "class 120 against 100: 60 + 30", [](SentOutBattle&) { Class(0, 4); }, 92},
        {121, "class 100 against 120: 60", [](SentOutBattle&) { Class(1, 4); }, 62},
        {122, "full HP: 20", nullptr, 22},
        {122, "HP 76 of 110: 20", [](SentOutBattle&) { Hp(0, 76); }, 22},
        {122, "HP 75 of 110 (below 0.6875): 40", [](SentOutBattle&) { Hp(0, 75); }, 42},
        {122, "HP 33 (below 17/48): 80", [](SentOutBattle&) { Hp(0, 33); }, 82},
        {122, "HP 16 (below 5/24): 100", [](SentOutBattle&) { Hp(0, 16); }, 102},
        {122, "HP 9 (below 5/48): 150", [](SentOutBattle&) { Hp(0, 9); }, 152},
        {122, "HP 4 (below 1/24): 200", [](SentOutBattle&) { Hp(0, 4); }, 202},
        {122, "HP 1: 200", [](SentOutBattle&) { Hp(0, 1); }, 202},
        {123, "x2 for a user with an ailment", [](SentOutBattle&) { BattlerSlot(GetBattler(0)).ailment1 = 1; }, 102},
        {123, "x2 for a Blinded user, whose FoAtk is not halved",
         [](SentOutBattle&) { BattlerSlot(GetBattler(0)).ailment1 = 3; }, 102},
        {0, "(a Blinded user's FoAtk halved to 12 otherwise)",
         [](SentOutBattle&) { BattlerSlot(GetBattler(0)).ailment1 = 3; }, 26},
        {125, "40 x 250 / 100 + 1", [](SentOutBattle&) { GetBattler(1).stats[StatSpeed] = 250; }, 103},
        {125, "at most 150", [](SentOutBattle&) { GetBattler(1).stats[StatSpeed] = 500; }, 152},
        {125, "the target's Speed stage counts (+2: 200)",
         [](SentOutBattle&) { SetStatStage(GetBattler(1), 2, StatSpeed); }, 83},
        {126, "2 x class 100 - 120", nullptr, 82},
        {126, "2 x class 120 - 120", [](SentOutBattle&) { Class(1, 4); }, 122},
        {126, "2 x class 80 - 120", [](SentOutBattle&) { Class(1, 0); }, 42},
        {143, "x1.5 against an item with flag H", nullptr, 77, kBasePower, kFixtureItemLoose},
        {143, "an item without flag H", nullptr, 52, kBasePower, kFixtureItemKept},
        {143, "any item on Kohryu", [](SentOutBattle&) { GetFieldState().terrain = 5; }, 77, kBasePower,
         kFixtureItemKept},
        {143, "not against ability 250", [](SentOutBattle&) { GetBattler(1).ability = 250; }, 52, kBasePower,
         kFixtureItemLoose},
        {143, "no item", nullptr, 52},
        {148, "x2 against a target leaving", [](SentOutBattle&) { GetBattler(1).command = 2; }, 102},
        {163, "x2 in weather", [](SentOutBattle&) { Weather(1); }, 102},
        {163, "not while the weather is suppressed", [](SentOutBattle&) { Weather(1, 1); }, 52},
        {164, "x2 on a terrain", [](SentOutBattle&) { GetFieldState().terrain = 1; }, 102},
        {164, "no terrain", nullptr, 52},
        {166, "x0.5 in weather other than Aurora", [](SentOutBattle&) { Weather(1); }, 27},
        {166, "Aurora", [](SentOutBattle&) { Weather(2); }, 52},
        {166, "suppressed weather", [](SentOutBattle&) { Weather(1, 1); }, 52},
        {228, "x1.5 after the target's Status skill, acting second",
         [](SentOutBattle&) {
             // The flag is indexed by side. It raises the power from 50 to 75 only together with
             // two more conditions, which the next two rows take away one at a time: the user
             // acting second and the target having chosen a skill.
             GetSkillSharedState().statusSkillUsed[1] = 1;
             GetBattler(0).turnOrderIndex = 1;
         },
         77},
        {228, "acting first",
         [](SentOutBattle&) {
             GetSkillSharedState().statusSkillUsed[1] = 1;
             GetBattler(0).turnOrderIndex = 0;
         },
         52},
        {228, "the target chose no skill",
         [](SentOutBattle&) {
             GetSkillSharedState().statusSkillUsed[1] = 1;
             GetBattler(0).turnOrderIndex = 1;
             // Undoes the choice that DamageOf made for both battlers; the flag and the turn order
             // stay as in the row that gets x1.5.
             GetBattler(1).chosenSkill = 0;
         },
         52},
        {235, "x0.5 in weather other than Heavy Fog", [](SentOutBattle&) { Weather(1); }, 27},
        {235, "Heavy Fog", [](SentOutBattle&) { Weather(3); }, 52},
    };
    // EXPECT_EQ lets the remaining rows run after a failure, and the trace names the row, which
    // the shared source line cannot.
    for (const PowerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "effect " << c.effect << ": " << c.shows);
        EXPECT_EQ(DamageOf(c), c.damage);
    }
}

}  // namespace
