// The training screen's frame as its layout describes it, drawn from a copy
// of the screen's record: the frame (background, plates, header, help line,
// yes/no box, flash, fade) and the skill list and skill slot pages. A test
// sets in the copy what the steps should have left and holds the screen's
// own frame against this one, command by command.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "battle_scene/doll_pictures.h"
#include "data/scrambler.h"
#include "data/skill_doll.h"
#include "data/tables.h"
#include "framework/fonts.h"
#include "framework/geometry.h"
#include "framework/scenes.h"
#include "framework/startup.h"
#include "framework/text_draw.h"
#include "menus/training.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/text.h"

namespace training_model {

inline const uint32_t kBlack = MakeColor(0, 0, 0);

// Takes the image's own size and passes the opposite corner, so a 30 by 20 image at (10, 120) ends
// at (70, 160). When the size can't be read, nothing is drawn at all.
inline void Doubled(int x, int y, int image, int transparent = 1) {
    int w = 0, h = 0;
    if (GetImageSize(image, &w, &h) != 0) return;
    DrawImageStretched(x, y, x + int(w * 2.0 + 0.5), y + int(h * 2.0 + 0.5), image, transparent);
}
// Gives the scale factor instead of a far corner. Keep each call on the helper it uses now: frames
// are compared command by command, so swapping this for Doubled can matter even where the pixels
// agree.
inline void Scaled(int x, int y, int image, int transparent = 1) { DrawImageScaled(x, y, image, 2.0f, transparent); }
inline void Text(int x, int y, const char* text, uint32_t colour, int font) {
    DrawTextScaled(x, y, 2.0, 2.0, text, colour, font);
}
// Measured at single size. Text draws at twice that, so callers double the result themselves.
inline int Width(const char* text, int font) { return GetTextWidth(text, int(std::strlen(text)), font); }
// Centred on x, as a number is: at x - 2 * (width / 2).
inline void Centred(int x, int y, const char* text, uint32_t colour, int font) {
    // The halving comes first and drops an odd pixel: a width of 25 at x = 100 starts at 100 - 2 *
    // 12 = 76, not at 75.
    Text(x - 2 * (Width(text, font) / 2), y, text, colour, font);
}
// x is the right edge. A text 25 wide that ends at 180 starts at 130.
inline void Ending(int x, int y, const char* text, uint32_t colour, int font) {
    Text(x - 2 * Width(text, font), y, text, colour, font);
}
// Returns a string of its own, so the c_str() that callers take from the temporary lasts until
// their draw call returns, and no longer.
inline std::string Digits(int value) {
    char text[32];
    FormatFullWidthNumber(text, sizeof text, value, 1);
    return text;
}
// For power and accuracy, where zero reads as a dash. SP and priority go through Digits and show
// their zero.
inline std::string DigitsOrDash(int value) { return value == 0 ? std::string("-") : Digits(value); }
// 0 gives red and 1 blue; any other category falls to black.
inline uint32_t CategoryColour(uint8_t category) {
    return category == 0 ? MakeColor(192, 32, 32) : category == 1 ? MakeColor(32, 32, 192) : kBlack;
}
// A category past the table gives an empty text instead of reading beyond the three names.
inline const char* Abbreviation(uint8_t category) {
    static const char* const kNames[] = {"Foc.", "Spr.", "Sta."};
    return category < 3 ? kNames[category] : "";
}
inline const char* SkillNameOf(uint16_t skill) { return TableStringAt(GetSkillNameTable().names, skill); }
// Decodes into a fresh record, so the slot stays untouched. Only the stored part is decoded; the
// level sits beside it in the slot, which is why pages read it from there.
inline PuppetRecord Decoded(const PuppetSlot& slot) {
    PuppetRecord record{};
    DecodePuppetRecord(&slot.stored, &record);
    return record;
}

// Positions on the work surface, before SkillPanel stretches it over the screen. left, top and
// right bound the wrapped description. classFont is only compared with 16: that value picks the
// medium font, any other the small one.
struct Panel {
    int iconX, iconY, powerX, powerY, accuracyX, accuracyY, spX, spY, priorityX, priorityY;
    int categoryX, categoryY, classX, classY, classFont, left, top, right;
};
// For the skill list page, with the class in the medium font.
constexpr Panel kLayoutA = {334, 84, 452, 86, 452, 107, 349, 128, 452, 128, 351, 108, 452, 149, 16, 285, 173, 477};
// For the slot page, whose panel sits lower, with the class in the small font.
constexpr Panel kLayoutB = {333, 111, 451, 112, 451, 133, 348, 154, 451, 154, 349, 134, 451, 177, 14, 284, 199, 476};

// At single size on the work surface, stretched over the screen.
inline void SkillPanel(uint16_t skill, const Panel& at) {
    const SkillRecord& data = GetSkillData(skill);
    // Everything up to the return to MainScreen lands on the work surface. The target has to be
    // switched back before the stretch, or the surface would be drawn onto itself and later
    // drawing would miss the screen.
    SetDrawTarget(HalfScreen);
    // The surface is reused for each panel, so without this the previous skill's figures would
    // show through.
    ClearDrawTarget();
    if (data.type < 18) DrawImage(at.iconX, at.iconY, CommonImages.elements[data.type], 1);
    const int numbers = GetMediumFont(-2);
    DrawTextCentered(at.powerX, numbers, DigitsOrDash(data.power).c_str(), at.powerY, kBlack);
    DrawTextCentered(at.accuracyX, numbers, DigitsOrDash(data.accuracy).c_str(), at.accuracyY, kBlack);
    DrawTextCentered(at.spX, numbers, Digits(data.sp).c_str(), at.spY, kBlack);
    DrawTextCentered(at.priorityX, numbers, Digits(data.priority).c_str(), at.priorityY, kBlack);
    DrawText(at.categoryX, at.categoryY, Abbreviation(data.category), CategoryColour(data.category), GetSmallFont(0));
    static const char* const kClasses[] = {"None", "BU", "EN"};
    DrawTextCentered(at.classX, at.classFont == 16 ? GetMediumFont(0) : GetSmallFont(0),
                     data.markIndex < 3 ? kClasses[data.markIndex] : "", at.classY, kBlack);
    DrawWrappedText(at.left, at.top, at.right, TableStringAt(GetSkillNameTable().descriptions, skill), kBlack,
                    GetSmallFont(0));
    SetDrawTarget(MainScreen);
    DrawImageStretched(0, 0, 960, 720, HalfScreen, 1);
}

// Entry 0 is the "Forget skill" row and costs nothing. For the others, listSkills and learnLevels
// run in parallel and are read at the same index.
inline int Price(const ReinforceStateRecord& m, int entry) {
    return entry <= 0 ? 0 : SkillLearnCost(GetSkillData(m.listSkills[entry]), m.learnLevels[entry]);
}

inline void SkillListPage(const ReinforceStateRecord& m, char* help, int size) {
    const ReinforceImagesRecord& img = ReinforceImages;
    Doubled(10, 120, img.skill1Base, 0);
    if (m.listKind == 0) Doubled(10, 120, img.skill1BaseMask, 0);
    Doubled(538, 160, img.skill1Info, 0);
    for (int row = 0; row < 8; ++row) {
        const int e = m.listTop + row, y = 170 + 50 * row;
        // lastIndex is inclusive: with listTop 3 and lastIndex 5, rows 0 to 2 are drawn and the
        // other five stay blank.
        if (e > m.lastIndex) continue;
        // While the return button is selected, no row is marked, though listCursor keeps its place
        // and still decides the panel below.
        if (!m.onReturn && e == m.listCursor) {
            Doubled(16, y - 6, img.skillListCsr);
            Doubled(16, y - 11, img.csr[0]);
            Doubled(504, y - 11, img.csr[1]);
        }
        // Entry 0 has no skill record to look up, so its row is written by hand and skips the icon
        // and name below. It shows a price of 0 only in the list kind that has prices.
        if (e == 0) {
            Text(32, y, "Forget skill", kBlack, GetMediumFont(0));
            if (m.listKind == 1) Centred(484, y, Digits(0).c_str(), kBlack, GetMediumFont(-4));
            continue;
        }
        const SkillRecord& data = GetSkillData(m.listSkills[e]);
        Doubled(32, y, CommonImages.elements[data.type]);
        Text(112, y, SkillNameOf(m.listSkills[e]), CategoryColour(data.category), GetMediumFont(0));
        if (m.listKind == 1) Centred(484, y, Digits(Price(m, e)).c_str(), kBlack, GetMediumFont(-4));
    }
    // Shown once the eighth row is filled: with listTop 0, from lastIndex 7 on.
    if (m.lastIndex >= m.listTop + 7) Doubled(26, 580, img.skillScroll);
    // Zero here means the "Forget skill" entry, which has no panel and changes the question asked
    // below.
    const uint16_t skill = m.listSkills[m.listCursor];
    if (skill != 0) SkillPanel(skill, kLayoutA);
    switch (m.listSubState) {
    case SkillListBrowsing: std::snprintf(help, size_t(size), "Which skill will you learn?"); break;
    case SkillListAsking:
        if (skill == 0) std::snprintf(help, size_t(size), "Forget a skill?");
        else std::snprintf(help, size_t(size), "Learn %s?", SkillNameOf(skill));
        break;
    case SkillListForgetRefused: std::snprintf(help, size_t(size), "The usable skill has been lost!"); break;
    case SkillListPPRefused: std::snprintf(help, size_t(size), "Not enough PP!"); break;
    default: break;
    }
}

inline void SkillSlotPage(const ReinforceStateRecord& m, uint16_t pending, int menuButtonCount, char* help,
                          int size) {
    const ReinforceImagesRecord& img = ReinforceImages;
    const PuppetRecord w = Decoded(m.work);
    const int c = m.slotCursor;
    // Squeezes a long name to 136 single-size pixels and leaves shorter ones alone. A width of 170
    // gives 2.0 * 0.8 = 1.6, so 272 pixels on screen. The division is in floating point, so an
    // empty name of width 0 still ends at the normal scale.
    auto name = [&](uint16_t skill) {
        const int font = GetMediumFont(0);
        const int width = Width(SkillNameOf(skill), font);
        DrawTextScaled(566, 176, 2.0 * std::min(136.0 / width, 1.0), 2.0, SkillNameOf(skill),
                       CategoryColour(GetSkillData(skill).category), font);
    };
    // A count above 1 shows the skill already in the slot under the cursor in place of the pending
    // one. If that slot is empty no panel appears, since the pending branch belongs to the outer
    // test.
    if (menuButtonCount > 1 && !m.onReturn && c >= 0 && c <= 3) {
        if (w.skills[c] != 0) {
            Scaled(538, 120, img.skill2Info, 0);
            Scaled(554, 128, img.skill2InfoHead, 0);
            name(w.skills[c]);
            Centred(904, 176, "-", kBlack, GetMediumFont(-2));
            SkillPanel(w.skills[c], kLayoutB);
        }
    } else if (pending != 0) {
        Doubled(538, 120, img.skill2Info);
        name(pending);
        // The cost is taken from the list entry under listCursor, so that cursor must still stand
        // on the pending skill while this page is open.
        const std::string price =
            m.listKind == 1 ? Digits(SkillLearnCost(GetSkillData(pending), m.learnLevels[m.listCursor])) : "-";
        Centred(904, 176, price.c_str(), kBlack, GetMediumFont(-2));
        SkillPanel(pending, kLayoutB);
    }
    // Comes after the info panel, so the cards' base covers the panel wherever the two meet.
    Doubled(10, 120, img.skill2Base);
    for (int i = 0; i < m.slotRows; ++i) {
        const int y = 196 + 118 * i;
        Doubled(21, y - 67, img.skill2Card);
        const uint16_t skill = w.skills[i];
        // The first empty slot becomes the "Learn New Skill" card and ends the loop, so a skill
        // stored after a gap would not be drawn.
        if (skill == 0) {
            Text(56, y - 50, "Learn New Skill", kBlack, GetMediumFont(0));
            break;
        }
        const SkillRecord& data = GetSkillData(skill);
        const uint32_t colour = CategoryColour(data.category);
        char shown[64];
        // A skill that isn't native to the puppet gets a "! " in front. The mark is part of the
        // text measured next, so it counts towards the squeeze.
        std::snprintf(shown, sizeof shown, IsNativeSkill(w, skill) ? "%s" : "! %s", SkillNameOf(skill));
        const int width = Width(shown, GetSmallFont(0));
        // Names wider than 150 are narrowed to 300 pixels on screen: a width of 200 gives a scale
        // of 1.5. The height stays doubled.
        DrawTextScaled(52, y - 48, width > 150 ? 300.0 / width : 2.0, 2.0, shown, colour, GetSmallFont(0));
        Doubled(354, y - 52, CommonImages.elements[data.type]);
        Text(432, y - 48, Abbreviation(data.category), colour, GetSmallFont(0));
        // The labels, then their numbers (apart, so the order shows nowhere).
        Text(56, y, "BP:", kBlack, GetSmallFont(0));
        Text(226, y, "Acc:", kBlack, GetSmallFont(0));
        Text(382, y, "SP:", kBlack, GetSmallFont(-2));
        Ending(180, y, DigitsOrDash(data.power).c_str(), kBlack, GetSmallFont(-4));
        Ending(350, y, DigitsOrDash(data.accuracy).c_str(), kBlack, GetSmallFont(-4));
        Ending(486, y, Digits(data.sp).c_str(), kBlack, GetSmallFont(-4));
    }
    if (!m.onReturn) {
        // The four corner pieces move with the cards' spacing of 118. For cursor 2 the upper pair
        // is at y = 144 + 236 = 380 and the lower pair at 464.
        DrawImageRotated(36, 144 + 118 * c, 2.0, 0.0, img.skill2Csr[0], 1);
        DrawImageRotated(506, 144 + 118 * c, 2.0, 0.0, img.skill2Csr[1], 1);
        DrawImageRotated(36, 228 + 118 * c, 2.0, 0.0, img.skill2Csr[2], 1);
        DrawImageRotated(506, 228 + 118 * c, 2.0, 0.0, img.skill2Csr[3], 1);
    }
    // Read whether or not the return button is selected, so slotCursor has to be a valid skill
    // index in either case.
    const uint16_t inSlot = w.skills[c];
    switch (m.slotSubState) {
    case SkillSlotPageChoosing:
        if (pending != 0) std::snprintf(help, size_t(size), "Where do you wish to learn %s?", SkillNameOf(pending));
        else std::snprintf(help, size_t(size), "Which skill will you forget?");
        break;
    case SkillSlotPageAsking:
        // Three questions from two values: no pending skill means forgetting, a pending skill over
        // a filled slot means replacing, and over an empty slot plain learning.
        if (pending == 0) std::snprintf(help, size_t(size), "Forget %s?", SkillNameOf(inSlot));
        else if (inSlot != 0)
            std::snprintf(help, size_t(size), "Will you forget %s and learn %s?", SkillNameOf(inSlot),
                          SkillNameOf(pending));
        else std::snprintf(help, size_t(size), "The learn the newly %s?", SkillNameOf(pending));
        break;
    case SkillSlotPageResult:
        if (pending != 0) std::snprintf(help, size_t(size), "%s has been learned!", SkillNameOf(pending));
        else std::snprintf(help, size_t(size), "The skill has been forgotten!");
        break;
    default: break;
    }
}

inline void HelpLine(const char* text, int y, double scaleX) {
    DrawTextCenteredScaled(412, y, kBlack, scaleX, 2.0, text, GetSmallFont(-1));
}
inline double HelpScale(const char* text) {
    // The doubled width, with an odd pixel dropped before doubling: 391 counts as 195 * 4 = 780
    // and still fits. At 400 the result is 800, so the scale falls to 1560 / 800 = 1.95 and the
    // line takes 780 pixels.
    const int n = (Width(text, GetSmallFont(-1)) / 2) * 4;
    return n > 780 ? 1560.0 / n : 2.0;
}

// The stat points page (draw page 3); `preview` while button 7 or 13 is held.
inline void StatPointsPage(const ReinforceStateRecord& m, bool preview, char* help, int size) {
    const ReinforceImagesRecord& img = ReinforceImages;
    // w holds the points as they are being spread, p the slot as it was before. Blue marks
    // whatever differs between the two.
    PuppetRecord w = Decoded(m.work), p = Decoded(*m.slot);
    const uint32_t blue = MakeColor(16, 16, 224);
    Doubled(88, 160, img.statusBase);
    Doubled(88, 122, img.lv50);
    if (preview) {
        // The same image added over itself brightens it. Alpha blending must come back at once, or
        // the numbers below would be added too.
        SetBlendMode(kBlendAdd, 255);
        Doubled(88, 122, img.lv50);
        SetBlendMode(kBlendAlpha, 255);
    }
    const int font = GetSmallFont(-4);
    int sw = 0, sp = 0;
    for (int i = 0; i < 6; ++i) {
        const int y = 178 + 50 * i;
        Text(798, y, Digits(64).c_str(), kBlack, font);
        // In preview both sides are worked out at level 50, so the difference shows the points
        // alone; otherwise each uses its own slot's level.
        const int now = CalcPuppetStat(p, preview ? 50 : m.slot->level, i, 0);
        const int after = CalcPuppetStat(w, preview ? 50 : m.work.level, i, 0);
        Centred(366, y, Digits(now).c_str(), kBlack, font);
        Centred(546, y, Digits(after).c_str(), after != now ? blue : kBlack, font);
        Centred(724, y, Digits(w.effort[i]).c_str(), w.effort[i] != p.effort[i] ? blue : kBlack, font);
        sw += w.effort[i];
        sp += p.effort[i];
    }
    Centred(724, 478, Digits(sw).c_str(), kBlack, font);
    Text(786, 478, Digits(130).c_str(), kBlack, font);
    // Points placed but not yet saved: totals of 46 in the work copy and 40 in the slot show 6, in
    // blue.
    Centred(774, 526, Digits(sw - sp).c_str(), sw != sp ? blue : kBlack, font);
    // The second x is smaller than the first, 634 against 648, so this runs leftwards, the reverse
    // of the minus case below.
    if (m.plusFlash) DrawImageStretched(648, 180 + 50 * m.statRow, 634, 202 + 50 * m.statRow, img.statusCsr, 1);
    if (m.minusFlash) Doubled(258, 180 + 50 * m.statRow, img.statusCsr);
    if (!m.onReturn) {
        Doubled(98, 168 + 50 * m.statRow, img.statusMenu[m.statRow]);
        Doubled(96, 162 + 50 * m.statRow, img.csr[0]);
        // Rows 0 to 5 are the stats and reach across the page. Row 6 is a narrow entry, so its
        // right arrow stands at 310.
        Doubled(m.statRow < 6 ? 852 : 310, 162 + 50 * m.statRow, img.csr[1]);
    }
    std::snprintf(help, size_t(size), "%s",
                  m.statSubState == StatPointsAsking ? "Are you sure?" : "Distribute PP to strengthen stats.");
}

// The menu page (draw page 2).
inline void MenuPage(const ReinforceStateRecord& m, char* help, int size) {
    const ReinforceImagesRecord& img = ReinforceImages;
    Doubled(220, 240, img.menuBase);
    // Draws refused commands at half brightness. Their heights follow the cursor's formula: 250 +
    // 56 * 3 = 418 and 250 + 56 * 4 = 474. Full brightness must be restored afterwards, or all
    // later images would be dimmed.
    SetDrawBrightness(128, 128, 128);
    if (m.abilityRefusal != 0) Doubled(226, 418, img.menuCommand[3]);
    if (m.styleRefusal != 0) Doubled(226, 474, img.menuCommand[4]);
    SetDrawBrightness(255, 255, 255);
    if (m.onReturn) {
        std::snprintf(help, size_t(size), "Return.");
        return;
    }
    const int c = m.menuCursor;
    // A refused command gets its cursor arrows but isn't redrawn in full brightness, so it stays
    // dim under them.
    if (!((c == 3 && m.abilityRefusal != 0) || (c == 4 && m.styleRefusal != 0)))
        Scaled(226, 250 + 56 * c, img.menuCommand[c]);
    Doubled(226, 246 + 56 * c, img.csr[0]);
    Doubled(714, 246 + 56 * c, img.csr[1]);
    static const char* const kStyle[] = {"", "This Puppet can't change its Style!",
                                         "You can't change a Puppet's Style twice!",
                                         "Your Puppet doesn't have a high enough level!"};
    static const char* const kAbility[] = {"", "There isn't another Ability to change into!", "Not enough PP!"};
    static const char* const kCommand[] = {"Enhance your Puppets.", "Learn Skills that became available with its level.",
                                           "Learn Skills from Skill Cards.", "Use 20 PP to change the Ability.",
                                           "Change the Style of the Puppet."};
    // The refusal codes index the texts directly, with 0 as the empty "not refused" entry, so a
    // new code needs a new line in its table.
    const char* text = m.menuSubState == TrainingMenuStyleRefused     ? kStyle[m.styleRefusal]
                       : m.menuSubState == TrainingMenuAbilityRefused ? kAbility[m.abilityRefusal]
                                                                      : kCommand[c];
    std::snprintf(help, size_t(size), "%s", text);
}

inline const char* AbilityNameOf(uint16_t id) { return TableStringAt(GetAbilityTable().names, id); }

// The ability page (draw page 4).
inline void AbilityPage(const ReinforceStateRecord& m, char* help, int size) {
    const ReinforceImagesRecord& img = ReinforceImages;
    PuppetRecord w = Decoded(m.work);
    const uint16_t own = GetPuppetAbility(w);
    DrawImageRotated(479, 365, 2.0, 0.0, img.ablBase, 1);
    DrawTextCenteredScaled(480, 186, kBlack, 2.0, 2.0, AbilityNameOf(own), GetLargeFont(0));
    for (int row = 0; row < 3; ++row) {
        const int y = 260 + 48 * row;
        if (row < m.abilityCount) {
            // The ability the puppet has now is covered by the mask at half strength; rows past
            // abilityCount get the full mask and no name. The mask goes down before the name,
            // which stays readable on top.
            if (m.abilityIds[row] == own) {
                SetBlendMode(kBlendAlpha, 128);
                Doubled(264, y, img.ablMask);
                SetBlendMode(kBlendAlpha, 255);
            }
            DrawTextCenteredScaled(480, y + 2, kBlack, 2.0, 2.0, AbilityNameOf(m.abilityIds[row]), GetLargeFont(0));
        } else {
            Doubled(264, y, img.ablMask);
        }
    }
    // Leaves help as the empty text the frame started with, so no line shows while the return
    // button is selected.
    if (m.onReturn) return;
    const int c = m.abilityCursor;
    Doubled(258, 252 + 48 * c, img.csr[0]);
    Doubled(678, 252 + 48 * c, img.csr[1]);
    const uint16_t id = m.abilityIds[c];
    DrawWrappedTextScaled(188, 458, 770, TableStringAt(GetAbilityTable().descriptions, id), kBlack, GetMediumFont(0),
                          2.0, 2.0);
    // Any state other than choosing and changed asks the question.
    if (m.abilitySubState == AbilityChoosing) std::snprintf(help, size_t(size), "Which ability will change?");
    else if (m.abilitySubState == AbilityChanged)
        std::snprintf(help, size_t(size), "The ability has become %s!", AbilityNameOf(id));
    else std::snprintf(help, size_t(size), "Change ability to %s?", AbilityNameOf(id));
}

// The whole frame of the stat points page.
inline void StatPointsFrame(const ReinforceStateRecord& m, bool preview);

// The whole frame of the skill pages (draw pages 5 and 6).
inline void SkillFrame(const ReinforceStateRecord& m, uint16_t pending, int menuButtonCount) {
    const ReinforceImagesRecord& img = ReinforceImages;
    SetDrawTarget(MainScreen);
    // Starts empty because some page states write nothing into it; the help line is then drawn
    // with no text.
    char help[128] = "";
    Doubled(0, 0, CommonImages.menuBack, 0);
    Doubled(12, 614, img.footer);
    Doubled(816, 628, img.returnButton);
    if (m.onReturn) Scaled(814, 626, img.returnCsr);
    Doubled(16, 16, img.header);
    // The header reads the slot itself, not the work copy, so its PP and name don't follow unsaved
    // changes.
    const PuppetRecord p = Decoded(*m.slot);
    Doubled(32, 20, GetDollIconHandle(p.species));
    // One byte more than is copied, so a nickname that fills all 32 bytes still ends in a zero.
    char nickname[33] = {};
    std::memcpy(nickname, NicknameOf(p).text, 32);
    Text(132, 26, nickname, kBlack, GetMediumFont(0));
    Text(132, 76, "Lv.", kBlack, GetSmallFont(0));
    Text(184, 76, Digits(m.slot->level).c_str(), kBlack, GetSmallFont(-4));
    Doubled(264, 82, CommonImages.styleIcon[GetPuppetStyle(p).kind]);
    Doubled(380, 68, img.seal[p.mark]);
    Centred(870, 66, Digits(p.pp).c_str(), kBlack, GetLargeFont(-6));
    // drawPage picks the body; a page not named here gets only the frame. menuButtonCount is read
    // in two ways: the slot page needs more than 1, the stats page takes any nonzero count as
    // preview.
    if (m.drawPage == ReinforceLevelListPage) SkillListPage(m, help, sizeof help);
    else if (m.drawPage == ReinforceSlotPage) SkillSlotPage(m, pending, menuButtonCount, help, sizeof help);
    else if (m.drawPage == ReinforceStatsPage) StatPointsPage(m, menuButtonCount != 0, help, sizeof help);
    else if (m.drawPage == ReinforceMenuPage) MenuPage(m, help, sizeof help);
    else if (m.drawPage == ReinforceAbilityPage) AbilityPage(m, help, sizeof help);
    // Only choosing a slot has two lines. The second borrows the first one's scale, so a long
    // skill name that narrows the first narrows both.
    if (m.drawPage == ReinforceSlotPage && m.slotSubState == SkillSlotPageChoosing) {
        HelpLine(help, 634, HelpScale(help));
        HelpLine("Press the X button to see info on skills.", 668, HelpScale(help));
    } else {
        HelpLine(help, 650, HelpScale(help));
    }
    if (m.yesNo.shown) {
        Scaled(816, 548, img.yNcsr[0]);
        Scaled(816, 628, img.yNcsr[1]);
        // The marker sits two pixels up and left of the chosen button: 546 for the one at 548, 626
        // for the one at 628.
        Scaled(814, m.yesNo.cursor == 0 ? 546 : 626, img.returnCsr);
    }
    // White over the finished frame, as strong as flashLevel. It comes before the fade, so a fade
    // in the same frame darkens the flash too.
    if ((m.drawPage == ReinforceAbilityPage || m.drawPage == ReinforceStylePage) && m.flashLevel > 0) {
        FillImage(TintScreen, 255, 255, 255, 255);
        SetBlendMode(kBlendAlpha, m.flashLevel);
        DrawImage(0, 0, TintScreen, 1);
    }
    // Sets its own blend level, so a level left by the flash doesn't carry over.
    if (m.fadeAlpha > 0) {
        FillImage(FadeOverlay, 0, 0, 0, 255);
        SetBlendMode(kBlendAlpha, m.fadeAlpha);
        DrawImage(0, 0, FadeOverlay, 0);
    }
    // Both effects leave a partial blend behind; without this, whatever is drawn next would come
    // out translucent.
    SetBlendMode(kBlendAlpha, 255);
}

// Passes preview through the button count, where 1 is enough for the stats page. No skill is
// pending there, hence the 0. m.drawPage must already name the stats page, since SkillFrame
// chooses by it.
inline void StatPointsFrame(const ReinforceStateRecord& m, bool preview) { SkillFrame(m, 0, preview ? 1 : 0); }

}  // namespace training_model
