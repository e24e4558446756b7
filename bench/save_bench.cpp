// Saving and loading progression.dat as a level in play holds it: 30 windmills
// and 10 chargers. Goal: serialise plus parse under 20 microseconds. The file
// write is reported with and without the flush to disk, which dominates it.
// Files go to a fresh folder under $WC_BENCH_DIR (default: the system temp folder).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "AllocationCounter.h"
#include "engine/core/Clock.h"
#include "engine/io/FileIO.h"
#include "game/persistence/JsonSerializer.h"
#include "game/persistence/ProgressionSaveData.h"

using namespace game;

namespace {

ProgressionSaveData LevelInPlay() {
    ProgressionSaveData data;
    for (int i = 0; i < 30; ++i) data.Windmills.push_back({i, 1 + i % 9, 1712000000.0 + i * 37.123456789});
    for (int i = 0; i < 10; ++i) data.Chargers.push_back({i, i < 6, i < 6 ? 250.0f * float(i + 1) : 17.3f * float(i)});
    data.Currency = 1234567;
    data.IncomeLevel = 12;
    data.IncomeCost = 98765;
    return data;
}

// A fresh folder for the benchmark's files, removed at exit.
class BenchFolder {
public:
    BenchFolder() {
        const char* base = std::getenv("WC_BENCH_DIR");
        _path = (base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
                ("windcharge-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(_path);
    }
    ~BenchFolder() { std::filesystem::remove_all(_path); }
    std::string File(const char* name) const { return (_path / name).string(); }

private:
    std::filesystem::path _path;
};

const BenchFolder& Folder() {
    static BenchFolder folder;
    return folder;
}

void CountAllocations(benchmark::State& state, long long before) {
    state.counters["allocs"] =
        benchmark::Counter(double(bench_support::allocations.load() - before) / double(state.iterations()));
}

void BM_Serialise(benchmark::State& state) {
    const auto data = LevelInPlay();
    const long long before = bench_support::allocations.load();
    for (auto _ : state) benchmark::DoNotOptimize(SaveJson::Write(data));
    CountAllocations(state, before);
    state.counters["bytes"] = double(SaveJson::Write(data).size());
}

void BM_Parse(benchmark::State& state) {
    const std::string text = SaveJson::Write(LevelInPlay());
    const long long before = bench_support::allocations.load();
    for (auto _ : state) benchmark::DoNotOptimize(SaveJson::Read<ProgressionSaveData>(text));
    CountAllocations(state, before);
}

// The floor under BM_Parse: nlohmann-json only checking the text, storing nothing.
void BM_ParserAlone(benchmark::State& state) {
    const std::string text = SaveJson::Write(LevelInPlay());
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::accept(text));
}

// The goal's measure: one record to text and back.
void BM_SerialiseAndParse(benchmark::State& state) {
    const auto data = LevelInPlay();
    for (auto _ : state) benchmark::DoNotOptimize(SaveJson::Read<ProgressionSaveData>(SaveJson::Write(data)));
}

// The crash-safe write alone; range(0) is the flush flag.
void BM_WriteFile(benchmark::State& state) {
    const std::string text = SaveJson::Write(LevelInPlay());
    const std::string path = Folder().File("write.dat");
    const bool flush = state.range(0) != 0;
    for (auto _ : state) engine::FileIO::WriteTextAtomic(path, text, flush);
}

// What one save of the game costs: serialise, then the flushed crash-safe write.
void BM_FullSave(benchmark::State& state) {
    engine::SystemWallClock clock;
    JsonSerializer<ProgressionSaveData> serializer(Folder().File("progression.dat"), clock);
    serializer.SetData(LevelInPlay());
    for (auto _ : state) serializer.SaveData();
}

// What one load costs: read the file and parse it.
void BM_FullLoad(benchmark::State& state) {
    engine::SystemWallClock clock;
    const std::string path = Folder().File("load.dat");
    engine::FileIO::WriteTextAtomic(path, SaveJson::Write(LevelInPlay()));
    JsonSerializer<ProgressionSaveData> serializer(path, clock);
    for (auto _ : state) serializer.LoadData();
    if (serializer.Data() != LevelInPlay()) state.SkipWithError("the load did not read back the saved record");
}

}  // namespace

BENCHMARK(BM_Serialise)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Parse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParserAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SerialiseAndParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteFile)->ArgName("flush")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullLoad)->Unit(benchmark::kMicrosecond);
