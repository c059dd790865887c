// The party menu's picture: composed on the 480 x 360 work surface and
// stretched over the screen.
#include <cstdio>
#include <cstring>

#include "battle/battle_state.h"
#include "battle_net/command_exchange.h"
#include "battle_scene/menu_field_links.h"
#include "battle_scene/doll_pictures.h"
#include "data/item_ids.h"
#include "data/puppet.h"
#include "data/scrambler.h"
#include "data/skill_doll.h"
#include "data/tables.h"
#include "framework/fonts.h"
#include "framework/frame_loop.h"
#include "framework/scenes.h"
#include "framework/startup.h"
#include "framework/text_draw.h"
#include "menus/party_menu.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/text.h"
#include "platform/window.h"

namespace {

// Drawing reads the menu through this const view. The places that write menu state, the HP bar
// easing and the hop counter, name PartyMenu directly, so a search for that name finds them.
const PartyMenuStateRecord& m = PartyMenu;
const PartyMenuImagesRecord& img = PartyMenuImages;

constexpr int kMessageSize = 64;

struct Name {
    char text[33];
};
// The zero-filled buffer supplies the terminator, because the copy takes the raw nickname bytes.
// This holds while the nickname field is at most 32 bytes long.
Name Nickname(const PuppetRecord& record) {
    Name name{};
    std::memcpy(name.text, record.nickname, sizeof record.nickname);
    return name;
}
const char* ItemName(uint16_t item) { return TableStringAt(GetItemTable().names, item); }

// Decodes the stored record into a copy, so changes to the result don't reach the party. A bad
// index or an empty slot yields an initialised record, which lets the message code pass the cursor
// or the active index without testing it first.
PuppetRecord SlotRecord(int index) {
    PuppetRecord record{};
    if (index >= 0 && index < 6 && PartyMenuSlots[index] != nullptr)
        DecodePuppetRecord(&PartyMenuSlots[index]->stored, &record);
    else
        InitPuppetRecord(record);
    return record;
}

bool BattleMode() { return m.mode == PartyModeBattle || m.mode == PartyModeBattleItem; }

// The hop of the cursor icon: half periods of 8 frames at full HP up to 40
// when fainted.
int HopHalfPeriod(int hp, int maxHp) {
    const double ratio = maxHp > 0 ? double(hp) / maxHp : 0.0;
    // Half HP gives 8 - (16 - 32) = 24 frames. HP well above the maximum would push the result to
    // zero or below, and the floor of 1 keeps the caller's modulo by 2 * h valid.
    const int h = 8 - int(32.0 * ratio - 32.0);
    return h < 1 ? 1 : h;
}

int HpBarImage(int hp, int maxHp) {
    // Multiplying avoids a division, so a maximum of 0 is harmless. The limits are strict: with
    // 100 max HP, 51 is the first green value, 50 down to 26 are yellow, and 25 or less is red.
    if (maxHp < 2 * hp) return img.hpBarG;
    if (maxHp < 4 * hp) return img.hpBarY;
    return img.hpBarR;
}

uint32_t TimerColour(int32_t ms) {
    // The limits are in milliseconds and strict, so exactly 10000 still gets the second colour and
    // the change to red comes as the clock turns to 0:09.
    if (ms < 10000) return MakeColor(255, 0, 0);
    if (ms < 30000) return MakeColor(255, 128, 0);
    return MakeColor(255, 255, 255);
}

// The slot must not be null; DrawPartyMenu checks that before calling. Every position adds the
// row's own x0, so the whole row slides as one piece during a swap.
void DrawRow(int i) {
    PuppetSlot& slot = *PartyMenuSlots[i];
    const PuppetRecord record = SlotRecord(i);
    const int x0 = int(m.rowOffset[i]);
    const int y0 = 51 * i;
    const bool swapping = m.layer == PartyLayerSwap;
    const bool listFocus = m.layer == PartyLayerList && m.subMode == PartySubList && !m.returnFocus;
    const bool active = BattleMode() && i == GetBattleSide(0).activeIndex;

    // 0 plain, 1 raised, 2 selected, 3 target on the source row
    int kind = 0;
    // While swapping, the target is tested before the source, so the row that is both gets its own
    // picture (3). Otherwise only the cursor row stands out: raised while the list has focus,
    // plain while Return has it, and selected while a command or another layer is in charge.
    if (swapping) {
        if (i == m.swapTarget) kind = m.swapTarget == m.swapSource ? 3 : 1;
        else if (i == m.swapSource) kind = 2;
    } else if (i == m.cursor) {
        kind = listFocus ? 1 : (m.returnFocus ? 0 : 2);
    }
    const int normal[4] = {img.box, img.slcBox1, img.slcBox2, img.slcBox3};
    const int battle[4] = {img.btlBox, img.btlSlcBox1, img.btlSlcBox2, img.btlSlcBox3};
    // The target row sits 3 pixels up and left even when it is also the source. Its kind is then
    // 3, which the first test alone would miss.
    const bool raised = kind == 1 || (swapping && i == m.swapTarget);
    DrawImage(raised ? 27 + x0 : 30 + x0, raised ? y0 + 7 : y0 + 10, active ? battle[kind] : normal[kind], 1);
    if (active) DrawImage(34 + x0, y0 + 14, img.battleIcon, 1);

    const int maxHp = PartySlotMaxHp(slot);
    const bool hops = i == m.cursor || (swapping && i == m.swapTarget);
    int iconY = y0 + 10;
    if (hops) {
        const int h = HopHalfPeriod(slot.hp, maxHp);
        // One hop lasts 2 * h frames, with the icon 4 pixels up in the second half. At full HP h
        // is 8, so it rests for counts 0 to 7 and is lifted for 8 to 15.
        if (m.hopCounter % (2 * h) >= h) iconY -= 4;
    }
    DrawImage(34 + x0, iconY, GetDollIconHandle(record.species), 1);
    DrawDollMarks(record, 66 + x0, y0 + 38, 220 + x0, y0 + 39);

    const uint32_t black = MakeColor(0, 0, 0);
    DrawText(84 + x0, y0 + 15, Nickname(record).text, black, GetMediumFont(0));
    if (m.mode == PartyModeSkillCard) {
        const int l = m.learnability[i];
        DrawText(84 + x0, y0 + 36, l == 1 ? "Can learn" : l == 0 ? "Can't learn" : "Already learned", black,
                 GetSmallFont(0));
    } else {
        // A lone second ailment moves to the first place so that its mark appears in the left
        // position. This changes the party slot itself, not a drawing copy.
        if (slot.ailment1 == 0 && slot.ailment2 != 0) {
            slot.ailment1 = slot.ailment2;
            slot.ailment2 = 0;
        }
        if (slot.ailment2 != 0 && slot.ailment2 < 13) DrawImage(182 + x0, y0 + 35, CommonImages.disease[slot.ailment2], 1);
        if (slot.ailment1 != 0 && slot.ailment1 < 13) DrawImage(150 + x0, y0 + 35, CommonImages.disease[slot.ailment1], 1);
        // Drawn last at the first ailment's position, so the mark for 0 HP covers that ailment's
        // mark.
        if (slot.hp == 0) DrawImage(150 + x0, y0 + 35, CommonImages.disease[10], 1);
        DrawText(84 + x0, y0 + 36, "Lv.", black, GetSmallFont(0));
        char digits[16];
        FormatFullWidthNumber(digits, sizeof digits, slot.level, 1);
        DrawText(106 + x0, y0 + 36, digits, black, GetSmallFont(0));
    }

    // HP bar: the target width behind, the shown width moving toward it.
    DrawImage(284 + x0, y0 + 31, img.hpBase, 1);
    // 30 of 60 HP gives 47.5, drawn as 47 pixels. A maximum of 0 gives an empty bar instead of a
    // division by zero.
    const float target = maxHp > 0 ? float(slot.hp * kHpBarWidth / maxHp) : 0.0f;
    float& shown = PartyMenu.shownHp[i];
    // A row out of sight takes its width at once, so a doll that lands there after a swap doesn't
    // show the previous doll's bar easing. The comparison is exact: the offset must be set to this
    // very constant.
    if (m.rowOffset[i] == kRowOutOfSight) shown = target;
    else ApproachRow(shown, target, 4.0f);
    // The order matters. After healing, this bar shows ahead of the shown width until that catches
    // up; after damage, the shown width covers it while shrinking.
    DrawImageStretched(285 + x0, y0 + 21, 285 + x0 + int(target), y0 + 25, img.hpBarB, 1);
    DrawImageStretched(285 + x0, y0 + 21, 285 + x0 + int(shown), y0 + 25, HpBarImage(slot.hp, maxHp), 1);
    char hp[16], max[16];
    FormatFullWidthNumber(hp, sizeof hp, slot.hp, 1);
    FormatFullWidthNumber(max, sizeof max, maxHp, 1);
    const int small = GetSmallFont(-2);
    DrawTextRightAligned(325 + x0, small, hp, y0 + 29, black);
    DrawTextCentered(333 + x0, small, " / ", y0 + 29, black);
    DrawTextRightAligned(380 + x0, small, max, y0 + 29, black);

    // Experience bar: the part of the way to the next level.
    const ExpTable& table = BuildExpTables();
    const uint8_t curve = GetDollSpecies(record.species).growthCurve;
    int w = 0;
    // The curve and level are checked before they index the table; if either is out of range the
    // bar stays empty.
    if (curve < kGrowthCurveCount && slot.level >= 1 && slot.level <= kMaxLevel) {
        const int64_t from = table.threshold[curve][slot.level];
        const int64_t gap = int64_t(table.threshold[curve][slot.level + 1]) - from;
        // With thresholds 1000 and 1500 and 1250 experience, the width is 99 * 250 / 500 = 49
        // pixels. The gap test prevents a division by zero where two thresholds are equal.
        if (gap > 0) w = int(99 * (int64_t(record.exp) - from) / gap);
    }
    DrawImageStretched(284 + x0, y0 + 49, 284 + x0 + w, y0 + 52, img.expBar, 1);
}

void DrawCommands() {
    // The window stays up over every layer opened from it (swap, item
    // window, a refused switch): they all keep sub-mode 1.
    if (m.subMode == PartySubCommands && m.commandCount > 0) {
        for (int k = 0; k < m.commandCount; ++k) {
            // The window is built from the bottom up: the last entry sits at y 273 and earlier
            // ones 40 pixels higher each. Three commands use entries 4, 3 and 2, at 273, 233 and
            // 193. The count must not exceed 5.
            const uint8_t id = m.commands[4 - k];
            if (id < 13) DrawImage(407, 273 - 40 * k, img.command[id], 1);
            if (m.layer == PartyLayerSwap && id == CommandSwap) {
                // A second, additive pass brightens the Swap button while the swap is running.
                // Alpha blending has to be restored, or the drawing that follows would be additive
                // too.
                SetBlendMode(kBlendAdd, 255);
                DrawImage(407, 273 - 40 * k, img.command[id], 1);
                SetBlendMode(kBlendAlpha, 255);
            }
        }
        // Cursor 0 is the top command. With three commands it lands at 313 - 120 = 193, and cursor
        // 2 at 273, matching the buttons above.
        DrawImage(407, 313 + 40 * (m.commandCursor - m.commandCount), img.commandCsr, 1);
    } else if (m.cancellable) {
        // Return takes the place of the lowest command, so it is drawn only while no command
        // window is up.
        DrawImage(407, 273, img.command[CommandReturn], 1);
        if (m.returnFocus) DrawImage(407, 273, img.commandCsr, 1);
    }
}

}  // namespace

// The first match wins: layer, then sub-mode, then the mode's general prompt. The text starts
// empty, so a step with nothing to report leaves the line blank. The size must be at least 1.
void FormatPartyMenuMessage(char* out, int size) {
    const PuppetRecord cursor = SlotRecord(m.cursor);
    const Name nick = Nickname(cursor);
    out[0] = 0;
    if (m.layer == PartyLayerSwap) {
        FormatMenuLine(out, size, "Choose where to swap. (Cancel with B)");
        return;
    }
    if (m.layer == PartyLayerItemWindow) {
        switch (CurrentPartyCommand()) {
        case CommandGive:
            if (cursor.heldItem == 0) FormatMenuLine(out, size, "Give an item.");
            else FormatMenuLine(out, size, "Swaps %s with another item.", ItemName(cursor.heldItem));
            break;
        case CommandTake: FormatMenuLine(out, size, "Places the %s in your Bag.", ItemName(cursor.heldItem)); break;
        default: FormatMenuLine(out, size, "Return."); break;
        }
        return;
    }
    if (m.layer == PartyLayerSwitch) {
        // The refusals name the doll in battle, but a fainted doll is
        // refused for itself: that one names the doll chosen.
        const Name active = Nickname(SlotRecord(GetBattleSide(0).activeIndex));
        switch (m.switchStep) {
        case PartySwitchAlreadyIn: FormatMenuLine(out, size, "%s is already in battle!", active.text); break;
        case PartySwitchFainted: FormatMenuLine(out, size, "%s has no will to fight!", nick.text); break;
        case PartySwitchCannotLeave: FormatMenuLine(out, size, "Unable to withdraw %s!", active.text); break;
        default: break;
        }
        return;
    }
    switch (m.subMode) {
    case PartySubCommands: FormatMenuLine(out, size, "What will you do with %s?", nick.text); return;
    case PartySubUseItem:
        // While the item is still being applied no branch matches and the line stays empty. The
        // result texts are chosen by item id, and only the HP healing range uses healedAmount.
        if (m.useStep == PartyUseNoEffect) {
            FormatMenuLine(out, size, "It won't have any effect!");
        } else if (m.useStep == PartyUseUsedUp) {
            FormatMenuLine(out, size, "%s was destroyed.", ItemName(m.item));
        } else if (m.useStep == PartyUseApplied || m.useStep == PartyUseBackToBattle) {
            if (m.item >= kFirstHPHealItem && m.item <= kLastHPHealItem)
                FormatMenuLine(out, size, "%s's HP was recovered by %d!", nick.text, int(m.healedAmount));
            else if (m.item == kFullHealItem) FormatMenuLine(out, size, "%s is fully healed!", nick.text);
            else if (m.item == kHalfReviveItem || m.item == kFullReviveItem) FormatMenuLine(out, size, "%s recovered from fainting!", nick.text);
            else if (m.item == kAilmentCureItem) FormatMenuLine(out, size, "%s became healthy!", nick.text);
            else if (m.item == kLevelUpItem) FormatMenuLine(out, size, "%s's level was elevated!", nick.text);
            else if (m.item == kEffortResetItem) FormatMenuLine(out, size, "%s's effect has been reset.", nick.text);
        }
        return;
    case PartySubGiveItem:
        if (m.giveStep != PartyGiveShowing) return;
        // The previous item is tested first: none before means a plain gift, none now means the
        // item was taken, and two items mean a trade.
        if (m.previousHeldItem == 0) FormatMenuLine(out, size, "%s was given.", ItemName(m.item));
        else if (m.item == 0) FormatMenuLine(out, size, "%s was taken.", ItemName(m.previousHeldItem));
        else FormatMenuLine(out, size, "Traded %s with %s.", ItemName(m.previousHeldItem), ItemName(m.item));
        return;
    default: break;
    }
    // Reached only when no layer or sub-mode above has claimed the line, which is the plain list.
    switch (m.mode) {
    case PartyModeUseItem:
    case PartyModeBattleItem:
        FormatMenuLine(out, size, "Use %s on which Puppet? (Cancel with B)", ItemName(m.item));
        break;
    case PartyModeGiveItem: FormatMenuLine(out, size, "Give %s to which Puppet? (Cancel with B)", ItemName(m.item)); break;
    case PartyModeSkillCard:
        FormatMenuLine(out, size, "Teach %s to which Puppet?", TableStringAt(GetSkillNameTable().names, m.cardSkill));
        break;
    default: FormatMenuLine(out, size, "Choose a Puppet."); break;
    }
}

void DrawDollMarks(const PuppetRecord& record, int itemX, int itemY, int styleX, int styleY, int scale) {
    const auto mark = [scale](int x, int y, int image) {
        // The normal size needs no measuring. Larger scales stretch from the same top-left corner,
        // so a 12 x 12 mark at scale 2 covers 24 x 24.
        if (scale == 1) {
            DrawImage(x, y, image, 1);
            return;
        }
        int w = 0, h = 0;
        GetImageSize(image, &w, &h);
        DrawImageStretched(x, y, x + w * scale, y + h * scale, image, 1);
    };
    if (record.heldItem != 0) mark(itemX, itemY, CommonImages.itemIcon);
    const uint8_t styleKind = GetPuppetStyle(record).kind;
    // The bound keeps an unexpected style kind from indexing past the icons; such a doll simply
    // gets no style mark.
    if (styleKind < 7) mark(styleX, styleY, CommonImages.styleIcon[styleKind]);
}

void DrawPartyMenu() {
    if (GetWindowActiveFlag() == 0 && GetWindowModeFlag() == 0) return;
    if (DrawFrameFlag == 0) return;
    // Counted after the early returns, so the hop advances per drawn frame and stands still while
    // drawing is skipped.
    ++PartyMenu.hopCounter;
    SetDrawTarget(HalfScreen);
    ClearDrawTarget();
    DrawImage(0, 0, CommonImages.menuBack, 1);
    DrawImageStretched(0, 315, 480, 357, img.messageBox, 1);
    if (m.timed) {
        // Time that has run out stays at 0:00 instead of going negative. Otherwise 61500 ms reads
        // 1:01, as parts of a second are dropped.
        int32_t left = NetworkTimeLeft();
        if (left < 0) left = 0;
        char clock[16];
        std::snprintf(clock, sizeof clock, "%d:%02d", int(left / 60000), int(left / 1000 % 60));
        DrawTextRightAligned(478, GetSmallFont(0), clock, 2, TimerColour(left));
    }
    // The limit of 6 protects the per-row arrays whatever the count says, and empty slots are
    // skipped because DrawRow dereferences its slot.
    for (int i = 0; i < m.count && i < 6; ++i)
        if (PartyMenuSlots[i] != nullptr) DrawRow(i);
    DrawCommands();
    char message[kMessageSize];
    FormatPartyMenuMessage(message, sizeof message);
    DrawTextCentered(240, GetSmallFont(0), message, 330, MakeColor(0, 0, 0));
    // The finished surface is doubled onto the main screen. The fade comes after that, so it
    // covers the whole picture.
    SetDrawTarget(MainScreen);
    DrawImageStretched(0, 0, 960, 720, HalfScreen, 0);
    DrawFadeOverlay(m.life.fadeAlpha);
}
