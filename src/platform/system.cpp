#include "platform/system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// ---- Clocks ----

constexpr int64_t kFakeWallDefault = 946684800;  // 2000-01-01 00:00:00 UTC

std::atomic<bool> g_fakeOn{false};
std::atomic<int64_t> g_fakeMicros{0};
std::atomic<int64_t> g_fakeWall{kFakeWallDefault};
std::atomic<int64_t> g_fakeReadStep{0};

int64_t MonotonicMicros() {
    timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// Read once at start so the millisecond counter starts near 0 and takes weeks
// to wrap; callers subtract two readings.
const int64_t g_startMicros = MonotonicMicros();

// ---- Single instance ----

int g_instanceFd = -1;
std::string g_instancePath;  // the lock file g_instanceFd holds

std::string LockFilePath(const std::string& name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) return std::string(runtime) + "/" + name + ".lock";
    const char* temp = std::getenv("TMPDIR");
    std::string dir = (temp && *temp) ? temp : "/tmp";
    return dir + "/" + name + "-" + std::to_string(::getuid()) + ".lock";
}

// The name becomes part of a file name: letters, digits, '_', '-' and '.'
// only, and not a dot name.
bool IsSafeInstanceName(const std::string& name) {
    if (name.empty() || name.size() > 200 || name[0] == '.') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

// ---- Time ----

int GetMillisecondCount() {
    int64_t micros = GetMicrosecondCount();
    if (!g_fakeOn) micros -= g_startMicros;
    return int((micros / 1000) & 0x7fffffff);
}

int MillisecondsSince(int start) { return (GetMillisecondCount() - start) & 0x7fffffff; }

int64_t GetMicrosecondCount() {
    if (!g_fakeOn) return MonotonicMicros();
    const int64_t step = g_fakeReadStep;
    return step != 0 ? g_fakeMicros.fetch_add(step) : g_fakeMicros.load();
}

void SleepMilliseconds(int ms) {
    if (ms <= 0) return;
    if (g_fakeOn) {
        g_fakeMicros += int64_t(ms) * 1000;
        return;
    }
    timespec ts{ms / 1000, long(ms % 1000) * 1000000L};
    while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

int64_t GetUnixTime() {
    if (g_fakeOn) return g_fakeWall + g_fakeMicros / 1000000;
    return int64_t(::time(nullptr));
}

LocalDateTime GetLocalDateTime() {
    time_t now = time_t(GetUnixTime());
    tm parts{};
    if (g_fakeOn) ::gmtime_r(&now, &parts);
    else ::localtime_r(&now, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

void UseFakeClock(bool on) {
    g_fakeMicros = 0;
    g_fakeWall = kFakeWallDefault;
    g_fakeReadStep = 0;
    g_fakeOn = on;
}

void AdvanceFakeClock(int64_t microseconds) { g_fakeMicros += microseconds; }
void SetFakeClock(int64_t microseconds) { g_fakeMicros = microseconds; }
void SetFakeClockReadStep(int64_t microseconds) { g_fakeReadStep = microseconds; }
void SetFakeWallClock(int64_t unixSeconds) { g_fakeWall = unixSeconds; }

// ---- Single instance ----

int AcquireSingleInstance(const char* name) {
    if (!name || !IsSafeInstanceName(name)) return -1;
    const std::string path = LockFilePath(name);
    // The lock is a record lock, owned by this process alone: a child forked
    // later (the toolkit's message box, say) inherits the descriptor but not the
    // lock, so a box left on screen after the game is killed can't keep the
    // next start out. A process holds such a lock once, and closing any
    // descriptor of the file drops it: a second call for the held name answers
    // "held" without opening the file again.
    if (g_instanceFd >= 0 && path == g_instancePath) return 1;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    // In a shared temporary folder another user could have made the file first
    // and hold it to keep the game from starting; only our own file counts.
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_uid != ::getuid() || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (::fcntl(fd, F_SETLK, &whole) != 0) {
        int err = errno;
        ::close(fd);
        return err == EAGAIN || err == EACCES ? 1 : -1;
    }
    if (g_instanceFd >= 0) ::close(g_instanceFd);
    g_instanceFd = fd;
    g_instancePath = path;
    return 0;
}

int ReleaseSingleInstance() {
    if (g_instanceFd >= 0) {
        ::close(g_instanceFd);
        g_instanceFd = -1;
        g_instancePath.clear();
    }
    return 0;
}

// ---- Worker thread ----

bool StartWorkerThread(WorkerThread& worker, std::function<void()> body) {
    if (worker.thread.joinable()) return false;
    auto running = std::make_shared<std::atomic<bool>>(true);
    worker.running = running;
    worker.thread = std::thread([running, body = std::move(body)] {
        body();
        *running = false;
    });
    return true;
}

bool IsWorkerThreadRunning(const WorkerThread& worker) { return worker.running && *worker.running; }

void JoinWorkerThread(WorkerThread& worker) {
    if (worker.thread.joinable()) worker.thread.join();
    worker.running.reset();
}
