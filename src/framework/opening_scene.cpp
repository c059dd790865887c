/*
 * Runs the opening as a small state machine, one step per update: wait for the movie, play it,
 * optionally fade out, hand over. OpeningState carries the step and the white level from the
 * update to DrawOpening. Both ways out of playback meet in OpeningHandingOver, which prepares
 * TitleState and switches CurrentScene.
 */
#include "framework/opening_scene.h"

#include <string>
#include <vector>

#include "archive/data_file.h"
#include "data/data_paths.h"
#include "framework/frame_loop.h"
#include "framework/input_counters.h"
#include "framework/load_queue.h"
#include "framework/scenes.h"
#include "framework/screen_images.h"
#include "framework/settings.h"
#include "framework/sound.h"
#include "framework/startup.h"
#include "framework/title_scene.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/movie.h"
#include "platform/sound.h"
#include "platform/window.h"

OpeningStateRecord OpeningState;

namespace {

constexpr ScreenImage kOpeningImages[] = {{"opening.ogv", &OpeningState.movie, ScreenImageKind::Movie}};
constexpr int kFadeStep = 12;

int MusicVolume() { return static_cast<int>(PercentToVolume(Settings.bgmVolume)); }

void DrawWhite(int level) {
    FillImage(TintScreen, 255, 255, 255, 255);
    // The level applies to this one draw; the blend mode goes back to 255 so that later draws are
    // opaque.
    SetBlendMode(kBlendAlpha, level);
    DrawImage(0, 0, TintScreen, 0);
    SetBlendMode(kBlendAlpha, 255);
}

}  // namespace

void QueueOpeningMovie() {
    if (OpeningState.movie != 0) return;
    // The movie is read through the data archives like every other file.
    SetMovieFileReader([](std::string_view gamePath, std::vector<uint8_t>& bytes) {
        return ReadWholeDataFile(std::string(gamePath).c_str(), bytes);
    });
    QueueScreenImages(kOpeningFolder, kOpeningImages);
}

void DrawOpening() {
    if ((GetWindowActiveFlag() != 1 && GetWindowModeFlag() != 1) || DrawFrameFlag != 1) return;
    OpeningStateRecord& o = OpeningState;
    SetDrawTarget(MainScreen);
    DrawWhite(255);
    // At the hand-over the movie has already been given to FreeScreenImages, so that step shows
    // plain white.
    if (o.step == OpeningPlaying || o.step == OpeningFadingOut) {
        UpdateMovieImage(o.movie);
        DrawImageRotated(480, 360, 1.0, 0.0, o.movie, 0);
    }
    if (o.fadeLevel > 0) DrawWhite(o.fadeLevel);
}

void OpeningSceneUpdate() {
    OpeningStateRecord& o = OpeningState;
    switch (o.step) {
    case OpeningWaitingForMovie:
        QueueOpeningMovie();
        // A negative count also means waiting, so the movie handle is not used before the queue
        // reports 0.
        if (CountPendingLoads() != 0) return;
        o.frameCount = GetMovieTotalFrame(o.movie);
        o.step = OpeningPlaying;
        SetMovieVolumeToImage(MusicVolume(), o.movie);
        PlayMovieToImage(o.movie, kPlayBackground, 0);
        return;
    case OpeningPlaying:
        // Playback is over when the movie no longer reports state 1 or its position has passed the
        // frame count. This goes before a skip pressed in the same frame and hands over without a
        // fade.
        if (GetMovieStateToImage(o.movie) != 1 || TellMovieToFrame(o.movie) > o.frameCount) {
            o.step = OpeningHandingOver;
        } else if (ButtonPressed(ButtonConfirm) || ButtonPressed(ButtonCancel) || ButtonPressed(ButtonSpace)) {
            o.step = OpeningFadingOut;
        }
        DrawOpening();
        return;
    case OpeningHandingOver:
        PauseMovieToImage(o.movie);
        CurrentScene = TitleScene;
        // The title starts fully white, matching the white frame drawn below.
        TitleState.step = TitleSettingUp;
        TitleState.fadeLevel = 255;
        FreeScreenImages(kOpeningImages);
        o.fadeLevel = 255;
        DrawOpening();
        TitleState.whiteOut = 1;
        return;
    default:
        // From 0 the level goes 12, 24, ... 252; the 22nd step would give 264, so it is held at
        // 255 and the hand-over follows on the next update.
        o.fadeLevel += kFadeStep;
        if (o.fadeLevel > 255) {
            o.fadeLevel = 255;
            o.step = OpeningHandingOver;
        }
        // The sound falls as the white rises: at level 120 it has 135/255 of the music volume, at
        // 255 none.
        SetMovieVolumeToImage(static_cast<int>(PercentToVolume(Settings.bgmVolume) * (255 - o.fadeLevel) / 255), o.movie);
        DrawOpening();
        return;
    }
}
