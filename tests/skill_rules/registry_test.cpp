// The registration against the assignment of handlers to effect ids, and the
// dispatch by effect id.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "battle/skill_exec.h"
#include "data/effect_ids.h"
#include "skill_rules/registry_rows.h"
#include "skill_rules/skill_rules.h"

namespace {

// Written-out lists of effect ids are compared with the registration tables, and the check and
// apply dispatch is tried with ids inside and outside the table. Ids turns text such as "0, 18-19"
// into 0, 18, 19, with both ends of a range included; Assignment uses it to build the expected
// handler of each id, and the main test walks all 1024 ids against it. The dispatch tests play on
// a headless battle and rely on state kept between calls, so they preset values that a wrong write
// would change. The last test covers the search for repeated rows by itself.
std::vector<int> Ids(const std::string& list) {
    std::vector<int> out;
    std::stringstream in(list);
    std::string part;
    while (std::getline(in, part, ',')) {
        int a = 0, b = 0;
        if (std::sscanf(part.c_str(), " %d-%d", &a, &b) == 2)
            for (int i = a; i <= b; ++i) out.push_back(i);
        else if (std::sscanf(part.c_str(), " %d", &a) == 1)
            out.push_back(a);
    }
    return out;
}

// The assignment of handlers to effect ids: the shared handlers by the ids
// they serve; every other id of 0-252 and 1023 has a check and an apply
// handler that serve it alone; 253-1022 have ReturnZero.
struct Assignment {
    std::map<int, std::string> check, apply;  // the shared handlers and ReturnZero
    // Ids whose handler serves them alone. Their handler names are not written down here; the test
    // asks only that each name is used once and has the right prefix.
    std::vector<int> ownChecks, ownApplies;
    // Shared lists go into maps from id to name, while the other ids stay in plain lists. An id
    // must stand in one of the two for checks and in one of the two for applies.
    Assignment() {
        const std::vector<std::pair<std::string, std::string>> sharedChecks = {
            {"CheckTargetOnField",
             "0, 18-19, 29-33, 49-53, 56, 58, 60, 62-63, 65, 97, 105, 110-133, 139, 141-143, 146, 148-150, "
             "160-165, 170-172, 212, 218, 224, 226-229, 234, 243"},
            {"CheckChanceTargetOnField", "1-6, 17, 34-38, 64, 77-78, 93-96, 98-100, 108"},
            {"CheckFoAtkCanRise", "7, 39"},
            {"CheckFoDefCanRise", "8, 40, 75"},
            {"CheckSpAtkCanRise", "9, 41, 69"},
            {"CheckSpDefCanRise", "10, 42"},
            {"CheckSpeedCanRise", "11, 43"},
            {"CheckCanHealHalf", "54, 184"},
            {"CheckFoAtkSpeedCanRise", "73, 76"},
            {"CheckEvasionCanRise", "79-80"},
            {"CheckSelfFaintAllowed", "88, 134"},
            {"CheckAlwaysPasses", "92, 187, 196, 200, 247-251"},
            {"CheckProtectionChance", "167-168, 230"},
            {"CheckBothOnField", "192-195"}};
        const std::vector<std::pair<std::string, std::string>> sharedApplies = {
            {"ApplyDamageOnly",
             "0, 19, 88, 107, 109-126, 129-130, 132-137, 139-140, 144, 148, 160-161, 170, 227-228, 243"},
            {"ApplyPoison", "1, 93"},
            {"ApplyBurn", "2, 100"},
            {"ApplyFlinchIfReachable", "105-106"}};
        ownChecks = Ids(
            "12-16, 20-28, 44-48, 55, 57, 59, 61, 66-68, 70-72, 74, 81-87, 89-91, 101-104, 106-107, 109, 135-138, "
            "140, 144-145, 147, 151-159, 166, 169, 173-183, 185-186, 188-191, 197-199, 201-211, 213-217, 219-223, "
            "225, 231-233, 235-242, 244-246, 252, 1023");
        ownApplies = Ids(
            "3-18, 20-87, 89-92, 94-99, 101-104, 108, 127-128, 131, 138, 141-143, 145-147, 149-159, 162-169, "
            "171-226, 229-242, 244-252, 1023");
        for (auto& [name, list] : sharedChecks)
            for (int id : Ids(list)) check[id] = name;
        for (auto& [name, list] : sharedApplies)
            for (int id : Ids(list)) apply[id] = name;
        // Adds 770 ids to both maps, so an id between the last ordinary effect and 1023 is
        // expected to have neither check nor apply of its own.
        for (int id = 253; id <= 1022; ++id) check[id] = apply[id] = "ReturnZero";
    }
};

class SkillRuleTablesTest : public ::testing::Test {
protected:
    // Registers the rules afresh before each test, and TearDown resets the hooks, because the
    // tables are global and would otherwise carry over into other tests.
    void SetUp() override { RegisterSkillRules(); }
    void TearDown() override { ResetSkillRuleHooks(); }
};

TEST_F(SkillRuleTablesTest, EveryEffectIdIsRegisteredWithTheHandlersAssignedToIt) {
    const Assignment expected;
    // 130 shared ids, 770 with ReturnZero and 124 of their own make 1024. An id left out or
    // entered in both places changes the sum, and the ASSERT stops the test before it compares
    // against a faulty list.
    ASSERT_EQ(expected.check.size() + expected.ownChecks.size(), 1024u);
    // For applies the parts are 46 shared, 770 with ReturnZero and 208 of their own.
    ASSERT_EQ(expected.apply.size() + expected.ownApplies.size(), 1024u);
    std::map<std::string, SkillRuleCheck> checkByName;
    std::map<std::string, SkillRuleApply> applyByName;
    std::map<std::string, int> checkUses, applyUses;
    const SkillRuleTables& t = GetSkillRuleTables();
    for (int id = 0; id < 1024; ++id) {
        const SkillRuleNames names = GetSkillRuleNames(uint32_t(id));
        // An id with its own handler is not in the map, so its name is judged later by the use
        // counts.
        if (expected.check.count(id)) {
            EXPECT_EQ(names.check, expected.check.at(id)) << "effect " << id;
        }
        if (expected.apply.count(id)) {
            EXPECT_EQ(names.apply, expected.apply.at(id)) << "effect " << id;
        }
        // These tallies are complete only after the loop, which is why the ids with their own
        // handlers are checked in a second pass.
        ++checkUses[names.check];
        ++applyUses[names.apply];
        // One name, one handler.
        auto [c, newCheck] = checkByName.emplace(names.check, t.checkRules[id]);
        // emplace keeps the first handler stored under a name and returns it. A name seen again
        // must therefore lead to the same function, or two handlers would share one name.
        if (!newCheck) {
            EXPECT_EQ(c->second, t.checkRules[id]) << "effect " << id;
        }
        auto [a, newApply] = applyByName.emplace(names.apply, t.applyRules[id]);
        if (!newApply) {
            EXPECT_EQ(a->second, t.applyRules[id]) << "effect " << id;
        }
        // No effect has load, release or draw work, so these four hooks must hold the no-op for
        // every id rather than null.
        EXPECT_EQ(t.loadRules[id], &EffectNoop);
        EXPECT_EQ(t.releaseRules[id], &EffectNoop);
        EXPECT_EQ(t.drawFrontRules[id], &EffectNoopDraw);
        EXPECT_EQ(t.drawBackRules[id], &EffectNoopDraw);
    }
    // An effect's own check and apply serve it alone.
    for (int id : expected.ownChecks) {
        const std::string name = GetSkillRuleNames(uint32_t(id)).check;
        EXPECT_EQ(checkUses[name], 1) << "effect " << id << ": " << name;
        // rfind with position 0 can match only at the start, so this tests the prefix. It also
        // rules out ReturnZero for an id that should have its own check.
        EXPECT_EQ(name.rfind("Check", 0), 0u) << "effect " << id << ": " << name;
    }
    for (int id : expected.ownApplies) {
        const std::string name = GetSkillRuleNames(uint32_t(id)).apply;
        EXPECT_EQ(applyUses[name], 1) << "effect " << id << ": " << name;
        EXPECT_EQ(name.rfind("Apply", 0), 0u) << "effect " << id << ": " << name;
    }
    EXPECT_EQ(checkByName.size(), 124u + 14u + 1u);  // own, shared, ReturnZero
    EXPECT_EQ(applyByName.size(), 208u + 4u + 1u);
    // An id can share its check and still have its own apply, so the two columns of the
    // registration are independent.
    EXPECT_EQ(GetSkillRuleNames(kEffectHealHalfSetAsideWind).check, std::string("CheckCanHealHalf"));
    EXPECT_EQ(GetSkillRuleNames(kEffectHealHalfSetAsideWind).apply, std::string("ApplyHealHalfSetAsideWind"));
    // An id past the table gets the generic check's name instead of reading beyond the end.
    EXPECT_EQ(GetSkillRuleNames(5000).check, std::string("CheckTargetOnField"));
}

TEST_F(SkillRuleTablesTest, EffectIdsOutOfRangeReachNoHandler) {
    HeadlessBattle battle({{}}, {{}}, 1);
    battle.SendOutFirst();
    SkillRuleTables& t = GetSkillRuleTables();
    // Preset to 1 so that a check which wrote a failure would be noticed; the out-of-range id must
    // leave it alone.
    GetSkillSharedState().effectSucceeded = 1;
    // Any value but 0 would do: it shows that the reset takes place even though no handler runs.
    t.ruleFrame = 7;
    EXPECT_EQ(RunSkillRuleCheck(1024, 0), 0);
    EXPECT_EQ(t.ruleFrame, 0);  // reset whatever the id
    EXPECT_EQ(GetSkillSharedState().effectSucceeded, 1);
    // Relies on effectSucceeded still being 1 from above. It also leaves effect 19 and side 1
    // behind, so the return to 0 after the next call can be seen.
    ASSERT_EQ(RunSkillRuleApply(19, 1, 0), 0);  // the generic apply with a working check: done at once
    EXPECT_EQ(t.currentEffectId, 19);
    EXPECT_EQ(t.currentSide, 1);
    EXPECT_EQ(RunSkillRuleApply(0xFFFF, 1, 0), 0);
    EXPECT_EQ(t.currentEffectId, 0);
    EXPECT_EQ(t.currentSide, 0);
}

TEST_F(SkillRuleTablesTest, AnEffectWithoutRuleFailsItsCheckAndLeavesTheLastAnswer) {
    HeadlessBattle battle({{}}, {{}}, 1);
    battle.SendOutFirst();
    // Returning 0 and recording a failure are two different things: the check's answer is 0, while
    // the shared flag keeps the 1 from before.
    GetSkillSharedState().effectSucceeded = 1;
    EXPECT_EQ(RunSkillRuleCheck(300, 0), 0);
    EXPECT_EQ(GetSkillSharedState().effectSucceeded, 1);
    EXPECT_EQ(RunSkillRuleApply(300, 0, 100), 0);
    // No failure text appears although the check answered 0, because this apply ends at once
    // without showing anything.
    EXPECT_TRUE(battle.Messages().empty());
}

TEST_F(SkillRuleTablesTest, TheGenericCheckAsksWhetherTheTargetIsOnTheField) {
    HeadlessBattle battle({{}}, {{}}, 1);
    battle.SendOutFirst();
    EXPECT_EQ(RunSkillRuleCheck(0, 0), 1);
    EXPECT_EQ(GetSkillSharedState().effectSucceeded, 1);
    // Side 0 is the user, so battler 1 is its target. Effects 0 and 19 share the same check, which
    // makes the two calls comparable.
    GetBattler(1).hiddenA = 1;
    EXPECT_EQ(RunSkillRuleCheck(19, 0), 0);
    EXPECT_EQ(GetSkillSharedState().effectSucceeded, 0);
}

TEST_F(SkillRuleTablesTest, TheGenericApplyShowsTheFailureTextForTheHoldTimeWhenTheCheckFailed) {
    HeadlessBattle battle({{}}, {{}}, 1);
    battle.SendOutFirst();
    // The failed check is written by hand, and the step is set to 0 so that the apply begins with
    // its first step.
    GetSkillSharedState().effectSucceeded = 0;
    GetSkillRuleTables().ruleStep = 0;
    // Typed at once by the headless window, held to the 30th frame, cleared on the 31st.
    EXPECT_EQ(battle.RunRoutine([] { return RunSkillRuleApply(0, 0, 0); }), 31);
    ASSERT_EQ(battle.Messages().size(), 1u);
    EXPECT_EQ(battle.Messages()[0], "But the skill failed.");
    EXPECT_EQ(GetSkillRuleTables().ruleFrame, 0);
}

}  // namespace

// The registry's rows are checked when it compiles (a static_assert on
// registry_rows.inc): a second row for one effect is found, wherever it is.
TEST(SkillRuleRowsTest, ASecondRowForOneEffectIsFound) {
    // An id is all the search needs from a row, so this small type stands for the registry's own.
    struct Row {
        int id;
    };
    constexpr Row oneEach[] = {{0}, {5}, {252}, {1023}};
    // The 5 stands at positions 1 and 3, and the answer is 3: the position of the second row, not
    // of the first. The two need not be neighbours.
    constexpr Row repeatedLast[] = {{0}, {5}, {7}, {5}};
    constexpr Row repeatedNext[] = {{9}, {9}, {1}};
    constexpr Row single[] = {{3}};
    // Shows that the search works in a constant expression, which the registry's own static_assert
    // depends on. The same arrays are searched again below at run time.
    static_assert(FindRepeatedEffectRow(oneEach) == -1);
    static_assert(FindRepeatedEffectRow(repeatedLast) == 3);
    EXPECT_EQ(FindRepeatedEffectRow(oneEach), -1);
    EXPECT_EQ(FindRepeatedEffectRow(repeatedLast), 3);
    EXPECT_EQ(FindRepeatedEffectRow(repeatedNext), 1);
    EXPECT_EQ(FindRepeatedEffectRow(single), -1);
}
