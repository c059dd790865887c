// The floor of a frame benchmark, measured in the same run: the command list
// of one frame recorded, then drawn again and again through the renderer's
// most direct path (DrawFloor: its plan made once, then only run), in rounds
// that alternate with rounds of real frames, each round waiting until its
// frames are drawn. The counters give both per-frame wall times (the best
// round of each, as load from elsewhere on the shared machine only adds) and
// their ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/draw.h"
#include "platform/render_internal.h"

template <typename RecordFrame>
void ReportFloor(benchmark::State& state, RecordFrame recordFrame) {
    constexpr int kRounds = 15, kFramesPerRound = 16;
    const auto drawRealFrame = [&] {
        recordFrame();
        FlushDrawCommands();
        ResetDrawTrace();
    };
    recordFrame();
    const std::vector<DrawCommand> recorded = GetDrawTrace();
    ResetDrawTrace();
    const DrawFloor floor(recorded);
    const auto time = [](auto draw) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFramesPerRound; ++i) draw();
        GlFinish();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
               kFramesPerRound;
    };
    GlFinish();
    std::vector<double> real, floorTimes;
    for (int round = 0; round < kRounds; ++round) {
        real.push_back(time(drawRealFrame));
        floorTimes.push_back(time([&] { floor.Draw(); }));
    }
    const double best = *std::min_element(real.begin(), real.end());
    const double bestFloor = *std::min_element(floorTimes.begin(), floorTimes.end());
    state.counters["frame_ms"] = best;
    state.counters["floor_ms"] = bestFloor;
    state.counters["ratio"] = best / bestFloor;
}
