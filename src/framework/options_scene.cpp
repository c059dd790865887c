/*
 * Runs the options screen by phases: load, fade in, main page or key page, fade out, save and
 * leave. The input functions change Settings and OptionsState directly, and the drawing functions
 * read the same records afterwards, so a change shows in the frame it is made. Key assignments are
 * the exception: the key page works on LiveKeyConfig, and Settings.keys keeps the previous table
 * until the page is confirmed. OpenOptions has to set the phase and the return scene before
 * OptionsSceneUpdate runs.
 */
#include "framework/options_scene.h"

#include <cstdio>

#include "data/data_paths.h"
#include "framework/fonts.h"
#include "framework/frame_loop.h"
#include "framework/input_counters.h"
#include "framework/load_queue.h"
#include "framework/scenes.h"
#include "framework/screen_images.h"
#include "framework/settings.h"
#include "framework/sound.h"
#include "framework/startup.h"
#include "framework/text_draw.h"
#include "platform/draw.h"
#include "platform/log.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/text.h"
#include "platform/window.h"

OptionsStateRecord OptionsState;

namespace {

// These values index OptionsState.images, both in the load table below and in the drawing code.
enum OptionsImage { kMainBack, kMainBox, kCursor, kVolArrow, kKeyBack, kKeyBox };
constexpr ScreenImage kOptionsImages[] = {
    {"mainBack.png", &OptionsState.images[kMainBack]}, {"mainBox.png", &OptionsState.images[kMainBox]},
    {"cursor.png", &OptionsState.images[kCursor]},     {"onVolChange.png", &OptionsState.images[kVolArrow]},
    {"keyBack.png", &OptionsState.images[kKeyBack]},   {"keyBox.png", &OptionsState.images[kKeyBox]},
};

uint8_t CountDown(uint8_t v) { return v > 0 ? v - 1 : 0; }

// Music or effect volume row: +1 / -1 per volume step, applied at once.
void VolumeRow(uint8_t& volume, void (*apply)(uint8_t), uint8_t& leftFlash, uint8_t& rightFlash) {
    // With both directions held neither branch runs. Holding Right for 22 frames steps on frames
    // 1, 18, 20 and 22, so 50 becomes 54. At the limit the value stays, but it is still applied
    // and the arrow still lights.
    if (ButtonRepeat2From18(ButtonRight) && !ButtonHeld(ButtonLeft)) {
        if (volume < 100) volume += 1;
        apply(volume);
        // OptionsMainPageInput counts this down before the rows are handled, so the arrow shows
        // for four frames (4, 3, 2, 1). A held key sets it again every second frame and keeps it
        // lit.
        rightFlash = 4;
    } else if (ButtonRepeat2From18(ButtonLeft) && !ButtonHeld(ButtonRight)) {
        if (volume > 0) volume -= 1;
        apply(volume);
        leftFlash = 4;
    }
}

// A two-value row: right picks 1, left picks 0.
void SwitchRow(uint8_t& value) {
    // Picks a side rather than toggling: Right on a value that is already 1 leaves it and still
    // plays the sound.
    if (ButtonPressed(ButtonRight) && !ButtonHeld(ButtonLeft)) {
        value = 1;
        PlaySoundEffect(SoundCursor);
    } else if (ButtonPressed(ButtonLeft) && !ButtonHeld(ButtonRight)) {
        value = 0;
        PlaySoundEffect(SoundCursor);
    }
}

// The key page's order of rows: the four directions share one row (up).
uint8_t NextKeyRow(uint8_t row) {
    // The walk is directions, confirm, cancel, menu, C, page up, page down, Space, Shift.
    // ButtonShift falls to the default and ends it; ButtonQ and ButtonE have no row on this page.
    switch (row) {
    case ButtonDown: case ButtonLeft: case ButtonRight: case ButtonUp: return ButtonConfirm;
    case ButtonConfirm: return ButtonCancel;
    case ButtonCancel: return ButtonMenu;
    case ButtonMenu: return ButtonC;
    case ButtonC: return ButtonPageUp;
    case ButtonPageUp: return ButtonPageDown;
    case ButtonPageDown: return ButtonSpace;
    case ButtonSpace: return ButtonShift;
    default: return 255;  // done
    }
}

void DrawLabel(int x, int y, const char* text) { DrawTextCentered(x, GetLargeFont(-1), text, y, MakeColor(0, 0, 0)); }

void DrawVolume(int y, uint8_t volume, uint8_t leftFlash, uint8_t rightFlash) {
    const int* im = OptionsState.images;
    DrawImage(275, y, im[kMainBox], 1);
    char digits[64];
    FormatFullWidthNumber(digits, sizeof digits, volume, 0);
    DrawLabel(314, y + 2, digits);
    if (leftFlash) DrawImageRotated(257, y + 11, 1.0, 0.0, im[kVolArrow], 1);
    if (rightFlash) DrawImageRotated(366, y + 11, 1.0, 0.0, im[kVolArrow], 1, 1);
}

// Boxes and labels of a row of choices; `box` is the x of the chosen one (-1: none).
void DrawChoices(int box, int boxY, const int* labelX, const char* const* labels, int count, int labelY) {
    if (box >= 0) DrawImage(box, boxY, OptionsState.images[kMainBox], 1);
    for (int i = 0; i < count; ++i) DrawLabel(labelX[i], labelY, labels[i]);
}

void DrawMainPage() {
    const OptionsStateRecord& o = OptionsState;
    const int* im = o.images;
    DrawImage(0, 0, im[kMainBack], 0);
    DrawVolume(43, Settings.bgmVolume, o.bgmLeftFlash, o.bgmRightFlash);
    DrawVolume(70, Settings.seVolume, o.seLeftFlash, o.seRightFlash);

    static const int three[3] = {224, 314, 404};
    static const int two[2] = {265, 363};
    static const char* const speeds[3] = {"Slow", "Norm", "Fast"};
    const int speed = Settings.messageSpeed;
    // The stored numbers run against the screen order: 6 is Slow at the left, 3 Norm, 1 Fast at
    // the right. Any other value gives -1, so no box is drawn.
    DrawChoices(speed == 1 ? 365 : speed == 3 ? 275 : speed == 6 ? 185 : -1, 97, three, speeds, 3, 99);
    static const char* const shows[2] = {"Show", "Hide"};
    DrawChoices(Settings.battleAnimations == 0 ? 226 : 324, 124, two, shows, 2, 126);
    static const char* const pictures[3] = {"Doll", "Player", "Hide"};
    const int picture = Settings.picture;
    // Stored 0 is Doll, 2 is Player, and anything else puts the box on Hide.
    DrawChoices(picture == 0 ? 185 : picture == 2 ? 275 : 365, 178, three, pictures, 3, 180);
    static const char* const locks[2] = {"Unset", "Lock"};
    DrawChoices(Settings.windowLock == 0 ? 226 : 324, 205, two, locks, 2, 207);
    static const char* const rates[2] = {"Full", "Half"};
    DrawChoices(Settings.drawingRate == 0 ? 226 : 324, 232, two, rates, 2, 234);

    // Rows 0 to 8 stand 27 pixels apart, from 46 down to 46 + 27 * 8 = 262. The remaining entry
    // lies at the height of row 8, further right.
    if (o.cursorRow <= 8) DrawImage(28, 46 + 27 * o.cursorRow, im[kCursor], 1);
    else DrawImage(180, 262, im[kCursor], 1);
    // Keeps the index into the help lines within 0 to 9.
    if (o.cursorRow < 10)
        DrawTextCentered(240, GetSmallFont(0), OptionsHelpLines[o.cursorRow], 319, MakeColor(0, 0, 0));
}

void DrawKeyPage() {
    const OptionsStateRecord& o = OptionsState;
    const int* im = o.images;
    DrawImage(0, 0, im[kKeyBack], 0);
    // The button rows in drawing order: the selection box at (x, y), the
    // assignment 2 pixels right of and below it.
    static const struct {
        Button button;
        int x, y;
    } rows[] = {{ButtonConfirm, 41, 188}, {ButtonCancel, 41, 216},   {ButtonMenu, 286, 76},   {ButtonC, 286, 104},
                {ButtonPageUp, 286, 132}, {ButtonPageDown, 286, 160}, {ButtonSpace, 286, 188}, {ButtonShift, 286, 216}};
    // Once the last row is assigned no box is drawn; the cursor image marks the place where
    // confirm ends the page.
    if (o.keyPageDone) {
        DrawImage(350, 249, im[kCursor], 1);
    } else if (o.keyPageRow <= ButtonUp) {
        DrawImage(41, 76, im[kKeyBox], 1);
    } else {
        for (const auto& r : rows)
            if (r.button == o.keyPageRow) DrawImage(r.x, r.y, im[kKeyBox], 1);
    }
    const int font = GetLargeFont(-1);
    const uint32_t black = MakeColor(0, 0, 0);
    // Reads the live table, so a captured input is shown before it has been confirmed.
    const KeyConfig& k = LiveKeyConfig;
    char text[64];
    // Arrows are code page 932 characters.
    static const struct {
        Button button;
        const char* arrow;
        int y;
    } directions[] = {{ButtonUp, "\x81\xAA", 78},
                      {ButtonDown, "\x81\xAB", 106},
                      {ButtonLeft, "\x81\xA9", 134},
                      {ButtonRight, "\x81\xA8", 162}};
    // Directions show the joypad number only, because their shared row assigns no inputs.
    for (const auto& d : directions) {
        std::snprintf(text, sizeof text, "Pad   %d %s", k.padNumbers[d.button], d.arrow);
        DrawText(43, d.y, text, black, font);
    }
    for (const auto& r : rows) {
        std::snprintf(text, sizeof text, "Pad   %d Button%d", k.padNumbers[r.button], k.padInputs[r.button]);
        DrawText(r.x + 2, r.y + 2, text, black, font);
    }
    DrawLabel(240, 317, "Press [Esc] to cancel any changes.");
}

}  // namespace

// Only prepares the state: CurrentScene is not touched here, and the cursor row and fade level are
// set by the OptionsOpening phase.
int OpenOptions(SceneId returnScene) {
    OptionsStateRecord& o = OptionsState;
    o.returnScene = returnScene;
    o.phase = OptionsOpening;
    o.bgmLeftFlash = o.bgmRightFlash = o.seLeftFlash = o.seRightFlash = 0;
    return 0;
}

void QueueOptionsImages() { QueueScreenImages(kOptionsImageFolder, kOptionsImages); }

void FreeOptionsImages() { FreeScreenImages(kOptionsImages); }

// Handles one frame of the main page in a fixed order: arrow countdown, cursor, chosen row, then
// the ways out. The row is looked up after the cursor has moved, so a key pressed in the same
// frame acts on the new row.
void OptionsMainPageInput() {
    OptionsStateRecord& o = OptionsState;
    o.bgmLeftFlash = CountDown(o.bgmLeftFlash);
    o.bgmRightFlash = CountDown(o.bgmRightFlash);
    o.seLeftFlash = CountDown(o.seLeftFlash);
    o.seRightFlash = CountDown(o.seRightFlash);

    // The defaults entry is outside the ring of nine rows: Up and Down do nothing here and only
    // Left leads back, to the leave row.
    if (o.cursorRow == OptionsRowDefaults) {
        if (ButtonPressed(ButtonLeft)) {
            o.cursorRow = OptionsRowLeave;
            PlaySoundEffect(SoundCursor);
        }
    } else {
        if (ButtonRepeat16From32(ButtonDown) && !ButtonHeld(ButtonUp)) {
            // Wraps from row 8 to row 0.
            o.cursorRow = (o.cursorRow + 1) % 9;
            PlaySoundEffect(SoundCursor);
        } else if (ButtonRepeat16From32(ButtonUp) && !ButtonHeld(ButtonDown)) {
            // Adding 8 is one step back modulo 9 without going below 0: row 0 becomes 8, row 3
            // becomes 11 % 9 = 2.
            o.cursorRow = (o.cursorRow + 8) % 9;
            PlaySoundEffect(SoundCursor);
        }
        if (o.cursorRow == OptionsRowLeave && ButtonPressed(ButtonRight)) {
            o.cursorRow = OptionsRowDefaults;
            PlaySoundEffect(SoundCursor);
        }
    }

    switch (o.cursorRow) {
    case OptionsRowMusicVolume:
        VolumeRow(Settings.bgmVolume, SetBgmVolumePercent, o.bgmLeftFlash, o.bgmRightFlash);
        break;
    case OptionsRowSoundVolume:
        VolumeRow(Settings.seVolume, SetSeVolumePercent, o.seLeftFlash, o.seRightFlash);
        // Steps on this row make no sound of their own. One effect is played when the key goes up,
        // after the new volume has been applied.
        if (ButtonReleased(ButtonLeft) || ButtonReleased(ButtonRight)) PlaySoundEffect(SoundCursor);
        break;
    case OptionsRowMessageSpeed: {
        uint8_t& speed = Settings.messageSpeed;
        if (ButtonPressed(ButtonRight) && !ButtonHeld(ButtonLeft)) {
            // Right goes towards Fast, 6 to 3 to 1, and stops there; Left goes the other way and
            // stops at 6. A value outside the three becomes 3 either way.
            speed = speed == 6 ? 3 : speed == 3 ? 1 : speed == 1 ? 1 : 3;
            PlaySoundEffect(SoundCursor);
        } else if (ButtonPressed(ButtonLeft) && !ButtonHeld(ButtonRight)) {
            speed = speed == 1 ? 3 : speed == 3 ? 6 : speed == 6 ? 6 : 3;
            PlaySoundEffect(SoundCursor);
        }
        break;
    }
    case OptionsRowBattleAnimations:
        SwitchRow(Settings.battleAnimations);
        break;
    case OptionsRowKeys:
        if (ButtonPressed(ButtonConfirm)) {
            // Each visit starts again at the direction row. ButtonUp stands for all four
            // directions.
            o.keyPageRow = ButtonUp;
            o.keyPageDone = 0;
            o.phase = OptionsKeyPage;
            PlaySoundEffect(SoundConfirm);
        }
        break;
    case OptionsRowPicture: {
        // Screen order: Doll (0), Player (2), Hide (1).
        uint8_t& picture = Settings.picture;
        if (ButtonPressed(ButtonRight) && !ButtonHeld(ButtonLeft)) {
            // Unlike the message speed this row wraps: Right goes 0, 2, 1, 0 and Left goes 0, 1,
            // 2, 0.
            picture = picture == 0 ? 2 : picture == 2 ? 1 : 0;
            PlaySoundEffect(SoundCursor);
        } else if (ButtonPressed(ButtonLeft) && !ButtonHeld(ButtonRight)) {
            picture = picture == 0 ? 1 : picture == 1 ? 2 : 0;
            PlaySoundEffect(SoundCursor);
        }
        break;
    }
    case OptionsRowWindowLock:
        SwitchRow(Settings.windowLock);
        break;
    case OptionsRowDrawingRate:
        SwitchRow(Settings.drawingRate);
        break;
    case OptionsRowLeave:
        if (ButtonPressed(ButtonConfirm)) {
            PlaySoundEffect(SoundConfirm);
            o.phase = OptionsFadingOut;
        }
        break;
    default:
        // Reached from the defaults entry. The settings are replaced at once, without a question.
        if (ButtonPressed(ButtonConfirm)) {
            RestoreDefaultSettings();
            PlaySoundEffect(SoundCancel);
        }
        break;
    }

    // From the boot sequence the screen is left through the leave row only.
    if (o.phase == OptionsMainPage && (o.returnScene == FieldScene || o.returnScene == TitleScene)) {
        if (ButtonPressed(ButtonCancel)) {
            PlaySoundEffect(SoundCancel);
            o.phase = OptionsFadingOut;
        } else if (ButtonPressed(ButtonSpace) || ButtonPressed(ButtonMenu)) {
            PlaySoundEffect(SoundCancel);
            CloseAllMenusFlag = 1;  // the pause menu closes too
            o.phase = OptionsFadingOut;
        }
    }
}

// Each captured input takes effect immediately in the live table and moves the page on one row.
// Settings.keys serves as the undo copy until confirm overwrites it.
void OptionsKeyPageInput() {
    OptionsStateRecord& o = OptionsState;
    if (!o.keyPageDone) {
        // At most one row is assigned per frame; without a new joypad press the page stays on its
        // row.
        if (CaptureJoypadInput(o.keyPageRow) == 1) {
            const uint8_t next = NextKeyRow(o.keyPageRow);
            if (next == 255) o.keyPageDone = 1;
            else o.keyPageRow = next;
        }
    }
    // Confirm counts only after the last row, and it is already read through the new assignment.
    if (o.keyPageDone && ButtonPressed(ButtonConfirm)) {
        PlaySoundEffect(SoundConfirm);
        o.phase = OptionsMainPage;
        Settings.keys = LiveKeyConfig;
    }
    // Confirm took the page's assignments and left it: Escape in the same
    // frame has nothing to undo, and no sound of its own.
    if (o.phase == OptionsKeyPage && InputState.textInputLock == 0 && GetKeyCount(KeyEscape) == 1) {
        // Undo the page's assignments.
        PlaySoundEffect(SoundCancel);
        o.phase = OptionsMainPage;
        // Brings back the last confirmed table, so the rows already passed are undone together
        // with the current one.
        LiveKeyConfig = Settings.keys;
    }
}

void DrawOptions() {
    if ((GetWindowActiveFlag() != 1 && GetWindowModeFlag() != 1) || DrawFrameFlag != 1) return;
    const OptionsStateRecord& o = OptionsState;
    // Pages are drawn on HalfScreen and stretched to 960 by 720 at the end, so the coordinates in
    // the page functions are not those of the main screen.
    SetDrawTarget(HalfScreen);
    if (o.phase == OptionsKeyPage) DrawKeyPage();
    else DrawMainPage();
    // The black overlay goes on after the page and before the stretch, so it darkens the whole
    // picture. The blend mode is put back so the stretched copy is drawn opaque.
    if (o.fadeAlpha > 0) {
        FillImage(FadeOverlay, 0, 0, 0, 255);
        SetBlendMode(kBlendAlpha, o.fadeAlpha);
        DrawImage(0, 0, FadeOverlay, 0);
        SetBlendMode(kBlendAlpha, 255);
    }
    SetDrawTarget(MainScreen);
    DrawImageStretched(0, 0, 960, 720, HalfScreen, 0);
}

void OptionsSceneUpdate() {
    OptionsStateRecord& o = OptionsState;
    switch (o.phase) {
    case OptionsOpening:
        // Starts from full black with the cursor on the first row, whatever the last visit left
        // behind.
        o.fadeAlpha = 255;
        o.cursorRow = OptionsRowMusicVolume;
        o.phase = OptionsLoading;
        [[fallthrough]];
    case OptionsLoading:
        QueueOptionsImages();
        // Nothing is drawn while loads are pending. The wait also goes on when the count is -1,
        // and it covers every request in the shared queue, not just this screen's.
        if (CountPendingLoads() != 0) return;
        o.phase = OptionsFadingIn;
        [[fallthrough]];
    case OptionsFadingIn:
        // Keys are not read during the fade; the main page takes input from the next update on.
        if (StepFadeIn(o.fadeAlpha)) o.phase = OptionsMainPage;
        break;
    case OptionsMainPage:
        OptionsMainPageInput();
        break;
    case OptionsKeyPage:
        OptionsKeyPageInput();
        break;
    case OptionsFadingOut:
        if (StepFadeOut(o.fadeAlpha)) o.phase = OptionsSavingAndLeaving;
        break;
    default:
        // Leaves without drawing this frame. This phase is entered only after the fade to black
        // has finished.
        CloseOptionsAndSave();
        return;
    }
    // Developer trace: the phase (OptionsMainPage: the rows take keys), the message speed
    // and the row.
    static std::string traced;
    TraceOnChange(traced, "options phase %d speed %d row %d", int(o.phase), int(Settings.messageSpeed),
                  int(o.cursorRow));
    DrawOptions();
}
