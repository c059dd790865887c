/*
 * Plays one skill effect in a headless battle and reports what came of it. Building a harness
 * registers the rules and puts two wrappers over the scene's message callbacks; their typing state
 * sits in globals, so harnesses share it. A use then runs the check and the stepped apply, and
 * takes the difference in draw count and message list around them. ExpectEffectCase repeats a
 * table row on three harnesses built one after another and compares raw byte snapshots around the
 * first use.
 */
#include "effect_harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "battle/battle_random.h"
#include "battle/battle_services.h"
#include "battle/skill_exec.h"
#include "skill_rules/skill_rules.h"

namespace {

// A typewriter that types each new text for kTypingFrames frames; the
// headless one underneath records it.
int (*g_headlessTypewriter)(const char*, uint8_t, uint8_t);
void (*g_headlessClear)();
std::string g_typing;
int g_typedFrames = 0;

// Answers 1 for the first three calls with a text and 0 from the fourth on, until another text
// comes or the window is cleared.
int TypingTypewriter(const char* text, uint8_t advance, uint8_t close) {
    const std::string t = text ? text : "";
    if (t != g_typing) {
        g_typing = t;
        g_typedFrames = 0;
    }
    g_headlessTypewriter(text, advance, close);
    return ++g_typedFrames <= kTypingFrames ? 1 : 0;
}

// Forgetting the text as well lets the same sentence, shown again after a clear, be typed from its
// first frame.
void ClearTypingWindow() {
    g_typing.clear();
    g_typedFrames = 0;
    g_headlessClear();
}

}  // namespace

int PeekDraw(int ahead, int bound) {
    // drawIndex is the entry last used, so with drawIndex 127 the next draw, ahead 1, reads entry
    // 0.
    const BattleRandomTable& table = GetBattleRandomTable();
    // A refill regenerates the same block, so the table can be read ahead.
    return int(table.values[(table.drawIndex + ahead) % 128] % uint32_t(bound + 1));
}

void SetNextDraws(const std::vector<uint32_t>& values) {
    BattleRandomTable& table = GetBattleRandomTable();
    // Values are stored raw and reduced modulo bound + 1 by the draw, so 33 drawn with bound 99
    // stays 33.
    for (size_t i = 0; i < values.size(); ++i) table.values[(table.drawIndex + 1 + i) % 128] = values[i];
}

EffectBytes CaptureEffectBytes() {
    EffectBytes bytes;
    // DescribeByteChanges compares raw memory, padding included, so the bytes start from a known
    // value.
    std::memset(&bytes, 0, sizeof bytes);
    for (int s = 0; s < 2; ++s) {
        bytes.battler[s] = GetBattler(s);
        bytes.slot[s] = BattlerSlot(GetBattler(s));
    }
    bytes.field = GetFieldState();
    return bytes;
}

std::string DescribeByteChanges(const EffectBytes& expected, const EffectBytes& actual) {
    std::ostringstream out;
    auto compare = [&](const char* what, const void* a, const void* b, size_t size) {
        const auto* x = static_cast<const uint8_t*>(a);
        const auto* y = static_cast<const uint8_t*>(b);
        for (size_t i = 0; i < size; ++i)
            if (x[i] != y[i]) out << what << "+" << i << ": expected " << int(x[i]) << ", got " << int(y[i]) << "\n";
    };
    for (int s = 0; s < 2; ++s) {
        compare(s == 0 ? "battler[0]" : "battler[1]", &expected.battler[s], &actual.battler[s], sizeof(Battler));
        compare(s == 0 ? "slot[0]" : "slot[1]", &expected.slot[s], &actual.slot[s], sizeof(PuppetSlot));
    }
    compare("field", &expected.field, &actual.field, sizeof(FieldState));
    return out.str();
}

EffectHarness::EffectHarness(uint32_t seed, uint16_t userItem, uint16_t targetItem)
    : battle(userItem, targetItem, seed) {
    RegisterSkillRules();
    BattleSceneServices& scene = GetBattleSceneServices();
    // The old pointers must be saved before the wrappers go in, or TypingTypewriter would call
    // itself without end. The battle member is already built here.
    g_headlessTypewriter = scene.RunMessageTypewriter;
    g_headlessClear = scene.ClearMessageWindow;
    scene.RunMessageTypewriter = TypingTypewriter;
    scene.ClearMessageWindow = ClearTypingWindow;
    g_typing.clear();
    g_typedFrames = 0;
    GetSkillSharedState().effectSucceeded = 0;
}

EffectHarness::~EffectHarness() { ResetSkillRuleHooks(); }

int EffectHarness::Check(uint16_t effectId, int side) { return RunSkillRuleCheck(effectId, side); }

// The steps restart at 0 but effectSucceeded is left alone, so the apply sees what the check or
// the caller put there. Answers of 1, 1, 0 return 3.
int EffectHarness::Apply(uint16_t effectId, int chance, int side, int cap) {
    SkillRuleTables& tables = GetSkillRuleTables();
    tables.ruleStep = 0;
    tables.subStep = 0;
    for (int frame = 1; frame <= cap; ++frame)
        if (RunSkillRuleApply(effectId, side, chance) != 1) return frame;
    return -1;
}

EffectUse EffectHarness::Use(uint16_t effectId, int chance, int side, bool failCheck) {
    EffectUse use;
    const int drawsBefore = GetBattleState().randomDraws;
    use.check = Check(effectId, side);
    use.succeeded = GetSkillSharedState().effectSucceeded;
    // Done after use.succeeded is read, so the result still holds the check's own value.
    if (failCheck) GetSkillSharedState().effectSucceeded = 0;
    const size_t shown = battle.Messages().size();
    use.frames = Apply(effectId, chance, side);
    use.draws = GetBattleState().randomDraws - drawsBefore;
    use.messages.assign(battle.Messages().begin() + long(shown), battle.Messages().end());
    return use;
}

void ExpectEffectCase(const EffectCase& row) {
    SCOPED_TRACE(testing::Message() << "effect " << row.id << ": " << row.shows);
    {
        EffectHarness h(row.seed, row.userItem, row.targetItem);
        if (row.setup) row.setup(h);
        // Taken after setup, so a row's changes name only what the use writes, check included; a
        // byte changed but not named there fails the row.
        EffectBytes expected = CaptureEffectBytes();
        if (row.changes) row.changes(expected);
        const EffectUse use = h.Use(row.id, 100);
        EXPECT_EQ(use.check, row.check);
        EXPECT_EQ(use.succeeded, row.succeeded);
        EXPECT_EQ(use.FirstText(), row.text);
        EXPECT_EQ(use.draws, row.draws100) << "at chance 100";
        EXPECT_GT(use.frames, 0) << "the apply did not end within " << kEffectFrameCap << " frames";
        const EffectBytes actual = CaptureEffectBytes();
        EXPECT_EQ(DescribeByteChanges(expected, actual), "");
    }
    {
        EffectHarness h(row.seed, row.userItem, row.targetItem);
        if (row.setup) row.setup(h);
        const EffectUse use = h.Use(row.id, 0);
        EXPECT_EQ(use.draws, row.draws0) << "at chance 0";
        EXPECT_GT(use.frames, 0);
    }
    {
        EffectHarness h(row.seed, row.userItem, row.targetItem);
        if (row.setup) row.setup(h);
        const EffectUse use = h.Use(row.id, 100, 0, true);
        EXPECT_EQ(use.FirstText(), row.failedText) << "after a failed check";
        EXPECT_GT(use.frames, 0);
    }
}
