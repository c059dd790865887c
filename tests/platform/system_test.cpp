/*
 * Tests the platform layer's clocks, single-instance lock, headless message boxes and worker
 * thread through their public calls. Clock tests switch a process-wide fake clock on and off; lock
 * tests point XDG_RUNTIME_DIR at a temporary folder and fork children, because the lock is a
 * matter between processes. Both settings outlive a test unless undone, so the guard structs
 * restore them in their destructors, which also run when an ASSERT returns early. The thread test
 * holds its worker on a condition variable, so that the running state it checks doesn't depend on
 * timing.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/message_box.h"
#include "platform/system.h"
#include "support/temp_folder.h"

namespace {

struct FakeClock {
    FakeClock() { UseFakeClock(true); }
    ~FakeClock() { UseFakeClock(false); }
};

// Points the lock folder at a fresh folder for the test.
struct LockFolder {
    TempFolder dir;
    std::string saved;
    // Tells an unset variable from an empty one, so the destructor can unset it again instead of
    // leaving it empty.
    bool had;
    LockFolder() {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        had = old != nullptr;
        // Copied, because a later setenv may invalidate the pointer getenv returned.
        if (had) saved = old;
        setenv("XDG_RUNTIME_DIR", dir.path.c_str(), 1);
    }
    ~LockFolder() {
        // Runs while the folder still exists: dir is destroyed only after this body.
        ReleaseSingleInstance();
        if (had) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
        else unsetenv("XDG_RUNTIME_DIR");
    }
};

// Runs `name`'s acquire in a forked child and answers what it returned.
int AcquireInChild(const char* name) {
    pid_t pid = fork();
    // An exit status keeps only eight bits, so the result is shifted: -1, 0 and 1 travel as 9, 10
    // and 11. _exit skips the exit handlers and stdio buffers copied from the test process.
    if (pid == 0) _exit(AcquireSingleInstance(name) + 10);
    int status = 0;
    waitpid(pid, &status, 0);
    // -99 stands for a child that didn't exit normally, apart from the results -1, 0 and 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) - 10 : -99;
}

}  // namespace

TEST(Clock, FakeClockDrivesEveryCounterAndSleeping) {
    FakeClock fake;
    EXPECT_EQ(GetMicrosecondCount(), 0);
    EXPECT_EQ(GetMillisecondCount(), 0);
    AdvanceFakeClock(16999);
    EXPECT_EQ(GetMicrosecondCount(), 16999);
    EXPECT_EQ(GetMillisecondCount(), 16);  // whole milliseconds, truncated
    // 16999 + 17 * 1000 = 33999 microseconds.
    SleepMilliseconds(17);                 // advances instead of sleeping
    EXPECT_EQ(GetMicrosecondCount(), 33999);
    SleepMilliseconds(0);
    // Zero and negative sleeps leave the clock alone; going back 5 ms would give 28 below, not 33.
    SleepMilliseconds(-5);
    EXPECT_EQ(GetMillisecondCount(), 33);
    SetFakeClock(5000000000);  // far past 32 bits of microseconds
    EXPECT_EQ(GetMicrosecondCount(), 5000000000);
    EXPECT_EQ(GetMillisecondCount(), 5000000);
}

TEST(Clock, FakeWallClockGivesLocalDateAndTime) {
    FakeClock fake;
    EXPECT_EQ(GetUnixTime(), 946684800);
    SetFakeWallClock(1468011909);  // 2016-07-08 21:05:09
    AdvanceFakeClock(2500000);     // 2.5 s later
    // The half second is dropped: 1468011909 + 2.
    EXPECT_EQ(GetUnixTime(), 1468011911);
    LocalDateTime t = GetLocalDateTime();
    EXPECT_EQ(t.year, 2016);
    EXPECT_EQ(t.month, 7);
    EXPECT_EQ(t.day, 8);
    EXPECT_EQ(t.hour, 21);
    EXPECT_EQ(t.minute, 5);
    EXPECT_EQ(t.second, 11);
}

TEST(Clock, RealCountersAreMonotonicAndAgree) {
    UseFakeClock(false);
    int64_t micros = GetMicrosecondCount();
    int millis = GetMillisecondCount();
    EXPECT_GE(millis, 0);
    for (int i = 0; i < 1000; ++i) {
        int64_t m = GetMicrosecondCount();
        int ms = GetMillisecondCount();
        // Equal readings pass, since two calls may fall in the same tick; ASSERT stops at the
        // first step backwards.
        ASSERT_GE(m, micros);
        ASSERT_GE(ms, millis);
        micros = m;
        millis = ms;
    }
    LocalDateTime t = GetLocalDateTime();
    EXPECT_GE(t.year, 2024);
    EXPECT_GE(t.month, 1);
    EXPECT_LE(t.month, 12);
}

TEST(SingleInstance, SecondAcquireInAnotherProcessReportsRunning) {
    LockFolder folder;
    const std::string name = "tarn_test_" + std::to_string(getpid());
    EXPECT_EQ(AcquireInChild(name.c_str()), 0);  // free: the child takes it and exits
    ASSERT_EQ(AcquireSingleInstance(name.c_str()), 0);
    struct stat st;
    ASSERT_EQ(stat((folder.dir.path + "/" + name + ".lock").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // the user's own lock

    EXPECT_EQ(AcquireInChild(name.c_str()), 1);
    EXPECT_EQ(AcquireSingleInstance(name.c_str()), 1);  // a second call of this process too
    EXPECT_EQ(AcquireInChild("another_name"), 0);       // other names are independent

    EXPECT_EQ(ReleaseSingleInstance(), 0);
    EXPECT_EQ(AcquireInChild(name.c_str()), 0);
    EXPECT_EQ(ReleaseSingleInstance(), 0);  // nothing held: fine
}

TEST(SingleInstance, LockEndsWithTheProcess) {
    LockFolder folder;
    const std::string name = "tarn_exit_" + std::to_string(getpid());
    pid_t pid = fork();
    // No shift needed here: a result of -1 would arrive as 255, which still differs from 0.
    if (pid == 0) _exit(AcquireSingleInstance(name.c_str()));  // exits holding it
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(AcquireSingleInstance(name.c_str()), 0);
}

TEST(SingleInstance, AChildForkedByTheGameDoesNotKeepTheLockWhenTheGameIsKilled) {
    LockFolder folder;
    const std::string name = "tarn_orphan_" + std::to_string(getpid());
    // The box reads toGame and writes fromBox. One keeps it alive until the test closes its end,
    // the other reports its start and its end.
    int toGame[2], fromBox[2];
    ASSERT_EQ(pipe(toGame), 0);
    ASSERT_EQ(pipe(fromBox), 0);
    const pid_t game = fork();
    if (game == 0) {
        if (AcquireSingleInstance(name.c_str()) != 0) _exit(1);
        // The box: a bare fork that inherits every descriptor and lives on.
        if (fork() == 0) {
            char c = 0;
            // While the box held this write end itself, its read below could never see end of
            // file.
            close(toGame[1]);
            (void)!write(fromBox[1], "b", 1);
            (void)!read(toGame[0], &c, 1);
            _exit(0);
        }
        for (;;) pause();
    }
    close(toGame[0]);
    // With the test's own copy closed, read returns 0 instead of blocking if the game exits before
    // a box starts.
    close(fromBox[1]);
    char c = 0;
    const bool boxUp = read(fromBox[0], &c, 1) == 1;  // the box is up, the game holds the lock
    if (boxUp) {
        EXPECT_EQ(AcquireInChild(name.c_str()), 1);
    }
    // Done before the ASSERT on boxUp, so a failure doesn't leave the game paused forever.
    kill(game, SIGKILL);
    int status = 0;
    // Waits until the game is really gone, so the next acquire can't race with its death.
    waitpid(game, &status, 0);
    ASSERT_TRUE(boxUp) << "the game's child never started";
    EXPECT_EQ(AcquireInChild(name.c_str()), 0);  // the orphaned box holds nothing
    close(toGame[1]);                              // the box ends
    // The box isn't a child of this process, so waitpid can't wait for it; end of file on its pipe
    // does instead.
    ASSERT_EQ(read(fromBox[0], &c, 1), 0);        // ...and its end of the pipe closes
    close(fromBox[0]);
}

TEST(SingleInstance, NamesThatWouldLeaveTheFolderAreRefused) {
    LockFolder folder;
    for (const char* name : {"", "../x", "a/b", ".hidden", "..", "with space"})
        EXPECT_EQ(AcquireSingleInstance(name), -1) << name;
    EXPECT_EQ(AcquireSingleInstance(nullptr), -1);
}

TEST(SingleInstance, ALockFileThatIsALinkIsNotFollowed) {
    LockFolder folder;
    const std::string target = folder.dir.path + "/target";
    { FILE* f = fopen(target.c_str(), "w"); fputs("keep", f); fclose(f); }
    // The link sits at the path the lock would use, the name plus ".lock".
    ASSERT_EQ(symlink(target.c_str(), (folder.dir.path + "/rv_link.lock").c_str()), 0);
    EXPECT_EQ(AcquireSingleInstance("rv_link"), -1);
    ASSERT_EQ(mkdir((folder.dir.path + "/rv_dir.lock").c_str(), 0700), 0);
    EXPECT_EQ(AcquireSingleInstance("rv_dir"), -1);
}

TEST(SingleInstance, UnusableFolderIsAFailure) {
    LockFolder folder;
    // The guard saved the original value earlier, so this second change is undone too.
    setenv("XDG_RUNTIME_DIR", (folder.dir.path + "/missing").c_str(), 1);
    EXPECT_EQ(AcquireSingleInstance("rv_test"), -1);
}

TEST(MessageBox, WithoutADisplayTheTextGoesToStandardError) {
    SetMessageBoxesHeadless(true);
    // Empties the record, so the count of two below covers this test only.
    TakeShownMessageBoxes();
    testing::internal::CaptureStderr();
    ShowMessageBox("Already running.", "Error");
    ShowMessageBox("\x83\x65\x83\x58\x83\x67", "Confirm");  // code page 932 for katakana "tesuto"
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Error: Already running.\n"), std::string::npos);
    EXPECT_NE(err.find("Confirm: \xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88\n"), std::string::npos);  // as UTF-8
    auto boxes = TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Already running.");
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[1].text, "\x83\x65\x83\x58\x83\x67");  // kept as the game's bytes
}

TEST(WorkerThread, RunsUntilItsBodyReturnsAndIsJoined) {
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    std::atomic<int> runs{0};
    auto body = [&] {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return release; });
        ++runs;
    };

    WorkerThread worker{};
    EXPECT_FALSE(IsWorkerThreadRunning(worker));
    JoinWorkerThread(worker);  // nothing started: nothing to wait for
    ASSERT_TRUE(StartWorkerThread(worker, body));
    EXPECT_TRUE(IsWorkerThreadRunning(worker));
    EXPECT_FALSE(StartWorkerThread(worker, body));  // one at a time
    {
        std::lock_guard<std::mutex> lock(m);
        // Set under the mutex; otherwise the notify could fall between the worker's check and its
        // wait, and be lost.
        release = true;
    }
    cv.notify_all();
    JoinWorkerThread(worker);
    EXPECT_FALSE(IsWorkerThreadRunning(worker));
    EXPECT_EQ(runs, 1);

    // A finished thread still blocks a new start until it was joined.
    ASSERT_TRUE(StartWorkerThread(worker, body));
    while (IsWorkerThreadRunning(worker)) std::this_thread::yield();
    // release is still true, so the second run ended without waiting. IsWorkerThreadRunning is
    // false, yet the start is refused until the join.
    EXPECT_FALSE(StartWorkerThread(worker, body));
    JoinWorkerThread(worker);
    // Two runs for four starts: the refused ones never ran the body.
    EXPECT_EQ(runs, 2);
}
