// The statistics upload: the request's exact bytes as a capture server on
// loopback receives them, and no request without a host or with the
// player's opt-out.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "battle_net/battle_records.h"
#include "battle_net/network_session.h"
#include "battle_scene/statistics_upload.h"
#include "data/progress.h"
#include "data/puppet.h"
#include "data/scrambler.h"
#include "data/skill_doll.h"
#include "support/network_fixture.h"

namespace {

// Accepts one connection on 127.0.0.1 and keeps everything it sends until it
// closes. Wait() comes after the upload ended, when its connection (if it
// made one) is already queued: then nothing more can come.
class CaptureServer {
public:
    // The address keeps port 0, so the kernel picks a free port and getsockname reads it back. The
    // socket is listening and `port` is set before the worker starts, so a client may connect as
    // soon as the constructor returns.
    CaptureServer() {
        if (pipe(stop) != 0) stop[0] = stop[1] = -1;
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(listener, 1);
        socklen_t size = sizeof a;
        getsockname(listener, reinterpret_cast<sockaddr*>(&a), &size);
        port = ntohs(a.sin_port);
        worker = std::thread([this] {
            // The listener is tested first: with a connection queued and the stop byte written,
            // the connection is still accepted and read. With the stop byte alone the worker
            // returns and `accepted` stays false.
            pollfd p[2] = {{listener, POLLIN, 0}, {stop[0], POLLIN, 0}};
            if (poll(p, 2, -1) <= 0 || !(p[0].revents & POLLIN)) return;
            const int c = accept(listener, nullptr, nullptr);
            if (c < 0) return;
            accepted = true;
            char buffer[4096];
            // Nothing is written back to the client, so the loop runs until the client closes its
            // end or a read fails. An upload that waited for an answer before closing would hang
            // here until its own time limit.
            for (ssize_t n; (n = read(c, buffer, sizeof buffer)) > 0;) bytes.append(buffer, size_t(n));
            close(c);
        });
    }
    ~CaptureServer() {
        // Covers a test that left early through a failed ASSERT, because destroying a joinable
        // thread ends the program. After an explicit Wait() the thread is no longer joinable and
        // this is skipped.
        if (worker.joinable()) Wait();
        close(listener);
        close(stop[0]);
        close(stop[1]);
    }
    // Call it once at most, as a second join throws. The join is also what makes `accepted` and
    // `bytes` readable without a lock: the worker writes both, so read them after this returns.
    void Wait() {
        [[maybe_unused]] const ssize_t n = write(stop[1], "s", 1);
        worker.join();
    }
    int port = 0;
    bool accepted = false;
    std::string bytes;

private:
    int listener = -1;
    int stop[2] = {-1, -1};
    std::thread worker;
};

// The upload's host, limits and source record outlive a single test, so SetUp fills them anew and
// TearDown puts host and limits back.
class StatisticsUploadTest : public RuleSpeciesTest {
protected:
    void SetUp() override {
        RuleSpeciesTest::SetUp();
        BattlePartyRecord& r = BattlePartyRecords.statisticsCopy;
        InitBattlePartyRecord(r);
        // Four puppets: the last two slots stay empty.
        for (int i = 0; i < 4; ++i) {
            PuppetRecord p{};
            InitPuppetRecord(p);
            p.species = uint16_t(i + 1);
            p.style = 1;
            p.abilitySlot = 0;
            p.mark = 3;
            // Six 4-bit values, lowest first: 0xA, 0xB up to 0xF, which the body shows as
            // 10,11,12,13,14,15.
            p.potentials = 0x00FEDCBAu;
            // Different for each puppet and position, so a swapped index shows up: the second
            // puppet (i = 1) gives 1,11,21,31,41,51.
            for (int k = 0; k < 6; ++k) p.effort[k] = uint8_t(10 * k + i);
            p.heldItem = uint16_t(i ? 100 + i : 0);
            p.skills[0] = 21;
            p.skills[3] = 900;
            EncodePuppetRecord(&r.puppets[i], &p);
        }
        // The second puppet is left unpicked though its slot is filled, so the flag cannot be
        // mistaken for "slot in use".
        const uint8_t picked[6] = {1, 0, 1, 1, 0, 0};
        std::memcpy(NetworkSession.pickedFlags, picked, 6);
        // 0 lets the upload run; 1 is the opt-out.
        Progress.netStatistics = 0;
        SetStatisticsLimits(HttpLimits{30000, 30000, 0});  // only a hang runs into these
    }
    void TearDown() override {
        // The host is cleared because other tests start by expecting none. The wait then collects
        // an upload that a failed ASSERT left running, before the limits and the base fixture's
        // state change under it.
        SetStatisticsHost("");
        WaitForStatisticsUpload();
        SetStatisticsLimits(HttpLimits{5000, 10000, 0});  // the game's
        RuleSpeciesTest::TearDown();
    }
};

// One group per party slot, with nothing but "<>" between them: species, style kind, ability,
// potentials, effort, held item, skills, mark, picked flag, result. An empty slot has zeros but
// still carries the result, here 2.
const char kExpectedBody[] =
    "1;1;10;10,11,12,13,14,15;0,10,20,30,40,50;0;21,0,0,900;3;1;2;<>"
    "2;1;10;10,11,12,13,14,15;1,11,21,31,41,51;101;21,0,0,900;3;0;2;<>"
    "3;1;10;10,11,12,13,14,15;2,12,22,32,42,52;102;21,0,0,900;3;1;2;<>"
    "4;1;10;10,11,12,13,14,15;3,13,23,33,43,53;103;21,0,0,900;3;1;2;<>"
    "0;0;0;0,0,0,0,0,0;0,0,0,0,0,0;0;0,0,0,0;0;0;2;<>"
    "0;0;0;0,0,0,0,0,0;0,0,0,0,0,0;0;0,0,0,0;0;0;2;<>";

TEST_F(StatisticsUploadTest, TheRequestReachesTheServerByteForByte) {
    CaptureServer server;
    const std::string host = "127.0.0.1:" + std::to_string(server.port);
    ASSERT_TRUE(SetStatisticsHost(host));
    // 0 means the upload was started; how it ended comes from WaitForStatisticsUpload, where 0 is
    // success.
    EXPECT_EQ(SendBattleStatistics(2), 0);
    EXPECT_EQ(WaitForStatisticsUpload(), 0);
    server.Wait();
    const std::string body = kExpectedBody;
    const std::string expected = "POST http://" + host + "/correct/resp2.php HTTP/1.0\r\nHost: " + host +
                                 "\r\nUser-Agent: OstranwelderAP\r\nContent-Length: " + std::to_string(body.size()) +
                                 "\r\n\r\n" + body;
    EXPECT_EQ(server.bytes, expected);
}

// The request built by a model from the upload's rules alone, over parties
// drawn at random (empty slots anywhere, every style and ability slot, all
// values up to their widths), every pick and every result: the server must
// receive exactly the model's bytes. A planted mistake in the model (the
// individual values highest nibble first) is caught.
std::string ModelRequest(const std::string& host, const BattlePartyRecord& record, const uint8_t picked[6],
                         int result, bool plantNibbles = false) {
    std::string body;
    for (int i = 0; i < 6; ++i) {
        PuppetRecord p{};
        DecodePuppetRecord(&record.puppets[i], &p);
        const bool empty = p.species == 0;
        // Looked up for an empty slot too, so species 0 needs an entry as well; `add` then prints
        // 0 in place of the values.
        const DollStyle& style = GetDollSpecies(p.species).styles[p.style];
        std::string line;
        auto add = [&](unsigned v, const char* after) { line += std::to_string(empty ? 0 : v) + after; };
        add(p.species, ";");
        add(style.kind, ";");
        add(style.abilities[p.abilitySlot], ";");
        // k = 0 takes the lowest four bits. For 0x00FEDCBA that gives 10 first, while the planted
        // order starts with 15.
        for (int k = 0; k < 6; ++k) add((p.potentials >> (4 * (plantNibbles ? 5 - k : k))) & 15, k < 5 ? "," : ";");
        for (int k = 0; k < 6; ++k) add(p.effort[k], k < 5 ? "," : ";");
        add(p.heldItem, ";");
        for (int k = 0; k < 4; ++k) add(p.skills[k], k < 3 ? "," : ";");
        add(p.mark, ";");
        // Picked flag and result bypass `add`, so they keep their real values for an empty slot.
        line += std::to_string(picked[i]) + ";" + std::to_string(result) + ";<>";
        body += line;
    }
    return "POST http://" + host + "/correct/resp2.php HTTP/1.0\r\nHost: " + host +
           "\r\nUser-Agent: OstranwelderAP\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

TEST_F(StatisticsUploadTest, RequestsMatchTheModelForRandomParties) {
    // The fixed seed and the plain modulo give the same parties on every run; the standard
    // distributions may differ between libraries.
    std::mt19937 random(1216);
    auto below = [&](uint32_t n) { return uint32_t(random() % n); };
    int planted = 0;
    for (int n = 0; n < 12; ++n) {
        BattlePartyRecord& r = BattlePartyRecords.statisticsCopy;
        InitBattlePartyRecord(r);
        uint8_t picked[6];
        for (int i = 0; i < 6; ++i) {
            // Drawn before the slot may be skipped, so an empty slot can be marked as picked.
            picked[i] = uint8_t(below(2));
            if (below(4) == 0) continue;  // an empty slot
            PuppetRecord p{};
            InitPuppetRecord(p);
            p.species = uint16_t(1 + below(6));
            p.style = uint8_t(below(4));
            p.abilitySlot = uint8_t(below(4));
            p.mark = uint8_t(below(6));
            p.potentials = uint32_t(random()) & 0x00FFFFFFu;
            for (int k = 0; k < 6; ++k) p.effort[k] = uint8_t(below(256));
            p.heldItem = uint16_t(below(1024));
            for (int k = 0; k < 4; ++k) p.skills[k] = uint16_t(below(1024));
            EncodePuppetRecord(&r.puppets[i], &p);
        }
        std::memcpy(NetworkSession.pickedFlags, picked, 6);
        const int result = int(below(3));
        // A new server for each party, since one accepts a single connection.
        CaptureServer server;
        const std::string host = "127.0.0.1:" + std::to_string(server.port);
        ASSERT_TRUE(SetStatisticsHost(host));
        ASSERT_EQ(SendBattleStatistics(uint8_t(result)), 0);
        ASSERT_EQ(WaitForStatisticsUpload(), 0);
        server.Wait();
        EXPECT_EQ(server.bytes, ModelRequest(host, r, picked, result)) << "party " << n;
        // The reversed order can match by chance, for instance when all slots are empty, so the
        // test asks for one difference over all rounds and not one in each.
        planted += server.bytes != ModelRequest(host, r, picked, result, true);
    }
    EXPECT_GT(planted, 0);
}

TEST_F(StatisticsUploadTest, NothingIsSentWithoutAHostOrWithTheOptOut) {
    CaptureServer server;
    EXPECT_EQ(SendBattleStatistics(1), -1);  // no host set
    // 1 means there was no upload to wait for.
    EXPECT_EQ(WaitForStatisticsUpload(), 1);
    // With a valid, listening host set, the opt-out is the one thing left that can stop the
    // request.
    ASSERT_TRUE(SetStatisticsHost("127.0.0.1:" + std::to_string(server.port)));
    Progress.netStatistics = 1;
    EXPECT_EQ(SendBattleStatistics(1), -1);
    EXPECT_EQ(WaitForStatisticsUpload(), 1);
    server.Wait();
    EXPECT_FALSE(server.accepted);
}

TEST_F(StatisticsUploadTest, HostsThatCouldBendTheRequestAreRefused) {
    // The host is copied into the request line and the Host header, where a space, a line break or
    // a slash would change the request's structure. The others have an empty port, a port above
    // 65535 or no name.
    for (const char* bad : {"a b", "host\r\nX: y", "host:", "host:99999", ":80", "host/path"})
        EXPECT_FALSE(SetStatisticsHost(bad)) << bad;
    // A refused host is not stored.
    EXPECT_TRUE(GetStatisticsHost().empty());
    EXPECT_TRUE(SetStatisticsHost("stats.example.org"));
}

TEST_F(StatisticsUploadTest, AnUnreachableServerFailsWithinTheTimeLimit) {
    // A port nobody listens on refuses the connection.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    // The kernel chose this free port at bind; closing the probe leaves the number with no
    // listener.
    getsockname(probe, reinterpret_cast<sockaddr*>(&a), &size);
    const int port = ntohs(a.sin_port);
    close(probe);
    ASSERT_TRUE(SetStatisticsHost("127.0.0.1:" + std::to_string(port)));
    SetStatisticsLimits(HttpLimits{500, 1000, 0});
    // Starting still succeeds, as the refused connection is reported by the wait, as -1.
    EXPECT_EQ(SendBattleStatistics(0), 0);
    EXPECT_EQ(WaitForStatisticsUpload(), -1);
}

}  // namespace
