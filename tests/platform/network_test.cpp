// The kit's TCP calls: the fake network that the session and exchange tests
// use, and one real link on 127.0.0.1.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "platform/network.h"
#include "support/fake_network.h"

namespace {

const uint8_t kPeerIp[4] = {192, 168, 1, 20};
const uint8_t kLoopback[4] = {127, 0, 0, 1};

// Each test runs between switching the fake network on and off, so the real calls are back for
// tests outside this fixture.
class FakeNetwork : public ::testing::Test {
protected:
    void SetUp() override { UseFakeNetwork(true); }
    void TearDown() override { UseFakeNetwork(false); }

    // Returns the game's handle for an established connection and puts the other end's handle in
    // `peer`. The host is added first and accepts after two steps, so the two advances are just
    // enough: with one fewer the state would still be 0.
    int Connected(int& peer) {
        AddFakeNetHost(kPeerIp, 10800, 2);
        const int handle = ConnectNetWork(kPeerIp, 10800);
        peer = TakeFakeNetPeer();
        AdvanceFakeNetwork();
        AdvanceFakeNetwork();
        return handle;
    }
};

TEST_F(FakeNetwork, AConnectIsEstablishedOnlyAfterTheHostAccepts) {
    AddFakeNetHost(kPeerIp, 10800, 2);
    const int handle = ConnectNetWork(kPeerIp, 10800);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(GetNetWorkAcceptState(handle), 0);
    AdvanceFakeNetwork();
    EXPECT_EQ(GetNetWorkAcceptState(handle), 0);
    AdvanceFakeNetwork();
    EXPECT_EQ(GetNetWorkAcceptState(handle), 1);
    const uint8_t nowhere[4] = {10, 9, 9, 9};
    // An address where no host was added still gets a handle. The connect just stays pending, with
    // state 0 and no error, so a caller has to limit its own wait.
    const int lonely = ConnectNetWork(nowhere, 10800);
    for (int i = 0; i < 10; ++i) AdvanceFakeNetwork();
    EXPECT_EQ(GetNetWorkAcceptState(lonely), 0);
    EXPECT_EQ(ConnectNetWork(kPeerIp, 0), -1);
    // A port above 65535 must be refused, not cut to 16 bits: 70000 would turn into 4464.
    EXPECT_EQ(ConnectNetWork(kPeerIp, 70000), -1);
}

TEST_F(FakeNetwork, SplitAndDelayedPiecesArriveInOrderAndAreTakenWhole) {
    int peer = -1;
    const int handle = Connected(peer);
    const char text[] = "abcdefgh";
    // The last argument is the delay in steps. The first three bytes need two steps; the other
    // five have no delay but must not overtake them, so the length goes 0, 0, 8 and is never 5.
    FakeNetPeerSend(peer, text, 3, 2);
    FakeNetPeerSend(peer, text + 3, 5, 0);  // sent later: waits for the first
    EXPECT_EQ(GetNetWorkDataLength(handle), 0);
    AdvanceFakeNetwork();
    EXPECT_EQ(GetNetWorkDataLength(handle), 0);
    char out[8] = {};
    // A receive is all or nothing: with too few bytes waiting it answers -1, not a short count.
    EXPECT_EQ(NetWorkRecv(handle, out, 1), -1);
    AdvanceFakeNetwork();
    ASSERT_EQ(GetNetWorkDataLength(handle), 8);
    EXPECT_EQ(NetWorkRecv(handle, out, 9), -1);  // more than waits: nothing taken
    EXPECT_EQ(NetWorkRecv(handle, out, 8), 0);
    EXPECT_EQ(std::memcmp(out, text, 8), 0);
    EXPECT_EQ(GetNetWorkDataLength(handle), 0);
}

TEST_F(FakeNetwork, SendsReachThePeerInOrder) {
    int peer = -1;
    const int handle = Connected(peer);
    EXPECT_EQ(NetWorkSend(handle, "ab", 2), 0);
    EXPECT_EQ(NetWorkSend(handle, "cd", 2), 0);
    // The two sends arrive as one run of four bytes, since a TCP stream keeps no borders between
    // messages. Taking them empties the peer's side.
    EXPECT_EQ(FakeNetPeerTake(peer), (std::vector<uint8_t>{'a', 'b', 'c', 'd'}));
    EXPECT_TRUE(FakeNetPeerTake(peer).empty());
}

TEST_F(FakeNetwork, APeerThatClosesIsReportedLostOnceAndItsBytesStayReadable) {
    int peer = -1;
    const int handle = Connected(peer);
    FakeNetPeerSend(peer, "xy", 2);
    FakeNetPeerClose(peer);
    EXPECT_EQ(GetLostNetWork(), handle);
    // The loss is an event handed out once, while the state below stays 0 for as long as the
    // handle is open. A caller that drops the first answer won't get it again.
    EXPECT_EQ(GetLostNetWork(), -1);
    EXPECT_EQ(GetNetWorkAcceptState(handle), 0);
    EXPECT_EQ(GetNetWorkDataLength(handle), 2);
    EXPECT_EQ(NetWorkSend(handle, "z", 1), -1);
    EXPECT_EQ(CloseNetWork(handle), 0);
    // The two answers differ: 0 is a known handle without a connection, -1 a handle that no longer
    // exists.
    EXPECT_EQ(GetNetWorkAcceptState(handle), -1);
    EXPECT_TRUE(FakeNetPeerClosedByGame(peer));
}

TEST_F(FakeNetwork, AHalfOpenPeerStaysSilentWithoutBeingLost) {
    int peer = -1;
    const int handle = Connected(peer);
    FakeNetPeerSend(peer, "late", 4, 1);
    // The peer vanishes before the step that would deliver "late", so those bytes never arrive.
    FakeNetPeerVanish(peer);
    for (int i = 0; i < 100; ++i) AdvanceFakeNetwork();
    // After 100 steps the connection still counts as established and no loss is reported. Only a
    // time limit of the caller's own can notice such a peer.
    EXPECT_EQ(GetNetWorkAcceptState(handle), 1);
    EXPECT_EQ(GetNetWorkDataLength(handle), 0);
    EXPECT_EQ(GetLostNetWork(), -1);
    NetWorkSend(handle, "lost", 4);
    EXPECT_TRUE(FakeNetPeerTake(peer).empty());
}

TEST_F(FakeNetwork, DialsReachOnlyTheListeningPortAndAreAcceptedInOrder) {
    EXPECT_EQ(FakeNetDial(kPeerIp, 10800), -1);
    ASSERT_EQ(PreparePortListenNetWork(10800), 0);
    EXPECT_EQ(FakeNetDial(kPeerIp, 10801), -1);
    const int first = FakeNetDial(kPeerIp, 10800);
    const uint8_t other[4] = {10, 1, 1, 1};
    const int second = FakeNetDial(other, 10800);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    // The two dials come from different addresses, so the addresses read below prove that the
    // first to dial is the first accepted.
    const int a = GetNewAcceptNetWork();
    const int b = GetNewAcceptNetWork();
    EXPECT_EQ(GetNewAcceptNetWork(), -1);
    uint8_t ip[4];
    ASSERT_EQ(GetNetWorkIP(a, ip), 0);
    EXPECT_EQ(std::memcmp(ip, kPeerIp, 4), 0);
    ASSERT_EQ(GetNetWorkIP(b, ip), 0);
    EXPECT_EQ(std::memcmp(ip, other, 4), 0);
    StopListenNetWork();
    EXPECT_EQ(FakeNetDial(kPeerIp, 10800), -1);
}

TEST_F(FakeNetwork, UnknownHandlesAreRefused) {
    // A real buffer, so that the -1 answers come from the handle and not from a bad pointer.
    char b[4];
    EXPECT_EQ(GetNetWorkAcceptState(99), -1);
    EXPECT_EQ(GetNetWorkDataLength(99), -1);
    EXPECT_EQ(NetWorkRecv(99, b, 1), -1);
    EXPECT_EQ(NetWorkSend(99, b, 1), -1);
    EXPECT_EQ(CloseNetWork(99), -1);
    EXPECT_EQ(GetNetWorkIP(99, reinterpret_cast<uint8_t*>(b)), -1);
}

// Polls until `done` holds; loopback needs only a few polls. The limit only
// catches a hang: a busy machine may take long between two polls.
bool PollUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < limit) {
        if (done()) return true;
        std::this_thread::yield();
    }
    // One last look after the limit, in case the condition came true while this thread was not
    // running.
    return done();
}

TEST(LoopbackNetwork, TwoEndsOnOneMachineTalkAndNoticeTheClose) {
    UseFakeNetwork(false);
    int port = 0;
    // Starting from the process id keeps tests that run side by side apart: process 41234 starts
    // at port 31234. A port already taken moves the search on by one, for at most 20 tries.
    for (int p = 30000 + int(getpid() % 20000), tries = 0; tries < 20 && port == 0; ++tries, ++p)
        if (PreparePortListenNetWork(p) == 0) port = p;
    ASSERT_NE(port, 0);
    const int client = ConnectNetWork(kLoopback, port);
    ASSERT_GT(client, 0);
    int server = -1;
    ASSERT_TRUE(PollUntil([&] { return (server = GetNewAcceptNetWork()) != -1; }));
    ASSERT_TRUE(PollUntil([&] { return GetNetWorkAcceptState(client) == 1; }));
    uint8_t ip[4];
    ASSERT_EQ(GetNetWorkIP(server, ip), 0);
    EXPECT_EQ(ip[0], 127);

    std::vector<uint8_t> big(100000);
    // The pattern goes through all 256 byte values before it repeats, so the comparison below
    // checks the order of the bytes as well as their number.
    for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 7);
    ASSERT_EQ(NetWorkSend(client, big.data(), 60000), 0);
    ASSERT_EQ(NetWorkSend(client, big.data() + 60000, 40000), 0);
    // Both ends live in this one thread, so the client has to be polled here too: nothing else
    // would send on what its queue still holds while the server waits.
    ASSERT_TRUE(PollUntil([&] {
        GetNetWorkAcceptState(client);  // lets the client's queue drain
        return GetNetWorkDataLength(server) == int(big.size());
    }));
    std::vector<uint8_t> got(big.size());
    ASSERT_EQ(NetWorkRecv(server, got.data(), int(got.size())), 0);
    EXPECT_EQ(got, big);

    CloseNetWork(client);
    ASSERT_TRUE(PollUntil([&] { return GetNetWorkAcceptState(server) == 0; }));
    EXPECT_EQ(GetLostNetWork(), server);
    EXPECT_EQ(GetNetWorkError(server), 0);  // closed by its peer: no error
    CloseNetWork(server);
    StopListenNetWork();

    // Nobody listens on the port any more: the connect fails and is lost.
    const int refused = ConnectNetWork(kLoopback, port);
    // The connect itself still gives a handle. The refusal arrives later, as a loss, and the error
    // code tells it from a peer's ordinary close, which leaves 0.
    ASSERT_GT(refused, 0);
    ASSERT_TRUE(PollUntil([&] { return GetLostNetWork() == refused; }));
    EXPECT_EQ(GetNetWorkAcceptState(refused), 0);
    EXPECT_EQ(GetNetWorkError(refused), ECONNREFUSED);
    ResetNetwork();
}

}  // namespace
