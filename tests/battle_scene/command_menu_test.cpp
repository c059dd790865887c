// The command menu: the top menu, the skill grid, the refusals, running, the
// visits to the party menu, and the turn it plans.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "battle/battle_phase.h"
#include "battle/battle_state.h"
#include "battle/battler.h"
#include "battle_scene/battle_scene.h"
#include "battle_scene/menu_field_links.h"
#include "battle_net/command_exchange.h"
#include "battle_scene/command_menu.h"
#include "battle/command_packet.h"
#include "battle/skill_usability.h"
#include "data/ability_ids.h"
#include "data/battle_command_ids.h"
#include "data/skill_ids.h"
#include "support/battle_scene_fixture.h"
#include "support/table_edits.h"
#include "framework/scenes.h"
#include "framework/typewriter.h"
#include "platform/input.h"

namespace {

// A wild battle at its first command menu; side 0 is a level-10 Sprigling
// (skills Tackle Blow, Vine Lash, Iron Guard).
class CommandMenu : public BattleSceneTest {
protected:
    void SetUp() override {
        BattleSceneTest::SetUp();
        StartWildBattleAtCommandMenu(42);
    }
    Battler& Own() { return GetBattler(0); }
    bool TurnPlanned() { return GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseEscape); }
    void FinishDecision() { ASSERT_GT(FramesUntil([this] { return TurnPlanned(); }, 20), 0); }
};

TEST_F(CommandMenu, TheTopCursorWrapsBothWays) {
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
    Own().skills[1] = Own().skills[2] = Own().skills[3] = 0;
    Press(ButtonConfirm);
    for (Button b : {ButtonRight, ButtonLeft, ButtonUp, ButtonDown}) {
        SetScriptedKey(LiveKeyConfig.keyCodes[b], true);
        Frames(1);
        SetScriptedKey(LiveKeyConfig.keyCodes[b], false);
        EXPECT_EQ(Effects(), std::vector<int>{2});
        Frames(1);
        EXPECT_EQ(GetCommandPacket(0).argument, 0);
    }
}

// A side arrow and an up or down arrow in one frame both move the cursor,
// the side first, each with its sound; a target without a skill keeps it.
TEST_F(CommandMenu, ASideAndAnUpOrDownArrowInOneFrameBothMoveTheCursor) {
    struct Case {
        const char* what;
        Button side, upOrDown;
        int32_t from, to;
        bool slot1Empty;
    };
    const Case cases[] = {
        {"right and down from slot 0", ButtonRight, ButtonDown, 0, 3, false},
        {"left and up from slot 3", ButtonLeft, ButtonUp, 3, 0, false},
        {"right and down with slot 1 empty", ButtonRight, ButtonDown, 0, 2, true},
    };
    const uint16_t skills[4] = {Own().skills[0], Own().skills[1], Own().skills[2], 1};
    Press(ButtonConfirm);
    ASSERT_EQ(CommandMenuState.step, CommandStepSkillGrid);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memcpy(Own().skills, skills, sizeof skills);
        if (c.slot1Empty) Own().skills[1] = 0;
        GetCommandPacket(0).argument = c.from;
        SetScriptedKey(LiveKeyConfig.keyCodes[c.side], true);
        SetScriptedKey(LiveKeyConfig.keyCodes[c.upOrDown], true);
        Frames(1);
        SetScriptedKey(LiveKeyConfig.keyCodes[c.side], false);
        SetScriptedKey(LiveKeyConfig.keyCodes[c.upOrDown], false);
        EXPECT_EQ(GetCommandPacket(0).argument, c.to);
        EXPECT_EQ(Effects(), (std::vector<int>{2, 2}));
        Frames(1);
    }
}

// Cancel and confirm in one frame both apply, the confirm last: in the grid
// the confirm decides, at the surrender question cursor 1 surrenders. A lapsed
// network time follows whatever the input did, except that a skill confirmed
// in that frame stays the choice.
TEST_F(CommandMenu, CancelAndConfirmOrALapsedTimeInOneFrameAllApply) {
    const int32_t kStep = CommandStepDecided;
    struct Case {
        const char* what;
        bool surrenderQuestion;  // else the skill grid, on slot 0
        bool timeLapses;
        bool slot0WithoutSP;
        std::vector<Button> keys;
        std::vector<int> sounds;
        uint8_t leave;
        int32_t argument;
    };
    const Case cases[] = {
        {"grid: cancel and confirm", false, false, false, {ButtonCancel, ButtonConfirm}, {4, 3}, 0, 0},
        {"question: cancel and confirm on surrender", true, false, false, {ButtonCancel, ButtonConfirm}, {4, 3}, 1, -1},
        {"grid: cancel as the time lapses", false, true, false, {ButtonCancel}, {4, 3}, 0, 0},
        {"grid: a refused confirm as the time lapses", false, true, true, {ButtonConfirm}, {3, 3}, 0, 1},
        {"grid: a confirmed skill as the time lapses", false, true, false, {ButtonDown, ButtonConfirm}, {2, 3}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartWildBattleAtCommandMenu(42);
        BattlerSlot(GetBattler(1)).hp = 30000;
        if (c.slot0WithoutSP) Own().skillSP[0] = BattlerSlot(Own()).spLeft[0] = 0;
        if (c.surrenderQuestion) {
            CommandMenuState.step = CommandStepSurrenderQuestion;
            CommandMenuState.surrenderCursor = 1;
        } else {
            Press(ButtonConfirm);
            ASSERT_EQ(CommandMenuState.step, CommandStepSkillGrid);
        }
        BattleSceneState.networkFlag = c.surrenderQuestion || c.timeLapses;
        StartNetworkTimer(c.timeLapses ? 0 : 90000);
        for (Button b : c.keys) SetScriptedKey(LiveKeyConfig.keyCodes[b], true);
        Frames(1);
        for (Button b : c.keys) SetScriptedKey(LiveKeyConfig.keyCodes[b], false);
        EXPECT_EQ(CommandMenuState.step, kStep);
        EXPECT_EQ(Effects(), c.sounds);
        EXPECT_EQ(GetCommandPacket(0).menuCommand, BattleCommandFight);
        EXPECT_EQ(GetCommandPacket(0).leaveFlag, c.leave);
        EXPECT_EQ(GetCommandPacket(0).argument, c.argument);
        if (c.argument >= 0) {
            EXPECT_EQ(Own().chosenSkill, Own().skills[c.argument]);
        }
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
    Press(ButtonConfirm);
    EXPECT_EQ(CommandMenuState.step, 3);
    ASSERT_GT(FramesUntil([] { return CommandMenuState.step == CommandStepSkillGrid; }, 200), 0);
    EXPECT_EQ(BattleSceneState.messageWindowShown, 0);
    EXPECT_EQ(Own().chosenSkill, 0);
}

TEST_F(CommandMenu, WithNoUsableSkillFightGoesStraightToTheLastResort) {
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
    CommandMenuState.step = CommandStepStart;
    Own().rechargeTurns = 1;
    Own().lastChosenSkill = 7;
    Own().commandArg = 1;
    Frames(1);
    EXPECT_EQ(CommandMenuState.step, 50);
    EXPECT_EQ(Own().chosenSkill, 7);
    FinishDecision();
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
    const Case cases[] = {{2, 0, 5, 50, 2}, {1, 0, 0, 1, 0}, {0, 2, 5, 1, 0}};
    for (const Case& c : cases) {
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
    FramesUntil([] { return ShownMessageLines().find("Can't escape!") != std::string::npos; }, 60);
    EXPECT_NE(ShownMessageLines().find("Can't escape!"), std::string::npos) << ShownMessageLines();
    ASSERT_GT(FramesUntil([] { return CommandMenuState.step == CommandStepTop; }, 200), 0);
    EXPECT_EQ(GetCommandPacket(0).leaveFlag, 0);
}

TEST_F(CommandMenu, ALapsedNetworkTimeLimitChoosesTheFirstUsableSkill) {
    BattleSceneState.networkFlag = 1;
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
    const int kOnSurrenderQuestion = -1;
    for (const bool usable : {true, false})
        for (const int cursor : {int(BattleCommandFight), int(BattleCommandParty), int(BattleCommandBag),
                                 int(BattleCommandRun), kOnSurrenderQuestion}) {
            SCOPED_TRACE(std::string(usable ? "a usable skill, " : "no usable skill, ") + "cursor " +
                         std::to_string(cursor));
            for (int slot = 0; slot < 4; ++slot) Own().skillSP[slot] = usable && slot > 0 ? 5 : 0;
            CommandPacket& packet = GetCommandPacket(0);
            packet.menuCommand = cursor == kOnSurrenderQuestion ? int(BattleCommandRun) : cursor;
            packet.skillId = 0;
            CommandMenuState.step = CommandStepStart;
            Frames(1);
            ASSERT_EQ(CommandMenuState.step, CommandStepTop);
            if (cursor == kOnSurrenderQuestion) {
                Press(ButtonConfirm);
                ASSERT_GT(FramesUntil([] { return CommandMenuState.step == CommandStepSurrenderQuestion; }, 40), 0);
            }
            StartNetworkTimer(0);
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
    StartNetworkTimer(90000);
    Press(ButtonLeft);
    Press(ButtonConfirm);
    EXPECT_EQ(CommandMenuState.step, 15);
    ASSERT_GT(FramesUntil([] { return CommandMenuState.step == CommandStepSurrenderQuestion; }, 40), 0);
    Press(ButtonConfirm);  // "no" is the first answer
    EXPECT_EQ(CommandMenuState.step, 1);
    Press(ButtonConfirm);
    FramesUntil([] { return CommandMenuState.step == CommandStepSurrenderQuestion; }, 40);
    Press(ButtonRight);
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
    const SceneUpdateFunction partyMenu = SceneUpdateTable[PartyMenuScene];
    SetSceneUpdate(PartyMenuScene, PartyMenuPicksSlot1);
    Press(ButtonRight);
    Press(ButtonConfirm);
    ASSERT_GT(FramesUntil([] { return CurrentScene == PartyMenuScene; }, 40), 0);
    EXPECT_EQ(CommandMenuState.step, 11);
    EXPECT_EQ(GetBattleState().fadeLevel, 255);
    FinishDecision();
    EXPECT_EQ(GetCommandPacket(0).switchSlot, 1);
    EXPECT_EQ(Own().command, 1);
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
    struct KeptSkill {
        SkillRecord saved = GetSkillData(kHalvingSkill);
        ~KeptSkill() { EditSkillDataForTest(kHalvingSkill) = saved; }
    } kept;
    EditSkillDataForTest(kHalvingSkill) = GetSkillData(Own().skills[0]);
    EditSkillDataForTest(kHalvingSkill).effectId = 88;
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
            lockOn0();
        }
        for (Button b : c.presses) Press(b);
        if (c.decided) {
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

struct RefusalCase {
    int code;
    int step;
    const char* text;
};

TEST_F(CommandMenu, EveryRefusalCodeHasItsStepAndText) {
    Own().skills[0] = 1;  // Tackle Blow
    Own().skills[1] = 7;  // Vine Lash
    Own().repeatSlot = 0;
    Own().lockSlot = 1;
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

}  // namespace
