/*
 * Runs the current scene's update once per frame and carries the program through its boot steps to
 * the opening or the options screen. The boot scenes advance CurrentScene themselves and fall
 * through, so a step with nothing to wait for hands over within the same frame. Their order
 * matters, because the tables step sets music loop points on handles queued before it.
 * LoadingScreen holds the picture shown meanwhile, built on first use and freed after fading to
 * black. The fade helpers at the end keep no state: the caller owns the level.
 */
#include "framework/scenes.h"
#include "data/progress.h"
#include "data/new_game.h"

#include <algorithm>
#include <cstdio>

#include "data/data_paths.h"
#include "data/doll_operator.h"
#include "data/puppet.h"
#include "data/skill_doll.h"
#include "data/tables.h"
#include "framework/constants.h"
#include "framework/frame_loop.h"
#include "framework/settings.h"
#include "framework/load_queue.h"
#include "framework/game_hooks.h"
#include "framework/opening_scene.h"
#include "framework/options_scene.h"
#include "framework/title_scene.h"
#include "framework/sound.h"
#include "framework/startup.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/random.h"

static void ResetPlaySession();

SceneId CurrentScene = BootResetScene;
uint8_t CloseAllMenusFlag = 0;
LoadingScreenState LoadingScreen;
CommonImagesRecord CommonImages;

namespace {
ObjectPictureCheck ObjectPictureExists = nullptr;
}  // namespace

SceneUpdateFunction SceneUpdateTable[27] = {
    nullptr,             // 0-4: the boot chain, run by the dispatcher
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    OpeningSceneUpdate,  // 5
    nullptr,             // 6: the title, run by the dispatcher (its result matters)
    OptionsSceneUpdate,  // 7
    // 8-24: registered by their subsystems; 25 quit and 26 error exit are run
    // by the dispatcher.
};

void SetSceneUpdate(SceneId scene, SceneUpdateFunction update) {
    // The check keeps writes inside the table. A function stored for TitleScene would never run,
    // since SceneDispatch has its own case for it.
    if (scene < OpeningScene || scene > EndingScene) return;
    SceneUpdateTable[scene] = update;
}

void SetObjectPictureCheck(ObjectPictureCheck check) { ObjectPictureExists = check; }

namespace {

// The title has just switched to the field: a game starts.
void StartGameFromTitle() {
    ResetPlaySession();
    RunGameHooks(HookGameStart);
    // No trainer of the previous game stays in the opponent record.
    ClearDollOperator(DollOperator);
}

void FormatPath128(char (&out)[128], const char* format, const char* folder) {
    std::snprintf(out, sizeof out, format, folder);
}

void QueueImage(const char* format, const char* folder, int* handle) {
    char path[128];
    FormatPath128(path, format, folder);
    QueueImageLoad(path, handle);
}

void QueueDivided(const char* format, const char* folder, int* handles, int count, int columns, int rows,
                  int width, int height) {
    char path[128];
    FormatPath128(path, format, folder);
    QueueDividedImageLoad(path, handles, count, columns, rows, width, height);
}

void SetUpLoadingScreen() {
    LoadingScreen.target = MakeRenderTarget(265, 200, 0);
    // The particles are added onto this plain colour; DrawLoadingScreen fills it again after use
    // so they don't pile up from frame to frame.
    FillImage(LoadingScreen.target, 120, 113, 255, 255);
    char path[128];
    FormatPath128(path, "%s\\nowLoading1.png", kLoadingImageFolder);
    LoadingScreen.particle1 = LoadImage(path, 0);
    FormatPath128(path, "%s\\nowLoading2.png", kLoadingImageFolder);
    LoadingScreen.particle2 = LoadImage(path, 0);
    FormatPath128(path, "%s\\nowLoadingMask.png", kLoadingImageFolder);
    LoadingScreen.mask = LoadImage(path, 0);
    FormatPath128(path, "%s\\nowLoadingStr.png", kLoadingImageFolder);
    LoadingScreen.caption = LoadImage(path, 0);
    FormatPath128(path, "%s\\nowLoadingMessage.png", kLoadingImageFolder);
    LoadingScreen.message = LoadImage(path, 0);
    for (int i = 0; i < 16; ++i) {
        LoadingScreen.particleX[i] = GetRandom(265);
        LoadingScreen.particleAngle[i] = GetRandom(360);
    }
    // A map object walks across the screen: the first existing picture from
    // a random start among the numbers 401-531.
    int s = GetRandom(130);
    for (int i = 0; i < 1024; ++i) {
        // The step grows by one per try: a start of 10 tries 411, 412, 414, 417, and the remainder
        // keeps the number within 401-531. With no check registered the loop runs out and the last
        // path built is loaded.
        s = (s + i) % 131;
        std::snprintf(path, sizeof path, "%s\\obj\\%03d_000.png", kMapDataFolder, 401 + s);
        if (ObjectPictureExists != nullptr && ObjectPictureExists(401 + s)) break;
    }
    if (LoadImageDivided(path, 12, 3, 4, 32, 32, LoadingScreen.walker, 0) == -1) LoadingScreen.walker[0] = -1;
    LoadingScreen.direction = GetRandom(3) + 1;
    LoadingScreen.counter = 0;
}

void DrawLoadingScreen() {
    LoadingScreenState& ls = LoadingScreen;
    SetDrawTarget(ls.target);
    SetSampleFilter(1);
    SetBlendMode(kBlendAdd, 128);
    for (int i = 0; i < 16; ++i) {
        const float x = static_cast<float>(ls.particleX[i]);
        // A particle keeps its x and sinks one pixel per count, wrapping at 360. With x 100, angle
        // 50 and counter 250 the sum 400 gives y 40. Beyond 200 its centre is below the target, so
        // it returns at the top after a pause.
        const float y = static_cast<float>((ls.particleX[i] + ls.particleAngle[i] + ls.counter) % 360);
        const double scale = (i % 5) / 10.0 + 0.5;
        const double angle = (ls.particleAngle[i] + ls.counter) * PI / 180.0;
        DrawImageRotatedF(x, y, scale, angle, i % 2 == 0 ? ls.particle1 : ls.particle2, 1);
    }
    SetBlendMode(kBlendAlpha, 255);
    SetSampleFilter(0);
    DrawImage(0, 0, ls.mask, 1);

    SetDrawTarget(MainScreen);
    DrawImage(630, 520, ls.target, 0);
    DrawImage(605, 605, ls.caption, 1);
    static constexpr int kWalkColumns[4] = {0, 1, 0, 2};
    // A pose lasts 16 counts, and column 0 comes between the two steps. Direction 3 at counter 50
    // gives 50 / 16 = 3, column 2, so cell 2 * 3 + 2 = 8.
    const int cell = (ls.direction - 1) * 3 + kWalkColumns[(ls.counter / 16) % 4];
    if (cell >= 0 && cell < 12) DrawImageRotated(564, 624, 4.0, 0.0, ls.walker[cell], 1);
    DrawImageRotated(480, 360, 2.0, 0.0, ls.message, 1);
    FillImage(ls.target, 120, 113, 255, 255);
}

}  // namespace

// The play state reset when a game starts (sound, remembered menu positions).
static void ResetPlaySession() {
    ResetSound();
    RunGameHooks(HookPlaySessionReset);
}

// Queues the resources every scene shares; harmless to call every frame.
static void QueueCommonResources() {
    QueueSoundLoads();
    RunGameHooks(HookQueueCommonResources);
    CommonImagesRecord& c = CommonImages;
    QueueDivided("%s\\img\\dollIcon.png", kDollImageFolder, c.dollIcons, 256, 16, 16, 40, 40);
    const char* folder = kCommonGraphicFolder;
    QueueImage("%s\\menuBack.png", folder, &c.menuBack);
    QueueImage("%s\\textBox.png", folder, &c.textBox);
    QueueImage("%s\\yesNoBox.png", folder, &c.yesNoBox);
    QueueImage("%s\\shopBox.png", folder, &c.shopBox);
    QueueImage("%s\\listBox.png", folder, &c.listBox);
    QueueImage("%s\\cursor.png", folder, &c.cursor);
    QueueImage("%s\\cursorW.png", folder, &c.cursorW);
    // The count may be below the grid size: 13 cells from 2 by 7 places here, 18 from 4 by 5
    // below, so the last places of those sheets get no handle.
    QueueDivided("%s\\disease.png", folder, c.disease, 13, 2, 7, 64, 15);
    QueueDivided("%s\\elements.png", folder, c.elements, 18, 4, 5, 32, 18);
    QueueDivided("%s\\elmBack.png", folder, c.elementBack, 18, 4, 5, 180, 60);
    QueueDivided("%s\\styleIcon.png", folder, c.styleIcon, 7, 1, 7, 43, 10);
    QueueDivided("%s\\styleIconH.png", folder, c.styleIconH, 7, 1, 7, 8, 10);
    QueueDivided("%s\\styleIconL.png", folder, c.styleIconL, 7, 1, 7, 65, 17);
    QueueImage("%s\\itemIcon.png", folder, &c.itemIcon);
}

static void LoadAllTables() {
    // Each accessor builds its table on first use; here they are forced in
    // the boot chain so no screen stalls on a first use later.
    GetTypeChart();
    GetDollTable();
    BuildExpTables();
    GetSkillDataTable();
    GetDollHeightTable();
    GetItemTable();
    GetMapNameTable();
    // The subsystems' own tables, in their places among these (the doll
    // captions, then the tournament entrants).
    RunGameHooks(HookLoadTablesAfterMapNames);
    GetSkillNameTable();
    RunGameHooks(HookLoadTables);
    // Needs the music handles queued in scene 1.
    SetBgmLoopPoints();
}

// Builds every lazily built table now.
static void QueueOpeningAndTitle() {
    QueueOpeningMovie();
    QueueTitleImages();
}

// The first call sets the screen up, as target is 0 until then. The level falls from 256 by 16 and
// is clear after 16 calls, but the fade-in isn't done until the counter passes 180, so even an
// instant load shows the screen that long. Fading out from 0 also takes 16 calls: 15 reach 240,
// then 256 is cut to 255.
int RunLoadingScreen(uint8_t fadeIn) {
    LoadingScreenState& ls = LoadingScreen;
    if (ls.target == 0) SetUpLoadingScreen();
    bool done = false;
    if (fadeIn) {
        ls.fadeLevel -= 16;
        if (ls.fadeLevel <= 0) {
            ls.fadeLevel = 0;
            done = ls.counter > 180;
        }
    } else {
        ls.fadeLevel += 16;
        if (ls.fadeLevel >= 255) {
            ls.fadeLevel = 255;
            done = true;
        }
    }
    // Level and counter move on skipped frames too, so drawing at a lower rate doesn't slow the
    // screen down.
    if (DrawFrameFlag == 1 && ls.target != -1) DrawLoadingScreen();
    ls.counter += 1;
    if (DrawFrameFlag == 1) {
        FillImage(TintScreen, 0, 0, 0, std::clamp(ls.fadeLevel, 0, 255));
        DrawImage(0, 0, TintScreen, 1);
    }
    return done ? 0 : 1;
}

static void FreeLoadingScreen() {
    LoadingScreenState& ls = LoadingScreen;
    // 0 means not set up and -1 a failed target, so neither is deleted. Going back to 0 lets a
    // later RunLoadingScreen set everything up again.
    if (ls.target != 0 && ls.target != -1) DeleteImage(ls.target);
    ls.target = 0;
    ReleaseImage(&ls.particle1);
    ReleaseImage(&ls.particle2);
    ReleaseImage(&ls.mask);
    ReleaseImage(&ls.caption);
    ReleaseImage(&ls.message);
    ReleaseImage(&ls.walker[0]);  // frees every cell of the sheet
    std::fill(std::begin(ls.walker), std::end(ls.walker), 0);
}

int SceneDispatch() {
    const uint8_t sceneBefore = CurrentScene;
    switch (CurrentScene) {
    case BootResetScene:
        ResetPlaySession();
        PrepareTitleScreen();
        ResetNewGame(Progress);
        CurrentScene = BootLoadCommonScene;
        [[fallthrough]];
    case BootLoadCommonScene:
        // Repeated on each waiting frame, so loads a full queue turned away are asked for again.
        QueueCommonResources();
        if (CountPendingLoads() != 0) {
            RunLoadingScreen(1);
            break;
        }
        CurrentScene = BootLoadTablesScene;
        [[fallthrough]];
    case BootLoadTablesScene:
        LoadAllTables();
        CurrentScene = BootLoadTitleScene;
        [[fallthrough]];
    case BootLoadTitleScene: {
        QueueOpeningAndTitle();
        // Called before the load test and kept in a variable, so the screen advances even while
        // loads are pending. Both conditions must clear: no loads left and the minimum showing
        // time over.
        const int showing = RunLoadingScreen(1);
        if (CountPendingLoads() != 0 || showing == 1) break;
        CurrentScene = BootFinishScene;
        [[fallthrough]];
    }
    case BootFinishScene:
        if (RunLoadingScreen(0) == 1) break;
        if (SettingsConfirmed) {
            CurrentScene = OpeningScene;
        } else {
            // A first start shows the options screen before the opening.
            OpenOptions(OpeningScene);
            CurrentScene = OptionsScene;
        }
        FreeLoadingScreen();
        // Set even when the options come first, because leaving them goes straight to
        // OpeningScene, the return scene given above.
        OpeningState.step = OpeningWaitingForMovie;
        OpeningState.fadeLevel = 0;
        break;
    case TitleScene:
        if ((TitleSceneUpdate() & 0xFF) == FieldScene) StartGameFromTitle();
        break;
    case QuitScene:
        QuitFlag = 1;
        break;
    case ErrorExitScene:
        // Leaves before the frame-end hooks and the play time count, unlike QuitScene, which
        // finishes its frame.
        return -1;
    default:
        if (CurrentScene < 27 && SceneUpdateTable[CurrentScene] != nullptr) SceneUpdateTable[CurrentScene]();
        break;
    }
    RunGameHooks(HookFrameEnd);
    Progress.playTimeFrames += 1;
    // Logs only where the frame ended: boot scenes passed by falling through don't appear.
    if (CurrentScene != sceneBefore) TracePrintf("scene %u", unsigned(CurrentScene));
    return 0;
}

// Compared with 0 rather than tested for more, so a negative count also answers 1.
int LoadsPending() { return CountPendingLoads() != 0 ? 1 : 0; }

// From 255 by 24, ten calls leave 15 and the eleventh gives -9, which becomes 0 and answers 1.
// Further calls at 0 answer 1 again.
int StepFadeIn(int32_t& fadeLevel, int32_t step) {
    fadeLevel -= step;
    if (fadeLevel > 0) return 0;
    fadeLevel = 0;
    return 1;
}

int StepFadeOut(int32_t& fadeLevel, int32_t step) {
    fadeLevel += step;
    if (fadeLevel < 255) return 0;
    fadeLevel = 255;
    return 1;
}

void DrawFadeOverlay(int32_t fadeLevel) {
    if (fadeLevel < 1 || DrawFrameFlag != 1) return;
    // The overlay is filled solid black; its strength comes from the blend level, put back to 255
    // afterwards so later drawing isn't dimmed.
    FillImage(FadeOverlay, 0, 0, 0, 255);
    SetBlendMode(kBlendAlpha, fadeLevel);
    DrawImage(0, 0, FadeOverlay, 0);
    SetBlendMode(kBlendAlpha, 255);
}
