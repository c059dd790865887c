// The item screen's picture: composed on the 480 x 360 work surface and
// stretched over the screen.
#include <cstdio>
#include <cstring>

#include "data/progress.h"
#include "data/item_ids.h"
#include "data/skill_doll.h"
#include "data/tables.h"
#include "field/player_move.h"
#include "framework/constants.h"
#include "framework/fonts.h"
#include "framework/frame_loop.h"
#include "framework/scenes.h"
#include "framework/startup.h"
#include "framework/text_draw.h"
#include "menus/items.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/text.h"
#include "platform/window.h"

namespace {

// m and img are short names for the shared records. The drawing changes only the eased positions
// in m and leaves the choices to the input code.
ItemMenuStateRecord& m = ItemMenu;
const ItemImagesRecord& img = ItemImages;

const char* Name(uint16_t item) { return TableStringAt(GetItemTable().names, item); }
// An id at or past kItemCount gives price 0, so the table is not read beyond its end.
int32_t Price(uint16_t item) { return item < kItemCount ? GetItemTable().price[item] : 0; }
uint32_t Black() { return MakeColor(0, 0, 0); }

uint32_t CategoryColour(uint8_t category) {
    if (category == PocketTools) return MakeColor(192, 32, 32);
    if (category == PocketHealing) return MakeColor(32, 32, 192);
    return Black();
}

// rightX is the right edge of the text. The value is passed as a long long, so the format must
// hold exactly one %lld.
void DrawNumber(int rightX, int y, int font, const char* format, int64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, format, (long long)value);
    DrawTextRightAligned(rightX, font, text, y, Black());
}

// Draws ten cells, two to a row, starting at the scroll position. Cell 5 is the right column of
// the third row: x = 11 + 226 = 237, y = 58 + 49 * 2 = 156.
void DrawList() {
    const uint8_t pocket = ItemScreenMemory.pocket < 7 ? ItemScreenMemory.pocket : 0;
    const int scroll = ItemScreenMemory.scroll[pocket];
    const int cursor = ItemScreenMemory.cursor[pocket];
    // In buy mode the list holds the shop's items, so the skill names and their colours are left
    // out even for skill cards.
    const bool skill = pocket == PocketSkill && m.mode != ItemModeBuy;
    bool backDrawn = false;
    for (int i = 0; i < 10; ++i) {
        const int x = 11 + 226 * (i % 2), y = 58 + 49 * (i / 2);
        const uint16_t item = ItemEntryAt(scroll + i);
        if (item == 0) {
            // The first empty entry is the Back cell, the one on which confirm leaves the screen.
            // The empty entries after it get a blank cell.
            if (!backDrawn) {
                DrawImage(x, y, img.itemBase[4], 1);
                DrawText(x + 8, y + 6, "Back", Black(), GetLargeFont(0));
                backDrawn = true;
            } else {
                DrawImage(x, y, img.itemBase[0], 1);
            }
        } else {
            // The brightness is a drawing state that stays set. It goes back to 255 right after
            // the cell, so the text and the later cells are not dimmed too.
            if (!ItemChoosable(item)) SetDrawBrightness(128, 128, 128);
            DrawImage(x, y, img.itemBase[1], 1);
            SetDrawBrightness(255, 255, 255);
            if (skill) {
                const uint16_t id = GetItemTable().skillId[item];
                const SkillRecord& s = GetSkillData(id);
                DrawTextRightAligned(x + 176, GetSmallFont(0), TableStringAt(GetSkillNameTable().names, id),
                                     y + 30, CategoryColour(s.category));
            }
            DrawText(x + 6, y + 8, Name(item), Black(), GetMediumFont(0));
            const int owned = GetItemCount(item);
            // Skill cards and key items show their count only from two upwards; the other pockets
            // show it even for one.
            if ((pocket != PocketSkill && pocket != PocketKey) || owned >= 2) {
                char count[16];
                std::snprintf(count, sizeof count, "%d", owned);
                DrawTextCentered(x + 196, GetSmallFont(0), count, y + 30, Black());
            }
            if (m.mode == ItemModeBuy) DrawNumber(x + 174, y + 30, GetSmallFont(0), "%lld\x89\x7e", Price(item));
            // The half rounds down, as in the payment itself: an item priced 25 is offered at 12.
            if (m.mode == ItemModeSell) DrawNumber(x + 174, y + 30, GetSmallFont(0), "%lld\x89\x7e", Price(item) / 2);
        }
        if (i == cursor - scroll) {
            if (m.moving != 0) DrawImage(x + 2, y, img.sorteCsr, 1);
            else DrawImage(x, y, img.itemBase[2], 1);
        }
        // m.moving is a position in the whole item order, so the cell index is turned into one by
        // adding the pocket's start and the scroll.
        if (m.moving != 0 && m.moving == PocketStart[pocket] + scroll + i) DrawImage(x, y, img.itemBase[3], 1);
    }
    // Scroll arrows, flashing for 8 frames after a scroll: the timers count
    // the frames since it, the scroll's own frame being 1.
    const bool before = scroll > 0 && ItemEntryAt(scroll - 1) != 0;
    if (before) {
        DrawImageRotated(466, 64, 1.0, 0.0, img.pageCsr, 1);
        // The arrow is drawn a second time with additive blending to brighten it. The blend mode
        // must then go back to alpha, or the rest of the screen would be added too.
        if (m.upArrowTimer <= 8) {
            SetBlendMode(kBlendAdd, 128);
            DrawImageRotated(466, 64, 1.0, 0.0, img.pageCsr, 1);
            SetBlendMode(kBlendAlpha, 255);
        }
    }
    // The Back entry sits at index count, and the last drawn cell is scroll + 9. With 10 items and
    // scroll 0 the Back entry is cell 10, just below the view, so the arrow shows.
    if (scroll + 9 < m.count[pocket]) {
        // The skill pocket's description panel starts higher up (252 instead of 276), so its arrow
        // sits higher as well.
        const int y = pocket == PocketSkill ? 242 : 265;
        DrawImageRotated(467, y, 1.0, PI, img.pageCsr, 1);
        if (m.downArrowTimer <= 8) {
            SetBlendMode(kBlendAdd, 128);
            DrawImageRotated(467, y, 1.0, PI, img.pageCsr, 1);
            SetBlendMode(kBlendAlpha, 255);
        }
    }
}

void DrawSkillFigures(uint16_t item) {
    const uint16_t id = GetItemTable().skillId[item];
    const SkillRecord& s = GetSkillData(id);
    // The type indexes the element pictures, so a value of 18 or more draws none. The category has
    // a like check below.
    if (s.type < 18) DrawImage(10, 268, CommonImages.elements[s.type], 1);
    static const char* const kCategories[3] = {"Foc.", "Spr.", "Sta."};
    const int small = GetSmallFont(0);
    if (s.category < 3) DrawText(48, 270, kCategories[s.category], CategoryColour(s.category), small);
    char text[32];
    // A power of 0 shows as a dash instead of a number, and so does an accuracy of 0.
    if (s.power == 0) std::snprintf(text, sizeof text, "BP: -");
    else std::snprintf(text, sizeof text, "BP: %d", s.power);
    DrawText(88, 270, text, Black(), small);
    if (s.accuracy == 0) std::snprintf(text, sizeof text, "Acc: -");
    else std::snprintf(text, sizeof text, "Acc: %d", s.accuracy);
    DrawText(158, 270, text, Black(), small);
    std::snprintf(text, sizeof text, "Pri: %d", s.priority);
    DrawText(228, 270, text, Black(), small);
    std::snprintf(text, sizeof text, "SP: %d", s.sp);
    DrawText(298, 270, text, Black(), small);
    DrawWrappedText(10, 290, 368, TableStringAt(GetSkillNameTable().descriptions, id), Black(),
                    GetMediumFont(0));
}

}  // namespace

// Picks the message from the open window and its step. The text starts out empty, so a step
// without a branch, such as QuantityOpening, shows nothing for that frame.
void FormatItemMessage(char* out, int size) {
    if (size < 1) return;
    out[0] = 0;
    // The sort question is asked with no item selected, so it has to be let through here.
    if (m.selected == 0 && !m.sortQuestion) return;
    const uint16_t item = m.selected;
    const char* name = Name(item);
    const int q = m.quantity;
    switch (m.window) {
    case ItemWindowCommands: FormatMenuLine(out, size, "What will %s do?", name); break;
    case ItemWindowUse:
        // A refused repel names the one used last, which is still working and may be another kind
        // than the selected item.
        if (m.useStep != ItemUseRefused) FormatMenuLine(out, size, "What will %s do?", name);
        else if (IsRepelItem(item))
            FormatMenuLine(out, size, "The %s you used is still in\\neffect!", Name(PlayerMoveState.lastRepelItem));
        else if (item == kTravelItem)
            FormatMenuLine(out, size, "A distant voice echoed...\\n\"There's a time and place for everything.\"");
        else FormatMenuLine(out, size, "Can't be used now!");
        break;
    case ItemWindowThrow:
        // The pause and the question share one text, so the message stays the same when the yes/no
        // commands appear.
        if (m.throwStep == QuantityChoosing) FormatMenuLine(out, size, "How many will you throw away?\\n(Press the B button to cancel)");
        else if (m.throwStep == QuantityPausing || m.throwStep == QuantityAsking)
            FormatMenuLine(out, size, "Are you sure you want to throw away\\n%s x%d?", name, q);
        else if (m.throwStep == QuantityDone) FormatMenuLine(out, size, "Threw away %s x%d.", name, q);
        break;
    case ItemWindowSell:
        if (m.sellStep == QuantityChoosing) FormatMenuLine(out, size, "How many will you sell?\\n(Press the B button to cancel)");
        else if (m.sellStep == QuantityPausing || m.sellStep == QuantityAsking)
            FormatMenuLine(out, size, "You can sell %s x%d.\\nWould that be OK?", name, q);
        else if (m.sellStep == QuantityDone) FormatMenuLine(out, size, "You turned over %s x%d.", name, q);
        else if (m.sellStep == QuantityRefused) FormatMenuLine(out, size, "Oh, no. I can't buy that.");
        break;
    case ItemWindowBuy:
        if (m.buyStep == QuantityChoosing) FormatMenuLine(out, size, "How many would you like?\\n(Press the B button to cancel)");
        else if (m.buyStep == QuantityDone) FormatMenuLine(out, size, "Thank you for your purchase of\\n%s x%d!", name, q);
        else if (m.buyStep == QuantityRefused) FormatMenuLine(out, size, "You don't have enough money!");
        else if (m.buyStep == QuantityTooMany) FormatMenuLine(out, size, "You're carrying too many!");
        break;
    case ItemWindowSort:
        FormatMenuLine(out, size, "Do you want to automatically sort by\\n%s?", PocketName(ItemScreenMemory.pocket));
        break;
    default: break;
    }
}

// Composes from back to front: list, item window, pocket bar, message, commands. The two slides
// advance inside this function, so they move only on frames that are drawn.
void DrawItemScreen() {
    if (GetWindowActiveFlag() == 0 && GetWindowModeFlag() == 0) return;
    if (DrawFrameFlag == 0) return;
    const uint8_t pocket = ItemScreenMemory.pocket < 7 ? ItemScreenMemory.pocket : 0;
    // The same test by which ItemScreenInput sends the keys to a window, so what is shown matches
    // what reacts.
    const bool open = m.selected != 0 || m.sortQuestion;
    SetDrawTarget(HalfScreen);
    ClearDrawTarget();
    DrawImageStretched(0, 0, 480, 360, img.back[pocket], 1);
    DrawList();
    // Half-transparent black goes over the background and the list only. The window and the pocket
    // bar are drawn later and keep their full brightness.
    if (m.selected != 0) {
        FillImage(FadeOverlay, 0, 0, 0, 128);
        DrawImage(0, 0, FadeOverlay, 1);
    }
    // The window rises by 55 while an item is selected, from y 276 to 221, and sinks back once the
    // selection is cleared.
    EaseThird(m.windowSlide, m.selected != 0 ? 55.0f : 0.0f);
    const bool skillPanel = pocket == PocketSkill && m.selected == 0;
    // The window's corner is the whole part of where the slide has got to.
    const int y = int(float(skillPanel ? 252 : 276) - m.windowSlide);
    DrawImage(0, y, img.selectBase, 1);
    if (m.selected != 0) {
        DrawImage(16, y + 6, img.itemBase[1], 1);
        DrawText(24, y + 12, Name(m.selected), Black(), GetMediumFont(0));
        char count[16];
        std::snprintf(count, sizeof count, "%d", GetItemCount(m.selected));
        DrawTextCentered(212, GetSmallFont(0), count, y + 36, Black());
        if (m.mode == ItemModeSell) DrawNumber(190, y + 36, GetSmallFont(0), "%lld\x89\x7e", Price(m.selected) / 2);
        if (m.mode == ItemModeBuy) DrawNumber(190, y + 36, GetSmallFont(0), "%lld\x89\x7e", Price(m.selected));
    }
    if (m.quantityShown) {
        DrawImage(293, y + 6, img.numBase, 1);
        if (m.mode == ItemModeSell || m.mode == ItemModeBuy) {
            DrawImage(316, y + 34, img.priceBase, 1);
            // The price is halved before it is multiplied, as in the payment: 3 pieces priced 25
            // show 36, not 37.
            const int64_t unit = m.mode == ItemModeSell ? Price(m.selected) / 2 : Price(m.selected);
            DrawNumber(439, y + 33, GetLargeFont(0), "%lld", unit * m.quantity);
        }
        DrawNumber(439, y + 9, GetLargeFont(0), "x%lld", m.quantity);
    }
    DrawImageStretched(0, 0, 480, 55, img.genreBase, 1);
    // The sell bar goes beneath the pocket tabs. The buy bar further down is drawn after the tabs
    // and their cursor, and so lies over them.
    if (m.mode == ItemModeSell) {
        DrawImageStretched(0, 0, 480, 55, img.sellBase, 1);
        DrawNumber(440, 18, GetLargeFont(0), "%lld", Progress.money);
    }
    int before = 0, x = 11;
    for (int p = 0; p < 7; ++p) {
        // Disabled pockets take up no room: the enabled tabs stand side by side, 66 apart.
        if (!m.pocketEnabled[p]) continue;
        DrawImage(x, 12, img.genreMenu[p], 1);
        x += 66;
    }
    // Counts the enabled tabs to the left of the current one. In battle mode only pockets 1 and 5
    // are enabled, so pocket 5 puts the cursor at 66.
    for (int p = 0; p < pocket; ++p) before += m.pocketEnabled[p];
    EaseThird(m.pocketCursorX, float(66 * before));
    // The cursor's own x (0 for the first tab, which is drawn from x 11): its
    // halves bracket the tab from 6 to 77.
    const int cx = int(m.pocketCursorX);
    DrawImageRotated(cx + 12, 27, 1.0, 0.0, img.genreCsr, 1);
    DrawImageRotated(cx + 71, 27, 1.0, 0.0, img.genreCsr, 1, 1);
    if (m.mode == ItemModeBuy) {
        DrawImageStretched(0, 0, 480, 55, img.buyBase, 1);
        DrawNumber(440, 18, GetLargeFont(0), "%lld", Progress.money);
    }
    if (skillPanel) DrawImage(0, 232, img.footer2, 1);
    else DrawImage(0, 276, img.footer1, 1);
    if (open) {
        char message[192];
        FormatItemMessage(message, sizeof message);
        DrawWrappedText(10, 290, 365, message, Black(), GetLargeFont(0));
    } else if (const uint16_t item = ItemEntryAt(ItemScreenMemory.cursor[pocket]); item != 0) {
        // On the Back entry the item is 0 and no description is drawn. In buy mode a skill card
        // gets its item description instead of the skill's figures.
        if (pocket == PocketSkill && m.mode != ItemModeBuy) DrawSkillFigures(item);
        else
            DrawWrappedText(10, 290, 368, TableStringAt(GetItemTable().descriptions, item), Black(), GetMediumFont(0));
    }
    if (open) {
        // Commands fill the end of a ten-slot array, so slot 9 is the bottom row. With Use and
        // Cancel, Cancel is drawn at y 320 and Use above it at 282.
        for (int i = 0; i < m.commandCount && i < 10; ++i) DrawImage(378, 320 - 38 * i, img.command[m.commands[9 - i] % 10], 1);
        // The cursor counts from the top and the rows from the bottom: cursor 0 of two commands is
        // row 1, y 282.
        const int row = m.commandCount - 1 - m.commandCursor;
        if (row >= 0) DrawImage(378, 320 - 38 * row, img.commandCsr, 1);
    }
    // The finished picture is doubled to 960 x 720. The fade goes on afterwards, so it covers
    // everything drawn here.
    SetDrawTarget(MainScreen);
    DrawImageStretched(0, 0, 960, 720, HalfScreen, 0);
    DrawFadeOverlay(m.life.fadeAlpha);
}
