#include "menus/party_menu.h"

#include <cstring>
#include <iterator>

#include "battle/battle_state.h"
#include "battle/skill_usability.h"
#include "battle_net/command_exchange.h"
#include "battle_scene/menu_field_links.h"
#include "data/data_paths.h"
#include "data/item_ids.h"
#include "data/progress.h"
#include "data/puppet_make.h"
#include "data/scrambler.h"
#include "data/skill_doll.h"
#include "data/tables.h"
#include "framework/scenes.h"
#include "framework/sound.h"
#include "menus/status_screen.h"
#include "menus/training.h"

static void ConvertEffortToPP(PuppetSlot& slot);

static void RaiseLevelByOne(PuppetSlot& slot);

PartyMenuStateRecord PartyMenu;
PartyMenuImagesRecord PartyMenuImages;

namespace {

PartyMenuStateRecord& m = PartyMenu;

// Set by a command decided in this frame's input: the time limit after the
// input then waits for the next frame.
bool g_commandDecided = false;

constexpr int kMessageFrames = 60;
constexpr int kGiveMessageFrames = 90;
constexpr int kSwapEndFrames = 7;

const ScreenImage kPartyMenuImages[] = {
    {"menu\\box.png", &PartyMenuImages.box},
    {"menu\\slcBox1.png", &PartyMenuImages.slcBox1},
    {"menu\\slcBox2.png", &PartyMenuImages.slcBox2},
    {"menu\\slcBox3.png", &PartyMenuImages.slcBox3},
    {"menu\\btlBox.png", &PartyMenuImages.btlBox},
    {"menu\\btlSlcBox1.png", &PartyMenuImages.btlSlcBox1},
    {"menu\\btlSlcBox2.png", &PartyMenuImages.btlSlcBox2},
    {"menu\\btlSlcBox3.png", &PartyMenuImages.btlSlcBox3},
    {"menu\\hpBase.png", &PartyMenuImages.hpBase},
    {"menu\\hpBarG.png", &PartyMenuImages.hpBarG},
    {"menu\\hpBarB.png", &PartyMenuImages.hpBarB},
    {"menu\\hpBarR.png", &PartyMenuImages.hpBarR},
    {"menu\\hpBarY.png", &PartyMenuImages.hpBarY},
    {"menu\\expBar.png", &PartyMenuImages.expBar},
    {"menu\\messageBox.png", &PartyMenuImages.messageBox},
    {"menu\\command.png", PartyMenuImages.command, ScreenImageKind::Divided, 13, 2, 7, 73, 38},
    {"menu\\commandCsr.png", &PartyMenuImages.commandCsr},
    {"menu\\battleIcon.png", &PartyMenuImages.battleIcon},
};

PuppetSlot* Slot(int index) { return (index >= 0 && index < 6) ? PartyMenuSlots[index] : nullptr; }
PuppetSlot& CursorSlot() { return *Slot(m.cursor); }

PuppetRecord Decode(const PuppetSlot& slot) {
    PuppetRecord record{};
    DecodePuppetRecord(&slot.stored, &record);
    return record;
}

void SetCommands(std::initializer_list<uint8_t> ids) {
    std::memset(m.commands, 0, sizeof m.commands);
    const int n = int(ids.size());
    int i = 5 - n;
    for (uint8_t id : ids) m.commands[i++] = id;
    m.commandCount = n;
    m.commandCursor = 0;
}

void ToFieldCommandWindow() {
    m.layer = PartyLayerList;
    m.subMode = PartySubCommands;
    SetCommands({CommandStatus, CommandSwap, CommandItem, CommandTrain, CommandReturn});
    m.commandCursor = 2;  // Item
}

void CloseWithoutChoice(SceneId nextScene) {
    PartyMenuResult = 255;
    PartyMenuCancelled = 1;
    LeaveMenuTo(m.life, nextScene);
}

void Answer(int index) {
    PartyMenuResult = uint8_t(index);
    LeaveMenuTo(m.life, m.returnScene);
}

// --- Skill cards ---------------------------------------------------------------------------

bool IsExclusiveCardSkill(uint16_t skill) {
    if (skill == 0) return false;
    const ItemTable& items = GetItemTable();
    for (int item = kFirstExclusiveCardItem; item <= kLastSkillCard; ++item)
        if (items.skillId[item] == skill) return true;
    return false;
}

// 0 when the known skill and the card's skill both belong to the exclusive group.
int CardGroupAllows(uint16_t knownSkill) {
    return (IsExclusiveCardSkill(knownSkill) && IsExclusiveCardSkill(m.cardSkill)) ? 0 : 1;
}

int Learnability(const PuppetRecord& record) {
    if (m.item < kFirstSkillCard || m.item > kLastSkillCard) return 0;
    if (CanLearnSkillCard(m.item - kFirstSkillCard, record.species, record.style) != 1) return 0;
    for (size_t i = 0; i < sizeof record.skills / 2; ++i) {  // packed: by index
        const uint16_t skill = record.skills[i];
        if (skill != 0 && (skill == m.cardSkill || CardGroupAllows(skill) == 0)) return -1;
    }
    return 1;
}

// --- States --------------------------------------------------------------------------------

void PreparePartyMenu() {
    m.life.fadeAlpha = 255;
    m.returnFocus = 0;
    m.previousHeldItem = 0;
    PartyMenuCancelled = 0;
    m.swapStep = PartySwapIdle;
    m.swapSource = m.swapTarget = 0;
    CompactParty();
    m.count = 0;
    for (int i = 0; i < 6; ++i) {
        m.rowOffset[i] = 0;
        m.shownHp[i] = 0;
        m.learnability[i] = 0;
        PuppetSlot* slot = Slot(i);
        if (slot == nullptr) continue;
        const PuppetRecord record = Decode(*slot);
        const int maxHp = PartySlotMaxHp(*slot);
        if (maxHp > 0) m.shownHp[i] = float(double(slot->hp) * kHpBarWidth / maxHp);
        if (record.species == 0) continue;
        ++m.count;
        if (m.mode == PartyModeSkillCard) m.learnability[i] = Learnability(record);
    }
    m.life.state = MenuLoad;
}

void SlideRows() {
    for (int i = 0; i < 6; ++i)
        ApproachRow(m.rowOffset[i], (i == m.cursor && !m.returnFocus) ? kRowRaised : 0.0f, 3.0f);
}

// --- List ----------------------------------------------------------------------------------

// From the field, SPACE or S closes this menu and the pause menu with it.
void CloseAllOnRequest() {
    if (m.returnScene == FieldScene && (MenuPress(ButtonSpace) || MenuPress(ButtonMenu))) {
        CloseAllMenusFlag = 1;
        CloseWithoutChoice(FieldScene);
        PlaySoundEffect(SoundCancel);
    }
}

// The keys of a frame take their turn in this order, each where the earlier
// ones left the list: right and left move the focus, confirm or cancel on the
// Return button closes the menu, up and down move the cursor, confirm opens
// the doll's commands (or starts the mode's use of it), cancel closes the
// menu, and the close-all buttons act when neither confirm nor cancel did.
// Once the menu has begun to leave, or a doll has been taken for an item, the
// keys after that wait for another frame.
void PartyListInput() {
    if (m.cancellable) {
        if (MenuPress(ButtonRight)) {
            m.returnFocus = 1;
            PlaySoundEffect(SoundCursor);
        }
        if (MenuPress(ButtonLeft)) {
            m.returnFocus = 0;
            PlaySoundEffect(SoundCursor);
        }
    }
    if (m.returnFocus && (MenuPress(ButtonConfirm) || MenuPress(ButtonCancel))) {
        CloseWithoutChoice(m.returnScene);
        PlaySoundEffect(SoundCancel);
        return;
    }
    StepWrappingList(m.cursor, m.count);
    bool acted = false;  // confirm or cancel did something
    if (MenuPress(ButtonConfirm)) {
        acted = true;
        switch (m.mode) {
        case PartyModeField:
            SetCommands({CommandStatus, CommandSwap, CommandItem, CommandTrain, CommandReturn});
            break;
        case PartyModeEventPick:
        case PartyModeReincarnation: SetCommands({CommandChoose, CommandStatus, CommandReturn}); break;
        case PartyModeBattle: SetCommands({CommandSwitch, CommandStatus, CommandReturn}); break;
        case PartyModeUseItem:
        case PartyModeBattleItem:
            m.subMode = PartySubUseItem;
            m.useStep = PartyUseApplying;
            return;
        case PartyModeGiveItem:
            m.subMode = PartySubGiveItem;
            m.giveStep = PartyGiveExchanging;
            PlaySoundEffect(SoundConfirm);
            return;
        case PartyModeSkillCard:
            if (m.learnability[m.cursor] == 1) {
                ReinforcePendingSkill = m.cardSkill;
                LeaveMenuTo(m.life, ReinforceScene);
                OpenReinforceScreen(ReinforceSkillCardUse);
                PlaySoundEffect(SoundConfirm);
                return;
            }
            PlaySoundEffect(SoundRefusal);  // a refusal changes nothing
            acted = false;
            break;
        default: return;
        }
        if (acted) {
            // The window opens; a cancel of the same frame still closes the menu.
            m.subMode = PartySubCommands;
            PlaySoundEffect(SoundConfirm);
        }
    }
    if (m.cancellable && MenuPress(ButtonCancel)) {
        CloseWithoutChoice(m.returnScene);
        PlaySoundEffect(SoundCancel);
        return;
    }
    if (!acted) CloseAllOnRequest();
}

// --- Command window ------------------------------------------------------------------------

// Up and down move the command cursor, cancel goes back to the list, and
// confirm then acts on the command under the cursor, also after a cancel of
// the same frame.
void PartyCommandInput() {
    StepWrappingList(m.commandCursor, m.commandCount);
    if (MenuPress(ButtonCancel)) {
        m.subMode = PartySubList;
        PlaySoundEffect(SoundCancel);
    }
    if (!MenuPress(ButtonConfirm)) return;
    PlaySoundEffect(SoundConfirm);
    const uint8_t command = CurrentPartyCommand();
    g_commandDecided = command != CommandReturn;
    // A command taken after a cancel of the same frame is still taken from the
    // window. The swap, the item window and the switch are drawn over it and
    // come back to it; Status and Train come back to the list the cancel
    // went to.
    if (command == CommandSwap || command == CommandItem || command == CommandSwitch) m.subMode = PartySubCommands;
    switch (command) {
    case CommandStatus: {
        LeaveMenuTo(m.life, StatusScene);
        ClearStatusSelection();
        StatusMode mode = StatusModeParty;
        uint8_t extra = 0;
        if (m.mode == PartyModeBattle) {
            mode = StatusModeBattleReview;
            extra = m.timed;
        } else if (m.mode == PartyModeReincarnation) {
            mode = StatusModeReincarnation;
        }
        OpenStatusScreen(uint8_t(m.cursor), PartyMenuScene, mode, extra);
        for (int i = 0; i < 6; ++i) AddStatusEntry(uint8_t(i), Slot(i));
        break;
    }
    case CommandSwap:
        m.layer = PartyLayerSwap;
        m.swapStep = PartySwapChoosing;
        m.swapSource = m.swapTarget = uint8_t(m.cursor);
        break;
    case CommandItem:
        m.layer = PartyLayerItemWindow;
        m.itemWindowStep = PartyItemWindowChoosing;
        if (Decode(CursorSlot()).heldItem != 0) SetCommands({CommandGive, CommandTake, CommandReturn});
        else SetCommands({CommandGive, CommandReturn});
        break;
    case CommandTrain:
        LeaveMenuTo(m.life, ReinforceScene);
        OpenReinforceScreen(ReinforceFromMenu);
        break;
    case CommandChoose: Answer(m.cursor); break;
    case CommandSwitch:
        m.layer = PartyLayerSwitch;
        m.switchStep = PartySwitchChecking;
        break;
    case CommandReturn: m.subMode = PartySubList; break;
    default: break;
    }
}

// --- Swap ----------------------------------------------------------------------------------

void SwapRows() {
    const int s = m.swapSource, t = m.swapTarget;
    switch (m.swapStep) {
    case PartySwapChoosing: {
        int8_t target = int8_t(m.swapTarget);
        if (StepWrappingList(target, m.count)) m.swapTarget = uint8_t(target);
        // Confirm on another row answers first, and the swap goes on: a
        // cancel of the same frame no longer calls it off.
        if (MenuPress(ButtonConfirm) && m.swapTarget != m.swapSource) {
            m.timer = 0;
            m.swapStep = PartySwapLifting;
            PlaySoundEffect(SoundConfirm);
        } else if (MenuPress(ButtonCancel)) {
            m.timer = 60;
            m.swapStep = PartySwapEnding;
            PlaySoundEffect(SoundCancel);
        }
        for (int i = 0; i < 6; ++i)
            ApproachRow(m.rowOffset[i], (i == m.swapSource || i == m.swapTarget) ? kRowRaised : 0.0f, 3.0f);
        break;
    }
    case PartySwapLifting: {
        const bool a = ApproachRow(m.rowOffset[s], kRowOutOfSight, 32.0f);
        const bool b = ApproachRow(m.rowOffset[t], kRowOutOfSight, 32.0f);
        if (a && b) {
            SwapPartySlots(uint32_t(s), uint32_t(t));
            m.cursor = int8_t(t);
            m.swapStep = PartySwapLanding;
        }
        break;
    }
    case PartySwapLanding: {
        const bool a = ApproachRow(m.rowOffset[s], kRowRaised, 32.0f);
        const bool b = ApproachRow(m.rowOffset[t], kRowRaised, 32.0f);
        if (a && b) m.swapStep = PartySwapEnding;
        break;
    }
    case PartySwapEnding:
        if (++m.timer > kSwapEndFrames) {
            m.swapStep = PartySwapIdle;
            m.layer = PartyLayerList;
        }
        break;
    default: break;
    }
}

// --- Item use ------------------------------------------------------------------------------

void ClearAilments(PuppetSlot& slot) {
    slot.ailment1 = 0;
    slot.ailment2 = 0;
    slot.slotExtra = 0;
}

// Applies the item to the cursor doll: false when it would do nothing.
bool ApplyItem(PuppetSlot& slot) {
    const int hp = slot.hp;
    const int maxHp = PartySlotMaxHp(slot);
    const bool hurtAndAlive = hp > 0 && hp < maxHp;
    if (m.item >= kFirstHPHealItem && m.item <= kLastHPHealItem) {
        static constexpr int kAmounts[] = {20, 50, 100, 200, 999};
        static_assert(std::size(kAmounts) == kLastHPHealItem - kFirstHPHealItem + 1);
        if (!hurtAndAlive) return false;
        m.healedAmount = uint16_t(HealPuppetSlot(kAmounts[m.item - kFirstHPHealItem], slot));
        return true;
    }
    switch (m.item) {
    // The healed amount is only the HP items': their message names it.
    case kFullHealItem:
        if (!hurtAndAlive) return false;
        HealPuppetSlot(999, slot);
        ClearAilments(slot);
        return true;
    case kHalfReviveItem:
        if (hp != 0) return false;
        HealPuppetSlot(maxHp / 2 > 0 ? maxHp / 2 : 1, slot);
        ClearAilments(slot);
        return true;
    case kFullReviveItem:
        if (hp != 0) return false;
        HealPuppetSlot(999, slot);
        ClearAilments(slot);
        return true;
    case kAilmentCureItem:
        if (slot.ailment1 == 0 && slot.ailment2 == 0) return false;
        ClearAilments(slot);
        return true;
    case kLevelUpItem:
        if (slot.level >= kMaxLevel) return false;
        RaiseLevelByOne(slot);
        return true;
    case kEffortResetItem: {
        const PuppetRecord record = Decode(slot);
        int sum = 0;
        for (uint8_t e : record.effort) sum += e;
        if (sum < 1) return false;
        ConvertEffortToPP(slot);
        return true;
    }
    default: return false;
    }
}

void BackToList() {
    m.layer = PartyLayerList;
    m.subMode = PartySubList;
    m.useStep = PartyUseApplying;
}

void UseItemOnCursorDoll() {
    switch (m.useStep) {
    case PartyUseApplying:
        m.timer = 0;
        m.useStep = ApplyItem(CursorSlot()) ? PartyUseApplied : PartyUseNoEffect;
        break;
    case PartyUseApplied:
        if (m.timer == 0) {
            RemoveItem(1, m.item);
            PlaySoundEffect(SoundHeal);
        }
        if (++m.timer > kMessageFrames) {
            m.timer = 0;
            if (m.mode == PartyModeBattleItem) m.useStep = PartyUseBackToBattle;
            else if (GetItemCount(m.item) > 0) BackToList();
            else m.useStep = PartyUseUsedUp;
        }
        break;
    case PartyUseNoEffect:
        if (m.timer == 0) PlaySoundEffect(SoundConfirm);
        if (++m.timer > kMessageFrames || MenuPress(ButtonConfirm)) BackToList();
        break;
    case PartyUseUsedUp:
    case PartyUseBackToBattle:
        if (++m.timer > kMessageFrames || MenuPress(ButtonConfirm))
            LeaveMenuTo(m.life, m.useStep == PartyUseBackToBattle ? BattleScene : m.returnScene);
        break;
    default: break;
    }
}

// --- Item window and giving ----------------------------------------------------------------

void PartyItemCommandInput() {
    if (m.itemWindowStep == PartyItemWindowPicking) {
        m.itemWindowStep = PartyItemWindowChoosing;
        if (m.item != 0) {
            m.layer = PartyLayerList;
            m.subMode = PartySubGiveItem;
            m.giveStep = PartyGiveExchanging;
        }
        return;
    }
    // A move and confirm together act on the command moved to. Confirm goes
    // before cancel: Give and Take decide, and Return is cancel's own way back.
    StepWrappingList(m.commandCursor, m.commandCount);
    const bool confirm = MenuPress(ButtonConfirm);
    const uint8_t command = CurrentPartyCommand();
    if ((confirm && command == CommandReturn) || (!confirm && MenuPress(ButtonCancel))) {
        ToFieldCommandWindow();
        PlaySoundEffect(SoundCancel);
        return;
    }
    if (!confirm) return;
    PlaySoundEffect(SoundConfirm);
    if (command == CommandGive) {
        m.itemWindowStep = PartyItemWindowPicking;
        m.item = 0;
        LeaveMenuTo(m.life, ItemScene);
        OpenItemMenu(PartyMenuScene, ItemModeHold, 0);
    } else if (command == CommandTake) {
        m.item = 0;
        m.layer = PartyLayerList;
        m.subMode = PartySubGiveItem;
        m.giveStep = PartyGiveExchanging;
    }
}

void EndGiveFlow() {
    m.giveStep = PartyGiveExchanging;
    if (m.mode == PartyModeGiveItem) LeaveMenuTo(m.life, m.returnScene);
    else ToFieldCommandWindow();
}

void PartyGiveItemStep() {
    PuppetSlot& slot = CursorSlot();
    if (m.giveStep == PartyGiveExchanging) {
        m.previousHeldItem = Decode(slot).heldItem;
        // The old item goes back to the bag first; when the bag cannot take
        // it (255 owned), the exchange is refused and nothing changes.
        if (m.previousHeldItem != 0 && AddItem(1, m.previousHeldItem) != 0) {
            PlaySoundEffect(SoundRefusal);
            m.previousHeldItem = 0;
            EndGiveFlow();
            return;
        }
        SetPuppetHeldItem(slot, m.item);
        if (m.item != 0) RemoveItem(1, m.item);
        m.timer = 0;
        m.giveStep = PartyGiveShowing;
        return;
    }
    if (++m.timer > kGiveMessageFrames || MenuPress(ButtonConfirm) || MenuPress(ButtonCancel)) EndGiveFlow();
}

// --- Battle switch and the time limit ------------------------------------------------------

void SendInCursorDoll() {
    if (m.switchStep == PartySwitchChecking) {
        const BattleSide& own = GetBattleSide(0);
        if (CursorSlot().hp <= 0) m.switchStep = PartySwitchFainted;
        else if (m.cursor == own.activeIndex) m.switchStep = PartySwitchAlreadyIn;
        else if (CanBattlerLeave(0) || !m.cancellable) m.switchStep = PartySwitchAnswering;
        else m.switchStep = PartySwitchCannotLeave;
        m.timer = 0;
        return;
    }
    if (m.switchStep == PartySwitchAnswering) {
        Answer(m.cursor);
        return;
    }
    if (++m.timer > kMessageFrames || MenuPress(ButtonConfirm) || MenuPress(ButtonCancel)) {
        m.layer = PartyLayerList;
        m.switchStep = PartySwitchChecking;
    }
}

void ApplyTimeLimit() {
    if (!m.timed || m.life.state != MenuInput || g_commandDecided || NetworkTimeLeft() > 0) return;
    if (m.cancellable) {
        CloseWithoutChoice(m.returnScene);
        return;
    }
    const uint8_t active = GetBattleSide(0).activeIndex;
    for (int i = 0; i < 6; ++i) {
        const PuppetSlot* slot = Slot(i);
        if (slot != nullptr && slot->hp > 0 && i != active) {
            Answer(i);
            return;
        }
    }
}

void PartyMenuInput() {
    g_commandDecided = false;
    switch (m.layer) {
    case PartyLayerList:
        SlideRows();
        switch (m.subMode) {
        case PartySubList: PartyListInput(); break;
        case PartySubCommands: PartyCommandInput(); break;
        case PartySubUseItem: UseItemOnCursorDoll(); break;
        case PartySubGiveItem: PartyGiveItemStep(); break;
        default: break;
        }
        break;
    case PartyLayerSwap: SwapRows(); break;
    case PartyLayerItemWindow:
        SlideRows();
        PartyItemCommandInput();
        break;
    case PartyLayerSwitch:  // the rows rest while a switch is checked
        SendInCursorDoll();
        break;
    default: break;
    }
    ApplyTimeLimit();
}

}  // namespace

uint8_t CurrentPartyCommand() {
    const int index = 5 - m.commandCount + m.commandCursor;
    return (index >= 0 && index < 5) ? m.commands[index] : 0;
}

int PartySlotMaxHp(const PuppetSlot& slot) { return GetSlotStat(0, 0, slot); }

// The level item: one level up, HP raised by the gain of max HP.
static void RaiseLevelByOne(PuppetSlot& slot) {
    const int oldMax = PartySlotMaxHp(slot);
    const int oldHp = slot.hp;
    PuppetRecord record = Decode(slot);
    const ExpTable& table = BuildExpTables();
    const int level = LevelFromExp(table, record.species, record.exp);
    slot.level = uint8_t(level);
    if (level >= kMaxLevel) return;
    ++record.levelUpCount;
    const uint8_t curve = record.species < kSpeciesCount ? GetDollSpecies(record.species).growthCurve : 0;
    record.exp = (record.species >= kSpeciesCount || curve >= kGrowthCurveCount) ? 0 : table.threshold[curve][level + 1];
    EncodePuppetRecord(&slot.stored, &record);
    slot.level = uint8_t(LevelFromExp(table, record.species, record.exp));
    const int newMax = PartySlotMaxHp(slot);
    int hp = oldHp + (newMax - oldMax);
    if (hp > newMax) hp = newMax;
    if (hp <= 0) hp = oldHp > 0 ? 1 : 0;
    slot.hp = int16_t(hp);
}

// The effort item: the six effort values become training points (at most
// 999); HP is capped at the new max HP.
static void ConvertEffortToPP(PuppetSlot& slot) {
    PuppetRecord record = Decode(slot);
    int pp = record.pp;
    for (uint8_t& e : record.effort) {
        pp += e;
        e = 0;
    }
    record.pp = uint16_t(pp > kMaxPP ? kMaxPP : pp);
    const int maxHp = CalcPuppetStat(record, slot.level, 0, 0);
    if (maxHp < slot.hp) slot.hp = int16_t(maxHp);
    EncodePuppetRecord(&slot.stored, &record);
    slot.level = uint8_t(LevelFromExp(BuildExpTables(), record.species, record.exp));
}

static void LoadPartyMenuImages() { QueueScreenImages(kDollImageFolder, kPartyMenuImages); }
void FreePartyMenuImages() { FreeScreenImages(kPartyMenuImages); }

void OpenPartyMenuScreen(PartyMenuMode mode, SceneId returnScene, uint8_t cancellable, uint8_t timed) {
    m.mode = mode;
    m.returnScene = returnScene;
    m.cancellable = cancellable;
    m.timed = timed;
    m.life.state = MenuPrepare;
    m.layer = PartyLayerList;
    m.subMode = PartySubList;
    m.commandCount = 0;
    // The battle's switch and its replacement after a faint open on the doll
    // in battle; every other list opens on its first row.
    const uint8_t active = GetBattleSide(0).activeIndex;
    m.cursor = int8_t(mode == PartyModeBattle && active < 6 ? active : 0);
    m.item = 0;
    LoadPartyMenuImages();
}

void PartyMenuSceneUpdate() {
    switch (m.life.state) {
    case MenuPrepare: PreparePartyMenu(); break;
    case MenuLoad: StepMenuLoad(m.life, kDollImageFolder, kPartyMenuImages); break;
    case MenuFadeIn:
    case MenuFadeOut:
        StepMenuFade(m.life);
        DrawPartyMenu();
        break;
    case MenuInput:
        PartyMenuInput();
        DrawPartyMenu();
        break;
    case MenuLeave: FinishMenu(m.life, kPartyMenuImages); break;
    default: m.life.state = MenuPrepare; break;
    }
}
