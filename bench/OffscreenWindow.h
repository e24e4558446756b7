// An off-screen GL window for the render benchmarks (SDL's offscreen video driver); a
// machine without GL skips the benchmark with the reason instead of failing.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "platform/PlatformError.h"
#include "platform/window/Window.h"

inline std::unique_ptr<platform::Window> OpenOffscreenWindow(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::WindowOptions options;
    options.headless = true;
    options.size = {64, 64};  // never shown; the frames go to an off-screen buffer
    options.vsync = false;
    try {
        return std::make_unique<platform::Window>(options);
    } catch (const platform::PlatformError& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}
