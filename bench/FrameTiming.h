// The render benchmarks' frame loop: each iteration is one frame of game logic
// (World::Tick) plus the draw into an off-screen target, waited for; the counters give
// frames per second and the logic's own time and share of the frame, its median too, and
// the CPU time of every thread of the program per frame (the driver's too): a software
// rasteriser's whole work, which other programs on the same cores move less than its time.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Screen.h"
#include "platform/gl/Framebuffer.h"
#include "platform/render/Renderer.h"
#include "platform/render/WorldRenderer.h"

// Under `valgrind --tool=callgrind --instr-atstart=no` only the frames are counted (the
// start-up, shader compiling included, is not): instruction counts of frames, repeatable
// on a busy machine. Elsewhere these do nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define WC_BENCH_COUNT_START() CALLGRIND_START_INSTRUMENTATION
#define WC_BENCH_COUNT_STOP() CALLGRIND_STOP_INSTRUMENTATION
#define WC_BENCH_COUNT_TOGGLE() CALLGRIND_TOGGLE_COLLECT
#else
#define WC_BENCH_COUNT_START()
#define WC_BENCH_COUNT_STOP()
#define WC_BENCH_COUNT_TOGGLE()
#endif

inline double BenchSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The CPU time of all of the program's threads so far.
inline double ProgramCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline void MeasureFrames(benchmark::State& state, engine::World& world, platform::WorldRenderer& renderer,
                          platform::Framebuffer& target, glm::ivec2 size, double dt) {
    double logic = 0, total = 0;
    std::vector<double> logics;
    double cpuStart = ProgramCpuSeconds();
    WC_BENCH_COUNT_START();
    for (auto _ : state) {
        double start = BenchSeconds();
        engine::Screen::SetSize(world, size);
        world.Tick(dt);
        double ticked = BenchSeconds();
        target.Bind();
        renderer.Draw(world, size);
        platform::Renderer::Finish();
        double end = BenchSeconds();
        logic += ticked - start;
        total += end - start;
        logics.push_back(ticked - start);
    }
    WC_BENCH_COUNT_STOP();
    double cpu = ProgramCpuSeconds() - cpuStart;
    auto frames = static_cast<double>(state.iterations());
    state.counters["all_threads_cpu_ms"] = cpu / frames * 1000;
    if (!logics.empty()) {
        std::nth_element(logics.begin(), logics.begin() + logics.size() / 2, logics.end());
        state.counters["logic_median_us"] = logics[logics.size() / 2] * 1e6;
    }
    state.counters["fps"] = frames / total;
    state.counters["logic_ms"] = logic / frames * 1000;
    state.counters["logic_percent"] = 100 * logic / total;
}
