// battle-sim: runs whole battles of the battle rules headless and prints what
// happens, deterministically from a seed.
//
//   battle-sim --data GAME_FOLDER --seed N [--party-a FILE] [--party-b FILE]
//              [--ai-a K] [--ai-b K] [--battles M] [--quiet]
//   battle-sim --draws SEED COUNT MAX
//   battle-sim --frames-png DIR [--every K] [--max-frames N] --data GAME_FOLDER [--seed N]
//              [--party-a FILE] [--party-b FILE]
//              (one battle drawn through the battle scene, by battle-sim-frames)
//   battle-sim --anim ID [--side S] --frames-png DIR [--every K] --data GAME_FOLDER
//              (one skill animation between the two dolls, by battle-sim-frames)
//   battle-sim --data GAME_FOLDER (--host PORT | --connect ADDR:PORT | --match ADDR:PORT [--key K])
//              [--party-a FILE] [--ai-a K] [--record DIR] [--quiet]
//   battle-sim --data GAME_FOLDER --replay FILE [--quiet]
//   battle-sim --help
//
// Side A is side 0 (the player's side), side B side 1 (a doll operator); K is
// the AI level of each (0 random, 1 strategy A, 2 strategy B; default 1). The
// default parties are the demo parties of the game folder. Battles use seeds
// N, N+1, ...; every message is printed (UTF-8), then after each turn
// "turn T draws D hash H", and at the end "result R" (1 side A won, 2 side B
// won, 0 draw; "unfinished (past the frame cap)" for a battle that ran past
// the frame cap, which names no winner). With --quiet one line per battle:
// seed, turns, draws, result ("unfinished" for such a battle) and the final
// hash. Exit 0 when every battle ended, 1 when one ran past the
// frame cap, 2 for bad arguments or unreadable files: a game folder whose
// battle tables can't be read (CheckBattleTables) is refused before the first
// battle, naming the file.
//
// The network modes play one network battle against another program: --host
// listens on PORT (0: a free port; the first line printed is then
// "listening on PORT"), --connect dials a host, --match goes through a
// matching server (random match; K is its challenge key, decimal or 0x hex,
// by default the game's). Side A is this program's party, its commands
// chosen by the AI at level K (1 or 2); its default party is the demo network
// party A (host) or B (the others). The seed comes from the session. The
// per-turn hashes are taken as the host sees the battle (its side first), so
// both programs print the same lines; after the battle the result message is
// sent to the peer as the game does. --record DIR writes the game's replay
// file into DIR (as the game's save-replays switch does: whatever the peer's
// recording preference); --replay FILE plays a replay that the game or
// battle-sim wrote back to the same per-turn lines and result. A battle that ends by a surrender (either side's) ends normally.
// Exit 3 when the session failed, the peer was lost or sent a bad packet, or
// the replay is short or damaged; a battle cut short that way names no winner:
// its result reads "unfinished" with the reason (the peer closed the
// connection, went silent, lost the link with the system's reason, or sent a
// bad packet). Exit 4 when the battle was played but --record could not keep
// its replay: a replay whose write failed (a full disk) is removed, never
// left cut. A --record folder that can't be made is refused (exit 2) before
// the session starts.
//
// One run does one thing: --host, --connect, --match, --replay, --draws and
// --frames-png / --anim can't be given together (exit 2, naming both). A
// repeated option keeps its last value.
//
// Ctrl-C, SIGTERM or SIGHUP stops a run between battles, draws or frames,
// also inside a battle (which then reads "result stopped": it names no
// winner) and while waiting for a peer: the output ends on a whole line, a
// line on standard error says how far the run got, a replay being recorded is
// removed, and the exit code is 128 + the signal (130 for Ctrl-C).
//
// --frames-png draws the battle through the battle scene, which needs the
// renderer: battle-sim itself links no SDL, so it hands its arguments over to
// battle-sim-frames from its own folder.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/battle_random.h"
#include "battle/battle_runner.h"
#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/battler.h"
#include "battle_lines.h"
#include "data/battle_tables.h"
#include "data/data_paths.h"
#include "net_modes.h"
#include "party_file.h"
#include "tool_args.h"
#include "tool_stop.h"
#include "platform/files.h"
#include "platform/log.h"
#include "skill_rules/skill_rules.h"

namespace {

constexpr int kFrameCap = 500000;
constexpr long long kDrawCountCap = 100000000;

const char* const kUsage =
    "usage: battle-sim --data GAME_FOLDER --seed N [--party-a FILE] [--party-b FILE] [--ai-a K] "
    "[--ai-b K] [--battles M] [--quiet]\n"
    "       battle-sim --draws SEED COUNT MAX\n"
    "       battle-sim --frames-png DIR [--every K] [--max-frames N] --data GAME_FOLDER [--seed N] "
    "[--party-a FILE] [--party-b FILE]\n"
    "       battle-sim --anim ID [--side S] --frames-png DIR [--every K] --data GAME_FOLDER\n"
    "       battle-sim --data GAME_FOLDER (--host PORT | --connect ADDR:PORT | --match ADDR:PORT [--key K])"
    " [--party-a FILE] [--ai-a K] [--record DIR] [--quiet]\n"
    "       battle-sim --data GAME_FOLDER --replay FILE [--quiet]\n"
    "--record DIR keeps the game's replay of the battle, whatever the peer's recording preference;\n"
    "--replay FILE plays a replay the game or battle-sim wrote to its turns and result.\n"
    "One mode a run: --host, --connect, --match, --replay, --draws and --frames-png/--anim exclude\n"
    "each other. A repeated option keeps its last value.\n";

int Usage(const std::string& why) {
    std::fprintf(stderr, "battle-sim: %s\n%s", why.c_str(), kUsage);
    return 2;
}

int Conflict(const std::string& a, const std::string& b) { return Usage(a + " and " + b + " can't be used together"); }

// Makes the folder (and those above it) unless it is there: empty when it is
// a folder this program can write into, else what is wrong with it.
std::string MakeWritableFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) return "can't be made: " + ec.message();
    if (const std::string fault = FolderFault(path.c_str()); !fault.empty()) return "can't be made: " + fault;
    if (access(path.c_str(), W_OK | X_OK) != 0) return std::string("can't be written into: ") + std::strerror(errno);
    return "";
}

int RunDraws(int argc, char** argv) {
    if (argc > 5) return Conflict("--draws", argv[5]);
    if (argc < 5) return Usage("--draws needs SEED COUNT MAX");
    long long seed, count, max;
    if (!ParseInt(argv[2], 0, UINT32_MAX, seed)) return Usage("--draws needs SEED 0-4294967295");
    if (!ParseInt(argv[3], 0, kDrawCountCap, count))
        return Usage("--draws needs COUNT 0-" + std::to_string(kDrawCountCap));
    if (!ParseInt(argv[4], 0, INT_MAX - 1, max)) return Usage("--draws needs MAX 0-" + std::to_string(INT_MAX - 1));
    SeedBattleRandom(uint32_t(seed));
    for (long long i = 0; i < count; ++i) {
        if (StopRequested()) {
            std::fflush(stdout);
            std::fprintf(stderr, "battle-sim: stopped by %s after %lld of %lld draws\n", StopSignalName(), i, count);
            return StopExitCode();
        }
        std::printf("%d\n", BattleRandom(int(max)));
    }
    return 0;
}


// Replaces this process by battle-sim-frames (beside this program) with the
// same arguments, under this program's name, which its messages then give;
// answers only when that fails.
int RunFramesTool(char** argv) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        std::fprintf(stderr, "battle-sim: --frames-png: this program's own path can't be read: %s\n",
                     ec.message().c_str());
        return 2;
    }
    const std::string tool = (self.parent_path() / "battle-sim-frames").string();
    std::vector<char*> args;
    args.push_back(const_cast<char*>("battle-sim"));
    for (char** arg = argv + 1; *arg; ++arg) args.push_back(*arg);
    args.push_back(nullptr);
    std::fflush(nullptr);
    execv(tool.c_str(), args.data());
    std::fprintf(stderr, "battle-sim: --frames-png needs battle-sim-frames beside battle-sim (%s): %s\n",
                 tool.c_str(), std::strerror(errno));
    return 2;
}

// Local battles, one after the other from `seed`; a stop ends the battle
// being fought, which then reads "result stopped".
int RunLocalBattles(const PuppetSlot (&parties)[2][6], long long seed, long long battles, int aiA, int aiB,
                    bool quiet) {
    int exitCode = 0;
    long long n = 0;
    for (; n < battles && !StopRequested(); ++n) {
        const uint32_t battleSeed = uint32_t(uint64_t(seed) + uint64_t(n));
        StartPartyBattle(parties, battleSeed, aiA, aiB);
        size_t printed = 0;
        int lastTurn = 0;
        const BattleRunResult run = RunBattleWhile(kFrameCap, [&] {
            if (quiet) return !StopRequested();
            const auto& messages = GetHeadlessBattleLog().messages;
            for (; printed < messages.size(); ++printed) PrintBattleLine(messages[printed]);
            const BattleState& state = GetBattleState();
            if (state.turnCount != lastTurn) {
                // A new turn has started: the previous one is over.
                if (lastTurn > 0)
                    std::printf("turn %d draws %d hash %016" PRIx64 "\n", lastTurn, state.randomDraws,
                                HashBattleSides());
                lastTurn = state.turnCount;
            }
            return !StopRequested();
        });
        const uint64_t hash = HashBattleSides();
        const bool stopped = !run.finished && StopRequested();
        const std::string result = stopped ? "stopped" : ResultField(run.finished, run.result);
        if (quiet) {
            std::printf("seed %u turns %d draws %d result %s hash %016" PRIx64 "\n", battleSeed, run.turns, run.draws,
                        result.c_str(), hash);
        } else {
            if (lastTurn > 0 && !stopped)
                std::printf("turn %d draws %d hash %016" PRIx64 "\n", lastTurn, run.draws, hash);
            std::printf("result %s%s\n", result.c_str(), run.finished || stopped ? "" : " (past the frame cap)");
        }
        if (stopped) break;
        if (!run.finished) {
            std::fflush(stdout);
            std::fprintf(stderr, "battle-sim: the battle of seed %u ran past %d frames\n", battleSeed, kFrameCap);
            exitCode = 1;
        }
        // One message log per battle: the log is cleared at the next start.
    }
    if (!StopRequested() || n == battles) return exitCode;
    std::fflush(stdout);
    std::fprintf(stderr, "battle-sim: stopped by %s after %lld of %lld battles\n", StopSignalName(), n, battles);
    return StopExitCode();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--draws") == 0) {
        CatchStopSignals();
        return RunDraws(argc, argv);
    }
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--frames-png") == 0 || std::strcmp(argv[i], "--anim") == 0)
            return RunFramesTool(argv);

    const char* data = nullptr;
    const char* partyA = nullptr;
    const char* partyB = nullptr;
    long long seed = -1, aiA = 1, aiB = 1, battles = 1;
    bool quiet = false;
    // The option that chose the network mode, and the first option of those
    // that belong to local battles or to a mode of their own.
    std::string modeOption, localOption, partyAOption, aiAOption;
    NetModeOptions net;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto needs = [&](const char* what) { return Usage(arg + " needs " + what); };
        if (arg == "--quiet") {
            quiet = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--draws") return Conflict(argv[1], arg);
        static const char* const kValueOptions[] = {"--data", "--party-a", "--party-b", "--seed",   "--ai-a",
                                                     "--ai-b", "--host",    "--connect", "--match", "--key",
                                                     "--record", "--replay", "--battles"};
        if (std::find(std::begin(kValueOptions), std::end(kValueOptions), arg) == std::end(kValueOptions))
            return Usage("unknown argument " + arg);
        if (!value) return needs("a value");
        ++i;
        if (arg == "--host" || arg == "--connect" || arg == "--match" || arg == "--replay") {
            if (!modeOption.empty() && modeOption != arg) return Conflict(modeOption, arg);
            modeOption = arg;
        }
        if ((arg == "--seed" || arg == "--party-b" || arg == "--battles" || arg == "--ai-b") && localOption.empty())
            localOption = arg;
        if (arg == "--party-a") partyAOption = arg;
        if (arg == "--ai-a") aiAOption = arg;
        if (arg == "--data") data = value;
        else if (arg == "--party-a") partyA = value;
        else if (arg == "--party-b") partyB = value;
        else if (arg == "--seed") {
            if (!ParseInt(value, 0, UINT32_MAX, seed)) return needs("a number 0-4294967295");
        } else if (arg == "--ai-a") {
            if (!ParseInt(value, 0, 2, aiA)) return needs("0, 1 or 2");
        } else if (arg == "--ai-b") {
            if (!ParseInt(value, 0, 2, aiB)) return needs("0, 1 or 2");
        } else if (arg == "--host") {
            long long port;
            if (!ParseInt(value, 0, 65535, port)) return needs("a port 0-65535");
            net.kind = NetModeOptions::Host;
            net.port = int(port);
        } else if (arg == "--connect" || arg == "--match") {
            if (!ParseAddressPort(value, net.address, net.port)) return needs("an IPv4 ADDR:PORT");
            net.kind = arg == "--connect" ? NetModeOptions::Connect : NetModeOptions::Match;
        } else if (arg == "--key") {
            long long key;
            if (!ParseInt(value, 0, UINT32_MAX, key)) return needs("a number 0-4294967295 (decimal or 0x hex)");
            net.keySet = true;
            net.key = uint32_t(key);
        } else if (arg == "--record") {
            net.recordDir = value;
        } else if (arg == "--replay") {
            net.kind = NetModeOptions::Replay;
            net.replayFile = value;
        } else if (arg == "--battles") {
            if (!ParseInt(value, 1, 1000000, battles)) return needs("a number 1-1000000");
        }
    }
    if (!data) return Usage("--data GAME_FOLDER is required");
    const bool netMode = net.kind != NetModeOptions::None;
    if (netMode && !localOption.empty()) return Conflict(modeOption, localOption);
    // A replay holds both parties and plays the choices it recorded.
    if (net.kind == NetModeOptions::Replay && !partyAOption.empty()) return Conflict(modeOption, partyAOption);
    if (net.kind == NetModeOptions::Replay && !aiAOption.empty()) return Conflict(modeOption, aiAOption);
    if (!net.recordDir.empty() && net.kind == NetModeOptions::Replay) return Conflict(modeOption, "--record");
    if (!net.recordDir.empty() && !netMode) return Usage("--record needs --host, --connect or --match");
    if (net.keySet && net.kind != NetModeOptions::Match) return Usage("--key needs --match");
    if (netMode && aiA == 0) return Usage("--ai-a 0 draws from the battle's shared numbers: use 1 or 2 in network modes");
    if (!netMode && seed < 0) return Usage("--seed N is required");
    if (const std::string fault = FolderFault(data); !fault.empty()) {
        std::fprintf(stderr, "battle-sim: the game folder %s can't be read: %s\n", data, fault.c_str());
        return 2;
    }
    if (!net.recordDir.empty()) {
        // Made before the session: a run asked to record never plays a battle
        // that it could not keep for want of its folder.
        if (const std::string fault = MakeWritableFolder(net.recordDir); !fault.empty()) {
            std::fprintf(stderr, "battle-sim: the folder %s (--record) %s\n", net.recordDir.c_str(),
                         fault.c_str());
            return 2;
        }
    }
    CatchStopSignals();
    SetLogEcho(false);
    SetGameFolder(data);
    std::string fault;
    if (!CheckBattleTables(fault)) {
        std::fprintf(stderr, "battle-sim: %s\n", fault.c_str());
        return 2;
    }

    PuppetSlot parties[2][6];
    // Network battles play by the party rules: their demo parties are the
    // network ones (the host's A, the others' B).
    const char* demoA = !netMode ? kDemoPartyAFile
                        : net.kind == NetModeOptions::Host ? kDemoNetPartyAFile : kDemoNetPartyBFile;
    if (!LoadParty("battle-sim", partyA, demoA, parties[0], "side A") ||
        !LoadParty("battle-sim", partyB, kDemoPartyBFile, parties[1], "side B"))
        return 2;
    RegisterSkillRules();
    UseFastHeadlessMessages(true);
    if (netMode) {
        net.aiLevel = int(aiA);
        net.quiet = quiet;
        return RunNetMode(net, parties[0]);
    }
    return RunLocalBattles(parties, seed, battles, int(aiA), int(aiB), quiet);
}
