/*
 * Lets the player pick one of a doll's picture styles and writes the choice into the party.
 * CostumeSceneUpdate runs as a state machine that builds the list, waits for the pictures, fades
 * in, takes keys, fades out and frees the pictures before the return scene takes over. The key
 * handlers keep their results in the shared Costume record, apart from a confirmed change, which
 * goes straight into the party; DrawCostumeScreen then draws what that record says.
 * OpenCostumeScreen has to run before the scene is entered, since it sets the starting state and
 * the return scene.
 */
#include "menus/costume.h"

#include <cstring>
#include <span>

#include "battle_scene/menu_field_links.h"
#include "battle_scene/doll_pictures.h"
#include "data/data_paths.h"
#include "data/progress.h"
#include "data/skill_doll.h"
#include "framework/fonts.h"
#include "framework/frame_loop.h"
#include "framework/input_counters.h"
#include "framework/load_queue.h"
#include "framework/scenes.h"
#include "framework/screen_images.h"
#include "framework/sound.h"
#include "framework/startup.h"
#include "framework/text_draw.h"
#include "menus/menu_screen.h"
#include "menus/party_menu.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/text.h"
#include "platform/window.h"

CostumeStateRecord Costume;
CostumeImagesRecord CostumeImages;

// Indexed by style number, the value held in the list, and not by the row on screen.
const char CostumeNameTable[kCostumeCount][32] = {"The usual", "Alternate Color", "Alternate Outfit",
                                                  "Wedding Dress"};

namespace {

CostumeStateRecord& s = Costume;
CostumeImagesRecord& img = CostumeImages;


// A divided sheet fills an array, so its piece count has to fit that array: 13 for command here, 5
// for itemBase below.
const ScreenImage kDollFolderImages[] = {
    {"visual\\back.png", &img.back},
    {"visual\\back2.png", &img.back2},
    {"menu\\command.png", img.command, ScreenImageKind::Divided, 13, 2, 7, 73, 38},
    {"menu\\commandCsr.png", &img.commandCsr},
    {"reincarnation\\footer.png", &img.footer},
};
const ScreenImage kItemFolderImages[] = {
    {"itemBase.png", img.itemBase, ScreenImageKind::Divided, 5, 1, 5, 218, 49},
};

// Decodes the chosen party member afresh on each call. The result is a copy, so a change to it
// reaches the party only through SetPartyPuppet.
PuppetRecord Doll() {
    PuppetRecord r{};
    DecodePartyPuppet(PartyMenuResult, &r);
    return r;
}

// False for an empty list, where cursor and count are both 0; this guards the list reads when
// confirm is pressed.
bool HasEntry() { return s.cursor >= 0 && s.cursor < s.count; }

// Used for leaving without a change. A confirmed change leaves through CostumeDone instead and
// keeps the 0 that BuildCostumeList wrote.
void Close(uint8_t cancelled) {
    s.cancelled = cancelled;
    s.state = MenuFadeOut;
}

// Once the screen has begun to leave or the costume is changed, the keys
// still unread in the frame do nothing.
bool FrameDecided() { return s.state != MenuInput || s.subState == CostumeDone; }

// One key on the list. An empty list has no entry to move over: both moves
// reach the return button, and confirm has nothing to choose.
void ListKey(Button key) {
    switch (key) {
    case ButtonPageUp:
    case ButtonPageDown:
        // The three views form a ring. Adding 2 modulo 3 is one step back without going negative:
        // from view 0, page up gives 2 and page down gives 1.
        s.view = (s.view + (key == ButtonPageUp ? 2 : 1)) % 3;
        PlaySoundEffect(SoundCursor);
        return;
    case ButtonUp:
        if (s.cursor <= 0) s.subState = CostumeReturnButton;
        else --s.cursor;
        PlaySoundEffect(SoundCursor);
        return;
    case ButtonDown:
        if (s.cursor >= s.count - 1) s.subState = CostumeReturnButton;
        else ++s.cursor;
        PlaySoundEffect(SoundCursor);
        return;
    case ButtonCancel:
        PlaySoundEffect(SoundCancel);
        Close(1);
        return;
    case ButtonConfirm:
        if (!HasEntry()) return;
        // The costume already worn is refused, so the question only comes up for a real change.
        if (s.list[s.cursor] == Doll().costume) {
            PlaySoundEffect(SoundRefusal);
        } else {
            s.subState = CostumeConfirm;
            s.answerCursor = 0;
            PlaySoundEffect(SoundConfirm);
        }
        return;
    default: return;
    }
}

// One key on the return button; cancel does nothing there.
void ReturnButtonKey(Button key) {
    switch (key) {
    case ButtonUp:
    case ButtonDown:
        // Leaving the button wraps round the list: down lands on the first entry, up on the last.
        // With no entries the cursor stays 0 instead of becoming -1.
        s.cursor = key == ButtonDown || s.count <= 0 ? 0 : s.count - 1;
        s.subState = CostumeList;
        PlaySoundEffect(SoundCursor);
        return;
    case ButtonConfirm:
        PlaySoundEffect(SoundConfirm);
        Close(1);
        return;
    default: return;
    }
}

// One key of the question "Is this costume okay?". Up and down are one rule
// there: either toggles the answer once.
void QuestionKey(Button key) {
    switch (key) {
    case ButtonUp:
    case ButtonDown:
        s.answerCursor ^= 1;
        PlaySoundEffect(SoundCursor);
        return;
    case ButtonCancel:
        s.subState = CostumeList;
        PlaySoundEffect(SoundCancel);
        return;
    case ButtonConfirm:
        if (s.answerCursor == 1 || !HasEntry()) {
            s.subState = CostumeList;
        } else {
            // The whole record is written back with only its costume altered. CostumeDone then
            // makes CostumeInput start the fade out on the next frame.
            PuppetRecord r = Doll();
            r.costume = s.list[s.cursor];
            SetPartyPuppet(PartyMenuResult, &r);
            s.subState = CostumeDone;
        }
        PlaySoundEffect(SoundConfirm);
        return;
    default: return;
    }
}

// The keys of a frame in the order of the step the frame began in, each
// acting where the keys before it left the cursor: down onto the return
// button and confirm there leaves. The question's answer (yes, no, or the
// cancel that calls it off) is the frame's last: no key after it acts.
void CostumeKeys() {
    static constexpr Button kListKeys[] = {ButtonPageUp, ButtonPageDown, ButtonUp, ButtonDown, ButtonCancel, ButtonConfirm};
    static constexpr Button kReturnKeys[] = {ButtonUp, ButtonDown, ButtonConfirm, ButtonCancel};
    static constexpr Button kQuestionKeys[] = {ButtonUp, ButtonCancel, ButtonConfirm};  // up stands for up or down
    std::span<const Button> keys = kListKeys;
    if (s.subState == CostumeReturnButton) {
        // The return button stands where the question's "no" is drawn, so answer 1 puts the drawn
        // cursor on it: 550 + 76 * 1 = 626.
        s.answerCursor = 1;
        keys = kReturnKeys;
    } else if (s.subState == CostumeConfirm) {
        keys = kQuestionKeys;
    }
    // Noted before the loop because a key can change the sub-state. Up stands for both directions
    // only when the frame began on the question, so up and down pressed together toggle the answer
    // once.
    const bool question = s.subState == CostumeConfirm;
    for (Button key : keys) {
        if (FrameDecided()) return;
        const bool pressed = question && key == ButtonUp ? MenuPress(ButtonUp) || MenuPress(ButtonDown) : MenuPress(key);
        if (!pressed) continue;
        switch (s.subState) {
        case CostumeList: ListKey(key); break;
        case CostumeReturnButton: ReturnButtonKey(key); break;
        case CostumeConfirm:
            QuestionKey(key);
            if (key == ButtonCancel || key == ButtonConfirm) return;
            break;
        default: break;
        }
    }
}

// Plays cells 0, 1, 2, 1 for 14 frames each: c = 30 gives cell 2, while c = 45 gives 3, which is
// turned into 1.
int WalkFrame(int c) {
    const int f = (c / 14) % 4;
    return f == 3 ? 1 : f;
}

// Draws at double size; an image without a positive handle, or one that cannot be measured, is
// left out.
void Scaled(int x, int y, int image) {
    int w = 0, h = 0;
    if (image <= 0 || GetImageSize(image, &w, &h) != 0) return;
    DrawImageStretched(x, y, x + 2 * w, y + 2 * h, image, 1);
}

}  // namespace

void OpenCostumeScreen() {
    s.state = MenuPrepare;
    s.returnScene = FieldScene;
}

void BuildCostumeList() {
    s.view = 0;
    s.viewCounter = 0;
    s.overlayAlpha = 255;
    s.subState = CostumeList;
    s.cancelled = 0;
    const PuppetRecord r = Doll();
    // Species 0 stands for "no doll to dress" and yields an empty list. The bounds also keep the
    // later lookups by species inside the picture tables.
    s.species = PartyMenuResult < kPartySize && r.species < kSpeciesCount ? r.species : 0;
    s.count = 0;
    std::memset(s.list, 0, sizeof s.list);
    int qualified = 0;
    for (uint8_t p = 0; p < kCostumeCount; ++p) {
        if (s.species == 0 || DollPictureCache.loadFlags[s.species][p] == 0) continue;
        ++qualified;
        // The limit counts qualifying styles, not style numbers. With pictures for styles 0 to 3,
        // style 3 is the fourth and needs the mark or the levels; with pictures for 0, 1 and 3
        // only, style 3 is the third and is offered freely.
        if (qualified <= 3 || r.partnerMark != 0 || r.levelUpCount >= kFourthCostumeLevels) s.list[s.count++] = p;
    }
    // The cursor opens on the costume being worn, or on the first entry when that one is not
    // listed.
    s.cursor = 0;
    for (int i = 0; i < s.count; ++i)
        if (s.list[i] == r.costume) s.cursor = i;
}

static void QueueCostumeImages() {
    QueueScreenImages(kDollImageFolder, kDollFolderImages);
    QueueScreenImages(kItemDataFolder, kItemFolderImages);
    QueueDollImages(s.species);
}

static void FreeCostumeImages() {
    FreeScreenImages(kDollFolderImages);
    FreeScreenImages(kItemFolderImages);
    // Covers the whole doll picture cache, not just this species: everything is marked as unused
    // and due for release.
    std::memset(DollPictureCache.releasePending, 1, sizeof DollPictureCache.releasePending);
    std::memset(DollPictureCache.inUse, 0, sizeof DollPictureCache.inUse);
}

static void CostumeInput() {
    switch (s.subState) {
    case CostumeList:
    case CostumeReturnButton:
    case CostumeConfirm: CostumeKeys(); break;
    // CostumeDone arrives here, one frame after the change was confirmed.
    default: s.state = MenuFadeOut; break;
    }
}

void CostumeSceneUpdate() {
    switch (s.state) {
    case MenuPrepare:
        BuildCostumeList();
        s.state = MenuLoad;
        [[fallthrough]];
    case MenuLoad:
        // Runs again on each frame spent waiting, and nothing is drawn until no load is pending.
        // The list must exist by now, because the doll pictures are queued by its species.
        QueueCostumeImages();
        if (CountPendingLoads() != 0) return;
        s.state = MenuFadeIn;
        [[fallthrough]];
    case MenuFadeIn:
        if (StepFadeIn(s.overlayAlpha)) s.state = MenuInput;
        break;
    case MenuInput: CostumeInput(); break;
    case MenuFadeOut:
        if (StepFadeOut(s.overlayAlpha)) s.state = MenuLeave;
        break;
    case MenuLeave:
        FreeCostumeImages();
        CurrentScene = s.returnScene;
        // Makes the next visit rebuild its list from the party as it stands then.
        s.state = MenuPrepare;
        return;
    default: s.state = MenuPrepare; return;
    }
    DrawCostumeScreen();
}

// The counter goes up before the view is compared, so a newly chosen view starts at exactly 0.
int StepCostumePreviewFrame() {
    ++s.viewCounter;
    if (s.view != s.previousView) {
        s.viewCounter = 0;
        s.previousView = s.view;
    }
    const int c = s.viewCounter;
    switch (s.view) {
    case 1:
        // View 1 holds cell 5 for 8 frames, alternates 4 and 3 every 8 frames up to 127, shows 5
        // again up to 135, then walks until 191. Frame 192 returns 5 and resets the counter, so
        // the cycle restarts on the same cell.
        if (c < 8) return 5;
        if (c < 128) return 3 + (c / 8) % 2;
        if (c < 136) return 5;
        if (c < 192) return WalkFrame(c);
        s.viewCounter = 0;
        return 5;
    case 2:
        if (c < 128) return 6 + (c / 8) % 2;
        if (c < 192) return WalkFrame(c);
        s.viewCounter = 0;
        return 6;
    default:
        // 56 is one full walk of 4 steps of 14 frames, so the restart at 0 does not show.
        if (c >= 56) s.viewCounter = 0;
        return WalkFrame(s.viewCounter);
    }
}

void DrawCostumeScreen() {
    // Returning here also skips the preview step, so the animation advances only on frames that
    // are drawn.
    if (GetWindowActiveFlag() == 0 && GetWindowModeFlag() == 0) return;
    if (DrawFrameFlag == 0) return;
    const int frame = StepCostumePreviewFrame();
    SetDrawTarget(MainScreen);
    const PuppetRecord doll = Doll();
    Scaled(0, 0, img.back);
    if (s.count > 0) {
        const int style = s.list[s.cursor >= 0 && s.cursor < s.count ? s.cursor : 0];
        const int cell = DollPictureCache.handles[s.species][style][frame];
        int w = 0, h = 0;
        // The preview is drawn at four times its size between the two backgrounds, so back2 lies
        // over it.
        if (cell > 0 && GetImageSize(cell, &w, &h) == 0) DrawImageStretched(-26, 0, -26 + 4 * w, 4 * h, cell, 1);
    }
    Scaled(0, 0, img.back2);
    const int large = GetLargeFont(0);
    for (int i = 0; i < s.count; ++i) {
        const int y = 130 + 110 * i;
        const bool worn = s.list[i] == doll.costume;
        // Dims the row of the costume being worn. The brightness has to be restored afterwards, or
        // everything drawn later would be dark too.
        if (worn) SetDrawBrightness(128, 128, 128);
        Scaled(500, y, img.itemBase[4]);
        DrawTextScaled(520, y + 10, 2.0, 2.0, CostumeNameTable[s.list[i]], MakeColor(0, 0, 0), large);
        if (worn) SetDrawBrightness(255, 255, 255);
    }
    if (s.count > 0 && s.subState == CostumeList) Scaled(500, 130 + 110 * s.cursor, img.itemBase[2]);
    if (s.count > 0 && s.subState == CostumeConfirm) Scaled(500, 130 + 110 * s.cursor, img.itemBase[3]);
    Scaled(12, 620, img.footer);
    Scaled(816, 626, img.command[CommandReturn]);
    if (s.subState == CostumeConfirm) {
        Scaled(816, 550, img.command[CommandYes]);
        Scaled(816, 626, img.command[CommandNo]);
    }
    if (s.subState == CostumeReturnButton || s.subState == CostumeConfirm)
        Scaled(816, 550 + 76 * s.answerCursor, img.commandCsr);
    // A confirmed change leaves without a message.
    const char* message = s.subState == CostumeConfirm ? "Is this costume okay?"
                          : s.subState == CostumeDone  ? nullptr
                                                       : "Which costume will you use?(Change: L/R buttons)";
    if (message) DrawTextCenteredScaled(412, 648, MakeColor(255, 255, 255), 2.0, 2.0, message, GetSmallFont(0));
    DrawFadeOverlay(s.overlayAlpha);
}
