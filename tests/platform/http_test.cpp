// HTTP downloads against a server on the loopback address.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "loopback_http_server.h"
#include "platform/http.h"
#include "support/temp_folder.h"

namespace {

// A file that can't be opened also reads as "", so comparing with "" does not prove that the file
// exists.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test its own folder and destination file. The folder is declared first because the
// file's name is built from it. The last limit bounds the body's length at 1024 bytes.
struct HttpTest : ::testing::Test {
    TempFolder folder;
    std::string file = folder.path + "/LatestVersion.ini";
    // Only a hang runs into these (a busy machine is slow, not wrong); the
    // silent server has limits of its own.
    HttpLimits limits{30000, 30000, 1024};
};

TEST_F(HttpTest, BodyIsWrittenAndItsLengthAnswered) {
    LoopbackHttpServer server(LoopbackHttpServer::Ok("[Version]\r\nLatest=1.104\r\n"));
    ASSERT_TRUE(server.ok());
    // These 50 characters are twice the new body's length, so a file that was not cut first would
    // keep a visible tail.
    std::ofstream(file) << "an older copy that is much longer than the new one";
    // The answer counts the body alone: 11 bytes for the first line and 14 for the second, line
    // ends included, make 25.
    EXPECT_EQ(HttpDownloadToFile(server.Origin() + "/patch/tarn_ap/LatestVersion.ini", file, limits), 25);
    EXPECT_EQ(ReadFile(file), "[Version]\r\nLatest=1.104\r\n");
    const std::string request = server.LastRequest();
    EXPECT_EQ(request.rfind("GET /patch/tarn_ap/LatestVersion.ini HTTP/1.1\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("User-Agent: OstranwelderAP\r\n"), std::string::npos);
    EXPECT_NE(request.find("Cache-Control: no-cache\r\n"), std::string::npos);
}

// Every failure answers -1 and leaves the file empty.
TEST_F(HttpTest, FailedDownloadsLeaveAnEmptyFile) {
    // Nearly twice the limit. It is sent with and without an announced length, so the limit must
    // hold in both cases.
    const std::string big(2000, 'x');
    // A complete body fails too when its length is not announced or the status is 404. The "cut
    // short" reply promises 100 bytes and sends 12.
    const struct {
        const char* name;
        std::string reply;
    } cases[] = {
        {"no length", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n[Version]\r\nLatest=1.104\r\n"},
        {"length 0", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"},
        {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found"},
        {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nLatest=1.104"},
        {"too long", LoopbackHttpServer::Ok(big)},
        {"too long, no length", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big},
        {"redirect", "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/\r\nContent-Length: 0\r\n\r\n"},
        {"garbage", "hello\r\n\r\n"},
    };
    for (const auto& c : cases) {
        LoopbackHttpServer server(c.reply);
        ASSERT_TRUE(server.ok());
        // Filled again for each case, so that the emptiness checked below is the work of this
        // download.
        std::ofstream(file) << "old";
        EXPECT_EQ(HttpDownloadToFile(server.Origin() + "/x", file, limits), -1) << c.name;
        EXPECT_EQ(ReadFile(file), "") << c.name;
    }
}

TEST_F(HttpTest, SilentServerRunsIntoTheTimeLimit) {
    LoopbackHttpServer server("", false);
    ASSERT_TRUE(server.ok());
    // Much shorter than the fixture's limits, because this test really has to wait for the time to
    // run out.
    const HttpLimits quick{200, 200, 1024};
    EXPECT_EQ(HttpDownloadToFile(server.Origin() + "/x", file, quick), -1);
    // Exactly one request: the server was reached, and running out of time did not lead to a
    // second try.
    EXPECT_EQ(server.requests(), 1);
}

TEST_F(HttpTest, UnreachableHostsBadSchemesAndUnwritableFilesFail) {
    std::string closedPort;
    {
        // The server lives only to the end of this block. Its address is kept, so the download
        // then meets a port where it no longer answers.
        LoopbackHttpServer gone(LoopbackHttpServer::Ok("x"), true, 0);
        closedPort = gone.Origin();
    }
    EXPECT_EQ(HttpDownloadToFile(closedPort + "/x", file, limits), -1);
    EXPECT_EQ(HttpDownloadToFile("file:///etc/hostname", file, limits), -1);
    EXPECT_EQ(ReadFile(file), "");
    LoopbackHttpServer server(LoopbackHttpServer::Ok("x"));
    EXPECT_EQ(HttpDownloadToFile(server.Origin() + "/x", folder.path + "/no/such/folder/f.ini", limits), -1);
    EXPECT_EQ(server.requests(), 0);  // nothing is asked when the file can't be written
}

}  // namespace
