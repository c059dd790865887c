/*
 * Formats log and trace lines and sends them to standard error. LogPrintf also keeps its lines in
 * g_logLines until TakeLogLines empties it, while the trace functions only write. g_logMutex
 * guards the kept lines, the echo flag and the trace output, so lines from different threads don't
 * mix. The set of reported files has a mutex of its own.
 */
#include "platform/log.h"
#include "platform/files.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <mutex>
#include <set>

namespace {
std::mutex g_logMutex;
// The newest lines; a full list drops its oldest line in constant time.
std::deque<std::string> g_logLines;
bool g_logEcho = true;
constexpr size_t kMaxKeptLines = 4096;
}  // namespace

void LogPrintf(const char* format, ...) {
    // Longer text is cut to 1023 characters plus the terminator. Formatting happens before the
    // lock, so threads wait only for the output.
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::lock_guard<std::mutex> lock(g_logMutex);
    if (g_logEcho) std::fputs(buffer, stderr);
    if (g_logLines.size() >= kMaxKeptLines) g_logLines.pop_front();
    g_logLines.emplace_back(buffer);
}

namespace {
std::mutex g_unreadableMutex;
std::set<std::string> g_unreadableFiles;
}  // namespace

// The inner scope releases g_unreadableMutex before LogPrintf takes g_logMutex, so the two are not
// held together.
void LogUnreadableFile(const std::string& gamePath) {
    {
        std::lock_guard<std::mutex> lock(g_unreadableMutex);
        if (!g_unreadableFiles.insert(gamePath).second) return;
    }
    LogPrintf("%s can't be read\n", ShownGamePath(gamePath).c_str());
}

void ForgetUnreadableFiles() {
    std::lock_guard<std::mutex> lock(g_unreadableMutex);
    g_unreadableFiles.clear();
}

std::vector<std::string> TakeLogLines() {
    std::lock_guard<std::mutex> lock(g_logMutex);
    std::vector<std::string> lines(std::make_move_iterator(g_logLines.begin()),
                                   std::make_move_iterator(g_logLines.end()));
    g_logLines.clear();
    return lines;
}

void SetLogEcho(bool on) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_logEcho = on;
}

bool TraceOn() {
    // Read once, on the first call; later changes to the environment have no effect. Only the
    // exact text "1" counts, so "true" or "01" leaves the trace off.
    static const bool on = [] {
        const char* value = std::getenv("TARN_TRACE");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return on;
}

namespace {
void WriteTraceLine(const char* line) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    std::fprintf(stderr, "trace: %s\n", line);
    std::fflush(stderr);
}
}  // namespace

void TracePrintf(const char* format, ...) {
    if (!TraceOn()) return;
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    WriteTraceLine(buffer);
}

void TraceOnChange(std::string& last, const char* format, ...) {
    if (!TraceOn()) return;
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // The comparison uses the text as cut to 255 characters. `last` is not locked, so threads must
    // not share one.
    if (last == buffer) return;
    last = buffer;
    WriteTraceLine(buffer);
}
