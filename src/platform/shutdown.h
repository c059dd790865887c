// Ending the game from outside: a signal (SIGTERM, SIGHUP, SIGINT) or the
// loss of the display connection, and the bound on every end.
//
// The threads and their hand-offs ("-> B: what A hands B, and how"):
//
//   main thread      plays; at the end (a close or Quit: BeginEnding; a signal
//                    or a lost display, seen at the top of a frame) keeps the
//                    end's files: the save waited for, the settings written
//     -> watchdog          NoteMainThreadProgress (each frame, each step of the
//                          end) and EndFilesWait: not stopped
//     -> watchdog          the newest settings the player chose, one copy kept
//                          by KeepLatestSettings (each frame's end) and by
//                          QueueSettingsWrite (each write of play): what its
//                          clean-up writes, never older than the file
//     -> watchdog          BeginEnding: a byte on the wake pipe (watch my
//                          progress from now on)
//     -> watchdog          WatchDisplayConnection: the new display socket and
//                          a byte on the wake pipe; waits until the watchdog
//                          took it (a socket about to close is never polled)
//     -> reaper            BeginEnding (the clock starts), NoteEndFilesKept
//                          (the bound no longer counts), ResetEnding (a new
//                          run: no end) and SetWatchdogCleanup (the clean-up
//                          and the bound's close): the reaper's semaphore
//     -> save thread       StartSaveThread; at the save's wait AbandonSave
//                          closes the save's gate: it never renames its file
//                          over the previous save
//     -> settings writer   QueueSettingsWrite: the settings of play; at the
//                          end, TakeOverPlayWrites (as the watchdog's below)
//     -> line writer       an end at once (a lost display's, one after a save
//                          abandoned: ExitAtOnce) and StopShutdownWatch wait
//                          for the lines handed to it (below)
//   end signals      SIGTERM, SIGHUP, SIGINT
//     -> main thread       gEndSignal: the frame loop ends as on a close
//                          (ProcessMessages reads it at each frame's top)
//     -> reaper            the clock starts: the reaper's semaphore
//     -> watchdog          a byte on the wake pipe
//   fault handler    SIGSEGV, SIGBUS with the display dead; ends the program
//                    itself should nothing have just past the bound
//     -> reaper            the clock starts: the reaper's semaphore
//     -> watchdog          a byte on the wake pipe: end by force now
//     -> line writer       its end, should it come, waits for the lines handed
//   watchdog         polls the display socket and, once the end began, the main
//                    thread's progress; writes "Ending: SIGTERM received" (or
//                    the signal's name) and "Ending: the connection to the
//                    display was lost" as the end's own lines, also when no
//                    end by force follows (the main thread ends the game)
//     -> main thread       the display's loss, at the socket's hang-up, known
//                          once its line is handed: ProcessMessages and the
//                          swap (EndIfDisplayLost) end the game as a lost
//                          display, and find the line to wait for
//     -> main thread       the display socket taken (WatchDisplayConnection's wait)
//     -> reaper            the clock starts at the hang-up: the reaper's semaphore
//     -> settings writer   TakeOverPlayWrites, in its clean-up: writes of play
//                          waiting are dropped, a running one is waited for
//     -> save thread       AbandonSave, in its clean-up at the save's wait: the
//                          save's gate closed
//     -> line writer       the end's lines, when standard error is a file
//                          (below); its end by force waits for them
//                    for a main thread that stopped, or a fault, ends by force:
//                    its line, its clean-up (the save waited for, abandoned at
//                    the save's wait; the newest settings kept written;
//                    nothing once the files were kept), exit code 1. Nothing
//                    it runs then takes the log's lock (the main thread may
//                    have stopped holding it): the clean-up's own lines
//                    (LogEndFilesLine) go out as the end's lines do
//   reaper           sleeps on its semaphore; at the files' bound, the files not
//                    kept, closes the save's and the settings' gates
//                    (closeAtBound: no rename begins, a rename begun is told);
//                    when the close answers Written (the files were written
//                    after all, their owner about to note it) it takes them
//                    for kept and sleeps again; else it ends by force: its
//                    line, exit code 1
//     -> line writer       its line, when standard error is a file (below),
//                          and its end waits for it
//   save thread      writes the save
//     -> the end's owner   its end (SaveEnded), to the main thread or the watchdog
//   settings writer  writes the settings of play; the end's write (once, by the
//                    end's owner) takes over from it, one write at a time; a
//                    process that exits waits for it within the save's wait
//   line writer      (standard error a file, a device, or a pipe or terminal
//                    that can't be written without waiting otherwise)
//                    writes the end's lines handed to it; a write that never
//                    returns holds only this thread. A forked child has none.
//
// Before anything else the watch opens standard input, output and error on
// /dev/null where they are closed (`>&- 2>&-`): else its own wake pipe would
// take their numbers and every line written to standard error would go into it.
//
// Every end by force (the reaper's, the watchdog's, a fault's) writes its
// line, and the watchdog its other lines and its clean-up's, through a way of
// its own to standard error, made when the watch starts, that never holds the
// thread writing: a pipe or a terminal reopened non-blocking (through /proc,
// or /dev/tty for the controlling terminal of another user); a pipe of another
// user, which /proc refuses, written with RWF_NOWAIT; a socket sent to with
// MSG_DONTWAIT. A line that these can't take at once is dropped; one that they
// take gets in whole. A file (whose write may never return on a file system
// that stopped answering, the main thread's write holding its locks), a pipe
// or terminal when none of the above serves, or anything else, gets its lines
// from the line writer: they are handed to it through a pipe that never
// waits. Every line handed before the program ends is written first, or given
// up once the wait for it has lasted 1 s and 100 waits of 1 ms (a writer that
// a busy machine runs late still gets its line out): every end that ends the
// program at once (ExitAtOnce: an end by force, a lost display's, one after a
// save abandoned) and StopShutdownWatch wait for them. None goes through the
// log's lock.
//
// A signal asks the frame loop to end as a window close does (the running
// save finishes, the settings are written, the window closes); the program
// then ends with exit code 1. A lost display can't be closed any more: the
// game logs why, lets the running save finish, writes the settings and ends
// at once with exit code 1, without static destructors or further calls into
// the window system. Either way the end comes by the main thread's own path
// as soon as its current frame is over, however slow that frame is.
//
// The watchdog only ends a main thread that has stopped: once the end began,
// the main thread must show progress at least every EndLimits::noProgressMs,
// as a call into a dead display connection may never return. While the main
// thread waits on the end's files (EndFilesWait) the watchdog does not take
// it for stopped: the reaper counts the bound.
//
// Every end (a window close or Quit as well as a signal or a lost display)
// has one clock, started when the end begins, and one bound for its files
// (EndLimits). Past it (a disk that no longer answers) the reaper ends the
// program; it touches no file and takes no lock, and the temporary files left
// behind go at the next start.
//
// A fault (SIGSEGV, SIGBUS) while the display connection is dead is the
// window system's code failing on the lost connection: it ends the program as
// a lost display, exit code 1, after the watchdog's clean-up (nothing more
// runs on the main thread). With the connection alive a fault stays a crash:
// the action set before the watch (the default, or the sanitizer's report)
// takes it.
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

// The end's limits, in milliseconds. The end's files (a save being written,
// then the settings) have one bound from the end's start: the wait for the
// save and the files' own time beyond it.
struct EndLimits {
    int saveWaitMs;    // the end waits this long for a save being written, then abandons it
    int filesMs;       // the end's files may take this long beyond the save's wait
    int noProgressMs;  // once the end began, a main thread without progress this long has stopped
    constexpr int FilesBoundMs() const { return saveWaitMs + filesMs; }
};
// The game's: a bound of 15 s.
inline constexpr EndLimits kEndLimits{.saveWaitMs = 10000, .filesMs = 5000, .noProgressMs = 5000};

// The limits in force: kEndLimits unless a test set its own, before the
// watch starts and before the game runs (every thread and the signal
// handlers read them without a lock).
void SetEndLimits(const EndLimits& limits);
const EndLimits& EndLimitsInForce();

// Starts the watch (the game's main, once). Without it (the test programs)
// no signal is handled and there is no watchdog or reaper; a display loss
// that Xlib reports still ends the program through EndAfterDisplayLoss.
void StartShutdownWatch();
// Ends the watch's threads at the end of a run, but the line writer, which a
// write that never returns may hold: the lines handed to it are waited for
// as ExitAtOnce waits for them. Safe without a start.
void StopShutdownWatch();

// Ends the program at once with `exitCode`, without static destructors
// (_exit), once the end's lines handed so far are written, or given up after
// 1 s and 100 waits of 1 ms for them. Any thread; async-signal-safe.
[[noreturn]] void ExitAtOnce(int exitCode);

// True once a signal or the lost display asked the program to end.
bool IsEndRequested();

// The end begins (a close or Quit; a signal and a lost display begin it by
// themselves), unless it has: its clock starts at the first call, and the
// watchdog, if running, watches the end from now on. Answers when the end
// began. Any thread.
std::chrono::steady_clock::time_point BeginEnding();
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
// watchdog does not take it for stopped, and the reaper ends the program at
// the files' bound instead.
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

// What has to be kept before the watchdog ends the program (for a main
// thread that stopped, or a fault on the dead display). It runs on the
// watchdog's thread while the main thread may be stopped anywhere, so it must
// touch nothing the main thread writes without a lock. It may wait for a
// save being written within the save's wait and write files until the files'
// bound; past that (a filesystem that never answers) the reaper calls
// `closeAtBound` and ends the program. `closeAtBound` must not block (atomics
// only: it closes the writes' gates and tells what they were doing). Set
// before the frame loop.
void SetWatchdogCleanup(void (*cleanup)(), EndFilesAtBound (*closeAtBound)() = nullptr);

// A line about the end's files (a save abandoned, the settings not written).
// Logged; but inside the watchdog's clean-up, where the main thread may have
// stopped in the log holding its lock, written as the end's own lines are:
// to standard error at once or not at all, never through the log.
void LogEndFilesLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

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

// Ends the program after its display was lost, with exit code 1: logs `how`
// (unless the watchdog saw the loss first and said it), runs the clean-up and
// ends by ExitAtOnce. Called off the main thread it ends nothing there (the
// main thread or the watchdog does); in a forked child it ends the child.
[[noreturn]] void EndAfterDisplayLoss(const char* how);
