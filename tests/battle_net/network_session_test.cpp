// Network sessions over the fake network: the test plays the peer (or the
// matching server) byte for byte.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "battle_net/battle_records.h"
#include "battle_net/network_session.h"
#include "data/progress.h"
#include "data/puppet.h"
#include "data/scrambler.h"
#include "framework/input_counters.h"
#include "framework/settings.h"
#include "framework/sound.h"
#include "support/network_fixture.h"
#include "support/dirty_stack.h"
#include "support/empty_puppet.h"
#include "platform/input.h"

namespace {

using ::testing::HasSubstr;

// Drives a network session frame by frame against a simulated far end and checks the result, error
// code, failure text and bytes sent. The fixture resets the shared globals (party, Progress,
// NetworkSession, match server, link), a test starts a session of some kind, and Step then
// advances input, network and session together. A direct or host session goes from step 0
// (connecting or listening) to step 1 (waiting for the peer's record); a matching session goes
// through connection, greeting, partner and record as steps 0 to 3. Picked parties are exchanged
// over the same connection once the full records have passed, so those tests first bring a session
// to success.
const uint8_t kPeerIp[4] = {10, 0, 0, 2};
const uint8_t kServerIp[4] = {10, 0, 0, 9};

// Puts the global state a session reads into a known form before each test. The helpers return the
// number of the far end, which the test then uses to send, take, close or vanish.
class NetworkSessionTest : public RuleSpeciesTest {
protected:
    void SetUp() override {
        RuleSpeciesTest::SetUp();
        // Slots 0 to 2 get species 1 to 3 and the other three are cleared, so the own party is a
        // short one that still fills three picks.
        for (uint32_t i = 0; i < 6; ++i) {
            PuppetRecord r = ValidPuppet(uint16_t(i + 1));
            SetPartyPuppet(i, i < 3 ? &r : nullptr);
        }
        Progress.networkTeam = 0;
        Progress.listenPort = 10800;
        // Comes out as shareNicknames = 1 in the own record that goes to the peer.
        Progress.netNicknameOption = 1;
        Settings.networkRules = 0;
        // The reset comes before the address is copied in; the other way round it would wipe the
        // target.
        NetworkSession = NetworkSessionRecord{};
        std::memcpy(NetworkSession.targetAddress, kPeerIp, 4);
        // 16390 is the port the tests open the fake server on, and 77 is the key that goes into
        // the answer to the server's challenge.
        GetMatchServer() = MatchServerSetting{true, {10, 0, 0, 9}, 16390, 77};
        // Some tests replace functions of the link, which is global; without the saved copy their
        // lambdas would stay in place for later tests.
        savedLink_ = GetNetworkSessionLink();
    }
    void TearDown() override {
        GetNetworkSessionLink() = savedLink_;
        GetMatchServer() = MatchServerSetting{};
        RuleSpeciesTest::TearDown();
    }

    // Frames of the session's step; the first result other than waiting.
    int Step(int frames) {
        // The order matters: input and network move first, so a key pressed or a byte due in this
        // frame is seen by the session step of the same frame. Because the loop returns at the
        // first result other than waiting, Step(10) means "within 10 frames", while Step(120)
        // giving NetworkWaiting proves that all 120 passed without an end.
        for (int i = 0; i < frames; ++i) {
            UpdateInputCounters();
            AdvanceFakeNetwork();
            const int r = NetworkSessionStep();
            if (r != NetworkWaiting) return r;
        }
        return NetworkWaiting;
    }
    // The pieces start at 0, 300 and 600 and add up to 996 bytes, which has to be the whole size
    // of the record. If the record changes its size, the last piece must change with it, or the
    // session waits for bytes that do not come.
    static void Send(int peer, const BattlePartyRecord& r) {
        // In three pieces over three frames, as a slow link delivers it.
        const uint8_t* b = reinterpret_cast<const uint8_t*>(&r);
        FakeNetPeerSend(peer, b, 300, 1);
        FakeNetPeerSend(peer, b + 300, 300, 2);
        FakeNetPeerSend(peer, b + 600, 396, 3);
    }
    // Takes all the far end has received so far, so earlier messages must be taken first or the
    // size check fails. With too few bytes the result is a zeroed record, and the test goes on to
    // fail on its fields.
    static BattlePartyRecord Received(int peer) {
        const std::vector<uint8_t> bytes = FakeNetPeerTake(peer);
        BattlePartyRecord r{};
        EXPECT_EQ(bytes.size(), sizeof r);
        if (bytes.size() >= sizeof r) std::memcpy(&r, bytes.data(), sizeof r);
        return r;
    }
    // Brings a direct session to its wait for the peer's record; by then the own record has gone
    // out and lies with the returned peer. The host answers after 3 frames, so 5 are enough. The
    // checks are EXPECT because gtest's ASSERT cannot be used in a function that returns a value.
    int DirectToStep1() {
        AddFakeNetHost(kPeerIp, 10800, 3);
        StartNetworkSession(NetworkDirect);
        const int peer = TakeFakeNetPeer();
        EXPECT_EQ(Step(5), NetworkWaiting);
        EXPECT_EQ(NetworkSession.step, 1);
        return peer;
    }
    // The key stays down until a test releases it. A session takes cancel in the frame where the
    // key's count is 1, so a second press needs a release in between.
    void PressCancel() {
        SetScriptedKey(LiveKeyConfig.keyCodes[ButtonCancel], true);
    }

private:
    NetworkSessionLink savedLink_{};
};

// The direct side is the connecting one: after the exchange its own full record carries the seed
// 4242 from the host's record, so both sides hold the same one.
TEST_F(NetworkSessionTest, ADirectConnectionExchangesRecordsAndTakesTheHostsSeed) {
    const int peer = DirectToStep1();
    const BattlePartyRecord own = Received(peer);
    EXPECT_STREQ(own.gameId, "OstranwelderAP");
    EXPECT_EQ(own.recordKind, 1u);
    EXPECT_EQ(own.dataVersion, kBattleDataVersion);
    EXPECT_EQ(own.shareNicknames, 1);
    Send(peer, PeerRecord(1, {4, 5, 1}, "Secret"));
    // The pieces due after 1 and 2 frames make 600 of 996 bytes; the third arrives in the next
    // Step.
    EXPECT_EQ(Step(2), NetworkWaiting);  // two pieces are not a record
    EXPECT_EQ(Step(5), NetworkSucceeded);
    EXPECT_EQ(BattlePartyRecords.ownFull.sharedSeed, 4242u);
    EXPECT_EQ(NetworkSession.connectingSide, 1);
    PuppetRecord first{};
    // The peer's puppet was made with the nickname "Secret", and the session replaces it on
    // receipt because the peer's record does not share nicknames.
    DecodePuppetRecord(&BattlePartyRecords.peerFull.puppets[0], &first);
    EXPECT_STRNE(first.nickname, "Secret");  // the peer does not share them
    EXPECT_EQ(Effects(), std::vector<int>{10});
}

// The filled slots move to the front in their old order: species 2, 4 and 6 from box slots 1, 3
// and 5 become party slots 0, 1 and 2, and the rest decode to species 0.
TEST_F(NetworkSessionTest, TheOwnRecordTakesABoxRowWithItsEmptySlotsLast) {
    Progress.networkTeam = 1;  // box 50, row 0: empty, 2, empty, 4, empty, 6
    for (uint32_t i = 0; i < 6; ++i) *GetBoxPuppet(50, i) = EmptyStoredPuppet();
    for (uint32_t i : {1u, 3u, 5u}) {
        PuppetRecord r = ValidPuppet(uint16_t(i + 1));
        EncodePuppetRecord(GetBoxPuppet(50, i), &r);
    }
    const int peer = DirectToStep1();
    const BattlePartyRecord own = Received(peer);
    for (int i = 0; i < 6; ++i) {
        PuppetRecord r{};
        DecodePuppetRecord(&own.puppets[i], &r);
        // For i = 0, 1, 2 the formula 2 * i + 2 gives 2, 4, 6.
        EXPECT_EQ(r.species, i < 3 ? 2 * i + 2 : 0) << "slot " << i;
    }
}

// The words of each failure name what differs between the records.
TEST_F(NetworkSessionTest, ARefusedPeerRecordEndsADirectConnectionWithItsCode) {
    // Each row spoils one thing in a record that is otherwise accepted, so the code and words can
    // come from that fault alone. Rows without words of their own expect the general text about a
    // damaged or rule-breaking party.
    struct Case {
        const char* what;
        void (*spoil)(BattlePartyRecord&);
        int code;
        const char* words = "the peer's party record is damaged or breaks the party rules of See 6/Pick 3 Rules";
    };
    // Code 9 stands for a record that is foreign or invalid, code 12 for a difference in rules. In
    // the first row the byte \x01 of the peer's game name appears as "?" in the message, so
    // control characters from the far end do not reach the text.
    const Case cases[] = {
        {"another program", [](BattlePartyRecord& r) { std::strcpy(r.gameId, "OtherGame\x01"); }, 9,
         "the peer is another game (\"OtherGame?\", this side \"OstranwelderAP\")"},
        {"another version", [](BattlePartyRecord& r) { r.dataVersion = 22102; }, 9,
         "the peer runs another version of the game (data version 22102, this side 22103)"},
        {"another kind", [](BattlePartyRecord& r) { r.recordKind = 2; }, 9,
         "the peer sent a party record of kind 2 where its full party belongs"},
        {"other rules", [](BattlePartyRecord& r) { r.ruleSet = 1; }, 12,
         "the two sides play different rules: this side See 6/Pick 3 Rules (rule set 0), the peer Free Rules "
         "(rule set 1)"},
        {"rules of no rule set", [](BattlePartyRecord& r) { r.ruleSet = 7; }, 12,
         "this side See 6/Pick 3 Rules (rule set 0), the peer rule set 7, which this game does not have"},
        {"title out of range", [](BattlePartyRecord& r) { r.title = 45; }, 9},
        {"name without end", [](BattlePartyRecord& r) { std::memset(r.name, 'x', 32); }, 9},
        {"above the level cap",
         [](BattlePartyRecord& r) {
             // Level 62 is above the cap of these rules. The puppet is encoded properly, so the
             // refusal comes from the party rules and not from a broken encoding.
             PuppetRecord p = ValidPuppet(4, 62);
             EncodePuppetRecord(&r.puppets[0], &p);
         },
         9},
        {"a repeated puppet",
         [](BattlePartyRecord& r) { r.puppets[1] = r.puppets[0]; }, 9},
        {"a damaged puppet",
         [](BattlePartyRecord& r) {
             // The skill is changed before encoding, so the stored form decodes cleanly to a
             // puppet whose contents are wrong.
             PuppetRecord p = ValidPuppet(4);
             p.skills[2] = 5000;
             EncodePuppetRecord(&r.puppets[0], &p);
         },
         9},
    };
    for (const Case& c : cases) {
        // Starts each case on an empty network; hosts and connections of the case before are gone.
        UseFakeNetwork(true);
        const int peer = DirectToStep1();
        BattlePartyRecord r = PeerRecord(1, {4, 5, 1}, "Secret");
        c.spoil(r);
        Send(peer, r);
        EXPECT_EQ(Step(10), NetworkFailed) << c.what;
        EXPECT_EQ(NetworkSession.errorCode, c.code) << c.what;
        EXPECT_THAT(DescribeNetworkFailure(), HasSubstr(c.words)) << c.what;
        // A refusal must also release the connection: the far end sees the close, and the
        // session's handle goes back to 0.
        EXPECT_TRUE(FakeNetPeerClosedByGame(peer)) << c.what;
        EXPECT_EQ(NetworkSession.connection, 0) << c.what;
    }
}

// The limits are counted in frames and told in seconds at 60 frames a second: 120 frames are the 2
// seconds of the connect, 600 the 10 seconds of the record.
TEST_F(NetworkSessionTest, ALostOrSilentPeerEndsEachStepOfADirectConnection) {
    // Nobody answers the connect: 120 frames.
    StartNetworkSession(NetworkDirect);
    // The 120th frame still waits and the 121st fails, which pins the limit to the exact frame.
    EXPECT_EQ(Step(120), NetworkWaiting);
    EXPECT_EQ(Step(1), NetworkFailed);
    EXPECT_EQ(NetworkSession.errorCode, 10);
    EXPECT_EQ(DescribeNetworkFailure(),
              "no connection to the host at 10.0.0.2:10800: nothing answered within 2 seconds");
    // The peer closes before its record.
    int peer = DirectToStep1();
    FakeNetPeerClose(peer);
    EXPECT_EQ(Step(2), NetworkFailed);
    EXPECT_EQ(NetworkSession.errorCode, 10);
    EXPECT_EQ(DescribeNetworkFailure(),
              "the host at 10.0.0.2:10800 closed the connection before its party record came");
    // A half-open peer: the 600-frame limit.
    peer = DirectToStep1();
    // A vanished peer sends nothing and does not close, so the frame limit is what ends this wait.
    FakeNetPeerVanish(peer);
    // The frames that DirectToStep1 already spent in this wait are taken off: if the counter holds
    // 2, another 598 frames bring it to 600, and the frame after that fails.
    EXPECT_EQ(Step(600 - NetworkSession.frames), NetworkWaiting);
    EXPECT_EQ(Step(1), NetworkFailed);
    EXPECT_EQ(NetworkSession.errorCode, 10);
    EXPECT_EQ(DescribeNetworkFailure(), "no party record came from the host at 10.0.0.2:10800 within 10 seconds");
    EXPECT_TRUE(FakeNetPeerClosedByGame(peer));
}

// Cancelling is a result of its own: errorCode stays 0, yet the connection is closed as after a
// failure.
TEST_F(NetworkSessionTest, CancelEndsTheSessionWithoutAnError) {
    const int peer = DirectToStep1();
    PressCancel();
    EXPECT_EQ(Step(1), NetworkCancelled);
    EXPECT_EQ(NetworkSession.errorCode, 0);
    EXPECT_TRUE(FakeNetPeerClosedByGame(peer));
}

// Button 6 ends a connecting session in any frame, also the one in which the
// connection to the peer or the matching server comes to stand.
TEST_F(NetworkSessionTest, CancelCountsInTheFrameTheConnectionStands) {
    for (NetworkKind kind : {NetworkDirect, NetworkRandomMatch}) {
        SCOPED_TRACE(int(kind));
        UseFakeNetwork(true);
        // With a delay of 1 the connection comes to stand in the first frame stepped, the same
        // frame in which the cancel key's count becomes 1.
        AddFakeNetHost(kind == NetworkDirect ? kPeerIp : kServerIp, kind == NetworkDirect ? 10800 : 16390, 1);
        StartNetworkSession(kind);
        const int far = TakeFakeNetPeer();
        PressCancel();
        EXPECT_EQ(Step(1), NetworkCancelled);
        EXPECT_EQ(NetworkSession.errorCode, 0);
        EXPECT_TRUE(FakeNetPeerClosedByGame(far));
        SetScriptedKey(LiveKeyConfig.keyCodes[ButtonCancel], false);
        UpdateInputCounters();  // released: the next press counts as a press again
    }
}

// A host takes one caller at a time. A caller with a wrong record sends it back to step 0, where
// it listens again with a new seed; after a good record the session succeeds.
TEST_F(NetworkSessionTest, AHostServesOnePeerRelistensAfterAStrangerAndSharesAnUnguessableSeed) {
    StartNetworkSession(NetworkHost);
    EXPECT_EQ(Step(3), NetworkWaiting);
    // Dialling gives a far end of 0 or more while the host listens, and -1 once it has taken a
    // caller.
    const int stranger = FakeNetDial(kPeerIp, 10800);
    ASSERT_GE(stranger, 0);
    EXPECT_EQ(Step(1), NetworkWaiting);
    EXPECT_EQ(NetworkSession.step, 1);
    const BattlePartyRecord first = Received(stranger);
    BattlePartyRecord other = PeerRecord(1, {4, 5, 1}, "Secret");
    std::strcpy(other.gameId, "OtherGame");
    // Sent whole and without delay, so the next single frame both reads and refuses it.
    FakeNetPeerSend(stranger, &other, sizeof other);
    EXPECT_EQ(Step(1), NetworkWaiting);
    EXPECT_TRUE(FakeNetPeerClosedByGame(stranger));
    EXPECT_EQ(NetworkSession.step, 0);  // listening again, no error

    const int peer = FakeNetDial(kPeerIp, 10800);
    EXPECT_EQ(Step(1), NetworkWaiting);
    const BattlePartyRecord own = Received(peer);
    // Both seeds were made within a few frames of each other, so a seed drawn from a clock in
    // seconds would be equal here.
    EXPECT_NE(own.sharedSeed, first.sharedSeed);  // not the clock's second
    // A second caller from elsewhere is shut out at once.
    const uint8_t elsewhere[4] = {10, 0, 7, 2};
    EXPECT_EQ(FakeNetDial(elsewhere, 10800), -1);  // no longer listening
    Send(peer, PeerRecord(1, {4, 5, 1}, "Secret"));
    EXPECT_EQ(Step(5), NetworkSucceeded);
    // The host keeps its own seed and writes it into its copy of the peer's record, the mirror
    // image of what the connecting side does.
    EXPECT_EQ(BattlePartyRecords.peerFull.sharedSeed, own.sharedSeed);
    EXPECT_EQ(NetworkSession.connectingSide, 0);
}

// The frame that accepts the caller does not count towards the wait, so 600 further frames still
// wait and the next one fails. A host reports this silence as 8, where a direct session reports
// 10.
TEST_F(NetworkSessionTest, AHostWhosePeerFallsSilentFailsAfter600Frames) {
    StartNetworkSession(NetworkHost);
    const int peer = FakeNetDial(kPeerIp, 10800);
    EXPECT_EQ(Step(1), NetworkWaiting);
    FakeNetPeerVanish(peer);
    EXPECT_EQ(Step(600), NetworkWaiting);
    EXPECT_EQ(Step(1), NetworkFailed);
    EXPECT_EQ(NetworkSession.errorCode, 8);
    EXPECT_EQ(DescribeNetworkFailure(), "no party record came from the peer at 10.0.0.2 within 10 seconds");
    EXPECT_TRUE(FakeNetPeerClosedByGame(peer));
}

// The menu starts each session with StartNetworkSession and nothing else: a
// peer refused for its rules is remembered while the host listens again, and
// forgotten when the next session starts, however the first one ended.
TEST_F(NetworkSessionTest, ARefusedPeersCodeIsShownOnlyWhenItsOwnSessionFails) {
    // Leaves the host listening at step 0 with the refusal for other rules remembered, and without
    // a result other than waiting.
    auto refuseAPeerWithOtherRules = [&] {
        const int stranger = FakeNetDial(kPeerIp, 10800);
        EXPECT_EQ(Step(1), NetworkWaiting);
        Received(stranger);
        BattlePartyRecord other = PeerRecord(1, {4, 5, 1}, "Secret");
        other.ruleSet = 1;
        FakeNetPeerSend(stranger, &other, sizeof other);
        EXPECT_EQ(Step(1), NetworkWaiting);
        EXPECT_TRUE(FakeNetPeerClosedByGame(stranger));
        EXPECT_EQ(NetworkSession.step, 0);  // listening again
    };
    // Lets the next caller go silent: 600 frames of waiting and the one that fails make 601. The
    // code returned tells whether a refusal is remembered: 12 if so, 8 for plain silence.
    auto failBySilence = [&] {
        const int peer = FakeNetDial(kPeerIp, 10800);
        EXPECT_EQ(Step(1), NetworkWaiting);
        FakeNetPeerVanish(peer);
        EXPECT_EQ(Step(601), NetworkFailed);
        return NetworkSession.errorCode;
    };
    StartNetworkSession(NetworkHost);
    refuseAPeerWithOtherRules();
    EXPECT_EQ(failBySilence(), 12) << "the refusal belongs to this session";
    EXPECT_EQ(DescribeNetworkFailure(),
              "an earlier peer was refused (it plays other rules than this side's See 6/Pick 3 Rules (rule set 0)); "
              "then no party record came from the peer at 10.0.0.2 within 10 seconds");

    // Nothing is torn down or reset by hand here, so the old refusal has to be cleared by
    // StartNetworkSession itself.
    StartNetworkSession(NetworkHost);
    EXPECT_EQ(failBySilence(), 8) << "a failed session's refusal outlived it";

    StartNetworkSession(NetworkHost);
    refuseAPeerWithOtherRules();
    PressCancel();
    EXPECT_EQ(Step(1), NetworkCancelled);
    SetScriptedKey(LiveKeyConfig.keyCodes[ButtonCancel], false);
    StartNetworkSession(NetworkHost);
    EXPECT_EQ(failBySilence(), 8) << "a cancelled session's refusal outlived it";
}

// The server's first message. Its code is what a code host copies for its partner, its challenge
// must be answered with the key, and the two player counts are for display in the session.
MatchRequest Greeting() {
    MatchRequest m{};
    m.tag = kMatchRequestTag;
    m.code = 31337;
    m.challenge = 0xABCDEF01u;
    m.playersRecent = 12;
    m.playersHour = 40;
    return m;
}

// The server's word that a partner is there. It decides which side counts as the connecting one
// and gives both sides their seed; a gameId other than kBattleGameId makes the session fail.
MatchFound Found(uint8_t side, uint32_t seed) {
    MatchFound f{};
    std::strcpy(f.gameId, kBattleGameId);
    f.connectingSide = side;
    f.sharedSeed = seed;
    return f;
}

// Plays the server through a whole session: greeting, reply, match, own record out, peer's record
// in. All of it runs over the one connection to the server, which stands in for the peer after the
// match.
TEST_F(NetworkSessionTest, TheMatchingServerGreetsPairsAndRelays) {
    AddFakeNetHost(kServerIp, 16390, 1);
    // Set before the start, which must leave it alone, since the code 555 has to appear in the
    // reply.
    NetworkSession.matchCode = 555;
    StartNetworkSession(NetworkCodeJoin);
    const int server = TakeFakeNetPeer();
    EXPECT_EQ(Step(3), NetworkWaiting);
    const MatchRequest greeting = Greeting();
    // 40 and 26 bytes make the 66 of a whole greeting. The second piece comes later, so the
    // session must gather a greeting over several frames before it replies.
    FakeNetPeerSend(server, &greeting, 40);
    FakeNetPeerSend(server, reinterpret_cast<const uint8_t*>(&greeting) + 40, 26, 2);
    EXPECT_EQ(Step(4), NetworkWaiting);
    const std::vector<uint8_t> bytes = FakeNetPeerTake(server);
    ASSERT_EQ(bytes.size(), sizeof(MatchRequest));
    MatchRequest reply{};
    std::memcpy(&reply, bytes.data(), sizeof reply);
    EXPECT_EQ(reply.tag, kMatchRequestTag);
    // The same challenge with key 78 gives another answer, which shows that the key set in SetUp
    // really enters the reply.
    EXPECT_EQ(reply.challenge, MatchChallengeAnswer(0xABCDEF01u, 77));
    EXPECT_NE(reply.challenge, MatchChallengeAnswer(0xABCDEF01u, 78));
    EXPECT_EQ(reply.requestKind, 3);
    EXPECT_EQ(reply.code, 555u);
    // The reply carries the greeting's own count back to the server.
    EXPECT_EQ(reply.playersRecent, 12);
    EXPECT_EQ(NetworkSession.playersHour, 40);
    const MatchFound found = Found(1, 999);
    FakeNetPeerSend(server, &found, sizeof found);
    EXPECT_EQ(Step(1), NetworkWaiting);
    // The own record goes out after the match, already holding the server's seed. The reply was
    // taken above, so this record is all that is left to take.
    EXPECT_EQ(Received(server).sharedSeed, 999u);
    Send(server, PeerRecord(1, {4, 5, 1}, "Secret"));
    EXPECT_EQ(Step(5), NetworkSucceeded);
    EXPECT_EQ(NetworkSession.connectingSide, 1);
    // The server's seed stays even though the peer's record has a seed of its own, the 4242 that a
    // direct session would take over.
    EXPECT_EQ(BattlePartyRecords.ownFull.sharedSeed, 999u);
}

// A code host that copies its code shows "Copied to the clipboard!" for 58
// frames, the press frame included, and the next session's copy as long again.
TEST_F(NetworkSessionTest, TheCopiedNoticeLasts58FramesInEachSession) {
    // Static, because lambdas without captures can reach these variables only then. They outlive
    // the test body, so copied is cleared after each session.
    static bool confirm = false;
    static std::string copied;
    NetworkSessionLink& link = GetNetworkSessionLink();
    link.confirmPressed = [] { return confirm; };
    link.setClipboard = [](const char* text) { copied = text; };
    for (int session = 0; session < 2; ++session) {
        UseFakeNetwork(true);
        AddFakeNetHost(kServerIp, 16390, 1);
        StartNetworkSession(NetworkCodeHost);
        const int server = TakeFakeNetPeer();
        const MatchRequest greeting = Greeting();
        // Due after 2 frames, by which time the connection stands; four frames then bring the
        // session to its wait for a partner.
        FakeNetPeerSend(server, &greeting, sizeof greeting, 2);
        ASSERT_EQ(Step(4), NetworkWaiting);
        ASSERT_EQ(NetworkSession.step, 2);
        int shown = 0;
        for (int frame = 0; frame < 100; ++frame) {
            // Confirm is down in frame 5 alone, so the notice covers frames 5 to 62. The remaining
            // frames up to 99 show that it goes away and does not start again.
            confirm = frame == 5;
            ASSERT_EQ(Step(1), NetworkWaiting) << session;
            if (NetworkSession.clipboardCounter > 0) ++shown;
        }
        EXPECT_EQ(shown, 58) << "session " << session;
        // The code of the greeting, as decimal text.
        EXPECT_EQ(copied, "31337");
        EXPECT_EQ(NetworkSession.clipboardCounter, 0);
        PressCancel();
        EXPECT_EQ(Step(1), NetworkCancelled);
        SetScriptedKey(LiveKeyConfig.keyCodes[ButtonCancel], false);
        copied.clear();
    }
}

// A copy made just before the partner is found shows its notice for 58
// frames all the same, while the session waits for the peer's record.
TEST_F(NetworkSessionTest, TheCopiedNoticeEndsOnTimeAfterThePartnerIsFound) {
    static bool confirm = false;
    NetworkSessionLink& link = GetNetworkSessionLink();
    link.confirmPressed = [] { return confirm; };
    link.setClipboard = [](const char*) {};
    AddFakeNetHost(kServerIp, 16390, 1);
    StartNetworkSession(NetworkCodeHost);
    const int server = TakeFakeNetPeer();
    const MatchRequest greeting = Greeting();
    FakeNetPeerSend(server, &greeting, sizeof greeting, 2);
    ASSERT_EQ(Step(4), NetworkWaiting);
    ASSERT_EQ(NetworkSession.step, MatchAwaitPartner);
    confirm = true;
    ASSERT_EQ(Step(1), NetworkWaiting);
    confirm = false;
    // The counter already reads 2 in the frame of the press, which is why that frame belongs to
    // the 58.
    ASSERT_EQ(NetworkSession.clipboardCounter, 2);
    const MatchFound found = Found(0, 7);
    FakeNetPeerSend(server, &found, sizeof found);
    // Starts at 1 for the press frame stepped above; the loop has to add the other 57. Its 100
    // frames stay well below the 600 after which the wait for the record would fail.
    int shown = 1;
    for (int frame = 0; frame < 100; ++frame) {
        ASSERT_EQ(Step(1), NetworkWaiting);
        if (NetworkSession.clipboardCounter > 0) ++shown;
    }
    EXPECT_EQ(NetworkSession.step, MatchAwaitPeerRecord);
    EXPECT_EQ(shown, 58);
}

// Every wait of a session takes cancel and confirm, alone or together, held
// 1 or 17 frames, as its rules say after the frame's own work: cancel ends
// the session with its sound (in the frame a connection stands too) unless
// the frame has failed; in a code host's wait for a partner, confirm copies
// the code when cancel has not ended the session. The model is the same frame
// without the keys, then those rules. Two sessions in a row of each.
TEST_F(NetworkSessionTest, EveryWaitTakesCancelAndConfirmAsItsModel) {
    static bool copied = false;
    NetworkSessionLink& link = GetNetworkSessionLink();
    // The clipboard alone is replaced. Confirm still comes through the link's own function, which
    // must follow the key counts that the frame helper sets.
    link.setClipboard = [](const char*) { copied = true; };
    // One state in which a session can wait: its kind, the step to reach, and whether the
    // connection comes to stand or is already gone in the frame under test.
    struct Wait {
        const char* name;
        NetworkKind kind;
        int step;
        bool stands = false;  // the connection stands in the frame
        bool down = false;    // the far end has gone
    };
    std::vector<Wait> waits = {
        {"direct, connecting", NetworkDirect, 0},
        {"direct, the connection stands", NetworkDirect, 0, true},
        {"direct, waiting for the record", NetworkDirect, 1},
        {"direct, the peer gone", NetworkDirect, 1, false, true},
        {"host, listening", NetworkHost, 0},
        {"host, waiting for the record", NetworkHost, 1},
        {"host, the peer gone", NetworkHost, 1, false, true},
    };
    for (NetworkKind kind : {NetworkRandomMatch, NetworkCodeHost, NetworkCodeJoin}) {
        waits.push_back({"matching, connecting to the server", kind, 0});
        waits.push_back({"matching, the server connection stands", kind, 0, true});
        waits.push_back({"matching, waiting for the greeting", kind, 1});
        waits.push_back({"matching, waiting for a partner", kind, 2});
        waits.push_back({"matching, the server gone", kind, 2, false, true});
        waits.push_back({"matching, waiting for the peer's record", kind, 3});
    }
    // Builds the wait from nothing, with the same inputs each time, because the program's frame
    // and the model's frame need identical starting points. The loops stop at the first frame in
    // the wanted step, so both runs have spent the same number of frames there.
    auto reach = [&](const Wait& w) {
        UseFakeNetwork(true);
        NetworkSession.matchCode = 555;
        int far = -1;
        if (w.kind == NetworkHost) {
            StartNetworkSession(NetworkHost);
            if (w.step == 1) {
                far = FakeNetDial(kPeerIp, 10800);
                for (int i = 0; i < 5 && NetworkSession.step == 0; ++i) Step(1);
            }
        } else {
            const bool direct = w.kind == NetworkDirect;
            // A delay of 50 keeps the connection pending through the tested frame. With 1 it
            // stands in the first frame: the tested one if stands is set, otherwise a frame spent
            // on the way to a later step.
            AddFakeNetHost(direct ? kPeerIp : kServerIp, direct ? 10800 : 16390, w.step == 0 && !w.stands ? 50 : 1);
            StartNetworkSession(w.kind);
            far = TakeFakeNetPeer();
            if (w.step >= 1) {
                for (int i = 0; i < 5 && NetworkSession.step == 0; ++i) Step(1);
                if (!direct && w.step >= 2) {
                    const MatchRequest greeting = Greeting();
                    FakeNetPeerSend(far, &greeting, sizeof greeting);
                    for (int i = 0; i < 5 && NetworkSession.step == 1; ++i) Step(1);
                }
                if (!direct && w.step >= 3) {
                    const MatchFound found = Found(1, 99);
                    FakeNetPeerSend(far, &found, sizeof found);
                    for (int i = 0; i < 5 && NetworkSession.step == 2; ++i) Step(1);
                }
            }
        }
        // A fatal check leaves just this lambda, so the caller wraps it in ASSERT_NO_FATAL_FAILURE
        // to end the test as well.
        ASSERT_EQ(NetworkSession.step, w.step) << w.name;
        // The network is advanced after the close so that the session finds the far end gone in
        // the tested frame.
        if (w.down) {
            FakeNetPeerClose(far);
            AdvanceFakeNetwork();
        }
        copied = false;
    };
    // All that one frame can leave behind, copied out so that two runs can be compared after their
    // sessions are torn down.
    struct Outcome {
        int result = 0;
        NetworkSessionRecord record{};
        std::vector<int> sounds;
        bool copied = false;
    };
    // Runs exactly one frame with given key counts. The counts are written directly, without
    // UpdateInputCounters, so a key held for 17 frames needs no 17 frames that would move the
    // session on.
    auto frame = [&](int32_t confirm, int32_t cancel) {
        std::memset(InputState.keyCounters, 0, sizeof InputState.keyCounters);
        InputState.keyCounters[LiveKeyConfig.keyCodes[ButtonConfirm]] = confirm;
        InputState.keyCounters[LiveKeyConfig.keyCodes[ButtonCancel]] = cancel;
        // Drops the sounds requested on the way to the wait, so the outcome lists those of this
        // frame.
        SoundRequestQueue.length = 0;
        std::fill(std::begin(SoundRequestQueue.perIdCount), std::end(SoundRequestQueue.perIdCount), 0);
        AdvanceFakeNetwork();
        Outcome o{};
        o.result = NetworkSessionStep();
        // Copied as bytes because the records are compared with memcmp, and a plain assignment
        // need not carry over padding.
        std::memcpy(&o.record, &NetworkSession, sizeof o.record);
        // The handle's number may differ between the two runs. What counts is open or closed, so a
        // positive handle becomes 1 and 0 stays.
        if (o.record.connection > 0) o.record.connection = 1;
        o.sounds.assign(SoundRequestQueue.ids, SoundRequestQueue.ids + SoundRequestQueue.length);
        o.copied = copied;
        std::memset(InputState.keyCounters, 0, sizeof InputState.keyCounters);
        // Comes after the copy, so that closing the session does not show up in the outcome.
        TearDownNetworkSession();
        return o;
    };
    for (int session = 0; session < 2; ++session)
        for (const Wait& w : waits)
            for (int32_t count : {1, 17})
                for (int mask = 0; mask < 4; ++mask) {
                    // Bit 0 of mask is confirm, bit 1 cancel: mask 3 with count 17 means both keys
                    // held for 17 frames. With 25 waits, 2 counts, 4 masks and 2 sessions this
                    // makes 400 comparisons.
                    const int32_t confirm = mask & 1 ? count : 0, cancel = mask & 2 ? count : 0;
                    ASSERT_NO_FATAL_FAILURE(reach(w));
                    const Outcome program = frame(confirm, cancel);
                    ASSERT_NO_FATAL_FAILURE(reach(w));
                    Outcome model = frame(0, 0);
                    // The keys act when the frame left the session waiting, so a failure in the
                    // same frame keeps its own result. A count of 17 matches neither branch: a
                    // held key does nothing. With both keys at 1, the first branch wins and
                    // nothing is copied.
                    if (model.result == NetworkWaiting && cancel == 1) {
                        model.result = NetworkCancelled;
                        // Appended after the frame's own sounds, because the session handles the
                        // keys after its other work and the order is compared too.
                        model.sounds.push_back(4);
                        model.record.connection = 0;
                    } else if (model.result == NetworkWaiting && confirm == 1 && w.kind == NetworkCodeHost &&
                               model.record.step == MatchAwaitPartner) {
                        // The value a fresh notice has at the end of its press frame.
                        model.record.clipboardCounter = 2;
                        model.sounds.push_back(3);
                        model.copied = true;
                    }
                    const std::string where = std::string(w.name) + ", kind " + std::to_string(int(w.kind)) +
                                              ", confirm " + std::to_string(confirm) + " cancel " +
                                              std::to_string(cancel) + ", session " + std::to_string(session + 1);
                    EXPECT_EQ(program.result, model.result) << where;
                    EXPECT_EQ(std::memcmp(&program.record, &model.record, sizeof model.record), 0) << where;
                    EXPECT_EQ(program.sounds, model.sounds) << where;
                    EXPECT_EQ(program.copied, model.copied) << where;
                }
    UseFakeNetwork(true);
}

TEST_F(NetworkSessionTest, MatchingFailsOnAWrongTagAStrangeGameOrALostServer) {
    // The flags say where the server's script goes wrong. The two with defaults come last so that
    // the other rows can leave them out.
    struct Case {
        const char* what;
        NetworkKind kind;
        bool badTag, badGame, dropWhileWaiting;
        int code;
        const char* words;
        bool noGreeting = false, dropBeforeRecord = false;
    };
    const Case cases[] = {
        {"wrong tag", NetworkRandomMatch, true, false, false, 9,
         "the matching server at 10.0.0.9:16390 is not this game's (its greeting is of another kind)"},
        {"strange game", NetworkCodeHost, false, true, false, 9,
         "the matching server at 10.0.0.9:16390 sent the match of another game, or a damaged one"},
        {"server lost while waiting", NetworkRandomMatch, false, false, true, 14,
         "the matching server at 10.0.0.9:16390 closed the connection without finding an opponent (it does so for "
         "a wrong challenge key"},
        {"server lost before its greeting", NetworkRandomMatch, false, false, false, 13,
         "the matching server at 10.0.0.9:16390 closed the connection before its greeting came", true},
        {"partner lost before its record", NetworkCodeJoin, false, false, false, 10,
         "the matching server at 10.0.0.9:16390 closed the connection before the peer's party record came", false,
         true},
    };
    for (const Case& c : cases) {
        UseFakeNetwork(true);
        AddFakeNetHost(kServerIp, 16390, 1);
        StartNetworkSession(c.kind);
        const int server = TakeFakeNetPeer();
        MatchRequest g = Greeting();
        // The greeting is whole but its tag is not kMatchRequestTag, which must end the session
        // before any match is sent.
        if (c.badTag) g.tag = 1;
        if (c.noGreeting) {
            EXPECT_EQ(Step(3), NetworkWaiting) << c.what;
            // The connection stands but no greeting has come, so this close gives 13. The same
            // close after the greeting gives 14, and after the match 10.
            FakeNetPeerClose(server);
        } else {
            FakeNetPeerSend(server, &g, sizeof g, 2);
        }
        if (c.dropBeforeRecord) {
            const MatchFound f = Found(0, 1);
            // Due one frame after the greeting, so the session has passed on to its wait for a
            // partner when the match comes.
            FakeNetPeerSend(server, &f, sizeof f, 3);
            EXPECT_EQ(Step(5), NetworkWaiting) << c.what;
            EXPECT_EQ(NetworkSession.step, 3) << c.what;
            FakeNetPeerClose(server);
        } else if (c.dropWhileWaiting) {
            EXPECT_EQ(Step(5), NetworkWaiting) << c.what;
            FakeNetPeerClose(server);
        } else if (c.badGame) {
            MatchFound f = Found(0, 1);
            std::strcpy(f.gameId, "Elsewhere");
            FakeNetPeerSend(server, &f, sizeof f, 3);
        }
        EXPECT_EQ(Step(10), NetworkFailed) << c.what;
        EXPECT_EQ(NetworkSession.errorCode, c.code) << c.what;
        EXPECT_THAT(DescribeNetworkFailure(), HasSubstr(c.words)) << c.what;
        EXPECT_TRUE(FakeNetPeerClosedByGame(server)) << c.what;
    }
    // A server that never answers, and none at all: error 10.
    UseFakeNetwork(true);
    StartNetworkSession(NetworkRandomMatch);
    // 300 frames of waiting and the one that fails: the matching server gets 5 seconds to answer,
    // where a direct host gets 2.
    EXPECT_EQ(Step(301), NetworkFailed);
    EXPECT_EQ(NetworkSession.errorCode, 10);
    EXPECT_EQ(DescribeNetworkFailure(),
              "no connection to the matching server at 10.0.0.9:16390: nothing answered within 5 seconds");
    // The code is 10 here too, so the text is what tells a missing setting from a server that does
    // not answer.
    GetMatchServer().available = false;
    StartNetworkSession(NetworkRandomMatch);
    EXPECT_EQ(Step(301), NetworkFailed);
    EXPECT_EQ(NetworkSession.errorCode, 10);
    EXPECT_EQ(DescribeNetworkFailure(), "no matching server is set for this game (GAME_MATCH_SERVER)");
}

// Every wait of a session reads what the far end sent before it closed,
// whichever of the wait's calls to the network the bytes and the close come
// in at, also between its count of the bytes and its look at the link; then
// the next wait, if any, meets the close.
TEST_F(NetworkSessionTest, EachWaitReadsTheBytesThatCameInWithTheClose) {
    // The functions are std::function because some of them capture the fixture or other values,
    // which a plain function pointer cannot hold.
    struct Case {
        const char* what;
        std::function<int()> reach;  // puts the session into the wait: the far end
        std::vector<uint8_t> bytes;  // what the far end sends last
        std::function<int()> step;   // one frame of the wait
        int result, code;            // the first result other than waiting
    };
    auto bytesOf = [](const auto& record) {
        const uint8_t* b = reinterpret_cast<const uint8_t*>(&record);
        return std::vector<uint8_t>(b, b + sizeof record);
    };
    // Makes a function that sends the messages in before and so brings a random match to the given
    // step. It captures step and before by value, since it runs long after this call has returned.
    auto toMatchStep = [this](int step, const std::vector<std::vector<uint8_t>>& before) {
        return [this, step, before] {
            AddFakeNetHost(kServerIp, 16390, 1);
            StartNetworkSession(NetworkRandomMatch);
            const int server = TakeFakeNetPeer();
            // One message takes the session one step further; four frames cover the connection and
            // the two messages at most.
            for (const std::vector<uint8_t>& b : before) FakeNetPeerSend(server, b.data(), int(b.size()));
            EXPECT_EQ(Step(4), NetworkWaiting);
            EXPECT_EQ(NetworkSession.step, step);
            FakeNetPeerTake(server);
            return server;
        };
    };
    // The bare session step, without the network advance that Step makes: here the bytes come in
    // at a chosen call, not with a frame.
    const std::function<int()> sessionStep = NetworkSessionStep;
    const BattlePartyRecord full = PeerRecord(1, {4, 5, 1});
    // The expected code shows how far the session read. If the greeting is read before the close,
    // the session fails in the wait for a partner with NetErrorNoOpponent, not with the 13 of a
    // lost greeting. A match that was read moves the failure on to the wait for the record, as
    // NetErrorNoServer. Where the last message completes the exchange, the close no longer
    // matters.
    const Case cases[] = {
        {"direct: the peer's record", [this] { const int p = DirectToStep1(); FakeNetPeerTake(p); return p; },
         bytesOf(full), sessionStep, NetworkSucceeded, 0},
        {"host: the peer's record",
         [this] {
             StartNetworkSession(NetworkHost);
             const int p = FakeNetDial(kPeerIp, 10800);
             EXPECT_EQ(Step(1), NetworkWaiting);
             FakeNetPeerTake(p);
             return p;
         },
         bytesOf(full), sessionStep, NetworkSucceeded, 0},
        {"server: the greeting", toMatchStep(MatchAwaitGreeting, {}), bytesOf(Greeting()), sessionStep, NetworkFailed,
         NetErrorNoOpponent},
        {"server: the match", toMatchStep(MatchAwaitPartner, {bytesOf(Greeting())}), bytesOf(Found(1, 5)),
         sessionStep, NetworkFailed, NetErrorNoServer},
        {"server: the peer's record", toMatchStep(MatchAwaitPeerRecord, {bytesOf(Greeting()), bytesOf(Found(1, 5))}),
         bytesOf(full), sessionStep, NetworkSucceeded, 0},
        {"the peer's pick",
         [this, &full] {
             const int p = DirectToStep1();
             FakeNetPeerSend(p, &full, sizeof full);
             EXPECT_EQ(Step(2), NetworkSucceeded);
             // Indexes into the own party of three, here all of it in another order.
             NetworkSession.picks[0] = 2;
             NetworkSession.picks[1] = 0;
             NetworkSession.picks[2] = 1;
             // The own pick goes out; the wait looks at the link on its 30th frame.
             for (int frame = 0; frame < 30; ++frame) EXPECT_EQ(ExchangePickedParty(), 1);
             FakeNetPeerTake(p);
             return p;
         },
         bytesOf(PeerRecord(2, {1, 4})),
         [] {
             // The exchange reports 1 while it waits, 0 when done and -1 on failure; this turns
             // them into session results so that one loop can run all cases.
             const int r = ExchangePickedParty();
             return r == 1 ? NetworkWaiting : r == 0 ? NetworkSucceeded : NetworkFailed;
         },
         NetworkSucceeded, 0},
    };
    for (const Case& c : cases) {
        // A wait makes at most four calls a frame; the fifth is the next frame's.
        for (int query = 1; query <= 5; ++query) {
            SCOPED_TRACE(std::string(c.what) + ", arriving at call " + std::to_string(query));
            UseFakeNetwork(true);
            const int far = c.reach();
            // The bytes are set to arrive at the given call to the network and the close follows
            // them. Running query from 1 to 5 puts the arrival before, between and after the calls
            // of a frame.
            FakeNetPeerSendAtQuery(far, c.bytes.data(), int(c.bytes.size()), query);
            FakeNetPeerClose(far);
            int result = NetworkWaiting;
            // Ends at the first result; eight frames leave room for a next wait to notice the
            // close.
            for (int frame = 0; frame < 8 && result == NetworkWaiting; ++frame) result = c.step();
            EXPECT_EQ(result, c.result);
            EXPECT_EQ(NetworkSession.errorCode, c.code);
            TearDownNetworkSession();
        }
    }
}

TEST_F(NetworkSessionTest, PickedPartiesAreExchangedAndCheckedAgainstTheShownParty) {
    const int peer = DirectToStep1();
    // Takes the own full record off the peer, so that the pick is the next and only thing it holds
    // later.
    Received(peer);
    Send(peer, PeerRecord(1, {4, 5, 1}, "Secret"));
    ASSERT_EQ(Step(5), NetworkSucceeded);
    NetworkSession.picks[0] = 2;
    NetworkSession.picks[1] = 0;
    // 255 marks a pick left open; it goes out as an empty puppet.
    NetworkSession.picks[2] = 255;
    DirtyStack(0x5A);  // nothing of it goes into the empty slots sent
    // The first call sends the own pick and then waits, so it returns 1 even before the peer has
    // answered.
    EXPECT_EQ(ExchangePickedParty(), 1);
    const BattlePartyRecord mine = Received(peer);
    EXPECT_EQ(mine.recordKind, 2u);
    // picks[0] is 2, so the first puppet sent is the own party's slot 2, byte for byte as in the
    // full record.
    EXPECT_EQ(std::memcmp(&mine.puppets[0], &BattlePartyRecords.ownFull.puppets[2], sizeof(StoredPuppet)), 0);
    EXPECT_TRUE(IsEmptyPuppet(&mine.puppets[2]));
    // The flags go by party slot, not by order of picking: slot 2 was chosen first, while the
    // third pick is open.
    EXPECT_EQ(NetworkSession.pickedFlags[2], 1);

    // Species 1 and 4 both belong to the shown party of 4, 5 and 1; their order is free, and two
    // picks are enough.
    BattlePartyRecord picked = PeerRecord(2, {1, 4});
    FakeNetPeerSend(peer, &picked, sizeof picked, 1);
    // The record is due after one network advance, so this call still finds nothing and the one
    // after the advance completes the exchange.
    EXPECT_EQ(ExchangePickedParty(), 1);
    AdvanceFakeNetwork();
    EXPECT_EQ(ExchangePickedParty(), 0);
    PuppetRecord first{};
    DecodePuppetRecord(&BattlePartyRecords.peerPicked.puppets[0], &first);
    EXPECT_EQ(first.species, 1);
    EXPECT_STRNE(first.nickname, "Secret");

    // A pick that the peer never showed, or too many picks.
    for (const std::vector<uint16_t>& wrong : {std::vector<uint16_t>{2, 4}, std::vector<uint16_t>{1, 4, 5, 4}}) {
        // After an exchange has ended, well or badly, the next call starts a new one on the same
        // connection, so each round begins with a 1.
        EXPECT_EQ(ExchangePickedParty(), 1);
        // Species 2 is not in the shown party of 4, 5 and 1. The second list names shown species
        // but holds four picks, one more than the rules allow.
        BattlePartyRecord bad = PeerRecord(2, wrong);
        FakeNetPeerSend(peer, &bad, sizeof bad);
        EXPECT_EQ(ExchangePickedParty(), -1);
    }
    // A picked party under other rules.
    EXPECT_EQ(ExchangePickedParty(), 1);
    // The same picks were accepted above, so the rule set is the reason for the refusal.
    BattlePartyRecord freeRules = PeerRecord(2, {1, 4});
    freeRules.ruleSet = 1;
    FakeNetPeerSend(peer, &freeRules, sizeof freeRules);
    EXPECT_EQ(ExchangePickedParty(), -1);
    // A peer that never sends its pick.
    EXPECT_EQ(ExchangePickedParty(), 1);
    // One call has already started the exchange; kPickWaitFrames + 1 more must be enough to make
    // it give up. If it did not, result would still be 1 and the check would fail.
    int result = 1;
    for (int i = 0; i <= kPickWaitFrames && result == 1; ++i) result = ExchangePickedParty();
    EXPECT_EQ(result, -1);
}

}  // namespace
