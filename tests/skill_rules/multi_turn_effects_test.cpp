// Flinch, recharge, strike series, two-turn charges, the stance, binding,
// the rampage and the random skill: one use per row on the canonical pair,
// then strike series and charges followed over several strikes and turns.
#include <gtest/gtest.h>

#include "battle/ailments.h"
#include "battle/skill_exec.h"
#include "effect_harness.h"
#include "skill_rules/skill_rules.h"

namespace {

// Table rows and hand-driven series test skill effects that last beyond one strike or one turn.
// Each table row names an effect id, a setup that alters the canonical pair, and the expected
// check, text, draws and state changes; the fixture's tests pass every row to ExpectEffectCase.
// Battler 0 is the user and battler 1 the target. What one use cannot show is driven step by step:
// RunSeries asks the check once and repeats the apply while strikes are left, and the charge tests
// move the counter by hand between two uses. The draw counts matter as much as the results,
// because later random results depend on how many draws came before.
const char* const kFailed = "But the skill failed.";
constexpr uint16_t kBindingSkill = 904;

// Returns the expected change as a closure, so a row can pass it straight to .changes. Flinching
// touches the target alone, battler 1.
auto Flinched() {
    return [](EffectBytes& b) { b.battler[1].flinched = 1; };
}
void BarrierUp(EffectHarness& h) { h.Target().magicBarrier = 1; }
void Shielded(EffectHarness& h) { h.Target().ability = 305; }

// A blocked flinch row leaves out the draw counts as well as the changes: the block has to come
// before the draw, not merely cancel its outcome. Moving the draw ahead of the barrier or shield
// test would keep the visible result and still break these rows.
const std::vector<EffectCase>& FlinchCases() {
    static const std::vector<EffectCase> cases = {
        {.id = 18, .shows = "flinches", .failedText = kFailed, .draws0 = 1, .draws100 = 1, .changes = Flinched()},
        {.id = 18, .shows = "a barrier: no draw", .setup = BarrierUp, .failedText = kFailed},
        {.id = 18, .shows = "a shield: no draw", .setup = Shielded, .failedText = kFailed},
        {.id = 105, .shows = "flinches", .failedText = kFailed, .draws0 = 1, .draws100 = 1, .changes = Flinched()},
        {.id = 105, .shows = "a shield: no draw", .setup = Shielded, .failedText = kFailed},
        {.id = 105, .shows = "a barrier: no draw", .setup = BarrierUp, .failedText = kFailed},
        {.id = 106, .shows = "on the user's first turn", .setup = [](EffectHarness& h) { h.User().turnsOnField = 1; },
         .failedText = kFailed, .draws0 = 1, .draws100 = 1, .changes = Flinched()},
        {.id = 106, .shows = "after the first turn", .setup = [](EffectHarness& h) { h.User().turnsOnField = 2; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 50, .shows = "the user must recharge", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[0].rechargeTurns = 2; }},
        {.id = 127, .shows = "the user off-guard", .text = "Alpha is now off-guard!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[0].stanceTurns = 2; }},
        {.id = 127, .shows = "a barrier", .setup = BarrierUp, .failedText = kFailed},
        {.id = 128, .shows = "the target off-guard by chance", .text = "Enemy Beta is now off-guard!",
         .failedText = kFailed, .draws0 = 1, .draws100 = 1,
         .changes = [](EffectBytes& b) { b.battler[1].stanceTurns = 2; }},
    };
    return cases;
}

// The hits still to come after the first strike, which is the state one use leaves behind. The
// draw is peeked when the closure runs, not when the static table is built, so it follows the
// random state of the use being tested.
auto HitsLeft(int ahead, int ability = 0) {
    // A peeked draw of 0 to 3 gives 1 to 4 hits left, so a draw of 3 means five strikes in all.
    // Ability 288 fixes the 4 and ignores the value, though the row still expects the draw to be
    // made.
    return [=](EffectBytes& b) { b.battler[0].hitCount = ability == 288 ? 4 : PeekDraw(ahead, 3) + 1; };
}

// Rows that start a series, a binding or a rampage expect one draw for its length, except the
// fixed two strikes of 224. Rows that continue or refuse one expect none, apart from the last use
// of a rampage, which draws the length of the confusion.
const std::vector<EffectCase>& SeriesAndBindingCases() {
    static const std::vector<EffectCase> cases = {
        {.id = 53, .shows = "the first strike draws the series", .failedText = kFailed, .draws0 = 1,
         .draws100 = 1, .changes = HitsLeft(1)},
        {.id = 53, .shows = "ability 288: five, the draw still made",
         .setup = [](EffectHarness& h) { h.User().ability = 288; }, .failedText = kFailed, .draws0 = 1,
         .draws100 = 1, .changes = HitsLeft(1, 288)},
        {.id = 224, .shows = "two strikes, no draw", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[0].hitCount = 1; }},
        {.id = 224, .shows = "a target that has chosen to switch ends the series",
         .setup = [](EffectHarness& h) { h.Target().command = 2; }, .text = "Hit 1 time(s)!",
         .failedText = kFailed},
        {.id = 149, .shows = "binds for 4 or 5 turns",
         .setup = [](EffectHarness& h) { h.User().chosenSkill = kBindingSkill; },
         .text = "Enemy Beta has been constricted by\\nSkill904!", .failedText = kFailed, .draws0 = 1,
         .draws100 = 1,
         .changes =
             [](EffectBytes& b) {
                 // The draw is 0 or 1, so the binding lasts 4 or 5 turns.
                 b.battler[1].bindTurns = PeekDraw(1, 1) + 4;
                 // The binding remembers the skill the user chose, not the effect id. That is why
                 // the setup sets chosenSkill, and why the text names Skill904.
                 b.battler[1].bindSkill = kBindingSkill;
             }},
        {.id = 149, .shows = "never renews a binding", .setup = [](EffectHarness& h) { h.Target().bindTurns = 1; },
         .failedText = kFailed},
        {.id = 149, .shows = "ability 287 does not pass the barrier here",
         .setup = [](EffectHarness& h) {
             // With both set, the row shows the barrier winning over the ability: no draw, no text
             // and no binding are expected.
             h.Target().magicBarrier = 1;
             h.User().ability = 287;
         },
         .failedText = kFailed},
        {.id = 150, .shows = "a rampage of 1 or 2 further uses", .failedText = kFailed, .draws0 = 1, .draws100 = 1,
         .changes = [](EffectBytes& b) { b.battler[0].drunkTurns = PeekDraw(1, 1) + 1; }},
        {.id = 150, .shows = "ability 387 never rampages", .setup = [](EffectHarness& h) { h.User().ability = 387; },
         .failedText = kFailed},
        {.id = 150, .shows = "counts down without a draw", .setup = [](EffectHarness& h) { h.User().drunkTurns = 2; },
         .failedText = kFailed, .changes = [](EffectBytes& b) { b.battler[0].drunkTurns = 1; }},
        {.id = 150, .shows = "the last use confuses the user",
         .setup = [](EffectHarness& h) { h.User().drunkTurns = 1; }, .text = "Alpha has been Confusion!",
         .failedText = kFailed, .draws0 = 1, .draws100 = 1,
         .changes =
             [](EffectBytes& b) {
                 // The counter goes from 1 to 0 in the same use that confuses the user. The draw
                 // of 0 to 3 gives 2 to 5 turns of confusion.
                 b.battler[0].drunkTurns = 0;
                 b.battler[0].confusionTurns = PeekDraw(1, 3) + 2;
             }},
        {.id = 151, .shows = "a random skill while Stopped",
         .setup = [](EffectHarness& h) { h.UserSlot().ailment1 = AilmentStopped; }, .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[0].randomSkillTurns = 2; }},
        {.id = 151, .shows = "not Stopped", .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 151, .shows = "Stopped without a usable skill",
         .setup = [](EffectHarness& h) {
             // The user has to be Stopped here, or the check would fail for that reason, as in the
             // row above, and the row would say nothing about skill points.
             h.UserSlot().ailment1 = AilmentStopped;
             // The battler's skill points and the slot's are emptied together, so no skill looks
             // usable from either place.
             for (uint8_t& sp : h.User().skillSP) sp = 0;
             for (uint8_t& sp : h.UserSlot().spLeft) sp = 0;
         },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
    };
    return cases;
}

// A charge turn: the counter set, the tint back to 0 after the flash.
auto Charged(int index, int value) {
    return [=](EffectBytes& b) {
        // The index picks which of the charge counters is written, so one helper serves wind,
        // concentration, light and mist.
        SetMultiTurnCounter(b.battler[0], index, value);
        // The flash leaves its white colour behind and brings just the level back to 0, so both
        // belong to the expected state.
        b.battler[0].tintColour = 0xFFFFFF;
        b.battler[0].tintLevel = 0.0f;
    };
}
// The weather lives in the field state, not in the harness, so the setup ignores its argument. A
// suppressed weather is still set but must not shorten a charge: the Aurora and Heavy Fog rows
// expect kChargeStrikesAtOnce with 0 and kCharging with 1.
auto Weather(uint8_t weather, uint8_t suppressed) {
    return [=](EffectHarness&) {
        GetFieldState().weather = weather;
        GetFieldState().weatherSuppressed = suppressed;
    };
}
// Puts the user straight on the strike turn, standing in for an earlier charge turn and the
// countdown at its end.
auto Striking(int index) {
    return [=](EffectHarness& h) { SetMultiTurnCounter(h.User(), index, kChargeStrikeTurn); };
}

// Each effect has rows for its charge turn, and most have rows for the strike. The charge needs
// nobody opposite, as it acts on the user alone; the strike needs a target and clears the counter
// when it goes through.
const std::vector<EffectCase>& ChargeCases() {
    static const std::vector<EffectCase> cases = {
        {.id = 55, .shows = "charges wind", .text = "Wind swirls around Alpha!", .failedText = kFailed,
         .changes = Charged(kWindCounter, kCharging)},
        {.id = 55, .shows = "the strike may flinch", .setup = Striking(kWindCounter), .failedText = kFailed,
         .draws0 = 1, .draws100 = 1,
         .changes =
             [](EffectBytes& b) {
                 // The strike clears the counter and may flinch the target in the same use; the
                 // single draw belongs to the flinch.
                 b.battler[0].windTurns = kNotCharging;
                 b.battler[1].flinched = 1;
             }},
        {.id = 55, .shows = "the strike behind a barrier: no draw",
         .setup = [](EffectHarness& h) {
             // The barrier stops the flinch and its draw but not the clearing of the counter.
             // Otherwise the user would stay in the strike turn.
             SetMultiTurnCounter(h.User(), kWindCounter, kChargeStrikeTurn);
             h.Target().magicBarrier = 1;
         },
         .failedText = kFailed, .changes = [](EffectBytes& b) { b.battler[0].windTurns = kNotCharging; }},
        {.id = 55, .shows = "the strike with nobody opposite fails and keeps the counter",
         .setup = [](EffectHarness& h) {
             // The check fails before the strike is carried out, so no change is listed and the
             // counter must stay as it was set.
             SetMultiTurnCounter(h.User(), kWindCounter, kChargeStrikeTurn);
             h.Target().onField = 0;
         },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 55, .shows = "the charge works with nobody opposite",
         .setup = [](EffectHarness& h) { h.Target().onField = 0; }, .text = "Wind swirls around Alpha!",
         .failedText = kFailed, .changes = Charged(kWindCounter, kCharging)},
        {.id = 145, .shows = "concentrates and raises FoDef", .text = "Alpha is concentrating!",
         .failedText = kFailed,
         .changes =
             [](EffectBytes& b) {
                 // Calls the closure that Charged returns on the same bytes, then adds the stat
                 // stage on top, so the charge part stays written in one place.
                 Charged(kConcentrateCounter, kCharging)(b);
                 b.battler[0].statStages[StatFoDef] = 1;
             }},
        {.id = 145, .shows = "the strike", .setup = Striking(kConcentrateCounter), .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[0].concentrateTurns = kNotCharging; }},
        {.id = 166, .shows = "absorbs light", .text = "Alpha absorbed light!", .failedText = kFailed,
         .changes = Charged(kLightCounter, kCharging)},
        {.id = 166, .shows = "in Aurora strikes this turn", .setup = Weather(WeatherAurora, 0),
         .text = "Alpha absorbed light!", .failedText = kFailed,
         .changes = Charged(kLightCounter, kChargeStrikesAtOnce)},
        {.id = 166, .shows = "in suppressed Aurora", .setup = Weather(WeatherAurora, 1),
         .text = "Alpha absorbed light!", .failedText = kFailed, .changes = Charged(kLightCounter, kCharging)},
        {.id = 169, .shows = "darkens and vanishes", .text = "Alpha hid in the shadows!", .failedText = kFailed,
         .changes =
             [](EffectBytes& b) {
                 // This charge shows no tint, so Charged does not fit. The sprite itself fades to
                 // black and ends fully transparent, and it stays so after the use.
                 b.battler[0].shadowTurns = kCharging;
                 b.battler[0].spriteColour = 0;
                 b.battler[0].spriteFade = 255.0f;
                 b.battler[0].spriteAlpha = 0.0f;
             }},
        {.id = 235, .shows = "mist", .text = "Mist is swirling around Alpha!", .failedText = kFailed,
         .changes = Charged(kMistCounter, kCharging)},
        {.id = 235, .shows = "in Heavy Fog", .setup = Weather(WeatherHeavyFog, 0),
         .text = "Mist is swirling around Alpha!", .failedText = kFailed,
         .changes = Charged(kMistCounter, kChargeStrikesAtOnce)},
        {.id = 235, .shows = "in suppressed Heavy Fog", .setup = Weather(WeatherHeavyFog, 1),
         .text = "Mist is swirling around Alpha!", .failedText = kFailed,
         .changes = Charged(kMistCounter, kCharging)},
        {.id = 235, .shows = "the strike clears the counter", .setup = Striking(kMistCounter), .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[0].mistTurns = kNotCharging; }},
        {.id = 235, .shows = "the strike with nobody opposite fails and keeps the counter",
         .setup = [](EffectHarness& h) {
             // The counter stands at kCharging here, not at kChargeStrikeTurn, and must still be
             // there afterwards. The target is out of reach through hiddenB while its onField is
             // left alone.
             SetMultiTurnCounter(h.User(), kMistCounter, kCharging);
             h.Target().hiddenB = 1;
         },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
    };
    return cases;
}

class MultiTurnEffects : public testing::Test {
protected:
    // googletest builds a new fixture for every test, so the skill exists from before the test
    // body until after it. Its last argument is effect 149, the binding effect whose rows choose
    // this skill.
    ScopedSkill binding{kBindingSkill, 1, 0, 149};
};

TEST_F(MultiTurnEffects, FlinchRechargeAndStance) {
    for (const EffectCase& row : FlinchCases()) ExpectEffectCase(row);
}

TEST_F(MultiTurnEffects, StrikeSeriesBindingRampageAndRandomSkill) {
    for (const EffectCase& row : SeriesAndBindingCases()) ExpectEffectCase(row);
}

TEST_F(MultiTurnEffects, TwoTurnCharges) {
    for (const EffectCase& row : ChargeCases()) ExpectEffectCase(row);
}

// The check is asked once per use; the executor then strikes again while
// hitCount is above 0, running the apply after every strike. `beforeStrike`
// (strike number) stands for what the damage of that strike does.
struct Series {
    // Counts the applies that were run. RunSeries stops at 10, so a hitCount that fails to reach 0
    // gives a wrong number rather than an endless loop.
    int strikes = 0;
    // Covers the check and all the strikes together, since counting starts before the check.
    int draws = 0;
    std::vector<std::string> messages;
};
// Plays a whole series and returns what it produced. Callers that depend on the length must set
// the draws first, as the first apply consumes them. At least one strike runs, because hitCount is
// filled only by that first apply.
Series RunSeries(EffectHarness& h, uint16_t effectId, const std::function<void(int)>& beforeStrike = nullptr) {
    Series series;
    const int drawsBefore = GetBattleState().randomDraws;
    const size_t shown = h.battle.Messages().size();
    h.Check(effectId);
    do {
        // Strike numbers start at 1, and the callback runs before the apply, so a target that
        // faints there is already down when the apply decides whether to go on.
        if (beforeStrike) beforeStrike(series.strikes + 1);
        ++series.strikes;
        EXPECT_GT(h.Apply(effectId, 100), 0);
    } while (h.User().hitCount > 0 && series.strikes < 10);
    series.draws = GetBattleState().randomDraws - drawsBefore;
    // Keeps just the messages added by this series; those shown earlier by the same battle are cut
    // off.
    series.messages.assign(h.battle.Messages().begin() + long(shown), h.battle.Messages().end());
    return series;
}

TEST_F(MultiTurnEffects, AStrikeSeriesDrawsItsLengthOnceAndReportsTheStrikes) {
    // Draw d (0-3) gives d + 2 strikes.
    for (uint32_t draw : {0u, 1u, 2u, 3u}) {
        SCOPED_TRACE(draw);
        EffectHarness h;
        SetNextDraws({draw});
        const Series series = RunSeries(h, 53);
        EXPECT_EQ(series.strikes, int(draw) + 2);
        EXPECT_EQ(series.draws, 1);
        // Exactly one message is expected for the whole series. A report after every strike would
        // fail here, even with the right total.
        EXPECT_EQ(series.messages, std::vector<std::string>{"Hit " + std::to_string(draw + 2) + " time(s)!"});
        EXPECT_EQ(h.User().hitCount, 0);
    }
}

TEST_F(MultiTurnEffects, AStrikeSeriesStopsWhenTheTargetFaints) {
    // The target faints from the second strike.
    for (uint16_t id : {53, 224}) {
        SCOPED_TRACE(id);
        EffectHarness h;
        // A draw of 3 would give effect 53 five strikes, so stopping at two can only come from the
        // faint. Effect 224 makes no draw, and two strikes are its normal length.
        SetNextDraws({3});
        const Series series = RunSeries(h, id, [&](int strike) {
            if (strike == 2) h.TargetSlot().hp = 0;
        });
        EXPECT_EQ(series.strikes, 2);
        EXPECT_EQ(series.messages, std::vector<std::string>{"Hit 2 time(s)!"});
        EXPECT_EQ(h.User().hitCount, 0);
    }
    // The target faints from the first strike.
    EffectHarness h;
    // For 224 this cuts the fixed pair short: the report must say 1, the strikes made, not the 2
    // planned.
    const Series series = RunSeries(h, 224, [&](int) { h.TargetSlot().hp = 0; });
    EXPECT_EQ(series.messages, std::vector<std::string>{"Hit 1 time(s)!"});
    EXPECT_EQ(series.draws, 0);
}

TEST_F(MultiTurnEffects, AlwaysFiveStrikesWithAbility288) {
    EffectHarness h;
    h.User().ability = 288;
    const Series series = RunSeries(h, 53);
    EXPECT_EQ(series.strikes, 5);
    // The fixed length does not save the draw, so the random sequence stays the same with or
    // without the ability.
    EXPECT_EQ(series.draws, 1);
}

// The end of turn counts the charge down (kCharging -> kChargeStrikeTurn); the next turn strikes.
TEST_F(MultiTurnEffects, AChargeAndItsStrikeOnTheNextTurn) {
    for (uint16_t id : {55, 145, 166, 169, 235}) {
        SCOPED_TRACE(id);
        EffectHarness h;
        const int index = MultiTurnCounterIndex(id);
        EffectUse use = h.Use(id, 100);
        // An ASSERT, since the strike half means nothing if the charge was not set. Without
        // weather, 166 and 235 must take the full charge as well.
        ASSERT_EQ(GetMultiTurnCounter(h.User(), index), kCharging);
        SetMultiTurnCounter(h.User(), index, kChargeStrikeTurn);
        use = h.Use(id, 100);
        EXPECT_EQ(use.check, 1);
        // The strike turn adds no text of its own; the charge text belongs to the turn before.
        EXPECT_TRUE(use.messages.empty());
        EXPECT_EQ(GetMultiTurnCounter(h.User(), index), kNotCharging);
        // Of these five effects only 55 flinches on its strike, and the chance of 100 makes that
        // certain.
        EXPECT_EQ(h.Target().flinched, id == 55 ? 1 : 0);
    }
}

// The flash rises by 24 to 255 from the first frame, holds 30 frames more,
// and falls by 24 to 0; then the text.
TEST_F(MultiTurnEffects, TheChargeFlashRisesHoldsAndFalls) {
    // The list holds 53 levels: ten rising from 24 to 240, thirty-two at 255, ten falling from 231
    // to 15, and a final 0. The last step would go below 0, so it is clamped.
    std::vector<float> expected;
    for (int level = 24; level < 255; level += 24) expected.push_back(float(level));
    expected.insert(expected.end(), 32, 255.0f);
    for (int level = 255 - 24; level > 0; level -= 24) expected.push_back(float(level));
    expected.push_back(0.0f);

    EffectHarness h;
    h.Check(55);
    // RunSkillRuleApply is called frame by frame here without the harness's Apply, so the step has
    // to be put back to the start by hand.
    GetSkillRuleTables().ruleStep = 0;
    const size_t shown = h.battle.Messages().size();
    std::vector<float> levels;
    // The apply runs inside the condition, before the message count is compared, so the frame on
    // which the text appears adds no level. The limit of 200 ends the loop if the flash never
    // finishes.
    for (int frame = 0; frame < 200 && RunSkillRuleApply(55, 0, 100) == 1 && h.battle.Messages().size() == shown;
         ++frame)
        levels.push_back(h.User().tintLevel);
    EXPECT_EQ(levels, expected);
    EXPECT_EQ(h.battle.Messages().back(), "Wind swirls around Alpha!");
}

// Effect 18 draws even when the target has gone by the time of the apply, but the result must not
// reach it. Removing the target before the check would make the check fail and never get that far.
TEST_F(MultiTurnEffects, AFlinchDrawIsMadeForATargetThatLeftAfterTheCheck) {
    EffectHarness h;
    h.Check(18);
    h.Target().onField = 0;
    int before = GetBattleState().randomDraws;
    h.Apply(18, 100);
    EXPECT_EQ(GetBattleState().randomDraws - before, 1);
    EXPECT_EQ(h.Target().flinched, 0);

    h.Check(105);
    h.Target().onField = 0;
    before = GetBattleState().randomDraws;
    h.Apply(105, 100);
    EXPECT_EQ(GetBattleState().randomDraws - before, 0);
}

}  // namespace
