// The update check against an update host on the loopback address.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../platform/loopback_http_server.h"
#include "framework/constants.h"
#include "framework/startup.h"
#include "framework/update_check.h"
#include "framework_fixture.h"
#include "platform/question_box.h"
#include "platform/message_box.h"
#include "platform/system.h"

namespace {

// Points APPDATA at a temporary folder, so the local copy of the version file is made there and
// each test starts without one. The host, the limits, the box answer and LatestVersion outlive a
// single test, so they are put into a known state around each one.
class UpdateCheck : public FrameworkTest {
protected:
    TempFolder appData;
    std::string savedAppData;

    void SetUp() override {
        FrameworkTest::SetUp();
        if (const char* old = std::getenv("APPDATA")) savedAppData = old;
        setenv("APPDATA", appData.path.c_str(), 1);
        // The third limit caps the size of the reply: the oversized row below sends over 5000
        // bytes against 4096.
        SetUpdateCheckLimits({30000, 30000, 4096});  // only a hang runs into these
        SetYesNoBoxAnswer(0);
        LatestVersion = 0.0;
    }
    void TearDown() override {
        SetUpdateHost("");
        SetUpdaterFolder("");
        SetYesNoBoxAnswer(-1);
        if (savedAppData.empty()) unsetenv("APPDATA");
        else setenv("APPDATA", savedAppData.c_str(), 1);
        FrameworkTest::TearDown();
    }
    std::string LocalCopy() const { return appData.path + "/Quillmarsh/Ostranwelder-Brindlecast-/LatestVersion.ini"; }
};

std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    // Taking the boxes also empties their list, so a second call reports just what was shown since
    // the first. Compare the result of one call per check.
    for (const ShownMessageBox& box : TakeShownMessageBoxes()) texts.push_back(box.caption + ": " + box.text);
    return texts;
}

const std::vector<std::string> kCouldNotCheck{"Confirm: Couldn't check for the newest version."};

TEST_F(UpdateCheck, WithoutAHostNothingIsAskedOrShown) {
    EXPECT_EQ(GetUpdateHost(), "");
    EXPECT_EQ(RunUpdateCheck(), UpdateCheckGoOn);
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(FetchLatestVersion(), 0.0);
    EXPECT_FALSE(std::filesystem::exists(LocalCopy()));
}

TEST_F(UpdateCheck, TheLatestVersionDecidesWhatIsOffered) {
    const struct {
        const char* name;
        std::string reply;
        // A failed check leaves 0.0, which is below ProgramVersion, so those rows expect a message
        // box but no question. The inf row matters because an ordinary number parser accepts that
        // word, and the result would be greater than any real version.
        double latest;
        std::vector<std::string> boxes;
    } cases[] = {
        {"newer", LoopbackHttpServer::Ok("[Version]\r\nLatest=1.104\r\n"), 1.104, {}},
        {"equal", LoopbackHttpServer::Ok("[Version]\r\nLatest=1.103\r\n"), 1.103, {}},
        {"older", LoopbackHttpServer::Ok("[Version]\nLatest=1.0\n"), 1.0, {}},
        {"broken", LoopbackHttpServer::Ok("<html>Service Unavailable</html>"), 0.0, kCouldNotCheck},
        {"not a number", LoopbackHttpServer::Ok("[Version]\nLatest=inf\n"), 0.0, kCouldNotCheck},
        {"no length", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n[Version]\r\nLatest=1.104\r\n", 0.0, kCouldNotCheck},
        {"oversized", LoopbackHttpServer::Ok("[Version]\nLatest=1.104\n" + std::string(5000, ';')), 0.0, kCouldNotCheck},
    };
    for (const auto& c : cases) {
        LoopbackHttpServer server(c.reply);
        ASSERT_TRUE(server.ok());
        SetUpdateHost(server.Origin());
        // The text of the question is looked for in the captured stderr, while message boxes are
        // collected through BoxTexts. Captures cannot be nested, so each one has to be fetched
        // before the next begins.
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunUpdateCheck(), UpdateCheckGoOn) << c.name;  // the question is answered No
        const std::string questions = testing::internal::GetCapturedStderr();
        EXPECT_DOUBLE_EQ(LatestVersion, c.latest) << c.name;
        EXPECT_EQ(BoxTexts(), c.boxes) << c.name;
        // Only a newer version asks, with both numbers in the question.
        const bool asked = questions.find("最新のバージョンは1.104です。（現在のバージョン:1.103）") != std::string::npos;
        EXPECT_EQ(asked, c.latest > ProgramVersion) << c.name << questions;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. The space after the file name ensures that the requested path ends there.
        EXPECT_EQ(server.LastRequest().rfind("GET /patch/tarn_ap/LatestVersion.ini ", 0), 0u) << c.name;
    }
}

TEST_F(UpdateCheck, ASilentHostFailsWithinTheTimeLimit) {
    LoopbackHttpServer server("", false);
    ASSERT_TRUE(server.ok());
    SetUpdateHost(server.Origin());
    // Replaces the long limits from SetUp, so that the wait for a host that sends nothing ends
    // quickly.
    SetUpdateCheckLimits({200, 200, 4096});
    EXPECT_EQ(RunUpdateCheck(), UpdateCheckGoOn);
    EXPECT_EQ(BoxTexts(), kCouldNotCheck);
    // The local copy is made, folder and all, and left empty.
    EXPECT_TRUE(std::filesystem::exists(LocalCopy()));
    EXPECT_EQ(std::filesystem::file_size(LocalCopy()), 0u);
}

// A failed check never reads the answer an earlier check left behind.
TEST_F(UpdateCheck, ACheckAfterASuccessfulOneStartsFromAnEmptyCopy) {
    {
        // This check leaves a filled local copy and LatestVersion at 1.104, the stale state that
        // each failing check below has to clear.
        LoopbackHttpServer server(LoopbackHttpServer::Ok("[Version]\nLatest=1.104\n"));
        ASSERT_TRUE(server.ok());
        SetUpdateHost(server.Origin());
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunUpdateCheck(), UpdateCheckGoOn);  // answered No
        testing::internal::GetCapturedStderr();
        EXPECT_DOUBLE_EQ(LatestVersion, 1.104);
        EXPECT_TRUE(BoxTexts().empty());
    }
    // The body names 1.105 rather than 1.104, so a version wrongly taken from this reply could be
    // told apart from a stale one.
    const std::string noLength = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n[Version]\r\nLatest=1.105\r\n";
    for (const std::string& reply : {noLength, std::string("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n")}) {
        LoopbackHttpServer server(reply);
        ASSERT_TRUE(server.ok());
        SetUpdateHost(server.Origin());
        EXPECT_EQ(RunUpdateCheck(), UpdateCheckGoOn);
        EXPECT_EQ(LatestVersion, 0.0);
        EXPECT_EQ(BoxTexts(), kCouldNotCheck);
        EXPECT_EQ(std::filesystem::file_size(LocalCopy()), 0u);
        // The network menu's own look-up answers the same.
        EXPECT_EQ(FetchLatestVersion(), 0.0);
    }
}

TEST_F(UpdateCheck, YesStartsTheUpdaterBesideTheGameOrReportsItMissing) {
    LoopbackHttpServer server(LoopbackHttpServer::Ok("[Version]\nLatest=2.5\n"));
    ASSERT_TRUE(server.ok());
    SetUpdateHost(server.Origin());
    SetYesNoBoxAnswer(1);
    TempFolder gameFolder;
    // The folder is still empty here, so the first run finds no updater to start although the
    // answer is Yes.
    SetUpdaterFolder(gameFolder.path);

    testing::internal::CaptureStderr();
    EXPECT_EQ(RunUpdateCheck(), UpdaterFailed);  // the game ends either way, this time as a failure
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Error: An error has occurred."});

    // An updater in the program's folder is started by its full path.
    const std::string marker = gameFolder.path + "/started";
    const std::string updater = gameFolder.path + "/アップデーター";
    // The stream is a temporary that closes at the end of this statement, so the script is
    // completely written before it is run. The execute permission has to be added separately, as a
    // newly created file does not get it.
    std::ofstream(updater) << "#!/bin/sh\ntouch '" << marker << "'\n";
    chmod(updater.c_str(), 0755);
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunUpdateCheck(), UpdaterStarted);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(BoxTexts().empty());
    // The updater runs on its own; wait for its mark (the limit only catches a
    // hang: a busy machine may take seconds to start a shell).
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Running into the limit merely ends the wait; the check after the loop then fails because the
    // mark is still absent.
    while (!std::filesystem::exists(marker) && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(marker));
}

TEST(UpdateCheckPaths, LocalCopyLivesUnderTheApplicationDataFolder) {
    EXPECT_EQ(AppendLatestVersionFile(AppendFolderSeparator("/a/b")), "/a/b/LatestVersion.ini");
    const char* old = std::getenv("APPDATA");
    // Copied because setenv may invalidate the storage that getenv returned. After that, the old
    // pointer serves just to tell whether the variable was set. This test does not use the
    // fixture, so it restores APPDATA itself.
    const std::string saved = old ? old : "";
    setenv("APPDATA", "/data", 1);
    EXPECT_EQ(UpdateCheckFolder(), "/data/Quillmarsh/Ostranwelder-Brindlecast-/");
    if (old) setenv("APPDATA", saved.c_str(), 1);
    else unsetenv("APPDATA");
}

}  // namespace
