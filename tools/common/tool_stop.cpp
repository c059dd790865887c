#include "tool_stop.h"

#include <signal.h>

#include <atomic>

#include "platform/files.h"

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<int> gStopSignal{0};
ReplaceGate* gGate = nullptr;

// Async-signal-safe: atomics, the gate's own atomic exchange and sigaction.
// The default actions come back, so the next signal ends the program.
void OnStopSignal(int signal) {
    int none = 0;
    gStopSignal.compare_exchange_strong(none, signal);
    if (gGate) gGate->Close();
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    for (const int s : kStopSignals) sigaction(s, &fallback, nullptr);
}

}  // namespace

void CatchStopSignals(ReplaceGate* gate) {
    gGate = gate;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Reads and writes carry on after the handler.
    action.sa_flags = SA_RESTART;
    for (const int signal : kStopSignals) sigaction(signal, &action, nullptr);
}

bool StopRequested() { return gStopSignal.load() != 0; }

int StopSignal() { return gStopSignal.load(); }

const char* StopSignalName() {
    switch (gStopSignal.load()) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "no signal";
    }
}

int StopExitCode() { return 128 + gStopSignal.load(); }
