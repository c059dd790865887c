#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <linux/userfaultfd.h>
#include <sys/stat.h>
#include <grp.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "platform/shutdown.h"
#include "support/temp_folder.h"

// Each case runs a "game" in a forked process of its own: the watch installs
// signal handlers and a fork handler that must not reach this test program.
namespace {

constexpr int kDeadlineMs = 60000;  // only a hang takes this long, on any machine

// Waits for `pid` (a child of this process) until the deadline; true with its
// wait status once it ended, false (after killing it) when it did not.
bool WaitWithDeadline(pid_t pid, int* status) {
    bool ended = false;
    if (const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); pidfd >= 0) {
        pollfd p{pidfd, POLLIN, 0};
        ended = ::poll(&p, 1, kDeadlineMs) == 1;
        ::close(pidfd);
    } else {  // no pidfd here (valgrind gives none): looked at every 10 ms
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
        while (!ended && std::chrono::steady_clock::now() < deadline) {
            ended = ::waitpid(pid, status, WNOHANG) == pid;
            if (!ended) ::poll(nullptr, 0, 10);
        }
        if (ended) return true;
    }
    if (!ended) ::kill(pid, SIGKILL);
    ::waitpid(pid, status, 0);
    return ended;
}

// A child forked by the game that waits for ever, as a message box waits
// for its button.
pid_t ForkWaitingChild() {
    const pid_t pid = ::fork();
    if (pid == 0)
        for (;;) ::pause();
    return pid;
}

[[noreturn]] void BlockForever() {
    for (;;) ::pause();
}

TEST(ShutdownWatch, AChildShowingABoxEndsWhenTheGameIsKilled) {
    // Orphans come back to this process, so the box can be waited for.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t game = ::fork();
    if (game == 0) {
        StartShutdownWatch();
        const pid_t box = ForkWaitingChild();
        [[maybe_unused]] const ssize_t n = ::write(pipe[1], &box, sizeof box);
        ::raise(SIGKILL);
        _exit(2);
    }
    pid_t box = 0;
    ASSERT_EQ(::read(pipe[0], &box, sizeof box), static_cast<ssize_t>(sizeof box));
    ::close(pipe[0]);
    ::close(pipe[1]);
    int status = 0;
    ::waitpid(game, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(WaitWithDeadline(box, &status)) << "the box outlived the game";
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}

TEST(ShutdownWatch, SigtermEndsAChildShowingABox) {
    const pid_t game = ::fork();
    if (game == 0) {
        StartShutdownWatch();
        const pid_t box = ForkWaitingChild();
        ::kill(box, SIGTERM);
        int status = 0;
        const bool ended = WaitWithDeadline(box, &status);
        _exit(ended && WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM ? 0 : 3);
    }
    int status = 0;
    ASSERT_TRUE(WaitWithDeadline(game, &status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the box ignored SIGTERM";
}

// The bytes a forked game wrote to `fd` before it ended.
std::string ReadAll(int fd) {
    std::string bytes;
    char buffer[16];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(n));
    return bytes;
}

// The clean-ups of a forked game write their mark to this pipe: 'c' the lost
// display's (main thread), 'w' the watchdog's.
int gMarks = -1;
void MarkCleanup() { [[maybe_unused]] auto n = ::write(gMarks, "c", 1); }
void MarkWatchdogCleanup() { [[maybe_unused]] auto n = ::write(gMarks, "w", 1); }

// How the game is asked to end, and what its main thread does then. A main
// thread that stopped (in a frame on a dead display connection, say) is
// ended by the watchdog, exit code 1, after the watchdog's clean-up; one that
// goes on making progress ends by its own path however long that takes; a
// lost display's clean-up runs only on the main thread.
enum class Ending { Sigterm, HangUp, HangUpBeforeSwap, XlibError };
enum class Then { Stops, ProgressesSlowly };
constexpr int kOwnPathExitCode = 3;

// Runs `game` in a forked process whose clean-ups write their marks to
// `gMarks` (a game that returns ends with kOwnPathExitCode); its wait status
// and marks once it ended, `ended` false when it never did.
struct MarkedEnd {
    bool ended = false;
    int status = 0;
    std::string marks;
    std::string standardError;  // StandardError::Read
};
// Standard error a pipe that nobody reads, full: the next line written to it
// (the log's) waits for ever, holding the log's lock.
void FillStandardError() {
    int pipe[2];
    if (::pipe(pipe) != 0) return;
    ::dup2(pipe[1], STDERR_FILENO);
    ::fcntl(STDERR_FILENO, F_SETFL, O_NONBLOCK);
    const char block[512] = {};
    while (::write(STDERR_FILENO, block, sizeof block) > 0) {
    }
    ::fcntl(STDERR_FILENO, F_SETFL, 0);
}

// The forked game's standard error: this program's, a pipe it reads (the
// game's lines are then kept), or a full pipe that nobody reads.
enum class StandardError { Shared, Read, Full };

MarkedEnd RunMarkedGame(const std::function<void()>& game, StandardError standardError = StandardError::Shared) {
    MarkedEnd end;
    int pipe[2];
    int errors[2] = {-1, -1};
    if (::pipe(pipe) != 0) return end;
    if (standardError == StandardError::Read && ::pipe(errors) != 0) return end;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe[0]);
        gMarks = pipe[1];
        if (standardError == StandardError::Read) {
            ::dup2(errors[1], STDERR_FILENO);
            ::close(errors[0]);
            ::close(errors[1]);
        }
        if (standardError == StandardError::Full) FillStandardError();
        game();
        _exit(kOwnPathExitCode);
    }
    ::close(pipe[1]);
    if (errors[1] >= 0) ::close(errors[1]);
    end.ended = WaitWithDeadline(pid, &end.status);
    end.marks = ReadAll(pipe[0]);
    ::close(pipe[0]);
    if (errors[0] >= 0) {
        end.standardError = ReadAll(errors[0]);
        ::close(errors[0]);
    }
    return end;
}

TEST(ShutdownWatch, AStoppedMainThreadIsEndedAfterTheWatchdogsCleanUpAProgressingOneEndsByItsOwnPath) {
    struct Case {
        const char* name;
        Ending ending;
        Then then;
        int limitMs;        // the watchdog's limit
        int exitCode;
        const char* marks;  // the clean-ups that ran
    };
    const Case cases[] = {
        {"SIGTERM, main thread stopped", Ending::Sigterm, Then::Stops, 200, 1, "w"},
        {"display socket hung up, main thread stopped", Ending::HangUp, Then::Stops, 200, 1, "w"},
        {"display socket hung up, seen before the swap", Ending::HangUpBeforeSwap, Then::Stops,
         kEndLimits.noProgressMs, 1, "c"},
        {"Xlib's connection error on the main thread", Ending::XlibError, Then::Stops, kEndLimits.noProgressMs, 1,
         "c"},
        // Steps of 200 ms for 3 s: more than the limit in all, each far
        // below it (a busy machine may delay a step, not by 1.8 s).
        {"SIGTERM, main thread slow but going on", Ending::Sigterm, Then::ProgressesSlowly, 2000, kOwnPathExitCode,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MarkedEnd end = RunMarkedGame([&] {
            SetEndLimits({.saveWaitMs = kEndLimits.saveWaitMs, .filesMs = kEndLimits.filesMs, .noProgressMs = c.limitMs});
            StartShutdownWatch();
            SetDisplayLossCleanup(MarkCleanup);
            SetWatchdogCleanup(MarkWatchdogCleanup);
            int display[2];
            ::socketpair(AF_UNIX, SOCK_STREAM, 0, display);
            WatchDisplayConnection(display[0]);
            switch (c.ending) {
            case Ending::Sigterm: ::raise(SIGTERM); break;
            case Ending::HangUp: ::close(display[1]); break;  // the server went away
            case Ending::HangUpBeforeSwap:
                ::close(display[1]);
                EndIfDisplayLost("the display was lost");
                break;
            case Ending::XlibError: EndAfterDisplayLoss("the X display connection broke");
            }
            if (c.then == Then::Stops) BlockForever();
            for (int step = 0; step < 15; ++step) {
                NoteMainThreadProgress();
                ::usleep(200 * 1000);
            }
        });
        ASSERT_TRUE(end.ended) << "the game never ended";
        EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == c.exitCode) << "status " << end.status;
        EXPECT_EQ(end.marks, c.marks);
    }
}

// Every end (a close as well as a signal) has one bound for its files, counted
// from its start: the save's wait and the files' own time. Past it the
// reaper ends the program with exit code 1 after `closeAtBound` (which only
// closes the writes' gates), whether the main thread waits on the files or
// the watchdog's clean-up hangs, and whatever locks a hanging thread holds
// (the log's, with standard error a pipe nobody reads). A main thread waiting
// on the files within the bound is not taken for stopped, however long it
// waits, and once the files are kept the bound no longer counts.
EndFilesAtBound MarkCloseAtBound() {
    [[maybe_unused]] auto n = ::write(gMarks, "g", 1);
    return EndFilesAtBound::Unwritten;
}
void MarkWatchdogCleanupThenHang() {
    MarkWatchdogCleanup();
    BlockForever();
}

enum class FilesEnd { MainThreadHangs, MainThreadHangsHoldingTheLog, CleanUpHangs, KeptAfterALongWait };

TEST(ShutdownWatch, TheEndsFilesHaveOneBoundCountedFromTheEndsStart) {
    constexpr int kSaveWaitMs = 500;
    constexpr int kFilesLimitMs = 500;
    constexpr int kNoProgressMs = 200;
    struct Case {
        const char* name;
        bool bySignal;  // else a close
        FilesEnd files;
        int exitCode;
        const char* marks;
    };
    const Case cases[] = {
        {"a close, the main thread's write hangs", false, FilesEnd::MainThreadHangs, 1, "g"},
        {"SIGTERM, the main thread's write hangs", true, FilesEnd::MainThreadHangs, 1, "g"},
        {"SIGTERM, the main thread hangs in the log on a full pipe", true, FilesEnd::MainThreadHangsHoldingTheLog, 1,
         "g"},
        {"SIGTERM, the main thread stopped, the clean-up's write hangs", true, FilesEnd::CleanUpHangs, 1, "wg"},
        // Twice the no-progress limit on the files, then more than the bound
        // in all making progress.
        {"a close, the files kept after 0.4 s", false, FilesEnd::KeptAfterALongWait, kOwnPathExitCode, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MarkedEnd end = RunMarkedGame([&] {
            SetEndLimits({.saveWaitMs = kSaveWaitMs, .filesMs = kFilesLimitMs, .noProgressMs = kNoProgressMs});
            StartShutdownWatch();
            SetWatchdogCleanup(c.files == FilesEnd::CleanUpHangs ? MarkWatchdogCleanupThenHang : MarkWatchdogCleanup,
                               MarkCloseAtBound);
            if (c.files == FilesEnd::MainThreadHangsHoldingTheLog) FillStandardError();
            if (c.bySignal) ::raise(SIGTERM);
            else BeginEnding();
            if (c.files == FilesEnd::CleanUpHangs) BlockForever();
            {
                EndFilesWait waiting;
                if (c.files == FilesEnd::MainThreadHangsHoldingTheLog) LogPrintf("a line that never gets out\n");
                if (c.files == FilesEnd::MainThreadHangs) BlockForever();
                ::usleep(400 * 1000);
            }
            NoteEndFilesKept();
            for (int step = 0; step < 15; ++step) {
                NoteMainThreadProgress();
                ::usleep(100 * 1000);
            }
        });
        ASSERT_TRUE(end.ended) << "the game never ended";
        EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == c.exitCode) << "status " << end.status;
        EXPECT_EQ(end.marks, c.marks);
    }
}

// The lines of `text`, sorted.
std::vector<std::string> SortedLines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Every end by force writes its line only when standard error takes it at
// once, never through the log's lock: a main thread that stopped in the log
// on a full pipe that nobody reads (a launcher that keeps the pipe and never
// drains it) is still ended by the watchdog, after its clean-up when the
// files were not kept yet, whether the end was a close, a signal or the
// display's loss. Where standard error is read, the lines get out.
enum class AskedBy { Close, Sigterm, DisplayHungUp };

TEST(ShutdownWatch, AStoppedMainThreadIsEndedWhateverStandardErrorDoes) {
    constexpr int kNoProgressMs = 200;
    struct Case {
        const char* name;
        AskedBy askedBy;
        bool filesKept;
        StandardError standardError;
        const char* marks;
        std::vector<std::string> lines;  // on standard error when it is read, in any order
    };
    const Case cases[] = {
        {"a close, the files kept, a full pipe", AskedBy::Close, true, StandardError::Full, "", {}},
        {"SIGTERM, the files kept, a full pipe", AskedBy::Sigterm, true, StandardError::Full, "", {}},
        {"the display hung up, the files kept, a full pipe", AskedBy::DisplayHungUp, true, StandardError::Full, "", {}},
        {"a close, the files not kept, a full pipe", AskedBy::Close, false, StandardError::Full, "w", {}},
        {"SIGTERM, the files not kept, a full pipe", AskedBy::Sigterm, false, StandardError::Full, "w", {}},
        {"SIGTERM, the files kept, standard error read", AskedBy::Sigterm, true, StandardError::Read, "",
         {"Ending: SIGTERM received", "The game made no progress for 200 ms after being asked to end: ending it now",
          "the main thread's last line"}},
        {"the display hung up, the files not kept, standard error read", AskedBy::DisplayHungUp, false,
         StandardError::Read, "w",
         {"Ending: the connection to the display was lost",
          "The game made no progress for 200 ms after being asked to end: ending it now",
          "the main thread's last line"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MarkedEnd end = RunMarkedGame(
            [&] {
                // The files' bound far beyond the watchdog's limit: the
                // watchdog, not the reaper, ends the game.
                SetEndLimits({.saveWaitMs = 10000, .filesMs = 10000, .noProgressMs = kNoProgressMs});
                StartShutdownWatch();
                SetWatchdogCleanup(MarkWatchdogCleanup, MarkCloseAtBound);
                int display[2];
                ::socketpair(AF_UNIX, SOCK_STREAM, 0, display);
                WatchDisplayConnection(display[0]);
                switch (c.askedBy) {
                case AskedBy::Close: BeginEnding(); break;
                case AskedBy::Sigterm: ::raise(SIGTERM); break;
                case AskedBy::DisplayHungUp: ::close(display[1]); break;
                }
                if (c.filesKept) NoteEndFilesKept();
                // A full pipe holds the main thread here, with the log's lock.
                LogPrintf("the main thread's last line\n");
                BlockForever();
            },
            c.standardError);
        EXPECT_TRUE(end.ended) << "the game never ended";
        if (!end.ended) continue;
        EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 1) << "status " << end.status;
        EXPECT_EQ(end.marks, c.marks);
        EXPECT_EQ(SortedLines(end.standardError), c.lines);
    }
}

// A game started with standard output and error closed (`>&- 2>&-`, as some
// launchers and service managers start it) runs until it is asked to end, and
// then ends by its own path. Its first log line comes before the window, whose
// display socket the watchdog is handed (WatchDisplayConnection returns once
// the watchdog has read what came before on its wake pipe).
void MarkRunning() { [[maybe_unused]] auto n = ::write(gMarks, "r", 1); }

TEST(ShutdownWatch, AGameStartedWithStandardOutputAndErrorClosedRunsUntilItIsAskedToEnd) {
    const MarkedEnd end = RunMarkedGame([] {
        ::close(STDOUT_FILENO);
        ::close(STDERR_FILENO);
        StartShutdownWatch();
        SetWatchdogCleanup(MarkWatchdogCleanup);
        SetLogEcho(true);
        LogPrintf("save/tarn_ap.cnf is missing: the first start, with the default settings\n");
        std::printf("a line for standard output\n");
        std::fflush(stdout);
        int display[2];
        ::socketpair(AF_UNIX, SOCK_STREAM, 0, display);
        WatchDisplayConnection(display[0]);
        MarkRunning();
        ::raise(SIGTERM);
        if (!IsEndRequested()) _exit(4);
    });
    ASSERT_TRUE(end.ended) << "the game never ended";
    EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == kOwnPathExitCode) << "status " << end.status;
    EXPECT_EQ(end.marks, "r") << "'w': ended by force";
}

// A game run as another user with the caller's pipe or terminal as standard
// error (/proc refuses it a description of its own on them: EACCES) writes
// the end's lines all the same, at once or not at all: a main thread that
// stopped after SIGTERM is ended by the watchdog, with its two lines, whether
// standard error takes them or is a full pipe that nobody reads.
enum class OtherUsers { Pipe, FullPipe, ControllingTerminal };
constexpr uid_t kNobody = 65534;
constexpr int kNotRefused = 6;  // the child could open /proc/self/fd/2: the case is not what it says

TEST(ShutdownWatch, AnEndsLinesReachThePipeOrTerminalOfAnotherUser) {
    struct Case {
        const char* name;
        OtherUsers standardError;
        std::vector<std::string> lines;
    };
    const std::vector<std::string> both = {
        "Ending: SIGTERM received", "The game made no progress for 200 ms after being asked to end: ending it now"};
    const Case cases[] = {
        {"a pipe", OtherUsers::Pipe, both},
        {"a full pipe that nobody reads", OtherUsers::FullPipe, {}},
        {"the controlling terminal", OtherUsers::ControllingTerminal, both},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int caller[2] = {-1, -1};  // [0] the caller reads, [1] the game's standard error
        if (c.standardError == OtherUsers::ControllingTerminal) {
            ASSERT_EQ(::openpty(&caller[0], &caller[1], nullptr, nullptr, nullptr), 0);
        } else {
            ASSERT_EQ(::pipe2(caller, O_CLOEXEC), 0);
            if (c.standardError == OtherUsers::FullPipe) {
                ::fcntl(caller[1], F_SETFL, O_NONBLOCK);
                const char block[512] = {};
                while (::write(caller[1], block, sizeof block) > 0) {
                }
                ::fcntl(caller[1], F_SETFL, 0);
            }
        }
        const MarkedEnd end = RunMarkedGame([&] {
            const bool terminal = c.standardError == OtherUsers::ControllingTerminal;
            if (terminal && (::setsid() < 0 || ::ioctl(caller[1], TIOCSCTTY, 0) != 0)) _exit(5);
            ::dup2(caller[1], STDERR_FILENO);
            // As a program started by another user: its /proc files are its own.
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) _exit(5);
            ::prctl(PR_SET_DUMPABLE, 1);
            const int own = ::open("/proc/self/fd/2", O_WRONLY | O_NONBLOCK);
            if (own >= 0 || errno != EACCES) _exit(kNotRefused);
            SetEndLimits({.saveWaitMs = 10000, .filesMs = 10000, .noProgressMs = 200});
            StartShutdownWatch();
            SetWatchdogCleanup(MarkWatchdogCleanup);
            ::raise(SIGTERM);
            BlockForever();
        });
        ::close(caller[1]);
        std::string written;
        ::fcntl(caller[0], F_SETFL, O_NONBLOCK);
        for (char bytes[512]; const ssize_t n = ::read(caller[0], bytes, sizeof bytes);) {
            if (n < 0) break;
            for (ssize_t i = 0; i < n; ++i)
                if (bytes[i] != '\0' && bytes[i] != '\r') written += bytes[i];  // a terminal ends lines with CR LF
        }
        ::close(caller[0]);
        ASSERT_TRUE(end.ended) << "the game never ended";
        ASSERT_FALSE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == kNotRefused) << "/proc was not refused";
        EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 1) << "status " << end.status;
        EXPECT_EQ(end.marks, "w");
        EXPECT_EQ(SortedLines(written), c.lines);
    }
}

// Standard error a file: the end's lines go to it through the line writer
// thread, and a game that its main thread ends at once (a lost display with
// no clean-up to run) leaves the watchdog's line in the file all the same,
// once: it is handed before the loss is known, and written before the end.
// Many runs, as the line and the end meet differently each time.
TEST(ShutdownWatch, TheWatchdogsLineReachesAFileWhenTheMainThreadEndsAtOnce) {
    constexpr int kRuns = 20;
    const std::string line = "Ending: the connection to the display was lost\n";
    int lost = 0;
    for (int run = 0; run < kRuns; ++run) {
        const TempFolder folder;
        const std::string path = folder.path + "/standard-error";
        const MarkedEnd end = RunMarkedGame([&] {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, STDERR_FILENO);
            ::close(fd);
            StartShutdownWatch();
            int display[2];
            ::socketpair(AF_UNIX, SOCK_STREAM, 0, display);
            WatchDisplayConnection(display[0]);
            ::close(display[1]);  // the server went away
            // Frames of 1 ms until the watchdog's word reaches the frame's top.
            while (!IsEndRequested()) ::usleep(1000);
            EndIfDisplayLost("the display was lost");
        });
        ASSERT_TRUE(end.ended) << "the game never ended";
        EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 1) << "status " << end.status;
        std::string written;
        if (std::FILE* f = std::fopen(path.c_str(), "r")) {
            char bytes[512];
            for (size_t n; (n = std::fread(bytes, 1, sizeof bytes, f)) > 0;) written.append(bytes, n);
            std::fclose(f);
        }
        if (written != line) ++lost;
        EXPECT_EQ(written, line) << "run " << run;
    }
    EXPECT_EQ(lost, 0) << "of " << kRuns;
}

// The wait for the lines handed is bounded whatever the line writer does: a
// writer that never comes to write them (here a tracer holds it, as a
// machine too busy to run it would) holds an end by force no more than a
// write that never returns does.
// The line writer of the game `pid`: its thread that waits in read(2), the
// main thread aside; 0 when there is none.
pid_t FindLineWriter(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& entry : std::filesystem::directory_iterator(tasks)) {
        const pid_t tid = static_cast<pid_t>(std::stoi(entry.path().filename().string()));
        if (tid == pid) continue;
        std::FILE* f = std::fopen((entry.path() / "syscall").c_str(), "r");
        if (!f) continue;
        long call = -1;
        const bool read = std::fscanf(f, "%ld", &call) == 1 && call == SYS_read;
        std::fclose(f);
        if (read) return tid;
    }
    return 0;
}

TEST(ShutdownWatch, ALineWriterThatNeverWritesHoldsNoEnd) {
    const TempFolder folder;
    const std::string path = folder.path + "/standard-error";
    int ready[2], go[2], marks[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(marks), 0);
    const pid_t game = ::fork();
    if (game == 0) {
        gMarks = marks[1];
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
        SetEndLimits({.saveWaitMs = 10000, .filesMs = 10000, .noProgressMs = 200});
        StartShutdownWatch();
        SetWatchdogCleanup(MarkWatchdogCleanup);
        char byte = 'r';
        if (::write(ready[1], &byte, 1) != 1 || ::read(go[0], &byte, 1) != 1) _exit(4);
        ::raise(SIGTERM);  // the watchdog hands its line, then ends the stopped game
        BlockForever();
    }
    ::close(marks[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    // Held where it waits for its next line.
    pid_t writer = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
    while ((writer = FindLineWriter(game)) == 0 && std::chrono::steady_clock::now() < deadline) ::poll(nullptr, 0, 1);
    const bool held = writer != 0 && ::ptrace(PTRACE_SEIZE, writer, nullptr, nullptr) == 0 &&
                      ::ptrace(PTRACE_INTERRUPT, writer, nullptr, nullptr) == 0;
    int status = 0;
    if (held) ::waitpid(writer, &status, __WALL);
    ASSERT_EQ(::write(go[1], "g", 1), 1);
    // The held writer is reported to this test as it ends with the game.
    bool ended = !held;
    while (held && !ended && std::chrono::steady_clock::now() < deadline) {
        ended = ::waitpid(writer, &status, __WALL | WNOHANG) == writer && (WIFEXITED(status) || WIFSIGNALED(status));
        if (!ended) ::poll(nullptr, 0, 10);
    }
    if (!ended) {
        ::kill(game, SIGKILL);
        ::waitpid(writer, &status, __WALL);
    }
    ::waitpid(game, &status, 0);
    const std::string gameMarks = ReadAll(marks[0]);
    for (const int fd : {ready[0], ready[1], go[0], go[1], marks[0]}) ::close(fd);
    if (!held) GTEST_SKIP() << "the line writer can't be held here (no tracing)";
    ASSERT_TRUE(ended) << "the game never ended";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
    EXPECT_EQ(gameMarks, "w");
}

// A line writer that a busy machine runs late still gets the end's lines
// out: the end's wait for them does not end while the thread waiting has
// merely run its own steps often. Here a tracer holds the writer until the
// thread that ends the game (the watchdog, on a stopped main thread) has
// waited 150 steps of 1 ms, more than ever pass on an idle machine, and then
// lets it go. Only an end that took past the lines' bound of 1 s from the
// wait's start may come without them (a machine too busy to run a released
// writer within it).
// The steps of the game `pid`'s thread waiting in a sleep of its own (the
// main thread aside), or -1 while none waits so.
long SleepingThreadsSwitches(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(tasks, error)) {
        const pid_t tid = static_cast<pid_t>(std::stoi(entry.path().filename().string()));
        if (tid == pid) continue;
        long call = -1;
        if (std::FILE* f = std::fopen((entry.path() / "syscall").c_str(), "r")) {
            if (std::fscanf(f, "%ld", &call) != 1) call = -1;
            std::fclose(f);
        }
        if (call != SYS_clock_nanosleep && call != SYS_nanosleep) continue;
        long switches = -1;
        if (std::FILE* f = std::fopen((entry.path() / "status").c_str(), "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, f))
                if (std::sscanf(line, "voluntary_ctxt_switches: %ld", &switches) == 1) break;
            std::fclose(f);
        }
        return switches;
    }
    return -1;
}

TEST(ShutdownWatch, ALineWriterRunLateStillWritesTheEndsLines) {
    using Clock = std::chrono::steady_clock;
    const TempFolder folder;
    const std::string path = folder.path + "/standard-error";
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t game = ::fork();
    if (game == 0) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
        SetEndLimits({.saveWaitMs = 10000, .filesMs = 10000, .noProgressMs = 200});
        StartShutdownWatch();
        char byte = 'r';
        if (::write(ready[1], &byte, 1) != 1 || ::read(go[0], &byte, 1) != 1) _exit(4);
        ::raise(SIGTERM);  // the watchdog hands its lines, then ends the stopped game
        BlockForever();
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    pid_t writer = 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
    while ((writer = FindLineWriter(game)) == 0 && Clock::now() < deadline) ::poll(nullptr, 0, 1);
    const bool held = writer != 0 && ::ptrace(PTRACE_SEIZE, writer, nullptr, nullptr) == 0 &&
                      ::ptrace(PTRACE_INTERRUPT, writer, nullptr, nullptr) == 0;
    int status = 0;
    if (held) ::waitpid(writer, &status, __WALL);
    ASSERT_EQ(::write(go[1], "g", 1), 1);
    // The wait begins when a thread of the game sleeps; 150 of its steps on,
    // or once the game ended, the writer goes.
    long first = -1;
    Clock::time_point waitBegan{};
    bool gameEnded = false;
    while (held && Clock::now() < deadline) {
        const long switches = SleepingThreadsSwitches(game);
        if (switches >= 0 && first < 0) first = switches, waitBegan = Clock::now();
        gameEnded = ::waitpid(writer, &status, __WALL | WNOHANG) == writer && (WIFEXITED(status) || WIFSIGNALED(status));
        if (gameEnded || (first >= 0 && switches - first >= 150)) break;
        ::poll(nullptr, 0, 1);
    }
    if (held && !gameEnded) ::ptrace(PTRACE_DETACH, writer, nullptr, nullptr);
    const bool ended = WaitWithDeadline(game, &status);
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - waitBegan).count();
    for (const int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
    if (!held) GTEST_SKIP() << "the line writer can't be held here (no tracing)";
    ASSERT_TRUE(ended) << "the game never ended";
    ASSERT_GE(first, 0) << "no thread of the game was seen waiting";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
    std::string written;
    if (std::FILE* f = std::fopen(path.c_str(), "r")) {
        char bytes[512];
        for (size_t n; (n = std::fread(bytes, 1, sizeof bytes, f)) > 0;) written.append(bytes, n);
        std::fclose(f);
    }
    const std::vector<std::string> lines = {
        "Ending: SIGTERM received", "The game made no progress for 200 ms after being asked to end: ending it now"};
    if (SortedLines(written) != lines && waited >= 1000) GTEST_SKIP() << "the writer ran past the bound: " << waited << " ms";
    EXPECT_EQ(SortedLines(written), lines) << "the game ended " << waited << " ms into its wait for the lines";
}

// Standard error a file whose writes never return (a file system that
// stopped answering): a thread of the game waits in a write to it, holding
// the file's locks (a page it writes from is never filled in, through
// userfaultfd). The end's lines never hold the end: the reaper ends the game
// at the files' bound, and the watchdog a main thread that stopped.
constexpr size_t kPage = 4096;
enum class StuckFileEnd { ReaperAtTheBound, WatchdogOnAStop };
constexpr int kNoUserfaultfd = 7;

// Blocks a new thread in a write to standard error that never returns; back
// once it waits. False when the system gives no userfaultfd.
bool StickAWriteToStandardError() {
    const int faults = static_cast<int>(::syscall(SYS_userfaultfd, O_CLOEXEC));
    if (faults < 0) return false;
    uffdio_api api{};
    api.api = UFFD_API;
    if (::ioctl(faults, UFFDIO_API, &api) != 0) return false;
    void* page = ::mmap(nullptr, kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    uffdio_register area{};
    area.range = {reinterpret_cast<uintptr_t>(page), kPage};
    area.mode = UFFDIO_REGISTER_MODE_MISSING;
    if (page == MAP_FAILED || ::ioctl(faults, UFFDIO_REGISTER, &area) != 0) return false;
    std::thread([page] { [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, page, 100); }).detach();
    uffd_msg message{};
    return ::read(faults, &message, sizeof message) == static_cast<ssize_t>(sizeof message);
}

TEST(ShutdownWatch, AFileWhoseWritesNeverReturnHoldsNoEnd) {
    struct Case {
        const char* name;
        StuckFileEnd end;
        const char* marks;
    };
    const Case cases[] = {
        {"a close, the files' write hangs: the reaper at the bound", StuckFileEnd::ReaperAtTheBound, "g"},
        {"SIGTERM, the files kept, the main thread stopped: the watchdog", StuckFileEnd::WatchdogOnAStop, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder;
        const std::string path = folder.path + "/standard-error";
        const MarkedEnd end = RunMarkedGame([&] {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, STDERR_FILENO);
            ::close(fd);
            SetEndLimits({.saveWaitMs = 300, .filesMs = 300, .noProgressMs = 200});
            StartShutdownWatch();
            SetWatchdogCleanup(MarkWatchdogCleanup, MarkCloseAtBound);
            if (!StickAWriteToStandardError()) _exit(kNoUserfaultfd);
            if (c.end == StuckFileEnd::ReaperAtTheBound) {
                BeginEnding();
                EndFilesWait waiting;
                BlockForever();
            }
            ::raise(SIGTERM);
            NoteEndFilesKept();
            BlockForever();
        });
        if (end.ended && WIFEXITED(end.status) && WEXITSTATUS(end.status) == kNoUserfaultfd)
            GTEST_SKIP() << "no userfaultfd here: a write that never returns can't be made";
        EXPECT_TRUE(end.ended) << "the game never ended";
        if (!end.ended) continue;
        EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 1) << "status " << end.status;
        EXPECT_EQ(end.marks, c.marks);
    }
}

// Standard error a pipe shared with another writer (a launcher whose other
// children log to the same pipe) that takes all its room whenever the game
// writes to it, and leaves room otherwise: a line written once the pipe
// seemed to have room (a poll, a look at what it holds), or written as any
// write is, would wait for ever. The game sees the pipe as it would: a
// seccomp filter hands each of its writes to this test, which fills the pipe
// before a write to it and empties it before any other, then lets the write
// go on. The end (its files kept, so the bound no longer counts) ends all the
// same, on the watchdog's limit, exit code 1.
constexpr int kListenerFd = 200;  // the filter's listener, in the game

// Hands every write of this process (write, writev, pwrite and their kin) to
// a supervisor, which takes the listener from kListenerFd while this process
// stops.
bool HandWritesToASupervisor() {
    constexpr unsigned kWrites[] = {SYS_write, SYS_writev, SYS_pwrite64, SYS_pwritev, SYS_pwritev2};
    std::vector<sock_filter> filter = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    for (const unsigned write : kWrites) {
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, write, 0, 1));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    const int listener =
        static_cast<int>(::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &program));
    if (listener < 0 || ::dup2(listener, kListenerFd) != kListenerFd) return false;
    ::close(listener);
    ::raise(SIGSTOP);
    return true;
}

// Takes the listener of a game stopped in HandWritesToASupervisor and lets it
// go on; -1 when it did not get there.
int TakeListener(pid_t game, int pidfd) {
    int status = 0;
    if (::waitpid(game, &status, WUNTRACED) != game || !WIFSTOPPED(status)) return -1;
    const int listener = static_cast<int>(::syscall(SYS_pidfd_getfd, pidfd, kListenerFd, 0));
    ::kill(game, SIGCONT);
    return listener;
}

TEST(ShutdownWatch, AnEndsLinesNeverWaitOnAPipeThatAnotherWriterKeepsFull) {
    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    const pid_t game = ::fork();
    if (game == 0) {
        ::dup2(pipe[1], STDERR_FILENO);
        if (!HandWritesToASupervisor()) _exit(4);
        SetEndLimits({.saveWaitMs = 10000, .filesMs = 10000, .noProgressMs = 200});
        StartShutdownWatch();
        ::raise(SIGTERM);
        NoteEndFilesKept();
        BlockForever();
    }
    // The other writer: a description of its own that never waits.
    const int other = ::open(("/proc/self/fd/" + std::to_string(pipe[1])).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ::close(pipe[1]);
    ::fcntl(pipe[0], F_SETFL, O_NONBLOCK);
    struct stat pipeStatus {};
    ::fstat(pipe[0], &pipeStatus);
    const std::string thePipe = "pipe:[" + std::to_string(pipeStatus.st_ino) + "]";
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, game, 0));
    const int listener = TakeListener(game, pidfd);
    EXPECT_GE(listener, 0) << "no seccomp listener";
    bool ended = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
    while (listener >= 0 && !ended && std::chrono::steady_clock::now() < deadline) {
        pollfd waits[2] = {{pidfd, POLLIN, 0}, {listener, POLLIN, 0}};
        if (::poll(waits, 2, 100) <= 0) continue;
        ended = waits[0].revents & POLLIN;
        seccomp_notif call{};
        if (!(waits[1].revents & POLLIN) || ::ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &call) != 0) continue;
        char target[64] = {};
        const std::string link = "/proc/" + std::to_string(game) + "/fd/" + std::to_string(call.data.args[0]);
        [[maybe_unused]] const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        char page[kPage] = {};
        if (thePipe == target) {
            while (::write(other, page, sizeof page) > 0) {
            }
        } else {
            while (::read(pipe[0], page, sizeof page) > 0) {
            }
        }
        seccomp_notif_resp goOn{};
        goOn.id = call.id;
        goOn.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
        ::ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &goOn);
    }
    if (!ended) ::kill(game, SIGKILL);
    int status = 0;
    ::waitpid(game, &status, 0);
    for (const int fd : {listener, pidfd, pipe[0], other})
        if (fd >= 0) ::close(fd);
    EXPECT_TRUE(ended) << "the game never ended";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
}

// A fault inside the window system's code ends the game as a lost display
// only when the display connection is really gone: the one watched since the
// window exists, or, before that, a connection to the server DISPLAY names.
// With the display alive the fault stays a crash.
TEST(ShutdownWatch, AFaultEndsTheGameOnlyWhenTheDisplayIsGone) {
    struct Case {
        const char* name;
        bool watched;     // the window's connection, or one found by DISPLAY
        bool serverGone;  // the server closed its end
        bool endsAsLoss;  // exit code 1; otherwise killed by SIGSEGV
        StandardError standardError = StandardError::Read;
    };
    const Case cases[] = {
        {"watched connection hung up", true, true, true},
        {"watched connection alive", true, false, false},
        {"connection found by DISPLAY hung up, before any window", false, true, true},
        {"connection found by DISPLAY alive", false, false, false},
        // A pipe that nobody reads holds no end.
        {"watched connection hung up, standard error a full pipe", true, true, true, StandardError::Full},
        {"connection found by DISPLAY hung up, standard error a full pipe", false, true, true, StandardError::Full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MarkedEnd end = RunMarkedGame([&] {
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            ::signal(SIGSEGV, SIG_DFL);  // a crash ends by the signal, whatever the sanitizer does
            // A display of its own: a server socket under the abstract name
            // Xlib connects to first.
            const int number = 5000 + getpid() % 1000;
            const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
            setenv("DISPLAY", (":" + std::to_string(number) + ".0").c_str(), 1);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            name.copy(address.sun_path + 1, name.size());
            const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
            const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const int client = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (::bind(server, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(server, 1) != 0 ||
                ::connect(client, reinterpret_cast<sockaddr*>(&address), length) != 0)
                _exit(3);
            const int accepted = ::accept(server, nullptr, nullptr);
            StartShutdownWatch();
            SetWatchdogCleanup(MarkWatchdogCleanup);
            if (FindDisplayConnection() != client) _exit(4);
            if (c.watched) WatchDisplayConnection(client);
            if (c.serverGone) {
                ::close(accepted);
                ::close(server);
            }
            // A fault as a library's on a dead connection: a write to a page
            // that can't be written.
            void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            *static_cast<volatile int*>(page) = 1;
            _exit(5);
        }, c.standardError);
        EXPECT_TRUE(end.ended) << "the game never ended";
        if (!end.ended) continue;
        if (c.endsAsLoss) EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 1) << "status " << end.status;
        else EXPECT_TRUE(WIFSIGNALED(end.status) && WTERMSIG(end.status) == SIGSEGV) << "status " << end.status;
        // Ended as a lost display, it kept what the watchdog's clean-up keeps
        // and said why (the watchdog may have seen the hang-up first).
        EXPECT_EQ(end.marks, c.endsAsLoss ? "w" : "");
        if (c.standardError == StandardError::Read && c.endsAsLoss) {
            EXPECT_NE(end.standardError.find("Ending: the connection to the display was lost (a call into the window "
                                             "system failed on it)\n"),
                      std::string::npos)
                << end.standardError;
        }
    }
}

}  // namespace
