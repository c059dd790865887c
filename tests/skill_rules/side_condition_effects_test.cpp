// Effects on the lasting conditions of a side, one use per row on the
// canonical pair: the screens and their breaking, Water Veil, the party cure,
// the turn's guards, the sweep of the user's side, the timers, the Power Spot,
// the traps with their caps, the three timers at once and their theft.
#include <gtest/gtest.h>

#include "battle/ailments.h"
#include "battle/battle_state.h"
#include "effect_harness.h"
#include "skill_rules/skill_rules.h"

namespace {

// Tests conditions that last on one side of the field: how many turns they get, what lengthens,
// refuses or removes them, and which side the texts name. Three tables hold single uses, each with
// a setup, a first text and the bytes that must change. The tests after them cover what one row
// cannot: uses by side 1, whole message lists, frame counts, a barrier stepped frame by frame and
// traps piled up on one harness. The conditions are kept in the battler bytes of the side they lie
// on, 0 for the user and 1 for the target.
const char* const kFailed = "But the skill failed.";

// The target's ailments as the normalisation leaves them: a lone second
// ailment moved into the first byte.
void LoneSecondAilment(EffectHarness& h) {
    h.TargetSlot().ailment1 = 0;
    // The empty first byte together with a filled second one is the gap that the effect is
    // expected to close.
    h.TargetSlot().ailment2 = AilmentBlinded;
}
// Both bytes are written because setup left the ailment in the second one: naming only the first
// would expect Blinded twice.
void Normalised(EffectBytes& b) {
    b.slot[1].ailment1 = AilmentBlinded;
    b.slot[1].ailment2 = 0;
}

// A screen gets 5 turns, or 8 with item 292, and ability 245 on the user brings that back to 5. A
// skill can also pass its check and show nothing, as 142 does without screens and 162 with a veil
// already up, whereas a second Field Protection is refused. The Water Veil text has a real line
// break where the other two-line texts have a backslash and an n.
const std::vector<EffectCase>& ScreenAndGuardCases() {
    static const std::vector<EffectCase> cases = {
        {.id = 90, .text = "Alpha's Field Protection will\\nweaken Focus skills!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[0].fieldProtectTurns = 5; }},
        {.id = 90, .shows = "item 292 lengthens it", .text = "Alpha's Field Protection will\\nweaken Focus skills!",
         .failedText = kFailed, .changes = [](EffectBytes& b) { b.battler[0].fieldProtectTurns = 8; }, .userItem = 292},
        {.id = 90, .shows = "already up", .setup = [](EffectHarness& h) { h.User().fieldProtectTurns = 2; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 91, .shows = "normalises the target's ailments", .setup = LoneSecondAilment,
         .text = "Alpha's Field Barrier will\\nweaken Spread skills!", .failedText = kFailed,
         .changes = [](EffectBytes& b) {
             // Raising the screen also touches the other doll: its ailment bytes are tidied in the
             // same use, so both changes are expected.
             b.battler[0].fieldBarrierTurns = 5;
             Normalised(b);
         }},
        {.id = 91, .shows = "a suppressed item 292 does not lengthen it",
         .setup = [](EffectHarness& h) { h.User().ability = 245; },
         .text = "Alpha's Field Barrier will\\nweaken Spread skills!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[0].fieldBarrierTurns = 5; }, .userItem = 292},
        {.id = 142, .shows = "breaks both screens", .setup = [](EffectHarness& h) {
             // With both screens up each gets a text of its own. The row names only the first, for
             // Field Protect, and both counters must reach 0.
             h.Target().fieldProtectTurns = 3;
             h.Target().fieldBarrierTurns = 2;
         },
         .text = "Enemy's side's Field Protect was broken!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[1].fieldProtectTurns = b.battler[1].fieldBarrierTurns = 0; }},
        {.id = 142, .shows = "only Field Barrier up", .setup = [](EffectHarness& h) { h.Target().fieldBarrierTurns = 2; },
         .text = "Enemy's side's Field Barrier was broken!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[1].fieldBarrierTurns = 0; }},
        {.id = 142, .shows = "no screens: nothing shown", .failedText = kFailed},
        {.id = 162, .text = "Alpha is protected by Water Veil!\nIts stats can't be lowered!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[0].waterVeilTurns = 5; }},
        {.id = 162, .shows = "already up: ends silently", .setup = [](EffectHarness& h) { h.User().waterVeilTurns = 1; },
         .failedText = kFailed},
        {.id = 167, .shows = "the protection chance is drawn",
         .text = "Alpha is protected by the\\nSupernatural Border!", .failedText = kFailed, .draws0 = 1, .draws100 = 1,
         .changes = [](EffectBytes& b) { b.battler[0].borderUp = 1; }},
        {.id = 168, .text = "Alpha is covered in Thorned Ivy!", .failedText = kFailed, .draws0 = 1, .draws100 = 1,
         .changes = [](EffectBytes& b) { b.battler[0].borderUp = b.battler[0].thornsUp = 1; }},
        {.id = 92, .shows = "cures the user's party, not its counters", .setup = [](EffectHarness& h) {
             // Each value tests one limit of the cure. The two ailments and slotExtra must go to
             // 0, while the user's 3 turns of confusion and the target's burn are not listed as
             // changes and so must stay.
             h.UserSlot().ailment1 = AilmentPoisoned;
             h.UserSlot().ailment2 = AilmentStopped;
             h.UserSlot().slotExtra = 2;
             h.User().confusionTurns = 3;
             h.TargetSlot().ailment1 = AilmentBurned;
         },
         .text = "All of Your's Puppets' stats\\nreturned to normal!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.slot[0].ailment1 = b.slot[0].ailment2 = b.slot[0].slotExtra = 0; }},
    };
    return cases;
}

// Timers refuse a second use while they run, but the Power Spot queues one and two of the traps
// stack up to a cap. Rows at a cap start with the full count, 2 for poison and 3 for mines, and
// expect a refusal; rows just below it expect one layer more.
const std::vector<EffectCase>& TimerAndTrapCases() {
    static const std::vector<EffectCase> cases = {
        {.id = 171, .shows = "sweeps the user's side only", .setup = [](EffectHarness& h) {
             // Both sides get the same load, so a sweep that reached the target as well would show
             // up as an extra change.
             for (Battler* b : {&h.User(), &h.Target()}) {
                 b->drainSeeded = b->stealthTrap = b->bindTrap = 1;
                 b->poisonTrap = 2;
                 b->mineTrap = 3;
                 b->bindSkill = 12;
                 b->bindTurns = b->restrictTurns = 4;
             }
         },
         .failedText = kFailed, .changes = [](EffectBytes& b) {
             // Only the user's bytes are edited. The traps, the seed, the bind with its skill and
             // both turn counters all go to 0, whatever they held, such as 3 mine layers.
             Battler& u = b.battler[0];
             u.drainSeeded = u.stealthTrap = u.bindTrap = 0;
             u.poisonTrap = u.mineTrap = 0;
             u.bindSkill = 0;
             u.bindTurns = u.restrictTurns = 0;
         }},
        {.id = 175, .text = "Wind God's Grace hastens Your Puppets!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[0].tailwindTurns = 5; }},
        {.id = 175, .shows = "6 turns under Calm", .setup = [](EffectHarness&) { GetFieldState().weather = WeatherCalm; },
         .text = "Wind God's Grace hastens Your Puppets!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[0].tailwindTurns = 6; }},
        {.id = 175, .shows = "5 under a suppressed Calm", .setup = [](EffectHarness&) {
             // The weather belongs to the shared field state and not to a doll, so this setup
             // ignores the harness it is given. Calm alone gives 6 turns; with the suppression
             // flag set the count falls back to 5.
             GetFieldState().weather = WeatherCalm;
             GetFieldState().weatherSuppressed = 1;
         },
         .text = "Wind God's Grace hastens Your Puppets!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[0].tailwindTurns = 5; }},
        {.id = 175, .shows = "already running", .setup = [](EffectHarness& h) { h.User().tailwindTurns = 1; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 176, .shows = "calls off a delayed ailment",
         .setup = [](EffectHarness& h) { h.User().delayedAilmentTurns = 2; },
         .text = "A Lucky Rainbow shines on Your side!", .failedText = kFailed,
         .changes = [](EffectBytes& b) {
             // The rainbow starts at 5 and the 2 turns left on the delayed ailment are dropped in
             // the same use.
             b.battler[0].rainbowTurns = 5;
             b.battler[0].delayedAilmentTurns = 0;
         }},
        {.id = 176, .shows = "already running", .setup = [](EffectHarness& h) { h.User().rainbowTurns = 3; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 187, .shows = "half the max HP in 2 turns", .text = "Power Spot has appeared around\\nYour side!",
         .failedText = kFailed, .changes = [](EffectBytes& b) {
             b.battler[0].powerSpotTurns = 2;
             b.battler[0].powerSpotA = 55;
         }},
        {.id = 187, .shows = "a pending one queues a second", .setup = [](EffectHarness& h) {
             // A spot with 1 turn to go and an amount of 20 is still waiting. The new one must not
             // overwrite it, so its flag and its 55 go to the second pair of fields, and 1 and 20
             // stay as they are.
             h.User().powerSpotTurns = 1;
             h.User().powerSpotA = 20;
         },
         .text = "Power Spot has appeared around\\nYour side!", .failedText = kFailed,
         .changes = [](EffectBytes& b) {
             b.battler[0].powerSpotFlag = 1;
             b.battler[0].powerSpotB = 55;
         }},
        {.id = 214, .text = "A Stealth Trap is laid on\\nEnemy's side!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[1].stealthTrap = 1; }},
        {.id = 214, .shows = "already laid", .setup = [](EffectHarness& h) { h.Target().stealthTrap = 1; }, .check = 0,
         .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 215, .shows = "also with nobody on the field", .setup = [](EffectHarness& h) { h.Target().onField = 0; },
         .text = "A Bind Trap is laid on\\nEnemy's side!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[1].bindTrap = 1; }},
        {.id = 216, .shows = "a second layer", .setup = [](EffectHarness& h) { h.Target().poisonTrap = 1; },
         .text = "A Poison Trap is laid on\\nEnemy's side!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[1].poisonTrap = 2; }},
        {.id = 216, .shows = "at most 2 layers", .setup = [](EffectHarness& h) { h.Target().poisonTrap = 2; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 217, .shows = "a third layer", .setup = [](EffectHarness& h) { h.Target().mineTrap = 2; },
         .text = "A Mine Trap is laid on\\nEnemy's side!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[1].mineTrap = 3; }},
        {.id = 217, .shows = "at most 3 layers", .setup = [](EffectHarness& h) { h.Target().mineTrap = 3; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
    };
    return cases;
}

// Gives the target a barrier with all four of its fields filled, so that a theft which forgets one
// of them is noticed. The table and the frame-by-frame test share it.
void StealableBarrier(EffectHarness& h) {
    h.Target().magicBarrier = 1;
    h.Target().barrierStrength = 40;
    h.Target().barrierGlowA = 1.0f;
    h.Target().barrierGlowB = 255.0f;
}

// Effect 231 starts whichever of its three timers are not running and is refused only when all
// three are. Effect 245 takes what the target has and the user lacks, so it fails when that leaves
// nothing.
const std::vector<EffectCase>& AllTimersAndTheftCases() {
    static const std::vector<EffectCase> cases = {
        {.id = 231, .text = "Field Protect is deployed to\\nYour side and became more resistant\\nto Focus skills!",
         .failedText = kFailed, .changes = [](EffectBytes& b) {
             b.battler[0].fieldProtectTurns = b.battler[0].fieldBarrierTurns = b.battler[0].rainbowTurns = 5;
         }},
        {.id = 231, .shows = "Field Protect up: the others only",
         .setup = [](EffectHarness& h) { h.User().fieldProtectTurns = 2; },
         .text = "Field Barrier is deployed to\\nYour side and became more resistant\\nto Spread skills!",
         .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[0].fieldBarrierTurns = b.battler[0].rainbowTurns = 5; }},
        {.id = 231, .shows = "all three up", .setup = [](EffectHarness& h) {
             h.User().fieldProtectTurns = h.User().fieldBarrierTurns = h.User().rainbowTurns = 1;
         },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 231, .shows = "the target's ability 296", .setup = [](EffectHarness& h) { h.Target().ability = 296; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 231, .shows = "ability 296 off the field does not count", .setup = [](EffectHarness& h) {
             // Ability 296 on either doll stops the skill, but hiddenA set to 1 takes its holder
             // out of account, and the row then expects the same result as the plain one.
             h.Target().ability = 296;
             h.Target().hiddenA = 1;
         },
         .text = "Field Protect is deployed to\\nYour side and became more resistant\\nto Focus skills!",
         .failedText = kFailed, .changes = [](EffectBytes& b) {
             b.battler[0].fieldProtectTurns = b.battler[0].fieldBarrierTurns = b.battler[0].rainbowTurns = 5;
         }},
        {.id = 231, .shows = "the user's ability 296", .setup = [](EffectHarness& h) { h.User().ability = 296; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 245, .shows = "the barrier moves over with its strength", .setup = StealableBarrier,
         .text = "Alpha stole Magic Barrier!", .failedText = kFailed, .changes = [](EffectBytes& b) {
             // The strength of 40 and both glow values go along with the flag, and the target's
             // four fields are emptied.
             Battler& u = b.battler[0];
             Battler& t = b.battler[1];
             u.magicBarrier = 1;
             u.barrierStrength = 40;
             u.barrierGlowA = 1.0f;
             u.barrierGlowB = 255.0f;
             t.magicBarrier = 0;
             t.barrierStrength = 0;
             t.barrierGlowA = 0.0f;
             t.barrierGlowB = 0.0f;
         }},
        {.id = 245, .shows = "a screen and the rainbow", .setup = [](EffectHarness& h) {
             h.Target().fieldProtectTurns = 3;
             h.Target().rainbowTurns = 2;
         },
         .text = "Alpha stole Field Protect and\\nbecame more resistant to Focus attack!", .failedText = kFailed,
         .changes = [](EffectBytes& b) {
             // Stolen timers keep the turns they had left, 3 and 2; they do not restart at 5.
             b.battler[0].fieldProtectTurns = 3;
             b.battler[0].rainbowTurns = 2;
             b.battler[1].fieldProtectTurns = b.battler[1].rainbowTurns = 0;
         }},
        {.id = 245, .shows = "a screen the user has too is passed over", .setup = [](EffectHarness& h) {
             // The user already has Field Protect, so its 1 turn and the target's 3 both stay, and
             // only the barrier's 4 turns move. The text then names Field Barrier, the first thing
             // really taken.
             h.User().fieldProtectTurns = 1;
             h.Target().fieldProtectTurns = 3;
             h.Target().fieldBarrierTurns = 4;
         },
         .text = "Alpha stole Field Barrier and\\nbecame more resistant to Spread attack!", .failedText = kFailed,
         .changes = [](EffectBytes& b) {
             b.battler[0].fieldBarrierTurns = 4;
             b.battler[1].fieldBarrierTurns = 0;
         }},
        {.id = 245, .shows = "nothing to steal", .setup = [](EffectHarness& h) { h.User().magicBarrier = 1; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
    };
    return cases;
}

TEST(SideConditionEffects, ScreensVeilGuardsAndThePartyCure) {
    for (const EffectCase& row : ScreenAndGuardCases()) ExpectEffectCase(row);
}

TEST(SideConditionEffects, SweepTimersPowerSpotAndTrapsWithTheirCaps) {
    for (const EffectCase& row : TimerAndTrapCases()) ExpectEffectCase(row);
}

TEST(SideConditionEffects, AllThreeTimersAndTheirTheft) {
    for (const EffectCase& row : AllTimersAndTheftCases()) ExpectEffectCase(row);
}

// Texts of side 1's uses: the sides named from the other end.
TEST(SideConditionEffects, TheOpponentsTextsNameItsSide) {
    struct Row {
        uint16_t id;
        std::function<void(EffectHarness&)> setup;
        std::string text;
    };
    // Since side 1 acts, h.User() is the opposing doll here: the screen to break and the rainbow
    // to steal are set on it. The party cure and the wind name the acting doll, while the rainbow
    // and the trap name a side.
    const std::vector<Row> rows = {
        {92, nullptr, "All of Enemy Beta's Puppets' stats\\nreturned to normal!"},
        {175, nullptr, "Wind God's Grace hastens Enemy Beta Puppets!"},
        {176, nullptr, "A Lucky Rainbow shines on Enemy's side!"},
        {214, nullptr, "A Stealth Trap is laid on\\nYour side!"},
        {142, [](EffectHarness& h) { h.User().fieldBarrierTurns = 2; }, "Your side's Field Barrier was broken!"},
        {245, [](EffectHarness& h) { h.User().rainbowTurns = 2; }, "Enemy Beta stole Lucky Rainbow!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EffectHarness h;
        // A row with nullptr holds an empty std::function, and calling that would throw.
        if (row.setup) row.setup(h);
        EXPECT_EQ(h.Use(row.id, 100, 1).FirstText(), row.text);
    }
}

TEST(SideConditionEffects, AllThreeTimersShowTheirTextsInOrder) {
    EffectHarness h;
    h.User().fieldBarrierTurns = 2;
    // Field Barrier is already up, so its text is left out and the other two keep their order. The
    // extra parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(h.Use(231, 100).messages,
              (std::vector<std::string>{
                  "Field Protect is deployed to\\nYour side and became more resistant\\nto Focus skills!",
                  "A Lucky Rainbow shines on Your side!"}));
}

// Breaking the screens ends one frame after its last text, whichever screen
// that text named.
TEST(SideConditionEffects, BreakingTheScreensEndsAFrameAfterItsLastText) {
    // Starts a new harness for each pair of turn counts and returns how many frames the use took.
    auto frames = [](uint8_t protect, uint8_t barrier) {
        EffectHarness h;
        h.Target().fieldProtectTurns = protect;
        h.Target().fieldBarrierTurns = barrier;
        const EffectUse use = h.Use(142, 100);
        // Each screen that is up adds one text, so 3 and 2 turns give two and 0 and 2 give one.
        // EXPECT is used because ASSERT needs a function that returns void.
        EXPECT_EQ(use.messages.size(), size_t(protect != 0) + size_t(barrier != 0));
        return use.frames;
    };
    // Take a text of T frames plus one closing frame, so one is T + 1. Two texts share a frame and
    // need a single closing frame: T + T - 1 + 1 = 2T, which is 2 * one - 2. With T = 50 that is
    // 51 frames for one and 100 for both.
    const int one = frames(0, 2);
    EXPECT_EQ(frames(3, 0), one);
    // The second text starts typing in the frame the first one's hold ends.
    EXPECT_EQ(frames(3, 2), 2 * one - 2);
    // Without screens there is no text to wait for, so the use is over in its first frame.
    EXPECT_EQ(frames(0, 0), 1);
}

// Calls the apply step by hand, once per frame, to see the states between: the old barrier fades
// out, ownership changes, the new one grows, and only then does the text appear.
TEST(SideConditionEffects, TheBarrierFadesAndGrowsOneStepAFrame) {
    EffectHarness h;
    StealableBarrier(h);
    // Half the full glow shortens the fading to 8 frames, which sets it apart from the 16 frames
    // of growing.
    h.Target().barrierGlowA = 0.5f;
    h.Check(245);
    // The steps are called directly here, so the step counter is put at its start by hand.
    GetSkillRuleTables().ruleStep = 0;
    const size_t shown = h.battle.Messages().size();
    // 8 frames of fading (0.5 / 0.0625), then 16 of growing.
    for (int frame = 0; frame < 7; ++frame) RunSkillRuleApply(245, 0, 100);
    // After 7 frames 0.5 - 7 * 0.0625 = 0.0625 is left, so the target still has some glow and the
    // user must not own the barrier yet.
    EXPECT_FLOAT_EQ(h.Target().barrierGlowA, 0.0625f);
    EXPECT_EQ(h.User().magicBarrier, 0);
    // The eighth frame brings the glow to 0, and the barrier changes hands in that same frame.
    RunSkillRuleApply(245, 0, 100);
    EXPECT_EQ(h.User().magicBarrier, 1);
    for (int frame = 0; frame < 15; ++frame) RunSkillRuleApply(245, 0, 100);
    // Growing begins at 0 on the frame after the handover: 15 * 0.0625 = 0.9375, one step short of
    // full, so no message may have been added yet.
    EXPECT_FLOAT_EQ(h.User().barrierGlowA, 0.9375f);
    EXPECT_EQ(h.battle.Messages().size(), shown);
    // The sixteenth step fills the glow to 1.0 and shows the text in the same frame.
    RunSkillRuleApply(245, 0, 100);
    EXPECT_EQ(h.battle.LastMessage(), "Alpha stole Magic Barrier!");
}

// One harness is kept for all uses so the layers pile up through the effects themselves, instead
// of being set in advance as in the table.
TEST(SideConditionEffects, PoisonTrapsTwiceMineTrapsThriceThenTheyFail) {
    EffectHarness h;
    for (int layer = 1; layer <= 3; ++layer) {
        // Rounds 1 and 2 lay poison and round 3 is refused, while the mines in the same round are
        // still accepted. The layer number is printed with a failure.
        EXPECT_EQ(h.Use(216, 100).check, layer <= 2 ? 1 : 0) << layer;
        EXPECT_EQ(h.Use(217, 100).check, 1) << layer;
    }
    // The fourth use of the mines, now with 3 layers down, is the first one refused.
    EXPECT_EQ(h.Use(217, 100).FirstText(), kFailed);
    // The refused uses must not have raised the counts past their caps.
    EXPECT_EQ(h.Target().poisonTrap, 2);
    EXPECT_EQ(h.Target().mineTrap, 3);
}

}  // namespace
