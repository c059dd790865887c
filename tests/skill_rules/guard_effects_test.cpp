// Guards and marks, one use per row on the canonical pair: the Force Shield
// with the protection chance, endure, mirage, the death bond, Fountain of
// Life, butterflies, Fighting immunity, the reversed elemental barrier, a
// magnetic field, off-guard, flinching, and the skill take-overs.
#include <gtest/gtest.h>

#include "battle/skill_exec.h"
#include "effect_harness.h"
#include "skill_rules/skill_rules.h"

namespace {

// Rows refused by the check expect this as the normal text as well as the failed one; a passing
// row without .text expects the apply to show nothing.
const char* const kFailed = "But the skill failed.";

// Setup for the rows with a barrier on the target. The ability is captured by value because the
// returned lambda is kept in the table long after this call; 0 leaves the user's ability as it is.
auto Barrier(uint16_t userAbility = 0) {
    return [=](EffectHarness& h) {
        h.Target().magicBarrier = 1;
        if (userAbility) h.User().ability = userAbility;
    };
}

// A row states a whole outcome, so what it leaves out is asserted too: without .changes no
// battler, slot or field byte may differ, and without draw counts nothing may be drawn. That is
// how the refused rows of 179 show that they stop before the draw: their counts stay 0, while the
// bracing row has 1. Effect 244 flips its mark, so one row expects 1 from 0 and the next 0 from 1.
// Initialisers must follow the field order of EffectCase.
const std::vector<EffectCase>& GuardCases() {
    static const std::vector<EffectCase> cases = {
        {.id = 230, .shows = "a first Force Shield always works", .text = "Alpha activated its Force Shield!",
         .failedText = kFailed, .draws0 = 1, .draws100 = 1,
         .changes = [](EffectBytes& b) { b.battler[0].forceShieldUp = 1, b.battler[0].stanceTurns = 1; }},
        {.id = 230, .shows = "a second one in a row with a draw of 33 fails",
         .setup = [](EffectHarness& h) {
             h.User().protectChain = 1;
             // With one protected turn behind it the limit is 100 / 3 = 33, and only draws below
             // it succeed, so 33 is the lowest that fails. Setup runs anew on each harness, and
             // the check makes the next draw, so the primed value goes to it.
             SetNextDraws({33});
         },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed, .draws0 = 1, .draws100 = 1},
        {.id = 179, .shows = "bracing acting first", .text = "Alpha braced itself to endure the\\nattack!",
         .failedText = kFailed, .draws0 = 1, .draws100 = 1, .changes = [](EffectBytes& b) { b.battler[0].endureUp = 1; }},
        {.id = 179, .shows = "acting second: refused before the draw",
         .setup = [](EffectHarness& h) { h.User().turnOrderIndex = 1; }, .check = 0, .succeeded = 0, .text = kFailed,
         .failedText = kFailed},
        {.id = 179, .shows = "the target has acted: refused before the draw",
         .setup = [](EffectHarness& h) { h.Target().actedThisTurn = 1; }, .check = 0, .succeeded = 0,
         .text = kFailed, .failedText = kFailed},
        {.id = 180, .shows = "a mirage acting first", .text = "Alpha shrouded itself in a\\nmirage!",
         .failedText = kFailed, .changes = [](EffectBytes& b) { b.battler[0].mirageUp = 1; }},
        {.id = 180, .shows = "acting second", .setup = [](EffectHarness& h) { h.User().turnOrderIndex = 1; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 181, .shows = "the death bond, always", .setup = [](EffectHarness& h) { h.Target().onField = 0; },
         .text = "The dead calls upon Alpha...", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[0].deathBond = 1; }},
        {.id = 178, .shows = "Fountain of Life", .text = "Alpha surrounded itself with a\\nFountain of Life!",
         .failedText = kFailed, .changes = [](EffectBytes& b) { b.battler[0].fountainOfLife = 1; }},
        {.id = 178, .shows = "already surrounded", .setup = [](EffectHarness& h) { h.User().fountainOfLife = 1; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 222, .shows = "butterflies", .text = "Butterflies are dancing around\\nAlpha!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[0].butterflyFlit = 1; }},
        {.id = 222, .shows = "already dancing", .setup = [](EffectHarness& h) { h.User().butterflyFlit = 1; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 241, .shows = "Fighting immunity", .text = "Alpha is unaffected by Fighting\\nType!",
         .failedText = kFailed, .changes = [](EffectBytes& b) { b.battler[0].fightImmune = 1; }},
        {.id = 241, .shows = "already immune", .setup = [](EffectHarness& h) { h.User().fightImmune = 1; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 244, .shows = "the target's barrier reversed", .text = "Enemy Beta's elemental barrier is\\nreversed!",
         .failedText = kFailed, .changes = [](EffectBytes& b) { b.battler[1].elementReversed = 1; }},
        {.id = 244, .shows = "reversed twice is as before",
         .setup = [](EffectHarness& h) { h.Target().elementReversed = 1; },
         .text = "Enemy Beta's elemental barrier is\\nreversed!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[1].elementReversed = 0; }},
        {.id = 244, .shows = "works while either doll is out", .setup = [](EffectHarness& h) { h.User().onField = 0; },
         .text = "Enemy Beta's elemental barrier is\\nreversed!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[1].elementReversed = 1; }},
        {.id = 244, .shows = "neither doll out",
         .setup = [](EffectHarness& h) { h.User().onField = 0, h.Target().onField = 0; }, .check = 0,
         .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 209, .shows = "a magnetic field", .text = "A strong magnetic field appeared around\\nEnemy Beta!",
         .failedText = kFailed, .changes = [](EffectBytes& b) { b.battler[1].magneticField = 1; }},
        {.id = 209, .shows = "a Magic Barrier", .setup = Barrier(), .check = 0, .succeeded = 0, .text = kFailed,
         .failedText = kFailed},
        {.id = 209, .shows = "ability 287 passes the barrier", .setup = Barrier(287),
         .text = "A strong magnetic field appeared around\\nEnemy Beta!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[1].magneticField = 1; }},
        {.id = 221, .shows = "off-guard for 2 turns", .text = "Enemy Beta is now off-guard!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[1].stanceTurns = 2; }},
        {.id = 221, .shows = "no ability passes the barrier here", .setup = Barrier(287), .check = 0,
         .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 221, .shows = "already off-guard", .setup = [](EffectHarness& h) { h.Target().stanceTurns = 1; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 223, .shows = "the target flinches, no message",
         .failedText = kFailed, .changes = [](EffectBytes& b) { b.battler[1].flinched = 1; }},
        {.id = 223, .shows = "a Magic Barrier", .setup = Barrier(), .check = 0, .succeeded = 0, .text = kFailed,
         .failedText = kFailed},
        {.id = 185, .shows = "the battle's last skill taken over",
         .setup = [](EffectHarness&) { GetFieldState().lastSkillUsed = 2; }, .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[0].copyLastSkill = 1; }},
        {.id = 185, .shows = "no skill used yet", .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 189, .shows = "White Lily Dance waits for the next doll", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[0].whiteLilyPending = 1; }},
        {.id = 189, .shows = "the user's ability 296", .setup = [](EffectHarness& h) { h.User().ability = 296; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 189, .shows = "the target's ability 296", .setup = [](EffectHarness& h) { h.Target().ability = 296; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 189, .shows = "a target with ability 296 off the field does not stop it",
         .setup = [](EffectHarness& h) { h.Target().ability = 296, h.Target().onField = 0; }, .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[0].whiteLilyPending = 1; }},
        {.id = 208, .shows = "the target's chosen skill taken over",
         .setup = [](EffectHarness& h) { h.Target().chosenSkill = 1; }, .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[0].copyFoeSkill = 2; }},
        {.id = 208, .shows = "nothing chosen", .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 208, .shows = "acting second",
         .setup = [](EffectHarness& h) { h.Target().chosenSkill = 1, h.User().turnOrderIndex = 1; }, .check = 0,
         .succeeded = 0, .text = kFailed, .failedText = kFailed},
    };
    return cases;
}

TEST(GuardEffects, EachEffectOnTheCanonicalPair) {
    for (const EffectCase& row : GuardCases()) ExpectEffectCase(row);
}

// The Force Shield and bracing draw the protection chance of the user's chain
// of protected turns: 100 / (2n + 1) percent.
TEST(GuardEffects, ForceShieldAndBracingFallWithTheChainOfProtectedTurns) {
    struct Row {
        int chain;
        int limit;  // draws below it succeed
    };
    // Integer division gives the limits: chain 3 is 100 / 7 = 14, chain 5 is 100 / 11 = 9. They
    // are tested on both sides of the edge, for chain 3 with a draw of 14 that must fail and one
    // of 13 that must pass.
    for (const Row& row : {Row{0, 100}, Row{1, 33}, Row{2, 20}, Row{3, 14}, Row{4, 11}, Row{5, 9}}) {
        for (uint16_t id : {230, 179}) {
            SCOPED_TRACE(testing::Message() << "effect " << id << ", chain " << row.chain);
            EffectHarness h;
            h.User().protectChain = row.chain;
            // Chain 0 has limit 100, above the highest draw, so there is no failing draw to try.
            if (row.limit <= 99) {
                SetNextDraws({uint32_t(row.limit)});
                const int before = GetBattleState().randomDraws;
                EXPECT_EQ(h.Check(id), 0);
                EXPECT_EQ(GetBattleState().randomDraws - before, 1);
            }
            // Priming starts from the current draw index, so this value lands behind the draw just
            // spent. The same harness can serve again because a failed use leaves protectChain
            // alone, which the failing row of 230 in GuardCases asserts by naming no changes.
            SetNextDraws({uint32_t(row.limit - 1)});
            const int before = GetBattleState().randomDraws;
            EXPECT_EQ(h.Check(id), 1);
            EXPECT_EQ(GetSkillSharedState().effectSucceeded, 1);
            EXPECT_EQ(GetBattleState().randomDraws - before, 1);
        }
    }
}

// The table row for 185 passes with skill 2 as the last one used; here skill 40 takes its place
// and is given each listed effect in turn. Of these, 179 is bracing and 185 the take-over itself.
TEST(GuardEffects, TheLastSkillIsNotTakenOverWhenItGuardsOrTakesOver) {
    for (uint16_t effect : {57, 58, 167, 168, 179, 185}) {
        SCOPED_TRACE(effect);
        // Set up before the battle is built and, being declared first, goes out of scope after it;
        // the fourth argument is the effect.
        ScopedSkill last(40, 1, 2, effect);
        EffectHarness h;
        GetFieldState().lastSkillUsed = 40;
        EXPECT_EQ(h.Check(185), 0);
    }
}

TEST(GuardEffects, AChosenStatusSkillOrTakeOverIsNotUsedFirst) {
    // The two skills separate two grounds for refusal: skill 40 has category 2 and effect 0, skill
    // 41 has category 0 and effect 208, the very effect under test.
    ScopedSkill status(40, 1, 2, 0);
    ScopedSkill takeOver(41, 1, 0, 208);
    for (uint16_t skill : {40, 41}) {
        EffectHarness h;
        // Nothing but the target's choice is set, as in the passing row of 208, so turn order
        // cannot be the cause of the refusal.
        h.Target().chosenSkill = skill;
        EXPECT_EQ(h.Check(208), 0) << skill;
    }
}

// Covers a path that Use does not reach with the barrier up: there the check fails,
// effectSucceeded is 0 and the apply shows the failure text. Setting the flag by hand and calling
// Apply directly makes the apply meet the barrier itself.
TEST(GuardEffects, FlinchingBehindABarrierAfterAPassedCheckEndsAFrameLaterWithNothing) {
    EffectHarness h;
    h.Target().magicBarrier = 1;
    // Must come after the harness is built, since its constructor clears the flag.
    GetSkillSharedState().effectSucceeded = 1;
    // Taken with the barrier already up, so the final comparison asks only whether the apply wrote
    // anything, flinched included.
    const EffectBytes before = CaptureEffectBytes();
    const size_t shown = h.battle.Messages().size();
    // An answer of 1 on the first frame and something else on the second gives 2; a result of 1
    // would mean that it ended at once.
    EXPECT_EQ(h.Apply(223, 100), 2);
    EXPECT_EQ(h.battle.Messages().size(), shown);
    EXPECT_EQ(DescribeByteChanges(before, CaptureEffectBytes()), "");
}

}  // namespace
