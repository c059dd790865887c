// The party menu (scene 12): the six dolls of a party, picked for the
// opener's purpose: looking after the party from the pause menu, choosing a
// doll for an event or the reincarnation screen, sending one in during a
// battle, and using, giving or teaching an item from the item screen.
// Openers call OpenPartyMenu (battle_scene/menu_field_links.h), which
// reaches this menu; the answer is PartyMenuResult and PartyMenuCancelled.
#pragma once

#include <cstdint>

#include "battle_scene/menu_field_links.h"
#include "data/puppet.h"
#include "menus/menu_screen.h"

enum PartyMenuLayer : uint8_t { PartyLayerList = 0, PartyLayerSwap = 3, PartyLayerItemWindow = 5, PartyLayerSwitch = 9 };
enum PartyMenuSubMode : uint8_t { PartySubList = 0, PartySubCommands = 1, PartySubUseItem = 2, PartySubGiveItem = 3 };

// Each flow of the menu has its own machine and its own step field.
// Using an item on the cursor doll (`useStep`):
enum PartyUseItemStep : int8_t {
    PartyUseApplying = 0,
    PartyUseApplied = 1,        // the result message; the item is used up
    PartyUseNoEffect = 10,
    PartyUseUsedUp = 100,       // the last one went: back to the item screen
    PartyUseBackToBattle = 101, // used in battle: back to the battle
};
// The item window of a doll (`itemWindowStep`):
enum PartyItemWindowStep : int8_t {
    PartyItemWindowChoosing = 0,
    PartyItemWindowPicking = 1,  // the item screen picks what to give
};
// Giving (or taking) an item (`giveStep`):
enum PartyGiveStep : int8_t {
    PartyGiveExchanging = 0,
    PartyGiveShowing = 1,  // the result message
};
// Choosing a doll to send in during a battle (`switchStep`):
enum PartySwitchStep : int8_t {
    PartySwitchChecking = 0,
    PartySwitchAlreadyIn = 1,   // refused: the doll is in battle
    PartySwitchFainted = 2,     // refused: no will to fight
    PartySwitchCannotLeave = 3, // refused: the doll in battle can't withdraw
    PartySwitchAnswering = 10,
};
// Swapping two rows (`swapStep`):
enum PartySwapStep : uint8_t {
    PartySwapIdle = 0,
    PartySwapChoosing = 1,  // the second row is chosen
    PartySwapLifting = 2,   // both rows slide out of sight
    PartySwapLanding = 3,   // and back, exchanged
    PartySwapEnding = 4,
};

// Command ids: cell k of "command.png" (the costume screen's answers too).
enum PartyCommand : uint8_t {
    CommandStatus = 1,
    CommandGive = 2,
    CommandSwap = 3,
    CommandTake = 4,
    CommandItem = 5,
    CommandTrain = 7,
    CommandChoose = 8,
    CommandSwitch = 9,
    CommandYes = 10,
    CommandNo = 11,
    CommandReturn = 12,
};
inline constexpr int kPartyCommandCells = 13;
// The command's words by id; "" for the cells no command uses.
inline constexpr const char* kPartyCommandNames[kPartyCommandCells] = {
    "", "Status", "Give", "Swap", "Take", "Item", "", "Train", "Choose", "Switch", "Yes", "No", "Return"};

constexpr float kRowRaised = -16.0f;
constexpr float kRowOutOfSight = -409.0f;
constexpr float kHpBarWidth = 95.0f;

struct PartyMenuStateRecord {
    MenuLifeCycle life;
    PartyMenuMode mode;
    SceneId returnScene;
    uint8_t cancellable;
    uint8_t timed;
    PartyMenuLayer layer;
    PartyMenuSubMode subMode;
    PartyUseItemStep useStep;
    PartyItemWindowStep itemWindowStep;
    PartyGiveStep giveStep;
    PartySwitchStep switchStep;
    int8_t cursor;
    int8_t count;
    uint8_t returnFocus;
    uint8_t commands[5];     // a window of n commands uses the last n
    int32_t commandCount;
    int8_t commandCursor;
    uint16_t item;
    uint16_t cardSkill;
    uint16_t previousHeldItem;
    uint16_t healedAmount;
    uint8_t swapSource, swapTarget;
    PartySwapStep swapStep;
    float rowOffset[6];
    float shownHp[6];
    int32_t learnability[6]; // mode 6: 1 can learn, 0 cannot, -1 already known
    int32_t timer;           // the item, give, switch and swap flows
    int32_t hopCounter;      // the cursor icon's hop
};
extern PartyMenuStateRecord PartyMenu;

// The opener behind OpenPartyMenu: resets the menu (scene state 0, layer 0,
// sub-mode 0, no commands, item 0; the cursor on battle side 0's active doll
// in the battle mode, else on row 0) and queues its pictures.
void OpenPartyMenuScreen(PartyMenuMode mode, SceneId returnScene, uint8_t cancellable, uint8_t timed);
// Scene 12, once per frame.
void PartyMenuSceneUpdate();
// Queues the menu's pictures (the item screen also calls it); loaded ones
// are skipped.
void FreePartyMenuImages();

// The command under the command cursor.
uint8_t CurrentPartyCommand();
// Max HP of a slot at its level (0 for none).
int PartySlotMaxHp(const PuppetSlot& slot);

// The menu's pictures.
struct PartyMenuImagesRecord {
    int box, slcBox1, slcBox2, slcBox3;
    int btlBox, btlSlcBox1, btlSlcBox2, btlSlcBox3;
    int hpBase, hpBarG, hpBarB, hpBarR, hpBarY, expBar, messageBox;
    int command[13];
    int commandCsr, battleIcon;
};
extern PartyMenuImagesRecord PartyMenuImages;

// Draws the menu (party_menu_draw.cpp).
void DrawPartyMenu();
// The marks the menus show beside a doll: the held-item mark at (itemX, itemY)
// when it holds an item, and its style's mark at (styleX, styleY); `scale` 2
// draws both at twice their size.
void DrawDollMarks(const PuppetRecord& record, int itemX, int itemY, int styleX, int styleY, int scale = 1);
// The message line of the menu's situation (at most 64 bytes with the end).
void FormatPartyMenuMessage(char* out, int size);
