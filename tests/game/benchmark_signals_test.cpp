// The benchmarks end on SIGTERM, SIGINT and SIGHUP while they measure with
// the kit (and its video library) started, as `timeout` and Ctrl+C expect.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstring>

#include "../../bench/support/end_on_signals.h"
#include "platform/window.h"

namespace {

TEST(BenchmarkSignals, EndABenchmarkWhoseKitIsStarted) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        EXPECT_EXIT(
            {
                EndOnSignals();  // as every benchmark does when it loads
                SetWaitVSync(0);
                if (KitStartup() != 0) _exit(2);
                raise(signal);
                _exit(0);
            },
            ::testing::KilledBySignal(signal), "")
            << strsignal(signal);
    }
}

}  // namespace
