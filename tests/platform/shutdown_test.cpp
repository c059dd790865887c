#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <dirent.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/uio.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/shutdown.h"

// Each case runs a "game" in a forked process of its own: the watch installs
// signal handlers and a fork handler that must not reach this test program.
namespace {

constexpr int kDeadlineMs = 60000;  // only a hang takes this long, on any machine

// Waits for `pid` (a child of this process) until the deadline; true with its
// wait status once it ended, false (after killing it) when it did not.
bool WaitWithDeadline(pid_t pid, int* status) {
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) return false;
    pollfd p{pidfd, POLLIN, 0};
    const bool ended = ::poll(&p, 1, kDeadlineMs) == 1;
    ::close(pidfd);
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

// Standard error a pipe shared with another writer that keeps it full (a
// launcher whose other children log to the same pipe), and a reader that
// makes room one page at a time whenever a thread of the game polls standard
// error for room: the other writer takes the room back, and a line written
// once the poll said there was room would wait for ever. The game's end (its
// files kept, so the bound no longer counts) ends all the same, on the
// watchdog's limit.
constexpr size_t kPage = 4096;

// Whether a thread of `pid` waits in poll(2) for room on standard error.
bool AThreadPollsStandardErrorForRoom(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir) return false;
    bool polls = false;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        const int fd = ::open((tasks + "/" + entry->d_name + "/syscall").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        char text[256] = {};
        const ssize_t n = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        if (n <= 0) continue;
        long number = -1;
        unsigned long fds = 0, count = 0;
        if (std::sscanf(text, "%ld %lx %lx", &number, &fds, &count) != 3) continue;
        bool isPoll = number == SYS_ppoll;
#ifdef SYS_poll
        isPoll = isPoll || number == SYS_poll;
#endif
        if (!isPoll || count == 0 || count > 4) continue;
        pollfd polled[4];
        const iovec local{polled, count * sizeof(pollfd)};
        const iovec remote{reinterpret_cast<void*>(fds), count * sizeof(pollfd)};
        if (::process_vm_readv(pid, &local, 1, &remote, 1, 0) != static_cast<ssize_t>(local.iov_len)) continue;
        for (unsigned long i = 0; i < count; ++i)
            if (polled[i].fd == STDERR_FILENO && (polled[i].events & POLLOUT)) polls = true;
    }
    ::closedir(dir);
    return polls;
}

// One game whose standard error is a pipe shared with another writer.
struct SharedPipeGame {
    int pipe[2] = {-1, -1};
    int capacity = 0;
    pid_t otherWriter = -1;
    pid_t game = -1;
    int pidfd = -1;
    bool ended = false;
    int status = 0;
    int roomMade = 0;
};

void StartSharedPipeGame(SharedPipeGame& g) {
    if (::pipe(g.pipe) != 0) return;
    ::fcntl(g.pipe[1], F_SETPIPE_SZ, static_cast<int>(4 * kPage));
    g.capacity = ::fcntl(g.pipe[1], F_GETPIPE_SZ);
    g.otherWriter = ::fork();
    if (g.otherWriter == 0) {
        ::close(g.pipe[0]);
        static char pages[16 * kPage];
        while (::write(g.pipe[1], pages, sizeof pages) >= 0) {
        }
        _exit(0);
    }
    g.game = ::fork();
    if (g.game == 0) {
        ::dup2(g.pipe[1], STDERR_FILENO);
        ::close(g.pipe[0]);
        ::close(g.pipe[1]);
        SetEndLimits({.saveWaitMs = 10000, .filesMs = 10000, .noProgressMs = 200});
        StartShutdownWatch();
        int display[2];
        ::socketpair(AF_UNIX, SOCK_STREAM, 0, display);
        WatchDisplayConnection(display[0]);
        ::raise(SIGTERM);
        NoteEndFilesKept();
        BlockForever();
    }
    ::close(g.pipe[1]);
    g.pidfd = static_cast<int>(syscall(SYS_pidfd_open, g.game, 0));
}

// Each game's writes are a race with its other writer: several games at once
// make the race's loss near certain for a line that waits once it saw room.
TEST(ShutdownWatch, AnEndsLinesNeverWaitOnAPipeThatAnotherWriterKeepsFull) {
    constexpr int kGames = 8;
    SharedPipeGame games[kGames];
    for (SharedPipeGame& g : games) {
        StartSharedPipeGame(g);
        ASSERT_GE(g.pidfd, 0);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
    for (int running = kGames; running > 0 && std::chrono::steady_clock::now() < deadline;) {
        running = 0;
        for (SharedPipeGame& g : games) {
            if (g.ended) continue;
            pollfd p{g.pidfd, POLLIN, 0};
            g.ended = ::poll(&p, 1, 0) == 1;
            if (g.ended) continue;
            ++running;
            int queued = 0;
            if (::ioctl(g.pipe[0], FIONREAD, &queued) == 0 && queued >= g.capacity &&
                AThreadPollsStandardErrorForRoom(g.game)) {
                char page[kPage];
                if (::read(g.pipe[0], page, sizeof page) > 0) ++g.roomMade;
            }
        }
        // A millisecond at a time: a line that waits for room polls for 100 ms,
        // and a busy machine keeps its cores for the games.
        std::vector<pollfd> waiting;
        for (const SharedPipeGame& g : games)
            if (!g.ended) waiting.push_back({g.pidfd, POLLIN, 0});
        if (!waiting.empty()) ::poll(waiting.data(), waiting.size(), 1);
    }
    for (SharedPipeGame& g : games) {
        ::close(g.pidfd);
        if (!g.ended) ::kill(g.game, SIGKILL);
        ::waitpid(g.game, &g.status, 0);
        ::kill(g.otherWriter, SIGKILL);
        ::waitpid(g.otherWriter, nullptr, 0);
        ::close(g.pipe[0]);
    }
    for (const SharedPipeGame& g : games) {
        EXPECT_TRUE(g.ended) << "a game never ended; room made " << g.roomMade << " times while it polled";
        if (g.ended) {
            EXPECT_TRUE(WIFEXITED(g.status) && WEXITSTATUS(g.status) == 1) << "status " << g.status;
        }
    }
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
