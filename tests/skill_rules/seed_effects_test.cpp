// Ailments, seeds and countdowns, one use per row on the canonical pair (both
// Nature type): the status skills with two ailments, the drain seed, the
// delayed Stopped, the calamity countdown, the user's ailments moved onto the
// target and the reaper's mark.
#include <gtest/gtest.h>

#include "battle/ailments.h"
#include "battle/skill_exec.h"
#include "effect_harness.h"
#include "skill_rules/skill_rules.h"

namespace {

// Tests effects that put something on a doll to act now or later, each from a fresh row with its
// own setup and expected bytes. Two tables hold the single uses, one for plain ailment skills and
// one for effects with conditions of their own; the tests at the end look at messages beyond the
// first and at a check result that differs from the outcome. Ailments and HP are expected in the
// slot bytes, while seeds, countdowns, confusion and marks are expected in the battler bytes.
const char* const kFailed = "But the skill failed.";

// Both ailment bytes are written each time, so a row with one ailment also states that the second
// byte ends at 0. The values are captured by copy because the row calls the function after this
// one has returned.
auto TargetAilment(uint8_t first, uint8_t second = 0) {
    return [=](EffectBytes& b) { b.slot[1].ailment1 = first, b.slot[1].ailment2 = second; };
}
// The canonical target is of Nature type, which the drain seed does not affect. Changing the first
// type lets a row get past that rule.
auto NotNature() {
    return [](EffectHarness& h) { h.Target().type1 = 2; };
}

// The text in a row is the effect's first message, so 246 names only Blinded although it also
// confuses. Its last row shows that a running rainbow on the target, even with 1 turn left,
// refuses the whole skill and not just one ailment.
const std::vector<EffectCase>& TwoAilmentCases() {
    static const std::vector<EffectCase> cases = {
        {.id = 238, .shows = "shocks", .text = "Enemy Beta has been Shocked!", .failedText = kFailed,
         .changes = TargetAilment(AilmentShocked)},
        {.id = 239, .shows = "poisons and blinds", .text = "Enemy Beta is inflicted with\\nPoisoned and Blinded!",
         .failedText = kFailed, .changes = TargetAilment(AilmentPoisoned, AilmentBlinded)},
        {.id = 240, .shows = "poisons and scares", .text = "Enemy Beta is inflicted with\\nPoisoned and Scared!",
         .failedText = kFailed, .changes = TargetAilment(AilmentPoisoned, AilmentScared)},
        {.id = 242, .shows = "burns and scares", .text = "Enemy Beta is inflicted with\\nBurned and Scared!",
         .failedText = kFailed, .changes = TargetAilment(AilmentBurned, AilmentScared)},
        {.id = 246, .shows = "blinds and confuses for 2-5 turns", .text = "Enemy Beta has been Blinded!",
         .failedText = kFailed, .draws0 = 1, .draws100 = 1,
         .changes =
             [](EffectBytes& b) {
                 b.slot[1].ailment1 = AilmentBlinded;
                 // The next draw gives 0 to 3, and adding 2 makes 2 to 5 turns: a draw of 0 gives
                 // 2, a draw of 3 gives 5. It is peeked, so the expectation has to be worked out
                 // before the effect takes that draw, the one counted in draws0 and draws100.
                 b.battler[1].confusionTurns = PeekDraw(1, 3) + 2;
             }},
        {.id = 239, .shows = "Lucky Rainbow", .setup = [](EffectHarness& h) { h.Target().rainbowTurns = 1; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
    };
    return cases;
}

// Several setups clear one obstacle to reach another. The rows for a seeded target and for a
// barrier also set type1 to 2, since the Nature rule would otherwise refuse first, with a
// different text. The calamity countdown is refused only if no doll can start one or the user is
// off the field: with the target already at 2, the user still gets 4 and the target keeps its 2.
const std::vector<EffectCase>& OwnRuleCases() {
    static const std::vector<EffectCase> cases = {
        {.id = 182, .shows = "seeded", .setup = NotNature(), .text = "Enemy Beta was seeded!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[1].drainSeeded = 1; }},
        {.id = 182, .shows = "a Nature type is unaffected, also after a failed check", .check = 0, .succeeded = 0,
         .text = "Enemy Beta wasn't affected...", .failedText = "Enemy Beta wasn't affected..."},
        {.id = 182, .shows = "a Nature second type", .setup = [](EffectHarness& h) { h.Target().type1 = 2, h.Target().type2 = 4; },
         .check = 0, .succeeded = 0, .text = "Enemy Beta wasn't affected...", .failedText = "Enemy Beta wasn't affected..."},
        {.id = 182, .shows = "already seeded",
         .setup = [](EffectHarness& h) { h.Target().type1 = 2, h.Target().drainSeeded = 1; }, .check = 0,
         .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 182, .shows = "a Magic Barrier",
         .setup = [](EffectHarness& h) { h.Target().type1 = 2, h.Target().magicBarrier = 1; }, .check = 0,
         .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 188, .shows = "Stopped next turn", .text = "Enemy Beta will be Stopped next turn!",
         .failedText = kFailed, .changes = [](EffectBytes& b) { b.battler[1].delayedAilmentTurns = 2; }},
        {.id = 188, .shows = "Lucky Rainbow", .setup = [](EffectHarness& h) { h.Target().rainbowTurns = 2; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 188, .shows = "already counting down",
         .setup = [](EffectHarness& h) { h.Target().delayedAilmentTurns = 1; }, .check = 0, .succeeded = 0,
         .text = kFailed, .failedText = kFailed},
        {.id = 188, .shows = "a target that cannot get Stopped",
         .setup = [](EffectHarness& h) { h.TargetSlot().ailment1 = AilmentStopped, h.TargetSlot().slotExtra = 2; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 198, .shows = "both dolls count down from 4",
         .text = "All Puppets that heard the voice will faint\\nin 3 turns!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[0].calamityTurns = 4, b.battler[1].calamityTurns = 4; }},
        {.id = 198, .shows = "the target's running countdown goes on",
         .setup = [](EffectHarness& h) { h.Target().calamityTurns = 2; },
         .text = "All Puppets that heard the voice will faint\\nin 3 turns!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[0].calamityTurns = 4; }},
        {.id = 198, .shows = "both already counting",
         .setup = [](EffectHarness& h) { h.User().calamityTurns = 1, h.Target().calamityTurns = 3; }, .check = 0,
         .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 198, .shows = "the user off the field", .setup = [](EffectHarness& h) { h.User().onField = 0; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 203, .shows = "the user's two ailments moved onto the target",
         .setup = [](EffectHarness& h) { h.UserSlot().ailment1 = AilmentPoisoned, h.UserSlot().ailment2 = AilmentBlinded; },
         .text = "Enemy Beta is inflicted with\\nPoisoned and Blinded!", .failedText = kFailed,
         .changes =
             [](EffectBytes& b) {
                 // A move, not a copy: the user's two bytes are emptied and the target receives
                 // the ailments in the same order. The next row has only a second ailment, which
                 // lands in the target's first byte, leaving no gap.
                 b.slot[0].ailment1 = b.slot[0].ailment2 = 0;
                 b.slot[1].ailment1 = AilmentPoisoned, b.slot[1].ailment2 = AilmentBlinded;
             }},
        {.id = 203, .shows = "a lone second ailment moves as the first",
         .setup = [](EffectHarness& h) { h.UserSlot().ailment2 = AilmentBurned; },
         .text = "Enemy Beta has been Burned!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.slot[0].ailment2 = 0, b.slot[1].ailment1 = AilmentBurned; }},
        {.id = 203, .shows = "no ailment to move", .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 206, .shows = "half the user's HP for the mark",
         .text = "Alpha cut its HP to call the\\nreaper on its opponent!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[1].shinigamiMark = 1, b.slot[0].hp = 55; }},
        {.id = 206, .shows = "a user with 1 HP is left with 0",
         .setup = [](EffectHarness& h) { h.UserSlot().hp = 1; },
         .text = "Alpha cut its HP to call the\\nreaper on its opponent!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[1].shinigamiMark = 1, b.slot[0].hp = 0; }},
        {.id = 206, .shows = "already marked", .setup = [](EffectHarness& h) { h.Target().shinigamiMark = 1; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
    };
    // The reference stays valid because the table is a local static, built on the first call and
    // kept until the program ends.
    return cases;
}

TEST(SeedEffects, StatusSkillsWithTwoAilments) {
    for (const EffectCase& row : TwoAilmentCases()) ExpectEffectCase(row);
}

TEST(SeedEffects, SeedsCountdownsMovedAilmentsAndTheReaper) {
    for (const EffectCase& row : OwnRuleCases()) ExpectEffectCase(row);
}

// The table row for 206 holds only the first message, so the second one is checked here.
TEST(SeedEffects, TheReapersSecondTextNamesTheTarget) {
    EffectHarness h;
    const EffectUse use = h.Use(206, 100);
    // The size is asserted first because reading index 1 of a shorter vector is undefined.
    ASSERT_EQ(use.messages.size(), 2u);
    EXPECT_EQ(use.messages[1], "Enemy Beta has been possessed by the\\nreaper...");
}

// The target's refusal makes the check report 0, yet the use still counts as succeeded and the
// user loses its ailment. A change that stops the effect as soon as the check is 0 would break
// this.
TEST(SeedEffects, MovedAilmentsAreCuredAndAnnouncedEvenWhenTheTargetRefusesThem) {
    EffectHarness h;
    h.UserSlot().ailment1 = AilmentPoisoned;
    h.Target().ability = 180;  // keeps Poisoned away
    const EffectUse use = h.Use(203, 100);
    EXPECT_EQ(use.check, 0);
    EXPECT_EQ(use.succeeded, 1);
    // Calling back() on an empty vector is undefined, so an empty list ends the test here.
    ASSERT_FALSE(use.messages.empty());
    // The last message is compared, which leaves room for other texts before the announcement.
    EXPECT_EQ(use.messages.back(), "Alpha moved its status onto\\nEnemy Beta!");
    EXPECT_EQ(h.UserSlot().ailment1, 0);
    // The ailment is gone from both dolls: cured on the user and kept off the target.
    EXPECT_EQ(h.TargetSlot().ailment1, 0);
}

}  // namespace
