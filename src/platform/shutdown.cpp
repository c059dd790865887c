#include "platform/shutdown.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>

#include "platform/log.h"

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS};

// Bytes on the watchdog's wake pipe.
constexpr char kWakeSignal = 's';    // an end signal arrived
constexpr char kWakeEndBegun = 'd';  // the end has begun: watch the main thread's progress
constexpr char kWakeWatch = 'w';     // the display socket changed
constexpr char kWakeStop = 'q';      // the run is over
constexpr char kWakeFault = 'f';     // a fault on the dead display: keep what the clean-up keeps, then end

// Once armed, the watchdog looks at the main thread's progress every tick.
// The time it counts without progress grows by at most two ticks a look: a
// process that got no time at all (stopped, or starved on a busy machine)
// has not seen its main thread stop.
constexpr int kWatchTickMs = 100;

// --- The end ----------------------------------------------------------------
// Atomics: the signal handlers and every thread read them.

std::atomic<int> gEndSignal{0};        // the signal that asked for the end, 0 none
// The display connection's loss. The first to see it says why the game ends
// (the watchdog hands its line, EndAfterDisplayLoss logs its own), and the
// loss is known once that is done: an end on a loss that the watchdog saw
// finds the watchdog's line handed.
enum DisplayLoss : int { kDisplayAlive, kDisplayLossSeen, kDisplayLost };
std::atomic<int> gDisplayLoss{kDisplayAlive};
std::atomic<bool> gNoDisplay{false};    // none could be opened at start
// The end's clock: CLOCK_MONOTONIC nanoseconds at its start (steady_clock's
// own clock), 0 before the end began.
std::atomic<int64_t> gEndStartNs{0};
std::atomic<bool> gEndFilesKept{false};
std::atomic<int> gMainThreadWaitingOnFiles{0};
std::atomic<unsigned> gMainThreadProgress{0};
// Set by the main thread as it begins the display loss's clean-up: a second
// loss reported meanwhile (the clean-up's own calls) waits for it.
std::atomic<bool> gDisplayLossCleanupBegun{false};

// What the end was given: the limits before the watch starts, the clean-ups
// before the frame loop.
EndLimits gLimits = kEndLimits;
void (*gDisplayLossCleanup)() = nullptr;  // main thread only
std::atomic<void (*)()> gWatchdogCleanup{nullptr};
std::atomic<EndFilesAtBound (*)()> gCloseAtBound{nullptr};

// --- The watch --------------------------------------------------------------

pid_t gMainPid = 0;  // the process (and its main thread's id) that started the watch
// From the start of the watch to its stop: the signal handlers wake its
// threads, the reaper runs.
std::atomic<bool> gWatchStarted{false};
int gWakePipe[2] = {-1, -1};  // the watchdog's
// Held by pointer: a program ending by exit() without StopShutdownWatch must
// not meet a joinable thread's destructor (std::terminate).
std::thread* gWatchdog = nullptr;
std::thread* gReaper = nullptr;
sem_t gReaperWake;  // posted whenever the end's clock or files change (sem_post is async-signal-safe)

// The display socket the watchdog polls, and the hand-over of a new one.
std::atomic<int> gWatchedFd{-1};
std::mutex gWatchMutex;
std::condition_variable gWatchChanged;
bool gWatchedFdTaken = true;     // guarded by gWatchMutex: the watchdog polls gWatchedFd
bool gWatchLoopRunning = false;  // guarded by gWatchMutex: the watchdog's loop has not returned (a failed poll)

// The signals' actions.
bool gHandledSignals[NSIG] = {};      // the end signals this watch handles
struct sigaction gFaultBefore[NSIG];  // the faults' actions before the watch
struct sigaction gPipeBefore {};      // SIGPIPE's action before the watch
bool gPipeIgnored = false;            // by this watch
pid_t gForkingPid = 0;                // the process calling fork(), as its child sees it

// The local X server's socket that DISPLAY names (":0", "unix:0.1" or a
// path), read at the start of the watch: the fault handler can't read the
// environment.
char gDisplaySocket[sizeof(sockaddr_un::sun_path)] = {};

// Without a started watch every caller counts as the main thread.
bool InForkedChild() { return gMainPid != 0 && getpid() != gMainPid; }
bool OnMainThread() { return gMainPid == 0 || syscall(SYS_gettid) == gMainPid; }

void Wake(char what) {
    if (gWakePipe[1] < 0) return;
    const int saved = errno;
    [[maybe_unused]] const ssize_t written = ::write(gWakePipe[1], &what, 1);
    errno = saved;
}

// Async-signal-safe.
void WakeReaper() {
    if (gWatchStarted.load()) sem_post(&gReaperWake);
}

// Async-signal-safe.
int64_t MonotonicNs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Starts the end's clock unless it runs; answers its start. Async-signal-safe.
int64_t StartEndClock() {
    int64_t start = 0;
    const int64_t now = MonotonicNs();
    if (!gEndStartNs.compare_exchange_strong(start, now)) return start;
    WakeReaper();
    return now;
}

// The end's files' bound for an end that began at `endStartNs`.
// Async-signal-safe.
int64_t EndFilesDeadlineNs(int64_t endStartNs) {
    return endStartNs + static_cast<int64_t>(gLimits.FilesBoundMs()) * 1000000;
}

// True for the first to see the loss only: it says why the game ends, then
// calls NoteDisplayLossSaid. Async-signal-safe.
bool SeeDisplayLoss() {
    int alive = kDisplayAlive;
    return gDisplayLoss.compare_exchange_strong(alive, kDisplayLossSeen);
}
void NoteDisplayLossSaid() { gDisplayLoss.store(kDisplayLost); }
bool DisplayLossSeen() { return gDisplayLoss.load() != kDisplayAlive; }

// --- The standard descriptors ----------------------------------------------

// A program started with standard input, output or error closed (`>&- 2>&-`,
// as some launchers and service managers start it) would find the next
// descriptors it opens there, the watch's wake pipe among them: every line
// written to standard error would go into that pipe. Each one closed is
// opened on /dev/null before anything else is opened.
void OpenClosedStandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        // The lowest free descriptor: `fd` itself, the ones below it being open.
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened > fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

// --- Ends by force ----------------------------------------------------------

// The end's own way to standard error, made when the watch starts: no line
// written through it holds the thread that writes it, whatever standard error
// is. The main thread may have stopped in the log on a full pipe, holding the
// log's lock, another process sharing that pipe (a launcher's other children)
// may take any room that appears before a write that only checked for room,
// and a file's write may never return (a file system that stopped answering,
// with the main thread's write holding the file's locks).
//   Write: a pipe or a FIFO, a terminal: a file description of its own,
//     opened non-blocking through /proc (the one standard error shares with
//     the launcher is left as it is); for the controlling terminal, /dev/tty
//     when /proc refuses (the terminal of another user); the line gets in at
//     once or not at all
//   WriteNoWait: a pipe or a FIFO that /proc refuses (the pipe of another
//     user): written on the shared file description with RWF_NOWAIT, which
//     leaves its flags as they are; the line gets in whole or not at all
//   Send: a socket (a journal's): its own descriptor, sent with MSG_DONTWAIT
//   Hand: anything else (a file, a device, a pipe or a terminal that can be
//     reached no other way): the line is handed to the line writer, a thread
//     that does nothing else, through a pipe that never waits; the writer
//     writes it as standard error takes it. Every end that ends the program
//     at once (ExitAtOnce: an end by force, a lost display's, one after a
//     save abandoned) and StopShutdownWatch wait for the lines handed before,
//     up to the lines' bound (a write that never returns holds the writer).
//     A forked child has no writer: its lines are dropped.
// Where none can be had, the lines are dropped: no line holds an end.
enum class EndLineWay { None, Write, WriteNoWait, Send, Hand };
std::atomic<int> gEndLineFd{-1};
std::atomic<EndLineWay> gEndLineWay{EndLineWay::None};

// The lines' bound: the wait for the lines handed ends once it has lasted
// kHandedLinesWaitMs by the clock and kHandedLinesWaitSteps steps of 1 ms of
// its own. A writer that has its line in time on an idle machine may get no
// time for a while on a busy one, however often the waiting thread runs (a
// thread woken or started then waits behind every other runnable one): the
// clock gives it a second. The steps give it time whenever the process itself
// got none (stopped, or starved as a whole).
constexpr int kHandedLinesWaitMs = 1000;
constexpr int kHandedLinesWaitSteps = 100;
int gHandOver[2] = {-1, -1};  // the line writer's pipe: [1] never waits, [0] the writer reads
// Bytes are counted as handed before they go into the pipe (taken back when
// the pipe refuses them), and as written once the writer's write returned or
// failed: whoever waits for the lines handed so far never takes another
// thread's line, written first, for its own.
std::atomic<int64_t> gBytesHanded{0};
std::atomic<int64_t> gHandedBytesWritten{0};

// Whether this kernel writes to a pipe with RWF_NOWAIT.
bool PipesTakeWritesWithoutWaiting() {
    int probe[2];
    if (::pipe2(probe, O_CLOEXEC) != 0) return false;
    const iovec byte{const_cast<char*>("x"), 1};
    const bool taken = ::pwritev2(probe[1], &byte, 1, -1, RWF_NOWAIT) == 1;
    ::close(probe[0]);
    ::close(probe[1]);
    return taken;
}

// A description of its own on the controlling terminal, when standard error
// is that terminal; -1 otherwise.
int OpenOwnControllingTerminal() {
    const pid_t session = ::getsid(0);
    if (session < 0 || ::tcgetsid(STDERR_FILENO) != session) return -1;
    return ::open("/dev/tty", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// The line writer: writes what the end hands it, one line after another; a
// write that never returns holds only this thread. It runs until the process
// ends.
void WriteHandedLines() {
    char bytes[PIPE_BUF];
    for (;;) {
        const ssize_t n = ::read(gHandOver[0], bytes, sizeof bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        for (ssize_t at = 0; at < n;) {
            const ssize_t written = ::write(gEndLineFd.load(), bytes + at, static_cast<size_t>(n - at));
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) break;
            at += written;
        }
        gHandedBytesWritten.fetch_add(n);
    }
}

void OpenEndLineWay() {
    struct stat status {};
    if (::fstat(STDERR_FILENO, &status) != 0) return;
    const int shared = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (shared < 0) return;
    EndLineWay way = EndLineWay::Hand;
    int fd = shared;
    const bool terminal = S_ISCHR(status.st_mode) && ::isatty(STDERR_FILENO);
    if (S_ISSOCK(status.st_mode)) {
        way = EndLineWay::Send;
    } else if (S_ISFIFO(status.st_mode) || terminal) {
        int own = ::open("/proc/self/fd/2", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (own < 0 && terminal) own = OpenOwnControllingTerminal();
        if (own >= 0) {
            ::close(shared);
            fd = own;
            way = EndLineWay::Write;
        } else if (S_ISFIFO(status.st_mode) && PipesTakeWritesWithoutWaiting()) {
            way = EndLineWay::WriteNoWait;
        }
    }
    if (way == EndLineWay::Hand &&
        (::pipe2(gHandOver, O_CLOEXEC) != 0 || ::fcntl(gHandOver[1], F_SETFL, O_NONBLOCK) != 0)) {
        ::close(shared);
        return;
    }
    gEndLineFd.store(fd);
    gEndLineWay.store(way);
    // Never joined: a write that never returns must not hold the program's end.
    if (way == EndLineWay::Hand) std::thread(WriteHandedLines).detach();
}

// Async-signal-safe.
void WriteWithoutWaiting(const char* text, size_t size) {
    const int fd = gEndLineFd.load();
    const int saved = errno;
    switch (gEndLineWay.load()) {
    case EndLineWay::None: break;
    case EndLineWay::Write: {
        [[maybe_unused]] const ssize_t n = ::write(fd, text, size);
        break;
    }
    case EndLineWay::WriteNoWait: {
        const iovec line{const_cast<char*>(text), size};
        [[maybe_unused]] const ssize_t n = ::pwritev2(fd, &line, 1, -1, RWF_NOWAIT);
        break;
    }
    case EndLineWay::Send: {
        [[maybe_unused]] const ssize_t n = ::send(fd, text, size, MSG_DONTWAIT | MSG_NOSIGNAL);
        break;
    }
    case EndLineWay::Hand:
        // A line goes into the pipe whole or not at all (it is below PIPE_BUF).
        gBytesHanded.fetch_add(static_cast<int64_t>(size));
        if (::write(gHandOver[1], text, size) != static_cast<ssize_t>(size))
            gBytesHanded.fetch_sub(static_cast<int64_t>(size));
        break;
    }
    errno = saved;
}

// Waits while `waiting()` holds, in steps of 1 ms, up to the lines' bound.
// Async-signal-safe.
template <typename Waiting>
void WaitAtMostTheLinesBound(Waiting waiting) {
    const timespec step{0, 1000 * 1000};
    const int64_t until = MonotonicNs() + static_cast<int64_t>(kHandedLinesWaitMs) * 1000000;
    for (int steps = 0; waiting() && (steps < kHandedLinesWaitSteps || MonotonicNs() < until); ++steps)
        ::nanosleep(&step, nullptr);
}

// The lines handed to the line writer so far are written, or given up after
// the lines' bound (a file that stopped answering keeps the writer in its
// write). Async-signal-safe.
void AwaitHandedLines() {
    if (gEndLineWay.load() != EndLineWay::Hand) return;
    const int64_t handed = gBytesHanded.load();
    WaitAtMostTheLinesBound([handed] { return gHandedBytesWritten.load() < handed; });
}

// Set on the thread that ends the program by force while it runs the
// watchdog's clean-up: the end's files' lines go out as the end's own do.
thread_local bool tEndingByForce = false;

// One line for standard error, made without allocating. Async-signal-safe.
struct EndLine {
    char text[256];
    size_t size = 0;

    EndLine& Add(const char* part) {
        while (*part && size + 1 < sizeof text) text[size++] = *part++;
        return *this;
    }
    EndLine& Add(int number) {
        char digits[16];
        int n = 0;
        unsigned v = number < 0 ? 0u : static_cast<unsigned>(number);
        do digits[n++] = static_cast<char>('0' + v % 10);
        while ((v /= 10) != 0 && n < 15);
        while (n > 0 && size + 1 < sizeof text) text[size++] = digits[--n];
        return *this;
    }
    // Written as every line of an end by force is: at once or not at all.
    void Write() const { WriteWithoutWaiting(text, size); }
};

enum class KeepFiles { No, ByTheWatchdogsCleanup };

// Every end by force: its line, then (the watchdog's) the clean-up unless the
// files were kept, and exit code 1 without static destructors. Without the
// clean-up async-signal-safe; it touches no file and takes no lock.
[[noreturn]] void EndByForce(const EndLine& line, KeepFiles keep) {
    line.Write();
    if (keep == KeepFiles::ByTheWatchdogsCleanup) {
        void (*cleanup)() = gWatchdogCleanup.load();
        if (cleanup && !gEndFilesKept.load()) {
            tEndingByForce = true;
            cleanup();  // bounded by the reaper
        }
    }
    ExitAtOnce(1);
}

EndLine FaultOnTheDeadDisplayLine() {
    return EndLine{}.Add(
        "Ending: the connection to the display was lost (a call into the window system failed on it)\n");
}

// --- The signal handlers ----------------------------------------------------

void OnEndSignal(int signal) {
    if (getpid() != gMainPid) {
        // A forked child whose fork handler has not run yet: its default.
        std::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    StartEndClock();
    gEndSignal.store(signal);
    Wake(kWakeSignal);
}

// A child forked by a library (the message box): it must not outlive the
// game, and SIGTERM must end it rather than reach the game's handler, whose
// watchdog does not exist in the child.
void OnForkPrepare() { gForkingPid = getpid(); }
void OnForkChild() {
    for (const int signal : kEndSignals)
        if (gHandledSignals[signal]) std::signal(signal, SIG_DFL);
    if (gPipeIgnored) sigaction(SIGPIPE, &gPipeBefore, nullptr);
    // The line writer is the parent's: the child's lines would be written,
    // and counted, there. The child has none.
    if (gEndLineWay.load() == EndLineWay::Hand) gEndLineWay.store(EndLineWay::None);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != gForkingPid) _exit(1);  // the parent died before the line above
}

void NoteDisplaySocket() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return;
    if (display[0] == '/') {  // a socket path, perhaps with ".screen" after it
        std::snprintf(gDisplaySocket, sizeof gDisplaySocket, "%s", display);
        return;
    }
    const char* colon = std::strrchr(display, ':');
    if (!colon) return;
    const std::string host(display, colon);
    if (!host.empty() && host != "unix") return;  // over the network: only the watched socket counts
    const int number = std::atoi(colon + 1);
    std::snprintf(gDisplaySocket, sizeof gDisplaySocket, "/tmp/.X11-unix/X%d", number);
}

// Whether `fd` is a socket connected to the display's server (its abstract
// name or its path). Async-signal-safe.
bool ConnectsToDisplay(int fd) {
    if (gDisplaySocket[0] == '\0') return false;
    sockaddr_un peer{};
    socklen_t length = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sun_family != AF_UNIX) return false;
    const size_t pathLength = length - offsetof(sockaddr_un, sun_path);
    if (pathLength == 0 || pathLength > sizeof peer.sun_path) return false;
    const char* path = peer.sun_path;
    size_t size = strnlen(path, pathLength);
    if (size == 0) {  // an abstract name: a NUL byte, then the name
        ++path;
        size = strnlen(path, pathLength - 1);
    }
    const size_t wanted = strlen(gDisplaySocket);
    // A path given in DISPLAY may carry ".screen" after the socket's name.
    return size > 0 && size <= wanted && std::memcmp(path, gDisplaySocket, size) == 0 &&
           (size == wanted || gDisplaySocket[size] == '.');
}

// The poll answers that say a socket's peer is gone.
constexpr short kHangUpEvents = POLLRDHUP | POLLHUP | POLLERR | POLLNVAL;

bool HungUp(int fd) {
    pollfd p{fd, POLLRDHUP, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & kHangUpEvents);
}

constexpr int kHighestScannedFd = 1023;

// Whether the display connection is known lost or its socket hung up: the
// watched one, or before there is one, any socket connected to the display.
// Async-signal-safe.
bool DisplayConnectionDead() {
    if (DisplayLossSeen()) return true;
    if (const int fd = gWatchedFd.load(); fd >= 0) return HungUp(fd);
    for (int fd = 0; fd <= kHighestScannedFd; ++fd)
        if (ConnectsToDisplay(fd) && HungUp(fd)) return true;
    return false;
}

void OnFault(int signal, siginfo_t* info, void*) {
    if (!InForkedChild() && DisplayConnectionDead()) {
        // The watchdog writes the line, keeps the files and ends the program;
        // should it not manage within the end's bound (when the reaper ends
        // it), this thread ends it.
        const int64_t start = StartEndClock();
        if (gWatchStarted.load()) {
            Wake(kWakeFault);
            const int64_t until = EndFilesDeadlineNs(start) + static_cast<int64_t>(kWatchTickMs) * 1000000;
            timespec step{0, 10 * 1000 * 1000};
            while (MonotonicNs() < until) ::nanosleep(&step, nullptr);
        }
        EndByForce(FaultOnTheDeadDisplayLine(), KeepFiles::No);
    }
    // A real crash: the action from before the watch takes it. A fault comes
    // back when the failed instruction runs again; a sent signal is sent again.
    sigaction(signal, &gFaultBefore[signal], nullptr);
    if (info->si_code <= 0) ::raise(signal);
}

void HandleFaults() {
    NoteDisplaySocket();
    struct sigaction action {};
    action.sa_sigaction = OnFault;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (const int signal : kFaultSignals) sigaction(signal, &action, &gFaultBefore[signal]);
}

const char* SignalName(int signal) {
    switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGINT: return "SIGINT";
    default: return "a signal";
    }
}

// --- The reaper -------------------------------------------------------------

// The end at its bound: the files' gates closed, one line, exit code 1. No
// file, no lock, no allocation: nothing a hanging writer can hold.
[[noreturn]] void EndAtFilesBound(EndFilesAtBound what) {
    EndLine line;
    line.Add("Ending: the files could not be written within ").Add(gLimits.FilesBoundMs());
    line.Add(what == EndFilesAtBound::BeingPlaced
                 ? " ms; ending without waiting for them: a file whose rename had begun holds its previous or its "
                   "new contents, whole\n"
                 : " ms; ending without them\n");
    EndByForce(line, KeepFiles::No);
}

void ReaperLoop() {
    for (;;) {
        if (!gWatchStarted.load()) return;
        const int64_t start = gEndStartNs.load();
        if (start == 0 || gEndFilesKept.load()) {
            sem_wait(&gReaperWake);  // EINTR or a wake: look again
            continue;
        }
        const int64_t deadline = EndFilesDeadlineNs(start);
        const timespec until{static_cast<time_t>(deadline / 1000000000), static_cast<long>(deadline % 1000000000)};
        if (sem_clockwait(&gReaperWake, CLOCK_MONOTONIC, &until) == 0 || errno != ETIMEDOUT) continue;
        if (!gWatchStarted.load() || gEndStartNs.load() != start || gEndFilesKept.load() || MonotonicNs() < deadline)
            continue;
        EndFilesAtBound (*closeAtBound)() = gCloseAtBound.load();
        const EndFilesAtBound what = closeAtBound ? closeAtBound() : EndFilesAtBound::Unwritten;
        if (what == EndFilesAtBound::Written) {
            gEndFilesKept.store(true);
            continue;
        }
        EndAtFilesBound(what);
    }
}

// --- The watchdog -----------------------------------------------------------
// It never takes the log's lock: the main thread may be stopped holding it.

void WatchLoop() {
    using Clock = std::chrono::steady_clock;
    bool armed = false;
    Clock::time_point lastLook;
    unsigned progressSeen = 0;
    int quietMs = 0;  // counted since the last progress
    const auto arm = [&] {
        if (armed) return;
        armed = true;
        lastLook = Clock::now();
        progressSeen = gMainThreadProgress.load();
        quietMs = 0;
    };
    const auto look = [&] {
        const Clock::time_point now = Clock::now();
        const auto passed = std::chrono::duration_cast<std::chrono::milliseconds>(now - lastLook).count();
        lastLook = now;
        const unsigned progress = gMainThreadProgress.load();
        // Waiting on the disk is not stopping: the reaper bounds that wait.
        if (progress != progressSeen || gMainThreadWaitingOnFiles.load() > 0) {
            progressSeen = progress;
            quietMs = 0;
            return;
        }
        quietMs += static_cast<int>(std::min<int64_t>(passed, 2 * kWatchTickMs));
        if (quietMs >= gLimits.noProgressMs)
            EndByForce(EndLine{}
                           .Add("The game made no progress for ")
                           .Add(gLimits.noProgressMs)
                           .Add(" ms after being asked to end: ending it now\n"),
                       KeepFiles::ByTheWatchdogsCleanup);
    };
    int fd = -1;
    for (;;) {
        pollfd fds[2] = {{gWakePipe[0], POLLIN, 0}, {fd, POLLRDHUP, 0}};
        const int ready = ::poll(fds, fd >= 0 ? 2 : 1, armed ? kWatchTickMs : -1);
        if (ready < 0 && errno != EINTR) {
            EndLine{}.Add("shutdown watch: ").Add(std::strerror(errno)).Add("\n").Write();
            return;
        }
        if (armed) look();
        if (ready <= 0) continue;
        if (fds[0].revents & POLLIN) {
            char bytes[64];
            const ssize_t n = ::read(gWakePipe[0], bytes, sizeof bytes);
            for (ssize_t i = 0; i < n; ++i) {
                switch (bytes[i]) {
                case kWakeStop: return;
                case kWakeSignal:
                    if (!armed) EndLine{}.Add("Ending: ").Add(SignalName(gEndSignal.load())).Add(" received\n").Write();
                    arm();
                    break;
                case kWakeEndBegun: arm(); break;
                case kWakeFault: EndByForce(FaultOnTheDeadDisplayLine(), KeepFiles::ByTheWatchdogsCleanup);
                case kWakeWatch: {
                    std::lock_guard lock(gWatchMutex);
                    fd = gWatchedFd.load();
                    gWatchedFdTaken = true;
                    gWatchChanged.notify_all();
                    break;
                }
                default: break;
                }
            }
        }
        if (fd >= 0 && (fds[1].revents & kHangUpEvents)) {
            fd = -1;
            if (SeeDisplayLoss()) {
                EndLine{}.Add("Ending: the connection to the display was lost\n").Write();
                NoteDisplayLossSaid();
            }
            StartEndClock();
            arm();
        }
    }
}

void RunWatchdog() {
    WatchLoop();
    std::lock_guard lock(gWatchMutex);
    gWatchLoopRunning = false;
    gWatchChanged.notify_all();
}

}  // namespace

void SetEndLimits(const EndLimits& limits) { gLimits = limits; }
const EndLimits& EndLimitsInForce() { return gLimits; }

void StartShutdownWatch() {
    if (gWatchdog) return;
    OpenClosedStandardDescriptors();
    gMainPid = getpid();
    if (gEndLineWay.load() == EndLineWay::None) OpenEndLineWay();
    if (::pipe2(gWakePipe, O_CLOEXEC | O_NONBLOCK) != 0 || sem_init(&gReaperWake, 0, 0) != 0) {
        LogPrintf("shutdown watch: %s\n", std::strerror(errno));
        return;
    }
    gWatchLoopRunning = true;
    gWatchStarted.store(true);
    gWatchdog = new std::thread(RunWatchdog);
    gReaper = new std::thread(ReaperLoop);
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kEndSignals) {
        // A signal ignored from the start stays ignored (nohup, a background
        // job's SIGINT).
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        gHandledSignals[signal] = sigaction(signal, &action, nullptr) == 0;
    }
    HandleFaults();
    // A write to a connection whose other end is gone (the display's, a
    // peer's) fails with EPIPE and is handled where it happens, never ends
    // the program by SIGPIPE.
    if (sigaction(SIGPIPE, nullptr, &gPipeBefore) == 0 && gPipeBefore.sa_handler != SIG_IGN)
        gPipeIgnored = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    pthread_atfork(OnForkPrepare, nullptr, OnForkChild);
}

void StopShutdownWatch() {
    if (!gWatchdog) return;
    gWatchStarted.store(false);
    if (gPipeIgnored) sigaction(SIGPIPE, &gPipeBefore, nullptr);
    gPipeIgnored = false;
    Wake(kWakeStop);
    gWatchdog->join();
    delete gWatchdog;
    gWatchdog = nullptr;
    sem_post(&gReaperWake);
    gReaper->join();
    delete gReaper;
    gReaper = nullptr;
    sem_destroy(&gReaperWake);
    AwaitHandedLines();
}

void LogEndFilesLine(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (tEndingByForce) WriteWithoutWaiting(line, strnlen(line, sizeof line));
    else LogPrintf("%s", line);
}

bool IsEndRequested() { return gEndSignal.load() != 0 || gDisplayLoss.load() == kDisplayLost; }

std::chrono::steady_clock::time_point BeginEnding() {
    const int64_t start = StartEndClock();
    Wake(kWakeEndBegun);
    return std::chrono::steady_clock::time_point{std::chrono::nanoseconds(start)};
}

void ResetEnding() {
    if (IsEndRequested()) return;
    gEndStartNs.store(0);
    gEndFilesKept.store(false);
    WakeReaper();
}

void NoteEndFilesKept() {
    gEndFilesKept.store(true);
    WakeReaper();
}

EndFilesWait::EndFilesWait() { gMainThreadWaitingOnFiles.fetch_add(1); }
EndFilesWait::~EndFilesWait() {
    gMainThreadWaitingOnFiles.fetch_sub(1);
    NoteMainThreadProgress();
}

void NoteMainThreadProgress() { gMainThreadProgress.fetch_add(1, std::memory_order_relaxed); }

void SetWatchdogCleanup(void (*cleanup)(), EndFilesAtBound (*closeAtBound)()) {
    gCloseAtBound.store(closeAtBound);
    gWatchdogCleanup.store(cleanup);
    WakeReaper();
}

void NoteNoDisplay() { gNoDisplay.store(true); }
bool HadNoDisplay() { return gNoDisplay.load(); }

void WatchDisplayConnection(int fd) {
    std::unique_lock lock(gWatchMutex);
    if (!gWatchdog) return;
    gWatchedFd.store(fd);
    gWatchedFdTaken = false;
    Wake(kWakeWatch);
    // The watchdog must not poll a socket that is about to be closed (and
    // whose number may be reused): wait until it took the new one.
    gWatchChanged.wait(lock, [] { return gWatchedFdTaken || !gWatchLoopRunning; });
}

void EndIfDisplayLost(const char* how) {
    if (gDisplayLoss.load() == kDisplayLost) EndAfterDisplayLoss(how);
    const int fd = gWatchStarted.load() ? gWatchedFd.load() : -1;
    if (fd >= 0 && HungUp(fd)) EndAfterDisplayLoss("the connection to the display was lost");
}

int FindDisplayConnection() {
    for (int fd = 0; fd <= kHighestScannedFd; ++fd)
        if (ConnectsToDisplay(fd)) return fd;
    return -1;
}

void SetDisplayLossCleanup(void (*cleanup)()) { gDisplayLossCleanup = cleanup; }

void EndAfterDisplayLoss(const char* how) {
    if (!InForkedChild()) {  // a forked child's own connection: the child just ends
        const bool first = SeeDisplayLoss();
        if (first) NoteDisplayLossSaid();  // said below, by this thread
        // The clock runs before the line: a line that waits (standard error a
        // full pipe) is a stop that the watchdog ends.
        BeginEnding();
        if (first) LogPrintf("Ending: %s\n", how);
        if (!OnMainThread() || gDisplayLossCleanupBegun.exchange(true)) {
            // Another thread (or a second call during the clean-up): the main
            // thread or the watchdog ends the program.
            for (;;) pause();
        }
        if (gDisplayLossCleanup) gDisplayLossCleanup();
        // Seen first by the watchdog: its line is handed before the end.
        WaitAtMostTheLinesBound([] { return gDisplayLoss.load() != kDisplayLost; });
    }
    ExitAtOnce(1);
}

void ExitAtOnce(int exitCode) {
    AwaitHandedLines();
    _exit(exitCode);
}
