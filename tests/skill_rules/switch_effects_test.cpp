// Blow-away and withdrawal effects: one use per row on the canonical pair (a
// wild battle, one puppet a side, unless a row benches a second puppet or
// makes it an operator battle), then the phase queue and command packets that
// every path that switches or escapes leaves.
#include <gtest/gtest.h>

#include <cstring>

#include "battle/battle_phase.h"
#include "battle/command_packet.h"
#include "battle/skill_exec.h"
#include "effect_harness.h"
#include "skill_rules/skill_rules.h"

namespace {

// Exercises the skill effects that make a puppet leave the field, by force or by its own choice.
// The tables check one use at a time for its text, its check result and the command written on the
// battler. The later tests look at what that command sets in motion: the phases queued for the
// rest of the turn, the packet of the side that leaves, and the escape phase stepped to its end.
// Setups change the global battle state, so they have to run after the harness has been built.
const char* const kFailed = "But the skill failed.";
const char* const kRanAway = "Alpha ran away!";

// An operator battle without a bench, which the rows use as the case where no replacement can come
// in.
void Operator(EffectHarness&) { GetBattleState().battleType = BattleOperator; }
// A second puppet that can come in on `side`.
void Bench(int side) { GetBattleSide(side).slots[1].puppet = MakePuppet({kPlainSpecies, 50, 0, "Gamma"}); }
void OperatorWithBench(int side) {
    GetBattleState().battleType = BattleOperator;
    Bench(side);
}
// Joins several setups into one, run in the order given. The steps are copied into a vector
// because the array behind the initializer_list doesn't outlive the call, while the returned
// function does.
auto With(std::initializer_list<std::function<void(EffectHarness&)>> steps) {
    std::vector<std::function<void(EffectHarness&)>> list(steps);
    return [list](EffectHarness& h) {
        for (const auto& step : list) step(h);
    };
}
std::function<void(EffectHarness&)> TargetBench = [](EffectHarness&) { OperatorWithBench(1); };
std::function<void(EffectHarness&)> UserBench = [](EffectHarness&) { OperatorWithBench(0); };

// The captures are by value because the function outlives this call. In the rows, 3 is expected on
// a target that is blown away and 2 on a user that withdraws or runs.
auto Command(int side, uint8_t command) {
    return [=](EffectBytes& b) { b.battler[side].command = command; };
}

// The two effects treat an obstacle differently. Without a replacement, or against the fountain of
// life, effect 57 fails its check and shows kFailed; effect 58 comes after a hit, so its check
// still passes and it leaves out the blow-away without a text. The row with a target already
// leaving expects its command to stay 2 instead of being overwritten by 3.
const std::vector<EffectCase>& BlowAwayCases() {
    static const std::vector<EffectCase> cases = {
        {.id = 57, .shows = "a wild puppet without a party is blown away", .text = "Enemy Beta was blown away!",
         .failedText = kFailed, .changes = Command(1, 3)},
        {.id = 57, .shows = "an operator's puppet is replaced without a text", .setup = TargetBench,
         .failedText = kFailed, .changes = Command(1, 3)},
        {.id = 57, .shows = "an operator without replacement", .setup = Operator, .check = 0, .succeeded = 0,
         .text = kFailed, .failedText = kFailed},
        {.id = 57, .shows = "the fountain of life", .setup = [](EffectHarness& h) { h.Target().fountainOfLife = 1; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 57, .shows = "a target already leaving", .setup = [](EffectHarness& h) { h.Target().command = 2; },
         .failedText = kFailed},
        {.id = 58, .shows = "blown away after the hit", .text = "Enemy Beta was blown away!", .failedText = kFailed,
         .changes = Command(1, 3)},
        {.id = 58, .shows = "replaced in an operator battle", .setup = TargetBench, .failedText = kFailed,
         .changes = Command(1, 3)},
        {.id = 58, .shows = "no replacement: the damage stays, nothing else", .setup = Operator,
         .failedText = kFailed},
        {.id = 58, .shows = "ability 301", .setup = [](EffectHarness& h) { h.Target().ability = 301; },
         .failedText = kFailed},
        {.id = 58, .shows = "ability 183", .setup = [](EffectHarness& h) { h.Target().ability = 183; },
         .failedText = kFailed},
        {.id = 58, .shows = "a barrier", .setup = [](EffectHarness& h) { h.Target().magicBarrier = 1; },
         .failedText = kFailed},
        {.id = 58, .shows = "the fountain of life", .setup = [](EffectHarness& h) { h.Target().fountainOfLife = 1; },
         .failedText = kFailed},
    };
    return cases;
}

// The ability sits on the target but holds the user: rows with it expect restrictTurns 2 on side 0
// and no command there.
void Restrained(EffectHarness& h) { h.Target().ability = 376; }

// Effect 60 can run from a wild battle without a bench; effect 61 can't, and fails its check
// there. That is why the restrained row of 61 also benches a puppet: without one the check would
// fail before the restraint came into play. Ability 376 holds the user with a text, item 358 holds
// it silently, and the user's ability 293 or the target's ability 160 lifts the one or the other.
const std::vector<EffectCase>& WithdrawCases() {
    static const std::vector<EffectCase> cases = {
        {.id = 60, .shows = "runs from a wild battle", .text = kRanAway, .failedText = kFailed,
         .changes = Command(0, 2)},
        {.id = 60, .shows = "withdraws in an operator battle", .setup = UserBench, .failedText = kFailed,
         .changes = Command(0, 2)},
        {.id = 60, .shows = "no replacement", .setup = Operator, .failedText = kFailed},
        {.id = 60, .shows = "restrained by ability 376", .setup = Restrained,
         .text = "Alpha was restrained by Enemy Beta!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[0].restrictTurns = 2; }},
        {.id = 60, .shows = "ability 293 ignores the restraint",
         .setup = With({Restrained, [](EffectHarness& h) { h.User().ability = 293; }}), .text = kRanAway,
         .failedText = kFailed, .changes = Command(0, 2)},
        {.id = 60, .shows = "the target's item 358 holds the user", .failedText = kFailed, .targetItem = 358},
        {.id = 60, .shows = "ability 160 lets item 358 go",
         .setup = [](EffectHarness& h) { h.Target().ability = 160; }, .text = kRanAway, .failedText = kFailed,
         .changes = Command(0, 2), .targetItem = 358},
        {.id = 60, .shows = "a user already leaving", .setup = [](EffectHarness& h) { h.User().command = 3; },
         .failedText = kFailed},
        {.id = 61, .shows = "passes its stages on", .setup = [](EffectHarness&) { Bench(0); }, .failedText = kFailed,
         .changes =
             [](EffectBytes& b) {
                 b.battler[0].command = 2;
                 // Sets effect 61 apart from effect 60, whose rows expect the command alone.
                 b.battler[0].keepStages = 1;
             }},
        {.id = 61, .shows = "no wild-battle exception", .check = 0, .succeeded = 0, .text = kFailed,
         .failedText = kFailed},
        {.id = 61, .shows = "restrained", .setup = With({Restrained, [](EffectHarness&) { Bench(0); }}),
         .text = "Alpha was restrained by Enemy Beta!", .failedText = kFailed,
         .changes = [](EffectBytes& b) { b.battler[0].restrictTurns = 2; }},
    };
    return cases;
}

// Builds the expectation for effect 86: both attack stages at -1, then whatever the row adds for
// the withdrawal.
auto Dropped(std::function<void(EffectBytes&)> more = nullptr) {
    return [=](EffectBytes& b) {
        b.battler[1].statStages[StatFoAtk] = -1;
        b.battler[1].statStages[StatSpAtk] = -1;
        // The default is an empty function, and calling an empty std::function throws, so the rows
        // that expect only the drops depend on this test.
        if (more) more(b);
    };
}

// The drops and the withdrawal are separate steps. Without a replacement, against a restraint or
// with a target that chose to switch, the drops stay and only the withdrawal is left out. Under
// Water Veil nothing can drop, the check fails, and the user doesn't leave either.
const std::vector<EffectCase>& DropThenWithdrawCases() {
    static const std::vector<EffectCase> cases = {
        {.id = 86, .shows = "drops, then runs from a wild battle", .text = "Enemy Beta's FoAtk fell!",
         .failedText = kFailed, .changes = Dropped(Command(0, 2))},
        {.id = 86, .shows = "drops, then withdraws", .setup = UserBench, .text = "Enemy Beta's FoAtk fell!",
         .failedText = kFailed, .changes = Dropped(Command(0, 2))},
        {.id = 86, .shows = "drops, no replacement", .setup = Operator, .text = "Enemy Beta's FoAtk fell!",
         .failedText = kFailed, .changes = Dropped()},
        {.id = 86, .shows = "Water Veil: no drop, no withdrawal",
         .setup = [](EffectHarness& h) { h.Target().waterVeilTurns = 3; }, .check = 0, .succeeded = 0,
         .text = kFailed, .failedText = kFailed},
        {.id = 86, .shows = "a target that chose to switch: drops, the user stays",
         .setup = [](EffectHarness& h) { h.Target().command = 2; }, .text = "Enemy Beta's FoAtk fell!",
         .failedText = kFailed, .changes = Dropped()},
        {.id = 86, .shows = "drops, then restrained", .setup = Restrained, .text = "Enemy Beta's FoAtk fell!",
         .failedText = kFailed,
         .changes = Dropped([](EffectBytes& b) { b.battler[0].restrictTurns = 2; })},
    };
    return cases;
}

TEST(SwitchEffects, BlowingTheTargetAway) {
    for (const EffectCase& row : BlowAwayCases()) ExpectEffectCase(row);
}

TEST(SwitchEffects, TheUserWithdrawing) {
    for (const EffectCase& row : WithdrawCases()) ExpectEffectCase(row);
}

TEST(SwitchEffects, LoweringTheAttacksThenWithdrawing) {
    for (const EffectCase& row : DropThenWithdrawCases()) ExpectEffectCase(row);
}

// --- The phase queue and the command packets ------------------------------------------------

constexpr uint8_t kSkill = uint8_t(BattlePhase::PhaseSkillFirst);
// Switches, send-outs, both skills, end of turn, next turn.
const std::vector<uint8_t> kSwitchTurn = {kSkill, 10, 4, 11, 4, 12, 13, 14, 5, 0};
// The same turn as kSwitchTurn with phase 7, the escape, put in right after the skill. The rest
// moves back by one place, which pushes the closing 0 out of the ten entries compared.
const std::vector<uint8_t> kEscapeTurn = {kSkill, 7, 10, 4, 11, 4, 12, 13, 14, 5};
// Just the running skill phase that the test itself puts in; the zeros are the cleared rest of the
// queue.
const std::vector<uint8_t> kUntouched = {kSkill, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Two questions decide the mark: whether the puppet is replaced or the battle is left, and whether
// this was forced on it. The Dragged values belong to effects 57 and 58, the plain ones to 60, 61
// and 86.
enum PacketMark : uint8_t { NoMark, Replace, ReplaceDragged, Leave, LeaveDragged };

struct LeavePath {
    uint16_t id;
    const char* shows;
    // May be null, which means the canonical wild battle as it stands; the loop tests for that
    // before calling.
    std::function<void(EffectHarness&)> setup;
    std::vector<uint8_t> queue;  // entries 0-9 afterwards
    int side;                    // the side whose packet is marked
    PacketMark mark;
};

CommandPacket ExpectedPacket(PacketMark mark) {
    CommandPacket packet{};
    // The packets are compared byte by byte. The braces above need not clear padding between
    // fields, while memset does.
    std::memset(&packet, 0, sizeof packet);
    // An unmarked packet is zero throughout, so it has to be returned before switchSlot is set;
    // the 255 is expected with the other four marks alike.
    if (mark == NoMark) return packet;
    packet.switchSlot = 255;
    packet.draggedOut = mark == ReplaceDragged || mark == LeaveDragged ? 1 : 0;
    packet.leaveFlag = mark == Leave || mark == LeaveDragged ? 1 : 0;
    return packet;
}

// Comparing raw bytes also catches a write to a field that ExpectedPacket doesn't name, and gives
// the test values it can print when they differ.
std::vector<uint8_t> Bytes(const CommandPacket& packet) {
    const auto* p = reinterpret_cast<const uint8_t*>(&packet);
    return {p, p + sizeof packet};
}

TEST(SwitchEffects, EveryPathWritesTheRestOfTheTurnAndMarksThePacket) {
    // The last row separates two rules: effect 86 in a wild battle takes the escape even with a
    // puppet on the bench, whereas effect 61 in the same setup switches.
    const std::vector<LeavePath> paths = {
        {57, "wild blow-away", nullptr, kEscapeTurn, 1, LeaveDragged},
        {57, "operator blow-away", TargetBench, kSwitchTurn, 1, ReplaceDragged},
        {58, "wild blow-away after the hit", nullptr, kEscapeTurn, 1, LeaveDragged},
        {58, "operator blow-away after the hit", TargetBench, kSwitchTurn, 1, ReplaceDragged},
        {58, "no replacement", Operator, kUntouched, 1, NoMark},
        {60, "running from a wild battle", nullptr, kEscapeTurn, 0, Leave},
        {60, "withdrawal", UserBench, kSwitchTurn, 0, Replace},
        {60, "restrained", Restrained, kUntouched, 0, NoMark},
        {61, "withdrawal passing the stages", [](EffectHarness&) { Bench(0); }, kSwitchTurn, 0, Replace},
        {86, "running after the drops", nullptr, kEscapeTurn, 0, Leave},
        {86, "withdrawal after the drops", UserBench, kSwitchTurn, 0, Replace},
        {86, "a bench in a wild battle: running wins", [](EffectHarness&) { Bench(0); }, kEscapeTurn, 0, Leave},
    };
    for (const LeavePath& path : paths) {
        SCOPED_TRACE(testing::Message() << "effect " << path.id << ": " << path.shows);
        EffectHarness h;
        if (path.setup) path.setup(h);
        // Queue and packets are cleared after the setup and before the use, so that what is found
        // afterwards was written by the use.
        ClearBattlePhaseQueue();
        uint8_t* queue = GetBattlePhaseQueue();
        queue[0] = kSkill;
        for (int side = 0; side < 2; ++side) std::memset(&GetCommandPacket(side), 0, sizeof(CommandPacket));
        const EffectUse use = h.Use(path.id, 100);
        EXPECT_GT(use.frames, 0);
        EXPECT_EQ(std::vector<uint8_t>(queue, queue + 10), path.queue);
        EXPECT_EQ(Bytes(GetCommandPacket(path.side)), Bytes(ExpectedPacket(path.mark)));
        // The other side's packet must stay zero, which would show a mark written to the wrong
        // side.
        EXPECT_EQ(Bytes(GetCommandPacket(1 - path.side)), Bytes(ExpectedPacket(NoMark)));
    }
}

// Running from a wild battle marks an escape that cannot fail: the escape
// phase starts from its first step (whatever step an earlier escape left) and
// its roll succeeds even for a far slower puppet and the highest draw.
TEST(SwitchEffects, RunningFromAWildBattleEscapesWithoutFail) {
    for (const uint16_t id : {uint16_t(60), uint16_t(86)}) {
        SCOPED_TRACE(testing::Message() << "effect " << id);
        EffectHarness h;
        h.Target().statStages[StatSpeed] = 4;  // far faster: a plain escape has a chance of 10
        BattleState& state = GetBattleState();
        // Cleared so that the 1 expected after the use can't be left over.
        state.sureEscape = 0;
        state.escapeStep = 3;  // left at the escape message by an earlier escape
        ClearBattlePhaseQueue();
        uint8_t* queue = GetBattlePhaseQueue();
        queue[0] = kSkill;
        for (int side = 0; side < 2; ++side) std::memset(&GetCommandPacket(side), 0, sizeof(CommandPacket));
        h.Use(id, 100);
        EXPECT_EQ(state.escapeStep, 0);
        EXPECT_EQ(state.sureEscape, 1);
        // Stops the test if the escape isn't next, since popping the queue and stepping would then
        // follow some other phase.
        ASSERT_EQ(queue[1], uint8_t(BattlePhase::PhaseEscape));

        PopBattlePhase(queue);  // the skill phase has ended
        SetNextDraws({99});     // the roll's draw: no plain escape succeeds with it
        // Read after the use, so that only the draws of the escape phase are counted.
        const int drawsBefore = h.battle.Draws();
        // The limit of 300 makes a phase that never ends fail the test instead of hanging it.
        ASSERT_TRUE(h.battle.StepUntil([&] { return h.battle.Phase() != uint8_t(BattlePhase::PhaseEscape); }, 300));
        // A sure escape still makes its roll; it just can't lose it.
        EXPECT_EQ(h.battle.Draws() - drawsBefore, 1);
        EXPECT_EQ(h.battle.LastMessage(), "Ran away from Wild Rival!");
        EXPECT_EQ(h.battle.Phase(), uint8_t(BattlePhase::PhaseResult));
    }
}

TEST(SwitchEffects, TheRestraintShowsTheTargetsAbilityBanner) {
    EffectHarness h;
    h.Target().ability = 376;
    h.Use(60, 100);
    // The loop below would pass on an empty list, so a missing banner has to be caught here.
    EXPECT_FALSE(GetHeadlessBattleLog().banners.empty());
    for (int side : GetHeadlessBattleLog().banners) EXPECT_EQ(side, 1);
    // By the end of the use the banner's frame count must have run down to 0, not merely have been
    // started.
    EXPECT_EQ(GetBattleState().bannerFrames[1], 0);
}

}  // namespace
