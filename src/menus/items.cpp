/*
 * Runs the item screen in all its modes: the bag, the shop's buying and selling, and picking an
 * item for battle or for another menu. OpenItemScreen sets the mode and the scene to return to;
 * after that ItemSceneUpdate carries the screen through reset, loading, fades, input and leaving.
 * While input runs, a selected item or an open sort question sends the keys to a window, otherwise
 * they go to the list. ItemMenu holds the state of the visit, ItemScreenMemory the pocket, cursors
 * and scrolls that last between visits, and Progress the items and the money.
 */
#include "menus/items.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "battle_scene/menu_field_links.h"
#include "data/data_paths.h"
#include "data/item_ids.h"
#include "data/progress.h"
#include "data/shop_lists.h"
#include "data/tables.h"
#include "field/map_files.h"
#include "field/player_move.h"
#include "framework/scenes.h"
#include "framework/sound.h"
#include "framework/yes_no.h"
#include "menus/party_menu.h"
#include "menus/town_map.h"

// OpenItemScreen does not clear this record, so each pocket comes back where it was left.
// ResetItemScreen fits the old values to the present contents.
ItemScreenMemoryRecord ItemScreenMemory;
ItemMenuStateRecord ItemMenu;
ItemImagesRecord ItemImages;
// Indexed by item id: nonzero means the shop offers the item. ShopBuyList is built from these
// flags, so a change shows only after RebuildShopList.
uint8_t ShopBuyFlags[1024];
uint16_t ShopBuyList[1024];
// The item picked for another screen, set in the hold, seal and inheritance modes. OpenItemScreen
// sets it to 0, which then stands for nothing picked.
uint16_t ItemMenuPickedItem = 0;

namespace {

ItemMenuStateRecord& m = ItemMenu;
ItemScreenMemoryRecord& memory = ItemScreenMemory;

constexpr int kRefusalFrames = 60;
constexpr int kDoneFrames = 90;

// The same table serves queueing, loading and leaving, so a picture added here takes part in all
// three.
const ScreenImage kItemImages[] = {
    {"back.png", ItemImages.back, ScreenImageKind::Divided, 7, 7, 1, 2, 360},
    {"genreMenu.png", ItemImages.genreMenu, ScreenImageKind::Divided, 7, 2, 4, 64, 32},
    {"genreCsr.png", &ItemImages.genreCsr},
    {"genreBase.png", &ItemImages.genreBase},
    {"footer1.png", &ItemImages.footer1},
    {"footer2.png", &ItemImages.footer2},
    {"itemBase.png", ItemImages.itemBase, ScreenImageKind::Divided, 5, 1, 5, 218, 49},
    {"sorteCsr.png", &ItemImages.sorteCsr},
    {"pageCsr.png", &ItemImages.pageCsr},
    {"command.png", ItemImages.command, ScreenImageKind::Divided, 10, 1, 10, 100, 38},
    {"commandCsr.png", &ItemImages.commandCsr},
    {"selectBase.png", &ItemImages.selectBase},
    {"numBase.png", &ItemImages.numBase},
    {"priceBase.png", &ItemImages.priceBase},
    {"sellBase.png", &ItemImages.sellBase},
    {"buyBase.png", &ItemImages.buyBase},
};

const char* const kPocketNames[7] = {"Tools", "Healing", "Hold 1", "Hold 2", "Skill", "Battle", "Key"};

const ItemTable& Items() { return GetItemTable(); }
// These lookups answer 0 or false for ids at or past kItemCount, so callers need not check the id
// first.
int32_t Price(uint16_t item) { return item < kItemCount ? Items().price[item] : 0; }
// Flag B allows use in battle, C offers Use in the bag, D offers Give, and E offers Throw and is
// needed for selling.
bool BattleFlag(uint16_t item) { return item < kItemCount && Items().flagB[item]; }
bool FieldFlag(uint16_t item) { return item < kItemCount && Items().flagC[item]; }
bool HoldFlag(uint16_t item) { return item < kItemCount && Items().flagD[item]; }
bool KeepFlag(uint16_t item) { return item < kItemCount && Items().flagE[item]; }
// 1 marks the items that seal mode accepts, 2 those of inheritance mode.
uint8_t Role(uint16_t item) { return item < kItemCount ? Items().byteF[item] : 0; }

uint8_t Pocket() { return memory.pocket < 7 ? memory.pocket : 0; }
// The reference belongs to the pocket shown at the time of the call. After StepPocket it must be
// fetched again, or the old pocket's cursor would be changed.
int32_t& Cursor() { return memory.cursor[Pocket()]; }
int32_t& Scroll() { return memory.scroll[Pocket()]; }

// Counts up to the first empty slot, so items behind a gap are not counted.
int CountPocket(uint8_t pocket) {
    int n = 0;
    for (int i = PocketStart[pocket]; i < PocketEnd[pocket] && Progress.itemOrder[i] != 0; ++i) ++n;
    return n;
}

void LeaveTo(SceneId scene) { LeaveMenuTo(m.life, scene); }

// Fills the array from its end, where CurrentItemCommand and the drawing look: Yes and No land in
// slots 8 and 9, with the cursor on Yes. At most ten ids fit.
void SetCommands(std::initializer_list<uint8_t> ids) {
    std::memset(m.commands, 0, sizeof m.commands);
    int i = 10 - int(ids.size());
    for (uint8_t id : ids) m.commands[i++] = id;
    m.commandCount = int(ids.size());
    m.commandCursor = 0;
}

// Clearing the selection is what hands the keys back to the list. The sort question has its own
// flag, which this leaves alone.
void CloseWindow() {
    m.selected = 0;
    m.window = ItemWindowCommands;
    m.quantityShown = 0;
    m.commandCount = 0;
}

// Gathers the flagged ids in rising order. If the list got shorter, the cursor is pulled back to n
// at most, which is the Back entry.
void RebuildShopList() {
    int n = 0;
    std::memset(ShopBuyList, 0, sizeof ShopBuyList);
    for (int id = 0; id < 1024; ++id)
        if (ShopBuyFlags[id]) ShopBuyList[n++] = uint16_t(id);
    m.count[0] = n;
    if (memory.cursor[0] > n) memory.cursor[0] = n;
}

// The next (step +1) or previous (-1) enabled pocket, wrapping over 0-6. The
// caller plays the move sound, once for the whole move.
void StepPocket(int step) {
    int p = Pocket();
    for (int i = 0; i < 7; ++i) {
        // Adding 7 keeps the remainder from going negative: one step back from 0 gives 6. With a
        // single enabled pocket the seventh step comes back to it.
        p = (p + step + 7) % 7;
        if (m.pocketEnabled[p]) break;
    }
    memory.pocket = uint8_t(p);
}

// --- Quantity window ---------------------------------------------------------------------

// Each of the four keys is read in turn, on the amount the keys before left,
// each with its move sound.
void QuantityInput(int32_t maximum) {
    // The amount never drops below 1, even when the maximum passed in is 0.
    if (maximum < 1) maximum = 1;
    if (ButtonRepeat8(ButtonDown)) {
        m.quantity = m.quantity == 1 ? maximum : m.quantity - 1;
        PlaySoundEffect(SoundCursor);
    }
    if (ButtonRepeat8(ButtonUp)) {
        m.quantity = m.quantity >= maximum ? 1 : m.quantity + 1;
        PlaySoundEffect(SoundCursor);
    }
    // A step of ten stops at the maximum first and wraps only from there: with 12 at most, right
    // goes 1, 11, 12, 1.
    if (ButtonRepeat16(ButtonRight)) {
        m.quantity = m.quantity >= maximum ? 1 : std::min(m.quantity + 10, maximum);
        PlaySoundEffect(SoundCursor);
    }
    if (ButtonRepeat16(ButtonLeft)) {
        m.quantity = m.quantity == 1 ? maximum : std::max(m.quantity - 10, 1);
        PlaySoundEffect(SoundCursor);
    }
}

// Up or down moves to the other answer: both in one frame move once, with
// one sound. Then confirm answers, else cancel.
YesNoAnswer YesNoInput() {
    // 1 - cursor works only for two commands, so the callers set Yes and No before asking.
    if (ButtonRepeat8(ButtonUp) || ButtonRepeat8(ButtonDown)) {
        m.commandCursor = 1 - m.commandCursor;
        PlaySoundEffect(SoundCursor);
    }
    if (MenuPress(ButtonConfirm)) {
        const bool yes = CurrentItemCommand() == ItemCommandYes;
        PlaySoundEffect(yes ? SoundConfirm : SoundCancel);
        return yes ? YesNoYes : YesNoNo;
    }
    if (MenuPress(ButtonCancel)) {
        PlaySoundEffect(SoundCancel);
        return YesNoCancelled;
    }
    return YesNoWaiting;
}

// --- List --------------------------------------------------------------------------------

// Right, left, down and up are each read in turn, on the pocket shown after
// the keys before (right or left may change it), each with its move sound.
void MoveListCursor() {
    // The shop has a single list, and an entry being moved must stay in its own pocket. In both
    // cases right and left do not change the pocket.
    const bool pocketsMove = m.mode != ItemModeBuy && m.moving == 0;
    if (ButtonRepeat8(ButtonRight)) {
        int32_t& c = Cursor();
        // An even index is the left column. The Back entry at index count has nothing to its
        // right, so from there right goes to the next pocket.
        if (c % 2 == 0 && c != m.count[Pocket()]) ++c;
        else if (pocketsMove) StepPocket(1);
        PlaySoundEffect(SoundCursor);
    }
    if (ButtonRepeat8(ButtonLeft)) {
        int32_t& c = Cursor();
        if (c % 2 == 1) --c;
        else if (pocketsMove) StepPocket(-1);
        PlaySoundEffect(SoundCursor);
    }
    if (ButtonRepeat8(ButtonDown)) {
        int32_t& c = Cursor();
        c += 2;
        // Past the Back entry the cursor wraps to the top of its column: with 5 items, 4 goes to 6
        // and then to 0, and 5 goes to 7 and then to 1.
        if (c > m.count[Pocket()]) c %= 2;
        PlaySoundEffect(SoundCursor);
    }
    if (ButtonRepeat8(ButtonUp)) {
        int32_t& c = Cursor();
        const int count = m.count[Pocket()];
        const int column = c % 2;
        c -= 2;
        // Wraps to the lowest entry of the same column, Back included: with 5 items, up from 1
        // lands on 5 and up from 0 lands on 4.
        if (c < 0) c = (count % 2 == column) ? count : count - 1;
        // Keeps the cursor at 0 when an empty pocket would give -1.
        if (c < 0) c = 0;
        PlaySoundEffect(SoundCursor);
    }
}

// Scrolls by whole rows so that the cursor stays within the first four rows, or the first three in
// the skill pocket, whose description panel is taller.
void KeepListInView() {
    int32_t& c = Cursor();
    int32_t& scroll = Scroll();
    const int odd = c % 2;
    const int k = Pocket() == PocketSkill ? 2 : 0;
    // Cursor 8 at scroll 0 gives scroll 2. In the skill pocket cursor 6 already does: 6 + 2 - 0 -
    // 6 = 2. Taking off odd keeps the scroll even, so the columns do not swap.
    if (c >= scroll - k + 8) {
        scroll = c + k - odd - 6;
        m.downArrowTimer = 0;
    }
    if (c < scroll) {
        scroll = c - odd;
        m.upArrowTimer = 0;
    }
    if (scroll < 0) scroll = 0;
}

// Confirm on the cursor's entry: false when the entry was refused (greyed in
// this mode), so that the frame's later keys still act.
bool ChooseEntry() {
    // Entry 0 is the Back cell, so confirming it leaves the screen just as cancel does.
    const uint16_t item = ItemEntryAt(Cursor());
    if (item == 0) {
        LeaveTo(m.returnScene);
        PlaySoundEffect(SoundConfirm);
        return true;
    }
    m.selected = item;
    switch (m.mode) {
    case ItemModeBag: {
        uint8_t ids[4];
        int n = 0;
        // The commands depend on the item's flags. Cancel is added last in every case, so there
        // are one to four of them, which the array of four can hold.
        if (FieldFlag(item)) ids[n++] = ItemCommandUse;
        if (HoldFlag(item)) ids[n++] = ItemCommandGive;
        if (KeepFlag(item)) ids[n++] = ItemCommandThrow;
        ids[n++] = ItemCommandCancel;
        std::memset(m.commands, 0, sizeof m.commands);
        std::memcpy(m.commands + 10 - n, ids, size_t(n));
        m.commandCount = n;
        m.commandCursor = 0;
        m.window = ItemWindowCommands;
        PlaySoundEffect(SoundConfirm);
        break;
    }
    case ItemModeHold:
        // Besides ItemMenuPickedItem, the party menu's own item field is filled in for the hold
        // mode.
        PartyMenu.item = item;
        ItemMenuPickedItem = item;
        LeaveTo(m.returnScene);
        PlaySoundEffect(SoundConfirm);
        break;
    case ItemModeBattle:
        if (BattleFlag(item)) {
            SetCommands({ItemCommandUse, ItemCommandCancel});
            m.window = ItemWindowCommands;
            PlaySoundEffect(SoundConfirm);
        } else {
            // The selection was set above and must be taken back: left nonzero, it would send the
            // next frame's keys to a window.
            m.selected = 0;
            PlaySoundEffect(SoundRefusal);
            return false;
        }
        break;
    case ItemModeSell:
        m.window = ItemWindowSell;
        m.sellStep = QuantityOpening;
        PlaySoundEffect(SoundConfirm);
        break;
    case ItemModeBuy:
        m.window = ItemWindowBuy;
        m.buyStep = QuantityOpening;
        PlaySoundEffect(SoundConfirm);
        break;
    default:
        // The modes left here are seal and inheritance, told apart by the role they ask for.
        if (Role(item) == (m.mode == ItemModeSeal ? 1 : 2)) {
            ItemMenuPickedItem = item;
            LeaveTo(m.returnScene);
            PlaySoundEffect(SoundConfirm);
        } else {
            m.selected = 0;
            PlaySoundEffect(SoundRefusal);
            return false;
        }
        break;
    }
    return true;
}

void ItemListInput() {
    // Browsing the list forgets the item that UseWindowInput noted. Leaving straight from the use
    // window keeps it.
    ItemMenuUsedItem = 0;
    if (m.moving == 0) {
        // L and R are each read: together they step back and forth again.
        if (ButtonRepeat16(ButtonPageUp)) {
            StepPocket(-1);
            PlaySoundEffect(SoundCursor);
        }
        if (ButtonRepeat16(ButtonPageDown)) {
            StepPocket(1);
            PlaySoundEffect(SoundCursor);
        }
    }
    // Counted again after L and R, which may have changed the pocket. In buy mode the count comes
    // from RebuildShopList, and counting the bag would overwrite it.
    if (m.mode != ItemModeBuy) m.count[Pocket()] = CountPocket(Pocket());
    MoveListCursor();
    KeepListInView();
    const uint8_t pocket = Pocket();
    // Taken after the cursor has moved, as an index into the whole item order and not into the
    // pocket.
    const int position = PocketStart[pocket] + Cursor();
    if (m.moving != 0) {
        if (MenuPress(ButtonConfirm) || MenuPress(ButtonC)) {
            // When the entry came from before the cursor, the cursor steps back by one. In a
            // pocket starting at 100, moving 102 to 105 leaves the cursor at 4 instead of 5.
            MoveItemInPocket(uint32_t(position), m.moving);
            if (m.moving < position) --Cursor();
            m.moving = 0;
            PlaySoundEffect(SoundConfirm);
        } else if (MenuPress(ButtonCancel)) {
            m.moving = 0;
            PlaySoundEffect(SoundCancel);
        }
        return;
    }
    // The rules below act in turn, each on what the ones before left, until
    // one chooses (the sort question, an entry) or leaves: a refusal, an
    // entry picked up to move, or C with nothing to pick up lets the next
    // keys act.
    if (m.mode == ItemModeBag && pocket != PocketSkill && MenuPress(ButtonShift)) {
        // The question takes the keys from here: an entry chosen under it
        // would leave the question open behind the item's window.
        m.sortQuestion = 1;
        // The cursor starts on Yes here, unlike the question of the quantity windows, which starts
        // on No.
        SetCommands({ItemCommandYes, ItemCommandNo});
        m.window = ItemWindowSort;
        m.quantityShown = 0;
        PlaySoundEffect(SoundConfirm);
        return;
    }
    if (m.mode == ItemModeBag && MenuPress(ButtonC)) {
        // The skill pocket cannot be arranged by hand: ResetItemScreen sorts it whenever the
        // screen opens.
        if (pocket == PocketSkill) {
            PlaySoundEffect(SoundRefusal);
        } else if (ItemEntryAt(Cursor()) != 0) {
            m.moving = uint16_t(position);
            CompactItemPocket(pocket);
            PlaySoundEffect(SoundConfirm);
        }
    }
    if (MenuPress(ButtonConfirm) && ChooseEntry()) return;
    if (MenuPress(ButtonCancel)) {
        LeaveTo(m.returnScene);
        PlaySoundEffect(SoundCancel);
        return;
    }
    // Opened from the field, the bag also reacts to these two keys, which ask for all menus to
    // close and not just this one.
    if (m.mode == ItemModeBag && m.returnScene == FieldScene && (MenuPress(ButtonSpace) || MenuPress(ButtonMenu))) {
        CloseAllMenusFlag = 1;
        LeaveTo(FieldScene);
        PlaySoundEffect(SoundCancel);
    }
}

// --- Windows -----------------------------------------------------------------------------

void CommandWindowInput() {
    // With none of the item left no command could act on it, so the window closes before any key
    // is read.
    if (GetItemCount(m.selected) == 0) {
        CloseWindow();
        return;
    }
    if (ButtonRepeat8(ButtonDown)) {
        m.commandCursor = WrapCursor(m.commandCursor, 1, m.commandCount);
        PlaySoundEffect(SoundCursor);
    }
    if (ButtonRepeat8(ButtonUp)) {
        m.commandCursor = WrapCursor(m.commandCursor, -1, m.commandCount);
        PlaySoundEffect(SoundCursor);
    }
    // Cancel closes the window; a confirm of the same frame still takes the
    // command under the cursor, for the item the window was open for.
    const bool cancelled = MenuPress(ButtonCancel);
    if (cancelled) PlaySoundEffect(SoundCancel);
    if (!MenuPress(ButtonConfirm)) {
        if (cancelled) CloseWindow();
        return;
    }
    switch (CurrentItemCommand()) {
    case ItemCommandUse:
        m.useStep = ItemUseTrying;
        m.window = ItemWindowUse;
        PlaySoundEffect(SoundConfirm);
        break;
    case ItemCommandThrow:
        m.throwStep = QuantityOpening;
        m.window = ItemWindowThrow;
        PlaySoundEffect(SoundConfirm);
        break;
    case ItemCommandGive: {
        const uint16_t item = m.selected;
        // PartyMenu.item is written after the opener has run, so nothing the opener sets up can
        // replace it.
        OpenPartyMenu(PartyModeGiveItem, ItemScene, 1, 0);
        PartyMenu.item = item;
        LeaveTo(PartyMenuScene);
        PlaySoundEffect(SoundConfirm);
        break;
    }
    // Cancel ends here, and so does the 0 that CurrentItemCommand returns when no command is under
    // the cursor.
    default:
        CloseWindow();
        PlaySoundEffect(SoundCancel);
        break;
    }
}

// Starts the refusal message. The counter must begin at 0 for it to stay the full 60 frames.
void Refuse() {
    m.useStep = ItemUseRefused;
    m.wait = 0;
}

// The field carries out the item (repels, move form, boat) once the menus
// have closed.
void RequestFieldItem(uint16_t item) {
    PlayerMoveState.fieldItemRequest = 1;
    PlayerMoveState.fieldItem = item;
    CloseAllMenusFlag = 1;
    LeaveTo(m.returnScene);
}

// Sends the item to whatever carries it out. The tests run in order and the first match wins.
// Nothing is taken from the bag here; the screen or scene that follows gets the item.
void UseWindowInput() {
    const uint16_t item = m.selected;
    ItemMenuUsedItem = item;
    if (m.useStep == ItemUseRefused) {
        // After the message the command window returns with the item still selected, and the step
        // is put back so that Use can be tried again.
        if (++m.wait >= kRefusalFrames) {
            m.window = ItemWindowCommands;
            m.useStep = ItemUseTrying;
        }
        return;
    }
    if (GetItemCategory(item) == PocketSkill) {
        OpenPartyMenu(PartyModeSkillCard, ItemScene, 1, 0);
        PartyMenu.item = item;
        PartyMenu.cardSkill = Items().skillId[item];
        LeaveTo(PartyMenuScene);
    } else if (IsRepelItem(item)) {
        // A repel is refused while steps of an earlier one remain.
        if (PlayerMoveState.repelSteps > 0) Refuse();
        else RequestFieldItem(item);
    } else if (IsHealingItem(item)) {
        if (m.mode == ItemModeBattle) OpenPartyMenu(PartyModeBattleItem, ItemScene, 1, 0);
        else OpenPartyMenu(PartyModeUseItem, ItemScene, 1, 0);
        PartyMenu.item = item;
        LeaveTo(PartyMenuScene);
    } else if (IsBattleActionItem(item)) {
        // The battle gets no item passed here; ItemMenuUsedItem, set above, names it.
        LeaveTo(BattleScene);
    } else if (item == kTownMapItem) {
        // The first argument tells the two town map uses apart: 0 for the map item, 1 for the
        // travel item below.
        OpenTownMap(0, ItemScene);
        LeaveTo(TownMapScene);
    } else if (item == kMoveFormItem) {
        if (CanChangeMoveForm()) RequestFieldItem(item);
        else Refuse();
    } else if (item == kBoatItem) {
        if (CanLaunchBoat()) RequestFieldItem(item);
        else Refuse();
    } else if (item == kTravelItem) {
        // Travel is refused while the player is in the middle of a step or when the map forbids
        // it.
        if (PlayerMoveState.stepTimer > 0 || MapAttributes.travelBan != 0) {
            Refuse();
        } else {
            OpenTownMap(1, ItemScene);
            LeaveTo(TownMapScene);
        }
    } else {
        // An item that matches no rule closes its window without a message.
        CloseWindow();
    }
}

// --- Quantity windows --------------------------------------------------------------------
// Throw away, sell and buy: one window takes an amount of the selected item
// and carries it out. What differs between them is said here.

enum class QuantityKind { Throw, Sell, Buy };

struct QuantityWindowRules {
    ItemCommand title;        // the window's only command while the amount is chosen
    int pauseFrames;          // before the yes/no question; 0 asks none: confirm carries the amount out
    bool confirmEndsMessage;  // confirm closes the result message before its time
    bool buttonEndsRefusal;   // a refusal closes on confirm or cancel, else after kDoneFrames
};

// The buy rules are returned after the switch, so the function returns a value on every path.
QuantityWindowRules RulesOf(QuantityKind kind) {
    switch (kind) {
    case QuantityKind::Throw: return {ItemCommandThrow, 20, false, false};
    case QuantityKind::Sell: return {ItemCommandSell, 10, true, true};
    case QuantityKind::Buy: break;
    }
    return {ItemCommandBuy, 0, true, false};
}

// Returns a reference, so a step assigned in QuantityWindowInput lands in the record that the
// message and the drawing read.
QuantityStep& StepOf(QuantityKind kind) {
    switch (kind) {
    case QuantityKind::Throw: return m.throwStep;
    case QuantityKind::Sell: return m.sellStep;
    case QuantityKind::Buy: break;
    }
    return m.buyStep;
}

// Both the flag and a price are needed. If either is missing, OpenQuantityWindow goes straight to
// the refusal.
bool Sellable(uint16_t item) { return KeepFlag(item) && Price(item) > 0; }

// The window opens: the step it starts at.
QuantityStep OpenQuantityWindow(QuantityKind kind) {
    const uint16_t item = m.selected;
    m.quantity = 1;
    m.quantityShown = 1;
    switch (kind) {
    case QuantityKind::Throw: break;
    case QuantityKind::Sell:
        // The refused window gets a Cancel command in place of Sell, and no amount can be chosen.
        if (!Sellable(item)) {
            SetCommands({ItemCommandCancel});
            return QuantityRefused;
        }
        break;
    case QuantityKind::Buy: {
        m.buyMaximum = ItemBuyMaximum(item);
        m.wait = 0;
        SetCommands({ItemCommandBuy});
        QuantityStep step = QuantityChoosing;
        // The order matters: at 255 owned the maximum is 0 as well, so the second test must come
        // last, or a full bag would be reported as a lack of money.
        if (m.buyMaximum <= 0) step = QuantityRefused;
        if (GetItemCount(item) >= 255) step = QuantityTooMany;
        return step;
    }
    }
    SetCommands({RulesOf(kind).title});
    return QuantityChoosing;
}

// Up/down/left/right change the amount; a skill card is bought one at a time.
void ChooseQuantity(QuantityKind kind) {
    // Throwing and selling go up to the number owned, buying up to the maximum worked out when the
    // window opened.
    if (kind != QuantityKind::Buy) QuantityInput(GetItemCount(m.selected));
    else if (GetItemCategory(m.selected) == PocketSkill) m.quantity = 1;
    else QuantityInput(m.buyMaximum);
}

// Carries the chosen amount out: false when the bag took nothing.
bool CarryOutQuantity(QuantityKind kind) {
    const uint16_t item = m.selected;
    switch (kind) {
    case QuantityKind::Throw: RemoveItem(m.quantity, item); return true;
    case QuantityKind::Sell: {
        // Half the price is rounded down for each piece. The product is 64 bits wide and capped at
        // kMaxMoney before it is narrowed, so a large sale cannot wrap around.
        const int64_t pay = int64_t(Price(item) / 2) * m.quantity;
        RemoveItem(m.quantity, item);
        AddMoney(uint32_t(std::min<int64_t>(pay, kMaxMoney)));
        return true;
    }
    case QuantityKind::Buy: break;
    }
    // Money goes only for what the bag took.
    if (AddItem(m.quantity, item) != 0) return false;
    // A negative price counts as 0. The rest is worked out with a sign, so a cost above the money
    // gives 0 instead of wrapping to a huge amount.
    const int64_t cost = int64_t(std::max<int32_t>(Price(item), 0)) * m.quantity;
    const int64_t left = int64_t(Progress.money) - cost;
    Progress.money = left < 1 ? 0 : uint32_t(left);
    // The player now has this card, so it leaves the shop. The list itself stays as it is until
    // the result message closes.
    if (GetItemCategory(item) == PocketSkill) ShopBuyFlags[item] = 0;
    return true;
}

// Moves one step at a time: opening, choosing, pausing, asking, done. Buying goes from choosing
// straight to done, as its rules have no pause. A refusal or a full bag ends in its own message
// step.
void QuantityWindowInput(QuantityKind kind) {
    const QuantityWindowRules rules = RulesOf(kind);
    QuantityStep& step = StepOf(kind);
    switch (step) {
    case QuantityOpening: step = OpenQuantityWindow(kind); break;
    case QuantityChoosing:
        ChooseQuantity(kind);
        if (MenuPress(ButtonConfirm)) {
            m.wait = 0;
            if (rules.pauseFrames > 0) {
                step = QuantityPausing;
                PlaySoundEffect(SoundConfirm);
            } else if (CarryOutQuantity(kind)) {
                step = QuantityDone;
                PlaySoundEffect(SoundConfirm);
            } else {
                // CarryOutQuantity reports false only for a purchase the bag did not take, hence
                // this message.
                step = QuantityTooMany;
                PlaySoundEffect(SoundRefusal);
            }
        } else if (MenuPress(ButtonCancel)) {
            CloseWindow();
            PlaySoundEffect(SoundCancel);
        }
        break;
    case QuantityPausing:
        if (++m.wait >= rules.pauseFrames) {
            SetCommands({ItemCommandYes, ItemCommandNo});
            // SetCommands puts the cursor on Yes. Moving it to No means a confirm pressed too
            // often does not throw away or sell.
            m.commandCursor = 1;
            step = QuantityAsking;
        }
        break;
    case QuantityAsking: {
        const YesNoAnswer answer = YesNoInput();
        if (answer == YesNoYes) {
            // The result can be ignored: only throwing and selling ask the question, and both
            // return true.
            CarryOutQuantity(kind);
            step = QuantityDone;
            m.wait = 0;
        } else if (IsNoOrCancelled(answer)) {
            // No and cancel lead back to the amount, which keeps its value. The title command
            // replaces Yes and No.
            SetCommands({rules.title});
            step = QuantityChoosing;
        }
        break;
    }
    case QuantityDone:
        // The message closes by itself after 90 frames. Selling and buying also let confirm close
        // it early, while throwing away does not.
        if (++m.wait >= kDoneFrames || (rules.confirmEndsMessage && MenuPress(ButtonConfirm))) {
            CloseWindow();
            // Only now does a bought skill card vanish from the list, so the entries do not shift
            // behind the open window.
            if (kind == QuantityKind::Buy) RebuildShopList();
        }
        break;
    case QuantityRefused:
    case QuantityTooMany:
        // A refused purchase closes after 90 frames. A refused sale stays until confirm or cancel
        // is pressed.
        if (!rules.buttonEndsRefusal) {
            if (++m.wait >= kDoneFrames) CloseWindow();
        } else if (MenuPress(ButtonConfirm) || MenuPress(ButtonCancel)) {
            CloseWindow();
            PlaySoundEffect(SoundCancel);
        }
        break;
    }
}

// Yes sorts the pocket being shown. The flag must be cleared along with the window, or the keys
// would keep coming here instead of to the list.
void SortQuestionInput() {
    const YesNoAnswer answer = YesNoInput();
    if (answer == YesNoWaiting) return;
    if (answer == YesNoYes) SortItemPocket(Pocket());
    m.sortQuestion = 0;
    CloseWindow();
}

void ItemWindowInput() {
    switch (m.window) {
    case ItemWindowCommands: CommandWindowInput(); break;
    case ItemWindowUse: UseWindowInput(); break;
    case ItemWindowThrow: QuantityWindowInput(QuantityKind::Throw); break;
    case ItemWindowSell: QuantityWindowInput(QuantityKind::Sell); break;
    case ItemWindowBuy: QuantityWindowInput(QuantityKind::Buy); break;
    case ItemWindowSort: SortQuestionInput(); break;
    default: CloseWindow(); break;
    }
}

// The scroll arrows flash for a number of frames from the scroll, whatever
// the screen does meanwhile (a fade-out after a cancel included).
void CountArrowFrames() {
    // KeepListInView sets a timer to 0 and this runs later in the same frame, so the frame of the
    // scroll counts as 1.
    ++m.upArrowTimer;
    ++m.downArrowTimer;
}

// Only one of the two handlers runs in a frame, so the confirm that selects an item cannot also
// press a command in the window it opens.
void ItemScreenInput() {
    if (m.selected != 0 || m.sortQuestion) ItemWindowInput();
    else ItemListInput();
    CountArrowFrames();
}

}  // namespace


const char* PocketName(uint8_t pocket) { return pocket < 7 ? kPocketNames[pocket] : ""; }

// Gives 0 for every index without an item, so callers may look past the end of the list, as the
// drawing does with its ten cells. The limits keep a bag pocket from running into the next one.
uint16_t ItemEntryAt(int index) {
    if (index < 0) return 0;
    if (m.mode == ItemModeBuy) return index < 1024 && index < m.count[0] ? ShopBuyList[index] : 0;
    const uint8_t pocket = Pocket();
    const int position = PocketStart[pocket] + index;
    if (position >= PocketEnd[pocket] || position >= 1024) return 0;
    return Progress.itemOrder[position];
}

// With two commands and the cursor at 1 this reads slot 10 - 2 + 1 = 9. With no commands the slot
// is 10, and the answer is 0.
uint8_t CurrentItemCommand() {
    const int at = 10 - m.commandCount + m.commandCursor;
    return (at >= 0 && at < 10) ? m.commands[at] : 0;
}

int32_t ItemBuyMaximum(uint16_t item) {
    const int32_t price = Price(item);
    // A price below 1 skips the division and allows 255. With 1000 money and a price of 300 the
    // maximum is 3, or 1 when 254 are already owned.
    int64_t maximum = price < 1 ? 255 : int64_t(Progress.money) / price;
    maximum = std::min<int64_t>(maximum, 255 - GetItemCount(item));
    return int32_t(std::max<int64_t>(maximum, 0));
}

// Decides only which entries the list draws dimmed. ChooseEntry and OpenQuantityWindow make their
// own checks when an entry is confirmed.
bool ItemChoosable(uint16_t item) {
    switch (m.mode) {
    case ItemModeBattle: return BattleFlag(item);
    case ItemModeSell: return Price(item) > 0;
    case ItemModeSeal: return Role(item) == 1;
    case ItemModeInheritance: return Role(item) == 2;
    default: return true;
    }
}

// Prepares a visit; the first update does the rest of the reset. For buying, the shop's stock is
// read here and turned into flags, from which ResetItemScreen builds the list.
void OpenItemScreen(SceneId returnScene, ItemMenuMode mode, int32_t shopList) {
    m.life.state = MenuPrepare;
    m.mode = mode;
    m.returnScene = returnScene;
    m.selected = 0;
    m.windowSlide = 0;
    m.window = ItemWindowCommands;
    ItemMenuPickedItem = 0;
    QueueScreenImages(kItemDataFolder, kItemImages);
    if (mode != ItemModeBuy) return;
    std::memset(ShopBuyList, 0, sizeof ShopBuyList);
    // Cleared first, as flags left from another shop would add its items to this one.
    std::memset(ShopBuyFlags, 0, sizeof ShopBuyFlags);
    std::vector<uint32_t> ids;
    ReadShopBuyList(shopList, ids);
    for (uint32_t id : ids) {
        // The flags have 1024 places, so a larger id in the list is skipped.
        if (id >= 1024) continue;
        const uint8_t pocket = GetItemCategory(uint16_t(id));
        // Key items and ids without a pocket are never sold; a skill card only
        // while the player has none.
        if (pocket == PocketKey || pocket >= 7) continue;
        if (pocket == PocketSkill && GetItemCount(id) > 0) continue;
        ShopBuyFlags[id] = 1;
    }
}

// Runs at the start of every visit, including a return from the party menu or the town map. The
// order counts: sort, then count the pockets, then apply what the mode changes.
static void ResetItemScreen() {
    m.sortQuestion = 0;
    SortItemPocket(PocketSkill);
    m.life.fadeAlpha = 255;
    m.moving = 0;
    // Any value above 8 keeps the arrows from flashing before the first scroll.
    m.upArrowTimer = m.downArrowTimer = 255;
    // Back from a screen that a window led to (party menu, town map): the
    // window is closed, so a used item is not used again on its own.
    CloseWindow();
    for (int p = 0; p < 7; ++p) {
        m.count[p] = CountPocket(uint8_t(p));
        // The cursor may equal the count, since that index is the Back entry.
        memory.cursor[p] = std::clamp(memory.cursor[p], 0, m.count[p]);
        if (memory.scroll[p] < 0) memory.scroll[p] = 0;
        // A pocket that shrank since the last visit: its list starts on the
        // cursor's row, so the cursor shows from the first drawn frame.
        if (memory.scroll[p] > memory.cursor[p]) memory.scroll[p] = memory.cursor[p] - memory.cursor[p] % 2;
        // The bag shows all seven pockets. For the other modes they start disabled, and the switch
        // below enables the ones they use.
        m.pocketEnabled[p] = m.mode == ItemModeBag;
    }
    switch (m.mode) {
    case ItemModeHold: m.pocketEnabled[2] = m.pocketEnabled[3] = 1; break;
    case ItemModeBattle: m.pocketEnabled[1] = m.pocketEnabled[5] = 1; break;
    case ItemModeSell: m.pocketEnabled[0] = m.pocketEnabled[1] = m.pocketEnabled[2] = m.pocketEnabled[5] = 1; break;
    case ItemModeBuy:
        // Must follow the loop above, which has just filled count[0] with the bag's own number of
        // tools.
        RebuildShopList();
        memory.cursor[0] = memory.scroll[0] = 0;
        m.pocketEnabled[0] = 1;
        break;
    case ItemModeSeal:
    case ItemModeInheritance: m.pocketEnabled[0] = 1; break;
    default: break;
    }
    int p = Pocket();
    // Keeps the remembered pocket if the mode allows it, else takes the next enabled one: in
    // battle mode pocket 6 goes to 0 and then to 1.
    for (int i = 0; i < 7 && !m.pocketEnabled[p]; ++i) p = (p + 1) % 7;
    memory.pocket = uint8_t(p);
    int before = 0;
    for (int q = 0; q < p; ++q) before += m.pocketEnabled[q];
    // Sets the tab cursor directly to the place DrawItemScreen eases it towards, so it does not
    // slide in from the last visit's tab.
    m.pocketCursorX = float(66 * before);
}

// Handles one frame. The reset and the first loading step share a frame. Loading and leaving
// return before the drawing, while the fades and input end in DrawItemScreen.
void ItemSceneUpdate() {
    switch (m.life.state) {
    case MenuPrepare:
        ResetItemScreen();
        m.life.state = MenuLoad;
        [[fallthrough]];
    case MenuLoad:
        StepMenuLoad(m.life, kItemDataFolder, kItemImages);
        return;
    case MenuFadeIn:
    case MenuFadeOut:
        StepMenuFade(m.life);
        // Fading bypasses ItemScreenInput, so the arrow frames are counted here instead.
        CountArrowFrames();
        break;
    case MenuInput: ItemScreenInput(); break;
    case MenuLeave: FinishMenu(m.life, kItemImages); return;
    // An unknown state starts the screen over from the reset.
    default: m.life.state = MenuPrepare; return;
    }
    DrawItemScreen();
}
