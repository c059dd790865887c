#include "net_modes.h"

#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "battle/battle_phase.h"
#include "battle/battle_runner.h"
#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/battler.h"
#include "battle_net/battle_records.h"
#include "battle_net/command_exchange.h"
#include "battle_net/network_session.h"
#include "battle_net/replay_files.h"
#include "battle_lines.h"
#include "data/progress.h"
#include "platform/log.h"
#include "platform/network.h"
#include "tool_args.h"

namespace {

constexpr int kFrameCap = 500000;
// Frames (at 60 a second) that the session and the pick may take in all.
constexpr int kSessionFrameLimit = 120 * 60;
constexpr int kFrameMicros = 16667;
// battle-sim plays the free rules, so both whole parties battle.
constexpr uint32_t kRuleSet = 1;

uint32_t FreeRules() { return kRuleSet; }

// One frame of waiting for the peer: returns when more bytes have arrived on
// the connection or a frame's time has passed.
void WaitOneFrame() {
    const int handle = NetworkConnection();
    const int before = handle > 0 ? GetNetWorkDataLength(handle) : -1;
    for (int waited = 0; waited < kFrameMicros; waited += 1000) {
        if (handle > 0 && GetNetWorkDataLength(handle) != before) return;
        usleep(1000);
    }
}

bool Waiting() { return CommandExchange.turnStep == 1 || CommandExchange.commandStep == 1; }

// Runs the started battle to its end, printing as the local mode does.
int RunBattle(const NetModeOptions& options) {
    GetBattleSceneServices().ExchangeBattleCommand = ExchangeBattleCommand;
    ResetCommandExchange();
    ClearHeadlessBattleLog();
    size_t printed = 0;
    int lastTurn = 0;
    int frames = 0;
    bool finished = false;
    const bool network = GetBattleState().battleType == BattleNetwork;
    while (frames < kFrameCap) {
        const bool last = GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseReturnScene);
        RunExchangedBattleFrame(nullptr);
        ++frames;
        const BattleState& state = GetBattleState();
        if (!options.quiet) {
            const auto& messages = GetHeadlessBattleLog().messages;
            for (; printed < messages.size(); ++printed) PrintBattleLine(messages[printed]);
        }
        if (state.turnCount != lastTurn) {
            if (lastTurn > 0 && !options.quiet)
                std::printf("turn %d draws %d hash %016" PRIx64 "\n", lastTurn, state.randomDraws,
                            HashBattleSidesAsHostSees());
            lastTurn = state.turnCount;
        }
        std::fflush(stdout);
        if (last) {
            finished = true;
            break;
        }
        if (network && Waiting()) WaitOneFrame();
    }
    const BattleState& state = GetBattleState();
    const uint64_t hash = HashBattleSidesAsHostSees();
    // A battle cut short by a lost peer, a bad packet or a damaged replay has
    // no result: its line says so instead of naming a winner.
    const char* cutShort = !CommandExchange.peerGone ? nullptr
                           : network ? "the peer was lost or sent a bad packet"
                                     : "the replay is short or damaged";
    const bool ended = finished && !cutShort;
    if (options.quiet) {
        std::printf("turns %d draws %d result %s hash %016" PRIx64 "\n", state.turnCount, state.randomDraws,
                    ResultField(ended, state.lastBattleResult).c_str(), hash);
    } else {
        if (lastTurn > 0) std::printf("turn %d draws %d hash %016" PRIx64 "\n", lastTurn, state.randomDraws, hash);
        if (ended)
            std::printf("result %d\n", state.lastBattleResult);
        else
            std::printf("result unfinished (%s)\n", cutShort ? cutShort : "past the frame cap");
    }
    std::fflush(stdout);
    if (!finished) {
        std::fprintf(stderr, "battle-sim: the battle ran past %d frames\n", kFrameCap);
        return 1;
    }
    if (network) {
        // As the game's aftermath: the result from this side's view.
        const BattleResultMessage message{kBattleResultTag, state.lastBattleResult, {}};
        SendToBattlePeer(&message, sizeof message);
    }
    if (cutShort) {
        std::fprintf(stderr, "battle-sim: the battle ended early: %s\n", cutShort);
        return 3;
    }
    return 0;
}

// A session still waiting at this program's own time limit.
std::string SessionTimeLimitWords(const NetModeOptions& options) {
    const std::string limit = std::to_string(kSessionFrameLimit / 60) + " seconds";
    if (options.kind == NetModeOptions::Host) return "no peer came within " + limit;
    if (options.kind == NetModeOptions::Match) return "the matching server found no opponent within " + limit;
    return "the session did not end within " + limit;
}

int SessionFailed(const char* what) {
    std::fprintf(stderr, "battle-sim: %s\n", what);
    TearDownNetworkSession();
    CloseReplayFile();
    return 3;
}

int RunNetworkBattle(const NetModeOptions& options, const PuppetSlot party[6]) {
    for (uint32_t i = 0; i < 6; ++i) *GetPartySlot(i) = party[i];
    std::memset(Progress.playerName, 0, sizeof Progress.playerName);
    std::strcpy(Progress.playerName, options.kind == NetModeOptions::Host ? "Host" : "Guest");
    Progress.networkTeam = 0;
    Progress.netShowName = 1;
    Progress.netNicknameOption = 1;
    Progress.netSaveReplays = options.recordDir.empty() ? 0 : 1;
    Progress.netRecording = 0;
    GetNetworkSessionLink().ruleSet = FreeRules;
    NetworkSession = NetworkSessionRecord{};

    NetworkKind kind = NetworkDirect;
    if (options.kind == NetModeOptions::Host) {
        const int port = options.port != 0 ? options.port : PickFreeTcpPort();
        if (port <= 0) return SessionFailed("no free port to listen on");
        Progress.listenPort = uint32_t(port);
        kind = NetworkHost;
    } else if (options.kind == NetModeOptions::Connect) {
        std::memcpy(NetworkSession.targetAddress, options.address, 4);
        Progress.listenPort = uint32_t(options.port);
    } else {
        MatchServerSetting& server = GetMatchServer();
        server.available = true;
        std::memcpy(server.address, options.address, 4);
        server.port = options.port;
        if (options.keySet) server.key = options.key;
        kind = NetworkRandomMatch;
    }
    StartNetworkSession(kind);
    if (kind == NetworkHost) {
        // The session listens as it starts (the reason it can't is logged).
        if (NetListenPort() != int(Progress.listenPort))
            return SessionFailed(("port " + std::to_string(Progress.listenPort) + " can't be listened on").c_str());
        std::printf("listening on %u\n", Progress.listenPort);
        std::fflush(stdout);
    }
    int frames = 0;
    int step = NetworkWaiting;
    for (; step == NetworkWaiting && frames < kSessionFrameLimit; ++frames) {
        step = NetworkSessionStep();
        if (step == NetworkWaiting) usleep(kFrameMicros);
    }
    if (step != NetworkSucceeded) {
        const int code = step == NetworkFailed ? NetworkSession.errorCode : int(NetErrorTimedOut);
        const std::string why = step == NetworkFailed ? DescribeNetworkFailure() : SessionTimeLimitWords(options);
        return SessionFailed(("the network session failed (error " + std::to_string(code) + "): " + why).c_str());
    }

    // The pick: every puppet of the party, in slot order.
    NetworkSession.pickCount = 6;
    for (uint8_t i = 0; i < 6; ++i) NetworkSession.picks[i] = i;
    int picked = 1;
    for (; picked == 1 && frames < kSessionFrameLimit; ++frames) {
        picked = ExchangePickedParty();
        if (picked == 1) WaitOneFrame();
    }
    if (picked != 0) return SessionFailed("the picked parties could not be exchanged");

    if (!options.recordDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.recordDir, ec);
        SetReplayHostFolder(options.recordDir);
        if (ec)
            std::fprintf(stderr, "battle-sim: this battle is not recorded: the folder %s can't be made: %s\n",
                         options.recordDir.c_str(), ec.message().c_str());
        else if (BeginReplayRecording())
            std::fprintf(stderr, "battle-sim: recording %s/%s\n", options.recordDir.c_str(), OpenReplayName().c_str());
        else
            std::fprintf(stderr, "battle-sim: this battle is not recorded\n");
    }
    StartHeadlessNetworkBattle();
    SetHeadlessPlayer(0, options.aiLevel);
    const int result = RunBattle(options);
    TearDownNetworkSession();
    CloseReplayFile();
    if (!ReplayWriteError().empty()) {
        std::fprintf(stderr, "battle-sim: the replay could not be written: %s\n", ReplayWriteError().c_str());
        return result ? result : 3;
    }
    return result;
}

int RunPlayback(const NetModeOptions& options) {
    if (const std::string fault = FileFault(options.replayFile); !fault.empty()) {
        std::fprintf(stderr, "battle-sim: the replay %s can't be read: %s\n", options.replayFile.c_str(),
                     fault.c_str());
        return 2;
    }
    const std::filesystem::path path(options.replayFile);
    SetReplayHostFolder(path.has_parent_path() ? path.parent_path().string() : ".");
    if (OpenReplayFile(path.filename().c_str(), ReplayPlayback) != 1) {
        std::fprintf(stderr, "battle-sim: %s is not a replay of this game\n", options.replayFile.c_str());
        return 2;
    }
    if (!StartHeadlessReplayPlayback()) {
        std::fprintf(stderr, "battle-sim: the replay %s is short or damaged\n", options.replayFile.c_str());
        CloseReplayFile();
        return 2;
    }
    SetHeadlessPlayer(0, kScriptedPlayer);
    const int result = RunBattle(options);
    CloseReplayFile();
    return result;
}

}  // namespace

bool ParseAddressPort(const char* text, uint8_t address[4], int& port) {
    unsigned a, b, c, d, p;
    char tail;
    if (!text || std::sscanf(text, "%u.%u.%u.%u:%u%c", &a, &b, &c, &d, &p, &tail) != 5) return false;
    if (a > 255 || b > 255 || c > 255 || d > 255 || p == 0 || p > 65535) return false;
    const uint8_t bytes[4] = {uint8_t(a), uint8_t(b), uint8_t(c), uint8_t(d)};
    std::memcpy(address, bytes, 4);
    port = int(p);
    return true;
}

int RunNetMode(const NetModeOptions& options, const PuppetSlot party[6]) {
    SetLogEcho(true);  // what the session and the exchange report goes to standard error
    return options.kind == NetModeOptions::Replay ? RunPlayback(options) : RunNetworkBattle(options, party);
}
