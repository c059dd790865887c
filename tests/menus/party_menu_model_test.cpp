// The party menu's steps beside a model written from their rules: every
// start state of every layer and sub-mode, under every set of the buttons the
// menu reads (pressed, and with up and down repeating), one frame each, over
// two visits of the menu. The whole menu record, the party, the bag, the
// answers, the screens it opens, the sounds and the frame's draw list must be
// the model's.
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "battle/skill_usability.h"
#include "battle_net/command_exchange.h"
#include "battle_scene/menu_field_links.h"
#include "data/progress.h"
#include "data/scrambler.h"
#include "draw_compare.h"
#include "key_set_runs.h"
#include "framework/frame_loop.h"
#include "framework/load_queue.h"
#include "framework/scenes.h"
#include "framework/sound.h"
#include "menu_fixture.h"
#include "menus/items.h"
#include "menus/party_menu.h"
#include "menus/status_screen.h"
#include "menus/training.h"
#include "platform/draw.h"

namespace party_menu_model_test {

// The buttons the menu reads, in the order the subsets count them.
constexpr Button kMenuButtons[] = {ButtonDown, ButtonLeft,    ButtonRight,  ButtonUp,
                                   ButtonMenu, ButtonConfirm, ButtonCancel, ButtonSpace};
constexpr int kMenuButtonCount = int(sizeof kMenuButtons / sizeof kMenuButtons[0]);

// Everything one frame of the menu may write.
struct World {
    PartyMenuStateRecord menu{};
    PuppetSlot party[6]{};
    PuppetSlot battle[6]{};
    uint8_t itemCounts[1024];
    uint16_t itemOrder[1024];
    uint8_t result, cancelled, closeAll;
    uint16_t pendingSkill;
    ReinforceStateRecord reinforce{};
    StatusSelectionRecord statusList{};
    StatusScreenRecord statusScreen{};
    ItemMenuStateRecord itemMenu{};
    uint16_t itemPicked;
    int32_t queued, overflow;
};

void Capture(World& w) {
    std::memcpy(&w.menu, &PartyMenu, sizeof w.menu);
    std::memcpy(w.party, Progress.party, sizeof w.party);
    for (int i = 0; i < 6; ++i) std::memcpy(&w.battle[i], &GetBattleSide(0).slots[i].puppet, sizeof w.battle[i]);
    std::memcpy(w.itemCounts, Progress.itemCounts, sizeof w.itemCounts);
    std::memcpy(w.itemOrder, Progress.itemOrder, sizeof w.itemOrder);
    w.result = PartyMenuResult, w.cancelled = PartyMenuCancelled, w.closeAll = CloseAllMenusFlag;
    w.pendingSkill = ReinforcePendingSkill;
    std::memcpy(&w.reinforce, &Reinforce, sizeof w.reinforce);
    std::memcpy(&w.statusList, &StatusSelection, sizeof w.statusList);
    std::memcpy(&w.statusScreen, &StatusScreen, sizeof w.statusScreen);
    std::memcpy(&w.itemMenu, &ItemMenu, sizeof w.itemMenu);
    w.itemPicked = ItemMenuPickedItem;
    w.queued = ImageLoadQueue.count, w.overflow = ImageLoadQueue.overflow;
}

void Restore(const World& w) {
    std::memcpy(&PartyMenu, &w.menu, sizeof w.menu);
    std::memcpy(Progress.party, w.party, sizeof w.party);
    for (int i = 0; i < 6; ++i) std::memcpy(&GetBattleSide(0).slots[i].puppet, &w.battle[i], sizeof w.battle[i]);
    std::memcpy(Progress.itemCounts, w.itemCounts, sizeof w.itemCounts);
    std::memcpy(Progress.itemOrder, w.itemOrder, sizeof w.itemOrder);
    PartyMenuResult = w.result, PartyMenuCancelled = w.cancelled, CloseAllMenusFlag = w.closeAll;
    ReinforcePendingSkill = w.pendingSkill;
    std::memcpy(&Reinforce, &w.reinforce, sizeof w.reinforce);
    std::memcpy(&StatusSelection, &w.statusList, sizeof w.statusList);
    std::memcpy(&StatusScreen, &w.statusScreen, sizeof w.statusScreen);
    std::memcpy(&ItemMenu, &w.itemMenu, sizeof w.itemMenu);
    ItemMenuPickedItem = w.itemPicked;
    ClearLoadQueue();
    SoundRequestQueue.length = 0;
    std::memset(SoundRequestQueue.perIdCount, 0, sizeof SoundRequestQueue.perIdCount);
}

// What differs between two worlds, "" when nothing does.
std::string Difference(const World& a, const World& b) {
    const auto same = [](const void* p, const void* q, size_t n) { return std::memcmp(p, q, n) == 0; };
    if (!same(&a.menu, &b.menu, sizeof a.menu)) {
        const PartyMenuStateRecord &x = a.menu, &y = b.menu;
        return "the menu record (code/model: state " + std::to_string(x.life.state) + "/" +
               std::to_string(y.life.state) + ", next " + std::to_string(x.life.nextScene) + "/" +
               std::to_string(y.life.nextScene) + ", layer " + std::to_string(x.layer) + "/" + std::to_string(y.layer) +
               ", sub-mode " + std::to_string(x.subMode) + "/" + std::to_string(y.subMode) + ", cursor " +
               std::to_string(x.cursor) + "/" + std::to_string(y.cursor) + ", focus " + std::to_string(x.returnFocus) +
               "/" + std::to_string(y.returnFocus) + ", command cursor " + std::to_string(x.commandCursor) + "/" +
               std::to_string(y.commandCursor) + ", swap step " + std::to_string(x.swapStep) + "/" +
               std::to_string(y.swapStep) + ", timer " + std::to_string(x.timer) + "/" + std::to_string(y.timer) + ")";
    }
    if (!same(a.party, b.party, sizeof a.party)) return "the party";
    if (!same(a.battle, b.battle, sizeof a.battle)) return "battle side 0's dolls";
    if (!same(a.itemCounts, b.itemCounts, sizeof a.itemCounts) || !same(a.itemOrder, b.itemOrder, sizeof a.itemOrder))
        return "the bag";
    if (a.result != b.result || a.cancelled != b.cancelled || a.closeAll != b.closeAll)
        return "the answer (code/model: result " + std::to_string(a.result) + "/" + std::to_string(b.result) +
               ", cancelled " + std::to_string(a.cancelled) + "/" + std::to_string(b.cancelled) + ", close all " +
               std::to_string(a.closeAll) + "/" + std::to_string(b.closeAll) + ")";
    if (a.pendingSkill != b.pendingSkill || !same(&a.reinforce, &b.reinforce, sizeof a.reinforce))
        return "the training screen";
    if (!same(&a.statusList, &b.statusList, sizeof a.statusList) ||
        !same(&a.statusScreen, &b.statusScreen, sizeof a.statusScreen))
        return "the status screen";
    if (!same(&a.itemMenu, &b.itemMenu, sizeof a.itemMenu) || a.itemPicked != b.itemPicked) return "the item screen";
    if (a.queued != b.queued || a.overflow != b.overflow) return "the load queue";
    return "";
}

// The menu's rules, one frame, on the menu record and the globals its
// services write. Kept where the code keeps a sound behaviour (the report
// names them): a give that the bag cannot take the old item back for is
// refused; a key that takes a doll for an item ends the frame's input.
struct PartyMenuModel : key_set_runs::KeyModel {
    using KeyModel::KeyModel;
    bool decided = false;
    PartyMenuStateRecord& r = PartyMenu;

    bool Press(Button b) const { return held[b] == 1; }
    bool Repeat(Button b) const { return held[b] > 0 && held[b] % 16 == 1; }
    void Sound(int id) {
        int n = 0;
        for (int s : sounds) n += s == id;
        if (n < 2) sounds.push_back(id);
    }
    PuppetSlot& Slot(int i) const { return *PartyMenuSlots[i]; }
    PuppetRecord Plain(int i) const {
        PuppetRecord p{};
        DecodePuppetRecord(&Slot(i).stored, &p);
        return p;
    }
    static void Toward(float& v, float target, float step) {
        if (std::fabs(target - v) < step) v = target;
        else v += target > v ? step : -step;
    }
    void Commands(std::initializer_list<uint8_t> ids) {
        std::memset(r.commands, 0, sizeof r.commands);
        int i = 5 - int(ids.size());
        for (uint8_t id : ids) r.commands[i++] = id;
        r.commandCount = int(ids.size());
        r.commandCursor = 0;
    }
    uint8_t Command() const { return r.commands[5 - r.commandCount + r.commandCursor]; }
    void Leave(SceneId to) { r.life.nextScene = to, r.life.state = MenuFadeOut; }
    void CloseWithoutChoice(SceneId to) { PartyMenuResult = 255, PartyMenuCancelled = 1, Leave(to); }
    void ItemCommandsBack() {  // the mode-0 window with its cursor on Item
        r.layer = PartyLayerList, r.subMode = PartySubCommands;
        Commands({CommandStatus, CommandSwap, CommandItem, CommandTrain, CommandReturn});
        r.commandCursor = 2;
    }
    void MoveWrapping(int8_t& cursor, int count) {
        if (Repeat(ButtonUp)) cursor = int8_t((cursor + count - 1) % count), Sound(2);
        if (Repeat(ButtonDown)) cursor = int8_t((cursor + 1) % count), Sound(2);
    }

    void Slide() {
        for (int i = 0; i < 6; ++i) Toward(r.rowOffset[i], i == r.cursor && !r.returnFocus ? -16.0f : 0.0f, 3.0f);
    }

    void List() {
        if (r.cancellable) {
            if (Press(ButtonRight)) r.returnFocus = 1, Sound(2);
            if (Press(ButtonLeft)) r.returnFocus = 0, Sound(2);
        }
        if (r.returnFocus && (Press(ButtonConfirm) || Press(ButtonCancel))) return CloseWithoutChoice(r.returnScene), Sound(4);
        MoveWrapping(r.cursor, r.count);
        bool confirmed = false;
        if (Press(ButtonConfirm)) {
            confirmed = true;
            switch (r.mode) {
            case PartyModeField: Commands({1, 3, 5, 7, 12}); break;
            case PartyModeEventPick:
            case PartyModeReincarnation: Commands({8, 1, 12}); break;
            case PartyModeBattle: Commands({9, 1, 12}); break;
            case PartyModeUseItem:
            case PartyModeBattleItem: r.subMode = PartySubUseItem, r.useStep = PartyUseApplying; return;
            case PartyModeGiveItem: r.subMode = PartySubGiveItem, r.giveStep = PartyGiveExchanging, Sound(3); return;
            case PartyModeSkillCard:
                if (r.learnability[r.cursor] == 1) {
                    ReinforcePendingSkill = r.cardSkill;
                    Leave(ReinforceScene);
                    OpenReinforceScreen(ReinforceSkillCardUse);
                    Sound(3);
                    return;
                }
                Sound(5), confirmed = false;
                break;
            default: return;
            }
            if (confirmed) r.subMode = PartySubCommands, Sound(3);
        }
        if (r.cancellable && Press(ButtonCancel)) return CloseWithoutChoice(r.returnScene), Sound(4);
        if (!confirmed && r.returnScene == FieldScene && (Press(ButtonSpace) || Press(ButtonMenu)))
            CloseAllMenusFlag = 1, CloseWithoutChoice(FieldScene), Sound(4);
    }

    void CommandWindow() {
        MoveWrapping(r.commandCursor, r.commandCount);
        if (Press(ButtonCancel)) r.subMode = PartySubList, Sound(4);
        if (!Press(ButtonConfirm)) return;
        Sound(3);
        const uint8_t command = Command();
        decided = command != CommandReturn;
        // The window stays under the layers drawn over it.
        if (command == CommandSwap || command == CommandItem || command == CommandSwitch) r.subMode = PartySubCommands;
        switch (command) {
        case CommandStatus: {
            Leave(StatusScene);
            ClearStatusSelection();
            const StatusMode mode = r.mode == PartyModeBattle          ? StatusModeBattleReview
                                    : r.mode == PartyModeReincarnation ? StatusModeReincarnation
                                                                       : StatusModeParty;
            OpenStatusScreen(uint8_t(r.cursor), PartyMenuScene, mode, r.mode == PartyModeBattle ? r.timed : 0);
            for (int i = 0; i < 6; ++i) AddStatusEntry(uint8_t(i), PartyMenuSlots[i]);
            break;
        }
        case CommandSwap:
            r.layer = PartyLayerSwap, r.swapStep = PartySwapChoosing;
            r.swapSource = r.swapTarget = uint8_t(r.cursor);
            break;
        case CommandItem:
            r.layer = PartyLayerItemWindow, r.itemWindowStep = PartyItemWindowChoosing;
            if (Plain(r.cursor).heldItem != 0) Commands({2, 4, 12});
            else Commands({2, 12});
            break;
        case CommandTrain: Leave(ReinforceScene), OpenReinforceScreen(ReinforceFromMenu); break;
        case CommandChoose: PartyMenuResult = uint8_t(r.cursor), Leave(r.returnScene); break;
        case CommandSwitch: r.layer = PartyLayerSwitch, r.switchStep = PartySwitchChecking; break;
        case CommandReturn: r.subMode = PartySubList; break;
        default: break;
        }
    }

    void Swap() {
        const int s = r.swapSource, t = r.swapTarget;
        switch (r.swapStep) {
        case PartySwapChoosing:
            if (Repeat(ButtonUp)) r.swapTarget = uint8_t((r.swapTarget + r.count - 1) % r.count), Sound(2);
            if (Repeat(ButtonDown)) r.swapTarget = uint8_t((r.swapTarget + 1) % r.count), Sound(2);
            if (Press(ButtonConfirm) && r.swapTarget != r.swapSource) r.timer = 0, r.swapStep = PartySwapLifting, Sound(3);
            else if (Press(ButtonCancel)) r.timer = 60, r.swapStep = PartySwapEnding, Sound(4);
            for (int i = 0; i < 6; ++i)
                Toward(r.rowOffset[i], i == r.swapSource || i == r.swapTarget ? -16.0f : 0.0f, 3.0f);
            break;
        case PartySwapLifting:
            Toward(r.rowOffset[s], -409.0f, 32.0f), Toward(r.rowOffset[t], -409.0f, 32.0f);
            if (r.rowOffset[s] == -409.0f && r.rowOffset[t] == -409.0f)
                SwapPartySlots(uint32_t(s), uint32_t(t)), r.cursor = int8_t(t), r.swapStep = PartySwapLanding;
            break;
        case PartySwapLanding:
            Toward(r.rowOffset[s], -16.0f, 32.0f), Toward(r.rowOffset[t], -16.0f, 32.0f);
            if (r.rowOffset[s] == -16.0f && r.rowOffset[t] == -16.0f) r.swapStep = PartySwapEnding;
            break;
        case PartySwapEnding:
            if (++r.timer > 7) r.swapStep = PartySwapIdle, r.layer = PartyLayerList;
            break;
        default: break;
        }
    }

    // The HP items, the full restore, the revives and the cure.
    bool Apply(PuppetSlot& slot) {
        const int hp = slot.hp, maxHp = PartySlotMaxHp(slot);
        const bool hurt = hp > 0 && hp < maxHp;
        const auto clear = [&] { slot.ailment1 = slot.ailment2 = slot.slotExtra = 0; };
        if (r.item >= 71 && r.item <= 75) {
            static const int amounts[] = {20, 50, 100, 200, 999};
            if (!hurt) return false;
            r.healedAmount = uint16_t(HealPuppetSlot(amounts[r.item - 71], slot));
            return true;
        }
        if (r.item == 76 && hurt) return HealPuppetSlot(999, slot), clear(), true;
        if (r.item == 77 && hp == 0) return HealPuppetSlot(maxHp / 2 > 0 ? maxHp / 2 : 1, slot), clear(), true;
        if (r.item == 78 && hp == 0) return HealPuppetSlot(999, slot), clear(), true;
        if (r.item == 79 && (slot.ailment1 != 0 || slot.ailment2 != 0)) return clear(), true;
        return false;
    }
    void BackToList() { r.layer = PartyLayerList, r.subMode = PartySubList, r.useStep = PartyUseApplying; }
    void UseItem() {
        switch (r.useStep) {
        case PartyUseApplying: r.timer = 0, r.useStep = Apply(Slot(r.cursor)) ? PartyUseApplied : PartyUseNoEffect; break;
        case PartyUseApplied:
            if (r.timer == 0) RemoveItem(1, r.item), Sound(8);
            if (++r.timer > 60) {
                r.timer = 0;
                if (r.mode == PartyModeBattleItem) r.useStep = PartyUseBackToBattle;
                else if (GetItemCount(r.item) > 0) BackToList();
                else r.useStep = PartyUseUsedUp;
            }
            break;
        case PartyUseNoEffect:
            if (r.timer == 0) Sound(3);
            if (++r.timer > 60 || Press(ButtonConfirm)) BackToList();
            break;
        case PartyUseUsedUp:
        case PartyUseBackToBattle:
            if (++r.timer > 60 || Press(ButtonConfirm))
                Leave(r.useStep == PartyUseBackToBattle ? BattleScene : r.returnScene);
            break;
        default: break;
        }
    }

    void ItemWindow() {
        if (r.itemWindowStep == PartyItemWindowPicking) {
            r.itemWindowStep = PartyItemWindowChoosing;
            if (r.item != 0) r.layer = PartyLayerList, r.subMode = PartySubGiveItem, r.giveStep = PartyGiveExchanging;
            return;
        }
        MoveWrapping(r.commandCursor, r.commandCount);
        if (Press(ButtonConfirm)) {
            const uint8_t command = Command();
            if (command == CommandReturn) return ItemCommandsBack(), Sound(4);
            Sound(3);
            if (command == CommandGive) {
                r.itemWindowStep = PartyItemWindowPicking, r.item = 0;
                Leave(ItemScene);
                OpenItemMenu(PartyMenuScene, ItemModeHold, 0);
            } else if (command == CommandTake) {
                r.item = 0, r.layer = PartyLayerList, r.subMode = PartySubGiveItem, r.giveStep = PartyGiveExchanging;
            }
            return;
        }
        if (Press(ButtonCancel)) ItemCommandsBack(), Sound(4);
    }

    void EndGive() {
        r.giveStep = PartyGiveExchanging;
        if (r.mode == PartyModeGiveItem) Leave(r.returnScene);
        else ItemCommandsBack();
    }
    void Give() {
        PuppetSlot& slot = Slot(r.cursor);
        if (r.giveStep == PartyGiveExchanging) {
            r.previousHeldItem = Plain(r.cursor).heldItem;
            if (r.previousHeldItem != 0 && AddItem(1, r.previousHeldItem) != 0)
                return Sound(5), r.previousHeldItem = 0, EndGive();
            SetPuppetHeldItem(slot, r.item);
            if (r.item != 0) RemoveItem(1, r.item);
            r.timer = 0, r.giveStep = PartyGiveShowing;
            return;
        }
        if (++r.timer > 90 || Press(ButtonConfirm) || Press(ButtonCancel)) EndGive();
    }

    void Switch() {
        if (r.switchStep == PartySwitchChecking) {
            if (Slot(r.cursor).hp <= 0) r.switchStep = PartySwitchFainted;
            else if (r.cursor == GetBattleSide(0).activeIndex) r.switchStep = PartySwitchAlreadyIn;
            else if (CanBattlerLeave(0) || !r.cancellable) r.switchStep = PartySwitchAnswering;
            else r.switchStep = PartySwitchCannotLeave;
            r.timer = 0;
            return;
        }
        if (r.switchStep == PartySwitchAnswering) return PartyMenuResult = uint8_t(r.cursor), Leave(r.returnScene);
        if (++r.timer > 60 || Press(ButtonConfirm) || Press(ButtonCancel))
            r.layer = PartyLayerList, r.switchStep = PartySwitchChecking;
    }

    void TimeLimit() {
        if (!r.timed || r.life.state != MenuInput || decided || NetworkTimeLeft() > 0) return;
        if (r.cancellable) return CloseWithoutChoice(r.returnScene);
        for (int i = 0; i < 6; ++i)
            if (Slot(i).hp > 0 && i != GetBattleSide(0).activeIndex) return PartyMenuResult = uint8_t(i), Leave(r.returnScene);
    }

    void Input() {
        switch (r.layer) {
        case PartyLayerList:
            Slide();
            if (r.subMode == PartySubList) List();
            else if (r.subMode == PartySubCommands) CommandWindow();
            else if (r.subMode == PartySubUseItem) UseItem();
            else if (r.subMode == PartySubGiveItem) Give();
            break;
        case PartyLayerSwap: Swap(); break;
        case PartyLayerItemWindow: Slide(), ItemWindow(); break;
        case PartyLayerSwitch: Switch(); break;
        default: break;
        }
        TimeLimit();
    }

    // One frame of scene states 2-4; the drawing is the menu's own, on the
    // record the rules left.
    void Frame() {
        switch (r.life.state) {
        case MenuFadeIn:
            if ((r.life.fadeAlpha -= 24) <= 0) r.life.fadeAlpha = 0, r.life.state = MenuInput;
            break;
        case MenuFadeOut:
            if ((r.life.fadeAlpha += 24) >= 255) r.life.fadeAlpha = 255, r.life.state = MenuLeave;
            break;
        case MenuInput: Input(); break;
        default: return;
        }
        DrawPartyMenu();
    }
};

// --- The table ---------------------------------------------------------------------------

struct Opening {
    const char* name;
    PartyMenuMode mode;
    SceneId returnScene;
    uint8_t cancellable, timed;
    uint16_t item, cardSkill;
    int32_t timeLeft;  // the network clock as the table starts
};

struct StartState {
    const char* name;
    std::function<void()> set;  // from the menu as it takes input
};

using PartyMenuRules = MenuTest;

void SetHeld(int i, uint16_t item) {
    SetPuppetHeldItem(*PartyMenuSlots[i], item);
}

std::string Subset(int mask, bool repeat) {
    static const char* names[] = {"down", "left", "right", "up", "S", "confirm", "cancel", "space"};
    std::string out;
    for (int b = 0; b < kMenuButtonCount; ++b)
        if (mask & (1 << b)) out += std::string(out.empty() ? "" : "+") + names[b];
    if (out.empty()) out = "nothing";
    return out + (repeat ? " (up and down repeating at 17)" : "");
}

TEST_F(PartyMenuRules, EveryStepFollowsItsRulesUnderEveryButtonSet) {
    // The third doll of species 2 has forgotten the card's skill: it can learn it.
    GivePartyDoll(2, 2, 8);
    PuppetRecord forgot{};
    DecodePartyPuppet(2, &forgot);
    for (size_t k = 0; k < sizeof forgot.skills / sizeof forgot.skills[0]; ++k)
        if (forgot.skills[k] == 3) forgot.skills[k] = 0;
    EncodePuppetRecord(&GetPartySlot(2)->stored, &forgot);
    GetPartySlot(1)->hp = int16_t(GetPartySlot(1)->hp - 5);
    for (int item : {65, 66, 71, 79}) AddItem(3, uint16_t(item));
    Progress.itemCounts[386] = 1;
    BattleSide& own = GetBattleSide(0);
    for (int i = 0; i < 6; ++i) own.slots[i].puppet = *GetPartySlot(uint32_t(i));
    own.slots[1].puppet.hp = 0;
    own.activeIndex = 0;

    const Opening openings[] = {
        {"pause menu", PartyModeField, FieldScene, 1, 0, 0, 0, 90000},
        {"event pick", PartyModeEventPick, FieldScene, 1, 0, 0, 0, 90000},
        {"item use", PartyModeUseItem, ItemScene, 1, 0, 71, 0, 90000},
        {"item give", PartyModeGiveItem, ItemScene, 1, 0, 66, 0, 90000},
        {"battle switch", PartyModeBattle, BattleScene, 1, 1, 0, 0, 90000},
        {"battle replacement, time out", PartyModeBattle, BattleScene, 0, 1, 0, 0, 0},
        {"battle switch, time out", PartyModeBattle, BattleScene, 1, 1, 0, 0, 0},
        {"battle item", PartyModeBattleItem, ItemScene, 1, 0, 71, 0, 90000},
        {"skill card", PartyModeSkillCard, ItemScene, 1, 0, 386, 3, 90000},
        {"reincarnation", PartyModeReincarnation, ReincarnationScene, 1, 0, 0, 0, 90000},
    };
    PartyMenuStateRecord& m = PartyMenu;
    const auto list = [&m](int cursor, int focus) {
        return [&m, cursor, focus] { m.cursor = int8_t(cursor), m.returnFocus = uint8_t(focus); };
    };
    const auto commands = [&m](int cursor, int commandCursor) {
        return [&m, cursor, commandCursor] {
            m.cursor = int8_t(cursor), m.subMode = PartySubCommands;
            static const uint8_t field[5] = {1, 3, 5, 7, 12}, pick[5] = {0, 0, 8, 1, 12}, battle[5] = {0, 0, 9, 1, 12};
            const uint8_t* ids = m.mode == PartyModeField ? field : m.mode == PartyModeBattle ? battle : pick;
            std::memcpy(m.commands, ids, 5);
            m.commandCount = m.mode == PartyModeField ? 5 : 3;
            m.commandCursor = int8_t(commandCursor);
        };
    };
    const auto swap = [&m](int step, int source, int target, float offset, int timer) {
        return [&m, step, source, target, offset, timer] {
            m.cursor = int8_t(source), m.subMode = PartySubCommands, m.layer = PartyLayerSwap;
            m.swapStep = PartySwapStep(step), m.swapSource = uint8_t(source), m.swapTarget = uint8_t(target);
            m.rowOffset[source] = m.rowOffset[target] = offset, m.timer = timer;
            static const uint8_t field[5] = {1, 3, 5, 7, 12};
            std::memcpy(m.commands, field, 5), m.commandCount = 5, m.commandCursor = 1;
        };
    };
    const auto itemWindow = [&m](uint16_t held, int commandCursor, int step, uint16_t item) {
        return [&m, held, commandCursor, step, item] {
            m.cursor = 0, m.subMode = PartySubCommands, m.layer = PartyLayerItemWindow;
            SetHeld(0, held);
            static const uint8_t holding[5] = {0, 0, 2, 4, 12}, empty[5] = {0, 0, 0, 2, 12};
            std::memcpy(m.commands, held ? holding : empty, 5), m.commandCount = held ? 3 : 2;
            m.commandCursor = int8_t(commandCursor), m.itemWindowStep = PartyItemWindowStep(step), m.item = item;
        };
    };
    const auto use = [&m](int cursor, int step, int timer) {
        return [&m, cursor, step, timer] {
            m.cursor = int8_t(cursor), m.subMode = PartySubUseItem, m.useStep = PartyUseItemStep(step), m.timer = timer;
        };
    };
    const auto give = [&m](int step, uint16_t item, uint16_t previous, int timer) {
        return [&m, step, item, previous, timer] {
            m.cursor = 0, m.subMode = PartySubGiveItem, m.giveStep = PartyGiveStep(step), m.item = item;
            m.previousHeldItem = previous, m.timer = timer;
            SetHeld(0, 65);
        };
    };
    const auto switching = [&m](int cursor, int step, int timer) {
        return [&m, cursor, step, timer] {
            m.cursor = int8_t(cursor), m.subMode = PartySubCommands, m.layer = PartyLayerSwitch;
            m.switchStep = PartySwitchStep(step), m.timer = timer;
        };
    };
    const auto fade = [&m](MenuState state, int alpha) {
        return [&m, state, alpha] { m.life.state = state, m.life.fadeAlpha = alpha, m.life.nextScene = m.returnScene; };
    };

    const auto statesOf = [&](const Opening& o) {
        std::vector<StartState> s;
        s.push_back({"list, first row", list(0, 0)});
        s.push_back({"list, last row", list(2, 0)});
        if (o.cancellable) s.push_back({"Return button", list(1, 1)});
        switch (o.mode) {
        case PartyModeField:
            for (int c = 0; c < 5; ++c) s.push_back({"command window", commands(1, c)});
            s.push_back({"swap, target on the source", swap(1, 1, 1, -10.0f, 0)});
            s.push_back({"swap, target below", swap(1, 1, 2, -16.0f, 0)});
            s.push_back({"swap, lifting", swap(2, 0, 2, -390.0f, 0)});
            s.push_back({"swap, landing", swap(3, 0, 2, -40.0f, 0)});
            s.push_back({"swap, ending", swap(4, 0, 2, -16.0f, 7)});
            for (int c = 0; c < 3; ++c) s.push_back({"item window, holding", itemWindow(65, c, 0, 0)});
            for (int c = 0; c < 2; ++c) s.push_back({"item window, empty-handed", itemWindow(0, c, 0, 0)});
            s.push_back({"back from the bag with an item", itemWindow(0, 0, 1, 66)});
            s.push_back({"back from the bag without", itemWindow(0, 0, 1, 0)});
            s.push_back({"taking", give(0, 0, 0, 0)});
            s.push_back({"taken, first frame", give(1, 0, 65, 0)});
            s.push_back({"taken, last frame", give(1, 0, 65, 90)});
            s.push_back({"fading in", fade(MenuFadeIn, 120)});
            s.push_back({"fading out", fade(MenuFadeOut, 240)});
            break;
        case PartyModeEventPick:
        case PartyModeReincarnation:
            for (int c = 0; c < 3; ++c) s.push_back({"command window", commands(0, c)});
            break;
        case PartyModeUseItem:
            s.push_back({"use on a hurt doll", use(1, 0, 0)});
            s.push_back({"use on a doll it can't help", use(0, 0, 0)});
            s.push_back({"used, first frame", use(1, 1, 0)});
            s.push_back({"used, last frame", use(1, 1, 60)});
            s.push_back({"no effect, first frame", use(0, 10, 0)});
            s.push_back({"no effect, later", use(0, 10, 3)});
            s.push_back({"used up", use(0, 100, 10)});
            break;
        case PartyModeGiveItem:
            s.push_back({"giving to a doll that holds one", give(0, 66, 0, 0)});
            s.push_back({"given", give(1, 66, 65, 4)});
            break;
        case PartyModeBattle:
            for (int c = 0; c < 3; ++c) s.push_back({"command window", commands(2, c)});
            s.push_back({"switch to the active doll", switching(0, 0, 0)});
            s.push_back({"switch to a fainted doll", switching(1, 0, 0)});
            s.push_back({"switch to a bench doll", switching(2, 0, 0)});
            s.push_back({"already in battle", switching(0, 1, 0)});
            s.push_back({"no will to fight", switching(1, 2, 59)});
            s.push_back({"unable to withdraw", switching(2, 3, 60)});
            s.push_back({"answering", switching(2, 10, 0)});
            break;
        case PartyModeBattleItem:
            s.push_back({"used, last frame", use(0, 1, 60)});
            s.push_back({"back to the battle", use(0, 101, 0)});
            break;
        default: break;
        }
        return s;
    };

    int32_t held[kButtonCount] = {};
    int compared = 0;
    World start{}, code{}, model{};
    for (const Opening& o : openings) {
        for (int visit = 0; visit < 2; ++visit) {
            SCOPED_TRACE(std::string(o.name) + (visit ? ", second visit" : ", first visit"));
            StartNetworkTimer(90000);
            OpenMenu(o.mode, o.returnScene, o.cancellable, o.timed, o.item, o.cardSkill);
            StartNetworkTimer(o.timeLeft);
            World opened{};
            Capture(opened);
            for (const StartState& state : statesOf(o)) {
                Restore(opened);
                state.set();
                Capture(start);
                for (int repeat = 0; repeat < 2; ++repeat) {
                    for (int mask = 0; mask < (1 << kMenuButtonCount); ++mask) {
                        if (repeat && !(mask & 0x9)) continue;  // repeating needs up or down
                        for (int b = 0; b < kButtonCount; ++b) InputState.keyCounters[LiveKeyConfig.keyCodes[b]] = 0;
                        std::memset(held, 0, sizeof held);
                        for (int b = 0; b < kMenuButtonCount; ++b) {
                            if (!(mask & (1 << b))) continue;
                            const Button button = kMenuButtons[b];
                            held[button] = repeat && (button == ButtonUp || button == ButtonDown) ? 17 : 1;
                            InputState.keyCounters[LiveKeyConfig.keyCodes[button]] = held[button];
                        }
                        DrawFrameFlag = 1;
                        PartyMenuModel rules(held);
                        const key_set_runs::FrameBothWays frame =
                            key_set_runs::RunFromStart(start, code, model, PartyMenuSceneUpdate, rules);

                        ++compared;
                        const std::string where = std::string(state.name) + ", " + Subset(mask, repeat);
                        const std::string differs = Difference(code, model);
                        EXPECT_EQ(differs, "") << where;
                        frame.ExpectSoundsAndDrawing(rules.sounds, where);
                        if (HasFailure()) break;
                    }
                    if (HasFailure()) break;
                }
                if (HasFailure()) break;
            }
            for (int b = 0; b < kButtonCount; ++b) InputState.keyCounters[LiveKeyConfig.keyCodes[b]] = 0;
            // The visit ends as the menu leaves: toward its return scene.
            Restore(opened);
            StartNetworkTimer(90000);
            LeaveMenuTo(PartyMenu.life, o.returnScene);
            EXPECT_EQ(RunUntilLeft(), o.returnScene);
            if (HasFailure()) return;
        }
    }
    EXPECT_GT(compared, 40000);
}

}  // namespace party_menu_model_test
