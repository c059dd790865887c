// The game's battle scene plays a network battle on loopback against
// battle-sim (another process running the rules headless), in both roles, to
// a normal end: both print the same per-turn lines (the hashes as the host
// sees the battle), and battle-sim ends with exit 0 and its result line; the
// replay battle-sim recorded (as host or as guest), the first battle of its
// process, holds every slot as the set-up filled it and plays back to the same
// lines and result in battle-sim and in the game. The
// hashes leave out what only the pictures keep in the battlers (sprite state,
// HP bar widths), which the scene moves as it draws and battle-sim never does.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "battle/battle_phase.h"
#include "battle/battle_runner.h"
#include "battle/battle_state.h"
#include "battle/skill_usability.h"
#include "battle_net/battle_records.h"
#include "battle_scene/battle_scene.h"
#include "battle_net/command_exchange.h"
#include "battle_scene/command_menu.h"
#include "battle_net/network_session.h"
#include "battle_net/replay_files.h"
#include "support/network_fixture.h"
#include "data/battle_command_ids.h"
#include "data/item_ids.h"
#include "data/progress.h"
#include "data/scrambler.h"
#include "framework/scenes.h"
#include "menus/menu_screen.h"
#include "menus/party_menu.h"
#include "platform/network.h"
#include "platform/system.h"
#include "support/fake_network.h"
#include "support/demo_game.h"

namespace {

uint32_t FreeRules() { return 1; }

std::vector<std::string> TurnLines(const std::string& output) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < output.size()) {
        size_t end = output.find('\n', at);
        if (end == std::string::npos) end = output.size();
        const std::string line = output.substr(at, end - at);
        if (line.rfind("turn ", 0) == 0) lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// Every slot of the two sides a replay recorded holds what the battle's
// set-up filled in: the start item is its doll's held item, nothing is used
// up, and the mark is 1 for a living doll and 3 for none.
void ExpectRecordedSlotsAsSetUp(const std::string& replay) {
    std::ifstream in(replay, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const size_t at = 40 + 2 * sizeof(BattlePartyRecord);
    ASSERT_GE(bytes.size(), at + 2 * kBattleSideBytes);
    for (int s = 0; s < 2; ++s) {
        BattleSide side{};
        ASSERT_TRUE(ReadBattleSide(bytes.data() + at + s * kBattleSideBytes, kBattleSideBytes, side));
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE("side " + std::to_string(s) + " slot " + std::to_string(i));
            const BattleSlot& slot = side.slots[i];
            PuppetRecord doll{};
            DecodePuppetRecord(&slot.puppet.stored, &doll);
            EXPECT_EQ(slot.startItem, doll.heldItem);
            EXPECT_EQ(slot.consumedItem, 0);
            EXPECT_EQ(slot.partyMark, doll.species != 0 && slot.puppet.hp > 0 ? 1 : 3);
        }
    }
}

class AgainstBattleSim : public BattleSceneTest {
protected:
    FILE* sim = nullptr;
    uint32_t (*savedRules)() = nullptr;

    void SetUp() override {
        BattleSceneTest::SetUp();
        // Three puppets, as the rules ask; the first (a shade whose second
        // skill raises its defence) outlasts battle-sim's first.
        GivePartyDoll(0, 5, 100);
        GivePartyDoll(1, 2, 20);
        GivePartyDoll(2, 3, 20);
        std::strcpy(Progress.playerName, "Aki");
        Progress.networkTeam = 0;
        Progress.netShowName = 1;
        Progress.netNicknameOption = 1;
        Progress.netSaveReplays = 0;
        Progress.netRecording = 0;
        savedRules = GetNetworkSessionLink().ruleSet;
        GetNetworkSessionLink().ruleSet = FreeRules;
        UseFakeNetwork(false);
        NetworkSession = NetworkSessionRecord{};
    }
    void TearDown() override {
        if (sim) pclose(sim);
        GetNetworkSessionLink().ruleSet = savedRules;
        TearDownNetworkSession();
        BattleSceneTest::TearDown();
    }

    // battle-sim records its replay of the battle here.
    std::string SimReplays() const { return folder.path + "/sim-replays"; }
    void StartSim(const std::string& role) {
        const std::string command = std::string(BATTLE_SIM_PATH) + " --data " + DemoGameFolder() + " " + role +
                                    " --record " + SimReplays();
        sim = popen(command.c_str(), "r");
        ASSERT_NE(sim, nullptr);
    }
    std::string SimLine() {
        char line[256] = "";
        if (!std::fgets(line, sizeof line, sim)) return "";
        return line;
    }
    // The rest of battle-sim's output and its exit status.
    std::string SimRest(int& status) {
        std::string out;
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, sim)) > 0;) out.append(buffer, n);
        status = pclose(sim);
        sim = nullptr;
        return out;
    }

    // The session and the pick of three puppets, as battle-sim makes them; a
    // host listens before battle-sim is started with `simRole`.
    void Connect(NetworkKind kind, const std::string& simRole = "") {
        StartNetworkSession(kind);
        if (kind == NetworkHost) { ASSERT_EQ(PreparePortListenNetWork(int(Progress.listenPort)), 0); }
        if (!simRole.empty()) StartSim(simRole);
        int step = NetworkWaiting;
        for (int i = 0; i < 3000 && step == NetworkWaiting; ++i) {
            step = NetworkSessionStep();
            if (step == NetworkWaiting) WaitForPeerBytes();
        }
        ASSERT_EQ(step, NetworkSucceeded) << NetworkSession.errorCode;
        NetworkSession.pickCount = 3;
        for (uint8_t i = 0; i < 3; ++i) NetworkSession.picks[i] = i;
        int picked = 1;
        for (int i = 0; i < 3000 && picked == 1; ++i) {
            picked = ExchangePickedParty();
            if (picked == 1) WaitForPeerBytes();
        }
        ASSERT_EQ(picked, 0);
    }

    // The battle in the scene, the player choosing its first skill each turn
    // but the second at turn 2 (and surrendering at turn `surrenderAt`, 0
    // never); the per-turn lines as battle-sim prints them.
    std::vector<std::string> PlayBattle(int surrenderAt) {
        return PlayBattle([this, surrenderAt](int turn) {
            if (turn == surrenderAt) {
                Press(ButtonLeft);  // to "run"
                Press(ButtonConfirm);
                FramesUntil([] { return CommandMenuState.step == CommandStepSurrenderQuestion; }, 100);
                Press(ButtonRight);
                Press(ButtonConfirm);
            } else {
                Press(ButtonConfirm);
                // The menu remembers the last skill's place.
                if (turn == 2 || turn == 3) Press(ButtonRight);
                Press(ButtonConfirm);
            }
        });
    }
    // The battle with `decide` making the player's choice at each turn's top
    // menu.
    std::vector<std::string> PlayBattle(const std::function<void(int turn)>& decide) {
        StartBattle(NetworkScene, BattleNetwork, 0, BattlePartyRecords.ownPicked.sharedSeed, 0);
        return BattleLines(decide);
    }
    // The started battle run to its end in the scene; its per-turn lines.
    std::vector<std::string> BattleLines(const std::function<void(int turn)>& decide = nullptr) {
        CurrentScene = BattleScene;
        std::vector<std::string> lines;
        char line[96];
        int lastTurn = 0;
        for (int frame = 0; frame < 200000 && CurrentScene == BattleScene; ++frame) {
            const BattleState& state = GetBattleState();
            if (decide && CommandMenuState.step == CommandStepTop &&
                GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseCommand)) {
                decide(state.turnCount);
            } else {
                Frames(1);
            }
            if (state.turnCount != lastTurn) {
                if (lastTurn > 0) {
                    std::snprintf(line, sizeof line, "turn %d draws %d hash %016" PRIx64, lastTurn, state.randomDraws,
                                  HashBattleSidesAsHostSees());
                    lines.push_back(line);
                }
                lastTurn = state.turnCount;
            }
            if (CommandExchange.turnStep == TurnStepAwaitPeerWord ||
                CommandExchange.commandStep == CommandExchangeAwaitPeer)
                WaitForPeerBytes();
        }
        EXPECT_NE(CurrentScene, BattleScene) << "the battle did not end";
        std::snprintf(line, sizeof line, "turn %d draws %d hash %016" PRIx64, lastTurn, GetBattleState().randomDraws,
                      HashBattleSidesAsHostSees());
        lines.push_back(line);
        return lines;
    }

    void ExpectSameBattle(const std::vector<std::string>& game) {
        int status = -1;
        const std::string out = SimRest(status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
        EXPECT_NE(out.find("\nresult "), std::string::npos) << out;
        EXPECT_GE(game.size(), 3u);
        EXPECT_EQ(TurnLines(out), game) << out;
        // Its replay plays back to the same battle and result.
        std::string replay;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(SimReplays(), ec))
            if (entry.path().extension() == ".rep") replay = entry.path().string();
        ASSERT_NE(replay, "") << out;
        // battle-sim recorded the first battle of its process.
        ExpectRecordedSlotsAsSetUp(replay);
        FILE* playback =
            popen((std::string(BATTLE_SIM_PATH) + " --data " + DemoGameFolder() + " --replay " + replay).c_str(), "r");
        ASSERT_NE(playback, nullptr);
        std::string played;
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, playback)) > 0;) played.append(buffer, n);
        const int playedStatus = pclose(playback);
        EXPECT_TRUE(WIFEXITED(playedStatus) && WEXITSTATUS(playedStatus) == 0) << played;
        EXPECT_EQ(TurnLines(played), game) << played;
        const std::string result = out.substr(out.rfind("\nresult "));
        EXPECT_EQ(played.substr(played.rfind("\nresult ")), result) << played;
        // And the game plays it back to them too, from battle-sim's side.
        SetReplayHostFolder(SimReplays());
        ASSERT_EQ(OpenReplayFile(std::filesystem::path(replay).filename().c_str(), ReplayPlayback), 1);
        ASSERT_TRUE(ReadReplayRecords(BattlePartyRecords.ownPicked, BattlePartyRecords.peerPicked));
        StartBattle(NetworkScene, BattleReplay, 0, BattlePartyRecords.ownPicked.sharedSeed, 0);
        EXPECT_EQ(BattleLines(), game);
        EXPECT_EQ("\nresult " + std::to_string(GetBattleState().lastBattleResult), result.substr(0, 9));
        CloseReplayFile();
        SetReplayHostFolder("");
    }
};

TEST_F(AgainstBattleSim, TheGameJoinsBattleSimAndWins) {
    GivePartyDoll(0, 3, 100, kPinchFoDefItem);  // a strong striker, whose item the recorded sides show
    StartSim("--host 0");
    const std::string first = SimLine();
    int port = 0;
    ASSERT_EQ(std::sscanf(first.c_str(), "listening on %d", &port), 1) << first;
    const uint8_t loopback[4] = {127, 0, 0, 1};
    std::memcpy(NetworkSession.targetAddress, loopback, 4);
    Progress.listenPort = uint32_t(port);
    Connect(NetworkDirect);
    if (HasFatalFailure()) return;
    const std::vector<std::string> lines = PlayBattle(0);
    EXPECT_EQ(GetBattleState().lastBattleResult, 1);
    ExpectSameBattle(lines);
}

TEST_F(AgainstBattleSim, BattleSimJoinsTheGameWhichSurrendersAtTheFourthTurn) {
    const int port = PickFreeTcpPort();
    ASSERT_GT(port, 0);
    Progress.listenPort = uint32_t(port);
    Connect(NetworkHost, "--connect 127.0.0.1:" + std::to_string(port));
    if (HasFatalFailure()) return;
    const std::vector<std::string> lines = PlayBattle(4);
    EXPECT_EQ(GetCommandPacket(0).leaveFlag, 1);
    ExpectSameBattle(lines);
}

// The decision clock runs out with the cursor on each of the top menu's
// commands, on the surrender question and in the party menu of a switch: each
// time the player fights with the first skill that can be used, as a chosen
// skill does (its SP spent, its slot the last used), and says so in the
// packet battle-sim receives.
TEST_F(AgainstBattleSim, ALapsedTimeLimitFightsWithTheFirstUsableSkillWhereverTheCursorIs) {
    struct FixedHostSeed {
        uint32_t (*unpredictable)() = HostSessionSeed;
        FixedHostSeed() { HostSessionSeed = [] { return 5u; }; }
        ~FixedHostSeed() { HostSessionSeed = unpredictable; }
    } fixedSeed;
    const int port = PickFreeTcpPort();
    ASSERT_GT(port, 0);
    Progress.listenPort = uint32_t(port);
    Connect(NetworkHost, "--connect 127.0.0.1:" + std::to_string(port));
    if (HasFatalFailure()) return;
    // Turn t lapses where kLapses[t - 1] says; the next surrenders.
    struct Where {
        int cursor;
        CommandMenuStep step;  // confirmed on the cursor, the menu waits here
    };
    constexpr Where kLapses[] = {{BattleCommandFight, CommandStepTop},
                                 {BattleCommandParty, CommandStepTop},
                                 {BattleCommandBag, CommandStepTop},
                                 {BattleCommandRun, CommandStepTop},
                                 {BattleCommandRun, CommandStepSurrenderQuestion},
                                 {BattleCommandParty, CommandStepPartyChosen}};
    constexpr int kLapseCount = int(std::size(kLapses));
    struct Lapse {
        uint8_t active = 0;
        int slot = -1;
        uint8_t sp = 0;
    } last;
    int lapsed = 0, checked = 0;
    const std::vector<std::string> lines = PlayBattle([&](int turn) {
        Battler& own = GetBattler(0);
        const CommandPacket& packet = GetCommandPacket(0);
        if (last.slot >= 0 && GetBattleSide(0).activeIndex == last.active) {
            SCOPED_TRACE("after the lapse of turn " + std::to_string(turn - 1));
            EXPECT_EQ(own.lastUsedSlot, last.slot);
            EXPECT_LT(own.skillSP[last.slot], last.sp);
            ++checked;
        }
        last = Lapse{};
        SCOPED_TRACE("turn " + std::to_string(turn));
        const Where where = turn <= kLapseCount ? kLapses[turn - 1] : Where{BattleCommandRun, CommandStepTop};
        for (int i = 0; i < 4 && packet.menuCommand != where.cursor; ++i) Press(ButtonRight);
        ASSERT_EQ(packet.menuCommand, where.cursor);
        if (turn > kLapseCount) {  // and then the player surrenders
            Press(ButtonConfirm);
            FramesUntil([] { return CommandMenuState.step == CommandStepSurrenderQuestion; }, 100);
            Press(ButtonRight);
            Press(ButtonConfirm);
            return;
        }
        if (where.step != CommandStepTop) {
            Press(ButtonConfirm);
            const auto waiting = [&] {
                return where.step == CommandStepPartyChosen
                           ? CurrentScene == PartyMenuScene && PartyMenu.life.state == MenuInput
                           : CommandMenuState.step == where.step;
            };
            ASSERT_GT(FramesUntil(waiting, 300), 0);
        }
        int slot = 0;
        while (slot < 4 && CheckSkillUsable(own, slot, 0, own.ability) != SkillUsable) ++slot;
        ASSERT_LT(slot, 4);
        last = {GetBattleSide(0).activeIndex, slot, own.skillSP[slot]};
        AdvanceFakeClock(int64_t(kCommandTimeLimitMs) * 1000);
        ASSERT_GT(FramesUntil([] { return CommandMenuState.step > CommandStepDecided; }, 300), 0);
        EXPECT_EQ(packet.menuCommand, BattleCommandFight);
        EXPECT_EQ(packet.argument, slot);
        EXPECT_EQ(packet.leaveFlag, 0);
        EXPECT_EQ(packet.switchSlot, 255);
        EXPECT_EQ(own.commandArg, slot);
        EXPECT_EQ(own.chosenSkill, own.skills[slot]);
        ++lapsed;
    });
    EXPECT_EQ(lapsed, kLapseCount);
    EXPECT_EQ(checked, kLapseCount);
    EXPECT_EQ(GetBattleState().turnCount, kLapseCount + 1);
    EXPECT_EQ(GetBattleState().lastBattleResult, 2);  // by the surrender, not a refused packet
    ExpectSameBattle(lines);
}

}  // namespace
