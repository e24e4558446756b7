// The render benchmarks' frame loop: each iteration is one frame of game logic
// (World::Tick) plus the draw into an off-screen target, waited for; the counters give
// frames per second and the logic's own time and share of the frame, its median too.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Screen.h"
#include "platform/gl/Framebuffer.h"
#include "platform/render/Renderer.h"
#include "platform/render/WorldRenderer.h"

inline double BenchSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

inline void MeasureFrames(benchmark::State& state, engine::World& world, platform::WorldRenderer& renderer,
                          platform::Framebuffer& target, glm::ivec2 size, double dt) {
    double logic = 0, total = 0;
    std::vector<double> logics;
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
    auto frames = static_cast<double>(state.iterations());
    if (!logics.empty()) {
        std::nth_element(logics.begin(), logics.begin() + logics.size() / 2, logics.end());
        state.counters["logic_median_us"] = logics[logics.size() / 2] * 1e6;
    }
    state.counters["fps"] = frames / total;
    state.counters["logic_ms"] = logic / frames * 1000;
    state.counters["logic_percent"] = 100 * logic / total;
}
