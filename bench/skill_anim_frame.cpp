// The heaviest frame of each registered skill animation: the animation run
// once on the demo dolls to find the frame whose two layers draw the most,
// then that frame's layers drawn again and again through the real renderer
// (Mesa's software rasteriser, SDL_VIDEODRIVER=offscreen unless set
// otherwise), with its floor (frame_floor.h).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/data_file.h"
#include "battle/battle_state.h"
#include "battle_scene/skill_anim_link.h"
#include "demo_writer.h"
#include "frame_floor.h"
#include "framework/kit_files.h"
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

bool StartKitWithAnimImages() {
    static const std::string folder = [] {
        const std::string path = (std::filesystem::temp_directory_path() / "bench_skill_anim_frame").string();
        std::filesystem::remove_all(path);
        WriteDemoData(path);
        return path;
    }();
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
// layers make the most draw commands.
bool StepToHeaviestFrame(uint16_t id) {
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
    return most > 0;
}

void BM_SkillAnimHeaviestFrame(benchmark::State& state) {
    const uint16_t id = uint16_t(state.range(0));
    if (!StartKitWithAnimImages() || !StepToHeaviestFrame(id)) {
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
    SkillAnimLink.FreeSkillAnimImages();
    ClearLoadQueue();
    KitShutdown();
    UseFakeClock(false);
}

// Every registered animation, by skill id.
void RegisteredIds(benchmark::internal::Benchmark* b) {
    for (int k = 0; k < kSkillAnimRowCount; ++k) b->Arg(kSkillAnimRows[k].id);
}

// Mesa draws on threads of its own: the process CPU time counts them.
BENCHMARK(BM_SkillAnimHeaviestFrame)->Apply(RegisteredIds)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
