// battle-sim-frames: runs one battle through the battle scene, with its real
// drawing on the offscreen GL context (no window, no sound device), and
// writes every K-th frame as a 960 x 720 PNG, so a battle can be looked at
// without the field. The player's choices are scripted: Z is pressed every
// few frames, which takes the first command and the first skill and moves the
// messages on.
//
//   battle-sim-frames --frames-png DIR [--every K] [--max-frames N]
//                     --data GAME_FOLDER [--seed N] [--party-a FILE] [--party-b FILE] [--quiet]
//                     [--anim ID [--side S]]
//
// Side A is the player's party (default: the game folder's demo party A).
// Without --party-b the battle is a wild battle against a demo doll; with it,
// a doll operator fights with that party. Frames are numbered from 0 and
// written as DIR/frame_NNNNNN.png when their number is a multiple of K
// (default 1); --max-frames N stops after N frames. Once the renderer has
// started, "writing frames into DIR" is printed (not with --quiet). Exit 0
// when the battle returned to the field or stopped at --max-frames, 1 when it
// ran past the frame cap of 200000 (the frames so far are kept), 2 for bad
// arguments, unreadable files or a PNG that can't be written (with the
// system's reason; each PNG is written beside its place and renamed over it
// once whole, so a full disk leaves no empty or cut frame), 3 when the
// renderer does not start. battle-sim's other modes (--host, --connect,
// --match, --replay, --record, --key) and its local options (--ai-a, --ai-b,
// --battles, --draws) are refused, naming both options. A repeated option
// keeps its last value.
//
// Ctrl-C, SIGTERM or SIGHUP stops the run at the next frame: the frames
// written so far stay (a frame being written when the signal comes is not put
// in place), the last line says how far it got, and the exit code is 128 +
// the signal (130 for Ctrl-C).
//
// --anim ID plays the skill animation ID (1-1023; 1023 is the end-of-turn
// drain) from side S (0, the default, or 1) between the battle's two dolls,
// through the battle scene, once the battle waits at its command menu: the
// work area is reset, then each frame runs the animation's step and draws the
// battle frame, until the step answers 0 (that frame is drawn too). Only the
// animation's frames are written, numbered from 0. Exit 1 when it runs past
// 3000 frames or the battle never reaches its command menu.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/data_file.h"
#include "battle/battle_phase.h"
#include "battle/battle_state.h"
#include "battle_scene/battle_draw.h"
#include "battle_scene/skill_anim_link.h"
#include "battle_scene/battle_scene.h"
#include "battle_scene/command_menu.h"
#include "battle_scene/doll_pictures.h"
#include "data/battle_tables.h"
#include "data/data_paths.h"
#include "data/doll_operator.h"
#include "data/progress.h"
#include "data/tables.h"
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
#include "party_file.h"
#include "tool_args.h"
#include "tool_stop.h"
#include "skill_rules/skill_rules.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "platform/window.h"

namespace {

constexpr long long kFrameCap = 200000;
constexpr long long kAnimFrameCap = 3000;
// The wild doll of the default battle: level, style, species of the demo data.
constexpr uint8_t kWildLevel = 7, kWildStyle = 0;
constexpr uint16_t kWildSpecies = 3;

const char* const kUsageArguments =
    " --frames-png DIR [--every K] [--max-frames N] --data GAME_FOLDER "
    "[--seed N] [--party-a FILE] [--party-b FILE] [--quiet] [--anim ID [--side S]]\n"
    "A repeated option keeps its last value.\n";

// The name this program answers by: battle-sim-frames, or battle-sim when
// battle-sim handed it the run, so that its messages name the command typed.
const char* g_name = "battle-sim-frames";

int Usage(const char* why) {
    std::fprintf(stderr, "%s: %s\n", g_name, why);
    std::fprintf(stderr, "usage: %s%s", g_name, kUsageArguments);
    return 2;
}

// The option that asked for frames: --frames-png or --anim, whichever came
// first.
std::string FramesOption(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--frames-png") == 0 || std::strcmp(argv[i], "--anim") == 0) return argv[i];
    return "--frames-png";
}

// The kit on the offscreen GL context, as the game starts it, without the
// boot scenes: the battle loads what it needs through the load queue.
bool StartHeadlessKit() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SetMessageBoxesHeadless(true);
    UseFakeClock(true);
    SetScriptedInput(true);
    SetScreenMode(960, 720, 32, 60);
    SetWindowSize(960, 720);
    SetWaitVSync(0);
    if (KitStartup() != 0) return false;
    if (CreateMainScreen() != 0) return false;
    CreateWorkScreens();
    return true;
}

// Closed by a stop signal: a frame being written then is not put in place.
ReplaceGate g_frameGate;

// MainScreen as an RGB PNG, written whole or not at all; false with the
// reason in `error`.
bool WriteFramePng(const std::filesystem::path& file, std::string& error) {
    std::vector<uint8_t> rgba;
    if (!ReadImagePixels(MainScreen, rgba) || rgba.size() != size_t(960) * 720 * 4) {
        error = "the screen can't be read back";
        return false;
    }
    std::vector<uint8_t> rgb(size_t(960) * 720 * 3);
    for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
    std::vector<uint8_t> png;
    if (!EncodePngBytes(960, 720, 3, rgb.data(), -1, png)) {
        error = "the PNG can't be encoded";
        return false;
    }
    // Many files: no sync for each.
    return ReplaceHostFileAtomically(file.string(), png.data(), png.size(), &error, &g_frameGate, false);
}

// Writes frame `n` into `dir`: true when written, or when a stop came and the
// frame was given up (`written` then stays); false with the message printed.
bool WriteFrame(const std::filesystem::path& dir, long long n, long long& written) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06lld.png", n);
    std::string error;
    if (WriteFramePng(dir / name, error)) {
        ++written;
        return true;
    }
    if (StopRequested()) return true;
    std::fprintf(stderr, "%s: frame %lld can't be written to %s: %s\n", g_name, n, (dir / name).c_str(),
                 error.c_str());
    return false;
}

// The line that ends a run stopped by a signal.
int Stopped(long long frames, long long written) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: stopped by %s after %lld frames, %lld written\n", g_name, StopSignalName(), frames,
                 written);
    return StopExitCode();
}

// One frame of the battle scene as the frame loop runs it; each frame ends
// with the loop's own pacing (PaceFrame), which moves the fake clock on by a
// frame and gives the load queue its budget for the next one.
void SceneFrame(bool confirm, int confirmKey) {
    ProcessMessages();
    SetScriptedKey(confirmKey, confirm);
    UpdateInputCounters();
    DrawFrameFlag = 1;
    SceneDispatch();
    RunLoadQueue();
    ResetLoadQueueFrame();
}

// The battle up to its command menu, then the animation frame by frame.
int PlayAnimation(uint16_t id, int32_t side, const std::filesystem::path& dir, long long every, bool quiet) {
    const int confirmKey = LiveKeyConfig.keyCodes[ButtonConfirm];
    long long frame = 0;
    for (; frame < kFrameCap; ++frame) {
        if (StopRequested()) return Stopped(frame, 0);
        if (GetBattlePhaseQueue()[0] == 6 && CommandMenuState.step == 1) break;
        // No confirm once the command phase has begun: a press on the frame
        // the menu opens would choose a command before the menu is seen.
        SceneFrame(frame % 8 == 0 && GetBattlePhaseQueue()[0] != 6, confirmKey);
        PresentFrame();
        PaceFrame();
        if (CurrentScene != BattleScene) break;
    }
    if (CurrentScene != BattleScene || GetBattlePhaseQueue()[0] != 6) {
        std::fprintf(stderr, "%s: the battle did not reach its command menu\n", g_name);
        return 1;
    }
    SkillAnimLink.ResetSkillAnimWork();
    long long written = 0;
    int running = 1;
    long long n = 0;
    for (; running && n < kAnimFrameCap; ++n) {
        if (StopRequested()) return Stopped(n, written);
        ProcessMessages();
        running = SkillAnimLink.RunSkillAnim(id, side);
        if (!running && id != 1023) SkillAnimLink.RunSkillAnim(0, side);
        ResetFrameDrawState();
        DrawFrameFlag = 1;
        DrawBattleFrame();
        if ((n % every == 0 || !running) && !WriteFrame(dir, n, written)) return 2;
        PresentFrame();
        PaceFrame();
    }
    if (running) {
        std::fprintf(stderr, "%s: animation %u ran past %lld frames\n", g_name, unsigned(id), kAnimFrameCap);
        return 1;
    }
    if (!quiet) std::printf("animation %u side %d: frames %lld written %lld\n", unsigned(id), side, n, written);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 0 && std::filesystem::path(argv[0]).filename() == "battle-sim") g_name = "battle-sim";
    const char* data = nullptr;
    const char* partyA = nullptr;
    const char* partyB = nullptr;
    const char* outDir = nullptr;
    long long seed = 1, every = 1, maxFrames = kFrameCap, animId = 0, animSide = 0;
    bool sideGiven = false;
    bool quiet = false, capGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto needs = [&](const char* what) { return Usage((arg + " needs " + what).c_str()); };
        if (arg == "--quiet") {
            quiet = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            std::printf("usage: %s%s", g_name, kUsageArguments);
            return 0;
        }
        if (arg == "--ai-a" || arg == "--ai-b" || arg == "--battles" || arg == "--draws")
            return Usage((arg + " does not apply to --frames-png (one battle, the player's choices scripted)").c_str());
        // battle-sim's other modes.
        if (arg == "--host" || arg == "--connect" || arg == "--match" || arg == "--replay" || arg == "--record" ||
            arg == "--key")
            return Usage((FramesOption(argc, argv) + " and " + arg + " can't be used together").c_str());
        static const char* const kValueOptions[] = {"--data",  "--party-a", "--party-b", "--frames-png",
                                                     "--seed",  "--every",   "--anim",    "--side",
                                                     "--max-frames"};
        if (std::find(std::begin(kValueOptions), std::end(kValueOptions), arg) == std::end(kValueOptions))
            return Usage(("unknown argument " + arg).c_str());
        if (!value) return needs("a value");
        ++i;
        if (arg == "--data") data = value;
        else if (arg == "--party-a") partyA = value;
        else if (arg == "--party-b") partyB = value;
        else if (arg == "--frames-png") outDir = value;
        else if (arg == "--seed") {
            if (!ParseInt(value, 0, UINT32_MAX, seed)) return needs("a number 0-4294967295");
        } else if (arg == "--every") {
            if (!ParseInt(value, 1, INT_MAX, every)) return needs("a number of frames, 1 or more");
        } else if (arg == "--anim") {
            if (!ParseInt(value, 1, 1023, animId)) return needs("a skill id 1-1023");
        } else if (arg == "--side") {
            if (!ParseInt(value, 0, 1, animSide)) return needs("side 0 or 1");
            sideGiven = true;
        } else if (arg == "--max-frames") {
            if (!ParseInt(value, 1, kFrameCap, maxFrames)) return needs("a number 1-200000");
            capGiven = true;
        }
    }
    if (!outDir) return Usage("--frames-png DIR is required");
    if (sideGiven && animId == 0) return Usage("--side needs --anim ID");
    if (!data) return Usage("--data GAME_FOLDER is required");
    if (const std::string fault = FolderFault(data); !fault.empty()) {
        std::fprintf(stderr, "%s: the game folder %s can't be read: %s\n", g_name, data, fault.c_str());
        return 2;
    }
    const std::filesystem::path dir(outDir);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (const std::string fault = ec ? ec.message() : FolderFault(outDir); !fault.empty()) {
        std::fprintf(stderr, "%s: the folder %s can't be made: %s\n", g_name, outDir, fault.c_str());
        return 2;
    }

    // Before the kit starts: the window library then leaves the signals to us.
    CatchStopSignals(&g_frameGate);
    SetLogEcho(false);
    RegisterGameModules();
    RegisterSkillRules();  // as start-up fills the skill rule tables
    SetGameFolder(data);
    std::string fault;
    if (!CheckBattleTables(fault)) {
        std::fprintf(stderr, "%s: %s\n", g_name, fault.c_str());
        return 2;
    }
    InstallFileFunctions();
    UseGameArchiveSettings();
    PuppetSlot parties[2][6];
    if (!LoadParty(g_name, partyA, kDemoPartyAFile, parties[0], "side A")) return 2;
    if (partyB && !LoadParty(g_name, partyB, nullptr, parties[1], "side B")) return 2;

    if (!StartHeadlessKit()) {
        std::fprintf(stderr, "%s: the offscreen renderer did not start\n", g_name);
        return 3;
    }
    if (!quiet) {
        // A long run shows that it is under way.
        std::printf("writing frames into %s\n", outDir);
        std::fflush(stdout);
    }
    ResetFrameLoopState();
    InputState = {};
    ClearLoadQueue();
    ResetSoundState();
    SetUpMessageWindow();
    LoadLocationBGFlags();
    LoadDollImageFlags();
    Settings = SettingsDefaults;
    SetDefaultKeyConfig(&Settings.keys);
    Settings.drawingRate = 0;  // every frame drawn
    Settings.messageSpeed = 3;  // Normal
    InitProgressRecord(Progress);
    std::strcpy(Progress.playerName, "Player");
    for (int k = 0; k < 6; ++k) Progress.party[k] = parties[0][k];

    if (partyB) {
        ClearDollOperator(DollOperator);
        std::strcpy(DollOperator.name, "Opponent");
        for (int k = 0; k < 6; ++k) DollOperator.puppets[k] = parties[1][k].stored;
        StartBattle(FieldScene, BattleOperator, 1, uint32_t(seed), 0);
    } else {
        SetWildBattleParams(kWildLevel, kWildStyle, kWildSpecies);
        StartBattle(FieldScene, BattleWild, kWildSpecies, uint32_t(seed), 0);
    }
    CurrentScene = BattleScene;

    const int confirmKey = LiveKeyConfig.keyCodes[ButtonConfirm];
    if (animId != 0) {
        const int code = PlayAnimation(uint16_t(animId), int32_t(animSide), dir, every, quiet);
        KitShutdown();
        SoundShutdown();
        return code;
    }
    long long frame = 0, written = 0;
    int exitCode = 1;
    for (; frame < maxFrames; ++frame) {
        if (StopRequested()) break;
        ProcessMessages();
        // Z held for one frame in every eight: a press the menus and the
        // message window each take once.
        SetScriptedKey(confirmKey, frame % 8 == 0);
        UpdateInputCounters();
        DrawFrameFlag = 1;
        SceneDispatch();
        RunLoadQueue();
        ResetLoadQueueFrame();
        if (frame % every == 0 && !WriteFrame(dir, frame, written)) {
            exitCode = 2;
            break;
        }
        PresentFrame();
        PaceFrame();
        if (CurrentScene != BattleScene) {
            exitCode = 0;
            ++frame;
            break;
        }
    }
    std::string how = exitCode == 0 ? "battle over" : exitCode == 2 ? "stopped (a frame can't be written)" : "stopped";
    const bool stopped = exitCode == 1 && StopRequested();
    if (stopped) {
        how = std::string("stopped by ") + StopSignalName();
    } else if (exitCode == 1 && capGiven) {
        exitCode = 0;
        how = "stopped at --max-frames";
    } else if (exitCode == 1) {
        how = "stopped at the frame cap";
        std::fprintf(stderr, "%s: the battle ran past %lld frames\n", g_name, kFrameCap);
    }
    if (!quiet) {
        std::printf("frames %lld written %lld %s", frame, written, how.c_str());
        if (CurrentScene == BattleScene)
            std::printf(" (phase %d, command menu step %d)", GetBattlePhaseQueue()[0], CommandMenuState.step);
        std::printf("\n");
    }
    KitShutdown();
    SoundShutdown();
    return stopped ? Stopped(frame, written) : exitCode;
}
