// Whole battles of the harness parties, from the opening to the return phase.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "battle/battle_runner.h"
#include "battle/command_packet.h"
#include "battle/skill_exec.h"
#include "battle_fixture.h"
#include "skill_rules/skill_rules.h"

namespace {

// A battle that never ends comes back with finished unset after this many frames instead of
// hanging the test.
constexpr int kFrameCap = 100000;

const std::vector<PuppetSpec> kPartyX = {{kPlainSpecies, 50, 0, "Ash"}, {kPlainSpecies, 46, 0, "Birch"},
                                         {kFormSpecies, 48, 0, "Cedar"}};
const std::vector<PuppetSpec> kPartyY = {{kPlainSpecies, 49, 0, "Dune"}, {kDisguiseSpecies, 50, 0, "Elm"},
                                         {kPlainSpecies, 47, 0, "Fir"}};

class WholeBattle : public ::testing::Test {
protected:
    void SetUp() override { RegisterSkillRules(); }
    // The rule hooks and the two player settings are global and outlive a battle object, so they
    // are put back here. Otherwise an AI chosen by one test would play in the next.
    void TearDown() override {
        ResetSkillRuleHooks();
        SetHeadlessPlayer(0, kScriptedPlayer);
        SetHeadlessPlayer(1, kScriptedPlayer);
    }

    struct Outcome {
        BattleRunResult run{};
        uint64_t hash;
        std::vector<std::string> messages;
    };

    // An operator battle of AI against AI.
    Outcome Fight(uint32_t seed, int aiA, int aiB) {
        HeadlessBattle battle(kPartyX, kPartyY, seed, BattleOperator);
        UseFastHeadlessMessages(true);
        // Side 1 takes its AI from the battle state and side 0 from the headless player setting,
        // so the two levels are set in different places.
        GetBattleState().aiLevel = uint8_t(aiB);
        SetHeadlessPlayer(0, aiA);
        // Braced initialisers are evaluated from left to right, so the battle has run to its end
        // before the hash and the messages are taken. Reordering the fields of Outcome would break
        // this.
        Outcome out{RunBattleToEnd(kFrameCap), HashBattleSides(), battle.Messages()};
        return out;
    }
};

TEST_F(WholeBattle, EveryBattleEndsAndTheSameSeedGivesTheSameBattle) {
    for (uint32_t seed = 0; seed < 1000; ++seed) {
        // The pair of levels repeats every nine seeds and covers each combination; seed 5 gives 2
        // and 1. The reruns at every tenth seed still reach all nine pairs, as 10 and 9 share no
        // factor.
        const int aiA = int(seed % 3), aiB = int((seed / 3) % 3);
        const Outcome first = Fight(seed, aiA, aiB);
        ASSERT_TRUE(first.run.finished) << "seed " << seed;
        EXPECT_TRUE(first.run.result == 1 || first.run.result == 2) << "seed " << seed;
        if (seed % 10 != 0) continue;  // every tenth seed again
        const Outcome again = Fight(seed, aiA, aiB);
        EXPECT_EQ(again.hash, first.hash) << "seed " << seed;
        EXPECT_EQ(again.run.draws, first.run.draws) << "seed " << seed;
        EXPECT_EQ(again.messages, first.messages) << "seed " << seed;
    }
}

TEST_F(WholeBattle, TheLoserHasNoPuppetLeftThatCanFight) {
    const Outcome out = Fight(11, 1, 2);
    ASSERT_TRUE(out.run.finished);
    const int loser = out.run.result == 1 ? 1 : 0;
    // The battle object inside Fight is already gone, so this relies on the global sides keeping
    // their final state until another battle is built.
    EXPECT_EQ(SumPartyHP(GetBattleSide(loser)), 0);
    EXPECT_GT(SumPartyHP(GetBattleSide(1 - loser)), 0);
    EXPECT_EQ(GetHeadlessBattleLog().messages.back(), out.run.result == 1 ? "Defeated Rival!" : "Lost to Rival...");
}

// A network battle seen from both machines: each is side 0 to itself, with
// the host flags swapped. Both sides play scripted (no AI runs in network
// battles), so the two runs must mirror each other draw for draw.
struct MirrorEnd {
    int draws, turns;
    uint8_t result;
    std::vector<int16_t> hp[2];
    int32_t faintStamp[2];
};

MirrorEnd RunNetworkBattle(const std::vector<PuppetSpec>& own, const std::vector<PuppetSpec>& peer, uint32_t seed,
                           uint8_t ownHostFlag) {
    HeadlessBattle battle(own, peer, seed, BattleNetwork);
    UseFastHeadlessMessages(true);
    GetBattleSide(0).hostFlag = ownHostFlag;
    GetBattleSide(1).hostFlag = uint8_t(1 - ownHostFlag);
    const BattleRunResult run = RunBattleToEnd(kFrameCap);
    // A fatal assertion cannot be used in a function that returns a value, so an unfinished run is
    // reported here and its figures are still returned.
    EXPECT_TRUE(run.finished);
    MirrorEnd end{run.draws, run.turns, run.result, {}, {}};
    for (int s = 0; s < 2; ++s) {
        // HP is recorded for the whole party in slot order, so a difference in a puppet that is
        // off the field shows up too.
        for (const BattleSlot& slot : GetBattleSide(s).slots) end.hp[s].push_back(slot.puppet.hp);
        end.faintStamp[s] = GetBattler(s).faintStamp;
    }
    return end;
}

TEST_F(WholeBattle, ANetworkBattleSeenFromEitherSideDrawsAlikeAndEndsMirrored) {
    // Equal speeds on both sides make every order a drawn tie.
    const std::vector<PuppetSpec> x = {{kPlainSpecies, 50, 0, "Host1"}, {kPlainSpecies, 50, 0, "Host2"}};
    const std::vector<PuppetSpec> y = {{kPlainSpecies, 50, 0, "Guest1"}, {kPlainSpecies, 45, 0, "Guest2"}};
    for (uint32_t seed : {1u, 2u, 3u, 77u, 1234u}) {
        const MirrorEnd host = RunNetworkBattle(x, y, seed, 1);
        const MirrorEnd guest = RunNetworkBattle(y, x, seed, 0);
        // Makes sure that the battle lasted long enough for the comparison to mean something.
        EXPECT_GT(host.turns, 2) << "seed " << seed;
        EXPECT_EQ(host.draws, guest.draws) << "seed " << seed;
        EXPECT_EQ(host.turns, guest.turns) << "seed " << seed;
        EXPECT_EQ(host.hp[0], guest.hp[1]) << "seed " << seed;
        EXPECT_EQ(host.hp[1], guest.hp[0]) << "seed " << seed;
        EXPECT_EQ(host.faintStamp[0], guest.faintStamp[1]) << "seed " << seed;
        // Each result is from the machine's own view, so 1 and 2 change places and a tie stays 0.
        const uint8_t mirrored = guest.result == 1 ? 2 : guest.result == 2 ? 1 : 0;
        EXPECT_EQ(host.result, mirrored) << "seed " << seed;
    }
}

TEST_F(WholeBattle, ARefusedPeerCommandEndsTheBattleInsteadOfBeingUsed) {
    HeadlessBattle battle(kPartyX, kPartyY, 5, BattleNetwork);
    ASSERT_TRUE(battle.StepToPhase(BattlePhase::PhaseCommand, 5000));
    // Stands in for the network exchange from here on and writes the peer's packet as if it had
    // arrived. It is replaced only after the command phase is reached, so the opening runs with
    // the normal service.
    GetBattleSceneServices().ExchangeBattleCommand = [] {
        CommandPacket& peer = GetCommandPacket(1);
        peer.argument = 9;  // no such skill slot
        return 0;
    };
    battle.StepFrame();
    EXPECT_EQ(battle.Phase(), uint8_t(BattlePhase::PhaseResult));
    // The argument 9 was never copied from the packet to the battler, which still holds -1 for no
    // skill.
    EXPECT_EQ(GetBattler(1).commandArg, -1);
}

// --- Loops ----------------------------------------------------------------------

TEST_F(WholeBattle, WatchingForLoopsChangesNoBattle) {
    for (uint32_t seed : {3u, 14u, 15u}) {
        // Runs first and keeps copies, because the battle built next overwrites the global sides.
        // The setup below repeats Fight's by hand with the same levels, 1 for side 0 and 2 for
        // side 1.
        const Outcome plain = Fight(seed, 1, 2);
        HeadlessBattle battle(kPartyX, kPartyY, seed, BattleOperator);
        UseFastHeadlessMessages(true);
        GetBattleState().aiLevel = 2;
        SetHeadlessPlayer(0, 1);
        BattleLoopWatch watch;
        int lastTurn = 0;
        bool loop = false;
        const BattleRunResult run = RunBattleWhile(kFrameCap, [&] {
            // The callback is asked repeatedly within a turn, but the watch must see each turn
            // start once. Seeing the same start again would look like a repeated turn.
            if (GetBattleState().turnCount == lastTurn) return true;
            lastTurn = GetBattleState().turnCount;
            loop = watch.AtTurnStart(lastTurn);
            return !loop;
        });
        EXPECT_FALSE(loop) << "seed " << seed;
        EXPECT_TRUE(run.finished) << "seed " << seed;
        EXPECT_EQ(HashBattleSides(), plain.hash) << "seed " << seed;
        EXPECT_EQ(run.draws, plain.run.draws) << "seed " << seed;
        EXPECT_EQ(battle.Messages(), plain.messages) << "seed " << seed;
    }
}

// Turn starts given as texts: a battle loops once a stretch of turns from turn
// 33 on has been played twice in a row.
TEST(BattleLoopWatch, AStretchPlayedTwiceInARowFromTurn33IsALoop) {
    struct Case {
        const char* name;
        std::function<std::string(int)> state;  // of each turn start
        int shownAt, first, last;               // shownAt 0: never a loop
    };
    const auto unique = [](int turn) { return "turn " + std::to_string(turn); };
    // A loop is known at the start that follows its second pass, so a stretch of n turns shows at
    // its first turn plus 2n: 33 + 2 = 35, 33 + 6 = 39, 50 + 4 = 54. The turns named are those of
    // the first pass. In the fourth case turn 44 would have to match turn 40 to complete the
    // second pass, but it is unique, so no loop is found.
    const Case cases[] = {
        {"the same turn over and over", [](int) { return std::string("A"); }, 35, 33, 33},
        {"three turns over and over", [](int t) { return std::string(1, char('A' + t % 3)); }, 39, 33, 35},
        {"a repeat that begins late",
         [&](int t) { return t < 50 ? unique(t) : std::string(1, char('A' + t % 2)); }, 54, 50, 51},
        {"a stretch played once, then other turns",
         [&](int t) { return t >= 40 && t < 44 ? std::string(1, char('A' + t % 2)) : unique(t); }, 0, 0, 0},
        {"no turn start like another", unique, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A new watch for each case keeps the turn starts of one from matching those of another.
        BattleLoopWatch watch;
        int shownAt = 0;
        for (int turn = 1; turn <= 120 && shownAt == 0; ++turn)
            if (watch.AddTurnStart(turn, c.state(turn))) shownAt = turn;
        EXPECT_EQ(shownAt, c.shownAt) << c.name;
        EXPECT_EQ(watch.firstTurn, c.first) << c.name;
        EXPECT_EQ(watch.lastTurn, c.last) << c.name;
    }
}

}  // namespace
