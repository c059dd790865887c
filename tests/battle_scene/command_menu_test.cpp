// The command menu: the top menu, the skill grid, the refusals, running, the
// visits to the party menu, and the turn it plans.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_phase.h"
#include "battle/battle_state.h"
#include "battle/battler.h"
#include "battle_scene/battle_message.h"
#include "battle_scene/battle_scene.h"
#include "battle_scene/menu_field_links.h"
#include "battle_net/command_exchange.h"
#include "battle_scene/command_menu.h"
#include "battle/command_packet.h"
#include "battle/skill_usability.h"
#include "data/ability_ids.h"
#include "data/battle_command_ids.h"
#include "data/doll_operator.h"
#include "data/skill_ids.h"
#include "support/battle_scene_fixture.h"
#include "support/table_edits.h"
#include "framework/input_counters.h"
#include "framework/scenes.h"
#include "framework/sound.h"
#include "framework/typewriter.h"
#include "platform/input.h"

namespace {

// A wild battle at its first command menu; side 0 is a level-10 Sprigling
// (skills Tackle Blow, Vine Lash, Iron Guard).
class CommandMenu : public BattleSceneTest {
protected:
    // Each test begins at the top menu of a battle started with the same number, 42, so the tests
    // share one known starting point.
    void SetUp() override {
        BattleSceneTest::SetUp();
        StartWildBattleAtCommandMenu(42);
    }
    Battler& Own() { return GetBattler(0); }
    // The decision is finished once the phase list has been rewritten and its front is the escape
    // phase, number 7 in the lists checked below.
    bool TurnPlanned() { return GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseEscape); }
    void FinishDecision() { ASSERT_GT(FramesUntil([this] { return TurnPlanned(); }, 20), 0); }
};

TEST_F(CommandMenu, TheTopCursorWrapsBothWays) {
    // The cursor counts modulo 4: left from 0 gives 3, then two rights give 0 and 1.
    Press(ButtonLeft);
    EXPECT_EQ(GetCommandPacket(0).menuCommand, 3);
    EXPECT_EQ(Effects(), std::vector<int>{});  // the sound was in the press frame
    Press(ButtonRight);
    Press(ButtonRight);
    EXPECT_EQ(GetCommandPacket(0).menuCommand, 1);
}

TEST_F(CommandMenu, FightingWithASkillPlansTheTurn) {
    BattlerSlot(GetBattler(1)).hp = 30000;  // the wild doll lives to the next turn
    Press(ButtonConfirm);
    ASSERT_EQ(CommandMenuState.step, 2);
    Press(ButtonRight);  // slot 1
    // The grid holds slots 0 and 1 above slots 2 and 3. Down from slot 1 aims at slot 3, which has
    // no skill, so the cursor stays at 1.
    Press(ButtonDown);   // slot 3 is empty: stays
    EXPECT_EQ(GetCommandPacket(0).argument, 1);
    Press(ButtonConfirm);
    FinishDecision();
    EXPECT_EQ(Own().chosenSkill, Own().skills[1]);
    EXPECT_EQ(Own().commandArg, 1);
    EXPECT_EQ(CommandMenuState.rememberedCursor, 1);
    const uint8_t* q = GetBattlePhaseQueue();
    EXPECT_EQ(std::vector<int>(q, q + 11), (std::vector<int>{7, 8, 9, 10, 4, 11, 4, 12, 13, 14, 5}));
    // Next turn the grid opens on the skill chosen last.
    ASSERT_GT(FramesUntil([] {
                  return GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseCommand) &&
                         CommandMenuState.step == CommandStepTop;
              }),
              0);
    Press(ButtonConfirm);
    EXPECT_EQ(GetCommandPacket(0).argument, 1);
}

TEST_F(CommandMenu, EveryArrowInTheGridSoundsEvenWhenTheCursorCannotMove) {
    // Only slot 0 keeps a skill, so a side arrow aims at empty slot 1 and up or down at empty slot
    // 2. The sound plays although the cursor stays at 0.
    Own().skills[1] = Own().skills[2] = Own().skills[3] = 0;
    Press(ButtonConfirm);
    for (Button b : {ButtonRight, ButtonLeft, ButtonUp, ButtonDown}) {
        // The key is driven by hand because Press also runs the release frame, after which the
        // sounds of the press frame are gone.
        SetScriptedKey(LiveKeyConfig.keyCodes[b], true);
        Frames(1);
        SetScriptedKey(LiveKeyConfig.keyCodes[b], false);
        EXPECT_EQ(Effects(), std::vector<int>{2});
        Frames(1);
        EXPECT_EQ(GetCommandPacket(0).argument, 0);
    }
}

// A side arrow switches the column and up or down the row: each of the two
// acts once in a frame, with one sound, however many of its keys are down
// (right and left together switch once), a side arrow first; a target
// without a skill keeps the cursor.
TEST_F(CommandMenu, ColumnAndRowEachSwitchOnceAFrame) {
    struct Case {
        const char* what;
        std::vector<Button> keys;
        int32_t from, to;
        bool slot1Empty;
        std::vector<int> sounds;
    };
    // Right flips 0 to 1 and down flips 1 to 3. With slot 1 empty the side move fails, so down
    // starts from 0 and reaches 2. Right, left and down from slot 2 go to 3 and then to 1, with
    // two sounds for three keys.
    const Case cases[] = {
        {"right and down from slot 0", {ButtonRight, ButtonDown}, 0, 3, false, {2, 2}},
        {"left and up from slot 3", {ButtonLeft, ButtonUp}, 3, 0, false, {2, 2}},
        {"right and down with slot 1 empty", {ButtonRight, ButtonDown}, 0, 2, true, {2, 2}},
        {"right and left from slot 0", {ButtonRight, ButtonLeft}, 0, 1, false, {2}},
        {"up and down from slot 1", {ButtonUp, ButtonDown}, 1, 3, false, {2}},
        {"right and left with slot 1 empty", {ButtonRight, ButtonLeft}, 0, 0, true, {2}},
        {"right, left and down from slot 2", {ButtonRight, ButtonLeft, ButtonDown}, 2, 1, false, {2, 2}},
        {"all four from slot 0", {ButtonRight, ButtonLeft, ButtonUp, ButtonDown}, 0, 3, false, {2, 2}},
    };
    // Skill 1 fills the empty fourth slot, so each target is open unless a case empties slot 1.
    const uint16_t skills[4] = {Own().skills[0], Own().skills[1], Own().skills[2], 1};
    Press(ButtonConfirm);
    ASSERT_EQ(CommandMenuState.step, CommandStepSkillGrid);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restores the skills first, since an earlier case may have emptied slot 1.
        std::memcpy(Own().skills, skills, sizeof skills);
        if (c.slot1Empty) Own().skills[1] = 0;
        GetCommandPacket(0).argument = c.from;
        for (Button b : c.keys) SetScriptedKey(LiveKeyConfig.keyCodes[b], true);
        Frames(1);
        for (Button b : c.keys) SetScriptedKey(LiveKeyConfig.keyCodes[b], false);
        EXPECT_EQ(GetCommandPacket(0).argument, c.to);
        EXPECT_EQ(Effects(), c.sounds);
        // A frame with the keys up, so that the next case's keys count as new presses.
        Frames(1);
    }
}

// Keys of one frame with a decision. In the grid cancel only closes it: a
// confirm with it still takes the skill the arrows of the frame left the
// cursor on. At the surrender question cancel is an answer, listed before
// confirm: with both the battle goes on and the confirm does nothing. A
// lapsed network time follows whatever the input did, except that a skill
// confirmed in that frame stays the choice.
TEST_F(CommandMenu, CancelConfirmArrowsAndALapsedTimeInOneFrame) {
    const int32_t kDecided = CommandStepDecided, kTop = CommandStepTop;
    // An argument of -1 expects no skill slot to be picked, and the check of the chosen skill is
    // then skipped.
    struct Case {
        const char* what;
        bool surrenderQuestion;  // else the skill grid, on slot 0
        int32_t surrenderCursor;
        bool timeLapses;
        bool slot0WithoutSP;
        std::vector<Button> keys;
        int32_t step;
        std::vector<int> sounds;
        uint8_t leave;
        int32_t argument;
    };
    // The sounds tell the two choosers apart. A refused confirm on slot 0 as the time lapses plays
    // 3, then the automatic choice plays 3 again and takes slot 1. A confirmed skill as the time
    // lapses plays a single 3 after the arrow's 2, so the automatic choice did not run and slot 2
    // stays.
    const Case cases[] = {
        {"grid: cancel and confirm", false, 0, false, false, {ButtonCancel, ButtonConfirm}, kDecided, {4, 3}, 0, 0},
        {"grid: right, left and confirm", false, 0, false, false, {ButtonRight, ButtonLeft, ButtonConfirm}, kDecided,
         {2, 3}, 0, 1},
        {"question: cancel and confirm on surrender", true, 1, false, false, {ButtonCancel, ButtonConfirm}, kTop, {4},
         0, -1},
        {"question: cancel and confirm on surrender as the time lapses", true, 1, true, false,
         {ButtonCancel, ButtonConfirm}, kTop, {4}, 0, -1},
        {"question: right, left and confirm on stay", true, 0, false, false,
         {ButtonRight, ButtonLeft, ButtonConfirm}, kDecided, {2, 3}, 1, -1},
        {"question: right, left and confirm on surrender", true, 1, false, false,
         {ButtonRight, ButtonLeft, ButtonConfirm}, kTop, {2, 4}, 0, -1},
        {"question: surrender as the time lapses", true, 1, true, false, {ButtonConfirm}, kDecided, {3}, 1, -1},
        {"grid: cancel as the time lapses", false, 0, true, false, {ButtonCancel}, kDecided, {4, 3}, 0, 0},
        {"grid: a refused confirm as the time lapses", false, 0, true, true, {ButtonConfirm}, kDecided, {3, 3}, 0, 1},
        {"grid: a confirmed skill as the time lapses", false, 0, true, false, {ButtonDown, ButtonConfirm}, kDecided,
         {2, 3}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartWildBattleAtCommandMenu(42);
        BattlerSlot(GetBattler(1)).hp = 30000;
        // SP is held both in the battler and in its party slot; both are emptied so that they
        // agree.
        if (c.slot0WithoutSP) Own().skillSP[0] = BattlerSlot(Own()).spLeft[0] = 0;
        if (c.surrenderQuestion) {
            CommandMenuState.step = CommandStepSurrenderQuestion;
            CommandMenuState.surrenderCursor = c.surrenderCursor;
        } else {
            Press(ButtonConfirm);
            ASSERT_EQ(CommandMenuState.step, CommandStepSkillGrid);
        }
        // The surrender question belongs to network battles, and the time limit counts only there,
        // so either one turns the flag on.
        BattleSceneState.networkFlag = c.surrenderQuestion || c.timeLapses;
        StartNetworkTimer(c.timeLapses ? 0 : 90000);
        for (Button b : c.keys) SetScriptedKey(LiveKeyConfig.keyCodes[b], true);
        Frames(1);
        for (Button b : c.keys) SetScriptedKey(LiveKeyConfig.keyCodes[b], false);
        EXPECT_EQ(CommandMenuState.step, c.step);
        EXPECT_EQ(Effects(), c.sounds);
        EXPECT_EQ(GetCommandPacket(0).menuCommand, BattleCommandFight);
        EXPECT_EQ(GetCommandPacket(0).leaveFlag, c.leave);
        EXPECT_EQ(GetCommandPacket(0).argument, c.argument);
        if (c.argument >= 0) {
            EXPECT_EQ(Own().chosenSkill, Own().skills[c.argument]);
        }
        // The flag outlives the battle, so it is cleared before the next case starts a wild one.
        BattleSceneState.networkFlag = 0;
    }
}

TEST_F(CommandMenu, CancelInTheGridPutsTheCursorBackOnFight) {
    Press(ButtonConfirm);
    Press(ButtonCancel);
    EXPECT_EQ(CommandMenuState.step, 1);
    EXPECT_EQ(GetCommandPacket(0).menuCommand, 0);
}

TEST_F(CommandMenu, ASkillWithoutSPIsRefusedWithItsMessageAndTheGridComesBack) {
    Own().skillSP[0] = 0;
    Press(ButtonConfirm);
    // The other skills still have SP, so the first confirm opens the grid and this second one is
    // refused on slot 0.
    Press(ButtonConfirm);
    EXPECT_EQ(CommandMenuState.step, 3);
    ASSERT_GT(FramesUntil([] { return CommandMenuState.step == CommandStepSkillGrid; }, 200), 0);
    EXPECT_EQ(BattleSceneState.messageWindowShown, 0);
    EXPECT_EQ(Own().chosenSkill, 0);
}

TEST_F(CommandMenu, WithNoUsableSkillFightGoesStraightToTheLastResort) {
    // With no SP left in any slot nothing is usable, so Fight skips the grid. The argument of -1
    // below says that the choice has no slot.
    for (uint8_t& sp : Own().skillSP) sp = 0;
    Press(ButtonConfirm);
    FinishDecision();
    EXPECT_EQ(Own().chosenSkill, kSkillNoSkillsLeft);
    EXPECT_EQ(GetCommandPacket(0).skillId, kSkillNoSkillsLeft);
    EXPECT_EQ(Own().commandArg, -1);
}

TEST_F(CommandMenu, AForcedCommandShowsNoMenu) {
    FramesUntil([] { return false; }, 0);
    uint8_t* q = GetBattlePhaseQueue();
    // Going back to the start step makes the menu decide again in the next frame whether the
    // command is forced.
    CommandMenuState.step = CommandStepStart;
    Own().rechargeTurns = 1;
    Own().lastChosenSkill = 7;
    Own().commandArg = 1;
    Frames(1);
    EXPECT_EQ(CommandMenuState.step, 50);
    EXPECT_EQ(Own().chosenSkill, 7);
    FinishDecision();
    // q points at the live queue, so it shows the list planned by FinishDecision and not the one
    // from when it was fetched.
    EXPECT_EQ(q[0], 7);
}

// A rampage repeats last turn's skill while its slot has SP; then it ends and
// the menu opens. The random skill of a Stopped puppet is the executor's: it
// opens the menu as usual.
TEST_F(CommandMenu, ARampageRepeatsItsSkillUntilItsSlotRunsOutOfSP) {
    struct Case {
        int32_t drunk, randomSkill;
        uint8_t sp;
        int step;
        int32_t drunkAfter;
    };
    // Two rampage turns with 5 SP go straight to step 50 and keep the count at 2. One turn with 0
    // SP clears the count and opens the menu at step 1. Two random-skill turns open the menu too
    // and stay at 2.
    const Case cases[] = {{2, 0, 5, 50, 2}, {1, 0, 0, 1, 0}, {0, 2, 5, 1, 0}};
    for (const Case& c : cases) {
        // Packs the case into one number for the trace: the three cases print 205, 100 and 25.
        SCOPED_TRACE(c.drunk * 100 + c.randomSkill * 10 + c.sp);
        CommandMenuState.step = CommandStepStart;
        Own().drunkTurns = c.drunk;
        Own().randomSkillTurns = c.randomSkill;
        Own().lastChosenSkill = Own().skills[1];
        Own().commandArg = 1;
        Own().skillSP[1] = BattlerSlot(Own()).spLeft[1] = c.sp;
        Frames(1);
        EXPECT_EQ(CommandMenuState.step, c.step);
        EXPECT_EQ(Own().drunkTurns, c.drunkAfter);
        EXPECT_EQ(Own().randomSkillTurns, c.randomSkill);
        if (c.step == CommandStepDecided) {
            EXPECT_EQ(Own().chosenSkill, Own().skills[1]);
        }
    }
}

TEST_F(CommandMenu, ItemsAreRefusedInNetworkBattles) {
    BattleSceneState.networkFlag = 1;
    Press(ButtonRight);
    // Two rights put the cursor on 2, the bag. The confirm is again driven by hand to catch the
    // refusal's sound 5 in its own frame.
    Press(ButtonRight);
    SetScriptedKey(LiveKeyConfig.keyCodes[ButtonConfirm], true);
    Frames(1);
    SetScriptedKey(LiveKeyConfig.keyCodes[ButtonConfirm], false);
    EXPECT_EQ(Effects(), std::vector<int>{5});
    EXPECT_EQ(CommandMenuState.step, 1);
    BattleSceneState.networkFlag = 0;
}

TEST_F(CommandMenu, RunningIsRefusedWhenTheWildDollPreventsEscape) {
    GetBattleState().noEscapeBattle = 1;
    Press(ButtonLeft);
    Press(ButtonConfirm);
    // The result is ignored on purpose: the check below reports a missing text together with the
    // lines that were shown instead.
    FramesUntil([] { return ShownMessageLines().find("Can't escape!") != std::string::npos; }, 60);
    EXPECT_NE(ShownMessageLines().find("Can't escape!"), std::string::npos) << ShownMessageLines();
    ASSERT_GT(FramesUntil([] { return CommandMenuState.step == CommandStepTop; }, 200), 0);
    EXPECT_EQ(GetCommandPacket(0).leaveFlag, 0);
}

// Run in a wild battle that allows escape ends the decision at once; the
// turn's texts (the escape's, and after a failed run the foe's whole action)
// are typed into a window that is shown in every frame that holds text. Two
// battles in a row: one the player gets away from, one it does not.
TEST_F(CommandMenu, RunningTypesTheTurnIntoAShownWindow) {
    struct Case {
        const char* what;
        int ownSpeedStage, foeSpeedStage;
        std::vector<std::string> texts;  // the first lines typed in the turn, in order
    };
    const Case cases[] = {
        {"gets away", 6, -6, {"Ran away from Wild Ripplet!"}},
        {"can't get away", -6, 6, {"Can't run away!", "Enemy Ripplet used"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case uses the battle made by SetUp; the second needs a new one because the
        // first ended in an escape.
        if (&c != cases) StartWildBattleAtCommandMenu(42);
        // Opposite extremes of the speed stages settle whether the run succeeds: 6 against -6 gets
        // away, -6 against 6 does not.
        SetStatStage(Own(), c.ownSpeedStage, StatSpeed);
        SetStatStage(GetBattler(1), c.foeSpeedStage, StatSpeed);
        Press(ButtonLeft);
        Press(ButtonConfirm);
        std::vector<std::string> typed;
        std::string hidden;  // the lines of the first frame that held text in a hidden window
        // Runs after each frame, so besides testing for the end of the turn it records what the
        // window held in that frame.
        const auto turnOver = [&] {
            const std::string shown = ShownMessageLines();
            const std::string first = shown.substr(0, shown.find('|'));
            if (!first.empty()) {
                if (!BattleSceneState.messageWindowShown && hidden.empty()) hidden = shown;
                // Text that does not begin with the last recorded line is a new line; otherwise it
                // is the same line grown. "Can't" followed by "Can't run" therefore stays one
                // entry.
                if (typed.empty() || first.rfind(typed.back(), 0) != 0) typed.push_back(first);
                else typed.back() = first;  // the line typed on
            }
            return CurrentScene != BattleScene ||
                   (GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseCommand) &&
                    CommandMenuState.step == CommandStepTop);
        };
        ASSERT_GT(FramesUntil(turnOver, 2000), 0);
        EXPECT_EQ(hidden, "");
        ASSERT_GE(typed.size(), c.texts.size());
        // Only the beginning must match, since the full line may go on, as with the skill's name
        // after "used".
        for (size_t i = 0; i < c.texts.size(); ++i) EXPECT_EQ(typed[i].rfind(c.texts[i], 0), 0u) << typed[i];
        // The escape case lists one text and must have left the scene; the failed run lists two
        // and must be back at the menu.
        EXPECT_EQ(CurrentScene == BattleScene, c.texts.size() > 1);
    }
}

TEST_F(CommandMenu, ALapsedNetworkTimeLimitChoosesTheFirstUsableSkill) {
    BattleSceneState.networkFlag = 1;
    // With slot 0 out of SP the first usable skill is in slot 1, so a choice that merely took the
    // cursor's slot would fail.
    Own().skillSP[0] = 0;
    Press(ButtonConfirm);  // into the grid, where the limit runs out
    StartNetworkTimer(0);
    Frames(1);
    EXPECT_EQ(Effects(), std::vector<int>{3});
    EXPECT_EQ(GetCommandPacket(0).argument, 1);
    EXPECT_EQ(Own().chosenSkill, Own().skills[1]);
    EXPECT_EQ(CommandMenuState.rememberedCursor, 1);
    FinishDecision();
    BattleSceneState.networkFlag = 0;
}

// Wherever the cursor is when the limit runs out, the choice is a fight:
// with the first skill that can be used, or with the last resort when none
// can.
TEST_F(CommandMenu, ALapsedNetworkTimeLimitFightsWhereverTheCursorIs) {
    BattleSceneState.networkFlag = 1;
    // A marker outside the four commands: the cursor is put on Run and confirmed, so that the
    // limit runs out at the question behind it.
    const int kOnSurrenderQuestion = -1;
    for (const bool usable : {true, false})
        for (const int cursor : {int(BattleCommandFight), int(BattleCommandParty), int(BattleCommandBag),
                                 int(BattleCommandRun), kOnSurrenderQuestion}) {
            SCOPED_TRACE(std::string(usable ? "a usable skill, " : "no usable skill, ") + "cursor " +
                         std::to_string(cursor));
            // In the usable round slot 0 has no SP and the others have 5, so the choice must be
            // slot 1. In the other round all four are at 0.
            for (int slot = 0; slot < 4; ++slot) Own().skillSP[slot] = usable && slot > 0 ? 5 : 0;
            CommandPacket& packet = GetCommandPacket(0);
            packet.menuCommand = cursor == kOnSurrenderQuestion ? int(BattleCommandRun) : cursor;
            packet.skillId = 0;
            // The same battle serves all ten combinations; the start step wipes the last choice
            // and opens the menu again.
            CommandMenuState.step = CommandStepStart;
            Frames(1);
            ASSERT_EQ(CommandMenuState.step, CommandStepTop);
            if (cursor == kOnSurrenderQuestion) {
                Press(ButtonConfirm);
                ASSERT_GT(FramesUntil([] { return CommandMenuState.step == CommandStepSurrenderQuestion; }, 40), 0);
            }
            StartNetworkTimer(0);
            // Waits until the step is past the decided one, because commandArg is checked as well.
            // Three frames leave room for the question, which first goes back to the top menu and
            // chooses from there.
            ASSERT_GT(FramesUntil([] { return CommandMenuState.step > CommandStepDecided; }, 3), 0);
            EXPECT_EQ(packet.menuCommand, BattleCommandFight);
            EXPECT_EQ(packet.leaveFlag, 0);
            EXPECT_EQ(packet.argument, usable ? 1 : -1);
            EXPECT_EQ(Own().commandArg, usable ? 1 : -1);
            EXPECT_EQ(Own().chosenSkill, usable ? Own().skills[1] : kSkillNoSkillsLeft);
            if (!usable) {
                EXPECT_EQ(packet.skillId, kSkillNoSkillsLeft);
            }
        }
    FinishDecision();
    BattleSceneState.networkFlag = 0;
}

TEST_F(CommandMenu, SurrenderingInANetworkBattleAsksFirst) {
    BattleSceneState.networkFlag = 1;
    // A long limit keeps the lapsed-time choice out of this test.
    StartNetworkTimer(90000);
    Press(ButtonLeft);
    Press(ButtonConfirm);
    EXPECT_EQ(CommandMenuState.step, 15);
    ASSERT_GT(FramesUntil([] { return CommandMenuState.step == CommandStepSurrenderQuestion; }, 40), 0);
    // The question opens on answer 0, which goes back to the top menu. The cursor there is still
    // on Run, so the next confirm asks again.
    Press(ButtonConfirm);  // "no" is the first answer
    EXPECT_EQ(CommandMenuState.step, 1);
    Press(ButtonConfirm);
    FramesUntil([] { return CommandMenuState.step == CommandStepSurrenderQuestion; }, 40);
    // Right and left together flip the answer once: "yes".
    SetScriptedKey(LiveKeyConfig.keyCodes[ButtonRight], true);
    SetScriptedKey(LiveKeyConfig.keyCodes[ButtonLeft], true);
    Frames(1);
    SetScriptedKey(LiveKeyConfig.keyCodes[ButtonRight], false);
    SetScriptedKey(LiveKeyConfig.keyCodes[ButtonLeft], false);
    EXPECT_EQ(Effects(), (std::vector<int>{2}));
    EXPECT_EQ(CommandMenuState.surrenderCursor, 1);
    Frames(1);
    Press(ButtonConfirm);
    EXPECT_EQ(GetCommandPacket(0).leaveFlag, 1);
    FinishDecision();
    BattleSceneState.networkFlag = 0;
}

// The party menu as the switch sees it: it answers slot 1 and returns.
void PartyMenuPicksSlot1() {
    PartyMenuResult = 1;
    CurrentScene = BattleScene;
}

TEST_F(CommandMenu, SwitchingVisitsThePartyMenuAndTakesItsChoice) {
    // The scene table is shared by the whole program, so the real party menu is kept here and put
    // back at the end.
    const SceneUpdateFunction partyMenu = SceneUpdateTable[PartyMenuScene];
    SetSceneUpdate(PartyMenuScene, PartyMenuPicksSlot1);
    Press(ButtonRight);
    Press(ButtonConfirm);
    ASSERT_GT(FramesUntil([] { return CurrentScene == PartyMenuScene; }, 40), 0);
    EXPECT_EQ(CommandMenuState.step, 11);
    // The picture is fully faded out while the party menu has the screen; after the decision the
    // level is back at 0.
    EXPECT_EQ(GetBattleState().fadeLevel, 255);
    FinishDecision();
    EXPECT_EQ(GetCommandPacket(0).switchSlot, 1);
    EXPECT_EQ(Own().command, 1);
    // A switch names no skill slot, so the argument remains -1.
    EXPECT_EQ(GetCommandPacket(0).argument, -1);
    EXPECT_EQ(GetBattleState().fadeLevel, 0);
    SetSceneUpdate(PartyMenuScene, partyMenu);
}

// The menu checks every skill against the opposing doll's ability, as the
// rules check it when the skill is used: against ability 296 a skill of
// effect 88 is refused at the confirm, counts as unusable for Fight's last
// resort and for the lapsed time's own choice, and a lock on it is lifted.
TEST_F(CommandMenu, SkillsAreCheckedAgainstTheOpponentsAbility) {
    constexpr uint16_t kHalvingSkill = 905;
    // Restores the edited skill record when the test is left, including by a failed ASSERT that
    // returns early.
    struct KeptSkill {
        SkillRecord saved = GetSkillData(kHalvingSkill);
        ~KeptSkill() { EditSkillDataForTest(kHalvingSkill) = saved; }
    } kept;
    // Copies the record of a skill the puppet can use, so that the effect set on the next line is
    // what gets the skill refused.
    EditSkillDataForTest(kHalvingSkill) = GetSkillData(Own().skills[0]);
    EditSkillDataForTest(kHalvingSkill).effectId = 88;
    // Both markers are negative, so neither can be taken for a slot from 0 to 3.
    constexpr int kRefused = -2, kLastResort = -1;
    struct Case {
        const char* what;
        bool onlySkill;               // slots 1-3 empty
        bool lockedFromTheStart;      // locked to slot 0 before the menu opens
        bool lockedInTheGrid;         // ... or once the grid is open
        bool timeLapses;              // a network battle whose time runs out at the top menu
        std::vector<Button> presses;  // in the grid when lockedInTheGrid
        bool decided;                 // else the refusal's step 12
        int32_t argument;
        int chosenSlot;               // kRefused: nothing chosen; kLastResort: skill 27
        int32_t lockSlot;
    };
    // When the lock is there from the start, slot 0 is refused by the ability and the others by
    // the lock, so Fight finds nothing usable and the lock stays. When it is set in the grid, the
    // confirm on slot 1 first finds the locked skill refused, lifts the lock and then accepts slot
    // 1.
    const Case cases[] = {
        {"the confirm refuses it", false, false, false, false, {ButtonConfirm, ButtonConfirm}, false, 0, kRefused, -1},
        {"Fight takes the last resort", true, false, false, false, {ButtonConfirm}, true, -1, kLastResort, -1},
        {"locked to it, Fight takes the last resort", false, true, false, false, {ButtonConfirm}, true, -1,
         kLastResort, 0},
        {"the lapsed time takes the next slot", false, false, false, true, {}, true, 1, 1, -1},
        {"a lock on it is lifted at the confirm", false, false, true, false, {ButtonRight, ButtonConfirm}, true, 1, 1,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartWildBattleAtCommandMenu(42);
        BattlerSlot(GetBattler(1)).hp = 30000;
        GetBattler(1).ability = kAbilityNoOneHitKnockOut;
        // Clears the own ability, so the opponent's is the only one that can matter here.
        Own().ability = 0;
        Own().skills[0] = kHalvingSkill;
        if (c.onlySkill) Own().skills[1] = Own().skills[2] = Own().skills[3] = 0;
        for (int slot = 0; slot < 4; ++slot) Own().skillSP[slot] = BattlerSlot(Own()).spLeft[slot] = 5;
        const auto lockOn0 = [this] {
            Own().lockTurns = 2;
            Own().lockSlot = 0;
        };
        if (c.lockedFromTheStart) lockOn0();
        BattleSceneState.networkFlag = c.timeLapses;
        if (c.timeLapses) {
            StartNetworkTimer(0);
            Frames(1);
        }
        if (c.lockedInTheGrid) {
            Press(ButtonConfirm);
            ASSERT_EQ(CommandMenuState.step, CommandStepSkillGrid);
            // Set only now, because with the lock in place at the top menu Fight would take the
            // last resort and never open the grid.
            lockOn0();
        }
        for (Button b : c.presses) Press(b);
        if (c.decided) {
            // Press runs a further frame after the confirm, so the step may already have moved on
            // from the decided one.
            EXPECT_GE(CommandMenuState.step, CommandStepDecided);
        } else {
            EXPECT_EQ(CommandMenuState.step, CommandStepRefusedByAbility);
        }
        EXPECT_EQ(GetCommandPacket(0).argument, c.argument);
        if (c.chosenSlot == kRefused) {
            EXPECT_EQ(Own().chosenSkill, 0);
            EXPECT_GT(FramesUntil([] { return ShownMessageLines().find("An ability is preventing you from using this") !=
                                              std::string::npos; }, 200), 0);
        } else {
            EXPECT_EQ(Own().chosenSkill, c.chosenSlot == kLastResort ? kSkillNoSkillsLeft : Own().skills[c.chosenSlot]);
        }
        EXPECT_EQ(Own().lockSlot, c.lockSlot);
        BattleSceneState.networkFlag = 0;
    }
}

// The text is a fragment that must occur in the message, since some messages begin with a name
// filled in at run time.
struct RefusalCase {
    int code;
    int step;
    const char* text;
};

TEST_F(CommandMenu, EveryRefusalCodeHasItsStepAndText) {
    Own().skills[0] = 1;  // Tackle Blow
    Own().skills[1] = 7;  // Vine Lash
    // These two slots supply the names in the texts: the item's message quotes slot 0, Tackle
    // Blow, and the lock's message slot 1, Vine Lash.
    Own().repeatSlot = 0;
    Own().lockSlot = 1;
    // The "\\n" in these texts is a backslash and an n, two characters, not a line break. Code 99
    // matches no refusal and must end in the general step 5 with the general text.
    const RefusalCase cases[] = {
        {SkillNoSP, 3, "No SP left for this skill!"},
        {SkillForcedByItem, 13, " is forcing you to use:\\nTackle Blow!"},
        {SkillStatusByItem, 14, " is preventing you from\\nusing status skills!"},
        {SkillLocked, 6, "Only Vine Lash can be used!"},
        {SkillTaunted, 7, "Only attacking skills can be used!"},
        {SkillCursed, 8, "This skill is sealed!"},
        {SkillClaimed, 9, "Skills can't be used twice in a row!"},
        {SkillForbiddenByAbility, 12, "An ability is preventing you from using this\\nskill!"},
        {SkillEmptySlot, 5, "This skill can't be used!"},
        {SkillOnlyOne, 5, "This skill can't be used!"},
        {99, 5, "This skill can't be used!"},
    };
    for (const RefusalCase& c : cases) {
        EXPECT_EQ(RefusalStep(c.code), c.step) << c.code;
        char text[128];
        FormatSkillRefusalText(text, c.code);
        EXPECT_NE(std::string(text).find(c.text), std::string::npos) << c.code << ": " << text;
    }
}

// --- The menu's input steps beside a model of their rules ------------------------------------

namespace command_menu_model {

// Takes the running value as its last argument, so several pieces can be chained into one hash,
// each call going on from the one before.
uint64_t Hash(const void* data, size_t size, uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Everything the menu's steps write, whole: its own record, both packets,
// both sides with their battlers, the battle state, the scene's record, the
// phase queue, the message window, the scene and the frame's sounds.
struct World {
    CommandMenuStateRecord menu{};
    CommandPacket packets[2]{};
    BattleSide sides[2]{};
    BattleState state{};
    BattleSceneStateRecord scene{};
    uint8_t queue[17]{};
    // The window is kept only as a hash, so a World alone cannot restore it; Put needs the text
    // and the window record as well. The network timer, the key counters and DollOperator are not
    // in here either, and the test sets them itself.
    uint64_t window = 0;
    int currentScene = 0;
    std::vector<int> sounds;
};

World Take() {
    World w{};
    std::memcpy(&w.menu, &CommandMenuState, sizeof w.menu);
    for (int s = 0; s < 2; ++s) {
        std::memcpy(&w.packets[s], &GetCommandPacket(s), sizeof(CommandPacket));
        std::memcpy(&w.sides[s], &GetBattleSide(s), sizeof(BattleSide));
    }
    std::memcpy(&w.state, &GetBattleState(), sizeof w.state);
    std::memcpy(&w.scene, &BattleSceneState, sizeof w.scene);
    std::memcpy(w.queue, GetBattlePhaseQueue(), sizeof w.queue);
    const MessageWindowRecord& m = MessageWindow;
    // The innermost call runs first: pace counter, column, line, read position, then state. The
    // whole text buffer follows if there is one.
    w.window = Hash(&m.state, 1, Hash(&m.readPos, 4, Hash(&m.line, 4, Hash(&m.column, 4, Hash(&m.paceCounter, 4)))));
    if (m.text) w.window = Hash(m.text, size_t(m.bufferSize), w.window);
    w.currentScene = int(CurrentScene);
    w.sounds.assign(SoundRequestQueue.ids, SoundRequestQueue.ids + SoundRequestQueue.length);
    return w;
}

// Puts a taken world back (the message window's text as it was) and starts
// the frame's sounds afresh.
void Put(const World& w, const std::vector<char>& text, const MessageWindowRecord& window) {
    std::memcpy(&CommandMenuState, &w.menu, sizeof w.menu);
    for (int s = 0; s < 2; ++s) {
        std::memcpy(&GetCommandPacket(s), &w.packets[s], sizeof(CommandPacket));
        std::memcpy(&GetBattleSide(s), &w.sides[s], sizeof(BattleSide));
    }
    std::memcpy(&GetBattleState(), &w.state, sizeof w.state);
    std::memcpy(&BattleSceneState, &w.scene, sizeof w.scene);
    std::memcpy(GetBattlePhaseQueue(), w.queue, sizeof w.queue);
    // Assigning the record would also replace the text pointer, so the live buffer's address is
    // kept and the saved characters are copied into it.
    char* buffer = MessageWindow.text;
    MessageWindow = window;
    MessageWindow.text = buffer;
    std::copy(text.begin(), text.end(), MessageWindow.text);
    CurrentScene = SceneId(w.currentScene);
    // The count per sound is cleared together with the length; otherwise the second of the two
    // runs would start with the first one's counts.
    SoundRequestQueue.length = 0;
    std::memset(SoundRequestQueue.perIdCount, 0, sizeof SoundRequestQueue.perIdCount);
}

// Names the first part that differs, or returns an empty string. The narrow parts come before the
// wide ones that contain them: a wrong step is reported as menu.step and not just as menu. The
// comparison is by raw bytes, which works because Take and Put copy whole records.
std::string Difference(const World& code, const World& model) {
#define SAME(f) \
    if (std::memcmp(&code.f, &model.f, sizeof code.f) != 0) return #f;
    SAME(menu.step) SAME(menu) SAME(packets[0]) SAME(packets[1]) SAME(sides[0].battler) SAME(sides[0]) SAME(sides[1])
    SAME(state) SAME(scene) SAME(queue)
#undef SAME
    if (code.window != model.window) return "message window";
    if (code.currentScene != model.currentScene) return "scene";
    if (code.sounds != model.sounds) return "sounds";
    return "";
}

// The menu's input steps, rule by rule in the order they are written, each
// acting on what the rules before it left.
struct Model {
    // The model reads and writes the same live records as the menu's code, not a World. The two
    // can therefore only run one after the other, with Put setting the records back in between.
    static Battler& Own() { return GetBattler(0); }
    static CommandPacket& Packet() { return GetCommandPacket(0); }
    static uint16_t Foe() { return GetBattler(1).ability; }
    // A counter of exactly 1 is a new press. A key held longer, such as the count of 17 used in
    // the test, does nothing here.
    static bool Pressed(Button b) { return GetButtonCount(b) == 1; }
    // Outside network battles the time left is ignored, even if the timer stands at 0.
    static bool Lapsed() { return BattleSceneState.networkFlag && NetworkTimeLeft() <= 0; }
    static void Finish() {
        BattleSceneState.messageWindowShown = 1;
        ClearMessageWindow();
        CommandMenuState.step = CommandStepDecided;
    }
    static void UnlockIfRefused() {
        Battler& b = Own();
        // A lock slot outside 0 to 3 means no lock and is left alone. A lock whose own skill is
        // refused would block the whole grid, so it is lifted together with its turns.
        if (b.lockSlot >= 0 && b.lockSlot < 4 && CheckSkillUsable(b, b.lockSlot, 0, Foe()) != SkillUsable) {
            b.lockSlot = -1;
            b.lockTurns = 0;
        }
    }
    // The lapsed time's own choice: a fight with the first usable skill.
    static void Automatic() {
        Battler& b = Own();
        PlaySoundEffect(3);
        Packet().menuCommand = BattleCommandFight;
        // Clears the slot first, so it stays -1 when nothing is usable and the last resort, skill
        // 27, is taken.
        Packet().argument = -1;
        if (CountUsableSkills(b, 0, Foe()) > 0) {
            UnlockIfRefused();
            CommandMenuState.rememberedSlot = GetBattleSide(0).activeIndex;
            // The lowest usable slot wins: with slot 0 out of SP and slots 1 and 2 usable, the
            // choice is 1.
            for (int slot = 0; slot < 4; ++slot)
                if (CheckSkillUsable(b, slot, 0, Foe()) == SkillUsable) {
                    Packet().argument = slot;
                    b.chosenSkill = b.skills[slot];
                    CommandMenuState.rememberedCursor = slot;
                    break;
                }
        } else {
            b.chosenSkill = 27;
            Packet().skillId = 27;
        }
        Finish();
    }
    void Top() {
        CommandMenuStateRecord& m = CommandMenuState;
        CommandPacket& p = Packet();
        Battler& b = Own();
        if (Pressed(ButtonRight)) p.menuCommand = (p.menuCommand + 1) % 4, PlaySoundEffect(2);
        // Adding 3 modulo 4 is one step back without going below zero. Right and left together
        // cancel out here, 0 to 1 to 0, but play two sounds, unlike in the grid.
        if (Pressed(ButtonLeft)) p.menuCommand = (p.menuCommand + 3) % 4, PlaySoundEffect(2);
        // The time limit acts only in a frame without a confirm. A confirm goes first, even when
        // it is refused, as it is for the bag.
        if (!Pressed(ButtonConfirm)) {
            if (Lapsed()) Automatic();
            return;
        }
        const uint8_t active = GetBattleSide(0).activeIndex;
        switch (p.menuCommand) {
        case 0:
            PlaySoundEffect(3);
            if (CountUsableSkills(b, 0, Foe()) == 0) {
                b.chosenSkill = 27;
                p.skillId = 27;
                p.argument = -1;
                BattleSceneState.messageWindowShown = 1;
                ClearMessageWindow();
                m.step = CommandStepDecided;
                return;
            }
            m.step = CommandStepSkillGrid;
            ClearMessageWindow();
            // The remembered cursor counts only for the puppet it was stored for; after a switch
            // the argument stays as it is.
            if (active == m.rememberedSlot) p.argument = m.rememberedCursor;
            // Stored before the -1 below becomes 0, so a first visit remembers -1 while the cursor
            // shows slot 0. Swapping the two steps would leave a different record.
            m.rememberedCursor = p.argument;
            m.rememberedSlot = active;
            if (p.argument == -1) p.argument = 0;
            return;
        case 1:
            PlaySoundEffect(3);
            StartFade(0);
            GetBattlePhaseQueue()[1] = 6;
            m.step = CommandStepOpenParty;
            return;
        case 2:
            // Items are refused in network battles and against an operator who forbids them. The
            // step does not change, so the cursor stays on the bag.
            if (BattleSceneState.networkFlag ||
                (GetBattleState().battleType == BattleOperator && DollOperator.noItems)) {
                PlaySoundEffect(5);
                return;
            }
            PlaySoundEffect(3);
            StartFade(0);
            GetBattlePhaseQueue()[1] = 6;
            m.step = CommandStepOpenBag;
            return;
        default:
            // Each visit starts on answer 0, so a "yes" left from an earlier question cannot be
            // confirmed by accident.
            m.surrenderCursor = 0;
            m.messageFrames = 0;
            PlaySoundEffect(3);
            m.step = CommandStepRun;
            ClearMessageWindow();
            return;
        }
    }
    void Grid() {
        CommandMenuStateRecord& m = CommandMenuState;
        CommandPacket& p = Packet();
        Battler& b = Own();
        if (p.argument == -1) p.argument = 0;
        auto move = [&](int flip) {
            // Flipping bit 0 changes the column and bit 1 the row, so from 0 to 3 the target is
            // always a slot: 1 with flip 2 gives 3, and 3 with flip 1 gives 2.
            const int target = p.argument ^ flip;
            if (b.skills[target] != 0) p.argument = target;
            PlaySoundEffect(2);
        };
        // "Right or left" is one rule, "up or down" another: each acts once.
        if (Pressed(ButtonRight) || Pressed(ButtonLeft)) move(1);
        if (Pressed(ButtonUp) || Pressed(ButtonDown)) move(2);
        // No return here: a confirm in the same frame is still handled and replaces the step that
        // cancel has just set.
        if (Pressed(ButtonCancel)) {
            PlaySoundEffect(4);
            m.step = CommandStepTop;
            p.menuCommand = 0;
        }
        if (Pressed(ButtonConfirm)) {
            PlaySoundEffect(3);
            // The lock is examined before the chosen slot. The other way round, a lock on an
            // unusable skill would refuse the slot that the player may take.
            UnlockIfRefused();
            ClearMessageWindow();
            BattleSceneState.messageWindowShown = 1;
            const int code = CheckSkillUsable(b, p.argument, 0, Foe());
            if (code == 0) {
                b.chosenSkill = b.skills[p.argument];
                m.rememberedCursor = p.argument;
                m.step = CommandStepDecided;
                return;  // decided: the time limit has nothing left to do
            }
            static const std::pair<int, CommandMenuStep> steps[] = {
                {3, CommandStepRefusedNoSP},        {6, CommandStepRefusedForcedByItem},
                {7, CommandStepRefusedStatusByItem}, {10, CommandStepRefusedLocked},
                {11, CommandStepRefusedTaunted},     {12, CommandStepRefusedCursed},
                {13, CommandStepRefusedClaimed},     {14, CommandStepRefusedByAbility}};
            // The general refusal is set first and replaced only if the code is in the table, so
            // an unlisted code ends there.
            m.step = CommandStepRefused;
            for (const auto& [c, step] : steps)
                if (c == code) m.step = step;
            m.messageFrames = 0;
        }
        // Reached after a cancel or a refused confirm as well. The automatic choice then
        // overwrites the step they set and adds its own sound 3 to theirs.
        if (Lapsed()) Automatic();
    }
    void Surrender() {
        CommandMenuStateRecord& m = CommandMenuState;
        if (m.step == CommandStepSurrenderPause) {
            // The count is raised before it is compared, so a pause begun at 0 ends on its 31st
            // frame. Keys and the time limit are not looked at meanwhile.
            if (++m.messageFrames > 30) m.step = CommandStepSurrenderQuestion;
            return;
        }
        if (Pressed(ButtonRight) || Pressed(ButtonLeft)) m.surrenderCursor ^= 1, PlaySoundEffect(2);
        // Cancel is tested before the "yes" branch and returns, so cancel and confirm pressed
        // together never surrender.
        if (Pressed(ButtonCancel) || (Pressed(ButtonConfirm) && m.surrenderCursor == 0)) {
            PlaySoundEffect(4);
            m.step = CommandStepTop;
            return;  // answered: the frame's input ends
        }
        if (Pressed(ButtonConfirm) && m.surrenderCursor == 1) {
            Packet().leaveFlag = 1;
            Finish();
            PlaySoundEffect(3);
            return;  // decided
        }
        // Only goes back to the top menu. The next frame finds the time still lapsed there and
        // makes the automatic choice.
        if (Lapsed()) m.step = CommandStepTop;
    }
    void Frame() {
        CommandMenuStateRecord& m = CommandMenuState;
        Battler& b = Own();
        switch (m.step) {
        case CommandStepStart:
            // The limit is renewed before anything reads it, so a timer that ran out earlier
            // cannot decide the new turn.
            if (BattleSceneState.networkFlag) StartNetworkTimer(kCommandTimeLimitMs);
            BattleSceneState.messageWindowShown = 0;
            // A forced command repeats the last skill with the slot it had, so commandArg is read
            // here and must not be reset before this point.
            if (CommandIsForced(b)) {
                Packet().menuCommand = 0;
                Packet().argument = b.commandArg;
                b.chosenSkill = b.lastChosenSkill;
                BattleSceneState.messageWindowShown = 1;
                m.step = CommandStepDecided;
                return;
            }
            // A replay takes no input, so the step is decided at once and neither the chosen skill
            // nor the slot is touched.
            if (GetBattleState().battleType == BattleReplay) {
                BattleSceneState.messageWindowShown = 1;
                m.step = CommandStepDecided;
                return;
            }
            // The old choice is wiped before the top menu runs, because a confirm in this same
            // frame may already set a new one.
            b.commandArg = -1;
            b.chosenSkill = 0;
            m.step = CommandStepTop;
            Top();  // in the same frame
            return;
        case CommandStepTop: Top(); return;
        case CommandStepSkillGrid: Grid(); return;
        case CommandStepSurrenderPause:
        case CommandStepSurrenderQuestion: Surrender(); return;
        case CommandStepPartyChosen:
            Packet().switchSlot = PartyMenuResult;
            // 255 means that nothing was picked. It has already been written to switchSlot by then
            // and stays there while the menu goes back to the top.
            if (PartyMenuResult == 255) {
                m.step = CommandStepTop;
                return;
            }
            BattleSceneState.messageWindowShown = 1;
            b.command = LeaveSwitch;
            m.step = CommandStepDecided;
            return;
        case CommandStepBagChosen:
            Packet().itemId = ItemMenuUsedItem;
            // Item 0 means the bag was left without using one, so the menu reopens.
            if (ItemMenuUsedItem == 0) {
                m.step = CommandStepTop;
                return;
            }
            BattleSceneState.messageWindowShown = 1;
            m.step = CommandStepDecided;
            return;
        default: return;
        }
    }
};

// A start of the menu: `world` sets the battle once, `enter` the step and its
// cursors at each of the two visits.
struct Start {
    std::string name;
    std::function<void()> world;
    std::function<void()> enter;
};

constexpr Button kButtons[] = {ButtonRight, ButtonLeft, ButtonUp, ButtonDown, ButtonConfirm, ButtonCancel};

void SetButtons(unsigned subset, int count) {
    // Writes the key counters directly, without going through the scripted keys. All buttons are
    // cleared first, so none is left over from the set before.
    for (int i = 0; i < kButtonCount; ++i) InputState.keyCounters[LiveKeyConfig.keyCodes[i]] = 0;
    for (size_t i = 0; i < std::size(kButtons); ++i)
        if (subset >> i & 1u) InputState.keyCounters[LiveKeyConfig.keyCodes[kButtons[i]]] = count;
}

// Builds the list of starting situations. The lambdas only describe them: nothing touches the
// battle until the test calls world and then enter.
std::vector<Start> Starts() {
    std::vector<Start> out;
    auto network = [](bool lapsed) {
        return [lapsed] {
            BattleSceneState.networkFlag = 1;
            StartNetworkTimer(lapsed ? 0 : 90000);
        };
    };
    auto noSkills = [] {
        for (int i = 0; i < 4; ++i) GetBattler(0).skillSP[i] = 0;
    };
    // The puppet starts with three skills; filling slot 3 gives the cursor a full grid to move in.
    auto fourSkills = [] { GetBattler(0).skills[3] = 1; };
    const std::pair<const char*, std::function<void()>> battles[] = {
        {"wild", [] {}},
        {"network", network(false)},
        {"network, time lapsed", network(true)},
        {"operator without items", [] {
             GetBattleState().battleType = BattleOperator;
             DollOperator.noItems = 1;
         }},
        {"no usable skill, time lapsed", [=] { noSkills(), network(true)(); }},
    };
    // Five battles with four cursor positions each make twenty top-menu starts.
    for (const auto& [battle, world] : battles)
        for (int cursor = 0; cursor < 4; ++cursor)
            out.push_back({std::string("top menu on ") + std::to_string(cursor) + ", " + battle, world, [cursor] {
                               CommandMenuState.step = CommandStepTop;
                               GetCommandPacket(0).menuCommand = cursor;
                           }});
    out.push_back({"turn start", [] {}, [] { CommandMenuState.step = CommandStepStart; }});
    // The timer is already at 0 here. The start step has to renew it, or the top menu in the same
    // frame would choose on its own.
    out.push_back({"turn start, network", network(true), [] { CommandMenuState.step = CommandStepStart; }});
    out.push_back({"turn start, forced", [] { GetBattler(0).rechargeTurns = 1; },
                   [] { CommandMenuState.step = CommandStepStart; }});
    out.push_back({"turn start, replay", [] { GetBattleState().battleType = BattleReplay; },
                   [] { CommandMenuState.step = CommandStepStart; }});
    const std::pair<const char*, std::function<void()>> grids[] = {
        {"four skills", fourSkills},
        {"one skill", [] { GetBattler(0).skills[1] = GetBattler(0).skills[2] = 0; }},
        {"slot 1 empty", [=] { fourSkills(), GetBattler(0).skills[1] = 0; }},
        {"slot 0 without SP", [=] { fourSkills(), GetBattler(0).skillSP[0] = 0; }},
        {"locked to slot 2, no SP there", [=] {
             fourSkills();
             GetBattler(0).lockSlot = 2, GetBattler(0).lockTurns = 3, GetBattler(0).skillSP[2] = 0;
         }},
        {"four skills, time lapsed", [=] { fourSkills(), network(true)(); }},
        {"slot 0 without SP, time lapsed", [=] { fourSkills(), GetBattler(0).skillSP[0] = 0, network(true)(); }},
    };
    for (const auto& [grid, world] : grids)
        for (int argument : {-1, 0, 1, 2, 3}) {
            // With a single skill only -1 and 0 are tried as cursors.
            if (std::string(grid) == "one skill" && argument > 0) continue;
            out.push_back({std::string("grid on ") + std::to_string(argument) + ", " + grid, world, [argument] {
                               CommandMenuState.step = CommandStepSkillGrid;
                               GetCommandPacket(0).argument = argument;
                           }});
        }
    for (bool lapsed : {false, true}) {
        for (int cursor : {0, 1})
            out.push_back({std::string("surrender question on ") + std::to_string(cursor) + (lapsed ? ", lapsed" : ""),
                           network(lapsed), [cursor] {
                               CommandMenuState.step = CommandStepSurrenderQuestion;
                               CommandMenuState.surrenderCursor = cursor;
                           }});
        out.push_back({std::string("surrender pause") + (lapsed ? ", lapsed" : ""), network(lapsed), [] {
                           CommandMenuState.step = CommandStepSurrenderPause;
                           // One frame short of the end, so a single visit already crosses from
                           // the pause to the question.
                           CommandMenuState.messageFrames = 30;
                       }});
    }
    // The two answers cover both branches: 255 for no choice and 1 for a slot.
    for (uint8_t answer : {uint8_t(255), uint8_t(1)})
        out.push_back({"back from the party menu with " + std::to_string(answer), [] {},
                       [answer] {
                           CommandMenuState.step = CommandStepPartyChosen;
                           PartyMenuResult = answer;
                       }});
    for (uint16_t item : {uint16_t(0), uint16_t(5)})
        out.push_back({"back from the bag with " + std::to_string(item), [] {},
                       [item] {
                           CommandMenuState.step = CommandStepBagChosen;
                           ItemMenuUsedItem = item;
                       }});
    return out;
}

}  // namespace command_menu_model

// Every input step of the menu (the turn start that opens it, the top menu,
// the skill grid, the surrender pause and question, the answers of the party
// menu and the bag) in each of its states, under every set of the arrows,
// confirm and cancel pressed in one frame (and held for a repeat), beside
// the model of its rules: the whole world the step writes must match, over
// two visits in a row, the second on what the first left.
TEST_F(CommandMenu, EveryInputStepMatchesItsRulesUnderEveryButtonSet) {
    using namespace command_menu_model;
    // The window's record and text are saved apart from the World, which holds only their hash.
    const MessageWindowRecord window = MessageWindow;
    const std::vector<char> text(MessageWindow.text, MessageWindow.text + MessageWindow.bufferSize);
    // The queue is emptied before the snapshot, so no sound from opening the battle is in the
    // starting state.
    SoundRequestQueue.length = 0;
    std::memset(SoundRequestQueue.perIdCount, 0, sizeof SoundRequestQueue.perIdCount);
    const World battle = Take();
    const DollOperatorRecord savedOperator = DollOperator;
    int failures = 0;
    for (const Start& start : Starts()) {
        // Six buttons give 64 sets. Each is tried as a new press and as a held key, except the
        // empty set, where the two are the same, which makes 127 runs for each start.
        for (unsigned subset = 0; subset < (1u << std::size(kButtons)); ++subset)
            for (int count : {1, 17}) {
                if (subset == 0 && count == 17) continue;
                Put(battle, text, window);
                DollOperator = savedOperator;
                // The timer is not part of a World, so it is reset for each run. This must come
                // before world(), which may let it lapse.
                StartNetworkTimer(90000);
                start.world();
                // After five failures the visits stop, so one broken rule does not flood the
                // report.
                for (int visit = 0; visit < 2 && failures < 5; ++visit) {
                    start.enter();
                    // Taken after enter() has set the step and cursors, so the model begins from
                    // exactly what the menu's code is about to see.
                    const World before = Take();
                    SetButtons(subset, count);
                    BattleCommandMenu();
                    const World code = Take();
                    // Puts back the state from before the code ran. The key counters are not part
                    // of it, so the model sees the same buttons. The window returns to the saved
                    // original, which is also what the code started from.
                    Put(before, text, window);
                    Model{}.Frame();
                    const World model = Take();
                    SetButtons(0, 0);
                    if (std::string d = Difference(code, model); !d.empty()) {
                        ADD_FAILURE() << start.name << ", buttons " << subset << " held " << count << ", visit "
                                      << visit << ": " << d;
                        ++failures;
                    }
                    Put(code, text, window);  // the next visit goes on from what the code left
                }
            }
    }
    // Leaves the battle, the operator's record, the network flag and the timer as they were set
    // up, since later tests share these records.
    Put(battle, text, window);
    DollOperator = savedOperator;
    BattleSceneState.networkFlag = 0;
    StartNetworkTimer(90000);
}

}  // namespace

