// The item screen and the shop, driven by scripted presses on the demo data:
// the pockets of each mode, the list cursor, the shop list and its deals, the
// quantity window, and what each Use leaves for the next screen.
#include <algorithm>
#include <cstdlib>
#include <cstring>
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
#include "framework/sound.h"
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
    void SetUp() override {
        MenuTest::SetUp();
        saved = new ItemTable(GetItemTable());
        ClearBag();
        ItemScreenMemory = {};
        ItemMenu = {};
        Progress.money = 0;
        PlayerMoveState.repelSteps = 0;
        PlayerMoveState.stepTimer = 0;
        PlayerMoveState.fieldItemRequest = 0;
        MapAttributes.travelBan = 0;
        ItemMenuUsedItem = 0;
    }
    void TearDown() override {
        Table() = *saved;
        delete saved;
        MenuTest::TearDown();
    }
    static void ClearBag() {
        std::memset(Progress.itemCounts, 0, sizeof Progress.itemCounts);
        std::memset(Progress.itemOrder, 0, sizeof Progress.itemOrder);
    }
    static ItemTable& Table() { return const_cast<ItemTable&>(GetItemTable()); }

    // Opens the screen on `pocket` with the cursor on `cursor` and runs it
    // until it takes input.
    void Open(ItemMenuMode mode, SceneId returnScene = FieldScene, uint8_t pocket = 0, int cursor = 0) {
        ItemScreenMemory.pocket = pocket;
        ItemScreenMemory.cursor[pocket] = cursor;
        OpenItemMenu(returnScene, mode, 0);
        CurrentScene = ItemScene;
        ASSERT_GT(FramesUntil([] { return ItemMenu.life.state == MenuInput; }), 0);
    }
    int RunUntilLeft() {
        FramesUntil([] { return CurrentScene != ItemScene; }, 200);
        return CurrentScene;
    }
    static std::string Message() {
        char text[192];
        FormatItemMessage(text, sizeof text);
        return text;
    }
    void PressTimes(Button b, int n) {
        for (int i = 0; i < n; ++i) Press(b);
    }

private:
    ItemTable* saved = nullptr;
};

std::vector<int> Enabled() {
    std::vector<int> pockets;
    for (int p = 0; p < 7; ++p)
        if (ItemMenu.pocketEnabled[p]) pockets.push_back(p);
    return pockets;
}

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
        EXPECT_FLOAT_EQ(ItemMenu.pocketCursorX, 66.0f * (c.mode == ItemModeBag ? 6 : 0)) << int(c.mode);
        // The tab cursor's two halves bracket the current tab (drawn from
        // x 11, one every 66): centred 12 and 71 past the cursor's x.
        std::vector<float> halves;
        for (const DrawCommand& d : GetDrawTrace())
            if (d.image == ItemImages.genreCsr) halves.push_back((d.x[0] + d.x[1] + d.x[2] + d.x[3]) / 4);
        const float tab = ItemMenu.pocketCursorX;
        EXPECT_EQ(halves, (std::vector<float>{tab + 12, tab + 71})) << int(c.mode);
        Press(ButtonCancel);
        EXPECT_EQ(RunUntilLeft(), FieldScene);
    }
}

TEST_F(ItemScreen, ListCursorWrapsInItsColumnAndStepsPockets) {
    for (int id = 1; id <= 5; ++id) AddItem(1, uint32_t(id));  // Tools: entries 0-4, Back at 5
    Open(ItemModeBag, FieldScene, 0, 4);
    Press(ButtonRight);  // the last entry of the left column... is not the Back entry: to index 5
    EXPECT_EQ(ItemScreenMemory.cursor[0], 5);
    Press(ButtonDown);  // past the end: the top of the right column
    EXPECT_EQ(ItemScreenMemory.cursor[0], 1);
    Press(ButtonUp);  // above the top: the lowest index of the column
    EXPECT_EQ(ItemScreenMemory.cursor[0], 5);
    Press(ButtonRight);  // right column: the next pocket
    EXPECT_EQ(ItemScreenMemory.pocket, 1);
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
        const std::vector<int> heard = AllEffects();
        EXPECT_EQ(std::count(heard.begin(), heard.end(), int(SoundCursor)), 1) << int(c.button);
    }
}

TEST_F(ItemScreen, ShopListsWhatMayBeSoldInIdOrder) {
    AddItem(1, 385);  // an owned skill card is not offered again
    Open(ItemModeBuy);
    std::vector<int> onSale(ShopBuyList, ShopBuyList + ItemMenu.count[0]);
    // The file: 513, 79, 71, 65, 79, 385, 700 (no pocket), 2000, 577 (key), 386, 129.
    EXPECT_EQ(onSale, (std::vector<int>{65, 71, 79, 129, 386, 513}));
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
    EXPECT_EQ(header.farewellTalk, 70000u);
    LoadShopHeader(7, header);  // no such list: unchanged
    EXPECT_EQ(header.listNumber, 0);
    // The shops' header starts from list 0 in every run.
    ShopHeader = {-1, 0, 0, 0};
    const ShopHeaderRecord& first = InitShopHeader();
    EXPECT_EQ(first.listNumber, 0);
    EXPECT_EQ(first.greetingTalk, 3);
    EXPECT_EQ(first.farewellTalk, 70000u);
    std::vector<uint32_t> ids;
    EXPECT_FALSE(ReadShopBuyList(7, ids));
}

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
        Progress.itemCounts[2] = uint8_t(c.owned);
        EXPECT_EQ(ItemBuyMaximum(2), c.maximum) << c.price << " " << c.money << " " << c.owned;
    }
}

TEST_F(ItemScreen, BuyingTakesTheMoneyForWhatTheBagTook) {
    Progress.money = 1000;
    Open(ItemModeBuy);
    ItemScreenMemory.cursor[0] = 2;  // 79, Antidote Drop, 100
    Press(ButtonConfirm);
    Frames(1);
    EXPECT_EQ(ItemMenu.buyMaximum, 10);
    PressTimes(ButtonUp, 2);
    EXPECT_EQ(ItemMenu.quantity, 3);
    Press(ButtonConfirm);
    EXPECT_EQ(GetItemCount(79), 3);
    EXPECT_EQ(Progress.money, 700u);
    EXPECT_EQ(Message(), "Thank you for your purchase of\\nAntidote Drop x3!");
    Press(ButtonConfirm);
    EXPECT_EQ(ItemMenu.selected, 0);

    // A card is bought once: quantity 1, then it leaves the list.
    Progress.money = 1500;
    ItemScreenMemory.cursor[0] = 5;  // 386, 1500
    Press(ButtonConfirm);
    Frames(1);
    PressTimes(ButtonUp, 2);
    EXPECT_EQ(ItemMenu.quantity, 1);
    Press(ButtonConfirm);
    EXPECT_EQ(GetItemCount(386), 1);
    EXPECT_EQ(Progress.money, 0u);
    Press(ButtonConfirm);
    std::vector<int> onSale(ShopBuyList, ShopBuyList + ItemMenu.count[0]);
    EXPECT_EQ(onSale, (std::vector<int>{65, 71, 79, 129, 385, 513}));

    // No money: refused; a free item with a negative price never pays out.
    ItemScreenMemory.cursor[0] = 1;  // 71, 200
    Press(ButtonConfirm);
    Frames(1);
    EXPECT_EQ(Message(), "You don't have enough money!");
    Frames(95);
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
    EXPECT_EQ(Message(), "You're carrying too many!");
    EXPECT_EQ(Progress.money, 500u);
}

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
    Frames(12);
    EXPECT_EQ(CurrentItemCommand(), ItemCommandNo);
    EXPECT_EQ(Message(), "You can sell Old Coin x3.\\nWould that be OK?");
    Press(ButtonUp);
    Press(ButtonConfirm);
    EXPECT_EQ(Progress.money, 46u);
    EXPECT_EQ(GetItemCount(1), 2);
    EXPECT_EQ(Message(), "You turned over Old Coin x3.");
    Press(ButtonConfirm);
    // A price of 0 cannot be sold.
    Press(ButtonRight);
    Press(ButtonConfirm);
    Frames(1);
    EXPECT_EQ(Message(), "Oh, no. I can't buy that.");
    Press(ButtonCancel);
    EXPECT_EQ(ItemMenu.selected, 0);
    EXPECT_EQ(GetItemCount(2), 1);
}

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
    Frames(22);
    Press(ButtonUp);  // No -> Yes
    Press(ButtonConfirm);
    EXPECT_EQ(GetItemCount(1), 23);
    EXPECT_EQ(Message(), "Threw away Old Coin x2.");
}

TEST_F(ItemScreen, EachUseLeavesForItsScreenWithItsRequest) {
    struct Case {
        uint16_t item;
        ItemMenuMode mode;
        SceneId returnScene;
        uint8_t pocket;
        int scene;
    };
    const Case cases[] = {
        {10, ItemModeBag, FieldScene, 0, FieldScene},       {579, ItemModeBag, FieldScene, 6, TownMapScene},
        {585, ItemModeBag, FieldScene, 6, TownMapScene},    {71, ItemModeBag, FieldScene, 1, PartyMenuScene},
        {517, ItemModeBattle, BattleScene, 5, BattleScene}, {71, ItemModeBattle, BattleScene, 1, PartyMenuScene},
    };
    for (const Case& c : cases) {
        ClearBag();
        AddItem(1, c.item);
        Table().flagB[c.item] = 1;
        CloseAllMenusFlag = 0;
        PlayerMoveState.fieldItemRequest = 0;
        Open(c.mode, c.returnScene, c.pocket, 0);
        Press(ButtonConfirm);
        Press(ButtonConfirm);
        EXPECT_EQ(RunUntilLeft(), c.scene) << c.item;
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
    const auto setVisited = [](uint16_t map, bool visited) {
        if (visited) Progress.mapBits[map / 8] |= uint8_t(1u << (map % 8));
        else Progress.mapBits[map / 8] &= uint8_t(~(1u << (map % 8)));
    };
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
        SetScriptedKey(LiveKeyConfig.keyCodes[ButtonRight], true);
        Frames(24);  // three cells at 4 pixels a frame
        SetScriptedKey(LiveKeyConfig.keyCodes[ButtonRight], false);
        Frames(1);
        EXPECT_EQ(TownMapState.cell, 292) << c.name;
        Press(c.press);
        FramesUntil([] { return CurrentScene != TownMapScene; }, 60);
        EXPECT_EQ(CurrentScene, c.scene == 0 ? TownMapScene : c.scene) << c.name;
        const bool travelled = c.scene == FieldScene;
        EXPECT_EQ(PlayerMoveState.fieldItemRequest, travelled ? 1 : 0) << c.name;
        EXPECT_EQ(PlayerMoveState.travelMap, travelled ? 24 : 0) << c.name;
        if (travelled) {
            EXPECT_EQ(PlayerMoveState.fieldItem, 579) << c.name;
        }
        EXPECT_EQ(CloseAllMenusFlag, travelled ? 1 : 0) << c.name;
        CurrentScene = FieldScene;
    }
    CurrentMap = savedMap;
}

TEST_F(ItemScreen, RefusedUsesShowTheirMessageThenTheCommands) {
    AddItem(1, 10);
    PlayerMoveState.repelSteps = 5;
    PlayerMoveState.lastRepelItem = 71;
    Open(ItemModeBag);
    Press(ButtonConfirm);
    Press(ButtonConfirm);
    EXPECT_EQ(Message(), "The Doll Tonic you used is still in\\neffect!");
    EXPECT_EQ(ItemMenu.window, ItemWindowUse);
    Frames(60);
    EXPECT_EQ(ItemMenu.window, ItemWindowCommands);
    EXPECT_EQ(CurrentScene, ItemScene);
    Press(ButtonCancel);
    PlayerMoveState.repelSteps = 0;
    MapAttributes.travelBan = 1;
    AddItem(1, 585);
    ItemScreenMemory.pocket = 6;
    Press(ButtonConfirm);
    Press(ButtonConfirm);
    EXPECT_EQ(Message(), "A distant voice echoed...\\n\"There's a time and place for everything.\"");
}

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
    Frames(30);
    EXPECT_EQ(CurrentScene, ItemScene);
    EXPECT_EQ(ItemMenu.selected, 0);
    EXPECT_EQ(ItemMenuUsedItem, 0);
    EXPECT_EQ(GetItemCount(71), 1);
}

TEST_F(ItemScreen, PickersAnswerTheirItemAndGreyTheRest) {
    AddItem(1, 65);
    AddItem(1, 1);
    AddItem(1, 2);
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
    EXPECT_EQ(ItemMenu.selected, 0);
    Press(ButtonRight);
    Press(ButtonConfirm);
    EXPECT_EQ(RunUntilLeft(), ReincarnationScene);
    EXPECT_EQ(ItemMenuPickedItem, 2);
}

TEST_F(ItemScreen, TheDemosTonicsHealInBattleAndANewGamesBagHoldsNoPlaceholder) {
    ProgressRecord fresh{};
    ResetNewGame(fresh);
    for (int item = 1; item < kItemCount; ++item) {
        if (fresh.itemCounts[item] == 0) continue;
        EXPECT_NE(std::string(TableStringAt(GetItemTable().names, item)), "Item" + std::to_string(item));
        EXPECT_NE(std::string(TableStringAt(GetItemTable().descriptions, item)), "-") << item;
    }
    // The villager's gift: three Doll Tonics, which the battle's bag offers.
    ASSERT_EQ(GetItemCategory(71), PocketHealing);
    AddItem(3, 71);
    AddItem(1, 65);  // a stone to hold: no use in battle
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
    for (size_t at = 0; at + 20 <= opening.size(); at += 20)
        if (opening[at] == uint8_t(EventOp::GiveItem)) bag.push_back(uint16_t(opening[at + 2] | opening[at + 3] << 8));
    ASSERT_GE(bag.size(), 4u);
    const auto chooseInBag = [&](ItemMenuMode mode, SceneId returnScene, uint16_t item) {
        const uint8_t pocket = uint8_t(GetItemCategory(item));
        Open(mode, returnScene, pocket, 0);
        if (ItemScreenMemory.pocket != pocket) return;  // a pocket this bag does not show
        for (int i = 0; i < 64 && ItemEntryAt(ItemScreenMemory.cursor[pocket]) != item; ++i) Press(ButtonDown);
        ASSERT_EQ(ItemEntryAt(ItemScreenMemory.cursor[pocket]), item);
        Press(ButtonConfirm);
    };
    const auto offers = [](ItemCommand command) {
        for (int i = 10 - ItemMenu.commandCount; i < 10; ++i)
            if (ItemMenu.commands[i] == command) return ItemMenu.selected != 0 && ItemMenu.window == ItemWindowCommands;
        return false;
    };
    for (const uint16_t item : bag) {
        const std::string name = TableStringAt(GetItemTable().names, item);
        // The field.
        ClearBag();
        AddItem(2, item);
        CurrentScene = FieldScene;
        PlayerMoveState.fieldItemRequest = 0;
        chooseInBag(ItemModeBag, FieldScene, item);
        if (HasFatalFailure()) return;
        if (offers(ItemCommandUse)) {
            while (ItemMenu.commands[10 - ItemMenu.commandCount + ItemMenu.commandCursor] != ItemCommandUse)
                Press(ButtonDown);
            Press(ButtonConfirm);
            Frames(30);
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
        Press(ButtonConfirm);
        const int scene = RunUntilLeft();
        EXPECT_TRUE(scene == PartyMenuScene || (scene == BattleScene && ItemMenuUsedItem == item &&
                                                (IsSealingItem(item) || item == kWildEscapeItem)))
            << name << ": Use in battle does nothing (scene " << scene << ")";
    }
}

// The pocket's list may have shrunk since the last visit (sold, given, taken
// by an event): the next visit shows the cursor from its first drawn frame.
TEST_F(ItemScreen, AShrunkPocketShowsItsCursorFromTheFirstFrameOfTheNextVisit) {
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
    ASSERT_GT(FramesUntil([] { return ItemMenu.life.state == MenuFadeIn; }), 0);
    const int cursor = ItemScreenMemory.cursor[0], scroll = ItemScreenMemory.scroll[0];
    EXPECT_EQ(cursor, 2);  // the Back entry
    EXPECT_LE(scroll, cursor);
    EXPECT_EQ(scroll % 2, 0);
    ASSERT_GT(FramesUntil([] { return ItemMenu.life.state == MenuInput; }), 0);
    Press(ButtonUp);  // the list stays where it was shown
    EXPECT_EQ(ItemScreenMemory.cursor[0], 0);
    EXPECT_EQ(ItemScreenMemory.scroll[0], 0);
}

// Whether this frame drew the up (or down) scroll arrow's flash.
bool ArrowFlashes(bool up) {
    for (const DrawCommand& c : GetDrawTrace())
        if (c.kind == DrawKind::Quad && c.image == ItemImages.pageCsr && c.blendMode == kBlendAdd &&
            ((c.y[0] + c.y[2]) / 2 < 150) == up)
            return true;
    return false;
}

TEST_F(ItemScreen, AScrollArrowFlashesForEightFramesFromTheScroll) {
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
            if (ItemScreenMemory.scroll[0] == scroll) Frames(1);
        }
        ASSERT_NE(ItemScreenMemory.scroll[0], scroll);
        int flashes = 0;
        for (int f = 0; f < 20; ++f, Frames(1)) flashes += ArrowFlashes(b == ButtonUp);
        EXPECT_EQ(flashes, 8);
    }
}

TEST_F(ItemScreen, SpaceLeavesTheBagAndClosesTheMenus) {
    Open(ItemModeBag);
    Press(ButtonSpace);
    EXPECT_EQ(RunUntilLeft(), FieldScene);
    EXPECT_EQ(CloseAllMenusFlag, 1);
}

// Keys down in one frame are each read in turn: L and R step away and back,
// right then down moves on in the pocket that right reached, up and down in
// the quantity window cancel out, and cancel with SPACE also closes the menus.
TEST_F(ItemScreen, KeysDownTogetherEachTakeTheirTurn) {
    for (int id = 1; id <= 5; ++id) AddItem(1, uint32_t(id));  // Tools: entries 0-4, Back at 5
    AddItem(1, 65);
    AddItem(1, 66);
    AddItem(1, 67);  // Healing: entries 0-2, Back at 3
    const auto together = [this](std::initializer_list<Button> keys) {
        ClearEffects();
        for (Button b : keys) SetScriptedKey(LiveKeyConfig.keyCodes[b], true);
        Frames(1);
        std::vector<int> heard = Effects();
        for (Button b : keys) SetScriptedKey(LiveKeyConfig.keyCodes[b], false);
        Frames(1);
        return heard;
    };
    Open(ItemModeBag, FieldScene, 0, 1);
    EXPECT_EQ(together({ButtonPageUp, ButtonPageDown}), (std::vector<int>{2, 2}));
    EXPECT_EQ(ItemScreenMemory.pocket, 0);
    EXPECT_EQ(together({ButtonRight, ButtonDown}), std::vector<int>{2});  // the right column's edge
    EXPECT_EQ(ItemScreenMemory.pocket, 1);
    EXPECT_EQ(ItemScreenMemory.cursor[1], 2);
    EXPECT_EQ(ItemScreenMemory.cursor[0], 1);
    EXPECT_EQ(together({ButtonUp, ButtonDown}), std::vector<int>{2});
    EXPECT_EQ(ItemScreenMemory.cursor[1], 2);

    Press(ButtonPageUp);
    ItemScreenMemory.cursor[0] = 0;
    AddItem(4, 1);  // five of item 1, offered Throw away only
    Table().flagC[1] = 0;
    Table().flagD[1] = 0;
    Table().flagE[1] = 1;
    Press(ButtonConfirm);
    ASSERT_EQ(CurrentItemCommand(), ItemCommandThrow);
    Press(ButtonConfirm);
    Frames(1);
    ASSERT_EQ(ItemMenu.quantity, 1);
    EXPECT_EQ(together({ButtonDown, ButtonUp}), std::vector<int>{2});  // to the maximum 5, then round to 1
    EXPECT_EQ(ItemMenu.quantity, 1);
    Press(ButtonCancel);

    EXPECT_EQ(together({ButtonCancel, ButtonSpace}), (std::vector<int>{4, 4}));
    EXPECT_EQ(RunUntilLeft(), FieldScene);
    EXPECT_EQ(CloseAllMenusFlag, 1);
}

// --- A model of the screen's steps, written from its rules ---------------------------------

// The bag's screen as its rules say, on a progress record of its own. Kept
// as the code keeps them (the mendings the report names): a reset closes a
// window left open by a screen it led to; a pocket that shrank scrolls its
// list to the cursor's row; LSHIFT, C and confirm act one per frame; the buy
// window starts its wait at 0; a No brings the quantity window's title back.
struct ItemScreenModel {
    ProgressRecord* bag = nullptr;  // the model's own record, swapped in while it steps
    uint8_t state = 0, mode = 0, pocket = 0, sortQuestion = 0, window = 0, quantityShown = 0, closeAll = 0;
    SceneId returnScene{}, exitScene{};
    int32_t alpha = 0, count[7] = {}, cursor[7] = {}, scroll[7] = {};
    uint8_t enabled[7] = {}, commands[10] = {};
    uint16_t moving = 0, selected = 0, usedItem = 0, picked = 0;
    int32_t commandCount = 0, commandCursor = 0, useStep = 0, throwStep = 0, sellStep = 0, buyStep = 0;
    int32_t quantity = 0, buyMaximum = 0, wait = 0, upTimer = 0, downTimer = 0;
    uint8_t shopFlags[1024] = {};
    std::vector<uint16_t> shop;
    std::vector<int> sounds;

    const ItemTable& T() const { return GetItemTable(); }
    static bool Pressed(Button b) { return GetButtonCount(b) == 1; }
    static bool Repeat8(Button b) {
        const int32_t n = GetButtonCount(b);
        return n == 1 || (n > 16 && n % 8 == 1);
    }
    static bool Repeat16(Button b) {
        const int32_t n = GetButtonCount(b);
        return n > 0 && n % 16 == 1;
    }
    int Entries(int p) const {
        int n = 0;
        while (PocketStart[p] + n < PocketEnd[p] && Progress.itemOrder[PocketStart[p] + n] != 0) ++n;
        return n;
    }
    uint16_t Entry(int index) const {
        if (mode == 4) return index < int(shop.size()) ? shop[size_t(index)] : 0;
        return PocketStart[pocket] + index < PocketEnd[pocket] ? Progress.itemOrder[PocketStart[pocket] + index] : 0;
    }
    void Commands(std::initializer_list<uint8_t> ids) {
        std::memset(commands, 0, sizeof commands);
        int i = 10 - int(ids.size());
        for (uint8_t id : ids) commands[i++] = id;
        commandCount = int(ids.size());
        commandCursor = 0;
    }
    uint8_t Command() const { return commands[10 - commandCount + commandCursor]; }
    void Close() { selected = 0, window = 0, quantityShown = 0, commandCount = 0; }
    void Leave(SceneId to) { exitScene = to, state = 4; }
    void Step(int dir) {
        int p = pocket;
        for (int i = 0; i < 7; ++i)
            if (enabled[p = (p + dir + 7) % 7]) break;
        pocket = uint8_t(p);
    }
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
            if (p == 6 || p >= 7 || (p == 4 && Progress.itemCounts[id] > 0)) continue;
            shopFlags[id] = 1;
        }
    }
    void Reset() {
        sortQuestion = 0;
        SortItemPocket(4);
        alpha = 255, moving = 0, upTimer = downTimer = 255;
        Close();
        for (int p = 0; p < 7; ++p) {
            count[p] = Entries(p);
            cursor[p] = std::clamp(cursor[p], 0, count[p]);
            if (scroll[p] > cursor[p]) scroll[p] = cursor[p] - cursor[p] % 2;
            enabled[p] = mode == 0;
        }
        if (mode == 1) enabled[2] = enabled[3] = 1;
        if (mode == 2) enabled[1] = enabled[5] = 1;
        if (mode == 3) enabled[0] = enabled[1] = enabled[2] = enabled[5] = 1;
        if (mode == 4) RebuildShop(), cursor[0] = scroll[0] = 0, enabled[0] = 1;
        if (mode == 5 || mode == 6) enabled[0] = 1;
        for (int i = 0; i < 7 && !enabled[pocket]; ++i) pocket = uint8_t((pocket + 1) % 7);
    }
    void Quantity(int32_t maximum) {
        bool moved = false;
        if (Repeat8(ButtonDown)) quantity = quantity == 1 ? maximum : quantity - 1, moved = true;
        if (Repeat8(ButtonUp)) quantity = quantity >= maximum ? 1 : quantity + 1, moved = true;
        if (Repeat16(ButtonRight)) quantity = quantity >= maximum ? 1 : std::min(quantity + 10, maximum), moved = true;
        if (Repeat16(ButtonLeft)) quantity = quantity == 1 ? maximum : std::max(quantity - 10, 1), moved = true;
        if (moved) sounds.push_back(2);
    }
    // The yes/no of throw away, sell and the sort question: 1 yes, 0 no or
    // cancel, -1 none yet.
    int YesNo() {
        if (Repeat8(ButtonUp) || Repeat8(ButtonDown)) commandCursor = 1 - commandCursor, sounds.push_back(2);
        if (Pressed(ButtonConfirm)) {
            const bool yes = Command() == ItemCommandYes;
            sounds.push_back(yes ? 3 : 4);
            return yes ? 1 : 0;
        }
        if (Pressed(ButtonCancel)) return sounds.push_back(4), 0;
        return -1;
    }
    void List() {
        usedItem = 0;
        if (moving == 0) {
            if (Repeat16(ButtonPageUp)) Step(-1), sounds.push_back(2);
            if (Repeat16(ButtonPageDown)) Step(1), sounds.push_back(2);
        }
        if (mode != 4) count[pocket] = Entries(pocket);
        const bool pockets = mode != 4 && moving == 0;
        bool moved = false;
        if (Repeat8(ButtonRight)) {
            if (cursor[pocket] % 2 == 0 && cursor[pocket] != count[pocket]) ++cursor[pocket];
            else if (pockets) Step(1);
            moved = true;
        }
        if (Repeat8(ButtonLeft)) {
            if (cursor[pocket] % 2 == 1) --cursor[pocket];
            else if (pockets) Step(-1);
            moved = true;
        }
        if (Repeat8(ButtonDown)) {
            cursor[pocket] += 2;
            if (cursor[pocket] > count[pocket]) cursor[pocket] %= 2;
            moved = true;
        }
        if (Repeat8(ButtonUp)) {
            const int column = cursor[pocket] % 2;
            cursor[pocket] -= 2;
            if (cursor[pocket] < 0) {
                int c = count[pocket];
                if (c % 2 != column) --c;
                cursor[pocket] = std::max(c, 0);
            }
            moved = true;
        }
        if (moved) sounds.push_back(2);
        int& c = cursor[pocket];
        const int odd = c % 2, k = pocket == 4 ? 2 : 0;
        if (c >= scroll[pocket] - k + 8) scroll[pocket] = c + k - odd - 6, downTimer = 0;
        if (c < scroll[pocket]) scroll[pocket] = c - odd, upTimer = 0;
        const uint16_t position = uint16_t(PocketStart[pocket] + c);
        if (moving != 0) {
            if (Pressed(ButtonConfirm) || Pressed(ButtonC)) {
                MoveItemInPocket(position, moving);
                if (moving < position) --c;
                moving = 0;
                sounds.push_back(3);
            } else if (Pressed(ButtonCancel)) {
                moving = 0;
                sounds.push_back(4);
            }
            return;
        }
        if (mode == 0 && pocket != 4 && Pressed(ButtonShift)) {
            sortQuestion = 1, window = 11, quantityShown = 0;
            Commands({ItemCommandYes, ItemCommandNo});
            sounds.push_back(3);
            return;
        }
        if (mode == 0 && Pressed(ButtonC)) {
            if (pocket == 4) {
                sounds.push_back(5);
            } else if (Entry(c) != 0) {
                moving = position;
                CompactItemPocket(pocket);
                sounds.push_back(3);
            }
            return;
        }
        if (Pressed(ButtonConfirm)) {
            const uint16_t item = Entry(c);
            if (item == 0) return Leave(returnScene), sounds.push_back(3);
            selected = item;
            if (mode == 0) {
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
        if (Pressed(ButtonCancel)) Leave(returnScene), sounds.push_back(4);
        if (mode == 0 && returnScene == FieldScene && (Pressed(ButtonSpace) || Pressed(ButtonMenu)))
            closeAll = 1, Leave(FieldScene), sounds.push_back(4);
    }
    void CommandWindow() {
        if (Progress.itemCounts[selected] == 0) return Close();
        if (Repeat8(ButtonDown)) commandCursor = (commandCursor + 1) % commandCount, sounds.push_back(2);
        if (Repeat8(ButtonUp)) commandCursor = (commandCursor + commandCount - 1) % commandCount, sounds.push_back(2);
        if (Pressed(ButtonCancel)) return Close(), sounds.push_back(4);
        if (!Pressed(ButtonConfirm)) return;
        const uint8_t command = Command();
        if (command == ItemCommandUse) useStep = 0, window = 1, sounds.push_back(3);
        else if (command == ItemCommandThrow) throwStep = 0, window = 2, sounds.push_back(3);
        else Close(), sounds.push_back(4);  // Give leaves the screen: no script here gives
    }
    void Use() {
        usedItem = selected;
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
        int32_t& step = window == 2 ? throwStep : window == 8 ? sellStep : buyStep;
        const int pause = window == 2 ? 20 : 10;
        switch (step) {
        case 0:
            quantity = 1, quantityShown = 1;
            if (window == 8 && !(T().flagE[item] && T().price[item] > 0)) {
                Commands({ItemCommandCancel});
                step = 100;
            } else if (window == 9) {
                const int32_t price = T().price[item];
                buyMaximum = price < 1 ? 255 : int32_t(Progress.money / uint32_t(price));
                buyMaximum = std::max(0, std::min(buyMaximum, 255 - Progress.itemCounts[item]));
                wait = 0;
                Commands({ItemCommandBuy});
                step = 1;
                if (buyMaximum == 0) step = 100;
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
                    const int64_t left = int64_t(Progress.money) - int64_t(T().price[item]) * quantity;
                    Progress.money = left < 1 ? 0 : uint32_t(left);
                    if (T().pocket[item] == 4) shopFlags[item] = 0;
                    step = 10;
                }
                sounds.push_back(3);
            } else if (Pressed(ButtonCancel)) {
                Close(), sounds.push_back(4);
            }
            break;
        case 2:
            if (++wait >= pause) Commands({ItemCommandYes, ItemCommandNo}), commandCursor = 1, step = 3;
            break;
        case 3: {
            const int answer = YesNo();
            if (answer == 1) {
                RemoveItem(quantity, item);
                if (window == 8) AddMoney(uint32_t(T().price[item] / 2 * quantity));
                step = 10, wait = 0;
            } else if (answer == 0) {
                Commands({title}), step = 1;
            }
            break;
        }
        case 10:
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
            if ((alpha -= 24) <= 0) alpha = 0, state = 3;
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
            ++upTimer, ++downTimer;
            return;
        case 4:
            if ((alpha += 24) >= 255) alpha = 255, state = 5;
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
    for (uint32_t id : {5u, 3u, 1u, 2u, 65u, 66u, 129u}) AddItem(id == 3 ? 12 : 2, id);
    Progress.money = 500;
    using Keys = std::vector<std::vector<Button>>;  // the buttons held in each frame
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
               press({ButtonUp}), press({ButtonConfirm}), idle(92), press({ButtonCancel, ButtonSpace}), idle(12)})},
        {"buying: a card once, a tonic by the maximum", ItemModeBuy,
         join({press({ButtonDown}), press({ButtonConfirm}), idle(1), press({ButtonUp}), press({ButtonConfirm}),
               idle(3), press({ButtonUp}), press({ButtonConfirm}), idle(1), press({ButtonDown}), press({ButtonConfirm}),
               idle(92), press({ButtonCancel}), idle(12)})},
    };
    ItemScreenModel model;  // starts where the program is: the bag and the last shop's flags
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
                const int pending = CountPendingLoads();
                for (Button b : frame) SetScriptedKey(LiveKeyConfig.keyCodes[b], true);
                Frames(1);
                modelFrame(pending);
                const ItemMenuStateRecord& m = ItemMenu;
                const ItemScreenMemoryRecord& mem = ItemScreenMemory;
                EXPECT_EQ(int(m.life.state), int(model.state)) << "frame " << compared;
                EXPECT_EQ(m.life.fadeAlpha, model.alpha);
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
                ClearEffects();
                for (Button b : frame) SetScriptedKey(LiveKeyConfig.keyCodes[b], false);
                ++compared;
                if (HasFailure()) break;
            }
            EXPECT_EQ(CurrentScene, FieldScene);
            CloseAllMenusFlag = 0, model.closeAll = 0;
            CurrentScene = NoScene;
        }
    }
    delete model.bag;
    delete swap;
    EXPECT_GT(compared, 500);
}

TEST_F(ItemScreen, SortQuestionNamesThePocketAndSorts) {
    AddItem(1, 3);
    AddItem(1, 1);
    Open(ItemModeBag);
    Press(ButtonShift);
    EXPECT_EQ(Message(), "Do you want to automatically sort by\\nTools?");
    Press(ButtonConfirm);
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
    TearDown();  // this test ends with the screen open
    SetUp();     // and the next one begins
    Open(ItemModeBag, FieldScene, 0);
    int w = 0, h = 0;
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
    ItemScreenPictures() { graphics = true; }
};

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
        ASSERT_EQ(brackets.size(), 2u);
        const PixelImage cell = ReadPixels(tab, false);
        const Rgba fill = cell.At(cell.width / 2, 3), edge = cell.At(0, cell.height / 2);
        const auto plain = [&](Rgba c) {
            const auto near = [](Rgba a, Rgba b) {
                return std::abs(a.r - b.r) < 8 && std::abs(a.g - b.g) < 8 && std::abs(a.b - b.b) < 8;
            };
            return c.a == 0 || near(c, fill) || near(c, edge);
        };
        int covered = 0;
        for (const auto& [from, to] : brackets)
            for (int x = std::max(0, int(from - tabX)); x < std::min(cell.width, int(to - tabX)); ++x, ++covered)
                for (int y = 0; y < cell.height; ++y)
                    EXPECT_TRUE(plain(cell.At(x, y))) << "ink at (" << x << ", " << y << ") under a bracket";
        EXPECT_GT(covered, 10) << "the brackets lie on the tab's sides";
        Press(ButtonRight);
    }
}

}  // namespace
