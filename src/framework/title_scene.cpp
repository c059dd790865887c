#include "framework/title_scene.h"

#include <cmath>
#include <cstdio>

#include "data/data_paths.h"
#include "data/new_game.h"
#include "data/progress.h"
#include "data/save_file.h"
#include "data/sound_ids.h"
#include "framework/constants.h"
#include "framework/frame_loop.h"
#include "framework/input_counters.h"
#include "framework/load_queue.h"
#include "framework/options_scene.h"
#include "framework/scenes.h"
#include "framework/screen_images.h"
#include "framework/sound.h"
#include "framework/startup.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/text.h"
#include "platform/window.h"

TitleStateRecord TitleState;
TitleImagesRecord TitleImages;

namespace {

constexpr int32_t kFrameCounterPeriod = 207360;
constexpr int kTitleMusic = 7;
constexpr int kIdleFrames = 600;

using enum ScreenImageKind;
// In the order they are queued.
constexpr ScreenImage kTitleImages[] = {
    {"logoStr.png", &TitleImages.logoStr},
    {"logoBase.png", &TitleImages.logoBase},
    {"logoFlare.png", &TitleImages.logoFlare},
    {"logoEf.png", &TitleImages.logoEf},
    {"sky.png", &TitleImages.sky},
    {"ground.png", &TitleImages.ground},
    {"cursor.png", &TitleImages.cursor},
    {"hosi2.png", &TitleImages.hosi2},
    {"brindlecast.png", &TitleImages.brindlecast},
    {"tuki.png", &TitleImages.tuki},
    {"kisinjo.png", &TitleImages.kisinjo},
    {"ani.png", TitleImages.ani, Divided, 4, 4, 1, 50, 90},
    {"menu.png", TitleImages.menu, Divided, 4, 1, 4, 256, 80},
    {"cursorBlend.png", &TitleImages.cursorBlend, Mask},
    {"hosi.png", TitleImages.hosi, Divided, 3, 3, 1, 9, 9},
};

bool WindowShown() { return GetWindowActiveFlag() == 1 || GetWindowModeFlag() == 1; }

// Drawn with `scale` from the top-left corner (x, y).
void DrawScaledAt(int x, int y, double scale, int image, int transparent) {
    int w = 0, h = 0;
    if (GetImageSize(image, &w, &h) != 0) return;
    DrawImageStretched(x, y, x + static_cast<int>(w * scale), y + static_cast<int>(h * scale), image, transparent);
}

void ConfirmEnding() {
    PlaySoundEffect(SoundStart);
    RequestMusic(kSilenceMusic, 1);
    TitleState.step = TitleFadingOut;
}

}  // namespace

void PrepareTitleScreen() {
    TitleStateRecord& t = TitleState;
    if (TitleImages.logoTarget == 0 || !IsImageValid(TitleImages.logoTarget))
        TitleImages.logoTarget = MakeRenderTarget(910, 390, 1);
    if (TitleImages.smallFont <= 0 || !IsFontHandleValid(TitleImages.smallFont))
        TitleImages.smallFont = CreateFontToHandle("MS Gothic", 10, 1, -1, -1, -1, 0);
    t.fadeLevel = 255;
    t.highlight = 0;
    t.flashLevel = 255;
    t.frameCounter = 0;
    t.keepImages = 0;
    // Each visit counts its own idle time. Kept from the visit that timed out,
    // the count would end the next visit's menu on its first frame whenever the
    // title music isn't heard (it failed to load), and no key would ever reach it.
    t.idleCounter = 0;
    for (TitleStar& star : t.stars) {
        star.angle = GetRandom(360);
        star.x = GetRandom(960);
        star.y = GetRandom(720);
    }
    // The cursor starts where the previous check left it: on Continue when
    // that check found a save (the boot chain's check before the first visit),
    // else on New game; then this visit checks again.
    t.cursor = t.savePresent ? 1 : 0;
    t.savePresent = 0;
    if (LoadSaveFile() == 0) t.savePresent = 1;
}

void QueueTitleImages() { QueueScreenImages(kTitleImageFolder, kTitleImages); }

int FreeTitleImages() {
    if (TitleState.keepImages) return 0;
    TitleImagesRecord& im = TitleImages;
    FreeScreenImages(kTitleImages);
    ReleaseImage(&im.logoTarget);
    if (im.smallFont > 0) DeleteFontToHandle(im.smallFont);
    im.smallFont = 0;
    return 0;
}

void TitleMenu() {
    TitleStateRecord& t = TitleState;
    t.whiteOut = 0;
    if (ButtonRepeat16(ButtonDown)) {
        t.cursor = (t.cursor + 1) % 4;
        t.highlight = 0;
    } else if (ButtonRepeat16(ButtonUp)) {
        t.cursor = (t.cursor + 3) % 4;
        t.highlight = 0;
    } else if (ButtonPressed(ButtonConfirm) || ButtonPressed(ButtonSpace)) {
        switch (t.cursor) {
        case TitleNewGame:
            t.nextScene = FieldScene;
            StartNewGameWithCarryOver();
            ConfirmEnding();
            break;
        case TitleContinue:
            if (!t.savePresent) {
                PlaySoundEffect(SoundRefusal);
                break;
            }
            t.nextScene = FieldScene;
            FreeBoxSlot = 0;
            // A save that went bad since the title's check starts a new game.
            if (LoadSaveFile() != 0) ResetNewGame(Progress);
            ConfirmEnding();
            break;
        case TitleOptions:
            OpenOptions(TitleScene);
            t.nextScene = OptionsScene;
            PlaySoundEffect(SoundConfirm);
            t.step = TitleFadingOut;
            break;
        default:
            t.nextScene = QuitScene;
            PlaySoundEffect(SoundCancel);
            t.step = TitleFadingOut;
            break;
        }
    }
    t.flashLevel = t.flashLevel - 24 < 0 ? 0 : t.flashLevel - 24;
    t.frameCounter = (t.frameCounter + 1) % kFrameCounterPeriod;

    // Idle after the title music: back to the opening, keeping the images.
    // A choice made in this frame stands: the idle time has nothing to end.
    if (t.step != TitleInMenu) return;
    if (GetBgmPlayState(kTitleMusic) != 0) {
        t.idleCounter = 0;
    } else if (t.idleCounter++ > kIdleFrames) {
        t.step = TitleFadingOut;
        t.nextScene = BootLoadTitleScene;
        t.keepImages = 1;
        RequestMusic(kSilenceMusic, 1);
    }
}

static void DrawTitleWhiteOut() {
    if (!WindowShown() || DrawFrameFlag != 1 || !TitleState.whiteOut) return;
    FillImage(TintScreen, 255, 255, 255, 255);
    SetDrawTarget(MainScreen);
    DrawImage(0, 0, TintScreen, 0);
}

void DrawTitle() {
    TitleStateRecord& t = TitleState;
    TitleImagesRecord& im = TitleImages;
    t.highlight = t.highlight + 24 > 255 ? 255 : t.highlight + 24;
    if (!WindowShown() || DrawFrameFlag != 1) return;
    const int frame = t.frameCounter;
    const double s = std::sin(2 * PI * frame / 360.0);
    const double c = std::cos(2 * PI * frame / 360.0);

    // The sheen runs over the logo's letters only.
    SetDrawTarget(im.logoTarget);
    ClearDrawTarget();
    DrawImage(0, 0, im.logoStr, 1);
    SetBlendMode(kBlendAdd, 128);
    DrawImage(static_cast<int>(frame * 91.0 / 12.0 * 5.0 - 195.0), 0, im.logoEf, 1);
    SetBlendMode(kBlendAlpha, 255);
    SetDrawTarget(MainScreen);
    // The letters' alpha with the target's colour. Pictures are stored
    // premultiplied: the colour is taken straight and multiplied by the new
    // alpha again, or the sheen added where the letters are clear would stay
    // in the colour (with alpha 0) and light up the sky around them.
    ImageFilter(im.logoTarget, kImageFilterUnpremultiply);
    ImageBlendCopy(im.logoTarget, im.logoStr, im.logoTarget, 255, kImageBlendChannelSelect, 0, 1, 2, 7);
    ImageFilter(im.logoTarget, kImageFilterPremultiply);

    DrawScaledAt(0, 0, 4, im.sky, 0);
    SetBlendMode(kBlendAdd, 255);
    DrawScaledAt(0, 0, 4, im.hosi2, 1);
    for (TitleStar& star : t.stars) {
        star.angle += 1;
        const int level = static_cast<int>(std::floor(std::sin(2 * star.angle * PI / 180.0) * 64 + 192)) -
                          static_cast<int>(std::floor(star.y * 255.0 / 360.0));
        SetBlendMode(kBlendAdd, level);
        DrawImageRotated(star.x, star.y, 2.0, 0.0, im.hosi[2], 1);
    }
    SetBlendMode(kBlendAlpha, 255);

    DrawImageRotated(900, 120, 4.0, 0.0, im.tuki, 1);
    DrawScaledAt(0, 0, 4, im.ground, 1);
    DrawScaledAt(0, 360, 4, im.ani[(frame / 8) % 4], 1);

    SetSampleFilter(1);
    DrawImageRotatedF(760.0f, static_cast<float>(400 + s), 1.0, 0.0, im.kisinjo, 1);
    SetBlendMode(kBlendAdd, 192 - static_cast<int>(std::floor(s * -64)));
    DrawImageRotatedF(480.0f, static_cast<float>(220 + 2 * s), 1.0, 0.0, im.logoFlare, 1);
    SetBlendMode(kBlendAlpha, 255);
    const float logoY = static_cast<float>(220 + 2 * c);
    DrawImageRotatedF(480.0f, logoY, 1.0, 0.0, im.logoBase, 1);
    DrawImageRotatedF(480.0f, logoY, 1.0, 0.0, im.logoTarget, 1);
    SetBlendMode(kBlendAdd, t.flashLevel);
    DrawImageRotatedF(480.0f, logoY, 1.0, 0.0, im.logoFlare, 1);
    SetBlendMode(kBlendAlpha, 255);
    DrawImageRotatedF(480.0f, logoY, 1.0, 0.0, im.brindlecast, 1);
    SetSampleFilter(0);

    DrawImageWithWipe(352, 380 + 65 * t.cursor, im.cursor, 1, im.cursorBlend, 255 - t.highlight, 16);
    DrawImageRotated(480, 420, 1.0, 0.0, im.menu[0], 1);
    if (!t.savePresent) SetDrawBrightness(128, 128, 128);
    DrawImageRotated(480, 485, 1.0, 0.0, im.menu[3], 1);
    SetDrawBrightness(255, 255, 255);
    DrawImageRotated(480, 550, 1.0, 0.0, im.menu[1], 1);
    DrawImageRotated(480, 615, 1.0, 0.0, im.menu[2], 1);

    FillImage(FadeOverlay, 0, 0, 0, 255);
    DrawImageStretched(0, 0, 960, 60, FadeOverlay, 0);
    DrawImageStretched(0, 660, 960, 720, FadeOverlay, 0);

    char version[32];
    std::snprintf(version, sizeof version, "ver%.3f", ProgramVersion);
    SetFontSpacing(0, im.smallFont);
    DrawTextScaled(872, 638, 2.0, 2.0, version, MakeColor(255, 255, 255), im.smallFont);

    if (t.fadeLevel >= 1) {
        const int shade = t.whiteOut ? 255 : 0;
        FillImage(TintScreen, shade, shade, shade, 255);
        SetBlendMode(kBlendAlpha, t.fadeLevel);
        DrawImage(0, 0, TintScreen, 0);
        SetBlendMode(kBlendAlpha, 255);
    }
}

namespace {
uint8_t TitleStep() {
    TitleStateRecord& t = TitleState;
    switch (t.step) {
    case TitleSettingUp:
        PrepareTitleScreen();
        t.step = TitleLoading;
        [[fallthrough]];
    case TitleLoading:
        QueueTitleImages();
        DrawTitleWhiteOut();
        if (CountPendingLoads() != 0) return TitleScene;
        RequestMusic(kTitleMusic, 0);
        t.step = TitleFadingIn;
        [[fallthrough]];
    case TitleFadingIn:
        if (StepFadeIn(t.fadeLevel, 16)) t.step = TitleInMenu;
        DrawTitle();
        break;
    case TitleInMenu:
        TitleMenu();
        DrawTitle();
        break;
    case TitleFadingOut:
        if (StepFadeOut(t.fadeLevel)) t.step = TitleLeaving;
        DrawTitle();
        break;
    case TitleLeaving:
        FreeTitleImages();
        if (t.nextScene == FieldScene) {
            t.step = TitlePausingBeforeField;
            t.pauseCounter = 0;
        } else {
            CurrentScene = t.nextScene;
            t.step = TitleSettingUp;
        }
        break;
    default:
        t.pauseCounter += 1;
        if (t.pauseCounter >= 30) {
            CurrentScene = FieldScene;
            t.step = TitleSettingUp;
            return FieldScene;
        }
        break;
    }
    return TitleScene;
}
}  // namespace

uint8_t TitleSceneUpdate() {
    const uint8_t scene = TitleStep();
    // Developer trace: the step (TitleInMenu: the title has faded in and takes keys)
    // and the menu's cursor.
    static std::string traced;
    TraceOnChange(traced, "title step %d cursor %d", int(TitleState.step), int(TitleState.cursor));
    return scene;
}
