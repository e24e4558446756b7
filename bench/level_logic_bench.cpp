// The full board's logic (level 1, every windmill point filled, stations charging, cars
// driving) one frame at a time, with no renderer: how much memory a frame touches. Inside
// the render loop the core goes cold while the main thread waits on the driver, so a frame
// pays for every cache line it touches; these runs put it in that state on purpose.
//
//   warm   frame after frame, nothing in between (BM_LevelOneLogicAlone's figure)
//   cold   a 32 MB write before each frame wipes the caches: the cold-frame time, which
//          tracks the logic inside the render loop and is repeatable
//   slept  a 5 ms sleep before each frame, as the render loop's wait on the driver
//
// Each reports the median frame in microseconds. The fixed-count cold run (100 frames) is
// what scripts/frame-lines runs under callgrind to count the distinct cache lines a frame
// touches (the misses of a simulated last-level cache wiped before each frame).
//
//   taskset -c 0 build/bench/level_logic_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "app/PlayWorld.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Clock.h"

#include "FullBoardLevel.h"
#include "ScratchFolder.h"

namespace bench_support {

// Out of line and named, so that callgrind can count what one frame alone touches
// (--toggle-collect=bench_support::LogicFrame*).
[[gnu::noinline]] void LogicFrame(engine::World& world) {
    engine::Screen::SetSize(world, FullBoardSize);
    world.Tick(FullBoardStep);
}

}  // namespace bench_support

namespace {

using bench_support::LogicFrame;

struct LogicBoard {
    std::unique_ptr<engine::AssetDatabase> content = app::LoadPlayContent(std::nullopt);
    bench_support::ScratchFolder folder;
    engine::ManualWallClock clock;
    std::unique_ptr<engine::World> world;

    LogicBoard() {
        world = app::MakePlayWorld(*content, {.seed = 1, .dataFolder = folder.path, .wallClock = &clock});
        bench_support::FillTheBoard(*world);
        for (int i = 0; i < 5; ++i) {  // warmed up, outside what callgrind counts
            engine::Screen::SetSize(*world, bench_support::FullBoardSize);
            world->Tick(bench_support::FullBoardStep);
        }
    }
    ~LogicBoard() { world->Quit(); }
};

double Seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

enum class Before { Nothing, Wipe, Sleep };

void MeasureLogic(benchmark::State& state, Before before) {
    LogicBoard board;
    // Larger than the last-level cache, written whole: what the frame left there is gone.
    std::vector<unsigned char> wipe(before == Before::Wipe ? std::size_t{32} << 20 : 0);
    std::vector<double> frames;
    unsigned char fill = 0;
    for (auto _ : state) {
        if (before == Before::Wipe) {
            // Plain stores a line apart: memset takes non-temporal stores at this size,
            // which pass the caches by and wipe nothing.
            ++fill;
            for (std::size_t i = 0; i < wipe.size(); i += 64) wipe[i] = fill;
            benchmark::ClobberMemory();
        } else if (before == Before::Sleep) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        double start = Seconds();
        LogicFrame(*board.world);
        frames.push_back(Seconds() - start);
    }
    std::nth_element(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(frames.size() / 2), frames.end());
    state.counters["frame_median_us"] = frames[frames.size() / 2] * 1e6;
}

void BM_LevelOneLogicWarm(benchmark::State& state) { MeasureLogic(state, Before::Nothing); }
void BM_LevelOneLogicCold(benchmark::State& state) { MeasureLogic(state, Before::Wipe); }
void BM_LevelOneLogicSlept(benchmark::State& state) { MeasureLogic(state, Before::Sleep); }

}  // namespace

BENCHMARK(BM_LevelOneLogicWarm)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_LevelOneLogicCold)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_LevelOneLogicCold)->Unit(benchmark::kMicrosecond)->Iterations(100);
BENCHMARK(BM_LevelOneLogicSlept)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);
