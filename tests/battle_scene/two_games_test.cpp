// Two copies of the game, each a process of its own with every module
// registered as the game registers them, play a network battle on loopback:
// the network menu hosts and connects, the pick grid picks, the battle runs
// through the command menu and the party menu as a player's presses drive
// them, and each game records its replay. Both games see the same battle
// (the per-turn lines, hashed as the host sees the sides), and battle-sim
// --replay plays each game's replay to those lines and to that game's result.
// The scenarios cover every rule set, the 3-of-6 pick, forced replacements
// chosen in the party menu or by the decision clock, voluntary switches, held
// items, surrenders and commands left to the clock.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/battle_phase.h"
#include "battle/battle_runner.h"
#include "battle/battle_state.h"
#include "battle/battler.h"
#include "battle/skill_usability.h"
#include "battle_net/command_exchange.h"
#include "battle_net/network_session.h"
#include "battle_net/replay_files.h"
#include "battle_scene/aftermath.h"
#include "battle_scene/command_menu.h"
#include "data/progress.h"
#include "framework/scenes.h"
#include "framework/settings.h"
#include "menus/menu_screen.h"
#include "menus/network_menu.h"
#include "menus/party_menu.h"
#include "menus/party_pick.h"
#include "support/network_fixture.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/system.h"
#include "platform/text_input.h"
#include "support/demo_game.h"

namespace {

enum class Move { Fight, OtherSkill, Switch, Surrender, Clock };

struct PlannedMove {
    int turn;
    Move move;
    int slot;  // Switch: the party slot to send out
};

struct GameScript {
    int picks[6];                    // party slots in pick order (-1 ends)
    std::vector<PlannedMove> moves;  // others: Fight
    bool replaceByClock;             // a forced replacement: left to the clock, else chosen in the menu
    const char* mustHappen;          // the letters of GameOutcome::events this game must show
};

struct TwoGamesScenario {
    const char* name;
    int32_t rules;
    bool heldItems;
    GameScript host, guest;
};

// Five different puppets each (species, level, held item when asked).
struct PartyMember {
    uint16_t species;
    uint8_t level;
    uint16_t item;
};
constexpr PartyMember kHostParty[5] = {{1, 32, 65}, {2, 30, 66}, {3, 31, 1}, {4, 29, 2}, {5, 33, 513}};
constexpr PartyMember kGuestParty[5] = {{5, 31, 2}, {4, 32, 513}, {3, 30, 65}, {2, 33, 1}, {1, 29, 66}};

const TwoGamesScenario kTwoGamesScenarios[] = {
    {"see six, pick three, fought out with replacements from the menu and the clock", 0, false,
     {{2, 0, 4, -1}, {{2, Move::OtherSkill, 0}, {3, Move::Clock, 0}}, false, "cm"},
     {{1, 3, 0, -1}, {{2, Move::Switch, 2}, {4, Move::OtherSkill, 0}}, true, "sr"}},
    {"free rules, every puppet, held items, a switch and the host's surrender", 1, true,
     {{4, 3, 2, 1, 0, -1}, {{2, Move::Switch, 2}, {5, Move::Surrender, 0}}, true, "sx"},
     {{0, 1, 2, 3, 4, -1}, {{1, Move::Clock, 0}, {3, Move::OtherSkill, 0}}, false, "c"}},
    {"see six, pick six, held items, the guest surrenders", 2, true,
     {{0, 2, 4, 1, 3, -1}, {{1, Move::OtherSkill, 0}, {4, Move::Switch, 3}}, false, "s"},
     {{3, 1, 4, 0, 2, -1}, {{2, Move::Clock, 0}, {6, Move::Surrender, 0}}, true, "cx"}},
};

// The letters of GameOutcome::events: a command left to the clock, a
// voluntary switch made, a surrender, a forced replacement chosen in the party
// menu or left to the clock.
//   c clock, s switch, x surrender, m replacement from the menu, r replacement by the clock
struct GameOutcome {
    std::vector<std::string> lines;  // "turn T draws D hash H"
    int result = -1;
    std::vector<std::string> playedLines;  // the game's own playback of its replay
    int playedResult = -1;
    std::string events;  // what the player did, one letter each (above)
    std::string replay;              // the file the game recorded
    std::string error;
};

constexpr int kBattleFrameCap = 80000;

// One game of the pair. It lives in its own process (the game's records are
// the process's own), so it is a fixture object made by hand.
class GameProcess : public BattleSceneTest {
public:
    void TestBody() override {}
    bool Start() {
        SetUp();
        return !::testing::Test::HasFatalFailure();
    }
    void Stop() { TearDown(); }

    GameOutcome Play(const TwoGamesScenario& scenario, bool host, int port, int syncFd, const std::string& replayDir);

private:
    const GameScript* script = nullptr;
    int plannedSwitch = -1;
    int lastTurn = 0;
    int decidedTurn = 0;
    GameOutcome out;

    bool Fail(const std::string& why) {
        if (out.error.empty()) out.error = why;
        return false;
    }
    static bool Waiting() {
        return NetworkMenu.state == NetStateConnecting ||
               (NetworkMenu.state == NetStatePick && NetworkPick.step == PickExchanging) ||
               (CurrentScene == BattleScene && (CommandExchange.turnStep == TurnStepAwaitPeerWord ||
                                                CommandExchange.commandStep == CommandExchangeAwaitPeer));
    }
    // One frame, the turn lines, and a wait for the peer when the game waits.
    void Step() {
        Frames(1);
        NoteTurn();
        if (Waiting()) WaitForPeerBytes();
    }
    void Tap(Button button) {
        Press(button);
        NoteTurn();
    }
    void NoteTurn() {
        const BattleState& state = GetBattleState();
        if (CurrentScene != BattleScene || state.turnCount == lastTurn) return;
        if (lastTurn > 0) AddTurnLine(lastTurn);
        lastTurn = state.turnCount;
    }
    void AddTurnLine(int turn) {
        char line[96];
        std::snprintf(line, sizeof line, "turn %d draws %d hash %016" PRIx64, turn, GetBattleState().randomDraws,
                      HashBattleSidesAsHostSees());
        out.lines.push_back(line);
    }
    template <class F>
    bool StepUntil(F done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    void ToMenuItem(int item) {
        for (int i = 0; i < 12 && (NetworkMenu.cursor != item || NetworkMenu.onReturn); ++i) Tap(ButtonDown);
    }
    bool Connect(bool host, int port, int syncFd);
    bool RunBattle();
    bool PlayOwnReplay();
    bool Pick();
    void Decide();
    void ChooseInPartyMenu();
    void FightWith(int wanted);
};

Move PlannedFor(const GameScript& script, int turn, int& slot) {
    for (const PlannedMove& m : script.moves)
        if (m.turn == turn) {
            slot = m.slot;
            return m.move;
        }
    return Move::Fight;
}

bool GameProcess::Connect(bool host, int port, int syncFd) {
    OpenNetworkMenu(FieldScene);
    CurrentScene = NetworkScene;
    if (!StepUntil([] { return NetworkMenu.state == NetStateMenu; }, 300)) return Fail("the network menu did not open");
    char ready = 0;
    if (host) {
        ToMenuItem(5);
        Tap(ButtonConfirm);
        if (NetworkMenu.state != NetStateConnecting) return Fail("hosting did not start");
        ready = 1;
        if (write(syncFd, &ready, 1) != 1) return Fail("the guest could not be told");
    } else {
        if (read(syncFd, &ready, 1) != 1) return Fail("the host did not start listening");
        ToMenuItem(6);
        Tap(ButtonConfirm);
        Frames(1);
        if (NetworkMenu.textInput <= 0) return Fail("no address page");
        SubmitTextInput(NetworkMenu.textInput, ("127.0.0.1:" + std::to_string(port)).c_str());
        Frames(2);
        Tap(ButtonConfirm);
    }
    if (!StepUntil([] { return NetworkMenu.state == NetStatePick; }, 3000))
        return Fail("no pick (error " + std::to_string(NetworkMenu.errorCode) + ")");
    return true;
}

bool GameProcess::Pick() {
    PickGridRecord& grid = NetworkPick.grid;
    for (const int slot : script->picks) {
        if (slot < 0) break;
        for (int i = 0; i < 8 && (grid.onOk || grid.cursor != slot); ++i)
            Tap(grid.onOk ? ButtonDown : grid.cursor % 2 != slot % 2 ? ButtonRight : ButtonDown);
        Tap(ButtonConfirm);
    }
    for (int i = 0; i < 4 && !grid.onOk; ++i) Tap(ButtonUp);
    Tap(ButtonConfirm);
    if (NetworkPick.step != PickExchanging) return Fail("the pick was not confirmed");
    if (!StepUntil([] { return CurrentScene == BattleScene; }, 3000)) return Fail("the battle did not start");
    return true;
}

// The skill at `wanted` when it can be used, else the first that can.
void GameProcess::FightWith(int wanted) {
    CommandPacket& packet = GetCommandPacket(0);
    for (int i = 0; i < 4 && packet.menuCommand != 0; ++i) Tap(ButtonLeft);
    Tap(ButtonConfirm);
    if (CommandMenuState.step != CommandStepSkillGrid) return;  // no skill can be used: straight to the turn
    Battler& own = GetBattler(0);
    int target = -1;
    for (int k = 0; k < 4; ++k) {
        const int slot = (wanted + k) % 4;
        if (own.skills[slot] != 0 && CheckSkillUsable(own, slot, 0, own.ability) == 0) {
            target = slot;
            break;
        }
    }
    if (target < 0) target = 0;
    for (int i = 0; i < 4 && (packet.argument & 3) != target; ++i)
        Tap(((packet.argument ^ target) & 1) ? ButtonRight : ButtonDown);
    Tap(ButtonConfirm);
}

void GameProcess::Decide() {
    const int turn = GetBattleState().turnCount;
    int slot = 0;
    const Move move = decidedTurn == turn ? Move::Fight : PlannedFor(*script, turn, slot);
    decidedTurn = turn;
    CommandPacket& packet = GetCommandPacket(0);
    switch (move) {
    case Move::Fight: FightWith(0); break;
    case Move::OtherSkill: FightWith(1); break;
    case Move::Switch:
        out.events += 's';
        plannedSwitch = slot;
        for (int i = 0; i < 4 && packet.menuCommand != 1; ++i) Tap(ButtonRight);
        Tap(ButtonConfirm);
        break;
    case Move::Surrender:
        out.events += 'x';
        for (int i = 0; i < 4 && packet.menuCommand != 3; ++i) Tap(ButtonLeft);
        Tap(ButtonConfirm);
        StepUntil([] { return CommandMenuState.step == CommandStepSurrenderQuestion; }, 200);
        Tap(ButtonRight);
        Tap(ButtonConfirm);
        break;
    case Move::Clock:
        out.events += 'c';
        AdvanceFakeClock(int64_t(kCommandTimeLimitMs + 1000) * 1000);
        Step();
        break;
    }
}

void GameProcess::ChooseInPartyMenu() {
    const BattleSide& own = GetBattleSide(0);
    const bool replacement = !PartyMenu.cancellable;
    int target = replacement ? -1 : plannedSwitch;
    plannedSwitch = -1;
    if (replacement && !script->replaceByClock)
        for (int i = 5; i >= 0 && target < 0; --i)
            if (i != own.activeIndex && CanSwitchToSlot(i, own)) target = i;
    if (target < 0 || target == own.activeIndex || !CanSwitchToSlot(target, own)) {
        // Left to the clock: a replacement takes the first that can fight,
        // a switch is called off.
        if (replacement) out.events += 'r';
        AdvanceFakeClock(int64_t(kCommandTimeLimitMs + 1000) * 1000);
        Step();
        return;
    }
    if (replacement) out.events += 'm';
    for (int i = 0; i < 6 && PartyMenu.cursor != target; ++i) Tap(ButtonDown);
    Tap(ButtonConfirm);  // the puppet's commands: Switch first
    Tap(ButtonConfirm);
}

bool GameProcess::RunBattle() {
    lastTurn = decidedTurn = 0;
    out.lines.clear();
    for (int frame = 0; frame < kBattleFrameCap && CurrentScene != NetworkScene; ++frame) {
        if (CurrentScene == BattleScene && GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseCommand) &&
            CommandMenuState.step == CommandStepTop)
            Decide();
        else if (CurrentScene == PartyMenuScene && PartyMenu.life.state == MenuInput)
            ChooseInPartyMenu();
        else if (CurrentScene == BattleScene && (Aftermath.lastTypewriter == 2 || Aftermath.lastTypewriter == 3))
            Tap(ButtonConfirm);
        else
            Step();
    }
    if (CurrentScene != NetworkScene) {
        char where[160];
        std::snprintf(where, sizeof where, "the battle did not end: scene %d phase %d turn %d menu step %d exchange %d/%d",
                      int(CurrentScene), int(GetBattlePhaseQueue()[0]), GetBattleState().turnCount,
                      int(CommandMenuState.step), int(CommandExchange.turnStep), int(CommandExchange.commandStep));
        return Fail(where);
    }
    AddTurnLine(lastTurn);
    if (!StepUntil([] { return NetworkMenu.state == NetStateMenu; }, 600)) return Fail("the menu did not come back");
    if (IsReplayOpen()) return Fail("the replay is still open");
    return true;
}

// The replay list's first entry played to its end.
bool GameProcess::PlayOwnReplay() {
    const std::vector<std::string> played = out.lines;
    ToMenuItem(8);
    Tap(ButtonConfirm);
    if (NetworkMenu.logicPage != NetPageReplays) return Fail("no replay list");
    Tap(ButtonConfirm);
    if (!StepUntil([] { return CurrentScene == BattleScene; }, 300)) return Fail("the playback did not start");
    const bool ran = RunBattle();
    out.playedLines = out.lines;
    out.playedResult = GetBattleState().lastBattleResult;
    out.lines = played;
    return ran;
}

GameOutcome GameProcess::Play(const TwoGamesScenario& scenario, bool host, int port, int syncFd,
                              const std::string& replayDir) {
    script = host ? &scenario.host : &scenario.guest;
    const PartyMember* party = host ? kHostParty : kGuestParty;
    // The dolls' own random values (and so the battle) are the same whatever
    // tests this program ran before.
    SeedRandom(host ? 1u : 2u);
    for (int i = 0; i < 6; ++i) {
        if (i < 5) GivePartyDoll(i, party[i].species, party[i].level, scenario.heldItems ? party[i].item : 0);
        else SetPartyPuppet(uint32_t(i), nullptr);
    }
    std::memset(Progress.playerName, 0, sizeof Progress.playerName);
    std::strcpy(Progress.playerName, host ? "Hana" : "Gen");
    Progress.networkTeam = 0;
    Progress.netShowName = 1;
    Progress.netNicknameOption = 1;
    Progress.netSaveReplays = 1;
    Progress.netRecording = 0;
    Progress.netStatistics = 1;  // no upload
    Progress.netStandPicture = -1;
    Progress.listenPort = uint32_t(port);
    Settings.networkRules = scenario.rules;
    SetReplayHostFolder(replayDir);
    UseFakeNetwork(false);
    NetworkSession = NetworkSessionRecord{};
    if (!Connect(host, port, syncFd) || !Pick()) return out;

    if (!RunBattle()) return out;
    out.result = GetBattleState().lastBattleResult;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(replayDir, ec))
        if (entry.path().extension() == ".rep") out.replay = entry.path().string();
    if (out.replay.empty()) Fail("no replay was recorded");
    else PlayOwnReplay();
    return out;
}

// Each outcome as lines: its turns, "result R", "replay PATH", "error TEXT".
std::string Describe(const GameOutcome& o) {
    std::string text;
    for (const std::string& line : o.lines) text += line + "\n";
    text += "result " + std::to_string(o.result) + "\n";
    for (const std::string& line : o.playedLines) text += "played " + line + "\n";
    text += "played result " + std::to_string(o.playedResult) + "\n";
    if (!o.replay.empty()) text += "replay " + o.replay + "\n";
    if (!o.error.empty()) text += "error " + o.error + "\n";
    text += "events " + o.events + "\n";
    return text;
}

GameOutcome Parse(const std::string& text) {
    GameOutcome o;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        if (line.rfind("turn ", 0) == 0) o.lines.push_back(line);
        else if (line.rfind("played result ", 0) == 0) o.playedResult = std::atoi(line.c_str() + 14);
        else if (line.rfind("played ", 0) == 0) o.playedLines.push_back(line.substr(7));
        else if (line.rfind("result ", 0) == 0) o.result = std::atoi(line.c_str() + 7);
        else if (line.rfind("replay ", 0) == 0) o.replay = line.substr(7);
        else if (line.rfind("error ", 0) == 0) o.error = line.substr(6);
        else if (line.rfind("events ", 0) == 0) o.events = line.substr(7);
        at = end + 1;
    }
    return o;
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    return text;
}

// battle-sim's playback of a replay: its turn lines and its result.
GameOutcome PlayBack(const std::string& replay) {
    const std::string command =
        std::string(BATTLE_SIM_PATH) + " --data " + DemoGameFolder() + " --replay " + replay + " 2>&1";
    FILE* sim = popen(command.c_str(), "r");
    GameOutcome o;
    if (!sim) {
        o.error = "battle-sim did not start";
        return o;
    }
    const std::string text = ReadAll(fileno(sim));
    const int status = pclose(sim);
    o = Parse(text);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) o.error = "battle-sim: " + text;
    return o;
}

TEST(TwoGames, PlayANetworkBattleWhoseReplaysBattleSimPlaysToTheSameTurnsAndResult) {
    DemoGameFolder();  // made once, before the games part
    // One battle each time: the host offers a fixed seed, under which every
    // scenario's planned events (a faint that asks for a replacement among
    // them) come about.
    struct FixedHostSeed {
        uint32_t (*unpredictable)() = HostSessionSeed;
        FixedHostSeed() { HostSessionSeed = [] { return 2u; }; }
        ~FixedHostSeed() { HostSessionSeed = unpredictable; }
    } fixedSeed;
    for (const TwoGamesScenario& scenario : kTwoGamesScenarios) {
        SCOPED_TRACE(scenario.name);
        TempFolder replays;
        const std::string hostDir = replays.path + "/host", guestDir = replays.path + "/guest";
        std::filesystem::create_directories(hostDir);
        std::filesystem::create_directories(guestDir);
        const int port = PickFreeTcpPort();
        ASSERT_GT(port, 0);
        int sync[2], report[2];
        ASSERT_EQ(pipe(sync), 0);
        ASSERT_EQ(pipe(report), 0);
        std::fflush(nullptr);
        const pid_t guest = fork();
        ASSERT_GE(guest, 0);
        if (guest == 0) {
            close(sync[1]);
            close(report[0]);
            std::string text;
            {
                GameProcess game;
                if (game.Start()) text = Describe(game.Play(scenario, false, port, sync[0], guestDir));
                else text = "error the guest game did not start\n";
                game.Stop();
            }
            const ssize_t written = write(report[1], text.data(), text.size());
            _exit(written == ssize_t(text.size()) ? 0 : 1);
        }
        close(sync[0]);
        close(report[1]);
        GameOutcome hostRun;
        {
            GameProcess game;
            if (game.Start()) hostRun = game.Play(scenario, true, port, sync[1], hostDir);
            game.Stop();
        }
        close(sync[1]);
        const GameOutcome guestRun = Parse(ReadAll(report[0]));
        close(report[0]);
        int status = -1;
        waitpid(guest, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ASSERT_EQ(hostRun.error, "") << Describe(hostRun) << Describe(guestRun);
        ASSERT_EQ(guestRun.error, "") << Describe(hostRun) << Describe(guestRun);
        EXPECT_GE(hostRun.lines.size(), 3u);
        for (const char* letter = scenario.host.mustHappen; *letter; ++letter)
            EXPECT_NE(hostRun.events.find(*letter), std::string::npos) << "the host did not " << *letter;
        for (const char* letter = scenario.guest.mustHappen; *letter; ++letter)
            EXPECT_NE(guestRun.events.find(*letter), std::string::npos) << "the guest did not " << *letter;
        EXPECT_EQ(guestRun.lines, hostRun.lines);
        // A win on one side is a loss on the other.
        EXPECT_EQ(guestRun.result, hostRun.result == 0 ? 0 : 3 - hostRun.result);
        for (const GameOutcome* run : {static_cast<const GameOutcome*>(&hostRun), &guestRun}) {
            EXPECT_EQ(run->playedLines, hostRun.lines) << "the game's own playback of " << run->replay;
            EXPECT_EQ(run->playedResult, run->result) << "the game's own playback of " << run->replay;
            const GameOutcome played = PlayBack(run->replay);
            EXPECT_EQ(played.error, "") << run->replay;
            EXPECT_EQ(played.lines, hostRun.lines) << run->replay;
            EXPECT_EQ(played.result, run->result) << run->replay;
        }
    }
}

}  // namespace
