/*
 * Shows the player's profile as a scene with a small state machine and one shared record, Profile.
 * OpenProfile sets the return scene and the first state; ProfileSceneUpdate then prepares, loads,
 * fades in, takes input, fades out and frees the images, and FreeImages also switches CurrentScene
 * back. In the states that draw, DrawProfile composes the text page on a half-size surface and
 * lays it over the stand pictures. The caught count is taken once on entry, while the other
 * figures are read again at each draw.
 */
#include "menus/profile.h"

#include <cstdio>
#include <cstring>

#include "battle_scene/doll_pictures.h"
#include "data/data_paths.h"
#include "data/progress.h"
#include "field/player_images.h"
#include "framework/fonts.h"
#include "framework/frame_loop.h"
#include "framework/load_queue.h"
#include "framework/scenes.h"
#include "framework/settings.h"
#include "framework/sound.h"
#include "framework/startup.h"
#include "framework/text_draw.h"
#include "menus/menu_screen.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/text.h"
#include "platform/window.h"

ProfileStateRecord Profile;

namespace {

ProfileStateRecord& s = Profile;

constexpr int kFavouritePictureFlag = 105;
// 60 frames a second for 3600 seconds; a minute is likewise 3600 frames.
constexpr uint64_t kFramesPerHour = 216000;

uint16_t PlayerCharacter() { return Progress.sex == 0 ? 1000 : 1001; }

// Called on each update for as long as loads are pending, with the same handles as targets.
void QueueImages() {
    QueueImageLoad(DataFilePath(kProfileImageFolder, "back.png").c_str(), &s.back);
    QueueImageLoad(DataFilePath(kProfileImageFolder, "base.png").c_str(), &s.base);
    if (GetStoryFlag(kFavouritePictureFlag)) {
        // With picture at 0 the number is moved up by 400, so species 25 loads 425_00.png instead
        // of 025_00.png.
        const int number = Settings.picture != 0 ? Progress.favouriteSpecies : Progress.favouriteSpecies + 400;
        char path[96];
        std::snprintf(path, sizeof path, "%s\\stand\\%03d_00.png", kTalkImageFolder, number);
        QueueImageLoad(path, &s.favourite);
    }
    QueueStandImages(PlayerCharacter());
}

// 0 and -1 both stand for no image. Clearing the handle lets a second call do nothing.
void Free(int& handle) {
    if (handle != 0 && handle != -1) DeleteImage(handle);
    handle = 0;
}

void FreeImages() {
    Free(s.back);
    Free(s.base);
    Free(s.favourite);
    FreeStandImages();
    CurrentScene = s.returnScene;
}

void Input() {
    if (s.returnScene != FieldScene) return;
    // Cancel starts the fade back to the pause menu: SPACE or S in the same
    // frame does nothing more.
    if (MenuPress(ButtonCancel)) {
        s.state = MenuFadeOut;
        PlaySoundEffect(SoundCancel);
        return;
    }
    if (MenuPress(ButtonSpace) || MenuPress(ButtonMenu)) {
        CloseAllMenusFlag = 1;
        s.state = MenuFadeOut;
        PlaySoundEffect(SoundCancel);
    }
}

void RightAligned(int rightX, int y, const char* text, int font) {
    DrawTextRightAligned(rightX, font, text, y, MakeColor(0, 0, 0));
}

// Clamped before the cast to 32 bits: 3000000000 is shown as 2147483647 rather than turning
// negative.
void FullWidth(char* out, int size, int64_t value, int digits) {
    FormatFullWidthNumber(out, size, int32_t(value > 2147483647 ? 2147483647 : value), digits);
}

// The stand picture centred at x with its bottom on y `bottom` (scale 1), or
// at half size with bilinear filtering.
void DrawStand(int x, int image, bool half) {
    int w = 0, h = 0;
    GetImageSize(image, &w, &h);
    if (!half) {
        // The drawing point is the picture's centre, so half the height is taken off: with h 800
        // the centre is 490 and the bottom 890. At half size a quarter is taken off, giving 520
        // and 720.
        DrawImageRotated(x, 890 - h / 2, 1.0, 0.0, image, 1);
        return;
    }
    SetSampleFilter(1);
    DrawImageRotated(x, 720 - h / 4, 0.5, 0.0, image, 1);
    SetSampleFilter(0);
}

}  // namespace

void FormatPlayTime(char* out, int size, uint64_t frames) {
    // 1000000 frames make 4 hours, with 136000 left over for 37 minutes.
    uint64_t hours = frames / kFramesPerHour, minutes = (frames % kFramesPerHour) / 3600;
    if (hours > 9999) hours = 9999, minutes = 59;
    char h[32], mm[16];
    FullWidth(h, sizeof h, int64_t(hours), 2);
    FullWidth(mm, sizeof mm, int64_t(minutes), 2);
    // The separator changes within each 60 frames: remainders 31 to 59 take the first form, 0 to
    // 30 the second.
    FormatMenuLine(out, size, "%s%s%s", h, frames % 60 > 30 ? "\x81\x46" : "\x81\x40", mm);
}

void FormatWinRate(char* out, int size) { FormatMenuLine(out, size, "%.2f%%", double(GetWinRate())); }

void OpenProfile() {
    s.returnScene = FieldScene;
    s.state = MenuPrepare;
}

// The first three states fall through, so with nothing left to load a single update prepares,
// loads and begins the fade. While loads are pending, and on leaving, it returns without drawing,
// since the images are not ready or already deleted.
void ProfileSceneUpdate() {
    switch (s.state) {
    case MenuPrepare:
        s.fadeAlpha = 255;
        s.caught = CountCaughtSpecies();
        s.state = MenuLoad;
        [[fallthrough]];
    case MenuLoad:
        QueueImages();
        if (CountPendingLoads() != 0) return;
        s.state = MenuFadeIn;
        [[fallthrough]];
    case MenuFadeIn:
        if (StepFadeIn(s.fadeAlpha)) s.state = MenuInput;
        break;
    case MenuInput: Input(); break;
    case MenuFadeOut:
        if (StepFadeOut(s.fadeAlpha)) s.state = MenuLeave;
        break;
    case MenuLeave:
        FreeImages();
        s.state = MenuPrepare;
        return;
    default: s.state = MenuPrepare; return;
    }
    DrawProfile();
}

void DrawProfile() {
    if (GetWindowActiveFlag() == 0 && GetWindowModeFlag() == 0) return;
    if (DrawFrameFlag == 0) return;
    // Everything up to the switch back to MainScreen uses half-size coordinates, since this
    // surface is stretched to 960 by 720 at the end.
    SetDrawTarget(HalfScreen);
    ClearDrawTarget();
    DrawImage(0, 0, s.base, 1);
    const int large = GetLargeFont(-1);
    char name[33] = {};
    std::memcpy(name, Progress.playerName, sizeof Progress.playerName);
    DrawText(50, 52, name, MakeColor(0, 0, 0), large);
    GetLargeFont(0);
    char digits[64], text[96];
    FullWidth(digits, sizeof digits, s.caught, 1);
    RightAligned(252, 84, digits, large);
    FullWidth(digits, sizeof digits, Progress.money, 1);
    FormatMenuLine(text, sizeof text, "%s\x89\x7e", digits);
    RightAligned(252, 116, text, GetLargeFont(-4));
    GetLargeFont(0);
    FullWidth(digits, sizeof digits, Progress.playerId, 6);
    RightAligned(252, 146, digits, large);
    FormatPlayTime(text, sizeof text, Progress.playTimeFrames);
    RightAligned(252, 178, text, large);
    FullWidth(digits, sizeof digits, Progress.battleCount, 1);
    FormatMenuLine(text, sizeof text, "%s battles", digits);
    RightAligned(150, 232, text, large);
    FullWidth(digits, sizeof digits, Progress.winCount, 1);
    FormatMenuLine(text, sizeof text, "%s wins", digits);
    RightAligned(252, 232, text, large);
    const int medium = GetMediumFont(0);
    RightAligned(150, 258, "Win-rate (last 30)", medium);
    FormatWinRate(text, sizeof text);
    RightAligned(252, 258, text, medium);
    for (int slot = 0; slot < 6; ++slot) {
        PuppetRecord record{};
        DecodePartyPuppet(uint32_t(slot), &record);
        DrawImageRotated(82 + 64 * slot, 312, 1.0, 0.0, GetDollIconHandle(record.species), 1);
    }
    SetDrawTarget(MainScreen);
    int w = 0, h = 0;
    GetImageSize(s.back, &w, &h);
    DrawImageStretched(18, 16, 18 + 2 * w, 16 + 2 * h, s.back, 1);
    const int player = StandImageTable[PlayerCharacter()][0];
    if (Settings.picture == 1) {
        DrawStand(720, player, false);
    } else {
        DrawStand(680, player, false);
        // In this branch picture is not 1, so 0 draws the favourite at full size and any other
        // value at half.
        if (GetStoryFlag(kFavouritePictureFlag)) DrawStand(840, s.favourite, Settings.picture != 0);
    }
    // The half-size surface goes over the pictures with its transparency, so
    // they show wherever base.png and the figures leave it clear.
    DrawImageStretched(0, 0, 960, 720, HalfScreen, 1);
    DrawFadeOverlay(s.fadeAlpha);
}
