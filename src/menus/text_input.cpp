/*
 * Runs the name entry screen as a chain of steps, one call to TextInputSceneUpdate per frame, with
 * everything it knows held in TextInputScreen. OpenTextInputScreen must fill that record first;
 * the steps then go from setup through loading and fade-in to editing. Editing and confirming can
 * alternate until Enter accepts the candidate, after which the screen fades out and Leave hands
 * control to the return scene. If the input field cannot be made, setup goes straight to Leave.
 * After each step that stays on the screen, the picture is drawn from the same record.
 */
#include "menus/text_input.h"

#include <cstring>

#include "battle_scene/menu_field_links.h"
#include "battle_scene/doll_pictures.h"
#include "data/data_paths.h"
#include "data/progress.h"
#include "data/skill_doll.h"
#include "field/event_program.h"
#include "field/player_move.h"
#include "framework/fonts.h"
#include "framework/frame_loop.h"
#include "framework/geometry.h"
#include "framework/input_counters.h"
#include "framework/load_queue.h"
#include "framework/message_list.h"
#include "framework/scenes.h"
#include "framework/sound.h"
#include "framework/startup.h"
#include "framework/text_draw.h"
#include "framework/typewriter.h"
#include "menus/menu_screen.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/text_input.h"
#include "platform/window.h"

static void DrawTextInputScreen();

TextInputStateRecord TextInputScreen;

namespace {

TextInputStateRecord& t = TextInputScreen;

constexpr int kInvalidMessageFrames = 120;

// Copies a text into a fixed buffer; a text that does not fit leaves it empty.
void CopyWhole(char* out, size_t size, const char* text) {
    std::memset(out, 0, size);
    // The length must be below size, not equal to it, so one zero from the memset is left as the
    // terminator.
    if (text != nullptr && std::strlen(text) < size) std::memcpy(out, text, std::strlen(text));
}

void SetResult(const char* text) {
    static_assert(kTextInputMaxBytes < sizeof TextInputResult);
    std::memset(TextInputResult, 0, sizeof TextInputResult);
    // strnlen stops at 31 bytes, so the cleared buffer keeps a terminating zero even for a longer
    // text; the assertion above guards that room.
    std::memcpy(TextInputResult, text, strnlen(text, kTextInputMaxBytes));
    // Talks show the entry where their text has "\t".
    CopyWhole(TalkTextParameter, sizeof TalkTextParameter, TextInputResult);
}

void LoadTexts() {
    MessageList messages, captions;
    LoadMessageList("message", 4, messages, "TextInputMessage.txt", kMessageFolder);
    LoadMessageList("caption", 3, captions, "TextInputCaption.txt", kMessageFolder);
    const int mode = t.mode < 3 ? t.mode : 0;
    CopyWhole(t.prompt, sizeof t.prompt, GetMessageLine(mode, messages));
    CopyWhole(t.invalidMessage, sizeof t.invalidMessage, GetMessageLine(3, messages));
    CopyWhole(t.caption, sizeof t.caption, GetMessageLine(mode, captions));
    if (t.mode == TextInputNickname) {
        char species[40];
        // One byte longer than the 32 copied, so a species name that fills its field still ends in
        // a zero.
        char name[33] = {};
        std::memcpy(name, GetDollSpecies(t.doll.species).name, 32);
        FormatMenuLine(species, sizeof species, "%s ", name);
        // The escaped string is two characters, a backslash and a t, not a tab.
        ReplaceAllInBuffer("\\t", t.caption, sizeof t.caption, species);
    }
    FreeMessageList(messages);
    FreeMessageList(captions);
}

void LoadConfirmation() {
    MessageList check;
    LoadMessageList("message", 1, check, "TextInputCheckMessage.txt", kMessageFolder);
    CopyWhole(t.confirmation, sizeof t.confirmation, GetMessageLine(0, check));
    ReplaceAllInBuffer("\\t", t.confirmation, sizeof t.confirmation, t.candidate);
    FreeMessageList(check);
}

void Setup() {
    InputState.textInputLock = 1;
    t.invalidShown = 0;
    // Both 0 and -1 mean that there is no field. A field that already exists is kept together with
    // its text.
    if (t.field == 0 || t.field == -1) {
        t.field = MakeTextInput(kTextInputMaxBytes, 0, 0, 0, 0);
        if (t.field == -1) {
            // The entry stays what it was: the caller gets the initial text.
            t.state = TextInputLeave;
            return;
        }
        SetTextInputString(t.initialText, t.field);
    }
    LoadTexts();
    t.fadeAlpha = 255;
    ResetMessageWindow(0);
    t.state = TextInputLoad;
}

void Edit() {
    RunMessageTypewriter(t.invalidShown ? t.invalidMessage : t.prompt, 0, 0);
    ++t.messageFrames;
    // Tested for equality, so the switch back to the prompt happens once, on the 120th editing
    // frame after a rejected entry. The counter stands still while the confirmation is showing.
    if (t.messageFrames == kInvalidMessageFrames) {
        t.invalidShown = 0;
        ResetMessageWindow(0);
    }
    if (CheckTextInput(t.field) != TextInputConfirmed) return;
    char entry[kTextInputMaxBytes + 1] = {};
    GetTextInputString(entry, t.field);
    if (IsValidName(entry)) {
        // Confirm works from this copy and does not read the field again. LoadConfirmation puts it
        // into the question, so the copy has to come first.
        CopyWhole(t.candidate, sizeof t.candidate, entry);
        LoadConfirmation();
        ResetMessageWindow(0);
        InputState.textInputLock = 0;
        t.state = TextInputConfirm;
        PlaySoundEffect(SoundConfirm);
    } else {
        // The rejected text stays in the field, which is made active again so that typing can go
        // on.
        SetActiveTextInput(t.field);
        t.invalidShown = 1;
        ResetMessageWindow(0);
        t.messageFrames = 0;
        PlaySoundEffect(SoundCancel);
    }
}

void Confirm() {
    RunMessageTypewriter(t.confirmation, 0, 0);
    // A count of 1 is the first frame of a press, so holding the key acts once. Backspace is
    // tested first and wins if both keys go down in the same frame.
    if (InputState.textInputLock == 0 && GetKeyCount(KeyBackspace) == 1) {
        SetActiveTextInput(t.field);
        ResetMessageWindow(0);
        // The field was not deleted, so editing resumes with the text that was entered.
        t.state = TextInputEdit;
        InputState.textInputLock = 1;
        PlaySoundEffect(SoundCancel);
    } else if (GetKeyCount(KeyReturn) == 1) {
        t.state = TextInputFadeOut;
        PlaySoundEffect(SoundConfirm);
        SetResult(t.candidate);
        if (t.mode == TextInputPlayerName) SetPlayerName(t.candidate);
    }
}

void Leave() {
    InputState.textInputLock = 0;
    SetActiveTextInput(-1);
    if (t.field != 0 && t.field != -1) DeleteTextInput(t.field);
    // Zero marks the field as gone, so the next Setup creates a new one and fills in the new
    // initial text. The picture's handle is cleared likewise, after its deletion.
    t.field = 0;
    if (t.inputBox != 0 && t.inputBox != -1) DeleteImage(t.inputBox);
    t.inputBox = 0;
    CurrentScene = t.returnScene;
}

}  // namespace

void OpenTextInputScreen(const char* initialText, SceneId returnScene, TextInputMode mode, const PuppetRecord* doll) {
    t.returnScene = returnScene;
    t.mode = mode;
    t.state = TextInputSetup;
    t.invalidShown = 0;
    // Starts beyond kInvalidMessageFrames, so the equality test in Edit cannot fire until a
    // rejected entry sets the counter to 0.
    t.messageFrames = 121;
    CopyWhole(t.initialText, sizeof t.initialText, initialText);
    // The record is copied, so drawing does not depend on the caller's doll after this call.
    if (doll != nullptr) t.doll = *doll;
    else InitPuppetRecord(t.doll);
    std::memset(t.candidate, 0, sizeof t.candidate);
    SetResult(t.initialText);
}

void TextInputSceneUpdate() {
    switch (t.state) {
    // Returns without drawing, since the picture has not been requested yet.
    case TextInputSetup: Setup(); return;
    case TextInputLoad: {
        char path[64];
        FormatMenuLine(path, sizeof path, "%s\\inputBox.png", kCommonGraphicFolder);
        QueueImageLoad(path, &t.inputBox);
        // Waits for the whole load queue, not only this picture; the request above is repeated on
        // each waiting frame. Once nothing is pending, the fade starts in the same frame.
        if (CountPendingLoads() != 0) return;
        t.state = TextInputFadeIn;
        [[fallthrough]];
    }
    case TextInputFadeIn:
        // From 255 in steps of 16 the fade takes 16 frames: 15 is left after the fifteenth, and
        // the next goes below 1 and is set to 0. The field becomes active only then, so the entry
        // starts on a fully visible screen.
        t.fadeAlpha -= 16;
        if (t.fadeAlpha < 1) {
            t.fadeAlpha = 0;
            SetActiveTextInput(t.field);
            t.state = TextInputEdit;
        }
        break;
    case TextInputEdit: Edit(); break;
    case TextInputConfirm: Confirm(); break;
    case TextInputFadeOut:
        t.fadeAlpha += 16;
        if (t.fadeAlpha >= 255) {
            t.fadeAlpha = 255;
            t.state = TextInputLeave;
        }
        break;
    case TextInputLeave:
    default: Leave(); return;
    }
    DrawTextInputScreen();
}

static void DrawTextInputScreen() {
    if (GetWindowActiveFlag() == 0 && GetWindowModeFlag() == 0) return;
    if (DrawFrameFlag == 0) return;
    const uint32_t black = MakeColor(0, 0, 0);
    // The background, texts and field are laid out at 480 by 360 and then doubled onto the main
    // screen. The text box at y 272 to 360, for example, ends up at 544 to 720. Whatever is drawn
    // after the switch to MainScreen uses full-size coordinates.
    SetDrawTarget(HalfScreen);
    ClearDrawTarget();
    DrawImage(0, 0, CommonImages.menuBack, 1);
    DrawImageStretched(0, 272, 480, 360, CommonImages.textBox, 1);
    DrawMessageLines(GetLargeFont(-1), 15, 284, black, 3, 1.0);
    int w = 0, h = 0;
    if (t.inputBox > 0 && GetImageSize(t.inputBox, &w, &h) == 0) DrawImage(240 - w / 2, 160 - h / 2, t.inputBox, 1);
    DrawWrappedText(120, 128, 400, t.caption, black, GetMediumFont(-1));
    if (t.state == TextInputEdit) DrawTextInput(80, 178, t.field);
    SetDrawTarget(MainScreen);
    DrawImageStretched(0, 0, 960, 720, HalfScreen, 0);
    if (t.mode == TextInputNickname) {
        // Counts drawn frames, so the icon pauses when drawing is skipped. Counts 0 to 7 give y
        // 245 and 8 to 15 give 237.
        t.bobCounter = (t.bobCounter + 1) % 16;
        // Species numbers of 512 and above show the icon of species 0.
        const uint16_t species = t.doll.species < 512 ? t.doll.species : 0;
        DrawImageScaled(150, 245 - (t.bobCounter / 8) * 8, GetDollIconHandle(species), 2.0f, 1);
    } else if (t.mode == TextInputPlayerName) {
        DrawImageScaled(150, 230, GetPlayerWalkFrame(Progress.sex), 3.0f, 1);
        AdvancePlayerWalkFrame();
    }
    DrawFadeOverlay(t.fadeAlpha);
}
