// The status screen's picture: composed at half size on the 480 x 360 work
// surface and stretched over the screen.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "battle_net/command_exchange.h"
#include "battle_scene/doll_pictures.h"
#include "data/ability_ids.h"
#include "data/item_ids.h"
#include "data/puppet_make.h"
#include "data/scrambler.h"
#include "data/skill_doll.h"
#include "data/tables.h"
#include "framework/constants.h"
#include "framework/fonts.h"
#include "framework/frame_loop.h"
#include "framework/input_counters.h"
#include "framework/scenes.h"
#include "framework/startup.h"
#include "framework/text_draw.h"
#include "menus/status_screen.h"
#include "menus/training.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/text.h"
#include "platform/window.h"

namespace {

StatusScreenRecord& s = StatusScreen;
const StatusImagesRecord& img = StatusImages;

uint32_t Black() { return MakeColor(0, 0, 0); }

// Red for focus, blue for spread, and black for whatever else the category holds.
uint32_t CategoryColour(uint8_t category) {
    if (category == kCategoryFocus) return MakeColor(192, 32, 32);
    if (category == kCategorySpread) return MakeColor(32, 32, 192);
    return Black();
}

// Places a picture by its middle. Halves are rounded down, so one 21 pixels wide starts 10 left of
// x. A bad handle or a failed size query draws nothing.
void DrawCentred(int image, int x, int y) {
    int w = 0, h = 0;
    if (image <= 0 || GetImageSize(image, &w, &h) != 0) return;
    DrawImage(x - w / 2, y - h / 2, image, 1);
}

void Number(char* out, int size, int value) { std::snprintf(out, size_t(size), "%d", value); }

// The figures drawn at negative spacing are written in full-width digits,
// which that spacing is made for: half-width ones would overlap.
void WideNumber(char* out, int size, int value) { FormatFullWidthNumber(out, size, value, 1); }

// Combines the species being pictured with the shown doll's own style number, so another form
// brings its own types. A style number past 3 falls back to 0.
const DollStyle& PictureStyle(uint16_t pictureSpecies) {
    const DollRecord& doll = GetDollSpecies(pictureSpecies);
    return doll.styles[s.shownRecord.style < 4 ? s.shownRecord.style : 0];
}

// Cuts out the four bits of one stat, from 0 to 15, which is exactly the range of the 16 indivi
// pictures.
int Potential(const PuppetRecord& record, int stat) { return int((record.potentials >> (4 * stat)) & 15); }

void DrawDollPicture(uint16_t pictureSpecies) {
    const PuppetSlot& slot = s.shownSlot;
    // Taken at the doll's real level, so the level 50 preview of the stats page does not change
    // the breathing.
    const int maxHp = CalcPuppetStat(s.shownRecord, slot.level, 0, 0);
    const double ratio = maxHp > 0 ? double(slot.hp) / maxHp : 0.0;
    // The doll breathes slower as its HP falls: normal from half up, half speed from a quarter up,
    // quarter speed below. A doll with 14 frames per cell and 10 of 100 HP holds each cell for 56
    // frames.
    const int e = ratio >= 0.5 ? 1 : ratio >= 0.25 ? 2 : 4;
    static const int kSteps[6] = {14, 14, 16, 14, 16, 12};
    const int step = e * kSteps[s.shownRecord.metMinute % 6];
    // 5376 is the smallest count divisible by a full cycle of four cells at every step length, the
    // slowest being 224, 256 and 192 frames, so the wrap is never seen. The counter moves before
    // the checks below, so it runs even when there is no picture.
    s.pictureCounter = (s.pictureCounter + 1) % 5376;
    static const int kCells[4] = {8, 9, 10, 9};
    const int cell = kCells[(s.pictureCounter / step) % 4];
    if (pictureSpecies >= 512) return;
    const int picture = DollPictureCache.handles[pictureSpecies][s.shownRecord.costume & 3][cell];
    int w = 0, h = 0;
    if (picture <= 0 || GetImageSize(picture, &w, &h) != 0) return;
    // The picture is doubled and stands on y 258 with its middle at x 377, whatever its size. One
    // of 48 by 64 covers x 329 to 425 and y 130 to 258.
    DrawImageStretched(377 - w, 258 - 2 * h, 377 + w, 258, picture, 1);
}

void DrawHeader(uint16_t pictureSpecies) {
    const PuppetRecord& r = s.shownRecord;
    const DollStyle& style = PictureStyle(pictureSpecies);
    DrawImage(284, 92, CommonImages.elementBack[style.type1 % 18], 1);
    // A single type fills both halves of the background. The lower half is drawn with its y values
    // reversed, 256 before 196, as a mirror image.
    const uint8_t second = style.type2 != 0 ? style.type2 : style.type1;
    DrawImageStretched(284, 256, 464, 196, CommonImages.elementBack[second % 18], 1);
    if (IsTrainedDoll(r.levelUpCount, GetPuppetLevel(r), r.partnerMark))
        DrawCentred(img.level300, 302, 251);
    DrawDollPicture(pictureSpecies);
    const int font = GetMediumFont(0);
    // Uses the doll's own species, not the pictured one, so the written name stays the same while
    // another form is on view. The 33rd byte stays zero and ends a name of 32.
    char species[33] = {};
    std::memcpy(species, GetDollSpecies(r.species).name, 32);
    char name[40];
    FormatShownName(name, sizeof name, r.nickname, sizeof r.nickname, species);
    DrawText(4, 20, name, Black(), font);
    DrawText(188, 25, "Lv.", Black(), font);
    char level[16];
    WideNumber(level, sizeof level, s.shownSlot.level);
    DrawText(212, 25, level, Black(), GetMediumFont(-4));
    DrawText(4, 44, species, Black(), GetMediumFont(0));
    uint8_t first = s.shownSlot.ailment1, secondAilment = s.shownSlot.ailment2;
    // A lone second ailment moves to the first place, so the icon at x 186 is filled before the
    // one at 218.
    if (first == 0 && secondAilment != 0) std::swap(first, secondAilment);
    if (secondAilment != 0) DrawImage(218, 44, CommonImages.disease[secondAilment % 13], 1);
    if (first != 0) DrawImage(186, 44, CommonImages.disease[first % 13], 1);
    // Drawn last at the first icon's place, so a doll with no HP shows this picture over its
    // ailment.
    if (s.shownSlot.hp <= 0) DrawImage(186, 44, CommonImages.disease[10], 1);
    DrawText(294, 314, TableStringAt(GetItemTable().names, r.heldItem), Black(), GetMediumFont(0));
}

void DrawGeneralPage(uint16_t pictureSpecies, bool ready) {
    DrawImage(2, 74, img.statusBase[0], 1);
    // The page's base is drawn even while a doll loads, so stepping through the list leaves the
    // frame standing and only the contents disappear.
    if (!ready) return;
    const PuppetRecord& r = s.shownRecord;
    const DollStyle& style = PictureStyle(pictureSpecies);
    // The style icon follows the doll's own species, while the type icons below follow the form on
    // view.
    DrawImage(187, 82, CommonImages.styleIconH[GetPuppetStyle(r).kind % 7], 1);
    // Two types stand side by side at x 182 and 218; a single one takes the right-hand place.
    if (style.type2 != 0) {
        DrawImage(182, 105, CommonImages.elements[style.type1 % 18], 1);
        DrawImage(218, 105, CommonImages.elements[style.type2 % 18], 1);
    } else {
        DrawImage(218, 105, CommonImages.elements[style.type1 % 18], 1);
    }
    DrawImage(190, 130, img.seal[r.mark % 6], 1);
    char text[200];
    FormatShownName(text, sizeof text, r.ownerName, sizeof r.ownerName, "");
    DrawTextRightAligned(252, GetSmallFont(0), text, 159, Black());
    std::snprintf(text, sizeof text, "%06u", unsigned(r.ownerId));
    DrawTextRightAligned(252, GetMediumFont(0), text, 182, Black());
    std::snprintf(text, sizeof text, "%u", unsigned(r.exp));
    DrawTextRightAligned(252, GetMediumFont(0), text, 207, Black());
    const int level = s.shownSlot.level;
    // The bar needs the threshold of the next level, so level 100 has neither bar nor figure.
    if (level < 100 && level >= 1) {
        const uint8_t curve = GetDollSpecies(r.species).growthCurve;
        const ExpTable& table = BuildExpTables();
        // Growth curves past 4 are outside the table; both limits are then 0, which gives an empty
        // bar.
        const uint32_t low = curve <= 4 ? table.threshold[curve][level] : 0;
        const uint32_t high = curve <= 4 ? table.threshold[curve][level + 1] : 0;
        // Works out the bar's share of 99 pixels. With limits 1000 and 1500 and 1250 experience it
        // is 250 * 99 / 500 = 49. The check against the lower limit matters because the
        // subtraction is unsigned and would wrap round, and the 64-bit product cannot overflow.
        const int w = high > low && r.exp >= low ? int(int64_t(r.exp - low) * 99 / int64_t(high - low)) : 0;
        DrawImageStretched(135, 227, 135 + w, 230, img.expBar, 1);
        std::snprintf(text, sizeof text, "%u", unsigned(high));
        DrawTextRightAligned(252, GetMediumFont(0), text, 245, Black());
    }
    char place[160];
    FormatWhereMet(place, sizeof place, r.metPlace);
    char when[220];
    // The year is stored counting from 1900. The doubled backslash puts a literal backslash and n
    // in the string, not a line break character.
    std::snprintf(when, sizeof when, "%d/%d/%d %d:%02d\\n%s", r.metYear + 1900, r.metMonth, r.metDay, r.metHour,
                  r.metMinute, place);
    DrawWrappedText(12, 276, 256, when, Black(), GetMediumFont(0));
}

void DrawStatsPage(bool ready) {
    // The target stays at 0 on page 2 too, so the stats panel remains in place while the skills
    // panel slides in over it.
    ApproachRow(s.statsPanelX, s.page >= 1 ? 0.0f : -263.0f, 43.0f);
    const int x = int(s.statsPanelX);
    // Tested after the step, so the panel is drawn from its first moving frame and dropped once it
    // is back at -263. The exact comparison depends on the slide ending precisely on its target.
    if (s.statsPanelX == -263.0f) return;
    DrawImage(x + 2, 74, img.statusBase[1], 1);
    if (!ready) return;
    PuppetRecord r = s.shownRecord;
    const bool preview = ButtonHeld(ButtonC) || ButtonHeld(ButtonShift);
    const int level = s.shownSlot.level;
    // While the button is held the stats are worked out for level 50. Current HP and the bar keep
    // to the real level, so only the figure after the slash changes.
    const int statLevel = preview ? 50 : level;
    const int realMax = CalcPuppetStat(r, uint8_t(level), 0, 0);
    const int hp = s.shownSlot.hp;
    const int bars[3] = {img.hpBarG, img.hpBarY, img.hpBarR};
    // A full bar is 95 pixels wide: 60 of 120 HP gives 47. A maximum of 0 gives no width instead
    // of a division by zero.
    const int width = realMax > 0 ? int(double(hp) * 95 / realMax) : 0;
    DrawImageStretched(x + 76, 83, x + 76 + width, 88, bars[StatusHpBarColour(hp, realMax)], 0);
    char text[32];
    const int numbers = GetMediumFont(-4);
    WideNumber(text, sizeof text, hp);
    DrawTextRightAligned(x + 114, numbers, text, 91, Black());
    DrawTextCentered(x + 123, numbers, " / ", 91, Black());
    WideNumber(text, sizeof text, CalcPuppetStat(r, uint8_t(statLevel), 0, 0));
    DrawTextRightAligned(x + 170, numbers, text, 91, Black());
    DrawCentred(img.indivi[Potential(r, 0)], x + 238, 98);
    std::snprintf(text, sizeof text, "(%d)", int(r.effort[0]));
    DrawTextRightAligned(x + 211, GetSmallFont(0), text, 94, Black());
    for (int stat = 1; stat <= 5; ++stat) {
        const int y = 123 + 25 * (stat - 1);
        // The form variant is passed for stats 1 to 5, so these follow the form on view; the HP
        // calls above pass 0.
        Number(text, sizeof text, CalcPuppetStat(r, uint8_t(statLevel), stat, s.formVariant));
        // The stat the doll's mark names is blue; with a mark of 0 all five stay black.
        DrawTextCentered(x + 122, GetMediumFont(0), text, y - 8, r.mark == stat ? MakeColor(32, 32, 192) : Black());
        DrawCentred(img.indivi[Potential(r, stat)], x + 238, y);
        std::snprintf(text, sizeof text, "(%d)", int(r.effort[stat]));
        DrawTextRightAligned(x + 211, GetSmallFont(0), text, y - 5, Black());
    }
    Number(text, sizeof text, r.pp);
    DrawTextCentered(x + 122, GetMediumFont(0), text, 241, Black());
    const uint16_t ability = GetPuppetAbility(r);
    DrawText(x + 90, 266, TableStringAt(GetAbilityTable().names, ability), Black(), GetMediumFont(0));
    DrawWrappedText(x + 12, 292, x + 256, TableStringAt(GetAbilityTable().descriptions, ability), Black(),
                    GetSmallFont(0));
    DrawImage(274, 268, img.lv50, 1);
    // Drawing the same picture once more in add blending brightens it for as long as the preview
    // is held.
    if (preview) {
        SetBlendMode(kBlendAdd, 255);
        DrawImage(274, 268, img.lv50, 1);
        SetBlendMode(kBlendAlpha, 255);
    }
}

void DrawSkillInfo(const PuppetRecord& r) {
    // Steps before the hidden test, so the panel can start out from 0 and finish sliding back
    // after the order mode ends. Fully out, its base lies at 480 - 211 = 269.
    ApproachRow(s.skillInfoX, s.skillOrderMode ? -211.0f : 0.0f, 36.0f);
    if (s.skillInfoX == 0.0f) return;
    const int x = int(s.skillInfoX);
    DrawImage(x + 480, 81, img.skillBase, 1);
    // The mask keeps the index within the four skills.
    const SkillRecord& k = GetSkillData(r.skills[s.skillCursor & 3]);
    DrawImage(x + 545, 85, CommonImages.elements[k.type % 18], 1);
    const int font = GetMediumFont(-2);
    char text[16];
    // A power or accuracy of 0 is written as a dash, not as a number.
    if (k.power) WideNumber(text, sizeof text, k.power); else std::strcpy(text, "-");
    DrawTextCentered(x + 663, font, text, 86, Black());
    if (k.accuracy) WideNumber(text, sizeof text, k.accuracy); else std::strcpy(text, "-");
    DrawTextCentered(x + 663, font, text, 106, Black());
    WideNumber(text, sizeof text, k.sp);
    DrawTextCentered(x + 560, font, text, 126, Black());
    WideNumber(text, sizeof text, k.priority);
    DrawTextCentered(x + 663, font, text, 126, Black());
    // A category or mark index past the end of its table takes a fixed entry: the third category,
    // and "None" for the mark.
    static const char* const kCategories[3] = {"Foc.", "Spr.", "Sta."};
    DrawTextCentered(x + 562, GetSmallFont(0), kCategories[k.category < 3 ? k.category : 2], 108,
                     CategoryColour(k.category));
    static const char* const kClasses[3] = {"None", "BU", "EN"};
    DrawTextCentered(x + 663, font, kClasses[k.markIndex < 3 ? k.markIndex : 0], 146, Black());
    DrawWrappedText(x + 496, 169, x + 688, TableStringAt(GetSkillNameTable().descriptions, r.skills[s.skillCursor & 3]),
                    Black(), GetSmallFont(0));
}

void DrawSkillsPage(bool ready) {
    ApproachRow(s.skillsPanelX, s.page == 2 ? 0.0f : -263.0f, 43.0f);
    const int x = int(s.skillsPanelX);
    const PuppetRecord& r = s.shownRecord;
    if (s.skillsPanelX != -263.0f) {
        DrawImage(x + 2, 74, img.statusBase[2], 1);
        // The tags stand 68 pixels apart, at y 78, 146, 214 and 282. An empty skill leaves its
        // place blank and does not move the later ones up.
        for (int i = 0; ready && i < 4; ++i) {
            const uint16_t skill = r.skills[i];
            if (skill == 0) continue;
            const int y = 78 + 68 * i;
            const SkillRecord& k = GetSkillData(skill);
            DrawImage(x + 7, y, img.skillTag, 1);
            // A picked skill is brightened by a faint second drawing of its tag. The value 255 for
            // no pick never equals i.
            if (s.pickedSkill == i) {
                SetBlendMode(kBlendAdd, 46);
                DrawImage(x + 7, y, img.skillTag, 1);
                SetBlendMode(kBlendAlpha, 255);
            }
            DrawCentred(img.skillPos[i], x + 22, y + 33);
            char name[48];
            // Skills that are not native to the doll get an exclamation mark in front. Both
            // formats take exactly one string, so the same argument serves either.
            std::snprintf(name, sizeof name, IsNativeSkill(r, skill) ? "%s" : "! %s",
                          TableStringAt(GetSkillNameTable().names, skill));
            DrawText(x + 40, y + 14, name, CategoryColour(k.category), GetMediumFont(0));
            DrawImage(x + 40, y + 38, CommonImages.elements[k.type % 18], 1);
            DrawText(x + 130, y + 40, "SP:", Black(), GetMediumFont(0));
            char text[8];
            // What is left comes from the slot and is tied to the position, while the maximum
            // comes from the skill's own data.
            Number(text, sizeof text, s.shownSlot.spLeft[i]);
            DrawTextRightAligned(x + 196, GetMediumFont(0), text, y + 40, Black());
            DrawTextCentered(x + 206, GetMediumFont(0), " / ", y + 40, Black());
            Number(text, sizeof text, k.sp);
            DrawTextRightAligned(x + 242, GetMediumFont(0), text, y + 40, Black());
            if (s.skillOrderMode && s.skillCursor == i) DrawImage(x + 6, y - 1, img.skillCsr, 1);
        }
    }
    // Called even when the skills panel is hidden, since the info panel keeps its own position and
    // has to finish its slide.
    DrawSkillInfo(r);
}

}  // namespace

void DrawStatusScreen() {
    if (GetWindowActiveFlag() == 0 && GetWindowModeFlag() == 0) return;
    if (DrawFrameFlag == 0) return;
    if (PuppetSlot* slot = (s.currentIndex >= 0 && s.currentIndex < kStatusEntries)
                               ? StatusSelection.slots[s.currentIndex] : nullptr) {
        // The slot is copied and decoded on every drawn frame, so swapped skills show at once.
        // With no slot, the previous copy stays.
        s.shownSlot = *slot;
        DecodePuppetRecord(&s.shownSlot.stored, &s.shownRecord);
    }
    const uint16_t pictureSpecies = FormVariantSpecies(s.shownRecord.species, s.formVariant);
    // While a doll loads, its text and picture are held back and only the backgrounds are drawn.
    const bool ready = s.state != StatusDollLoad && s.state != StatusLeave;
    // From here everything goes to the half-size surface, in its 480 x 360 coordinates, until the
    // target changes back below.
    SetDrawTarget(HalfScreen);
    ClearDrawTarget();
    DrawImage(0, 0, img.statusBack, 1);
    const uint16_t ability = GetPuppetAbility(s.shownRecord);
    if (ability == kAbilityHalfHPForm || ability == kAbilityStatsForm || ability == kAbilityAppearanceForm) DrawImage(358, 268, img.shift, 1);
    if (ready) DrawHeader(pictureSpecies);
    if (StatusSelection.timed) {
        int32_t left = NetworkTimeLeft();
        if (left < 0) left = 0;
        char clock[16];
        // The time is in milliseconds: 95000 gives 95000 / 60000 = 1 and 95 % 60 = 35, written
        // 1:35. It was raised to at least 0 above, so no minus sign appears.
        std::snprintf(clock, sizeof clock, "%d:%02d", int(left / 60000), int(left / 1000 % 60));
        // White down to 30 seconds, orange down to 10, then red.
        const uint32_t colour = left >= 30000 ? MakeColor(255, 255, 255)
                                : left >= 10000 ? MakeColor(255, 128, 0) : MakeColor(255, 0, 0);
        DrawTextRightAligned(472, GetSmallFont(0), clock, 345, colour);
    }
    if (s.skillOrderMode == 0) {
        SetBlendMode(kBlendAdd, 255);
        // One arrow picture serves both directions, turned by half a circle for down. With both
        // buttons held only the upper one lights. In skill order mode neither does, since the
        // buttons then move the skill cursor.
        if (ButtonHeld(ButtonUp)) DrawCentred(img.statusDollCsr, 459, 27);
        else if (ButtonHeld(ButtonDown)) DrawImageRotated(460, 46, 1.0, PI, img.statusDollCsr, 1);
        SetBlendMode(kBlendAlpha, 255);
    }
    // Half-transparent masks go over the two page tabs not in use, which stand 53 pixels apart
    // from x 278.
    SetBlendMode(kBlendAlpha, 128);
    for (int i = 0; i < 3; ++i)
        if (i != s.page) DrawImage(278 + 53 * i, 23, img.statusCsrMask, 1);
    SetBlendMode(kBlendAlpha, 255);
    // Once the stats panel has reached 0 it lies over the general page, which is then skipped.
    // During the slide both are drawn, with the panel on top.
    if (s.statsPanelX != 0.0f) DrawGeneralPage(pictureSpecies, ready);
    DrawStatsPage(ready);
    DrawSkillsPage(ready);
    SetDrawTarget(MainScreen);
    // Doubles the finished surface to 960 x 720. The fade comes after it, on the main target, and
    // so covers the whole screen.
    DrawImageStretched(0, 0, 960, 720, HalfScreen, 0);
    DrawFadeOverlay(s.fadeAlpha);
}
