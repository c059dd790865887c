// Operating-system services: clocks, sleeping, local time, the single-instance
// lock and the one worker thread the game starts (the save writer). Part of
// the platform core: no SDL behind it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// ---- Time --------------------------------------------------------------
// Monotonic milliseconds since the program started (wraps after 24 days).
int GetMillisecondCount();
// Milliseconds from `start` (a GetMillisecondCount reading) to now, also
// across the counter's wrap.
int MillisecondsSince(int start);
// Monotonic microseconds of the high-resolution counter.
int64_t GetMicrosecondCount();
// Sleeps; a count of 0 or less returns at once.
void SleepMilliseconds(int ms);
// Seconds since 1970 (the C library's time()); the start-up seed.
int64_t GetUnixTime();

struct LocalDateTime {
    int year;    // e.g. 2016
    int month;   // 1-12
    int day;     // 1-31
    int hour;    // 0-23
    int minute;  // 0-59
    int second;  // 0-60
};
LocalDateTime GetLocalDateTime();

// A fake clock for tests and the harness. While it is on, every counter above
// reads it, GetUnixTime and GetLocalDateTime count from the fake wall clock
// (taken as UTC, so results don't depend on the machine's time zone), and
// SleepMilliseconds advances it instead of sleeping. Switching it on resets it
// to 0 microseconds and the wall clock to 2000-01-01 00:00:00.
void UseFakeClock(bool on);
void AdvanceFakeClock(int64_t microseconds);
void SetFakeClock(int64_t microseconds);
// Every reading of the fake clock moves it on by `microseconds` once it is
// read (0, as UseFakeClock leaves it: the clock stands between readings).
void SetFakeClockReadStep(int64_t microseconds);
// The wall-clock time (seconds since 1970) at fake microsecond 0.
void SetFakeWallClock(int64_t unixSeconds);

// ---- Single instance -------------------------------------------------------
// Takes the per-user lock named `name`: 0 taken, 1 another process (or an
// earlier call of this one) holds it, -1 it could not be made. The lock file is
// "<name>.lock" in $XDG_RUNTIME_DIR, else "<name>-<uid>.lock" in $TMPDIR or
// /tmp; the lock is released by ReleaseSingleInstance or when the process ends.
int AcquireSingleInstance(const char* name);
// Answers 0; also when nothing is held.
int ReleaseSingleInstance();

// ---- Worker thread -------------------------------------------------------------
// A started thread is running until its body returns; it must be joined before
// the record is started again or goes away.
struct WorkerThread {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> running;
};
// Starts `body` on a new thread. Answers false (and starts nothing) while the
// record holds a thread that was not joined yet.
bool StartWorkerThread(WorkerThread& worker, std::function<void()> body);
// True from the start until the body has returned.
bool IsWorkerThreadRunning(const WorkerThread& worker);
// Waits for the body to return and empties the record; nothing to do when no
// thread is held.
void JoinWorkerThread(WorkerThread& worker);
