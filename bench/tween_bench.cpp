// The tween engine side by side with the tweeny library on the same work: float tweens
// with an out-quad ease stepped for 100 frames, from 1,000 to 1,000,000 at once, and
// 10,000 tweens of a transform's position. Both write every stepped value where it
// belongs (a float, the transform). Our floats are measured twice: written straight
// into the float (the typed store) and through a setter callback. A plain loop over
// contiguous arrays doing the same arithmetic is the floor. Reports ns per tween per
// update, and heap allocations per tween created after warm-up and per frame (global
// operator new is counted). Run with --benchmark_enable_random_interleaving and
// repetitions to compare medians.
// Depends on tweeny (libtweeny-dev, header only) for the comparison; nothing else does.
#include <benchmark/benchmark.h>
#include <tweeny.h>

#include <algorithm>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

constexpr int PositionTweens = 10000;
constexpr int Frames = 100;
constexpr double FrameSeconds = 0.016;
constexpr std::int32_t FrameMs = 16;  // tweeny counts whole time units; we use milliseconds
constexpr float Duration = 2.0f;      // longer than the 100 frames, so every step does work
constexpr std::int32_t DurationMs = 2000;

long long Allocations() { return bench_support::allocations.load(std::memory_order_relaxed); }

void Report(benchmark::State& state, int tweens, long long createAllocs, long long updateAllocs) {
    const double runs = double(state.iterations());
    state.counters["per_update"] = benchmark::Counter(
        double(tweens) * Frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs/create"] = double(createAllocs) / (runs * tweens);
    state.counters["allocs/frame"] = double(updateAllocs) / (runs * Frames);
}

void StartStores(Tweens& tweens, std::vector<float>& values) {
    for (float& v : values) {
        v = 0;
        tweens.To(v, 1.0f, Duration).SetEase(Ease::OutQuad);
    }
}

void StartSetters(Tweens& tweens, std::vector<float>& values) {
    for (float& v : values) {
        v = 0;
        float* p = &v;
        tweens.To([p] { return *p; }, [p](float x) { *p = x; }, 1.0f, Duration).SetEase(Ease::OutQuad);
    }
}

template <void (*Start)(Tweens&, std::vector<float>&)>
void EngineFloats(benchmark::State& state) {
    const int count = int(state.range(0));
    World world;
    Tweens& tweens = world.Get<Tweens>();
    std::vector<float> values(static_cast<std::size_t>(count));
    Start(tweens, values);  // warm-up: the pool grows to its working size once
    world.Tick(FrameSeconds);
    tweens.KillAll();
    long long createAllocs = 0, updateAllocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tweens.KillAll();
        long long before = Allocations();
        Start(tweens, values);
        createAllocs += Allocations() - before;
        state.ResumeTiming();
        before = Allocations();
        for (int f = 0; f < Frames; ++f) world.Tick(FrameSeconds);
        updateAllocs += Allocations() - before;
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    Report(state, count, createAllocs, updateAllocs);
}
void BM_EngineFloats(benchmark::State& state) { EngineFloats<StartStores>(state); }
void BM_EngineFloatSetters(benchmark::State& state) { EngineFloats<StartSetters>(state); }

void BM_TweenyFloats(benchmark::State& state) {
    const int count = int(state.range(0));
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(std::size_t(count));
    std::vector<float> values(static_cast<std::size_t>(count));
    long long createAllocs = 0, updateAllocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tweens.clear();
        long long before = Allocations();
        for (int i = 0; i < count; ++i)
            tweens.push_back(tweeny::from(0.0f).to(1.0f).during(DurationMs).via(tweeny::easing::quadraticOut));
        createAllocs += Allocations() - before;
        state.ResumeTiming();
        before = Allocations();
        for (int f = 0; f < Frames; ++f)
            for (std::size_t i = 0; i < tweens.size(); ++i) values[i] = tweens[i].step(FrameMs);
        updateAllocs += Allocations() - before;
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    Report(state, count, createAllocs, updateAllocs);
}

// The floor: the same eased values from contiguous arrays of time, rate, start and end.
void BM_FloorFloats(benchmark::State& state) {
    const auto count = std::size_t(state.range(0));
    std::vector<float> time(count), rate(count, 1 / Duration), start(count), end(count, 1.0f), values(count);
    for (auto _ : state) {
        state.PauseTiming();
        std::fill(time.begin(), time.end(), 0.0f);
        state.ResumeTiming();
        for (int f = 0; f < Frames; ++f)
            for (std::size_t i = 0; i < count; ++i) {
                const float t = (time[i] += float(FrameSeconds)) * rate[i];
                values[i] = start[i] + (end[i] - start[i]) * (t * (2 - t));
            }
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    Report(state, int(count), 0, 0);
}

std::vector<Transform*> MakeObjects(World& world) {
    std::vector<Transform*> out;
    out.reserve(PositionTweens);
    for (int i = 0; i < PositionTweens; ++i) out.push_back(&world.CreateGameObject("Mover").GetTransform());
    return out;
}

// A hundred end points a row.
glm::vec3 EndOf(int i) {
    const int row = i / 100;
    return {float(i % 100), float(row), 1.0f};
}

void StartMoves(Tweens& tweens, const std::vector<Transform*>& objects) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        objects[i]->SetPosition({0, 0, 0});
        tweens.Move(*objects[i], EndOf(int(i)), Duration).SetEase(Ease::OutQuad);
    }
}

void BM_EnginePositions(benchmark::State& state) {
    World world;
    Tweens& tweens = world.Get<Tweens>();
    auto objects = MakeObjects(world);
    StartMoves(tweens, objects);
    world.Tick(FrameSeconds);
    tweens.KillAll();
    long long createAllocs = 0, updateAllocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tweens.KillAll();
        long long before = Allocations();
        StartMoves(tweens, objects);
        createAllocs += Allocations() - before;
        state.ResumeTiming();
        before = Allocations();
        for (int f = 0; f < Frames; ++f) world.Tick(FrameSeconds);
        updateAllocs += Allocations() - before;
    }
    Report(state, PositionTweens, createAllocs, updateAllocs);
}

void BM_TweenyPositions(benchmark::State& state) {
    World world;
    auto objects = MakeObjects(world);
    using Tween3 = tweeny::tween<float, float, float>;
    std::vector<Tween3> tweens;
    tweens.reserve(PositionTweens);
    long long createAllocs = 0, updateAllocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tweens.clear();
        long long before = Allocations();
        for (int i = 0; i < PositionTweens; ++i) {
            objects[std::size_t(i)]->SetPosition({0, 0, 0});
            glm::vec3 end = EndOf(i);
            tweens.push_back(tweeny::from(0.0f, 0.0f, 0.0f)
                                 .to(end.x, end.y, end.z)
                                 .during(DurationMs)
                                 .via(tweeny::easing::quadraticOut));
        }
        createAllocs += Allocations() - before;
        state.ResumeTiming();
        before = Allocations();
        for (int f = 0; f < Frames; ++f)
            for (std::size_t i = 0; i < tweens.size(); ++i) {
                const auto& v = tweens[i].step(FrameMs);
                objects[i]->SetPosition({v[0], v[1], v[2]});
            }
        updateAllocs += Allocations() - before;
    }
    Report(state, PositionTweens, createAllocs, updateAllocs);
}

// Creating after warm-up: single tweens and small sequences, counted one by one.
void BM_EngineCreate(benchmark::State& state) {
    World world;
    Tweens& tweens = world.Get<Tweens>();
    Transform& t = world.CreateGameObject("Target").GetTransform();
    float value = 0;
    const auto makeAll = [&] {
        for (int i = 0; i < 1000; ++i) {
            tweens.To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 1.0f);
            tweens.Move(t, {1, 2, 3}, 1.0f).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo);
            Sequence s = tweens.CreateSequence();
            s.Append(tweens.LocalMove(t, {0, 0, 0}, 0.5f))
                .Join(tweens.Scale(t, {2, 2, 2}, 0.5f))
                .AppendCallback([&value] { value = 0; });
        }
    };
    makeAll();
    tweens.KillAll();
    long long made = 0, allocs = 0;
    for (auto _ : state) {
        long long before = Allocations();
        makeAll();
        allocs += Allocations() - before;
        made += 5000;
        state.PauseTiming();
        tweens.KillAll();
        state.ResumeTiming();
    }
    state.counters["allocs/create"] = double(allocs) / double(made);
    state.counters["per_create"] =
        benchmark::Counter(5000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

// The float tweens at every size from 1k to 1M.
void Sizes(benchmark::internal::Benchmark* b) {
    for (int count : {1000, 16000, 64000, 256000, 1000000}) b->Arg(count);
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_EngineFloats)->Apply(Sizes);
BENCHMARK(BM_EngineFloatSetters)->Apply(Sizes);
BENCHMARK(BM_TweenyFloats)->Apply(Sizes);
BENCHMARK(BM_FloorFloats)->Apply(Sizes);
BENCHMARK(BM_EnginePositions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TweenyPositions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineCreate)->Unit(benchmark::kMicrosecond);
