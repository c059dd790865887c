// Effects on stat stages and stats, one use per row on the canonical pair:
// raises of the user's own stages, drops of the target's, the stage changes
// of damaging skills, random raises, and the exchanges, averages, copies,
// clears and inversions.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include "battle/skill_exec.h"
#include "data/scrambler.h"
#include "effect_harness.h"
#include "skill_rules/skill_rules.h"

namespace {

// Runs skill effects by id and compares the outcome with rows of expectations. A row may prepare
// the battle through setup; changes then edits a picture of that prepared state into what the use
// should leave, so a row without changes expects the state its setup made. Each table is built on
// the first call of its function and walked by one test, which hands the rows to ExpectEffectCase.
// The tests after the tables cover what a single row doesn't hold: glow sounds, the full run of
// messages, repeated uses on one battle, and checks called without a use.
const char* const kFailed = "But the skill failed.";

// A stage count as the stage texts write it (full-width digits, code page 932).
std::string By(int n) { return std::string("\x82") + char(0x4F + n); }

// Holds a final stage, not a step up or down. User(1, 1) reads like a raise by one only because
// the stage starts at 0; in the first row of effect 131, Target(1, 0) says that a stage set to 2
// beforehand must end at 0.
struct StageChange {
    // 0 is the user and 1 the target, the same index that EffectBytes::battler and GetBattler
    // take.
    int side;
    // The texts beside the rows show the numbering: 1 FoAtk, 2 FoDef, 3 SpAtk, 4 SpDef, 5 Speed, 7
    // Accuracy, 8 Evasion, 9 Crit Rate. No row sets a stage for 6.
    int stat;
    // The rows stay within -6 to 6, the two ends at which a further change in that direction is
    // expected to do nothing.
    int value;
};
StageChange User(int stat, int value) { return {0, stat, value}; }
StageChange Target(int stat, int value) { return {1, stat, value}; }

// The stages the use leaves.
std::function<void(EffectBytes&)> Stages(std::initializer_list<StageChange> list) {
    // The copy is needed: the array behind an initializer_list is gone once the full expression
    // ends, while the returned function lives on in a static table and runs much later.
    std::vector<StageChange> changes(list);
    return [changes](EffectBytes& b) {
        // SetStatStage takes the value before the stat, the reverse of the order in StageChange.
        // Both are ints, so swapping them would still compile and set the wrong stage.
        for (const StageChange& c : changes) SetStatStage(b.battler[c.side], c.value, c.stat);
    };
}
// Stages set before the use.
std::function<void(EffectHarness&)> Given(std::initializer_list<StageChange> list) {
    std::vector<StageChange> changes(list);
    // The harness parameter is there to fit the type of setup and isn't used. The stages go to the
    // live battlers through GetBattler, so a harness must already exist when this runs.
    return [changes](EffectHarness&) {
        for (const StageChange& c : changes) SetStatStage(GetBattler(c.side), c.value, c.stat);
    };
}

// The record is kept in an encoded form, so the mark can't be written in place. The whole record
// is decoded, one field changed and the result encoded back over the same bytes, which keeps the
// other fields as they were. It works on the battler of side 0 and needs a harness to have set up
// the battle first.
void SetUserMark(uint8_t mark) {
    PuppetSlot& slot = BattlerSlot(GetBattler(0));
    PuppetRecord record{};
    DecodePuppetRecord(&slot.stored, &record);
    record.mark = mark;
    EncodePuppetRecord(&slot.stored, &record);
}

// failedText repeats text in every row here, so these effects are expected to show their stat
// text, or the limit text, where other effects show kFailed. Rows that leave out check expect it
// to pass; the limit rows set check and succeeded to 0. An id may appear more than once, and shows
// then tells its rows apart.
const std::vector<EffectCase>& SelfRaiseCases() {
    static const std::vector<EffectCase> cases = {
        {.id = 7, .text = "Alpha's FoAtk rose!", .failedText = "Alpha's FoAtk rose!", .changes = Stages({User(1, 1)})},
        {.id = 8, .text = "Alpha's FoDef rose!", .failedText = "Alpha's FoDef rose!", .changes = Stages({User(2, 1)})},
        {.id = 9, .text = "Alpha's SpAtk rose!", .failedText = "Alpha's SpAtk rose!", .changes = Stages({User(3, 1)})},
        {.id = 10, .text = "Alpha's SpDef rose!", .failedText = "Alpha's SpDef rose!", .changes = Stages({User(4, 1)})},
        {.id = 11, .text = "Alpha's Speed rose!", .failedText = "Alpha's Speed rose!", .changes = Stages({User(5, 1)})},
        {.id = 39, .text = "Alpha's FoAtk rose by " + By(2) + " stages!",
         .failedText = "Alpha's FoAtk rose by " + By(2) + " stages!", .changes = Stages({User(1, 2)})},
        {.id = 40, .text = "Alpha's FoDef rose by " + By(2) + " stages!",
         .failedText = "Alpha's FoDef rose by " + By(2) + " stages!", .changes = Stages({User(2, 2)})},
        {.id = 41, .text = "Alpha's SpAtk rose by " + By(2) + " stages!",
         .failedText = "Alpha's SpAtk rose by " + By(2) + " stages!", .changes = Stages({User(3, 2)})},
        {.id = 42, .text = "Alpha's SpDef rose by " + By(2) + " stages!",
         .failedText = "Alpha's SpDef rose by " + By(2) + " stages!", .changes = Stages({User(4, 2)})},
        {.id = 43, .text = "Alpha's Speed rose by " + By(2) + " stages!",
         .failedText = "Alpha's Speed rose by " + By(2) + " stages!", .changes = Stages({User(5, 2)})},
        {.id = 69, .text = "Alpha's SpAtk rose by " + By(3) + " stages!",
         .failedText = "Alpha's SpAtk rose by " + By(3) + " stages!", .changes = Stages({User(3, 3)})},
        {.id = 75, .text = "Alpha's FoDef rose by " + By(3) + " stages!",
         .failedText = "Alpha's FoDef rose by " + By(3) + " stages!", .changes = Stages({User(2, 3)})},
        {.id = 79, .text = "Alpha's Evasion rose!", .failedText = "Alpha's Evasion rose!",
         .changes = Stages({User(8, 1)})},
        {.id = 80, .shows = "sets the evasion mark", .text = "Alpha's Evasion rose by " + By(2) + " stages!",
         .failedText = "Alpha's Evasion rose by " + By(2) + " stages!",
         .changes = [](EffectBytes& b) {
             // Evasion has a field of its own beside statStages. It is the stage that User(8, 2)
             // would set through SetStatStage, written directly here because the same function
             // must set the mark too.
             b.battler[0].evasionStage = 2;
             // The mark doesn't depend on the raise: the later row for effect 80 starts with
             // Evasion at 6, expects a failed check and the limit text, and still expects
             // evasionMark to become 1.
             b.battler[0].evasionMark = 1;
         }},
        {.id = 81, .text = "Alpha's Crit Rate rose by " + By(2) + " stages!",
         .failedText = "Alpha's Crit Rate rose by " + By(2) + " stages!", .changes = Stages({User(9, 2)})},
        {.id = 7, .shows = "at its limit: the limit text", .setup = Given({User(1, 6)}), .check = 0, .succeeded = 0,
         .text = "Alpha's FoAtk can't go any\\nhigher!", .failedText = "Alpha's FoAtk can't go any\\nhigher!"},
        {.id = 80, .shows = "the mark also at the limit", .setup = Given({User(8, 6)}), .check = 0, .succeeded = 0,
         .text = "Alpha's Evasion can't go any\\nhigher!", .failedText = "Alpha's Evasion can't go any\\nhigher!",
         .changes = [](EffectBytes& b) { b.battler[0].evasionMark = 1; }},
        {.id = 7, .shows = "ability 264 inverts the check", .setup = [](EffectHarness& h) {
             // At -6 a plain raise would have room to go to -5, so the expected failure can only
             // come from the inversion: the raise becomes a drop, there is nothing below -6, and
             // the text says "lower" instead of "higher".
             SetStatStage(h.User(), -6, 1);
             h.User().ability = 264;
         },
         .check = 0, .succeeded = 0, .text = "Alpha's FoAtk can't go any\\nlower!",
         .failedText = "Alpha's FoAtk can't go any\\nlower!"},
    };
    return cases;
}

// text is only the first message of a group, so these rows prove the later changes through the
// stages. The check passes as soon as one change of the group is possible. With FoAtk, SpAtk and
// Speed at 6, effect 70 still lowers FoDef and SpDef to -1 and passes, although its first text is
// the limit text; effect 73 with FoAtk and Speed at 6 has nothing left to do and fails.
const std::vector<EffectCase>& MultiStatCases() {
    static const std::vector<EffectCase> cases = {
        {.id = 66, .text = "Alpha's SpAtk rose!", .failedText = "Alpha's SpAtk rose!",
         .changes = Stages({User(3, 1), User(4, 1), User(5, 1)})},
        {.id = 67, .text = "Alpha's SpAtk rose!", .failedText = "Alpha's SpAtk rose!",
         .changes = Stages({User(3, 1), User(4, 1)})},
        {.id = 68, .text = "Alpha's SpAtk rose!", .failedText = "Alpha's SpAtk rose!",
         .changes = Stages({User(3, 1), User(5, 1)})},
        {.id = 70, .text = "Alpha's FoAtk rose by " + By(2) + " stages!",
         .failedText = "Alpha's FoAtk rose by " + By(2) + " stages!",
         .changes = Stages({User(1, 2), User(3, 2), User(5, 2), User(2, -1), User(4, -1)})},
        {.id = 70, .shows = "the check passes on the drops", .setup = Given({User(1, 6), User(3, 6), User(5, 6)}),
         .text = "Alpha's FoAtk can't go any\\nhigher!", .failedText = "Alpha's FoAtk can't go any\\nhigher!",
         .changes = Stages({User(2, -1), User(4, -1)})},
        {.id = 71, .text = "Alpha's FoAtk rose!", .failedText = "Alpha's FoAtk rose!",
         .changes = Stages({User(1, 1), User(2, 1), User(5, -1)})},
        {.id = 72, .text = "Alpha's FoAtk rose!", .failedText = "Alpha's FoAtk rose!",
         .changes = Stages({User(1, 1), User(2, 1)})},
        {.id = 73, .text = "Alpha's FoAtk rose!", .failedText = "Alpha's FoAtk rose!",
         .changes = Stages({User(1, 1), User(5, 1)})},
        {.id = 74, .text = "Alpha's FoDef rose!", .failedText = "Alpha's FoDef rose!",
         .changes = Stages({User(2, 1), User(4, 1)})},
        {.id = 76, .text = "Alpha's FoAtk rose!", .failedText = "Alpha's FoAtk rose!",
         .changes = Stages({User(1, 1), User(5, 2)})},
        {.id = 82, .text = "Alpha's FoAtk rose!", .failedText = "Alpha's FoAtk rose!",
         .changes = Stages({User(1, 1), User(2, 1), User(7, 1)})},
        {.id = 83, .text = "Alpha's FoAtk rose!", .failedText = "Alpha's FoAtk rose!",
         .changes = Stages({User(1, 1), User(7, 1)})},
        {.id = 73, .shows = "nothing can rise", .setup = Given({User(1, 6), User(5, 6)}), .check = 0, .succeeded = 0,
         .text = "Alpha's FoAtk can't go any\\nhigher!", .failedText = "Alpha's FoAtk can't go any\\nhigher!"},
    };
    return cases;
}

// The four refusals at the end share a failed check and unchanged stages but differ in their text.
// A stage at -6 gives the limit text, Water Veil gives its own refusal, which names Beta without
// "Enemy", and a hidden target or a barrier gives kFailed. A change that merges these paths would
// keep the stages right and still break the rows.
const std::vector<EffectCase>& TargetDropCases() {
    static const std::vector<EffectCase> cases = {
        {.id = 12, .text = "Enemy Beta's FoAtk fell!", .failedText = "Enemy Beta's FoAtk fell!",
         .changes = Stages({Target(1, -1)})},
        {.id = 13, .text = "Enemy Beta's FoDef fell!", .failedText = "Enemy Beta's FoDef fell!",
         .changes = Stages({Target(2, -1)})},
        {.id = 14, .text = "Enemy Beta's SpAtk fell!", .failedText = "Enemy Beta's SpAtk fell!",
         .changes = Stages({Target(3, -1)})},
        {.id = 15, .text = "Enemy Beta's SpDef fell!", .failedText = "Enemy Beta's SpDef fell!",
         .changes = Stages({Target(4, -1)})},
        {.id = 16, .text = "Enemy Beta's Speed fell!", .failedText = "Enemy Beta's Speed fell!",
         .changes = Stages({Target(5, -1)})},
        {.id = 44, .text = "Enemy Beta's FoAtk fell by " + By(2) + " stages!",
         .failedText = "Enemy Beta's FoAtk fell by " + By(2) + " stages!", .changes = Stages({Target(1, -2)})},
        {.id = 45, .text = "Enemy Beta's FoDef fell by " + By(2) + " stages!",
         .failedText = "Enemy Beta's FoDef fell by " + By(2) + " stages!", .changes = Stages({Target(2, -2)})},
        {.id = 46, .text = "Enemy Beta's SpAtk fell by " + By(2) + " stages!",
         .failedText = "Enemy Beta's SpAtk fell by " + By(2) + " stages!", .changes = Stages({Target(3, -2)})},
        {.id = 47, .text = "Enemy Beta's SpDef fell by " + By(2) + " stages!",
         .failedText = "Enemy Beta's SpDef fell by " + By(2) + " stages!", .changes = Stages({Target(4, -2)})},
        {.id = 48, .text = "Enemy Beta's Speed fell by " + By(2) + " stages!",
         .failedText = "Enemy Beta's Speed fell by " + By(2) + " stages!", .changes = Stages({Target(5, -2)})},
        {.id = 12, .shows = "at -6: the limit text, not the failure", .setup = Given({Target(1, -6)}), .check = 0,
         .succeeded = 0, .text = "Enemy Beta's FoAtk can't go any\\nlower!",
         .failedText = "Enemy Beta's FoAtk can't go any\\nlower!"},
        {.id = 13, .shows = "Water Veil: its refusal", .setup = [](EffectHarness& h) { h.Target().waterVeilTurns = 2; },
         .check = 0, .succeeded = 0, .text = "Beta's Water Veil prevents\\nstat drops!",
         .failedText = "Beta's Water Veil prevents\\nstat drops!"},
        {.id = 14, .shows = "a target off the field: the failure", .setup = [](EffectHarness& h) { h.Target().hiddenA = 1; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 15, .shows = "a barrier: the failure", .setup = [](EffectHarness& h) { h.Target().magicBarrier = 1; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
    };
    return cases;
}

// draws0 and draws100 are the random draws expected at a chance of 0 and of 100. The chance costs
// a draw even at these two ends, so most rows have 1 for both. Water Veil and ability 305 stop the
// effect before that draw and expect none, while a stage already at -6 is noticed after it: one
// draw, no text, no change. Effects 49, 56 and 62 lower the user's own stages without a chance and
// so draw nothing.
const std::vector<EffectCase>& DamagingSkillCases() {
    // For effects 64 and 65 the first prepared draw, 0, is the chance and the second picks the
    // stat as draw + 1: 2 gives stat 3, SpAtk, and 4 gives stat 5, Speed. At chance 0 the effect
    // ends after the first draw, hence draws0 = 1 beside draws100 = 2. The last row, with a
    // fainted target, fails the check even though effect 29 would only raise the user's own stage.
    static const std::vector<EffectCase> cases = {
        // The target's stages, with the chance.
        {.id = 34, .text = "Enemy Beta's FoAtk fell!", .failedText = kFailed, .draws0 = 1, .draws100 = 1,
         .changes = Stages({Target(1, -1)})},
        {.id = 35, .text = "Enemy Beta's FoDef fell!", .failedText = kFailed, .draws0 = 1, .draws100 = 1,
         .changes = Stages({Target(2, -1)})},
        {.id = 36, .text = "Enemy Beta's SpAtk fell!", .failedText = kFailed, .draws0 = 1, .draws100 = 1,
         .changes = Stages({Target(3, -1)})},
        {.id = 37, .text = "Enemy Beta's SpDef fell!", .failedText = kFailed, .draws0 = 1, .draws100 = 1,
         .changes = Stages({Target(4, -1)})},
        {.id = 38, .text = "Enemy Beta's Speed fell!", .failedText = kFailed, .draws0 = 1, .draws100 = 1,
         .changes = Stages({Target(5, -1)})},
        {.id = 64, .shows = "a random stat, drawn after the chance", .setup = [](EffectHarness&) { SetNextDraws({0, 2}); },
         .text = "Enemy Beta's SpAtk fell!", .failedText = kFailed, .draws0 = 1, .draws100 = 2,
         .changes = Stages({Target(3, -1)})},
        {.id = 77, .text = "Enemy Beta's SpDef fell by " + By(2) + " stages!", .failedText = kFailed, .draws0 = 1,
         .draws100 = 1, .changes = Stages({Target(4, -2)})},
        {.id = 78, .text = "Enemy Beta's Accuracy fell!", .failedText = kFailed, .draws0 = 1, .draws100 = 1,
         .changes = Stages({Target(7, -1)})},
        {.id = 34, .shows = "Water Veil: silent, no draw", .setup = [](EffectHarness& h) { h.Target().waterVeilTurns = 1; },
         .failedText = kFailed},
        {.id = 35, .shows = "the shield of ability 305: no draw", .setup = [](EffectHarness& h) { h.Target().ability = 305; },
         .failedText = kFailed},
        {.id = 36, .shows = "at -6: silent", .setup = Given({Target(3, -6)}), .failedText = kFailed, .draws0 = 1,
         .draws100 = 1},
        // The user's own stages.
        {.id = 29, .text = "Alpha's FoAtk rose!", .failedText = kFailed, .draws0 = 1, .draws100 = 1,
         .changes = Stages({User(1, 1)})},
        {.id = 30, .text = "Alpha's FoDef rose!", .failedText = kFailed, .draws0 = 1, .draws100 = 1,
         .changes = Stages({User(2, 1)})},
        {.id = 31, .text = "Alpha's SpAtk rose!", .failedText = kFailed, .draws0 = 1, .draws100 = 1,
         .changes = Stages({User(3, 1)})},
        {.id = 32, .text = "Alpha's SpDef rose!", .failedText = kFailed, .draws0 = 1, .draws100 = 1,
         .changes = Stages({User(4, 1)})},
        {.id = 33, .text = "Alpha's Speed rose!", .failedText = kFailed, .draws0 = 1, .draws100 = 1,
         .changes = Stages({User(5, 1)})},
        {.id = 49, .text = "Alpha's FoDef fell!", .failedText = kFailed, .changes = Stages({User(2, -1), User(4, -1)})},
        {.id = 56, .text = "Alpha's SpAtk fell by " + By(2) + " stages!", .failedText = kFailed,
         .changes = Stages({User(3, -2)})},
        {.id = 62, .text = "Alpha's FoAtk fell!", .failedText = kFailed, .changes = Stages({User(1, -1), User(2, -1)})},
        {.id = 63, .text = "Alpha's FoAtk rose!", .failedText = kFailed, .draws0 = 1, .draws100 = 1,
         .changes = Stages({User(1, 1), User(2, 1), User(3, 1), User(4, 1), User(5, 1)})},
        {.id = 65, .shows = "a random stat after the chance", .setup = [](EffectHarness&) { SetNextDraws({0, 4}); },
         .text = "Alpha's Speed rose!", .failedText = kFailed, .draws0 = 1, .draws100 = 2,
         .changes = Stages({User(5, 1)})},
        {.id = 56, .shows = "at -6: silent", .setup = Given({User(3, -6)}), .failedText = kFailed},
        {.id = 29, .shows = "a target off the field: no draw", .setup = [](EffectHarness& h) { h.Target().fainted = 1; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
    };
    return cases;
}

// Effects 84 and 85 draw only to pick a stat, so their counts are the same for both chances. A
// pick is draw + 1 and is repeated until it can be used: for effect 84 the draws 5, 8 and 6 name
// stats 6, 9 and 7, the first two are turned down, and Accuracy rises after three draws.
const std::vector<EffectCase>& OwnRuleCases() {
    static const std::vector<EffectCase> cases = {
        {.id = 84, .shows = "draws until a stat can rise; 6 and 9 are failed tries",
         .setup = [](EffectHarness&) { SetNextDraws({5, 8, 6}); },
         .text = "Alpha's Accuracy rose by " + By(2) + " stages!", .failedText = kFailed, .draws0 = 3, .draws100 = 3,
         .changes = Stages({User(7, 2)})},
        {.id = 84, .shows = "Evasion can be picked", .setup = [](EffectHarness&) { SetNextDraws({7}); },
         .text = "Alpha's Evasion rose by " + By(2) + " stages!", .failedText = kFailed, .draws0 = 1,
         .draws100 = 1, .changes = Stages({User(8, 2)})},
        {.id = 85, .shows = "only Speed can rise",
         .setup = [](EffectHarness& h) {
             // Given returns a function, and setup holds just one, so it is called on the spot to
             // combine the stages with the prepared draws.
             Given({User(1, 6), User(2, 6), User(3, 6), User(4, 6)})(h);
             // The draws 0 to 3 name stats 1 to 4, which stand at 6 and are turned down; 4 names
             // stat 5, Speed. That makes the five draws the row expects. If no stat could rise,
             // there would be nothing for the picking to settle on, so a setup should leave one
             // free.
             SetNextDraws({0, 1, 2, 3, 4});
         },
         .text = "Alpha's Speed rose!", .failedText = kFailed, .draws0 = 5, .draws100 = 5,
         .changes = Stages({User(5, 1)})},
        {.id = 87, .shows = "half the max HP for FoAtk at its top", .text = "Alpha's FoAtk rose by " + By(6) + " stages!",
         .failedText = "Alpha's FoAtk rose by " + By(6) + " stages!",
         .changes = [](EffectBytes& b) {
             // The stage goes from 0 straight to 6, and the text counts the stages really gained,
             // hence By(6).
             b.battler[0].statStages[1] = 6;
             // 55 is half the user's max HP, subtracted from the HP before the use. The next row
             // starts with exactly 55 and expects a failed check, so the price can't take the last
             // HP. The cast is needed because the subtraction is done in int.
             b.slot[0].hp = int16_t(b.slot[0].hp - 55);
         }},
        {.id = 87, .shows = "at exactly half HP: failure", .setup = [](EffectHarness& h) { h.UserSlot().hp = 55; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 87, .shows = "FoAtk at its top: no HP paid, the limit text", .setup = Given({User(1, 6)}), .check = 0,
         .succeeded = 0, .text = "Alpha's FoAtk can't go any\\nhigher!",
         .failedText = "Alpha's FoAtk can't go any\\nhigher!"},
        {.id = 89, .text = "Enemy Beta's FoAtk fell by " + By(2) + " stages!", .failedText = kFailed,
         .changes = Stages({Target(1, -2), Target(3, -2)})},
        {.id = 89, .shows = "ability 296 on either side", .setup = [](EffectHarness& h) { h.User().ability = 296; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 89, .shows = "a lone second ailment is moved first",
         .setup = [](EffectHarness& h) { h.TargetSlot().ailment2 = 3; },
         .text = "Enemy Beta's FoAtk fell by " + By(2) + " stages!", .failedText = kFailed,
         .changes = [](EffectBytes& b) {
             // Stages also returns a function; calling it at once on b lets this row add the
             // ailment changes to the two drops.
             Stages({Target(1, -2), Target(3, -2)})(b);
             // The setup puts 3 in the second ailment alone. The use is expected to shift it to
             // the first place and empty the second, besides lowering the stages.
             b.slot[1].ailment1 = 3;
             b.slot[1].ailment2 = 0;
         }},
        {.id = 131, .shows = "stages to 0 but Crit Rate",
         .setup = Given({Target(1, 2), Target(5, -3), Target(7, 1), Target(8, -1), Target(9, 1)}),
         .text = "Enemy Beta's status changes have\\nreturned to normal!", .failedText = kFailed,
         .changes = Stages({Target(1, 0), Target(5, 0), Target(7, 0), Target(8, 0)})},
        {.id = 131, .shows = "a barrier: silent", .setup = [](EffectHarness& h) {
             // A stage of 2 gives the clear something to remove. As the row lists no changes,
             // FoAtk must still be 2 afterwards; without this line the row would pass even if the
             // barrier were ignored.
             Given({Target(1, 2)})(h);
             // Unlike in the drop rows above, a barrier doesn't fail the check of effect 131: the
             // row leaves check at its passing default and expects no text.
             h.Target().magicBarrier = 1;
         },
         .failedText = kFailed},
    };
    return cases;
}

// A stage that is set in setup but not named in changes must stay as it was, and several rows rely
// on that. In the row for effect 192 the user has FoAtk 2 and FoDef 1 and the target SpAtk -1:
// FoAtk and SpAtk trade places, giving the user 0 and -1 and the target 2 and 0, while FoDef must
// keep its 1. Crit Rate, stat 9, is set in the rows for 196, 212 and 218 for the same purpose.
const std::vector<EffectCase>& ExchangeCases() {
    // The averages for 193 and 195 are integer divisions that cut toward zero: 101 and 50 give 151
    // / 2 = 75, and -3 and 0 give -3 / 2 = -1, not -2. A copy replaces stages instead of adding to
    // them, so in the row for 212 the user's SpDef falls from 3 to the target's 0.
    static const std::vector<EffectCase> cases = {
        {.id = 192, .setup = Given({User(1, 2), User(2, 1), Target(3, -1)}),
         .text = "Alpha switched all changes to\\nits FoAtk and SpAtk with its target!", .failedText = kFailed,
         .changes = Stages({User(1, 0), User(3, -1), Target(1, 2), Target(3, 0)})},
        {.id = 194, .setup = Given({User(2, 2), User(1, 1), Target(4, -1)}),
         .text = "Alpha switched all changes to\\nits FoDef and SpDef with its target!", .failedText = kFailed,
         .changes = Stages({User(2, 0), User(4, -1), Target(2, 2), Target(4, 0)})},
        {.id = 193, .setup = [](EffectHarness& h) { h.User().stats[1] = 101, h.Target().stats[1] = 50; },
         .text = "Alpha shared its power with its\\ntarget!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[0].stats[1] = b.battler[1].stats[1] = 75; }},
        {.id = 195, .setup = [](EffectHarness& h) { h.User().stats[4] = -3, h.Target().stats[4] = 0; },
         .text = "Alpha shared its guard with its\\ntarget!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[0].stats[4] = b.battler[1].stats[4] = -1; }},
        {.id = 193, .shows = "the user off the field", .setup = [](EffectHarness& h) { h.User().onField = 0; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 196, .shows = "both dolls' stages but Crit Rate",
         .setup = Given({User(1, 2), User(8, 3), User(9, 2), Target(5, -2), Target(7, 1), Target(9, 1)}),
         .text = "All stat changes were eliminated!", .failedText = kFailed,
         .changes = Stages({User(1, 0), User(8, 0), Target(5, 0), Target(7, 0)})},
        {.id = 196, .shows = "works with nobody opposite", .setup = [](EffectHarness& h) { h.Target().onField = 0; },
         .text = "All stat changes were eliminated!", .failedText = kFailed},
        {.id = 200, .text = "Alpha's SpDef rose!", .failedText = "Alpha's SpDef rose!",
         .changes = [](EffectBytes& b) {
             b.battler[0].statStages[4] = 1;
             // Effect 200 does two things, the SpDef raise and this mark, and the text speaks only
             // of the first.
             b.battler[0].charged = 1;
         }},
        {.id = 201, .text = "Alpha's FoAtk rose!", .failedText = "Alpha's FoAtk rose!",
         .changes = Stages({User(1, 1), User(3, 1)})},
        {.id = 201, .shows = "Aurora doubles", .setup = [](EffectHarness&) { GetFieldState().weather = WeatherAurora; },
         .text = "Alpha's FoAtk rose by " + By(2) + " stages!", .failedText = "Alpha's FoAtk rose by " + By(2) + " stages!",
         .changes = Stages({User(1, 2), User(3, 2)})},
        {.id = 201, .shows = "suppressed Calm does not", .setup = [](EffectHarness&) {
             // The weather must be set together with the suppression: Calm stays in the field
             // state, but the row expects raises of 1, not the 2 that Aurora gives in the row
             // before.
             GetFieldState().weather = WeatherCalm;
             GetFieldState().weatherSuppressed = 1;
         },
         .text = "Alpha's FoAtk rose!", .failedText = "Alpha's FoAtk rose!", .changes = Stages({User(1, 1), User(3, 1)})},
        {.id = 202, .setup = [](EffectHarness& h) { h.User().stats[1] = 80, h.User().stats[2] = 40; },
         .text = "Alpha switched its FoAtk and\\nFoDef!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[0].stats[1] = 40, b.battler[0].stats[2] = 80; }},
        {.id = 212, .shows = "the target's stages copied but Crit Rate",
         .setup = Given({User(4, 3), User(9, 1), Target(1, 2), Target(8, -1), Target(9, 2)}),
         .text = "Alpha copied Enemy Beta's\\nstat changes!", .failedText = kFailed,
         .changes = Stages({User(1, 2), User(4, 0), User(8, -1)})},
        {.id = 218, .shows = "the target's stages inverted but Crit Rate",
         .setup = Given({Target(1, 2), Target(8, -1), Target(9, 1)}),
         .text = "Alpha inverted Enemy Beta's\\nstatus changes!", .failedText = kFailed,
         .changes = Stages({Target(1, -2), Target(8, 1)})},
        {.id = 226, .text = "Alpha's Speed fell!", .failedText = kFailed, .changes = Stages({User(5, -1)})},
        {.id = 234, .text = "Alpha's FoAtk fell by " + By(2) + " stages!", .failedText = kFailed,
         .changes = Stages({User(1, -2)})},
        {.id = 232, .text = "Enemy Beta's FoAtk rose by " + By(2) + " stages!", .failedText = kFailed,
         .changes = [](EffectBytes& b) {
             Stages({Target(1, 2), Target(3, 2)})(b);
             // The mark belongs to the target, whose FoAtk and SpAtk the same use raises by 2. The
             // text of the row is the first raise; the message about the reaper comes last and is
             // checked in a test of its own below.
             b.battler[1].shinigamiMark = 1;
         }},
        {.id = 232, .shows = "possessed and unable to rise", .setup = [](EffectHarness& h) {
             // Both conditions are needed for the failed check. With the mark set but the stages
             // free to rise, the effect still passes, as TheReaperPossessesOnce shows with its
             // second use.
             Given({Target(1, 6), Target(3, 6)})(h);
             h.Target().shinigamiMark = 1;
         },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 233, .shows = "the stat the mark names", .setup = [](EffectHarness&) { SetUserMark(3); },
         .text = "Alpha's SpAtk rose by " + By(2) + " stages!", .failedText = "Alpha's SpAtk rose by " + By(2) + " stages!",
         .changes = Stages({User(3, 2)})},
        {.id = 233, .shows = "no mark, no stage", .setup = [](EffectHarness&) { SetUserMark(0); }, .check = 0,
         .succeeded = 0},
    };
    return cases;
}

// Here and in the next five tests the loop adds nothing to the rows, so a new case on the
// canonical pair needs only a new row in the matching table.
TEST(StatStageEffects, SingleStatSelfRaises) {
    for (const EffectCase& row : SelfRaiseCases()) ExpectEffectCase(row);
}

TEST(StatStageEffects, MultiStatSelfChanges) {
    for (const EffectCase& row : MultiStatCases()) ExpectEffectCase(row);
}

TEST(StatStageEffects, TargetDropsShowTheirRefusalsNotTheFailure) {
    for (const EffectCase& row : TargetDropCases()) ExpectEffectCase(row);
}

TEST(StatStageEffects, DamagingSkillsDrawTheirChanceOnlyAfterTheCheckPassed) {
    for (const EffectCase& row : DamagingSkillCases()) ExpectEffectCase(row);
}

TEST(StatStageEffects, RandomRaisesHalfHPPriceDoubleDropAndReset) {
    for (const EffectCase& row : OwnRuleCases()) ExpectEffectCase(row);
}

TEST(StatStageEffects, ExchangesAveragesCopiesClearsAndInversions) {
    for (const EffectCase& row : ExchangeCases()) ExpectEffectCase(row);
}

// Raise sound 58, drop sound 59: one per glow.
TEST(StatStageEffects, AGroupGlowsOnceAndEffect71LowersSpeedWithAGlowOfItsOwn) {
    // The sounds are listed in the order played. Effect 70 makes three raises and two drops but
    // only two sounds, 58 and then 59, and effect 89 lowers two stages with a single 59. One sound
    // per stage would give five and two.
    const std::vector<std::pair<uint16_t, std::vector<int>>> cases = {
        {72, {58}}, {66, {58}}, {70, {58, 59}}, {71, {58, 59}}, {89, {59}}, {201, {58}}, {7, {58}}};
    for (const auto& [id, sounds] : cases) {
        SCOPED_TRACE(id);
        // Built inside the loop so that an id doesn't start with the stages the one before it
        // left. The comparison below is with the whole list of sounds, so leftovers of an earlier
        // use would break it.
        EffectHarness h;
        h.Use(id, 100);
        EXPECT_EQ(GetHeadlessBattleLog().sounds, sounds);
    }
}

TEST(StatStageEffects, EachChangeOfAGroupShowsItsOwnText) {
    EffectHarness h;
    const EffectUse use = h.Use(70, 100);
    // Order matters, since the vectors are compared entry by entry: the three raises first, then
    // the two drops, though the raises share one glow. By(2) yields the bytes 0x82 0x51, which is
    // why the count can't be typed as a plain 2.
    const std::vector<std::string> expected = {
        "Alpha's FoAtk rose by " + By(2) + " stages!", "Alpha's SpAtk rose by " + By(2) + " stages!",
        "Alpha's Speed rose by " + By(2) + " stages!", "Alpha's FoDef fell!", "Alpha's SpDef fell!"};
    EXPECT_EQ(use.messages, expected);
    EXPECT_EQ(GetSkillRuleTables().ruleStep, 10);
}

TEST(StatStageEffects, TheReaperPossessesOnce) {
    EffectHarness h;
    EffectUse use = h.Use(232, 100);
    EXPECT_EQ(use.messages.back(), "Enemy Beta has been possessed by the\\nreaper...");
    // Used again on the same harness on purpose, so the mark and the raised stages of the first
    // use are still there. The check passes because the stages, now at 2, can still rise.
    use = h.Use(232, 100);
    EXPECT_EQ(use.check, 1);
    EXPECT_EQ(use.messages.size(), 2u);  // the two raises, no second curse
    // 2 from the first use and 2 from the second: being possessed already blocks the curse but not
    // the raises.
    EXPECT_EQ(h.Target().statStages[1], 4);
}

TEST(StatStageEffects, InvertingAlsoRewritesTheTargetsStageSnapshot) {
    EffectHarness h;
    SetStatStage(h.Target(), 3, StatSpeed);
    // Taken after the stage is set, so the target's snapshot holds 3 for Speed before the use. The
    // expected -3 then shows that the inversion reached the snapshot and not only the live stage.
    SnapshotStatStages(1);
    h.Use(218, 100);
    EXPECT_EQ(GetSkillSharedState().statSnapshot[1][StatSpeed], -3);
}

TEST(StatStageEffects, EffectsWithoutAFailurePathRunTheirChangesAfterAFailedCheck) {
    for (uint16_t id : {200, 201, 233}) {
        SCOPED_TRACE(id);
        EffectHarness h;
        // Only effect 233 follows the mark; 5 points it at Speed. The harness has to come first,
        // since the mark is written into the puppet of the live battle.
        SetUserMark(5);
        // These four stages cover the three effects together: 200 raises SpDef, 201 raises FoAtk
        // and SpAtk, and 233 raises Speed through the mark. At 6 none of them can go up, whichever
        // id is running.
        SetStatStage(h.User(), 6, StatFoAtk);
        SetStatStage(h.User(), 6, StatSpAtk);
        SetStatStage(h.User(), 6, StatSpDef);
        SetStatStage(h.User(), 6, StatSpeed);
        const EffectUse use = h.Use(id, 100, 0, true);
        // An assertion rather than an expectation, so that the test stops before FirstText is
        // asked of a use without messages.
        ASSERT_FALSE(use.messages.empty());
        // The fragment leaves out the stat name, so one comparison fits all three ids. It appears
        // in the limit text but not in kFailed, which is the difference this test is about.
        EXPECT_NE(use.FirstText().find("can't go any"), std::string::npos);
    }
}

TEST(GuardChecks, TheProtectionChanceFallsWithTheChain) {
    // 100 / (2n + 1): 100, 33, 20, 14 percent; one draw each time.
    const std::vector<std::tuple<int, uint32_t, int>> cases = {
        {0, 99, 1}, {1, 32, 1}, {1, 33, 0}, {2, 19, 1}, {2, 20, 0}, {3, 13, 1}, {3, 14, 0}};
    // The draw must be below the chance. With a chain of 1 the chance is 100 / 3 = 33, so 32
    // succeeds and 33 fails; with a chain of 3 it is 100 / 7 = 14, so 13 succeeds and 14 fails. A
    // chain of 0 gives 100, which even the draw 99 stays under.
    for (const auto& [chain, draw, answer] : cases) {
        SCOPED_TRACE(testing::Message() << "chain " << chain << ", draw " << draw);
        EffectHarness h;
        h.User().protectChain = chain;
        SetNextDraws({draw});
        const int before = GetBattleState().randomDraws;
        EXPECT_EQ(h.Check(167), answer);
        EXPECT_EQ(GetSkillSharedState().effectSucceeded, answer);
        // Counted as a difference, so draws made before the check don't matter. The chain of 0
        // must draw as well, though its result is certain; skipping that draw would shift the
        // random numbers that follow.
        EXPECT_EQ(GetBattleState().randomDraws - before, 1);
    }
}

TEST(GuardChecks, TheAlwaysCheckWorksWithNobodyOpposite) {
    EffectHarness h;
    h.Target().onField = 0;
    // Cleared first, so that the 1 expected below must have been written by the check itself.
    GetSkillSharedState().effectSucceeded = 0;
    EXPECT_EQ(h.Check(92), 1);
    EXPECT_EQ(GetSkillSharedState().effectSucceeded, 1);
}

}  // namespace
