#include "net_modes.h"

#include <unistd.h>

#include <cerrno>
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
#include "platform/files.h"
#include "platform/log.h"
#include "platform/network.h"
#include "tool_stop.h"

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

// How the link to the peer went once a wait for it was given up: it still
// stands (the peer went silent: `silentWords`), failed with the system's
// reason, or the peer closed it.
std::string PeerLossWords(const std::string& silentWords) {
    const int handle = NetworkConnection();
    if (handle > 0 && GetNetWorkAcceptState(handle) == 1) return silentWords;
    if (const int error = handle > 0 ? GetNetWorkError(handle) : 0)
        return std::string("the connection to the peer was lost: ") + std::strerror(error);
    return "the peer closed the connection";
}

// Why the exchange is giving up on the battle, read while it shows its error
// text: after that its steps go back to their start, and only peerGone says
// that it gave up. Empty while the battle goes on.
std::string CutShortReason(bool network) {
    const CommandExchangeRecord& x = CommandExchange;
    const bool lost = x.turnStep == TurnStepShowDisconnected || x.commandStep == CommandExchangeShowDisconnected;
    const bool badWord = x.turnStep == TurnStepShowError;
    const bool badPacket =
        x.commandStep == CommandExchangeShowCommError || x.commandStep == CommandExchangeShowReplayError;
    if (!lost && !badWord && !badPacket) return "";
    if (!network) return "the replay is short or damaged";
    if (badWord) return "the peer sent a bad packet: a turn word of another version";
    if (badPacket) return "the peer sent a bad packet: a command that does not fit the battle";
    return PeerLossWords("the peer went silent for " + std::to_string(kPeerWaitMs / 1000) + " seconds");
}

// Runs the started battle to its end, printing as the local mode does. A
// stop ends it where it is: it reads "result stopped" and names no winner.
int RunBattle(const NetModeOptions& options) {
    GetBattleSceneServices().ExchangeBattleCommand = ExchangeBattleCommand;
    ResetCommandExchange();
    ClearHeadlessBattleLog();
    size_t printed = 0;
    int lastTurn = 0;
    int frames = 0;
    bool finished = false, stopped = false;
    std::string reason;
    const bool network = GetBattleState().battleType == BattleNetwork;
    while (frames < kFrameCap) {
        if (StopRequested()) {
            stopped = true;
            break;
        }
        const bool last = GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseReturnScene);
        RunExchangedBattleFrame(nullptr);
        ++frames;
        if (reason.empty()) reason = CutShortReason(network);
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
    if (CommandExchange.peerGone && reason.empty())
        reason = network ? "the peer was lost or sent a bad packet" : "the replay is short or damaged";
    const bool cutShort = CommandExchange.peerGone != 0;
    const bool ended = finished && !cutShort;
    const std::string result = stopped ? "stopped" : ResultField(ended, state.lastBattleResult);
    if (options.quiet) {
        std::printf("turns %d draws %d result %s hash %016" PRIx64 "\n", state.turnCount, state.randomDraws,
                    result.c_str(), hash);
    } else {
        if (lastTurn > 0 && !stopped)
            std::printf("turn %d draws %d hash %016" PRIx64 "\n", lastTurn, state.randomDraws, hash);
        if (ended || stopped)
            std::printf("result %s\n", result.c_str());
        else
            std::printf("result unfinished (%s)\n", cutShort ? reason.c_str() : "past the frame cap");
    }
    std::fflush(stdout);
    if (stopped) {
        std::fprintf(stderr, "battle-sim: stopped by %s at turn %d: the battle is unfinished\n", StopSignalName(),
                     state.turnCount);
        return StopExitCode();
    }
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
        std::fprintf(stderr, "battle-sim: the battle ended early: %s\n", reason.c_str());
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

int SessionFailed(const std::string& what) {
    std::fprintf(stderr, "battle-sim: %s\n", what.c_str());
    TearDownNetworkSession();
    CloseReplayFile();
    return 3;
}

int StoppedBeforeBattle(const char* during) {
    std::fprintf(stderr, "battle-sim: stopped by %s %s\n", StopSignalName(), during);
    TearDownNetworkSession();
    return StopExitCode();
}

const char* SessionWaitWords(const NetModeOptions& options) {
    if (options.kind == NetModeOptions::Host) return "while waiting for a peer";
    if (options.kind == NetModeOptions::Match) return "while waiting for the matching server and an opponent";
    return "while connecting to the host";
}

// Why the exchange of the picked parties failed (ExchangePickedParty gave -1):
// the peer's pick was read and refused, it never came, or the link went.
std::string PickFailureWords() {
    if (!NetworkSession.picksSent) return "the peer sent a bad packet: its picked party was refused";
    if (NetworkSession.pickFrames > kPickWaitFrames)
        return "the peer went silent: no picked party for " + std::to_string(kPickWaitFrames / 60) + " seconds";
    return PeerLossWords("the peer closed the connection");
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
            return SessionFailed("port " + std::to_string(Progress.listenPort) + " can't be listened on");
        std::printf("listening on %u\n", Progress.listenPort);
        std::fflush(stdout);
    }
    int frames = 0;
    int step = NetworkWaiting;
    for (; step == NetworkWaiting && frames < kSessionFrameLimit; ++frames) {
        if (StopRequested()) return StoppedBeforeBattle(SessionWaitWords(options));
        step = NetworkSessionStep();
        if (step == NetworkWaiting) usleep(kFrameMicros);
    }
    if (step != NetworkSucceeded) {
        const int code = step == NetworkFailed ? NetworkSession.errorCode : int(NetErrorTimedOut);
        const std::string why = step == NetworkFailed ? DescribeNetworkFailure() : SessionTimeLimitWords(options);
        return SessionFailed("the network session failed (error " + std::to_string(code) + "): " + why);
    }

    // The pick: every puppet of the party, in slot order.
    NetworkSession.pickCount = 6;
    for (uint8_t i = 0; i < 6; ++i) NetworkSession.picks[i] = i;
    int picked = 1;
    for (; picked == 1 && frames < kSessionFrameLimit; ++frames) {
        if (StopRequested()) return StoppedBeforeBattle("during the exchange of the picked parties");
        picked = ExchangePickedParty();
        if (picked == 1) WaitOneFrame();
    }
    if (picked != 0) {
        const std::string why =
            picked == 1 ? "the peer sent no picked party within " + std::to_string(kSessionFrameLimit / 60) + " seconds"
                        : PickFailureWords();
        return SessionFailed("the picked parties could not be exchanged: " + why);
    }

    // The replay being recorded, removed when it can't be kept whole.
    std::string replayPath;
    bool recording = false, notRecorded = false;
    if (!options.recordDir.empty()) {
        SetReplayHostFolder(options.recordDir);
        recording = BeginReplayRecording();
        if (!OpenReplayName().empty()) replayPath = options.recordDir + "/" + OpenReplayName();
        if (recording) {
            std::fprintf(stderr, "battle-sim: recording %s\n", replayPath.c_str());
        } else {
            notRecorded = true;
            std::fprintf(stderr, "battle-sim: this battle is not recorded%s%s\n",
                         ReplayWriteError().empty() ? "" : ": ", ReplayWriteError().c_str());
        }
    }
    StartHeadlessNetworkBattle();
    SetHeadlessPlayer(0, options.aiLevel);
    const int result = RunBattle(options);
    TearDownNetworkSession();
    CloseReplayFile();
    const std::string writeError = ReplayWriteError();
    if (!replayPath.empty() && (!writeError.empty() || StopRequested())) {
        // A replay cut by a failed write or a stop would play as a damaged
        // one: it goes.
        if (!writeError.empty() && recording) {
            notRecorded = true;
            std::fprintf(stderr, "battle-sim: the replay %s could not be written: %s\n", replayPath.c_str(),
                         writeError.c_str());
        }
        if (::unlink(replayPath.c_str()) == 0)
            std::fprintf(stderr, "battle-sim: the cut replay %s is removed\n", replayPath.c_str());
        else if (errno != ENOENT)
            std::fprintf(stderr, "battle-sim: the cut replay %s can't be removed: %s\n", replayPath.c_str(),
                         std::strerror(errno));
    }
    if (result != 0) return result;
    return notRecorded ? 4 : 0;
}

int RunPlayback(const NetModeOptions& options) {
    if (const std::string fault = RegularFileFault(options.replayFile); !fault.empty()) {
        std::fprintf(stderr, "battle-sim: the replay %s can't be read: %s\n", options.replayFile.c_str(),
                     fault.c_str());
        return 2;
    }
    std::error_code ec;
    if (std::filesystem::file_size(options.replayFile, ec) == 0 && !ec) {
        std::fprintf(stderr, "battle-sim: the replay %s is empty\n", options.replayFile.c_str());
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
