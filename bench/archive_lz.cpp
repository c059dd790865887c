// Archive LZ decoding throughput against memcpy of the same output size, on
// members like the game's: the demo data's text tables, and picture pixels.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/archive_lz.h"
#include "archive/data_file.h"
#include "demo_folder.h"
#include "platform/files.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The demo data's text files (tables, lists, scripts), read through the
// data-file layer from the packed demo folder and put end to end.
const Bytes& DemoTables() {
    static const Bytes tables = [] {
        const std::string folder = WriteDemoFolder("bench_archive_lz_demo");
        SetGameFolder(folder);
        UseGameArchiveSettings();
        Bytes all;
        std::ifstream manifest(folder + "/manifest.txt");
        for (std::string path; std::getline(manifest, path);) {
            const std::string ext = path.size() > 4 ? path.substr(path.size() - 4) : "";
            if (ext != ".csv" && ext != ".txt") continue;
            Bytes bytes;
            if (ReadWholeDataFile(path.c_str(), bytes)) all.insert(all.end(), bytes.begin(), bytes.end());
        }
        SetGameFolder(".");
        std::filesystem::remove_all(folder);
        if (all.empty()) all.assign(100000, 'x');  // no tables in the demo data yet
        return all;
    }();
    return tables;
}

const Bytes& SheetPixels() {
    static const Bytes pixels = MakeTestSheet(64, 64, 8, 8);  // 512 x 512 RGBA
    return pixels;
}

void Decode(benchmark::State& state, const Bytes& input) {
    const Bytes packed = EncodeArchiveLz(input.data(), input.size());
    Bytes out(input.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecodeArchiveLz(packed.data(), packed.size(), out.data(), out.size()));
        benchmark::ClobberMemory();
    }
    if (out != input) state.SkipWithError("decoded bytes differ");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
    state.counters["ratio"] = double(packed.size()) / double(input.size());
}

void Copy(benchmark::State& state, const Bytes& input) {
    Bytes out(input.size());
    for (auto _ : state) {
        std::memcpy(out.data(), input.data(), input.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
}

void BM_LzDecodeTables(benchmark::State& state) { Decode(state, DemoTables()); }
void BM_MemcpyTables(benchmark::State& state) { Copy(state, DemoTables()); }
void BM_LzDecodePicture(benchmark::State& state) { Decode(state, SheetPixels()); }
void BM_MemcpyPicture(benchmark::State& state) { Copy(state, SheetPixels()); }

}  // namespace

BENCHMARK(BM_LzDecodeTables);
BENCHMARK(BM_MemcpyTables);
BENCHMARK(BM_LzDecodePicture);
BENCHMARK(BM_MemcpyPicture);
