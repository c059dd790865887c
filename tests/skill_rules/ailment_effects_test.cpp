// Effects that inflict ailments, one use per row on the canonical pair: the
// chance ailments of damaging skills (two draws on every use that reaches the
// target: the chance first, then the random ailment), the status skills, and
// effects 147 and 165.
#include <gtest/gtest.h>

#include "battle/ailments.h"
#include "battle/skill_exec.h"
#include "effect_harness.h"
#include "skill_rules/skill_rules.h"

namespace {

// Chance ailments that are refused silently have this line in failedText but leave text unset,
// unlike refused status skills, which show it.
const char* const kFailed = "But the skill failed.";

// Writes both ailment places of the target's slot, so the default also states that the second
// place is empty afterwards. An upgrade such as Poisoned to Badly Poisoned is therefore expected
// to replace the first ailment and not to sit beside it.
auto TargetAilment(uint8_t first, uint8_t second = 0) {
    return [=](EffectBytes& b) {
        b.slot[1].ailment1 = first;
        b.slot[1].ailment2 = second;
    };
}

// The Stopped counter is the infliction's draw (0-2) + 2: the `ahead`-th draw.
auto TargetStopped(int ahead) {
    // The draw is looked up when the step runs, not when the table is built. The tables are static
    // and built once, so a value taken earlier would belong to a different point in the random
    // sequence.
    return [=](EffectBytes& b) {
        b.slot[1].ailment1 = AilmentStopped;
        // A draw of 0 gives 2 and a draw of 2 gives 4. The position counts from 1: it is 3 after a
        // chance and a random ailment, and 1 for a status skill.
        b.slot[1].slotExtra = uint8_t(PeekDraw(ahead, 2) + 2);
    };
}
// Confusion from an infliction lasts draw (0-3) + 2 turns.
auto TargetConfused(int ahead, uint8_t first = 0) {
    // Confusion is kept with the battler, ailments with the slot, so a doll can have both. The
    // first parameter names the ailment expected beside the confusion; left at 0, it states that
    // there is none.
    return [=](EffectBytes& b) {
        // The turns run from 2 to 5: a draw of 3 gives 5.
        b.battler[1].confusionTurns = PeekDraw(ahead, 3) + 2;
        b.slot[1].ailment1 = first;
    };
}

// Sets the first ailment before the use; rows combine it with an expected result to show an
// upgrade, a refusal or a partial success.
auto WithTargetAilment(uint8_t ailment) {
    return [=](EffectHarness& h) { h.TargetSlot().ailment1 = ailment; };
}

// The draw counts show the order of the tests. At chance 0 a row still draws twice, while Stopped
// and Confusion draw a third time only when they are inflicted. A barrier, ability 305, Lucky
// Rainbow or an absent target stops the effect after the chance, leaving one draw. The rows for
// effect 96 fix both draws: 0 passes the chance, then 0, 1 or 2 picks Paralyzed, Blinded or
// Scared.
const std::vector<EffectCase>& ChanceAilmentCases() {
    static const std::vector<EffectCase> cases = {
        {.id = 1, .shows = "poisons", .text = "Enemy Beta has been Poisoned!", .failedText = kFailed, .draws0 = 2,
         .draws100 = 2, .changes = TargetAilment(AilmentPoisoned)},
        {.id = 93, .shows = "poisons", .text = "Enemy Beta has been Poisoned!", .failedText = kFailed, .draws0 = 2,
         .draws100 = 2, .changes = TargetAilment(AilmentPoisoned)},
        {.id = 2, .shows = "burns", .text = "Enemy Beta has been Burned!", .failedText = kFailed, .draws0 = 2,
         .draws100 = 2, .changes = TargetAilment(AilmentBurned)},
        {.id = 100, .shows = "burns", .text = "Enemy Beta has been Burned!", .failedText = kFailed, .draws0 = 2,
         .draws100 = 2, .changes = TargetAilment(AilmentBurned)},
        {.id = 3, .shows = "blinds", .text = "Enemy Beta has been Blinded!", .failedText = kFailed, .draws0 = 2,
         .draws100 = 2, .changes = TargetAilment(AilmentBlinded)},
        {.id = 4, .shows = "scares", .text = "Enemy Beta has been Scared!", .failedText = kFailed, .draws0 = 2,
         .draws100 = 2, .changes = TargetAilment(AilmentScared)},
        {.id = 5, .shows = "paralyzes", .text = "Enemy Beta has been Paralyzed!", .failedText = kFailed, .draws0 = 2,
         .draws100 = 2, .changes = TargetAilment(AilmentParalyzed)},
        {.id = 6, .shows = "stops, drawing the counter third", .text = "Enemy Beta has been Stopped!",
         .failedText = kFailed, .draws0 = 2, .draws100 = 3, .changes = TargetStopped(3)},
        {.id = 17, .shows = "confuses, drawing the turns third", .text = "Enemy Beta has been Confusion!",
         .failedText = kFailed, .draws0 = 2, .draws100 = 3, .changes = TargetConfused(3)},
        {.id = 94, .shows = "weakens", .text = "Enemy Beta has been Weakened!", .failedText = kFailed, .draws0 = 2,
         .draws100 = 2, .changes = TargetAilment(AilmentWeakened)},
        {.id = 95, .shows = "badly poisons", .text = "Enemy Beta has been Badly Poisoned!", .failedText = kFailed,
         .draws0 = 2, .draws100 = 2, .changes = TargetAilment(AilmentBadlyPoisoned)},
        {.id = 96, .shows = "random ailment 0: Paralyzed", .setup = [](EffectHarness&) { SetNextDraws({0, 0}); },
         .text = "Enemy Beta has been Paralyzed!", .failedText = kFailed, .draws0 = 2, .draws100 = 2,
         .changes = TargetAilment(AilmentParalyzed)},
        {.id = 96, .shows = "random ailment 1: Blinded", .setup = [](EffectHarness&) { SetNextDraws({0, 1}); },
         .text = "Enemy Beta has been Blinded!", .failedText = kFailed, .draws0 = 2, .draws100 = 2,
         .changes = TargetAilment(AilmentBlinded)},
        {.id = 96, .shows = "random ailment 2: Scared", .setup = [](EffectHarness&) { SetNextDraws({0, 2}); },
         .text = "Enemy Beta has been Scared!", .failedText = kFailed, .draws0 = 2, .draws100 = 2,
         .changes = TargetAilment(AilmentScared)},
        {.id = 98, .shows = "recoil of a third of the damage dealt before the ailment",
         .setup = [](EffectHarness& h) { h.User().damageThisTurn = 31; }, .text = "Alpha must recharge!",
         .failedText = kFailed, .draws0 = 2, .draws100 = 2,
         .changes =
             [](EffectBytes& b) {
                 // A third of 31 is 10 with the remainder dropped. The recoil message is the
                 // expected text because it comes before the ailment's.
                 b.slot[0].hp = int16_t(b.slot[0].hp - 10);
                 b.slot[1].ailment1 = AilmentParalyzed;
             }},
        {.id = 99, .shows = "recoil of at least 1", .setup = [](EffectHarness& h) { h.User().damageThisTurn = 2; },
         .text = "Alpha must recharge!", .failedText = kFailed, .draws0 = 2, .draws100 = 2,
         .changes =
             [](EffectBytes& b) {
                 // A third of 2 would round down to 0, so the minimum of 1 HP applies.
                 b.slot[0].hp = int16_t(b.slot[0].hp - 1);
                 b.slot[1].ailment1 = AilmentBurned;
             }},
        {.id = 108, .shows = "recoil also when the ailment is refused",
         .setup = [](EffectHarness& h) {
             // Recoil depends on the damage dealt and not on the ailment: 9 costs 3 HP although
             // the target, already Scared, takes nothing new.
             h.User().damageThisTurn = 9;
             h.TargetSlot().ailment1 = AilmentScared;
         },
         .text = "Alpha must recharge!", .failedText = kFailed, .draws0 = 2, .draws100 = 2,
         .changes = [](EffectBytes& b) { b.slot[0].hp = int16_t(b.slot[0].hp - 3); }},
        {.id = 98, .shows = "no recoil with ability 236", .setup = [](EffectHarness& h) {
             // Damage of 30 would cost 10 HP. With ability 236 the user loses none, and without
             // the recoil message the ailment's message becomes the first text.
             h.User().damageThisTurn = 30;
             h.User().ability = 236;
         },
         .text = "Enemy Beta has been Paralyzed!", .failedText = kFailed, .draws0 = 2, .draws100 = 2,
         .changes = TargetAilment(AilmentParalyzed)},
        {.id = 1, .shows = "a second use upgrades", .setup = WithTargetAilment(AilmentPoisoned),
         .text = "Enemy Beta has been Badly Poisoned!", .failedText = kFailed, .draws0 = 2, .draws100 = 2,
         .changes = TargetAilment(AilmentBadlyPoisoned)},
        {.id = 5, .shows = "a barrier: the chance drawn, nothing else",
         .setup = [](EffectHarness& h) { h.Target().magicBarrier = 1; }, .failedText = kFailed, .draws0 = 1,
         .draws100 = 1},
        {.id = 5, .shows = "ability 287 passes the barrier", .setup = [](EffectHarness& h) {
             // The same barrier that stops effect 5 after one draw is ignored when the user has
             // ability 287, so the second draw and the ailment follow as usual.
             h.Target().magicBarrier = 1;
             h.User().ability = 287;
         },
         .text = "Enemy Beta has been Paralyzed!", .failedText = kFailed, .draws0 = 2, .draws100 = 2,
         .changes = TargetAilment(AilmentParalyzed)},
        {.id = 3, .shows = "the shield of ability 305", .setup = [](EffectHarness& h) { h.Target().ability = 305; },
         .failedText = kFailed, .draws0 = 1, .draws100 = 1},
        {.id = 3, .shows = "Lucky Rainbow", .setup = [](EffectHarness& h) { h.Target().rainbowTurns = 3; },
         .failedText = kFailed, .draws0 = 1, .draws100 = 1},
        {.id = 2, .shows = "a target off the field", .setup = [](EffectHarness& h) { h.Target().onField = 0; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed, .draws0 = 1, .draws100 = 1},
    };
    return cases;
}

// Status skills draw no chance, so the counts for 0 and 100 agree, and a counter or number of
// turns is the first draw. Of the double effects, 102 is refused as a whole when the target
// already has an ailment, while 103 still passes on a Scared target because the confusion can take
// hold. Ability 180 is the odd row: the check fails, yet the use counts as succeeded and shows its
// own refusal message.
const std::vector<EffectCase>& StatusAilmentCases() {
    static const std::vector<EffectCase> cases = {
        {.id = 20, .shows = "poisons", .text = "Enemy Beta has been Poisoned!", .failedText = kFailed,
         .changes = TargetAilment(AilmentPoisoned)},
        {.id = 21, .shows = "burns", .text = "Enemy Beta has been Burned!", .failedText = kFailed,
         .changes = TargetAilment(AilmentBurned)},
        {.id = 22, .shows = "blinds", .text = "Enemy Beta has been Blinded!", .failedText = kFailed,
         .changes = TargetAilment(AilmentBlinded)},
        {.id = 23, .shows = "scares", .text = "Enemy Beta has been Scared!", .failedText = kFailed,
         .changes = TargetAilment(AilmentScared)},
        {.id = 24, .shows = "paralyzes", .text = "Enemy Beta has been Paralyzed!", .failedText = kFailed,
         .changes = TargetAilment(AilmentParalyzed)},
        {.id = 25, .shows = "stops", .text = "Enemy Beta has been Stopped!", .failedText = kFailed, .draws0 = 1,
         .draws100 = 1, .changes = TargetStopped(1)},
        {.id = 26, .shows = "confuses", .text = "Enemy Beta has been Confusion!", .failedText = kFailed,
         .draws0 = 1, .draws100 = 1, .changes = TargetConfused(1)},
        {.id = 27, .shows = "badly poisons", .text = "Enemy Beta has been Badly Poisoned!", .failedText = kFailed,
         .changes = TargetAilment(AilmentBadlyPoisoned)},
        {.id = 28, .shows = "heavily burns", .text = "Enemy Beta has been Heavily Burned!", .failedText = kFailed,
         .changes = TargetAilment(AilmentHeavilyBurned)},
        {.id = 101, .shows = "weakens", .text = "Enemy Beta has been Weakened!", .failedText = kFailed,
         .changes = TargetAilment(AilmentWeakened)},
        {.id = 102, .shows = "burns and blinds", .text = "Enemy Beta is inflicted with\\nBurned and Blinded!",
         .failedText = kFailed, .changes = TargetAilment(AilmentBurned, AilmentBlinded)},
        {.id = 103, .shows = "scares and confuses", .text = "Enemy Beta has been Scared!", .failedText = kFailed,
         .draws0 = 1, .draws100 = 1, .changes = TargetConfused(1, AilmentScared)},
        {.id = 104, .shows = "paralyzes and confuses", .text = "Enemy Beta has been Paralyzed!",
         .failedText = kFailed, .draws0 = 1, .draws100 = 1, .changes = TargetConfused(1, AilmentParalyzed)},
        {.id = 102, .shows = "a second ailment refused beside one present", .setup = WithTargetAilment(AilmentPoisoned),
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 103, .shows = "an already Scared target passes by Confusion", .setup = WithTargetAilment(AilmentScared),
         .text = "Enemy Beta has been Confusion!", .failedText = kFailed, .draws0 = 1, .draws100 = 1,
         .changes = TargetConfused(1, AilmentScared)},
        {.id = 20, .shows = "an ability that protects: the check fails, the apply shows the refusal",
         .setup = [](EffectHarness& h) { h.Target().ability = 180; }, .check = 0, .succeeded = 1,
         .text = "Enemy Beta's Poisoned didn't change!", .failedText = kFailed},
        {.id = 24, .shows = "Lucky Rainbow", .setup = [](EffectHarness& h) { h.Target().rainbowTurns = 2; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 21, .shows = "a barrier", .setup = [](EffectHarness& h) { h.Target().magicBarrier = 1; }, .check = 0,
         .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 22, .shows = "already Blinded", .setup = WithTargetAilment(AilmentBlinded), .check = 0,
         .succeeded = 0, .text = kFailed, .failedText = kFailed},
    };
    return cases;
}

// These effects differ from the two groups above. Effect 147 tests the user's item before any
// draw, so holding one costs no random numbers. Effect 165 draws its chance first and the turns
// second: PeekDraw(2, 4) + 1 runs from 1 to 5, against 2 to 5 for the other confusions. A barrier
// stops 165 before the chance, whereas an existing confusion is noticed only after it, which gives
// 0 draws and 1 draw.
const std::vector<EffectCase>& OwnRuleCases() {
    static const std::vector<EffectCase> cases = {
        {.id = 147, .shows = "poisons without a held item", .text = "Enemy Beta has been Poisoned!",
         .failedText = kFailed, .draws0 = 2, .draws100 = 2, .changes = TargetAilment(AilmentPoisoned)},
        {.id = 147, .shows = "fails with a held item, without a draw", .check = 0, .succeeded = 0, .text = kFailed,
         .failedText = kFailed, .userItem = 1},
        {.id = 165, .shows = "confuses for 1-5 turns", .text = "Enemy Beta is confused!", .failedText = kFailed,
         .draws0 = 1, .draws100 = 2,
         .changes = [](EffectBytes& b) { b.battler[1].confusionTurns = PeekDraw(2, 4) + 1; }},
        {.id = 165, .shows = "a barrier: no draw", .setup = [](EffectHarness& h) { h.Target().magicBarrier = 1; },
         .failedText = kFailed},
        {.id = 165, .shows = "already confused: drawn, refused silently",
         .setup = [](EffectHarness& h) { h.Target().confusionTurns = 2; }, .failedText = kFailed, .draws0 = 1,
         .draws100 = 1},
        {.id = 165, .shows = "Calm ends before the confusion",
         .setup = [](EffectHarness&) {
             // The weather is set in the global field state and not through the harness. The 4
             // turns left show that Calm is ended early and does not simply run out.
             GetFieldState().weather = WeatherCalm;
             GetFieldState().weatherTurns = 4;
         },
         .text = "The weather returned to normal!", .failedText = kFailed, .draws0 = 1, .draws100 = 2,
         .changes =
             [](EffectBytes& b) {
                 // The real weather, the shown weather and the turns left have to be cleared
                 // together, and the confusion is still inflicted in the same use. The weather
                 // message is the expected text because it comes first.
                 b.field.weather = WeatherNone;
                 b.field.shownWeather = WeatherNone;
                 b.field.weatherTurns = 0;
                 b.battler[1].confusionTurns = PeekDraw(2, 4) + 1;
             }},
    };
    return cases;
}

// These rows depend on how many numbers are drawn and in what order. Adding or moving a draw in an
// effect shifts the values that later steps receive, so a wrong count matters even where the
// visible result looks the same.
TEST(AilmentEffects, ChanceAilmentsOfDamagingSkills) {
    for (const EffectCase& row : ChanceAilmentCases()) ExpectEffectCase(row);
}

// Covers successes and refusals alike. Refused rows expect no draws, so a failed status skill must
// leave the random sequence where it was.
TEST(AilmentEffects, StatusSkillsThatInflict) {
    for (const EffectCase& row : StatusAilmentCases()) ExpectEffectCase(row);
}

// The results at chance 100 are written with draw 2 for effect 165, so they hold only while its
// chance is drawn before its turns.
TEST(AilmentEffects, PoisonWithoutAnItemAndConfusionAfterTheWeather) {
    for (const EffectCase& row : OwnRuleCases()) ExpectEffectCase(row);
}

// The table rows use the chances 0 and 100, so this test covers the edge in between. It also shows
// that missing the chance does not save the second draw.
TEST(AilmentEffects, TheChanceIsDrawnFirstAndTheRandomAilmentOnlyPastTheTests) {
    EffectHarness h;
    SetNextDraws({49, 2});
    // 49 is not below 49: nothing inflicted, yet both values drawn.
    EffectUse use = h.Use(96, 49);
    EXPECT_EQ(use.draws, 2);
    EXPECT_EQ(h.TargetSlot().ailment1, 0);
    // The same harness can be used again because the first use left the target without an ailment,
    // as just checked. Now 48 is below 49, and the second value, 2, picks Scared.
    SetNextDraws({48, 2});
    use = h.Use(96, 49);
    EXPECT_EQ(use.FirstText(), "Enemy Beta has been Scared!");
}

}  // namespace
