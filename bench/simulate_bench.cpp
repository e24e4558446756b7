// The bot on level 1 of the default content for an hour of game time at 60 steps a
// second, on the calling thread (one core): the cost of one simulated level run. The bot
// plays on past the target (it never takes the next level), so the whole hour is level 1.
// Reports the wall time of the hour and game seconds per wall second. Goal: under 2 s.
#include <benchmark/benchmark.h>

#include <optional>

#include "app/PlayWorld.h"
#include "app/simulate/Bot.h"
#include "engine/content/AssetDatabase.h"

namespace {

void BM_OneHourOfLevelOne(benchmark::State& state) {
    static const auto content = app::LoadPlayContent(std::nullopt);
    simulate::BotOptions options;
    options.strategy = "cheapest";
    options.dt = 1.0 / 60;
    options.maxSecondsPerLevel = 3600;
    options.takeNextLevel = false;
    double played = 0;
    for (auto _ : state) {
        const auto runs = simulate::PlayLevels(*content, 1, 1, options);
        played += runs.front().samples.back().time;
        benchmark::DoNotOptimize(runs.data());
    }
    state.counters["game s/wall s"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OneHourOfLevelOne)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
