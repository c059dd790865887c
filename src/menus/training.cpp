// The training screen's life cycle, its fades, the menu page with its
// refusals, and the frame every page shares (header, help line, yes/no box,
// flash and fade).
#include "menus/training.h"

#include <cstring>

#include "data/data_paths.h"
#include "data/progress.h"
#include "data/scrambler.h"
#include "battle_scene/doll_pictures.h"
#include "framework/fonts.h"
#include "framework/frame_loop.h"
#include "framework/geometry.h"
#include "framework/scenes.h"
#include "framework/sound.h"
#include "framework/startup.h"
#include "framework/text_draw.h"
#include "menus/party_menu.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/text.h"
#include "platform/window.h"

static void DrawReinforceFrame();

ReinforceStateRecord Reinforce;
ReinforceImagesRecord ReinforceImages;
uint16_t ReinforcePendingSkill = 0;

namespace {

ReinforceStateRecord& r = Reinforce;
ReinforceImagesRecord& img = ReinforceImages;

// The lowest level that is accepted: 29 is refused, 30 is not.
constexpr int kStyleChangeLevel = 30;

// Both the loading and the freeing walk this table, so a new picture needs one row here and a
// field in ReinforceImagesRecord. For a divided picture the first number is the count of pieces
// and must fit its array, such as 5 for menuCommand.
const ScreenImage kReinforceImages[] = {
    {"reinforce\\header.png", &img.header},
    {"reinforce\\footer.png", &img.footer},
    {"reinforce\\return.png", &img.returnButton},
    {"reinforce\\returnCsr.png", &img.returnCsr},
    {"reinforce\\menuBase.png", &img.menuBase},
    {"reinforce\\statusBase.png", &img.statusBase},
    {"reinforce\\csr.png", img.csr, ScreenImageKind::Divided, 2, 2, 1, 10, 29},
    {"reinforce\\yNcsr.png", img.yNcsr, ScreenImageKind::Divided, 2, 1, 2, 72, 36},
    {"reinforce\\menuCommand.png", img.menuCommand, ScreenImageKind::Divided, 5, 1, 5, 254, 24},
    {"reinforce\\statusCsr.png", &img.statusCsr},
    {"reinforce\\statusMenu.png", img.statusMenu, ScreenImageKind::Divided, 8, 1, 8, 115, 23},
    {"reinforce\\skill1Base.png", &img.skill1Base},
    {"reinforce\\skill1BaseMask.png", &img.skill1BaseMask},
    {"reinforce\\skill1Info.png", &img.skill1Info},
    {"reinforce\\skillListCsr.png", &img.skillListCsr},
    {"reinforce\\skillScroll.png", &img.skillScroll},
    {"reinforce\\skill2Base.png", &img.skill2Base},
    {"reinforce\\skill2Info.png", &img.skill2Info},
    {"reinforce\\skill2InfoHead.png", &img.skill2InfoHead},
    {"reinforce\\skill2Card.png", &img.skill2Card},
    {"reinforce\\skill2Csr.png", img.skill2Csr, ScreenImageKind::Divided, 4, 2, 2, 20, 20},
    {"reinforce\\styleList.png", &img.styleList},
    {"reinforce\\styleStatusBase.png", &img.styleStatusBase},
    {"reinforce\\styleObj.png", &img.styleObj},
    {"reinforce\\styleC.png", &img.styleC},
    {"reinforce\\ablBase.png", &img.ablBase},
    {"reinforce\\ablMask.png", &img.ablMask},
    {"reinforce\\lv50.png", &img.lv50},
    {"status\\seal.png", img.seal, ScreenImageKind::Divided, 6, 1, 6, 60, 18},
};

PuppetSlot* PartySlotOrEmpty(int index) { return GetPartySlot(uint32_t(index)); }

// Changes the index, the pointer into the party and the working copy together, so they always
// describe the same doll. Edits still held only in the old working copy are lost. The slot must
// exist, as it is read at once.
void ShowSlot(int index) {
    r.shownSlot = uint8_t(index);
    r.slot = PartySlotOrEmpty(index);
    r.work = *r.slot;
}

// The page chosen on the menu, opened once the fade to black has ended.
void OpenChosenPage() {
    // The order of the cases must match kPageOfCommand and the menuCommand pictures; a cursor
    // outside 0 to 3 opens the style page, which is also the fallback where the table is read.
    switch (r.menuCursor) {
    case 0: OpenStatPointsPage(); break;
    case 1: BuildLevelSkillList(); break;
    case 2: BuildSkillCardList(); break;
    case 3: OpenAbilityPage(); break;
    default: OpenStylePage(); break;
    }
}

const ReinforceState kPageOfCommand[5] = {ReinforceStatsPage, ReinforceLevelListPage, ReinforceCardListPage,
                                    ReinforceAbilityPage, ReinforceStylePage};

// The row's command: a refused one shows why (the frame goes on), any other
// opens its page; answers true when the page opens.
bool ChooseMenuCommand() {
    // Only rows 3 and 4 can be refused, with the codes ComputeReinforceRefusals left for this
    // frame.
    if (r.menuCursor == 3 && r.abilityRefusal != 0) {
        r.menuSubState = TrainingMenuAbilityRefused;
        PlaySoundEffect(SoundRefusal);
        return false;
    }
    if (r.menuCursor == 4 && r.styleRefusal != 0) {
        r.menuSubState = TrainingMenuStyleRefused;
        PlaySoundEffect(SoundRefusal);
        return false;
    }
    // The fade leads back to the menu page, not to the chosen one. Once the screen is black,
    // ReinforceMenuInput finds TrainingMenuOpening, opens the page unseen and fades it in.
    FadeReinforceTo(ReinforceMenuPage);
    r.menuSubState = TrainingMenuOpening;
    PlaySoundEffect(SoundConfirm);
    return true;
}

// Keys of one frame act in turn: a doll switch skips the moves and confirm;
// on Return up wins over down, on the commands both move; confirm acts where
// the moves left the cursor (Return leaves); cancel leaves unless a page is
// opening.
void MenuChoosing() {
    // Confirm on Return shares the cancel branch below, and so its sound and fade.
    bool leave = false;
    if (!SwitchReinforceDoll()) {
        if (r.onReturn) {
            // The else matters: up from Return lands on row 4, and a down read in the same frame
            // would go straight back onto Return.
            if (MenuCursorRepeat(ButtonUp)) MoveReinforceFocus(r.menuCursor, 5, -1);
            else if (MenuCursorRepeat(ButtonDown)) MoveReinforceFocus(r.menuCursor, 5, 1);
        } else {
            // Both keys are read from where the last left off: from row 2 they go to 1 and back to
            // 2, from row 0 onto Return and back to row 0.
            if (MenuCursorRepeat(ButtonUp)) MoveReinforceFocus(r.menuCursor, 5, -1);
            if (MenuCursorRepeat(ButtonDown)) MoveReinforceFocus(r.menuCursor, 5, 1);
        }
        if (MenuPress(ButtonConfirm)) {
            if (r.onReturn) leave = true;
            else if (ChooseMenuCommand()) return;
        }
    }
    if (MenuPress(ButtonCancel) || leave) {
        PlaySoundEffect(SoundCancel);
        FadeReinforceTo(ReinforceLeave);
    }
}

}  // namespace

// --- Shared helpers ----------------------------------------------------------------------------

PuppetRecord DecodeSlot(const PuppetSlot& slot) {
    PuppetRecord record{};
    DecodePuppetRecord(&slot.stored, &record);
    return record;
}

ReinforceName NicknameOf(const PuppetRecord& record) {
    // The zeroed buffer supplies the terminator, since memcpy takes the field at its full width;
    // the field must therefore stay shorter than the 33 bytes of text.
    ReinforceName name{};
    std::memcpy(name.text, record.nickname, sizeof record.nickname);
    return name;
}

bool SwitchReinforceDoll() {
    int step = 0;
    if (MenuPress(ButtonPageDown)) step = 1;
    else if (MenuPress(ButtonPageUp)) step = 5;
    // Without either key nothing changes, and the caller goes on to read its other keys.
    if (step == 0) return false;
    // A step of 5 is one slot back modulo 6: from slot 1 it tries 0, 5, 4, 3, 2 and then 1 again.
    // The sixth try is the shown doll itself, so with no other doll in the party the working copy
    // is simply refilled from its slot.
    for (int k = 1; k <= 6; ++k) {
        const int index = (r.shownSlot + step * k) % 6;
        const PuppetSlot* slot = PartySlotOrEmpty(index);
        // The species is part of the encoded record, so each slot has to be decoded to see whether
        // it holds a doll; species 0 means it does not.
        if (slot != nullptr && DecodeSlot(*slot).species != 0) {
            ShowSlot(index);
            break;
        }
    }
    PlaySoundEffect(SoundCursor);
    return true;
}

// The drawn page is left as it is, so the old page stays visible while the screen darkens. No page
// input runs until the fade has ended.
void FadeReinforceTo(ReinforceState next) {
    r.nextState = next;
    r.fadeToBlack = 1;
    r.fadeAlpha = 0;
    r.state = ReinforceFade;
}

// Does not set fadeAlpha; it relies on the screen being black already, as it is after
// FadeReinforceTo has finished.
void FadeReinforceIn(ReinforceState next) {
    r.nextState = next;
    r.fadeToBlack = 0;
    r.state = ReinforceFade;
}

// The list's leaving step must be set before the fade, because the list page's input is what runs
// when the fade ends.
void LeaveReinforceToMenu() {
    r.listSubState = SkillListLeaving;
    FadeReinforceTo(ReinforceLevelListPage);
}

void MoveReinforceFocus(int32_t& cursor, int rows, int delta) {
    if (r.onReturn) {
        // With 5 rows, up from Return gives row 4. Testing rows keeps the cursor at 0 instead of
        // -1 when a page has no rows.
        cursor = delta < 0 && rows > 0 ? rows - 1 : 0;
        r.onReturn = 0;
    } else if (delta < 0) {
        if (cursor <= 0) r.onReturn = 1;
        else --cursor;
    } else {
        // On a page without rows this also holds at once, so down leads onto Return.
        if (cursor + 1 >= rows) r.onReturn = 1;
        else ++cursor;
    }
    PlaySoundEffect(SoundCursor);
}

YesNoAnswer AskReinforceYesNo(uint8_t yesSound) {
    // The caller must show the box first; while it is hidden no key is read here.
    if (!r.yesNo.shown) return YesNoWaiting;
    if (MenuPress(ButtonUp)) {
        r.yesNo.cursor = 0;
        PlaySoundEffect(SoundCursor);
    }
    // Read after up, so with both pressed the cursor ends on no.
    if (MenuPress(ButtonDown)) {
        r.yesNo.cursor = 1;
        PlaySoundEffect(SoundCursor);
    }
    // Confirm answers before cancel, and an answer is the frame's last key.
    if (MenuPress(ButtonConfirm)) {
        r.yesNo.shown = 0;
        if (r.yesNo.cursor == 0) {
            PlaySoundEffect(yesSound);
            return YesNoYes;
        }
        PlaySoundEffect(SoundConfirm);
        return YesNoNo;
    }
    if (MenuPress(ButtonCancel)) {
        r.yesNo.shown = 0;
        PlaySoundEffect(SoundCancel);
        return YesNoCancelled;
    }
    return YesNoWaiting;
}

// The step functions answer true when the fade has reached its end, and only then does the waiting
// state take over.
static void StepReinforceFade() {
    if (r.fadeToBlack ? StepFadeOut(r.fadeAlpha) : StepFadeIn(r.fadeAlpha)) r.state = r.nextState;
}

void ComputeReinforceRefusals() {
    // Judges the saved party slot and not the working copy, so edits that are not yet confirmed
    // have no influence.
    const PuppetRecord record = DecodeSlot(*r.slot);
    const DollRecord& species = GetDollSpecies(record.species);
    r.styleCount = 0;
    std::memset(r.styleKinds, 0, sizeof r.styleKinds);
    for (const DollStyle& style : species.styles) {
        // The first kind 0 ends the list of styles.
        if (style.kind == 0) break;
        r.styleKinds[r.styleCount++] = style.kind;
    }
    const int level = LevelFromExp(BuildExpTables(), record.species, record.exp);
    // The first reason that applies wins. A doll with three styles at level 25 gets 3 while its
    // style is 0; once its style has changed it gets 2 at any level.
    if (r.styleCount < 2) r.styleRefusal = 1;
    else if (record.style != 0) r.styleRefusal = 2;
    else if (level < kStyleChangeLevel) r.styleRefusal = 3;
    else r.styleRefusal = 0;

    const DollStyle& current = GetPuppetStyle(record);
    // A slot number outside 0 to 3 is read as slot 0.
    const uint16_t own = current.abilities[record.abilitySlot < 4 ? record.abilitySlot : 0];
    r.otherAbilityCount = 0;
    for (int k = 0; k < 4; ++k) {
        const uint16_t id = current.abilities[k];
        // Skips empty entries and repeats of the doll's own ability. With 12, 0, 12, 40 and slot 0
        // in use, only 40 is left, and slot 3 is kept beside it because its place in this list no
        // longer tells its slot.
        if (id == 0 || id == own) continue;
        r.otherAbilities[r.otherAbilityCount] = id;
        r.otherAbilitySlots[r.otherAbilityCount] = uint8_t(k);
        ++r.otherAbilityCount;
    }
    r.abilityRefusal = 0;
    if (r.otherAbilityCount == 0) r.abilityRefusal = 1;
    // Comes last and overrides the reason above: a doll with 19 PP and no other ability is told
    // about the PP. Exactly 20 PP is enough.
    if (record.pp < kAbilityChangeCost) r.abilityRefusal = 2;
}

// Drops what the working copy held by copying the slot again. The menu cursor is not reset, so
// coming back from a page finds it on the same command.
void OpenReinforceMenuPage() {
    r.work = *r.slot;
    r.onReturn = 0;
    r.menuSubState = TrainingMenuChoosing;
    r.yesNo.shown = 0;
    r.drawPage = ReinforceMenuPage;
    ComputeReinforceRefusals();
}

static void ReinforceMenuInput() {
    // Done every frame because a doll switch changes the slot. The switching frame reads no
    // confirm, so a command is always judged by the refusals of the doll it is for.
    ComputeReinforceRefusals();
    switch (r.menuSubState) {
    case TrainingMenuChoosing: MenuChoosing(); break;
    case TrainingMenuOpening:
        OpenChosenPage();
        // Must follow OpenChosenPage, so that the page is ready before the fade first reveals it.
        FadeReinforceIn(kPageOfCommand[r.menuCursor >= 0 && r.menuCursor < 5 ? r.menuCursor : 4]);
        break;
    case TrainingMenuStyleRefused:
    case TrainingMenuAbilityRefused:
        // Either button only closes the message; the menu stays open.
        if (MenuPress(ButtonCancel) || MenuPress(ButtonConfirm)) {
            PlaySoundEffect(SoundCancel);
            r.menuSubState = TrainingMenuChoosing;
        }
        break;
    default: break;
    }
}

// --- The scene ---------------------------------------------------------------------------------

void OpenReinforceScreen(ReinforceMode mode) {
    int index = PartyMenu.cursor;
    // An out-of-range party cursor falls back to the first slot.
    if (index < 0 || index > 5) index = 0;
    r.state = ReinforceSetUp;
    r.returnScene = PartyMenuScene;
    ShowSlot(index);
    r.yesNo.shown = 0;
    r.onReturn = 0;  // a visit left through Return must not start the next one there
    r.mode = mode;
}

static void QueueReinforceImages() { QueueScreenImages(kDollImageFolder, kReinforceImages); }

// Also ends the visit: it hands the scene back and puts the party menu's cursor on the doll shown
// last, which a switch here may have changed.
void FreeReinforceImages() {
    FreeScreenImages(kReinforceImages);
    CurrentScene = r.returnScene;
    if (r.returnScene == PartyMenuScene) PartyMenu.cursor = int8_t(r.shownSlot);
}

// In the page states input runs before drawing, so a key shows its effect in the same frame.
// Setting up, loading and leaving draw nothing.
void ReinforceSceneUpdate() {
    switch (r.state) {
    case ReinforceSetUp:
        // Reset once per visit, here and not when the menu page opens.
        r.menuCursor = 0;
        r.listKind = 1;
        r.state = ReinforceLoad;
        break;
    case ReinforceLoad:
        QueueReinforceImages();
        // Stays in this state, queueing again on each update, until no load is pending.
        if (LoadsPending()) break;
        r.fadeToBlack = 0;
        // Starts fully black for the fade in.
        r.fadeAlpha = 255;
        r.state = ReinforceFade;
        // The first page is opened before the fade starts, since the fade already draws it.
        if (r.mode == ReinforceFromMenu) {
            r.nextState = ReinforceMenuPage;
            OpenReinforceMenuPage();
        } else {
            r.nextState = ReinforceSlotPage;
            OpenSkillSlotPage();
        }
        break;
    case ReinforceMenuPage:
        ReinforceMenuInput();
        DrawReinforceFrame();
        break;
    case ReinforceStatsPage:
        StatPointsPageInput();
        DrawReinforceFrame();
        break;
    case ReinforceAbilityPage:
        AbilityPageInput();
        DrawReinforceFrame();
        break;
    case ReinforceLevelListPage:
    case ReinforceCardListPage:
        SkillListPageInput();
        DrawReinforceFrame();
        break;
    case ReinforceSlotPage:
        SkillSlotPageInput();
        DrawReinforceFrame();
        break;
    case ReinforceStylePage:
        StylePageInput();
        DrawReinforceFrame();
        break;
    case ReinforceFade:
        StepReinforceFade();
        DrawReinforceFrame();
        break;
    case ReinforceLeave:
        // The pictures are released here, so this state must not draw afterwards.
        FreeReinforceImages();
        r.state = ReinforceSetUp;
        break;
    default: break;
    }
}

// --- Drawing -----------------------------------------------------------------------------------

uint32_t SkillCategoryColour(uint8_t category) {
    if (category == kCategoryFocus) return MakeColor(192, 32, 32);
    if (category == kCategorySpread) return MakeColor(32, 32, 192);
    return MakeColor(0, 0, 0);
}

void DrawDoubled(int x, int y, int image, int transparent) {
    // Handles 0 and -1 are not pictures, so a missing one is left out of the frame.
    if (image == 0 || image == -1) return;
    DrawImageScaled(x, y, image, 2.0f, transparent);
}

void DrawTextCentredDoubled(int x, int y, const char* text, int font, uint32_t colour) {
    const int w = GetTextWidth(text, int(std::strlen(text)), font);
    // The half width is rounded down before doubling: a text 51 wide centred on 870 starts at 820.
    DrawTextScaled(x - 2 * (w / 2), y, 2.0, 2.0, text, colour, font);
}

void DrawNumberCentred(int x, int y, int32_t value, int font, uint32_t colour) {
    char digits[32];
    FormatFullWidthNumber(digits, sizeof digits, value, 1);
    DrawTextCentredDoubled(x, y, digits, font, colour);
}

namespace {

void DrawMenuPage() {
    DrawDoubled(220, 240, img.menuBase);
    if (r.abilityRefusal != 0 || r.styleRefusal != 0) {
        // Refused commands are painted over the base at half brightness. Their heights are 250 +
        // 56 * row, so 418 is row 3 and 474 is row 4.
        SetDrawBrightness(128, 128, 128);
        if (r.abilityRefusal != 0) DrawDoubled(226, 418, img.menuCommand[3]);
        if (r.styleRefusal != 0) DrawDoubled(226, 474, img.menuCommand[4]);
        // Without this, everything drawn later in the frame would stay dark.
        SetDrawBrightness(255, 255, 255);
    }
    // On Return no command is highlighted, and the help names the button instead.
    if (r.onReturn) {
        FormatMenuLine(r.help, sizeof r.help, "Return.");
        return;
    }
    const int c = r.menuCursor >= 0 && r.menuCursor < 5 ? r.menuCursor : 0;
    const bool refused = (c == 3 && r.abilityRefusal != 0) || (c == 4 && r.styleRefusal != 0);
    // The highlight is left out for a refused command, as it would cover the darkened picture just
    // drawn; the pointers on both sides still mark the row.
    if (!refused) DrawImageScaled(226, 250 + 56 * c, img.menuCommand[c], 2.0f, 1);
    DrawDoubled(226, 246 + 56 * c, img.csr[0]);
    DrawDoubled(714, 246 + 56 * c, img.csr[1]);
    // Indexed by the refusal codes of ComputeReinforceRefusals, so the order of the texts must
    // follow them.
    static const char* const kStyleRefusals[] = {"", "This Puppet can't change its Style!",
                                                 "You can't change a Puppet's Style twice!",
                                                 "Your Puppet doesn't have a high enough level!"};
    static const char* const kAbilityRefusals[] = {"", "There isn't another Ability to change into!",
                                                   "Not enough PP!"};
    // The cost is written out in the ability text; changing kAbilityChangeCost means changing it
    // here too.
    static const char* const kCommandHelp[] = {"Enhance your Puppets.",
                                               "Learn Skills that became available with its level.",
                                               "Learn Skills from Skill Cards.", "Use 20 PP to change the Ability.",
                                               "Change the Style of the Puppet."};
    const char* text = kCommandHelp[c];
    if (r.menuSubState == TrainingMenuStyleRefused) text = kStyleRefusals[r.styleRefusal & 3];
    else if (r.menuSubState == TrainingMenuAbilityRefused) text = kAbilityRefusals[r.abilityRefusal >= 0 && r.abilityRefusal < 3 ? r.abilityRefusal : 0];
    // Passed through "%s" so that a percent sign in a text would not be taken as a format.
    FormatMenuLine(r.help, sizeof r.help, "%s", text);
}

void DrawHeader() {
    // Read from the party slot, so the PP shown falls only once a change has been written back.
    const PuppetRecord record = DecodeSlot(*r.slot);
    const uint32_t black = MakeColor(0, 0, 0);
    const int icon = GetDollIconHandle(record.species);
    if (icon != 0) DrawDoubled(32, 20, icon);
    int font = GetMediumFont(0);
    DrawTextScaled(132, 26, 2.0, 2.0, NicknameOf(record).text, black, font);
    font = GetSmallFont(0);
    DrawTextScaled(132, 76, 2.0, 2.0, "Lv.", black, font);
    char digits[32];
    FormatFullWidthNumber(digits, sizeof digits, r.slot->level, 1);
    font = GetSmallFont(-4);
    DrawTextScaled(184, 76, 2.0, 2.0, digits, black, font);
    const uint8_t kind = GetPuppetStyle(record).kind;
    // The limits here and on the next line keep an unexpected kind or mark from reading past the
    // icon arrays; such a doll is drawn without that picture.
    if (kind < 7) DrawDoubled(264, 82, CommonImages.styleIcon[kind]);
    if (record.mark < 6) DrawDoubled(380, 68, img.seal[record.mark]);
    DrawNumberCentred(870, 66, record.pp, GetLargeFont(-6), black);
}

void DrawHelpLine() {
    const int font = GetSmallFont(-1);
    const int w = GetTextWidth(r.help, int(std::strlen(r.help)), font);
    // About the width at double size. Above 780 the horizontal scale shrinks to fit: a width of
    // 400 gives n = 800 and a scale of 1.95, which is 780 pixels again.
    const int n = (w / 2) * 4;
    const double scaleX = n > 780 ? 1560.0 / n : 2.0;
    const uint32_t black = MakeColor(0, 0, 0);
    // While a skill slot is being chosen, the help moves up from 650 to 634 to make room for a
    // second line.
    if (r.drawPage == ReinforceSlotPage && SkillSlotChoosing()) {
        // The second line keeps the help's scales: a squeezed help squeezes it too.
        DrawTextCenteredScaled(412, 634, black, scaleX, 2.0, r.help, font);
        DrawTextCenteredScaled(412, 668, black, scaleX, 2.0, "Press the X button to see info on skills.", font);
        return;
    }
    DrawTextCenteredScaled(412, 650, black, scaleX, 2.0, r.help, font);
}

}  // namespace

static void DrawReinforceFrame() {
    if (GetWindowActiveFlag() == 0 && GetWindowModeFlag() == 0) return;
    if (DrawFrameFlag == 0) return;
    SetDrawTarget(MainScreen);
    // Cleared every frame and filled by the page's drawing, which is why the help line is drawn
    // after the page; a page that sets no help leaves it blank.
    r.help[0] = 0;
    DrawDoubled(0, 0, CommonImages.menuBack, 0);
    DrawDoubled(12, 614, img.footer);
    DrawDoubled(816, 628, img.returnButton);
    if (r.onReturn) DrawImageScaled(814, 626, img.returnCsr, 2.0f, 1);
    DrawDoubled(16, 16, img.header);
    DrawHeader();
    switch (r.drawPage) {
    case ReinforceMenuPage: DrawMenuPage(); break;
    case ReinforceStatsPage: DrawStatPointsPage(); break;
    case ReinforceAbilityPage: DrawAbilityPage(); break;
    case ReinforceLevelListPage: DrawSkillListPage(); break;
    case ReinforceSlotPage: DrawSkillSlotPage(); break;
    case ReinforceStylePage: DrawStylePage(); break;
    default: break;
    }
    DrawHelpLine();
    // No is drawn exactly over the Return button and yes 80 pixels above it. The same frame
    // picture marks the choice, two pixels up and left of the box.
    if (r.yesNo.shown) {
        DrawImageScaled(816, 548, img.yNcsr[0], 2.0f, 1);
        DrawImageScaled(816, 628, img.yNcsr[1], 2.0f, 1);
        DrawImageScaled(814, r.yesNo.cursor == 0 ? 546 : 626, img.returnCsr, 2.0f, 1);
    }
    // Whitens the whole picture by flashLevel, over the page and any open box but under the fade.
    if ((r.drawPage == ReinforceAbilityPage || r.drawPage == ReinforceStylePage) && r.flashLevel > 0) {
        FillImage(TintScreen, 255, 255, 255, 255);
        SetBlendMode(kBlendAlpha, r.flashLevel);
        DrawImage(0, 0, TintScreen, 1);
        // Puts blending back to full strength so the flash's level does not carry over to later
        // drawing.
        SetBlendMode(kBlendAlpha, 255);
    }
    DrawFadeOverlay(r.fadeAlpha);
    SetBlendMode(kBlendAlpha, 255);
}
