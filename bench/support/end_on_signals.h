// SIGTERM, SIGINT and SIGHUP end a benchmark as they end any plain program.
// The video library otherwise turns SIGINT and SIGTERM into a quit event that
// only a frame loop reads, and a benchmark, which never reads one, would run
// on (`timeout` could not stop it). Called before the video library starts;
// every benchmark calls it when it loads (end_on_signals.cpp).
#pragma once

#include <csignal>
#include <cstdlib>
#include <initializer_list>

inline void EndOnSignals() {
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, SIG_DFL);
}
