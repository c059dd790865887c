// Effects that restrict the opposing doll, one use per row on the canonical
// pair (both puppets know skill 1 in slot 0 and skill 2 in slot 1): the lock to
// the last skill, attacking skills only, no leaving, the curse of the last
// skill, the SP drain, the claim, and the seal of two random skills.
#include <gtest/gtest.h>

#include "battle/skill_exec.h"
#include "effect_harness.h"
#include "skill_rules/skill_rules.h"

namespace {

// Runs each restricting effect once per table row, then uses separate tests for what a row does
// not stage, such as a swapped target or a doll that leaves between check and apply. A row's setup
// edits the harness, the effect runs, and its changes function turns a set of bytes into the state
// expected afterwards. In those bytes index 0 is the user and 1 the target. Check must pass before
// Apply, so tests that run the two apart either call Check or set its success by hand.
const char* const kFailed = "But the skill failed.";

// Makes a setup that sets the slot the target used last: -1 stands for no last skill, 2 is a slot
// without a skill and 7 lies beyond the four slots. The slot is captured by copy because the row
// calls the function after LastUsed has returned.
auto LastUsed(int slot) {
    return [=](EffectHarness& h) { h.Target().lastUsedSlot = slot; };
}

const std::vector<EffectCase>& RestrictionCases() {
    // C++ wants the named fields in the order EffectCase declares them. Refused rows set check and
    // succeeded to 0, the others keep the defaults. A changes function lists only what the effect
    // writes, not what setup wrote. In these texts \\n is a backslash and an n, not a line break.
    static const std::vector<EffectCase> cases = {
        {.id = 173, .shows = "held to its last skill for 3 turns", .setup = LastUsed(1),
         .text = "Enemy Beta is carried away and can\\nonly use Skill002!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[1].lockTurns = 3, b.battler[1].lockSlot = 1; }},
        {.id = 173, .shows = "4 turns when the user came out second",
         .setup = [](EffectHarness& h) { h.Target().lastUsedSlot = 0, h.User().switchOrderIndex = 1; },
         .text = "Enemy Beta is carried away and can\\nonly use Skill001!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[1].lockTurns = 4, b.battler[1].lockSlot = 0; }},
        {.id = 173, .shows = "a skill refused only for repeating may be held to",
         .setup = [](EffectHarness& h) { h.Target().lastUsedSlot = 0, h.Target().claimFlag = 1; },
         .text = "Enemy Beta is carried away and can\\nonly use Skill001!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[1].lockTurns = 3, b.battler[1].lockSlot = 0; }},
        {.id = 173, .shows = "no last skill", .setup = LastUsed(-1), .check = 0, .succeeded = 0, .text = kFailed,
         .failedText = kFailed},
        {.id = 173, .shows = "a lock already running",
         .setup = [](EffectHarness& h) { h.Target().lastUsedSlot = 0, h.Target().lockTurns = 1; }, .check = 0,
         .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 173, .shows = "its last skill is cursed",
         .setup = [](EffectHarness& h) {
             // The curse has to be running (2 turns) and to name the slot used last (0) for the
             // lock to be refused. The row with claimFlag uses the same last slot and is accepted.
             h.Target().lastUsedSlot = 0, h.Target().curseTurns = 2, h.Target().cursedSlotA = 0;
         },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 174, .shows = "attacking skills only for 3 turns",
         .text = "Enemy Beta is too excited and can only\\nuse attacking Skills!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[1].tauntTurns = 3; }},
        {.id = 174, .shows = "already taunted", .setup = [](EffectHarness& h) { h.Target().tauntTurns = 1; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 183, .shows = "the user's flag holds the target", .text = "Enemy Beta can't be switched out!",
         .failedText = kFailed, .changes = [](EffectBytes& b) { b.battler[0].noLeave = 1; }},
        {.id = 183, .shows = "already held", .setup = [](EffectHarness& h) { h.User().noLeave = 1; }, .check = 0,
         .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 183, .shows = "a target off the field", .setup = [](EffectHarness& h) { h.Target().onField = 0; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 207, .shows = "its last skill cursed for 4 turns, the second slot kept",
         .setup = [](EffectHarness& h) { h.Target().lastUsedSlot = 1, h.Target().cursedSlotB = 3; },
         .text = "Enemy Beta has had their\\nSkill002 cursed!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[1].curseTurns = 4, b.battler[1].cursedSlotA = 1; }},
        {.id = 207, .shows = "no last skill", .setup = LastUsed(-1), .check = 0, .succeeded = 0, .text = kFailed,
         .failedText = kFailed},
        {.id = 207, .shows = "a curse already running",
         .setup = [](EffectHarness& h) { h.Target().lastUsedSlot = 0, h.Target().curseTurns = 1; }, .check = 0,
         .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 213, .shows = "4 SP off its last skill; an enemy is named \"Enemy\" alone", .setup = LastUsed(0),
         .text = "Enemy's Skill001\\nSP is reduced!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[1].skillSP[0] = 6, b.slot[1].spLeft[0] = 6; }},
        {.id = 213, .shows = "not below 0",
         .setup = [](EffectHarness& h) { h.Target().lastUsedSlot = 1, h.Target().skillSP[1] = 2; },
         .text = "Enemy's Skill002\\nSP is reduced!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[1].skillSP[1] = 0, b.slot[1].spLeft[1] = 0; }},
        {.id = 213, .shows = "no SP left",
         .setup = [](EffectHarness& h) { h.Target().lastUsedSlot = 0, h.Target().skillSP[0] = 0; }, .check = 0,
         .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 213, .shows = "an empty slot", .setup = LastUsed(2), .check = 0, .succeeded = 0, .text = kFailed,
         .failedText = kFailed},
        {.id = 213, .shows = "a damaged slot number reads nothing", .setup = LastUsed(7), .check = 0,
         .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 219, .shows = "the user named first", .text = "Alpha claimed Enemy Beta!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[1].claimFlag = 1; }},
        {.id = 219, .shows = "already claimed", .setup = [](EffectHarness& h) { h.Target().claimFlag = 1; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 225, .shows = "two skills: both sealed, drawing past the empty slots",
         .setup = [](EffectHarness&) { SetNextDraws({1, 2, 3, 1, 0}); },
         .text = "Enemy Beta's Skill002\\nand Skill001 are sealed!", .failedText = kFailed, .draws0 = 5, .draws100 = 5,
         .changes =
             [](EffectBytes& b) {
                 // Traced with the draws 1, 2, 3, 1, 0: slot 1 has a skill and is sealed first, 2
                 // and 3 are empty, the second 1 is already taken, and 0 is sealed second. That
                 // makes the five draws, and the text names the skills in the order drawn.
                 b.battler[1].curseTurns = 4, b.battler[1].cursedSlotA = 1, b.battler[1].cursedSlotB = 0;
             }},
        {.id = 225, .shows = "one skill only", .setup = [](EffectHarness& h) { h.Target().skills[1] = 0; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 225, .shows = "skills counted from the first slot",
         .setup = [](EffectHarness& h) { h.Target().skills[1] = 0, h.Target().skills[2] = 1; }, .check = 0,
         .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 225, .shows = "a curse already running", .setup = [](EffectHarness& h) { h.Target().curseTurns = 2; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
    };
    return cases;
}

TEST(RestrictionEffects, EachEffectOnTheCanonicalPair) {
    for (const EffectCase& row : RestrictionCases()) ExpectEffectCase(row);
}

// The target holds skill 1 in slot 0, so giving that skill effect 173 makes its last skill a lock
// itself. The same last slot is accepted in the table, where the skill is an ordinary one.
TEST(RestrictionEffects, HoldingAndSealingAreRefusedForASkillOfTheirOwnKind) {
    ScopedSkill lock(1, 0, 2, 173);
    EffectHarness h;
    h.Target().lastUsedSlot = 0;
    EXPECT_EQ(h.Use(173, 100).FirstText(), kFailed);
    EXPECT_EQ(h.Target().lockTurns, 0);
}

// The third argument of Use makes side 1 the user, so the doll behind h.User() is the one drained,
// and its last slot is the one that counts.
TEST(RestrictionEffects, AnOwnTargetIsNamedInTheSPText) {
    EffectHarness h;
    h.User().lastUsedSlot = 1;
    const EffectUse use = h.Use(213, 100, 1);
    EXPECT_EQ(use.FirstText(), "Alpha's Skill002\\nSP is reduced!");
    // Slot 1 starts at 20 SP and loses 4, the same amount that takes slot 0 from 10 to 6 in the
    // table.
    EXPECT_EQ(h.User().skillSP[1], 16);
}

// With all four slots empty the seal can find no skill, which pins its limit: 1024 draws, then the
// failure text, while the curse it began stays in place.
TEST(RestrictionEffects, TheSealGivesUpAfter1024MissesKeepingWhatItDrew) {
    EffectHarness h;
    // The skills are gone after a passed check: no draw finds one.
    GetSkillSharedState().effectSucceeded = 1;
    for (int slot = 0; slot < 4; ++slot) h.Target().skills[slot] = 0;
    // Peeked before Apply, which uses the draws up. This is the 1024th draw to come, from 0 to 3,
    // one value per slot.
    const int lastDraw = PeekDraw(1024, 3);
    const int before = GetBattleState().randomDraws;
    // The count before the call is also the index of the first message that Apply adds.
    const size_t shown = h.battle.Messages().size();
    EXPECT_GT(h.Apply(225, 100), 0);
    EXPECT_EQ(GetBattleState().randomDraws - before, 1024);
    // ASSERT leaves the test when no message was added, so the index on the next line stays in
    // range.
    ASSERT_GT(h.battle.Messages().size(), shown);
    EXPECT_EQ(h.battle.Messages()[shown], kFailed);
    EXPECT_EQ(h.Target().curseTurns, 4);
    // The last value drawn remains as the cursed slot although that slot holds no skill.
    EXPECT_EQ(h.Target().cursedSlotA, lastDraw);
}

TEST(RestrictionEffects, TheTargetGoneAfterThePassedCheckEndsSilently) {
    for (uint16_t id : {173, 174, 183, 207, 225}) {
        SCOPED_TRACE(id);
        EffectHarness h;
        // Effects 173 and 207 fail their check without a last skill, so one is set for every id.
        h.Target().lastUsedSlot = 0;
        // ASSERT ends the whole test here, since the steps below only make sense after a passed
        // check.
        ASSERT_EQ(h.Check(id), 1);
        // Cleared only after the check, because 183 refuses a target that is already off the
        // field.
        h.Target().onField = 0;
        // Captured after onField is cleared, so the comparison shows what Apply changes and not
        // the test's own edit.
        const EffectBytes before = CaptureEffectBytes();
        EXPECT_EQ(h.Apply(id, 100), 1);
        EXPECT_EQ(DescribeByteChanges(before, CaptureEffectBytes()), "");
    }
}

}  // namespace
