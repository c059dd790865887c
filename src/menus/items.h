// The item screen (scene 17): the bag with its seven pockets, the shop's buy
// and sell screens and the item picker of other screens, one screen in seven
// modes chosen by its opener (OpenItemMenu, battle_scene/menu_field_links.h, reaches
// OpenItemScreen).
#pragma once

#include <cstdint>

#include "battle_scene/menu_field_links.h"
#include "data/item_ids.h"
#include "menus/menu_screen.h"

enum ItemPocket : uint8_t {
    PocketTools = 0,
    PocketHealing = 1,
    PocketHold1 = kPocketHold1,
    PocketHold2 = 3,
    PocketSkill = 4,
    PocketBattle = kPocketBattle,
    PocketKey = kPocketKey,
};

// Cells of item\command.png.
enum ItemCommand : uint8_t {
    ItemCommandUse = 1,
    ItemCommandThrow = 2,
    ItemCommandGive = 3,
    ItemCommandCancel = 5,
    ItemCommandYes = 6,
    ItemCommandNo = 7,
    ItemCommandSell = 8,
    ItemCommandBuy = 9,
};
inline constexpr int kItemCommandCells = 10;
// The command's words by id; "" for the cells no command uses.
inline constexpr const char* kItemCommandNames[kItemCommandCells] = {"",       "Use", "Throw", "Give", "",
                                                                     "Cancel", "Yes", "No",    "Sell", "Buy"};

// Steps of the Use window.
enum ItemUseStep : int32_t {
    ItemUseTrying = 0,
    ItemUseRefused = 10,  // the refusal message, kept for a while
};

// Steps of the quantity windows (throw away, sell, buy).
enum QuantityStep : int32_t {
    QuantityOpening = 0,
    QuantityChoosing = 1,  // the amount changes with the arrows
    QuantityPausing = 2,   // a moment before the yes/no question
    QuantityAsking = 3,    // the yes/no question
    QuantityDone = 10,     // the result message
    QuantityRefused = 100, // sell: the shop won't take it; buy: not enough money
    QuantityTooMany = 101, // buy: the bag can't take more
};

enum ItemWindow : uint8_t {
    ItemWindowCommands = 0,
    ItemWindowUse = 1,
    ItemWindowThrow = 2,
    ItemWindowSell = 8,
    ItemWindowBuy = 9,
    ItemWindowSort = 11,
};

// What survives between openings (and is reset for a new play session): the
// current pocket and each pocket's cursor and first shown entry.
struct ItemScreenMemoryRecord {
    uint8_t pocket;
    int32_t cursor[7];
    int32_t scroll[7];
};
extern ItemScreenMemoryRecord ItemScreenMemory;

struct ItemMenuStateRecord {
    MenuLifeCycle life;      // nextScene is the exit scene
    ItemMenuMode mode;
    SceneId returnScene;
    uint8_t pocketEnabled[7];
    int32_t count[7];        // mode 4: pocket 0 counts the items on sale
    uint16_t moving;         // list position of the item being moved, 0 none
    uint16_t selected;       // item of the open window, 0 none
    uint8_t sortQuestion;
    uint8_t window;          // ItemWindow
    uint8_t commands[10];    // the window shows the last commandCount
    int32_t commandCount;
    int32_t commandCursor;
    ItemUseStep useStep;
    QuantityStep throwStep, sellStep, buyStep;
    int32_t quantity;
    int32_t buyMaximum;
    int32_t wait;
    uint8_t quantityShown;
    float windowSlide;
    float pocketCursorX;
    int32_t upArrowTimer, downArrowTimer;
};
extern ItemMenuStateRecord ItemMenu;

// The open shop: flags by item id and the ids on sale in ascending order.
extern uint8_t ShopBuyFlags[1024];
extern uint16_t ShopBuyList[1024];

// The item chosen in the picker modes (1 hold, 5 seal, 6 inheritance item):
// the screens that opened the picker read it when control returns (the party
// menu also gets it in its item field). 0 when the picker was left without one.
extern uint16_t ItemMenuPickedItem;

// The opener behind OpenItemMenu: mode 4 reads shop list `shopList`.
void OpenItemScreen(SceneId returnScene, ItemMenuMode mode, int32_t shopList);
// Scene 17, once per frame.
void ItemSceneUpdate();

// An item's pocket is its category: GetItemCategory (data/tables.h).
// The pocket's name ("Tools", ... "Key").
const char* PocketName(uint8_t pocket);
// The list entry `index` of the current pocket (mode 4: the shop list); 0 for
// none.
uint16_t ItemEntryAt(int index);
// The command under the command cursor.
uint8_t CurrentItemCommand();
// The number the screen's quantity window starts the shop at: the largest
// amount the player can pay for and carry.
int32_t ItemBuyMaximum(uint16_t item);
// Whether the entry can be chosen in the mode (greyed otherwise).
bool ItemChoosable(uint16_t item);

// The screen's pictures (folder dat\rv_dat6\item).
struct ItemImagesRecord {
    int back[7];
    int genreMenu[7];
    int genreCsr, genreBase, footer1, footer2;
    int itemBase[5];
    int sorteCsr, pageCsr;
    int command[10];
    int commandCsr, selectBase, numBase, priceBase, sellBase, buyBase;
};
extern ItemImagesRecord ItemImages;

// Draws the screen (item_draw.cpp).
void DrawItemScreen();
// The message of the open window (empty when none), bounded to `size` bytes.
void FormatItemMessage(char* out, int size);
