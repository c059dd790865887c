/*
 * Runs the field's pause menu as a state machine over PauseMenuState. OpenPauseMenu fills the help
 * texts and works out which items can be chosen, PauseMenuUpdate runs one state per call, and
 * DrawPauseMenu paints from the same record. The sliding-in state leads to the menu, which hands
 * over to the save dialog, the title dialog, the fade or the sliding out. The fade sets
 * CurrentScene but leaves the menu open in its sliding-in state, so the menu carries on there when
 * the field runs again. ResetPauseMenu has to come before the first opening, because opening does
 * not set the options item.
 */
#include "field/pause_menu.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "battle_scene/doll_pictures.h"
#include "battle_scene/menu_field_links.h"
#include "data/data_paths.h"
#include "data/item_ids.h"
#include "data/progress.h"
#include "field/event_program.h"
#include "field/event_screens.h"
#include "framework/constants.h"
#include "framework/fonts.h"
#include "framework/input_counters.h"
#include "framework/load_queue.h"
#include "framework/message_list.h"
#include "framework/options_scene.h"
#include "framework/scenes.h"
#include "framework/settings.h"
#include "framework/sound.h"
#include "framework/startup.h"
#include "framework/text_draw.h"
#include "framework/typewriter.h"
#include "framework/yes_no.h"
#include "platform/draw.h"
#include "platform/log.h"
#include "platform/text.h"

PauseMenuRecord PauseMenuState;
PauseImagesRecord PauseImages;
PauseScreenLinkRecord PauseScreenLink;

namespace {

constexpr float kHidden = -72.0f;
constexpr float kShown = 46.0f;

PauseMenuRecord& M() { return PauseMenuState; }
bool Pressed(Button b) { return GetButtonCount(b) == 1; }
void ResetWindow() { ResetMessageWindow(Settings.messageSpeed); }

// Moves round the six items and stops at the next available one. The step has to be positive, so
// one to the left is 5: from item 0, (0 + 5) % 6 is 5. After six tries the cursor is back where it
// began, so the loop ends even with nothing available.
void MoveCursor(int step) {
    PauseMenuRecord& m = M();
    for (int i = 0; i < 6; ++i) {
        m.cursor = uint8_t((m.cursor + step) % 6);
        if (m.available[m.cursor]) break;
    }
}

// Snaps to the target once it is within one step, so callers can compare with == afterwards. From
// -72 to 46 at speed 16, seven calls reach 40 and the eighth lands on 46.
void Approach(float& value, float target, float speed) {
    if (std::fabs(target - value) <= speed) value = target;
    else value += target > value ? speed : -speed;
}

// The yes/no question of the save and End dialogs.
YesNoAnswer YesNo() {
    PauseMenuRecord& m = M();
    if (Pressed(ButtonUp)) m.yesNoCursor = 0, PlaySoundEffect(SoundCursor);
    if (Pressed(ButtonDown)) m.yesNoCursor = 1, PlaySoundEffect(SoundCursor);
    // Confirm reads the cursor after this frame's move, and is tested before Cancel, so it wins
    // when both are pressed.
    if (Pressed(ButtonConfirm)) return m.yesNoCursor == 0 ? YesNoYes : YesNoNo;
    if (Pressed(ButtonCancel)) return YesNoCancelled;
    return YesNoWaiting;
}

// Prepares the chosen screen to return to FieldScene and notes its scene in nextScene. The scene
// itself changes only when the fade in PauseMenuUpdate has finished.
void OpenItemScreen(uint8_t item) {
    PauseMenuRecord& m = M();
    m.state = PauseFadingOut;
    m.fadeCounter = 0;
    switch (item) {
    case PauseItemParty:
        OpenPartyMenu(PartyModeField, FieldScene, 1, 0);
        for (int i = 0; i < 6; ++i) PartyMenuSlots[i] = GetPartySlot(uint32_t(i));
        m.nextScene = PartyMenuScene;
        break;
    case PauseItemBag:
        OpenItemMenu(FieldScene, ItemModeBag, 0);
        m.nextScene = ItemScene;
        break;
    case PauseItemProfile:
        if (PauseScreenLink.openProfile) PauseScreenLink.openProfile(FieldScene);
        m.nextScene = ProfileScene;
        break;
    case PauseItemEncyclopedia:
        if (PauseScreenLink.openEncyclopedia) PauseScreenLink.openEncyclopedia(FieldScene);
        m.nextScene = EncyclopediaScene;
        break;
    // Options is what remains here, as UpdateMenu takes the save item before calling this.
    default:
        OpenOptions(FieldScene);
        m.nextScene = OptionsScene;
        break;
    }
    PlaySoundEffect(SoundConfirm);
}

// Handles one frame of the two rows: the icons with their help text, and Close and End below. Each
// change of row or icon resets the message window, so that the typewriter starts the new text from
// its beginning.
void UpdateMenu() {
    PauseMenuRecord& m = M();
    // Each key acts in turn, so up and down pressed together move the focus
    // up and back down.
    if (Pressed(ButtonUp) && m.bottomFocus) {
        m.bottomFocus = 0;
        PlaySoundEffect(SoundCursor);
        ResetWindow();
    }
    if (Pressed(ButtonDown) && !m.bottomFocus) {
        m.bottomFocus = 1;
        // Coming down from the icons starts on Close, wherever the bottom cursor was before.
        m.bottomCursor = 0;
        PlaySoundEffect(SoundCursor);
        ResetWindow();
    }
    if (m.bottomFocus) {
        // Right chooses Close and left End because End is drawn to the left of Close, at x 320
        // against 400.
        if (Pressed(ButtonRight)) m.bottomCursor = 0, PlaySoundEffect(SoundCursor);
        if (Pressed(ButtonLeft)) m.bottomCursor = 1, PlaySoundEffect(SoundCursor);
        if (Pressed(ButtonConfirm)) {
            PlaySoundEffect(SoundCancel);
            if (m.bottomCursor == 1) {
                m.state = PauseToTitle;
                m.dialogStep = PauseDialogAsk;
                ResetWindow();
            } else {
                m.state = PauseSlidingOut;
            }
        }
    } else {
        if (Pressed(ButtonRight)) {
            MoveCursor(1);
            PlaySoundEffect(SoundCursor);
            ResetWindow();
        }
        if (Pressed(ButtonLeft)) {
            MoveCursor(5);
            PlaySoundEffect(SoundCursor);
            ResetWindow();
        }
        RunMessageTypewriter(m.help[m.cursor], 0, 0);
        if (Pressed(ButtonConfirm)) {
            if (m.cursor == PauseItemSave) {
                PlaySoundEffect(SoundConfirm);
                m.state = PauseSaving;
                m.dialogStep = PauseDialogAsk;
                ResetWindow();
            } else {
                OpenItemScreen(m.cursor);
            }
        }
    }
    // The state is tested again because a confirm above may have left the menu in this same call;
    // a cancel pressed with it must not replace the dialog or the fade just begun.
    if (m.state == PauseMenu && (Pressed(ButtonSpace) || Pressed(ButtonMenu) || Pressed(ButtonCancel))) {
        PlaySoundEffect(SoundCancel);
        m.state = PauseSlidingOut;
        // DrawPauseMenu lights Close during the slide only while this is 0.
        m.bottomCursor = 0;
    }
}

// Runs the save dialog, one step per call. Refusing jumps straight to the done step, which falls
// to the default case and spends one more call returning to the menu.
void UpdateSave() {
    PauseMenuRecord& m = M();
    switch (m.dialogStep) {
    case PauseDialogAsk:
        if (RunMessageTypewriter("Do you want to save your game?", 0, 0) == TypewriterAtEnd) {
            m.dialogStep = PauseDialogAnswer;
            // The save question starts on Yes, the title question on No.
            m.yesNoCursor = 0;
        }
        break;
    case PauseDialogAnswer: {
        const YesNoAnswer answer = YesNo();
        if (answer == YesNoYes) {
            m.dialogStep = PauseDialogSaving;
            ResetWindow();
            // The counter is cleared and the save begun once, on the answer; later calls only ask
            // ShowSavingText until it answers true.
            m.saveCounter = 0;
            BeginSave();
            PlaySoundEffect(SoundConfirm);
        } else if (IsNoOrCancelled(answer)) {
            m.dialogStep = PauseDialogDone;
            PlaySoundEffect(SoundCancel);
        }
        break;
    }
    case PauseDialogSaving:
        if (ShowSavingText(m.saveCounter)) m.dialogStep = PauseDialogSaved;
        break;
    case PauseDialogSaved:
        if (ShowSaveResultText(m.saveCounter)) m.dialogStep = PauseDialogDone;
        break;
    default:
        m.state = PauseMenu;
        ResetWindow();
        // Ask is also the resting value of the step: DrawPauseMenu shows Close and End only while
        // it is set.
        m.dialogStep = PauseDialogAsk;
        break;
    }
}

// Asks before leaving for the title. It does not touch bottomFocus and bottomCursor, which still
// point at End and make the fade choose TitleScene over nextScene.
void UpdateToTitle() {
    PauseMenuRecord& m = M();
    switch (m.dialogStep) {
    case PauseDialogAsk:
        if (RunMessageTypewriter("Return to the title screen?", 0, 0) == TypewriterAtEnd) {
            m.dialogStep = PauseDialogAnswer;
            // Starting on No means that confirming without moving the cursor stays in the field.
            m.yesNoCursor = 1;
        }
        break;
    case PauseDialogAnswer: {
        const YesNoAnswer answer = YesNo();
        if (answer == YesNoYes) {
            m.state = PauseFadingOut;
            m.fadeCounter = 0;
            // The fade bypasses the default case below, so the step is put back here; otherwise
            // the yes/no box would stay up during the fade.
            m.dialogStep = PauseDialogAsk;
            PlaySoundEffect(SoundConfirm);
        } else if (IsNoOrCancelled(answer)) {
            m.dialogStep = PauseDialogDone;
            PlaySoundEffect(SoundCancel);
        }
        break;
    }
    default:
        m.state = PauseMenu;
        ResetWindow();
        m.dialogStep = PauseDialogAsk;
        break;
    }
}

}  // namespace

void QueuePauseImages() {
    const char* folder = kPauseImageFolder;
    char path[128];
    std::snprintf(path, sizeof path, "%s\\textBox.png", folder);
    QueueImageLoad(path, &PauseImages.textBox);
    std::snprintf(path, sizeof path, "%s\\close.png", folder);
    QueueImageLoad(path, &PauseImages.close);
    std::snprintf(path, sizeof path, "%s\\end.png", folder);
    QueueImageLoad(path, &PauseImages.end);
    std::snprintf(path, sizeof path, "%s\\yesNoBox.png", folder);
    QueueImageLoad(path, &PauseImages.yesNoBox);
    std::snprintf(path, sizeof path, "%s\\menu.png", folder);
    // One sheet of six cells side by side, 76 by 72 each, in the order of PauseMenuItem, since the
    // icons are drawn by item number.
    QueueDividedImageLoad(path, PauseImages.icons, 6, 6, 1, 76, 72);
}

void ResetPauseMenu() {
    PauseMenuRecord& m = M();
    m.open = 0;
    m.state = PauseClosed;
    m.cursor = 0;
    m.dialogStep = PauseDialogAsk;
    // The party item stays off until OpenPauseMenu has read the party.
    m.available[0] = 0;
    for (int i = 1; i < 6; ++i) m.available[i] = 1;
    m.offset = kHidden;
}

// Builds everything the menu shows from the current progress, so changes since the last opening
// are picked up. The cursor is kept from the last time as long as its item is still available.
void OpenPauseMenu() {
    PauseMenuRecord& m = M();
    m.open = 1;
    m.state = PauseSlidingIn;
    MessageList list;
    LoadMessageList("NULL", 6, list, "PauseMessage.txt", kMessageFolder);
    for (int i = 0; i < 6; ++i) {
        const char* line = GetMessageLine(i, list);
        // A missing line becomes an empty help text. The line is passed as an argument, not as the
        // format, so a percent sign in it is harmless.
        std::snprintf(m.help[i], sizeof m.help[i], "%s", line ? line : "");
        ReplaceAllInBuffer("\\p", m.help[i], int(sizeof m.help[i]), Progress.playerName);
    }
    FreeMessageList(list);
    // Stops before the options item, which keeps the value ResetPauseMenu gave it.
    for (int i = 0; i < 5; ++i) m.available[i] = 0;
    PuppetRecord lead;
    // If the first party slot cannot be decoded the species is 0, which also turns the party item
    // off.
    m.leadSpecies = DecodePartyPuppet(0, &lead) ? lead.species : 0;
    m.available[0] = m.leadSpecies != 0;
    const bool story = GetStoryFlag(kOpeningDoneFlag) != 0;
    m.available[1] = m.available[2] = m.available[4] = story;
    m.available[3] = GetStoryFlag(kEncyclopediaFlag) != 0 || GetItemCount(kEncyclopediaItem) > 0;
    m.availableCount = 0;
    for (uint8_t a : m.available) m.availableCount += a ? 1 : 0;
    // Moves the cursor right to the nearest available item if its own has gone; six tries at most.
    for (int i = 0; i < 6 && !m.available[m.cursor]; ++i) m.cursor = uint8_t((m.cursor + 1) % 6);
    m.offset = kHidden;
    // A flag left set would make the sliding-in state close the menu again at once.
    CloseAllMenusFlag = 0;
    m.bottomFocus = 0;
    ResetWindow();
}

bool PauseMenuOpen() { return M().open != 0; }

// Advances the open menu by one frame and does nothing while it is closed.
void PauseMenuUpdate() {
    PauseMenuRecord& m = M();
    if (!m.open) return;
    static std::string traced;
    TraceOnChange(traced, "pause state %d step %d cursor %d", int(m.state), int(m.dialogStep), int(m.cursor));
    EventOverlayRecord& overlay = EventRun.overlay;
    switch (m.state) {
    case PauseSlidingIn: {
        overlay.colourKind = 0;
        // Serves both the opening and the return from another screen. After a return the icons are
        // already at their shown height and only the black lifts: from 255 at 24 a call, the
        // eleventh call reaches 0.
        overlay.alpha = overlay.alpha > 24 ? overlay.alpha - 24 : 0;
        // With CloseAllMenusFlag set the row jumps to its hidden place, so the sliding-out state
        // can close the menu on its first call.
        if (CloseAllMenusFlag) m.offset = kHidden;
        else Approach(m.offset, kShown, 16.0f);
        const float target = CloseAllMenusFlag ? kHidden : kShown;
        if (overlay.alpha == 0 && m.offset == target) m.state = CloseAllMenusFlag ? PauseSlidingOut : PauseMenu;
        break;
    }
    case PauseMenu: UpdateMenu(); break;
    case PauseSaving: UpdateSave(); break;
    case PauseToTitle: UpdateToTitle(); break;
    case PauseFadingOut:
        overlay.colourKind = 0;
        overlay.alpha = overlay.alpha + 24 < 255 ? overlay.alpha + 24 : 255;
        // Stays fully covered for a few frames before the scene changes. From alpha 0 the eleventh
        // call reaches 255 and the counter passes 6 on the seventeenth.
        if (overlay.alpha == 255 && ++m.fadeCounter > 6) {
            // Set before the scene changes, so that the menu resumes by sliding in when the field
            // comes back.
            m.state = PauseSlidingIn;
            m.fadeCounter = 0;
            CurrentScene = m.bottomFocus && m.bottomCursor == 1 ? TitleScene : m.nextScene;
        }
        break;
    case PauseSlidingOut:
        Approach(m.offset, kHidden, 16.0f);
        if (m.offset == kHidden) {
            // The field gets its input back only once the row is fully hidden. UpdatePlayerControl
            // set this lock when it opened the menu.
            EventInputLock = 0;
            m.open = 0;
            m.state = PauseClosed;
        }
        break;
    default: break;
    }
}

// Draws icons, texts and buttons into HalfScreen, then stretches that over the main screen. The
// text box goes to the main screen first so that the texts lie on top of it.
void DrawPauseMenu() {
    const PauseMenuRecord& m = M();
    if (m.state == PauseClosed || CloseAllMenusFlag) return;
    SetDrawTarget(HalfScreen);
    ClearDrawTarget();
    const int font = GetLargeFont(-1);
    DrawMessageLines(font, 15, 284, MakeColor(0, 0, 0), 3, 1.0);
    int k = 0;
    // Spreads the available icons evenly. With six, 556 / 7 gives 79, so they stand at x 41, 120
    // and so on up to 436.
    const int spacing = 556 / (m.availableCount + 1);
    for (int i = 0; i < 6; ++i) {
        if (!m.available[i]) continue;
        ++k;
        const bool bright = i == m.cursor && !m.bottomFocus && m.state != PauseSaving && m.state != PauseSlidingOut;
        const int v = bright ? 255 : 128;
        SetDrawBrightness(v, v, v);
        const int x = k * spacing - 38;
        DrawImageRotated(x, int(m.offset), 1.0, 0.0, PauseImages.icons[i], 1);
        // The party icon carries the lead's own icon on top, drawn at the same brightness.
        if (i == 0) {
            // Species without an icon of their own (256-511) show none;
            // beyond the species table, species 0's.
            const int icon = m.leadSpecies < 512 ? GetDollIconHandle(m.leadSpecies) : CommonImages.dollIcons[0];
            DrawImageRotated(x - 1, int(m.offset) - 11, 1.0, 0.0, icon, 1);
        }
    }
    if (m.dialogStep == PauseDialogAsk) {
        // Close also lights while the menu slides out from the icon row, to show what the cancel
        // key did.
        const bool closeLit = (m.bottomFocus || m.state == PauseSlidingOut) && m.bottomCursor == 0;
        const bool endLit = m.bottomFocus && m.bottomCursor == 1;
        SetDrawBrightness(closeLit ? 255 : 128, closeLit ? 255 : 128, closeLit ? 255 : 128);
        DrawImage(400, 240, PauseImages.close, 1);
        SetDrawBrightness(endLit ? 255 : 128, endLit ? 255 : 128, endLit ? 255 : 128);
        DrawImage(320, 240, PauseImages.end, 1);
    }
    // Brightness stays in force for later drawing, so it is restored before the yes/no box and the
    // final copy.
    SetDrawBrightness(255, 255, 255);
    if (m.dialogStep == PauseDialogAnswer) {
        DrawImage(380, 211, PauseImages.yesNoBox, 1);
        const uint32_t black = MakeColor(0, 0, 0);
        DrawText(404, 217, "Yes", black, FontHandles.large);
        DrawText(404, 239, "No", black, FontHandles.large);
        // The arrow's two heights are 22 apart, like the lines of Yes and No.
        DrawImageRotated(400, m.yesNoCursor == 0 ? 226 : 248, 1.0, -PI / 2, CommonImages.cursor,
                         1);
    }
    SetDrawTarget(MainScreen);
    DrawImageStretched(0, 544, 960, 720, PauseImages.textBox, 1);
    DrawImageStretched(0, 0, 960, 720, HalfScreen, 1);
}
