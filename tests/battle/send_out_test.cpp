// The send-out phase: who comes out, the traps laid on the entering side,
// and the faint check.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/command_packet.h"
#include "battle/turn_phases.h"
#include "data/tables.h"
#include "data/type_ids.h"
#include "rules_fixture.h"

namespace {

// Drives the send-out phase frame by frame on headless battles, then checks the messages, the HP
// and the phase that follows. Most tests construct an EntryBattle, set trap fields on side 0's
// battler and call Run, which steps until the front of the phase queue is no longer PhaseSendOut.
// Battlers, packets and queue are global state that the battle's constructor sets up, so edits
// belong after construction and before Run.
uint8_t P(BattlePhase phase) { return uint8_t(phase); }

TEST(SendOut, TheOpeningSendsBothFirstPuppetsOutSide1First) {
    HeadlessBattle battle({{kPlainSpecies, 50, 0, "Down", 0}, {kPlainSpecies, 50, 0, "Up"}},
                          {{kPlainSpecies, 50, 0, "Foe"}}, 3, BattleOperator);
    EXPECT_EQ(GetCommandPacket(0).switchSlot, 1);  // the first puppet that can fight
    EXPECT_EQ(GetCommandPacket(1).switchSlot, 0);
    ASSERT_TRUE(battle.StepToPhase(BattlePhase::PhaseCommand, 2000));
    const std::vector<std::string> expected = {"Rival sent out Foe!", "Go! Up!"};
    EXPECT_EQ(battle.Messages(), expected);
    // The slot request is used up by the phase: 255 has replaced the 1 seen above.
    EXPECT_EQ(GetCommandPacket(0).switchSlot, 255);
    EXPECT_TRUE(IsBattlerActive(GetBattler(0)));
    EXPECT_TRUE(IsBattlerActive(GetBattler(1)));
}

// Side 0's second puppet enters a side with the given traps.
struct EntryBattle : HeadlessBattle {
    explicit EntryBattle(const PuppetSpec& entering)
        : HeadlessBattle({{kPlainSpecies, 50, 0, "Lead"}, entering}, {{kPlainSpecies, 50, 0, "Foe"}}, 5) {
        // Nothing of the opening is left in the message log after this, so tests can compare the
        // whole list.
        SendOutFirst();
        // The phase is entered by hand, so the side order, the slot request and the step counter
        // must all be set here.
        GetBattleState().switchFirst = &GetBattleSide(0);
        GetBattleState().switchSecond = &GetBattleSide(1);
        GetBattler(0).onField = 0;  // withdrawn by the switch phase
        GetCommandPacket(0).switchSlot = 1;
        GetBattleState().sendOutStep = 0;
        uint8_t* q = GetBattlePhaseQueue();
        q[0] = P(BattlePhase::PhaseSendOut);
        q[1] = P(BattlePhase::PhaseSkillFirst);
    }
    // A failed ASSERT leaves only Run, not the calling test, whose later checks still execute.
    void Run() { ASSERT_TRUE(StepUntil([&] { return Phase() != P(BattlePhase::PhaseSendOut); }, 2000)); }
};

TEST(SendOut, MineAndStealthTrapsTakeTheirShareOfTheMaximumHP) {
    EntryBattle battle({kFormSpecies, 50, 0, "Shift"});
    Battler& lasting = GetBattler(0);
    lasting.mineTrap = 3;
    lasting.stealthTrap = 1;
    battle.Run();
    const Battler& b = GetBattler(0);
    // Each share is rounded down by itself: a maximum of 110 would lose 27 and then 55, leaving
    // 28.
    const int maxHP = GetBattlerMaxHP(b);
    // Steel is twice as strong against Water and against Wind: factor 4.
    EXPECT_EQ(BattlerSlot(b).hp, maxHP - maxHP / 4 - maxHP * 4 / 8);
    const std::vector<std::string> expected = {"Go! Shift!", "Shift fell for the Mine Trap!",
                                               "Shift fell for the Stealth Trap!",
                                               // down to a quarter, its ability changes its form
                                               "Shift has changed appearance!"};
    EXPECT_EQ(battle.Messages(), expected);
    EXPECT_EQ(b.actedThisTurn, 1);  // entered this turn: it does not act
    EXPECT_EQ(battle.Phase(), P(BattlePhase::PhaseSkillFirst));
}

TEST(SendOut, TheStealthTrapCountsTheSteelFactorOfASingleTypedPuppetsSecondType) {
    // A chart whose "None" column halves Steel: the factor counts like any other.
    TypeChart& chart = const_cast<TypeChart&>(GetTypeChart());
    // Saves the cell before it is changed below and puts it back even when an ASSERT leaves the
    // test early; other tests read the same chart.
    struct Restore {
        double& cell;
        double saved;
        ~Restore() { cell = saved; }
    } restore{chart.chart[TypeSteel][TypeNone], chart.chart[TypeSteel][TypeNone]};
    chart.chart[TypeSteel][TypeNone] = 0.5;
    EntryBattle battle({kPlainSpecies, 50, 0, "Single"});
    GetBattler(0).stealthTrap = 1;
    battle.Run();
    const Battler& b = GetBattler(0);
    ASSERT_EQ(b.type2, TypeNone);
    const int maxHP = GetBattlerMaxHP(b);
    // Rounds down twice, with a minimum of 1: 110 HP and a first factor of 1 give 55, then 55 / 8
    // = 6.
    const int loss = std::max(1, int(maxHP * chart.chart[TypeSteel][b.type1] * 0.5) / 8);
    EXPECT_EQ(BattlerSlot(b).hp, maxHP - loss);
    EXPECT_EQ(StealthTrapLoss(b), loss);  // the AI's entry estimate is the same
}

TEST(SendOut, ThePoisonTrapPoisonsAndTheBindTrapSlows) {
    EntryBattle battle({kPlainSpecies, 50, 0, "Sprout"});
    GetBattler(0).poisonTrap = 1;
    GetBattler(0).bindTrap = 1;
    battle.Run();
    const Battler& b = GetBattler(0);
    EXPECT_EQ(BattlerSlot(b).ailment1, 1);
    EXPECT_EQ(b.statStages[StatSpeed], -1);
    const std::vector<std::string>& m = battle.Messages();
    // Guards the index below; the Poison Trap's place in the list is left open.
    ASSERT_GE(m.size(), 3u);
    EXPECT_EQ(m[1], "Sprout fell for the Bind Trap!");
    EXPECT_NE(std::find(m.begin(), m.end(), "Sprout fell for the Poison Trap!"), m.end());
}

TEST(SendOut, APuppetFellingToATrapIsCaughtByTheFaintCheckAndEndsTheBattle) {
    EntryBattle battle({kFormSpecies, 50, 0, "Frail", 3});
    // Set after construction, since the opening needs a lead able to fight. With HP left here,
    // side 0 would still have a puppet and the battle would go on.
    GetBattleSide(0).slots[0].puppet.hp = 0;  // the lead has fainted before
    GetBattler(0).stealthTrap = 1;
    battle.Run();
    EXPECT_EQ(battle.Messages().back(), "Frail has fainted!");
    // The result phase has taken the place of the queued PhaseSkillFirst.
    EXPECT_EQ(battle.Phase(), P(BattlePhase::PhaseResult));
    EXPECT_EQ(GetBattleState().lastBattleResult, 2);
}

TEST(SendOut, APuppetAlreadyOutTriggersNoTrap) {
    SentOutBattle battle;
    // Nobody is withdrawn here, unlike in EntryBattle: the battler is still on the field when the
    // phase runs again.
    battle.B(0).turnsOnField = 2;
    battle.B(0).stealthTrap = 1;
    GetBattleState().switchFirst = &GetBattleSide(0);
    GetBattleState().switchSecond = &GetBattleSide(1);
    GetBattleState().sendOutStep = 0;
    GetBattlePhaseQueue()[0] = P(BattlePhase::PhaseSendOut);
    ASSERT_TRUE(battle.StepUntil([&] { return battle.Phase() != P(BattlePhase::PhaseSendOut); }, 500));
    EXPECT_TRUE(battle.Messages().empty());
    EXPECT_EQ(battle.Slot(0).hp, 110);
}

}  // namespace
