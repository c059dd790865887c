// The heaviest frame of skill animations: the animation run once on the demo
// dolls to find the frame whose two layers draw the most, then that frame's
// layers drawn again and again through the real renderer (Mesa's software
// rasteriser, SDL_VIDEODRIVER=offscreen unless set otherwise), with its floor
// (frame_floor.h).
//
// A plain run measures the 12 animations whose heaviest frames make the most
// draw commands (found by running every animation once without graphics);
// --all-ids measures every registered animation (with --benchmark_filter to
// pick among them, say --benchmark_filter='/4[0-9][0-9]/').
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "archive/data_file.h"
#include "battle/battle_state.h"
#include "battle_scene/skill_anim_link.h"
#include "demo_folder.h"
#include "frame_floor.h"
#include "framework/loader_files.h"
#include "framework/load_queue.h"
#include "framework/startup.h"
#include "game_modules.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "platform/system.h"
#include "platform/window.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"

namespace {

bool StartKitWithAnimImages(bool graphics = true) {
    static const std::string folder = WriteDemoFolder("bench_skill_anim_frame");
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    RegisterGameModules();
    SetLogEcho(false);
    SetMessageBoxesHeadless(true);
    SetGameFolder(folder);
    InstallFileFunctions();
    UseGameArchiveSettings();
    UseFakeClock(true);
    SetWaitVSync(0);
    SetNoGraphicsMode(!graphics);
    if (KitStartup() != 0 || CreateMainScreen() == -1) return false;
    CreateWorkScreens();
    ClearLoadQueue();
    for (int frame = 0; frame < 1000; ++frame) {
        SkillAnimLink.LoadSkillAnimImages();
        if (CountPendingLoads() == 0) break;
        RunLoadQueue();
        ResetLoadQueueFrame();
        WaitAsyncLoads();
    }
    // Two dolls of species 0 on the field.
    for (int s = 0; s < 2; ++s) {
        Battler& b = GetBattler(s);
        b = Battler{};
        b.sideIndex = s;
        b.onField = 1;
        b.spriteScaleX = b.spriteScaleY = 1.0f;
        b.spriteAlpha = b.spriteLevelB = 255.0f;
    }
    return CountPendingLoads() == 0;
}

// Runs the animation to the start of its heaviest frame: the frame whose
// layers make the most draw commands. Answers that frame's command count (0:
// the animation draws nothing).
size_t StepToHeaviestFrame(uint16_t id) {
    ResetSkillAnimWork();
    int heaviest = 0;
    size_t most = 0;
    for (int frame = 0; frame < 3000; ++frame) {
        ResetDrawTrace();
        const int running = RunSkillAnim(id, 0);
        SkillAnimLink.DrawSkillAnimBack();
        SkillAnimLink.DrawSkillAnimFront();
        if (GetDrawTrace().size() > most) most = GetDrawTrace().size(), heaviest = frame;
        if (!running) break;
    }
    ResetDrawTrace();
    ResetSkillAnimWork();
    for (int frame = 0; frame <= heaviest; ++frame) RunSkillAnim(id, 0);
    return most;
}

void StopKit() {
    SkillAnimLink.FreeSkillAnimImages();
    ClearLoadQueue();
    KitShutdown();
    UseFakeClock(false);
    SetNoGraphicsMode(false);
}

void BM_SkillAnimHeaviestFrame(benchmark::State& state) {
    const uint16_t id = uint16_t(state.range(0));
    if (!StartKitWithAnimImages() || StepToHeaviestFrame(id) == 0) {
        state.SkipWithError("the animation images did not load, or the animation draws nothing");
    } else {
        const auto recordFrame = [] {
            SetDrawTarget(MainScreen);
            SetBlendMode(kBlendAlpha, 255);
            SkillAnimLink.DrawSkillAnimBack();
            SkillAnimLink.DrawSkillAnimFront();
        };
        for (auto _ : state) {
            recordFrame();
            FlushDrawCommands();
            ResetDrawTrace();
        }
        ReportFloor(state, recordFrame);
        std::vector<uint8_t> pixels;
        ReadImagePixels(MainScreen, pixels);  // waits for the last frame
    }
    StopKit();
}

std::vector<uint16_t> AllIds() {
    std::vector<uint16_t> ids;
    for (int k = 0; k < kSkillAnimRowCount; ++k) ids.push_back(kSkillAnimRows[k].id);
    return ids;
}

// The `count` animations whose heaviest frames make the most draw commands,
// in id order; every animation run once with the commands recorded only.
std::vector<uint16_t> HeaviestIds(size_t count) {
    std::vector<std::pair<size_t, uint16_t>> weights;
    if (StartKitWithAnimImages(false))
        for (const uint16_t id : AllIds()) weights.emplace_back(StepToHeaviestFrame(id), id);
    StopKit();
    std::stable_sort(weights.begin(), weights.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<uint16_t> ids;
    for (size_t i = 0; i < weights.size() && i < count; ++i) ids.push_back(weights[i].second);
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bool all = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--all-ids") == 0) {
            all = true;
        } else {
            std::fprintf(stderr, "%s: unknown option %s (--all-ids measures every animation)\n", argv[0], argv[i]);
            return 2;
        }
    }
    // Mesa draws on threads of its own: the process CPU time counts them.
    benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark("BM_SkillAnimHeaviestFrame", BM_SkillAnimHeaviestFrame);
    for (const uint16_t id : all ? AllIds() : HeaviestIds(12)) b->Arg(id);
    b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
