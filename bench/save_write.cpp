// The save thread's work on a full progress record: packing alone, and the
// whole write (checksum, pack, scramble, temporary file synced and renamed).
// Records: a played game (party, every box slot filled, items) and a fresh one.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "data/compressor.h"
#include "data/scrambler.h"
#include "data/puppet_make.h"
#include "data/save_file.h"
#include "demo_folder.h"
#include "platform/files.h"
#include "platform/random.h"

namespace {

// The demo data's tables (species, skills, items) as the game folder; saves
// are written there too.
void UseDemoFolder() {
    static const bool ready = [] {
        SetGameFolder(WriteDemoFolder("bench_save_write"));
        return true;
    }();
    (void)ready;
}

void FillRecord(bool played) {
    UseDemoFolder();
    std::memset(&Progress, 0, sizeof Progress);
    InitProgressRecord(Progress);
    if (!played) return;
    SeedRandom(11);
    for (int i = 0; i < kPartySize; ++i) {
        PuppetRecord puppet{};
        MakePuppet(0, &puppet, uint16_t(1 + i % 5), uint8_t(20 + i));
        SetPartyPuppet(i, &puppet);
    }
    for (int b = 0; b < kBoxCount; ++b)
        for (int s = 0; s < kBoxSlots; ++s) {
            PuppetRecord puppet{};
            MakePuppet(0, &puppet, uint16_t(1 + (b + s) % 5), uint8_t(1 + (b * 7 + s) % 100));
            StampPuppetOwner(0, &puppet, uint16_t(b));
            EncodePuppetRecord(&Progress.boxes[b][s], &puppet);
        }
    for (int id = 1; id < 600; id += 3) AddItem(1 + id % 50, uint32_t(id));
    Progress.money = 1234567;
}

void BM_PackSaveImage(benchmark::State& state) {
    FillRecord(state.range(0) != 0);
    PrepareSaveData();
    const uint8_t* image = reinterpret_cast<const uint8_t*>(&StagedSaveImage);
    std::vector<uint8_t> out(MaxPackedSize(sizeof StagedSaveImage));
    size_t packed = 0;
    for (auto _ : state) benchmark::DoNotOptimize(packed = PackSaveData(image, sizeof StagedSaveImage, out.data()));
    state.counters["packed_bytes"] = double(packed);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sizeof StagedSaveImage));
}
BENCHMARK(BM_PackSaveImage)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_WriteSaveFile(benchmark::State& state) {
    FillRecord(state.range(0) != 0);
    PrepareSaveData();
    RandomState random = kUnseededRandom;
    SeedRandom(random, 1);
    for (auto _ : state)
        if (WriteSaveFile(random) != 0) state.SkipWithError("the save was not written");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sizeof StagedSaveImage));
}
BENCHMARK(BM_WriteSaveFile)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
