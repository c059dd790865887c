// Ability and type changes, one use per row on the canonical pair (both
// Nature type with ability 1): the exchange, take-over and gift of
// abilities, the fixed ability 182, the copy of the target's traits, and the
// types from the first skill, from the target and Water. Each ability change
// is followed by the entry ability (one draw) of every doll it changed.
#include <gtest/gtest.h>

#include "battle/skill_exec.h"
#include "effect_harness.h"
#include "skill_rules/skill_rules.h"

namespace {

// Refused rows carry this line in text as well as in failedText; rows that succeed have it in
// failedText only.
const char* const kFailed = "But the skill failed.";

// Returns a setup step that holds both numbers by value, so it can be stored in a static table and
// run later. The tests further down also call it directly on a harness.
auto Abilities(uint16_t user, uint16_t target) {
    return [=](EffectHarness& h) { h.User().ability = user, h.Target().ability = target; };
}
// Only the target's types are set; the user keeps those of the canonical pair, which is what the
// effects that copy types are compared against.
auto Types(uint8_t type1, uint8_t type2) {
    return [=](EffectHarness& h) { h.Target().type1 = type1, h.Target().type2 = type2; };
}

// The table is built on the first call and kept, so the returned reference stays valid. A row
// without a setup runs on the unchanged pair: both have ability 1, which is why the exchange has a
// failing row with no setup at all. The changes step writes the state expected after a successful
// use.
const std::vector<EffectCase>& AbilityCases() {
    static const std::vector<EffectCase> cases = {
        {.id = 190, .shows = "abilities exchanged, both entry abilities run", .setup = Abilities(10, 20),
         .text = "Alpha swapped their Abilities\\nwith its target!", .failedText = kFailed, .draws0 = 2,
         .draws100 = 2,
         .changes =
             [](EffectBytes& b) {
                 // With 10 and 20 the abilities cross over, and both dolls are marked as having
                 // run their entry ability, one draw each. The take-over and the gift change one
                 // doll, so they mark one and draw once.
                 b.battler[0].ability = 20, b.battler[1].ability = 10;
                 b.battler[0].entryAbilityDone = b.battler[1].entryAbilityDone = 1;
             }},
        {.id = 190, .shows = "the same ability", .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 199, .shows = "the user takes the target's ability", .setup = Abilities(10, 20),
         .text = "Alpha's Ability was taken over by\\nEnemy Beta!", .failedText = kFailed, .draws0 = 1,
         .draws100 = 1,
         .changes = [](EffectBytes& b) { b.battler[0].ability = 20, b.battler[0].entryAbilityDone = 1; }},
        {.id = 211, .shows = "the target takes the user's ability", .setup = Abilities(10, 20),
         .text = "Enemy Beta's Ability was taken over by\\nAlpha!", .failedText = kFailed, .draws0 = 1,
         .draws100 = 1,
         .changes = [](EffectBytes& b) { b.battler[1].ability = 10, b.battler[1].entryAbilityDone = 1; }},
        {.id = 210, .shows = "the target's ability becomes 182, no entry ability",
         .text = "Enemy Beta's ability became Active!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[1].ability = 182; }},
        {.id = 210, .shows = "already 182", .setup = Abilities(1, 182), .check = 0, .succeeded = 0, .text = kFailed,
         .failedText = kFailed},
        {.id = 210, .shows = "no ability passes the barrier here",
         .setup = [](EffectHarness& h) { h.Target().magicBarrier = 1, h.User().ability = 287; }, .check = 0,
         .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 229, .shows = "the target's traits copied but HP; its ability too",
         .setup = [](EffectHarness& h) {
             // The target gets values that differ from the canonical ones so that each copied
             // field shows. The 999 in stats[0] is a marker for HP: it must not turn up in the
             // user.
             Battler& t = h.Target();
             t.ability = 20, t.type1 = 2, t.type2 = 13, t.stats[0] = 999, t.stats[1] = 80, t.stats[5] = 90;
             // Positive and negative stages are mixed because a copy has to keep the sign and also
             // replace the stages that lie outside the statStages array.
             t.statStages[1] = 2, t.statStages[5] = -1, t.critStage = 1, t.evasionStage = -2, t.accuracyStage = 3;
             t.skills[2] = 7, t.skillCount = 3, t.skillFlags[0] = 1;
             // One skill flag is set on each doll in different slots. The target's shows that
             // flags are not copied, the user's that old flags are cleared.
             h.User().skillFlags[1] = 1;
         },
         .text = "Alpha's stat changes became\\nthe same as Enemy Beta!", .failedText = kFailed, .draws0 = 1,
         .draws100 = 1,
         .changes =
             [](EffectBytes& b) {
                 // stats[0] is left out on purpose, as the user keeps its own HP stat.
                 Battler& u = b.battler[0];
                 u.ability = 20, u.type1 = 2, u.type2 = 13, u.stats[1] = 80, u.stats[5] = 90;
                 u.statStages[1] = 2, u.statStages[5] = -1, u.critStage = 1, u.evasionStage = -2, u.accuracyStage = 3;
                 u.skills[2] = 7, u.skillCount = 3, u.entryAbilityDone = 1;
                 // All four slots get 5 SP and a cleared flag, including the fourth, although the
                 // copied skill count is 3.
                 for (int slot = 0; slot < 4; ++slot) u.skillSP[slot] = 5, u.skillFlags[slot] = 0;
             }},
        {.id = 229, .shows = "a target off the field", .setup = [](EffectHarness& h) { h.Target().onField = 0; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
    };
    return cases;
}

// Type 0 means no type. That gives the edge cases here: a target with 0 and 0 has nothing to copy,
// and a lone type is named alone in the message. Effect 220 is refused only for exactly Water and
// nothing else (3, 0); with 3 and 5 it succeeds, and since the first type is already 3 only the
// second changes, to 0.
const std::vector<EffectCase>& TypeCases() {
    static const std::vector<EffectCase> cases = {
        {.id = 205, .shows = "the target's two types", .setup = Types(3, 7),
         .text = "Alpha became \\nWater/Wind-Type!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[0].type1 = 3, b.battler[0].type2 = 7; }},
        {.id = 205, .shows = "a single type; the Wind loss cleared",
         .setup = [](EffectHarness& h) { h.Target().type1 = 2, h.User().windTypeLost = 1; },
         .text = "Alpha became Fire-Type!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[0].type1 = 2, b.battler[0].windTypeLost = 0; }},
        {.id = 205, .shows = "the same types already", .check = 0, .succeeded = 0, .text = kFailed,
         .failedText = kFailed},
        {.id = 205, .shows = "a target without types", .setup = Types(0, 0), .check = 0, .succeeded = 0,
         .text = kFailed, .failedText = kFailed},
        {.id = 220, .shows = "the target becomes Water", .setup = [](EffectHarness& h) { h.Target().type2 = 7; },
         .text = "Enemy Beta became Water-Type!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[1].type1 = 3, b.battler[1].type2 = 0; }},
        {.id = 220, .shows = "already Water", .setup = Types(3, 0), .check = 0, .succeeded = 0, .text = kFailed,
         .failedText = kFailed},
        {.id = 220, .shows = "Water with a second type is changed", .setup = Types(3, 5),
         .text = "Enemy Beta became Water-Type!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[1].type2 = 0; }},
        {.id = 220, .shows = "a Magic Barrier", .setup = [](EffectHarness& h) { h.Target().magicBarrier = 1; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 204, .shows = "a first skill of type 0", .check = 0, .succeeded = 0, .text = kFailed,
         .failedText = kFailed},
    };
    return cases;
}

// Rows may share an effect id, since the setup decides which outcome is checked. A new case needs
// only a new row in the table.
TEST(AbilityTypeEffects, AbilityChangesOnTheCanonicalPair) {
    for (const EffectCase& row : AbilityCases()) ExpectEffectCase(row);
}

TEST(AbilityTypeEffects, TypeChangesOnTheCanonicalPair) {
    for (const EffectCase& row : TypeCases()) ExpectEffectCase(row);
}

// The success side of effect 204, whose refusal for a skill of type 0 is a row in the type table.
// It stands apart because it needs a changed skill and not just a changed doll.
TEST(AbilityTypeEffects, TheTypeOfTheFirstSkill) {
    // The object needs a name: a temporary would end with this statement, and the altered skill
    // has to stay in force while the case below runs.
    ScopedSkill fire(1, 2);
    ExpectEffectCase({.id = 204, .shows = "Fire", .text = "Alpha became Fire-Type!", .failedText = kFailed,
                      .changes = [](EffectBytes& b) { b.battler[0].type1 = 2, b.battler[0].type2 = 0; }});
}

// Abilities that cannot be copied (284, 313 and the four that cannot be
// replaced either) and those that cannot be replaced (311, 377, 379, 382).
TEST(AbilityTypeEffects, TheAbilitiesThatCannotBeCopiedOrReplaced) {
    // Copying and replacing are separate rules, so each ability states both. Ability 284 cannot be
    // handed to another doll but may be overwritten, while 311 allows neither.
    struct Row {
        uint16_t ability;
        bool copyable, replaceable;
    };
    // Ability 20 is the control: it passes every check, so the refusals of the others come from
    // their numbers and not from the setup.
    const Row rows[] = {{284, false, true}, {313, false, true}, {311, false, false}, {377, false, false},
                        {379, false, false}, {382, false, false}, {20, true, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.ability);
        // Each call builds its own harness, so no ability carries over from one check to the next.
        // Only the check is run, not the effect, and no state is changed by a use.
        auto check = [&](uint16_t id, uint16_t user, uint16_t target) {
            EffectHarness h;
            Abilities(user, target)(h);
            return h.Check(id);
        };
        // In an exchange each ability moves to the other doll, so both sides are tested for being
        // copyable.
        EXPECT_EQ(check(190, r.ability, 10), r.copyable);
        EXPECT_EQ(check(190, 10, r.ability), r.copyable);
        // In a take-over the target's ability is the one copied and the user's the one lost, so
        // the two positions obey different rules. With 284, taking it is refused but giving it up
        // for another is allowed.
        EXPECT_EQ(check(199, 10, r.ability), r.copyable);
        EXPECT_EQ(check(199, r.ability, 10), r.replaceable);
        // The gift mirrors the take-over: the user's ability must be copyable and the target's
        // replaceable.
        EXPECT_EQ(check(211, r.ability, 10), r.copyable);
        EXPECT_EQ(check(211, 10, r.ability), r.replaceable);
        // Effect 210 copies nothing from either doll, so only the target's ability being
        // replaceable matters.
        EXPECT_EQ(check(210, 10, r.ability), r.replaceable);
    }
}

// Effect 229 applies the ability rules to its result. An ability that cannot be copied leaves the
// user with 0 (10 copying 313), one that cannot be replaced stays (311 copying 20), and otherwise
// the target's is taken.
TEST(AbilityTypeEffects, CopyingTraitsLeavesAnAbilityOnlyWhereItMay) {
    struct Row {
        uint16_t user, target, after;
    };
    for (const Row& r : {Row{10, 313, 0}, Row{311, 20, 311}, Row{10, 20, 20}}) {
        EffectHarness h;
        Abilities(r.user, r.target)(h);
        h.Use(229, 100);
        EXPECT_EQ(h.User().ability, r.after) << r.user << " copying " << r.target;
    }
}

// Both orders are run with the same abilities, so only the order of coming out can change which
// message appears first. A fixed order of user before target would pass the first round and fail
// the second.
TEST(AbilityTypeEffects, AfterAnExchangeTheDollThatCameOutFirstEntersFirst) {
    for (int first : {0, 1}) {
        SCOPED_TRACE(first);
        EffectHarness h;
        // Ability 199 lowers the opponent's SpAtk on entry, 200 its FoAtk.
        Abilities(200, 199)(h);
        // Both pointers must be set before the use, because the entry abilities run within it and
        // take their order from them.
        GetBattleState().switchFirst = &GetBattleSide(first);
        GetBattleState().switchSecond = &GetBattleSide(1 - first);
        const EffectUse use = h.Use(190, 100);
        // The use also reports the exchange itself, so only messages containing "fell" are kept,
        // one for each entry ability.
        std::vector<std::string> falls;
        for (const std::string& m : use.messages)
            if (m.find("fell") != std::string::npos) falls.push_back(m);
        // Asserted because falls[0] is read next and would be out of range if no stat had dropped.
        ASSERT_EQ(falls.size(), 2u);
        // After the exchange side 0 holds 199 (the enemy's SpAtk falls) and side 1 holds 200.
        EXPECT_EQ(falls[0].find(first == 0 ? "Enemy Beta's SpAtk" : "Alpha's FoAtk"), 0u) << falls[0];
        // Confirms that the abilities really crossed over; the messages were produced by the new
        // holders.
        EXPECT_EQ(GetBattler(0).ability, 199);
        EXPECT_EQ(GetBattler(1).ability, 200);
    }
}

}  // namespace
