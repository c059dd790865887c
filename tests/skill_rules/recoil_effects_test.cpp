// Recoil after the damage and the conditions of damaging skills, one use per
// row on the canonical pair (both puppets at 110 of 110 HP).
#include <gtest/gtest.h>

#include <array>

#include "battle/skill_exec.h"
#include "effect_harness.h"
#include "skill_rules/skill_rules.h"

namespace {

// Table rows test recoil, the damage a skill does to its own user, and the conditions under which
// a damaging skill may be used at all. No real damage is calculated: small setup builders write
// the turn's values, such as damage dealt, HP lost or skills chosen, directly into the pair, and
// ExpectEffectCase compares the result of one use. The fixture registers one skill of each
// category plus one for effect 144, because several conditions look at the category of a skill id.
const char* const kFailed = "But the skill failed.";
const char* const kRecharge = "Alpha must recharge!";

// Skills of each category for the conditions; ids kept clear of the fixture's own.
constexpr uint16_t kFocusSkill = 900, kSpreadSkill = 901, kStatusSkill = 902, kLastResort = 903;

// Subtracts from the HP the slot held before, so the same helper fits a user at 110 HP and one at
// 2. The cast is needed because the subtraction is done in int.
auto UserHPLoss(int lost) {
    return [=](EffectBytes& b) { b.slot[0].hp = int16_t(b.slot[0].hp - lost); };
}
// Stands for the damage step: the recoil reads damageThisTurn, so no strike has to be played.
auto Dealt(int damage) {
    return [=](EffectHarness& h) { h.User().damageThisTurn = uint16_t(damage); };
}

// Shares are rounded down and then raised to at least 1: 30 / 4 gives 7, 2 / 3 gives 0 and so
// costs 1. Effect 1023 ignores the damage and takes 110 / 3 = 36 of max HP, but never more than
// the HP left. A spared user sees no recoil text either.
const std::vector<EffectCase>& RecoilCases() {
    static const std::vector<EffectCase> cases = {
        {.id = 51, .shows = "a third of 30", .setup = Dealt(30), .text = kRecharge, .failedText = kFailed,
         .changes = UserHPLoss(10)},
        {.id = 52, .shows = "half of 30", .setup = Dealt(30), .text = kRecharge, .failedText = kFailed,
         .changes = UserHPLoss(15)},
        {.id = 97, .shows = "a quarter of 30", .setup = Dealt(30), .text = kRecharge, .failedText = kFailed,
         .changes = UserHPLoss(7)},
        {.id = 51, .shows = "after 2 damage: at least 1", .setup = Dealt(2), .text = kRecharge,
         .failedText = kFailed, .changes = UserHPLoss(1)},
        {.id = 97, .shows = "after no damage: still 1", .setup = Dealt(0), .text = kRecharge, .failedText = kFailed,
         .changes = UserHPLoss(1)},
        {.id = 52, .shows = "ability 236 spares the user",
         .setup = [](EffectHarness& h) {
             // The damage is set as well, so the untouched HP is due to the ability and not to a
             // turn without damage.
             h.User().damageThisTurn = 30;
             h.User().ability = 236;
         },
         .failedText = kFailed},
        {.id = 51, .shows = "ability 297 spares the user",
         .setup = [](EffectHarness& h) {
             h.User().damageThisTurn = 30;
             h.User().ability = 297;
         },
         .failedText = kFailed},
        {.id = 97, .shows = "a user off the field is spared",
         .setup = [](EffectHarness& h) {
             // Effect 97 asks whether the user is on the field before taking the recoil. The row
             // for 51 below has the same setup and still loses 10, so the two cannot share that
             // test.
             h.User().damageThisTurn = 30;
             h.User().onField = 0;
         },
         .failedText = kFailed},
        {.id = 51, .shows = "a user off the field still pays",
         .setup = [](EffectHarness& h) {
             h.User().damageThisTurn = 30;
             h.User().onField = 0;
         },
         .text = kRecharge, .failedText = kFailed, .changes = UserHPLoss(10)},
        {.id = 51, .shows = "a target off the field: the check fails", .setup = [](EffectHarness& h) {
             // Damage is recorded, yet a failed check means the failure text and no recoil.
             h.User().damageThisTurn = 30;
             h.Target().onField = 0;
         },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 1023, .shows = "a third of max HP", .text = kRecharge, .failedText = kFailed,
         .changes = UserHPLoss(36)},
        {.id = 1023, .shows = "a user with 2 HP ends at 0", .setup = [](EffectHarness& h) { h.UserSlot().hp = 2; },
         .text = kRecharge, .failedText = kFailed, .changes = UserHPLoss(2)},
        {.id = 1023, .shows = "a target off the field", .setup = [](EffectHarness& h) { h.Target().hiddenA = 1; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
    };
    return cases;
}

// Both abilities are written each time, since for 88 and 134 an ability on either side can block
// the skill.
auto Abilities(uint16_t user, uint16_t target) {
    return [=](EffectHarness& h) {
        h.User().ability = user;
        h.Target().ability = target;
    };
}
// Sets the last skill that hit the user and the HP it cost. Both count: a Focus skill with 0 HP
// lost is not a hurt for 135.
auto HitBy(uint16_t skill, uint16_t lost) {
    return [=](EffectHarness& h) {
        h.User().skillReceived = skill;
        h.User().valueThisTurn = lost;
    };
}
auto TargetChose(uint16_t skill, uint8_t acted) {
    return [=](EffectHarness& h) {
        h.Target().chosenSkill = skill;
        h.Target().actedThisTurn = acted;
    };
}
auto Weather(uint8_t weather, uint8_t suppressed) {
    return [=](EffectHarness&) {
        GetFieldState().weather = weather;
        GetFieldState().weatherSuppressed = suppressed;
    };
}
// The arrays go by slot: used[i] belongs to skills[i], and skill 0 marks an empty slot. They are
// captured by value, so the rows can pass temporary lists.
auto UserSkills(std::array<uint16_t, 4> skills, std::array<uint8_t, 4> used) {
    return [=](EffectHarness& h) {
        for (int i = 0; i < 4; ++i) {
            h.User().skills[i] = skills[size_t(i)];
            h.User().skillFlags[i] = used[size_t(i)];
        }
    };
}

// Rows of a condition: passing, nothing happens after the damage; failing,
// the generic apply shows the failure.
EffectCase Passes(uint16_t id, const char* shows, std::function<void(EffectHarness&)> setup) {
    // The setup may be null, as in the row for equal HP, which needs no change to the pair.
    return {.id = id, .shows = shows, .setup = std::move(setup), .failedText = kFailed};
}
EffectCase Fails(uint16_t id, const char* shows, std::function<void(EffectHarness&)> setup) {
    return {.id = id, .shows = shows, .setup = std::move(setup), .check = 0, .succeeded = 0, .text = kFailed,
            .failedText = kFailed};
}

// Each condition has rows on both sides of its limit, so a check that always passes or always
// fails is caught. For 144 the skill itself and empty slots do not count: flags {1, 0, 1, 0} pass
// though two are 0, and {1, 1, 0, 1} fail because the Spread skill in the third slot is unused.
const std::vector<EffectCase>& ConditionCases() {
    static const std::vector<EffectCase> cases = {
        Passes(88, "no ability 296", Abilities(1, 1)),
        Fails(88, "the target's ability 296", Abilities(1, 296)),
        Fails(134, "the user's ability 296", Abilities(296, 1)),
        Passes(107, "the target chose an attack and has not acted", TargetChose(kFocusSkill, 0)),
        Fails(107, "the target already acted", TargetChose(kFocusSkill, 1)),
        Fails(107, "the target chose a Status skill", TargetChose(kStatusSkill, 0)),
        Passes(109, "the user lost no HP this turn", HitBy(kFocusSkill, 0)),
        Fails(109, "the user lost HP this turn", HitBy(kFocusSkill, 1)),
        Passes(135, "hurt by a Focus skill", HitBy(kFocusSkill, 5)),
        Fails(135, "hurt by a Spread skill", HitBy(kSpreadSkill, 5)),
        Fails(135, "not hurt", HitBy(kFocusSkill, 0)),
        Passes(136, "hurt by a Spread skill", HitBy(kSpreadSkill, 5)),
        Fails(136, "hurt by a Focus skill", HitBy(kFocusSkill, 5)),
        Passes(137, "hurt by a Focus skill", HitBy(kFocusSkill, 5)),
        Passes(137, "hurt by a Spread skill", HitBy(kSpreadSkill, 5)),
        Fails(137, "a Status skill", HitBy(kStatusSkill, 5)),
        Passes(138, "no Calm", Weather(WeatherAurora, 0)),
        Passes(138, "Calm suppressed", Weather(WeatherCalm, 1)),
        Fails(138, "Calm", Weather(WeatherCalm, 0)),
        Fails(138, "ability 296", Abilities(296, 1)),
        Passes(140, "the user has less HP", [](EffectHarness& h) { h.UserSlot().hp = 109; }),
        Fails(140, "equal HP", nullptr),
        Passes(144, "every other skill used", UserSkills({kFocusSkill, kLastResort, kSpreadSkill, 0}, {1, 0, 1, 0})),
        Fails(144, "one other skill not used", UserSkills({kFocusSkill, kLastResort, kSpreadSkill, 0}, {1, 1, 0, 1})),
        Fails(144, "no other skill", UserSkills({kLastResort, 0, 0, 0}, {1, 0, 0, 0})),
        Fails(140, "a target off the field", [](EffectHarness& h) {
            // With 50 HP against 110 the HP condition holds, so the failure comes from the fainted
            // target alone.
            h.UserSlot().hp = 50;
            h.Target().fainted = 1;
        }),
    };
    return cases;
}

class RecoilEffects : public testing::Test {
protected:
    // The third argument is the category: 0 for Focus, 1 for Spread and 2 for Status, matching the
    // names of the rows that use these skills.
    ScopedSkill focus{kFocusSkill, 1, 0};
    ScopedSkill spread{kSpreadSkill, 1, 1};
    ScopedSkill status{kStatusSkill, 1, 2};
    // Carries effect 144 itself, so the rows can place the skill among the user's own four and
    // show that it is left out of the count.
    ScopedSkill lastResort{kLastResort, 1, 0, 144};
};

TEST_F(RecoilEffects, RecoilOfTheDamageDealtAndOfMaxHP) {
    for (const EffectCase& row : RecoilCases()) ExpectEffectCase(row);
}

TEST_F(RecoilEffects, ConditionsOfDamagingSkills) {
    for (const EffectCase& row : ConditionCases()) ExpectEffectCase(row);
}

// The skill of a puppet without skills holds the same text as a recoil, then
// clears the window once more and ends one frame later.
TEST_F(RecoilEffects, TheLastResortRecoilEndsAFrameAfterItsText) {
    EffectHarness h;
    h.User().damageThisTurn = 30;
    // The log is counted from here, so window clears made while the battle was set up do not enter
    // the comparison.
    const int clearsBefore = GetHeadlessBattleLog().windowClears;
    const int recoilFrames = h.Use(51, 0).frames;
    const int recoilClears = GetHeadlessBattleLog().windowClears - clearsBefore;
    // Both uses run in one harness, and the damage set above serves only the first, as 1023 takes
    // its share from max HP.
    EXPECT_EQ(h.Use(1023, 0).frames, recoilFrames + 1);
    // The difference spans both uses: recoilClears from the first, then the same number again plus
    // the one extra clear.
    EXPECT_EQ(GetHeadlessBattleLog().windowClears - clearsBefore, 2 * recoilClears + 1);
}

}  // namespace
