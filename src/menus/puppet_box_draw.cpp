// The puppet box's picture: composed at half size on the 480 x 360 work
// surface and stretched over the screen.
#include <cstdio>
#include <cstring>

#include "battle_scene/doll_pictures.h"
#include "data/progress.h"
#include "data/scrambler.h"
#include "data/skill_doll.h"
#include "data/tables.h"
#include "framework/fonts.h"
#include "framework/frame_loop.h"
#include "framework/scenes.h"
#include "framework/startup.h"
#include "framework/text_draw.h"
#include "menus/puppet_box.h"
#include "menus/status_screen.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "platform/window.h"

namespace {

// Both names are const references, so this code can read the box state and its images but cannot
// change them through these names.
const PuppetBoxStateRecord& b = PuppetBox;
const PuppetBoxImagesRecord& img = PuppetBoxImages;

PuppetRecord Decode(const StoredPuppet& stored) {
    PuppetRecord record{};
    DecodePuppetRecord(&stored, &record);
    return record;
}

void Nickname(char* out, int size, const PuppetRecord& record) {
    // The buffer is one byte longer than the 32 copied and starts zeroed, so a species name that
    // fills all 32 bytes still ends in a terminator.
    char species[33] = {};
    std::memcpy(species, GetDollSpecies(record.species).name, 32);
    FormatShownName(out, size, record.nickname, sizeof record.nickname, species);
}

PuppetRecord RecordAt(const BoxPlace& place) {
    // The remainders keep the slot inside a box of 30 or a party of 6: index 31 in a box reads
    // slot 1. The box number itself is passed on unchecked.
    if (place.inBox) return Decode(*GetBoxPuppet(place.box, place.index % 30u));
    PuppetRecord record{};
    DecodePartyPuppet(place.index % 6u, &record);
    return record;
}

PuppetRecord RecordUnderCursor() {
    // Row 2, column 3 gives slot 15 of the box on view. With sideFlag clear, the party cursor
    // picks the doll instead.
    if (b.sideFlag) return Decode(BoxViewSlots[(b.gridRow * 6 + b.gridColumn) % 30].stored);
    return RecordAt(BoxPlace{0, 0, uint8_t(b.partyCursor)});
}

int Font() { return b.font > 0 ? b.font : GetSmallFont(0); }

void DrawIcons(int itemAlpha) {
    // Despite its name, itemAlpha sets the opacity of the doll icons. The held-item icons come
    // after the reset to 255 and stay solid.
    SetBlendMode(kBlendAlpha, itemAlpha);
    for (int i = 0; i < 6; ++i)
        DrawImage(int(36 * i + 4 + b.partyOffset[i]), 45, GetDollIconHandle(b.partySpecies[i]), 1);
    // Three boxes lie side by side, 234 pixels apart, so the neighbours come into view as slide
    // changes. The middle one (k = 1) starts at slide + 4: its slot 8 is drawn at x = slide + 76,
    // y = 154.
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 30; ++j)
            DrawImage(int(b.slide) + 36 * (j % 6) + 234 * k - 230, 40 * (j / 6) + 114,
                      GetDollIconHandle(b.boxSpecies[k][j]), 1);
    // Without this reset, everything drawn later in the frame would keep the dimmed opacity.
    SetBlendMode(kBlendAlpha, 255);
    for (int i = 0; i < 6; ++i) {
        PuppetRecord record{};
        DecodePartyPuppet(uint32_t(i), &record);
        if (record.species != 0 && record.heldItem != 0)
            DrawImage(int(36 * i + 32 + b.partyOffset[i]), 75, CommonImages.itemIcon, 1);
    }
    // Only the box on view gets item icons and check marks; its neighbours show bare dolls. The
    // item icon sits 28 right of and 30 below the doll icon's corner, as in the party row.
    for (int j = 0; j < 30; ++j) {
        const PuppetRecord record = Decode(BoxViewSlots[j].stored);
        if (record.species != 0 && record.heldItem != 0)
            DrawImage(int(b.slide) + 36 * (j % 6) + 32, 40 * (j / 6) + 144, CommonImages.itemIcon, 1);
        // The marks are indexed by slot alone, so without the box comparison they would also
        // appear on the same slots of every other box.
        if (b.checkMarks[j] && b.origin.box == b.shownBox)
            DrawImage(int(b.slide) + 36 * (j % 6) + 8, 40 * (j / 6) + 116, img.check, 1);
    }
}

// The shown doll, which a step of the cursor changes only once its pictures
// are loaded: the carried doll, or the doll where it was selected.
void DrawPanel() {
    // shownSpecies only decides whether the panel appears; the picture and texts come from the
    // record decoded below.
    if (b.shownSpecies == 0 || b.shownSpecies >= 512) return;
    // Of several carried dolls the first is shown. While an item is carried, the panel stays with
    // the doll at shownPlace.
    PuppetRecord record = b.carrying && b.carryMode == BoxCarryDolls ? Decode(CarriedPuppets[0].stored)
                                                                      : RecordAt(b.shownPlace);
    if (record.species == 0) return;
    // The mask keeps the costume within 0 to 3, so 5 would select 1.
    const int picture = DollPictureCache.handles[record.species][record.costume & 3][8];
    DrawImage(int(b.panelOffset[1]) + 300, 40, picture, 1);
    const uint32_t black = MakeColor(0, 0, 0);
    char text[64];
    Nickname(text, sizeof text, record);
    DrawText(250, 196, text, black, GetMediumFont(0));
    DrawText(250, 216, "Lv.", black, GetMediumFont(0));
    std::snprintf(text, sizeof text, "%d", GetPuppetLevel(record));
    DrawText(280, 216, text, black, GetMediumFont(0));
    const DollStyle& style = GetPuppetStyle(record);
    DrawImage(250, 240, CommonImages.elements[style.type1 % 18], 1);
    // A second type of 0 means none, whereas the first type's icon is drawn whatever its value.
    if (style.type2 != 0) DrawImage(286, 240, CommonImages.elements[style.type2 % 18], 1);
    DrawText(325, 265, kMarkNames[record.mark < 6 ? record.mark : 0], black, Font());
    DrawText(250, 285, TableStringAt(GetAbilityTable().names, GetPuppetAbility(record)), black, Font());
    DrawText(250, 305, TableStringAt(GetItemTable().names, record.heldItem), black, Font());
}

void DrawCommandMenu() {
    if (b.state != BoxCommandMenu) return;
    const int menu = b.carryMode == BoxCarryDolls ? img.commandMenu : img.commandMenu2;
    DrawImage(int(b.panelOffset[0]) + 360, 120, menu, 1);
    // Each command is 20 pixels high, so cursor 2 lands at y = 168. The menu and its cursor share
    // one offset and therefore move together.
    DrawImage(int(b.panelOffset[0]) + 360, 128 + 20 * b.commandCursor, img.commandCsr, 1);
}

}  // namespace

void FormatBoxHelp(char* out, int size) {
    if (b.state == BoxCommandMenu) {
        // Once a command is past choosing and resultFrames is not negative, the stored help text
        // replaces the question. It goes through "%s" so that a percent sign in it is not read as
        // a format.
        if (b.commandSubStep != BoxCommandChoosing && b.resultFrames >= 0) {
            FormatMenuLine(out, size, "%s", b.help);
            return;
        }
        char name[40];
        Nickname(name, sizeof name, RecordUnderCursor());
        FormatMenuLine(out, size, b.carryMode == BoxCarryDolls ? "%s should have what done with it?"
                                                               : "%s's item should have what done with it?", name);
        return;
    }
    if (!b.carrying) {
        FormatMenuLine(out, size, "Select a Puppet. (X to toggle)");
        return;
    }
    char name[40];
    if (b.carryMode == BoxCarryItems) FormatMenuLine(name, sizeof name, "%s", TableStringAt(GetItemTable().names, b.carriedItem));
    else Nickname(name, sizeof name, Decode(CarriedPuppets[0].stored));
    FormatMenuLine(out, size, "%s%s will be moved where?", name, b.carriedCount > 1 ? " and the others" : "");
}

void DrawPuppetBox() {
    // Nothing is drawn when both flags are zero; either one being set is enough to continue.
    if (GetWindowActiveFlag() == 0 && GetWindowModeFlag() == 0) return;
    if (DrawFrameFlag == 0) return;
    const uint32_t black = MakeColor(0, 0, 0);
    // Everything up to the switch back to MainScreen lands on the work surface, and later images
    // cover earlier ones, so the order of calls sets what lies on top.
    SetDrawTarget(HalfScreen);
    ClearDrawTarget();
    DrawImage(0, 0, img.back1, 1);
    DrawImage(117 + 58 * b.carryMode, 9, img.sModeCsr, 1);
    char name[40];
    FormatBoxName(name, sizeof name, b.shownBox);
    DrawTextCentered(119, Font(), name, 96, black);
    DrawImage(31, 95, img.boxCsr[0], 1);
    DrawImage(198, 95, img.boxCsr[1], 1);
    for (int k = 0; k < 3; ++k) DrawImage(int(b.slide) + 234 * k - 234, 108, img.base, 1);
    if (b.shownBox == 50)
        for (int row = 0; row < 5; ++row) DrawImage(int(b.slide) + 222, 40 * row + 114, img.battleBox, 1);
    DrawIcons(b.carryMode == BoxCarryItems ? 128 : 255);
    if (b.carrying) {
        if (b.carryMode == BoxCarryItems) {
            // A cancelled item flies back instead.
            if (!(b.state == BoxFlight && b.flightCancel))
                DrawImage(int(b.cursorX), int(b.cursorY) - 20, CommonImages.itemIcon, 1);
        } else if (b.state != BoxFlight) {
            // Carried dolls leave the cursor during a flight because the flying icon is drawn
            // separately below; drawing both would show the doll twice.
            DrawImage(int(b.cursorX) - 20, int(b.cursorY) - 24, GetDollIconHandle(b.carriedSpecies), 1);
            if (b.carriedCount > 1) {
                char count[8];
                std::snprintf(count, sizeof count, "%d", int(b.carriedCount));
                DrawText(int(b.cursorX) + 12, int(b.cursorY) - 8, count, black, Font());
            }
        }
    }
    DrawImage(int(b.cursorX) - 12, int(b.cursorY) - 28, b.carrying ? img.cCursor1 : img.cursor1, 1);
    // When items are carried, flightPicture only tells whether to draw, since the icon is then
    // always the item's.
    if (b.state == BoxFlight && b.flightPicture != 0)
        DrawImage(int(b.flightX), int(b.flightY),
                  b.carryMode == BoxCarryItems ? CommonImages.itemIcon : GetDollIconHandle(b.flightPicture), 1);
    DrawPanel();
    DrawCommandMenu();
    DrawImageStretched(2, 327, 477, 358, img.messageBox, 1);
    char help[128];
    FormatBoxHelp(help, sizeof help);
    DrawTextCentered(240, Font(), help, 336, black);
    // The target must change before the stretch, which doubles both axes: a point at 100, 50
    // appears at 200, 100. The fade follows so that it covers the finished picture.
    SetDrawTarget(MainScreen);
    DrawImageStretched(0, 0, 960, 720, HalfScreen, 0);
    DrawFadeOverlay(b.fadeAlpha);
}
