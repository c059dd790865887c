#include "platform/system.h"

#include <SDL.h>
#include <fcntl.h>
#include <iconv.h>
#include <sys/file.h>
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

// ---- Message boxes ----

std::mutex g_boxMutex;
std::vector<ShownMessageBox> g_shownBoxes;
int g_boxesHeadless = -1;  // -1: decide from the environment
constexpr size_t kMaxKeptBoxes = 256;

bool BoxesHeadless() {
    if (g_boxesHeadless >= 0) return g_boxesHeadless != 0;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return !(x11 && *x11) && !(wayland && *wayland);
}

// Code page 932 to UTF-8 for the desktop; plain ASCII passes as it is, and a
// text that does not convert is shown with its bytes unchanged.
std::string ToUtf8(const char* text) {
    std::string in = text ? text : "";
    bool ascii = true;
    for (unsigned char c : in) ascii = ascii && c < 0x80;
    if (ascii) return in;
    iconv_t cd = ::iconv_open("UTF-8", "CP932");
    if (cd == (iconv_t)-1) return in;
    std::string out(in.size() * 3 + 4, '\0');
    char* src = in.data();
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    size_t r = ::iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    ::iconv_close(cd);
    if (r == size_t(-1)) return in;
    out.resize(out.size() - dstLeft);
    return out;
}

}  // namespace

// ---- Time ----

int GetMillisecondCount() {
    int64_t micros = GetMicrosecondCount();
    if (!g_fakeOn) micros -= g_startMicros;
    return int((micros / 1000) & 0x7fffffff);
}

int64_t GetMicrosecondCount() { return g_fakeOn ? g_fakeMicros.load() : MonotonicMicros(); }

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
    g_fakeOn = on;
}

void AdvanceFakeClock(int64_t microseconds) { g_fakeMicros += microseconds; }
void SetFakeClock(int64_t microseconds) { g_fakeMicros = microseconds; }
void SetFakeWallClock(int64_t unixSeconds) { g_fakeWall = unixSeconds; }

// ---- Single instance ----

int AcquireSingleInstance(const char* name) {
    if (!name || !IsSafeInstanceName(name)) return -1;
    // A fresh open file description each time: flock then also refuses a second
    // call of this process (or of a forked child that inherited the first).
    int fd = ::open(LockFilePath(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    // In a shared temporary folder another user could have made the file first
    // and hold it to keep the game from starting; only our own file counts.
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_uid != ::getuid() || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        ::close(fd);
        return err == EWOULDBLOCK ? 1 : -1;
    }
    if (g_instanceFd >= 0) ::close(g_instanceFd);
    g_instanceFd = fd;
    return 0;
}

int ReleaseSingleInstance() {
    if (g_instanceFd >= 0) {
        ::close(g_instanceFd);
        g_instanceFd = -1;
    }
    return 0;
}

// ---- Message boxes ----

void ShowMessageBox(const char* text, const char* caption) {
    std::string body = ToUtf8(text);
    std::string title = ToUtf8(caption);
    bool headless;
    {
        std::lock_guard<std::mutex> lock(g_boxMutex);
        if (g_shownBoxes.size() >= kMaxKeptBoxes) g_shownBoxes.erase(g_shownBoxes.begin());
        g_shownBoxes.push_back({text ? text : "", caption ? caption : ""});
        headless = BoxesHeadless();
    }
    if (!headless) {
        // Owned by the game's window when there is one (the window that holds
        // the GL context); before the window exists the box stands alone.
        SDL_Window* owner = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GL_GetCurrentWindow() : nullptr;
        if (SDL_ShowSimpleMessageBox(0, title.c_str(), body.c_str(), owner) == 0) return;
    }
    std::fprintf(stderr, "%s: %s\n", title.c_str(), body.c_str());
}

std::vector<ShownMessageBox> TakeShownMessageBoxes() {
    std::lock_guard<std::mutex> lock(g_boxMutex);
    std::vector<ShownMessageBox> boxes;
    boxes.swap(g_shownBoxes);
    return boxes;
}

void SetMessageBoxesHeadless(bool on) {
    std::lock_guard<std::mutex> lock(g_boxMutex);
    g_boxesHeadless = on ? 1 : 0;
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
