// One frame of the engine: 1,000 behaviours with an every-frame hook, and 1,000
// routines that wait and resume every frame. Reports ns per call and allocations
// per frame in steady state.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class Spinner : public Behaviour {
public:
    float angle = 0;
    void Update() override { angle += GetWorld().GetTime().DeltaTime(); }
};

class Pulse : public Behaviour {
public:
    int beats = 0;
    Routine Beat() {
        for (;;) {
            co_await Wait(0.0f);
            ++beats;
        }
    }
};

void BM_UpdateHooks(benchmark::State& state) {
    World world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) world.CreateGameObject("S").AddComponent<Spinner>();
    for (int i = 0; i < 10; ++i) world.Tick(1.0 / 60);
    long long before = bench_support::allocations.load();
    for (auto _ : state) world.Tick(1.0 / 60);
    state.counters["allocs/frame"] =
        benchmark::Counter(double(bench_support::allocations.load() - before) / double(state.iterations()));
    // Seconds per hook call (shown with an n for nanoseconds).
    state.counters["per_hook"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RoutineResumes(benchmark::State& state) {
    World world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto& p = world.CreateGameObject("P").AddComponent<Pulse>();
        p.SetEnabled(false);  // measure the routines alone, not the hooks
        p.StartRoutine(p.Beat());
    }
    for (int i = 0; i < 10; ++i) world.Tick(1.0 / 60);
    long long before = bench_support::allocations.load();
    for (auto _ : state) world.Tick(1.0 / 60);
    state.counters["allocs/frame"] =
        benchmark::Counter(double(bench_support::allocations.load() - before) / double(state.iterations()));
    state.counters["per_resume"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TimedRoutines(benchmark::State& state) {
    // Routines on staggered timed waits, as windmills are: the heap path.
    World world;
    const int count = static_cast<int>(state.range(0));
    struct Timed : Behaviour {
        float interval = 0.05f;
        Routine Run() {
            for (;;) co_await Wait(interval);
        }
    };
    for (int i = 0; i < count; ++i) {
        auto& t = world.CreateGameObject("T").AddComponent<Timed>();
        t.interval = 0.02f + 0.001f * float(i % 50);
        t.StartRoutine(t.Run());
    }
    for (int i = 0; i < 120; ++i) world.Tick(1.0 / 60);
    long long before = bench_support::allocations.load();
    for (auto _ : state) world.Tick(1.0 / 60);
    state.counters["allocs/frame"] =
        benchmark::Counter(double(bench_support::allocations.load() - before) / double(state.iterations()));
}

}  // namespace

BENCHMARK(BM_UpdateHooks)->Arg(1000);
BENCHMARK(BM_RoutineResumes)->Arg(1000);
BENCHMARK(BM_TimedRoutines)->Arg(1000);
