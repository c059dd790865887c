// The item screen and the shop, driven by scripted presses on the demo data:
// the pockets of each mode, the list cursor, the shop list and its deals, the
// quantity window, and what each Use leaves for the next screen.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "archive/data_file.h"
#include "battle_scene/menu_field_links.h"
#include "data/item_ids.h"
#include "field/event_ops.h"
#include "data/new_game.h"
#include "data/progress.h"
#include "data/shop_lists.h"
#include "data/tables.h"
#include "field/map_files.h"
#include "field/player_move.h"
#include "framework/load_queue.h"
#include "framework/scenes.h"
#include "framework/startup.h"
#include "framework/sound.h"
#include "draw_compare.h"
#include "framework/frame_loop.h"
#include "framework/input_counters.h"
#include "menu_fixture.h"
#include "menus/items.h"
#include "menus/party_menu.h"
#include "menus/town_map.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/input.h"
#include "support/pixels.h"
#include "demo_labels.h"

namespace {

// The demo tables are read-only for the game; the tests set the prices and
// flags their cases need and put them back.
class ItemScreen : public MenuTest {
protected:
    // Copies the whole item table before a case can edit it through Table(), then empties the bag
    // and zeroes the globals a case may have left behind. The copy is taken before any edit
    // because TearDown writes it back whole.
    void SetUp() override {
        MenuTest::SetUp();
        saved = new ItemTable(GetItemTable());
        ClearBag();
        ItemScreenMemory = {};
        ItemMenu = {};
        Progress.money = 0;
        PlayerMoveState.repelSteps = 0;
        PlayerMoveState.stepTimer = 0;
        // A step or request left over from an earlier case would change what Use does: a running
        // repel refuses items 10 to 12, and a step timer above 0 or a travel ban refuses item 585.
        PlayerMoveState.fieldItemRequest = 0;
        MapAttributes.travelBan = 0;
        ItemMenuUsedItem = 0;
    }
    // Puts the table back before the base class tears down, then frees the copy. One case calls
    // TearDown and SetUp by hand, so the pair has to work twice in a row; each SetUp makes a fresh
    // copy, so nothing is freed twice.
    void TearDown() override {
        Table() = *saved;
        delete saved;
        MenuTest::TearDown();
    }
    // Counts are kept by item id and the order by pocket position, so both are cleared together.
    // An id left in the order with a count of 0 would still be listed, but its command window
    // would close at once.
    static void ClearBag() {
        std::memset(Progress.itemCounts, 0, sizeof Progress.itemCounts);
        std::memset(Progress.itemOrder, 0, sizeof Progress.itemOrder);
    }
    // Casts away the const of the game's accessor, so an edit lands in the very table the screen
    // reads and shows from its next read. The edits are undone in TearDown, not by the cases
    // themselves.
    static ItemTable& Table() { return const_cast<ItemTable&>(GetItemTable()); }

    // Opens the screen on `pocket` with the cursor on `cursor` and runs it
    // until it takes input.
    void Open(ItemMenuMode mode, SceneId returnScene = FieldScene, uint8_t pocket = 0, int cursor = 0) {
        // The remembered pocket and cursor are laid down before OpenItemMenu because the screen
        // starts from them. A pocket the mode does not show is left for the next shown one, and a
        // cursor past the list is brought back into it, so a case cannot assume it stays where it
        // was put.
        ItemScreenMemory.pocket = pocket;
        ItemScreenMemory.cursor[pocket] = cursor;
        OpenItemMenu(returnScene, mode, 0);
        CurrentScene = ItemScene;
        // A failed ASSERT returns from this helper and not from the test that called it, so a
        // caller that cannot go on without an open screen checks HasFatalFailure() itself.
        ASSERT_GT(FramesUntil([] { return ItemMenu.life.state == MenuInput; }), 0);
    }
    // Gives the scene reached within 200 frames. If the screen never leaves, the answer is still
    // ItemScene, so the caller's comparison fails instead of the test hanging.
    int RunUntilLeft() {
        FramesUntil([] { return CurrentScene != ItemScene; }, 200);
        return CurrentScene;
    }
    // Builds the text from the screen's present state, so it must be read while the window in
    // question is open. The expected strings write a line break as a backslash followed by n, two
    // characters, and not as a real newline.
    static std::string Message() {
        char text[192];
        FormatItemMessage(text, sizeof text);
        return text;
    }
    // Makes n separate presses and not one long hold, so the count of moves does not depend on the
    // repeat timing: nine presses of Down from entry 0 reach entry 18.
    void PressTimes(Button b, int n) {
        for (int i = 0; i < n; ++i) Press(b);
    }

private:
    // Owned by the fixture between SetUp and TearDown.
    ItemTable* saved = nullptr;
};

// Collects the shown pockets in rising order, so that a plain vector comparison checks both which
// pockets are shown and that no other one is.
std::vector<int> Enabled() {
    std::vector<int> pockets;
    for (int p = 0; p < 7; ++p)
        if (ItemMenu.pocketEnabled[p]) pockets.push_back(p);
    return pockets;
}

// The screen is opened with pocket 6 remembered, which the bag alone shows. The other modes have
// to wrap round to their first shown pocket: holding an item goes 6, 0, 1, 2 and stops at 2, and a
// battle goes 6, 0, 1 and stops at 1.
TEST_F(ItemScreen, EachModeShowsItsPockets) {
    AddItem(1, 65);  // Healing
    const struct {
        ItemMenuMode mode;
        std::vector<int> pockets;
        int current;  // from pocket 6, the first enabled one wrapping round
    } cases[] = {
        {ItemModeBag, {0, 1, 2, 3, 4, 5, 6}, 6},
        {ItemModeHold, {2, 3}, 2},
        {ItemModeBattle, {1, 5}, 1},
        {ItemModeSell, {0, 1, 2, 5}, 0},
        {ItemModeBuy, {0}, 0},
        {ItemModeSeal, {0}, 0},
        {ItemModeInheritance, {0}, 0},
    };
    for (const auto& c : cases) {
        Open(c.mode, FieldScene, 6);
        EXPECT_EQ(Enabled(), c.pockets) << int(c.mode);
        EXPECT_EQ(ItemScreenMemory.pocket, c.current) << int(c.mode);
        // The cursor's x counts the tabs that are shown and not the pocket numbers. Pocket 2 is
        // the first tab when an item is to be held, so its x is 0, while pocket 6 of the bag
        // stands at 6 times 66, which is 396.
        EXPECT_FLOAT_EQ(ItemMenu.pocketCursorX, 66.0f * (c.mode == ItemModeBag ? 6 : 0)) << int(c.mode);
        // The tab cursor's two halves bracket the current tab (drawn from
        // x 11, one every 66): centred 12 and 71 past the cursor's x.
        std::vector<float> halves;
        // The mean of the four corners is the centre of the quad in whichever order its corners
        // are listed, so a mirrored half needs no case of its own.
        for (const DrawCommand& d : GetDrawTrace())
            if (d.image == ItemImages.genreCsr) halves.push_back((d.x[0] + d.x[1] + d.x[2] + d.x[3]) / 4);
        const float tab = ItemMenu.pocketCursorX;
        // Comparing whole vectors also demands exactly two halves, the left one drawn first. In
        // the bag on pocket 6 the centres are 396 + 12 = 408 and 396 + 71 = 467.
        EXPECT_EQ(halves, (std::vector<float>{tab + 12, tab + 71})) << int(c.mode);
        Press(ButtonCancel);
        EXPECT_EQ(RunUntilLeft(), FieldScene);
    }
}

// The list is a grid of two columns: even indexes on the left, odd ones on the right, with the
// Back entry at the index equal to the item count. Left and Right change the parity, Up and Down
// move by 2 and wrap within their column.
TEST_F(ItemScreen, ListCursorWrapsInItsColumnAndStepsPockets) {
    for (int id = 1; id <= 5; ++id) AddItem(1, uint32_t(id));  // Tools: entries 0-4, Back at 5
    Open(ItemModeBag, FieldScene, 0, 4);
    Press(ButtonRight);  // the last entry of the left column... is not the Back entry: to index 5
    EXPECT_EQ(ItemScreenMemory.cursor[0], 5);
    // From 5, Down gives 7, which is above the count of 5, so the index falls back to its column
    // alone: 7 % 2 = 1.
    Press(ButtonDown);  // past the end: the top of the right column
    EXPECT_EQ(ItemScreenMemory.cursor[0], 1);
    // From 1, Up gives -1. The wrap looks for the highest index with the column's parity, and with
    // a count of 5 that is 5 itself, the Back entry.
    Press(ButtonUp);  // above the top: the lowest index of the column
    EXPECT_EQ(ItemScreenMemory.cursor[0], 5);
    Press(ButtonRight);  // right column: the next pocket
    EXPECT_EQ(ItemScreenMemory.pocket, 1);
    // Each pocket keeps its own cursor, so coming back to pocket 0 finds it at 5 again, and the
    // Left after this goes from there to 4.
    Press(ButtonPageUp);
    EXPECT_EQ(ItemScreenMemory.pocket, 0);
    Press(ButtonLeft);  // right column: one step left
    EXPECT_EQ(ItemScreenMemory.cursor[0], 4);
    Press(ButtonConfirm);  // entry 4 (item 5) opens its commands
    EXPECT_EQ(ItemMenu.selected, 5);
    Press(ButtonCancel);
    Press(ButtonRight);
    Press(ButtonConfirm);  // the Back entry leaves
    EXPECT_EQ(RunUntilLeft(), FieldScene);
    EXPECT_EQ(ItemScreenMemory.cursor[0], 5);  // kept for the next opening
}

// However the pocket changes, from the edge of the list or with L and R, the
// move sound is requested once.
TEST_F(ItemScreen, EveryPocketChangePlaysTheMoveSoundOnce) {
    // Tools holds one item, so index 1 is the Back entry in the right column, and Right from there
    // changes the pocket at once. Pocket 1 is entered at cursor 0, the left column, from which
    // Left leads back. Each row starts where the row before it ended.
    AddItem(1, 2);
    AddItem(1, 71);  // Healing
    Open(ItemModeBag, FieldScene, 0, 1);
    const struct {
        Button button;
        int pocket;  // afterwards
    } cases[] = {
        {ButtonRight, 1},     // the right column's edge
        {ButtonLeft, 0},      // the left column's edge
        {ButtonPageDown, 1},  // R
        {ButtonPageUp, 0},    // L
    };
    for (const auto& c : cases) {
        Press(c.button);
        EXPECT_EQ(ItemScreenMemory.pocket, c.pocket) << int(c.button);
        // Counts one sound id instead of comparing the whole list, so the case fails on a doubled
        // or missing move sound whatever else was heard.
        const std::vector<int> heard = AllEffects();
        EXPECT_EQ(std::count(heard.begin(), heard.end(), int(SoundCursor)), 1) << int(c.button);
    }
}

// The list on offer is built by walking the ids upwards, so it comes out sorted and with 79 once
// although the file names it twice. Left out are the id past the table, the item without a pocket,
// the key item and a skill card already owned.
TEST_F(ItemScreen, ShopListsWhatMayBeSoldInIdOrder) {
    AddItem(1, 385);  // an owned skill card is not offered again
    Open(ItemModeBuy);
    std::vector<int> onSale(ShopBuyList, ShopBuyList + ItemMenu.count[0]);
    // The file: 513, 79, 71, 65, 79, 385, 700 (no pocket), 2000, 577 (key), 386, 129.
    EXPECT_EQ(onSale, (std::vector<int>{65, 71, 79, 129, 386, 513}));
    // The first Right goes from entry 0 to entry 1. The second stands at the edge of the right
    // column, where another mode would change pocket, and must leave both pocket and cursor alone.
    Press(ButtonRight);  // Right in the buy list never changes pocket
    Press(ButtonRight);
    EXPECT_EQ(ItemScreenMemory.pocket, 0);
    EXPECT_EQ(ItemScreenMemory.cursor[0], 1);
    // The header's talks: only the low 16 bits of the first two numbers.
    ShopHeaderRecord header = {-1, 9, 9, 9};
    LoadShopHeader(0, header);
    EXPECT_EQ(header.listNumber, 0);
    EXPECT_EQ(header.greetingTalk, 3);
    EXPECT_EQ(header.dealTalk, 4);
    // 70000 does not fit in 16 bits, so it shows that the third number is kept whole; cut like the
    // first two it would read 4464.
    EXPECT_EQ(header.farewellTalk, 70000u);
    LoadShopHeader(7, header);  // no such list: unchanged
    EXPECT_EQ(header.listNumber, 0);
    // The shops' header starts from list 0 in every run.
    ShopHeader = {-1, 0, 0, 0};
    // The header is spoilt with -1 and zeroes first, so the values checked next must come from
    // this call and not from the loads above.
    const ShopHeaderRecord& first = InitShopHeader();
    EXPECT_EQ(first.listNumber, 0);
    EXPECT_EQ(first.greetingTalk, 3);
    EXPECT_EQ(first.farewellTalk, 70000u);
    std::vector<uint32_t> ids;
    // A list number that does not exist is reported by the return value.
    EXPECT_FALSE(ReadShopBuyList(7, ids));
}

// The maximum is the smaller of what the money buys and the room left up to 255. With price 30 and
// money 100 that is 3; with money 100000 and 250 owned the room of 5 decides. A price below 1 sets
// no limit by money, which also avoids dividing by 0.
TEST_F(ItemScreen, BuyMaximumFollowsMoneyPriceAndRoom) {
    const struct {
        int32_t price;
        uint32_t money;
        int owned, maximum;
    } cases[] = {
        {30, 100, 0, 3}, {30, 100000, 250, 5}, {0, 0, 0, 255}, {-5, 0, 10, 245}, {200, 150, 0, 0},
        {1, 9999999, 255, 0}, {2147483647, 9999999, 0, 0},
    };
    for (const auto& c : cases) {
        Table().price[2] = c.price;
        Progress.money = c.money;
        // Writes the count directly without entering the item in the bag's order, because the
        // maximum depends on the price, the money and the count alone.
        Progress.itemCounts[2] = uint8_t(c.owned);
        EXPECT_EQ(ItemBuyMaximum(2), c.maximum) << c.price << " " << c.money << " " << c.owned;
    }
}

// Runs several deals in one open shop, so the money, the counts and the list carry over from one
// to the next. Cursor positions count in the list as it stands at that moment: at first 65, 71,
// 79, 129, 385, 386, 513.
TEST_F(ItemScreen, BuyingTakesTheMoneyForWhatTheBagTook) {
    Progress.money = 1000;
    Open(ItemModeBuy);
    ItemScreenMemory.cursor[0] = 2;  // 79, Antidote Drop, 100
    Press(ButtonConfirm);
    // Confirm opens the buy window; the quantity of 1 and the maximum are set by the window's own
    // first step in a frame after it, so one more frame runs before they are read.
    Frames(1);
    EXPECT_EQ(ItemMenu.buyMaximum, 10);
    PressTimes(ButtonUp, 2);
    EXPECT_EQ(ItemMenu.quantity, 3);
    Press(ButtonConfirm);
    EXPECT_EQ(GetItemCount(79), 3);
    // Three at 100 each cost 300 out of 1000.
    EXPECT_EQ(Progress.money, 700u);
    EXPECT_EQ(Message(), "Thank you for your purchase of\\nAntidote Drop x3!");
    Press(ButtonConfirm);
    EXPECT_EQ(ItemMenu.selected, 0);

    // A card is bought once: quantity 1, then it leaves the list.
    Progress.money = 1500;
    ItemScreenMemory.cursor[0] = 5;  // 386, 1500
    Press(ButtonConfirm);
    Frames(1);
    // A skill card's quantity is set back to 1 in each frame of choosing, so the two presses of Up
    // change nothing and the price is paid once.
    PressTimes(ButtonUp, 2);
    EXPECT_EQ(ItemMenu.quantity, 1);
    Press(ButtonConfirm);
    EXPECT_EQ(GetItemCount(386), 1);
    EXPECT_EQ(Progress.money, 0u);
    Press(ButtonConfirm);
    std::vector<int> onSale(ShopBuyList, ShopBuyList + ItemMenu.count[0]);
    // Card 386 is gone from the list, while 385, which was not bought, is still on offer. The list
    // is rebuilt when the thank-you window closes, which is why the confirm comes before this
    // reading.
    EXPECT_EQ(onSale, (std::vector<int>{65, 71, 79, 129, 385, 513}));

    // No money: refused; a free item with a negative price never pays out.
    ItemScreenMemory.cursor[0] = 1;  // 71, 200
    Press(ButtonConfirm);
    Frames(1);
    EXPECT_EQ(Message(), "You don't have enough money!");
    // The refusal closes by itself after a wait of 90 frames; 95 outlast it, so the next confirm
    // acts on the list again.
    Frames(95);
    // Taking away a price of -1000 would raise the money to 10000999. The item is still handed
    // over, and the money has to stay at 9999999.
    Table().price[71] = -1000;
    Progress.money = 9999999;
    Press(ButtonConfirm);
    Frames(1);
    Press(ButtonConfirm);
    EXPECT_EQ(GetItemCount(71), 1);
    EXPECT_EQ(Progress.money, 9999999u);
    Press(ButtonConfirm);

    // Carrying 255: refused, and nothing is paid.
    Progress.itemCounts[79] = 255;
    Progress.money = 500;
    ItemScreenMemory.cursor[0] = 2;
    Press(ButtonConfirm);
    Frames(1);
    // With 255 owned the maximum is 0 as well, which alone would give the message about money. The
    // check for a full count comes later and wins, so the player is told the true reason although
    // the money would buy five.
    EXPECT_EQ(Message(), "You're carrying too many!");
    EXPECT_EQ(Progress.money, 500u);
}

// An item can be sold when its flagE is set and its price is above 0. Item 1 meets both; item 2
// has the flag but a price of 0, so its refusal at the end is due to the price alone.
TEST_F(ItemScreen, SellingPaysHalfThePriceRoundedDown) {
    Table().price[1] = 25;
    Table().flagE[1] = 1;
    AddItem(5, 1);
    AddItem(1, 2);
    Table().price[2] = 0;
    Table().flagE[2] = 1;
    Progress.money = 10;
    Open(ItemModeSell);
    Press(ButtonConfirm);
    Frames(1);
    PressTimes(ButtonUp, 2);
    Press(ButtonConfirm);
    // The window pauses for 10 frames before it asks, and 12 outlast that. The question starts on
    // No, so a hurried second confirm does not sell; Up then moves to Yes.
    Frames(12);
    EXPECT_EQ(CurrentItemCommand(), ItemCommandNo);
    EXPECT_EQ(Message(), "You can sell Old Coin x3.\\nWould that be OK?");
    Press(ButtonUp);
    Press(ButtonConfirm);
    // Half of 25 is cut to 12 before it is multiplied, so three bring 36 and the money goes from
    // 10 to 46. Halving the total of 75 would have given 37 and ended at 47.
    EXPECT_EQ(Progress.money, 46u);
    EXPECT_EQ(GetItemCount(1), 2);
    EXPECT_EQ(Message(), "You turned over Old Coin x3.");
    Press(ButtonConfirm);
    // A price of 0 cannot be sold.
    Press(ButtonRight);
    Press(ButtonConfirm);
    Frames(1);
    EXPECT_EQ(Message(), "Oh, no. I can't buy that.");
    // A refused sale stays open until confirm or cancel, unlike a refused purchase, which times
    // out. This press therefore closes the message and leaves the screen itself open.
    Press(ButtonCancel);
    EXPECT_EQ(ItemMenu.selected, 0);
    EXPECT_EQ(GetItemCount(2), 1);
}

// Owning 25 makes the steps of ten uneven: 1, 11, 21, then 25 and not 31, and on the way down 25,
// 15, 5, then 1 and not -5. The wrap happens only from the end itself: one more Right at 25 gives
// 1, and one more Left at 1 gives 25.
TEST_F(ItemScreen, QuantityWindowWrapsAtItsEnds) {
    AddItem(25, 1);
    Table().flagE[1] = 1;
    Table().flagC[1] = 1;  // Use, so that Throw away is second
    Open(ItemModeBag);
    Press(ButtonConfirm);
    Press(ButtonDown);  // Use, Throw away: Throw away
    EXPECT_EQ(CurrentItemCommand(), ItemCommandThrow);
    Press(ButtonConfirm);
    Frames(1);
    const struct {
        Button button;
        int quantity;
    } steps[] = {{ButtonDown, 25}, {ButtonUp, 1}, {ButtonRight, 11}, {ButtonRight, 21}, {ButtonRight, 25},
                 {ButtonRight, 1}, {ButtonLeft, 25}, {ButtonLeft, 15}, {ButtonLeft, 5}, {ButtonLeft, 1}};
    for (const auto& s : steps) {
        Press(s.button);
        EXPECT_EQ(ItemMenu.quantity, s.quantity);
    }
    Press(ButtonUp);
    Press(ButtonConfirm);
    // Throwing away pauses for 20 frames before its question, twice as long as selling, so 22
    // frames are run here.
    Frames(22);
    Press(ButtonUp);  // No -> Yes
    Press(ButtonConfirm);
    EXPECT_EQ(GetItemCount(1), 23);
    EXPECT_EQ(Message(), "Threw away Old Coin x2.");
}

// Each row walks the list, the command window and Use. The first confirm chooses the item and the
// second takes the first command, which has to be Use for the row to work.
TEST_F(ItemScreen, EachUseLeavesForItsScreenWithItsRequest) {
    struct Case {
        uint16_t item;
        ItemMenuMode mode;
        SceneId returnScene;
        uint8_t pocket;
        int scene;
    };
    // Items 579 and 585 both lead to the town map and differ in its travel setting, 0 and 1. Item
    // 71 leads to the party menu from either bag, with another mode in battle, and item 517 goes
    // straight back to the battle.
    const Case cases[] = {
        {10, ItemModeBag, FieldScene, 0, FieldScene},       {579, ItemModeBag, FieldScene, 6, TownMapScene},
        {585, ItemModeBag, FieldScene, 6, TownMapScene},    {71, ItemModeBag, FieldScene, 1, PartyMenuScene},
        {517, ItemModeBattle, BattleScene, 5, BattleScene}, {71, ItemModeBattle, BattleScene, 1, PartyMenuScene},
    };
    for (const Case& c : cases) {
        ClearBag();
        AddItem(1, c.item);
        // In a battle's bag an entry without flagB is refused before its commands open. The
        // field's bag builds its command list from flagC instead.
        Table().flagB[c.item] = 1;
        // The flag and the request are cleared for each row, because a value left by the row with
        // item 10 would pass for the result of a later one.
        CloseAllMenusFlag = 0;
        PlayerMoveState.fieldItemRequest = 0;
        Open(c.mode, c.returnScene, c.pocket, 0);
        Press(ButtonConfirm);
        Press(ButtonConfirm);
        EXPECT_EQ(RunUntilLeft(), c.scene) << c.item;
        // The used item is the message to the screen that follows. The list sets it to 0 in each
        // frame it runs, so it holds the id here because Use was the last window to run.
        EXPECT_EQ(ItemMenuUsedItem, c.item) << c.item;
        if (c.item == 10) {
            EXPECT_EQ(PlayerMoveState.fieldItemRequest, 1);
            EXPECT_EQ(PlayerMoveState.fieldItem, 10);
            EXPECT_EQ(CloseAllMenusFlag, 1);
        } else if (c.scene == TownMapScene) {
            EXPECT_EQ(TownMapState.travel, c.item == 585 ? 1 : 0);
            EXPECT_EQ(TownMapState.returnScene, ItemScene);
        } else if (c.scene == PartyMenuScene) {
            EXPECT_EQ(PartyMenu.mode, c.mode == ItemModeBag ? PartyModeUseItem : PartyModeBattleItem);
            EXPECT_EQ(PartyMenu.item, 71);
            EXPECT_EQ(PartyMenu.returnScene, ItemScene);
        }
    }
}

// The travel item opens the town map from the bag; a visited place chosen
// there asks the field for the travel warp and closes the menus, a cancel
// goes back to the bag, and a place not visited yet ignores the choice. The
// demo's village (map 23) is cell 289 of region 0, its road (map 24) cell 292.
TEST_F(ItemScreen, TheTownMapFromTheBagTravelsToAVisitedPlace) {
    // Visited maps are kept as one bit each, eight to a byte: map 23 is bit 7 of byte 2 and map 24
    // is bit 0 of byte 3, so the village and the road change in different bytes.
    const auto setVisited = [](uint16_t map, bool visited) {
        if (visited) Progress.mapBits[map / 8] |= uint8_t(1u << (map % 8));
        else Progress.mapBits[map / 8] &= uint8_t(~(1u << (map % 8)));
    };
    // The town map starts its cursor on the current map, so this global is set for the case and
    // put back at the end; the fixture does not look after it.
    const uint16_t savedMap = CurrentMap;
    CurrentMap = 23;
    Progress.visitedTowns = 1;
    setVisited(23, true);
    struct Case {
        const char* name;
        bool roadVisited;
        Button press;
        int scene;  // where the town map leaves to; 0 while it stays
    };
    const Case cases[] = {
        {"travel", true, ButtonConfirm, FieldScene},
        {"cancel", true, ButtonCancel, ItemScene},
        {"not visited", false, ButtonConfirm, 0},
    };
    for (const Case& c : cases) {
        // Only the road's bit changes between the rows, which ties the ignored choice of the last
        // row to the missing visit and to nothing else.
        setVisited(24, c.roadVisited);
        ClearBag();
        AddItem(1, 585);
        Table().flagB[585] = 1;  // Use offered
        CloseAllMenusFlag = 0;
        PlayerMoveState.fieldItemRequest = 0;
        PlayerMoveState.travelMap = 0;
        Open(ItemModeBag, FieldScene, 6, 0);
        Press(ButtonConfirm);
        Press(ButtonConfirm);  // Use
        ASSERT_EQ(RunUntilLeft(), TownMapScene) << c.name;
        ASSERT_GT(FramesUntil([] { return TownMapState.state == TownMapInput; }), 0) << c.name;
        EXPECT_EQ(TownMapState.cell, 289) << c.name;
        // The key is held and not tapped because the cursor glides: 24 frames for three cells are
        // 8 frames, or 32 pixels, a cell. It is released before the frame that follows, so the
        // cursor comes to rest on 292.
        SetScriptedKey(LiveKeyConfig.keyCodes[ButtonRight], true);
        Frames(24);  // three cells at 4 pixels a frame
        SetScriptedKey(LiveKeyConfig.keyCodes[ButtonRight], false);
        Frames(1);
        EXPECT_EQ(TownMapState.cell, 292) << c.name;
        Press(c.press);
        FramesUntil([] { return CurrentScene != TownMapScene; }, 60);
        // The last row expects no change of scene, so the wait before this runs out its 60 frames
        // and the town map must still be up.
        EXPECT_EQ(CurrentScene, c.scene == 0 ? TownMapScene : c.scene) << c.name;
        const bool travelled = c.scene == FieldScene;
        EXPECT_EQ(PlayerMoveState.fieldItemRequest, travelled ? 1 : 0) << c.name;
        EXPECT_EQ(PlayerMoveState.travelMap, travelled ? 24 : 0) << c.name;
        if (travelled) {
            // The field is told item 579 although 585 was chosen in the bag. It is checked in the
            // travelling row alone, since the other rows make no request and the field keeps
            // whatever it held before.
            EXPECT_EQ(PlayerMoveState.fieldItem, 579) << c.name;
        }
        EXPECT_EQ(CloseAllMenusFlag, travelled ? 1 : 0) << c.name;
        // The last row ends with the town map still open, so the scene is set back by hand.
        CurrentScene = FieldScene;
    }
    CurrentMap = savedMap;
}

TEST_F(ItemScreen, RefusedUsesShowTheirMessageThenTheCommands) {
    AddItem(1, 10);
    PlayerMoveState.repelSteps = 5;
    // The message names the repel that is already running and not the one just tried: item 10 is
    // chosen, yet the text speaks of the Doll Tonic, item 71.
    PlayerMoveState.lastRepelItem = 71;
    Open(ItemModeBag);
    Press(ButtonConfirm);
    Press(ButtonConfirm);
    EXPECT_EQ(Message(), "The Doll Tonic you used is still in\\neffect!");
    EXPECT_EQ(ItemMenu.window, ItemWindowUse);
    // A refusal stands for 60 frames and then gives the command window back with the item still
    // selected, which is why a cancel is needed before the list can be used again.
    Frames(60);
    EXPECT_EQ(ItemMenu.window, ItemWindowCommands);
    EXPECT_EQ(CurrentScene, ItemScene);
    Press(ButtonCancel);
    PlayerMoveState.repelSteps = 0;
    MapAttributes.travelBan = 1;
    AddItem(1, 585);
    // The list reads the remembered pocket in each frame and counts its entries anew, so writing
    // it here switches pocket at once, and the item added after opening is found.
    ItemScreenMemory.pocket = 6;
    Press(ButtonConfirm);
    Press(ButtonConfirm);
    EXPECT_EQ(Message(), "A distant voice echoed...\\n\"There's a time and place for everything.\"");
}

// The used item and the open Use window are still set when the party menu takes over. If the
// screen kept them on its return, it would run Use again and open the party menu a second time,
// round and round.
TEST_F(ItemScreen, BackFromTheCancelledPartyMenuTheItemIsNotUsedAgain) {
    AddItem(1, 71);
    Open(ItemModeBag, FieldScene, 1);
    Press(ButtonConfirm);
    Press(ButtonConfirm);
    ASSERT_EQ(RunUntilLeft(), PartyMenuScene);
    ASSERT_GT(FramesUntil([] { return PartyMenu.life.state == MenuInput; }), 0);
    Press(ButtonCancel);
    ASSERT_GT(FramesUntil([] { return CurrentScene == ItemScene; }), 0);
    ASSERT_GT(FramesUntil([] { return ItemMenu.life.state == MenuInput; }), 0);
    // Gives a wrongly kept Use window 30 input frames in which to leave the screen again before
    // the scene is checked.
    Frames(30);
    EXPECT_EQ(CurrentScene, ItemScene);
    EXPECT_EQ(ItemMenu.selected, 0);
    // It is 0 because the list has run since the return and clears it in each of its frames.
    EXPECT_EQ(ItemMenuUsedItem, 0);
    EXPECT_EQ(GetItemCount(71), 1);
}

TEST_F(ItemScreen, PickersAnswerTheirItemAndGreyTheRest) {
    AddItem(1, 65);
    AddItem(1, 1);
    AddItem(1, 2);
    // The two Reincarnation pickers judge an item by byteF: 1 marks what the seal picker takes, 2
    // what the inheritance picker takes. Item 2 is made a seal here, and item 1 is left as the one
    // to be refused.
    Table().byteF[2] = 1;
    Open(ItemModeHold, PartyMenuScene, 2);
    EXPECT_EQ(ItemScreenMemory.pocket, 2);
    Press(ButtonCancel);
    RunUntilLeft();
    Open(ItemModeHold, PartyMenuScene, 1);  // Healing is not shown in this mode: the first shown pocket
    EXPECT_EQ(ItemScreenMemory.pocket, 2);
    Press(ButtonCancel);
    RunUntilLeft();
    Open(ItemModeSeal, ReincarnationScene, 0, 0);  // item 1: not a seal
    EXPECT_FALSE(ItemChoosable(1));
    Press(ButtonConfirm);
    // A refused entry clears the selection again, so the screen stays on the list and the Right
    // that follows moves the cursor as usual.
    EXPECT_EQ(ItemMenu.selected, 0);
    Press(ButtonRight);
    Press(ButtonConfirm);
    EXPECT_EQ(RunUntilLeft(), ReincarnationScene);
    // The answer is left in a global for the screen that asked; the picker itself changes nothing
    // in the bag.
    EXPECT_EQ(ItemMenuPickedItem, 2);
}

TEST_F(ItemScreen, TheDemosTonicsHealInBattleAndANewGamesBagHoldsNoPlaceholder) {
    // The new game is built in a record of its own, so the bag the screen works on stays empty
    // until the case adds to it.
    ProgressRecord fresh{};
    ResetNewGame(fresh);
    for (int item = 1; item < kItemCount; ++item) {
        if (fresh.itemCounts[item] == 0) continue;
        // An entry without a real name carries the word Item and its own number, and one without a
        // text has a dash. Neither may reach a player who has just begun.
        EXPECT_NE(std::string(TableStringAt(GetItemTable().names, item)), "Item" + std::to_string(item));
        EXPECT_NE(std::string(TableStringAt(GetItemTable().descriptions, item)), "-") << item;
    }
    // The villager's gift: three Doll Tonics, which the battle's bag offers.
    ASSERT_EQ(GetItemCategory(71), PocketHealing);
    AddItem(3, 71);
    AddItem(1, 65);  // a stone to hold: no use in battle
    // No table entry is edited in this case, so it is the demo's own flags that decide that the
    // tonic may be chosen and the stone may not.
    Open(ItemModeBattle, BattleScene, PocketHealing);
    EXPECT_TRUE(ItemChoosable(71));
    EXPECT_FALSE(ItemChoosable(65));
    Press(ButtonConfirm);
    Press(ButtonConfirm);
    EXPECT_EQ(RunUntilLeft(), PartyMenuScene);
    EXPECT_EQ(PartyMenu.mode, PartyModeBattleItem);
    EXPECT_EQ(PartyMenu.item, 71);
}

// Every item of a new game's first bag (the new game's own and the opening
// event's gifts), chosen in the field's bag and in a battle's: an item that
// offers Use there does something with it (another screen, a request to the
// field or the battle, an item used up); one that does nothing offers no Use.
TEST_F(ItemScreen, EveryItemOfTheFirstBagDoesWhatItsUseOffersOrOffersNoUse) {
    ProgressRecord fresh{};
    ResetNewGame(fresh);
    std::vector<uint16_t> bag;
    for (int item = 1; item < kItemCount; ++item)
        if (fresh.itemCounts[item] != 0) bag.push_back(uint16_t(item));
    std::vector<uint8_t> opening;
    ASSERT_TRUE(ReadWholeDataFile("dat\\rv_dat5\\script\\event\\001\\00103.evs", opening));
    // The event file is read as rows of 20 bytes with the command in the first byte and the item
    // id in bytes 2 and 3, low byte first: 71 and 0 give item 71. An incomplete row at the end is
    // passed over.
    for (size_t at = 0; at + 20 <= opening.size(); at += 20)
        if (opening[at] == uint8_t(EventOp::GiveItem)) bag.push_back(uint16_t(opening[at + 2] | opening[at + 3] << 8));
    // Guards against a pass on nothing: had the file held no gifts in the expected form, the loops
    // below would have fewer items to try.
    ASSERT_GE(bag.size(), 4u);
    // Brings one item of the bag under the cursor and confirms it. A mode that does not show the
    // item's pocket has moved on to another one, and then nothing is chosen; the caller sees that
    // as no Use on offer.
    const auto chooseInBag = [&](ItemMenuMode mode, SceneId returnScene, uint16_t item) {
        const uint8_t pocket = uint8_t(GetItemCategory(item));
        Open(mode, returnScene, pocket, 0);
        if (ItemScreenMemory.pocket != pocket) return;  // a pocket this bag does not show
        for (int i = 0; i < 64 && ItemEntryAt(ItemScreenMemory.cursor[pocket]) != item; ++i) Press(ButtonDown);
        // This ends the lambda and not the test, so the callers check HasFatalFailure() after it.
        ASSERT_EQ(ItemEntryAt(ItemScreenMemory.cursor[pocket]), item);
        Press(ButtonConfirm);
    };
    const auto offers = [](ItemCommand command) {
        // The commands sit at the end of ten slots: three of them fill slots 7 to 9. A match
        // counts only with an item selected and the command window open, because closing that
        // window leaves old ids in the slots.
        for (int i = 10 - ItemMenu.commandCount; i < 10; ++i)
            if (ItemMenu.commands[i] == command) return ItemMenu.selected != 0 && ItemMenu.window == ItemWindowCommands;
        return false;
    };
    for (const uint16_t item : bag) {
        const std::string name = TableStringAt(GetItemTable().names, item);
        // The field.
        ClearBag();
        // Two are put in, so that an item used up on the spot shows as a count below 2 while the
        // entry itself is still there to look at.
        AddItem(2, item);
        CurrentScene = FieldScene;
        PlayerMoveState.fieldItemRequest = 0;
        chooseInBag(ItemModeBag, FieldScene, item);
        if (HasFatalFailure()) return;
        if (offers(ItemCommandUse)) {
            // Walks down to Use by the same slot arithmetic. It comes to an end because offers()
            // has just found Use among the commands and Down wraps round them.
            while (ItemMenu.commands[10 - ItemMenu.commandCount + ItemMenu.commandCursor] != ItemCommandUse)
                Press(ButtonDown);
            Press(ButtonConfirm);
            Frames(30);
            // Counts as an effect: another scene, a request to the field, one item fewer, or a
            // refusal with its message, since an item refused for the moment still has a use.
            EXPECT_TRUE(CurrentScene != ItemScene || PlayerMoveState.fieldItemRequest != 0 ||
                        GetItemCount(item) < 2 || ItemMenu.useStep == ItemUseRefused)
                << name << ": Use in the field did nothing";
            EXPECT_NE(CurrentScene, BattleScene) << name << ": Use in the field started no battle";
        }
        // A battle.
        ClearBag();
        AddItem(2, item);
        CurrentScene = BattleScene;
        chooseInBag(ItemModeBattle, BattleScene, item);
        if (HasFatalFailure()) return;
        if (!offers(ItemCommandUse)) continue;
        // No walking is needed here: a battle's commands are Use and Cancel, with Use under the
        // cursor from the start.
        Press(ButtonConfirm);
        const int scene = RunUntilLeft();
        // In battle an item leads to the party menu or straight back with its id as the message,
        // and the second way counts only for the sealing items and the escape item.
        EXPECT_TRUE(scene == PartyMenuScene || (scene == BattleScene && ItemMenuUsedItem == item &&
                                                (IsSealingItem(item) || item == kWildEscapeItem)))
            << name << ": Use in battle does nothing (scene " << scene << ")";
    }
}

// The pocket's list may have shrunk since the last visit (sold, given, taken
// by an event): the next visit shows the cursor from its first drawn frame.
TEST_F(ItemScreen, AShrunkPocketShowsItsCursorFromTheFirstFrameOfTheNextVisit) {
    // With 20 items, nine presses of Down reach entry 18 and the list has scrolled. Taking 18
    // items away leaves two, so the remembered cursor and scroll both point past the end at the
    // next visit.
    for (int id = 1; id <= 20; ++id) AddItem(1, uint32_t(id));
    Open(ItemModeBag);
    PressTimes(ButtonDown, 9);  // entry 18, the list scrolled down
    ASSERT_EQ(ItemScreenMemory.cursor[0], 18);
    ASSERT_GT(ItemScreenMemory.scroll[0], 0);
    Press(ButtonCancel);
    ASSERT_EQ(RunUntilLeft(), FieldScene);
    for (int id = 3; id <= 20; ++id) RemoveItem(1, uint32_t(id));

    OpenItemMenu(FieldScene, ItemModeBag, 0);
    CurrentScene = ItemScene;
    // The fade-in is the first state that draws. Reading here, before the list has run a frame of
    // input, shows whether the opening itself repaired the position; the list would correct it a
    // little later and hide the jump.
    ASSERT_GT(FramesUntil([] { return ItemMenu.life.state == MenuFadeIn; }), 0);
    const int cursor = ItemScreenMemory.cursor[0], scroll = ItemScreenMemory.scroll[0];
    EXPECT_EQ(cursor, 2);  // the Back entry
    EXPECT_LE(scroll, cursor);
    // A row starts at an even index, so an odd scroll would show the two columns swapped.
    EXPECT_EQ(scroll % 2, 0);
    ASSERT_GT(FramesUntil([] { return ItemMenu.life.state == MenuInput; }), 0);
    Press(ButtonUp);  // the list stays where it was shown
    EXPECT_EQ(ItemScreenMemory.cursor[0], 0);
    EXPECT_EQ(ItemScreenMemory.scroll[0], 0);
}

// Whether this frame drew the up (or down) scroll arrow's flash.
bool ArrowFlashes(bool up) {
    // The flash is the arrow's picture drawn once more with additive blending. Two opposite
    // corners give its middle height, and being above or below 150 tells the upper arrow from the
    // lower one.
    for (const DrawCommand& c : GetDrawTrace())
        if (c.kind == DrawKind::Quad && c.image == ItemImages.pageCsr && c.blendMode == kBlendAdd &&
            ((c.y[0] + c.y[2]) / 2 < 150) == up)
            return true;
    return false;
}

TEST_F(ItemScreen, AScrollArrowFlashesForEightFramesFromTheScroll) {
    // Twenty items make the list longer than the four rows shown. From entry 0 the first scroll
    // comes with the fourth Down, at entry 8, and puts the scroll at 2; the next Down makes it 4.
    // Going up, the scroll follows at entry 2 and leaves it at 2.
    for (int id = 1; id <= 20; ++id) AddItem(1, uint32_t(id));
    Open(ItemModeBag);
    // Down twice, so that the list scrolled back up still has entries above it.
    for (Button b : {ButtonDown, ButtonDown, ButtonUp}) {
        SCOPED_TRACE(b == ButtonDown ? "down" : "up");
        // Taps until the list scrolls: the tap's own frame scrolls it.
        const int scroll = ItemScreenMemory.scroll[0];
        for (int taps = 0; taps < 10 && ItemScreenMemory.scroll[0] == scroll; ++taps) {
            SetScriptedKey(LiveKeyConfig.keyCodes[b], true);
            Frames(1);
            SetScriptedKey(LiveKeyConfig.keyCodes[b], false);
            // A release frame runs only while the list has not scrolled. After the tap that
            // scrolls it none does, so the count below starts on the very frame of the scroll.
            if (ItemScreenMemory.scroll[0] == scroll) Frames(1);
        }
        ASSERT_NE(ItemScreenMemory.scroll[0], scroll);
        int flashes = 0;
        // The frame already drawn is looked at before another is run, so f = 0 is the scroll's own
        // frame. Twenty frames are watched to catch a flash that lasts too long as well as one
        // that ends early.
        for (int f = 0; f < 20; ++f, Frames(1)) flashes += ArrowFlashes(b == ButtonUp);
        EXPECT_EQ(flashes, 8);
    }
}

// The y of this frame's lower window (-1: not drawn).
int LowerWindowY() {
    for (const DrawCommand& c : GetDrawTrace())
        if (c.kind == DrawKind::Quad && c.image == ItemImages.selectBase) return int(c.y[0]);
    return -1;
}

// The lower window slides a third of the way to its place each frame and
// stands at the whole part of 276 less the slide: 257 for a slide of 18.33,
// from the frame the item is chosen; back at 276 when the window has closed.
TEST_F(ItemScreen, TheLowerWindowStandsAtTheWholePartOfItsSlide) {
    AddItem(1, 1);
    Open(ItemModeBag);
    // Gives twelve heights, the first from the frame in which the key goes down and eleven from
    // the frames after it. The key is up again after one frame, so the hold cannot act twice.
    const auto slide = [this](Button key) {
        std::vector<int> ys;
        SetScriptedKey(LiveKeyConfig.keyCodes[key], true);
        Frames(1);
        ys.push_back(LowerWindowY());
        SetScriptedKey(LiveKeyConfig.keyCodes[key], false);
        for (int f = 0; f < 11; ++f, ys.push_back(LowerWindowY())) Frames(1);
        return ys;
    };
    // The full slide is 55, from 276 to 221. A third of it is 18.33, giving 257.67 and so 257; a
    // third of the remaining 36.67 makes 30.56, giving 245.44 and so 245. The drawn height is cut
    // and not rounded.
    EXPECT_EQ(slide(ButtonConfirm), (std::vector<int>{257, 245, 237, 231, 228, 225, 224, 223, 222, 221, 221, 221}));
    ASSERT_NE(ItemMenu.selected, 0);
    // Closing shrinks the slide by a third a frame in the same way. Thirds alone would leave about
    // 0.6 after eleven frames and read 275, so the 276 at that place shows that the rest is
    // dropped near the end.
    EXPECT_EQ(slide(ButtonCancel), (std::vector<int>{239, 251, 259, 265, 268, 271, 272, 273, 274, 275, 276, 276}));
    EXPECT_EQ(ItemMenu.selected, 0);
}

// SPACE works here because Open returns to the field by default; it closes the menus only from the
// bag and only when the field is where the screen goes back to.
TEST_F(ItemScreen, SpaceLeavesTheBagAndClosesTheMenus) {
    Open(ItemModeBag);
    Press(ButtonSpace);
    EXPECT_EQ(RunUntilLeft(), FieldScene);
    EXPECT_EQ(CloseAllMenusFlag, 1);
}

// Keys down in one frame each take their turn, in the order of the rules and
// on what the keys before them left, until one chooses or leaves: a refusal,
// C with nothing to pick up or an entry picked up lets cancel leave after it;
// each move sounds; cancel has left before SPACE could close the menus too.
TEST_F(ItemScreen, KeysDownTogetherEachTakeTheirTurn) {
    for (int id = 1; id <= 5; ++id) AddItem(1, uint32_t(id));  // Tools: entries 0-4, Back at 5
    AddItem(1, 65);
    AddItem(1, 66);
    AddItem(1, 67);  // Healing: entries 0-2, Back at 3
    AddItem(1, 385);
    // Makes item 65 one that a battle refuses and item 1 no seal, whatever the demo table says,
    // for the two rows that need a refusal before the cancel.
    Table().flagB[65] = 0;
    Table().byteF[1] = 0;
    struct Case {
        const char* name;
        ItemMenuMode mode;
        SceneId back;
        uint8_t pocket;
        int cursor;
        std::vector<Button> keys;
        std::vector<int> sounds;
        int pocketAfter, cursorAfter;
        SceneId leavesTo;  // NoScene: stays
        uint8_t closeAll;
    };
    // In the expected sounds 2 is a move, 3 an acceptance, 4 a cancel or leaving and 5 a refusal.
    // The rows run in order and share the cursor memory: the row that goes right and then down
    // ends on entry 2 of pocket 1 because an earlier row left that pocket's cursor at 0.
    const Case cases[] = {
        {"C in the Skill pocket, then cancel", ItemModeBag, FieldScene, 4, 0, {ButtonC, ButtonCancel}, {5, 4}, 4, 0,
         FieldScene, 0},
        {"C on the Back entry, then cancel", ItemModeBag, FieldScene, 0, 5, {ButtonC, ButtonCancel}, {4}, 0, 5, FieldScene,
         0},
        {"C picks an entry up, then cancel", ItemModeBag, FieldScene, 0, 1, {ButtonC, ButtonCancel}, {3, 4}, 0, 1,
         FieldScene, 0},
        {"a seal picker's plain item, then cancel", ItemModeSeal, ReincarnationScene, 0, 0, {ButtonConfirm, ButtonCancel},
         {5, 4}, 0, 0, ReincarnationScene, 0},
        {"a battle's item without the battle flag, then cancel", ItemModeBattle, BattleScene, 1, 0,
         {ButtonConfirm, ButtonCancel}, {5, 4}, 1, 0, BattleScene, 0},
        {"cancel, then SPACE", ItemModeBag, FieldScene, 0, 0, {ButtonCancel, ButtonSpace}, {4}, 0, 0, FieldScene, 0},
        {"SPACE alone", ItemModeBag, FieldScene, 0, 0, {ButtonSpace}, {4}, 0, 0, FieldScene, 1},
        {"right at the column's edge, then down in the pocket reached", ItemModeBag, FieldScene, 0, 1,
         {ButtonRight, ButtonDown}, {2, 2}, 1, 2, NoScene, 0},
        {"up and down", ItemModeBag, FieldScene, 1, 2, {ButtonUp, ButtonDown}, {2, 2}, 1, 2, NoScene, 0},
        {"L and R", ItemModeBag, FieldScene, 0, 1, {ButtonPageUp, ButtonPageDown}, {2, 2}, 0, 1, NoScene, 0},
    };
    for (const Case& c : cases) {
        CloseAllMenusFlag = 0;
        Open(c.mode, c.back, c.pocket, c.cursor);
        // All keys go down before the one frame runs, so their hold counters reach 1 in the same
        // frame and the order in which they act is the screen's, not the row's.
        for (Button b : c.keys) SetScriptedKey(LiveKeyConfig.keyCodes[b], true);
        Frames(1);
        EXPECT_EQ(Effects(), c.sounds) << c.name;
        for (Button b : c.keys) SetScriptedKey(LiveKeyConfig.keyCodes[b], false);
        Frames(1);
        EXPECT_EQ(ItemScreenMemory.pocket, c.pocketAfter) << c.name;
        EXPECT_EQ(ItemScreenMemory.cursor[c.pocketAfter], c.cursorAfter) << c.name;
        EXPECT_EQ(CloseAllMenusFlag, c.closeAll) << c.name;
        EXPECT_EQ(ItemMenuPickedItem, 0) << c.name;
        if (c.leavesTo == NoScene) {
            EXPECT_EQ(ItemMenu.life.state, MenuInput) << c.name;
            // A row that stays is left with a cancel of its own, so that each row ends with the
            // screen closed and the next can open it anew.
            Press(ButtonCancel);
        }
        EXPECT_EQ(RunUntilLeft(), c.leavesTo == NoScene ? c.back : c.leavesTo) << c.name;
    }
}

// In the quantity window two keys of one frame each move, each with its
// sound: down then up come back to the amount. In its yes/no question up
// and down together move to the other answer once, with one sound.
TEST_F(ItemScreen, QuantityKeysTogetherEachMoveAnswerKeysOnce) {
    AddItem(5, 1);
    // Without flagC and flagD the commands are Throw away and Cancel, so the second confirm below
    // takes Throw away without moving the cursor.
    Table().flagC[1] = Table().flagD[1] = 0;
    Table().flagE[1] = 1;  // Throw away, Cancel
    Open(ItemModeBag);
    Press(ButtonConfirm);
    Press(ButtonConfirm);
    Frames(1);
    ASSERT_EQ(ItemMenu.window, ItemWindowThrow);
    EXPECT_EQ(PressKeys({ButtonDown, ButtonUp}), (std::vector<int>{2, 2}));  // 1 to the maximum 5, round to 1
    EXPECT_EQ(ItemMenu.quantity, 1);
    EXPECT_EQ(PressKeys({ButtonRight, ButtonLeft}), (std::vector<int>{2, 2}));  // to 5, and 10 less floors at 1
    EXPECT_EQ(ItemMenu.quantity, 1);
    Press(ButtonConfirm);
    Frames(22);
    ASSERT_EQ(CurrentItemCommand(), ItemCommandNo);
    // The question opens on No. One move goes to Yes; if Up and Down were each obeyed the cursor
    // would be back on No and two sounds would be heard.
    EXPECT_EQ(PressKeys({ButtonUp, ButtonDown}), (std::vector<int>{2}));
    EXPECT_EQ(CurrentItemCommand(), ItemCommandYes);
    Press(ButtonConfirm);
    EXPECT_EQ(GetItemCount(1), 4);
}

// Each question's answer ends the frame's keys; closing the command window
// does not: a confirm of the same frame still takes the command under the
// cursor, for the item the window was open for.
TEST_F(ItemScreen, AnAnswerEndsTheFrameClosingTheCommandsDoesNot) {
    AddItem(5, 1);
    AddItem(1, 2);
    // Use and Give are taken out so that Throw away stands first, under the cursor as the window
    // opens.
    Table().flagC[1] = Table().flagD[1] = 0;
    Table().flagE[1] = 1;  // Throw away, Cancel
    Open(ItemModeBag);
    Press(ButtonConfirm);
    ASSERT_EQ(ItemMenu.selected, 1);
    // Cancel with confirm on Throw away: the window closes and the command is
    // taken for item 1.
    EXPECT_EQ(PressKeys({ButtonCancel, ButtonConfirm}), (std::vector<int>{4, 3}));
    EXPECT_EQ(ItemMenu.selected, 1);
    EXPECT_EQ(ItemMenu.window, ItemWindowThrow);
    ASSERT_EQ(CurrentItemCommand(), ItemCommandThrow);
    Press(ButtonConfirm);
    Frames(22);
    ASSERT_EQ(CurrentItemCommand(), ItemCommandNo);
    // No with cancel: the No answers, and cancel cannot close the window the
    // answer brought back.
    EXPECT_EQ(PressKeys({ButtonConfirm, ButtonCancel}), (std::vector<int>{4}));
    EXPECT_EQ(ItemMenu.window, ItemWindowThrow);
    EXPECT_EQ(ItemMenu.selected, 1);
    EXPECT_EQ(CurrentItemCommand(), ItemCommandThrow);
    // Cancel on the Cancel command with confirm: closed once by each.
    Press(ButtonCancel);
    Press(ButtonConfirm);
    ASSERT_EQ(CurrentItemCommand(), ItemCommandThrow);
    Press(ButtonDown);
    ASSERT_EQ(CurrentItemCommand(), ItemCommandCancel);
    EXPECT_EQ(PressKeys({ButtonCancel, ButtonConfirm}), (std::vector<int>{4, 4}));
    EXPECT_EQ(ItemMenu.selected, 0);
    // The sort question: yes with cancel sorts, and the cancel leaves neither
    // the question nor the screen.
    Press(ButtonShift);
    ASSERT_EQ(ItemMenu.sortQuestion, 1);
    EXPECT_EQ(PressKeys({ButtonConfirm, ButtonCancel}), (std::vector<int>{3}));
    EXPECT_EQ(ItemMenu.sortQuestion, 0);
    EXPECT_EQ(ItemMenu.life.state, MenuInput);
    EXPECT_EQ(GetItemCount(1), 5);
}

// --- A model of the screen's steps, written from its rules ---------------------------------

// The bag's screen as its rules say, on a progress record of its own. Kept
// as the code keeps them (the mendings the report names): a reset closes a
// window left open by a screen it led to; a pocket that shrank scrolls its
// list to the cursor's row; the sort question takes the frame's later keys;
// the buy window starts its wait at 0; a No brings the quantity window's
// title back.
struct ItemScreenModel {
    // The rules below read and write the global Progress, as the bag functions they call do. The
    // test points this at a copy, puts it in place for the model's step and takes it out again, so
    // the two bags develop apart.
    ProgressRecord* bag = nullptr;  // the model's own record, swapped in while it steps
    // The state numbers are 0 reset, 1 waiting for loads, 2 fading in, 3 input, 4 fading out and 5
    // left. The mode numbers are 0 bag, 1 hold, 2 battle, 3 sell, 4 buy, and 5 and 6 the two
    // pickers.
    uint8_t state = 0, mode = 0, pocket = 0, sortQuestion = 0, window = 0, quantityShown = 0, closeAll = 0;
    SceneId returnScene{}, exitScene{};
    int32_t alpha = 0, count[7] = {}, cursor[7] = {}, scroll[7] = {};
    uint8_t enabled[7] = {}, commands[10] = {};
    // moving is a position in the whole order table and not an index within the pocket; 0 means
    // that nothing is being moved, which works because the first pocket starts at position 1.
    uint16_t moving = 0, selected = 0, usedItem = 0, picked = 0;
    int32_t commandCount = 0, commandCursor = 0, useStep = 0, throwStep = 0, sellStep = 0, buyStep = 0;
    int32_t quantity = 0, buyMaximum = 0, wait = 0, upTimer = 0, downTimer = 0;
    // Marked by item id and kept between visits: opening the screen in another mode than buying
    // leaves the last shop's marks standing, and the test compares them in those modes too.
    uint8_t shopFlags[1024] = {};
    std::vector<uint16_t> shop;
    std::vector<int> sounds;

    const ItemTable& T() const { return GetItemTable(); }
    static bool Pressed(Button b) { return GetButtonCount(b) == 1; }
    // True on the first frame of a hold and then, after a delay, on every eighth: frames 1, 17,
    // 25, 33.
    static bool Repeat8(Button b) {
        const int32_t n = GetButtonCount(b);
        return n == 1 || (n > 16 && n % 8 == 1);
    }
    // The slower repeat, for the pocket keys and the steps of ten: frames 1, 17, 33. The test for
    // n above 0 keeps a key that is up from counting.
    static bool Repeat16(Button b) {
        const int32_t n = GetButtonCount(b);
        return n > 0 && n % 16 == 1;
    }
    // Counts up to the first empty place or the pocket's end, so a gap would hide whatever lies
    // behind it. The result is also the index of the Back entry.
    int Entries(int p) const {
        int n = 0;
        while (PocketStart[p] + n < PocketEnd[p] && Progress.itemOrder[PocketStart[p] + n] != 0) ++n;
        return n;
    }
    // Gives 0 for the Back entry and beyond; the list takes a confirm on 0 as leaving. When
    // buying, the entries come from the shop's list and the pocket plays no part.
    uint16_t Entry(int index) const {
        if (mode == 4) return index < int(shop.size()) ? shop[size_t(index)] : 0;
        return PocketStart[pocket] + index < PocketEnd[pocket] ? Progress.itemOrder[PocketStart[pocket] + index] : 0;
    }
    // Commands fill the ten slots from the end, so two of them go to slots 8 and 9, and the cursor
    // counts from the first one filled.
    void Commands(std::initializer_list<uint8_t> ids) {
        std::memset(commands, 0, sizeof commands);
        int i = 10 - int(ids.size());
        for (uint8_t id : ids) commands[i++] = id;
        commandCount = int(ids.size());
        commandCursor = 0;
    }
    // Needs at least one command. With a count of 0 and the cursor at 0 the index would be 10, one
    // past the array.
    uint8_t Command() const { return commands[10 - commandCount + commandCursor]; }
    // Leaves the command ids and their cursor untouched. CommandWindow() depends on that when a
    // confirm in the same frame still takes a command from the window just closed.
    void Close() { selected = 0, window = 0, quantityShown = 0, commandCount = 0; }
    void Leave(SceneId to) { exitScene = to, state = 4; }
    // Adding 7 before the remainder keeps a step left from pocket 0 in range: 0 - 1 + 7 = 6. With
    // a single pocket enabled the search comes round to that pocket again.
    void Step(int dir) {
        int p = pocket;
        for (int i = 0; i < 7; ++i)
            if (enabled[p = (p + dir + 7) % 7]) break;
        pocket = uint8_t(p);
    }
    // Going through the ids upwards gives a sorted list without duplicates, whatever order the
    // shop file had.
    void RebuildShop() {
        shop.clear();
        for (int id = 0; id < 1024; ++id)
            if (shopFlags[id]) shop.push_back(uint16_t(id));
        count[0] = int(shop.size());
    }
    void Open(SceneId back, uint8_t m, const std::vector<uint32_t>& onSale) {
        state = 0, mode = m, returnScene = back, selected = 0, window = 0;
        if (m != 4) return;
        std::memset(shopFlags, 0, sizeof shopFlags);
        for (uint32_t id : onSale) {
            if (id >= 1024) continue;
            const uint8_t p = T().pocket[id];
            // Pocket 6 holds the key items, 7 and above means no pocket, and pocket 4 the skill
            // cards, which are offered only while none is owned. The count is read from Progress,
            // so the model's bag must be in place during this call.
            if (p == 6 || p >= 7 || (p == 4 && Progress.itemCounts[id] > 0)) continue;
            shopFlags[id] = 1;
        }
    }
    void Reset() {
        sortQuestion = 0;
        // The skill pocket is sorted at each opening, which is why it needs no sort question and
        // refuses the key that moves entries.
        SortItemPocket(4);
        // The fade starts fully covered. The arrow timers start at 255, long past the eight frames
        // of a flash, so no arrow lights up when the screen opens.
        alpha = 255, moving = 0, upTimer = downTimer = 255;
        Close();
        for (int p = 0; p < 7; ++p) {
            count[p] = Entries(p);
            // The upper bound is the count itself because the Back entry lies there. With two
            // items left, a cursor of 18 comes down to 2, and a scroll of 12 is then set to the
            // row that begins with 2.
            cursor[p] = std::clamp(cursor[p], 0, count[p]);
            if (scroll[p] > cursor[p]) scroll[p] = cursor[p] - cursor[p] % 2;
            enabled[p] = mode == 0;
        }
        if (mode == 1) enabled[2] = enabled[3] = 1;
        if (mode == 2) enabled[1] = enabled[5] = 1;
        if (mode == 3) enabled[0] = enabled[1] = enabled[2] = enabled[5] = 1;
        // The list has to be rebuilt after the loop above, which has put the number of owned Tools
        // into count[0]; for buying that number must be the number of goods on sale.
        if (mode == 4) RebuildShop(), cursor[0] = scroll[0] = 0, enabled[0] = 1;
        if (mode == 5 || mode == 6) enabled[0] = 1;
        // Goes on from the remembered pocket and not from 0, and stops after seven steps at the
        // latest.
        for (int i = 0; i < 7 && !enabled[pocket]; ++i) pocket = uint8_t((pocket + 1) % 7);
    }
    // Each key works on what the key before it left, in the order down, up, right, left. The
    // maximum is at least 1 here, since a purchase with a maximum of 0 is refused before any
    // amount can be chosen.
    void Quantity(int32_t maximum) {
        if (Repeat8(ButtonDown)) quantity = quantity == 1 ? maximum : quantity - 1, sounds.push_back(2);
        if (Repeat8(ButtonUp)) quantity = quantity >= maximum ? 1 : quantity + 1, sounds.push_back(2);
        if (Repeat16(ButtonRight)) quantity = quantity >= maximum ? 1 : std::min(quantity + 10, maximum), sounds.push_back(2);
        if (Repeat16(ButtonLeft)) quantity = quantity == 1 ? maximum : std::max(quantity - 10, 1), sounds.push_back(2);
    }
    // The yes/no of throw away, sell and the sort question: 1 yes, 0 no or
    // cancel, -1 none yet.
    // Up or down: one move to the other answer, however many of them.
    int YesNo() {
        if (Repeat8(ButtonUp) || Repeat8(ButtonDown)) commandCursor = 1 - commandCursor, sounds.push_back(2);
        // The command is read after the move above, so Up together with confirm on No answers yes.
        if (Pressed(ButtonConfirm)) {
            const bool yes = Command() == ItemCommandYes;
            sounds.push_back(yes ? 3 : 4);
            return yes ? 1 : 0;
        }
        if (Pressed(ButtonCancel)) return sounds.push_back(4), 0;
        return -1;
    }
    void List() {
        // Cleared in each frame of the list, so an id handed on by Use does not outlive a return
        // to this screen.
        usedItem = 0;
        if (moving == 0) {
            if (Repeat16(ButtonPageUp)) Step(-1), sounds.push_back(2);
            if (Repeat16(ButtonPageDown)) Step(1), sounds.push_back(2);
        }
        // Counted again after the pocket keys, because the moves below measure against the pocket
        // just reached. When buying the count belongs to the shop's list and is left alone.
        if (mode != 4) count[pocket] = Entries(pocket);
        const bool pockets = mode != 4 && moving == 0;
        if (Repeat8(ButtonRight)) {
            // Right moves only from an even index that is not the Back entry. On Back in the left
            // column there is nothing to the right, so that place counts as the edge too and
            // changes the pocket.
            if (cursor[pocket] % 2 == 0 && cursor[pocket] != count[pocket]) ++cursor[pocket];
            else if (pockets) Step(1);
            sounds.push_back(2);
        }
        if (Repeat8(ButtonLeft)) {
            if (cursor[pocket] % 2 == 1) --cursor[pocket];
            else if (pockets) Step(-1);
            sounds.push_back(2);
        }
        if (Repeat8(ButtonDown)) {
            cursor[pocket] += 2;
            if (cursor[pocket] > count[pocket]) cursor[pocket] %= 2;
            sounds.push_back(2);
        }
        if (Repeat8(ButtonUp)) {
            const int column = cursor[pocket] % 2;
            cursor[pocket] -= 2;
            if (cursor[pocket] < 0) {
                // Finds the last index of the same column: with a count of 5 the right column ends
                // at 5 and the left one at 4.
                int c = count[pocket];
                if (c % 2 != column) --c;
                cursor[pocket] = std::max(c, 0);
            }
            sounds.push_back(2);
        }
        int& c = cursor[pocket];
        // The skill pocket shows three rows and the others four, which k = 2 expresses. With
        // scroll 0, entry 8 of Tools moves the scroll to 8 - 6 = 2, and entry 6 of the skill
        // pocket moves it to 6 + 2 - 6 = 2.
        const int odd = c % 2, k = pocket == 4 ? 2 : 0;
        if (c >= scroll[pocket] - k + 8) scroll[pocket] = c + k - odd - 6, downTimer = 0;
        if (c < scroll[pocket]) scroll[pocket] = c - odd, upTimer = 0;
        const uint16_t position = uint16_t(PocketStart[pocket] + c);
        if (moving != 0) {
            if (Pressed(ButtonConfirm) || Pressed(ButtonC)) {
                MoveItemInPocket(position, moving);
                // The cursor goes back by one when the entry was taken from before the place it is
                // put in, and stays when it came from behind.
                if (moving < position) --c;
                moving = 0;
                sounds.push_back(3);
            } else if (Pressed(ButtonCancel)) {
                moving = 0;
                sounds.push_back(4);
            }
            // While an entry is being moved the frame ends here, so the confirm that puts it down
            // does not also choose the item under the cursor.
            return;
        }
        if (mode == 0 && pocket != 4 && Pressed(ButtonShift)) {
            sortQuestion = 1, window = 11, quantityShown = 0;
            Commands({ItemCommandYes, ItemCommandNo});
            sounds.push_back(3);
            return;
        }
        // No return after this key: a confirm or a cancel of the same frame is still obeyed, even
        // when the entry has just been picked up.
        if (mode == 0 && Pressed(ButtonC)) {
            if (pocket == 4) {
                sounds.push_back(5);
            } else if (Entry(c) != 0) {
                moving = position;
                // The position is remembered first and the pocket's order closed up after it.
                CompactItemPocket(pocket);
                sounds.push_back(3);
            }
        }
        if (Pressed(ButtonConfirm)) {
            const uint16_t item = Entry(c);
            if (item == 0) return Leave(returnScene), sounds.push_back(3);
            selected = item;
            if (mode == 0) {
                // The order is fixed as Use, Give, Throw away, Cancel, and Cancel is there for
                // each item, so the window has at least one command even when all three flags are
                // 0.
                std::vector<uint8_t> ids;
                if (T().flagC[item]) ids.push_back(ItemCommandUse);
                if (T().flagD[item]) ids.push_back(ItemCommandGive);
                if (T().flagE[item]) ids.push_back(ItemCommandThrow);
                ids.push_back(ItemCommandCancel);
                std::memset(commands, 0, sizeof commands);
                std::copy(ids.begin(), ids.end(), commands + 10 - ids.size());
                commandCount = int(ids.size()), commandCursor = 0, window = 0;
                sounds.push_back(3);
            } else if (mode == 3) {
                window = 8, sellStep = 0, sounds.push_back(3);
            } else if (mode == 4) {
                window = 9, buyStep = 0, sounds.push_back(3);
            } else if (mode == 1) {
                picked = item;
                Leave(returnScene), sounds.push_back(3);
            }
            return;
        }
        if (Pressed(ButtonCancel)) return Leave(returnScene), sounds.push_back(4);
        // Comes after cancel, which has returned by now, so cancel and SPACE in one frame leave
        // without setting the flag that closes the other menus.
        if (mode == 0 && returnScene == FieldScene && (Pressed(ButtonSpace) || Pressed(ButtonMenu)))
            closeAll = 1, Leave(FieldScene), sounds.push_back(4);
    }
    void CommandWindow() {
        // Covers an item that has run out, for example after the last one was thrown away: its
        // commands close instead of acting on nothing.
        if (Progress.itemCounts[selected] == 0) return Close();
        if (Repeat8(ButtonDown)) commandCursor = (commandCursor + 1) % commandCount, sounds.push_back(2);
        if (Repeat8(ButtonUp)) commandCursor = (commandCursor + commandCount - 1) % commandCount, sounds.push_back(2);
        if (Pressed(ButtonCancel)) {
            // Closing the window leaves the frame's confirm to take the
            // command of the window it closed, for the window's item.
            const ItemScreenModel open = *this;
            Close(), sounds.push_back(4);
            if (!Pressed(ButtonConfirm)) return;
            selected = open.selected, window = open.window, quantityShown = open.quantityShown;
            commandCount = open.commandCount;
        }
        if (!Pressed(ButtonConfirm)) return;
        const uint8_t command = Command();
        if (command == ItemCommandUse) useStep = 0, window = 1, sounds.push_back(3);
        else if (command == ItemCommandThrow) throwStep = 0, window = 2, sounds.push_back(3);
        else Close(), sounds.push_back(4);  // Give leaves the screen: no script here gives
    }
    void Use() {
        usedItem = selected;
        // Step 10 is the refusal: after 60 frames the window goes back to the commands with the
        // item still selected.
        if (useStep == 10) {
            if (++wait >= 60) window = 0, useStep = 0;
            return;
        }
        if (selected >= 10 && selected <= 12 && PlayerMoveState.repelSteps > 0) useStep = 10, wait = 0;
        else Close();  // the scripts use no item that leaves the screen
    }
    // Throw away (2), sell (8) and buy (9).
    void QuantityWindow() {
        const uint16_t item = selected;
        const uint8_t title = window == 2 ? ItemCommandThrow : window == 8 ? ItemCommandSell : ItemCommandBuy;
        // Each of the three windows has its own step, so a reference lets one switch serve them
        // all while the test can still compare the three fields separately.
        int32_t& step = window == 2 ? throwStep : window == 8 ? sellStep : buyStep;
        const int pause = window == 2 ? 20 : 10;
        switch (step) {
        case 0:
            quantity = 1, quantityShown = 1;
            // A sale needs flagE and a price above 0. Step 100 with a lone Cancel stands until a
            // key closes it.
            if (window == 8 && !(T().flagE[item] && T().price[item] > 0)) {
                Commands({ItemCommandCancel});
                step = 100;
            } else if (window == 9) {
                const int32_t price = T().price[item];
                // A price below 1 is caught before the division, which keeps 0 from dividing and a
                // negative price from turning into a huge unsigned number.
                buyMaximum = price < 1 ? 255 : int32_t(Progress.money / uint32_t(price));
                buyMaximum = std::max(0, std::min(buyMaximum, 255 - Progress.itemCounts[item]));
                wait = 0;
                Commands({ItemCommandBuy});
                step = 1;
                if (buyMaximum == 0) step = 100;
                // Placed after the check for a maximum of 0, because 255 owned makes the maximum 0
                // as well, and the full bag has the message of its own.
                if (Progress.itemCounts[item] == 255) step = 101;
            } else {
                Commands({title});
                step = 1;
            }
            break;
        case 1:
            if (window == 9 && T().pocket[item] == 4) quantity = 1;
            else Quantity(window == 9 ? buyMaximum : Progress.itemCounts[item]);
            if (Pressed(ButtonConfirm)) {
                wait = 0;
                if (window != 9) {
                    step = 2;
                } else {
                    AddItem(quantity, item);
                    // Worked out in 64 bits, so a high price times the quantity cannot overflow,
                    // and held at 0 from below.
                    const int64_t left = int64_t(Progress.money) - int64_t(T().price[item]) * quantity;
                    Progress.money = left < 1 ? 0 : uint32_t(left);
                    // The mark goes at once, but the list on the screen keeps the card until the
                    // window closes and RebuildShop() runs.
                    if (T().pocket[item] == 4) shopFlags[item] = 0;
                    step = 10;
                }
                sounds.push_back(3);
            } else if (Pressed(ButtonCancel)) {
                Close(), sounds.push_back(4);
            }
            break;
        case 2:
            // Commands() puts the cursor at 0, so setting it to 1, the No, has to come after it.
            if (++wait >= pause) Commands({ItemCommandYes, ItemCommandNo}), commandCursor = 1, step = 3;
            break;
        case 3: {
            const int answer = YesNo();
            if (answer == 1) {
                RemoveItem(quantity, item);
                // The half is cut before the multiplication: a price of 33 pays 16 each, so three
                // pay 48 and not 49.
                if (window == 8) AddMoney(uint32_t(T().price[item] / 2 * quantity));
                step = 10, wait = 0;
            } else if (answer == 0) {
                Commands({title}), step = 1;
            }
            break;
        }
        case 10:
            // Confirm shortens the closing message after a sale or a purchase but not after
            // throwing away, which stays its full 90 frames.
            if (++wait >= 90 || (window != 2 && Pressed(ButtonConfirm))) {
                const bool buy = window == 9;
                Close();
                if (buy) RebuildShop();
            }
            break;
        default:  // 100, 101
            if (window == 8) {
                if (Pressed(ButtonConfirm) || Pressed(ButtonCancel)) Close(), sounds.push_back(4);
            } else if (++wait >= 90) {
                Close();
            }
            break;
        }
    }
    // Both answers close the question; they differ in the sorting alone. While there is no answer
    // the window stays as it is.
    void Sort() {
        const int answer = YesNo();
        if (answer < 0) return;
        if (answer == 1) SortItemPocket(pocket);
        sortQuestion = 0;
        Close();
    }
    // One frame; `pending` is the loads pending as the frame began.
    void Frame(int pending) {
        sounds.clear();
        switch (state) {
        case 0:
            Reset();
            state = 1;
            [[fallthrough]];
        case 1:
            if (pending == 0) state = 2;
            return;
        case 2:
            // From 255 in steps of 24 the fade takes eleven frames: ten leave 15, and the eleventh
            // would go below 0 and is held there. The fade-out takes eleven as well, reaching 264
            // and being cut to 255.
            if ((alpha -= 24) <= 0) alpha = 0, state = 3;
            ++upTimer, ++downTimer;
            return;
        case 3:
            if (selected != 0 || sortQuestion) {
                if (window == 0) CommandWindow();
                else if (window == 1) Use();
                else if (window == 11) Sort();
                else QuantityWindow();
            } else {
                List();
            }
            // The timers count after the step, so an arrow set to 0 by a scroll already shows 1 at
            // the end of that frame.
            ++upTimer, ++downTimer;
            return;
        case 4:
            if ((alpha += 24) >= 255) alpha = 255, state = 5;
            ++upTimer, ++downTimer;
            return;
        default: state = 0; return;
        }
    }
};

// The screen beside its model, frame by frame, over two visits in a row of
// each way through it: the whole state record, the pocket memory, the bag
// (counts, order, money), the sounds and where it leaves to. Its drawing is
// the item screen drawing's and is compared by its own tests.
TEST_F(ItemScreen, EveryFrameFollowsTheModelOfItsSteps) {
    for (int id : {1, 2, 3, 5, 65, 66, 129, 385}) {
        Table().price[id] = id == 2 ? 0 : 30 + id;
        Table().flagC[id] = id == 3 || id == 65 ? 1 : 0;
        Table().flagD[id] = 0;  // Give leaves for the party menu: no entry offers it here
        Table().flagE[id] = id == 66 ? 0 : 1;
    }
    // Added out of order so that sorting has something to change, and with twelve of item 3 so
    // that the steps of ten in the throw-away window have room.
    for (uint32_t id : {5u, 3u, 1u, 2u, 65u, 66u, 129u}) AddItem(id == 3 ? 12 : 2, id);
    Progress.money = 500;
    using Keys = std::vector<std::vector<Button>>;  // the buttons held in each frame
    // A press is two frames, the key down and then nothing, so that the next press of the same key
    // starts again from a count of 1. A hold lists the same key in each of its frames without a
    // gap.
    const auto press = [](std::initializer_list<Button> b) { return Keys{b, {}}; };
    const auto hold = [](Button b, int frames) { return Keys(size_t(frames), std::vector<Button>{b}); };
    const auto idle = [](int frames) { return Keys(size_t(frames)); };
    const auto join = [](std::initializer_list<Keys> parts) {
        Keys all;
        for (const Keys& k : parts) all.insert(all.end(), k.begin(), k.end());
        return all;
    };
    struct Case {
        const char* name;
        ItemMenuMode mode;
        Keys keys;
    };
    const Case cases[] = {
        {"selling: three sold, then a price of 0 refused", ItemModeSell,
         join({press({ButtonRight}), press({ButtonConfirm}), idle(1), press({ButtonUp}), press({ButtonUp}),
               press({ButtonConfirm}), idle(12), press({ButtonUp}), press({ButtonConfirm}), press({ButtonConfirm}),
               press({ButtonDown}), press({ButtonConfirm}), idle(1), press({ButtonConfirm}), press({ButtonCancel}),
               idle(12)})},
        {"the bag: pockets, moves, a moved entry, the sort question, throwing away", ItemModeBag,
         join({press({ButtonRight}), press({ButtonDown, ButtonRight}), hold(ButtonDown, 40), press({ButtonPageDown}),
               press({ButtonPageUp, ButtonPageDown}), press({ButtonPageUp}), press({ButtonC}), press({ButtonRight}),
               press({ButtonConfirm}), press({ButtonShift}), press({ButtonDown}), press({ButtonUp}),
               press({ButtonConfirm}), press({ButtonRight}), press({ButtonConfirm}), press({ButtonDown}),
               press({ButtonConfirm}), idle(1), hold(ButtonRight, 20), press({ButtonDown, ButtonLeft}),
               press({ButtonConfirm}), idle(22), press({ButtonCancel}), press({ButtonConfirm}), idle(22),
               press({ButtonUp}), press({ButtonConfirm}), idle(92), press({ButtonC, ButtonCancel, ButtonSpace}),
               idle(12)})},
        {"buying: a card once, a tonic by the maximum", ItemModeBuy,
         join({press({ButtonDown}), press({ButtonConfirm}), idle(1), press({ButtonUp}), press({ButtonConfirm}),
               idle(3), press({ButtonUp}), press({ButtonConfirm}), idle(1), press({ButtonDown}), press({ButtonConfirm}),
               idle(92), press({ButtonCancel}), idle(12)})},
    };
    ItemScreenModel model;  // starts where the program is: the bag and the last shop's flags
    // From here the model's bag is a separate copy and changes only through its own steps. A rule
    // that is wrong on either side shows as a difference in counts, order or money.
    model.bag = new ProgressRecord(Progress);
    std::memcpy(model.shopFlags, ShopBuyFlags, sizeof ShopBuyFlags);
    ProgressRecord* swap = new ProgressRecord;
    // Runs the model's frame on its own record.
    const auto modelFrame = [&](int pending) {
        std::memcpy(swap, &Progress, sizeof Progress);
        std::memcpy(&Progress, model.bag, sizeof Progress);
        model.Frame(pending);
        std::memcpy(model.bag, &Progress, sizeof Progress);
        std::memcpy(&Progress, swap, sizeof Progress);
    };
    int compared = 0;
    for (const Case& c : cases) {
        for (int visit = 0; visit < 2; ++visit) {
            SCOPED_TRACE(std::string(c.name) + (visit ? ", second visit" : ""));
            // Shop list 0 of the demo, as its file lists it.
            const std::vector<uint32_t> onSale = {513, 79, 71, 65, 79, 385, 700, 2000, 577, 386, 129};
            OpenItemMenu(FieldScene, c.mode, 0);
            {
                std::memcpy(swap, &Progress, sizeof Progress);
                std::memcpy(&Progress, model.bag, sizeof Progress);
                // Run with the model's record in place because it asks whether a skill card is
                // already owned.
                model.Open(FieldScene, c.mode, onSale);
                std::memcpy(model.bag, &Progress, sizeof Progress);
                std::memcpy(&Progress, swap, sizeof Progress);
            }
            CurrentScene = ItemScene;
            // Cancel closes any window left open, then leaves.
            Keys keys = join({idle(30), c.keys, idle(92), press({ButtonCancel}), press({ButtonCancel}),
                              press({ButtonCancel}), idle(30)});
            for (const std::vector<Button>& frame : keys) {
                if (CurrentScene != ItemScene) break;
                // Read before the frame, since loads may finish while it runs and the screen would
                // have judged by the earlier number.
                const int pending = CountPendingLoads();
                for (Button b : frame) SetScriptedKey(LiveKeyConfig.keyCodes[b], true);
                Frames(1);
                // Runs while the keys are still down and before another frame passes, so the model
                // reads the same hold counters the screen has just read.
                modelFrame(pending);
                const ItemMenuStateRecord& m = ItemMenu;
                const ItemScreenMemoryRecord& mem = ItemScreenMemory;
                EXPECT_EQ(int(m.life.state), int(model.state)) << "frame " << compared;
                EXPECT_EQ(m.life.fadeAlpha, model.alpha);
                // The next scene has a meaning only once the screen is on its way out; before that
                // the record may hold an older one.
                if (model.state >= 4) {
                    EXPECT_EQ(int(m.life.nextScene), int(model.exitScene));
                }
                EXPECT_EQ(int(m.mode), int(model.mode));
                EXPECT_EQ(int(m.returnScene), int(model.returnScene));
                EXPECT_EQ(std::memcmp(m.pocketEnabled, model.enabled, 7), 0);
                EXPECT_EQ(std::memcmp(m.count, model.count, sizeof m.count), 0);
                EXPECT_EQ(int(mem.pocket), int(model.pocket));
                EXPECT_EQ(std::memcmp(mem.cursor, model.cursor, sizeof mem.cursor), 0);
                EXPECT_EQ(std::memcmp(mem.scroll, model.scroll, sizeof mem.scroll), 0);
                EXPECT_EQ(m.moving, model.moving);
                EXPECT_EQ(m.selected, model.selected);
                EXPECT_EQ(int(m.sortQuestion), int(model.sortQuestion));
                EXPECT_EQ(int(m.window), int(model.window));
                EXPECT_EQ(m.commandCount, model.commandCount);
                // Closing a window clears the count and leaves the ids and the cursor as they
                // were, so these are compared only while there are commands.
                if (model.commandCount > 0) {
                    EXPECT_EQ(std::memcmp(m.commands, model.commands, sizeof m.commands), 0);
                    EXPECT_EQ(m.commandCursor, model.commandCursor);
                }
                EXPECT_EQ(int(m.useStep), model.useStep);
                EXPECT_EQ(int(m.throwStep), model.throwStep);
                EXPECT_EQ(int(m.sellStep), model.sellStep);
                EXPECT_EQ(int(m.buyStep), model.buyStep);
                EXPECT_EQ(m.quantity, model.quantity);
                EXPECT_EQ(m.buyMaximum, model.buyMaximum);
                EXPECT_EQ(m.wait, model.wait);
                EXPECT_EQ(int(m.quantityShown), int(model.quantityShown));
                EXPECT_EQ(m.upArrowTimer, model.upTimer);
                EXPECT_EQ(m.downArrowTimer, model.downTimer);
                EXPECT_EQ(ItemMenuUsedItem, model.usedItem);
                EXPECT_EQ(int(CloseAllMenusFlag), int(model.closeAll));
                EXPECT_EQ(std::memcmp(ShopBuyFlags, model.shopFlags, sizeof ShopBuyFlags), 0);
                EXPECT_EQ(std::memcmp(Progress.itemCounts, model.bag->itemCounts, sizeof Progress.itemCounts), 0);
                EXPECT_EQ(std::memcmp(Progress.itemOrder, model.bag->itemOrder, sizeof Progress.itemOrder), 0);
                EXPECT_EQ(Progress.money, model.bag->money);
                EXPECT_EQ(AllEffects(), model.sounds);
                // Emptied after each frame because the model's list holds the sounds of a single
                // frame.
                ClearEffects();
                for (Button b : frame) SetScriptedKey(LiveKeyConfig.keyCodes[b], false);
                ++compared;
                if (HasFailure()) break;
            }
            // The three cancels and the idle frames added to the script must have brought the
            // screen back to the field; a script stuck in a window fails here.
            EXPECT_EQ(CurrentScene, FieldScene);
            CloseAllMenusFlag = 0, model.closeAll = 0;
            CurrentScene = NoScene;
        }
    }
    delete model.bag;
    delete swap;
    // Shows that the scripts ran their course, since a screen that left early would have ended the
    // loops after a few compared frames.
    EXPECT_GT(compared, 500);
}

TEST_F(ItemScreen, SortQuestionNamesThePocketAndSorts) {
    AddItem(1, 3);
    AddItem(1, 1);
    Open(ItemModeBag);
    Press(ButtonShift);
    EXPECT_EQ(Message(), "Do you want to automatically sort by\\nTools?");
    Press(ButtonConfirm);
    // The pocket's places start at 1, so after sorting items 3 and 1 the first two places hold 1
    // and 3.
    EXPECT_EQ(Progress.itemOrder[1], 1);
    EXPECT_EQ(Progress.itemOrder[2], 3);
    EXPECT_EQ(ItemMenu.sortQuestion, 0);
}

// A test may leave the screen open with its pictures loaded, and the kit they
// were loaded in ends with the test. The next test's screen loads and draws
// pictures of its own.
TEST_F(ItemScreen, AScreenATestLeftOpenLeavesTheNextTestsScreenPicturesOfItsOwnKit) {
    Open(ItemModeBag);
    ASSERT_GT(ItemImages.back[0], 0);
    // Together with the calls the test framework makes, the fixture goes through SetUp, TearDown,
    // SetUp, TearDown, which plays two tests in one.
    TearDown();  // this test ends with the screen open
    SetUp();     // and the next one begins
    Open(ItemModeBag, FieldScene, 0);
    int w = 0, h = 0;
    // Asking for the size proves that the handle belongs to a living picture; one kept from the
    // first kit would fail here or give some other size.
    EXPECT_EQ(GetImageSize(ItemImages.back[0], &w, &h), 0);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 360);
    Frames(1);
    const auto drawn = [](int image) {
        for (const DrawCommand& c : GetDrawTrace())
            if (c.kind == DrawKind::Quad && c.image == image) return true;
        return false;
    };
    EXPECT_TRUE(drawn(ItemImages.back[0]));
    EXPECT_TRUE(drawn(ItemImages.genreBase));
}

// Drawn: the pocket tabs' names stand clear of the cursor's two brackets,
// which cover the sides of the tab they stand on.
class ItemScreenPictures : public ItemScreen {
protected:
    // Set in the constructor because that runs before SetUp, so the fixture can already see it
    // there.
    ItemScreenPictures() { graphics = true; }
};

// The scroll arrow's flash lasts its 8 frames from the scroll also when the
// screen starts fading out the frame after: the fade-out's later frames show
// the arrow plain.
TEST_F(ItemScreenPictures, TheArrowsFlashEndsWithinAFadeOutAfterTheScroll) {
    for (int id = 1; id <= 20; ++id) AddItem(1, uint32_t(id));
    Open(ItemModeBag, FieldScene, 0, 8);
    SetScriptedKey(LiveKeyConfig.keyCodes[ButtonDown], true);
    Frames(1);  // entry 10: the list scrolls down
    SetScriptedKey(LiveKeyConfig.keyCodes[ButtonDown], false);
    // The timer was set to 0 by the scroll and counted once in the same frame, so 1 marks the
    // first of the eight flashing frames.
    ASSERT_EQ(ItemMenu.downArrowTimer, 1);
    // The scroll's own frame is counted here, before the loop runs the frames of the fade-out, so
    // the total of 8 covers the flash from its beginning.
    int flashes = ArrowFlashes(false), frames = 1;
    SetScriptedKey(LiveKeyConfig.keyCodes[ButtonCancel], true);
    for (; CurrentScene == ItemScene && frames < 40; ++frames) {
        Frames(1);
        SetScriptedKey(LiveKeyConfig.keyCodes[ButtonCancel], false);
        if (ItemMenu.life.state == MenuFadeOut || ItemMenu.life.state == MenuLeave) flashes += ArrowFlashes(false);
        if (frames == 9) KeepScreenshotIfAsked("bag_fade_out_after_flash");
    }
    EXPECT_EQ(flashes, 8);
    EXPECT_GT(frames, 10);  // the fade-out outlasts the flash
}

TEST_F(ItemScreenPictures, NoLetterOfAPocketsNameLiesUnderTheCursorsBrackets) {
    Open(ItemModeBag);
    const std::vector<std::string> names = IdCellLabels(IdPicture::ItemPockets);
    for (int pocket = 0; pocket < 7; ++pocket) {
        SCOPED_TRACE(names[size_t(pocket)]);
        Frames(20);  // the cursor eases onto the tab
        if (pocket == 1) KeepScreenshotIfAsked("bag_healing");
        // The tab under the cursor and the brackets' spans, from what was drawn.
        const int tab = ItemImages.genreMenu[pocket];
        float tabX = -1;
        std::vector<std::pair<float, float>> brackets;
        for (const DrawCommand& c : GetDrawTrace()) {
            if (c.kind != DrawKind::Quad) continue;
            if (c.image == tab) tabX = std::min(c.x[0], c.x[2]);
            if (c.image == ItemImages.genreCsr)
                brackets.push_back({std::min(c.x[0], c.x[2]), std::max(c.x[0], c.x[2])});
        }
        ASSERT_GE(tabX, 0.0f);
        // Both must be found, or the check on the letters would run over no columns at all and
        // pass.
        ASSERT_EQ(brackets.size(), 2u);
        const PixelImage cell = ReadPixels(tab, false);
        // One pixel near the top in the middle stands for the tab's fill and one at the left side
        // for its border. Whatever differs from both by 8 or more in a colour channel and is not
        // transparent counts as part of a letter.
        const Rgba fill = cell.At(cell.width / 2, 3), edge = cell.At(0, cell.height / 2);
        const auto plain = [&](Rgba c) {
            const auto near = [](Rgba a, Rgba b) {
                return std::abs(a.r - b.r) < 8 && std::abs(a.g - b.g) < 8 && std::abs(a.b - b.b) < 8;
            };
            return c.a == 0 || near(c, fill) || near(c, edge);
        };
        // Counts the tab's columns that lie under a bracket. Without a lower limit on it, brackets
        // drawn beside the tab would make the case pass without testing a pixel.
        int covered = 0;
        for (const auto& [from, to] : brackets)
            for (int x = std::max(0, int(from - tabX)); x < std::min(cell.width, int(to - tabX)); ++x, ++covered)
                for (int y = 0; y < cell.height; ++y)
                    EXPECT_TRUE(plain(cell.At(x, y))) << "ink at (" << x << ", " << y << ") under a bracket";
        EXPECT_GT(covered, 10) << "the brackets lie on the tab's sides";
        // The bag is empty, so the cursor stands on the Back entry at index 0 and each Right goes
        // straight to the next pocket.
        Press(ButtonRight);
    }
}

// --- Each input step beside a model of its rules, over every set of keys it reads -------------

namespace items_step_model {

// The sounds the model requested in the frame, in order.
std::vector<int> requested;
// Notes the request without the limit of the sound queue; Queued() applies that before the
// comparison.
void Sound(int id) { requested.push_back(id); }

bool Pressed(Button b) { return GetButtonCount(b) == 1; }
bool Repeat8(Button b) {
    const int32_t n = GetButtonCount(b);
    return n == 1 || (n > 16 && n % 8 == 1);
}
bool Repeat16(Button b) {
    const int32_t n = GetButtonCount(b);
    return n > 0 && n % 16 == 1;
}

// Unlike ItemScreenModel, these rules work directly on the game's own records. The screen and the
// rules therefore run one after the other from the same saved start, with Capture() and Restore()
// between them.
ItemMenuStateRecord& s = ItemMenu;
ItemScreenMemoryRecord& mem = ItemScreenMemory;
const ItemTable& T() { return GetItemTable(); }
// Looks the pocket up at each call, so after StepPocket() it means the cursor of the pocket just
// reached.
int& Cur() { return mem.cursor[mem.pocket]; }

// Starts the fade-out and no more; the scene changes once the fade has run, so the frame's drawing
// still shows this screen.
void Leave(SceneId to) { s.life.nextScene = to, s.life.state = MenuFadeOut; }
// Keeps the commands and their cursor, which CommandWindow() still reads after closing.
void Close() { s.selected = 0, s.window = 0, s.quantityShown = 0, s.commandCount = 0; }
void Commands(std::initializer_list<uint8_t> ids) {
    std::memset(s.commands, 0, sizeof s.commands);
    int i = 10 - int(ids.size());
    for (uint8_t id : ids) s.commands[i++] = id;
    s.commandCount = int(ids.size());
    s.commandCursor = 0;
}
uint8_t Command() { return s.commands[10 - s.commandCount + s.commandCursor]; }
int Entries(int p) {
    int n = 0;
    while (PocketStart[p] + n < PocketEnd[p] && Progress.itemOrder[PocketStart[p] + n] != 0) ++n;
    return n;
}
uint16_t Entry(int index) {
    // The shop's list is bounded by its count, because the places behind it do not belong to the
    // offer.
    if (s.mode == ItemModeBuy) return index < s.count[0] ? ShopBuyList[index] : 0;
    const int at = PocketStart[mem.pocket] + index;
    return at < PocketEnd[mem.pocket] ? Progress.itemOrder[at] : 0;
}
void StepPocket(int dir) {
    int p = mem.pocket;
    for (int i = 0; i < 7; ++i)
        if (s.pocketEnabled[p = (p + dir + 7) % 7]) break;
    mem.pocket = uint8_t(p);
}

// Pocket list: the pocket keys, the four moves each on what the keys before
// left, the scroll, then (moving or not) the rules until one chooses or leaves.
void List() {
    ItemMenuUsedItem = 0;
    if (s.moving == 0) {
        if (Repeat16(ButtonPageUp)) StepPocket(-1), Sound(2);
        if (Repeat16(ButtonPageDown)) StepPocket(1), Sound(2);
    }
    if (s.mode != ItemModeBuy) s.count[mem.pocket] = Entries(mem.pocket);
    const bool pockets = s.mode != ItemModeBuy && s.moving == 0;
    if (Repeat8(ButtonRight)) {
        if (Cur() % 2 == 0 && Cur() != s.count[mem.pocket]) ++Cur();
        else if (pockets) StepPocket(1);
        Sound(2);
    }
    if (Repeat8(ButtonLeft)) {
        if (Cur() % 2 == 1) --Cur();
        else if (pockets) StepPocket(-1);
        Sound(2);
    }
    if (Repeat8(ButtonDown)) {
        Cur() += 2;
        if (Cur() > s.count[mem.pocket]) Cur() %= 2;
        Sound(2);
    }
    if (Repeat8(ButtonUp)) {
        const int column = Cur() % 2, count = s.count[mem.pocket];
        Cur() -= 2;
        if (Cur() < 0) Cur() = std::max(count % 2 == column ? count : count - 1, 0);
        Sound(2);
    }
    // Bound only now, when the keys that can change the pocket have been handled; taken earlier,
    // the reference would still point into the pocket just left.
    int& c = Cur();
    int& scroll = mem.scroll[mem.pocket];
    const int odd = c % 2, k = mem.pocket == PocketSkill ? 2 : 0;
    if (c >= scroll - k + 8) scroll = c + k - odd - 6, s.downArrowTimer = 0;
    if (c < scroll) scroll = c - odd, s.upArrowTimer = 0;
    const uint16_t position = uint16_t(PocketStart[mem.pocket] + c);
    if (s.moving != 0) {
        if (Pressed(ButtonConfirm) || Pressed(ButtonC)) {
            MoveItemInPocket(position, s.moving);
            if (s.moving < position) --c;
            s.moving = 0;
            Sound(3);
        }
        // Putting the entry down sets moving to 0, so a cancel of the same frame makes no second
        // sound and is not read as leaving the screen, because the return follows.
        if (s.moving != 0 && Pressed(ButtonCancel)) s.moving = 0, Sound(4);
        return;
    }
    if (s.mode == ItemModeBag && mem.pocket != PocketSkill && Pressed(ButtonShift)) {
        s.sortQuestion = 1, s.window = ItemWindowSort, s.quantityShown = 0;
        Commands({ItemCommandYes, ItemCommandNo});
        return Sound(3);
    }
    if (s.mode == ItemModeBag && Pressed(ButtonC)) {
        if (mem.pocket == PocketSkill) {
            Sound(5);
        } else if (Entry(c) != 0) {
            s.moving = position;
            CompactItemPocket(mem.pocket);
            Sound(3);
        }
    }
    if (Pressed(ButtonConfirm)) {
        const uint16_t item = Entry(c);
        if (item == 0) return Leave(s.returnScene), Sound(3);
        s.selected = item;
        // An accepted entry ends the frame, while a refused one gives up its selection, sounds 5
        // and goes on, so that a cancel of the same frame still leaves.
        bool refused = false;
        switch (s.mode) {
        case ItemModeBag: {
            std::vector<uint8_t> ids;
            if (T().flagC[item]) ids.push_back(ItemCommandUse);
            if (T().flagD[item]) ids.push_back(ItemCommandGive);
            if (T().flagE[item]) ids.push_back(ItemCommandThrow);
            ids.push_back(ItemCommandCancel);
            std::memset(s.commands, 0, sizeof s.commands);
            std::copy(ids.begin(), ids.end(), s.commands + 10 - ids.size());
            s.commandCount = int(ids.size()), s.commandCursor = 0, s.window = ItemWindowCommands;
            Sound(3);
            break;
        }
        case ItemModeHold:
            // The party menu's record gets the held item directly, besides the global that answers
            // the picker.
            PartyMenu.item = item, ItemMenuPickedItem = item;
            Leave(s.returnScene), Sound(3);
            break;
        case ItemModeBattle:
            if (T().flagB[item]) Commands({ItemCommandUse, ItemCommandCancel}), s.window = 0, Sound(3);
            else refused = true;
            break;
        case ItemModeSell: s.window = ItemWindowSell, s.sellStep = QuantityOpening, Sound(3); break;
        case ItemModeBuy: s.window = ItemWindowBuy, s.buyStep = QuantityOpening, Sound(3); break;
        default:
            // The seal picker takes a byteF of 1 and the inheritance picker 2; the same item
            // cannot suit both.
            if (T().byteF[item] == (s.mode == ItemModeSeal ? 1 : 2)) ItemMenuPickedItem = item, Leave(s.returnScene), Sound(3);
            else refused = true;
            break;
        }
        if (!refused) return;
        s.selected = 0, Sound(5);
    }
    if (Pressed(ButtonCancel)) return Leave(s.returnScene), Sound(4);
    if (s.mode == ItemModeBag && s.returnScene == FieldScene && (Pressed(ButtonSpace) || Pressed(ButtonMenu)))
        CloseAllMenusFlag = 1, Leave(FieldScene), Sound(4);
}

void CommandWindow() {
    if (Progress.itemCounts[s.selected] == 0) return Close();
    if (Repeat8(ButtonDown)) s.commandCursor = (s.commandCursor + 1) % s.commandCount, Sound(2);
    if (Repeat8(ButtonUp)) s.commandCursor = (s.commandCursor + s.commandCount - 1) % s.commandCount, Sound(2);
    if (Pressed(ButtonCancel)) {
        // The window closes; a confirm of the frame still takes the command
        // under the cursor, for the item the window was open for.
        const uint16_t item = s.selected;
        const uint8_t window = s.window;
        const int32_t count = s.commandCount;
        Close(), Sound(4);
        if (!Pressed(ButtonConfirm)) return;
        s.selected = item, s.window = window, s.commandCount = count;
    }
    if (!Pressed(ButtonConfirm)) return;
    switch (Command()) {
    case ItemCommandUse: s.useStep = ItemUseTrying, s.window = ItemWindowUse, Sound(3); break;
    case ItemCommandThrow: s.window = ItemWindowThrow, s.throwStep = QuantityOpening, Sound(3); break;
    case ItemCommandGive: {
        // The id is taken before the party menu opens and written into its record after, so that
        // opening it cannot overwrite the item.
        const uint16_t item = s.selected;
        OpenPartyMenu(PartyModeGiveItem, ItemScene, 1, 0);
        PartyMenu.item = item;
        Leave(PartyMenuScene), Sound(3);
        break;
    }
    default: Close(), Sound(4); break;
    }
}

void Use() {
    const uint16_t item = s.selected;
    ItemMenuUsedItem = item;
    if (s.useStep == ItemUseRefused) {
        if (++s.wait >= 60) s.window = ItemWindowCommands, s.useStep = ItemUseTrying;
        return;
    }
    const auto refuse = [] { s.useStep = ItemUseRefused, s.wait = 0; };
    // Items that work in the field do nothing here: they leave a request and the id, ask the menus
    // to close and go back to where the bag was opened from.
    const auto fieldRequest = [item] {
        PlayerMoveState.fieldItemRequest = 1, PlayerMoveState.fieldItem = item, CloseAllMenusFlag = 1;
        Leave(s.returnScene);
    };
    const auto partyMenu = [item](PartyMenuMode mode) {
        OpenPartyMenu(mode, ItemScene, 1, 0);
        PartyMenu.item = item;
        Leave(PartyMenuScene);
    };
    // The pocket is asked before the id ranges, so a skill card opens the party menu with the
    // skill it teaches whatever its number is.
    if (T().pocket[item] == PocketSkill) {
        partyMenu(PartyModeSkillCard);
        PartyMenu.cardSkill = T().skillId[item];
    } else if (item >= 10 && item <= 12) {
        if (PlayerMoveState.repelSteps > 0) refuse();
        else fieldRequest();
    } else if ((item >= 71 && item <= 79) || item == 92 || item == 93) {
        partyMenu(s.mode == ItemModeBattle ? PartyModeBattleItem : PartyModeUseItem);
    } else if ((item >= 517 && item <= 525) || (item >= 531 && item <= 534)) {
        Leave(BattleScene);
    } else if (item == 579) {
        OpenTownMap(0, ItemScene), Leave(TownMapScene);
    } else if (item == 581) {
        CanChangeMoveForm() ? fieldRequest() : refuse();
    } else if (item == 584) {
        CanLaunchBoat() ? fieldRequest() : refuse();
    } else if (item == 585) {
        // Travel is refused in the middle of a step and on a map that bans it; the plain town map
        // of item 579 has no such condition.
        if (PlayerMoveState.stepTimer > 0 || MapAttributes.travelBan != 0) refuse();
        else OpenTownMap(1, ItemScene), Leave(TownMapScene);
    } else {
        // An item without an effect closes its window and is not used up, which is why its count
        // stays as it was.
        Close();
    }
}

void Quantity(int32_t maximum) {
    int32_t& q = s.quantity;
    // Some start states set a window up with no maximum, and without this floor a quantity of 1
    // would wrap to 0.
    if (maximum < 1) maximum = 1;
    if (Repeat8(ButtonDown)) q = q == 1 ? maximum : q - 1, Sound(2);
    if (Repeat8(ButtonUp)) q = q >= maximum ? 1 : q + 1, Sound(2);
    if (Repeat16(ButtonRight)) q = q >= maximum ? 1 : std::min(q + 10, maximum), Sound(2);
    if (Repeat16(ButtonLeft)) q = q == 1 ? maximum : std::max(q - 10, 1), Sound(2);
}

// Yes/no: up or down moves to the other answer (once for both), then
// confirm answers (1 yes, 0 no), else cancel (0); -1 while unanswered.
int YesNo() {
    if (Repeat8(ButtonUp) || Repeat8(ButtonDown)) s.commandCursor = 1 - s.commandCursor, Sound(2);
    if (Pressed(ButtonConfirm)) {
        const bool yes = Command() == ItemCommandYes;
        Sound(yes ? 3 : 4);
        return yes ? 1 : 0;
    }
    if (Pressed(ButtonCancel)) return Sound(4), 0;
    return -1;
}

// Throw away (window 2), sell (8) and buy (9).
void QuantityWindow() {
    const uint16_t item = s.selected;
    const int w = s.window;
    const uint8_t title = w == ItemWindowThrow ? ItemCommandThrow : w == ItemWindowSell ? ItemCommandSell : ItemCommandBuy;
    QuantityStep& step = w == ItemWindowThrow ? s.throwStep : w == ItemWindowSell ? s.sellStep : s.buyStep;
    // Read once as the frame begins; a purchase or a sale later in the same frame changes the
    // count but not what this frame's checks compare with.
    const int32_t owned = Progress.itemCounts[item], price = T().price[item];
    switch (step) {
    case QuantityOpening:
        s.quantity = 1, s.quantityShown = 1;
        if (w == ItemWindowSell && !(T().flagE[item] && price > 0)) {
            Commands({ItemCommandCancel}), step = QuantityRefused;
        } else if (w == ItemWindowBuy) {
            // Needs no floor at 0, because the count is a byte: 255 less the owned number is 0 at
            // the lowest, and the money divided by a positive price is not negative.
            s.buyMaximum = std::min<int32_t>(price < 1 ? 255 : int32_t(Progress.money / uint32_t(price)), 255 - owned);
            s.wait = 0;
            Commands({ItemCommandBuy});
            step = QuantityChoosing;
            // With 255 owned both conditions hold, and the later assignment decides for the
            // message about carrying too many.
            if (s.buyMaximum == 0) step = QuantityRefused;
            if (owned == 255) step = QuantityTooMany;
        } else {
            Commands({title}), step = QuantityChoosing;
        }
        break;
    case QuantityChoosing:
        if (w == ItemWindowBuy && T().pocket[item] == PocketSkill) s.quantity = 1;
        else Quantity(w == ItemWindowBuy ? s.buyMaximum : owned);
        if (Pressed(ButtonConfirm)) {
            s.wait = 0;
            if (w != ItemWindowBuy) {
                step = QuantityPausing;
            } else {
                AddItem(s.quantity, item);
                const int64_t left = int64_t(Progress.money) - int64_t(price) * s.quantity;
                Progress.money = left < 1 ? 0 : uint32_t(left);
                if (T().pocket[item] == PocketSkill) ShopBuyFlags[item] = 0;
                step = QuantityDone;
            }
            Sound(3);
        } else if (Pressed(ButtonCancel)) {
            Close(), Sound(4);
        }
        break;
    case QuantityPausing:
        if (++s.wait >= (w == ItemWindowThrow ? 20 : 10)) {
            Commands({ItemCommandYes, ItemCommandNo});
            s.commandCursor = 1, step = QuantityAsking;
        }
        break;
    case QuantityAsking: {
        const int answer = YesNo();
        if (answer == 1) {
            RemoveItem(s.quantity, item);
            if (w == ItemWindowSell) AddMoney(uint32_t(price / 2 * s.quantity));
            step = QuantityDone, s.wait = 0;
        } else if (answer == 0) {
            Commands({title}), step = QuantityChoosing;
        }
        break;
    }
    case QuantityDone:
        if (++s.wait >= 90 || (w != ItemWindowThrow && Pressed(ButtonConfirm))) {
            Close();
            if (w == ItemWindowBuy) {
                int n = 0;
                // Zeroed before it is filled again, so a shorter list leaves no old ids behind its
                // end; the comparison covers the whole array and not just the part in use.
                std::memset(ShopBuyList, 0, sizeof ShopBuyList);
                for (int id = 0; id < 1024; ++id)
                    if (ShopBuyFlags[id]) ShopBuyList[n++] = uint16_t(id);
                s.count[0] = n;
                mem.cursor[0] = std::min(mem.cursor[0], n);  // the card bought leaves the list
            }
        }
        break;
    default:  // refused
        if (w == ItemWindowSell) {
            if (Pressed(ButtonConfirm) || Pressed(ButtonCancel)) Close(), Sound(4);
        } else if (++s.wait >= 90) {
            Close();
        }
        break;
    }
}

void Sort() {
    const int answer = YesNo();
    if (answer < 0) return;
    if (answer == 1) SortItemPocket(mem.pocket);
    s.sortQuestion = 0;
    Close();
}

// One frame of the states that draw: the fades and the input, each then
// counting the arrows' frames, and the screen's own drawing.
void Frame() {
    requested.clear();
    switch (s.life.state) {
    case MenuFadeIn:
        if ((s.life.fadeAlpha -= 24) <= 0) s.life.fadeAlpha = 0, s.life.state = MenuInput;
        break;
    case MenuFadeOut:
        if ((s.life.fadeAlpha += 24) >= 255) s.life.fadeAlpha = 255, s.life.state = MenuLeave;
        break;
    case MenuInput:
        if (s.selected == 0 && s.sortQuestion == 0) List();
        else if (s.window == ItemWindowCommands) CommandWindow();
        else if (s.window == ItemWindowUse) Use();
        else if (s.window == ItemWindowSort) Sort();
        else QuantityWindow();
        break;
    default: return;
    }
    ++s.upArrowTimer, ++s.downArrowTimer;
    DrawItemScreen();
}

// Everything a frame of the screen may write.
struct World {
    ItemMenuStateRecord menu{};
    ItemScreenMemoryRecord memory{};
    uint8_t counts[1024];
    uint16_t order[1024];
    uint32_t money;
    uint8_t shopFlags[1024];
    uint16_t shopList[1024];
    uint16_t used, picked;
    uint8_t closeAll;
    PartyMenuStateRecord party{};
    PuppetSlot* slots[6];
    PlayerMoveStateRecord move{};
    TownMapStateRecord town{};
    SceneId scene;
};
// Copies bytes instead of assigning members, because Difference() compares bytes: padding then
// matches as well when both runs start from the same saved world.
void Capture(World& w) {
    std::memcpy(&w.menu, &ItemMenu, sizeof w.menu);
    std::memcpy(&w.memory, &ItemScreenMemory, sizeof w.memory);
    std::memcpy(w.counts, Progress.itemCounts, sizeof w.counts);
    std::memcpy(w.order, Progress.itemOrder, sizeof w.order);
    w.money = Progress.money;
    std::memcpy(w.shopFlags, ShopBuyFlags, sizeof w.shopFlags);
    std::memcpy(w.shopList, ShopBuyList, sizeof w.shopList);
    w.used = ItemMenuUsedItem, w.picked = ItemMenuPickedItem, w.closeAll = CloseAllMenusFlag;
    std::memcpy(&w.party, &PartyMenu, sizeof w.party);
    std::memcpy(w.slots, PartyMenuSlots, sizeof w.slots);
    std::memcpy(&w.move, &PlayerMoveState, sizeof w.move);
    std::memcpy(&w.town, &TownMapState, sizeof w.town);
    w.scene = CurrentScene;
}
// The exact reverse of Capture(). The key counters are not part of it, so keys set after one
// Restore() stay down through the next.
void Restore(const World& w) {
    std::memcpy(&ItemMenu, &w.menu, sizeof w.menu);
    std::memcpy(&ItemScreenMemory, &w.memory, sizeof w.memory);
    std::memcpy(Progress.itemCounts, w.counts, sizeof w.counts);
    std::memcpy(Progress.itemOrder, w.order, sizeof w.order);
    Progress.money = w.money;
    std::memcpy(ShopBuyFlags, w.shopFlags, sizeof w.shopFlags);
    std::memcpy(ShopBuyList, w.shopList, sizeof w.shopList);
    ItemMenuUsedItem = w.used, ItemMenuPickedItem = w.picked, CloseAllMenusFlag = w.closeAll;
    std::memcpy(&PartyMenu, &w.party, sizeof w.party);
    std::memcpy(PartyMenuSlots, w.slots, sizeof w.slots);
    std::memcpy(&PlayerMoveState, &w.move, sizeof w.move);
    std::memcpy(&TownMapState, &w.town, sizeof w.town);
    CurrentScene = w.scene;
}
// The first part of two worlds that differs, "" when none.
std::string Difference(const World& a, const World& b) {
// Returns the name of the part that differs from the function itself. The single members of the
// menu and memory records are listed before the whole records, so a failure names the narrowest
// part, and the whole record catches whatever has no entry of its own.
#define ITEMS_STEP_FIELD(f) \
    if (std::memcmp(&a.f, &b.f, sizeof a.f) != 0) return #f;
    ITEMS_STEP_FIELD(menu.life) ITEMS_STEP_FIELD(menu.selected) ITEMS_STEP_FIELD(menu.window)
    ITEMS_STEP_FIELD(menu.commands) ITEMS_STEP_FIELD(menu.commandCursor) ITEMS_STEP_FIELD(menu.moving)
    ITEMS_STEP_FIELD(menu.quantity) ITEMS_STEP_FIELD(menu.wait) ITEMS_STEP_FIELD(menu.upArrowTimer)
    ITEMS_STEP_FIELD(menu.downArrowTimer) ITEMS_STEP_FIELD(menu) ITEMS_STEP_FIELD(memory.pocket)
    ITEMS_STEP_FIELD(memory.cursor) ITEMS_STEP_FIELD(memory.scroll) ITEMS_STEP_FIELD(memory)
    ITEMS_STEP_FIELD(counts) ITEMS_STEP_FIELD(order) ITEMS_STEP_FIELD(money) ITEMS_STEP_FIELD(shopFlags)
    ITEMS_STEP_FIELD(shopList) ITEMS_STEP_FIELD(used) ITEMS_STEP_FIELD(picked) ITEMS_STEP_FIELD(closeAll)
    ITEMS_STEP_FIELD(party) ITEMS_STEP_FIELD(slots) ITEMS_STEP_FIELD(move) ITEMS_STEP_FIELD(town)
    ITEMS_STEP_FIELD(scene)
#undef ITEMS_STEP_FIELD
    return "";
}

// The screen's pictures, the shared ones and the work surfaces, sorted.
std::vector<int> KnownPictures() {
    // Reads the two picture records as plain runs of int handles, so they must hold nothing but
    // handles. The result is sorted for the binary search in DrawnDifference().
    std::vector<int> known(reinterpret_cast<const int*>(&ItemImages),
                           reinterpret_cast<const int*>(&ItemImages) + sizeof ItemImages / sizeof(int));
    known.insert(known.end(), reinterpret_cast<const int*>(&CommonImages),
                 reinterpret_cast<const int*>(&CommonImages) + sizeof CommonImages / sizeof(int));
    known.insert(known.end(), {MainScreen, FadeOverlay, HalfScreen, TintScreen});
    std::sort(known.begin(), known.end());
    return known;
}
// The first difference of two draw lists, "" when none, where two
// pictures that are neither the screen's nor shared ones (text glyphs, cut
// again when first met, so that two drawings of one text differ in their
// numbers) count as the same.
std::string DrawnDifference(const std::vector<DrawCommand>& drawn, const std::vector<DrawCommand>& model,
                            const std::vector<int>& known) {
    const auto glyph = [&](int image) { return !std::binary_search(known.begin(), known.end(), image); };
    // Takes its commands by value, so setting the image numbers to 0 for the comparison leaves the
    // real lists alone.
    const auto same = [&](DrawCommand x, DrawCommand y) {
        if (x.kind == DrawKind::Quad && y.kind == DrawKind::Quad && x.image != y.image && glyph(x.image) && glyph(y.image))
            x.image = y.image = 0;
        return SameDrawCommand(x, y);
    };
    if (drawn.size() == model.size()) {
        size_t i = 0;
        while (i < drawn.size() && same(drawn[i], model[i])) ++i;
        if (i == drawn.size()) return "";
    }
    // Reached only when the lists differ. Glyph numbers are evened out over the common length and
    // the remainder is put back behind it, so the report names the true difference and not the
    // first newly cut letter.
    std::vector<DrawCommand> a(drawn.begin(), drawn.begin() + std::min(drawn.size(), model.size()));
    std::vector<DrawCommand> b(model.begin(), model.begin() + long(a.size()));
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].kind == DrawKind::Quad && b[i].kind == DrawKind::Quad && a[i].image != b[i].image &&
            glyph(a[i].image) && glyph(b[i].image))
            a[i].image = b[i].image = 0;
    a.insert(a.end(), drawn.begin() + long(a.size()), drawn.end());
    b.insert(b.end(), model.begin() + long(b.size()), model.end());
    return DrawListDifference(a, b);
}

// The sounds as the kit's queue keeps them: at most two of one effect a frame.
std::vector<int> Queued(const std::vector<int>& sounds) {
    std::vector<int> out;
    int per[256] = {};
    // The count is raised even for a sound that is dropped: of three requests for sound 2 the
    // first two pass.
    for (int id : sounds)
        if (per[id]++ < 2) out.push_back(id);
    return out;
}

// The comparison covers the four direction keys because they come first among the buttons. With
// the two pocket keys these are the ones that act again while held.
bool Repeats(Button b) { return b <= ButtonUp || b == ButtonPageUp || b == ButtonPageDown; }
bool OnlyMovingKeys(uint32_t set, const std::vector<Button>& buttons) {
    for (size_t i = 0; i < buttons.size(); ++i)
        if ((set >> i & 1) && !Repeats(buttons[i])) return false;
    return true;
}
// The buttons of `set` (bits over `buttons`) held for `count` frames.
void HoldButtons(uint32_t set, const std::vector<Button>& buttons, int32_t count) {
    // Writes the hold counters directly. The screen's update is called without the frame loop, so
    // nothing counts them on between here and the step.
    for (int b = 0; b < kButtonCount; ++b) InputState.keyCounters[LiveKeyConfig.keyCodes[b]] = 0;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (set >> i & 1) InputState.keyCounters[LiveKeyConfig.keyCodes[buttons[i]]] = count;
}

}  // namespace items_step_model

// Every input step of the screen (the pocket list, the command window, Use,
// the quantity windows of throw away, sell and buy, their yes/no questions,
// the sort question), and the fades around them, from a table of start states
// in every mode, each frame run over every set of the keys the step reads
// (pressed, and the moving keys held on to their repeat at 17 with the rest
// pressed), on the screen and on the model: the whole record, the pocket
// memory, the bag, the shop, every global the step hands on, the sounds, the
// scene left to and the frame's whole draw list. Twice: the table runs in two
// visits of the screen in a row.
TEST_F(ItemScreen, EveryStepFollowsItsRulesForEveryKeySet) {
    using namespace items_step_model;
    // Sets the flags so that the branches can be told apart: item 3 offers Give, item 5 is a seal,
    // item 6 suits the inheritance picker, item 2 has no price, and 65, 71 and 517 may be used in
    // battle.
    for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 65, 66, 71, 79, 129, 385, 386, 517, 579, 585}) {
        Table().price[id] = id == 2 ? 0 : 20 + id;
        Table().flagB[id] = id == 65 || id == 71 || id == 517;
        Table().flagC[id] = id == 1 || id == 10 || id == 71 || id == 385 || id == 517 || id == 579 || id == 585;
        Table().flagD[id] = id == 3;
        Table().flagE[id] = id <= 3 || id == 65;
        Table().byteF[id] = id == 5 ? 1 : id == 6 ? 2 : 0;
    }
    // With the 500 laid down before each opening, a price of 200 gives a maximum of 2, the number
    // the buying starts are written for.
    Table().price[71] = 200;
    for (int id = 1; id <= 12; ++id) AddItem(id == 1 ? 12 : 2, uint32_t(id));
    for (int id : {65, 66, 71, 129, 385, 517, 579, 585}) AddItem(1, uint32_t(id));
    // Fills item 79 to the limit, so that buying it leads to the refusal for carrying too many.
    AddItem(255, 79);
    const std::vector<Button> list = {ButtonDown,  ButtonLeft,   ButtonRight,  ButtonUp,    ButtonMenu,  ButtonConfirm,
                                      ButtonCancel, ButtonC,     ButtonPageUp, ButtonPageDown, ButtonSpace, ButtonShift};
    // Outside the bag the list reads no C, LSHIFT, SPACE or S.
    const std::vector<Button> picker = {ButtonDown,    ButtonLeft,   ButtonRight,  ButtonUp,
                                        ButtonConfirm, ButtonCancel, ButtonPageUp, ButtonPageDown};
    const std::vector<Button> window = {ButtonDown, ButtonLeft, ButtonRight, ButtonUp, ButtonConfirm, ButtonCancel};
    const auto at = [](uint8_t pocket, int cursor, int scroll = 0) {
        ItemScreenMemory.pocket = pocket, ItemScreenMemory.cursor[pocket] = cursor;
        ItemScreenMemory.scroll[pocket] = scroll;
    };
    // An open window on the item under the cursor.
    const auto openWindow = [](uint8_t kind, std::initializer_list<uint8_t> commands, int step = 0, int wait = 0) {
        // Takes the item from under the cursor, so at() has to be called before this in each start
        // state.
        ItemMenu.selected = ItemEntryAt(ItemScreenMemory.cursor[ItemScreenMemory.pocket]);
        ItemMenu.window = kind;
        items_step_model::Commands(commands);
        ItemMenu.useStep = ItemUseStep(step);
        ItemMenu.throwStep = ItemMenu.sellStep = ItemMenu.buyStep = QuantityStep(step);
        // A window at step 0 has not shown its quantity yet; that is part of what its opening step
        // does, so it must not be set in advance.
        ItemMenu.quantityShown = step > 0 && kind != ItemWindowUse;
        ItemMenu.wait = wait;
    };
    struct Start {
        const char* name;
        std::function<void()> set;
        const std::vector<Button>* keys;
    };
    struct Visit {
        ItemMenuMode mode;
        SceneId back;
        std::vector<Start> starts;
    };
    using C = ItemCommand;
    const std::vector<Visit> visits = {
        {ItemModeBag, FieldScene, {
            {"first entry", [&] { at(0, 0); }, &list},
            {"right column, scrolled, the arrows flashing", [&] {
                at(0, 11, 6); ItemMenu.upArrowTimer = 3, ItemMenu.downArrowTimer = 7; }, &list},
            {"the Back entry", [&] { at(0, 12, 6); }, &list},
            {"a skill card", [&] { at(4, 0); }, &list},
            {"an entry being moved", [&] { at(0, 5); ItemMenu.moving = PocketStart[0] + 2; }, &list},
            {"commands: Use, Throw away, Cancel", [&] { at(0, 0); openWindow(0, {C::ItemCommandUse, C::ItemCommandThrow, C::ItemCommandCancel}); }, &window},
            {"commands: Give, Throw away, Cancel on Cancel", [&] {
                at(0, 2); openWindow(0, {C::ItemCommandGive, C::ItemCommandThrow, C::ItemCommandCancel}); ItemMenu.commandCursor = 2; }, &window},
            {"commands: Give first", [&] { at(0, 2); openWindow(0, {C::ItemCommandGive, C::ItemCommandThrow, C::ItemCommandCancel}); }, &window},
            {"commands of an item no longer owned", [&] {
                at(0, 3); openWindow(0, {C::ItemCommandCancel}); ItemMenu.selected = 13; }, &window},
            {"use: nothing happens", [&] { at(0, 0); openWindow(1, {C::ItemCommandUse, C::ItemCommandCancel}); }, &window},
            {"use: a repel while one runs", [&] {
                at(0, 9); openWindow(1, {C::ItemCommandUse, C::ItemCommandCancel}); PlayerMoveState.repelSteps = 3; }, &window},
            {"use: a repel", [&] { at(0, 9); openWindow(1, {C::ItemCommandUse, C::ItemCommandCancel}); }, &window},
            {"use: the refusal's last frame", [&] {
                at(0, 9); openWindow(1, {C::ItemCommandUse, C::ItemCommandCancel}, ItemUseRefused, 59); }, &window},
            {"use: a tonic", [&] { at(1, 2); openWindow(1, {C::ItemCommandUse, C::ItemCommandCancel}); }, &window},
            {"use: a skill card", [&] { at(4, 0); openWindow(1, {C::ItemCommandUse, C::ItemCommandCancel}); }, &window},
            {"use: the town map", [&] { at(6, 0); openWindow(1, {C::ItemCommandUse, C::ItemCommandCancel}); }, &window},
            {"use: travel where it is banned", [&] {
                at(6, 1); openWindow(1, {C::ItemCommandUse, C::ItemCommandCancel}); MapAttributes.travelBan = 1; }, &window},
            {"use: travel", [&] { at(6, 1); openWindow(1, {C::ItemCommandUse, C::ItemCommandCancel}); }, &window},
            {"throw away opens", [&] { at(0, 0); openWindow(2, {C::ItemCommandThrow}); }, &window},
            {"throw away: one", [&] { at(0, 0); openWindow(2, {C::ItemCommandThrow}, 1); }, &window},
            {"throw away: all twelve", [&] { at(0, 0); openWindow(2, {C::ItemCommandThrow}, 1); ItemMenu.quantity = 12; }, &window},
            {"throw away: the pause's last frame", [&] { at(0, 0); openWindow(2, {C::ItemCommandThrow}, 2, 19); ItemMenu.quantity = 3; }, &window},
            {"throw away: on No", [&] {
                at(0, 0); openWindow(2, {C::ItemCommandYes, C::ItemCommandNo}, 3); ItemMenu.commandCursor = 1, ItemMenu.quantity = 3; }, &window},
            {"throw away: on Yes", [&] { at(0, 0); openWindow(2, {C::ItemCommandYes, C::ItemCommandNo}, 3); ItemMenu.quantity = 3; }, &window},
            {"throw away: done", [&] { at(0, 0); openWindow(2, {C::ItemCommandYes, C::ItemCommandNo}, 10, 89); }, &window},
            {"sort question on Yes", [&] {
                at(0, 0); openWindow(11, {C::ItemCommandYes, C::ItemCommandNo}); ItemMenu.selected = 0, ItemMenu.sortQuestion = 1; }, &window},
            {"sort question on No", [&] {
                at(0, 0); openWindow(11, {C::ItemCommandYes, C::ItemCommandNo}); ItemMenu.selected = 0, ItemMenu.sortQuestion = 1;
                ItemMenu.commandCursor = 1; }, &window},
            {"fading in", [&] { at(0, 0); ItemMenu.life.state = MenuFadeIn, ItemMenu.life.fadeAlpha = 40; }, &window},
            {"fading out, the down arrow flashing", [&] {
                at(0, 11, 6); ItemMenu.life.state = MenuFadeOut, ItemMenu.life.fadeAlpha = 120, ItemMenu.downArrowTimer = 6; }, &window},
            {"the fade-out's last frame", [&] { at(0, 0); ItemMenu.life.state = MenuFadeOut, ItemMenu.life.fadeAlpha = 240; }, &window},
        }},
        {ItemModeHold, PartyMenuScene, {{"a hold item", [&] { at(2, 0); }, &picker}}},
        {ItemModeBattle, BattleScene, {
            {"an item with the battle flag", [&] { at(1, 0); }, &picker},
            {"an item without it", [&] { at(1, 1); }, &picker},
            {"commands: Use, Cancel", [&] { at(1, 0); openWindow(0, {C::ItemCommandUse, C::ItemCommandCancel}); }, &window},
            {"use: a tonic on a battle doll", [&] { at(1, 2); openWindow(1, {C::ItemCommandUse, C::ItemCommandCancel}); }, &window},
            {"use: a battle item", [&] { at(5, 0); openWindow(1, {C::ItemCommandUse, C::ItemCommandCancel}); }, &window},
        }},
        {ItemModeSell, FieldScene, {
            {"an entry of price 0", [&] { at(0, 1); }, &picker},
            {"sell opens", [&] { at(0, 0); openWindow(8, {C::ItemCommandSell}); }, &window},
            {"sell opens on an item the shop won't take", [&] { at(0, 1); openWindow(8, {C::ItemCommandSell}); }, &window},
            {"sell: one", [&] { at(0, 0); openWindow(8, {C::ItemCommandSell}, 1); }, &window},
            {"sell: the pause's last frame", [&] { at(0, 0); openWindow(8, {C::ItemCommandSell}, 2, 9); }, &window},
            {"sell: on Yes", [&] { at(0, 0); openWindow(8, {C::ItemCommandYes, C::ItemCommandNo}, 3); ItemMenu.quantity = 5; }, &window},
            {"sell: done", [&] { at(0, 0); openWindow(8, {C::ItemCommandYes, C::ItemCommandNo}, 10, 4); }, &window},
            {"sell: refused", [&] { at(0, 1); openWindow(8, {C::ItemCommandCancel}, 100); }, &window},
        }},
        {ItemModeBuy, FieldScene, {
            {"the first entry", [&] { at(0, 0); }, &picker},
            {"the Back entry, in the left column", [&] { at(0, 6); }, &picker},
            {"buy opens: a tonic for 500", [&] { at(0, 1); openWindow(9, {C::ItemCommandBuy}); }, &window},
            {"buy opens: carrying 255", [&] { at(0, 2); openWindow(9, {C::ItemCommandBuy}); }, &window},
            {"buy opens: no money", [&] { at(0, 1); openWindow(9, {C::ItemCommandBuy}); Progress.money = 0; }, &window},
            {"buy: two at most", [&] { at(0, 1); openWindow(9, {C::ItemCommandBuy}, 1); ItemMenu.buyMaximum = 2; }, &window},
            {"buy: a skill card", [&] { at(0, 4); openWindow(9, {C::ItemCommandBuy}, 1); ItemMenu.buyMaximum = 1; }, &window},
            {"buy: done", [&] { at(0, 4); openWindow(9, {C::ItemCommandBuy}, 10, 3); ShopBuyFlags[386] = 0; }, &window},
            {"buy: refused", [&] { at(0, 1); openWindow(9, {C::ItemCommandBuy}, 100, 89); }, &window},
        }},
        {ItemModeSeal, ReincarnationScene, {
            {"not a seal", [&] { at(0, 0); }, &picker},
            {"a seal", [&] { at(0, 4); }, &picker},
        }},
        {ItemModeInheritance, ReincarnationScene, {{"an inheritance item", [&] { at(0, 5); }, &picker}}},
    };
    World start{}, real{}, model{};
    long frames = 0;
    for (int visit = 0; visit < 2; ++visit) {
        for (const Visit& v : visits) {
            Progress.money = 500;
            PlayerMoveState.repelSteps = PlayerMoveState.stepTimer = 0;
            MapAttributes.travelBan = 0;
            Open(v.mode, v.back);
            if (HasFatalFailure()) return;
            World opened{};
            Capture(opened);
            // Collected after the screen has opened, because its picture handles are loaded by
            // then, and again for each visit, since the next opening may hold others.
            const std::vector<int> known = KnownPictures();
            for (const Start& st : v.starts) {
                Restore(opened);
                st.set();
                // Taken after the start state is laid, so the model and the screen both begin from
                // the same bytes for each set of keys.
                Capture(start);
                const uint32_t sets = 1u << st.keys->size();
                // Every set pressed; then the sets of moving keys held on to
                // a repeat of both kinds (17) and of the fast one only (25).
                for (const int32_t count : {1, 17, 25}) {
                    for (uint32_t set = 0; set < sets; ++set) {
                        // At a count of 17 both repeats fire; at 25 only the fast one does, as 25
                        // % 8 is 1 and 25 % 16 is 9. A key without a repeat acts at a count of 1
                        // alone, so longer holds are run for sets of moving keys only.
                        if (count > 1 && (set == 0 || !OnlyMovingKeys(set, *st.keys))) continue;
                        Restore(start);
                        HoldButtons(set, *st.keys, count);
                        const std::vector<DrawCommand> modelDraws = ModelDrawList([] { Frame(); });
                        Capture(model);
                        // The model has changed the live records, so they are put back before the
                        // screen's own step. The keys still hold, as they are not part of the
                        // saved world.
                        Restore(start);
                        ResetDrawTrace();
                        SoundRequestQueue.length = 0;
                        std::fill(std::begin(SoundRequestQueue.perIdCount), std::end(SoundRequestQueue.perIdCount), 0);
                        DrawFrameFlag = 1;
                        ItemSceneUpdate();
                        Capture(real);
                        const std::vector<int> realSounds(SoundRequestQueue.ids, SoundRequestQueue.ids + SoundRequestQueue.length);
                        ++frames;
                        const auto where = [&] {
                            return "visit " + std::to_string(visit + 1) + ", mode " + std::to_string(int(v.mode)) +
                                   ", " + st.name + ", keys " + std::to_string(set) + " held " + std::to_string(count);
                        };
                        const std::string differs = Difference(real, model);
                        ASSERT_EQ(differs, "") << where();
                        // The queue keeps at most two requests of one sound a frame, so the
                        // model's full list is cut in the same way before the two are compared.
                        ASSERT_EQ(realSounds, Queued(requested)) << where();
                        const std::string drawn = DrawnDifference(GetDrawTrace(), modelDraws, known);
                        ASSERT_EQ(drawn, "") << where();
                    }
                }
            }
            // Leave as a player does: the window closed, then cancel.
            Restore(opened);
            // The last key set is still written in the counters; without clearing it the cancel
            // that follows would act together with those keys.
            HoldButtons(0, list, 0);
            SetScriptedKey(LiveKeyConfig.keyCodes[ButtonCancel], false);
            Press(ButtonCancel);
            ASSERT_EQ(RunUntilLeft(), v.back);
        }
    }
    // Five starts read all twelve keys, which gives 5 times 4096 = 20480 pressed sets a visit and
    // 40960 in two; the windows, pickers and repeats make up the rest. A smaller number means that
    // part of the table was not run.
    EXPECT_GT(frames, 50000);
}

}  // namespace
