// Network battles in lock-step over the fake network, their replays, and the
// ways a peer or a replay can end them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "battle/battle_phase.h"
#include "battle/battle_state.h"
#include "battle/command_packet.h"
#include "battle_scene/battle_records.h"
#include "battle_scene/battle_scene.h"
#include "battle_scene/command_exchange.h"
#include "battle_scene/command_menu.h"
#include "battle_scene/network_session.h"
#include "battle_scene/replay_files.h"
#include "battle_scene_fixture.h"
#include "data/progress.h"
#include "data/puppet_make.h"
#include "data/scrambler.h"
#include "framework/scenes.h"
#include "framework/typewriter.h"
#include "platform/system.h"
#include "platform/files.h"
#include "platform/network.h"

namespace {

// Plays whole battles through the scene's own frames while a scripted peer answers over the fake
// network, then checks window texts, command packets and state hashes. The fixture fills both
// party records and connects the peer; Start opens the battle, ToTurnStart carries it to the next
// turn start, and PlayTurn sends the sync word, chooses a skill and returns the peer's packet. The
// peer has no rules of its own: lastAnswer holds its choice, repeated for the turn's later
// decisions. Bytes from the own side wait until they are taken, so a sync word left there comes
// before the next packet.
std::string WindowText() {
    std::string shown;
    for (int line = 0; line < MessageWindow.lineCount; ++line) {
        if (line) shown += "|";
        // The text is one buffer with a line every lineLength characters, each ending at its own
        // null. "Ab" and "Cd" give "Ab|Cd", and two blank lines give "|", which is not an empty
        // string.
        shown += MessageWindow.text + line * MessageWindow.lineLength;
    }
    return shown;
}

// Hashes what WriteBattleSide writes for side 0 and then side 1, carrying the value on, so the
// order of the sides counts. A field that function leaves out cannot show up as a difference here.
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
        uint16_t species = 2;
        // The post-increment gives the own record species 2 and the peer's species 3. Both records
        // carry the same seed.
        for (BattlePartyRecord* r : {&BattlePartyRecords.ownPicked, &BattlePartyRecords.peerPicked}) {
            InitBattlePartyRecord(*r);
            ClearBattlePartyRecord(*r);
            std::strcpy(r->gameId, kBattleGameId);
            r->dataVersion = kBattleDataVersion;
            r->recordKind = 2;
            r->sharedSeed = 77;
            PuppetRecord doll;
            MakePuppet(0, &doll, species++, 30);
            EncodePuppetRecord(&r->puppets[0], &doll);
        }
        std::strcpy(BattlePartyRecords.peerPicked.name, "Rin");
        peer = ConnectFakePeer();
    }

    // The seed comes from the own party record, so a replay's records must be in
    // BattlePartyRecords before this is called. The scene is set by hand because RunToEnd stops as
    // soon as CurrentScene is not BattleScene.
    void Start(uint8_t type = BattleNetwork) {
        StartBattle(NetworkScene, type, 0, BattlePartyRecords.ownPicked.sharedSeed, 0);
        CurrentScene = BattleScene;
    }
    uint8_t Phase() const { return GetBattlePhaseQueue()[0]; }
    // Frames with the fake network keeping pace, until `done` holds.
    template <class F>
    bool Until(F done, int limit) {
        for (int i = 0; i < limit; ++i) {
            // The network moves before the frame, so bytes that fall due are there for that frame
            // to read. The condition is tested after it, so at least one frame runs even if it
            // already holds.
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
    // Bytes taken from the own side that do not yet make a whole packet; they are kept from one
    // call to the next.
    std::vector<uint8_t> pending;
    // Answers every packet the own side has sent so far.
    void AnswerDecisions() {
        const std::vector<uint8_t> bytes = FakeNetPeerTake(peer);
        pending.insert(pending.end(), bytes.begin(), bytes.end());
        // With packets of 29 bytes, 40 pending bytes give one answer and leave 11 for a later
        // call.
        while (pending.size() >= sizeof(CommandPacket)) {
            CommandPacket own{};
            std::memcpy(&own, pending.data(), sizeof own);
            pending.erase(pending.begin(), pending.begin() + sizeof own);
            // A choice stored under sequence 1 goes out as sequence 3 when the own packet says 3.
            // Left at 1 it would disagree, which ends the battle with a communication error.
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
        // A failed ASSERT returns from this helper alone; the calling test runs on.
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
        EXPECT_TRUE(Until([] { return CommandMenuState.step == 1; }, 400));
        Press(ButtonConfirm);
        Press(ButtonConfirm);
        EXPECT_GT(FramesUntil([] { return CommandMenuState.step == 52; }, 50), 0);
        Frames(1);
        std::vector<uint8_t> bytes = FakeNetPeerTake(peer);
        // If the turn's sync word was not taken earlier it stands before the packet, 33 bytes
        // instead of 29, and is dropped. Any other size fails the check below and a blank packet
        // is returned.
        if (bytes.size() == sizeof(CommandPacket) + 4) bytes.erase(bytes.begin(), bytes.begin() + 4);
        CommandPacket own{};
        EXPECT_EQ(bytes.size(), sizeof own);
        if (bytes.size() == sizeof own) std::memcpy(&own, bytes.data(), sizeof own);
        return own;
    }
    // The peer's answer to `own`: its first skill.
    CommandPacket Answer(const CommandPacket& own) {
        // Starting from the own packet keeps version, phase, turn and sequence in agreement. The
        // stored copy stays intact when a test spoils the returned one.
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
        // The last 19 bytes come three network steps after the first 10, so the scene has to keep
        // a partial packet. The five steps below outlast that delay.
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
            const std::string t = WindowText();
            // A line still being typed is recorded again each time it grows; an unchanged window
            // is recorded once.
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
    EXPECT_NE(WindowText().find("Standby..."), std::string::npos);
    FakeNetPeerSend(peer, &kWord, 4, 2);
    // The word was sent with a delay of two, so two network steps are needed before the frame that
    // reads it.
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
    // The own packet carries sequence 1, so this one field is enough to make the two disagree.
    wrong.sequence = 2;
    FakeNetPeerSend(peer, &wrong, 29);
    // The error is shown, then the decision ends with the peer leaving; the
    // turn's rules then end the battle.
    std::vector<std::string> texts;
    for (int i = 0; i < 400 && CommandMenuState.step == 52; ++i) {
        AdvanceFakeNetwork();
        Frames(1);
        texts.push_back(WindowText());
    }
    EXPECT_TRUE(Shown(texts, "A communication error occurred."));
    EXPECT_EQ(GetCommandPacket(1).leaveFlag, 1);
}

TEST_F(NetworkBattle, APacketWithAFieldOutOfRangeIsRefused) {
    Start();
    ToTurnStart();
    FakeNetPeerSend(peer, &kWord, 4);
    CommandPacket wrong = Answer(ChooseFirstSkill());
    // Skill slots run from 0 to 3. The transport fields still agree, so only the range check can
    // refuse this packet.
    wrong.argument = 9;
    FakeNetPeerSend(peer, &wrong, 29);
    EXPECT_TRUE(Shown(RunToEnd(), "A communication error occurred."));
    EXPECT_NE(GetBattler(1).commandArg, 9);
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

TEST_F(NetworkBattle, ASilentPeerEndsTheBattleAfterTwoMinutesHoweverSlowTheFrames) {
    Start();
    ToTurnStart();
    FakeNetPeerSend(peer, &kWord, 4);
    ChooseFirstSkill();
    FakeNetPeerVanish(peer);
    // A loaded machine: every frame takes half a second, so far fewer frames
    // than two minutes' worth pass.
    const int start = GetMillisecondCount();
    // The loop ends about a second short of the limit, and the two seconds added after it carry
    // the wait past the limit. The wait is therefore measured by the clock and not by a count of
    // frames.
    while (GetMillisecondCount() - start < kPeerWaitMs - 1000) {
        AdvanceFakeClock(500000);
        Frames(1);
    }
    EXPECT_EQ(CommandMenuState.step, 52);  // still waiting, "Standby..."
    EXPECT_NE(WindowText().find("Standby..."), std::string::npos);
    AdvanceFakeClock(2000000);
    EXPECT_TRUE(Shown(RunToEnd(200), "Disconnected from server."));
}

TEST_F(NetworkBattle, ARecordedBattlePlaysBackToTheSameStates) {
    ASSERT_EQ(OpenReplayFile(nullptr, ReplayRecording), 1);
    // The own record is written first and the peer's second, the order in which ReadReplayRecords
    // hands them back.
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
    // Closing the peer ends the recording at the third turn start, with three hashes taken and the
    // battle undecided.
    FakeNetPeerClose(peer);
    RunToEnd();
    const std::string name = OpenReplayName();
    CloseReplayFile();

    // Playback: the records and sides from the file, both sides' commands too.
    UseFakeNetwork(false);
    // Clears the connectingSide set for the recording, so the playback does not find it left over.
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
        // Step 0 marks a turn start that has not acted yet, so the sample is taken before the
        // frame, at the same point as in the recording.
        if (Phase() == uint8_t(BattlePhase::PhaseTurnStart) && CommandExchange.turnStep == 0)
            played.push_back(SidesHash());
        Frames(1);
        const std::string t = WindowText();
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

TEST_F(NetworkBattle, AShortReplayShowsNothingOfAnEarlierBattle) {
    ASSERT_EQ(OpenReplayFile(nullptr, ReplayRecording), 1);
    const std::string name = OpenReplayName();
    // Only one of the two records is written, so the read below must fail.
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

}  // namespace
