// The kit's log: formatted lines such as "%s can't be read\n". They go to
// standard error (never to a file: the game turns the log file off) and are
// kept in memory so tests can read what was reported.
#pragma once

#include <string>
#include <vector>

void LogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "PATH can't be read", logged once per path in a run: a missing or damaged
// file is asked for again by every id whose list row names it (an empty list
// names "NULL" for all of them) and at every visit of a screen, and one line
// says all there is to say. Thread-safe.
void LogUnreadableFile(const std::string& gamePath);
// Forgets the files reported so far (tests: each test is a run of its own).
void ForgetUnreadableFiles();

// Lines logged since the last call (tests). Thread-safe.
std::vector<std::string> TakeLogLines();

// Standard error echo on or off (tests that expect errors turn it off).
void SetLogEcho(bool on);

// The developer trace: off unless the environment variable TARN_TRACE is 1
// when the game starts. Then each call writes one line "trace: ..." to
// standard error (scene switches, the player's cell, menu pages), so scripts
// that drive the game's window can wait for its states. Not kept with the
// log lines.
bool TraceOn();
void TracePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A trace line written only when it differs from the last one written through
// `last` (each traced state keeps its own).
void TraceOnChange(std::string& last, const char* format, ...) __attribute__((format(printf, 2, 3)));
