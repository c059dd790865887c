// The reincarnation screen's picture: the main page with the magic circle
// and the rows, the animation that carries the circle away, and the result
// page of the reborn doll. Drawn straight onto the main target at twice the
// pictures' size.
#include <algorithm>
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
#include "menus/menu_screen.h"
#include "menus/reincarnation.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/text.h"
#include "platform/window.h"

namespace {

// A read-only view of the screen's state. The one write made while drawing, to the picture counter
// in DrawResultPage, names the global itself.
const ReincarnationStateRecord& s = Reincarnation;
const ReincarnationImagesRecord& img = ReincarnationImages;

// Draws a picture at twice its size with its upper left corner at (x, y). A handle of 0 or less,
// or one whose size cannot be read, draws nothing and leaves the rest of the page intact.
void Scaled(int x, int y, int image) {
    int w = 0, h = 0;
    if (image <= 0 || GetImageSize(image, &w, &h) != 0) return;
    DrawImageStretched(x, y, x + 2 * w, y + 2 * h, image, 1);
}

// Unlike Scaled, this passes the handle on unchecked. The angle is fixed at 0, so only the scale
// varies, and the result page's doll asks for 4.0.
void Rotated(int x, int y, int image, double scale = 2.0) { DrawImageRotated(x, y, scale, 0.0, image, 1); }

uint32_t Black() { return MakeColor(0, 0, 0); }

void Text(int x, int y, const char* text, int font) { DrawTextScaled(x, y, 2.0, 2.0, text, Black(), font); }

const char* ItemName(uint16_t item) { return TableStringAt(GetItemTable().names, item); }

// The three doll rows use kNoPartyIndex for "nothing chosen", because 0 is not their empty value;
// the seal and the item use 0. Any row number not named here is answered by the item.
bool RowFilled(int row) {
    switch (row) {
    case RowDoll: return s.doll.index != kNoPartyIndex;
    case RowHeir1: return s.heir1.index != kNoPartyIndex;
    case RowHeir2: return s.heir2.index != kNoPartyIndex;
    case RowSeal: return s.seal != 0;
    default: return s.item != 0;
    }
}

// Meant for the three doll rows alone: any other number gives the second heir, so DrawRows tests
// for row <= RowHeir2 before it calls.
const ReincarnationRole& RoleOfRow(int row) { return row == RowDoll ? s.doll : row == RowHeir1 ? s.heir1 : s.heir2; }

// The circle and its five orbs, moved by (dx, dy); `glow` adds the lit orbs
// once more in add blending.
void DrawCircle(int dx, int dy, int glowAlpha, bool glow) {
    Rotated(229 + dx, 381 + dy, img.mgc);
    // At strength 0, as on the main page, the second circle is skipped. The blend mode stays set
    // for later draws, so it goes back to plain alpha at 255 straight after.
    if (glowAlpha > 0) {
        SetBlendMode(kBlendAdd, glowAlpha);
        Rotated(229 + dx, 381 + dy, img.mgc2);
        SetBlendMode(kBlendAlpha, 255);
    }
    struct Orb {
        int x, y, cell, row;
    };
    // Each orb has a position, a picture cell and the row whose choice lights it. The two heirs
    // share cell 1, the seal and the item share cell 2.
    static const Orb kOrbs[5] = {{229, 181, 0, RowDoll},
                                 {43, 313, 1, RowHeir1},
                                 {413, 313, 1, RowHeir2},
                                 {111, 537, 2, RowSeal},
                                 {347, 537, 2, RowItem}};
    for (const Orb& orb : kOrbs) {
        const bool lit = RowFilled(orb.row);
        Rotated(orb.x + dx, orb.y + dy, lit ? img.aube2[orb.cell] : img.aube[orb.cell]);
        if (lit && glow) {
            SetBlendMode(kBlendAdd, 255);
            Rotated(orb.x + dx, orb.y + dy, img.aube2[orb.cell]);
            SetBlendMode(kBlendAlpha, 255);
        }
    }
}

// The right-hand panel, shifted right by `dx`.
void DrawRows(int dx) {
    Scaled(464 + dx, 0, img.futi);
    // The label picture for each row: both heir rows use label 1. The table ends at RowItem, as
    // the reincarnate button is drawn separately below.
    static const int kLabelCell[5] = {0, 1, 1, 2, 3};
    const int font = GetSmallFont(0);
    for (int row = RowDoll; row <= RowItem; ++row) {
        // Rows lie 102 pixels apart, so row 0 starts at y 16 and row 3 at 16 + 306 = 322.
        const int y = 16 + 102 * row;
        Scaled(500 + dx, y, img.menu[kLabelCell[row]]);
        // The highlighted label goes over the plain one. While the focus is on the return button
        // no row is highlighted, although s.row keeps its value.
        if (row == s.row && !s.returnFocus) Scaled(500 + dx, y, img.menu2[kLabelCell[row]]);
        if (row <= RowHeir2) {
            const ReincarnationRole& role = RoleOfRow(row);
            if (role.slot) {
                PuppetRecord record{};
                DecodePuppetRecord(&role.slot->stored, &record);
                Scaled(492 + dx, 18 + 102 * row, GetDollIconHandle(record.species));
                // The zeroed buffer ends the string even when the nickname fills its whole field;
                // the field must therefore stay at 32 bytes or fewer.
                char name[33] = {};
                std::memcpy(name, record.nickname, sizeof record.nickname);
                Text(566 + dx, 70 + 102 * row, name, font);
            } else {
                Text(566 + dx, 70 + 102 * row, "None", font);
            }
        }
    }
    // 376 and 478 are 70 + 102 * row for rows 3 and 4, which lines these names up with those of
    // the dolls above.
    Text(566 + dx, 376, ItemName(s.seal), font);
    Text(566 + dx, 478, ItemName(s.item), font);
    Rotated(713 + dx, 571, img.tenseiMenu);
    if (s.row == RowReincarnate && !s.returnFocus) Rotated(713 + dx, 571, img.tenseiMenu2);
}

// Picks the footer's line by priority: the two notices of the sub-mode come first, then the focus
// on the return button, then the text of the current row.
void RowMessage(char* out, int size) {
    if (s.subMode == ReincarnationNoDoll) {
        FormatMenuLine(out, size, "There's no selected Puppet for reincarnation!");
    } else if (s.subMode == ReincarnationCheckingCost) {
        FormatMenuLine(out, size, "You have lost %s!", ItemName(kReincarnationCostItem));
    } else if (s.returnFocus) {
        FormatMenuLine(out, size, "Quit reincarnation");
    } else {
        static const char* const kRowMessages[6] = {
            "Select a Puppet for reincarnation", "Select a Puppet for inheritance", "Select a Puppet for inheritance",
            "Select a seal for designation", "Select an item that will influence inheritance",
            "Perform reincarnation with these conditions"};
        // Keeps the index inside the six messages whatever s.row holds.
        const int row = std::clamp(s.row, 0, 5);
        if (row == RowReincarnate && s.subMode == ReincarnationOptions)
            FormatMenuLine(out, size, "The Puppet will become Level 1! Is this okay?");
        else
            FormatMenuLine(out, size, "%s", kRowMessages[row]);
    }
}

// Draws the cursor for whatever has the focus. The return button ends the function early, so no
// row or option cursor appears along with it.
void DrawCursors() {
    if (s.returnFocus) {
        Scaled(814, 624, img.returnCsr);
        return;
    }
    if (s.subMode == ReincarnationRows) {
        if (s.row <= RowHeir2) Scaled(500, 16 + 102 * s.row, img.csr);
        else if (s.row <= RowItem) Scaled(548, 16 + 102 * s.row, img.csr);
        else Rotated(713, 571, img.tenseiCsr);
    } else if (s.subMode == ReincarnationOptions) {
        // The options of the upper rows start at y 466, those of the reincarnate row at 546. The
        // cursor sits two pixels above and to the left of its button: option 1 in the upper rows
        // gives 464 + 80 = 544 for the button at 546.
        if (s.row < RowReincarnate) {
            Scaled(816, 466, img.setcsr[0]);
            Scaled(816, 546, img.setcsr[1]);
            Scaled(814, 464 + 80 * s.optionCursor, img.returnCsr);
        } else {
            Scaled(816, 546, img.yNcsr[0]);
            Scaled(816, 626, img.yNcsr[1]);
            Scaled(814, 544 + 80 * s.optionCursor, img.returnCsr);
        }
    } else if (s.subMode == ReincarnationNoDoll || s.subMode == ReincarnationCheckingCost) {
        Scaled(814, 624, img.returnCsr);
    }
}

void DrawMessage(const char* text) {
    DrawTextCenteredScaled(412, 648, MakeColor(255, 255, 255), 2.0, 2.0, text, GetSmallFont(0));
}

// Later draws cover earlier ones, so the cursors come after the panel, the header and the return
// button they mark.
void DrawMainPage() {
    DrawCircle(0, 0, 0, false);
    DrawRows(0);
    Scaled(0, 30, img.header);
    DrawTextFormatScaled(380, 52, 2.0, 2.0, Black(), GetSmallFont(0), "x%3d", GetItemCount(kReincarnationCostItem));
    Scaled(12, 620, img.footer);
    Scaled(816, 626, img.ret);
    DrawCursors();
    char message[128];
    RowMessage(message, sizeof message);
    DrawMessage(message);
}

// Frames 0 to 20 move things, later frames only raise the glow. At frame 10 the circle is 125
// right and 10 up and the panel 248 right; at frame 30 the movement rests at its end and the glow
// is 10 * 255 / 20 = 127. Multiplying before dividing keeps the integer steps even.
void DrawAnimationPage() {
    const int g = std::min(s.animationFrame, 20);
    const int i = std::max(s.animationFrame - 20, 0);
    const int m = g * 250 / 20;
    DrawCircle(m, -g, i * 255 / 20, true);
    DrawRows(g * 496 / 20);
}

// Six values of four bits are packed into one number, stat 0 lowest. With 0x3A, stat 0 gives 10
// and stat 1 gives 3; the mask holds the result within 0 to 15.
int Potential(const PuppetRecord& r, int stat) { return int((r.potentials >> (4 * stat)) & 15); }

void DrawResultPage() {
    // Everything on this page is read from the slot, so without one nothing is drawn.
    if (!s.doll.slot) return;
    PuppetRecord r{};
    DecodePuppetRecord(&s.doll.slot->stored, &r);
    const DollStyle& style = GetPuppetStyle(r);
    const int font = GetSmallFont(0);
    Rotated(479, 359, img.mgc);
    Rotated(480, 321, img.status);
    char name[33] = {};
    std::memcpy(name, r.nickname, sizeof r.nickname);
    Text(50, 120, name, font);
    DrawTextFormatScaled(552, 120, 2.0, 2.0, Black(), font, "Lv.%d", int(s.doll.slot->level));
    Scaled(760, 120, CommonImages.elements[style.type1 % 18]);
    if (style.type2 != 0) Scaled(840, 120, CommonImages.elements[style.type2 % 18]);
    Scaled(552, 186, CommonImages.elementBack[style.type1 % 18]);
    // A doll with one type repeats it in the lower half of the background. The y values of the
    // next call run backwards, 514 before 394, which mirrors that half top to bottom.
    const uint8_t second = style.type2 != 0 ? style.type2 : style.type1;
    DrawImageStretched(552, 514, 912, 394, CommonImages.elementBack[second % 18], 1);

    static const int kSteps[6] = {14, 14, 16, 14, 16, 12};
    static const int kCells[4] = {8, 9, 10, 9};
    // The walking doll's clock is the screen's own: one step per drawn frame.
    const int32_t counter = Reincarnation.pictureCounter = (Reincarnation.pictureCounter + 1) % 5376;
    // Frames per picture cell, from 12 to 16, chosen by the minute the doll was met. The counter's
    // 5376 is a multiple of four cells at each of these lengths (56, 64 and 48 frames), so the
    // walk does not jump when it wraps.
    const int p = kSteps[r.metMinute % 6];
    // Species, costume and mark come from the record and index arrays, so a value out of range
    // falls back to entry 0.
    const uint16_t species = r.species < kSpeciesCount ? r.species : 0;
    const int costume = r.costume < 4 ? r.costume : 0;
    Rotated(734, 260, DollPictureCache.handles[species][costume][kCells[(counter / p) % 4]], 4.0);
    Scaled(260, 170, img.seal[r.mark < 6 ? r.mark : 0]);

    const int maxHp = CalcPuppetStat(r, s.doll.slot->level, 0, 0);
    char digits[48];
    // The same digits go on both sides of the slash: the page shows the doll at full HP and does
    // not read the slot's current HP.
    FormatFullWidthNumber(digits, sizeof digits, maxHp, 1);
    DrawTextRightAlignedScaled(298, 244, Black(), 2.0, 2.0, digits, font);
    DrawTextCenteredScaled(316, 244, Black(), 2.0, 2.0, " / ", font);
    DrawTextRightAlignedScaled(410, 244, Black(), 2.0, 2.0, digits, font);
    Scaled(485, 258, img.indivi[Potential(r, 0)]);
    for (int stat = 1; stat < 6; ++stat) {
        const int y = 306 + 50 * (stat - 1);
        const int value = CalcPuppetStat(r, s.doll.slot->level, stat, 0);
        char text[16];
        FormatMenuLine(text, sizeof text, "%d", value);
        // The stat whose number equals the mark is written in blue. The loop starts at 1, so a
        // mark of 0 colours none.
        const uint32_t colour = r.mark == stat ? MakeColor(32, 32, 192) : Black();
        DrawTextCenteredScaled(322, y - 16, colour, 2.0, 2.0, text, font);
        Rotated(485, y, img.indivi[Potential(r, stat)]);
    }
    Scaled(12, 620, img.footer);
    Scaled(816, 626, img.ret);
    Scaled(814, 624, img.returnCsr);
    char message[96];
    FormatMenuLine(message, sizeof message, "%s has reincarnated!", name);
    DrawMessage(message);
}

}  // namespace

// Draws nothing unless one of the two window flags is set and DrawFrameFlag is on. The result
// page's counter advances inside the drawing, so the doll stands still on skipped frames.
void DrawReincarnationScreen() {
    if (GetWindowActiveFlag() == 0 && GetWindowModeFlag() == 0) return;
    if (DrawFrameFlag == 0) return;
    SetDrawTarget(MainScreen);
    switch (s.page) {
    case ReincarnationPageAnimation: DrawAnimationPage(); break;
    case ReincarnationPageResult: DrawResultPage(); break;
    default: DrawMainPage(); break;
    }
    // The overlay goes over the finished page, white for a slow fade and black otherwise.
    // FadeOverlay is refilled each time, and the blend mode is put back for whoever draws next.
    if (s.overlayAlpha > 0) {
        const int v = s.slowFade ? 255 : 0;
        FillImage(FadeOverlay, v, v, v, 255);
        SetBlendMode(kBlendAlpha, s.overlayAlpha);
        DrawImage(0, 0, FadeOverlay, 0);
        SetBlendMode(kBlendAlpha, 255);
    }
}
