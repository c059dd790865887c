#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "battle/command_packet.h"
#include "battle/skill_exec.h"
#include "battle_fixture.h"

namespace {

uint8_t P(BattlePhase phase) { return uint8_t(phase); }

TEST(PhaseQueue, PoppingMovesEveryEntryUpAndKeepsTheLastByte) {
    uint8_t* queue = GetBattlePhaseQueue();
    for (int i = 0; i < kPhaseQueueSize; ++i) queue[i] = uint8_t(i + 1);
    EXPECT_EQ(PopBattlePhase(queue), 2);
    EXPECT_EQ(queue[14], 16);
    EXPECT_EQ(queue[15], 17);
    EXPECT_EQ(queue[16], 17);
}

TEST(PhaseQueue, PoppingAnEmptyQueueMakesLoadingCurrentAndTheIntroFollows) {
    HeadlessBattle battle({{kPlainSpecies}}, {{kPlainSpecies}}, 1);
    uint8_t* queue = GetBattlePhaseQueue();
    std::memset(queue, 0, kPhaseQueueSize);
    queue[0] = P(BattlePhase::PhaseEscape);
    battle.StepFrame();  // the escape phase, alone in the queue, ends and pops
    EXPECT_EQ(battle.Phase(), P(BattlePhase::PhaseLoad));
    battle.StepFrame();  // nothing is loading
    EXPECT_EQ(battle.Phase(), P(BattlePhase::PhaseIntroSetup));
}

struct FadeCase {
    uint8_t direction;
    int32_t startLevel;
    int framesToPop;
    int32_t endLevel;
};

// Rows print by what tells them apart (printed as raw bytes, the padding
// would be read unwritten).
void PrintTo(const FadeCase& c, std::ostream* os) {
    *os << "direction " << int(c.direction) << " from " << c.startLevel;
}

class PhaseFadeCases : public ::testing::TestWithParam<FadeCase> {};

TEST_P(PhaseFadeCases, FadesByItsStepAndPopsAtTheEnd) {
    const FadeCase& c = GetParam();
    HeadlessBattle battle({{kPlainSpecies}}, {{kPlainSpecies}}, 1);
    StartFade(c.direction);
    GetBattlePhaseQueue()[1] = P(BattlePhase::PhaseResult);
    GetBattleState().fadeLevel = c.startLevel;
    int frames = 0;
    while (battle.Phase() == P(BattlePhase::PhaseFade) && frames < 100) {
        battle.StepFrame();
        ++frames;
    }
    EXPECT_EQ(frames, c.framesToPop);
    EXPECT_EQ(GetBattleState().fadeLevel, c.endLevel);
    EXPECT_EQ(battle.Phase(), P(BattlePhase::PhaseResult));
}

INSTANTIATE_TEST_SUITE_P(Fades, PhaseFadeCases,
                         ::testing::Values(FadeCase{1, 0, 1, 0},        // already clear: pops at once
                                           FadeCase{1, 255, 11, 0},     // 255 - 10 x 24 = 15, then 0
                                           FadeCase{1, 24, 1, 0},       // exactly one step left ends it
                                           FadeCase{0, 0, 11, 255},     // 10 x 24 = 240, then held at 255
                                           FadeCase{0, 250, 1, 255}));

TEST(PhaseMachine, DrawsAfterEveryPhaseButLoadingSetUpExitAndReturn) {
    HeadlessBattle battle({{kPlainSpecies}}, {{kPlainSpecies}}, 1);
    for (int phase = 0; phase < 25; ++phase) {
        uint8_t* queue = GetBattlePhaseQueue();
        std::memset(queue, P(BattlePhase::PhaseTurnStart), kPhaseQueueSize);
        queue[0] = uint8_t(phase);
        GetBattleState().fadeDirection = 2;  // a fade that never moves
        const bool drawn = battle.StepFrame();
        const bool hidden = phase == 0 || phase == 2 || phase == 18 || phase == 19 || phase > 19;
        EXPECT_EQ(drawn, !hidden) << "phase " << phase;
        EXPECT_EQ(GetBattleState().displayedPhase, BattlePhase(phase));
    }
}

TEST(PhaseMachine, APhaseValueAbove19RunsNothing) {
    HeadlessBattle battle({{kPlainSpecies}}, {{kPlainSpecies}}, 1);
    uint8_t* queue = GetBattlePhaseQueue();
    queue[0] = 20;
    queue[1] = 7;
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(battle.StepFrame());
    EXPECT_EQ(queue[0], 20);
    EXPECT_EQ(queue[1], 7);
}

TEST(PhaseMachine, TheOpeningFadesInSendsOutAndStartsTheFirstTurn) {
    HeadlessBattle battle({{kPlainSpecies, 50, 0, "Down", 0}, {kPlainSpecies, 40, 0, "Ready"}}, {{kFormSpecies, 20}}, 3);
    battle.StepFrame();  // loading: nothing pending
    EXPECT_EQ(battle.Phase(), P(BattlePhase::PhaseIntroSetup));
    GetFieldState().weather = WeatherCalm;
    battle.StepFrame();
    const uint8_t* queue = GetBattlePhaseQueue();
    EXPECT_EQ(queue[0], P(BattlePhase::PhaseFade));
    EXPECT_EQ(queue[1], P(BattlePhase::PhaseIntroMessage));
    EXPECT_EQ(queue[2], P(BattlePhase::PhaseSendOut));
    EXPECT_EQ(queue[3], P(BattlePhase::PhaseTurnStart));
    EXPECT_EQ(GetFieldState().weather, WeatherNone);  // the field starts afresh
    EXPECT_EQ(GetBattleState().switchFirst, &GetBattleSide(1));
    EXPECT_EQ(GetBattleState().fadeLevel, 255);

    ASSERT_TRUE(battle.StepToPhase(BattlePhase::PhaseCommand));
    EXPECT_EQ(GetBattleState().fadeLevel, 0);
    EXPECT_EQ(GetBattleSide(0).activeIndex, 1);  // the first puppet that can fight
    EXPECT_STREQ(GetBattler(0).shownName, "Ready");
    EXPECT_TRUE(IsBattlerActive(GetBattler(0)));
    EXPECT_TRUE(IsBattlerActive(GetBattler(1)));
    EXPECT_EQ(GetBattleState().turnCount, 1);
    EXPECT_EQ(GetBattleState().firstTurnStarted, 1);
    EXPECT_EQ(GetBattler(0).turnsOnField, 1);
}

TEST(PhaseMachine, ATurnRunsItsPlanBackToTheNextTurnStart) {
    HeadlessBattle battle({{kPlainSpecies}}, {{kPlainSpecies}}, 3);
    ASSERT_TRUE(battle.StepToPhase(BattlePhase::PhaseCommand));
    Battler& b = GetBattler(0);
    b.chosenSkill = 2;
    b.commandArg = 1;
    b.damageThisTurn = 30;
    b.actedThisTurn = 1;
    GetBattler(1).faintStamp = 4;
    GetBattler(1).ability = 117;
    battle.StepFrame();  // the plan is written
    const uint8_t plan[] = {7, 8, 9, 10, 4, 11, 4, 12, 13, 14, 5};
    EXPECT_EQ(0, std::memcmp(GetBattlePhaseQueue(), plan, sizeof plan));
    ASSERT_TRUE(battle.StepToPhase(BattlePhase::PhaseCommand));
    EXPECT_EQ(GetBattleState().turnCount, 2);
    // The headless player took the first usable skill over the set choice.
    EXPECT_EQ(b.lastChosenSkill, 1);
    EXPECT_EQ(b.chosenSkill, 0);
    EXPECT_EQ(b.lastCommandArg, 0);
    EXPECT_EQ(b.commandArg, 0);  // kept
    EXPECT_EQ(b.damageLastTurn, 30);
    EXPECT_EQ(b.damageThisTurn, 0);
    EXPECT_EQ(b.actedThisTurn, 0);
    EXPECT_EQ(b.turnParity, 1);  // toggled twice since the send-out
    EXPECT_EQ(GetBattler(1).faintStamp, 0);
    EXPECT_EQ(GetFieldState().weatherSuppressed, 1);
}

TEST(PhaseMachine, TheClosingSequenceFadesOutAndReturns) {
    HeadlessBattle battle({{kPlainSpecies}}, {{kPlainSpecies}}, 3);
    uint8_t* queue = GetBattlePhaseQueue();
    queue[0] = P(BattlePhase::PhaseResult);
    queue[1] = P(BattlePhase::PhaseWrapUp);
    queue[2] = P(BattlePhase::PhaseExit);
    // A wild battle's result has no text: 30 frames, then it ends.
    ASSERT_TRUE(battle.StepToPhase(BattlePhase::PhaseAftermath, 40));
    battle.StepFrame();
    EXPECT_EQ(battle.Phase(), P(BattlePhase::PhaseWrapUp));
    battle.StepFrame();
    EXPECT_EQ(battle.Phase(), P(BattlePhase::PhaseFade));
    EXPECT_EQ(GetBattleState().fadeStep, 12);
    EXPECT_EQ(GetBattleState().fadeDirection, 0);
    const int before = battle.frames;
    ASSERT_TRUE(battle.StepToPhase(BattlePhase::PhaseReturnScene));
    EXPECT_EQ(battle.frames - before, 22 + 1);  // 255 / 12 rounded up, then the exit
    EXPECT_EQ(GetBattleState().fadeLevel, 255);
}

// The bytes of `after` that differ from `model`, one entry each ("what+N":
// the byte's offset in the record).
std::vector<std::string> DifferingBytes(const std::string& what, const void* model, const void* after, size_t size) {
    std::vector<std::string> out;
    const uint8_t* m = static_cast<const uint8_t*>(model);
    const uint8_t* a = static_cast<const uint8_t*>(after);
    for (size_t i = 0; i < size; ++i)
        if (m[i] != a[i]) out.push_back(what + "+" + std::to_string(i));
    return out;
}

// A turn start against what its step writes, record by record: the turn
// counter and the per-turn counters; for each side its packet reset, its
// doll's pose back to idle (whatever a strike or a faint left), its per-turn
// value cleared and its turn advanced; the mark of ability 117. Every other
// byte of both sides, both packets, the field and the battle's working
// values stays as it was.
TEST(PhaseMachine, TheTurnStartWritesItsStepAndNothingElse) {
    HeadlessBattle battle({{kPlainSpecies}}, {{kPlainSpecies}}, 3);
    ASSERT_TRUE(battle.StepToPhase(BattlePhase::PhaseCommand));
    GetBattler(0).spriteMode = PoseHitStill;
    GetBattler(1).spriteMode = PoseFainting;
    for (int side = 0; side < 2; ++side) {
        Battler& b = GetBattler(side);
        b.faintStamp = 4 + side;
        b.chosenSkill = uint16_t(2 + side);
        b.commandArg = 1;
        b.damageThisTurn = 30;
        b.valueThisTurn = 7;
        b.skillReceived = 3;
        b.actedThisTurn = 1;
        CommandPacket& p = GetCommandPacket(side);
        p = CommandPacket{1, 2, 5, 3, 7, 1, 1, 1, 1, 12, 4, 2};
    }
    GetBattler(1).ability = 117;
    GetSkillSharedState().statusSkillUsed[0] = GetSkillSharedState().statusSkillUsed[1] = 1;
    BattleState& state = GetBattleState();
    state.faintCounter = 2;
    state.endOfTurnStep = 5;
    state.firstTurnStarted = 0;
    GetBattlePhaseQueue()[0] = P(BattlePhase::PhaseTurnStart);

    BattleSide sides[2] = {GetBattleSide(0), GetBattleSide(1)};
    CommandPacket packets[2] = {GetCommandPacket(0), GetCommandPacket(1)};
    FieldState field{};
    SkillSharedState shared{};
    BattleState working{};
    uint8_t queue[kPhaseQueueSize];
    std::memcpy(&field, &GetFieldState(), sizeof field);
    std::memcpy(&shared, &GetSkillSharedState(), sizeof shared);
    std::memcpy(&working, &state, sizeof working);
    std::memcpy(queue, GetBattlePhaseQueue(), sizeof queue);
    battle.StepFrame();

    // The step as written, on the copies.
    ++working.turnCount;
    working.faintCounter = 0;
    working.endOfTurnStep = 0;
    working.firstTurnStarted = 1;
    working.displayedPhase = BattlePhase::PhaseTurnStart;
    shared.statusSkillUsed[0] = shared.statusSkillUsed[1] = 0;
    for (int side = 0; side < 2; ++side) {
        ResetCommandPacket(packets[side]);
        sides[side].battler.spriteMode = PoseNormal;
        sides[side].battler.faintStamp = 0;
        AdvanceBattlerTurn(sides[side].battler);
    }
    field.weatherSuppressed = 1;
    packets[0].argument = sides[0].battler.commandArg;
    queue[0] = P(BattlePhase::PhaseCommand);

    std::vector<std::string> differ;
    for (int side = 0; side < 2; ++side) {
        const std::string name = "side" + std::to_string(side);
        for (const std::string& d : DifferingBytes(name, &sides[side], &GetBattleSide(side), sizeof(BattleSide)))
            differ.push_back(d);
        for (const std::string& d :
             DifferingBytes(name + "packet", &packets[side], &GetCommandPacket(side), sizeof(CommandPacket)))
            differ.push_back(d);
    }
    for (const std::string& d : DifferingBytes("field", &field, &GetFieldState(), sizeof field)) differ.push_back(d);
    for (const std::string& d : DifferingBytes("shared", &shared, &GetSkillSharedState(), sizeof shared))
        differ.push_back(d);
    for (const std::string& d : DifferingBytes("state", &working, &state, sizeof working)) differ.push_back(d);
    for (const std::string& d : DifferingBytes("queue", queue, GetBattlePhaseQueue(), sizeof queue))
        differ.push_back(d);
    // (A side's battler starts at its byte 1028; the pose is the battler's byte 159.)
    EXPECT_EQ(differ, std::vector<std::string>{});
}

}  // namespace

namespace {
int gExchangeWaits = 0;
}  // namespace

// While the exchange waits for the peer the command menu chooses nothing
// again: the command sent is the one played, and a random player draws once.
TEST(PhaseMachine, TheCommandIsChosenOnceWhileTheExchangeWaits) {
    HeadlessBattle battle({{kPlainSpecies}}, {{kPlainSpecies}}, 3);
    ASSERT_TRUE(battle.StepToPhase(BattlePhase::PhaseCommand));
    BattleSceneServices& services = GetBattleSceneServices();
    const BattleSceneServices saved = services;
    SetHeadlessPlayer(0, 0);
    gExchangeWaits = 3;
    services.ExchangeBattleCommand = [] { return gExchangeWaits-- > 0 ? 1 : 0; };
    battle.StepFrame();
    const int drawsAfterChoice = GetBattleState().randomDraws;
    const uint16_t chosen = GetBattler(0).chosenSkill;
    battle.StepFrame();
    battle.StepFrame();
    EXPECT_EQ(GetBattleState().randomDraws, drawsAfterChoice);
    EXPECT_EQ(GetBattler(0).chosenSkill, chosen);
    EXPECT_EQ(battle.Phase(), P(BattlePhase::PhaseCommand));
    battle.StepFrame();  // the exchange is done: the plan is written
    EXPECT_NE(battle.Phase(), P(BattlePhase::PhaseCommand));
    services = saved;
    SetHeadlessPlayer(0, -1);
}
