// Ending the game from outside: a signal (SIGTERM, SIGHUP, SIGINT) or the
// loss of the display connection.
//
// A signal asks the frame loop to end as a window close does (the running
// save finishes, the settings are written, the window closes); the program
// then ends with exit code 1. A lost display can't be closed any more: the
// game logs why, lets the running save finish, writes the settings and ends
// at once with exit code 1, without static destructors or further calls into
// the window system. Either way the end comes by the main thread's own path
// as soon as its current frame is over, however slow that frame is.
//
// A watchdog thread only ends a main thread that has stopped: once the end
// was asked, the main thread must show progress (NoteMainThreadProgress: a
// pass of the frame loop, a step of the end) at least every
// kNoProgressLimitMs, as a call into a dead display connection may never
// return. When it ends the program (a line, exit code 1) it first runs the
// watchdog clean-up (SetWatchdogCleanup), so what the player chose is kept.
//
// Every end (a window close or Quit as well as a signal or a lost display)
// has one clock, started when the end begins (BeginEnding). The end's files
// (a save being written, the settings) must be kept within the clean-up's
// own wait and the files' limit of that start. Past it (a disk that no
// longer answers) a reaper thread of its own ends the program, exit code 1,
// and does nothing else that can wait: it closes the files' gates (no
// rename begins any more, so the previous files stay whole), writes one fixed
// line to standard error with write(2) and calls _exit. It touches no file
// and takes no lock; the temporary files left behind go at the next start.
// While the main thread waits on those files (EndFilesWait) the watchdog
// does not take it for stopped: the reaper counts the bound.
// Every end by force (the reaper's, the watchdog's, a fault's) writes its
// one line to standard error only when standard error takes it without
// waiting, and never through the log's lock: a pipe that nobody reads, or a
// thread stopped in the log, holds no end.
// A fault (SIGSEGV, SIGBUS) while the display connection is dead is the
// window system's code failing on the lost connection: it ends the program as
// a lost display, with a line in the log and exit code 1, after the watchdog
// clean-up (nothing more runs on the main thread). With the connection alive
// a fault stays a crash: the action set before the watch (the default, or the
// sanitizer's report) takes it.
//
// While the watch runs SIGPIPE is ignored: a write to a connection whose
// other end is gone (the lost display's) fails with EPIPE instead of ending
// the program, and the display loss is handled as above. Children forked or
// spawned by the game get the action from before back.
//
// Children forked while the watch runs (the desktop message box is shown by a
// child of the window library) end when this process dies and keep the
// default signal actions, so SIGTERM ends them.
#pragma once

#include <chrono>

// How long the main thread may go without progress, once the end was asked,
// before the watchdog takes it for stopped.
inline constexpr int kNoProgressLimitMs = 5000;
// How long the end's files may take beyond the clean-up's own wait.
inline constexpr int kEndFilesLimitMs = 5000;

// Starts the watch (the game's main, once; the tests give a limit of their
// own). Without it (the test programs) no signal is handled and there is no
// watchdog; a display loss that Xlib reports still ends the program through
// EndAfterDisplayLoss.
void StartShutdownWatch(int noProgressLimitMs = kNoProgressLimitMs);
// Ends the watchdog thread at the end of a run. Safe without a start.
void StopShutdownWatch();

// True once a signal or the lost display asked the program to end.
bool IsEndRequested();

// The end begins (a close or Quit; a signal and a lost display begin it by
// themselves): its clock starts at the first call, and the watchdog, if
// running, watches the end from now on. Any thread.
void BeginEnding();
// When the end began; BeginEnding starts it when it has not begun yet.
std::chrono::steady_clock::time_point EndingStartTime();
// A new run in the same process (the tests start several): an end that was
// not asked from outside is forgotten. Main thread, before the frame loop.
void ResetEnding();
// The end's files were kept (or given up by their owner): the reaper no
// longer counts the files' bound, the watchdog only the main thread's
// progress.
void NoteEndFilesKept();

// What the end's writes were doing when the reaper found the bound passed;
// its answer chooses the reaper's line.
enum class EndFilesAtBound {
    Unwritten,    // no rename had begun: the previous files stay
    BeingPlaced,  // a file's rename had begun: it holds its previous or its new contents, whole
    Written,      // written after all, the owner is about to note it: no end at the bound
};
// While it lives, the main thread is waiting on the end's files: the
// watchdog does not take it for stopped, and ends the program at the files'
// bound instead.
class EndFilesWait {
public:
    EndFilesWait();
    ~EndFilesWait();
    EndFilesWait(const EndFilesWait&) = delete;
    EndFilesWait& operator=(const EndFilesWait&) = delete;
};

// The main thread made progress: each pass of the frame loop and each step
// of the end after it. Cheap (one atomic increment); any time.
void NoteMainThreadProgress();

// What has to be kept before the watchdog ends the program (or a fault on the
// dead display does). It runs on a thread of its own while the main thread
// may be stopped anywhere, so it must touch nothing the main thread writes
// without a lock. It may wait up to `ownWaitMs` from the end's start (for a
// save being written) and write files for up to `filesLimitMs` beyond that.
// That bound holds for the whole end, whoever writes the files: past it (a
// filesystem that never answers) the reaper calls `closeAtBound` and ends the
// program. `closeAtBound` must not block (atomics only: it closes the
// writes' gates and tells what they were doing). Set once, before the frame
// loop; the clean-up runs at most once.
void SetWatchdogCleanup(void (*cleanup)(), EndFilesAtBound (*closeAtBound)() = nullptr, int ownWaitMs = 0,
                        int filesLimitMs = kEndFilesLimitMs);

// No display could be opened at start (the start-up fails): the program
// ends as after a lost display.
void NoteNoDisplay();
bool HadNoDisplay();

// The display connection's socket: its hang-up counts as a lost display from
// now on; -1 before the connection is closed on purpose. Returns once the
// watchdog uses the new socket. Without a running watch it does nothing.
void WatchDisplayConnection(int fd);

// The open socket connected to the local X server that DISPLAY names (found
// before the window exists, so a loss during its creation is seen), or -1.
int FindDisplayConnection();

// Ends the program as EndAfterDisplayLoss does when the display is lost, as
// the watchdog saw or as the display socket shows now: called before a call
// that would never return on a dead connection.
void EndIfDisplayLost(const char* how);

// What still has to happen after the display is lost (the running save
// finished, the settings written). Runs once, on the main thread.
void SetDisplayLossCleanup(void (*cleanup)());

// Ends the program after its display was lost, with exit code 1: logs `how`,
// runs the clean-up and ends without static destructors. Called off the main
// thread (or in a forked child) it ends nothing there: the main thread or the
// watchdog does.
[[noreturn]] void EndAfterDisplayLoss(const char* how);
