/*
 * Runs the status screen as a sequence of states, one call of StatusSceneUpdate per frame, each
 * ending in a draw except while pictures load and on the way out. Callers fill StatusSelection
 * with species and slot pointers and set the starting state through OpenStatusScreen. Input
 * changes only the shared StatusScreen record, apart from a skill swap, which writes to the doll's
 * own slot. Moving to another doll goes through the reload and loading states before input
 * resumes. Leaving hands the current index back to the party menu or the puppet box as its cursor,
 * then fades out and returns to the calling scene.
 */
#include "menus/status_screen.h"

#include <cstdio>
#include <cstring>

#include "battle_scene/menu_field_links.h"
#include "battle_net/command_exchange.h"
#include "battle_scene/doll_pictures.h"
#include "data/ability_ids.h"
#include "data/data_paths.h"
#include "data/scrambler.h"
#include "data/species_ids.h"
#include "data/tables.h"
#include "framework/load_queue.h"
#include "framework/message_list.h"
#include "framework/scenes.h"
#include "framework/sound.h"
#include "framework/text_draw.h"
#include "menus/party_menu.h"
#include "menus/puppet_box.h"

StatusSelectionRecord StatusSelection;
StatusScreenRecord StatusScreen;
StatusImagesRecord StatusImages;

namespace {

StatusScreenRecord& s = StatusScreen;
// The list holds pointers to the callers' slots, not copies, so those slots must stay in place
// while the screen is open.
StatusSelectionRecord& list = StatusSelection;

constexpr int kWhereMetLines = 5;
constexpr uint16_t kMapNameCount = 512;
// Filled by LoadDollSealMapMessages and read by FormatWhereMet. Each line has room for 159 bytes
// and its ending zero.
char WhereMetTexts[kWhereMetLines][160];

// Loading and freeing both walk this table, so a picture added here is also released. The numbers
// of a divided picture are the cells taken, the grid and the cell size: 16 cells from a grid of 6
// by 3, each 21 by 16.
const ScreenImage kStatusImages[] = {
    {"status\\hpBarG.png", &StatusImages.hpBarG},
    {"status\\hpBarY.png", &StatusImages.hpBarY},
    {"status\\hpBarR.png", &StatusImages.hpBarR},
    {"status\\expBar.png", &StatusImages.expBar},
    {"status\\statusBack.png", &StatusImages.statusBack},
    {"status\\statusCsrMask.png", &StatusImages.statusCsrMask},
    {"status\\statusDollCsr.png", &StatusImages.statusDollCsr},
    {"status\\statusBase1.png", &StatusImages.statusBase[0]},
    {"status\\statusBase2.png", &StatusImages.statusBase[1]},
    {"status\\statusBase3.png", &StatusImages.statusBase[2]},
    {"status\\indivi.png", StatusImages.indivi, ScreenImageKind::Divided, 16, 6, 3, 21, 16},
    {"status\\skillTag.png", &StatusImages.skillTag},
    {"status\\skillBase.png", &StatusImages.skillBase},
    {"status\\skillPos.png", StatusImages.skillPos, ScreenImageKind::Divided, 4, 2, 2, 20, 16},
    {"status\\skillCsr.png", &StatusImages.skillCsr},
    {"status\\seal.png", StatusImages.seal, ScreenImageKind::Divided, 6, 1, 6, 60, 18},
    {"status\\lv50.png", &StatusImages.lv50},
    {"status\\level300.png", &StatusImages.level300},
    {"status\\shift.png", &StatusImages.shift},
};

// An index out of range or an empty slot gives a freshly initialised record, so callers need no
// check of their own.
PuppetRecord DecodeEntry(int index) {
    PuppetRecord record{};
    if (index >= 0 && index < kStatusEntries && list.slots[index] != nullptr)
        DecodePuppetRecord(&list.slots[index]->stored, &record);
    else
        InitPuppetRecord(record);
    return record;
}

// Returns the caller's own slot, so changes made through it reach the doll itself; null when the
// entry has none.
PuppetSlot* CurrentSlot() {
    return (s.currentIndex >= 0 && s.currentIndex < kStatusEntries) ? list.slots[s.currentIndex] : nullptr;
}

void LoadStatusEntry() {
    s.shownRecord = DecodeEntry(s.currentIndex);
    QueueDollImages(s.shownRecord.species);
}

// Only starts the fade: the scene changes later, in StatusLeave. The cursor is handed back now, so
// the calling screen comes up on the doll last viewed.
void Leave() {
    s.state = StatusFadeOut;
    if (list.returnScene == PartyMenuScene) {
        PartyMenu.cursor = int8_t(s.currentIndex);
    } else if (list.returnScene == PuppetBoxScene) {
        if (list.mode == StatusModeBox) {
            // Box entries are numbered along rows of six: index 20 becomes column 2, row 3.
            PuppetBox.gridColumn = int8_t(s.currentIndex % 6);
            PuppetBox.gridRow = int8_t(s.currentIndex / 6);
        } else {
            PuppetBox.partyCursor = int8_t(s.currentIndex);
        }
    }
}

// Up and down: the next entry with a doll, at most 30 steps away from the
// entry the browsing is on (the one a move of this frame chose); sound 2
// either way.
int StepThroughList(int from, int delta) {
    int index = from;
    for (int step = 0; step < kStatusEntries; ++step) {
        // Adding 30 before the remainder keeps the index from going negative: up from 0 gives (0 -
        // 1 + 30) % 30 = 29.
        index = (index + delta + kStatusEntries) % kStatusEntries;
        if (list.species[index] != 0) break;
    }
    PlaySoundEffect(SoundCursor);
    return list.species[index] != 0 ? index : from;
}

// Buttons 9 and 8, up and down, right and left, confirm and cancel, each
// group only when the one before did not act. Up and down both act, as do
// right and left, the second from where the first left; a doll is reloaded
// only when the moves end on another one.
void BrowseInput() {
    const uint16_t ability = GetPuppetAbility(s.shownRecord);
    if (MenuPress(ButtonPageDown) || MenuPress(ButtonPageUp)) {
        // Both buttons together count as forward, since only the page-down button is asked for the
        // direction.
        const int next = NextFormVariant(ability, s.formVariant, MenuPress(ButtonPageDown));
        // A negative answer means the ability has no other forms: the doll's own form is kept and
        // no sound plays.
        if (next < 0) {
            s.formVariant = 0;
        } else {
            s.formVariant = next;
            PlaySoundEffect(SoundCursor);
        }
    } else if (MenuCursorRepeat(ButtonUp) || MenuCursorRepeat(ButtonDown)) {
        int index = s.currentIndex;
        if (MenuCursorRepeat(ButtonUp)) index = StepThroughList(index, -1);
        if (MenuCursorRepeat(ButtonDown)) index = StepThroughList(index, 1);
        if (index != s.currentIndex) {
            // currentIndex stays as it is until StatusReload, so this frame's drawing still shows
            // the old doll.
            s.chosenIndex = index;
            s.state = StatusReload;
        }
    } else if (MenuCursorRepeat(ButtonRight) || MenuCursorRepeat(ButtonLeft)) {
        // The pages stop at 0 and 2 without a sound. With both directions pressed on page 1, the
        // page goes to 2 and back to 1.
        if (MenuCursorRepeat(ButtonRight) && s.page < 2) {
            ++s.page;
            PlaySoundEffect(SoundCursor);
        }
        if (MenuCursorRepeat(ButtonLeft) && s.page > 0) {
            --s.page;
            PlaySoundEffect(SoundCursor);
        }
    } else if (MenuPress(ButtonConfirm) && s.page == 2) {
        s.skillCursor = 0;
        s.skillOrderMode = 1;
        s.pickedSkill = 255;
        PlaySoundEffect(SoundConfirm);
    } else if (MenuPress(ButtonCancel)) {
        PlaySoundEffect(SoundCancel);
        Leave();
    }
}

void SkillOrderInput() {
    // Decoded afresh each frame from the slot, so a swap made in the previous frame is already in
    // it.
    const PuppetRecord record = DecodeEntry(s.currentIndex);
    // The first skill is counted even when empty, which keeps the count at 1 or more for the
    // cursor's wrap. Positions 0 to count - 1 fit the filled skills when these come first, without
    // gaps.
    int count = 1;
    for (int i = 1; i < 4; ++i)
        if (record.skills[i] != 0) ++count;
    // Up and down are each read (together they cancel out, with two sounds).
    if (MenuCursorRepeat(ButtonUp)) {
        s.skillCursor = uint8_t(WrapCursor(s.skillCursor, -1, count));
        PlaySoundEffect(SoundCursor);
    }
    if (MenuCursorRepeat(ButtonDown)) {
        s.skillCursor = uint8_t(WrapCursor(s.skillCursor, 1, count));
        PlaySoundEffect(SoundCursor);
    }
    if (s.pickedSkill != 255) {
        // Confirm swaps, and the swap is the frame's last key; else cancel
        // drops the pick.
        if (MenuPress(ButtonConfirm)) {
            if (PuppetSlot* slot = CurrentSlot()) SwapPuppetSkills(*slot, s.pickedSkill, s.skillCursor);
            s.pickedSkill = 255;
            PlaySoundEffect(SoundConfirm);
        } else if (MenuPress(ButtonCancel)) {
            s.pickedSkill = 255;
            PlaySoundEffect(SoundCancel);
        }
        // Without this return, the confirm that finished a swap would at once pick a skill again
        // below.
        return;
    }
    // Cancel acts only when confirm is not pressed too. With both, party mode picks a skill and
    // the other modes do nothing.
    if (MenuPress(ButtonCancel) && !MenuPress(ButtonConfirm)) {
        s.skillOrderMode = 0;
        PlaySoundEffect(SoundCancel);
    } else if (list.mode == StatusModeParty && MenuPress(ButtonConfirm)) {
        // The only place a pick begins, so outside party mode the cursor can look through the
        // skills but never swap them.
        s.pickedSkill = s.skillCursor;
        PlaySoundEffect(SoundConfirm);
    }
}

void StatusSceneInput() {
    if (s.skillOrderMode == 0) BrowseInput();
    else SkillOrderInput();
    // Checked after the keys, so running out of time overrides a reload chosen in the same frame
    // and the screen leaves from the entry still shown.
    if (list.timed && NetworkTimeLeft() < 0) Leave();
}

}  // namespace

// The slot pointers are left as they were; StepThroughList goes by the species, where 0 marks an
// entry to skip.
void ClearStatusSelection() { std::memset(list.species, 0, sizeof list.species); }

// Sets what StatusSetup does not reset: the starting entry, the skill cursor and pick, and the
// hidden skill info panel. Page, fade and the other panels are set on the first update.
void OpenStatusScreen(uint8_t firstIndex, SceneId returnScene, StatusMode mode, uint8_t timed) {
    list.firstIndex = firstIndex >= kStatusEntries ? 0 : firstIndex;
    list.returnScene = returnScene;
    list.mode = mode;
    list.timed = timed;
    s.state = StatusSetup;
    s.skillInfoX = 0;
    s.formVariant = 0;
    s.skillOrderMode = 0;
    s.skillCursor = 0;
    s.pickedSkill = 255;
    s.currentIndex = list.firstIndex;
}

void AddStatusEntry(uint8_t index, PuppetSlot* slot) {
    if (index >= kStatusEntries || slot == nullptr) return;
    PuppetRecord record{};
    DecodePuppetRecord(&slot->stored, &record);
    list.species[index] = record.species;
    list.slots[index] = slot;
}

// Decodes, swaps and encodes again, since the skills are kept in the stored form. Indices outside
// 0 to 3 change nothing.
void SwapPuppetSkills(PuppetSlot& slot, int a, int b) {
    if (a < 0 || a > 3 || b < 0 || b > 3) return;
    PuppetRecord record{};
    DecodePuppetRecord(&slot.stored, &record);
    const uint16_t skill = record.skills[a];
    record.skills[a] = record.skills[b];
    record.skills[b] = skill;
    // The SP left is kept in the slot, outside the stored record, so it has to be swapped
    // separately to stay with its skill.
    std::swap(slot.spLeft[a], slot.spLeft[b]);
    EncodePuppetRecord(&slot.stored, &record);
    slot.level = uint8_t(LevelFromExp(BuildExpTables(), record.species, record.exp));
}

// Two-form abilities toggle alike in both directions. The appearance ability goes 0, 3, 4, 0
// forward and 0, 4, 3, 0 backward.
int NextFormVariant(uint16_t ability, int variant, bool forward) {
    switch (ability) {
    case kAbilityHalfHPForm: return variant == 0 ? 2 : 0;
    case kAbilityStatsForm: return variant == 0 ? 1 : 0;
    case kAbilityAppearanceForm:
        if (forward) return variant == 0 ? 3 : variant == 3 ? 4 : 0;
        return variant == 0 ? 4 : variant == 4 ? 3 : 0;
    default: return -1;
    }
}

uint16_t FormVariantSpecies(uint16_t species, int variant) {
    return (variant >= 1 && variant <= 4) ? kFormSpecies[variant] : species;
}

int LoadDollSealMapMessages() {
    MessageList lines;
    // "\t で出会った。" (met at \t) in code page 932, as every drawn text.
    LoadMessageList("\\t \x82\xC5\x8F\x6F\x89\xEF\x82\xC1\x82\xBD\x81\x42", kWhereMetLines, lines,
                    "DollSealMapMessage.txt", kMessageFolder);
    for (int i = 0; i < kWhereMetLines; ++i) {
        const char* line = GetMessageLine(i, lines);
        std::memset(WhereMetTexts[i], 0, sizeof WhereMetTexts[i]);
        // Zeroing first leaves the copied text terminated. A missing line, or one of 160 bytes or
        // more, leaves its text empty instead of cut short.
        if (line != nullptr && std::strlen(line) < sizeof WhereMetTexts[i])
            std::memcpy(WhereMetTexts[i], line, std::strlen(line));
    }
    FreeMessageList(lines);
    return 0;
}

void FormatWhereMet(char* out, int size, uint16_t placeCode) {
    if (size < 1) return;
    int line = 1;
    if (placeCode == 0) line = 0;
    else if (placeCode >= 512 && placeCode <= 514) line = placeCode - 510;
    char text[160];
    // Works on a copy, so that putting in the name leaves the loaded text ready for the next doll.
    std::memcpy(text, WhereMetTexts[line], sizeof text);
    if (line == 1) {
        // Codes past the map-name table have no name to show.
        const char* name = placeCode < kMapNameCount ? TableStringAt(GetMapNameTable().names, placeCode) : "";
        ReplaceAllInBuffer("\\t", text, sizeof text, name);
    }
    FormatMenuLine(out, size, "%s", text);
}

void FormatShownName(char* out, int size, const char* field, int fieldSize, const char* fallback) {
    char name[64] = {};
    // Leaves at least one zero byte at the end of the buffer, since the field itself may have no
    // terminator. A size of 0 or less copies nothing.
    if (fieldSize > int(sizeof name) - 1) fieldSize = int(sizeof name) - 1;
    std::memcpy(name, field, size_t(fieldSize > 0 ? fieldSize : 0));
    FormatMenuLine(out, size, "%s", IsValidName(name) ? name : (fallback ? fallback : ""));
}

// Multiplies instead of dividing, so nothing is rounded and a maximum of 0 is no special case. Of
// 100 HP, 51 is green, 50 is yellow, 26 is yellow and 25 is red.
int StatusHpBarColour(int hp, int maxHp) {
    if (maxHp < 2 * hp) return 0;
    if (maxHp < 4 * hp) return 1;
    return 2;
}

void FreeStatusImages() { FreeScreenImages(kStatusImages); }

void StatusSceneUpdate() {
    switch (s.state) {
    case StatusSetup:
        s.formVariant = 0;
        s.fadeAlpha = 255;
        s.page = 0;
        s.statsPanelX = s.skillsPanelX = -263.0f;
        // Starts above the limit of 12, so the first doll waits only for its pictures. A reload
        // starts from 0 and therefore stays in the loading state for at least 13 frames.
        s.loadCounter = 30;
        s.state = StatusLoadImages;
        [[fallthrough]];
    case StatusLoadImages: {
        char folder[64];
        FormatMenuLine(folder, sizeof folder, "%s", kDollImageFolder);
        // Runs again on every waiting frame. Returning before the draw keeps the screen from being
        // drawn without its pictures.
        QueueScreenImages(folder, kStatusImages);
        if (LoadsPending()) return;
        s.state = StatusDollLoad;
        [[fallthrough]];
    }
    case StatusDollLoad:
        LoadStatusEntry();
        ++s.loadCounter;
        if (CountPendingLoads() == 0 && s.loadCounter > 12) s.state = StatusFadeIn;
        break;
    case StatusFadeIn:
        if (StepFadeIn(s.fadeAlpha)) s.state = StatusInput;
        break;
    case StatusInput: StatusSceneInput(); break;
    case StatusReload:
        s.currentIndex = s.chosenIndex;
        s.formVariant = 0;
        // In party and box mode the pictures of the doll being left are marked for release before
        // the next ones are queued; the other modes keep theirs.
        if (list.mode == StatusModeParty || list.mode == StatusModeBox) MarkAllDollImagesForRelease();
        s.loadCounter = 0;
        s.state = StatusDollLoad;
        break;
    case StatusFadeOut:
        if (StepFadeOut(s.fadeAlpha)) s.state = StatusLeave;
        break;
    case StatusLeave:
    default:
        FreeStatusImages();
        CurrentScene = list.returnScene;
        // Returns without drawing, because the pictures have just been freed.
        return;
    }
    DrawStatusScreen();
}
