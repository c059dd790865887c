// The pause menu beside a model of its steps written from its rules: every
// state and dialog step, every set of the keys the menu reads pressed in one
// frame (and held long), two visits of the menu in a row; the menu's record,
// the overlay, the event lock, the scene, the message window, the sounds, the
// screens it opens and the frame's drawing compared after every frame.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "battle_scene/menu_field_links.h"
#include "data/data_paths.h"
#include "data/progress.h"
#include "data/save_file.h"
#include "field/event_screens.h"
#include "field/pause_menu.h"
#include "framework/fonts.h"
#include "framework/message_list.h"
#include "framework/options_scene.h"
#include "framework/sound.h"
#include "framework/text_draw.h"
#include "framework/startup.h"
#include "framework/typewriter.h"
#include "../menus/draw_compare.h"
#include "event_fixture.h"
#include "key_set_models.h"

namespace pause_model_test {

// The screens the menu opens, as the openers were called.
std::vector<std::string> Opened;

// A key counts as pressed only while its count is exactly 1, so a key held at 17, the other count
// the test uses, does nothing here.
bool Pressed(Button b) { return GetButtonCount(b) == 1; }
// The speed is read at each call, so a start that changes Settings.messageSpeed takes effect at
// the next restart of the text.
void Reset() { ResetMessageWindow(Settings.messageSpeed); }

// The menu as its rules say, on a record of its own.
struct PauseModel {
    // Its bytes are compared with PauseMenuState by memcmp, so every field, even one that no rule
    // below reads, has to be kept as the menu keeps it.
    PauseMenuRecord m{};

    // Fields not written here, such as the cursor and available[5], carry over from the earlier
    // visit; the cursor moves only when its item is no longer offered.
    void Open() {
        m.open = 1;
        m.state = PauseSlidingIn;
        MessageList list{};
        LoadMessageList("NULL", 6, list, "PauseMessage.txt", kMessageFolder);
        for (int i = 0; i < 6; ++i) {
            const char* line = GetMessageLine(i, list);
            // A line that is missing gives an empty help text instead of a null pointer, and a
            // long one is cut to the buffer.
            std::snprintf(m.help[i], sizeof m.help[i], "%s", line ? line : "");
            ReplaceAllInBuffer("\\p", m.help[i], int(sizeof m.help[i]), Progress.playerName);
        }
        FreeMessageList(list);
        // Only items 0 to 4 are cleared and worked out again. Item 5, the options, keeps the value
        // the record already had, yet it is counted in the sum over six below.
        for (int i = 0; i < 5; ++i) m.available[i] = 0;
        PuppetRecord lead{};
        // A lead that does not decode gives species 0, which also takes the party item away in the
        // next line.
        m.leadSpecies = DecodePartyPuppet(0, &lead) ? lead.species : 0;
        m.available[0] = m.leadSpecies != 0;
        m.available[1] = m.available[2] = m.available[4] = GetStoryFlag(100) != 0;
        // Either the story flag or owning item 577 is enough to offer the encyclopedia.
        m.available[3] = GetStoryFlag(3) != 0 || GetItemCount(577) > 0;
        m.availableCount = 0;
        for (int i = 0; i < 6; ++i) m.availableCount += m.available[i] ? 1 : 0;
        // Steps forward to the first item offered, wrapping after 5. With only items 0 and 5
        // offered, a cursor left on 1 goes 2, 3, 4, 5. The limit of six steps ends the loop even
        // if nothing is offered.
        for (int i = 0; i < 6 && !m.available[m.cursor]; ++i) m.cursor = uint8_t((m.cursor + 1) % 6);
        // -72 is the closed position and 46 the open one. At 16 a frame the menu reaches 40 after
        // seven frames and is held at 46 on the eighth.
        m.offset = -72;
        CloseAllMenusFlag = 0;
        m.bottomFocus = 0;
        Reset();
    }
    // Stops exactly on the target instead of passing it: 40 + 16 would be 56 and becomes 46. The
    // sliding states test the offset for equality, so without this clamp they would not end.
    static void Toward(float& v, float target, float by) {
        if (v < target) v = v + by > target ? target : v + by;
        else if (v > target) v = v - by < target ? target : v - by;
    }
    // Moves at least one step, then skips items that are not offered. A step back is passed as 5,
    // because modulo 6 it equals -1 without going below zero: 2 + 5 = 7 gives 1. If no item is
    // offered, six steps bring the cursor back to where it was.
    void Next(int by) {
        for (int i = 0; i < 6; ++i) {
            m.cursor = uint8_t((m.cursor + by) % 6);
            if (m.available[m.cursor]) break;
        }
    }
    // 0 waiting, 1 yes, 2 no or cancelled.
    int YesNo() {
        // Up is handled before down, so with both pressed the cursor ends on No and two sounds are
        // asked for.
        if (Pressed(ButtonUp)) m.yesNoCursor = 0, PlaySoundEffect(2);
        if (Pressed(ButtonDown)) m.yesNoCursor = 1, PlaySoundEffect(2);
        // The answer uses the cursor as this frame's keys left it. Confirm is tested before
        // cancel, so both together on Yes still mean yes.
        if (Pressed(ButtonConfirm) && m.yesNoCursor == 0) return 1;
        if (Pressed(ButtonConfirm) || Pressed(ButtonCancel)) return 2;
        return 0;
    }
    // Keys act one after another within a frame, each seeing what the earlier ones changed. The
    // order of these tests is therefore part of the rules, and swapping two of them changes the
    // result for keys pressed together.
    void Menu() {
        if (Pressed(ButtonUp) && m.bottomFocus) m.bottomFocus = 0, PlaySoundEffect(2), Reset();
        // Entering the bottom row always starts on Close. If up and down are pressed together on
        // End, up leaves the row and down enters it again, so the cursor ends on Close with two
        // sounds.
        if (Pressed(ButtonDown) && !m.bottomFocus) m.bottomFocus = 1, m.bottomCursor = 0, PlaySoundEffect(2), Reset();
        if (m.bottomFocus) {
            if (Pressed(ButtonRight)) m.bottomCursor = 0, PlaySoundEffect(2);
            // Left comes after right, so both together end on End, which a confirm in the same
            // frame then acts on.
            if (Pressed(ButtonLeft)) m.bottomCursor = 1, PlaySoundEffect(2);
            if (Pressed(ButtonConfirm)) {
                PlaySoundEffect(4);
                // The bottom focus and cursor stay as they are through the question, because the
                // end of the fade reads them to choose the title scene.
                if (m.bottomCursor == 1) m.state = PauseToTitle, m.dialogStep = PauseDialogAsk, Reset();
                else m.state = PauseSlidingOut;
            }
        }
        // Tests the focus after up and down have acted, so up with confirm on the bottom row opens
        // the item under the cursor in the same frame.
        if (!m.bottomFocus) {
            // Right and left together step forward and back again, which lands on the same item
            // when it is offered, but still gives two sounds and two restarts of the text.
            if (Pressed(ButtonRight)) Next(1), PlaySoundEffect(2), Reset();
            if (Pressed(ButtonLeft)) Next(5), PlaySoundEffect(2), Reset();
            // Runs after the cursor has moved, so the new item's help starts typing in the frame
            // of the key press.
            RunMessageTypewriter(m.help[m.cursor], 0, 0);
            if (Pressed(ButtonConfirm)) {
                // Saving is the one item that stays in this scene: it asks its question here and
                // starts no fade.
                if (m.cursor == 4) {
                    PlaySoundEffect(3), m.state = PauseSaving, m.dialogStep = PauseDialogAsk, Reset();
                } else {
                    // The screen is opened now, but the scene changes only when the fade has
                    // ended; until then nextScene holds where to go.
                    m.state = PauseFadingOut, m.fadeCounter = 0;
                    switch (m.cursor) {
                    case 0:
                        OpenPartyMenu(PartyModeField, FieldScene, 1, 0);
                        for (int i = 0; i < 6; ++i) PartyMenuSlots[i] = GetPartySlot(uint32_t(i));
                        m.nextScene = PartyMenuScene;
                        break;
                    case 1: OpenItemMenu(FieldScene, ItemModeBag, 0), m.nextScene = ItemScene; break;
                    case 2: PauseScreenLink.openProfile(FieldScene), m.nextScene = ProfileScene; break;
                    case 3: PauseScreenLink.openEncyclopedia(FieldScene), m.nextScene = EncyclopediaScene; break;
                    // The options have no link that the test replaces, so their opening shows in
                    // OptionsState, which is compared, and not in Opened.
                    default: OpenOptions(FieldScene), m.nextScene = OptionsScene; break;
                    }
                    PlaySoundEffect(3);
                }
            }
        }
        // Closing is allowed only if no earlier key has already changed the state. Confirm with
        // cancel on an item therefore fades out with sound 3 alone, without sound 4.
        if (m.state == PauseMenu && (Pressed(ButtonSpace) || Pressed(ButtonMenu) || Pressed(ButtonCancel)))
            PlaySoundEffect(4), m.state = PauseSlidingOut, m.bottomCursor = 0;
    }
    // Only the menu's record is the model's own. The overlay, lock, scene, message window and
    // sounds are the real globals, so they must be put back to the start before this runs after
    // the menu's code.
    void Frame() {
        if (!m.open) return;
        EventOverlayRecord& overlay = EventRun.overlay;
        switch (m.state) {
        case PauseSlidingIn: {
            overlay.colourKind = 0;
            overlay.alpha = overlay.alpha - 24 > 0 ? overlay.alpha - 24 : 0;
            // When all menus are to close, the menu jumps out of view at once instead of sliding,
            // and only the overlay still has to clear.
            if (CloseAllMenusFlag) m.offset = -72;
            else Toward(m.offset, 46, 16);
            // Both the overlay and the offset must have arrived. With alpha 24 and the closing
            // flag set, one frame gives alpha 0 and offset -72, and the state goes to sliding out.
            if (overlay.alpha == 0 && m.offset == (CloseAllMenusFlag ? -72.0f : 46.0f))
                m.state = CloseAllMenusFlag ? PauseSlidingOut : PauseMenu;
            break;
        }
        case PauseMenu: Menu(); break;
        case PauseSaving:
        case PauseToTitle: {
            // Both questions share the same dialog steps; this flag picks the text, the first
            // cursor and what yes does.
            const bool save = m.state == PauseSaving;
            switch (m.dialogStep) {
            case PauseDialogAsk:
                // The answer step begins only once the typewriter returns 3, so keys pressed while
                // the question is typing are ignored. The save question starts on Yes, the title
                // question on No.
                if (RunMessageTypewriter(save ? "Do you want to save your game?" : "Return to the title screen?", 0, 0) == 3)
                    m.dialogStep = PauseDialogAnswer, m.yesNoCursor = save ? 0 : 1;
                break;
            case PauseDialogAnswer: {
                const int answer = YesNo();
                if (answer == 1 && save) {
                    m.dialogStep = PauseDialogSaving, Reset(), m.saveCounter = 0;
                    // The data is prepared before the thread starts, and no second thread is
                    // started while one is running.
                    if (!IsSaveThreadRunning()) PrepareSaveData(), StartSaveThread();
                    PlaySoundEffect(3);
                } else if (answer == 1) {
                    m.state = PauseFadingOut, m.fadeCounter = 0, m.dialogStep = PauseDialogAsk, PlaySoundEffect(3);
                } else if (answer == 2) {
                    // A refusal passes through the done step, so the menu is back one frame later
                    // and not in this one.
                    m.dialogStep = PauseDialogDone, PlaySoundEffect(4);
                }
                break;
            }
            case PauseDialogSaving:
                // The counter rises only in frames where the text is fully typed, because of the
                // order of the && tests. It must reach 33, so a start at 32 ends in one frame; a
                // thread still running simply prolongs the wait.
                if (RunMessageTypewriter("Saving. \\nPlease do not exit the game.", 0, 0) == 3 && ++m.saveCounter >= 33 &&
                    !IsSaveThreadRunning()) {
                    // A save that could not be written is told with the refusal sound.
                    LastSaveResult = WaitSaveThread();
                    // The counter is cleared because the next step counts with it again, from
                    // zero.
                    m.dialogStep = PauseDialogSaved, m.saveCounter = 0, Reset();
                    PlaySoundEffect(LastSaveResult == 0 ? 7 : 5);
                }
                break;
            case PauseDialogSaved:
                // The result stays for 31 frames after it is typed: a start at 30 counts to 31 and
                // moves on.
                if (RunMessageTypewriter(SaveResultText(), 0, 0) == 3 && ++m.saveCounter > 30)
                    m.dialogStep = PauseDialogDone;
                break;
            // Reached from the done step. The focus is not touched, so a refused title question
            // returns to the bottom row and a save returns to the items.
            default: m.state = PauseMenu, Reset(), m.dialogStep = PauseDialogAsk; break;
            }
            break;
        }
        case PauseFadingOut:
            overlay.colourKind = 0;
            overlay.alpha = overlay.alpha + 24 < 255 ? overlay.alpha + 24 : 255;
            // From alpha 0 the overlay is full on frame 11 (ten steps give 240, the next is held
            // at 255). That frame counts as 1, and the scene changes on the seventh, frame 17.
            if (overlay.alpha == 255 && ++m.fadeCounter > 6) {
                // The menu stays open and is left sliding in, so when the field scene runs it
                // again it comes back into view while the overlay clears.
                m.state = PauseSlidingIn, m.fadeCounter = 0;
                // Both fields are needed: the bottom cursor can still be 1 while the items have
                // the focus, and then the chosen screen must win over the title.
                CurrentScene = m.bottomFocus && m.bottomCursor == 1 ? TitleScene : m.nextScene;
            }
            break;
        case PauseSlidingOut:
            Toward(m.offset, -72, 16);
            // The event lock is released only when the menu is fully out of view. From 46 that
            // takes eight frames; from -60 it takes one.
            if (m.offset == -72) EventInputLock = 0, m.open = 0, m.state = PauseClosed;
            break;
        default: break;
        }
    }
};

// Everything one frame of the menu may change.
struct Globals {
    PauseMenuRecord menu{};
    EventOverlayRecord overlay{};
    uint8_t lock;
    SceneId scene;
    MessageWindowRecord window{};
    char windowText[160];
    int32_t saveResult;
    PuppetSlot* slots[6];
    OptionsStateRecord options{};
    std::vector<std::string> opened;
    std::vector<int> sounds;
    std::vector<DrawCommand> drawn;

    static Globals Take() {
        Globals g;
        // Copied as raw bytes because Difference compares with memcmp, which also sees any padding
        // that an assignment need not copy.
        std::memcpy(&g.menu, &PauseMenuState, sizeof g.menu);
        g.overlay = EventRun.overlay;
        g.lock = EventInputLock;
        g.scene = CurrentScene;
        std::memcpy(&g.window, &MessageWindow, sizeof g.window);
        std::memcpy(g.windowText, MessageWindowText, sizeof g.windowText);
        g.saveResult = LastSaveResult;
        std::memcpy(g.slots, PartyMenuSlots, sizeof g.slots);
        std::memcpy(&g.options, &OptionsState, sizeof g.options);
        g.opened = Opened;
        g.sounds.assign(SoundRequestQueue.ids, SoundRequestQueue.ids + SoundRequestQueue.length);
        // Drawn twice: the first places the glyphs the texts need (which
        // gives their atlas page a new picture) and sets the draw state.
        ModelDrawList([] { DrawPauseMenu(); });
        g.drawn = ModelDrawList([] { DrawPauseMenu(); });
        return g;
    }
    // Lets a second run begin from the same globals as the first. Sounds and drawing are not put
    // back: the test empties the sound queue itself, and the drawing is made anew by each Take.
    void Put() const {
        std::memcpy(&PauseMenuState, &menu, sizeof menu);
        EventRun.overlay = overlay;
        EventInputLock = lock;
        CurrentScene = scene;
        std::memcpy(&MessageWindow, &window, sizeof window);
        std::memcpy(MessageWindowText, windowText, sizeof windowText);
        LastSaveResult = saveResult;
        std::memcpy(PartyMenuSlots, slots, sizeof slots);
        std::memcpy(&OptionsState, &options, sizeof options);
        Opened = opened;
    }
    // "" when the same, else what differs.
    std::string Difference(const Globals& o) const {
        std::string d;
        // The whole record is compared but only some fields are printed. If all the printed pairs
        // are equal, the difference lies elsewhere, for example in the offset, a counter or a help
        // text.
        if (std::memcmp(&menu, &o.menu, sizeof menu) != 0)
            d += " record (state " + std::to_string(menu.state) + "/" + std::to_string(o.menu.state) + " step " +
                 std::to_string(menu.dialogStep) + "/" + std::to_string(o.menu.dialogStep) + " focus " +
                 std::to_string(menu.bottomFocus) + "/" + std::to_string(o.menu.bottomFocus) + " bottom " +
                 std::to_string(menu.bottomCursor) + "/" + std::to_string(o.menu.bottomCursor) + " cursor " +
                 std::to_string(menu.cursor) + "/" + std::to_string(o.menu.cursor) + " yes/no " +
                 std::to_string(menu.yesNoCursor) + "/" + std::to_string(o.menu.yesNoCursor) + ")";
        if (std::memcmp(&overlay, &o.overlay, sizeof overlay) != 0) d += " overlay";
        if (lock != o.lock) d += " lock";
        if (scene != o.scene) d += " scene " + std::to_string(scene) + "/" + std::to_string(o.scene);
        if (std::memcmp(&window, &o.window, sizeof window) != 0 || std::memcmp(windowText, o.windowText, 160) != 0)
            d += " message window";
        if (saveResult != o.saveResult) d += " save result";
        // The slot pointers are compared, not the puppets they point to.
        if (std::memcmp(slots, o.slots, sizeof slots) != 0) d += " party slots";
        if (std::memcmp(&options, &o.options, sizeof options) != 0) d += " options";
        if (opened != o.opened) d += " screens opened";
        d += key_set_models::SoundDifference(sounds, o.sounds);
        const std::string draw = DrawListDifference(drawn, o.drawn);
        if (!draw.empty()) d += " drawing: " + draw;
        return d;
    }
};

// Rows of the start table fill these fields by position and may stop early, leaving the defaults.
// A new field placed anywhere but at the end shifts the values of the longer rows.
struct PauseStart {
    const char* name;
    PauseMenuStateId state;
    PauseDialogStep step = PauseDialogAsk;
    uint8_t bottomFocus = 0;
    int32_t bottomCursor = 0;
    uint8_t cursor = 0;
    int32_t yesNo = 0;
    int32_t counter = 0;  // the save or the fade counter
    int32_t alpha = 0;
    float offset = 46;
    uint8_t closeAll = 0;
    uint8_t story = 1;  // the party, bag, profile and save offered; else the party and the options alone
    uint8_t speed = 0;  // message speed: 0 types a text at once
};

class PauseModelTest : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        ResetPauseMenu();
        // The values are listed in the order of the struct below and taken before anything is
        // replaced, so TearDown can restore them.
        saved = {PartyMenuOpener, ItemMenuOpener, PauseScreenLink, Settings.messageSpeed, SaveThreadBody};
        // The openers are plain function pointers, so the replacements cannot capture anything;
        // that is why they write to the global Opened.
        PartyMenuOpener = [](PartyMenuMode mode, SceneId back, uint8_t c, uint8_t t) {
            Opened.push_back("party " + std::to_string(mode) + " " + std::to_string(back) + " " + std::to_string(c) +
                             std::to_string(t));
        };
        ItemMenuOpener = [](SceneId back, ItemMenuMode mode, int32_t list) {
            Opened.push_back("items " + std::to_string(back) + " " + std::to_string(mode) + " " + std::to_string(list));
        };
        PauseScreenLink.openProfile = [](SceneId back) { Opened.push_back("profile " + std::to_string(back)); };
        PauseScreenLink.openEncyclopedia = [](SceneId back) { Opened.push_back("encyclopedia " + std::to_string(back)); };
        Opened.clear();
        // Saves end at once, as written, without a file.
        SaveThreadBody = [](RandomState&) { return 0; };
        SetUpMessageWindow();
    }
    void TearDown() override {
        // A save thread must have ended before its body is put back and the menu's state is
        // cleared for the next test.
        WaitSaveThread();
        SaveThreadBody = saved.save;
        PartyMenuOpener = saved.party;
        ItemMenuOpener = saved.items;
        PauseScreenLink = saved.links;
        Settings.messageSpeed = saved.speed;
        ResetPauseMenu();
        CloseAllMenusFlag = 0;
        EventTest::TearDown();
    }
    struct {
        void (*party)(PartyMenuMode, SceneId, uint8_t, uint8_t);
        void (*items)(SceneId, ItemMenuMode, int32_t);
        PauseScreenLinkRecord links{};
        uint8_t speed;
        SaveThreadFunction save;
    } saved{};
};

// The keys the menu reads.
const key_set_models::KeySet<8> kKeys{
    {ButtonUp, ButtonDown, ButtonLeft, ButtonRight, ButtonConfirm, ButtonCancel, ButtonMenu, ButtonSpace},
    {"up", "down", "left", "right", "confirm", "cancel", "menu", "space"}};

TEST_F(PauseModelTest, EveryKeyOfAFrameActsInTurnInEveryStateOfTheMenuAsItsRulesSay) {
    const PauseStart starts[] = {
        {"sliding in", PauseSlidingIn, PauseDialogAsk, 0, 0, 0, 0, 0, 48, -72},
        {"sliding in, arriving", PauseSlidingIn, PauseDialogAsk, 0, 0, 0, 0, 0, 0, 40},
        {"coming back to close all", PauseSlidingIn, PauseDialogAsk, 0, 0, 0, 0, 0, 24, 46, 1},
        {"the items, the party", PauseMenu, PauseDialogAsk, 0, 0, 0},
        {"the items, saving", PauseMenu, PauseDialogAsk, 0, 0, 4},
        {"the items, the bag", PauseMenu, PauseDialogAsk, 0, 0, 1},
        {"the items, the profile", PauseMenu, PauseDialogAsk, 0, 0, 2},
        {"the items, the encyclopedia", PauseMenu, PauseDialogAsk, 0, 0, 3},
        {"the items, the options", PauseMenu, PauseDialogAsk, 0, 1, 5},
        {"the items before the story, the options", PauseMenu, PauseDialogAsk, 0, 0, 5, 0, 0, 0, 46, 0, 0},
        {"the items, help typing", PauseMenu, PauseDialogAsk, 0, 0, 0, 0, 0, 0, 46, 0, 1, 2},
        {"the bottom row on Close", PauseMenu, PauseDialogAsk, 1, 0, 2},
        {"the bottom row on End", PauseMenu, PauseDialogAsk, 1, 1, 2},
        {"the save question typing", PauseSaving, PauseDialogAsk, 0, 0, 4, 0, 0, 0, 46, 0, 1, 2},
        {"the save question typed", PauseSaving, PauseDialogAsk, 0, 0, 4},
        {"the save question on Yes", PauseSaving, PauseDialogAnswer, 0, 0, 4, 0},
        {"the save question on No", PauseSaving, PauseDialogAnswer, 0, 0, 4, 1},
        {"saving, the last frame", PauseSaving, PauseDialogSaving, 0, 0, 4, 0, 32},
        {"saved, the last frame", PauseSaving, PauseDialogSaved, 0, 0, 4, 0, 30},
        {"saved, back to the menu", PauseSaving, PauseDialogDone, 0, 0, 4},
        {"the title question typed", PauseToTitle, PauseDialogAsk, 1, 1, 0},
        {"the title question on No", PauseToTitle, PauseDialogAnswer, 1, 1, 0, 1},
        {"the title question on Yes", PauseToTitle, PauseDialogAnswer, 1, 1, 0, 0},
        {"the title question, back to the menu", PauseToTitle, PauseDialogDone, 1, 1, 0},
        {"fading toward a screen", PauseFadingOut, PauseDialogAsk, 0, 0, 1, 0, 6, 240},
        {"fading toward the title", PauseFadingOut, PauseDialogAsk, 1, 1, 0, 0, 6, 255},
        {"sliding out", PauseSlidingOut, PauseDialogAsk, 0, 0, 0, 0, 0, 0, -60},
        {"closed", PauseClosed, PauseDialogAsk, 0, 0, 0, 0, 0, 0, -72},
    };
    // The lead is set before the first opening, since the party item is offered only when a lead
    // decodes.
    SetLeadDoll(12, 10);
    PauseModel model;
    // The model takes over the record as ResetPauseMenu left it, because opening does not write
    // every field.
    std::memcpy(&model.m, &PauseMenuState, sizeof model.m);
    key_set_models::Tally tally;
    key_set_models::EveryKeySet(kKeys, starts, {1, 17}, [&](const PauseStart& s, unsigned set, int32_t count, int,
                                                             const std::string& at) {
        SetStoryFlag(100, s.story);
        Settings.messageSpeed = s.speed;
        kKeys.Release();
        // The menu opens (the model beside it) and is put in the start state.
        OpenPauseMenu();
        model.Open();
        // A failed ASSERT leaves only this lambda, not the test, so the test checks for a fatal
        // failure after the run.
        ASSERT_EQ(std::memcmp(&model.m, &PauseMenuState, sizeof model.m), 0) << at << ": opening";
        // The same start values go into both records, so any later difference comes from the frame
        // itself.
        for (PauseMenuRecord* m : {&PauseMenuState, &model.m}) {
            m->open = s.state != PauseClosed;
            m->state = s.state, m->dialogStep = s.step, m->bottomFocus = s.bottomFocus;
            m->bottomCursor = s.bottomCursor, m->cursor = s.cursor, m->yesNoCursor = s.yesNo;
            m->saveCounter = m->fadeCounter = s.counter, m->offset = s.offset;
        }
        // The colour kind begins at 1 so that a state which sets it to 0 shows as a change; the
        // lock below likewise begins at 1 so its release can be seen.
        EventRun.overlay.alpha = s.alpha, EventRun.overlay.colourKind = 1;
        CloseAllMenusFlag = s.closeAll;
        EventInputLock = 1;
        CurrentScene = FieldScene;
        LastSaveResult = 0;
        Opened.clear();
        // Runs the text once beforehand. At speed 0 the frame then meets a text already typed,
        // while the help start at speed 2 meets one still typing.
        if (s.step == PauseDialogSaved || s.state == PauseMenu)
            RunMessageTypewriter(s.state == PauseMenu ? PauseMenuState.help[s.cursor] : SaveResultText(), 0, 0);
        // Drops the sounds asked for during the set-up, so only those of the compared frame are
        // counted.
        SoundRequestQueue.length = 0;
        const Globals before = Globals::Take();
        const auto take = [](int) {
            const Globals g = Globals::Take();
            // The snapshot comes first, then any thread the frame started is waited for. Otherwise
            // the next run could find a save still running and not start its own.
            WaitSaveThread();
            return g;
        };
        const auto code = [] {
            PauseMenuUpdate();
            return 0;
        };
        const auto modelled = [&] {
            model.m = before.menu;
            SoundRequestQueue.length = 0;
            model.Frame();
            // The model's record is copied into the real one because the snapshot and the drawing
            // read PauseMenuState.
            std::memcpy(&PauseMenuState, &model.m, sizeof model.m);
            return 0;
        };
        const auto frame = key_set_models::FrameBesideModel(kKeys, set, count, before, take, code, modelled, tally);
        ASSERT_EQ(frame.difference, "") << at << " (the menu / the model)";
    });
    if (HasFatalFailure()) return;
    // 256 is every set of the 8 keys, then come the 2 key counts and the 2 visits: 28 starts give
    // 28 * 256 * 2 * 2 = 28672 frames.
    EXPECT_EQ(tally.frames, int(std::size(starts)) * 256 * 2 * 2);
    // Makes sure the starts really reach moving, choosing, closing and a finished save. Sound 5 is
    // absent because the replaced save body returns 0.
    EXPECT_EQ(tally.heard, (std::set<int>{2, 3, 4, 7}));
}

}  // namespace pause_model_test
