// The skill pages: the level-up list (skills the doll's level has reached,
// bought with PP), the skill card list (cards the player owns, free), both
// led by a "Forget skill" entry, and the slot page that puts the chosen skill
// into one of the four skill slots or forgets one.
#include <cstdio>
#include <cstring>

#include "data/item_ids.h"
#include "data/progress.h"
#include "data/puppet_make.h"
#include "data/scrambler.h"
#include "data/tables.h"
#include "framework/fonts.h"
#include "framework/geometry.h"
#include "framework/scenes.h"
#include "framework/sound.h"
#include "framework/startup.h"
#include "framework/text_draw.h"
#include "menus/training.h"
#include "platform/draw.h"
#include "platform/text.h"

namespace {

// Builds a list of learnable skills in r, lets the player pick an entry, and carries the pick to
// the slot page through ReinforcePendingSkill, where 0 means forgetting. The list page and the
// slot page hand over in two halves: one call sets a substate and starts a fade, and a later input
// call in that substate opens the other page. Nothing is written to the party until the slot
// page's question is answered with yes; ApplySlotChange then edits *r.slot, takes the price and
// closes any gap. listKind (1 for level skills, 0 for cards) and listCursor must survive the
// change of page, because the price is worked out from them again.
ReinforceStateRecord& r = Reinforce;
const ReinforceImagesRecord& img = ReinforceImages;

constexpr int kSkillCardCount = 128;
constexpr int kFirstExclusiveCard = 113;  // cards 113-127: a doll knows one skill of them at most
constexpr int kLevelSkillLevel70 = 70;
constexpr int kRefusalFrames = 60;
constexpr int kVisibleRows = 8;

// Working data for one build of the list. known is indexed by skill id and covers both the doll's
// skills and those already offered; next is the entry to fill next. It has no initial values, so
// StartList must run before the first Offer.
struct SkillList {
    bool known[kSkillCount];
    int next;
};

const char* SkillName(uint16_t skill) { return TableStringAt(GetSkillNameTable().names, skill); }
const char* SkillDescription(uint16_t skill) { return TableStringAt(GetSkillNameTable().descriptions, skill); }
// Cards are numbered from 0 here, while the item table needs the offset of the first card item.
uint16_t CardSkill(int card) { return GetItemTable().skillId[kFirstSkillCard + card]; }

// Resets the page and prepares an empty list. The skills the doll has are marked as known first,
// so that they are never offered again.
void StartList(uint8_t kind, SkillList& list, const PuppetRecord& record) {
    r.work = *r.slot;
    r.drawPage = ReinforceLevelListPage;
    r.listSubState = SkillListBrowsing;
    r.listCursor = 0;
    r.listTop = 0;
    r.yesNo.shown = 0;
    r.listKind = kind;
    std::memset(list.known, 0, sizeof list.known);
    // The count is the array's size in bytes over the two bytes of each skill id. Ids outside the
    // table are skipped, as they would write past known.
    for (size_t i = 0; i < sizeof record.skills / 2; ++i)  // packed: by index
        if (record.skills[i] < kSkillCount) list.known[record.skills[i]] = true;
    std::memset(r.learnLevels, 100, sizeof r.learnLevels);
    std::memset(r.listSkills, 0, sizeof r.listSkills);
    // Entry 0 stays at skill 0, which is how the rest of the code recognises the forget entry.
    list.next = 1;
}

// Adds a skill that is not known yet; the list holds at most 128 entries
// with the forget entry.
void Offer(SkillList& list, uint16_t skill, uint8_t level) {
    // The first offer of a skill wins and fixes its learn level, and with it the price. A skill
    // found both among the starting skills and at a later level is sold at the level 1 price.
    if (skill == 0 || skill >= kSkillCount || list.known[skill]) return;
    if (list.next >= kSkillListSize) return;
    r.listSkills[list.next] = skill;
    r.learnLevels[list.next] = level;
    list.known[skill] = true;
    ++list.next;
}

// With nothing offered lastIndex is 0, so the list still has its forget entry and the cursor
// always has a row.
void EndList(const SkillList& list) { r.lastIndex = list.next - 1; }

int CountSkills(const PuppetRecord& record) {
    int n = 0;
    for (size_t i = 0; i < sizeof record.skills / 2; ++i) n += record.skills[i] != 0;  // packed: by index
    return n;
}

// The forget entry costs nothing.
int EntryPrice(int entry) {
    if (entry <= 0 || entry >= kSkillListSize) return 0;
    // Uses the level stored when the entry was offered, not the doll's own, so the price of a
    // skill does not rise as the doll grows.
    return SkillLearnCost(GetSkillData(r.listSkills[entry]), r.learnLevels[entry]);
}

// Needed whenever the doll or its skills may have changed. Both builders reset the cursor and the
// scroll position through StartList.
void RebuildList() {
    if (r.listKind == 0) BuildSkillCardList();
    else BuildLevelSkillList();
}

// The list's step repeat: every 12th frame, every 6th from frame 30.
bool ListStep(Button button) {
    const int32_t v = GetButtonCount(button);
    // A held button acts on counts 1, 13 and 25, then on 31, 37, 43 and so on. A count of 0
    // matches neither test, so a released button does nothing.
    return (v < 30 && v % 12 == 1) || (v >= 30 && v % 6 == 1);
}
bool ListJump(Button button) { return GetButtonCount(button) % 12 == 1; }

// Keys of one frame act in turn, each where the one before left the list: a
// doll switch rebuilds the list first; from a row up, down, left and right
// each move (left and right only on a row), from Return up and down; confirm
// acts on the entry or the Return button the moves ended on; cancel leaves
// while confirm is not held.
void Browsing() {
    // Must come before rows is read, since the new doll's list may have a different length.
    if (SwitchReinforceDoll()) RebuildList();
    const int rows = r.lastIndex + 1;
    bool leave = false;
    if (!r.onReturn) {
        if (ListStep(ButtonUp)) MoveReinforceFocus(r.listCursor, rows, -1);
        if (ListStep(ButtonDown)) MoveReinforceFocus(r.listCursor, rows, 1);
        // onReturn is tested again because the moves above may just have left the list in this
        // same frame.
        if (!r.onReturn && ListJump(ButtonLeft)) {
            // Jumps seven entries and stops at the ends instead of wrapping: from entry 10 to 3,
            // from entry 5 to 0.
            r.listCursor -= 7;
            if (r.listCursor < 1) r.listCursor = 0;
            PlaySoundEffect(SoundCursor);
        }
        if (!r.onReturn && ListJump(ButtonRight)) {
            r.listCursor += 7;
            if (r.listCursor > r.lastIndex) r.listCursor = r.lastIndex;
            PlaySoundEffect(SoundCursor);
        }
    } else {
        if (ListJump(ButtonUp)) MoveReinforceFocus(r.listCursor, rows, -1);
        if (ListJump(ButtonDown)) MoveReinforceFocus(r.listCursor, rows, 1);
    }
    if (MenuPress(ButtonConfirm)) {
        if (r.onReturn) {
            leave = true;
        } else {
            const PuppetRecord w = DecodeSlot(r.work);
            const uint16_t skill = r.listSkills[r.listCursor];
            // Skill 0 is the forget entry, refused unless the doll has two skills or more, so that
            // one always remains.
            if (skill == 0 && CountSkills(w) < 2) {
                r.listSubState = SkillListForgetRefused;
                // Both refusals share the timer, so it has to start from 0 each time one is shown.
                r.refusalTimer = 0;
            } else if (r.listKind == 1 && EntryPrice(r.listCursor) > w.pp) {
                r.listSubState = SkillListPPRefused;
                r.refusalTimer = 0;
            } else {
                r.listSubState = SkillListAsking;
                r.yesNo.Show();
            }
            PlaySoundEffect(SoundConfirm);
        }
    }
    if (leave || (MenuPress(ButtonCancel) && !ButtonHeld(ButtonConfirm))) {
        PlaySoundEffect(SoundCancel);
        LeaveReinforceToMenu();
    }
}

void CloseSlotPage() {
    // When the page was reached from the menu, this substate makes the next input call after the
    // fade rebuild the list. In the other modes the fade leads out of the screen.
    r.slotSubState = SkillSlotPageBack;
    FadeReinforceTo(r.mode == ReinforceFromMenu ? ReinforceSlotPage : ReinforceLeave);
}

// Works on the party slot itself and not on r.work, because CloseSkillGap below also decodes
// *r.slot.
void ApplySlotChange() {
    const int c = r.slotCursor;
    PuppetSlot& slot = *r.slot;
    PuppetRecord record = DecodeSlot(slot);
    const uint16_t pending = ReinforcePendingSkill;
    // A pending skill of 0 simply empties the position, and the gap is closed further down.
    record.skills[c] = pending;
    if (pending != 0) {
        // The newly learned skill starts with its full SP, whatever was left for the one it
        // replaces.
        slot.spLeft[c] = GetSkillData(pending).sp;
        // The price comes from the list entry the cursor still points at, so nothing on the slot
        // page may move listCursor or rebuild the list before this.
        if (r.listKind == 1) record.pp = uint16_t(record.pp - EntryPrice(r.listCursor));
    }
    // The edited record has to be stored before the gap is closed, since CloseSkillGap decodes the
    // slot afresh and would otherwise see the old skills.
    CopyAndRefreshSlot(slot, &record, 0);
    CloseSkillGap();
    // The page draws from r.work, so it is copied last, once the skills are in their final order.
    r.work = slot;
    r.slotSubState = SkillSlotPageResult;
}

// Up and down each move (from Return too); confirm acts on the row or the
// Return button they ended on; cancel leaves while confirm is not held.
void SlotChoosing() {
    bool leave = false;
    if (MenuCursorRepeat(ButtonUp)) MoveReinforceFocus(r.slotCursor, r.slotRows, -1);
    if (MenuCursorRepeat(ButtonDown)) MoveReinforceFocus(r.slotCursor, r.slotRows, 1);
    if (MenuPress(ButtonConfirm)) {
        if (r.onReturn) {
            leave = true;
        } else if (r.slotRows > 0) {
            r.slotSubState = SkillSlotPageAsking;
            r.yesNo.Show();
            PlaySoundEffect(SoundConfirm);
        }
    }
    if (leave || (MenuPress(ButtonCancel) && !ButtonHeld(ButtonConfirm))) {
        PlaySoundEffect(SoundCancel);
        CloseSlotPage();
    }
}

// --- Drawing ---------------------------------------------------------------------------------

const char* CategoryAbbreviation(uint8_t category) {
    static const char* const kNames[] = {"Foc.", "Spr.", "Sta."};
    return category < 3 ? kNames[category] : "";
}

void DrawCentredSmallNumber(int x, int y, int value, int font, bool dashForZero) {
    char text[32];
    if (dashForZero && value == 0) std::snprintf(text, sizeof text, "-");
    else FormatFullWidthNumber(text, sizeof text, value, 1);
    DrawTextCentered(x, font, text, y, MakeColor(0, 0, 0));
}

// Positions are in the half-size picture and double on the screen: an icon at x 334 shows at 668.
// left, top and right bound the description text.
struct PanelLayout {
    int iconX, iconY, powerX, powerY, accuracyX, accuracyY, spX, spY, priorityX, priorityY;
    int categoryX, categoryY, classX, classY, classFont, left, top, right;
};
constexpr PanelLayout kListPanel = {334, 84, 452, 86, 452, 107, 349, 128, 452, 128, 351, 108, 452, 149, 16, 285, 173, 477};
constexpr PanelLayout kSlotPanel = {333, 111, 451, 112, 451, 133, 348, 154, 451, 154, 349, 134, 451, 177, 14, 284, 199, 476};

// The skill's information panel, composed at half size and stretched over
// the screen.
void DrawSkillPanel(uint16_t skill, const PanelLayout& at) {
    const SkillRecord& data = GetSkillData(skill);
    // The panel is drawn off screen, and the target is cleared so that nothing of an earlier panel
    // stays in it.
    SetDrawTarget(HalfScreen);
    ClearDrawTarget();
    if (data.type < kTypeCount) DrawImage(at.iconX, at.iconY, CommonImages.elements[data.type], 1);
    const int numbers = GetMediumFont(-2);
    DrawCentredSmallNumber(at.powerX, at.powerY, data.power, numbers, true);
    DrawCentredSmallNumber(at.accuracyX, at.accuracyY, data.accuracy, numbers, true);
    DrawCentredSmallNumber(at.spX, at.spY, data.sp, numbers, false);
    DrawCentredSmallNumber(at.priorityX, at.priorityY, data.priority, GetMediumFont(-2), false);
    DrawText(at.categoryX, at.categoryY, CategoryAbbreviation(data.category), SkillCategoryColour(data.category),
             GetSmallFont(0));
    static const char* const kClasses[] = {"None", "BU", "EN"};
    // classFont is compared with 16 only: that value picks the medium font and any other the small
    // one. It is not passed on as a size.
    const int classFont = at.classFont == 16 ? GetMediumFont(0) : GetSmallFont(0);
    DrawTextCentered(at.classX, classFont, data.markIndex < 3 ? kClasses[data.markIndex] : "", at.classY,
                     MakeColor(0, 0, 0));
    DrawWrappedText(at.left, at.top, at.right, SkillDescription(skill), MakeColor(0, 0, 0), GetSmallFont(0));
    // The target must be the main screen again before the stretch, because HalfScreen is the
    // source of that draw.
    SetDrawTarget(MainScreen);
    DrawImageStretched(0, 0, 960, 720, HalfScreen, 1);
}

void DrawListPrice(int y, int price) {
    DrawNumberCentred(484, y, price, GetMediumFont(-4), MakeColor(0, 0, 0));
}

}  // namespace

// Tells whether the doll could get this skill from its own lists or from a card. The doll's level
// and the cards owned play no part, so a skill it is still too young for counts as well. The slot
// page puts "! " before the names that fail.
bool IsNativeSkill(const PuppetRecord& record, uint16_t skill) {
    // An empty position counts as native, so it is never marked.
    if (skill == 0) return true;
    const DollRecord& species = GetDollSpecies(record.species);
    const DollStyle& first = species.styles[0];
    const DollStyle& style = GetPuppetStyle(record);
    // Starting skills of the first style count for every style, just as BuildLevelSkillList offers
    // them to every style.
    for (int i = 0; i < 4; ++i)
        if (first.startSkills[i] == skill || style.startSkills[i] == skill) return true;
    // The records are packed: their lists are read by index.
    for (size_t i = 0; i < sizeof species.commonSkills / 2; ++i)
        if (species.commonSkills[i] == skill) return true;
    for (size_t i = 0; i < sizeof style.styleSkills / 2; ++i)
        if (style.styleSkills[i] == skill) return true;
    for (size_t i = 0; i < sizeof style.level70Skills / 2; ++i)
        if (style.level70Skills[i] == skill) return true;
    // The skill is compared first, so CanLearnSkillCard is asked only about cards that teach this
    // very skill.
    for (int k = 0; k < kSkillCardCount; ++k)
        if (CardSkill(k) == skill && CanLearnSkillCard(k, record.species, record.style < 4 ? record.style : 0) == 1)
            return true;
    return false;
}

// Gives a price that rises with the learn level and falls with the skill's SP, rounded down. Level
// 1 with 10 SP gives 50.5 * 20 / 100 = 10.1, so 10; level 70 with 5 SP gives 34.
int SkillLearnCost(const SkillRecord& skill, int learnLevel) {
    int sp = int8_t(skill.sp);
    // Keeps the division below away from 0. The value is read as signed, so a byte above 127 also
    // ends up as 5.
    if (sp < 1) sp = 5;
    const int price = int((learnLevel * 0.5 + 50.0) * (200.0 / sp) / 100.0);
    // Level 70 with 1 SP would come to 170 and is cut to 99.
    return price > 99 ? 99 : price;
}

void BuildLevelSkillList() {
    SkillList list;
    const PuppetRecord record = DecodeSlot(*r.slot);
    // Comes first because it fills list and also r.work, whose level is read below.
    StartList(1, list, record);
    const DollRecord& species = GetDollSpecies(record.species);
    const DollStyle& style = GetPuppetStyle(record);
    const int level = r.work.level;
    // The order of the offers is the order of the entries, and it also decides the price of a
    // skill that appears in several lists.
    for (int i = 0; i < 4; ++i) Offer(list, species.styles[0].startSkills[i], 1);  // packed: by index
    for (int i = 0; i < 4; ++i) Offer(list, style.startSkills[i], 1);
    // The loop ends at the first level the doll has not reached, which relies on the level table
    // being in rising order. The style skills below depend on the same thing.
    for (int i = 0; i < 5 && CommonSkillLevels[i] <= level; ++i)
        Offer(list, species.commonSkills[i], CommonSkillLevels[i]);
    for (int i = 0; i < 11 && StyleSkillLevels[i] <= level; ++i)
        Offer(list, style.styleSkills[i], StyleSkillLevels[i]);
    // These eight have no level table of their own: they all become available together at level 70
    // and are priced at that level.
    if (level >= kLevelSkillLevel70)
        for (int i = 0; i < 8; ++i) Offer(list, style.level70Skills[i], kLevelSkillLevel70);
    EndList(list);
}

void BuildSkillCardList() {
    SkillList list;
    const PuppetRecord record = DecodeSlot(*r.slot);
    StartList(0, list, record);
    bool knowsExclusive = false;
    for (int k = kFirstExclusiveCard; k < kSkillCardCount; ++k)
        for (size_t i = 0; i < sizeof record.skills / 2; ++i)  // packed: by index
            if (record.skills[i] != 0 && record.skills[i] == CardSkill(k)) knowsExclusive = true;
    // Marking all the exclusive skills as known takes them out of this list together, so a second
    // one cannot be offered.
    if (knowsExclusive)
        for (int k = kFirstExclusiveCard; k < kSkillCardCount; ++k)
            if (CardSkill(k) < kSkillCount) list.known[CardSkill(k)] = true;
    const uint8_t style = record.style < 4 ? record.style : 0;
    for (int k = 0; k < kSkillCardCount; ++k) {
        // Asked of every card, owned or not: a card that the species' lists
        // teach stays marked in its card set, for the other styles too.
        if (CanLearnSkillCard(k, record.species, style) != 1) continue;
        const uint16_t skill = CardSkill(k);
        // Checked before the item count and again in Offer. Marking on offer also means that two
        // cards teaching the same skill give a single entry.
        if (skill == 0 || skill >= kSkillCount || list.known[skill]) continue;
        if (GetItemCount(kFirstSkillCard + k) <= 0) continue;
        // The learn level is only a placeholder for cards, as no price is worked out for this kind
        // of list.
        Offer(list, skill, 1);
    }
    EndList(list);
}

// Advances the list page by one call. Browsing is the only substate that moves the cursor, and the
// scroll position is settled at the end whatever the substate.
void SkillListPageInput() {
    switch (r.listSubState) {
    case SkillListBrowsing: Browsing(); break;
    case SkillListLeaving:
        OpenReinforceMenuPage();
        FadeReinforceIn(ReinforceMenuPage);
        break;
    case SkillListAsking:
        switch (AskReinforceYesNo(SoundConfirm)) {
        case YesNoYes:
            // The box stays up through the fade to black; the slot page
            // hides it as it opens.
            r.yesNo.shown = 1;
            // Saved before the fade because the slot page reads the choice from here; the forget
            // entry passes 0.
            ReinforcePendingSkill = r.listSkills[r.listCursor];
            r.listSubState = SkillListOpeningSlots;
            FadeReinforceTo(ReinforceLevelListPage);
            break;
        case YesNoNo:
        case YesNoCancelled: r.listSubState = SkillListBrowsing; break;
        default: break;
        }
        break;
    case SkillListOpeningSlots:
        OpenSkillSlotPage();
        FadeReinforceIn(ReinforceSlotPage);
        break;
    case SkillListForgetRefused:
    case SkillListPPRefused:
        // Holds the message for 61 calls, during which no button is read, and then returns to
        // browsing.
        if (++r.refusalTimer > kRefusalFrames) {
            r.refusalTimer = 0;
            r.listSubState = SkillListBrowsing;
        }
        break;
    default: break;
    }
    // Keeps the cursor within the first seven of the eight rows, so that the eighth shows what
    // comes next: moving to entry 9 sets listTop to 3.
    if (r.listTop + 6 < r.listCursor) r.listTop = r.listCursor - 6;
    if (r.listCursor < r.listTop) r.listTop = r.listCursor;
}

void OpenSkillSlotPage() {
    r.work = *r.slot;
    r.drawPage = ReinforceSlotPage;
    r.slotSubState = SkillSlotPageChoosing;
    r.slotCursor = 0;
    r.yesNo.shown = 0;
    // Using a card goes to a slot without a list, so the kind is set here; otherwise a leftover 1
    // would charge PP for it.
    if (r.mode == ReinforceSkillCardUse) r.listKind = 0;
    const PuppetRecord record = DecodeSlot(r.work);
    int rows = 0;
    while (rows < 4 && record.skills[rows] != 0) ++rows;
    // A doll with room gets one extra, empty row for the new skill. With two skills there are
    // three rows when learning and two when forgetting.
    if (rows < 4 && ReinforcePendingSkill != 0) ++rows;
    r.slotRows = rows;
}

void SkillSlotPageInput() {
    switch (r.slotSubState) {
    case SkillSlotPageChoosing: SlotChoosing(); break;
    case SkillSlotPageBack:
        // Done while the screen is dark. The rebuilt list leaves out a skill just learned, can
        // offer one just forgotten, and makes the list the drawn page again.
        RebuildList();
        FadeReinforceIn(r.listKind == 0 ? ReinforceCardListPage : ReinforceLevelListPage);
        break;
    case SkillSlotPageAsking:
        switch (AskReinforceYesNo(SoundConfirm)) {
        case YesNoYes: ApplySlotChange(); break;
        case YesNoNo:
        case YesNoCancelled: r.slotSubState = SkillSlotPageChoosing; break;
        default: break;
        }
        break;
    case SkillSlotPageResult:
        if (MenuPress(ButtonConfirm) || MenuPress(ButtonCancel)) {
            PlaySoundEffect(SoundConfirm);
            CloseSlotPage();
        }
        break;
    default: break;
    }
}

bool SkillSlotChoosing() { return r.slotSubState == SkillSlotPageChoosing; }

// Moves skills forward over an empty position, each with its remaining SP, so that the filled ones
// stay together at the front. {A, 0, C, D} becomes {A, C, D, 0}. One pass carries a single gap to
// the end, which is enough after one skill has been forgotten.
void CloseSkillGap() {
    PuppetSlot& slot = *r.slot;
    PuppetRecord record = DecodeSlot(slot);
    for (int i = 0; i < 3; ++i) {
        if (record.skills[i] != 0) continue;
        record.skills[i] = record.skills[i + 1];
        slot.spLeft[i] = slot.spLeft[i + 1];
        record.skills[i + 1] = 0;
        slot.spLeft[i + 1] = 0;
    }
    // The moves were made on a decoded copy, so the record must be encoded back, while spLeft was
    // changed directly in the slot.
    EncodePuppetRecord(&slot.stored, &record);
    // The level kept in the slot is worked out again from experience, so it agrees with the record
    // just stored.
    slot.level = uint8_t(LevelFromExp(BuildExpTables(), record.species, record.exp));
}

void DrawSkillListPage() {
    DrawDoubled(10, 120, img.skill1Base, 0);
    if (r.listKind == 0) DrawDoubled(10, 120, img.skill1BaseMask, 0);
    DrawDoubled(538, 160, img.skill1Info, 0);
    for (int row = 0; row < kVisibleRows; ++row) {
        const int e = r.listTop + row;
        // Rows past the last entry (and past the list's end) stay empty.
        if (e < 0 || e > r.lastIndex || e >= kSkillListSize) continue;
        const int y = 170 + 50 * row;
        // The cursor goes down before the row's text, so the name is drawn on top of its
        // highlight.
        if (!r.onReturn && e == r.listCursor) {
            DrawDoubled(16, y - 6, img.skillListCsr);
            DrawDoubled(16, y - 11, img.csr[0]);
            DrawDoubled(504, y - 11, img.csr[1]);
        }
        const uint16_t skill = r.listSkills[e];
        if (e == 0) {
            DrawTextScaled(32, y, 2.0, 2.0, "Forget skill", MakeColor(0, 0, 0), GetMediumFont(0));
            if (r.listKind == 1) DrawListPrice(y, 0);
            continue;
        }
        if (skill == 0) continue;
        const SkillRecord& data = GetSkillData(skill);
        if (data.type < kTypeCount) DrawDoubled(32, y, CommonImages.elements[data.type]);
        DrawTextScaled(112, y, 2.0, 2.0, SkillName(skill), SkillCategoryColour(data.category), GetMediumFont(0));
        if (r.listKind == 1) DrawListPrice(y, EntryPrice(e));
    }
    // Shown when an entry exists for the eighth row or beyond: with listTop 0, from lastIndex 7
    // on.
    if (r.lastIndex >= r.listTop + 7) DrawDoubled(26, 580, img.skillScroll);
    const uint16_t cursorSkill =
        (r.listCursor >= 0 && r.listCursor < kSkillListSize) ? r.listSkills[r.listCursor] : 0;
    // The forget entry has skill 0 and so gets no panel.
    if (cursorSkill != 0) DrawSkillPanel(cursorSkill, kListPanel);
    switch (r.listSubState) {
    case SkillListBrowsing: FormatMenuLine(r.help, sizeof r.help, "Which skill will you learn?"); break;
    case SkillListAsking:
        if (cursorSkill == 0) FormatMenuLine(r.help, sizeof r.help, "Forget a skill?");
        else FormatMenuLine(r.help, sizeof r.help, "Learn %s?", SkillName(cursorSkill));
        break;
    case SkillListForgetRefused: FormatMenuLine(r.help, sizeof r.help, "The usable skill has been lost!"); break;
    case SkillListPPRefused: FormatMenuLine(r.help, sizeof r.help, "Not enough PP!"); break;
    default: break;
    }
}

void DrawSkillSlotPage() {
    const PuppetRecord w = DecodeSlot(r.work);
    const uint16_t pending = ReinforcePendingSkill;
    const uint32_t black = MakeColor(0, 0, 0);
    const int c = r.slotCursor >= 0 && r.slotCursor < 4 ? r.slotCursor : 0;
    auto drawName = [&](uint16_t skill) {
        const SkillRecord& data = GetSkillData(skill);
        const char* name = SkillName(skill);
        const int font = GetMediumFont(0);
        const int width = GetTextWidth(name, int(std::strlen(name)), font);
        // Long names are squeezed in width only, to fit 272 pixels: a width of 170 gives 0.8, so
        // 1.6 across and 2.0 down.
        const double fit = width > 136 ? 136.0 / width : 1.0;
        DrawTextScaled(566, 176, 2.0 * fit, 2.0, name, SkillCategoryColour(data.category), font);
    };
    // Holding the menu button shows the skill already in the slot under the cursor in place of the
    // new one, for comparison. Over an empty slot neither is shown.
    if (GetButtonCount(ButtonMenu) > 1 && !r.onReturn && r.slotCursor >= 0 && r.slotCursor < 4) {
        const uint16_t skill = w.skills[c];
        if (skill != 0) {
            DrawImageScaled(538, 120, img.skill2Info, 2.0f, 0);
            DrawImageScaled(554, 128, img.skill2InfoHead, 2.0f, 0);
            drawName(skill);
            DrawTextCentredDoubled(904, 176, "-", GetMediumFont(-2), black);
            DrawSkillPanel(skill, kSlotPanel);
        }
    } else if (pending != 0) {
        DrawDoubled(538, 120, img.skill2Info);
        drawName(pending);
        if (r.listKind == 1) {
            const int learnLevel =
                r.listCursor >= 0 && r.listCursor < kSkillListSize ? r.learnLevels[r.listCursor] : 1;
            // Worked out from the same entry and learn level as the amount ApplySlotChange takes,
            // so the price shown is the price paid.
            DrawNumberCentred(904, 176, SkillLearnCost(GetSkillData(pending), learnLevel), GetMediumFont(-2), black);
        } else {
            DrawTextCentredDoubled(904, 176, "-", GetMediumFont(-2), black);
        }
        DrawSkillPanel(pending, kSlotPanel);
    }
    DrawDoubled(10, 120, img.skill2Base);
    for (int i = 0; i < r.slotRows && i < 4; ++i) {
        const int y = 196 + 118 * i;
        DrawDoubled(21, y - 67, img.skill2Card);
        const uint16_t skill = w.skills[i];
        if (skill == 0) {
            DrawTextScaled(56, y - 50, 2.0, 2.0, "Learn New Skill", black, GetMediumFont(0));
            // Filled positions come first, so nothing is left to draw after the first empty one.
            break;
        }
        const SkillRecord& data = GetSkillData(skill);
        const uint32_t colour = SkillCategoryColour(data.category);
        char name[64];
        FormatMenuLine(name, sizeof name, IsNativeSkill(w, skill) ? "%s" : "! %s", SkillName(skill));
        const int font = GetSmallFont(0);
        const int width = GetTextWidth(name, int(std::strlen(name)), font);
        // The same squeeze as in drawName, here to 300 pixels: a name 200 wide is drawn at 1.5.
        DrawTextScaled(52, y - 48, width > 150 ? 300.0 / width : 2.0, 2.0, name, colour, font);
        if (data.type < kTypeCount) DrawDoubled(354, y - 52, CommonImages.elements[data.type]);
        DrawTextScaled(432, y - 48, 2.0, 2.0, CategoryAbbreviation(data.category), colour, GetSmallFont(0));
        DrawTextScaled(56, y, 2.0, 2.0, "BP:", black, GetSmallFont(0));
        DrawTextScaled(226, y, 2.0, 2.0, "Acc:", black, GetSmallFont(0));
        DrawTextScaled(382, y, 2.0, 2.0, "SP:", black, GetSmallFont(-2));
        const int numbers = GetSmallFont(-4);
        char text[32];
        // Every call returns the one shared buffer, so each number has to be drawn before the next
        // is made.
        auto number = [&](int value, bool dash) {
            if (dash && value == 0) std::snprintf(text, sizeof text, "-");
            else FormatFullWidthNumber(text, sizeof text, value, 1);
            return text;
        };
        DrawTextRightAlignedScaled(180, y, black, 2.0, 2.0, number(data.power, true), numbers);
        DrawTextRightAlignedScaled(350, y, black, 2.0, 2.0, number(data.accuracy, true), numbers);
        DrawTextRightAlignedScaled(486, y, black, 2.0, 2.0, number(data.sp, false), numbers);
    }
    if (!r.onReturn) {
        // The frame is four corner pictures, 118 pixels lower for each slot: slot 1 has its
        // corners at 262 and 346.
        const int top = 144 + 118 * c, bottom = 228 + 118 * c;
        DrawImageRotated(36, top, 2.0, 0.0, img.skill2Csr[0], 1);
        DrawImageRotated(506, top, 2.0, 0.0, img.skill2Csr[1], 1);
        DrawImageRotated(36, bottom, 2.0, 0.0, img.skill2Csr[2], 1);
        DrawImageRotated(506, bottom, 2.0, 0.0, img.skill2Csr[3], 1);
    }
    const uint16_t inSlot = w.skills[c];
    switch (r.slotSubState) {
    case SkillSlotPageChoosing:
        if (pending != 0) FormatMenuLine(r.help, sizeof r.help, "Where do you wish to learn %s?", SkillName(pending));
        else FormatMenuLine(r.help, sizeof r.help, "Which skill will you forget?");
        break;
    case SkillSlotPageAsking:
        if (pending == 0) FormatMenuLine(r.help, sizeof r.help, "Forget %s?", SkillName(inSlot));
        else if (inSlot != 0)
            FormatMenuLine(r.help, sizeof r.help, "Will you forget %s and learn %s?", SkillName(inSlot),
                           SkillName(pending));
        else FormatMenuLine(r.help, sizeof r.help, "The learn the newly %s?", SkillName(pending));
        break;
    case SkillSlotPageResult:
        // r.work already holds the changed skills here, so the messages name the pending skill and
        // not what the slot contains.
        if (pending != 0) FormatMenuLine(r.help, sizeof r.help, "%s has been learned!", SkillName(pending));
        else FormatMenuLine(r.help, sizeof r.help, "The skill has been forgotten!");
        break;
    default: break;
    }
}
