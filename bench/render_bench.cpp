// Frames per second of the renderer on this machine's GL (Mesa llvmpipe here): 200 lit,
// fogged cubes under a sky gradient at 1280x720 into an off-screen buffer, waiting for
// each frame to finish. The yardstick for the game scene drawn later.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "OffscreenWindow.h"
#include "engine/core/Log.h"
#include "platform/PlatformError.h"
#include "platform/gl/Framebuffer.h"
#include "platform/render/Renderer.h"
#include "platform/window/Window.h"

using namespace platform;

static void BM_TwoHundredLitFoggedCubes(benchmark::State& state) {
    std::unique_ptr<Window> window = OpenOffscreenWindow(state);
    if (!window) return;
    const glm::ivec2 size{1280, 720};
    Renderer renderer(window->Api());
    Framebuffer target(size);
    Lighting lighting;
    Fog fog{FogMode::Linear, {0.78f, 0.87f, 0.95f}, 15, 60};
    SkyGradient sky;
    auto camera = CameraView::LookAt({0, 12, 22}, {0, 0, -6}, 55, static_cast<float>(size.x) / size.y);

    float spin = 0;
    for (auto _ : state) {
        target.Bind();
        renderer.BeginFrame(size);
        renderer.SetScene(camera, lighting, fog, sky);
        renderer.DrawSky();
        for (int i = 0; i < 200; ++i) {
            const int row = i / 20;  // twenty boxes a row
            glm::vec3 at{static_cast<float>(i % 20) * 2.0f - 19.0f, 0.5f, static_cast<float>(row) * -4.0f + 6.0f};
            glm::mat4 model =
                glm::rotate(glm::translate(glm::mat4(1), at), spin + 0.1f * static_cast<float>(i), {0, 1, 0});
            Surface surface{
                {0.3f + 0.035f * static_cast<float>(i % 20), 0.5f, 0.9f - 0.07f * static_cast<float>(row), 1}};
            renderer.Draw(PrimitiveShape::Box, model, surface);
        }
        Renderer::Finish();
        spin += 0.01f;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(window->GlRenderer());
}
BENCHMARK(BM_TwoHundredLitFoggedCubes)->Unit(benchmark::kMillisecond)->UseRealTime();
