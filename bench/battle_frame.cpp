// One full battle frame of a wild battle on the demo data, at the command
// menu: the background sprites, both dolls with both tints (each through its
// work targets and the channel-select copy), the status panels, the command
// panel and the message window. Once through the real renderer on Mesa's
// software rasteriser (SDL_VIDEODRIVER=offscreen unless set otherwise), with
// its floor (frame_floor.h), and once recorded only, without graphics.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "archive/data_file.h"
#include "battle/battle_phase.h"
#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/battler.h"
#include "battle_scene/battle_draw.h"
#include "battle_scene/battle_resources.h"
#include "battle_scene/battle_scene.h"
#include "battle_scene/command_menu.h"
#include "battle_scene/doll_pictures.h"
#include "data/progress.h"
#include "data/puppet_make.h"
#include "data/tables.h"
#include "demo_folder.h"
#include "frame_floor.h"
#include "framework/fonts.h"
#include "framework/frame_loop.h"
#include "framework/input_counters.h"
#include "framework/loader_files.h"
#include "framework/load_queue.h"
#include "framework/scenes.h"
#include "framework/settings.h"
#include "framework/sound.h"
#include "framework/startup.h"
#include "game_modules.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "platform/system.h"
#include "platform/window.h"

namespace {

bool StartBattleAtCommandMenu(bool graphics) {
    static const std::string folder = WriteDemoFolder("bench_battle_frame");
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    RegisterGameModules();
    SetLogEcho(false);
    SetMessageBoxesHeadless(true);
    SetGameFolder(folder);
    InstallFileFunctions();
    UseGameArchiveSettings();
    UseFakeClock(true);
    SetNoGraphicsMode(!graphics);
    SetWaitVSync(0);
    if (KitStartup() != 0 || CreateMainScreen() == -1) return false;
    CreateWorkScreens();
    ResetFrameLoopState();
    ClearLoadQueue();
    ResetSoundState();
    SetUpMessageWindow();
    LoadLocationBGFlags();
    LoadDollImageFlags();
    Settings = SettingsDefaults;
    SetDefaultKeyConfig(&Settings.keys);
    Settings.drawingRate = 0;
    Settings.messageSpeed = 3;
    InitProgressRecord(Progress);
    std::strcpy(Progress.playerName, "Aki");
    PuppetRecord record;
    MakePuppet(0, &record, 1, 10);
    StampPuppetOwner(1, &record, 1);
    SetPartyPuppet(0, &record);
    SetWildBattleParams(7, 0, 3);
    StartBattle(FieldScene, BattleWild, 3, 1234, 0);
    CurrentScene = BattleScene;
    for (int i = 0; i < 3000; ++i) {
        UpdateInputCounters();
        DrawFrameFlag = 1;
        SceneDispatch();
        RunLoadQueue();
        ResetLoadQueueFrame();
        WaitAsyncLoads();
        ResetDrawTrace();
        if (GetBattlePhaseQueue()[0] == 6 && CommandMenuState.step == 1) break;
    }
    if (GetBattlePhaseQueue()[0] != 6 || !GetBattler(0).onField || !GetBattler(1).onField) return false;
    // Both dolls tinted twice over, the message window shown.
    for (int side = 0; side < 2; ++side) {
        Battler& b = GetBattler(side);
        b.tintColour = int32_t(MakeColor(255, 64, 64));
        b.tintLevel = 96.0f;
        b.spriteColour = int32_t(MakeColor(64, 64, 255));
        b.spriteFade = 64.0f;
    }
    BattleSceneState.messageWindowShown = 1;
    return true;
}

void StopBattle() {
    ReleaseBattleResources();
    MarkAllDollImagesForRelease();
    ReleaseMarkedDollImages();
    ClearLoadQueue();
    ResetBattleSceneServices();
    KitShutdown();
    SetNoGraphicsMode(false);
    UseFakeClock(false);
}

void RunFrames(benchmark::State& state, bool graphics) {
    if (!StartBattleAtCommandMenu(graphics)) {
        state.SkipWithError("the battle did not reach the command menu on the demo data");
        StopBattle();
        return;
    }
    const auto recordFrame = [] {
        ResetFrameDrawState();
        SetDrawTarget(MainScreen);
        DrawBattleFrame();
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
    StopBattle();
}

void BM_BattleFrameRendered(benchmark::State& state) { RunFrames(state, true); }
void BM_BattleFrameRecordedOnly(benchmark::State& state) { RunFrames(state, false); }

// Mesa draws on threads of its own: the process CPU time counts them.
BENCHMARK(BM_BattleFrameRendered)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_BattleFrameRecordedOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
