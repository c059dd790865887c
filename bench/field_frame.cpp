// One field frame of the demo world (map 23, the player at its start marker):
// the update with its chip pass over the 21 x 21 view, and the drawing of both
// floors, the water (the pond shows it), the wobble and the composition; the
// same frame again with the water taken to show everywhere. Once through the
// real renderer on Mesa's software rasteriser (SDL_VIDEODRIVER=offscreen
// unless set otherwise), with its floor (frame_floor.h), and once recorded
// only, without graphics.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "archive/data_file.h"
#include "data/new_game.h"
#include "data/progress.h"
#include "demo_folder.h"
#include "frame_floor.h"
#include "field/field_module.h"
#include "field/map_files.h"
#include "field/pause_menu.h"
#include "field/player_move.h"
#include "framework/frame_loop.h"
#include "framework/loader_files.h"
#include "framework/load_queue.h"
#include "framework/startup.h"
#include "game_modules.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/window.h"

namespace {

bool StartField(bool graphics) {
    static const std::string folder = WriteDemoFolder("bench_field_frame");
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    RegisterGameModules();  // the per-frame draw resets (the water colour among them)
    SetLogEcho(false);
    SetGameFolder(folder);
    InstallFileFunctions();
    UseGameArchiveSettings();
    SetNoGraphicsMode(!graphics);
    SetWaitVSync(0);
    if (KitStartup() != 0 || CreateMainScreen() == -1 || CreateFieldSurfaces() != 0) return false;
    ClearLoadQueue();
    ResetLoadQueueFrame();
    QueueFieldCommonImages();
    ResetNewGame(Progress);
    ResetField();
    FieldSceneState.state = FieldLoadFiles;
    for (int i = 0; i < 400 && (FieldSceneState.state != FieldRunning || CountPendingLoads() != 0); ++i) {
        DrawFrameFlag = 1;
        FieldSceneUpdate();
        RunLoadQueue();
        ResetLoadQueueFrame();
        WaitAsyncLoads();
        ResetDrawTrace();
    }
    return FieldSceneState.state == FieldRunning;
}

void StopField() {
    ReleaseMapFiles();
    MapLoad = {};
    FieldSceneState = {};
    ClearLoadQueue();
    KitShutdown();
    // The kit's images are gone: the next start loads every picture again (a
    // handle variable that is not 0 counts as loaded, and the old handles
    // would draw nothing, or another picture).
    FieldCommonImages = {};
    PlayerImages = {};
    PauseImages = {};
    std::memset(ObjectImages, 0, sizeof ObjectImages);
    std::memset(ObjectImage990, 0, sizeof ObjectImage990);
    std::memset(ObjectImage991, 0, sizeof ObjectImage991);
    std::memset(PlayerObjectImages, 0, sizeof PlayerObjectImages);
}

// With `waterEverywhere`, no chip counts as hiding the water below it: the
// frame costs what a view whose water shows all over does.
void RunFrames(benchmark::State& state, bool graphics, bool waterEverywhere = false) {
    if (!StartField(graphics)) {
        state.SkipWithError("the field did not start on the demo data");
        StopField();
        return;
    }
    if (waterEverywhere) FieldSurfaces.opaqueChips.reset();
    const auto recordFrame = [] {
        ResetFrameDrawState();
        DrawFrameFlag = 1;
        SetDrawTarget(MainScreen);
        FieldSceneUpdate();
    };
    for (auto _ : state) {
        recordFrame();
        if (graphics) FlushDrawCommands();
        ResetDrawTrace();
    }
    if (graphics) {
        ReportFloor(state, recordFrame);
        std::vector<uint8_t> pixels;
        ReadImagePixels(MainScreen, pixels);  // waits for the last frame
    }
    StopField();
}

void BM_FieldFrameRendered(benchmark::State& state) { RunFrames(state, true); }
void BM_FieldFrameRenderedWaterEverywhere(benchmark::State& state) { RunFrames(state, true, true); }
void BM_FieldFrameRecordedOnly(benchmark::State& state) { RunFrames(state, false); }

// Mesa draws on threads of its own: the process CPU time counts them.
BENCHMARK(BM_FieldFrameRendered)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_FieldFrameRenderedWaterEverywhere)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_FieldFrameRecordedOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
