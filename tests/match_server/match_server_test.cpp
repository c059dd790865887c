// The matching server in this process, on loopback: real sockets, one server
// turn at a time.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <vector>

#include "battle_net/network_session.h"
#include "match_server.h"

namespace {

constexpr uint32_t kKey = 0x5EED1234;

struct Loopback : ::testing::Test {
    match_server::Server server;
    int port = 0;
    std::vector<int> sockets;

    void SetUp() override {
        server.key = kKey;
        server.quiet = true;
        port = server.Listen(INADDR_LOOPBACK, 0);
        ASSERT_GT(port, 0);
    }
    void TearDown() override {
        for (int fd : sockets) close(fd);
    }

    // A client socket from 127.0.0.`host` (all of 127/8 is loopback).
    int Connect(uint8_t host = 1) {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in own{};
        own.sin_family = AF_INET;
        own.sin_addr.s_addr = htonl(0x7F000000u | host);
        EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&own), sizeof own), 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(uint16_t(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
        sockets.push_back(fd);
        return fd;
    }

    // Server turns until `done` (each turn waits for something to happen).
    bool TurnUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 200; ++i) {
            if (done()) return true;
            server.Turn(50);
        }
        return done();
    }

    bool Readable(int fd) {
        pollfd p{fd, POLLIN, 0};
        return poll(&p, 1, 0) == 1;
    }

    // Reads exactly `size` bytes, serving the server meanwhile. False when the
    // server closed the socket first.
    bool ReadAll(int fd, void* out, size_t size) {
        size_t got = 0;
        bool closed = false;
        TurnUntil([&] {
            while (!closed && got < size && Readable(fd)) {
                const ssize_t n = recv(fd, static_cast<char*>(out) + got, size - got, 0);
                if (n <= 0) closed = true;
                else got += size_t(n);
            }
            return closed || got == size;
        });
        return got == size;
    }

    // Greeted, answered with `kind`: answers the greeting's code.
    uint32_t Answer(int fd, uint8_t kind, uint32_t code = 0) {
        MatchRequest greeting{};
        EXPECT_TRUE(ReadAll(fd, &greeting, sizeof greeting));
        MatchRequest reply{};
        reply.tag = kMatchRequestTag;
        reply.challenge = MatchChallengeAnswer(greeting.challenge, kKey);
        reply.requestKind = kind;
        reply.code = code;
        EXPECT_EQ(send(fd, &reply, sizeof reply, 0), ssize_t(sizeof reply));
        return greeting.code;
    }

    // True once the server has closed the socket (and sent nothing more).
    bool ClosedByServer(int fd) {
        char c;
        return TurnUntil([&] { return Readable(fd) && recv(fd, &c, 1, MSG_PEEK) == 0; });
    }

    size_t OpenClients() {
        size_t n = 0;
        for (auto& [fd, c] : server.clients) n += c->fd >= 0;
        return n;
    }
};

TEST_F(Loopback, AResetSideWithUnforwardedBytesLeavesTheServerIdle) {
    const int a = Connect(), b = Connect(2);
    Answer(a, 1);
    Answer(b, 1);
    MatchFound found{};
    ASSERT_TRUE(ReadAll(a, &found, sizeof found));
    ASSERT_TRUE(ReadAll(b, &found, sizeof found));

    // A sends far more than the server and B's socket hold; B reads nothing.
    const int flags = MSG_DONTWAIT | MSG_NOSIGNAL;
    std::vector<char> block(64 * 1024, 'x');
    size_t sent = 0;
    for (int idle = 0; idle < 20;) {
        const ssize_t n = send(a, block.data(), block.size(), flags);
        if (n > 0) sent += size_t(n), idle = 0;
        else ++idle;
        server.Turn(10);
    }
    ASSERT_GT(sent, 256u * 1024);
    // Then A resets its connection.
    linger hard{1, 0};
    setsockopt(a, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    close(a);
    sockets.erase(sockets.begin());
    ASSERT_TRUE(TurnUntil([&] {
        for (auto& [fd, c] : server.clients)
            if (c->eof || c->hungUp) return true;
        return false;
    }));
    // Nothing is ready any more: a poll with no wait finds nothing to do.
    server.Turn(0);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(server.Turn(0), 0) << "turn " << i;
    EXPECT_EQ(OpenClients(), 2u);  // A waits for B to take what it sent

    // B reads: what A sent before it left arrives, then B is closed.
    size_t received = 0;
    std::vector<char> buffer(64 * 1024);
    bool closed = false;
    TurnUntil([&] {
        while (Readable(b)) {
            const ssize_t n = recv(b, buffer.data(), buffer.size(), 0);
            if (n <= 0) return closed = true;
            received += size_t(n);
        }
        return false;
    });
    EXPECT_TRUE(closed);
    EXPECT_GT(received, 64u * 1024);
    EXPECT_EQ(OpenClients(), 0u);
}

TEST_F(Loopback, OneAddressCantTakeEveryPlace) {
    server.limits = {8, 4, 2};
    // One host: its fifth connection is refused at once.
    std::vector<int> flood;
    for (int i = 0; i < 6; ++i) flood.push_back(Connect(1));
    TurnUntil([&] { return OpenClients() == 4; });
    server.Turn(50);
    EXPECT_EQ(OpenClients(), 4u);
    EXPECT_TRUE(ClosedByServer(flood[4]));
    EXPECT_TRUE(ClosedByServer(flood[5]));
    // Of its four, two may wait under a code; the third is closed.
    const uint32_t code = Answer(flood[0], 2);
    Answer(flood[1], 2);
    Answer(flood[2], 2);
    EXPECT_TRUE(ClosedByServer(flood[2]));
    EXPECT_EQ(OpenClients(), 3u);

    // Another host is still served, and joins the first host's code.
    const int other = Connect(2);
    MatchRequest greeting{};
    ASSERT_TRUE(ReadAll(other, &greeting, sizeof greeting));
    MatchRequest reply{};
    reply.tag = kMatchRequestTag;
    reply.challenge = MatchChallengeAnswer(greeting.challenge, kKey);
    reply.requestKind = 3;
    reply.code = code;
    ASSERT_EQ(send(other, &reply, sizeof reply, 0), ssize_t(sizeof reply));
    MatchFound found{};
    EXPECT_TRUE(ReadAll(other, &found, sizeof found));
    EXPECT_EQ(found.connectingSide, 1);
}

}  // namespace
