// Network battles in lock-step over the fake network, their replays, and the
// ways a peer or a replay can end them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "battle/battle_phase.h"
#include "battle/battle_runner.h"
#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/battler.h"
#include "battle/command_packet.h"
#include "battle_net/battle_records.h"
#include "battle_scene/battle_resources.h"
#include "battle_scene/battle_scene.h"
#include "battle_net/command_exchange.h"
#include "battle_scene/command_menu.h"
#include "battle_net/network_session.h"
#include "battle_net/replay_files.h"
#include "support/battle_scene_fixture.h"
#include "data/item_ids.h"
#include "data/progress.h"
#include "data/puppet_make.h"
#include "data/scrambler.h"
#include "framework/scenes.h"
#include "framework/typewriter.h"
#include "platform/draw.h"
#include "platform/system.h"
#include "platform/files.h"
#include "platform/network.h"
#include "support/fake_network.h"

namespace {

uint64_t SidesHash() {
    uint64_t h = 1469598103934665603ull;
    uint8_t bytes[kBattleSideBytes];
    for (int s = 0; s < 2; ++s) {
        WriteBattleSide(GetBattleSide(s), bytes);
        for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    }
    return h;
}

const TurnSyncWord kWord{int32_t(kBattleDataVersion)};

class NetworkBattle : public BattleSceneTest {
protected:
    int peer = -1;

    void SetUp() override {
        BattleSceneTest::SetUp();
        Progress.netSaveReplays = 0;  // a test records a replay only where it opens one itself
        uint16_t species = 2;
        for (BattlePartyRecord* r : {&BattlePartyRecords.ownPicked, &BattlePartyRecords.peerPicked}) {
            *r = BattlePartyRecord{};  // nothing of an earlier test's session fields
            InitBattlePartyRecord(*r);
            ClearBattlePartyRecord(*r);
            std::strcpy(r->gameId, kBattleGameId);
            r->dataVersion = kBattleDataVersion;
            r->recordKind = 2;
            r->sharedSeed = 77;
            PuppetRecord doll{};
            MakePuppet(0, &doll, species++, 30);
            EncodePuppetRecord(&r->puppets[0], &doll);
        }
        std::strcpy(BattlePartyRecords.peerPicked.name, "Rin");
        peer = ConnectFakePeer();
    }

    void Start(BattleType type = BattleNetwork) {
        StartBattle(NetworkScene, type, 0, BattlePartyRecords.ownPicked.sharedSeed, 0);
        CurrentScene = BattleScene;
    }
    // A battle started with a replay recorded: the file's name, closed after
    // the battle's start wrote its records and sides.
    std::string StartRecorded() {
        EXPECT_EQ(OpenReplayFile(nullptr, ReplayRecording), 1);
        WriteReplay(&BattlePartyRecords.ownPicked, sizeof(BattlePartyRecord));
        WriteReplay(&BattlePartyRecords.peerPicked, sizeof(BattlePartyRecord));
        Start();
        const std::string name = OpenReplayName();
        CloseReplayFile();
        return name;
    }
    uint8_t Phase() const { return GetBattlePhaseQueue()[0]; }
    // Frames with the fake network keeping pace, until `done` holds.
    template <class F>
    bool Until(F done, int limit) {
        for (int i = 0; i < limit; ++i) {
            AdvanceFakeNetwork();
            Frames(1);
            if (done()) return true;
        }
        return false;
    }
    // The peer's last decision: each later decision of the turn (the two
    // switch phases, replacements) answers with it, under the transport
    // fields of the packet the own side sent, as the peer's program does.
    CommandPacket lastAnswer{};
    std::vector<uint8_t> pending;
    // Answers every packet the own side has sent so far.
    void AnswerDecisions() {
        const std::vector<uint8_t> bytes = FakeNetPeerTake(peer);
        pending.insert(pending.end(), bytes.begin(), bytes.end());
        while (pending.size() >= sizeof(CommandPacket)) {
            CommandPacket own{};
            std::memcpy(&own, pending.data(), sizeof own);
            pending.erase(pending.begin(), pending.begin() + sizeof own);
            CommandPacket answer = lastAnswer;
            answer.dataVersion = own.dataVersion;
            answer.phase = own.phase;
            answer.turn = own.turn;
            answer.sequence = own.sequence;
            FakeNetPeerSend(peer, &answer, sizeof answer);
        }
    }
    // Runs the turn's later decisions, the peer answering each, up to the
    // next turn start.
    void ToTurnStart() {
        ASSERT_TRUE(Until(
            [this] {
                AnswerDecisions();
                return Phase() == uint8_t(BattlePhase::PhaseTurnStart);
            },
            3000));
        pending.clear();
    }
    // The own side fights with its first skill; answers the packet it sent.
    CommandPacket ChooseFirstSkill() {
        EXPECT_TRUE(Until([] { return CommandMenuState.step == CommandStepTop; }, 400));
        Press(ButtonConfirm);
        Press(ButtonConfirm);
        EXPECT_GT(FramesUntil([] { return CommandMenuState.step == CommandStepExchange; }, 50), 0);
        Frames(1);
        std::vector<uint8_t> bytes = FakeNetPeerTake(peer);
        if (bytes.size() == sizeof(CommandPacket) + 4) bytes.erase(bytes.begin(), bytes.begin() + 4);
        CommandPacket own{};
        EXPECT_EQ(bytes.size(), sizeof own);
        if (bytes.size() == sizeof own) std::memcpy(&own, bytes.data(), sizeof own);
        return own;
    }
    // The peer's answer to `own`: its first skill.
    CommandPacket Answer(const CommandPacket& own) {
        CommandPacket p = own;
        p.menuCommand = 0;
        p.argument = 0;
        p.skillId = GetBattler(1).skills[0];
        p.switchKind = 0;
        lastAnswer = p;
        return p;
    }
    void PlayTurn(int delay = 0) {
        FakeNetPeerSend(peer, &kWord, 4, delay);
        EXPECT_TRUE(Until([this] { return Phase() == uint8_t(BattlePhase::PhaseCommand); }, 100));
        const CommandPacket own = ChooseFirstSkill();
        const CommandPacket answer = Answer(own);
        const uint8_t* b = reinterpret_cast<const uint8_t*>(&answer);
        FakeNetPeerSend(peer, b, 10, 0);
        FakeNetPeerSend(peer, b + 10, 19, 3);
        for (int i = 0; i < 5; ++i) {
            AdvanceFakeNetwork();
            Frames(1);
        }
        EXPECT_EQ(GetBattler(1).chosenSkill, answer.skillId);
        EXPECT_EQ(GetBattler(1).commandArg, 0);
    }
    // Runs frames (the fake network keeping pace) until the battle leaves.
    std::vector<std::string> RunToEnd(int limit = 2000) {
        std::vector<std::string> texts;
        for (int i = 0; i < limit && CurrentScene == BattleScene; ++i) {
            AdvanceFakeNetwork();
            Frames(1);
            const std::string t = ShownMessageLines();
            if (!t.empty() && (texts.empty() || texts.back() != t)) texts.push_back(t);
        }
        return texts;
    }
    static bool Shown(const std::vector<std::string>& texts, const std::string& what) {
        for (const std::string& t : texts)
            if (t.find(what) != std::string::npos) return true;
        return false;
    }
};

TEST_F(NetworkBattle, TurnsRunInLockStepWithSplitAndDelayedDelivery) {
    Start();
    ToTurnStart();
    Frames(1);
    EXPECT_EQ(FakeNetPeerTake(peer), std::vector<uint8_t>({0x57, 0x56, 0, 0}));  // 22103
    for (int i = 0; i < 20; ++i) Frames(1);
    EXPECT_EQ(Phase(), uint8_t(BattlePhase::PhaseTurnStart));  // waiting for the peer's word
    EXPECT_NE(ShownMessageLines().find("Standby..."), std::string::npos);
    FakeNetPeerSend(peer, &kWord, 4, 2);
    AdvanceFakeNetwork();
    AdvanceFakeNetwork();
    Frames(1);
    EXPECT_EQ(Phase(), uint8_t(BattlePhase::PhaseCommand));
    const CommandPacket own = ChooseFirstSkill();
    EXPECT_EQ(own.phase, 6);
    EXPECT_EQ(own.turn, 1);
    EXPECT_EQ(own.sequence, 1);
    EXPECT_EQ(own.dataVersion, kBattleDataVersion);
    EXPECT_EQ(own.skillId, GetBattler(0).skills[0]);
    EXPECT_EQ(CommandMenuState.step, 52);  // no answer yet
    const CommandPacket answer = Answer(own);
    FakeNetPeerSend(peer, &answer, 29);
    AdvanceFakeNetwork();
    Frames(1);
    EXPECT_EQ(GetBattler(1).chosenSkill, answer.skillId);
    EXPECT_EQ(GetCommandPacket(1).skillId, answer.skillId);
    // The next turn starts with the next word.
    ToTurnStart();
    Frames(1);
    EXPECT_EQ(FakeNetPeerTake(peer).size(), 4u);
    PlayTurn(3);
    EXPECT_EQ(GetBattleState().turnCount, 2);
}

TEST_F(NetworkBattle, APacketThatDisagreesEndsTheBattleWithACommunicationError) {
    Start();
    ToTurnStart();
    FakeNetPeerSend(peer, &kWord, 4);
    CommandPacket wrong = Answer(ChooseFirstSkill());
    wrong.sequence = 2;
    FakeNetPeerSend(peer, &wrong, 29);
    // The error is shown, then the decision ends with the peer leaving; the
    // turn's rules then end the battle.
    std::vector<std::string> texts;
    for (int i = 0; i < 400 && CommandMenuState.step == CommandStepExchange; ++i) {
        AdvanceFakeNetwork();
        Frames(1);
        texts.push_back(ShownMessageLines());
    }
    EXPECT_TRUE(Shown(texts, "A communication error occurred."));
    EXPECT_EQ(GetCommandPacket(1).leaveFlag, 1);
}

TEST_F(NetworkBattle, APacketWithAFieldOutOfRangeIsRefused) {
    Start();
    ToTurnStart();
    FakeNetPeerSend(peer, &kWord, 4);
    CommandPacket wrong = Answer(ChooseFirstSkill());
    wrong.argument = 9;
    FakeNetPeerSend(peer, &wrong, 29);
    EXPECT_TRUE(Shown(RunToEnd(), "A communication error occurred."));
    EXPECT_NE(GetBattler(1).commandArg, 9);
}

// A peer's slot is checked where it is used: its switch in the command phase,
// its replacement at the switch and after a faint. Its first puppet (level 1)
// falls to the own level-60 puppet's first hit; its second can come out; slot
// 5 is empty. Each slot that can't be used ends the battle with the
// communication error within a bounded number of frames.
TEST_F(NetworkBattle, APeerSlotThatCantBeUsedEndsTheBattleWithACommunicationError) {
    struct Case {
        const char* what;
        uint8_t switchKind, commandSlot, laterSlot;
        bool refused;
    };
    const Case cases[] = {
        {"a switch to an empty slot", 1, 5, 5, true},
        {"a switch to the puppet already out", 1, 0, 0, true},
        {"a switch whose replacement is an empty slot", 1, 1, 5, true},
        {"a switch whose replacement is the puppet leaving", 1, 1, 0, true},
        {"a forced-switch kind in the command phase", 2, 1, 1, true},
        {"a switch to a puppet that can come out", 1, 1, 1, false},
        {"no replacement after a faint", 0, 255, 255, true},
        {"the fainted puppet as its replacement", 0, 255, 0, true},
        {"an empty slot as its replacement", 0, 255, 5, true},
        {"a puppet that can come out as its replacement", 0, 255, 1, false},
    };
    constexpr int kFrameBound = 1500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PuppetRecord doll{};
        MakePuppet(0, &doll, 2, 60);
        EncodePuppetRecord(&BattlePartyRecords.ownPicked.puppets[0], &doll);
        MakePuppet(0, &doll, 3, 1);
        EncodePuppetRecord(&BattlePartyRecords.peerPicked.puppets[0], &doll);
        MakePuppet(0, &doll, 4, 5);
        EncodePuppetRecord(&BattlePartyRecords.peerPicked.puppets[1], &doll);
        peer = ConnectFakePeer();
        pending.clear();
        Start();
        ToTurnStart();
        FakeNetPeerSend(peer, &kWord, 4);
        CommandPacket answer = Answer(ChooseFirstSkill());
        answer.switchKind = c.switchKind;
        answer.menuCommand = c.switchKind == 1 ? 1 : 0;
        answer.switchSlot = c.commandSlot;
        FakeNetPeerSend(peer, &answer, 29);
        lastAnswer = answer;
        lastAnswer.switchSlot = c.laterSlot;  // every later decision of the turn
        std::vector<std::string> texts;
        int frames = 0;
        for (; frames < kFrameBound && CurrentScene == BattleScene; ++frames) {
            AnswerDecisions();
            AdvanceFakeNetwork();
            Frames(1);
            const std::string t = ShownMessageLines();
            if (!t.empty() && (texts.empty() || texts.back() != t)) texts.push_back(t);
            if (!c.refused && Shown(texts, "Rin sent out")) break;
        }
        EXPECT_EQ(Shown(texts, "A communication error occurred."), c.refused);
        if (c.refused) {
            EXPECT_NE(CurrentScene, BattleScene) << "still in the battle after " << frames << " frames";
            EXPECT_FALSE(Shown(texts, "Rin sent out")) << "nobody may come out";
        } else {
            EXPECT_TRUE(Shown(texts, "Rin sent out"));
        }
        FakeNetPeerClose(peer);
        RunToEnd();
    }
}

// The peer's first command read by the game's scene and by the rules run
// headless with the same exchange (as battle-sim plays): its switch kind alone
// says whether it switches, whatever its menu command, and a skill slot it
// doesn't have is refused by both with the communication error. A turn both
// play ends with the same draws and sides.
TEST_F(NetworkBattle, ThePeersCommandIsReadAlikeByTheSceneAndHeadless) {
    struct Case {
        const char* what;
        int32_t menuCommand, argument;
        uint8_t switchKind, switchSlot;
        bool refused;
        uint8_t peerActive;  // after the first turn
    };
    const Case cases[] = {
        {"the party menu's command with a skill's switch kind", 1, 0, 0, 1, false, 0},
        {"the fight command with a switch's kind", 0, -1, 1, 1, false, 1},
        {"a skill slot its puppet doesn't have", 0, 3, 0, 255, true, 0},
    };
    // The peer's puppet is the faster, so its switch step comes first.
    PuppetRecord doll{};
    MakePuppet(0, &doll, 3, 60);
    EncodePuppetRecord(&BattlePartyRecords.peerPicked.puppets[0], &doll);
    MakePuppet(0, &doll, 4, 30);
    EncodePuppetRecord(&BattlePartyRecords.peerPicked.puppets[1], &doll);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto answer = [&c](const CommandPacket& own) {
            CommandPacket p = own;
            p.menuCommand = c.menuCommand;
            p.argument = c.argument;
            p.skillId = c.argument >= 0 ? GetBattler(1).skills[c.argument] : 0;
            p.switchKind = c.switchKind;
            p.switchSlot = c.switchSlot;
            return p;
        };
        // The scene.
        peer = ConnectFakePeer();
        pending.clear();
        Start();
        ToTurnStart();
        FakeNetPeerSend(peer, &kWord, 4);
        lastAnswer = answer(ChooseFirstSkill());  // also its later decisions
        FakeNetPeerSend(peer, &lastAnswer, sizeof lastAnswer);
        std::vector<std::string> texts;
        for (int i = 0; i < 1500 && CurrentScene == BattleScene && GetBattleState().turnCount < 2; ++i) {
            AnswerDecisions();
            AdvanceFakeNetwork();
            Frames(1);
            const std::string t = ShownMessageLines();
            if (!t.empty() && (texts.empty() || texts.back() != t)) texts.push_back(t);
        }
        EXPECT_EQ(Shown(texts, "A communication error occurred."), c.refused);
        EXPECT_EQ(GetBattleSide(1).activeIndex, c.peerActive);
        // A new turn: the peer's menu command is not taken as this turn's.
        if (!c.refused) {
            EXPECT_EQ(GetCommandPacket(1).menuCommand, 0);
        }
        const int sceneDraws = GetBattleState().randomDraws;
        const uint64_t sceneHash = HashBattleSides();
        FakeNetPeerClose(peer);
        RunToEnd();

        // Headless, the own side playing its first skill.
        peer = ConnectFakePeer();
        ResetBattleSceneServices();
        StartHeadlessNetworkBattle();
        std::vector<uint8_t> sent;
        for (int i = 0; i < 1500 && GetBattlePhaseQueue()[0] != uint8_t(BattlePhase::PhaseReturnScene) &&
                        GetBattleState().turnCount < 2;
             ++i) {
            RunExchangedBattleFrame(nullptr);
            const std::vector<uint8_t> bytes = FakeNetPeerTake(peer);
            sent.insert(sent.end(), bytes.begin(), bytes.end());
            while (sent.size() >= 4 && std::memcmp(sent.data(), &kWord, 4) == 0) {
                FakeNetPeerSend(peer, &kWord, 4);
                sent.erase(sent.begin(), sent.begin() + 4);
            }
            if (sent.size() >= sizeof(CommandPacket)) {
                CommandPacket own{};
                std::memcpy(&own, sent.data(), sizeof own);
                sent.erase(sent.begin(), sent.begin() + sizeof own);
                const CommandPacket p = answer(own);
                FakeNetPeerSend(peer, &p, sizeof p);
            }
            AdvanceFakeNetwork();
        }
        EXPECT_EQ(CommandExchange.peerGone, c.refused ? 1 : 0);
        EXPECT_EQ(GetBattleSide(1).activeIndex, c.peerActive);
        if (!c.refused) {
            EXPECT_EQ(GetCommandPacket(1).menuCommand, 0);
            EXPECT_EQ(GetBattleState().randomDraws, sceneDraws);
            EXPECT_EQ(HashBattleSides(), sceneHash);
        }
        FakeNetPeerClose(peer);
    }
}

// A rampage whose slot has no SP left ends in its side's own choice; here the
// peer's side ends it when the peer's command arrives, and keeps it while the
// slot has SP, so both programs go on with the same counter.
TEST_F(NetworkBattle, APeersRampageEndsHereAsItEndsInThePeersChoice) {
    for (const uint8_t sp : {uint8_t(0), uint8_t(5)}) {
        SCOPED_TRACE(int(sp));
        peer = ConnectFakePeer();
        pending.clear();
        Start();
        ToTurnStart();
        Battler& foe = GetBattler(1);
        foe.drunkTurns = 2;
        foe.commandArg = 0;
        foe.skillSP[0] = BattlerSlot(foe).spLeft[0] = sp;
        FakeNetPeerSend(peer, &kWord, 4);
        const CommandPacket answer = Answer(ChooseFirstSkill());
        FakeNetPeerSend(peer, &answer, sizeof answer);
        EXPECT_TRUE(Until([this] { return Phase() != uint8_t(BattlePhase::PhaseCommand); }, 50));
        EXPECT_EQ(GetBattler(1).drunkTurns, sp == 0 ? 0 : 2);
        FakeNetPeerClose(peer);
        RunToEnd();
    }
}

TEST_F(NetworkBattle, APeerOfAnotherVersionFailsAtTheFirstTurnStart) {
    Start();
    const TurnSyncWord other{22102};
    FakeNetPeerSend(peer, &other, 4);
    const std::vector<std::string> texts = RunToEnd();
    EXPECT_TRUE(Shown(texts, "An error has occurred."));
    EXPECT_EQ(GetCommandPacket(1).leaveFlag, 1);
}

TEST_F(NetworkBattle, APeerLostAtEachWaitEndsTheBattle) {
    // At the turn start.
    Start();
    ToTurnStart();
    FakeNetPeerClose(peer);
    EXPECT_TRUE(Shown(RunToEnd(), "Disconnected from server."));
    // While waiting for the peer's command.
    peer = ConnectFakePeer();
    Start();
    ToTurnStart();
    FakeNetPeerSend(peer, &kWord, 4);
    ChooseFirstSkill();
    FakeNetPeerClose(peer);
    EXPECT_TRUE(Shown(RunToEnd(), "Disconnected from server."));
    EXPECT_EQ(GetCommandPacket(1).leaveFlag, 1);
}

// The peer's last word or command can come in together with its close at any
// of the wait's calls to the network, also between its look at the waiting
// bytes and its look at the link: the wait reads them all the same, and only
// a wait left without them ends in "Disconnected from server.".
TEST_F(NetworkBattle, ThePeersLastBytesAreReadWhenItsCloseComesWithThem) {
    // A frame's wait makes three calls; the fourth is the next frame's first.
    for (int query = 1; query <= 4; ++query) {
        SCOPED_TRACE("arriving at call " + std::to_string(query));
        peer = ConnectFakePeer();
        Start();
        ToTurnStart();
        Frames(1);  // the own word goes out; the wait for the peer's begins
        ASSERT_EQ(CommandExchange.turnStep, TurnStepAwaitPeerWord);
        FakeNetPeerTake(peer);
        FakeNetPeerSendAtQuery(peer, &kWord, 4, query);
        FakeNetPeerClose(peer);
        for (int frame = 0; frame < 2 && Phase() == uint8_t(BattlePhase::PhaseTurnStart); ++frame) Frames(1);
        EXPECT_EQ(Phase(), uint8_t(BattlePhase::PhaseCommand));
        EXPECT_EQ(GetCommandPacket(1).leaveFlag, 0);

        // A fresh link carries the rest of the turn, up to the same end.
        peer = ConnectFakePeer();
        const CommandPacket own = ChooseFirstSkill();  // the wait for the peer's packet has begun
        ASSERT_EQ(CommandExchange.commandStep, CommandExchangeAwaitPeer);
        const CommandPacket answer = Answer(own);
        FakeNetPeerSendAtQuery(peer, &answer, sizeof answer, query);
        FakeNetPeerClose(peer);
        for (int frame = 0; frame < 2 && GetCommandPacket(1).sequence != own.sequence; ++frame) Frames(1);
        EXPECT_EQ(GetCommandPacket(1).sequence, own.sequence);
        EXPECT_EQ(GetBattler(1).chosenSkill, answer.skillId);
        EXPECT_NE(CommandExchange.commandStep, CommandExchangeShowDisconnected);
        EXPECT_EQ(GetCommandPacket(1).leaveFlag, 0);
    }
}

TEST_F(NetworkBattle, ASilentPeerEndsTheBattleAfterTwoMinutesHoweverSlowTheFrames) {
    Start();
    ToTurnStart();
    FakeNetPeerSend(peer, &kWord, 4);
    ChooseFirstSkill();
    FakeNetPeerVanish(peer);
    // A loaded machine: every frame takes half a second, so far fewer frames
    // than two minutes' worth pass.
    const int start = GetMillisecondCount();
    while (GetMillisecondCount() - start < kPeerWaitMs - 1000) {
        AdvanceFakeClock(500000);
        Frames(1);
    }
    EXPECT_EQ(CommandMenuState.step, 52);  // still waiting, "Standby..."
    EXPECT_NE(ShownMessageLines().find("Standby..."), std::string::npos);
    AdvanceFakeClock(2000000);
    EXPECT_TRUE(Shown(RunToEnd(200), "Disconnected from server."));
}

// The millisecond counter wraps after 24 days: a wait that spans the wrap
// still ends after two minutes, and the turn's time limit still counts down.
TEST_F(NetworkBattle, ASilentPeerEndsTheBattleAcrossTheClocksWrap) {
    const int64_t beforeWrap = (int64_t(0x7fffffff) - 30 * 1000) * 1000;  // 30 seconds before
    SetFakeClock(beforeWrap);
    StartNetworkTimer(90000);
    AdvanceFakeClock(60 * 1000000);
    EXPECT_EQ(NetworkTimeLeft(), 30000);
    SetFakeClock(beforeWrap);
    Start();
    ToTurnStart();
    FakeNetPeerSend(peer, &kWord, 4);
    ChooseFirstSkill();
    FakeNetPeerVanish(peer);
    AdvanceFakeClock(int64_t(kPeerWaitMs - 1000) * 1000);
    Frames(1);
    EXPECT_EQ(CommandMenuState.step, 52);  // still waiting
    AdvanceFakeClock(2000000);
    EXPECT_TRUE(Shown(RunToEnd(200), "Disconnected from server."));
}

TEST_F(NetworkBattle, ARecordedBattlePlaysBackToTheSameStates) {
    ASSERT_EQ(OpenReplayFile(nullptr, ReplayRecording), 1);
    WriteReplay(&BattlePartyRecords.ownPicked, sizeof(BattlePartyRecord));
    WriteReplay(&BattlePartyRecords.peerPicked, sizeof(BattlePartyRecord));
    NetworkSession.connectingSide = 1;  // the recorder joined: its side wins speed ties
    Start();
    std::vector<uint64_t> recorded;
    for (int turn = 0; turn < 2; ++turn) {
        ToTurnStart();
        recorded.push_back(SidesHash());
        Frames(1);
        FakeNetPeerTake(peer);
        PlayTurn();
    }
    ToTurnStart();
    recorded.push_back(SidesHash());
    FakeNetPeerClose(peer);
    RunToEnd();
    const std::string name = OpenReplayName();
    CloseReplayFile();

    // Playback: the records and sides from the file, both sides' commands too.
    UseFakeNetwork(false);
    NetworkSession = NetworkSessionRecord{};
    BattlePartyRecord own{}, other{};
    ASSERT_EQ(OpenReplayFile(name.c_str(), ReplayPlayback), 1);
    ASSERT_TRUE(ReadReplayRecords(own, other));
    BattlePartyRecords.ownPicked = own;
    BattlePartyRecords.peerPicked = other;
    Start(BattleReplay);
    std::vector<uint64_t> played;
    std::vector<std::string> texts;
    for (int i = 0; i < 4000 && CurrentScene == BattleScene; ++i) {
        if (Phase() == uint8_t(BattlePhase::PhaseTurnStart) && CommandExchange.turnStep == TurnStepSendWord)
            played.push_back(SidesHash());
        Frames(1);
        const std::string t = ShownMessageLines();
        if (!t.empty() && (texts.empty() || texts.back() != t)) texts.push_back(t);
    }
    CloseReplayFile();
    std::remove(MapGamePath(std::string(kReplayFolder) + "\\" + name).c_str());
    ASSERT_GE(played.size(), 3u);
    played.resize(3);
    EXPECT_EQ(played, recorded);
    EXPECT_TRUE(Shown(texts, "\xa3\xb1 turns") || Shown(texts, "\xef\xbc\x91 turns") || Shown(texts, "\x82\x50 turns"));
    EXPECT_TRUE(Shown(texts, "An error has occurred."));  // the file ends before the battle
}

TEST_F(NetworkBattle, TheRecordedSidesHoldResetBattlersNotTheLastBattlesOnes) {
    for (int s = 0; s < 2; ++s) {  // what an earlier battle left behind
        GetBattler(s).statStages[StatFoAtk] = 3;
        GetBattler(s).confusionTurns = 2;
        GetBattler(s).stealthTrap = 1;
    }
    const std::string name = StartRecorded();
    ASSERT_EQ(OpenReplayFile(name.c_str(), ReplayPlayback), 1);
    BattlePartyRecord own{}, other{};
    ASSERT_TRUE(ReadReplayRecords(own, other));
    BattleSide recorded[2]{};
    ASSERT_TRUE(ReadReplaySides(recorded[0], recorded[1]));
    CloseReplayFile();
    std::remove(MapGamePath(std::string(kReplayFolder) + "\\" + name).c_str());
    for (int s = 0; s < 2; ++s) {
        // The battle start resets both battlers the same way again.
        EXPECT_EQ(std::memcmp(&recorded[s].battler, &GetBattler(s), sizeof(Battler)), 0) << "side " << s;
        EXPECT_EQ(recorded[s].battler.statStages[StatFoAtk], 0) << "side " << s;
    }
}

// The two sides as a recorded replay holds them, side 0 first.
std::vector<uint8_t> RecordedSides(const std::string& name) {
    std::FILE* f = std::fopen(MapGamePath(std::string(kReplayFolder) + "\\" + name).c_str(), "rb");
    std::vector<uint8_t> bytes(2 * kBattleSideBytes);
    if (!f) return {};
    const bool read = std::fseek(f, 40 + 2 * long(sizeof(BattlePartyRecord)), SEEK_SET) == 0 &&
                      std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    std::fclose(f);
    return read ? bytes : std::vector<uint8_t>{};
}

TEST_F(NetworkBattle, TheRecordedSidesAreTheSetUpsWithEachSlotsStartItemUsedItemAndMark) {
    // Both sides' first dolls hold `item`.
    const auto hold = [](uint16_t item) {
        for (BattlePartyRecord* r : {&BattlePartyRecords.ownPicked, &BattlePartyRecords.peerPicked}) {
            PuppetRecord doll{};
            DecodePuppetRecord(&r->puppets[0], &doll);
            doll.heldItem = item;
            EncodePuppetRecord(&r->puppets[0], &doll);
        }
    };
    // A first battle in the process, not recorded: its dolls hold the Battle Orb;
    // it leaves the item used up and the first doll sent out.
    hold(kPinchFoAtkItem);
    Start();
    for (int s = 0; s < 2; ++s) {
        GetBattleSide(s).slots[0].consumedItem = kPinchFoAtkItem;
        GetBattleSide(s).slots[0].partyMark = 0;
    }
    // The second, recorded, from the joining side: its dolls hold the Guard Orb.
    hold(kPinchFoDefItem);
    NetworkSession.connectingSide = 1;
    const std::string name = StartRecorded();
    const std::vector<uint8_t> recorded = RecordedSides(name);
    std::remove(MapGamePath(std::string(kReplayFolder) + "\\" + name).c_str());
    ASSERT_EQ(recorded.size(), 2 * kBattleSideBytes);
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        uint8_t setUp[kBattleSideBytes];
        WriteBattleSide(GetBattleSide(s), setUp);
        const uint8_t* file = recorded.data() + s * kBattleSideBytes;
        for (size_t at = 0; at < kBattleSideBytes; ++at)
            EXPECT_EQ(int(file[at]), int(setUp[at])) << "byte " << at;
        BattleSide side{};
        ASSERT_TRUE(ReadBattleSide(file, kBattleSideBytes, side));
        EXPECT_EQ(side.hostFlag, s == 0 ? 1 : 0);
        EXPECT_EQ(side.slots[0].startItem, kPinchFoDefItem);
        EXPECT_EQ(side.slots[0].consumedItem, 0);
        EXPECT_EQ(side.slots[0].partyMark, 1);
        EXPECT_EQ(side.slots[1].partyMark, 3);  // no doll there
    }
}

TEST_F(NetworkBattle, AShortReplayShowsNothingOfAnEarlierBattle) {
    ASSERT_EQ(OpenReplayFile(nullptr, ReplayRecording), 1);
    const std::string name = OpenReplayName();
    WriteReplay(&BattlePartyRecords.ownPicked, sizeof(BattlePartyRecord));
    CloseReplayFile();
    std::strcpy(GetBattleSide(1).trainerName, "Earlier");
    ASSERT_EQ(OpenReplayFile(name.c_str(), ReplayPlayback), 1);
    BattlePartyRecord a{}, b{};
    EXPECT_FALSE(ReadReplayRecords(a, b));
    Start(BattleReplay);
    EXPECT_STRNE(GetBattleSide(1).trainerName, "Earlier");
    UseFakeNetwork(false);
    EXPECT_TRUE(Shown(RunToEnd(), "An error has occurred."));
    CloseReplayFile();
    std::remove(MapGamePath(std::string(kReplayFolder) + "\\" + name).c_str());
}


// Where a win/loss cell of the network result panel was drawn: -1 nowhere,
// else the cell's centre x (the own side's is at 234, the peer's at 722).
struct ResultCells {
    float win = -1, loss = -1;
};
void NoteResultCells(ResultCells& cells) {
    for (const DrawCommand& c : GetDrawTrace()) {
        const float centre = (c.x[0] + c.x[2]) / 2;
        if (c.image != 0 && c.image == BattleImages.netResultWL[0] && centre < 480) cells.win = centre;
        if (c.image != 0 && c.image == BattleImages.netResultWL[1] && centre < 480) cells.loss = centre;
    }
}

struct SurrenderCase {
    bool ownSurrenders;  // else the peer's packet carries the leave request
    uint8_t result;
    int reward;
    int wins;
};

// Printed field by field: the bytes between the fields are never written.
void PrintTo(const SurrenderCase& c, std::ostream* out) {
    *out << (c.ownSurrenders ? "own" : "peer") << " surrenders, result " << int(c.result) << ", reward " << c.reward
         << ", wins " << c.wins;
}

class NetworkSurrender : public NetworkBattle, public ::testing::WithParamInterface<SurrenderCase> {};

TEST_P(NetworkSurrender, EndsTheBattleWithItsResultRewardCounterMessageAndPanel) {
    {
        const SurrenderCase& c = GetParam();
        const uint16_t wins = Progress.winCount, battles = Progress.battleCount;
        const int items = GetItemCount(37);
        Start();
        ToTurnStart();
        FakeNetPeerSend(peer, &kWord, 4);
        ASSERT_TRUE(Until([] { return CommandMenuState.step == CommandStepTop; }, 400));
        FakeNetPeerTake(peer);
        CommandPacket own{};
        if (c.ownSurrenders) {
            Press(ButtonLeft);  // Run: a surrender question in a network battle
            Press(ButtonConfirm);
            ASSERT_EQ(CommandMenuState.step, 15);
            ASSERT_GT(FramesUntil([] { return CommandMenuState.step == CommandStepSurrenderQuestion; }, 100),
                      0);        // the question
            Press(ButtonRight);  // Yes
            Press(ButtonConfirm);
            ASSERT_GT(FramesUntil([] { return CommandMenuState.step == CommandStepExchange; }, 50), 0);
            Frames(1);
            std::vector<uint8_t> bytes = FakeNetPeerTake(peer);
            ASSERT_EQ(bytes.size(), sizeof own);
            std::memcpy(&own, bytes.data(), sizeof own);
            EXPECT_EQ(own.leaveFlag, 1);
        } else {
            own = ChooseFirstSkill();
        }
        CommandPacket answer = Answer(own);
        answer.leaveFlag = c.ownSurrenders ? 0 : 1;
        FakeNetPeerSend(peer, &answer, sizeof answer);
        ResultCells cells;
        std::vector<uint8_t> sent;
        for (int i = 0; i < 3000 && CurrentScene == BattleScene; ++i) {
            AdvanceFakeNetwork();
            Frames(1);
            NoteResultCells(cells);
            const std::vector<uint8_t> bytes = FakeNetPeerTake(peer);
            sent.insert(sent.end(), bytes.begin(), bytes.end());
        }
        EXPECT_EQ(CurrentScene, NetworkScene);
        EXPECT_EQ(GetBattleState().lastBattleResult, c.result);
        BattleResultMessage message{kBattleResultTag, c.result, {}};
        const uint8_t* m = reinterpret_cast<const uint8_t*>(&message);
        EXPECT_NE(std::search(sent.begin(), sent.end(), m, m + sizeof message), sent.end())
            << "the 17-byte result message with the own side's result";
        EXPECT_EQ(GetItemCount(37), items + c.reward);
        EXPECT_EQ(Progress.winCount, wins + c.wins);
        EXPECT_EQ(Progress.battleCount, battles + 1);
        EXPECT_EQ(c.result == 1 ? cells.win : cells.loss, 234) << "the own side's cell of the result panel";
        EXPECT_EQ(c.result == 1 ? cells.loss : cells.win, -1);
    }
}

INSTANTIATE_TEST_SUITE_P(LostAndWon, NetworkSurrender,
                         ::testing::Values(SurrenderCase{true, 2, 3, 0}, SurrenderCase{false, 1, 6, 1}),
                         [](const auto& info) { return info.param.ownSurrenders ? "Own" : "Peer"; });

}  // namespace
