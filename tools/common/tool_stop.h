// How a long run of a tool stops when asked: Ctrl-C (SIGINT, which a terminal
// sends to the whole process group), SIGTERM or SIGHUP. The tool's loop reads
// StopRequested() between units of work (a battle, a frame, a file), ends on
// a whole line, says how far it got and exits with StopExitCode(): 128 + the
// signal, as a shell shows a program that the signal ended (130 for Ctrl-C).
// A second signal ends the program at once.
#pragma once

class ReplaceGate;

// Catches the three signals from now on. With a gate, a signal also closes
// it, so a file being written when it comes is never put in place: the old
// file stays and the temporary one is removed.
void CatchStopSignals(ReplaceGate* gate = nullptr);

// Whether a stop was asked for, and by which signal (0 none).
bool StopRequested();
int StopSignal();

// The signal's name ("SIGINT") for the tool's last line.
const char* StopSignalName();

// 128 + the signal.
int StopExitCode();
