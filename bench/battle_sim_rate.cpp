// battle-sim as a whole program: battles per CPU second of this tree's
// battle-sim and, in the same run, of another build of it (an older commit's,
// say), each playing the same demo battles of the demo data that this
// benchmark writes:
//
//   BATTLE_SIM_BASE=/path/to/older/battle-sim taskset -c 3 bench_battle_sim_rate
//
// Each iteration runs both programs once (`--seed 1 --battles N --quiet`, N
// from BATTLE_SIM_BATTLES, 1000 by default), the first of the two changing
// from one iteration to the next, and takes each run's CPU time (user and
// system, the whole process: start-up and table reads too) from the kernel's
// account of the finished child. Pin the benchmark to one core (taskset): the
// children inherit it. The counters give each program's battles per CPU
// second over all its runs, their ratio (now / base) and the median of the
// iterations' own ratios, which a burst of load from elsewhere on a shared
// machine moves least. Without BATTLE_SIM_BASE only this tree's program is run.
//
// Measured on an x86_64 machine, Release builds, 3000 battles,
// 8 alternated runs, pinned: 1b8e4e4 1892 battles per CPU second, 21b37cd
// 2040 (1.08 of it); f54c7a6, whose AI estimated the predicted damage for
// every skill scored, 1513 against 21b37cd's 1858 in the same run (1.23).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <string>
#include <vector>

#include "demo_folder.h"

#ifndef BATTLE_SIM_PROGRAM
#error "BATTLE_SIM_PROGRAM names this tree's battle-sim"
#endif

namespace {

const std::string& DemoFolder() {
    static const std::string folder = WriteDemoFolder("bench_battle_sim_rate");
    return folder;
}

int BattleCount() {
    const char* text = std::getenv("BATTLE_SIM_BATTLES");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 1000;
}

double Seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

// One run of `program`; its CPU seconds, or a negative value when it could not
// be run or did not exit with 0 (every battle ended).
double RunOnce(const std::string& program, int battles) {
    const std::string count = std::to_string(battles);
    std::vector<const char*> args = {program.c_str(), "--data", DemoFolder().c_str(), "--seed", "1",
                                     "--battles",     count.c_str(), "--quiet", nullptr};
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDOUT_FILENO);
        execv(program.c_str(), const_cast<char* const*>(args.data()));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

void BM_BattleSimProgram(benchmark::State& state) {
    const std::string now = BATTLE_SIM_PROGRAM;
    const char* baseEnv = std::getenv("BATTLE_SIM_BASE");
    const std::string base = baseEnv ? baseEnv : "";
    const int battles = BattleCount();
    DemoFolder();
    double nowCpu = 0, baseCpu = 0;
    int64_t runs = 0;
    std::vector<double> ratios;
    for (auto _ : state) {
        double cpu[2] = {0, 0};  // now, base
        const bool baseFirst = !base.empty() && runs % 2 == 1;
        for (int k = 0; k < 2; ++k) {
            const bool isBase = (k == 0) == baseFirst;
            if (isBase && base.empty()) continue;
            const double seconds = RunOnce(isBase ? base : now, battles);
            if (seconds < 0) {
                state.SkipWithError(("a run of " + (isBase ? base : now) + " failed").c_str());
                return;
            }
            cpu[isBase ? 1 : 0] = seconds;
        }
        nowCpu += cpu[0];
        baseCpu += cpu[1];
        if (!base.empty() && cpu[0] > 0) ratios.push_back(cpu[1] / cpu[0]);
        ++runs;
        state.SetIterationTime(cpu[0] + cpu[1]);
    }
    const double total = double(battles) * double(runs);
    state.counters["battles"] = battles;
    state.counters["now_battles_per_cpu_s"] = nowCpu > 0 ? total / nowCpu : 0;
    if (!base.empty()) {
        state.counters["base_battles_per_cpu_s"] = baseCpu > 0 ? total / baseCpu : 0;
        state.counters["now_over_base"] = nowCpu > 0 ? baseCpu / nowCpu : 0;
        if (!ratios.empty()) {
            std::sort(ratios.begin(), ratios.end());
            const size_t n = ratios.size();
            state.counters["now_over_base_median"] = n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
        }
    }
}
BENCHMARK(BM_BattleSimProgram)->UseManualTime()->Iterations(8)->Unit(benchmark::kSecond);

}  // namespace
