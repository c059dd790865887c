// The party menu's flows, driven by scripted presses: each mode's way out,
// the item table, swapping, giving and taking, and the battle switch with its
// time limit.
#include <cstring>
#include <string>

#include "battle/battle_state.h"
#include "battle_net/command_exchange.h"
#include "battle_scene/menu_field_links.h"
#include "data/progress.h"
#include "data/scrambler.h"
#include "framework/scenes.h"
#include "menu_fixture.h"
#include "menus/items.h"
#include "menus/status_screen.h"
#include "menus/party_menu.h"
#include "menus/training.h"

namespace {

using PartyMenuFlows = MenuTest;

// Decodes slot's stored data into a fresh zeroed record and returns it by value. Changes to that
// copy reach the party only when a test writes them back with EncodePuppetRecord.
PuppetRecord PartyDoll(int slot) {
    PuppetRecord record{};
    DecodePartyPuppet(uint32_t(slot), &record);
    return record;
}

// The text is formatted from the menu's state at the moment of the call, so a test has to ask
// while the step it is about is still showing.
std::string Message() {
    char text[64];
    FormatPartyMenuMessage(text, sizeof text);
    return text;
}

TEST_F(PartyMenuFlows, EachModeLeavesToItsSceneWithItsAnswer) {
    // The presses run one after another from a freshly opened menu; scene, result and cancelled
    // are what must hold once it has been left. A result of 255 means no doll was chosen, which is
    // also the answer for Status and Train.
    struct Case {
        const char* name;
        PartyMenuMode mode;
        SceneId returnScene;
        std::vector<Button> presses;
        int scene, result, cancelled;
    };
    // The command window opens on its first command and wraps. In the first case down moves the
    // cursor from 0 to 1, one confirm opens the commands and the next takes the first of them,
    // giving result 1. In the train case one up reaches Return and the second reaches Train.
    const Case cases[] = {
        {"choose the second doll", PartyModeEventPick, FieldScene, {ButtonDown, ButtonConfirm, ButtonConfirm},
         FieldScene, 1, 0},
        {"reincarnation picks the first", PartyModeReincarnation, ReincarnationScene, {ButtonConfirm, ButtonConfirm},
         ReincarnationScene, 0, 0},
        {"cancel", PartyModeField, FieldScene, {ButtonCancel}, FieldScene, 255, 1},
        {"the Return button", PartyModeField, FieldScene, {ButtonRight, ButtonConfirm}, FieldScene, 255, 1},
        {"Return, then back to the list, then cancel", PartyModeEventPick, FieldScene,
         {ButtonConfirm, ButtonUp, ButtonConfirm, ButtonCancel}, FieldScene, 255, 1},
        {"status", PartyModeField, FieldScene, {ButtonDown, ButtonConfirm, ButtonConfirm}, StatusScene, 255, 0},
        {"train", PartyModeField, FieldScene, {ButtonConfirm, ButtonUp, ButtonUp, ButtonConfirm}, ReinforceScene, 255,
         0},
    };
    for (const Case& c : cases) {
        // Set by hand so that a slot picked by an earlier case cannot pass for this one's answer.
        // PartyMenuCancelled is not reset here: the status case expects 0 straight after three
        // cancelled cases, so the flag must not outlive a new opening.
        PartyMenuResult = 255;
        OpenMenu(c.mode, c.returnScene);
        for (Button b : c.presses) Press(b);
        EXPECT_EQ(RunUntilLeft(), c.scene) << c.name;
        EXPECT_EQ(PartyMenuResult, c.result) << c.name;
        EXPECT_EQ(PartyMenuCancelled, c.cancelled) << c.name;
    }
    // The status screen got the party, the cursor and the party menu to return to.
    EXPECT_EQ(StatusSelection.firstIndex, 1);
    // These values are what the status case left behind, and Reinforce.mode is what the train case
    // left. The checks depend on those cases staying in the table, with no later case overwriting
    // the same globals.
    EXPECT_EQ(StatusSelection.returnScene, PartyMenuScene);
    EXPECT_EQ(StatusSelection.species[2], 3);
    EXPECT_EQ(Reinforce.mode, ReinforceFromMenu);
}

TEST_F(PartyMenuFlows, TheSoundsOfTheList) {
    OpenMenu(PartyModeField, FieldScene);
    Press(ButtonDown);
    EXPECT_EQ(AllEffects(), std::vector<int>{2});
    Press(ButtonConfirm);
    EXPECT_EQ(AllEffects(), std::vector<int>{3});
    EXPECT_EQ(CurrentPartyCommand(), CommandStatus);
    Press(ButtonUp);  // wraps to Return
    EXPECT_EQ(CurrentPartyCommand(), CommandReturn);
    Press(ButtonCancel);
    // The up press before this one makes a move sound too, yet just the cancel's 4 is expected:
    // the list covers the latest press, not everything since the previous check.
    EXPECT_EQ(AllEffects(), std::vector<int>{4});
    EXPECT_EQ(PartyMenu.subMode, PartySubList);
}

TEST_F(PartyMenuFlows, TheMenuButtonsCloseEveryMenuOpenedFromTheField) {
    // From the list, and with the cursor on the Return button.
    for (const bool onReturn : {false, true}) {
        for (const Button button : {ButtonSpace, ButtonMenu}) {
            // The flag is still 1 from the previous round, so without this reset the later rounds
            // would pass even if the button did nothing.
            CloseAllMenusFlag = 0;
            OpenMenu(PartyModeField, FieldScene);
            if (onReturn) Press(ButtonRight);
            Press(button);
            EXPECT_EQ(RunUntilLeft(), FieldScene) << onReturn;
            EXPECT_EQ(CloseAllMenusFlag, 1) << onReturn;
            EXPECT_EQ(PartyMenuResult, 255) << onReturn;
        }
    }
    // Not from the item screen.
    CloseAllMenusFlag = 0;
    // Opened with the item screen as its return scene, the menu must ignore the button altogether:
    // it stays the current scene and the flag stays 0.
    OpenMenu(PartyModeUseItem, ItemScene, 1, 0, 71);
    Press(ButtonMenu);
    EXPECT_EQ(CurrentScene, PartyMenuScene);
    EXPECT_EQ(CloseAllMenusFlag, 0);
}

// Keys down in one frame each take their turn: both moves with their sounds,
// a move and confirm act on the row or command moved to, a focus change hands
// the keys after it the place it moved to, and confirm on the swap's target
// answers before cancel. Opening the command window leaves cancel its say; a
// command or a doll taken for an item ends the frame. A refused skill card
// leaves cancel its say. Right and left each sound, also where the focus
// already is.
TEST_F(PartyMenuFlows, KeysDownTogetherEachTakeTheirTurn) {
    // The presses in before are made one at a time to reach a starting point. The keys in together
    // then go down in a single frame, and sounds is the exact, ordered list that frame must
    // produce.
    struct Case {
        const char* name;
        PartyMenuMode mode;
        std::vector<Button> before;
        // An initializer_list does not own its elements. Their backing array lives as long as the
        // cases array it initializes, so a Case copied out to live longer would be left with a
        // dangling list.
        std::initializer_list<Button> together;
        std::vector<int> sounds;
        // A plain function pointer, so the lambdas below cannot capture anything and have to judge
        // the outcome from the global menu, party and bag state.
        bool (*check)();
    };
    const Case cases[] = {
        {"up and down on the list", PartyModeField, {ButtonDown}, {ButtonUp, ButtonDown}, {2, 2},
         [] { return PartyMenu.cursor == 1 && PartyMenu.subMode == PartySubList; }},
        {"up and down in the command window", PartyModeField, {ButtonConfirm}, {ButtonUp, ButtonDown}, {2, 2},
         [] { return CurrentPartyCommand() == CommandStatus && PartyMenu.subMode == PartySubCommands; }},
        {"down and confirm in the command window", PartyModeField, {ButtonConfirm}, {ButtonDown, ButtonConfirm},
         {2, 3}, [] { return PartyMenu.layer == PartyLayerSwap; }},
        {"confirm and cancel in the swap", PartyModeField, {ButtonConfirm, ButtonDown, ButtonConfirm, ButtonDown},
         {ButtonConfirm, ButtonCancel}, {3}, [] {
             // Confirm starts the lift towards row 1 and the cancel of the same frame is dropped,
             // which is why 3 is the only sound. Had cancel been heard, the swap would have ended
             // and a 4 followed.
             return PartyMenu.layer == PartyLayerSwap && PartyMenu.swapStep == PartySwapLifting &&
                    PartyMenu.swapTarget == 1;
         }},
        {"down and confirm in the item window", PartyModeField, {ButtonConfirm, ButtonDown, ButtonDown, ButtonConfirm},
         {ButtonDown, ButtonConfirm}, {2, 3}, [] { return PartyDoll(0).heldItem == 0 && GetItemCount(65) == 1; }},
        {"right on the Return button", PartyModeField, {ButtonRight}, {ButtonRight}, {2},
         [] { return PartyMenu.returnFocus == 1; }},
        {"left on the list", PartyModeField, {}, {ButtonLeft}, {2}, [] { return PartyMenu.returnFocus == 0; }},
        // The sound queue takes two requests of one sound a frame.
        {"right and left, then down", PartyModeField, {}, {ButtonRight, ButtonLeft, ButtonDown}, {2, 2},
         [] { return PartyMenu.returnFocus == 0 && PartyMenu.cursor == 1; }},
        {"a refused card, then cancel", PartyModeSkillCard, {}, {ButtonConfirm, ButtonCancel}, {5, 4},
         [] { return PartyMenu.life.state == MenuFadeOut && PartyMenuCancelled == 1; }},
        {"right, then cancel on the Return button", PartyModeField, {}, {ButtonRight, ButtonCancel}, {2, 4},
         [] { return PartyMenu.life.state == MenuFadeOut && PartyMenuCancelled == 1; }},
        {"left, then confirm on the list", PartyModeField, {ButtonRight}, {ButtonLeft, ButtonConfirm}, {2, 3},
         [] { return PartyMenu.subMode == PartySubCommands && PartyMenu.life.state == MenuInput; }},
        {"up with the focus on Return", PartyModeField, {ButtonRight}, {ButtonUp}, {2},
         [] { return PartyMenu.cursor == 2 && PartyMenu.returnFocus == 1 && PartyMenu.life.state == MenuInput; }},
        {"confirm, then cancel on the list", PartyModeField, {}, {ButtonConfirm, ButtonCancel}, {3, 4},
         [] { return PartyMenu.life.state == MenuFadeOut && PartyMenuCancelled == 1; }},
        {"cancel, then confirm on Swap", PartyModeField, {ButtonConfirm, ButtonDown}, {ButtonCancel, ButtonConfirm},
         {4, 3}, [] { return PartyMenu.layer == PartyLayerSwap && PartyMenu.subMode == PartySubCommands; }},
        // Status and Train are screens of their own: the menu comes back on
        // the list the cancel went to.
        {"cancel, then confirm on Status", PartyModeField, {ButtonConfirm}, {ButtonCancel, ButtonConfirm}, {4, 3},
         [] {
             // Cancel first puts the submenu back to the list, then confirm still acts on the
             // command that was under the cursor. Both results have to hold together: the next
             // scene is set and the list is what remains behind it.
             return PartyMenu.life.nextScene == StatusScene && PartyMenu.layer == PartyLayerList &&
                    PartyMenu.subMode == PartySubList;
         }},
        {"cancel, then confirm on Train", PartyModeField, {ButtonConfirm, ButtonUp, ButtonUp},
         {ButtonCancel, ButtonConfirm}, {4, 3}, [] {
             // Two ups from the first command wrap past Return to Train, so the confirm that
             // follows the cancel in the same frame heads for the reinforce screen.
             return PartyMenu.life.nextScene == ReinforceScene && PartyMenu.subMode == PartySubList;
         }},
        {"Give, then cancel in the item window", PartyModeField, {ButtonConfirm, ButtonDown, ButtonDown, ButtonConfirm},
         {ButtonConfirm, ButtonCancel}, {3}, [] {
             // Give has already started the fade towards the bag, so the cancel behind it must
             // neither sound nor redirect the menu to another scene.
             return PartyMenu.life.state == MenuFadeOut && PartyMenu.life.nextScene == ItemScene &&
                    PartyMenu.itemWindowStep == PartyItemWindowPicking;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The item window case takes the held item away, so each round gives doll 0 item 65 again
        // and empties its bag count. That makes a count of 1 afterwards proof of a single take.
        GivePartyDoll(0, 1, 10, 65);
        Progress.itemCounts[65] = 0;
        // Only the skill card case needs a card and a skill. Doll 0 is of species 1, which cannot
        // learn skill 3, and this is what makes that case's confirm a refusal.
        OpenMenu(c.mode, c.mode == PartyModeSkillCard ? ItemScene : FieldScene, 1, 0,
                 c.mode == PartyModeSkillCard ? 386 : 0, c.mode == PartyModeSkillCard ? 3 : 0);
        for (Button b : c.before) Press(b);
        EXPECT_EQ(PressKeys(c.together), c.sounds);
        EXPECT_TRUE(c.check());
        // Many cases stop in the middle of a layer or a fade. Dropping the scene here lets the
        // next case open the menu afresh instead of playing this one out.
        CurrentScene = NoScene;
    }
}

TEST_F(PartyMenuFlows, ASingleDollKeepsTheCursorAndCannotSwapWithItself) {
    // Starts from an empty progress record so that the doll given next is the only one in the
    // party.
    InitProgressRecord(Progress);
    GivePartyDoll(0, 1, 10);
    OpenMenu(PartyModeField, FieldScene);
    Press(ButtonDown);
    EXPECT_EQ(PartyMenu.cursor, 0);
    Press(ButtonConfirm);
    Press(ButtonDown);  // Swap
    Press(ButtonConfirm);
    ASSERT_EQ(PartyMenu.layer, PartyLayerSwap);
    Press(ButtonDown);
    // With one row the down press cannot move the target away from the doll being swapped, so this
    // confirm lands on that doll itself and the swap must stay at the same step.
    Press(ButtonConfirm);
    EXPECT_EQ(PartyMenu.swapStep, 1);
}

TEST_F(PartyMenuFlows, ASwapEndsEightFramesAfterTheRowsArrive) {
    OpenMenu(PartyModeField, FieldScene);
    Press(ButtonConfirm);
    Press(ButtonDown);
    Press(ButtonConfirm);
    Press(ButtonDown);
    Press(ButtonDown);
    EXPECT_EQ(Message(), "Choose where to swap. (Cancel with B)");
    Press(ButtonConfirm);
    // The two records have already changed places when the ending step begins. The cursor has
    // followed the moved doll from row 0 to row 2, while the layer stays on the swap for the eight
    // frames measured below.
    ASSERT_GT(FramesUntil([] { return PartyMenu.swapStep == PartySwapEnding; }), 0);
    EXPECT_EQ(PartyDoll(0).species, 3);
    EXPECT_EQ(PartyDoll(2).species, 1);
    EXPECT_EQ(PartyMenu.cursor, 2);
    EXPECT_EQ(FramesUntil([] { return PartyMenu.layer == PartyLayerList; }), 8);
    // The swap returns to the open command window, not to the bare list, so a single confirm is
    // enough to start the next swap.
    EXPECT_EQ(PartyMenu.subMode, PartySubCommands);
    // A cancelled swap ends at once.
    Press(ButtonConfirm);
    Press(ButtonCancel);
    Frames(1);
    EXPECT_EQ(PartyMenu.layer, PartyLayerList);
}

struct ItemCase {
    const char* name;
    uint16_t item;
    // HP missing from the maximum before the item is used, so 30 starts the doll at max HP minus
    // 30.
    int hpLost;       // -1: fainted
    uint8_t ailment1, ailment2;
    uint8_t level;
    uint8_t effort;   // each of the six
    bool applied;
    // A value of -2 stands for half of max HP, rounded down. The field is read only for items
    // below 92 that apply; for the level and effort items the HP is not compared with it.
    int hpGained;     // -1: to max HP
};

TEST_F(PartyMenuFlows, ItemsApplyOnlyWhereTheyHaveAnEffect) {
    // The rows pair each item with a doll it helps and one it must refuse. Item 73 on a wound of
    // 30 gains just 30, because healing stops at max HP, and item 76 is refused at full HP even
    // though the doll has an ailment.
    const ItemCase cases[] = {
        {"small heal", 71, 30, 0, 0, 30, 0, true, 20},
        {"large heal on a small wound", 73, 30, 0, 0, 30, 0, true, 30},
        {"heal on a full doll", 71, 0, 0, 0, 30, 0, false, 0},
        {"heal on a fainted doll", 74, -1, 0, 0, 30, 0, false, 0},
        {"full restore clears ailments", 76, 5, 3, 4, 30, 0, true, 5},
        {"full restore needs a wound", 76, 0, 3, 0, 30, 0, false, 0},
        {"revive to half", 77, -1, 2, 0, 30, 0, true, -2},
        {"revive on a living doll", 77, 5, 0, 0, 30, 0, false, 0},
        {"full revive", 78, -1, 0, 0, 30, 0, true, -1},
        {"cure with only the second ailment", 79, 0, 0, 5, 30, 0, true, 0},
        {"cure on a healthy doll", 79, 0, 0, 0, 30, 0, false, 0},
        {"level up", 92, 0, 0, 0, 30, 0, true, 0},
        {"level up at 100", 92, 0, 0, 0, 100, 0, false, 0},
        {"effort to PP", 93, 0, 0, 0, 30, 4, true, 0},
        {"effort to PP without effort", 93, 0, 0, 0, 30, 0, false, 0},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.name);
        GivePartyDoll(0, 1, c.level);
        PuppetSlot& slot = *GetPartySlot(0);
        // Has to come before max HP is read, because effort raises it. The record is changed in a
        // decoded copy, so it must be encoded back into the slot to count.
        if (c.effort) {
            PuppetRecord r = PartyDoll(0);
            std::memset(r.effort, c.effort, 6);
            EncodePuppetRecord(&slot.stored, &r);
        }
        const int maxHp = PartySlotMaxHp(slot);
        slot.hp = int16_t(c.hpLost < 0 ? 0 : maxHp - c.hpLost);
        slot.ailment1 = c.ailment1;
        slot.ailment2 = c.ailment2;
        const int hpBefore = slot.hp;
        const int ppBefore = PartyDoll(0).pp;
        Progress.itemCounts[c.item] = 0;
        // Two are put in the bag so that one use does not empty it: the menu then returns to its
        // list, while using the last one would close it.
        AddItem(2, c.item);
        OpenMenu(PartyModeUseItem, ItemScene, 1, 0, c.item);
        Press(ButtonConfirm);
        EXPECT_EQ(PartyMenu.useStep, c.applied ? PartyUseApplied : PartyUseNoEffect);
        // For the small heal this is max HP - 30 + 20, so max HP - 10. The two negative codes
        // ignore the HP before use and give max HP or its half.
        const int expectedHp = c.hpGained == -1 ? maxHp : c.hpGained == -2 ? maxHp / 2 : hpBefore + c.hpGained;
        if (c.applied) {
            if (c.item < 92) {
                EXPECT_EQ(slot.hp, expectedHp);
            }
            // Items 76 to 79 clear both ailments whichever of the two was set; the other items
            // must leave them exactly as they were.
            EXPECT_EQ(slot.ailment1, c.item >= 76 && c.item <= 79 ? 0 : c.ailment1);
            EXPECT_EQ(slot.ailment2, c.item >= 76 && c.item <= 79 ? 0 : c.ailment2);
            if (c.item == 92) {
                EXPECT_EQ(slot.level, c.level + 1);
            }
            if (c.item == 93) {
                // Each of the six effort values of 4 turns into PP, so PP rises by 24 and the
                // effort itself drops to 0.
                EXPECT_EQ(PartyDoll(0).pp, ppBefore + 6 * c.effort);
                EXPECT_EQ(PartyDoll(0).effort[0], 0);
                EXPECT_LT(slot.hp, hpBefore) << "the effort's HP is gone; HP is capped at the new max HP";
                EXPECT_EQ(slot.hp, PartySlotMaxHp(slot));
            }
        } else {
            EXPECT_EQ(slot.hp, hpBefore);
            EXPECT_EQ(Message(), "It won't have any effect!");
        }
        // One of the two is used; the list comes back with the same item.
        ASSERT_GT(FramesUntil([] { return PartyMenu.subMode == PartySubList; }, 70), 0);
        // A refused item is not spent: the count stays at 2, against 1 after a use that worked.
        EXPECT_EQ(GetItemCount(c.item), c.applied ? 1 : 2);
        EXPECT_EQ(CurrentScene, PartyMenuScene);
        CurrentScene = NoScene;
    }
}

TEST_F(PartyMenuFlows, TheHealingMessageNamesTheDollAndTheAmount) {
    GivePartyDoll(0, 1, 30);
    // The wound of 30 is larger than the 20 the item heals, so the message names the full 20 and
    // not an amount cut short at max HP.
    GetPartySlot(0)->hp = int16_t(GetPartySlot(0)->hp - 30);
    AddItem(1, 71);
    OpenMenu(PartyModeUseItem, ItemScene, 1, 0, 71);
    Press(ButtonConfirm);
    Frames(1);
    EXPECT_EQ(Message(), "Sprigling's HP was recovered by 20!");
    // The healing sound stands alone here; the confirm that used the item adds no 3 of its own.
    EXPECT_EQ(AllEffects(), std::vector<int>{8});
}

TEST_F(PartyMenuFlows, TheLastItemClosesTheMenuAndABattleUseReturnsToTheBattle) {
    struct Case {
        PartyMenuMode mode;
        int scene;
    } cases[] = {{PartyModeUseItem, ItemScene}, {PartyModeBattleItem, BattleScene}};
    for (const Case& c : cases) {
        GivePartyDoll(0, 1, 10);
        GivePartyDoll(1, 2, 8);
        // The battle side holds its own copy of each slot, separate from the party's. Slot 1 is
        // set to 1 HP in both places so that either mode finds a wounded doll.
        for (int i = 0; i < 2; ++i) GetBattleSide(0).slots[i].puppet = *GetPartySlot(uint32_t(i));
        GetBattleSide(0).slots[1].puppet.hp = 1;
        GetPartySlot(1)->hp = 1;
        Progress.itemCounts[71] = 0;
        // The normal use gets a single item, so that using it up closes the menu. The battle use
        // gets two and must leave after one all the same.
        AddItem(c.mode == PartyModeBattleItem ? 2 : 1, 71);
        // Both modes are opened with the item screen as return scene, yet the battle use is
        // expected to end in the battle.
        OpenMenu(c.mode, ItemScene, 1, 0, 71);
        Press(ButtonDown);
        Press(ButtonConfirm);
        // The comparison relies on the order of the use steps: the used-up step or one after it
        // will do.
        ASSERT_GT(FramesUntil([] { return PartyMenu.useStep >= PartyUseUsedUp; }, 70), 0);
        if (c.mode == PartyModeUseItem) {
            EXPECT_EQ(Message(), "Doll Tonic was destroyed.");
        }
        EXPECT_EQ(RunUntilLeft(), c.scene);
    }
    // The battle item worked on battle side 0's slot.
    EXPECT_EQ(GetBattleSide(0).slots[1].puppet.hp, 21);
}

// Only the HP items' message names an amount; the restoring and reviving
// items leave the last one as it was.
TEST_F(PartyMenuFlows, OnlyTheHpItemsRecordTheHealedAmount) {
    // The order matters: item 71 runs first and records 20, and the other three must leave that 20
    // standing. Item 76 heals a wound of 30 here, so recording its amount would show.
    for (const uint16_t item : {uint16_t(71), uint16_t(76), uint16_t(77), uint16_t(78)}) {
        SCOPED_TRACE(item);
        GivePartyDoll(0, 1, 30);
        PuppetSlot& slot = *GetPartySlot(0);
        // The reviving items, 77 and 78, apply only to a fainted doll, and the other two only to a
        // living one with a wound.
        slot.hp = item >= 77 ? 0 : int16_t(PartySlotMaxHp(slot) - 30);
        Progress.itemCounts[item] = 0;
        AddItem(2, item);
        OpenMenu(PartyModeUseItem, ItemScene, 1, 0, item);
        Press(ButtonConfirm);
        ASSERT_EQ(PartyMenu.useStep, PartyUseApplied);
        EXPECT_EQ(PartyMenu.healedAmount, 20);
        ASSERT_GT(FramesUntil([] { return PartyMenu.subMode == PartySubList; }, 70), 0);
        CurrentScene = NoScene;
    }
}

// The level item first takes the level the experience gives: a doll whose
// level byte lags behind an experience of level 100 comes out at 100.
TEST_F(PartyMenuFlows, TheLevelItemTakesTheLevelOfTheExperienceFirst) {
    GivePartyDoll(0, 1, 100);
    PuppetSlot& slot = *GetPartySlot(0);
    // Only the slot's level byte is lowered. The experience in the stored record still belongs to
    // level 100, so the two now disagree.
    slot.level = 99;
    const int counted = PartyDoll(0).levelUpCount;
    AddItem(1, 92);
    OpenMenu(PartyModeUseItem, ItemScene, 1, 0, 92);
    Press(ButtonConfirm);
    EXPECT_EQ(PartyMenu.useStep, PartyUseApplied);
    EXPECT_EQ(slot.level, 100);
    // Catching up with the experience is not a level gained, so the item applies and the level
    // rises from 99 to 100 without the count moving.
    EXPECT_EQ(PartyDoll(0).levelUpCount, counted);
}

TEST_F(PartyMenuFlows, TakingAndGivingPassTheOldItemThroughTheBag) {
    GivePartyDoll(0, 1, 10, 65);
    OpenMenu(PartyModeField, FieldScene);
    Press(ButtonConfirm);
    Press(ButtonDown);
    Press(ButtonDown);  // Item
    Press(ButtonConfirm);
    ASSERT_EQ(PartyMenu.layer, PartyLayerItemWindow);
    EXPECT_EQ(Message(), "Swaps Charm Stone with another item.");
    Press(ButtonDown);  // Take
    EXPECT_EQ(Message(), "Places the Charm Stone in your Bag.");
    Press(ButtonConfirm);
    // Taking empties the doll's hand and puts the item in the bag in one step; the message that
    // follows runs by itself until the command window is back.
    EXPECT_EQ(PartyDoll(0).heldItem, 0);
    EXPECT_EQ(GetItemCount(65), 1);
    EXPECT_EQ(Message(), "Charm Stone was taken.");
    ASSERT_GT(FramesUntil([] { return PartyMenu.subMode == PartySubCommands; }, 100), 0);
    EXPECT_EQ(CurrentPartyCommand(), CommandItem);

    // Giving from the item screen trades the held item, old one first.
    AddItem(1, 66);
    OpenMenu(PartyModeGiveItem, ItemScene, 1, 0, 66);
    Press(ButtonDown);
    // The second doll receives its Charm Stone only now, with the menu already open, so the trade
    // has to read the held item when confirm is pressed.
    GivePartyDoll(1, 2, 8, 65);
    Press(ButtonConfirm);
    Frames(1);
    EXPECT_EQ(Message(), "Traded Charm Stone with Lucky Ribbon.");
    EXPECT_EQ(PartyDoll(1).heldItem, 66);
    // One Charm Stone came from the take above and one from this trade. The single Lucky Ribbon
    // left the bag for the doll.
    EXPECT_EQ(GetItemCount(65), 2);
    EXPECT_EQ(GetItemCount(66), 0);
    EXPECT_EQ(RunUntilLeft(), ItemScene);
}

// Item, Give opens the bag in its hold-item mode; the doll gets what is chosen
// there, and a second give left in the bag without a choice changes nothing.
TEST_F(PartyMenuFlows, GiveFromTheItemWindowHandsTheBagsChoiceToTheDoll) {
    // Clears what the item screen remembers, so that where the bag opens does not depend on an
    // earlier visit.
    ItemScreenMemory = {};
    AddItem(1, 129);
    OpenMenu(PartyModeField, FieldScene);
    // Walks from the list through Item and Give into the bag, presses one button there and waits
    // for the party menu to accept input again. It must start from the list, and a failed ASSERT
    // inside returns from the lambda only, not from the test.
    const auto give = [this](Button inTheBag) {
        Press(ButtonConfirm);
        Press(ButtonDown);
        Press(ButtonDown);  // Item
        Press(ButtonConfirm);
        ASSERT_EQ(PartyMenu.layer, PartyLayerItemWindow);
        Press(ButtonConfirm);  // Give
        ASSERT_GT(FramesUntil([] { return CurrentScene == ItemScene && ItemMenu.life.state == MenuInput; }), 0);
        EXPECT_EQ(ItemMenu.mode, ItemModeHold);
        Press(inTheBag);
        ASSERT_GT(FramesUntil([] { return CurrentScene == PartyMenuScene && PartyMenu.life.state == MenuInput; }), 0);
        Frames(2);
    };
    give(ButtonConfirm);
    EXPECT_EQ(PartyDoll(0).heldItem, 129);
    EXPECT_EQ(GetItemCount(129), 0);
    // The first give ends in the command window once its message is over. The cancel below goes
    // back to the list, where the next give has to begin.
    ASSERT_GT(FramesUntil([] { return PartyMenu.subMode == PartySubCommands; }, 100), 0);
    Press(ButtonCancel);
    ASSERT_EQ(PartyMenu.subMode, PartySubList);
    give(ButtonCancel);
    EXPECT_EQ(PartyDoll(0).heldItem, 129);
    EXPECT_EQ(GetItemCount(129), 0);
}

TEST_F(PartyMenuFlows, ABagFullOfTheOldItemRefusesTheExchangeAndLosesNothing) {
    GivePartyDoll(0, 1, 10, 65);
    Progress.itemCounts[65] = 0;
    AddItem(255, 65);
    AddItem(1, 66);
    OpenMenu(PartyModeGiveItem, ItemScene, 1, 0, 66);
    Press(ButtonConfirm);
    Frames(1);
    // The old item has no room in a bag already holding 255 of it, so the exchange is refused as a
    // whole: the doll keeps 65, and neither count moves.
    EXPECT_EQ(PartyDoll(0).heldItem, 65);
    EXPECT_EQ(GetItemCount(65), 255);
    EXPECT_EQ(GetItemCount(66), 1);
    // The confirm is heard first and the refusal follows it; the menu then still leaves for the
    // item screen.
    EXPECT_EQ(AllEffects(), (std::vector<int>{3, 5}));
    EXPECT_EQ(RunUntilLeft(), ItemScene);
}

// Sets up a battle where doll 0 is active and doll 1 has fainted, so slot 2 is the first one a
// switch can bring in.
class BattleSwitch : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Must come before the copy below, or the battle side would still hold a living second
        // doll while the party's has fainted.
        GetPartySlot(1)->hp = 0;
        BattleSide& own = GetBattleSide(0);
        for (int i = 0; i < 6; ++i) own.slots[i].puppet = *GetPartySlot(uint32_t(i));
        own.activeIndex = 0;
    }
};

TEST_F(BattleSwitch, RefusalsShowTheirMessageAndReturnToTheCommands) {
    OpenMenu(PartyModeBattle, BattleScene);
    Press(ButtonConfirm);
    Press(ButtonConfirm);  // Switch to the active doll
    Frames(1);
    EXPECT_EQ(Message(), "Sprigling is already in battle!");
    // Confirm dismisses the refusal at once. The second refusal further down gets no press and has
    // to end by itself within 70 frames.
    Press(ButtonConfirm);
    EXPECT_EQ(PartyMenu.layer, PartyLayerList);
    EXPECT_EQ(PartyMenu.subMode, PartySubCommands);
    Press(ButtonCancel);
    Press(ButtonDown);
    Press(ButtonConfirm);
    Press(ButtonConfirm);  // the fainted doll: the refusal names the doll chosen
    Frames(1);
    EXPECT_EQ(Message(), "Emberkit has no will to fight!");
    ASSERT_GT(FramesUntil([] { return PartyMenu.layer == PartyLayerList; }, 70), 0);
    Press(ButtonCancel);
    // The cursor stayed on the fainted doll in row 1, so one down reaches row 2, and that switch
    // is accepted with result 2.
    Press(ButtonDown);
    Press(ButtonConfirm);
    Press(ButtonConfirm);
    EXPECT_EQ(RunUntilLeft(), BattleScene);
    EXPECT_EQ(PartyMenuResult, 2);
}

// The rows slide in the list, the command window and the item window; while
// a switch is checked and refused they rest where they are.
TEST_F(BattleSwitch, TheRowsRestWhileASwitchIsRefused) {
    OpenMenu(PartyModeBattle, BattleScene);
    Press(ButtonDown);     // the fainted doll; its row starts rising
    Press(ButtonConfirm);
    Press(ButtonConfirm);  // Switch
    ASSERT_EQ(PartyMenu.layer, PartyLayerSwitch);
    // The row has started to rise but is not yet at kRowRaised, so a slide still running would
    // change the offset within the next frames. That is what makes the exact comparison below
    // meaningful.
    const float risen = PartyMenu.rowOffset[1];
    ASSERT_GT(risen, kRowRaised);
    Frames(5);
    EXPECT_EQ(PartyMenu.layer, PartyLayerSwitch);
    EXPECT_EQ(PartyMenu.rowOffset[1], risen);
}

// A Switch chosen on the frame the time runs out is checked first: the time
// limit answers on the next frame.
TEST_F(BattleSwitch, TheTimeLimitWaitsAFrameAfterACommandIsChosen) {
    OpenMenu(PartyModeBattle, BattleScene, 0, 1);
    Press(ButtonDown);
    Press(ButtonDown);
    Press(ButtonConfirm);  // the third doll's commands
    ASSERT_EQ(PartyMenu.subMode, PartySubCommands);
    StartNetworkTimer(0);
    // The key is held by hand for exactly one frame, so that the confirm and the expired timer
    // meet in that same frame.
    SetScriptedKey(LiveKeyConfig.keyCodes[ButtonConfirm], true);
    Frames(1);
    SetScriptedKey(LiveKeyConfig.keyCodes[ButtonConfirm], false);
    EXPECT_EQ(PartyMenu.layer, PartyLayerSwitch);
    // The choice has only reached the switch check: the menu is not fading yet, as it would be if
    // the time limit had answered in this frame.
    EXPECT_EQ(PartyMenu.life.state, MenuInput);
    EXPECT_EQ(RunUntilLeft(), BattleScene);
    EXPECT_EQ(PartyMenuResult, 2);
}

TEST_F(BattleSwitch, WhenTheTimeRunsOutAForcedReplacementPicksTheFirstLivingBenchDoll) {
    // The 0 makes this menu one that cancel cannot close, as a forced replacement needs; the
    // second opening below passes 1 in its place.
    OpenMenu(PartyModeBattle, BattleScene, 0, 1);
    Press(ButtonCancel);  // not cancellable
    EXPECT_EQ(PartyMenu.life.state, MenuInput);
    StartNetworkTimer(0);
    EXPECT_EQ(RunUntilLeft(), BattleScene);
    // Slot 0 is in battle and slot 1 has fainted, so the search ends at slot 2. It counts as a
    // choice, hence the cancelled flag of 0.
    EXPECT_EQ(PartyMenuResult, 2);
    EXPECT_EQ(PartyMenuCancelled, 0);
    // A cancellable menu closes without a choice.
    StartNetworkTimer(5000);
    // The timer was restarted first, so this menu opens with time left and runs out only when the
    // timer is set to 0 again.
    OpenMenu(PartyModeBattle, BattleScene, 1, 1);
    StartNetworkTimer(0);
    EXPECT_EQ(RunUntilLeft(), BattleScene);
    EXPECT_EQ(PartyMenuResult, 255);
    EXPECT_EQ(PartyMenuCancelled, 1);
}

TEST_F(PartyMenuFlows, ASkillCardGoesToTrainingOnlyForALearningDoll) {
    // Card 1 (item 386) teaches skill 3: species 1 cannot learn it, species 2
    // can and knows it already; the third doll, of species 2, has forgotten it.
    GivePartyDoll(2, 2, 8);
    PuppetRecord forgot = PartyDoll(2);
    int known = 0;
    for (int k = 0; k < 4; ++k)
        if (forgot.skills[k] == 3) {
            forgot.skills[k] = 0;
            ++known;
        }
    // Makes sure the doll really knew skill 3, in one slot, before it was blanked. Otherwise the
    // third doll would not test relearning a forgotten skill.
    ASSERT_EQ(known, 1);
    EncodePuppetRecord(&GetPartySlot(2)->stored, &forgot);
    OpenMenu(PartyModeSkillCard, ItemScene, 1, 0, 386, 3);
    // One entry per doll: 0 for a species that cannot learn the skill, -1 for a doll that knows it
    // already and 1 for one that can be taught.
    EXPECT_EQ(std::vector<int>(PartyMenu.learnability, PartyMenu.learnability + 3), (std::vector<int>{0, -1, 1}));
    Press(ButtonConfirm);
    EXPECT_EQ(AllEffects(), std::vector<int>{5});
    Press(ButtonDown);
    Press(ButtonConfirm);
    // Knowing the skill already is refused with the same sound as being unable to learn it, and
    // neither refusal leaves the menu.
    EXPECT_EQ(AllEffects(), std::vector<int>{5});
    EXPECT_EQ(CurrentScene, PartyMenuScene);
    Press(ButtonDown);
    Press(ButtonConfirm);
    EXPECT_EQ(RunUntilLeft(), ReinforceScene);
    // The training screen is handed the skill, the card mode and the slot, so it can open directly
    // on the third doll.
    EXPECT_EQ(ReinforcePendingSkill, 3);
    EXPECT_EQ(Reinforce.mode, ReinforceSkillCardUse);
    EXPECT_EQ(Reinforce.shownSlot, 2);
}

}  // namespace
